// Body measures along paths, touch outlines and projections.
#include <cmath>
#include <limits>
#include <memory>

#include "../body/BodyUtilsInternal.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbProfileUtils.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvge/KvGeCircArc3d.h"
#include "kvge/KvGeLineSeg3d.h"
#include "kvge/KvGeMatrix3d.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

namespace {

// A value range that starts empty and widens by more than 1e-6 at a time.
struct ValueRange {
    double lower = std::numeric_limits<double>::infinity();
    double upper = -std::numeric_limits<double>::infinity();
    bool empty() const { return lower > upper; }
    void feed(double v) {
        if (empty()) {
            lower = upper = v;
            return;
        }
        if (v < lower && std::fabs(v - lower) > 1e-6) lower = v;
        if (v > upper && std::fabs(v - upper) > 1e-6) upper = v;
    }
};

using QzBodyInternal::toKv;

// World to the plane's own coordinates (origin and axes of the plane, its normal as z).
KvGeMatrix3d worldToPlane(const KvGePlane& plane) {
    KvGePoint3d o;
    KvGeVector3d u, v;
    plane.getCoordSystem(o, u, v);
    KvGeMatrix3d m;
    m.setToAlignCoordSys(o, u, v, plane.normal(), KvGePoint3d::kOrigin, KvGeVector3d::kXAxis, KvGeVector3d::kYAxis,
                         KvGeVector3d::kZAxis);
    return m;
}

// A drawing curve with the geometry of a line segment or circular arc lying in
// the XY plane (the host framework's conversion); null for other curves.
KvDbEntity* curveEntity(const KvGeCurve3d* curve) {
    if (curve->type() == KvGe::kLineSeg3d) {
        const KvGeLineSeg3d* l = static_cast<const KvGeLineSeg3d*>(curve);
        return new KvDbLine(l->startPoint(), l->endPoint());
    }
    if (curve->type() == KvGe::kCircArc3d) {
        const KvGeCircArc3d* a = static_cast<const KvGeCircArc3d*>(curve);
        KvGePoint3d c = a->center(), s = a->startPoint(), e = a->endPoint();
        if (a->normal().z < 0) std::swap(s, e);
        double a0 = std::atan2(s.y - c.y, s.x - c.x), a1 = std::atan2(e.y - c.y, e.x - c.x);
        if (std::fabs(a->endAng() - a->startAng()) >= 2 * M_PI - 1e-12) a1 = a0 + 2 * M_PI;
        return new KvDbArc(KvGePoint3d(c.x, c.y, c.z), a->radius(), a0, a1);
    }
    return nullptr;
}

double curveLength(const KvDbEntity* e) {
    if (const KvDbLine* l = KvDbLine::cast(e)) return l->startPoint().distanceTo(l->endPoint());
    if (const KvDbArc* a = KvDbArc::cast(e)) {
        double sweep = a->endAngle() - a->startAngle();
        while (sweep < 0) sweep += 2 * M_PI;
        return a->radius() * sweep;
    }
    return 0.0;
}

// Ring vertex points (segment starts).
std::vector<KvGePoint2d> vertexPoints(const QelGeRing* r) {
    std::vector<KvGePoint2d> p;
    for (int i = 0; i < r->numSegments(); ++i) p.push_back(r->segmentAt(i)->startPoint());
    return p;
}

// Removes every ring that repeats an earlier one (either direction, any start).
void removeDuplicateRings(QelGeProfile& profile, double tol) {
    auto eq = [tol](const KvGePoint2d& a, const KvGePoint2d& b) { return std::hypot(a.x - b.x, a.y - b.y) <= tol; };
    for (int r = 0; r < profile.numRings(); ++r) {
        std::vector<KvGePoint2d> R = vertexPoints(profile.ringAt(r));
        int n = static_cast<int>(R.size());
        if (n < 2) continue;
        int s = r + 1;
        while (s < profile.numRings()) {
            std::vector<KvGePoint2d> S = vertexPoints(profile.ringAt(s));
            bool same = false;
            if (static_cast<int>(S.size()) == n) {
                int k = -1;
                for (int i = 0; i < n && k < 0; ++i)
                    if (eq(S[static_cast<size_t>(i)], R[0])) k = i;
                if (k >= 0) {
                    int step = 0;
                    if (k == n - 1) {
                        if (eq(S[0], R[1])) step = 1;
                        else if (eq(S[static_cast<size_t>(k - 1)], R[1])) step = -1;
                    } else {
                        if (eq(S[static_cast<size_t>(k + 1)], R[1])) step = 1;
                        else if (eq(S[static_cast<size_t>(k == 0 ? n - 1 : k - 1)], R[1])) step = -1;
                    }
                    if (step != 0) {
                        same = true;
                        for (int i = 0; i < n && same; ++i) {
                            int j = ((k + step * i) % n + n) % n;
                            same = eq(S[static_cast<size_t>(j)], R[static_cast<size_t>(i)]);
                        }
                    }
                }
            }
            if (same) (void)profile.removeRingAt(s); // s is a valid index: cannot fail
            else ++s;
        }
    }
}

// The body's points projected along the plane's normal into the plane's 2D
// coordinates (the flattened copy of the projections).
KvGePoint2d flat(const Volumod::Point3d& p, const KvGePlane& plane) {
    return plane.closestPointTo(toKv(p)).convert2d(plane);
}

} // namespace

