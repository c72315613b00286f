// ASCII DXF out and in. Every object written here carries its filed data (and
// extended data) in a subclass of its own, so our files read back exactly;
// files written elsewhere come in through the DXF forms of the classes.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <set>
#include <type_traits>
#include <unordered_map>

#include "DxfImp.h"
#include "KvDbImp.h"
#include "kvbase/WinPath.h"
#include "kvbase/codepage.h"
#include "kvge/KvGeCircArc2d.h"
#include "kvge/KvGeEllipArc2d.h"
#include "kvge/KvGeSpline2d.h"
#include "kvge/KvGeLinearEnt2d.h"
#include "kvbase/strings.h"
#include "kvdb/KvDbAtomicFile.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbDxfFiler.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbLayout.h"
#include "kvdb/KvDbProxy.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbXrecord.h"

KV_DEFINE_MEMBERS(KvDbDxfFiler, KvRxObject)

using kvdbi::hexOf;
using kvdbi::parseDouble;
using kvdbi::parseInt;

namespace {
std::string fmtDouble(double v, int precision) {
    char b[64];
    auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::general, precision < 1 ? 16 : precision);
    std::string s(b, r.ptr);
    if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
    return s;
}
} // namespace

// ---- the filer -------------------------------------------------------------------------
KvDbDxfFiler::KvDbDxfFiler(KvDbDatabase* db, int precision) : mDb(db), mPrecision(precision) {}
KvDbDxfFiler::~KvDbDxfFiler() = default;
Korv::ErrorStatus KvDbDxfFiler::writeItem(int code, const wchar_t* value) {
    // Filers other than file filers hand their items back to a reader.
    if (mType != KvDb::kFileFiler) mutableItems().emplace_back(code, value ? value : L"");
    char b[16];
    std::snprintf(b, sizeof b, "%3d\n", code);
    mOut += b;
    std::string v = kv::toUtf8(value ? value : L"");
    for (char& c : v)
        if (c == '\n' || c == '\r') c = ' ';
    mOut += v;
    mOut += '\n';
    return Korv::eOk;
}
Korv::ErrorStatus KvDbDxfFiler::writeInt(int code, long long value) {
    return writeItem(code, kv::fromUtf8(std::to_string(value)));
}
Korv::ErrorStatus KvDbDxfFiler::writeDouble(int code, double value) {
    return writeItem(code, kv::fromUtf8(fmtDouble(value, mPrecision)));
}
Korv::ErrorStatus KvDbDxfFiler::writePoint3d(int code, const KvGePoint3d& p) {
    writeDouble(code, p.x);
    writeDouble(code + 10, p.y);
    return writeDouble(code + 20, p.z);
}
Korv::ErrorStatus KvDbDxfFiler::writeVector3d(int code, const KvGeVector3d& v) {
    writeDouble(code, v.x);
    writeDouble(code + 10, v.y);
    return writeDouble(code + 20, v.z);
}
Korv::ErrorStatus KvDbDxfFiler::writeObjectId(int code, KvDbObjectId id) {
    uint64_t h = (!id.isNull() && id.database() == mDb && !id.isErased()) ? id.handle().value() : 0;
    return writeItem(code, kv::fromUtf8(hexOf(h)));
}
bool KvDbDxfFiler::find(int code, std::wstring& value, size_t from) const {
    if (mRaw) {
        size_t i = from == 0 ? firstRaw(code) : from;
        while (i < mRawCount && mRaw[i].code != code) ++i;
        if (i >= mRawCount) return false;
        mDecode(mDecodeContext, mRaw[i].value(), value);
        return true;
    }
    for (size_t i = from; i < mItems.size(); ++i)
        if (mItems[i].first == code) {
            value = mItems[i].second;
            return true;
        }
    return false;
}
namespace {
// A number's text narrowed without allocating; false for a text too long to be one.
bool narrow(const std::wstring& w, char (&buf)[80], std::string_view& out) {
    if (w.size() >= sizeof buf) return false;
    for (size_t i = 0; i < w.size(); ++i) {
        if (w[i] > 0x7F) return false;
        buf[i] = static_cast<char>(w[i]);
    }
    out = std::string_view(buf, w.size());
    return true;
}
bool wideDouble(const std::wstring& w, double& v) {
    char buf[80];
    std::string_view s;
    return narrow(w, buf, s) && parseDouble(s, v);
}
bool wideInt(const std::wstring& w, long long& v) {
    char buf[80];
    std::string_view s;
    return narrow(w, buf, s) && parseInt(s, v);
}
// Whether the file's text of a value reads as its wide text does: short,
// plain ASCII and no escapes (a number is read from it directly then).
bool plainText(std::string_view s) {
    if (s.size() >= 80) return false;
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\\') return false;
    return true;
}
} // namespace
void KvDbDxfFiler::setRawItems(const RawItem* items, size_t count, Decoder decode, const void* context) {
    mRaw = items;
    mRawCount = count;
    mDecode = decode;
    mDecodeContext = context;
    mPos = 0;
    mCanPushBack = false;
    if (!mFirstOf) mFirstOf.reset(new uint64_t[kGroupCodes]());
    if (++mRecord == 0) { // the numbers came round: no entry may pass for this record's
        std::fill(mFirstOf.get(), mFirstOf.get() + kGroupCodes, uint64_t(0));
        mRecord = 1;
    }
    // Written from the last group to the first, so that the first of a code
    // stays (the index is read only for fewer groups than 2^32 - 1).
    const uint64_t record = uint64_t(mRecord) << 32;
    if (count >= 0xFFFFFFFFu) return;
    for (size_t i = count; i-- > 0;) {
        const unsigned c = items[i].code;
        if (c < unsigned(kGroupCodes)) mFirstOf[c] = record | i;
    }
}
size_t KvDbDxfFiler::itemIndexOf(int code) const {
    size_t i = 0;
    while (i < mItems.size() && mItems[i].first != code) ++i;
    return i;
}
void KvDbDxfFiler::decodeAll() const {
    mItems.resize(mRawCount);
    for (size_t i = 0; i < mRawCount; ++i) {
        mItems[i].first = mRaw[i].code;
        mDecode(mDecodeContext, mRaw[i].value(), mItems[i].second);
    }
    mRaw = nullptr;
}
std::vector<KvDbDxfFiler::Item>& KvDbDxfFiler::mutableItems() {
    if (mRaw) decodeAll();
    return mItems;
}
void KvDbDxfFiler::valueAt(size_t i, std::wstring& out) const {
    if (mRaw) mDecode(mDecodeContext, mRaw[i].value(), out);
    else out = mItems[i].second;
}
// A short decimal is plain text: it reads as its wide text does. Most come
// without blanks or sign: they are read at once, the others here (out of line,
// so that the quick way needs no room of this one's).
__attribute__((noinline)) bool KvDbDxfFiler::rawDoubleByRule(size_t i, double& v) const {
    const std::string_view s = mRaw[i].value();
    if (s.size() < 80 && kvdbi::parseShortDecimal(s, v)) return true;
    if (plainText(s)) return parseDouble(s, v);
    std::wstring w;
    mDecode(mDecodeContext, mRaw[i].value(), w);
    return wideDouble(w, v);
}
bool KvDbDxfFiler::rawInt(size_t i, long long& v) const {
    if (plainText(mRaw[i].value())) return parseInt(mRaw[i].value(), v);
    std::wstring w;
    mDecode(mDecodeContext, mRaw[i].value(), w);
    return wideInt(w, v);
}
double KvDbDxfFiler::doubleAt(size_t i) {
    if (!mRaw) return toDouble(mItems[i].second);
    double v = 0;
    if (!rawDouble(i, v)) setFilerStatus(Korv::eBadInput);
    return v;
}
double KvDbDxfFiler::toDouble(const std::wstring& value) {
    double v = 0;
    if (!wideDouble(value, v)) setFilerStatus(Korv::eBadInput);
    return v;
}
long long KvDbDxfFiler::toInt(const std::wstring& value) {
    long long v = 0;
    if (!wideInt(value, v)) setFilerStatus(Korv::eBadInput);
    return v;
}
bool KvDbDxfFiler::rawDouble(size_t i, double& v) const {
    const std::string_view s = mRaw[i].value();
    return (s.size() < 80 && kvdbi::shortDecimal(s, v)) || rawDoubleByRule(i, v);
}
double KvDbDxfFiler::rawDoubleOr(size_t i, double fallback) const {
    double d = 0;
    const std::string_view s = mRaw[i].value();
    if (s.size() < 80 && kvdbi::shortDecimal(s, d)) return d;
    if (rawDoubleByRule(i, d)) return d;
    if (mStatus == Korv::eOk) mStatus = Korv::eBadInput;
    return fallback;
}
double KvDbDxfFiler::itemDouble(int code, double fallback) const {
    for (const Item& it : mItems) {
        if (it.first != code) continue;
        double d = 0;
        if (wideDouble(it.second, d)) return d;
        if (mStatus == Korv::eOk) mStatus = Korv::eBadInput;
        return fallback;
    }
    return fallback;
}
long long KvDbDxfFiler::rawIntOr(size_t i, long long fallback) const {
    long long d = 0;
    if (rawInt(i, d)) return d;
    if (mStatus == Korv::eOk) mStatus = Korv::eBadInput;
    return fallback;
}
long long KvDbDxfFiler::itemInt(int code, long long fallback) const {
    for (const Item& it : mItems) {
        if (it.first != code) continue;
        long long d = 0;
        if (wideInt(it.second, d)) return d;
        if (mStatus == Korv::eOk) mStatus = Korv::eBadInput;
        return fallback;
    }
    return fallback;
}
KvGePoint3d KvDbDxfFiler::getPoint3d(int code, const KvGePoint3d& f) const {
    return KvGePoint3d(getDouble(code, f.x), getDouble(code + 10, f.y), getDouble(code + 20, f.z));
}
KvGeVector3d KvDbDxfFiler::getVector3d(int code, const KvGeVector3d& f) const {
    return KvGeVector3d(getDouble(code, f.x), getDouble(code + 10, f.y), getDouble(code + 20, f.z));
}
bool KvDbDxfFiler::atSubclassData(const wchar_t* name) {
    if (mRaw) decodeAll();
    if (mPos >= mItems.size() || mItems[mPos].first != 100 || mItems[mPos].second != name) return false;
    ++mPos;
    mCanPushBack = false;
    return true;
}
Korv::ErrorStatus KvDbDxfFiler::readItem(Item& item) {
    if (mRaw) decodeAll();
    if (mPos >= mItems.size()) return Korv::eEndOfFile;
    item = mItems[mPos++];
    mCanPushBack = true;
    return Korv::eOk;
}
void KvDbDxfFiler::pushBackItem() {
    if (!mCanPushBack || mPos == 0) return;
    --mPos;
    mCanPushBack = false;
}
void KvDbDxfFiler::setError(Korv::ErrorStatus es, const wchar_t* message) {
    if (mStatus == Korv::eOk) mErrorMessage = message ? message : L"";
    setFilerStatus(es);
}

// ---- DXF forms of the classes ------------------------------------------------------------
Korv::ErrorStatus KvDbObject::dxfOutFields(KvDbDxfFiler*) const { return Korv::eNotApplicable; }
Korv::ErrorStatus KvDbObject::dxfInFields(KvDbDxfFiler*) { return Korv::eNotApplicable; }

namespace kvdbi {
std::wstring recordName(KvDbObjectId id) {
    KvDbStub* s = id.stub();
    if (!s || !s->object) return std::wstring();
    if (s->flags & KvDbStub::kPendingRead) kvdbi::loadPending(s);
    KvDbSymbolTableRecord* r = KvDbSymbolTableRecord::cast(s->object);
    std::wstring n;
    if (r) (void)r->getName(n); // an open record always has a name
    return n;
}
KvDbObjectId recordByName(KvDbObjectId table, const std::wstring& name) {
    KvDbStub* s = table.stub();
    if (!s) return KvDbObjectId();
    if (s->flags & KvDbStub::kPendingRead) kvdbi::loadPending(s);
    KvDbSymbolTable* t = KvDbSymbolTable::cast(s->object);
    KvDbObjectId id;
    if (t) (void)t->getAt(name.c_str(), id); // a missing entry answers null
    return id;
}
// The lengths a dimension style models and their group codes.
namespace {
using DimStyle = KvDbDimStyleTableRecord;
struct DimLength {
    int code;
    double (DimStyle::*get)() const;
    Korv::ErrorStatus (DimStyle::*set)(double);
};
const DimLength kDimLengths[] = {
    {41, &DimStyle::dimasz, &DimStyle::setDimasz}, {141, &DimStyle::dimcen, &DimStyle::setDimcen},
    {43, &DimStyle::dimdli, &DimStyle::setDimdli}, {44, &DimStyle::dimexe, &DimStyle::setDimexe},
    {42, &DimStyle::dimexo, &DimStyle::setDimexo}, {147, &DimStyle::dimgap, &DimStyle::setDimgap},
    {140, &DimStyle::dimtxt, &DimStyle::setDimtxt}};
} // namespace

void dimStyleOut(const KvDbDimStyleTableRecord* style, KvDbDxfFiler* f, bool oldest) {
    for (const DimLength& l : kDimLengths) f->writeDouble(l.code, (style->*l.get)());
    if (oldest) return;
    // The style's own text style, which stands in for a kept group of its code.
    const KvDbObjectId text = style->dimtxsty();
    const bool own = !text.isNull() && text.database() == f->database() && liveObject(text);
    if (own) f->writeObjectId(kDimTextStyleCode, text);
    for (const auto& g : style->dxfGroups())
        if (!own || g.first != kDimTextStyleCode) f->writeItem(g.first, g.second);
}

void dimStyleIn(KvDbDimStyleTableRecord* style, const KvDbDxfFiler* f, std::vector<KvDbDxfFiler::Item>& refused) {
    // Handle, owner, reactors and subclass markers come before the name; the
    // record's extended data (from the first 1001) is the object's own.
    std::vector<KvDbDxfFiler::Item> kept;
    bool named = false, flags = false, bracket = false;
    for (const KvDbDxfFiler::Item& g : f->items()) {
        const int c = g.first;
        if (!named) {
            named = c == 2;
            continue;
        }
        if (c >= 1000) break;
        if (c == 102) bracket = g.second != L"}";
        if (c == 102 || bracket || c == 100) continue;
        if (c == 70 && !flags) {
            flags = true;
            continue;
        }
        const DimLength* length = nullptr;
        for (const DimLength& l : kDimLengths)
            if (l.code == c) length = &l;
        if (!length) {
            kept.push_back(g);
            continue;
        }
        double v = 0;
        if (!parseDouble(g.second, v) || (style->*length->set)(v) != Korv::eOk) refused.push_back(g);
    }
    style->setDxfGroups(std::move(kept));
}

KvDbObject* liveObject(KvDbObjectId id) {
    KvDbStub* s = id.stub();
    if (!s || (s->flags & KvDbStub::kDbGone)) return nullptr;
    if (s->flags & KvDbStub::kPendingRead) kvdbi::loadPending(s);
    if (!s->object || (s->flags & KvDbStub::kErased)) return nullptr;
    return s->object;
}
void entityCommonIn(KvDbEntity* e, KvDbDxfFiler* f, bool fresh) {
    const long long index = f->getInt(62, KVDB_COLOR_BYLAYER);
    const long long rgb = f->getInt(420, -1);
    const long long weight = f->getInt(370, -1);
    const double scale = f->getDouble(48, 1.0);
    const long long visibility = f->getInt(60, 0);
    entityCommonValues(e, index, rgb, weight, scale, visibility, fresh);
}
void entityCommonValues(KvDbEntity* e, long long index, long long rgb, long long weight, double scale,
                        long long visibility, bool fresh) {
    // A new entity has these values already (by layer, scale 1, visible): a
    // value of the file that is the same changes nothing and is not set.
    if (!fresh || index != KVDB_COLOR_BYLAYER)
        kvdbi::keepDefaultIfRefused(e->setColorIndex(static_cast<int>(index), false));
    // A true colour (420, 0x00RRGGBB) replaces the index that stands in for it.
    if (rgb >= 0 && rgb <= 0xFFFFFF) {
        KvCmColor c;
        c.setRGB(static_cast<Korv::UInt8>(rgb >> 16), static_cast<Korv::UInt8>((rgb >> 8) & 0xFF),
                 static_cast<Korv::UInt8>(rgb & 0xFF));
        e->setColor(c, false);
    }
    if (!fresh || weight != -1) e->setLineWeight(static_cast<int>(weight), false);
    if (!fresh || !(scale == 1.0)) e->setLinetypeScale(scale, false);
    if (!fresh || visibility != 0) kvdbi::keepDefaultIfRefused(e->setVisibility(static_cast<int>(visibility), false));
}
} // namespace kvdbi

