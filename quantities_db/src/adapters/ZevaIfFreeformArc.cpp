// The freeform adapter's face measures (the length of a set of faces at their lowest level,
// the plane of a face through its middle) and the width and thickness of a break-through
// in a curved wall: the length of the hole along the wall's arc and its depth across it.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "ZevaQuantitiesDb/ZevaIfFreeform.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvge/KvGePlane.h"
#include "kvge/KvGeTol.h"
#include "volumod/Body.h"
#include "volumod/Epsilon.h"

namespace {
Volumod::Vector3d horizontalUnit(const Volumod::Vector3d& v) {
    Volumod::Vector3d h(v.x, v.y, 0.0);
    const double len = h.length();
    return len > 0.0 ? h * (1.0 / len) : h;
}

Volumod::Vector3d unitNormal(const Volumod::Face* f) {
    const Volumod::Vector3d n = f->plane().normal();
    const double len = n.length();
    return len > 0.0 ? n * (1.0 / len) : n;
}

// A face normal that lies level: 0 <= z <= 2e-6.
bool isLevel(const Volumod::Vector3d& n) { return std::fabs(n.z - 1e-6) <= 1e-6; }

// The unit normal equals v within the vector tolerance, or lies less than 10 degrees off it.
bool looksTowards(const Volumod::Vector3d& n, const Volumod::Vector3d& v, const KvGeTol& tol) {
    if ((n - v).length() <= tol.equalVector()) return true;
    return n.angle(v) < M_PI / 18.0;
}

Volumod::Point3d modelerPoint(const KvGePoint3d& p) { return Volumod::Point3d(p.x, p.y, p.z); }
} // namespace

namespace {
// A line of colour 12 in the working drawing's model space (a line it refuses is deleted).
void drawEdge(const Volumod::Point3d& a, const Volumod::Point3d& b) {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    KvDbBlockTableRecord* ms = nullptr;
    if (db == nullptr || kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite) != Korv::eOk) return;
    auto* line = new KvDbLine(KvGePoint3d(a.x, a.y, a.z), KvGePoint3d(b.x, b.y, b.z));
    kv::setConstantColorIndex<12>(line);
    KvDbObjectId id;
    if (ms->appendKvDbEntity(id, line) == Korv::eOk) line->close();
    else delete line;
    ms->close();
}
} // namespace

void ZevaIfFreeform::getLength(const KvArray<Volumod::Face*>& faces, double& length, bool drawEdges) {
    length = 0.0;
    if (faces.length() == 0) return;
    // The edges of a face's loop as start point and the next edge's start point.
    auto eachEdge = [](const Volumod::Face* f, auto use) {
        const Volumod::Edge* first = f->edgeLoop();
        for (const Volumod::Edge* e = first; e != nullptr;) {
            const Volumod::Edge* next = e->next();
            if (next == nullptr) break;
            use(e->point(), next->point());
            e = next;
            if (e == first) break;
        }
    };
    double lowest = 1.7e307;
    for (int i = 0; i < faces.length(); ++i)
        eachEdge(faces[i], [&](const Volumod::Point3d& a, const Volumod::Point3d&) { lowest = std::min(lowest, a.z); });
    for (int i = 0; i < faces.length(); ++i)
        eachEdge(faces[i], [&](const Volumod::Point3d& a, const Volumod::Point3d& b) {
            if (std::fabs(a.z - lowest) > 1e-6 || std::fabs(b.z - lowest) > 1e-6) return;
            length += a.dist(b);
            if (drawEdges) drawEdge(a, b);
        });
}

