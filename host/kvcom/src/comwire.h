#pragma once
// The binary encoding of calls between a client and a local server: frames of a
// 32-bit length and a payload, little endian as the machine writes it (both
// ends run on the same machine). Texts are copied as 32-bit characters; a null
// BSTR and an empty one stay apart.
#include <cstring>
#include <string>

#include "kvcom/oleauto.h"

namespace kvcom::wire {

enum Kind : uint8_t {
    kReady = 1,   // server -> client: the class object is registered (clsid, flags)
    kCreate = 2,  // clsid, iid -> hr, object id
    kInvoke = 3,  // object id, dispid, flags, lcid, arguments -> hr, result, by-reference values, exception
    kRelease = 4, // object id -> remaining references
};

class Writer {
public:
    Writer() = default;
    /// Writes into `reuse` (emptied first), so that a large buffer is kept between calls.
    explicit Writer(std::string&& reuse) : buf(std::move(reuse)) { buf.clear(); }
    template <class T>
    void put(const T& value) {
        buf.append(reinterpret_cast<const char*>(&value), sizeof(T));
    }
    void putText(const wchar_t* text, bool isNull);
    void putText(BSTR text) { putText(text, text == nullptr); }
    /// False for a type that cannot cross (interfaces, arrays, other by-reference types).
    bool putVariant(const VARIANT& v);
    std::string buf;
};

class Reader {
public:
    Reader(const char* data, size_t size) : p(data), end(data + size) {}
    template <class T>
    bool get(T& value) {
        if (static_cast<size_t>(end - p) < sizeof(T)) return ok = false;
        std::memcpy(&value, p, sizeof(T));
        p += sizeof(T);
        return true;
    }
    /// A newly allocated BSTR (null for a null text); false on a short frame.
    bool getText(BSTR& out);
    /// Into an empty variant; by-reference variants arrive as their value.
    bool getVariant(VARIANT& out);
    bool ok = true;

private:
    const char* p;
    const char* end;
};

/// Whole frames over a stream socket: false when the peer is gone, the wait
/// (milliseconds, negative: none) ran out or the frame is larger than the limit
/// (KORVEX_COM_FRAME_LIMIT bytes, default 64 MB; said on standard error).
bool sendFrame(int fd, const std::string& payload);
bool receiveFrame(int fd, std::string& payload, int timeoutMs);

} // namespace kvcom::wire