Korv::ErrorStatus QzDbBodyUtils::getBodyLengthWidth(Volumod::Body& body, KvGeCurve3d* path, double& length,
                                                    double& width, const KvGeVector3d& normal) {
    if (path == nullptr) return Korv::eNothingThere;
    KvGePoint3d s;
    if (!path->hasStartPoint(s)) return Korv::eBadInput;
    KvGePlane plane(KvGePoint3d(s.x, 0, 0), normal);
    bool straight = path->type() == KvGe::kLineSeg3d;
    const KvGeVector3d d(0, -1, 0);
    KvGePoint3d centre;
    if (!straight) {
        if (path->type() != KvGe::kCircArc3d) return Korv::eBadInput;
        centre = static_cast<KvGeCircArc3d*>(path)->center();
    }
    width = 0;
    ValueRange range;
    if (straight) {
        Volumod::Interval3d box = body.interval(0);
        range.feed(box.lower().y);
        range.feed(box.upper().y);
    } else {
        for (const Volumod::Body* b = &body; b; b = b->next())
            for (Volumod::Face* f = b->faceList(); f; f = f->next()) {
                Volumod::Edge* e = f->edgeLoop();
                for (int i = 0; i < f->edgeCount() && e; ++i, e = e->next()) {
                    KvGePoint3d p = plane.closestPointTo(toKv(e->point()));
                    KvGePoint3d q = path->closestPointTo(p);
                    KvGeVector3d u = centre - p, qp = p - q;
                    double dist = p.distanceTo(q);
                    bool inside = u.length() > 0 && qp.length() > 0 && qp.normalize().isEqualTo(u.normalize());
                    range.feed(inside ? -dist : dist);
                }
            }
    }
    if (!range.empty()) width = range.upper - range.lower;
    length = 0;
    double middle = range.empty() ? 0.0 : (range.upper + range.lower) / 2;
    std::unique_ptr<KvGeCurve3d> copy(static_cast<KvGeCurve3d*>(path->copy()));
    if (copy) {
        if (straight) copy->translateBy(d * -middle);
        else {
            KvGeCircArc3d* arc = static_cast<KvGeCircArc3d*>(copy.get());
            arc->setRadius(arc->radius() + middle);
        }
    }
    // The outline of the body is in the projection plane's own coordinates; the
    // middle path is brought into the same frame before it is clipped.
    std::unique_ptr<KvGeCurve3d> inPlane(static_cast<KvGeCurve3d*>((copy ? copy.get() : path)->copy()));
    inPlane->transformBy(worldToPlane(plane));
    KvDbEntity* entity = curveEntity(inPlane.get());
    if (entity == nullptr) return Korv::eNothingThere;
    QelGeProfile outline;
    Korv::ErrorStatus es = QzDbProfileUtils::getBodyProfile(body, plane, outline);
    if (es != Korv::eOk) {
        delete entity;
        return es;
    }
    KvArray<void*> pieces;
    es = QzDbProfileUtils::clipEntity(entity, &outline, pieces);
    if (es != Korv::eOk) {
        delete entity;
        for (int i = 0; i < pieces.length(); ++i) delete static_cast<KvDbEntity*>(pieces[i]);
        return es;
    }
    pieces.insertAt(0, entity);
    for (int i = 0; i < pieces.length(); ++i) {
        KvDbEntity* piece = static_cast<KvDbEntity*>(pieces[i]);
        if (piece && KvDbCurve::cast(piece)) length += curveLength(piece);
        delete piece;
    }
    return Korv::eOk;
}

Korv::ErrorStatus QzDbBodyUtils::getFaceIntersection(Volumod::Face* f, Volumod::Face* g, KvGePlane& plane,
                                                     QelGeProfile*& outline) {
    outline = nullptr;
    if (f == nullptr || g == nullptr) return Korv::eNothingThere;
    static std::unique_ptr<QelGeProfile> scratchF(new QelGeProfile()), scratchG(new QelGeProfile());
    // The first failure of the two faces is the answer.
    Korv::ErrorStatus es = QzDbProfileUtils::getFaceProfile(f, plane, *scratchF);
    Korv::ErrorStatus esG = QzDbProfileUtils::getFaceProfile(g, plane, *scratchG);
    if (es == Korv::eOk) es = esG;
    outline = scratchF->intersect(*scratchG, KvGeContext::gTol);
    if (outline != nullptr && outline->isEmpty()) {
        delete outline;
        outline = nullptr;
    }
    return es;
}

