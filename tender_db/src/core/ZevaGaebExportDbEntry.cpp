/// \file Entry of the tender database module: DllMain, kvrxEntryPoint, the class
/// entered into the framework's class list, and the legacy class names.
#include "ZevaGaebExportDb/ZevaDbAppGaebExport.h"
#include "ZevaGaebExportDb/ZevaDbExtMatSelection.h"
#include "ZevaGaebExportDb/ZevaDbExtMaterialStyle.h"
#include "ZevaGaebExportDbModule.h"
#include "ZevaBaseDb/ZevaModuleEntry.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvwin/files.h"

namespace {

HINSTANCE gModuleInstance = nullptr;
AFX_EXTENSION_MODULE gExtensionModule;
ZevaDbAppGaebExport* gApp = nullptr;

const QelAppClassRegistrar gRecordApp(typeid(ZevaDbAppGaebExport), typeid(QelAppMox), &ZevaDbAppGaebExport::rxInit,
                                      &ZevaDbAppGaebExport::desc, &gModuleInstance, -1, -1);

// Records an earlier release filed under these names load as the current classes.
struct LegacyRow {
    const wchar_t* name;
    KvRxPseudoConstructor ctor;
};
const LegacyRow kLegacy[2] = {{L"KEMU_JnDbExtMaterialStyle", &ZevaDbExtMaterialStyle::pseudoConstructor},
                              {L"KEMU_JnDbExtMatSelection", &ZevaDbExtMatSelection::pseudoConstructor}};
KvRxClass* gLegacy[2] = {nullptr, nullptr};

} // namespace

ZevaDbAppGaebExport* ZevaDbAppGaebExport::getApp() { return gApp; }

namespace zg {

HINSTANCE moduleInstance() { return gModuleInstance; }
AFX_EXTENSION_MODULE* extensionModule() { return &gExtensionModule; }

KvDbDatabase* workingDrawing() {
    return kvdbHostApplicationServices() ? kvdbHostApplicationServices()->workingDatabase() : nullptr;
}

bool fileExists(const wchar_t* path) {
    if (path == nullptr) return false;
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

const wchar_t* legacyName(int row) { return row == 0 || row == 1 ? kLegacy[row].name : nullptr; }

void registerLegacyClass(int row) {
    if (row != 0 && row != 1) return;
    if (zeva::alreadyRegistered(kLegacy[row].name, gLegacy[row])) return;
    gLegacy[row] =
        newKvRxClass(kLegacy[row].name, L"QelDbDictRecord", 33, 0, 0, kLegacy[row].ctor,
                     zeva::upperDxfName(kLegacy[row].name).c_str(), registrationDescription(L"KEMU_QZ").c_str());
}

KvRxClass* legacyClass(int row) {
    if (row != 0 && row != 1) return nullptr;
    KvRxClass* current = zeva::validDesc(kLegacy[row].name, gLegacy[row]);
    if (gLegacy[row] == nullptr) gLegacy[row] = current;
    return current;
}

void unRegisterLegacyClass(int row) {
    KvRxClass* cls = legacyClass(row);
    if (cls != nullptr) deleteKvRxClass(cls);
    if (row == 0 || row == 1) gLegacy[row] = nullptr;
}

} // namespace zg

ZEVA_DEFINE_MODULE_ENTRIES(ZevaDbAppGaebExport, gModuleInstance, gExtensionModule, gApp)
