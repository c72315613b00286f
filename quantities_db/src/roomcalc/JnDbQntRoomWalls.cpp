/// \file The bounding-object dispatcher of the room take-off and the room-side surfaces of
/// walls and virtual boundaries: the wall's face against the room prism (with the columns
/// in its line), the members that cover it, its openings on this room's side with their
/// reveals and the number of the room they belong to, and the wall area above a band.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "ZevaBaseDb/QzRoomQntData.h"
#include "core/ZevaQntSupportFiles.h"
#include "JnDbQntRoomBoundary.h"
#include "../adapters/EpsAbsScope.h"
#include "../adapters/WallAdapterSupport.h"
#include "ZevaBaseDb/QzDbProfileUtils.h"
#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaQuantitiesDb/JnDbQntRoomCalculationManager.h"
#include "ZevaQuantitiesDb/JnDbQuantityIdManager.h"
#include "ZevaQuantitiesDb/JnRoomOpeningHelper.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbVB.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "ZevaQuantitiesDb/ZevaIfAssemblyReveals.h"
#include "ZevaQuantitiesDb/ZevaIfReveals.h"
#include "ZevaQuantitiesDb/ZevaIfWall.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbEntity.h"
#include "kvge/KvGeCircArc3d.h"
#include "kvge/KvGeLineSeg3d.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbMvBlock.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelarch/QelOpeningPlan.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelDbVarsFaceting.h"
#include "volumod/Body.h"
#include "volumod/Epsilon.h"
#include "adapters/MissingMeasures.h"

namespace {

constexpr unsigned kWallText = 8054, kBoundaryText = 8137;

// The face's loop rings in the frame (o, x, y), each reversed: a face facing away from
// the frame's normal then runs counter-clockwise, its holes clockwise. Runs shorter than
// three points are dropped.
QelGeProfile faceProfileInFrame(const Volumod::Face* face, const Volumod::Point3d& o, const Volumod::Vector3d& x,
                                const Volumod::Vector3d& y) {
    QelGeProfile profile;
    Volumod::Edge* start = face->edgeLoop();
    if (start == nullptr) return profile;
    const int n = face->edgeCount();
    // Begin after the first bridge, so every ring is walked whole.
    Volumod::Edge* e = start;
    for (int i = 0; i < n; ++i, e = e->next())
        if (e->isBridge()) {
            e = e->next();
            break;
        }
    if (e == nullptr) e = start;
    KvArray<KvGePoint2d> points;
    auto flush = [&]() {
        if (points.length() >= 3) {
            auto* ring = new QelGeRing(points);
            ring->reverse();
            profile.takeRing(ring);
        }
        points.removeAll();
    };
    for (int i = 0; i < n; ++i, e = e->next()) {
        const Volumod::Vector3d v = e->point() - o;
        points.append(KvGePoint2d(v.dot(x), v.dot(y)));
        if (e->isBridge()) flush();
    }
    flush();
    return profile;
}

// A vertical face of a curved wall's body or of the room's prism unrolled onto the cylinder of
// radius r about the vertical axis through `centre`: each point at (r times the angle from
// `reference` of where it meets the cylinder, its height), the outer ring counter-clockwise and the holes clockwise.
// The faceted faces of the two do not share planes (their chords start at different angles), but on the cylinder they
// overlap where the wall's surface bounds the room.
QelGeProfile unrolledFace(const Volumod::Face* face, const KvGePoint3d& centre, double r, double reference) {
    QelGeProfile profile;
    std::vector<std::vector<Volumod::Edge*>> loops;
    face->extractAllLoops(loops);
    for (size_t k = 0; k < loops.size(); ++k) {
        KvArray<KvGePoint2d> points;
        const std::vector<Volumod::Edge*>& loop = loops[k];
        for (size_t i = 0; i < loop.size(); ++i) {
            const Volumod::Point3d p = loop[i]->point();
            const KvGePoint2d q =
                wallsupport::pointOnArc(p, loop[(i + loop.size() - 1) % loop.size()], loop[i], centre, r);
            const double a = std::remainder(std::atan2(q.y - centre.y, q.x - centre.x) - reference, 2.0 * M_PI);
            points.append(KvGePoint2d(r * a, p.z));
        }
        if (points.length() < 3) continue;
        auto* ring = new QelGeRing(points);
        if ((ring->area() < 0.0) == (k == 0)) ring->reverse();
        profile.takeRing(ring);
    }
    return profile;
}

// A face of a member's part inside the room that covers a curved wall's face of `radius` about
// `centre`. The member's and the wall's bodies facet the arc each by its own chords, so their
// faces never coincide: a face counts when it stands upright, faces the wall and lies within one
// chord's sagitta (71 a turn, the coarsest faceting) of the wall's circle. It adds its area
// unrolled onto the wall's circle and widens [low, high], its reach along the unrolled arc.
void addCurvedCover(const Volumod::Face& face, const KvGePoint3d& centre, double radius, bool roomInside,
                    double reference, double& area, double& low, double& high) {
    const Volumod::Vector3d n = face.plane().normal();
    if (std::fabs(n.z) > 1e-6) return;
    std::vector<Volumod::Point3d> points;
    const Volumod::Edge* start = face.edgeLoop();
    for (const Volumod::Edge* e = start; e != nullptr;) {
        points.push_back(e->point());
        e = e->next();
        if (e == start) break;
    }
    if (points.size() < 3) return;
    double ux = 0.0, uy = 0.0;
    for (const Volumod::Point3d& p : points) {
        ux += p.x - centre.x;
        uy += p.y - centre.y;
    }
    const double reach = std::hypot(ux, uy);
    if (reach <= 1e-12) return;
    // Towards the wall: away from the centre when the room lies inside the circle.
    const double facing = (n.x * ux + n.y * uy) / reach * (roomInside ? 1.0 : -1.0);
    if (facing < std::cos(5.0 * M_PI / 180.0)) return;
    const double distance = face.plane().absDist(Volumod::Point3d(centre.x, centre.y, points.front().z));
    const double sagitta = radius * (1.0 - std::cos(M_PI / 71.0)) + 1e-4;
    if (distance > radius + 1e-4 || distance < radius - sagitta) return;
    const QelGeProfile unrolled = unrolledFace(&face, centre, radius, reference);
    for (int q = 0; q < unrolled.numRings(); ++q)
        for (int k = 0; k < unrolled.ringAt(q)->numSegments(); ++k) {
            const double x = unrolled.ringAt(q)->segmentAt(k)->startPoint().x;
            low = std::min(low, x);
            high = std::max(high, x);
        }
    area += std::fabs(unrolled.area());
}

// A level member bent about the curved wall's centre ends on radial planes, but its faceted body
// is mitred across its end chords, so its face at `radius` stops short of each end, or runs past
// it, by its offset from the axis times the tangent of half a chord's angle. The covered reach
// [low, high] is taken to an end of the member's arc that lies within that much of it; the factor
// the covered area changes by. 1 for any other member.
double curvedCoverWidening(const QelsDbMember& member, const KvGeMatrix3d& xref, const KvGePoint3d& centre,
                           double radius, double reference, double low, double high) {
    if (!(high > low) || member.bulge() == 0.0) return 1.0;
    std::vector<KvGeCurve3d*> curves;
    if (member.getPathCurves(0.0, 0.0, 0, curves) != Korv::eOk) return 1.0;
    std::unique_ptr<KvGeCurve3d> curve(curves.empty() ? nullptr : curves.front());
    for (size_t i = 1; i < curves.size(); ++i) delete curves[i];
    auto* arc = dynamic_cast<KvGeCircArc3d*>(curve.get());
    if (arc == nullptr) return 1.0;
    arc->transformBy(xref);
    const KvGePoint3d c = arc->center();
    if (std::fabs(arc->normal().z) < 1.0 - 1e-9 || std::hypot(c.x - centre.x, c.y - centre.y) > 1e-4) return 1.0;
    const double shortfall = std::fabs(radius - arc->radius()) * std::tan(M_PI / 71.0) + 1e-6;
    double newLow = low, newHigh = high;
    for (const KvGePoint3d& end : {arc->startPoint(), arc->endPoint()}) {
        const double x =
            radius * std::remainder(std::atan2(end.y - centre.y, end.x - centre.x) - reference, 2.0 * M_PI);
        if (std::fabs(x - low) <= shortfall) newLow = x;
        if (std::fabs(x - high) <= shortfall) newHigh = x;
    }
    return (newHigh - newLow) / (high - low);
}

// The frame of a plane through `o` with normal `z`.
void frameOf(const Volumod::Vector3d& z, Volumod::Vector3d& x, Volumod::Vector3d& y) {
    x = z.perpVector().normal();
    y = z.cross(x).normal();
}

// Unites `part` into `into`; a failing union is retried once at the modeler's finest
// tolerance and, failing again, leaves `into` as it was.
bool uniteGuarded(Volumod::Body& into, Volumod::Body& part) {
    if (into.isNull()) {
        into = part.copy();
        return true;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            std::unique_ptr<EpsAbsScope> fine(attempt == 1 ? new EpsAbsScope(1e-12) : nullptr);
            Volumod::Body result = into.boolOper(part, Volumod::kBoolOperUnite);
            if (!result.isNull()) {
                into = std::move(result);
                return true;
            }
        } catch (...) {
            // Retried at the finest tolerance, then false leaves into as it was (see above).
        }
    }
    return false;
}

