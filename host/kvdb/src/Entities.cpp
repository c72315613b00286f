// The basic entities and proxies.
#include <algorithm>
#include <cmath>

#include "KvDbImp.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvge/KvGeCircArc2d.h"
#include "kvge/KvGeEllipArc2d.h"
#include "kvge/KvGeSpline2d.h"
#include "kvge/KvGeLineSeg2d.h"
#include "kvge/KvGeMatrix2d.h"
#include "kvge/KvGeMatrix3d.h"

KV_DEFINE_MEMBERS(KvDbEntity, KvDbObject)
KV_DEFINE_MEMBERS(KvDbCurve, KvDbEntity)
KV_DEFINE_MEMBERS_CREATABLE(KvDbLine, KvDbCurve, 0, 0, 0, L"LINE", nullptr)
KV_DEFINE_MEMBERS_CREATABLE(KvDbCircle, KvDbCurve, 0, 0, 0, L"CIRCLE", nullptr)
KV_DEFINE_MEMBERS_CREATABLE(KvDbArc, KvDbCurve, 0, 0, 0, L"ARC", nullptr)
KV_DEFINE_MEMBERS_CREATABLE(KvDbPolyline, KvDbCurve, 0, 0, 0, L"LWPOLYLINE", nullptr)
KV_DEFINE_MEMBERS_CREATABLE(KvDbText, KvDbEntity, 0, 0, 0, L"TEXT", nullptr)
KV_DEFINE_MEMBERS_CREATABLE(KvDbHatch, KvDbEntity, 0, 0, 0, L"HATCH", nullptr)
KV_DEFINE_MEMBERS_CREATABLE(KvDbBlockReference, KvDbEntity, 0, 0, 0, L"INSERT", nullptr)
KV_DEFINE_MEMBERS(KvDbProxyEntity, KvDbEntity)
KV_DEFINE_MEMBERS(KvDbProxyObject, KvDbObject)

// ---- entity ------------------------------------------------------------------------
namespace {
// Set in the filed visibility when the material and the plot style follow it.
constexpr int kEntityExtrasFlag = 0x4000;
} // namespace

KvDbEntity::KvDbEntity() = default;
KvDbEntity::~KvDbEntity() = default;


std::wstring KvDbEntity::layer() const { return kvdbi::tableRecordName(mLayer); }

std::wstring KvDbEntity::linetype() const { return kvdbi::tableRecordName(mLinetype); }

[[nodiscard]] static Korv::ErrorStatus lookUp(KvDbDatabase* db, KvDbObjectId tableId, const wchar_t* name,
                                              KvDbObjectId& id) {
    KvDbStub* s = tableId.stub();
    if (!db || !s || !s->object) return Korv::eNoDrawing;
    KvDbSymbolTable* t = KvDbSymbolTable::cast(s->object);
    return t ? t->getAt(name, id) : Korv::eKeyAbsent;
}
// The record of that name in one table of the entity's database, or of the
// working database while the entity is in none.
[[nodiscard]] static Korv::ErrorStatus lookUpFor(const KvDbEntity* e, KvDbObjectId (KvDbDatabase::*table)() const,
                                                 const wchar_t* name, KvDbObjectId& id) {
    KvDbDatabase* db = e->database();
    if (!db) db = kvdbHostApplicationServices()->workingDatabase();
    return lookUp(db, db ? (db->*table)() : KvDbObjectId(), name, id);
}

Korv::ErrorStatus KvDbEntity::setLayer(const wchar_t* name, bool) {
    KvDbObjectId id;
    Korv::ErrorStatus es = lookUpFor(this, &KvDbDatabase::layerTableId, name, id);
    if (es != Korv::eOk) return es;
    KV_SET(mLayer, id);
}
Korv::ErrorStatus KvDbEntity::setLayer(KvDbObjectId layer, bool) { KV_SET(mLayer, layer); }
Korv::ErrorStatus KvDbEntity::setColorIndex(int index, bool) {
    if (index < 0 || index > 257) return Korv::eOutOfRange;
    KvCmColor c;
    (void)c.setColorIndex(static_cast<Korv::UInt16>(index)); // in range: accepted
    KV_SET(mColor, c);
}
void KvDbEntity::setColor(const KvCmColor& color, bool) {
    assertWriteEnabled();
    mColor = color;
}
Korv::ErrorStatus KvDbEntity::setLinetype(KvDbObjectId id, bool) { KV_SET(mLinetype, id); }
Korv::ErrorStatus KvDbEntity::setLinetype(const wchar_t* name, bool) {
    KvDbObjectId id;
    Korv::ErrorStatus es = lookUpFor(this, &KvDbDatabase::linetypeTableId, name, id);
    if (es != Korv::eOk) return es;
    KV_SET(mLinetype, id);
}
void KvDbEntity::setLinetypeScale(double scale, bool) {
    assertWriteEnabled();
    mLinetypeScale = scale;
}
void KvDbEntity::setLineWeight(int weight, bool) {
    assertWriteEnabled();
    mLineWeight = weight;
}
Korv::ErrorStatus KvDbEntity::setVisibility(int v, bool doSubents) { return subSetVisibility(v, doSubents); }
Korv::ErrorStatus KvDbEntity::setMaterial(KvDbObjectId material) { KV_SET(mMaterial, material); }
Korv::ErrorStatus KvDbEntity::setPlotStyleName(PlotStyleNameType type, KvDbObjectId id) {
    if (type < kPlotStyleNameByLayer || type > kPlotStyleNameById) return Korv::eBadInput;
    assertWriteEnabled();
    mPlotStyleType = type;
    mPlotStyle = type == kPlotStyleNameById ? id : KvDbObjectId();
    return Korv::eOk;
}

Korv::ErrorStatus KvDbEntity::subSetVisibility(int v, bool) { KV_SET(mVisibility, v); }

void KvDbEntity::setDatabaseDefaults(KvDbDatabase* db) {
    if (!db) db = database();
    if (!db) return;
    if (mLayer.isNull()) mLayer = db->clayer();
    if (mLinetype.isNull()) mLinetype = db->byLayerLinetype();
}

Korv::ErrorStatus KvDbEntity::transformBy(const KvGeMatrix3d&) { return Korv::eNotApplicable; }
Korv::ErrorStatus KvDbEntity::getTransformedCopy(const KvGeMatrix3d& m, KvDbEntity*& copy) const {
    copy = nullptr;
    KvDbEntity* c = KvDbEntity::cast(clone());
    if (c == nullptr) return Korv::eNotApplicable;
    if (Korv::ErrorStatus es = c->transformBy(m); es != Korv::eOk) {
        delete c;
        return es;
    }
    copy = c;
    return Korv::eOk;
}
namespace {
// The ellipse of a circle's or an arc's points (major axis along the plane's x axis, ratio 1, the
// same parameters) moved by the matrix: the exact image under any affine matrix.
Korv::ErrorStatus transformedAsEllipse(const KvDbCurve* from, const KvGePoint3d& centre, const KvGeVector3d& normal,
                                       double radius, double start, double end, const KvGeMatrix3d& m,
                                       KvDbEntity*& copy) {
    copy = nullptr;
    const KvGeVector3d n = normal.isZeroLength() ? KvGeVector3d::kZAxis : normal.normal();
    while (end <= start) end += 2.0 * M_PI;
    auto* ellipse = new KvDbEllipse(centre, n, n.perpVector() * radius, 1.0, start, end);
    kvdbi::takeProperties(ellipse, from);
    if (Korv::ErrorStatus es = ellipse->transformBy(m); es != Korv::eOk) {
        delete ellipse;
        return es;
    }
    copy = ellipse;
    return Korv::eOk;
}
} // namespace

Korv::ErrorStatus KvDbEntity::subOpen(KvDb::OpenMode mode) {
    if (mode != KvDb::kForWrite) return Korv::eOk;
    KvDbStub* s = mLayer.stub();
    if (!s || !s->object) return Korv::eOk;
    KvDbLayerTableRecord* layer = KvDbLayerTableRecord::cast(s->object);
    kvdbi::HostReadScope reads;
    return (layer && layer->isLocked()) ? Korv::eNotOwner : Korv::eOk; // 87: on a locked layer
}
void KvDbEntity::recordGraphicsModified(bool setModified) {
    if (setModified) assertWriteEnabled();
    else assertNotifyEnabled();
}

namespace {
using Items = kvdbi::ItemFiler;
// The items every entity files: layer, linetype, colour (method and value),
// linetype scale, lineweight, visibility.
constexpr size_t kEntityItemBytes = 9 + 9 + 2 + 5 + 9 + 3 + 3;
// A line's: start, end, normal, thickness.
constexpr size_t kLineItemBytes = 25 + 25 + 25 + 9;
} // namespace

