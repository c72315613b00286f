/// \file Entry of the user-interface framework module: the library's DllMain, the
/// exported kvrxEntryPoint and the module's one static class registrar.
#include "ZevaBaseUi/ZevaUiAppBase.h"
#include "ZevaBaseUiModule.h"
#include "kvwin/modules.h"
#include "mfcx/module.h"
#include "qelbase/QelAppClassList.h"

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

extern "C" KV_EXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        gInstance = instance;
        // Without the extension module the library has no resources: refuse the load.
        if (!AfxInitExtensionModule(gExtensionModule, instance)) return FALSE;
        gApp = new ZevaUiAppBase();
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
