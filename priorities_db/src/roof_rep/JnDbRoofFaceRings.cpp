/// \file The plan rings of a host roof's faces below the cut plane, each starting with the edge
/// along which the cut crosses the face, with dormers and roof-window openings taken out.
#include <cmath>
#include <optional>
#include <vector>

#include "JnRoofPlanGeometry.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaPrioritiesDb/JnDbRoofReprDataManager.h"
#include "qelarch/QelDbRoof.h"

using namespace jnroof;

namespace {

constexpr double kRightAngle = 1.5707963267948966;
constexpr double kNoBaseHeight = 1e100;
// Divisor of the unit vector that places the extra vertex of a face without a cut edge.
constexpr double kExtraVertexDivisor = 2000000.0;

using CutEdge = std::optional<KvGeLineSeg2d>;

// A segment lies on a cut edge when it is straight and both its ends lie on the edge.
bool liesOn(const QelGeSegment2d& seg, const KvGeLineSeg2d& edge) {
    const double tol = KvGeContext::gTol.equalPoint();
    return seg.isLine() && distanceToSegment(edge, seg.startPoint()) <= tol &&
           distanceToSegment(edge, seg.endPoint()) <= tol;
}

void startAtCutEdge(QelGeRing& ring, const KvGeLineSeg2d& edge) {
    for (int k = 0; k < ring.numSegments(); ++k)
        if (liesOn(*ring.segmentAt(k), edge)) return startRingAt(ring, k);
}

bool collinear(const QelGeSegment2d& a, const QelGeSegment2d& b) {
    return a.isLine() && b.isLine() && chordOf(a).isColinearTo(chordOf(b));
}

} // namespace

double JnDbRoofReprDataMgrImp::roofBaseHeight(const std::vector<QelRoofFaceGeometry>& faces) {
    double b = kNoBaseHeight;
    for (const QelRoofFaceGeometry& f : faces) {
        const QelRoofSection* under = f.section(0);
        if (under != nullptr && under->slopeAngle() < kRightAngle) b = std::min(b, under->baseHeight());
    }
    return b;
}

