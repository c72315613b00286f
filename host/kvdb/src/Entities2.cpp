// The further entity classes: ellipses, splines, heavy polylines and their
// vertices, multilines, 3D faces, 2D solids, regions, solids and bodies,
// dimensions; geometric extents.
#include <cmath>

#include "KvDbImp.h"
#include "kvdb/KvDbBlockNesting.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostHooks.h"
#include "kvdb/KvDbSymbolTable.h"

KV_DEFINE_MEMBERS_CREATABLE(KvDbEllipse, KvDbCurve, 0, 0, 0, L"ELLIPSE", nullptr)
KV_DEFINE_MEMBERS_CREATABLE(KvDbSpline, KvDbCurve, 0, 0, 0, L"SPLINE", nullptr)
KV_DEFINE_MEMBERS(KvDbVertex, KvDbEntity)
KV_DEFINE_MEMBERS_CREATABLE(KvDb2dVertex, KvDbVertex, 0, 0, 0, L"VERTEX", nullptr)
KV_DEFINE_MEMBERS_CREATABLE(KvDb3dPolylineVertex, KvDbVertex, 0, 0, 0, L"VERTEX", nullptr)
KV_DEFINE_MEMBERS(KvDbHeavyPolyline, KvDbCurve)
KV_DEFINE_MEMBERS_CREATABLE(KvDb2dPolyline, KvDbHeavyPolyline, 0, 0, 0, L"POLYLINE", nullptr)
KV_DEFINE_MEMBERS_CREATABLE(KvDb3dPolyline, KvDbHeavyPolyline, 0, 0, 0, L"POLYLINE", nullptr)
KV_DEFINE_MEMBERS_CREATABLE(KvDbMline, KvDbEntity, 0, 0, 0, L"MLINE", nullptr)
KV_DEFINE_MEMBERS_CREATABLE(KvDbFace, KvDbEntity, 0, 0, 0, L"3DFACE", nullptr)
KV_DEFINE_MEMBERS_CREATABLE(KvDbSolid, KvDbEntity, 0, 0, 0, L"SOLID", nullptr)
KV_DEFINE_MEMBERS_CREATABLE(KvDbTrace, KvDbSolid, 0, 0, 0, L"TRACE", nullptr)
KV_DEFINE_MEMBERS_CREATABLE(KvDbPoint, KvDbEntity, 0, 0, 0, L"POINT", nullptr)
KV_DEFINE_MEMBERS_CREATABLE(KvDbMText, KvDbEntity, 0, 0, 0, L"MTEXT", nullptr)
KV_DEFINE_MEMBERS_CREATABLE(KvDbRegion, KvDbEntity, 0, 0, 0, L"REGION", nullptr)
KV_DEFINE_MEMBERS(KvDbModelerEntity, KvDbEntity)
KV_DEFINE_MEMBERS_CREATABLE(KvDb3dSolid, KvDbModelerEntity, 0, 0, 0, L"3DSOLID", nullptr)
KV_DEFINE_MEMBERS_CREATABLE(KvDbBody, KvDbModelerEntity, 0, 0, 0, L"BODY", nullptr)
KV_DEFINE_MEMBERS(KvDbDimension, KvDbEntity)
KV_DEFINE_MEMBERS_CREATABLE(KvDbRotatedDimension, KvDbDimension, 0, 0, 0, L"DIMENSION", nullptr)
KV_DEFINE_MEMBERS_CREATABLE(KvDbAlignedDimension, KvDbDimension, 0, 0, 0, L"DIMENSION", nullptr)

namespace kvdbi {
void initEntityClasses2() {
    KvDbEllipse::rxInit();
    KvDbSpline::rxInit();
    KvDbVertex::rxInit();
    KvDb2dVertex::rxInit();
    KvDb3dPolylineVertex::rxInit();
    KvDbHeavyPolyline::rxInit();
    KvDb2dPolyline::rxInit();
    KvDb3dPolyline::rxInit();
    KvDbMline::rxInit();
    KvDbFace::rxInit();
    KvDbSolid::rxInit();
    KvDbTrace::rxInit();
    KvDbPoint::rxInit();
    KvDbMText::rxInit();
    KvDbRegion::rxInit();
    KvDbModelerEntity::rxInit();
    KvDb3dSolid::rxInit();
    KvDbBody::rxInit();
    KvDbDimension::rxInit();
    KvDbRotatedDimension::rxInit();
    KvDbAlignedDimension::rxInit();
}
KvDbEntity* newArcFromBulge(const KvGePoint3d& p1, const KvGePoint3d& p2, double bulge);
} // namespace kvdbi

namespace {
const double kTwoPi = 6.283185307179586;

void writePoints(KvDbDwgFiler* f, const std::vector<KvGePoint3d>& pts) {
    f->writeUInt32(static_cast<uint32_t>(pts.size()));
    for (const KvGePoint3d& p : pts) f->writePoint3d(p);
}
bool readPoints(KvDbDwgFiler* f, std::vector<KvGePoint3d>& pts) {
    pts.clear();
    uint32_t n = 0;
    if (f->readUInt32(&n) != Korv::eOk || n > 10000000) return false;
    for (uint32_t i = 0; i < n; ++i) {
        KvGePoint3d p;
        if (f->readPoint3d(&p) != Korv::eOk) return false;
        pts.push_back(p);
    }
    return true;
}
void writeDoubles(KvDbDwgFiler* f, const std::vector<double>& v) {
    f->writeUInt32(static_cast<uint32_t>(v.size()));
    for (double d : v) f->writeDouble(d);
}
bool readDoubles(KvDbDwgFiler* f, std::vector<double>& v) {
    v.clear();
    uint32_t n = 0;
    if (f->readUInt32(&n) != Korv::eOk || n > 10000000) return false;
    for (uint32_t i = 0; i < n; ++i) {
        double d = 0;
        if (f->readDouble(&d) != Korv::eOk) return false;
        v.push_back(d);
    }
    return true;
}
KvGePoint3d moved(const KvGePoint3d& p, const KvGeMatrix3d& m) {
    KvGePoint3d q = p;
    q.transformBy(m);
    return q;
}
void addLine(KvArray<void*>& out, const KvGePoint3d& a, const KvGePoint3d& b, const KvDbEntity* from) {
    if (a.isEqualTo(b)) return;
    KvDbLine* l = new KvDbLine(a, b);
    kvdbi::takeProperties(l, from);
    out.append(l);
}
} // namespace

// ---- extents -------------------------------------------------------------------------
namespace {
kvdb::ExtentsHook gExtentsHook = nullptr;
}
namespace kvdb {
void setExtentsHook(ExtentsHook hook) { gExtentsHook = hook; }
namespace {
ListHook gListHook = nullptr;
}
void setListHook(ListHook hook) { gListHook = hook; }
ListHook listHook() { return gListHook; }
} // namespace kvdb

void KvDbExtents::addPoint(const KvGePoint3d& p) {
    if (mEmpty) {
        mMin = mMax = p;
        mEmpty = false;
        return;
    }
    mMin.set(std::min(mMin.x, p.x), std::min(mMin.y, p.y), std::min(mMin.z, p.z));
    mMax.set(std::max(mMax.x, p.x), std::max(mMax.y, p.y), std::max(mMax.z, p.z));
}
void KvDbExtents::addExt(const KvDbExtents& e) {
    if (e.mEmpty) return;
    addPoint(e.mMin);
    addPoint(e.mMax);
}

