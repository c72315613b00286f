// Start-up, registration with the legacy names, the areas service and shutdown.
#include "QntTestUtil.h"
#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesDb/ZevaIfAreasImp.h"
#include "ZevaQuantitiesDb/ZevaLegacyClasses.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "kvdb/KvDbDictionary.h"
#include "kvrx/KorvAppInfo.h"
#include "qelbase/QelQuery.h"

namespace {

ZevaIfAreas* areasService() { return zevaQueryService<ZevaIfAreas>(L"ZevaDbVarsAreasQuantities"); }

// An area room as an earlier release filed it: the same data under the
// class name "KEMU_QzDbAreaRoom".
class OldRoom : public ZevaDbAreaRoom {
public:
    static KvRxClass* oldClass;
    KvRxClass* isA() const override { return oldClass; }
};
KvRxClass* OldRoom::oldClass = nullptr;

using RegistrationTest = QntTest;

} // namespace

TEST_F(RegistrationTest, RegistryInfoRequiredModulesAndTheServiceBetweenStartAndStop) {
    QelRmCString group;
    KorvApp::LoadReasons reasons = KorvApp::kOnCommandInvocation;
    app()->getRegistryInfo(group, reasons);
    EXPECT_EQ(std::wstring(group.GetString()), L"Trelvo Extensions");
    EXPECT_EQ(static_cast<int>(reasons), 9);

    QelRmCStringArray modules;
    modules.Add(L"Before");
    app()->getRequiredModules(modules);
    const wchar_t* expected[] = {L"Before",        L"QelBase80",    L"QelBaseEx80",      L"QelArchBase80",
                                 L"QelSchedule80", L"ZevaBaseDb",   L"ZevaPrioritiesDb", L"ZevaPlanesDb",
                                 L"QelSpaceExDb",  L"QelRoomBookDb"};
    ASSERT_EQ(modules.GetSize(), 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(std::wstring(modules[i].GetString()), expected[i]) << i;

    ASSERT_NE(areasService(), nullptr);
    EXPECT_EQ(areasService(), app()->areasService());
    EXPECT_TRUE(QelQueryRegistry::instance()->isRegistered(ZevaDbAreaRoomQuery::desc()));

    // The demand-load registration carries 9 as well.
    KorvAppInfo info(L"ZevaQuantitiesDb", nullptr);
    EXPECT_EQ(info.readFromRegistry(), KorvAppInfo::eOk);
    EXPECT_EQ(static_cast<int>(info.loadReason()), 9);

    ASSERT_TRUE(unloadModule(L"ZevaQuantitiesDb"));
    EXPECT_EQ(areasService(), nullptr);
    for (const wchar_t* name : {L"ZevaDbVarsAreasQuantities", L"ZevaGeSegment2d", L"ZevaDictSelection", L"ZevaIfAreas",
                                L"ZevaDbAreaRoom", L"ZevaDbSurfaceId", L"ZevaDbAppQuantities", L"ZevaDbAreaRoomQuery"})
        EXPECT_EQ(kvrxFindKvRxClass(name), nullptr) << kv::toUtf8(name);
    for (int row = 0; row < zq::kLegacyClassCount; ++row)
        EXPECT_EQ(kvrxFindKvRxClass(zq::legacyName(row).c_str()), nullptr) << kv::toUtf8(zq::legacyName(row));
    EXPECT_EQ(ZevaDbVarsAreasQuantities::desc(), nullptr) << "no stale class object is handed out";
    ASSERT_TRUE(loadModule(L"ZevaQuantitiesDb")) << "and it starts again";
    EXPECT_NE(areasService(), nullptr);
}

TEST_F(RegistrationTest, ClassKindsNamesAndParents) {
    struct Row {
        const wchar_t* name;
        const wchar_t* dxf;
        const wchar_t* parent;
    };
    const Row rows[] = {
        {L"ZevaDbDispRepAreaRoomGroupSketch", L"ZEVADBDISPREPAREAROOMGROUPSKETCH", L"ZevaDbDispRepAreaRoomGroup"},
        {L"ZevaDbVarsAreasQuantities", L"ZEVADBVARSAREASQUANTITIES", L"QelDbVars"},
        {L"ZevaDbAreaRoom", L"ZEVADBAREAROOM", L"QelDbGeo"},
        {L"ZevaQntSubEntity", L"", L"ZevaQntEntity"},
        {L"ZevaDictSelection", L"", L"QelDict"},
        {L"KEMU_QzDbAreaRoom", L"KEMU_QZDBAREAROOM", L"QelDbGeo"},
        {L"KEMU_QzDbDispRepAreaRoomMin", L"KEMU_QZDBDISPREPAREAROOMMIN", L"QelDbDispRep"},
        {L"KEMU_QzDbDispRepQuantityId", L"KEMU_QZDBDISPREPQUANTITYID", L"QelDbObject"},
        {L"KEMU_QzDbDispRepVolumeRoomPlanMin", L"KEMU_QZDBDISPREPVOLUMEROOMPLANMIN", L"KEMU_QzDbDispRepVolumeRoomPlan"},
        {L"KEMU_QzQntObject", L"", L"KvRxObject"},
    };
    for (const Row& r : rows) {
        KvRxClass* cls = kvrxFindKvRxClass(r.name);
        ASSERT_NE(cls, nullptr) << kv::toUtf8(r.name);
        EXPECT_EQ(std::wstring(cls->dxfName()), r.dxf) << kv::toUtf8(r.name);
        EXPECT_EQ(std::wstring(cls->parentName()), r.parent) << kv::toUtf8(r.name);
    }
    EXPECT_EQ(kvrxFindKvRxClass(L"ZevaDbAreaRoom")->proxyFlags(), 895);
    EXPECT_EQ(kvrxFindKvRxClass(L"KEMU_QzDbAreaRoom")->proxyFlags(), 0);
    EXPECT_EQ(
        std::wstring(kvrxFindKvRxClass(L"ZevaDbAreaRoom")->appName()).rfind(L"ZevaQuantitiesDb|Product Desc: ", 0), 0u);
    // A legacy name creates an object of the current class.
    KvRxObject* made = kvrxFindKvRxClass(L"KEMU_QzDbDispFieldText")->create();
    ASSERT_NE(ZevaDbDispFieldText::cast(made), nullptr);
    EXPECT_DOUBLE_EQ(ZevaDbDispFieldText::cast(made)->height(), 0.2);
    EXPECT_EQ(made->isA(), ZevaDbDispFieldText::desc());
    delete made;
    QelRmCString key;
    EXPECT_EQ(std::wstring(ZevaDbSurfaceId().getLayerKey(key)), L"QID_ROOM");
    EXPECT_EQ(std::wstring(ZevaDbQuantityId().getLayerKey(key)), L"QID_BPART");
}

TEST_F(RegistrationTest, RegisteringTwiceIsANoOpAndAForeignClassAborts) {
    KvRxClass* before = ZevaDbAreaRoom::desc();
    KvRxClass* legacy = zq::legacyClass(1);
    app()->registerClasses();
    EXPECT_EQ(ZevaDbAreaRoom::desc(), before);
    EXPECT_EQ(zq::legacyClass(1), legacy);

    // Another module's class object under one of the module's names.
    kv::setAbortThrows(true);
    ZevaDictRoomRange::rxUninit();
    KvRxClass* foreign = newKvRxClass(L"ZevaDictRoomRange", L"QelDict", 0, 0, 0, nullptr, nullptr, nullptr);
    try {
        ZevaDictRoomRange::rxInit();
        ADD_FAILURE() << "no abort";
    } catch (const kv::HostAbort& abort) {
        EXPECT_EQ(abort.message, L"Class mismatch");
    }
    EXPECT_EQ(ZevaDictRoomRange::desc(), foreign) << "the class registered under the name answers";
    deleteKvRxClass(foreign);
    EXPECT_EQ(ZevaDictRoomRange::desc(), nullptr) << "a class that went is not handed out";
    ZevaDictRoomRange::rxInit();
    EXPECT_NE(ZevaDictRoomRange::desc(), nullptr);
    EXPECT_EQ(ZevaDictRoomRange::desc(), kvrxFindKvRxClass(L"ZevaDictRoomRange"));
}

TEST_F(RegistrationTest, AnObjectFiledUnderItsLegacyNameLoadsAsTheCurrentClassAndIsSavedUnderIt) {
    // Write a drawing with the legacy class name (as an earlier release did).
    KvRxClass* legacy = zq::legacyClass(1);
    ASSERT_NE(legacy, nullptr);
    OldRoom::oldClass = legacy;
    auto* old = new OldRoom;
    ASSERT_EQ(old->setLevel(L"EG"), Korv::eOk);
    add(old);
    saveAndReopen("old.dwg");

    KvDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(ms->entityIds().length(), 1);
    KvDbObjectId id = ms->entityIds()[0];
    ms->close();
    KvDbObject* obj = nullptr;
    ASSERT_EQ(kvdbOpenObject(obj, id, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(obj->isA(), ZevaDbAreaRoom::desc());
    EXPECT_FALSE(obj->isKindOf(legacy));
    ASSERT_NE(ZevaDbAreaRoom::cast(obj), nullptr);
    EXPECT_EQ(ZevaDbAreaRoom::cast(obj)->level(), L"EG");
    obj->close();

    // Saved again, the drawing names the current class: it reads without the legacy name.
    ASSERT_EQ(db->saveAs(file("current.dwg").c_str()), Korv::eOk);
    deleteKvRxClass(legacy);
    {
        KvDbDatabase back(false);
        ASSERT_EQ(back.readDwgFile(file("current.dwg").c_str(), _SH_DENYNO), Korv::eOk);
        KvDbBlockTableRecord* space = nullptr;
        ASSERT_EQ(kvdbOpenObject(space, back.modelSpaceId(), KvDb::kForRead), Korv::eOk);
        KvDbObject* again = nullptr;
        ASSERT_EQ(kvdbOpenObject(again, space->entityIds()[0], KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(again->isA(), ZevaDbAreaRoom::desc());
        again->close();
        space->close();
    }
    zq::registerLegacyClass(1);
    EXPECT_NE(zq::legacyClass(1), nullptr);
}

TEST_F(RegistrationTest, TheServiceCreatesTheEightStyleDictionariesOnly) {
    ZevaIfAreas* service = areasService();
    ASSERT_NE(service, nullptr);
    for (KvRxClass* cls :
         {ZevaDictAreaRoomGroupStyle::desc(), ZevaDictAreaRoomStyle::desc(), ZevaDictAreaFloorStyle::desc(),
          ZevaDictSelection::desc(), ZevaDictBuildPartsRange::desc(), ZevaDictRoomRange::desc(),
          ZevaDictRoomCalculation::desc(), ZevaDictQntBpCalculation::desc()}) {
        std::unique_ptr<QelDict> dict(service->createDictStyle(cls, db.get()));
        ASSERT_NE(dict, nullptr) << kv::toUtf8(cls->name());
        EXPECT_EQ(dict->isA(), cls);
    }
    EXPECT_EQ(service->createDictStyle(ZevaDictAreaRoom::desc(), db.get()), nullptr);
    EXPECT_EQ(service->createDictStyle(ZevaDbSelection::desc(), db.get()), nullptr);
}

TEST_F(RegistrationTest, DrawingSetUpWithoutAWorkingDrawingAnswers3AndChangesNothing) {
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    EXPECT_EQ(static_cast<int>(app()->initDwg()), 3);
    EXPECT_EQ(static_cast<int>(app()->saveDwg()), static_cast<int>(KvRx::kRetOK));
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    KvDbDictionary* nod = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForRead), Korv::eOk);
    EXPECT_FALSE(nod->has(L"QZ_GLOBAL_AREAS"));
    nod->close();
}
