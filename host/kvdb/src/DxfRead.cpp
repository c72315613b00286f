// Reading ASCII DXF. The whole file is read into one buffer and split into
// group items that point into it, in one pass; our own files (every record carries its filed
// data) come back object by object, files written elsewhere build a new drawing
// from the DXF forms of the classes. Entities the host does not model are kept
// as proxies with all their groups, so they are written back unchanged.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <map>
#include <memory>
#include <set>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "DxfImp.h"
#include "kvbase/WinPath.h"
#include "kvbase/codepage.h"
#include "kvbase/strings.h"
#include "kvdb/KvDbBlockNesting.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbProxy.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbXrecord.h"

using kvdbi::dxfMessageAt;
using kvdbi::hexOf;
using kvdbi::parseHex;
using kvdbi::parseInt;
using kvdbi::recordByName;

namespace {

enum Section : uint8_t {
    kSecNone,
    kSecHeader,
    kSecClasses,
    kSecTables,
    kSecBlocks,
    kSecEntities,
    kSecObjects,
    kSecOther
};

// A group of the file: its code and the value's text.
using Group = KvDbDxfFiler::RawItem;

// The list of a file's groups grows ahead of the scan, which writes every field of a
// group before it keeps it: the places it grows by are left as they are, not cleared
// first (clearing them was a pass over all the list's memory of its own).
template <class T>
struct UnclearedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UnclearedAllocator<U>;
    };
    UnclearedAllocator() = default;
    template <class U>
    UnclearedAllocator(const UnclearedAllocator<U>&) noexcept {}
    template <class U>
    void construct(U*) noexcept {}
    template <class U, class... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};
static_assert(std::is_trivially_copyable_v<Group> && std::is_trivially_destructible_v<Group>);
using GroupList = std::vector<Group, UnclearedAllocator<Group>>;

// What our own files add to a record: handle, owner, reactors, extension
// dictionary and the filed data (made only for our files).
struct OwnData {
    uint64_t handle = 0, owner = 0, xdict = 0;
    std::vector<uint64_t> reactors;
    std::wstring filedClass;
    std::vector<uint8_t> data, xdata;
    // An entity kept with its groups: the last record of its sequence.
    size_t rawEnd = 0;
};

// The groups of a record, in the list of every group the scan made.
struct GroupSpan {
    const Group* first = nullptr;
    size_t count = 0;
    const Group* begin() const { return first; }
    const Group* end() const { return first + count; }
    size_t size() const { return count; }
    const Group& operator[](size_t i) const { return first[i]; }
};

// A record: its type and its groups after the type. Their text is split once,
// by the scan, into one list of the file's groups (a thread's reads lend it to
// each other, so a read of many entities fills memory already touched).
struct DxfRecord {
    const char* typeText = nullptr;
    size_t typeSize = 0;
    // Where its groups begin in the scan's list: an index while the list grows,
    // their place once it is complete.
    union {
        size_t firstGroup;
        const Group* groupsAt;
    };
    size_t groupCount = 0;
    int line = 0;
    Section section = kSecNone;
    bool hasFiled = false; // what digest() finds (our own files)
    bool raw = false;      // an entity kept with its groups (no filed data), with the records of its sequence
    std::unique_ptr<OwnData> own;
    DxfRecord() : firstGroup(0) {}
    std::string_view type() const { return std::string_view(typeText, typeSize); }
    GroupSpan groups() const { return GroupSpan{groupsAt, groupCount}; }
    uint64_t handle() const { return own ? own->handle : 0; }
    OwnData& o() {
        if (!own) own.reset(new OwnData());
        return *own;
    }
};

struct HeaderVar {
    std::string_view name, value;
    kvdbi::DxfHeaderValue typed; // value and the groups after it
};

struct Parsed {
    std::vector<HeaderVar> header; // $NAME, first value
    std::vector<DxfRecord>& records;
    GroupList& groups; // the groups of every record, in file order
    Parsed(std::vector<DxfRecord>& r, GroupList& g) : records(r), groups(g) {}
    std::vector<std::wstring> messages;
    int lastGroupLine = 0; // the code line of the last group read
    bool sawSection = false;
    bool damaged = false;
    void damage(int line, const std::wstring& text) {
        damaged = true;
        messages.push_back(dxfMessageAt(line, L"damaged file: " + text));
    }
};

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}
std::wstring wide(std::string_view s) { return kv::fromUtf8(std::string(s)); }
// Whether two short texts (names of types and layers) are the same, compared
// from the end: such names of a file mostly differ in their last letters.
inline bool sameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i]) return false;
    return true;
}

Section sectionOf(std::string_view name) {
    if (name == "HEADER") return kSecHeader;
    if (name == "CLASSES") return kSecClasses;
    if (name == "TABLES") return kSecTables;
    if (name == "BLOCKS") return kSecBlocks;
    if (name == "ENTITIES") return kSecEntities;
    if (name == "OBJECTS") return kSecObjects;
    return kSecOther;
}

// A group code line in any other form than the usual: the general number rule.
bool groupCodeByRule(std::string_view s, int& code) {
    long long c = 0;
    if (!parseInt(s, c) || c < 0 || c > 1071) return false;
    code = static_cast<int>(c);
    return true;
}

// A line's group code (0 to 1071). The usual form (blanks, up to four digits)
// is read here, where the lines are split (every second line is one).
inline bool groupCode(std::string_view s, int& code) {
    // Most files write every code right-aligned in three places ("  0", " 10", "330").
    if (s.size() == 3) {
        const unsigned a = static_cast<unsigned>(s[0] - '0'), b = static_cast<unsigned>(s[1] - '0'),
                       c = static_cast<unsigned>(s[2] - '0');
        if (c < 10 && b < 10 && a < 10) {
            code = static_cast<int>(a * 100 + b * 10 + c);
            return true;
        }
        if (c < 10 && b < 10 && s[0] == ' ') {
            code = static_cast<int>(b * 10 + c);
            return true;
        }
        if (c < 10 && s[1] == ' ' && s[0] == ' ') {
            code = static_cast<int>(c);
            return true;
        }
    }
    const char* q = s.data();
    const char* e = q + s.size();
    while (q < e && *q == ' ') ++q;
    const char* digits = q;
    int v = 0;
    while (q < e && q - digits < 5 && static_cast<unsigned>(*q - '0') < 10) v = v * 10 + (*q++ - '0');
    if (q > digits && q - digits < 5) {
        while (q < e && (*q == ' ' || *q == '\t' || *q == '\r')) ++q;
        if (q == e) {
            code = v;
            return v <= 1071;
        }
    }
    return groupCodeByRule(s, code);
}

// The file's text is followed by this many readable bytes (dxfIn's buffer), so
// that the lines of any stretch of it are looked for 64 bytes at a time.
constexpr size_t kTextSlack = 64;

// Group after group of a stretch of the text. A line that is no group code is
// skipped (reading resynchronises line by line).
class GroupReader {
public:
    enum Step { kGroup, kBadLine, kCut, kEnd };
    GroupReader(const char* begin, const char* end) : mPos(begin), mEnd(end) {}
    // kBadLine: codeText() is the line; kCut: the file ends after the code line.
    Step next(Group& g) {
        mCodeStart = mPos;
        if (!nextLine(mCodeText)) return kEnd;
        mCodeLine = mLine;
        int code = 0;
        if (!groupCode(mCodeText, code)) {
            if (trimmed(mCodeText).empty() && mPos >= mEnd) return kEnd; // a blank last line
            return kBadLine;
        }
        g.code = static_cast<uint16_t>(code);
        std::string_view value;
        if (!nextLine(value)) return kCut;
        g.setValue(value);
        return kGroup;
    }
    // Groups whose two lines have the usual form, the bulk of any file: a
    // code right-aligned in three places ("  0", " 10", "330") and a value,
    // each line ended by a newline. They are read into [out, limit) (out
    // below limit) up to a group 0, which is read into the place returned
    // (`zero` set), or up to a group in any other form, which is left to
    // next(); the place after the last group read is returned. The reading
    // state stays in registers meanwhile.
    Group* nextUsual(Group* out, Group* const limit, bool& zero) {
        const char* pos = mPos;
        const char* const end = mEnd;
        uintptr_t blockAt = mBlockAt;
        uint64_t mask = mMask;
        int lines = 0;
        zero = false;
        while (pos < end) {
            const char* const c = pos;
            const char* ce = c + 3; // a code line is three places and its newline
            if (ce >= end || *ce != '\n') {
                ce = lineEndIn(c, end, blockAt, mask); // or ends in "\r\n"
                if (ce - c != 4 || c[3] != '\r' || ce >= end) break;
            }
            const unsigned a = static_cast<unsigned>(c[0] - '0'), b = static_cast<unsigned>(c[1] - '0'),
                           d = static_cast<unsigned>(c[2] - '0');
            unsigned code;
            if (d >= 10) break;
            if (b < 10 && a < 10) code = a * 100 + b * 10 + d;
            else if (b < 10 && c[0] == ' ') code = b * 10 + d;
            else if (c[1] == ' ' && c[0] == ' ') code = d;
            else break;
            const char* const v = ce + 1;
            const char* const ve = lineEndIn(v, end, blockAt, mask);
            if (ve >= end) break;
            size_t vn = static_cast<size_t>(ve - v);
            if (vn && v[vn - 1] == '\r') --vn;
            out->code = static_cast<uint16_t>(code);
            out->setValue(std::string_view(v, vn));
            pos = ve + 1;
            lines += 2;
            if (code == 0) {
                zero = true;
                break;
            }
            if (++out == limit) break;
        }
        mPos = pos;
        mBlockAt = blockAt;
        mMask = mask;
        mLine += lines;
        return out;
    }
    int codeLine() const { return mCodeLine; }
    int line() const { return mLine; }
    const char* codeStart() const { return mCodeStart; }
    const char* position() const { return mPos; }
    std::string_view codeText() const { return mCodeText; }

private:
    // DXF lines are short (a few bytes each): the newlines of 64 bytes are
    // found at once and kept as a mask, each line's end is then its lowest
    // bit (memchr's start-up costs more than such a line, and a search byte
    // by byte or word by word mispredicts its exit at every line).
    static constexpr size_t kBlock = kTextSlack;
    static uint64_t newlines(const char* p) {
        uint64_t mask = 0;
#if defined(__SSE2__)
        const __m128i nl = _mm_set1_epi8('\n');
        for (size_t k = 0; k < kBlock; k += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
            mask |= uint64_t(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, nl)))) << k;
        }
#else
        for (size_t k = 0; k < kBlock; ++k) mask |= uint64_t(p[k] == '\n') << k;
#endif
        return mask;
    }
    // Where the line at `p` ends (`end` for the last line without one); the
    // 64 bytes of `mask` begin at `blockAt` (0: none yet).
    static inline __attribute__((always_inline)) const char* lineEndIn(const char* p, const char* end,
                                                                       uintptr_t& blockAt, uint64_t& mask) {
        for (;;) {
            const uintptr_t off = reinterpret_cast<uintptr_t>(p) - blockAt;
            if (off < kBlock) {
                if (const uint64_t rest = mask >> off) return std::min(p + __builtin_ctzll(rest), end);
                p += kBlock - off;
                if (p >= end) return end;
            }
            // Within the text, whose slack lets 64 bytes be looked at from any place in it.
            blockAt = reinterpret_cast<uintptr_t>(p);
            mask = newlines(p);
        }
    }
    const char* lineEnd(const char* p) { return lineEndIn(p, mEnd, mBlockAt, mMask); }
    bool nextLine(std::string_view& out) {
        if (mPos >= mEnd) return false;
        const char* e = lineEnd(mPos);
        out = std::string_view(mPos, static_cast<size_t>(e - mPos));
        if (!out.empty() && out.back() == '\r') out.remove_suffix(1);
        mPos = e < mEnd ? e + 1 : mEnd;
        ++mLine;
        return true;
    }
    const char* mPos;
    const char* mEnd;
    uintptr_t mBlockAt = 0; // where the 64 bytes of mMask begin (0: none yet)
    uint64_t mMask = 0;     // their newlines, bit k for byte k
    const char* mCodeStart = nullptr;
    int mLine = 0, mCodeLine = 0;
    std::string_view mCodeText;
};