[[nodiscard]] Korv::ErrorStatus kvdbGetGeomExtents(const KvDbEntity* e, KvDbExtents& ext) {
    ext = KvDbExtents();
    if (!e) return Korv::eNullPointer;
    if (auto* l = KvDbLine::cast(e)) {
        ext.addPoint(l->startPoint());
        ext.addPoint(l->endPoint());
    } else if (auto* c = KvDbCircle::cast(e)) {
        const double r = c->radius();
        if (kvdbi::circleInPlan(c->normal())) {
            ext.addPoint(c->center() - KvGeVector3d(r, r, 0));
            ext.addPoint(c->center() + KvGeVector3d(r, r, 0));
        } else {
            // Along each axis a circle reaches r times the sine of that axis's angle to its normal.
            const KvGeVector3d n = c->normal().normal();
            const KvGeVector3d half(r * std::sqrt(std::max(0.0, 1.0 - n.x * n.x)),
                                    r * std::sqrt(std::max(0.0, 1.0 - n.y * n.y)),
                                    r * std::sqrt(std::max(0.0, 1.0 - n.z * n.z)));
            ext.addPoint(c->center() - half);
            ext.addPoint(c->center() + half);
        }
    } else if (auto* a = KvDbArc::cast(e)) {
        KvGePoint3d s, t;
        (void)a->getStartPoint(s); // a curve always has its end points
        (void)a->getEndPoint(t);
        ext.addPoint(s);
        ext.addPoint(t);
        double a0 = a->startAngle(), a1 = a->endAngle();
        if (a1 < a0) a1 += kTwoPi;
        if (kvdbi::circleInPlan(a->normal())) {
            // The quarter points the arc passes (x mirrored for a downward normal).
            for (int k = -4; k <= 8; ++k) {
                double q = k * kTwoPi / 4;
                if (q > a0 && q < a1) ext.addPoint(kvdbi::circlePoint(a->center(), a->normal(), a->radius(), q));
            }
        } else {
            // Along each axis the arc is farthest at the angles where its plane's axes give
            // that axis's direction: atan2(y_i, x_i) and half a turn on.
            KvGeVector3d x, y;
            kvdbi::circleAxes(a->normal(), x, y);
            for (int i = 0; i < 3; ++i)
                for (double q : {std::atan2(y[i], x[i]), std::atan2(y[i], x[i]) + kTwoPi / 2}) {
                    double along = std::fmod(q - a0, kTwoPi);
                    if (along < 0) along += kTwoPi;
                    if (along > 0 && along < a1 - a0)
                        ext.addPoint(kvdbi::circlePoint(a->center(), a->normal(), a->radius(), a0 + along));
                }
        }
    } else if (auto* p = KvDbPolyline::cast(e)) {
        KvArray<void*> parts;
        if (p->explode(parts) == Korv::eOk)
            for (void* q : parts) {
                KvDbExtents pe;
                if (kvdbGetGeomExtents(static_cast<KvDbEntity*>(q), pe) == Korv::eOk) ext.addExt(pe);
                delete static_cast<KvDbEntity*>(q);
            }
    } else if (auto* el = KvDbEllipse::cast(e)) {
        for (int k = 0; k <= 64; ++k)
            ext.addPoint(el->pointAt(el->startAngle() + (el->endAngle() - el->startAngle()) * k / 64.0));
    } else if (auto* sp = KvDbSpline::cast(e)) {
        KvArray<KvGePoint3d> pts;
        sp->samplePoints(pts);
        for (const KvGePoint3d& q : pts) ext.addPoint(q);
    } else if (auto* f = KvDbFace::cast(e)) {
        for (int i = 0; i < 4; ++i) {
            KvGePoint3d q;
            (void)f->getVertexAt(i, q); // an index below the count: cannot fail
            ext.addPoint(q);
        }
    } else if (auto* so = KvDbSolid::cast(e)) {
        for (int i = 0; i < 4; ++i) {
            KvGePoint3d q;
            (void)so->getPointAt(i, q); // an index below the count: cannot fail
            ext.addPoint(q);
        }
    } else if (auto* pt = KvDbPoint::cast(e)) {
        ext.addPoint(pt->position());
    } else if (auto* mt = KvDbMText::cast(e)) {
        ext.addPoint(mt->location());
    } else if (auto* r = KvDbRegion::cast(e)) {
        for (int i = 0; i < r->numLoops(); ++i)
            for (const KvGePoint3d& q : r->loopAt(i)) ext.addPoint(q);
    } else if (auto* m = KvDbModelerEntity::cast(e)) {
        if (!m->isNull()) {
            Volumod::Interval3d iv = m->body().interval();
            if (!iv.isEmpty()) {
                ext.addPoint(KvGePoint3d(iv.lower().x, iv.lower().y, iv.lower().z));
                ext.addPoint(KvGePoint3d(iv.upper().x, iv.upper().y, iv.upper().z));
            }
        }
    } else if (auto* t = KvDbText::cast(e)) {
        ext.addPoint(t->position());
    } else if (gExtentsHook != nullptr && gExtentsHook(e, ext) == Korv::eOk && !ext.isEmpty()) {
        // What the entity's display draws (plan cuts, height lines, symbols) is not its geometry.
    } else {
        ext = KvDbExtents();
        // A block reference's pieces hold the references of its block: the walk goes down
        // through the block, never round it.
        const KvDbBlockReference* reference = KvDbBlockReference::cast(e);
        const kvdb::BlockNestingGuard guard(reference ? reference->blockTableRecord() : KvDbObjectId());
        if (!guard.entered()) return Korv::eInvalidExtents;
        KvArray<void*> parts;
        if (e->explode(parts) == Korv::eOk)
            for (void* q : parts) {
                KvDbExtents pe;
                if (kvdbGetGeomExtents(static_cast<KvDbEntity*>(q), pe) == Korv::eOk) ext.addExt(pe);
                delete static_cast<KvDbEntity*>(q);
            }
    }
    return ext.isEmpty() ? Korv::eInvalidExtents : Korv::eOk;
}

// ---- ellipse ---------------------------------------------------------------------------
KvDbEllipse::KvDbEllipse() = default;
KvDbEllipse::KvDbEllipse(const KvGePoint3d& c, const KvGeVector3d& n, const KvGeVector3d& major, double ratio, double s,
                         double e)
    : mCenter(c), mNormal(n), mMajor(major), mRatio(ratio), mStart(s), mEnd(e) {}
KvDbEllipse::~KvDbEllipse() = default;
KvGeVector3d KvDbEllipse::minorAxis() const {
    KvGeVector3d n = mNormal;
    return n.crossProduct(mMajor) * mRatio;
}
Korv::ErrorStatus KvDbEllipse::set(const KvGePoint3d& c, const KvGeVector3d& n, const KvGeVector3d& major, double ratio,
                                   double s, double e) {
    if (ratio <= 0 || ratio > 1 || major.length() <= 0) return Korv::eBadInput;
    assertWriteEnabled();
    mCenter = c;
    mNormal = n;
    mMajor = major;
    mRatio = ratio;
    mStart = s;
    mEnd = e;
    return Korv::eOk;
}
KvGePoint3d KvDbEllipse::pointAt(double t) const { return mCenter + mMajor * std::cos(t) + minorAxis() * std::sin(t); }
bool KvDbEllipse::isClosed() const { return std::fabs(mEnd - mStart - kTwoPi) < 1e-10; }
Korv::ErrorStatus KvDbEllipse::getStartPoint(KvGePoint3d& p) const {
    p = pointAt(mStart);
    return Korv::eOk;
}
Korv::ErrorStatus KvDbEllipse::getEndPoint(KvGePoint3d& p) const {
    p = pointAt(mEnd);
    return Korv::eOk;
}
// The image of an ellipse under any affine matrix is the ellipse whose conjugate half-diameters
// are the images u, v of its axes: p(t) = c + u cos t + v sin t. Its axes lie at the parameter t0
// where |u cos t + v sin t| is largest (tan 2 t0 = 2 u.v / (u.u - v.v)), so an uneven scale or a
// shear gives the exact ellipse, a circle's included, and the parameters shift by t0. The normal
// keeps the side the matrix gives it, as an arc's does: under a mirror the minor axis then points
// the other way and the parameters run backwards (the same sweep). A matrix that flattens the
// ellipse into a line is refused and the ellipse is unchanged.
Korv::ErrorStatus KvDbEllipse::transformBy(const KvGeMatrix3d& m) {
    const KvGePoint3d c = moved(mCenter, m);
    const KvGeVector3d u = moved(mCenter + mMajor, m) - c, v = moved(mCenter + minorAxis(), m) - c;
    const double uu = u.dotProduct(u), vv = v.dotProduct(v), uv = u.dotProduct(v);
    KvGeVector3d n = u.crossProduct(v);
    if (!(uu > 0) || !(vv > 0) || !(n.length() > 1e-12 * (uu + vv))) return Korv::eNotApplicable;
    const double t0 = uv == 0 && uu >= vv ? 0.0 : 0.5 * std::atan2(2.0 * uv, uu - vv);
    const KvGeVector3d major = t0 == 0 ? u : u * std::cos(t0) + v * std::sin(t0);
    const KvGeVector3d minor = t0 == 0 ? v : v * std::cos(t0) - u * std::sin(t0);
    assertWriteEnabled();
    mCenter = c;
    mMajor = major;
    mRatio = std::min(minor.length() / major.length(), 1.0);
    const double sweep = mEnd - mStart;
    double start = mStart - t0;
    if (m.det() < 0) {
        n = -n;
        start = t0 - mEnd;
    }
    if (start != mStart) {
        start = std::fmod(start, kTwoPi) + 0.0;
        if (start < 0) start += kTwoPi;
        if (std::fabs(start - kTwoPi) < 1e-12) start = 0.0;
        mStart = start;
        mEnd = start + sweep;
    }
    mNormal = n.normal();
    return Korv::eOk;
}
Korv::ErrorStatus KvDbEllipse::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = KvDbCurve::dwgOutFields(f); es != Korv::eOk) return es;
    f->writePoint3d(mCenter);
    f->writeVector3d(mNormal);
    f->writeVector3d(mMajor);
    f->writeDouble(mRatio);
    f->writeDouble(mStart);
    f->writeDouble(mEnd);
    return f->filerStatus();
}
Korv::ErrorStatus KvDbEllipse::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = KvDbCurve::dwgInFields(f); es != Korv::eOk) return es;
    f->readPoint3d(&mCenter);
    f->readVector3d(&mNormal);
    f->readVector3d(&mMajor);
    f->readDouble(&mRatio);
    f->readDouble(&mStart);
    f->readDouble(&mEnd);
    return f->filerStatus();
}

// ---- spline ----------------------------------------------------------------------------
KvDbSpline::KvDbSpline() = default;
KvDbSpline::KvDbSpline(const KvArray<KvGePoint3d>& fit, int degree, double tol)
    : mDegree(degree), mFit(fit.begin(), fit.end()), mFitTol(tol) {}
KvDbSpline::KvDbSpline(int degree, bool rational, bool closed, bool periodic, const KvArray<KvGePoint3d>& ctrl,
                       const KvArray<double>& knots, const KvArray<double>& weights, double, double)
    : mDegree(degree), mClosed(closed), mPeriodic(periodic), mCtrl(ctrl.begin(), ctrl.end()),
      mKnots(knots.begin(), knots.end()) {
    if (rational) mWeights.assign(weights.begin(), weights.end());
    if (rational && mWeights.size() != mCtrl.size()) mWeights.assign(mCtrl.size(), 1.0);
}
KvDbSpline::KvDbSpline(const KvArray<KvGePoint3d>& fit, const KvGeVector3d& startTangent,
                       const KvGeVector3d& endTangent, int order, double tol)
    : mDegree(order > 1 ? order - 1 : 1), mFit(fit.begin(), fit.end()), mFitTol(tol), mStartTangent(startTangent),
      mEndTangent(endTangent) {}
KvDbSpline::~KvDbSpline() = default;
Korv::ErrorStatus KvDbSpline::getFitData(KvArray<KvGePoint3d>& fit, int& degree, double& tol, bool& tangentsExist,
                                         KvGeVector3d& startTangent, KvGeVector3d& endTangent) const {
    assertReadEnabled();
    if (mFit.empty()) return Korv::eBadInput;
    fit.removeAll();
    for (const KvGePoint3d& p : mFit) fit.append(p);
    degree = mDegree;
    tol = mFitTol;
    startTangent = mStartTangent;
    endTangent = mEndTangent;
    tangentsExist = !mStartTangent.isZeroLength() || !mEndTangent.isZeroLength();
    return Korv::eOk;
}

