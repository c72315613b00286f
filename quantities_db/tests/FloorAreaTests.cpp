// Floor areas after DIN 277: totals of both rule sets and by difference,
// filing of every data version, external drawing files (with cycles and bad
// files), categories of the net area rooms and the record's initialisers.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "QntTestUtil.h"
#include "ZevaQuantitiesDb/JnDbAreaFloorManager.h"
#include "ZevaQuantitiesDb/ZevaDbFloorArea.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbIdMapping.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbDxfFiler.h"
#include "kvdb/KvDbXref.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "qelarch/QelDbMembers.h"
#include "qelprofile/QelGeProfileFiling.h"
#include "qelprofile/QelGeRing.h"

namespace {

using FloorArea = JnDbAreaFloorData::FloorArea;
using FloorAreaNFA = JnDbAreaFloorData::FloorAreaNFA;

JnDbFloorPlanAreaDwgData entry(wchar_t cls, char sign, double area) {
    JnDbFloorPlanAreaDwgData e;
    e.areaClass = cls;
    e.sign = sign;
    e.area = area;
    return e;
}

FloorArea list(std::initializer_list<JnDbFloorPlanAreaDwgData> entries, int byDifference = 0) {
    FloorArea l;
    for (const auto& e : entries) l.dwgData.Add(e);
    l.byDifference = byDifference;
    return l;
}

FloorAreaNFA rooms(std::initializer_list<std::pair<wchar_t, double>> entries, int byDifference = 0) {
    FloorAreaNFA l;
    for (const auto& [sector, area] : entries) {
        JnDbFloorPlanAreaDwgDataNFA e;
        e.sector = sector;
        e.area = area;
        l.dwgData.Add(e);
    }
    l.byDifference = byDifference;
    return l;
}

JnDbFloorPlanAreaExtData ext(const std::wstring& path, KvDbHandle handle, double a, double b, double c, double r,
                             double s) {
    JnDbFloorPlanAreaExtData e;
    e.path = path.c_str();
    e.floorAreaHandle = handle;
    e.areaA = a, e.areaB = b, e.areaC = c, e.areaR = r, e.areaS = s;
    return e;
}

// A floor area whose filed data a test writes by hand.
class RawFloor : public ZevaDbFloorArea {
public:
    KV_DECLARE_MEMBERS(RawFloor);
    std::function<void(KvDbDwgFiler*)> raw;
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* f) const override {
        if (!raw) return ZevaDbFloorArea::dwgOutFields(f);
        if (Korv::ErrorStatus es = QelDbGeo::dwgOutFields(f); es != Korv::eOk) return es;
        raw(f);
        return f->filerStatus();
    }
};
KV_DEFINE_MEMBERS_CREATABLE(RawFloor, ZevaDbFloorArea, 0, 0, 0, nullptr, nullptr)

