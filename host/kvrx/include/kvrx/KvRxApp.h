#pragma once
// Entry messages, return codes and load reasons of loadable applications.
// Every module exports
//     extern "C" KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void* pkt);
// which the dynamic linker and the document manager call.
#include "kvbase/export.h"

namespace KvRx {

enum AppMsgCode : int {
    kNullMsg = 0,
    kInitAppMsg = 1,   // after the module is loaded; pkt is the application packet
    kUnloadAppMsg = 2, // before the module is unloaded; pkt is the application packet
    kLoadDwgMsg = 3,   // a drawing was opened or created; pkt is the document (may be null)
    kUnloadDwgMsg = 4, // a drawing is about to be closed; pkt is the document
    kInvkSubrMsg = 5,
    kCfgMsg = 6,
    kEndMsg = 7,
    kQuitMsg = 8,
    kSaveMsg = 9, // a drawing is about to be saved; pkt is the document
    kDependencyMsg = 10,
    kNoDependencyMsg = 11,
    kOleUnloadAppMsg = 12,
    kPreQuitMsg = 13, // the host is about to end
    kInitDialogMsg = 14,
    kEndDialogMsg = 15,
    kSuspendMsg = 16,
};

enum AppRetCode : int {
    kRetOK = 0,
    kRetError = 3,
};

} // namespace KvRx

namespace KorvApp {

// Demand-load reasons (bit flags) stored with an application's registration.
enum LoadReasons : int {
    kOnProxyDetection = 0x01,
    kOnKorvexStartup = 0x02,
    kOnCommandInvocation = 0x04,
    kOnLoadRequest = 0x08,
    kLoadDisabled = 0x10,
    kTransparentlyLoadable = 0x20,
};

} // namespace KorvApp

// The application packet handed with kInitAppMsg / kUnloadAppMsg: it names the
// loaded module to the dynamic linker (KvRxDynamicLinker::registerModule).
typedef void* KvRxAppPacket;

extern "C" {
typedef KvRx::AppRetCode (*KvRxEntryPointFn)(KvRx::AppMsgCode msg, void* pkt);
}
