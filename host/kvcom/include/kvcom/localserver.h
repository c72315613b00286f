#pragma once
// Local servers: a program registered under HKCR\CLSID\{...}\LocalServer32 runs in
// a process of its own. CoCreateInstance(CLSCTX_LOCAL_SERVER) starts it with
// "-Embedding --kvcom-fd=N", N being its end of a socket pair, and waits until
// the program registers its class object. Calls then cross as IDispatch::Invoke
// in a small binary encoding; a dual interface gets its typed client-side proxy
// from the maker registered for its identifier. The server's GetMessageW wakes
// on this traffic and delivers each call through DispatchMessageW. kvcom never
// ends a server: the program posts WM_QUIT by its own rule.
#include <vector>

#include "kvcom/objbase.h"

#define REGCLS_SINGLEUSE 0
#define REGCLS_MULTIPLEUSE 1
#define CO_E_SERVER_EXEC_FAILURE KV_HR(0x80080005)
#define CO_E_OBJISREG KV_HR(0x800401FC)
#define RPC_E_DISCONNECTED KV_HR(0x80010108)
#define RPC_E_TIMEOUT KV_HR(0x8001011F)

/// Makes a class object known; in a process started by a client for that class
/// (local-server context), the client learns that the program is ready.
/// CO_E_OBJISREG when the class is registered already, CO_E_NOTINITIALIZED
/// without COM.
KV_EXPORT HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* factory, DWORD context, DWORD flags, DWORD* cookie);
KV_EXPORT HRESULT CoRevokeClassObject(DWORD cookie);

namespace kvcom {

/// Makes the typed client-side proxy of an interface over the remote object's
/// dispatch (the proxy adds its own reference to it); null when it cannot.
using InterfaceProxyMaker = IUnknown* (*)(IDispatch* remote);
/// Registers the maker for an interface identifier (the last registration wins;
/// a maker whose module unloads is dropped).
KV_EXPORT void registerInterfaceProxy(const IID& iid, InterfaceProxyMaker maker);

/// How long a client waits for a server to start and for each reply (ms, default 30000).
KV_EXPORT void setLocalServerTimeout(int milliseconds);
/// Process id of the server started last by this process (0 when none).
KV_EXPORT int lastLocalServerProcess();
/// Waits until the server process ends; false when it still runs after the time-out.
KV_EXPORT bool waitLocalServerEnd(int pid, int timeoutMs, int* exitCode = nullptr);
/// Servers started by this process that have not ended yet.
KV_EXPORT std::vector<int> runningLocalServers();
/// Test harness: waits up to the time-out for every server started by this
/// process to end, kills the rest and answers how many it had to kill.
KV_EXPORT int endLocalServerStragglers(int timeoutMs);

} // namespace kvcom