struct FloorAreaTest : QntTest {
    void SetUp() override {
        QntTest::SetUp();
        RawFloor::rxInit();
    }
    void setCollectionType(int type) {
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        vars->setCollectionType(static_cast<ZevaDbVarsAreasQuantities::CollectionType>(type));
        vars->close();
    }
    // A drawing file holding one floor area made by `fill`; its handle out.
    std::wstring floorFile(const std::string& name, const std::function<void(ZevaDbFloorArea*)>& fill,
                           KvDbHandle& handle) {
        KvDbDatabase side;
        auto* floor = new ZevaDbFloorArea;
        fill(floor);
        KvDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(kvdbOpenObject(ms, side.modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        KvDbObjectId id;
        EXPECT_EQ(ms->appendKvDbEntity(id, floor), Korv::eOk);
        handle = floor->handle();
        floor->close();
        ms->close();
        EXPECT_EQ(side.saveAs(file(name).c_str()), Korv::eOk);
        return file(name);
    }
    ZevaDbFloorArea* openFloor(KvDbObjectId id, KvDb::OpenMode mode = KvDb::kForRead) {
        ZevaDbFloorArea* f = nullptr;
        EXPECT_EQ(ZevaDbFloorArea::open(f, id, mode), Korv::eOk);
        return f;
    }
};

struct Abc {
    double a, b, c;
};

void expectAbc(const Abc& got, const Abc& want, const char* what) {
    EXPECT_NEAR(got.a, want.a, 1e-9) << what;
    EXPECT_NEAR(got.b, want.b, 1e-9) << what;
    EXPECT_NEAR(got.c, want.c, 1e-9) << what;
}

TEST_F(FloorAreaTest, StoredTotalsFollowClassesSignsAndDifferences) {
    struct Case {
        const char* name;
        FloorArea gfa, cfa;
        FloorAreaNFA nfa;
        Abc gross, construction, net;
    };
    const Case cases[] = {
        {"signed gross entries; construction entries are never negated",
         list({entry('a', '+', 132.40), entry('b', '-', 8.50), entry('c', '+', 15.00), entry('R', '+', 99)}),
         list({entry('a', '+', 132.40), entry('b', '-', 8.50), entry('c', '+', 15.00)}),
         rooms({{'b', 3}}),
         {132.40, -8.50, 15.00},
         {132.40, 8.50, 15.00},
         {0, 3, 0}},
        {"construction by difference",
         list({entry('a', '+', 140), entry('b', '+', 12)}),
         list({entry('a', '+', 1)}, 1),
         rooms({{'a', 118}, {'b', 9}}),
         {140, 12, 0},
         {25, 0, 0},
         {118, 9, 0}},
        {"net by difference",
         list({entry('a', '+', 200), entry('b', '+', 10)}),
         list({entry('a', '+', 20)}),
         rooms({{'a', 5}}, 1),
         {200, 10, 0},
         {20, 0, 0},
         {190, 0, 0}},
        {"two lists by difference: the first one set is derived, no endless loop",
         list({entry('a', '+', 50)}, 1),
         list({entry('a', '+', 10)}, 1),
         rooms({{'a', 30}}),
         {40, 0, 0},
         {10, 0, 0},
         {30, 0, 0}},
    };
    for (const Case& c : cases) {
        auto* floor = new ZevaDbFloorArea;
        floor->setGFA(c.gfa);
        floor->setCFA(c.cfa);
        floor->setNFA(c.nfa);
        Abc g{}, k{}, n{};
        floor->areaGFA(g.a, g.b, g.c);
        floor->areaCFA(k.a, k.b, k.c);
        floor->areaNFA(n.a, n.b, n.c);
        expectAbc(g, c.gross, c.name);
        expectAbc(k, c.construction, c.name);
        expectAbc(n, c.net, c.name);
        delete floor;
    }

    // The 2016 rules: 'R' and 'S' only; external entries add their totals.
    auto* floor = new ZevaDbFloorArea;
    FloorArea gfa = list({entry('R', '+', 85.49), entry('S', '+', 4), entry('a', '+', 100)});
    gfa.extData.Add(ext(L"x.dwg", KvDbHandle(), 7, 7, 7, 1, 2));
    floor->setGFA(gfa);
    floor->setCFA(list({entry('R', '+', 10)}));
    floor->setNFA(rooms({{'R', 44.66}, {'R', 29.26}, {'b', 50}}, 1));
    double r = 0, s = 0;
    floor->areaGFA_2016(r, s);
    EXPECT_NEAR(r, 86.49, 1e-9);
    EXPECT_NEAR(s, 6.0, 1e-9);
    floor->areaNFA_2016(r, s);
    EXPECT_NEAR(r, 92.49 - 10.0, 1e-9) << "net by difference: gross minus construction";
    EXPECT_NEAR(s, 0.0, 1e-9);
    delete floor;
}

TEST_F(FloorAreaTest, EntriesRoundTripThroughADrawingAndKeepTheirRuleSet) {
    // Earlier rules with external entries: after reading, the room entries
    // carry no class yet, yet saving again must keep the a, b, c totals.
    auto* floor = new ZevaDbFloorArea;
    FloorArea gfa = list({entry('a', '-', 12.5)});
    gfa.dwgData[0].name = L"BGF 1";
    gfa.dwgData[0].story = L"EG";
    *gfa.dwgData[0].profile = qnttest::boxProfile(0, 0, 5, 2.5);
    gfa.dwgData[0].partIds.append(db->modelSpaceId());
    gfa.dwgData[0].partXrefIds.append(KvDbObjectId());
    gfa.dwgData[0].partHandles.Add(KvDbHandle(0x10));
    gfa.dwgData[0].partXrefHandles.Add(KvDbHandle());
    gfa.dwgData[0].partXrefPaths.Add(QzArray<KvDbHandle>());
    gfa.extData.Add(ext(L"C:\\other.dwg", KvDbHandle(0x2A), 1.5, 2.5, 3.5, 0, 0));
    floor->setGFA(gfa);
    floor->setCFA(list({entry('b', '+', 3)}));
    FloorAreaNFA nfa = rooms({{'a', 20}});
    nfa.dwgData[0].roomHandle = KvDbHandle(0x99);
    nfa.extData.Add(ext(L"C:\\net.dwg", KvDbHandle(0x2B), 4, 5, 6, 0, 0));
    floor->setNFA(nfa);
    floor->setStartPoint(KvGePoint2d(3, 4));
    const KvDbHandle handle = add(floor).handle();

    for (int round = 0; round < 2; ++round) {
        saveAndReopen("floor" + std::to_string(round) + ".dwg");
        KvDbObjectId id;
        ASSERT_EQ(db->getKvDbObjectId(id, false, handle), Korv::eOk);
        ZevaDbFloorArea* back = openFloor(id);
        ASSERT_NE(back, nullptr);
        const FloorArea& g = back->getGFA();
        ASSERT_EQ(g.dwgData.GetSize(), 1);
        EXPECT_EQ(g.dwgData[0].areaClass, L'a');
        EXPECT_EQ(g.dwgData[0].sign, '-');
        EXPECT_EQ(std::wstring(g.dwgData[0].name.GetString()), L"BGF 1");
        EXPECT_EQ(std::wstring(g.dwgData[0].story.GetString()), L"EG");
        EXPECT_NEAR(g.dwgData[0].profile->area(), 12.5, 1e-9);
        EXPECT_EQ(g.dwgData[0].partHandles.GetSize(), 1);
        ASSERT_EQ(g.extData.GetSize(), 1);
        EXPECT_EQ(g.extData[0].areaA, 1.5) << "round " << round;
        EXPECT_EQ(g.extData[0].areaC, 3.5) << "round " << round;
        EXPECT_EQ(g.extData[0].floorAreaHandle, KvDbHandle(0x2A));
        ASSERT_EQ(back->getNFA().dwgData.GetSize(), 1);
        EXPECT_EQ(back->getNFA().dwgData[0].roomHandle, KvDbHandle(0x99));
        EXPECT_EQ(back->getNFA().dwgData[0].area, 20.0);
        EXPECT_EQ(back->getNFA().extData[0].areaB, 5.0) << "round " << round;
        EXPECT_EQ(back->getCFA().dwgData[0].areaClass, L'b');
        EXPECT_EQ(back->startPoint(), KvGePoint2d(3, 4));
        back->close();
    }

    // Without entries of the drawing the external entries are filed in the 2016 form.
    auto* empty = new ZevaDbFloorArea;
    FloorArea only;
    only.extData.Add(ext(L"C:\\x.dwg", KvDbHandle(5), 0, 0, 0, 7.25, 1.75));
    only.byDifference = 1;
    empty->setGFA(only);
    const KvDbHandle emptyHandle = add(empty).handle();
    saveAndReopen("floor-ext.dwg");
    KvDbObjectId id;
    ASSERT_EQ(db->getKvDbObjectId(id, false, emptyHandle), Korv::eOk);
    ZevaDbFloorArea* back = openFloor(id);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getGFA().extData[0].areaR, 7.25);
    EXPECT_EQ(back->getGFA().extData[0].areaS, 1.75);
    EXPECT_EQ(back->getGFA().extData[0].areaA, 0.0);
    EXPECT_EQ(back->getGFA().byDifference, 1);
    back->close();
}

TEST_F(FloorAreaTest, OlderNewerDamagedAndOverlongRecords) {
    // Data version 6: no reference fields; every part gets null entries.
    auto writeV6 = [](KvDbDwgFiler* f, short framework, short version) {
        f->writeInt16(framework);
        if (framework >= 20 && framework <= 29) f->writeBool(true);
        f->writeInt16(version);
        f->writeHardPointerId(KvDbObjectId());
        f->writePoint2d(KvGePoint2d(1, 2));
        f->writeBoolean(false);
        f->writeUInt16(1); // one room entry
        f->writeSoftPointerId(KvDbObjectId());
        f->writeDouble(12.0);
        f->writeUInt16(0); // room externals
        f->writeUInt16(0);
        f->writeUInt16(1); // one gross entry
        f->writeString(L"G");
        f->writeString(L"");
        f->writeInt8('a');
        f->writeInt8('-');
        (void)qelDwgOutProfile(f, QelGeProfile());
        f->writeDouble(9.0);
        f->writeSoftPointerId(KvDbObjectId());
        f->writeString(L"OG");
        f->writeUInt16(2); // two parts
        f->writeSoftPointerId(KvDbObjectId());
        f->writeSoftPointerId(KvDbObjectId());
        f->writeUInt16(0);
        f->writeUInt16(0);
        f->writeUInt16(0); // construction
        f->writeUInt16(0);
        f->writeUInt16(0);
        f->writeUInt32(0); // categories
        f->writeUInt16(0); // hidden hatches
    };
    {
        RawFloor source, target;
        source.raw = [&](KvDbDwgFiler* f) { writeV6(f, 25, 6); };
        ASSERT_EQ(target.KvDbObject::copyFrom(&source), Korv::eOk);
        const FloorArea& g = target.getGFA();
        ASSERT_EQ(g.dwgData.GetSize(), 1);
        EXPECT_EQ(g.dwgData[0].sign, '-');
        EXPECT_EQ(g.dwgData[0].partXrefIds.length(), 2);
        EXPECT_EQ(g.dwgData[0].partXrefHandles.GetSize(), 2);
        EXPECT_EQ(g.dwgData[0].partXrefPaths.GetSize(), 2);
        EXPECT_TRUE(g.dwgData[0].xrefHandle.isNull());
        EXPECT_EQ(target.getNFA().dwgData[0].area, 12.0);
        EXPECT_EQ(target.startPoint(), KvGePoint2d(1, 2));
    }
    struct Case {
        const char* name;
        std::function<void(KvDbDwgFiler*)> write;
        Korv::ErrorStatus expected; // eOk: any failure
    };
    const Case cases[] = {
        {"framework 81", [&](KvDbDwgFiler* f) { writeV6(f, 81, 6); }, Korv::eNewerVersion},
        {"data version 10", [&](KvDbDwgFiler* f) { writeV6(f, 80, 10); }, Korv::eNewerVersion},
        {"count beyond the stream",
         [](KvDbDwgFiler* f) {
             f->writeInt16(80);
             f->writeInt16(9);
             f->writeHardPointerId(KvDbObjectId());
             f->writePoint2d(KvGePoint2d());
             f->writeBoolean(false);
             f->writeUInt16(60000);
             f->writeSoftPointerId(KvDbObjectId());
         },
         Korv::eOk},
        {"truncated",
         [](KvDbDwgFiler* f) {
             f->writeInt16(80);
             f->writeInt16(9);
             f->writeHardPointerId(KvDbObjectId());
         },
         Korv::eOk},
    };
    for (const Case& c : cases) {
        RawFloor source, target;
        target.setStartPoint(KvGePoint2d(7, 7));
        source.raw = c.write;
        const Korv::ErrorStatus es = target.KvDbObject::copyFrom(&source);
        if (c.expected != Korv::eOk) EXPECT_EQ(es, c.expected) << c.name;
        else EXPECT_NE(es, Korv::eOk) << c.name;
        EXPECT_EQ(target.startPoint(), KvGePoint2d(7, 7)) << c.name << ": nothing half-read";
    }

    // A list longer than its 16-bit count refuses the write.
    ZevaDbFloorArea big, target;
    FloorAreaNFA many;
    many.dwgData.SetSize(70000);
    big.setNFA(many);
    target.setStartPoint(KvGePoint2d(7, 7));
    EXPECT_EQ(target.KvDbObject::copyFrom(&big), Korv::eOutOfRange);
    EXPECT_EQ(target.startPoint(), KvGePoint2d(7, 7));
}

TEST_F(FloorAreaTest, DxfClonesAndReferences) {
    ZevaDbFloorArea floor;
    KvDbDxfFiler in(db.get());
    EXPECT_EQ(floor.dxfInFields(&in), Korv::eWrongDatabase);
    EXPECT_EQ(in.filerStatus(), Korv::eWrongDatabase);
    KvDbDxfFiler out(db.get());
    EXPECT_EQ(floor.dxfOutFields(&out), Korv::eNotApplicable) << "kept in a DXF file by its filed data";

    EXPECT_FALSE(ZevaDbFloorArea::mayDeepClone(0, db.get()));
    EXPECT_FALSE(ZevaDbFloorArea::mayDeepClone(8, db.get()));
    EXPECT_TRUE(ZevaDbFloorArea::mayDeepClone(1, db.get())) << "an explode into a drawing without floor area";
    EXPECT_TRUE(ZevaDbFloorArea::mayDeepClone(2, db.get()));
    const KvDbObjectId first = add(new ZevaDbFloorArea);
    kv::Transcript::instance().clear();
    EXPECT_FALSE(ZevaDbFloorArea::mayDeepClone(1, db.get()));
    EXPECT_FALSE(kv::Transcript::instance().text().empty()) << "the refusal is told on the command line";

    // The host's deep clone asks the floor area: no copy, no explode into a
    // drawing that has one (told once more), a copy into one that has none.
    KvDbDatabase empty;
    const struct {
        KvDb::DeepCloneType context;
        KvDbDatabase* into;
        bool copied;
    } clones[] = {{KvDb::kDcCopy, db.get(), false},
                  {KvDb::kDcObjects, db.get(), false},
                  {KvDb::kDcExplode, db.get(), false},
                  {KvDb::kDcExplode, &empty, true}};
    for (const auto& c : clones) {
        KvDbIdMapping map;
        map.setContext(c.context);
        KvDbObjectIdArray ids;
        ids.append(first);
        ASSERT_EQ(c.into->deepCloneObjects(ids, c.into->modelSpaceId(), map), Korv::eOk);
        KvDbIdPair pair;
        pair.setKey(first);
        EXPECT_EQ(map.compute(pair) && !pair.value().isNull(), c.copied) << c.context;
    }

    // Style: the standard style stands in; the same id changes nothing; a wrong class is refused.
    auto* styled = new ZevaDbFloorArea;
    const KvDbObjectId id = add(styled);
    ZevaDbFloorArea* f = openFloor(id, KvDb::kForWrite);
    ASSERT_NE(f, nullptr);
    const KvDbObjectId standard = f->styleId();
    EXPECT_FALSE(standard.isNull());
    EXPECT_EQ(f->setStyleId(KvDbObjectId()), Korv::eNullId);
    EXPECT_EQ(f->setStyleId(db->modelSpaceId()), Korv::eNotInDatabase);
    EXPECT_EQ(f->setStyleId(standard), Korv::eOk);
    EXPECT_EQ(f->styleClass(), ZevaDbAreaFloorStyle::desc());
    FloorArea gfa = list({entry('R', '+', 1)});
    gfa.dwgData[0].objectId = db->modelSpaceId();
    f->setGFA(gfa);
    KvArray<KvDbObjectId> refs;
    f->getReferencedObjects(refs);
    ASSERT_GE(refs.length(), 2);
    EXPECT_EQ(refs[0], standard);
    EXPECT_EQ(refs[1], db->modelSpaceId());
    f->close();
}

TEST_F(FloorAreaTest, ExternalDrawingsAreFollowedOnceAndBadFilesAddNothing) {
    setCollectionType(0);
    // B's gross area names A's drawing and A names B: a cycle.
    const std::wstring pathA = file("a.dwg"), pathB = file("b.dwg");
    KvDbHandle hA, hB;
    floorFile(
        "b.dwg",
        [&](ZevaDbFloorArea* f) {
            FloorArea g = list({entry('a', '+', 30)});
            g.extData.Add(ext(pathA, KvDbHandle(), 0, 0, 0, 0, 0));
            f->setGFA(g);
            f->setNFA(rooms({{'R', 4}}));
        },
        hB);
    floorFile(
        "a.dwg",
        [&](ZevaDbFloorArea* f) {
            FloorArea g = list({entry('a', '+', 100), entry('b', '-', 10)});
            g.extData.Add(ext(pathB, hB, 0, 0, 0, 0, 0));
            f->setGFA(g);
        },
        hA);
    std::filesystem::create_directories(tempDir() + "/folder.dwg");
    {
        std::ofstream junk(tempDir() + "/junk.dwg");
        junk << "not a drawing";
    }

    auto* floor = new ZevaDbFloorArea;
    FloorArea g = list({entry('a', '+', 1)});
    g.extData.Add(ext(pathA, hA, 0, 0, 0, 0, 0));
    g.extData.Add(ext(file("missing.dwg"), hA, 0, 0, 0, 0, 0));
    g.extData.Add(ext(file("folder.dwg"), hA, 0, 0, 0, 0, 0));
    g.extData.Add(ext(file("junk.dwg"), hA, 0, 0, 0, 0, 0));
    floor->setGFA(g);
    FloorAreaNFA n = rooms({{'R', 2}}); // an area without room
    n.extData.Add(ext(pathB, hB, 0, 0, 0, 0, 0));
    floor->setNFA(n);
    const KvDbObjectId id = add(floor);
    ZevaDbFloorArea* f = openFloor(id);
    ASSERT_NE(f, nullptr);
    double a = 0, b = 0, c = 0;
    f->computeArea(false, f->getGFA(), a, b, c, false);
    // 1 + A (100, -10) + B (30) + B's reference back to A is cut.
    EXPECT_NEAR(a, 131.0, 1e-9);
    EXPECT_NEAR(b, -10.0, 1e-9);
    double r = 0, s = 0;
    f->computeAreaNFA_2016(r, s);
    EXPECT_NEAR(r, 6.0, 1e-9) << "the own area without room and B's (read back as class R)";
    f->close();

    // The record's external entry: statuses and totals.
    auto workingHasFloorStyles = [&]() {
        KvDbDictionary* named = nullptr;
        EXPECT_EQ(db->getNamedObjectsDictionary(named, KvDb::kForRead), Korv::eOk);
        const bool has = named->has(L"QZ_AREA_FLOOR_STYLES");
        named->close();
        return has;
    };
    const bool stylesBefore = workingHasFloorStyles();
    JnDbFloorPlanAreaExtData e;
    EXPECT_EQ(e.initData(kGFA), Korv::eBadInput);
    e.path = file("missing.dwg").c_str();
    EXPECT_EQ(e.initData(kGFA), Korv::eBadInput);
    e.path = file("folder.dwg").c_str();
    EXPECT_EQ(e.initData(kGFA), Korv::eBadInput);
    {
        KvDbDatabase none;
        ASSERT_EQ(none.saveAs(file("none.dwg").c_str()), Korv::eOk);
    }
    e.path = file("none.dwg").c_str();
    EXPECT_EQ(e.initData(kGFA), Korv::eDataMissing);
    EXPECT_EQ(e.areaA, 0.0);
    e.path = pathA.c_str();
    ASSERT_EQ(e.initData(kGFA), Korv::eOk);
    EXPECT_NEAR(e.areaA, 130.0, 1e-9) << "A with B, B's way back to A cut";
    EXPECT_NEAR(e.areaB, -10.0, 1e-9);
    EXPECT_EQ(e.floorAreaHandle, hA);
    EXPECT_EQ(workingHasFloorStyles(), stylesBefore) << "reading other drawings leaves the working drawing alone";
}

TEST_F(FloorAreaTest, RoomsSortIntoStandardAndCustomCategories) {
    QzArray<CString> keys;
    ZevaDbFloorArea::getStandardUsageType(keys);
    ZevaDbFloorArea::getStandardUsageType(keys);
    ASSERT_EQ(keys.GetSize(), 12);
    QzArray<CString> divisions;
    ZevaDbFloorArea::getStandardNFADivision(divisions);
    ASSERT_EQ(divisions.GetSize(), 10);
    // First five characters without trailing blanks; the last text whole.
    for (INT_PTR i = 0; i + 1 < 6; ++i) {
        const std::wstring k = keys[i].GetString();
        EXPECT_LE(k.size(), 5u + 3u) << i;
        EXPECT_NE(k[k.size() - 4], L' ') << i;
    }
    EXPECT_GT(std::wstring(divisions[9].GetString()).size(), 3u);

    auto room = [&](const CString& usage, const CString& division) {
        auto* r = new ZevaDbAreaRoom;
        r->setUsageType(usage.Left(usage.GetLength() - 3).GetString());
        r->setNFADivision(division.Left(division.GetLength() - 3).GetString());
        return add(r);
    };
    const KvDbObjectId r1 = room(keys[0], divisions[0]);
    const KvDbObjectId r2 = room(L"Werkstatt_UT", L"Keine_DV");
    FloorAreaNFA n;
    for (KvDbObjectId id : {r1, r2}) {
        JnDbFloorPlanAreaDwgDataNFA e;
        e.roomId = id;
        n.dwgData.Add(e);
    }
    JnDbFloorPlanAreaDwgDataNFA gone; // a room that does not open stays in the list only
    n.dwgData.Add(gone);

    for (int type : {0, 2}) {
        setCollectionType(type);
        auto* floor = new ZevaDbFloorArea;
        floor->setNFA(n);
        EXPECT_EQ(floor->getNFA().dwgData.GetSize(), 3);
        KvArray<KvDbObjectId> got;
        floor->getRoomsOnCategory(keys[0], got);
        floor->getRoomsOnCategory(L"CUSTOM_UT", got);
        ASSERT_EQ(got.length(), 2) << type;
        EXPECT_EQ(got[0], r1);
        EXPECT_EQ(got[1], r2);
        KvArray<KvDbObjectId> dv;
        floor->getRoomsOnCategory(divisions[0], dv);
        floor->getRoomsOnCategory(L"CUSTOM_DV", dv);
        EXPECT_EQ(dv.length(), type == 2 ? 0 : 2) << "the 2016 rules have no divisions";
        const int before = floor->categoryCount();
        floor->getRoomsOnCategory(L"nothing", dv);
        EXPECT_EQ(floor->categoryCount(), before) << "asking inserts no key";
        delete floor;
    }
}

TEST_F(FloorAreaTest, RecordEntriesTakeClassAreaAndStoriesFromTheDrawing) {
    JnDbAreaFloorData record;
    FloorArea g = list({entry('R', '+', 1), entry('R', '+', 1)});
    g.dwgData[0].story = L"EG";
    g.dwgData[1].story = L"OG";
    record.setGFA(g);
    FloorArea c = list({entry('R', '+', 1)});
    c.dwgData[0].story = L"EG";
    record.setCFA(c);
    FloorAreaNFA n = rooms({{'R', 1}});
    n.dwgData[0].level = L"DG";
    record.setNFA(n);
    QzArray<CString> stories;
    stories.Add(L"OG");
    record.getStories(stories);
    ASSERT_EQ(stories.GetSize(), 3);
    EXPECT_EQ(std::wstring(stories[1].GetString()), L"EG");
    EXPECT_EQ(std::wstring(stories[2].GetString()), L"DG");

    for (int type : {2, 0}) {
        setCollectionType(type);
        JnDbFloorPlanAreaDwgData e = entry('S', '+', 5);
        e.story = L"EG";
        *e.profile = qnttest::boxProfile(0, 0, 10.3, 8.3);
        e.initData(kGFA);
        EXPECT_EQ(e.areaClass, type == 2 ? L'R' : L'a');
        EXPECT_NEAR(e.area, 85.49, 1e-9);
        EXPECT_TRUE(e.story.IsEmpty());
        EXPECT_NEAR(e.profile->area(), 85.49, 1e-9) << "the gross entry keeps its outline";
        JnDbFloorPlanAreaDwgData empty = entry('R', '+', 3.14159);
        empty.initData(kNFA);
        EXPECT_NEAR(empty.area, 3.14, 1e-9) << "no outline: the old area, rounded";
    }
}

// An entry's area is taken as the forms show it, to the area precision (2) with an exact half
// away from zero, also where the outline lies far from the origin: 1.00 x 1.545 = 1.545 gives
// 1.55 (printf gave 1.54), 1.00 x 2.295 = 2.295 gives 2.30 (2.29), 1.50 x 1.03 = 1.545 at
// (3,500,000, 5,800,000) gives 1.55, and 10.30 x 8.30 = 85.49 stays 85.49.
TEST_F(FloorAreaTest, AnEntrysAreaIsTakenAsTheFormsShowIt) {
    const struct {
        double x, y, w, h, shown;
    } cases[] = {{0, 0, 1.0, 1.545, 1.55},
                 {0, 0, 1.0, 2.295, 2.30},
                 {3500000, 5800000, 1.5, 1.03, 1.55},
                 {0, 0, 10.3, 8.3, 85.49}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " at " << c.x);
        JnDbFloorPlanAreaDwgData e = entry('R', '+', 0);
        *e.profile = qnttest::boxProfile(c.x, c.y, c.w, c.h);
        e.initData(kGFA);
        EXPECT_DOUBLE_EQ(e.area, c.shown);
    }
}

