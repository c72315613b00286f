/// \file The drawing-utilities plug-in's application object: start, stop and what it registers,
/// the support files in the host's support folder and the linetypes of every drawing.
#include "ZevaUtilUi/ZevaUiAppD2utilities.h"
#include "ZevaUtilUi/ZevaUiExplodeStream.h"
#include "ZevaUtilUi/ZevaUiStreamDetach.h"

#include <cstdio>
#include <string>

#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaBaseUi/ZevaUiApp.h"
#include "ZevaBaseUi/ZevaUiAppBase.h"
#include "ZevaUtilDb/ZevaDbMText.h"
#include "ZevaUtilDb/ZevaDbSymLine.h"
#include "ZevaUtilUi/JnUiCmdD2utilities.h"
#include "ZevaUtilUi/JnUIOPMSymLine.h"
#include "ZevaUtilUi/JnUiLayerCommands.h"
#include "ZevaUtilUi/ZevaUiConversionJob.h"
#include "commands/ZevaUtilUiModule.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvrx/KvRxDictionary.h"
#include "kvrx/KvRxDynamicLinker.h"
#include "kvwin/files.h"
#include "qelarch/ZevaDbVarsUtil.h"
#include "ZevaUtilUi/QzUiPlanLabelling.h"
#include "qelbase/QelDynamicPropertyRegistry.h"
#include "qelbase/QelResMgr.h"

KV_DEFINE_MEMBERS(ZevaUiAppD2utilities, QelAppPvx)

using zeva::utilui::kModuleName;

CString zeva::utilui::text(unsigned id) {
    std::wstring text;
    QelResMgr::loadString(kModuleName, id, text);
    return CString(text.c_str());
}

HINSTANCE getModuleResourceInstance() { return zevaUtilUiInstance(); }

namespace {

// The symbol line's palette properties while the plug-in runs; the module holds the creator's
// reference of each.
CQelDynamicProperty* gProperties[3] = {nullptr, nullptr, nullptr};
const long kPropertyFlags = 5;

const char* const kLinetypeLines[] = {
    "; v2.0",
    "; Linetype definition file used by Zeva",
    "; 2001",
    ";",
    "*INSULATION,Insulation SSSSSSSSSSSSSSSSSSS",
    "A,.00254,-2.54,[BAT,ltypeshp.shx,x=-2.54,s=2.54],-5.08,[BAT,ltypeshp.shx,r=180,x=2.54,s=2.54],-2.54",
    "",
    "*BARRIER,Barrier = = = = = = =",
    "A,.5,-.5",
};
const char* const kPatternLines[] = {
    "; v1.0",
    "; Hatch pattern file used by Zeva",
    "; 2001",
    ";",
    "*TrelvoInsulation,insulation 1",
    "161.57,1,1,7.59,2.53,-56.92,6.32",
    "18.43,-1,1,-7.59,2.53,-56.92,6.32",
    "108.43,1,1,-20.24,2.53,18.97,-44.27",
    "71.57,-1,1,20.24,2.53,18.97,-44.27",
};

// Whether the file's first line carries the version tag.
bool isCurrent(const std::wstring& path, const char* tag) {
    FILE* file = _wfopen(path.c_str(), L"rt");
    if (file == nullptr) return false;
    char line[512] = {0};
    const bool read = std::fgets(line, sizeof line, file) != nullptr;
    std::fclose(file);
    return read && std::string(line).find(tag) != std::string::npos;
}

// Writes the lines, each ended by CR LF, unless the file is current. A file that cannot be
// opened for writing is left as it is.
template <size_t N>
void keepSupportFile(const std::wstring& path, const char* tag, const char* const (&lines)[N]) {
    if (isCurrent(path, tag)) return;
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (file == nullptr) return;
    for (const char* line : lines) std::fprintf(file, "%s\r\n", line);
    std::fclose(file);
}

// The first folder of the host's support search path.
std::wstring supportFolder() {
    resbuf rb{};
    std::wstring folder;
    if (kvedGetVar(L"KORVPREFIX", &rb) == RTNORM && rb.restype == RTSTR && rb.resval.rstring != nullptr) {
        folder = rb.resval.rstring;
        kvutDelString(rb.resval.rstring);
    }
    const size_t separator = folder.find(L';');
    return separator == std::wstring::npos ? folder : folder.substr(0, separator);
}

void registerPaletteProperties() {
    QelDynamicPropertyRegistry* registry = QelDynamicPropertyRegistry::get(true);
    if (registry == nullptr) return;
    const wchar_t* className = ZevaDbSymLine::className();
    CQelDynamicProperty* (*const makers[3])() = {&JnUIOPMTurn::create, &JnUIOPMAdjust::create, &JnUIOPMFactor::create};
    for (int i = 0; i < 3; ++i) {
        if (gProperties[i] != nullptr) continue;
        CQelDynamicProperty* property = makers[i]();
        if (property == nullptr) continue;
        if (registry->addProperty(className, property, kPropertyFlags)) gProperties[i] = property;
        else property->Release();
    }
}

void removePaletteProperties() {
    if (QelDynamicPropertyRegistry* registry = QelDynamicPropertyRegistry::get(false))
        for (DISPID id : {JnUIOPMTurn::kDispId, JnUIOPMAdjust::kDispId, JnUIOPMFactor::kDispId})
            (void)registry->removeProperty(ZevaDbSymLine::className(), id);
    for (CQelDynamicProperty*& property : gProperties) {
        if (property != nullptr) property->Release();
        property = nullptr;
    }
}

} // namespace

