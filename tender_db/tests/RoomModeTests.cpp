// Room mode: the rooms cache of the selection engine (per drawing, by description) and
// the room-material model built from a room's quantity record, given materials and
// written onto the wall and slab that bound the room.
#include "ZevaBaseDb/QzRoomQntData.h"
#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaGaebExportDb/JnDbDataCacheObjects.h"
#include "ZevaGaebExportDb/JnDbDataRMM.h"
#include "ZevaGaebExportDb/JnDbExtCatalogsManager.h"
#include "ZevaGaebExportDb/JnDbExtMatSelectionManager.h"
#include "ZevaGaebExportDb/JnDbPropertySetManager.h"
#include "ZevaGaebExportDb/QzDbObjectIdManager.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "testkit/ModelSpace.h"
#include "GaebTestUtil.h"

namespace {

using RoomSt = JnDbExtCatalogDataStatus;

/// The areas service of these tests: descriptions by room, and the records a room
/// calculation hands out (all of them for an empty list, else those asked for).
class RoomAreasDouble : public ZevaIfAreas {
public:
    std::map<KvDbObjectId, std::wstring> descriptions;
    QzArray<QzRoomQntData> records;
    int runs = 0;
    using ZevaIfAreas::getDescription;
    using ZevaIfAreas::getNumber;
    Korv::ErrorStatus getDescription(const KvDbObjectId& id, CString& text, bool) override {
        text.Empty();
        auto found = descriptions.find(id);
        if (found == descriptions.end()) return Korv::eBadInput;
        text = found->second.c_str();
        return Korv::eOk;
    }
    Korv::ErrorStatus getDescription(const KvDbObject* object, CString& text, bool withStory) override {
        return getDescription(object->objectId(), text, withStory);
    }
    Korv::ErrorStatus calculateRooms(const KvDbObjectIdArray& rooms, QzArray<QzRoomQntData>& out,
                                     const CString&) override {
        ++runs;
        for (INT_PTR i = 0; i < records.GetSize(); ++i)
            if (rooms.length() == 0 || rooms.contains(records[i].room)) out.Add(records[i]);
        return Korv::eOk;
    }
};

struct RoomModeTest : gaebtest::GaebTest {
    RoomAreasDouble areas;
    std::unique_ptr<testkit::AttachedService<ZevaIfAreas>> attached;
    void SetUp() override {
        GaebTest::SetUp();
        attached = std::make_unique<testkit::AttachedService<ZevaIfAreas>>(L"ZevaDbVarsAreasQuantities", &areas);
        fresh();
    }
    void TearDown() override {
        fresh();
        attached.reset();
        GaebTest::TearDown();
    }
    static void fresh() {
        JnDbExtMatSelectionManager::instance().clearRoomsCache();
        JnDbExtCatalogsManager::instance().objects().clear();
        JnDbPropertySetManager::instance().cleanMaterialDefinitionCache();
        QzDbObjectIdManager::instance().resetIds();
    }
    KvDbObjectId append(KvDbEntity* e) { return testkit::addEntity(db.get(), e); }
    /// A stand-in room object (any entity of the drawing will do for the cache).
    KvDbObjectId room(const wchar_t* description, const wchar_t* number) {
        auto* marker = new QelDbSlab;
        const KvDbObjectId id = append(marker);
        areas.descriptions[id] = description;
        QzRoomQntData record;
        record.room = id;
        record.roomNumber = number;
        record.roomDescription = description;
        areas.records.Add(record);
        return id;
    }
    static QzRoomQntTypeData kindWith(int kind, const KvDbObjectId& object, const wchar_t* face, int number) {
        QzRoomQntSubAreaData place;
        place.object = object;
        place.text = face;
        place.number = number;
        QzRoomQntEntityData entity;
        entity.object = object;
        entity.name = L"Bauteil";
        entity.surfaces.Add(place);
        QzRoomQntTypeData type;
        type.kind = kind;
        type.objects.Add(entity);
        return type;
    }
    static JnDbExtCatalogData position(const wchar_t* code) {
        JnDbExtCatalogData m;
        m.setCatalogType(0);
        m.setName(code);
        m.setCode(code);
        m.setInternalCode(code);
        m.setQuantityUnit(L"m2");
        m.setFormula(L"AREA");
        m.setWPSource(L"Putz\\Innen (Raum)");
        return m;
    }
    /// The room keys of what the object carries now, read afresh from the drawing.
    static std::vector<std::pair<CString, int>> stored(const KvDbObjectId& id) {
        JnDbDataCacheObjects cache;
        std::vector<std::pair<CString, int>> out;
        JnDbDataCacheObject* entry = cache.getObject(id);
        for (const JnDbDataCacheMaterial* m = entry ? entry->materials().first() : nullptr; m != nullptr; m = m->next())
            out.emplace_back(m->mData.getCode(), m->mData.getMatId().getApplySrc() == JnDbMatId::kRoom
                                                     ? m->mData.getMatId().getRoomQntType()
                                                     : -1);
        return out;
    }
};

TEST_F(RoomModeTest, RoomsCacheGroupsByDescriptionAndBelongsToOneDrawing) {
    const KvDbObjectId a = room(L"EG-Buero", L"1.01");
    const KvDbObjectId b = room(L"EG-Buero", L"1.02");
    const KvDbObjectId c = room(L"EG-Flur", L"1.03");
    JnDbExtMatSelectionManager& engine = JnDbExtMatSelectionManager::instance();
    engine.initRoomsCache(true);
    EXPECT_EQ(areas.runs, 1);

    // Two rooms of one description share one list.
    QzArray<QzRoomQntData> list;
    ASSERT_EQ(engine.getRoomDescData(L"EG-Buero", list), Korv::eOk);
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_EQ(list[0].room, a);
    EXPECT_EQ(list[1].room, b);
    EXPECT_EQ(static_cast<int>(engine.getRoomDescData(L"OG-Bad", list)), 261);
    EXPECT_EQ(list.GetSize(), 0);

    QzRoomQntData record;
    ASSERT_EQ(engine.getRoomData(c, record), Korv::eOk);
    EXPECT_EQ(record.roomNumber, L"1.03");
    EXPECT_EQ(static_cast<int>(engine.getRoomData(KvDbObjectId(), record)), 3);

    // A cached room is not calculated again; a missing one is added alone.
    engine.initRoomsCache(a);
    EXPECT_EQ(areas.runs, 1);
    const KvDbObjectId d = room(L"EG-Flur", L"1.04");
    engine.initRoomsCache(d);
    EXPECT_EQ(areas.runs, 2);
    ASSERT_EQ(engine.getRoomDescData(L"EG-Flur", list), Korv::eOk);
    EXPECT_EQ(list.GetSize(), 2);

    // A description changed after caching: not found under its new text.
    areas.descriptions[a] = L"EG-Archiv";
    EXPECT_EQ(static_cast<int>(engine.getRoomData(a, record)), 261);

    // Another working drawing never sees this drawing's rooms.
    KvDbDatabase other;
    kvdbHostApplicationServices()->setWorkingDatabase(&other);
    EXPECT_EQ(static_cast<int>(engine.getRoomDescData(L"EG-Flur", list)), 261);
    EXPECT_EQ(static_cast<int>(engine.getRoomData(c, record)), 261);
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    EXPECT_EQ(static_cast<int>(engine.getRoomDescData(L"EG-Flur", list)), 261) << "forgotten, not mixed";

    // Without the areas service nothing is filled and the cache stays.
    engine.initRoomsCache(true);
    attached.reset();
    engine.initRoomsCache(true);
    EXPECT_EQ(engine.getRoomDescData(L"EG-Flur", list), Korv::eOk);
    EXPECT_EQ(static_cast<int>(engine.getRoomData(c, record)), 15);
}

TEST_F(RoomModeTest, AreaRoomsOfOneDescriptionShareOneEntryAtTheRoot) {
    KvRxClass* areaRoom = kvrxFindKvRxClass(L"ZevaDbAreaRoom");
    ASSERT_NE(areaRoom, nullptr) << "the areas module comes with the tender module";
    auto makeRoom = [&](const wchar_t* description, const wchar_t* number) {
        const KvDbObjectId id = append(KvDbEntity::cast(areaRoom->create()));
        areas.descriptions[id] = description;
        QzRoomQntData record;
        record.room = id;
        record.roomNumber = number;
        record.roomDescription = description;
        areas.records.Add(record);
        return id;
    };
    KvDbObjectIdArray rooms;
    rooms.append(makeRoom(L"EG-Buero", L"1.01"));
    rooms.append(makeRoom(L"EG-Flur", L"1.02"));
    rooms.append(makeRoom(L"EG-Buero", L"1.03"));
    QzDbDefinesManager::instance().resetStringList(nullptr); // the descriptions list of this drawing

    JnDbDataRMM root;
    root.setContext(0);
    for (int run = 0; run < 2; ++run) { // building again neither doubles nor loses an entry
        root.init(rooms);
        ASSERT_EQ(root.children.GetSize(), 2) << "run " << run;
        std::map<std::wstring, int> roomsPerDescription;
        for (INT_PTR d = 0; d < root.children.GetSize(); ++d)
            roomsPerDescription[root.children[d].getName().GetString()] =
                static_cast<int>(root.children[d].children.GetSize());
        EXPECT_EQ(roomsPerDescription, (std::map<std::wstring, int>{{L"EG-Buero", 2}, {L"EG-Flur", 1}}));
    }
    // A room whose description changed moves to the entry of its new description.
    areas.descriptions[rooms[1]] = L"EG-Buero";
    QzDbDefinesManager::instance().resetStringList(nullptr);
    root.init(rooms);
    ASSERT_EQ(root.children.GetSize(), 1);
    EXPECT_EQ(root.children[0].getName(), L"EG-Buero");
    EXPECT_EQ(root.children[0].children.GetSize(), 3);
}

TEST_F(RoomModeTest, ApplyWritesRoomSetsOntoTheBoundingWallAndSlab) {
    auto* w = new QelDbWall;
    ASSERT_EQ(w->set(KvGePoint3d(0, 0, 0), KvGePoint3d(5, 0, 0), 0.24, 2.5), Korv::eOk);
    const KvDbObjectId wall = append(w);
    const KvDbObjectId slab = append(new QelDbSlab);
    const KvDbObjectId roomId = room(L"EG-Buero", L"1.01");

    QzRoomQntData record;
    record.room = roomId;
    record.roomNumber = L"1.01";
    record.kinds.Add(kindWith(1, wall, L"Innenseite", 7));
    record.kinds.Add(kindWith(4, slab, L"Oberseite", 9));
    JnDbDataRMMRoom model;
    model.setContext(0);
    model.init(record);
    ASSERT_EQ(model.getId(), roomId);
    ASSERT_EQ(model.children.GetSize(), 2) << "one branch per room quantity type";

    // Every sub-area below the room is ticked and given one position.
    int subAreas = 0;
    for (INT_PTR t = 0; t < model.children.GetSize(); ++t)
        for (auto& type : model.children[t].children)
            for (auto& style : type.children)
                for (auto& object : style.children)
                    for (auto& place : object.children) {
                        if (object.getType() != JnDbSelectionDataObject::kObjectEntry) continue;
                        place.setStatus(RoomSt::kSelected, true, false);
                        ++subAreas;
                    }
    ASSERT_EQ(subAreas, 2) << "the wall's face and the slab's";

    JnDbDataRMM root;
    root.setContext(0);
    JnDbDataRMMRoomDescription description;
    description.children.Add(model);
    root.children.Add(description);
    QzArray<JnDbExtCatalogData> positions;
    positions.Add(position(L"023.100"));
    JnDbMatToEquivalentMatsPairs pairs;
    ASSERT_EQ(root.assign(positions, pairs), Korv::eOk);
    EXPECT_TRUE(pairs.empty());
    ASSERT_EQ(root.apply(), Korv::eOk);

    const auto onWall = stored(wall);
    const auto onSlab = stored(slab);
    ASSERT_EQ(onWall.size(), 1u);
    ASSERT_EQ(onSlab.size(), 1u);
    EXPECT_EQ(onWall[0], std::make_pair(CString(L"023.100"), 1)) << "keyed for the room's walls";
    EXPECT_EQ(onSlab[0], std::make_pair(CString(L"023.100"), 4)) << "keyed for the room's floor";

    // Built again, the sub-areas show what the drawing now carries for this room.
    fresh();
    JnDbDataRMMRoom::mContextMaterialId.setApplySrc(JnDbMatId::kRoom); // as the root sets it
    JnDbDataRMMRoom again;
    again.setContext(0);
    again.init(record);
    int shown = 0;
    for (auto& type : again.children)
        for (auto& kind : type.children)
            for (auto& style : kind.children)
                for (auto& object : style.children)
                    for (auto& place : object.children) shown += static_cast<int>(place.materialArray.GetSize());
    EXPECT_EQ(shown, 2);

    // Taken off the wall again: the set goes and so does the tree's entry.
    JnDbDataRMMSubArea* wallFace = nullptr;
    for (auto& kind : again.children[0].children)
        for (auto& style : kind.children)
            for (auto& object : style.children)
                if (object.getId() == wall) wallFace = &object.children[0];
    ASSERT_NE(wallFace, nullptr);
    ASSERT_EQ(wallFace->materialArray.GetSize(), 1);
    wallFace->materialArray[0].setStatus(RoomSt::kRemove, true, false);
    ASSERT_EQ(again.apply(), Korv::eOk);
    EXPECT_TRUE(stored(wall).empty());
    EXPECT_EQ(stored(slab).size(), 1u);
    EXPECT_EQ(wallFace->materialArray.GetSize(), 0);
}

TEST_F(RoomModeTest, AFailedRoomWriteKeepsItsMarkAndIsPassedUp) {
    auto* w = new QelDbWall;
    ASSERT_EQ(w->set(KvGePoint3d(0, 0, 0), KvGePoint3d(5, 0, 0), 0.24, 2.5), Korv::eOk);
    const KvDbObjectId wall = append(w);
    const KvDbObjectId slab = append(new QelDbSlab);
    QzRoomQntData record;
    record.room = room(L"EG-Buero", L"1.01");
    record.roomNumber = L"1.01";
    record.kinds.Add(kindWith(1, wall, L"Innenseite", 7));
    record.kinds.Add(kindWith(4, slab, L"Oberseite", 9));
    JnDbDataRMMRoom model;
    model.setContext(0);
    model.init(record);
    QzArray<JnDbDataRMMSubArea*> faces;
    for (auto& type : model.children)
        for (auto& kind : type.children)
            for (auto& style : kind.children)
                for (auto& object : style.children)
                    if (object.getType() == JnDbSelectionDataObject::kObjectEntry) faces.Add(&object.children[0]);
    ASSERT_EQ(faces.GetSize(), 2);
    JnDbExtCatalogData unnamed = position(L"900.1");
    unnamed.setCatalogType(7); // a catalogue without name: no definition can be named
    JnDbMatToEquivalentMatsPairs pairs;
    for (JnDbDataRMMSubArea* face : faces) {
        face->setStatus(RoomSt::kSelected, true, false);
        QzArray<JnDbExtCatalogData> one;
        one.Add(face == faces[0] ? unnamed : position(L"900.1"));
        ASSERT_EQ(face->assign(one, pairs, QzArray<JnDbExtCatalogData*>()), Korv::eOk);
    }
    EXPECT_EQ(model.apply(), Korv::eBadInput) << "the wall's failure, not the slab's success";
    EXPECT_TRUE(faces[0]->materialArray[0].getStatus().isModified(RoomSt::kApplied)) << "still to be written";
    EXPECT_TRUE(stored(wall).empty());
    EXPECT_EQ(faces[1]->materialArray[0].getStatus().modified(), 0);
    EXPECT_EQ(stored(slab).size(), 1u);
}

TEST_F(RoomModeTest, EditingSubAreas) {
    JnDbDataRMMSubArea mine, style;
    mine.materialArray.Add(position(L"A"));
    mine.materialArray.Add(position(L"A"));
    mine.materialArray.Add(position(L"B"));
    style.materialArray.Add(position(L"A"));
    style.materialArray.Add(position(L"C"));

    // Marking what the style also carries: both entries of code A.
    JnDbDataRMMSubArea marked = mine;
    marked.removeFound(style);
    EXPECT_TRUE(marked.materialArray[0].getStatus().isModified(RoomSt::kRemove));
    EXPECT_TRUE(marked.materialArray[1].getStatus().isModified(RoomSt::kRemove));
    EXPECT_FALSE(marked.materialArray[2].getStatus().isModified(RoomSt::kRemove));

    // Taking the style's over: A collides (a pair in front, changed), C is appended as added;
    // the pair still points at the material after the list grew.
    JnDbMatToEquivalentMatsPairs pairs;
    mine.assignFrom(style, pairs);
    ASSERT_EQ(mine.materialArray.GetSize(), 4);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs.front().material, &mine.materialArray[0]);
    EXPECT_TRUE(mine.materialArray[0].getStatus().isModified(RoomSt::kBit16));
    EXPECT_EQ(mine.materialArray[3].getCode(), L"C");
    EXPECT_TRUE(mine.materialArray[3].getStatus().isModified(RoomSt::kApplied));