TEST_F(FloorAreaTest, UpdateFollowsRoomsOutlinesAndTheRuleSet) {
    setCollectionType(2);
    auto makeRoom = [&](double w, double h, int type, const wchar_t* usage) {
        auto* r = new ZevaDbAreaRoom;
        r->setProfile(qnttest::boxProfile(0, 0, w, h));
        r->setCollectionType(static_cast<ZevaDbAreaRoom::CollectionType>(type));
        r->setUsageType(usage);
        return add(r);
    };
    const KvDbObjectId roomA = makeRoom(6.7, 6.665671641791045, 2, L"Wohnen");
    const KvDbObjectId roomB = makeRoom(5.32, 5.5, 2, L"Wohnen");
    const KvDbObjectId other = makeRoom(2, 2, 0, L"Wohnen");
    double livingA = 0, livingB = 0;
    for (auto [id, out] : {std::pair{roomA, &livingA}, std::pair{roomB, &livingB}}) {
        ZevaDbAreaRoom* r = nullptr;
        ASSERT_EQ(ZevaDbAreaRoom::open(r, id, KvDb::kForRead), Korv::eOk);
        *out = r->livingAreaWithoutAccountability();
        r->close();
    }

    auto* floor = new ZevaDbFloorArea;
    FloorArea g = list({entry('a', '+', 5), entry('R', '+', 0)});
    *g.dwgData[1].profile = qnttest::boxProfile(0, 0, 10.3, 8.3);
    floor->setGFA(g);
    floor->setCFA(list({entry('R', '+', 0)}, 1));
    FloorAreaNFA n;
    for (KvDbObjectId id : {roomA, roomB, other}) {
        JnDbFloorPlanAreaDwgDataNFA e;
        e.roomId = id;
        n.dwgData.Add(e);
    }
    floor->setNFA(n);
    const KvDbObjectId id = add(floor);

    ZevaDbFloorArea* f = openFloor(id, KvDb::kForWrite);
    ASSERT_NE(f, nullptr);
    f->updateData();
    ASSERT_EQ(f->getGFA().dwgData.GetSize(), 1) << "the earlier rules' entry goes";
    EXPECT_NEAR(f->getGFA().dwgData[0].area, 85.49, 1e-9);
    ASSERT_EQ(f->getNFA().dwgData.GetSize(), 2) << "the room of the other rule set goes";
    EXPECT_NEAR(f->getNFA().dwgData[0].area, livingA, 1e-9);
    EXPECT_EQ(std::wstring(f->getNFA().dwgData[1].usageType.GetString()), L"Wohnen");
    EXPECT_NEAR(f->getCFA().dwgData[0].area, 85.49 - livingA - livingB, 1e-9) << "construction by difference";
    double r = 0, s = 0;
    f->areaNFA_2016(r, s);
    EXPECT_NEAR(r, livingA + livingB, 1e-9);
    f->close();

    // A room erased: its entry and its categories go.
    {
        ZevaDbFloorArea* w = openFloor(id, KvDb::kForWrite);
        w->setNFA(w->getNFA());
        w->close();
    }
    ZevaDbAreaRoom* b = nullptr;
    ASSERT_EQ(ZevaDbAreaRoom::open(b, roomB, KvDb::kForWrite), Korv::eOk);
    f = openFloor(id);
    f->message(b, 2);
    EXPECT_FALSE(f->isWriteEnabled()) << "back to read";
    ASSERT_EQ(f->getNFA().dwgData.GetSize(), 1);
    EXPECT_EQ(f->getNFA().dwgData[0].roomId, roomA);
    KvArray<KvDbObjectId> custom;
    f->getRoomsOnCategory(L"CUSTOM_UT", custom);
    ASSERT_EQ(custom.length(), 1);
    EXPECT_EQ(custom[0], roomA);
    f->close();
    b->close();

    // A new usage type moves the room to its key.
    QzArray<CString> keys;
    ZevaDbFloorArea::getStandardUsageType(keys);
    ZevaDbAreaRoom* a = nullptr;
    ASSERT_EQ(ZevaDbAreaRoom::open(a, roomA, KvDb::kForWrite), Korv::eOk);
    a->setUsageType(keys[1].Left(keys[1].GetLength() - 3).GetString());
    f = openFloor(id);
    f->message(a, 1);
    KvArray<KvDbObjectId> moved, left;
    f->getRoomsOnCategory(keys[1], moved);
    f->getRoomsOnCategory(L"CUSTOM_UT", left);
    EXPECT_EQ(moved.length(), 1);
    EXPECT_EQ(left.length(), 0);
    f->close();
    a->close();
}