namespace {
using kvdbi::recordName;
using kvdbi::recordByName;
// Whether an id names a record or object the file holds (ids of another drawing do not).
bool inFile(KvDbObjectId id, const KvDbDxfFiler* f) {
    return !id.isNull() && id.database() == f->database() && kvdbi::liveObject(id) != nullptr;
}
// Common entity groups (the caller wrote handle and owner): the plot style from R2000 on
// (the kind 380 unless by layer, the placeholder 390 when by id), the material 347 from R2007 on.
void entityOut(const KvDbEntity* e, KvDbDxfFiler* f, KvDb::DwgVersion version) {
    f->writeSubclass(L"AcDbEntity");
    std::wstring layer = recordName(e->layerId());
    f->writeItem(8, layer.empty() ? std::wstring(L"0") : layer);
    std::wstring lt = recordName(e->linetypeId());
    if (!lt.empty() && kvdbi::compareNoCase(lt, L"ByLayer") != 0) f->writeItem(6, lt);
    if (e->colorIndex() != KVDB_COLOR_BYLAYER) f->writeInt(62, e->colorIndex());
    if (e->color().isByColor()) f->writeInt(420, static_cast<long long>(e->color().entityColor().trueColor()));
    if (e->lineWeight() != -1) f->writeInt(370, e->lineWeight());
    if (e->linetypeScale() != 1.0) f->writeDouble(48, e->linetypeScale());
    if (e->visibility() != 0) f->writeInt(60, e->visibility());
    if (version >= KvDb::kDHL_1021 && inFile(e->materialId(), f)) f->writeObjectId(347, e->materialId());
    KvDbEntity::PlotStyleNameType type = KvDbEntity::kPlotStyleNameByLayer;
    const KvDbObjectId plotStyle = e->plotStyleNameId(type);
    if (type == KvDbEntity::kPlotStyleNameById && !inFile(plotStyle, f)) return; // by id of nothing: left out
    if (type != KvDbEntity::kPlotStyleNameByLayer) f->writeInt(380, type);
    if (type == KvDbEntity::kPlotStyleNameById) f->writeObjectId(390, plotStyle);
}
// The dimension's own records among the dimension-style overrides of its extended data.
std::vector<KvDbItem> dimensionXdata(const KvDbDimension* d, const KvDbDxfFiler* f) {
    // Only the records the dimension has replace overrides: others it holds stay as they are.
    std::vector<std::pair<int, KvDbObjectId>> overrides;
    const auto add = [&](int code, KvDbObjectId id) {
        if (inFile(id, f)) overrides.emplace_back(code, id);
    };
    add(kvdbi::kDimTextStyleCode, d->dimensionTextStyle());
    for (int k = 0; k < 4; ++k) add(kvdbi::kDimArrowCodes[k], d->arrowBlock(static_cast<KvDbDimension::ArrowBlock>(k)));
    std::vector<KvDbItem> xdata = d->state()->xdata();
    if (!overrides.empty()) kvdbi::putDimStyleOverrides(xdata, overrides);
    return xdata;
}
bool hasOwnDimensionRecords(const KvDbDimension* d, const KvDbDxfFiler* f) {
    if (inFile(d->dimensionTextStyle(), f)) return true;
    for (int k = 0; k < 4; ++k)
        if (inFile(d->arrowBlock(static_cast<KvDbDimension::ArrowBlock>(k)), f)) return true;
    return false;
}
// The settings of a text style: height, width, oblique angle, font file.
void textStyleOut(const KvDbTextStyleTableRecord* s, KvDbDxfFiler* f) {
    f->writeDouble(40, s->textSize());
    f->writeDouble(41, s->xScale());
    f->writeDouble(50, s->obliquingAngle() * 180.0 / 3.14159265358979323846);
    f->writeInt(71, 0);
    f->writeDouble(42, 2.5);
    const wchar_t* file = nullptr;
    (void)s->fileName(file); // always answers
    f->writeItem(3, file && *file ? std::wstring(file) : std::wstring(L"txt"));
    f->writeItem(4, L"");
}
// The view of a viewport record: its centre (12, 22) and height (40).
void viewportViewOut(const KvDbViewportTableRecord* v, KvDbDxfFiler* f) {
    f->writeDouble(12, v->centerPoint().x);
    f->writeDouble(22, v->centerPoint().y);
    f->writeDouble(40, v->height());
}
const double kRad = 3.14159265358979323846 / 180.0;
} // namespace

