/// \file The double-hip dormer roof: a hip roof whose side and front planes break once at a
/// knee, each of up to six planes a piece of its own.
#include <cmath>
#include <vector>

#include "JnDbDormerRoofManagerImp.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaRoofDb/JnDbDormerData.h"
#include "kvge/KvGeLinearEnt3d.h"

using Korv::ErrorStatus;

namespace zdr = zr::dormer_roof;
namespace {

KvGeVector3d upwardNormal(const KvGePoint3d& p, KvGeVector3d u, KvGeVector3d v) {
    return JnDbDormerRoofManagerImp::orientedPlaneNormal(p, u, v, true);
}
// Where the line through p along d meets the plane; p itself when they do not meet.
KvGePoint3d hitOnPlane(const KvGePlane& plane, const KvGePoint3d& p, const KvGeVector3d& d) {
    KvGePoint3d at = p;
    (void)plane.intersectWith(KvGeLine3d(p, d), at, KvGeContext::gTol);
    return at;
}
void cutAtKnee(Volumod::Body& body, const KvGePoint3d& p1, const KvGeVector3d& n1, const KvGePoint3d& p2,
               const KvGeVector3d& n2, bool both) {
    QzDbBodyUtils::sectionBodyExterior(&body, p1, n1, p2, n2, both);
}
} // namespace

