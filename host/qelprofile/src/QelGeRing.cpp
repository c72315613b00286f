/// \file Rings: area, orientation, location, validity, relations, clean-up and offsets.

#include <qelprofile/QelGeProfile.h>

#include "ProfileBoolean.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
using KvGe::kTwoPi;

// Angle subtended at p by the segment, the arc correction included.
double subtendedAngle(const QelGeSegment2d& s, const KvGePoint2d& p) {
    KvGePoint2d a = s.startPoint(), b = s.endPoint();
    KvGeVector2d u = a - p, v = b - p;
    double ang = std::atan2(u.crossProduct(v), u.dotProduct(v));
    if (const KvGeCircArc2d* arc = s.arc()) {
        double r = arc->radius();
        if (p.distanceTo(arc->center()) < r) {
            bool inRegion;
            if (arc->sweep() >= kTwoPi - 1e-12) {
                inRegion = true;
                ang = 0.0;
            } else {
                double side = (b - a).crossProduct(p - a);
                inRegion = arc->isClockWise() ? side > 0 : side < 0;
            }
            if (inRegion) ang += arc->isClockWise() ? -kTwoPi : kTwoPi;
        }
    }
    return ang;
}

// Whether two carriers (line or circle) of segments are the same curve.
bool sameCarrier(const QelGeSegment2d& s1, const QelGeSegment2d& s2, const KvGeTol& tol) {
    if (s1.isLine() && s2.isLine()) {
        const KvGeLineSeg2d* a = s1.line();
        const KvGeLineSeg2d* b = s2.line();
        if (a->length() <= tol.equalPoint() || b->length() <= tol.equalPoint()) return false;
        KvGeLine2d carrier(a->startPoint(), a->endPoint());
        return carrier.isOn(b->startPoint(), tol) && carrier.isOn(b->endPoint(), tol);
    }
    if (s1.isArc() && s2.isArc()) {
        const KvGeCircArc2d* a = s1.arc();
        const KvGeCircArc2d* b = s2.arc();
        return a->center().isEqualTo(b->center(), tol) && std::fabs(a->radius() - b->radius()) <= tol.equalPoint() &&
               a->isClockWise() == b->isClockWise();
    }
    return false;
}
} // namespace

QelGeRing::QelGeRing(const KvArray<KvGePoint2d>& pts) : QelGeRing(pts, KvArray<double>()) {}
QelGeRing::QelGeRing(const KvArray<KvGePoint2d>& pts, const KvArray<double>& bulges) {
    int n = pts.length();
    if (n < 2) return;
    bool closedList = pts[0].isEqualTo(pts[n - 1]);
    int m = closedList ? n - 1 : n;
    for (int i = 0; i < m; ++i) {
        const KvGePoint2d& a = pts[i];
        const KvGePoint2d& b = (i + 1 < n) ? pts[i + 1] : pts[0];
        double bulge = i < bulges.length() ? bulges[i] : 0.0;
        segs_.append(new QelGeSegment2d(a, (closedList && i + 1 == m) ? pts[0] : b, bulge));
    }
}
QelGeRing::QelGeRing(const QelGeRing& o) : QelGePolyline2d(o), id_(o.id_) {}
QelGeRing& QelGeRing::operator=(const QelGeRing& o) {
    if (this != &o) {
        QelGePolyline2d::operator=(o);
        id_ = o.id_;
    }
    return *this;
}
QelGeRing::~QelGeRing() = default;

