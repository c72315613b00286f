/// \file The walls under an arched dormer roof: their tops follow the facets of the arch's
/// underside. The facets over one wall are found by shooting down onto the arch's inner solid and
/// walking its surface between the two hits; the front wall is filled up to the arch with the part
/// of that solid standing on it.
#include <cmath>
#include <memory>

#include "JnDbDormerRoofManagerImp.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaRoofDb/JnDbDormerData.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbTransactionManager.h"
#include "kvge/KvGeLineSeg3d.h"
#include "qelarch/QelDbWall.h"

namespace zdr = zr::dormer_roof;
using Korv::ErrorStatus;

namespace {
// Off a wall's ends and faces, and off a face's edge (metres, in the drawing's units).
double archOffWall() { return zr::dormerLength(1e-4); }
double archOffEdge() { return zr::dormerLength(1e-5); }

void takeBaseline(const QelDbWall& wall, std::unique_ptr<KvGeCurve3d>& baseline, double& width) {
    if (wall.baselineKind() == 2) baseline.reset(wall.getBaselineArc());
    else baseline = std::make_unique<KvGeLineSeg3d>(wall.startPoint(), wall.endPoint());
    width = wall.width();
}

// Where the unbounded line p + s·v meets the segment a–b (both in one plane); false when they are
// parallel or miss.
bool lineMeetsSegment(const KvGePoint3d& p, const KvGeVector3d& v, const KvGePoint3d& a, const KvGePoint3d& b,
                      KvGePoint3d& at) {
    const KvGeVector3d u = b - a, w = p - a;
    const double vv = v.dotProduct(v), uu = u.dotProduct(u), vu = v.dotProduct(u);
    const double den = vv * uu - vu * vu;
    if (!(uu > 0) || !(vv > 0) || std::fabs(den) <= 1e-12 * vv * uu) return false;
    const double s = (vv * u.dotProduct(w) - vu * v.dotProduct(w)) / den; // along the segment
    const double tol = 1e-9 / std::sqrt(uu);
    if (s < -tol || s > 1 + tol) return false;
    const KvGePoint3d onSegment = a + u * std::min(1.0, std::max(0.0, s));
    const KvGeVector3d off = onSegment - p;
    if ((off - v * (off.dotProduct(v) / vv)).length() > 1e-6) return false;
    at = onSegment;
    return true;
}

// The ends of the wall's baseline and its width.
ErrorStatus baselineEnds(const KvDbObjectId& wallId, KvGePoint3d& s, KvGePoint3d& e, double& width) {
    std::unique_ptr<KvGeCurve3d> baseline;
    if (ErrorStatus es = zdr::wallBaselineAndWidth(wallId, baseline, width); es != Korv::eOk) return es;
    (void)baseline->hasStartPoint(s);
    (void)baseline->hasEndPoint(e);
    return Korv::eOk;
}

// Shoots the point straight down onto the body.
ErrorStatus shootDown(Volumod::Body& body, KvGePoint3d& point, Volumod::Face*& face) {
    Volumod::Line3d ray(Volumod::Point3d(point), Volumod::Vector3d(0, 0, -1));
    Volumod::Point3d hit;
    Volumod::Entity* entity = nullptr;
    const ErrorStatus es = QzDbBodyUtils::intersect(ray, body, hit, entity, face);
    if (es == Korv::eOk) point = KvGePoint3d(hit);
    return es;
}
} // namespace

