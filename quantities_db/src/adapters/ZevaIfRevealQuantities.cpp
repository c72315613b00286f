// The reveal adapter's quantities: per component of the opening's wall the area of the
// surfaces that line the opening's hole, split at the wall's middle into an inner and an
// outer half. The wall's component bodies come with this opening's hole cut alone (the
// other openings stay where they are: nothing in the drawing changes while measuring).
#include "ZevaQuantitiesDb/ZevaIfReveals.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "QzAdapterMeasure.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaQuantitiesDb/ZevaIfFilling.h"
#include "kvdb/KvDbEntity.h"
#include "kvge/KvGeCircArc3d.h"
#include "kvge/KvGeMatrix3d.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "HoleInCurvedWall.h"
#include "TrueOutlineVolume.h"
#include "qelbase/QelDbAnchor.h"
#include "kvdb/resbuf.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeProfileExtrude.h"
#include "qelprofile/QelGeRing.h"
#include "volumod/Body.h"
#include "volumod/Epsilon.h"

namespace {

// Whether the reveals follow the outline piece by piece, its arcs as fine chords: an outline of
// the user's own, the half and quarter disc, the circle and the pointed arch, whose arcs the host
// cuts as chords, and the octagon and hexagon, whose slopes meeting the jambs at half height the
// halved hole's faces would give to both sides at once.
bool linedOnItsPieces(int shapeCode) {
    return shapeCode == QelOpenShape::kCustom || QelOpenShape::hasRoundOutline(shapeCode) ||
           shapeCode == QelOpenShape::kPointedArch || shapeCode == QelOpenShape::kOctagon ||
           shapeCode == QelOpenShape::kHexagon;
}

// Bodies of a list, deleted with it.
struct RevealBodyList {
    std::vector<std::unique_ptr<Volumod::Body>> bodies;
    std::vector<Volumod::Body*> present() const {
        std::vector<Volumod::Body*> out;
        for (const auto& b : bodies)
            if (b != nullptr && !b->isNull()) out.push_back(b.get());
        return out;
    }
};

// Overlap outlines, deleted with the list.
struct Overlaps {
    QzArray<Volumod::Face*> wallFaces, bodyFaces;
    QzArray<QelGeProfile*> outlines;
    ~Overlaps() {
        for (INT_PTR i = 0; i < outlines.GetSize(); ++i) delete outlines[i];
    }
};

// What a measurement of one opening needs of its wall, in world coordinates (moved by a home
// shift where one is given).
struct WallSide {
    RevealBodyList components; // with this opening's hole cut
    Volumod::Body opening;     // the hole through the wall (its ends outside the wall's faces)
    Volumod::Body hole;        // the same within the wall's components (wall coordinates until placed;
                               // plain openings only)
    KvGeVector3d outer;        // towards the wall's outer side
    KvGePoint3d mid;           // on the wall's middle at the opening
    // A curved wall's present components: the radii each spans about the arc's centre.
    std::vector<std::pair<double, double>> spans;
};

std::pair<double, double> radialSpan(const Volumod::Body& body, const KvGePoint3d& centre);

// The placement followed by the home shift, its translation moved by the shift before it is
// applied: far from the origin the points then keep the digits a placement there and the move
// afterwards would round away (a lining 0.01 deep came out some 1e-9 off).
KvGeMatrix3d movedBy(const KvGeMatrix3d& placement, const KvGeVector3d& home) {
    KvGeMatrix3d m = placement;
    m.setTranslation(placement.translation() + home);
    return m;
}

// A point and a placement given in world coordinates, in the wall's own (its system's axes are
// unit vectors at right angles). They are taken from the difference of the origins, which two
// site coordinates close to each other give exactly, rather than through the world. A placement
// keeps the nanometre site coordinates keep: its axes standing square in the wall within 1e-9
// are exact, and its origin goes to the nearest nanometre (far out the window's and the wall's
// origins differ by some 1e-11 from the offset along the wall, and the frame's faces then stood
// that far beside the hole's, slivers the modeler's section refused).
KvGePoint3d inWall(const KvGeMatrix3d& wallEcs, const KvGePoint3d& p) {
    const KvGeVector3d d = p - KvGePoint3d() - wallEcs.translation();
    KvGePoint3d q;
    for (int r = 0; r < 3; ++r) q[r] = wallEcs(0, r) * d.x + wallEcs(1, r) * d.y + wallEcs(2, r) * d.z;
    return q;
}
KvGeMatrix3d inWall(const KvGeMatrix3d& wallEcs, const KvGeMatrix3d& placement) {
    KvGeMatrix3d m;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            double v = 0.0;
            for (int k = 0; k < 3; ++k) v += wallEcs(k, r) * placement(k, c);
            const double axis = r == c ? 1.0 : 0.0;
            m(r, c) = std::fabs(v - axis) <= 1e-9 ? axis : v;
        }
    const KvGePoint3d t = inWall(wallEcs, KvGePoint3d() + placement.translation());
    auto nanometre = [](double v) { return std::round(v * 1e9) / 1e9; };
    m.setTranslation(KvGeVector3d(nanometre(t.x), nanometre(t.y), nanometre(t.z)));
    return m;
}

// The hole (the union of the opening's pieces in each component) is built only where it is
// measured: a window or door, and an opening in a curved wall, is lined from the cutter and the
// plies' radii, and the union of pieces that meet on a curved ply's faceted face can be refused
// by the modeler (an arched door turned so lost all its reveals to it). Where the union is
// refused the hole stays empty: it only tells a splay or rebate from the plain prism, so the
// opening is measured as a plain prism rather than losing its reveals.
Korv::ErrorStatus wallSide(const QelDbOpeningBase* opening, const QelDbWall* wall, bool withHole, WallSide& out,
                           const KvGeVector3d& home = KvGeVector3d(), bool ownCoordinates = false) {
    KvArray<void*> raw;
    if (Korv::ErrorStatus es = wall->getComponentBodies(raw, true, false, false, false, false, false, false);
        es != Korv::eOk)
        return es;
    Volumod::Body cutter;
    const Korv::ErrorStatus cut = wall->openingCutter(opening, cutter);
    const Volumod::Transf3d toWorld(ownCoordinates ? KvGeMatrix3d() : movedBy(wall->getEcs(), home));
    const std::unique_ptr<KvGeCircArc3d> arc(wall->baselineKind() == 2 ? wall->getBaselineArc() : nullptr);
    bool holeRefused = false;
    for (int i = 0; i < raw.length(); ++i) {
        std::unique_ptr<Volumod::Body> body(static_cast<Volumod::Body*>(raw[i]));
        if (body != nullptr && !body->isNull()) {
            if (arc != nullptr) {
                Volumod::Body whole(*body);
                whole.transform(toWorld);
                out.spans.push_back(radialSpan(whole, arc->center() + home));
            }
            if (cut == Korv::eOk && body->interfere(cutter) == 2) {
                // The hole is what the opening takes out of the wall's components.
                if (withHole && !holeRefused) {
                    try {
                        Volumod::Body piece(*body);
                        piece *= cutter;
                        if (out.hole.isNull()) out.hole = piece;
                        else out.hole += piece;
                    } catch (...) {
                        holeRefused = true;
                        out.hole = Volumod::Body();
                        qzadapters::diagnostic(L"reveals: the modeler refused the hole of an opening in its wall; "
                                               L"it is measured as a plain prism");
                    }
                }
                *body -= cutter;
            }
            body->transform(toWorld);
        }
        out.components.bodies.push_back(std::move(body));
    }
    if (cut != Korv::eOk) return cut;
    // The cutter reaches beyond the wall's faces, so that no end of it lies on a wall face.
    out.opening = cutter;
    out.opening.transform(toWorld);
    if (!out.hole.isNull()) out.hole.transform(toWorld);
    const std::unique_ptr<KvDbLine> line(opening->planLine());
    const KvGePoint3d a = line->startPoint(), b = line->endPoint();
    out.mid = a + (b - a) * 0.5 + home;
    if (ownCoordinates) {
        out.mid = inWall(wall->getEcs(), a + (b - a) * 0.5);
        out.outer = KvGeVector3d(1.0, 0.0, 0.0).perpVector();
        return Korv::eOk;
    }
    out.outer = wall->direction().perpVector();
    out.outer.z = 0;
    return Korv::eOk;
}

// The half of a copy of the body that lies against the normal of the plane through `mid`.
Volumod::Body half(const Volumod::Body& body, const KvGePoint3d& mid, const KvGeVector3d& normal,
                   Volumod::Plane& plane) {
    plane = Volumod::Plane(Volumod::Point3d(mid.x, mid.y, mid.z), Volumod::Vector3d(normal.x, normal.y, normal.z));
    Volumod::Body part(body);
    try {
        part.section(plane, Volumod::keepInputBodiesWhenBooleanOperationsFail());
    } catch (...) {
        part = body; // a failed section measures the whole body
    }
    return part;
}

// The tags of the outline sides, one item per code, kept for the module's life: copies of a
// tagged face share the pointer, so no copy is ever left with a released tag.
resbuf* sideTag(unsigned char code) {
    static resbuf tags[256];
    resbuf& tag = tags[code];
    tag.rbnext = nullptr;
    tag.restype = RTSHORT;
    tag.resval.rint = code;
    return &tag;
}

bool nearlyZero(double v) { return qzadapters::nearZero(v); }

// ---- windows and doors in curved walls ----------------------------------------------------
// The wall's plies are rings about the arc's centre, the hole a box across the wall (its
// jambs square to the window's chord) and the frame follows the wall's arc as the window's
// plan does: each ply's lining is measured on the arcs between the jambs, not on the chords
// of the faceted body, and halved at the wall's middle circle.

// The nearest and farthest a body reaches from the centre in plan (its corners lie on the
// circles of its faces).
std::pair<double, double> radialSpan(const Volumod::Body& body, const KvGePoint3d& centre) {
    double lo = std::numeric_limits<double>::max(), hi = 0.0;
    for (const Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) {
        std::vector<std::vector<Volumod::Edge*>> loops;
        f->extractAllLoops(loops);
        for (const auto& loop : loops)
            for (const Volumod::Edge* e : loop) {
                const double d = std::hypot(e->point().x - centre.x, e->point().y - centre.y);
                lo = std::min(lo, d);
                hi = std::max(hi, d);
            }
    }
    return {lo, hi};
}

// The plan area between the circles of radius a and b (a < b) about the centre, at the
// distance xc along the chord, and the lines x = x0 and x = x1 across it (near branch):
// the integral of rho (asin((x1 - xc) / rho) - asin((x0 - xc) / rho)) over rho.
double areaBetweenJambs(double a, double b, double x0, double x1, double xc) {
    if (!(b > a) || !(x1 > x0)) return 0.0;
    auto g = [](double rho, double u) {
        const double s = std::clamp(u / rho, -1.0, 1.0);
        return rho * rho / 2.0 * std::asin(s) + u / 2.0 * std::sqrt(std::max(0.0, rho * rho - u * u));
    };
    auto G = [&](double rho) { return g(rho, x1 - xc) - g(rho, x0 - xc); };
    return G(b) - G(a);
}

// The length of a jamb's line (at the distance u from the centre's line square to the chord)
// between the circles of radius a and b.
double jambDepth(double a, double b, double u) {
    if (!(b > a)) return 0.0;
    auto at = [u](double rho) { return std::sqrt(std::max(0.0, rho * rho - u * u)); };
    return at(b) - at(a);
}

// [lo, hi] less [cutLo, cutHi]: up to two stretches.
std::vector<std::pair<double, double>> without(double lo, double hi, double cutLo, double cutHi) {
    std::vector<std::pair<double, double>> out;
    if (!(hi > lo)) return out;
    if (!(cutHi > cutLo) || cutHi <= lo || cutLo >= hi) {
        out.emplace_back(lo, hi);
        return out;
    }
    if (cutLo > lo) out.emplace_back(lo, cutLo);
    if (cutHi < hi) out.emplace_back(cutHi, hi);
    return out;
}

// Simpson's rule of g over [a, b] in n (even) steps.
template <typename G>
double simpson(double a, double b, int n, G g) {
    double sum = g(a) + g(b);
    for (int i = 1; i < n; ++i) sum += (i % 2 != 0 ? 4.0 : 2.0) * g(a + (b - a) * i / n);
    return sum * (b - a) / n / 3.0;
}

// Simpson's rule of g over [a, b] in pieces between the cuts that lie within it, n steps each.
template <typename G>
double piecewiseSimpson(double a, double b, int n, std::vector<double> cuts, G g) {
    cuts.push_back(a);
    cuts.push_back(b);
    std::sort(cuts.begin(), cuts.end());
    double sum = 0.0;
    for (size_t i = 1; i < cuts.size(); ++i) {
        const double lo = std::max(a, cuts[i - 1]), hi = std::min(b, cuts[i]);
        if (hi > lo) sum += simpson(lo, hi, n, g);
    }
    return sum;
}

// Where an opening's splay or rebate stands across its wall, in the opening's y (towards the
// wall's second face): from `start` on towards the face it stands on. The host cuts no rebate
// that meets the splay: the hole is splayed only then. False where the wall has no depth.
struct HoleZone {
    bool splayed = false, rebated = false, onSecond = false;
    double start = 0.0, slope = 0.0; // a splay's widening per unit of depth
    double splayStart = 0.0;         // where the splay starts (a hole both rebated and splayed)
    // Whether y lies on the splay's or rebate's side of `start`.
    bool inFront(double y) const { return onSecond ? y > start : y < start; }
};
bool holeZoneOf(const QelDbOpeningBase* opening, const QelDbWall* wall, HoleZone& zone) {
    zone.splayed = opening->splay() > 0.0;
    zone.rebated = opening->rebateWidth() > 0.0 && opening->rebateDepth() > 0.0;
    double first = 0.0, second = 0.0;
    wall->faceOffsets(first, second);
    const double span = second - first;
    if (!(span > 0.0)) return false;
    const double splayDepth =
        opening->splayDepth() > 0.0 && opening->splayDepth() < span ? opening->splayDepth() : span;
    const double rebateDepth = std::min(opening->rebateDepth(), span);
    if (zone.rebated && zone.splayed &&
        (opening->rebateOnSecondFace() == opening->splayOnSecondFace() || splayDepth + rebateDepth > span + 1e-9))
        zone.rebated = false;
    zone.onSecond = zone.rebated ? opening->rebateOnSecondFace() : opening->splayOnSecondFace();
    const double depth = zone.rebated ? rebateDepth : splayDepth;
    zone.start = zone.onSecond ? second - depth : first + depth;
    zone.slope = zone.splayed ? opening->splay() / splayDepth : 0.0;
    zone.splayStart = opening->splayOnSecondFace() ? second - splayDepth : first + splayDepth;
    return true;
}

// The plane across the opening at y = `start` of its axes (where a splay or rebate starts), its
// normal towards the second face where `onSecond`, else towards the first.
Volumod::Plane planeAcross(const QelDbOpeningBase* opening, double start, bool onSecond) {
    const KvGeMatrix3d ecs = opening->getEcs();
    KvGeVector3d y(ecs(0, 1), ecs(1, 1), ecs(2, 1));
    y.normalize();
    const KvGePoint3d on = KvGePoint3d(ecs(0, 3), ecs(1, 3), ecs(2, 3)) + y * start;
    const Volumod::Vector3d normal = onSecond ? Volumod::Vector3d(y.x, y.y, y.z) : Volumod::Vector3d(-y.x, -y.y, -y.z);
    return Volumod::Plane(Volumod::Point3d(on.x, on.y, on.z), normal);
}

// The stretch (its length along y) of the plan line x = a + b y that lies between the circles
// of radius p and q about (cx, cy) and within y0 .. y1.
double lineInRing(double a, double b, double cx, double cy, double p, double q, double y0, double y1) {
    if (!(q > p) || !(y1 > y0)) return 0.0;
    // |(a + b y - cx, y - cy)|^2 = A y^2 + 2 B y + C
    const double e = a - cx, A = 1.0 + b * b, B = b * e - cy, C = e * e + cy * cy;
    auto within = [&](double R, double& lo, double& hi) {
        const double disc = B * B - A * (C - R * R);
        if (!(disc > 0.0)) return false;
        const double root = std::sqrt(disc);
        lo = (-B - root) / A;
        hi = (-B + root) / A;
        return true;
    };
    auto overlap = [&](double lo, double hi) { return std::max(0.0, std::min(hi, y1) - std::max(lo, y0)); };
    double qlo = 0.0, qhi = 0.0, plo = 0.0, phi = 0.0;
    if (!within(q, qlo, qhi)) return 0.0;
    double len = overlap(qlo, qhi);
    if (within(p, plo, phi)) len -= overlap(std::max(plo, qlo), std::min(phi, qhi));
    return std::max(0.0, len);
}

