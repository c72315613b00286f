// Start-up of the roof module: its classes with their legacy names, its answers to the
// framework, the roof service and the representations in the display sets.

#include <vector>

#include "RoofTestUtil.h"
#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaRoofDb/ZevaDbDormer.h"
#include "ZevaRoofDb/ZevaDbRoofWindow.h"
#include "ZevaRoofDb/ZevaDbVarsRoof.h"
#include "ZevaRoofDb/ZevaRoofClasses.h"
#include "ZevaRoofDb/ZevaRoofRx.h"
#include "kvcore/KvEdDisplay.h"
#include "kvdb/KvDbDictionary.h"
#include "kvrx/KorvAppInfo.h"
#include "kvrx/KvRxObject.h"
#include "kvwin/registry.h"
#include "qelarch/QelDbCleanupGroup.h"
#include "qelarch/QelDbWall.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispRepManager.h"
#include "qeldisplay/QelDispRepRegistration.h"

namespace {

using RoofStartUpTest = RoofTest;

// A dormer as the earlier product filed it: the same data under "KEMU_JnDbDormer".
class OldDormer : public ZevaDbDormer {
public:
    static KvRxClass* oldClass;
    KvRxClass* isA() const override { return oldClass; }
};
KvRxClass* OldDormer::oldClass = nullptr;

// A display set of the drawing under `name` showing what the "Model" set shows (as section
// sets of a drawing do before the module puts its section representations there); a set the
// drawing has under that name already stays as it is.
void addSetLikeModel(KvDbDatabase* db, const wchar_t* name) {
    if (!QelDispRepManager::getDisplaySet(db, name).isNull()) return;
    QelDbDispRepSet* model = nullptr;
    ASSERT_EQ(kvdbOpenObject(model, QelDispRepManager::getDisplaySet(db, L"Model"), KvDb::kForRead), Korv::eOk);
    auto* set = new QelDbDispRepSet;
    ASSERT_EQ(set->setName(name), Korv::eOk);
    for (const KvDbObjectId& rep : model->dispReps()) ASSERT_EQ(set->addDispRep(rep), Korv::eOk);
    model->close();
    KvDbDictionary* nod = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForRead), Korv::eOk);
    KvDbObject* obj = nullptr;
    ASSERT_EQ(nod->getAt(L"QEL_DISP_REP_SETS", obj, KvDb::kForWrite), Korv::eOk);
    nod->close();
    ASSERT_EQ(KvDbDictionary::cast(obj)->setAt(name, set), Korv::eOk);
    set->close();
    obj->close();
}

bool hasRegistryKey(const wchar_t* path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

} // namespace

