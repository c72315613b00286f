/// \file The gable and hip dormer roofs: two side planes meeting in a ridge that runs into the
/// master roof, with an open gable or a hipped front plane.
#include <cmath>
#include <utility>

#include "JnDbDormerRoofManagerImp.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaRoofDb/JnDbDormerData.h"
#include "kvge/KvGeLinearEnt3d.h"

using Korv::ErrorStatus;

namespace zdr = zr::dormer_roof;

ErrorStatus JnDbDormerRoofManagerImp::createDormerRoof_Gable(Volumod::Body& body, JnDbDormerData& data, int mode) {
    const KvGeVector3d e = mEaveDirection, t = mDepthDirection;
    KvGePoint3d B1, B2;
    zdr::orderedBasePoints(data.firstPointTransf(), data.secondPointTransf(), e, B1, B2);
    ErrorStatus es = Korv::eOk;
    try {
        const JnDbDormerRoofData& roof = data.roofData();
        const KvGePoint3d R = mRidgeFrontPoint, Rt = mRidgeFrontTopPoint;
        const KvGePoint3d E1 = B1 + zdr::kUp * roof.sideElevation(), E2 = B2 + zdr::kUp * roof.sideElevation();
        KvGeVector3d u1 = E1 - R, u2 = E2 - R, v1 = t, v2 = t;
        const KvGeVector3d N1 = orientedPlaneNormal(R, u1, v1, true), N2 = orientedPlaneNormal(R, u2, v2, true);
        const KvGePoint3d E1o = E1 + zdr::unitOf(E1 - R) * mSideOverhangSlope;
        const KvGePoint3d E2o = E2 + zdr::unitOf(E2 - R) * mSideOverhangSlope;
        if (mode == 3) {
            if (mWallSelector == 0 || mWallSelector == 1) mWallCuttingPlanes.Add(KvGePlane(R, N1));
            if (mWallSelector == 2 || mWallSelector == 1) mWallCuttingPlanes.Add(KvGePlane(R, N2));
            return Korv::eOk;
        }
        if (mode == 4) {
            sectionBodyByPlane(body, R, N1);
            sectionBodyByPlane(body, R, N2);
            return Korv::eOk;
        }
        sectionBodyByPlane(body, Rt, N1);
        sectionBodyByPlane(body, Rt, N2);
        sectionBodyByPlane(body, E1o, -zdr::kUp);
        // The front and the eaves are cut before the halves are united (the cuts and the union
        // commute): the modeler cuts the convex body where it may refuse the united one.
        sectionBodyByPlane(body, R - t * roof.frontExtention(), -t);
        sectionBodyByPlane(body, E1o, mPlumbEaves ? -e : KvGeVector3d(E1o - R));
        sectionBodyByPlane(body, E2o, mPlumbEaves ? e : KvGeVector3d(E2o - R));
        const Volumod::Body whole = body.copy();
        if (!zdr::uniteKeptSides(*this, data, body, whole, {{R, N1}, {R, N2}})) return zdr::kFailed;
        es = cutBodyWithFaces(body, data.selectedFaces(), 0.0, true);
    } catch (...) {
        if (es == Korv::eOk) es = zdr::kFailed;
    }
    return es;
}

