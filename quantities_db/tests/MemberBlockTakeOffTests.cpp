// The take-off of members (columns, beams, braces), stairs, railings, blocks, multi-view
// blocks and 2D curves, and the numbered descriptions of a finished take-off.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "QntTestUtil.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseDbTesting/DtlCompManagerDouble.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/JnDbPropSetsManager.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManagerImp.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "ZevaQuantitiesDb/ZevaIfFreeform.h"
#include "ZevaQuantitiesDb/ZevaIfStructure.h"
#include "../src/calc/JnDbQntCalculationChain.h"
#include "../src/calc/PartTake.h"
#include "kvdb/KvDbAttribute.h"
#include "kvdb/KvDbEntities.h"
#include "kvmksample/SampleScene.h"
#include "qelarch/QelDbDispRepMassGroup.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbMvBlock.h"
#include "testkit/ModelSpace.h"

namespace {

CString text(unsigned id) { return CString(qnttest::moduleText(id).c_str()); }

// A polyline of a class derived from the host's: never a 2D element.
class DerivedPolyline : public KvDbPolyline {
public:
    KV_DECLARE_MEMBERS(DerivedPolyline);
    DerivedPolyline() = default;
};
KV_DEFINE_MEMBERS_CREATABLE(DerivedPolyline, KvDbPolyline, 0, 0, 0, nullptr, nullptr)

// The structure adapter with a fault for every member.
struct ThrowingStructure : ZevaIfStructure {
    Korv::ErrorStatus getQuantities(const uint64_t&, const uint64_t&, QzQuantitiesData*&, const QzDbObjectId&, bool,
                                    bool, QzArray<uint16_t>) override {
        throw std::runtime_error("member fault");
    }
};

// The freeform adapter that notes what every quantity call was asked, and answers a roof
// record for roofs and a solid record for the rest.
struct NotingFreeform : ZevaIfFreeform {
    struct Call {
        unsigned long long word1;
        bool stateFilter, stateFilterOff;
        INT_PTR states;
    };
    std::vector<Call> calls;
    bool roofRecords = false;
    Korv::ErrorStatus getQuantities(const unsigned long long& flags1, const unsigned long long&,
                                    QzQuantitiesData*& record, bool stateFilter, bool stateFilterOff,
                                    QzArray<uint16_t> states) override {
        calls.push_back({flags1, stateFilter, stateFilterOff, states.GetSize()});
        record = roofRecords ? static_cast<QzQuantitiesData*>(new QzQntRoofData) : new QzQnt3dSolidData;
        return Korv::eOk;
    }
};

struct ManagerProbe : JnDbQntBpCalculationManager {
    void useStructure(ZevaIfStructure* adapter) { structureAdapter = adapter; }
    void useFreeform(ZevaIfFreeform* adapter) { freeformAdapter = adapter; }
};

struct PartTakeOffTest : QntTest {
    bool derivedClass = false;
    ManagerProbe manager;
    JnDbQntCalculationManagerImp::EntityList entities;
    QzArray<QzDbObjectId> ids;
    QzArray<QzQntEntityData> records;
    uint64_t all = ~uint64_t(0), none = 0;

