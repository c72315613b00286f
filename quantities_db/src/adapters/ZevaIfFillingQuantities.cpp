// The filling adapter's measures in the wall (body, face areas per component, removed
// volume) and its quantity records of doors, windows and openings.
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "QzAdapterMeasure.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "ZevaQuantitiesDb/ZevaIfFilling.h"
#include "ZevaQuantitiesDb/ZevaIfReveals.h"
#include "ZevaQuantitiesDb/ZevaIfWall.h"
#include "HoleInCurvedWall.h"
#include "TrueOutlineVolume.h"
#include "WallAdapterSupport.h"
#include "kvge/KvGeCircArc3d.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbWindow.h"
#include "qelarch/QelDoorDisplay.h"
#include "qeldisplay/QelDispRepManager.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelbase/QelObjRelGraph.h"
#include "kvge/KvGeTol.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "qelprofile/QelGeSegment2d.h"
#include "volumod/Body.h"
#include "CurvedWallHoles.h"
#include "MissingMeasures.h"

namespace {
// Writes the anchor's saved opening end-cap style back when it goes out of scope, also
// after an exception (a write happens only when the value changed).
class EndcapStyleRestore {
public:
    EndcapStyleRestore(ZevaIfReveals* reveals, KvDbObjectId anchor) : mReveals(reveals), mAnchor(anchor) {
        (void)mReveals->getEndcapStyleId(mAnchor, mSaved); // none: a null id is put back
    }
    ~EndcapStyleRestore() {
        if (mArmed && mReveals->setEndcapStyleId(mAnchor, mSaved) != Korv::eOk)
            qzadapters::diagnostic(L"An opening's end-cap style could not be written back after measuring it.");
    }
    KvDbObjectId saved() const { return mSaved; }
    /// From now on the anchor may have changed: write the saved id back at the end.
    void arm() { mArmed = true; }
    EndcapStyleRestore(const EndcapStyleRestore&) = delete;
    EndcapStyleRestore& operator=(const EndcapStyleRestore&) = delete;

private:
    ZevaIfReveals* mReveals;
    KvDbObjectId mAnchor, mSaved;
    bool mArmed = false;
};

// The reveal adapter's body of the opening in the wall (drawing coordinates); false when it
// gives none. The anchor's opening end-cap style is cleared for the call and restored.
bool revealBody(QelDbOpeningBase* o, const QelDbWall* wall, Volumod::Body& body) {
    body.init(true);
    ZevaIfReveals* reveals = ZevaIfReveals::instance();
    KvArray<double> thicknesses, offsets;
    KvArray<void*> pieces;
    KvArray<int> indexes;
    bool made = false;
    try {
        EndcapStyleRestore restore(reveals, o->anchorId());
        // Without an end-cap style of its own the anchor has no reveals to give: the
        // sequence below would answer false, so it is not run.
        if (restore.saved().isNull()) return false;
        for (const QelWallComponent& c : wall->components()) {
            thicknesses.append(c.width);
            offsets.append(c.edgeOffset);
        }
        reveals->getFillingData(o);
        restore.arm();
        reveals->resetRevealEndcaps(o);
        made = reveals->getRevealBodies(o, wall->width(), thicknesses, offsets, body, pieces, indexes, true);
        reveals->resetRevealEndcaps(o);
    } catch (...) {
        made = false;
    }
    for (int i = 0; i < pieces.length(); ++i) delete static_cast<Volumod::Body*>(pieces[i]);
    if (!made) body.init(true);
    return made && !body.isNull();
}

// A hole in a curved wall is a prism along the opening's axis: a point of its outline u across
// the opening from the foot of the wall's axis meets a face's circle of radius R at the arc
// length R asin(u / R) from that foot. The face loses the outline unrolled there, by Green's
// theorem the integral of that arc length along the outline's rise. Coordinates are the
// opening's elevation (x across, z up); `foot` is the axis' x there.
double unrolledEdge(double x0, double z0, double x1, double z1, double foot, double r) {
    const double dz = z1 - z0;
    if (dz == 0.0) return 0.0;
    const double u0 = std::clamp(x0 - foot, -r, r), u1 = std::clamp(x1 - foot, -r, r), du = u1 - u0;
    if (std::fabs(du) < 1e-7 * r) return r * std::asin((u0 + u1) / (2.0 * r)) * dz;
    auto f = [r](double u) { return u * std::asin(u / r) + std::sqrt(std::max(0.0, r * r - u * u)); };
    return r * dz / du * (f(u1) - f(u0));
}

// An arc of an outline from p0 to p1 (its bulge the tangent of a quarter of its sweep): its
// centre, radius, the angle it starts at and its sweep (counter-clockwise positive).
struct OutlineArc {
    double cx, cz, rho, start, sweep;
};
OutlineArc outlineArc(const KvGePoint2d& p0, const KvGePoint2d& p1, double bulge) {
    const double dx = p1.x - p0.x, dy = p1.y - p0.y;
    const double sweep = 4.0 * std::atan(bulge), off = (1.0 - bulge * bulge) / (4.0 * bulge);
    const double cx = (p0.x + p1.x) / 2.0 - dy * off, cz = (p0.y + p1.y) / 2.0 + dx * off;
    return {cx, cz, std::hypot(p0.x - cx, p0.y - cz), std::atan2(p0.y - cz, p0.x - cx), sweep};
}

// The same along an arc of the outline.
double unrolledArc(const KvGePoint2d& p0, const KvGePoint2d& p1, double bulge, double foot, double r) {
    const auto [cx, cz, rho, start, sweep] = outlineArc(p0, p1, bulge);
    // Gauss-Legendre, five points on each of 32 equal pieces of the sweep.
    static constexpr double kNode[5] = {-0.9061798459386640, -0.5384693101056831, 0.0, 0.5384693101056831,
                                        0.9061798459386640};
    static constexpr double kWeight[5] = {0.2369268850561891, 0.4786286704993665, 0.5688888888888889,
                                          0.4786286704993665, 0.2369268850561891};
    constexpr int kPieces = 32;
    const double piece = sweep / kPieces;
    double sum = 0.0;
    for (int k = 0; k < kPieces; ++k)
        for (int i = 0; i < 5; ++i) {
            const double phi = start + piece * (k + 0.5 + 0.5 * kNode[i]);
            const double u = std::clamp(cx + rho * std::cos(phi) - foot, -r, r);
            sum += kWeight[i] * 0.5 * piece * r * std::asin(u / r) * rho * std::cos(phi);
        }
    return sum;
}

// The outline unrolled on the circle of radius r.
double unrolledOutline(const QelGeProfile& outline, double foot, double r) {
    double sum = 0.0;
    for (int i = 0; i < outline.numRings(); ++i) {
        const QelGeRing* ring = outline.ringAt(i);
        for (int k = 0; ring != nullptr && k < ring->numSegments(); ++k) {
            const QelGeSegment2d* seg = ring->segmentAt(k);
            const KvGePoint2d a = seg->startPoint(), b = seg->endPoint();
            if (seg->isArc() && seg->bulge() != 0.0) {
                sum += unrolledArc(a, b, seg->bulge(), foot, r);
            } else {
                sum += unrolledEdge(a.x, a.y, b.x, b.y, foot, r);
            }
        }
    }
    return std::fabs(sum);
}

} // namespace

namespace trueoutline {
// An outline of one ring as a closed polyline, its arcs in chords of at most 2 pi / 32,000 of
// sweep (as fine as the shapes' curves are measured) and its lines in 8,000 pieces over their
// whole length (the columns over each piece are summed by the midpoint rule); empty for none or
// several rings.
std::vector<std::pair<double, double>> outlinePoints(const QelGeProfile& outline) {
    std::vector<std::pair<double, double>> pts;
    const QelGeRing* ring = outline.numRings() == 1 ? outline.ringAt(0) : nullptr;
    double lines = 0.0;
    for (int k = 0; ring != nullptr && k < ring->numSegments(); ++k)
        if (const QelGeSegment2d* seg = ring->segmentAt(k); !seg->isArc() || seg->bulge() == 0.0)
            lines += seg->startPoint().distanceTo(seg->endPoint());
    for (int k = 0; ring != nullptr && k < ring->numSegments(); ++k) {
        const QelGeSegment2d* seg = ring->segmentAt(k);
        const KvGePoint2d a = seg->startPoint(), b = seg->endPoint();
        pts.emplace_back(a.x, a.y);
        if (!seg->isArc() || seg->bulge() == 0.0) {
            const int n = lines > 0.0 ? static_cast<int>(std::ceil(8000.0 * a.distanceTo(b) / lines)) : 1;
            for (int i = 1; i < n; ++i) pts.emplace_back(a.x + (b.x - a.x) * i / n, a.y + (b.y - a.y) * i / n);
            continue;
        }
        const OutlineArc arc = outlineArc(a, b, seg->bulge());
        const int n = std::max(16, static_cast<int>(std::ceil(std::fabs(arc.sweep) / (2.0 * M_PI) * 32000.0)));
        for (int i = 1; i < n; ++i) {
            const double phi = arc.start + arc.sweep * i / n;
            pts.emplace_back(arc.cx + arc.rho * std::cos(phi), arc.cz + arc.rho * std::sin(phi));
        }
    }
    return pts;
}
} // namespace trueoutline

