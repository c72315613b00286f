// libFuzzer target for the HTTP layer (the server request a catalogue or proxy call makes): any
// bytes a local server answers with must give a status, a text and a document, or a failed
// send with its status, never a crash, a hang or a leak. A one-connection server on the
// loopback interface sends the input as its whole answer and closes.
//
// Build and run (clang), as for kvdbDwgReaderFuzz (host/kvdb/fuzz/DwgReaderFuzz.cpp):
//   ninja -C build-fuzz msxmlHttpAnswerFuzz
//   build-fuzz/product/Bin/msxmlHttpAnswerFuzz -max_total_time=600 -rss_limit_mb=2048 CORPUS_DIR
// Seed the corpus with host/msxml/fuzz/seeds/answers; what a run finds, minimised, goes there
// too (msxmlHttpAnswerFuzzReplay replays the folder in every build).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "msxml/msxml6.h"
#include "testkit/TempDir.h"

namespace {

// Listens on a free loopback port; serve() answers one connection with `answer`.
struct OneAnswerServer {
    int fd = -1;
    int port = 0;
    OneAnswerServer() {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0 || ::listen(fd, 1) != 0)
            return;
        port = ntohs(a.sin_port);
    }
    ~OneAnswerServer() {
        if (fd >= 0) ::close(fd);
    }
    void serve(const std::string& answer) const {
        const int c = ::accept(fd, nullptr, nullptr);
        if (c < 0) return;
        char request[4096];
        (void)::recv(c, request, sizeof request, 0);
        for (size_t sent = 0; sent < answer.size();) {
            const ssize_t n = ::send(c, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        ::close(c);
    }
};

VARIANT boolean(bool value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BOOL;
    v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        CoInitialize(nullptr);
        msxml::registerClasses();
        // An answer that stops short ends the request within seconds, not minutes.
        ::setenv("KORVEX_HTTP_STALL_TIMEOUT", "2", 1);
        ::setenv("KORVEX_HTTP_TRANSFER_TIMEOUT", "5", 1);
        return true;
    }();
    (void)ready;
    static OneAnswerServer server;
    if (server.port == 0) return 0;
    const std::string map = "50001=" + std::to_string(server.port);
    ::setenv("KORVEX_LOOPBACK_PORTMAP", map.c_str(), 1);
    std::thread answering([&] { server.serve(std::string(reinterpret_cast<const char*>(data), size)); });

    IServerXMLHTTPRequest* r = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ServerXMLHTTP60, nullptr, CLSCTX_ALL, IID_IServerXMLHTTPRequest,
                                reinterpret_cast<void**>(&r))))
        __builtin_trap();
    BSTR method = SysAllocString(L"POST"), url = SysAllocString(L"http://localhost:50001/catalogue");
    VARIANT empty;
    VariantInit(&empty);
    if (r->open(method, url, boolean(false), empty, empty) != S_OK) __builtin_trap();
    SysFreeString(method);
    SysFreeString(url);
    VARIANT body;
    VariantInit(&body);
    body.vt = VT_BSTR;
    body.bstrVal = SysAllocString(L"<methodCall><methodName>catalogue</methodName></methodCall>");
    const HRESULT sent = r->send(body);
    VariantClear(&body);
    answering.join();
    if (FAILED(sent)) {
        char said[64];
        std::snprintf(said, sizeof said, "send: 0x%08X%s", static_cast<unsigned>(sent),
                      sent == static_cast<HRESULT>(0x800C0005) ? " (the resource could not be reached)" : "");
        testkit::fuzzRefused(said);
    } else {
        long status = 0;
        (void)r->get_status(&status);
        BSTR text = nullptr;
        (void)r->get_responseText(&text);
        SysFreeString(text);
        IXMLDOMDocument* document = nullptr;
        (void)r->get_responseXML(&document);
        if (document == nullptr) __builtin_trap(); // an empty document at least
        document->Release();
    }
    r->Release();
    return 0;
}