// Splits the text into sections and records (with their header variables) and
// lists the records' groups. A record is complete when the next group 0
// begins; one that the end of the file cuts off is left out and the file is
// reported damaged.
void scan(std::string_view text, Parsed& p) {
    p.records.reserve(text.size() / 48 + 16);
    p.groups.reserve(text.size() / 8 + 16);
    // The list of groups grows by hand, a stretch at a time: each group is read
    // straight into its place, `g`, the spare place after the groups kept.
    constexpr size_t kStretch = 1024;
    p.groups.resize(kStretch);
    Group* g = p.groups.data();
    Group* gEnd = g + p.groups.size();
    auto grow = [&]() { // when the spare place has come to the end
        const size_t at = p.groups.size();
        p.groups.resize(at + std::max(kStretch, at / 2));
        g = p.groups.data() + at;
        gEnd = p.groups.data() + p.groups.size();
    };
    auto keep = [&]() {
        if (++g == gEnd) grow();
    };
    auto kept = [&]() { return static_cast<size_t>(g - p.groups.data()); };
    GroupReader rd(text.data(), text.data() + text.size());
    // The lines that are no group codes are reported first.
    std::vector<std::wstring> badLines;
    int bad = 0;
    int cutCodeLine = 0;
    bool cutIsZero = false;
    const char* cutAt = nullptr;
    // The next group (bad lines reported and skipped); false at the end or a
    // cut. It is read into the spare place, which a group of a record keeps
    // (read into its place: a copy of a group just written would wait for the
    // writes to land).
    int gLine = 0;
    bool pending = false;
    auto next = [&]() {
        if (pending) {
            pending = false;
            return true;
        }
        if (cutAt) return false;
        for (;;) {
            GroupReader::Step s = rd.next(*g);
            if (s == GroupReader::kBadLine) {
                if (bad++ < 20)
                    badLines.push_back(
                        dxfMessageAt(rd.codeLine(), L"\"" + wide(rd.codeText()) + L"\" is no group code; skipped"));
                continue;
            }
            if (s == GroupReader::kCut) {
                cutCodeLine = rd.codeLine();
                cutIsZero = g->code == 0;
                cutAt = rd.codeStart();
            }
            if (s != GroupReader::kGroup) return false;
            gLine = rd.codeLine();
            p.lastGroupLine = gLine;
            return true;
        }
    };

    Section section = kSecNone;
    std::string_view sectionName;
    DxfRecord* cur = nullptr;
    std::string_view headerVar;
    bool headerFirst = false;
    bool sawEof = false;
    auto closeRecord = [&]() {
        if (cur) cur->groupCount = kept() - cur->firstGroup;
        cur = nullptr;
    };
    while (next()) {
        if (g->code == 0) {
            std::string_view v = trimmed(g->value());
            if (v == "SECTION") {
                closeRecord();
                if (section != kSecNone)
                    p.messages.push_back(dxfMessageAt(gLine, L"section " + wide(sectionName) + L" has no end"));
                p.sawSection = true;
                section = kSecOther;
                sectionName = "?";
                const int line = gLine;
                if (next()) {
                    if (g->code == 2) {
                        sectionName = trimmed(g->value());
                        section = sectionOf(sectionName);
                        continue;
                    }
                    pending = true;
                }
                p.messages.push_back(dxfMessageAt(line, L"section without a name"));
                continue;
            }
            if (v == "ENDSEC" || v == "EOF") {
                closeRecord();
                if (v == "EOF" && section != kSecNone)
                    p.messages.push_back(dxfMessageAt(gLine, L"section " + wide(sectionName) + L" has no end"));
                section = kSecNone;
                if (v == "EOF") {
                    sawEof = true;
                    break;
                }
                continue;
            }
        }
        if (section == kSecNone) {
            if (g->code != 999) p.messages.push_back(dxfMessageAt(gLine, L"group outside a section; skipped"));
            continue;
        }
        if (section == kSecHeader) {
            if (g->code == 9) {
                headerVar = trimmed(g->value());
                headerFirst = true;
            } else if (!headerVar.empty() && headerFirst) {
                p.header.push_back({headerVar, g->value(), {trimmed(g->value()), {}, {}, {}}});
                headerFirst = false;
            } else if (!headerVar.empty()) {
                // A point's further coordinates, a colour's true-colour value.
                kvdbi::DxfHeaderValue& typed = p.header.back().typed;
                if (g->code == 20) typed.y = trimmed(g->value());
                else if (g->code == 30) typed.z = trimmed(g->value());
                else if (g->code == 420) typed.trueColor = trimmed(g->value());
            }
            continue;
        }
        if (g->code == 0) {
            closeRecord();
            p.records.emplace_back();
            cur = &p.records.back();
            const std::string_view type = trimmed(g->value());
            cur->typeText = type.data();
            cur->typeSize = type.size();
            cur->firstGroup = kept();
            cur->line = gLine;
            cur->section = section;
        } else if (!cur) {
            p.messages.push_back(
                dxfMessageAt(gLine, L"group before the first record of " + wide(sectionName) + L"; skipped"));
            continue;
        } else {
            keep();
        }
        // The record's (other) groups in the usual form, up to the next record's
        // group 0 (left to the general rules above) or any other form.
        const int linesBefore = rd.line();
        for (;;) {
            bool zero = false;
            g = rd.nextUsual(g, gEnd, zero);
            if (zero) {
                pending = true;
                break;
            }
            if (g != gEnd) break;
            grow();
        }
        if (rd.line() != linesBefore) gLine = p.lastGroupLine = rd.line() - 1;
    }
    while (next()) {} // what follows EOF: its bad lines and a cut are reported too
    if (bad > 20) badLines.push_back(L"... " + std::to_wstring(bad - 20) + L" more lines that are no group codes");
    p.messages.insert(p.messages.begin(), badLines.begin(), badLines.end());
    int lastLine = rd.line();
    if (cutCodeLine) p.damage(cutCodeLine, L"the group code has no value");
    if (section != kSecNone) {
        if (cur && !cutIsZero) {
            p.damage(cur->line, wide(cur->type()) + L" is cut off by the end of the file and was left out");
            p.records.pop_back();
        } else {
            closeRecord();
        }
        p.damage(lastLine, L"the file ends inside section " + wide(sectionName));
    }
    if (!sawEof && p.sawSection) p.damage(lastLine, L"the file ends without EOF");
    p.groups.resize(kept()); // without the spare place
    for (DxfRecord& r : p.records) {
        const size_t first = r.firstGroup;
        r.groupsAt = p.groups.data() + first;
    }
}

// Appends the bytes of a hex text; false for an odd length or a character that is no hex
// digit, the bytes before it appended. Own files carry each object's data in such lines: a
// byte at a time through push_back was most of what reading them cost.
bool hexBytes(std::string_view s, std::vector<uint8_t>& out) {
    s = trimmed(s);
    if (s.size() % 2) return false;
    const size_t at = out.size(), n = s.size() / 2;
    out.resize(at + n);
    uint8_t* o = out.data() + at;
    const auto* c = reinterpret_cast<const unsigned char*>(s.data());
    for (size_t i = 0; i < n; ++i) {
        const unsigned a = kvdbi::kHexDigits.of[c[2 * i]], b = kvdbi::kHexDigits.of[c[2 * i + 1]];
        if ((a | b) & 16) {
            out.resize(at + i);
            return false;
        }
        o[i] = static_cast<uint8_t>(a << 4 | b);
    }
    return true;
}

// Handle, owner, reactors, extension dictionary and our own subclass.
void digest(DxfRecord& r, std::vector<std::wstring>& messages) {
    bool inReactors = false, inXdict = false, inFiled = false;
    bool badHex = false; // a 310 or 311 value that is no hex text
    std::vector<uint8_t> data, xdata;
    long long dataLen = -1, xdataLen = -1;
    bool ownerSeen = false;
    for (const Group& g : r.groups()) {
        int c = g.code;
        std::string_view v = g.value();
        uint64_t h = 0;
        if (c == 102) {
            inReactors = trimmed(v) == "{ACAD_REACTORS";
            inXdict = trimmed(v) == "{ACAD_XDICTIONARY";
            continue;
        }
        if (c == 100) {
            inFiled = trimmed(v) == "KvDbFiledData";
            if (inFiled) r.hasFiled = true;
            continue;
        }
        if ((c == 5 || c == 105) && r.handle() == 0 && parseHex(v, h)) r.o().handle = h;
        else if (c == 330 && inReactors && parseHex(v, h)) r.o().reactors.push_back(h);
        else if (c == 360 && inXdict && parseHex(v, h)) r.o().xdict = h;
        else if (c == 330 && !ownerSeen && parseHex(v, h)) {
            r.o().owner = h;
            ownerSeen = true;
        } else if (inFiled && c == 301) r.o().filedClass = wide(trimmed(v));
        else if (inFiled && c == 90) (void)parseInt(v, dataLen);  // a bad length fails the check below
        else if (inFiled && c == 91) (void)parseInt(v, xdataLen); // a bad length fails the check below
        else if (inFiled && c == 310 && !hexBytes(v, data)) badHex = true;
        else if (inFiled && c == 311 && !hexBytes(v, xdata)) badHex = true;
    }
    // Damaged filed data is reported with the object it belonged to; the record
    // is then read as one without filed data.
    if (r.hasFiled && (badHex || dataLen != static_cast<long long>(data.size()) ||
                       (xdataLen >= 0 && xdataLen != static_cast<long long>(xdata.size())))) {
        std::wstring what = wide(r.type());
        if (r.handle() != 0) what = L"object " + kv::fromUtf8(hexOf(r.handle())) + L" (" + what + L")";
        messages.push_back(dxfMessageAt(r.line, L"the filed data of " + what + L" is damaged"));
        r.hasFiled = false;
    }
    if (!data.empty() || !xdata.empty()) {
        r.o().data.swap(data);
        r.o().xdata.swap(xdata);
    }
}

// The name a TABLE record gives (group 2).
std::wstring tableName(const DxfRecord& r) {
    for (const Group& g : r.groups())
        if (g.code == 2) return wide(trimmed(g.value()));
    return std::wstring();
}

KvRxClass* nativeClass(const DxfRecord& r) {
    std::wstring type = wide(r.type());
    if (const kvdbi::DxfForm* f = kvdbi::formOf(type)) return f->cls();
    static const std::map<std::wstring, KvRxClass* (*)()> map = {
        {L"DICTIONARY", &KvDbDictionary::desc},        {L"XRECORD", &KvDbXrecord::desc},
        {L"VPORT", &KvDbViewportTableRecord::desc},    {L"LTYPE", &KvDbLinetypeTableRecord::desc},
        {L"LAYER", &KvDbLayerTableRecord::desc},       {L"STYLE", &KvDbTextStyleTableRecord::desc},
        {L"VIEW", &KvDbViewTableRecord::desc},         {L"UCS", &KvDbUCSTableRecord::desc},
        {L"APPID", &KvDbRegAppTableRecord::desc},      {L"DIMSTYLE", &KvDbDimStyleTableRecord::desc},
        {L"BLOCK_RECORD", &KvDbBlockTableRecord::desc}};
    static const std::map<std::wstring, KvRxClass* (*)()> tables = {
        {L"VPORT", &KvDbViewportTable::desc},    {L"LTYPE", &KvDbLinetypeTable::desc},
        {L"LAYER", &KvDbLayerTable::desc},       {L"STYLE", &KvDbTextStyleTable::desc},
        {L"VIEW", &KvDbViewTable::desc},         {L"UCS", &KvDbUCSTable::desc},
        {L"APPID", &KvDbRegAppTable::desc},      {L"DIMSTYLE", &KvDbDimStyleTable::desc},
        {L"BLOCK_RECORD", &KvDbBlockTable::desc}};
    if (type == L"TABLE") {
        auto t = tables.find(tableName(r));
        return t == tables.end() ? nullptr : t->second();
    }
    auto it = map.find(type);
    return it == map.end() ? nullptr : it->second();
}

struct ClassInfo {
    std::wstring name, app;
    int flags = 0;
    bool entity = false;
};

} // namespace

namespace kvdbi {
void buildDefaultDrawing(KvDbDatabase* db);
}