    void TearDown() override {
        closeAll();
        if (derivedClass) DerivedPolyline::rxUninit();
        QntTest::TearDown();
    }
    void build(const std::string& scene) {
        kvsample::SceneResult result;
        ASSERT_EQ(kvsample::buildScene(db.get(), scene, result), Korv::eOk) << result.error;
    }
    void closeAll() {
        for (INT_PTR i = 0; i < opened.GetSize(); ++i) opened[i]->close();
        opened.RemoveAll();
        entities.RemoveAll();
        ids.RemoveAll();
    }
    void openAll() {
        closeAll();
        ASSERT_EQ(manager.bindAdapters(), Korv::eOk);
        KvDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead), Korv::eOk);
        const KvDbObjectIdArray list = ms->entityIds();
        ms->close();
        for (int i = 0; i < list.length(); ++i) {
            KvDbEntity* e = nullptr;
            ASSERT_EQ(kvdbOpenObject(e, list[i], KvDb::kForRead), Korv::eOk);
            entities.Add(e);
            opened.Add(e);
            ids.Add(QzDbObjectId(list[i], KvDbHandle(), QzArray<KvDbHandle>()));
        }
    }
    KvDbObjectId polyline(double w, double h, bool closed, KvDbPolyline* p = nullptr) {
        if (p == nullptr) p = new KvDbPolyline();
        (void)p->addVertexAt(0, KvGePoint2d(0, 0));
        (void)p->addVertexAt(1, KvGePoint2d(w, 0));
        (void)p->addVertexAt(2, KvGePoint2d(w, h));
        (void)p->addVertexAt(3, KvGePoint2d(0, h));
        p->setClosed(closed);
        return testkit::appendToModelSpace(*db, p);
    }
    KvDbObjectId block(const wchar_t* name) {
        KvDbObjectId id;
        KvDbObjectPointer<KvDbBlockTable> bt(db->blockTableId(), KvDb::kForWrite);
        auto* b = new KvDbBlockTableRecord();
        EXPECT_EQ(b->setName(name), Korv::eOk);
        EXPECT_EQ(bt->add(id, b), Korv::eOk);
        b->close();
        return id;
    }
    JnDbQntCalculationManagerImp::EntityList opened;
};

TEST_F(PartTakeOffTest, MembersStairsAndRailingsOfTheHouse) {
    build(qnttest::sceneText("house-members.scene"));
    auto* brace = new QelsDbMember;
    ASSERT_EQ(brace->set(KvGePoint3d(1, 1, 0), KvGePoint3d(2, 1, 2), QelsDbMember::kBrace), Korv::eOk);
    ASSERT_EQ(brace->setSection(0.1, 0.1), Korv::eOk);
    testkit::appendToModelSpace(*db, brace);
    openAll();
    ASSERT_EQ(manager.calculateColumnQuantities(entities, ids, all, all, records, false, {}), Korv::eOk);
    ASSERT_EQ(records.GetSize(), 1);
    const QzQntEntityData column = records[0];
    EXPECT_EQ(column.type(), QzQntEntityType::kColumn);
    EXPECT_EQ(column.description(), text(8026));
    ASSERT_NE(column.quantities(), nullptr);
    ASSERT_EQ(column.subAreaArray().GetSize(), 1);
    const QzQntSubAreaData& sub = column.subAreaArray()[0];
    EXPECT_EQ(sub.subEntity(), zeva::kSubAreaColumn);
    EXPECT_EQ(sub.type(), 2);
    EXPECT_EQ(sub.name(), text(2003));
    const QzQuantitiesData* own = sub.quantities();
    EXPECT_TRUE(column.quantities()->isEqual(own));

    ASSERT_EQ(manager.calculateBeamQuantities(entities, ids, all, all, records, false, {}), Korv::eOk);
    ASSERT_EQ(records.GetSize(), 3) << "the beam and the brace";
    EXPECT_EQ(records[1].type(), QzQntEntityType::kBeam);
    EXPECT_EQ(records[2].type(), QzQntEntityType::kBeam);
    EXPECT_EQ(records[2].subAreaArray()[0].subEntity(), zeva::kSubAreaBeam);

    ASSERT_EQ(manager.calculateStairQuantities(entities, ids, all, all, records), Korv::eOk);
    ASSERT_EQ(manager.calculateRailingQuantities(entities, ids, all, all, records), Korv::eOk);
    ASSERT_EQ(records.GetSize(), 5);
    EXPECT_EQ(records[3].type(), QzQntEntityType::kStair);
    EXPECT_EQ(records[3].description(), text(8204));
    EXPECT_NE(dynamic_cast<const QzQntStairData*>(records[3].quantities()), nullptr);
    EXPECT_EQ(records[4].type(), QzQntEntityType::kRailing);
    EXPECT_NE(dynamic_cast<const QzQntRailingData*>(records[4].quantities()), nullptr);

    // A brace (member kind 2) is numbered under its own text.
    QzArray<QzQntEntityData> numbered = records;
    EXPECT_EQ(manager.numberEntityDescriptions(numbered), 0);
    EXPECT_EQ(numbered[1].description(), text(8027) + L"1_Traeger");
    EXPECT_EQ(numbered[2].description(), text(8191) + L"1") << "no style to follow the number: no \"_\"";

    // Without the refurbishment module no mass element is a breakthrough.
    const INT_PTR before = records.GetSize();
    EXPECT_EQ(
        manager.calculateBreakThroughQuantities(entities, ids, all, all, records, QzRangeBpType::kNewBreakThrough),
        Korv::eOk);
    EXPECT_EQ(
        manager.calculateBreakThroughQuantities(entities, ids, all, all, records, QzRangeBpType::kClosedBreakThrough),
        Korv::eOk);
    EXPECT_EQ(records.GetSize(), before);
}

