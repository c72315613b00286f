// The display system of a drawing for plans after German drawing rules: the 1:50 configuration
// and sets, the scale copies of the module's representations, the wall plan switch and the
// repair of stored record names.

#include <algorithm>
#include <string>

#include "PrioritiesTestUtil.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "kvdb/KvDbDictionary.h"
#include "qeldisplay/QelDbDispPropsWallPlan.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "ZevaPrioritiesDb/ZevaDbEngines.h"
#include "qeldisplay/QelDispRepRegistration.h"
#include "qelarch/QelDbStyles.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {
const std::wstring kModel = L"Modell", kPlan = L"Grundriss", kSide = L"Ansicht";
const std::wstring kConfig = L"TRELVO DIN 1-50";
} // namespace

struct DisplaySystemTest : PrioritiesTest {
    void SetUp() override {
        PrioritiesTest::SetUp();
        ASSERT_EQ(db->setInsunits(4), Korv::eOk); // millimetres
        ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db.get()), Korv::eOk);
        ZevaDbApp::fillViewSets(db.get());
    }
    // A scale set made from a base set (as a drawing holds them).
    void addScaleSet(const std::wstring& base, const std::wstring& suffix) {
        KvDbObjectId id;
        ASSERT_EQ(QelDispRepManager::cloneDictRecord(db.get(), L"QEL_DISP_REP_SETS", base.c_str(),
                                                     (base + suffix).c_str(), id),
                  Korv::eOk);
    }
    KvDbObjectId set(const std::wstring& name) { return QelDispRepManager::getDisplaySet(db.get(), name.c_str()); }
    // The class names of the set's representations whose class begins with "ZevaDbDispRep".
    std::vector<std::wstring> moduleRepsOf(const std::wstring& name,
                                           std::vector<std::wstring>* displayNames = nullptr) {
        std::vector<std::wstring> out;
        QelDbDispRepSet* s = nullptr;
        EXPECT_EQ(kvdbOpenObject(s, set(name), KvDb::kForRead), Korv::eOk);
        if (s == nullptr) return out;
        for (const KvDbObjectId& id : s->dispReps()) {
            QelDbDispRep* rep = nullptr;
            if (kvdbOpenObject(rep, id, KvDb::kForRead) != Korv::eOk) continue;
            const std::wstring cls = rep->isA()->name();
            if (cls.rfind(L"ZevaDbDispRep", 0) == 0) {
                out.push_back(cls);
                if (displayNames != nullptr) displayNames->push_back(rep->displayName());
            }
            rep->close();
        }
        s->close();
        return out;
    }
    int countRepEntries(const std::wstring& part) {
        KvDbDictionary* nod = nullptr;
        EXPECT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForRead), Korv::eOk);
        KvDbObject* obj = nullptr;
        EXPECT_EQ(nod->getAt(L"QEL_DISP_REPS", obj, KvDb::kForRead), Korv::eOk);
        nod->close();
        int n = 0;
        KvDbDictionaryIterator* it = KvDbDictionary::cast(obj)->newIterator();
        for (; !it->done(); it->next())
            if (std::wstring(it->name()).find(part) != std::wstring::npos) ++n;
        delete it;
        obj->close();
        return n;
    }
};

TEST_F(DisplaySystemTest, TheViewSetsHoldTheModuleRepresentations) {
    EXPECT_EQ(moduleRepsOf(kModel).size(), 6u);
    EXPECT_EQ(moduleRepsOf(kSide).size(), 6u);
    const std::vector<std::wstring> plan = moduleRepsOf(kPlan);
    EXPECT_EQ(plan.size(), 10u);
    EXPECT_EQ(std::count(plan.begin(), plan.end(), L"ZevaDbDispRepMassElemPlan"), 0);
}

