// The conversion of drawings of the earlier product: configuration, set and representation keys,
// representation display names, the mass-element plan representation, blocks, text styles,
// property-set definitions, schedule-table and layer-key styles.

#include <string>

#include "PrioritiesTestUtil.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "kvdb/KvDbDictionary.h"
#include "qelarch/QelDbLayerKeyStyle.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispRepManager.h"
#include "qelproject/QelPropertySets.h"

struct ConversionTest : PrioritiesTest {
    void SetUp() override {
        PrioritiesTest::SetUp();
        ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db.get()), Korv::eOk);
        ZevaDbApp::fillViewSets(db.get());
    }
    KvDbDictionary* dict(const wchar_t* key) {
        KvDbDictionary* nod = nullptr;
        EXPECT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
        KvDbObject* obj = nullptr;
        if (nod->getAt(key, obj, KvDb::kForWrite) != Korv::eOk) {
            auto* d = new KvDbDictionary;
            EXPECT_EQ(nod->setAt(key, d), Korv::eOk);
            obj = d;
        }
        nod->close();
        return KvDbDictionary::cast(obj);
    }
    KvDbObjectId file(const wchar_t* dictKey, const wchar_t* key, KvDbObject* obj) {
        KvDbDictionary* d = dict(dictKey);
        KvDbObjectId id;
        EXPECT_EQ(d->setAt(key, obj, id), Korv::eOk);
        obj->close();
        d->close();
        return id;
    }
    KvDbObjectId entry(const wchar_t* dictKey, const wchar_t* key) {
        KvDbDictionary* d = dict(dictKey);
        KvDbObjectId id;
        (void)d->getAt(key, id);
        d->close();
        return id;
    }
    KvDbObjectId addSet(const wchar_t* key) {
        auto* set = new QelDbDispRepSet;
        EXPECT_EQ(set->setName(key), Korv::eOk);
        return file(L"QEL_DISP_REP_SETS", key, set);
    }
    KvDbObjectId addRep(QelDbDispRep* rep, const wchar_t* key, const wchar_t* displayName) {
        if (displayName != nullptr) {
            EXPECT_EQ(rep->setDisplayName(displayName), Korv::eOk);
        }
        return file(L"QEL_DISP_REPS", key, rep);
    }
    std::wstring displayName(KvDbObjectId id) {
        QelDbDispRep* rep = nullptr;
        EXPECT_EQ(kvdbOpenObject(rep, id, KvDb::kForRead), Korv::eOk);
        const std::wstring name = rep->displayName();
        rep->close();
        return name;
    }
    void setEarly(bool early) {
        if (early) setMigratedHistory(25, {L"120"});
        else setHistory(QzArray<QzVarsVersionData>(), QzVarsMigrationData());
    }
};

TEST_F(ConversionTest, ConfigurationsTakeTheBaseNameAndAnExistingTargetIsTakenOver) {
    const KvDbObjectId old = file(L"QEL_DISP_REP_CONFIGURATIONS", L"Qz2004 1-50", new QelDbDispRepConfig);
    const KvDbObjectId target = file(L"QEL_DISP_REP_CONFIGURATIONS", L"TRELVO DIN 1-50", new QelDbDispRepConfig);
    const KvDbObjectId other = file(L"QEL_DISP_REP_CONFIGURATIONS", L"Qz2019 Plan", new QelDbDispRepConfig);
    app()->renameDictEntries(db.get());
    EXPECT_EQ(entry(L"QEL_DISP_REP_CONFIGURATIONS", L"TRELVO DIN 1-50"), old);
    EXPECT_TRUE(target.isErased());
    EXPECT_EQ(entry(L"QEL_DISP_REP_CONFIGURATIONS", L"TRELVO DIN Plan"), other);
    EXPECT_TRUE(entry(L"QEL_DISP_REP_CONFIGURATIONS", L"Qz2004 1-50").isNull());
}

