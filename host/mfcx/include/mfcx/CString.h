#pragma once
// MFC strings: CString (wide, the build's TCHAR string) and CStringA (narrow,
// in the ANSI code page 1252). Format and AppendFormat take C-style arguments
// with Windows semantics ("%s" is a wide string, "%S" a narrow one); CString
// arguments pass their characters, as on Windows.
#include <cstdarg>
#include <functional>
#include <iosfwd>
#include <string>

#include "kvbase/compat.h"
#include "kvbase/export.h"
#include "kvbase/vararg.h"

class CStringA;

class KV_EXPORT CString {
public:
    typedef wchar_t XCHAR;
    typedef const wchar_t* PCXSTR;

    CString() = default;
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString(const wchar_t* s) : mStr(s ? s : L"") {}
    CString(const wchar_t* s, int length)
        : mStr(s ? std::wstring(s, static_cast<size_t>(length < 0 ? 0 : length)) : std::wstring()) {}
    CString(wchar_t ch, int repeat = 1) : mStr(static_cast<size_t>(repeat < 0 ? 0 : repeat), ch) {}
    // Narrow text is converted from the ANSI code page (1252).
    CString(const char* s);
    CString(const char* s, int length);
    CString(const CStringA& s);
    explicit CString(const std::wstring& s) : mStr(s) {}

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(const wchar_t* s) {
        mStr = s ? s : L"";
        return *this;
    }
    CString& operator=(wchar_t ch) {
        mStr.assign(1, ch);
        return *this;
    }
    CString& operator=(const char* s) { return *this = CString(s); }
    CString& operator=(const CStringA& s);

    // --- size and access
    int GetLength() const { return static_cast<int>(mStr.size()); }
    bool IsEmpty() const { return mStr.empty(); }
    void Empty() { mStr.clear(); }
    wchar_t GetAt(int i) const { return mStr.at(static_cast<size_t>(i)); }
    void SetAt(int i, wchar_t ch) { mStr.at(static_cast<size_t>(i)) = ch; }
    wchar_t operator[](int i) const { return GetAt(i); }
    const wchar_t* GetString() const { return mStr.c_str(); }
    operator const wchar_t*() const { return mStr.c_str(); }
    const std::wstring& str() const { return mStr; }

    // Writable buffer of at least minLength characters plus the terminator;
    // ReleaseBuffer(-1) takes the length up to the first null.
    wchar_t* GetBuffer();
    wchar_t* GetBuffer(int minLength);
    wchar_t* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);
    void ReleaseBufferSetLength(int newLength) { ReleaseBuffer(newLength); }
    void Preallocate(int length) { mStr.reserve(static_cast<size_t>(length < 0 ? 0 : length)); }
    void FreeExtra() { mStr.shrink_to_fit(); }
    void Truncate(int length) {
        if (length >= 0 && length < GetLength()) mStr.resize(static_cast<size_t>(length));
    }

    // --- pieces
    CString Left(int count) const;
    CString Right(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString SpanIncluding(const wchar_t* chars) const;
    CString SpanExcluding(const wchar_t* chars) const;
    CString Tokenize(const wchar_t* delimiters, int& start) const;

    // --- search (-1 when not found)
    int Find(wchar_t ch, int start = 0) const;
    int Find(const wchar_t* sub, int start = 0) const;
    int ReverseFind(wchar_t ch) const;
    int FindOneOf(const wchar_t* chars) const;

    // --- changes
    int Replace(wchar_t oldCh, wchar_t newCh);
    int Replace(const wchar_t* oldText, const wchar_t* newText);
    int Remove(wchar_t ch);
    int Insert(int index, wchar_t ch);
    int Insert(int index, const wchar_t* text);
    int Delete(int index, int count = 1);
    CString& Trim();
    CString& Trim(wchar_t ch);
    CString& Trim(const wchar_t* chars);
    CString& TrimLeft();
    CString& TrimLeft(wchar_t ch);
    CString& TrimLeft(const wchar_t* chars);
    CString& TrimRight();
    CString& TrimRight(wchar_t ch);
    CString& TrimRight(const wchar_t* chars);
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    void Append(const wchar_t* s) {
        if (s) mStr += s;
    }
    void Append(const wchar_t* s, int n) {
        if (s && n > 0) mStr.append(s, static_cast<size_t>(n));
    }
    void Append(const CString& s) { mStr += s.mStr; }
    void AppendChar(wchar_t ch) { mStr += ch; }

    // --- comparison
    int Compare(const wchar_t* s) const;
    int CompareNoCase(const wchar_t* s) const;
    // The user's language order: letters first by their base letter (case and
    // accents aside, "ß" as "ss"), then unaccented before accented, then lower
    // case before upper case; CollateNoCase stops before the case.
    int Collate(const wchar_t* s) const;
    int CollateNoCase(const wchar_t* s) const;

    // --- formatting (Windows printf semantics through kv::vformatWin)
    void FormatV(const wchar_t* format, va_list args);
    void AppendFormatV(const wchar_t* format, va_list args);
    void FormatRaw(const wchar_t* format, ...);
    void AppendFormatRaw(const wchar_t* format, ...);
    template <typename... Args>
    void Format(const wchar_t* format, const Args&... args) {
        FormatRaw(format, kvVarArgPass(args)...);
    }
    template <typename... Args>
    void AppendFormat(const wchar_t* format, const Args&... args) {
        AppendFormatRaw(format, kvVarArgPass(args)...);
    }
    // A format held in the string table of the current resource module.
    template <typename... Args>
    void Format(UINT formatId, const Args&... args) {
        CString f;
        if (f.LoadString(formatId)) FormatRaw(f.GetString(), kvVarArgPass(args)...);
        else Empty();
    }

    // --- resources: the string through the hook that the resource manager installs
    BOOL LoadString(UINT id);
    BOOL LoadString(HINSTANCE instance, UINT id);

    // --- operators
    CString& operator+=(const CString& s) {
        mStr += s.mStr;
        return *this;
    }
    CString& operator+=(const wchar_t* s) {
        if (s) mStr += s;
        return *this;
    }
    CString& operator+=(wchar_t ch) {
        mStr += ch;
        return *this;
    }
    CString& operator+=(const char* s) { return *this += CString(s); }

    friend CString operator+(const CString& a, const CString& b) {
        CString r(a);
        r += b;
        return r;
    }
    friend CString operator+(const CString& a, const wchar_t* b) {
        CString r(a);
        r += b;
        return r;
    }
    friend CString operator+(const wchar_t* a, const CString& b) {
        CString r(a);
        r += b;
        return r;
    }
    friend CString operator+(const CString& a, wchar_t b) {
        CString r(a);
        r += b;
        return r;
    }
    friend CString operator+(wchar_t a, const CString& b) {
        CString r(a);
        r += b;
        return r;
    }

    friend bool operator==(const CString& a, const CString& b) { return a.mStr == b.mStr; }
    friend bool operator==(const CString& a, const wchar_t* b) { return a.Compare(b) == 0; }
    friend bool operator==(const wchar_t* a, const CString& b) { return b.Compare(a) == 0; }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const wchar_t* b) { return !(a == b); }
    friend bool operator!=(const wchar_t* a, const CString& b) { return !(b == a); }
    friend bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
    friend bool operator<(const CString& a, const wchar_t* b) { return a.Compare(b) < 0; }
    friend bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
    friend bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
    friend bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }

