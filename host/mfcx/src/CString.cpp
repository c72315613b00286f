#include "mfcx/CString.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <mutex>
#include <ostream>
#include <vector>

#include "kvbase/codepage.h"
#include "kvbase/strings.h"
#include "kvbase/transcript.h"

namespace {

std::function<bool(HINSTANCE, UINT, CString&)>& loadStringHook() {
    static std::function<bool(HINSTANCE, UINT, CString&)> hook;
    return hook;
}

bool isIn(wchar_t c, const wchar_t* set) { return set && std::wcschr(set, c) && c != 0; }

// CString and CStringA share their index arithmetic; only the character type differs.
template <typename S, typename What>
int findFrom(const S& s, const What& what, int start, int lastStart) {
    if (start < 0 || start > lastStart) return -1;
    size_t p = s.find(what, static_cast<size_t>(start));
    return p == S::npos ? -1 : static_cast<int>(p);
}

template <typename S>
S leftOf(const S& s, int count) {
    return s.substr(0, static_cast<size_t>(std::clamp(count, 0, static_cast<int>(s.size()))));
}

template <typename S>
S rightOf(const S& s, int count) {
    count = std::clamp(count, 0, static_cast<int>(s.size()));
    return s.substr(s.size() - static_cast<size_t>(count));
}

template <typename S>
S midOf(const S& s, int first, int count) {
    int length = static_cast<int>(s.size());
    first = std::clamp(first, 0, length);
    count = std::clamp(count, 0, length - first);
    return s.substr(static_cast<size_t>(first), static_cast<size_t>(count));
}

template <typename S>
int replaceAll(S& s, const S& oldText, const S& newText) {
    int n = 0;
    size_t p = 0;
    while ((p = s.find(oldText, p)) != S::npos) {
        s.replace(p, oldText.size(), newText);
        p += newText.size();
        ++n;
    }
    return n;
}

template <typename S>
void growTo(S& s, int minLength) {
    if (minLength > static_cast<int>(s.size())) s.resize(static_cast<size_t>(minLength));
}

} // namespace

void PrintTo(const CString& s, std::ostream* os) { *os << '"' << kv::toUtf8(s.str()) << '"'; }
void PrintTo(const CStringA& s, std::ostream* os) { *os << '"' << s.str() << '"'; }

namespace mfcx {
void setLoadStringHook(std::function<bool(HINSTANCE, UINT, CString&)> hook) { loadStringHook() = std::move(hook); }
} // namespace mfcx

CString::CString(const char* s) : mStr(kv::decodeCodePage(kv::kCodePageAnsi, s ? s : "")) {}
CString::CString(const char* s, int length)
    : mStr(kv::decodeCodePage(kv::kCodePageAnsi,
                              s ? std::string(s, static_cast<size_t>(length < 0 ? 0 : length)) : "")) {}
CString::CString(const CStringA& s) : mStr(kv::decodeCodePage(kv::kCodePageAnsi, s.str())) {}
CString& CString::operator=(const CStringA& s) { return *this = CString(s); }

wchar_t* CString::GetBuffer() { return &mStr[0]; }

wchar_t* CString::GetBuffer(int minLength) {
    growTo(mStr, minLength);
    return &mStr[0];
}

wchar_t* CString::GetBufferSetLength(int length) {
    mStr.resize(static_cast<size_t>(length < 0 ? 0 : length));
    return &mStr[0];
}

void CString::ReleaseBuffer(int newLength) {
    if (newLength < 0) newLength = static_cast<int>(::wcsnlen(mStr.data(), mStr.size()));
    mStr.resize(std::min(static_cast<size_t>(newLength), mStr.size()));
}

CString CString::Left(int count) const { return CString(leftOf(mStr, count)); }

CString CString::Right(int count) const { return CString(rightOf(mStr, count)); }

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const { return CString(midOf(mStr, first, count)); }

CString CString::SpanIncluding(const wchar_t* chars) const {
    size_t i = 0;
    while (i < mStr.size() && isIn(mStr[i], chars)) ++i;
    return CString(mStr.substr(0, i));
}

CString CString::SpanExcluding(const wchar_t* chars) const {
    size_t i = 0;
    while (i < mStr.size() && !isIn(mStr[i], chars)) ++i;
    return CString(mStr.substr(0, i));
}

CString CString::Tokenize(const wchar_t* delimiters, int& start) const {
    if (start < 0 || start >= GetLength()) {
        start = -1;
        return CString();
    }
    size_t i = static_cast<size_t>(start);
    while (i < mStr.size() && isIn(mStr[i], delimiters)) ++i;
    if (i >= mStr.size()) {
        start = -1;
        return CString();
    }
    size_t j = i;
    while (j < mStr.size() && !isIn(mStr[j], delimiters)) ++j;
    start = static_cast<int>(j + 1);
    return CString(mStr.substr(i, j - i));
}