TEST_F(ConversionTest, SetsTakeTheProductWordAndModelSetsOfEarlyBuildsTheirGermanName) {
    for (const bool early : {false, true}) {
        setEarly(early);
        const KvDbObjectId plan = addSet(early ? L"_QZV Schnitt" : L"_QZV Plan");
        const KvDbObjectId model = addSet(L"JnModel");
        app()->renameDictEntries(db.get());
        EXPECT_EQ(entry(L"QEL_DISP_REP_SETS", early ? L"TRELVO SCHNITT" : L"TRELVO PLAN"), plan);
        if (early) {
            EXPECT_EQ(entry(L"QEL_DISP_REP_SETS", L"TRELVO MODELL"), model);
            QelDbDispRepSet* set = nullptr;
            ASSERT_EQ(kvdbOpenObject(set, model, KvDb::kForRead), Korv::eOk);
            EXPECT_EQ(set->name(), L"TRELVO MODELL");
            set->close();
        } else {
            EXPECT_EQ(entry(L"QEL_DISP_REP_SETS", L"JnModel"), model) << "kept outside early builds";
            KvDbDictionary* d = dict(L"QEL_DISP_REP_SETS");
            ASSERT_EQ(d->remove(L"JnModel"), Korv::eOk);
            d->close();
        }
    }
}

