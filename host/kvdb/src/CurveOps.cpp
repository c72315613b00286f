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
#include "kvge/KvGeCircArc2d.h"
#include "kvge/KvGeCurve2d.h"
#include "kvge/KvGeInterval.h"
#include "kvge/KvGeMatrix3d.h"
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
            pl->getPointOrKeep(i, a);
            pl->getPointOrKeep((i + 1) % n, b);
            (void)pl->getBulgeAt(i, bulge);
            segs.push_back({{a.x, a.y}, {b.x, b.y}, bulge, z, z});
        }
        return true;
    }
    if (const KvDbLine* line = KvDbLine::cast(curve)) {
        const KvGePoint3d a = line->startPoint(), b = line->endPoint();
        segs.push_back({{a.x, a.y}, {b.x, b.y}, 0, a.z, b.z});
        return true;
    }
    // Arcs and circles in planes parallel to XY, as two halves (a bulge stays finite); a
    // downward normal runs clockwise in the plan.
    const KvDbArc* arc = KvDbArc::cast(curve);
    const KvDbCircle* circle = KvDbCircle::cast(curve);
    if (arc != nullptr || circle != nullptr) {
        const KvGeVector3d n = arc != nullptr ? arc->normal() : circle->normal();
        if (n.length() <= 0 || std::fabs(n.normal().z) < 1 - 1e-9) return false;
        const double sense = n.z < 0 ? -1.0 : 1.0;
        const KvGePoint3d c = arc != nullptr ? arc->center() : circle->center();
        const double r = arc != nullptr ? arc->radius() : circle->radius();
        double a0 = 0, sweep = 6.283185307179586;
        if (arc != nullptr) {
            a0 = arc->startAngle();
            sweep = std::fmod(arc->endAngle() - a0, 6.283185307179586);
            if (sweep <= 1e-12) sweep += 6.283185307179586;
        }
        auto at = [&](double a) { return P2{c.x + sense * r * std::cos(a), c.y + r * std::sin(a)}; };
        const double bulge = sense * std::tan(sweep / 8);
        const P2 s = at(a0), m = at(a0 + sweep / 2), e = at(a0 + sweep);
        segs.push_back({s, m, bulge, c.z, c.z});
        segs.push_back({m, e, bulge, c.z, c.z});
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

// The properties of a valid entity are valid for its copy.
void copyCurveOpsProps(const KvDbCurve* from, KvDbEntity* to) {
    (void)to->setLayer(from->layerId());
    to->setColor(from->color());
    (void)to->setLinetype(from->linetypeId());
    to->setLinetypeScale(from->linetypeScale());
    to->setLineWeight(from->lineWeight());
}

// An arc of the plan about c from angle `from` by a signed sweep, upward normal.
KvDbArc* planArc(const KvGePoint3d& c, double r, double from, double sweep) {
    return sweep >= 0 ? new KvDbArc(c, r, from, from + sweep) : new KvDbArc(c, r, from + sweep, from);
}

// An arc, circle or ellipse as centre and two conjugate half axes u, v with its parameter
// range: P(t) = c + u cos t + v sin t.
bool conicOf(const KvDbCurve* curve, KvGePoint3d& c, KvGeVector3d& u, KvGeVector3d& v, KvGeVector3d& n, double& t0,
             double& t1) {
    if (const KvDbEllipse* el = KvDbEllipse::cast(curve)) {
        c = el->center();
        u = el->majorAxis();
        v = el->minorAxis();
        n = el->normal();
        t0 = el->startAngle();
        t1 = el->endAngle();
        return true;
    }
    const KvDbArc* arc = KvDbArc::cast(curve);
    const KvDbCircle* circle = KvDbCircle::cast(curve);
    if (arc == nullptr && circle == nullptr) return false;
    n = arc != nullptr ? arc->normal() : circle->normal();
    if (n.length() <= 0) return false;
    n = n.normal();
    const double r = arc != nullptr ? arc->radius() : circle->radius();
    const KvGeMatrix3d toWorld = KvGeMatrix3d::planeToWorld(n);
    u = toWorld * KvGeVector3d::kXAxis * r;
    v = n.crossProduct(u);
    c = arc != nullptr ? arc->center() : circle->center();
    t0 = arc != nullptr ? arc->startAngle() : 0;
    t1 = arc != nullptr ? arc->endAngle() : 6.283185307179586;
    if (t1 < t0) t1 += 6.283185307179586;
    return true;
}

// The orthogonal image of an arc, circle or ellipse in the plane: the same kind when it lies
// parallel to the plane, otherwise an ellipse, and a line between its outermost points when it
// stands edge-on. Null for other kinds.
KvDbCurve* projectedConic(const KvDbCurve* curve, const KvGePlane& plane) {
    KvGePoint3d c;
    KvGeVector3d u, v, n;
    double t0 = 0, t1 = 0;
    if (!conicOf(curve, c, u, v, n, t0, t1)) return nullptr;
    const KvGeVector3d pn = plane.normal().normal();
    auto along = [&](const KvGeVector3d& w) { return w - pn * w.dotProduct(pn); };
    const KvGePoint3d cp = c.orthoProject(plane);
    if (std::fabs(std::fabs(n.dotProduct(pn)) - 1) < 1e-12) {
        if (const KvDbArc* arc = KvDbArc::cast(curve))
            return new KvDbArc(cp, arc->normal(), arc->radius(), arc->startAngle(), arc->endAngle());
        if (const KvDbCircle* circle = KvDbCircle::cast(curve))
            return new KvDbCircle(cp, circle->normal(), circle->radius());
    }
    const KvGeVector3d up = along(u), vp = along(v);
    const KvGeVector3d axb = up.crossProduct(vp);
    const double scale = std::max(up.length(), vp.length());
    if (scale <= 0) return nullptr;
    if (axb.length() <= 1e-9 * scale * scale) {
        // Edge-on: the image is the segment the curve's points sweep along its one direction.
        const KvGeVector3d dir = up.length() >= vp.length() ? up.normal() : vp.normal();
        double lo = 0, hi = 0;
        bool first = true;
        for (int i = 0; i <= 256; ++i) {
            const double t = t0 + (t1 - t0) * i / 256.0;
            const double d = (up * std::cos(t) + vp * std::sin(t)).dotProduct(dir);
            lo = first ? d : std::min(lo, d);
            hi = first ? d : std::max(hi, d);
            first = false;
        }
        if (hi - lo <= 0) return nullptr;
        auto* line = new KvDbLine(cp + dir * lo, cp + dir * hi);
        (void)line->setNormal(pn);
        return line;
    }
    // Principal axes of the conjugate pair: P = c + a cos s + b sin s with s = t − shift.
    double shift = 0.5 * std::atan2(2 * up.dotProduct(vp), up.dotProduct(up) - vp.dotProduct(vp));
    KvGeVector3d a = up * std::cos(shift) + vp * std::sin(shift);
    KvGeVector3d b = vp * std::cos(shift) - up * std::sin(shift);
    if (b.length() > a.length()) {
        const KvGeVector3d major = b;
        b = a * -1.0;
        a = major;
        shift += 1.5707963267948966;
    }
    auto* ellipse = new KvDbEllipse();
    if (ellipse->set(cp, axb.normal(), a, std::min(1.0, b.length() / a.length()), t0 - shift, t1 - shift) !=
        Korv::eOk) {
        delete ellipse;
        return nullptr;
    }
    return ellipse;
}

} // namespace