Korv::ErrorStatus kvdbCurveToSpline(const KvDbCurve* curve, KvDbSpline*& spline) {
    spline = nullptr;
    if (curve == nullptr) return Korv::eBadInput;
    if (const KvDbSpline* source = KvDbSpline::cast(const_cast<KvDbCurve*>(curve))) {
        auto* copy = new KvDbSpline;
        copy->mDegree = source->mDegree;
        copy->mClosed = source->mClosed;
        copy->mPeriodic = source->mPeriodic;
        copy->mCtrl = source->mCtrl;
        copy->mFit = source->mFit;
        copy->mKnots = source->mKnots;
        copy->mWeights = source->mWeights;
        copy->mFitTol = source->mFitTol;
        copy->mStartTangent = source->mStartTangent;
        copy->mEndTangent = source->mEndTangent;
        spline = copy;
        return Korv::eOk;
    }
    const KvDbEllipse* ellipse = KvDbEllipse::cast(const_cast<KvDbCurve*>(curve));
    if (ellipse == nullptr) return Korv::eBadInput;
    // Quadratic rational pieces of at most a quarter turn each, mapped onto the ellipse's axes.
    const double kTwoPi = 6.283185307179586;
    double start = ellipse->startAngle(), sweep = ellipse->endAngle() - start;
    while (sweep <= 0) sweep += kTwoPi;
    if (sweep > kTwoPi) sweep = kTwoPi;
    const int pieces = std::max(1, static_cast<int>(std::ceil(sweep / (kTwoPi / 4) - 1e-9)));
    const double step = sweep / pieces, w = std::cos(step / 2);
    const KvGePoint3d c = ellipse->center();
    const KvGeVector3d major = ellipse->majorAxis(), minor = ellipse->minorAxis();
    auto at = [&](double t, double scale) { return c + (major * std::cos(t) + minor * std::sin(t)) * scale; };
    KvArray<KvGePoint3d> ctrl;
    KvArray<double> knots, weights;
    ctrl.append(at(start, 1));
    weights.append(1);
    for (int k = 0; k < 3; ++k) knots.append(0);
    for (int i = 0; i < pieces; ++i) {
        const double t0 = start + i * step;
        ctrl.append(at(t0 + step / 2, 1 / w));
        weights.append(w);
        ctrl.append(at(t0 + step, 1));
        weights.append(1);
        const double knot = static_cast<double>(i + 1) / pieces;
        knots.append(knot);
        knots.append(knot);
        if (i + 1 == pieces) knots.append(knot);
    }
    const bool closed = sweep >= kTwoPi - 1e-12;
    auto* result = new KvDbSpline(2, true, closed, false, ctrl, knots, weights);
    spline = result;
    return Korv::eOk;
}
bool KvDbSpline::isNull() const { return mCtrl.empty() && mFit.empty(); }
Korv::ErrorStatus KvDbSpline::getControlPointAt(int i, KvGePoint3d& p) const {
    if (i < 0 || i >= numControlPoints()) return Korv::eInvalidIndex;
    p = mCtrl[static_cast<size_t>(i)];
    return Korv::eOk;
}
double KvDbSpline::weightAt(int i) const {
    if (i < 0 || static_cast<size_t>(i) >= mWeights.size()) return 1.0;
    return mWeights[static_cast<size_t>(i)];
}
Korv::ErrorStatus KvDbSpline::getFitPointAt(int i, KvGePoint3d& p) const {
    if (i < 0 || i >= numFitPoints()) return Korv::eInvalidIndex;
    p = mFit[static_cast<size_t>(i)];
    return Korv::eOk;
}
Korv::ErrorStatus KvDbSpline::getNurbsData(int& degree, bool& rational, bool& closed, bool& periodic,
                                           KvArray<KvGePoint3d>& ctrl, KvArray<double>& knots, KvArray<double>& weights,
                                           double& ctrlTol, double& knotTol) const {
    degree = mDegree;
    rational = isRational();
    closed = mClosed;
    periodic = mPeriodic;
    ctrl.removeAll();
    for (const KvGePoint3d& p : mCtrl) ctrl.append(p);
    knots.removeAll();
    for (double k : mKnots) knots.append(k);
    weights.removeAll();
    for (double w : mWeights) weights.append(w);
    ctrlTol = knotTol = 0;
    return Korv::eOk;
}
Korv::ErrorStatus KvDbSpline::setFitData(const KvArray<KvGePoint3d>& fit, int degree, double tol) {
    if (degree < 1) return Korv::eBadInput;
    assertWriteEnabled();
    mFit.assign(fit.begin(), fit.end());
    mDegree = degree;
    mFitTol = tol;
    return Korv::eOk;
}
Korv::ErrorStatus KvDbSpline::setNurbsData(int degree, bool rational, bool closed, bool periodic,
                                           const KvArray<KvGePoint3d>& ctrl, const KvArray<double>& knots,
                                           const KvArray<double>& weights) {
    if (degree < 1) return Korv::eBadInput;
    assertWriteEnabled();
    mDegree = degree;
    mClosed = closed;
    mPeriodic = periodic;
    mCtrl.assign(ctrl.begin(), ctrl.end());
    mKnots.assign(knots.begin(), knots.end());
    mWeights.clear();
    if (rational) mWeights.assign(weights.begin(), weights.end());
    if (rational && mWeights.size() != mCtrl.size()) mWeights.assign(mCtrl.size(), 1.0);
    mFit.clear();
    return Korv::eOk;
}

// de Boor evaluation of the NURBS form (homogeneous coordinates).
static KvGePoint3d evalNurbs(const std::vector<KvGePoint3d>& c, const std::vector<double>& w,
                             const std::vector<double>& u, int p, double t) {
    int n = static_cast<int>(c.size()) - 1;
    int k = p;
    while (k < n && t >= u[static_cast<size_t>(k + 1)]) ++k;
    std::vector<double> X, Y, Z, W;
    for (int j = 0; j <= p; ++j) {
        size_t i = static_cast<size_t>(j + k - p);
        double ww = w.empty() ? 1.0 : w[i];
        X.push_back(c[i].x * ww);
        Y.push_back(c[i].y * ww);
        Z.push_back(c[i].z * ww);
        W.push_back(ww);
    }
    for (int r = 1; r <= p; ++r)
        for (int j = p; j >= r; --j) {
            double lo = u[static_cast<size_t>(j + k - p)], hi = u[static_cast<size_t>(j + 1 + k - r)];
            double a = hi - lo > 0 ? (t - lo) / (hi - lo) : 0.0;
            size_t J = static_cast<size_t>(j);
            X[J] = (1 - a) * X[J - 1] + a * X[J];
            Y[J] = (1 - a) * Y[J - 1] + a * Y[J];
            Z[J] = (1 - a) * Z[J - 1] + a * Z[J];
            W[J] = (1 - a) * W[J - 1] + a * W[J];
        }
    size_t P = static_cast<size_t>(p);
    double ww = W[P] != 0 ? W[P] : 1.0;
    return KvGePoint3d(X[P] / ww, Y[P] / ww, Z[P] / ww);
}

void KvDbSpline::samplePoints(KvArray<KvGePoint3d>& pts, int perSpan) const {
    pts.removeAll();
    if (!mFit.empty()) {
        for (const KvGePoint3d& p : mFit) pts.append(p);
        return;
    }
    int n = static_cast<int>(mCtrl.size());
    if (n == 0) return;
    if (mKnots.size() != static_cast<size_t>(n + mDegree + 1) || mDegree < 1 || n <= mDegree) {
        for (const KvGePoint3d& p : mCtrl) pts.append(p);
        return;
    }
    double t0 = mKnots[static_cast<size_t>(mDegree)], t1 = mKnots[static_cast<size_t>(n)];
    int steps = std::max(1, perSpan * (n - mDegree));
    for (int i = 0; i <= steps; ++i) {
        double t = t0 + (t1 - t0) * i / steps;
        if (i == steps) t = t1 - (t1 - t0) * 1e-12;
        pts.append(i == steps ? evalNurbs(mCtrl, mWeights, mKnots, mDegree, t1 - 1e-12 * (t1 - t0))
                              : evalNurbs(mCtrl, mWeights, mKnots, mDegree, t));
    }
}
Korv::ErrorStatus KvDbSpline::getStartPoint(KvGePoint3d& p) const {
    KvArray<KvGePoint3d> pts;
    samplePoints(pts, 1);
    if (pts.isEmpty()) return Korv::eNotApplicable;
    p = pts.first();
    return Korv::eOk;
}
Korv::ErrorStatus KvDbSpline::getEndPoint(KvGePoint3d& p) const {
    KvArray<KvGePoint3d> pts;
    samplePoints(pts, 1);
    if (pts.isEmpty()) return Korv::eNotApplicable;
    p = pts.last();
    return Korv::eOk;
}
Korv::ErrorStatus KvDbSpline::transformBy(const KvGeMatrix3d& m) {
    assertWriteEnabled();
    for (KvGePoint3d& p : mCtrl) p.transformBy(m);
    for (KvGePoint3d& p : mFit) p.transformBy(m);
    return Korv::eOk;
}
Korv::ErrorStatus KvDbSpline::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = KvDbCurve::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(static_cast<int16_t>(mDegree));
    f->writeBool(mClosed);
    f->writeBool(mPeriodic);
    writePoints(f, mCtrl);
    writeDoubles(f, mKnots);
    writeDoubles(f, mWeights);
    writePoints(f, mFit);
    f->writeDouble(mFitTol);
    return f->filerStatus();
}
Korv::ErrorStatus KvDbSpline::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = KvDbCurve::dwgInFields(f); es != Korv::eOk) return es;
    int16_t d = 3;
    f->readInt16(&d);
    mDegree = d;
    f->readBool(&mClosed);
    f->readBool(&mPeriodic);
    if (!readPoints(f, mCtrl) || !readDoubles(f, mKnots) || !readDoubles(f, mWeights) || !readPoints(f, mFit))
        return f->filerStatus() != Korv::eOk ? f->filerStatus() : Korv::eBadInput;
    f->readDouble(&mFitTol);
    return f->filerStatus();
}

