// Shapes, feature control frames and raster images; the grip-point form of the host's own
// hatches, regions, 2D solids and 3D solids; a dimension's elevation; what LIST prints of an entity.
#include <cmath>
#include <cwchar>

#include "KvDbImp.h"
#include "kvdb/KvDbEntities.h"
#include "kvge/KvGeCurve2d.h"

KV_DEFINE_MEMBERS_CREATABLE(KvDbShape, KvDbEntity, 0, 0, 0, L"SHAPE", nullptr)
KV_DEFINE_MEMBERS_CREATABLE(KvDbFcf, KvDbEntity, 0, 0, 0, L"TOLERANCE", nullptr)
KV_DEFINE_MEMBERS(KvDbImage, KvDbEntity)
KV_DEFINE_MEMBERS_CREATABLE(KvDbRasterImage, KvDbImage, 0, 0, 0, L"IMAGE", nullptr)

namespace kvdbi {
void initEntityClasses3() {
    KvDbShape::rxInit();
    KvDbFcf::rxInit();
    KvDbImage::rxInit();
    KvDbRasterImage::rxInit();
}
} // namespace kvdbi

namespace {
// A matrix's scale along a unit vector.
double scaleAlong(const KvGeMatrix3d& m, const KvGeVector3d& unit) {
    KvGeVector3d v = unit;
    v.transformBy(m);
    return v.length();
}

void appendGrip(KvArray<KvGePoint3d>& points, KvArray<int>& modes, KvArray<int>& ids, const KvGePoint3d& p, int id) {
    points.append(p);
    modes.append(0);
    ids.append(id);
}
} // namespace

// ---- listing -------------------------------------------------------------------------------
void KvDbEntity::list(std::vector<std::wstring>&) const { assertReadEnabled(); }

std::wstring KvDbEntity::listFigure(const wchar_t* name, double value) {
    wchar_t text[64];
    std::swprintf(text, 64, L"%.2f", std::fabs(value) < 0.005 ? 0.0 : value); // no "-0.00"
    return std::wstring(name) + L" " + text;
}

std::wstring KvDbEntity::listPoint(const wchar_t* name, const KvGePoint3d& p) {
    auto number = [](double v) { return listFigure(L"", v).substr(1); };
    return std::wstring(name) + L" (" + number(p.x) + L", " + number(p.y) + L", " + number(p.z) + L")";
}

std::wstring KvDbEntity::listHandle(const wchar_t* name, const KvDbObjectId& id) {
    if (id.isNull()) return std::wstring(name) + L" none";
    wchar_t handle[17] = {};
    (void)id.handle().getIntoAsciiBuffer(handle);
    return std::wstring(name) + L" h:" + handle;
}

std::wstring KvDbEntity::listText(const wchar_t* name, const std::wstring& text) {
    return std::wstring(name) + L" \"" + text + L"\"";
}

// ---- grips ---------------------------------------------------------------------------------
Korv::ErrorStatus KvDbEntity::getGripPoints(KvArray<KvGePoint3d>&, KvArray<int>&, KvArray<int>&) const {
    assertReadEnabled();
    return Korv::eOk;
}

Korv::ErrorStatus KvDbHatch::getGripPoints(KvArray<KvGePoint3d>& points, KvArray<int>& modes, KvArray<int>& ids) const {
    assertReadEnabled();
    double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
    auto take = [&](const KvGePoint2d& p) {
        minX = std::fmin(minX, p.x), minY = std::fmin(minY, p.y);
        maxX = std::fmax(maxX, p.x), maxY = std::fmax(maxY, p.y);
    };
    for (int i = 0; i < numLoops(); ++i) {
        int type = 0;
        KvArray<KvGePoint2d> vertices;
        KvArray<double> bulges;
        if (getLoopAt(i, type, vertices, bulges) == Korv::eOk) {
            for (const KvGePoint2d& p : vertices) take(p);
            continue;
        }
        KvArray<void*> edges;
        KvArray<int> edgeTypes;
        if (getLoopAt(i, type, edges, edgeTypes) != Korv::eOk) continue;
        for (void* edge : edges) {
            KvGePoint2d start;
            if (static_cast<const KvGeCurve2d*>(edge)->hasStartPoint(start)) take(start);
        }
    }
    if (minX > maxX) return Korv::eOk;
    KvGePoint3d centre((minX + maxX) / 2, (minY + maxY) / 2, elevation());
    centre.transformBy(KvGeMatrix3d::planeToWorld(normal()));
    appendGrip(points, modes, ids, centre, 0);
    return Korv::eOk;
}

Korv::ErrorStatus KvDbRegion::getGripPoints(KvArray<KvGePoint3d>& points, KvArray<int>& modes,
                                            KvArray<int>& ids) const {
    assertReadEnabled();
    for (int i = 0; i < numLoops(); ++i)
        for (const KvGePoint3d& p : loopAt(i)) appendGrip(points, modes, ids, p, i);
    return Korv::eOk;
}