Korv::ErrorStatus kvdbIntersectCurve(const KvDbCurve* curve, const KvDbCurve* other, bool extendOther,
                                     KvArray<KvGePoint3d>& points) {
    std::vector<Seg> segs;
    if (curve == nullptr || other == nullptr || !segmentsOf(curve, segs)) return Korv::eBadInput;
    const KvDbCircle* circle = KvDbCircle::cast(other);
    const KvDbLine* line = KvDbLine::cast(other);
    // Any other curve with plan segments meets segment by segment, both bounded.
    std::vector<Seg> others;
    if (circle == nullptr && line == nullptr && !segmentsOf(other, others)) return Korv::eBadInput;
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
        } else if (line == nullptr) {
            for (const Seg& o : others) {
                if (!o.isArc()) {
                    meetLine(seg, o.s, {o.e.x - o.s.x, o.e.y - o.s.y}, false, ts);
                    continue;
                }
                std::vector<double> onCircle;
                meetCircle(seg, o.center(), o.radius(), onCircle);
                for (double t : onCircle) {
                    double u = 0;
                    if (o.paramOf(seg.at(t), u)) ts.push_back(t);
                }
            }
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
    const KvDbCircle* circle = KvDbCircle::cast(curve);
    for (const KvGePoint3d& p : points) {
        Cut c{0, 0, 0};
        if (!locate(segs, {p.x, p.y}, c.index, c.t)) continue;
        c.dist = distAt(segs, c.index, c.t);
        // A circle has no ends: its start point cuts like any other.
        if (circle != nullptr && (c.dist < kOnTol || c.dist > total - kOnTol)) c = {0, 0, 0};
        else if (c.dist < kOnTol || c.dist > total - kOnTol) continue;
        cuts.push_back(c);
    }
    std::sort(cuts.begin(), cuts.end(), [](const Cut& a, const Cut& b) { return a.dist < b.dist; });
    cuts.erase(std::unique(cuts.begin(), cuts.end(),
                           [](const Cut& a, const Cut& b) { return std::fabs(a.dist - b.dist) < kOnTol; }),
               cuts.end());
    if (cuts.empty()) return Korv::eBadInput;
    if (circle != nullptr) {
        // Arcs from cut to cut around the circle; one cut gives the whole round from there.
        const KvGePoint3d c = circle->center();
        const double sense = circle->normal().z < 0 ? -1.0 : 1.0;
        for (size_t k = 0; k < cuts.size(); ++k) {
            const P2 q = segs[cuts[k].index].at(cuts[k].t);
            const double next = k + 1 < cuts.size() ? cuts[k + 1].dist : cuts[0].dist + total;
            const double sweep = sense * (next - cuts[k].dist) / circle->radius();
            KvDbArc* piece = planArc(c, circle->radius(), std::atan2(q.y - c.y, q.x - c.x), sweep);
            copyCurveOpsProps(curve, piece);
            pieces.append(piece);
        }
        return Korv::eOk;
    }
    cuts.push_back({segs.size() - 1, 1, total});
    const KvDbLine* line = KvDbLine::cast(curve);
    const KvDbArc* arc = KvDbArc::cast(curve);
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
        if (line != nullptr) {
            auto* piece = new KvDbLine(KvGePoint3d(verts.front().p.x, verts.front().p.y, verts.front().z),
                                       KvGePoint3d(verts.back().p.x, verts.back().p.y, verts.back().z));
            copyCurveOpsProps(curve, piece);
            pieces.append(piece);
        } else if (arc != nullptr) {
            double sweep = 0;
            for (const V& v : verts) sweep += 4 * std::atan(v.bulge);
            const KvGePoint3d c = arc->center();
            const P2 q = verts.front().p;
            KvDbArc* piece = planArc(c, arc->radius(), std::atan2(q.y - c.y, q.x - c.x), sweep);
            copyCurveOpsProps(curve, piece);
            pieces.append(piece);
        } else if (pl != nullptr) {
            auto* piece = new KvDbPolyline(static_cast<unsigned>(verts.size()));
            for (const V& v : verts) (void)piece->addVertexAt(piece->numVerts(), KvGePoint2d(v.p.x, v.p.y), v.bulge);
            piece->setElevation(pl->elevation());
            copyCurveOpsProps(curve, piece);
            pieces.append(piece);
        } else if (sp != nullptr) {
            KvArray<KvGePoint3d> fit;
            for (const V& v : verts) fit.append(KvGePoint3d(v.p.x, v.p.y, v.z));
            auto* piece = new KvDbSpline(fit, sp->degree(), 0);
            copyCurveOpsProps(curve, piece);
            pieces.append(piece);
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
        (void)copy->setNormal(plane.normal().normal()); // a unit vector: accepted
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
    } else if (KvDbArc::cast(curve) != nullptr || KvDbCircle::cast(curve) != nullptr ||
               KvDbEllipse::cast(curve) != nullptr) {
        made = projectedConic(curve, plane);
        if (made == nullptr) return Korv::eBadInput;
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
    copyCurveOpsProps(curve, made);
    projected = made;
    return Korv::eOk;
}

Korv::ErrorStatus kvdbSampleCurve2d(const KvGeCurve2d* curve, double intervalTol, double deviation,
                                    KvArray<KvGePoint2d>& points) {
    if (curve == nullptr || !(deviation > 0)) return Korv::eBadInput;
    KvGeInterval range(intervalTol);
    curve->getInterval(range);
    if (!range.isBounded()) return Korv::eBadInput;
    double lo = 0, hi = 0;
    range.getBounds(lo, hi);
    if (hi - lo <= intervalTol) {
        points.append(curve->evalPoint(lo));
        return Korv::eOk;
    }
    int n = 1;
    if (const auto* arc = dynamic_cast<const KvGeCircArc2d*>(curve)) {
        // Each chord's sagitta r (1 − cos(θ / 2)) stays within the deviation.
        const double r = arc->radius();
        if (deviation < r) {
            const double step = 2 * std::acos(1 - deviation / r);
            n = std::max(1, static_cast<int>(std::ceil((hi - lo) / step - 1e-9)));
        }
    } else if (!curve->isKindOf(KvGe::kLinearEnt2d)) {
        // Halve the chords until the middle of each lies within the deviation of the curve.
        for (n = 2; n < 4096; n *= 2) {
            double worst = 0;
            for (int i = 0; i < n; ++i) {
                const double a = lo + (hi - lo) * i / n, b = lo + (hi - lo) * (i + 1) / n;
                const KvGePoint2d pa = curve->evalPoint(a), pb = curve->evalPoint(b),
                                  pm = curve->evalPoint((a + b) / 2);
                const KvGePoint2d chordMid((pa.x + pb.x) / 2, (pa.y + pb.y) / 2);
                worst = std::max(worst, pm.distanceTo(chordMid));
            }
            if (worst <= deviation) break;
        }
    }
    for (int i = 0; i <= n; ++i) points.append(curve->evalPoint(lo + (hi - lo) * i / n));
    return Korv::eOk;
}
