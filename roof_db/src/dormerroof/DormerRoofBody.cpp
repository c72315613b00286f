/// \file The dormer roof's body services: the roof body, the walls' cutting planes and the
/// front wall trimmed to the roof (each runs the shape's generator), the cut of a body by the
/// master roof's faces with its coverage check, and the small operations the generators share.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "../geometry/DormerNearTheOrigin.h"
#include "JnDbDormerRoofManagerImp.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaRoofDb/JnDbDormerData.h"
#include "qelprofile/QelGeProfile.h"

using Korv::ErrorStatus;

namespace {
// What faces the caller handed over, without the null entries.
std::vector<const Volumod::Face*> nonNullFaces(const QzArray<Volumod::Face*>& faces) {
    std::vector<const Volumod::Face*> out;
    for (INT_PTR i = 0; i < faces.GetSize(); ++i)
        if (faces[i] != nullptr) out.push_back(faces[i]);
    return out;
}

// profile := profile united with other (an empty profile takes the other over).
void uniteProfileInto(QelGeProfile& profile, const QelGeProfile& other) {
    if (other.isEmpty()) return;
    if (profile.isEmpty()) {
        profile = other;
        return;
    }
    std::unique_ptr<QelGeProfile> u(profile.unite(other));
    if (u) profile = *u;
}

// The middle of the first piece's box, seen from the origin.
Volumod::Vector3d dormerPiecesOffset(const std::vector<Volumod::Body*>& pieces) {
    for (const Volumod::Body* piece : pieces)
        if (piece != nullptr && !piece->isNull()) return piece->interval().mid() - Volumod::Point3d();
    return Volumod::Vector3d();
}

// body := whole less the part; false when the modeler refuses, leaves no valid body, or answers
// a body that did not lose just `removed` (the volume of the part's share of whole; the part's
// own volume when negative, for a part cut from whole) (the modeler has given a valid body
// missing a piece of the whole and reported success).
bool dormerWholeLess(Volumod::Body& body, const Volumod::Body& whole, Volumod::Body& part, double removed = -1.0) {
    Volumod::Body result = whole.copy();
    if (!part.isNull() && !QzDbBodyUtils::safeBodyBoolOperation(result, part, Volumod::kBoolOperSubtract)) return false;
    if (result.isNull() || !result.isValid(-1)) return false;
    if (removed < 0.0) removed = part.isNull() ? 0.0 : part.volume();
    const double wholeVolume = whole.volume(), expected = wholeVolume - removed;
    if (!(std::fabs(result.volume() - expected) <= 1e-6 * std::fabs(wholeVolume))) return false;
    body = std::move(result);
    return true;
}

void translateDormerPieces(const std::vector<Volumod::Body*>& pieces, const Volumod::Vector3d& by) {
    for (Volumod::Body* piece : pieces)
        if (piece != nullptr && !piece->isNull()) piece->translate(by);
}
} // namespace

bool zr::dormer_roof::unite(Volumod::Body& body, Volumod::Body& piece) {
    if (piece.isNull()) return true;
    if (body.isNull()) {
        body = piece.copy();
        return true;
    }
    // The modeler may hand back an open shell for pieces that touch along a plane, and report
    // success: such a result is no union, and the caller tries another way.
    Volumod::Body saved = body.copy();
    if (QzDbBodyUtils::safeBodyBoolOperation(body, piece, Volumod::kBoolOperUnite) &&
        (body.isNull() || body.isValid(-1)))
        return true;
    body = std::move(saved);
    return false;
}

namespace {
// body := whole less rest, where rest is what remains of whole once every piece is taken away:
// the pieces' union without uniting pieces that share faces.
bool dormerWholeLessUncovered(Volumod::Body& body, const Volumod::Body& whole,
                              const std::vector<Volumod::Body*>& pieces) {
    Volumod::Body rest = whole.copy();
    for (Volumod::Body* piece : pieces) {
        if (rest.isNull()) break;
        if (piece == nullptr || piece->isNull()) continue;
        if (!QzDbBodyUtils::safeBodyBoolOperation(rest, *piece, Volumod::kBoolOperSubtract)) return false;
        if (!rest.isNull() && !rest.isValid(-1)) return false;
    }
    return dormerWholeLess(body, whole, rest);
}
} // namespace

