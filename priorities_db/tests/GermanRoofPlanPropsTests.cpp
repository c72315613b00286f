// The display properties of the roof plan after German drawing rules: nine components reached by
// index and name, their record by level, their drawing defaults and copies.
#include <any>
#include <memory>

#include "PrioritiesTestUtil.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaBaseDbTesting/TapeFiler.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "kvdb/KvDbAuditInfo.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbTransactionManager.h"
#include "kvdb/KvDbXrecord.h"

struct GermanRoofPlanPropsTest : PrioritiesTest {
    // Items one component of the kind takes in a record.
    template <class Comp>
    static size_t itemsOf() {
        TapeFiler tape(KvDb::kFileFiler);
        Comp().dwgOut(&tape);
        return tape.tape.size();
    }
    // Items of the host base's data ahead of the record's own.
    static size_t baseItems() {
        TapeFiler tape(KvDb::kFileFiler);
        EXPECT_EQ(QelDbDispProps().dwgOutFields(&tape), Korv::eOk);
        return tape.tape.size();
    }
};

TEST_F(GermanRoofPlanPropsTest, ComponentsAreReachedByIndexOfTheRightKindOnly) {
    ZevaDbDispPropsGermanRoofPlan props;
    std::vector<std::wstring> names;
    std::vector<QelDispComp*> comps;
    props.getDisplayComponents(names, comps);
    ASSERT_EQ(comps.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(comps[i], nullptr);
        EXPECT_EQ(dynamic_cast<QelDispCompHatch*>(comps[i]) != nullptr, i == 1 || i == 3 || i == 6);
        EXPECT_FALSE(names[i].empty());
        EXPECT_EQ(names[i], props.getCompNameAt(i));
    }
    EXPECT_NE(props.getCompNameAt(0), props.getCompNameAt(5)) << "below and above the cut are told apart";
    EXPECT_EQ(props.getCompNameAt(9), L"");
    EXPECT_EQ(props.getCompNameAt(-1), L"");

    QelDispComp* out = comps[0];
    EXPECT_FALSE(props.getDataAt(-1, out));
    EXPECT_EQ(out, comps[0]) << "left untouched";
    ASSERT_TRUE(props.getDataAt(3, out));
    EXPECT_EQ(out, props.roofHatchProps());

    // Index 1 holds a hatch: line work is refused and the member stays; a hatch is taken over.
    auto* line = new QelDispCompEnt;
    EXPECT_FALSE(props.setDataAt(1, line));
    delete line;
    EXPECT_FALSE(props.setDataAt(1, nullptr));
    auto* wrongKind = new QelDispCompHatch;
    EXPECT_FALSE(props.setDataAt(2, wrongKind)) << "index 2 holds line work";
    delete wrongKind;
    EXPECT_EQ(props.wallHatchProps(), comps[1]);
    auto* hatch = new QelDispCompHatch;
    ASSERT_EQ(hatch->setPatternName(L"ANSI31"), Korv::eOk);
    ASSERT_TRUE(props.setDataAt(1, hatch));
    EXPECT_EQ(props.wallHatchProps(), hatch);
    // Handing back the component it holds keeps it valid.
    ASSERT_TRUE(props.setDataAt(1, hatch));
    EXPECT_EQ(props.wallHatchProps()->patternName(), L"ANSI31");

    // The service reaches the same members and refuses other display properties.
    ZevaIfPriorities* service = queryIfPriorities();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->getCompNameAt(&props, 4), props.getCompNameAt(4));
    ZevaDbDispPropsRoofSlabPlan other;
    QelDispComp* none = nullptr;
    EXPECT_FALSE(service->getDataAt(&other, 0, none));
    EXPECT_EQ(service->getCompNameAt(&other, 0), L"");
    // Through the service a caller gets a copy it owns and deletes, and hands one back.
    ASSERT_TRUE(service->getDataAt(&props, 1, none));
    std::unique_ptr<QelDispComp> copy(none);
    EXPECT_NE(copy.get(), hatch);
    ASSERT_NE(QelDispCompHatch::cast(copy.get()), nullptr);
    EXPECT_EQ(QelDispCompHatch::cast(copy.get())->patternName(), hatch->patternName());
    ASSERT_EQ(copy->setIsVisible(!hatch->isVisible()), Korv::eOk);
    const bool shown = copy->isVisible();
    ASSERT_TRUE(service->setDataAt(&props, 1, copy.get()));
    copy.reset();
    QelDispComp* back = nullptr;
    ASSERT_TRUE(props.getDataAt(1, back));
    EXPECT_EQ(back->isVisible(), shown) << "the properties keep a copy of what was handed back";
    EXPECT_FALSE(service->setDataAt(&props, 2, back)) << "index 2 holds line work";
}