// The classes with a DXF form declare it through these free functions (kept
// here so the entity headers stay as they are).
namespace kvdbi {

// Points that DXF gives in the object coordinate system of an extrusion
// direction (the arbitrary axis rule); the host keeps them in world coordinates.
KvGeVector3d ocsXAxis(const KvGeVector3d& n) {
    const double limit = 1.0 / 64.0;
    KvGeVector3d ax = (std::fabs(n.x) < limit && std::fabs(n.y) < limit) ? KvGeVector3d::kYAxis.crossProduct(n)
                                                                         : KvGeVector3d::kZAxis.crossProduct(n);
    return ax.normal();
}
// Whether a normal is the z axis: most entities of a file have it exactly
// (the default), which needs no length taken.
static bool isZAxis(const KvGeVector3d& normal) {
    return (normal.x == 0 && normal.y == 0 && normal.z == 1) || normal.isEqualTo(KvGeVector3d::kZAxis);
}
KvGePoint3d fromOcs(const KvGePoint3d& p, const KvGeVector3d& normal) {
    if (isZAxis(normal)) return p;
    KvGeVector3d n = normal.normal(), ax = ocsXAxis(n), ay = n.crossProduct(ax);
    return KvGePoint3d::kOrigin + ax * p.x + ay * p.y + n * p.z;
}
KvGePoint3d toOcs(const KvGePoint3d& p, const KvGeVector3d& normal) {
    if (isZAxis(normal)) return p;
    KvGeVector3d n = normal.normal(), ax = ocsXAxis(n), ay = n.crossProduct(ax);
    KvGeVector3d v = p - KvGePoint3d::kOrigin;
    return KvGePoint3d(v.dotProduct(ax), v.dotProduct(ay), v.dotProduct(n));
}

// Circles and arcs share their circle group codes; C is KvDbCircle or KvDbArc.
template <typename C>
void writeCircleGroups(const C* c, KvDbDxfFiler* f) {
    f->writeSubclass(L"AcDbCircle");
    if (c->thickness() != 0) f->writeDouble(39, c->thickness());
    f->writePoint3d(10, toOcs(c->center(), c->normal()));
    f->writeDouble(40, c->radius());
    if (!c->normal().isEqualTo(KvGeVector3d::kZAxis)) f->writeVector3d(210, c->normal());
}
// A DXF form reads into a new object: a value that is the one the object has
// (to the bit: -0 is another value than 0) changes nothing and is not set.
inline bool sameValue(double a, double b) {
    uint64_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}
inline bool sameValue(const KvGeVector3d& a, const KvGeVector3d& b) {
    return sameValue(a.x, b.x) && sameValue(a.y, b.y) && sameValue(a.z, b.z);
}
inline bool sameValue(const KvGePoint3d& a, const KvGePoint3d& b) {
    return sameValue(a.x, b.x) && sameValue(a.y, b.y) && sameValue(a.z, b.z);
}
// A lightweight polyline's values other than its vertices, as both ways of
// reading its record take them; a setter that refuses a value leaves the
// default, as for a missing group.
void takePolylineValues(KvDbPolyline* p, const KvGeVector3d& normal, bool closed, double elevation, double thickness,
                        double width) {
    if (!sameValue(normal, KvGeVector3d::kZAxis)) (void)p->setNormal(normal);
    if (closed) p->setClosed(true);
    if (!sameValue(elevation, 0.0)) p->setElevation(elevation);
    if (!sameValue(thickness, 0.0)) (void)p->setThickness(thickness);
    if (!sameValue(width, 0.0)) (void)p->setConstantWidth(width);
}

template <typename C>
void readCircleGroups(C* c, KvDbDxfFiler* f) {
    KvGeVector3d n = f->getVector3d(210, KvGeVector3d::kZAxis);
    if (!sameValue(n, KvGeVector3d::kZAxis)) kvdbi::keepDefaultIfRefused(c->setNormal(n));
    kvdbi::keepDefaultIfRefused(c->setCenter(fromOcs(f->getPoint3d(10), n)));
    kvdbi::keepDefaultIfRefused(c->setRadius(f->getDouble(40)));
    const double t = f->getDouble(39);
    if (!sameValue(t, 0.0)) kvdbi::keepDefaultIfRefused(c->setThickness(t));
}

// 3D faces and 2D solids file their four corners under codes 10 to 13; a corner
// that is missing on reading takes the third one (code 12).
template <typename E>
void writeCorners(const E* e, Korv::ErrorStatus (E::*get)(int, KvGePoint3d&) const, const wchar_t* subclass,
                  KvDbDxfFiler* f) {
    f->writeSubclass(subclass);
    for (int i = 0; i < 4; ++i) {
        KvGePoint3d p;
        (e->*get)(i, p);
        f->writePoint3d(10 + i, p);
    }
}
template <typename E>
void readCorners(E* e, Korv::ErrorStatus (E::*set)(int, const KvGePoint3d&), KvDbDxfFiler* f) {
    for (int i = 0; i < 4; ++i) (e->*set)(i, f->getPoint3d(10 + i, f->getPoint3d(12)));
}

// A hatch as its DXF groups: the host holds loops of polylines, lines, arcs,
// elliptical arcs and splines without source objects, patterns by name and by their definition
// lines, no seed points and no gradient; anything else is not parsed and stays a proxy.
struct HatchGroups {
    double elevation = 0;
    KvGeVector3d normal = KvGeVector3d::kZAxis;
    std::wstring pattern = L"SOLID";
    bool associative = false, patternDouble = false;
    int style = 0, patternType = 1;
    double angle = 0, scale = 1;
    struct Edge {
        int kind = 0;
        KvGePoint2d a, b;                      // line: ends; arc: centre; elliptical arc: centre, major axis
        double radius = 0, start = 0, end = 0; // elliptical arc: the radius is the axis ratio
        bool ccw = true;
        // spline: degree, knots, control points and (rational) their weights, the periodic flag,
        // fit points and the end tangents given with them
        int degree = 0;
        bool periodic = false;
        std::vector<double> knots, weights;
        std::vector<KvGePoint2d> controls, fits;
        std::optional<KvGeVector2d> startTangent, endTangent;
        KvGeSpline2d spline() const {
            KvGeSpline2d s(degree, knots, controls, weights);
            s.setPeriodic(periodic);
            s.setFitData(fits, startTangent, endTangent);
            return s;
        }
    };
    struct Loop {
        int type = 0;
        KvArray<KvGePoint2d> pts;
        KvArray<double> bulges;
        std::vector<Edge> edges;
    };
    std::vector<Loop> loops;
    std::vector<kvdb::HatchFamily> lines;
};
bool parseHatch(const KvDbDxfFiler* f, HatchGroups& h) {
    const auto& items = f->items();
    size_t i = 0;
    // Skips to the hatch's own subclass; the common entity groups come before it.
    while (i < items.size() && !(items[i].first == 100 && items[i].second == L"AcDbHatch")) ++i;
    if (i == items.size()) {
        // Files without subclass markers: the hatch groups start at the first 10.
        i = 0;
        while (i < items.size() && items[i].first != 10) ++i;
    } else {
        ++i;
    }
    auto num = [&](int code, double& v) {
        if (i >= items.size() || items[i].first != code || !parseDouble(items[i].second, v)) return false;
        ++i;
        return true;
    };
    auto count = [&](int code, long long& n) {
        double v = 0;
        if (!num(code, v) || v < 0 || v > 1e7 || v != std::floor(v)) return false;
        n = static_cast<long long>(v);
        return true;
    };
    auto point = [&](int code, KvGePoint2d& p) { return num(code, p.x) && num(code + 10, p.y); };
    double v = 0;
    KvGePoint3d base;
    if (!num(10, base.x) || !num(20, base.y) || !num(30, base.z)) return false;
    h.elevation = base.z;
    if (i < items.size() && items[i].first == 210) {
        if (!num(210, h.normal.x) || !num(220, h.normal.y) || !num(230, h.normal.z)) return false;
    }
    if (i >= items.size() || items[i].first != 2) return false;
    h.pattern = items[i++].second;
    if (!num(70, v)) return false;
    if (!num(71, v)) return false;
    h.associative = v != 0;
    long long nLoops = 0;
    if (!count(91, nLoops)) return false;
    for (long long l = 0; l < nLoops; ++l) {
        HatchGroups::Loop loop;
        long long type = 0, n = 0, sources = 0;
        if (!count(92, type)) return false;
        loop.type = static_cast<int>(type);
        if (type & KvDbHatchDefs::kPolyline) {
            double bulged = 0, closed = 1;
            if (!num(72, bulged)) return false;
            if (!num(73, closed) || closed == 0) return false; // open boundaries have no place in the host
            if (!count(93, n)) return false;
            for (long long k = 0; k < n; ++k) {
                KvGePoint2d p;
                double b = 0;
                if (!point(10, p)) return false;
                if (i < items.size() && items[i].first == 42 && !num(42, b)) return false;
                loop.pts.append(p);
                loop.bulges.append(b);
            }
        } else {
            if (!count(93, n)) return false;
            for (long long k = 0; k < n; ++k) {
                HatchGroups::Edge e;
                long long kind = 0;
                if (!count(72, kind)) return false;
                e.kind = static_cast<int>(kind);
                if (kind == KvDbHatchDefs::kLine) {
                    if (!point(10, e.a) || !point(11, e.b)) return false;
                } else if (kind == KvDbHatchDefs::kCirArc) {
                    double ccw = 1;
                    if (!point(10, e.a) || !num(40, e.radius) || !num(50, e.start) || !num(51, e.end) || !num(73, ccw))
                        return false;
                    e.ccw = ccw != 0;
                } else if (kind == KvDbHatchDefs::kEllArc) {
                    double ccw = 1;
                    if (!point(10, e.a) || !point(11, e.b) || !num(40, e.radius) || !num(50, e.start) ||
                        !num(51, e.end) || !num(73, ccw))
                        return false;
                    if (!(e.radius > 0.0 && e.radius <= 1.0) || e.b.asVector().length() <= 0.0) return false;
                    e.ccw = ccw != 0;
                } else if (kind == KvDbHatchDefs::kSpline) {
                    double degree = 0, rational = 0, periodic = 0;
                    long long knots = 0, controls = 0, fits = 0;
                    if (!num(94, degree) || !num(73, rational) || !num(74, periodic) || !count(95, knots) ||
                        !count(96, controls))
                        return false;
                    e.degree = static_cast<int>(degree);
                    e.periodic = periodic != 0;
                    for (long long c = 0; c < knots; ++c) {
                        double u = 0;
                        if (!num(40, u)) return false;
                        e.knots.push_back(u);
                    }
                    for (long long c = 0; c < controls; ++c) {
                        KvGePoint2d q;
                        double w = 1;
                        if (!point(10, q) || (rational != 0 && !num(42, w))) return false;
                        e.controls.push_back(q);
                        if (rational != 0) e.weights.push_back(w);
                    }
                    // Fit data beside the control points: kept as they came, the control points
                    // hold the curve. Either tangent may be left out.
                    if (i < items.size() && items[i].first == 97) {
                        if (!count(97, fits)) return false;
                        for (long long c = 0; c < fits; ++c) {
                            KvGePoint2d q;
                            if (!point(11, q)) return false;
                            e.fits.push_back(q);
                        }
                        KvGePoint2d t;
                        if (i < items.size() && items[i].first == 12) {
                            if (!point(12, t)) return false;
                            e.startTangent = t.asVector();
                        }
                        if (i < items.size() && items[i].first == 13) {
                            if (!point(13, t)) return false;
                            e.endTangent = t.asVector();
                        }
                    }
                    if (degree != std::floor(degree) || !e.spline().isValid()) return false;
                } else {
                    return false;
                }
                loop.edges.push_back(e);
            }
        }
        if (!count(97, sources) || sources != 0) return false; // boundary objects are not kept
        h.loops.push_back(std::move(loop));
    }
    long long style = 0, patternType = 1, seeds = 0;
    if (!count(75, style) || !count(76, patternType)) return false;
    h.style = static_cast<int>(style);
    h.patternType = static_cast<int>(patternType);
    if (i < items.size() && items[i].first == 52 && !num(52, h.angle)) return false;
    if (i < items.size() && items[i].first == 41 && !num(41, h.scale)) return false;
    if (i < items.size() && items[i].first == 77) {
        if (!num(77, v)) return false;
        h.patternDouble = v != 0;
    }
    if (i < items.size() && items[i].first == 78) {
        // The pattern's definition lines as the file gives them: in the hatch's plane with its
        // angle and scale applied, the offset in plane axes. The hatch draws these lines; its
        // name stays with it.
        long long lines = 0;
        if (!count(78, lines)) return false;
        for (long long k = 0; k < lines; ++k) {
            kvdb::HatchFamily l;
            double dx = 0, dy = 0;
            long long dashes = 0;
            if (!num(53, l.angle) || !num(43, l.baseX) || !num(44, l.baseY) || !num(45, dx) || !num(46, dy) ||
                !count(79, dashes) || dashes > 1000)
                return false;
            for (long long d = 0; d < dashes; ++d) {
                double length = 0;
                if (!num(49, length)) return false;
                l.dashes.push_back(length);
            }
            bool finite = std::isfinite(l.angle) && std::isfinite(l.baseX) && std::isfinite(l.baseY) &&
                          std::isfinite(dx) && std::isfinite(dy);
            for (const double d : l.dashes) finite = finite && std::isfinite(d);
            if (!finite) return false;
            // Along and across the line: the offset turned back by the line's angle.
            const double a = l.angle * kRad;
            l.offsetX = dx * std::cos(a) + dy * std::sin(a);
            l.offsetY = -dx * std::sin(a) + dy * std::cos(a);
            h.lines.push_back(std::move(l));
        }
    }
    if (i < items.size() && items[i].first == 47 && !num(47, v)) return false;
    if (!count(98, seeds) || seeds != 0) return false; // seed points are not kept
    // Then only the groups of a gradient that is off (450 0), which say nothing,
    // and extended data; a gradient that is on is not kept.
    for (; i < items.size() && items[i].first < 1000; ++i) {
        int c = items[i].first;
        if (c == 450 && (!parseDouble(items[i].second, v) || v != 0)) return false;
        if (c != 450 && c != 451 && c != 452 && c != 453 && c != 460 && c != 461 && c != 462 && c != 463 && c != 421 &&
            c != 63 && c != 470)
            return false;
    }
    return true;
}

void writeHatchGroups(const KvDbHatch* h, KvDbDxfFiler* f) {
    f->writeSubclass(L"AcDbHatch");
    f->writePoint3d(10, KvGePoint3d(0, 0, h->elevation()));
    f->writeVector3d(210, h->normal());
    f->writeItem(2, h->patternName());
    f->writeInt(70, h->isSolidFill() ? 1 : 0);
    f->writeInt(71, h->associative() ? 1 : 0);
    f->writeInt(91, h->numLoops());
    for (int i = 0; i < h->numLoops(); ++i) {
        int type = h->loopTypeAt(i);
        f->writeInt(92, type);
        if (type & KvDbHatchDefs::kPolyline) {
            KvArray<KvGePoint2d> pts;
            KvArray<double> bulges;
            (void)h->getLoopAt(i, type, pts, bulges); // a polyline loop below the count: cannot fail
            bool bulged = false;
            for (double b : bulges) bulged = bulged || b != 0;
            f->writeInt(72, bulged ? 1 : 0);
            f->writeInt(73, 1);
            f->writeInt(93, pts.length());
            for (int k = 0; k < pts.length(); ++k) {
                f->writeDouble(10, pts[k].x);
                f->writeDouble(20, pts[k].y);
                if (bulged) f->writeDouble(42, k < bulges.length() ? bulges[k] : 0.0);
            }
        } else {
            KvArray<void*> edges;
            KvArray<int> kinds;
            (void)h->getLoopAt(i, type, edges, kinds); // an edge loop below the count: cannot fail
            f->writeInt(93, edges.length());
            for (int k = 0; k < edges.length(); ++k) {
                f->writeInt(72, kinds[k]);
                if (kinds[k] == KvDbHatchDefs::kLine) {
                    auto* l = static_cast<const KvGeLineSeg2d*>(edges[k]);
                    f->writeDouble(10, l->startPoint().x);
                    f->writeDouble(20, l->startPoint().y);
                    f->writeDouble(11, l->endPoint().x);
                    f->writeDouble(21, l->endPoint().y);
                } else if (kinds[k] == KvDbHatchDefs::kEllArc) {
                    // The ends as angles from the major axis (the arc's own side of it for a
                    // clockwise one), not as the ellipse's parameters.
                    auto* a = static_cast<const KvGeEllipArc2d*>(edges[k]);
                    KvGeVector2d major;
                    double ratio = 1, shift = 0;
                    bool clockwise = false;
                    a->principalAxes(major, ratio, clockwise, shift);
                    const double s0 = a->startAng() - shift, s1 = a->endAng() - shift;
                    const double a0 = std::atan2(ratio * std::sin(s0), std::cos(s0));
                    double a1 = std::atan2(ratio * std::sin(s1), std::cos(s1));
                    if (s1 - s0 >= 2 * M_PI - 1e-12) a1 = a0 + 2 * M_PI;
                    else
                        while (a1 <= a0) a1 += 2 * M_PI;
                    f->writeDouble(10, a->center().x);
                    f->writeDouble(20, a->center().y);
                    f->writeDouble(11, major.x);
                    f->writeDouble(21, major.y);
                    f->writeDouble(40, ratio);
                    f->writeDouble(50, a0 / kRad);
                    f->writeDouble(51, a1 / kRad);
                    f->writeInt(73, clockwise ? 0 : 1);
                } else if (kinds[k] == KvDbHatchDefs::kSpline) {
                    auto* sp = static_cast<const KvGeSpline2d*>(edges[k]);
                    f->writeInt(94, sp->degree());
                    f->writeInt(73, sp->isRational() ? 1 : 0);
                    f->writeInt(74, sp->isPeriodic() ? 1 : 0);
                    f->writeInt(95, static_cast<long long>(sp->knots().size()));
                    f->writeInt(96, static_cast<long long>(sp->controlPoints().size()));
                    for (const double u : sp->knots()) f->writeDouble(40, u);
                    for (size_t c = 0; c < sp->controlPoints().size(); ++c) {
                        f->writeDouble(10, sp->controlPoints()[c].x);
                        f->writeDouble(20, sp->controlPoints()[c].y);
                        if (sp->isRational()) f->writeDouble(42, sp->weights()[c]);
                    }
                    f->writeInt(97, static_cast<long long>(sp->fitPoints().size()));
                    for (const KvGePoint2d& p : sp->fitPoints()) {
                        f->writeDouble(11, p.x);
                        f->writeDouble(21, p.y);
                    }
                    if (const std::optional<KvGeVector2d>& t = sp->startTangent()) {
                        f->writeDouble(12, t->x);
                        f->writeDouble(22, t->y);
                    }
                    if (const std::optional<KvGeVector2d>& t = sp->endTangent()) {
                        f->writeDouble(13, t->x);
                        f->writeDouble(23, t->y);
                    }
                } else {
                    auto* a = static_cast<const KvGeCircArc2d*>(edges[k]);
                    f->writeDouble(10, a->center().x);
                    f->writeDouble(20, a->center().y);
                    f->writeDouble(40, a->radius());
                    f->writeDouble(50, a->startAng() / kRad);
                    f->writeDouble(51, a->endAng() / kRad);
                    f->writeInt(73, a->isClockWise() ? 0 : 1);
                }
            }
        }
        f->writeInt(97, 0);
    }
    f->writeInt(75, h->hatchStyle());
    f->writeInt(76, h->patternType());
    if (!h->isSolidFill()) {
        f->writeDouble(52, h->patternAngle() / kRad);
        f->writeDouble(41, h->patternScale());
        f->writeInt(77, h->patternDouble() ? 1 : 0);
        // The definition lines only of a hatch that carries its own: the others are found by name.
        const std::vector<kvdb::HatchFamily>& lines = h->ownPatternLines();
        f->writeInt(78, static_cast<int>(lines.size()));
        for (const kvdb::HatchFamily& l : lines) {
            const double a = l.angle * kRad;
            f->writeDouble(53, l.angle);
            f->writeDouble(43, l.baseX);
            f->writeDouble(44, l.baseY);
            f->writeDouble(45, l.offsetX * std::cos(a) - l.offsetY * std::sin(a));
            f->writeDouble(46, l.offsetX * std::sin(a) + l.offsetY * std::cos(a));
            f->writeInt(79, static_cast<int>(l.dashes.size()));
            for (const double d : l.dashes) f->writeDouble(49, d);
        }
    }
    f->writeInt(98, 0);
}

void readHatchGroups(KvDbHatch* h, KvDbDxfFiler* f) {
    HatchGroups g;
    if (!parseHatch(f, g)) {
        f->setFilerStatus(Korv::eBadInput);
        return;
    }
    // Each setter takes any value read from a file: refusals leave the default.
    (void)h->setElevation(g.elevation);
    (void)h->setNormal(g.normal);
    (void)h->setPattern(g.patternType, g.pattern.c_str());
    (void)h->setAssociative(g.associative);
    (void)h->setHatchStyle(g.style);
    (void)h->setPatternAngle(g.angle * kRad);
    (void)h->setPatternScale(g.scale);
    (void)h->setPatternDouble(g.patternDouble);
    if (!g.lines.empty() && h->setOwnPatternLines(g.lines) != Korv::eOk) f->setFilerStatus(Korv::eBadInput);
    for (const HatchGroups::Loop& l : g.loops) {
        Korv::ErrorStatus es = Korv::eOk;
        if (l.type & KvDbHatchDefs::kPolyline) {
            es = h->appendLoop(l.type, l.pts, l.bulges);
        } else {
            std::vector<std::unique_ptr<KvGeCurve2d>> owned;
            KvArray<void*> edges;
            KvArray<int> kinds;
            for (const HatchGroups::Edge& e : l.edges) {
                if (e.kind == KvDbHatchDefs::kLine) owned.emplace_back(new KvGeLineSeg2d(e.a, e.b));
                else if (e.kind == KvDbHatchDefs::kSpline) owned.emplace_back(new KvGeSpline2d(e.spline()));
                else if (e.kind == KvDbHatchDefs::kEllArc) {
                    // Angles from the major axis back to the ellipse's parameters; a clockwise
                    // arc has its minor axis on the major's right.
                    const KvGeVector2d major = e.b.asVector();
                    const KvGeVector2d turned(-major.y, major.x);
                    const KvGeVector2d minor = turned * (e.ccw ? e.radius : -e.radius);
                    const double a0 = e.start * kRad, a1 = e.end * kRad;
                    const double s0 = std::atan2(std::sin(a0), e.radius * std::cos(a0));
                    double s1 = std::atan2(std::sin(a1), e.radius * std::cos(a1));
                    if (a1 - a0 >= 2 * M_PI - 1e-12) s1 = s0 + 2 * M_PI;
                    else
                        while (s1 <= s0) s1 += 2 * M_PI;
                    owned.emplace_back(new KvGeEllipArc2d(e.a, major, minor, s0, s1));
                } else
                    owned.emplace_back(
                        new KvGeCircArc2d(e.a, e.radius, e.start * kRad, e.end * kRad, KvGeVector2d::kXAxis, !e.ccw));
                edges.append(owned.back().get());
                kinds.append(e.kind);
            }
            es = h->appendLoop(l.type, edges, kinds);
        }
        if (es != Korv::eOk) f->setFilerStatus(Korv::eBadInput);
    }
}

// Linear dimensions (rotated and aligned) with their block: the measured
// points, the point on the dimension line, the text and its position, style.
bool isPoint(const KvDbDxfFiler* f, int code, const KvGePoint3d& p) {
    double v[3] = {p.x, p.y, p.z};
    for (const auto& it : f->items())
        for (int k = 0; k < 3; ++k) {
            double x = 0;
            if (it.first == code + 10 * k && (!parseDouble(it.second, x) || x != v[k])) return false;
        }
    return true;
}
bool dimensionFits(const KvDbDxfFiler* f) {
    long long flags = f->getInt(70, -1);
    if (flags < 0 || (flags & 7) > 1 || (flags & ~39LL) != 0 || !(flags & 32)) return false;
    std::wstring name;
    if (!f->database() || !f->find(2, name) || recordByName(f->database()->blockTableId(), name).isNull()) return false;
    if (f->find(3, name) && recordByName(f->database()->dimStyleTableId(), name).isNull()) return false;
    double v = 0;
    auto onlyAs = [&](int code, double value) {
        std::wstring s;
        return !f->find(code, s) || (parseDouble(s, v) && v == value);
    };
    // Attachment, line spacing, oblique and text angles, clones' insertion and
    // the points of other kinds of dimension have no place in the host's.
    return onlyAs(71, 5) && onlyAs(72, 1) && onlyAs(41, 1) && onlyAs(51, 0) && onlyAs(52, 0) && onlyAs(53, 0) &&
           isPoint(f, 12, KvGePoint3d::kOrigin) && isPoint(f, 15, KvGePoint3d::kOrigin) &&
           isPoint(f, 16, KvGePoint3d::kOrigin) && isPoint(f, 210, KvGePoint3d(0, 0, 1));
}
template <typename D>
void writeDimensionGroups(const D* d, bool rotated, KvDbDxfFiler* f) {
    f->writeSubclass(L"AcDbDimension");
    f->writeItem(2, recordName(d->dimBlockId()));
    std::wstring style = recordName(d->dimensionStyle());
    if (!style.empty()) f->writeItem(3, style);
    f->writePoint3d(10, d->dimLinePoint());
    f->writePoint3d(11, d->textPosition());
    f->writeInt(70, 32 | (rotated ? 0 : 1));
    f->writeInt(71, 5);
    if (!d->dimensionText().empty()) f->writeItem(1, d->dimensionText());
    f->writeSubclass(L"AcDbAlignedDimension");
    f->writePoint3d(13, d->xLine1Point());
    f->writePoint3d(14, d->xLine2Point());
}
template <typename D>
void readDimensionGroups(D* d, KvDbDxfFiler* f) {
    // Each setter takes any value read from a file: refusals leave the default.
    std::wstring v;
    if (f->find(2, v) && f->database()) (void)d->setDimBlockId(recordByName(f->database()->blockTableId(), v));
    if (f->find(3, v) && f->database()) (void)d->setDimensionStyle(recordByName(f->database()->dimStyleTableId(), v));
    (void)d->setDimLinePoint(f->getPoint3d(10));
    (void)d->setTextPosition(f->getPoint3d(11));
    if (f->find(1, v)) (void)d->setDimensionText(v.c_str());
    (void)d->setXLine1Point(f->getPoint3d(13));
    (void)d->setXLine2Point(f->getPoint3d(14));
}
bool hasDimBlock(const KvDbObject* o) {
    return !recordName(static_cast<const KvDbDimension*>(o)->dimBlockId()).empty();
}
KvRxClass* dimensionClass(const KvDbDxfFiler* f) {
    return (f->getInt(70) & 7) == 1 ? KvDbAlignedDimension::desc() : KvDbRotatedDimension::desc();
}

bool mlineStyleOffsets(KvDbObjectId style, std::vector<double>& offsets, std::wstring& name) {
    const KvDbProxyData* d = proxyDataOf(liveObject(style));
    if (!isDxfGroupsProxy(d) || d->dxfName != L"MLINESTYLE") return false;
    std::vector<KvDbDxfFiler::Item> groups;
    if (!groupsFromBytes(d->data, groups)) return false;
    offsets.clear();
    long long count = -1;
    for (const auto& g : groups) {
        double v = 0;
        if (g.first == 2 && name.empty()) name = g.second;
        else if (g.first == 71 && parseDouble(g.second, v)) count = static_cast<long long>(v);
        else if (g.first == 49 && parseDouble(g.second, v)) offsets.push_back(v);
    }
    return count == static_cast<long long>(offsets.size()) && count > 0;
}
std::vector<MlineFrame> mlineFrames(const std::vector<KvGePoint3d>& v, bool closed, const KvGeVector3d& normal) {
    const size_t n = v.size();
    std::vector<MlineFrame> out(n);
    if (n < 2) return out;
    KvGeVector3d z = normal.normal();
    auto segment = [&](size_t k) { return (v[(k + 1) % n] - v[k]).normal(); }; // from vertex k on
    for (size_t k = 0; k < n; ++k) {
        bool last = k + 1 == n, first = k == 0;
        bool hasOut = !last || closed, hasIn = !first || closed;
        KvGeVector3d dirOut = hasOut ? segment(k) : segment(k - 1);
        KvGeVector3d perpOut = z.crossProduct(dirOut);
        KvGeVector3d miter = perpOut;
        if (hasIn && hasOut) {
            KvGeVector3d sum = z.crossProduct(segment(first ? n - 1 : k - 1)) + perpOut;
            if (!sum.isZeroLength()) miter = sum.normal();
        }
        double c = miter.dotProduct(perpOut);
        out[k] = {dirOut, miter, c > 1e-12 ? 1.0 / c : 1.0};
    }
    return out;
}
std::vector<double> mlineElementOffsets(const std::vector<double>& style, int justification, double scale) {
    double shift = 0;
    if (!style.empty() && justification == KvDbMline::kTop) shift = *std::max_element(style.begin(), style.end());
    if (!style.empty() && justification == KvDbMline::kBottom) shift = *std::min_element(style.begin(), style.end());
    std::vector<double> out;
    for (double o : style) out.push_back((o - shift) * scale);
    return out;
}

// A multiline as its groups: vertices with their directions and miters and
// per element the two parameters of an unbroken line.
struct MlineGroups {
    std::wstring style;
    double scale = 1;
    int justification = 0, flags = 0;
    KvGeVector3d normal = KvGeVector3d::kZAxis;
    std::vector<KvGePoint3d> vertices;
    std::vector<std::vector<double>> offsets; // per vertex, per element: first parameter / stretch
};
bool nearly(double a, double b) {
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::max(std::fabs(a), std::fabs(b)));
}
bool parseMline(const KvDbDxfFiler* f, MlineGroups& m) {
    const auto& items = f->items();
    if (f->find(2, m.style) && m.style.empty()) return false;
    m.scale = f->getDouble(40, 1);
    m.justification = static_cast<int>(f->getInt(70));
    m.flags = static_cast<int>(f->getInt(71));
    long long nVerts = f->getInt(72), nElements = f->getInt(73);
    m.normal = f->getVector3d(210, KvGeVector3d::kZAxis);
    if (m.justification < 0 || m.justification > 2 || (m.flags & ~3) != 0 || nVerts < 0 || nElements <= 0 ||
        nElements > 16 || ((m.flags & 1) != 0) != (nVerts > 0) || m.normal.isZeroLength())
        return false;
    size_t i = 0;
    while (i < items.size() && items[i].first != 11) ++i;
    auto num = [&](int code, double& x) {
        if (i >= items.size() || items[i].first != code || !parseDouble(items[i].second, x)) return false;
        ++i;
        return true;
    };
    auto vec = [&](int code, KvGeVector3d& x) { return num(code, x.x) && num(code + 10, x.y) && num(code + 20, x.z); };
    std::vector<KvGeVector3d> dirs, miters;
    std::vector<std::vector<double>> params;
    for (long long k = 0; k < nVerts; ++k) {
        KvGeVector3d p, d, mi;
        if (!vec(11, p) || !vec(12, d) || !vec(13, mi)) return false;
        m.vertices.push_back(KvGePoint3d::kOrigin + p);
        dirs.push_back(d);
        miters.push_back(mi);
        std::vector<double> first;
        for (long long e = 0; e < nElements; ++e) {
            double count = 0, a = 0, b = 0, fills = 0;
            if (!num(74, count) || count != 2 || !num(41, a) || !num(41, b) || b != 0 || !num(75, fills) || fills != 0)
                return false;
            first.push_back(a);
        }
        params.push_back(first);
    }
    if (i != items.size() && items[i].first < 1000) return false;
    // Directions and miters must be the ones the vertices give; each element keeps
    // one offset all along (breaks and fills have no place in the host's multiline).
    std::vector<MlineFrame> frames = mlineFrames(m.vertices, (m.flags & 2) != 0, m.normal);
    for (size_t k = 0; k < frames.size() && m.vertices.size() > 1; ++k) {
        for (int c = 0; c < 3; ++c)
            if (!nearly(frames[k].direction[c], dirs[k][c]) || !nearly(frames[k].miter[c], miters[k][c])) return false;
        std::vector<double> off;
        for (double a : params[k]) off.push_back(a / frames[k].stretch);
        if (k > 0)
            for (size_t e = 0; e < off.size(); ++e)
                if (!nearly(off[e], m.offsets[0][e])) return false;
        m.offsets.push_back(off);
    }
    return m.vertices.size() != 1;
}
std::vector<double> mlineFileOffsets(const KvDbDxfFiler* f) {
    MlineGroups g;
    if (!parseMline(f, g) || g.offsets.empty()) return {};
    return g.offsets[0];
}

