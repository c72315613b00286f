/// \file Cross-section shapes of regular structural members and their column, beam and slab
/// bodies.
#include "ZevaWindowDb/QzStructureShape.h"

#include <cmath>
#include <vector>

#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbObject.h"
#include "kvge/KvGeCircArc3d.h"
#include "kvge/KvGeEllipArc3d.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGeTol.h"
#include "qelarch/QelDbProfileDef.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeProfileExtrude.h"
#include "volumod/Body.h"
#include "volumod/Epsilon.h"

namespace {

double shapeMetres(double metres) {
    QzDbUtils::transfFromMetersInDWGUnit(metres);
    return metres;
}

const Volumod::Line3d& shapeZAxis() {
    static const Volumod::Line3d axis(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(0, 0, 1));
    return axis;
}

// The outline extruded from its plane along the vector; the modeller's failures become 153.
Korv::ErrorStatus shapeExtrude(const KvArray<KvGePoint3d>& outline, const Volumod::Vector3d& normal,
                               const Volumod::Vector3d& vector, Volumod::Body& body) {
    std::vector<Volumod::Point3d> points;
    for (int i = 0; i < outline.length(); ++i) points.emplace_back(outline[i].x, outline[i].y, outline[i].z);
    body = Volumod::Body::extrusion(points.data(), nullptr, static_cast<int>(points.size()), normal, vector);
    return body.isNull() ? Korv::eModelerFailed : Korv::eOk;
}

void shapeSetOutline(KvArray<KvGePoint3d>& outline, KvArray<double>& bulges, const std::vector<KvGePoint3d>& points) {
    outline = KvArray<KvGePoint3d>();
    bulges = KvArray<double>();
    for (const KvGePoint3d& p : points) {
        outline.append(p);
        bulges.append(0.0);
    }
}

// The I-section's twelve vertices: bars of thickness t at x = ±a/2, the web along y = 0,
// b across.
std::vector<KvGePoint3d> shapeIOutline(double a, double b, double t) {
    return {{-a / 2 + t, b / 2, 0},  {-a / 2 + t, t / 2, 0},  {a / 2 - t, t / 2, 0},  {a / 2 - t, b / 2, 0},
            {a / 2, b / 2, 0},       {a / 2, -b / 2, 0},      {a / 2 - t, -b / 2, 0}, {a / 2 - t, -t / 2, 0},
            {-a / 2 + t, -t / 2, 0}, {-a / 2 + t, -b / 2, 0}, {-a / 2, -b / 2, 0},    {-a / 2, b / 2, 0}};
}

} // namespace

// ---- base -------------------------------------------------------------------------------------

QzStructureShape::QzStructureShape(double width, double depth, double thickness)
    : mDepth(shapeMetres(depth)), mWidth(shapeMetres(width)), mThickness(shapeMetres(thickness)) {}

QzStructureShape::~QzStructureShape() = default;

bool QzStructureShape::isTooSmall(double size) { return std::fabs(size - 1e-6) <= 1e-6; }

Korv::ErrorStatus QzStructureShape::copy(const QzStructureShape* other) {
    if (other == nullptr) return Korv::eBadInput;
    mDepth = other->mDepth, mHeight = other->mHeight, mWidth = other->mWidth, mThickness = other->mThickness;
    return Korv::eOk;
}

void QzStructureShape::setConstraintParam(double& /*value*/) const {}

void QzStructureShape::clearOutputs(Volumod::Body& body, KvArray<KvGePoint3d>& outline, KvArray<double>& bulges) {
    body.init(true);
    outline = KvArray<KvGePoint3d>();
    bulges = KvArray<double>();
}

Korv::ErrorStatus QzStructureShape::columnEngine(double, Volumod::Body& body, KvArray<KvGePoint3d>& outline,
                                                 KvArray<double>& bulges) const {
    clearOutputs(body, outline, bulges);
    return Korv::eOk;
}

Korv::ErrorStatus QzStructureShape::beamEngine(double length, Volumod::Body& body, KvArray<KvGePoint3d>& outline,
                                               KvArray<double>& bulges) const {
    return QzStructureShape::columnEngine(length, body, outline, bulges);
}

