#pragma once
/// \file The two exported entries every module of the system has: the library's
/// DllMain, which makes the module's application object once the extension
/// module (its resources) is set up, and kvrxEntryPoint, which hands the host's
/// messages to that object. A module keeps its instance handle, extension module
/// and application pointer as statics of its own and names them here.
#include "kvwin/modules.h"
#include "mfcx/module.h"
#include "qelbase/QelAppClassList.h"

#define ZEVA_DEFINE_MODULE_ENTRIES(APP_CLASS, INSTANCE, EXTENSION_MODULE, APP)                                         \
    extern "C" KV_EXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {                                      \
        if (reason == DLL_PROCESS_ATTACH) {                                                                            \
            INSTANCE = instance;                                                                                       \
            /* Without the extension module the library has no resources: refuse the load. */                          \
            if (!AfxInitExtensionModule(EXTENSION_MODULE, instance)) return FALSE;                                     \
            APP = new APP_CLASS();                                                                                     \
            new CDynLinkLibrary(EXTENSION_MODULE);                                                                     \
        } else if (reason == DLL_PROCESS_DETACH) {                                                                     \
            AfxTermExtensionModule(EXTENSION_MODULE);                                                                  \
            delete APP;                                                                                                \
            APP = nullptr;                                                                                             \
            INSTANCE = nullptr;                                                                                        \
        }                                                                                                              \
        return TRUE;                                                                                                   \
    }                                                                                                                  \
    extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void* pkt) {                            \
        return QelAppMox::entryDispatcher(APP, msg, pkt);                                                              \
    }
