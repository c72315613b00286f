/// \file Entry of the tender-export plug-in: the library's DllMain, the exported
/// kvrxEntryPoint and the module's static class registrar.
#include "ZevaBaseDb/ZevaModuleEntry.h"
#include "ZevaGaebExportUi/ZevaUiAppGaebExport.h"
#include "ZevaGaebExportUiModule.h"

namespace {

HINSTANCE gGaebUiInstance = nullptr;
AFX_EXTENSION_MODULE gGaebUiExtensionModule;
ZevaUiAppGaebExport* gGaebUiApp = nullptr;

const QelAppClassRegistrar gGaebUiAppRegistrar(typeid(ZevaUiAppGaebExport), typeid(QelAppPvx),
                                               &ZevaUiAppGaebExport::rxInit, &ZevaUiAppGaebExport::desc,
                                               &gGaebUiInstance, -1, -1);

} // namespace

ZevaUiAppGaebExport* ZevaUiAppGaebExport::getApp() { return gGaebUiApp; }
HINSTANCE zevaGaebExportUiInstance() { return gGaebUiInstance; }
AFX_EXTENSION_MODULE* zeva::gaebui::extensionModule() { return &gGaebUiExtensionModule; }

ZEVA_DEFINE_MODULE_ENTRIES(ZevaUiAppGaebExport, gGaebUiInstance, gGaebUiExtensionModule, gGaebUiApp)