bool zr::dormer_roof::uniteKeptSides(JnDbDormerRoofManager& roofs, const JnDbDormerData& data, Volumod::Body& body,
                                     const Volumod::Body& whole, std::initializer_list<KeptSide> sides) {
    const auto piecesOf = [&](const Volumod::Body& from) {
        std::vector<Volumod::Body> pieces;
        for (const KeptSide& side : sides) {
            pieces.push_back(from.copy());
            JnDbDormerRoofManagerImp::sectionBodyByPlane(pieces.back(), side.point, -side.normal);
        }
        return pieces;
    };
    std::vector<Volumod::Body> pieces = piecesOf(whole);
    bool united = true;
    body.init(true);
    for (size_t k = 0; k < pieces.size() && united; ++k) united = unite(body, pieces[k]);
    // The united body is checked as the next cut takes it: the modeler may unite the pieces and
    // then refuse to cut what it made.
    if (united && !body.isNull()) {
        Volumod::Body probe = body.copy();
        try {
            if (roofs.cutBodyWithFaces(probe, data.selectedFaces(), 0.0, false) == Korv::eOk &&
                (probe.isNull() || probe.isValid(-1)))
                return true;
        } catch (Volumod::ErrorCode) {}
    } else if (united) {
        return true;
    }
    // Cut by the roof faces first: every piece stays convex where the faces are one plane, and
    // the modeler cuts convex bodies where it refuses to cut the united one.
    Volumod::Body trimmed = whole.copy();
    (void)roofs.cutBodyWithFaces(trimmed, data.selectedFaces(), 0.0, false);
    pieces = piecesOf(trimmed);
    // The wedge under every kept side is taken out of a box that reaches past the trimmed body, so
    // that it shares none of the trimmed body's faces (the roof faces, the eave cuts): a wedge cut
    // from the trimmed body itself leaves those faces behind twice, as a sheet of no thickness
    // that gives the right volume but top and underside faces where the dormer roof has none (and
    // so a hole in the master roof that the dormer roof does not cover).
    Volumod::Body wedge = trimmed.copy();
    for (const KeptSide& side : sides) JnDbDormerRoofManagerImp::sectionBodyByPlane(wedge, side.point, side.normal);
    const double removed = wedge.isNull() ? 0.0 : wedge.volume();
    if (!trimmed.isNull()) {
        Volumod::Interval3d reach = trimmed.interval(10 * Volumod::gEpsAbs);
        reach.enlarge(zr::dormerLength(1.0));
        wedge = Volumod::Body::box(reach.lower(), reach.upper() - reach.lower());
        for (const KeptSide& side : sides) JnDbDormerRoofManagerImp::sectionBodyByPlane(wedge, side.point, side.normal);
    }
    if (dormerWholeLess(body, trimmed, wedge, removed)) return true;
    // The pieces as the other shapes unite them.
    std::vector<Volumod::Body*> order;
    for (Volumod::Body& piece : pieces) order.push_back(&piece);
    return uniteAllOf(roofs, data, body, trimmed, order);
}

bool zr::dormer_roof::uniteAll(JnDbDormerRoofManager& roofs, const JnDbDormerData& data, Volumod::Body& body,
                               const Volumod::Body& whole, std::initializer_list<Volumod::Body*> pieces) {
    return uniteAllOf(roofs, data, body, whole, std::vector<Volumod::Body*>(pieces));
}

bool zr::dormer_roof::uniteAllOf(JnDbDormerRoofManager& roofs, const JnDbDormerData& data, Volumod::Body& body,
                                 const Volumod::Body& whole, const std::vector<Volumod::Body*>& order) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (attempt == 1)
            for (Volumod::Body* piece : order) (void)roofs.cutBodyWithFaces(*piece, data.selectedFaces(), 0.0, false);
        // The last attempt unites the pieces moved to the origin: pieces cut from one body share
        // its faces, and far from the origin the modeler no longer sees them as the same plane
        // (a dormer on a roof 2.5 above the ground gave an open shell where one on the ground
        // builds).
        const Volumod::Vector3d shift = attempt == 3 ? dormerPiecesOffset(order) : Volumod::Vector3d();
        if (attempt == 3) translateDormerPieces(order, Volumod::Vector3d() - shift);
        body.init(true);
        bool united = true;
        // The third attempt unites the other way round: the modeler may take in one order what it
        // refuses in the other.
        for (size_t i = 0; i < order.size() && united; ++i)
            united = unite(body, *order[attempt == 2 ? order.size() - 1 - i : i]);
        if (attempt == 3) {
            translateDormerPieces(order, shift);
            if (united && !body.isNull()) body.translate(shift);
        }
        if (united) return true;
    }
    return dormerWholeLessUncovered(body, whole, order);
}