namespace {
// The modeler's hole as a plain prism across the wall (opening coordinates): the loops of
// one of its two end faces, (x, z) points. Empty where the body is no such prism (splayed,
// rebated, cut at a corner) or its end face is not the outline's.
std::vector<std::vector<KvGePoint2d>> prismEnd(const Volumod::Body& hole, const QelGeProfile& outline) {
    std::vector<std::vector<KvGePoint2d>> loops;
    std::vector<const Volumod::Face*> ends;
    for (const Volumod::Face* f = hole.faceList(); f != nullptr; f = f->next())
        if (std::fabs(f->plane().normal().y) > 1.0 - 1e-9) ends.push_back(f);
    if (ends.size() != 2) return loops;
    // An end face's plane is n.p + d = 0 with n = (0, +-1, 0): it stands at y = -d n.y.
    const Volumod::Plane &p0 = ends[0]->plane(), &p1 = ends[1]->plane();
    const double area = ends[0]->area(), depth = std::fabs(p0.d() * p0.normal().y - p1.d() * p1.normal().y);
    const double shape = std::fabs(outline.area());
    if (std::fabs(area - ends[1]->area()) > 1e-9 * area ||
        std::fabs(hole.volume() - area * depth) > 1e-6 * area * depth || std::fabs(area - shape) > 1e-2 * shape)
        return loops;
    std::vector<std::vector<Volumod::Edge*>> edges;
    ends[0]->extractAllLoops(edges);
    for (const std::vector<Volumod::Edge*>& loop : edges) {
        loops.emplace_back();
        for (const Volumod::Edge* e : loop) loops.back().emplace_back(e->point().x, e->point().z);
    }
    return loops;
}

double unrolledLoops(const std::vector<std::vector<KvGePoint2d>>& loops, double foot, double r) {
    double sum = 0.0;
    for (const std::vector<KvGePoint2d>& loop : loops)
        for (size_t i = 0; i < loop.size(); ++i) {
            const KvGePoint2d& a = loop[i];
            const KvGePoint2d& b = loop[(i + 1) % loop.size()];
            sum += unrolledEdge(a.x, a.y, b.x, b.y, foot, r);
        }
    return std::fabs(sum);
}

// The nearest and farthest a curved ply's faceted body reaches from the centre (its corners
// lie on its circles).
std::pair<double, double> plyRadii(const Volumod::Body& ply, const KvGePoint3d& centre) {
    double inner = 1e300, outer = 0.0;
    for (const Volumod::Face* f = ply.faceList(); f != nullptr; f = f->next()) {
        std::vector<std::vector<Volumod::Edge*>> loops;
        f->extractAllLoops(loops);
        for (const std::vector<Volumod::Edge*>& loop : loops)
            for (const Volumod::Edge* e : loop) {
                const double r = std::hypot(e->point().x - centre.x, e->point().y - centre.y);
                inner = std::min(inner, r);
                outer = std::max(outer, r);
            }
    }
    return {inner, outer};
}

// Whether every corner of the hole lies, about the centre, within the angles the ply's
// corners sweep.
bool withinSweep(const Volumod::Body& hole, const Volumod::Body& ply, const KvGePoint3d& centre) {
    const Volumod::Point3d mid = hole.interval().mid();
    const double ref = std::atan2(mid.y - centre.y, mid.x - centre.x);
    auto span = [&](const Volumod::Body& body) {
        double lo = 1e300, hi = -1e300;
        for (const Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) {
            std::vector<std::vector<Volumod::Edge*>> loops;
            f->extractAllLoops(loops);
            for (const std::vector<Volumod::Edge*>& loop : loops)
                for (const Volumod::Edge* e : loop) {
                    const double a =
                        std::remainder(std::atan2(e->point().y - centre.y, e->point().x - centre.x) - ref, 2.0 * M_PI);
                    lo = std::min(lo, a);
                    hi = std::max(hi, a);
                }
        }
        return std::pair<double, double>(lo, hi);
    };
    const auto [holeLo, holeHi] = span(hole);
    const auto [plyLo, plyHi] = span(ply);
    return holeLo >= plyLo && holeHi <= plyHi && plyHi - plyLo < 2.0 * M_PI - 1e-6;
}

// What a ply of a curved wall (its faceted body, the wall's centre) loses to a hole that is no
// plain prism across the wall (a splayed or rebated one): `v` measured on the faceted ply, and
// where that is the hole's whole part between the ply's circles and heights, that part
// measured on the circles themselves.
double removedOnRing(double v, const Volumod::Body& hole, const Volumod::Body& ply, const KvGePoint3d& centre) {
    if (v <= 0.0 || hole.isNull() || ply.isNull()) return v;
    const auto [inner, outer] = plyRadii(ply, centre);
    const Volumod::Interval3d box = ply.interval();
    if (!(outer > inner) || box.isEmpty()) return v;
    // Only a hole that lies within the ply's sweep is taken on the circles (one the wall's end
    // or a neighbour cuts keeps the faceted figure); the heights are the ply's own.
    if (!withinSweep(hole, ply, centre)) return v;
    const double exact = holering::ringVolume(hole, centre, inner, outer, box.lower().z, box.upper().z);
    // The faceted figure misses the circles' segments by a few hundredths at most.
    return exact > 0.0 && std::fabs(v - exact) <= 5e-2 * exact ? exact : v;
}

// Whether the opening's settings ask for a hole that is no plain prism across the wall.
bool splayedOrRebated(const QelDbOpeningBase* o) {
    return o->splay() > 0.0 || (o->rebateWidth() > 0.0 && o->rebateDepth() > 0.0);
}

// Whether the host cut the hole (wall coordinates) as the plain prism of the outline all the same,
// as it does an outline that is not convex, splayed or rebated.
bool cutAsPrism(const Volumod::Body& hole, const QelGeProfile& outline, const KvGeMatrix3d& wallToOpening) {
    if (hole.isNull() || outline.isEmpty()) return false;
    Volumod::Body local(hole);
    local.transform(Volumod::Transf3d(wallToOpening));
    return !prismEnd(local, outline).empty();
}

// Whether the outline has an arc.
bool hasArcs(const QelGeProfile& outline) {
    for (int i = 0; i < outline.numRings(); ++i)
        for (int k = 0; outline.ringAt(i) != nullptr && k < outline.ringAt(i)->numSegments(); ++k)
            if (outline.ringAt(i)->segmentAt(k)->isArc() && outline.ringAt(i)->segmentAt(k)->bulge() != 0.0)
                return true;
    return false;
}

} // namespace

namespace curvedhole {

// What a ply between the radii of `ply` (its faceted body, the wall's centre `centre`, both in
// the wall's coordinates) loses to the prism `hole` on the outline's own arcs: the volume
// `v` measured on the chorded hole, and where that is the whole chorded prism through the ply,
// the integral over the ply's radii of the outline unrolled there (the modeler's measure of the
// ply's facets strays from the chorded prism by some 1e-5 where the outline is not convex).
double removedOnArcs(double v, const Volumod::Body& hole, const Volumod::Body& ply, const QelGeProfile& outline,
                     const KvGeMatrix3d& wallToOpening, const KvGePoint3d& centre) {
    if (v <= 0.0 || hole.isNull() || ply.isNull() || outline.isEmpty()) return v;
    Volumod::Body local(hole);
    local.transform(Volumod::Transf3d(wallToOpening));
    const std::vector<std::vector<KvGePoint2d>> end = prismEnd(local, outline);
    if (end.empty()) return v;
    const auto [inner, outer] = plyRadii(ply, centre);
    if (!(outer > inner)) return v;
    KvGePoint3d axis = centre;
    axis.transformBy(wallToOpening);
    const double foot = axis.x;
    // Simpson's rule over the ply's depth: both integrands are smooth in the radius.
    constexpr int kSteps = 16;
    double chorded = 0.0, exact = 0.0;
    for (int i = 0; i <= kSteps; ++i) {
        const double r = inner + (outer - inner) * i / kSteps;
        const double weight = i == 0 || i == kSteps ? 1.0 : (i % 2 != 0 ? 4.0 : 2.0);
        chorded += weight * unrolledLoops(end, foot, r);
        exact += weight * unrolledOutline(outline, foot, r);
    }
    const double h = (outer - inner) / kSteps / 3.0;
    chorded *= h;
    exact *= h;
    return std::fabs(v - chorded) <= 1e-3 * chorded ? exact : v;
}

void takeOutlineOnArcs(const QelGeProfile& outline, const Volumod::Body& local, double foot, QzArray<double>& left,
                       QzArray<double>& right, const std::vector<std::pair<double, double>>& radii) {
    const std::vector<std::vector<KvGePoint2d>> end = prismEnd(local, outline);
    if (end.empty()) return;
    auto take = [&](double& area, double r) {
        if (area <= 0.0 || r <= 0.0) return;
        const double chorded = unrolledLoops(end, foot, r);
        if (std::fabs(area - chorded) <= 1e-3 * chorded) area = unrolledOutline(outline, foot, r);
    };
    for (INT_PTR k = 0; k < left.GetSize() && k < right.GetSize() && k < static_cast<INT_PTR>(radii.size()); ++k) {
        take(left[k], radii[k].first);
        take(right[k], radii[k].second);
    }
}

} // namespace curvedhole

namespace {

// What a straight ply loses to an oval's prism of chords (`chorded` its end face's area, 0 for
// no plain oval), as the prism of the ellipse (`exact`) where the part is the whole prism
// through the ply; a hole the wall's top or a neighbour cuts keeps what the modeler measures.
double removedOnEllipse(double v, const Volumod::Body& removed, double chorded, double exact) {
    if (!(chorded > 0.0) || !(v > 0.0) || removed.isNull()) return v;
    const Volumod::Interval3d box = removed.interval();
    const double through = chorded * (box.upper().y - box.lower().y);
    return std::fabs(v - through) <= 1e-4 * through ? v * exact / chorded : v;
}

// A splayed hole's section across a straight wall is its outline widened by the same c on either side along
// the wall: for a convex outline of area A and height H it is A + 2cH. The modeler's hole has the outline's
// curve as chords, so its sections are A' + 2cH' with the chorded outline's A' and H', the narrowest of
// its end faces (where the splay has not begun). These are that end face's area and height; false when the
// hole has no two end faces across the wall.
bool chordedSection(const Volumod::Body& hole, double& area, double& height, double& low, double& high) {
    area = 1e300;
    int ends = 0;
    for (const Volumod::Face* f = hole.faceList(); f != nullptr; f = f->next()) {
        if (std::fabs(f->plane().normal().y) <= 1.0 - 1e-9 || !(f->area() < area)) {
            ends += std::fabs(f->plane().normal().y) > 1.0 - 1e-9 ? 1 : 0;
            continue;
        }
        ++ends;
        area = f->area();
        low = f->interval().lower().z;
        high = f->interval().upper().z;
    }
    height = high - low;
    return ends >= 2 && area < 1e300 && height > 0.0;
}

// What a straight ply (`ply` its body, both in the wall's coordinates) loses to a splayed hole of a curved
// outline (true area `area`, height `height`), `v` measured on the chorded hole: where the part is the hole's
// whole stretch through the ply, of depth t, v = A't + 2H' int c, so the true curve's At + 2H int c is
// At + (v - A't) H / H' (a hole without a splay is the prism At). A hole the wall's top, its foot or a neighbour
// cuts keeps what the modeler measures.
double removedOnTrueSplay(double v, const Volumod::Body& removed, const Volumod::Body& hole, const Volumod::Body& ply,
                          double area, double height) {
    if (!(v > 0.0) || !(area > 0.0) || removed.isNull() || hole.isNull() || ply.isNull()) return v;
    double chorded = 0.0, chordedHeight = 0.0, low = 0.0, high = 0.0;
    if (!chordedSection(hole, chorded, chordedHeight, low, high) || std::fabs(chordedHeight - height) > 1e-2 * height ||
        std::fabs(chorded - area) > 1e-2 * area)
        return v;
    const Volumod::Interval3d part = removed.interval(), whole = hole.interval(), slab = ply.interval();
    const double eps = 1e-9 * height;
    if (std::fabs(part.lower().z - low) > eps || std::fabs(part.upper().z - high) > eps ||
        whole.lower().x < slab.lower().x || whole.upper().x > slab.upper().x)
        return v;
    const double t = part.upper().y - part.lower().y;
    const double exact = area * t + (v - chorded * t) * height / chordedHeight;
    return std::fabs(exact - v) <= 1e-2 * v ? exact : v;
}

// Each ply's volume inside an arch's or an oval's hole that is rebated or that the wall's top cuts,
// on its true outline (the host's body has its curves as chords); empty where the hole is of no
// such kind or a ply does not hold it whole along the wall (a wall's end, a body modifier).
// `hole` and the gross plies stand in the wall's coordinates.
std::vector<double> onTrueOutline(const QelDbOpeningBase* o, const QelDbWall* wall, int shape,
                                  const Volumod::Body& hole, const KvArray<void*>& gross, const KvGeCircArc3d* arc,
                                  const KvGeMatrix3d& wallToOpening, const QelGeProfile& own) {
    std::vector<double> volumes;
    if (hole.isNull() || gross.length() == 0 || wall->numBodyModifiers() > 0 || wall->numSweepModifiers() > 0)
        return volumes;
    const Volumod::Transf3d toOpening(wallToOpening);
    Volumod::Body local(hole);
    local.transform(toOpening);
    const Volumod::Interval3d holeBox = local.interval();
    KvGePoint3d centre;
    if (arc != nullptr) {
        centre = arc->center();
        centre.transformBy(wallToOpening);
    }
    std::vector<trueoutline::Ply> plies;
    for (int k = 0; k < gross.length(); ++k) {
        const auto* g = static_cast<const Volumod::Body*>(gross[k]);
        if (g == nullptr || g->isNull()) return volumes;
        Volumod::Body ply(*g);
        ply.transform(toOpening);
        const Volumod::Interval3d box = ply.interval();
        if (box.isEmpty()) return volumes;
        if (arc != nullptr) {
            if (!withinSweep(hole, *g, arc->center())) return volumes;
            const auto [inner, outer] = plyRadii(*g, arc->center());
            plies.push_back({inner, outer, box.lower().z, box.upper().z});
        } else {
            if (box.lower().x > holeBox.lower().x || box.upper().x < holeBox.upper().x) return volumes;
            plies.push_back({box.lower().y, box.upper().y, box.lower().z, box.upper().z});
        }
    }
    if (!trueoutline::plyVolumes(o, wall, shape, local, arc != nullptr, centre, plies, volumes,
                                 trueoutline::outlinePoints(own)))
        volumes.clear();
    return volumes;
}

// The true outline's figure in place of the modeler's where both measure the same part: they
// differ by the chords' segments, a few tenths of a percent.
double takeTrueOutline(double v, const std::vector<double>& exact, int k) {
    if (k < 0 || static_cast<size_t>(k) >= exact.size() || !(v > 0.0) || !(exact[k] > 0.0)) return v;
    return std::fabs(exact[k] - v) <= 1e-2 * exact[k] ? exact[k] : v;
}


// The integral of f over [a, b] by 5-point Gauss on 64 equal steps: exact where a straight
// outline makes f a low polynomial between the cuts, and far below the shown figures' rounding
// where an arc bounds it. Stops early once f has set ok false.
template <class F>
double gaussAcross(double a, double b, const F& f, const bool& ok) {
    static const double nodes[] = {-0.9061798459386640, -0.5384693101056831, 0.0, 0.5384693101056831,
                                   0.9061798459386640};
    static const double weights[] = {0.2369268850561891, 0.4786286704993665, 0.5688888888888889, 0.4786286704993665,
                                     0.2369268850561891};
    const int steps = 64;
    double sum = 0.0;
    for (int i = 0; i < steps && ok; ++i) {
        const double lo = a + (b - a) * i / steps, hi = a + (b - a) * (i + 1) / steps;
        for (int j = 0; j < 5; ++j)
            sum += weights[j] * f((lo + hi) / 2.0 + (hi - lo) / 2.0 * nodes[j]) * (hi - lo) / 2.0;
    }
    return sum;
}

} // namespace