TEST_F(DisplaySystemTest, OneRunSetsUpThe150ConfigurationSetsAndScaleCopies) {
    addScaleSet(kPlan, L" 1-100");
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);

    QelDbDispRepConfig* config = nullptr;
    ASSERT_EQ(kvdbOpenObject(config, QelDispRepManager::getConfiguration(db.get(), kConfig.c_str()), KvDb::kForRead),
              Korv::eOk);
    EXPECT_EQ(config->description(), L"Darstellung nach DIN 1356");
    EXPECT_DOUBLE_EQ(config->cutPlaneHeight(), 1400.0);
    EXPECT_DOUBLE_EQ(config->upperDisplayLimit(), 3000.0);
    EXPECT_DOUBLE_EQ(config->lowerDisplayLimit(), 0.0);
    EXPECT_EQ(config->defaultSet(), set(kModel + L" 1-50"));
    ASSERT_EQ(config->numViewDirections(), 5);
    const int codes[] = {0, 2, 3, 4, 5};
    for (int i = 0; i < 5; ++i) {
        KvGeVector3d dir;
        KvDbObjectId s;
        ASSERT_EQ(config->getViewDirection(i, dir, s), Korv::eOk);
        EXPECT_EQ(QelDbDispRepConfig::viewDirectionCode(dir), codes[i]);
        EXPECT_EQ(s, set(i == 0 ? kPlan + L" 1-50" : kSide + L" 1-50")) << i;
    }
    config->close();

    struct Made {
        std::wstring name, description;
        bool fourth;
    };
    for (const Made& m : {Made{kModel + L" 1-50", L"Modell nach DIN 1356", false},
                          Made{kPlan + L" 1-50", L"Grundriss nach DIN 1356", true},
                          Made{kSide + L" 1-50", L"Ansicht nach DIN 1356", true}}) {
        QelDbDispRepSet* s = nullptr;
        ASSERT_EQ(kvdbOpenObject(s, set(m.name), KvDb::kForRead), Korv::eOk) << kv::toUtf8(m.name);
        EXPECT_EQ(s->description(), m.description);
        EXPECT_FALSE(s->switchOn(QelDbDispRepSet::kHiddenEdges));
        EXPECT_FALSE(s->switchOn(QelDbDispRepSet::kCutLines));
        EXPECT_FALSE(s->switchOn(QelDbDispRepSet::kFaceHatching));
        EXPECT_EQ(s->switchOn(QelDbDispRepSet::kSurfaceHatching), m.fourth) << kv::toUtf8(m.name);
        s->close();
    }

    // 6 model copies (the side-view pass reuses them) and 10 plan copies for each of two scales.
    EXPECT_EQ(countRepEntries(L"$TRELVO MODELL 1-50"), 6);
    EXPECT_EQ(countRepEntries(L"$TRELVO PLAN 1-50"), 10);
    EXPECT_EQ(countRepEntries(L"$TRELVO PLAN 1-100"), 10);
    EXPECT_EQ(countRepEntries(L"$TRELVO"), 26);
    EXPECT_EQ(countRepEntries(L"ZevaDbDispRepWallModel$TRELVO MODELL 1-50"), 1);
    // In every scale set the module's representation is off and its copy on.
    for (const std::wstring& scaleSet : {kModel + L" 1-50", kSide + L" 1-50", kPlan + L" 1-50", kPlan + L" 1-100"}) {
        std::vector<std::wstring> names;
        const std::vector<std::wstring> classes = moduleRepsOf(scaleSet, &names);
        EXPECT_EQ(classes.size(), scaleSet.rfind(kPlan, 0) == 0 ? 10u : 6u) << kv::toUtf8(scaleSet);
        const std::wstring suffix = scaleSet.substr(scaleSet.find(L' '));
        for (const std::wstring& n : names) EXPECT_EQ(n.substr(n.size() - suffix.size()), suffix) << kv::toUtf8(n);
    }
    // The member model copy of 1:50 draws with the finest shape detail.
    KvDbObjectIdArray members;
    ASSERT_EQ(QelDispRepManager::getDispReps(db.get(), kvrxFindKvRxClass(L"QelsDbMember"), members), Korv::eOk);
    bool seen = false;
    for (int i = 0; i < members.length(); ++i) {
        ZevaDbDispRepMemberModel* rep = nullptr;
        if (ZevaDbDispRepMemberModel::open(rep, members[i], KvDb::kForRead) != Korv::eOk) continue;
        if (std::wstring(rep->displayName()) == L"TRELVO MODELL 1-50") {
            EXPECT_EQ(rep->detailLevel(), 2);
            seen = true;
        }
        rep->close();
    }
    EXPECT_TRUE(seen);

    // A second run creates and switches nothing.
    const int before = countRepEntries(L"$");
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    EXPECT_EQ(countRepEntries(L"$"), before);
    EXPECT_EQ(moduleRepsOf(kPlan + L" 1-100").size(), 10u);
}

TEST_F(DisplaySystemTest, AMetreDrawingGetsMetreValuesAndADrawingWithoutTheDefaultSetNoDefault) {
    ASSERT_EQ(db->setInsunits(6), Korv::eOk); // metres
    KvDbDictionary* sets = nullptr;
    {
        KvDbDictionary* nod = nullptr;
        ASSERT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForRead), Korv::eOk);
        KvDbObject* obj = nullptr;
        ASSERT_EQ(nod->getAt(L"QEL_DISP_REP_SETS", obj, KvDb::kForWrite), Korv::eOk);
        nod->close();
        sets = KvDbDictionary::cast(obj);
    }
    KvDbObjectId removed;
    ASSERT_EQ(sets->remove(kModel.c_str(), removed), Korv::eOk);
    sets->close();
    app()->updateDisplaySystem();
    QelDbDispRepConfig* config = nullptr;
    ASSERT_EQ(kvdbOpenObject(config, QelDispRepManager::getConfiguration(db.get(), kConfig.c_str()), KvDb::kForRead),
              Korv::eOk);
    EXPECT_DOUBLE_EQ(config->cutPlaneHeight(), 1.4);
    EXPECT_DOUBLE_EQ(config->upperDisplayLimit(), 3.0);
    EXPECT_TRUE(config->defaultSet().isNull());
    EXPECT_EQ(config->numViewDirections(), 5);
    config->close();
}

