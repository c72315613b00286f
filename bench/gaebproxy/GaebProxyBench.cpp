// One ProcessXML round trip through the proxy's server process (the request and the
// results cross both ways, as by-reference arguments do) against a bare echo of the
// same payload over a socket pair to another thread. The counter "ratio" is the proxy's
// time per call over the echo's, measured in the same run.
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

#include "BenchSetup.h"
#include "ZevaGaebProxyServer/IGaebProxyServer.h"
#include "ZevaGaebProxyServer/gae_dbserverregutil.h"
#include "kvbase/WinPath.h"
#include "kvcom/comdef.h"
#include "kvwin/registry.h"
#include "testkit/TempDir.h"

namespace {

std::string product() {
    const char* p = std::getenv("KORVEX_PRODUCT_DIR");
    return p ? p : "";
}

// A request of about `size` characters that the library answers at once.
std::wstring request(int size) {
    return L"<Request><SetVariables><Variable Name=\"" + std::wstring(static_cast<size_t>(size), L'x') +
           L"\"/></SetVariables></Request>";
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}
bool readAll(int fd, char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::read(fd, data, size);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The bare echo: a frame (length and bytes) to another thread and back.
class Echo {
public:
    Echo() {
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, mFds) != 0) throw std::runtime_error("no socket pair");
        mThread = std::thread([fd = mFds[1]] {
            uint32_t n = 0;
            std::string buffer;
            while (readAll(fd, reinterpret_cast<char*>(&n), sizeof n)) {
                buffer.resize(n);
                if (!readAll(fd, buffer.data(), n) || !writeAll(fd, reinterpret_cast<char*>(&n), sizeof n) ||
                    !writeAll(fd, buffer.data(), n))
                    break;
            }
        });
    }
    ~Echo() {
        ::shutdown(mFds[0], SHUT_RDWR);
        mThread.join();
        ::close(mFds[0]);
        ::close(mFds[1]);
    }
    void roundTrip(const std::string& payload, std::string& back) {
        const uint32_t n = static_cast<uint32_t>(payload.size());
        if (!writeAll(mFds[0], reinterpret_cast<const char*>(&n), sizeof n) || !writeAll(mFds[0], payload.data(), n))
            throw std::runtime_error("echo lost");
        uint32_t m = 0;
        if (!readAll(mFds[0], reinterpret_cast<char*>(&m), sizeof m)) throw std::runtime_error("echo lost");
        back.resize(m);
        if (!readAll(mFds[0], back.data(), m)) throw std::runtime_error("echo lost");
    }

private:
    int mFds[2] = {-1, -1};
    std::thread mThread;
};

// The payload as the proxy call carries it: the request's characters at four bytes each.
std::string wirePayload(int size) {
    const std::wstring text = request(size);
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

double echoSecondsPerCall(int size, int calls) {
    Echo echo;
    const std::string payload = wirePayload(size);
    std::string back;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) echo.roundTrip(payload, back);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / calls;
}

void BM_SocketEcho(benchmark::State& state) {
    Echo echo;
    const std::string payload = wirePayload(static_cast<int>(state.range(0)));
    std::string back;
    for (auto _ : state) {
        echo.roundTrip(payload, back);
        benchmark::DoNotOptimize(back.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(payload.size()) * 2);
}

void BM_ProxyProcessXML(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    testkit::TempDir registry("bench-proxy-reg"), windows("bench-proxy-win");
    kvwin::registrySetFolder(registry.path);
    gaebproxy::registerServer(kv::WinPath::toWindows(product() + "/Bin/ZevaGaebProxyServer.exe"));
    std::filesystem::copy_file(product() + "/Fakes/dbd/full/dbdui.redirect.dll", windows.native("dbdui.redirect.dll"));
    unsetenv("KORVEX_FAKE_DBD");
    unsetenv("KORVEX_FAKE_DBD_LOG");
    (void)CoInitialize(nullptr);
    IGaebProxyServer* proxy = nullptr;
    if (FAILED(CoCreateInstance(CLSID_GaebProxyServer, nullptr, CLSCTX_LOCAL_SERVER, IID_IGaebProxyServer,
                                reinterpret_cast<void**>(&proxy))))
        throw std::runtime_error("the proxy server did not start");
    BSTR path = SysAllocString(windows.file("dbdui.redirect.dll").c_str());
    if (FAILED(proxy->LoadApiLibrary(path))) throw std::runtime_error("the library did not load");
    SysFreeString(path);
    const std::wstring text = request(size);
    _variant_t catalog;
    int64_t calls = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        _variant_t req(text.c_str()), r1, r2, r3;
        if (proxy->ProcessXML(&catalog, &req, &r1, &r2, &r3) != S_OK) throw std::runtime_error("ProcessXML failed");
        ++calls;
    }
    const double proxySeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    proxy->Release();
    (void)kvcom::endLocalServerStragglers(10000);
    CoUninitialize();
    kvwin::registrySetFolder(std::string());
    const double echo = echoSecondsPerCall(size, smokeRun() ? 10 : 2000);
    if (calls > 0 && echo > 0) state.counters["ratio"] = proxySeconds / static_cast<double>(calls) / echo;
    state.SetBytesProcessed(calls * static_cast<int64_t>(text.size() * sizeof(wchar_t)) * 2);
}

} // namespace

BENCHMARK(BM_SocketEcho)->Arg(1000)->Arg(64000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProxyProcessXML)->Arg(1000)->Arg(64000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
