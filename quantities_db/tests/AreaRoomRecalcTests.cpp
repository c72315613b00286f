// Area rooms following their bounding objects: recalculation, the references a
// room keeps, and its reactions to notifications, transformation and copying.
#include <cmath>

#include "ContourTestUtil.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbAreasGroupingManager.h"
#include "ZevaQuantitiesDb/ZevaDbGlobalAreasRecord.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdEditorServices.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbIdMapping.h"

namespace {
struct AreaRoomRecalcTest : StoryTest {
    void TearDown() override {
        ZevaDbApp::setLoadedUiModules(QzArray<CString>());
        StoryTest::TearDown();
    }
    JnDbAreaRoomManager& manager() { return JnDbAreaRoomManager::instance(); }
    // A room around the point, appended to the drawing.
    KvDbObjectId room(double x, double y, double fixedReduction = 0.0) {
        JnDbAreaRoomData data;
        data.setPropReduction(0.0);
        data.setFixedReduction(fixedReduction);
        ZevaDbAreaRoom* made = nullptr;
        EXPECT_EQ(manager().createAreaRoom(data, made, KvGePoint3d(x, y, 0), KvDbObjectId(), false), Korv::eOk);
        return made != nullptr ? add(made) : KvDbObjectId();
    }
    Korv::ErrorStatus recalc(const KvDbObjectId& id, bool ignoreOldWalls = false, bool eraseIfLost = true,
                             bool fromInsertPointOnly = false) {
        ZevaDbAreaRoom* r = nullptr;
        Korv::ErrorStatus es = ZevaDbAreaRoom::open(r, id, KvDb::kForWrite);
        if (es != Korv::eOk) return es;
        es = r->updateDirtyAreaRoom(ignoreOldWalls, eraseIfLost, fromInsertPointOnly);
        r->close();
        return es;
    }
    void setWall(const KvDbObjectId& id, double x0, double y0, double x1, double y1, double width = 0.24) {
        QelDbWall* w = nullptr;
        ASSERT_EQ(kvdbOpenObject(w, id, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(w->set(KvGePoint3d(x0, y0, 0), KvGePoint3d(x1, y1, 0), width, 2.5), Korv::eOk);
        w->close();
    }
    void erase(const KvDbObjectId& id) {
        KvDbObject* o = nullptr;
        ASSERT_EQ(kvdbOpenObject(o, id, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(o->erase(), Korv::eOk);
        o->close();
    }
    // Walls of width 0.2 whose inner faces form the closed outline through the points
    // (counter-clockwise): their centre lines lie 0.1 outside it.
    void wallsAround(const std::vector<KvGePoint2d>& outline) {
        KvArray<KvGePoint2d> points;
        for (const KvGePoint2d& p : outline) points.append(p);
        const QelGeRing ring(points);
        KvArray<QelGeRing*> out;
        ASSERT_TRUE(ring.offset(-0.1, out));
        ASSERT_EQ(out.length(), 1);
        std::unique_ptr<QelGeRing> centre(out[0]);
        for (int i = 0; i < centre->numSegments(); ++i) {
            const QelGeSegment2d* s = centre->segmentAt(i);
            wall(s->startPoint().x, s->startPoint().y, s->endPoint().x, s->endPoint().y, 0.2);
        }
    }
    // The per-edge reduction of the room's edge made by `object`.
    static double edgeReduction(const ZevaDbAreaRoom* r, const KvDbObjectId& object) {
        const QelGeRing* ring = r->profile().ringAt(0);
        const QzArray<double> e = r->fixedReductionByEdgesArray();
        for (int i = 0; ring != nullptr && i < ring->numSegments() && i < e.GetSize(); ++i)
            if (creatorOf(ring->segmentAt(i)) == object) return e[i];
        return -1;
    }
};

struct OpenRoom {
    OpenRoom(const KvDbObjectId& id, KvDb::OpenMode mode = KvDb::kForRead, bool openErased = false) {
        status = ZevaDbAreaRoom::open(room, id, mode, openErased);
    }
    ~OpenRoom() {
        if (room != nullptr) room->close();
    }
    ZevaDbAreaRoom* operator->() const { return room; }
    ZevaDbAreaRoom* room = nullptr;
    Korv::ErrorStatus status;
};

TEST_F(AreaRoomRecalcTest, MovedWallsGiveTheNewOutlineAndTheirEdgesKeepTheirReductions) {
    const KvArray<KvDbObjectId> walls = box(4.74, 3.44); // south, east, north, west
    const KvDbObjectId id = room(2.37, 1.72, 0.01249);
    {
        OpenRoom r(id, KvDb::kForWrite);
        const QelGeRing* ring = r->profile().ringAt(0);
        QzArray<double> e;
        for (int i = 0; i < ring->numSegments(); ++i) e.Add(creatorOf(ring->segmentAt(i)) == walls[1] ? 0.05 : 0.012);
        r->setFixedReductionByEdgesArray(e);
    }
    // The east wall 0.80 m outward, the south and north walls stretched with it.
    setWall(walls[0], 0, 0, 5.54, 0);
    setWall(walls[1], 5.54, 0, 5.54, 3.44);
    setWall(walls[2], 5.54, 3.44, 0, 3.44);
    QzGeContourEng::setDirty(false); // a prompt's clean cache of the same walls: stale now
    ASSERT_EQ(recalc(id), Korv::eOk);
    OpenRoom r(id);
    EXPECT_NEAR(r->unfinishedArea(), 5.30 * 3.20, 1e-9);
    EXPECT_DOUBLE_EQ(edgeReduction(r.room, walls[1]), 0.05);
    EXPECT_DOUBLE_EQ(edgeReduction(r.room, walls[0]), 0.012);
    EXPECT_EQ(r->fixedReductionByEdgesArray().GetSize(), 4);
    // The start point, made at the old outline's centre (2.37, 1.72), is the new one's: the walls
    // 0.24 thick bound 0.12 .. 5.42 by 0.12 .. 3.32, centre (2.77, 1.72).
    EXPECT_NEAR(r->startPoint().x, 2.77, 1e-9);
    EXPECT_NEAR(r->startPoint().y, 1.72, 1e-9);
}

// A room as older drawings filed it: its start point on the outline's first corner (0.12, 0.12),
// its stamp 0.5 right and up of it. Recalculated among the same walls it keeps both as filed;
// with the east wall 0.80 m out (inside the walls 0.12 .. 5.42 instead of 0.12 .. 4.62, the centre
// from (2.37, 1.72) to (2.77, 1.72)) the start point moves as far, to (0.52, 0.12), and the offset
// stays.
TEST_F(AreaRoomRecalcTest, AStartPointFiledOnACornerStaysOrMovesAsFarAsTheOutlinesCentre) {
    const KvArray<KvDbObjectId> walls = box(4.74, 3.44);
    const KvDbObjectId id = room(2.37, 1.72);
    {
        OpenRoom r(id, KvDb::kForWrite);
        r->setStartPoint(KvGePoint2d(0.12, 0.12));
        r->setPositionOffset(KvGeVector2d(0.5, 0.5));
    }
    struct Step {
        const char* name;
        double eastWall, startX;
    };
    for (const Step& step : {Step{"the same walls", 4.74, 0.12}, Step{"the east wall moved out", 5.54, 0.52}}) {
        SCOPED_TRACE(step.name);
        setWall(walls[0], 0, 0, step.eastWall, 0);
        setWall(walls[1], step.eastWall, 0, step.eastWall, 3.44);
        setWall(walls[2], step.eastWall, 3.44, 0, 3.44);
        QzGeContourEng::setDirty(true);
        ASSERT_EQ(recalc(id), Korv::eOk);
        OpenRoom r(id);
        EXPECT_NEAR(r->startPoint().x, step.startX, 1e-9);
        EXPECT_NEAR(r->startPoint().y, 0.12, 1e-9);
        EXPECT_TRUE(r->positionOffset().isEqualTo(KvGeVector2d(0.5, 0.5)));
    }
}

TEST_F(AreaRoomRecalcTest, ASplitWallPassesItsReductionToBothPiecesAndANewWallTakesTheFixedOne) {
    const KvArray<KvDbObjectId> walls = box(4.74, 3.44);
    const KvDbObjectId id = room(2.37, 1.72, 0.01249);
    {
        OpenRoom r(id, KvDb::kForWrite);
        const QelGeRing* ring = r->profile().ringAt(0);
        QzArray<double> e;
        for (int i = 0; i < ring->numSegments(); ++i) e.Add(creatorOf(ring->segmentAt(i)) == walls[0] ? 0.05 : 0.02);
        r->setFixedReductionByEdgesArray(e);
    }
    // The south wall split at x = 2 and a partition stub standing on the north wall.
    setWall(walls[0], 0, 0, 2, 0);
    const KvDbObjectId piece = wall(2, 0, 4.74, 0);
    const KvDbObjectId stub = wall(3, 3.44, 3, 2.44, 0.1);
    ASSERT_EQ(recalc(id, false), Korv::eOk);
    {
        OpenRoom r(id);
        const std::set<KvDbObjectId> objects = creators(r->profile());
        EXPECT_EQ(objects.count(piece), 1u) << "the split-off piece is connected to the old walls";
    }
    ASSERT_EQ(recalc(id, true), Korv::eOk);
    OpenRoom r(id);
    const QelGeRing* ring = r->profile().ringAt(0);
    const QzArray<double> e = r->fixedReductionByEdgesArray();
    ASSERT_EQ(e.GetSize(), ring->numSegments());
    int stubEdges = 0;
    for (int i = 0; i < ring->numSegments(); ++i) {
        const KvDbObjectId c = creatorOf(ring->segmentAt(i));
        if (c == walls[0] || c == piece) {
            EXPECT_DOUBLE_EQ(e[i], 0.05) << "edge " << i;
        } else if (c == stub) {
            EXPECT_DOUBLE_EQ(e[i], 0.012) << "edge " << i;
            ++stubEdges;
        } else {
            EXPECT_DOUBLE_EQ(e[i], 0.02) << "edge " << i;
        }
    }
    EXPECT_GT(stubEdges, 0);
}

TEST_F(AreaRoomRecalcTest, ARoomWhoseInsertionPointLeftItIsFoundAtTheCentroidOrThroughInwardOffsets) {
    struct Case {
        std::vector<KvGePoint2d> outline;
        KvGePoint2d inside, insertion;
        bool atCentroid;
        KvGePoint2d centroid;
    } cases[] = {
        // The centroid (1.86, 1.86) lies in the notch: offsets of d = 11 / 48 find it.
        {{{0, 0}, {6, 0}, {6, 1}, {1, 1}, {1, 6}, {0, 6}}, {0.5, 3}, {3, 3}, false, {}},
        {{{20, 0}, {25.5, 0}, {25.5, 2.5}, {22.5, 2.5}, {22.5, 4}, {20, 4}},
         {21, 1},
         {24, 3.5},
         true,
         {22.4286, 1.6786}},
    };
    for (const Case& c : cases) {
        wallsAround(c.outline);
        const KvDbObjectId id = room(c.inside.x, c.inside.y);
        double area = 0;
        {
            OpenRoom r(id, KvDb::kForWrite);
            area = r->unfinishedArea();
            r->setInsertPoint(c.insertion);
        }
        EXPECT_EQ(recalc(id, false, false, true), Korv::eDataMissing) << "the insertion point alone finds nothing";
        {
            OpenRoom r(id, KvDb::kForWrite);
            EXPECT_FALSE(r->getIsAutomatic());
            r->setIsAutomatic(true);
        }
        ASSERT_EQ(recalc(id), Korv::eOk);
        OpenRoom r(id);
        EXPECT_NEAR(r->unfinishedArea(), area, 1e-9);
        EXPECT_EQ(r->profile().ringAt(0)->pointLocation(r->insertPoint()), QelGeRing::kInside);
        if (c.atCentroid) {
            EXPECT_TRUE(r->insertPoint().isEqualTo(c.centroid, KvGeTol(1e-4, 1e-4)));
        }
    }
}

TEST_F(AreaRoomRecalcTest, ALostContourErasesTheRoomOrMakesItManual) {
    const KvArray<KvDbObjectId> walls = box(4.74, 3.44);
    const KvDbObjectId erased = room(2.37, 1.72), manual = room(2.37, 1.72);
    for (int i = 0; i < walls.length(); ++i) erase(walls[i]);
    EXPECT_EQ(recalc(erased, false, true), Korv::eDataMissing);
    EXPECT_EQ(recalc(manual, false, false), Korv::eDataMissing);
    {
        OpenRoom r(erased, KvDb::kForRead, true);
        EXPECT_TRUE(r->isErased());
    }
    {
        OpenRoom r(manual);
        EXPECT_FALSE(r->getIsAutomatic());
        EXPECT_NEAR(r->unfinishedArea(), 14.40, 1e-9) << "the outline stays";
    }
    // A manual room forgets its bounding objects and keeps its outline.
    EXPECT_EQ(recalc(manual), Korv::eOk);
    OpenRoom r(manual);
    KvArray<KvDbObjectId> left;
    EXPECT_EQ(r->getRoomWalls(left).length(), 0);
    EXPECT_TRUE(creators(r->profile()) == std::set<KvDbObjectId>{KvDbObjectId()});
    EXPECT_NEAR(r->unfinishedArea(), 14.40, 1e-9);
}

TEST_F(AreaRoomRecalcTest, ARoomOfAnotherDrawingIsLeftAlone) {
    box(4.74, 3.44);
    const KvDbObjectId id = room(2.37, 1.72);
    KvDbDatabase other;
    kvdbHostApplicationServices()->setWorkingDatabase(&other);
    const Korv::ErrorStatus es = recalc(id);
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    EXPECT_EQ(es, Korv::eNotApplicable);
}

TEST_F(AreaRoomRecalcTest, AMovedWallReachesItsRoomsThroughTheRelationGraphAtTheEndOfTheCommand) {
    const KvArray<KvDbObjectId> walls = box(4.74, 3.44);
    ASSERT_EQ(manager().createGlobalAreasRecord(), Korv::eOk);
    ASSERT_EQ(manager().setRoomAutoUpdate(true), Korv::eOk);
    QzArray<CString> ui;
    ui.Add(L"ZevaAreasUi");
    ZevaDbApp::setLoadedUiModules(ui);
    const KvDbObjectId id = room(2.37, 1.72);
    app()->setCommand(true);
    app()->pushCommand(L"STRETCH");
    setWall(walls[0], 0, 0, 5.54, 0);
    setWall(walls[1], 5.54, 0, 5.54, 3.44);
    setWall(walls[2], 5.54, 3.44, 0, 3.44);
    EXPECT_EQ(app()->queuedRoomCount(), 1);
    EXPECT_EQ(app()->updateAreas(), Korv::eOk);
    app()->popCommand();
    {
        OpenRoom r(id);
        EXPECT_NEAR(r->unfinishedArea(), 16.96, 1e-9);
    }
    // Erasing every wall in a command erases the room at its end.
    app()->pushCommand(L"ERASE");
    for (int i = 0; i < walls.length(); ++i) erase(walls[i]);
    EXPECT_EQ(app()->queuedRoomCount(), 1);
    (void)app()->updateAreas();
    app()->popCommand();
    OpenRoom r(id, KvDb::kForRead, true);
    EXPECT_TRUE(r->isErased());
}

TEST_F(AreaRoomRecalcTest, TransformingARoomWithAndWithoutItsWalls) {
    const KvArray<KvDbObjectId> walls = box(4.74, 3.44);
    ASSERT_EQ(manager().createGlobalAreasRecord(), Korv::eOk);
    ASSERT_EQ(manager().setRoomAutoUpdate(true), Korv::eOk);
    const KvDbObjectId id = room(2.37, 1.72);
    const KvGeMatrix3d shift = KvGeMatrix3d::translation(KvGeVector3d(1, 2, 0));
    auto transform = [&](const wchar_t* command, const KvGeMatrix3d& m, std::vector<KvDbObjectId> along) {
        const KvEdCommandStack::Scope running(command);
        along.push_back(id);
        const kvcore::TransformSetScope set(along);
        OpenRoom r(id, KvDb::kForWrite);
        EXPECT_EQ(r->transformBy(m), Korv::eOk);
    };
    {
        OpenRoom r(id, KvDb::kForWrite);
        EXPECT_EQ(r->transformBy(shift), Korv::eDataMissing) << "no command runs";
    }
    // MOVE without the walls: the insertion point follows, offset and outline stay.
    transform(L"MOVE", shift, {});
    {
        OpenRoom r(id);
        EXPECT_TRUE(r->insertPoint().isEqualTo(KvGePoint2d(3.37, 3.72)));
        EXPECT_LT(r->positionOffset().length(), 1e-12);
        EXPECT_NEAR(r->profile().ringAt(0)->centroid().x, 2.37, 1e-9);
    }
    // ROTATE by a quarter turn without the walls.
    transform(L"_ROTATE", KvGeMatrix3d::rotation(M_PI / 2, KvGeVector3d(0, 0, 1), KvGePoint3d()), {});
    {
        OpenRoom r(id);
        EXPECT_NEAR(r->defRotation(), M_PI / 2, 1e-12);
        EXPECT_NEAR(r->profile().ringAt(0)->centroid().x, 2.37, 1e-9);
    }
    // MOVE with every wall: the outline moves.
    std::vector<KvDbObjectId> withWalls;
    for (int i = 0; i < walls.length(); ++i) withWalls.push_back(walls[i]);
    transform(L"MOVE", shift, withWalls);
    {
        OpenRoom r(id);
        EXPECT_NEAR(r->profile().ringAt(0)->centroid().x, 3.37, 1e-9);
        EXPECT_NEAR(r->unfinishedArea(), 14.40, 1e-9);
    }
    // MIRROR: the outline is mirrored and counter-clockwise again.
    KvGeMatrix3d mirror;
    mirror(0, 0) = -1;
    transform(L"MIRROR", mirror, {});
    OpenRoom r(id);
    EXPECT_NEAR(r->profile().ringAt(0)->centroid().x, -3.37, 1e-9);
    EXPECT_GT(r->profile().ringAt(0)->area(), 0);
    for (INT_PTR g = 0; g < r->disLabelMatArray().GetSize(); ++g)
        for (INT_PTR k = 0; k < r->disLabelMatArray()[g].GetSize(); ++k)
            EXPECT_TRUE(r->disLabelMatArray()[g][k].isEqualTo(KvGeMatrix3d()));
}

TEST_F(AreaRoomRecalcTest, MirroringKeepsTheOutlineCounterClockwiseAndItsHolesClockwise) {
    auto ring = [](double x0, double y0, double x1, double y1, bool ccw) {
        KvArray<KvGePoint2d> points;
        for (const KvGePoint2d& p :
             {KvGePoint2d(x0, y0), KvGePoint2d(x1, y0), KvGePoint2d(x1, y1), KvGePoint2d(x0, y1)})
            points.append(p);
        QelGeRing r(points);
        r.setOrientation(ccw);
        return r;
    };
    QelGeProfile outline;
    ASSERT_EQ(outline.appendRing(ring(0, 0, 6, 4, true)), Korv::eOk);
    ASSERT_EQ(outline.appendRing(ring(2, 1, 3, 2, false)), Korv::eOk);
    auto* manual = new ZevaDbAreaRoom;
    manual->setProfile(outline);
    const KvDbObjectId id = add(manual);
    KvGeMatrix3d mirror;
    mirror(0, 0) = -1;
    {
        const KvEdCommandStack::Scope running(L"MIRROR");
        OpenRoom r(id, KvDb::kForWrite);
        ASSERT_EQ(r->transformBy(mirror), Korv::eOk);
    }
    OpenRoom r(id);
    ASSERT_EQ(r->profile().numRings(), 2);
    EXPECT_FALSE(r->profile().ringAt(0)->isClockwise());
    EXPECT_TRUE(r->profile().ringAt(1)->isClockwise());
    EXPECT_NEAR(r->unfinishedArea(), 23.0, 1e-9);
}

TEST_F(AreaRoomRecalcTest, ACopyForgetsItsBoundingObjectsAndErasingDropsTheGrouping) {
    box(4.74, 3.44);
    ASSERT_EQ(manager().createGlobalAreasRecord(), Korv::eOk);
    const KvDbObjectId id = room(2.37, 1.72);
    KvDbObjectIdArray list;
    list.append(id);
    KvDbIdMapping map;
    ASSERT_EQ(db->deepCloneObjects(list, db->modelSpaceId(), map), Korv::eOk);
    KvDbIdPair pair(id, KvDbObjectId(), false);
    ASSERT_TRUE(map.compute(pair));
    {
        OpenRoom copy(pair.value());
        KvArray<KvDbObjectId> walls;
        EXPECT_EQ(copy->getRoomWalls(walls).length(), 0);
        EXPECT_TRUE(copy->getIsAutomatic());
        OpenRoom original(id);
        EXPECT_EQ(original->getRoomWalls(walls).length(), 4);
    }
    // The grouping entry goes with the room.
    KvDbDictionary* named = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(named, KvDb::kForRead), Korv::eOk);
    KvDbObjectId areasId, groupingId;
    EXPECT_EQ(named->getAt(ZevaDbGlobalAreasRecord::dictionaryKey(), areasId), Korv::eOk);
    named->close();
    KvDbDictionary* areas = nullptr;
    ASSERT_EQ(kvdbOpenObject(areas, areasId, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(areas->getAt(ZevaDbAreasGroupingManager::recordKey(), groupingId), Korv::eOk);
    areas->close();
    auto grouping = [&](bool add) {
        ZevaDbAreasGroupingManager* g = nullptr;
        EXPECT_EQ(kvdbOpenObject(g, groupingId, add ? KvDb::kForWrite : KvDb::kForRead), Korv::eOk);
        if (add) g->setGrouping(id, KvDbObjectId(), QzArray<KvDbHandle>(), QelGeRing());
        const int n = g->groupingCount();
        g->close();
        return n;
    };
    EXPECT_EQ(grouping(true), 1);
    erase(id);
    EXPECT_EQ(grouping(false), 0);
}

TEST_F(AreaRoomRecalcTest, NumberAndNameWithTheStory) {
    box(4.74, 3.44);
    const KvDbObjectId id = room(2.37, 1.72);
    {
        OpenRoom r(id, KvDb::kForWrite);
        r->setRoomNumber(L"1.01");
        r->setDescription(L"Wohnen");
        ASSERT_EQ(r->setLevel(L"EG"), Korv::eOk);
    }
    setStoryNaming(id, false, true);
    OpenRoom r(id);
    EXPECT_EQ(std::wstring(r->roomNumberWithStory().GetString()), L"EG-1.01");
    EXPECT_EQ(std::wstring(r->descriptionWithStory().GetString()), L"Wohnen");
}

TEST_F(AreaRoomRecalcTest, ForgettingTheObjectsOfAReference) {
    ZevaDbAreaRoom r;
    KvArray<KvDbObjectId> walls, xrefs;
    QzArray<KvDbHandle> inserts;
    QzArray<QzArray<KvDbHandle>> paths;
    const KvDbObjectId gone = box(1, 1)[0], kept = wall(5, 5, 6, 5); // stand-ins for block records
    const KvDbHandle insert(0x2A), other(0x2B);
    QzArray<KvDbHandle> path;
    path.Add(KvDbHandle(0x10));
    path.Add(KvDbHandle(0x11));
    QzArray<KvDbHandle> reversed;
    reversed.Add(KvDbHandle(0x11));
    reversed.Add(KvDbHandle(0x10));
    for (int i = 0; i < 5; ++i) {
        walls.append(wall(10 + i, 0, 11 + i, 0));
        const bool inGone = i == 0 || i == 2;
        xrefs.append(i == 4 ? KvDbObjectId() : (inGone ? gone : kept));
        inserts.Add(inGone ? insert : other);
        paths.Add(path);
    }
    r.setRoomWalls(walls, inserts, paths);
    r.setRoomWallsHandles();
    r.setWallsXRefs(xrefs);
    r.setWallsXRefHandles(inserts);
    r.setWallsRefPathArray(paths);
    ZevaDbAreaRoom byInsert;
    ASSERT_EQ(byInsert.copyFrom(&r), Korv::eOk);

    KvArray<KvDbObjectId> erased;
    erased.append(gone);
    r.deleteRefToErasedXRef(erased);
    KvArray<KvDbObjectId> left;
    r.getRoomWalls(left);
    ASSERT_EQ(left.length(), 3);
    EXPECT_EQ(left[0], walls[1]);
    EXPECT_EQ(left[1], walls[3]);
    EXPECT_EQ(left[2], walls[4]);
    EXPECT_EQ(r.getRoomWallsHandles().GetSize(), 3);
    KvArray<KvDbObjectId> leftXRefs;
    EXPECT_EQ(r.getWallsXRefs(leftXRefs).length(), 3);

    // By insert: a path with the same handles in another order matches, a shorter one does not.
    QzArray<KvDbHandle> shorter;
    shorter.Add(KvDbHandle(0x10));
    byInsert.deleteRefToErasedXRefReference(insert, shorter);
    EXPECT_EQ(byInsert.getRoomWalls(left).length(), 5);
    byInsert.deleteRefToErasedXRefReference(insert, reversed);
    EXPECT_EQ(byInsert.getRoomWalls(left).length(), 3);

    // Roof cutting lines change only for a roof.
    r.appendRoofCuttingLinesProfile(QelGeProfile(), KvGePoint2d(1, 1));
    r.updateCuttingLinesProfile(nullptr);
    EXPECT_EQ(r.roofCuttingLines().size(), 1u);
    r.resetRoofCuttingLinesProfile();
    EXPECT_TRUE(r.roofCuttingLines().empty());
}

} // namespace