Korv::ErrorStatus ZevaIfFilling::getBody(Volumod::Body& body, QelDbWall** wallOut) {
    body.init(true);
    if (wallOut != nullptr) *wallOut = nullptr;
    QelDbOpeningBase* o = QelDbOpeningBase::cast(mObject);
    if (o == nullptr) return Korv::eWrongClass;
    double d = 0.0;
    if (Korv::ErrorStatus es = getWallDepth(o, d); es != Korv::eOk) return es;
    // A corner window measured in its connected wall takes that leg's own length there; a
    // leg of no length takes nothing of that wall.
    const std::unique_ptr<QelDbWindow> leg = connectedLeg(o);
    const bool noLeg = leg == nullptr && inConnectedWall(o);
    QelDbOpeningBase* const measured = leg != nullptr ? leg.get() : o;
    QelGeProfile outline;
    if (plainProfile(measured, outline) != Korv::eOk || outline.isEmpty()) return Korv::eNotApplicable;
    QelDbAnchor* anchor = nullptr;
    if (kvdbOpenObject(anchor, o->anchorId(), KvDb::kForRead) != Korv::eOk) return Korv::eDataMissing;
    const bool toWall = QelDbAnchorOpeningToWall::cast(anchor) != nullptr;
    anchor->close();
    if (!toWall) return Korv::eOk; // anchored to something else: no body
    QelDbWall* wall = nullptr;
    if (kvdbOpenObject(wall, wallIdOf(o), KvDb::kForRead) != Korv::eOk) return Korv::eDataMissing;
    // Built in drawing coordinates where the object stands, then taken into the wall's. The
    // reveal bodies follow the anchored window's own end caps, so a connected leg has none.
    if (!noLeg && (leg != nullptr || !revealBody(o, wall, body)) && !qzadapters::nearZero(std::fabs(d)) &&
        qelarch::extrudeElevationProfile(outline, 4.0 * d, body) == Korv::eOk && !body.isNull()) {
        // The outline four wall thicknesses deep, centred on the wall, where the object stands.
        body.transform(Volumod::Transf3d(measured->getEcs()));
    }
    cutAtCorner(o, body);
    if (!body.isNull()) body.transform(Volumod::Transf3d(wall->getEcs().inverse()));
    if (wallOut != nullptr) *wallOut = wall;
    else wall->close();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfFilling::getArea(QzArray<double>& left, QzArray<double>& right, QzArray<double>* volumes) {
    left.RemoveAll();
    right.RemoveAll();
    if (volumes != nullptr) volumes->RemoveAll();
    if (mObject == nullptr) return Korv::eDataMissing;
    QelDbOpeningBase* o = QelDbOpeningBase::cast(mObject);
    if (o == nullptr) return Korv::eWrongClass;
    if (wallIdOf(o).isNull()) {
        double plain = 0.0;
        qzadapters::MissingMeasures::take(getArea(o, plain), o, qzadapters::Measure::kArea);
        left.Add(plain);
        right.Add(plain);
        return Korv::eOk;
    }
    Volumod::Body body;
    QelDbWall* wall = nullptr;
    if (Korv::ErrorStatus es = getBody(body, &wall); es != Korv::eOk) return es;
    if (wall == nullptr) return Korv::eOk;
    Korv::ErrorStatus es = Korv::eOk;
    if (wall->baselineKind() == 1) {
        qzadapters::WallRelation relation;
        es = qzadapters::relateToWall(wall, body, relation);
        left = relation.left;
        right = relation.right;
        if (volumes != nullptr) *volumes = relation.volumes;
        takeEllipseOfAnOval(o, left, right, volumes);
        takeTrueCurve(o, body, left, right);
        takeTrueCurveAtCorner(o, wall, left, right);
        Volumod::Body open;
        if (es == Korv::eOk && legOnBodyAlone(o, wall) && openCornerBody(o, wall, open)) {
            // Measured as its volume is, on the wall's own faces: the corner's part past the joint
            // on each face as far as the wall still stands there (its top, a modifier).
            qzadapters::WallRelation past;
            es = qzadapters::relateToWall(wall, open, past);
            for (INT_PTR k = 0; k < left.GetSize() && k < past.left.GetSize(); ++k) left[k] += past.left[k];
            for (INT_PTR k = 0; k < right.GetSize() && k < past.right.GetSize(); ++k) right[k] += past.right[k];
        } else takeOpenCornerOnFaces(o, wall, left, right);
    } else {
        // The sides of a curved wall are no planes across the wall: the wall adapter sorts
        // the faces the filling shares with each component.
        std::vector<std::pair<double, double>> radii;
        es = sideAreasByFaces(wall, body, left, right, &radii);
        if (es == Korv::eOk) takeOutlineOnItsArcs(o, wall, body, left, right, radii);
    }
    wall->close();
    return es;
}

void ZevaIfFilling::takeEllipseOfAnOval(QelDbOpeningBase* o, QzArray<double>& left, QzArray<double>& right,
                                        QzArray<double>* volumes) {
    // The oval's hole is the prism of its polygon of chords. A side of a ply that shows the
    // whole hole takes the ellipse's area instead, and a ply both of whose sides do, the
    // prism of the ellipse through it; a hole cut by the wall's top or a neighbour keeps
    // what its faces measure.
    QelGeProfile outline;
    if (connectedLeg(o) != nullptr || inConnectedWall(o) || splayedOrRebated(o) || !trueOval(o) ||
        plainProfile(o, outline) != Korv::eOk || outline.isEmpty())
        return;
    const double chorded = std::fabs(outline.area()), exact = qzadapters::ellipseArea(o->width(), o->height());
    if (!(chorded > 0.0)) return;
    auto whole = [&](double area) { return area > 0.0 && std::fabs(area - chorded) <= 1e-6 * chorded; };
    for (INT_PTR k = 0; k < left.GetSize() && k < right.GetSize(); ++k) {
        const bool both = whole(left[k]) && whole(right[k]);
        if (whole(left[k])) left[k] = exact;
        if (whole(right[k])) right[k] = exact;
        if (both && volumes != nullptr && k < volumes->GetSize()) (*volumes)[k] *= exact / chorded;
    }
}

void ZevaIfFilling::takeTrueCurve(QelDbOpeningBase* o, const Volumod::Body& body, QzArray<double>& left,
                                  QzArray<double>& right) {
    // An arch's or outline's filling body is its outline's prism (a splay is the reveals' and is
    // not deducted from the faces), with the curve as chords; so is a splayed oval's (a plain
    // oval's sides take the ellipse by themselves). A side that shows that
    // whole prism's end takes the outline's true area; one the wall's top, a neighbour or an
    // end cap cuts keeps what its faces measure.
    const double exact = connectedLeg(o) != nullptr || inConnectedWall(o) ? 0.0 : curveArea(o);
    if (!(exact > 0.0) || body.isNull()) return;
    double chorded = 0.0;
    for (const Volumod::Face* f = body.faceList(); f != nullptr; f = f->next())
        if (std::fabs(f->plane().normal().y) > 1.0 - 1e-9) chorded = std::max(chorded, f->area());
    if (!(chorded > 0.0) || std::fabs(chorded - exact) > 1e-2 * exact) return;
    auto whole = [&](double& area) {
        if (area > 0.0 && std::fabs(area - chorded) <= 1e-6 * chorded) area = exact;
    };
    for (INT_PTR k = 0; k < left.GetSize() && k < right.GetSize(); ++k) {
        whole(left[k]);
        whole(right[k]);
    }
}

void ZevaIfFilling::takeTrueCurveAtCorner(QelDbOpeningBase* o, const QelDbWall* wall, QzArray<double>& left,
                                          QzArray<double>& right) {
    const QelDbWindow* window = QelDbWindow::cast(o);
    if (window == nullptr || wall == nullptr || !window->isCornerWindow() || mOwnerId.isNull() || splayedOrRebated(o) ||
        (o->rebateWidth() > 0.0 && o->rebateDepth() > 0.0))
        return;
    const std::unique_ptr<QelDbWindow> leg = connectedLeg(o);
    if (leg == nullptr && inConnectedWall(o)) return;
    QelGeProfile outline;
    if (plainProfile(leg != nullptr ? leg.get() : o, outline) != Korv::eOk || !hasArcs(outline)) return;
    const double whole = std::fabs(outline.area()), width = leg != nullptr ? leg->width() : o->width();
    // On one side: the outline on the leg's side of the vertical line where the plane halving
    // the corner crosses it. A side that measured otherwise (the wall's top, a neighbour or an
    // end cap cut the hole) keeps its faces.
    auto onSide = [&](double faceY, double& area) {
        double x = 0.0;
        bool keepBelow = true;
        if (!(area > 0.0) || !legCutOnFace(o, wall, faceY, x, keepBelow)) return;
        double exact = whole;
        if (keepBelow ? x < width : x > 0.0) {
            // clipByLine keeps the right of the directed line: downwards keeps x below it.
            const KvGePoint2d low(x, -1.0), high(x, 1.0 + o->height());
            std::unique_ptr<QelGeProfile> kept(keepBelow ? outline.clipByLine(high, low)
                                                         : outline.clipByLine(low, high));
            exact = kept == nullptr ? 0.0 : std::fabs(kept->area());
        }
        if (exact > 0.0 && std::fabs(area - exact) <= 1e-2 * exact) area = exact;
    };
    const std::vector<QelWallComponent>& comps = wall->components();
    for (INT_PTR k = 0; k < left.GetSize() && k < right.GetSize() && k < static_cast<INT_PTR>(comps.size()); ++k) {
        const QelWallComponent& c = comps[static_cast<size_t>(k)];
        onSide(c.edgeOffset + c.width, left[k]);
        onSide(c.edgeOffset, right[k]);
    }
}

void ZevaIfFilling::takeOpenCornerOnFaces(QelDbOpeningBase* o, const QelDbWall* wall, QzArray<double>& left,
                                          QzArray<double>& right) {
    const QelDbWindow* window = QelDbWindow::cast(o);
    if (window == nullptr || wall == nullptr || !window->isCornerWindow() || mOwnerId.isNull()) return;
    const std::unique_ptr<QelDbWindow> leg = connectedLeg(o);
    if (leg == nullptr && inConnectedWall(o)) return;
    QelGeProfile outline;
    if (plainProfile(leg != nullptr ? leg.get() : o, outline) != Korv::eOk || outline.numRings() != 1) return;
    const double whole = std::fabs(outline.area()), width = leg != nullptr ? leg->width() : o->width();
    double x0 = 0.0;
    bool keepBelow = true;
    if (!(whole > 0.0) || !legCutOnFace(o, wall, 0.0, x0, keepBelow)) return;
    // The leg's hole ends at the joint; on a side where the mitre lies beyond it the wall is open
    // on to the mitre as high as the outline's edge on the joint's line stands.
    const double jointX = keepBelow ? width : 0.0;
    double jointLow = 1e300, jointHigh = -1e300;
    for (const auto& p : trueoutline::outlinePoints(outline))
        if (std::fabs(p.first - jointX) <= 1e-9 * std::max(1.0, width)) {
            jointLow = std::min(jointLow, p.second);
            jointHigh = std::max(jointHigh, p.second);
        }
    if (!(jointHigh > jointLow)) return;
    auto onSide = [&](double faceY, double& area) {
        double x = 0.0;
        bool below = true;
        // A side the wall's top, a neighbour or an end cap cut keeps what its faces measure.
        if (!(area > 0.0) || std::fabs(area - whole) > 1e-2 * whole || !legCutOnFace(o, wall, faceY, x, below)) return;
        if (keepBelow ? x > width : x < 0.0) area += std::fabs(x - jointX) * (jointHigh - jointLow);
    };
    const std::vector<QelWallComponent>& comps = wall->components();
    for (INT_PTR k = 0; k < left.GetSize() && k < right.GetSize() && k < static_cast<INT_PTR>(comps.size()); ++k) {
        const QelWallComponent& c = comps[static_cast<size_t>(k)];
        onSide(c.edgeOffset + c.width, left[k]);
        onSide(c.edgeOffset, right[k]);
    }
}

Korv::ErrorStatus ZevaIfFilling::cornerLegVolumes(QelDbOpeningBase* o, double& total, QzArray<double>& volumes) {
    total = 0.0;
    volumes.RemoveAll();
    const QelDbWindow* window = QelDbWindow::cast(o);
    if (window == nullptr || !window->isCornerWindow()) return Korv::eWrongClass;
    if (mOwnerId.isNull()) {
        // The window as a whole: its leg in each wall of the corner.
        const QelCornerWindowRecord& r = window->cornerRecord();
        Korv::ErrorStatus first = Korv::eOk;
        for (const KvDbObjectId& owner : {r.currentWallId, r.connectedWallId}) {
            if (owner.isNull()) continue;
            double part = 0.0;
            QzArray<double> plies;
            mOwnerId = owner;
            const Korv::ErrorStatus es = cornerLegVolumes(o, part, plies);
            mOwnerId = KvDbObjectId();
            if (es != Korv::eOk && first == Korv::eOk) first = es;
            total += part;
        }
        volumes.Add(total);
        return first;
    }
    if (QelDbWall* wall = nullptr; kvdbOpenObject(wall, wallIdOf(o), KvDb::kForRead) == Korv::eOk) {
        const bool onOutline = legVolumesOnOutline(o, wall, volumes);
        wall->close();
        if (onOutline) {
            for (INT_PTR k = 0; k < volumes.GetSize(); ++k) total += volumes[k];
            return Korv::eOk;
        }
    }
    // A leg the wall does not hold whole (its top, a body modifier): what the modeler's leg, cut
    // at the corner, shares with each component.
    Volumod::Body body;
    QelDbWall* wall = nullptr;
    if (Korv::ErrorStatus es = getBody(body, &wall); es != Korv::eOk) return es;
    if (wall == nullptr) return Korv::eOk;
    qzadapters::WallRelation relation;
    Korv::ErrorStatus es = body.isNull() ? Korv::eOk : qzadapters::relateToWall(wall, body, relation);
    volumes = relation.volumes;
    // The host's wall also loses its mitred end past the joint between the heights of the leg's
    // edge there (no post of wall stands in the corner).
    if (Volumod::Body open; es == Korv::eOk && openCornerBody(o, wall, open)) {
        qzadapters::WallRelation past;
        es = qzadapters::relateToWall(wall, open, past);
        for (INT_PTR k = 0; k < volumes.GetSize() && k < past.volumes.GetSize(); ++k) volumes[k] += past.volumes[k];
    }
    wall->close();
    for (INT_PTR k = 0; k < volumes.GetSize(); ++k) total += volumes[k];
    return es;
}

bool ZevaIfFilling::legCutsAcross(const QelDbOpeningBase* o, const QelDbWall* wall, const QelWallComponent& c,
                                  const std::vector<double>& corners, std::vector<double>& cuts) const {
    const double y0 = c.edgeOffset, y1 = c.edgeOffset + c.width;
    double xa = 0.0, xb = 0.0;
    bool below = true;
    if (!legCutOnFace(o, wall, y0, xa, below) || !legCutOnFace(o, wall, y1, xb, below)) return false;
    // The cut moves linearly with the depth, so it passes a corner at one depth.
    cuts.assign({y0, y1});
    for (const double at : corners)
        if ((xa - at) * (xb - at) < 0.0) cuts.push_back(y0 + (y1 - y0) * (at - xa) / (xb - xa));
    return true;
}

bool ZevaIfFilling::legSteps(const QelDbOpeningBase* o, const QelDbWall* wall, bool convex, LegSteps& steps) const {
    steps = LegSteps();
    double first = 0.0, second = 0.0;
    wall->faceOffsets(first, second);
    const double span = std::fabs(second - first);
    steps.splayed = o->splay() > 0.0 && span > 0.0 && convex;
    steps.rebated = o->rebateWidth() > 0.0 && o->rebateDepth() > 0.0 && span > 0.0 && convex;
    if (!steps.splayed && !steps.rebated) return true;
    // The window's own faces are its current wall's; the connected wall's face on the same side
    // of the corner stands for each.
    const QelDbWindow* window = QelDbWindow::cast(o);
    if (window == nullptr) return false;
    const QelCornerWindowRecord& record = window->cornerRecord();
    bool ownsSecondInside = false, secondInside = false;
    if (!secondFaceInsideCorner(o, wall, secondInside)) return false;
    if (wall->objectId() != record.currentWallId) {
        QelDbWall* current = nullptr;
        if (kvdbOpenObject(current, record.currentWallId, KvDb::kForRead) != Korv::eOk) return false;
        const bool mapped = secondFaceInsideCorner(o, current, ownsSecondInside);
        current->close();
        if (!mapped) return false;
    } else ownsSecondInside = secondInside;
    auto faceOf = [&](bool onWindowsSecond) {
        return (onWindowsSecond == ownsSecondInside) == secondInside ? second : first;
    };
    if (steps.splayed) {
        steps.splayFace = faceOf(o->splayOnSecondFace());
        const double depth = o->splayDepth() > 0.0 && o->splayDepth() < span ? o->splayDepth() : span;
        steps.splayStart = steps.splayFace + (steps.splayFace == second ? -1.0 : 1.0) * depth;
        if (steps.rebated && (o->rebateOnSecondFace() == o->splayOnSecondFace() ||
                              depth + std::min(o->rebateDepth(), span) > span + 1e-9))
            steps.rebated = false;
    }
    if (steps.rebated) {
        steps.rebateFace = faceOf(o->rebateOnSecondFace());
        steps.rebateEnd =
            steps.rebateFace + (steps.rebateFace == second ? -1.0 : 1.0) * std::min(o->rebateDepth(), span);
    }
    return true;
}

bool ZevaIfFilling::legOnBodyAlone(QelDbOpeningBase* o, const QelDbWall* wall) {
    if (wall->numBodyModifiers() > 0 || wall->numSweepModifiers() > 0) return true;
    // Only a leg standing upright within the wall's base and top is measured on its outline alone.
    const KvGeMatrix3d own = o->getEcs(), host = wall->getEcs();
    const double sill = (own * KvGePoint3d::kOrigin).z - (host * KvGePoint3d::kOrigin).z;
    const double eps = 1e-9 * std::max(1.0, wall->baseHeight());
    return (own * KvGeVector3d::kZAxis).z < 1.0 - 1e-9 || (host * KvGeVector3d::kZAxis).z < 1.0 - 1e-9 || sill < -eps ||
           sill + o->height() > wall->baseHeight() + eps;
}

bool ZevaIfFilling::openCornerBody(QelDbOpeningBase* o, const QelDbWall* wall, Volumod::Body& box) {
    box.init(true);
    const QelDbWindow* window = QelDbWindow::cast(o);
    if (window == nullptr || wall == nullptr || wall->baselineKind() != 1 || !window->isCornerWindow() ||
        mOwnerId.isNull())
        return false;
    const std::unique_ptr<QelDbWindow> leg = connectedLeg(o);
    if (leg == nullptr && inConnectedWall(o)) return false;
    QelDbOpeningBase* const measured = leg != nullptr ? leg.get() : o;
    QelGeProfile outline;
    double depth = 0.0, x0 = 0.0;
    bool keepBelow = true;
    if (plainProfile(measured, outline) != Korv::eOk || outline.isEmpty() || getWallDepth(o, depth) != Korv::eOk ||
        !(depth > 0.0) || !legCutOnFace(o, wall, 0.0, x0, keepBelow))
        return false;
    // As the host opens the corner: the outline's edge on the joint's line, as high as it stands
    // there, swept from the joint away from the leg through the whole wall.
    const double width = leg != nullptr ? leg->width() : o->width();
    const double jointX = keepBelow ? width : 0.0;
    double low = 1e300, high = -1e300;
    for (const auto& p : trueoutline::outlinePoints(outline))
        if (std::fabs(p.first - jointX) <= 1e-9 * std::max(1.0, width)) {
            low = std::min(low, p.second);
            high = std::max(high, p.second);
        }
    // How far past the joint the mitre lies on the wall's faces: no farther does the wall reach.
    double first = 0.0, second = 0.0, past = 0.0;
    wall->faceOffsets(first, second);
    for (const double faceY : {first, second}) {
        double x = 0.0;
        bool below = true;
        if (!legCutOnFace(o, wall, faceY, x, below)) return false;
        past = std::max(past, keepBelow ? x - jointX : jointX - x);
    }
    if (!(high > low) || !(past > 1e-9)) return false;
    const double reach = 8.0 * depth + 1.0;
    box = Volumod::Body::box(Volumod::Point3d(keepBelow ? jointX : jointX - reach, -reach, low),
                             Volumod::Vector3d(reach, 2.0 * reach, high - low));
    box.transform(Volumod::Transf3d(measured->getEcs()));
    // Kept whole, the box would take the wall's end on the corner's inner side as well.
    if (!cutAtCorner(o, box) || box.isNull()) {
        box.init(true);
        return false;
    }
    box.transform(Volumod::Transf3d(wall->getEcs().inverse()));
    // The take-off's component bodies end square at the joint, so the part past it is measured on
    // the wall's own section just before the joint: the box moved back along the wall by as far
    // as the mitre lies past the joint. A move along the wall leaves its faces' figures as they are.
    const Volumod::Interval3d extent = box.interval();
    if (extent.isEmpty()) return false;
    const bool atEnd = (extent.lower().x + extent.upper().x) / 2.0 > wall->length() / 2.0;
    box.transform(Volumod::Transf3d(KvGeMatrix3d::translation(KvGeVector3d(atEnd ? -past : past, 0.0, 0.0))));
    return true;
}

bool ZevaIfFilling::legVolumesOnOutline(QelDbOpeningBase* o, const QelDbWall* wall, QzArray<double>& volumes) {
    volumes.RemoveAll();
    if (wall->baselineKind() != 1 || legOnBodyAlone(o, wall)) return false;
    QelDbAnchor* anchor = nullptr;
    if (kvdbOpenObject(anchor, o->anchorId(), KvDb::kForRead) != Korv::eOk) return false;
    const bool toWall = QelDbAnchorOpeningToWall::cast(anchor) != nullptr;
    anchor->close();
    const std::unique_ptr<QelDbWindow> leg = connectedLeg(o);
    QelGeProfile outline;
    if (!toWall || (leg == nullptr && inConnectedWall(o)) ||
        plainProfile(leg != nullptr ? leg.get() : o, outline) != Korv::eOk || outline.numRings() != 1)
        return false;
    const double width = leg != nullptr ? leg->width() : o->width();
    std::vector<double> corners{0.0, width};
    const QelGeRing* ring = outline.ringAt(0);
    for (int k = 0; k < ring->numSegments(); ++k) corners.push_back(ring->segmentAt(k)->startPoint().x);
    // The side the mitre keeps is the joint's; the free jamb stands at the other end of the leg.
    double x0 = 0.0;
    bool keepBelow = true;
    if (!legCutOnFace(o, wall, 0.0, x0, keepBelow)) return false;
    const double toFree = keepBelow ? -1.0 : 1.0;

    // A splay or a rebate is taken as the host cuts it for a straight window of a convex outline
    // (another keeps the plain prism), but only at the leg's free jamb: at the joint the glass
    // turns and there is no jamb to splay or rebate. At the depth y from its face the splay
    // widens the outline along the wall by c(y) at the free jamb, every point keeping its height,
    // which adds c(y) times the outline's height as long as the mitre stays on the joint's side
    // of the free jamb's highest and lowest points. Over its depth the rebate narrows the outline
    // from the free jamb (and the sill with 3 sides, the head too with 4) by its width.
    const std::vector<std::pair<double, double>> fine = trueoutline::outlinePoints(outline);
    bool convex = fine.size() >= 3;
    double turn = 0.0, low = 1e300, high = -1e300;
    for (size_t i = 0; i < fine.size() && convex; ++i) {
        const auto& a = fine[i];
        const auto& b = fine[(i + 1) % fine.size()];
        const auto& c = fine[(i + 2) % fine.size()];
        const double t = (b.first - a.first) * (c.second - b.second) - (b.second - a.second) * (c.first - b.first);
        if (turn == 0.0 && std::fabs(t) > 1e-12) turn = t;
        if (t * turn < -1e-12) convex = false;
        low = std::min(low, a.second);
        high = std::max(high, a.second);
    }
    // How far towards the free end the free side reaches at the outline's top and at its foot (the
    // lesser of the two), along the direction from the joint to the free end.
    double freeSide = 1e300;
    for (const double level : {low, high}) {
        double atLevel = -1e300;
        for (const auto& p : fine)
            if (std::fabs(p.second - level) <= 1e-7) atLevel = std::max(atLevel, toFree * p.first);
        freeSide = std::min(freeSide, atLevel);
    }
    LegSteps steps;
    if (!legSteps(o, wall, convex, steps)) return false;
    const bool splayed = steps.splayed;
    bool rebated = steps.rebated;
    const double splayFace = steps.splayFace, splayStart = steps.splayStart, rebateFace = steps.rebateFace,
                 rebateEnd = steps.rebateEnd;
    std::unique_ptr<QelGeProfile> narrowed;
    if (rebated) {
        const double w = o->rebateWidth();
        std::vector<KvGeVector2d> shifts{KvGeVector2d(-toFree * w, 0.0)};
        if (o->rebateSides() >= 3) shifts.emplace_back(0.0, w);
        if (o->rebateSides() >= 4) shifts.emplace_back(0.0, -w);
        narrowed.reset(outline.clone());
        for (const KvGeVector2d& v : shifts) {
            QelGeProfile moved(outline);
            moved.translateBy(v);
            std::unique_ptr<QelGeProfile> kept(narrowed == nullptr ? nullptr : narrowed->intersect(moved));
            narrowed = std::move(kept);
            if (narrowed == nullptr || narrowed->isEmpty() || !(std::fabs(narrowed->area()) > 0.0)) break;
        }
        // A rebate that closes the outline leaves the hole without one.
        if (narrowed == nullptr || narrowed->isEmpty() || !(std::fabs(narrowed->area()) > 0.0)) rebated = false;
        else {
            const QelGeRing* inner = narrowed->numRings() == 1 ? narrowed->ringAt(0) : nullptr;
            if (inner == nullptr) return false;
            for (int k = 0; k < inner->numSegments(); ++k) corners.push_back(inner->segmentAt(k)->startPoint().x);
        }
    }
    auto between = [](double y, double a, double b) { return y >= std::min(a, b) && y <= std::max(a, b); };
    // Past the joint the hole runs on to the mitre, so that no post of wall stands in the corner:
    // the outline's edge on the joint's line, as high as it stands there, swept along the wall.
    const double jointX = keepBelow ? width : 0.0;
    double jointLow = 1e300, jointHigh = -1e300;
    for (const auto& p : fine)
        if (std::fabs(p.first - jointX) <= 1e-9 * std::max(1.0, width)) {
            jointLow = std::min(jointLow, p.second);
            jointHigh = std::max(jointHigh, p.second);
        }
    const double jointEdge = jointHigh > jointLow ? jointHigh - jointLow : 0.0;
    auto clippedOf = [&](const QelGeProfile& p, double x) {
        const double all = std::fabs(p.area());
        if (keepBelow ? x >= width : x <= 0.0) return all + std::fabs(x - jointX) * jointEdge;
        if (keepBelow ? x <= 0.0 : x >= width) return 0.0;
        const KvGePoint2d lo(x, -1.0), hi(x, 1.0 + o->height());
        std::unique_ptr<QelGeProfile> kept(keepBelow ? p.clipByLine(hi, lo) : p.clipByLine(lo, hi));
        return kept == nullptr ? 0.0 : std::fabs(kept->area());
    };
    bool ok = true;
    auto section = [&](double faceY) {
        double x = 0.0;
        bool below = true;
        if (!legCutOnFace(o, wall, faceY, x, below)) {
            ok = false;
            return 0.0;
        }
        if (rebated && between(faceY, rebateFace, rebateEnd)) return clippedOf(*narrowed, x);
        double area = clippedOf(outline, x);
        if (splayed && between(faceY, splayFace, splayStart)) {
            if (!(toFree * x < freeSide)) ok = false;
            area += o->splay() * std::fabs(faceY - splayStart) / std::fabs(splayFace - splayStart) * (high - low);
        }
        return area;
    };
    auto gauss = [&](double a, double b) { return gaussAcross(a, b, section, ok); };
    // Across each component the leg's section, clipped where the plane halving the corner crosses
    // the line at that depth, is integrated over the depth. The crossing moves linearly with the
    // depth, so the depth is split where it passes a jamb (the outline stands whole or not at all
    // beyond) or a corner of the outline (the clipped area bends there), and where a splay or a
    // rebate begins, and each piece summed by Gauss' rule on short steps: exact on straight edges,
    // and on an arc exact to far below a cent even at its root-like end on a sill.
    for (const QelWallComponent& c : wall->components()) {
        const double y0 = c.edgeOffset, y1 = c.edgeOffset + c.width;
        std::vector<double> cuts;
        if (!legCutsAcross(o, wall, c, corners, cuts)) return false;
        for (const double at : {splayStart, rebateEnd})
            if ((splayed || rebated) && at > std::min(y0, y1) && at < std::max(y0, y1)) cuts.push_back(at);
        std::sort(cuts.begin(), cuts.end());
        double v = 0.0;
        for (size_t i = 0; i + 1 < cuts.size() && ok; ++i) v += gauss(cuts[i], cuts[i + 1]);
        if (!ok) return false;
        volumes.Add(v);
    }
    return true;
}

bool ZevaIfFilling::legReveals(QelDbOpeningBase* o, const QelDbWall* wall, double bandLo, double bandHi,
                               QzArray<double>& inner, QzArray<double>& outer) {
    inner.RemoveAll();
    outer.RemoveAll();
    if (wall->baselineKind() != 1 || wall->numBodyModifiers() > 0 || wall->numSweepModifiers() > 0) return false;
    const std::unique_ptr<QelDbWindow> leg = connectedLeg(o);
    QelGeProfile outline;
    if ((leg == nullptr && inConnectedWall(o)) || plainProfile(leg != nullptr ? leg.get() : o, outline) != Korv::eOk ||
        outline.numRings() != 1)
        return false;
    const double width = leg != nullptr ? leg->width() : o->width();
    double x0 = 0.0;
    bool keepBelow = true;
    if (!legCutOnFace(o, wall, 0.0, x0, keepBelow)) return false;
    // The mitre keeps the joint's side: the joint is the leg's end above the cut, or below it.
    const double jointX = keepBelow ? width : 0.0;
    std::vector<double> corners{0.0, width};
    const QelGeRing* ring = outline.ringAt(0);
    for (int k = 0; k < ring->numSegments(); ++k) corners.push_back(ring->segmentAt(k)->startPoint().x);
    // A splayed or rebated leg is lined here only as a rectangle (the host splays and rebates it at
    // its free jamb only); another such leg is left to the modeler's hole.
    const bool shaped = splayedOrRebated(o);
    double bx0 = 1e300, bx1 = -1e300, bz0 = 1e300, bz1 = -1e300;
    LegSteps steps;
    if (shaped) {
        if (ring->numSegments() != 4) return false;
        for (int k = 0; k < 4; ++k) {
            const QelGeSegment2d* seg = ring->segmentAt(k);
            if (seg->isArc() && seg->bulge() != 0.0) return false;
            const KvGePoint2d p = seg->startPoint();
            bx0 = std::min(bx0, p.x);
            bx1 = std::max(bx1, p.x);
            bz0 = std::min(bz0, p.y);
            bz1 = std::max(bz1, p.y);
        }
        const double box = (bx1 - bx0) * (bz1 - bz0);
        if (!(box > 0.0) || std::fabs(std::fabs(outline.area()) - box) > 1e-9 * box || !legSteps(o, wall, true, steps))
            return false;
    }
    const double toFree = keepBelow ? -1.0 : 1.0;
    if (steps.rebated) corners.push_back((keepBelow ? bx0 : bx1) - toFree * o->rebateWidth());
    auto between = [](double y, double a, double b) { return y >= std::min(a, b) && y <= std::max(a, b); };
    // A rectangle leg's section at a depth, cut at the mitre's `x` there: from its free jamb (moved
    // out by the splay, every point keeping its height; in by the rebate's width) to the joint's
    // end or the mitre, between its sill and head (with 3 rebated sides the sill raised by the
    // width, with 4 the head lowered too). The slant is the splayed jamb's length per unit of depth.
    struct Section {
        double along = 0.0, low = 0.0, high = 0.0, slant = 1.0;
    };
    auto sectionAt = [&](double faceY, double x, bool rebateSide) {
        Section s;
        s.low = bz0;
        s.high = bz1;
        double freeX = keepBelow ? bx0 : bx1;
        const double jointEnd = keepBelow ? std::min(bx1, x) : std::max(bx0, x);
        if (steps.splayed && between(faceY, steps.splayFace, steps.splayStart)) {
            const double depth = std::fabs(steps.splayFace - steps.splayStart);
            freeX += toFree * o->splay() * std::fabs(faceY - steps.splayStart) / depth;
            s.slant = std::sqrt(1.0 + o->splay() * o->splay() / (depth * depth));
        } else if (rebateSide) {
            const double w = o->rebateWidth();
            freeX -= toFree * w;
            if (o->rebateSides() >= 3) s.low += w;
            if (o->rebateSides() >= 4) s.high -= w;
        }
        s.along = s.high > s.low ? std::max(0.0, toFree * (freeX - jointEnd)) : 0.0;
        return s;
    };
    // The hole's lining at a depth: the outline's sides on the leg's side of the mitre, less what
    // stands on the mitre itself or on the joint's line across the leg (the glass turns there:
    // no jamb to line). The hole's sides stand square to the face, so the lining is the length
    // of those sides integrated over the depth.
    bool ok = true;
    auto lining = [&](double faceY) {
        double x = 0.0;
        bool below = true;
        if (!legCutOnFace(o, wall, faceY, x, below)) {
            ok = false;
            return 0.0;
        }
        if (shaped) {
            // The mitre reaching the free jamb where the splay widens it is left to the modeler.
            if (steps.splayed && between(faceY, steps.splayFace, steps.splayStart) &&
                !(toFree * x < toFree * (keepBelow ? bx0 : bx1))) {
                ok = false;
                return 0.0;
            }
            const Section s = sectionAt(faceY, x, steps.rebated && between(faceY, steps.rebateFace, steps.rebateEnd));
            return s.along > 0.0 ? 2.0 * s.along + (s.high - s.low) * s.slant : 0.0;
        }
        if (keepBelow ? x <= 0.0 : x >= width) return 0.0;
        std::unique_ptr<QelGeProfile> kept;
        if (keepBelow ? x < width : x > 0.0) {
            const KvGePoint2d lo(x, -1.0), hi(x, 1.0 + o->height());
            kept.reset(keepBelow ? outline.clipByLine(hi, lo) : outline.clipByLine(lo, hi));
            if (kept == nullptr || kept->isEmpty()) return 0.0;
        }
        const QelGeProfile& p = kept != nullptr ? *kept : outline;
        double length = 0.0;
        for (int r = 0; r < p.numRings(); ++r) {
            const QelGeRing* one = p.ringAt(r);
            for (int k = 0; one != nullptr && k < one->numSegments(); ++k) {
                const QelGeSegment2d* seg = one->segmentAt(k);
                const KvGePoint2d a = seg->startPoint(), b = seg->endPoint();
                const bool onLine = !seg->isArc() || seg->bulge() == 0.0;
                auto across = [&](double at) {
                    return onLine && std::fabs(a.x - at) <= 1e-9 && std::fabs(b.x - at) <= 1e-9;
                };
                if (across(jointX) || (kept != nullptr && across(x))) continue;
                length += seg->length();
            }
        }
        return length;
    };
    auto gauss = [&](double a, double b) { return gaussAcross(a, b, lining, ok); };
    // Split at the wall's middle (the joint lies on it): the half below it is the inner one, as
    // for a window that is no corner window; the frame's band is left out.
    double first = 0.0, second = 0.0;
    wall->faceOffsets(first, second);
    const double middle = (first + second) / 2.0;
    for (const QelWallComponent& c : wall->components()) {
        const double y0 = c.edgeOffset, y1 = c.edgeOffset + c.width;
        std::vector<double> cuts;
        if (!legCutsAcross(o, wall, c, corners, cuts)) return false;
        for (const double at : {middle, bandLo, bandHi})
            if (at > y0 && at < y1) cuts.push_back(at);
        for (const double at : {steps.splayStart, steps.rebateEnd})
            if ((steps.splayed || steps.rebated) && at > std::min(y0, y1) && at < std::max(y0, y1)) cuts.push_back(at);
        std::sort(cuts.begin(), cuts.end());
        double in = 0.0, out = 0.0;
        for (size_t i = 0; i + 1 < cuts.size() && ok; ++i) {
            const double mid = (cuts[i] + cuts[i + 1]) / 2.0;
            if (bandHi > bandLo && mid > bandLo && mid < bandHi) continue;
            (mid < middle ? in : out) += gauss(cuts[i], cuts[i + 1]);
        }
        if (!ok) return false;
        if (steps.rebated) {
            // The rebate's step: the outline less the narrowed one, on the plane where the rebate
            // ends, in the component whose material stands in front of it (towards the rebate's
            // face), on the side of the middle the hole behind it lies; none where the frame's
            // band stands behind it.
            const double toFace = steps.rebateFace > steps.rebateEnd ? 1.0 : -1.0;
            const double front = steps.rebateEnd + toFace * 1e-9, behind = steps.rebateEnd - toFace * 1e-9;
            double x = 0.0;
            bool below = true;
            if (between(front, y0, y1) && !(bandHi > bandLo && behind > bandLo && behind < bandHi)) {
                if (!legCutOnFace(o, wall, steps.rebateEnd, x, below)) return false;
                const Section whole = sectionAt(steps.rebateEnd, x, false),
                              narrowed = sectionAt(steps.rebateEnd, x, true);
                const double step =
                    whole.along * (whole.high - whole.low) - narrowed.along * (narrowed.high - narrowed.low);
                if (step > 0.0) (behind < middle ? in : out) += step;
            }
        }
        inner.Add(in);
        outer.Add(out);
    }
    return true;
}

double ZevaIfFilling::curveArea(QelDbOpeningBase* o) {
    if (o->rebateWidth() > 0.0 && o->rebateDepth() > 0.0) return 0.0;
    if (trueOval(o)) return o->splay() > 0.0 ? qzadapters::ellipseArea(o->width(), o->height()) : 0.0;
    QelGeProfile outline;
    if (plainProfile(o, outline) != Korv::eOk || !hasArcs(outline)) return 0.0;
    return std::fabs(outline.area());
}

void ZevaIfFilling::takeOutlineOnItsArcs(QelDbOpeningBase* o, const QelDbWall* wall, const Volumod::Body& body,
                                         QzArray<double>& left, QzArray<double>& right,
                                         const std::vector<std::pair<double, double>>& radii) {
    // The modeler's hole has the outline's arcs as chords, and its faces on the wall's chord
    // facets are measured point by point. Where a side of a ply shows the whole hole (its
    // faces, unrolled, are the chorded outline's), that side takes the outline itself on the
    // side's circle: a hole the wall's top, a neighbour or a corner cuts keeps its faces.
    if (body.isNull() || connectedLeg(o) != nullptr || inConnectedWall(o)) return;
    const std::unique_ptr<KvGeCircArc3d> arc(wall->getArc(false));
    QelGeProfile outline;
    if (arc == nullptr || (!trueOval(o, &outline) && plainProfile(o, outline) != Korv::eOk) || outline.isEmpty())
        return;
    const KvGeMatrix3d toOpening = o->getEcs().inverse() * wall->getEcs();
    Volumod::Body local(body);
    local.transform(Volumod::Transf3d(toOpening));
    KvGePoint3d centre = arc->center();
    centre.transformBy(o->getEcs().inverse());
    curvedhole::takeOutlineOnArcs(outline, local, centre.x, left, right, radii);
}

Korv::ErrorStatus ZevaIfFilling::getIntersectionFaces(Volumod::Body* first, Volumod::Body* second,
                                                      QzArray<Volumod::Face*>& firstFaces,
                                                      QzArray<Volumod::Face*>& secondFaces,
                                                      QzArray<QelGeProfile*>& overlaps) {
    return qzadapters::coplanarOverlaps(first, second, true, firstFaces, secondFaces, overlaps);
}

namespace {
// Overlap outlines, deleted with the list.
struct OwnedProfiles {
    QzArray<QelGeProfile*> list;
    OwnedProfiles() = default;
    ~OwnedProfiles() {
        for (INT_PTR i = 0; i < list.GetSize(); ++i) delete list[i];
    }
    OwnedProfiles(const OwnedProfiles&) = delete;
    OwnedProfiles& operator=(const OwnedProfiles&) = delete;
};
} // namespace

Korv::ErrorStatus ZevaIfFilling::sideAreasByFaces(QelDbWall* wall, const Volumod::Body& body, QzArray<double>& left,
                                                  QzArray<double>& right,
                                                  std::vector<std::pair<double, double>>* radii) {
    left.RemoveAll();
    right.RemoveAll();
    if (radii != nullptr) radii->clear();
    ZevaIfWall* walls = ZevaIfWall::instance();
    if (walls == nullptr) return Korv::eNotApplicable;
    KvArray<void*> bodies;
    KvRxObject* const own = mObject;
    KvRxObject* const wallsObject = walls->object();
    Korv::ErrorStatus es = walls->getIfComponentBodies(wall, bodies, false, false, false, false, false, true, false);
    setObject(own); // the wall adapter may have measured the wall's fillings with this adapter
    if (es != Korv::eOk) return es;
    walls->setObject(wall);
    std::unique_ptr<KvGeCircArc3d> arc(wall->getArc(false));
    const KvGePoint3d centre = arc != nullptr ? arc->center() : KvGePoint3d();
    // The wall adapter sorts faces in drawing coordinates.
    const Volumod::Transf3d toWorld(wall->getEcs());
    // Far from the origin the modeler's interference test and intersection go wrong on site
    // coordinates (a hole in a curved wall met its ply only at the boundary, and the opening
    // took nothing off the faces): both are made beside the origin, moved there by the home
    // shift of the filling, and the pieces moved back, which loses nothing.
    Volumod::Body filling(body);
    Volumod::Vector3d home(0.0, 0.0, 0.0);
    if (!filling.isNull()) {
        filling.transform(toWorld);
        home = QzDbBodyUtils::homeShift(filling);
        filling.translate(home);
    }
    for (int k = 0; k < bodies.length(); ++k) {
        std::unique_ptr<Volumod::Body> comp(static_cast<Volumod::Body*>(bodies[k]));
        double a1 = 0.0, a2 = 0.0, r1 = 0.0, r2 = 0.0;
        if (comp != nullptr && !comp->isNull() && !filling.isNull()) {
            comp->transform(toWorld);
            comp->translate(home);
            if (comp->interfere(filling) == 2) {
                try {
                    Volumod::Body part(*comp);
                    part *= filling;
                    part.translate(-home);
                    comp->translate(-home);
                    QzArray<Volumod::Face*> side1, side2, paired, pairedPart;
                    OwnedProfiles owned;
                    QzArray<QelGeProfile*>& overlaps = owned.list;
                    bool swept = walls->getFacesSweeps(&part, k, side1, side2, true);
                    if (!swept) {
                        (void)getIntersectionFaces(comp.get(), &part, paired, pairedPart,
                                                   overlaps);           // no overlap: no faces, the ply takes no area
                        (void)walls->getFaces(paired, k, side1, side2); // a face off both sides counts for neither
                        if (side1.GetSize() == 0 || side2.GetSize() == 0)
                            swept = walls->getFacesSweeps(&part, k, side1, side2, false);
                    }
                    if (swept) {
                        // Faces of the part on the component's surface, not inside it.
                        auto onSurface = [&comp](Volumod::Face* f) {
                            const Volumod::Point3d c = f->plane().project(f->interval().mid());
                            return comp->contains(c) != Volumod::kPointInside;
                        };
                        for (INT_PTR i = 0; i < side1.GetSize(); ++i)
                            if (onSurface(side1[i])) {
                                a1 += side1[i]->area();
                                r1 = std::max(r1, wallsupport::faceRadius(side1[i], centre));
                            }
                        for (INT_PTR i = 0; i < side2.GetSize(); ++i)
                            if (onSurface(side2[i])) {
                                a2 += side2[i]->area();
                                r2 = std::max(r2, wallsupport::faceRadius(side2[i], centre));
                            }
                    } else {
                        (void)walls->getFaces(paired, k, side1, side2); // a face off both sides counts for neither
                        for (INT_PTR i = 0; i < paired.GetSize(); ++i) {
                            auto among = [&](const QzArray<Volumod::Face*>& list) {
                                for (INT_PTR j = 0; j < list.GetSize(); ++j)
                                    if (list[j] == paired[i]) return true;
                                return false;
                            };
                            // The filling's own face there is the overlap: it is taken on the
                            // arc of the component's facet.
                            const double r = wallsupport::faceRadius(paired[i], centre);
                            const double a = i < pairedPart.GetSize() && pairedPart[i] != nullptr
                                                 ? wallsupport::onArc(pairedPart[i], centre, r).area
                                                 : overlaps[i]->area();
                            if (among(side1)) {
                                a1 += a;
                                r1 = std::max(r1, r);
                            } else if (among(side2)) {
                                a2 += a;
                                r2 = std::max(r2, r);
                            }
                        }
                    }
                } catch (const Volumod::ErrorCode&) {
                    a1 = a2 = r1 = r2 = 0.0; // a refused intersection costs this component only
                }
            }
        }
        left.Add(a1);
        right.Add(a2);
        if (radii != nullptr) radii->emplace_back(a1 > 0.0 ? r1 : 0.0, a2 > 0.0 ? r2 : 0.0);
    }
    walls->setObject(wallsObject);
    return Korv::eOk;
}

namespace {
// The wall's other fillings, erased for the time of a measurement with notifications
// suppressed and the relation graph suspended, and un-erased again on every path.
class ErasedFillings {
public:
    ErasedFillings(KvDbDatabase* db, KvDbObjectId wallId, KvDbObjectId keep) : mGraph(QelObjRelGraph::graphOf(db)) {
        Bracket bracket(mGraph);
        QelDbWall* wall = nullptr;
        if (kvdbOpenObject(wall, wallId, KvDb::kForRead) != Korv::eOk) return;
        const std::vector<KvDbObjectId> openings = wall->openings();
        wall->close();
        for (const KvDbObjectId& id : openings) {
            if (id == keep) continue;
            KvDbObject* other = nullptr;
            if (kvdbOpenObject(other, id, KvDb::kForWrite) != Korv::eOk) continue;
            if (other->erase(true) == Korv::eOk) mErased.push_back(id);
            other->close();
        }
    }
    ~ErasedFillings() { (void)restore(); }
    ErasedFillings(const ErasedFillings&) = delete;
    ErasedFillings& operator=(const ErasedFillings&) = delete;

    /// Un-erases what was erased; the first failing status (reported), else 0.
    [[nodiscard]] Korv::ErrorStatus restore() {
        Korv::ErrorStatus result = Korv::eOk;
        if (mErased.empty()) return result;
        Bracket bracket(mGraph);
        for (const KvDbObjectId& id : mErased) {
            KvDbObject* other = nullptr;
            Korv::ErrorStatus es = kvdbOpenObject(other, id, KvDb::kForWrite, true);
            if (es == Korv::eOk) {
                es = other->erase(false);
                other->close();
            }
            if (es != Korv::eOk && result == Korv::eOk) {
                result = es;
                qzadapters::diagnostic(L"A filling erased for measuring its neighbour could not be restored.");
            }
        }
        mErased.clear();
        return result;
    }

private:
    // Notifications suppressed and the graph suspended (when not already) for one step.
    class Bracket {
    public:
        explicit Bracket(QelObjRelGraph* graph) : mGraph(graph) {
            ZevaDbApp::pushSuppressNotification(true);
            if (mGraph != nullptr && !mGraph->isSuspended()) {
                mGraph->suspend();
                mSuspended = true;
            }
        }
        ~Bracket() {
            if (mSuspended) mGraph->resume();
            ZevaDbApp::popSuppressNotification();
        }
        Bracket(const Bracket&) = delete;
        Bracket& operator=(const Bracket&) = delete;

    private:
        QelObjRelGraph* mGraph;
        bool mSuspended = false;
    };
    QelObjRelGraph* mGraph;
    std::vector<KvDbObjectId> mErased;
};

} // namespace

bool ZevaIfFilling::getPlan50DispProps(const KvDbObject* object, KvDbDatabase* db, KvDbObjectId& props) {
    props = KvDbObjectId();
    if (db == nullptr) db = kvdbHostApplicationServices()->workingDatabase();
    const KvDbObjectId rep = QelDispRepManager::getDispRep(db, QelDbDispRepDoorPlan50::desc());
    if (rep.isNull()) return false;
    if (object != nullptr) return qeldisplay::getOverride(object, rep, props) == Korv::eOk && !props.isNull();
    QelDbDispRep* r = nullptr;
    if (kvdbOpenObject(r, rep, KvDb::kForRead) != Korv::eOk) return false;
    props = r->defaultDispPropsId();
    r->close();
    return !props.isNull();
}

Korv::ErrorStatus ZevaIfFilling::getVMRVolume(KvDbObject* object, double& total, QzArray<double>& volumes) {
    QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
    total = 0.0;
    volumes.RemoveAll();
    if (object == nullptr) return Korv::eBadInput;
    QelDbOpeningBase* o = QelDbOpeningBase::cast(object);
    if (o == nullptr) return Korv::eWrongClass;
    const KvDbObjectId wallId = wallIdOf(o);
    if (wallId.isNull()) return Korv::eOk;
    const bool splayed = splayedOrRebated(o);
    KvDbDatabase* db = o->database() != nullptr ? o->database() : wallId.database();
    // A plain oval's hole is the prism of its chords: the ellipse's area and the chords'.
    double chorded = 0.0;
    const double exact = qzadapters::ellipseArea(o->width(), o->height());
    if (QelGeProfile chords; !splayed && trueOval(o) && plainProfile(o, chords) == Korv::eOk)
        chorded = std::fabs(chords.area());
    const double curve = curveArea(o);
    QelOpenShape::ShapeType shape = QelOpenShape::kRectangular;
    (void)getShape(o, shape); // unreadable: the rectangle the shape starts as
    const bool curvedShape = QelOpenShape::isEllipse(shape) || QelOpenShape::hasArchedTop(shape);
    // An outline of the user's own with arcs, and the discs', the circle's and the pointed
    // arch's, are taken on their own curves as the arches' are.
    QelGeProfile own;
    if ((shape == QelOpenShape::kCustom || QelOpenShape::hasRoundOutline(shape) ||
         shape == QelOpenShape::kPointedArch) &&
        (plainProfile(o, own) != Korv::eOk || !hasArcs(own)))
        own.removeAllRings();
    const bool trueShape = curvedShape || !own.isEmpty();
    KvArray<void*> gross, net;
    // While a take-off runs, the gross bodies come from the wall adapter's body cache and
    // the net ones are those bodies less the hole the host cuts for this object alone: the
    // same bodies the host builds, without building the wall again per filling. Otherwise
    // the wall's other fillings are erased for the time of the host's body queries.
    const bool external = db != kvdbHostApplicationServices()->workingDatabase();
    const QelDbWindow* window = QelDbWindow::cast(o);
    const bool corner = window != nullptr && window->isA() == QelDbWindow::desc() && window->isCornerWindow();
    if (corner && object == mObject) {
        QelDbWall* wall = nullptr;
        if (Korv::ErrorStatus es = kvdbOpenObject(wall, wallId, KvDb::kForRead); es != Korv::eOk) return es;
        const bool straight = wall->baselineKind() == 1;
        wall->close();
        if (straight) return cornerLegVolumes(o, total, volumes);
    }
    ZevaIfWall* wallAdapter = ZevaIfWall::instance();
    if (!external && !corner && wallAdapter != nullptr && QzDbCacheManager::instance().isActive()) {
        Volumod::Body hole;
        QelDbWall* wall = nullptr;
        if (Korv::ErrorStatus es = kvdbOpenObject(wall, wallId, KvDb::kForRead); es != Korv::eOk) return es;
        (void)wallAdapter->getIfComponentBodies(wall, gross, false, true, true, false, true, true,
                                                false); // no bodies: no ply is cut, its share stays 0
        // On a curved wall the part is measured on the arcs, as the wall's own volume is.
        const std::unique_ptr<KvGeCircArc3d> arc(wall->baselineKind() == 2 ? wall->getArc(true) : nullptr);
        try {
            if (wall->openingCutter(o, hole) != Korv::eOk) hole.init(true);
        } catch (const Volumod::ErrorCode&) {
            hole.init(true);
        }
        const KvGeMatrix3d wallToOpening = o->getEcs().inverse() * wall->getEcs();
        const std::vector<double> onOutline =
            trueShape ? onTrueOutline(o, wall, shape, hole, gross, arc.get(), wallToOpening, own)
                      : std::vector<double>();
        wall->close();
        QelGeProfile outline;
        if (arc != nullptr && !trueOval(o, &outline) && plainProfile(o, outline) != Korv::eOk) outline.removeAllRings();
        const bool shaped = splayed && !cutAsPrism(hole, outline, wallToOpening);
        for (int k = 0; k < gross.length(); ++k) {
            auto* g = static_cast<Volumod::Body*>(gross[k]);
            // What the host's net body lacks of the gross one: the part inside the hole, when
            // the host cuts it (the bodies overlap with volume).
            Volumod::Body removed;
            double v = g != nullptr && qzadapters::overlappingPart(*g, hole, removed) ? removed.volume() : 0.0;
            if (v != 0.0 && arc != nullptr) {
                v += wallsupport::segmentVolume(removed, *g, arc->center());
                v = shaped ? removedOnRing(v, hole, *g, arc->center())
                           : curvedhole::removedOnArcs(v, hole, *g, outline, wallToOpening, arc->center());
            }
            if (arc == nullptr) v = removedOnEllipse(v, removed, chorded, exact);
            if (arc == nullptr && g != nullptr) v = removedOnTrueSplay(v, removed, hole, *g, curve, o->height());
            v = takeTrueOutline(v, onOutline, k);
            total += v;
            volumes.Add(v);
        }
        qzadapters::freeBodies(gross);
        return Korv::eOk;
    }
    ErasedFillings others(db, wallId, o->objectId());
    QelDbWall* wall = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(wall, wallId, KvDb::kForRead); es != Korv::eOk) return es;
    // The host's component bodies stand in the wall's coordinates, and so does its centre.
    const std::unique_ptr<KvGeCircArc3d> arc(wall->baselineKind() == 2 ? wall->getArc(true) : nullptr);
    Volumod::Body hole;
    try {
        (void)wall->getComponentBodies(net, false, true, true, true, true, true,
                                       true); // no bodies: no ply is cut, its share stays 0
        (void)wall->getComponentBodies(gross, false, true, true, false, true, true, false); // as above
        if ((arc != nullptr || curve > 0.0 || trueShape) && wall->openingCutter(o, hole) != Korv::eOk) hole.init(true);
    } catch (const Volumod::ErrorCode&) {
        // an unanswered body query leaves its list as far as it came
    }
    const KvGeMatrix3d wallToOpening = o->getEcs().inverse() * wall->getEcs();
    const std::vector<double> onOutline =
        trueShape && gross.length() == net.length()
            ? onTrueOutline(o, wall, shape, hole, gross, arc.get(), wallToOpening, own)
            : std::vector<double>();
    wall->close();
    QelGeProfile outline;
    if (arc != nullptr && !trueOval(o, &outline) && plainProfile(o, outline) != Korv::eOk) outline.removeAllRings();
    const bool shaped = splayed && !cutAsPrism(hole, outline, wallToOpening);
    if (gross.length() != net.length()) {
        qzadapters::freeBodies(gross);
        qzadapters::freeBodies(net);
    }
    for (int k = 0; k < gross.length(); ++k) {
        auto* g = static_cast<Volumod::Body*>(gross[k]);
        auto* n = static_cast<Volumod::Body*>(net[k]);
        double v = 0.0;
        if (g != nullptr && n != nullptr) {
            try {
                Volumod::Body removed(*g);
                if (!n->isNull()) removed -= *n;
                v = removed.isNull() ? 0.0 : removed.volume();
                if (v != 0.0 && arc != nullptr) {
                    v += wallsupport::segmentVolume(removed, *g, arc->center());
                    v = shaped ? removedOnRing(v, hole, *g, arc->center())
                               : curvedhole::removedOnArcs(v, hole, *g, outline, wallToOpening, arc->center());
                }
                if (arc == nullptr) v = removedOnEllipse(v, removed, chorded, exact);
                if (arc == nullptr) v = removedOnTrueSplay(v, removed, hole, *g, curve, o->height());
                v = takeTrueOutline(v, onOutline, k);
            } catch (const Volumod::ErrorCode&) {
                v = 0.0;
            }
        }
        total += v;
        volumes.Add(v);
    }
    qzadapters::freeBodies(gross);
    qzadapters::freeBodies(net);
    return others.restore();
}

