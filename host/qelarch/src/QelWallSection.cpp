// Plan sections of walls and the query of walls touching each other.
#include "qelarch/QelWallSection.h"

#include <cmath>
#include <memory>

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

// The lines the wall's start and end are cut on where it joins the straight walls it touches;
// square across the baseline where it joins none.
void joinCuts(const QelDbWall* wall, const StraightWall& a, Line& startCut, Line& endCut) {
    const KvGeTol tol(1e-6, 1e-6);
    startCut = {a.s, a.n};
    endCut = {a.e, a.n};
    KvDbObjectIdArray others;
    if (qelWallConnections(wall, others) != Korv::eOk) return;
    for (int i = 0; i < others.length(); ++i) {
        QelDbWall* other = nullptr;
        if (kvdbOpenObject(other, others[i], KvDb::kForRead) != Korv::eOk) continue;
        if (other->bulge() == 0.0 && other->length() > 0 && !other->components().empty()) {
            const StraightWall b = qelarch::describeStraightWall(other);
            Line cut;
            if (joinCut(a, a.s, a.d, b, tol, cut)) startCut = cut;
            if (joinCut(a, a.e, -a.d, b, tol, cut)) endCut = cut;
        }
        other->close();
    }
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
    const StraightWall a = qelarch::describeStraightWall(wall);
    Line startCut, endCut;
    joinCuts(wall, a, startCut, endCut);
    for (const QelWallComponent& c : wall->components()) {
        P2 q[4];
        if (!bandBetween(a, startCut, endCut, c.edgeOffset, c.edgeOffset + c.width, q)) return Korv::eBadInput;
        KvArray<KvGePoint2d> pts;
        for (const P2& p : q) pts.append(p);
        auto ring = std::make_unique<QelGeRing>(pts);
        ring->setOrientation(true);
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
    for (const QelWallComponent& comp : wall->components()) {
        const double r0 = r + side * comp.edgeOffset, r1 = r + side * (comp.edgeOffset + comp.width);
        if (r0 <= 0 || r1 <= 0) return Korv::eBadInput;
        const auto toWall = [&](const P2& w) {
            const V2 v = w - frame.s;
            return P2(v.dotProduct(frame.d), v.dotProduct(frame.n));
        };
        std::unique_ptr<QelGeRing> ring(qelarch::arcBand(c, r, s, e, b, r0, r1, toWall));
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

bool joinedBand(const QelDbWall* wall, double y0, double y1, KvGePoint2d (&q)[4]) {
    if (wall == nullptr || wall->bulge() != 0.0 || wall->length() <= 0 || wall->components().empty()) return false;
    const StraightWall a = describeStraightWall(wall);
    Line startCut, endCut;
    joinCuts(wall, a, startCut, endCut);
    return bandBetween(a, startCut, endCut, y0, y1, q);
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