// The top of an arched hole's outline, in its body's axes: the chords of its arch need not end
// at the arch's highest point (a segment arch of few chords is cut below it), but their ends lie
// on the arch's circle, so the highest end gives the top. Any other shape: the box's top.
double archApex(const Volumod::Body& body, const Volumod::Interval3d& box, double rise, int shapeCode) {
    const double top = box.upper().z, halfWidth = (box.upper().x - box.lower().x) / 2.0;
    if (!QelOpenShape::hasArchedTop(shapeCode) || !(rise > 0.0) || !(halfWidth > 0.0)) return top;
    const double xm = (box.lower().x + box.upper().x) / 2.0,
                 radius = (halfWidth * halfWidth + rise * rise) / (2.0 * rise);
    double zv = -std::numeric_limits<double>::max(), xv = xm;
    for (const Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) {
        std::vector<std::vector<Volumod::Edge*>> loops;
        f->extractAllLoops(loops);
        for (const auto& loop : loops)
            for (const Volumod::Edge* e : loop)
                if (e->point().z > zv) {
                    zv = e->point().z;
                    xv = e->point().x;
                }
    }
    const double off = std::fabs(xv - xm);
    if (!(zv > top - rise) || !(off < halfWidth)) return top;
    return zv + radius - std::sqrt(radius * radius - off * off);
}

// A convex outline of the user's own as a closed counter-clockwise polyline (x, z), and its foot's and
// head's chains, each running left to right, that give its column at any x.
struct PolyOutline {
    std::vector<std::pair<double, double>> pts, lower, upper;
    // The column's foot and head at x within the outline's width.
    std::pair<double, double> column(double x) const {
        auto at = [x](const std::vector<std::pair<double, double>>& chain) {
            auto it = std::upper_bound(chain.begin(), chain.end(), x,
                                       [](double v, const std::pair<double, double>& p) { return v < p.first; });
            if (it == chain.begin()) return chain.front().second;
            if (it == chain.end()) return chain.back().second;
            const auto& [xa, za] = *(it - 1);
            const auto& [xb, zb] = *it;
            return xb > xa ? za + (zb - za) * (x - xa) / (xb - xa) : za;
        };
        return {at(lower), at(upper)};
    }
};

// A convex outline in an opening's axes (x along the wall, z up): an arch over straight jambs
// (its circle of `radius` through the springing's ends and the top), the oval of the box, or an
// outline of the user's own (`own`).
struct CurvedOutline {
    bool oval = false;
    double x0 = 0.0, x1 = 0.0, z0 = 0.0, top = 0.0, radius = 0.0, springing = 0.0;
    const PolyOutline* own = nullptr;
    double xm() const { return (x0 + x1) / 2.0; }
    // Whether (x, z) lies within the outline grown by e (shrunk for e < 0).
    bool contains(double x, double z, double e) const {
        if (own != nullptr) {
            if (x < x0 - e || x > x1 + e) return false;
            const auto [lo, hi] = own->column(std::clamp(x, x0, x1));
            return z >= lo - e && z <= hi + e;
        }
        if (oval) {
            const double a = (x1 - x0) / 2.0, b = (top - z0) / 2.0;
            return std::hypot((x - xm()) / (a + e), (z - (z0 + top) / 2.0) / (b + e)) <= 1.0;
        }
        if (x < x0 - e || x > x1 + e || z < z0 - e) return false;
        return z <= springing + e || std::hypot(x - xm(), z - (top - radius)) <= radius + e;
    }
    // The outline as a closed polyline, counter-clockwise from the foot's left end: an arch's sill,
    // right jamb, curve and left jamb; the oval from its foot round.
    std::vector<std::pair<double, double>> boundary(int n) const {
        std::vector<std::pair<double, double>> pts;
        if (own != nullptr) {
            pts = own->pts;
            pts.push_back(pts.front());
            return pts;
        }
        if (oval) {
            const double a = (x1 - x0) / 2.0, b = (top - z0) / 2.0, zm = (z0 + top) / 2.0;
            for (int i = 0; i <= n; ++i) {
                const double t = -M_PI / 2.0 + 2.0 * M_PI * i / n;
                pts.emplace_back(xm() + a * std::cos(t), zm + b * std::sin(t));
            }
            return pts;
        }
        const int m = std::max(1, n / 20);
        auto line = [&](double xa, double za, double xb, double zb) {
            for (int i = 0; i < m; ++i) pts.emplace_back(xa + (xb - xa) * i / m, za + (zb - za) * i / m);
        };
        line(x0, z0, x1, z0);
        line(x1, z0, x1, springing);
        const double end = std::atan2((x1 - x0) / 2.0, radius - (top - springing));
        for (int i = 0; i < n; ++i) {
            const double phi = end - 2.0 * end * i / n;
            pts.emplace_back(xm() + radius * std::sin(phi), top - radius + radius * std::cos(phi));
        }
        line(x0, springing, x0, z0);
        pts.emplace_back(x0, z0);
        return pts;
    }
};

// A straight piece of a lined outline, counter-clockwise about what it bounds.
struct OutlinePiece {
    double xa, za, xb, zb;
    double length() const { return std::hypot(xb - xa, zb - za); }
    double midX() const { return (xa + xb) / 2.0; }
};

// As many chords as the curved outlines are measured on: the figures agree to 1e-6 with the
// curves themselves.
constexpr int kOutlineChords = 32000;

// The outline's boundary in n chords, as pieces.
std::vector<OutlinePiece> outlinePieces(const CurvedOutline& outline, int n) {
    const std::vector<std::pair<double, double>> pts = outline.boundary(n);
    std::vector<OutlinePiece> pieces;
    pieces.reserve(pts.size());
    for (size_t k = 1; k < pts.size(); ++k)
        pieces.push_back({pts[k - 1].first, pts[k - 1].second, pts[k].first, pts[k].second});
    return pieces;
}

// The outline a rebate narrows: the outline moved in by the width from each side that carries
// the rebate (the jambs; from 3 sides the sill too, at 4 the head) and the moved outlines
// intersected, as the host cuts it. Its boundary consists of pieces of the moved outlines' own
// boundaries: a piece of one is kept where it lies within every other (a piece two share is
// kept once), its ends where it leaves them found by bisection. Empty where it closes.
std::vector<OutlinePiece> narrowedOutline(const CurvedOutline& outline, double width, int sides, int n) {
    std::vector<std::pair<double, double>> shifts{{width, 0.0}, {-width, 0.0}};
    if (sides >= 3) shifts.emplace_back(0.0, width);
    if (sides >= 4) shifts.emplace_back(0.0, -width);
    const std::vector<std::pair<double, double>> pts = outline.boundary(n);
    std::vector<OutlinePiece> pieces;
    for (size_t i = 0; i < shifts.size(); ++i) {
        auto within = [&](double x, double z) {
            for (size_t j = 0; j < shifts.size(); ++j)
                if (j != i && !outline.contains(x - shifts[j].first, z - shifts[j].second, j < i ? -1e-9 : 1e-9))
                    return false;
            return true;
        };
        for (size_t k = 1; k < pts.size(); ++k) {
            const double xa = pts[k - 1].first + shifts[i].first, za = pts[k - 1].second + shifts[i].second;
            const double xb = pts[k].first + shifts[i].first, zb = pts[k].second + shifts[i].second;
            const bool inA = within(xa, za), inB = within(xb, zb);
            if (!inA && !inB) continue;
            if (inA && inB) {
                pieces.push_back({xa, za, xb, zb});
                continue;
            }
            // One end within: the point where the piece leaves (or enters) the others.
            double lo = 0.0, hi = 1.0;
            for (int it = 0; it < 60; ++it) {
                const double t = (lo + hi) / 2.0;
                (within(xa + (xb - xa) * t, za + (zb - za) * t) == inA ? lo : hi) = t;
            }
            const double xc = xa + (xb - xa) * lo, zc = za + (zb - za) * lo;
            pieces.push_back(inA ? OutlinePiece{xa, za, xc, zc} : OutlinePiece{xc, zc, xb, zb});
        }
    }
    return pieces;
}

// The part of the piece within x0 <= x <= x1 and z <= z1 (clipped on the piece's own line);
// none where it does not reach that box.
std::optional<OutlinePiece> clippedBelow(const OutlinePiece& piece, double x0, double x1, double z1) {
    double lo = 0.0, hi = 1.0;
    // Each bound as d * t <= r along the piece.
    const double dx = piece.xb - piece.xa, dz = piece.zb - piece.za;
    for (const auto& [d, r] :
         {std::pair(-dx, piece.xa - x0), std::pair(dx, x1 - piece.xa), std::pair(dz, z1 - piece.za)}) {
        if (d == 0.0) {
            if (r < 0.0) return std::nullopt;
            continue;
        }
        const double t = r / d;
        if (d > 0.0) hi = std::min(hi, t);
        else lo = std::max(lo, t);
    }
    if (!(hi > lo)) return std::nullopt;
    return OutlinePiece{piece.xa + dx * lo, piece.za + dz * lo, piece.xa + dx * hi, piece.za + dz * hi};
}

// The pieces below the height `top`, split where they cross it; with `laid` the parts above it
// are kept too, laid down on it (so that a closed outline stays closed about its part below).
std::vector<OutlinePiece> belowTop(const std::vector<OutlinePiece>& pieces, double top, bool laid) {
    std::vector<OutlinePiece> out;
    out.reserve(pieces.size());
    for (const OutlinePiece& p : pieces) {
        if (p.za <= top && p.zb <= top) {
            out.push_back(p);
            continue;
        }
        if (p.za > top && p.zb > top) {
            if (laid) out.push_back({p.xa, top, p.xb, top});
            continue;
        }
        const double t = (top - p.za) / (p.zb - p.za), xc = p.xa + (p.xb - p.xa) * t;
        const OutlinePiece first{p.xa, std::min(p.za, top), xc, top}, second{xc, top, p.xb, std::min(p.zb, top)};
        if (laid || p.za < top) out.push_back(first);
        if (laid || p.zb < top) out.push_back(second);
    }
    return out;
}

// An outline of the user's own (a closed polyline of (x, z) points in the opening's axes, its arcs
// as fine chords) as counter-clockwise pieces, its extent, whether it is convex (the host splays
// and rebates only a convex outline and cuts any other as a plain prism) and, for a convex one,
// its foot's and head's chains and where it stands level at its foot and at its top (a splay
// widens it along the wall at both). No pieces for fewer than four points or none of any area.
struct OwnOutline {
    std::vector<OutlinePiece> pieces;
    PolyOutline poly;
    double x0 = 0.0, x1 = 0.0, foot = 0.0, top = 0.0;
    // Where it stands level at its foot and at its top (the chords' sagitta within).
    double footLo = 0.0, footHi = 0.0, topLo = 0.0, topHi = 0.0;
    bool convex = false;
};
OwnOutline ownOutlineOf(const std::vector<std::pair<double, double>>& given) {
    OwnOutline out;
    const size_t m = given.size();
    if (m < 4) return out;
    double area = 0.0, x0 = given[0].first, x1 = x0, z0 = given[0].second, z1 = z0;
    for (size_t k = 0; k < m; ++k) {
        const auto& [xa, za] = given[k];
        const auto& [xb, zb] = given[(k + 1) % m];
        area += xa * zb - xb * za;
        x0 = std::min(x0, xa);
        x1 = std::max(x1, xa);
        z0 = std::min(z0, za);
        z1 = std::max(z1, za);
    }
    const double size = (x1 - x0) + (z1 - z0);
    if (!(size > 0.0) || !(std::fabs(area) > 0.0)) return out;
    std::vector<std::pair<double, double>> pts(given);
    if (area < 0.0) std::reverse(pts.begin(), pts.end());
    out.x0 = x0;
    out.x1 = x1;
    out.foot = z0;
    out.top = z1;
    out.pieces.reserve(m);
    for (size_t k = 0; k < m; ++k)
        out.pieces.push_back({pts[k].first, pts[k].second, pts[(k + 1) % m].first, pts[(k + 1) % m].second});
    // Convex: every corner turns left or runs straight on (to rounding); the fine chords of an arc
    // that turns right turn by their sweep, far above that.
    out.convex = true;
    for (size_t k = 0; k < m && out.convex; ++k) {
        const auto& [xa, za] = pts[k];
        const auto& [xb, zb] = pts[(k + 1) % m];
        const auto& [xc, zc] = pts[(k + 2) % m];
        const double turn = (xb - xa) * (zc - zb) - (zb - za) * (xc - xb);
        out.convex = turn >= -1e-9 * std::hypot(xb - xa, zb - za) * std::hypot(xc - xb, zc - zb);
    }
    if (!out.convex) return out;
    // The foot's chain from the lowest of the leftmost points counter-clockwise to the lowest of the
    // rightmost, the head's from the highest of the rightmost on to the highest of the leftmost.
    size_t leftLow = 0, leftHigh = 0, rightLow = 0, rightHigh = 0;
    for (size_t k = 1; k < m; ++k) {
        // Plain names, not a structured binding: a lambda may not capture one before C++20.
        const double x = pts[k].first, z = pts[k].second;
        auto better = [&](size_t i, double sx, double sz) {
            return sx * (x - pts[i].first) > 0.0 || (x == pts[i].first && sz * (z - pts[i].second) > 0.0);
        };
        if (better(leftLow, -1.0, -1.0)) leftLow = k;
        if (better(leftHigh, -1.0, 1.0)) leftHigh = k;
        if (better(rightLow, 1.0, -1.0)) rightLow = k;
        if (better(rightHigh, 1.0, 1.0)) rightHigh = k;
    }
    for (size_t k = leftLow;; k = (k + 1) % m) {
        out.poly.lower.push_back(pts[k]);
        if (k == rightLow) break;
    }
    for (size_t k = rightHigh;; k = (k + 1) % m) {
        out.poly.upper.push_back(pts[k]);
        if (k == leftHigh) break;
    }
    std::reverse(out.poly.upper.begin(), out.poly.upper.end());
    out.poly.pts = std::move(pts);
    // The x where the outline stands at its foot and at its top (within the chords' sagitta).
    double footLo = x1, footHi = x0, topLo = x1, topHi = x0;
    for (const auto& [x, z] : out.poly.pts) {
        if (z < z0 + 1e-7 * size) footLo = std::min(footLo, x), footHi = std::max(footHi, x);
        if (z > z1 - 1e-7 * size) topLo = std::min(topLo, x), topHi = std::max(topHi, x);
    }
    out.footLo = footLo;
    out.footHi = footHi;
    out.topLo = topLo;
    out.topHi = topHi;
    return out;
}

// Over the pieces of a closed outline (counter-clockwise) the integral of g(x) over what they
// bound (by Green's theorem, -z g(x) dx along each), g constant between the breaks.
template <typename G>
double areaWhere(const std::vector<OutlinePiece>& pieces, const std::vector<double>& breaks, G g) {
    double sum = 0.0;
    for (const OutlinePiece& p : pieces) {
        std::vector<double> cuts{p.xa, p.xb};
        const double lo = std::min(p.xa, p.xb), hi = std::max(p.xa, p.xb);
        for (const double x : breaks)
            if (x > lo && x < hi) cuts.push_back(x);
        std::sort(cuts.begin(), cuts.end());
        if (p.xb < p.xa) std::reverse(cuts.begin(), cuts.end());
        for (size_t k = 1; k < cuts.size(); ++k) {
            const double xa = cuts[k - 1], xb = cuts[k], xmid = (xa + xb) / 2.0;
            const double zmid = p.xb != p.xa ? p.za + (p.zb - p.za) * (xmid - p.xa) / (p.xb - p.xa) : p.za;
            sum -= zmid * g(xmid) * (xb - xa);
        }
    }
    return sum;
}

// The ends of a curved wall the opening's hole is open to: the wall ends on the plane through
// the centre and the baseline's end (its normal away from the wall), the hole's jambs stand
// square to its chord, so one that ends right at the wall's end on the baseline runs past that
// plane inside the baseline's circle. An end counts where the hole beyond its plane takes some of
// the wall's rings. A wall of more than half a turn stands on both sides of such a plane: only an
// end within a quarter turn of the hole is taken. False where the wall gives no end to work from.
bool openWallEnds(const QelDbWall* wall, const WallSide& side, std::vector<Volumod::Plane>& ends) {
    ends.clear();
    const std::unique_ptr<KvGeCircArc3d> arc(wall->getBaselineArc());
    const Volumod::Interval3d holeBox = side.opening.interval();
    if (arc == nullptr || holeBox.isEmpty() || side.spans.empty()) return true;
    const KvGePoint3d m = arc->evalPoint((arc->startAng() + arc->endAng()) / 2.0), c0 = arc->center();
    const KvGeVector3d toHole((holeBox.lower().x + holeBox.upper().x) / 2.0 - c0.x,
                              (holeBox.lower().y + holeBox.upper().y) / 2.0 - c0.y, 0.0);
    double rIn = std::numeric_limits<double>::max(), rOut = 0.0;
    for (const auto& [lo, hi] : side.spans) {
        rIn = std::min(rIn, lo);
        rOut = std::max(rOut, hi);
    }
    for (const KvGePoint3d& e : {wall->startPoint(), wall->endPoint()}) {
        if (!(KvGeVector3d(e.x - c0.x, e.y - c0.y, 0.0).dotProduct(toHole) > 0.0)) continue;
        KvGeVector3d along(c0.y - e.y, e.x - c0.x, 0.0);
        if (along.isZeroLength()) return false;
        along.normalize();
        if (along.dotProduct(m - c0) > 0.0) along = -along;
        const Volumod::Plane end(Volumod::Point3d(e.x, e.y, e.z), Volumod::Vector3d(along.x, along.y, 0.0));
        Volumod::Body beyond(side.opening);
        beyond.section(-end, false);
        const Volumod::Interval3d span = beyond.interval();
        if (!beyond.isNull() && !span.isEmpty() &&
            holering::ringVolume(beyond, c0, rIn, rOut, span.lower().z, span.upper().z) > 1e-9)
            ends.push_back(end);
    }
    return true;
}

