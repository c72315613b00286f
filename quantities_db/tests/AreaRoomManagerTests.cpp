// The area-room manager: creating rooms around a point (also through an external
// reference), records, writing and reading rooms, the drawing-wide switches.
#include <cmath>

#include "ContourTestUtil.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbGlobalAreasRecord.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "kvdb/KvDbXref.h"
#include "qelarch/QelDbMembers.h"
#include "qelbase/QelObjRelGraph.h"

namespace {
struct AreaRoomManagerTest : StoryTest {
    JnDbAreaRoomManager& manager() { return JnDbAreaRoomManager::instance(); }
    static JnDbAreaRoomData record(double propReduction = 3.0) {
        JnDbAreaRoomData data;
        data.setPropReduction(propReduction);
        data.setIsFixedReduction(false);
        return data;
    }
    int entityCount() const {
        KvDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead), Korv::eOk);
        const int n = ms->entityIds().length();
        ms->close();
        return n;
    }
    KvDbObjectId polylineBox(double x0, double y0, double x1, double y1) {
        auto* pl = new KvDbPolyline;
        EXPECT_EQ(pl->addVertexAt(0, KvGePoint2d(x0, y0)), Korv::eOk);
        EXPECT_EQ(pl->addVertexAt(1, KvGePoint2d(x1, y0)), Korv::eOk);
        EXPECT_EQ(pl->addVertexAt(2, KvGePoint2d(x1, y1)), Korv::eOk);
        EXPECT_EQ(pl->addVertexAt(3, KvGePoint2d(x0, y1)), Korv::eOk);
        pl->setClosed(true);
        return add(pl);
    }
};

TEST_F(AreaRoomManagerTest, InstanceIsOneObjectWithTheCurrentRoom) {
    EXPECT_EQ(&JnDbAreaRoomManager::instance(), &manager());
    ZevaDbAreaRoom room;
    manager().setCurrentRoom(&room);
    EXPECT_EQ(manager().currentRoom(), &room);
    manager().setCurrentRoom(nullptr);
    EXPECT_EQ(manager().currentRoom(), nullptr);
}

TEST_F(AreaRoomManagerTest, RoomAroundAPointTakesItsWallsAndReductions) {
    const KvArray<KvDbObjectId> walls = box(4.74, 3.44);
    JnDbAreaRoomData data = record();
    data.setFixedReduction(0.01249);
    ZevaDbAreaRoom* room = nullptr;
    const int before = entityCount();
    ASSERT_EQ(manager().createAreaRoom(data, room, KvGePoint3d(2.37, 1.72, 0), KvDbObjectId(), true), Korv::eOk);
    std::unique_ptr<ZevaDbAreaRoom> owned(room);
    EXPECT_EQ(entityCount(), before) << "the room stays outside the drawing";
    KvArray<KvDbObjectId> found;
    room->getRoomWalls(found);
    EXPECT_EQ(found.length(), 4);
    for (int i = 0; i < found.length(); ++i) EXPECT_TRUE(walls.contains(found[i]));
    EXPECT_TRUE(room->getIsAutomatic());
    EXPECT_NEAR(room->unfinishedArea(), 14.40, 1e-9);
    EXPECT_NEAR(room->area(), 13.968, 1e-9);
    const QzArray<double> edges = room->fixedReductionByEdgesArray();
    ASSERT_EQ(edges.GetSize(), room->profile().ringAt(0)->numSegments());
    for (INT_PTR i = 0; i < edges.GetSize(); ++i) EXPECT_DOUBLE_EQ(edges[i], 0.012);
    EXPECT_GT(room->profile().ringAt(0)->area(), 0) << "counter-clockwise";
    EXPECT_TRUE(room->insertPoint().isEqualTo(KvGePoint2d(2.37, 1.72)));
    EXPECT_EQ(room->refurbishClassification(), ZevaDbAreaRoom::kUnclassified) << "no refurbishment service";
}