ErrorStatus zr::dormer_roof::wallBaselineAndWidth(const KvDbObjectId& wallId, std::unique_ptr<KvGeCurve3d>& baseline,
                                                  double& width) {
    QelDbWall* wall = nullptr;
    ErrorStatus es = kvdbOpenObject(wall, wallId, KvDb::kForRead);
    if (es == Korv::eOk) {
        takeBaseline(*wall, baseline, width);
        wall->close();
        return Korv::eOk;
    }
    // A wall the host will not open plainly is read through a transaction.
    if (es != Korv::eAlreadyInDb) return es;
    KvDbHostApplicationServices* services = kvdbHostApplicationServices();
    KvDbDatabase* db = services != nullptr ? services->workingDatabase() : nullptr;
    KvDbTransactionManager* transactions = db != nullptr ? db->transactionManager() : nullptr;
    if (transactions == nullptr || transactions->startTransaction() == nullptr) return Korv::eNothingThere;
    KvDbObject* object = nullptr;
    es = transactions->getObject(object, wallId, KvDb::kForRead);
    if (es == Korv::eOk) {
        if (const QelDbWall* got = QelDbWall::cast(object)) takeBaseline(*got, baseline, width);
        else es = Korv::eWrongClass;
    }
    (void)transactions->endTransaction();
    return es;
}

ErrorStatus zr::dormer_roof::fallLineCrossings(const Volumod::Face* face, const KvGePoint3d& point,
                                               const KvGeVector3d& dir, KvGePoint3d& low, KvGePoint3d& high,
                                               int& count) {
    count = 0;
    if (face == nullptr) return Korv::eBadInput;
    const KvGeVector3d n = face->plane().normal();
    KvGeVector3d h(n.x, n.y, 0.0);
    // A level face has no fall line: it is walked along dir.
    KvGePoint3d s = h.length() > 1e-12 ? point + h.normal() * archOffEdge() : point + dir * archOffEdge();
    if (!(std::fabs(n.z) > 1e-12)) return Korv::eNotApplicable;
    s.z = point.z - (n.x * (s.x - point.x) + n.y * (s.y - point.y)) / n.z;
    const KvGeVector3d f = (s - point).normal();
    const Volumod::Edge* e = face->edgeLoop();
    for (int i = 0; i < face->edgeCount() && e != nullptr; ++i, e = e->next()) {
        KvGePoint3d x;
        if (!lineMeetsSegment(point, f, KvGePoint3d(e->point()), KvGePoint3d(e->next()->point()), x)) continue;
        // A crossing at a corner meets both of its edges: it is one crossing.
        if ((count >= 1 && x.isEqualTo(low)) || (count >= 2 && x.isEqualTo(high))) continue;
        ++count;
        if (count == 1) {
            low = x;
        } else if (count == 2) {
            high = x;
            if (QzDbGeometryUtils::compareDouble(low.z, high.z, 0) > 0) std::swap(low, high);
        } else if (QzDbGeometryUtils::compareDouble(x.z, low.z, 0) < 0) {
            low = x;
        } else if (QzDbGeometryUtils::compareDouble(x.z, high.z, 0) > 0) {
            high = x;
        }
    }
    return Korv::eOk;
}