ErrorStatus JnDbDormerRoofManagerImp::createDormerRoof_Hip(Volumod::Body& body, JnDbDormerData& data, int mode) {
    const KvGeVector3d e = mEaveDirection, t = mDepthDirection;
    KvGePoint3d B1, B2;
    zdr::orderedBasePoints(data.firstPointTransf(), data.secondPointTransf(), e, B1, B2);
    ErrorStatus es = Korv::eOk;
    try {
        const JnDbDormerRoofData& roof = data.roofData();
        const double f = roof.front1stAngle(), se = roof.sideElevation();
        const double H = mRidgeFrontPoint.z - data.firstPointTransf().z;
        const double run = ((H - se) / std::sin(f)) * std::cos(f);
        const double Lf = (H - roof.frontElevation()) / std::sin(f);
        const double Of = roof.frontExtention() / std::cos(f);
        const KvGePoint3d c = mRidgeFrontPoint;
        mRidgeFrontPoint += t * run;
        mRidgeFrontTopPoint += t * run;
        const KvGePoint3d A = mRidgeFrontPoint, At = mRidgeFrontTopPoint, P = mRoofContactPoint;
        const KvGePoint3d E1 = B1 + zdr::kUp * se, E2 = B2 + zdr::kUp * se;
        KvGeVector3d a1 = E1 - A, a2 = E2 - A, tt = t;
        const KvGeVector3d F = orientedPlaneNormal(A, a1, tt, true);
        a2 = E2 - A;
        tt = t;
        const KvGeVector3d I = orientedPlaneNormal(A, a2, tt, true);
        a1 = E1 - A;
        a2 = E2 - A;
        const KvGeVector3d J = orientedPlaneNormal(A, a1, a2, true);
        if (mode == 3) {
            if (mWallSelector == 0 || mWallSelector == 1) mWallCuttingPlanes.Add(KvGePlane(A, F));
            if (mWallSelector == 2 || mWallSelector == 1) mWallCuttingPlanes.Add(KvGePlane(A, I));
            if (mWallSelector == 1) mWallCuttingPlanes.Add(KvGePlane(A, J));
            return Korv::eOk;
        }
        if (mode == 4) {
            sectionBodyByPlane(body, A, F);
            sectionBodyByPlane(body, A, I);
            sectionBodyByPlane(body, A, J);
            return Korv::eOk;
        }
        const KvGePoint3d M = midPoint(E1, E2);
        const KvGeVector3d L = zdr::unitOf(A - M);
        KvGePoint3d X1, X2, X3;
        if (!zdr::linesMeet(M + J * roof.thickness(), L, P, t, X1)) return zr::eWallsWiderThanDormer;
        const KvGePoint3d frontTop = E1 - t * mFrontThicknessRun;
        if (!zdr::linesMeet(E1 - e * mSideThicknessRun, t, frontTop, e, X2)) return zr::eWallsWiderThanDormer;
        if (!zdr::linesMeet(E2 + e * mSideThicknessRun, t, frontTop, e, X3)) return zr::eWallsWiderThanDormer;
        const KvGePoint3d E1o = E1 + zdr::unitOf(E1 - c) * mSideOverhangSlope;
        const KvGePoint3d E2o = E2 + zdr::unitOf(E2 - c) * mSideOverhangSlope;
        const KvGePoint3d K = A - L * (Lf + Of);

        sectionBodyByPlane(body, At, F);
        sectionBodyByPlane(body, At, I);
        sectionBodyByPlane(body, K + J * roof.thickness(), J);
        sectionBodyByPlane(body, QzDbGeometryUtils::compareDouble(K.z, E1o.z, 0) < 0 ? K : E1o, -zdr::kUp);
        const Volumod::Body slab = body.copy();
        Volumod::Body c1 = body.copy(), c2 = body.copy(), c3 = body.copy();
        sectionBodyByPlane(c1, A, -F);
        sectionBodyByPlane(c2, A, -I);
        sectionBodyByPlane(c3, K, -J);

        // Each piece is cut from its own convex slab: beyond its hip and ridge planes the other
        // slabs lie inside it, so this is the united slabs' piece, and the modeler cuts convex
        // bodies where it refuses to cut their non-convex union.
        const KvGePlane H1(X2, A, X1), H2(X3, X1, A), S(A, e);
        Volumod::Body side1 = std::move(c1), side2 = std::move(c2), frontPiece = std::move(c3);
        sectionBodyByPlane(side1, E1o, mPlumbEaves ? -e : KvGeVector3d(E1 - c));
        sectionBodyAwayFrom(side1, S, E2o, false);
        sectionBodyAwayFrom(side1, H1, E2o, false);
        sectionBodyByPlane(side2, E2o, mPlumbEaves ? e : KvGeVector3d(E2 - c));
        sectionBodyAwayFrom(side2, S, E1o, false);
        sectionBodyAwayFrom(side2, H2, E1o, false);
        sectionBodyAwayFrom(frontPiece, H1, E2o, true);
        sectionBodyAwayFrom(frontPiece, H2, E1o, true);
        sectionBodyByPlane(frontPiece, K, mPlumbEaves ? -t : -L);
        zdr::cutPiecesByFaces(*this, data, {&frontPiece, &side1, &side2});
        if (!zdr::uniteAll(*this, data, body, slab, {&frontPiece, &side1, &side2})) return zdr::kFailed;
        es = cutBodyWithFaces(body, data.selectedFaces(), 0.0, true);
    } catch (...) {
        if (es == Korv::eOk) es = zdr::kFailed;
    }
    return es;
}
