/// \file Entry of the window plug-in: the library's DllMain, the exported
/// kvrxEntryPoint and the module's static class registrar.
#include "ZevaBaseDb/ZevaModuleEntry.h"
#include "ZevaWindowUi/ZevaUiAppWindow.h"
#include "ZevaWindowUiModule.h"

namespace {

HINSTANCE gWindowInstance = nullptr;
AFX_EXTENSION_MODULE gWindowExtensionModule;
ZevaUiAppWindow* gWindowApp = nullptr;

const QelAppClassRegistrar gWindowAppRegistrar(typeid(ZevaUiAppWindow), typeid(QelAppPvx), &ZevaUiAppWindow::rxInit,
                                               &ZevaUiAppWindow::desc, &gWindowInstance, -1, -1);

} // namespace

ZevaUiAppWindow* ZevaUiAppWindow::getApp() { return gWindowApp; }
HINSTANCE zevaWindowUiInstance() { return gWindowInstance; }
AFX_EXTENSION_MODULE* zeva::window::extensionModule() { return &gWindowExtensionModule; }

ZEVA_DEFINE_MODULE_ENTRIES(ZevaUiAppWindow, gWindowInstance, gWindowExtensionModule, gWindowApp)