TEST_F(PartTakeOffTest, AMemberFaultLeavesTheMemberAndTheRunGoesOn) {
    build(qnttest::sceneText("house-members.scene"));
    openAll();
    ThrowingStructure faulty;
    manager.useStructure(&faulty);
    const INT_PTR count = ids.GetSize();
    EXPECT_NO_THROW(
        { EXPECT_EQ(manager.calculateColumnQuantities(entities, ids, all, all, records, false, {}), Korv::eOk); });
    EXPECT_EQ(records.GetSize(), 0);
    EXPECT_EQ(ids.GetSize(), count) << "the column stays for a later calculator";
    manager.useStructure(nullptr);
}

TEST_F(PartTakeOffTest, CurvesAreTwoDimensionalElementsByExactClass) {
    DerivedPolyline::rxInit();
    derivedClass = true;
    const KvDbObjectId closed = polyline(4, 3, true);
    const KvDbObjectId open = polyline(4, 3, false);
    const KvDbObjectId derived = polyline(4, 3, true, new DerivedPolyline());
    testkit::appendToModelSpace(*db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(3, 4, 0)));
    testkit::appendToModelSpace(*db, new KvDbCircle(KvGePoint3d(0, 0, 0), KvGeVector3d::kZAxis, 1.0));
    openAll();
    ASSERT_EQ(manager.calculate2dElementQuantities(entities, ids, all, all, records), Korv::eOk);
    ASSERT_EQ(records.GetSize(), 4);
    const auto* first = dynamic_cast<const QzQnt2dElementsData*>(records[0].quantities());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(records[0].entityId().getId(), closed);
    EXPECT_EQ(records[0].description(), text(8144));
    EXPECT_EQ(first->kind, 1u);
    EXPECT_NEAR(first->length, 14.0, 1e-9);
    EXPECT_NEAR(first->area, 12.0, 1e-9);
    const auto* second = dynamic_cast<const QzQnt2dElementsData*>(records[1].quantities());
    EXPECT_EQ(records[1].entityId().getId(), open);
    EXPECT_NEAR(second->length, 11.0, 1e-9) << "three sides";
    EXPECT_EQ(second->area, 0.0);
    const auto* line = dynamic_cast<const QzQnt2dElementsData*>(records[2].quantities());
    EXPECT_EQ(line->kind, 0u);
    EXPECT_NEAR(line->length, 5.0, 1e-9);
    const auto* circle = dynamic_cast<const QzQnt2dElementsData*>(records[3].quantities());
    EXPECT_EQ(circle->kind, 4u);
    EXPECT_NEAR(circle->area, 3.14159265358979, 1e-9);
    ASSERT_EQ(ids.GetSize(), 1);
    EXPECT_EQ(ids[0].getId(), derived);
}