TEST_F(FloorAreaTest, EntriesOfAnUnloadedReferenceWaitUntilItResolves) {
    setCollectionType(2);
    const QelGeProfile box = qnttest::boxProfile(0, 0, 4, 5);
    const KvDbHandle roomHandle = qnttest::saveDrawingWithRoom(file("rooms.dwg"), &box);
    ASSERT_FALSE(roomHandle.isNull());
    KvDbObjectId block;
    ASSERT_EQ(kvdbAttachXref(db.get(), file("rooms.dwg").c_str(), L"ROOMS", block), Korv::eOk);
    const KvDbObjectId refId = add(new KvDbBlockReference({0, 0, 0}, block));
    ZevaDbApp::updateXRefsData();

    auto* floor = new ZevaDbFloorArea;
    FloorAreaNFA n;
    JnDbFloorPlanAreaDwgDataNFA e;
    e.xrefId = block;
    e.xrefHandle = refId.handle();
    e.roomHandle = roomHandle;
    n.dwgData.Add(e);
    floor->setNFA(n);
    const KvDbObjectId id = add(floor);

    KvDbObjectIdArray blocks;
    blocks.append(block);
    ASSERT_EQ(kvdbUnloadXrefs(db.get(), blocks), Korv::eOk);
    ZevaDbFloorArea* f = openFloor(id, KvDb::kForWrite);
    f->updateXRefIds();
    ASSERT_EQ(f->getNFA().dwgData.GetSize(), 1) << "kept while the reference is unloaded";
    EXPECT_TRUE(f->getNFA().dwgData[0].roomId.isNull());
    f->close();

    ASSERT_EQ(kvdbReloadXrefs(db.get(), blocks), Korv::eOk);
    f = openFloor(id, KvDb::kForWrite);
    f->updateXRefIds();
    ASSERT_EQ(f->getNFA().dwgData.GetSize(), 1);
    EXPECT_FALSE(f->getNFA().dwgData[0].roomId.isNull()) << "resolved again";
    EXPECT_TRUE(f->updateDwgDataNFA());
    EXPECT_NEAR(f->getNFA().dwgData[0].area, 20.0, 1e-9) << "refreshed from the referenced drawing's file";
    f->close();
}

