/// \file Locating a dormer on its master roof: the working lengths and directions, the
/// reference points of each shape, the dormer's width along its walls, the top point where its
/// ridge meets the roof, and the placement checks.
#include <cmath>

#include "JnDbDormerRoofManagerImp.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaRoofDb/JnDbDormerData.h"
#include "ZevaRoofDb/JnDbDormerWallManager.h"
#include "kvge/KvGeLinearEnt3d.h"

namespace {
constexpr double kRightAngle = 1.5707963267948966;

bool roofExceeds(double a, double b) { return QzDbGeometryUtils::compareDouble(a, b, 0) > 0; }
bool nearZero(double a) { return QzDbGeometryUtils::compareDouble(a, 0.0, 0) == 0; }

// The two lengths of a run at an angle: slope = a / cos(g), other = slope * sin(g).
void runPair(double a, double g, double& slope, double& other) {
    slope = a / std::cos(g);
    other = slope * std::sin(g);
}

double planGap(const KvGePoint3d& a, const KvGePoint3d& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The first hit of the ray from p along d on the body: 0 and the point, 15 without a body or hit.
Korv::ErrorStatus castRoofRay(Volumod::Body& body, const KvGePoint3d& p, const KvGeVector3d& d, KvGePoint3d& hit) {
    if (body.isNull()) return Korv::eNothingThere;
    Volumod::Line3d line(p, d);
    Volumod::Point3d at;
    Volumod::Entity* entity = nullptr;
    Volumod::Face* face = nullptr;
    const Korv::ErrorStatus es = QzDbBodyUtils::intersect(line, body, at, entity, face);
    if (es == Korv::eOk) hit = at;
    return es;
}

bool finiteAt(const KvGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
bool workable(double v) { return std::isfinite(v) && std::fabs(v) < 1e9; }
} // namespace

Korv::ErrorStatus JnDbDormerRoofManager::checkElevations(const JnDbDormerData& data) {
    const JnDbDormerRoofData& roof = data.roofData();
    const double se = roof.sideElevation(), fe = roof.frontElevation();
    switch (data.shape()) {
    case ZevaDbDormer::kHip: return roofExceeds(se, fe) ? zr::eSideNotBelowFront : Korv::eOk;
    // The double hip's lower hips and the trapezoid's side slopes rise by fe - se: with none,
    // the planes at the knee or the slopes' runs have nothing to be built from.
    case ZevaDbDormer::kDoubleHip:
    case ZevaDbDormer::kTrapezoid:
        return QzDbGeometryUtils::compareDouble(se, fe, 0) >= 0 ? zr::eSideNotBelowFront : Korv::eOk;
    // The arch rises by fe - se over its sides: with no rise there is no arch to build. Its sheet
    // shows the rise and the sides' elevation under other names, so the text names the rise.
    case ZevaDbDormer::kCompass:
        return QzDbGeometryUtils::compareDouble(se, fe, 0) >= 0 ? zr::eRiseNotPositive : Korv::eOk;
    default: return Korv::eOk;
    }
}

Korv::ErrorStatus JnDbDormerRoofManagerImp::updateDormerData(JnDbDormerData& data) {
    const JnDbDormerRoofData roof = data.roofData();
    const double t = roof.thickness(), fe = roof.frontElevation(), se = roof.sideElevation();
    const double f1 = roof.front1stAngle(), s1 = roof.side1stAngle();
    const double fa = QzDbGeometryUtils::compareDouble(f1, kRightAngle, 0) == 0 ? roof.front2ndAngle() : f1;
    runPair(roof.frontExtention(), fa, mFrontOverhangSlope, mFrontOverhangDrop);
    runPair(roof.sideExtention(), s1, mSideOverhangSlope, mSideOverhangDrop);
    runPair(fe - se, kRightAngle - s1, mSideRiseSlope, mSideRiseRun);
    runPair(t, kRightAngle - s1, mSideThicknessRun, mSideThicknessOffset);
    runPair(t, kRightAngle - fa, mFrontThicknessRun, mFrontThicknessOffset);
    if (data.shape() == ZevaDbDormer::kDoubleHip) {
        mHipRise = fe - se;
        runPair(mHipRise, kRightAngle - s1, mHipRiseSlope, mHipRiseRun);
        mUpperRun = data.length() / 2 - mHipRiseRun;
        runPair(mUpperRun, roof.side2ndAngle(), mUpperSlope, mUpperRise);
        runPair(mHipRise, kRightAngle - fa, mHipFrontSlope, mHipFrontRun);
        runPair(mUpperRise, kRightAngle - roof.front2ndAngle(), mUpperFrontSlope, mUpperFrontRun);
    }
    mPlumbEaves = roof.eaveType() == JnDbDormerRoofData::kEaveType2;
    if (data.selectedFaces().GetSize() > 0 && data.selectedFaces()[0] != nullptr)
        mRoofFaceNormal = data.selectedFaces()[0]->plane().normal();
    if (mRoofFaceNormal.length() > 0) mRoofFaceNormal.normalize();
    mEaveDirection = mRoofFaceNormal.perpVector();
    if (mEaveDirection.length() > 0) mEaveDirection.normalize();
    mDepthDirection = mEaveDirection.perpVector();
    if (mDepthDirection.length() > 0) mDepthDirection.normalize();
    return Korv::eOk;
}

// Lengths that would put infinities or absurd sizes into the modeler (a zero or right angle
// under a sine, cosine or tangent, coincident base points, no roof face direction) make the
// state unusable.
bool JnDbDormerRoofManagerImp::stateIsUsable(const JnDbDormerData& data) const {
    if (data.firstPointTransf().distanceTo(data.secondPointTransf()) < 1e-9 || !workable(data.length()) ||
        data.length() <= 1e-9)
        return false;
    if (mEaveDirection.length() < 0.5 || mDepthDirection.length() < 0.5) return false;
    const int shape = data.shape();
    // An arch has neither side nor front slopes, a shed (one slab) no side slopes: their angles
    // may be left at 0 (as a new user's settings leave them), where the runs taken from them have
    // no length.
    const bool arched = shape == ZevaDbDormer::kRound || shape == ZevaDbDormer::kCompass;
    if (!arched)
        for (double v : {mFrontOverhangDrop, mFrontOverhangSlope})
            if (!workable(v)) return false;
    if (!arched && shape != ZevaDbDormer::kShaded)
        for (double v : {mSideThicknessRun, mSideThicknessOffset, mSideOverhangSlope, mSideOverhangDrop, mSideRiseSlope,
                         mSideRiseRun})
            if (!workable(v)) return false;
    // A gable, a triangle or an arch has no front slope: its front angle may be left at 0, where
    // the front's thickness run has no length.
    if (shape == ZevaDbDormer::kShaded || shape == ZevaDbDormer::kTrapezoid || shape == ZevaDbDormer::kHip ||
        shape == ZevaDbDormer::kDoubleHip)
        for (double v : {mFrontThicknessRun, mFrontThicknessOffset})
            if (!workable(v)) return false;
    if (data.shape() == ZevaDbDormer::kDoubleHip)
        for (double v : {mHipRise, mHipRiseSlope, mHipRiseRun, mUpperRise, mUpperSlope, mUpperRun, mHipFrontSlope,
                         mHipFrontRun, mUpperFrontSlope, mUpperFrontRun})
            if (!workable(v)) return false;
    return finiteAt(mRidgeFrontPoint) && finiteAt(mRidgeFrontTopPoint) &&
           workable(mRidgeFrontTopPoint.z - mRidgeFrontPoint.z);
}

Korv::ErrorStatus JnDbDormerRoofManagerImp::calculateWallWidth(const KvGePoint3d& start, const KvGeVector3d& direction,
                                                               JnDbDormerData& data, const KvGePoint3d& first,
                                                               const KvGePoint3d& second, bool straight) {
    double w = 0.0;
    const JnDbDormerWallData& walls = data.sideWalls();
    if (!JnDbDormerWallManager::instance().getStyleWidth(walls.wallStyleId(), walls.baseWidth(), w)) w = 0.0;
    Volumod::Body roof;
    if (!nearZero(w)) {
        roof = data.masterRoofBody().copy();
        if (walls.justifyType() == 1) w /= 2;
        else if (walls.justifyType() == 0) w = 0;
    }
    KvGePoint3d p = start + mEaveDirection * w;
    const KvGeLine3d vertical(p, zr::dormer_roof::kUp);
    const KvGePoint3d end = second == KvGePoint3d::kOrigin ? mRidgeFrontPoint : second;
    if (straight) {
        const KvGeVector3d d = end - first;
        if (d.length() > 1e-12 && !d.isParallelTo(zr::dormer_roof::kUp)) {
            KvGePoint3d at;
            if (!vertical.intersectWith(KvGeLine3d(first, end), at)) return zr::eWallsWiderThanDormer;
            p = at;
        }
    } else {
        // The circle through first, R and the end point, met by the vertical line.
        const KvGeVector3d a = mRidgeFrontPoint - first, b = end - first;
        const KvGeVector3d n = a.crossProduct(b);
        if (n.length() > 1e-12) {
            const KvGeVector3d toCentre =
                (n.crossProduct(a) * b.dotProduct(b) + b.crossProduct(n) * a.dotProduct(a)) / (2 * n.dotProduct(n));
            const KvGePoint3d c = first + toCentre;
            const double r = toCentre.length();
            // |p + Z s - c|^2 = r^2
            const KvGeVector3d pc = p - c;
            const double half = pc.z, q = pc.dotProduct(pc) - r * r, disc = half * half - q;
            if (disc < 0) return zr::eWallsWiderThanDormer;
            const double s1 = -half - std::sqrt(disc), s2 = -half + std::sqrt(disc);
            p = p + zr::dormer_roof::kUp * (s2 > s1 ? s2 : s1);
        }
    }
    KvGePoint3d hit;
    const Korv::ErrorStatus es = castRoofRay(roof, p, direction, hit);
    if (es == Korv::eOk) data.setWidth(planGap(p, hit));
    return es;
}

Korv::ErrorStatus JnDbDormerRoofManagerImp::getDormerTopBottomPoints(JnDbDormerData& data, KvGePoint3d& top,
                                                                     KvGePoint3d& bottom, KvGePoint3d* front) {
    mStateUsable = false;
    JnDbDormerRoofData& roof = data.roofData();
    const double L = data.length(), t = roof.thickness(), s1 = roof.side1stAngle(), f1 = roof.front1stAngle();
    const double rise = (L / 2) / std::cos(s1) * std::sin(s1);
    zr::DormerTolerance tolerance;
    (void)updateDormerData(data);
    const KvGeVector3d U = mEaveDirection, W = mDepthDirection;
    data.setWallsDirection(KvGeVector2d(W.x, W.y));

    KvGePoint3d FS = data.firstPointTransf(), FE = data.secondPointTransf();
    KvGeVector3d d = FE - FS;
    if (d.length() > 0) d.normalize();
    if (!d.isEqualTo(U)) std::swap(FS, FE);

    const int shape = data.shape();
    if (shape < 0 || shape > 7) return Korv::eOk;
    // Nothing to place the dormer on.
    if (data.masterRoofBody().isNull()) return Korv::eNothingThere;
    Volumod::Body body = data.masterRoofBody().copy();
    const double roofTop = body.interval(10 * Volumod::gEpsAbs).upper().z;

    double fe = roof.frontElevation(), se = roof.sideElevation();
    KvGePoint3d& R = mRidgeFrontPoint;
    KvGePoint3d& Rt = mRidgeFrontTopPoint;
    const KvGeVector3d slopeDir = (W * std::cos(f1) + zr::dormer_roof::kUp * std::sin(f1)).normal();
    switch (shape) {
    case ZevaDbDormer::kShaded:
    case ZevaDbDormer::kTrapezoid:
        R = FS + zr::dormer_roof::kUp * fe + (shape == ZevaDbDormer::kTrapezoid ? U * mSideRiseRun : KvGeVector3d());
        Rt = R + zr::dormer_roof::kUp * (t / std::cos(f1));
        mFrontSlopeDirection = slopeDir;
        break;
    case ZevaDbDormer::kTriangle:
        R = FS + zr::dormer_roof::kUp * rise + U * (L / 2);
        Rt = R + zr::dormer_roof::kUp * (t / std::cos(s1));
        break;
    case ZevaDbDormer::kGable:
        roof.setSideElevation(roof.frontElevation());
        se = fe;
        [[fallthrough]];
    case ZevaDbDormer::kHip:
        R = FS + zr::dormer_roof::kUp * (rise + se) + U * (L / 2);
        Rt = R + zr::dormer_roof::kUp * (t / std::cos(s1));
        break;
    case ZevaDbDormer::kDoubleHip:
        R = FS + zr::dormer_roof::kUp * (mUpperRise + fe) + U * (L / 2);
        Rt = R + zr::dormer_roof::kUp * (t / std::cos(roof.side2ndAngle()));
        break;
    default: // round and compass
        R = FS + zr::dormer_roof::kUp * fe + U * (L / 2);
        Rt = R + zr::dormer_roof::kUp * t;
        break;
    }
    if (!stateIsUsable(data)) return zr::dormer_roof::kFailed;
    mStateUsable = true;

    // The width along the walls; its statuses do not count.
    switch (shape) {
    case ZevaDbDormer::kShaded: (void)calculateWallWidth(R, mFrontSlopeDirection, data, R + U, R, true); break;
    case ZevaDbDormer::kTrapezoid: {
        (void)calculateWallWidth(FS + zr::dormer_roof::kUp * se, mFrontSlopeDirection, data,
                                 FS + zr::dormer_roof::kUp * se, R, true);
        const double w1 = data.width();
        (void)calculateWallWidth(R, mFrontSlopeDirection, data, R + U, R, true);
        if (w1 < data.width()) data.setWidth(w1);
        roof.setCalculatedWidth(L - 2 * (mSideRiseRun - t / std::cos(s1 / 2) * std::sin(s1 / 2)));
        break;
    }
    case ZevaDbDormer::kTriangle: (void)calculateWallWidth(FS, W, data, FS, R, true); break;
    case ZevaDbDormer::kGable:
    case ZevaDbDormer::kHip:
        (void)calculateWallWidth(FS + zr::dormer_roof::kUp * se, W, data, FS + zr::dormer_roof::kUp * se, R, true);
        break;
    case ZevaDbDormer::kDoubleHip: {
        const KvGePoint3d C = FS + zr::dormer_roof::kUp * fe + U * mHipRiseRun;
        (void)calculateWallWidth(FS + zr::dormer_roof::kUp * se, W, data, FS + zr::dormer_roof::kUp * se, C, true);
        const double w1 = data.width();
        (void)calculateWallWidth(C, W, data, C, R, true);
        if (w1 < data.width()) data.setWidth(w1);
        break;
    }
    case ZevaDbDormer::kRound: (void)calculateWallWidth(FS, W, data, FS, FE, false); break;
    default:
        (void)calculateWallWidth(FS + zr::dormer_roof::kUp * se, W, data, FS + zr::dormer_roof::kUp * se,
                                 FE + zr::dormer_roof::kUp * se, false);
        break;
    }

    // The top point.
    KvGePoint3d hit;
    Korv::ErrorStatus ray = Korv::eOk;
    if (shape == ZevaDbDormer::kShaded || shape == ZevaDbDormer::kTrapezoid) {
        ray = castRoofRay(body, Rt, mFrontSlopeDirection, hit);
    } else if (shape == ZevaDbDormer::kHip || shape == ZevaDbDormer::kDoubleHip) {
        KvGePoint3d S;
        if (shape == ZevaDbDormer::kHip) {
            mFrontSlopeDirection = slopeDir;
            S = FS + zr::dormer_roof::kUp * se + U * (L / 2);
        } else {
            const bool vertical = QzDbGeometryUtils::compareDouble(f1, kRightAngle, 0) == 0;
            const double a = vertical ? f1 : roof.front2ndAngle();
            mFrontSlopeDirection = (W * std::cos(a) + zr::dormer_roof::kUp * std::sin(a)).normal();
            S = vertical ? midPoint(FS, FE) : FS + zr::dormer_roof::kUp * fe + U * (L / 2) + W * mHipFrontRun;
        }
        KvGeVector3d D = mFrontSlopeDirection, across = U;
        const KvGeVector3d n = orientedPlaneNormal(S, D, across, true);
        S = S + n * t;
        ray = castRoofRay(body, S, mFrontSlopeDirection, hit);
        if (ray != Korv::eOk || QzDbGeometryUtils::compareDouble(hit.z, Rt.z, 0) >= 0)
            ray = castRoofRay(body, Rt, W, hit);
    } else {
        ray = castRoofRay(body, Rt, W, hit);
    }
    top = hit;
    mRoofContactPoint = hit;
    bottom = FS;
    if (front != nullptr)
        *front =
            (shape == ZevaDbDormer::kHip || shape == ZevaDbDormer::kDoubleHip) ? FS + zr::dormer_roof::kUp * se : R;
    if ((shape == ZevaDbDormer::kTriangle || shape == ZevaDbDormer::kRound) && nearZero(data.width()))
        data.setWidth(planGap(R, hit));

    switch (shape) {
    case ZevaDbDormer::kShaded:
        if (roofExceeds(Rt.z, roofTop)) return zr::eFrontAboveMainRidge;
        return ray != Korv::eOk ? zr::eNoFaceBelowRidge : Korv::eOk;
    case ZevaDbDormer::kTrapezoid:
        if (roofExceeds(2 * mSideRiseRun, L)) return zr::eSideSlopesLongerThanBase;
        if (Korv::ErrorStatus es = checkElevations(data); es != Korv::eOk) return es;
        if (roofExceeds(Rt.z, roofTop)) return zr::eFrontAboveMainRidge;
        return ray != Korv::eOk ? zr::eNoFaceUnderDormer : Korv::eOk;
    case ZevaDbDormer::kTriangle: return roofExceeds(Rt.z, roofTop) ? zr::eNoFaceBelowRidge : ray;
    case ZevaDbDormer::kGable:
        if (roofExceeds(FS.z + se, roofTop)) return zr::eFrontAboveMainRidge;
        return roofExceeds(Rt.z, roofTop) ? zr::eNoFaceBelowRidge : ray;
    case ZevaDbDormer::kHip:
    case ZevaDbDormer::kDoubleHip:
        if (Korv::ErrorStatus es = checkElevations(data); es != Korv::eOk) return es;
        if (roofExceeds(FS.z + se, roofTop)) return zr::eSideWallsAboveMainRidge;
        if (roofExceeds(FS.z + fe, roofTop)) return zr::eFrontHeightAboveMainRidge;
        if (shape == ZevaDbDormer::kDoubleHip && QzDbGeometryUtils::compareDouble(mUpperRun, 0.0, 0) <= 0)
            return zr::eBaseLeavesItsFace;
        if (roofExceeds(Rt.z, roofTop))
            return (shape == ZevaDbDormer::kHip ? zr::eHipRidgeAboveMainRidge : zr::eRidgeAboveMainRidge);
        return ray;
    case ZevaDbDormer::kRound: return ray;
    default:
        if (roofExceeds(fe - se, L)) return zr::eRiseLongerThanLength;
        return roofExceeds(Rt.z, roofTop) ? zr::eTopEdgeNotFound : ray;
    }
}