// ---- vertices --------------------------------------------------------------------------
KvDbVertex::KvDbVertex() = default;
KvDbVertex::~KvDbVertex() = default;

KvDb2dVertex::KvDb2dVertex() = default;
KvDb2dVertex::KvDb2dVertex(const KvGePoint3d& p, double b, double sw, double ew)
    : mPos(p), mBulge(b), mStartWidth(sw), mEndWidth(ew) {}
KvDb2dVertex::~KvDb2dVertex() = default;
Korv::ErrorStatus KvDb2dVertex::setVertexType(KvDb::Vertex2dType t) { KV_SET(mType, t); }
Korv::ErrorStatus KvDb2dVertex::setPosition(const KvGePoint3d& p) { KV_SET(mPos, p); }
Korv::ErrorStatus KvDb2dVertex::setBulge(double b) { KV_SET(mBulge, b); }
Korv::ErrorStatus KvDb2dVertex::setStartWidth(double w) { KV_SET(mStartWidth, w); }
Korv::ErrorStatus KvDb2dVertex::setEndWidth(double w) { KV_SET(mEndWidth, w); }
// The bulge belongs to the segment from this vertex: a matrix that mirrors the plan turns it.
Korv::ErrorStatus KvDb2dVertex::transformBy(const KvGeMatrix3d& m) {
    assertWriteEnabled();
    mPos.transformBy(m);
    if (kvdbi::mirrorsPlan(m)) mBulge = -mBulge;
    return Korv::eOk;
}
Korv::ErrorStatus KvDb2dVertex::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = KvDbVertex::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(static_cast<int16_t>(mType));
    f->writePoint3d(mPos);
    f->writeDouble(mBulge);
    f->writeDouble(mStartWidth);
    f->writeDouble(mEndWidth);
    return f->filerStatus();
}
Korv::ErrorStatus KvDb2dVertex::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = KvDbVertex::dwgInFields(f); es != Korv::eOk) return es;
    int16_t t = 0;
    f->readInt16(&t);
    mType = static_cast<KvDb::Vertex2dType>(t);
    f->readPoint3d(&mPos);
    f->readDouble(&mBulge);
    f->readDouble(&mStartWidth);
    f->readDouble(&mEndWidth);
    return f->filerStatus();
}

KvDb3dPolylineVertex::KvDb3dPolylineVertex() = default;
KvDb3dPolylineVertex::KvDb3dPolylineVertex(const KvGePoint3d& p) : mPos(p) {}
KvDb3dPolylineVertex::~KvDb3dPolylineVertex() = default;
Korv::ErrorStatus KvDb3dPolylineVertex::setVertexType(KvDb::Vertex3dType t) { KV_SET(mType, t); }
Korv::ErrorStatus KvDb3dPolylineVertex::setPosition(const KvGePoint3d& p) { KV_SET(mPos, p); }
Korv::ErrorStatus KvDb3dPolylineVertex::transformBy(const KvGeMatrix3d& m) {
    assertWriteEnabled();
    mPos.transformBy(m);
    return Korv::eOk;
}
Korv::ErrorStatus KvDb3dPolylineVertex::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = KvDbVertex::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(static_cast<int16_t>(mType));
    f->writePoint3d(mPos);
    return f->filerStatus();
}
Korv::ErrorStatus KvDb3dPolylineVertex::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = KvDbVertex::dwgInFields(f); es != Korv::eOk) return es;
    int16_t t = 0;
    f->readInt16(&t);
    mType = static_cast<KvDb::Vertex3dType>(t);
    f->readPoint3d(&mPos);
    return f->filerStatus();
}

// ---- object iterator -------------------------------------------------------------------
KvDbObjectIterator::KvDbObjectIterator(std::vector<KvDbObjectId> ids) : mIds(std::move(ids)) {}
void KvDbObjectIterator::start(bool atEnd) { mPos = atEnd ? static_cast<long>(mIds.size()) - 1 : 0; }
bool KvDbObjectIterator::done() const { return mPos < 0 || mPos >= static_cast<long>(mIds.size()); }
void KvDbObjectIterator::step(bool backwards, bool skipErased) {
    do {
        mPos += backwards ? -1 : 1;
    } while (skipErased && !done() && mIds[static_cast<size_t>(mPos)].isErased());
}
KvDbObjectId KvDbObjectIterator::objectId() const { return done() ? KvDbObjectId() : mIds[static_cast<size_t>(mPos)]; }

// ---- heavy polylines -------------------------------------------------------------------
KvDbHeavyPolyline::KvDbHeavyPolyline() = default;
KvDbHeavyPolyline::~KvDbHeavyPolyline() {
    for (KvDbVertex* v : mLocal) delete v;
}
KvDbObjectIterator* KvDbHeavyPolyline::vertexIterator() const {
    std::vector<KvDbObjectId> ids;
    for (const KvDbObjectId& id : mVertexIds)
        if (!id.isErased()) ids.push_back(id);
    return new KvDbObjectIterator(ids);
}
int KvDbHeavyPolyline::vertexCount() const {
    if (!mLocal.empty()) return static_cast<int>(mLocal.size());
    int n = 0;
    for (const KvDbObjectId& id : mVertexIds)
        if (!id.isErased()) ++n;
    return n;
}
KvDbVertex* KvDbHeavyPolyline::vertexAt(int index) const {
    if (!mLocal.empty())
        return index >= 0 && index < static_cast<int>(mLocal.size()) ? mLocal[static_cast<size_t>(index)] : nullptr;
    int n = 0;
    for (const KvDbObjectId& id : mVertexIds) {
        if (id.isErased()) continue;
        if (n++ != index) continue;
        KvDbStub* s = id.stub();
        if (!s) return nullptr;
        if (s->flags & KvDbStub::kPendingRead) kvdbi::loadPending(s);
        return KvDbVertex::cast(s->object);
    }
    return nullptr;
}
Korv::ErrorStatus KvDbHeavyPolyline::appendVertexImp(KvDbObjectId& id, KvDbVertex* v) {
    id.setNull();
    if (!v || !v->isNewObject()) return Korv::eBadInput;
    if (!isWriteEnabled()) return Korv::eNeedsWriteOpen;
    if (!database()) {
        mLocal.push_back(v);
        assertWriteEnabled();
        return Korv::eOk;
    }
    Korv::ErrorStatus es = kvdbi::appendObject(database(), v, objectId(), id);
    if (es != Korv::eOk) return es;
    kvdbi::takeProperties(v, this);
    mVertexIds.push_back(id);
    v->close();
    assertWriteEnabled();
    return Korv::eOk;
}
void KvDbHeavyPolyline::joinDatabase() {
    if (!database() || mLocal.empty()) return;
    std::vector<KvDbVertex*> local;
    local.swap(mLocal);
    for (KvDbVertex* v : local) {
        KvDbObjectId id;
        if (kvdbi::appendObject(database(), v, objectId(), id) != Korv::eOk) {
            delete v;
            continue;
        }
        kvdbi::takeProperties(v, this);
        mVertexIds.push_back(id);
        v->close();
    }
}
Korv::ErrorStatus KvDbHeavyPolyline::makeClosed() { KV_SET(mClosed, true); }
Korv::ErrorStatus KvDbHeavyPolyline::makeOpen() { KV_SET(mClosed, false); }
Korv::ErrorStatus KvDbHeavyPolyline::transformBy(const KvGeMatrix3d& m) {
    assertWriteEnabled();
    for (KvDbVertex* v : mLocal) (void)v->transformBy(m); // vertices take any transform
    for (const KvDbObjectId& id : mVertexIds) {
        KvDbStub* s = id.stub();
        if (!s) continue;
        if (s->flags & KvDbStub::kPendingRead) kvdbi::loadPending(s);
        if (!s->object) continue;
        KvDbObject* o = nullptr;
        if (kvdbOpenObject(o, id, KvDb::kForWrite, true) != Korv::eOk) continue;
        (void)KvDbEntity::cast(o)->transformBy(m); // vertices take any transform
        o->close();
    }
    return Korv::eOk;
}
Korv::ErrorStatus KvDbHeavyPolyline::subErase(bool erasing) {
    for (const KvDbObjectId& id : mVertexIds)
        (void)kvdbi::eraseOwned(id, erasing); // an owned object already erased needs nothing more
    return Korv::eOk;
}
Korv::ErrorStatus KvDbHeavyPolyline::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = KvDbCurve::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeBool(mClosed);
    bool file = f->filerType() == KvDb::kFileFiler;
    uint32_t n = 0;
    for (const KvDbObjectId& id : mVertexIds)
        if (!file || !id.isErased()) ++n;
    f->writeUInt32(n);
    for (const KvDbObjectId& id : mVertexIds)
        if (!file || !id.isErased()) f->writeHardOwnershipId(id);
    return f->filerStatus();
}
Korv::ErrorStatus KvDbHeavyPolyline::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = KvDbCurve::dwgInFields(f); es != Korv::eOk) return es;
    f->readBool(&mClosed);
    mVertexIds.clear();
    uint32_t n = 0;
    if (f->readUInt32(&n) != Korv::eOk) return f->filerStatus();
    for (uint32_t i = 0; i < n; ++i) {
        KvDbHardOwnershipId id;
        if (f->readHardOwnershipId(&id) != Korv::eOk) return f->filerStatus();
        if (!id.isNull()) mVertexIds.push_back(id);
    }
    return f->filerStatus();
}

