#pragma once
// Master roofs and dormers for the geometry and anchor tests: a shed roof (one sloped edge along
// the x axis, the other edges gables), a hip roof of four faces and a roof slab.
#include <cmath>
#include <vector>

#include "RoofTestUtil.h"
#include "ZevaRoofDb/ZevaDbDormer.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelprofile/QelGeRing.h"

struct MasterRoofTest : RoofTest {
    static constexpr double kSlope = 30.0 * KvGe::kPi / 180.0;
    void SetUp() override {
        RoofTest::SetUp();
        ASSERT_EQ(db->setInsunits(6), Korv::eOk); // a metre drawing
    }

    /// A roof over (0,0)-(w,0)-(w,d)-(0,d) at `plate`, placed at `location`: with `hip` every
    /// edge slopes, otherwise only the first (a shed rising along y).
    KvDbObjectId addRoof(bool hip, KvGePoint3d location = KvGePoint3d::kOrigin, double plate = 0.0, double w = 10.0,
                         double d = 6.0) {
        auto* roof = new QelDbRoof;
        std::vector<QelRoofEdge> edges(4);
        for (int i = 0; i < 4; ++i) {
            edges[i].slope = kSlope;
            edges[i].gable = !hip && i != 0;
        }
        EXPECT_EQ(roof->set({{0, 0}, {w, 0}, {w, d}, {0, d}}, edges, plate), Korv::eOk);
        EXPECT_EQ(roof->setLocation(location), Korv::eOk);
        return add(roof);
    }
    /// A flat roof slab over (0,0)-(w,d) at `location`.
    KvDbObjectId addSlab(KvGePoint3d location, double w = 8.0, double d = 5.0) {
        auto* slab = new QelDbRoofSlab;
        KvArray<KvGePoint2d> pts;
        for (const KvGePoint2d& p : {KvGePoint2d(0, 0), KvGePoint2d(w, 0), KvGePoint2d(w, d), KvGePoint2d(0, d)})
            pts.append(p);
        QelGeProfile outline;
        EXPECT_EQ(outline.appendRing(QelGeRing(pts)), Korv::eOk);
        EXPECT_EQ(slab->setOutline(outline), Korv::eOk);
        EXPECT_EQ(slab->setLocation(location), Korv::eOk);
        return add(slab);
    }
    /// A dormer of the given length along x at `start`.
    KvDbObjectId addDormer(const KvGePoint3d& start, double length = 2.0) {
        auto* dormer = new ZevaDbDormer;
        EXPECT_EQ(dormer->setLocation(start), Korv::eOk);
        EXPECT_EQ(dormer->setLayoutMode(QelDbLayoutGrid2d::kXAxis, 1), Korv::eOk);
        EXPECT_EQ(dormer->setExtent(QelDbLayoutGrid2d::kXAxis, length), Korv::eOk);
        EXPECT_EQ(dormer->setCellSize(QelDbLayoutGrid2d::kXAxis, length), Korv::eOk);
        dormer->recomputeCells();
        return add(dormer);
    }
    template <class T>
    T* openFor(const KvDbObjectId& id, KvDb::OpenMode mode = KvDb::kForRead) {
        T* obj = nullptr;
        EXPECT_EQ(kvdbOpenObject(obj, id, mode), Korv::eOk);
        return obj;
    }
};