// ---- groups kept as they are ----------------------------------------------------------------
namespace {

// Entity groups of the oldest DXF form have no subclass markers; the form we
// write needs them. The markers go in by the layout of the later form, the
// groups keep their codes, values and order within each subclass.
bool isCommonEntityCode(int c) {
    return c == 8 || c == 6 || c == 62 || c == 370 || c == 48 || c == 60 || c == 67 || c == 420 || c == 430 ||
           c == 440 || c == 284 || c == 347 || c == 348 || c == 390;
}
void addSubclassMarkers(const std::wstring& type, std::vector<KvDbDxfFiler::Item>& items, size_t from) {
    for (size_t i = from; i < items.size(); ++i)
        if (items[i].first == 100) return;
    long long flags = 0;
    for (size_t i = from; i < items.size(); ++i)
        if (items[i].first == 70) {
            flags = std::wcstoll(items[i].second.c_str(), nullptr, 10);
            break;
        }
    // Subclasses after AcDbEntity, and which of them a code goes to.
    std::vector<const wchar_t*> classes;
    std::function<size_t(int)> sub = [](int) { return size_t(0); };
    if (type == L"POINT") classes = {L"AcDbPoint"};
    else if (type == L"TRACE" || type == L"SOLID") classes = {L"AcDbTrace"};
    else if (type == L"3DFACE") classes = {L"AcDbFace"};
    else if (type == L"SHAPE") classes = {L"AcDbShape"};
    else if (type == L"LINE") classes = {L"AcDbLine"};
    else if (type == L"CIRCLE") classes = {L"AcDbCircle"};
    else if (type == L"INSERT") {
        bool multi = false;
        for (size_t i = from; i < items.size(); ++i)
            if ((items[i].first == 70 || items[i].first == 71) &&
                std::wcstoll(items[i].second.c_str(), nullptr, 10) > 1)
                multi = true;
        classes = {multi ? L"AcDbMInsertBlock" : L"AcDbBlockReference"};
    } else if (type == L"ATTDEF" || type == L"ATTRIB") {
        classes = {L"AcDbText", type == L"ATTDEF" ? L"AcDbAttributeDefinition" : L"AcDbAttribute"};
        sub = [](int c) {
            return (c == 2 || c == 3 || c == 70 || c == 73 || c == 74 || c == 280) ? size_t(1) : size_t(0);
        };
    } else if (type == L"POLYLINE") {
        classes = {(flags & 8)    ? L"AcDb3dPolyline"
                   : (flags & 16) ? L"AcDbPolygonMesh"
                   : (flags & 64) ? L"AcDbPolyFaceMesh"
                                  : L"AcDb2dPolyline"};
    } else if (type == L"VERTEX") {
        if ((flags & 128) && !(flags & 64)) classes = {L"AcDbFaceRecord"};
        else {
            classes = {L"AcDbVertex", (flags & 32)    ? L"AcDb3dPolylineVertex"
                                      : (flags & 128) ? L"AcDbPolyFaceMeshVertex"
                                      : (flags & 64)  ? L"AcDbPolygonMeshVertex"
                                                      : L"AcDb2dVertex"};
            sub = [](int) { return size_t(1); };
        }
    } else if (type == L"SEQEND") {
    } else if (type == L"DIMENSION") {
        switch (flags & 7) {
        case 0: classes = {L"AcDbDimension", L"AcDbAlignedDimension", L"AcDbRotatedDimension"}; break;
        case 1: classes = {L"AcDbDimension", L"AcDbAlignedDimension"}; break;
        case 2: classes = {L"AcDbDimension", L"AcDb2LineAngularDimension"}; break;
        case 3: classes = {L"AcDbDimension", L"AcDbDiametricDimension"}; break;
        case 4: classes = {L"AcDbDimension", L"AcDbRadialDimension"}; break;
        case 5: classes = {L"AcDbDimension", L"AcDb3PointAngularDimension"}; break;
        default: classes = {L"AcDbDimension", L"AcDbOrdinateDimension"}; break;
        }
        sub = [](int c) {
            if (c == 50 || c == 52) return size_t(2);
            if ((c >= 13 && c <= 16) || (c >= 23 && c <= 26) || (c >= 33 && c <= 36) || c == 40) return size_t(1);
            return size_t(0);
        };
    } else {
        return; // a type whose later form we do not know stays as it is
    }
    std::vector<KvDbDxfFiler::Item> head(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(from));
    std::vector<KvDbDxfFiler::Item> common, xdata;
    std::vector<std::vector<KvDbDxfFiler::Item>> parts(classes.size());
    for (size_t i = from; i < items.size(); ++i) {
        int c = items[i].first;
        if (c >= 1000) xdata.push_back(items[i]);
        else if (isCommonEntityCode(c) || classes.empty()) common.push_back(items[i]);
        else parts[std::min(sub(c), classes.size() - 1)].push_back(items[i]);
    }
    head.emplace_back(100, L"AcDbEntity");
    head.insert(head.end(), common.begin(), common.end());
    for (size_t k = 0; k < classes.size(); ++k) {
        head.emplace_back(100, classes[k]);
        head.insert(head.end(), parts[k].begin(), parts[k].end());
    }
    head.insert(head.end(), xdata.begin(), xdata.end());
    items.swap(head);
}

// The groups of a record as a proxy keeps them: without handle, owner,
// reactors and extension dictionary (the drawing's own when it is written), and
// without our filed data, which was found damaged when the record was kept with
// its groups: written back, it would read as the object it once was.
void keptGroups(const kvdbi::DxfCodec& codec, const DxfRecord& r, bool withType, std::vector<KvDbDxfFiler::Item>& out) {
    std::wstring type;
    codec.decode(r.type(), type);
    size_t start = out.size();
    if (withType) out.emplace_back(0, type);
    size_t from = out.size();
    bool ownerSeen = false, handleSeen = false, skipping = false, inFiled = false;
    std::wstring v;
    for (const Group& g : r.groups()) {
        int c = g.code;
        codec.decode(g.value(), v);
        if (c == 100) inFiled = trimmed(g.value()) == "KvDbFiledData";
        if (inFiled && (c == 100 || c == 90 || c == 91 || c == 301 || c == 310 || c == 311)) continue;
        inFiled = false;
        if (skipping) {
            if (c == 102 && v == L"}") skipping = false;
            continue;
        }
        if (c == 102 && (v == L"{ACAD_REACTORS" || v == L"{ACAD_XDICTIONARY")) {
            skipping = true;
            continue;
        }
        if (!handleSeen && (c == 5 || c == 105)) {
            handleSeen = true;
            continue;
        }
        if (!ownerSeen && c == 330) {
            ownerSeen = true;
            continue;
        }
        out.emplace_back(c, v);
    }
    std::vector<KvDbDxfFiler::Item> mine(out.begin() + static_cast<std::ptrdiff_t>(start), out.end());
    addSubclassMarkers(type, mine, from - start);
    out.resize(start);
    out.insert(out.end(), mine.begin(), mine.end());
}

} // namespace

// ---- files from elsewhere ----------------------------------------------------------------------
namespace {

// Builds a new drawing from the records of a file written elsewhere.
struct Importer {
    KvDbDatabase* db;
    KvDbDatabaseImp* m;
    Parsed& p;
    const kvdbi::DxfCodec& codec;
    std::vector<std::wstring>& msg;
    KvDbDxfFiler f;
    std::wstring type;
    std::unordered_map<std::wstring, KvDbObjectId> layers, linetypes, styles, blocks, apps, viewports;
    std::unordered_map<uint64_t, KvDbObjectId> byForeignHandle;
    // The entities' handles, put into the map only when a pointer is looked up.
    std::vector<std::pair<uint64_t, KvDbObjectId>> entityHandles;
    // Every block reference read, in the order it joined its block.
    std::vector<KvDbObjectId> references;
    struct PendingXdict {
        KvDbObjectId owner;
        uint64_t dict;
    };
    std::vector<PendingXdict> xdicts;
    std::map<std::wstring, int> kept, left;
    KvDbObjectId openId;
    KvDbBlockTableRecord* openBlock = nullptr;
    KvDbObjectId modelSpace, paperSpace, byLayer;
    std::wstring layerName, lt; // kept between entities with their buffers

    const std::map<std::wstring, ClassInfo>& classes;
    std::vector<KvDbObjectId> proxies; // their pointers are translated at the end
    // Multilines get their style (a kept MLINESTYLE) once the objects are read.
    std::vector<std::pair<KvDbObjectId, uint64_t>> mlineStyles;
    std::unordered_map<uint64_t, std::vector<double>> mlineStyleOffsets; // by the style's handle
    void readMlineStyles() {
        for (const DxfRecord& r : p.records) {
            if (r.section != kSecObjects || r.type() != "MLINESTYLE") continue;
            fill(r);
            std::vector<double> offsets;
            for (const auto& it : f.items())
                if (it.first == 49) offsets.push_back(f.toDouble(it.second));
            if (f.filerStatus() == Korv::eOk && f.getInt(71) == static_cast<long long>(offsets.size()))
                mlineStyleOffsets[handleOf(r)] = offsets;
        }
    }
    // A multiline holds when its style is in the file and gives the offsets it has.
    bool mlineHolds() {
        std::wstring h;
        uint64_t handle = 0;
        if (!f.find(340, h) || !parseHex(kv::toUtf8(h), handle)) return false;
        auto it = mlineStyleOffsets.find(handle);
        if (it == mlineStyleOffsets.end()) return false;
        std::vector<double> want =
            kvdbi::mlineElementOffsets(it->second, static_cast<int>(f.getInt(70)), f.getDouble(40, 1));
        std::vector<double> have = kvdbi::mlineFileOffsets(&f);
        if (want.size() != static_cast<size_t>(f.getInt(73))) return false;
        if (have.empty()) return f.getInt(72) == 0;
        if (have.size() != want.size()) return false;
        for (size_t k = 0; k < want.size(); ++k)
            if (std::fabs(want[k] - have[k]) > 1e-9 * std::max(1.0, std::fabs(want[k]))) return false;
        return true;
    }
    void setMlineStyles() {
        for (const auto& m : mlineStyles) {
            KvDbObject* o = nullptr;
            if (kvdbOpenObject(o, m.first, KvDb::kForWrite) != Korv::eOk) continue;
            if (auto* ml = KvDbMline::cast(o)) (void)ml->setStyle(foreign(m.second)); // any object is taken
            o->close();
        }
    }

    // An entity's material and plot style, a dimension's own text style and arrow blocks: by
    // the file's handles, which name the drawing's records and objects once all are read.
    struct OwnRecords {
        KvDbObjectId entity;
        int line = 0;
        uint64_t material = 0, plotStyle = 0;
        long long plotStyleType = -1;
        std::vector<std::pair<int, uint64_t>> dimension; // (DIMSTYLE code, handle)
    };
    std::vector<OwnRecords> ownRecords;
    // What the reader asks of the classes it makes; the last ones asked (a file
    // makes objects of few classes, and they take turns).
    struct ClassKinds {
        const KvRxClass* cls = nullptr;
        bool entity = false, dimension = false;
    };
    ClassKinds classKinds[8];
    size_t nextClassKinds = 0;
    const ClassKinds& kindsOf(const KvRxObject* o) {
        const KvRxClass* c = o->isA();
        for (const ClassKinds& k : classKinds)
            if (k.cls == c) return k;
        ClassKinds& k = classKinds[nextClassKinds++ % 8];
        k.cls = c;
        k.entity = KvDbEntity::cast(o) != nullptr;
        k.dimension = KvDbDimension::cast(o) != nullptr;
        return k;
    }
    void noteOwnRecords(KvDbEntity* e, const DxfRecord& r, bool dimension) {
        // Most entities name none of these records: nothing to note then.
        const size_t n = f.itemCount();
        if (!dimension && f.indexOf(347) == n && f.indexOf(390) == n && f.indexOf(380) == n) return;
        OwnRecords o;
        o.entity = e->objectId();
        o.line = r.line;
        std::wstring v;
        if (f.find(347, v)) (void)parseHex(kv::toUtf8(v), o.material);  // no number: none
        if (f.find(390, v)) (void)parseHex(kv::toUtf8(v), o.plotStyle); // no number: none
        o.plotStyleType = f.getInt(380, -1);
        if (dimension) dimensionOverrides(o.dimension);
        if (o.material || o.plotStyle || o.plotStyleType != -1 || !o.dimension.empty())
            ownRecords.push_back(std::move(o));
    }
    // The (code, handle) pairs of the record's "ACAD" "DSTYLE" list that name a dimension's own records.
    void dimensionOverrides(std::vector<std::pair<int, uint64_t>>& out) {
        const auto& items = f.items();
        size_t i = f.indexOf(1001);
        while (i < items.size() && !(items[i].first == 1001 && kvdbi::compareNoCase(items[i].second, L"ACAD") == 0))
            ++i;
        for (++i; i + 1 < items.size() && items[i].first != 1001; ++i)
            if (items[i].first == 1000 && kvdbi::compareNoCase(items[i].second, L"DSTYLE") == 0 &&
                items[i + 1].first == 1002 && items[i + 1].second == L"{")
                break;
        for (i += 2; i + 1 < items.size() && items[i].first == 1070; i += 2) {
            long long code = 0;
            uint64_t h = 0;
            if (items[i + 1].first != 1005 || !parseInt(kv::toUtf8(items[i].second), code) ||
                !parseHex(kv::toUtf8(items[i + 1].second), h) || !h)
                continue;
            if (code == kvdbi::kDimTextStyleCode ||
                std::count(std::begin(kvdbi::kDimArrowCodes), std::end(kvdbi::kDimArrowCodes), code))
                out.emplace_back(static_cast<int>(code), h);
        }
    }
    void setOwnRecords() {
        for (const OwnRecords& o : ownRecords) {
            KvDbEntity* e = nullptr;
            if (kvdbOpenObject(e, o.entity, KvDb::kForWrite) != Korv::eOk) continue;
            const std::wstring what = L"entity " + kv::fromUtf8(hexOf(e->handle().value()));
            if (o.material) {
                const KvDbObjectId id = foreign(o.material);
                if (id.isNull())
                    msg.push_back(dxfMessageAt(o.line, what + L": its material is not in the file; by layer"));
                else (void)e->setMaterial(id); // any id is taken
            }
            const long long type = o.plotStyleType == -1 && o.plotStyle
                                       ? static_cast<long long>(KvDbEntity::kPlotStyleNameById)
                                       : o.plotStyleType;
            if (type >= KvDbEntity::kPlotStyleNameByLayer && type < KvDbEntity::kPlotStyleNameById) {
                (void)e->setPlotStyleName(static_cast<KvDbEntity::PlotStyleNameType>(type)); // a kind in range
            } else if (type == KvDbEntity::kPlotStyleNameById) {
                const KvDbObjectId id = o.plotStyle ? foreign(o.plotStyle) : KvDbObjectId();
                if (id.isNull())
                    msg.push_back(dxfMessageAt(o.line, what + L": its plot style is not in the file; by layer"));
                else (void)e->setPlotStyleName(KvDbEntity::kPlotStyleNameById, id); // a kind in range
            } else if (type != -1) {
                msg.push_back(dxfMessageAt(o.line, what + L": plot style kind " + std::to_wstring(type) +
                                                       L" is unknown; by layer"));
            }
            auto* d = KvDbDimension::cast(e);
            std::vector<std::pair<int, KvDbObjectId>> taken; // overrides that became the dimension's records
            for (const auto& [code, handle] : o.dimension) {
                const KvDbObjectId id = foreign(handle);
                KvDbObject* target = kvdbi::liveObject(id);
                if (!d || !target) continue; // stays among the overrides, as it came
                if (code == kvdbi::kDimTextStyleCode) {
                    if (!KvDbTextStyleTableRecord::cast(target)) continue;
                    (void)d->setDimensionTextStyle(id); // any id is taken
                } else {
                    if (!KvDbBlockTableRecord::cast(target)) continue;
                    const auto* at =
                        std::find(std::begin(kvdbi::kDimArrowCodes), std::end(kvdbi::kDimArrowCodes), code);
                    (void)d->setArrowBlock(
                        static_cast<KvDbDimension::ArrowBlock>(at - std::begin(kvdbi::kDimArrowCodes)),
                        id); // an index in range
                }
                taken.emplace_back(code, KvDbObjectId());
            }
            if (!taken.empty()) kvdbi::putDimStyleOverrides(e->state()->rare().xdata, taken);
            e->close();
        }
    }

