#include "kvbase/compat.h"

#include <cerrno>
#include <cstdlib>

int _wcsicmp(const wchar_t* a, const wchar_t* b) {
    for (;; ++a, ++b) {
        wint_t ca = towlower(static_cast<wint_t>(*a)), cb = towlower(static_cast<wint_t>(*b));
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}

int _wcsnicmp(const wchar_t* a, const wchar_t* b, size_t n) {
    for (size_t i = 0; i < n; ++i, ++a, ++b) {
        wint_t ca = towlower(static_cast<wint_t>(*a)), cb = towlower(static_cast<wint_t>(*b));
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
    return 0;
}

int _wtoi(const wchar_t* s) { return s ? static_cast<int>(std::wcstol(s, nullptr, 10)) : 0; }
double _wtof(const wchar_t* s) { return s ? std::wcstod(s, nullptr) : 0.0; }
int64_t _wtoi64(const wchar_t* s) { return s ? std::wcstoll(s, nullptr, 10) : 0; }

int wcscpy_s(wchar_t* dst, size_t dstSize, const wchar_t* src) {
    if (!dst || dstSize == 0) return EINVAL;
    if (!src) {
        dst[0] = 0;
        return EINVAL;
    }
    size_t n = std::wcslen(src);
    if (n >= dstSize) {
        dst[0] = 0;
        return ERANGE;
    }
    std::wmemcpy(dst, src, n + 1);
    return 0;
}

int wcsncpy_s(wchar_t* dst, size_t dstSize, const wchar_t* src, size_t count) {
    if (!dst || dstSize == 0) return EINVAL;
    if (!src) {
        dst[0] = 0;
        return EINVAL;
    }
    size_t n = 0;
    while (n < count && src[n]) ++n;
    if (n >= dstSize) {
        dst[0] = 0;
        return ERANGE;
    }
    std::wmemcpy(dst, src, n);
    dst[n] = 0;
    return 0;
}

int wcscat_s(wchar_t* dst, size_t dstSize, const wchar_t* src) {
    if (!dst || dstSize == 0) return EINVAL;
    size_t have = 0;
    while (have < dstSize && dst[have]) ++have;
    if (have == dstSize) {
        dst[0] = 0;
        return EINVAL;
    }
    return wcscpy_s(dst + have, dstSize - have, src ? src : L"") == 0 ? 0 : (dst[0] = 0, ERANGE);
}
