#include "kvbase/transcript.h"

#include <cwchar>
#include <vector>

namespace kv {

// glibc's wide printf reads "%s" as a narrow string; module code is written for
// the Windows reading, so the conversions are rewritten before formatting.
static std::wstring toGlibcWideFormat(const wchar_t* f) {
    std::wstring out;
    for (const wchar_t* p = f; *p; ++p) {
        if (*p != L'%') {
            out += *p;
            continue;
        }
        out += *p++;
        if (*p == L'%') {
            out += *p;
            continue;
        }
        while (*p && std::wcschr(L"-+ #0123456789.*", *p)) out += *p++;
        bool wideMod = false, narrowMod = false;
        for (;;) {
            if (p[0] == L'I' && p[1] == L'6' && p[2] == L'4') {
                out += L"ll";
                p += 3;
                continue;
            }
            if (p[0] == L'I' && p[1] == L'3' && p[2] == L'2') {
                p += 3;
                continue;
            }
            if (*p == L'l' && (p[1] == L's' || p[1] == L'c')) {
                wideMod = true;
                ++p;
                continue;
            }
            if (*p == L'h' && (p[1] == L's' || p[1] == L'c')) {
                narrowMod = true;
                ++p;
                continue;
            }
            if (*p == L'I') {
                out += L"z";
                ++p;
                continue;
            }
            if (*p == L'l' || *p == L'h' || *p == L'L' || *p == L'z' || *p == L'j' || *p == L't') {
                out += *p++;
                continue;
            }
            break;
        }
        if (!*p) break;
        switch (*p) {
        case L's': out += narrowMod ? L"s" : L"ls"; break;
        case L'c': out += narrowMod ? L"c" : L"lc"; break;
        case L'S': out += wideMod ? L"ls" : L"s"; break;
        case L'C': out += wideMod ? L"lc" : L"c"; break;
        default: out += *p;
        }
    }
    return out;
}

std::wstring vformatWin(const wchar_t* format, va_list args) {
    if (!format) return std::wstring();
    std::wstring f = toGlibcWideFormat(format);
    std::vector<wchar_t> buf(256);
    for (;;) {
        va_list copy;
        va_copy(copy, args);
        int n = std::vswprintf(buf.data(), buf.size(), f.c_str(), copy);
        va_end(copy);
        if (n >= 0 && static_cast<size_t>(n) < buf.size()) return std::wstring(buf.data(), n);
        if (buf.size() > (1u << 20)) return f; // malformed format: give the text back
        buf.resize(buf.size() * 4);
    }
}

Transcript& Transcript::instance() {
    static Transcript* t = new Transcript();
    return *t;
}

void Transcript::write(const std::wstring& text) {
    if (mMuted > 0) return;
    mText += text;
    if (mEcho) mEcho(text);
}

void Transcript::record(const std::wstring& text) {
    if (mMuted == 0) mText += text;
}

} // namespace kv

int kvutPrintf(const wchar_t* format, ...) {
    va_list ap;
    va_start(ap, format);
    std::wstring s = kv::vformatWin(format, ap);
    va_end(ap);
    kv::Transcript::instance().write(s);
    return static_cast<int>(s.size());
}
