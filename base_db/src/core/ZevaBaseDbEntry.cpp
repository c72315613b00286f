/// \file Entry of the database framework module: the library's DllMain, the
/// exported kvrxEntryPoint and the module's one static class registrar.
#include "ZevaBaseDb/ZevaDbAppBase.h"
#include "ZevaBaseDbModule.h"
#include "ZevaBaseDb/ZevaModuleEntry.h"

namespace {

HINSTANCE gInstance = nullptr;
AFX_EXTENSION_MODULE gExtensionModule;
ZevaDbAppBase* gApp = nullptr;

// The application class enters the framework's class list when the library's
// statics are constructed and leaves it when they are destroyed.
const QelAppClassRegistrar gAppClassRegistrar(typeid(ZevaDbAppBase), typeid(QelAppMox), &ZevaDbAppBase::rxInit,
                                              &ZevaDbAppBase::desc, &gInstance, -1, -1);

} // namespace

ZevaDbAppBase* ZevaDbAppBase::getApp() { return gApp; }
HINSTANCE zevaBaseDbInstance() { return gInstance; }
AFX_EXTENSION_MODULE* zeva::baseDbExtensionModule() { return &gExtensionModule; }

ZEVA_DEFINE_MODULE_ENTRIES(ZevaDbAppBase, gInstance, gExtensionModule, gApp)