KvDb2dPolyline::KvDb2dPolyline() = default;
KvDb2dPolyline::KvDb2dPolyline(KvDb::Poly2dType type, const KvArray<KvGePoint3d>& verts, double elevation, bool closed,
                               double sw, double ew, const KvArray<double>* bulges)
    : mType(type), mElevation(elevation), mStartWidth(sw), mEndWidth(ew) {
    mClosed = closed;
    for (int i = 0; i < verts.length(); ++i) {
        double b = bulges && i < bulges->length() ? (*bulges)[i] : 0.0;
        (void)appendVertex(new KvDb2dVertex(verts[i], b, sw, ew)); // new vertices of this entity: never refused
    }
}
KvDb2dPolyline::~KvDb2dPolyline() = default;
Korv::ErrorStatus KvDb2dPolyline::setPolyType(KvDb::Poly2dType t) { KV_SET(mType, t); }
Korv::ErrorStatus KvDb2dPolyline::setElevation(double e) { KV_SET(mElevation, e); }
Korv::ErrorStatus KvDb2dPolyline::setThickness(double t) { KV_SET(mThickness, t); }
Korv::ErrorStatus KvDb2dPolyline::setNormal(const KvGeVector3d& n) { KV_SET(mNormal, n); }
Korv::ErrorStatus KvDb2dPolyline::setDefaultStartWidth(double w) { KV_SET(mStartWidth, w); }
Korv::ErrorStatus KvDb2dPolyline::setDefaultEndWidth(double w) { KV_SET(mEndWidth, w); }
Korv::ErrorStatus KvDb2dPolyline::appendVertex(KvDb2dVertex* v) {
    KvDbObjectId id;
    return appendVertex(id, v);
}
Korv::ErrorStatus KvDb2dPolyline::appendVertex(KvDbObjectId& id, KvDb2dVertex* v) { return appendVertexImp(id, v); }
// The vertices hold the polyline's own coordinates: x and y in the plane of its normal (the
// arbitrary axes, so a downward normal mirrors x), the elevation along the normal. With the
// normal up these are world coordinates: the vertices take the matrix (and turn their bulges under
// a mirror), the elevation follows it as the vertices' heights do. With another normal the world
// points follow the matrix and go back into the axes of the moved normal, which keeps the side
// the matrix gives it (any matrix of negative determinant turns the bulges, so a mirror in plan
// keeps a downward normal down).
Korv::ErrorStatus KvDb2dPolyline::transformBy(const KvGeMatrix3d& m) {
    if (mNormal.isEqualTo(KvGeVector3d::kZAxis) || mNormal.isZeroLength()) {
        if (Korv::ErrorStatus es = KvDbHeavyPolyline::transformBy(m); es != Korv::eOk) return es;
        KvGePoint3d e(0, 0, mElevation);
        e.transformBy(m);
        mElevation = e.z;
        return Korv::eOk;
    }
    const KvGeMatrix3d toWorld = KvGeMatrix3d::planeToWorld(mNormal);
    KvGeVector3d x(1, 0, 0), y(0, 1, 0);
    x.transformBy(toWorld);
    y.transformBy(toWorld);
    x.transformBy(m);
    y.transformBy(m);
    KvGeVector3d normal = x.crossProduct(y);
    if (normal.isZeroLength()) return Korv::eNotApplicable;
    if (m.det() < 0) normal = -normal;
    normal.normalize();
    // Own coordinates to own coordinates: into the world, through the matrix, into the new axes.
    const KvGeMatrix3d own = KvGeMatrix3d::worldToPlane(normal) * m * toWorld;
    if (Korv::ErrorStatus es = KvDbHeavyPolyline::transformBy(own); es != Korv::eOk) return es;
    KvGePoint3d e(0, 0, mElevation);
    e.transformBy(own);
    mElevation = e.z;
    mNormal = normal;
    return Korv::eOk;
}
KvGePoint3d KvDb2dPolyline::vertexPosition(const KvDb2dVertex& v) const {
    KvGePoint3d p = v.position();
    if (mNormal.isEqualTo(KvGeVector3d::kZAxis) || mNormal.isZeroLength()) return KvGePoint3d(p.x, p.y, mElevation);
    return KvGeMatrix3d::planeToWorld(mNormal) * KvGePoint3d(p.x, p.y, mElevation);
}
Korv::ErrorStatus KvDb2dPolyline::getStartPoint(KvGePoint3d& p) const {
    kvdbi::HostReadScope reads; // a polyline reads its own vertices
    KvDb2dVertex* v = KvDb2dVertex::cast(vertexAt(0));
    if (!v) return Korv::eNotApplicable;
    p = vertexPosition(*v);
    return Korv::eOk;
}
Korv::ErrorStatus KvDb2dPolyline::getEndPoint(KvGePoint3d& p) const {
    kvdbi::HostReadScope reads; // a polyline reads its own vertices
    int n = vertexCount();
    KvDb2dVertex* v = KvDb2dVertex::cast(vertexAt(mClosed ? 0 : n - 1));
    if (!v) return Korv::eNotApplicable;
    p = vertexPosition(*v);
    return Korv::eOk;
}
Korv::ErrorStatus KvDb2dPolyline::explode(KvArray<void*>& out) const {
    kvdbi::HostReadScope reads; // a polyline reads its own vertices
    int n = vertexCount();
    if (n < 2) return n == 0 ? Korv::eOk : Korv::eNotApplicable;
    int segs = mClosed ? n : n - 1;
    const int first = out.length();
    // The pieces are made in the polyline's own axes, then put into its plane.
    for (int i = 0; i < segs; ++i) {
        KvDb2dVertex* a = KvDb2dVertex::cast(vertexAt(i));
        KvDb2dVertex* b = KvDb2dVertex::cast(vertexAt((i + 1) % n));
        if (!a || !b) continue;
        KvGePoint3d p(a->position().x, a->position().y, mElevation), q(b->position().x, b->position().y, mElevation);
        if (p.isEqualTo(q)) continue;
        KvDbEntity* e = std::fabs(a->bulge()) > 1e-12 ? kvdbi::newArcFromBulge(p, q, a->bulge()) : nullptr;
        if (!e) e = new KvDbLine(p, q);
        kvdbi::takeProperties(e, this);
        out.append(e);
    }
    kvdbi::putPiecesInPlane(out, first, mNormal, this);
    return Korv::eOk;
}
Korv::ErrorStatus KvDb2dPolyline::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = KvDbHeavyPolyline::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(static_cast<int16_t>(mType));
    f->writeDouble(mElevation);
    f->writeDouble(mThickness);
    f->writeDouble(mStartWidth);
    f->writeDouble(mEndWidth);
    f->writeVector3d(mNormal);
    return f->filerStatus();
}
Korv::ErrorStatus KvDb2dPolyline::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = KvDbHeavyPolyline::dwgInFields(f); es != Korv::eOk) return es;
    int16_t t = 0;
    f->readInt16(&t);
    mType = static_cast<KvDb::Poly2dType>(t);
    f->readDouble(&mElevation);
    f->readDouble(&mThickness);
    f->readDouble(&mStartWidth);
    f->readDouble(&mEndWidth);
    f->readVector3d(&mNormal);
    return f->filerStatus();
}

KvDb3dPolyline::KvDb3dPolyline() = default;
KvDb3dPolyline::KvDb3dPolyline(KvDb::Poly3dType type, const KvArray<KvGePoint3d>& verts, bool closed) : mType(type) {
    mClosed = closed;
    for (int i = 0; i < verts.length(); ++i)
        (void)appendVertex(new KvDb3dPolylineVertex(verts[i])); // new vertices of this entity: never refused
}
KvDb3dPolyline::~KvDb3dPolyline() = default;
Korv::ErrorStatus KvDb3dPolyline::setPolyType(KvDb::Poly3dType t) { KV_SET(mType, t); }
Korv::ErrorStatus KvDb3dPolyline::appendVertex(KvDb3dPolylineVertex* v) {
    KvDbObjectId id;
    return appendVertex(id, v);
}
Korv::ErrorStatus KvDb3dPolyline::appendVertex(KvDbObjectId& id, KvDb3dPolylineVertex* v) {
    return appendVertexImp(id, v);
}
Korv::ErrorStatus KvDb3dPolyline::getStartPoint(KvGePoint3d& p) const {
    kvdbi::HostReadScope reads; // a polyline reads its own vertices
    auto* v = KvDb3dPolylineVertex::cast(vertexAt(0));
    if (!v) return Korv::eNotApplicable;
    p = v->position();
    return Korv::eOk;
}
Korv::ErrorStatus KvDb3dPolyline::getEndPoint(KvGePoint3d& p) const {
    kvdbi::HostReadScope reads; // a polyline reads its own vertices
    auto* v = KvDb3dPolylineVertex::cast(vertexAt(mClosed ? 0 : vertexCount() - 1));
    if (!v) return Korv::eNotApplicable;
    p = v->position();
    return Korv::eOk;
}
Korv::ErrorStatus KvDb3dPolyline::explode(KvArray<void*>& out) const {
    kvdbi::HostReadScope reads; // a polyline reads its own vertices
    int n = vertexCount();
    if (n < 2) return n == 0 ? Korv::eOk : Korv::eNotApplicable;
    int segs = mClosed ? n : n - 1;
    for (int i = 0; i < segs; ++i) {
        auto* a = KvDb3dPolylineVertex::cast(vertexAt(i));
        auto* b = KvDb3dPolylineVertex::cast(vertexAt((i + 1) % n));
        if (a && b) addLine(out, a->position(), b->position(), this);
    }
    return Korv::eOk;
}
Korv::ErrorStatus KvDb3dPolyline::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = KvDbHeavyPolyline::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(static_cast<int16_t>(mType));
    return f->filerStatus();
}
Korv::ErrorStatus KvDb3dPolyline::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = KvDbHeavyPolyline::dwgInFields(f); es != Korv::eOk) return es;
    int16_t t = 0;
    f->readInt16(&t);
    mType = static_cast<KvDb::Poly3dType>(t);
    return f->filerStatus();
}

