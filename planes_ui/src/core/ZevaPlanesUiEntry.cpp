/// \file Entry of the planes plug-in: the library's DllMain, the exported kvrxEntryPoint and
/// the module's static class registrar.
#include "ZevaBaseDb/ZevaModuleEntry.h"
#include "ZevaPlanesUi/ZevaUiAppPlanes.h"
#include "ZevaPlanesUiModule.h"

namespace {

HINSTANCE gPlanesInstance = nullptr;
AFX_EXTENSION_MODULE gPlanesExtensionModule;
ZevaUiAppPlanes* gPlanesApp = nullptr;

const QelAppClassRegistrar gPlanesAppRegistrar(typeid(ZevaUiAppPlanes), typeid(QelAppPvx), &ZevaUiAppPlanes::rxInit,
                                               &ZevaUiAppPlanes::desc, &gPlanesInstance, -1, -1);

} // namespace

ZevaUiAppPlanes* ZevaUiAppPlanes::getApp() { return gPlanesApp; }
HINSTANCE zevaPlanesUiInstance() { return gPlanesInstance; }
AFX_EXTENSION_MODULE* zeva::planes::extensionModule() { return &gPlanesExtensionModule; }

ZEVA_DEFINE_MODULE_ENTRIES(ZevaUiAppPlanes, gPlanesInstance, gPlanesExtensionModule, gPlanesApp)