ErrorStatus zr::dormer_roof::collectWallCuttingFaces(Volumod::Body& body, const KvDbObjectId& wallId,
                                                     const KvGeVector3d& dir, const KvGePoint3d& point,
                                                     const JnDbDormerData& data, QzArray<Volumod::Face*>& faces) {
    KvGePoint3d p1 = point, p2 = point + dir * (data.length() / 2);
    bool stepOver = false;
    if (!wallId.isNull()) {
        KvGePoint3d s, e;
        double width = 0;
        if (ErrorStatus es = baselineEnds(wallId, s, e, width); es != Korv::eOk) return es;
        const KvGePoint3d m = JnDbDormerRoofManagerImp::midPoint(s, e);
        if ((e - s).isParallelTo(dir)) {
            // The front wall: from its middle to just beyond its end furthest along dir.
            p2 = ((s - e).normal().isEqualTo(dir) ? s : e) + dir * archOffWall();
            p1 = m - dir * archOffWall();
            stepOver = true;
        } else {
            // A side wall: just inside its two faces at the middle of its length.
            const double b = width / 2 - archOffWall();
            p1 = m - dir * b;
            p2 = m + dir * b;
        }
    }
    const double top = body.interval(10 * Volumod::gEpsAbs).upper().z + zr::dormerLength(1.0);
    p1.z = p2.z = top;
    Volumod::Face *f1 = nullptr, *f2 = nullptr, *f0 = nullptr;
    ErrorStatus s1 = shootDown(body, p1, f1);
    if (stepOver && s1 == Korv::eOk && f1 != nullptr) {
        // Off a crown facet that may be level: just across its edge that lies furthest along dir.
        KvGePoint3d low, high;
        int count = 0;
        if (fallLineCrossings(f1, p1, dir, low, high, count) == Korv::eOk && count == 2) {
            KvGeVector3d v = low - high;
            v.z = 0;
            f0 = f1;
            p1 = (v.normal().isEqualTo(dir) ? low : high) + dir * archOffEdge();
            // Shot from above along the same vertical: the point lies on the arch within far less
            // than the ray's own tolerance.
            p1.z = top;
            s1 = shootDown(body, p1, f1);
        }
    }
    const ErrorStatus s2 = shootDown(body, p2, f2);
    if (s1 != Korv::eOk && s2 != Korv::eOk) return Korv::eBadInput;
    // The walk keeps its own list (it measures ridges against the first face it holds, which a
    // list handed in may have empty); the faces it crosses are appended after.
    QzArray<Volumod::Face*> walked;
    KvGePoint3d end;
    // Only the faces crossed are wanted, never the end point: a walk that stops early keeps the
    // faces crossed so far.
    if (s1 == Korv::eOk && s2 == Korv::eOk) {
        (void)QzDbBodyUtils::getBodyPoint(f1, body, p1, p2.z, end, walked, true, true, false); // faces only
    } else if (s2 == Korv::eOk) {
        (void)QzDbBodyUtils::getBodyPoint(f2, body, p2, point.z, end, walked, true, true, false); // faces only
    } else {
        (void)QzDbBodyUtils::getBodyPoint(f1, body, p1, point.z, end, walked, true, true, false); // faces only
    }
    if (f0 != nullptr) walked.Add(f0);
    for (INT_PTR i = 0; i < walked.GetSize(); ++i)
        if (!faces.contains(walked[i])) faces.Add(walked[i]);
    // Empty entries and faces looking down are no part of an underside over a wall.
    QzArray<Volumod::Face*> kept;
    for (INT_PTR i = 0; i < faces.GetSize(); ++i) {
        const Volumod::Face* f = faces[i];
        if (f != nullptr && QzDbGeometryUtils::compareDouble(f->plane().normal().z, 0.0, 0) >= 0) kept.Add(faces[i]);
    }
    faces = std::move(kept);
    return Korv::eOk;
}

ErrorStatus zr::dormer_roof::fillFrontWallToArch(const KvDbObjectId& wallId, const KvGePoint3d& springing,
                                                 const KvGeVector3d& depth, Volumod::Body& body, Volumod::Body& inner) {
    KvGePoint3d s, e;
    double width = 0;
    if (ErrorStatus es = baselineEnds(wallId, s, e, width); es != Korv::eOk) return es;
    const KvGePoint3d m = JnDbDormerRoofManagerImp::midPoint(s, e);
    const KvGePoint3d fa = m - depth * (width / 2), fb = m + depth * (width / 2);
    try {
        JnDbDormerRoofManagerImp::sectionBodyByPlane(inner, fa, fa - fb);
        JnDbDormerRoofManagerImp::sectionBodyByPlane(inner, fb, fb - fa);
        JnDbDormerRoofManagerImp::sectionBodyByPlane(inner, s, s - e);
        JnDbDormerRoofManagerImp::sectionBodyByPlane(inner, e, e - s);
        JnDbDormerRoofManagerImp::sectionBodyByPlane(inner, springing, -zdr::kUp);
        if (!zdr::unite(body, inner)) return Korv::eBadInput;
    } catch (...) {
        return Korv::eBadInput;
    }
    return Korv::eOk;
}
