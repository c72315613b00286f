// Plan sections of walls and the query of walls touching each other.
#include "qelarch/QelWallSection.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "kvdb/KvDbSymbolTable.h"
#include "kvge/KvGeCircArc3d.h"
#include "qelarch/QelDbWall.h"
#include "qelprofile/QelGeRing.h"
#include "QelWallSectionCuts.h"

namespace {

using P2 = KvGePoint2d;
using V2 = KvGeVector2d;

P2 xy(const KvGePoint3d& p) { return P2(p.x, p.y); }

// A line: a point and a direction.
struct Line {
    P2 p;
    V2 d;
};

bool meet(const Line& a, const Line& b, P2& x) {
    const double den = a.d.crossProduct(b.d);
    if (std::fabs(den) < 1e-12) return false;
    const double t = (b.p - a.p).crossProduct(b.d) / den;
    x = a.p + a.d * t;
    return true;
}

double distToSegment(const P2& p, const P2& a, const P2& b) {
    const V2 ab = b - a;
    const double len2 = ab.dotProduct(ab);
    double t = len2 > 0 ? (p - a).dotProduct(ab) / len2 : 0;
    t = std::max(0.0, std::min(1.0, t));
    return p.distanceTo(a + ab * t);
}

using qelarch::StraightWall;


// The cut line at end `p` of wall a (`away` points into a) against a connected wall b.
bool joinCut(const StraightWall& a, const P2& p, const V2& away, const StraightWall& b, const KvGeTol& tol, Line& cut) {
    if (std::fabs(a.d.crossProduct(b.d)) < 1e-9) return false; // in line: nothing to join
    const bool atStartB = p.isEqualTo(b.s, tol), atEndB = p.isEqualTo(b.e, tol);
    if (atStartB || atEndB) {
        // L: mitre through the inner and the outer corner.
        const V2 bAway = atStartB ? b.d : -b.d;
        const double sIn = a.n.dotProduct(bAway) > 0 ? a.hi : a.lo, sOut = sIn == a.hi ? a.lo : a.hi;
        const double uIn = b.n.dotProduct(away) > 0 ? b.hi : b.lo, uOut = uIn == b.hi ? b.lo : b.hi;
        P2 inner, outer;
        if (!meet({p + a.n * sIn, a.d}, {p + b.n * uIn, b.d}, inner) ||
            !meet({p + a.n * sOut, a.d}, {p + b.n * uOut, b.d}, outer) || inner.isEqualTo(outer, tol))
            return false;
        cut = {inner, outer - inner};
        return true;
    }
    if (distToSegment(p, b.s, b.e) <= tol.equalPoint()) {
        // T: the wall stops at the face of the wall it runs into.
        const double u = b.n.dotProduct(away) > 0 ? b.hi : b.lo;
        cut = {b.s + b.n * u, b.d};
        return true;
    }
    return false;
}

// A wall in plan: the frame of its chord (a straight wall's baseline) and, for a curved wall,
// the circle of its baseline; a face at offset y across the baseline is a line parallel to a
// straight baseline or the circle of radius r + side * y about a curved one's centre.
struct PlanWall {
    StraightWall f;
    bool curved = false;
    P2 c;
    double r = 0, side = 0;
    // The left normal at a point of the baseline (a curved wall's left lies towards the centre
    // of a counter-clockwise arc) and the direction of travel there.
    V2 normalAt(const P2& q) const { return curved ? (q - c).normal() * side : f.n; }
    V2 tangentAt(const P2& q) const {
        const V2 n = normalAt(q);
        return V2(n.y, -n.x);
    }
};

bool describePlanWall(const QelDbWall* w, PlanWall& out) {
    out.f = qelarch::describeStraightWall(w);
    out.curved = w->bulge() != 0.0;
    if (!out.curved) return true;
    std::unique_ptr<KvGeCircArc3d> arc(w->getBaselineArc());
    if (arc == nullptr || !(arc->radius() > 0.0)) return false;
    out.c = xy(arc->center());
    out.r = arc->radius();
    out.side = w->bulge() > 0 ? -1.0 : 1.0;
    return true;
}

// A line or a circle a face or a cut runs on.
struct Carrier {
    bool circle = false;
    Line line;
    P2 c;
    double r = 0;
};

Carrier faceOf(const PlanWall& w, double y) {
    Carrier out;
    if (!w.curved) {
        out.line = {w.f.s + w.f.n * y, w.f.d};
        return out;
    }
    out.circle = true;
    out.c = w.c;
    out.r = w.r + w.side * y;
    return out;
}

// Where the two carriers meet nearest `near` (of a line and a circle or two circles the nearer
// of their two points). False where they miss or run along each other.
bool meetNear(const Carrier& a, const Carrier& b, const P2& near, P2& x) {
    if (!a.circle && !b.circle) return meet(a.line, b.line, x);
    if (a.circle && b.circle) {
        const V2 cc = b.c - a.c;
        const double d = cc.length();
        if (d < 1e-12) return false;
        const double t = (a.r * a.r - b.r * b.r + d * d) / (2 * d), h2 = a.r * a.r - t * t;
        if (h2 < 0) return false;
        const V2 u = cc / d, v(-u.y, u.x);
        const P2 m = a.c + u * t, x1 = m + v * std::sqrt(h2), x2 = m - v * std::sqrt(h2);
        x = x1.distanceTo(near) <= x2.distanceTo(near) ? x1 : x2;
        return true;
    }
    const Line& l = a.circle ? b.line : a.line;
    const Carrier& k = a.circle ? a : b;
    const double dd = l.d.dotProduct(l.d);
    const V2 q = l.p - k.c;
    const double bq = q.dotProduct(l.d), disc = bq * bq - dd * (q.dotProduct(q) - k.r * k.r);
    if (!(dd > 0) || disc < 0) return false;
    const P2 x1 = l.p + l.d * ((-bq + std::sqrt(disc)) / dd), x2 = l.p + l.d * ((-bq - std::sqrt(disc)) / dd);
    x = x1.distanceTo(near) <= x2.distanceTo(near) ? x1 : x2;
    return true;
}

// The cut line at the end `p` of wall a where it meets an end of wall b and one of them is
// curved: the line through the point where their inner faces meet and the point where their
// outer faces meet (each face of a curved wall its circle, so both points lie on the faces'
// arcs). False where the walls run on in one direction.
bool curvedJoinCut(const PlanWall& a, const P2& p, bool atStartA, const PlanWall& b, bool atStartB, const KvGeTol& tol,
                   Line& cut) {
    const V2 away = atStartA ? a.tangentAt(p) : -a.tangentAt(p);
    const V2 bAway = atStartB ? b.tangentAt(p) : -b.tangentAt(p);
    if (std::fabs(away.crossProduct(bAway)) < 1e-9) return false;
    const V2 an = a.normalAt(p), bn = b.normalAt(p);
    const double sIn = an.dotProduct(bAway) > 0 ? a.f.hi : a.f.lo, sOut = sIn == a.f.hi ? a.f.lo : a.f.hi;
    const double uIn = bn.dotProduct(away) > 0 ? b.f.hi : b.f.lo, uOut = uIn == b.f.hi ? b.f.lo : b.f.hi;
    P2 inner, outer;
    if (!meetNear(faceOf(a, sIn), faceOf(b, uIn), p, inner) || !meetNear(faceOf(a, sOut), faceOf(b, uOut), p, outer) ||
        inner.isEqualTo(outer, tol))
        return false;
    cut = {inner, outer - inner};
    return true;
}

// The cut at the end `p` of wall a against the connected wall b.
bool joinCutOf(const PlanWall& a, const P2& p, bool atStartA, const PlanWall& b, const KvGeTol& tol, Line& cut) {
    if (!a.curved && !b.curved) return joinCut(a.f, p, atStartA ? a.f.d : -a.f.d, b.f, tol, cut);
    const bool atStartB = p.isEqualTo(b.f.s, tol);
    if (!atStartB && !p.isEqualTo(b.f.e, tol)) return false;
    return curvedJoinCut(a, p, atStartA, b, atStartB, tol, cut);
}

// Whether the point lies on the curved wall's baseline between its ends.
bool onArcBetweenEnds(const PlanWall& b, const P2& p, const KvGeTol& tol) {
    if (!b.curved || std::fabs(p.distanceTo(b.c) - b.r) > tol.equalPoint() || p.isEqualTo(b.f.s, tol) ||
        p.isEqualTo(b.f.e, tol))
        return false;
    // Counter-clockwise from the start (clockwise for a clockwise arc): the point comes before the end.
    const auto turn = [&](const P2& q) {
        const V2 u = b.f.s - b.c, v = q - b.c;
        double t = std::atan2(u.crossProduct(v), u.dotProduct(v)) * (b.side < 0 ? 1.0 : -1.0);
        if (t < 0) t += 2 * M_PI;
        return t;
    };
    return turn(p) < turn(b.f.e);
}

// A wall's end cut: a line or the circle of a curved wall's face it stops at.
struct EndCut {
    Carrier on;
    bool joined = false;
};

// The cut at the end `p` of wall a where it runs into the middle of wall b and one of them is
// curved: it stops at b's face on its side, a line or a circle. False where p lies on b's
// baseline nowhere between its ends.
bool teeCutOf(const PlanWall& a, const P2& p, bool atStartA, const PlanWall& b, const KvGeTol& tol, Carrier& cut) {
    if (!a.curved && !b.curved) return false; // the connections give it
    const V2 away = atStartA ? a.tangentAt(p) : -a.tangentAt(p);
    if (b.curved
            ? !onArcBetweenEnds(b, p, tol)
            : (distToSegment(p, b.f.s, b.f.e) > tol.equalPoint() || p.isEqualTo(b.f.s, tol) || p.isEqualTo(b.f.e, tol)))
        return false;
    // An end running along b's baseline there (a curved wall on b's own circle, a wall meeting it
    // at a tangent) runs into neither of its faces: it keeps its end, as walls in line do.
    const double into = b.normalAt(p).dotProduct(away);
    if (std::fabs(into) <= tol.equalVector()) return false;
    const double u = into > 0 ? b.f.hi : b.f.lo;
    if (b.curved && !(b.r + b.side * u > 0)) return false;
    cut = faceOf(b, u);
    return true;
}

// A wall whose end lies on a joint: its plan, the way from the joint into it and its place in
// the block (walls first in the block come first where nothing else decides).
struct AtJoint {
    PlanWall w;
    bool atStart = false;
    V2 away;
    KvDbObjectId id;
    double width() const { return w.f.hi - w.f.lo; }
};

// Of three or more walls whose ends meet on one point, the two that make the joint the others run
// into: the pair whose thinner wall is thickest (outer walls before the inner walls ending on their
// corner), a pair running on in one line before one that turns, then the walls first in the block.
std::pair<size_t, size_t> cornerPair(const std::vector<AtJoint>& at) {
    std::pair<size_t, size_t> best{0, 1};
    const auto key = [&](size_t i, size_t j) {
        const bool inLine =
            std::fabs(at[i].away.crossProduct(at[j].away)) < 1e-9 && at[i].away.dotProduct(at[j].away) < 0;
        return std::make_tuple(std::min(at[i].width(), at[j].width()), inLine);
    };
    for (size_t i = 0; i < at.size(); ++i)
        for (size_t j = i + 1; j < at.size(); ++j) {
            const auto k = key(i, j), b = key(best.first, best.second);
            const double dw = std::get<0>(k) - std::get<0>(b);
            if (dw > 1e-9 || (std::fabs(dw) <= 1e-9 && std::get<1>(k) && !std::get<1>(b))) best = {i, j};
        }
    return best;
}

// The cut of the end of wall a running into the joint of the pair b, c: the face, on a's side,
// of the one of the two a comes in on (the side of their mitre a lies on; of two walls in one
// line the one a leans towards). False where that face is no circle of positive radius.
bool intoJointCut(const AtJoint& a, const P2& p, const AtJoint& b, const AtJoint& c, const KvGeTol& tol, Carrier& cut) {
    const AtJoint* into = &b;
    Line mitre;
    if (joinCutOf(b.w, p, b.atStart, c.w, tol, mitre)) {
        if (mitre.d.crossProduct(b.away) * mitre.d.crossProduct(a.away) < 0) into = &c;
    } else if (a.away.dotProduct(c.away) > a.away.dotProduct(b.away)) {
        into = &c;
    }
    const double u = into->w.normalAt(p).dotProduct(a.away) > 0 ? into->w.f.hi : into->w.f.lo;
    if (into->w.curved && !(into->w.r + into->w.side * u > 0)) return false;
    cut = faceOf(into->w, u);
    return true;
}

// The cuts of the wall's start and end where it joins the walls it touches; square across the
// baseline (radial for a curved wall) where it joins none, `joined` telling which. An end on the
// middle of another wall stops at its face (T); an end meeting one other wall's end is mitred
// with it (L); where three or more ends meet, the two walls of the joint (cornerPair) are mitred
// with each other and the others stop at the face of the one they come in on.
void joinCuts(const QelDbWall* wall, const PlanWall& a, EndCut (&cuts)[2]) {
    const KvGeTol tol(1e-6, 1e-6);
    cuts[0] = EndCut();
    cuts[1] = EndCut();
    cuts[0].on.line = {a.f.s, a.normalAt(a.f.s)};
    cuts[1].on.line = {a.f.e, a.normalAt(a.f.e)};
    const auto usable = [](const QelDbWall* other, PlanWall& b) {
        return other->length() > 0 && !other->components().empty() && describePlanWall(other, b);
    };
    KvDbObjectIdArray others;
    if (qelWallConnections(wall, others) != Korv::eOk) return;
    std::vector<AtJoint> ends[2];
    for (int k = 0; k < 2; ++k) {
        const P2 p = k == 0 ? a.f.s : a.f.e;
        ends[k].push_back({a, k == 0, k == 0 ? a.tangentAt(p) : -a.tangentAt(p), wall->objectId()});
    }
    for (int i = 0; i < others.length(); ++i) {
        QelDbWall* other = nullptr;
        if (kvdbOpenObject(other, others[i], KvDb::kForRead) != Korv::eOk) continue;
        PlanWall b;
        if (usable(other, b))
            for (int k = 0; k < 2; ++k) {
                const P2 p = k == 0 ? a.f.s : a.f.e;
                const bool atStartB = p.isEqualTo(b.f.s, tol);
                if (atStartB || p.isEqualTo(b.f.e, tol)) {
                    ends[k].push_back({b, atStartB, atStartB ? b.tangentAt(p) : -b.tangentAt(p), others[i]});
                    continue;
                }
                // A straight wall running into a straight wall's middle.
                Line cut;
                if (!a.curved && !b.curved && joinCut(a.f, p, k == 0 ? a.f.d : -a.f.d, b.f, tol, cut)) {
                    cuts[k].on = Carrier();
                    cuts[k].on.line = cut;
                    cuts[k].joined = true;
                }
            }
        other->close();
    }
    // An end running into a curved wall's face, or a curved wall's end into a straight wall's
    // face, which the connections (ends and straight baselines) do not name.
    if (!cuts[0].joined || !cuts[1].joined)
        for (const KvDbObjectId& id : qelarch::wallsNear(wall, 1e-5, false)) {
            QelDbWall* other = nullptr;
            if (kvdbOpenObject(other, id, KvDb::kForRead) != Korv::eOk) continue;
            PlanWall b;
            if ((a.curved || other->bulge() != 0.0) && qelWallHeightsMeet(wall, other) && usable(other, b))
                for (int k = 0; k < 2; ++k) {
                    Carrier cut;
                    if (!cuts[k].joined && teeCutOf(a, k == 0 ? a.f.s : a.f.e, k == 0, b, tol, cut)) {
                        cuts[k].on = cut;
                        cuts[k].joined = true;
                    }
                }
            other->close();
        }
    for (int k = 0; k < 2; ++k) {
        if (cuts[k].joined || ends[k].size() < 2) continue;
        const P2 p = k == 0 ? a.f.s : a.f.e;
        // The arms of the joint: walls leaving it the same way (a wall drawn twice) are one arm,
        // the one first in the block standing for it; this wall stands for its own.
        std::vector<AtJoint> arms;
        for (const AtJoint& w : ends[k]) {
            const auto same = std::find_if(arms.begin(), arms.end(), [&](const AtJoint& x) {
                return x.away.isEqualTo(w.away, KvGeTol(1e-9, 1e-9));
            });
            if (same == arms.end()) arms.push_back(w);
            else if (w.id < same->id && same->id != wall->objectId()) *same = w;
        }
        if (arms.size() <= 2) {
            // An L: mitred with the other arm's walls (the last one giving a cut stands).
            for (const AtJoint& w : ends[k]) {
                Line cut;
                if (!w.away.isEqualTo(ends[k][0].away, KvGeTol(1e-9, 1e-9)) && joinCutOf(a, p, k == 0, w.w, tol, cut)) {
                    cuts[k].on = Carrier();
                    cuts[k].on.line = cut;
                    cuts[k].joined = true;
                }
            }
            continue;
        }
        // The same order on every wall of the joint, whichever asks.
        std::sort(arms.begin(), arms.end(), [](const AtJoint& x, const AtJoint& y) { return x.id < y.id; });
        const auto [i, j] = cornerPair(arms);
        const auto self = static_cast<size_t>(
            std::find_if(arms.begin(), arms.end(), [&](const AtJoint& x) { return x.id == wall->objectId(); }) -
            arms.begin());
        if (self == i || self == j) {
            Line cut;
            if (joinCutOf(a, p, k == 0, arms[self == i ? j : i].w, tol, cut)) {
                cuts[k].on = Carrier();
                cuts[k].on.line = cut;
                cuts[k].joined = true;
            }
        } else if (intoJointCut(arms[self], p, arms[i], arms[j], tol, cuts[k].on)) {
            cuts[k].joined = true;
        }
    }
}

// The band from y0 to y1 across the wall between its two end cuts, world coordinates: its
// corners (the start and the end at y0, the end and the start at y1) and the bulge of each edge
// from a corner to the next (a face of a curved wall, or an end stopped at a curved face). An
// end joined to no wall is square (radial for a curved wall, its points scaled from the
// baseline's end, as ever); a joined end lies where its cut meets each face, nearest the
// unjoined end.
bool bandOf(const PlanWall& a, const EndCut (&cuts)[2], double y0, double y1, P2 (&q)[4], double (&bulges)[4]) {
    const auto at = [&](int end, double y, P2& x) {
        const P2 p = end == 0 ? a.f.s : a.f.e;
        P2 square = p + a.f.n * y;
        if (a.curved) {
            const double rr = a.r + a.side * y;
            if (!(rr > 0)) return false;
            square = a.c + (p - a.c) * (rr / a.r);
        }
        if (!cuts[end].joined) {
            x = square;
            return true;
        }
        return meetNear(faceOf(a, y), cuts[end].on, square, x);
    };
    if (!at(0, y0, q[0]) || !at(1, y0, q[1]) || !at(1, y1, q[2]) || !at(0, y1, q[3])) return false;
    // The signed angle about c from one point to another; with `travel` the way round it turns.
    const auto sweep = [](const P2& c, const P2& from, const P2& to, double travel) {
        const V2 u = from - c, v = to - c;
        double angle = std::atan2(u.crossProduct(v), u.dotProduct(v));
        if (travel > 0 && angle < 0) angle += 2 * M_PI;
        if (travel < 0 && angle > 0) angle -= 2 * M_PI;
        return angle;
    };
    const double travel = a.side < 0 ? 1.0 : -1.0; // counter-clockwise (bulge > 0): left towards the centre
    bulges[0] = a.curved ? std::tan(sweep(a.c, q[0], q[1], travel) / 4.0) : 0.0;
    bulges[2] = a.curved ? -std::tan(sweep(a.c, q[3], q[2], travel) / 4.0) : 0.0;
    // An end on a circle: the short way round between its two corners.
    bulges[1] = cuts[1].on.circle ? std::tan(sweep(cuts[1].on.c, q[1], q[2], 0.0) / 4.0) : 0.0;
    bulges[3] = cuts[0].on.circle ? std::tan(sweep(cuts[0].on.c, q[3], q[0], 0.0) / 4.0) : 0.0;
    return true;
}

// The ring of corners and bulges in wall coordinates, counter-clockwise.
std::unique_ptr<QelGeRing> bandRing(const StraightWall& frame, const P2 (&q)[4], const double (&bulges)[4]) {
    KvArray<KvGePoint2d> corners;
    KvArray<double> arcs;
    for (int k = 0; k < 4; ++k) {
        const V2 v = q[k] - frame.s;
        corners.append(P2(v.dotProduct(frame.d), v.dotProduct(frame.n)));
        arcs.append(bulges[k]);
    }
    auto ring = std::make_unique<QelGeRing>(corners, arcs);
    ring->setOrientation(true);
    return ring;
}

// The band from y0 to y1 across the baseline between the two cut lines, wall coordinates
// (x along the baseline from the start, y to the left): start at y0, end at y0, end at y1,
// start at y1.
bool bandBetween(const StraightWall& a, const Line& startCut, const Line& endCut, double y0, double y1, P2 (&q)[4]) {
    if (!meet({a.s + a.n * y0, a.d}, startCut, q[0]) || !meet({a.s + a.n * y0, a.d}, endCut, q[1]) ||
        !meet({a.s + a.n * y1, a.d}, endCut, q[2]) || !meet({a.s + a.n * y1, a.d}, startCut, q[3]))
        return false;
    for (P2& p : q) {
        const V2 v = p - a.s;
        p = P2(v.dotProduct(a.d), v.dotProduct(a.n));
    }
    return true;
}

Korv::ErrorStatus straightSection(const QelDbWall* wall, QelWallSection& section) {
    PlanWall a;
    a.f = qelarch::describeStraightWall(wall);
    EndCut cuts[2];
    joinCuts(wall, a, cuts);
    const bool arcEnds = cuts[0].on.circle || cuts[1].on.circle;
    for (const QelWallComponent& c : wall->components()) {
        std::unique_ptr<QelGeRing> ring;
        if (arcEnds) {
            P2 q[4];
            double bulges[4];
            if (!bandOf(a, cuts, c.edgeOffset, c.edgeOffset + c.width, q, bulges)) return Korv::eBadInput;
            ring = bandRing(a.f, q, bulges);
        } else {
            P2 q[4];
            if (!bandBetween(a.f, cuts[0].on.line, cuts[1].on.line, c.edgeOffset, c.edgeOffset + c.width, q))
                return Korv::eBadInput;
            KvArray<KvGePoint2d> pts;
            for (const P2& p : q) pts.append(p);
            ring = std::make_unique<QelGeRing>(pts);
            ring->setOrientation(true);
        }
        QelWallSectionComponent comp;
        comp.name = c.name;
        if (comp.profile.appendRing(ring.release()) != Korv::eOk) return Korv::eBadInput;
        section.components.push_back(std::move(comp));
    }
    return Korv::eOk;
}

Korv::ErrorStatus curvedSection(const QelDbWall* wall, QelWallSection& section) {
    std::unique_ptr<KvGeCircArc3d> arc(wall->getBaselineArc());
    if (!arc) return Korv::eBadInput;
    const P2 c = xy(arc->center()), s = xy(wall->startPoint()), e = xy(wall->endPoint());
    const double r = arc->radius(), b = wall->bulge();
    const double side = b > 0 ? -1.0 : 1.0; // left of a counter-clockwise arc is towards the centre
    const StraightWall frame = qelarch::describeStraightWall(wall); // wall coordinates: x from start to end
    PlanWall plan;
    if (!describePlanWall(wall, plan)) return Korv::eBadInput;
    EndCut cuts[2];
    if (!wall->components().empty()) joinCuts(wall, plan, cuts);
    const auto toWall = [&](const P2& w) {
        const V2 v = w - frame.s;
        return P2(v.dotProduct(frame.d), v.dotProduct(frame.n));
    };
    for (const QelWallComponent& comp : wall->components()) {
        const double r0 = r + side * comp.edgeOffset, r1 = r + side * (comp.edgeOffset + comp.width);
        if (r0 <= 0 || r1 <= 0) return Korv::eBadInput;
        std::unique_ptr<QelGeRing> ring;
        if (!cuts[0].joined && !cuts[1].joined) {
            ring.reset(qelarch::arcBand(c, r, s, e, b, r0, r1, toWall));
        } else {
            P2 q[4];
            double bulges[4];
            if (!bandOf(plan, cuts, comp.edgeOffset, comp.edgeOffset + comp.width, q, bulges)) return Korv::eBadInput;
            ring = bandRing(frame, q, bulges);
        }
        QelWallSectionComponent out;
        out.name = comp.name;
        if (out.profile.appendRing(ring.release()) != Korv::eOk) return Korv::eBadInput;
        section.components.push_back(std::move(out));
    }
    return Korv::eOk;
}

} // namespace