TEST_F(GermanRoofPlanPropsTest, DefaultsDrawAboveTheCutPlaneDottedAndCopiesCarryTheComponents) {
    ZevaDbDispPropsGermanRoofPlan props;
    ASSERT_EQ(props.subSetDatabaseDefaults(db.get()), Korv::eOk);
    const KvDbObjectId dotted = QzDbUtils::getLineTypeId(db.get(), 1);
    ASSERT_FALSE(dotted.isNull());
    const struct {
        const QelDispCompEnt* comp;
        double scale;
    } above[] = {
        {props.wallAboveProps(), 0.5}, {props.roofLinesAboveProps(), 1.5}, {props.dormerRoofLinesAboveProps(), 1.5}};
    for (const auto& a : above) {
        ASSERT_NE(a.comp, nullptr);
        EXPECT_TRUE(a.comp->isVisible());
        EXPECT_EQ(a.comp->colorIndex(), 0);
        EXPECT_EQ(a.comp->linetypeId(), dotted);
        EXPECT_EQ(a.comp->linetypeScale(), a.scale);
        EXPECT_EQ(a.comp->lineWeight(), -2);
    }
    EXPECT_FALSE(props.wallHatchAboveProps()->isVisible());
    EXPECT_TRUE(props.wallEntProps()->isVisible());

    ASSERT_EQ(props.roofHatchProps()->setPatternName(L"ANSI31"), Korv::eOk);
    ZevaDbDispPropsGermanRoofPlan copy(props);
    EXPECT_EQ(copy.roofHatchProps()->patternName(), L"ANSI31");
    EXPECT_EQ(copy.wallAboveProps()->linetypeScale(), 0.5);
    EXPECT_NE(copy.roofHatchProps(), props.roofHatchProps()) << "own components";
    ZevaDbDispPropsGermanRoofPlan assigned;
    assigned = props;
    EXPECT_FALSE(assigned.wallHatchAboveProps()->isVisible());

    ZevaDbDispPropsRoofSlabPlan other;
    EXPECT_EQ(assigned.copyFrom(&other), Korv::eBadInput);
    EXPECT_EQ(assigned.copyFrom(nullptr), Korv::eBadInput);
    EXPECT_EQ(assigned.roofHatchProps()->patternName(), L"ANSI31");
}