Korv::ErrorStatus QzStructureShape::setDepth(double value) {
    if (value < 0.0) return Korv::eEndOfFile; // 29: a negative size
    mDepth = value;
    return Korv::eOk;
}
Korv::ErrorStatus QzStructureShape::setWidth(double value) {
    if (value < 0.0) return Korv::eEndOfFile;
    mWidth = value;
    return Korv::eOk;
}
Korv::ErrorStatus QzStructureShape::setThickness(double value) {
    if (value < 0.0) return Korv::eEndOfFile;
    mThickness = value;
    return Korv::eOk;
}
Korv::ErrorStatus QzStructureShape::setHeight(double value) {
    mHeight = value;
    return Korv::eOk;
}
Korv::ErrorStatus QzStructureShape::setDirection(const KvGeVector3d& direction) {
    mDirection = direction;
    return Korv::eOk;
}

void QzStructureShape::transformBy(KvArray<KvGePoint3d>& points, const KvGeMatrix3d& matrix) const {
    for (int i = 0; i < points.length(); ++i) points[i] = matrix * points[i];
}

double QzStructureShape::directionAngle() const {
    if (mDirection.length() < 1e-12) return 0.0; // a zero direction turns nothing
    const KvGeVector3d y(0, 1, 0);
    return mDirection.x > 0 ? KvGe::kPi + (-mDirection).angleTo(y) : mDirection.angleTo(y);
}

// ---- circle -----------------------------------------------------------------------------------

QzStructureShapeCircular::QzStructureShapeCircular() : QzStructureShape(0.05, 0.05, 0.0) {}

Korv::ErrorStatus QzStructureShapeCircular::columnEngine(double length, Volumod::Body& body,
                                                         KvArray<KvGePoint3d>& outline, KvArray<double>& bulges) const {
    const QzTolerance tolerance;
    const double r = radius();
    if (isTooSmall(r)) return Korv::eModelerFailed;
    clearOutputs(body, outline, bulges);
    // The circle starts at +X (its reference direction about +Z).
    const KvGeCircArc3d circle(KvGePoint3d(0, 0, 0), KvGeVector3d(0, 0, 1), r);
    try {
        body = Volumod::Body::cylinder(Volumod::Line3d(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(0, 0, length)),
                                       circle.radius(), 20);
    } catch (...) {
        body.init(true);
        return Korv::eModelerFailed;
    }
    const double bulge = -std::tan((180.0 * KvGe::kPi / 180.0) / 4.0);
    outline.append(circle.evalPoint(0.0));
    outline.append(circle.evalPoint(KvGe::kPi));
    bulges.append(bulge);
    bulges.append(bulge);
    return Korv::eOk;
}

// ---- ellipse ----------------------------------------------------------------------------------

QzStructureShapeElliptical::QzStructureShapeElliptical() : QzStructureShape(1.0, 0.5, 0.0) {}

Korv::ErrorStatus QzStructureShapeElliptical::columnEngine(double length, Volumod::Body& body,
                                                           KvArray<KvGePoint3d>& outline,
                                                           KvArray<double>& bulges) const {
    const QzTolerance tolerance;
    const double a = majorRadius(), b = minorRadius();
    if (isTooSmall(a) || isTooSmall(b)) return Korv::eModelerFailed;
    clearOutputs(body, outline, bulges);
    const KvGeVector3d major(1, 0, 0);
    const KvGeEllipArc3d ellipse(KvGePoint3d(0, 0, 0), major, major.crossProduct(KvGeVector3d(0, 0, 1)), a, b);
    const double total = ellipse.length(0.0, KvGe::kTwoPi);
    const double step = total / 20.0;
    // The parameter at an arc length from parameter 0, by bisection on the curve's length.
    auto paramAt = [&](double s) {
        double lo = 0.0, hi = KvGe::kTwoPi;
        for (int i = 0; i < 60; ++i) {
            const double mid = (lo + hi) / 2.0;
            (ellipse.length(0.0, mid) < s ? lo : hi) = mid;
        }
        return (lo + hi) / 2.0;
    };
    for (int k = 0; k <= 20; ++k) {
        const double s = k * step;
        if (s > total) break;
        outline.append(ellipse.evalPoint(paramAt(s)));
    }
    if (outline.length() > 1 && outline.last().isEqualTo(outline.first())) outline.removeLast();
    for (int i = 0; i < outline.length(); ++i) bulges.append(0.0);
    try {
        return shapeExtrude(outline, Volumod::Vector3d(0, 0, 1), Volumod::Vector3d(0, 0, length), body);
    } catch (...) {
        body.init(true);
        return Korv::eModelerFailed;
    }
}

