/// \file The round and compass dormer roofs: a curved slab between two coaxial cylinders whose
/// axis runs horizontally into the master roof, cut at the eaves and by the master roof's faces.
#include <algorithm>
#include <cmath>

#include "JnDbDormerRoofManagerImp.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaRoofDb/JnDbDormerData.h"

namespace zdr = zr::dormer_roof;
using Korv::ErrorStatus;

namespace {
// The circle through three points in their plane: false for collinear points.
bool circleThrough(const KvGePoint3d& p, const KvGePoint3d& q, const KvGePoint3d& s, KvGePoint3d& centre,
                   double& radius) {
    const KvGeVector3d a = q - p, b = s - p, n = a.crossProduct(b);
    const double nn = n.dotProduct(n);
    if (!(nn > 1e-24)) return false;
    const KvGeVector3d toCentre =
        (n.crossProduct(a) * b.dotProduct(b) + b.crossProduct(n) * a.dotProduct(a)) / (2 * nn);
    centre = p + toCentre;
    radius = toCentre.length();
    return std::isfinite(radius) && radius > 0;
}

// The angle of p about c in the front plane (e along, Z up).
double angleAbout(const KvGePoint3d& c, const KvGePoint3d& p, const KvGeVector3d& e) {
    const KvGeVector3d d = p - c;
    return std::atan2(d.dotProduct(zdr::kUp), d.dotProduct(e));
}

// The angle the arc from a over m to b sweeps.
double sweepOver(double a, double m, double b) {
    const double twoPi = 8 * std::atan(1.0);
    auto ccw = [&](double from, double to) {
        double d = std::fmod(to - from, twoPi);
        return d < 0 ? d + twoPi : d;
    };
    const double ab = ccw(b, a); // from b counter-clockwise to a
    return ccw(b, m) <= ab ? ab : twoPi - ab;
}
} // namespace

int zr::dormer_roof::arcFacetCount(double sweep, unsigned short segments) {
    const double twoPi = 8 * std::atan(1.0);
    if (!(sweep > 1e-12) || !std::isfinite(sweep) || segments == 0) return 0;
    const double n = twoPi / sweep * segments;
    if (!std::isfinite(n) || n >= kMaxFacets) return kMaxFacets;
    return static_cast<int>(n);
}

ErrorStatus JnDbDormerRoofManagerImp::createDormerRoof_Round(Volumod::Body& body, JnDbDormerData& data, int mode) {
    return arched(body, data, mode, false);
}

ErrorStatus JnDbDormerRoofManagerImp::createDormerRoof_Compass(Volumod::Body& body, JnDbDormerData& data, int mode) {
    return arched(body, data, mode, true);
}

