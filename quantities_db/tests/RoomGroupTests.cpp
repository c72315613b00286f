// Room groups: totals with and without the global reduction, sub-areas and
// negligible areas, members in other drawing files and cycles, filing of the
// current and older data versions, member refresh and transforms, styles
// made by the manager and new groups in the drawing.
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "QntTestUtil.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdUcs.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbDxfFiler.h"
#include "kvdb/KvDbXref.h"
#include "ZevaQuantitiesDb/ZevaQntFiling.h"
#include "kvge/KvGeVector3d.h"
#include "kvwin/files.h"
#include "qelprofile/QelGeRing.h"

namespace {

using SubRoom = JnDbAreaRoomGroupData::SubRoom;
using SubArea = JnDbAreaRoomData::SubAreaData;

SubArea subArea(char sign, unsigned short percent, double w, double h) {
    SubArea s;
    s.sign = sign;
    s.accountability = percent;
    s.profile = qnttest::boxProfile(1, 1, w, h);
    return s;
}

SubRoom member(const KvDbObjectId& id) {
    SubRoom m;
    m.roomId = id;
    m.handle = id.handle();
    return m;
}

SubRoom fileMember(const std::wstring& path, const KvDbHandle& handle) {
    SubRoom m;
    m.xrefName = path.c_str();
    m.handle = handle;
    return m;
}

// A room group whose filed data a test writes by hand.
class RawGroup : public ZevaDbRoomGroup {
public:
    KV_DECLARE_MEMBERS(RawGroup);
    std::function<void(KvDbDwgFiler*)> raw;
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* f) const override {
        if (!raw) return ZevaDbRoomGroup::dwgOutFields(f);
        if (Korv::ErrorStatus es = QelDbGeo::dwgOutFields(f); es != Korv::eOk) return es;
        raw(f);
        return f->filerStatus();
    }
};
KV_DEFINE_MEMBERS_CREATABLE(RawGroup, ZevaDbRoomGroup, 0, 0, 0, nullptr, nullptr)

struct RoomGroupTest : QntTest {
    void SetUp() override {
        QntTest::SetUp();
        RawGroup::rxInit();
    }
    KvDbObjectId room(double w, double h, unsigned short accountability = 100, QzArray<SubArea> subs = {}) {
        auto* r = new ZevaDbAreaRoom;
        r->setProfile(qnttest::boxProfile(0, 0, w, h));
        r->setAccountability(accountability);
        r->setSubAreas(subs);
        return add(r);
    }
    KvDbObjectId group(std::initializer_list<SubRoom> members, bool reduction = false, double percent = 0.0) {
        auto* g = new ZevaDbRoomGroup;
        QzArray<SubRoom> list;
        for (const SubRoom& m : members) list.Add(m);
        g->setSubRooms(list);
        g->setIsGlobalReduction(reduction);
        g->setGlobalReduction(percent);
        return add(g);
    }
    ZevaDbRoomGroup::Totals totals(const KvDbObjectId& id) {
        ZevaDbRoomGroup* g = nullptr;
        EXPECT_EQ(ZevaDbRoomGroup::open(g, id, KvDb::kForWrite), Korv::eOk);
        ZevaDbRoomGroup::Totals t;
        if (g == nullptr) return t;
        g->updateData();
        t.area = g->area();
        t.livingArea = g->livingArea();
        t.unfinishedArea = g->unfinishedArea();
        t.perimeter = g->perimeter();
        g->close();
        return t;
    }
    double livingOf(const KvDbObjectId& id) {
        ZevaDbAreaRoom* r = nullptr;
        EXPECT_EQ(ZevaDbAreaRoom::open(r, id, KvDb::kForRead), Korv::eOk);
        const double v = r != nullptr ? r->livingArea() : 0.0;
        if (r != nullptr) r->close();
        return v;
    }
    int groupsInModelSpace() {
        KvDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead), Korv::eOk);
        if (ms == nullptr) return -1;
        int count = 0;
        for (const KvDbObjectId& id : ms->entityIds()) {
            ZevaDbRoomGroup* g = nullptr;
            if (ZevaDbRoomGroup::open(g, id, KvDb::kForRead) != Korv::eOk) continue;
            ++count;
            g->close();
        }
        ms->close();
        return count;
    }
    void setNegligible(bool on, double limit) {
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        vars->setNeglectBelowFlag(on);
        vars->setNegligibleArea(limit);
        vars->close();
    }
};