TEST_F(RoofStartUpTest, ClassesRegisterWithTheirKindsNamesAndParents) {
    struct Row {
        const wchar_t* name;
        const wchar_t* parent;
        int proxyFlags;
        const wchar_t* dxf;
    };
    const Row rows[] = {
        {L"ZevaDbVarsRoof", L"QelDbVars", 895, L"ZEVADBVARSROOF"},
        {L"ZevaDbDormer", L"QelDbLayoutGrid2d", 895, L"ZEVADBDORMER"},
        {L"ZevaDbRoofWindow", L"QelDbGeo", 895, L"ZEVADBROOFWINDOW"},
        {L"ZevaDbAnchorWindowToRoof", L"QelDbAnchorToRef", 895, L"ZEVADBANCHORWINDOWTOROOF"},
        {L"ZevaDbAnchorRoofToDormer", L"QelDbAnchorEntToLayoutCell", 895, L"ZEVADBANCHORROOFTODORMER"},
        {L"ZevaDbAnchorWallToDormer", L"QelDbAnchorEntToLayoutNode", 895, L"ZEVADBANCHORWALLTODORMER"},
        {L"ZevaDbDispPropsRoofWindowSection", L"QelDbDispPropsWindow", 895, L"ZEVADBDISPPROPSROOFWINDOWSECTION"},
        {L"ZevaDbDispRepDormerModel", L"ZevaDbDispRepDormer", 895, L"ZEVADBDISPREPDORMERMODEL"},
        {L"ZevaDispRepTDataDormerModel", L"ZevaDispRepTDataDormer", 80, L""},
        {L"ZevaIfDormex", L"KvRxObject", 0, L""},
        {L"KEMU_JnDbAnchorWindowToRoof", L"QelDbAnchorToRef", 0, L"KEMU_JNDBANCHORWINDOWTOROOF"},
        {L"KEMU_JnDbDispRepDormerModel", L"KEMU_JnDbDispRepDormer", 0, L"KEMU_JNDBDISPREPDORMERMODEL"},
        {L"KEMU_JnDbDormer", L"QelDbLayoutGrid2d", 0, L"KEMU_JNDBDORMER"},
    };
    for (const Row& r : rows) {
        KvRxClass* cls = kvrxFindKvRxClass(r.name);
        ASSERT_NE(cls, nullptr) << kv::toUtf8(r.name);
        EXPECT_EQ(std::wstring(cls->parentName()), r.parent) << kv::toUtf8(r.name);
        EXPECT_EQ(cls->proxyFlags(), r.proxyFlags) << kv::toUtf8(r.name);
        EXPECT_EQ(std::wstring(cls->dxfName()), r.dxf) << kv::toUtf8(r.name);
        const std::wstring desc = cls->appName();
        if (r.proxyFlags == 895) {
            int dwg = 0, maint = -1;
            ASSERT_EQ(cls->getClassVersion(dwg, maint), Korv::eOk);
            EXPECT_EQ(dwg, 33);
            EXPECT_EQ(maint, 0);
            EXPECT_EQ(desc.rfind(L"ZevaRoofDb|Product Desc: ", 0), 0u) << kv::toUtf8(r.name);
        } else if (r.dxf[0] != 0) {
            EXPECT_EQ(desc.rfind(L"KEMU_QZ|Product Desc: ", 0), 0u) << kv::toUtf8(r.name);
        } else {
            EXPECT_TRUE(desc.empty()) << kv::toUtf8(r.name);
        }
    }
    // Sixteen legacy names, each creating an object of its current class.
    for (int row = 0; row < ZevaDbAppDormex::kLegacyClassCount; ++row) {
        const std::wstring name = ZevaDbAppDormex::legacyName(row);
        KvRxClass* legacy = kvrxFindKvRxClass(name.c_str());
        ASSERT_NE(legacy, nullptr) << kv::toUtf8(name);
        std::unique_ptr<KvRxObject> made(legacy->create());
        ASSERT_NE(made, nullptr) << kv::toUtf8(name);
        EXPECT_EQ(std::wstring(made->isA()->name()), L"Zeva" + name.substr(7)) << kv::toUtf8(name);
    }
    EXPECT_EQ(ZevaDbAppDormex::legacyName(ZevaDbAppDormex::kLegacyClassCount), L"");
}

