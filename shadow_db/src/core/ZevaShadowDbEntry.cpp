/// \file Entry of the shadow module: the library's DllMain, the exported kvrxEntryPoint and the
/// application class entered into the framework's class list when the library's statics are
/// constructed.
#include "ZevaBaseDb/ZevaModuleEntry.h"
#include "ZevaShadowDb/ZevaDbAppShadow.h"
#include "core/ZevaShadowDbModule.h"

namespace {

HINSTANCE gModuleInstance = nullptr;
AFX_EXTENSION_MODULE gExtensionModule;
ZevaDbAppShadow* gApp = nullptr;

const QelAppClassRegistrar gRecordApp(typeid(ZevaDbAppShadow), typeid(QelAppMox), &ZevaDbAppShadow::rxInit,
                                      &ZevaDbAppShadow::desc, &gModuleInstance, -1, -1);

} // namespace

ZevaDbAppShadow* ZevaDbAppShadow::getApp() { return gApp; }
HINSTANCE zs::moduleInstance() { return gModuleInstance; }
AFX_EXTENSION_MODULE* zs::extensionModule() { return &gExtensionModule; }

ZEVA_DEFINE_MODULE_ENTRIES(ZevaDbAppShadow, gModuleInstance, gExtensionModule, gApp)
