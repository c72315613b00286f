/// \file The application object: construction, start-up, class and service registration, the
/// settings of every drawing and shutdown.
#include "ZevaUtilDb/ZevaDbAppD2utilities.h"

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaDbRx.h"
#include "ZevaUtilDb/ZevaDbDetailMarker.h"
#include "ZevaUtilDb/ZevaDbMText.h"
#include "ZevaUtilDb/ZevaDbSymLine.h"
#include "ZevaUtilDb/ZevaDbSymLineStyle.h"
#include "ZevaUtilDb/ZevaIfD2UtilitiesImp.h"
#include "core/ZevaUtilDbModule.h"
#include "kvcore/KvApDocManager.h"
#include "kvrx/KorvAppInfo.h"
#include "kvrx/KvRxDictionary.h"
#include "kvwin/modules.h"
#include "qelarch/ZevaDbVarsUtil.h"
#include "qelbase/QelStreamKorv.h"

ZEVA_DEFINE_RX(ZevaDbAppD2utilities, zu::registerNoCtor(L"ZevaDbAppD2utilities", L"QelAppMox"))

namespace {

// The legacy names in registration order: "KEMU_Jn" + the class name without "Zeva".
const zeva::LegacyClassRow kLegacyRows[ZevaDbAppD2utilities::kLegacyClassCount] = {
    {L"DbDetailMarker", L"KvDbPolyline", true, &ZevaDbDetailMarker::pseudoConstructor},
    {L"DbMText", L"KvDbMText", true, &ZevaDbMText::pseudoConstructor},
    {L"DbSymLine", L"KvDbPolyline", true, &ZevaDbSymLine::pseudoConstructor},
    {L"DbSymLineStyle", L"QelDbDictRecord", true, &ZevaDbSymLineStyle::pseudoConstructor},
};

// The host draws symbol lines through their pattern, not as the polyline of their path.
bool drawSymLine(const KvDbEntity* entity, QelStreamKorv* stream) {
    const ZevaDbSymLine* line = ZevaDbSymLine::cast(entity);
    return line != nullptr && line->subWorldDraw(stream);
}

bool drawDetailMarker(const KvDbEntity* entity, QelStreamKorv* stream) {
    const ZevaDbDetailMarker* marker = ZevaDbDetailMarker::cast(entity);
    return marker != nullptr && marker->subWorldDraw(stream);
}

bool drawFieldText(const KvDbEntity* entity, QelStreamKorv* stream) {
    const ZevaDbMText* text = ZevaDbMText::cast(entity);
    return text != nullptr && text->subWorldDraw(stream);
}

// The class objects the table found, one per row (see LegacyClassTable).
KvRxClass* gLegacyClassCache[std::size(kLegacyRows)] = {};

zeva::LegacyClassTable& legacyTable() {
    static zeva::LegacyClassTable table(L"KEMU_Jn", kLegacyRows, gLegacyClassCache);
    return table;
}

// The module's own classes in registration order (the entities come with the framework's class
// registrars); the service class follows them. They are removed children before parents, in the
// order zeva::classRemovalOrder derives from the table.
const zeva::ClassRow kClasses[] = {
    ZEVA_CLASS_ROW(ZevaDbSymLineStyle),
    ZEVA_CLASS_ROW(ZevaDictSymLineStyle),
};

} // namespace

std::wstring ZevaDbAppD2utilities::legacyName(int row) { return legacyTable().name(row); }

ZevaDbAppD2utilities::ZevaDbAppD2utilities()
    : ZevaDbModuleApp(zu::kModuleName, zu::moduleInstance(), zu::extensionModule()) {}

ZevaDbAppD2utilities::~ZevaDbAppD2utilities() {
    delete mService;
    mService = nullptr;
}