    Importer(KvDbDatabase* d, Parsed& parsed, const kvdbi::DxfCodec& c, std::vector<std::wstring>& messages,
             const std::map<std::wstring, ClassInfo>& cls)
        : db(d), m(d->imp()), p(parsed), codec(c), msg(messages), f(d), classes(cls) {}

    // The filer holds the record's groups as the file's text; they become
    // wide text only where a value is asked for.
    static void decodeWith(const void* codec, std::string_view bytes, std::wstring& out) {
        static_cast<const kvdbi::DxfCodec*>(codec)->decode(bytes, out);
    }
    GroupSpan groups;          // the filer's
    std::string_view typeText; // the file's text of `type`
    // The types decoded so far (a file has few, and its records take turns),
    // with their DXF form once an entity of the type asked for it.
    struct KnownType {
        std::string_view text;
        std::wstring wide;
        const kvdbi::DxfForm* form = nullptr;
        bool formFound = false;
        bool insert = false, polyline = false, mline = false;
        kvdbi::DxfPlainReader plain = nullptr; // its one-pass reader, once asked for
        bool plainFound = false;
    };
    static constexpr size_t kKnownTypes = 64;
    std::vector<KnownType> knownTypes = std::vector<KnownType>(kKnownTypes);
    size_t knownTypeCount = 0;
    KnownType* known = nullptr; // the type of the record the filer holds, when it is one of them
    void fill(const DxfRecord& r) {
        groups = r.groups();
        f.setRawItems(groups.first, groups.count, &decodeWith, &codec);
        identify(r);
        f.clearStatus();
    }
    // `type` and `known` of a record.
    void identify(const DxfRecord& r) {
        const std::string_view t = r.type();
        if (t != typeText || !typeText.data()) {
            known = nullptr;
            for (size_t k = 0; k < knownTypeCount && !known; ++k)
                if (sameText(knownTypes[k].text, t)) known = &knownTypes[k];
            if (known) {
                type.assign(known->wide);
            } else {
                codec.decode(t, type);
                if (knownTypeCount < kKnownTypes) {
                    known = &knownTypes[knownTypeCount++];
                    known->text = t;
                    known->wide = type;
                    known->insert = type == L"INSERT";
                    known->polyline = type == L"POLYLINE";
                    known->mline = type == L"MLINE";
                }
            }
            typeText = t;
        }
    }
    uint64_t handleOf(const DxfRecord& r) {
        uint64_t h = 0;
        const GroupSpan first = r.groups();
        for (size_t i = 0; i < first.size() && i < 3; ++i) {
            const Group& g = first[i];
            if (g.code == 5 || g.code == 105) {
                (void)kvdbi::handleHex(g.value(), h); // no number: the record has no handle
                break;
            }
        }
        return h;
    }

    // A symbol record by name, made when the drawing has none (cached by upper-case name).
    template <class Table, class Record>
    KvDbObjectId recordFor(std::unordered_map<std::wstring, KvDbObjectId>& cache, KvDbObjectId tableId,
                           const std::wstring& name, const std::function<void(Record*)>& setup = nullptr) {
        auto exact = cache.find(name);
        if (exact != cache.end()) return exact->second;
        std::wstring key = kvdbi::upperCase(name);
        auto it = cache.find(key);
        if (it != cache.end()) {
            KvDbObjectId found = it->second;
            cache.emplace(name, found);
            return found;
        }
        KvDbObjectId id = recordByName(tableId, name);
        if (id.isNull() && !name.empty()) {
            Table* t = nullptr;
            if (kvdbOpenObject(t, tableId, KvDb::kForWrite) == Korv::eOk) {
                auto* rec = new Record();
                if (rec->setName(name.c_str()) == Korv::eOk && t->add(id, rec) == Korv::eOk) {
                    if (setup) setup(rec);
                    rec->close();
                } else {
                    delete rec;
                    id.setNull();
                }
                t->close();
            }
        }
        cache.emplace(key, id);
        cache.emplace(name, id);
        return id;
    }
    KvDbObjectId layer(const std::wstring& name) {
        return recordFor<KvDbLayerTable, KvDbLayerTableRecord>(layers, m->layerTable, name);
    }
    KvDbObjectId regApp(const std::wstring& name) {
        return recordFor<KvDbRegAppTable, KvDbRegAppTableRecord>(apps, m->regAppTable, name);
    }

    void tables() {
        for (const DxfRecord& r : p.records) {
            if (r.section != kSecTables) continue;
            fill(r);
            std::wstring name;
            if (type == L"TABLE" || type == L"ENDTAB" || !f.find(2, name) || name.empty()) continue;
            long long flags = f.getInt(70);
            if (type == L"LTYPE") {
                if (!recordByName(m->linetypeTable, name).isNull()) continue;
                recordFor<KvDbLinetypeTable, KvDbLinetypeTableRecord>(
                    linetypes, m->linetypeTable, name, [&](KvDbLinetypeTableRecord* lt) {
                        std::wstring text;
                        if (f.find(3, text)) kvdbi::keepDefaultIfRefused(lt->setComments(text.c_str()));
                        lt->setPatternLength(f.getDouble(40));
                        std::vector<double> dashes;
                        bool complex = false;
                        for (const auto& it : f.items()) {
                            if (it.first == 49) dashes.push_back(f.toDouble(it.second));
                            if (it.first == 74 && f.toInt(it.second) != 0) complex = true;
                        }
                        lt->setNumDashes(static_cast<int>(dashes.size()));
                        for (size_t k = 0; k < dashes.size(); ++k) lt->setDashLengthAt(static_cast<int>(k), dashes[k]);
                        if (complex)
                            msg.push_back(
                                dxfMessageAt(r.line, L"linetype \"" + name +
                                                         L"\": its texts and shapes were left out, the dashes kept"));
                    });
            } else if (type == L"LAYER") {
                if (!recordByName(m->layerTable, name).isNull()) {
                    layers.emplace(kvdbi::upperCase(name), recordByName(m->layerTable, name));
                    continue;
                }
                std::wstring lt;
                KvDbObjectId ltId;
                if (f.find(6, lt)) ltId = recordByName(m->linetypeTable, lt);
                long long c = f.getInt(62, 7);
                const long long rgb = f.getInt(420, -1);
                long long weight = f.getInt(370, -3);
                bool plot = f.getInt(290, 1) != 0;
                KvDbObjectId id = recordFor<KvDbLayerTable, KvDbLayerTableRecord>(
                    layers, m->layerTable, name, [&](KvDbLayerTableRecord* rec) {
                        rec->setColorIndex(static_cast<int>(c < 0 ? -c : c));
                        if (c < 0) rec->setIsOff(true);
                        if (rgb >= 0 && rgb <= 0xFFFFFF) {
                            KvCmColor trueColor;
                            trueColor.setRGB(static_cast<Korv::UInt8>(rgb >> 16),
                                             static_cast<Korv::UInt8>((rgb >> 8) & 0xFF),
                                             static_cast<Korv::UInt8>(rgb & 0xFF));
                            (void)rec->setColor(trueColor); // a true colour is a layer colour
                        }
                        if (flags & 1) kvdbi::keepDefaultIfRefused(rec->setIsFrozen(true));
                        if (flags & 4) rec->setIsLocked(true);
                        if (!ltId.isNull()) rec->setLinetypeObjectId(ltId);
                        kvdbi::keepDefaultIfRefused(rec->setLineWeight(static_cast<int>(weight)));
                        if (!plot) kvdbi::keepDefaultIfRefused(rec->setIsPlottable(false));
                    });
                if (id.isNull()) msg.push_back(dxfMessageAt(r.line, L"layer \"" + name + L"\" could not be added"));
            } else if (type == L"STYLE") {
                if (!recordByName(m->textStyleTable, name).isNull() || (flags & 1)) continue;
                std::wstring font;
                f.find(3, font);
                double size = f.getDouble(40), width = f.getDouble(41, 1.0), oblique = f.getDouble(50);
                recordFor<KvDbTextStyleTable, KvDbTextStyleTableRecord>(
                    styles, m->textStyleTable, name, [&](KvDbTextStyleTableRecord* s) {
                        if (!font.empty()) kvdbi::keepDefaultIfRefused(s->setFileName(font.c_str()));
                        s->setTextSize(size);
                        s->setXScale(width);
                        s->setObliquingAngle(oblique * 3.14159265358979323846 / 180.0);
                    });
            } else if (type == L"VPORT") {
                viewport(r, name);
            } else if (type == L"APPID") {
                regApp(name);
            } else if (type == L"DIMSTYLE") {
                dimStyle(r, name);
            }
        }
        // Pointers of kept groups to the records name ours.
        for (const DxfRecord& r : p.records) {
            if (r.section != kSecTables) continue;
            uint64_t h = handleOf(r);
            if (!h) continue;
            fill(r);
            std::wstring name;
            if (!f.find(2, name)) continue;
            KvDbObjectId table = type == L"LAYER"          ? m->layerTable
                                 : type == L"LTYPE"        ? m->linetypeTable
                                 : type == L"STYLE"        ? m->textStyleTable
                                 : type == L"APPID"        ? m->regAppTable
                                 : type == L"DIMSTYLE"     ? m->dimStyleTable
                                 : type == L"BLOCK_RECORD" ? m->blockTable
                                                           : KvDbObjectId();
            if (!table.isNull()) recordHandles.push_back({h, table, name});
        }
    }
    // The view of a viewport record, the first of its name ("*Active" is the drawing's own).
    std::set<std::wstring, kvdbi::NoCaseLess> viewportNames;
    void viewport(const DxfRecord& r, const std::wstring& name) {
        if (!viewportNames.insert(name).second) return;
        KvDbObjectId id = recordFor<KvDbViewportTable, KvDbViewportTableRecord>(viewports, m->viewportTable, name);
        KvDbViewportTableRecord* vp = nullptr;
        if (id.isNull() || kvdbOpenObject(vp, id, KvDb::kForWrite) != Korv::eOk) {
            msg.push_back(dxfMessageAt(r.line, L"viewport \"" + name + L"\" could not be added"));
            return;
        }
        std::wstring x, y, height;
        double cx = 0, cy = 0, h = 0;
        const bool hasX = f.find(12, x), hasY = f.find(22, y);
        if ((hasX || hasY) && !((!hasX || parseDouble(x, cx)) && (!hasY || parseDouble(y, cy)) &&
                                vp->setCenterPoint(KvGePoint2d(cx, cy)) == Korv::eOk))
            msg.push_back(
                dxfMessageAt(r.line, L"viewport \"" + name + L"\": its centre is no point; the default stays"));
        if (f.find(40, height) && (!parseDouble(height, h) || vp->setHeight(h) != Korv::eOk))
            msg.push_back(dxfMessageAt(r.line, L"viewport \"" + name + L"\": height \"" + height +
                                                   L"\" is no positive number; the default stays"));
        vp->close();
    }
    // Every dimension style of the file, the standard one too: the lengths the
    // host models and the groups of the other settings (the first record of a name).
    std::unordered_map<std::wstring, KvDbObjectId> dimStyles;
    std::set<std::wstring, kvdbi::NoCaseLess> dimStyleNames;
    std::vector<KvDbObjectId> dimStylesRead;
    void dimStyle(const DxfRecord& r, const std::wstring& name) {
        if (!dimStyleNames.insert(name).second) return;
        KvDbObjectId id = recordFor<KvDbDimStyleTable, KvDbDimStyleTableRecord>(dimStyles, m->dimStyleTable, name);
        KvDbDimStyleTableRecord* style = nullptr;
        if (id.isNull() || kvdbOpenObject(style, id, KvDb::kForWrite) != Korv::eOk) {
            msg.push_back(dxfMessageAt(r.line, L"dimension style \"" + name + L"\" could not be added"));
            return;
        }
        std::vector<KvDbDxfFiler::Item> refused;
        kvdbi::dimStyleIn(style, &f, refused);
        for (const auto& g : refused)
            msg.push_back(dxfMessageAt(r.line, L"dimension style \"" + name + L"\": group " + std::to_wstring(g.first) +
                                                   L" \"" + g.second + L"\" is no length; the default stays"));
        extras(style, r);
        style->close();
        dimStylesRead.push_back(id);
    }
    void translateDimStylePointers() {
        for (const KvDbObjectId& id : dimStylesRead) {
            KvDbDimStyleTableRecord* style = nullptr;
            if (kvdbOpenObject(style, id, KvDb::kForWrite) != Korv::eOk) continue;
            std::vector<KvDbDxfFiler::Item> groups = style->dxfGroups();
            bool changed = translatePointers(groups);
            // The style's text style (now by our handle) is its own; a group that names no text
            // style stays among the kept ones.
            for (auto g = groups.begin(); g != groups.end(); ++g) {
                uint64_t h = 0;
                KvDbObjectId text;
                if (g->first != kvdbi::kDimTextStyleCode || !parseHex(kv::toUtf8(g->second), h) || !h ||
                    db->getKvDbObjectId(text, false, KvDbHandle(h)) != Korv::eOk ||
                    style->setDimtxsty(text) != Korv::eOk)
                    continue;
                groups.erase(g);
                changed = true;
                break;
            }
            if (changed) style->setDxfGroups(std::move(groups));
            style->close();
        }
    }
    struct RecordHandle {
        uint64_t handle;
        KvDbObjectId table;
        std::wstring name;
    };
    std::vector<RecordHandle> recordHandles;
    void mapRecordHandles() {
        for (const RecordHandle& r : recordHandles) {
            KvDbObjectId id = recordByName(r.table, r.name);
            if (!id.isNull()) byForeignHandle.emplace(r.handle, id);
        }
    }