namespace qelarch {
Korv::ErrorStatus joinedStraightSection(const QelDbWall* wall, QelWallSection& section) {
    section.components.clear();
    if (wall == nullptr || wall->bulge() != 0.0 || wall->length() <= 0) return Korv::eBadInput;
    const Korv::ErrorStatus es = straightSection(wall, section);
    if (es != Korv::eOk) section.components.clear();
    return es;
}

Korv::ErrorStatus joinedSection(const QelDbWall* wall, QelWallSection& section) {
    if (wall == nullptr || wall->bulge() == 0.0) return joinedStraightSection(wall, section);
    section.components.clear();
    const Korv::ErrorStatus es = wall->length() > 0 ? curvedSection(wall, section) : Korv::eBadInput;
    if (es != Korv::eOk) section.components.clear();
    return es;
}

bool joinedArcBand(const QelDbWall* wall, double y0, double y1, KvGePoint2d (&q)[4], double (&bulges)[4]) {
    PlanWall plan;
    if (wall == nullptr || wall->length() <= 0 || wall->components().empty() || !describePlanWall(wall, plan))
        return false;
    EndCut cuts[2];
    joinCuts(wall, plan, cuts);
    const bool arcs = plan.curved ? cuts[0].joined || cuts[1].joined : cuts[0].on.circle || cuts[1].on.circle;
    return arcs && bandOf(plan, cuts, y0, y1, q, bulges);
}

bool joinedBand(const QelDbWall* wall, double y0, double y1, KvGePoint2d (&q)[4]) {
    if (wall == nullptr || wall->bulge() != 0.0 || wall->length() <= 0 || wall->components().empty()) return false;
    PlanWall a;
    a.f = describeStraightWall(wall);
    EndCut cuts[2];
    joinCuts(wall, a, cuts);
    if (cuts[0].on.circle || cuts[1].on.circle) return false;
    return bandBetween(a.f, cuts[0].on.line, cuts[1].on.line, y0, y1, q);
}
} // namespace qelarch