void zr::dormer_roof::sectionRobustly(Volumod::Body& body, const Volumod::Plane& plane) {
    try {
        body.section(plane, Volumod::keepInputBodiesWhenBooleanOperationsFail());
    } catch (Volumod::ErrorCode) {
        const Volumod::Point3d moved = plane.point() + plane.normal() * (0.1 * Volumod::gEpsAbs);
        body.section(Volumod::Plane(moved, plane.normal()), Volumod::keepInputBodiesWhenBooleanOperationsFail());
    }
}

ErrorStatus JnDbDormerRoofManagerImp::runGenerator(Volumod::Body& body, JnDbDormerData& data, int mode) {
    const int shape = data.shape();
    if (shape < 0 || shape > 7) return Korv::eOk;
    if (!mStateUsable) return zr::dormer_roof::kFailed;
    switch (shape) {
    case ZevaDbDormer::kShaded: return createDormerRoof_Shaded(body, data, mode);
    case ZevaDbDormer::kTrapezoid: return createDormerRoof_Trapezoid(body, data, mode);
    case ZevaDbDormer::kTriangle: return createDormerRoof_Triangle(body, data, mode);
    case ZevaDbDormer::kGable: return createDormerRoof_Gable(body, data, mode);
    case ZevaDbDormer::kHip: return createDormerRoof_Hip(body, data, mode);
    case ZevaDbDormer::kDoubleHip: return createDormerRoof_DoubleHip(body, data, mode);
    case ZevaDbDormer::kRound: return createDormerRoof_Round(body, data, mode);
    default: return createDormerRoof_Compass(body, data, mode);
    }
}

ErrorStatus JnDbDormerRoofManagerImp::getDormerRoofBody(JnDbDormerData& data, Volumod::Body& body) {
    const KvGePoint3d a = data.firstPointTransf(), b = data.secondPointTransf();
    bool moved = false;
    ErrorStatus es = Korv::eOk;
    {
        zr::DormerNearTheOrigin home(data, KvGePoint3d(std::min(a.x, b.x), std::min(a.y, b.y), 0.0));
        es = roofBodyInPlace(data, body);
        home.back(body);
        moved = !home.isZero();
    }
    if (moved) {
        // The working state is left as the record in place gives it, as after every other call.
        KvGePoint3d top, bottom;
        // For the state alone: the result is the step's above, and a later generator refuses an
        // unusable state itself (kFailed).
        (void)getDormerTopBottomPoints(data, top, bottom, nullptr);
    }
    return es;
}

ErrorStatus JnDbDormerRoofManagerImp::roofBodyInPlace(JnDbDormerData& data, Volumod::Body& body) {
    zr::DormerTolerance tolerance;
    KvGePoint3d top, bottom;
    // The working state only: one that cannot be made stays unusable, and the generator
    // refuses it (kFailed).
    (void)getDormerTopBottomPoints(data, top, bottom, nullptr);
    if (data.masterRoofBody().isNull()) return Korv::eNothingThere;
    Volumod::Interval3d box = data.masterRoofBody().interval(10 * Volumod::gEpsAbs);
    // Every dormer roof lies within its size of the master roof (its base points are on it), and
    // what reaches further is cut off by the roof faces: so the box around it need only be that
    // much larger. The modeler's booleans stay exact on bodies of the dormer's scale, where the
    // master roof's box enlarged by 10000 defeats them.
    const JnDbDormerRoofData& r = data.roofData();
    const double reach = 2 * (std::fabs(data.length()) + std::fabs(r.frontElevation()) + std::fabs(r.sideElevation()) +
                              std::fabs(r.thickness()) + std::fabs(r.frontExtention()) + std::fabs(r.sideExtention())) +
                         zr::dormerLength(1.0);
    const bool shaped = data.shape() >= 0 && data.shape() <= 7;
    const double farthest = zr::dormerLength(10000);
    box.enlarge(shaped && std::isfinite(reach) && reach < farthest ? reach : farthest);
    body = Volumod::Body::box(box.lower(), box.upper() - box.lower());
    const ErrorStatus es = runGenerator(body, data, 0);
    // Sizes that leave nothing of the roof (a roof without thickness) give no roof.
    if (es == Korv::eOk && data.shape() >= 0 && data.shape() <= 7 && (body.isNull() || !body.isValid(-1)))
        return zr::dormer_roof::kFailed;
    return es;
}