// How much wider an opening of a curved wall is on the room's face than its own width: the arc
// of the face's circle (radius `faceRadius` about the wall's centre) between the opening's planes
// across the wall (x = 0 and x = its width in its own coordinates) over that width; 1 for a
// straight wall, a shape without width, or a circle that misses a plane.
double arcWidthFactor(const QelDbWall* wall, const QelDbOpeningBase* opening, double faceRadius) {
    const double w = opening->width();
    if (wall->baselineKind() != 2 || !(w > 0.0) || !(faceRadius > 0.0)) return 1.0;
    const std::unique_ptr<KvGeCircArc3d> arc(wall->getArc(false));
    if (arc == nullptr) return 1.0;
    // The centre's distance along the opening's x axis: the planes stand at -cx and w - cx from it.
    const double cx = (opening->getEcs().inverse() * arc->center()).x;
    const double s0 = -cx / faceRadius, s1 = (w - cx) / faceRadius;
    if (std::fabs(s0) > 1.0 || std::fabs(s1) > 1.0) return 1.0;
    return faceRadius * std::fabs(std::asin(s1) - std::asin(s0)) / w;
}

bool gOpeningsCutPerPly = false;
int gFailUnitedPlies = 0;
bool gModelBodyNotShared = false;
long long gModelBodiesShared = 0;

// The wall's component bodies as the room sees them, each with the openings cut, united.
Volumod::Body wallBodyByPlies(ZevaIfWall* adapter, QelDbWall* wall, bool options) {
    QzArray<Volumod::Body*> bodies;
    KvArray<int> components;
    Volumod::Body united;
    if (adapter->simpleBody(bodies, components, options, options)) {
        adapter->updateDisplayedGeometryWithRoofs(wall, bodies);
        for (INT_PTR i = 0; i < bodies.GetSize(); ++i)
            if (bodies[i] != nullptr) uniteGuarded(united, *bodies[i]);
    }
    for (INT_PTR i = 0; i < bodies.GetSize(); ++i) delete bodies[i];
    return united;
}

// Whether the cutter surely takes volume out of the body, shown without a boolean: the
// centre of the cutter's box lies inside both, farther than a hundred times the modeler's
// tolerance from either surface, so that a ball of that radius lies in both. An opening's
// cutter crosses its wall so; for any other the modeler's interference test decides.
bool surelyOverlaps(const Volumod::Body& body, const Volumod::Body& cutter) {
    const Volumod::Interval3d box = cutter.interval();
    if (box.isEmpty()) return false;
    const Volumod::Point3d centre = box.mid();
    const double margin = 100.0 * Volumod::gEpsAbs;
    try {
        for (const Volumod::Body* b : {&cutter, &body})
            if (b->contains(centre) != Volumod::kPointInside || b->closestPointOnBody(centre).dist(centre) <= margin)
                return false;
    } catch (...) {
        return false;
    }
    return true;
}

// The same body with the plies united first and each opening cut once from the union: an
// opening crosses every ply, and cutting it from each ply and then uniting the holed plies
// costs several times as many booleans on bodies with more faces. The solid is the same (a
// union of differences by one cutter is the difference of the union). False when a boolean
// fails; the caller then takes the way by plies.
bool wallBodyCutOnce(ZevaIfWall* adapter, QelDbWall* wall, bool options, Volumod::Body& united) {
    QzArray<Volumod::Body*> bodies, cutters;
    KvArray<int> components;
    bool done = adapter->simpleBodyAndCutters(bodies, components, cutters, options, options);
    if (done) {
        adapter->updateDisplayedGeometryWithRoofs(wall, bodies);
        const bool failing = gFailUnitedPlies > 0;
        if (failing) {
            --gFailUnitedPlies;
            Volumod::testing::failNextBooleans(1 << 20);
        }
        for (INT_PTR i = 0; i < bodies.GetSize() && done; ++i)
            if (bodies[i] != nullptr) done = uniteGuarded(united, *bodies[i]);
        // The openings are cut at the tolerances the host cuts them from each ply with.
        KvDbDatabase* drawing =
            wall->database() != nullptr ? wall->database() : kvdbHostApplicationServices()->workingDatabase();
        QzTolerance tolerance(drawing, 1e-5, 1e-6, 1e-5);
        // A cutter that only touches the wall is left out, as the host leaves it out of a ply.
        for (INT_PTR i = 0; i < cutters.GetSize() && done && !united.isNull(); ++i) {
            try {
                if (!surelyOverlaps(united, *cutters[i]) && united.interfere(*cutters[i]) != 2) continue;
                Volumod::Body rest = united.boolOper(*cutters[i], Volumod::kBoolOperSubtract);
                if (rest.isNull()) done = false;
                else united = std::move(rest);
            } catch (...) {
                done = false;
            }
        }
        if (failing) Volumod::testing::failNextBooleans(0);
    }
    for (INT_PTR i = 0; i < bodies.GetSize(); ++i) delete bodies[i];
    for (INT_PTR i = 0; i < cutters.GetSize(); ++i) delete cutters[i];
    return done;
}

// The wall's component bodies as the room sees them, united, with the openings cut, in world
// coordinates.
Volumod::Body wallBodyFor(ZevaIfWall* adapter, QelDbWall* wall, bool options, const KvGeMatrix3d& xref) {
    Volumod::Body united;
    // A wall of one ply or without openings saves no boolean by cutting once; it keeps the way
    // by plies, whose holed plies the room run keeps for the next room at the same wall.
    const bool cutOnce = !gOpeningsCutPerPly && wall->components().size() > 1 && !wall->openings().empty();
    if (!cutOnce || !wallBodyCutOnce(adapter, wall, options, united)) united = wallBodyByPlies(adapter, wall, options);
    united.transform(Volumod::Transf3d(xref));
    return united;
}

bool hasFaces(const Volumod::Body& body) { return !body.isNull() && body.faceCount() > 0; }

// Whether a segment of the outline's first ring is the wall's.
bool onOutline(const QelGeProfile& outline, const KvDbObjectId& wall) {
    const QelGeRing* ring = outline.ringAt(0);
    for (int s = 0; ring != nullptr && s < ring->numSegments(); ++s) {
        const auto* seg = dynamic_cast<const ZevaGeSegment2d*>(ring->segmentAt(s));
        if (seg != nullptr && seg->crtId() == wall) return true;
    }
    return false;
}

// A dormer's wall as it stands, without its openings, in world coordinates: its face towards
// the dormer's space is then the whole face, and each opening is taken off it by the opening's
// own figure, as the wall's take-off does (the hole a window's cutter leaves in the face need not
// be the outline the window states: a window with a rise under a gable is cut round).
Volumod::Body dormerWallWithoutOpenings(ZevaIfWall* adapter, QelDbWall* wall, const KvGeMatrix3d& xref) {
    QzArray<Volumod::Body*> bodies;
    KvArray<int> numbers;
    Volumod::Body united;
    if (adapter->componentsWithoutOpenings(bodies, numbers, true, true, true))
        for (INT_PTR i = 0; i < bodies.GetSize(); ++i)
            if (bodies[i] != nullptr) uniteGuarded(united, *bodies[i]);
    wallsupport::freeList(bodies);
    united.transform(Volumod::Transf3d(xref));
    return united;
}