const std::vector<DxfForm>& dxfForms() {
    static const std::vector<DxfForm> forms = {
        {L"LINE",
         &KvDbLine::desc,
         [](const KvDbObject* o, KvDbDxfFiler* f) {
             auto* l = static_cast<const KvDbLine*>(o);
             f->writeSubclass(L"AcDbLine");
             if (l->thickness() != 0) f->writeDouble(39, l->thickness());
             f->writePoint3d(10, l->startPoint());
             f->writePoint3d(11, l->endPoint());
             if (!l->normal().isEqualTo(KvGeVector3d::kZAxis)) f->writeVector3d(210, l->normal());
         },
         [](KvDbObject* o, KvDbDxfFiler* f) {
             auto* l = static_cast<KvDbLine*>(o);
             kvdbi::keepDefaultIfRefused(l->setStartPoint(f->getPoint3d(10)));
             kvdbi::keepDefaultIfRefused(l->setEndPoint(f->getPoint3d(11)));
             const double t = f->getDouble(39);
             if (!sameValue(t, 0.0)) kvdbi::keepDefaultIfRefused(l->setThickness(t));
             const KvGeVector3d n = f->getVector3d(210, KvGeVector3d::kZAxis);
             if (!sameValue(n, KvGeVector3d::kZAxis)) kvdbi::keepDefaultIfRefused(l->setNormal(n));
         },
         {10, 20, 30, 11, 21, 31, 39, 210, 220, 230}},
        {L"CIRCLE",
         &KvDbCircle::desc,
         [](const KvDbObject* o, KvDbDxfFiler* f) { writeCircleGroups(static_cast<const KvDbCircle*>(o), f); },
         [](KvDbObject* o, KvDbDxfFiler* f) { readCircleGroups(static_cast<KvDbCircle*>(o), f); },
         {10, 20, 30, 40, 39, 210, 220, 230}},
        {L"ARC",
         &KvDbArc::desc,
         [](const KvDbObject* o, KvDbDxfFiler* f) {
             auto* a = static_cast<const KvDbArc*>(o);
             writeCircleGroups(a, f);
             f->writeSubclass(L"AcDbArc");
             f->writeDouble(50, a->startAngle() / kRad);
             f->writeDouble(51, a->endAngle() / kRad);
         },
         [](KvDbObject* o, KvDbDxfFiler* f) {
             auto* a = static_cast<KvDbArc*>(o);
             readCircleGroups(a, f);
             kvdbi::keepDefaultIfRefused(a->setStartAngle(f->getDouble(50) * kRad));
             kvdbi::keepDefaultIfRefused(a->setEndAngle(f->getDouble(51) * kRad));
         },
         {10, 20, 30, 40, 39, 210, 220, 230, 50, 51}},
        {L"LWPOLYLINE",
         &KvDbPolyline::desc,
         [](const KvDbObject* o, KvDbDxfFiler* f) {
             auto* p = static_cast<const KvDbPolyline*>(o);
             f->writeSubclass(L"AcDbPolyline");
             f->writeInt(90, p->numVerts());
             f->writeInt(70, p->isClosed() ? 1 : 0);
             double w = 0;
             (void)p->getConstantWidth(w); // cannot fail for a polyline
             if (w != 0) f->writeDouble(43, w);
             if (p->elevation() != 0) f->writeDouble(38, p->elevation());
             if (p->thickness() != 0) f->writeDouble(39, p->thickness());
             for (unsigned i = 0; i < p->numVerts(); ++i) {
                 KvGePoint2d pt;
                 double b = 0;
                 (void)p->getPointAt(i, pt); // an index below the count: cannot fail
                 (void)p->getBulgeAt(i, b);  // an index below the count: cannot fail
                 double sw = 0, ew = 0;
                 (void)p->getWidthsAt(i, sw, ew); // an index below the count: cannot fail
                 f->writeDouble(10, pt.x);
                 f->writeDouble(20, pt.y);
                 if (sw != w || ew != w) {
                     f->writeDouble(40, sw);
                     f->writeDouble(41, ew);
                 }
                 if (b != 0) f->writeDouble(42, b);
             }
             if (!p->normal().isEqualTo(KvGeVector3d::kZAxis)) f->writeVector3d(210, p->normal());
         },
         [](KvDbObject* o, KvDbDxfFiler* f) {
             auto* p = static_cast<KvDbPolyline*>(o);
             // Read in this order: a damaged group is reported as it is met.
             const KvGeVector3d normal = f->getVector3d(210, KvGeVector3d::kZAxis);
             const bool closed = (f->getInt(70) & 1) != 0;
             const double elevation = f->getDouble(38), t = f->getDouble(39), width = f->getDouble(43);
             takePolylineValues(p, normal, closed, elevation, t, width);
             unsigned n = 0;
             bool haveX = false;
             double x = 0;
             for (size_t i = 0; i < f->itemCount(); ++i) {
                 const int c = f->codeAt(i);
                 if (c == 10) {
                     x = f->doubleAt(i);
                     haveX = true;
                 } else if (c == 20 && haveX) {
                     kvdbi::keepDefaultIfRefused(p->addVertexAt(n++, KvGePoint2d(x, f->doubleAt(i))));
                     haveX = false;
                 } else if (c == 42 && n > 0) {
                     kvdbi::keepDefaultIfRefused(p->setBulgeAt(n - 1, f->doubleAt(i)));
                 } else if ((c == 40 || c == 41) && n > 0) {
                     double sw = 0, ew = 0;
                     (void)p->getWidthsAt(n - 1, sw, ew); // an index below the count: cannot fail
                     (c == 40 ? sw : ew) = f->doubleAt(i);
                     kvdbi::keepDefaultIfRefused(p->setWidthsAt(n - 1, sw, ew));
                 }
             }
         },
         {90, 70, 43, 38, 39, 10, 20, 40, 41, 42, 210, 220, 230},
         nullptr,
         nullptr,
         nullptr,
         [](const KvDbDxfFiler* f) -> KvDbObject* {
             unsigned points = 0;
             for (size_t i = 0; i < f->itemCount(); ++i) points += f->codeAt(i) == 10 ? 1 : 0;
             return new KvDbPolyline(points);
         }},
        {L"TEXT",
         &KvDbText::desc,
         [](const KvDbObject* o, KvDbDxfFiler* f) {
             auto* t = static_cast<const KvDbText*>(o);
             f->writeSubclass(L"AcDbText");
             f->writePoint3d(10, toOcs(t->position(), t->normal()));
             f->writeDouble(40, t->height() > 0 ? t->height() : 2.5);
             f->writeItem(1, t->textStringConst());
             if (t->rotation() != 0) f->writeDouble(50, t->rotation() / kRad);
             if (t->widthFactor() != 1) f->writeDouble(41, t->widthFactor());
             if (t->oblique() != 0) f->writeDouble(51, t->oblique() / kRad);
             std::wstring style = recordName(t->textStyle());
             if (!style.empty()) f->writeItem(7, style);
             if (t->horizontalMode() != 0) f->writeInt(72, t->horizontalMode());
             if (t->horizontalMode() != 0 || t->verticalMode() != 0)
                 f->writePoint3d(11, toOcs(t->alignmentPoint(), t->normal()));
             if (!t->normal().isEqualTo(KvGeVector3d::kZAxis)) f->writeVector3d(210, t->normal());
             f->writeSubclass(L"AcDbText");
             if (t->verticalMode() != 0) f->writeInt(73, t->verticalMode());
         },
         [](KvDbObject* o, KvDbDxfFiler* f) {
             auto* t = static_cast<KvDbText*>(o);
             KvGeVector3d n = f->getVector3d(210, KvGeVector3d::kZAxis);
             if (!sameValue(n, KvGeVector3d::kZAxis)) kvdbi::keepDefaultIfRefused(t->setNormal(n));
             kvdbi::keepDefaultIfRefused(t->setPosition(fromOcs(f->getPoint3d(10), n)));
             const double width = f->getDouble(41, 1.0), oblique = f->getDouble(51) * kRad;
             if (!sameValue(width, 1.0)) kvdbi::keepDefaultIfRefused(t->setWidthFactor(width));
             if (!sameValue(oblique, 0.0)) kvdbi::keepDefaultIfRefused(t->setOblique(oblique));
             kvdbi::keepDefaultIfRefused(t->setHeight(f->getDouble(40, 2.5)));
             // The text as decoded, kept with its buffer from text to text (a file of
             // many texts would otherwise take and give back a buffer for each).
             static thread_local std::wstring v;
             if (f->find(1, v)) kvdbi::keepDefaultIfRefused(t->setTextString(v.c_str()));
             const double rotation = f->getDouble(50) * kRad;
             if (!sameValue(rotation, 0.0)) kvdbi::keepDefaultIfRefused(t->setRotation(rotation));
             const long long horizontal = f->getInt(72), vertical = f->getInt(73);
             if (horizontal != 0) kvdbi::keepDefaultIfRefused(t->setHorizontalMode(static_cast<int>(horizontal)));
             if (vertical != 0) kvdbi::keepDefaultIfRefused(t->setVerticalMode(static_cast<int>(vertical)));
             const KvGePoint3d alignment = fromOcs(f->getPoint3d(11), n);
             if (!sameValue(alignment, KvGePoint3d())) kvdbi::keepDefaultIfRefused(t->setAlignmentPoint(alignment));
             if (f->find(7, v) && f->database()) {
                 KvDbObjectId s = recordByName(f->database()->textStyleTableId(), v);
                 if (!s.isNull()) kvdbi::keepDefaultIfRefused(t->setTextStyle(s));
             }
         },
         {10, 20, 30, 40, 1, 50, 41, 51, 7, 72, 73, 11, 21, 31, 210, 220, 230}},
        {L"INSERT",
         &KvDbBlockReference::desc,
         [](const KvDbObject* o, KvDbDxfFiler* f) {
             auto* r = static_cast<const KvDbBlockReference*>(o);
             f->writeSubclass(L"AcDbBlockReference");
             f->writeItem(2, recordName(r->blockTableRecord()));
             f->writePoint3d(10, toOcs(r->position(), r->normal()));
             KvGeScale3d s = r->scaleFactors();
             if (s.sx != 1) f->writeDouble(41, s.sx);
             if (s.sy != 1) f->writeDouble(42, s.sy);
             if (s.sz != 1) f->writeDouble(43, s.sz);
             if (r->rotation() != 0) f->writeDouble(50, r->rotation() / kRad);
             if (!r->normal().isEqualTo(KvGeVector3d::kZAxis)) f->writeVector3d(210, r->normal());
         },
         [](KvDbObject* o, KvDbDxfFiler* f) {
             auto* r = static_cast<KvDbBlockReference*>(o);
             std::wstring name;
             if (f->find(2, name) && f->database()) {
                 KvDbObjectId b = recordByName(f->database()->blockTableId(), name);
                 if (b.isNull()) f->setFilerStatus(Korv::eKeyAbsent);
                 kvdbi::keepDefaultIfRefused(r->setBlockTableRecord(b));
             } else {
                 f->setFilerStatus(Korv::eKeyAbsent);
             }
             KvGeVector3d n = f->getVector3d(210, KvGeVector3d::kZAxis);
             kvdbi::keepDefaultIfRefused(r->setNormal(n));
             kvdbi::keepDefaultIfRefused(r->setPosition(fromOcs(f->getPoint3d(10), n)));
             kvdbi::keepDefaultIfRefused(
                 r->setScaleFactors(KvGeScale3d(f->getDouble(41, 1), f->getDouble(42, 1), f->getDouble(43, 1))));
             kvdbi::keepDefaultIfRefused(r->setRotation(f->getDouble(50) * kRad));
         },
         {2, 10, 20, 30, 41, 42, 43, 50, 210, 220, 230, 66, 70, 71, 44, 45}},
        {L"ELLIPSE",
         &KvDbEllipse::desc,
         [](const KvDbObject* o, KvDbDxfFiler* f) {
             auto* e = static_cast<const KvDbEllipse*>(o);
             f->writeSubclass(L"AcDbEllipse");
             f->writePoint3d(10, e->center());
             f->writeVector3d(11, e->majorAxis());
             f->writeVector3d(210, e->normal());
             f->writeDouble(40, e->radiusRatio());
             f->writeDouble(41, e->startAngle());
             f->writeDouble(42, e->endAngle());
         },
         [](KvDbObject* o, KvDbDxfFiler* f) {
             auto* e = static_cast<KvDbEllipse*>(o);
             if (e->set(f->getPoint3d(10), f->getVector3d(210, KvGeVector3d::kZAxis),
                        f->getVector3d(11, KvGeVector3d::kXAxis), f->getDouble(40, 1), f->getDouble(41),
                        f->getDouble(42, 6.283185307179586)) != Korv::eOk)
                 f->setFilerStatus(Korv::eBadInput);
         },
         {10, 20, 30, 11, 21, 31, 210, 220, 230, 40, 41, 42}},
        {L"3DFACE",
         &KvDbFace::desc,
         [](const KvDbObject* o, KvDbDxfFiler* f) {
             auto* face = static_cast<const KvDbFace*>(o);
             writeCorners(face, &KvDbFace::getVertexAt, L"AcDbFace", f);
             if (face->invisibleEdges() != 0) f->writeInt(70, face->invisibleEdges());
         },
         [](KvDbObject* o, KvDbDxfFiler* f) {
             auto* face = static_cast<KvDbFace*>(o);
             readCorners(face, &KvDbFace::setVertexAt, f);
             (void)face->setInvisibleEdges(static_cast<int>(f->getInt(70) & 15)); // cannot fail for 0..15
         },
         {10, 20, 30, 11, 21, 31, 12, 22, 32, 13, 23, 33, 70}},
        {L"SOLID",
         &KvDbSolid::desc,
         [](const KvDbObject* o, KvDbDxfFiler* f) {
             writeCorners(static_cast<const KvDbSolid*>(o), &KvDbSolid::getPointAt, L"AcDbTrace", f);
         },
         [](KvDbObject* o, KvDbDxfFiler* f) { readCorners(static_cast<KvDbSolid*>(o), &KvDbSolid::setPointAt, f); },
         {10, 20, 30, 11, 21, 31, 12, 22, 32, 13, 23, 33}},
        {L"TRACE",
         &KvDbTrace::desc,
         [](const KvDbObject* o, KvDbDxfFiler* f) {
             writeCorners(static_cast<const KvDbSolid*>(o), &KvDbSolid::getPointAt, L"AcDbTrace", f);
         },
         [](KvDbObject* o, KvDbDxfFiler* f) { readCorners(static_cast<KvDbSolid*>(o), &KvDbSolid::setPointAt, f); },
         {10, 20, 30, 11, 21, 31, 12, 22, 32, 13, 23, 33}},
        {L"SPLINE",
         &KvDbSpline::desc,
         [](const KvDbObject* o, KvDbDxfFiler* f) {
             auto* sp = static_cast<const KvDbSpline*>(o);
             int degree = 3;
             bool rational = false, closed = false, periodic = false;
             KvArray<KvGePoint3d> ctrl;
             KvArray<double> knots, weights;
             double ctrlTol = 0, knotTol = 0;
             (void)sp->getNurbsData(degree, rational, closed, periodic, ctrl, knots, weights, ctrlTol,
                                    knotTol); // cannot fail
             f->writeSubclass(L"AcDbSpline");
             f->writeInt(70, (closed ? 1 : 0) | (periodic ? 2 : 0) | (rational ? 4 : 0));
             f->writeInt(71, sp->degree());
             f->writeInt(72, knots.length());
             f->writeInt(73, ctrl.length());
             f->writeInt(74, sp->numFitPoints());
             if (sp->numFitPoints() > 0 && sp->fitTolerance() != 0) f->writeDouble(44, sp->fitTolerance());
             for (double k : knots) f->writeDouble(40, k);
             if (rational)
                 for (double w : weights) f->writeDouble(41, w);
             for (const KvGePoint3d& p : ctrl) f->writePoint3d(10, p);
             for (int i = 0; i < sp->numFitPoints(); ++i) {
                 KvGePoint3d p;
                 (void)sp->getFitPointAt(i, p); // an index below the count: cannot fail
                 f->writePoint3d(11, p);
             }
         },
         [](KvDbObject* o, KvDbDxfFiler* f) {
             auto* sp = static_cast<KvDbSpline*>(o);
             long long flags = f->getInt(70);
             int degree = static_cast<int>(f->getInt(71, 3));
             KvArray<KvGePoint3d> ctrl, fit;
             KvArray<double> knots, weights;
             for (const auto& it : f->items()) {
                 int c = it.first;
                 if (c == 40) knots.append(f->toDouble(it.second));
                 else if (c == 41) weights.append(f->toDouble(it.second));
                 else if (c == 10) ctrl.append(KvGePoint3d(f->toDouble(it.second), 0, 0));
                 else if (c == 20 && ctrl.length() > 0) ctrl[ctrl.length() - 1].y = f->toDouble(it.second);
                 else if (c == 30 && ctrl.length() > 0) ctrl[ctrl.length() - 1].z = f->toDouble(it.second);
                 else if (c == 11) fit.append(KvGePoint3d(f->toDouble(it.second), 0, 0));
                 else if (c == 21 && fit.length() > 0) fit[fit.length() - 1].y = f->toDouble(it.second);
                 else if (c == 31 && fit.length() > 0) fit[fit.length() - 1].z = f->toDouble(it.second);
             }
             if (ctrl.length() > 0 && sp->setNurbsData(degree, (flags & 4) != 0, (flags & 1) != 0, (flags & 2) != 0,
                                                       ctrl, knots, weights) != Korv::eOk)
                 f->setFilerStatus(Korv::eBadInput);
             if (fit.length() > 0 && sp->setFitData(fit, degree, f->getDouble(44)) != Korv::eOk)
                 f->setFilerStatus(Korv::eBadInput);
         },
         {70, 71, 72, 73, 74, 44, 40, 41, 10, 20, 30, 11, 21, 31},
         // Planar and linear flags, tangents, tolerances of knots and control
         // points and the normal have no place in the host's spline.
         [](const KvDbDxfFiler* f) {
             if (f->getInt(70) & ~7LL) return false;
             for (const auto& it : f->items())
                 if (it.first == 12 || it.first == 13 || it.first == 42 || it.first == 43 || it.first == 210)
                     return false;
             return true;
         }},
        {L"MTEXT",
         &KvDbMText::desc,
         [](const KvDbObject* o, KvDbDxfFiler* f) {
             auto* t = static_cast<const KvDbMText*>(o);
             f->writeSubclass(L"AcDbMText");
             f->writePoint3d(10, t->location());
             f->writeDouble(40, t->textHeight());
             if (t->width() != 0) f->writeDouble(41, t->width());
             f->writeInt(71, t->attachment());
             if (t->flowDirection() != 1) f->writeInt(72, t->flowDirection());
             // The contents in pieces of 250 characters: 3 for all but the last, 1 for it.
             const std::wstring& text = t->contents();
             size_t at = 0;
             while (text.size() - at > 250) {
                 f->writeItem(3, text.substr(at, 250));
                 at += 250;
             }
             f->writeItem(1, text.substr(at));
             std::wstring style = recordName(t->textStyle());
             if (!style.empty()) f->writeItem(7, style);
             if (!t->normal().isEqualTo(KvGeVector3d::kZAxis)) f->writeVector3d(210, t->normal());
             if (!t->direction().isZeroLength()) f->writeVector3d(11, t->direction());
             else if (t->rotation() != 0) f->writeDouble(50, t->rotation() / kRad);
             if (t->lineSpacingStyle() != 1) f->writeInt(73, t->lineSpacingStyle());
             if (t->lineSpacingFactor() != 1) f->writeDouble(44, t->lineSpacingFactor());
         },
         [](KvDbObject* o, KvDbDxfFiler* f) {
             auto* t = static_cast<KvDbMText*>(o);
             kvdbi::keepDefaultIfRefused(t->setLocation(f->getPoint3d(10)));
             kvdbi::keepDefaultIfRefused(t->setTextHeight(f->getDouble(40, 2.5)));
             kvdbi::keepDefaultIfRefused(t->setWidth(f->getDouble(41)));
             kvdbi::keepDefaultIfRefused(t->setAttachment(static_cast<int>(f->getInt(71, 1))));
             (void)t->setFlowDirection(static_cast<int>(f->getInt(72, 1))); // cannot fail
             std::wstring text, v;
             for (const auto& it : f->items())
                 if (it.first == 3) text += it.second;
             if (f->find(1, v)) text += v;
             (void)t->setContents(text.c_str()); // cannot fail
             if (f->find(7, v) && f->database()) {
                 KvDbObjectId s = recordByName(f->database()->textStyleTableId(), v);
                 if (!s.isNull()) (void)t->setTextStyle(s); // cannot fail
             }
             kvdbi::keepDefaultIfRefused(t->setNormal(f->getVector3d(210, KvGeVector3d::kZAxis)));
             (void)t->setDirection(f->getVector3d(11, KvGeVector3d(0, 0, 0)));                   // cannot fail
             (void)t->setRotation(f->getDouble(50) * kRad);                                      // cannot fail
             (void)t->setLineSpacing(static_cast<int>(f->getInt(73, 1)), f->getDouble(44, 1.0)); // cannot fail
         },
         {10, 20, 30, 40, 41, 71, 72, 1, 3, 7, 210, 220, 230, 11, 21, 31, 50, 73, 44},
         // Background fills, columns, measured extents and a style the drawing
         // lacks have no place in the host's multiline text.
         [](const KvDbDxfFiler* f) {
             std::wstring style;
             if (f->find(7, style) && f->database() && recordByName(f->database()->textStyleTableId(), style).isNull())
                 return false;
             for (const auto& it : f->items()) {
                 int c = it.first;
                 if (c == 42 || c == 43 || c == 46 || (c >= 45 && c <= 49) || (c >= 63 && c <= 65) ||
                     (c >= 75 && c <= 79) || (c >= 90 && c <= 99) || c == 101 || c == 421 || c == 431 || c == 441)
                     return false;
             }
             return true;
         }},
        {L"HATCH",
         &KvDbHatch::desc,
         [](const KvDbObject* o, KvDbDxfFiler* f) { writeHatchGroups(static_cast<const KvDbHatch*>(o), f); },
         [](KvDbObject* o, KvDbDxfFiler* f) { readHatchGroups(static_cast<KvDbHatch*>(o), f); },
         {10, 20, 30, 210, 220, 230, 2,  70, 71, 91, 92, 72, 73, 93,
          42, 11, 21, 40,  50,  51,  97, 75, 76, 52, 41, 77, 78, 98},
         [](const KvDbDxfFiler* f) {
             HatchGroups g;
             return parseHatch(f, g);
         }},
        {L"DIMENSION",
         &KvDbRotatedDimension::desc,
         [](const KvDbObject* o, KvDbDxfFiler* f) {
             auto* d = static_cast<const KvDbRotatedDimension*>(o);
             writeDimensionGroups(d, true, f);
             f->writeDouble(50, d->rotation() / kRad);
             f->writeSubclass(L"AcDbRotatedDimension");
         },
         [](KvDbObject* o, KvDbDxfFiler* f) {
             if (auto* d = KvDbRotatedDimension::cast(o)) {
                 readDimensionGroups(d, f);
                 (void)d->setRotation(f->getDouble(50) * kRad); // any angle is taken
             } else if (auto* a = KvDbAlignedDimension::cast(o)) {
                 readDimensionGroups(a, f);
             }
         },
         {2,   3,  10, 20, 30, 11, 21, 31, 70, 71, 1,  13, 23, 33, 14, 24,  34,  50,
          280, 12, 22, 32, 15, 25, 35, 16, 26, 36, 72, 41, 51, 52, 53, 210, 220, 230},
         &dimensionFits,
         &dimensionClass,
         &hasDimBlock},
        {L"DIMENSION",
         &KvDbAlignedDimension::desc,
         [](const KvDbObject* o, KvDbDxfFiler* f) {
             writeDimensionGroups(static_cast<const KvDbAlignedDimension*>(o), false, f);
         },
         [](KvDbObject* o, KvDbDxfFiler* f) { readDimensionGroups(static_cast<KvDbAlignedDimension*>(o), f); },
         {},
         &dimensionFits,
         &dimensionClass,
         &hasDimBlock},
        {L"MLINE",
         &KvDbMline::desc,
         [](const KvDbObject* o, KvDbDxfFiler* f) {
             auto* m = static_cast<const KvDbMline*>(o);
             std::vector<double> style;
             std::wstring name;
             (void)mlineStyleOffsets(m->style(), style, name); // checked by the form's `writes`
             std::vector<KvGePoint3d> verts;
             for (int k = 0; k < m->numVertices(); ++k) verts.push_back(m->vertexAt(k));
             std::vector<MlineFrame> frames = mlineFrames(verts, m->closedMline(), m->normal());
             std::vector<double> offsets = mlineElementOffsets(style, m->justification(), m->scale());
             f->writeSubclass(L"AcDbMline");
             f->writeItem(2, name);
             f->writeObjectId(340, m->style());
             f->writeDouble(40, m->scale());
             f->writeInt(70, m->justification());
             f->writeInt(71, (verts.empty() ? 0 : 1) | (m->closedMline() ? 2 : 0));
             f->writeInt(72, static_cast<long long>(verts.size()));
             f->writeInt(73, static_cast<long long>(offsets.size()));
             f->writePoint3d(10, verts.empty() ? KvGePoint3d::kOrigin : verts[0]);
             f->writeVector3d(210, m->normal());
             for (size_t k = 0; k < verts.size(); ++k) {
                 f->writePoint3d(11, verts[k]);
                 f->writeVector3d(12, frames[k].direction);
                 f->writeVector3d(13, frames[k].miter);
                 for (double off : offsets) {
                     f->writeInt(74, 2);
                     f->writeDouble(41, off * frames[k].stretch);
                     f->writeDouble(41, 0.0);
                     f->writeInt(75, 0);
                 }
             }
         },
         [](KvDbObject* o, KvDbDxfFiler* f) {
             auto* m = static_cast<KvDbMline*>(o);
             MlineGroups g;
             if (!parseMline(f, g)) {
                 f->setFilerStatus(Korv::eBadInput);
                 return;
             }
             // Each setter takes any value read from a file; the style comes when
             // the objects are read.
             (void)m->setScale(g.scale);
             (void)m->setJustification(static_cast<KvDbMline::MlineJustification>(g.justification));
             (void)m->setNormal(g.normal);
             (void)m->setClosedMline((g.flags & 2) != 0);
             for (const KvGePoint3d& p : g.vertices) (void)m->appendSeg(p);
         },
         {2, 340, 40, 70, 71, 72, 73, 10, 20, 30, 210, 220, 230, 11, 21, 31, 12, 22, 32, 13, 23, 33, 74, 41, 75},
         [](const KvDbDxfFiler* f) {
             MlineGroups g;
             return parseMline(f, g);
         },
         nullptr,
         [](const KvDbObject* o) {
             std::vector<double> offsets;
             std::wstring name;
             return mlineStyleOffsets(static_cast<const KvDbMline*>(o)->style(), offsets, name);
         }},
        {L"POINT",
         &KvDbPoint::desc,
         [](const KvDbObject* o, KvDbDxfFiler* f) {
             auto* p = static_cast<const KvDbPoint*>(o);
             f->writeSubclass(L"AcDbPoint");
             f->writePoint3d(10, p->position());
             if (p->thickness() != 0) f->writeDouble(39, p->thickness());
             if (!p->normal().isEqualTo(KvGeVector3d::kZAxis)) f->writeVector3d(210, p->normal());
             if (p->ecsRotation() != 0) f->writeDouble(50, p->ecsRotation() / kRad);
         },
         [](KvDbObject* o, KvDbDxfFiler* f) {
             auto* p = static_cast<KvDbPoint*>(o);
             kvdbi::keepDefaultIfRefused(p->setPosition(f->getPoint3d(10)));
             kvdbi::keepDefaultIfRefused(p->setThickness(f->getDouble(39)));
             kvdbi::keepDefaultIfRefused(p->setNormal(f->getVector3d(210, KvGeVector3d::kZAxis)));
             kvdbi::keepDefaultIfRefused(p->setEcsRotation(f->getDouble(50) * kRad));
         },
         {10, 20, 30, 39, 210, 220, 230, 50}},
    };
    return forms;
}

