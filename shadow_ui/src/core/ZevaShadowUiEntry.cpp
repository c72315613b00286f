/// \file Entry of the shadow plug-in: the library's DllMain, the exported kvrxEntryPoint and the
/// module's static class registrar.
#include "ZevaBaseDb/ZevaModuleEntry.h"
#include "ZevaShadowUi/ZevaUiAppShadow.h"
#include "core/ZevaShadowUiModule.h"

namespace {

HINSTANCE gShadowUiInstance = nullptr;
AFX_EXTENSION_MODULE gShadowUiExtensionModule;
ZevaUiAppShadow* gShadowUiApp = nullptr;

const QelAppClassRegistrar gShadowUiAppRegistrar(typeid(ZevaUiAppShadow), typeid(QelAppPvx), &ZevaUiAppShadow::rxInit,
                                                 &ZevaUiAppShadow::desc, &gShadowUiInstance, -1, -1);

} // namespace

ZevaUiAppShadow* ZevaUiAppShadow::getApp() { return gShadowUiApp; }
HINSTANCE zevaShadowUiInstance() { return gShadowUiInstance; }
AFX_EXTENSION_MODULE* zeva::shadowui::extensionModule() { return &gShadowUiExtensionModule; }

ZEVA_DEFINE_MODULE_ENTRIES(ZevaUiAppShadow, gShadowUiInstance, gShadowUiExtensionModule, gShadowUiApp)