Korv::ErrorStatus KvDbSolid::getGripPoints(KvArray<KvGePoint3d>& points, KvArray<int>& modes, KvArray<int>& ids) const {
    assertReadEnabled();
    for (const KvGePoint3d& p : mPts) appendGrip(points, modes, ids, p, 0);
    return Korv::eOk;
}

Korv::ErrorStatus KvDb3dSolid::getGripPoints(KvArray<KvGePoint3d>& points, KvArray<int>& modes,
                                             KvArray<int>& ids) const {
    assertReadEnabled();
    KvDbExtents extents;
    if (isNull() || kvdbGetGeomExtents(this, extents) != Korv::eOk) return Korv::eOk;
    const KvGePoint3d a = extents.minPoint(), b = extents.maxPoint();
    appendGrip(points, modes, ids, KvGePoint3d((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2), 0);
    return Korv::eOk;
}

double KvDbDimension::elevation() const {
    assertReadEnabled();
    return mNormal.dotProduct(mTextPos.asVector());
}

// ---- shape ---------------------------------------------------------------------------------
KvDbShape::KvDbShape() = default;
KvDbShape::KvDbShape(const KvGePoint3d& position, double size, double rotation, double widthFactor)
    : mPosition(position), mSize(size), mRotation(rotation), mWidth(widthFactor) {}
KvDbShape::~KvDbShape() = default;
Korv::ErrorStatus KvDbShape::setPosition(const KvGePoint3d& p) { KV_SET(mPosition, p); }
Korv::ErrorStatus KvDbShape::setSize(double size) { KV_SET(mSize, size); }
Korv::ErrorStatus KvDbShape::setRotation(double r) { KV_SET(mRotation, r); }
Korv::ErrorStatus KvDbShape::setWidthFactor(double w) { KV_SET(mWidth, w); }
Korv::ErrorStatus KvDbShape::setOblique(double o) { KV_SET(mOblique, o); }
Korv::ErrorStatus KvDbShape::setThickness(double t) { KV_SET(mThickness, t); }
Korv::ErrorStatus KvDbShape::setNormal(const KvGeVector3d& n) {
    if (n.isZeroLength()) return Korv::eBadInput;
    KV_SET(mNormal, n.normal());
}
Korv::ErrorStatus KvDbShape::setShapeNumber(Korv::Int16 number) { KV_SET(mNumber, number); }
Korv::ErrorStatus KvDbShape::setStyleId(KvDbObjectId style) { KV_SET(mStyle, style); }
Korv::ErrorStatus KvDbShape::transformBy(const KvGeMatrix3d& m) {
    assertWriteEnabled();
    mPosition.transformBy(m);
    mSize *= scaleAlong(m, mNormal.perpVector().normal());
    KvGeVector3d n = mNormal;
    n.transformBy(m);
    if (!n.isZeroLength()) mNormal = n.normal();
    return Korv::eOk;
}
Korv::ErrorStatus KvDbShape::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = KvDbEntity::dwgOutFields(f); es != Korv::eOk) return es;
    f->writePoint3d(mPosition);
    for (double d : {mSize, mRotation, mWidth, mOblique, mThickness}) f->writeDouble(d);
    f->writeVector3d(mNormal);
    f->writeInt16(mNumber);
    f->writeHardPointerId(mStyle);
    return f->filerStatus();
}
Korv::ErrorStatus KvDbShape::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = KvDbEntity::dwgInFields(f); es != Korv::eOk) return es;
    f->readPoint3d(&mPosition);
    for (double* d : {&mSize, &mRotation, &mWidth, &mOblique, &mThickness}) f->readDouble(d);
    f->readVector3d(&mNormal);
    f->readInt16(&mNumber);
    KvDbHardPointerId style;
    f->readHardPointerId(&style);
    mStyle = style;
    return f->filerStatus();
}

