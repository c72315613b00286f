/// \file The bodies a dormer opens in its master roof: a vertical prism over the dormer's plan
/// footprint, reaching 65535 units behind its back edge, merged with the plan footprints of its
/// walls; for a dormer that interrupts the eave it reaches forward to the eave line.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "JnDbDormerWallManagerImp.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbProfileUtils.h"
#include "ZevaRoofDb/ZevaDbDormer.h"
#include "kvge/KvGeCurve2d.h"
#include "qelarch/QelArchGeometry.h"
#include "qelarch/QelDbWall.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

namespace {
constexpr double kBackExtension = 65535.0;

bool isNearZero(double v) { return std::fabs(v - 1e-6) <= 1e-6; }

// The four corners front-left, front-right, back-right, back-left (nodes 0, 1, 3, 2), the depth
// direction from the front edge to the back and the plan move `home` that takes the footprint
// near the origin (QzDbBodyUtils::homeShift of its lower corner); false without exactly four
// readable nodes. The opening is built at home and moved back once, so that in site coordinates
// it is the same body as near the origin. The move is taken from the footprint as the dormer
// stands, before the opening reaches back up the face and forward to the eave: the lower corner
// of the prism reaching back is its far end on a face looking north or east, and a move taken
// from there builds the opening that far from the dormer.
bool footprintCorners(const ZevaDbDormer* dormer, KvGePoint2d corners[4], KvGeVector2d& depth, KvGeVector2d& home) {
    if (dormer->numNodes() != 4) return false;
    KvGePoint2d nodes[4];
    for (int i = 0; i < 4; ++i) {
        KvGeMatrix3d m;
        if (dormer->nodeMatrix(i, m) != Korv::eOk) return false;
        KvGePoint3d p = KvGePoint3d::kOrigin;
        p.transformBy(m);
        nodes[i] = p.convert2d();
    }
    corners[0] = nodes[0];
    corners[1] = nodes[1];
    corners[2] = nodes[3];
    corners[3] = nodes[2];
    depth = nodes[2] - nodes[0];
    const KvGeVector3d shift =
        QzDbBodyUtils::homeShift(KvGePoint3d(std::min({corners[0].x, corners[1].x, corners[2].x, corners[3].x}),
                                             std::min({corners[0].y, corners[1].y, corners[2].y, corners[3].y}), 0.0));
    home = KvGeVector2d(shift.x, shift.y);
    return true;
}

// The dormer's ring as a one-ring profile; false for a ring of no area.
bool dormerProfile(const KvGePoint2d corners[4], QelGeProfile& profile) {
    KvArray<KvGePoint2d> points;
    for (int i = 0; i < 4; ++i) points.append(corners[i]);
    try {
        auto ring = std::make_unique<QelGeRing>(points);
        if (isNearZero(std::fabs(ring->area())) || ring->numSegments() < 3) return false;
        if (profile.appendRing(ring.get()) != Korv::eOk) return false;
        (void)ring.release();
    } catch (...) {
        return false;
    }
    return true;
}

// Rings of two straight segments enclose nothing and make the extrusion fail.
void removeStraightTwoSegmentRings(QelGeProfile& profile) {
    for (int i = profile.numRings() - 1; i >= 0; --i) {
        const QelGeRing* ring = profile.ringAt(i);
        bool straight = ring == nullptr || ring->numSegments() == 2;
        if (ring != nullptr && ring->numSegments() == 2)
            for (int k = 0; k < 2; ++k)
                if (ring->segmentAt(k) == nullptr || std::fabs(ring->segmentAt(k)->bulge()) >= 1e-12) straight = false;
        if (straight) (void)profile.removeRingAt(i);
    }
}

bool extrude(QelGeProfile& profile, bool repairable, double height, Volumod::Body& body) {
    Korv::ErrorStatus es = qelarch::extrudeProfile(profile, height, body);
    if (es != Korv::eOk && repairable) {
        removeStraightTwoSegmentRings(profile);
        es = qelarch::extrudeProfile(profile, height, body);
    }
    return es == Korv::eOk;
}

void orientCounterClockwise(QelGeProfile& profile) {
    for (int i = 0; i < profile.numRings(); ++i)
        if (QelGeRing* ring = profile.ringAt(i)) ring->setOrientation(true);
}
} // namespace

