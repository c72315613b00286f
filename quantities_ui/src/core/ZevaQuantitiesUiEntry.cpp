/// \file Entry of the quantities plug-in: the library's DllMain, the exported
/// kvrxEntryPoint and the module's static class registrar.
#include "ZevaBaseDb/ZevaModuleEntry.h"
#include "ZevaQuantitiesUi/ZevaUiAppQuantities.h"
#include "ZevaQuantitiesUiModule.h"

namespace {

HINSTANCE gQuantitiesInstance = nullptr;
AFX_EXTENSION_MODULE gQuantitiesExtensionModule;
ZevaUiAppQuantities* gQuantitiesApp = nullptr;

const QelAppClassRegistrar gQuantitiesAppRegistrar(typeid(ZevaUiAppQuantities), typeid(QelAppPvx),
                                                   &ZevaUiAppQuantities::rxInit, &ZevaUiAppQuantities::desc,
                                                   &gQuantitiesInstance, -1, -1);

} // namespace

ZevaUiAppQuantities* ZevaUiAppQuantities::getApp() { return gQuantitiesApp; }
HINSTANCE zevaQuantitiesUiInstance() { return gQuantitiesInstance; }
AFX_EXTENSION_MODULE* zeva::quantities::extensionModule() { return &gQuantitiesExtensionModule; }

ZEVA_DEFINE_MODULE_ENTRIES(ZevaUiAppQuantities, gQuantitiesInstance, gQuantitiesExtensionModule, gQuantitiesApp)
