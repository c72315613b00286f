// DXF text: numbers and handles, the code pages of the texts with their \U+XXXX
// escapes, group items kept as text, and typed items (extended data, xrecords)
// as groups.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "DxfImp.h"
#include "kvbase/codepage.h"
#include "kvbase/strings.h"
#include "kvdb/KvDbProxy.h"
#include "kvdb/resbuf.h"

namespace kvdbi {

std::string hexOf(uint64_t v) {
    char b[32];
    std::snprintf(b, sizeof b, "%llX", static_cast<unsigned long long>(v));
    return b;
}

namespace {
inline std::string_view trim(std::string_view s) {
    if (!s.empty() && s.front() > ' ' && s.back() > ' ') return s; // nothing to trim (most values)
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}
} // namespace


bool parseShortDecimal(std::string_view s, double& v) {
    s = trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    return shortDecimal(s, v);
}

bool parseDouble(std::string_view s, double& v) {
    s = trim(s);
    if (s.empty()) return false;
    if (s.front() == '+') s.remove_prefix(1);
    if (shortDecimal(s, v)) return true;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
bool parseInt(std::string_view s, long long& v) {
    s = trim(s);
    if (s.empty()) return false;
    if (s.front() == '+') s.remove_prefix(1);
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
// Every record's handle is read: digit by digit rather than through the general
// conversion, by the same rule: the leading hex digits give the value (at most
// 64 bits, else it is left as it was), true when nothing follows them.
bool parseHex(std::string_view s, uint64_t& v) {
    s = trim(s);
    if (s.empty()) return false;
    uint64_t r = 0;
    int significant = 0; // digits after the leading zeros
    size_t i = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        unsigned d;
        if (c >= '0' && c <= '9') d = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f') d = static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') d = static_cast<unsigned>(c - 'A' + 10);
        else break;
        if (significant == 0 && d == 0) continue;
        ++significant;
        r = r << 4 | d;
    }
    if (i == 0 || significant > 16) return false;
    v = r;
    return i == s.size();
}

std::wstring dxfMessageAt(int line, const std::wstring& text) {
    return L"line " + std::to_wstring(line) + L": " + text;
}

const std::vector<SummaryVar>& summaryVars() {
    using F = KvDbDatabaseSummaryInfo::Fields;
    static const std::vector<SummaryVar> vars = {{L"$KVTITLE", &F::title},
                                                 {L"$KVSUBJECT", &F::subject},
                                                 {L"$KVAUTHOR", &F::author},
                                                 {L"$KVKEYWORDS", &F::keywords},
                                                 {L"$KVCOMMENTS", &F::comments},
                                                 {L"$KVLASTSAVEDBY", &F::lastSavedBy},
                                                 {L"$KVREVISIONNUMBER", &F::revisionNumber},
                                                 {L"$KVHYPERLINKBASE", &F::hyperlinkBase}};
    return vars;
}
const wchar_t* const kHeaderVarPrefix = L"$KV_";

std::wstring upperCase(std::wstring s) {
    for (wchar_t& c : s) c = static_cast<wchar_t>(towupper(c));
    return s;
}

// ---- code pages ------------------------------------------------------------------------------
unsigned codePageOfName(const std::wstring& name) {
    const std::wstring n = upperCase(name);
    unsigned cp = 0;
    if (n.rfind(L"ANSI_", 0) == 0) cp = static_cast<unsigned>(std::wcstoul(n.c_str() + 5, nullptr, 10));
    else if (n.rfind(L"DOS", 0) == 0) cp = static_cast<unsigned>(std::wcstoul(n.c_str() + 3, nullptr, 10));
    else if (n == L"ISO8859-1" || n == L"ISO-8859-1") cp = kv::kCodePageLatin1;
    else if (n == L"UTF-8" || n == L"UTF8") cp = kv::kCodePageUtf8;
    return kv::isKnownCodePage(cp) ? cp : 0;
}

std::wstring nameOfCodePage(unsigned codePage) {
    switch (codePage) {
    case kv::kCodePageOem: return L"DOS850";
    case kv::kCodePageLatin1: return L"ISO8859-1";
    case kv::kCodePageUtf8: return L"UTF-8";
    default: return L"ANSI_" + std::to_wstring(codePage);
    }
}

namespace {
int hexDigit(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    return -1;
}
// Resolves \U+XXXX (a pair of them for a character beyond the first plane).
void unescape(std::wstring& s) {
    if (s.find(L"\\U+") == std::wstring::npos && s.find(L"\\u+") == std::wstring::npos) return;
    std::wstring out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == L'\\' && i + 6 < s.size() && (s[i + 1] == L'U' || s[i + 1] == L'u') && s[i + 2] == L'+') {
            unsigned v = 0;
            bool ok = true;
            for (size_t k = 3; k < 7; ++k) {
                int d = hexDigit(s[i + k]);
                if (d < 0) ok = false;
                else v = v * 16 + static_cast<unsigned>(d);
            }
            if (ok) {
                if (v >= 0xD800 && v < 0xDC00 && !out.empty()) {
                    out += static_cast<wchar_t>(v);
                } else if (v >= 0xDC00 && v < 0xE000 && !out.empty() && out.back() >= 0xD800 && out.back() < 0xDC00) {
                    unsigned hi = static_cast<unsigned>(out.back());
                    out.back() = static_cast<wchar_t>(0x10000 + ((hi - 0xD800) << 10) + (v - 0xDC00));
                } else {
                    out += static_cast<wchar_t>(v);
                }
                i += 6;
                continue;
            }
        }
        out += s[i];
    }
    s.swap(out);
}
} // namespace