TEST_F(RoofStartUpTest, ADormerFiledUnderItsLegacyNameLoadsAsTheCurrentClassAndIsSavedUnderIt) {
    OldDormer::oldClass = kvrxFindKvRxClass(L"KEMU_JnDbDormer");
    ASSERT_NE(OldDormer::oldClass, nullptr);
    add(new OldDormer);
    saveAndReopen("old.dwg");
    KvDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(ms->entityIds().length(), 1);
    const KvDbObjectId id = ms->entityIds()[0];
    ms->close();
    ZevaDbDormer* dormer = nullptr;
    ASSERT_EQ(ZevaDbDormer::open(dormer, id, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(dormer->isA(), ZevaDbDormer::desc());
    EXPECT_EQ(std::wstring(dormer->isA()->dxfName()), L"ZEVADBDORMER") << "saved again under the current name";
    dormer->close();
}

TEST_F(RoofStartUpTest, RegisteringTwiceIsHarmlessAndAForeignClassOfTheSameNameAborts) {
    KvRxClass* dormer = ZevaDbDormer::desc();
    KvRxClass* legacy = kvrxFindKvRxClass(L"KEMU_JnDbRoofWindow");
    app()->registerClasses();
    EXPECT_EQ(ZevaDbDormer::desc(), dormer);
    EXPECT_EQ(kvrxFindKvRxClass(L"KEMU_JnDbRoofWindow"), legacy);

    kv::setAbortThrows(true);
    ZevaDbAnchorDormerToRoof::rxUninit();
    KvRxClass* foreign =
        newKvRxClass(L"ZevaDbAnchorDormerToRoof", L"QelDbAnchorToRef", 0, 0, 0, nullptr, nullptr, nullptr);
    try {
        ZevaDbAnchorDormerToRoof::rxInit();
        ADD_FAILURE() << "no abort";
    } catch (const kv::HostAbort& abort) {
        EXPECT_EQ(abort.message, L"Class mismatch");
    }
    deleteKvRxClass(foreign);
    ZevaDbAnchorDormerToRoof::rxInit();
    EXPECT_EQ(ZevaDbAnchorDormerToRoof::desc(), kvrxFindKvRxClass(L"ZevaDbAnchorDormerToRoof"));
}

TEST_F(RoofStartUpTest, ModuleAnswersTheServiceWhileLoadedAndTheScheduleFilter) {
    QelRmCString group;
    KorvApp::LoadReasons reasons = KorvApp::kOnCommandInvocation;
    app()->getRegistryInfo(group, reasons);
    EXPECT_EQ(std::wstring(group.GetString()), L"Trelvo Extensions");
    EXPECT_EQ(static_cast<int>(reasons), 9);
    QelRmCStringArray modules;
    app()->getRequiredModules(modules);
    const wchar_t* expected[] = {L"QelBase80",  L"QelBaseEx80",      L"QelArchBase80", L"QelSchedule80",
                                 L"ZevaBaseDb", L"ZevaPrioritiesDb", L"ZevaPlanesDb"};
    ASSERT_EQ(modules.GetSize(), 7);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(std::wstring(modules[i].GetString()), expected[i]) << i;
    KorvAppInfo info(L"ZevaRoofDb", nullptr);
    EXPECT_EQ(info.readFromRegistry(), KorvAppInfo::eOk);
    EXPECT_EQ(static_cast<int>(info.loadReason()), 9);

    EXPECT_NE(queryIfDormex(), nullptr);
    const std::wstring filter = L"Software\\Korvex\\R24\\Korvex\\QEL\\8.2\\QelBase80\\Unwanted Class Filter\\";
    EXPECT_TRUE(hasRegistryKey((filter + L"KEMU_JnDbRoofWindow").c_str()));
    EXPECT_TRUE(hasRegistryKey((filter + L"KEMU_JnDbDormer").c_str()));

    ASSERT_TRUE(unloadModule(L"ZevaRoofDb"));
    EXPECT_EQ(queryIfDormex(), nullptr);
    for (const wchar_t* name : {L"ZevaDbVarsRoof", L"ZevaDbDormer", L"ZevaIfDormex", L"KEMU_JnDbDormer",
                                L"ZevaDbAnchorWallToDormer", L"ZevaDbAppDormex"})
        EXPECT_EQ(kvrxFindKvRxClass(name), nullptr) << kv::toUtf8(name);

    // A machine-wide registry that cannot be written does not stop the load.
    kvwin::registrySetMachineReadOnly(true);
    const bool loaded = loadModule(L"ZevaRoofDb");
    kvwin::registrySetMachineReadOnly(false);
    ASSERT_TRUE(loaded);
    EXPECT_NE(queryIfDormex(), nullptr);
}

// The display-properties tree outlives the module: unloaded, the module takes the roof window's
// class node with it, so that nothing reads the deleted class; loaded again, the roof window is
// read afresh into one class node with the same views.
TEST_F(RoofStartUpTest, UnloadingTakesTheRoofWindowsClassOutOfTheDisplayPropertiesTree) {
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db.get()), Korv::eOk);
    QzDbDispPropsManager& tree = QzDbDispPropsManager::instance();
    tree.createDisplayPropsTree();
    const auto readRoofWindows = [&](QzArray<CString>& views) {
        QzDbTree* node = nullptr;
        ASSERT_EQ(tree.readClassFromDwg(ZevaDbRoofWindow::desc(), node, false), Korv::eOk);
        ASSERT_NE(tree.getCurrentContent(ZevaDbRoofWindow::desc(), true), nullptr);
        QzArray<bool> active;
        ASSERT_EQ(tree.getViewNames(ZevaDbRoofWindow::desc(), views, active), Korv::eOk);
    };
    const auto classNodes = [&] {
        std::vector<const KvRxClass*> classes;
        for (QzDbObjForData* d : tree.getObjForData(false)) classes.push_back(d->object());
        return classes;
    };
    QzArray<CString> first;
    readRoofWindows(first);
    EXPECT_EQ(first.GetSize(), 3) << "model, plan and section";
    EXPECT_EQ(classNodes(), std::vector<const KvRxClass*>{ZevaDbRoofWindow::desc()});
    ASSERT_TRUE(unloadModule(L"ZevaRoofDb"));
    EXPECT_TRUE(classNodes().empty());
    EXPECT_TRUE(tree.getObjForData(true).IsEmpty()) << "nor its working copy";
    ASSERT_TRUE(loadModule(L"ZevaRoofDb"));
    ASSERT_EQ(QelDispRepManager::addRegisteredDispReps(db.get()), Korv::eOk);
    QzArray<CString> again;
    readRoofWindows(again);
    EXPECT_EQ(classNodes(), std::vector<const KvRxClass*>{ZevaDbRoofWindow::desc()});
    ASSERT_EQ(again.GetSize(), first.GetSize());
    for (INT_PTR i = 0; i < first.GetSize(); ++i) EXPECT_TRUE(again.contains(first[i])) << kv::toUtf8(first[i]);
    tree.createDisplayPropsTree();
}