// A dormer's wall bounds the room by its face towards the dormer's space, measured on the wall
// as it stands (between the master roof it stands on and the dormer's roof): the upright faces
// along the wall that look towards the middle of the dormer's walls. False when the wall is no
// dormer's wall standing so.
bool dormerWallInnerFace(ZevaIfWall* adapter, QelDbWall* wall, const KvGeMatrix3d& xref, double& area, double& height,
                         double& length, Volumod::Body& cutWall, KvGePoint3d& firstEnd, KvGePoint3d& secondEnd) {
    ZevaIfDormex* dormex = queryIfDormex();
    if (dormex == nullptr || wall->anchorId().isNull()) return false;
    QzArray<KvGePlane> planes;
    KvDbObjectId dormerId;
    if (!dormex->getDormerWallStandingPlanes(wall, planes) || planes.GetSize() == 0 ||
        !dormex->getDormerOfWall(wall, dormerId))
        return false;
    KvDbObject* dormer = nullptr;
    if (kvdbOpenObject(dormer, dormerId, KvDb::kForRead) != Korv::eOk) return false;
    KvDbObjectIdArray walls;
    const Korv::ErrorStatus listed = dormex->getWallIdsOfDormer(dormer, walls);
    dormer->close();
    if (listed != Korv::eOk || walls.length() == 0) return false;
    // The middle of the dormer's walls' base lines lies in the dormer's space.
    KvGePoint3d middle;
    int counted = 0;
    for (int i = 0; i < walls.length(); ++i) {
        QelDbWall* other = nullptr;
        if (kvdbOpenObject(other, walls[i], KvDb::kForRead) != Korv::eOk) continue;
        const KvGePoint3d m = xref * other->midPoint();
        other->close();
        middle.x += m.x;
        middle.y += m.y;
        ++counted;
    }
    if (counted == 0) return false;
    middle.x /= counted;
    middle.y /= counted;

    Volumod::Body body = dormerWallWithoutOpenings(adapter, wall, xref);
    if (!hasFaces(body)) return false;
    KvGeVector3d along = wall->direction();
    along.transformBy(xref);
    along.z = 0.0;
    if (along.length() < 1e-9) return false;
    along.normalize();
    double lowest = 0.0, highest = 0.0, first = 0.0, last = 0.0;
    KvGePoint3d firstPoint, lastPoint;
    bool any = false;
    for (Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) {
        if (f->edgeLoop() == nullptr) continue;
        const Volumod::Vector3d n = f->plane().normal();
        if (std::fabs(n.z) > 1e-6 || std::fabs(n.x * along.x + n.y * along.y) > 1e-6) continue;
        const Volumod::Point3d p = f->edgeLoop()->point();
        if (n.x * (middle.x - p.x) + n.y * (middle.y - p.y) <= 0.0) continue;
        area += f->area();
        const Volumod::Edge* start = f->edgeLoop();
        const Volumod::Edge* e = start;
        do {
            const Volumod::Point3d q = e->point();
            const double s = q.x * along.x + q.y * along.y;
            if (!any || s < first) firstPoint = KvGePoint3d(q.x, q.y, q.z);
            if (!any || s > last) lastPoint = KvGePoint3d(q.x, q.y, q.z);
            if (!any) {
                lowest = highest = q.z;
                first = last = s;
                any = true;
            }
            lowest = std::min(lowest, q.z);
            highest = std::max(highest, q.z);
            first = std::min(first, s);
            last = std::max(last, s);
            e = e->next();
        } while (e != nullptr && e != start);
    }
    if (!any) return false;
    height = highest - lowest;
    length = last - first;
    cutWall = std::move(body);
    // The room lies on the dormer's side of the face: on the left going from the first end to
    // the second, as along a room's outline.
    const bool middleOnLeft = along.x * (middle.y - firstPoint.y) - along.y * (middle.x - firstPoint.x) > 0.0;
    firstEnd = middleOnLeft ? firstPoint : lastPoint;
    secondEnd = middleOnLeft ? lastPoint : firstPoint;
    return true;
}

// A wall of an external reference is faceted like the working drawing's walls while it is
// measured: the working drawing's faceting goes into the wall's drawing (in memory) for the
// scope, and whatever that drawing had is put back however the scope is left.
class ReferenceFacetingScope {
public:
    ReferenceFacetingScope(KvDbDatabase* working, KvDbDatabase* wallDb) {
        if (working == nullptr || wallDb == nullptr || wallDb == working) return;
        double deviation = -1.0, own = -1.0;
        short segments = 128, ownSegments = 128;
        if (!read(working, deviation, segments) || !read(wallDb, own, ownSegments)) return;
        if (!write(wallDb, deviation, segments)) return;
        mDb = wallDb;
        mDeviation = own;
        mSegments = ownSegments;
    }
    ~ReferenceFacetingScope() {
        if (mDb != nullptr) (void)write(mDb, mDeviation, mSegments);
    }
    ReferenceFacetingScope(const ReferenceFacetingScope&) = delete;
    ReferenceFacetingScope& operator=(const ReferenceFacetingScope&) = delete;

private:
    static bool read(KvDbDatabase* db, double& deviation, short& segments) {
        QelDbVarsFaceting* vars = nullptr;
        if (QelDbVarsFaceting::open(db, vars, KvDb::kForRead, false) != Korv::eOk) return false;
        deviation = vars->deviation();
        segments = vars->maxSegments();
        vars->close();
        return true;
    }
    static bool write(KvDbDatabase* db, double deviation, short segments) {
        QelDbVarsFaceting* vars = nullptr;
        if (QelDbVarsFaceting::open(db, vars, KvDb::kForWrite, false) != Korv::eOk) return false;
        const bool done = vars->setDeviation(deviation) == Korv::eOk && vars->setMaxSegments(segments) == Korv::eOk;
        vars->close();
        return done;
    }
    KvDbDatabase* mDb = nullptr;
    double mDeviation = -1.0;
    short mSegments = 128;
};

// A wall of an external reference has its opening switch on while its openings are taken
// off; the value it had comes back, with the wall re-evaluated with its style, on every path.
// The wall must still be open when the scope ends (`release` is called before it closes).
class ReferenceOpeningSwitch {
public:
    ReferenceOpeningSwitch(QelDbWall* wall, bool reference) {
        if (!reference || wall == nullptr || wall->upgradeOpen() != Korv::eOk) return;
        mWall = wall;
        mSaved = wall->isOpeningSwitchOn();
        wall->setOpeningSwitch(true);
        (void)wall->downgradeOpen();
    }
    ~ReferenceOpeningSwitch() { release(); }
    ReferenceOpeningSwitch(const ReferenceOpeningSwitch&) = delete;
    ReferenceOpeningSwitch& operator=(const ReferenceOpeningSwitch&) = delete;
    bool active() const { return mWall != nullptr; }
    /// The wall's own value, re-evaluated with its style (a corner window is judged so).
    void restore() { set(mSaved, true); }
    void switchOn() { set(true, false); }
    /// Puts the wall's own value back for good.
    void release() {
        restore();
        mWall = nullptr;
    }

private:
    void set(bool on, bool evaluate) {
        if (mWall == nullptr || mWall->upgradeOpen() != Korv::eOk) return;
        mWall->setOpeningSwitch(on);
        if (evaluate) (void)mWall->evaluateWithStyle();
        (void)mWall->downgradeOpen();
    }
    QelDbWall* mWall = nullptr;
    bool mSaved = true;
};

} // namespace

void qntroom::testing::cutOpeningsPerPly(bool perPly) { gOpeningsCutPerPly = perPly; }
void qntroom::testing::failUnitedPlies(int walls) { gFailUnitedPlies = walls > 0 ? walls : 0; }
void qntroom::testing::shareModelBodies(bool share) { gModelBodyNotShared = !share; }
long long qntroom::testing::modelBodiesShared() { return gModelBodiesShared; }

// ---- the wall's face against the room prism --------------------------------------------------

