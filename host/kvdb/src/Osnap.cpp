// Object snap: the nearest point of an entity's curves.
#include <cmath>

#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostHooks.h"
#include "kvge/KvGeCircArc3d.h"
#include "kvge/KvGeLinearEnt3d.h"
#include "KvDbImp.h"

namespace {
kvdb::OsnapHook gOsnapHook = nullptr;

// Angles count from the x axis of the circle's plane (the arbitrary-axis rule), as everywhere
// the host reads an arc.
KvGePoint3d nearestOnArc(const KvGePoint3d& centre, const KvGeVector3d& normal, double radius, double start, double end,
                         const KvGePoint3d& p) {
    while (end <= start) end += 2.0 * M_PI;
    KvGeVector3d x, y;
    kvdbi::circleAxes(normal, x, y);
    const KvGeCircArc3d arc(centre, normal, x, radius, start, end);
    return arc.closestPointTo(p);
}

// The nearest point of the curves of one of kvdb's own curve classes; false for other classes.
bool nearestOnCurves(const KvDbEntity* entity, const KvGePoint3d& p, KvGePoint3d& best) {
    if (const KvDbLine* line = KvDbLine::cast(entity)) {
        best = line->startPoint().isEqualTo(line->endPoint())
                   ? line->startPoint()
                   : KvGeLineSeg3d(line->startPoint(), line->endPoint()).closestPointTo(p);
        return true;
    }
    if (const KvDbArc* arc = KvDbArc::cast(entity)) {
        best = nearestOnArc(arc->center(), arc->normal(), arc->radius(), arc->startAngle(), arc->endAngle(), p);
        return true;
    }
    if (const KvDbCircle* circle = KvDbCircle::cast(entity)) {
        best = nearestOnArc(circle->center(), circle->normal(), circle->radius(), 0.0, 2.0 * M_PI, p);
        return true;
    }
    if (const KvDbPolyline* polyline = KvDbPolyline::cast(entity)) {
        KvArray<void*> pieces;
        if (polyline->explode(pieces) != Korv::eOk) return false;
        bool found = false;
        for (int i = 0; i < pieces.length(); ++i) {
            auto* piece = static_cast<KvDbEntity*>(pieces[i]);
            KvGePoint3d at;
            if (nearestOnCurves(piece, p, at) && (!found || at.distanceTo(p) < best.distanceTo(p))) {
                best = at;
                found = true;
            }
            delete piece;
        }
        if (!found && polyline->numVerts() > 0) {
            (void)polyline->getPointAt(0, best); // an index below the count: cannot fail
            found = true;
        }
        return found;
    }
    return false;
}
} // namespace

namespace kvdb {
void setOsnapHook(OsnapHook hook) { gOsnapHook = hook; }
} // namespace kvdb

Korv::ErrorStatus KvDbEntity::getOsnapPoints(KvDb::OsnapMode mode, const KvGePoint3d& pickPoint,
                                             KvArray<KvGePoint3d>& snapPoints) const {
    assertReadEnabled();
    if (mode != KvDb::kOsModeNear) return Korv::eNotApplicable;
    KvGePoint3d at;
    if (nearestOnCurves(this, pickPoint, at)) {
        snapPoints.append(at);
        return Korv::eOk;
    }
    return gOsnapHook != nullptr ? gOsnapHook(this, mode, pickPoint, snapPoints) : Korv::eNotApplicable;
}
