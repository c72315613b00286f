/// \file Entry of the roof module: the library's DllMain, the exported kvrxEntryPoint and the
/// classes entered into the framework's class list when the library's statics are constructed.
#include "ZevaBaseDb/ZevaModuleEntry.h"
#include "ZevaRoofDb/ZevaDbAppDormex.h"
#include "ZevaRoofDb/ZevaDbDormer.h"
#include "ZevaRoofDb/ZevaDbRoofWindow.h"
#include "core/ZevaRoofDbModule.h"

namespace {

HINSTANCE gModuleInstance = nullptr;
AFX_EXTENSION_MODULE gExtensionModule;
ZevaDbAppDormex* gApp = nullptr;

const QelAppClassRegistrar gRecordApp(typeid(ZevaDbAppDormex), typeid(QelAppMox), &ZevaDbAppDormex::rxInit,
                                      &ZevaDbAppDormex::desc, &gModuleInstance, -1, -1);
const QelAppClassRegistrar gRecordDormer(typeid(ZevaDbDormer), typeid(QelDbLayoutGrid2d), &ZevaDbDormer::rxInit,
                                         &ZevaDbDormer::desc, &gModuleInstance, 8301, 8586);
const QelAppClassRegistrar gRecordRoofWindow(typeid(ZevaDbRoofWindow), typeid(QelDbGeo), &ZevaDbRoofWindow::rxInit,
                                             &ZevaDbRoofWindow::desc, &gModuleInstance, 8300, 8691);

} // namespace

ZevaDbAppDormex* ZevaDbAppDormex::getApp() { return gApp; }
HINSTANCE zr::moduleInstance() { return gModuleInstance; }
AFX_EXTENSION_MODULE* zr::extensionModule() { return &gExtensionModule; }

ZEVA_DEFINE_MODULE_ENTRIES(ZevaDbAppDormex, gModuleInstance, gExtensionModule, gApp)
