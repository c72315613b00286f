// The areas service's copies of styles and records, conversions, room-group
// members, ranges, the volume-room test and what it hands to the calculation
// manager.
#include <vector>

#include "QntTestUtil.h"
#include "ZevaBaseDb/QzDbXdata.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationStandIn.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbQntCalculation.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesDb/ZevaIfAreasImp.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/resbuf.h"
#include "qelarch/QelDbMassElem.h"
#include "qeldisplay/QelDispPropsOverrides.h"
#include "qeldisplay/QelDispRepManager.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

namespace {
// Records what the service asks of the calculation manager.
struct CalculationDouble : JnDbQntCalculationStandIn {
    std::vector<std::string> calls;
    KvDbObjectId calculation;
    QzProgressMeter* meterSeen = nullptr;
    Korv::ErrorStatus activateBodyCaches() override { return note("bp on", Korv::eOk); }
    Korv::ErrorStatus activateRoomBodyCaches() override { return note("room on", Korv::eNotApplicable); }
    Korv::ErrorStatus deactivateBodyCaches() override { return note("bp off", Korv::eOk); }
    Korv::ErrorStatus deactivateRoomBodyCaches() override { return note("room off", Korv::eOk); }
    Korv::ErrorStatus collectEntitiesByStandardSelection(QzArray<QzQntEntityData>&) override {
        meterSeen = progressMeter();
        return note("standard", Korv::eOk);
    }
    Korv::ErrorStatus collectEntitiesOfCalculation(const KvDbObjectId& id, QzArray<QzQntEntityData>&) override {
        calculation = id;
        meterSeen = progressMeter();
        return note("stored", Korv::eOk);
    }
    Korv::ErrorStatus collectRoomsOfCalculation(const KvDbObjectId& id, JnDbQntRoomCalculationData&) override {
        calculation = id;
        return note("rooms", Korv::eOk);
    }
    Korv::ErrorStatus note(const char* what, Korv::ErrorStatus es) {
        calls.emplace_back(what);
        return es;
    }
};

struct ServiceSlotTest : QntTest {
    CalculationDouble* calc = nullptr; // owned by the service's holder
    void SetUp() override {
        QntTest::SetUp();
        JnDbQntCalculationManager::setFactory([] { return std::make_unique<CalculationDouble>(); });
        calc = static_cast<CalculationDouble*>(&JnDbQntCalculationManager::instance());
    }
    void TearDown() override {
        calc = nullptr;
        JnDbQntCalculationManager::setFactory(nullptr);
        QntTest::TearDown();
    }
    ZevaIfAreas* service() { return zevaQueryService<ZevaIfAreas>(L"ZevaDbVarsAreasQuantities"); }
    template <class Dict, class Record>
    KvDbObjectId addRecord(const wchar_t* name, Record* record) {
        Dict dict(db.get());
        KvDbObjectId id;
        EXPECT_EQ(dict.addNewRecord(name, record, id), Korv::eOk);
        return id;
    }
    template <class T>
    T* open(KvDbObjectId id, KvDb::OpenMode mode = KvDb::kForRead) {
        T* obj = nullptr;
        EXPECT_EQ(kvdbOpenObject(obj, id, mode), Korv::eOk);
        return obj;
    }
};

TEST_F(ServiceSlotTest, StylesAndRecordsCopyOntoTheirOwnKindOnly) {
    ZevaIfAreas* areas = service();
    auto* style = new ZevaDbAreaRoomStyle;
    ASSERT_EQ(style->setDescription(L"Living"), Korv::eOk);
    ASSERT_EQ(style->setExtDescription(L"with floor heating"), Korv::eOk);
    QzArray<JnDbAreaRoomData::FreeAttr> attrs;
    attrs.Add(JnDbAreaRoomData::FreeAttr());
    attrs[0].name = L"Floor";
    style->setFreeAttributes(attrs);
    const KvDbObjectId from = addRecord<ZevaDictAreaRoomStyle>(L"A", style);
    const KvDbObjectId to = addRecord<ZevaDictAreaRoomStyle>(L"B", new ZevaDbAreaRoomStyle);
    const KvDbObjectId group = addRecord<ZevaDictAreaRoomGroupStyle>(L"G", new ZevaDbAreaRoomGroupStyle);

    auto* source = open<QelDbDictRecord>(from);
    auto* target = open<QelDbDictRecord>(to, KvDb::kForWrite);
    auto* wrong = open<QelDbDictRecord>(group, KvDb::kForWrite);
    EXPECT_EQ(areas->copyFromStyle(ZevaDictAreaRoomStyle::desc(), source, wrong), Korv::eNothingThere);
    EXPECT_EQ(areas->copyFromStyle(ZevaDictAreaRoomStyle::desc(), wrong, target), Korv::eNothingThere);
    EXPECT_EQ(target->description(), L"") << "a refused copy changes nothing";
    EXPECT_EQ(areas->copyFromStyle(ZevaDictAreaRoomStyle::desc(), source, target), Korv::eOk);
    EXPECT_EQ(areas->copyFromStyle(ZevaDictRoomCalculation::desc(), wrong, target), Korv::eOk) << "copies nothing";
    source->close();
    target->close();
    wrong->close();
    auto* copied = open<ZevaDbAreaRoomStyle>(to);
    EXPECT_EQ(copied->description(), L"Living");
    EXPECT_EQ(std::wstring(copied->extDescription().GetString()), L"with floor heating");
    ASSERT_EQ(copied->freeAttributes().GetSize(), 1);
    EXPECT_EQ(std::wstring(copied->freeAttributes()[0].name.GetString()), L"Floor");
    copied->close();
}

TEST_F(ServiceSlotTest, RangesAndSelectionsCopyThroughTheirDataRecordsWithoutLoss) {
    ZevaIfAreas* areas = service();
    auto* range = new ZevaDbBuildPartsRange;
    QzArray<unsigned int> first = range->rangeArray(), second = range->secondRangeArray();
    first[0] = 0x2008u | 0x80000000u; // walls: columns 0, 3, and a bit no wall column uses
    second[0] = 0x2u;
    second[1] = 0xFFFFFFFFu;
    range->setRangeArray(first);
    range->setSecondRangeArray(second);
    const KvDbObjectId rangeFrom = addRecord<ZevaDictBuildPartsRange>(L"R1", range);
    const KvDbObjectId rangeTo = addRecord<ZevaDictBuildPartsRange>(L"R2", new ZevaDbBuildPartsRange);
    auto* roomRange = new ZevaDbRoomRange;
    roomRange->setRange(0x8003);
    const KvDbObjectId roomFrom = addRecord<ZevaDictRoomRange>(L"Q1", roomRange);
    const KvDbObjectId roomTo = addRecord<ZevaDictRoomRange>(L"Q2", new ZevaDbRoomRange);
    auto* selection = new ZevaDbSelection;
    QzArray<QelRmCString> stories;
    stories.Add(L"EG");
    selection->setStoryArray(stories);
    const KvDbObjectId selFrom = addRecord<ZevaDictSelection>(L"S1", selection);
    const KvDbObjectId selTo = addRecord<ZevaDictSelection>(L"S2", new ZevaDbSelection);

    const struct {
        KvRxClass* dict;
        KvDbObjectId from, to;
    } cases[] = {{ZevaDictBuildPartsRange::desc(), rangeFrom, rangeTo},
                 {ZevaDictRoomRange::desc(), roomFrom, roomTo},
                 {ZevaDictSelection::desc(), selFrom, selTo}};
    for (const auto& c : cases) {
        auto* s = open<QelDbDictRecord>(c.from);
        auto* t = open<QelDbDictRecord>(c.to, KvDb::kForWrite);
        EXPECT_EQ(areas->copyFromStyle(c.dict, s, t), Korv::eOk) << c.dict->name();
        s->close();
        t->close();
    }
    QzArray<unsigned int> a, b;
    ASSERT_TRUE(areas->getBuildPartsRange(rangeTo, a, b));
    ASSERT_EQ(a.GetSize(), 22);
    EXPECT_EQ(a[0], 0x2008u) << "bits no column of the type uses do not travel";
    EXPECT_EQ(b[0], 0x2u);
    EXPECT_EQ(b[1], 0x2u) << "the second word carries the refurbishment column only";
    unsigned short kind = 9;
    ASSERT_TRUE(areas->getRoomRangeType(roomTo, kind));
    EXPECT_EQ(kind, 0x8003);
    auto* sel = open<ZevaDbSelection>(selTo);
    ASSERT_EQ(sel->storyArray().GetSize(), 1);
    EXPECT_EQ(std::wstring(sel->storyArray()[0].GetString()), L"EG");
    sel->close();

    // Records that do not open: false and empty answers.
    EXPECT_FALSE(areas->getBuildPartsRange(KvDbObjectId(), a, b));
    EXPECT_EQ(a.GetSize(), 0);
    EXPECT_FALSE(areas->getRoomRangeType(rangeTo, kind)) << "a building-parts range is no room range";
    EXPECT_EQ(kind, 0);
}

TEST_F(ServiceSlotTest, VirtualBoundaryBecomesALineWithItsProperties) {
    ZevaIfAreas* areas = service();
    auto* vb = new ZevaDbVB(KvGePoint3d(1, 2, 0), KvGePoint3d(4, 6, 0));
    KvCmColor red;
    red.setRGB(255, 0, 0);
    vb->setTrueColor(red);
    vb->setLinetypeScale(2.5);
    const KvDbObjectId vbId = add(vb);
    auto* ms = open<KvDbBlockTableRecord>(db->modelSpaceId()); // upgraded by the service
    auto* boundary = open<KvDbObject>(vbId);
    KvDbObjectId lineId;
    ASSERT_EQ(areas->convertVBToLine(ms, boundary, lineId), Korv::eOk);
    KvDbObjectId none;
    EXPECT_EQ(areas->convertVBToLine(ms, ms, none), Korv::eBadInput);
    EXPECT_TRUE(none.isNull());
    boundary->close();
    ms->close();
    auto* line = open<KvDbLine>(lineId);
    EXPECT_EQ(line->startPoint(), KvGePoint3d(1, 2, 0));
    EXPECT_EQ(line->endPoint(), KvGePoint3d(4, 6, 0));
    EXPECT_EQ(line->color().red(), 255);
    EXPECT_DOUBLE_EQ(line->linetypeScale(), 2.5);
    line->close();
}

TEST_F(ServiceSlotTest, ObjectsBecomeNumberedBlocksWithAReferenceAtTheirLocation) {
    ZevaIfAreas* areas = service();
    std::vector<KvDbObjectId> rooms;
    for (double x : {5.0, 20.0}) {
        auto* room = new ZevaDbAreaRoom;
        ASSERT_EQ(room->setLocation(KvGePoint3d(x, 1, 0)), Korv::eOk);
        rooms.push_back(add(room));
    }
    for (const KvDbObjectId& id : rooms) {
        auto* ms = open<KvDbBlockTableRecord>(db->modelSpaceId(), KvDb::kForWrite);
        auto* room = open<KvDbEntity>(id);
        EXPECT_EQ(areas->convertToBlock(ms, room, false), Korv::eOk);
        room->close();
        ms->close();
    }
    KvDbBlockTable* table = nullptr;
    ASSERT_EQ(db->getBlockTable(table), Korv::eOk);
    EXPECT_TRUE(table->has(L"ZevaDbAreaRoom001"));
    EXPECT_TRUE(table->has(L"ZevaDbAreaRoom002"));
    KvDbObjectId second;
    ASSERT_EQ(table->getAt(L"ZevaDbAreaRoom002", second), Korv::eOk);
    table->close();
    // The second reference stands at the second room.
    bool found = false;
    auto* ms = open<KvDbBlockTableRecord>(db->modelSpaceId());
    KvDbBlockTableRecordIterator* it = nullptr;
    ASSERT_EQ(ms->newIterator(it), Korv::eOk);
    for (; !it->done(); it->step()) {
        KvDbEntity* e = nullptr;
        ASSERT_EQ(it->getEntity(e, KvDb::kForRead), Korv::eOk);
        if (auto* ref = KvDbBlockReference::cast(e); ref != nullptr && ref->blockTableRecord() == second) {
            found = true;
            EXPECT_EQ(ref->position(), KvGePoint3d(20, 1, 0));
        }
        e->close();
    }
    delete it;
    // Anything but an architecture object: 3; an owner outside a drawing: 124.
    KvDbLine line;
    EXPECT_EQ(areas->convertToBlock(ms, &line, false), Korv::eBadInput);
    KvDbBlockTableRecord loose;
    EXPECT_EQ(areas->convertToBlock(&loose, &line, false), Korv::eNoDrawing);
    ms->close();
    EXPECT_TRUE(found);
}

TEST_F(ServiceSlotTest, MembersOfARoomGroup) {
    ZevaIfAreas* areas = service();
    const KvDbObjectId a = add(new ZevaDbAreaRoom), b = add(new ZevaDbAreaRoom);
    auto* group = new ZevaDbRoomGroup;
    QzArray<JnDbAreaRoomGroupData::SubRoom> members;
    members.SetSize(2);
    members[0].roomId = a;
    members[1].roomId = b;
    group->setSubRooms(members);
    const KvDbObjectId groupId = add(group);
    KvDbObjectIdArray ids;
    ids.append(groupId);
    auto* g = open<KvDbObject>(groupId);
    ASSERT_EQ(areas->getSubRoomIds(g, ids), Korv::eOk);
    g->close();
    ASSERT_EQ(ids.length(), 2);
    EXPECT_EQ(ids[0], a);
    EXPECT_EQ(ids[1], b);
    auto* room = open<KvDbObject>(a);
    EXPECT_EQ(areas->getSubRoomIds(room, ids), Korv::eNothingThere);
    room->close();
    EXPECT_EQ(ids.length(), 0);
}

TEST_F(ServiceSlotTest, CalculationsGoToTheCalculationManager) {
    ZevaIfAreas* areas = service();
    EXPECT_EQ(areas->setBodyCachesActive(true), Korv::eNotApplicable) << "the room caches' answer";
    EXPECT_EQ(areas->setBodyCachesActive(false), Korv::eOk);
    EXPECT_EQ(calc->calls, (std::vector<std::string>{"bp on", "room on", "bp off", "room off"}));

    // No stored calculation of that name and none used last: the standard selection,
    // with the caller's meter for the run only.
    auto* meter = reinterpret_cast<QzProgressMeter*>(&calc);
    QzArray<QzQntEntityData> records;
    calc->calls.clear();
    ASSERT_EQ(areas->collectBpQuantities(records, L"Unknown", meter), Korv::eOk);
    EXPECT_EQ(calc->calls, std::vector<std::string>{"standard"});
    EXPECT_EQ(calc->meterSeen, meter);
    EXPECT_EQ(calc->progressMeter(), nullptr);

    // A stored calculation of that name; a meter installed before stays.
    ZevaDictQntBpCalculation dict(db.get());
    KvDbObjectId stored;
    ASSERT_EQ(dict.addNewRecord(L"Shell", new ZevaDbQntBpCalculation, stored), Korv::eOk);
    auto* own = reinterpret_cast<QzProgressMeter*>(&records);
    calc->setProgressMeter(own);
    calc->calls.clear();
    ASSERT_EQ(areas->collectBpQuantities(records, L"Shell", meter), Korv::eOk);
    EXPECT_EQ(calc->calls, std::vector<std::string>{"stored"});
    EXPECT_EQ(calc->calculation, stored);
    EXPECT_EQ(calc->meterSeen, own);
    EXPECT_EQ(calc->progressMeter(), own);

    JnDbQntRoomCalculationData rooms;
    calc->calculation = stored;
    ASSERT_EQ(areas->collectRoomQuantities(rooms, L"", nullptr), Korv::eOk);
    EXPECT_TRUE(calc->calculation.isNull()) << "no stored room calculation: a null identifier";

    // Without an installed manager the module's own answers 1 and filters nothing.
    calc = nullptr;
    JnDbQntCalculationManager::setFactory(nullptr);
    KvDbObjectIdArray ids;
    ids.append(stored);
    EXPECT_EQ(areas->filterHostIdsByRefurbishState(true, ids), Korv::eOk);
    EXPECT_EQ(areas->filterHostIdsAndTypesByRefurbishState(QzArray<short>(), ids), Korv::eOk);
    EXPECT_EQ(ids.length(), 1);
    // The wall area above a band reaches the room manager: a record that is no wall has none.
    double area = 0.0;
    EXPECT_EQ(areas->getWallAreaBelowHeight(QzQntEntityData(), 1.0, area), Korv::eNotApplicable);
}

TEST_F(ServiceSlotTest, VolumeRoomsByTheirPropertyRecordOrExtendedData) {
    ZevaIfAreas* areas = service();
    auto ask = [&](KvDbObjectId id) {
        auto* e = open<KvDbEntity>(id);
        const bool answer = areas->isVolumeRoom(e);
        e->close();
        return answer;
    };
    auto withRecord = [&](KvDbEntity* e, resbuf* chain) {
        const KvDbObjectId id = add(e);
        if (chain != nullptr) {
            EXPECT_EQ(QzVoDRecordManager::instance().setXRecordAt(id, 0, chain, L"ZINTARELX2000_PROPS"), Korv::eOk);
            kvutRelRb(chain);
        }
        return id;
    };
    const struct {
        const char* what;
        KvDbObjectId id;
        bool volume;
    } cases[] = {
        {"element, one 16-bit item", withRecord(new QelDbMassElem, kvutBuildList(70, 3, 0)), true},
        {"element, two items", withRecord(new QelDbMassElem, kvutBuildList(70, 3, 70, 4, 0)), false},
        {"element, no record", withRecord(new QelDbMassElem, nullptr), false},
        {"group, items where they belong", withRecord(new QelDbMassGroup, kvutBuildList(40, 1.0, 290, 1, 1, L"x", 0)),
         true},
        {"group, a real where a text belongs",
         withRecord(new QelDbMassGroup, kvutBuildList(40, 1.0, 290, 1, 40, 2.0, 0)), false},
        {"group, twelve items",
         withRecord(new QelDbMassGroup, kvutBuildList(40, 1.0, 290, 0, 1, L"a", 1, L"b", 40, 2.0, 40, 3.0, 290, 0, 40,
                                                      4.0, 290, 0, 290, 0, 290, 1, 40, 5.0, 0)),
         false},
        {"group, no record nor extended data", withRecord(new QelDbMassGroup, nullptr), false},
        {"a room", withRecord(new ZevaDbAreaRoom, kvutBuildList(70, 3, 0)), false},
    };
    for (const auto& c : cases) EXPECT_EQ(ask(c.id), c.volume) << c.what;
    EXPECT_FALSE(areas->isVolumeRoom(nullptr));

    // A group without record that carries "GRV" in its extended data.
    const KvDbObjectId marked = add(new QelDbMassGroup);
    KvDbRegAppTable* apps = nullptr;
    ASSERT_EQ(db->getRegAppTable(apps, KvDb::kForWrite), Korv::eOk);
    auto* app = new KvDbRegAppTableRecord;
    ASSERT_EQ(app->setName(L"ZintarelXData"), Korv::eOk);
    ASSERT_EQ(apps->add(app), Korv::eOk);
    app->close();
    apps->close();
    resbuf* xdata = QzDbXdata::createQzChain();
    ASSERT_TRUE(QzDbXdata::writeInt16(xdata, L"GRV", 1));
    auto* g = open<KvDbEntity>(marked, KvDb::kForWrite);
    ASSERT_EQ(g->setXData(xdata), Korv::eOk);
    g->close();
    QzDbXdata::killChain(xdata);
    EXPECT_TRUE(ask(marked));
}

TEST_F(ServiceSlotTest, ABlockHoldsTheTwiceExplodedPiecesWithTheObjectsProperties) {
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db.get()), Korv::eOk);
    auto* box = new QelDbMassElem;
    ASSERT_EQ(box->setBox(2, 3, 1), Korv::eOk);
    ASSERT_EQ(box->setLocation(KvGePoint3d(10, 0, 0)), Korv::eOk);
    ASSERT_EQ(box->setColorIndex(3), Korv::eOk);
    const KvDbObjectId id = add(box);
    auto* ms = open<KvDbBlockTableRecord>(db->modelSpaceId(), KvDb::kForWrite);
    auto* element = open<KvDbEntity>(id);
    ASSERT_EQ(service()->convertToBlock(ms, element, false), Korv::eOk);
    element->close();
    ms->close();
    KvDbBlockTable* table = nullptr;
    ASSERT_EQ(db->getBlockTable(table), Korv::eOk);
    KvDbObjectId blockId;
    ASSERT_EQ(table->getAt(L"QelDbMassElem001", blockId), Korv::eOk);
    table->close();
    auto* block = open<KvDbBlockTableRecord>(blockId);
    KvDbBlockTableRecordIterator* it = nullptr;
    ASSERT_EQ(block->newIterator(it), Korv::eOk);
    int pieces = 0;
    for (; !it->done(); it->step()) {
        KvDbEntity* e = nullptr;
        ASSERT_EQ(it->getEntity(e, KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(e->colorIndex(), 3);
        ++pieces;
        e->close();
    }
    delete it;
    block->close();
    EXPECT_GT(pieces, 0);
}

TEST_F(ServiceSlotTest, RoomsTurnManualHandOutTheirWorldContourAndCalculationsTheirRange) {
    ZevaIfAreas* areas = service();
    const KvDbObjectId wall = add(new ZevaDbVB);
    auto* room = new ZevaDbAreaRoom;
    KvArray<KvDbObjectId> walls;
    walls.append(wall);
    QzArray<KvDbHandle> refs;
    refs.Add(KvDbHandle());
    QzArray<QzArray<KvDbHandle>> paths;
    paths.SetSize(1);
    room->setRoomWalls(walls, refs, paths);
    KvArray<KvGePoint2d> pts;
    for (const KvGePoint2d& p : {KvGePoint2d(0, 0), KvGePoint2d(4, 0), KvGePoint2d(4, 3), KvGePoint2d(0, 3)})
        pts.append(p);
    QelGeProfile outline;
    ASSERT_EQ(outline.appendRing(QelGeRing(pts)), Korv::eOk);
    room->setProfile(outline);
    ASSERT_EQ(room->setLocation(KvGePoint3d(10, 0, 0)), Korv::eOk);
    const KvDbObjectId roomId = add(room);

    auto* opened = open<KvDbObject>(roomId, KvDb::kForWrite);
    QelGeProfile world;
    ASSERT_EQ(areas->getAreaProfile(opened, world), Korv::eOk);
    KvGePoint2d lo, hi;
    world.getExtents(lo, hi);
    EXPECT_NEAR(lo.x, 10.0, 1e-9) << "in world coordinates";
    EXPECT_NEAR(hi.x, 14.0, 1e-9);
    EXPECT_EQ(areas->convertToManual(opened), Korv::eOk);
    KvArray<KvDbObjectId> left;
    ZevaDbAreaRoom::cast(opened)->getRoomWalls(left);
    EXPECT_EQ(left.length(), 0) << "the bounding objects are forgotten";
    EXPECT_EQ(ZevaDbAreaRoom::cast(opened)->profile().numRings(), 1) << "the outline stays";
    opened->close();
    auto* other = open<KvDbObject>(wall);
    EXPECT_EQ(areas->convertToManual(other), Korv::eNothingThere);
    EXPECT_EQ(areas->getAreaProfile(other, world), Korv::eBadInput);
    other->close();

    ZevaDictQntBpCalculation dict(db.get());
    auto* calculation = new ZevaDbQntBpCalculation;
    const KvDbObjectId range = ZevaDictBuildPartsRange::getStandardStyle(db.get());
    calculation->setRangeId(range);
    KvDbObjectId stored;
    ASSERT_EQ(dict.addNewRecord(L"Shell", calculation, stored), Korv::eOk);
    EXPECT_EQ(areas->getCalculationRangeId(stored), range);
    EXPECT_TRUE(areas->getCalculationRangeId(roomId).isNull()) << "not a calculation";
}

TEST_F(ServiceSlotTest, AStyleCopiedIntoAnotherDrawingTakesItsOverridesLayersFromThere) {
    KvDbDatabase other(true, true);
    const KvDbObjectId foreign = addLayer(&other, L"Rooms");
    const KvDbObjectId local = addLayer(db.get(), L"Rooms");
    KvDbObjectId from;
    ASSERT_EQ(ZevaDictAreaRoomStyle(&other).addNewRecord(L"A", new ZevaDbAreaRoomStyle, from), Korv::eOk);
    const KvDbObjectId to = addRecord<ZevaDictAreaRoomStyle>(L"B", new ZevaDbAreaRoomStyle);

    // The target's override still names the other drawing's layer (as a copy leaves it).
    auto* target = open<QelDbDictRecord>(to, KvDb::kForWrite);
    auto* props = new ZevaDbDispPropsAreaRoom;
    auto* comp = new QelDispComp(L"Hatch");
    ASSERT_EQ(comp->setLayerId(foreign), Korv::eOk);
    ASSERT_EQ(props->appendComponent(comp), Korv::eOk);
    KvDbObjectId propsId;
    ASSERT_EQ(qeldisplay::storeOverrideDispProps(target, props, propsId), Korv::eOk);
    auto* record = new QelDbDispPropsOverride;
    ASSERT_EQ(record->setDispPropsId(propsId), Korv::eOk);
    ASSERT_EQ(qeldisplay::appendDispPropsOverride(target, record), Korv::eOk);

    auto* source = open<QelDbDictRecord>(from);
    ASSERT_EQ(service()->copyFromStyle(ZevaDictAreaRoomStyle::desc(), source, target), Korv::eOk);
    source->close();
    target->close();
    auto* back = open<QelDbDispProps>(propsId);
    ASSERT_EQ(back->numComponents(), 1);
    EXPECT_EQ(back->componentAt(0)->layerId(), local) << "the layer of the same name in its own drawing";
    back->close();
}

TEST_F(ServiceSlotTest, RefurbishmentFiltersRemoveByTheServicesState) {
    ZevaIfAreas* areas = service();
    const KvDbObjectId demolished = add(new QelDbMassElem), existing = add(new QelDbMassElem),
                       added = add(new QelDbMassElem);
    testkit::RefurbishDouble refurbish;
    refurbish.states[demolished] = 0;
    refurbish.states[existing] = 1;
    refurbish.states[added] = 2;
    auto all = [&] {
        KvDbObjectIdArray ids;
        for (const KvDbObjectId& id : {demolished, existing, added}) ids.append(id);
        return ids;
    };
    testkit::AttachedService<ZevaIfRefurbish> withRefurbish(L"ZevaDbVarsRenovation", &refurbish);
    KvDbObjectIdArray ids = all();
    ASSERT_EQ(areas->filterHostIdsByRefurbishState(true, ids), Korv::eOk);
    EXPECT_EQ(ids.length(), 2);
    EXPECT_EQ(ids[0], existing) << "ignoring demolished objects drops state 0";
    ids = all();
    ASSERT_EQ(areas->filterHostIdsByRefurbishState(false, ids), Korv::eOk);
    EXPECT_EQ(ids.length(), 2);
    EXPECT_EQ(ids[1], existing) << "otherwise state 2 goes";

    // The settings decide: the contour switches are on, those of the room materials off.
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
    ASSERT_NE(vars, nullptr);
    vars->setConsiderRFBToContour(true);
    vars->setIgnoreDemolishedToContour(true);
    vars->setConsiderRFBToRMM(false);
    vars->close();
    ids = all();
    ASSERT_EQ(areas->filterHostIdsByRefurbishSettings(true, ids), Korv::eOk);
    EXPECT_EQ(ids.length(), 2);
    ids = all();
    ASSERT_EQ(areas->filterHostIdsByRefurbishSettings(false, ids), Korv::eOk);
    EXPECT_EQ(ids.length(), 3);

    // Classifications: state 1 is class 0, state 0 class 1, state 2 class 2.
    QzArray<short> keep;
    keep.Add(0);
    keep.Add(2);
    ids = all();
    ASSERT_EQ(areas->filterHostIdsAndTypesByRefurbishState(keep, ids), Korv::eOk);
    ASSERT_EQ(ids.length(), 2);
    EXPECT_EQ(ids[0], existing);
    EXPECT_EQ(ids[1], added);
}

} // namespace