TEST_F(RoofStartUpTest, DisplaySetsGetTheRoofWindowAndDormerRepresentations) {
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db.get()), Korv::eOk);
    const KvDbObjectId rwModel = QelDispRepManager::getDispRep(db.get(), ZevaDbDispRepRoofWindowModel::desc());
    const KvDbObjectId rwPlan = QelDispRepManager::getDispRep(db.get(), ZevaDbDispRepRoofWindowPlan::desc());
    const KvDbObjectId rwSection = QelDispRepManager::getDispRep(db.get(), ZevaDbDispRepRoofWindowSection::desc());
    const KvDbObjectId dormerModel = QelDispRepManager::getDispRep(db.get(), ZevaDbDispRepDormerModel::desc());
    const KvDbObjectId dormerPlan = QelDispRepManager::getDispRep(db.get(), ZevaDbDispRepDormer::desc());
    for (const KvDbObjectId& id : {rwModel, rwPlan, rwSection, dormerModel, dormerPlan}) ASSERT_FALSE(id.isNull());
    addSetLikeModel(db.get(), L"Section");
    addSetLikeModel(db.get(), L"Model Section");
    // A plan set that shows a roof-window representation already keeps it without the plan one.
    const KvDbObjectId plan = QelDispRepManager::getDisplaySet(db.get(), L"Plan");
    QelDbDispRepSet* set = nullptr;
    ASSERT_EQ(kvdbOpenObject(set, plan, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(set->removeDispRep(rwPlan), Korv::eOk);
    ASSERT_EQ(set->addDispRep(rwSection), Korv::eOk);
    set->close();

    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK) << "every drawing start activates again, without doubles";
    struct Expect {
        const wchar_t* set;
        KvDbObjectId rep;
        bool shown;
    };
    const Expect cases[] = {
        {L"Model", rwModel, true},
        {L"Model", rwSection, false},
        {L"Model", dormerModel, true},
        {L"Plan", rwPlan, false},
        {L"Plan", rwSection, true},
        {L"Plan", dormerPlan, true},
        {L"Plan", dormerModel, false},
        {L"Section", rwSection, true},
        {L"Section", rwModel, false},
        {L"Section", dormerModel, true},
        {L"Model Section", rwSection, true},
        {L"Model Section", rwModel, false},
        {L"Model Section", dormerModel, true},
    };
    for (const Expect& c : cases) {
        ASSERT_EQ(kvdbOpenObject(set, QelDispRepManager::getDisplaySet(db.get(), c.set), KvDb::kForRead), Korv::eOk);
        int index = -1;
        EXPECT_EQ(set->containsDispRep(c.rep, index), c.shown) << kv::toUtf8(c.set);
        if (c.shown && c.rep == rwSection) {
            EXPECT_EQ(index, set->numDispReps() - 1) << kv::toUtf8(c.set) << ": the section representation last";
        }
        set->close();
    }
}

TEST_F(RoofStartUpTest, EveryDrawingStartEndsWithTheDrawingWideDisplayUpdate) {
    auto* wall = new QelDbWall;
    ASSERT_EQ(wall->set(KvGePoint3d(0, 0, 0), KvGePoint3d(2, 0, 0), 0.2, 1.0), Korv::eOk);
    const KvDbObjectId wallId = add(wall);
    const KvDbObjectId dormerId = add(new ZevaDbDormer);
    kvcore::DisplayRecord& record = kvcore::displayRecord();
    for (int start = 1; start <= 2; ++start) {
        const int updates = record.displayUpdates, redraws = record.redraws;
        ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
        EXPECT_EQ(record.displayUpdates, updates + 1) << start;
        EXPECT_EQ(record.redraws, redraws + 1) << start;
        EXPECT_EQ(record.lastUpdateDrawn, (std::vector<KvDbObjectId>{wallId, dormerId})) << start;
    }
}

