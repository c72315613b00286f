// ASCII DXF out and in. Every object written here carries its filed data (and
// extended data) in a subclass of its own, so our files read back exactly;
// files written elsewhere come in through the DXF forms of the classes.
#include <sys/stat.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>

#include "KvDbImp.h"
#include "kvbase/WinPath.h"
#include "kvbase/strings.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbDxfFiler.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbProxy.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbXrecord.h"

KV_DEFINE_MEMBERS(KvDbDxfFiler, KvRxObject)

namespace {
const char* const kFiledMarker = "KvDbFiledData";

std::string hexOf(uint64_t v) {
    char b[32];
    std::snprintf(b, sizeof b, "%llX", static_cast<unsigned long long>(v));
    return b;
}
std::string fmtDouble(double v, int precision) {
    char b[64];
    auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::general, precision < 1 ? 16 : precision);
    std::string s(b, r.ptr);
    if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
    return s;
}
bool parseDouble(const std::string& s, double& v) {
    size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return false;
    size_t b = s.find_last_not_of(" \t");
    const char* p = s.data() + a;
    const char* e = s.data() + b + 1;
    if (*p == '+') ++p;
    auto r = std::from_chars(p, e, v);
    return r.ec == std::errc() && r.ptr == e;
}
bool parseInt(const std::string& s, long long& v) {
    size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return false;
    size_t b = s.find_last_not_of(" \t");
    const char* p = s.data() + a;
    const char* e = s.data() + b + 1;
    if (*p == '+') ++p;
    auto r = std::from_chars(p, e, v);
    return r.ec == std::errc() && r.ptr == e;
}
bool parseHex(const std::string& s, uint64_t& v) {
    size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return false;
    size_t b = s.find_last_not_of(" \t");
    auto r = std::from_chars(s.data() + a, s.data() + b + 1, v, 16);
    return r.ec == std::errc() && r.ptr == s.data() + b + 1;
}
} // namespace

// ---- the filer -------------------------------------------------------------------------
KvDbDxfFiler::KvDbDxfFiler(KvDbDatabase* db, int precision) : mDb(db), mPrecision(precision) {}
KvDbDxfFiler::~KvDbDxfFiler() = default;
Korv::ErrorStatus KvDbDxfFiler::writeItem(int code, const wchar_t* value) {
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
    for (size_t i = from; i < mItems.size(); ++i)
        if (mItems[i].first == code) {
            value = mItems[i].second;
            return true;
        }
    return false;
}
double KvDbDxfFiler::toDouble(const std::wstring& value) {
    double v = 0;
    if (!parseDouble(kv::toUtf8(value), v)) setFilerStatus(Korv::eBadInput);
    return v;
}
long long KvDbDxfFiler::toInt(const std::wstring& value) {
    long long v = 0;
    if (!parseInt(kv::toUtf8(value), v)) setFilerStatus(Korv::eBadInput);
    return v;
}
double KvDbDxfFiler::getDouble(int code, double fallback) const {
    std::wstring v;
    double d = 0;
    if (!find(code, v)) return fallback;
    if (parseDouble(kv::toUtf8(v), d)) return d;
    if (mStatus == Korv::eOk) mStatus = Korv::eBadInput;
    return fallback;
}
long long KvDbDxfFiler::getInt(int code, long long fallback) const {
    std::wstring v;
    long long d = 0;
    if (!find(code, v)) return fallback;
    if (parseInt(kv::toUtf8(v), d)) return d;
    if (mStatus == Korv::eOk) mStatus = Korv::eBadInput;
    return fallback;
}
KvGePoint3d KvDbDxfFiler::getPoint3d(int code, const KvGePoint3d& f) const {
    return KvGePoint3d(getDouble(code, f.x), getDouble(code + 10, f.y), getDouble(code + 20, f.z));
}
KvGeVector3d KvDbDxfFiler::getVector3d(int code, const KvGeVector3d& f) const {
    return KvGeVector3d(getDouble(code, f.x), getDouble(code + 10, f.y), getDouble(code + 20, f.z));
}
bool KvDbDxfFiler::atSubclassData(const wchar_t* name) const {
    for (const Item& it : mItems)
        if (it.first == 100 && it.second == name) return true;
    return false;
}

// ---- DXF forms of the classes ------------------------------------------------------------
Korv::ErrorStatus KvDbObject::dxfOutFields(KvDbDxfFiler*) const { return Korv::eNotApplicable; }
Korv::ErrorStatus KvDbObject::dxfInFields(KvDbDxfFiler*) { return Korv::eNotApplicable; }

namespace {
std::wstring recordName(KvDbObjectId id) {
    KvDbStub* s = id.stub();
    if (!s || !s->object) return std::wstring();
    if (s->flags & KvDbStub::kPendingRead) kvdbi::loadPending(s);
    KvDbSymbolTableRecord* r = KvDbSymbolTableRecord::cast(s->object);
    std::wstring n;
    if (r) (void)r->getName(n);  // an open record always has a name
    return n;
}
KvDbObjectId recordByName(KvDbObjectId table, const std::wstring& name) {
    KvDbStub* s = table.stub();
    if (!s) return KvDbObjectId();
    if (s->flags & KvDbStub::kPendingRead) kvdbi::loadPending(s);
    KvDbSymbolTable* t = KvDbSymbolTable::cast(s->object);
    KvDbObjectId id;
    if (t) (void)t->getAt(name.c_str(), id);  // a missing entry answers null
    return id;
}
// Common entity groups (the caller wrote handle and owner).
void entityOut(const KvDbEntity* e, KvDbDxfFiler* f) {
    f->writeSubclass(L"AcDbEntity");
    std::wstring layer = recordName(e->layerId());
    f->writeItem(8, layer.empty() ? std::wstring(L"0") : layer);
    std::wstring lt = recordName(e->linetypeId());
    if (!lt.empty() && kvdbi::compareNoCase(lt, L"ByLayer") != 0) f->writeItem(6, lt);
    if (e->colorIndex() != KVDB_COLOR_BYLAYER) f->writeInt(62, e->colorIndex());
    if (e->lineWeight() != -1) f->writeInt(370, e->lineWeight());
    if (e->linetypeScale() != 1.0) f->writeDouble(48, e->linetypeScale());
    if (e->visibility() != 0) f->writeInt(60, e->visibility());
}
void entityIn(KvDbEntity* e, KvDbDxfFiler* f) {
    KvDbDatabase* db = f->database();
    std::wstring v;
    if (db && f->find(8, v)) {
        KvDbObjectId l = recordByName(db->layerTableId(), v);
        if (l.isNull()) {
            // A layer the file did not list: make it.
            KvDbLayerTable* t = nullptr;
            if (kvdbOpenObject(t, db->layerTableId(), KvDb::kForWrite) == Korv::eOk) {
                auto* r = new KvDbLayerTableRecord();
                if (r->setName(v.c_str()) == Korv::eOk && t->add(l, r) == Korv::eOk) r->close();
                else delete r;
                t->close();
            }
        }
        if (!l.isNull()) (void)e->setLayer(l, false);  // refused: the default stays, as for a missing group
    }
    if (db && f->find(6, v)) {
        KvDbObjectId lt = recordByName(db->linetypeTableId(), v);
        if (!lt.isNull()) (void)e->setLinetype(lt, false);  // refused: the default stays, as for a missing group
    }
    (void)e->setColorIndex(static_cast<int>(f->getInt(62, KVDB_COLOR_BYLAYER)), false);  // refused: the default stays, as for a missing group
    (void)e->setLineWeight(static_cast<int>(f->getInt(370, -1)), false);  // refused: the default stays, as for a missing group
    (void)e->setLinetypeScale(f->getDouble(48, 1.0), false);  // refused: the default stays, as for a missing group
    (void)e->setVisibility(static_cast<int>(f->getInt(60, 0)), false);  // refused: the default stays, as for a missing group
}
const double kRad = 3.14159265358979323846 / 180.0;
} // namespace

