// Area rooms bounded by walls of an external reference: the ids are found again
// after reloading, kept while the reference is unloaded or its file is missing,
// and dropped only when the referenced object is gone.
#include <cmath>
#include <filesystem>

#include "ContourTestUtil.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "kvdb/KvDbXref.h"

namespace {

struct AreaRoomXRefTest : StoryTest {
    KvDbHandle wallHandles[4];
    KvDbObjectId block, insert, roomId;

    // walls.dwg: the ring of walls; `skip` is written erased (-1: none).
    void saveWalls(int skip = -1) { saveWallRing(file("walls.dwg"), wallHandles, skip); }

    // The room of the referenced ring, inserted turned by 90 degrees at (20, 10).
    void roomThroughReference() {
        saveWalls();
        ASSERT_EQ(kvdbAttachXref(db.get(), file("walls.dwg").c_str(), L"WALLS", block), Korv::eOk);
        auto* ref = new KvDbBlockReference({20, 10, 0}, block);
        ASSERT_EQ(ref->setRotation(M_PI / 2), Korv::eOk);
        insert = add(ref);
        ZevaDbApp::updateXRefsData();
        JnDbAreaRoomData data;
        data.setPropReduction(0.0);
        ZevaDbAreaRoom* room = nullptr;
        ASSERT_EQ(JnDbAreaRoomManager::instance().createAreaRoom(data, room, KvGePoint3d(20 - 1.72, 10 + 2.37, 0),
                                                                 KvDbObjectId(), true),
                  Korv::eOk);
        roomId = add(room);
    }