TEST_F(FloorAreaTest, ManagerCreatesReadsWritesAndSwitches) {
    JnDbAreaFloorManager& manager = JnDbAreaFloorManager::instance();
    setCollectionType(2);
    auto* other = new ZevaDbAreaRoom;
    other->setCollectionType(ZevaDbAreaRoom::kDin277_1987);
    add(other);
    auto* own = new ZevaDbAreaRoom;
    own->setProfile(qnttest::boxProfile(0, 0, 4, 5));
    own->setRoomNumber(L"0.01");
    const KvDbObjectId ownId = add(own);
    QzArray<JnDbFloorPlanAreaDwgDataNFA> rooms;
    ASSERT_EQ(manager.collectRoomData(rooms), Korv::eOk);
    ASSERT_EQ(rooms.GetSize(), 1) << "only rooms of the drawing's rule set";
    EXPECT_EQ(rooms[0].roomId, ownId);
    EXPECT_EQ(std::wstring(rooms[0].roomNumber.GetString()), L"0.01");

    JnDbAreaFloorData data;
    data.setCFA(list({entry('R', '+', 3)}, 1));
    data.setGFA(list({entry('R', '+', 9)}, 1));
    data.setLayer(L"ignored");
    ZevaDbFloorArea* floor = nullptr;
    ASSERT_EQ(manager.createFloorArea(data, floor), Korv::eOk);
    EXPECT_NE(data.state(), 0u) << "the caller's record is not changed";
    EXPECT_EQ(floor->getGFA().byDifference, 1);
    EXPECT_EQ(floor->getCFA().byDifference, 0) << "only the first list set by difference stays so";
    const KvDbObjectId id = add(floor);

    // A mask of 0 changes nothing; after writing the mask is 0.
    ZevaDbFloorArea* f = openFloor(id, KvDb::kForWrite);
    JnDbAreaFloorData none;
    EXPECT_EQ(manager.setFloorData(f, none), Korv::eOk);
    EXPECT_EQ(f->getGFA().dwgData.GetSize(), 1);
    JnDbAreaFloorData back;
    ASSERT_EQ(manager.getFloorData(f, back), Korv::eOk);
    EXPECT_EQ(back.state(), 0u);
    EXPECT_FALSE(back.getGFA().dwgData[0].isSummed) << "the gross area is derived";
    EXPECT_TRUE(back.getCFA().dwgData[0].isSummed);
    f->close();

    // Switches: without the global areas dictionary 137 and nothing changes.
    bool on = true;
    EXPECT_EQ(manager.getFloorAutoUpdate(on), Korv::eCannotAdd);
    EXPECT_TRUE(on);
    EXPECT_EQ(manager.toggleFloorAreaHatching(), Korv::eCannotAdd);

    // The style keeps its extended description through the drawing.
    ZevaDbAreaFloorStyle* style = nullptr;
    JnDbAreaFloorStyleData styleData;
    styleData.description = L"Geschossfläche nach DIN 277";
    ASSERT_EQ(manager.createStyle(styleData, style), Korv::eOk);
    JnDbAreaFloorStyleData read;
    EXPECT_EQ(manager.getStyleData(style, read), Korv::eOk);
    EXPECT_EQ(std::wstring(read.description.GetString()), L"Geschossfläche nach DIN 277");
    ZevaDbAreaFloorStyle copy;
    ASSERT_EQ(copy.KvDbObject::copyFrom(style), Korv::eOk);
    EXPECT_EQ(std::wstring(copy.extDescription().GetString()), L"Geschossfläche nach DIN 277");
    delete style;
    ZevaDbFloorArea* first = manager.openFloorArea(KvDb::kForRead, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->objectId(), id);
    first->close();
}