TEST_F(DisplaySystemTest, RepresentationsOfTheSystemsOwnObjectsAreNeverCopied) {
    // The slab model representation drawing one of the system's own classes for the test.
    qeldisplay::registerDispRepClassOutsideSets(ZevaDbDispRepSlabModel::desc(), ZevaDbRelManager::desc(),
                                                qeldisplay::kModelView);
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    qeldisplay::registerDispRepClassOutsideSets(ZevaDbDispRepSlabModel::desc(), QelDbSlab::desc(),
                                                qeldisplay::kModelView);
    EXPECT_EQ(countRepEntries(L"ZevaDbDispRepSlabModel$"), 0);
    EXPECT_EQ(countRepEntries(L"ZevaDbDispRepWallModel$TRELVO MODELL 1-50"), 1);
}

TEST_F(DisplaySystemTest, TheWallPlanSwitchIsTurnedOffOnlyInDrawingsWithoutHistory) {
    const KvDbObjectId repId = QelDispRepManager::getDispRep(db.get(), ZevaDbDispRepWallPlan::desc());
    ZevaDbDispRepWallPlan* rep = nullptr;
    ASSERT_EQ(ZevaDbDispRepWallPlan::open(rep, repId, KvDb::kForRead), Korv::eOk);
    const KvDbObjectId propsId = rep->defaultDispPropsId();
    rep->close();
    QelDbDispPropsWallPlan* props = nullptr;
    ASSERT_EQ(kvdbOpenObject(props, propsId, KvDb::kForWrite), Korv::eOk);
    EXPECT_FALSE(props->hatchAtCleanups()) << "the representation's own defaults";
    EXPECT_TRUE(props->outlineOverCuts());
    ASSERT_EQ(props->setHatchAtCleanups(true), Korv::eOk);
    props->close();

    setMigratedHistory(30, {L"150"});
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    ASSERT_EQ(kvdbOpenObject(props, propsId, KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(props->hatchAtCleanups()) << "a drawing with history keeps it";
    props->close();

    setHistory(QzArray<QzVarsVersionData>(), QzVarsMigrationData());
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    ASSERT_EQ(kvdbOpenObject(props, propsId, KvDb::kForRead), Korv::eOk);
    EXPECT_FALSE(props->hatchAtCleanups());
    props->close();
}

TEST_F(DisplaySystemTest, CheckStylesRepairsStoredNamesUpToVersion37Build114) {
    KvDbObjectId a, b;
    ASSERT_EQ(QelDbStyle::create(db.get(), QelDbMassElemStyle::desc(), L"Aussen", a), Korv::eOk);
    ASSERT_EQ(QelDbStyle::create(db.get(), QelDbMassElemStyle::desc(), L"Innen", b), Korv::eOk);
    auto storeNames = [&] {
        for (const auto& [id, name] : {std::make_pair(a, L"ZevaTmpStyle"), std::make_pair(b, L"Other")}) {
            QelDbDictRecord* r = nullptr;
            ASSERT_EQ(kvdbOpenObject(r, id, KvDb::kForWrite), Korv::eOk);
            ASSERT_EQ(r->setStoredName(name), Korv::eOk);
            r->close();
        }
    };
    auto stored = [&](KvDbObjectId id) {
        QelDbDictRecord* r = nullptr;
        EXPECT_EQ(kvdbOpenObject(r, id, KvDb::kForRead), Korv::eOk);
        std::wstring name;
        EXPECT_EQ(r->getStoredName(name), Korv::eOk);
        r->close();
        return name;
    };
    struct Case {
        short version;
        const wchar_t* lastBuild; // null: no history
        bool repairs;
    };
    for (const Case& c : {Case{37, L"114", true}, Case{37, L"115", false}, Case{38, L"100", false},
                          Case{36, L"900", true}, Case{102, nullptr, false}}) {
        storeNames();
        if (c.lastBuild != nullptr) setMigratedHistory(c.version, {c.lastBuild});
        else setHistory(QzArray<QzVarsVersionData>(), QzVarsMigrationData());
        app()->checkStyles();
        EXPECT_EQ(stored(a), c.repairs ? L"Aussen" : L"ZevaTmpStyle") << c.version;
        EXPECT_EQ(stored(b), c.repairs ? L"Innen" : L"Other") << c.version;
    }
}
