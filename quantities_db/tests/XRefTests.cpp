// Quantity numbers of objects seen through external references: collected into
// the settings after a quantity command, written back when the drawing is set up.
#include "QntTestUtil.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/JnDbQuantityIdManager.h"
#include "ZevaQuantitiesDb/ZevaDbFloorArea.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvdb/KvDbXref.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "qelarch/QelDbWall.h"

namespace {
using XRefTest = QntTest;

unsigned int numberOf(const KvDbObjectId& wall, const KvDbHandle& refHandle) {
    KvDbObject* obj = nullptr;
    if (kvdbOpenObject(obj, wall, KvDb::kForRead) != Korv::eOk) return 0;
    unsigned int number = 0;
    if (JnDbQuantityIdManager::instance().readQuantityIdXRecord(
            obj, QzDbObjectId(wall, refHandle, QzArray<KvDbHandle>()), number) != Korv::eOk)
        number = 0;
    obj->close();
    return number;
}
} // namespace

TEST_F(XRefTest, AWallsNumberThroughEachInsertionSurvivesCloseAndReopen) {
    KvDbHandle wallHandle;
    {
        KvDbDatabase part(true, true);
        KvDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(kvdbOpenObject(ms, part.modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        auto* wall = new QelDbWall;
        ASSERT_EQ(wall->set({0, 0, 0}, {4000, 0, 0}, 240, 2750), Korv::eOk);
        KvDbObjectId id;
        ASSERT_EQ(ms->appendKvDbEntity(id, wall), Korv::eOk);
        wallHandle = id.handle();
        wall->close();
        ms->close();
        ASSERT_EQ(part.saveAs(file("part.dwg").c_str()), Korv::eOk);
    }
    KvDbObjectId block;
    ASSERT_EQ(kvdbAttachXref(db.get(), file("part.dwg").c_str(), L"PART", block), Korv::eOk);
    KvDbObjectId first = add(new KvDbBlockReference({0, 0, 0}, block));
    KvDbObjectId second = add(new KvDbBlockReference({0, 10000, 0}, block));
    ASSERT_EQ(db->saveAs(file("host.dwg").c_str()), Korv::eOk);
    ZevaDbApp::updateXRefsData();

    // The quantity command numbered the wall once per insertion.
    KvDbObjectId wall = qnttest::attachedObject(wallHandle);
    ASSERT_FALSE(wall.isNull());
    {
        KvDbObject* obj = nullptr;
        ASSERT_EQ(kvdbOpenObject(obj, wall, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(JnDbQuantityIdManager::instance().writeQuantityIdXRecord(
                      obj, QzDbObjectId(wall, first.handle(), QzArray<KvDbHandle>()), 11),
                  Korv::eOk);
        ASSERT_EQ(JnDbQuantityIdManager::instance().writeQuantityIdXRecord(
                      obj, QzDbObjectId(wall, second.handle(), QzArray<KvDbHandle>()), 12),
                  Korv::eOk);
        obj->close();
    }
    app()->saveXRefQntIds();
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead);
    ASSERT_NE(vars, nullptr);
    EXPECT_EQ(vars->getXRefQntIds().GetSize(), 2);
    vars->close();

    // Close and reopen: the attached drawing is read afresh, without the numbers.
    saveAndReopen("host-again.dwg");
    ZevaDbApp::updateXRefsData();
    wall = qnttest::attachedObject(wallHandle);
    ASSERT_FALSE(wall.isNull());
    EXPECT_EQ(numberOf(wall, first.handle()), 0u);
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    wall = qnttest::attachedObject(wallHandle);
    EXPECT_EQ(numberOf(wall, first.handle()), 11u);
    EXPECT_EQ(numberOf(wall, second.handle()), 12u);

    // Detached: its entries are skipped now and gone after the next quantity command.
    KvDbBlockTable* table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(table->getAt(L"PART", block), Korv::eOk);
    table->close();
    ASSERT_EQ(kvdbDetachXref(db.get(), block), Korv::eOk);
    ZevaDbApp::updateXRefsData();
    app()->updateXRefIds();
    EXPECT_EQ(ZevaDbApp::getObjFromXRefsMap()->size(), 0u);
    app()->saveXRefQntIds();
    ASSERT_NE(vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead), nullptr);
    EXPECT_EQ(vars->getXRefQntIds().GetSize(), 0);
    vars->close();
}

TEST_F(XRefTest, SurfaceNumbersOfARoomSeenThroughOneInsertionOnly) {
    const KvDbHandle roomHandle = qnttest::saveDrawingWithRoom(file("rooms.dwg"));
    ASSERT_FALSE(roomHandle.isNull());
    KvDbObjectId block;
    ASSERT_EQ(kvdbAttachXref(db.get(), file("rooms.dwg").c_str(), L"ROOMS", block), Korv::eOk);
    const KvDbObjectId numbered = add(new KvDbBlockReference({0, 0, 0}, block));
    const KvDbObjectId plain = add(new KvDbBlockReference({0, 9000, 0}, block));
    ASSERT_EQ(db->saveAs(file("host-rooms.dwg").c_str()), Korv::eOk);
    ZevaDbApp::updateXRefsData();

    // The room calculation numbered the room's edges as seen through the first insertion.
    KvDbObjectId room = qnttest::attachedObject(roomHandle);
    ASSERT_FALSE(room.isNull());
    {
        KvDbObject* obj = nullptr;
        ASSERT_EQ(kvdbOpenObject(obj, room, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(JnDbQuantityIdManager::instance().ensureSurfaceIdRecord(obj), Korv::eOk);
        EXPECT_EQ(JnDbQuantityIdManager::instance().ensureSurfaceIdRecord(obj), Korv::eNullPointer) << "26: exists";
        ZevaDbSurfaceIdRecord* record = nullptr;
        ASSERT_EQ(JnDbQuantityIdManager::instance().getSurfaceIdXRecord(obj, record, KvDb::kForWrite), Korv::eOk);
        QzDbSurfIdData data;
        data.xrefHandle = numbered.handle();
        data.idArray.Add(7);
        data.idArray.Add(0);
        data.ownerArray.Add(true);
        data.ownerArray.Add(false);
        record->appendSurfaceIdRec(data);
        record->close();
        obj->close();
    }
    app()->saveXRefQntIds();
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead);
    ASSERT_NE(vars, nullptr);
    ASSERT_EQ(vars->getXRefQntIds().GetSize(), 1) << "nothing for the insertion without numbers";
    EXPECT_EQ(vars->getXRefQntIds()[0].xrefHandle, numbered.handle());
    vars->close();

    saveAndReopen("host-rooms-again.dwg");
    ZevaDbApp::updateXRefsData();
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    room = qnttest::attachedObject(roomHandle);
    KvDbObject* obj = nullptr;
    ASSERT_EQ(kvdbOpenObject(obj, room, KvDb::kForRead), Korv::eOk);
    ZevaDbSurfaceIdRecord* record = nullptr;
    ASSERT_EQ(JnDbQuantityIdManager::instance().getSurfaceIdXRecord(obj, record, KvDb::kForRead), Korv::eOk);
    QzDbSurfIdData back;
    ASSERT_TRUE(record->getSurfaceIdRec(back, numbered.handle(), QzArray<KvDbHandle>()));
    ASSERT_EQ(back.idArray.GetSize(), 2);
    EXPECT_EQ(back.idArray[0], 7u);
    EXPECT_TRUE(back.ownerArray[0]);
    EXPECT_FALSE(record->getSurfaceIdRec(back, plain.handle(), QzArray<KvDbHandle>()));
    record->close();
    EXPECT_EQ(JnDbQuantityIdManager::instance().getSurfaceIdXRecord(nullptr, record, KvDb::kForRead), Korv::eBadInput);
    obj->close();
}

TEST_F(XRefTest, StoredIdentifiersWithoutANumberOrOfAnUnknownKindAreSkipped) {
    KvDbHandle wallHandle;
    {
        KvDbDatabase part(true, true);
        KvDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(kvdbOpenObject(ms, part.modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        auto* wall = new QelDbWall;
        ASSERT_EQ(wall->set({0, 0, 0}, {4000, 0, 0}, 240, 2750), Korv::eOk);
        KvDbObjectId id;
        ASSERT_EQ(ms->appendKvDbEntity(id, wall), Korv::eOk);
        wallHandle = id.handle();
        wall->close();
        ms->close();
        ASSERT_EQ(part.saveAs(file("damaged-part.dwg").c_str()), Korv::eOk);
    }
    KvDbObjectId block;
    ASSERT_EQ(kvdbAttachXref(db.get(), file("damaged-part.dwg").c_str(), L"PART", block), Korv::eOk);
    const KvDbObjectId insertion = add(new KvDbBlockReference({0, 0, 0}, block));
    using Vars = ZevaDbVarsAreasQuantities;
    Vars::xrefQntId element;
    element.xrefDefId = block;
    element.objectHandle = wallHandle;
    element.xrefHandle = insertion.handle();
    Vars::qntId noNumber, unknownKind, good;
    unknownKind.kind = 9;
    unknownKind.ids.Add(5);
    good.ids.Add(11);
    element.ids.Add(noNumber);
    element.ids.Add(unknownKind);
    element.ids.Add(good);
    QzArray<Vars::xrefQntId> stored;
    stored.Add(element);
    Vars* vars = Vars::get(KvDb::kForWrite);
    ASSERT_NE(vars, nullptr);
    vars->setXRefQntIds(stored);
    vars->close();

    // Read back from the file, the damaged entries do no harm and the good one is written.
    saveAndReopen("damaged-host.dwg");
    ZevaDbApp::updateXRefsData();
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    EXPECT_EQ(numberOf(qnttest::attachedObject(wallHandle), insertion.handle()), 11u);
}

TEST_F(XRefTest, RoomGroupsAndFloorAreasFollowAReferenceAttachedAgainUnderANewDefinition) {
    if (ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite)) {
        vars->setCollectionType(ZevaDbVarsAreasQuantities::kDin277_2016);
        vars->close();
    }
    const QelGeProfile box = qnttest::boxProfile(0, 0, 4, 5);
    const KvDbHandle roomHandle = qnttest::saveDrawingWithRoom(file("rooms.dwg"), &box);
    ASSERT_FALSE(roomHandle.isNull());
    KvDbObjectId oldDef;
    ASSERT_EQ(kvdbAttachXref(db.get(), file("rooms.dwg").c_str(), L"ROOMS", oldDef), Korv::eOk);
    const KvDbObjectId insert = add(new KvDbBlockReference({0, 0, 0}, oldDef));
    ZevaDbApp::updateXRefsData();
    const KvDbObjectId oldRoom = qnttest::attachedObject(roomHandle);
    ASSERT_FALSE(oldRoom.isNull());

    auto* group = new ZevaDbRoomGroup;
    JnDbAreaRoomGroupData::SubRoom member;
    member.handle = roomHandle;
    member.roomId = oldRoom;
    member.xrefName = L"ROOMS";
    member.xrefId = oldDef;
    member.xrefHandle = insert.handle();
    QzArray<JnDbAreaRoomGroupData::SubRoom> members;
    members.Add(member);
    group->setSubRooms(members);
    const KvDbObjectId groupId = add(group);
    auto* floor = new ZevaDbFloorArea;
    JnDbAreaFloorData::FloorAreaNFA nfa;
    JnDbFloorPlanAreaDwgDataNFA entry;
    entry.xrefId = oldDef;
    entry.xrefHandle = insert.handle();
    entry.roomHandle = roomHandle;
    entry.roomId = oldRoom;
    nfa.dwgData.Add(entry);
    floor->setNFA(nfa);
    const KvDbObjectId floorId = add(floor);

    // The insertion is kept and re-pointed to a new definition of the same drawing; the old one goes.
    KvDbObjectId newDef;
    ASSERT_EQ(kvdbAttachXref(db.get(), file("rooms.dwg").c_str(), L"ROOMS2", newDef), Korv::eOk);
    {
        KvDbBlockReference* ref = nullptr;
        ASSERT_EQ(kvdbOpenObject(ref, insert, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(ref->setBlockTableRecord(newDef), Korv::eOk);
        ref->close();
    }
    ASSERT_EQ(kvdbDetachXref(db.get(), oldDef), Korv::eOk);
    ASSERT_FALSE(insert.isErased());
    ZevaDbApp::updateXRefsData();
    const KvDbObjectId newRoom = qnttest::attachedObject(roomHandle);
    ASSERT_FALSE(newRoom.isNull());
    ASSERT_NE(newRoom, oldRoom);

    app()->updateXRefIds();
    ZevaDbRoomGroup* g = nullptr;
    ASSERT_EQ(ZevaDbRoomGroup::open(g, groupId, KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(g->subRooms().GetSize(), 1) << "the member is kept";
    EXPECT_EQ(g->subRooms()[0].xrefId, newDef);
    EXPECT_EQ(g->subRooms()[0].roomId, newRoom);
    g->close();
    ZevaDbFloorArea* f = nullptr;
    ASSERT_EQ(ZevaDbFloorArea::open(f, floorId, KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(f->getNFA().dwgData.GetSize(), 1) << "the entry is kept";
    EXPECT_EQ(f->getNFA().dwgData[0].xrefId, newDef);
    EXPECT_EQ(f->getNFA().dwgData[0].roomId, newRoom);
    EXPECT_NEAR(f->getNFA().dwgData[0].area, 20.0, 1e-9) << "the totals were brought up to date";
    f->close();
}