// ---- feature control frame -----------------------------------------------------------------
KvDbFcf::KvDbFcf() = default;
KvDbFcf::KvDbFcf(const wchar_t* text, const KvGePoint3d& location, const KvGeVector3d& normal,
                 const KvGeVector3d& direction)
    : mText(text != nullptr ? text : L""), mLocation(location) {
    if (!normal.isZeroLength() && !direction.isZeroLength() && !normal.isParallelTo(direction))
        mNormal = normal.normal(), mDirection = direction.normal();
}
KvDbFcf::~KvDbFcf() = default;
Korv::ErrorStatus KvDbFcf::setText(const wchar_t* text) { KV_SET(mText, text != nullptr ? text : L""); }
Korv::ErrorStatus KvDbFcf::setLocation(const KvGePoint3d& p) { KV_SET(mLocation, p); }
Korv::ErrorStatus KvDbFcf::setOrientation(const KvGeVector3d& normal, const KvGeVector3d& direction) {
    if (normal.isZeroLength() || direction.isZeroLength() || normal.isParallelTo(direction)) return Korv::eBadInput;
    assertWriteEnabled();
    mNormal = normal.normal();
    mDirection = direction.normal();
    return Korv::eOk;
}
Korv::ErrorStatus KvDbFcf::setDimensionStyle(KvDbObjectId style) { KV_SET(mStyle, style); }
Korv::ErrorStatus KvDbFcf::transformBy(const KvGeMatrix3d& m) {
    assertWriteEnabled();
    mLocation.transformBy(m);
    KvGeVector3d n = mNormal, d = mDirection;
    n.transformBy(m);
    d.transformBy(m);
    if (!n.isZeroLength() && !d.isZeroLength() && !n.isParallelTo(d)) mNormal = n.normal(), mDirection = d.normal();
    return Korv::eOk;
}
Korv::ErrorStatus KvDbFcf::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = KvDbEntity::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeString(mText);
    f->writePoint3d(mLocation);
    f->writeVector3d(mNormal);
    f->writeVector3d(mDirection);
    f->writeHardPointerId(mStyle);
    return f->filerStatus();
}
Korv::ErrorStatus KvDbFcf::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = KvDbEntity::dwgInFields(f); es != Korv::eOk) return es;
    f->readString(mText);
    f->readPoint3d(&mLocation);
    f->readVector3d(&mNormal);
    f->readVector3d(&mDirection);
    KvDbHardPointerId style;
    f->readHardPointerId(&style);
    mStyle = style;
    return f->filerStatus();
}

// ---- raster image --------------------------------------------------------------------------
KvDbImage::KvDbImage() = default;
KvDbImage::~KvDbImage() = default;
KvDbRasterImage::KvDbRasterImage() = default;
KvDbRasterImage::~KvDbRasterImage() = default;
Korv::ErrorStatus KvDbRasterImage::setImageDefId(KvDbObjectId def) { KV_SET(mDef, def); }
void KvDbRasterImage::getOrientation(KvGePoint3d& origin, KvGeVector3d& u, KvGeVector3d& v) const {
    assertReadEnabled();
    origin = mOrigin;
    u = mU;
    v = mV;
}
Korv::ErrorStatus KvDbRasterImage::setOrientation(const KvGePoint3d& origin, const KvGeVector3d& u,
                                                  const KvGeVector3d& v) {
    if (u.isZeroLength() || v.isZeroLength() || u.isParallelTo(v)) return Korv::eBadInput;
    assertWriteEnabled();
    mOrigin = origin;
    mU = u;
    mV = v;
    return Korv::eOk;
}
Korv::ErrorStatus KvDbRasterImage::setClipBoundary(const KvArray<KvGePoint2d>& points) {
    if (points.length() < 3) return Korv::eBadInput;
    assertWriteEnabled();
    mClip.assign(points.begin(), points.end());
    return Korv::eOk;
}
Korv::ErrorStatus KvDbRasterImage::getVertices(KvArray<KvGePoint3d>& vertices) const {
    assertReadEnabled();
    vertices.removeAll();
    static const std::vector<KvGePoint2d> frame = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const KvGePoint2d& p : mClip.empty() ? frame : mClip) vertices.append(mOrigin + mU * p.x + mV * p.y);
    vertices.append(vertices[0]);
    return Korv::eOk;
}
Korv::ErrorStatus KvDbRasterImage::transformBy(const KvGeMatrix3d& m) {
    assertWriteEnabled();
    KvGeVector3d u = mU, v = mV;
    u.transformBy(m);
    v.transformBy(m);
    if (u.isZeroLength() || v.isZeroLength() || u.isParallelTo(v)) return Korv::eBadInput;
    mOrigin.transformBy(m);
    mU = u;
    mV = v;
    return Korv::eOk;
}
Korv::ErrorStatus KvDbRasterImage::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = KvDbEntity::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeHardPointerId(mDef);
    f->writePoint3d(mOrigin);
    f->writeVector3d(mU);
    f->writeVector3d(mV);
    f->writeInt32(static_cast<Korv::Int32>(mClip.size()));
    for (const KvGePoint2d& p : mClip) f->writePoint2d(p);
    return f->filerStatus();
}
Korv::ErrorStatus KvDbRasterImage::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = KvDbEntity::dwgInFields(f); es != Korv::eOk) return es;
    KvDbHardPointerId def;
    f->readHardPointerId(&def);
    mDef = def;
    f->readPoint3d(&mOrigin);
    f->readVector3d(&mU);
    f->readVector3d(&mV);
    Korv::Int32 n = 0;
    f->readInt32(&n);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (n < 0 || n > 1000000) return Korv::eBadInput;
    mClip.assign(static_cast<size_t>(n), KvGePoint2d());
    for (KvGePoint2d& p : mClip) f->readPoint2d(&p);
    return f->filerStatus();
}