// A window, door or plain opening of the rectangular shape, or of an arched top or the oval,
// in a curved wall: its reveals per ply, halved at the wall's middle circle. An arch or oval,
// splayed or rebated or neither, is lined along its true curve (its developed length times the
// ply's depth at each point), not along the chords the hole's body takes. False when the wall or
// the opening gives no figures to work from (the faceted measurement stands then). The halves go
// by the wall's faces as in a straight wall: the second face's (the left) is the outer one; a
// plain opening's splay goes whole to the side it stands on.
// A straight wall is the curved wall's limit: its plies are slabs across the opening's y, every
// line across the wall lies in a ply over the slab's depth, and the halves part where the
// opening stands (as a straight wall's rectangles are halved). Only arches and ovals are
// measured so there: the host cuts their holes at few chords (an arch's at 32 a turn, the oval
// a 64-gon) and a frame of other chords leaves slivers of the hole's faces in its band; the
// modeler's hole gives a rectangle its figure.
bool plyLinedReveals(const QelDbOpeningBase* opening, const QelDbWall* wall, const WallSide& side,
                     const Volumod::Body& frame, int shapeCode, QzArray<double>& innerReveals,
                     QzArray<double>& outerReveals, const std::vector<std::pair<double, double>>& ownPoints = {}) {
    const bool straight = wall->baselineKind() != 2;
    // An outline of the user's own (its points in the opening's axes, its arcs as fine chords) is
    // lined along its pieces as an arch along its curve: as a plain prism where it is neither
    // splayed nor rebated, or not convex (the host cuts it so whatever its settings), along its
    // whole and its narrowed outline where it is convex and rebated, and where it is convex and
    // splayed along its pieces as they lean with the splay (an arch's way): each piece out to the
    // side its outward normal looks to, whether or not a column stands from its foot to its top.
    // Both splayed and rebated, the splay is lined so and the rest as a rebated hole's.
    const OwnOutline ownShape = linedOnItsPieces(shapeCode) ? ownOutlineOf(ownPoints) : OwnOutline();
    const bool mine = !ownShape.pieces.empty();
    if (linedOnItsPieces(shapeCode) && !mine) return false;
    if (straight && !(QelOpenShape::isEllipse(shapeCode) || QelOpenShape::hasArchedTop(shapeCode) || mine))
        return false;
    const std::unique_ptr<KvGeCircArc3d> arc(straight ? nullptr : wall->getBaselineArc());
    if (!straight && (arc == nullptr || side.spans.empty())) return false;
    // A hole open to a curved wall's start or end: lined on the rings it would be measured as if the
    // wall ran on. A rectangle or an outline of one's own takes the faces of the hole that stand
    // within the wall instead (below); an arch or oval is lined along its curve where it lies in
    // the wall.
    std::vector<Volumod::Plane> ends;
    if (!straight && !openWallEnds(wall, side, ends)) return false;
    const bool rectangle = shapeCode == QelOpenShape::kRectangular;
    // A splayed or rebated plain rectangle within the wall is lined by its faces elsewhere.
    if (rectangle && ends.empty() && opening->isA() == QelDbOpening::desc() &&
        (opening->splay() > 0.0 || (opening->rebateWidth() > 0.0 && opening->rebateDepth() > 0.0)))
        return false;
    // A straight wall's "centre" is the opening's own origin: no circle runs about it.
    const KvGePoint3d centre = straight ? opening->location() : arc->center();
    // The window's own axes: x along its chord, y across the wall, z up.
    const KvGeMatrix3d ecs = opening->getEcs(), toLocal = ecs.inverse();
    const Volumod::Transf3d local(toLocal);
    Volumod::Body hole(side.opening);
    hole.transform(local);
    Volumod::Interval3d box = hole.interval();
    if (box.isEmpty()) return false;
    // Each ply's span: its radii about the centre, or in a straight wall its depth along y.
    // A ply some body modifier changes, or one that does not run past the hole on both sides,
    // need not line the hole across its whole depth: the modeler's faces measure that.
    std::vector<std::pair<double, double>> spans = side.spans;
    if (straight) {
        if (wall->numBodyModifiers() > 0 || wall->numSweepModifiers() > 0) return false;
        for (const Volumod::Body* b : side.components.present()) {
            Volumod::Body ply(*b);
            ply.transform(local);
            const Volumod::Interval3d across = ply.interval();
            if (across.isEmpty() || across.lower().x > box.lower().x || across.upper().x < box.upper().x) return false;
            spans.emplace_back(across.lower().y, across.upper().y);
        }
    }
    if (spans.empty()) return false;
    const KvGePoint3d origin = opening->location();
    // A splayed arch or oval: at every depth beyond where the splay starts the outline is
    // widened along the wall on both sides (its heights kept), by the splay's slope times the
    // depth; the outline itself is the hole's section behind the splay.
    const bool ownCurve = QelOpenShape::hasArchedTop(shapeCode) || QelOpenShape::isEllipse(shapeCode);
    // A rectangle open to the wall's end parts its faces where its splay or rebate starts.
    const bool rectangleAtEnd = rectangle && !ends.empty();
    HoleZone zone;
    if ((ownCurve || (mine && ownShape.convex) || rectangleAtEnd) && !holeZoneOf(opening, wall, zone)) return false;
    // An arch or oval both rebated and splayed (from the other face): the splay is lined as a
    // splay alone (`zone` becomes its own), the rest behind it as a rebated hole's (`rebateZone`)
    // between the rebate's face and the splay's start.
    const HoleZone rebateZone = zone;
    const bool leaning = ownCurve || (mine && ownShape.convex);
    const bool bothShaped = leaning && zone.splayed && zone.rebated;
    if (bothShaped || (rectangleAtEnd && zone.splayed && zone.rebated)) {
        zone.rebated = false;
        zone.onSecond = !rebateZone.onSecond;
        zone.start = zone.splayStart;
    }
    const bool splayMode = leaning && zone.splayed && !zone.rebated;
    const Volumod::Interval3d across = box;
    double apex = box.upper().z;
    if (splayMode) {
        Volumod::Body behind(hole);
        behind.section(Volumod::Plane(Volumod::Point3d(0.0, zone.start, 0.0),
                                      Volumod::Vector3d(0.0, zone.onSecond ? 1.0 : -1.0, 0.0)),
                       Volumod::keepInputBodiesWhenBooleanOperationsFail());
        box = behind.interval();
        if (box.isEmpty()) return false;
        apex = archApex(behind, box, opening->rise(), shapeCode);
    } else {
        apex = archApex(hole, box, opening->rise(), shapeCode);
    }
    // The hole within the wall's height: no head where it reaches the top, no sill at the foot.
    double bottom = std::numeric_limits<double>::max(), top = -std::numeric_limits<double>::max();
    for (const Volumod::Body* b : side.components.present()) {
        const Volumod::Interval3d span = b->interval();
        bottom = std::min(bottom, span.lower().z);
        top = std::max(top, span.upper().z);
    }
    // The outline of one's own must fit the modeler's hole.
    const double fit = 1e-3 * ((ownShape.x1 - ownShape.x0) + (ownShape.top - ownShape.foot));
    if (mine && (std::fabs(ownShape.x0 - box.lower().x) > fit || std::fabs(ownShape.x1 - box.upper().x) > fit ||
                 std::fabs(ownShape.foot - box.lower().z) > fit || std::fabs(ownShape.top - box.upper().z) > fit))
        return false;
    const double x0 = box.lower().x, x1 = box.upper().x, z0 = std::max(box.lower().z, bottom - origin.z),
                 z1 = std::min(apex, top - origin.z), height = z1 - z0;
    const double eps = 1e-6, heads = z1 < top - origin.z - eps ? 1.0 : 0.0,
                 sills = z0 > bottom - origin.z + eps ? 1.0 : 0.0;
    if (!(height > 0.0)) return false;
    // An arch or oval the wall's top cuts (or touches) keeps its whole outline (its height up to
    // the apex); only the stretch of it below the top is lined, from the sill up to `topLine`, and
    // no level strip lies at its top.
    const double shapeHeight = apex - z0, topLine = height;
    const bool cutByTop = heads == 0.0;
    KvGePoint3d c = centre;
    c.transformBy(toLocal);
    const double xc = c.x;
    // The wall's ends the hole is open to, in the opening's axes: a plan point (x, y) lies in the
    // wall where nx x + ny y <= k for each of them.
    struct EndLine {
        double nx, ny, k;
    };
    std::vector<EndLine> endLines;
    for (const Volumod::Plane& e : ends) {
        KvGePoint3d on(e.point().x, e.point().y, e.point().z);
        KvGeVector3d n(e.normal().x, e.normal().y, 0.0);
        on.transformBy(toLocal);
        n.transformBy(toLocal);
        endLines.push_back({n.x, n.y, n.x * on.x + n.y * on.y});
    }
    const double holeNear0 = across.lower().y, holeFar0 = across.upper().y;
    // Across a ply [p, q]: the stretch along y within y0 .. y1 of the plan line x = a + b y (and
    // in the wall short of its ends), a jamb's line at u from the centre's line, and the plan
    // between the lines x = xa and x = xb.
    auto lineIn = [&](double a, double b, double p, double q, double y0, double y1) {
        if (straight) return std::max(0.0, std::min(q, y1) - std::max(p, y0));
        for (const EndLine& e : endLines) {
            // nx (a + b y) + ny y <= k
            const double slope = e.nx * b + e.ny, bound = e.k - e.nx * a;
            if (slope > 1e-12) y1 = std::min(y1, bound / slope);
            else if (slope < -1e-12) y0 = std::max(y0, bound / slope);
            else if (bound < 0.0) return 0.0;
        }
        return lineInRing(a, b, xc, c.y, p, q, y0, y1);
    };
    auto depthAt = [&](double p, double q, double u) {
        if (straight) return std::max(0.0, q - p);
        return endLines.empty() ? jambDepth(p, q, u) : lineIn(xc + u, 0.0, p, q, holeNear0, holeFar0);
    };
    // Where the stretch of a line across the wall (x fixed) in the ring [p, q] bends as x runs:
    // where an end's line meets the circles, and the circles' own sides.
    auto endKinks = [&](double p, double q) {
        std::vector<double> cuts;
        if (endLines.empty()) return cuts;
        for (const EndLine& e : endLines) {
            if (std::fabs(e.ny) < 1e-12) {
                cuts.push_back(e.k / e.nx);
                continue;
            }
            // y = (k - nx x) / ny on |(x, y) - c| = R: a quadratic in x.
            const double m = -e.nx / e.ny, y0 = e.k / e.ny - c.y, A = 1.0 + m * m, B = m * y0 - xc;
            for (const double R : {p, q}) {
                const double disc = B * B - A * (xc * xc + y0 * y0 - R * R);
                if (disc > 0.0)
                    for (const double sign : {-1.0, 1.0}) cuts.push_back((-B + sign * std::sqrt(disc)) / A);
            }
        }
        for (const double R : {p, q})
            for (const double sign : {-1.0, 1.0}) cuts.push_back(xc + sign * R);
        return cuts;
    };
    // Short of the wall's ends: the stretches of the lines across the wall summed along x, in
    // pieces between the bends (each smooth there).
    auto planBetween = [&](double p, double q, double xa, double xb) {
        if (straight) return q > p && xb > xa ? (q - p) * (xb - xa) : 0.0;
        if (endLines.empty()) return areaBetweenJambs(p, q, xa, xb, xc);
        if (!(q > p) || !(xb > xa)) return 0.0;
        return piecewiseSimpson(xa, xb, 200, endKinks(p, q),
                                [&](double x) { return lineIn(x, 0.0, p, q, holeNear0, holeFar0); });
    };
    // Across the wall the frame keeps its depth about where it stands on the window's axis.
    const double rOrigin = std::hypot(origin.x - centre.x, origin.y - centre.y);
    const KvGeVector3d yAxis = KvGeVector3d(ecs(0, 1), ecs(1, 1), 0.0), xAxis = KvGeVector3d(ecs(0, 0), ecs(1, 0), 0.0);
    const double outward = yAxis.dotProduct(origin - centre) >= 0.0 ? 1.0 : -1.0;
    double f0 = 0.0, f1 = 0.0, frameWidth = 0.0, feet0 = x0, feet1 = x1;
    if (!frame.isNull()) {
        Volumod::Body f(frame);
        f.transform(local);
        const Volumod::Interval3d fb = f.interval();
        if (!fb.isEmpty()) {
            f0 = rOrigin + std::min(outward * fb.lower().y, outward * fb.upper().y);
            f1 = rOrigin + std::max(outward * fb.lower().y, outward * fb.upper().y);
            feet0 = fb.lower().x;
            feet1 = fb.upper().x;
        }
    }
    const auto* door = QelDbDoor::cast(opening);
    if (door != nullptr) frameWidth = door->frameData().frameWidth;
    // The curved outlines: an arch through (x0, z1 - rise), (xm, z1), (x1, z1 - rise) over
    // straight jambs, or the oval in the box; each lined where it lies below the wall's top.
    const double rise = opening->rise(), halfWidth = (x1 - x0) / 2.0, xm = (x0 + x1) / 2.0;
    const bool arched = QelOpenShape::hasArchedTop(shapeCode) && rise > 0.0;
    const bool oval = QelOpenShape::isEllipse(shapeCode);
    // An arch or oval rebated (not splayed): lined along its true and its narrowed outline.
    double firstFace = 0.0, secondFace = 0.0;
    wall->faceOffsets(firstFace, secondFace);
    const bool rebateMode = (arched || oval || mine) && zone.rebated && !zone.splayed;
    if (arched || oval) {
        const bool shapedHole = zone.splayed || zone.rebated;
        if ((shapedHole && !splayMode && !rebateMode) || (arched && !(rise < shapeHeight))) return false;
    }
    // The arch's radius and the angle of its ends from its top.
    const double archRadius = arched ? (halfWidth * halfWidth + rise * rise) / (2.0 * rise) : 0.0;
    const double archAngle = arched ? std::atan2(halfWidth, archRadius - rise) : 0.0;
    // Cut by the wall's top the arch is lined from its ends up to the angle archCut from its top
    // (z = H - R + R cos phi below the top; beyond archAngle nothing of it is left), its jambs up
    // to the top at most; the oval where sin t, its height b + b sin t over the sill, stays
    // below (topLine - b) / b.
    const double archCut =
        arched && cutByTop ? std::acos(std::clamp((topLine - shapeHeight + archRadius) / archRadius, -1.0, 1.0)) : 0.0;
    const double archJambs = arched ? std::min(shapeHeight - rise, topLine) : 0.0;
    const double ovalCut =
        oval && cutByTop ? std::asin(std::clamp(2.0 * topLine / shapeHeight - 1.0, -1.0, 1.0)) : M_PI / 2.0;
    // The lining of the curve in the ring [p, q]: at each point of it the line across the
    // wall there within the ring, times the curve's length element.
    auto curveLining = [&](double p, double q) {
        // Short of the wall's ends the lining bends where the curve passes the x of a bend.
        const std::vector<double> kinks = endKinks(p, q);
        if (arched) {
            auto at = [&](double phi) { return depthAt(p, q, xm + archRadius * std::sin(phi) - xc); };
            std::vector<double> cuts;
            for (const double x : kinks)
                if (std::fabs(x - xm) < archRadius) cuts.push_back(std::asin((x - xm) / archRadius));
            auto along = [&](double lo, double hi) { return piecewiseSimpson(lo, hi, 2000, cuts, at); };
            if (!cutByTop) return along(-archAngle, archAngle) * archRadius;
            if (!(archAngle > archCut)) return 0.0;
            return (along(-archAngle, -archCut) + along(archCut, archAngle)) * archRadius;
        }
        const double b = shapeHeight / 2.0;
        auto at = [&](double t) {
            return depthAt(p, q, xm + halfWidth * std::cos(t) - xc) *
                   std::hypot(halfWidth * std::sin(t), b * std::cos(t));
        };
        if (!kinks.empty()) {
            // t where x = xm + a cos t passes a bend, over a turn and a half (the stretch below the top runs from
            // pi - cut to 2 pi + cut).
            std::vector<double> cuts;
            for (const double x : kinks)
                if (std::fabs(x - xm) < halfWidth)
                    for (const double t0 : {std::acos((x - xm) / halfWidth), -std::acos((x - xm) / halfWidth)})
                        for (const double turn : {0.0, 2.0 * M_PI, 4.0 * M_PI}) cuts.push_back(t0 + turn);
            if (cutByTop) return piecewiseSimpson(M_PI - ovalCut, 2.0 * M_PI + ovalCut, 4000, cuts, at);
            return piecewiseSimpson(0.0, 2.0 * M_PI, 4000, cuts, at);
        }
        // The stretch below the top runs from the cut's left end round the foot to its right end.
        if (cutByTop) return simpson(M_PI - ovalCut, 2.0 * M_PI + ovalCut, 4000, at);
        // Round the oval the rule of equal steps converges fastest (a periodic integrand).
        const int steps = 1440;
        double sum = 0.0;
        for (int i = 0; i < steps; ++i) sum += at(2.0 * M_PI * i / steps);
        return sum * 2.0 * M_PI / steps;
    };
    double wallIn = std::numeric_limits<double>::max(), wallOut = 0.0;
    for (const auto& [lo, hi] : spans) {
        wallIn = std::min(wallIn, lo);
        wallOut = std::max(wallOut, hi);
    }
    KvGePoint3d at = side.mid;
    at.transformBy(toLocal);
    const double middle = straight ? at.y : (wallIn + wallOut) / 2.0;
    // A rebated arch or oval: in front of the step (towards the rebate's face) the hole is the
    // narrowed outline, behind it the whole one; the step is the whole outline's section less the
    // narrowed one, in the plane y = start, counted to the ply just in front of it. No level face
    // where the outline stands on the wall's foot.
    std::vector<OutlinePiece> whole, narrowed, wholeSection, narrowedSection;
    if (rebateMode || bothShaped) {
        CurvedOutline outline;
        outline.oval = oval;
        outline.x0 = mine ? ownShape.x0 : x0;
        outline.x1 = mine ? ownShape.x1 : x1;
        outline.z0 = mine ? ownShape.foot : z0;
        outline.top = mine ? ownShape.top : apex;
        outline.radius = archRadius;
        outline.springing = apex - rise;
        if (mine) outline.own = &ownShape.poly;
        const int n = kOutlineChords;
        const std::vector<OutlinePiece> wholeOutline = outlinePieces(outline, n);
        const std::vector<OutlinePiece> narrowedWhole =
            narrowedOutline(outline, opening->rebateWidth(), opening->rebateSides(), n);
        if (narrowedWhole.empty()) return false;
        // Cut by the wall's top, each outline is lined below it only (no level face at the top),
        // and its section is the part below the top (the pieces above it laid down on the top).
        const double wallTop = cutByTop ? z0 + topLine : std::numeric_limits<double>::max();
        whole = belowTop(wholeOutline, wallTop, false);
        narrowed = belowTop(narrowedWhole, wallTop, false);
        wholeSection = belowTop(wholeOutline, wallTop, true);
        narrowedSection = belowTop(narrowedWhole, wallTop, true);
    }
    // An outline of one's own is lined below the wall's top only, no level piece at the top.
    const std::vector<OutlinePiece> ownPieces =
        mine ? belowTop(ownShape.pieces, cutByTop ? z0 + topLine : std::numeric_limits<double>::max(), false)
             : std::vector<OutlinePiece>();
    // A rebate through the whole wall narrows the hole from face to face: it has no step in a
    // straight wall. In a curved one the host ends it on the plane through the far face's
    // middle, and the ring reaches past that plane towards the jambs: the step lies where the
    // plane is in a ply, as any step.
    const double rebateStart = rebateZone.start;
    const bool throughWall = straight && !(rebateStart > firstFace + eps && rebateStart < secondFace - eps);
    const double foot = bottom - origin.z, toFace = rebateZone.onSecond ? 1.0 : -1.0;
    const double holeNear = across.lower().y, holeFar = across.upper().y;
    // In front of the step, and behind it (up to a splay's start, where there is one).
    const double rf0 = rebateZone.onSecond ? rebateStart : holeNear, rf1 = rebateZone.onSecond ? holeFar : rebateStart;
    const double rb0 = rebateZone.onSecond ? (bothShaped ? zone.start : holeNear) : rebateStart,
                 rb1 = rebateZone.onSecond ? rebateStart : (bothShaped ? zone.start : holeFar);
    // A piece's lining: its length times its middle's line across, or short of the wall's ends, where the line
    // bends along x (where an end's line meets the circles or the zone's bounds), summed along the piece.
    auto pieceLined = [&](const OutlinePiece& piece, double p, double q, double y0, double y1) {
        const double dx = piece.xb - piece.xa;
        if (endLines.empty() || std::fabs(dx) < 1e-9) return piece.length() * lineIn(piece.midX(), 0.0, p, q, y0, y1);
        std::vector<double> cuts = endKinks(p, q);
        for (const EndLine& e : endLines)
            if (std::fabs(e.nx) > 1e-12)
                for (const double y : {y0, y1}) cuts.push_back((e.k - e.ny * y) / e.nx);
        const double lo = std::min(piece.xa, piece.xb), hi = std::max(piece.xa, piece.xb);
        const int steps = 2 * std::max(1, static_cast<int>(std::ceil((hi - lo) * 1000.0)));
        return piecewiseSimpson(lo, hi, steps, cuts, [&](double x) { return lineIn(x, 0.0, p, q, y0, y1); }) *
               piece.length() / (hi - lo);
    };
    auto linedAlong = [&](const std::vector<OutlinePiece>& pieces, double p, double q, double y0, double y1) {
        double sum = 0.0;
        for (const OutlinePiece& piece : pieces)
            if (!(std::fabs(piece.za - piece.zb) < 1e-12 && piece.za < foot + eps))
                sum += pieceLined(piece, p, q, y0, y1);
        return sum;
    };
    const double ys = rebateStart + toFace * 1e-7;
    auto step = [&](double p, double q) {
        if (throughWall) return 0.0;
        std::vector<double> breaks;
        if (straight) {
            if (!(ys >= p && ys < q)) return 0.0;
        } else {
            for (const double R : {p, q}) {
                const double d = ys - c.y;
                if (R > std::fabs(d)) {
                    breaks.push_back(xc - std::sqrt(R * R - d * d));
                    breaks.push_back(xc + std::sqrt(R * R - d * d));
                }
            }
        }
        for (const EndLine& e : endLines)
            if (std::fabs(e.nx) > 1e-12) breaks.push_back((e.k - e.ny * ys) / e.nx);
        auto g = [&](double x) {
            if (straight) return 1.0;
            for (const EndLine& e : endLines)
                if (e.nx * x + e.ny * ys > e.k) return 0.0;
            const double r = std::hypot(x - xc, ys - c.y);
            return r >= p && r < q ? 1.0 : 0.0;
        };
        return areaWhere(wholeSection, breaks, g) - areaWhere(narrowedSection, breaks, g);
    };
    // The rebate's surfaces (in front of the step, and the step) in the ply [p, q], and the rest.
    auto rebateSurfaces = [&](double p, double q) { return linedAlong(narrowed, p, q, rf0, rf1) + step(p, q); };
    auto rebatedRest = [&](double p, double q) { return linedAlong(whole, p, q, rb0, rb1); };
    // A door's frame has no bar at its foot: in the band the outline lined there (the narrowed one
    // in front of the step, the whole one behind it) is bare where it runs through that bar's
    // place, between the jambs' feet and up to the frame's width above the door's foot; the step
    // in the band stays the frame's, as a door's rectangular rebate.
    const bool bareFoot = door != nullptr && frameWidth > 0.0;
    const double barX0 = feet0 + frameWidth, barX1 = feet1 - frameWidth, barTop = z0 + frameWidth;
    auto bareAlong = [&](const std::vector<OutlinePiece>& pieces, double p, double q, double y0, double y1) {
        double sum = 0.0;
        for (const OutlinePiece& piece : pieces) {
            if (std::fabs(piece.za - piece.zb) < 1e-12 && piece.za < foot + eps) continue;
            const std::optional<OutlinePiece> bare = clippedBelow(piece, barX0, barX1, barTop);
            if (bare) sum += pieceLined(*bare, p, q, y0, y1);
        }
        return sum;
    };
    auto bareRebated = [&](double p, double q) {
        return bareAlong(narrowed, p, q, rf0, rf1) + bareAlong(whole, p, q, rb0, rb1);
    };
    // A splayed or rebated hole is no box: its own faces are measured between the radii, all
    // but a level face where the hole meets the wall's foot or top (no wall surface there).
    const bool shaped = opening->splay() > 0.0 || (opening->rebateWidth() > 0.0 && opening->rebateDepth() > 0.0);
    auto levelAt = [](const Volumod::Face& f, double& z) {
        if (std::fabs(f.plane().normal().z) < 1.0 - 1e-9) return false;
        z = f.interval().lower().z;
        return true;
    };
    auto lined = [&](const Volumod::Face& f) {
        double z = 0.0;
        return !levelAt(f, z) || (z > bottom + eps && z < top - eps);
    };
    auto doorSill = [&](const Volumod::Face& f) {
        double z = 0.0;
        return levelAt(f, z) && f.plane().normal().z < 0.0 && z > bottom + eps;
    };
    // The faces of the hole `body` the filter takes in the ring [a, b], the frame's band left out
    // but for a door's sill there, which is lined but where the frame's feet stand on it: a rebate
    // narrows or raises the sill in front of its step, so the feet are taken off only over the
    // sill's own faces.
    auto facesLining = [&](const Volumod::Body& body, const std::function<bool(const Volumod::Face&)>& takes, double a,
                           double b) {
        double sum = 0.0;
        for (const auto& [p, q] : without(a, b, f0, f1))
            sum += holering::faceAreaInRing(body, centre, p, q, bottom, top, takes);
        const double p = std::max(a, f0), q = std::min(b, f1);
        if (door != nullptr && sills > 0.0 && q > p)
            sum += holering::levelFaceAreaInRingAndStrip(
                body, centre, p, q, [&](const Volumod::Face& f) { return doorSill(f) && takes(f); }, origin, xAxis,
                feet0 + frameWidth, feet1 - frameWidth);
        return sum;
    };
    auto shapedLining = [&](double a, double b) { return facesLining(side.opening, lined, a, b); };
    if (!ends.empty() && (mine || rectangle)) {
        // The hole cut at the wall's end planes, and its faces that stand between the radii of each ply, the frame's
        // band left out but for a door's bare sill. A window's or door's halves part on the middle circle, as its
        // other reveals; a plain opening's splay or rebate on the plane across the wall where it starts: the splay
        // whole to its face, the rebate's surfaces and its step to the rebate's face, the rest to the other face.
        Volumod::Body clipped(side.opening);
        for (const Volumod::Plane& e : ends) {
            clipped.section(e, false);
            if (clipped.isNull()) return false;
        }
        auto onPlane = [](const Volumod::Face& f, const Volumod::Plane& p) {
            return f.plane().isEqual(p, 1e-6, 1e-6) || f.plane().isEqual(-p, 1e-6, 1e-6);
        };
        auto standing = [&](const Volumod::Face& f) {
            for (const Volumod::Plane& e : ends)
                if (onPlane(f, e)) return false;
            return lined(f);
        };
        if (opening->isA() == QelDbOpening::desc() && (zone.splayed || zone.rebated)) {
            // A hole both splayed and rebated parts where the splay starts (`zone` is the splay's then), the
            // rebate's step lying behind it with the rest.
            const Volumod::Plane cut = planeAcross(opening, zone.start, zone.onSecond);
            Volumod::Body front(clipped), back(clipped);
            front.section(-cut, false);
            back.section(cut, false);
            auto away = [&](const Volumod::Face& f) { return !onPlane(f, cut) && standing(f); };
            auto steps = [&](const Volumod::Face& f) { return onPlane(f, cut) && standing(f); };
            for (const auto& [lo, hi] : spans) {
                const double special = facesLining(front, away, lo, hi) +
                                       (zone.rebated && !zone.splayed ? facesLining(clipped, steps, lo, hi) : 0.0);
                const double rest = facesLining(back, away, lo, hi);
                innerReveals.Add(zone.onSecond ? rest : special);
                outerReveals.Add(zone.onSecond ? special : rest);
            }
            return true;
        }
        auto endLining = [&](double a, double b) { return facesLining(clipped, standing, a, b); };
        const bool centreOuter = outward < 0.0;
        for (const auto& [lo, hi] : spans) {
            (centreOuter ? outerReveals : innerReveals).Add(endLining(lo, std::min(hi, middle)));
            (centreOuter ? innerReveals : outerReveals).Add(endLining(std::max(lo, middle), hi));
        }
        return true;
    }
    if (rebateMode) {
        // As the host's plain openings do, the rebate's surfaces go to the side it stands on, the
        // rest to the other; a window's are halved as its other reveals.
        if (opening->isA() != QelDbOpening::desc()) {
            // A window or door: halved at the wall's middle as its other reveals, its frame's band
            // left out but for a door's bare foot.
            auto rebateLining = [&](double a, double b) {
                double sum = 0.0;
                for (const auto& [p, q] : without(a, b, f0, f1)) sum += rebateSurfaces(p, q) + rebatedRest(p, q);
                const double p = std::max(a, f0), q = std::min(b, f1);
                if (bareFoot && q > p) sum += bareRebated(p, q);
                return sum;
            };
            const bool centreOuter = outward < 0.0;
            for (const auto& [lo, hi] : spans) {
                (centreOuter ? outerReveals : innerReveals).Add(rebateLining(lo, std::min(hi, middle)));
                (centreOuter ? innerReveals : outerReveals).Add(rebateLining(std::max(lo, middle), hi));
            }
            return true;
        }
        for (const auto& [lo, hi] : spans) {
            const double special = rebateSurfaces(lo, hi), rest = rebatedRest(lo, hi);
            innerReveals.Add(zone.onSecond ? rest : special);
            outerReveals.Add(zone.onSecond ? special : rest);
        }
        return true;
    }
    // A splayed arch's or oval's lining in the ring [p, q], of the splay's part (front), of the
    // rest behind it, or of both: each outline point's line across the wall (shifted outwards
    // along the wall by the widening in front of the splay's start) within the ring, times the
    // outline's length element and, in front, the slant sqrt(1 + (slope dz/ds)^2); the sill and
    // the outline's highest (an oval's lowest too, above the wall's foot) point give level strips
    // as wide as the outline there plus twice the widening. In a door's frame band (kDoorBand,
    // both parts) only what the frame, which has no bar at the foot, leaves bare: the sill but
    // where the jambs' feet stand on it, an oval's lowest stretch between the jambs up to the
    // frame's width above the foot (with its level strip); kDoorBandFront the same of the splay's
    // part alone, where the rest is a rebated hole's.
    enum class Stretch { kFront, kBehind, kBoth, kDoorBand, kDoorBandFront };
    // Across the wall only the hole's own depth counts: a line runs on through the ring again
    // beyond the centre.
    const double towards = zone.onSecond ? 1.0 : -1.0, yNear = across.lower().y, yFar = across.upper().y;
    auto splayLining = [&](double p, double q, Stretch part) {
        const double fy0 = zone.onSecond ? zone.start : yNear, fy1 = zone.onSecond ? yFar : zone.start;
        const double by0 = zone.onSecond ? yNear : zone.start, by1 = zone.onSecond ? zone.start : yFar;
        const bool front = part != Stretch::kBehind,
                   behind = part != Stretch::kFront && part != Stretch::kDoorBandFront;
        // The outline point at x whose normal looks along sigma (-1 left, +1 right, 0 level).
        auto lineAt = [&](double x, double sigma, double slant) {
            const double b = sigma * zone.slope * towards;
            return (behind ? lineIn(x, 0.0, p, q, by0, by1) : 0.0) +
                   (front ? lineIn(x - b * zone.start, b, p, q, fy0, fy1) * slant : 0.0);
        };
        // A level strip from xa to xb, widened in front of the splay's start, summed over x: at
        // each x the stretch across the wall within the ring (and, beside xa .. xb, only where
        // the widening reaches x).
        auto strip = [&](double xa, double xb) {
            double sum = 0.0;
            if (xb > xa) {
                if (front) sum += simpson(xa, xb, 2000, [&](double x) { return lineIn(x, 0.0, p, q, fy0, fy1); });
                if (behind) sum += simpson(xa, xb, 2000, [&](double x) { return lineIn(x, 0.0, p, q, by0, by1); });
            }
            if (!front || !(zone.slope > 0.0)) return sum;
            const double reach = zone.slope * (fy1 - fy0);
            // Beside the strip the widening reaches x from the depth start + |x - edge| / slope on.
            auto wing = [&](double edge, double x) {
                const double from = zone.start + towards * std::fabs(x - edge) / zone.slope;
                return zone.onSecond ? lineIn(x, 0.0, p, q, from, fy1) : lineIn(x, 0.0, p, q, fy0, from);
            };
            sum += simpson(xa - reach, xa, 2000, [&](double x) { return wing(xa, x); });
            sum += simpson(xb, xb + reach, 2000, [&](double x) { return wing(xb, x); });
            return sum;
        };
        const double k = zone.slope;
        auto ovalStretch = [&](double from, double to) {
            const double hb = shapeHeight / 2.0;
            double sum = 0.0;
            for (const double sigma : {-1.0, 1.0})
                sum += simpson(from, to, 2000, [&](double t) {
                    const double ds = std::hypot(halfWidth * std::sin(t), hb * std::cos(t)), dz = hb * std::cos(t) / ds;
                    return lineAt(xm + sigma * halfWidth * std::cos(t), sigma, std::sqrt(1.0 + k * k * dz * dz)) * ds;
                });
            return sum;
        };
        const double footStrip = sills > 0.0 ? 1.0 : 0.0;
        // An outline of one's own along its pieces, each leaning out to the side its outward
        // normal looks to (the host widens a convex outline as the hull of its copies moved both
        // ways along the wall: counter-clockwise, a rising piece moves right, a falling one left),
        // its slant from its own rise, dz/ds; its level stretches at the foot and the top are the
        // strips (the top's where the wall's top leaves one), as an arch's sill. In a door's band
        // only what lies where the frame has no bar.
        const double levelTol = 1e-7 * ((ownShape.x1 - ownShape.x0) + (ownShape.top - ownShape.foot));
        auto ownPiecesLining = [&](bool band) {
            double sum = 0.0;
            for (const OutlinePiece& whole : ownPieces) {
                const bool atFoot =
                    std::max(whole.za, whole.zb)<ownShape.foot + levelTol, atTop = std::min(whole.za, whole.zb)>
                        ownShape.top -
                    levelTol;
                if (atFoot || atTop) continue;
                const std::optional<OutlinePiece> piece =
                    band ? clippedBelow(whole, barX0, barX1, barTop) : std::optional<OutlinePiece>(whole);
                if (!piece) continue;
                const double len = piece->length(), dz = (piece->zb - piece->za) / len;
                sum += lineAt(piece->midX(), whole.zb > whole.za ? 1.0 : -1.0, std::sqrt(1.0 + k * k * dz * dz)) * len;
            }
            return sum;
        };
        if (part == Stretch::kDoorBand || part == Stretch::kDoorBandFront) {
            // Where the jambs' feet stand on the sill (in front of the splay's start only, when
            // the rest is another zone's).
            auto feet = [&](double xa, double xb) {
                if (behind) return planBetween(p, q, xa, xb);
                return simpson(xa, xb, 200, [&](double x) { return lineIn(x, 0.0, p, q, fy0, fy1); });
            };
            if (mine) {
                double sum = ownPiecesLining(true);
                if (sills > 0.0)
                    sum +=
                        strip(ownShape.footLo, ownShape.footHi) - feet(x0, x0 + frameWidth) - feet(x1 - frameWidth, x1);
                return sum;
            }
            if (oval) {
                const double hb = shapeHeight / 2.0;
                const double end = std::min(std::acos(std::clamp(1.0 - frameWidth / hb, -1.0, 1.0)),
                                            std::asin(std::clamp(1.0 - frameWidth / halfWidth, -1.0, 1.0)));
                return (end > 0.0 ? ovalStretch(-M_PI / 2.0, -M_PI / 2.0 + end) : 0.0) + footStrip * strip(xm, xm);
            }
            if (!(sills > 0.0)) return 0.0;
            return strip(x0, x1) - feet(x0, x0 + frameWidth) - feet(x1 - frameWidth, x1);
        }
        if (mine)
            return ownPiecesLining(false) + footStrip * strip(ownShape.footLo, ownShape.footHi) +
                   (cutByTop ? 0.0 : strip(ownShape.topLo, ownShape.topHi));
        double sum = 0.0;
        // Each half on its own: the two halves' lines part at the top (and an oval's foot).
        // Cut by the wall's top, the outline's highest point and its level strip are gone.
        if (arched) {
            sum += (lineAt(x0, -1.0, std::sqrt(1.0 + k * k)) + lineAt(x1, 1.0, std::sqrt(1.0 + k * k))) * archJambs;
            if (archAngle > archCut)
                for (const double sigma : {-1.0, 1.0})
                    sum += simpson(archCut, archAngle, 2000,
                                   [&](double phi) {
                                       const double sn = std::sin(phi);
                                       return lineAt(xm + sigma * archRadius * sn, sigma,
                                                     std::sqrt(1.0 + k * k * sn * sn));
                                   }) *
                           archRadius;
            if (front && !cutByTop) sum += strip(xm, xm);
        } else {
            sum += ovalStretch(-M_PI / 2.0, ovalCut);
            if (front) sum += ((cutByTop ? 0.0 : 1.0) + footStrip) * strip(xm, xm);
        }
        if (arched && sills > 0.0) sum += strip(x0, x1);
        return sum;
    };
    // The lining of the radii [a, b]: the two jambs over the hole's height, the head and (a
    // window's) sill between the jambs.
    auto lining = [&](double a, double b) {
        if (splayMode) {
            double sum = 0.0;
            for (const auto& [p, q] : without(a, b, f0, f1))
                sum += bothShaped ? splayLining(p, q, Stretch::kFront) + rebateSurfaces(p, q) + rebatedRest(p, q)
                                  : splayLining(p, q, Stretch::kBoth);
            const double p = std::max(a, f0), q = std::min(b, f1);
            if (bareFoot && q > p)
                sum += bothShaped ? splayLining(p, q, Stretch::kDoorBandFront) + bareRebated(p, q)
                                  : splayLining(p, q, Stretch::kDoorBand);
            return sum;
        }
        double sum = 0.0;
        if (mine) {
            for (const auto& [p, q] : without(a, b, f0, f1)) sum += linedAlong(ownPieces, p, q, holeNear, holeFar);
            const double p = std::max(a, f0), q = std::min(b, f1);
            if (bareFoot && q > p) sum += bareAlong(ownPieces, p, q, holeNear, holeFar);
            return sum;
        }
        if (shaped) return shapedLining(a, b);
        for (const auto& [p, q] : without(a, b, f0, f1)) {
            if (oval) {
                sum += curveLining(p, q);
                continue;
            }
            const double jambs = arched ? archJambs : height;
            sum += (depthAt(p, q, x0 - xc) + depthAt(p, q, x1 - xc)) * jambs;
            sum += planBetween(p, q, x0, x1) * ((arched ? 0.0 : heads) + (door != nullptr ? 0.0 : sills));
            if (arched) sum += curveLining(p, q);
        }
        if (oval && door != nullptr && frameWidth > 0.0) {
            // An oval door's frame has no bar at its foot either: the oval's lowest stretch, up to
            // the frame's width above the foot and between the jambs' inner faces, is bare in the
            // frame's band (t = -pi/2 + s, |s| <= its end).
            const double p = std::max(a, f0), q = std::min(b, f1), hb = shapeHeight / 2.0;
            const double end = std::min(std::acos(std::clamp(1.0 - frameWidth / hb, -1.0, 1.0)),
                                        std::asin(std::clamp(1.0 - frameWidth / halfWidth, -1.0, 1.0)));
            if (q > p && end > 0.0)
                sum += simpson(-end, end, 400, [&](double u) {
                    return depthAt(p, q, xm + halfWidth * std::sin(u) - xc) *
                           std::hypot(halfWidth * std::cos(u), hb * std::sin(u));
                });
        }
        if (door != nullptr && sills > 0.0 && !oval) {
            // A door's foot has no frame bar: its sill is lined but where the frame's jambs stand.
            sum += planBetween(a, b, x0, x1);
            const double p = std::max(a, f0), q = std::min(b, f1);
            if (q > p && frameWidth > 0.0)
                sum -= planBetween(p, q, x0, x0 + frameWidth) + planBetween(p, q, x1 - frameWidth, x1);
        }
        return sum;
    };
    const bool plain = opening->isA() == QelDbOpening::desc();
    if (plain && splayMode) {
        // As in a straight wall the splay's faces go to the side it stands on, the rest to the
        // other; the second face's side is the outer one.
        for (const auto& [lo, hi] : spans) {
            // Of a hole rebated too, the rebate stands on the other side: all of it is the rest.
            const double special = splayLining(lo, hi, Stretch::kFront),
                         rest = bothShaped ? rebateSurfaces(lo, hi) + rebatedRest(lo, hi)
                                           : splayLining(lo, hi, Stretch::kBehind);
            innerReveals.Add(zone.onSecond ? rest : special);
            outerReveals.Add(zone.onSecond ? special : rest);
        }
        return true;
    }
    // The opening's y runs towards the wall's second face, whose side is the outer one (as in a
    // straight wall, and as a room along the wall reads the side it stands on).
    const bool centreOuter = outward < 0.0;
    for (const auto& [lo, hi] : spans) {
        (centreOuter ? outerReveals : innerReveals).Add(lining(lo, std::min(hi, middle)));
        (centreOuter ? innerReveals : outerReveals).Add(lining(std::max(lo, middle), hi));
    }
    return true;
}