TEST_F(FloorAreaTest, ConstructionAreaOfEachGridAssemblyKindIsItsPlanSection) {
    // Each kind 3.00 long, 0.20 deep, 2.50 high; one more of each stands on a storey at
    // 3.00, above the fallback plane at half its height, and gives no outline.
    auto make = [&](QelDbGridAssembly* a, double z) {
        EXPECT_EQ(a->setBaseline(KvGePoint3d(2, 1, z), KvGePoint3d(5, 1, z)), Korv::eOk);
        EXPECT_EQ(a->setDepth(0.2), Korv::eOk);
        EXPECT_EQ(a->setHeight(2.5), Korv::eOk);
        return add(a);
    };
    struct Case {
        const char* kind;
        KvDbObjectId id;
        double area;
    };
    const Case cases[] = {
        {"curtain wall", make(new QelDbCurtainWallLayout, 0), 0.6},
        {"curtain-wall unit", make(new QelDbCurtainWallUnit, 0), 0.6},
        {"window assembly", make(new QelDbWindowAssembly, 0), 0.6},
        {"raised curtain wall", make(new QelDbCurtainWallLayout, 3), 0.0},
        {"raised curtain-wall unit", make(new QelDbCurtainWallUnit, 3), 0.0},
        {"raised window assembly", make(new QelDbWindowAssembly, 3), 0.0},
    };
    auto* floor = new ZevaDbFloorArea;
    FloorArea cfa;
    for (const Case& c : cases) {
        JnDbFloorPlanAreaDwgData e = entry('R', '+', 99);
        e.objectId = c.id;
        cfa.dwgData.Add(e);
    }
    floor->setCFA(cfa);
    const KvDbObjectId id = add(floor);
    ZevaDbFloorArea* f = openFloor(id, KvDb::kForWrite);
    ASSERT_NE(f, nullptr);
    f->setProfileCFA();
    const FloorArea& back = f->getCFA();
    ASSERT_EQ(back.dwgData.GetSize(), 6);
    for (INT_PTR i = 0; i < back.dwgData.GetSize(); ++i) {
        const Case& c = cases[i];
        EXPECT_NEAR(back.dwgData[i].area, c.area, 1e-9) << c.kind;
        EXPECT_EQ(back.dwgData[i].profile->numRings() > 0, c.area > 0) << c.kind;
    }
    f->close();
}

} // namespace
