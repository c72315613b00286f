// Curve operations in the plan: meeting points with lines and circles, distance at a point, the
// middle point by length and splitting at points. Polylines are handled segment by segment with
// their exact arcs; splines by the chain of points the host draws them with.
#include "kvdb/KvDbCurveOps.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbXline.h"
#include "kvge/KvGePlane.h"

namespace {

constexpr double kOnTol = 1e-6;

struct P2 {
    double x, y;
};

// One plan segment from s to e; a bulge bends it into an arc (tan of a quarter of its sweep).
struct Seg {
    P2 s, e;
    double bulge = 0;
    double zs = 0, ze = 0;

    double chord() const { return std::hypot(e.x - s.x, e.y - s.y); }
    double sweep() const { return 4 * std::atan(bulge); }
    bool isArc() const { return bulge != 0 && chord() > 0; }
    double radius() const { return chord() / (2 * std::sin(std::fabs(sweep()) / 2)); }
    P2 center() const {
        const double L = chord(), d = L / 2 / std::tan(sweep() / 2);
        const P2 m{(s.x + e.x) / 2, (s.y + e.y) / 2}, n{-(e.y - s.y) / L, (e.x - s.x) / L};
        return {m.x + n.x * d, m.y + n.y * d};
    }
    double length() const { return isArc() ? radius() * std::fabs(sweep()) : chord(); }
    P2 at(double t) const {
        if (!isArc()) return {s.x + t * (e.x - s.x), s.y + t * (e.y - s.y)};
        const P2 c = center();
        const double r = radius(), a0 = std::atan2(s.y - c.y, s.x - c.x), a = a0 + t * sweep();
        return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
    }
    double zAt(double t) const { return zs + t * (ze - zs); }
    // The fraction of the segment at a point on it; false when the point is off it.
    bool paramOf(const P2& p, double& t) const {
        if (!isArc()) {
            const double dx = e.x - s.x, dy = e.y - s.y, l2 = dx * dx + dy * dy;
            if (l2 <= 0) return false;
            t = ((p.x - s.x) * dx + (p.y - s.y) * dy) / l2;
            const P2 q = at(t);
            if (std::hypot(q.x - p.x, q.y - p.y) > kOnTol) return false;
        } else {
            const P2 c = center();
            if (std::fabs(std::hypot(p.x - c.x, p.y - c.y) - radius()) > kOnTol) return false;
            const double a0 = std::atan2(s.y - c.y, s.x - c.x), a = std::atan2(p.y - c.y, p.x - c.x);
            double d = a - a0;
            const double kTwoPi = 6.283185307179586;
            if (sweep() > 0) {
                while (d < -1e-12) d += kTwoPi;
            } else {
                while (d > 1e-12) d -= kTwoPi;
            }
            t = d / sweep();
        }
        const double tolT = kOnTol / std::max(length(), kOnTol);
        if (t < -tolT || t > 1 + tolT) return false;
        t = std::min(1.0, std::max(0.0, t));
        return true;
    }
};

// The curve's plan segments; false for other kinds.
bool segmentsOf(const KvDbCurve* curve, std::vector<Seg>& segs) {
    segs.clear();
    if (const KvDbPolyline* pl = KvDbPolyline::cast(curve)) {
        const unsigned n = pl->numVerts();
        const double z = pl->elevation();
        const unsigned count = n < 2 ? 0 : (pl->isClosed() ? n : n - 1);
        for (unsigned i = 0; i < count; ++i) {
            KvGePoint2d a, b;
            double bulge = 0;
            (void)pl->getPointAt(i, a);
            (void)pl->getPointAt((i + 1) % n, b);
            (void)pl->getBulgeAt(i, bulge);
            segs.push_back({{a.x, a.y}, {b.x, b.y}, bulge, z, z});
        }
        return true;
    }
    if (const KvDbSpline* sp = KvDbSpline::cast(curve)) {
        KvArray<KvGePoint3d> pts;
        sp->samplePoints(pts);
        for (int i = 0; i + 1 < pts.length(); ++i)
            segs.push_back({{pts[i].x, pts[i].y}, {pts[i + 1].x, pts[i + 1].y}, 0, pts[i].z, pts[i + 1].z});
        return true;
    }
    return false;
}

// Where a point lies along the segments: index and fraction; false when off the curve.
bool locate(const std::vector<Seg>& segs, const P2& p, size_t& index, double& t) {
    for (size_t i = 0; i < segs.size(); ++i)
        if (segs[i].paramOf(p, t)) {
            index = i;
            return true;
        }
    return false;
}

double distAt(const std::vector<Seg>& segs, size_t index, double t) {
    double d = 0;
    for (size_t i = 0; i < index; ++i) d += segs[i].length();
    return d + t * segs[index].length();
}

// Meeting points of a segment with the circle (c, r): fractions along the segment.
void meetCircle(const Seg& seg, const P2& c, double r, std::vector<double>& ts) {
    if (!seg.isArc()) {
        const double dx = seg.e.x - seg.s.x, dy = seg.e.y - seg.s.y, fx = seg.s.x - c.x, fy = seg.s.y - c.y;
        const double a = dx * dx + dy * dy, b = 2 * (fx * dx + fy * dy), cc = fx * fx + fy * fy - r * r;
        if (a <= 0) return;
        const double disc = b * b - 4 * a * cc;
        if (disc < 0) return;
        const double root = std::sqrt(disc);
        for (double t : {(-b - root) / (2 * a), (-b + root) / (2 * a)})
            if (t >= -1e-12 && t <= 1 + 1e-12) ts.push_back(std::min(1.0, std::max(0.0, t)));
        return;
    }
    const P2 c2 = seg.center();
    const double r2 = seg.radius(), d = std::hypot(c2.x - c.x, c2.y - c.y);
    if (d <= 0 || d > r + r2 + 1e-12 || d < std::fabs(r - r2) - 1e-12) return;
    const double a = (r * r - r2 * r2 + d * d) / (2 * d), h = std::sqrt(std::max(0.0, r * r - a * a));
    const P2 m{c.x + a * (c2.x - c.x) / d, c.y + a * (c2.y - c.y) / d};
    const P2 cand[2] = {{m.x + h * (c2.y - c.y) / d, m.y - h * (c2.x - c.x) / d},
                        {m.x - h * (c2.y - c.y) / d, m.y + h * (c2.x - c.x) / d}};
    for (int k = 0; k < (h > 0 ? 2 : 1); ++k) {
        double t = 0;
        if (seg.paramOf(cand[k], t)) ts.push_back(t);
    }
}

// Meeting points of a segment with the line through p along v (bounded to [0, 1] of v unless
// `extend`): fractions along the segment.
void meetLine(const Seg& seg, const P2& p, const P2& v, bool extend, std::vector<double>& ts) {
    const double vl = std::hypot(v.x, v.y);
    if (vl <= 0) return;
    auto onLine = [&](const P2& q) {
        if (extend) return true;
        const double u = ((q.x - p.x) * v.x + (q.y - p.y) * v.y) / (vl * vl);
        return u >= -1e-9 && u <= 1 + 1e-9;
    };
    if (!seg.isArc()) {
        const double dx = seg.e.x - seg.s.x, dy = seg.e.y - seg.s.y, den = dx * v.y - dy * v.x;
        if (std::fabs(den) < 1e-15) return;
        const double t = ((p.x - seg.s.x) * v.y - (p.y - seg.s.y) * v.x) / den;
        if (t < -1e-12 || t > 1 + 1e-12) return;
        const double tc = std::min(1.0, std::max(0.0, t));
        if (onLine(seg.at(tc))) ts.push_back(tc);
        return;
    }
    const P2 c = seg.center();
    const double r = seg.radius(), ux = v.x / vl, uy = v.y / vl;
    const double along = (c.x - p.x) * ux + (c.y - p.y) * uy;
    const P2 foot{p.x + along * ux, p.y + along * uy};
    const double dist = std::hypot(c.x - foot.x, c.y - foot.y);
    if (dist > r + 1e-12) return;
    const double h = std::sqrt(std::max(0.0, r * r - dist * dist));
    const P2 cand[2] = {{foot.x - h * ux, foot.y - h * uy}, {foot.x + h * ux, foot.y + h * uy}};
    for (int k = 0; k < (h > 0 ? 2 : 1); ++k) {
        double t = 0;
        if (seg.paramOf(cand[k], t) && onLine(cand[k])) ts.push_back(t);
    }
}

} // namespace