// A splayed or rebated plain opening in a curved wall: each ply's lining is the hole's faces
// between the ply's circles and heights (jambs, head and sill, the splay's faces, the rebate's
// narrowed sides and its steps), split by the plane where the splay or the rebate starts. As in
// a straight wall, a rebate's surfaces (those in front of its steps, and the steps) go to the
// side it stands on and the rest of the lining to the other; a splay's faces to the splayed
// side. False where the wall gives no figures (the faceted measurement stands).
bool splayedCurvedWallReveals(const QelDbOpeningBase* opening, const QelDbWall* wall, const WallSide& side,
                              QzArray<double>& innerReveals, QzArray<double>& outerReveals) {
    HoleZone zone;
    if (!holeZoneOf(opening, wall, zone) || (!zone.splayed && !zone.rebated)) return false;
    const std::unique_ptr<KvGeCircArc3d> arc(wall->getBaselineArc());
    const std::vector<Volumod::Body*> plies = side.components.present();
    if (arc == nullptr || side.opening.isNull() || plies.size() != side.spans.size() || plies.empty()) return false;
    const bool rebated = zone.rebated, onSecond = zone.onSecond;
    // The plane across the opening where the splay or the rebate starts, its normal towards
    // the face it stands on.
    const Volumod::Plane cut = planeAcross(opening, zone.start, onSecond);
    Volumod::Body front(side.opening), back(side.opening);
    front.section(-cut, Volumod::keepInputBodiesWhenBooleanOperationsFail());
    back.section(cut, Volumod::keepInputBodiesWhenBooleanOperationsFail());
    const KvGePoint3d centre = arc->center();
    for (size_t k = 0; k < plies.size(); ++k) {
        const Volumod::Interval3d box = plies[k]->interval();
        const auto [lo, hi] = side.spans[k];
        const double z0 = box.lower().z, z1 = box.upper().z;
        const double inFront = holering::faceAreaInRing(front, centre, lo, hi, z0, z1, &cut);
        const double rest = holering::faceAreaInRing(back, centre, lo, hi, z0, z1, &cut);
        // The rebate's steps: the hole's own faces in the plane.
        const double steps =
            rebated ? holering::faceAreaInRing(
                          side.opening, centre, lo, hi, z0, z1,
                          [&cut](const Volumod::Face& f) { return f.plane().isEqual(cut) || f.plane().isEqual(-cut); })
                    : 0.0;
        const double special = inFront + steps;
        // As in a straight wall: the wall's second face (its left) is the outer side.
        innerReveals.Add(onSecond ? rest : special);
        outerReveals.Add(onSecond ? special : rest);
    }
    return true;
}

} // namespace