ErrorStatus JnDbDormerRoofManagerImp::getDormerWallCuttingPlanes(JnDbDormerData& data, int wall,
                                                                 QzArray<KvGePlane>& planes) {
    zr::DormerTolerance tolerance;
    KvGePoint3d top, bottom;
    // The working state only: one that cannot be made stays unusable, and the generator
    // refuses it (kFailed).
    (void)getDormerTopBottomPoints(data, top, bottom, nullptr);
    mWallSelector = wall;
    mWallCuttingPlanes.SetSize(0);
    if (wall == 1 && data.wallsOnTop() && !data.interruptEave()) appendFacePlanes(data.selectedFaces(), planes, true);
    Volumod::Body scratch;
    if (ErrorStatus es = runGenerator(scratch, data, 3); es != Korv::eOk) return es;
    planes.Append(mWallCuttingPlanes);
    mWallCuttingPlanes.SetSize(0);
    return Korv::eOk;
}

ErrorStatus JnDbDormerRoofManagerImp::getDormerFrontWallProjectToRoof(JnDbDormerData& data, Volumod::Body& body) {
    zr::DormerTolerance tolerance;
    KvGePoint3d top, bottom;
    // The working state only: one that cannot be made stays unusable, and the generator
    // refuses it (kFailed).
    (void)getDormerTopBottomPoints(data, top, bottom, nullptr);
    return runGenerator(body, data, 4);
}

ErrorStatus JnDbDormerRoofManagerImp::cutBodyWithFaces(Volumod::Body& body, const QzArray<Volumod::Face*>& list,
                                                       double offset, bool check) {
    const std::vector<const Volumod::Face*> faces = nonNullFaces(list);
    if (faces.empty() || !std::isfinite(offset)) return Korv::eBadInput;
    const Volumod::Vector3d n0 = faces[0]->plane().normal();
    bool isPair = false;
    if (faces.size() == 2) {
        const Volumod::Plane& second = faces[1]->plane();
        const Volumod::Point3d p1 = second.project(faces[1]->interval().mid());
        const Volumod::Point3d p0 = faces[0]->plane().project(p1);
        const Volumod::Vector3d across = (p0 - p1).normal();
        isPair = (n0 - across).lengthSqrd() <= Volumod::gEpsNorSqrd;
    }
    const KvGePlane checkPlane(KvGePoint3d::kOrigin, KvGeVector3d(n0).perpVector(), KvGeVector3d::kZAxis);
    QelGeProfile covered;
    ErrorStatus profileStatus = Korv::eOk;
    Volumod::Body result = isPair ? Volumod::Body() : body.copy();
    for (size_t i = 0; i < faces.size(); ++i) {
        const Volumod::Vector3d n = faces[i]->plane().normal();
        const Volumod::Point3d start = faces[i]->edgeLoop()->point();
        const bool behind = i == 1 && n0.angle(faces[1]->plane().normal()) > Volumod::kHalfPi;
        const Volumod::Plane cut = behind ? Volumod::Plane(start + n * offset, n)
                                          : Volumod::Plane(start - n * offset, Volumod::Vector3d() - n);
        if (check) {
            QelGeProfile profile;
            profileStatus = faceToProfile(faces[i], checkPlane, profile);
            if (profileStatus == Korv::eOk) uniteProfileInto(covered, profile);
        }
        if (isPair) {
            Volumod::Body piece = body.copy();
            zr::dormer_roof::sectionRobustly(piece, cut);
            if (piece.isNull() || !piece.isValid(-1)) continue;
            if (result.isNull()) result = std::move(piece);
            else (void)zr::dormer_roof::unite(result, piece);
        } else {
            zr::dormer_roof::sectionRobustly(result, cut);
        }
    }
    body = std::move(result);
    if (!check) return Korv::eOk;
    QelGeProfile outline;
    (void)bodyToProfile(body, checkPlane, outline);
    const double a0 = covered.area();
    uniteProfileInto(covered, outline);
    const double a1 = covered.area();
    // A square millimetre of the body outside the faces counts, whatever the drawing's unit.
    const double areaTolerance = zr::dormerLength(1e-3) * zr::dormerLength(1e-3);
    if (a1 - a0 >= areaTolerance) return zr::eDormerRoofOutsideRoof;
    return profileStatus;
}