void DxfCodec::decode(std::string_view bytes, std::wstring& out) const {
    bool plain = true;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\\') {
            plain = false;
            break;
        }
    if (plain) {
        out.resize(bytes.size());
        for (size_t i = 0; i < bytes.size(); ++i) out[i] = static_cast<wchar_t>(bytes[i]);
        return;
    }
    out = utf8 ? kv::fromUtf8(std::string(bytes)) : kv::decodeCodePage(codePage, std::string(bytes));
    unescape(out);
}

std::string DxfCodec::encode(const std::wstring& text) const {
    if (utf8) return kv::toUtf8(text);
    std::string out;
    out.reserve(text.size());
    char esc[32];
    for (wchar_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        int b = kv::encodeCharSingleByte(codePage, c);
        if (b >= 0) {
            out += static_cast<char>(b);
        } else if (static_cast<unsigned>(c) > 0xFFFF) {
            unsigned v = static_cast<unsigned>(c) - 0x10000;
            std::snprintf(esc, sizeof esc, "\\U+%04X\\U+%04X", 0xD800 + (v >> 10), 0xDC00 + (v & 0x3FF));
            out += esc;
        } else {
            std::snprintf(esc, sizeof esc, "\\U+%04X", static_cast<unsigned>(c));
            out += esc;
        }
    }
    return out;
}

std::string encodeOutput(const std::string& utf8, const DxfCodec& codec) {
    if (codec.utf8) return utf8;
    bool plain = true;
    for (char c : utf8)
        if (static_cast<unsigned char>(c) >= 0x80) {
            plain = false;
            break;
        }
    return plain ? utf8 : codec.encode(kv::fromUtf8(utf8));
}

// ---- group items as text -----------------------------------------------------------------------
const wchar_t* const kDxfGroupsPrefix = L"DxfGroups.";

bool isDxfGroupsProxy(const KvDbProxyData* d) { return d && d->className.rfind(kDxfGroupsPrefix, 0) == 0; }

std::vector<uint8_t> groupsToBytes(const std::vector<KvDbDxfFiler::Item>& items) {
    std::string s;
    for (const auto& it : items) {
        s += std::to_string(it.first);
        s += '\n';
        s += kv::toUtf8(it.second);
        s += '\n';
    }
    return std::vector<uint8_t>(s.begin(), s.end());
}

