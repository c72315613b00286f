// A hole's body against the cylinders of a curved wall: sections at heights, each a set of
// oriented boundary segments, measured against discs by the fan from the axis (every segment
// spans a signed triangle with the axis, the part of it inside the disc counted).
#include "HoleInCurvedWall.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace holering {
namespace {
struct P2 {
    double x = 0.0, y = 0.0;
};
using Segment = std::pair<P2, P2>;

double cross(const P2& a, const P2& b) { return a.x * b.y - a.y * b.x; }
double dot(const P2& a, const P2& b) { return a.x * b.x + a.y * b.y; }

// The pieces of the segment a-b inside (first) and outside (second) the circle of radius r
// about the origin, each piece given by its ends.
template <typename Inside, typename Outside>
void splitAtCircle(const P2& a, const P2& b, double r, Inside inside, Outside outside) {
    const P2 d{b.x - a.x, b.y - a.y};
    const double qa = dot(d, d), qb = 2.0 * dot(a, d), qc = dot(a, a) - r * r;
    std::vector<double> ts{0.0};
    const double disc = qb * qb - 4.0 * qa * qc;
    if (qa > 0.0 && disc > 0.0) {
        const double s = std::sqrt(disc);
        for (double t : {(-qb - s) / (2.0 * qa), (-qb + s) / (2.0 * qa)})
            if (t > 0.0 && t < 1.0) ts.push_back(t);
    }
    ts.push_back(1.0);
    for (size_t i = 0; i + 1 < ts.size(); ++i) {
        const P2 p{a.x + d.x * ts[i], a.y + d.y * ts[i]}, q{a.x + d.x * ts[i + 1], a.y + d.y * ts[i + 1]};
        const double tm = (ts[i] + ts[i + 1]) / 2.0;
        const P2 m{a.x + d.x * tm, a.y + d.y * tm};
        if (dot(m, m) < r * r) inside(p, q);
        else outside(p, q);
    }
}

double angle(const P2& p, const P2& q) { return std::atan2(cross(p, q), dot(p, q)); }

// The area of the section inside the disc of radius r.
double discArea(const std::vector<Segment>& section, double r) {
    double sum = 0.0;
    for (const Segment& s : section)
        splitAtCircle(
            s.first, s.second, r, [&](const P2& p, const P2& q) { sum += cross(p, q) / 2.0; },
            [&](const P2& p, const P2& q) { sum += r * r / 2.0 * angle(p, q); });
    return sum;
}

// The polygon's part where dot(p, n) >= c (one half-plane of a convex clip).
std::vector<P2> clipToHalfPlane(const std::vector<P2>& poly, const P2& n, double c) {
    std::vector<P2> out;
    for (size_t i = 0; i < poly.size(); ++i) {
        const P2& a = poly[i];
        const P2& b = poly[(i + 1) % poly.size()];
        const double da = dot(a, n) - c, db = dot(b, n) - c;
        if (da >= 0.0) out.push_back(a);
        if ((da >= 0.0) != (db >= 0.0)) {
            const double t = da / (da - db);
            out.push_back(P2{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        }
    }
    return out;
}

// The length of the circle of radius r inside the section.
double circleLength(const std::vector<Segment>& section, double r) {
    double sum = 0.0;
    for (const Segment& s : section)
        splitAtCircle(
            s.first, s.second, r, [](const P2&, const P2&) {},
            [&](const P2& p, const P2& q) { sum += r * angle(p, q); });
    return sum;
}

// The body's section at the height z, about the centre: for each face that the plane crosses
// the stretches of its crossing line inside the face, directed so that the section lies on
// their left.
std::vector<Segment> sectionAt(const Volumod::Body& body, const KvGePoint3d& centre, double z) {
    std::vector<Segment> out;
    for (const Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) {
        const Volumod::Vector3d& n = f->plane().normal();
        const double plan = std::hypot(n.x, n.y);
        if (plan < 1e-12) continue;
        const P2 t{-n.y / plan, n.x / plan};
        std::vector<std::vector<Volumod::Edge*>> loops;
        f->extractAllLoops(loops);
        std::vector<std::pair<double, P2>> hits;
        for (const std::vector<Volumod::Edge*>& loop : loops)
            for (size_t i = 0; i < loop.size(); ++i) {
                const Volumod::Point3d& a = loop[i]->point();
                const Volumod::Point3d& b = loop[(i + 1) % loop.size()]->point();
                if ((a.z <= z) == (b.z <= z)) continue;
                const double u = (z - a.z) / (b.z - a.z);
                const P2 p{a.x + (b.x - a.x) * u - centre.x, a.y + (b.y - a.y) * u - centre.y};
                hits.emplace_back(dot(p, t), p);
            }
        std::sort(hits.begin(), hits.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
        for (size_t i = 0; i + 1 < hits.size(); i += 2) out.emplace_back(hits[i].second, hits[i + 1].second);
    }
    return out;
}

// The integral of the section measure over [z0, z1]: Gauss-Legendre on pieces between the
// heights of the body's corners (the sections change linearly between them).
template <typename Measure>
double overHeight(const Volumod::Body& body, const KvGePoint3d& centre, double z0, double z1, Measure measure) {
    if (!(z1 > z0) || body.isNull()) return 0.0;
    std::vector<double> cuts{z0, z1};
    for (const Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) {
        std::vector<std::vector<Volumod::Edge*>> loops;
        f->extractAllLoops(loops);
        for (const auto& loop : loops)
            for (const Volumod::Edge* e : loop)
                if (e->point().z > z0 && e->point().z < z1) cuts.push_back(e->point().z);
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end(), [](double a, double b) { return b - a < 1e-9; }), cuts.end());
    static constexpr double kNode[5] = {-0.9061798459386640, -0.5384693101056831, 0.0, 0.5384693101056831,
                                        0.9061798459386640};
    static constexpr double kWeight[5] = {0.2369268850561891, 0.4786286704993665, 0.5688888888888889,
                                          0.4786286704993665, 0.2369268850561891};
    constexpr int kPieces = 8;
    double sum = 0.0;
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        const double piece = (cuts[i + 1] - cuts[i]) / kPieces;
        for (int k = 0; k < kPieces; ++k)
            for (int g = 0; g < 5; ++g) {
                const double z = cuts[i] + piece * (k + 0.5 + 0.5 * kNode[g]);
                sum += kWeight[g] * 0.5 * piece * measure(sectionAt(body, centre, z));
            }
    }
    return sum;
}

} // namespace

double cylinderArea(const Volumod::Body& body, const KvGePoint3d& centre, double r, double z0, double z1) {
    return overHeight(body, centre, z0, z1, [r](const std::vector<Segment>& s) { return circleLength(s, r); });
}

double ringVolume(const Volumod::Body& body, const KvGePoint3d& centre, double r0, double r1, double z0, double z1) {
    return overHeight(body, centre, z0, z1,
                      [r0, r1](const std::vector<Segment>& s) { return discArea(s, r1) - discArea(s, r0); });
}

double faceAreaInRing(const Volumod::Body& body, const KvGePoint3d& centre, double r0, double r1, double z0, double z1,
                      const Volumod::Plane* skip) {
    return faceAreaInRing(body, centre, r0, r1, z0, z1, [skip](const Volumod::Face& f) {
        return skip == nullptr || !(f.plane().isEqual(*skip) || f.plane().isEqual(-*skip));
    });
}

double faceAreaInRing(const Volumod::Body& body, const KvGePoint3d& centre, double r0, double r1, double z0, double z1,
                      const std::function<bool(const Volumod::Face&)>& takes) {
    if (!(z1 > z0) || body.isNull()) return 0.0;
    double sum = 0.0;
    for (const Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) {
        if (!takes(*f)) continue;
        const Volumod::Vector3d& n = f->plane().normal();
        std::vector<std::vector<Volumod::Edge*>> loops;
        f->extractAllLoops(loops);
        if (std::fabs(n.z) > 1e-9) {
            // A face that looks up or down: its plan, clipped to the heights, in the ring,
            // over the cosine of its slope. A level face outside the heights has none.
            const Volumod::Point3d& p0 = loops.empty() || loops[0].empty() ? Volumod::Point3d() : loops[0][0]->point();
            if (std::fabs(n.z) > 1.0 - 1e-12 && (p0.z < z0 - 1e-9 || p0.z > z1 + 1e-9)) continue;
            std::vector<Segment> plan;
            const double side = n.z > 0.0 ? 1.0 : -1.0;
            for (const auto& loop : loops)
                for (size_t i = 0; i < loop.size(); ++i) {
                    const Volumod::Point3d& a = loop[i]->point();
                    const Volumod::Point3d& b = loop[(i + 1) % loop.size()]->point();
                    const P2 pa{a.x - centre.x, a.y - centre.y}, pb{b.x - centre.x, b.y - centre.y};
                    // Seen from above a face looking down runs the other way round.
                    if (side > 0.0) plan.emplace_back(pa, pb);
                    else plan.emplace_back(pb, pa);
                }
            sum += std::fabs(discArea(plan, r1) - discArea(plan, r0)) / std::fabs(n.z);
            continue;
        }
        // An upright face: along its plan line s, the rise of the face between the heights
        // at each s, over the stretch of the line in the ring.
        const double plan = std::hypot(n.x, n.y);
        const P2 t{-n.y / plan, n.x / plan};
        double lo = 1e300, hi = -1e300;
        for (const auto& loop : loops)
            for (const Volumod::Edge* e : loop) {
                const double s = (e->point().x - centre.x) * t.x + (e->point().y - centre.y) * t.y;
                lo = std::min(lo, s);
                hi = std::max(hi, s);
            }
        if (!(hi > lo)) continue;
        const double off = -f->plane().d() / plan - (centre.x * n.x + centre.y * n.y) / plan;
        const P2 nn{n.x / plan, n.y / plan};
        auto at = [&](double s) { return P2{nn.x * off + t.x * s, nn.y * off + t.y * s}; };
        // The rise at s: the loops' crossings of the upright line there, clipped to [z0, z1].
        auto rise = [&](double s) {
            std::vector<double> zs;
            for (const auto& loop : loops)
                for (size_t i = 0; i < loop.size(); ++i) {
                    const Volumod::Point3d& a = loop[i]->point();
                    const Volumod::Point3d& b = loop[(i + 1) % loop.size()]->point();
                    const double sa = (a.x - centre.x) * t.x + (a.y - centre.y) * t.y;
                    const double sb = (b.x - centre.x) * t.x + (b.y - centre.y) * t.y;
                    if ((sa <= s) == (sb <= s)) continue;
                    zs.push_back(a.z + (b.z - a.z) * (s - sa) / (sb - sa));
                }
            std::sort(zs.begin(), zs.end());
            double h = 0.0;
            for (size_t i = 0; i + 1 < zs.size(); i += 2)
                h += std::max(0.0, std::min(zs[i + 1], z1) - std::max(zs[i], z0));
            return h;
        };
        // The ring's stretches along the line, cut at the face's corners, each integrated.
        std::vector<double> cuts{lo, hi};
        for (const auto& loop : loops)
            for (const Volumod::Edge* e : loop)
                cuts.push_back((e->point().x - centre.x) * t.x + (e->point().y - centre.y) * t.y);
        for (double r : {r0, r1}) {
            const double q = r * r - off * off;
            if (q > 0.0)
                for (double s : {-std::sqrt(q), std::sqrt(q)})
                    if (s > lo && s < hi) cuts.push_back(s);
        }
        std::sort(cuts.begin(), cuts.end());
        for (size_t i = 0; i + 1 < cuts.size(); ++i) {
            const double a = cuts[i], b = cuts[i + 1];
            if (!(b - a > 1e-12)) continue;
            const P2 m = at((a + b) / 2.0);
            const double rho = std::hypot(m.x, m.y);
            if (rho <= r0 || rho >= r1) continue;
            // The rise is linear between corners: the middle point gives the stretch's area.
            sum += rise((a + b) / 2.0) * (b - a);
        }
    }
    return sum;
}

double levelFaceAreaInRingAndStrip(const Volumod::Body& body, const KvGePoint3d& centre, double r0, double r1,
                                   const std::function<bool(const Volumod::Face&)>& takes, const KvGePoint3d& origin,
                                   const KvGeVector3d& along, double s0, double s1) {
    if (!(r1 > r0) || !(s1 > s0) || body.isNull()) return 0.0;
    const double length = std::hypot(along.x, along.y);
    if (!(length > 0.0)) return 0.0;
    // The strip about the centre: s0 <= dot(p, u) - o <= s1 for p taken from the centre.
    const P2 u{along.x / length, along.y / length}, minusU{-u.x, -u.y};
    const double o = (origin.x - centre.x) * u.x + (origin.y - centre.y) * u.y;
    double sum = 0.0;
    for (const Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) {
        const Volumod::Vector3d& n = f->plane().normal();
        if (std::fabs(n.z) < 1.0 - 1e-12 || !takes(*f)) continue;
        std::vector<std::vector<Volumod::Edge*>> loops;
        f->extractAllLoops(loops);
        std::vector<Segment> plan;
        for (const auto& loop : loops) {
            std::vector<P2> poly;
            for (const Volumod::Edge* e : loop) poly.push_back(P2{e->point().x - centre.x, e->point().y - centre.y});
            // Each loop clipped by itself keeps its orientation, so holes still count against.
            poly = clipToHalfPlane(clipToHalfPlane(poly, u, o + s0), minusU, -(o + s1));
            for (size_t i = 0; i < poly.size(); ++i) {
                const P2& a = poly[i];
                const P2& b = poly[(i + 1) % poly.size()];
                // Seen from above a face looking down runs the other way round.
                if (n.z > 0.0) plan.emplace_back(a, b);
                else plan.emplace_back(b, a);
            }
        }
        sum += std::fabs(discArea(plan, r1) - discArea(plan, r0));
    }
    return sum;
}
} // namespace holering