TEST_F(PartTakeOffTest, ARecordThatCannotBeAllocatedEndsTheWalkWithSix) {
    const KvDbObjectId first = polyline(4, 3, true);
    const KvDbObjectId second = polyline(2, 2, true);
    const KvDbObjectId third = polyline(1, 1, true);
    openAll();
    // The calculators' walk, with a rule whose second record cannot be allocated.
    int made = 0;
    zq::calc::PartRule rule;
    rule.typeCode = QzQntEntityType::k2dElement;
    rule.describe = [](KvDbEntity*) { return CString(L"Polylinie"); };
    rule.measure = [&made](KvDbEntity*, const QzDbObjectId&, QzQuantitiesData*& out) {
        if (++made == 2) throw std::bad_alloc();
        out = new QzQnt2dElementsData();
        return Korv::eOk;
    };
    Korv::ErrorStatus status = Korv::eOk;
    EXPECT_NO_THROW(
        status = zq::calc::takeObjects(manager, entities, ids, all, all, records, [&](KvDbEntity*) { return &rule; }));
    EXPECT_EQ(status, Korv::eNotCreated);
    ASSERT_EQ(records.GetSize(), 1) << "the curve before stays measured";
    EXPECT_EQ(records[0].entityId().getId(), first);
    ASSERT_EQ(ids.GetSize(), 2) << "the rest stays in the lists, in order";
    EXPECT_EQ(ids[0].getId(), second);
    EXPECT_EQ(ids[1].getId(), third);
    EXPECT_EQ(entities.GetSize(), 2);
}

TEST_F(PartTakeOffTest, BlocksAskTheDetailManagerOncePerNameAndFlattenValues) {
    const KvDbObjectId table = block(L"TISCH");
    {
        KvDbObjectPointer<KvDbBlockTableRecord> b(table, KvDb::kForWrite);
        auto* definition = new KvDbAttributeDefinition(KvGePoint3d(0, 0, 0), L"x", L"MAT", L"Material");
        ASSERT_EQ(b->appendKvDbEntity(definition), Korv::eOk);
        definition->close();
    }
    for (int i = 0; i < 2; ++i) {
        auto* ref = new KvDbBlockReference(KvGePoint3d(i, 0, 0), table);
        ASSERT_EQ(ref->appendAttribute(new KvDbAttribute(KvGePoint3d(0, 0, 0), L"Eiche\nmassiv", L"MAT")), Korv::eOk);
        testkit::appendToModelSpace(*db, ref);
    }
    auto* details = new testkit::DtlCompManagerDouble();
    manager.adoptHelperObject(details);
    openAll();
    ASSERT_EQ(manager.calculateBlockQuantities(entities, ids, all, all, records), Korv::eOk);
    ASSERT_EQ(records.GetSize(), 2);
    EXPECT_EQ(details->calls, 1);
    for (INT_PTR i = 0; i < 2; ++i) {
        const auto* b = dynamic_cast<const QzQntBlockData*>(records[i].quantities());
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(records[i].type(), QzQntEntityType::kBlock);
        EXPECT_EQ(records[i].description(), CString(L"TISCH"));
        EXPECT_EQ(b->dtlCompName, CString(L"Detail"));
        EXPECT_EQ(b->attTags, CString(L"MAT"));
        EXPECT_EQ(b->attPrompts, CString(L"Material"));
        EXPECT_EQ(b->attValues, CString(L"Eiche massiv"));
    }
    manager.adoptHelperObject(nullptr);
    delete details;
}