double QelGeRing::area() const {
    // Chord terms about the first point: small rings far from the origin keep their digits.
    if (segs_.isEmpty()) return 0.0;
    KvGePoint2d o = segs_[0]->startPoint();
    double a = 0;
    for (auto* s : segs_) {
        if (!s->curve()) continue;
        a += 0.5 * (s->startPoint() - o).crossProduct(s->endPoint() - o);
        if (const KvGeCircArc2d* arc = s->arc()) a += qelprofile::arcSegmentArea(*arc);
    }
    return a;
}
void QelGeRing::reverse() {
    segs_.reverse();
    for (auto* s : segs_) s->reverse();
}
void QelGeRing::setOrientation(bool ccw) {
    double a = area();
    if ((ccw && a < 0) || (!ccw && a > 0)) reverse();
}
KvGePoint2d QelGeRing::centroid() const {
    double A = 0, cx = 0, cy = 0;
    for (auto* s : segs_) {
        KvGePoint2d p = s->startPoint(), q = s->endPoint();
        double cr = p.x * q.y - q.x * p.y;
        A += 0.5 * cr;
        cx += (p.x + q.x) * cr / 6.0;
        cy += (p.y + q.y) * cr / 6.0;
        if (const KvGeCircArc2d* arc = s->arc()) {
            double th = arc->sweep(), r = arc->radius();
            double segA = 0.5 * r * r * qelprofile::thetaMinusSin(th);
            if (segA <= 0) continue;
            // Centroid of the circular segment lies on the bisector, 4 r sin³(θ/2) / (3(θ − sin θ))
            // from the centre.
            double d = 4.0 * r * std::pow(std::sin(th / 2), 3) / (3.0 * qelprofile::thetaMinusSin(th));
            KvGeVector2d bis = (s->midPoint() - arc->center()).normal();
            KvGePoint2d c = arc->center() + bis * d;
            double sgn = arc->isClockWise() ? -1.0 : 1.0;
            A += sgn * segA;
            cx += sgn * segA * c.x;
            cy += sgn * segA * c.y;
        }
    }
    if (std::fabs(A) < 1e-300) return segs_.isEmpty() ? KvGePoint2d() : segs_.first()->startPoint();
    return {cx / A, cy / A};
}
void QelGeRing::scaleBy(double sx, double sy, const KvGeTol& tol) {
    KvGeMatrix2d m;
    m.entry[0][0] = sx;
    m.entry[1][1] = sy;
    if (std::fabs(std::fabs(sx) - std::fabs(sy)) <= 1e-12 * std::max(std::fabs(sx), std::fabs(sy))) {
        transformBy(m);
        return;
    }
    KvArray<QelGeSegment2d*> out;
    for (auto* s : segs_) {
        if (const KvGeCircArc2d* arc = s->arc()) {
            // Non-uniform scaling makes ellipses: chains of chords within the tolerance.
            double e = std::max(tol.equalPoint(), 1e-9 * arc->radius()) / std::max(std::fabs(sx), std::fabs(sy));
            double step = 2.0 * std::acos(std::max(-1.0, 1.0 - e / arc->radius()));
            int n = std::max(1, static_cast<int>(std::ceil(arc->sweep() / step)));
            n = std::min(n, 4096);
            KvGePoint2d prev = arc->startPoint();
            for (int k = 1; k <= n; ++k) {
                KvGePoint2d q = k == n ? arc->endPoint() : arc->evalPoint(arc->startAng() + arc->sweep() * k / n);
                auto* ns = new QelGeSegment2d(prev, q);
                ns->transformBy(m);
                out.append(ns);
                prev = q;
            }
            delete s;
        } else {
            s->transformBy(m);
            out.append(s);
        }
    }
    segs_ = out;
}
bool QelGeRing::isClosed(const KvGeTol& tol) const {
    int n = segs_.length();
    if (n == 0) return false;
    for (int i = 0; i < n; ++i)
        if (!segs_[i]->endPoint().isEqualTo(segs_[(i + 1) % n]->startPoint(), tol)) return false;
    return true;
}
bool QelGeRing::isSelfIntersecting(const KvGeTol& tol) const {
    const int n = segs_.length();
    // Whether segments i < j meet other than neighbours at their common vertex.
    auto meet = [&](int i, int j) {
        KvGePoint2d p1, p2;
        int k = segs_[i]->intersectWith(*segs_[j], p1, p2, tol);
        if (k == 0) return false;
        bool neighbours = (j == i + 1) || (i == 0 && j == n - 1);
        if (!neighbours) return true;
        // Neighbours may only share their common vertex.
        KvGePoint2d shared = (j == i + 1) ? segs_[i]->endPoint() : segs_[i]->startPoint();
        KvGePoint2d pts[2] = {p1, p2};
        for (int m = 0; m < k; ++m)
            if (!pts[m].isEqualTo(shared, tol)) {
                // Two segments forming the whole ring (two arcs of one circle) meet twice.
                if (n == 2) {
                    KvGePoint2d other = segs_[i]->startPoint();
                    if (pts[m].isEqualTo(other, tol)) continue;
                }
                return true;
            }
        if (sameCarrier(*segs_[i], *segs_[j], tol)) {
            // Collinear neighbours that turn back on themselves overlap.
            KvGeVector2d t1 = segs_[i]->endTangent(), t2 = segs_[j]->startTangent();
            if (j == i + 1 && t1.dotProduct(t2) < 0) return true;
        }
        return false;
    };
    // Segments only meet where their boxes do: every point an intersection reports lies
    // within the tolerance of both. The boxes, grown by a margin well beyond that, are
    // swept along x, so that a ring of many segments is not tested pair by pair.
    struct Box {
        double lox, loy, hix, hiy;
        int seg;
    };
    std::vector<Box> boxes;
    boxes.reserve(static_cast<size_t>(n));
    double scale = 0.0;
    for (int i = 0; i < n; ++i) {
        if (!segs_[i]->curve()) continue; // meets nothing
        KvGePoint2d lo, hi;
        segs_[i]->getExtents(lo, hi);
        boxes.push_back({lo.x, lo.y, hi.x, hi.y, i});
        scale = std::max({scale, std::fabs(lo.x), std::fabs(lo.y), std::fabs(hi.x), std::fabs(hi.y)});
    }
    const double margin = 16.0 * tol.equalPoint() + 1e-9 * scale;
    std::sort(boxes.begin(), boxes.end(),
              [](const Box& a, const Box& b) { return a.lox != b.lox ? a.lox < b.lox : a.seg < b.seg; });
    for (size_t a = 0; a < boxes.size(); ++a)
        for (size_t b = a + 1; b < boxes.size() && boxes[b].lox <= boxes[a].hix + margin; ++b) {
            if (boxes[b].loy > boxes[a].hiy + margin || boxes[a].loy > boxes[b].hiy + margin) continue;
            if (meet(std::min(boxes[a].seg, boxes[b].seg), std::max(boxes[a].seg, boxes[b].seg))) return true;
        }
    return false;
}
bool QelGeRing::isValid(const KvGeTol& tol) const {
    if (segs_.length() < 2) return false;
    for (auto* s : segs_)
        if (s->isEmpty() || s->length() <= tol.equalPoint()) return false;
    if (!isClosed(tol)) return false;
    if (std::fabs(area()) <= tol.equalPoint() * tol.equalPoint()) return false;
    return !isSelfIntersecting(tol);
}
int QelGeRing::windingNumber(const KvGePoint2d& p) const {
    double total = 0;
    for (auto* s : segs_)
        if (!s->isEmpty()) total += subtendedAngle(*s, p);
    return static_cast<int>(std::lround(total / kTwoPi));
}
double QelGeRing::distanceTo(const KvGePoint2d& p, int* index) const {
    double best = 1e300;
    int bi = -1;
    for (int i = 0; i < segs_.length(); ++i) {
        double d = segs_[i]->distanceTo(p);
        if (d < best) {
            best = d;
            bi = i;
        }
    }
    if (index) *index = bi;
    return best;
}
QelGeRing::PointLocation QelGeRing::pointLocation(const KvGePoint2d& p, const KvGeTol& tol) const {
    for (auto* s : segs_) {
        if (s->isEmpty()) continue;
        if (s->startPoint().isEqualTo(p, tol) || s->endPoint().isEqualTo(p, tol)) return kOnVertex;
    }
    int idx = -1;
    if (!segs_.isEmpty() && distanceTo(p, &idx) <= tol.equalPoint()) return kOnSegment;
    return windingNumber(p) != 0 ? kInside : kOutside;
}
bool QelGeRing::isInside(const QelGeRing& other, const KvGeTol& tol) const {
    Relation r = relationTo(other, tol);
    return r == kRelInside || r == kRelCoincident || r == kRelCoincidentReversed;
}