    // Every BLOCK makes its record; the entities of each block and of the
    // ENTITIES section are listed with their block.
    std::vector<std::pair<KvDbObjectId, const DxfRecord*>> targets() {
        std::vector<std::pair<KvDbObjectId, const DxfRecord*>> list;
        list.reserve(p.records.size());
        KvDbObjectId block;
        for (const DxfRecord& r : p.records) {
            if (r.section == kSecBlocks) {
                if (r.type() == "BLOCK") {
                    fill(r);
                    std::wstring name;
                    f.find(2, name);
                    block = recordByName(m->blockTable, name);
                    if (block.isNull() && !name.empty()) {
                        KvDbBlockTable* bt = nullptr;
                        if (kvdbOpenObject(bt, m->blockTable, KvDb::kForWrite) == Korv::eOk) {
                            auto* b = new KvDbBlockTableRecord();
                            if (b->setName(name.c_str()) == Korv::eOk && bt->add(block, b) == Korv::eOk) {
                                KvGePoint3d o = f.getPoint3d(10);
                                b->setOriginXYZ(o.x, o.y, o.z);
                                std::wstring path;
                                if ((f.getInt(70) & 4) && f.find(1, path) && !path.empty())
                                    kvdbi::keepDefaultIfRefused(b->setPathName(path.c_str()));
                                b->close();
                            } else {
                                msg.push_back(dxfMessageAt(r.line, L"block \"" + name + L"\" could not be added"));
                                delete b;
                                block.setNull();
                            }
                            bt->close();
                        }
                    }
                    // Entities of the layouts are taken from the ENTITIES section only.
                    if (!block.isNull() && (block == modelSpace || block == paperSpace)) block.setNull();
                } else if (r.type() == "ENDBLK") {
                    block.setNull();
                } else if (!block.isNull()) {
                    list.push_back({block, &r});
                }
            } else if (r.section == kSecEntities) {
                list.push_back({modelSpace, &r});
            }
        }
        return list;
    }

    // The block record stays open for write while its entities come in.
    std::unordered_map<KvDbStub*, size_t> incoming; // entities still to come, by block
    KvDbBlockTableRecord* blockFor(KvDbObjectId id) {
        if (openBlock && openId == id) return openBlock;
        closeBlock();
        if (kvdbOpenObject(openBlock, id, KvDb::kForWrite) != Korv::eOk) {
            openBlock = nullptr;
            return nullptr;
        }
        openId = id;
        auto n = incoming.find(id.stub());
        if (n != incoming.end()) openBlock->ownedEntities().reserve(openBlock->ownedEntities().size() + n->second);
        return openBlock;
    }
    void closeBlock() {
        if (openBlock) openBlock->close();
        openBlock = nullptr;
        openId.setNull();
    }

    // A proxy that keeps the groups; a type of the file's CLASSES keeps its entry.
    void setupProxy(KvDbProxyData& d, const std::wstring& dxfType, std::vector<KvDbDxfFiler::Item>&& groups) {
        d.className = kvdbi::kDxfGroupsPrefix + dxfType;
        d.dxfName = dxfType;
        d.appName = L"DXF";
        auto c = classes.find(dxfType);
        if (c != classes.end()) {
            d.className += L":" + c->second.name;
            d.appName = c->second.app;
            d.proxyFlags = c->second.flags;
        }
        d.data = kvdbi::groupsToBytes(groups);
        ++kept[dxfType];
    }
    KvDbEntity* proxy(const std::wstring& dxfType, std::vector<KvDbDxfFiler::Item>&& groups) {
        auto* pe = new KvDbProxyEntity();
        pe->proxyData().isEntity = true;
        setupProxy(pe->proxyData(), dxfType, std::move(groups));
        return pe;
    }

    // Pointers among kept groups name objects of the file: they now name the
    // objects made of them, or none. True when a group changed.
    bool translatePointers(std::vector<KvDbDxfFiler::Item>& groups) {
        bool changed = false;
        for (auto& g : groups) {
            uint64_t h = 0;
            if (!kvdbi::isPointerCode(g.first) || !parseHex(kv::toUtf8(g.second), h) || h == 0) continue;
            KvDbObjectId target = foreign(h);
            std::wstring now = target.isNull() ? std::wstring(L"0") : kv::fromUtf8(hexOf(target.handle().value()));
            if (now != g.second) {
                g.second = now;
                changed = true;
            }
        }
        return changed;
    }
    void translateProxyPointers() {
        for (const KvDbObjectId& id : proxies) {
            KvDbObject* o = kvdbi::liveObject(id);
            KvDbProxyData* d = nullptr;
            if (auto* pe = KvDbProxyEntity::cast(o)) d = &pe->proxyData();
            else if (auto* po = KvDbProxyObject::cast(o)) d = &po->proxyData();
            std::vector<KvDbDxfFiler::Item> groups;
            if (!d || !kvdbi::groupsFromBytes(d->data, groups)) continue;
            if (translatePointers(groups)) d->data = kvdbi::groupsToBytes(groups);
        }
    }

    // Groups a DXF form does not take are counted for the report.
    // (a byte for each code below 1000: every group of every record is looked up)
    using Taken = std::array<bool, 1000>;
    std::unordered_map<const kvdbi::DxfForm*, Taken> takenCodes;
    std::map<std::wstring, std::map<int, int>> leftGroups;
    // The forms of the last records and their codes (a file's records take turns among few types).
    struct RecentForm {
        const kvdbi::DxfForm* form = nullptr;
        const Taken* taken = nullptr;
    };
    RecentForm recentForms[8];
    size_t nextRecentForm = 0;
    const Taken* takenOf(const kvdbi::DxfForm& form) {
        for (const RecentForm& recent : recentForms)
            if (recent.form == &form) return recent.taken;
        auto it = takenCodes.find(&form);
        if (it == takenCodes.end()) {
            Taken taken{};
            for (int c : {0, 5, 105, 330, 360, 102, 100, 8, 6, 62, 370, 48, 60, 67, 347, 380, 390})
                taken[static_cast<size_t>(c)] = true;
            for (int c : form.codes)
                if (c >= 0 && c < 1000) taken[static_cast<size_t>(c)] = true;
            it = takenCodes.emplace(&form, taken).first;
        }
        recentForms[nextRecentForm++ % 8] = {&form, &it->second};
        return &it->second;
    }
    void noteLeftOut(const kvdbi::DxfForm& form) {
        const Taken& taken = *takenOf(form);
        bool inGroup = false;
        for (size_t i = 0, n = f.itemCount(); i < n; ++i) {
            const int c = f.codeAt(i);
            if (c == 102) {
                f.valueAt(i, value);
                inGroup = value != L"}";
            }
            if (c >= 1000 || inGroup || taken[static_cast<size_t>(c)]) continue;
            ++leftGroups[form.type][c];
        }
    }

    // Extended data (from the first 1001 group) and the extension dictionary.
    std::wstring value; // a value asked for, kept with its buffer
    void extras(KvDbObject* o, const DxfRecord& r) {
        const size_t n = f.itemCount();
        for (size_t i = f.indexOf(102); i + 1 < n; ++i) {
            if (f.codeAt(i) != 102 || f.codeAt(i + 1) != 360) continue;
            f.valueAt(i, value);
            if (value != L"{ACAD_XDICTIONARY") continue;
            f.valueAt(i + 1, value);
            uint64_t h = 0;
            if (parseHex(kv::toUtf8(value), h)) xdicts.push_back({o->objectId(), h});
        }
        const size_t x = f.indexOf(1001);
        if (x == n) return;
        auto& items = f.items();
        std::vector<KvDbItem> xdata;
        kvdbi::itemsFromGroups(items, x, items.size(), xdata, [this](uint64_t h) { return foreign(h); });
        for (const KvDbItem& it : xdata)
            if (it.code == 1001 && regApp(it.s).isNull())
                msg.push_back(
                    dxfMessageAt(r.line, L"application \"" + it.s + L"\" of extended data could not be registered"));
        o->state()->setXdata(std::move(xdata));
    }
    KvDbObjectId foreign(uint64_t h) {
        if (!entityHandles.empty()) {
            byForeignHandle.reserve(byForeignHandle.size() + entityHandles.size());
            for (const auto& e : entityHandles) byForeignHandle.emplace(e.first, e.second);
            entityHandles.clear();
        }
        auto it = byForeignHandle.find(h);
        return it == byForeignHandle.end() ? KvDbObjectId() : it->second;
    }