TEST_F(PartTakeOffTest, NumberedDescriptions) {
    const CString wall = text(8054), roof = text(8058), window = text(8055), opening = text(8057);
    auto record = [](QzQntEntityType type, const CString& description, QzQuantitiesData* q) {
        QzQntEntityData r;
        r.setType(type);
        r.setDescription(description);
        if (q != nullptr) {
            q->styleName = L"S";
            r.setQuantities(q);
            delete q;
        }
        return r;
    };
    QzArray<QzQntEntityData> list;
    list.Add(record(QzQntEntityType::kWall, wall, new QzQntWallData));
    list.Add(record(QzQntEntityType::kWall, L"Mine", new QzQntWallData));
    list.Add(record(QzQntEntityType::kWall, wall, new QzQntWallData));
    list.Add(record(QzQntEntityType::kRoof, roof, nullptr));
    list.Add(record(QzQntEntityType::kRoof, L"Mine", nullptr));
    list.Add(record(QzQntEntityType::kRoof, roof, nullptr));
    for (int i = 0; i < 3; ++i) list.Add(record(QzQntEntityType::kWindow, window, new QzQntWindowData));
    list.Add(record(QzQntEntityType::kWindow, window + L"_[B", new QzQntWindowData));
    auto* custom = new QzQntOpeningData;
    custom->shape = 13;
    custom->profileName = L"N";
    list.Add(record(QzQntEntityType::kOpening, opening, custom));
    EXPECT_EQ(manager.numberEntityDescriptions(list), 0);
    EXPECT_EQ(list[0].description(), wall + L"1_S");
    EXPECT_EQ(list[1].description(), CString(L"Mine"));
    EXPECT_EQ(list[2].description(), wall + L"3_S");
    EXPECT_EQ(list[3].description(), roof + L"1");
    EXPECT_EQ(list[5].description(), roof + L"2");
    EXPECT_EQ(list[6].description(), window + L"1_S");
    EXPECT_EQ(list[9].description(), window + L"4_S_[B");
    EXPECT_EQ(list[9].quantities()->styleName, CString(L"S_[B"));
    EXPECT_EQ(list[10].description(), opening + L"1_N");

    // Slab sub-areas take the number of their slab as met: A, B, A.
    const KvDbObjectId a = polyline(1, 1, true), b = polyline(2, 2, true);
    QzArray<QzQntSubAreaData> subs;
    for (const KvDbObjectId& slab : {a, b, a}) {
        QzQntSlabData data;
        data.objectId = slab;
        data.styleName = L"D";
        data.wallPlys.index = 0;
        QzQntSlabPlyData ply;
        ply.material = L"M";
        data.plies.Add(ply);
        QzQntSubAreaData sub;
        sub.setSubEntity(zeva::kSubAreaSlab);
        sub.setName(text(8028));
        sub.setQuantities(&data);
        subs.Add(sub);
    }
    // A reused sub-area is marked without the refurbishment module.
    QzQntSubAreaData door;
    door.setSubEntity(zeva::kSubAreaDoor);
    door.setName(text(8056));
    door.setIsReused(true);
    subs.Add(door);
    EXPECT_EQ(manager.numberSubAreaNames(subs), 0);
    const int numbers[3] = {1, 2, 1};
    for (int i = 0; i < 3; ++i) {
        CString expected;
        expected.Format(L"%s%d_D_%s1:M", text(8028).GetString(), numbers[i], text(8255).GetString());
        EXPECT_EQ(subs[i].name(), expected) << i;
    }
    EXPECT_EQ(subs[3].name(), text(8056) + L"1" + text(8252)) << "a door without style: no \"_\" after its number";
}