Korv::ErrorStatus KvDbEntity::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = KvDbObject::dwgOutFields(f); es != Korv::eOk) return es;
    const bool extras = !mMaterial.isNull() || mPlotStyleType != kPlotStyleNameByLayer;
    if (Items* items = f->plainItemFiler(); items != nullptr && !extras) {
        // The usual entity into the drawing file: its items in one piece.
        uint8_t* at = items->room(kEntityItemBytes);
        at = Items::item(at, Items::tHardPtr, items->filedId(mLayer));
        at = Items::item(at, Items::tHardPtr, items->filedId(mLinetype));
        at = Items::item(at, Items::tUInt8, mColor.filedMethod());
        at = Items::item(at, Items::tUInt32, mColor.filedValue());
        at = Items::item(at, Items::tDouble, mLinetypeScale);
        at = Items::item(at, Items::tInt16, static_cast<int16_t>(mLineWeight));
        (void)Items::item(at, Items::tInt16, static_cast<int16_t>(mVisibility));
        return items->filerStatus();
    }
    f->writeHardPointerId(mLayer);
    f->writeHardPointerId(mLinetype);
    mColor.dwgOut(f);
    f->writeDouble(mLinetypeScale);
    f->writeInt16(static_cast<int16_t>(mLineWeight));
    // Entities filed before they kept a material or a plot style end with their visibility; a
    // flag in it tells that both follow, so older files read as they are.
    f->writeInt16(static_cast<int16_t>(mVisibility | (extras ? kEntityExtrasFlag : 0)));
    if (extras) {
        f->writeHardPointerId(mMaterial);
        f->writeInt16(static_cast<int16_t>(mPlotStyleType));
        f->writeHardPointerId(mPlotStyle);
    }
    return f->filerStatus();
}

Korv::ErrorStatus KvDbEntity::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = KvDbObject::dwgInFields(f); es != Korv::eOk) return es;
    // Both ways of reading end alike: the weight and visibility as filed, the extras when the
    // visibility says they follow, else their defaults.
    const auto takeWeightAndVisibility = [&](int16_t w, int16_t v) {
        mLineWeight = w;
        mVisibility = v & ~kEntityExtrasFlag;
        mMaterial = KvDbObjectId();
        mPlotStyle = KvDbObjectId();
        mPlotStyleType = kPlotStyleNameByLayer;
        if ((v & kEntityExtrasFlag) != 0) readEntityExtras(f);
        return f->filerStatus();
    };
    if (Items* items = f->plainItemFiler()) {
        // From the drawing file: the usual items in one piece when they are all
        // there as filed, with a colour; anything else is read item by item below.
        const uint8_t* at = items->ahead(kEntityItemBytes);
        uint8_t method = 0;
        uint32_t value = 0;
        if (at && Items::isItem(at, Items::tHardPtr) && Items::isItem(at + 9, Items::tHardPtr) &&
            Items::isItem(at + 18, Items::tUInt8) && Items::isItem(at + 20, Items::tUInt32) &&
            Items::isItem(at + 25, Items::tDouble) && Items::isItem(at + 34, Items::tInt16) &&
            Items::isItem(at + 37, Items::tInt16) &&
            (Items::value(at + 18, method), Items::value(at + 20, value), KvCmColor::isFiledColor(method, value))) {
            uint64_t layer = 0, lt = 0;
            int16_t w = -1, v = 0;
            Items::value(at, layer);
            Items::value(at + 9, lt);
            Items::value(at + 25, mLinetypeScale);
            Items::value(at + 34, w);
            Items::value(at + 37, v);
            items->skip(kEntityItemBytes);
            mLayer = items->idOfFiled(layer);
            mLinetype = items->idOfFiled(lt);
            mColor.takeFiled(method, value);
            return takeWeightAndVisibility(w, v);
        }
    }
    KvDbHardPointerId layer, lt;
    f->readHardPointerId(&layer);
    f->readHardPointerId(&lt);
    mLayer = layer;
    mLinetype = lt;
    int16_t w = -1, v = 0;
    mColor.dwgIn(f);
    f->readDouble(&mLinetypeScale);
    f->readInt16(&w);
    f->readInt16(&v);
    return takeWeightAndVisibility(w, v);
}

void KvDbEntity::readEntityExtras(KvDbDwgFiler* f) {
    KvDbHardPointerId material, plotStyle;
    int16_t type = 0;
    f->readHardPointerId(&material);
    f->readInt16(&type);
    f->readHardPointerId(&plotStyle);
    mMaterial = material;
    mPlotStyle = plotStyle;
    if (type >= kPlotStyleNameByLayer && type <= kPlotStyleNameById)
        mPlotStyleType = static_cast<PlotStyleNameType>(type);
}

KvDbCurve::KvDbCurve() = default;
KvDbCurve::~KvDbCurve() = default;
Korv::ErrorStatus KvDbCurve::getStartPoint(KvGePoint3d&) const { return Korv::eNotImplemented; }
Korv::ErrorStatus KvDbCurve::getEndPoint(KvGePoint3d&) const { return Korv::eNotImplemented; }

// ---- line ----------------------------------------------------------------------------
KvDbLine::KvDbLine() = default;
KvDbLine::KvDbLine(const KvGePoint3d& s, const KvGePoint3d& e) : mStart(s), mEnd(e) {}
KvDbLine::~KvDbLine() = default;
Korv::ErrorStatus KvDbLine::setStartPoint(const KvGePoint3d& p) { KV_SET(mStart, p); }
Korv::ErrorStatus KvDbLine::setEndPoint(const KvGePoint3d& p) { KV_SET(mEnd, p); }
Korv::ErrorStatus KvDbLine::setNormal(const KvGeVector3d& v) { KV_SET(mNormal, v); }
Korv::ErrorStatus KvDbLine::setThickness(double t) { KV_SET(mThickness, t); }
Korv::ErrorStatus KvDbLine::transformBy(const KvGeMatrix3d& m) {
    assertWriteEnabled();
    mStart.transformBy(m);
    mEnd.transformBy(m);
    return Korv::eOk;
}
Korv::ErrorStatus KvDbLine::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = KvDbCurve::dwgOutFields(f); es != Korv::eOk) return es;
    if (Items* items = f->plainItemFiler()) {
        uint8_t* at = items->room(kLineItemBytes);
        at = Items::item3(at, Items::tPoint3d, mStart.x, mStart.y, mStart.z);
        at = Items::item3(at, Items::tPoint3d, mEnd.x, mEnd.y, mEnd.z);
        at = Items::item3(at, Items::tVector3d, mNormal.x, mNormal.y, mNormal.z);
        (void)Items::item(at, Items::tDouble, mThickness);
        return items->filerStatus();
    }
    f->writePoint3d(mStart);
    f->writePoint3d(mEnd);
    f->writeVector3d(mNormal);
    f->writeDouble(mThickness);
    return f->filerStatus();
}
Korv::ErrorStatus KvDbLine::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = KvDbCurve::dwgInFields(f); es != Korv::eOk) return es;
    if (Items* items = f->plainItemFiler()) {
        const uint8_t* at = items->ahead(kLineItemBytes);
        if (at && Items::isItem(at, Items::tPoint3d) && Items::isItem(at + 25, Items::tPoint3d) &&
            Items::isItem(at + 50, Items::tVector3d) && Items::isItem(at + 75, Items::tDouble)) {
            double start[3], end[3], normal[3];
            Items::value(at, start);
            Items::value(at + 25, end);
            Items::value(at + 50, normal);
            Items::value(at + 75, mThickness);
            items->skip(kLineItemBytes);
            mStart.set(start[0], start[1], start[2]);
            mEnd.set(end[0], end[1], end[2]);
            mNormal.set(normal[0], normal[1], normal[2]);
            return f->filerStatus();
        }
    }
    f->readPoint3d(&mStart);
    f->readPoint3d(&mEnd);
    f->readVector3d(&mNormal);
    f->readDouble(&mThickness);
    return f->filerStatus();
}