Korv::ErrorStatus kvdbIntersectCurve(const KvDbCurve* curve, const KvDbCurve* other, bool extendOther,
                                     KvArray<KvGePoint3d>& points) {
    std::vector<Seg> segs;
    if (curve == nullptr || other == nullptr || !segmentsOf(curve, segs)) return Korv::eBadInput;
    const KvDbCircle* circle = KvDbCircle::cast(other);
    const KvDbLine* line = KvDbLine::cast(other);
    if (circle == nullptr && line == nullptr) return Korv::eBadInput;
    struct Hit {
        double dist;
        KvGePoint3d p;
    };
    std::vector<Hit> hits;
    double before = 0;
    for (const Seg& seg : segs) {
        std::vector<double> ts;
        if (circle != nullptr) {
            meetCircle(seg, {circle->center().x, circle->center().y}, circle->radius(), ts);
        } else {
            const KvGePoint3d a = line->startPoint(), b = line->endPoint();
            meetLine(seg, {a.x, a.y}, {b.x - a.x, b.y - a.y}, extendOther, ts);
        }
        std::sort(ts.begin(), ts.end());
        for (double t : ts) {
            const P2 q = seg.at(t);
            hits.push_back({before + t * seg.length(), KvGePoint3d(q.x, q.y, seg.zAt(t))});
        }
        before += seg.length();
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.dist < b.dist; });
    for (size_t i = 0; i < hits.size(); ++i) {
        if (i > 0 && std::fabs(hits[i].dist - hits[i - 1].dist) < kOnTol &&
            hits[i].p.distanceTo(hits[i - 1].p) < kOnTol)
            continue;
        points.append(hits[i].p);
    }
    return Korv::eOk;
}

