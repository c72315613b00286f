// The module's plan representations switched on in display configurations,
// and the surplus display-properties overrides of room styles.
#include <utility>

#include "QntTestUtil.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "kvdb/KvDbDictionary.h"
#include "qelarch/QelDbMassElem.h"
#include "qelbase/QelDisplayViews.h"
#include "qelbase/QelResMgr.h"
#include "qeldisplay/QelDispPropsOverrides.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {
std::wstring loadedText(unsigned id) {
    std::wstring t;
    EXPECT_TRUE(QelResMgr::loadString(L"ZevaQuantitiesDb", id, t));
    return t;
}

struct DisplayConfigTest : QntTest {
    void SetUp() override {
        QntTest::SetUp();
        ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db.get()), Korv::eOk);
    }
    KvDbObjectId copyRep(const KvDbObjectId& source, const std::wstring& name) {
        KvDbObjectId rep, props;
        EXPECT_EQ(QelDispRepManager::copyDispRep(db.get(), source, name.c_str(), rep, props), Korv::eOk);
        return rep;
    }
    KvDbObjectId firstRepOf(KvRxClass* cls) {
        KvDbObjectIdArray reps;
        EXPECT_EQ(QelDispRepManager::getDispReps(db.get(), cls, reps), Korv::eOk);
        return reps.length() > 0 ? reps[0] : KvDbObjectId();
    }
    // A new display set filed with the drawing's sets.
    KvDbObjectId newSet(const std::wstring& name) {
        KvDbDictionary* nod = nullptr;
        EXPECT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForRead), Korv::eOk);
        KvDbObject* sets = nullptr;
        EXPECT_EQ(nod->getAt(L"QEL_DISP_REP_SETS", sets, KvDb::kForWrite), Korv::eOk);
        nod->close();
        auto* set = new QelDbDispRepSet;
        EXPECT_EQ(set->setName(name.c_str()), Korv::eOk);
        KvDbObjectId id;
        EXPECT_EQ(KvDbDictionary::cast(sets)->setAt((L"T" + name).c_str(), set, id), Korv::eOk);
        set->close();
        sets->close();
        return id;
    }
    bool holds(const KvDbObjectId& set, const KvDbObjectId& rep) {
        QelDbDispRepSet* s = nullptr;
        EXPECT_EQ(kvdbOpenObject(s, set, KvDb::kForRead), Korv::eOk);
        const bool on = s->isDisplayed(rep);
        s->close();
        return on;
    }
    void rename(const KvDbObjectId& set, const std::wstring& name, const KvDbObjectId& remove = KvDbObjectId()) {
        QelDbDispRepSet* s = nullptr;
        ASSERT_EQ(kvdbOpenObject(s, set, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(s->setName(name.c_str()), Korv::eOk);
        if (!remove.isNull()) (void)s->removeDispRep(remove);
        s->close();
    }
};

TEST_F(DisplayConfigTest, PlanSetsAtScaleGetTheRoomRepresentationOfTheirScale) {
    const KvDbObjectId own = firstRepOf(ZevaDbAreaRoom::desc());
    ASSERT_FALSE(own.isNull());
    const KvDbObjectId at100 = copyRep(own, loadedText(8019));
    const KvDbObjectId plain = copyRep(own, loadedText(8020));
    const KvDbObjectId planSet = QelDispRepManager::getDisplaySet(db.get(), L"Plan");
    ASSERT_TRUE(holds(planSet, own)) << "the default plan set shows rooms";

    KvDbObjectIdArray configs;
    ASSERT_EQ(app()->getAllDispConfigs(configs), Korv::eOk);
    EXPECT_EQ(configs.length(), 3);
    // A room representation on already: nothing is added.
    rename(planSet, L"Plan 1-100");
    EXPECT_EQ(app()->activateJnPlanInDispConfigs(configs), Korv::eOk);
    EXPECT_FALSE(holds(planSet, at100));

    // None on: the one named for the set's scale ("1-100" after the first character).
    rename(planSet, L"Plan 1-100", own);
    EXPECT_EQ(app()->activateJnPlanInDispConfigs(configs), Korv::eOk);
    EXPECT_TRUE(holds(planSet, at100));
    EXPECT_FALSE(holds(planSet, plain));

    // "1-100" only at the first character does not count: the plain plan name.
    const KvDbObjectId other = newSet(L"1-100x");
    QelDbDispRepConfig* config = nullptr;
    KvDbObjectId planConfig = QelDispRepManager::getConfiguration(db.get(), L"Plan");
    ASSERT_EQ(kvdbOpenObject(config, planConfig, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(config->setDefaultSet(other), Korv::eOk);
    for (int code = 0; code < 6; ++code) ASSERT_EQ(config->setViewSet(code, other), Korv::eOk);
    config->close();
    KvDbObjectIdArray one;
    one.append(planConfig);
    EXPECT_EQ(app()->activateJnPlanInDispConfigs(one), Korv::eOk);
    EXPECT_TRUE(holds(other, plain));
    EXPECT_FALSE(holds(other, at100));
}

TEST_F(DisplayConfigTest, DetailedPlanSetsGetAVolumeRoomPlanNamedLikeTheSet) {
    const KvDbObjectId massPlan = firstRepOf(QelDbMassGroup::desc());
    ASSERT_FALSE(massPlan.isNull());
    const KvDbObjectId volumePlan = copyRep(massPlan, loadedText(8224));
    const std::wstring detailName = loadedText(8238) + L" 1-50";
    const KvDbObjectId detail = newSet(detailName), left = newSet(L"Left"), top = newSet(L"");
    auto* config = new QelDbDispRepConfig;
    ASSERT_EQ(config->setName(L"Detail"), Korv::eOk);
    ASSERT_EQ(config->setViewSet(0, top), Korv::eOk);
    ASSERT_EQ(config->setViewSet(2, left), Korv::eOk);
    ASSERT_EQ(config->setDefaultSet(detail), Korv::eOk);
    KvDbDictionary* nod = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForRead), Korv::eOk);
    KvDbObject* configs = nullptr;
    ASSERT_EQ(nod->getAt(L"QEL_DISP_REP_CONFIGURATIONS", configs, KvDb::kForWrite), Korv::eOk);
    nod->close();
    KvDbObjectId configId;
    ASSERT_EQ(KvDbDictionary::cast(configs)->setAt(L"Detail", config, configId), Korv::eOk);
    config->close();
    configs->close();

    KvDbObjectIdArray list;
    list.append(configId);
    EXPECT_EQ(app()->activateJnPlanInDispConfigs(list), Korv::eOk);
    KvDbObjectId named;
    ASSERT_EQ(app()->getJnPlanDispRepForObj(QelDbMassGroup::desc(), named, detailName.c_str()), Korv::eOk);
    ASSERT_FALSE(named.isNull()) << "a copy of the volume-room plan under the set's name";
    EXPECT_NE(named, volumePlan);
    EXPECT_TRUE(holds(detail, named));
    EXPECT_TRUE(holds(left, named)) << "the set for the left view gets the same";
}

TEST_F(DisplayConfigTest, StylesWithMoreThanSixOverridesLoseTheMiddleRepeatsOfAKey) {
    // Keys are representation identifiers; any distinct identifiers do.
    KvDbObjectIdArray keys;
    for (const wchar_t* n : {L"Plan", L"Model"}) keys.append(QelDispRepManager::getDisplaySet(db.get(), n));
    for (const wchar_t* n : {L"Standard", L"Plan", L"Model"})
        keys.append(QelDispRepManager::getConfiguration(db.get(), n));
    const KvDbObjectId A = keys[0], B = keys[1], C = keys[2], D = keys[3], E = keys[4];
    auto makeStyle = [&](const wchar_t* name, std::vector<KvDbObjectId> order) {
        ZevaDictAreaRoomStyle dict(db.get());
        KvDbObjectId id;
        EXPECT_EQ(dict.addNewRecord(name, new ZevaDbAreaRoomStyle, id), Korv::eOk);
        KvDbObject* style = nullptr;
        EXPECT_EQ(kvdbOpenObject(style, id, KvDb::kForWrite), Korv::eOk);
        for (const KvDbObjectId& key : order) {
            auto* record = new QelDbDispPropsOverride;
            EXPECT_EQ(record->setDispRepId(key), Korv::eOk);
            EXPECT_EQ(qeldisplay::appendDispPropsOverride(style, record), Korv::eOk);
        }
        style->close();
        return id;
    };
    auto keysOf = [&](const KvDbObjectId& id) {
        std::vector<KvDbObjectId> out;
        KvDbObject* style = nullptr;
        EXPECT_EQ(kvdbOpenObject(style, id, KvDb::kForRead), Korv::eOk);
        for (int i = 0; i < qeldisplay::numDispPropsOverrides(style); ++i)
            out.push_back(qeldisplay::dispPropsOverrideAt(style, i)->dispRepId());
        style->close();
        return out;
    };
    const KvDbObjectId seven = makeStyle(L"Seven", {A, B, A, C, A, D, E});
    const KvDbObjectId six = makeStyle(L"Six", {A, A, A, B, C, D});
    const KvDbObjectId twice = makeStyle(L"Twice", {A, B, B, A, C, D, E, A});
    app()->cleanUnusedDispPropsOverrides();
    EXPECT_EQ(keysOf(seven), (std::vector<KvDbObjectId>{A, B, C, A, D, E})) << "the first and the last of A stay";
    EXPECT_EQ(keysOf(six), (std::vector<KvDbObjectId>{A, A, A, B, C, D})) << "six overrides are not examined";
    EXPECT_EQ(keysOf(twice), (std::vector<KvDbObjectId>{A, B, B, C, D, E, A}));
}

TEST_F(DisplayConfigTest, TheModulesRepresentationsJoinTheFrameworksViewsWhileLoaded) {
    std::wstring plan, model;
    ASSERT_TRUE(QelResMgr::loadString(L"ZevaBaseDb", 8234, plan));
    ASSERT_TRUE(QelResMgr::loadString(L"ZevaBaseDb", 8238, model));
    auto has = [](const std::wstring& view, const wchar_t* name) {
        for (KvRxClass* cls : qel::viewClasses(view.c_str()))
            if (cls != nullptr && std::wstring(cls->name()) == name) return true;
        return false;
    };
    EXPECT_TRUE(has(plan, L"ZevaDbDispRepAreaRoom"));
    EXPECT_TRUE(has(plan, L"ZevaDbDispRepVB"));
    EXPECT_FALSE(has(plan, L"ZevaDbDispRepAreaRoomMin")) << "only the six plan classes";
    EXPECT_TRUE(has(model, L"ZevaDbDispRepVolumeRoomModel"));
    ASSERT_TRUE(unloadModule(L"ZevaQuantitiesDb"));
    EXPECT_FALSE(has(plan, L"ZevaDbDispRepAreaRoom"));
    EXPECT_FALSE(has(model, L"ZevaDbDispRepVolumeRoomModel"));
    ASSERT_TRUE(loadModule(L"ZevaQuantitiesDb"));
}

TEST_F(DisplayConfigTest, DrawingsShowTheModulesPlanRepresentationsOfRoomsAndFloorAreas) {
    auto registered = [](const wchar_t* name) {
        for (const auto& e : qeldisplay::registeredDispRepClasses())
            if (std::wstring(e.repClass->name()) == name) return true;
        return false;
    };
    // What a drawing made while the module is loaded shows in its plan set.
    auto expectShown = [&](KvDbDatabase* drawing) {
        const KvDbObjectId plan = QelDispRepManager::getDisplaySet(drawing, L"Plan");
        for (const wchar_t* shown : {L"ZevaDbDispRepAreaRoom", L"ZevaDbDispRepAreaFloor"}) {
            const KvDbObjectId rep = QelDispRepManager::getDispRep(drawing, shown);
            ASSERT_FALSE(rep.isNull()) << kv::toUtf8(shown);
            EXPECT_TRUE(holds(plan, rep)) << kv::toUtf8(shown);
        }
        for (const wchar_t* held : {L"ZevaDbDispRepAreaRoomMin", L"ZevaDbDispRepAreaRoomSketch",
                                    L"ZevaDbDispRepAreaFloorMin", L"ZevaDbDispRepAreaFloorSketch"}) {
            const KvDbObjectId rep = QelDispRepManager::getDispRep(drawing, held);
            ASSERT_FALSE(rep.isNull()) << kv::toUtf8(held) << ": held for configurations that name it";
            EXPECT_FALSE(holds(plan, rep)) << kv::toUtf8(held);
        }
    };
    expectShown(db.get());

    // A drawing whose display system was made without the module gets them
    // when the module sets it up; with the module gone they are not registered.
    ASSERT_TRUE(unloadModule(L"ZevaQuantitiesDb"));
    EXPECT_FALSE(registered(L"ZevaDbDispRepAreaRoom"));
    EXPECT_FALSE(registered(L"ZevaDbDispRepAreaFloorMin"));
    std::unique_ptr<KvDbDatabase> older(new KvDbDatabase());
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(older.get()), Korv::eOk);
    EXPECT_TRUE(QelDispRepManager::getDispRep(older.get(), L"ZevaDbDispRepAreaRoom").isNull());
    ASSERT_TRUE(loadModule(L"ZevaQuantitiesDb"));
    kvdbHostApplicationServices()->setWorkingDatabase(older.get());
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    expectShown(older.get());
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());
}