bool qelWallsTouch(const QelDbWall* wall, const QelDbWall* other) {
    const KvGeTol tol(1e-6, 1e-6);
    const P2 as = xy(wall->startPoint()), ae = xy(wall->endPoint());
    const P2 bs = xy(other->startPoint()), be = xy(other->endPoint());
    // Baselines whose boxes lie further apart than the tolerance cannot touch.
    if (qelarch::boxesApart(as, ae, bs, be, 2 * tol.equalPoint())) return false;
    bool touches = as.isEqualTo(bs, tol) || as.isEqualTo(be, tol) || ae.isEqualTo(bs, tol) || ae.isEqualTo(be, tol);
    if (!touches && wall->bulge() == 0.0 && other->bulge() == 0.0)
        touches = distToSegment(as, bs, be) <= tol.equalPoint() || distToSegment(ae, bs, be) <= tol.equalPoint() ||
                  distToSegment(bs, as, ae) <= tol.equalPoint() || distToSegment(be, as, ae) <= tol.equalPoint();
    return touches;
}

bool qelWallHeightsMeet(const QelDbWall* wall, const QelDbWall* other) {
    const double a0 = wall->startPoint().z, a1 = a0 + wall->baseHeight();
    const double b0 = other->startPoint().z, b1 = b0 + other->baseHeight();
    return a0 < b1 - 1e-6 && b0 < a1 - 1e-6;
}