// The classes with a DXF form declare it through these free functions (kept
// here so the entity headers stay as they are).
namespace kvdbi {
struct DxfForm {
    const wchar_t* type;
    KvRxClass* (*cls)();
    std::function<void(const KvDbObject*, KvDbDxfFiler*)> out;
    std::function<void(KvDbObject*, KvDbDxfFiler*)> in;
};

// Circles and arcs share their circle group codes; C is KvDbCircle or KvDbArc.
template <typename C>
void writeCircleGroups(const C* c, KvDbDxfFiler* f) {
    f->writeSubclass(L"AcDbCircle");
    if (c->thickness() != 0) f->writeDouble(39, c->thickness());
    f->writePoint3d(10, c->center());
    f->writeDouble(40, c->radius());
    if (!c->normal().isEqualTo(KvGeVector3d::kZAxis)) f->writeVector3d(210, c->normal());
}
template <typename C>
void readCircleGroups(C* c, KvDbDxfFiler* f) {
    (void)c->setCenter(f->getPoint3d(10));  // refused: the default stays, as for a missing group
    (void)c->setRadius(f->getDouble(40));  // refused: the default stays, as for a missing group
    (void)c->setThickness(f->getDouble(39));  // refused: the default stays, as for a missing group
    (void)c->setNormal(f->getVector3d(210, KvGeVector3d::kZAxis));  // refused: the default stays, as for a missing group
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

const std::vector<DxfForm>& dxfForms() {
    static const std::vector<DxfForm> forms = {
        {L"LINE", &KvDbLine::desc,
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
             (void)l->setStartPoint(f->getPoint3d(10));  // refused: the default stays, as for a missing group
             (void)l->setEndPoint(f->getPoint3d(11));  // refused: the default stays, as for a missing group
             (void)l->setThickness(f->getDouble(39));  // refused: the default stays, as for a missing group
             (void)l->setNormal(f->getVector3d(210, KvGeVector3d::kZAxis));  // refused: the default stays, as for a missing group
         }},
        {L"CIRCLE", &KvDbCircle::desc,
         [](const KvDbObject* o, KvDbDxfFiler* f) {
             writeCircleGroups(static_cast<const KvDbCircle*>(o), f);
         },
         [](KvDbObject* o, KvDbDxfFiler* f) {
             readCircleGroups(static_cast<KvDbCircle*>(o), f);
         }},
        {L"ARC", &KvDbArc::desc,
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
             (void)a->setStartAngle(f->getDouble(50) * kRad);  // refused: the default stays, as for a missing group
             (void)a->setEndAngle(f->getDouble(51) * kRad);  // refused: the default stays, as for a missing group
         }},
        {L"LWPOLYLINE", &KvDbPolyline::desc,
         [](const KvDbObject* o, KvDbDxfFiler* f) {
             auto* p = static_cast<const KvDbPolyline*>(o);
             f->writeSubclass(L"AcDbPolyline");
             f->writeInt(90, p->numVerts());
             f->writeInt(70, p->isClosed() ? 1 : 0);
             double w = 0;
             (void)p->getConstantWidth(w);  // cannot fail for a polyline
             if (w != 0) f->writeDouble(43, w);
             if (p->elevation() != 0) f->writeDouble(38, p->elevation());
             if (p->thickness() != 0) f->writeDouble(39, p->thickness());
             for (unsigned i = 0; i < p->numVerts(); ++i) {
                 KvGePoint2d pt;
                 double b = 0;
                 (void)p->getPointAt(i, pt);  // an index below the count: cannot fail
                 (void)p->getBulgeAt(i, b);  // an index below the count: cannot fail
                 f->writeDouble(10, pt.x);
                 f->writeDouble(20, pt.y);
                 if (b != 0) f->writeDouble(42, b);
             }
             if (!p->normal().isEqualTo(KvGeVector3d::kZAxis)) f->writeVector3d(210, p->normal());
         },
         [](KvDbObject* o, KvDbDxfFiler* f) {
             auto* p = static_cast<KvDbPolyline*>(o);
             p->setClosed((f->getInt(70) & 1) != 0);
             p->setElevation(f->getDouble(38));
             (void)p->setThickness(f->getDouble(39));  // refused: the default stays, as for a missing group
             (void)p->setConstantWidth(f->getDouble(43));  // refused: the default stays, as for a missing group
             unsigned n = 0;
             bool haveX = false;
             double x = 0;
             for (const auto& it : f->items()) {
                 if (it.first == 10) {
                     x = f->toDouble(it.second);
                     haveX = true;
                 } else if (it.first == 20 && haveX) {
                     (void)p->addVertexAt(n++, KvGePoint2d(x, f->toDouble(it.second)));  // refused: the default stays, as for a missing group
                     haveX = false;
                 } else if (it.first == 42 && n > 0) {
                     (void)p->setBulgeAt(n - 1, f->toDouble(it.second));  // refused: the default stays, as for a missing group
                 }
             }
         }},
        {L"TEXT", &KvDbText::desc,
         [](const KvDbObject* o, KvDbDxfFiler* f) {
             auto* t = static_cast<const KvDbText*>(o);
             f->writeSubclass(L"AcDbText");
             f->writePoint3d(10, t->position());
             f->writeDouble(40, t->height() > 0 ? t->height() : 2.5);
             f->writeItem(1, t->textStringConst());
             if (t->rotation() != 0) f->writeDouble(50, t->rotation() / kRad);
             std::wstring style = recordName(t->textStyle());
             if (!style.empty()) f->writeItem(7, style);
             if (t->horizontalMode() != 0) f->writeInt(72, t->horizontalMode());
             if (t->horizontalMode() != 0 || t->verticalMode() != 0) f->writePoint3d(11, t->alignmentPoint());
             f->writeSubclass(L"AcDbText");
             if (t->verticalMode() != 0) f->writeInt(73, t->verticalMode());
         },
         [](KvDbObject* o, KvDbDxfFiler* f) {
             auto* t = static_cast<KvDbText*>(o);
             (void)t->setPosition(f->getPoint3d(10));  // refused: the default stays, as for a missing group
             (void)t->setHeight(f->getDouble(40, 2.5));  // refused: the default stays, as for a missing group
             std::wstring v;
             if (f->find(1, v)) (void)t->setTextString(v.c_str());  // refused: the default stays, as for a missing group
             (void)t->setRotation(f->getDouble(50) * kRad);  // refused: the default stays, as for a missing group
             (void)t->setHorizontalMode(static_cast<int>(f->getInt(72)));  // refused: the default stays, as for a missing group
             (void)t->setVerticalMode(static_cast<int>(f->getInt(73)));  // refused: the default stays, as for a missing group
             (void)t->setAlignmentPoint(f->getPoint3d(11));  // refused: the default stays, as for a missing group
             if (f->find(7, v) && f->database()) {
                 KvDbObjectId s = recordByName(f->database()->textStyleTableId(), v);
                 if (!s.isNull()) (void)t->setTextStyle(s);  // refused: the default stays, as for a missing group
             }
         }},
        {L"INSERT", &KvDbBlockReference::desc,
         [](const KvDbObject* o, KvDbDxfFiler* f) {
             auto* r = static_cast<const KvDbBlockReference*>(o);
             f->writeSubclass(L"AcDbBlockReference");
             f->writeItem(2, recordName(r->blockTableRecord()));
             f->writePoint3d(10, r->position());
             KvGeScale3d s = r->scaleFactors();
             if (s.sx != 1) f->writeDouble(41, s.sx);
             if (s.sy != 1) f->writeDouble(42, s.sy);
             if (s.sz != 1) f->writeDouble(43, s.sz);
             if (r->rotation() != 0) f->writeDouble(50, r->rotation() / kRad);
         },
         [](KvDbObject* o, KvDbDxfFiler* f) {
             auto* r = static_cast<KvDbBlockReference*>(o);
             std::wstring name;
             if (f->find(2, name) && f->database()) {
                 KvDbObjectId b = recordByName(f->database()->blockTableId(), name);
                 if (b.isNull()) f->setFilerStatus(Korv::eKeyAbsent);
                 (void)r->setBlockTableRecord(b);  // refused: the default stays, as for a missing group
             } else {
                 f->setFilerStatus(Korv::eKeyAbsent);
             }
             (void)r->setPosition(f->getPoint3d(10));  // refused: the default stays, as for a missing group
             (void)r->setScaleFactors(KvGeScale3d(f->getDouble(41, 1), f->getDouble(42, 1), f->getDouble(43, 1)));  // refused: the default stays, as for a missing group
             (void)r->setRotation(f->getDouble(50) * kRad);  // refused: the default stays, as for a missing group
         }},
        {L"ELLIPSE", &KvDbEllipse::desc,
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
         }},
        {L"3DFACE", &KvDbFace::desc,
         [](const KvDbObject* o, KvDbDxfFiler* f) {
             writeCorners(static_cast<const KvDbFace*>(o), &KvDbFace::getVertexAt, L"AcDbFace", f);
         },
         [](KvDbObject* o, KvDbDxfFiler* f) {
             readCorners(static_cast<KvDbFace*>(o), &KvDbFace::setVertexAt, f);
         }},
        {L"SOLID", &KvDbSolid::desc,
         [](const KvDbObject* o, KvDbDxfFiler* f) {
             writeCorners(static_cast<const KvDbSolid*>(o), &KvDbSolid::getPointAt, L"AcDbTrace", f);
         },
         [](KvDbObject* o, KvDbDxfFiler* f) {
             readCorners(static_cast<KvDbSolid*>(o), &KvDbSolid::setPointAt, f);
         }},
    };
    return forms;
}