// ---- circle ----------------------------------------------------------------------------
KvDbCircle::KvDbCircle() = default;
KvDbCircle::KvDbCircle(const KvGePoint3d& c, const KvGeVector3d& n, double r) : mCenter(c), mNormal(n), mRadius(r) {}
KvDbCircle::~KvDbCircle() = default;
Korv::ErrorStatus KvDbCircle::setCenter(const KvGePoint3d& p) { KV_SET(mCenter, p); }
Korv::ErrorStatus KvDbCircle::setRadius(double r) {
    if (r <= 0) return Korv::eBadInput;
    KV_SET(mRadius, r);
}
Korv::ErrorStatus KvDbCircle::setNormal(const KvGeVector3d& v) { KV_SET(mNormal, v); }
Korv::ErrorStatus KvDbCircle::setThickness(double t) { KV_SET(mThickness, t); }
Korv::ErrorStatus KvDbCircle::transformBy(const KvGeMatrix3d& m) {
    if (!kvdbi::similarInPlane(m, mNormal)) return Korv::eNotApplicable;
    assertWriteEnabled();
    KvGePoint3d rim = mCenter + KvGeVector3d(mRadius, 0, 0);
    KvGePoint3d tip = mCenter + mNormal; // the normal turns with the circle
    mCenter.transformBy(m);
    rim.transformBy(m);
    tip.transformBy(m);
    mRadius = mCenter.distanceTo(rim);
    if ((tip - mCenter).length() > 0) mNormal = (tip - mCenter).normal();
    return Korv::eOk;
}
Korv::ErrorStatus KvDbCircle::getTransformedCopy(const KvGeMatrix3d& m, KvDbEntity*& copy) const {
    if (kvdbi::similarInPlane(m, mNormal)) return KvDbCurve::getTransformedCopy(m, copy);
    return transformedAsEllipse(this, mCenter, mNormal, mRadius, 0.0, 2.0 * M_PI, m, copy);
}
Korv::ErrorStatus KvDbCircle::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = KvDbCurve::dwgOutFields(f); es != Korv::eOk) return es;
    f->writePoint3d(mCenter);
    f->writeVector3d(mNormal);
    f->writeDouble(mRadius);
    f->writeDouble(mThickness);
    return f->filerStatus();
}
Korv::ErrorStatus KvDbCircle::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = KvDbCurve::dwgInFields(f); es != Korv::eOk) return es;
    f->readPoint3d(&mCenter);
    f->readVector3d(&mNormal);
    f->readDouble(&mRadius);
    f->readDouble(&mThickness);
    return f->filerStatus();
}

// ---- arc --------------------------------------------------------------------------------
KvDbArc::KvDbArc() = default;
KvDbArc::KvDbArc(const KvGePoint3d& c, double r, double s, double e) : mCenter(c), mRadius(r), mStart(s), mEnd(e) {}
KvDbArc::KvDbArc(const KvGePoint3d& c, const KvGeVector3d& n, double r, double s, double e)
    : mCenter(c), mNormal(n), mRadius(r), mStart(s), mEnd(e) {}
KvDbArc::~KvDbArc() = default;
Korv::ErrorStatus KvDbArc::setCenter(const KvGePoint3d& p) { KV_SET(mCenter, p); }
Korv::ErrorStatus KvDbArc::setRadius(double r) {
    if (r <= 0) return Korv::eBadInput;
    KV_SET(mRadius, r);
}
Korv::ErrorStatus KvDbArc::setStartAngle(double a) { KV_SET(mStart, a); }
Korv::ErrorStatus KvDbArc::setEndAngle(double a) { KV_SET(mEnd, a); }
Korv::ErrorStatus KvDbArc::setNormal(const KvGeVector3d& v) { KV_SET(mNormal, v); }
Korv::ErrorStatus KvDbArc::setThickness(double t) { KV_SET(mThickness, t); }
Korv::ErrorStatus KvDbArc::getStartPoint(KvGePoint3d& p) const {
    p = kvdbi::circlePoint(mCenter, mNormal, mRadius, mStart);
    return Korv::eOk;
}
Korv::ErrorStatus KvDbArc::getEndPoint(KvGePoint3d& p) const {
    p = kvdbi::circlePoint(mCenter, mNormal, mRadius, mEnd);
    return Korv::eOk;
}
Korv::ErrorStatus KvDbArc::getTransformedCopy(const KvGeMatrix3d& m, KvDbEntity*& copy) const {
    if (kvdbi::similarInPlane(m, mNormal)) return KvDbCurve::getTransformedCopy(m, copy);
    return transformedAsEllipse(this, mCenter, mNormal, mRadius, mStart, mEnd, m, copy);
}
Korv::ErrorStatus KvDbArc::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = KvDbCurve::dwgOutFields(f); es != Korv::eOk) return es;
    f->writePoint3d(mCenter);
    f->writeVector3d(mNormal);
    f->writeDouble(mRadius);
    f->writeDouble(mStart);
    f->writeDouble(mEnd);
    f->writeDouble(mThickness);
    return f->filerStatus();
}
Korv::ErrorStatus KvDbArc::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = KvDbCurve::dwgInFields(f); es != Korv::eOk) return es;
    f->readPoint3d(&mCenter);
    f->readVector3d(&mNormal);
    f->readDouble(&mRadius);
    f->readDouble(&mStart);
    f->readDouble(&mEnd);
    f->readDouble(&mThickness);
    return f->filerStatus();
}

// ---- polyline ----------------------------------------------------------------------------
KvDbPolyline::KvDbPolyline(unsigned int numVerts) { mVerts.reserve(numVerts); }
KvDbPolyline::~KvDbPolyline() = default;
Korv::ErrorStatus KvDbPolyline::addVertexAt(unsigned int index, const KvGePoint2d& pt, double bulge, double sw,
                                            double ew) {
    if (index > mVerts.size()) return Korv::eInvalidIndex;
    assertWriteEnabled();
    Vertex v;
    v.pt = pt;
    v.bulge = bulge;
    v.startWidth = sw < 0 ? mConstantWidth : sw;
    v.endWidth = ew < 0 ? mConstantWidth : ew;
    mVerts.insert(mVerts.begin() + index, v);
    return Korv::eOk;
}
Korv::ErrorStatus KvDbPolyline::removeVertexAt(unsigned int index) {
    if (index >= mVerts.size()) return Korv::eInvalidIndex;
    assertWriteEnabled();
    mVerts.erase(mVerts.begin() + index);
    return Korv::eOk;
}
Korv::ErrorStatus KvDbPolyline::getPointAt(unsigned int i, KvGePoint2d& pt) const {
    if (i >= mVerts.size()) return Korv::eInvalidIndex;
    pt = mVerts[i].pt;
    return Korv::eOk;
}
Korv::ErrorStatus KvDbPolyline::getPointAt(unsigned int i, KvGePoint3d& pt) const {
    if (i >= mVerts.size()) return Korv::eInvalidIndex;
    pt = ownToWorld() * KvGePoint3d(mVerts[i].pt.x, mVerts[i].pt.y, mElevation);
    return Korv::eOk;
}
KvGeMatrix3d KvDbPolyline::ownToWorld() const {
    assertReadEnabled();
    if (mNormal.isZeroLength() || mNormal.normal().isEqualTo(KvGeVector3d::kZAxis)) return KvGeMatrix3d();
    return KvGeMatrix3d::planeToWorld(mNormal);
}
Korv::ErrorStatus KvDbPolyline::setPointAt(unsigned int i, const KvGePoint2d& pt) {
    if (i >= mVerts.size()) return Korv::eInvalidIndex;
    KV_SET(mVerts[i].pt, pt);
}
Korv::ErrorStatus KvDbPolyline::getBulgeAt(unsigned int i, double& b) const {
    if (i >= mVerts.size()) return Korv::eInvalidIndex;
    b = mVerts[i].bulge;
    return Korv::eOk;
}
Korv::ErrorStatus KvDbPolyline::setBulgeAt(unsigned int i, double b) {
    if (i >= mVerts.size()) return Korv::eInvalidIndex;
    KV_SET(mVerts[i].bulge, b);
}
Korv::ErrorStatus KvDbPolyline::getWidthsAt(unsigned int i, double& sw, double& ew) const {
    if (i >= mVerts.size()) return Korv::eInvalidIndex;
    sw = mVerts[i].startWidth;
    ew = mVerts[i].endWidth;
    return Korv::eOk;
}
Korv::ErrorStatus KvDbPolyline::setWidthsAt(unsigned int i, double sw, double ew) {
    if (i >= mVerts.size()) return Korv::eInvalidIndex;
    assertWriteEnabled();
    mVerts[i].startWidth = sw;
    mVerts[i].endWidth = ew;
    return Korv::eOk;
}
void KvDbPolyline::setClosed(bool c) {
    assertWriteEnabled();
    mClosed = c;
}
void KvDbPolyline::setElevation(double e) {
    assertWriteEnabled();
    mElevation = e;
}
Korv::ErrorStatus KvDbPolyline::setNormal(const KvGeVector3d& v) { KV_SET(mNormal, v); }
Korv::ErrorStatus KvDbPolyline::setThickness(double t) { KV_SET(mThickness, t); }
Korv::ErrorStatus KvDbPolyline::setConstantWidth(double w) {
    assertWriteEnabled();
    mConstantWidth = w;
    for (Vertex& v : mVerts) v.startWidth = v.endWidth = w;
    return Korv::eOk;
}
bool KvDbPolyline::hasBulges() const {
    for (const Vertex& v : mVerts)
        if (v.bulge != 0) return true;
    return false;
}
bool KvDbPolyline::hasWidth() const {
    for (const Vertex& v : mVerts)
        if (v.startWidth != 0 || v.endWidth != 0) return true;
    return false;
}
void KvDbPolyline::reset(bool reuse, unsigned int n) {
    assertWriteEnabled();
    if (!reuse) mVerts.clear();
    else if (n < mVerts.size()) mVerts.resize(n);
}
Korv::ErrorStatus KvDbPolyline::getStartPoint(KvGePoint3d& p) const {
    return mVerts.empty() ? Korv::eDataMissing : getPointAt(0, p);
}
Korv::ErrorStatus KvDbPolyline::getEndPoint(KvGePoint3d& p) const {
    if (mVerts.empty()) return Korv::eDataMissing;
    return getPointAt(mClosed ? 0u : numVerts() - 1, p);
}
// The vertices lie in the polyline's own axes at the elevation (ownToWorld). The world points
// follow the matrix and go back into the axes of the plane the matrix carries the polyline's
// into, its normal keeping the side the matrix gives it; a polyline that stays in plan keeps its
// normal (up or down). A matrix that mirrors the polyline as seen along its new normal turns
// every bulge, so the arcs keep their side of the mirrored chords. A matrix that flattens the
// plane into a line is refused and the polyline is unchanged.
Korv::ErrorStatus KvDbPolyline::transformBy(const KvGeMatrix3d& m) {
    assertWriteEnabled();
    const KvGeMatrix3d toWorld = ownToWorld();
    const KvGeVector3d x = m * (toWorld * KvGeVector3d::kXAxis), y = m * (toWorld * KvGeVector3d::kYAxis);
    KvGeVector3d normal = x.crossProduct(y);
    if (normal.isZeroLength()) return Korv::eNotApplicable;
    if (m.det() < 0) normal = -normal;
    normal.normalize();
    const KvGeVector3d old = toWorld * KvGeVector3d::kZAxis;
    const bool staysInPlan = std::fabs(old.z) == 1.0 && normal.isParallelTo(KvGeVector3d::kZAxis);
    if (staysInPlan) normal = old;
    // Own coordinates to own coordinates: into the world, through the matrix, into the new axes.
    const KvGeMatrix3d own = KvGeMatrix3d::worldToPlane(normal) * m * toWorld;
    const bool mirrored = kvdbi::mirrorsPlan(own);
    for (Vertex& v : mVerts) {
        const KvGePoint3d p = own * KvGePoint3d(v.pt.x, v.pt.y, mElevation);
        v.pt.set(p.x, p.y);
        if (mirrored) v.bulge = -v.bulge;
    }
    mElevation = (own * KvGePoint3d(0, 0, mElevation)).z;
    if (!staysInPlan) mNormal = normal;
    return Korv::eOk;
}
Korv::ErrorStatus KvDbPolyline::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = KvDbCurve::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeBool(mClosed);
    f->writeDouble(mElevation);
    f->writeDouble(mThickness);
    f->writeDouble(mConstantWidth);
    f->writeVector3d(mNormal);
    f->writeUInt32(static_cast<uint32_t>(mVerts.size()));
    for (const Vertex& v : mVerts) {
        f->writePoint2d(v.pt);
        f->writeDouble(v.bulge);
        f->writeDouble(v.startWidth);
        f->writeDouble(v.endWidth);
    }
    return f->filerStatus();
}
Korv::ErrorStatus KvDbPolyline::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = KvDbCurve::dwgInFields(f); es != Korv::eOk) return es;
    f->readBool(&mClosed);
    f->readDouble(&mElevation);
    f->readDouble(&mThickness);
    f->readDouble(&mConstantWidth);
    f->readVector3d(&mNormal);
    uint32_t n = 0;
    f->readUInt32(&n);
    mVerts.clear();
    for (uint32_t i = 0; i < n && f->filerStatus() == Korv::eOk; ++i) {
        Vertex v;
        f->readPoint2d(&v.pt);
        f->readDouble(&v.bulge);
        f->readDouble(&v.startWidth);
        f->readDouble(&v.endWidth);
        mVerts.push_back(v);
    }
    return f->filerStatus();
}

