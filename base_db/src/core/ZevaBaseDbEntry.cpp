/// \file Entry of the database framework module: the library's DllMain, the
/// exported kvrxEntryPoint and the module's one static class registrar.
#include "ZevaBaseDb/ZevaDbAppBase.h"
#include "ZevaBaseDbModule.h"
#include "kvwin/modules.h"
#include "mfcx/module.h"
#include "qelbase/QelAppClassList.h"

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

extern "C" KV_EXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        gInstance = instance;
        // Without the extension module the library has no resources: refuse the load.
        if (!AfxInitExtensionModule(gExtensionModule, instance)) return FALSE;
        gApp = new ZevaDbAppBase();
        new CDynLinkLibrary(gExtensionModule);
    } else if (reason == DLL_PROCESS_DETACH) {
        AfxTermExtensionModule(gExtensionModule);
        delete gApp;
        gApp = nullptr;
        gInstance = nullptr;
    }
    return TRUE;
}

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void* pkt) {
    return QelAppMox::entryDispatcher(gApp, msg, pkt);
}