const DxfForm* formOf(const KvDbObject* o) {
    static const std::unordered_map<const KvRxClass*, const DxfForm*> byClass = [] {
        std::unordered_map<const KvRxClass*, const DxfForm*> m;
        for (const DxfForm& f : dxfForms()) m.emplace(f.cls(), &f);
        return m;
    }();
    auto it = byClass.find(o->isA());
    if (it == byClass.end() || (it->second->writes && !it->second->writes(o))) return nullptr;
    return it->second;
}
const DxfForm* formOf(const std::wstring& type) {
    static const std::unordered_map<std::wstring, const DxfForm*> byType = [] {
        std::unordered_map<std::wstring, const DxfForm*> m;
        for (const DxfForm& f : dxfForms()) m.emplace(f.type, &f);
        return m;
    }();
    auto it = byType.find(type);
    return it == byType.end() ? nullptr : it->second;
}

// ---- plain records in one pass --------------------------------------------------------------
// Most entities of a file are lines, circles, arcs, points, lightweight polylines, texts and
// block references with nothing but their own groups and the common ones. Such a record is
// read here in one pass over its groups, straight into the entity, with the values the general
// way (the filer and the form's `in`) takes: the first group of each code, the vertices in their order. A record with
// anything else (extended data, reactors, a true colour, a plot style, a group the form leaves
// out, a value that is no number or needs decoding to be one) is left to the general way, which
// reads it, refuses it and reports it as before.
namespace {
using Raw = KvDbDxfFiler::RawItem;
// What a code is to a one-pass reader: a value of its own (slots 0 to 19), a common group, one
// passed over as the general way does, or one it leaves to the general way.
enum : int8_t { kNotPlain = -1, kPassed = -2 };
enum CommonSlot : int8_t {
    kLayerSlot = 20,
    kLinetypeSlot,
    kColorSlot,
    kWeightSlot,
    kScaleSlot,
    kVisibilitySlot,
    kSpaceSlot,
    kSlots
};
struct PlainCodes {
    static constexpr int kCodes = 1072;
    int8_t of[kCodes];
    template <class... C>
    constexpr PlainCodes(C... own) : of() {
        for (int c = 0; c < kCodes; ++c) of[c] = kNotPlain;
        for (int c : {5, 105, 330, 360, 100}) of[c] = kPassed;
        of[8] = kLayerSlot;
        of[6] = kLinetypeSlot;
        of[62] = kColorSlot;
        of[370] = kWeightSlot;
        of[48] = kScaleSlot;
        of[60] = kVisibilitySlot;
        of[67] = kSpaceSlot;
        const int codes[] = {own...};
        for (int8_t s = 0; s < int8_t(sizeof...(own)); ++s) of[codes[s]] = s;
    }
};
// The first group of each code the reader takes; false for a record that is no plain one.
bool takeGroups(const Raw* g, size_t n, const PlainCodes& codes, const Raw* (&at)[kSlots], unsigned& firstCount) {
    for (size_t i = 0; i < n; ++i) {
        const unsigned c = g[i].code;
        if (c >= unsigned(PlainCodes::kCodes)) return false;
        const int8_t s = codes.of[c];
        if (s < 0) {
            if (s == kNotPlain) return false;
            continue;
        }
        if (s == 0) ++firstCount; // the first code of the form: a polyline counts its vertices so
        if (!at[s]) at[s] = &g[i];
    }
    return true;
}
// Numbers as the filer reads them, of texts that read as their wide text; `ok` turns false
// for any other (the general way reads the record then).
struct PlainNumbers {
    bool ok = true;
    // The usual form at once, where it is asked for (most numbers of a file have it).
    __attribute__((always_inline)) double number(const Raw* g, double fallback) {
        if (!g) return fallback;
        const std::string_view s = g->value();
        double v = 0;
        if (s.size() < 80 && shortDecimal(s, v)) return v;
        return byRule(s);
    }
    __attribute__((noinline)) double byRule(std::string_view s) {
        double v = 0;
        if (!plainText(s) || !(parseShortDecimal(s, v) || parseDouble(s, v))) ok = false;
        return v;
    }
    long long integer(const Raw* g, long long fallback) {
        if (!g) return fallback;
        long long v = 0;
        if (!plainText(g->value()) || !parseInt(g->value(), v)) ok = false;
        return v;
    }
    KvGePoint3d point(const Raw* const* at, const KvGePoint3d& fallback = KvGePoint3d()) {
        return KvGePoint3d(number(at[0], fallback.x), number(at[1], fallback.y), number(at[2], fallback.z));
    }
    KvGeVector3d normal(const Raw* const* at) {
        return KvGeVector3d(number(at[0], 0), number(at[1], 0), number(at[2], 1));
    }
};
// The common groups' values into `c`; false when one is no number.
bool commonValues(const Raw* const (&at)[kSlots], PlainNumbers& num, DxfPlainCommon& c) {
    c.layer = at[kLayerSlot];
    c.linetype = at[kLinetypeSlot];
    c.space = at[kSpaceSlot];
    c.color = num.integer(at[kColorSlot], KVDB_COLOR_BYLAYER);
    c.weight = num.integer(at[kWeightSlot], -1);
    c.scale = num.number(at[kScaleSlot], 1.0);
    c.visibility = num.integer(at[kVisibilitySlot], 0);
    if (c.space) (void)num.integer(c.space, 0); // read where it counts; here only whether it reads
    return num.ok;
}

// As the LINE form's `in`.
KvDbEntity* plainLine(const Raw* g, size_t n, DxfPlainCommon& c, const DxfCodec&, KvDbDatabase*) {
    static constexpr PlainCodes codes(10, 20, 30, 11, 21, 31, 39, 210, 220, 230);
    const Raw* at[kSlots] = {};
    unsigned count = 0;
    if (!takeGroups(g, n, codes, at, count)) return nullptr;
    PlainNumbers num;
    const KvGePoint3d start = num.point(at), end = num.point(at + 3);
    const double t = num.number(at[6], 0);
    const KvGeVector3d normal = num.normal(at + 7);
    if (!commonValues(at, num, c)) return nullptr;
    auto* l = new KvDbLine();
    kvdbi::keepDefaultIfRefused(l->setStartPoint(start));
    kvdbi::keepDefaultIfRefused(l->setEndPoint(end));
    if (!sameValue(t, 0.0)) kvdbi::keepDefaultIfRefused(l->setThickness(t));
    if (!sameValue(normal, KvGeVector3d::kZAxis)) kvdbi::keepDefaultIfRefused(l->setNormal(normal));
    return l;
}
// As the CIRCLE and ARC forms' `in` (readCircleGroups, then the angles of an arc).
template <class C>
KvDbEntity* plainCircle(const Raw* g, size_t n, DxfPlainCommon& c, const DxfCodec&, KvDbDatabase*) {
    static constexpr PlainCodes codes(10, 20, 30, 40, 39, 210, 220, 230, 50, 51);
    static constexpr PlainCodes circleCodes(10, 20, 30, 40, 39, 210, 220, 230);
    const Raw* at[kSlots] = {};
    unsigned count = 0;
    constexpr bool arc = std::is_same<C, KvDbArc>::value;
    if (!takeGroups(g, n, arc ? codes : circleCodes, at, count)) return nullptr;
    PlainNumbers num;
    const KvGeVector3d normal = num.normal(at + 5);
    const KvGePoint3d center = num.point(at);
    const double radius = num.number(at[3], 0), t = num.number(at[4], 0);
    const double start = num.number(at[8], 0) * kRad, end = num.number(at[9], 0) * kRad;
    if (!commonValues(at, num, c)) return nullptr;
    auto* e = new C();
    if (!sameValue(normal, KvGeVector3d::kZAxis)) kvdbi::keepDefaultIfRefused(e->setNormal(normal));
    kvdbi::keepDefaultIfRefused(e->setCenter(fromOcs(center, normal)));
    kvdbi::keepDefaultIfRefused(e->setRadius(radius));
    if (!sameValue(t, 0.0)) kvdbi::keepDefaultIfRefused(e->setThickness(t));
    if constexpr (arc) {
        kvdbi::keepDefaultIfRefused(e->setStartAngle(start));
        kvdbi::keepDefaultIfRefused(e->setEndAngle(end));
    }
    return e;
}
// As the POINT form's `in`.
KvDbEntity* plainPoint(const Raw* g, size_t n, DxfPlainCommon& c, const DxfCodec&, KvDbDatabase*) {
    static constexpr PlainCodes codes(10, 20, 30, 39, 210, 220, 230, 50);
    const Raw* at[kSlots] = {};
    unsigned count = 0;
    if (!takeGroups(g, n, codes, at, count)) return nullptr;
    PlainNumbers num;
    const KvGePoint3d position = num.point(at);
    const double t = num.number(at[3], 0);
    const KvGeVector3d normal = num.normal(at + 4);
    const double rotation = num.number(at[7], 0) * kRad;
    if (!commonValues(at, num, c)) return nullptr;
    auto* p = new KvDbPoint();
    kvdbi::keepDefaultIfRefused(p->setPosition(position));
    kvdbi::keepDefaultIfRefused(p->setThickness(t));
    kvdbi::keepDefaultIfRefused(p->setNormal(normal));
    kvdbi::keepDefaultIfRefused(p->setEcsRotation(rotation));
    return p;
}
// As the LWPOLYLINE form's `in`, the polyline made with room for its vertices.
KvDbEntity* plainPolyline(const Raw* g, size_t n, DxfPlainCommon& c, const DxfCodec&, KvDbDatabase*) {
    static constexpr PlainCodes codes(10, 20, 40, 41, 42, 90, 70, 43, 38, 39, 210, 220, 230);
    const Raw* at[kSlots] = {};
    unsigned points = 0;
    if (!takeGroups(g, n, codes, at, points)) return nullptr;
    PlainNumbers num;
    const KvGeVector3d normal = num.normal(at + 10);
    const long long flags = num.integer(at[6], 0);
    const double elevation = num.number(at[8], 0), t = num.number(at[9], 0), width = num.number(at[7], 0);
    if (!commonValues(at, num, c)) return nullptr;
    std::unique_ptr<KvDbPolyline> p(new KvDbPolyline(points));
    takePolylineValues(p.get(), normal, (flags & 1) != 0, elevation, t, width);
    unsigned k = 0;
    bool haveX = false;
    double x = 0;
    for (size_t i = 0; i < n; ++i) {
        const int code = g[i].code;
        if (code == 10) {
            x = num.number(&g[i], 0);
            haveX = true;
        } else if (code == 20 && haveX) {
            kvdbi::keepDefaultIfRefused(p->addVertexAt(k++, KvGePoint2d(x, num.number(&g[i], 0))));
            haveX = false;
        } else if (code == 42 && k > 0) {
            kvdbi::keepDefaultIfRefused(p->setBulgeAt(k - 1, num.number(&g[i], 0)));
        } else if ((code == 40 || code == 41) && k > 0) {
            double sw = 0, ew = 0;
            (void)p->getWidthsAt(k - 1, sw, ew); // an index below the count: cannot fail
            (code == 40 ? sw : ew) = num.number(&g[i], 0);
            kvdbi::keepDefaultIfRefused(p->setWidthsAt(k - 1, sw, ew));
        }
    }
    return num.ok ? p.release() : nullptr;
}
// As the TEXT form's `in`.
KvDbEntity* plainTextEntity(const Raw* g, size_t n, DxfPlainCommon& c, const DxfCodec& codec, KvDbDatabase* db) {
    static constexpr PlainCodes codes(10, 20, 30, 11, 21, 31, 210, 220, 230, 40, 41, 51, 50, 72, 73, 1, 7);
    const Raw* at[kSlots] = {};
    unsigned count = 0;
    if (!takeGroups(g, n, codes, at, count)) return nullptr;
    PlainNumbers num;
    const KvGeVector3d normal = num.normal(at + 6);
    const KvGePoint3d position = fromOcs(num.point(at), normal);
    const double width = num.number(at[10], 1.0), oblique = num.number(at[11], 0) * kRad;
    const double height = num.number(at[9], 2.5), rotation = num.number(at[12], 0) * kRad;
    const long long horizontal = num.integer(at[13], 0), vertical = num.integer(at[14], 0);
    const KvGePoint3d alignment = fromOcs(num.point(at + 3), normal);
    if (!commonValues(at, num, c)) return nullptr;
    auto* t = new KvDbText();
    if (!sameValue(normal, KvGeVector3d::kZAxis)) kvdbi::keepDefaultIfRefused(t->setNormal(normal));
    kvdbi::keepDefaultIfRefused(t->setPosition(position));
    if (!sameValue(width, 1.0)) kvdbi::keepDefaultIfRefused(t->setWidthFactor(width));
    if (!sameValue(oblique, 0.0)) kvdbi::keepDefaultIfRefused(t->setOblique(oblique));
    kvdbi::keepDefaultIfRefused(t->setHeight(height));
    static thread_local std::wstring v; // kept with its buffer, as in the form's `in`
    if (at[15]) {
        codec.decode(at[15]->value(), v);
        kvdbi::keepDefaultIfRefused(t->setTextString(v.c_str()));
    }
    if (!sameValue(rotation, 0.0)) kvdbi::keepDefaultIfRefused(t->setRotation(rotation));
    if (horizontal != 0) kvdbi::keepDefaultIfRefused(t->setHorizontalMode(static_cast<int>(horizontal)));
    if (vertical != 0) kvdbi::keepDefaultIfRefused(t->setVerticalMode(static_cast<int>(vertical)));
    if (!sameValue(alignment, KvGePoint3d())) kvdbi::keepDefaultIfRefused(t->setAlignmentPoint(alignment));
    if (at[16] && db) {
        codec.decode(at[16]->value(), v);
        KvDbObjectId s = recordByName(db->textStyleTableId(), v);
        if (!s.isNull()) kvdbi::keepDefaultIfRefused(t->setTextStyle(s));
    }
    return t;
}
// As the INSERT form's `in`, for a reference of one block without attributes (66), columns
// or rows (70, 71, 44, 45): those take the general way, as does a block the drawing lacks.
KvDbEntity* plainInsert(const Raw* g, size_t n, DxfPlainCommon& c, const DxfCodec& codec, KvDbDatabase* db) {
    static constexpr PlainCodes codes(10, 20, 30, 41, 42, 43, 50, 210, 220, 230, 2);
    const Raw* at[kSlots] = {};
    unsigned count = 0;
    if (!takeGroups(g, n, codes, at, count) || !at[10] || !db) return nullptr;
    PlainNumbers num;
    const KvGeVector3d normal = num.normal(at + 7);
    const KvGePoint3d position = fromOcs(num.point(at), normal);
    const KvGeScale3d scale(num.number(at[3], 1), num.number(at[4], 1), num.number(at[5], 1));
    const double rotation = num.number(at[6], 0) * kRad;
    if (!commonValues(at, num, c)) return nullptr;
    static thread_local std::wstring name; // kept with its buffer from reference to reference
    codec.decode(at[10]->value(), name);
    const KvDbObjectId block = recordByName(db->blockTableId(), name);
    if (block.isNull()) return nullptr;
    auto* r = new KvDbBlockReference();
    kvdbi::keepDefaultIfRefused(r->setBlockTableRecord(block));
    kvdbi::keepDefaultIfRefused(r->setNormal(normal));
    kvdbi::keepDefaultIfRefused(r->setPosition(position));
    kvdbi::keepDefaultIfRefused(r->setScaleFactors(scale));
    kvdbi::keepDefaultIfRefused(r->setRotation(rotation));
    return r;
}
} // namespace