// ---- multiline -------------------------------------------------------------------------
KvDbMline::KvDbMline() = default;
KvDbMline::~KvDbMline() = default;
Korv::ErrorStatus KvDbMline::setStyle(KvDbObjectId s) { KV_SET(mStyle, s); }
Korv::ErrorStatus KvDbMline::setJustification(MlineJustification j) { KV_SET(mJust, j); }
Korv::ErrorStatus KvDbMline::setScale(double s) { KV_SET(mScale, s); }
Korv::ErrorStatus KvDbMline::setNormal(const KvGeVector3d& n) { KV_SET(mNormal, n); }
Korv::ErrorStatus KvDbMline::setClosedMline(bool c) { KV_SET(mClosed, c); }
Korv::ErrorStatus KvDbMline::appendSeg(const KvGePoint3d& p) {
    assertWriteEnabled();
    mVerts.push_back(p);
    return Korv::eOk;
}
Korv::ErrorStatus KvDbMline::moveVertexAt(int i, const KvGePoint3d& p) {
    if (i < 0 || i >= numVertices()) return Korv::eInvalidIndex;
    KV_SET(mVerts[static_cast<size_t>(i)], p);
}
KvGePoint3d KvDbMline::vertexAt(int i) const {
    return i >= 0 && i < numVertices() ? mVerts[static_cast<size_t>(i)] : KvGePoint3d();
}
Korv::ErrorStatus KvDbMline::explode(KvArray<void*>& out) const {
    int n = numVertices();
    if (n < 2) return Korv::eOk;
    for (int i = 0; i + 1 < n; ++i)
        addLine(out, mVerts[static_cast<size_t>(i)], mVerts[static_cast<size_t>(i + 1)], this);
    if (mClosed && n > 2) addLine(out, mVerts.back(), mVerts.front(), this);
    return Korv::eOk;
}
Korv::ErrorStatus KvDbMline::transformBy(const KvGeMatrix3d& m) {
    assertWriteEnabled();
    for (KvGePoint3d& p : mVerts) p.transformBy(m);
    return Korv::eOk;
}
Korv::ErrorStatus KvDbMline::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = KvDbEntity::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeHardPointerId(mStyle);
    f->writeInt16(static_cast<int16_t>(mJust));
    f->writeDouble(mScale);
    f->writeVector3d(mNormal);
    f->writeBool(mClosed);
    writePoints(f, mVerts);
    return f->filerStatus();
}
Korv::ErrorStatus KvDbMline::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = KvDbEntity::dwgInFields(f); es != Korv::eOk) return es;
    KvDbHardPointerId s;
    f->readHardPointerId(&s);
    mStyle = s;
    int16_t j = 0;
    f->readInt16(&j);
    mJust = static_cast<MlineJustification>(j);
    f->readDouble(&mScale);
    f->readVector3d(&mNormal);
    f->readBool(&mClosed);
    if (!readPoints(f, mVerts) && f->filerStatus() == Korv::eOk) return Korv::eBadInput;
    return f->filerStatus();
}

// ---- 3D face and 2D solid ----------------------------------------------------------------
KvDbFace::KvDbFace() = default;
KvDbFace::KvDbFace(const KvGePoint3d& a, const KvGePoint3d& b, const KvGePoint3d& c, const KvGePoint3d& d)
    : mPts{a, b, c, d} {}
KvDbFace::KvDbFace(const KvGePoint3d& a, const KvGePoint3d& b, const KvGePoint3d& c) : mPts{a, b, c, c} {}
KvDbFace::~KvDbFace() = default;
Korv::ErrorStatus KvDbFace::getVertexAt(int i, KvGePoint3d& p) const {
    if (i < 0 || i > 3) return Korv::eInvalidIndex;
    p = mPts[i];
    return Korv::eOk;
}
Korv::ErrorStatus KvDbFace::setVertexAt(int i, const KvGePoint3d& p) {
    if (i < 0 || i > 3) return Korv::eInvalidIndex;
    KV_SET(mPts[i], p);
}
Korv::ErrorStatus KvDbFace::setInvisibleEdges(int flags) {
    if (flags < 0 || flags > 15) return Korv::eOutOfRange;
    KV_SET(mInvisible, flags);
}
Korv::ErrorStatus KvDbFace::transformBy(const KvGeMatrix3d& m) {
    assertWriteEnabled();
    for (KvGePoint3d& p : mPts) p.transformBy(m);
    return Korv::eOk;
}
Korv::ErrorStatus KvDbFace::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = KvDbEntity::dwgOutFields(f); es != Korv::eOk) return es;
    for (const KvGePoint3d& p : mPts) f->writePoint3d(p);
    f->writeInt16(static_cast<Korv::Int16>(mInvisible));
    return f->filerStatus();
}
Korv::ErrorStatus KvDbFace::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = KvDbEntity::dwgInFields(f); es != Korv::eOk) return es;
    for (KvGePoint3d& p : mPts) f->readPoint3d(&p);
    // Faces filed before the edge flags were kept end after their corners.
    auto* items = dynamic_cast<kvdbi::ItemFiler*>(f);
    Korv::Int16 invisible = 0;
    if (!items || !items->atEnd()) f->readInt16(&invisible);
    mInvisible = invisible & 15;
    return f->filerStatus();
}

KvDbSolid::KvDbSolid() = default;
KvDbSolid::KvDbSolid(const KvGePoint3d& a, const KvGePoint3d& b, const KvGePoint3d& c, const KvGePoint3d& d)
    : mPts{a, b, c, d} {}
KvDbSolid::~KvDbSolid() = default;
Korv::ErrorStatus KvDbSolid::getPointAt(int i, KvGePoint3d& p) const {
    if (i < 0 || i > 3) return Korv::eInvalidIndex;
    p = mPts[i];
    return Korv::eOk;
}
Korv::ErrorStatus KvDbSolid::setPointAt(int i, const KvGePoint3d& p) {
    if (i < 0 || i > 3) return Korv::eInvalidIndex;
    KV_SET(mPts[i], p);
}
Korv::ErrorStatus KvDbSolid::transformBy(const KvGeMatrix3d& m) {
    assertWriteEnabled();
    for (KvGePoint3d& p : mPts) p.transformBy(m);
    return Korv::eOk;
}
Korv::ErrorStatus KvDbSolid::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = KvDbEntity::dwgOutFields(f); es != Korv::eOk) return es;
    for (const KvGePoint3d& p : mPts) f->writePoint3d(p);
    return f->filerStatus();
}
Korv::ErrorStatus KvDbSolid::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = KvDbEntity::dwgInFields(f); es != Korv::eOk) return es;
    for (KvGePoint3d& p : mPts) f->readPoint3d(&p);
    return f->filerStatus();
}

KvDbTrace::KvDbTrace() = default;
KvDbTrace::KvDbTrace(const KvGePoint3d& a, const KvGePoint3d& b, const KvGePoint3d& c, const KvGePoint3d& d)
    : KvDbSolid(a, b, c, d) {}
KvDbTrace::~KvDbTrace() = default;

// ---- point ---------------------------------------------------------------------------------
KvDbPoint::KvDbPoint() = default;
KvDbPoint::KvDbPoint(const KvGePoint3d& p) : mPosition(p) {}
KvDbPoint::~KvDbPoint() = default;
Korv::ErrorStatus KvDbPoint::setPosition(const KvGePoint3d& p) { KV_SET(mPosition, p); }
Korv::ErrorStatus KvDbPoint::setThickness(double t) { KV_SET(mThickness, t); }
Korv::ErrorStatus KvDbPoint::setNormal(const KvGeVector3d& n) {
    if (n.isZeroLength()) return Korv::eBadInput;
    KV_SET(mNormal, n.normal());
}
Korv::ErrorStatus KvDbPoint::setEcsRotation(double r) { KV_SET(mRotation, r); }
Korv::ErrorStatus KvDbPoint::transformBy(const KvGeMatrix3d& m) {
    assertWriteEnabled();
    mPosition.transformBy(m);
    KvGeVector3d n = mNormal;
    n.transformBy(m);
    if (!n.isZeroLength()) mNormal = n.normal();
    return Korv::eOk;
}
Korv::ErrorStatus KvDbPoint::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = KvDbEntity::dwgOutFields(f); es != Korv::eOk) return es;
    f->writePoint3d(mPosition);
    f->writeDouble(mThickness);
    f->writeVector3d(mNormal);
    f->writeDouble(mRotation);
    return f->filerStatus();
}
Korv::ErrorStatus KvDbPoint::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = KvDbEntity::dwgInFields(f); es != Korv::eOk) return es;
    f->readPoint3d(&mPosition);
    f->readDouble(&mThickness);
    f->readVector3d(&mNormal);
    f->readDouble(&mRotation);
    return f->filerStatus();
}

// ---- multiline text -----------------------------------------------------------------------
KvDbMText::KvDbMText() = default;
KvDbMText::~KvDbMText() = default;
Korv::ErrorStatus KvDbMText::setLocation(const KvGePoint3d& p) { KV_SET(mLocation, p); }
Korv::ErrorStatus KvDbMText::setNormal(const KvGeVector3d& n) {
    if (n.isZeroLength()) return Korv::eBadInput;
    KV_SET(mNormal, n.normal());
}
Korv::ErrorStatus KvDbMText::setDirection(const KvGeVector3d& d) { KV_SET(mDirection, d); }
Korv::ErrorStatus KvDbMText::setRotation(double r) { KV_SET(mRotation, r); }
Korv::ErrorStatus KvDbMText::setTextHeight(double h) {
    if (!(h > 0)) return Korv::eBadInput;
    KV_SET(mHeight, h);
}
Korv::ErrorStatus KvDbMText::setWidth(double w) {
    if (!(w >= 0)) return Korv::eBadInput;
    KV_SET(mWidth, w);
}
Korv::ErrorStatus KvDbMText::setAttachment(int a) {
    if (a < 1 || a > 9) return Korv::eOutOfRange;
    KV_SET(mAttachment, a);
}
Korv::ErrorStatus KvDbMText::setFlowDirection(int d) { KV_SET(mFlow, d); }

