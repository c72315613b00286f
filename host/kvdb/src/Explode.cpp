// Explode: entities broken into simpler entities (new, outside any database).
#include <cmath>

#include "KvDbImp.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostHooks.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvge/KvGeCircArc2d.h"
#include "kvge/KvGeEllipArc2d.h"
#include "kvge/KvGeSpline2d.h"
#include "kvge/KvGeLineSeg2d.h"

namespace kvdbi {

void takeProperties(KvDbEntity* to, const KvDbEntity* from) {
    (void)to->setLayer(from->layerId(), false);         // values of a valid entity: accepted
    (void)to->setLinetype(from->linetypeId(), false);   // values of a valid entity: accepted
    to->setColor(from->color(), false);                 // a true colour stays true
    to->setLinetypeScale(from->linetypeScale(), false); // values of a valid entity: accepted
    to->setLineWeight(from->lineWeight(), false);       // values of a valid entity: accepted
}

void putPiecesInPlane(KvArray<void*>& pieces, int first, const KvGeVector3d& normal, const KvDbEntity* from) {
    if (normal.isZeroLength() || normal.normal().isEqualTo(KvGeVector3d::kZAxis)) return;
    const KvGeMatrix3d toWorld = KvGeMatrix3d::planeToWorld(normal.normal());
    for (int k = first; k < pieces.length(); ++k) {
        auto* piece = static_cast<KvDbEntity*>(pieces[k]);
        if (piece->transformBy(toWorld) == Korv::eOk) continue;
        // An arc in an upright plane keeps its figures with that normal.
        if (auto* arc = KvDbArc::cast(piece)) {
            auto* turned = new KvDbArc(toWorld * arc->center(), normal.normal(), arc->radius(), arc->startAngle(),
                                       arc->endAngle());
            takeProperties(turned, from);
            pieces[k] = turned;
            delete arc;
        }
    }
}

KvDbEntity* newArcFromBulge(const KvGePoint3d& p1, const KvGePoint3d& p2, double bulge) {
    double cx = p2.x - p1.x, cy = p2.y - p1.y;
    double c = std::sqrt(cx * cx + cy * cy);
    if (c <= 0) return nullptr;
    double theta = 4.0 * std::atan(bulge);
    double rs = c / (2.0 * std::sin(theta / 2.0));
    double h = rs * std::cos(theta / 2.0);
    KvGePoint3d mid((p1.x + p2.x) / 2, (p1.y + p2.y) / 2, p1.z);
    KvGePoint3d centre(mid.x - cy / c * h, mid.y + cx / c * h, p1.z);
    double a1 = std::atan2(p1.y - centre.y, p1.x - centre.x);
    double a2 = std::atan2(p2.y - centre.y, p2.x - centre.x);
    if (bulge < 0) std::swap(a1, a2);
    const double twoPi = 2.0 * M_PI;
    if (a1 < 0) a1 += twoPi;
    while (a2 <= a1) a2 += twoPi;
    while (a2 - a1 > twoPi) a2 -= twoPi;
    a2 = std::fmod(a2, twoPi);
    return new KvDbArc(centre, std::fabs(rs), a1, a2);
}

} // namespace kvdbi

namespace {
kvdb::ExplodeHook gExplodeHook = nullptr;
}
namespace kvdb {
void setExplodeHook(ExplodeHook hook) { gExplodeHook = hook; }
ExplodeHook explodeHook() { return gExplodeHook; }
} // namespace kvdb

Korv::ErrorStatus KvDbEntity::explode(KvArray<void*>& out) const { return subExplode(out); }

Korv::ErrorStatus KvDbEntity::subExplode(KvArray<void*>& out) const {
    if (!gExplodeHook) return Korv::eNotApplicable;
    return gExplodeHook(this, out);
}

Korv::ErrorStatus KvDbPolyline::explode(KvArray<void*>& out) const {
    unsigned int n = numVerts();
    if (n < 2) return n == 0 ? Korv::eOk : Korv::eNotApplicable;
    unsigned int segs = isClosed() ? n : n - 1;
    const int first = out.length();
    // The pieces are made in the polyline's own axes (a bulge turns as seen along its normal),
    // then put into its plane: with a downward normal x mirrored, each arc's sense with it; in
    // an upright or tilted plane each arc keeps its figures with the polyline's normal.
    for (unsigned int i = 0; i < segs; ++i) {
        KvGePoint2d a2, b2;
        (void)getPointAt(i, a2);           // an index below the count: cannot fail
        (void)getPointAt((i + 1) % n, b2); // an index below the count: cannot fail
        const KvGePoint3d a(a2.x, a2.y, elevation()), b(b2.x, b2.y, elevation());
        if (a.isEqualTo(b)) continue;
        double bulge = 0;
        (void)getBulgeAt(i, bulge); // an index below the count: cannot fail
        KvDbEntity* e = nullptr;
        if (std::fabs(bulge) > 1e-12) e = kvdbi::newArcFromBulge(a, b, bulge);
        if (!e) e = new KvDbLine(a, b);
        kvdbi::takeProperties(e, this);
        out.append(e);
    }
    kvdbi::putPiecesInPlane(out, first, normal(), this);
    return Korv::eOk;
}