// ---- rectangle --------------------------------------------------------------------------------

QzStructureShapeRectangular::QzStructureShapeRectangular() : QzStructureShape(0.24, 0.24, 0.0) {}

Korv::ErrorStatus QzStructureShapeRectangular::columnEngine(double length, Volumod::Body& body,
                                                            KvArray<KvGePoint3d>& outline,
                                                            KvArray<double>& bulges) const {
    const QzTolerance tolerance;
    clearOutputs(body, outline, bulges);
    const double w = width(), d = depth();
    if (isTooSmall(w) || isTooSmall(d)) return Korv::eModelerFailed;
    shapeSetOutline(outline, bulges, {{d / 2, -w / 2, 0}, {d / 2, w / 2, 0}, {-d / 2, w / 2, 0}, {-d / 2, -w / 2, 0}});
    try {
        Korv::ErrorStatus es = Korv::eModelerFailed;
        try {
            es = shapeExtrude(outline, Volumod::Vector3d(0, 0, 1), Volumod::Vector3d(0, 0, length), body);
        } catch (const Volumod::ErrorCode&) {}
        if (es != Korv::eOk) {
            // Once more with the finest epsilon (a section of a few millionths merges its
            // corners otherwise); the tolerance puts the epsilon back.
            Volumod::setEpsAbs(1e-12);
            es = shapeExtrude(outline, Volumod::Vector3d(0, 0, 1), Volumod::Vector3d(0, 0, length), body);
        }
        return es;
    } catch (...) {
        body.init(true);
        return Korv::eModelerFailed;
    }
}

Korv::ErrorStatus QzStructureShapeRectangular::beamEngine(double length, Volumod::Body& body,
                                                          KvArray<KvGePoint3d>& outline,
                                                          KvArray<double>& bulges) const {
    const QzTolerance tolerance;
    const double w = width(), d = depth();
    if (isTooSmall(w) || isTooSmall(d)) return Korv::eModelerFailed;
    const double angle = directionAngle();
    clearOutputs(body, outline, bulges);
    shapeSetOutline(outline, bulges, {{d / 2, -w / 2, 0}, {d / 2, w / 2, 0}, {-d / 2, w / 2, 0}, {-d / 2, -w / 2, 0}});
    transformBy(outline, KvGeMatrix3d::rotation(-KvGe::kHalfPi, KvGeVector3d(1, 0, 0)));
    try {
        const Korv::ErrorStatus es =
            shapeExtrude(outline, Volumod::Vector3d(0, -1, 0), Volumod::Vector3d(0, length, 0), body);
        if (es == Korv::eOk) body.rotate(shapeZAxis(), angle);
        return es;
    } catch (...) {
        body.init(true);
        return Korv::eModelerFailed;
    }
}

// ---- I-section --------------------------------------------------------------------------------

QzStructureShapeIBeam::QzStructureShapeIBeam() : QzStructureShape(0.1, 0.05, 0.07) {}

Korv::ErrorStatus QzStructureShapeIBeam::columnEngine(double length, Volumod::Body& body, KvArray<KvGePoint3d>& outline,
                                                      KvArray<double>& bulges) const {
    KvDbDatabase* db = kvdbHostApplicationServices() ? kvdbHostApplicationServices()->workingDatabase() : nullptr;
    const QzTolerance tolerance(db, 1e-5, 1e-6, 1e-11);
    clearOutputs(body, outline, bulges);
    const double w = width(), d = depth(), t = thickness();
    if (isTooSmall(d) || isTooSmall(w) || isTooSmall(t)) return Korv::eModelerFailed;
    shapeSetOutline(outline, bulges, shapeIOutline(d, w, t));
    try {
        const Korv::ErrorStatus es =
            shapeExtrude(outline, Volumod::Vector3d(0, 0, 1), Volumod::Vector3d(0, 0, length), body);
        if (es == Korv::eOk) body.rotate(shapeZAxis(), KvGe::kHalfPi); // the body only, not the outline
        return es;
    } catch (...) {
        body.init(true);
        return Korv::eModelerFailed;
    }
}

