#pragma once
// Fixture of the contour tests: a metre drawing as the working drawing, walls and other
// bounding objects added to its model space, and what the rings say about their objects.
#include <set>

#include "QntTestUtil.h"
#include "ZevaQuantitiesDb/QzGeContourEng.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "qelarch/QelDbWall.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

struct ContourTest : QntTest {
    void SetUp() override {
        QntTest::SetUp();
        ASSERT_EQ(db->setInsunits(6), Korv::eOk);  // a metre drawing
        QzGeContourEng::setDirty(true);
    }
    void TearDown() override {
        QzGeContourEng::setDirty(true);
        QntTest::TearDown();
    }
    KvDbObjectId wall(double x0, double y0, double x1, double y1, double width = 0.24, double z = 0.0,
                      double height = 2.5) {
        auto* w = new QelDbWall;
        EXPECT_EQ(w->set(KvGePoint3d(x0, y0, z), KvGePoint3d(x1, y1, z), width, height), Korv::eOk);
        return add(w);
    }
    // Walls on a closed centre-line rectangle: south, east, north, west.
    KvArray<KvDbObjectId> box(double w, double h) {
        KvArray<KvDbObjectId> ids;
        ids.append(wall(0, 0, w, 0));
        ids.append(wall(w, 0, w, h));
        ids.append(wall(w, h, 0, h));
        ids.append(wall(0, h, 0, 0));
        return ids;
    }
    // The room ring at a point (room mode, as room creation runs the engine).
    static QzGeContourEng::Error roomAt(const KvArray<KvDbObjectId>& ids, double x, double y, QelGeProfile& out) {
        QzGeContourEng::setDirty(true);
        QzGeContourEng eng(ids, false, true, true, false, false, false, true);
        if (eng.isValid() != QzGeContourEng::kContourOk) return eng.isValid();
        return eng.getInsideRoomContour(out, KvGePoint3d(x, y, 0), ZevaGeSegment2d::desc());
    }
    static double perimeter(const QelGeRing& r) {
        double sum = 0;
        for (int i = 0; i < r.numSegments(); ++i) sum += r.segmentAt(i)->length();
        return sum;
    }
    static KvDbObjectId creatorOf(const QelGeSegment2d* seg) {
        auto* z = dynamic_cast<const ZevaGeSegment2d*>(seg);
        return z ? z->crtId() : KvDbObjectId();
    }
    static std::set<KvDbObjectId> creators(const QelGeRing& r) {
        std::set<KvDbObjectId> ids;
        for (int i = 0; i < r.numSegments(); ++i) ids.insert(creatorOf(r.segmentAt(i)));
        return ids;
    }
    static std::set<KvDbObjectId> creators(const QelGeProfile& p) {
        std::set<KvDbObjectId> ids;
        for (int i = 0; i < p.numRings(); ++i) {
            const std::set<KvDbObjectId> ring = creators(*p.ringAt(i));
            ids.insert(ring.begin(), ring.end());
        }
        return ids;
    }
};