// ---- text ---------------------------------------------------------------------------------
KvDbText::KvDbText() = default;
KvDbText::KvDbText(const KvGePoint3d& p, const wchar_t* text, KvDbObjectId style, double h, double r)
    : mPosition(p), mAlignment(p), mHeight(h), mRotation(r), mText(text ? text : L""), mStyle(style) {}
KvDbText::~KvDbText() = default;
Korv::ErrorStatus KvDbText::setPosition(const KvGePoint3d& p) { KV_SET(mPosition, p); }
Korv::ErrorStatus KvDbText::setAlignmentPoint(const KvGePoint3d& p) { KV_SET(mAlignment, p); }
Korv::ErrorStatus KvDbText::setHeight(double h) {
    if (h <= 0) return Korv::eBadInput;
    KV_SET(mHeight, h);
}
Korv::ErrorStatus KvDbText::setWidthFactor(double w) { KV_SET(mWidthFactor, w); }
Korv::ErrorStatus KvDbText::setRotation(double r) { KV_SET(mRotation, r); }
Korv::ErrorStatus KvDbText::setOblique(double o) { KV_SET(mOblique, o); }
wchar_t* KvDbText::textString() const { return kvutNewString(mText.c_str()); }
Korv::ErrorStatus KvDbText::setTextString(const wchar_t* t) { KV_SET(mText, std::wstring(t ? t : L"")); }
Korv::ErrorStatus KvDbText::setTextStyle(KvDbObjectId s) { KV_SET(mStyle, s); }
Korv::ErrorStatus KvDbText::setHorizontalMode(int m) { KV_SET(mHorizontal, m); }
Korv::ErrorStatus KvDbText::setVerticalMode(int m) { KV_SET(mVertical, m); }
Korv::ErrorStatus KvDbText::setNormal(const KvGeVector3d& v) { KV_SET(mNormal, v); }
Korv::ErrorStatus KvDbText::transformBy(const KvGeMatrix3d& m) {
    assertWriteEnabled();
    // The baseline and the letters' up direction, in the world, follow the matrix where it turns
    // and scales the text's plane evenly (a turned or scaled block reference, a rotation): the
    // text keeps its place in the drawing it belongs to. Under any other matrix (a mirror, a
    // projection that flattens it, a shear, an uneven scale) only its points move.
    const KvGeMatrix3d toWorld = KvGeMatrix3d::planeToWorld(mNormal);
    const KvGeVector3d along = toWorld * KvGeVector3d(std::cos(mRotation), std::sin(mRotation), 0);
    const KvGeVector3d up = toWorld * KvGeVector3d(-std::sin(mRotation), std::cos(mRotation), 0);
    const KvGeVector3d a = m * along, u = m * up;
    const double la = a.length(), lu = u.length();
    const bool even = la > 1e-12 && std::fabs(la - lu) <= 1e-9 * la && std::fabs(a.dotProduct(u)) <= 1e-9 * la * lu;
    const bool kept = even && a.crossProduct(u).dotProduct(m * mNormal) > 0;
    mPosition.transformBy(m);
    mAlignment.transformBy(m);
    // A move, or a matrix that leaves the baseline as it is, keeps the figures to the bit.
    if (!kept || ((a - along).length() <= 1e-12 && (u - up).length() <= 1e-12)) return Korv::eOk;
    const KvGeVector3d normal = a.crossProduct(u).normal();
    const KvGeVector3d inPlane = KvGeMatrix3d::worldToPlane(normal) * a;
    mNormal = normal;
    mRotation = std::atan2(inPlane.y, inPlane.x);
    if (mRotation < 0) mRotation += 2 * M_PI;
    mHeight *= la;
    return Korv::eOk;
}
Korv::ErrorStatus KvDbText::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = KvDbEntity::dwgOutFields(f); es != Korv::eOk) return es;
    f->writePoint3d(mPosition);
    f->writePoint3d(mAlignment);
    f->writeVector3d(mNormal);
    f->writeDouble(mHeight);
    f->writeDouble(mWidthFactor);
    f->writeDouble(mRotation);
    f->writeDouble(mOblique);
    f->writeString(mText.c_str());
    f->writeHardPointerId(mStyle);
    f->writeInt16(static_cast<int16_t>(mHorizontal));
    f->writeInt16(static_cast<int16_t>(mVertical));
    return f->filerStatus();
}
Korv::ErrorStatus KvDbText::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = KvDbEntity::dwgInFields(f); es != Korv::eOk) return es;
    f->readPoint3d(&mPosition);
    f->readPoint3d(&mAlignment);
    f->readVector3d(&mNormal);
    f->readDouble(&mHeight);
    f->readDouble(&mWidthFactor);
    f->readDouble(&mRotation);
    f->readDouble(&mOblique);
    f->readString(mText);
    KvDbHardPointerId st;
    f->readHardPointerId(&st);
    mStyle = st;
    int16_t h = 0, v = 0;
    f->readInt16(&h);
    f->readInt16(&v);
    mHorizontal = h;
    mVertical = v;
    return f->filerStatus();
}