double ZevaIfFilling::recordRise(KvDbObject* object) {
    QelOpenShape::ShapeType type = QelOpenShape::kRectangular;
    (void)getShape(object, type); // unreadable: a rectangle, which has no rise
    double rise = 0.0;
    if (QelOpenShape::hasRise(type))
        qzadapters::MissingMeasures::take(getRise(object, rise), object, qzadapters::Measure::kRise);
    return rise;
}

Korv::ErrorStatus ZevaIfFilling::getQuantities(const unsigned long long& flags1, const unsigned long long& /*flags2*/,
                                               QzQuantitiesData*& record, const KvDbObjectId& referenceId) {
    QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
    record = nullptr;
    if (mObject == nullptr) return Korv::eDataMissing;
    QelDbOpeningBase* o = QelDbOpeningBase::cast(mObject);
    if (o == nullptr) return Korv::eWrongClass;
    QzQntFilingData* filing = nullptr;
    const KvRxClass* cls = o->isA();
    if (cls == QelDbDoor::desc()) filing = new (std::nothrow) QzQntDoorData();
    else if (cls == QelDbOpening::desc()) filing = new (std::nothrow) QzQntOpeningData();
    else if (cls == QelDbWindow::desc()) filing = new (std::nothrow) QzQntWindowData();
    if (filing == nullptr) return Korv::eNotCreated;
    record = filing;
    if (flags1 & 0x80) qzadapters::MissingMeasures::take(getWidth(o, filing->width), o, qzadapters::Measure::kWidth);
    if (flags1 & 0x100) filing->height = o->height();
    // What the object's solid takes of each ply of its wall: the volume per ply when the
    // object's own measure gives none (a window or door is billed per ply like an opening).
    QzArray<double> plySolidVolumes;
    if (flags1 & 0x2000) {
        qzadapters::MissingMeasures::take(getArea(o, filing->area), o, qzadapters::Measure::kArea);
        if (mCalcFromOwner)
            qzadapters::MissingMeasures::take(getArea(filing->plyFaceAreasA, filing->plyFaceAreasB, &plySolidVolumes),
                                              o, qzadapters::Measure::kPlies);
    }
    if (flags1 & 0x4000)
        qzadapters::MissingMeasures::take(getPerimeter(o, filing->circumference), o,
                                          qzadapters::Measure::kCircumference);
    QelRmCString profileName;
    if (getProfile(o, profileName) == Korv::eOk) filing->profileName = profileName;
    if (cls == QelDbDoor::desc())
        (void)getDoorQuantities(
            filing, o,
            flags1); // the measures inside are taken one by one; a door without a style keeps its built-in frame's
    else if (cls == QelDbWindow::desc())
        (void)getWindowQuantities(filing, o, flags1, referenceId); // the measures inside are taken one by one
    else (void)getOpeningQuantities(filing, o, flags1);            // the measures inside are taken one by one
    if (cls == QelDbOpening::desc() && !(flags1 & 0x200)) static_cast<QzQntOpeningData*>(filing)->wallDepth = 0.0;
    if (mCalcFromOwner && filing->plyVolumes.GetSize() == 0 && plySolidVolumes.GetSize() > 0 &&
        plySolidVolumes.GetSize() == filing->plyFaceAreasA.GetSize())
        filing->plyVolumes = plySolidVolumes;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfFilling::getDoorQuantities(QzQntFilingData* record, QelDbOpeningBase* object,
                                                   unsigned long long flags1) {
    auto* rec = dynamic_cast<QzQntDoorData*>(record);
    QelDbDoor* door = QelDbDoor::cast(object);
    if (rec == nullptr || door == nullptr) return Korv::eDataMissing;
    QelRmCString text;
    if (flags1 & 0x800 && getMaterial(door, text, true) == Korv::eOk) rec->material = text;
    if (qzadapters::styleNameOf(door->database(), QelDbDoorStyle::desc(), door->styleId(), text) == Korv::eOk)
        rec->styleName = text;
    QelDbDoorStyle* style = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(style, door->styleId(), KvDb::kForRead); es != Korv::eOk) {
        // A door without a style has the host's built-in frame: its depth is the door's
        // frame depth all the same, not a frame depth of 0.
        if ((flags1 & 0x200000) && door->styleId().isNull()) (void)door->frameData(&rec->depth);
        // Its hole takes of each ply what a styled door's takes, measured the same way (on a
        // curved wall's arcs too; its solid's share would miss the hole there).
        if (mCalcFromOwner && door->styleId().isNull())
            qzadapters::MissingMeasures::take(getVMRVolume(door, rec->volume, rec->plyVolumes), door,
                                              qzadapters::Measure::kVolume);
        return es;
    }
    if (flags1 & 0x200000) {
        if (style->autoAdjustFrameDepthToWallWidth())
            (void)getWallDepth(door, rec->depth); // outside a wall: the frame depth below
        if (qzadapters::nearZero(rec->depth)) rec->depth = style->frameDepth();
    }
    if (mCalcFromOwner)
        qzadapters::MissingMeasures::take(getVMRVolume(door, rec->volume, rec->plyVolumes), door,
                                          qzadapters::Measure::kVolume);
    if (flags1 & 0x20000) {
        KvDbObjectId propsId;
        if (getPlan50DispProps(door, door->database(), propsId) ||
            getPlan50DispProps(style, door->database(), propsId) ||
            getPlan50DispProps(nullptr, door->database(), propsId)) {
            QelDbDispPropsDoorPlan50* props = nullptr;
            if (kvdbOpenObject(props, propsId, KvDb::kForRead) == Korv::eOk) {
                const int v = props->frameSetting();
                props->close();
                if (v == 0) rec->frameType = 0;
                else if (v == 1) rec->frameType = 2;
                else if (v == 2) rec->frameType = 1;
            }
        } else {
            // Without Plan 50 display properties the frame type keeps its default and the
            // other door values are still measured.
            qzadapters::diagnostic(L"Door frame type: no Plan 50 display properties; the default is kept.");
        }
    }
    if (flags1 & 0x8) rec->description = style->description().c_str();
    if (flags1 & 0x8000) rec->fireRating = L"";
    if (flags1 & 0x10000) rec->hardware = 0;
    if (flags1 & 0x1000000) {
        QelRmCString hand;
        (void)getDinLeftOrDinRight(door, hand); // no hand: the stop keeps its default
        hand.MakeLower();
        if (hand == L"right") rec->stop = true;
        else if (hand == L"left") rec->stop = false;
    }
    if (flags1 & 0x1000) rec->rise = recordRise(door);
    style->close();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfFilling::getWindowQuantities(QzQntFilingData* record, QelDbOpeningBase* object,
                                                     unsigned long long flags1, const KvDbObjectId& referenceId) {
    auto* rec = dynamic_cast<QzQntWindowData*>(record);
    QelDbWindow* window = QelDbWindow::cast(object);
    if (rec == nullptr || window == nullptr) return Korv::eDataMissing;
    QelRmCString text;
    if (flags1 & 0x800 && getMaterial(window, text, true) == Korv::eOk) rec->material = text;
    // The style's dictionary: the window's own drawing, or the drawing of the reference it is
    // seen through.
    KvDbDatabase* styleDb = window->database();
    KvDbBlockReference* insert = nullptr;
    if (!referenceId.isNull() && kvdbOpenObject(insert, referenceId, KvDb::kForRead) == Korv::eOk) {
        KvDbBlockTableRecord* block = nullptr;
        if (kvdbOpenObject(block, insert->blockTableRecord(), KvDb::kForRead) == Korv::eOk) {
            if (KvDbDatabase* xdb = block->xrefDatabase()) styleDb = xdb;
            block->close();
        }
        insert->close();
    }
    if (qzadapters::styleNameOf(styleDb, QelDbWindowStyle::desc(), window->styleId(), text) == Korv::eOk)
        rec->styleName = text;
    if (flags1 & 0x8 && getDescription(window, text) == Korv::eOk) rec->description = text;
    QelDbWindowStyle* style = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(style, window->styleId(), KvDb::kForRead); es != Korv::eOk) {
        // A window without a style: its hole is measured as a styled window's (see the door's).
        if (mCalcFromOwner && window->styleId().isNull())
            qzadapters::MissingMeasures::take(getVMRVolume(window, rec->volume, rec->plyVolumes), window,
                                              qzadapters::Measure::kVolume);
        return es;
    }
    (void)getWallDepth(window, rec->depth); // outside a wall: the frame depth below
    if (qzadapters::nearZero(rec->depth)) rec->depth = style->frameDepth();
    style->close();
    if (mCalcFromOwner)
        qzadapters::MissingMeasures::take(getVMRVolume(window, rec->volume, rec->plyVolumes), window,
                                          qzadapters::Measure::kVolume);
    if (flags1 & 0x1000) rec->rise = recordRise(window);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfFilling::getOpeningQuantities(QzQntFilingData* record, QelDbOpeningBase* object,
                                                      unsigned long long flags1) {
    auto* rec = dynamic_cast<QzQntOpeningData*>(record);
    QelDbOpening* opening = QelDbOpening::cast(object);
    if (rec == nullptr || opening == nullptr) return Korv::eDataMissing;
    rec->shape = static_cast<short>(opening->ownShapeType());
    if (flags1 & 0x20000) rec->recessType = 0;
    if (flags1 & 0x40) {
        QzArray<double> volumes;
        qzadapters::MissingMeasures::take(getVMRVolume(opening, rec->volume, volumes), opening,
                                          qzadapters::Measure::kVolume);
        if (mCalcFromOwner) rec->plyVolumes = volumes;
    }
    (void)getWallDepth(opening, rec->wallDepth); // an opening outside a wall has no wall depth
    if (flags1 & 0x1000) rec->rise = recordRise(opening);
    return Korv::eOk;
}