    // Edits against the copy taken before: only the changed material is marked.
    JnDbDataRMMSubArea before = style;
    style.materialArray[1].setPrice(12.5);
    style.checkIfEdited(before);
    EXPECT_FALSE(style.materialArray[0].getStatus().isModified(RoomSt::kBit16));
    EXPECT_TRUE(style.materialArray[1].getStatus().isModified(RoomSt::kBit16));

    EXPECT_FALSE(JnDbDataRMMSubArea().hasDifferentCurrency(L"EUR"));
    style.materialArray[0].setCurrency(L"CHF Franken");
    EXPECT_TRUE(style.hasDifferentCurrency(L"EUR Euro"));
}

TEST_F(RoomModeTest, DetectObjectsCompletesASelectedRoomOrLeavesIt) {
    const KvDbObjectId slab = append(new QelDbSlab);
    const KvDbObjectId known = room(L"EG-Buero", L"1.01");
    areas.records[0].kinds.Add(kindWith(4, slab, L"Oberseite", 3));
    const KvDbObjectId unknown = append(new QelDbSlab);
    areas.descriptions[unknown] = L"EG-Lager"; // the calculation gives no record for it

    JnDbDataRMMRoomDescription description;
    description.setContext(0);
    for (const KvDbObjectId& id : {known, unknown}) {
        JnDbDataRMMRoom r;
        r.setContext(0);
        r.setId(id);
        r.setName(L"Raum");
        r.setStatus(RoomSt::kSelected, true, false);
        description.children.Add(r);
    }
    JnDbDataRMM root;
    root.setContext(0);
    root.children.Add(description);
    root.detectObjects();
    EXPECT_EQ(areas.runs, 2) << "one calculation per missing room";

    const JnDbDataRMMRoom& completed = root.children[0].children[0];
    EXPECT_EQ(completed.getId(), known);
    EXPECT_EQ(completed.children.GetSize(), 1);
    EXPECT_EQ(completed.children[0].getRoomQuantityType(), 4);
    EXPECT_TRUE(completed.getName().Find(L"1.01") >= 0) << completed.getName().GetString();

    // Without a record the room keeps its id and name instead of becoming an empty room.
    const JnDbDataRMMRoom& left = root.children[0].children[1];
    EXPECT_EQ(left.getId(), unknown);
    EXPECT_EQ(left.getName(), L"Raum");
    EXPECT_EQ(left.children.GetSize(), 0);

    // A room that is not selected is not completed.
    root.children[0].children[1].setStatus(RoomSt::kSelected, false, false);
    root.detectObjects();
    EXPECT_EQ(areas.runs, 2);
}

} // namespace