namespace {
std::vector<KvGePoint3d> loopPoints(const Volumod::Face* face) {
    std::vector<KvGePoint3d> pts;
    Volumod::Edge* first = face != nullptr ? face->edgeLoop() : nullptr;
    for (Volumod::Edge* e = first; e != nullptr;) {
        const Volumod::Point3d p = e->point();
        pts.emplace_back(p.x, p.y, p.z);
        e = e->next();
        if (e == first) break;
    }
    return pts;
}
} // namespace

bool JnDbDormerWallManagerImp::collectUpperFaces(const Volumod::Body& body, std::vector<Volumod::Face*>& faces) {
    faces.clear();
    if (body.isNull()) return false;
    std::vector<Volumod::Face*> horizontal, upper;
    for (Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) {
        const Volumod::Vector3d n = f->plane().normal();
        if (isNearZero((n - Volumod::Vector3d(0, 0, 1)).length())) horizontal.push_back(f);
        if (n.length() > 0.0 && n.z / n.length() >= 1e-5) upper.push_back(f);
    }
    if (!horizontal.empty() && horizontal.size() >= upper.size()) {
        faces = horizontal;
        return true;
    }
    if (body.faceCount() == 5 && upper.size() == 2) {
        faces.push_back(upper[0]->area() > upper[1]->area() ? upper[0] : upper[1]);
        return true;
    }
    if (upper.size() > 2) {
        // A small triangle of its own (touching no other upper face) is no roof face.
        std::vector<Volumod::Face*> kept;
        const KvGeTol tol(1e-6, 1e-6);
        for (Volumod::Face* f : upper) {
            const std::vector<KvGePoint3d> own = loopPoints(f);
            bool touches = own.size() > 3;
            for (Volumod::Face* g : upper) {
                if (g == f || touches) continue;
                for (const KvGePoint3d& p : loopPoints(g))
                    for (const KvGePoint3d& q : own)
                        if (p.isEqualTo(q, tol)) touches = true;
            }
            if (touches) kept.push_back(f);
        }
        upper = kept;
    }
    for (int i = static_cast<int>(upper.size()) - 1; i >= 0; --i) {
        double area = 0.0;
        Volumod::Point3d centroid;
        upper[static_cast<size_t>(i)]->massProperties(area, centroid);
        const Volumod::Vector3d n = upper[static_cast<size_t>(i)]->plane().normal().normal();
        if (body.contains(centroid + n * 0.002) == Volumod::kPointInside) upper.erase(upper.begin() + i);
    }
    faces = upper;
    return true;
}

bool JnDbDormerWallManagerImp::getEaveDistance(const Volumod::Body& body, const KvGePoint3d& frontLeft,
                                               const KvGePoint3d& frontRight, double& distance) {
    distance = 0.0;
    std::vector<Volumod::Face*> faces;
    if (!collectUpperFaces(body, faces)) return false;
    // The face under the front corners: of the candidates the lowest, the earliest of equals.
    int index = -1;
    double lowest = 0.0;
    const KvGeTol tol(1e-6, 1e-6);
    for (size_t i = 0; i < faces.size(); ++i) {
        QelGeRing ring;
        if (!getFaceOutline(faces[i], ring) || isNearZero(std::fabs(ring.area()))) continue;
        auto on = [&](const KvGePoint3d& p) {
            const int where = ring.pointLocation(p.convert2d(), tol);
            return where == QelGeRing::kInside || where == QelGeRing::kOnVertex || where == QelGeRing::kOnSegment;
        };
        if (!on(frontLeft) && !on(frontRight)) continue;
        const std::vector<KvGePoint3d> pts = loopPoints(faces[i]);
        double z = pts.empty() ? 0.0 : pts[0].z;
        for (const KvGePoint3d& p : pts) z = std::min(z, p.z);
        if (index < 0 || z < lowest) {
            index = static_cast<int>(i);
            lowest = z;
        }
    }
    if (index < 0) return false;
    // Its lowest edge, then down the faces sharing it, to the eave.
    auto lowestEdge = [](const Volumod::Face* face, KvGePoint3d& a, KvGePoint3d& b) {
        const std::vector<KvGePoint3d> pts = loopPoints(face);
        if (pts.size() < 3) return false;
        size_t k = 0;
        for (size_t i = 1; i < pts.size(); ++i)
            if (pts[i].z < pts[k].z) k = i;
        const KvGePoint3d& prev = pts[(k + pts.size() - 1) % pts.size()];
        const KvGePoint3d& next = pts[(k + 1) % pts.size()];
        a = pts[k];
        b = prev.z > next.z ? next : prev;
        return true;
    };
    KvGePoint3d a, b;
    if (!lowestEdge(faces[static_cast<size_t>(index)], a, b)) return false;
    std::vector<bool> visited(faces.size(), false);
    visited[static_cast<size_t>(index)] = true;
    for (bool found = true; found;) {
        found = false;
        for (size_t i = 0; i < faces.size() && !found; ++i) {
            if (visited[i]) continue;
            const std::vector<KvGePoint3d> pts = loopPoints(faces[i]);
            for (size_t k = 0; k < pts.size() && !found; ++k) {
                const KvGePoint3d& p = pts[k];
                const KvGePoint3d& q = pts[(k + 1) % pts.size()];
                if ((p.isEqualTo(a, tol) && q.isEqualTo(b, tol)) || (p.isEqualTo(b, tol) && q.isEqualTo(a, tol))) {
                    visited[i] = true;
                    KvGePoint3d na, nb;
                    if (lowestEdge(faces[i], na, nb)) {
                        a = na;
                        b = nb;
                        found = true;
                    }
                }
            }
        }
    }
    KvGeVector2d eaveDir(b.x - a.x, b.y - a.y);
    if (eaveDir.length() <= 0.0) return false;
    eaveDir.normalize();
    const KvGeVector2d toCorner(frontLeft.x - a.x, frontLeft.y - a.y);
    distance = std::fabs(eaveDir.x * toCorner.y - eaveDir.y * toCorner.x);
    return true;
}

