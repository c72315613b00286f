// Walls joined in plan: the pieces a straight wall's plan draws, cut and extended where it
// meets other straight walls, and the lines of the joint each wall leaves to the other.
#include <algorithm>
#include <cmath>
#include <memory>

#include "kvdb/KvDbSymbolTable.h"
#include "kvge/KvGeCircArc3d.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelarch/QelWallSection.h"
#include "qeldisplay/QelDispComp.h"
#include "QelArchInternal.h"
#include "QelWallSectionCuts.h"

namespace qelarch {
namespace {

using P2 = KvGePoint2d;

// Points of two walls' pieces closer than this lie on one line (the booleans put their
// results on a grid of the profile tolerance, the joined sections are worked out directly).
constexpr double kOnLine = 1e-5;
const KvGeTol kBoolTol(1e-6, 1e-6);

// A wall's joined section in world coordinates, one profile per component.
struct JoinedWall {
    std::vector<QelWallComponent> components;
    std::vector<QelGeProfile> pieces;
    KvDbObjectId style;
    bool before = false; // stands before the drawn wall in the block
};

bool sameComponent(const QelWallComponent& a, const QelWallComponent& b) {
    return a.name == b.name && a.material == b.material && std::fabs(a.width - b.width) <= 1e-9;
}

// Two walls whose plies join ply by ply: the same style and the same components.
bool sameStyle(const QelDbWall& wall, const JoinedWall& other) {
    if (wall.styleId() != other.style || wall.components().size() != other.components.size()) return false;
    for (size_t k = 0; k < other.components.size(); ++k)
        if (!sameComponent(wall.components()[k], other.components[k])) return false;
    return true;
}

// Walls whose pieces can be told from the baseline: straight, of some length, and with
// the body centred where the components' offsets put it.
bool joinable(const QelDbWall& wall) {
    return wall.length() > 0 && wall.justification() == 1 && !wall.components().empty();
}

bool joinedInWorld(const QelDbWall& wall, JoinedWall& out) {
    QelWallSection section;
    if (joinedSection(&wall, section) != Korv::eOk || section.components.size() != wall.components().size())
        return false;
    const StraightWall f = describeStraightWall(&wall);
    KvGeMatrix2d toWorld;
    toWorld.setCoordSystem(f.s, f.d, f.n);
    out.components = wall.components();
    out.style = wall.styleId();
    for (QelWallSectionComponent& c : section.components) {
        c.profile.transformBy(toWorld);
        out.pieces.push_back(std::move(c.profile));
    }
    return true;
}

// The wall's plain band from its start to its end across its components (world): a curved
// wall's between the arcs of its outer faces and its radial ends.
QelGeProfile plainBand(const QelDbWall& wall) {
    const StraightWall f = describeStraightWall(&wall);
    if (wall.bulge() != 0.0) {
        QelGeProfile band;
        std::unique_ptr<KvGeCircArc3d> arc(wall.getBaselineArc());
        if (arc == nullptr) return band;
        const double r = arc->radius(), side = wall.bulge() > 0 ? -1.0 : 1.0;
        if (!(r + side * f.lo > 0) || !(r + side * f.hi > 0)) return band;
        band.takeRing(arcBand(P2(arc->center().x, arc->center().y), r, f.s, f.e, wall.bulge(), r + side * f.lo,
                              r + side * f.hi, [](const P2& p) { return p; }));
        return band;
    }
    KvArray<P2> q;
    q.append(f.s + f.n * f.lo);
    q.append(f.e + f.n * f.lo);
    q.append(f.e + f.n * f.hi);
    q.append(f.s + f.n * f.hi);
    QelGeRing ring(q);
    ring.setOrientation(true);
    QelGeProfile band;
    band.takeRing(ring);
    return band;
}

double distanceToSegment(const P2& p, const P2& a, const P2& b) {
    const KvGeVector2d ab = b - a;
    const double len2 = ab.dotProduct(ab);
    const double t = len2 > 0 ? std::max(0.0, std::min(1.0, (p - a).dotProduct(ab) / len2)) : 0.0;
    return p.distanceTo(a + ab * t);
}

bool onRing(const P2& p, const QelGeRing& ring) {
    for (int i = 0; i < ring.numSegments(); ++i) {
        const QelGeSegment2d* s = ring.segmentAt(i);
        if (s == nullptr) continue;
        const double d = s->isArc() ? s->distanceTo(p) : distanceToSegment(p, s->startPoint(), s->endPoint());
        if (d <= kOnLine) return true;
    }
    return false;
}

bool hasArcs(const QelGeRing& ring) {
    for (int i = 0; i < ring.numSegments(); ++i)
        if (ring.segmentAt(i) != nullptr && ring.segmentAt(i)->bulge() != 0.0) return true;
    return false;
}

bool onBoundary(const P2& p, const QelGeProfile& profile) {
    for (int r = 0; r < profile.numRings(); ++r)
        if (onRing(p, *profile.ringAt(r))) return true;
    return false;
}

// Appends to `cuts` the parameter along a → b of each corner of the profiles that lies on the
// segment strictly between its ends.
void cornersInside(const P2& a, const P2& b, const std::vector<const QelGeProfile*>& profiles,
                   std::vector<double>& cuts) {
    const KvGeVector2d ab = b - a;
    const double len = ab.length();
    for (const QelGeProfile* p : profiles)
        for (int r = 0; r < p->numRings(); ++r)
            for (int j = 0; j < p->ringAt(r)->numSegments(); ++j) {
                const P2 q = p->ringAt(r)->segmentAt(j)->startPoint();
                const double t = (q - a).dotProduct(ab) / (len * len);
                if (t * len > kOnLine && (1.0 - t) * len > kOnLine && distanceToSegment(q, a, b) <= kOnLine)
                    cuts.push_back(t);
            }
}

// The pieces that leave a line of a piece out: those that draw it (`drawnElsewhere`), and the
// pieces of the same ply of walls of one style (`joined`) where they lie across the line from
// the piece, so that the line is inside the joined ply (a piece lying on the same side, a wall
// doubled, draws its own line).
struct LeftOut {
    std::vector<const QelGeProfile*> drawnElsewhere, joined;
    std::vector<const QelGeProfile*> all() const {
        std::vector<const QelGeProfile*> both = drawnElsewhere;
        both.insert(both.end(), joined.begin(), joined.end());
        return both;
    }
};

// The outline of one ring of a piece: the ring less what the pieces `leftOut` names take.
void ringOutline(const QelGeRing& ring, const QelGeProfile& region, const LeftOut& leftOut, PlanCutPiece& piece) {
    const auto leftToOther = [&](const P2& p, const KvGeVector2d& along) {
        for (const QelGeProfile* other : leftOut.drawnElsewhere)
            if (onBoundary(p, *other)) return true;
        const KvGeVector2d across = KvGeVector2d(-along.y, along.x) * (10.0 * kOnLine);
        const P2 outside =
            region.pointLocation(p + across, kBoolTol) == QelGeProfile::kInside ? p - across : p + across;
        for (const QelGeProfile* other : leftOut.joined)
            if (onBoundary(p, *other) && other->pointLocation(outside, kBoolTol) == QelGeProfile::kInside) return true;
        return false;
    };
    const std::vector<const QelGeProfile*> drawnElsewhere = leftOut.all();
    // The ring's corners with the points where another piece's corner lies on an edge, each
    // sub-edge kept or left; `corner` marks the ring's own corners.
    struct Vertex {
        P2 at;
        bool corner, keepNext;
    };
    std::vector<Vertex> vertices;
    for (int i = 0; i < ring.numSegments(); ++i) {
        const QelGeSegment2d* s = ring.segmentAt(i);
        if (s == nullptr) continue;
        const P2 a = s->startPoint(), b = s->endPoint();
        const KvGeVector2d ab = b - a;
        const double len = ab.length();
        if (len <= kOnLine) continue;
        std::vector<double> cuts{0.0, 1.0};
        cornersInside(a, b, drawnElsewhere, cuts);
        std::sort(cuts.begin(), cuts.end());
        for (size_t c = 0; c + 1 < cuts.size(); ++c) {
            if ((cuts[c + 1] - cuts[c]) * len <= kOnLine) continue;
            const P2 mid = a + ab * ((cuts[c] + cuts[c + 1]) / 2.0);
            vertices.push_back({a + ab * cuts[c], c == 0, !leftToOther(mid, ab / len)});
        }
    }
    const size_t n = vertices.size();
    const auto kept = std::count_if(vertices.begin(), vertices.end(), [](const Vertex& v) { return v.keepNext; });
    if (n < 2 || kept == 0) return;
    if (static_cast<size_t>(kept) == n) {
        piece.wholeRings.takeRing(ring);
        return;
    }
    // Start after a left sub-edge and gather the kept runs; a split point inside a run is
    // no corner of the line drawn.
    size_t start = 0;
    while (!(vertices[start].keepNext && !vertices[(start + n - 1) % n].keepNext)) ++start;
    PlanCutPiece::Chain chain;
    for (size_t step = 0; step < n; ++step) {
        const size_t i = (start + step) % n;
        const Vertex& v = vertices[i];
        const bool runStarts = chain.points.empty();
        if (!v.keepNext) {
            if (!chain.points.empty()) piece.outline.push_back(std::move(chain));
            chain = PlanCutPiece::Chain();
            continue;
        }
        if (runStarts || v.corner) chain.points.push_back(v.at);
        if (!vertices[(i + 1) % n].keepNext) chain.points.push_back(vertices[(i + 1) % n].at);
    }
    if (!chain.points.empty()) piece.outline.push_back(std::move(chain));
}
// The ring with each straight segment split where a corner of one of the pieces lies inside
// it, so that the stretches another piece draws can be left out one by one.
QelGeRing splitAtCorners(const QelGeRing& ring, const std::vector<const QelGeProfile*>& others) {
    KvArray<P2> corners;
    KvArray<double> bulges;
    for (int i = 0; i < ring.numSegments(); ++i) {
        const QelGeSegment2d* s = ring.segmentAt(i);
        if (s == nullptr) continue;
        const P2 a = s->startPoint(), b = s->endPoint();
        corners.append(a);
        bulges.append(s->bulge());
        const double len = a.distanceTo(b);
        if (s->isArc() || len <= kOnLine) continue;
        const KvGeVector2d ab = b - a;
        std::vector<double> cuts;
        cornersInside(a, b, others, cuts);
        std::sort(cuts.begin(), cuts.end());
        double last = 0.0;
        for (const double t : cuts) {
            if ((t - last) * len <= kOnLine) continue;
            corners.append(a + ab * t);
            bulges.append(0.0);
            last = t;
        }
    }
    return QelGeRing(corners, bulges);
}

// The segments of a ring with arcs that another piece draws (`drawnElsewhere`: its ends and its
// middle on that piece's boundary) or that lie inside a joined ply (on the boundary of the same
// ply of a wall of the same style lying across it); true for each segment left out.
std::vector<bool> segmentsLeftOut(const QelGeRing& ring, const QelGeProfile& region, const LeftOut& leftOut) {
    std::vector<bool> left(static_cast<size_t>(ring.numSegments()), false);
    for (int i = 0; i < ring.numSegments(); ++i) {
        const QelGeSegment2d* s = ring.segmentAt(i);
        if (s == nullptr) continue;
        const P2 a = s->startPoint(), m = s->midPoint(), b = s->endPoint();
        const auto along = [&](const QelGeProfile& other) {
            return onBoundary(a, other) && onBoundary(m, other) && onBoundary(b, other);
        };
        bool out = false;
        for (const QelGeProfile* other : leftOut.drawnElsewhere) out = out || along(*other);
        if (!out && !s->isArc() && a.distanceTo(b) > kOnLine) {
            const KvGeVector2d d = (b - a) / a.distanceTo(b);
            const KvGeVector2d across = KvGeVector2d(-d.y, d.x) * (10.0 * kOnLine);
            const P2 outside =
                region.pointLocation(m + across, kBoolTol) == QelGeProfile::kInside ? m - across : m + across;
            for (const QelGeProfile* other : leftOut.joined)
                out = out || (along(*other) && other->pointLocation(outside, kBoolTol) == QelGeProfile::kInside);
        }
        left[static_cast<size_t>(i)] = out;
    }
    return left;
}

// A curved wall joined to no other wall: the arc two of its plies share is drawn once, by the
// earlier ply (as a straight wall's line between two plies): a segment of a piece lying along
// the boundary of an earlier piece (its ends and its middle on it) is left to that piece.
void leaveSharedArcsToEarlierPlies(const QelDbWall& wall, std::vector<PlanCutPiece>& pieces) {
    if (wall.bulge() == 0.0) return;
    const auto onEarlier = [](const P2& p, const QelGeProfile& region) {
        for (int r = 0; r < region.numRings(); ++r)
            for (int s = 0; s < region.ringAt(r)->numSegments(); ++s)
                if (region.ringAt(r)->segmentAt(s)->distanceTo(p) <= kOnLine) return true;
        return false;
    };
    std::vector<const QelGeProfile*> earlier;
    for (PlanCutPiece& piece : pieces) {
        if (piece.component < 0 || piece.component >= static_cast<int>(wall.components().size())) continue;
        piece.drawnByEarlier.assign(static_cast<size_t>(piece.region.numRings()), {});
        for (int r = 0; r < piece.region.numRings(); ++r) {
            const QelGeRing& ring = *piece.region.ringAt(r);
            std::vector<bool>& left = piece.drawnByEarlier[static_cast<size_t>(r)];
            left.assign(static_cast<size_t>(ring.numSegments()), false);
            for (int s = 0; s < ring.numSegments(); ++s) {
                const QelGeSegment2d& seg = *ring.segmentAt(s);
                for (const QelGeProfile* other : earlier)
                    if (onEarlier(seg.startPoint(), *other) && onEarlier(seg.midPoint(), *other) &&
                        onEarlier(seg.endPoint(), *other)) {
                        left[static_cast<size_t>(s)] = true;
                        break;
                    }
            }
        }
        // A ply whose line is hidden leaves the line it shares to the next ply.
        if (piece.line != nullptr && piece.line->isVisible()) earlier.push_back(&piece.region);
    }
}
} // namespace

void joinWallPlanPieces(const QelDbWall& wall, std::vector<PlanCutPiece>& pieces) {
    if (!joinable(wall)) {
        leaveSharedArcsToEarlierPlies(wall, pieces);
        return;
    }
    const bool curved = wall.bulge() != 0.0;
    std::vector<JoinedWall> others;
    KvDbObjectIdArray touching;
    if (qelWallConnections(&wall, touching) == Korv::eOk && !touching.isEmpty()) {
        const std::vector<KvDbObjectId> before = wallsNear(&wall, 1e-5, true);
        for (int i = 0; i < touching.length(); ++i) {
            QelDbWall* other = nullptr;
            if (kvdbOpenObject(other, touching[i], KvDb::kForRead) != Korv::eOk) continue;
            JoinedWall joined;
            if (joinable(*other) && joinedInWorld(*other, joined)) {
                joined.before = std::find(before.begin(), before.end(), touching[i]) != before.end();
                others.push_back(std::move(joined));
            }
            other->close();
        }
    }
    const auto ofComponent = [&](const PlanCutPiece& p) {
        return p.component >= 0 && p.component < static_cast<int>(wall.components().size());
    };
    if (curved && others.empty()) {
        leaveSharedArcsToEarlierPlies(wall, pieces);
        return;
    }
    // A straight wall stopped at a curved wall's face: its plies end on that face's arc.
    JoinedWall own;
    const bool ownAt = !curved && joinedInWorld(wall, own);
    const bool arcEnds = ownAt && std::any_of(own.pieces.begin(), own.pieces.end(), [](const QelGeProfile& p) {
                             for (int r = 0; r < p.numRings(); ++r)
                                 if (hasArcs(*p.ringAt(r))) return true;
                             return false;
                         });
    const bool arcs = curved || arcEnds;
    if (!arcEnds && std::count_if(pieces.begin(), pieces.end(), ofComponent) < (others.empty() ? 2 : 1)) return;
    if (!others.empty() && !ownAt && !joinedInWorld(wall, own)) others.clear();
    if (!others.empty() || arcEnds) {
        const QelGeProfile band = plainBand(wall);
        bool cornerWindow = false;
        for (const KvDbObjectId& id : wall.openings()) {
            QelDbWindow* window = nullptr;
            if (cornerWindow || kvdbOpenObject(window, id, KvDb::kForRead) != Korv::eOk) continue;
            cornerWindow = window->isCornerWindow();
            window->close();
        }
        for (PlanCutPiece& piece : pieces) {
            if (!ofComponent(piece)) continue;
            const QelGeProfile& joined = own.pieces[static_cast<size_t>(piece.component)];
            // A curved ply the cut leaves whole is its joined band with its exact arcs (the
            // booleans would put the ends a mitre gives it off the arcs by their faceting).
            if (arcs && piece.region.numRings() == 1) {
                piece.region = joined;
                continue;
            }
            // What the cut keeps of the joined component, and the joined component beyond the
            // wall's plain band (the corner a mitre adds).
            std::unique_ptr<QelGeProfile> kept(piece.region.intersect(joined, kBoolTol));
            std::unique_ptr<QelGeProfile> added(joined.subtract(band, kBoolTol));
            // A corner window opens the corner past its joint between sill and head: there the
            // mitre's corner is drawn only as far as the cut still finds the wall.
            if (added != nullptr && cornerWindow) added.reset(added->intersect(piece.region, kBoolTol));
            // (What is left of it within the booleans' tolerance of the cut is no corner.)
            if (added != nullptr && (added->isEmpty() || !(std::fabs(added->area()) > 1e-8))) added.reset();
            QelGeProfile region;
            if (kept != nullptr) region = *kept;
            if (added != nullptr && region.isEmpty()) {
                region = *added;
            } else if (added != nullptr) {
                std::unique_ptr<QelGeProfile> united(region.unite(*added, kBoolTol));
                if (united != nullptr) region = *united;
            }
            region.cleanUp(kBoolTol);
            piece.region = region;
        }
    }
    // Each line once: the line between two plies of the wall is the earlier ply's, a line on
    // a joined wall's piece that wall's when it stands before this one in the block, and none
    // where a ply joins the same ply of a wall of the same style.
    std::vector<const QelGeProfile*> earlier;
    for (PlanCutPiece& piece : pieces) {
        if (!ofComponent(piece)) continue;
        LeftOut leftOut;
        leftOut.drawnElsewhere = earlier;
        for (const JoinedWall& other : others) {
            const bool sameWalls = sameStyle(wall, other);
            for (size_t k = 0; k < other.pieces.size(); ++k)
                if (other.before) leftOut.drawnElsewhere.push_back(&other.pieces[k]);
                else if (sameWalls && static_cast<int>(k) == piece.component)
                    leftOut.joined.push_back(&other.pieces[k]);
        }
        if (arcs) {
            // Drawn with its arcs, each segment whole or left out.
            piece.drawnByEarlier.clear();
            QelGeProfile split;
            for (int r = 0; r < piece.region.numRings(); ++r)
                split.takeRing(splitAtCorners(*piece.region.ringAt(r), leftOut.all()));
            piece.region = split;
            for (int r = 0; r < piece.region.numRings(); ++r) {
                piece.drawnByEarlier.push_back(segmentsLeftOut(*piece.region.ringAt(r), piece.region, leftOut));
                // A straight wall's end on a curved face is that face's line, drawn by its wall.
                if (!curved)
                    for (int k = 0; k < piece.region.ringAt(r)->numSegments(); ++k)
                        if (piece.region.ringAt(r)->segmentAt(k)->isArc())
                            piece.drawnByEarlier.back()[static_cast<size_t>(k)] = true;
            }
            if (piece.line != nullptr && piece.line->isVisible()) earlier.push_back(&piece.region);
            continue;
        }
        piece.ownOutline = true;
        for (int r = 0; r < piece.region.numRings(); ++r) {
            const QelGeRing& ring = *piece.region.ringAt(r);
            if (hasArcs(ring)) piece.wholeRings.takeRing(ring);
            else ringOutline(ring, piece.region, leftOut, piece);
        }
        // A ply whose line is hidden leaves the line it shares to the next ply.
        if (piece.line != nullptr && piece.line->isVisible()) earlier.push_back(&piece.region);
    }
}
} // namespace qelarch
