/// \file Entry of the priorities module: the library's DllMain, the exported kvrxEntryPoint and
/// the application class entered into the framework's class list when the library's statics are
/// constructed.
#include "ZevaBaseDb/ZevaModuleEntry.h"
#include "ZevaPrioritiesDb/ZevaDbAppPriorities.h"
#include "core/ZevaPrioritiesDbModule.h"

namespace {

HINSTANCE gModuleInstance = nullptr;
AFX_EXTENSION_MODULE gExtensionModule;
ZevaDbAppPriorities* gApp = nullptr;

const QelAppClassRegistrar gRecordApp(typeid(ZevaDbAppPriorities), typeid(QelAppMox), &ZevaDbAppPriorities::rxInit,
                                      &ZevaDbAppPriorities::desc, &gModuleInstance, -1, -1);

} // namespace

ZevaDbAppPriorities* ZevaDbAppPriorities::getApp() { return gApp; }
HINSTANCE zp::moduleInstance() { return gModuleInstance; }
AFX_EXTENSION_MODULE* zp::extensionModule() { return &gExtensionModule; }

ZEVA_DEFINE_MODULE_ENTRIES(ZevaDbAppPriorities, gModuleInstance, gExtensionModule, gApp)