bool JnDbDormerWallManagerImp::getFrontWallInnerOffset(const KvDbObjectId& wallId, const KvGePoint2d& frontLeft,
                                                       const KvGePoint2d& frontRight, const KvGeVector2d& depth,
                                                       double& offset) {
    offset = 0.0;
    if (wallId.isNull()) return false;
    QelDbWall* wall = nullptr;
    if (kvdbOpenObject(wall, wallId, KvDb::kForRead) != Korv::eOk) return false;
    int right = -1, left = -1;
    std::unique_ptr<KvGeCurve2d> edgeA, edgeB;
    if (wall->outermostComponents(wall->location().z, right, left) == Korv::eOk) {
        edgeA.reset(wall->componentEdge(left, true, 0.0, 1.0, 0.0));
        edgeB.reset(wall->componentEdge(right, false, 0.0, 1.0, 0.0));
    }
    const KvGeMatrix3d ecs = wall->getEcs();
    wall->close();
    KvGePoint2d a, b;
    if (!edgeA || !edgeB || !edgeA->hasStartPoint(a) || !edgeB->hasStartPoint(b)) return false;
    KvGePoint3d a3(a.x, a.y, 0.0), b3(b.x, b.y, 0.0);
    a3.transformBy(ecs);
    b3.transformBy(ecs);
    KvGeVector2d u(b3.x - a3.x, b3.y - a3.y);
    KvGeVector2d front = frontRight - frontLeft;
    if (u.length() <= 0.0 || front.length() <= 0.0) return false;
    u.normalize();
    front.normalize();
    // The face further back: the one the unit vector between the faces points to along the depth.
    const KvGePoint3d& inner = u.isEqualTo(depth, KvGeTol(1e-6, 1e-6)) ? b3 : a3;
    const KvGeVector2d toInner(inner.x - frontLeft.x, inner.y - frontLeft.y);
    offset = std::fabs(front.x * toInner.y - front.y * toInner.x);
    return true;
}