// Mass groups draw through the volume-room representations in the default sets, the model
// one in "Model" and the plan one in "Plan", in a new drawing and in one whose display system
// the host made before; the second plan class is held for the configurations that name it.
TEST_F(DisplayConfigTest, MassGroupsDrawThroughTheVolumeRoomRepresentationsOfTheDefaultSets) {
    auto expectDrawnBy = [&](KvDbDatabase* drawing) {
        for (auto [setName, repName] :
             {std::pair<const wchar_t*, const wchar_t*>{L"Plan", L"ZevaDbDispRepVolumeRoomPlan"},
              {L"Model", L"ZevaDbDispRepVolumeRoomModel"}}) {
            QelDbDispRepSet* set = nullptr;
            ASSERT_EQ(kvdbOpenObject(set, QelDispRepManager::getDisplaySet(drawing, setName), KvDb::kForRead),
                      Korv::eOk);
            const KvDbObjectId rep = set->dispRepFor(QelDbMassGroup::desc());
            set->close();
            EXPECT_EQ(rep, QelDispRepManager::getDispRep(drawing, repName)) << kv::toUtf8(setName);
            EXPECT_FALSE(rep.isNull()) << kv::toUtf8(setName);
        }
        const KvDbObjectId min = QelDispRepManager::getDispRep(drawing, L"ZevaDbDispRepVolumeRoomPlanMin");
        ASSERT_FALSE(min.isNull());
        EXPECT_FALSE(holds(QelDispRepManager::getDisplaySet(drawing, L"Plan"), min));
    };
    expectDrawnBy(db.get());

    ASSERT_TRUE(unloadModule(L"ZevaQuantitiesDb"));
    std::unique_ptr<KvDbDatabase> older(new KvDbDatabase());
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(older.get()), Korv::eOk);
    ASSERT_TRUE(loadModule(L"ZevaQuantitiesDb"));
    kvdbHostApplicationServices()->setWorkingDatabase(older.get());
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    expectDrawnBy(older.get());
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());
}