void KvDbMText::getBoundingPoints(KvArray<KvGePoint3d>& points) const {
    // The stand-in's one metric font: advances of 0.6 heights ("²" 0.4), letters
    // from the baseline to one height, descenders 0.3 below it.
    double width = 0.0;
    bool descender = false;
    for (wchar_t c : mContents) {
        width += (c == L'\u00B2' ? 0.4 : 0.6) * mHeight;
        if (std::wstring(L"gjpqy,;").find(c) != std::wstring::npos) descender = true;
    }
    const double height = mHeight * (descender ? 1.3 : 1.0);
    const int column = (mAttachment - 1) % 3, row = (mAttachment - 1) / 3;
    const double left = -width * 0.5 * column;
    const double top = row == 0 ? 0.0 : (row == 1 ? height * 0.5 : height);
    const double angle = mDirection.isZeroLength() ? mRotation : std::atan2(mDirection.y, mDirection.x);
    const double c = std::cos(angle), s = std::sin(angle);
    auto at = [&](double x, double y) {
        return KvGePoint3d(mLocation.x + x * c - y * s, mLocation.y + x * s + y * c, mLocation.z);
    };
    points.append(at(left, top));
    points.append(at(left + width, top));
    points.append(at(left, top - height));
    points.append(at(left + width, top - height));
}
Korv::ErrorStatus KvDbMText::setLineSpacing(int style, double factor) {
    assertWriteEnabled();
    mSpacingStyle = style;
    mSpacingFactor = factor;
    return Korv::eOk;
}
Korv::ErrorStatus KvDbMText::setContents(const wchar_t* text) { KV_SET(mContents, text ? text : L""); }
Korv::ErrorStatus KvDbMText::setTextStyle(KvDbObjectId style) { KV_SET(mStyle, style); }
Korv::ErrorStatus KvDbMText::transformBy(const KvGeMatrix3d& m) {
    assertWriteEnabled();
    mLocation.transformBy(m);
    if (!mDirection.isZeroLength()) mDirection.transformBy(m);
    KvGeVector3d n = mNormal;
    n.transformBy(m);
    if (!n.isZeroLength()) mNormal = n.normal();
    return Korv::eOk;
}
Korv::ErrorStatus KvDbMText::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = KvDbEntity::dwgOutFields(f); es != Korv::eOk) return es;
    f->writePoint3d(mLocation);
    f->writeVector3d(mNormal);
    f->writeVector3d(mDirection);
    f->writeDouble(mRotation);
    f->writeDouble(mHeight);
    f->writeDouble(mWidth);
    f->writeInt16(static_cast<Korv::Int16>(mAttachment));
    f->writeInt16(static_cast<Korv::Int16>(mFlow));
    f->writeInt16(static_cast<Korv::Int16>(mSpacingStyle));
    f->writeDouble(mSpacingFactor);
    f->writeString(mContents.c_str());
    f->writeHardPointerId(mStyle);
    return f->filerStatus();
}
Korv::ErrorStatus KvDbMText::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = KvDbEntity::dwgInFields(f); es != Korv::eOk) return es;
    f->readPoint3d(&mLocation);
    f->readVector3d(&mNormal);
    f->readVector3d(&mDirection);
    f->readDouble(&mRotation);
    f->readDouble(&mHeight);
    f->readDouble(&mWidth);
    Korv::Int16 a = 1, d = 1, s = 1;
    f->readInt16(&a);
    f->readInt16(&d);
    f->readInt16(&s);
    mAttachment = a;
    mFlow = d;
    mSpacingStyle = s;
    f->readDouble(&mSpacingFactor);
    f->readString(mContents);
    KvDbHardPointerId st;
    f->readHardPointerId(&st);
    mStyle = st;
    return f->filerStatus();
}

// ---- region ----------------------------------------------------------------------------
KvDbRegion::KvDbRegion() = default;
KvDbRegion::~KvDbRegion() = default;
Korv::ErrorStatus KvDbRegion::appendLoop(const KvArray<KvGePoint3d>& pts) {
    if (pts.length() < 3) return Korv::eBadInput;
    assertWriteEnabled();
    mLoops.emplace_back(pts.begin(), pts.end());
    return Korv::eOk;
}
Korv::ErrorStatus KvDbRegion::setNormal(const KvGeVector3d& n) { KV_SET(mNormal, n); }
Korv::ErrorStatus KvDbRegion::getArea(double& area) const {
    // Loops wind counter-clockwise about the normal; holes clockwise.
    area = 0;
    for (const auto& loop : mLoops) {
        KvGeVector3d s(0, 0, 0);
        for (size_t i = 0; i < loop.size(); ++i) {
            const KvGePoint3d& a = loop[i];
            const KvGePoint3d& b = loop[(i + 1) % loop.size()];
            s += KvGeVector3d(a.x, a.y, a.z).crossProduct(KvGeVector3d(b.x, b.y, b.z));
        }
        area += s.dotProduct(mNormal) / 2;
    }
    area = std::fabs(area);
    return Korv::eOk;
}
Korv::ErrorStatus KvDbRegion::explode(KvArray<void*>& out) const {
    for (const auto& loop : mLoops)
        for (size_t i = 0; i < loop.size(); ++i) addLine(out, loop[i], loop[(i + 1) % loop.size()], this);
    return Korv::eOk;
}
Korv::ErrorStatus KvDbRegion::transformBy(const KvGeMatrix3d& m) {
    assertWriteEnabled();
    for (auto& loop : mLoops)
        for (KvGePoint3d& p : loop) p.transformBy(m);
    KvGePoint3d o(0, 0, 0), n(mNormal.x, mNormal.y, mNormal.z);
    o.transformBy(m);
    n.transformBy(m);
    if ((n - o).length() > 0) mNormal = (n - o).normal();
    return Korv::eOk;
}
Korv::ErrorStatus KvDbRegion::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = KvDbEntity::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeVector3d(mNormal);
    f->writeUInt32(static_cast<uint32_t>(mLoops.size()));
    for (const auto& loop : mLoops) writePoints(f, loop);
    return f->filerStatus();
}
Korv::ErrorStatus KvDbRegion::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = KvDbEntity::dwgInFields(f); es != Korv::eOk) return es;
    f->readVector3d(&mNormal);
    uint32_t n = 0;
    mLoops.clear();
    if (f->readUInt32(&n) != Korv::eOk || n > 1000000)
        return f->filerStatus() != Korv::eOk ? f->filerStatus() : Korv::eBadInput;
    for (uint32_t i = 0; i < n; ++i) {
        std::vector<KvGePoint3d> loop;
        if (!readPoints(f, loop)) return f->filerStatus() != Korv::eOk ? f->filerStatus() : Korv::eBadInput;
        mLoops.push_back(std::move(loop));
    }
    return f->filerStatus();
}

// ---- solids and bodies -------------------------------------------------------------------
KvDbModelerEntity::KvDbModelerEntity() = default;
KvDbModelerEntity::~KvDbModelerEntity() = default;
Korv::ErrorStatus KvDbModelerEntity::setBody(const Volumod::Body& b) {
    assertWriteEnabled();
    mBody = b.copy();
    return Korv::eOk;
}
Korv::ErrorStatus KvDbModelerEntity::getSection(const KvGePlane& plane, KvDbRegion*& region) const {
    region = nullptr;
    if (mBody.isNull()) return Korv::eNotApplicable;
    Volumod::Plane vp(plane);
    if (!mBody.planeIntersectsBody(vp)) return Korv::eNotApplicable;
    Volumod::Body cut = mBody.copy();
    try {
        cut.section(vp, true);
    } catch (...) {
        return Korv::eModelerFailed;
    }
    KvGeVector3d n = plane.normal();
    KvDbRegion* r = new KvDbRegion();
    (void)r->setNormal(n); // values of a valid entity: accepted
    for (Volumod::Face* f = cut.faceList(); f; f = f->next()) {
        KvGeVector3d fn(f->plane().normal().x, f->plane().normal().y, f->plane().normal().z);
        if (!fn.isCodirectionalTo(n)) continue;
        bool inPlane = true;
        std::vector<std::vector<Volumod::Edge*>> loops;
        f->extractAllLoops(loops);
        for (auto& loop : loops)
            for (Volumod::Edge* e : loop) {
                Volumod::Point3d p = e->point();
                if (!plane.isOn(KvGePoint3d(p.x, p.y, p.z))) inPlane = false;
            }
        if (!inPlane) continue;
        for (auto& loop : loops) {
            KvArray<KvGePoint3d> pts;
            for (Volumod::Edge* e : loop) {
                if (e->isBridge()) continue;
                Volumod::Point3d p = e->point();
                pts.append(KvGePoint3d(p.x, p.y, p.z));
            }
            if (pts.length() >= 3) (void)r->appendLoop(pts); // new vertices of this entity: never refused
        }
    }
    if (r->isNull()) {
        delete r;
        return Korv::eNotApplicable;
    }
    region = r;
    return Korv::eOk;
}
Korv::ErrorStatus KvDbModelerEntity::transformBy(const KvGeMatrix3d& m) {
    assertWriteEnabled();
    mBody.transform(Volumod::Transf3d(m));
    return Korv::eOk;
}
Korv::ErrorStatus KvDbModelerEntity::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = KvDbEntity::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt32(mBody.faceCount());
    for (Volumod::Face* fc = mBody.faceList(); fc; fc = fc->next()) {
        f->writeInt32(fc->edgeCount());
        Volumod::Edge* e = fc->edgeLoop();
        for (int i = 0; i < fc->edgeCount() && e; ++i, e = e->next()) {
            Volumod::Point3d p = e->point();
            f->writePoint3d(KvGePoint3d(p.x, p.y, p.z));
        }
    }
    return f->filerStatus();
}
Korv::ErrorStatus KvDbModelerEntity::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = KvDbEntity::dwgInFields(f); es != Korv::eOk) return es;
    mBody.init(true);
    int32_t faces = 0;
    if (f->readInt32(&faces) != Korv::eOk) return f->filerStatus();
    if (faces < 0 || faces > 1000000) return Korv::eBadInput;
    std::vector<Volumod::Point3d> pts;
    for (int i = 0; i < faces; ++i) {
        int32_t n = 0;
        if (f->readInt32(&n) != Korv::eOk) return f->filerStatus();
        if (n < 3 || n > 1000000) {
            mBody.init(true);
            return Korv::eBadInput;
        }
        pts.assign(static_cast<size_t>(n), Volumod::Point3d());
        for (int k = 0; k < n; ++k) {
            KvGePoint3d p;
            if (f->readPoint3d(&p) != Korv::eOk) {
                mBody.init(true);
                return f->filerStatus();
            }
            pts[static_cast<size_t>(k)] = Volumod::Point3d(p.x, p.y, p.z);
        }
        new Volumod::Face(pts.data(), n, 0, false, &mBody);
    }
    if (faces > 0) mBody.stitchFaces();
    return f->filerStatus();
}