int ZevaIfReveals::facePosition(const Volumod::Face* face) {
    const resbuf* tag = face != nullptr ? face->attribute() : nullptr;
    return tag != nullptr && tag->restype == RTSHORT ? tag->resval.rint : -1;
}

void ZevaIfReveals::freeResbufAttrib(Volumod::Body& body) {
    for (Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) f->setAttribute(nullptr);
}

Korv::ErrorStatus ZevaIfReveals::setFacePosition(const QelGeRing* ring, Volumod::Body& body) {
    freeResbufAttrib(body);
    if (ring == nullptr) return Korv::eOk;
    const KvGeTol tol(1e-6, 1e-6);
    for (int i = 0; i < ring->numSegments(); ++i) {
        const QelGeSegment2d* seg = ring->segmentAt(i);
        if (seg == nullptr || seg->isEmpty()) continue;
        const KvGePoint2d start = seg->startPoint(), end = seg->endPoint();
        // The modeler's faces are planar: an arc comes as chords, each the side of a face
        // of its own, and every chord face takes the arc's code.
        const bool arc = seg->isArc();
        bool found = false;
        for (Volumod::Face* f = body.faceList(); f != nullptr && !(found && !arc); f = f->next()) {
            // The side faces only: the cap in the plane z = 0 runs along every segment.
            if (!nearlyZero(f->plane().normal().z)) continue;
            const Volumod::Edge* e = f->edgeLoop();
            for (int k = 0; e != nullptr && k < f->edgeCount(); ++k, e = e->next()) {
                const Volumod::Point3d p = e->point(), q = e->next()->point();
                if (!nearlyZero(p.z) || !nearlyZero(q.z)) continue;
                const KvGePoint2d a(p.x, p.y), b(q.x, q.y);
                const bool along = arc ? seg->isOn(a, tol) && seg->isOn(b, tol) && !a.isEqualTo(b, tol)
                                       : (a.isEqualTo(start, tol) && b.isEqualTo(end, tol)) ||
                                             (a.isEqualTo(end, tol) && b.isEqualTo(start, tol));
                if (!along) continue;
                f->setAttribute(sideTag(seg->code()));
                found = true;
                break;
            }
        }
    }
    return Korv::eOk;
}

void ZevaIfReveals::simplifyOvalBody(Volumod::Body& body) {
    int faces = 0;
    Volumod::Face* cap = nullptr;
    for (Volumod::Face* f = body.faceList(); f != nullptr; f = f->next(), ++faces)
        if (cap == nullptr || f->area() > cap->area()) cap = f;
    if (faces < 1000 || cap == nullptr || cap->edgeCount() < 1000) return;
    // The other cap: as large and parallel; the extrusion runs from the cap's plane to it.
    Volumod::Vector3d along;
    bool other = false;
    for (Volumod::Face* f = body.faceList(); f != nullptr && !other; f = f->next()) {
        if (f == cap || std::fabs(f->area() - cap->area()) >= 1e-6) continue;
        if (f->plane().normal().cross(cap->plane().normal()).lengthSqrd() > Volumod::gEpsNorSqrd) continue;
        along = f->plane().project(Volumod::Point3d::kNull) - cap->plane().project(Volumod::Point3d::kNull);
        other = true;
    }
    if (!other || along.length() < 1e-6) return;
    std::vector<Volumod::Point3d> points;
    const Volumod::Edge* e = cap->edgeLoop();
    for (int k = 0; e != nullptr && k < cap->edgeCount(); ++k, e = e->next())
        if (k % 10 == 0) points.push_back(e->point());
    try {
        Volumod::Body thin = Volumod::Body::extrusion(points.data(), nullptr, static_cast<int>(points.size()), along);
        const double v = thin.volume();
        if (v != 0.0 && std::fabs(1.0 - body.volume() / v) < 0.001) body = thin;
    } catch (...) {
        // the body stays as it is
    }
}

void ZevaIfReveals::simplifyOvalProfile(QelGeProfile& profile) {
    for (int r = 0; r < profile.numRings(); ++r) {
        const QelGeRing* ring = profile.ringAt(r);
        if (ring == nullptr || ring->numSegments() < 1000) continue;
        KvArray<KvGePoint2d> points;
        for (int i = 0; i < ring->numSegments(); i += 10) points.append(ring->segmentAt(i)->startPoint());
        auto thin = std::make_unique<QelGeRing>(points);
        const double a = thin->area();
        if (a == 0.0 || std::fabs(1.0 - ring->area() / a) >= 0.001) continue;
        if (profile.removeRingAt(r) == Korv::eOk && profile.insertRingAt(r, thin.get()) == Korv::eOk)
            (void)thin.release();
    }
}