Korv::ErrorStatus JnDbRoofReprDataMgrImp::computeRoofPlanLines(const QelDbRoof* roof, QelGeProfile& rings,
                                                               bool keepObjectCoordinates) {
    if (roof == nullptr) return Korv::eBadInput;
    rings.removeAllRings();
    const KvGeMatrix3d ecs = roof->getEcs();
    double elev = 0.0;
    const bool found = mElevationFromSlab && getClosestSlabTopElevation(roof, elev);
    KvGePoint3d base = roof->location();
    const double z0 = base.z;
    const double b = roofBaseHeight(roof->roofFaces());
    if (found) {
        base.z = elev;
    } else {
        base.z = b;
        base.transformBy(ecs);
    }
    base.z += mCutHeight;
    base.transformBy(ecs.inverse());
    double z = base.z;

    // One ring per face that reaches below the cut, with its cut edge beside it.
    std::vector<CutEdge> cutEdges;
    const int thicknessMode = roof->thicknessMode();
    for (size_t e = 0; e < roof->edges().size(); ++e) {
        QelRoofFaceGeometry face;
        if (!roof->getRoofFaceOverEdge(static_cast<int>(e), thicknessMode == 1, face)) continue;
        const QelRoofSection* under = face.section(0);
        if (under == nullptr) continue;
        double rise = 0.0;
        if (thicknessMode == 1) {
            const double t = roof->thickness(), tau = std::tan(under->slopeAngle());
            if (tau > 0.0) rise = tau * std::sqrt(t * t + (t / tau) * (t / tau));
        }
        z += rise;
        const std::vector<KvGePoint3d>& loop = under->vertexLoop();
        const size_t n = loop.size();
        KvArray<KvGePoint2d> points, cuts;
        const double tol = KvGeContext::gTol.equalPoint();
        for (size_t i = 0; i < n; ++i) {
            const KvGePoint3d& p = loop[i];
            const KvGePoint3d& q = loop[(i + 1) % n];
            if (p.z <= z + tol) points.append(KvGePoint2d(p.x, p.y));
            // A crossing strictly inside the segment, or at its end (so a corner on the plane
            // counts once).
            const double dp = p.z - z, dq = q.z - z;
            const bool atEnd = std::fabs(dq) <= tol && std::fabs(dp) > tol;
            if ((dp < -tol && dq > tol) || (dp > tol && dq < -tol) || atEnd) {
                const double t = atEnd ? 1.0 : dp / (dp - dq);
                KvGePoint3d x(p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, z);
                if (!atEnd) points.append(KvGePoint2d(x.x, x.y));
                if (!keepObjectCoordinates) x.transformBy(ecs);
                cuts.append(KvGePoint2d(x.x, x.y));
            }
        }
        if (points.length() > 2) {
            CutEdge cut;
            if (cuts.length() >= 2) {
                cut = KvGeLineSeg2d(cuts[0], cuts[1]);
            } else {
                // No cut edge: a tiny first segment in front of the first vertex stands in for it.
                KvGeVector2d d = points[0] - points[1];
                if (d.length() > 0.0) d = d * (1.0 / d.length());
                KvArray<KvGePoint2d> withExtra;
                withExtra.append(points[0] + d * (1.0 / kExtraVertexDivisor));
                withExtra.append(points);
                points = withExtra;
            }
            if (QelGeRing* ring = ringThrough(points)) {
                if (!keepObjectCoordinates) ring->transformBy(ecs);
                if (cut) startAtCutEdge(*ring, *cut);
                cutEdges.push_back(cut);
                rings.takeRing(ring);
            }
        }
        z -= rise;
    }
    for (int i = 0; i < rings.numRings(); ++i) {
        QelGeRing* ring = rings.ringAt(i);
        if (!ring->isClockwise()) continue;
        ring->reverse();
        (void)ring->insertSegmentAt(0, ring->detachSegmentAt(ring->numSegments() - 1));
    }

    ZevaIfDormex* roofService = mIgnoreDormers ? nullptr : queryIfDormex();
    if (roofService != nullptr) {
        QzArray<KvGeLineSeg2d> snapEdges;
        for (const CutEdge& c : cutEdges)
            if (c) snapEdges.Add(*c);
        const double reference = found ? elev : b + z0;
        QzArray<QelGeProfile> regions, roofs;
        if (dormerRegions(roofService, roof, rings, reference, false, snapEdges, regions, roofs)) {
            QelGeProfile rebuilt;
            std::vector<CutEdge> rebuiltEdges;
            for (int o = 0; o < rings.numRings(); ++o) {
                QelGeProfile m = single(*rings.ringAt(o));
                for (INT_PTR d = 0; d < regions.GetSize(); ++d) {
                    (void)takeResult(m, m.subtract(regions[d]));
                    (void)takeResult(m, m.subtract(roofs[d]));
                }
                const CutEdge& cut = cutEdges[static_cast<size_t>(o)];
                for (int k = 0; k < m.numRings(); ++k) {
                    QelGeRing& piece = *m.ringAt(k);
                    if (cut) {
                        startAtCutEdge(piece, *cut);
                    } else if (k > 0) {
                        // Without a cut edge the pieces keep the first piece's first line first.
                        const QelGeSegment2d* lead = m.ringAt(0)->segmentAt(0);
                        for (int s = 0; s < piece.numSegments(); ++s)
                            if (collinear(*piece.segmentAt(s), *lead)) {
                                startRingAt(piece, s);
                                break;
                            }
                    }
                    rebuiltEdges.push_back(cut);
                }
                rebuilt.appendRings(m);
            }
            if (!rebuilt.isEmpty()) {
                rings = rebuilt;
                cutEdges = rebuiltEdges;
            }
        }
        const KvGeMatrix3d own = roof->worldToOwn();
        cutOutRoofWindows(roofService, roof, rings, keepObjectCoordinates ? &own : nullptr,
                          [&](int o, QelGeProfile& pieces) {
                              if (o >= static_cast<int>(cutEdges.size()) || !cutEdges[static_cast<size_t>(o)]) return;
                              for (int k = 0; k < pieces.numRings(); ++k)
                                  startAtCutEdge(*pieces.ringAt(k), *cutEdges[static_cast<size_t>(o)]);
                          });
    }
    return Korv::eOk;
}