int CString::Find(wchar_t ch, int start) const { return findFrom(mStr, ch, start, GetLength() - 1); }

int CString::Find(const wchar_t* sub, int start) const { return sub ? findFrom(mStr, sub, start, GetLength()) : -1; }

int CString::ReverseFind(wchar_t ch) const {
    size_t p = mStr.rfind(ch);
    return p == std::wstring::npos ? -1 : static_cast<int>(p);
}

int CString::FindOneOf(const wchar_t* chars) const {
    if (!chars) return -1;
    size_t p = mStr.find_first_of(chars);
    return p == std::wstring::npos ? -1 : static_cast<int>(p);
}

int CString::Replace(wchar_t oldCh, wchar_t newCh) {
    int n = 0;
    for (auto& c : mStr)
        if (c == oldCh) {
            c = newCh;
            ++n;
        }
    return n;
}

int CString::Replace(const wchar_t* oldText, const wchar_t* newText) {
    if (!oldText || !*oldText) return 0;
    return replaceAll(mStr, std::wstring(oldText), std::wstring(newText ? newText : L""));
}

int CString::Remove(wchar_t ch) {
    size_t before = mStr.size();
    mStr.erase(std::remove(mStr.begin(), mStr.end(), ch), mStr.end());
    return static_cast<int>(before - mStr.size());
}

int CString::Insert(int index, wchar_t ch) {
    index = std::clamp(index, 0, GetLength());
    mStr.insert(mStr.begin() + index, ch);
    return GetLength();
}

int CString::Insert(int index, const wchar_t* text) {
    index = std::clamp(index, 0, GetLength());
    if (text) mStr.insert(static_cast<size_t>(index), text);
    return GetLength();
}

int CString::Delete(int index, int count) {
    if (index < 0) index = 0;
    if (count > 0 && index < GetLength()) mStr.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    return GetLength();
}

CString& CString::TrimLeft() {
    size_t i = 0;
    while (i < mStr.size() && std::iswspace(static_cast<wint_t>(mStr[i]))) ++i;
    mStr.erase(0, i);
    return *this;
}

CString& CString::TrimRight() {
    size_t i = mStr.size();
    while (i > 0 && std::iswspace(static_cast<wint_t>(mStr[i - 1]))) --i;
    mStr.resize(i);
    return *this;
}

CString& CString::TrimLeft(wchar_t ch) {
    size_t i = 0;
    while (i < mStr.size() && mStr[i] == ch) ++i;
    mStr.erase(0, i);
    return *this;
}

CString& CString::TrimRight(wchar_t ch) {
    size_t i = mStr.size();
    while (i > 0 && mStr[i - 1] == ch) --i;
    mStr.resize(i);
    return *this;
}

CString& CString::TrimLeft(const wchar_t* chars) {
    size_t i = 0;
    while (i < mStr.size() && isIn(mStr[i], chars)) ++i;
    mStr.erase(0, i);
    return *this;
}

CString& CString::TrimRight(const wchar_t* chars) {
    size_t i = mStr.size();
    while (i > 0 && isIn(mStr[i - 1], chars)) --i;
    mStr.resize(i);
    return *this;
}

CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(wchar_t ch) { return TrimRight(ch).TrimLeft(ch); }
CString& CString::Trim(const wchar_t* chars) { return TrimRight(chars).TrimLeft(chars); }

CString& CString::MakeUpper() {
    for (auto& c : mStr) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return *this;
}

CString& CString::MakeLower() {
    for (auto& c : mStr) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return *this;
}

CString& CString::MakeReverse() {
    std::reverse(mStr.begin(), mStr.end());
    return *this;
}