ErrorStatus JnDbDormerRoofManagerImp::arched(Volumod::Body& body, JnDbDormerData& data, int mode, bool compass) {
    const KvGeVector3d e = mEaveDirection, t = mDepthDirection;
    KvGePoint3d B1, B2;
    zdr::orderedBasePoints(data.firstPointTransf(), data.secondPointTransf(), e, B1, B2);
    const JnDbDormerRoofData& roof = data.roofData();
    ErrorStatus es = Korv::eOk;
    try {
        const KvGePoint3d S1 = compass ? B1 + zdr::kUp * roof.sideElevation() : B1;
        const KvGePoint3d S2 = compass ? B2 + zdr::kUp * roof.sideElevation() : B2;
        KvGePoint3d C;
        double arcRadius = 0;
        // Collinear arc points or no facets: nothing the modeler could take.
        if (!circleThrough(S1, mRidgeFrontPoint, S2, C, arcRadius)) return zdr::kFailed;
        const double r = S1.distanceTo(C);
        const double sweep = sweepOver(angleAbout(C, S1, e), angleAbout(C, mRidgeFrontPoint, e), angleAbout(C, S2, e));
        const int n = zdr::arcFacetCount(sweep, roof.segmentsNo());
        if (n < 3) return zdr::kFailed;
        const KvGePoint3d F0 = C - t * roof.frontExtention();
        double depth = 10000;
        if (!compass) depth = std::hypot(mRoofContactPoint.x - F0.x, mRoofContactPoint.y - F0.y);
        if (!std::isfinite(depth) || depth <= 0) return zdr::kFailed;
        const Volumod::Line3d axis(F0, t * depth);
        Volumod::Body inner = Volumod::Body::cylinder(axis, r, n);
        if (mode == 3 || mode == 4) {
            // Without walls there is nothing to cut or fill.
            const KvArray<KvDbObjectId>& walls = data.wallsId();
            if (walls.isEmpty()) return Korv::eOk;
            KvDbObjectId ids[3];
            for (int i = 0; i < 3 && i < walls.length(); ++i) ids[i] = walls[i];
            if (mode == 4) return zdr::fillFrontWallToArch(ids[0], S1, t, body, inner);
            // The wall's faces, each walked a millionth into the roof from its reference point.
            const KvGeVector3d tau = t * zr::dormerLength(1e-6);
            QzArray<Volumod::Face*> faces;
            if (mWallSelector == 0) {
                es = zdr::collectWallCuttingFaces(inner, ids[1], e, S1 + tau, data, faces);
            } else if (mWallSelector == 2) {
                es = compass ? zdr::collectWallCuttingFaces(inner, ids[2], e, S2 + tau, data, faces)
                             : zdr::collectWallCuttingFaces(inner, ids[2], -e, B2 + tau, data, faces);
            } else if (mWallSelector == 1) {
                // The front wall, walked from both ends.
                QzArray<Volumod::Face*> fromB2;
                es = zdr::collectWallCuttingFaces(inner, ids[0], e, B1 + tau, data, faces);
                if (es == Korv::eOk) es = zdr::collectWallCuttingFaces(inner, ids[0], -e, B2 + tau, data, fromB2);
                for (INT_PTR i = 0; es == Korv::eOk && i < fromB2.GetSize(); ++i)
                    if (!faces.contains(fromB2[i])) faces.Add(fromB2[i]);
            }
            if (es != Korv::eOk) return es;
            appendFacePlanes(faces, mWallCuttingPlanes, false);
            return Korv::eOk;
        }
        body.init(true);
        body = Volumod::Body::cylinder(axis, r + roof.thickness(), n);
        {
            // The hollow is taken out by an inner cylinder reaching past both caps: caps of the
            // two cylinders in one plane are one plane only up to rounding once the axis is a
            // little off the drawing's axes, and such a subtraction leaves a tube with split
            // caps that the next section refuses.
            const Volumod::Line3d through(F0 - t * r, t * (depth + 2 * r));
            body -= Volumod::Body::cylinder(through, r, n);
        }
        if (!compass) {
            sectionBodyByPlane(body, B1, -zdr::kUp);
            return cutBodyWithFaces(body, data.selectedFaces(), 0.0, true);
        }
        const KvGePoint3d E = S1 - zdr::kUp * roof.sideExtention();
        const int eaveClass = QzDbGeometryUtils::compareDouble(E.z, C.z - r, 0) > 0                      ? 0
                              : QzDbGeometryUtils::compareDouble(E.z, C.z - r - roof.thickness(), 0) > 0 ? 1
                                                                                                         : 2;
        if (eaveClass == 1 || (eaveClass == 0 && mPlumbEaves)) {
            sectionBodyByPlane(body, E, -zdr::kUp);
        } else if (eaveClass == 0) {
            // The eaves square to the arch: where the level through E meets the inner circle.
            const double h = E.z - C.z;
            if (std::fabs(h) > r) return zr::eArcNotFormed;
            const double w = std::sqrt(r * r - h * h);
            KvGePoint3d P1 = C + e * -w + zdr::kUp * h, P2 = C + e * w + zdr::kUp * h;
            const KvGePlane sym(C, e), front(C, t);
            Volumod::Body halves[2];
            const KvGePoint3d ends[2] = {P1, P2}, others[2] = {S2, S1};
            for (int i = 0; i < 2; ++i) {
                // Cast from inside the tube, not from C: with no front extension C lies on the
                // tube's front cap, and a ray in the cap's plane meets the cap, not the arch.
                const KvGePoint3d from = F0 + t * std::min(depth / 2, roof.frontExtention() + data.length());
                Volumod::Line3d ray(from, Volumod::Vector3d(ends[i] - C));
                Volumod::Point3d hit;
                Volumod::Entity* entity = nullptr;
                Volumod::Face* face = nullptr;
                Volumod::Body tube = body.copy();
                if (ErrorStatus ray_es = QzDbBodyUtils::intersect(ray, tube, hit, entity, face); ray_es != Korv::eOk)
                    return ray_es;
                if (face == nullptr) return Korv::eNothingThere;
                KvGeLine3d along;
                if (!KvGePlane(KvGePoint3d(hit), KvGeVector3d(face->plane().normal())).intersectWith(front, along))
                    return zr::eTooWideForItsHeight;
                KvGeVector3d down = along.direction();
                if (QzDbGeometryUtils::compareDouble(down.z, 0.0, 0) > 0) down = -down;
                halves[i] = body.copy();
                sectionBodyAwayFrom(halves[i], sym, others[i], false);
                sectionBodyByPlane(halves[i], ends[i], down);
            }
            const Volumod::Body whole = body.copy();
            if (!zdr::uniteAll(*this, data, body, whole, {&halves[0], &halves[1]})) return zdr::kFailed;
        }
        es = cutBodyWithFaces(body, data.selectedFaces(), 0.0, true);
    } catch (...) {
        if (es == Korv::eOk) es = zdr::kFailed;
    }
    return es;
}