Korv::ErrorStatus kvdbDistAtPoint(const KvDbCurve* curve, const KvGePoint3d& point, double& dist) {
    std::vector<Seg> segs;
    if (curve == nullptr || !segmentsOf(curve, segs)) return Korv::eBadInput;
    size_t index = 0;
    double t = 0;
    if (!locate(segs, {point.x, point.y}, index, t)) return Korv::eBadInput;
    dist = distAt(segs, index, t);
    return Korv::eOk;
}

Korv::ErrorStatus kvdbMidPoint(const KvDbCurve* curve, KvGePoint3d& point) {
    std::vector<Seg> segs;
    if (curve == nullptr || !segmentsOf(curve, segs)) return Korv::eBadInput;
    double total = 0;
    for (const Seg& s : segs) total += s.length();
    if (total <= 0) return Korv::eBadInput;
    double left = total / 2;
    for (const Seg& s : segs) {
        const double l = s.length();
        if (left <= l || &s == &segs.back()) {
            const double t = l > 0 ? std::min(1.0, left / l) : 0;
            const P2 q = s.at(t);
            point = KvGePoint3d(q.x, q.y, s.zAt(t));
            return Korv::eOk;
        }
        left -= l;
    }
    return Korv::eBadInput;
}

Korv::ErrorStatus kvdbSplitCurve(const KvDbCurve* curve, const KvArray<KvGePoint3d>& points, KvArray<void*>& pieces) {
    std::vector<Seg> segs;
    if (curve == nullptr || !segmentsOf(curve, segs) || segs.empty()) return Korv::eBadInput;
    struct Cut {
        size_t index;
        double t, dist;
    };
    std::vector<Cut> cuts;
    double total = 0;
    for (const Seg& s : segs) total += s.length();
    for (const KvGePoint3d& p : points) {
        Cut c{0, 0, 0};
        if (!locate(segs, {p.x, p.y}, c.index, c.t)) continue;
        c.dist = distAt(segs, c.index, c.t);
        if (c.dist < kOnTol || c.dist > total - kOnTol) continue;
        cuts.push_back(c);
    }
    std::sort(cuts.begin(), cuts.end(), [](const Cut& a, const Cut& b) { return a.dist < b.dist; });
    cuts.erase(std::unique(cuts.begin(), cuts.end(),
                           [](const Cut& a, const Cut& b) { return std::fabs(a.dist - b.dist) < kOnTol; }),
               cuts.end());
    if (cuts.empty()) return Korv::eBadInput;
    cuts.push_back({segs.size() - 1, 1, total});
    const KvDbPolyline* pl = KvDbPolyline::cast(curve);
    const KvDbSpline* sp = KvDbSpline::cast(curve);
    Cut from{0, 0, 0};
    for (const Cut& to : cuts) {
        // The piece's vertices: from's point, the whole segments between, to's point.
        struct V {
            P2 p;
            double bulge;
            double z;
        };
        std::vector<V> verts;
        for (size_t i = from.index; i <= to.index; ++i) {
            const Seg& s = segs[i];
            const double t0 = i == from.index ? from.t : 0, t1 = i == to.index ? to.t : 1;
            if (t1 - t0 <= 0 && !(i == from.index && i == to.index)) continue;
            const double bulge = s.isArc() ? std::tan((t1 - t0) * s.sweep() / 4) : 0;
            verts.push_back({s.at(t0), bulge, s.zAt(t0)});
            if (i == to.index) verts.push_back({s.at(t1), 0, s.zAt(t1)});
        }
        if (pl != nullptr) {
            auto* piece = new KvDbPolyline(static_cast<unsigned>(verts.size()));
            for (const V& v : verts)
                (void)piece->addVertexAt(piece->numVerts(), KvGePoint2d(v.p.x, v.p.y), v.bulge);
            piece->setElevation(pl->elevation());
            pieces.append(piece);
        } else if (sp != nullptr) {
            KvArray<KvGePoint3d> fit;
            for (const V& v : verts) fit.append(KvGePoint3d(v.p.x, v.p.y, v.z));
            pieces.append(new KvDbSpline(fit, sp->degree(), 0));
        }
        from = to;
    }
    return Korv::eOk;
}

