/// \file Entry of the planes module: the library's DllMain, the exported kvrxEntryPoint and the
/// application class entered into the framework's class list when the library's statics are
/// constructed.
#include "ZevaBaseDb/ZevaModuleEntry.h"
#include "ZevaPlanesDb/ZevaDbAppPlanes.h"
#include "core/ZevaPlanesDbModule.h"

namespace {

HINSTANCE gModuleInstance = nullptr;
AFX_EXTENSION_MODULE gExtensionModule;
ZevaDbAppPlanes* gApp = nullptr;

const QelAppClassRegistrar gRecordApp(typeid(ZevaDbAppPlanes), typeid(QelAppMox), &ZevaDbAppPlanes::rxInit,
                                      &ZevaDbAppPlanes::desc, &gModuleInstance, -1, -1);

} // namespace

ZevaDbAppPlanes* ZevaDbAppPlanes::getApp() { return gApp; }
HINSTANCE zpl::moduleInstance() { return gModuleInstance; }
AFX_EXTENSION_MODULE* zpl::extensionModule() { return &gExtensionModule; }

ZEVA_DEFINE_MODULE_ENTRIES(ZevaDbAppPlanes, gModuleInstance, gExtensionModule, gApp)