KvDb3dSolid::KvDb3dSolid() = default;
KvDb3dSolid::~KvDb3dSolid() = default;
KvDbBody::KvDbBody() = default;
KvDbBody::~KvDbBody() = default;

// ---- dimensions --------------------------------------------------------------------------
KvDbDimension::KvDbDimension() = default;
KvDbDimension::~KvDbDimension() = default;
Korv::ErrorStatus KvDbDimension::setDimBlockId(KvDbObjectId id) { KV_SET(mBlock, id); }
Korv::ErrorStatus KvDbDimension::setDimensionStyle(KvDbObjectId id) { KV_SET(mStyle, id); }
Korv::ErrorStatus KvDbDimension::setTextPosition(const KvGePoint3d& p) { KV_SET(mTextPos, p); }
Korv::ErrorStatus KvDbDimension::setDimensionText(const wchar_t* t) { KV_SET(mText, std::wstring(t ? t : L"")); }
Korv::ErrorStatus KvDbDimension::setDimensionTextStyle(KvDbObjectId id) { KV_SET(mTextStyle, id); }
KvDbObjectId KvDbDimension::arrowBlock(ArrowBlock which) const {
    assertReadEnabled();
    return which >= kArrowBoth && which <= kArrowLeader ? mArrows[which] : KvDbObjectId();
}
Korv::ErrorStatus KvDbDimension::setArrowBlock(ArrowBlock which, KvDbObjectId block) {
    if (which < kArrowBoth || which > kArrowLeader) return Korv::eBadInput;
    KV_SET(mArrows[which], block);
}
void KvDbDimension::dwgOutOverrides(KvDbDwgFiler* f) const {
    f->writeHardPointerId(mTextStyle);
    for (const KvDbObjectId& arrow : mArrows) f->writeHardPointerId(arrow);
}
void KvDbDimension::dwgInOverrides(KvDbDwgFiler* f) {
    mTextStyle = KvDbObjectId();
    for (KvDbObjectId& arrow : mArrows) arrow = KvDbObjectId();
    // Dimensions filed before they kept these end with their own fields.
    if (f->filerStatus() != Korv::eOk || f->bytesLeft() == 0) return;
    KvDbHardPointerId id;
    f->readHardPointerId(&id);
    mTextStyle = id;
    for (KvDbObjectId& arrow : mArrows) {
        KvDbHardPointerId block;
        f->readHardPointerId(&block);
        arrow = block;
    }
}
void KvDbDimension::drawnLines(std::vector<std::pair<KvGePoint3d, KvGePoint3d>>&) const {}
Korv::ErrorStatus KvDbDimension::explode(KvArray<void*>& out) const {
    KvDbBlockTableRecord* btr = nullptr;
    if (!mBlock.isNull() && kvdbOpenObject(btr, mBlock, KvDb::kForRead) == Korv::eOk) {
        KvDbObjectIdArray ids = btr->entityIds();
        btr->close();
        for (const KvDbObjectId& id : ids) {
            KvDbEntity* e = nullptr;
            if (kvdbOpenObject(e, id, KvDb::kForRead) != Korv::eOk) continue;
            if (KvDbEntity* c = KvDbEntity::cast(e->clone())) out.append(c);
            e->close();
        }
        return Korv::eOk;
    }
    std::vector<std::pair<KvGePoint3d, KvGePoint3d>> lines;
    drawnLines(lines);
    for (auto& l : lines) addLine(out, l.first, l.second, this);
    return Korv::eOk;
}
Korv::ErrorStatus KvDbDimension::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = KvDbEntity::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeHardPointerId(mBlock);
    f->writeHardPointerId(mStyle);
    f->writePoint3d(mTextPos);
    f->writeString(mText.c_str());
    f->writeVector3d(mNormal);
    return f->filerStatus();
}
Korv::ErrorStatus KvDbDimension::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = KvDbEntity::dwgInFields(f); es != Korv::eOk) return es;
    KvDbHardPointerId b, s;
    f->readHardPointerId(&b);
    f->readHardPointerId(&s);
    mBlock = b;
    mStyle = s;
    f->readPoint3d(&mTextPos);
    f->readString(mText);
    f->readVector3d(&mNormal);
    return f->filerStatus();
}

#define KVDB_LINEAR_DIMENSION_IMPL(CLASS)                                                                              \
    Korv::ErrorStatus CLASS::setXLine1Point(const KvGePoint3d& p) { KV_SET(mP1, p); }                                  \
    Korv::ErrorStatus CLASS::setXLine2Point(const KvGePoint3d& p) { KV_SET(mP2, p); }                                  \
    Korv::ErrorStatus CLASS::setDimLinePoint(const KvGePoint3d& p) { KV_SET(mDim, p); }                                \
    double CLASS::measurement() const {                                                                                \
        double a = direction();                                                                                        \
        KvGeVector3d d(std::cos(a), std::sin(a), 0);                                                                   \
        return std::fabs((mP2 - mP1).dotProduct(d));                                                                   \
    }                                                                                                                  \
    Korv::ErrorStatus CLASS::transformBy(const KvGeMatrix3d& m) {                                                      \
        assertWriteEnabled();                                                                                          \
        KvGePoint3d o(0, 0, 0), x(std::cos(mRotation), std::sin(mRotation), 0);                                        \
        o.transformBy(m);                                                                                              \
        x.transformBy(m);                                                                                              \
        mRotation = std::atan2(x.y - o.y, x.x - o.x);                                                                  \
        mP1.transformBy(m);                                                                                            \
        mP2.transformBy(m);                                                                                            \
        mDim.transformBy(m);                                                                                           \
        KvGePoint3d t = textPosition();                                                                                \
        t.transformBy(m);                                                                                              \
        (void)setTextPosition(t);                                                                                      \
        return Korv::eOk;                                                                                              \
    }                                                                                                                  \
    void CLASS::drawnLines(std::vector<std::pair<KvGePoint3d, KvGePoint3d>>& lines) const {                            \
        double a = direction();                                                                                        \
        KvGeVector3d d(std::cos(a), std::sin(a), 0);                                                                   \
        /* The dimension line runs along d through mDim; extension lines drop onto it. */                              \
        auto foot = [&](const KvGePoint3d& p) { return mDim + d * (p - mDim).dotProduct(d); };                         \
        KvGePoint3d f1 = foot(mP1), f2 = foot(mP2);                                                                    \
        lines.push_back({mP1, f1});                                                                                    \
        lines.push_back({mP2, f2});                                                                                    \
        lines.push_back({f1, f2});                                                                                     \
    }                                                                                                                  \
    Korv::ErrorStatus CLASS::dwgOutFields(KvDbDwgFiler* f) const {                                                     \
        if (Korv::ErrorStatus es = KvDbDimension::dwgOutFields(f); es != Korv::eOk) return es;                         \
        f->writePoint3d(mP1);                                                                                          \
        f->writePoint3d(mP2);                                                                                          \
        f->writePoint3d(mDim);                                                                                         \
        f->writeDouble(mRotation);                                                                                     \
        dwgOutOverrides(f);                                                                                            \
        return f->filerStatus();                                                                                       \
    }                                                                                                                  \
    Korv::ErrorStatus CLASS::dwgInFields(KvDbDwgFiler* f) {                                                            \
        if (Korv::ErrorStatus es = KvDbDimension::dwgInFields(f); es != Korv::eOk) return es;                          \
        f->readPoint3d(&mP1);                                                                                          \
        f->readPoint3d(&mP2);                                                                                          \
        f->readPoint3d(&mDim);                                                                                         \
        f->readDouble(&mRotation);                                                                                     \
        dwgInOverrides(f);                                                                                             \
        return f->filerStatus();                                                                                       \
    }

KVDB_LINEAR_DIMENSION_IMPL(KvDbRotatedDimension)
KVDB_LINEAR_DIMENSION_IMPL(KvDbAlignedDimension)
#undef KVDB_LINEAR_DIMENSION_IMPL

KvDbRotatedDimension::KvDbRotatedDimension() = default;
KvDbRotatedDimension::KvDbRotatedDimension(double rotation, const KvGePoint3d& p1, const KvGePoint3d& p2,
                                           const KvGePoint3d& dim, const wchar_t* text, KvDbObjectId style) {
    mRotation = rotation;
    mP1 = p1;
    mP2 = p2;
    mDim = dim;
    (void)setDimensionText(text);   // values of a valid entity: accepted
    (void)setDimensionStyle(style); // values of a valid entity: accepted
}
KvDbRotatedDimension::~KvDbRotatedDimension() = default;
Korv::ErrorStatus KvDbRotatedDimension::setRotation(double r) { KV_SET(mRotation, r); }
double KvDbRotatedDimension::direction() const { return mRotation; }

KvDbAlignedDimension::KvDbAlignedDimension() = default;
KvDbAlignedDimension::KvDbAlignedDimension(const KvGePoint3d& p1, const KvGePoint3d& p2, const KvGePoint3d& dim,
                                           const wchar_t* text, KvDbObjectId style) {
    mP1 = p1;
    mP2 = p2;
    mDim = dim;
    (void)setDimensionText(text);   // values of a valid entity: accepted
    (void)setDimensionStyle(style); // values of a valid entity: accepted
}
KvDbAlignedDimension::~KvDbAlignedDimension() = default;
double KvDbAlignedDimension::direction() const { return std::atan2(mP2.y - mP1.y, mP2.x - mP1.x); }
