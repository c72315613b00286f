/// \file The shed, trapezoid and triangle dormer roofs: slabs of planar faces carved out of the
/// box around the master roof.
#include "JnDbDormerRoofManagerImp.h"
#include "ZevaRoofDb/JnDbDormerData.h"

using Korv::ErrorStatus;

namespace zdr = zr::dormer_roof;

ErrorStatus JnDbDormerRoofManagerImp::createDormerRoof_Shaded(Volumod::Body& body, JnDbDormerData& data, int mode) {
    const KvGeVector3d e = mEaveDirection, t = mDepthDirection, s = mFrontSlopeDirection;
    ErrorStatus es = Korv::eOk;
    try {
        const KvGePoint3d R = mRidgeFrontPoint;
        KvGeVector3d u = e, v = s;
        mSlopeNormal = orientedPlaneNormal(R, u, v, true);
        const KvGeVector3d n = mSlopeNormal;
        if (mode == 3) {
            if (mWallSelector >= 0 && mWallSelector <= 2) mWallCuttingPlanes.Add(KvGePlane(R, n));
            return Korv::eOk;
        }
        if (mode == 4) {
            sectionBodyByPlane(body, R, n);
            return Korv::eOk;
        }
        const double side = data.roofData().sideExtention();
        sectionBodyByPlane(body, mRidgeFrontTopPoint, n);
        sectionBodyByPlane(body, R, -n);
        sectionBodyByPlane(body, R - s * mFrontOverhangSlope, mPlumbEaves ? -t : -s);
        sectionBodyByPlane(body, R - e * side, -e);
        sectionBodyByPlane(body, R + e * (side + data.length()), e);
        es = cutBodyWithFaces(body, data.selectedFaces(), 0.0, true);
    } catch (...) {
        if (es == Korv::eOk) es = zdr::kFailed;
    }
    return es;
}

ErrorStatus JnDbDormerRoofManagerImp::createDormerRoof_Triangle(Volumod::Body& body, JnDbDormerData& data, int mode) {
    const KvGeVector3d e = mEaveDirection, t = mDepthDirection;
    KvGePoint3d B1, B2;
    zdr::orderedBasePoints(data.firstPointTransf(), data.secondPointTransf(), e, B1, B2);
    ErrorStatus es = Korv::eOk;
    try {
        const KvGePoint3d R = mRidgeFrontPoint, Rt = mRidgeFrontTopPoint;
        KvGeVector3d u1 = B1 - R, v1 = t, u2 = B2 - R, v2 = t;
        const KvGeVector3d N1 = orientedPlaneNormal(R, u1, v1, true), N2 = orientedPlaneNormal(R, u2, v2, true);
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
        // The front is cut before the halves are united, as for the gable.
        sectionBodyByPlane(body, R - t * data.roofData().frontExtention(), -t);
        const Volumod::Body whole = body.copy();
        if (!zdr::uniteKeptSides(*this, data, body, whole, {{R, N1}, {R, N2}})) return zdr::kFailed;
        es = cutBodyWithFaces(body, data.selectedFaces(), 0.0, true);
    } catch (...) {
        if (es == Korv::eOk) es = zdr::kFailed;
    }
    return es;
}

ErrorStatus JnDbDormerRoofManagerImp::createDormerRoof_Trapezoid(Volumod::Body& body, JnDbDormerData& data, int mode) {
    const KvGeVector3d e = mEaveDirection, t = mDepthDirection, s = mFrontSlopeDirection;
    KvGePoint3d B1, B2;
    zdr::orderedBasePoints(data.firstPointTransf(), data.secondPointTransf(), e, B1, B2);
    ErrorStatus es = Korv::eOk;
    try {
        const JnDbDormerRoofData& roof = data.roofData();
        const KvGePoint3d R = mRidgeFrontPoint;
        KvGeVector3d u = e, v = s;
        mSlopeNormal = orientedPlaneNormal(R, u, v, true);
        const KvGeVector3d n = mSlopeNormal;
        const KvGePoint3d Q = B2 - e * mSideRiseRun + zdr::kUp * roof.frontElevation();
        KvGePoint3d S1 = B1 + zdr::kUp * roof.sideElevation(), S2 = B2 + zdr::kUp * roof.sideElevation();
        KvGeVector3d r1 = n, r2 = n;
        if (!S1.isEqualTo(R)) {
            KvGeVector3d a = S1 - R, b = s;
            r1 = orientedPlaneNormal(R, a, b, true);
            a = S2 - Q;
            b = s;
            r2 = orientedPlaneNormal(Q, a, b, true);
        }
        if (mode == 3) {
            if (mWallSelector == 1) mWallCuttingPlanes.Add(KvGePlane(R, n));
            if (mWallSelector == 0 || mWallSelector == 1) mWallCuttingPlanes.Add(KvGePlane(R, r1));
            if (mWallSelector == 2 || mWallSelector == 1) mWallCuttingPlanes.Add(KvGePlane(Q, r2));
            return Korv::eOk;
        }
        if (mode == 4) {
            sectionBodyByPlane(body, R, n);
            sectionBodyByPlane(body, R, r1);
            sectionBodyByPlane(body, Q, r2);
            return Korv::eOk;
        }
        S1 += zdr::unitOf(S1 - R) * mSideOverhangSlope;
        S2 += zdr::unitOf(S2 - Q) * mSideOverhangSlope;
        const double th = roof.thickness();
        sectionBodyByPlane(body, mRidgeFrontTopPoint, n);
        sectionBodyByPlane(body, R + r1 * th, r1);
        sectionBodyByPlane(body, Q + r2 * th, r2);
        // The front and the eaves are cut before the slabs are united, as for the gable.
        sectionBodyByPlane(body, R - s * mFrontOverhangSlope, -t);
        // An eave square to its side slab removes what lies beyond the eave, away from the middle.
        const auto eaveNormal = [&](const KvGePoint3d& at, const KvGeVector3d& slab, const KvGePoint3d& inner) {
            KvGeVector3d a = slab, b = s;
            KvGeVector3d n = orientedPlaneNormal(at, a, b, false);
            return n.dotProduct(at - inner) < 0 ? -n : n;
        };
        const KvGePoint3d middle = midPoint(B1, B2) + zdr::kUp * roof.sideElevation();
        sectionBodyByPlane(body, S1, mPlumbEaves ? -e : eaveNormal(S1, r1, middle));
        sectionBodyByPlane(body, S2, mPlumbEaves ? e : eaveNormal(S2, r2, middle));
        const Volumod::Body whole = body.copy();
        if (!zdr::uniteKeptSides(*this, data, body, whole, {{R, n}, {R, r1}, {Q, r2}})) return zdr::kFailed;
        es = cutBodyWithFaces(body, data.selectedFaces(), 0.0, true);
    } catch (...) {
        if (es == Korv::eOk) es = zdr::kFailed;
    }
    return es;
}