DxfPlainReader plainReaderOf(const std::wstring& type) {
    if (type == L"INSERT") return &plainInsert;
    if (type == L"LINE") return &plainLine;
    if (type == L"CIRCLE") return &plainCircle<KvDbCircle>;
    if (type == L"ARC") return &plainCircle<KvDbArc>;
    if (type == L"POINT") return &plainPoint;
    if (type == L"LWPOLYLINE") return &plainPolyline;
    if (type == L"TEXT") return &plainTextEntity;
    return nullptr;
}
bool plainInt(std::string_view s, long long& v) { return plainText(s) && parseInt(s, v); }
} // namespace kvdbi

// ---- writing ---------------------------------------------------------------------------
namespace {

struct TableKind {
    const wchar_t* name;
    const wchar_t* subclass;
    KvDbObjectId KvDbDatabaseImp::*id;
};
const TableKind kTables[] = {
    {L"VPORT", L"AcDbViewportTableRecord", &KvDbDatabaseImp::viewportTable},
    {L"LTYPE", L"AcDbLinetypeTableRecord", &KvDbDatabaseImp::linetypeTable},
    {L"LAYER", L"AcDbLayerTableRecord", &KvDbDatabaseImp::layerTable},
    {L"STYLE", L"AcDbTextStyleTableRecord", &KvDbDatabaseImp::textStyleTable},
    {L"VIEW", L"AcDbViewTableRecord", &KvDbDatabaseImp::viewTable},
    {L"UCS", L"AcDbUCSTableRecord", &KvDbDatabaseImp::ucsTable},
    {L"APPID", L"AcDbRegAppTableRecord", &KvDbDatabaseImp::regAppTable},
    {L"DIMSTYLE", L"AcDbDimStyleTableRecord", &KvDbDatabaseImp::dimStyleTable},
    {L"BLOCK_RECORD", L"AcDbBlockTableRecord", &KvDbDatabaseImp::blockTable},
};

KvDbObject* live(KvDbObjectId id) { return kvdbi::liveObject(id); }

// The records of a table that are still there, in table order.
std::vector<KvDbSymbolTableRecord*> liveRecords(KvDbSymbolTable* t) {
    std::vector<KvDbSymbolTableRecord*> recs;
    KvDbSymbolTableIterator* it = nullptr;
    (void)t->newIterator(it); // a table can always be iterated
    for (; it && !it->done(); it->step()) {
        KvDbObjectId id;
        (void)it->getRecordId(id); // the iterator is not done: cannot fail
        if (auto* r = KvDbSymbolTableRecord::cast(live(id))) recs.push_back(r);
    }
    delete it;
    return recs;
}

// The dash pattern of a linetype (its texts and shapes are not kept).
void linetypeGroups(const KvDbLinetypeTableRecord* lt, KvDbDxfFiler* f, bool elementTypes) {
    f->writeItem(3, lt->comments());
    f->writeInt(72, 65);
    f->writeInt(73, lt->numDashes());
    f->writeDouble(40, lt->patternLength());
    for (int i = 0; i < lt->numDashes(); ++i) {
        f->writeDouble(49, lt->dashLengthAt(i));
        if (elementTypes) f->writeInt(74, 0);
    }
}

struct DxfWriter {
    KvDbDatabase* db;
    KvDbDxfFiler f;
    std::vector<std::wstring>* warnings;
    std::set<uint64_t> written;
    struct CustomClass {
        std::wstring className, app;
        int flags = 0;
        bool entity = false;
    };
    std::map<std::wstring, CustomClass> custom; // by DXF type name
    uint64_t extraHandle = 0;
    KvDb::DwgVersion version;

    DxfWriter(KvDbDatabase* d, int precision, std::vector<std::wstring>* w, KvDb::DwgVersion v)
        : db(d), f(d, precision), warnings(w), version(v) {}

    uint64_t nextExtra() { return extraHandle++; }

    // The DXF type name of an object; empty for objects left out.
    std::wstring typeOf(const KvDbObject* o) {
        if (kvdbi::formOf(o)) return kvdbi::formOf(o)->type;
        if (KvDbDictionary::cast(o)) return L"DICTIONARY";
        if (KvDbXrecord::cast(o)) return L"XRECORD";
        if (KvDbLayout::cast(o)) return L"LAYOUT";
        if (KvDbHeavyPolyline::cast(o)) return L"POLYLINE";
        if (KvDbVertex::cast(o)) return L"VERTEX";
        const KvDbProxyData* proxy = kvdbi::proxyDataOf(o);
        if (kvdbi::isDxfGroupsProxy(proxy)) {
            // A type of the other file's CLASSES keeps its entry ("DxfGroups.TYPE:ClassName").
            size_t colon = proxy->className.find(L':');
            if (colon != std::wstring::npos) {
                CustomClass c;
                c.className = proxy->className.substr(colon + 1);
                c.app = proxy->appName;
                c.flags = proxy->proxyFlags;
                c.entity = proxy->isEntity;
                custom.emplace(proxy->dxfName, c);
            }
            return proxy->dxfName;
        }
        std::wstring cname = o->filedClassName();
        std::wstring type = L"KVDB_" + kvdbi::upperCase(cname);
        CustomClass c;
        c.className = cname;
        c.entity = KvDbEntity::cast(o) != nullptr;
        if (proxy) {
            c.app = proxy->appName;
            c.flags = proxy->proxyFlags;
            c.entity = proxy->isEntity;
        } else if (KvRxClass* cls = o->isA()) {
            c.app = cls->appName() ? cls->appName() : L"";
            c.flags = cls->proxyFlags();
        }
        if (c.app.empty()) c.app = L"Korvex";
        custom.emplace(type, c);
        return type;
    }