TEST_F(RoomGroupTest, TotalsWithAndWithoutTheGlobalReduction) {
    const KvDbObjectId a = room(7.7, 5.8), b = room(7.7, 3.8);
    const auto off = totals(group({member(a), member(b)}));
    EXPECT_NEAR(off.area, 73.92, 1e-9);
    EXPECT_NEAR(off.livingArea, livingOf(a) + livingOf(b), 1e-9);
    EXPECT_NEAR(off.perimeter, 50.0, 1e-9);

    const auto on = totals(group({member(a), member(b)}, true, 2.0));
    EXPECT_NEAR(on.area, 43.7668 + 28.6748, 1e-9);
    EXPECT_NEAR(on.livingArea, 72.4416, 1e-9);
    EXPECT_NEAR(on.perimeter, 50.0, 1e-9) << "the perimeter is never reduced";
    EXPECT_NEAR(on.unfinishedArea, 73.92, 1e-9);

    const KvDbObjectId c = room(3.5, 2.4, 60);
    const auto withC = totals(group({member(a), member(b), member(c)}, true, 2.0));
    EXPECT_NEAR(withC.area - on.area, 8.232, 1e-9);
    EXPECT_NEAR(withC.livingArea - on.livingArea, 4.9392, 1e-9);

    // The group shows each member's living area under its reduction.
    const KvDbObjectId g = group({member(a), member(c)}, true, 2.0);
    (void)totals(g);
    ZevaDbRoomGroup* read = nullptr;
    ASSERT_EQ(ZevaDbRoomGroup::open(read, g, KvDb::kForRead), Korv::eOk);
    EXPECT_NEAR(read->subRooms()[0].area, 43.7668, 1e-9);
    EXPECT_NEAR(read->subRooms()[1].area, 4.9392, 1e-9);
    read->close();
}

TEST_F(RoomGroupTest, SubAreasAndNegligibleAreasUnderTheGlobalReduction) {
    setNegligible(false, 0.0); // the drawing's default limit is made for millimetres
    const KvDbObjectId b = room(7.7, 3.8);
    const auto base = totals(group({member(room(7.7, 5.8)), member(b)}, true, 2.0));
    struct Case {
        const char* name;
        SubArea sub;
        double areaChange, livingChange;
    };
    const Case cases[] = {
        {"shaft at 100", subArea('-', 100, 1.5, 1.0), -1.5, -1.5},
        {"shaft at 50", subArea('-', 50, 1.5, 1.0), 0.0, -0.75},
        {"shaft at 0", subArea('-', 0, 1.5, 1.0), 0.0, -1.5},
    };
    for (const Case& c : cases) {
        QzArray<SubArea> subs;
        subs.Add(c.sub);
        const KvDbObjectId shaftRoom = room(7.7, 5.8, 100, subs);
        const auto t = totals(group({member(shaftRoom), member(b)}, true, 2.0));
        EXPECT_NEAR(t.area - base.area, c.areaChange, 1e-9) << c.name;
        EXPECT_NEAR(t.livingArea - base.livingArea, c.livingChange, 1e-9) << c.name;
    }
    setNegligible(true, 0.30);
    QzArray<SubArea> niche;
    niche.Add(subArea('+', 50, 0.5, 1.0));
    const auto t = totals(group({member(room(7.7, 5.8, 100, niche)), member(b)}, true, 2.0));
    EXPECT_NEAR(t.area - base.area, 0.5, 1e-9) << "the niche counts fully for the area";
    EXPECT_NEAR(t.livingArea - base.livingArea, 0.0, 1e-9) << "0.25 is below the negligible area";
}