Korv::ErrorStatus ZevaIfReveals::getShapeBody(const KvDbObjectId& openingId, Volumod::Body& body,
                                              const KvDbObjectId& wallId, bool withPosition) {
    body.init(true);
    KvDbObjectPointer<QelDbOpeningBase> opening(openingId, KvDb::kForRead);
    if (opening.openStatus() != Korv::eOk) return opening.openStatus();
    const double width = opening->width(), height = opening->height(), rise = opening->rise();
    const bool flag = opening->measuredToFrameOutside();
    const auto* window = QelDbWindow::cast(opening.object());
    const auto* door = QelDbDoor::cast(opening.object());
    double fw = 0, fd = 0;
    if (window != nullptr) fw = window->frameData(&fd).frameWidth;
    if (door != nullptr) fw = door->frameData(&fd).frameWidth;
    const int code = opening->shapeCode();
    const KvGeMatrix3d ecs = opening->getEcs();
    opening.close();
    KvDbObjectPointer<QelDbWall> wall(wallId, KvDb::kForRead);
    if (wall.openStatus() != Korv::eOk) return wall.openStatus();
    const double depth = 2.0 * wall->width();
    wall.close();

    // The clear opening.
    double w = width, h = height;
    if (window != nullptr || door != nullptr) {
        if (flag) {
            w = width - 2 * fw;
            h = height - 2 * fw;
            if (door != nullptr) h = height - fw;
        } else if (door != nullptr) {
            h = height - fw;
        }
    }
    if (Korv::ErrorStatus es = QelOpenShape(code, w, h, rise, fw, fd).body(depth, body); es != Korv::eOk) return es;
    if (QelOpenShape::isEllipse(code)) simplifyOvalBody(body);
    if (withPosition) {
        // The frame's outside outline, centred where the clear shape stands.
        double ow = width, oh = height;
        if (!flag && door != nullptr) {
            ow = width + 2 * fw;
            oh = height + fw;
        } else if (!flag && window != nullptr) {
            ow = width + 2 * fw;
            oh = height + 2 * fw;
        }
        double area = 0, volume = 0;
        Volumod::Point3d clear, outline;
        body.massProperties(area, clear, &volume);
        // The outline extruded up from its plane, its faces tagged by the side each comes
        // from, then stood upright where the clear shape stands.
        QelGeProfile profile;
        if (Korv::ErrorStatus es = QelOpenShape(code, ow, oh, rise, fw, fd).profile(profile); es != Korv::eOk)
            return es;
        if (QelOpenShape::isEllipse(code)) simplifyOvalProfile(profile);
        Volumod::Body outer;
        if (Korv::ErrorStatus es = qelprofile::extrudeProfile(profile, depth, outer, -1.0, 128); es != Korv::eOk)
            return es;
        (void)setFacePosition(profile.ringAt(0), outer);
        outer.massProperties(area, outline, &volume);
        outer.translate(Volumod::Point3d::kNull - outline);
        outer.rotate(Volumod::Line3d(Volumod::Point3d::kNull, Volumod::Vector3d(1, 0, 0)), Volumod::kPi / 2);
        outer.translate(clear.asVector());
        body = outer;
    }
    // Centred across the wall, then placed as the opening.
    double area = 0, volume = 0;
    Volumod::Point3d centroid;
    body.massProperties(area, centroid, &volume);
    body.translate(Volumod::Vector3d(0, -centroid.y, 0));
    body.transform(Volumod::Transf3d(ecs));
    return Korv::eOk;
}

namespace {
// The frame solid of a window or door (getFrameBody), the object already at hand.
Korv::ErrorStatus frameBodyOf(const QelDbOpeningBase* opening, Volumod::Body& body,
                              const KvGeMatrix3d* placement = nullptr) {
    body.init(true);
    const KvGeMatrix3d ecs = placement != nullptr ? *placement : opening->getEcs();
    if (const auto* window = QelDbWindow::cast(opening)) {
        QelWindowParts parts;
        parts.sash = false;
        if (Korv::ErrorStatus es = window->partsBody(parts, body); es != Korv::eOk) return es;
    } else if (const auto* door = QelDbDoor::cast(opening)) {
        double depth = 0.0;
        const double fw = door->frameData(&depth).frameWidth, w = door->width(), h = door->height();
        const int code = door->shapeCode();
        if (!(fw > 0.0) || !(depth > 0.0) || !(w > 2.0 * fw) || !(h > fw)) return Korv::eOk; // no frame
        // No bar at the foot: the jambs reach the floor.
        const Volumod::Body foot =
            Volumod::Body::box(Volumod::Point3d(fw, -depth, -fw), Volumod::Vector3d(w - 2.0 * fw, 2.0 * depth, h));
        try {
            // A frame follows every outline that is not the box: arches, the peak, the round and
            // straight figures, the ellipses, one's own.
            if (code != QelOpenShape::kRectangular) {
                QelOpenShape shape(code, w, h, door->rise(), fw, depth);
                // The frame of an outline of one's own follows that outline (the style's profile).
                if (code == QelOpenShape::kCustom) {
                    QelGeProfile own;
                    ZevaIfFilling* filling = ZevaIfFilling::instance();
                    if (filling == nullptr || filling->getProfile(const_cast<QelDbDoor*>(door), own) != Korv::eOk ||
                        own.isEmpty())
                        return Korv::eDataMissing;
                    shape.setCustomProfile(own);
                }
                if (Korv::ErrorStatus es = shape.frameBody(body); es != Korv::eOk) return es;
                Volumod::Body bar = Volumod::Body::box(Volumod::Point3d(fw, -depth, -fw),
                                                       Volumod::Vector3d(w - 2.0 * fw, 2.0 * depth, 2.0 * fw));
                if (!body.isNull()) body -= bar;
            } else {
                body = Volumod::Body::box(Volumod::Point3d(0, -depth / 2.0, 0), Volumod::Vector3d(w, depth, h));
                body -= foot;
            }
        } catch (...) {
            body.init(true);
            return Korv::eModelerFailed;
        }
    } else {
        return Korv::eWrongClass;
    }
    if (!body.isNull()) body.transform(Volumod::Transf3d(ecs));
    return Korv::eOk;
}

// The frame of a corner window's leg in the wall it is measured for: the window's own in its
// first wall; in the connected wall that leg's (its length, as deep as the style makes the frame
// in that wall, not in the first), where the filling adapter's copy of the leg `leg` stands.
Korv::ErrorStatus legFrameBodyOf(const QelDbWindow* window, const QelDbWindow* leg, Volumod::Body& body) {
    if (leg == nullptr) return frameBodyOf(window, body);
    QelWindowParts parts;
    parts.sash = false;
    if (Korv::ErrorStatus es = window->connectedLegBody(parts, body); es != Korv::eOk) return es;
    if (!body.isNull()) body.transform(Volumod::Transf3d(leg->getEcs()));
    return Korv::eOk;
}
} // namespace

Korv::ErrorStatus ZevaIfReveals::getFrameBody(const KvDbObjectId& openingId, Volumod::Body& body) {
    body.init(true);
    KvDbObjectPointer<QelDbOpeningBase> opening(openingId, KvDb::kForRead);
    if (opening.openStatus() != Korv::eOk) return opening.openStatus();
    return frameBodyOf(opening.object(), body);
}

Korv::ErrorStatus ZevaIfReveals::getRevealSides(unsigned& sides, const KvDbObjectId& endcapStyleId) {
    sides = 0;
    KvDbObjectPointer<QelDbOpeningEndcapStyle> style(endcapStyleId, KvDb::kForRead);
    if (style.openStatus() != Korv::eOk) return style.openStatus();
    const KvDbObjectId e0 = style->sideStyle(QelDbOpeningEndcapStyle::kLeftJamb),
                       e1 = style->sideStyle(QelDbOpeningEndcapStyle::kRightJamb),
                       e2 = style->sideStyle(QelDbOpeningEndcapStyle::kHead),
                       e3 = style->sideStyle(QelDbOpeningEndcapStyle::kSill);
    if (e0 == e1 && e1 == e2 && e2 == e3) sides = 4;
    else if (e0 == e1 && e1 == e3) sides = 3;
    else if (e0 == e1) sides = 2;
    else return Korv::eDataMissing;
    return Korv::eOk;
}

double ZevaIfReveals::area(Volumod::Body* wallBody, Volumod::Body* body, const Volumod::Plane* cutPlane) {
    Overlaps pairs;
    if (qzadapters::coplanarOverlaps(wallBody, body, false, pairs.wallFaces, pairs.bodyFaces, pairs.outlines) !=
        Korv::eOk)
        return 0.0;
    double sum = 0.0;
    for (INT_PTR i = 0; i < pairs.outlines.GetSize(); ++i) {
        const Volumod::Plane& plane = pairs.bodyFaces[i]->plane();
        // The faces the cut made lie inside the hole, not on the wall.
        if (cutPlane != nullptr && (plane.isEqual(*cutPlane) || plane.isEqual(-*cutPlane))) continue;
        const double a = pairs.outlines[i]->area();
        if (a > 0) sum += a;
    }
    return sum;
}

double ZevaIfReveals::angleArea(Volumod::Body* wallBody, Volumod::Body* body) {
    Overlaps pairs;
    if (qzadapters::coplanarOverlaps(wallBody, body, false, pairs.wallFaces, pairs.bodyFaces, pairs.outlines) !=
        Korv::eOk)
        return 0.0;
    double sum = 0.0;
    for (INT_PTR i = 0; i < pairs.outlines.GetSize(); ++i) sum += pairs.outlines[i]->area();
    return sum;
}

namespace {
// The plan direction of a face's outward normal; false for a horizontal face and for a face
// without area (a sliver a boolean leaves where two bodies meet along an edge, as a splayed
// jamb meets the straight prism on the plain face), which looks nowhere.
bool planNormalOfFace(const Volumod::Face* face, KvGeVector2d& n) {
    if (face->area() <= Volumod::gEpsAbs * Volumod::gEpsAbs) return false;
    const Volumod::Vector3d& v = face->plane().normal();
    n = KvGeVector2d(v.x, v.y);
    if (n.length() <= 1e-6) return false;
    n.normalize();
    return true;
}

// Whether the plan direction lies within 18 degrees of the direction.
bool nearDirection(const KvGeVector2d& n, const KvGeVector2d& direction) {
    return n.angleTo(direction) < Volumod::kPi / 10 || qzadapters::nearZero(n.angleTo(direction));
}

// Whether some face of the body looks (in plan) towards the direction.
bool facesTowards(const Volumod::Body& body, const KvGeVector2d& direction) {
    KvGeVector2d n;
    for (const Volumod::Face* f = body.faceList(); f != nullptr; f = f->next())
        if (planNormalOfFace(f, n) && nearDirection(n, direction)) return true;
    return false;
}

// Whether some face of the body lies in the plane turned round (the other side of a shared face).
bool hasOppositeFace(const Volumod::Body& body, const Volumod::Plane& plane) {
    const Volumod::Plane opposite = -plane;
    for (const Volumod::Face* f = body.faceList(); f != nullptr; f = f->next())
        if (f->plane().isEqual(opposite)) return true;
    return false;
}

// The hole cut by the planes of the hull's faces that look (in plan) along or against the
// outer direction: the zone of the hole the hull spans across the wall.
Volumod::Body zoneOfHole(const Volumod::Body& openingBody, const Volumod::Body& zone, const KvGeVector2d& outward) {
    Volumod::Body cut(openingBody);
    const Volumod::Body hull = zone.convexHull();
    KvGeVector2d n;
    for (const Volumod::Face* f = hull.faceList(); f != nullptr; f = f->next())
        if (planNormalOfFace(f, n) && (nearDirection(n, outward) || nearDirection(n, -outward)))
            cut.section(f->plane(), Volumod::keepInputBodiesWhenBooleanOperationsFail());
    return cut;
}

// The body's volume is not zero.
bool hasVolume(const Volumod::Body& body) { return !body.isNull() && !qzadapters::nearZero(body.volume()); }
} // namespace

void ZevaIfReveals::quoinArea(Volumod::Body* wallBody, Volumod::Body* openingBody, const Volumod::Body& quoinBody,
                              const Volumod::Body& quoinHull, const Volumod::Body& shapeBodyWithPosition,
                              unsigned sides, double& quoin, double& parallelPart) {
    quoin = 0.0;
    parallelPart = 0.0;
    {
        // The sides without a reveal of their own: the head with 3 sides, head and sill with 2.
        std::vector<Volumod::Plane> untaken;
        for (const Volumod::Face* f = shapeBodyWithPosition.faceList(); f != nullptr; f = f->next()) {
            const int code = facePosition(f);
            if (((sides == 2 || sides == 3) && code == 7) || (sides == 2 && code == 6)) untaken.push_back(f->plane());
        }
        auto inUntakenSide = [&](const Volumod::Plane& plane) {
            for (const Volumod::Plane& p : untaken)
                if (plane.isEqual(p) || plane.isEqual(-p)) return true;
            return false;
        };
        // The hole's faces that stand against the quoin: the rebate's own surfaces.
        Overlaps pairs;
        if (qzadapters::coplanarOverlaps(wallBody, openingBody, false, pairs.wallFaces, pairs.bodyFaces,
                                         pairs.outlines) == Korv::eOk)
            for (INT_PTR i = 0; i < pairs.outlines.GetSize(); ++i) {
                const Volumod::Plane& plane = pairs.bodyFaces[i]->plane();
                if (!inUntakenSide(plane) && hasOppositeFace(quoinBody, plane)) quoin += pairs.outlines[i]->area();
            }
    }
    if (sides == 4 || quoinHull.isNull()) return;
    try {
        // Without reveals on every side the straight part in front of the rebate counts to it.
        Volumod::Body hull(quoinHull);
        Overlaps pairs;
        if (qzadapters::coplanarOverlaps(wallBody, &hull, false, pairs.wallFaces, pairs.bodyFaces, pairs.outlines) !=
            Korv::eOk)
            return;
        for (INT_PTR i = 0; i < pairs.outlines.GetSize(); ++i) {
            if (hasOppositeFace(quoinBody, pairs.bodyFaces[i]->plane())) continue;
            const double a = pairs.outlines[i]->area();
            quoin += a;
            parallelPart += a;
        }
    } catch (...) {
        // what was added stays
    }
}

Korv::ErrorStatus ZevaIfReveals::getOpeningReveal(const std::vector<Volumod::Body*>& wallBodies,
                                                  const Volumod::Body& openingBody,
                                                  const Volumod::Body& shapeBodyWithPosition, Volumod::Body& shapeBody,
                                                  unsigned sides, const KvGeVector2d& outer,
                                                  const KvGePoint3d& midPoint, QzArray<double>& innerReveals,
                                                  QzArray<double>& outerReveals) {
    KvGeVector2d outward = outer;
    if (outward.length() > 1e-6) outward.normalize();
    // The splay: what the hole holds beyond the straight prism of its shape.
    Volumod::Body angleBody;
    bool hasAngle = false;
    try {
        angleBody = openingBody;
        angleBody -= shapeBody;
        hasAngle = hasVolume(angleBody);
    } catch (...) {
        hasAngle = false;
    }
    // The quoin: the part of the prism that wall material still fills (a rebate).
    Volumod::Body quoinBody;
    bool hasQuoin = false;
    {
        Volumod::Body rest(shapeBody);
        for (Volumod::Body* w : wallBodies) {
            try {
                rest -= *w;
            } catch (...) {
                // this wall body is passed over
            }
        }
        try {
            quoinBody = shapeBody;
            quoinBody -= rest;
            hasQuoin = hasVolume(quoinBody);
        } catch (...) {
            hasQuoin = false;
        }
    }
    if (!hasAngle && !hasQuoin) {
        const KvGeVector3d across(outward.x, outward.y, 0.0);
        Volumod::Plane plane;
        const Volumod::Body inner = half(shapeBody, midPoint, across, plane);
        for (Volumod::Body* w : wallBodies) innerReveals.Add(area(w, const_cast<Volumod::Body*>(&inner), nullptr));
        const Volumod::Body outerHalf = half(shapeBody, midPoint, -across, plane);
        for (Volumod::Body* w : wallBodies) outerReveals.Add(area(w, const_cast<Volumod::Body*>(&outerHalf), nullptr));
        return Korv::eOk;
    }
    // The splayed zone of the hole; the straight prism loses it.
    Volumod::Body angleHull, quoinHull;
    if (hasAngle) {
        try {
            angleHull = zoneOfHole(openingBody, angleBody, outward);
            shapeBody -= angleHull;
        } catch (...) {
            angleHull = Volumod::Body();
        }
    }
    if (hasQuoin) {
        try {
            quoinHull = zoneOfHole(openingBody, quoinBody, outward);
        } catch (...) {
            quoinHull = Volumod::Body();
        }
    }
    std::vector<double> angled, quoins, straight;
    for (Volumod::Body* w : wallBodies) {
        double parallelPart = 0.0;
        if (hasAngle) angled.push_back(angleHull.isNull() ? 0.0 : angleArea(w, &angleHull));
        if (hasQuoin) {
            double q = 0.0;
            quoinArea(w, const_cast<Volumod::Body*>(&openingBody), quoinBody, quoinHull, shapeBodyWithPosition, sides,
                      q, parallelPart);
            quoins.push_back(q);
        }
        straight.push_back(area(w, &shapeBody, nullptr) - parallelPart);
    }
    // Which side the special reveal lies on.
    const bool splayOutside = hasAngle && facesTowards(angleBody, outward);
    bool quoinFacesOut = false;
    if (!hasAngle) {
        KvGeVector2d n;
        for (const Volumod::Face* f = quoinBody.faceList(); f != nullptr && !quoinFacesOut; f = f->next())
            if (hasOppositeFace(openingBody, f->plane()) && planNormalOfFace(f, n) && nearDirection(n, outward))
                quoinFacesOut = true;
    }
    for (size_t i = 0; i < straight.size(); ++i) {
        double in = 0.0, out = 0.0;
        if (hasAngle && hasQuoin) {
            in = splayOutside ? quoins[i] : straight[i] + angled[i];
            out = splayOutside ? straight[i] + angled[i] : quoins[i];
        } else if (hasAngle) {
            in = splayOutside ? straight[i] : angled[i];
            out = splayOutside ? angled[i] : straight[i];
        } else {
            in = quoinFacesOut ? quoins[i] : straight[i];
            out = quoinFacesOut ? straight[i] : quoins[i];
        }
        innerReveals.Add(in);
        outerReveals.Add(out);
    }
    return Korv::eOk;
}

