/// \file Entry of the areas plug-in: the library's DllMain, the exported
/// kvrxEntryPoint and the module's static class registrar.
#include "ZevaAreasUi/ZevaUiAppAreas.h"
#include "ZevaAreasUiModule.h"
#include "ZevaBaseDb/ZevaModuleEntry.h"

namespace {

HINSTANCE gAreasInstance = nullptr;
AFX_EXTENSION_MODULE gAreasExtensionModule;
ZevaUiAppAreas* gAreasApp = nullptr;

const QelAppClassRegistrar gAreasAppRegistrar(typeid(ZevaUiAppAreas), typeid(QelAppPvx), &ZevaUiAppAreas::rxInit,
                                              &ZevaUiAppAreas::desc, &gAreasInstance, -1, -1);

} // namespace

ZevaUiAppAreas* ZevaUiAppAreas::getApp() { return gAreasApp; }
HINSTANCE zevaAreasUiInstance() { return gAreasInstance; }
AFX_EXTENSION_MODULE* zeva::areas::extensionModule() { return &gAreasExtensionModule; }

ZEVA_DEFINE_MODULE_ENTRIES(ZevaUiAppAreas, gAreasInstance, gAreasExtensionModule, gAreasApp)