    void entities() {
        auto list = targets();
        entityHandles.reserve(list.size());
        m->byHandle.reserve(m->byHandle.size() + list.size() + 64);
        kvdbi::ReadAppends appends(db);
        for (size_t i = 0, run = 0; i < list.size(); i += run) { // a run of one block is counted at once
            run = 1;
            while (i + run < list.size() && list[i + run].first == list[i].first) ++run;
            incoming[list[i].first.stub()] += run;
        }
        // Plain records in one pass where entities are filed straight into their blocks
        // (the general way otherwise, as it reads what they leave to it).
        const bool onePass = appends.direct();
        for (size_t ti = 0; ti < list.size(); ++ti) {
            const DxfRecord& r = *list[ti].second;
            KvDbObjectId block = list[ti].first;
            if (onePass && plainEntity(r, block, appends)) continue;
            fill(r);
            // The records that belong to this one: vertices up to SEQEND, attributes.
            size_t end = ti;
            const bool insert = known ? known->insert : type == L"INSERT";
            const bool polyline = known ? known->polyline : type == L"POLYLINE",
                       mline = known ? known->mline : type == L"MLINE";
            bool sequence = polyline || (insert && f.getInt(66) == 1);
            if (sequence) {
                while (end + 1 < list.size() && list[end + 1].second->type() != "SEQEND" &&
                       (list[end + 1].second->type() == "VERTEX" || list[end + 1].second->type() == "ATTRIB"))
                    ++end;
                if (end + 1 < list.size() && list[end + 1].second->type() == "SEQEND") {
                    ++end;
                } else {
                    msg.push_back(dxfMessageAt(r.line, type + L" without SEQEND: left out with its " +
                                                           std::to_wstring(end - ti) + L" following records"));
                    if (p.damaged)
                        p.messages.back() =
                            dxfMessageAt(r.line, L"damaged file: " + type + L" is cut off and was left out");
                    ti = end;
                    continue;
                }
            }
            if (block == modelSpace && f.getInt(67) == 1) block = paperSpace;
            KvDbEntity* e = nullptr;
            bool keptAsProxy = false;
            const kvdbi::DxfForm* form = nullptr;
            if (known && known->formFound) {
                form = known->form;
            } else {
                form = kvdbi::formOf(type);
                if (known) {
                    known->form = form;
                    known->formFound = true;
                }
            }
            long long flags = f.getInt(70);
            bool minsert = insert && (f.getInt(70, 1) > 1 || f.getInt(71, 1) > 1);
            if (polyline && !(flags & (16 | 64))) {
                e = heavyPolyline(list, ti, end);
            } else if (form && !sequence && !minsert && (!form->fits || form->fits(&f)) && (!mline || mlineHolds())) {
                KvRxObject* made = form->make ? form->make(&f) : (form->pick ? form->pick(&f) : form->cls())->create();
                const ClassKinds* kinds = made ? &kindsOf(made) : nullptr;
                if (!kinds || !kinds->entity) {
                    delete made;
                    continue;
                }
                e = static_cast<KvDbEntity*>(made);
                form->in(e, &f);
                noteLeftOut(*form);
            } else {
                std::wstring dxfType = type;
                std::vector<KvDbDxfFiler::Item> groups;
                for (size_t k = ti; k <= end; ++k) keptGroups(codec, *list[k].second, k != ti, groups);
                fill(r);
                e = proxy(dxfType, std::move(groups));
                keptAsProxy = true;
            }
            const size_t first = ti;
            ti = end;
            commonIn(e, true);
            if (f.filerStatus() != Korv::eOk) {
                msg.push_back(dxfMessageAt(r.line, type + L" with damaged values; left out"));
                delete e;
                continue;
            }
            KvDbBlockTableRecord* b = blockFor(block);
            if (!b) {
                delete e;
                continue;
            }
            KvDbObjectId id;
            if (appends.append(b, e, id) != Korv::eOk) {
                delete e;
                continue;
            }
            if (!keptAsProxy) {
                extras(e, r);
                noteOwnRecords(e, r, kindsOf(e).dimension);
            } else {
                proxies.push_back(id);
            }
            if (uint64_t h = handleOf(r)) entityHandles.emplace_back(h, id);
            // Only records of these types make multilines and heavy polylines.
            if (mline && KvDbMline::cast(e)) {
                std::wstring style;
                uint64_t sh = 0;
                if (f.find(340, style) && parseHex(kv::toUtf8(style), sh)) mlineStyles.push_back({id, sh});
            }
            if (auto* heavy = polyline ? KvDbHeavyPolyline::cast(e) : nullptr)
                vertexProperties(heavy, list, first, end);
            e->close();
        }
        closeBlock();
        references = appends.takeReferences();
    }

    // A plain record read in one pass and filed, as the general way files it; false
    // (nothing made) for any other record.
    bool plainEntity(const DxfRecord& r, KvDbObjectId block, kvdbi::ReadAppends& appends) {
        identify(r);
        if (!known) return false;
        if (!known->plainFound) {
            known->plain = kvdbi::plainReaderOf(known->wide);
            known->plainFound = true;
        }
        if (!known->plain) return false;
        kvdbi::DxfPlainCommon c;
        const GroupSpan g = r.groups();
        KvDbEntity* e = known->plain(g.first, g.count, c, codec, db);
        if (!e) return false;
        long long space = 0;
        if (block == modelSpace && c.space && kvdbi::plainInt(c.space->value(), space) && space == 1)
            block = paperSpace;
        if (c.layer) {
            const KvDbObjectId l = layerNamed(c.layer->value());
            if (!l.isNull()) kvdbi::keepDefaultIfRefused(e->setLayer(l, false));
        }
        if (c.linetype) codec.decode(c.linetype->value(), lt);
        setLinetype(e, c.linetype != nullptr);
        kvdbi::entityCommonValues(e, c.color, -1, c.weight, c.scale, c.visibility,
                                  true); // a true colour takes the general way
        KvDbBlockTableRecord* b = blockFor(block);
        KvDbObjectId id;
        if (!b || appends.append(b, e, id) != Korv::eOk) {
            delete e;
            return true;
        }
        if (uint64_t h = handleOf(r)) entityHandles.emplace_back(h, id);
        e->close();
        return true;
    }

    // The layers the last records named, by the file's text of the name: the
    // entities of a file name few layers, and their text compares sooner than
    // it becomes a name to look up. A name has one place among them, by its
    // length and its first and last letters (the names of a file mostly differ
    // in their last letters): one compare, where a walk over them guessed wrong
    // where it would stop, as the records take turns among the layers.
    struct RecentLayer {
        std::string_view text;
        KvDbObjectId id;
    };
    static constexpr size_t kRecentLayers = 16;
    RecentLayer recentLayers[kRecentLayers];
    static size_t recentLayerPlace(std::string_view name) {
        if (name.empty()) return 0;
        return (name.size() * 7 + static_cast<unsigned char>(name.back()) * 3 +
                static_cast<unsigned char>(name.front())) %
               kRecentLayers;
    }
    // The layer the record the filer holds names (its first group 8); false without one.
    bool layerOfRecord(KvDbObjectId& id) {
        const size_t at = f.indexOf(8); // the filer holds the record's groups, in their order
        if (at >= groups.size()) return false;
        id = layerNamed(groups[at].value());
        return true;
    }
    // The layer of a record's group 8 value.
    KvDbObjectId layerNamed(std::string_view name) {
        RecentLayer& recent = recentLayers[recentLayerPlace(name)];
        if (recent.text.data() && sameText(recent.text, name)) return recent.id;
        codec.decode(name, layerName);
        const KvDbObjectId id = layer(layerName);
        recent = {name, id};
        return id;
    }
    // Layer, linetype, colour ... of the record the filer holds; `fresh`: into
    // an entity just made.
    void commonIn(KvDbEntity* e, bool fresh) {
        KvDbObjectId l;
        if (layerOfRecord(l) && !l.isNull()) kvdbi::keepDefaultIfRefused(e->setLayer(l, false));
        setLinetype(e, f.find(6, lt));
        kvdbi::entityCommonIn(e, &f, fresh);
    }
    // The linetype `lt` names when `named` (made when the drawing has none), else by layer.
    void setLinetype(KvDbEntity* e, bool named) {
        KvDbObjectId ltId = byLayer;
        if (named) {
            ltId = recordFor<KvDbLinetypeTable, KvDbLinetypeTableRecord>(linetypes, m->linetypeTable, lt);
            if (ltId.isNull()) ltId = byLayer;
        }
        if (!ltId.isNull()) kvdbi::keepDefaultIfRefused(e->setLinetype(ltId, false));
    }
    // Vertices joined the drawing with their polyline's properties; each takes
    // those of its own VERTEX record (a value that is no number keeps the default).
    void vertexProperties(KvDbHeavyPolyline* polyline,
                          const std::vector<std::pair<KvDbObjectId, const DxfRecord*>>& list, size_t from, size_t to) {
        std::unique_ptr<KvDbObjectIterator> it(polyline->vertexIterator());
        for (size_t k = from + 1; k <= to && !it->done(); ++k) {
            if (list[k].second->type() != "VERTEX") continue;
            KvDbEntity* v = nullptr;
            if (kvdbOpenObject(v, it->objectId(), KvDb::kForWrite) == Korv::eOk) {
                fill(*list[k].second);
                commonIn(v, false);
                v->close();
            }
            it->step();
        }
    }

    // POLYLINE with its VERTEX records: 3D polylines (flag 8) and 2D ones with
    // their widths and bulges (meshes are kept as proxies).
    KvDbEntity* heavyPolyline(const std::vector<std::pair<KvDbObjectId, const DxfRecord*>>& list, size_t from,
                              size_t to) {
        fill(*list[from].second);
        long long flags = f.getInt(70);
        bool closed = (flags & 1) != 0;
        double elevation = f.getPoint3d(10).z;
        KvGeVector3d normal = f.getVector3d(210, KvGeVector3d::kZAxis);
        double sw0 = f.getDouble(40), ew0 = f.getDouble(41);
        struct V {
            KvGePoint3d p;
            double bulge, sw, ew;
        };
        std::vector<V> verts;
        Korv::ErrorStatus status = f.filerStatus();
        for (size_t k = from + 1; k <= to; ++k) {
            if (list[k].second->type() != "VERTEX") continue;
            fill(*list[k].second);
            verts.push_back({f.getPoint3d(10), f.getDouble(42), f.getDouble(40, sw0), f.getDouble(41, ew0)});
            if (f.filerStatus() != Korv::eOk) status = f.filerStatus();
        }
        KvDbEntity* e = nullptr;
        if (flags & 8) {
            KvArray<KvGePoint3d> pts;
            for (auto& v : verts) pts.append(v.p);
            e = new KvDb3dPolyline(KvDb::k3dSimplePoly, pts, closed);
        } else {
            KvArray<KvGePoint3d> pts;
            KvArray<double> bulges;
            for (auto& v : verts) {
                pts.append(v.p);
                bulges.append(v.bulge);
            }
            auto* pl = new KvDb2dPolyline(KvDb::k2dSimplePoly, pts, elevation, closed, sw0, ew0, &bulges);
            for (int k = 0; k < pl->vertexCount() && k < static_cast<int>(verts.size()); ++k)
                if (auto* v = KvDb2dVertex::cast(pl->vertexAt(k))) {
                    (void)v->setStartWidth(verts[static_cast<size_t>(k)].sw); // a vertex of a new polyline: not refused
                    (void)v->setEndWidth(verts[static_cast<size_t>(k)].ew);   // a vertex of a new polyline: not refused
                }
            kvdbi::keepDefaultIfRefused(pl->setNormal(normal));
            kvdbi::keepDefaultIfRefused(pl->setThickness(f.getDouble(39)));
            e = pl;
        }
        fill(*list[from].second);
        if (status != Korv::eOk) f.setFilerStatus(status);
        return e;
    }

    // The entries of a DICTIONARY record: key and handle of each.
    std::vector<std::pair<std::wstring, uint64_t>> dictionaryEntries(const DxfRecord& r) {
        fill(r);
        std::vector<std::pair<std::wstring, uint64_t>> list;
        std::wstring name;
        for (const auto& it : f.items()) {
            if (it.first == 3) name = it.second;
            else if ((it.first == 350 || it.first == 360) && !name.empty()) {
                uint64_t h = 0;
                if (parseHex(kv::toUtf8(it.second), h)) list.push_back({name, h});
                name.clear();
            }
        }
        return list;
    }

    // The file's layouts (the LAYOUT objects of "ACAD_LAYOUT"): name, tab order and the block
    // record each owns. When the file gives at least one that holds, they take the place of the
    // new drawing's defaults; a layout without its block record is reported and left out.
    void layouts(const DxfRecord& dict, const std::unordered_map<uint64_t, const DxfRecord*>& byHandle) {
        std::vector<kvdbi::FileLayout> found;
        for (const auto& e : dictionaryEntries(dict)) {
            auto it = byHandle.find(e.second);
            if (it == byHandle.end() || it->second->type() != "LAYOUT") {
                msg.push_back(dxfMessageAt(dict.line, L"layout \"" + e.first + L"\" is not in the file; left out"));
                continue;
            }
            const DxfRecord& r = *it->second;
            fill(r);
            kvdbi::FileLayout layout;
            layout.name = e.first;
            uint64_t block = 0;
            bool ours = false; // the groups of the layout's own subclass
            for (const auto& g : f.items()) {
                if (g.first == 100) ours = g.second == L"AcDbLayout";
                else if (ours && g.first == 1 && !g.second.empty()) layout.name = g.second;
                else if (ours && g.first == 71) layout.tab = static_cast<int>(f.toInt(g.second));
                else if (ours && g.first == 330) (void)parseHex(kv::toUtf8(g.second), block); // no number: missing
            }
            layout.block = block ? foreign(block) : KvDbObjectId();
            bool isLayoutBlock = false;
            if (KvDbBlockTableRecord* b = nullptr; kvdbOpenObject(b, layout.block, KvDb::kForRead) == Korv::eOk) {
                isLayoutBlock = b->isLayout();
                b->close();
            }
            const std::wstring what = L"layout \"" + layout.name + L"\"";
            if (!isLayoutBlock) {
                msg.push_back(dxfMessageAt(r.line, what + L": its block record is missing; left out"));
                continue;
            }
            if (std::any_of(found.begin(), found.end(), [&](const kvdbi::FileLayout& o) {
                    return kvdbi::compareNoCase(o.name, layout.name) == 0 || o.block == layout.block;
                })) {
                msg.push_back(dxfMessageAt(r.line, what + L": its name or block record is another layout's; left out"));
                continue;
            }
            found.push_back(std::move(layout));
        }
        if (found.empty()) return;
        if (kvdbi::takeFileLayouts(db, found) != Korv::eOk)
            msg.push_back(dxfMessageAt(dict.line, L"the file's layouts could not be taken in full"));
    }