ErrorStatus JnDbDormerRoofManagerImp::createDormerRoof_DoubleHip(Volumod::Body& body, JnDbDormerData& data, int mode) {
    const KvGeVector3d e = mEaveDirection, t = mDepthDirection;
    const JnDbDormerRoofData& roof = data.roofData();
    const double halfPi = 4 * std::atan(1.0) / 2;
    const bool frontVertical = QzDbGeometryUtils::compareDouble(roof.front1stAngle(), halfPi, 0) == 0;
    const bool sideConvex = QzDbGeometryUtils::compareDouble(roof.side1stAngle(), roof.side2ndAngle(), 0) >= 0;
    const bool frontConvex = QzDbGeometryUtils::compareDouble(roof.front1stAngle(), roof.front2ndAngle(), 0) >= 0;
    KvGePoint3d B1 = data.firstPointTransf(), B2 = data.secondPointTransf();
    if (!zdr::unitOf(B2 - B1).isEqualTo(e)) std::swap(B1, B2);
    mRidgeFrontPoint += t * (mHipFrontRun + mUpperFrontRun);
    ErrorStatus es = Korv::eOk;
    try {
        const double th = roof.thickness(), L = data.length();
        const KvGePoint3d A = mRidgeFrontPoint, P = mRoofContactPoint, Rt = mRidgeFrontTopPoint;
        const KvGePoint3d E1 = B1 + zdr::kUp * roof.sideElevation();
        const KvGePoint3d K1 = E1 + zdr::kUp * mHipRise + e * mHipRiseRun + t * mHipFrontRun;
        const KvGePoint3d E2 = E1 + e * L;
        const KvGePoint3d K2 = K1 + e * (2 * mUpperRun);
        KvGePoint3d E1o = E1, E2o = E2;
        if (QzDbGeometryUtils::compareDouble(roof.sideExtention(), 0.0, 0) != 0) {
            E1o = E1 - zdr::kUp * mSideOverhangDrop - e * roof.sideExtention();
            E2o = E2 - zdr::kUp * mSideOverhangDrop + e * roof.sideExtention();
        }
        const KvGePoint3d Fo = (frontVertical ? K1 : E1) - zdr::kUp * mFrontOverhangDrop - t * roof.frontExtention();
        const KvGeVector3d SL1 = upwardNormal(K1, E1 - K1, t), SU1 = upwardNormal(A, K1 - A, t);
        const KvGeVector3d SL2 = upwardNormal(K2, E2 - K2, t), SU2 = upwardNormal(A, K2 - A, t);
        const KvGeVector3d FU = upwardNormal(A, K1 - A, K2 - A);
        const KvGeVector3d FL = frontVertical ? FU : upwardNormal(E2, E1 - E2, K1 - E2);

        if (mode == 3) {
            if (mWallSelector == 0 || mWallSelector == 1) {
                mWallCuttingPlanes.Add(KvGePlane(A, SU1));
                mWallCuttingPlanes.Add(KvGePlane(E1, SL1));
            }
            if (mWallSelector == 2 || mWallSelector == 1) {
                mWallCuttingPlanes.Add(KvGePlane(A, SU2));
                mWallCuttingPlanes.Add(KvGePlane(E2, SL2));
            }
            if (mWallSelector == 1) {
                mWallCuttingPlanes.Add(KvGePlane(A, FU));
                mWallCuttingPlanes.Add(KvGePlane(E2, FL));
            }
            return Korv::eOk;
        }
        if (mode == 4) {
            cutAtKnee(body, K1, SU1, K1, SL1, sideConvex);
            cutAtKnee(body, K2, SU2, K2, SL2, sideConvex);
            if (frontVertical) sectionBodyByPlane(body, K1, FU);
            else cutAtKnee(body, K1, FU, K1, FL, frontConvex);
            return Korv::eOk;
        }

        KvGePoint3d X1, X2, X3;
        const KvGePoint3d frontTop = E1 - t * mFrontThicknessRun;
        if (!zdr::linesMeet(E1 - e * mSideThicknessRun, t, frontTop, e, X2)) return zr::eWallsWiderThanDormer;
        if (!zdr::linesMeet(E2 + e * mSideThicknessRun, t, frontTop, e, X3)) return zr::eWallsWiderThanDormer;
        const KvGePoint3d Mk = midPoint(K1, K2);
        const KvGeVector3d Ld = zdr::unitOf(A - Mk);
        if (!zdr::linesMeet(Mk + FU * th, Ld, Rt, t, X1)) return zr::eWallsWiderThanDormer;
        const KvGePlane TSU1(X1, SU1), TSL1(X2, SL1), TFU(X1, FU), TFL(X2, FL), TSU2(X1, SU2), TSL2(X3, SL2);
        KvGeLine3d k1, k2, kf;
        if (!TSU1.intersectWith(TSL1, k1, KvGeContext::gTol)) return zr::eTooWideForItsHeight;
        if (!TSU2.intersectWith(TSL2, k2, KvGeContext::gTol)) return zr::eTooWideForItsHeight;
        if (frontVertical) kf = KvGeLine3d(K1 + FU * th, e);
        else if (!TFU.intersectWith(TFL, kf, KvGeContext::gTol)) return zr::eTooWideForItsHeight;
        const KvGePoint3d KT1 = k1.closestPointTo(K1), KT2 = k2.closestPointTo(K2), KTF = kf.closestPointTo(K1);
        const KvGePlane PR(A, P, X1), PL1(X2, E1, K1), PU1(K1, A, X1), PL2(X3, E2, K2), PU2(K2, A, X1);
        const KvGePlane PK1(K1, KT1 - K1, t), PK2(K2, KT2 - K2, t), PKF(K1, KTF - K1, e);
        const KvGeVector3d dS1 = hitOnPlane(KvGePlane(K1, t), E1, t) - K1;
        const KvGeVector3d dS2 = hitOnPlane(KvGePlane(K1, t), E2, t) - K2;
        const KvGeVector3d dF = hitOnPlane(KvGePlane(K1, e), E1, e) - K1;

        cutAtKnee(body, X1, SU1, X2, SL1, sideConvex);
        cutAtKnee(body, X1, SU2, X3, SL2, sideConvex);
        if (frontVertical) sectionBodyByPlane(body, X1, FU);
        else cutAtKnee(body, X1, FU, X2, FL, frontConvex);

        const int count = frontVertical ? 5 : 6;
        Volumod::Body pieces[6];
        for (int i = 0; i < count; ++i) pieces[i] = body.copy();
        auto away = [](Volumod::Body& b, const KvGePlane& pl, const KvGePoint3d& p) {
            sectionBodyAwayFrom(b, pl, p, false);
        };
        auto toward = [](Volumod::Body& b, const KvGePlane& pl, const KvGePoint3d& p) {
            sectionBodyAwayFrom(b, pl, p, true);
        };
        away(pieces[0], PR, E2);
        away(pieces[0], PK1, E1);
        away(pieces[0], PU1, K2);
        sectionBodyByPlane(pieces[0], A, -SU1);
        away(pieces[1], PK1, X1);
        away(pieces[1], PL1, E2);
        sectionBodyByPlane(pieces[1], E1, -SL1);
        sectionBodyByPlane(pieces[1], E1o, mPlumbEaves ? -e : dS1);
        away(pieces[2], PR, E1);
        away(pieces[2], PK2, E2);
        away(pieces[2], PU2, K1);
        sectionBodyByPlane(pieces[2], A, -SU2);
        away(pieces[3], PK2, X1);
        away(pieces[3], PL2, E1);
        sectionBodyByPlane(pieces[3], E2, -SL2);
        sectionBodyByPlane(pieces[3], E2o, mPlumbEaves ? e : dS2);
        if (frontVertical) {
            const KvGePoint3d T = X1 - FU * th;
            const KvGePoint3d a = hitOnPlane(TFU, k1.pointOnLine(), k1.direction());
            const KvGePoint3d b = hitOnPlane(TFU, k2.pointOnLine(), k2.direction());
            const KvGePoint3d q = hitOnPlane(TFU, Fo, FU);
            const KvGePoint3d c1 = hitOnPlane(TSL1, q, e), c2 = hitOnPlane(TSL2, q, e);
            sectionBodyByPlane(pieces[4], T, -FU);
            toward(pieces[4], KvGePlane(X1, T, a), K2);
            toward(pieces[4], KvGePlane(X1, T, b), K1);
            toward(pieces[4], KvGePlane(a, a - c1, zdr::kUp), K2);
            toward(pieces[4], KvGePlane(b, b - c2, zdr::kUp), K1);
        } else {
            away(pieces[4], PKF, P);
            toward(pieces[4], PL1, E2);
            toward(pieces[4], PL2, E1);
            sectionBodyByPlane(pieces[4], E1, -FL);
            toward(pieces[5], PU1, K2);
            toward(pieces[5], PU2, K1);
            away(pieces[5], PKF, E1);
            sectionBodyByPlane(pieces[5], A, -FU);
        }
        sectionBodyByPlane(pieces[4], Fo, mPlumbEaves ? -t : dF);

        const bool fillers = (!sideConvex || !frontConvex) && !frontVertical;
        Volumod::Body f1, f2;
        if (fillers) {
            f1 = body.copy();
            sectionBodyByPlane(f1, K1, -SU1);
            sectionBodyByPlane(f1, K1, -FU);
            sectionBodyByPlane(f1, K1, -zdr::kUp);
            f2 = body.copy();
            sectionBodyByPlane(f2, K2, -SU2);
            sectionBodyByPlane(f2, K2, -FU);
            sectionBodyByPlane(f2, K2, -zdr::kUp);
        }
        // Every piece is cut from the knee-cut body; a union the modeler refuses takes the other
        // ways of uniteAll and, when they are refused too, fails the roof (a piece left out would
        // give a roof with a hole reported as built).
        const Volumod::Body whole = body.copy();
        std::vector<Volumod::Body*> order;
        for (int i = 0; i < count; ++i) order.push_back(&pieces[i]);
        if (fillers) {
            order.push_back(&f1);
            order.push_back(&f2);
        }
        zdr::cutPiecesByFaces(*this, data, {&pieces[0], &pieces[1], &pieces[2], &pieces[3], &pieces[4], &pieces[5]});
        if (fillers) zdr::cutPiecesByFaces(*this, data, {&f1, &f2});
        if (sideConvex && frontConvex && !frontVertical) {
            // Over a convex knee the pieces together are the knee-cut body above any of the six
            // underside planes, less what lies beyond the eaves: uniteKeptSides builds that by
            // plane cuts where the modeler refuses to unite the pieces, which share faces.
            Volumod::Body trimmed = whole.copy();
            sectionBodyByPlane(trimmed, E1o, mPlumbEaves ? -e : dS1);
            sectionBodyByPlane(trimmed, E2o, mPlumbEaves ? e : dS2);
            sectionBodyByPlane(trimmed, Fo, mPlumbEaves ? -t : dF);
            if (!zdr::uniteKeptSides(*this, data, body, trimmed,
                                     {{A, SU1}, {E1, SL1}, {A, SU2}, {E2, SL2}, {A, FU}, {E1, FL}}))
                return zdr::kFailed;
        } else if (!zdr::uniteAllOf(*this, data, body, whole, order)) {
            return zdr::kFailed;
        }
        es = cutBodyWithFaces(body, data.selectedFaces(), 0.0, true);
    } catch (...) {
        if (es == Korv::eOk) es = zdr::kFailed;
    }
    return es;
}
