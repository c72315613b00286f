/// \file The paths of dormer walls standing on the roof, and the side walls' length.
#include <cmath>

#include "JnDbDormerWallManagerImp.h"
#include "kvge/KvGeLinearEnt2d.h"
#include "kvge/KvGePlane.h"
#include "qelarch/QelDbLayoutGrid.h"
#include "qelprofile/QelGeRing.h"

namespace {
const KvGeTol kPathTol(1e-6, 1e-6);

KvGePoint3d pathPoint(const Volumod::Point3d& p) { return KvGePoint3d(p.x, p.y, p.z); }
} // namespace

bool JnDbDormerWallManagerImp::getSideWallLength(QelDbGeo* dormer, double& length) {
    length = 0.0;
    const QelDbLayoutGrid2d* grid = QelDbLayoutGrid2d::cast(dormer);
    if (grid == nullptr || grid->numNodes() != 4) return false;
    KvGePoint3d nodes[4];
    for (int i = 0; i < 4; ++i) {
        KvGeMatrix3d m;
        if (grid->nodeMatrix(i, m) != Korv::eOk) return false;
        nodes[i] = KvGePoint3d::kOrigin;
        nodes[i].transformBy(m);
    }
    length = std::hypot(nodes[2].x - nodes[0].x, nodes[2].y - nodes[0].y);
    return true;
}

bool JnDbDormerWallManagerImp::getFaceTopEdge(Volumod::Face* face, KvGePoint3d& top, KvGePoint3d& neighbour) {
    if (face == nullptr || face->edgeLoop() == nullptr) return false;
    Volumod::Edge* first = face->edgeLoop();
    Volumod::Edge* best = first;
    for (Volumod::Edge* e = first->next(); e != nullptr && e != first; e = e->next())
        if (e->point().z > best->point().z) best = e;
    if (best->prev() == nullptr || best->next() == nullptr) return false;
    top = pathPoint(best->point());
    neighbour = best->prev()->point().z > best->next()->point().z ? pathPoint(best->prev()->point())
                                                                  : pathPoint(best->next()->point());
    return true;
}

bool JnDbDormerWallManagerImp::getFaceOutline(Volumod::Face* face, QelGeRing& ring) {
    if (face == nullptr || face->edgeLoop() == nullptr) return false;
    KvArray<KvGePoint2d> points;
    Volumod::Edge* first = face->edgeLoop();
    Volumod::Edge* e = first;
    do {
        points.append(KvGePoint2d(e->point().x, e->point().y));
        e = e->next();
    } while (e != nullptr && e != first);
    if (points.length() < 3) return false;
    ring = QelGeRing(points);
    return ring.numSegments() >= 3;
}

bool JnDbDormerWallManagerImp::projectPointOnFace(Volumod::Face* face, const KvGePoint3d& point,
                                                  const KvGeVector3d& direction, KvGePoint3d& result) {
    if (face == nullptr || face->edgeLoop() == nullptr) return false;
    const Volumod::Vector3d n = face->plane().normal();
    const KvGePlane plane(pathPoint(face->edgeLoop()->point()), KvGeVector3d(n.x, n.y, n.z));
    result = point.project(plane, direction);
    return std::isfinite(result.x) && std::isfinite(result.y) && std::isfinite(result.z);
}

bool JnDbDormerWallManagerImp::buildWallPathOnFaces(const QzArray<Volumod::Face*>& faces, const KvGePoint2d& start,
                                                    const KvGePoint2d& end, KvArray<KvGePoint3d>& path) {
    path.setLogicalLength(0);
    if (faces.GetSize() == 0 || start.isEqualTo(end, kPathTol)) return false;
    const KvGeLineSeg2d wall(start, end);
    const KvGeVector3d up = KvGeVector3d::kZAxis;
    for (int i = 0; i < faces.GetSize(); ++i) {
        Volumod::Face* face = faces[i];
        KvGePoint3d top, neighbour;
        if (face == nullptr || !getFaceTopEdge(face, top, neighbour)) continue;
        const KvGeLineSeg2d edge(top.convert2d(), neighbour.convert2d());
        KvGePoint2d crossing;
        if (!wall.intersectWith(edge, crossing, kPathTol)) continue;
        if (crossing.isEqualTo(start, kPathTol) || crossing.isEqualTo(end, kPathTol)) continue;
        KvGePoint3d lifted;
        if (projectPointOnFace(face, KvGePoint3d(crossing.x, crossing.y, 0.0), up, lifted)) path.append(lifted);
    }
    bool startFound = false, endFound = false;
    for (int i = 0; i < faces.GetSize() && !(startFound && endFound); ++i) {
        Volumod::Face* face = faces[i];
        QelGeRing outline;
        if (face == nullptr || !getFaceOutline(face, outline)) continue;
        // A vertical face has no extent in plan.
        if (std::fabs(outline.area() - 1e-6) <= 1e-6) continue;
        auto onFace = [&](const KvGePoint2d& p) {
            const int where = outline.pointLocation(p, kPathTol);
            return where == QelGeRing::kOnVertex || where == QelGeRing::kOnSegment || where == QelGeRing::kInside;
        };
        KvGePoint3d lifted;
        if (onFace(start) && projectPointOnFace(face, KvGePoint3d(start.x, start.y, 0.0), up, lifted)) {
            path.insertAt(0, lifted);
            startFound = true;
        }
        if (onFace(end) && projectPointOnFace(face, KvGePoint3d(end.x, end.y, 0.0), up, lifted)) {
            path.append(lifted);
            endFound = true;
        }
    }
    return startFound && endFound && !path.isEmpty();
}