bool JnDbDormerWallManagerImp::getWallFootprint(const KvDbObjectId& wallId, const KvGeVector3d& depth,
                                                double backExtension, const KvGeTol& tol, QelGeProfile*& profile,
                                                double forwardExtension) {
    profile = nullptr;
    if (wallId.isNull()) return false;
    QelDbWall* wall = nullptr;
    if (kvdbOpenObject(wall, wallId, KvDb::kForRead) != Korv::eOk) return false;
    int right = -1, left = -1;
    std::unique_ptr<KvGeCurve2d> edgeA, edgeB;
    if (wall->outermostComponents(wall->location().z, right, left) == Korv::eOk) {
        edgeA.reset(wall->componentEdge(left, true, 0.0, 1.0, 0.0));
        edgeB.reset(wall->componentEdge(right, false, 0.0, 1.0, 0.0));
    }
    const KvGeMatrix3d ecs = wall->getEcs();
    wall->close();
    KvGePoint2d a0, a1, b0, b1;
    if (!edgeA || !edgeB || !edgeA->hasStartPoint(a0) || !edgeA->hasEndPoint(a1) || !edgeB->hasStartPoint(b0) ||
        !edgeB->hasEndPoint(b1))
        return false;
    KvGePoint2d pts[4];
    const KvGePoint2d local[4] = {a0, a1, b1, b0};
    for (int i = 0; i < 4; ++i) {
        KvGePoint3d p(local[i].x, local[i].y, 0.0);
        p.transformBy(ecs);
        pts[i] = p.convert2d();
    }
    KvGeVector2d along = pts[1] - pts[0];
    const KvGeVector2d d(depth.x, depth.y);
    if (!along.isZeroLength(tol)) {
        along.normalize();
        // The end towards the back moves back, the other one forwards.
        const int back[2] = {1, 2}, front[2] = {0, 3};
        const bool alongD = along.isEqualTo(d, tol);
        if (alongD || along.isEqualTo(-d, tol))
            for (int k = 0; k < 2; ++k) {
                pts[alongD ? back[k] : front[k]] += d * backExtension;
                pts[alongD ? front[k] : back[k]] -= d * forwardExtension;
            }
    }
    KvArray<KvGePoint2d> points;
    KvArray<double> bulges;
    for (const KvGePoint2d& p : pts) {
        points.append(p);
        bulges.append(0.0);
    }
    points.append(pts[0]);
    bulges.append(0.0);
    (void)QzDbProfileUtils::createProfile(points, bulges, profile);
    return true;
}

bool JnDbDormerWallManagerImp::roofOpeningHome(KvDbObject* object, KvGeVector2d& home) {
    home = KvGeVector2d(0.0, 0.0);
    const ZevaDbDormer* dormer = ZevaDbDormer::cast(object);
    KvGePoint2d corners[4];
    KvGeVector2d d;
    return dormer != nullptr && dormer->isReadEnabled() && footprintCorners(dormer, corners, d, home);
}

bool JnDbDormerWallManagerImp::getRoofOpeningBody(KvDbObject* object, const double& height, const double& baseZ,
                                                  Volumod::Body& body, bool ignoreWallsOnTop) {
    body.init(true);
    const KvGeTol tol(1e-6, 1e-6);
    const ZevaDbDormer* dormer = ZevaDbDormer::cast(object);
    if (dormer == nullptr || !dormer->isReadEnabled()) return false;
    const int shape = dormer->shapeType();
    if (shape == -1 || shape == -2) return false;
    if (isNearZero(height)) return true;
    if (!std::isfinite(height) || !std::isfinite(baseZ)) return false;
    KvGePoint2d corners[4];
    KvGeVector2d d;
    KvGeVector2d home;
    if (!footprintCorners(dormer, corners, d, home) || isNearZero(d.length()) || d.length() <= 0.0) return false;
    d.normalize();
    corners[2] += d * kBackExtension;
    corners[3] += d * kBackExtension;
    for (KvGePoint2d& c : corners) c += home;
    QelGeProfile dormerRing;
    if (!dormerProfile(corners, dormerRing)) return false;

    std::unique_ptr<QelGeProfile> walls;
    if (dormer->createWalls()) {
        const KvArray<KvDbObjectId> ids = dormer->wallIds();
        for (int i = 0; i < ids.length(); ++i) {
            QelGeProfile* one = nullptr;
            if (!getWallFootprint(ids[i], KvGeVector3d(d.x, d.y, 0.0), kBackExtension, tol, one) || one == nullptr)
                continue;
            std::unique_ptr<QelGeProfile> footprint(one);
            footprint->translateBy(home);
            if (!walls) {
                walls = std::move(footprint);
            } else if (QelGeProfile* united = walls->unite(*footprint, tol)) {
                walls.reset(united);
            }
        }
    }
    if (walls) {
        walls->cleanUp(tol);
        orientCounterClockwise(*walls);
    }
    std::unique_ptr<QelGeProfile> merged;
    if (walls) {
        const bool subtract = (!ignoreWallsOnTop && dormer->wallsOnTop()) || dormer->interruptEave();
        merged.reset(subtract ? dormerRing.subtract(*walls, tol) : dormerRing.unite(*walls, tol));
    }
    const bool ok = merged ? extrude(*merged, true, height, body) : extrude(dormerRing, false, height, body);
    if (!ok) return false;
    body.transform(Volumod::Transf3d(KvGeMatrix3d::translation(KvGeVector3d(-home.x, -home.y, baseZ))));
    return true;
}