KvRx::AppRetCode ZevaDbAppD2utilities::initApp() {
    // Drawings keep objects of the module's classes beyond its stop, so its code stays mapped.
    (void)kvwin::pinModule(zu::moduleInstance());
    registerDbModule();
    // The service class exists before the service is attached, whichever order the dispatcher used.
    ZevaIfD2Utilities::rxInit();
    if (mService == nullptr) mService = new ZevaIfD2UtilitiesImp;
    attachService(ZevaDbVarsUtil::desc(), ZevaIfD2Utilities::desc(), mService);
    QelStreamKorv::setClassDrawer(ZevaDbSymLine::className(), &drawSymLine);
    QelStreamKorv::setClassDrawer(ZevaDbDetailMarker::className(), &drawDetailMarker);
    QelStreamKorv::setClassDrawer(ZevaDbMText::className(), &drawFieldText);
    return QelAppMox::initApp();
}

KvRx::AppRetCode ZevaDbAppD2utilities::exitApp() {
    detachService(ZevaDbVarsUtil::desc(), ZevaIfD2Utilities::desc(), mService);
    delete mService;
    mService = nullptr;
    QelStreamKorv::setClassDrawer(ZevaDbSymLine::className(), nullptr);
    QelStreamKorv::setClassDrawer(ZevaDbDetailMarker::className(), nullptr);
    QelStreamKorv::setClassDrawer(ZevaDbMText::className(), nullptr);
    ZevaDbMText::deleteSVInstance();
    JnDbSymLineStyleManager::killInstance();
    return QelAppMox::exitApp();
}

KvRx::AppRetCode ZevaDbAppD2utilities::initDwg() {
    // The settings exist in every drawing the module sees.
    if (ZevaDbVarsUtil* vars = ZevaDbVarsUtil::get(KvDb::kForRead)) vars->close();
    ZevaDbVarsUtil::migrateFromOldVars(zu::workingDrawing());
    return QelAppMox::initDwg();
}

KvRx::AppRetCode ZevaDbAppD2utilities::exitDwg() {
    ZevaDbMText::forgetDrawing(zu::workingDrawing());
    return QelAppMox::exitDwg();
}

KvRx::AppRetCode ZevaDbAppD2utilities::saveDwg() {
    if (KvDbDatabase* db = zu::workingDrawing()) {
        KvAxDocLock lock(db);
        ZevaDbVarsUtil* vars = nullptr;
        try {
            vars = ZevaDbVarsUtil::get(KvDb::kForWrite, db);
            if (vars != nullptr) {
                vars->setBuild();
                vars->close();
                vars = nullptr;
            }
        } catch (...) {
            // A failed stamp leaves the settings as they were; the save goes on.
            if (vars != nullptr) (void)vars->cancel();
        }
    }
    return QelAppMox::saveDwg();
}

void ZevaDbAppD2utilities::getRequiredModules(QelRmCStringArray& modules) {
    for (const wchar_t* name : {L"QelBase80", L"QelBaseEx80", L"QelArchBase80", L"QelSchedule80", L"ZevaBaseDb",
                                L"ZevaPrioritiesDb", L"ZevaPlanesDb"})
        modules.Add(name);
}

void ZevaDbAppD2utilities::registerClasses() {
    QelAppMox::registerClasses();
    zeva::registerClassRows(kClasses);
    ZevaIfD2Utilities::rxInit();
    legacyTable().registerAll();
    kvrxBuildClassHierarchy();
}

void ZevaDbAppD2utilities::unRegisterModuleClasses() {
    legacyTable().unRegisterAll();
    if (KvRxClass* service = ZevaIfD2Utilities::desc()) deleteKvRxClass(service);
    zeva::unregisterClassRows(kClasses);
}

Korv::ErrorStatus ZevaDbAppD2utilities::registerServices() {
    // Schedules do not offer the legacy entities nor the field text.
    QzArray<CString> filtered;
    filtered.Add(legacyName(2).c_str()); // "KEMU_JnDbSymLine"
    filtered.Add(legacyName(1).c_str()); // "KEMU_JnDbMText"
    filtered.Add(legacyName(0).c_str()); // "KEMU_JnDbDetailMarker"
    filtered.Add(ZevaDbMText::className());
    ZevaDbApp::unregisterFromScheduleServices(filtered);
    return ZevaDbModuleApp::registerServices();
}