ErrorStatus JnDbDormerRoofManagerImp::faceToProfile(const Volumod::Face* face, const KvGePlane& plane,
                                                    QelGeProfile& profile) {
    if (face == nullptr) return Korv::eInvalidDrawing;
    KvGePoint3d origin;
    KvGeVector3d x, y;
    plane.getCoordSystem(origin, x, y);
    profile.removeAllRings();
    KvArray<KvGePoint2d> points;
    const Volumod::Edge* e = face->edgeLoop();
    for (int i = 0; i < face->edgeCount() && e != nullptr; ++i, e = e->next()) {
        const KvGeVector3d d = KvGePoint3d(e->point()) - origin;
        points.append(KvGePoint2d(d.dotProduct(x), d.dotProduct(y)));
    }
    auto ring = std::make_unique<QelGeRing>(points);
    if (ring->isClockwise()) {
        KvArray<KvGePoint2d> reversed;
        for (int i = points.length() - 1; i >= 0; --i) reversed.append(points[i]);
        ring = std::make_unique<QelGeRing>(reversed);
    }
    return profile.appendRing(ring.release());
}

ErrorStatus JnDbDormerRoofManagerImp::bodyToProfile(const Volumod::Body& body, const KvGePlane& plane,
                                                    QelGeProfile& profile) {
    profile.removeAllRings();
    for (const Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) {
        QelGeProfile one;
        // Faces seen edge-on add nothing.
        if (faceToProfile(f, plane, one) == Korv::eOk &&
            std::fabs(one.area()) > zr::dormerLength(1e-6) * zr::dormerLength(1e-6))
            uniteProfileInto(profile, one);
    }
    return Korv::eOk;
}

KvGePoint3d JnDbDormerRoofManagerImp::midPoint(const KvGePoint3d& a, const KvGePoint3d& b) {
    return KvGePoint3d((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
}

KvGeVector3d JnDbDormerRoofManagerImp::orientedPlaneNormal(const KvGePoint3d& point, KvGeVector3d& u, KvGeVector3d& v,
                                                           bool upward) {
    u.normalize();
    v.normalize();
    KvGeVector3d n = KvGePlane(point, u, v).normal();
    const int side = QzDbGeometryUtils::compareDouble(n.z, 0.0, 0);
    if ((upward && side < 0) || (!upward && side > 0)) n = -n;
    return n;
}

void JnDbDormerRoofManagerImp::sectionBodyByPlane(Volumod::Body& body, const KvGePoint3d& point,
                                                  const KvGeVector3d& normal) {
    zr::dormer_roof::sectionRobustly(body, Volumod::Plane(point, normal));
}

void JnDbDormerRoofManagerImp::sectionBodyAwayFrom(Volumod::Body& body, KvGePlane plane, const KvGePoint3d& reference,
                                                   bool keepReferenceSide) {
    const KvGePoint3d q = plane.closestPointTo(reference);
    KvGeVector3d n = reference - q;
    if (keepReferenceSide) n = -n;
    const Volumod::Plane cut(plane.pointOnPlane(), n);
    if (body.planeIntersectsBody(cut)) zr::dormer_roof::sectionRobustly(body, cut);
}

void JnDbDormerRoofManagerImp::appendFacePlanes(const QzArray<Volumod::Face*>& faces, QzArray<KvGePlane>& planes,
                                                bool opposite) {
    for (const Volumod::Face* f : nonNullFaces(faces)) {
        const KvGeVector3d n = f->plane().normal();
        planes.Add(KvGePlane(KvGePoint3d(f->edgeLoop()->point()), opposite ? -n : n));
    }
}
