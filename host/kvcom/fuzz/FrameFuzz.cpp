// libFuzzer target for the frames between a client and a local server (kvcom::wire): any bytes
// on the channel must be read as frames and their payloads decoded as the client reads an
// answer and as the server reads a call, or be refused (a cut frame, a payload that ends
// early), never a crash, a hang, a leak or memory the frame does not pay for.
//
// Build and run (clang), as for kvdbDwgReaderFuzz (host/kvdb/fuzz/DwgReaderFuzz.cpp):
//   ninja -C build-fuzz kvcomFrameFuzz
//   build-fuzz/product/Bin/kvcomFrameFuzz -max_total_time=600 -rss_limit_mb=2048 CORPUS_DIR
// Seed the corpus with host/kvcom/fuzz/seeds/frames; what a run finds, minimised, goes there
// too (kvcomFrameFuzzReplay replays the folder in every build).
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "../src/comwire.h"
#include "testkit/TempDir.h"

namespace {

// A payload as the client reads the answer to a call: status, result, exception, written-back
// arguments. False when it ends early.
bool readAnswer(const std::string& payload) {
    kvcom::wire::Reader r(payload.data(), payload.size());
    HRESULT hr = S_OK;
    VARIANT value;
    uint32_t errIndex = 0, scode = 0, helpContext = 0, writtenBack = 0;
    uint16_t code = 0;
    BSTR source = nullptr, description = nullptr, helpFile = nullptr;
    r.get(hr);
    r.getVariant(value);
    r.get(errIndex);
    r.get(scode);
    r.get(code);
    r.getText(source);
    r.getText(description);
    r.getText(helpFile);
    r.get(helpContext);
    r.get(writtenBack);
    for (uint32_t k = 0; k < writtenBack && r.ok; ++k) {
        uint32_t index = 0;
        VARIANT back;
        if (!r.get(index) || !r.getVariant(back)) break;
        VariantClear(&back);
    }
    VariantClear(&value);
    SysFreeString(source);
    SysFreeString(description);
    SysFreeString(helpFile);
    return r.ok;
}

// A payload as the server reads a call: its kind, then an invoke's object, member and arguments.
// False when it ends early.
bool readCall(const std::string& payload) {
    kvcom::wire::Reader r(payload.data(), payload.size());
    uint8_t kind = 0;
    r.get(kind);
    if (kind != kvcom::wire::kInvoke) return r.ok;
    uint32_t id = 0, lcid = 0, count = 0, named = 0;
    DISPID member = 0;
    WORD flags = 0;
    r.get(id);
    r.get(member);
    r.get(flags);
    r.get(lcid);
    r.get(count);
    r.get(named);
    for (uint32_t i = 0; i < named && r.ok && i < 64; ++i) {
        DISPID n = 0;
        r.get(n);
    }
    for (uint32_t i = 0; i < count && i < 64 && r.ok; ++i) {
        uint8_t ref = 0;
        r.get(ref);
        VARIANT v;
        if (r.getVariant(v)) VariantClear(&v);
    }
    return r.ok;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // More than the channel buffers without a reader is not a frame sequence worth the wait.
    if (size > 64 * 1024) return 0;
    int sv[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, sv) != 0) return 0;
    int sendBuffer = 256 * 1024;
    (void)::setsockopt(sv[0], SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
    const bool written = ::write(sv[0], data, size) == static_cast<ssize_t>(size);
    ::close(sv[0]); // the peer is gone after its bytes
    std::string payload;
    size_t read = 0;
    int frame = 0;
    while (written && kvcom::wire::receiveFrame(sv[1], payload, 1000)) {
        ++frame;
        read += 4 + payload.size();
        // A call starts with its kind; an answer with its status, whose low byte is none of
        // them for the statuses a server gives.
        const uint8_t first = payload.empty() ? 0 : static_cast<uint8_t>(payload[0]);
        const bool isCall =
            first == kvcom::wire::kCreate || first == kvcom::wire::kInvoke || first == kvcom::wire::kRelease;
        if (!(isCall ? readCall(payload) : readAnswer(payload)))
            testkit::fuzzRefused("frame " + std::to_string(frame) +
                                 ": the payload ends early (the call fails with RPC_E_DISCONNECTED)");
    }
    if (written && read < size)
        testkit::fuzzRefused("frame " + std::to_string(frame + 1) + ": cut after " + std::to_string(size - read) +
                             " bytes (the call fails with RPC_E_DISCONNECTED)");
    ::close(sv[1]);
    return 0;
}
