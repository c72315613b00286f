// Construction lines and rays: one line model behind both kinds.
#include <cmath>

#include "KvDbImp.h"
#include "kvdb/KvDbXline.h"

KV_DEFINE_MEMBERS_CREATABLE(KvDbXline, KvDbCurve, 0, 0, 0, L"XLINE", nullptr)
KV_DEFINE_MEMBERS_CREATABLE(KvDbRay, KvDbCurve, 0, 0, 0, L"RAY", nullptr)

namespace kvdbi {
void initConstructionLineClasses() {
    KvDbXline::rxInit();
    KvDbRay::rxInit();
}
} // namespace kvdbi

namespace {
namespace cline {
bool finite(const KvGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

KvGeVector3d startDir(const KvGeVector3d& v) { return v.isZeroLength() ? KvGeVector3d(1, 0, 0) : v.normal(); }

// The signed distance of `point` along the line; 3 when it lies off the line.
Korv::ErrorStatus paramOn(const KvGePoint3d& base, const KvGeVector3d& dir, const KvGePoint3d& point, double tol,
                          double& param) {
    const KvGeVector3d d = point - base;
    const double t = d.dotProduct(dir);
    if ((d - dir * t).length() > tol) return Korv::eBadInput;
    param = t;
    return Korv::eOk;
}

// Moves the base point and turns the direction; a matrix that collapses the direction
// keeps the old one.
void transformLine(KvGePoint3d& base, KvGeVector3d& dir, const KvGeMatrix3d& m) {
    base.transformBy(m);
    KvGeVector3d v = dir;
    v.transformBy(m);
    if (!v.isZeroLength()) dir = v.normal();
}

Korv::ErrorStatus fileOut(KvDbDwgFiler* f, const KvGePoint3d& base, const KvGeVector3d& dir) {
    f->writePoint3d(base);
    f->writeVector3d(dir);
    return f->filerStatus();
}

Korv::ErrorStatus fileIn(KvDbDwgFiler* f, KvGePoint3d& base, KvGeVector3d& dir) {
    KvGePoint3d b;
    KvGeVector3d v;
    f->readPoint3d(&b);
    f->readVector3d(&v);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (!finite(b) || !finite(KvGePoint3d::kOrigin + v) || v.isZeroLength()) return Korv::eBadInput;
    base = b;
    dir = v.normal();
    return Korv::eOk;
}
} // namespace cline
} // namespace

// ---- construction line ---------------------------------------------------------------------
KvDbXline::KvDbXline() = default;
KvDbXline::KvDbXline(const KvGePoint3d& basePoint, const KvGeVector3d& direction)
    : mBase(basePoint), mDir(cline::startDir(direction)) {}
KvDbXline::~KvDbXline() = default;
Korv::ErrorStatus KvDbXline::setBasePoint(const KvGePoint3d& p) { KV_SET(mBase, p); }
Korv::ErrorStatus KvDbXline::setUnitDir(const KvGeVector3d& v) {
    if (v.isZeroLength()) return Korv::eBadInput;
    KV_SET(mDir, v.normal());
}
Korv::ErrorStatus KvDbXline::getParamAtPoint(const KvGePoint3d& point, double& param, double tol) const {
    assertReadEnabled();
    return cline::paramOn(mBase, mDir, point, tol, param);
}
Korv::ErrorStatus KvDbXline::transformBy(const KvGeMatrix3d& m) {
    assertWriteEnabled();
    cline::transformLine(mBase, mDir, m);
    return Korv::eOk;
}
Korv::ErrorStatus KvDbXline::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = KvDbCurve::dwgOutFields(f); es != Korv::eOk) return es;
    return cline::fileOut(f, mBase, mDir);
}
Korv::ErrorStatus KvDbXline::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = KvDbCurve::dwgInFields(f); es != Korv::eOk) return es;
    return cline::fileIn(f, mBase, mDir);
}

// ---- ray -----------------------------------------------------------------------------------
KvDbRay::KvDbRay() = default;
KvDbRay::KvDbRay(const KvGePoint3d& basePoint, const KvGeVector3d& direction)
    : mBase(basePoint), mDir(cline::startDir(direction)) {}
KvDbRay::~KvDbRay() = default;
Korv::ErrorStatus KvDbRay::setBasePoint(const KvGePoint3d& p) { KV_SET(mBase, p); }
Korv::ErrorStatus KvDbRay::setUnitDir(const KvGeVector3d& v) {
    if (v.isZeroLength()) return Korv::eBadInput;
    KV_SET(mDir, v.normal());
}
Korv::ErrorStatus KvDbRay::getStartPoint(KvGePoint3d& p) const {
    assertReadEnabled();
    p = mBase;
    return Korv::eOk;
}
Korv::ErrorStatus KvDbRay::getParamAtPoint(const KvGePoint3d& point, double& param, double tol) const {
    assertReadEnabled();
    double t = 0;
    if (Korv::ErrorStatus es = cline::paramOn(mBase, mDir, point, tol, t); es != Korv::eOk) return es;
    if (t < -tol) return Korv::eBadInput;
    param = t;
    return Korv::eOk;
}
Korv::ErrorStatus KvDbRay::transformBy(const KvGeMatrix3d& m) {
    assertWriteEnabled();
    cline::transformLine(mBase, mDir, m);
    return Korv::eOk;
}
Korv::ErrorStatus KvDbRay::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = KvDbCurve::dwgOutFields(f); es != Korv::eOk) return es;
    return cline::fileOut(f, mBase, mDir);
}
Korv::ErrorStatus KvDbRay::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = KvDbCurve::dwgInFields(f); es != Korv::eOk) return es;
    return cline::fileIn(f, mBase, mDir);
}
