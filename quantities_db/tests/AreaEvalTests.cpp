// Entries of the area and volume evaluation lists: defaults and copies, filling
// an entry from its room or group, and turning an edited list into the stored form.
#include <utility>
#include <vector>

#include "QntTestUtil.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/AreaEvalData.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupManager.h"
#include "kvui/UiDriver.h"
#include "kvwin/files.h"
#include "qelbase/QelResMgr.h"
#include "ZevaQuantitiesDb/JnDbAreaManagers.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "kvdb/KvDbXref.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

namespace {
struct AreaEvalTest : QntTest {
    KvDbObjectId addRoom(KvDbDatabase* into) {
        auto* room = new ZevaDbAreaRoom;
        EXPECT_EQ(room->setLevel(L"EG"), Korv::eOk);
        room->setRoomNumber(L"R1");
        room->setDescription(L"Kitchen");
        // A 10 x 8 outline, counted at half for the living area.
        KvArray<KvGePoint2d> pts;
        for (const KvGePoint2d& p : {KvGePoint2d(0, 0), KvGePoint2d(10, 0), KvGePoint2d(10, 8), KvGePoint2d(0, 8)})
            pts.append(p);
        QelGeProfile outline;
        EXPECT_EQ(outline.appendRing(QelGeRing(pts)), Korv::eOk);
        room->setProfile(outline);
        room->setAccountability(50);
        KvDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(kvdbOpenObject(ms, into->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        KvDbObjectId id;
        EXPECT_EQ(ms->appendKvDbEntity(id, room), Korv::eOk);
        room->close();
        ms->close();
        return id;
    }
};
std::wstring str(const CString& s) { return s.GetString(); }

std::wstring moduleText(unsigned id) {
    std::wstring text;
    EXPECT_TRUE(QelResMgr::loadString(L"ZevaQuantitiesDb", id, text));
    return text;
}
// The module's message boxes a call shows (each with only an OK button, answered OK).
struct ShownTexts {
    std::vector<std::wstring> texts;
    void expect(kvui::UiDriver& ui, int count) {
        for (int i = 0; i < count; ++i)
            ui.expectMessageBox([this](const kvui::MessageBoxRequest& r) {
                EXPECT_EQ(r.type & 0xF, static_cast<UINT>(MB_OK));
                texts.push_back(r.text);
                return IDOK;
            });
    }
    bool has(unsigned id) const {
        for (const std::wstring& t : texts)
            if (t == moduleText(id)) return true;
        return false;
    }
};

// A drawing file of rooms and groups: (number, story, collection type) each.
struct FileObject {
    const wchar_t* number;
    const wchar_t* story;
    bool group;
    ZevaDbAreaRoom::CollectionType type = ZevaDbAreaRoom::kDin277_2016;
};
std::vector<KvDbHandle> writeDrawing(const std::wstring& path, std::initializer_list<FileObject> objects) {
    KvDbDatabase part(true, true);
    std::vector<KvDbHandle> handles;
    KvDbBlockTableRecord* ms = nullptr;
    EXPECT_EQ(kvdbOpenObject(ms, part.modelSpaceId(), KvDb::kForWrite), Korv::eOk);
    for (const FileObject& o : objects) {
        KvDbEntity* entity = nullptr;
        if (o.group) {
            auto* g = new ZevaDbRoomGroup;
            g->setRoomGroupNumber(o.number);
            EXPECT_EQ(g->setLevel(o.story), Korv::eOk);
            entity = g;
        } else {
            auto* r = new ZevaDbAreaRoom;
            r->setRoomNumber(o.number);
            if (*o.story != 0) {
                EXPECT_EQ(r->setLevel(o.story), Korv::eOk);
            }
            r->setCollectionType(o.type);
            entity = r;
        }
        KvDbObjectId id;
        EXPECT_EQ(ms->appendKvDbEntity(id, entity), Korv::eOk);
        entity->close();
        handles.push_back(id.handle());
    }
    ms->close();
    EXPECT_EQ(part.saveAs(path.c_str()), Korv::eOk);
    return handles;
}
std::vector<std::wstring> numbers(const QzArray<AreaEvalData>& list) {
    std::vector<std::wstring> out;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) out.push_back(list[i].number.GetString());
    return out;
}

// An edited list in its stored form.
struct Stored {
    QzArray<ZevaDbVarsAreasQuantities::localAreaEval> local;
    QzArray<ZevaDbVarsAreasQuantities::areaEval> keyed;
};
template <class Entry>
Stored storedOf(const QzArray<Entry>& list) {
    Stored out;
    AreaEvalLists::toStored(list, out.local, out.keyed);
    return out;
}

TEST(AreaEvalRecords, DefaultsAndCopiesAreDeepAndMovesKeepTheSource) {
    AreaEvalData a;
    EXPECT_TRUE(a.objectId.isNull() && a.xrefId.isNull());
    EXPECT_TRUE(a.handle.isNull() && a.xrefHandle.isNull());
    EXPECT_TRUE(a.number.IsEmpty() && a.description.IsEmpty() && a.level.IsEmpty() && a.xrefName.IsEmpty());
    EXPECT_EQ(a.refPath.GetSize(), 0);
    EXPECT_EQ(a.area, 0.0);
    EXPECT_FALSE(a.selected || a.hasXrefRooms || a.xrefMissing);
    VolumeEvalData v;
    EXPECT_EQ(str(v.description), L"Simple volume");
    EXPECT_TRUE(v.objectId.isNull() && v.xrefId.isNull() && v.handle.isNull() && v.xrefHandle.isNull());
    EXPECT_TRUE(v.story.IsEmpty() && v.xrefName.IsEmpty());
    EXPECT_FALSE(v.selected || v.flag1 || v.flag2);

    a.number = L"1.01";
    a.refPath.Add(KvDbHandle(0x2A));
    a.area = 12.5;
    AreaEvalData copy(a);
    copy.refPath[0] = KvDbHandle(0x2B);
    copy.number = L"2";
    EXPECT_EQ(a.refPath[0], KvDbHandle(0x2A));
    EXPECT_EQ(str(a.number), L"1.01");

    AreaEvalData& self = a;
    a = self;
    EXPECT_EQ(str(a.number), L"1.01");
    EXPECT_EQ(a.refPath.GetSize(), 1);

    AreaEvalData moved(std::move(a));
    EXPECT_EQ(str(moved.number), L"1.01");
    EXPECT_EQ(str(a.number), L"1.01") << "a move leaves the source as it was";
    EXPECT_EQ(a.refPath.GetSize(), 1);
    v.story = L"OG";
    v.flag2 = true;
    VolumeEvalData w;
    w = std::move(v);
    EXPECT_EQ(str(v.story), L"OG");
    EXPECT_TRUE(w.flag2);
}

TEST_F(AreaEvalTest, RoomAreaFollowsTheReductionAndTheStoryNaming) {
    const KvDbObjectId room = addRoom(db.get());
    const struct {
        double reduction;
        double area;
    } cases[] = {{-1.0, 40.0}, {0.0, 80.0}, {25.0, 60.0}};
    for (const auto& c : cases) {
        AreaEvalData e;
        e.objectId = room;
        e.xrefMissing = true;
        e.initData(c.reduction);
        EXPECT_DOUBLE_EQ(e.area, c.area) << "reduction " << c.reduction;
        EXPECT_FALSE(e.xrefMissing);
        EXPECT_EQ(str(e.number), L"R1");
        EXPECT_EQ(str(e.description), L"Kitchen");
        EXPECT_EQ(str(e.level), L"EG");
    }
    setStoryNaming(room, true, false);
    AreaEvalData named;
    named.objectId = room;
    named.initData(0.0);
    EXPECT_EQ(str(named.description), L"EG-Kitchen");
    EXPECT_EQ(str(named.number), L"R1");
    setStoryNaming(room, false, true);
    named.initData(0.0);
    EXPECT_EQ(str(named.description), L"Kitchen");
    EXPECT_EQ(str(named.number), L"EG-R1");
}

TEST_F(AreaEvalTest, GroupIgnoresTheReductionAndOtherObjectsChangeNothing) {
    auto* group = new ZevaDbRoomGroup;
    ASSERT_EQ(group->setLevel(L"OG"), Korv::eOk);
    group->setRoomGroupNumber(L"G7");
    group->setDescription(L"Flat");
    group->setArea(33.0);
    const KvDbObjectId groupId = add(group);
    AreaEvalData e;
    e.objectId = groupId;
    e.initData(25.0);
    EXPECT_EQ(e.area, 33.0);
    EXPECT_EQ(str(e.number), L"G7");
    EXPECT_EQ(str(e.description), L"Flat");
    EXPECT_EQ(str(e.level), L"OG");

    AreaEvalData other;
    other.objectId = add(new KvDbLine({0, 0, 0}, {1, 0, 0}));
    other.number = L"keep";
    other.area = 5.0;
    other.initData(0.0);
    EXPECT_EQ(str(other.number), L"keep");
    EXPECT_EQ(other.area, 5.0);
}

TEST_F(AreaEvalTest, FileEntryReadsItsDrawingOrIsMarkedMissingKeepingItsTexts) {
    KvDbHandle roomHandle;
    {
        KvDbDatabase part(true, true);
        roomHandle = addRoom(&part).handle();
        ASSERT_EQ(part.saveAs(file("part.dwg").c_str()), Korv::eOk);
    }
    KvDbObjectId block;
    ASSERT_EQ(kvdbAttachXref(db.get(), file("part.dwg").c_str(), L"PART", block), Korv::eOk);

    AreaEvalData found;
    found.xrefName = file("part.dwg").c_str();
    found.handle = roomHandle;
    found.level = L"old";
    found.initData(0.0);
    EXPECT_FALSE(found.xrefMissing);
    EXPECT_TRUE(found.objectId.isNull()) << "entries of drawing files carry no identifier";
    EXPECT_EQ(str(found.level), L"EG") << "texts come from the room in the drawing file";
    EXPECT_EQ(found.area, 80.0);

    AreaEvalData e;
    e.xrefName = file("gone.dwg").c_str();
    e.number = L"N";
    e.area = 7.0;
    e.initData(-1.0);
    EXPECT_TRUE(e.xrefMissing);
    EXPECT_EQ(str(e.number), L"N");
    EXPECT_EQ(e.area, 7.0);

    // The room seen through an insertion of the loaded reference is stored with
    // the reference's block, its handle and its path.
    const KvDbObjectId ref = add(new KvDbBlockReference({0, 0, 0}, block));
    ZevaDbApp::updateXRefsData();
    KvDbBlockTableRecord* def = nullptr;
    ASSERT_EQ(kvdbOpenObject(def, block, KvDb::kForRead), Korv::eOk);
    KvDbDatabase* partDb = def->xrefDatabase();
    def->close();
    ASSERT_NE(partDb, nullptr);
    AreaEvalData seen;
    ASSERT_EQ(partDb->getKvDbObjectId(seen.objectId, false, roomHandle), Korv::eOk);
    seen.handle = roomHandle;
    seen.xrefHandle = ref.handle();
    seen.selected = true;
    QzArray<AreaEvalData> list;
    list.Add(seen);
    const Stored through = storedOf(list);
    ASSERT_EQ(through.local.GetSize(), 1);
    EXPECT_EQ(through.local[0].xrefId, block);
    EXPECT_EQ(through.local[0].xrefHandle, ref.handle());
    EXPECT_TRUE(AreaEvalLists::isListed(through.local, seen.objectId, ref.handle(), QzArray<KvDbHandle>()));
}

TEST_F(AreaEvalTest, SavingDropsUnselectedOwnEntriesAndKeepsNamedOnes) {
    const KvDbObjectId room = addRoom(db.get());
    QzArray<AreaEvalData> list;
    AreaEvalData own;
    own.objectId = room;
    own.handle = room.handle();
    own.xrefHandle = KvDbHandle(0x99); // not in the reference map: stored without reference
    own.refPath.Add(KvDbHandle(0x98));
    own.selected = true;
    list.Add(own);
    AreaEvalData dropped = own;
    dropped.selected = false;
    list.Add(dropped);
    AreaEvalData named;
    named.xrefName = L"PART";
    named.handle = KvDbHandle(0x40);
    named.number = L"2.01";
    named.description = L"Bath";
    named.level = L"DG";
    list.Add(named);

    Stored s = storedOf(list);
    auto& local = s.local;
    auto& keyed = s.keyed;
    ASSERT_EQ(local.GetSize(), 1);
    EXPECT_EQ(local[0].objectId, room);
    EXPECT_EQ(local[0].handle, room.handle());
    EXPECT_TRUE(local[0].xrefId.isNull() && local[0].xrefHandle.isNull());
    EXPECT_EQ(local[0].refPath.GetSize(), 0);
    ASSERT_EQ(keyed.GetSize(), 1);
    EXPECT_FALSE(keyed[0].selected);
    EXPECT_EQ(keyed[0].handle, KvDbHandle(0x40));
    EXPECT_EQ(str(keyed[0].number), L"2.01");
    EXPECT_EQ(str(keyed[0].description), L"Bath");
    EXPECT_EQ(str(keyed[0].level), L"DG");
    EXPECT_TRUE(AreaEvalLists::isListed(local, room, KvDbHandle(), QzArray<KvDbHandle>()));
    EXPECT_FALSE(AreaEvalLists::isListed(local, room, KvDbHandle(0x99), QzArray<KvDbHandle>()));

    QzArray<VolumeEvalData> volumes;
    VolumeEvalData v;
    v.xrefName = L"PART";
    v.handle = KvDbHandle(0x41);
    v.selected = true;
    volumes.Add(v);
    AreaEvalLists::toStored(volumes, local, keyed);
    EXPECT_EQ(local.GetSize(), 0);
    ASSERT_EQ(keyed.GetSize(), 1);
    EXPECT_TRUE(keyed[0].selected);
    EXPECT_TRUE(keyed[0].description.IsEmpty()) << "named volume entries keep no texts";
}

TEST_F(AreaEvalTest, TheCandidateListHasGroupsFirstThenRoomsOfTheDrawingsEdition) {
    KvDbHandle partRoom, partGroup;
    {
        KvDbDatabase part(true, true);
        partRoom = addRoom(&part).handle();
        KvDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(kvdbOpenObject(ms, part.modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        KvDbObjectId id;
        auto* partGroupObject = new ZevaDbRoomGroup;
        ASSERT_EQ(ms->appendKvDbEntity(id, partGroupObject), Korv::eOk);
        partGroupObject->close();
        partGroup = id.handle();
        ms->close();
        ASSERT_EQ(part.saveAs(file("eval-part.dwg").c_str()), Korv::eOk);
    }
    KvDbObjectId block;
    ASSERT_EQ(kvdbAttachXref(db.get(), file("eval-part.dwg").c_str(), L"PART", block), Korv::eOk);
    const KvDbObjectId first = add(new KvDbBlockReference({0, 0, 0}, block));
    add(new KvDbBlockReference({0, 9000, 0}, block));
    ZevaDbApp::updateXRefsData();

    const KvDbObjectId own = addRoom(db.get());
    KvDbObjectId other = addRoom(db.get());
    {
        // Room R2 is of the 1987 edition, the drawing of 2016.
        ZevaDbAreaRoom* room = nullptr;
        ASSERT_EQ(kvdbOpenObject(room, other, KvDb::kForWrite), Korv::eOk);
        room->setRoomNumber(L"R2");
        room->setCollectionType(ZevaDbAreaRoom::kDin277_1987);
        room->close();
    }
    auto* group = new ZevaDbRoomGroup;
    group->setRoomGroupNumber(L"G1");
    QzArray<JnDbAreaRoomGroupData::SubRoom> members;
    members.SetSize(1);
    members[0].xrefName = file("eval-part.dwg").c_str();
    group->setSubRooms(members);
    add(group);
    {
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        ZevaDbVarsAreasQuantities::localAreaEval picked;
        picked.objectId = own;
        vars->roomsForAreaEval().Add(picked);
        ZevaDbVarsAreasQuantities::areaEval gone, named, wrongKind;
        gone.xrefName = file("gone.dwg").c_str();
        gone.number = L"G9";
        gone.selected = true;
        vars->extGroupsForAreaEval().Add(gone);
        named.xrefName = file("eval-part.dwg").c_str();
        named.handle = partRoom;
        named.level = L"stored";
        vars->extRoomsForAreaEval().Add(named);
        wrongKind.xrefName = file("eval-part.dwg").c_str();
        wrongKind.handle = partGroup;
        vars->extRoomsForAreaEval().Add(wrongKind);
        vars->close();
    }

    QzArray<AreaEvalData> list;
    int groups = 0;
    ASSERT_EQ(AreaEvalLists::getAreaEvaluation(list, groups), Korv::eOk);
    EXPECT_EQ(groups, 4) << "own group, the referenced group twice, the missing named one";
    ASSERT_EQ(list.GetSize(), 4 + 4);
    EXPECT_EQ(str(list[0].number), L"G1");
    EXPECT_TRUE(list[0].hasXrefRooms);
    EXPECT_EQ(list[1].xrefHandle, first.handle()) << "referenced group, once per insertion";
    EXPECT_FALSE(list[2].xrefHandle.isNull());
    EXPECT_TRUE(list[3].xrefMissing);
    EXPECT_EQ(str(list[3].number), L"G9");
    EXPECT_TRUE(list[3].selected);
    EXPECT_EQ(list[4].objectId, own);
    EXPECT_TRUE(list[4].selected);
    EXPECT_EQ(list[5].xrefHandle, first.handle());
    EXPECT_FALSE(list[5].selected);
    EXPECT_FALSE(list[6].xrefHandle.isNull());
    EXPECT_EQ(str(list[7].xrefName), file("eval-part.dwg"));
    EXPECT_EQ(str(list[7].level), L"EG") << "texts from the object; the group under the room list is dropped";
    EXPECT_TRUE(list[7].objectId.isNull());
    for (int i = 0; i < list.GetSize(); ++i) EXPECT_NE(str(list[i].number), L"R2") << "other edition";
}

TEST_F(AreaEvalTest, AddingADrawingFileFiltersByStorySortsByNumberAndSkipsRepeats) {
    JnDbAreaRoomGroupManager& manager = JnDbAreaRoomGroupManager::instance();
    const std::wstring path = file("storeys.dwg");
    const std::vector<KvDbHandle> h = writeDrawing(path, {{L"0.2", L"OG", false},
                                                          {L"0.10", L"OG", false},
                                                          {L"R3", L"EG", false},
                                                          {L"R4", L"", false},
                                                          {L"R5", L"og", false},
                                                          {L"R6", L"OG1", false},
                                                          {L"R7", L"OG", false, ZevaDbAreaRoom::kDin277_1987},
                                                          {L"G1", L"OG", true},
                                                          {L"G2", L"EG", true}});
    QzArray<AreaEvalData> rooms, groups;
    ShownTexts shown;
    ASSERT_EQ(manager.addExternalAreaEvaluation(rooms, groups, path.c_str(), L"OG"), Korv::eOk);
    EXPECT_EQ(numbers(rooms), (std::vector<std::wstring>{L"0.10", L"0.2"}))
        << "story OG exactly, the drawing's collection type, by text order";
    EXPECT_EQ(numbers(groups), std::vector<std::wstring>{L"G1"});
    ASSERT_EQ(rooms.GetSize(), 2);
    EXPECT_TRUE(rooms[0].selected);
    EXPECT_EQ(str(rooms[0].xrefName), path);
    EXPECT_EQ(rooms[0].handle, h[1]);
    EXPECT_TRUE(rooms[0].objectId.isNull());
    EXPECT_EQ(str(rooms[0].level), L"OG");
    EXPECT_TRUE(shown.texts.empty());

    // Any story text: the OG objects again are repeats; the rest arrive in number order.
    shown.expect(ui(), 1);
    ASSERT_EQ(manager.addExternalAreaEvaluation(rooms, groups, path.c_str(), L""), Korv::eOk);
    EXPECT_EQ(numbers(rooms), (std::vector<std::wstring>{L"0.10", L"0.2", L"R3", L"R5", L"R6"}))
        << "a room without story text is never taken";
    EXPECT_EQ(numbers(groups), (std::vector<std::wstring>{L"G1", L"G2"}));
    EXPECT_TRUE(shown.has(4003));

    // An unreadable file changes nothing; a drawing without rooms or groups says so.
    EXPECT_EQ(manager.addExternalAreaEvaluation(rooms, groups, file("gone.dwg").c_str(), L""), Korv::eBadInput);
    EXPECT_EQ(rooms.GetSize(), 5);
    writeDrawing(file("empty.dwg"), {});
    shown.texts.clear();
    shown.expect(ui(), 1);
    EXPECT_EQ(manager.addExternalAreaEvaluation(rooms, groups, file("empty.dwg").c_str(), L""), Korv::eOk);
    EXPECT_TRUE(shown.has(4005));
    EXPECT_EQ(shown.texts.size(), 1u);
    EXPECT_EQ(rooms.GetSize(), 5);
}

TEST_F(AreaEvalTest, ASavedChoiceComesBackAndAFileThatIsGoneKeepsItsTexts) {
    JnDbAreaRoomGroupManager& manager = JnDbAreaRoomGroupManager::instance();
    const std::wstring path = file("flat.dwg");
    writeDrawing(path, {{L"1.01", L"DG", false}, {L"1.02", L"DG", false}, {L"W1", L"DG", true}});
    const KvDbObjectId own = addRoom(db.get());
    const KvDbObjectId other = addRoom(db.get());

    QzArray<AreaEvalData> list, rooms, groups;
    int groupCount = 0;
    ASSERT_EQ(manager.getAreaEvaluation(list, groupCount), Korv::eOk);
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_FALSE(list[0].selected || list[1].selected) << "nothing chosen yet";
    ASSERT_EQ(manager.addExternalAreaEvaluation(rooms, groups, path.c_str(), L"DG"), Korv::eOk);
    rooms[1].selected = false;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        list[i].selected = list[i].objectId == own;
        rooms.Add(list[i]);
    }
    ASSERT_EQ(manager.saveRoomsForAreaEval(rooms), Korv::eOk);
    ASSERT_EQ(manager.saveGroupsForAreaEval(groups), Korv::eOk);

    auto check = [&](bool gone) {
        QzArray<AreaEvalData> back;
        int count = 0;
        ASSERT_EQ(manager.getAreaEvaluation(back, count), Korv::eOk);
        EXPECT_EQ(count, 1);
        ASSERT_EQ(back.GetSize(), 1 + 2 + 2);
        EXPECT_EQ(str(back[0].number), L"W1");
        EXPECT_EQ(back[0].xrefMissing, gone);
        EXPECT_EQ(back[1].objectId, own);
        EXPECT_TRUE(back[1].selected);
        EXPECT_EQ(back[2].objectId, other);
        EXPECT_FALSE(back[2].selected) << "unselected own rooms are not stored";
        EXPECT_EQ(str(back[3].number), L"1.01");
        EXPECT_EQ(str(back[3].level), L"DG");
        EXPECT_TRUE(back[3].selected);
        EXPECT_EQ(back[3].xrefMissing, gone);
        EXPECT_EQ(str(back[4].number), L"1.02");
        EXPECT_FALSE(back[4].selected) << "file entries are kept with their check mark";
    };
    check(false);
    ASSERT_EQ(DeleteFileW(path.c_str()), TRUE);
    check(true);
}

} // namespace