    // Handle, persistent reactors, extension dictionary, owner.
    void head(const std::wstring& type, const KvDbObject* o, int handleCode = 5) {
        f.writeItem(0, type);
        f.writeItem(handleCode, kv::fromUtf8(hexOf(o->handle().value())));
        const KvDbObjectState* st = o->state();
        std::vector<KvDbObjectId> rs;
        for (const KvDbObjectId& r : st->persistentReactors())
            if (live(r)) rs.push_back(r);
        if (!rs.empty()) {
            f.writeItem(102, L"{ACAD_REACTORS");
            for (const KvDbObjectId& r : rs) f.writeObjectId(330, r);
            f.writeItem(102, L"}");
        }
        if (live(st->xdict)) {
            f.writeItem(102, L"{ACAD_XDICTIONARY");
            f.writeObjectId(360, st->xdict);
            f.writeItem(102, L"}");
        }
        f.writeObjectId(330, st->owner);
    }

    // Our own subclass: the filed data and extended data of the object.
    bool filed(const KvDbObject* o) {
        std::vector<uint8_t> data;
        if (const KvDbProxyData* proxy = kvdbi::proxyDataOf(o)) data = proxy->data;
        else {
            ++kvdbi::gFiling;
            kvdbi::ItemFiler w(KvDb::kFileFiler, kvdbi::ItemFiler::kFile, db);
            Korv::ErrorStatus es = o->dwgOutFields(&w);
            if (es == Korv::eOk) es = w.filerStatus();
            --kvdbi::gFiling;
            if (es != Korv::eOk) return false;
            data = std::move(w.output());
        }
        f.writeSubclass(L"KvDbFiledData");
        f.writeItem(301, o->filedClassName());
        chunks(90, 310, data);
        if (!o->state()->xdata().empty()) {
            kvdbi::ItemFiler xf(KvDb::kFileFiler, kvdbi::ItemFiler::kFile, db);
            kvdbi::writeItems(&xf, o->state()->xdata());
            chunks(91, 311, xf.output());
        }
        return true;
    }
    // Extended data as other programs read it (1001 groups, at the end of the object); a
    // dimension's own records join its dimension-style overrides there.
    void xdataGroups(const KvDbObject* o) {
        if (auto* d = KvDbDimension::cast(o)) kvdbi::groupsFromItems(dimensionXdata(d, &f), &f);
        else kvdbi::groupsFromItems(o->state()->xdata(), &f);
    }
    // Whether the overrides of a dimension need the "ACAD" application the drawing does not list.
    bool acadAppMissing() {
        if (!recordByName(db->regAppTableId(), L"ACAD").isNull()) return false;
        for (const auto& e : db->imp()->byHandle) {
            auto* d = KvDbDimension::cast(live(KvDbObjectId(e.second)));
            if (d && hasOwnDimensionRecords(d, &f)) return true;
        }
        return false;
    }

    // A proxy that keeps the groups of an entity from another file: its groups
    // as they came, with our handles and owners in every record of a sequence.
    // It has no filed data: the groups are its data when the file is read again.
    void dxfGroups(const KvDbObject* o, const KvDbProxyData* d) {
        std::vector<KvDbDxfFiler::Item> groups;
        if (!kvdbi::groupsFromBytes(d->data, groups)) groups.clear();
        for (size_t i = 0; i < groups.size(); ++i) {
            f.writeItem(groups[i].first, groups[i].second);
            if (groups[i].first == 0) {
                f.writeItem(5, kv::fromUtf8(hexOf(nextExtra())));
                f.writeItem(330, kv::fromUtf8(hexOf(o->handle().value())));
            }
        }
    }

    // Heavy polylines as POLYLINE, their vertices and SEQEND.
    void heavyPolyline(const KvDbHeavyPolyline* p) {
        bool is3d = KvDb3dPolyline::cast(p) != nullptr;
        f.writeSubclass(is3d ? L"AcDb3dPolyline" : L"AcDb2dPolyline");
        f.writeInt(66, 1);
        double elevation = 0;
        int flags = (p->isClosed() ? 1 : 0) | (is3d ? 8 : 0);
        KvGeVector3d normal = KvGeVector3d::kZAxis;
        const KvDb2dPolyline* p2 = KvDb2dPolyline::cast(p);
        if (p2) {
            elevation = p2->elevation();
            normal = p2->normal();
            if (p2->thickness() != 0) f.writeDouble(39, p2->thickness());
        }
        f.writePoint3d(10, KvGePoint3d(0, 0, elevation));
        f.writeInt(70, flags);
        if (p2 && p2->defaultStartWidth() != 0) f.writeDouble(40, p2->defaultStartWidth());
        if (p2 && p2->defaultEndWidth() != 0) f.writeDouble(41, p2->defaultEndWidth());
        if (!normal.isEqualTo(KvGeVector3d::kZAxis)) f.writeVector3d(210, normal);
    }
    void vertices(const KvDbHeavyPolyline* p) {
        bool is3d = KvDb3dPolyline::cast(p) != nullptr;
        const KvDb2dPolyline* p2 = KvDb2dPolyline::cast(p);
        double sw = p2 ? p2->defaultStartWidth() : 0, ew = p2 ? p2->defaultEndWidth() : 0;
        for (int i = 0; i < p->vertexCount(); ++i) {
            KvDbVertex* v = p->vertexAt(i);
            if (!v || v->objectId().isNull()) continue;
            head(L"VERTEX", v);
            entityOut(v, &f, version);
            f.writeSubclass(L"AcDbVertex");
            f.writeSubclass(is3d ? L"AcDb3dPolylineVertex" : L"AcDb2dVertex");
            if (auto* v3 = KvDb3dPolylineVertex::cast(v)) {
                f.writePoint3d(10, v3->position());
                f.writeInt(70, 32);
            } else if (auto* v2 = KvDb2dVertex::cast(v)) {
                f.writePoint3d(10, v2->position());
                if (v2->startWidth() != sw) f.writeDouble(40, v2->startWidth());
                if (v2->endWidth() != ew) f.writeDouble(41, v2->endWidth());
                if (v2->bulge() != 0) f.writeDouble(42, v2->bulge());
                f.writeInt(70, 0);
            }
            if (filed(v)) written.insert(v->handle().value());
            xdataGroups(v);
        }
        f.writeItem(0, L"SEQEND");
        f.writeItem(5, kv::fromUtf8(hexOf(nextExtra())));
        f.writeObjectId(330, p->objectId());
        f.writeSubclass(L"AcDbEntity");
        std::wstring layer = recordName(p->layerId());
        f.writeItem(8, layer.empty() ? std::wstring(L"0") : layer);
    }
    void chunks(int lenCode, int chunkCode, const std::vector<uint8_t>& data) {
        f.writeInt(lenCode, static_cast<long long>(data.size()));
        static const char* hx = "0123456789ABCDEF";
        for (size_t i = 0; i < data.size(); i += 127) {
            std::string line;
            for (size_t k = i; k < data.size() && k < i + 127; ++k) {
                line += hx[data[k] >> 4];
                line += hx[data[k] & 15];
            }
            f.writeItem(chunkCode, kv::fromUtf8(line));
        }
    }

    // One object or entity; false when it is left out.
    bool object(const KvDbObject* o) {
        std::wstring type = typeOf(o);
        const kvdbi::DxfForm* form = kvdbi::formOf(o);
        KvDbDxfFiler probe(db, f.precision());
        Korv::ErrorStatus own = form ? Korv::eOk : o->dxfOutFields(&probe);
        if (!form && own == Korv::eNotImplemented) {
            warnings->push_back(L"object " + kv::fromUtf8(hexOf(o->handle().value())) + L" (" + o->filedClassName() +
                                L") has no DXF form and was left out");
            return false;
        }
        size_t mark = f.out().size();
        head(type, o);
        const KvDbProxyData* proxy = kvdbi::proxyDataOf(o);
        if (kvdbi::isDxfGroupsProxy(proxy)) {
            dxfGroups(o, proxy);
            written.insert(o->handle().value());
            return true;
        }
        if (const KvDbEntity* e = KvDbEntity::cast(o)) entityOut(e, &f, version);
        auto* heavy = KvDbHeavyPolyline::cast(o);
        if (heavy) heavyPolyline(heavy);
        if (form) form->out(o, &f);
        else if (own == Korv::eOk) f.out() += probe.out();
        if (auto* d = KvDbDictionary::cast(o)) {
            f.writeSubclass(L"AcDbDictionary");
            f.writeInt(281, 1);
            std::unique_ptr<KvDbDictionaryIterator> it(d->newIterator());
            for (; !it->done(); it->next()) {
                if (!live(it->objectId())) continue;
                // The layouts go where other readers look for them.
                const bool layouts = d->objectId() == db->namedObjectsDictionaryId() &&
                                     std::wcscmp(it->name(), KVDB_LAYOUT_DICTIONARY) == 0;
                f.writeItem(3, layouts ? L"ACAD_LAYOUT" : it->name());
                f.writeObjectId(350, it->objectId());
            }
        }
        if (auto* x = KvDbXrecord::cast(o)) {
            f.writeSubclass(L"AcDbXrecord");
            f.writeInt(280, 1);
            std::vector<KvDbItem> items;
            for (const KvDbItem& it : x->items().items)
                if (it.code > 0 && it.code < 1000 && it.code != 100 && it.code != 102 && it.code != 5 && it.code != 105)
                    items.push_back(it);
            kvdbi::groupsFromItems(items, &f);
        }
        if (!filed(o)) {
            f.out().resize(mark);
            warnings->push_back(L"object " + kv::fromUtf8(hexOf(o->handle().value())) + L" could not file its data");
            return false;
        }
        xdataGroups(o);
        written.insert(o->handle().value());
        if (heavy) vertices(heavy);
        return true;
    }

    void entitiesOf(const KvDbBlockTableRecord* btr) {
        for (const KvDbObjectId& id : btr->ownedEntities())
            if (KvDbObject* e = live(id)) object(e);
    }

    void symbolRecord(const TableKind& k, const KvDbSymbolTableRecord* r) {
        bool dim = std::wcscmp(k.name, L"DIMSTYLE") == 0;
        head(k.name, r, dim ? 105 : 5);
        f.writeSubclass(L"AcDbSymbolTableRecord");
        f.writeSubclass(k.subclass);
        std::wstring name;
        (void)r->getName(name); // an open record always has a name
        f.writeItem(2, name);
        auto* layer = KvDbLayerTableRecord::cast(r);
        f.writeInt(70, layer ? (layer->isFrozen() ? 1 : 0) | (layer->isLocked() ? 4 : 0) : 0);
        if (layer) {
            int c = layer->colorIndex() > 0 && layer->colorIndex() < 256 ? layer->colorIndex() : 7;
            f.writeInt(62, layer->isOff() ? -c : c);
            if (layer->color().isByColor())
                f.writeInt(420, static_cast<long long>(layer->color().entityColor().trueColor()));
            std::wstring lt = recordName(layer->linetypeObjectId());
            f.writeItem(6, lt.empty() ? std::wstring(L"Continuous") : lt);
            if (!layer->isPlottable()) f.writeInt(290, 0);
            f.writeInt(370, layer->lineWeight());
        } else if (auto* lt = KvDbLinetypeTableRecord::cast(r)) {
            linetypeGroups(lt, &f, true);
        } else if (auto* ds = KvDbDimStyleTableRecord::cast(r)) {
            kvdbi::dimStyleOut(ds, &f);
        } else if (auto* ts = KvDbTextStyleTableRecord::cast(r)) {
            textStyleOut(ts, &f);
        } else if (auto* vp = KvDbViewportTableRecord::cast(r)) {
            viewportViewOut(vp, &f);
        }
        filed(r);
        xdataGroups(r);
        written.insert(r->handle().value());
    }

    void tables() {
        KvDbDatabaseImp* m = db->imp();
        const bool acadApp = acadAppMissing();
        for (const TableKind& k : kTables) {
            KvDbSymbolTable* t = KvDbSymbolTable::cast(live(m->*k.id));
            if (!t) continue;
            std::vector<KvDbSymbolTableRecord*> recs = liveRecords(t);
            const bool appTable = acadApp && k.id == &KvDbDatabaseImp::regAppTable;
            f.writeItem(0, L"TABLE");
            f.writeItem(2, k.name);
            f.writeItem(5, kv::fromUtf8(hexOf(t->handle().value())));
            f.writeItem(330, L"0");
            f.writeSubclass(L"AcDbSymbolTable");
            f.writeInt(70, static_cast<long long>(recs.size() + (appTable ? 1 : 0)));
            filed(t);
            written.insert(t->handle().value());
            for (KvDbSymbolTableRecord* r : recs) symbolRecord(k, r);
            // Other programs find the application of the overrides listed; it has no filed
            // data, so reading the file again leaves the drawing's table as it was.
            if (appTable) {
                f.writeItem(0, L"APPID");
                f.writeItem(5, kv::fromUtf8(hexOf(nextExtra())));
                f.writeObjectId(330, t->objectId());
                f.writeSubclass(L"AcDbSymbolTableRecord");
                f.writeSubclass(L"AcDbRegAppTableRecord");
                f.writeItem(2, L"ACAD");
                f.writeInt(70, 0);
            }
            f.writeItem(0, L"ENDTAB");
        }
    }

    void blocks() {
        KvDbSymbolTable* bt = KvDbSymbolTable::cast(live(db->blockTableId()));
        if (!bt) return;
        KvDbSymbolTableIterator* it = nullptr;
        (void)bt->newIterator(it); // a table can always be iterated
        for (; it && !it->done(); it->step()) {
            KvDbObjectId id;
            (void)it->getRecordId(id); // the iterator is not done: cannot fail
            auto* b = KvDbBlockTableRecord::cast(live(id));
            if (!b) continue;
            std::wstring name;
            (void)b->getName(name); // an open record always has a name
            f.writeItem(0, L"BLOCK");
            f.writeItem(5, kv::fromUtf8(hexOf(nextExtra())));
            f.writeObjectId(330, id);
            f.writeSubclass(L"AcDbEntity");
            f.writeItem(8, L"0");
            f.writeSubclass(L"AcDbBlockBegin");
            f.writeItem(2, name);
            f.writeInt(70, b->isFromExternalReference() ? 4 : (b->isAnonymous() ? 1 : 0));
            const double* o = b->originXYZ();
            f.writePoint3d(10, KvGePoint3d(o[0], o[1], o[2]));
            f.writeItem(3, name);
            f.writeItem(1, b->pathName());
            if (id != db->modelSpaceId()) entitiesOf(b);
            f.writeItem(0, L"ENDBLK");
            f.writeItem(5, kv::fromUtf8(hexOf(nextExtra())));
            f.writeObjectId(330, id);
            f.writeSubclass(L"AcDbEntity");
            f.writeItem(8, L"0");
            f.writeSubclass(L"AcDbBlockEnd");
        }
        delete it;
    }
};

} // namespace

namespace {

// The oldest DXF form: no handles, no subclass markers, no filed data.
kvdbi::DxfCodec codecOf(const KvDbDatabase* db);

// The $ACADVER of a version: the newest listed one not above it (AC1015 below the
// first of the full form, as for an unknown version).
const wchar_t* dxfVersionName(KvDb::DwgVersion version) {
    struct Name {
        KvDb::DwgVersion version;
        const wchar_t* name;
    };
    static const Name kNames[] = {{KvDb::kDHL_1015, L"AC1015"}, {KvDb::kDHL_1018, L"AC1018"},
                                  {KvDb::kDHL_1021, L"AC1021"}, {KvDb::kDHL_1024, L"AC1024"},
                                  {KvDb::kDHL_1027, L"AC1027"}, {KvDb::kDHL_1032, L"AC1032"}};
    const wchar_t* name = L"AC1015";
    for (const Name& n : kNames)
        if (version >= n.version) name = n.name;
    return name;
}

// $EXTMIN and $EXTMAX: the geometric extents of model space; an empty model space
// gets the inverted box (1e20 / -1e20) readers take for "no extents".
void writeModelSpaceExtents(const KvDbDatabase* db, KvDbDxfFiler& f) {
    KvDbExtents all;
    if (auto* ms = KvDbBlockTableRecord::cast(live(db->modelSpaceId())))
        for (const KvDbObjectId& id : ms->ownedEntities()) {
            auto* e = KvDbEntity::cast(live(id));
            KvDbExtents one;
            if (e && kvdbGetGeomExtents(e, one) == Korv::eOk && !one.isEmpty()) all.addExt(one);
        }
    const KvGePoint3d lo = all.isEmpty() ? KvGePoint3d(1e20, 1e20, 1e20) : all.minPoint();
    const KvGePoint3d hi = all.isEmpty() ? KvGePoint3d(-1e20, -1e20, -1e20) : all.maxPoint();
    f.writeItem(9, L"$EXTMIN");
    f.writePoint3d(10, lo);
    f.writeItem(9, L"$EXTMAX");
    f.writePoint3d(10, hi);
}

struct R12Writer {
    KvDbDatabase* db;
    KvDbDxfFiler f;
    std::vector<std::wstring>* warnings;
    R12Writer(KvDbDatabase* d, int precision, std::vector<std::wstring>* w) : db(d), f(d, precision), warnings(w) {}