namespace {
// Region of a ring as an area, whatever its orientation.
std::unique_ptr<QelGeRing> filled(const QelGeRing& r) {
    auto c = std::make_unique<QelGeRing>(r);
    c->setOrientation(true);
    return c;
}
double profileArea(QelGeProfile* p) {
    if (!p) return 0.0;
    double a = p->area();
    delete p;
    return a;
}
} // namespace

QelGeRing::Relation QelGeRing::relationTo(const QelGeRing& other, const KvGeTol& tol) const {
    const double t = tol.equalPoint() > 0 ? tol.equalPoint() : 1e-10;
    auto a = filled(*this), b = filled(other);
    double areaA = a->area(), areaB = b->area();
    double slack = t * (length() + other.length());
    double inter = profileArea(
        qelprofile::ringBoolean({a.get()}, {b.get()}, qelprofile::Op::kIntersection, qelprofile::Fill::kNonZero, t));
    if (inter <= slack) return kRelDisjoint;
    bool aIn = std::fabs(areaA - inter) <= slack, bIn = std::fabs(areaB - inter) <= slack;
    if (aIn && bIn) return (area() < 0) == (other.area() < 0) ? kRelCoincident : kRelCoincidentReversed;
    if (aIn) return kRelInside;
    if (bIn) return kRelContains;
    return kRelIntersecting;
}
QelGeRing::Relation QelGeRing::relationTo(const QelGeProfile& profile, const KvGeTol& tol) const {
    for (int i = 0; i < profile.numRings(); ++i) {
        Relation r = relationTo(*profile.ringAt(i), tol);
        if (r == kRelCoincident || r == kRelCoincidentReversed) return r;
    }
    const double t = tol.equalPoint() > 0 ? tol.equalPoint() : 1e-10;
    auto a = filled(*this);
    std::vector<const QelGeRing*> rings;
    for (int i = 0; i < profile.numRings(); ++i) rings.push_back(profile.ringAt(i));
    double slack = t * length() * 2;
    double inter = profileArea(
        qelprofile::ringBoolean({a.get()}, rings, qelprofile::Op::kIntersection, qelprofile::Fill::kNonZero, t));
    if (inter <= slack) return kRelDisjoint;
    if (std::fabs(a->area() - inter) <= slack) return kRelInside;
    return kRelIntersecting;
}
int QelGeRing::crossings(const QelGeSegment2d& seg, KvArray<KvGePoint2d>& pts, const KvGeTol& tol) const {
    pts.removeAll();
    std::vector<std::pair<double, KvGePoint2d>> found;
    const KvGeCurve2d* c = seg.curve();
    if (!c) return 0;
    for (auto* s : segs_) {
        KvGePoint2d p1, p2;
        int k = seg.intersectWith(*s, p1, p2, tol);
        KvGePoint2d ps[2] = {p1, p2};
        for (int m = 0; m < k; ++m) {
            bool dup = false;
            for (auto& f : found)
                if (f.second.isEqualTo(ps[m], tol)) dup = true;
            if (!dup) found.emplace_back(c->paramOf(ps[m]), ps[m]);
        }
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& f : found) pts.append(f.second);
    return pts.length();
}
bool QelGeRing::restartAt(const KvGePoint2d& p, const KvGeTol& tol) {
    for (int i = 0; i < segs_.length(); ++i) {
        if (!segs_[i]->startPoint().isEqualTo(p, tol)) continue;
        KvArray<QelGeSegment2d*> out;
        for (int k = 0; k < segs_.length(); ++k) out.append(segs_[(i + k) % segs_.length()]);
        segs_ = out;
        return true;
    }
    return false;
}
void QelGeRing::closeGaps() {
    int n = segs_.length();
    for (int i = 0; i < n; ++i) {
        QelGeSegment2d* next = segs_[(i + 1) % n];
        KvGePoint2d e = segs_[i]->endPoint();
        if (next->startPoint().distanceTo(e) > 0.0) next->setStartPoint(e);
    }
}
void QelGeRing::removeShortSegments(double minLength) {
    bool removed = false;
    for (int i = segs_.length() - 1; i >= 0 && segs_.length() > 1; --i) {
        if (segs_[i]->isEmpty() || segs_[i]->length() < minLength) {
            (void)removeSegmentAt(i); // a valid index: cannot fail
            removed = true;
        }
    }
    if (removed && !segs_.isEmpty()) closeGaps();
}
void QelGeRing::mergeCollinear(const KvGeTol& tol) {
    bool changed = true;
    while (changed && segs_.length() > 2) {
        changed = false;
        int n = segs_.length();
        for (int i = 0; i < n && segs_.length() > 2; ++i) {
            int j = (i + 1) % segs_.length();
            QelGeSegment2d* a = segs_[i];
            QelGeSegment2d* b = segs_[j];
            if (!sameCarrier(*a, *b, tol)) continue;
            if (a->endTangent().dotProduct(b->startTangent()) <= 0) continue;
            if (a->isLine()) {
                a->setEndPoint(b->endPoint());
            } else {
                const KvGeCircArc2d* x = a->arc();
                const KvGeCircArc2d* y = b->arc();
                double sweep = x->sweep() + y->sweep();
                if (sweep >= kTwoPi - 1e-9) continue; // keep a full circle in two parts
                a->setCurve(new KvGeCircArc2d(x->center(), x->radius(), x->startAng(), x->startAng() + sweep,
                                              x->refVec(), x->isClockWise()));
            }
            (void)removeSegmentAt(j); // a valid index: cannot fail
            if (j < i) --i;
            changed = true;
            break;
        }
    }
}
void QelGeRing::cleanUp(const KvGeTol& tol) {
    removeShortSegments(tol.equalPoint());
    mergeCollinear(tol);
}