private:
    std::wstring mStr;
};

typedef CString CStringW;

class KV_EXPORT CStringA {
public:
    CStringA() = default;
    CStringA(const char* s) : mStr(s ? s : "") {}
    CStringA(const char* s, int length)
        : mStr(s ? std::string(s, static_cast<size_t>(length < 0 ? 0 : length)) : std::string()) {}
    CStringA(char ch, int repeat = 1) : mStr(static_cast<size_t>(repeat < 0 ? 0 : repeat), ch) {}
    // Wide text is converted to the ANSI code page (1252); what it lacks becomes '?'.
    CStringA(const wchar_t* s);
    CStringA(const CString& s);
    explicit CStringA(const std::string& s) : mStr(s) {}

    int GetLength() const { return static_cast<int>(mStr.size()); }
    bool IsEmpty() const { return mStr.empty(); }
    void Empty() { mStr.clear(); }
    char GetAt(int i) const { return mStr.at(static_cast<size_t>(i)); }
    char operator[](int i) const { return GetAt(i); }
    const char* GetString() const { return mStr.c_str(); }
    operator const char*() const { return mStr.c_str(); }
    const std::string& str() const { return mStr; }
    char* GetBuffer(int minLength = 0);
    void ReleaseBuffer(int newLength = -1);
    int Find(char ch, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    CStringA Left(int count) const;
    CStringA Mid(int first, int count = -1) const;
    CStringA Right(int count) const;
    int Replace(const char* oldText, const char* newText);
    CStringA& Trim();
    CStringA& MakeUpper();
    CStringA& MakeLower();
    int Compare(const char* s) const { return std::string(mStr).compare(s ? s : ""); }
    int CompareNoCase(const char* s) const;
    void FormatRaw(const char* format, ...);
    template <typename... Args>
    void Format(const char* format, const Args&... args) {
        FormatRaw(format, kvVarArgPass(args)...);
    }
    void Append(const char* s) {
        if (s) mStr += s;
    }
    void AppendChar(char ch) { mStr += ch; }

    CStringA& operator+=(const CStringA& s) {
        mStr += s.mStr;
        return *this;
    }
    CStringA& operator+=(const char* s) {
        if (s) mStr += s;
        return *this;
    }
    CStringA& operator+=(char ch) {
        mStr += ch;
        return *this;
    }
    friend CStringA operator+(const CStringA& a, const CStringA& b) {
        CStringA r(a);
        r += b;
        return r;
    }
    friend CStringA operator+(const CStringA& a, const char* b) {
        CStringA r(a);
        r += b;
        return r;
    }
    friend CStringA operator+(const char* a, const CStringA& b) {
        CStringA r(a);
        r += b;
        return r;
    }
    friend bool operator==(const CStringA& a, const CStringA& b) { return a.mStr == b.mStr; }
    friend bool operator==(const CStringA& a, const char* b) { return a.mStr == (b ? b : ""); }
    friend bool operator!=(const CStringA& a, const CStringA& b) { return !(a == b); }
    friend bool operator!=(const CStringA& a, const char* b) { return !(a == b); }
    friend bool operator<(const CStringA& a, const CStringA& b) { return a.mStr < b.mStr; }

private:
    std::string mStr;
};

namespace std {
template <>
struct hash<CString> {
    size_t operator()(const CString& s) const { return hash<wstring>()(s.str()); }
};
template <>
struct hash<CStringA> {
    size_t operator()(const CStringA& s) const { return hash<string>()(s.str()); }
};
} // namespace std

// Test output (GoogleTest finds PrintTo by argument-dependent look-up): the text in UTF-8.
KV_EXPORT void PrintTo(const CString& s, std::ostream* os);
KV_EXPORT void PrintTo(const CStringA& s, std::ostream* os);

namespace mfcx {
// The resource manager answers CString::LoadString through this hook
// (instance null: the current resource module). Without a hook LoadString fails.
KV_EXPORT void setLoadStringHook(std::function<bool(HINSTANCE, UINT, CString&)> hook);
} // namespace mfcx