TEST_F(GermanRoofPlanPropsTest, RecordKeepsEveryComponentAndEarlierLevelsFillTheirOwnOnly) {
    ZevaDbDispPropsGermanRoofPlan written;
    ASSERT_EQ(written.subSetDatabaseDefaults(db.get()), Korv::eOk);
    for (int i = 0; i < 9; ++i) {
        QelDispComp* comp = nullptr;
        ASSERT_TRUE(written.getDataAt(i, comp));
        ASSERT_EQ(comp->setColorIndex(10 + i), Korv::eOk);
    }
    const size_t head = baseItems();
    const size_t entity = itemsOf<QelDispCompEnt>(), hatch = itemsOf<QelDispCompHatch>();
    // Items of the record up to the end of each level: 0-3, then 4, then 5-8.
    const size_t level1 = head + 2 + 2 * entity + 2 * hatch, level2 = level1 + entity;

    struct Case {
        const char* what;
        short level;
        size_t keep; // record items kept (0: all)
        Korv::ErrorStatus status;
        int filled; // components read from the record
    };
    const Case cases[] = {
        {"current record", 3, 0, Korv::eOk, 9},
        {"level 1", 1, level1, Korv::eOk, 4},
        {"level 2", 2, level2, Korv::eOk, 5},
        {"level 4 is refused", 4, 0, Korv::ErrorStatus(301), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TapeFiler tape(KvDb::kFileFiler);
        ASSERT_EQ(written.dwgOutFields(&tape), Korv::eOk);
        ASSERT_EQ(tape.tape.size(), head + 2 + 6 * entity + 3 * hatch);
        tape.tape[head + 1] = Korv::Int16(c.level);
        if (c.keep != 0) tape.tape.resize(c.keep);
        ZevaDbDispPropsGermanRoofPlan back;
        ASSERT_EQ(back.dwgInFields(&tape), c.status);
        for (int i = 0; i < 9; ++i) {
            QelDispComp* comp = nullptr;
            ASSERT_TRUE(back.getDataAt(i, comp));
            EXPECT_EQ(comp->colorIndex(), i < c.filled ? 10 + i : 256) << i;
        }
        if (c.status == Korv::eOk) {
            EXPECT_TRUE(tape.tape.empty());
        }
    }
}

TEST_F(GermanRoofPlanPropsTest, DisplayPropertiesOpenOnlyAsTheirOwnClass) {
    KvDbDictionary* nod = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
    KvDbObjectId germanId, roofId;
    auto* newGerman = new ZevaDbDispPropsGermanRoofPlan;
    auto* newRoof = new ZevaDbDispPropsRoof;
    ASSERT_EQ(nod->setAt(L"TEST_GERMAN", newGerman, germanId), Korv::eOk);
    ASSERT_EQ(nod->setAt(L"TEST_ROOF", newRoof, roofId), Korv::eOk);
    newGerman->close();
    newRoof->close();
    nod->close();

    ZevaDbDispPropsGermanRoofPlan* german = nullptr;
    EXPECT_EQ(ZevaDbDispPropsGermanRoofPlan::open(german, KvDbObjectId(), KvDb::kForRead), Korv::eNullId);
    EXPECT_EQ(ZevaDbDispPropsGermanRoofPlan::open(german, roofId, KvDb::kForRead), Korv::eWrongClass);
    EXPECT_EQ(german, nullptr);
    ASSERT_EQ(ZevaDbDispPropsGermanRoofPlan::open(german, germanId, KvDb::kForRead), Korv::eOk);
    german->close();
    ZevaDbDispPropsRoof* roof = nullptr;
    EXPECT_EQ(ZevaDbDispPropsRoof::openTrans(roof, KvDbObjectId(), KvDb::kForRead), Korv::eNullId);
    KvDbTransactionManager* transactions = db->transactionManager();
    if (transactions == nullptr) {
        EXPECT_EQ(ZevaDbDispPropsRoof::openTrans(roof, roofId, KvDb::kForRead), Korv::eBadInput);
        return;
    }
    ASSERT_NE(transactions->startTransaction(), nullptr);
    ZevaDbDispPropsMassElemPlanX* mass = nullptr;
    EXPECT_EQ(ZevaDbDispPropsMassElemPlanX::openTrans(mass, roofId, KvDb::kForRead), Korv::eWrongClass);
    EXPECT_EQ(mass, nullptr);
    EXPECT_EQ(ZevaDbDispPropsRoof::openTrans(roof, roofId, KvDb::kForRead), Korv::eOk);
    EXPECT_NE(roof, nullptr);
    ASSERT_EQ(transactions->endTransaction(), Korv::eOk);
}

// The audit of the module's display properties reaches their own components: a layer or
// linetype that is erased or of another drawing is reported, and mended only when allowed.
TEST_F(GermanRoofPlanPropsTest, AuditReportsDanglingComponentReferencesAndMendsThemOnlyWhenAllowed) {
    KvDbDictionary* nod = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
    KvDbObjectId erasedId, germanId, roofId, massId;
    auto* erased = new KvDbXrecord;
    ASSERT_EQ(nod->setAt(L"TEST_GONE", erased, erasedId), Korv::eOk);
    ASSERT_EQ(erased->erase(), Korv::eOk);
    erased->close();
    KvDbDatabase other;
    const KvDbObjectId foreignLayer = QelDispComp::layerZeroId(&other);
    ASSERT_FALSE(foreignLayer.isNull());
    auto* german = new ZevaDbDispPropsGermanRoofPlan;
    auto* roof = new ZevaDbDispPropsRoof;
    auto* mass = new ZevaDbDispPropsMassElemPlanX;
    ASSERT_EQ(mass->setToStandard(db.get()), Korv::eOk);
    // One bad reference per object, in the component its audit must reach.
    QelDispComp* reached[] = {german->dormerRoofLinesAboveProps(), roof->secondHeightLineProps(),
                              mass->belowCutPlaneProps()};
    for (QelDispComp* comp : reached) ASSERT_NE(comp, nullptr);
    ASSERT_EQ(reached[0]->setLinetypeId(erasedId), Korv::eOk);
    ASSERT_EQ(reached[1]->setLayerId(foreignLayer), Korv::eOk);
    ASSERT_EQ(reached[2]->setLinetypeId(erasedId), Korv::eOk);
    ASSERT_EQ(nod->setAt(L"TEST_GERMAN", german, germanId), Korv::eOk);
    ASSERT_EQ(nod->setAt(L"TEST_ROOF", roof, roofId), Korv::eOk);
    ASSERT_EQ(nod->setAt(L"TEST_MASS", mass, massId), Korv::eOk);
    nod->close();

    KvDbAuditInfo report(false), mend(true);
    for (KvDbAuditInfo* info : {&report, &report, &mend}) {
        EXPECT_EQ(german->audit(info), Korv::eOk);
        EXPECT_EQ(roof->audit(info), Korv::eOk);
        EXPECT_EQ(mass->audit(info), Korv::eOk);
    }
    EXPECT_EQ(report.numErrors(), 6) << "reported twice, never mended";
    EXPECT_EQ(report.numFixes(), 0);
    EXPECT_EQ(mend.numErrors(), 3);
    EXPECT_EQ(mend.numFixes(), 3);
    ASSERT_FALSE(mend.messages().empty());
    EXPECT_NE(mend.messages()[0].find(L"linetype"), std::wstring::npos) << mend.messages()[0];
    EXPECT_TRUE(reached[0]->linetypeId().isNull());
    EXPECT_TRUE(reached[1]->layerId().isNull());
    EXPECT_TRUE(reached[2]->linetypeId().isNull());
    KvDbAuditInfo again(false);
    EXPECT_EQ(german->audit(&again), Korv::eOk);
    EXPECT_EQ(roof->audit(&again), Korv::eOk);
    EXPECT_EQ(mass->audit(&again), Korv::eOk);
    EXPECT_EQ(again.numErrors(), 0);
    german->close();
    roof->close();
    mass->close();

    ZevaDbDispPropsGermanRoofPlan loose;
    EXPECT_EQ(loose.audit(&again), Korv::eNotInDatabase);
    ZevaDbDispPropsGermanRoofPlan* opened = nullptr;
    ASSERT_EQ(ZevaDbDispPropsGermanRoofPlan::open(opened, germanId, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(opened->audit(nullptr), Korv::eBadInput);
    opened->close();
}