TEST_F(AreaRoomManagerTest, BoundarySetsChooseTheEngines) {
    box(4.74, 3.44);
    const KvDbObjectId outline = polylineBox(10, 0, 13, 2);
    struct Case {
        JnDbAreaRoomData::BoundarySet set;
        double x, y;
        Korv::ErrorStatus status;
        bool automatic;
        int walls;
        double area;
    } cases[] = {
        {JnDbAreaRoomData::k2dObjects, 2.37, 1.72, Korv::eBadInput, false, 0, 0}, // walls are not 2D
        {JnDbAreaRoomData::k2dObjects, 11.5, 1.0, Korv::eOk, false, 0, 6.0},
        {JnDbAreaRoomData::kBothSets, 11.5, 1.0, Korv::eOk, false, 0, 6.0},   // the 2D result stands
        {JnDbAreaRoomData::kBothSets, 2.37, 1.72, Korv::eOk, true, 4, 14.40}, // searched again with walls
        {JnDbAreaRoomData::kBuildingObjects, 11.5, 1.0, Korv::eBadInput, false, 0, 0},
    };
    for (const Case& c : cases) {
        JnDbAreaRoomData data = record(0.0);
        data.setBoundarySet(c.set);
        ZevaDbAreaRoom* room = nullptr;
        QzGeContourEng::setDirty(true);
        EXPECT_EQ(manager().createAreaRoom(data, room, KvGePoint3d(c.x, c.y, 0), KvDbObjectId(), true), c.status)
            << "set " << c.set << " at " << c.x;
        std::unique_ptr<ZevaDbAreaRoom> owned(room);
        ASSERT_NE(room, nullptr);
        KvArray<KvDbObjectId> found;
        room->getRoomWalls(found);
        EXPECT_EQ(room->getIsAutomatic(), c.automatic) << "set " << c.set << " at " << c.x;
        EXPECT_EQ(found.length(), c.walls) << "set " << c.set << " at " << c.x;
        EXPECT_NEAR(room->unfinishedArea(), c.area, 1e-9) << "set " << c.set << " at " << c.x;
    }
    (void)outline;
}

TEST_F(AreaRoomManagerTest, RoomThroughARotatedAndMovedReference) {
    KvDbHandle handles[4];
    saveWallRing(file("walls.dwg"), handles);
    KvDbObjectId block;
    ASSERT_EQ(kvdbAttachXref(db.get(), file("walls.dwg").c_str(), L"WALLS", block), Korv::eOk);
    auto* ref = new KvDbBlockReference({20, 10, 0}, block);
    ASSERT_EQ(ref->setRotation(M_PI / 2), Korv::eOk);
    const KvDbObjectId insert = add(ref);
    ASSERT_EQ(db->saveAs(file("host.dwg").c_str()), Korv::eOk);
    ZevaDbApp::updateXRefsData();
    const KvDbHandle insertHandle = insert.handle();

    const int before = entityCount();
    const INT_PTR depth = ZevaDbApp::mSupressNotificationStack.GetSize();
    ZevaDbAreaRoom* room = nullptr;
    // The middle (2.37, 1.72) turned by 90° and moved by (20, 10).
    ASSERT_EQ(manager().createAreaRoom(record(0.0), room, KvGePoint3d(20 - 1.72, 10 + 2.37, 0), KvDbObjectId(), true),
              Korv::eOk);
    std::unique_ptr<ZevaDbAreaRoom> owned(room);
    EXPECT_NEAR(room->unfinishedArea(), 14.40, 1e-6);
    EXPECT_EQ(entityCount(), before) << "no temporary copy remains";
    EXPECT_EQ(ZevaDbApp::mSupressNotificationStack.GetSize(), depth);
    KvArray<KvDbObjectId> walls, xrefs;
    QzArray<KvDbHandle> xrefHandles;
    room->getRoomWalls(walls);
    room->getWallsXRefs(xrefs);
    room->getWallsXRefHandles(xrefHandles);
    ASSERT_EQ(walls.length(), 4);
    ASSERT_EQ(xrefs.length(), 4);
    for (int i = 0; i < walls.length(); ++i) {
        EXPECT_NE(walls[i].database(), db.get()) << "the referenced wall, not a copy";
        const KvDbHandle h = walls[i].handle();
        EXPECT_TRUE(h == handles[0] || h == handles[1] || h == handles[2] || h == handles[3]);
        EXPECT_EQ(xrefs[i], block);
        EXPECT_EQ(xrefHandles[i], insertHandle);
    }
    EXPECT_EQ(room->getRoomWallsHandles().GetSize(), 4);

    // No contour: the copies go all the same.
    ZevaDbAreaRoom* none = nullptr;
    EXPECT_EQ(manager().createAreaRoom(record(), none, KvGePoint3d(100, 100, 0), KvDbObjectId(), false),
              Korv::eBadInput);
    delete none;
    EXPECT_EQ(entityCount(), before);
    EXPECT_EQ(ZevaDbApp::mSupressNotificationStack.GetSize(), depth);
}