bool JnDbDormerWallManagerImp::getRoofOpeningBodyAtEave(KvDbObject* object, const Volumod::Body& masterRoofBody,
                                                        const double& topZ, Volumod::Body& body,
                                                        bool ignoreWallsOnTop) {
    body.init(true);
    const ZevaDbDormer* dormer = ZevaDbDormer::cast(object);
    if (dormer == nullptr || !dormer->isReadEnabled() || !dormer->interruptEave()) return false;
    const int shape = dormer->shapeType();
    if (shape == -1 || shape == -2) return false;
    if (isNearZero(topZ)) return true;
    if (masterRoofBody.isNull()) return false;
    KvGePoint2d corners[4];
    KvGeVector2d d;
    KvGeVector2d home;
    if (!footprintCorners(dormer, corners, d, home) || d.length() <= 0.0) return false;
    d.normalize();
    const Volumod::Interval3d box = masterRoofBody.interval(10.0 * Volumod::gEpsAbs);
    const double z0 = box.low().z;
    const double zD = dormer->location().z;
    double eave = 0.0;
    if (!getEaveDistance(masterRoofBody, KvGePoint3d(corners[0].x, corners[0].y, zD),
                         KvGePoint3d(corners[1].x, corners[1].y, zD), eave))
        return false;
    corners[0] -= d * eave;
    corners[1] -= d * eave;
    corners[2] += d * kBackExtension;
    corners[3] += d * kBackExtension;
    for (KvGePoint2d& c : corners) c += home;
    QelGeProfile dormerRing;
    if (!dormerProfile(corners, dormerRing)) return false;
    const double h = topZ - z0;
    if (!(h > 0.0)) return false;
    const KvGeTol tol(1e-6, 1e-6);
    std::unique_ptr<QelGeProfile> walls;
    if (dormer->createWalls()) {
        const KvArray<KvDbObjectId> ids = dormer->wallIds();
        for (int i = 1; i < ids.length(); ++i) {
            QelGeProfile* one = nullptr;
            // The side walls reach forward to the eave as well.
            if (!getWallFootprint(ids[i], KvGeVector3d(d.x, d.y, 0.0), kBackExtension, tol, one, eave) ||
                one == nullptr)
                continue;
            std::unique_ptr<QelGeProfile> footprint(one);
            footprint->translateBy(home);
            if (!walls) walls = std::move(footprint);
            else if (QelGeProfile* united = walls->unite(*footprint, tol)) walls.reset(united);
        }
    }
    std::unique_ptr<QelGeProfile> merged;
    if (walls) {
        walls->cleanUp(tol);
        orientCounterClockwise(*walls);
        merged.reset(dormerRing.unite(*walls, tol));
        if (merged && !ignoreWallsOnTop && dormer->wallsOnTop()) {
            // Under the side walls behind the front wall's inner face the roof stays; in front
            // of it the whole width opens down to the eave.
            double inner = 0.0;
            const KvArray<KvDbObjectId> ids = dormer->wallIds();
            if (ids.isEmpty() ||
                !getFrontWallInnerOffset(ids[0], corners[0] - home + d * eave, corners[1] - home + d * eave, d, inner))
                inner = 0.0;
            const KvGePoint2d a = corners[1] + d * (eave + inner), b = corners[0] + d * (eave + inner);
            std::unique_ptr<QelGeProfile> behind(walls->clipByLine(a, b, tol));
            if (behind)
                if (QelGeProfile* rest = merged->subtract(*behind, tol)) merged.reset(rest);
        }
    }
    if (!(merged ? extrude(*merged, true, h, body) : extrude(dormerRing, false, h, body)) || body.isNull())
        return false;
    body.transform(Volumod::Transf3d(KvGeMatrix3d::translation(KvGeVector3d(-home.x, -home.y, z0))));
    return true;
}