Korv::ErrorStatus qelWallConnections(const QelDbWall* wall, KvDbObjectIdArray& connected) {
    connected.setLogicalLength(0);
    if (wall == nullptr) return Korv::eBadInput;
    // Only walls whose baselines come near can touch: the block's plan index names them.
    const std::vector<KvDbObjectId> ids = qelarch::wallsNear(wall, 1e-5, false);
    for (size_t i = 0; i < ids.size(); ++i) {
        QelDbWall* other = nullptr;
        if (kvdbOpenObject(other, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        // Walls standing on one another (heights that only meet or miss) are not joined.
        const bool touches = qelWallHeightsMeet(wall, other) && qelWallsTouch(wall, other);
        other->close();
        if (touches) connected.append(ids[i]);
    }
    return Korv::eOk;
}

Korv::ErrorStatus qelWallPlanSection(const QelDbWall* wall, QelWallSection& section) {
    return qelWallPlanSection(wall, QelWallSectionOptions(), section);
}

Korv::ErrorStatus qelWallPlanSection(const QelDbWall* wall, const QelWallSectionOptions& options,
                                     QelWallSection& section) {
    section.components.clear();
    if (wall == nullptr || wall->length() <= 0) return Korv::eBadInput;
    Korv::ErrorStatus es = wall->bulge() == 0.0 ? straightSection(wall, section) : curvedSection(wall, section);
    if (es == Korv::eOk && wall->bulge() == 0.0) es = qelarch::cutWallSection(wall, options, section);
    if (es != Korv::eOk) section.components.clear();
    return es;
}