const DxfForm* formOf(const KvDbObject* o) {
    for (const DxfForm& f : dxfForms())
        if (o->isA() == f.cls()) return &f;
    return nullptr;
}
const DxfForm* formOf(const std::wstring& type) {
    for (const DxfForm& f : dxfForms())
        if (type == f.type) return &f;
    return nullptr;
}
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

KvDbObject* live(KvDbObjectId id) {
    KvDbStub* s = id.stub();
    if (!s || (s->flags & KvDbStub::kDbGone)) return nullptr;
    if (s->flags & KvDbStub::kPendingRead) kvdbi::loadPending(s);
    if (!s->object || (s->flags & KvDbStub::kErased)) return nullptr;
    return s->object;
}

std::wstring upper(std::wstring s) {
    for (wchar_t& c : s) c = static_cast<wchar_t>(towupper(c));
    return s;
}

// The records of a table that are still there, in table order.
std::vector<KvDbSymbolTableRecord*> liveRecords(KvDbSymbolTable* t) {
    std::vector<KvDbSymbolTableRecord*> recs;
    KvDbSymbolTableIterator* it = nullptr;
    (void)t->newIterator(it);  // a table can always be iterated
    for (; it && !it->done(); it->step()) {
        KvDbObjectId id;
        (void)it->getRecordId(id);  // the iterator is not done: cannot fail
        if (auto* r = KvDbSymbolTableRecord::cast(live(id))) recs.push_back(r);
    }
    delete it;
    return recs;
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
    std::map<std::wstring, CustomClass> custom;  // by DXF type name
    uint64_t extraHandle = 0;

    DxfWriter(KvDbDatabase* d, int precision, std::vector<std::wstring>* w) : db(d), f(d, precision), warnings(w) {}

    uint64_t nextExtra() { return extraHandle++; }

    // The DXF type name of an object; empty for objects left out.
    std::wstring typeOf(const KvDbObject* o) {
        if (kvdbi::formOf(o)) return kvdbi::formOf(o)->type;
        if (KvDbDictionary::cast(o)) return L"DICTIONARY";
        if (KvDbXrecord::cast(o)) return L"XRECORD";
        const KvDbProxyData* proxy = kvdbi::proxyDataOf(o);
        std::wstring cname = o->filedClassName();
        std::wstring type = L"KVDB_" + upper(cname);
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
        for (const KvDbObjectId& r : st->persistentReactors)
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
        chunks(90, 310, data);
        if (!o->state()->xdata.empty()) {
            kvdbi::ItemFiler xf(KvDb::kFileFiler, kvdbi::ItemFiler::kFile, db);
            kvdbi::writeItems(&xf, o->state()->xdata);
            chunks(91, 311, xf.output());
        }
        return true;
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
            warnings->push_back(L"object " + kv::fromUtf8(hexOf(o->handle().value())) + L" (" +
                                o->filedClassName() + L") has no DXF form and was left out");
            return false;
        }
        size_t mark = f.out().size();
        head(type, o);
        if (const KvDbEntity* e = KvDbEntity::cast(o)) entityOut(e, &f);
        if (form) form->out(o, &f);
        else if (own == Korv::eOk) f.out() += probe.out();
        if (auto* d = KvDbDictionary::cast(o)) {
            f.writeSubclass(L"AcDbDictionary");
            f.writeInt(281, 1);
            std::unique_ptr<KvDbDictionaryIterator> it(d->newIterator());
            for (; !it->done(); it->next()) {
                if (!live(it->objectId())) continue;
                f.writeItem(3, it->name());
                f.writeObjectId(350, it->objectId());
            }
        }
        if (KvDbXrecord::cast(o)) {
            f.writeSubclass(L"AcDbXrecord");
            f.writeInt(280, 1);
        }
        if (!filed(o)) {
            f.out().resize(mark);
            warnings->push_back(L"object " + kv::fromUtf8(hexOf(o->handle().value())) + L" could not file its data");
            return false;
        }
        written.insert(o->handle().value());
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
        (void)r->getName(name);  // an open record always has a name
        f.writeItem(2, name);
        f.writeInt(70, 0);
        if (auto* l = KvDbLayerTableRecord::cast(r)) {
            int c = l->colorIndex() > 0 && l->colorIndex() < 256 ? l->colorIndex() : 7;
            f.writeInt(62, l->isOff() ? -c : c);
            std::wstring lt = recordName(l->linetypeObjectId());
            f.writeItem(6, lt.empty() ? std::wstring(L"Continuous") : lt);
            f.writeInt(370, l->lineWeight());
        } else if (KvDbLinetypeTableRecord::cast(r)) {
            f.writeItem(3, L"");
            f.writeInt(72, 65);
            f.writeInt(73, 0);
            f.writeDouble(40, 0.0);
        } else if (KvDbTextStyleTableRecord::cast(r)) {
            f.writeDouble(40, 0.0);
            f.writeDouble(41, 1.0);
            f.writeDouble(50, 0.0);
            f.writeInt(71, 0);
            f.writeDouble(42, 2.5);
            f.writeItem(3, L"txt");
            f.writeItem(4, L"");
        }
        filed(r);
        written.insert(r->handle().value());
    }

    void tables() {
        KvDbDatabaseImp* m = db->imp();
        for (const TableKind& k : kTables) {
            KvDbSymbolTable* t = KvDbSymbolTable::cast(live(m->*k.id));
            if (!t) continue;
            std::vector<KvDbSymbolTableRecord*> recs = liveRecords(t);
            f.writeItem(0, L"TABLE");
            f.writeItem(2, k.name);
            f.writeItem(5, kv::fromUtf8(hexOf(t->handle().value())));
            f.writeItem(330, L"0");
            f.writeSubclass(L"AcDbSymbolTable");
            f.writeInt(70, static_cast<long long>(recs.size()));
            filed(t);
            written.insert(t->handle().value());
            for (KvDbSymbolTableRecord* r : recs) symbolRecord(k, r);
            f.writeItem(0, L"ENDTAB");
        }
    }

    void blocks() {
        KvDbSymbolTable* bt = KvDbSymbolTable::cast(live(db->blockTableId()));
        if (!bt) return;
        KvDbSymbolTableIterator* it = nullptr;
        (void)bt->newIterator(it);  // a table can always be iterated
        for (; it && !it->done(); it->step()) {
            KvDbObjectId id;
            (void)it->getRecordId(id);  // the iterator is not done: cannot fail
            auto* b = KvDbBlockTableRecord::cast(live(id));
            if (!b) continue;
            std::wstring name;
            (void)b->getName(name);  // an open record always has a name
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
            f.writePoint3d(10, KvGePoint3d(0, 0, p->elevation()));
            f.writeInt(70, p->isClosed() ? 1 : 0);
            for (unsigned i = 0; i < p->numVerts(); ++i) {
                KvGePoint3d pt;
                double b = 0;
                (void)p->getPointAt(i, pt);  // an index below the count: cannot fail
                (void)p->getBulgeAt(i, b);  // an index below the count: cannot fail
                vertex(e, pt, b, 0);
            }
            seqend(e);
            return;
        }
        if (auto* p = KvDb2dPolyline::cast(e)) {
            common(L"POLYLINE", e);
            f.writeInt(66, 1);
            f.writePoint3d(10, KvGePoint3d(0, 0, p->elevation()));
            f.writeInt(70, p->isClosed() ? 1 : 0);
            for (int i = 0; i < p->vertexCount(); ++i)
                if (auto* v = KvDb2dVertex::cast(p->vertexAt(i))) vertex(e, p->vertexPosition(*v), v->bulge(), 0);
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
        if (form && form->cls() != KvDbEllipse::desc()) {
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
        f.writeItem(9, L"$CLAYER");
        std::wstring cl = recordName(db->clayer());
        f.writeItem(8, cl.empty() ? std::wstring(L"0") : cl);
        f.writeItem(9, L"$LUNITS");
        f.writeInt(70, db->lunits());
        f.writeItem(9, L"$LUPREC");
        f.writeInt(70, db->luprec());
        f.writeItem(0, L"ENDSEC");
        f.writeItem(0, L"SECTION");
        f.writeItem(2, L"TABLES");
        table(L"LTYPE", db->linetypeTableId(), [&](KvDbSymbolTableRecord* r) {
            std::wstring n;
            (void)r->getName(n);  // an open record always has a name
            if (kvdbi::compareNoCase(n, L"ByLayer") == 0 || kvdbi::compareNoCase(n, L"ByBlock") == 0) return;
            f.writeItem(0, L"LTYPE");
            f.writeItem(2, n);
            f.writeInt(70, 0);
            f.writeItem(3, L"");
            f.writeInt(72, 65);
            f.writeInt(73, 0);
            f.writeDouble(40, 0.0);
        });
        table(L"LAYER", db->layerTableId(), [&](KvDbSymbolTableRecord* r) {
            auto* l = KvDbLayerTableRecord::cast(r);
            std::wstring n;
            (void)r->getName(n);  // an open record always has a name
            f.writeItem(0, L"LAYER");
            f.writeItem(2, n);
            f.writeInt(70, 0);
            int c = l && l->colorIndex() > 0 && l->colorIndex() < 256 ? l->colorIndex() : 7;
            f.writeInt(62, l && l->isOff() ? -c : c);
            std::wstring lt = l ? recordName(l->linetypeObjectId()) : std::wstring();
            if (lt.empty() || kvdbi::compareNoCase(lt, L"ByLayer") == 0 || kvdbi::compareNoCase(lt, L"ByBlock") == 0)
                lt = L"CONTINUOUS";
            f.writeItem(6, lt);
        });
        table(L"STYLE", db->textStyleTableId(), [&](KvDbSymbolTableRecord* r) {
            std::wstring n;
            (void)r->getName(n);  // an open record always has a name
            f.writeItem(0, L"STYLE");
            f.writeItem(2, n);
            f.writeInt(70, 0);
            f.writeDouble(40, 0.0);
            f.writeDouble(41, 1.0);
            f.writeDouble(50, 0.0);
            f.writeInt(71, 0);
            f.writeDouble(42, 2.5);
            f.writeItem(3, L"txt");
            f.writeItem(4, L"");
        });
        f.writeItem(0, L"ENDSEC");
        f.writeItem(0, L"SECTION");
        f.writeItem(2, L"BLOCKS");
        KvDbSymbolTable* bt = KvDbSymbolTable::cast(live(db->blockTableId()));
        KvDbSymbolTableIterator* it = nullptr;
        if (bt) (void)bt->newIterator(it);  // a table can always be iterated
        for (; it && !it->done(); it->step()) {
            KvDbObjectId id;
            (void)it->getRecordId(id);  // the iterator is not done: cannot fail
            auto* b = KvDbBlockTableRecord::cast(live(id));
            if (!b || b->isLayout() || b->isFromExternalReference()) continue;
            std::wstring name;
            (void)b->getName(name);  // an open record always has a name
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

[[nodiscard]] Korv::ErrorStatus writeAtomically(const wchar_t* fileName, const std::string& text) {
    std::string native = kv::WinPath::toNative(fileName);
    std::string tmp = native + ".tmp";
    FILE* out = std::fopen(tmp.c_str(), "wb");
    if (!out) return Korv::eFileAccess;
    bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    ok = std::fflush(out) == 0 && ok;
    ok = std::fclose(out) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), native.c_str()) != 0) {
        std::remove(tmp.c_str());
        return Korv::eFileAccess;
    }
    return Korv::eOk;
}

} // namespace