// ---------------------------------------------------------------- offsets
namespace {
struct OffsetCurve {
    bool arc = false;
    KvGePoint2d a, b; // line: shifted end points
    KvGePoint2d c;    // arc: centre
    double r = 0;     // arc: new radius
    bool cw = false;
    KvGePoint2d s, e; // arc: shifted start and end
};

bool intersectCarriers(const OffsetCurve& u, const OffsetCurve& v, const KvGePoint2d& near, KvGePoint2d& out,
                       const KvGeTol& tol) {
    KvGePoint2d p1, p2;
    int n = 0;
    if (!u.arc && !v.arc) {
        KvGeLine2d l1(u.a, u.b), l2(v.a, v.b);
        if (l1.isParallelTo(l2, tol)) return false;
        if (!l1.intersectWith(l2, p1, tol)) return false;
        out = p1;
        return true;
    }
    if (u.arc && v.arc) {
        KvGeCircArc2d c1(u.c, u.r), c2(v.c, v.r);
        c1.intersectWith(c2, n, p1, p2, tol);
    } else {
        const OffsetCurve& l = u.arc ? v : u;
        const OffsetCurve& c = u.arc ? u : v;
        KvGeCircArc2d circ(c.c, c.r);
        circ.intersectWith(KvGeLine2d(l.a, l.b), n, p1, p2, tol);
    }
    if (n == 0) return false;
    out = (n == 2 && p2.distanceTo(near) < p1.distanceTo(near)) ? p2 : p1;
    return true;
}

QelGeSegment2d* arcSegment(const KvGePoint2d& c, double r, bool cw, const KvGePoint2d& s, const KvGePoint2d& e,
                           double sweepHint) {
    double as = (s - c).angle(), ae = (e - c).angle();
    double sweep = cw ? as - ae : ae - as;
    while (sweep < 0) sweep += kTwoPi;
    while (sweep >= kTwoPi) sweep -= kTwoPi;
    // Pick the turn count nearest the original sweep (an arc may not flip around).
    if (std::fabs(sweep + kTwoPi - sweepHint) < std::fabs(sweep - sweepHint)) sweep += kTwoPi;
    if (sweep <= 0) return nullptr;
    double start = cw ? std::fmod(kTwoPi - as, kTwoPi) : as;
    return new QelGeSegment2d(new KvGeCircArc2d(c, r, start, start + sweep, KvGeVector2d::kXAxis, cw));
}
} // namespace

