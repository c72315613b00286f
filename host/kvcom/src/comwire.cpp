// The binary encoding of local-server calls.
#include "comwire.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

static_assert(sizeof(wchar_t) == 4, "texts cross as 32-bit characters");

namespace kvcom::wire {

namespace {

constexpr uint32_t kNullText = 0xFFFFFFFFu;

// The largest frame taken, in bytes: KORVEX_COM_FRAME_LIMIT, else 64 MB, far
// above any call or answer of the local servers. A larger one is not read.
uint32_t frameLimit() {
    const char* text = std::getenv("KORVEX_COM_FRAME_LIMIT");
    if (text != nullptr && *text != 0) {
        char* end = nullptr;
        const unsigned long long v = std::strtoull(text, &end, 10);
        if (end != text && *end == 0 && v > 0) return v > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(v);
    }
    return 64u * 1024u * 1024u;
}

size_t scalarSize(VARTYPE vt) {
    switch (vt) {
    case VT_EMPTY:
    case VT_NULL: return 0;
    case VT_I1:
    case VT_UI1: return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL: return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_ERROR:
    case VT_R4: return 4;
    case VT_R8:
    case VT_DATE:
    case VT_CY:
    case VT_I8:
    case VT_UI8: return 8;
    default: return SIZE_MAX;
    }
}

} // namespace

void Writer::putText(const wchar_t* text, bool isNull) {
    if (isNull) {
        put(kNullText);
        return;
    }
    const uint32_t n = SysStringLen(const_cast<BSTR>(text));
    put(n);
    // The characters as they lie in memory: 32 bits each on both ends.
    buf.append(reinterpret_cast<const char*>(text), static_cast<size_t>(n) * sizeof(wchar_t));
}

bool Writer::putVariant(const VARIANT& v) {
    if (v.vt == (VT_BYREF | VT_VARIANT)) {
        if (v.pvarVal == nullptr || v.pvarVal->vt == (VT_BYREF | VT_VARIANT)) return false;
        return putVariant(*v.pvarVal);
    }
    if (v.vt == VT_BSTR) {
        put(v.vt);
        putText(v.bstrVal);
        return true;
    }
    const size_t size = scalarSize(v.vt);
    if (size == SIZE_MAX) return false;
    put(v.vt);
    buf.append(reinterpret_cast<const char*>(&v.llVal), size);
    return true;
}

bool Reader::getText(BSTR& out) {
    out = nullptr;
    uint32_t n = 0;
    if (!get(n)) return false;
    if (n == kNullText) return true;
    if (static_cast<size_t>(end - p) / sizeof(wchar_t) < n) return ok = false;
    out = SysAllocStringLen(nullptr, n);
    if (out == nullptr) return ok = false;
    std::memcpy(out, p, static_cast<size_t>(n) * sizeof(wchar_t));
    p += static_cast<size_t>(n) * sizeof(wchar_t);
    return true;
}

bool Reader::getVariant(VARIANT& out) {
    VariantInit(&out);
    VARTYPE vt = 0;
    if (!get(vt)) return false;
    if (vt == VT_BSTR) {
        BSTR text = nullptr;
        if (!getText(text)) return false;
        out.vt = VT_BSTR;
        out.bstrVal = text;
        return true;
    }
    const size_t size = scalarSize(vt);
    if (size == SIZE_MAX || static_cast<size_t>(end - p) < size) return ok = false;
    out.llVal = 0;
    std::memcpy(&out.llVal, p, size);
    p += size;
    out.vt = vt;
    return true;
}

namespace {

bool waitReadable(int fd, int timeoutMs) {
    pollfd pfd{fd, POLLIN, 0};
    for (;;) {
        const int r = ::poll(&pfd, 1, timeoutMs);
        if (r > 0) return true;
        if (r == 0) return false;
        if (errno != EINTR) return false;
    }
}

bool readAll(int fd, char* data, size_t size, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (size > 0) {
        int wait = -1;
        if (timeoutMs >= 0) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            wait = left.count() > 0 ? static_cast<int>(left.count()) : 0;
        }
        if (!waitReadable(fd, wait)) return false;
        const ssize_t n = ::read(fd, data, size);
        if (n == 0) return false;
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

namespace {

bool sendAll(int fd, const char* data, size_t left, int more) {
    while (left > 0) {
        // A peer that went away must not end this process with SIGPIPE.
        const ssize_t w = ::send(fd, data, left, MSG_NOSIGNAL | more);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += w;
        left -= static_cast<size_t>(w);
    }
    return true;
}

} // namespace

bool sendFrame(int fd, const std::string& payload) {
    const uint32_t n = static_cast<uint32_t>(payload.size());
    return sendAll(fd, reinterpret_cast<const char*>(&n), sizeof n, MSG_MORE) &&
           sendAll(fd, payload.data(), payload.size(), 0);
}

bool receiveFrame(int fd, std::string& payload, int timeoutMs) {
    uint32_t n = 0;
    payload.clear();
    if (!readAll(fd, reinterpret_cast<char*>(&n), sizeof n, timeoutMs)) return false;
    const uint32_t limit = frameLimit();
    if (n > limit) {
        // The channel is given up like one whose peer went away (either side
        // may read here, on any thread: the standard error stream says it).
        std::fprintf(stderr,
                     "local server: a frame of %u bytes exceeds %u bytes (KORVEX_COM_FRAME_LIMIT); the call failed\n",
                     n, limit);
        return false;
    }
    payload.assign(n, '\0');
    return n == 0 || readAll(fd, payload.data(), n, timeoutMs);
}

} // namespace kvcom::wire