bool groupsFromBytes(const std::vector<uint8_t>& data, std::vector<KvDbDxfFiler::Item>& items) {
    std::string_view s(reinterpret_cast<const char*>(data.data()), data.size());
    items.clear();
    while (!s.empty()) {
        size_t a = s.find('\n');
        if (a == std::string_view::npos) return false;
        size_t b = s.find('\n', a + 1);
        if (b == std::string_view::npos) return false;
        long long code = 0;
        if (!parseInt(s.substr(0, a), code)) return false;
        items.emplace_back(static_cast<int>(code), kv::fromUtf8(std::string(s.substr(a + 1, b - a - 1))));
        s.remove_prefix(b + 1);
    }
    return true;
}

// ---- typed items -----------------------------------------------------------------------------
namespace {
bool isPointCode(int c) {
    return (c >= 10 && c <= 19) || (c >= 110 && c <= 119) || (c >= 210 && c <= 219) || (c >= 1010 && c <= 1019);
}
} // namespace

void itemsFromGroups(const std::vector<KvDbDxfFiler::Item>& g, size_t from, size_t to, std::vector<KvDbItem>& out,
                     const std::function<KvDbObjectId(uint64_t)>& handleOf) {
    to = std::min(to, g.size());
    for (size_t i = from; i < to; ++i) {
        KvDbItem it;
        it.code = static_cast<short>(g[i].first);
        const std::wstring& v = g[i].second;
        std::string a = kv::toUtf8(v);
        long long n = 0;
        switch (kvdbGroupCodeType(g[i].first)) {
        case RTSHORT:
        case RTLONG:
        case RTINT64:
            if (parseInt(a, n)) it.i = n;
            break;
        case RTREAL: (void)parseDouble(a, it.r[0]); break; // a value that is no number reads as 0
        case RT3DPOINT:
            (void)parseDouble(a, it.r[0]); // a value that is no number reads as 0
            if (isPointCode(g[i].first)) {
                int base = g[i].first;
                for (int k = 1; k < 3; ++k)
                    if (i + 1 < to && g[i + 1].first == base + 10 * k)
                        (void)parseDouble(kv::toUtf8(g[++i].second), it.r[k]); // no number: 0
            }
            break;
        case RTENAME: {
            uint64_t h = 0;
            if (parseHex(a, h) && h) it.id = handleOf(h);
            break;
        }
        case RTBINARY:
            for (size_t k = 0; k + 1 < a.size(); k += 2) {
                int hi = hexDigit(static_cast<wchar_t>(a[k])), lo = hexDigit(static_cast<wchar_t>(a[k + 1]));
                if (hi < 0 || lo < 0) break;
                it.bin.push_back(static_cast<uint8_t>(hi * 16 + lo));
            }
            break;
        default: it.s = v; break;
        }
        out.push_back(std::move(it));
    }
}

void groupsFromItems(const std::vector<KvDbItem>& items, KvDbDxfFiler* f) {
    for (const KvDbItem& it : items) {
        switch (kvdbGroupCodeType(it.code)) {
        case RTSHORT:
        case RTLONG:
        case RTINT64: f->writeInt(it.code, it.i); break;
        case RTREAL: f->writeDouble(it.code, it.r[0]); break;
        case RT3DPOINT:
            if (isPointCode(it.code)) f->writePoint3d(it.code, KvGePoint3d(it.r[0], it.r[1], it.r[2]));
            else f->writeDouble(it.code, it.r[0]);
            break;
        case RTENAME: f->writeObjectId(it.code, it.id); break;
        case RTBINARY: {
            static const char* hx = "0123456789ABCDEF";
            std::wstring s;
            for (uint8_t b : it.bin) {
                s += static_cast<wchar_t>(hx[b >> 4]);
                s += static_cast<wchar_t>(hx[b & 15]);
            }
            f->writeItem(it.code, s);
            break;
        }
        default: f->writeItem(it.code, it.s); break;
        }
    }
}

} // namespace kvdbi