Korv::ErrorStatus KvDbHatch::explode(KvArray<void*>& out) const {
    const int first = out.length();
    for (int i = 0; i < numLoops(); ++i) {
        int type = loopTypeAt(i);
        if (type & KvDbHatchDefs::kPolyline) {
            KvArray<KvGePoint2d> v;
            KvArray<double> b;
            (void)getLoopAt(i, type, v, b); // an index below the count: cannot fail
            int n = v.length();
            for (int k = 0; k < n; ++k) {
                KvGePoint3d p(v[k].x, v[k].y, elevation()), q(v[(k + 1) % n].x, v[(k + 1) % n].y, elevation());
                if (p.isEqualTo(q)) continue;
                double bulge = k < b.length() ? b[k] : 0.0;
                KvDbEntity* e = std::fabs(bulge) > 1e-12 ? kvdbi::newArcFromBulge(p, q, bulge) : nullptr;
                if (!e) e = new KvDbLine(p, q);
                kvdbi::takeProperties(e, this);
                out.append(e);
            }
            continue;
        }
        KvArray<void*> edges;
        KvArray<int> types;
        (void)getLoopAt(i, type, edges, types); // an index below the count: cannot fail
        for (int k = 0; k < edges.length(); ++k) {
            KvDbEntity* e = nullptr;
            if (types[k] == KvDbHatchDefs::kLine) {
                auto* s = static_cast<KvGeLineSeg2d*>(edges[k]);
                e = new KvDbLine(KvGePoint3d(s->startPoint().x, s->startPoint().y, elevation()),
                                 KvGePoint3d(s->endPoint().x, s->endPoint().y, elevation()));
            } else if (types[k] == KvDbHatchDefs::kCirArc) {
                auto* a = static_cast<KvGeCircArc2d*>(edges[k]);
                KvGePoint2d c = a->center(), s = a->startPoint(), t = a->endPoint();
                double a1 = std::atan2(s.y - c.y, s.x - c.x), a2 = std::atan2(t.y - c.y, t.x - c.x);
                if (a->isClockWise()) std::swap(a1, a2);
                if (std::fabs(a->sweep() - 2.0 * M_PI) < 1e-12)
                    e = new KvDbCircle(KvGePoint3d(c.x, c.y, elevation()), KvGeVector3d(0, 0, 1), a->radius());
                else
                    e = new KvDbArc(KvGePoint3d(c.x, c.y, elevation()), a->radius(), a1 < 0 ? a1 + 2 * M_PI : a1,
                                    a2 < 0 ? a2 + 2 * M_PI : a2);
            } else if (types[k] == KvDbHatchDefs::kEllArc) {
                // The same points as a counter-clockwise ellipse: a clockwise arc's parameters
                // run backwards about its major axis.
                auto* a = static_cast<KvGeEllipArc2d*>(edges[k]);
                KvGeVector2d major;
                double ratio = 1, shift = 0;
                bool clockwise = false;
                a->principalAxes(major, ratio, clockwise, shift);
                double s0 = a->startAng() - shift, s1 = a->endAng() - shift;
                if (clockwise) {
                    const double t = s0;
                    s0 = -s1;
                    s1 = -t;
                }
                const double turns = std::floor(s0 / (2 * M_PI)) * 2 * M_PI;
                e = new KvDbEllipse(KvGePoint3d(a->center().x, a->center().y, elevation()), KvGeVector3d(0, 0, 1),
                                    KvGeVector3d(major.x, major.y, 0), ratio, s0 - turns, s1 - turns);
            } else if (types[k] == KvDbHatchDefs::kSpline) {
                const auto* sp = static_cast<const KvGeSpline2d*>(edges[k]);
                KvArray<KvGePoint3d> points;
                KvArray<double> knots, weights;
                for (const KvGePoint2d& p : sp->controlPoints()) points.append(KvGePoint3d(p.x, p.y, elevation()));
                for (const double u : sp->knots()) knots.append(u);
                for (const double w : sp->weights()) weights.append(w);
                auto* spline = new KvDbSpline(sp->degree(), sp->isRational(), sp->isPeriodic(), sp->isPeriodic(),
                                              points, knots, weights);
                if (!sp->fitPoints().empty()) {
                    // The fit points come along; the host's spline holds no end tangents beside
                    // control points.
                    KvArray<KvGePoint3d> fits;
                    for (const KvGePoint2d& p : sp->fitPoints()) fits.append(KvGePoint3d(p.x, p.y, elevation()));
                    (void)spline->setFitData(fits, sp->degree(), 0.0); // a valid spline's degree: at least 1
                }
                e = spline;
            }
            if (!e) continue;
            kvdbi::takeProperties(e, this);
            out.append(e);
        }
    }
    // The pieces are worked out in the hatch's plane; one with a normal of its own puts them
    // there.
    kvdbi::putPiecesInPlane(out, first, normal(), this);
    return Korv::eOk;
}

