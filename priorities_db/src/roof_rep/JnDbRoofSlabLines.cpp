/// \file The plan region of a roof slab below the cut plane and its eave cut line (where the cut
/// crosses its underside), with holes, dormers and roof-window openings taken out.
#include <cmath>

#include "JnRoofPlanGeometry.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzDbXdata.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaPrioritiesDb/JnDbRoofReprDataManager.h"
#include "kvdb/resbuf.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"

using namespace jnroof;

namespace {


// Where the edge from v to w meets the horizontal plane at z (false when it does not, or runs in
// the plane).
bool meets(const Volumod::Point3d& v, const Volumod::Point3d& w, double z, KvGePoint3d& x) {
    const double tol = KvGeContext::gTol.equalPoint();
    const double lo = std::min(v.z, w.z), hi = std::max(v.z, w.z);
    if (hi - lo <= tol || lo > z + tol || hi < z - tol) return false;
    const double t = (z - v.z) / (w.z - v.z);
    x = KvGePoint3d(v.x + (w.x - v.x) * t, v.y + (w.y - v.y) * t, z);
    return true;
}

KvGePoint3d closestOnSegment(const KvGeLineSeg3d& seg, const KvGePoint3d& p) {
    const KvGeVector3d d = seg.endPoint() - seg.startPoint();
    const double len2 = d.dotProduct(d);
    if (len2 <= 0.0) return seg.startPoint();
    double t = (p - seg.startPoint()).dotProduct(d) / len2;
    t = std::max(0.0, std::min(1.0, t));
    return seg.startPoint() + d * t;
}

// Grows the line over the crossing point when the point lies beyond one of its ends.
void extendOver(KvGeLineSeg3d& line, const KvGePoint3d& p) {
    const KvGePoint3d c = closestOnSegment(line, p);
    if (c.distanceTo(p) <= kSnap) return;
    if (c.isEqualTo(line.startPoint())) line.set(p, line.endPoint());
    else if (c.isEqualTo(line.endPoint())) line.set(line.startPoint(), p);
}


} // namespace

