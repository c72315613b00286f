/// \file A curved wall's plan cut with the arcs of its faces instead of its body's chords.
#include "QelArchInternal.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "kvge/KvGeCircArc3d.h"
#include "qelarch/QelDbWall.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "qelprofile/QelGeSegment2d.h"

namespace qelarch {

namespace {
struct Vertex {
    KvGePoint2d p;
    int circle = -1; // the circle the point lies on, -1 none
};

// The circle (index into radii) the point lies on, -1 none.
int circleOf(const KvGePoint2d& p, const KvGePoint2d& c, const std::vector<double>& radii, double tol) {
    const double d = p.distanceTo(c);
    for (size_t i = 0; i < radii.size(); ++i)
        if (std::fabs(d - radii[i]) <= tol) return static_cast<int>(i);
    return -1;
}

// Where the line through a and b meets the circle nearest b; b itself when it misses.
KvGePoint2d ontoCircle(const KvGePoint2d& a, const KvGePoint2d& b, const KvGePoint2d& c, double r) {
    const KvGeVector2d u = b - a;
    const double len = u.length();
    if (!(len > 0.0)) return b;
    const KvGeVector2d d = u / len, q = b - c;
    const double qd = q.dotProduct(d), disc = qd * qd - (q.dotProduct(q) - r * r);
    if (disc < 0.0) return b;
    const double l1 = -qd + std::sqrt(disc), l2 = -qd - std::sqrt(disc);
    return b + d * (std::fabs(l1) < std::fabs(l2) ? l1 : l2);
}

double signedSweep(const KvGePoint2d& from, const KvGePoint2d& to, const KvGePoint2d& c) {
    const KvGeVector2d a = from - c, b = to - c;
    return std::atan2(a.x * b.y - a.y * b.x, a.dotProduct(b));
}
} // namespace

void restoreWallArcs(const QelDbWall& wall, QelGeProfile& cut) { restoreWallArcs(wall, cut, KvGeMatrix3d()); }

void restoreWallArcs(const QelDbWall& wall, QelGeProfile& cut, const KvGeMatrix3d& toProfile) {
    if (wall.baselineKind() != 2) return;
    std::unique_ptr<KvGeCircArc3d> arc(wall.getArc(false));
    if (arc == nullptr) return;
    const KvGePoint3d centre = toProfile * arc->center();
    const KvGePoint2d c(centre.x, centre.y);
    const double r = arc->radius(), turn = wall.bulge() > 0.0 ? -1.0 : 1.0;
    // The wall's left (+y) lies towards the centre on a counter-clockwise arc.
    std::vector<double> radii;
    auto add = [&](double offset) {
        const double radius = r + turn * offset;
        if (radius > 0.0 &&
            std::none_of(radii.begin(), radii.end(), [&](double q) { return std::fabs(q - radius) < 1e-9; }))
            radii.push_back(radius);
    };
    double first = 0.0, second = 0.0;
    wall.faceOffsets(first, second);
    add(first);
    add(second);
    for (const QelWallComponent& comp : wall.components()) {
        add(comp.edgeOffset);
        add(comp.edgeOffset + comp.width);
    }
    const double tol = 1e-7 * std::max(1.0, r);
    // The largest angle a chord of the body's faceting spans (at least two chords a wall).
    const double chordAngle = 4.0 * std::atan(std::fabs(wall.bulge())) / 2.0 + 1e-9;
    const double reach = r * (1.0 - std::cos(chordAngle));
    QelGeProfile result;
    for (int k = 0; k < cut.numRings(); ++k) {
        const QelGeRing* ring = cut.ringAt(k);
        const int n = ring->numSegments();
        std::vector<Vertex> v(static_cast<size_t>(n));
        bool anyArc = false;
        for (int i = 0; i < n; ++i) {
            v[static_cast<size_t>(i)].p = ring->segmentAt(i)->startPoint();
            anyArc = anyArc || ring->segmentAt(i)->isArc();
        }
        if (anyArc || n < 3) {
            result.takeRing(*ring);
            continue;
        }
        for (Vertex& x : v) x.circle = circleOf(x.p, c, radii, tol);
        auto at = [&](int i) -> Vertex& { return v[static_cast<size_t>(((i % n) + n) % n)]; };
        // A chord piece from a point on a circle to one inside it, where the ring turns across
        // the wall (a jamb), ends on the circle: that corner moves along the jamb onto it.
        // Read from the ring as the section gave it: a corner moved is no start for another.
        const std::vector<Vertex> given = v;
        auto was = [&](int i) -> const Vertex& { return given[static_cast<size_t>(((i % n) + n) % n)]; };
        for (const int dir : {1, -1})
            for (int i = 0; i < n; ++i) {
                const Vertex& a = was(i);
                Vertex& b = at(i + dir);
                if (a.circle < 0 || was(i + dir).circle >= 0 || b.circle >= 0) continue;
                const double ra = radii[static_cast<size_t>(a.circle)];
                if (!(b.p.distanceTo(c) < ra)) continue;
                const KvGePoint2d moved = ontoCircle(was(i + 2 * dir).p, b.p, c, ra);
                if (std::fabs(moved.distanceTo(c) - ra) <= tol && moved.distanceTo(b.p) < reach) {
                    b.p = moved;
                    b.circle = a.circle;
                }
            }
        // Each corner on a circle goes onto it exactly, so that two outlines of one wall (its cut
        // and a component's) meet in the same arc wherever their chords' rounding left them.
        for (Vertex& x : v) {
            if (x.circle < 0) continue;
            const KvGeVector2d d = x.p - c;
            const double len = d.length();
            if (len > 0.0) x.p = c + d * (radii[static_cast<size_t>(x.circle)] / len);
        }
        // Runs of chords on one circle, each spanning no more than a facet, become one arc.
        auto chord = [&](int i) {
            const Vertex& a = at(i);
            const Vertex& b = at(i + 1);
            return a.circle >= 0 && a.circle == b.circle && a.p.distanceTo(b.p) > tol &&
                   std::fabs(signedSweep(a.p, b.p, c)) <= chordAngle;
        };
        // Start at a segment that is no chord, so that no run is split at the ring's start.
        int start = 0;
        while (start < n && chord(start)) ++start;
        if (start == n) {
            result.takeRing(*ring); // a whole circle of chords: left as it is
            continue;
        }
        auto out = std::make_unique<QelGeRing>();
        for (int step = 0; step < n;) {
            const int i = start + step;
            if (!chord(i)) {
                (void)out->appendSegment(new QelGeSegment2d(at(i).p, at(i + 1).p, 0.0));
                ++step;
                continue;
            }
            double sweep = 0.0;
            int j = i;
            while (step < n && chord(j)) {
                sweep += signedSweep(at(j).p, at(j + 1).p, c);
                ++j;
                ++step;
            }
            (void)out->appendSegment(new QelGeSegment2d(at(i).p, at(j).p, std::tan(sweep / 4.0)));
        }
        result.takeRing(out.release());
    }
    cut = result;
}

} // namespace qelarch
