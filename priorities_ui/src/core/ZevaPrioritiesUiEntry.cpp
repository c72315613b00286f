/// \file Entry of the priorities plug-in: the library's DllMain, the exported kvrxEntryPoint and
/// the module's static class registrar.
#include "ZevaBaseDb/ZevaModuleEntry.h"
#include "ZevaPrioritiesUi/ZevaUiAppPriorities.h"
#include "ZevaPrioritiesUiModule.h"

namespace {

HINSTANCE gPrioritiesInstance = nullptr;
AFX_EXTENSION_MODULE gPrioritiesExtensionModule;
ZevaUiAppPriorities* gPrioritiesApp = nullptr;

const QelAppClassRegistrar gPrioritiesAppRegistrar(typeid(ZevaUiAppPriorities), typeid(QelAppPvx),
                                                   &ZevaUiAppPriorities::rxInit, &ZevaUiAppPriorities::desc,
                                                   &gPrioritiesInstance, -1, -1);

} // namespace

ZevaUiAppPriorities* ZevaUiAppPriorities::getApp() { return gPrioritiesApp; }
HINSTANCE zevaPrioritiesUiInstance() { return gPrioritiesInstance; }
AFX_EXTENSION_MODULE* zeva::priorities::extensionModule() { return &gPrioritiesExtensionModule; }

ZEVA_DEFINE_MODULE_ENTRIES(ZevaUiAppPriorities, gPrioritiesInstance, gPrioritiesExtensionModule, gPrioritiesApp)
