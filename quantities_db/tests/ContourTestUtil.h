#pragma once
// Fixture of the contour tests: a metre drawing as the working drawing, walls and other
// bounding objects added to its model space, and what the rings say about their objects.
#include <memory>
#include <set>

#include "QntTestUtil.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/QzGeContourEng.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "qelarch/QelDbWall.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

struct ContourTest : QntTest {
    void SetUp() override {
        QntTest::SetUp();
        ASSERT_EQ(db->setInsunits(6), Korv::eOk); // a metre drawing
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

// A story from 0 to 2.75 m: the story manager collects what stands on it (rooms are
// created on it).
struct StoryTest : ContourTest {
    testkit::PlanesDouble planes;
    std::unique_ptr<testkit::AttachedService<ZevaIfPlanes>> attached;
    void SetUp() override {
        ContourTest::SetUp();
        planes.top = 2.75;
        attached = std::make_unique<testkit::AttachedService<ZevaIfPlanes>>(L"ZevaDbVarsPlanes", &planes);
    }
    void TearDown() override {
        attached.reset();
        ContourTest::TearDown();
    }
    // Lists a wall of the drawing itself once more among the room's bounding objects.
    static void appendOwnWall(const KvDbObjectId& roomId, const KvDbObjectId& wall) {
        ZevaDbAreaRoom* room = nullptr;
        ASSERT_EQ(ZevaDbAreaRoom::open(room, roomId, KvDb::kForWrite), Korv::eOk);
        KvArray<KvDbObjectId> walls, xrefs;
        QzArray<KvDbHandle> xrefHandles;
        QzArray<QzArray<KvDbHandle>> paths;
        room->getRoomWalls(walls);
        room->getWallsXRefs(xrefs);
        room->getWallsXRefHandles(xrefHandles);
        room->getWallsRefPathArray(paths);
        walls.append(wall);
        xrefs.append(KvDbObjectId());
        xrefHandles.Add(KvDbHandle());
        paths.Add(QzArray<KvDbHandle>());
        room->setRoomWalls(walls, xrefHandles, paths);
        room->setWallsXRefs(xrefs);
        room->setRoomWallsHandles();
        room->close();
    }
    // A metre drawing at `path` holding walls 0.24 m on the 4.74 x 3.44 centre-line
    // rectangle (south, east, north, west), their handles in `handles`; `erased`
    // (-1: none) is written erased.
    static void saveWallRing(const std::wstring& path, KvDbHandle (&handles)[4], int erased = -1) {
        KvDbDatabase part(true, true);
        ASSERT_EQ(part.setInsunits(6), Korv::eOk);
        KvDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(kvdbOpenObject(ms, part.modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        const double p[4][4] = {{0, 0, 4.74, 0}, {4.74, 0, 4.74, 3.44}, {4.74, 3.44, 0, 3.44}, {0, 3.44, 0, 0}};
        for (int i = 0; i < 4; ++i) {
            auto* w = new QelDbWall;
            ASSERT_EQ(w->set(KvGePoint3d(p[i][0], p[i][1], 0), KvGePoint3d(p[i][2], p[i][3], 0), 0.24, 2.5), Korv::eOk);
            KvDbObjectId id;
            ASSERT_EQ(ms->appendKvDbEntity(id, w), Korv::eOk);
            handles[i] = id.handle();
            if (i == erased) {
                ASSERT_EQ(w->erase(true), Korv::eOk);
            }
            w->close();
        }
        ms->close();
        ASSERT_EQ(part.saveAs(path.c_str()), Korv::eOk);
    }
};