TEST_F(RoomGroupTest, MembersInFilesMissingFilesAndCyclesEnd) {
    const KvDbObjectId a = room(7.7, 5.8), b = room(7.7, 3.8);
    // A drawing file with a room and a group that names the file itself.
    const std::wstring other = file("other.dwg");
    KvDbHandle otherRoom, otherGroup;
    {
        KvDbDatabase side;
        KvDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(kvdbOpenObject(ms, side.modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        auto* r = new ZevaDbAreaRoom;
        r->setProfile(qnttest::boxProfile(0, 0, 2, 5));
        KvDbObjectId rid, gid;
        ASSERT_EQ(ms->appendKvDbEntity(rid, r), Korv::eOk);
        otherRoom = r->handle();
        r->close();
        auto* g = new ZevaDbRoomGroup;
        ASSERT_EQ(ms->appendKvDbEntity(gid, g), Korv::eOk);
        otherGroup = g->handle();
        QzArray<SubRoom> list;
        list.Add(fileMember(other, otherRoom));
        list.Add(fileMember(other, otherGroup)); // itself, through its file
        g->setSubRooms(list);
        g->close();
        ms->close();
        ASSERT_EQ(side.saveAs(other.c_str()), Korv::eOk);
    }
    const long long readsBefore = ZevaDbRoomGroup::fileReads();
    const KvDbObjectId g = group({member(a), fileMember(other, otherGroup), fileMember(file("gone.dwg"), otherRoom)});
    const auto t = totals(g);
    EXPECT_NEAR(t.area, 44.66 + 10.0, 1e-9) << "the file's room once, the group's way back to itself cut";
    // The file and its group naming it again, and the missing file: each read
    // (or tried) once in the computation, however often members name it.
    EXPECT_EQ(ZevaDbRoomGroup::fileReads(), readsBefore + 2);
    (void)totals(g);
    EXPECT_EQ(ZevaDbRoomGroup::fileReads(), readsBefore + 4) << "the next computation reads the files afresh";
    ZevaDbRoomGroup* read = nullptr;
    ASSERT_EQ(ZevaDbRoomGroup::open(read, g, KvDb::kForRead), Korv::eOk);
    EXPECT_FALSE(read->subRooms()[1].xrefMissing);
    EXPECT_TRUE(read->subRooms()[2].xrefMissing) << "a member file that no longer exists";
    read->close();

    // A member file open for writing elsewhere cannot be read denying writers:
    // it adds nothing and shows as not found.
    HANDLE writer = CreateFileW(other.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    EXPECT_NEAR(totals(g).area, 44.66, 1e-9);
    ASSERT_EQ(ZevaDbRoomGroup::open(read, g, KvDb::kForRead), Korv::eOk);
    JnDbAreaRoomGroupData data;
    (void)JnDbAreaRoomGroupManager::instance().getRoomGroupData(read, data);
    read->close();
    EXPECT_TRUE(data.subRooms()[1].xrefMissing);
    EXPECT_TRUE(CloseHandle(writer));

    // Two groups holding each other: each room is counted once.
    const KvDbObjectId g1 = group({member(a)});
    const KvDbObjectId g2 = group({member(g1), member(b)});
    {
        ZevaDbRoomGroup* w = nullptr;
        ASSERT_EQ(ZevaDbRoomGroup::open(w, g1, KvDb::kForWrite), Korv::eOk);
        QzArray<SubRoom> list = w->subRooms();
        list.Add(member(g2));
        w->setSubRooms(list);
        w->close();
    }
    EXPECT_NEAR(totals(g2).area, 73.92, 1e-9);
}

TEST_F(RoomGroupTest, FilingCurrentAndOlderVersions) {
    const KvDbObjectId a = room(7.7, 5.8);
    auto* g = new ZevaDbRoomGroup;
    g->setRoomGroupNumber(L"W1");
    g->setDescription(L"Wohnung EG");
    g->setGlobalReduction(2.5);
    g->setIsGlobalReduction(true);
    QzArray<SubRoom> list;
    list.Add(member(a));
    list.Add(fileMember(file("nowhere.dwg"), KvDbHandle(0x77)));
    g->setSubRooms(list);
    QzArray<JnDbAreaRoomData::FreeAttr> attrs;
    JnDbAreaRoomData::FreeAttr attr;
    attr.name = L"Mieter";
    attr.value = L"Huber";
    attr.kind = 1;
    attr.index = 4;
    attrs.Add(attr);
    g->setFreeAttributes(attrs);
    g->setStartPoint(KvGePoint2d(2, 3));
    g->setDefRotation(0.5);
    const KvDbHandle handle = add(g).handle();
    saveAndReopen("groups.dwg");
    KvDbObjectId id;
    ASSERT_EQ(db->getKvDbObjectId(id, false, handle), Korv::eOk);
    ZevaDbRoomGroup* back = nullptr;
    ASSERT_EQ(ZevaDbRoomGroup::open(back, id, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(std::wstring(back->roomGroupNumber().GetString()), L"W1");
    EXPECT_EQ(back->globalReduction(), 2.5);
    EXPECT_TRUE(back->isGlobalReduction());
    ASSERT_EQ(back->subRooms().GetSize(), 2);
    EXPECT_EQ(back->subRooms()[0].roomId.handle(), a.handle());
    EXPECT_TRUE(back->subRooms()[1].xrefMissing) << "a stored path naming no file";
    EXPECT_EQ(back->freeAttributes()[0].index, 4);
    EXPECT_EQ(back->startPoint(), KvGePoint2d(2, 3));
    EXPECT_EQ(back->defRotation(), 0.5);
    EXPECT_FALSE(back->styleId().isNull()) << "the standard style stands in";
    back->close();

    // Data version 10: the reduction as a whole percentage; newer versions refused.
    auto write = [](KvDbDwgFiler* f, short framework, short version) {
        f->writeInt16(framework);
        f->writeInt16(version);
        f->writeHardPointerId(KvDbObjectId());
        f->writePoint2d(KvGePoint2d(1, 1));
        f->writeString(L"EG");
        f->writeString(L"7");
        f->writeString(L"");
        f->writeUInt16(5);
        f->writeBoolean(true);
        for (int i = 0; i < 2; ++i) f->writeDouble(10.0);
        f->writeUInt16(0);
        f->writeDouble(0.0);
        f->writeDouble(0.0);
        f->writeBoolean(false);
        f->writeUInt16(0);
        f->writeUInt16(0);
        f->writeSoftPointerId(KvDbObjectId());
        f->writeDouble(0.0);
    };
    RawGroup source, target;
    source.raw = [&](KvDbDwgFiler* f) { write(f, 80, 10); };
    ASSERT_EQ(target.KvDbObject::copyFrom(&source), Korv::eOk);
    EXPECT_EQ(target.globalReduction(), 5.0);
    EXPECT_EQ(std::wstring(target.roomGroupNumber().GetString()), L"7");
    for (auto [framework, version] : {std::pair<short, short>{81, 11}, {80, 12}}) {
        RawGroup newer, kept;
        kept.setRoomGroupNumber(L"kept");
        newer.raw = [&](KvDbDwgFiler* f) { write(f, framework, version); };
        EXPECT_EQ(kept.KvDbObject::copyFrom(&newer), Korv::eNewerVersion);
        EXPECT_EQ(std::wstring(kept.roomGroupNumber().GetString()), L"kept");
    }
    ZevaDbRoomGroup plain;
    KvDbDxfFiler in(db.get());
    EXPECT_EQ(plain.dxfInFields(&in), Korv::eWrongDatabase);
}

TEST_F(RoomGroupTest, MembersRefreshTransformsAndErasedMembers) {
    const KvDbObjectId a = room(4, 5, 50);
    SubRoom m = member(a);
    m.initData(-1.0);
    EXPECT_NEAR(m.area, livingOf(a), 1e-9);
    m.initData(3.0);
    EXPECT_NEAR(m.area, 19.4, 1e-9) << "main outline less the reduction, whatever the accountability";
    SubRoom missing = fileMember(file("gone.dwg"), a.handle());
    missing.area = 7.0;
    missing.initData(3.0);
    EXPECT_TRUE(missing.xrefMissing);
    EXPECT_EQ(missing.area, 7.0);

    const KvDbObjectId inner = group({member(a)});
    const KvDbObjectId outer = group({member(inner)});
    {
        ZevaDbRoomGroup* o = nullptr;
        ASSERT_EQ(ZevaDbRoomGroup::open(o, outer, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(o->incrementChildsParent(), Korv::eOk);
        EXPECT_EQ(o->erase(), Korv::eOk);
        o->close();
        ZevaDbRoomGroup* i = nullptr;
        ASSERT_EQ(ZevaDbRoomGroup::open(i, inner, KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(i->parents(), 0) << "erasing the holder lowers the count";
        i->close();
        ASSERT_EQ(ZevaDbRoomGroup::open(o, outer, KvDb::kForWrite, true), Korv::eOk);
        EXPECT_EQ(o->erase(false), Korv::eOk);
        o->close();
        ASSERT_EQ(ZevaDbRoomGroup::open(i, inner, KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(i->parents(), 1) << "unerasing raises it again";
        i->close();
    }

    // An erased member room leaves the group.
    ZevaDbRoomGroup* g = nullptr;
    ASSERT_EQ(ZevaDbRoomGroup::open(g, inner, KvDb::kForRead), Korv::eOk);
    ZevaDbAreaRoom* r = nullptr;
    ASSERT_EQ(ZevaDbAreaRoom::open(r, a, KvDb::kForRead), Korv::eOk);
    g->message(r, 1);
    EXPECT_EQ(g->subRooms().GetSize(), 1) << "a change keeps the member";
    g->message(r, 2);
    EXPECT_EQ(g->subRooms().GetSize(), 0);
    r->close();
    g->close();

    // MOVE moves start point and geometry, ROTATE only the geometry, MIRROR only the start point.
    struct Case {
        const wchar_t* command;
        KvGePoint2d start;
        bool geometryMoves;
    };
    const Case cases[] = {{L"MOVE", {11, 2}, true}, {L"_ROTATE", {1, 2}, true}, {L"mirror", {11, 2}, false}};
    for (const Case& c : cases) {
        ZevaDbRoomGroup t;
        t.setStartPoint(KvGePoint2d(1, 2));
        EXPECT_EQ(t.transformBy(KvGeMatrix3d::translation(KvGeVector3d(10, 0, 0))), Korv::eDataMissing)
            << "no command in progress";
        KvEdCommandStack::Scope scope(c.command);
        ASSERT_EQ(t.transformBy(KvGeMatrix3d::translation(KvGeVector3d(10, 0, 0))), Korv::eOk);
        EXPECT_EQ(t.startPoint(), c.start);
        EXPECT_EQ(t.getEcs().translation().x != 0.0, c.geometryMoves);
    }
}

JnDbAreaRoomGroupData::FreeAttr attr(const wchar_t* name, const wchar_t* value, int kind, int index) {
    JnDbAreaRoomGroupData::FreeAttr a;
    a.name = name;
    a.value = value;
    a.kind = kind;
    a.index = index;
    return a;
}

TEST_F(RoomGroupTest, ManagerMergesStyleAttributesFiltersMembersAndKeepsTheRecord) {
    JnDbAreaRoomGroupManager& manager = JnDbAreaRoomGroupManager::instance();
    // The style defines a type-1 attribute (index 1) and a type-2 attribute (index 2).
    const KvDbObjectId styleId = ZevaDictAreaRoomGroupStyle::getStandardStyle(db.get());
    {
        ZevaDbAreaRoomGroupStyle* style = nullptr;
        ASSERT_EQ(ZevaDbAreaRoomGroupStyle::open(style, styleId, KvDb::kForWrite), Korv::eOk);
        JnDbAreaRoomGroupStyleData data;
        data.description = L"Wohnungen";
        data.freeAttributes.Add(attr(L"Haus", L"A", 1, 1));
        data.freeAttributes.Add(attr(L"Mieter", L"", 2, 2));
        ASSERT_EQ(manager.setStyleData(style, data), Korv::eOk);
        style->close();
    }
    JnDbAreaRoomGroupData record;
    QzArray<JnDbAreaRoomGroupData::FreeAttr> own;
    own.Add(attr(L"Notiz", L"frei", 0, 0));
    own.Add(attr(L"Mieter", L"Huber", 2, 2));
    own.Add(attr(L"Alt", L"x", 1, 9)); // the style no longer defines index 9
    record.setFreeAttributes(own);
    record.setStyleId(styleId);
    QzArray<JnDbAreaRoomGroupData::FreeAttr> styleList;
    ASSERT_EQ(manager.mergeStyleFreeAttributes(record, styleList), Korv::eOk);
    const QzArray<JnDbAreaRoomGroupData::FreeAttr>& merged = record.freeAttributes();
    ASSERT_EQ(merged.GetSize(), 3);
    EXPECT_EQ(std::wstring(merged[0].name.GetString()), L"Notiz");
    EXPECT_EQ(std::wstring(merged[1].value.GetString()), L"Huber") << "type 2 keeps the group's value";
    EXPECT_EQ(std::wstring(merged[2].name.GetString()), L"Haus") << "unused style attributes are appended";

    // Members filtered by attribute: a room without it goes, one with it stays.
    auto* tagged = new ZevaDbAreaRoom;
    QzArray<JnDbAreaRoomData::FreeAttr> tags;
    tags.Add(attr(L"Wohnung", L"EG", 0, 0));
    tagged->setFreeAttributes(tags);
    const KvDbObjectId withTag = add(tagged);
    const KvDbObjectId without = room(2, 2);
    JnDbAreaRoomGroupData members;
    QzArray<SubRoom> list;
    list.Add(member(without));
    list.Add(member(withTag));
    list.Add(fileMember(file("gone.dwg"), withTag.handle())); // unreadable: stays
    members.setSubRooms(list);
    members.setRoomGroupNo(L"W1");
    members.setFilter(1);
    members.setAttribute(L"Wohnung EG");
    members.setStyleId(styleId);
    ZevaDbRoomGroup* group = nullptr;
    ASSERT_EQ(manager.createRoomGroup(members, group), Korv::eOk);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->subRooms().GetSize(), 2);
    EXPECT_EQ(group->subRooms()[0].roomId, withTag);
    const KvDbObjectId groupId = add(group);

    ZevaDbRoomGroup* g = nullptr;
    ASSERT_EQ(ZevaDbRoomGroup::open(g, groupId, KvDb::kForWrite), Korv::eOk);
    JnDbAreaRoomGroupData none;
    EXPECT_EQ(manager.setRoomGroupData(g, none), Korv::eOk);
    JnDbAreaRoomGroupData back;
    EXPECT_EQ(manager.getRoomGroupData(g, back), Korv::eOk);
    EXPECT_EQ(back.state(), 0u);
    EXPECT_EQ(std::wstring(back.roomGroupNo().GetString()), L"W1") << "a mask of 0 changed nothing";
    EXPECT_TRUE(back.subRooms()[0].updated);
    EXPECT_TRUE(back.subRooms()[1].xrefMissing);
    g->close();

    QzArray<CString> texts;
    manager.collectFreeAttributes(texts);
    EXPECT_TRUE(texts.GetSize() >= 1);
    bool found = false;
    for (INT_PTR i = 0; i < texts.GetSize(); ++i) found = found || texts[i] == L"Wohnung EG";
    EXPECT_TRUE(found);

    // The style's definitions survive the drawing.
    saveAndReopen("group-style.dwg");
    ZevaDbAreaRoomGroupStyle* style = nullptr;
    ASSERT_EQ(
        ZevaDbAreaRoomGroupStyle::open(style, ZevaDictAreaRoomGroupStyle::getStandardStyle(db.get()), KvDb::kForRead),
        Korv::eOk);
    ASSERT_EQ(style->freeAttributes().GetSize(), 2);
    EXPECT_EQ(style->freeAttributes()[1].kind, 2);
    EXPECT_EQ(std::wstring(style->extDescription().GetString()), L"Wohnungen");
    style->close();
}

TEST_F(RoomGroupTest, StoredRotationTurnsWithTheUserCoordinateSystem) {
    KvApDocument* doc = nullptr;
    ASSERT_EQ(kvDocManagerPtr()->newDocument(doc), Korv::eOk);
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    const KvDbObjectId id = add(new ZevaDbRoomGroup);
    JnDbAreaRoomGroupManager& manager = JnDbAreaRoomGroupManager::instance();
    struct Case {
        double ucsTurn, rotation, stored;
    };
    const double sixth = std::atan(1.0) * 4.0 / 6.0;
    const Case cases[] = {{0.0, 0.25, 0.25}, {sixth, 0.25, 0.25 + sixth}, {-sixth, 0.0, -sixth}};
    for (const Case& c : cases) {
        ASSERT_TRUE(
            kvcore::setCurrentUcs(KvGeMatrix3d::rotation(c.ucsTurn, KvGeVector3d(0, 0, 1), KvGePoint3d(3, 4, 0))));
        ZevaDbRoomGroup* g = nullptr;
        ASSERT_EQ(ZevaDbRoomGroup::open(g, id, KvDb::kForWrite), Korv::eOk);
        JnDbAreaRoomGroupData data;
        data.setRotation(c.rotation);
        EXPECT_EQ(manager.setRoomGroupData(g, data), Korv::eOk);
        EXPECT_NEAR(g->defRotation(), c.stored, 1e-12) << "UCS turned by " << c.ucsTurn;
        g->close();
    }
    EXPECT_EQ(kvDocManagerPtr()->closeDocument(doc), Korv::eOk);
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());
}

TEST_F(RoomGroupTest, CreateStyleOnceAndNewGroupWithIt) {
    JnDbAreaRoomGroupManager& manager = JnDbAreaRoomGroupManager::instance();
    JnDbAreaRoomGroupStyleData data;
    data.name = L"ignored";
    data.description = L"Wohnungen";
    data.freeAttributes.Add(attr(L"Haus", L"A", 1, 1));
    KvDbObjectId styleId;
    ASSERT_TRUE(manager.createStyle(data, styleId));
    ASSERT_FALSE(styleId.isNull());
    ZevaDictAreaRoomGroupStyle dict(db.get());
    EXPECT_EQ(dict.getAt(L"Wohnungen"), styleId) << "filed under the description";
    EXPECT_TRUE(dict.getAt(L"ignored").isNull());

    // The same description again: that style's id, false, and the style unchanged.
    JnDbAreaRoomGroupStyleData other = data;
    other.freeAttributes.RemoveAll();
    KvDbObjectId again;
    EXPECT_FALSE(manager.createStyle(other, again));
    EXPECT_EQ(again, styleId);
    {
        ZevaDbAreaRoomGroupStyle* style = nullptr;
        ASSERT_EQ(ZevaDbAreaRoomGroupStyle::open(style, styleId, KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(std::wstring(style->extDescription().GetString()), L"Wohnungen");
        ASSERT_EQ(style->freeAttributes().GetSize(), 1);
        EXPECT_EQ(std::wstring(style->freeAttributes()[0].name.GetString()), L"Haus");
        // Read access refuses a change.
        EXPECT_EQ(manager.setStyleData(style, other), Korv::eNeedsWriteOpen);
        EXPECT_EQ(style->freeAttributes().GetSize(), 1);
        style->close();
    }

    JnDbAreaRoomGroupData record;
    record.setRoomGroupNo(L"W1");
    record.setDescription(L"Wohnung EG");
    record.setStyleId(styleId);
    EXPECT_EQ(manager.newRoomGroup(record, false), nullptr);
    EXPECT_EQ(groupsInModelSpace(), 0);

    ZevaDbRoomGroup* group = manager.newRoomGroup(record, true);
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->isWriteEnabled()) << "handed over still open";
    EXPECT_EQ(group->database(), db.get());
    EXPECT_EQ(qeldisplay::numDispPropsOverrides(group), 0);
    const KvDbObjectId groupId = group->objectId();
    group->close();
    EXPECT_EQ(groupsInModelSpace(), 1);

    saveAndReopen("new-group.dwg");
    ZevaDbRoomGroup* back = nullptr;
    KvDbObjectId backId;
    ASSERT_EQ(db->getKvDbObjectId(backId, false, groupId.handle()), Korv::eOk);
    ASSERT_EQ(ZevaDbRoomGroup::open(back, backId, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(std::wstring(back->roomGroupNumber().GetString()), L"W1");
    EXPECT_EQ(std::wstring(back->description().GetString()), L"Wohnung EG");
    EXPECT_EQ(back->styleId(), ZevaDictAreaRoomGroupStyle(db.get()).getAt(L"Wohnungen"));
    back->close();

    // Without a working drawing nothing is made.
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    KvDbObjectId none;
    EXPECT_FALSE(manager.createStyle(data, none));
    EXPECT_TRUE(none.isNull());
    EXPECT_EQ(manager.newRoomGroup(record, true), nullptr);
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());
}

TEST_F(RoomGroupTest, ReadingAGroupLinksItsOwnValueAttributesToTheStyleAgain) {
    const KvDbObjectId styleId = ZevaDictAreaRoomGroupStyle::getStandardStyle(db.get());
    {
        ZevaDbAreaRoomGroupStyle* style = nullptr;
        ASSERT_EQ(ZevaDbAreaRoomGroupStyle::open(style, styleId, KvDb::kForWrite), Korv::eOk);
        JnDbAreaRoomGroupStyleData data;
        data.freeAttributes.Add(attr(L"Mieter", L"", 2, 5));
        data.freeAttributes.Add(attr(L"Etage", L"", 2, 7));
        data.freeAttributes.Add(attr(L"Haus", L"A", 1, 3));
        ASSERT_EQ(JnDbAreaRoomGroupManager::instance().setStyleData(style, data), Korv::eOk);
        style->close();
    }
    auto* g = new ZevaDbRoomGroup;
    ASSERT_EQ(g->setStyleId(styleId), Korv::eOk);
    QzArray<JnDbAreaRoomGroupData::FreeAttr> attrs;
    attrs.Add(attr(L"Mieter", L"Huber", 2, 5)); // still defined at its index
    attrs.Add(attr(L"Etage", L"2", 2, 3));      // moved: found by name
    attrs.Add(attr(L"Lage", L"Süd", 2, 9));     // neither: keeps its index
    attrs.Add(attr(L"Haus", L"A", 1, 4));       // kind 1 is left alone
    g->setFreeAttributes(attrs);
    const KvDbObjectId id = add(g);
    const KvDbHandle handle = id.handle();
    saveAndReopen("relink.dwg");

    KvDbObjectId back;
    ASSERT_EQ(db->getKvDbObjectId(back, false, handle), Korv::eOk);
    ZevaDbRoomGroup* read = nullptr;
    ASSERT_EQ(ZevaDbRoomGroup::open(read, back, KvDb::kForRead), Korv::eOk);
    const QzArray<JnDbAreaRoomGroupData::FreeAttr>& got = read->freeAttributes();
    ASSERT_EQ(got.GetSize(), 4);
    const int expected[] = {5, 7, 9, 4};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(got[i].index, expected[i]) << i;
    EXPECT_EQ(std::wstring(got[1].value.GetString()), L"2") << "the group keeps its value";
    read->close();
}

TEST_F(RoomGroupTest, ErasingAMemberOrTheReferenceItIsSeenThroughTakesItOut) {
    KvDbHandle partRoom;
    {
        KvDbDatabase part(true, true);
        KvDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(kvdbOpenObject(ms, part.modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        auto* r = new ZevaDbAreaRoom;
        r->setProfile(qnttest::boxProfile(0, 0, 2, 5));
        KvDbObjectId id;
        ASSERT_EQ(ms->appendKvDbEntity(id, r), Korv::eOk);
        partRoom = id.handle();
        r->close();
        ms->close();
        ASSERT_EQ(part.saveAs(file("part.dwg").c_str()), Korv::eOk);
    }
    KvDbObjectId block;
    ASSERT_EQ(kvdbAttachXref(db.get(), file("part.dwg").c_str(), L"PART", block), Korv::eOk);
    const KvDbObjectId ref = add(new KvDbBlockReference({0, 0, 0}, block));
    const KvDbObjectId other = add(new KvDbBlockReference({0, 9, 0}, block));
    const KvDbObjectId local = room(2, 2), kept = room(3, 3);
    SubRoom seen, seenElsewhere;
    seen.handle = partRoom;
    seen.roomId = zq::resolveInXref(block, partRoom);
    seen.xrefId = block;
    seen.xrefHandle = ref.handle();
    seenElsewhere = seen;
    seenElsewhere.xrefHandle = other.handle();
    const KvDbObjectId g = group({member(local), seen, seenElsewhere, member(kept)});
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);

    auto erase = [](const KvDbObjectId& id) {
        KvDbObject* o = nullptr;
        ASSERT_EQ(kvdbOpenObject(o, id, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(o->erase(), Korv::eOk);
        o->close();
    };
    auto members = [&] {
        ZevaDbRoomGroup* read = nullptr;
        EXPECT_EQ(ZevaDbRoomGroup::open(read, g, KvDb::kForRead), Korv::eOk);
        std::vector<KvDbHandle> out;
        if (read == nullptr) return out;
        for (INT_PTR i = 0; i < read->subRooms().GetSize(); ++i) out.push_back(read->subRooms()[i].xrefHandle);
        read->close();
        return out;
    };
    erase(local);
    EXPECT_EQ(members(), (std::vector<KvDbHandle>{ref.handle(), other.handle(), KvDbHandle()}));
    erase(ref);
    EXPECT_EQ(members(), (std::vector<KvDbHandle>{other.handle(), KvDbHandle()}))
        << "only the member seen through the erased reference goes";
}

} // namespace