Korv::ErrorStatus KvDbBlockReference::explode(KvArray<void*>& out) const {
    KvDbBlockTableRecord* btr = nullptr;
    if (kvdbOpenObject(btr, blockTableRecord(), KvDb::kForRead) != Korv::eOk) return Korv::eNotApplicable;
    const double* o = btr->originXYZ();
    KvGeMatrix3d toOrigin;
    toOrigin(0, 3) = -o[0];
    toOrigin(1, 3) = -o[1];
    toOrigin(2, 3) = -o[2];
    KvGeMatrix3d xf = blockTransform() * toOrigin;
    KvDbObjectIdArray ids = btr->entityIds();
    btr->close();
    for (int i = 0; i < ids.length(); ++i) {
        KvDbEntity* e = nullptr;
        if (kvdbOpenObject(e, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        // Each piece is its entity's exact image: a circle under an uneven scale an ellipse.
        KvDbEntity* c = nullptr;
        if (e->getTransformedCopy(xf, c) == Korv::eOk && c != nullptr) {
            // Pieces on layer "0" and of colour "by block" take the reference's.
            if (c->color().isByBlock()) c->setColor(color(), false); // any colour is accepted
            out.append(c);
        }
        e->close();
    }
    return Korv::eOk;
}

// Arcs in planes parallel to XY: the centre moves, the radius scales with the
// X axis, the angles turn with it; a mirror swaps start and end. An uneven scale would make an
// elliptical arc: refused (getTransformedCopy gives it).
Korv::ErrorStatus KvDbArc::transformBy(const KvGeMatrix3d& m) {
    if (!kvdbi::similarInPlane(m, normal())) return Korv::eNotApplicable;
    if (!kvdbi::circleInPlan(normal())) return transformOutOfPlan(m);
    KvGePoint3d c = center();
    KvGePoint3d s, e;
    (void)getStartPoint(s); // a curve always has its end points
    (void)getEndPoint(e);
    c.transformBy(m);
    s.transformBy(m);
    e.transformBy(m);
    double r1 = c.distanceTo(s);
    if (r1 <= 0 || std::fabs(m(2, 0)) > 1e-12 || std::fabs(m(2, 1)) > 1e-12) return Korv::eNotApplicable;
    double a1 = std::atan2(s.y - c.y, s.x - c.x), a2 = std::atan2(e.y - c.y, e.x - c.x);
    bool mirrored = kvdbi::mirrorsPlan(m) != (normal().z < 0);
    if (mirrored) std::swap(a1, a2);
    if (a1 < 0) a1 += 2 * M_PI;
    if (a2 < 0) a2 += 2 * M_PI;
    assertWriteEnabled();
    (void)setNormal(KvGeVector3d(0, 0, 1)); // values of a valid entity: accepted
    (void)setCenter(c);                     // values of a valid entity: accepted
    (void)setRadius(r1);                    // values of a valid entity: accepted
    (void)setStartAngle(a1);                // values of a valid entity: accepted
    (void)setEndAngle(a2);                  // values of a valid entity: accepted
    return Korv::eOk;
}

// An arc in an upright or tilted plane keeps its plane: the centre and both ends move, the
// normal turns with the matrix and the angles are read again in the new plane's axes; a
// matrix that mirrors space swaps start and end, so the arc still runs counter-clockwise
// about its normal.
Korv::ErrorStatus KvDbArc::transformOutOfPlan(const KvGeMatrix3d& m) {
    KvGePoint3d c = center(), s, e;
    (void)getStartPoint(s); // a curve always has its end points
    (void)getEndPoint(e);
    KvGeVector3d n = normal().normal();
    n.transformBy(m);
    c.transformBy(m);
    s.transformBy(m);
    e.transformBy(m);
    const double r1 = c.distanceTo(s);
    if (!(r1 > 0) || !(n.length() > 0)) return Korv::eNotApplicable;
    n.normalize();
    if (m.det() < 0) std::swap(s, e);
    double a1 = kvdbi::circleAngle(c, n, s), a2 = kvdbi::circleAngle(c, n, e);
    if (a1 < 0) a1 += 2 * M_PI;
    if (a2 < 0) a2 += 2 * M_PI;
    assertWriteEnabled();
    (void)setNormal(n);      // values of a valid entity: accepted
    (void)setCenter(c);      // values of a valid entity: accepted
    (void)setRadius(r1);     // values of a valid entity: accepted
    (void)setStartAngle(a1); // values of a valid entity: accepted
    (void)setEndAngle(a2);   // values of a valid entity: accepted
    return Korv::eOk;
}