Korv::ErrorStatus ZevaIfFreeform::getPlane(const Volumod::Face* face, KvGePlane& plane) {
    if (face == nullptr) return Korv::eBadInput;
    Volumod::Point3d mid = face->interval().mid();
    const double d = face->plane().dist(mid);
    if (std::fabs(std::fabs(d) - 1e-6) > 1e-6)
        mid = mid - face->plane().normal() * (d / face->plane().normal().length());
    const Volumod::Vector3d n = face->plane().normal();
    plane = KvGePlane(KvGePoint3d(mid.x, mid.y, mid.z), KvGeVector3d(n.x, n.y, n.z));
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfFreeform::getBreakThroughArcParams(Volumod::Body* body, const KvGePoint3d& centre,
                                                           const KvGeVector3d& direction, const int& facets,
                                                           const KvGeTol& tol, double& width, double& thickness,
                                                           bool drawEdges) {
    width = 0.0;
    thickness = 0.0;
    double outsideLength = 0.0, insideLength = 0.0, r1 = 0.0, r2 = 0.0;
    KvArray<Volumod::Face*> insideFaces;
    Volumod::Body inside;
    if (body == nullptr || body->isNull()) return Korv::eOk;
    const Volumod::Point3d c = modelerPoint(centre);
    // The plane point of a hull face (through the middle of its extent).
    auto planePoint = [&](const Volumod::Face* f) {
        KvGePlane p;
        (void)getPlane(f, p); // a face of a body always has its plane
        return modelerPoint(p.pointOnPlane());
    };
    try {
        Volumod::Body hull = body->convexHull();
        hull.stitchFaces(false, false, false);
        KvArray<Volumod::Face*> outside;
        for (Volumod::Face* f = hull.faceList(); f != nullptr; f = f->next()) {
            const Volumod::Vector3d n = unitNormal(f);
            if (isLevel(n) && looksTowards(n, horizontalUnit(planePoint(f) - c), tol)) outside.append(f);
        }
        getLength(outside, outsideLength, drawEdges);

        bool first = true;
        for (const Volumod::Vertex* v = body->vertexList(); v != nullptr; v = v->next()) {
            const double r = std::hypot(v->point().x - c.x, v->point().y - c.y);
            r1 = first ? r : std::min(r1, r);
            r2 = first ? r : std::max(r2, r);
            first = false;
        }
        const Volumod::Interval3d box = body->interval(10.0 * Volumod::gEpsAbs);
        const Volumod::Point3d axisStart(c.x, c.y, box.lower().z - 1.0), axisEnd(c.x, c.y, box.upper().z + 1.0);
        const Volumod::Line3d axis(axisStart, axisEnd - axisStart);
        inside = Volumod::Body::cylinder(axis, r1, facets);
        const double v0 = inside.volume();
        const bool keep = Volumod::keepInputBodiesWhenBooleanOperationsFail();
        for (Volumod::Face* f = hull.faceList(); f != nullptr; f = f->next()) {
            const Volumod::Point3d P = planePoint(f);
            if (inside.contains(P) != Volumod::kPointInside) continue;
            const Volumod::Vector3d n = unitNormal(f);
            if (!isLevel(n)) continue;
            if (looksTowards(n, horizontalUnit(c - P), tol)) {
                inside.section(f->plane(), keep); // the segment between the chord face and the inner arc
                break;
            }
            const Volumod::Vector3d away = horizontalUnit(P - c);
            if (!looksTowards(n, away, tol)) continue;
            Volumod::Body outer = Volumod::Body::cylinder(axis, r2, facets);
            outer.section(f->plane(), keep);
            inside.section(f->plane(), keep);
            for (const Volumod::Face* g = outer.faceList(); g != nullptr; g = g->next()) {
                if (!looksTowards(unitNormal(g), away, tol)) continue;
                // The wedge from the axis to the facet edge at the axis start height.
                const Volumod::Edge* e0 = g->edgeLoop();
                for (const Volumod::Edge* e = e0; e != nullptr;) {
                    const Volumod::Edge* next = e->next();
                    if (next == nullptr) break;
                    const Volumod::Point3d a = e->point(), b = next->point();
                    if (std::fabs(a.z - b.z) <= 1e-6 && std::fabs(a.z - axisStart.z) <= 1e-6) {
                        const Volumod::Point3d pts[6] = {axisStart,
                                                         axisEnd,
                                                         Volumod::Point3d(a.x, a.y, axisStart.z),
                                                         Volumod::Point3d(a.x, a.y, axisEnd.z),
                                                         Volumod::Point3d(b.x, b.y, axisStart.z),
                                                         Volumod::Point3d(b.x, b.y, axisEnd.z)};
                        Volumod::Body wedge = Volumod::Body::convexHull(pts, 6);
                        inside = inside.boolOper(wedge, 1, true, nullptr, keep);
                        break;
                    }
                    e = next;
                    if (e == e0) break;
                }
                break;
            }
            break;
        }
        if (std::fabs(inside.volume() - v0) > 1e-6) {
            const Volumod::Vector3d dir(direction.x, direction.y, direction.z);
            for (Volumod::Face* h = inside.faceList(); h != nullptr; h = h->next()) {
                const Volumod::Vector3d n = unitNormal(h);
                const double vt = tol.equalVector();
                if ((n - dir).length() <= vt || (n - Volumod::Vector3d(0, 0, 1)).length() <= vt ||
                    (n - Volumod::Vector3d(0, 0, -1)).length() <= vt)
                    continue;
                if (looksTowards(n, horizontalUnit(c - planePoint(h)), tol)) continue;
                insideFaces.append(h);
            }
        }
    } catch (...) {
        // a refused modeler step: the lengths found so far count
    }
    getLength(insideFaces, insideLength, drawEdges);
    width = insideLength > outsideLength ? insideLength : outsideLength;
    thickness = r2 - r1;
    return Korv::eOk;
}