TEST_F(PartTakeOffTest, MultiViewBlocksKeepLineFeedsAndTakeTheStandardTextWithoutDescription) {
    build("units metres\nmvblock Tisch 3 4\n");
    KvDbObjectId refId;
    {
        KvDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead), Korv::eOk);
        refId = ms->entityIds()[0];
        ms->close();
    }
    {
        KvDbObjectPointer<QelDbMvBlockRef> ref(refId, KvDb::kForWrite);
        ASSERT_EQ(ref.openStatus(), Korv::eOk);
        ASSERT_EQ(ref->setAttributeText(L"NR", L"1\n2"), Korv::eOk);
        KvDbObjectPointer<QelDbMvBlockDef> def(ref->definitionId(), KvDb::kForWrite);
        ASSERT_EQ(def.openStatus(), Korv::eOk);
        ASSERT_EQ(def->setDescription(L""), Korv::eOk);
    }
    openAll();
    ASSERT_EQ(manager.calculateMvBlockQuantities(entities, ids, all, all, records), Korv::eOk);
    ASSERT_EQ(records.GetSize(), 1);
    EXPECT_EQ(records[0].type(), QzQntEntityType::kMvBlock);
    EXPECT_EQ(records[0].description(), text(8060));
    const auto* block = dynamic_cast<const QzQntMVBlockData*>(records[0].quantities());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->attTags, CString(L"NR"));
    EXPECT_EQ(block->attValues, CString(L"1\n2")) << "multi-view block values keep their line feeds";
    EXPECT_EQ(block->styleName, CString(L"Tisch"));
}

// Mass elements of three kinds: a dormer's roof, a composite roof and a plain one, with the
// roof module loaded. Each calculator takes only its own kind; the dormer roof's call has
// word 1's volume bit inverted (set becomes clear and clear becomes set), the others pass
// it as it is, and the caller's word keeps its value.
TEST_F(PartTakeOffTest, DormerRoofsInvertTheVolumeBitAndTheOtherMassCalculatorsPassIt) {
    auto mass = [&](int kind) {
        auto* m = new QelDbMassElem();
        EXPECT_EQ(m->setBox(1, 1, 1), Korv::eOk);
        const KvDbObjectId id = testkit::appendToModelSpace(*db, m);
        if (kind != 0) {
            resbuf* chain = kvutNewRb(70);
            chain->resval.rint = 0;
            chain->rbnext = kvutNewRb(70);
            chain->rbnext->resval.rint = 0;
            chain->rbnext->rbnext = kvutNewRb(70);
            chain->rbnext->rbnext->resval.rint = 19;
            EXPECT_EQ(QzVoDRecordManager::instance().setXRecordAt(id, 0, chain, L"ZINTARELX2000_PROPS"), Korv::eOk);
            kvutRelRb(chain);
        }
        return id;
    };
    const KvDbObjectId plain = mass(0), composite = mass(1), dormerRoof = mass(2);
    NotingFreeform freeform;
    freeform.roofRecords = true;
    const QzArray<uint16_t> classifications = [] {
        QzArray<uint16_t> c;
        c.Add(1);
        c.Add(2);
        return c;
    }();
    // Without the roof module the dormer calculator declines and changes nothing.
    {
        openAll();
        manager.useFreeform(&freeform);
        records.RemoveAll();
        uint64_t word1 = 0x41, word2 = 0;
        EXPECT_EQ(manager.calculateDormerRoofQuantities(entities, ids, word1, word2, records, false, classifications),
                  Korv::eNotApplicable);
        EXPECT_EQ(records.GetSize(), 0);
        EXPECT_EQ(entities.GetSize(), 3);
    }
    testkit::RoofDouble roofs;
    roofs.dormerRoofs.insert(dormerRoof);
    testkit::AttachedService<ZevaIfDormex> withRoofs(L"ZevaDbVarsRoof", &roofs);
    enum Kind { kDormer, kComposite, kMass };
    struct Case {
        Kind kind;
        uint64_t word1, seen;
        KvDbObjectId taken;
    } cases[] = {
        {kDormer, 0x41, 0x01, dormerRoof},   {kDormer, 0x01, 0x41, dormerRoof}, {kComposite, 0x41, 0x41, composite},
        {kComposite, 0x01, 0x01, composite}, {kMass, 0x41, 0x41, plain},        {kMass, 0x01, 0x01, plain},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.kind << " word1 " << k.word1);
        openAll();
        manager.useFreeform(&freeform);
        freeform.calls.clear();
        records.RemoveAll();
        uint64_t word1 = k.word1, word2 = 0x7;
        const Korv::ErrorStatus es =
            k.kind == kDormer
                ? manager.calculateDormerRoofQuantities(entities, ids, word1, word2, records, true, classifications)
            : k.kind == kComposite
                ? manager.calculateCompositeRoofQuantities(entities, ids, word1, word2, records, true, classifications)
                : manager.calculateMassElementQuantities(entities, ids, word1, word2, records, true, classifications);
        ASSERT_EQ(es, Korv::eOk);
        ASSERT_EQ(records.GetSize(), 1);
        EXPECT_EQ(records[0].entityId().getId(), k.taken);
        ASSERT_EQ(freeform.calls.size(), 1u);
        EXPECT_EQ(freeform.calls[0].word1, k.seen);
        EXPECT_TRUE(freeform.calls[0].stateFilter);
        EXPECT_TRUE(freeform.calls[0].stateFilterOff) << "hand-picked parts are passed on";
        EXPECT_EQ(freeform.calls[0].states, 2) << "the selection's classifications are passed on";
        EXPECT_EQ(word1, k.word1) << "the caller's word is not changed";
        EXPECT_EQ(word2, 0x7u);
        EXPECT_EQ(entities.GetSize(), 2) << "the taken object leaves the list";
    }
}