Korv::ErrorStatus KvDbDatabase::dxfOut(const wchar_t* fileName, int precision, KvDb::DwgVersion version) {
    if (!fileName || !*fileName) return Korv::eBadInput;
    kvdbi::HostReadScope reads;  // the writer reads every object as it is
    std::vector<std::wstring> warnings;
    if (version >= 0 && version <= KvDb::kDHL_1009) {
        R12Writer r12(this, precision, &warnings);
        return writeAtomically(fileName, r12.write());
    }
    DxfWriter w(this, precision, &warnings);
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
    for (auto& e : mImp->byHandle) {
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
    h.writeItem(1, L"AC1015");
    h.writeItem(9, L"$DWGCODEPAGE");
    h.writeItem(3, L"ANSI_1252");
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

    return writeAtomically(fileName, text);
}

// ---- reading ---------------------------------------------------------------------------
namespace {

struct DxfRecord {
    std::wstring type;
    std::vector<KvDbDxfFiler::Item> items;
    int line = 0;
    std::wstring section;
    uint64_t handle = 0, owner = 0, xdict = 0;
    std::vector<uint64_t> reactors;
    bool hasFiled = false;
    std::vector<uint8_t> data, xdata;
};

struct Parsed {
    std::vector<std::pair<std::wstring, std::wstring>> header;  // $NAME, first value
    std::vector<DxfRecord> records;                              // all sections but HEADER
    std::vector<std::wstring> messages;
    bool sawSection = false;
};

bool hexBytes(const std::wstring& text, std::vector<uint8_t>& out) {
    std::string s = kv::toUtf8(text);
    if (s.size() % 2) return false;
    for (size_t i = 0; i < s.size(); i += 2) {
        auto val = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            return -1;
        };
        int a = val(s[i]), b = val(s[i + 1]);
        if (a < 0 || b < 0) return false;
        out.push_back(static_cast<uint8_t>(a * 16 + b));
    }
    return true;
}

std::wstring msgAt(int line, const std::wstring& text) { return L"line " + std::to_wstring(line) + L": " + text; }

// Splits the text into group items and the items into sections and records.
void parse(const std::string& text, Parsed& p) {
    std::vector<std::pair<int, std::string>> lines;  // line number, text
    size_t pos = 0;
    int n = 0;
    while (pos < text.size()) {
        size_t e = text.find('\n', pos);
        if (e == std::string::npos) e = text.size();
        std::string l = text.substr(pos, e - pos);
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.emplace_back(++n, l);
        pos = e + 1;
    }
    std::vector<std::pair<int, KvDbDxfFiler::Item>> items;  // line, (code, value)
    int bad = 0;
    for (size_t i = 0; i + 1 < lines.size();) {
        long long code = 0;
        if (!parseInt(lines[i].second, code) || code < 0 || code > 1071) {
            if (bad++ < 20) p.messages.push_back(msgAt(lines[i].first, L"\"" + kv::fromUtf8(lines[i].second) + L"\" is no group code; skipped"));
            ++i;  // resynchronise line by line
            continue;
        }
        items.push_back({lines[i].first, {static_cast<int>(code), kv::fromUtf8(lines[i + 1].second)}});
        i += 2;
    }
    if (bad > 20) p.messages.push_back(L"... " + std::to_wstring(bad - 20) + L" more lines that are no group codes");

    std::wstring section;
    DxfRecord* cur = nullptr;
    std::wstring headerVar;
    for (size_t i = 0; i < items.size(); ++i) {
        int line = items[i].first;
        int code = items[i].second.first;
        const std::wstring& v = items[i].second.second;
        if (code == 0 && v == L"SECTION") {
            if (!section.empty()) p.messages.push_back(msgAt(line, L"section " + section + L" has no end"));
            p.sawSection = true;
            section.clear();
            cur = nullptr;
            if (i + 1 < items.size() && items[i + 1].second.first == 2) section = items[++i].second.second;
            else p.messages.push_back(msgAt(line, L"section without a name"));
            if (section.empty()) section = L"?";
            continue;
        }
        if (code == 0 && (v == L"ENDSEC" || v == L"EOF")) {
            if (v == L"EOF" && !section.empty()) p.messages.push_back(msgAt(line, L"section " + section + L" has no end"));
            section.clear();
            cur = nullptr;
            if (v == L"EOF") break;
            continue;
        }
        if (section.empty()) {
            if (code != 999) p.messages.push_back(msgAt(line, L"group outside a section; skipped"));
            continue;
        }
        if (section == L"HEADER") {
            if (code == 9) headerVar = v;
            else if (!headerVar.empty()) {
                p.header.push_back({headerVar, v});
                headerVar.clear();
            }
            continue;
        }
        if (code == 0) {
            p.records.emplace_back();
            cur = &p.records.back();
            cur->type = v;
            cur->line = line;
            cur->section = section;
            continue;
        }
        if (!cur) {
            p.messages.push_back(msgAt(line, L"group before the first record of " + section + L"; skipped"));
            continue;
        }
        cur->items.push_back(items[i].second);
    }
    if (!section.empty()) p.messages.push_back(L"section " + section + L" has no end (end of file)");
}

// Handle, owner, reactors, extension dictionary and our own subclass.
void digest(DxfRecord& r, std::vector<std::wstring>& messages) {
    bool inReactors = false, inXdict = false, inFiled = false;
    std::vector<uint8_t> data, xdata;
    long long dataLen = -1, xdataLen = -1;
    bool ownerSeen = false;
    for (const auto& it : r.items) {
        int c = it.first;
        const std::wstring& v = it.second;
        uint64_t h = 0;
        if (c == 102) {
            inReactors = v == L"{ACAD_REACTORS";
            inXdict = v == L"{ACAD_XDICTIONARY";
            continue;
        }
        if (c == 100) {
            inFiled = v == L"KvDbFiledData";
            if (inFiled) r.hasFiled = true;
            continue;
        }
        if ((c == 5 || c == 105) && r.handle == 0 && parseHex(kv::toUtf8(v), h)) r.handle = h;
        else if (c == 330 && inReactors && parseHex(kv::toUtf8(v), h)) r.reactors.push_back(h);
        else if (c == 360 && inXdict && parseHex(kv::toUtf8(v), h)) r.xdict = h;
        else if (c == 330 && !ownerSeen && parseHex(kv::toUtf8(v), h)) {
            r.owner = h;
            ownerSeen = true;
        } else if (inFiled && c == 90) parseInt(kv::toUtf8(v), dataLen);
        else if (inFiled && c == 91) parseInt(kv::toUtf8(v), xdataLen);
        else if (inFiled && c == 310 && !hexBytes(v, data)) r.hasFiled = false;
        else if (inFiled && c == 311 && !hexBytes(v, xdata)) r.hasFiled = false;
    }
    if (r.hasFiled && (dataLen != static_cast<long long>(data.size()) ||
                       (xdataLen >= 0 && xdataLen != static_cast<long long>(xdata.size())))) {
        messages.push_back(msgAt(r.line, L"the filed data of " + r.type + L" is damaged"));
        r.hasFiled = false;
    }
    r.data.swap(data);
    r.xdata.swap(xdata);
}

KvRxClass* nativeClass(const DxfRecord& r) {
    if (const kvdbi::DxfForm* f = kvdbi::formOf(r.type)) return f->cls();
    static const std::map<std::wstring, KvRxClass* (*)()> map = {
        {L"DICTIONARY", &KvDbDictionary::desc}, {L"XRECORD", &KvDbXrecord::desc},
        {L"VPORT", &KvDbViewportTableRecord::desc}, {L"LTYPE", &KvDbLinetypeTableRecord::desc},
        {L"LAYER", &KvDbLayerTableRecord::desc}, {L"STYLE", &KvDbTextStyleTableRecord::desc},
        {L"VIEW", &KvDbViewTableRecord::desc}, {L"UCS", &KvDbUCSTableRecord::desc},
        {L"APPID", &KvDbRegAppTableRecord::desc}, {L"DIMSTYLE", &KvDbDimStyleTableRecord::desc},
        {L"BLOCK_RECORD", &KvDbBlockTableRecord::desc}};
    static const std::map<std::wstring, KvRxClass* (*)()> tables = {
        {L"VPORT", &KvDbViewportTable::desc}, {L"LTYPE", &KvDbLinetypeTable::desc},
        {L"LAYER", &KvDbLayerTable::desc}, {L"STYLE", &KvDbTextStyleTable::desc},
        {L"VIEW", &KvDbViewTable::desc}, {L"UCS", &KvDbUCSTable::desc},
        {L"APPID", &KvDbRegAppTable::desc}, {L"DIMSTYLE", &KvDbDimStyleTable::desc},
        {L"BLOCK_RECORD", &KvDbBlockTable::desc}};
    if (r.type == L"TABLE") {
        std::wstring name;
        for (const auto& it : r.items)
            if (it.first == 2) {
                name = it.second;
                break;
            }
        auto t = tables.find(name);
        return t == tables.end() ? nullptr : t->second();
    }
    auto it = map.find(r.type);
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

const std::vector<std::wstring>& KvDbDatabase::dxfInMessages() const { return mImp->dxfMessages; }

Korv::ErrorStatus KvDbDatabase::dxfIn(const wchar_t* fileName, const wchar_t* logFileName) {
    mImp->dxfMessages.clear();
    if (!fileName || !*fileName) return Korv::eBadInput;
    if (!mImp->byHandle.empty()) return Korv::eInvalidDrawing;
    std::string native = kv::WinPath::toNative(fileName);
    struct stat sb;
    if (stat(native.c_str(), &sb) != 0 || !S_ISREG(sb.st_mode)) return Korv::eAlreadyOpen;  // 76
    std::string text;
    {
        FILE* in = std::fopen(native.c_str(), "rb");
        if (!in) return Korv::eFileAccess;
        char buf[65536];
        size_t got;
        while ((got = std::fread(buf, 1, sizeof buf, in)) > 0) text.append(buf, got);
        std::fclose(in);
    }
    if (text.find('\0') != std::string::npos) {
        mImp->dxfMessages.push_back(L"binary data: not an ASCII DXF file");
        return Korv::eWrongFileFormat;
    }
    Parsed p;
    parse(text, p);
    std::vector<std::wstring>& msg = p.messages;
    if (!p.sawSection) {
        msg.push_back(L"no SECTION: not a DXF file");
        mImp->dxfMessages = msg;
        return Korv::eWrongFileFormat;
    }
    for (DxfRecord& r : p.records) digest(r, msg);

    std::map<std::wstring, ClassInfo> classes;
    for (const DxfRecord& r : p.records) {
        if (r.section != L"CLASSES" || r.type != L"CLASS") continue;
        KvDbDxfFiler f(this);
        f.mutableItems() = r.items;
        std::wstring dxf, name, app;
        f.find(1, dxf);
        f.find(2, name);
        f.find(3, app);
        if (dxf.empty() || name.empty()) {
            msg.push_back(msgAt(r.line, L"class without DXF or class name; skipped"));
            continue;
        }
        classes[dxf] = {name, app, static_cast<int>(f.getInt(90)), f.getInt(281) != 0};
    }
    auto headerValue = [&](const wchar_t* name, std::wstring& v) {
        for (auto& h : p.header)
            if (h.first == name) {
                v = h.second;
                return true;
            }
        return false;
    };
    long long iv = 0;
    std::wstring hv;
    auto headerInt = [&](const wchar_t* name, int& target) {
        if (headerValue(name, hv) && parseInt(kv::toUtf8(hv), iv)) target = static_cast<int>(iv);
    };

    // Our own file: every table and object carries its filed data.
    bool own = false;
    for (const DxfRecord& r : p.records)
        if (r.type == L"TABLE" && r.hasFiled && nativeClass(r) == KvDbBlockTable::desc()) own = true;

    if (own) {
        uint64_t seed = 0;
        if (headerValue(L"$KVHANDSEED", hv)) parseHex(kv::toUtf8(hv), seed);
        std::unordered_map<uint64_t, DxfRecord*> byHandle;
        for (DxfRecord& r : p.records) {
            if (!r.hasFiled || r.handle == 0) continue;
            if (!byHandle.emplace(r.handle, &r).second) {
                msg.push_back(msgAt(r.line, L"handle used twice; the object was left out"));
                continue;
            }
            seed = std::max(seed, r.handle + 1);
        }
        mImp->handseed = std::max<uint64_t>(seed, 1);
        for (auto& e : byHandle) {
            KvDbStub* s = kvdbi::newStub(this, e.first);
            s->flags |= KvDbStub::kPendingRead;
            mImp->byHandle[e.first] = s;
        }
        auto idOf = [this](uint64_t h) {
            KvDbObjectId id;
            if (h) (void)getKvDbObjectId(id, true, KvDbHandle(h));  // an unknown handle gives the null id
            return id;
        };
        std::function<void(KvDbStub*)> load = [&](KvDbStub* stub) {
            stub->flags &= ~KvDbStub::kPendingRead;
            auto it = byHandle.find(stub->handle);
            if (it == byHandle.end()) return;
            DxfRecord& r = *it->second;
            byHandle.erase(it);
            KvRxClass* cls = nativeClass(r);
            ClassInfo info;
            auto ci = classes.find(r.type);
            if (!cls && ci != classes.end()) {
                info = ci->second;
                cls = kvrxFindKvRxClass(info.name.c_str());
            } else if (!cls) {
                info.name = r.type;
                info.entity = r.section == L"ENTITIES" || r.section == L"BLOCKS";
            }
            std::vector<KvDbItem> xdata;
            if (!r.xdata.empty()) {
                kvdbi::ItemFiler xf(KvDb::kFileFiler, kvdbi::ItemFiler::kFile, this);
                xf.setInput(r.xdata.data(), r.xdata.size());
                if (kvdbi::readItems(&xf, xdata) != Korv::eOk) xdata.clear();
            }
            auto attachTo = [&](KvDbObject* obj) {
                stub->object = obj;
                KvDbObjectState* st = obj->state();
                st->stub = stub;
                st->owner = idOf(r.owner);
                st->xdict = idOf(r.xdict);
                st->persistentReactors.clear();
                for (uint64_t h : r.reactors) st->persistentReactors.push_back(idOf(h));
                st->xdata = xdata;
            };
            KvDbObject* obj = nullptr;
            int reason = 0;
            if (cls && cls->constructor() && cls->isDerivedFrom(KvDbObject::desc())) {
                obj = KvDbObject::cast(cls->create());
                if (obj) {
                    attachTo(obj);
                    Korv::ErrorStatus es =
                        kvdbi::readRecordFields(obj, stub, this, r.data.data(), r.data.size());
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
                d->dxfName = r.type;
                d->appName = info.app;
                d->proxyFlags = info.flags;
                d->reason = reason;
                d->data = r.data;
                attachTo(obj);
                mImp->proxies++;
                msg.push_back(msgAt(r.line, L"object " + kv::fromUtf8(hexOf(r.handle)) + L" of class " +
                                                d->className + L" kept as a proxy"));
            }
        };
        mImp->loader = load;
        std::vector<uint64_t> order;
        for (auto& e : byHandle) order.push_back(e.first);
        for (uint64_t h : order) {
            KvDbStub* s = mImp->byHandle[h];
            if (s->flags & KvDbStub::kPendingRead) load(s);
        }
        mImp->loader = nullptr;
        // The tables and the named-objects dictionary.
        for (const DxfRecord& r : p.records) {
            if (!r.hasFiled || !r.handle) continue;
            KvRxClass* c = nativeClass(r);
            KvDbObjectId id = idOf(r.handle);
            if (r.type == L"TABLE") {
                KvDbObject* o = live(id);
                if (KvDbBlockTable::cast(o)) mImp->blockTable = id;
                else if (KvDbLayerTable::cast(o)) mImp->layerTable = id;
                else if (KvDbLinetypeTable::cast(o)) mImp->linetypeTable = id;
                else if (KvDbTextStyleTable::cast(o)) mImp->textStyleTable = id;
                else if (KvDbDimStyleTable::cast(o)) mImp->dimStyleTable = id;
                else if (KvDbRegAppTable::cast(o)) mImp->regAppTable = id;
                else if (KvDbViewTable::cast(o)) mImp->viewTable = id;
                else if (KvDbUCSTable::cast(o)) mImp->ucsTable = id;
                else if (KvDbViewportTable::cast(o)) mImp->viewportTable = id;
            } else if (c == KvDbDictionary::desc() && r.owner == 0 && mImp->nod.isNull()) {
                mImp->nod = id;
            }
        }
        if (mImp->blockTable.isNull() || mImp->nod.isNull() || mImp->layerTable.isNull()) {
            msg.push_back(L"the drawing's tables or named-objects dictionary are missing");
        }
    } else {
        // A file written elsewhere: a new drawing takes what the host knows.
        kvdbi::buildDefaultDrawing(this);
        std::map<std::wstring, int> unknown;
        // Layers first, then the blocks (names), then their entities.
        for (const DxfRecord& r : p.records) {
            if (r.section != L"TABLES" || r.type != L"LAYER") continue;
            KvDbDxfFiler f(this);
            f.mutableItems() = r.items;
            std::wstring name;
            if (!f.find(2, name) || !recordByName(mImp->layerTable, name).isNull()) continue;
            KvDbLayerTable* t = nullptr;
            if (kvdbOpenObject(t, mImp->layerTable, KvDb::kForWrite) != Korv::eOk) continue;
            auto* rec = new KvDbLayerTableRecord();
            long long c = f.getInt(62, 7);
            if (rec->setName(name.c_str()) == Korv::eOk && t->add(rec) == Korv::eOk) {
                rec->setColorIndex(static_cast<int>(c < 0 ? -c : c));
                if (c < 0) rec->setIsOff(true);
                rec->close();
            } else {
                msg.push_back(msgAt(r.line, L"layer \"" + name + L"\" could not be added"));
                delete rec;
            }
            t->close();
        }
        std::vector<std::pair<KvDbObjectId, const DxfRecord*>> targets;  // entity records with their block
        KvDbObjectId block;
        for (const DxfRecord& r : p.records) {
            if (r.section == L"BLOCKS") {
                if (r.type == L"BLOCK") {
                    KvDbDxfFiler f(this);
                    f.mutableItems() = r.items;
                    std::wstring name;
                    f.find(2, name);
                    block = recordByName(mImp->blockTable, name);
                    if (block.isNull() && !name.empty()) {
                        KvDbBlockTable* bt = nullptr;
                        if (kvdbOpenObject(bt, mImp->blockTable, KvDb::kForWrite) == Korv::eOk) {
                            auto* b = new KvDbBlockTableRecord();
                            if (b->setName(name.c_str()) == Korv::eOk && bt->add(block, b) == Korv::eOk) {
                                KvGePoint3d o = f.getPoint3d(10);
                                b->setOriginXYZ(o.x, o.y, o.z);
                                std::wstring path;
                                if ((f.getInt(70) & 4) && f.find(1, path) && !path.empty()) (void)b->setPathName(path.c_str());  // refused: the default stays, as for a missing group
                                b->close();
                            } else {
                                msg.push_back(msgAt(r.line, L"block \"" + name + L"\" could not be added"));
                                delete b;
                                block.setNull();
                            }
                            bt->close();
                        }
                    }
                    // Entities of the layouts are taken from the ENTITIES section only.
                    if (!block.isNull() && (block == modelSpaceId() || block == paperSpaceId())) block.setNull();
                } else if (r.type == L"ENDBLK") {
                    block.setNull();
                } else if (!block.isNull()) {
                    targets.push_back({block, &r});
                }
            } else if (r.section == L"ENTITIES") {
                targets.push_back({modelSpaceId(), &r});
            }
        }
        for (size_t ti = 0; ti < targets.size(); ++ti) {
            auto& t = targets[ti];
            const DxfRecord& r = *t.second;
            const kvdbi::DxfForm* form = kvdbi::formOf(r.type);
            KvDbEntity* e = nullptr;
            KvDbDxfFiler f(this);
            f.mutableItems() = r.items;
            if (r.type == L"POLYLINE") {
                // Old-style polyline: its vertices follow up to SEQEND.
                bool is3d = (f.getInt(70) & 8) != 0;
                bool closed = (f.getInt(70) & 1) != 0;
                double elevation = f.getPoint3d(10).z;
                std::vector<std::pair<KvGePoint3d, double>> verts;
                while (ti + 1 < targets.size() && targets[ti + 1].second->type == L"VERTEX") {
                    KvDbDxfFiler vf(this);
                    vf.mutableItems() = targets[++ti].second->items;
                    verts.push_back({vf.getPoint3d(10), vf.getDouble(42)});
                    if (vf.filerStatus() != Korv::eOk) f.setFilerStatus(vf.filerStatus());
                }
                if (ti + 1 < targets.size() && targets[ti + 1].second->type == L"SEQEND") ++ti;
                if (is3d) {
                    KvArray<KvGePoint3d> pts;
                    for (auto& v : verts) pts.append(v.first);
                    e = new KvDb3dPolyline(KvDb::k3dSimplePoly, pts, closed);
                } else {
                    auto* pl = new KvDbPolyline();
                    for (size_t k = 0; k < verts.size(); ++k)
                        // A vertex the polyline refuses is left out.
                        (void)pl->addVertexAt(static_cast<unsigned>(k), KvGePoint2d(verts[k].first.x, verts[k].first.y),
                                        verts[k].second);
                    pl->setClosed(closed);
                    pl->setElevation(elevation);
                    e = pl;
                }
            } else if (!form) {
                ++unknown[r.type];
                continue;
            } else {
                e = KvDbEntity::cast(form->cls()->create());
                if (!e) continue;
                form->in(e, &f);
            }
            entityIn(e, &f);
            if (f.filerStatus() != Korv::eOk) {
                msg.push_back(msgAt(r.line, r.type + L" with damaged values; left out"));
                delete e;
                continue;
            }
            KvDbBlockTableRecord* b = nullptr;
            if (kvdbOpenObject(b, t.first, KvDb::kForWrite) != Korv::eOk) {
                delete e;
                continue;
            }
            KvDbObjectId layer = e->layerId(), lt = e->linetypeId();
            if (b->appendKvDbEntity(e) == Korv::eOk) {
                if (!layer.isNull()) (void)e->setLayer(layer, false);  // refused: the default stays, as for a missing group
                if (!lt.isNull()) (void)e->setLinetype(lt, false);  // refused: the default stays, as for a missing group
                e->close();
            } else {
                delete e;
            }
            b->close();
        }
        for (auto& u : unknown)
            msg.push_back(L"unknown entity " + u.first + L": " + std::to_wstring(u.second) + L" left out");
    }
    headerInt(L"$INSUNITS", mImp->insunits);
    headerInt(L"$MEASUREMENT", mImp->measurement);
    headerInt(L"$LUNITS", mImp->lunits);
    headerInt(L"$LUPREC", mImp->luprec);
    if (headerValue(L"$CLAYER", hv)) {
        KvDbObjectId l = recordByName(mImp->layerTable, hv);
        if (!l.isNull()) mImp->clayer = l;
    }
    if (mImp->clayer.isNull()) mImp->clayer = recordByName(mImp->layerTable, L"0");
    if (mImp->textstyle.isNull()) mImp->textstyle = recordByName(mImp->textStyleTable, L"Standard");
    mImp->filename = fileName;
    mImp->modified = false;
    mImp->undoGroups.clear();
    mImp->dxfMessages = msg;
    if (logFileName && *logFileName) {
        FILE* log = std::fopen(kv::WinPath::toNative(logFileName).c_str(), "wb");
        if (log) {
            for (const std::wstring& m : msg) std::fprintf(log, "%s\n", kv::toUtf8(m).c_str());
            std::fclose(log);
        }
    }
    if (mImp->blockTable.isNull() || mImp->nod.isNull()) return Korv::eFileCorrupt;
    kvdbi::resolveAfterRead(this);
    return Korv::eOk;
}