Korv::ErrorStatus QzStructureShapeIBeam::beamEngine(double length, Volumod::Body& body, KvArray<KvGePoint3d>& outline,
                                                    KvArray<double>& bulges) const {
    const QzTolerance tolerance;
    const double w = width(), d = depth(), t = thickness();
    if (isTooSmall(d) || isTooSmall(w) || isTooSmall(t)) return Korv::eModelerFailed;
    const double angle = directionAngle();
    clearOutputs(body, outline, bulges);
    shapeSetOutline(outline, bulges, shapeIOutline(w, d, t));
    const KvGeMatrix3d m = KvGeMatrix3d::rotation(-KvGe::kHalfPi, KvGeVector3d(1, 0, 0)) *
                           KvGeMatrix3d::rotation(-KvGe::kHalfPi, KvGeVector3d(0, 0, 1));
    transformBy(outline, m);
    try {
        const Korv::ErrorStatus es =
            shapeExtrude(outline, Volumod::Vector3d(0, -1, 0), Volumod::Vector3d(0, length, 0), body);
        if (es == Korv::eOk) body.rotate(shapeZAxis(), angle);
        return es;
    } catch (...) {
        body.init(true);
        return Korv::eModelerFailed;
    }
}

// ---- custom profile ---------------------------------------------------------------------------

Korv::ErrorStatus QzStructureShapeCustom::setProfileId(const KvDbObjectId& id) {
    if (!id.isValid()) return Korv::eBadInput;
    mProfileId = id;
    return Korv::eOk;
}

Korv::ErrorStatus QzStructureShapeCustom::copy(const QzStructureShape* other) {
    const auto* custom = dynamic_cast<const QzStructureShapeCustom*>(other);
    if (custom == nullptr) return Korv::eBadInput;
    (void)QzStructureShape::copy(other); // not null
    mProfileId = custom->mProfileId;
    return Korv::eOk;
}

Korv::ErrorStatus QzStructureShapeCustom::profileBody(double length, bool ownSize, Volumod::Body& body) const {
    body.init(true);
    QelDbProfileDef* def = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(def, mProfileId, KvDb::kForRead); es != Korv::eOk) return es;
    QelGeProfile profile(def->profile());
    def->close();
    if (!ownSize) (void)profile.resize(width(), depth()); // a profile without extents keeps its size
    const KvGePoint2d q = profile.referencePoint();
    const Korv::ErrorStatus es = qelprofile::profileBody(profile, KvGeVector3d(0, 0, length), -1.0, 128, false, body);
    if (es == Korv::eOk) body.translate(Volumod::Vector3d(-q.x, -q.y, 0.0));
    return es;
}

Korv::ErrorStatus QzStructureShapeCustom::columnEngine(double length, Volumod::Body& body,
                                                       KvArray<KvGePoint3d>& outline, KvArray<double>& bulges) const {
    if (!mProfileId.isValid()) return Korv::eNullId;
    const QzTolerance tolerance;
    clearOutputs(body, outline, bulges);
    const Korv::ErrorStatus es = profileBody(length, false, body);
    if (es == Korv::eOk) body.rotate(shapeZAxis(), KvGe::kPi);
    return es;
}

Korv::ErrorStatus QzStructureShapeCustom::beamEngine(double length, Volumod::Body& body, KvArray<KvGePoint3d>& outline,
                                                     KvArray<double>& bulges) const {
    const QzTolerance tolerance;
    const double angle = directionAngle();
    clearOutputs(body, outline, bulges);
    const Korv::ErrorStatus es = profileBody(length, false, body);
    if (es == Korv::eOk) {
        body.rotate(Volumod::Line3d(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(1, 0, 0)), -KvGe::kHalfPi);
        body.rotate(shapeZAxis(), angle);
    }
    return es;
}

Korv::ErrorStatus QzStructureShapeCustom::slabEngine(double thickness, Volumod::Body& body) const {
    return profileBody(thickness, true, body);
}
