// The proxy server program: command line, server mode and exit rule.
#include "ZevaGaebProxyServer/GaebProxyServerProcess.h"

#include <cctype>
#include <cstring>

#include "ZevaGaebProxyServer/CGaebFactory.h"
#include "ZevaGaebProxyServer/IGaebProxyServer.h"
#include "ZevaGaebProxyServer/gae_dbserverregutil.h"
#include "kvcom/localserver.h"
#include "kvwin/modules.h"
#include "kvwin/user.h"

namespace gaebproxy {

std::atomic<LONG>& objectCount() {
    static std::atomic<LONG> count{0};
    return count;
}

std::atomic<LONG>& lockCount() {
    static std::atomic<LONG> count{0};
    return count;
}

namespace {
// Constructed before the program's entry runs, alive until the process ends.
CGaebFactory gFactory;
} // namespace

CGaebFactory& classFactory() { return gFactory; }

void exitRule() {
    if (objectCount().load() == 0 && lockCount().load() == 0) PostThreadMessageW(GetCurrentThreadId(), WM_QUIT, 0, 0);
}

Mode modeOf(const char* commandLine) {
    // A fixed buffer of 260: a longer command line is cut, never overrun.
    char copy[260] = {};
    if (commandLine != nullptr) std::strncpy(copy, commandLine, sizeof copy - 1);
    for (char& c : copy) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // "UNREGSERVER" holds "REGSERVER": it is looked for first.
    if (std::strstr(copy, "UNREGSERVER") != nullptr) return Mode::Unregister;
    if (std::strstr(copy, "REGSERVER") != nullptr) return Mode::Register;
    return Mode::Server;
}

void runServer() {
    (void)CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    DWORD cookie = 0;
    const HRESULT hr =
        CoRegisterClassObject(CLSID_GaebProxyServer, &classFactory(), CLSCTX_SERVER, REGCLS_MULTIPLEUSE, &cookie);
    if (SUCCEEDED(hr)) {
        MSG msg{};
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        (void)CoRevokeClassObject(cookie);
    }
    CoUninitialize();
}

int runProgram(const char* commandLine) {
    const Mode mode = modeOf(commandLine);
    if (mode == Mode::Server) {
        runServer();
        return 0;
    }
    wchar_t path[1024] = {};
    (void)GetModuleFileNameW(GetModuleHandleW(nullptr), path, 1024);
    if (mode == Mode::Unregister) unregisterServer(path);
    else registerServer(path);
    return 0;
}

} // namespace gaebproxy