TEST_F(AreaRoomManagerTest, RecordsAndTheGlobalAreasDictionary) {
    EXPECT_EQ(manager().addAreaRoomRecord(L""), Korv::eBadInput);
    EXPECT_EQ(manager().addAreaRoomRecord(L"B"), Korv::eOk);
    EXPECT_EQ(manager().addAreaRoomRecord(L"A"), Korv::eOk);
    EXPECT_EQ(manager().addAreaRoomRecord(L"B"), Korv::eDuplicateKey);
    QzArray<CString> names;
    ASSERT_TRUE(manager().getAreaRoomRecordNames(names));
    EXPECT_TRUE(names.contains(CString(L"A")));
    EXPECT_TRUE(names.contains(CString(L"B")));

    EXPECT_EQ(manager().createGlobalAreasRecord(), Korv::eOk);
    EXPECT_EQ(manager().createGlobalAreasRecord(), Korv::eOk) << "nothing to add the second time";
}

TEST_F(AreaRoomManagerTest, SwitchesOfTheGlobalAreasRecord) {
    bool value = true;
    EXPECT_EQ(manager().getAreasDissection(value), Korv::eCannotAdd) << "no QZ_GLOBAL_AREAS";
    EXPECT_FALSE(value);
    value = true;
    EXPECT_EQ(manager().getRoomHatching(value), Korv::eCannotAdd);
    EXPECT_TRUE(value) << "left as it was";
    EXPECT_EQ(manager().toggleRoomHatching(), Korv::eCannotAdd);

    ASSERT_EQ(ZevaDbGlobalAreasRecord::createIn(db.get()), Korv::eOk);
    bool before = false, after = false;
    ASSERT_EQ(manager().getRoomHatching(before), Korv::eOk);
    ASSERT_EQ(manager().toggleRoomHatching(), Korv::eOk);
    ASSERT_EQ(manager().getRoomHatching(after), Korv::eOk);
    EXPECT_NE(before, after);
    ASSERT_EQ(manager().setAutomaticStamp(true), Korv::eOk);
    ASSERT_EQ(manager().getAutomaticStamp(value), Korv::eOk);
    EXPECT_TRUE(value);

    QelObjRelGraph* graph = QelObjRelGraph::graphOf(db.get());
    ASSERT_NE(graph, nullptr);
    ASSERT_EQ(manager().setRoomAutoUpdate(false), Korv::eOk);
    EXPECT_EQ(graph->classRelationFlags(ZevaDbAreaRoom::desc(), QelDbWall::desc()), -1);
    ASSERT_EQ(manager().setRoomAutoUpdate(true), Korv::eOk);
    EXPECT_EQ(graph->classRelationFlags(ZevaDbAreaRoom::desc(), QelDbWall::desc()), 3);
    EXPECT_EQ(graph->classRelationFlags(ZevaDbAreaRoom::desc(), QelsDbMember::desc()), 0);
    ASSERT_EQ(manager().setRoomAutoUpdate(true), Korv::eOk) << "already on: nothing registered twice";
    ASSERT_EQ(manager().setRoomAutoUpdate(false), Korv::eOk);
    EXPECT_EQ(graph->classRelationFlags(ZevaDbAreaRoom::desc(), QelDbWall::desc()), -1);
}