    struct Seen {
        KvArray<KvDbObjectId> walls, xrefs;
        QzArray<KvDbHandle> handles, xrefHandles;
        int referencedSegments = 0, resolvedSegments = 0;
        double area = 0;
    };
    Seen seen() const {
        Seen s;
        ZevaDbAreaRoom* room = nullptr;
        EXPECT_EQ(ZevaDbAreaRoom::open(room, roomId, KvDb::kForRead), Korv::eOk);
        if (room == nullptr) return s;
        room->getRoomWalls(s.walls);
        room->getWallsXRefs(s.xrefs);
        room->getRoomWallsHandles(s.handles);
        room->getWallsXRefHandles(s.xrefHandles);
        const QelGeRing* ring = room->profile().ringAt(0);
        for (int i = 0; i < ring->numSegments(); ++i) {
            const auto* seg = dynamic_cast<const ZevaGeSegment2d*>(ring->segmentAt(i));
            if (seg == nullptr || seg->xRefId().isNull()) continue;
            ++s.referencedSegments;
            KvDbObject* obj = nullptr;
            if (kvdbOpenObject(obj, seg->crtId(), KvDb::kForRead) == Korv::eOk) {
                ++s.resolvedSegments;
                obj->close();
            }
        }
        s.area = room->unfinishedArea();
        room->close();
        return s;
    }
    static int openable(const KvArray<KvDbObjectId>& ids) {
        int n = 0;
        for (int i = 0; i < ids.length(); ++i) {
            KvDbObject* obj = nullptr;
            if (kvdbOpenObject(obj, ids[i], KvDb::kForRead) != Korv::eOk) continue;
            obj->close();
            ++n;
        }
        return n;
    }
    // After reading a drawing again: the room and the reference by their handles.
    void reopenHost(const std::string& name) {
        const KvDbHandle room = roomId.handle(), record = block.handle();
        reopen(name);
        ASSERT_EQ(db->getKvDbObjectId(roomId, false, room), Korv::eOk);
        ASSERT_EQ(db->getKvDbObjectId(block, false, record), Korv::eOk);
        ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    }
    KvDbObjectIdArray blocks() const {
        KvDbObjectIdArray ids;
        ids.append(block);
        return ids;
    }
};

TEST_F(AreaRoomXRefTest, ReloadingFindsTheSameWallsUnderNewIds) {
    roomThroughReference();
    const Seen before = seen();
    ASSERT_EQ(before.walls.length(), 4);
    ASSERT_EQ(before.referencedSegments, 4);

    // The host's resolve event runs the application's refresh.
    ASSERT_EQ(kvdbReloadXrefs(db.get(), blocks()), Korv::eOk);
    const Seen after = seen();
    ASSERT_EQ(after.walls.length(), 4);
    EXPECT_EQ(openable(after.walls), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(after.walls[i], before.walls[i]) << "ids of the reloaded drawing";
        EXPECT_EQ(after.walls[i].handle(), before.walls[i].handle());
        EXPECT_EQ(after.handles[i], before.handles[i]);
        EXPECT_EQ(after.xrefHandles[i], insert.handle());
    }
    EXPECT_EQ(after.resolvedSegments, 4);
}

TEST_F(AreaRoomXRefTest, UnloadedOrMissingReferenceKeepsTheBoundingObjectsThroughASave) {
    roomThroughReference();
    ASSERT_EQ(kvdbUnloadXrefs(db.get(), blocks()), Korv::eOk);
    Seen s = seen();
    EXPECT_EQ(s.walls.length(), 4) << "an unloaded reference says nothing about its walls";
    EXPECT_EQ(s.xrefs.length(), 4);
    EXPECT_EQ(s.referencedSegments, 4);
    EXPECT_NEAR(s.area, 14.40, 1e-6);

    // Saved in that state, then opened while the file is out of reach.
    ASSERT_EQ(kvdbReloadXrefs(db.get(), blocks()), Korv::eOk);
    ASSERT_EQ(db->saveAs(file("host.dwg").c_str()), Korv::eOk);
    std::filesystem::rename(tempDir() + "/walls.dwg", tempDir() + "/walls.off");
    reopenHost("host.dwg");
    s = seen();
    EXPECT_EQ(s.walls.length(), 4);
    EXPECT_EQ(s.referencedSegments, 4);
    ASSERT_EQ(db->saveAs(file("host2.dwg").c_str()), Korv::eOk);

    // The file is back: the next reading finds every wall again.
    std::filesystem::rename(tempDir() + "/walls.off", tempDir() + "/walls.dwg");
    reopenHost("host2.dwg");
    s = seen();
    ASSERT_EQ(s.walls.length(), 4);
    EXPECT_EQ(openable(s.walls), 4);
    EXPECT_EQ(s.resolvedSegments, 4);
}

TEST_F(AreaRoomXRefTest, AWallErasedInTheReferenceIsDroppedAndItsSegmentForgetsIt) {
    roomThroughReference();
    // One wall of the drawing itself, erased, beside the referenced ones.
    const KvDbObjectId own = wall(50, 50, 52, 50);
    appendOwnWall(roomId, own);
    KvDbEntity* ownWall = nullptr;
    ASSERT_EQ(kvdbOpenObject(ownWall, own, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(ownWall->erase(true), Korv::eOk);
    ownWall->close();
    ASSERT_EQ(seen().walls.length(), 5);

    // The east wall is gone from the referenced drawing (written while unloaded).
    ASSERT_EQ(kvdbUnloadXrefs(db.get(), blocks()), Korv::eOk);
    saveWalls(1);
    ASSERT_EQ(kvdbReloadXrefs(db.get(), blocks()), Korv::eOk);
    const Seen s = seen();
    ASSERT_EQ(s.walls.length(), 4);
    EXPECT_EQ(s.xrefs.length(), 4);
    EXPECT_EQ(s.handles.GetSize(), 4);
    EXPECT_EQ(s.xrefHandles.GetSize(), 4);
    EXPECT_EQ(s.walls[3], own) << "objects of the drawing itself are never touched";
    for (int i = 0; i < 3; ++i) EXPECT_NE(s.walls[i].handle(), wallHandles[1]);
    EXPECT_EQ(s.referencedSegments, 3) << "the east wall's segment forgot its reference";
    EXPECT_EQ(s.resolvedSegments, 3);
    EXPECT_NEAR(s.area, 14.40, 1e-6) << "the outline stays";

    ZevaDbAreaRoom* room = nullptr;
    ASSERT_EQ(ZevaDbAreaRoom::open(room, roomId, KvDb::kForRead), Korv::eOk);
    const QelGeRing* ring = room->profile().ringAt(0);
    for (int i = 0; i < ring->numSegments(); ++i) {
        const auto* seg = dynamic_cast<const ZevaGeSegment2d*>(ring->segmentAt(i));
        if (seg->xRefId().isNull()) {
            EXPECT_TRUE(seg->crtId().isNull());
            EXPECT_TRUE(seg->xRefHandle().isNull());
            EXPECT_EQ(seg->refPath().GetSize(), 0);
        }
    }
    room->close();
}

TEST_F(AreaRoomXRefTest, ARecordThatNoLongerOpensIsFoundAgainByItsInsert) {
    roomThroughReference();
    // A stale record (an erased object of the drawing) beside the insert's handle;
    // a sub-area's entry must match the insert's path as well.
    const KvDbObjectId stale = wall(60, 60, 61, 60);
    KvDbEntity* e = nullptr;
    ASSERT_EQ(kvdbOpenObject(e, stale, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(e->erase(true), Korv::eOk);
    e->close();
    {
        ZevaDbAreaRoom* room = nullptr;
        ASSERT_EQ(ZevaDbAreaRoom::open(room, roomId, KvDb::kForWrite), Korv::eOk);
        KvArray<KvDbObjectId> xrefs;
        room->getWallsXRefs(xrefs);
        for (int i = 0; i < xrefs.length(); ++i) xrefs[i] = stale;
        room->setWallsXRefs(xrefs);
        ZevaDbAreaRoom::SubAreaData sub;
        sub.profile = room->profile();
        KvArray<KvDbObjectId> walls;
        room->getRoomWalls(walls);
        for (int k = 0; k < 2; ++k) {
            sub.ids.append(walls[k]);
            sub.handles.Add(walls[k].handle());
            sub.xRefIds.append(stale);
            sub.xRefHandles.Add(insert.handle());
            QzArray<KvDbHandle> path;
            if (k == 1) path.Add(KvDbHandle(0x7777)); // no occurrence has this path
            sub.refPathArray.Add(path);
        }
        QzArray<ZevaDbAreaRoom::SubAreaData> subs;
        subs.Add(sub);
        room->setSubAreas(subs);
        room->close();
    }
    ASSERT_EQ(kvdbReloadXrefs(db.get(), blocks()), Korv::eOk);
    const Seen s = seen();
    ASSERT_EQ(s.walls.length(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s.xrefs[i], block);
    EXPECT_EQ(openable(s.walls), 4);
    ZevaDbAreaRoom* room = nullptr;
    ASSERT_EQ(ZevaDbAreaRoom::open(room, roomId, KvDb::kForRead), Korv::eOk);
    const ZevaDbAreaRoom::SubAreaData& sub = room->subAreas()[0];
    ASSERT_EQ(sub.ids.length(), 1) << "the entry whose path matches no occurrence is dropped";
    EXPECT_EQ(sub.xRefIds[0], block);
    EXPECT_EQ(openable(sub.ids), 1);
    room->close();
}

} // namespace
