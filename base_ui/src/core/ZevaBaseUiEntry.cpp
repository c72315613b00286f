/// \file Entry of the user-interface framework module: the library's DllMain, the
/// exported kvrxEntryPoint and the module's one static class registrar.
#include "ZevaBaseUi/ZevaUiAppBase.h"
#include "ZevaBaseUiModule.h"
#include "ZevaBaseDb/ZevaModuleEntry.h"

namespace {

HINSTANCE gInstance = nullptr;
AFX_EXTENSION_MODULE gExtensionModule;
ZevaUiAppBase* gApp = nullptr;

// The application class enters the framework's class list when the library's
// statics are constructed and leaves it when they are destroyed.
const QelAppClassRegistrar gAppClassRegistrar(typeid(ZevaUiAppBase), typeid(QelAppPvx), &ZevaUiAppBase::rxInit,
                                              &ZevaUiAppBase::desc, &gInstance, -1, -1);

} // namespace

ZevaUiAppBase* ZevaUiAppBase::getApp() { return gApp; }
HINSTANCE zevaBaseUiInstance() { return gInstance; }
AFX_EXTENSION_MODULE* zeva::baseUiExtensionModule() { return &gExtensionModule; }

ZEVA_DEFINE_MODULE_ENTRIES(ZevaUiAppBase, gInstance, gExtensionModule, gApp)
