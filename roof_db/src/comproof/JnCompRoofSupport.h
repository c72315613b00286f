#pragma once
/// \file What the parts of the composite-roof manager share: its tolerance scope, loop walks,
/// the validity check behind both body checks, and the mark's keys.
#include <cmath>

#include "ZevaBaseDb/QzTolerance.h"
#include "kvge/KvGeVector3d.h"
#include "qelarch/QelDbRoof.h"
#include "volumod/Body.h"

namespace zr {

/// The composite-roof tolerance: points 1e-5, vectors 1e-6, the modeler 1e-5 m.
class CompRoofTolerance : public QzTolerance {
public:
    CompRoofTolerance() : QzTolerance(nullptr, 1e-5, 1e-6, 1e-5) {}
};

/// Calls `visit` with the start point of every edge of the face's loop, from the loop edge on.
template <class Visit>
void forEachLoopPoint(const Volumod::Face* face, Visit visit) {
    const Volumod::Edge* first = face != nullptr ? face->edgeLoop() : nullptr;
    const Volumod::Edge* e = first;
    if (e == nullptr) return;
    do {
        visit(e->point());
        e = e->next();
    } while (e != nullptr && e != first);
}

/// Whether the two faces have a vertex over the same plan point (within `tol`). Upper faces of a
/// roof whose pitches differ meet over their hip in plan but not in height (the same thickness
/// stands higher on the steeper face, a short plumb face between their tops), so a corner shared
/// in space would take the steeper face for a stray piece.
inline bool facesMeetInPlan(const Volumod::Face* a, const Volumod::Face* b, double tol) {
    bool touch = false;
    forEachLoopPoint(a, [&](const Volumod::Point3d& p) {
        if (!touch)
            forEachLoopPoint(
                b, [&](const Volumod::Point3d& q) { touch = touch || std::hypot(p.x - q.x, p.y - q.y) <= tol; });
    });
    return touch;
}

/// The direction a shed roof rises in, in plan (world): against the horizontal part of its
/// face's normal; zero for a roof without a sloped face.
inline KvGeVector3d shedDirection(const QelDbRoof& roof) {
    const std::vector<KvGePlane> planes = roof.facePlanes();
    if (planes.empty()) return KvGeVector3d(0, 0, 0);
    KvGeVector3d n = roof.getEcs() * planes[0].normal();
    KvGeVector3d dir(-n.x, -n.y, 0.0);
    if (dir.length() < 1e-12) return KvGeVector3d(0, 0, 0);
    return dir.normal();
}

/// The check behind `JnDbCompRoofManager::isValid` and the free-form body check: with
/// `strictPlanarity` a face whose points are not planar by the global tolerance is refused at
/// once (the free-form check), otherwise only when a point lies 1e-5 off the first three's plane.
int checkRoofBody(const Volumod::Body& body, bool full, bool strictPlanarity);

/// The key of the composite-roof mark and that of the roof representation record.
inline constexpr const wchar_t* kCompRoofMarkKey = L"ZINTARELX2000_PROPS";
inline constexpr const wchar_t* kRoofRepKey = L"GERMAN_ROOF_REP_DATA";

} // namespace zr