namespace {
// Points the filling adapter at a corner window measured for one of its walls, and puts
// back what it was pointed at before.
struct CornerFillingScope {
    ZevaIfFilling* filling;
    KvRxObject* object;
    KvDbObjectId owner;
    KvGePoint3d location;
    CornerFillingScope(ZevaIfFilling* f, const QelDbWindow* window, const KvDbObjectId& ownerId)
        : filling(f), object(f->object()), owner(f->ownerId()), location(f->ownerLocation()) {
        KvGePoint3d joint = window->cornerRecord().jointPoint;
        joint.transformBy(window->getEcs());
        filling->setObject(const_cast<QelDbWindow*>(window));
        filling->setOwnerId(ownerId);
        filling->setOwnerLocation(joint);
    }
    ~CornerFillingScope() {
        filling->setObject(object);
        filling->setOwnerId(owner);
        filling->setOwnerLocation(location);
    }
    CornerFillingScope(const CornerFillingScope&) = delete;
    CornerFillingScope& operator=(const CornerFillingScope&) = delete;
};

// Two body lists deleted on every path.
struct OwnedBodyLists {
    KvArray<void*> withHole, withoutOpenings;
    ~OwnedBodyLists() {
        qzadapters::freeBodies(withHole);
        qzadapters::freeBodies(withoutOpenings);
    }
};
} // namespace

Korv::ErrorStatus ZevaIfReveals::getWallBodiesCorner(const QelDbWindow* window, KvArray<void*>& withHole,
                                                     KvArray<void*>& withoutOpenings) {
    withHole.removeAll();
    withoutOpenings.removeAll();
    if (window == nullptr || !window->isCornerWindow()) return Korv::eNotApplicable;
    const QelCornerWindowRecord& corner = window->cornerRecord();
    if (mOwnerId.isNull() || (mOwnerId != corner.currentWallId && mOwnerId != corner.connectedWallId))
        return Korv::eNotApplicable;
    ZevaIfFilling* filling = ZevaIfFilling::instance();
    if (filling == nullptr) return Korv::eNothingThere;
    // The window's leg in the owner wall, cut at the corner (turned round it into the
    // connected wall), as the filling adapter measures it.
    Volumod::Body leg;
    {
        CornerFillingScope scope(filling, window, mOwnerId);
        QelDbWall* legWall = nullptr;
        if (Korv::ErrorStatus es = filling->getBody(leg, &legWall); es != Korv::eOk) return es;
        if (legWall != nullptr) {
            if (!leg.isNull()) leg.transform(Volumod::Transf3d(legWall->getEcs()));
            legWall->close();
        }
    }
    return qzadapters::wallComponentsCutBy(mOwnerId, leg, withHole, withoutOpenings);
}

void ZevaIfReveals::getRevealsCorner(const QelDbWindow* window, QzArray<double>& innerReveals,
                                     QzArray<double>& outerReveals) {
    innerReveals.RemoveAll();
    outerReveals.RemoveAll();
    if (window == nullptr) return;
    ZevaIfFilling* filling = ZevaIfFilling::instance();
    if (filling == nullptr) return;
    QelOpenShape::ShapeType shape = QelOpenShape::kRectangular;
    if (filling->getShape(const_cast<QelDbWindow*>(window), shape) != Korv::eOk || shape == QelOpenShape::kCustom)
        return;
    {
        // The leg's lining on its own outline, the frame's band across the wall left out; the
        // modeler's hole below where that gives no figures.
        CornerFillingScope scope(filling, window, mOwnerId);
        const std::unique_ptr<QelDbWindow> leg = filling->connectedLeg(window);
        Volumod::Body frame;
        double bandLo = 0.0, bandHi = 0.0;
        const QelCornerWindowRecord& corner = window->cornerRecord();
        KvDbObjectPointer<QelDbWall> wall(mOwnerId, KvDb::kForRead);
        if ((mOwnerId == corner.currentWallId || mOwnerId == corner.connectedWallId) &&
            wall.openStatus() == Korv::eOk) {
            bool framed = true;
            try {
                if (legFrameBodyOf(window, leg.get(), frame) == Korv::eOk && !frame.isNull()) {
                    filling->turnAtCorner(window, frame);
                    frame.transform(Volumod::Transf3d(wall->getEcs().inverse()));
                    const Volumod::Interval3d box = frame.interval();
                    if (box.isEmpty()) framed = false;
                    else {
                        bandLo = box.lower().y;
                        bandHi = box.upper().y;
                    }
                }
            } catch (const Volumod::ErrorCode&) {
                framed = false;
            }
            if (framed && filling->legReveals(const_cast<QelDbWindow*>(window), wall.object(), bandLo, bandHi,
                                              innerReveals, outerReveals))
                return;
            innerReveals.RemoveAll();
            outerReveals.RemoveAll();
        }
    }
    OwnedBodyLists lists;
    if (getWallBodiesCorner(window, lists.withHole, lists.withoutOpenings) != Korv::eOk) return;
    try {
        Volumod::Body opening;
        qzadapters::unitedDifference(lists.withoutOpenings, lists.withHole, opening);
        Volumod::Body frame;
        {
            // The frame of the leg in the owner wall (in the connected wall as long as that
            // leg), turned round the corner but not cut there: the hole ends at the mitre
            // already, and a frame cut on the same plane would leave the modeler two faces on it.
            CornerFillingScope scope(filling, window, mOwnerId);
            const std::unique_ptr<QelDbWindow> leg = filling->connectedLeg(window);
            if (legFrameBodyOf(window, leg.get(), frame) == Korv::eOk && !frame.isNull())
                filling->turnAtCorner(window, frame);
        }
        if (!frame.isNull() && !opening.isNull()) opening -= frame;
        KvDbObjectPointer<QelDbWall> wall(mOwnerId, KvDb::kForRead);
        if (wall.openStatus() != Korv::eOk) return;
        // The corner lies on both walls' middles: the plane through it across the owner
        // wall halves the owner's leg.
        KvGePoint3d mid = window->cornerRecord().jointPoint;
        mid.transformBy(window->getEcs());
        KvGeVector3d outer = wall->direction().perpVector();
        if (wall->baselineKind() == 2) {
            const std::unique_ptr<KvGeCircArc3d> arc(wall->getBaselineArc());
            if (arc != nullptr) outer = (mid - arc->center()).normal();
        }
        outer.z = 0.0;
        wall.close();
        std::vector<Volumod::Body*> components;
        for (int i = 0; i < lists.withHole.length(); ++i)
            if (auto* b = static_cast<Volumod::Body*>(lists.withHole[i])) components.push_back(b);
        Volumod::Plane plane;
        const Volumod::Body inner = half(opening, mid, outer, plane);
        for (Volumod::Body* c : components) innerReveals.Add(area(c, const_cast<Volumod::Body*>(&inner), &plane));
        const Volumod::Body outerHalf = half(opening, mid, -outer, plane);
        for (Volumod::Body* c : components) outerReveals.Add(area(c, const_cast<Volumod::Body*>(&outerHalf), &plane));
    } catch (...) {
        qzadapters::diagnostic(
            L"reveals: the modeler failed while measuring a corner window; its reveals are left out");
        innerReveals.RemoveAll();
        outerReveals.RemoveAll();
    }
}

namespace {
// The part of the body between the planes u = a and u = b along the placement's axis (0 x, 1 y,
// 2 z; either bound infinite for no plane there); a section the modeler refuses throws, so that
// no part is ever measured as the whole.
Volumod::Body slabOf(const Volumod::Body& body, const KvGeMatrix3d& ecs, int axis, double a, double b) {
    const KvGePoint3d o = KvGePoint3d() + ecs.translation();
    const Volumod::Vector3d u(ecs(0, axis), ecs(1, axis), ecs(2, axis));
    Volumod::Body part(body);
    auto cut = [&](double at, double sign) {
        const KvGePoint3d p = o + KvGeVector3d(u.x, u.y, u.z) * at;
        part.section(Volumod::Plane(Volumod::Point3d(p.x, p.y, p.z), u * sign), false);
    };
    if (std::isfinite(a) && !part.isNull()) cut(a, -1.0);
    if (std::isfinite(b) && !part.isNull()) cut(b, 1.0);
    return part;
}

// An outline of the user's own the lining along its pieces does not take (its hole open to the
// wall's end, a body or sweep modifier, a hole that does not fit it): the faces of the modeler's
// hole that stand in each ply, each to the side it lies on. The plies are cut across the wall
// where those sides part, not the hole: cut there, the hole of a window with its frame taken out
// was refused by the modeler. A plain opening's splay goes whole to the face it stands on and its
// rebate's surfaces (the step too) to the rebate's face, the rest to the other face, as where it
// is lined along its pieces; a plain prism, and a window's or door's hole, part at the wall's
// middle, the frame's band left out but for a door's bare sill.
void ownOutlineFaceReveals(ZevaIfReveals& reveals, const QelDbOpeningBase* opening, const QelDbWall* wall,
                           WallSide& side, const Volumod::Body& frame, const KvGeMatrix3d& ecs,
                           QzArray<double>& innerReveals, QzArray<double>& outerReveals) {
    const double inf = std::numeric_limits<double>::infinity();
    const KvGeVector3d yAxis(ecs(0, 1), ecs(1, 1), ecs(2, 1));
    const KvGePoint3d o = KvGePoint3d() + ecs.translation();
    // The second face (towards +y) is the outer one where the wall's outer side looks that way.
    const bool secondOuter = yAxis.dotProduct(side.outer) >= 0.0;
    std::vector<double> cuts;
    double part = (side.mid - o).dotProduct(yAxis), bandLo = inf, bandHi = -inf;
    // A door's frame has no bar at its foot: in its band the hole is bare between the jambs' feet,
    // up to the frame's width above the foot.
    double bareX0 = inf, bareX1 = -inf, bareTop = -inf;
    bool special = false, specialSecond = false;
    if (opening->isA() == QelDbOpening::desc()) {
        HoleZone zone;
        if (holeZoneOf(opening, wall, zone) && (zone.splayed || zone.rebated)) {
            special = true;
            part = zone.splayed ? zone.splayStart : zone.start;
            specialSecond = zone.splayed ? opening->splayOnSecondFace() : zone.onSecond;
        }
    } else if (!frame.isNull()) {
        Volumod::Body f(frame);
        f.transform(Volumod::Transf3d(ecs.inverse()));
        const Volumod::Interval3d fb = f.interval();
        if (!fb.isEmpty()) {
            bandLo = fb.lower().y;
            bandHi = fb.upper().y;
            cuts = {bandLo, bandHi};
            if (const auto* door = QelDbDoor::cast(opening)) {
                const double fw = door->frameData().frameWidth;
                if (fw > 0.0) {
                    bareX0 = fb.lower().x + fw;
                    bareX1 = fb.upper().x - fw;
                    bareTop = fb.lower().z + fw;
                }
            }
        }
    }
    cuts.push_back(part);
    std::sort(cuts.begin(), cuts.end());
    // Which side the stretch about y lies on: before the cut towards the second face or after it.
    auto outerAt = [&](double y) {
        const bool second = y > part;
        return special ? (second == specialSecond) == (specialSecond == secondOuter) : second == secondOuter;
    };
    for (Volumod::Body* c : side.components.present()) {
        double in = 0.0, out = 0.0;
        for (size_t i = 0; i <= cuts.size(); ++i) {
            const double a = i == 0 ? -inf : cuts[i - 1], b = i == cuts.size() ? inf : cuts[i];
            if (!(b > a)) continue;
            Volumod::Body slab = slabOf(*c, ecs, 1, a, b);
            if (slab.isNull()) continue;
            const double y = std::isfinite(a) && std::isfinite(b) ? (a + b) / 2.0
                             : std::isfinite(a)                   ? a + 1.0
                                                                  : b - 1.0;
            const bool band = y > bandLo && y < bandHi;
            if (band) {
                if (!(bareX1 > bareX0)) continue;
                slab = slabOf(slab, ecs, 0, bareX0, bareX1);
                if (!slab.isNull()) slab = slabOf(slab, ecs, 2, -inf, bareTop);
                if (slab.isNull()) continue;
            }
            const double lined = reveals.area(&slab, &side.opening, nullptr);
            (outerAt(y) ? out : in) += lined;
        }
        innerReveals.Add(in);
        outerReveals.Add(out);
    }
}
} // namespace

void ZevaIfReveals::getReveals(const QelDbOpeningBase* opening, QzArray<double>& innerReveals,
                               QzArray<double>& outerReveals) {
    innerReveals.RemoveAll();
    outerReveals.RemoveAll();
    if (opening == nullptr) return;
    ZevaIfFilling* filling = ZevaIfFilling::instance();
    if (filling == nullptr) return;
    QelOpenShape::ShapeType shape = QelOpenShape::kRectangular;
    if (filling->getShape(const_cast<QelDbOpeningBase*>(opening), shape) != Korv::eOk) return;
    // An outline of the user's own is lined along its pieces where its hole is a plain prism (neither
    // splayed nor rebated, or not convex), rebated, splayed or both; it gives no reveals in a corner
    // window.
    std::vector<std::pair<double, double>> ownPoints;
    const auto* cornerWindow = QelDbWindow::cast(opening);
    const bool corner = cornerWindow != nullptr && cornerWindow->isCornerWindow();
    // A corner window of a round figure is measured as a corner window is, on its faces.
    if (linedOnItsPieces(shape) && !(corner && shape != QelOpenShape::kCustom)) {
        QelGeProfile own;
        if (corner || filling->getProfile(const_cast<QelDbOpeningBase*>(opening), own) != Korv::eOk) return;
        ownPoints = trueoutline::outlinePoints(own);
        if (ownPoints.empty()) return;
    }
    // A corner window is measured for the wall it is asked for, cut at the corner.
    if (const QelDbWindow* window = QelDbWindow::cast(opening);
        window != nullptr && window->isCornerWindow() && !mOwnerId.isNull()) {
        getRevealsCorner(window, innerReveals, outerReveals);
        return;
    }

    // The wall through the anchor, and the anchor's end-cap style or the wall style's.
    KvDbObjectId wallId, endcapId;
    QelDbAnchor* anchor = nullptr;
    if (opening->openAnchor(anchor, KvDb::kForRead) == Korv::eOk) {
        wallId = anchor->referencedElementId();
        if (const auto* toWall = QelDbAnchorOpeningToWall::cast(anchor)) endcapId = toWall->endcapOverride();
        opening->closeAnchor(anchor);
    }
    KvDbObjectPointer<QelDbWall> wall(wallId, KvDb::kForRead);
    if (wall.openStatus() != Korv::eOk) return;
    if (endcapId.isNull()) {
        KvDbObjectPointer<QelDbLayeredWallStyle> style(wall->styleId(), KvDb::kForRead);
        if (style.openStatus() == Korv::eOk) {
            const KvRxClass* cls = opening->isA();
            endcapId = style->openingEndcapStyle(cls == QelDbWindow::desc() ? QelDbLayeredWallStyle::kWindow
                                                 : cls == QelDbDoor::desc() ? QelDbLayeredWallStyle::kDoor
                                                                            : QelDbLayeredWallStyle::kOpening);
        }
    }
    unsigned sides = 0;
    if (getRevealSides(sides, endcapId) != Korv::eOk) return;

    WallSide side;
    try {
        const bool plain = opening->isA() == QelDbOpening::desc(), curved = wall->baselineKind() == 2;
        // An outline of one's own that reaches here is cut as a plain prism.
        const bool shapedHole = ownPoints.empty() && (opening->splay() > 0.0 ||
                                                      (opening->rebateWidth() > 0.0 && opening->rebateDepth() > 0.0));
        const bool ownCurve = QelOpenShape::hasArchedTop(shape) || QelOpenShape::isEllipse(shape);
        // In a curved wall a plain opening of its own shape is lined on the circles as a window
        // without a frame is (a splayed arch or oval too), and in a straight wall an arch or an
        // oval along its curve; the faceted measurement is what stands where that gives no
        // figures.
        const bool own = !ownPoints.empty();
        // A window or door of plain shape in a straight wall is measured in the wall's own
        // coordinates, where the hole, the frame and the plane that halves them stand square to
        // the axes also in a turned wall and far from the origin: turned, the frame's faces met
        // the hole's at an angle the modeler's section refused, and each half measured the whole
        // hole; far out a door on the wall's foot lost all its reveals.
        const bool square = !plain && !curved && !ownCurve && !own;
        if (wallSide(opening, wall, plain && !(curved && !shapedHole), side, KvGeVector3d(), square) != Korv::eOk)
            return;
        if (plain && (ownCurve || own || (curved && shape == QelOpenShape::kRectangular)) &&
            plyLinedReveals(opening, wall, side, Volumod::Body(), shape, innerReveals, outerReveals, ownPoints))
            return;
        Volumod::Body measured, positioned, frame;
        if (plain && !own) {
            // A plain opening: its clear shape, halved at the wall's middle, and its outline
            // with the sides tagged.
            if (getShapeBody(opening->objectId(), measured, wallId, false) != Korv::eOk ||
                getShapeBody(opening->objectId(), positioned, wallId, true) != Korv::eOk)
                return;
        } else if (!plain) {
            // A window or door: the hole without the frame, halved at the wall's middle.
            const KvGeMatrix3d placement = square ? inWall(wall->getEcs(), opening->getEcs()) : opening->getEcs();
            if (frameBodyOf(opening, frame, &placement) != Korv::eOk) frame.init(true);
            if ((ownCurve || own || (curved && shape == QelOpenShape::kRectangular)) &&
                plyLinedReveals(opening, wall, side, frame, shape, innerReveals, outerReveals, ownPoints))
                return;
        }
        if (plain && !own && curved && splayedCurvedWallReveals(opening, wall, side, innerReveals, outerReveals)) {
            freeResbufAttrib(positioned);
            return;
        }
        // Anywhere else what follows is measured beside the origin: the booleans and sections
        // on site coordinates far from it lose thin pieces and the linings their last digits.
        // The wall's side and the frame are taken again there, moved by the home shift of the
        // hole; areas do not change.
        const Volumod::Vector3d shift = QzDbBodyUtils::homeShift(side.opening);
        const KvGeVector3d home(shift.x, shift.y, shift.z);
        if (!square && (home.x != 0.0 || home.y != 0.0 || home.z != 0.0)) {
            WallSide near;
            if (wallSide(opening, wall, plain && !(curved && !shapedHole), near, home) != Korv::eOk) return;
            side = std::move(near);
            if (plain && !own) {
                measured.translate(shift);
                positioned.translate(shift);
            } else if (!plain) {
                const KvGeMatrix3d placement = movedBy(opening->getEcs(), home);
                if (frameBodyOf(opening, frame, &placement) != Korv::eOk) frame.init(true);
            }
        }
        if (!plain && !own) {
            measured = side.opening;
            if (!frame.isNull()) measured -= frame;
        }
        const std::vector<Volumod::Body*> components = side.components.present();
        if (own && curved) {
            // Not lined on the rings (a hole that does not fit its outline, a wall the rings give no
            // figures of): its faces would have to part on the middle circle, which no plane across
            // the wall gives. No figure rather than a wrong one.
            qzadapters::diagnostic(L"reveals: an outline of its own in a curved wall that cannot be lined on the "
                                   L"wall's circles is not measured; its reveals are left out");
            return;
        }
        if (own) {
            ownOutlineFaceReveals(*this, opening, wall, side, frame, movedBy(opening->getEcs(), home), innerReveals,
                                  outerReveals);
            return;
        }
        if (plain && !own) {
            (void)getOpeningReveal(components, side.hole, positioned, measured, sides,
                                   KvGeVector2d(side.outer.x, side.outer.y), side.mid, innerReveals,
                                   outerReveals); // a side it cannot measure keeps 0 reveals
            freeResbufAttrib(positioned);
            return;
        }
        Volumod::Plane plane;
        const Volumod::Body inner = half(measured, side.mid, side.outer, plane);
        for (Volumod::Body* c : components) innerReveals.Add(area(c, const_cast<Volumod::Body*>(&inner), &plane));
        const Volumod::Body outer = half(measured, side.mid, -side.outer, plane);
        for (Volumod::Body* c : components) outerReveals.Add(area(c, const_cast<Volumod::Body*>(&outer), &plane));
    } catch (...) {
        qzadapters::diagnostic(L"reveals: the modeler failed while measuring an opening; its reveals are left out");
        innerReveals.RemoveAll();
        outerReveals.RemoveAll();
    }
}