// ---- hatch ---------------------------------------------------------------------------------
KvDbHatch::KvDbHatch() = default;
KvDbHatch::~KvDbHatch() = default;
Korv::ErrorStatus KvDbHatch::appendLoop(int type, const KvArray<KvGePoint2d>& vertices, const KvArray<double>& bulges) {
    return insertLoopAt(numLoops(), type, vertices, bulges);
}
Korv::ErrorStatus KvDbHatch::insertLoopAt(int index, int type, const KvArray<KvGePoint2d>& vertices,
                                          const KvArray<double>& bulges) {
    if (index < 0 || index > numLoops()) return Korv::eInvalidIndex;
    if (vertices.length() < 2 || (bulges.length() != 0 && bulges.length() != vertices.length())) return Korv::eBadInput;
    assertWriteEnabled();
    Loop l;
    l.type = type | KvDbHatchDefs::kPolyline;
    for (const KvGePoint2d& p : vertices) l.vertices.push_back(p);
    for (int i = 0; i < vertices.length(); ++i) l.bulges.push_back(bulges.length() ? bulges[i] : 0.0);
    mLoops.insert(mLoops.begin() + index, std::move(l));
    return Korv::eOk;
}
Korv::ErrorStatus KvDbHatch::appendLoop(int type, const KvArray<void*>& edges, const KvArray<int>& edgeTypes) {
    if (edges.length() == 0 || edges.length() != edgeTypes.length()) return Korv::eBadInput;
    Loop l;
    l.type = type & ~KvDbHatchDefs::kPolyline;
    for (int i = 0; i < edges.length(); ++i) {
        if (!edges[i]) return Korv::eBadInput;
        if (edgeTypes[i] == KvDbHatchDefs::kLine)
            l.edges.emplace_back(new KvGeLineSeg2d(*static_cast<const KvGeLineSeg2d*>(edges[i])));
        else if (edgeTypes[i] == KvDbHatchDefs::kCirArc)
            l.edges.emplace_back(new KvGeCircArc2d(*static_cast<const KvGeCircArc2d*>(edges[i])));
        else if (edgeTypes[i] == KvDbHatchDefs::kEllArc)
            l.edges.emplace_back(new KvGeEllipArc2d(*static_cast<const KvGeEllipArc2d*>(edges[i])));
        else if (edgeTypes[i] == KvDbHatchDefs::kSpline) {
            const auto* spline = static_cast<const KvGeSpline2d*>(edges[i]);
            if (!spline->isValid()) return Korv::eBadInput;
            l.edges.emplace_back(new KvGeSpline2d(*spline));
        } else return Korv::eNotImplemented;
        l.edgeTypes.push_back(edgeTypes[i]);
    }
    assertWriteEnabled();
    mLoops.push_back(std::move(l));
    return Korv::eOk;
}
Korv::ErrorStatus KvDbHatch::removeLoopAt(int index) {
    if (index < 0 || index >= numLoops()) return Korv::eInvalidIndex;
    assertWriteEnabled();
    mLoops.erase(mLoops.begin() + index);
    return Korv::eOk;
}
int KvDbHatch::loopTypeAt(int index) const {
    return index >= 0 && index < numLoops() ? mLoops[static_cast<size_t>(index)].type : 0;
}
Korv::ErrorStatus KvDbHatch::getLoopAt(int index, int& type, KvArray<KvGePoint2d>& vertices,
                                       KvArray<double>& bulges) const {
    if (index < 0 || index >= numLoops()) return Korv::eInvalidIndex;
    const Loop& l = mLoops[static_cast<size_t>(index)];
    if (!(l.type & KvDbHatchDefs::kPolyline)) return Korv::eWrongItemType;
    type = l.type;
    vertices.removeAll();
    bulges.removeAll();
    for (const KvGePoint2d& p : l.vertices) vertices.append(p);
    for (double b : l.bulges) bulges.append(b);
    return Korv::eOk;
}
Korv::ErrorStatus KvDbHatch::getLoopAt(int index, int& type, KvArray<void*>& edges, KvArray<int>& edgeTypes) const {
    if (index < 0 || index >= numLoops()) return Korv::eInvalidIndex;
    const Loop& l = mLoops[static_cast<size_t>(index)];
    if (l.type & KvDbHatchDefs::kPolyline) return Korv::eWrongItemType;
    type = l.type;
    edges.removeAll();
    edgeTypes.removeAll();
    for (size_t i = 0; i < l.edges.size(); ++i) {
        edges.append(l.edges[i].get());
        edgeTypes.append(l.edgeTypes[i]);
    }
    return Korv::eOk;
}
namespace {
// Twice the signed area a polyline loop closes: its chords by the shoelace formula, and each arc's
// segment between chord and arc on the side its bulge gives.
double loopArea(const std::vector<KvGePoint2d>& v, const std::vector<double>& bulges) {
    double twice = 0.0;
    for (size_t i = 0; i < v.size(); ++i) {
        const KvGePoint2d& a = v[i];
        const KvGePoint2d& b = v[(i + 1) % v.size()];
        twice += a.x * b.y - b.x * a.y;
        const double bulge = i < bulges.size() ? bulges[i] : 0.0;
        if (bulge == 0.0) continue;
        const double chord = a.distanceTo(b);
        const double angle = 4.0 * std::atan(std::fabs(bulge));
        const double radius = chord * (1.0 + bulge * bulge) / (4.0 * std::fabs(bulge));
        twice += (bulge > 0 ? 1.0 : -1.0) * radius * radius * (angle - std::sin(angle));
    }
    return twice / 2.0;
}

// Twice the signed area a loop of edges closes: a line's ends by the shoelace formula; an arc as
// the elliptical arc P(t) = c + u cos t + v sin t, whose ∫ P × P' dt is
// c × u (cos t1 − cos t0) + c × v (sin t1 − sin t0) + u × v (t1 − t0).
double edgeLoopArea(const std::vector<std::unique_ptr<KvGeCurve2d>>& edges, const std::vector<int>& types) {
    auto cross = [](const KvGeVector2d& a, const KvGeVector2d& b) { return a.x * b.y - a.y * b.x; };
    double twice = 0.0;
    for (size_t i = 0; i < edges.size(); ++i) {
        if (types[i] == KvDbHatchDefs::kLine) {
            const auto* s = static_cast<const KvGeLineSeg2d*>(edges[i].get());
            twice += cross(s->startPoint().asVector(), s->endPoint().asVector());
            continue;
        }
        if (types[i] == KvDbHatchDefs::kSpline) {
            twice += static_cast<const KvGeSpline2d*>(edges[i].get())->sweptArea2();
            continue;
        }
        const KvGeEllipArc2d e = types[i] == KvDbHatchDefs::kCirArc
                                     ? KvGeEllipArc2d(*static_cast<const KvGeCircArc2d*>(edges[i].get()))
                                     : *static_cast<const KvGeEllipArc2d*>(edges[i].get());
        const KvGeVector2d c = e.center().asVector(), u = e.firstAxis(), v = e.secondAxis();
        const double t0 = e.startAng(), t1 = e.endAng();
        twice += cross(c, u) * (std::cos(t1) - std::cos(t0)) + cross(c, v) * (std::sin(t1) - std::sin(t0)) +
                 cross(u, v) * (t1 - t0);
    }
    return twice / 2.0;
}

// The corners of a loop for telling which loops lie inside which: a polyline loop's vertices, a
// loop of edges each edge's start and middle.
std::vector<KvGePoint2d> loopOutline(const std::vector<KvGePoint2d>& vertices,
                                     const std::vector<std::unique_ptr<KvGeCurve2d>>& edges) {
    if (edges.empty()) return vertices;
    std::vector<KvGePoint2d> out;
    for (const auto& edge : edges) {
        KvGeInterval range;
        edge->getInterval(range);
        out.push_back(edge->evalPoint(range.lowerBound()));
        out.push_back(edge->evalPoint((range.lowerBound() + range.upperBound()) / 2.0));
    }
    return out;
}

bool insideLoop(const std::vector<KvGePoint2d>& loop, const KvGePoint2d& p) {
    bool in = false;
    for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
        const KvGePoint2d& a = loop[i];
        const KvGePoint2d& b = loop[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}
} // namespace

Korv::ErrorStatus KvDbHatch::getArea(double& area) const {
    assertReadEnabled();
    std::vector<std::vector<KvGePoint2d>> outlines;
    for (const Loop& l : mLoops) outlines.push_back(loopOutline(l.vertices, l.edges));
    double sum = 0.0;
    for (size_t i = 0; i < mLoops.size(); ++i) {
        const std::vector<KvGePoint2d>& loop = outlines[i];
        if (loop.size() < 2) continue;
        int depth = 0;
        for (size_t k = 0; k < mLoops.size(); ++k)
            if (k != i && outlines[k].size() > 2 && insideLoop(outlines[k], loop[0])) ++depth;
        const Loop& l = mLoops[i];
        const double a = l.edges.empty() ? loopArea(l.vertices, l.bulges) : edgeLoopArea(l.edges, l.edgeTypes);
        sum += (depth % 2 == 0 ? 1.0 : -1.0) * std::fabs(a);
    }
    area = sum;
    return Korv::eOk;
}

Korv::ErrorStatus KvDbHatch::setPattern(int type, const wchar_t* name) {
    assertWriteEnabled();
    mPatternType = type;
    mPatternName = name ? name : L"";
    return Korv::eOk;
}
Korv::ErrorStatus KvDbHatch::setPatternAngle(double a) { KV_SET(mPatternAngle, a); }
Korv::ErrorStatus KvDbHatch::setPatternScale(double s) { KV_SET(mPatternScale, s); }
Korv::ErrorStatus KvDbHatch::setPatternSpace(double s) { KV_SET(mPatternSpace, s); }
Korv::ErrorStatus KvDbHatch::setPatternDouble(bool d) { KV_SET(mPatternDouble, d); }
Korv::ErrorStatus KvDbHatch::setHatchStyle(int s) { KV_SET(mStyle, s); }
Korv::ErrorStatus KvDbHatch::setAssociative(bool a) { KV_SET(mAssociative, a); }
Korv::ErrorStatus KvDbHatch::setElevation(double e) { KV_SET(mElevation, e); }
Korv::ErrorStatus KvDbHatch::setNormal(const KvGeVector3d& v) { KV_SET(mNormal, v); }

namespace {
// Each pattern family's lines go where the matrix puts the lines it draws: the direction and the
// offset to the next line are carried as vectors, the base point as a point, and lengths along
// the line (the dashes) scale as the direction does.
void carryPatternLines(std::vector<kvdb::HatchFamily>& lines, const KvGeMatrix2d& plane) {
    for (kvdb::HatchFamily& l : lines) {
        const double a = l.angle * M_PI / 180.0;
        const KvGeVector2d along(std::cos(a), std::sin(a)), across(-std::sin(a), std::cos(a));
        const KvGeVector2d offset = along * l.offsetX + across * l.offsetY;
        auto carry = [&](const KvGeVector2d& w) {
            return KvGeVector2d(plane.entry[0][0] * w.x + plane.entry[0][1] * w.y,
                                plane.entry[1][0] * w.x + plane.entry[1][1] * w.y);
        };
        const KvGeVector2d dir = carry(along), off = carry(offset);
        const double stretch = dir.length();
        const KvGeVector2d d = dir / stretch, n(-d.y, d.x);
        KvGePoint2d base(l.baseX, l.baseY);
        base.transformBy(plane);
        double angle = std::atan2(d.y, d.x) * 180.0 / M_PI;
        if (angle < 0) angle += 360.0;
        l.angle = angle;
        l.baseX = base.x;
        l.baseY = base.y;
        l.offsetX = off.dotProduct(d);
        l.offsetY = off.dotProduct(n);
        for (double& dash : l.dashes) dash *= stretch;
    }
}
} // namespace

// The loops lie in the plane of the normal (arbitrary-axis rule) at the elevation. The matrix
// carries that plane; in the new plane the loops, the pattern's origin, angle and scale follow
// one similarity: turned and scaled, or mirrored (every bulge and arc turns its sense, the
// pattern angle is mirrored), and pattern lines of its own are carried with them. A matrix that
// keeps the plane but not the loops' shape (a scaling that differs along the plane's axes, a
// shear) goes to transformAffine; a projection is refused and the hatch is unchanged.
Korv::ErrorStatus KvDbHatch::transformBy(const KvGeMatrix3d& m) {
    const KvGeVector3d normal = mNormal.isZeroLength() ? KvGeVector3d::kZAxis : mNormal.normal();
    const KvGeMatrix3d toWorld = KvGeMatrix3d::planeToWorld(normal);
    const KvGeVector3d u = m * (toWorld * KvGeVector3d::kXAxis), v = m * (toWorld * KvGeVector3d::kYAxis);
    const double lu = u.length(), lv = v.length();
    const double det = m.det();
    if (lu <= 1e-12 || lv <= 1e-12 || std::fabs(det) <= 1e-18) return Korv::eNotApplicable;
    if (std::fabs(lu - lv) > 1e-9 * lu || std::fabs(u.dotProduct(v)) > 1e-9 * lu * lv) return transformAffine(m);
    // The new normal keeps the side the matrix gives the old one; a mirror then shows in the plane.
    KvGeVector3d turned = u.crossProduct(v).normal();
    if (det < 0) turned = -turned;
    const KvGeMatrix3d full = KvGeMatrix3d::worldToPlane(turned) * m * toWorld;
    KvGeMatrix2d plane;
    for (int r = 0; r < 2; ++r) {
        plane.entry[r][0] = full.entry[r][0];
        plane.entry[r][1] = full.entry[r][1];
        plane.entry[r][2] = full.entry[r][2] * mElevation + full.entry[r][3];
    }
    const double planeDet = plane.det();
    const double sense = planeDet < 0 ? -1.0 : 1.0;
    const double scale = std::sqrt(std::fabs(planeDet));
    const double turn = std::atan2(plane.entry[1][0], plane.entry[0][0]);
    assertWriteEnabled();
    for (Loop& l : mLoops) {
        for (KvGePoint2d& p : l.vertices) p.transformBy(plane);
        for (double& b : l.bulges) b *= sense;
        for (auto& edge : l.edges) edge->transformBy(plane);
    }
    mOrigin.transformBy(plane);
    carryPatternLines(mOwnLines, plane);
    mElevation = full.entry[2][2] * mElevation + full.entry[2][3];
    mNormal = turned;
    double angle = sense > 0 ? mPatternAngle + turn : turn - mPatternAngle;
    angle = std::fmod(angle, 2.0 * M_PI);
    if (angle < 0) angle += 2.0 * M_PI;
    if (std::fabs(angle - 2.0 * M_PI) < 1e-12) angle = 0.0;
    mPatternAngle = angle;
    // A user-defined hatch is spaced by its spacing, the others by their pattern scale.
    if (mPatternType == KvDbHatchDefs::kUserDefined) mPatternSpace *= scale;
    else mPatternScale *= scale;
    if (!mHatchLines.empty()) (void)evaluateHatch(); // evaluated before: its pattern is found again
    return Korv::eOk;
}

// A matrix that keeps the plane but distorts shapes in it: straight loops are carried point by
// point, the pattern's lines as the lines they draw (kept as the hatch's own from then on).
Korv::ErrorStatus KvDbHatch::transformAffine(const KvGeMatrix3d& m) {
    const KvGeVector3d normal = mNormal.isZeroLength() ? KvGeVector3d::kZAxis : mNormal.normal();
    const KvGeMatrix3d toWorld = KvGeMatrix3d::planeToWorld(normal);
    const KvGeVector3d u = m * (toWorld * KvGeVector3d::kXAxis), v = m * (toWorld * KvGeVector3d::kYAxis);
    const KvGeVector3d cross = u.crossProduct(v);
    // The plane must stay a plane; the normal keeps the side the matrix gives the old one.
    if (cross.length() <= 1e-12 * u.length() * v.length() ||
        std::fabs((m * normal).dotProduct(cross.normal())) <= 1e-12 * (m * normal).length())
        return Korv::eNotApplicable;
    KvGeVector3d turned = cross.normal();
    if (m.det() < 0) turned = -turned;
    const KvGeMatrix3d full = KvGeMatrix3d::worldToPlane(turned) * m * toWorld;
    if (std::fabs(full.entry[2][0]) > 1e-9 * u.length() || std::fabs(full.entry[2][1]) > 1e-9 * v.length())
        return Korv::eNotApplicable; // the loops would leave one plane
    KvGeMatrix2d plane;
    for (int r = 0; r < 2; ++r) {
        plane.entry[r][0] = full.entry[r][0];
        plane.entry[r][1] = full.entry[r][1];
        plane.entry[r][2] = full.entry[r][2] * mElevation + full.entry[r][3];
    }
    std::vector<kvdb::HatchFamily> lines;
    const bool patterned = patternLines(lines) == Korv::eOk && !lines.empty();
    carryPatternLines(lines, plane);
    assertWriteEnabled();
    // An arc's image is an elliptical arc: a loop with arcs becomes a loop of edges (a polyline
    // loop's bulges its arcs), each arc an elliptical one, carried exactly.
    for (Loop& l : mLoops) {
        const bool bulged = std::any_of(l.bulges.begin(), l.bulges.end(), [](double b) { return b != 0.0; });
        if ((l.type & KvDbHatchDefs::kPolyline) && bulged) {
            Loop edges;
            edges.type = l.type & ~KvDbHatchDefs::kPolyline;
            const size_t n = l.vertices.size();
            for (size_t i = 0; i < n; ++i) {
                const KvGePoint2d &a = l.vertices[i], &b = l.vertices[(i + 1) % n];
                if (a.isEqualTo(b)) continue;
                if (l.bulges[i] != 0.0) {
                    edges.edges.emplace_back(new KvGeEllipArc2d(KvGeCircArc2d(a, b, l.bulges[i])));
                    edges.edgeTypes.push_back(KvDbHatchDefs::kEllArc);
                } else {
                    edges.edges.emplace_back(new KvGeLineSeg2d(a, b));
                    edges.edgeTypes.push_back(KvDbHatchDefs::kLine);
                }
            }
            l = std::move(edges);
        }
        for (size_t i = 0; i < l.edges.size(); ++i)
            if (l.edgeTypes[i] == KvDbHatchDefs::kCirArc) {
                l.edges[i].reset(new KvGeEllipArc2d(*static_cast<const KvGeCircArc2d*>(l.edges[i].get())));
                l.edgeTypes[i] = KvDbHatchDefs::kEllArc;
            }
    }
    for (Loop& l : mLoops) {
        for (KvGePoint2d& p : l.vertices) p.transformBy(plane);
        for (auto& edge : l.edges) edge->transformBy(plane);
    }
    mOrigin.transformBy(plane);
    mElevation = full.entry[2][2] * mElevation + full.entry[2][3];
    mNormal = turned;
    if (patterned) mOwnLines = std::move(lines);
    if (!mHatchLines.empty()) (void)evaluateHatch();
    return Korv::eOk;
}

Korv::ErrorStatus KvDbHatch::getTransformedCopy(const KvGeMatrix3d& m, KvDbEntity*& copy) const {
    copy = nullptr;
    auto* c = KvDbHatch::cast(clone());
    if (c == nullptr) return Korv::eNotApplicable;
    // The copy stands in no drawing: it takes the pattern's lines as this hatch's drawing finds them.
    std::vector<kvdb::HatchFamily> lines;
    if (mOwnLines.empty() && patternLines(lines) == Korv::eOk && !lines.empty() &&
        !kvdbi::similarInPlane(m, mNormal.isZeroLength() ? KvGeVector3d::kZAxis : mNormal))
        (void)c->setOwnPatternLines(lines); // lines of a valid pattern: finite
    if (Korv::ErrorStatus es = c->transformBy(m); es != Korv::eOk) {
        delete c;
        return es;
    }
    copy = c;
    return Korv::eOk;
}

Korv::ErrorStatus KvDbHatch::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = KvDbEntity::dwgOutFields(f); es != Korv::eOk) return es;
    // A hatch with pattern lines of its own says so in the pattern type's kOwnLines bit; they
    // follow the loops.
    f->writeInt16(static_cast<int16_t>(mPatternType | (mOwnLines.empty() ? 0 : kOwnLinesFlag)));
    f->writeString(mPatternName.c_str());
    f->writeDouble(mPatternAngle);
    f->writeDouble(mPatternScale);
    f->writeDouble(mPatternSpace);
    f->writeBool(mPatternDouble);
    f->writeBool(mAssociative);
    f->writeInt16(static_cast<int16_t>(mStyle));
    f->writeDouble(mElevation);
    f->writeVector3d(mNormal);
    f->writeUInt32(static_cast<uint32_t>(mLoops.size()));
    for (const Loop& l : mLoops) {
        f->writeInt32(l.type);
        if (l.type & KvDbHatchDefs::kPolyline) {
            f->writeUInt32(static_cast<uint32_t>(l.vertices.size()));
            for (size_t i = 0; i < l.vertices.size(); ++i) {
                f->writePoint2d(l.vertices[i]);
                f->writeDouble(l.bulges[i]);
            }
        } else {
            f->writeUInt32(static_cast<uint32_t>(l.edges.size()));
            for (size_t i = 0; i < l.edges.size(); ++i) {
                // A spline edge that is periodic or carries fit data says so in its type's
                // kSplineDataFlag bit, and the data follow its weights: a plain one is filed
                // as before.
                int type = l.edgeTypes[i];
                const auto* spline =
                    type == KvDbHatchDefs::kSpline ? static_cast<const KvGeSpline2d*>(l.edges[i].get()) : nullptr;
                const bool splineData = spline && (spline->isPeriodic() || !spline->fitPoints().empty() ||
                                                   spline->startTangent() || spline->endTangent());
                if (splineData) type |= kSplineDataFlag;
                f->writeInt16(static_cast<int16_t>(type));
                if (l.edgeTypes[i] == KvDbHatchDefs::kLine) {
                    const KvGeLineSeg2d* s = static_cast<const KvGeLineSeg2d*>(l.edges[i].get());
                    f->writePoint2d(s->startPoint());
                    f->writePoint2d(s->endPoint());
                } else if (l.edgeTypes[i] == KvDbHatchDefs::kEllArc) {
                    const auto* a = static_cast<const KvGeEllipArc2d*>(l.edges[i].get());
                    f->writePoint2d(a->center());
                    f->writeVector2d(a->firstAxis());
                    f->writeVector2d(a->secondAxis());
                    f->writeDouble(a->startAng());
                    f->writeDouble(a->endAng());
                } else if (l.edgeTypes[i] == KvDbHatchDefs::kSpline) {
                    const auto* sp = static_cast<const KvGeSpline2d*>(l.edges[i].get());
                    f->writeInt32(sp->degree());
                    f->writeUInt32(static_cast<uint32_t>(sp->knots().size()));
                    for (const double u : sp->knots()) f->writeDouble(u);
                    f->writeUInt32(static_cast<uint32_t>(sp->controlPoints().size()));
                    for (const KvGePoint2d& p : sp->controlPoints()) f->writePoint2d(p);
                    f->writeUInt32(static_cast<uint32_t>(sp->weights().size()));
                    for (const double w : sp->weights()) f->writeDouble(w);
                    if (splineData) {
                        f->writeBool(sp->isPeriodic());
                        f->writeUInt32(static_cast<uint32_t>(sp->fitPoints().size()));
                        for (const KvGePoint2d& p : sp->fitPoints()) f->writePoint2d(p);
                        for (const std::optional<KvGeVector2d>& t : {sp->startTangent(), sp->endTangent()}) {
                            f->writeBool(t.has_value());
                            if (t) f->writeVector2d(*t);
                        }
                    }
                } else {
                    const KvGeCircArc2d* a = static_cast<const KvGeCircArc2d*>(l.edges[i].get());
                    f->writePoint2d(a->center());
                    f->writeDouble(a->radius());
                    f->writeDouble(a->startAng());
                    f->writeDouble(a->endAng());
                    f->writeVector2d(a->refVec());
                    f->writeBool(a->isClockWise());
                }
            }
        }
    }
    if (!mOwnLines.empty()) {
        f->writeUInt32(static_cast<uint32_t>(mOwnLines.size()));
        for (const kvdb::HatchFamily& l : mOwnLines) {
            for (const double v : {l.angle, l.baseX, l.baseY, l.offsetX, l.offsetY}) f->writeDouble(v);
            f->writeUInt32(static_cast<uint32_t>(l.dashes.size()));
            for (const double d : l.dashes) f->writeDouble(d);
        }
    }
    return f->filerStatus();
}