bool QelGeRing::offset(const KvArray<double>& dist, KvArray<QelGeRing*>& out, const KvGeTol& tol) const {
    int n = segs_.length();
    if (n < 1 || dist.length() < n) return false;
    std::vector<OffsetCurve> cur;
    std::vector<int> src;
    for (int i = 0; i < n; ++i) {
        const QelGeSegment2d* s = segs_[i];
        if (s->isEmpty()) continue;
        double d = dist[i];
        OffsetCurve oc;
        if (const KvGeCircArc2d* a = s->arc()) {
            // Left of travel: towards the centre for a counter-clockwise arc.
            double r = a->isClockWise() ? a->radius() + d : a->radius() - d;
            if (r <= tol.equalPoint()) continue; // the arc collapses
            oc.arc = true;
            oc.c = a->center();
            oc.r = r;
            oc.cw = a->isClockWise();
            oc.s = oc.c + (a->startPoint() - oc.c).normal() * r;
            oc.e = oc.c + (a->endPoint() - oc.c).normal() * r;
        } else {
            KvGeVector2d left = (s->endPoint() - s->startPoint()).normal().perpVector();
            oc.a = s->startPoint() + left * d;
            oc.b = s->endPoint() + left * d;
            oc.s = oc.a;
            oc.e = oc.b;
        }
        cur.push_back(oc);
        src.push_back(i);
    }
    // Join neighbours at their meeting point nearest the original vertex, or by a line.
    // Segments whose direction turns over have collapsed: drop them and join again.
    int m = 0;
    std::vector<KvGePoint2d> startPt, endPt;
    std::vector<bool> bridge;
    for (int pass = 0; pass <= n; ++pass) {
        m = static_cast<int>(cur.size());
        if (m < 2) return false;
        startPt.assign(m, KvGePoint2d());
        endPt.assign(m, KvGePoint2d());
        bridge.assign(m, false);
        for (int k = 0; k < m; ++k) {
            startPt[k] = cur[k].s;
            endPt[k] = cur[k].e;
        }
        for (int k = 0; k < m; ++k) {
            int next = (k + 1) % m;
            KvGePoint2d vertex = segs_[src[next]]->startPoint();
            KvGePoint2d x;
            if (cur[k].e.isEqualTo(cur[next].s, tol)) {
                endPt[k] = startPt[next] = cur[k].e;
            } else if (intersectCarriers(cur[k], cur[next], vertex, x, tol)) {
                endPt[k] = startPt[next] = x;
            } else {
                bridge[k] = true;
            }
        }
        int flipped = -1;
        for (int k = 0; k < m && flipped < 0; ++k) {
            const QelGeSegment2d* orig = segs_[src[k]];
            if (cur[k].arc) {
                const KvGeCircArc2d* a = orig->arc();
                double as = (startPt[k] - cur[k].c).angle(), ae = (endPt[k] - cur[k].c).angle();
                double sw = cur[k].cw ? as - ae : ae - as;
                while (sw < 0) sw += kTwoPi;
                if (a->sweep() < KvGe::kPi && sw > KvGe::kPi + a->sweep() / 2) flipped = k;
            } else if ((endPt[k] - startPt[k]).dotProduct(orig->endPoint() - orig->startPoint()) <= 0) {
                flipped = k;
            }
        }
        if (flipped < 0) break;
        cur.erase(cur.begin() + flipped);
        src.erase(src.begin() + flipped);
    }
    auto raw = std::make_unique<QelGeRing>();
    for (int k = 0; k < m; ++k) {
        const QelGeSegment2d* orig = segs_[src[k]];
        QelGeSegment2d* ns = nullptr;
        if (cur[k].arc) {
            ns = arcSegment(cur[k].c, cur[k].r, cur[k].cw, startPt[k], endPt[k], orig->arc()->sweep());
        } else if (!startPt[k].isEqualTo(endPt[k], tol)) {
            ns = new QelGeSegment2d(startPt[k], endPt[k]);
        }
        // New, non-null segments are never refused.
        if (ns) (void)raw->appendSegment(ns);
        if (bridge[k]) {
            KvGePoint2d nextStart = startPt[(k + 1) % m];
            if (!endPt[k].isEqualTo(nextStart, tol)) (void)raw->appendSegment(new QelGeSegment2d(endPt[k], nextStart));
        }
    }
    if (raw->numSegments() < 2) return false;
    raw->closeGaps();
    // Loops that turned over (negative winding relative to the ring's sense) vanish in a
    // union under the positive fill rule.
    bool ccw = area() >= 0;
    if (!ccw) raw->reverse();
    const double t = tol.equalPoint() > 0 ? tol.equalPoint() : 1e-10;
    std::unique_ptr<QelGeProfile> clean(
        qelprofile::ringBoolean({raw.get()}, {}, qelprofile::Op::kUnion, qelprofile::Fill::kPositive, t));
    if (!clean) return false;
    int before = out.length();
    while (clean->numRings() > 0) {
        QelGeRing* r = clean->detachRingAt(0);
        if (!ccw) r->reverse();
        r->setId(id_);
        out.append(r);
    }
    return out.length() > before;
}
bool QelGeRing::offset(double d, KvArray<QelGeRing*>& out, const KvGeTol& tol) const {
    KvArray<double> dist;
    for (int i = 0; i < segs_.length(); ++i) dist.append(d);
    return offset(dist, out, tol);
}