TEST_F(AreaRoomManagerTest, MergingFreeAttributesWithTheStyle) {
    using A = JnDbAreaRoomData::FreeAttr;
    QzArray<A> room, style;
    room.Add(A{L"A", L"", 0, 0});
    room.Add(A{L"B", L"x", 2, 5});
    room.Add(A{L"Gone", L"v", 1, 9});
    style.Add(A{L"B2", L"y", 2, 5});
    style.Add(A{L"C", L"z", 1, 7});
    JnDbAreaRoomDataManagerImp::mergeFreeAttributes(room, style);
    ASSERT_EQ(room.GetSize(), 3);
    EXPECT_TRUE(room[0] == (A{L"A", L"", 0, 0}));
    EXPECT_TRUE(room[1] == (A{L"B2", L"x", 2, 5}));
    EXPECT_TRUE(room[2] == (A{L"C", L"z", 1, 7}));
    EXPECT_FALSE(JnDbAreaRoomDataManagerImp::compareNamesNoCase(L"abc", L"ABC"));
    EXPECT_FALSE(JnDbAreaRoomDataManagerImp::compareNamesNoCase(L"ABC", L"abc"));
}

TEST_F(AreaRoomManagerTest, WritingOnlyTheMarkedFieldsAndSharingStyleAttributes) {
    ZevaDbAreaRoom room;
    room.setDescription(L"old");
    room.setRoomNumber(L"7");
    JnDbAreaRoomData data;
    data.resetModifiedFlag();
    data.setDescription(L"Kitchen");
    data.setSkipColumns(true);
    ASSERT_EQ(manager().writeRoomData(&room, data), Korv::eOk);
    EXPECT_EQ(std::wstring(room.description().GetString()), L"Kitchen");
    EXPECT_EQ(std::wstring(room.roomNumber().GetString()), L"7");
    EXPECT_TRUE(room.skipColumns());
    EXPECT_EQ(data.state(), 0u);

    // A kind-1 attribute changed through one room reaches the style and its other room.
    const KvDbObjectId styleId = ZevaDictAreaRoomStyle::getStandardStyle(db.get());
    ASSERT_FALSE(styleId.isNull());
    auto* other = new ZevaDbAreaRoom;
    ASSERT_EQ(other->setStyleId(styleId), Korv::eOk);
    const KvDbObjectId otherId = add(other);
    auto* first = new ZevaDbAreaRoom;
    ASSERT_EQ(first->setStyleId(styleId), Korv::eOk);
    const KvDbObjectId firstId = add(first);
    ASSERT_EQ(kvdbOpenObject(first, firstId, KvDb::kForWrite), Korv::eOk);
    JnDbAreaRoomData edit;
    edit.resetModifiedFlag();
    edit.setStyleId(styleId);
    QzArray<JnDbAreaRoomData::FreeAttr> attrs;
    attrs.Add(JnDbAreaRoomData::FreeAttr{L"Floor", L"Oak", 1, 3});
    edit.setFreeAttributes(attrs);
    EXPECT_EQ(manager().writeRoomData(first, edit), Korv::eOk);
    first->close();
    ASSERT_EQ(kvdbOpenObject(other, otherId, KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(other->freeAttributes().GetSize(), 1);
    EXPECT_EQ(std::wstring(other->freeAttributes()[0].value.GetString()), L"Oak");
    other->close();

    // Reading back marks nothing the reading set.
    JnDbAreaRoomData back;
    ASSERT_EQ(kvdbOpenObject(first, firstId, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(manager().readRoomData(first, back), Korv::eOk);
    first->close();
    EXPECT_EQ(back.freeAttributes().GetSize(), 1);
    EXPECT_EQ(back.styleId(), styleId);
}

TEST_F(AreaRoomManagerTest, SplittingAnEdgeKeepsEveryRing) {
    ZevaDbAreaRoom room;
    QelGeProfile outline;
    KvArray<KvGePoint2d> outer, hole;
    outer.append(KvGePoint2d(0, 0));
    outer.append(KvGePoint2d(6, 0));
    outer.append(KvGePoint2d(6, 4));
    outer.append(KvGePoint2d(0, 4));
    hole.append(KvGePoint2d(2, 1));
    hole.append(KvGePoint2d(2, 2));
    hole.append(KvGePoint2d(3, 2));
    hole.append(KvGePoint2d(3, 1));
    ASSERT_EQ(outline.appendRing(QelGeRing(outer)), Korv::eOk);
    ASSERT_EQ(outline.appendRing(QelGeRing(hole)), Korv::eOk);
    room.setProfile(outline);
    room.setFixedReduction(0.05);
    QzArray<double> edges;
    for (int i = 0; i < 4; ++i) edges.Add(0.01 * (i + 1));
    room.setFixedReductionByEdgesArray(edges);
    EXPECT_EQ(manager().updateFixedReduction(&room, KvGePoint3d(3, 5, 0)), Korv::eBadInput) << "on no edge";
    ASSERT_EQ(manager().updateFixedReduction(&room, KvGePoint3d(6, 2, 0)), Korv::eOk);
    ASSERT_EQ(room.profile().numRings(), 2) << "the hole stays";
    EXPECT_EQ(room.profile().ringAt(0)->numSegments(), 5);
    const QzArray<double> after = room.fixedReductionByEdgesArray();
    ASSERT_EQ(after.GetSize(), 5);
    EXPECT_DOUBLE_EQ(after[1], 0.05);
    EXPECT_DOUBLE_EQ(after[2], 0.02);
}

TEST_F(AreaRoomManagerTest, StylesKeepTheirDescriptionAndAttributesThroughASave) {
    JnDbAreaRoomStyleData data;
    data.name = L"Wohnen";
    data.description = L"Wohnräume";
    data.freeAttributes.Add(JnDbAreaRoomData::FreeAttr{L"Boden", L"Eiche", 1, 4});
    data.freeAttributes.Add(JnDbAreaRoomData::FreeAttr{L"Decke", L"", 2, 9});
    KvDbObjectId id;
    ASSERT_TRUE(manager().createStyle(data, id));
    KvDbObjectId again;
    EXPECT_FALSE(manager().createStyle(data, again)) << "the name exists";
    EXPECT_EQ(again, id);
    const KvDbHandle handle = id.handle();
    saveAndReopen("styles.dwg");
    ASSERT_EQ(db->getKvDbObjectId(id, false, handle), Korv::eOk);
    ZevaDbAreaRoomStyle* style = nullptr;
    ASSERT_EQ(kvdbOpenObject(style, id, KvDb::kForRead), Korv::eOk);
    JnDbAreaRoomStyleData back;
    EXPECT_EQ(manager().getStyleData(style, back), Korv::eOk);
    EXPECT_EQ(manager().setStyleData(style, back), Korv::eNeedsWriteOpen);
    ZevaDbAreaRoom room;
    EXPECT_EQ(style->upgradeOpen(), Korv::eOk);
    EXPECT_EQ(style->copyFrom(&room), Korv::eBadInput) << "another class";
    style->close();
    EXPECT_EQ(std::wstring(back.description.GetString()), L"Wohnräume");
    ASSERT_EQ(back.freeAttributes.GetSize(), 2);
    EXPECT_TRUE(back.freeAttributes[0] == data.freeAttributes[0]);
    EXPECT_TRUE(back.freeAttributes[1] == data.freeAttributes[1]);

    EXPECT_EQ(manager().getStyleData(nullptr, back), Korv::eBadInput);
    ZevaDbAreaRoomStyle* loose = nullptr;
    ASSERT_EQ(manager().newStyle(data, loose), Korv::eOk);
    EXPECT_EQ(std::wstring(loose->extDescription().GetString()), L"Wohnräume");
    delete loose;
    EXPECT_EQ(manager().newAreaRoom(record(), nullptr), nullptr);
    const int flag = 1;
    std::unique_ptr<ZevaDbAreaRoom> made(manager().newAreaRoom(record(7.0), &flag));
    ASSERT_NE(made, nullptr);
    EXPECT_DOUBLE_EQ(made->propReduction(), 7.0);
}

TEST_F(AreaRoomManagerTest, DeletingAMiddleSubAreaKeepsTheOtherLayoutGroups) {
    auto square = [](double x, double y) {
        KvArray<KvGePoint2d> p;
        p.append(KvGePoint2d(x, y));
        p.append(KvGePoint2d(x + 1, y));
        p.append(KvGePoint2d(x + 1, y + 1));
        p.append(KvGePoint2d(x, y + 1));
        QelGeProfile profile;
        EXPECT_EQ(profile.appendRing(QelGeRing(p)), Korv::eOk);
        return profile;
    };
    ZevaDbAreaRoom room;
    room.setProfile(square(0, 0));
    QzArray<JnDbAreaRoomData::SubAreaData> subs;
    for (int i = 0; i < 3; ++i) {
        JnDbAreaRoomData::SubAreaData s;
        s.profile = square(2.0 * i, 5);
        subs.Add(s);
    }
    room.setSubAreas(subs);
    // One marked label position per layout group: the room's, then each sub-area's.
    QzArray<KvArray<KvGePoint3d>> pos;
    for (int g = 0; g < 4; ++g) {
        KvArray<KvGePoint3d> group;
        group.append(KvGePoint3d(g, g, 0));
        pos.Add(group);
    }
    room.setDisPosArray(pos);
    JnDbAreaRoomData data;
    data.resetModifiedFlag();
    QzArray<JnDbAreaRoomData::SubAreaData> kept;
    kept.Add(subs[0]);
    kept.Add(subs[2]);
    data.setSubAreas(kept);
    ASSERT_EQ(manager().writeRoomData(&room, data), Korv::eOk);
    ASSERT_EQ(room.subAreas().GetSize(), 2);
    const QzArray<KvArray<KvGePoint3d>>& after = room.disPosArray();
    ASSERT_EQ(after.GetSize(), 3);
    EXPECT_TRUE(after[0][0].isEqualTo(KvGePoint3d(0, 0, 0)));
    EXPECT_TRUE(after[1][0].isEqualTo(KvGePoint3d(1, 1, 0)));
    EXPECT_TRUE(after[2][0].isEqualTo(KvGePoint3d(3, 3, 0))) << "the third sub-area's group moves up";
}

TEST_F(AreaRoomManagerTest, TemporaryCopiesOfReferencedObjects) {
    KvDbObjectId polyline, insertInPart, anchoredWall;
    const KvDbObjectId base = polylineBox(0, 0, 2, 1);
    auto* inner = new KvDbBlockReference({0, 0, 0}, db->modelSpaceId());
    insertInPart = add(inner);
    auto* w = new QelDbWall;
    ASSERT_EQ(w->set(KvGePoint3d(0, 0, 0), KvGePoint3d(3, 0, 0), 0.24, 2.5), Korv::eOk);
    ASSERT_EQ(w->setAnchorId(base), Korv::eOk);
    anchoredWall = add(w);
    polyline = base;
    KvGeMatrix3d turnAndMove = KvGeMatrix3d::rotation(M_PI / 2, KvGeVector3d(0, 0, 1));
    turnAndMove = KvGeMatrix3d::translation(KvGeVector3d(20, 10, 0)) * turnAndMove;
    const int before = entityCount();
    const INT_PTR depth = ZevaDbApp::mSupressNotificationStack.GetSize();

    KvDbObjectId copy;
    manager().createTemporaryXRefCopy(polyline, turnAndMove, copy);
    ASSERT_FALSE(copy.isNull());
    KvDbPolyline* placed = nullptr;
    ASSERT_EQ(kvdbOpenObject(placed, copy, KvDb::kForRead), Korv::eOk);
    KvGePoint2d corner;
    ASSERT_EQ(placed->getPointAt(1, corner), Korv::eOk);
    placed->close();
    EXPECT_TRUE(corner.isEqualTo(KvGePoint2d(20, 12))) << "(2, 0) turned by 90 degrees and moved";

    KvDbObjectId none;
    manager().createTemporaryXRefCopy(insertInPart, turnAndMove, none);
    EXPECT_TRUE(none.isNull()) << "block references are not copied";
    KvDbObjectId wallCopy;
    manager().createTemporaryXRefCopy(anchoredWall, turnAndMove, wallCopy);
    QelDbWall* free = nullptr;
    ASSERT_EQ(kvdbOpenObject(free, wallCopy, KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(free->anchorId().isNull());
    free->close();
    EXPECT_EQ(entityCount(), before + 2);
    EXPECT_EQ(ZevaDbApp::mSupressNotificationStack.GetSize(), depth);

    JnDbTempCopyMap copies;
    copies[copy] = xrefIds{polyline, KvDbObjectId(), {}};
    copies[wallCopy] = xrefIds{anchoredWall, KvDbObjectId(), {}};
    manager().eraseObjects(copies);
    manager().eraseObjects(copies); // erased already: skipped
    manager().eraseObject(KvArray<KvDbObjectId>());
    EXPECT_EQ(entityCount(), before);
    EXPECT_EQ(ZevaDbApp::mSupressNotificationStack.GetSize(), depth);
}

} // namespace