    void common(const wchar_t* type, const KvDbEntity* e) {
        f.writeItem(0, type);
        std::wstring layer = recordName(e->layerId());
        f.writeItem(8, layer.empty() ? std::wstring(L"0") : layer);
        std::wstring lt = recordName(e->linetypeId());
        if (!lt.empty() && kvdbi::compareNoCase(lt, L"ByLayer") != 0) f.writeItem(6, lt);
        if (e->colorIndex() != KVDB_COLOR_BYLAYER) f.writeInt(62, e->colorIndex());
    }
    void vertex(const KvDbEntity* owner, const KvGePoint3d& p, double bulge, int flags) {
        f.writeItem(0, L"VERTEX");
        std::wstring layer = recordName(owner->layerId());
        f.writeItem(8, layer.empty() ? std::wstring(L"0") : layer);
        f.writePoint3d(10, p);
        if (bulge != 0) f.writeDouble(42, bulge);
        if (flags) f.writeInt(70, flags);
    }
    void seqend(const KvDbEntity* owner) {
        f.writeItem(0, L"SEQEND");
        std::wstring layer = recordName(owner->layerId());
        f.writeItem(8, layer.empty() ? std::wstring(L"0") : layer);
    }
    void entity(const KvDbEntity* e, int depth = 0) {
        if (auto* p = KvDbPolyline::cast(e)) {
            common(L"POLYLINE", e);
            f.writeInt(66, 1);
            // The vertices in the polyline's own axes with its normal, as the later forms write them.
            f.writePoint3d(10, KvGePoint3d(0, 0, p->elevation()));
            f.writeInt(70, p->isClosed() ? 1 : 0);
            if (!p->normal().isEqualTo(KvGeVector3d::kZAxis)) f.writeVector3d(210, p->normal());
            for (unsigned i = 0; i < p->numVerts(); ++i) {
                KvGePoint2d pt;
                double b = 0;
                (void)p->getPointAt(i, pt); // an index below the count: cannot fail
                (void)p->getBulgeAt(i, b);  // an index below the count: cannot fail
                vertex(e, KvGePoint3d(pt.x, pt.y, p->elevation()), b, 0);
            }
            seqend(e);
            return;
        }
        if (auto* p = KvDb2dPolyline::cast(e)) {
            common(L"POLYLINE", e);
            f.writeInt(66, 1);
            f.writePoint3d(10, KvGePoint3d(0, 0, p->elevation()));
            f.writeInt(70, p->isClosed() ? 1 : 0);
            if (!p->normal().isEqualTo(KvGeVector3d::kZAxis)) f.writeVector3d(210, p->normal());
            for (int i = 0; i < p->vertexCount(); ++i)
                if (auto* v = KvDb2dVertex::cast(p->vertexAt(i)))
                    vertex(e, KvGePoint3d(v->position().x, v->position().y, p->elevation()), v->bulge(), 0);
            seqend(e);
            return;
        }
        if (auto* p = KvDb3dPolyline::cast(e)) {
            common(L"POLYLINE", e);
            f.writeInt(66, 1);
            f.writePoint3d(10, KvGePoint3d(0, 0, 0));
            f.writeInt(70, 8 | (p->isClosed() ? 1 : 0));
            for (int i = 0; i < p->vertexCount(); ++i)
                if (auto* v = KvDb3dPolylineVertex::cast(p->vertexAt(i))) vertex(e, v->position(), 0, 32);
            seqend(e);
            return;
        }
        const kvdbi::DxfForm* form = kvdbi::formOf(e);
        // Ellipses, hatches and multilines came with later versions: they are drawn by their pieces.
        if (form && form->cls() != KvDbEllipse::desc() && form->cls() != KvDbHatch::desc() &&
            form->cls() != KvDbMline::desc()) {
            common(form->type, e);
            KvDbDxfFiler scratch(db, f.precision());
            form->out(e, &scratch);
            // Without the subclass markers of later versions.
            std::string text = scratch.out();
            size_t pos = 0;
            while (pos < text.size()) {
                size_t a = text.find('\n', pos);
                if (a == std::string::npos) break;
                size_t b = text.find('\n', a + 1);
                if (b == std::string::npos) b = text.size();
                long long code = 0;
                if (!parseInt(text.substr(pos, a - pos), code) || code != 100) f.out() += text.substr(pos, b + 1 - pos);
                pos = b + 1;
            }
            return;
        }
        KvArray<void*> pieces;
        if (depth < 2 && e->explode(pieces) == Korv::eOk) {
            for (void* q : pieces) {
                entity(static_cast<KvDbEntity*>(q), depth + 1);
                delete static_cast<KvDbEntity*>(q);
            }
            return;
        }
        warnings->push_back(L"entity " + kv::fromUtf8(hexOf(e->handle().value())) + L" (" + e->filedClassName() +
                            L") has no form in this DXF version and was left out");
    }
    void entitiesOf(const KvDbBlockTableRecord* b) {
        for (const KvDbObjectId& id : b->ownedEntities())
            if (auto* e = KvDbEntity::cast(live(id))) entity(e);
    }
    // A record's type, name and no flags.
    void recordHead(const wchar_t* type, const KvDbSymbolTableRecord* r) {
        std::wstring n;
        (void)r->getName(n); // an open record always has a name
        f.writeItem(0, type);
        f.writeItem(2, n);
        f.writeInt(70, 0);
    }
    template <class Fn>
    void table(const wchar_t* name, KvDbObjectId tableId, Fn record) {
        KvDbSymbolTable* t = KvDbSymbolTable::cast(live(tableId));
        if (!t) return;
        std::vector<KvDbSymbolTableRecord*> recs = liveRecords(t);
        f.writeItem(0, L"TABLE");
        f.writeItem(2, name);
        f.writeInt(70, static_cast<long long>(recs.size()));
        for (KvDbSymbolTableRecord* r : recs) record(r);
        f.writeItem(0, L"ENDTAB");
    }
    std::string write() {
        f.writeItem(999, L"Korvex DXF");
        f.writeItem(0, L"SECTION");
        f.writeItem(2, L"HEADER");
        f.writeItem(9, L"$ACADVER");
        f.writeItem(1, L"AC1009");
        f.writeItem(9, L"$DWGCODEPAGE");
        f.writeItem(3, kvdbi::nameOfCodePage(codecOf(db).codePage));
        f.writeItem(9, L"$CLAYER");
        std::wstring cl = recordName(db->clayer());
        f.writeItem(8, cl.empty() ? std::wstring(L"0") : cl);
        f.writeItem(9, L"$LUNITS");
        f.writeInt(70, db->lunits());
        f.writeItem(9, L"$LUPREC");
        f.writeInt(70, db->luprec());
        writeModelSpaceExtents(db, f);
        kvdbi::writeTypedHeaderVars(db, f, true);
        f.writeItem(0, L"ENDSEC");
        f.writeItem(0, L"SECTION");
        f.writeItem(2, L"TABLES");
        table(L"VPORT", db->viewportTableId(), [&](KvDbSymbolTableRecord* r) {
            recordHead(L"VPORT", r);
            if (auto* v = KvDbViewportTableRecord::cast(r)) viewportViewOut(v, &f);
        });
        table(L"LTYPE", db->linetypeTableId(), [&](KvDbSymbolTableRecord* r) {
            std::wstring n;
            (void)r->getName(n); // an open record always has a name
            if (kvdbi::compareNoCase(n, L"ByLayer") == 0 || kvdbi::compareNoCase(n, L"ByBlock") == 0) return;
            f.writeItem(0, L"LTYPE");
            f.writeItem(2, n);
            f.writeInt(70, 0);
            if (auto* lt = KvDbLinetypeTableRecord::cast(r)) linetypeGroups(lt, &f, false);
        });
        table(L"LAYER", db->layerTableId(), [&](KvDbSymbolTableRecord* r) {
            auto* l = KvDbLayerTableRecord::cast(r);
            std::wstring n;
            (void)r->getName(n); // an open record always has a name
            f.writeItem(0, L"LAYER");
            f.writeItem(2, n);
            f.writeInt(70, l ? (l->isFrozen() ? 1 : 0) | (l->isLocked() ? 4 : 0) : 0);
            int c = l && l->colorIndex() > 0 && l->colorIndex() < 256 ? l->colorIndex() : 7;
            f.writeInt(62, l && l->isOff() ? -c : c);
            std::wstring lt = l ? recordName(l->linetypeObjectId()) : std::wstring();
            if (lt.empty() || kvdbi::compareNoCase(lt, L"ByLayer") == 0 || kvdbi::compareNoCase(lt, L"ByBlock") == 0)
                lt = L"CONTINUOUS";
            f.writeItem(6, lt);
        });
        table(L"STYLE", db->textStyleTableId(), [&](KvDbSymbolTableRecord* r) {
            recordHead(L"STYLE", r);
            if (auto* s = KvDbTextStyleTableRecord::cast(r)) textStyleOut(s, &f);
        });
        // The styles the dimensions name, with the lengths the host models.
        table(L"DIMSTYLE", db->dimStyleTableId(), [&](KvDbSymbolTableRecord* r) {
            recordHead(L"DIMSTYLE", r);
            if (auto* d = KvDbDimStyleTableRecord::cast(r)) kvdbi::dimStyleOut(d, &f, true);
        });
        f.writeItem(0, L"ENDSEC");
        f.writeItem(0, L"SECTION");
        f.writeItem(2, L"BLOCKS");
        KvDbSymbolTable* bt = KvDbSymbolTable::cast(live(db->blockTableId()));
        KvDbSymbolTableIterator* it = nullptr;
        if (bt) (void)bt->newIterator(it); // a table can always be iterated
        for (; it && !it->done(); it->step()) {
            KvDbObjectId id;
            (void)it->getRecordId(id); // the iterator is not done: cannot fail
            auto* b = KvDbBlockTableRecord::cast(live(id));
            if (!b || b->isLayout() || b->isFromExternalReference()) continue;
            std::wstring name;
            (void)b->getName(name); // an open record always has a name
            f.writeItem(0, L"BLOCK");
            f.writeItem(8, L"0");
            f.writeItem(2, name);
            f.writeInt(70, b->isAnonymous() ? 1 : 0);
            const double* o = b->originXYZ();
            f.writePoint3d(10, KvGePoint3d(o[0], o[1], o[2]));
            f.writeItem(3, name);
            entitiesOf(b);
            f.writeItem(0, L"ENDBLK");
            f.writeItem(8, L"0");
        }
        delete it;
        f.writeItem(0, L"ENDSEC");
        f.writeItem(0, L"SECTION");
        f.writeItem(2, L"ENTITIES");
        if (auto* ms = KvDbBlockTableRecord::cast(live(db->modelSpaceId()))) entitiesOf(ms);
        f.writeItem(0, L"ENDSEC");
        f.writeItem(0, L"EOF");
        return std::move(f.out());
    }
};

// Written like drawing saves: a temporary file, synced, renamed over the target.
[[nodiscard]] Korv::ErrorStatus writeAtomically(const wchar_t* fileName, const std::string& text) {
    return kvdb::replaceFileAtomically(kv::WinPath::toNative(fileName), {{text.data(), text.size()}}, false);
}

// The code page the texts are written in: the drawing's, when it is one of the
// single-byte pages the host knows, otherwise ANSI_1252.
kvdbi::DxfCodec codecOf(const KvDbDatabase* db) {
    kvdbi::DxfCodec c;
    unsigned cp = static_cast<unsigned>(db->dwgCodePage());
    if (kv::isKnownCodePage(cp) && cp != kv::kCodePageUtf8) c.codePage = cp;
    return c;
}

} // namespace

Korv::ErrorStatus KvDbDatabase::dxfOut(const wchar_t* fileName, int precision, KvDb::DwgVersion version) {
    if (!fileName || !*fileName) return Korv::eBadInput;
    kvdbi::HostReadScope hostReads; // the writer looks at every object without opening it
    kvdbi::HostReadScope reads;     // the writer reads every object as it is
    std::vector<std::wstring> warnings;
    if (version >= 0 && version <= KvDb::kDHL_1009) {
        R12Writer r12(this, precision, &warnings);
        return writeAtomically(fileName, kvdbi::encodeOutput(r12.write(), codecOf(this)));
    }
    DxfWriter w(this, precision, &warnings, version);
    w.extraHandle = mImp->handseed;

    // Everything but the sections' headers goes into a body first: the classes
    // and the handle seed are known only afterwards.
    w.f.writeItem(0, L"SECTION");
    w.f.writeItem(2, L"TABLES");
    w.tables();
    w.f.writeItem(0, L"ENDSEC");
    w.f.writeItem(0, L"SECTION");
    w.f.writeItem(2, L"BLOCKS");
    w.blocks();
    w.f.writeItem(0, L"ENDSEC");
    w.f.writeItem(0, L"SECTION");
    w.f.writeItem(2, L"ENTITIES");
    if (auto* ms = KvDbBlockTableRecord::cast(live(modelSpaceId()))) w.entitiesOf(ms);
    w.f.writeItem(0, L"ENDSEC");
    w.f.writeItem(0, L"SECTION");
    w.f.writeItem(2, L"OBJECTS");
    if (KvDbObject* nod = live(namedObjectsDictionaryId())) w.object(nod);
    for (const auto& e : mImp->byHandle) {
        if (w.written.count(e.first)) continue;
        KvDbObject* o = live(KvDbObjectId(e.second));
        if (!o || KvDbSymbolTable::cast(o) || KvDbSymbolTableRecord::cast(o)) continue;
        // Entities of blocks were written with their blocks; others (vertices ...) here.
        if (KvDbEntity::cast(o) && KvDbBlockTableRecord::cast(live(o->ownerId()))) continue;
        w.object(o);
    }
    w.f.writeItem(0, L"ENDSEC");
    w.f.writeItem(0, L"EOF");
    std::string body = std::move(w.f.out());

    KvDbDxfFiler h(this, precision);
    h.writeItem(999, L"Korvex DXF");
    h.writeItem(0, L"SECTION");
    h.writeItem(2, L"HEADER");
    h.writeItem(9, L"$ACADVER");
    h.writeItem(1, dxfVersionName(version));
    h.writeItem(9, L"$DWGCODEPAGE");
    kvdbi::DxfCodec codec = codecOf(this);
    h.writeItem(3, kvdbi::nameOfCodePage(codec.codePage));
    // From AC1021 on the whole file is UTF-8; $DWGCODEPAGE still names the drawing's page.
    if (version >= KvDb::kDHL_1021) codec.utf8 = true;
    h.writeItem(9, L"$HANDSEED");
    h.writeItem(5, kv::fromUtf8(hexOf(w.extraHandle)));
    h.writeItem(9, L"$KVHANDSEED");
    h.writeItem(5, kv::fromUtf8(hexOf(mImp->handseed)));
    h.writeItem(9, L"$INSUNITS");
    h.writeInt(70, mImp->insunits);
    h.writeItem(9, L"$MEASUREMENT");
    h.writeInt(70, mImp->measurement);
    h.writeItem(9, L"$LUNITS");
    h.writeInt(70, mImp->lunits);
    h.writeItem(9, L"$LUPREC");
    h.writeInt(70, mImp->luprec);
    std::wstring cl = recordName(mImp->clayer);
    h.writeItem(9, L"$CLAYER");
    h.writeItem(8, cl.empty() ? std::wstring(L"0") : cl);
    writeModelSpaceExtents(this, h);
    for (const kvdbi::SummaryVar& v : kvdbi::summaryVars()) {
        const std::optional<std::wstring>& text = mImp->summary.*(v.field);
        if (!text) continue;
        h.writeItem(9, v.name);
        h.writeItem(1, *text);
    }
    for (const auto& c : mImp->summary.custom) {
        h.writeItem(9, L"$CUSTOMPROPERTYTAG");
        h.writeItem(1, c.first);
        h.writeItem(9, L"$CUSTOMPROPERTY");
        h.writeItem(1, c.second);
    }
    kvdbi::writeTypedHeaderVars(this, h, false);
    for (const auto& v : mImp->headerVars) {
        if (kvdbi::typedHeaderDxfCode(v.first) != 0) continue; // written above in its DXF form
        h.writeItem(9, kvdbi::kHeaderVarPrefix + v.first);
        h.writeItem(1, v.second);
    }
    h.writeItem(0, L"ENDSEC");
    h.writeItem(0, L"SECTION");
    h.writeItem(2, L"CLASSES");
    for (auto& c : w.custom) {
        h.writeItem(0, L"CLASS");
        h.writeItem(1, c.first);
        h.writeItem(2, c.second.className);
        h.writeItem(3, c.second.app);
        h.writeInt(90, c.second.flags);
        h.writeInt(91, 0);
        h.writeInt(280, 0);
        h.writeInt(281, c.second.entity ? 1 : 0);
    }
    h.writeItem(0, L"ENDSEC");
    std::string text = h.out() + body;

    return writeAtomically(fileName, kvdbi::encodeOutput(text, codec));
}
