#include "kvbase/crt.h"

#include <cerrno>
#include <cstdarg>
#include <cwchar>
#include <string>

#include "kvbase/transcript.h"

namespace {

std::wstring digits(uint64_t v, int radix, bool negative) {
    if (radix < 2 || radix > 36) radix = 10;
    std::wstring out;
    do {
        int d = static_cast<int>(v % static_cast<uint64_t>(radix));
        out.insert(out.begin(), static_cast<wchar_t>(d < 10 ? L'0' + d : L'a' + d - 10));
        v /= static_cast<uint64_t>(radix);
    } while (v);
    if (negative) out.insert(out.begin(), L'-');
    return out;
}

wchar_t* put(const std::wstring& s, wchar_t* buffer) {
    if (buffer) std::wmemcpy(buffer, s.c_str(), s.size() + 1);
    return buffer;
}

// The whole text with its terminator, or an empty buffer and ERANGE when it does not fit.
int putWhole(const std::wstring& s, wchar_t* buffer, size_t size) {
    if (s.size() + 1 > size) {
        buffer[0] = 0;
        errno = ERANGE;
        return -1;
    }
    put(s, buffer);
    return static_cast<int>(s.size());
}

// MSVC prints negative numbers with a sign only in radix 10.
std::wstring signedDigits(int64_t v, int radix, int bits) {
    if (radix == 10 || radix < 2 || radix > 36) {
        bool neg = v < 0;
        uint64_t mag = neg ? static_cast<uint64_t>(-(v + 1)) + 1 : static_cast<uint64_t>(v);
        return digits(mag, 10, neg);
    }
    uint64_t u = static_cast<uint64_t>(v);
    if (bits < 64) u &= (uint64_t(1) << bits) - 1;
    return digits(u, radix, false);
}

} // namespace

int kvSwprintfS(wchar_t* buffer, size_t size, const wchar_t* format, ...) {
    if (!buffer || size == 0 || !format) {
        errno = EINVAL;
        return -1;
    }
    va_list ap;
    va_start(ap, format);
    std::wstring s = kv::vformatWin(format, ap);
    va_end(ap);
    return putWhole(s, buffer, size);
}

int kvSnwprintfS(wchar_t* buffer, size_t size, size_t count, const wchar_t* format, ...) {
    if (!buffer || size == 0 || !format) {
        errno = EINVAL;
        return -1;
    }
    va_list ap;
    va_start(ap, format);
    std::wstring s = kv::vformatWin(format, ap);
    va_end(ap);
    if (count == _TRUNCATE) {
        if (s.size() + 1 > size) {
            std::wmemcpy(buffer, s.c_str(), size - 1);
            buffer[size - 1] = 0;
            return -1;
        }
    } else if (s.size() > count) {
        s.resize(count);
    }
    return putWhole(s, buffer, size);
}

wchar_t* _itow(int value, wchar_t* buffer, int radix) { return put(signedDigits(value, radix, 32), buffer); }
wchar_t* _ltow(long value, wchar_t* buffer, int radix) {
    // a Windows long is 32 bits
    return put(signedDigits(static_cast<int32_t>(value), radix, 32), buffer);
}
wchar_t* _i64tow(int64_t value, wchar_t* buffer, int radix) { return put(signedDigits(value, radix, 64), buffer); }
wchar_t* _ui64tow(uint64_t value, wchar_t* buffer, int radix) { return put(digits(value, radix, false), buffer); }

int _itow_s(int value, wchar_t* buffer, size_t size, int radix) {
    if (!buffer || size == 0 || radix < 2 || radix > 36) return EINVAL;
    std::wstring s = signedDigits(value, radix, 32);
    if (s.size() + 1 > size) {
        buffer[0] = 0;
        return ERANGE;
    }
    put(s, buffer);
    return 0;
}
