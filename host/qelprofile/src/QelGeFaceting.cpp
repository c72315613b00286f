#include <qelprofile/QelGeFaceting.h>

#include <qelprofile/QelGeRing.h>
#include <qelprofile/QelGeSegment2d.h>

#include <kvge/KvGeCircArc2d.h>

#include <algorithm>
#include <cmath>

namespace qelprofile {

int chordsPerTurn(double deviation, int maxSegments) {
    const int cap = std::max(1, maxSegments);
    if (!(deviation >= 0.0) || !std::isfinite(deviation)) return cap;
    if (deviation >= 2.0) return 1; // 1 − cos(π) = 2: one chord per turn already meets it
    if (deviation <= 0.0) return cap;
    const double estimate = kFacetAngle / std::acos(1.0 - deviation);
    if (!(estimate < static_cast<double>(cap))) return cap;
    // The estimate rounded up, then corrected both ways against the rule itself so
    // that the deviation of exactly n chords gives n again.
    int n = std::max(1, static_cast<int>(std::ceil(estimate)));
    while (n > 1 && 1.0 - std::cos(kFacetAngle / (n - 1)) <= deviation) --n;
    while (n < cap && 1.0 - std::cos(kFacetAngle / n) > deviation) ++n;
    return std::min(n, cap);
}

double deviationForChords(int chordsPerTurn) { return 1.0 - std::cos(kFacetAngle / std::max(1, chordsPerTurn)); }

int chordsOfArc(double sweep, int chordsPerTurn) {
    const double share = std::fabs(sweep) / (2.0 * kFacetAngle) * std::max(1, chordsPerTurn);
    return std::max(2, static_cast<int>(std::ceil(share - 1e-9)));
}

void ringVertices(const QelGeRing& ring, double deviation, KvArray<KvGePoint2d>& points, int maxSegments) {
    points.removeAll();
    const int perTurn = chordsPerTurn(deviation, maxSegments);
    for (int i = 0; i < ring.numSegments(); ++i) {
        const QelGeSegment2d* s = ring.segmentAt(i);
        if (s == nullptr) continue;
        points.append(s->startPoint());
        const KvGeCircArc2d* arc = s->arc();
        if (arc == nullptr || s->bulge() == 0.0) continue;
        const double sweep = 4.0 * std::atan(s->bulge());
        const KvGePoint2d c = arc->center(), a = s->startPoint();
        const double r = arc->radius(), a0 = std::atan2(a.y - c.y, a.x - c.x);
        const int n = chordsOfArc(sweep, perTurn);
        for (int k = 1; k < n; ++k) {
            const double t = a0 + sweep * k / n;
            points.append(KvGePoint2d(c.x + r * std::cos(t), c.y + r * std::sin(t)));
        }
    }
}

} // namespace qelprofile