TEST_F(DisplayConfigTest, DisplayPropertiesOfTheModuleLoadFromADrawingReadWithoutAWorkingDrawing) {
    ASSERT_EQ(db->saveAs(file("plan.dwg").c_str()), Korv::eOk);
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    std::unique_ptr<KvDbDatabase> back(new KvDbDatabase(false));
    ASSERT_EQ(back->readDwgFile(file("plan.dwg").c_str(), _SH_DENYNO), Korv::eOk);
    EXPECT_EQ(kvdbHostApplicationServices()->workingDatabase(), nullptr) << "none again after reading";
    for (const wchar_t* name : {L"ZevaDbDispRepAreaRoom", L"ZevaDbDispRepAreaFloor"}) {
        QelDbDispRep* rep = nullptr;
        ASSERT_EQ(kvdbOpenObject(rep, QelDispRepManager::getDispRep(back.get(), name), KvDb::kForRead), Korv::eOk);
        const KvDbObjectId propsId = rep->defaultDispPropsId();
        rep->close();
        // Read as the module's own class, not kept as a proxy.
        KvDbObject* props = nullptr;
        ASSERT_EQ(kvdbOpenObject(props, propsId, KvDb::kForRead), Korv::eOk) << kv::toUtf8(name);
        EXPECT_TRUE(ZevaDbDispPropsAreaRoom::cast(props) != nullptr || ZevaDbDispPropsAreaFloor::cast(props) != nullptr)
            << kv::toUtf8(name) << " read as " << kv::toUtf8(props->isA()->name());
        props->close();
    }
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());
}

} // namespace