// A mass group is measured whole: both state switches off and no classifications, whatever
// the words ask; the words go to the adapter as they are. Type 15 and text 8139.
TEST_F(PartTakeOffTest, MassGroupsAreMeasuredWithoutStateFilterOrClassifications) {
    (void)testkit::appendToModelSpace(*db, new QelDbMassGroup());
    NotingFreeform freeform;
    for (const uint64_t w : {uint64_t(0x41), uint64_t(0x01)}) {
        SCOPED_TRACE(w);
        openAll();
        manager.useFreeform(&freeform);
        freeform.calls.clear();
        records.RemoveAll();
        uint64_t word1 = w, word2 = 0x3;
        ASSERT_EQ(manager.calculateMassGroupQuantities(entities, ids, word1, word2, records), Korv::eOk);
        ASSERT_EQ(records.GetSize(), 1);
        EXPECT_EQ(records[0].type(), QzQntEntityType::kMassGroup);
        EXPECT_EQ(records[0].description(), text(8139));
        EXPECT_NE(dynamic_cast<const QzQnt3dSolidData*>(records[0].quantities()), nullptr);
        ASSERT_EQ(freeform.calls.size(), 1u);
        EXPECT_EQ(freeform.calls[0].word1, w);
        EXPECT_FALSE(freeform.calls[0].stateFilter);
        EXPECT_FALSE(freeform.calls[0].stateFilterOff);
        EXPECT_EQ(freeform.calls[0].states, 0);
        EXPECT_EQ(entities.GetSize(), 0);
    }
}

// The shape text of a roof record by its shape code: every code with a text of its own
// gives it (in the module's texts, so never empty), 7 and codes outside 0 to 10 give none.
TEST_F(PartTakeOffTest, RoofShapeTextsByShapeCode) {
    struct Case {
        int shape;
        unsigned textId;
    } cases[] = {{0, 8192}, {1, 8152}, {2, 8153}, {3, 8156},  {4, 8157}, {5, 8154}, {6, 8158},
                 {7, 0},    {8, 8195}, {9, 8196}, {10, 8245}, {11, 0},   {-1, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.shape);
        QzQntRoofData roof;
        roof.shape = k.shape;
        CString out = L"x";
        EXPECT_EQ(manager.getShapeText(&roof, out), Korv::eOk);
        EXPECT_EQ(out, k.textId == 0 ? CString() : text(k.textId));
        if (k.textId != 0) {
            EXPECT_FALSE(out.IsEmpty()) << "text " << k.textId << " is in the module's texts";
        }
    }
}

} // namespace