Korv::ErrorStatus KvDbHatch::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = KvDbEntity::dwgInFields(f); es != Korv::eOk) return es;
    int16_t pt = 1, st = 0;
    f->readInt16(&pt);
    f->readString(mPatternName);
    f->readDouble(&mPatternAngle);
    f->readDouble(&mPatternScale);
    f->readDouble(&mPatternSpace);
    f->readBool(&mPatternDouble);
    f->readBool(&mAssociative);
    f->readInt16(&st);
    f->readDouble(&mElevation);
    f->readVector3d(&mNormal);
    const bool ownLines = (pt & kOwnLinesFlag) != 0;
    mPatternType = pt & ~kOwnLinesFlag;
    mStyle = st;
    mOwnLines.clear();
    mLoops.clear();
    uint32_t n = 0;
    f->readUInt32(&n);
    for (uint32_t k = 0; k < n && f->filerStatus() == Korv::eOk; ++k) {
        Loop l;
        f->readInt32(&l.type);
        uint32_t m = 0;
        f->readUInt32(&m);
        for (uint32_t i = 0; i < m && f->filerStatus() == Korv::eOk; ++i) {
            if (l.type & KvDbHatchDefs::kPolyline) {
                KvGePoint2d p;
                double b = 0;
                f->readPoint2d(&p);
                f->readDouble(&b);
                l.vertices.push_back(p);
                l.bulges.push_back(b);
            } else {
                int16_t et = 0;
                f->readInt16(&et);
                const bool splineData = et == (KvDbHatchDefs::kSpline | kSplineDataFlag);
                if (splineData) et = KvDbHatchDefs::kSpline;
                if (et == KvDbHatchDefs::kLine) {
                    KvGePoint2d s, e;
                    f->readPoint2d(&s);
                    f->readPoint2d(&e);
                    l.edges.emplace_back(new KvGeLineSeg2d(s, e));
                } else if (et == KvDbHatchDefs::kCirArc) {
                    KvGePoint2d c;
                    double r = 0, a0 = 0, a1 = 0;
                    KvGeVector2d ref(1, 0);
                    bool cw = false;
                    f->readPoint2d(&c);
                    f->readDouble(&r);
                    f->readDouble(&a0);
                    f->readDouble(&a1);
                    f->readVector2d(&ref);
                    f->readBool(&cw);
                    l.edges.emplace_back(new KvGeCircArc2d(c, r, a0, a1, ref, cw));
                } else if (et == KvDbHatchDefs::kEllArc) {
                    KvGePoint2d c;
                    KvGeVector2d u(1, 0), v(0, 1);
                    double a0 = 0, a1 = 0;
                    f->readPoint2d(&c);
                    f->readVector2d(&u);
                    f->readVector2d(&v);
                    f->readDouble(&a0);
                    f->readDouble(&a1);
                    l.edges.emplace_back(new KvGeEllipArc2d(c, u, v, a0, a1));
                } else if (et == KvDbHatchDefs::kSpline) {
                    int32_t degree = 0;
                    uint32_t count = 0;
                    std::vector<double> knots, weights;
                    std::vector<KvGePoint2d> points;
                    f->readInt32(&degree);
                    f->readUInt32(&count);
                    if (count > 100000) return Korv::eFileCorrupt;
                    knots.resize(count);
                    for (double& u : knots) f->readDouble(&u);
                    f->readUInt32(&count);
                    if (count > 100000) return Korv::eFileCorrupt;
                    points.resize(count);
                    for (KvGePoint2d& p : points) f->readPoint2d(&p);
                    f->readUInt32(&count);
                    if (count > 100000) return Korv::eFileCorrupt;
                    weights.resize(count);
                    for (double& w : weights) f->readDouble(&w);
                    auto spline = std::make_unique<KvGeSpline2d>(degree, knots, points, weights);
                    if (splineData) {
                        bool periodic = false;
                        f->readBool(&periodic);
                        spline->setPeriodic(periodic);
                        f->readUInt32(&count);
                        if (count > 100000) return Korv::eFileCorrupt;
                        std::vector<KvGePoint2d> fits(count);
                        for (KvGePoint2d& p : fits) f->readPoint2d(&p);
                        std::optional<KvGeVector2d> ends[2];
                        for (std::optional<KvGeVector2d>& t : ends) {
                            bool given = false;
                            f->readBool(&given);
                            if (!given) continue;
                            KvGeVector2d v;
                            f->readVector2d(&v);
                            t = v;
                        }
                        spline->setFitData(fits, ends[0], ends[1]);
                    }
                    if (f->filerStatus() == Korv::eOk && !spline->isValid()) return Korv::eFileCorrupt;
                    l.edges.push_back(std::move(spline));
                } else {
                    f->setFilerStatus(Korv::eWrongItemType);
                    break;
                }
                l.edgeTypes.push_back(et);
            }
        }
        mLoops.push_back(std::move(l));
    }
    if (ownLines && f->filerStatus() == Korv::eOk) {
        uint32_t count = 0;
        f->readUInt32(&count);
        if (count > 100000) return Korv::eFileCorrupt;
        for (uint32_t k = 0; k < count && f->filerStatus() == Korv::eOk; ++k) {
            kvdb::HatchFamily l;
            for (double* v : {&l.angle, &l.baseX, &l.baseY, &l.offsetX, &l.offsetY}) f->readDouble(v);
            uint32_t dashes = 0;
            f->readUInt32(&dashes);
            if (dashes > 1000) return Korv::eFileCorrupt;
            l.dashes.resize(dashes);
            for (double& d : l.dashes) f->readDouble(&d);
            mOwnLines.push_back(std::move(l));
        }
    }
    return f->filerStatus();
}

