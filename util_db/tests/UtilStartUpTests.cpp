// Start-up of the utilities module: its answers to the framework, its classes with the legacy
// names of the earlier product, the schedule filter, its style service and the per-drawing
// settings with their build stamp.

#include <tuple>

#include "UtilTestUtil.h"
#include "ZevaBaseDb/ZevaIfD2Utilities.h"
#include "ZevaBaseDb/ZevaIfMembers.h"
#include "ZevaUtilDb/ZevaDbDetailMarker.h"
#include "ZevaUtilDb/ZevaDbMText.h"
#include "ZevaUtilDb/ZevaDbSymLine.h"
#include "ZevaUtilDb/ZevaDbSymLineStyle.h"
#include "ZevaUtilDb/ZevaIfD2UtilitiesImp.h"
#include "kvwin/registry.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbEntities.h"
#include "kvrx/KorvAppInfo.h"
#include "qelarch/ZevaDbVarsUtil.h"

namespace {

using UtilStartUpTest = UtilTest;

// An object as the earlier product filed it: the same data under its legacy class.
template <class Current>
class Legacy : public Current {
public:
    static KvRxClass* legacyClass;
    KvRxClass* isA() const override { return legacyClass; }
};
template <class Current>
KvRxClass* Legacy<Current>::legacyClass = nullptr;

bool hasRegistryKey(const std::wstring& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

ZevaIfD2Utilities* service() { return zevaQueryService<ZevaIfD2Utilities>(L"ZevaDbVarsUtil"); }

} // namespace

TEST_F(UtilStartUpTest, AnswersTheFrameworkNamesItsModulesAndFiltersLegacyNamesFromSchedules) {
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
    KorvAppInfo info(L"ZevaUtilDb", nullptr);
    EXPECT_EQ(info.readFromRegistry(), KorvAppInfo::eOk);

    const std::wstring filter = L"Software\\Korvex\\R24\\Korvex\\QEL\\8.2\\QelBase80\\Unwanted Class Filter\\";
    for (const wchar_t* hidden : {L"KEMU_JnDbSymLine", L"KEMU_JnDbMText", L"KEMU_JnDbDetailMarker", L"ZevaDbMText"})
        EXPECT_TRUE(hasRegistryKey(filter + hidden)) << kv::toUtf8(hidden);
    for (const wchar_t* offered : {L"ZevaDbSymLine", L"ZevaDbDetailMarker", L"ZevaDbSymLineStyle"})
        EXPECT_FALSE(hasRegistryKey(filter + offered)) << kv::toUtf8(offered);
}

TEST_F(UtilStartUpTest, ClassesRegisterWithTheirDxfNamesAndLegacyNamesBuildTheCurrentClasses) {
    for (const auto& [name, dxf, parent] :
         {std::make_tuple(L"ZevaDbDetailMarker", L"ZEVADBDETAILMARKER", L"KvDbPolyline"),
          std::make_tuple(L"ZevaDbMText", L"ZEVADBMTEXT", L"KvDbMText"),
          std::make_tuple(L"ZevaDbSymLine", L"ZEVADBSYMLINE", L"KvDbPolyline"),
          std::make_tuple(L"ZevaDbSymLineStyle", L"ZEVADBSYMLINESTYLE", L"QelDbDictRecord")}) {
        KvRxClass* cls = kvrxFindKvRxClass(name);
        ASSERT_NE(cls, nullptr) << kv::toUtf8(name);
        EXPECT_EQ(std::wstring(cls->dxfName()), dxf);
        EXPECT_EQ(std::wstring(cls->parentName()), parent);
        EXPECT_EQ(cls->proxyFlags(), 895);
    }
    const wchar_t* current[] = {L"ZevaDbDetailMarker", L"ZevaDbMText", L"ZevaDbSymLine", L"ZevaDbSymLineStyle"};
    const wchar_t* legacyDxf[] = {L"KEMU_JNDBDETAILMARKER", L"KEMU_JNDBMTEXT", L"KEMU_JNDBSYMLINE",
                                  L"KEMU_JNDBSYMLINESTYLE"};
    for (int row = 0; row < ZevaDbAppD2utilities::kLegacyClassCount; ++row) {
        const std::wstring name = ZevaDbAppD2utilities::legacyName(row);
        KvRxClass* legacy = kvrxFindKvRxClass(name.c_str());
        ASSERT_NE(legacy, nullptr) << kv::toUtf8(name);
        EXPECT_EQ(std::wstring(legacy->dxfName()), legacyDxf[row]);
        EXPECT_EQ(legacy->proxyFlags(), 0);
        std::unique_ptr<KvRxObject> made(legacy->create());
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(std::wstring(made->isA()->name()), current[row]);
    }
    EXPECT_NE(ZevaDictSymLineStyle::desc(), nullptr);
    // Registering again keeps the same class objects.
    KvRxClass* style = ZevaDbSymLineStyle::desc();
    app()->registerClasses();
    EXPECT_EQ(ZevaDbSymLineStyle::desc(), style);
}

TEST_F(UtilStartUpTest, ObjectsFiledUnderLegacyNamesLoadAsTheCurrentClasses) {
    Legacy<ZevaDbSymLine>::legacyClass = kvrxFindKvRxClass(L"KEMU_JnDbSymLine");
    Legacy<ZevaDbDetailMarker>::legacyClass = kvrxFindKvRxClass(L"KEMU_JnDbDetailMarker");
    Legacy<ZevaDbMText>::legacyClass = kvrxFindKvRxClass(L"KEMU_JnDbMText");
    Legacy<ZevaDbSymLineStyle>::legacyClass = kvrxFindKvRxClass(L"KEMU_JnDbSymLineStyle");
    auto* line = new Legacy<ZevaDbSymLine>;
    (void)line->addVertexAt(0, KvGePoint2d(0, 0));
    (void)line->addVertexAt(1, KvGePoint2d(2, 0));
    const KvDbObjectId lineId = add(line);
    const KvDbObjectId markerId = add(new Legacy<ZevaDbDetailMarker>);
    const KvDbObjectId textId = add(new Legacy<ZevaDbMText>);
    KvDbDictionary* nod = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
    auto* style = new Legacy<ZevaDbSymLineStyle>;
    KvDbObjectId styleId;
    ASSERT_EQ(nod->setAt(L"OLD_STYLE", style, styleId), Korv::eOk);
    style->close();
    nod->close();
    const auto handles = std::make_tuple(lineId.handle(), markerId.handle(), textId.handle(), styleId.handle());
    saveAndReopen("legacy.dwg");
    const KvDbHandle h[] = {std::get<0>(handles), std::get<1>(handles), std::get<2>(handles), std::get<3>(handles)};
    KvRxClass* cls[] = {ZevaDbSymLine::desc(), ZevaDbDetailMarker::desc(), ZevaDbMText::desc(),
                        ZevaDbSymLineStyle::desc()};
    for (int i = 0; i < 4; ++i) {
        KvDbObjectId id;
        ASSERT_EQ(db->getKvDbObjectId(id, false, h[i]), Korv::eOk) << i;
        KvDbObject* obj = nullptr;
        ASSERT_EQ(kvdbOpenObject(obj, id, KvDb::kForRead), Korv::eOk) << i;
        EXPECT_EQ(obj->isA(), cls[i]) << i;
        obj->close();
    }
}

TEST_F(UtilStartUpTest, TheServiceMakesStyleDictionariesAndCopiesOnlySymbolLineStyles) {
    ZevaIfD2Utilities* s = service();
    ASSERT_NE(dynamic_cast<ZevaIfD2UtilitiesImp*>(s), nullptr);
    std::unique_ptr<QelDict> dict(s->createDictStyle(KvDbDictionary::desc(), db.get()));
    ASSERT_NE(ZevaDictSymLineStyle::cast(dict.get()), nullptr);
    EXPECT_EQ(dict->key(), L"JN_SYMLINE_STYLES");

    ZevaDbSymLineStyle source, target;
    JnDbSymLineStyleData data;
    data.mFactor = 2.5;
    auto* line = new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
    data.addPattern(line);
    delete line;
    source.setStyleData(data);
    source.setExtDescription(QelRmCString(L"from"));

    // Another dictionary class: nothing copied, success.
    EXPECT_EQ(s->copyFromStyle(KvDbDictionary::desc(), &source, &target), Korv::eOk);
    EXPECT_EQ(target.styleData().mFactor, 1.0);
    // A record that is no symbol-line style: 15, the target unchanged.
    QelDbDictRecord other;
    EXPECT_EQ(static_cast<int>(s->copyFromStyle(ZevaDictSymLineStyle::desc(), &other, &target)), 15);
    EXPECT_EQ(static_cast<int>(s->copyFromStyle(ZevaDictSymLineStyle::desc(), &source, &other)), 15);
    EXPECT_TRUE(target.styleData().mPolylines.empty());
    EXPECT_EQ(s->copyFromStyle(ZevaDictSymLineStyle::desc(), &source, &target), Korv::eOk);
    EXPECT_EQ(target.styleData().mFactor, 2.5);
    EXPECT_EQ(target.styleData().mPolylines.size(), 1u);
    EXPECT_EQ(std::wstring(target.extDescription().GetString()), L"from");
}

TEST_F(UtilStartUpTest, EveryDrawingGetsSettingsAndEverySaveStampsTheRunningBuild) {
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
    EXPECT_FALSE(ZevaDbVarsUtil::getIsAProxy());
    ZevaDbVarsUtil* vars = ZevaDbVarsUtil::get(KvDb::kForRead);
    ASSERT_NE(vars, nullptr);
    EXPECT_TRUE(vars->versionHistory().empty());
    vars->close();
    ASSERT_EQ(app()->saveDwg(), KvRx::kRetOK);
    ASSERT_EQ(app()->saveDwg(), KvRx::kRetOK);
    saveAndReopen();
    vars = ZevaDbVarsUtil::get(KvDb::kForRead);
    ASSERT_NE(vars, nullptr);
    ASSERT_EQ(vars->versionHistory().size(), 1u) << "the same build is recorded once";
    EXPECT_EQ(vars->versionHistory()[0], ZevaDbVarsUtil::runningBuild());
    vars->close();
}