Korv::ErrorStatus JnDbRoofReprDataMgrImp::computeRoofSlabPlanLines(const QelDbRoofSlab* roofSlab, QelGeProfile& region,
                                                                   KvGeLineSeg3d& eaveLine, bool) {
    if (roofSlab == nullptr) return Korv::eBadInput;
    region.removeAllRings();
    double slabTopElevation = 0.0;
    const bool found = mElevationFromSlab && getClosestSlabTopElevation(roofSlab, slabTopElevation);
    Volumod::Body body;
    // The plan sees the slab from above, its dormers and roof windows over their openings.
    if (qelarch::bodyWithoutOpenings(*roofSlab, body, true) != Korv::eOk) return Korv::eBadInput;
    if (body.isNull()) return Korv::eModelerFailed;

    const double overhang = roofSlabOverhang(roofSlab);
    const KvGePoint3d location = roofSlab->location();
    const double base = found ? slabTopElevation : location.z + overhang;
    const double cut = base + mCutHeight;

    QelGeProfile holes;
    for (int i = 1; i < roofSlab->numOutlineElements(); ++i) {
        Volumod::Body hole;
        if (roofSlab->outlineElementBody(i, hole) != Korv::eOk || hole.isNull()) continue;
        hole.transform(Volumod::Transf3d(roofSlab->getEcs()));
        QelGeProfile projection;
        if (QzDbBodyUtils::getBodyProjection(hole, projection, KvGePlane::kXYPlane)) holes.appendRings(projection);
    }
    const auto outsideHoles = [&](const KvGePoint2d& p) {
        return holes.isEmpty() || holes.pointLocation(p) == QelGeProfile::kOutside;
    };

    // An eave line of no length counts as none passed.
    bool haveLine = eaveLine.length() > 0.0;
    QelGeProfile accumulated;
    for (Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) {
        if (f->plane().normal().angle(Volumod::Vector3d(0, 0, 1)) <= kHalfPi + kFaceAngleTol) continue;
        KvArray<KvGePoint2d> polygon;
        std::vector<KvGePoint3d> crossings;
        const Volumod::Edge* e = f->edgeLoop();
        for (int k = 0; k < f->edgeCount(); ++k, e = e->next()) {
            const Volumod::Point3d v = e->point(), w = e->endPoint();
            const KvGePoint2d v2(v.x, v.y);
            if (v.z <= cut + KvGeContext::gTol.equalPoint() && outsideHoles(v2)) polygon.append(v2);
            KvGePoint3d x;
            if (meets(v, w, cut, x)) {
                if (outsideHoles(KvGePoint2d(x.x, x.y))) polygon.append(KvGePoint2d(x.x, x.y));
                crossings.push_back(x);
            }
        }
        if (polygon.length() > 2) {
            if (QelGeRing* ring = ringThrough(polygon)) {
                ring->setOrientation(true);
                QelGeProfile one;
                one.takeRing(ring);
                if (accumulated.isEmpty()) accumulated = one;
                else (void)takeResult(accumulated, accumulated.unite(one));
            }
        }
        if (crossings.size() >= 2) {
            size_t next = 0;
            if (!haveLine) {
                eaveLine.set(crossings[1], crossings[0]);
                haveLine = true;
                next = 2;
            }
            for (size_t i = next; i < crossings.size(); ++i) extendOver(eaveLine, crossings[i]);
        }
    }
    region.appendRings(accumulated);
    if (!mIgnoreDormers && !holes.isEmpty()) {
        QelGeProfile* rest = region.subtract(holes);
        if (rest == nullptr) region.removeAllRings(); // nothing remains
        else (void)takeResult(region, rest);
    }

    if (!haveLine) {
        // Fallback: a line 1e-6 long where the mean height of the largest face crosses it.
        eaveLine.set(KvGePoint3d(), KvGePoint3d());
        const Volumod::Face* largest = nullptr;
        for (const Volumod::Face* f = body.faceList(); f != nullptr; f = f->next())
            if (largest == nullptr || f->area() > largest->area()) largest = f;
        if (largest != nullptr && largest->edgeCount() > 0) {
            double mean = 0.0;
            const Volumod::Edge* e = largest->edgeLoop();
            for (int k = 0; k < largest->edgeCount(); ++k, e = e->next()) mean += e->point().z;
            mean /= largest->edgeCount();
            std::vector<KvGePoint3d> crossings;
            e = largest->edgeLoop();
            for (int k = 0; k < largest->edgeCount(); ++k, e = e->next()) {
                KvGePoint3d x;
                if (meets(e->point(), e->endPoint(), mean, x)) crossings.push_back(x);
            }
            if (crossings.size() >= 2) {
                KvGeVector3d d = crossings[0] - crossings[1];
                if (d.length() > 0.0) d = d / d.length() / 1000000.0;
                eaveLine.set(crossings[0], crossings[0] + d);
            }
        }
    }

    ZevaIfDormex* roofService = mIgnoreDormers ? nullptr : queryIfDormex();
    if (roofService == nullptr) return Korv::eOk;
    QzArray<KvGeLineSeg2d> snapEdges;
    if (eaveLine.length() > kSnap)
        snapEdges.Add(KvGeLineSeg2d(KvGePoint2d(eaveLine.startPoint().x, eaveLine.startPoint().y),
                                    KvGePoint2d(eaveLine.endPoint().x, eaveLine.endPoint().y)));
    QzArray<QelGeProfile> regions, roofs;
    if (dormerRegions(roofService, roofSlab, region, base, false, snapEdges, regions, roofs)) {
        QelGeProfile rebuilt;
        for (QelGeProfile& m : islands(region)) {
            for (INT_PTR d = 0; d < regions.GetSize(); ++d) {
                (void)takeResult(m, m.subtract(regions[d]));
                (void)takeResult(m, m.subtract(roofs[d]));
            }
            rebuilt.appendRings(m);
        }
        if (!rebuilt.isEmpty()) region = rebuilt;
    }
    cutOutRoofWindows(roofService, roofSlab, region, nullptr, nullptr);
    return Korv::eOk;
}