// ---- block reference ---------------------------------------------------------------------------
KvDbBlockReference::KvDbBlockReference() = default;
KvDbBlockReference::KvDbBlockReference(const KvGePoint3d& p, KvDbObjectId b) : mBlock(b), mPosition(p) {}
KvDbBlockReference::~KvDbBlockReference() { deleteLocalAttributes(); }
Korv::ErrorStatus KvDbBlockReference::setBlockTableRecord(KvDbObjectId id) { KV_SET(mBlock, id); }
Korv::ErrorStatus KvDbBlockReference::setPosition(const KvGePoint3d& p) { KV_SET(mPosition, p); }
Korv::ErrorStatus KvDbBlockReference::setScaleFactors(const KvGeScale3d& s) { KV_SET(mScale, s); }
Korv::ErrorStatus KvDbBlockReference::setRotation(double r) { KV_SET(mRotation, r); }
Korv::ErrorStatus KvDbBlockReference::setNormal(const KvGeVector3d& v) { KV_SET(mNormal, v); }
KvGeMatrix3d KvDbBlockReference::blockTransform() const {
    KvGeMatrix3d m;
    double c = std::cos(mRotation), s = std::sin(mRotation);
    m(0, 0) = c * mScale.sx;
    m(0, 1) = -s * mScale.sy;
    m(1, 0) = s * mScale.sx;
    m(1, 1) = c * mScale.sy;
    m(2, 2) = mScale.sz;
    m(0, 3) = mPosition.x;
    m(1, 3) = mPosition.y;
    m(2, 3) = mPosition.z;
    return m;
}
Korv::ErrorStatus KvDbBlockReference::transformBy(const KvGeMatrix3d& m) {
    assertWriteEnabled();
    KvGePoint3d dir = mPosition + KvGeVector3d(std::cos(mRotation), std::sin(mRotation), 0);
    mPosition.transformBy(m);
    dir.transformBy(m);
    mRotation = std::atan2(dir.y - mPosition.y, dir.x - mPosition.x);
    // A scaling enlarges the reference: its factors grow by what the unit direction became.
    const double factor = mPosition.distanceTo(dir);
    if (factor > 0 && std::fabs(factor - 1) > 1e-12) mScale = mScale * KvGeScale3d(factor, factor, factor);
    // A mirror in plan turns the block over: its X axis points back along the mirrored one and
    // the X factor changes sign, so R(rotation) diag(sx, sy) becomes what the matrix makes of it.
    if (kvdbi::mirrorsPlan(m)) {
        mRotation = std::remainder(mRotation + M_PI, 2.0 * M_PI);
        mScale = KvGeScale3d(-mScale.sx, mScale.sy, mScale.sz);
    }
    transformAttributes(m);
    return Korv::eOk;
}
Korv::ErrorStatus KvDbBlockReference::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = KvDbEntity::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeHardPointerId(mBlock);
    f->writePoint3d(mPosition);
    f->writeScale3d(mScale);
    f->writeDouble(mRotation);
    f->writeVector3d(mNormal);
    attributesOut(f);
    return f->filerStatus();
}
Korv::ErrorStatus KvDbBlockReference::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = KvDbEntity::dwgInFields(f); es != Korv::eOk) return es;
    KvDbHardPointerId b;
    f->readHardPointerId(&b);
    mBlock = b;
    f->readPoint3d(&mPosition);
    f->readScale3d(&mScale);
    f->readDouble(&mRotation);
    f->readVector3d(&mNormal);
    return attributesIn(f);
}