namespace trueoutline {
namespace {
// Over the pieces of a closed outline (counter-clockwise) the integral of g(x) over what they
// bound between the heights z0 and z1 (by Green's theorem, -z g(x) dx along each piece with z
// held within z0 .. z1); each piece is split where it crosses those heights and at the breaks,
// g smooth between them.
template <typename G>
double integralBetween(const std::vector<OutlinePiece>& pieces, double z0, double z1, const std::vector<double>& breaks,
                       G g) {
    double sum = 0.0;
    for (const OutlinePiece& p : pieces) {
        if (p.xa == p.xb) continue;
        std::vector<double> cuts{p.xa, p.xb};
        const double lo = std::min(p.xa, p.xb), hi = std::max(p.xa, p.xb);
        for (const double x : breaks)
            if (x > lo && x < hi) cuts.push_back(x);
        for (const double z : {z0, z1})
            if ((p.za - z) * (p.zb - z) < 0.0) cuts.push_back(p.xa + (p.xb - p.xa) * (z - p.za) / (p.zb - p.za));
        std::sort(cuts.begin(), cuts.end());
        if (p.xb < p.xa) std::reverse(cuts.begin(), cuts.end());
        for (size_t k = 1; k < cuts.size(); ++k) {
            const double xa = cuts[k - 1], xb = cuts[k], xmid = (xa + xb) / 2.0;
            const double zmid = p.za + (p.zb - p.za) * (xmid - p.xa) / (p.xb - p.xa);
            sum -= std::clamp(zmid, z0, z1) * g(xmid) * (xb - xa);
        }
    }
    return sum;
}

} // namespace

bool plyVolumes(const QelDbOpeningBase* opening, const QelDbWall* wall, int shapeCode, const Volumod::Body& hole,
                bool curved, const KvGePoint3d& centre, const std::vector<Ply>& plies, std::vector<double>& volumes,
                const std::vector<std::pair<double, double>>& ownOutline) {
    volumes.clear();
    const bool oval = QelOpenShape::isEllipse(shapeCode), own = !ownOutline.empty();
    const double rise = opening->rise();
    if (plies.empty() || hole.isNull() || !(own || oval || (QelOpenShape::hasArchedTop(shapeCode) && rise > 0.0)))
        return false;
    HoleZone zone;
    // A splayed hole is taken here in a curved wall, and in a straight one where the top cuts it or
    // a rebate narrows it (elsewhere the splay's own measure holds): behind where the splay starts
    // it is the outline itself. A rebate and a splay stand on opposite faces. A plain arch or outline
    // of the user's own in a straight wall is its outline's prism (a plain oval's is the ellipse's
    // already, and in a curved wall a plain prism is taken on its arcs). An outline of the user's own
    // that is not convex is cut as a plain prism whatever its settings.
    if (!holeZoneOf(opening, wall, zone)) return false;
    const OwnOutline ownShape = own ? ownOutlineOf(ownOutline) : OwnOutline();
    if (own && ownShape.pieces.empty()) return false;
    if (own && !ownShape.convex) zone.splayed = zone.rebated = false;
    const bool splaySecond = opening->splayOnSecondFace();
    const double splayStart = zone.splayStart;
    Volumod::Body behind(hole);
    if (zone.splayed)
        behind.section(Volumod::Plane(Volumod::Point3d(0.0, splayStart, 0.0),
                                      Volumod::Vector3d(0.0, splaySecond ? 1.0 : -1.0, 0.0)),
                       Volumod::keepInputBodiesWhenBooleanOperationsFail());
    Volumod::Interval3d box = behind.interval();
    if (box.isEmpty()) return false;
    // The outline must fit the modeler's hole.
    const double tol = 1e-3 * ((ownShape.x1 - ownShape.x0) + (ownShape.top - ownShape.foot));
    if (own && (std::fabs(ownShape.x0 - box.lower().x) > tol || std::fabs(ownShape.x1 - box.upper().x) > tol ||
                std::fabs(ownShape.foot - box.lower().z) > tol || std::fabs(ownShape.top - box.upper().z) > tol))
        return false;
    const double apex = own ? ownShape.top : archApex(behind, box, rise, shapeCode), eps = 1e-6;
    box = hole.interval(); // the hole's depth across the wall
    double top = -std::numeric_limits<double>::max();
    for (const Ply& ply : plies) top = std::max(top, ply.z1);
    const bool cutByTop = apex > top - eps;
    const bool plainInStraight = !curved && !zone.splayed && !zone.rebated && !oval;
    if (!cutByTop && !zone.rebated && !(zone.splayed && curved) && !plainInStraight) return false;
    const Volumod::Interval3d bounds = behind.interval();
    CurvedOutline outline;
    outline.oval = oval;
    outline.x0 = own ? ownShape.x0 : bounds.lower().x;
    outline.x1 = own ? ownShape.x1 : bounds.upper().x;
    outline.z0 = own ? ownShape.foot : bounds.lower().z;
    outline.top = apex;
    if (own) outline.own = &ownShape.poly;
    const double halfWidth = (outline.x1 - outline.x0) / 2.0;
    if (!oval && !own) {
        if (!(rise < apex - outline.z0) || !(halfWidth > 0.0)) return false;
        outline.radius = (halfWidth * halfWidth + rise * rise) / (2.0 * rise);
        outline.springing = apex - rise;
    }
    const int n = kOutlineChords;
    const std::vector<OutlinePiece> whole = own ? ownShape.pieces : outlinePieces(outline, n);
    std::vector<OutlinePiece> narrowed;
    if (zone.rebated) {
        narrowed = narrowedOutline(outline, opening->rebateWidth(), opening->rebateSides(), n);
        if (narrowed.empty()) return false;
    }
    // Along y the hole runs from yNear to yFar; in front of the step (towards the rebate's face) it
    // is the narrowed outline, behind it the whole one. Without a rebate it is whole throughout; a
    // splay's start parts it as a step does.
    const double yNear = box.lower().y, yFar = box.upper().y;
    const double start = zone.rebated || zone.splayed ? zone.start : (zone.onSecond ? yFar : yNear);
    const double fy0 = zone.onSecond ? start : yNear, fy1 = zone.onSecond ? yFar : start;
    const double by0 = zone.onSecond ? yNear : start, by1 = zone.onSecond ? start : yFar;
    // The splay's own stretch in front of its start (sf0 .. sf1), and the whole outline's between
    // the step and that start (wb0 .. wb1): without a rebate the stretch behind the start.
    const double sf0 = splaySecond ? splayStart : yNear, sf1 = splaySecond ? yFar : splayStart;
    const double wb0 = std::max(by0, splaySecond ? yNear : splayStart),
                 wb1 = std::min(by1, splaySecond ? splayStart : yFar);
    // A splayed hole in a curved wall, column by column as the rest: in front of the splay's start
    // (where it widens by c(y) = slope |y - start| on either side) the outline's column at x left
    // of its middle runs across the ring along x - c(y), right of it along x + c(y); between them
    // the outline's middle column (its whole height below the top) fills the widening, each of
    // those columns at x from where c(y) reaches |x - xm| on. Every line is measured along y.
    // The widened section is the outline's sum with the stretch -c .. c along the wall: its foot's chain
    // (the pieces that run right, counter-clockwise) parts at the middle of its level foot, its head's
    // (those that run left) at the middle of its level top, and each joint is a level strip 2c wide. An
    // upright outline (an arch) parts both at one column; a leaning one at two.
    const double xFoot = own ? (ownShape.footLo + ownShape.footHi) / 2.0 : outline.xm(),
                 xTop = own ? (ownShape.topLo + ownShape.topHi) / 2.0 : outline.xm(), sign = splaySecond ? 1.0 : -1.0,
                 yEnd = splaySecond ? yFar : yNear;
    const double widest = zone.slope * std::max(0.0, sign * (yEnd - splayStart));
    std::vector<OutlinePiece> footChain, headChain;
    for (const OutlinePiece& p : whole) (p.xb > p.xa ? footChain : headChain).push_back(p);
    auto splayedColumns = [&](const Ply& ply, double z0, double z1, std::vector<double> breaks) {
        breaks.push_back(xFoot);
        breaks.push_back(xTop);
        for (const double R : {ply.p, ply.q}) {
            const double d = yEnd - centre.y;
            if (R > std::fabs(d))
                for (const double e : {-1.0, 1.0}) {
                    const double xe = centre.x + e * std::sqrt(R * R - d * d);
                    breaks.push_back(xe - widest);
                    breaks.push_back(xe + widest);
                }
        }
        auto leaning = [&](double xm) {
            return [&, xm](double x) {
                // x + b (y - start) in front, b = -+ slope on the splayed face's side of the start
                const double b = (x < xm ? -1.0 : 1.0) * sign * zone.slope;
                return lineInRing(x, 0.0, centre.x, centre.y, ply.p, ply.q, wb0, wb1) +
                       lineInRing(x - b * splayStart, b, centre.x, centre.y, ply.p, ply.q, sf0, sf1);
            };
        };
        const double v = integralBetween(footChain, z0, z1, breaks, leaning(xFoot)) +
                         integralBetween(headChain, z0, z1, breaks, leaning(xTop));
        if (!(std::min(z1, apex) > z0) || !(widest > 0.0) || !(zone.slope > 0.0)) return v;
        // A joint's strip about xm: the midpoint rule over as many steps as the outline has chords.
        auto strip = [&](double xm) {
            const int m = kOutlineChords;
            const double dx = 2.0 * widest / m;
            double sum = 0.0;
            for (int i = 0; i < m; ++i) {
                const double x = xm - widest + (i + 0.5) * dx,
                             reach = splayStart + sign * std::fabs(x - xm) / zone.slope;
                sum += lineInRing(x, 0.0, centre.x, centre.y, ply.p, ply.q, splaySecond ? reach : sf0,
                                  splaySecond ? sf1 : reach);
            }
            return sum * dx;
        };
        // By Green's rule the head's strip stands at the (clamped) top, the foot's at the clamped foot.
        return v + std::min(z1, apex) * strip(xTop) - z0 * strip(xFoot);
    };
    for (const Ply& ply : plies) {
        const double z0 = std::max(ply.z0, outline.z0), z1 = ply.z1;
        double v = 0.0;
        if (z1 > z0 && ply.q > ply.p) {
            if (!curved) {
                auto overlap = [&](double a, double b) {
                    return std::max(0.0, std::min(ply.q, b) - std::max(ply.p, a));
                };
                auto one = [](double) { return 1.0; };
                const double front = overlap(fy0, fy1), behind = overlap(by0, by1);
                if (zone.rebated || !zone.splayed) {
                    if (behind > 0.0) v += behind * integralBetween(whole, z0, z1, {}, one);
                    if (front > 0.0) v += front * integralBetween(narrowed, z0, z1, {}, one);
                }
                if (zone.splayed) {
                    // In front of the splay's start the section is the outline widened along the wall
                    // by c = slope |y - start| on either side: for a convex outline its area plus 2c
                    // times its height, both below the top. Over the ply the widening sums to J.
                    const double a = splaySecond ? std::max(ply.p, splayStart) : ply.p,
                                 b = splaySecond ? ply.q : std::min(ply.q, splayStart);
                    const double J =
                        b > a
                            ? zone.slope *
                                  std::fabs((b - splayStart) * (b - splayStart) - (a - splayStart) * (a - splayStart)) /
                                  2.0
                            : 0.0;
                    if (!zone.rebated) v = std::max(0.0, ply.q - ply.p) * integralBetween(whole, z0, z1, {}, one);
                    v += 2.0 * std::max(0.0, std::min(z1, apex) - z0) * J;
                }
            } else {
                // Each column of the outline at x loses its line across the ring within the stretch
                // of y; that line bends where a circle crosses the ends of the stretch or the step.
                std::vector<double> breaks;
                for (const double R : {ply.p, ply.q}) {
                    breaks.push_back(centre.x - R);
                    breaks.push_back(centre.x + R);
                    std::vector<double> ends{yNear, yFar, start};
                    if (zone.splayed && zone.rebated) ends.push_back(splayStart);
                    for (const double y : ends) {
                        const double d = y - centre.y;
                        if (R > std::fabs(d)) {
                            breaks.push_back(centre.x - std::sqrt(R * R - d * d));
                            breaks.push_back(centre.x + std::sqrt(R * R - d * d));
                        }
                    }
                }
                auto across = [&](double y0, double y1) {
                    return
                        [&, y0, y1](double x) { return lineInRing(x, 0.0, centre.x, centre.y, ply.p, ply.q, y0, y1); };
                };
                if (!zone.splayed && by1 > by0) v += integralBetween(whole, z0, z1, breaks, across(by0, by1));
                if (zone.rebated && fy1 > fy0) v += integralBetween(narrowed, z0, z1, breaks, across(fy0, fy1));
                if (zone.splayed) v += splayedColumns(ply, z0, z1, breaks);
            }
        }
        volumes.push_back(std::fabs(v));
    }
    return true;
}
} // namespace trueoutline