TEST_F(ConversionTest, ASetWhoseNewNameIsTakenLeavesNoConfigurationPointingAtTheErasedSet) {
    const KvDbObjectId taken = addSet(L"TRELVO PLAN");
    const KvDbObjectId renamed = addSet(L"_QZV Plan");
    auto* config = new QelDbDispRepConfig;
    ASSERT_EQ(config->setDefaultSet(taken), Korv::eOk);
    ASSERT_EQ(config->setViewSet(0, taken), Korv::eOk);
    ASSERT_EQ(config->setViewSet(2, renamed), Korv::eOk);
    const KvDbObjectId configId = file(L"QEL_DISP_REP_CONFIGURATIONS", L"Standard2", config);
    app()->renameDictEntries(db.get());
    EXPECT_EQ(entry(L"QEL_DISP_REP_SETS", L"TRELVO PLAN"), renamed);
    EXPECT_TRUE(taken.isErased());
    ASSERT_EQ(kvdbOpenObject(config, configId, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(config->defaultSet(), renamed) << "the renamed set takes the erased one's place as default";
    ASSERT_EQ(config->numViewDirections(), 1);
    KvGeVector3d dir;
    KvDbObjectId set;
    ASSERT_EQ(config->getViewDirection(0, dir, set), Korv::eOk);
    EXPECT_EQ(set, renamed);
    config->close();
}

TEST_F(ConversionTest, RepresentationKeysNamesAndTheMassElementPlanRepresentation) {
    setEarly(true);
    // The drawing holds the module's roof plan representation; the earlier product's key of it
    // takes its place, in the side-view set too.
    const KvDbObjectId current = entry(L"QEL_DISP_REPS", L"ZevaDbDispRepRoofPlan");
    ASSERT_FALSE(current.isNull());
    ASSERT_EQ(QelDispRepManager::addDispRepToSet(db.get(), L"Ansicht", current), Korv::eOk);
    const KvDbObjectId legacy = addRep(new ZevaDbDispRepRoofPlan, L"KEMU_JnDbDispRepRoofPlan", nullptr);
    const KvDbObjectId a = addRep(new ZevaDbDispRepWallPlan, L"ZevaDbDispRepWallPlan$A", L"_QZVPlan");
    const KvDbObjectId b = addRep(new ZevaDbDispRepWallPlan, L"ZevaDbDispRepWallPlan$B", L"_QZ Plan");
    const KvDbObjectId c = addRep(new ZevaDbDispRepWallModel, L"ZevaDbDispRepWallModel$C", L"JnModel");
    const KvDbObjectId plan = entry(L"QEL_DISP_REPS", L"ZevaDbDispRepMassElemPlan");
    const KvDbObjectId planX = entry(L"QEL_DISP_REPS", L"ZevaDbDispRepMassElemPlanX");
    ASSERT_FALSE(plan.isNull());
    ASSERT_EQ(QelDispRepManager::addDispRepToSet(db.get(), L"Grundriss", plan), Korv::eOk);
    app()->renameDictEntries(db.get());

    EXPECT_EQ(entry(L"QEL_DISP_REPS", L"ZevaDbDispRepRoofPlan"), legacy);
    EXPECT_TRUE(current.isErased());
    QelDbDispRepSet* side = nullptr;
    ASSERT_EQ(kvdbOpenObject(side, QelDispRepManager::getDisplaySet(db.get(), L"Ansicht"), KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(side->isDisplayed(legacy));
    EXPECT_FALSE(side->isDisplayed(current));
    side->close();
    EXPECT_EQ(displayName(a), L"TRELVOPLAN");
    EXPECT_EQ(displayName(b), L"TRELVO PLAN");
    EXPECT_EQ(displayName(c), L"TRELVO MODELL");
    EXPECT_TRUE(plan.isErased());
    QelDbDispRepSet* planSet = nullptr;
    ASSERT_EQ(kvdbOpenObject(planSet, QelDispRepManager::getDisplaySet(db.get(), L"Grundriss"), KvDb::kForRead),
              Korv::eOk);
    EXPECT_FALSE(planSet->isDisplayed(plan));
    EXPECT_TRUE(planSet->isDisplayed(planX));
    planSet->close();

    // A second run changes nothing.
    app()->renameDictEntries(db.get());
    EXPECT_EQ(entry(L"QEL_DISP_REPS", L"ZevaDbDispRepRoofPlan"), legacy);
    EXPECT_EQ(displayName(a), L"TRELVOPLAN");
    EXPECT_EQ(displayName(c), L"TRELVO MODELL");
}

TEST_F(ConversionTest, AMassElementPlanRepresentationThatCannotBeErasedDoesNotStopTheOpen) {
    const KvDbObjectId plan = entry(L"QEL_DISP_REPS", L"ZevaDbDispRepMassElemPlan");
    addRep(new ZevaDbDispRepRoofPlan, L"KEMU_JnDbDispRepRoofPlan", nullptr);
    QelDbDispRep* held = nullptr;
    ASSERT_EQ(kvdbOpenObject(held, plan, KvDb::kForWrite), Korv::eOk); // held open elsewhere
    app()->renameDictEntries(db.get());
    held->close();
    EXPECT_TRUE(entry(L"QEL_DISP_REPS", L"KEMU_JnDbDispRepRoofPlan").isNull()) << "the conversion went on";
}

TEST_F(ConversionTest, BlocksTextStylesPropertySetsScheduleAndLayerKeyStyles) {
    // Block and text style of the earlier product.
    KvDbBlockTable* blocks = nullptr;
    ASSERT_EQ(db->getBlockTable(blocks, KvDb::kForWrite), Korv::eOk);
    auto* block = new KvDbBlockTableRecord;
    ASSERT_EQ(block->setName(L"QZ_WO"), Korv::eOk);
    ASSERT_EQ(blocks->add(block), Korv::eOk);
    block->close();
    blocks->close();
    KvDbTextStyleTable* styles = nullptr;
    ASSERT_EQ(db->getTextStyleTable(styles, KvDb::kForWrite), Korv::eOk);
    auto* style = new KvDbTextStyleTableRecord;
    ASSERT_EQ(style->setName(L"ZINTXQID"), Korv::eOk);
    ASSERT_EQ(styles->add(style), Korv::eOk);
    style->close();
    styles->close();
    // Property-set definition applying to a room class of the earlier product.
    KvDbObjectId defId;
    ASSERT_EQ(QelDbPropertySetDef::create(db.get(), L"QZ_Raum", defId), Korv::eOk);
    QelDbPropertySetDef* def = nullptr;
    ASSERT_EQ(kvdbOpenObject(def, defId, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(def->setDescription(L"Räume von ZINTAREL X"), Korv::eOk);
    ASSERT_EQ(def->setAppliesToFilter({L"KEMU_QzDbAreaRoom", L"QelDbSpace"}), Korv::eOk);
    QelPropertyDef area;
    area.name = L"Flaeche";
    area.automatic = true;
    ASSERT_EQ(def->addPropertyDef(area), Korv::eOk);
    const QelAutoPropertySource source{L"Area", 12, L"AREA"};
    ASSERT_EQ(def->addAutoSource(L"Flaeche", L"KEMU_QzDbAreaRoom", source), Korv::eOk);
    def->close();
    // Schedule-table style.
    KvDbObjectId scheduleId;
    ASSERT_EQ(QelDbStyle::create(db.get(), QelDbScheduleTableStyle::desc(), L"QZ Raumliste", scheduleId), Korv::eOk);
    QelDbScheduleTableStyle* schedule = nullptr;
    ASSERT_EQ(kvdbOpenObject(schedule, scheduleId, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(schedule->setTitle(L"QZ Raumliste"), Korv::eOk);
    ASSERT_EQ(schedule->setAppliesTo({L"KEMU_JnDbAreaRoom"}), Korv::eOk);
    schedule->close();
    // Layer-key styles, the first named by the drawing set-up.
    auto* key = new QelDbLayerKeyStyle;
    ASSERT_EQ(key->setDescription(L"ZINTAREL X korvGraph 2010"), Korv::eOk);
    const KvDbObjectId keyId = file(L"QEL_LAYERKEY_STYLES", L"QzDIN2010", key);
    const KvDbObjectId current = file(L"QEL_LAYERKEY_STYLES", L"DIN2020", new QelDbLayerKeyStyle);
    QelDbVarsDwgSetup* setup = nullptr;
    ASSERT_EQ(QelDbVarsDwgSetup::open(db.get(), setup, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(setup->setLayerKeyStyleName(L"QzDIN2010"), Korv::eOk);
    setup->close();

    for (int run = 0; run < 2; ++run) {
        app()->renameDictEntries(db.get());
        ASSERT_EQ(db->getBlockTable(blocks, KvDb::kForRead), Korv::eOk);
        EXPECT_TRUE(blocks->has(L"TRELVO_WO"));
        EXPECT_FALSE(blocks->has(L"QZ_WO"));
        blocks->close();
        ASSERT_EQ(db->getTextStyleTable(styles, KvDb::kForRead), Korv::eOk);
        EXPECT_TRUE(styles->has(L"TRELVOQID"));
        styles->close();
        EXPECT_EQ(entry(L"QEL_PROPERTY_SET_DEFS", L"TRELVO_Raum"), defId);
        ASSERT_EQ(kvdbOpenObject(def, defId, KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(def->description(), L"Räume von TRELVO");
        EXPECT_EQ(def->appliesToFilter(), (std::vector<std::wstring>{L"ZevaDbAreaRoom", L"QelDbSpace"}));
        QelAutoPropertySource moved;
        EXPECT_TRUE(def->autoSource(L"Flaeche", L"ZevaDbAreaRoom", moved));
        EXPECT_TRUE(moved == source);
        EXPECT_FALSE(def->autoSource(L"Flaeche", L"KEMU_QzDbAreaRoom", moved));
        def->close();
        EXPECT_EQ(entry(L"QEL_SCHEDULE_TABLE_STYLES", L"TRELVO Raumliste"), scheduleId);
        ASSERT_EQ(kvdbOpenObject(schedule, scheduleId, KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(schedule->title(), L"Trelvo Raumliste");
        EXPECT_EQ(schedule->appliesTo(), (std::vector<std::wstring>{L"ZevaDbAreaRoom"}));
        schedule->close();
        EXPECT_EQ(entry(L"QEL_LAYERKEY_STYLES", L"TRELVODIN2020"), keyId);
        EXPECT_EQ(entry(L"QEL_LAYERKEY_STYLES", L"DIN2020"), current) << "names with the product's year stay";
        ASSERT_EQ(kvdbOpenObject(key, keyId, KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(key->description(), L"TRELVO 2020");
        key->close();
        ASSERT_EQ(QelDbVarsDwgSetup::open(db.get(), setup, KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(setup->layerKeyStyleName(), L"TRELVODIN2020");
        setup->close();
    }
    // The property-set definition and the schedule style keep their new data through a file.
    saveAndReopen("converted.dwg");
    ASSERT_EQ(kvdbOpenObject(schedule, entry(L"QEL_SCHEDULE_TABLE_STYLES", L"TRELVO Raumliste"), KvDb::kForRead),
              Korv::eOk);
    EXPECT_EQ(schedule->title(), L"Trelvo Raumliste");
    schedule->close();
    ASSERT_EQ(kvdbOpenObject(def, entry(L"QEL_PROPERTY_SET_DEFS", L"TRELVO_Raum"), KvDb::kForRead), Korv::eOk);
    QelAutoPropertySource back;
    EXPECT_TRUE(def->autoSource(L"Flaeche", L"ZevaDbAreaRoom", back));
    EXPECT_TRUE(back == source);
    def->close();
}