int CString::Compare(const wchar_t* s) const {
    int r = std::wcscmp(mStr.c_str(), s ? s : L"");
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

int CString::CompareNoCase(const wchar_t* s) const { return _wcsicmp(mStr.c_str(), s ? s : L""); }

namespace {

// One character's collation weights: base letters (one or two), accent, case.
struct CollationChar {
    wchar_t base[2];
    int accent;
    int upper;
};

CollationChar collationOf(wchar_t c) {
    // Latin-1 letters with accents, in code order from U+00C0, and their base letters.
    static const wchar_t kBases[] = L"AAAAAAACEEEEIIIIDNOOOOO*OUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty";
    CollationChar r{{c, 0}, 0, 0};
    if (c >= L'A' && c <= L'Z') {
        r.base[0] = static_cast<wchar_t>(c - L'A' + L'a');
        r.upper = 1;
    } else if (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7) {
        const wchar_t b = kBases[c - 0xC0];
        if (c == 0xDF) {
            r.base[0] = L's';
            r.base[1] = L's';
        } else if (c == 0xDE || c == 0xFE) {
            r.base[0] = L't';
            r.base[1] = L'h';
        } else {
            r.base[0] = (b >= L'A' && b <= L'Z') ? static_cast<wchar_t>(b - L'A' + L'a') : b;
        }
        r.accent = static_cast<int>(c);
        r.upper = c < 0xDF ? 1 : 0;
    }
    return r;
}

int collate(const std::wstring& a, const std::wstring& b, bool withCase) {
    std::wstring pa, pb;
    std::vector<int> aa, ab, ca, cb;
    auto split = [](const std::wstring& text, std::wstring& primary, std::vector<int>& accents,
                    std::vector<int>& cases) {
        for (wchar_t c : text) {
            const CollationChar w = collationOf(c);
            primary += w.base[0];
            if (w.base[1]) primary += w.base[1];
            accents.push_back(w.accent);
            cases.push_back(w.upper);
        }
    };
    split(a, pa, aa, ca);
    split(b, pb, ab, cb);
    if (const int p = pa.compare(pb); p != 0) return p < 0 ? -1 : 1;
    if (aa != ab) return aa < ab ? -1 : 1;
    if (withCase && ca != cb) return ca < cb ? -1 : 1;
    return 0;
}

} // namespace

int CString::Collate(const wchar_t* s) const { return collate(mStr, s ? s : L"", true); }
int CString::CollateNoCase(const wchar_t* s) const { return collate(mStr, s ? s : L"", false); }

void CString::FormatV(const wchar_t* format, va_list args) { mStr = kv::vformatWin(format, args); }

void CString::AppendFormatV(const wchar_t* format, va_list args) { mStr += kv::vformatWin(format, args); }

void CString::FormatRaw(const wchar_t* format, ...) {
    va_list ap;
    va_start(ap, format);
    FormatV(format, ap);
    va_end(ap);
}

void CString::AppendFormatRaw(const wchar_t* format, ...) {
    va_list ap;
    va_start(ap, format);
    AppendFormatV(format, ap);
    va_end(ap);
}

BOOL CString::LoadString(UINT id) { return LoadString(nullptr, id); }

BOOL CString::LoadString(HINSTANCE instance, UINT id) {
    auto& hook = loadStringHook();
    CString s;
    if (!hook || !hook(instance, id, s)) return FALSE;
    *this = s;
    return TRUE;
}

// ---- CStringA

CStringA::CStringA(const wchar_t* s) : mStr(kv::encodeCodePage(kv::kCodePageAnsi, s ? s : L"")) {}
CStringA::CStringA(const CString& s) : mStr(kv::encodeCodePage(kv::kCodePageAnsi, s.str())) {}

char* CStringA::GetBuffer(int minLength) {
    growTo(mStr, minLength);
    return &mStr[0];
}

void CStringA::ReleaseBuffer(int newLength) {
    if (newLength < 0) newLength = static_cast<int>(strnlen(mStr.data(), mStr.size()));
    mStr.resize(std::min(static_cast<size_t>(newLength), mStr.size()));
}

int CStringA::Find(char ch, int start) const { return findFrom(mStr, ch, start, GetLength() - 1); }

int CStringA::Find(const char* sub, int start) const { return sub ? findFrom(mStr, sub, start, GetLength()) : -1; }

CStringA CStringA::Left(int count) const { return CStringA(leftOf(mStr, count)); }

CStringA CStringA::Right(int count) const { return CStringA(rightOf(mStr, count)); }

CStringA CStringA::Mid(int first, int count) const {
    // a negative count reads as "to the end" here, unlike the wide string's Mid
    if (count < 0) count = GetLength() - std::clamp(first, 0, GetLength());
    return CStringA(midOf(mStr, first, count));
}

int CStringA::Replace(const char* oldText, const char* newText) {
    if (!oldText || !*oldText) return 0;
    return replaceAll(mStr, std::string(oldText), std::string(newText ? newText : ""));
}

CStringA& CStringA::Trim() {
    size_t a = mStr.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) {
        mStr.clear();
        return *this;
    }
    size_t b = mStr.find_last_not_of(" \t\r\n");
    mStr = mStr.substr(a, b - a + 1);
    return *this;
}

CStringA& CStringA::MakeUpper() {
    for (auto& c : mStr) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return *this;
}

CStringA& CStringA::MakeLower() {
    for (auto& c : mStr) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return *this;
}

int CStringA::CompareNoCase(const char* s) const {
    int r = strcasecmp(mStr.c_str(), s ? s : "");
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

void CStringA::FormatRaw(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    va_list copy;
    va_copy(copy, ap);
    int n = std::vsnprintf(nullptr, 0, format ? format : "", copy);
    va_end(copy);
    if (n < 0) {
        mStr = format ? format : "";
    } else {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, ap);
        mStr.assign(buf.data(), static_cast<size_t>(n));
    }
    va_end(ap);
}