Korv::ErrorStatus kvdbGetOrthoProjectedCurve(const KvDbCurve* curve, const KvGePlane& plane, KvDbCurve*& projected) {
    projected = nullptr;
    if (curve == nullptr) return Korv::eBadInput;
    auto onPlane = [&](const KvGePoint3d& p) { return p.orthoProject(plane); };
    auto along = [&](const KvGeVector3d& v) {
        const KvGeVector3d n = plane.normal().normal();
        return v - n * v.dotProduct(n);
    };
    KvDbCurve* made = nullptr;
    if (auto* line = KvDbLine::cast(curve)) {
        auto* copy = new KvDbLine(onPlane(line->startPoint()), onPlane(line->endPoint()));
        (void)copy->setNormal(plane.normal().normal());  // a unit vector: accepted
        (void)copy->setThickness(line->thickness());
        made = copy;
    } else if (auto* spline = KvDbSpline::cast(curve)) {
        KvArray<KvGePoint3d> points;
        int degree = 0;
        double tol = 0;
        bool tangents = false;
        KvGeVector3d start, end;
        if (spline->getFitData(points, degree, tol, tangents, start, end) == Korv::eOk) {
            for (KvGePoint3d& p : points) p = onPlane(p);
            made = tangents ? new KvDbSpline(points, along(start), along(end), degree + 1, tol)
                            : new KvDbSpline(points, degree, tol);
        } else {
            bool rational = false, closed = false, periodic = false;
            KvArray<double> knots, weights;
            double ptTol = 0, knotTol = 0;
            if (spline->getNurbsData(degree, rational, closed, periodic, points, knots, weights, ptTol, knotTol) !=
                Korv::eOk)
                return Korv::eBadInput;
            for (KvGePoint3d& p : points) p = onPlane(p);
            made = new KvDbSpline(degree, rational, closed, periodic, points, knots, weights);
        }
    } else if (KvDbXline::cast(curve) != nullptr || KvDbRay::cast(curve) != nullptr) {
        // A line standing on the plane has no projection as a line.
        const auto* xline = KvDbXline::cast(curve);
        const auto* ray = KvDbRay::cast(curve);
        const KvGeVector3d dir = along(xline != nullptr ? xline->unitDir() : ray->unitDir());
        if (dir.length() < 1e-12) return Korv::eBadInput;
        const KvGePoint3d base = onPlane(xline != nullptr ? xline->basePoint() : ray->basePoint());
        made = xline != nullptr ? static_cast<KvDbCurve*>(new KvDbXline(base, dir)) : new KvDbRay(base, dir);
    } else {
        return Korv::eBadInput;
    }
    // The properties of a valid entity are valid for its copy.
    (void)made->setLayer(curve->layerId());
    (void)made->setColor(curve->color());
    (void)made->setLinetype(curve->linetypeId());
    (void)made->setLinetypeScale(curve->linetypeScale());
    (void)made->setLineWeight(curve->lineWeight());
    projected = made;
    return Korv::eOk;
}