// The language object of the base is a temporary: the base keeps only its tag.
ZevaUiAppD2utilities::ZevaUiAppD2utilities()
    : QelAppPvx(kModuleName, zevaUtilUiInstance(), zeva::utilui::extensionModule(), QelLanguage(L"de-DE").tag(),
                nullptr) {}
ZevaUiAppD2utilities::~ZevaUiAppD2utilities() = default;

void ZevaUiAppD2utilities::writeSupportFiles() {
    const std::wstring folder = supportFolder();
    keepSupportFile(folder + L"\\TrelvoLines.lin", "v2.0", kLinetypeLines);
    keepSupportFile(folder + L"\\TrelvoInsulation.pat", "v1.0", kPatternLines);
}

KvRx::AppRetCode ZevaUiAppD2utilities::initApp() {
    if (KvRxDynamicLinker* linker = KvRxDynamicLinker::cast(kvrxSysRegistry()->at(L"DynamicLinker")))
        linker->registerModule(appPacket());
    ZevaDbApp::registerAppLoader(
        zevaUtilUiInstance(), kModuleName,
        static_cast<KorvApp::LoadReasons>(KorvApp::kOnKorvexStartup | KorvApp::kOnCommandInvocation));
    ZevaUiApp::addUiApplicationInstance(this, CString(kModuleName));
    CString helpFile = ZevaDbApp::helpPath();
    helpFile += QzUiUtils::getHelpFileNameWorkingPlans().GetString();
    setHelpFile(helpFile.GetString(), helpFile.GetString());
    registerPaletteProperties();
    writeSupportFiles();
    return QelAppPvx::initApp();
}

KvRx::AppRetCode ZevaUiAppD2utilities::exitApp() {
    removePaletteProperties();
    zeva::utilui::layers::clearOffLayers();
    ZevaUiConversionJob::clearClassSets();
    QzUiPlanLabelling::releaseInstance();
    // The field texts would otherwise call a provider of an unloaded module.
    if (dynamic_cast<JnUiSystemVariable*>(ZevaDbMText::svInstance()) != nullptr) ZevaDbMText::deleteSVInstance();
    ZevaUiApp::removeUiApplicationInstance(this);
    return QelAppPvx::exitApp();
}

KvRx::AppRetCode ZevaUiAppD2utilities::initDwg() {
    if (ZevaDbVarsUtil::getIsAProxy()) return QelAppPvx::initDwg();
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return KvRx::kRetError;
    bool loaded = true;
    for (const wchar_t* name : {L"INSULATION", L"BARRIER"}) {
        const Korv::ErrorStatus es = db->loadLineTypeFile(name, L"TrelvoLines.lin");
        // A drawing that has the linetype keeps it.
        if (es != Korv::eOk && es != Korv::eDuplicateKey) loaded = false;
    }
    return loaded ? QelAppPvx::initDwg() : KvRx::kRetError;
}

KvRx::AppRetCode ZevaUiAppD2utilities::exitDwg() { return QelAppPvx::exitDwg(); }

void ZevaUiAppD2utilities::getRegistryInfo(QelRmCString& group, KorvApp::LoadReasons& reasons) {
    group = L"Trelvo Extensions";
    reasons = static_cast<KorvApp::LoadReasons>(KorvApp::kOnKorvexStartup | KorvApp::kOnCommandInvocation |
                                                KorvApp::kOnLoadRequest);
}

void ZevaUiAppD2utilities::getRequiredModules(QelRmCStringArray& names) {
    ZevaUiAppBase::addFrameworkModules(names);
    for (const wchar_t* name : {L"ZevaUtilDb", L"ZevaBaseUi", L"ZevaPrioritiesUi", L"ZevaPlanesUi"}) names.Add(name);
}

void ZevaUiAppD2utilities::registerClasses() {
    QelAppPvx::registerClasses();
    ZevaUiExplodeStream::rxInit();
    ZevaUiStreamDetach::rxInit();
    kvrxBuildClassHierarchy();
}

void ZevaUiAppD2utilities::unRegisterClasses() {
    ZevaUiExplodeStream::rxUninit();
    ZevaUiStreamDetach::rxUninit();
    QelAppPvx::unRegisterClasses();
}

Korv::ErrorStatus ZevaUiAppD2utilities::registerServices() { return QelAppPvx::registerServices(); }
void ZevaUiAppD2utilities::unRegisterServices() { QelAppPvx::unRegisterServices(); }

Korv::ErrorStatus ZevaUiAppD2utilities::createCmdObject() { return registerCmdObject(new JnUiCmdD2utilities()); }
