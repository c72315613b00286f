/// \file Entry of the drawing-utilities plug-in: the library's DllMain, the exported
/// kvrxEntryPoint and the module's static class registrar.
#include "ZevaBaseDb/ZevaModuleEntry.h"
#include "ZevaUtilUi/ZevaUiAppD2utilities.h"
#include "commands/ZevaUtilUiModule.h"

namespace {

HINSTANCE gUtilUiInstance = nullptr;
AFX_EXTENSION_MODULE gUtilUiExtensionModule;
ZevaUiAppD2utilities* gUtilUiApp = nullptr;

const QelAppClassRegistrar gUtilUiAppRegistrar(typeid(ZevaUiAppD2utilities), typeid(QelAppPvx),
                                               &ZevaUiAppD2utilities::rxInit, &ZevaUiAppD2utilities::desc,
                                               &gUtilUiInstance, -1, -1);

} // namespace

ZevaUiAppD2utilities* ZevaUiAppD2utilities::getApp() { return gUtilUiApp; }
HINSTANCE zevaUtilUiInstance() { return gUtilUiInstance; }
AFX_EXTENSION_MODULE* zeva::utilui::extensionModule() { return &gUtilUiExtensionModule; }

ZEVA_DEFINE_MODULE_ENTRIES(ZevaUiAppD2utilities, gUtilUiInstance, gUtilUiExtensionModule, gUtilUiApp)
