#pragma once
// What the DXF writer (Dxf.cpp), the reader (DxfRead.cpp) and the text helpers
// (DxfText.cpp) share. Host internals, not part of the interface.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "KvDbImp.h"
#include "kvdb/KvDbDxfFiler.h"
#include "kvdb/KvDbSummaryInfo.h"

class KvDbDimStyleTableRecord;
class KvDbEntity;

namespace kvdbi {

/// A value read from the file that the object refuses (out of its range) leaves the object's
/// default, as a group missing from the file does: the readers drop such a status here, on purpose.
inline void keepDefaultIfRefused(Korv::ErrorStatus) {}

// ---- numbers and handles as text ---------------------------------------------------------
std::string hexOf(uint64_t v);
bool parseDouble(std::string_view s, double& v);
/// parseDouble for the usual form only (a decimal of up to 15 digits and 22
/// places); false for any other text, which parseDouble may still read.
bool parseShortDecimal(std::string_view s, double& v);
/// The usual form itself, "-12.375" (no blanks, no '+'), exactly as the general
/// rule reads it: the digits and the power of ten are exact doubles, so their
/// quotient is the correctly rounded value. False for any other text. Inline:
/// every number of a file comes here first.
inline bool shortDecimal(std::string_view s, double& v) {
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char* p = s.data();
    const char* const e = p + s.size();
    const bool negative = p < e && *p == '-';
    if (negative) ++p;
    // Leading zeros, the whole digits, then the places, each in a loop of its
    // own; the counts are where each ends.
    const char* const zeros = p;
    while (p < e && *p == '0') ++p;
    const char* const whole = p;
    uint64_t digits = 0;
    unsigned d = 0;
    while (p < e && (d = static_cast<unsigned>(*p - '0')) < 10) {
        digits = digits * 10 + d;
        ++p;
    }
    std::ptrdiff_t count = p - whole, places = 0;
    if (p < e && *p == '.') {
        const char* const first = ++p;
        while (p < e && (d = static_cast<unsigned>(*p - '0')) < 10) {
            digits = digits * 10 + d;
            ++p;
        }
        places = p - first;
        count += places;
    }
    // Digits beyond 15 may have wrapped `digits` round: the count refuses them first.
    if (p != e || (whole == zeros && count == 0) || count > 15 || places > 22) return false;
    v = static_cast<double>(digits) / kPowers[places];
    if (negative) v = -v;
    return true;
}
bool parseInt(std::string_view s, long long& v);
bool parseHex(std::string_view s, uint64_t& v);
/// The value of each byte as a hex digit, 16 for a byte that is none.
struct HexDigits {
    uint8_t of[256];
    constexpr HexDigits() : of() {
        for (int c = 0; c < 256; ++c)
            of[c] = c >= '0' && c <= '9'   ? uint8_t(c - '0')
                    : c >= 'a' && c <= 'f' ? uint8_t(c - 'a' + 10)
                    : c >= 'A' && c <= 'F' ? uint8_t(c - 'A' + 10)
                                           : uint8_t(16);
    }
};
inline constexpr HexDigits kHexDigits{};
/// parseHex of a handle in the usual form, "1A3F" (1 to 16 hex digits, no
/// blanks), read here without a branch on each digit (digits and letters mix
/// in handles); any other text goes to parseHex. Inline: every entity's handle
/// comes here.
inline bool handleHex(std::string_view s, uint64_t& v) {
    if (s.empty() || s.size() > 16) return parseHex(s, v);
    uint64_t r = 0;
    unsigned none = 0;
    for (const char c : s) {
        const unsigned d = kHexDigits.of[static_cast<unsigned char>(c)];
        none |= d;
        r = r << 4 | (d & 15);
    }
    if (none & 16) return parseHex(s, v);
    v = r;
    return true;
}
inline bool parseDouble(const std::wstring& s, double& v) { return parseDouble(std::string(s.begin(), s.end()), v); }

// ---- text encoding -------------------------------------------------------------------------
/// How the texts of a file are stored: files before R2007 in the code page of
/// $DWGCODEPAGE with \U+XXXX for what it cannot hold, later ones in UTF-8.
struct DxfCodec {
    unsigned codePage = 1252;
    bool utf8 = false;
    /// Bytes of the file to text (escapes resolved); `out` keeps its capacity.
    void decode(std::string_view bytes, std::wstring& out) const;
    /// Text to bytes of the file.
    std::string encode(const std::wstring& text) const;
};
/// The text in capitals (names that compare without regard to case).
std::wstring upperCase(std::wstring s);
/// The code page number of a $DWGCODEPAGE value ("ANSI_1252", "DOS850" ...); 0 if unknown.
unsigned codePageOfName(const std::wstring& name);
/// The $DWGCODEPAGE value of a code page.
std::wstring nameOfCodePage(unsigned codePage);
/// Re-encodes UTF-8 text of the writer for the file.
std::string encodeOutput(const std::string& utf8, const DxfCodec& codec);

// ---- items as text ------------------------------------------------------------------------
/// Group items (code, value) to text and back: how a proxy that keeps the groups
/// of a foreign entity stores them.
std::vector<uint8_t> groupsToBytes(const std::vector<KvDbDxfFiler::Item>& items);
bool groupsFromBytes(const std::vector<uint8_t>& data, std::vector<KvDbDxfFiler::Item>& items);
/// The class name prefix of such proxies ("DxfGroups.3DSOLID").
extern const wchar_t* const kDxfGroupsPrefix;
bool isDxfGroupsProxy(const KvDbProxyData* d);

/// Typed items (extended data, xrecords) from group items and back; handles of
/// the file go through `handleOf` (null id when unknown).
void itemsFromGroups(const std::vector<KvDbDxfFiler::Item>& groups, size_t from, size_t to, std::vector<KvDbItem>& out,
                     const std::function<KvDbObjectId(uint64_t)>& handleOf);
void groupsFromItems(const std::vector<KvDbItem>& items, KvDbDxfFiler* f);

// ---- the DXF forms of the classes ------------------------------------------------------------
struct DxfForm {
    const wchar_t* type;
    KvRxClass* (*cls)();
    std::function<void(const KvDbObject*, KvDbDxfFiler*)> out;
    std::function<void(KvDbObject*, KvDbDxfFiler*)> in;
    /// The group codes `in` takes (besides the common entity groups); others are reported.
    std::vector<int> codes;
    /// When set: whether the host can hold the record's groups exactly; a record
    /// it cannot hold is kept as a proxy with all its groups.
    bool (*fits)(const KvDbDxfFiler*) = nullptr;
    /// When set: the class a record makes (one DXF type for several classes).
    KvRxClass* (*pick)(const KvDbDxfFiler*) = nullptr;
    /// When set: whether an object goes out in this form (else as our own class).
    bool (*writes)(const KvDbObject*) = nullptr;
    /// When set: makes the object of a record instead of its class's
    /// constructor, sized for the record's groups (so that `in` need not grow
    /// it step by step).
    KvDbObject* (*make)(const KvDbDxfFiler*) = nullptr;
};
const DxfForm* formOf(const KvDbObject* o);
const DxfForm* formOf(const std::wstring& type);

/// The common groups of an entity record a one-pass reader read: the first layer,
/// linetype and space groups as the file has them, the numbers read.
struct DxfPlainCommon {
    const KvDbDxfFiler::RawItem *layer = nullptr, *linetype = nullptr, *space = nullptr;
    long long color = 256, weight = -1, visibility = 0; // by layer, by layer, visible
    double scale = 1.0;
};
/// Reads a plain record of its type (its groups after the type) in one pass into a new
/// entity, as the general way would make it; null for any other record, which the general
/// way then reads (and refuses or reports as ever). Makes nothing else.
using DxfPlainReader = KvDbEntity* (*)(const KvDbDxfFiler::RawItem* groups, size_t count, DxfPlainCommon& common,
                                       const DxfCodec& codec, KvDbDatabase* db);
/// The one-pass reader of a DXF type; null for a type that has none.
DxfPlainReader plainReaderOf(const std::wstring& type);
/// An integer group's value of plain text, as the filer reads it; false for any other.
bool plainInt(std::string_view s, long long& v);

/// Multilines: the element offsets and name of a style kept from another file
/// (a proxy of its MLINESTYLE groups); false for any other object.
bool mlineStyleOffsets(KvDbObjectId style, std::vector<double>& offsets, std::wstring& name);
/// The direction and miter of each vertex of a multiline, and by how much the
/// miter stretches an element's offset there.
struct MlineFrame {
    KvGeVector3d direction, miter;
    double stretch = 1;
};
std::vector<MlineFrame> mlineFrames(const std::vector<KvGePoint3d>& vertices, bool closed, const KvGeVector3d& normal);
/// The elements' offsets a multiline record gives (empty when it has no form
/// here or fewer than two vertices).
std::vector<double> mlineFileOffsets(const KvDbDxfFiler* f);
/// The elements' offsets from the reference line the justification puts them on, scaled.
std::vector<double> mlineElementOffsets(const std::vector<double>& styleOffsets, int justification, double scale);

/// A dimension's own records go out and come in as the standard dimension-style overrides: the
/// list "DSTYLE" { 1070 code, 1005 handle ... } of the "ACAD" extended data. The codes are the
/// DIMSTYLE ones: the text style, then the arrow blocks in the order of KvDbDimension::ArrowBlock
/// (both ends, first, second, leader).
inline constexpr int kDimTextStyleCode = 340;
inline constexpr int kDimArrowCodes[4] = {342, 343, 344, 341};
/// The "{" and "}" items of the "ACAD" "DSTYLE" list in extended data; false without one.
bool dimStyleOverrideList(const std::vector<KvDbItem>& xdata, size_t& open, size_t& close);
/// Extended data with the (code, id) overrides put into its "ACAD" "DSTYLE" list (the handle of
/// the id as the text of the 1005 group): pairs of these
/// codes already there go, a list or an "ACAD" block it lacks is added; codes with a null id are
/// only taken out.
void putDimStyleOverrides(std::vector<KvDbItem>& xdata, const std::vector<std::pair<int, KvDbObjectId>>& overrides);

/// Dimension styles: after the name and flags, the seven lengths the host
/// models, then the groups it keeps as they came.
/// The oldest form (AC1009) has the lengths only.
void dimStyleOut(const KvDbDimStyleTableRecord* style, KvDbDxfFiler* f, bool oldest = false);
/// Takes the lengths and keeps the other settings of a DIMSTYLE record (the
/// filer holds its groups); the groups of lengths the style refuses (no number,
/// negative) go to `refused`, the style keeps its value for them.
void dimStyleIn(KvDbDimStyleTableRecord* style, const KvDbDxfFiler* f, std::vector<KvDbDxfFiler::Item>& refused);
/// Group codes whose values are handles of objects (pointers, owners).
inline bool isPointerCode(int c) {
    return (c >= 320 && c <= 369) || (c >= 390 && c <= 399) || (c >= 480 && c <= 481) || c == 1005;
}

std::wstring recordName(KvDbObjectId id);
KvDbObjectId recordByName(KvDbObjectId table, const std::wstring& name);
KvDbObject* liveObject(KvDbObjectId id);
/// Layer, linetype, colour ... of an entity (not the layer: the reader sets it);
/// `fresh`: a new entity whose properties have their initial values.
void entityCommonIn(KvDbEntity* e, KvDbDxfFiler* f, bool fresh = false);
/// The same of values read already (colour index 62, true colour 420 or -1, line weight 370,
/// linetype scale 48, visibility 60).
void entityCommonValues(KvDbEntity* e, long long index, long long rgb, long long weight, double scale,
                        long long visibility, bool fresh);

std::wstring dxfMessageAt(int line, const std::wstring& text);

/// The texts of the summary information and the header variables of our own
/// (not DXF) names travel as header variables "$KV..." (custom properties as
/// $CUSTOMPROPERTYTAG/$CUSTOMPROPERTY pairs).
struct SummaryVar {
    const wchar_t* name;
    std::optional<std::wstring> KvDbDatabaseSummaryInfo::Fields::*field;
};
const std::vector<SummaryVar>& summaryVars();
extern const wchar_t* const kHeaderVarPrefix;

/// One header variable as a DXF file gives it: its first value and, for points and colours,
/// the 20, 30 and 420 values that follow it.
struct DxfHeaderValue {
    std::string_view value, y, z, trueColor;
};
/// The DXF group code of a typed header variable (KvDbHeaderVars.def) by its name; 0 for a
/// name that has none, which then travels among our own "$KV_" variables.
int typedHeaderDxfCode(const std::wstring& name);
/// Writes the typed header variables (the AC1009 form only those it has), extents apart.
void writeTypedHeaderVars(const KvDbDatabase* db, KvDbDxfFiler& f, bool oldest);
/// Sets each typed header variable that `find` gives; an unreadable one is reported.
void readTypedHeaderVars(KvDbDatabase* db, const std::function<const DxfHeaderValue*(const char*)>& find,
                         std::vector<std::wstring>& messages);

} // namespace kvdbi
