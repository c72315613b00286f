#pragma once
// What the profile tests share: rings from points and bulges, circles and
// rectangles.
#include <kvge/KvGePoint2d.h>
#include <qelprofile/QelGeRing.h>

#include <vector>

namespace qelprofiletest {

// A ring from points with one bulge per point (the segment from that point;
// the last one closes the ring). No bulges: straight segments only.
inline QelGeRing* ring(std::vector<KvGePoint2d> pts, std::vector<double> bulges = {}) {
    KvArray<KvGePoint2d> p;
    KvArray<double> b;
    for (auto& q : pts) p.append(q);
    for (auto v : bulges) b.append(v);
    return new QelGeRing(p, b);
}

// A circle of two half-circle arcs (bulge 1).
inline QelGeRing* circle(double cx, double cy, double r) { return ring({{cx + r, cy}, {cx - r, cy}}, {1.0, 1.0}); }

inline QelGeRing* rect(double x0, double y0, double x1, double y1) {
    return ring({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

} // namespace qelprofiletest