Korv::ErrorStatus JnDbQntRoomCalculationManager::calculateRoomWallContact(
    const KvDbEntity* wallEntity, double& area, double& height, double& length, Volumod::Body& cutWall,
    QelGeProfile& outline, const Volumod::Body& columns, const Volumod::Body& subtraction,
    const QzArray<KvDbObjectId>& columnIds, const Volumod::Plane& top, const Volumod::Plane& bottom,
    const KvGeMatrix3d& xref) {
    mContactByDormerFace = false;
    ZevaIfWall* adapter = ZevaIfWall::instance();
    if (adapter == nullptr) return Korv::eNothingThere;
    area = height = length = 0.0;
    auto* wall = const_cast<QelDbWall*>(QelDbWall::cast(wallEntity));
    if (wall == nullptr || outline.numRings() == 0 || top.isEqual(bottom)) {
        if (wall == nullptr) return Korv::eBadInput;
        // Without a room to measure against, the adapter's own values stand in.
        double first = 0.0, second = 0.0, h = 0.0;
        qzadapters::MissingMeasures::take(adapter->getArea(first, h, true, true), wall, qzadapters::Measure::kArea);
        qzadapters::MissingMeasures::take(adapter->getArea(second, h, false, true), wall, qzadapters::Measure::kArea);
        area = std::max(first, second);
        qzadapters::MissingMeasures::take(adapter->getHeight(wall, true, height), wall, qzadapters::Measure::kHeight);
        double left[ZevaIfWall::kMaxComponents] = {}, middle[ZevaIfWall::kMaxComponents] = {},
               right[ZevaIfWall::kMaxComponents] = {};
        qzadapters::MissingMeasures::take(adapter->getLength(wall, left, middle, right, false), wall,
                                          qzadapters::Measure::kLength);
        const double maxRight = *std::max_element(right, right + ZevaIfWall::kMaxComponents);
        const double maxLeft = *std::max_element(left, left + ZevaIfWall::kMaxComponents);
        length = std::max(std::max(maxRight, 0.0), std::max(maxLeft, 0.0));
        return Korv::eBadInput;
    }
    QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
    // A dormer wall on the room's outline bounds it as any wall does; one inside the outline (the
    // room runs on under the dormer) by its face towards the dormer's space.
    if (!onOutline(outline, wall->objectId()) &&
        dormerWallInnerFace(adapter, wall, xref, area, height, length, cutWall, mDormerFaceFirst, mDormerFaceSecond)) {
        mContactByDormerFace = true;
        return Korv::eOk;
    }

    // The wall's model body, made for the slabs of the room with its openings cut, is the
    // room's wall body too when the wall's data says the two are one solid: the openings
    // are then not cut a second time.
    Volumod::Body body;
    const JnBodyRecord* shown = !gModelBodyNotShared && mCurrentBoundingObject.getId() == wall->objectId()
                                    ? getBoundingBodyRecord(mCurrentBoundingObject, false)
                                    : nullptr;
    if (shown != nullptr && hasFaces(shown->body) && adapter->roomBodyIsModelBody(wall)) {
        body = shown->body.copy();
        ++gModelBodiesShared;
    } else {
        body = wallBodyFor(adapter, wall, true, xref);
    }
    // Columns the modeler cannot unite with the wall (they only touch it) are measured
    // beside it: their faces against the room count all the same.
    Volumod::Body apart;
    if (hasFaces(columns)) {
        Volumod::Body part = columns.copy();
        if (!uniteGuarded(body, part)) apart = columns.copy();
    }
    if (hasFaces(subtraction)) {
        try {
            Volumod::Body part = subtraction.copy();
            Volumod::Body rest = body.boolOper(part, Volumod::kBoolOperSubtract);
            if (!rest.isNull()) body = std::move(rest);
        } catch (...) {
            // A wall whose subtraction fails would count what should be taken away: passed on as the
            // failed sections below are.
            return Korv::eModelerFailed;
        }
    }
    if (!adapter->sectionBody(body, top) || !adapter->sectionBody(body, -bottom)) return Korv::eModelerFailed;
    if (hasFaces(apart) && (!adapter->sectionBody(apart, top) || !adapter->sectionBody(apart, -bottom)))
        return Korv::eModelerFailed;
    cutWall = body.copy();

    // The prism is faceted like the working drawing's bodies, so that its faces meet the
    // faces of a curved wall; without faceting settings 128 chords per turn.
    double deviation = -1.0;
    short maxSegments = 128;
    QelDbVarsFaceting* faceting = nullptr;
    if (QelDbVarsFaceting::open(kvdbHostApplicationServices()->workingDatabase(), faceting, KvDb::kForRead, false) ==
        Korv::eOk) {
        deviation = faceting->deviation();
        maxSegments = faceting->maxSegments();
        faceting->close();
    }

    // The room prism over the outline's first ring, as high as the room, extruded along the
    // wall's own z axis: the outline goes into the wall's coordinates for the extrusion and
    // comes back, and the prism with it.
    const double h = std::fabs(top.d() - bottom.d());
    const KvGeMatrix3d toWall = wall->worldToWall() * xref.inverse();
    const KvGeMatrix3d fromWall = xref * wall->getEcs();
    outline.transformBy(toWall);
    Volumod::Body prism;
    const Korv::ErrorStatus extruded =
        qntroom::extrudeRoomRing(*outline.ringAt(0), KvGeVector3d::kZAxis, h, prism, deviation, maxSegments);
    outline.transformBy(fromWall);
    if (extruded != Korv::eOk || prism.isNull() || !prism.isValid()) return Korv::eBadInput;
    prism.transform(Volumod::Transf3d(fromWall));

    // Both start at height 0.
    const Volumod::Interval3d prismBox = prism.interval(), wallBox = body.interval();
    if (!prismBox.isEmpty()) prism.translate(Volumod::Vector3d(0, 0, -prismBox.lower().z));
    if (!wallBox.isEmpty()) {
        body.translate(Volumod::Vector3d(0, 0, -wallBox.lower().z));
        if (hasFaces(apart)) apart.translate(Volumod::Vector3d(0, 0, -wallBox.lower().z));
    }

    // A wall reshaped by body modifiers may reach into the prism: the prism then gives way
    // to the wall, so that its faces follow the wall's modified surface.
    if (wall->numBodyModifiers() > 0) {
        bool overlaps = true;
        try {
            Volumod::Body wallCopy = body.copy(), prismCopy = prism.copy();
            overlaps = std::fabs(wallCopy.boolOper(prismCopy, Volumod::kBoolOperIntersect).volume()) > 1e-6;
        } catch (...) {
            overlaps = true;
        }
        if (overlaps) {
            const double v = std::fabs(prism.volume());
            Volumod::Body rest;
            try {
                Volumod::Body prismCopy = prism.copy(), wallCopy = body.copy();
                rest = prismCopy.boolOper(wallCopy, Volumod::kBoolOperSubtract);
            } catch (...) {
                rest = Volumod::Body();
            }
            if (!rest.isNull() && std::fabs(v - std::fabs(rest.volume())) > 1e-6) prism = std::move(rest);
        }
    }

    // Where a wall face lies flat against a prism face (opposite normals), the overlap of
    // the two outlines is wall surface of the room.
    const KvGeTol profileTol(1e-5, 1e-6);
    std::vector<Volumod::Face*> wallFaces;
    for (Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) wallFaces.push_back(f);
    for (Volumod::Face* f = apart.faceList(); f != nullptr; f = f->next()) wallFaces.push_back(f);
    // A curved wall's side faces meet the room's prism on their arc.
    std::unique_ptr<KvGeCircArc3d> arc(wall->baselineKind() == 2 ? wall->getArc(false) : nullptr);
    const KvGePoint3d centre = arc != nullptr ? xref * arc->center() : KvGePoint3d();
    const double reference =
        arc != nullptr ? std::atan2((xref * wall->midPoint()).y - centre.y, (xref * wall->midPoint()).x - centre.x)
                       : 0.0;
    const KvGeTol radialTol(1e-6, 1e-6);
    for (Volumod::Face* f : wallFaces) {
        if (f->edgeLoop() == nullptr) continue;
        if (arc != nullptr && wallsupport::radialSide(f, centre, true, true, radialTol) != 0) {
            const double r = wallsupport::faceRadius(f, centre);
            const QelGeProfile wallFace = unrolledFace(f, centre, r, reference);
            for (Volumod::Face* k = prism.faceList(); k != nullptr; k = k->next()) {
                if (k->edgeLoop() == nullptr || k->plane().normal().dot(f->plane().normal()) >= 0.0) continue;
                if (std::fabs(k->plane().normal().z) > 1e-6 || std::fabs(wallsupport::faceRadius(k, centre) - r) > 1e-5)
                    continue;
                // Only the prism's facets of the arc: a plane face of the room that merely starts on the
                // circle (the faces of the walls the curved wall ends against, on its concave side) has its
                // farthest corner on the radius too, but its plane stands far inside the circle.
                const Volumod::Point3d axis(centre.x, centre.y, k->edgeLoop()->point().z);
                if (k->plane().absDist(axis) < r * std::cos(wallsupport::kFacetAngle) - 1e-4) continue;
                std::unique_ptr<QelGeProfile> overlap;
                try {
                    overlap.reset(wallFace.intersect(unrolledFace(k, centre, r, reference), profileTol));
                } catch (...) {
                    overlap.reset();
                }
                if (overlap == nullptr || overlap->numRings() == 0) continue;
                area += std::fabs(overlap->area());
                for (int q = 0; q < overlap->numRings(); ++q)
                    for (int s = 0; s < overlap->ringAt(q)->numSegments(); ++s)
                        height = std::max(height, overlap->ringAt(q)->segmentAt(s)->startPoint().y);
            }
            continue;
        }
        const Volumod::Vector3d reversed = -f->plane().normal();
        const Volumod::Point3d wallCorner = f->edgeLoop()->point();
        for (Volumod::Face* k = prism.faceList(); k != nullptr; k = k->next()) {
            if (k->edgeLoop() == nullptr) continue;
            // One plane: parallel within 1e-8 (far from the origin, at a site coordinate of a million
            // metres, two faces of one plane get normals some 1e-10 apart from their corners) and
            // the corners' offset along the normal within 1e-5, not the planes' constants, which
            // differ there by those last digits times the distance from the origin.
            if (!k->plane().normal().isEqual(reversed, 1e-8)) continue;
            const Volumod::Point3d o = k->edgeLoop()->point();
            if (std::fabs(reversed.dot(o - wallCorner)) > 1e-5) continue;
            Volumod::Vector3d x, y;
            frameOf(k->plane().normal(), x, y);
            const QelGeProfile wallFace = faceProfileInFrame(f, o, x, y);
            QelGeProfile roomFace = faceProfileInFrame(k, o, x, y);
            // The prism face points along the frame's normal: its ring runs the other way.
            roomFace.reverse();
            std::unique_ptr<QelGeProfile> overlap;
            try {
                overlap.reset(wallFace.intersect(roomFace, profileTol));
            } catch (...) {
                overlap.reset();
            }
            if (overlap == nullptr || overlap->numRings() == 0) continue;
            overlap->cleanUp(profileTol);
            area += std::fabs(overlap->area());
            for (int r = 0; r < overlap->numRings(); ++r) {
                const QelGeRing* ring = overlap->ringAt(r);
                for (int s = 0; s < ring->numSegments(); ++s) {
                    const KvGePoint2d p = ring->segmentAt(s)->startPoint();
                    const Volumod::Point3d q = o + x * p.x + y * p.y;
                    height = std::max(height, q.z);
                }
            }
        }
    }

    // Columns that stop short of the top or the bottom: their exposed horizontal faces count,
    // and so does the wall surface behind them over the missing heights (the contact per unit
    // of column height times those heights).
    if (!columns.isNull()) {
        Volumod::Body exposed = columns.copy();
        if (!adapter->sectionBody(exposed, top) || !adapter->sectionBody(exposed, -bottom)) return Korv::eModelerFailed;
        const Volumod::Interval3d box = exposed.interval();
        const double dTop = box.isEmpty() ? 0.0 : std::fabs(top.dist(box.upper()));
        const double dBottom = box.isEmpty() ? 0.0 : std::fabs(bottom.dist(box.lower()));
        if (dTop > 1e-6 || dBottom > 1e-6) {
            Volumod::Body behind = wallBodyFor(adapter, wall, false, xref);
            if (!adapter->sectionBody(behind, top) || !adapter->sectionBody(behind, -bottom))
                return Korv::eModelerFailed;
            try {
                if (exposed.interfere(behind) == 2) {
                    Volumod::Body wallCopy = behind.copy();
                    exposed = exposed.boolOper(wallCopy, Volumod::kBoolOperSubtract);
                }
            } catch (...) {
                exposed = Volumod::Body();
            }
            const Volumod::Interval3d iv = exposed.interval();
            double contact = 0.0;
            const double eps = normalEpsilonSquared();
            for (Volumod::Face* f = exposed.faceList(); f != nullptr; f = f->next()) {
                if (f->edgeLoop() == nullptr) continue;
                const Volumod::Point3d p = f->edgeLoop()->point();
                if (f->plane().normal().cross(top.normal()).lengthSqrd() <= eps) {
                    if (top.absDist(p) > 1e-6 && bottom.absDist(p) > 1e-6) area += f->area();
                    continue;
                }
                const Volumod::Vector3d z = -f->plane().normal();
                Volumod::Vector3d x, y;
                frameOf(z, x, y);
                const QelGeProfile own = faceProfileInFrame(f, p, x, y);
                for (Volumod::Face* g = behind.faceList(); g != nullptr; g = g->next()) {
                    if (g->edgeLoop() == nullptr || (g->plane().normal() - z).lengthSqrd() > eps ||
                        g->plane().absDist(p) > 1e-6)
                        continue;
                    QelGeProfile other = faceProfileInFrame(g, p, x, y);
                    other.reverse();
                    std::unique_ptr<QelGeProfile> common;
                    try {
                        common.reset(own.intersect(other, profileTol));
                    } catch (...) {
                        common.reset();
                    }
                    if (common != nullptr) contact += std::fabs(common->area());
                }
            }
            const double columnHeight = iv.isEmpty() ? 0.0 : iv.upper().z - iv.lower().z;
            if (columnHeight != 0.0) area += contact / columnHeight * (dTop + dBottom);
        }
    }

    // Length: the outline segments of the wall and of its columns.
    if (const QelGeRing* ring = outline.ringAt(0)) {
        for (int s = 0; s < ring->numSegments(); ++s) {
            const auto* seg = dynamic_cast<const ZevaGeSegment2d*>(ring->segmentAt(s));
            if (seg == nullptr) continue;
            bool own = seg->crtId() == wall->objectId();
            for (INT_PTR c = 0; c < columnIds.GetSize() && !own; ++c) own = seg->crtId() == columnIds[c];
            if (own) length += seg->length();
        }
    }
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::getWallExtentOnOutline(const QelGeProfile& outline,
                                                                        const QzDbObjectId& wall, KvGePoint3d& start,
                                                                        KvGePoint3d& end, double& length) {
    const QelGeRing* ring = outline.ringAt(0);
    if (ring == nullptr) return Korv::eBadInput;
    length = 0.0;
    std::vector<KvGePoint2d> points;
    for (int s = 0; s < ring->numSegments(); ++s) {
        const QelGeSegment2d* seg = ring->segmentAt(s);
        if (!qntroom::isSegmentOf(seg, wall.getId(), wall.getXRefHandle(), wall.getRefPath())) continue;
        points.push_back(seg->startPoint());
        points.push_back(seg->endPoint());
        length += seg->length();
    }
    if (points.empty()) return Korv::eOk;
    size_t bi = 0, bj = 1;
    double best = 0.0;
    for (size_t i = 0; i < points.size(); ++i)
        for (size_t j = i + 1; j < points.size(); ++j) {
            const double d = points[i].distanceTo(points[j]);
            if (isGreaterTol(d, best)) {
                best = d;
                bi = i;
                bj = j;
            }
        }
    start = KvGePoint3d(points[bi].x, points[bi].y, 0.0);
    end = KvGePoint3d(points[bj].x, points[bj].y, 0.0);
    return Korv::eOk;
}

namespace {
// The point by which an opening or window assembly of the wall is placed along it, in
// world coordinates (z 0); false when the object has none.
bool hostedReferencePoint(const KvDbEntity* object, const QelDbWall* wall, const KvGeMatrix3d& xref, KvGePoint3d& r) {
    const QelDbWindow* window =
        object->isA() == QelDbWindow::desc() ? static_cast<const QelDbWindow*>(object) : nullptr;
    if (window != nullptr && window->isCornerWindow()) {
        // A window round a corner counts where its leg in this wall lies: the middle of the
        // leg that runs from the corner joint into the wall.
        const QelCornerWindowRecord& corner = window->cornerRecord();
        const bool current = corner.currentWallId == wall->objectId();
        if (!current && corner.connectedWallId != wall->objectId()) return false;
        const double leg = current ? corner.currentLegLength : corner.connectedLegLength;
        KvGePoint3d joint = corner.jointPoint;
        joint.transformBy(window->getEcs());
        KvGeVector3d d = wall->endPoint() - wall->startPoint();
        d.z = 0.0;
        if (d.isZeroLength()) return false;
        d.normalize();
        KvGeVector3d intoWall = wall->midPoint() - joint;
        intoWall.z = 0.0;
        if (intoWall.dotProduct(d) < 0.0) d = -d;
        r = joint + d * (leg / 2.0);
        r.z = 0.0;
        r.transformBy(xref);
        return true;
    }
    // Otherwise the centroid of the object's plan outline.
    QelGeProfile outline;
    if (const QelDbOpeningBase* base = QelDbOpeningBase::cast(object)) {
        if (qelarch::openingPlanSection(base, std::max(wall->width(), 1e-3), outline) != Korv::eOk ||
            outline.numRings() == 0)
            return false;
        // Taken beside the outline: far from the origin the plain centroid lands metres off.
        const KvGePoint2d c = QzDbProfileUtils::centroid(outline);
        r = KvGePoint3d(c.x, c.y, 0.0);
    } else {
        // An assembly's plan outline is the strip along its baseline: its centroid is the
        // baseline's middle.
        const auto* assembly = static_cast<const QelDbGridAssembly*>(object);
        const KvGePoint3d a = assembly->startPoint(), b = assembly->endPoint();
        r = KvGePoint3d((a.x + b.x) / 2.0, (a.y + b.y) / 2.0, 0.0);
    }
    r.transformBy(xref);
    return true;
}
} // namespace

bool JnDbQntRoomCalculationManager::isHostedObjectBetween(const KvDbEntity* object, const KvDbEntity* wallEntity,
                                                          const KvGePoint3d& p1, const KvGePoint3d& p2,
                                                          const KvGeMatrix3d& xref) {
    const QelDbWall* wall = QelDbWall::cast(wallEntity);
    if (object == nullptr || wall == nullptr) return false;
    if (QelDbOpeningBase::cast(object) == nullptr && object->isA() != QelDbWindowAssembly::desc()) return false;
    KvGePoint3d r;
    if (!hostedReferencePoint(object, wall, xref, r)) return false;

    // Everything in the plane of the wall's location, measured along its baseline from
    // its start: a curved wall's openings are placed by their arc length.
    KvGePoint3d origin = wall->startPoint();
    origin.transformBy(xref);
    KvGeVector3d normal = wall->normal();
    normal.transformBy(xref);
    if (normal.isZeroLength()) return false;
    normal.normalize();
    auto project = [&](const KvGePoint3d& p) { return p - normal * normal.dotProduct(p - origin); };
    std::unique_ptr<KvGeCurve3d> curve;
    if (wall->baselineKind() == 1) curve = std::make_unique<KvGeLineSeg3d>(wall->startPoint(), wall->endPoint());
    else curve.reset(wall->getArc(false));
    if (curve == nullptr) return false;
    curve->transformBy(xref);
    const double s0 = curve->paramOf(origin);
    auto along = [&](const KvGePoint3d& p) {
        const double t = curve->paramOf(curve->closestPointTo(project(p)));
        return t >= s0 ? curve->length(s0, t) : -curve->length(t, s0);
    };
    const double l1 = along(p1), l2 = along(p2), l3 = along(r);
    return (isLessTol(l1, l3) && isLessTol(l3, l2)) || (isLessTol(l2, l3) && isLessTol(l3, l1));
}

// ---- dispatch ---------------------------------------------------------------------------------

Korv::ErrorStatus JnDbQntRoomCalculationManager::calculateBoundingObject(QzQntSubEntityData& record,
                                                                         const QelGeProfile& outline,
                                                                         const QzDbObjectId& room, bool wallSide) {
    const bool clip = true;
    return calculateBoundingObject(record, true, outline, room, wallSide, true, &clip);
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::calculateBoundingObject(QzQntSubEntityData& record, bool initialise,
                                                                         const QelGeProfile& outline,
                                                                         const QzDbObjectId& room, bool surfaceNumbers,
                                                                         bool setKind, const bool* clip) {
    auto classify = [&](QzQntEntityType type, short kind) {
        record.setType(type);
        if (setKind) record.setRoomObjType(kind);
    };
    QelDbGeo* geo = nullptr;
    if (kvdbOpenObject(geo, record.entityId().getId(), KvDb::kForRead) == Korv::eOk) {
        KvRxClass* cls = geo->isA();
        const int shapeClass = getBoundaryShapeClass(geo);
        geo->close();
        if (initialise) setSubEntityDefaults(record);
        if (cls == QelDbWall::desc()) {
            classify(QzQntEntityType::kWall, 1);
            mCurrentBoundingObject = record.entityId();
            (void)calculateWallSurface(record, initialise, outline, room, surfaceNumbers);
            mCurrentBoundingObject = QzDbObjectId();
            return Korv::eOk;
        }
        if (cls == QelDbCurtainWallLayout::desc()) {
            classify(QzQntEntityType::kCurtainWall, 1);
            if (shapeClass == 4) return Korv::eNotImplemented;
            return shapeClass == 3 ? calculateCurtainWallContourAtRoom(record, initialise)
                                   : calculateAssemblyAtRoom(record, initialise);
        }
        if (cls == QelDbWindowAssembly::desc()) {
            classify(QzQntEntityType::kWindowAssembly, 1);
            if (shapeClass == 4) return Korv::eNotImplemented;
            return calculateAssemblyAtRoom(record, initialise);
        }
        if (cls == ZevaDbVB::desc()) {
            classify(QzQntEntityType::kVirtualBoundary, 1);
            return calculateVirtualBoundarySurface(record, initialise, surfaceNumbers);
        }
        if (cls == QelDbSlab::desc()) {
            (void)calculateSlabSurface(record, initialise, room, clip);
            return Korv::eOk;
        }
        if (cls == QelDbMvBlockRef::desc()) {
            classify(QzQntEntityType::kMvBlock, 5);
            (void)calculateMvBlockAtRoom(record, initialise);
            return Korv::eOk;
        }
        if (cls == QelDbRoof::desc() || cls == QelDbMassElem::desc()) {
            record.setType(QzQntEntityType::kSlab);
            (void)calculateRoofSurface(record, initialise);
            if (setKind) record.setRoomObjType(zeva::kRoomCeilingSide);
            return Korv::eOk;
        }
        if (cls == QelDbRoofSlab::desc()) {
            record.setType(QzQntEntityType::kRoofSlab);
            const Korv::ErrorStatus es = calculateRoofSlabSurface(record, initialise, clip);
            if (setKind) record.setRoomObjType(zeva::kRoomCeilingSide);
            return record.quantities() != nullptr ? Korv::eOk : es;
        }
        return Korv::eBadInput;
    }
    KvDbBlockReference* reference = nullptr;
    if (kvdbOpenObject(reference, record.entityId().getId(), KvDb::kForRead) == Korv::eOk) {
        reference->close();
        if (initialise) setSubEntityDefaults(record);
        classify(QzQntEntityType::kBlock, 5);
        (void)calculateBlockAtRoom(record, initialise);
        return Korv::eOk;
    }
    KvDbPolyline* polyline = nullptr;
    if (kvdbOpenObject(polyline, record.entityId().getId(), KvDb::kForRead) == Korv::eOk) {
        polyline->close();
        if (initialise) setSubEntityDefaults(record);
        classify(QzQntEntityType::kPolyline, 4);
        (void)calculatePolylineAtRoom(record, initialise);
        return Korv::eOk;
    }
    return Korv::eNothingThere;
}

// ---- walls ------------------------------------------------------------------------------------

Korv::ErrorStatus JnDbQntRoomCalculationManager::collectAdjoiningColumnHulls(const QzDbObjectId& wall,
                                                                             Volumod::Body& hulls,
                                                                             Volumod::Body& second) {
    hulls = Volumod::Body();
    second = Volumod::Body();
    for (const auto& [column, owner] : mContext.columnWalls) {
        if (!(owner == wall)) continue;
        JnBodyRecord* record = getBoundingBodyRecord(column, true);
        if (record == nullptr) continue;
        Volumod::Body columnBody = record->body;
        // A record kept without its body: the column's own component bodies.
        if (columnBody.isNull()) {
            KvDbEntity* entity = nullptr;
            if (kvdbOpenObject(entity, column.getId(), KvDb::kForRead) != Korv::eOk) continue;
            const Korv::ErrorStatus es = getUnitedComponentBody(entity, false, false, columnBody);
            entity->close();
            if (es != Korv::eOk || columnBody.isNull()) continue;
            columnBody.transform(Volumod::Transf3d(ZevaDbApp::getMatFor(column)));
        }
        Volumod::Body hull = columnBody.convexHull();
        uniteGuarded(hulls, hull);
    }
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::getOpeningRevealDepths(KvDbEntity* wall, KvDbEntity* opening,
                                                                        double& first, double& second) {
    first = second = 0.0;
    ZevaIfReveals* reveals = ZevaIfReveals::instance();
    if (reveals == nullptr || wall == nullptr || opening == nullptr) return Korv::eNothingThere;
    if (const QelDbOpeningBase* base = QelDbOpeningBase::cast(opening)) {
        reveals->setOwnerId(wall->objectId());
        QzArray<double> inner, outer;
        reveals->getReveals(base, inner, outer);
        reveals->setOwnerId(KvDbObjectId());
        for (INT_PTR i = 0; i < inner.GetSize(); ++i) first += inner[i];
        for (INT_PTR i = 0; i < outer.GetSize(); ++i) second += outer[i];
        return Korv::eOk;
    }
    if (opening->isA() == QelDbWindowAssembly::desc()) {
        ZevaIfAssemblyReveals* assemblyReveals = ZevaIfAssemblyReveals::instance();
        if (assemblyReveals == nullptr) return Korv::eNothingThere;
        QzArray<double> inner, outer;
        const Korv::ErrorStatus es = assemblyReveals->getReveals(opening, inner, outer);
        if (es != Korv::eOk) return es;
        for (INT_PTR i = 0; i < inner.GetSize(); ++i) first += inner[i];
        for (INT_PTR i = 0; i < outer.GetSize(); ++i) second += outer[i];
        return Korv::eOk;
    }
    return Korv::eNotApplicable;
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::calculateWallSurface(QzQntSubEntityData& record, bool initialise,
                                                                      const QelGeProfile& outline,
                                                                      const QzDbObjectId& room, bool surfaceNumbers) {
    ZevaIfWall* adapter = ZevaIfWall::instance();
    if (adapter == nullptr) return Korv::eNothingThere;
    QzTolerance tolerance(kvdbHostApplicationServices()->workingDatabase(), 1e-5, 1e-6, 1e-5);
    const QzDbObjectId wallId = record.entityId();
    // Held so that an adapter that throws leaves the wall closed.
    KvDbObjectPointer<QelDbWall> heldWall(wallId.getId(), KvDb::kForRead);
    if (heldWall.openStatus() != Korv::eOk || heldWall.object() == nullptr) return Korv::eNothingThere;
    QelDbWall* wall = heldWall.object();

    KvGePoint3d first, second;
    double extent = 0.0;
    (void)getWallExtentOnOutline(mContext.workingOutline, wallId, first, second,
                                 extent); // a wall off the outline has extent 0
    first.transformBy(mContext.roomMatrix);
    second.transformBy(mContext.roomMatrix);

    Volumod::Body hulls, empty;
    (void)collectAdjoiningColumnHulls(wallId, hulls, empty);
    QzArray<KvDbObjectId> columnIds;
    for (const auto& [column, owner] : mContext.columnWalls)
        if (owner == wallId && !columnIds.contains(column.getId())) columnIds.Add(column.getId());
    const KvGeMatrix3d xref = ZevaDbApp::getMatFor(wallId);

    QzQntWallData wallRecord;
    std::unique_ptr<ReferenceFacetingScope> faceting =
        std::make_unique<ReferenceFacetingScope>(kvdbHostApplicationServices()->workingDatabase(), wall->database());
    adapter->setObject(wall);
    QelGeProfile roomOutline(outline);
    roomOutline.transformBy(mContext.roomMatrix);
    Volumod::Body cutWall;
    const Korv::ErrorStatus contact =
        calculateRoomWallContact(wall, wallRecord.area, wallRecord.height, wallRecord.length, cutWall, roomOutline,
                                 hulls, empty, columnIds, mContext.topPlane, mContext.bottomPlane, xref);
    // A cut the modeler refused leaves the wall's room side short (0 when the wall's own cut
    // failed): the record keeps what was reached and the run names the wall. Any other status
    // is a room without outline or height, for which the adapter's own values stand in.
    if (contact == Korv::eModelerFailed) {
        for (const qzadapters::Measure measure :
             {qzadapters::Measure::kArea, qzadapters::Measure::kHeight, qzadapters::Measure::kLength})
            qzadapters::MissingMeasures::take(contact, wall, measure);
    }
    // A dormer's wall inside the outline bounds the room by its whole face: its openings are
    // those along that face (the outline gives the wall no stretch).
    if (mContactByDormerFace) {
        first = mDormerFaceFirst;
        second = mDormerFaceSecond;
    }
    qzadapters::MissingMeasures::take(adapter->getWidth(wall, wallRecord.width), wall, qzadapters::Measure::kWidth);
    KvGeVector3d wallDirection = wall->direction();
    wallDirection.transformBy(xref);
    const KvGeVector3d boundaryDirection = second - first;
    QelRmCString style;
    if (adapter->getStyleName(wall, style) == Korv::eOk) wallRecord.styleName = style.GetString();
    faceting.reset();
    if (initialise) record.setDescription(qnt::moduleCString(kWallText));

    // A curved wall's face towards the room is the one of its two faces that the room's outline
    // runs along.
    double faceRadius = 0.0;
    bool roomInside = false;
    double reference = 0.0;
    KvGePoint3d arcCentre;
    if (wall->baselineKind() == 2 && !first.isEqualTo(second)) {
        if (const std::unique_ptr<KvGeCircArc3d> arc{wall->getArc(false)}) {
            arcCentre = xref * arc->center();
            const double d = first.distanceTo(arcCentre), inner = arc->radius() - wall->width() / 2.0,
                         outer = arc->radius() + wall->width() / 2.0;
            roomInside = std::fabs(d - inner) < std::fabs(d - outer);
            const KvGePoint3d middle = xref * wall->midPoint();
            reference = std::atan2(middle.y - arcCentre.y, middle.x - arcCentre.x);
            faceRadius = roomInside ? inner : outer;
        }
    }

    // The members that cover the wall's room side.
    QzArray<QzQntSubAreaData> subs;
    Volumod::Body prism;
    if (const QelGeRing* ring = mContext.workingOutline.ringAt(0)) {
        if (qntroom::extrudeRoomRing(*ring, KvGeVector3d::kZAxis, mContext.highestWallTop, prism) == Korv::eOk) {
            prism.transform(Volumod::Transf3d(mContext.roomMatrix));
            prism.section(mContext.topPlane);
            prism.section(-mContext.bottomPlane);
        }
    }
    const bool refurbish = refurbishService != nullptr;
    for (INT_PTR m = 0; m < mContext.members.GetSize() && !prism.isNull() && !cutWall.isNull(); ++m) {
        JnBodyRecord* body = getBoundingBodyRecord(mContext.members[m], true);
        if (body == nullptr || body->body.isNull()) continue;
        bool touches = true;
        try {
            touches = body->body.interfere(cutWall) != 0;
        } catch (...) {
            touches = true;
        }
        if (!touches) continue;
        Volumod::Body covered;
        try {
            Volumod::Body roomCopy = prism.copy(), memberCopy = body->body.copy();
            covered = roomCopy.boolOper(memberCopy, Volumod::kBoolOperIntersect);
        } catch (...) {
            continue;
        }
        double coveredArea = 0.0, low = HUGE_VAL, high = -HUGE_VAL;
        for (Volumod::Face* f = covered.faceList(); f != nullptr; f = f->next()) {
            if (f->edgeLoop() == nullptr) continue;
            if (faceRadius > 0.0)
                addCurvedCover(*f, arcCentre, faceRadius, roomInside, reference, coveredArea, low, high);
            else if (Volumod::findFace(cutWall, -f->plane(), f->edgeLoop()->point()) != nullptr)
                coveredArea += f->area();
        }
        double memberLength = 0.0;
        {
            KvDbObjectPointer<QelsDbMember> member(mContext.members[m].getId(), KvDb::kForRead);
            if (member.openStatus() == Korv::eOk) {
                memberLength = member->pathLength();
                if (faceRadius > 0.0)
                    coveredArea *= curvedCoverWidening(*member, ZevaDbApp::getMatFor(mContext.members[m]), arcCentre,
                                                       faceRadius, reference, low, high);
            }
        }
        if (coveredArea <= 1e-6) continue;
        QzQntSubAreaData sub;
        sub.setEntityId(mContext.members[m]);
        (void)calculateSubArea(sub, record.surface(), initialise, false);
        // The beam record's girthed area is the part that covers the wall.
        if (const auto* beam = dynamic_cast<const QzQntBeamData*>(sub.quantities())) {
            QzQntBeamData covering(*beam);
            covering.area = coveredArea;
            covering.length = memberLength;
            sub.setQuantities(&covering);
        }
        sub.setVobArea(!(mRoomWallArea && mRoomMinWallArea > coveredArea), 0);
        sub.setSubtract(true);
        sub.setType(1);
        if (refurbish)
            sub.setRefType(static_cast<short>(refurbishService->getRefurbishState(mContext.members[m].getId(), 0)));
        subs.Add(sub);
    }

    // The openings of the wall on this room's stretch of it.
    const std::vector<KvDbObjectId> anchored = wall->anchoredOpenings();
    ReferenceOpeningSwitch openingSwitch(wall, wall->database() != kvdbHostApplicationServices()->workingDatabase());
    for (const KvDbObjectId& openingId : anchored) {
        const bool excluded = mConsiderRFBToRMM && refurbish && [&] {
            const int state = refurbishService->getRefurbishState(openingId, 0);
            return mIgnoreDemolishedToRMM ? state == 0 : state == 2;
        }();
        QelDbGeo* object = nullptr;
        if (kvdbOpenObject(object, openingId, KvDb::kForRead) != Korv::eOk) continue;
        const bool kindOk = QelDbOpeningBase::cast(object) != nullptr || object->isA() == QelDbWindowAssembly::desc();
        if (!kindOk || QzDbGeometryUtils::isInfillEntity(object)) {
            object->close();
            continue;
        }
        // A door or window in a cell of an assembly stands in the assembly's hole, which the
        // assembly's own row takes off the face: it neither cuts the wall nor comes off again.
        bool inCell = false;
        if (QelDbOpeningBase::cast(object) != nullptr && qelarch::isInGridCell(object, inCell) == Korv::eOk && inCell) {
            object->close();
            continue;
        }
        // A corner window is judged against the wall as the wall itself has it.
        const bool corner = openingSwitch.active() && object->isA() == QelDbWindow::desc() &&
                            static_cast<const QelDbWindow*>(object)->isCornerWindow();
        if (corner) openingSwitch.restore();
        const bool between = isHostedObjectBetween(object, wall, first, second, xref);
        if (corner) openingSwitch.switchOn();
        // Doors, windows and openings cut the wall's body, so the contact face measured above
        // lacks their holes and each is added back to give the whole face. A window assembly
        // leaves the body whole: the face already holds it, and its hole is only deducted. So
        // does a dormer's wall measured by its face (taken without its openings).
        const bool cutsBody = !mContactByDormerFace && object->isA() != QelDbWindowAssembly::desc();
        object->close();
        if (!between) continue;
        QzQntSubAreaData sub;
        const QzDbObjectId subId(openingId, wallId.getXRefHandle(), wallId.getRefPath());
        sub.setEntityId(subId);
        (void)calculateSubArea(sub, record.surface(), initialise, excluded);
        auto* filing = dynamic_cast<QzQntFilingData*>(sub.quantities());
        if (!excluded && filing != nullptr) {
            KvDbEntity* opening = nullptr;
            if (kvdbOpenObject(opening, openingId, KvDb::kForRead) == Korv::eOk) {
                double depth1 = 0.0, depth2 = 0.0;
                if (corner) openingSwitch.restore();
                (void)getOpeningRevealDepths(wall, opening, depth1, depth2); // no reveal: depths 0
                if (corner) openingSwitch.switchOn();
                KvGeVector3d w = wallDirection, b = boundaryDirection;
                w.z = b.z = 0.0;
                const bool codirectional =
                    w.length() > 0 && b.length() > 0 && w.normal().dotProduct(b.normal()) > 1.0 - 1e-6;
                filing->roomRevealArea = codirectional ? depth2 : depth1;
                // Only doors, windows and assemblies belong to a room; a plain opening does not.
                QzDbObjectId owner;
                Korv::ErrorStatus found = Korv::eNotApplicable;
                const JnRoomOpeningHelper helper(runRoomsAlongWalls());
                const QelDbOpeningBase* base = QelDbOpeningBase::cast(opening);
                if (base != nullptr && (QelDbDoor::cast(opening) != nullptr || QelDbWindow::cast(opening) != nullptr))
                    found = helper.findRoomOfOpening(base, subId, owner);
                else if (opening->isA() == QelDbWindowAssembly::desc())
                    found = helper.findRoomOfAssembly(static_cast<QelDbWindowAssembly*>(opening), subId, owner);
                filing->roomQntId = 0;
                ZevaDbAreaRoom* ownerRoom = nullptr;
                if (found == Korv::eOk && ZevaDbAreaRoom::open(ownerRoom, owner.getId(), KvDb::kForRead) == Korv::eOk) {
                    unsigned number = 0;
                    JnDbQuantityIdManager& ids = JnDbQuantityIdManager::instance();
                    const Korv::ErrorStatus made = ids.createQuantityId(ownerRoom, owner, false);
                    if ((made == Korv::eOk || made == Korv::eNullPointer) &&
                        ids.readQuantityIdXRecord(ownerRoom, owner, number) == Korv::eOk)
                        filing->roomQntId = static_cast<int>(number);
                    ownerRoom->close();
                }
                opening->close();
            }
        }
        // In a curved wall the opening takes out of the room's face its arc between its jambs.
        if (filing != nullptr && faceRadius > 0.0) {
            KvDbObjectPointer<QelDbGeo> held(openingId, KvDb::kForRead);
            if (const QelDbOpeningBase* base = QelDbOpeningBase::cast(held.object())) {
                const double f = arcWidthFactor(wall, base, faceRadius);
                filing->width *= f;
                filing->area *= f;
            }
        }
        const double openingArea = filing != nullptr ? filing->area : 0.0;
        sub.setVobArea(!(mRoomWallArea && mRoomMinWallArea > openingArea), 0);
        if (!excluded && cutsBody) wallRecord.area += openingArea;
        if (refurbish) sub.setRefType(static_cast<short>(refurbishService->getRefurbishState(openingId, 0)));
        if (!excluded) subs.Add(sub);
    }
    openingSwitch.release();
    record.setSubAreaArray(subs);

    if (!surfaceNumbers) {
        (void)setQuantityNumber(wall, wallId, &wallRecord);
        heldWall.close();
    } else {
        heldWall.close();
        (void)addSurfaceNumbers(room, wallId, &wallRecord); // an object without numbers adds none
        for (INT_PTR c = 0; c < columnIds.GetSize(); ++c)
            (void)addSurfaceNumbers(room, QzDbObjectId(columnIds[c], wallId.getXRefHandle(), wallId.getRefPath()),
                                    &wallRecord); // an object without numbers adds none
        std::vector<unsigned int> v(wallRecord.mainIds.GetData(),
                                    wallRecord.mainIds.GetData() + wallRecord.mainIds.GetSize());
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
        wallRecord.mainIds.RemoveAll();
        for (unsigned int n : v) wallRecord.mainIds.Add(n);
    }
    record.setNumber(1);
    record.setQuantities(&wallRecord);
    if (record.subAreaArray().GetSize() > 1) (void)mergeEqualSubAreas(record);
    (void)insertWholeWallSubArea(record);
    (void)sumSubAreaVobAreas(record);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::calculateVirtualBoundarySurface(QzQntSubEntityData& record,
                                                                                 bool initialise, bool surfaceNumbers) {
    const QelGeRing* ring = mContext.roomOutline.ringAt(0);
    if (ring == nullptr) return Korv::eBadInput;
    const QzDbObjectId& id = record.entityId();
    double length = 0.0;
    for (int s = ring->numSegments() - 1; s >= 0; --s)
        if (qntroom::isSegmentOf(ring->segmentAt(s), id.getId(), id.getXRefHandle(), id.getRefPath()))
            length = ring->segmentAt(s)->length();
    if (length < 1e-5) return Korv::eModelerFailed;
    QzQntWallData wallRecord;
    wallRecord.length = length;
    wallRecord.styleName = L"Standard";
    if (initialise) record.setDescription(qnt::moduleCString(kBoundaryText));
    if (surfaceNumbers) (void)addSurfaceNumbers(mContext.room, id, &wallRecord);
    else (void)setQuantityNumberById(id, &wallRecord);
    record.setNumber(1);
    record.setQuantities(&wallRecord);
    if (record.subAreaArray().GetSize() > 1) (void)mergeEqualSubAreas(record);
    (void)insertWholeWallSubArea(record);
    QzArray<QzQntSubAreaData> subs = record.subAreaArray();
    if (subs.GetSize() > 0) subs[0].setVobArea(false, 0);
    record.setSubAreaArray(subs);
    (void)sumSubAreaVobAreas(record);
    return Korv::eOk;
}
