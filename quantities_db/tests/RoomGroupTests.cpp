// Room groups: totals with and without the global reduction, sub-areas and
// negligible areas, members in other drawing files and cycles, filing of the
// current and older data versions, member refresh and transforms.
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "QntTestUtil.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbDxfFiler.h"
#include "kvge/KvGeVector3d.h"
#include "qelprofile/QelGeRing.h"

namespace {

using SubRoom = JnDbAreaRoomGroupData::SubRoom;
using SubArea = JnDbAreaRoomData::SubAreaData;

QelGeProfile rect(double x, double y, double w, double h) {
    KvArray<KvGePoint2d> pts;
    for (const KvGePoint2d& p : {KvGePoint2d(x, y), KvGePoint2d(x + w, y), KvGePoint2d(x + w, y + h),
                                 KvGePoint2d(x, y + h)})
        pts.append(p);
    QelGeProfile profile;
    EXPECT_EQ(profile.appendRing(QelGeRing(pts, KvArray<double>())), Korv::eOk);
    return profile;
}

SubArea subArea(char sign, unsigned short percent, double w, double h) {
    SubArea s;
    s.sign = sign;
    s.accountability = percent;
    s.profile = rect(1, 1, w, h);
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
        r->setProfile(rect(0, 0, w, h));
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
        EXPECT_TRUE(g->updateData());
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
    void setNegligible(bool on, double limit) {
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        vars->setNeglectBelowFlag(on);
        vars->setNegligibleArea(limit);
        vars->close();
    }
};

} // namespace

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
    setNegligible(false, 0.0);  // the drawing's default limit is made for millimetres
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
        r->setProfile(rect(0, 0, 2, 5));
        KvDbObjectId rid, gid;
        ASSERT_EQ(ms->appendKvDbEntity(rid, r), Korv::eOk);
        otherRoom = r->handle();
        r->close();
        auto* g = new ZevaDbRoomGroup;
        ASSERT_EQ(ms->appendKvDbEntity(gid, g), Korv::eOk);
        otherGroup = g->handle();
        QzArray<SubRoom> list;
        list.Add(fileMember(other, otherRoom));
        list.Add(fileMember(other, otherGroup));  // itself, through its file
        g->setSubRooms(list);
        g->close();
        ms->close();
        ASSERT_EQ(side.saveAs(other.c_str()), Korv::eOk);
    }
    const long long readsBefore = ZevaDbRoomGroup::fileReads();
    const KvDbObjectId g = group({member(a), fileMember(other, otherGroup), fileMember(file("gone.dwg"), otherRoom)});
    const auto t = totals(g);
    EXPECT_NEAR(t.area, 44.66 + 10.0, 1e-9) << "the file's room once, the group's way back to itself cut";
    EXPECT_GT(ZevaDbRoomGroup::fileReads(), readsBefore);
    ZevaDbRoomGroup* read = nullptr;
    ASSERT_EQ(ZevaDbRoomGroup::open(read, g, KvDb::kForRead), Korv::eOk);
    EXPECT_FALSE(read->subRooms()[1].xrefMissing);
    EXPECT_TRUE(read->subRooms()[2].xrefMissing) << "a member file that no longer exists";
    read->close();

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