namespace kvdbi {
namespace {
// The items of the "ACAD" block of extended data: [from, to), from at its 1001; false without one.
bool acadBlock(const std::vector<KvDbItem>& x, size_t& from, size_t& to) {
    for (from = 0; from < x.size(); ++from)
        if (x[from].code == 1001 && compareNoCase(x[from].s, L"ACAD") == 0) break;
    if (from == x.size()) return false;
    for (to = from + 1; to < x.size() && x[to].code != 1001; ++to) {}
    return true;
}
} // namespace

bool dimStyleOverrideList(const std::vector<KvDbItem>& x, size_t& open, size_t& close) {
    size_t from = 0, to = 0;
    if (!acadBlock(x, from, to)) return false;
    for (size_t i = from + 1; i + 1 < to; ++i) {
        if (x[i].code != 1000 || compareNoCase(x[i].s, L"DSTYLE") != 0 || x[i + 1].code != 1002 || x[i + 1].s != L"{")
            continue;
        int depth = 0;
        for (size_t k = i + 1; k < to; ++k) {
            if (x[k].code != 1002) continue;
            depth += x[k].s == L"{" ? 1 : -1;
            if (depth == 0) {
                open = i + 1;
                close = k;
                return true;
            }
        }
        return false; // a list without its end: left as it is
    }
    return false;
}

void putDimStyleOverrides(std::vector<KvDbItem>& x, const std::vector<std::pair<int, KvDbObjectId>>& overrides) {
    auto item = [](short code, int64_t i, const wchar_t* s, KvDbObjectId id) {
        KvDbItem it;
        it.code = code;
        it.i = i;
        if (s) it.s = s;
        it.id = id;
        return it;
    };
    std::vector<KvDbItem> pairs;
    for (const auto& o : overrides)
        if (!o.second.isNull()) {
            pairs.push_back(item(1070, o.first, nullptr, KvDbObjectId()));
            // Handles in extended data are texts (1005 is a string group).
            pairs.push_back(item(1005, 0, kv::fromUtf8(hexOf(o.second.handle().value())).c_str(), KvDbObjectId()));
        }
    size_t open = 0, close = 0;
    if (dimStyleOverrideList(x, open, close)) {
        // Pairs of the codes set here leave the list, which then takes the new ones.
        std::vector<KvDbItem> kept(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(open) + 1);
        for (size_t i = open + 1; i < close; ++i) {
            const bool ours = x[i].code == 1070 && i + 1 < close &&
                              std::any_of(overrides.begin(), overrides.end(),
                                          [&](const std::pair<int, KvDbObjectId>& o) { return o.first == x[i].i; });
            if (ours) ++i;
            else kept.push_back(x[i]);
        }
        kept.insert(kept.end(), pairs.begin(), pairs.end());
        kept.insert(kept.end(), x.begin() + static_cast<std::ptrdiff_t>(close), x.end());
        x = std::move(kept);
        // An empty list goes, and so does an "ACAD" block left with nothing.
        if (dimStyleOverrideList(x, open, close) && close == open + 1) {
            x.erase(x.begin() + static_cast<std::ptrdiff_t>(open) - 1,
                    x.begin() + static_cast<std::ptrdiff_t>(close) + 1);
            size_t from = 0, to = 0;
            if (acadBlock(x, from, to) && to == from + 1) x.erase(x.begin() + static_cast<std::ptrdiff_t>(from));
        }
        return;
    }
    if (pairs.empty()) return;
    std::vector<KvDbItem> list;
    list.push_back(item(1000, 0, L"DSTYLE", KvDbObjectId()));
    list.push_back(item(1002, 0, L"{", KvDbObjectId()));
    list.insert(list.end(), pairs.begin(), pairs.end());
    list.push_back(item(1002, 0, L"}", KvDbObjectId()));
    size_t from = 0, to = 0;
    if (!acadBlock(x, from, to)) {
        x.push_back(item(1001, 0, L"ACAD", KvDbObjectId()));
        to = x.size();
    }
    x.insert(x.begin() + static_cast<std::ptrdiff_t>(to), list.begin(), list.end());
}
} // namespace kvdbi
