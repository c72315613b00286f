/// \file Entry of the roof plug-in: the library's DllMain, the exported
/// kvrxEntryPoint and the module's static class registrar.
#include "ZevaBaseDb/ZevaModuleEntry.h"
#include "ZevaRoofUi/ZevaUiAppDormex.h"
#include "ZevaRoofUiModule.h"

namespace {

HINSTANCE gRoofUiInstance = nullptr;
AFX_EXTENSION_MODULE gRoofUiExtensionModule;
ZevaUiAppDormex* gRoofUiApp = nullptr;

const QelAppClassRegistrar gRoofUiAppRegistrar(typeid(ZevaUiAppDormex), typeid(QelAppPvx), &ZevaUiAppDormex::rxInit,
                                               &ZevaUiAppDormex::desc, &gRoofUiInstance, -1, -1);

} // namespace

ZevaUiAppDormex* ZevaUiAppDormex::getApp() { return gRoofUiApp; }
HINSTANCE zevaRoofUiInstance() { return gRoofUiInstance; }
AFX_EXTENSION_MODULE* zeva::roofui::extensionModule() { return &gRoofUiExtensionModule; }

ZEVA_DEFINE_MODULE_ENTRIES(ZevaUiAppDormex, gRoofUiInstance, gRoofUiExtensionModule, gRoofUiApp)