// ---- proxies --------------------------------------------------------------------------------
// In files a proxy's record carries its original items unchanged (the file
// writer copies them); other filers carry them as one byte block.
[[nodiscard]] static Korv::ErrorStatus proxyOut(KvDbDwgFiler* f, const KvDbProxyData& d) {
    f->writeUInt64(d.data.size());
    f->writeBytes(d.data.data(), d.data.size());
    return f->filerStatus();
}
[[nodiscard]] static Korv::ErrorStatus proxyIn(KvDbDwgFiler* f, KvDbProxyData& d) {
    uint64_t n = 0;
    if (f->readUInt64(&n) != Korv::eOk) return f->filerStatus();
    if (n > (1ull << 32)) {
        f->setFilerStatus(Korv::eFileCorrupt);
        return f->filerStatus();
    }
    std::vector<uint8_t> data(static_cast<size_t>(n));
    if (f->readBytes(data.data(), n) == Korv::eOk) d.data.swap(data);
    return f->filerStatus();
}

const KvDbProxyData* kvdbi::proxyDataOf(const KvDbObject* o) {
    if (auto* p = KvDbProxyObject::cast(o)) return &p->proxyData();
    if (auto* pe = KvDbProxyEntity::cast(o)) return &pe->proxyData();
    return nullptr;
}

KvDbProxyObject::KvDbProxyObject() = default;
KvDbProxyObject::~KvDbProxyObject() = default;
Korv::ErrorStatus KvDbProxyObject::dwgOutFields(KvDbDwgFiler* f) const { return proxyOut(f, mData); }
Korv::ErrorStatus KvDbProxyObject::dwgInFields(KvDbDwgFiler* f) { return proxyIn(f, mData); }
KvDbProxyEntity::KvDbProxyEntity() = default;
KvDbProxyEntity::~KvDbProxyEntity() = default;
Korv::ErrorStatus KvDbProxyEntity::dwgOutFields(KvDbDwgFiler* f) const { return proxyOut(f, mData); }
Korv::ErrorStatus KvDbProxyEntity::dwgInFields(KvDbDwgFiler* f) { return proxyIn(f, mData); }
