/// \file Entry of the window module: the library's DllMain, the exported kvrxEntryPoint and the
/// application class entered into the framework's class list when the library's statics are
/// constructed.
#include "ZevaBaseDb/ZevaModuleEntry.h"
#include "ZevaWindowDb/ZevaDbAppWindow.h"
#include "core/ZevaWindowDbModule.h"

namespace {

HINSTANCE gModuleInstance = nullptr;
AFX_EXTENSION_MODULE gExtensionModule;
ZevaDbAppWindow* gApp = nullptr;

const QelAppClassRegistrar gRecordApp(typeid(ZevaDbAppWindow), typeid(QelAppMox), &ZevaDbAppWindow::rxInit,
                                      &ZevaDbAppWindow::desc, &gModuleInstance, -1, -1);

} // namespace

ZevaDbAppWindow* ZevaDbAppWindow::getApp() { return gApp; }
HINSTANCE zw::moduleInstance() { return gModuleInstance; }
AFX_EXTENSION_MODULE* zw::extensionModule() { return &gExtensionModule; }

ZEVA_DEFINE_MODULE_ENTRIES(ZevaDbAppWindow, gModuleInstance, gExtensionModule, gApp)