    // Dictionaries and xrecords of the OBJECTS section: the extension
    // dictionaries of the entities and the named-objects dictionary's own entries.
    void objects() {
        std::unordered_map<uint64_t, const DxfRecord*> byHandle;
        const DxfRecord* root = nullptr;
        const DxfRecord* layoutDict = nullptr; // "ACAD_LAYOUT", read once the dictionary is closed
        for (const DxfRecord& r : p.records) {
            if (r.section != kSecObjects) continue;
            if (uint64_t h = handleOf(r)) byHandle[h] = &r;
            if (!root && r.type() == "DICTIONARY") root = &r;
        }
        std::function<void(KvDbDictionary*, const DxfRecord&, int, bool)> entries = [&](KvDbDictionary* dict,
                                                                                        const DxfRecord& r, int depth,
                                                                                        bool top) {
            for (auto& e : dictionaryEntries(r)) {
                // Plot settings are the drawing's own; the layouts are read on their own.
                if (top && e.first == L"ACAD_LAYOUT") {
                    auto it = byHandle.find(e.second);
                    if (it != byHandle.end() && it->second->type() == "DICTIONARY") layoutDict = it->second;
                    continue;
                }
                if (top && (e.first == L"ACAD_PLOTSETTINGS" || e.first == L"ACAD_PLOTSTYLENAME")) continue;
                auto it = byHandle.find(e.second);
                if (it == byHandle.end()) continue;
                const DxfRecord& child = *it->second;
                KvDbObjectId existing;
                if (dict->getAt(e.first.c_str(), existing) == Korv::eOk) continue;
                if (child.type() == "XRECORD") {
                    fill(child);
                    size_t from = 0;
                    auto& items = f.items();
                    while (from < items.size() && !(items[from].first == 100 && items[from].second == L"AcDbXrecord"))
                        ++from;
                    if (from < items.size()) ++from;
                    if (from < items.size() && items[from].first == 280) ++from;
                    std::vector<KvDbItem> data;
                    kvdbi::itemsFromGroups(items, from, items.size(), data, [this](uint64_t h) { return foreign(h); });
                    auto* x = new KvDbXrecord();
                    resbuf* chain = kvdbi::chainFromItems(data);
                    Korv::ErrorStatus es = x->setFromRbChain(chain);
                    kvutRelRb(chain);
                    KvDbObjectId id;
                    if (es != Korv::eOk || dict->setAt(e.first.c_str(), x, id) != Korv::eOk) {
                        delete x;
                        msg.push_back(dxfMessageAt(child.line, L"xrecord \"" + e.first + L"\" could not be added"));
                        continue;
                    }
                    byForeignHandle[e.second] = id;
                    x->close();
                } else if (child.type() == "DICTIONARY" && depth < 16) {
                    auto* d = new KvDbDictionary();
                    KvDbObjectId id;
                    if (dict->setAt(e.first.c_str(), d, id) != Korv::eOk) {
                        delete d;
                        continue;
                    }
                    byForeignHandle[e.second] = id;
                    entries(d, child, depth + 1, false);
                    d->close();
                } else {
                    std::vector<KvDbDxfFiler::Item> groups;
                    keptGroups(codec, child, false, groups);
                    auto* po = new KvDbProxyObject();
                    setupProxy(po->proxyData(), wide(child.type()), std::move(groups));
                    KvDbObjectId id;
                    if (dict->setAt(e.first.c_str(), po, id) != Korv::eOk) {
                        delete po;
                        ++left[wide(child.type())];
                        continue;
                    }
                    byForeignHandle[e.second] = id;
                    proxies.push_back(id);
                    po->close();
                }
            }
        };
        for (const PendingXdict& x : xdicts) {
            auto it = byHandle.find(x.dict);
            if (it == byHandle.end()) continue;
            KvDbObject* owner = nullptr;
            if (kvdbOpenObject(owner, x.owner, KvDb::kForWrite) != Korv::eOk) continue;
            if (owner->createExtensionDictionary() == Korv::eOk || !owner->extensionDictionary().isNull()) {
                KvDbDictionary* d = nullptr;
                if (kvdbOpenObject(d, owner->extensionDictionary(), KvDb::kForWrite) == Korv::eOk) {
                    entries(d, *it->second, 0, false);
                    d->close();
                }
            }
            owner->close();
        }
        if (root) {
            KvDbDictionary* nod = nullptr;
            if (kvdbOpenObject(nod, m->nod, KvDb::kForWrite) == Korv::eOk) {
                entries(nod, *root, 0, true);
                nod->close();
            }
            if (layoutDict) layouts(*layoutDict, byHandle);
        }
    }

    void run() {
        kvdbi::buildDefaultDrawing(db);
        modelSpace = db->modelSpaceId();
        paperSpace = db->paperSpaceId();
        byLayer = db->byLayerLinetype();
        tables();
        readMlineStyles();
        entities();
        mapRecordHandles();
        objects();
        translateProxyPointers();
        translateDimStylePointers();
        setMlineStyles();
        setOwnRecords();
        for (auto& k : kept)
            msg.push_back(L"kept as proxy with all its groups: " + k.first + L" (" + std::to_wstring(k.second) + L")");
        for (auto& u : left) msg.push_back(L"left out: " + u.first + L" (" + std::to_wstring(u.second) + L")");
        for (auto& t : leftGroups) {
            std::wstring line = L"groups left out of " + t.first + L":";
            for (auto& c : t.second) line += L" " + std::to_wstring(c.first) + L" (" + std::to_wstring(c.second) + L")";
            msg.push_back(line);
        }
    }
};

} // namespace

// ---- our own files -------------------------------------------------------------------------------
namespace {

// Entities that we wrote with their groups only: proxies again.
void markKeptGroups(Parsed& p) {
    auto member = [](const DxfRecord& r) {
        return r.type() == "VERTEX" || r.type() == "ATTRIB" || r.type() == "SEQEND";
    };
    for (size_t i = 0; i < p.records.size(); ++i) {
        DxfRecord& r = p.records[i];
        if (r.hasFiled || !r.handle() ||
            (r.section != kSecEntities && r.section != kSecBlocks && r.section != kSecObjects))
            continue;
        if (r.type() == "BLOCK" || r.type() == "ENDBLK" || member(r)) continue;
        r.raw = true;
        r.o().rawEnd = i;
        while (r.o().rawEnd + 1 < p.records.size() && member(p.records[r.o().rawEnd + 1]) &&
               !p.records[r.o().rawEnd + 1].hasFiled) {
            ++r.o().rawEnd;
            if (p.records[r.o().rawEnd].type() == "SEQEND") break;
        }
    }
}

// `references`: the block references made, in the order they were read.
void readOwn(KvDbDatabase* db, Parsed& p, const kvdbi::DxfCodec& codec,
             const std::map<std::wstring, ClassInfo>& classes, uint64_t seed, std::vector<std::wstring>& msg,
             std::vector<KvDbObjectId>& references) {
    KvDbDatabaseImp* m = db->imp();
    markKeptGroups(p);
    std::unordered_map<uint64_t, DxfRecord*> byHandle;
    for (DxfRecord& r : p.records) {
        // Every record we write has its handle: one without (its group 5 is no
        // number) cannot be found by its owner, which would keep a dangling entry.
        if (r.hasFiled && r.handle() == 0) p.damage(r.line, wide(r.type()) + L" has no handle; it was left out");
        if ((!r.hasFiled && !r.raw) || r.handle() == 0) continue;
        if (!byHandle.emplace(r.handle(), &r).second) {
            msg.push_back(dxfMessageAt(r.line, L"handle used twice; the object was left out"));
            continue;
        }
        seed = std::max(seed, r.handle() + 1);
    }
    m->handseed = std::max<uint64_t>(seed, 1);
    // The stubs are made in the order of the records' map, the index takes
    // them in handle order.
    std::vector<std::pair<uint64_t, KvDbStub*>> stubs;
    stubs.reserve(byHandle.size());
    for (auto& e : byHandle) {
        KvDbStub* s = kvdbi::newStub(db, e.first);
        s->flags |= KvDbStub::kPendingRead;
        stubs.emplace_back(e.first, s);
    }
    std::sort(stubs.begin(), stubs.end());
    m->byHandle.reserve(stubs.size());
    for (const auto& e : stubs) m->byHandle.insert(e.first, e.second);
    auto idOf = [db](uint64_t h) {
        KvDbObjectId id;
        if (h) (void)db->getKvDbObjectId(id, true, KvDbHandle(h)); // an unknown handle gives the null id
        return id;
    };
    std::function<void(KvDbStub*)> load = [&](KvDbStub* stub) {
        stub->flags &= ~KvDbStub::kPendingRead;
        auto it = byHandle.find(stub->handle);
        if (it == byHandle.end()) return;
        DxfRecord& r = *it->second;
        byHandle.erase(it);
        std::wstring type = wide(r.type());
        // The class the record names; older files name it by the type alone.
        OwnData& od = r.o();
        KvRxClass* cls = od.filedClass.empty() ? nativeClass(r) : kvrxFindKvRxClass(od.filedClass.c_str());
        ClassInfo info;
        auto ci = classes.find(type);
        if (!cls && ci != classes.end()) {
            info = ci->second;
            cls = kvrxFindKvRxClass(info.name.c_str());
        } else if (!cls) {
            info.name = od.filedClass.empty() ? type : od.filedClass;
            info.entity = r.section == kSecEntities || r.section == kSecBlocks;
            if (info.name.rfind(kvdbi::kDxfGroupsPrefix, 0) == 0) info.app = L"DXF";
        }
        std::vector<KvDbItem> xdata;
        if (!od.xdata.empty()) {
            kvdbi::ItemFiler xf(KvDb::kFileFiler, kvdbi::ItemFiler::kFile, db);
            xf.setInput(od.xdata.data(), od.xdata.size());
            if (kvdbi::readItems(&xf, xdata) != Korv::eOk) xdata.clear();
        }
        auto attachTo = [&](KvDbObject* obj) {
            stub->object = obj;
            m->classesMet.met(obj->isA());
            KvDbObjectState* st = obj->state();
            st->stub = stub;
            st->owner = idOf(od.owner);
            st->xdict = idOf(od.xdict);
            st->clearPersistentReactors();
            for (uint64_t h : od.reactors) st->rare().persistentReactors.push_back(idOf(h));
            st->setXdata(xdata);
        };
        KvDbObject* obj = nullptr;
        int reason = 0;
        if (r.raw) {
            std::vector<KvDbDxfFiler::Item> groups;
            size_t index = static_cast<size_t>(&r - p.records.data());
            for (size_t k = index; k <= r.o().rawEnd; ++k) keptGroups(codec, p.records[k], k != index, groups);
            info.name = kvdbi::kDxfGroupsPrefix + type;
            info.app = L"DXF";
            info.entity = r.section != kSecObjects;
            auto c = classes.find(type);
            if (c != classes.end()) {
                info.name += L":" + c->second.name;
                info.app = c->second.app;
                info.flags = c->second.flags;
            }
            od.data = kvdbi::groupsToBytes(groups);
            cls = nullptr;
        }
        if (cls && cls->constructor() && cls->isDerivedFrom(KvDbObject::desc())) {
            obj = KvDbObject::cast(cls->create());
            if (obj) {
                attachTo(obj);
                if (KvDbBlockReference::cast(obj)) references.push_back(KvDbObjectId(stub));
                Korv::ErrorStatus es = kvdbi::readRecordFields(obj, stub, db, od.data.data(), od.data.size());
                if (es != Korv::eOk) reason = es;
            }
        }
        if (!obj) {
            KvDbProxyData* d;
            if (info.entity || (cls && cls->isDerivedFrom(KvDbEntity::desc()))) {
                auto* pe = new KvDbProxyEntity();
                d = &pe->proxyData();
                d->isEntity = true;
                obj = pe;
            } else {
                auto* po = new KvDbProxyObject();
                d = &po->proxyData();
                obj = po;
            }
            d->className = info.name.empty() && cls ? cls->name() : info.name;
            d->dxfName = type;
            d->appName = info.app;
            d->proxyFlags = info.flags;
            d->reason = reason;
            d->data = od.data;
            attachTo(obj);
            m->proxies++;
            if (!kvdbi::isDxfGroupsProxy(d))
                msg.push_back(dxfMessageAt(r.line, L"object " + kv::fromUtf8(hexOf(r.handle())) + L" of class " +
                                                       d->className + L" kept as a proxy"));
        }
    };
    m->loader = load;
    std::vector<uint64_t> order;
    for (auto& e : byHandle) order.push_back(e.first);
    for (uint64_t h : order) {
        KvDbStub* s = m->byHandle.find(h);
        if (s->flags & KvDbStub::kPendingRead) load(s);
    }
    m->loader = nullptr;
    // The tables and the named-objects dictionary.
    for (const DxfRecord& r : p.records) {
        if (!r.hasFiled || !r.handle()) continue;
        KvRxClass* c = nativeClass(r);
        KvDbObjectId id = idOf(r.handle());
        if (r.type() == "TABLE") {
            KvDbObject* o = kvdbi::liveObject(id);
            // A table lists only the records the file holds.
            if (auto* t = KvDbSymbolTable::cast(o))
                if (int n = kvdbi::dropMissingRecords(t))
                    p.damage(r.line, L"table " + tableName(r) + L" lists " + std::to_wstring(n) +
                                         L" records the file lacks; they were taken off");
            if (auto* t = KvDbSymbolTable::cast(o))
                if (int n = kvdbi::dropForeignRecords(t))
                    p.damage(r.line, L"table " + tableName(r) + L" lists " + std::to_wstring(n) +
                                         L" objects that are no records of its kind; they were taken off");
            if (KvDbBlockTable::cast(o)) m->blockTable = id;
            else if (KvDbLayerTable::cast(o)) m->layerTable = id;
            else if (KvDbLinetypeTable::cast(o)) m->linetypeTable = id;
            else if (KvDbTextStyleTable::cast(o)) m->textStyleTable = id;
            else if (KvDbDimStyleTable::cast(o)) m->dimStyleTable = id;
            else if (KvDbRegAppTable::cast(o)) m->regAppTable = id;
            else if (KvDbViewTable::cast(o)) m->viewTable = id;
            else if (KvDbUCSTable::cast(o)) m->ucsTable = id;
            else if (KvDbViewportTable::cast(o)) m->viewportTable = id;
        } else if (c == KvDbDictionary::desc() && (!r.own || r.own->owner == 0) && m->nod.isNull() &&
                   KvDbDictionary::cast(kvdbi::liveObject(id))) {
            // Only a dictionary that read as one is the drawing's: one whose filed data is
            // damaged is kept with its groups, and the drawing lacks its named-objects dictionary.
            m->nod = id;
        }
    }
    // Records that no table lists would be lost with the next save.
    if (const size_t unlisted = kvdbi::unlistedRecords(db).size())
        p.damage(p.lastGroupLine, std::to_wstring(unlisted) + L" symbol records are listed by no table");
    KvDbObjectId tables[] = {m->blockTable,  m->layerTable, m->linetypeTable, m->textStyleTable, m->dimStyleTable,
                             m->regAppTable, m->viewTable,  m->ucsTable,      m->viewportTable,  m->nod};
    if (std::any_of(std::begin(tables), std::end(tables), [](const KvDbObjectId& id) { return id.isNull(); }))
        p.damage(p.lastGroupLine, L"the drawing's tables or named-objects dictionary are missing");
    // A damaged file: the blocks list only the entities that were read.
    if (p.damaged) {
        for (const auto& e : m->byHandle) {
            auto* b = KvDbBlockTableRecord::cast(e.second->object);
            if (!b) continue;
            auto& owned = b->ownedEntities();
            owned.erase(std::remove_if(owned.begin(), owned.end(),
                                       [](const KvDbObjectId& id) { return !id.stub() || !id.stub()->object; }),
                        owned.end());
        }
    }
    // A damaged drawing gets what a new one has and it lacks, as an audit gives
    // it, so that what it saves is sound. Without its block table it does not open.
    if (p.damaged && !m->blockTable.isNull()) {
        std::vector<std::wstring> made, moved;
        kvdbi::completeDrawing(db, &made, &moved);
        auto listOf = [](const std::vector<std::wstring>& items) {
            std::wstring list;
            for (const std::wstring& what : items) list += (list.empty() ? L"" : L", ") + what;
            return list;
        };
        if (!made.empty()) msg.push_back(L"repaired: made " + listOf(made));
        if (!moved.empty()) msg.push_back(L"repaired: put into their tables: " + listOf(moved));
    }
}

} // namespace