Korv::ErrorStatus QzDbBodyUtils::getBodyTouchIntersection(const Volumod::Body& a, const Volumod::Body& b,
                                                          QzArray<KvGePlane>& planes,
                                                          QzArray<QelGeProfile*>& outlines) {
    planes.RemoveAll();
    outlines.RemoveAll();
    for (Volumod::Face* f = a.faceList(); f; f = f->next())
        for (Volumod::Face* g = b.faceList(); g; g = g->next()) {
            const Volumod::Plane& pg = g->plane();
            if (!f->plane().isEqual(pg) && !f->plane().isEqual(-pg)) continue;
            // The plane of g, through its point nearest the origin.
            KvGePlane plane(toKv(pg.point()), KvGeVector3d(pg.normal().x, pg.normal().y, pg.normal().z));
            QelGeProfile* outline = nullptr;
            // A pair without a common outline (outline stays null) adds nothing.
            (void)getFaceIntersection(f, g, plane, outline);
            if (outline != nullptr) {
                planes.Add(plane);
                outlines.Add(outline);
            }
        }
    return Korv::eOk;
}

Korv::ErrorStatus QzDbBodyUtils::getBodyTouchLength(const Volumod::Body& a, const Volumod::Body& b, KvGeCurve3d* path,
                                                    double& length) {
    if (path == nullptr) return Korv::eNothingThere;
    KvGePlane pathPlane;
    if (!path->isPlanar(pathPlane)) return Korv::eBadInput;
    QzArray<KvGePlane> planes;
    QzArray<QelGeProfile*> outlines;
    Korv::ErrorStatus es = getBodyTouchIntersection(a, b, planes, outlines);
    ValueRange range;
    for (int i = 0; i < static_cast<int>(outlines.GetSize()); ++i) {
        const QelGeRing* ring = outlines[i]->numRings() > 0 ? outlines[i]->ringAt(0) : nullptr;
        for (int k = 0; ring && k < ring->numSegments(); ++k) {
            KvGePoint3d p(planes[i], ring->segmentAt(k)->startPoint());
            range.feed(path->paramOf(pathPlane.closestPointTo(p)));
        }
        delete outlines[i];
    }
    length = range.empty() ? 0.0 : path->length(range.lower, range.upper, KvGeContext::gTol.equalPoint());
    return es;
}

bool QzDbBodyUtils::getBodyProjection(const Volumod::Body& body, QelGeProfile& profile, KvGePlane plane) {
    if (body.isNull()) return false;
    profile.removeAllRings();
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return true;
    const double tol = 1e-5;
    for (Volumod::Face* f = body.faceList(); f; f = f->next()) {
        KvArray<KvGePoint2d> pts;
        Volumod::Edge* e = f->edgeLoop();
        for (int i = 0; i <= f->edgeCount() && e; ++i, e = e->next()) {
            if (i == f->edgeCount() || e->isBridge()) {
                if (pts.length() >= 2) {
                    const KvGePoint2d& first = pts.first();
                    const KvGePoint2d& last = pts.last();
                    if (std::hypot(first.x - last.x, first.y - last.y) > tol) pts.append(first);
                    QelGeRing* ring = new QelGeRing(pts);
                    ring->setOrientation(true);
                    if (profile.appendRing(ring) != Korv::eOk) delete ring;
                }
                pts.removeAll();
                continue;
            }
            pts.append(flat(e->point(), plane));
        }
    }
    removeDuplicateRings(profile, tol);
    return true;
}

bool QzDbBodyUtils::getBodyProjection2(Volumod::Body& body, QelGeProfile& profile, KvGePlane plane) {
    if (body.isNull()) return false;
    profile.removeAllRings();
    for (Volumod::Face* f = body.faceList(); f; f = f->next()) {
        std::vector<std::vector<Volumod::Edge*>> loops;
        try {
            f->extractAllLoops(loops);
        } catch (...) {
            continue;
        }
        for (const auto& loop : loops) {
            KvArray<KvGePoint2d> pts;
            for (Volumod::Edge* e : loop) pts.append(flat(e->point(), plane));
            if (pts.isEmpty()) continue;
            pts.append(pts.first());
            QelGeRing* ring = new QelGeRing(pts);
            ring->setOrientation(true);
            if (std::fabs(ring->area()) < 1e-5) {
                delete ring;
                continue;
            }
            if (profile.appendRing(ring) != Korv::eOk) delete ring;
        }
    }
    if (kvdbHostApplicationServices()->workingDatabase() == nullptr) return true;
    removeDuplicateRings(profile, 1e-5);
    return true;
}
