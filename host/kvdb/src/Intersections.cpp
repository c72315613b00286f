// Where a line meets a line, an arc, a circle or a lightweight polyline, in plan.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "KvDbImp.h"
#include "kvdb/KvDbEntity.h"

namespace {
namespace isect {

constexpr double kPi = 3.14159265358979323846;
constexpr double kParamTol = 1e-10;

struct Line {
    KvGePoint3d p0, p1;
    bool extended = false;
    double dx() const { return p1.x - p0.x; }
    double dy() const { return p1.y - p0.y; }
    KvGePoint3d at(double t) const {
        return KvGePoint3d(p0.x + (p1.x - p0.x) * t, p0.y + (p1.y - p0.y) * t, p0.z + (p1.z - p0.z) * t);
    }
    bool takes(double t) const { return extended || (t >= -kParamTol && t <= 1 + kParamTol); }
};

// A circle or an arc counter-clockwise from `start` by `sweep` (a full turn for a circle).
struct Circle {
    double cx = 0, cy = 0, r = 0;
    double start = 0, sweep = 2 * kPi;
    bool full = true;
    bool takes(double x, double y) const {
        if (full) return true;
        double a = std::atan2(y - cy, x - cx) - start;
        while (a < -1e-12) a += 2 * kPi;
        while (a >= 2 * kPi) a -= 2 * kPi;
        const double slack = 1e-9 / std::max(r, 1e-12);
        return a <= sweep + slack || a >= 2 * kPi - slack;
    }
};

using Hits = std::vector<std::pair<double, KvGePoint3d>>;

void lineLine(const Line& l, const Line& m, Hits& hits) {
    const double den = l.dx() * m.dy() - l.dy() * m.dx();
    const double scale = std::hypot(l.dx(), l.dy()) * std::hypot(m.dx(), m.dy());
    if (scale == 0 || std::fabs(den) <= 1e-12 * scale) return; // parallel (or colinear)
    const double qx = m.p0.x - l.p0.x, qy = m.p0.y - l.p0.y;
    const double t = (qx * m.dy() - qy * m.dx()) / den;
    const double u = (qx * l.dy() - qy * l.dx()) / den;
    if (l.takes(t) && m.takes(u)) hits.emplace_back(t, l.at(t));
}

void lineCircle(const Line& l, const Circle& c, Hits& hits) {
    const double fx = l.p0.x - c.cx, fy = l.p0.y - c.cy;
    const double a = l.dx() * l.dx() + l.dy() * l.dy();
    if (a == 0 || !(c.r > 0)) return;
    const double b = 2 * (fx * l.dx() + fy * l.dy());
    const double k = fx * fx + fy * fy - c.r * c.r;
    const double disc = b * b - 4 * a * k;
    if (disc < -1e-12 * std::max(1.0, b * b)) return;
    const double root = std::sqrt(std::max(disc, 0.0));
    const double ts[2] = {(-b - root) / (2 * a), (-b + root) / (2 * a)};
    for (int i = 0; i < (root == 0 ? 1 : 2); ++i) {
        const KvGePoint3d p = l.at(ts[i]);
        if (l.takes(ts[i]) && c.takes(p.x, p.y)) hits.emplace_back(ts[i], p);
    }
}

// The arc of a polyline segment with a bulge, from `a` to `b`: its centre lies on the chord's
// bisector, to the left for a counter-clockwise arc of less than a half turn.
Circle bulgeArc(const KvGePoint2d& a, const KvGePoint2d& b, double bulge) {
    Circle c;
    const double chord = std::hypot(b.x - a.x, b.y - a.y);
    const double theta = 4 * std::atan(bulge);
    c.r = chord / (2 * std::sin(std::fabs(theta) / 2));
    const double offset = (chord / 2) / std::tan(theta / 2);
    const double nx = -(b.y - a.y) / chord, ny = (b.x - a.x) / chord;
    c.cx = (a.x + b.x) / 2 + nx * offset;
    c.cy = (a.y + b.y) / 2 + ny * offset;
    // A clockwise arc is the same arc counter-clockwise from its other end.
    const KvGePoint2d& from = bulge > 0 ? a : b;
    c.start = std::atan2(from.y - c.cy, from.x - c.cx);
    c.sweep = std::fabs(theta);
    c.full = false;
    return c;
}

} // namespace isect
} // namespace

Korv::ErrorStatus KvDbEntity::intersectWith(const KvDbEntity* other, KvDb::Intersect type,
                                            KvArray<KvGePoint3d>& points) const {
    assertReadEnabled();
    if (other == nullptr) return Korv::eBadInput;
    const KvDbLine* line = KvDbLine::cast(this);
    const KvDbEntity* arg = other;
    bool extendLine = (type & KvDb::kExtendThis) != 0, extendArg = (type & KvDb::kExtendArg) != 0;
    if (line == nullptr) {
        line = KvDbLine::cast(other);
        arg = this;
        std::swap(extendLine, extendArg);
    }
    if (line == nullptr) return Korv::eNotApplicable;
    isect::Line l{line->startPoint(), line->endPoint(), extendLine};
    isect::Hits hits;
    if (const KvDbLine* m = KvDbLine::cast(arg)) {
        isect::lineLine(l, isect::Line{m->startPoint(), m->endPoint(), extendArg}, hits);
    } else if (const KvDbArc* arc = KvDbArc::cast(arg)) {
        isect::Circle c;
        c.cx = arc->center().x;
        c.cy = arc->center().y;
        c.r = arc->radius();
        const bool clockwise = arc->normal().z < 0;
        double sweep = arc->endAngle() - arc->startAngle();
        while (sweep < 0) sweep += 2 * isect::kPi;
        c.start = clockwise ? isect::kPi - arc->endAngle() : arc->startAngle();
        c.sweep = sweep;
        c.full = extendArg;
        isect::lineCircle(l, c, hits);
    } else if (const KvDbCircle* circle = KvDbCircle::cast(arg)) {
        isect::Circle c;
        c.cx = circle->center().x;
        c.cy = circle->center().y;
        c.r = circle->radius();
        isect::lineCircle(l, c, hits);
    } else if (const KvDbPolyline* poly = KvDbPolyline::cast(arg)) {
        const unsigned n = poly->numVerts();
        const unsigned segments = n < 2 ? 0 : (poly->isClosed() ? n : n - 1);
        for (unsigned i = 0; i < segments; ++i) {
            KvGePoint2d a, b;
            double bulge = 0;
            if (poly->getPointAt(i, a) != Korv::eOk || poly->getPointAt((i + 1) % n, b) != Korv::eOk ||
                poly->getBulgeAt(i, bulge) != Korv::eOk)
                continue;
            isect::Hits segment;
            if (std::fabs(bulge) < 1e-12 || (a.x == b.x && a.y == b.y))
                isect::lineLine(l, isect::Line{KvGePoint3d(a.x, a.y, 0), KvGePoint3d(b.x, b.y, 0), false}, segment);
            else isect::lineCircle(l, isect::bulgeArc(a, b, bulge), segment);
            for (const auto& hit : segment) {
                // A vertex shared by two segments counts once.
                const bool seen = std::any_of(hits.begin(), hits.end(), [&](const auto& h) {
                    return std::fabs(h.second.x - hit.second.x) < 1e-9 && std::fabs(h.second.y - hit.second.y) < 1e-9;
                });
                if (!seen) hits.push_back(hit);
            }
        }
    } else {
        return Korv::eNotApplicable;
    }
    std::stable_sort(hits.begin(), hits.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (const auto& hit : hits) points.append(hit.second);
    return Korv::eOk;
}