const std::vector<std::wstring>& KvDbDatabase::dxfInMessages() const { return mImp->dxfMessages; }

Korv::ErrorStatus KvDbDatabase::dxfIn(const wchar_t* fileName, const wchar_t* logFileName) {
    kvdbi::HostReadScope hostReads; // names of records are looked up without opening them
    kvdbi::ReadingAsWorking reading(this);
    mImp->dxfMessages.clear();
    if (!fileName || !*fileName) return Korv::eBadInput;
    if (!mImp->byHandle.empty()) return Korv::eInvalidDrawing;
    std::string native = kv::WinPath::toNative(fileName);
    struct stat sb;
    if (stat(native.c_str(), &sb) != 0) return Korv::eAlreadyOpen; // 76: not found
    if (S_ISDIR(sb.st_mode)) return Korv::eIsDirectory;
    if (!S_ISREG(sb.st_mode)) return Korv::eAlreadyOpen;
    // The whole file in one buffer, read without filling it first, in the
    // memory the thread's previous file used (its pages are touched once).
    kvdbi::ByteSink buffer;
    kvdbi::KeptBuffer keptFile(buffer, kvdbi::KeptBuffer::kFile);
    size_t size = 0;
    {
        const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return Korv::eFileAccess;
        size_t capacity = static_cast<size_t>(sb.st_size) + 1 + kTextSlack;
        buffer.clear();
        buffer.grow(capacity);
        for (;;) {
            if (size == capacity) { // the file grew since it was measured
                buffer.grow(capacity);
                capacity *= 2;
            }
            const ssize_t got = ::read(fd, buffer.data() + size, capacity - size);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            size += static_cast<size_t>(got);
        }
        ::close(fd);
        if (capacity - size < kTextSlack) buffer.grow(kTextSlack); // the file grew to fill it
        std::memset(buffer.data() + size, 0, kTextSlack);
    }
    const std::string_view text(reinterpret_cast<const char*>(buffer.data()), size);
    if (std::memchr(text.data(), '\0', text.size())) {
        mImp->dxfMessages.push_back(L"binary data: not an ASCII DXF file");
        return Korv::eWrongFileFormat;
    }
    std::vector<DxfRecord> records;
    GroupList groups;
    kvdbi::KeptArray<std::vector<DxfRecord>> lentRecords(records);
    kvdbi::KeptArray<GroupList> lentGroups(groups);
    Parsed p(records, groups);
    scan(text, p);
    std::vector<std::wstring>& msg = p.messages;
    if (!p.sawSection) {
        msg.push_back(L"no SECTION: not a DXF file");
        mImp->dxfMessages = msg;
        return Korv::eWrongFileFormat;
    }
    auto headerValue = [&](const char* name, std::wstring& v) {
        for (const HeaderVar& h : p.header)
            if (h.name == name) {
                v = wide(trimmed(h.value));
                return true;
            }
        return false;
    };
    long long iv = 0;
    std::wstring hv;
    auto headerInt = [&](const char* name, int& target) {
        if (headerValue(name, hv) && parseInt(kv::toUtf8(hv), iv)) target = static_cast<int>(iv);
    };

    // The texts: UTF-8 from R2007 (AC1021) on, before in the declared code page.
    kvdbi::DxfCodec codec;
    std::wstring version;
    if (headerValue("$ACADVER", version) && version.size() == 6 && version.rfind(L"AC", 0) == 0 &&
        std::wcstol(version.c_str() + 2, nullptr, 10) >= 1021) {
        codec.utf8 = true;
        codec.codePage = kv::kCodePageUtf8;
    }
    if (headerValue("$DWGCODEPAGE", hv)) {
        unsigned cp = kvdbi::codePageOfName(hv);
        if (!cp) msg.push_back(L"code page " + hv + L" is unknown: texts are read as ANSI_1252");
        else if (!codec.utf8) codec.codePage = cp;
        if (cp && cp != kv::kCodePageUtf8) mImp->codepage = static_cast<int>(cp);
        if (cp == kv::kCodePageUtf8 && !codec.utf8) codec.utf8 = true;
    }

    // Our own file: every table and object carries its filed data.
    bool own = false;
    for (DxfRecord& r : p.records) {
        if (r.type() != "TABLE") continue;
        digest(r, msg);
        if (r.hasFiled && nativeClass(r) == KvDbBlockTable::desc()) own = true;
    }
    if (own)
        for (DxfRecord& r : p.records)
            if (r.type() != "TABLE") digest(r, msg);

    std::map<std::wstring, ClassInfo> classes;
    KvDbDxfFiler cf(this);
    for (const DxfRecord& r : p.records) {
        if (r.section != kSecClasses || r.type() != "CLASS") continue;
        auto& items = cf.mutableItems();
        items.clear();
        for (const Group& g : r.groups()) {
            items.emplace_back(g.code, std::wstring());
            codec.decode(g.value(), items.back().second);
        }
        std::wstring dxf, name, app;
        cf.find(1, dxf);
        cf.find(2, name);
        cf.find(3, app);
        if (dxf.empty() || name.empty()) {
            msg.push_back(dxfMessageAt(r.line, L"class without DXF or class name; skipped"));
            continue;
        }
        classes[dxf] = {name, app, static_cast<int>(cf.getInt(90)), cf.getInt(281) != 0};
    }

    // The block references read.
    std::vector<KvDbObjectId> references;
    if (own) {
        uint64_t seed = 0;
        if (headerValue("$KVHANDSEED", hv)) (void)parseHex(kv::toUtf8(hv), seed); // no number: the records give it
        readOwn(this, p, codec, classes, seed, msg, references);
    } else {
        Importer imp(this, p, codec, msg, classes);
        imp.run();
        references = std::move(imp.references);
    }
    headerInt("$INSUNITS", mImp->insunits);
    headerInt("$MEASUREMENT", mImp->measurement);
    headerInt("$LUNITS", mImp->lunits);
    headerInt("$LUPREC", mImp->luprec);
    if (headerValue("$CLAYER", hv)) {
        KvDbObjectId l = recordByName(mImp->layerTable, hv);
        if (!l.isNull()) mImp->clayer = l;
    }
    if (mImp->clayer.isNull()) mImp->clayer = recordByName(mImp->layerTable, L"0");
    kvdbi::readTypedHeaderVars(
        this,
        [&](const char* name) -> const kvdbi::DxfHeaderValue* {
            for (const HeaderVar& h : p.header)
                if (h.name == name) return &h.typed;
            return nullptr;
        },
        msg);
    // Summary information and our header variables.
    std::wstring tag;
    for (const HeaderVar& h : p.header) {
        std::wstring name = wide(h.name), value;
        codec.decode(h.value, value);
        if (name == L"$CUSTOMPROPERTYTAG") {
            tag = value;
        } else if (name == L"$CUSTOMPROPERTY") {
            mImp->summary.custom.emplace_back(tag, value);
        } else if (name.rfind(kvdbi::kHeaderVarPrefix, 0) == 0) {
            std::wstring var = name.substr(std::wcslen(kvdbi::kHeaderVarPrefix));
            if (setHeaderVar(var.c_str(), value.c_str()) != Korv::eOk)
                msg.push_back(L"header variable " + var + L" could not be set");
        } else {
            for (const kvdbi::SummaryVar& v : kvdbi::summaryVars())
                if (name == v.name) mImp->summary.*(v.field) = value;
        }
    }
    if (mImp->textstyle.isNull()) mImp->textstyle = recordByName(mImp->textStyleTable, L"Standard");
    // A block that contains itself would take every walk into its blocks round for ever. The
    // read starts on an empty drawing, so its block references are those it read, and the walk
    // reads only them and the blocks: a file from elsewhere has them listed as they joined their
    // blocks. Our own files are read in no such order, but a block's list there is in the order
    // of its entities' handles: an entity joins a list only as a new object, at the list's end,
    // with the next handle the drawing gives (and a drawing's next handle is above all it holds),
    // and the list is filed as it stands. Sorted by handle, each block's references are in the
    // order the block lists them. A damaged file, whose lists were mended on reading, has the
    // walk over every entity of every block.
    if (own && p.damaged) {
        if (!references.empty()) (void)kvdb::repairBlockNesting(this, msg);
    } else {
        if (own)
            std::sort(references.begin(), references.end(),
                      [](const KvDbObjectId& a, const KvDbObjectId& b) { return a.stub()->handle < b.stub()->handle; });
        (void)kvdbi::repairBlockNesting(this, references, msg);
    }
    mImp->filename = fileName;
    mImp->modified = false;
    mImp->undoGroups.clear();
    // The damage comes first in the report.
    std::stable_partition(msg.begin(), msg.end(),
                          [](const std::wstring& s) { return s.find(L": damaged file: ") != std::wstring::npos; });
    mImp->dxfMessages = msg;
    if (logFileName && *logFileName) {
        FILE* log = std::fopen(kv::WinPath::toNative(logFileName).c_str(), "wb");
        if (log) {
            for (const std::wstring& line : msg) std::fprintf(log, "%s\n", kv::toUtf8(line).c_str());
            std::fclose(log);
        }
    }
    if (mImp->blockTable.isNull() || mImp->nod.isNull()) return Korv::eFileCorrupt;
    kvdbi::resolveAfterRead(this);
    return p.damaged ? Korv::eFileCorrupt : Korv::eOk;
}