namespace {

// Roof settings whose history says they were migrated from the earlier product with `value`.
void setMigratedVersion(short value) {
    ZevaDbVarsRoof* vars = ZevaDbVarsRoof::get(KvDb::kForWrite);
    ASSERT_NE(vars, nullptr);
    QzArray<QzVarsVersionData> history;
    QzVarsVersionData e;
    e.majorVersion = L"21";
    e.minorVersion = L"0";
    e.patchNumber = L"00";
    e.symbolicVersion = L"2009";
    e.buildNumber = L"40";
    e.comment = L"VTRN";
    history.Add(e);
    e.symbolicVersion = L"2010";
    e.buildNumber = L"55";
    e.comment = L"MIGRATED";
    history.Add(e);
    QzVarsMigrationData data;
    data.migrated = true;
    data.persistentVersion = value;
    vars->setMigrationData(data, history);
    vars->close();
}

int cleanupGroupCount(KvDbDatabase* db) {
    KvDbDictionary* nod = nullptr;
    if (db->getNamedObjectsDictionary(nod, KvDb::kForRead) != Korv::eOk) return -1;
    KvDbObject* obj = nullptr;
    int count = 0;
    if (nod->getAt(QelDbCleanupGroupDef::dictionaryKey(), obj, KvDb::kForRead) == Korv::eOk) {
        if (KvDbDictionary* groups = KvDbDictionary::cast(obj)) count = static_cast<int>(groups->numEntries());
        obj->close();
    }
    nod->close();
    return count;
}

} // namespace

TEST_F(RoofStartUpTest, DormerWallsOfOlderSettingsGetTheCleanupRadiusAndGroup) {
    struct Case {
        short version; // 0: the settings as a new drawing gets them (the current class version)
        KvDb::MeasurementValue units;
        double radius; // expected on every dormer wall; 0: left as it was
    };
    for (const Case c : {Case{49, KvDb::kMetric, 0.1}, Case{49, KvDb::kEnglish, 3.937007874015748},
                         Case{50, KvDb::kMetric, 0.0}, Case{0, KvDb::kMetric, 0.0}}) {
        db.reset(new KvDbDatabase());
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        ASSERT_EQ(db->setMeasurement(c.units), Korv::eOk);
        if (c.version != 0) setMigratedVersion(c.version);
        KvArray<KvDbObjectId> walls;
        for (int d = 0; d < 2; ++d) {
            KvArray<KvDbObjectId> own;
            for (int w = 0; w < 2; ++w) {
                auto* wall = new QelDbWall;
                ASSERT_EQ(wall->set(KvGePoint3d(d * 5.0, w, 0), KvGePoint3d(d * 5.0 + 2.0, w, 0), 0.2, 1.0), Korv::eOk);
                own.append(add(wall));
            }
            auto* dormer = new ZevaDbDormer;
            ASSERT_EQ(dormer->setWallIds(own), Korv::eOk);
            add(dormer);
            walls.append(own);
        }
        const int groupsBefore = cleanupGroupCount(db.get());
        std::vector<double> radiusBefore;
        for (int i = 0; i < walls.length(); ++i) {
            QelDbWall* wall = nullptr;
            ASSERT_EQ(kvdbOpenObject(wall, walls[i], KvDb::kForRead), Korv::eOk);
            radiusBefore.push_back(wall->cleanupRadius());
            wall->close();
        }
        ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
        ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
        KvDbObjectId group;
        for (int i = 0; i < walls.length(); ++i) {
            QelDbWall* wall = nullptr;
            ASSERT_EQ(kvdbOpenObject(wall, walls[i], KvDb::kForRead), Korv::eOk);
            if (c.radius > 0.0) {
                EXPECT_DOUBLE_EQ(wall->cleanupRadius(), c.radius) << c.version;
                if (i == 0) group = wall->cleanupGroupId();
                EXPECT_EQ(wall->cleanupGroupId(), group);
            } else {
                EXPECT_EQ(wall->cleanupRadius(), radiusBefore[static_cast<size_t>(i)]) << c.version;
                EXPECT_TRUE(wall->cleanupGroupId().isNull()) << c.version;
            }
            wall->close();
        }
        if (c.radius > 0.0) {
            ASSERT_FALSE(group.isNull());
            EXPECT_EQ(cleanupGroupCount(db.get()), groupsBefore + 1) << "the group is made once";
            KvDbObjectId named;
            KvDbDictionary* nod = nullptr;
            ASSERT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForRead), Korv::eOk);
            KvDbObject* obj = nullptr;
            ASSERT_EQ(nod->getAt(QelDbCleanupGroupDef::dictionaryKey(), obj, KvDb::kForRead), Korv::eOk);
            EXPECT_EQ(KvDbDictionary::cast(obj)->getAt(zr::moduleText(8387).c_str(), named), Korv::eOk);
            obj->close();
            nod->close();
            EXPECT_EQ(named, group) << "the group takes the module's default name without a setting";
        } else {
            EXPECT_EQ(cleanupGroupCount(db.get()), groupsBefore);
        }
    }
}
