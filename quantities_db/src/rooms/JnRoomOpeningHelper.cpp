/// \file The openings of a room's walls: which of them open onto the room and the
/// floor area each takes within its wall.
#include "ZevaQuantitiesDb/JnRoomOpeningHelper.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/ZevaQntTolerances.h"
#include "ZevaBaseDb/QzDbProfileUtils.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
#include "ZevaQuantitiesDb/QzGeContourEng.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "kvge/KvGeMatrix2d.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelarch/QelOpeningPlan.h"
#include "qelarch/QelWallSection.h"
#include "qelbase/QelDbAnchor.h"
#include "qelbase/QelGeTol.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "volumod/Body.h"

namespace {

// Openings cut the plan section with reveals where their hole spans this height.
constexpr double kRevealCutHeightMetres = 1.0;

// The wall an object is anchored to with its side flag, open for read; closes
// both on the way out.
class AnchoredWall {
public:
    explicit AnchoredWall(const QelDbGeo* object) {
        if (object == nullptr) return;
        QelDbAnchor* anchor = nullptr;
        if (object->openAnchor(anchor, KvDb::kForRead) != Korv::eOk) return;
        if (const auto* toWall = QelDbAnchorOpeningToWall::cast(anchor)) {
            mFacesLeft = toWall->facesLeft();
            if (kvdbOpenObject(mWall, toWall->wallId(), KvDb::kForRead) != Korv::eOk) mWall = nullptr;
        }
        object->closeAnchor(anchor);
    }
    ~AnchoredWall() {
        if (mWall != nullptr) mWall->close();
    }
    AnchoredWall(const AnchoredWall&) = delete;
    AnchoredWall& operator=(const AnchoredWall&) = delete;
    const QelDbWall* wall() const { return mWall; }
    bool facesLeft() const { return mFacesLeft; }

private:
    QelDbWall* mWall = nullptr;
    bool mFacesLeft = false;
};

double profileArea(const QelGeProfile* p) { return p == nullptr ? 0.0 : std::fabs(p->area()); }

// `path` seen from the drawing that holds `outer`: its path, its insert handle, then `path`.
QzArray<KvDbHandle> prefixed(const QzDbObjectId& outer, const QzArray<KvDbHandle>& path) {
    QzArray<KvDbHandle> out;
    out.Append(outer.getRefPath());
    if (!outer.getXRefHandle().isNull()) out.Add(outer.getXRefHandle());
    out.Append(path);
    return out;
}

KvGePoint3d flat(const KvGePoint3d& p) { return KvGePoint3d(p.x, p.y, 0.0); }

// The wall's baseline seen through m, in plan: a line or an arc.
struct Baseline {
    KvGePoint3d start, end, centre;
    double radius = 0.0;
    bool curved = false, counterClockwise = true;

    Baseline(const QelDbWall* wall, const KvGeMatrix3d& m) {
        start = flat(m * wall->startPoint());
        end = flat(m * wall->endPoint());
        const double b = wall->bulge();
        curved = wall->baselineKind() != 1 && b != 0.0;
        if (!curved) return;
        // A mirroring transformation turns the arc the other way.
        const double det = m(0, 0) * m(1, 1) - m(0, 1) * m(1, 0);
        const double bulge = det < 0 ? -b : b;
        const KvGeVector3d chord = end - start;
        const double c = chord.length();
        const KvGeVector3d right(chord.y / c, -chord.x / c, 0.0);
        const KvGePoint3d chordMid = start + chord * 0.5;
        const KvGePoint3d arcMid = chordMid + right * (bulge * c / 2.0);
        radius = c * (1 + bulge * bulge) / (4 * std::fabs(bulge));
        centre = arcMid + (chordMid - arcMid).normal() * radius;
        counterClockwise = bulge > 0;
    }
    KvGePoint3d middle() const {
        if (!curved) return start + (end - start) * 0.5;
        const double a = angleFromStart(end) / 2.0;
        const double a0 = std::atan2(start.y - centre.y, start.x - centre.x) + (counterClockwise ? a : -a);
        return KvGePoint3d(centre.x + radius * std::cos(a0), centre.y + radius * std::sin(a0), 0.0);
    }
    // The travelled angle from the start to the point's direction, in [0, 2 pi).
    double angleFromStart(const KvGePoint3d& p) const {
        const double a0 = std::atan2(start.y - centre.y, start.x - centre.x);
        const double a1 = std::atan2(p.y - centre.y, p.x - centre.x);
        double d = counterClockwise ? a1 - a0 : a0 - a1;
        while (d < 0) d += 2 * M_PI;
        while (d >= 2 * M_PI) d -= 2 * M_PI;
        return d;
    }
    // The length along the baseline from its start to the point nearest `p`.
    double lengthTo(const KvGePoint3d& p) const {
        const KvGePoint3d q = flat(p);
        if (!curved) {
            const KvGeVector3d dir = end - start;
            const double len = dir.length();
            return len > 0 ? (q - start).dotProduct(dir) / len : 0.0;
        }
        return radius * angleFromStart(q);
    }
};

// A wall opened for read by id; closed on the way out (null when it cannot be opened).
class ReadWall {
public:
    explicit ReadWall(const KvDbObjectId& id) {
        if (kvdbOpenObject(mWall, id, KvDb::kForRead) != Korv::eOk) mWall = nullptr;
    }
    ~ReadWall() {
        if (mWall != nullptr) mWall->close();
    }
    ReadWall(const ReadWall&) = delete;
    ReadWall& operator=(const ReadWall&) = delete;
    const QelDbWall* get() const { return mWall; }

private:
    QelDbWall* mWall = nullptr;
};

KvGeVector3d wallDirection(const QelDbWall* wall, bool flipped) {
    const KvGeVector3d d = wall->endPoint() - wall->startPoint();
    return flipped ? -d : d;
}

// The middle of the extents of a face's outer loop.
KvGePoint3d faceMiddle(const Volumod::Face* face) {
    const Volumod::Edge* first = face->edgeLoop();
    KvGePoint3d lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
    const Volumod::Edge* e = first;
    do {
        const Volumod::Point3d p = e->point();
        lo = KvGePoint3d(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi = KvGePoint3d(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
        e = e->next();
    } while (e != nullptr && e != first);
    return KvGePoint3d((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2);
}

// The plan middle of a corner window's leg in its current wall, in its drawing's
// coordinates: the window's leg body cut at the joint point by the plane across the
// current wall and by the plane halving the corner; the middle of the cap the first
// cut leaves. The origin when either wall cannot be opened.
enum class CornerMiddle { kNone, kOrigin, kFound };
CornerMiddle cornerMiddle(const QelDbWindow* window, double wallDepth, KvGePoint3d& mid) {
    mid = KvGePoint3d(0, 0, 0);
    const QelCornerWindowRecord& r = window->cornerRecord();
    const ReadWall current(r.currentWallId), connected(r.connectedWallId);
    if (current.get() == nullptr || connected.get() == nullptr) return CornerMiddle::kOrigin;
    const KvGeMatrix3d ecs = window->getEcs();
    KvGeVector3d normal = ecs * KvGeVector3d(0, 0, 1);
    normal.normalize();
    const KvGeVector3d curDir = wallDirection(current.get(), r.currentWallFlipped).normal();
    const KvGeVector3d conDir = wallDirection(connected.get(), r.connectedWallFlipped).normal();
    const KvGeVector3d frontCutDir = normal.crossProduct(curDir).normal();
    const KvGePoint3d joint = ecs * r.jointPoint;
    // Deep enough across the current wall to reach past the joint point into the corner.
    const double depth = 2.0 * (std::fabs(r.jointPoint.y) + r.connectedLegLength) + wallDepth;
    Volumod::Body body;
    if (window->legBody(depth, body) != Korv::eOk) return CornerMiddle::kNone;
    KvGeVector3d joinCutDir = frontCutDir;
    joinCutDir.rotateBy(curDir.angleTo(conDir, normal) / 2.0, normal);
    // Keep the leg's own side: the window's start lies on the kept side of the cut.
    const Volumod::Plane joinCut(joint, joinCutDir);
    const KvGePoint3d origin = ecs * KvGePoint3d(0, 0, 0);
    try {
        body.transform(Volumod::Transf3d(ecs));
        body.section(Volumod::Plane(joint, frontCutDir));
        body.section(joinCut.dist(origin) > 0 ? Volumod::Plane(joint, -joinCutDir) : joinCut);
    } catch (Volumod::ErrorCode) {
        return CornerMiddle::kNone; // a failed cut leaves no middle to judge by
    }
    for (const Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) {
        const KvGeVector3d n = f->plane().normal();
        if (!n.isParallelTo(frontCutDir) || n.dotProduct(frontCutDir) <= 0) continue;
        const KvGePoint3d m = faceMiddle(f);
        mid = KvGePoint3d(m.x, m.y, 0.0);
        return CornerMiddle::kFound;
    }
    return CornerMiddle::kNone;
}

} // namespace

double JnRoomOpeningHelper::openingsArea(const ZevaDbAreaRoom* room, const QzDbObjectId& roomId) const {
    return facingOpeningsArea(room, roomId, false);
}

double JnRoomOpeningHelper::thresholdArea(const ZevaDbAreaRoom* room, const QzDbObjectId& roomId) const {
    return facingOpeningsArea(room, roomId, true);
}

double JnRoomOpeningHelper::facingOpeningsArea(const ZevaDbAreaRoom* room, const QzDbObjectId& roomId,
                                               bool doorsOnly) const {
    if (room == nullptr) return 0.0;
    QzArray<QzDbObjectId> walls;
    KvArray<KvDbObjectId> xrefs;
    room->getRoomWalls(walls);
    room->getWallsXRefs(xrefs);
    if (xrefs.length() != walls.GetSize()) return 0.0;
    for (INT_PTR i = walls.GetSize() - 1; i > 0; --i) {
        bool earlier = false;
        for (INT_PTR k = 0; k < i && !earlier; ++k) earlier = walls[k].getId() == walls[i].getId();
        if (!earlier) continue;
        walls.RemoveAt(i);
        xrefs.removeAt(static_cast<int>(i));
    }
    QzArray<QzDbObjectId> openings;
    for (INT_PTR i = 0; i < walls.GetSize(); ++i) {
        QzDbObjectId& w = walls[i];
        if (xrefs[static_cast<int>(i)].isNull()) {
            w.setXRefHandle(roomId.getXRefHandle());
            w.setRefPath(roomId.getRefPath());
        } else {
            w.setRefPath(prefixed(roomId, w.getRefPath()));
        }
        QelDbWall* wall = nullptr;
        if (kvdbOpenObject(wall, w.getId(), KvDb::kForRead) != Korv::eOk) continue;
        for (const KvDbObjectId& opening : wall->openings())
            openings.Add(QzDbObjectId(opening, w.getXRefHandle(), w.getRefPath()));
        wall->close();
    }
    (void)JnDbQntCalculationManager::instance().filterIdsByRefurbishSettings(0, openings);
    double sum = 0.0;
    for (INT_PTR i = 0; i < openings.GetSize(); ++i) {
        QelDbOpeningBase* opening = nullptr;
        if (kvdbOpenObject(opening, openings[i].getId(), KvDb::kForRead) != Korv::eOk) continue;
        const bool counted = !doorsOnly || QelDbDoor::cast(opening) != nullptr;
        if (counted && openingFacesRoom(opening, openings[i], room, roomId)) sum += openingArea(opening);
        opening->close();
    }
    return sum;
}

namespace {
// Whether the first ring of the room's outline has a stretch along the wall: without one
// the room has no stretch of the wall an object could face.
bool runsAlongWall(const ZevaDbAreaRoom* room, const KvDbObjectId& wallId) {
    const QelGeProfile& outline = room->profile();
    if (outline.numRings() == 0) return false;
    const QelGeRing* ring = outline.ringAt(0);
    for (int i = 0; i < ring->numSegments(); ++i) {
        const auto* seg = dynamic_cast<const ZevaGeSegment2d*>(ring->segmentAt(i));
        if (seg != nullptr && seg->crtId() == wallId) return true;
    }
    return false;
}
} // namespace

void JnRoomOpeningHelper::RoomsAlongWalls::build() {
    mRooms.RemoveAll();
    mByWall.clear();
    mUnopened.clear();
    QzDbCacheManager::instance().getObjectsOfType(ZevaDbAreaRoom::desc(), true, true, true, true, false, mRooms);
    for (INT_PTR i = 0; i < mRooms.GetSize(); ++i) {
        ZevaDbAreaRoom* room = nullptr;
        if (ZevaDbAreaRoom::open(room, mRooms[i].getId(), KvDb::kForRead) != Korv::eOk) {
            // Looked at by every object, as a room that opens later may be faced.
            mUnopened.push_back(i);
            continue;
        }
        const QelGeProfile& outline = room->profile();
        if (outline.numRings() > 0) {
            const QelGeRing* ring = outline.ringAt(0);
            for (int k = 0; k < ring->numSegments(); ++k) {
                const auto* seg = dynamic_cast<const ZevaGeSegment2d*>(ring->segmentAt(k));
                if (seg == nullptr) continue;
                std::vector<INT_PTR>& along = mByWall[seg->crtId()];
                if (along.empty() || along.back() != i) along.push_back(i);
            }
        }
        room->close();
    }
}

std::vector<INT_PTR> JnRoomOpeningHelper::RoomsAlongWalls::candidates(const KvDbObjectId& wall) const {
    std::vector<INT_PTR> out;
    const auto along = mByWall.find(wall);
    if (along != mByWall.end()) out = along->second;
    if (!mUnopened.empty()) {
        out.insert(out.end(), mUnopened.begin(), mUnopened.end());
        std::sort(out.begin(), out.end());
    }
    return out;
}

Korv::ErrorStatus JnRoomOpeningHelper::findFacedRoom(const QelDbGeo* object, const KvGePoint3d& middle,
                                                     const QzDbObjectId& objectId, QzDbObjectId& out) const {
    // The object's middle and wall are the same for every room: only the rooms whose
    // outline runs along that wall are looked at closely.
    KvDbObjectId wallId;
    {
        const AnchoredWall anchored(object);
        if (anchored.wall() == nullptr) return Korv::eNotApplicable;
        wallId = anchored.wall()->objectId();
    }
    const auto faced = [&](const QzDbObjectId& roomId) {
        ZevaDbAreaRoom* room = nullptr;
        if (ZevaDbAreaRoom::open(room, roomId.getId(), KvDb::kForRead) != Korv::eOk) return false;
        const bool found = runsAlongWall(room, wallId) && facesRoom(object, middle, objectId, room, roomId);
        room->close();
        return found;
    };
    if (mRoomsAlongWalls != nullptr) {
        const QzArray<QzDbObjectId>& rooms = mRoomsAlongWalls->rooms();
        for (const INT_PTR i : mRoomsAlongWalls->candidates(wallId))
            if (faced(rooms[i])) {
                out = rooms[i];
                return Korv::eOk;
            }
        return Korv::eNotApplicable;
    }
    QzArray<QzDbObjectId> rooms;
    QzDbCacheManager::instance().getObjectsOfType(ZevaDbAreaRoom::desc(), true, true, true, true, false, rooms);
    for (INT_PTR i = 0; i < rooms.GetSize(); ++i)
        if (faced(rooms[i])) {
            out = rooms[i];
            return Korv::eOk;
        }
    return Korv::eNotApplicable;
}

Korv::ErrorStatus JnRoomOpeningHelper::findRoomOfOpening(const QelDbOpeningBase* opening, const QzDbObjectId& openingId,
                                                         QzDbObjectId& room) const {
    KvGePoint3d middle;
    if (!openingMiddle(opening, openingId, middle)) return Korv::eNotApplicable;
    return findFacedRoom(opening, middle, openingId, room);
}

Korv::ErrorStatus JnRoomOpeningHelper::findRoomOfAssembly(const QelDbWindowAssembly* assembly,
                                                          const QzDbObjectId& assemblyId, QzDbObjectId& room) const {
    KvGePoint3d middle;
    if (!assemblyMiddle(assembly, assemblyId, middle)) return Korv::eNotApplicable;
    return findFacedRoom(assembly, middle, assemblyId, room);
}

double JnRoomOpeningHelper::openingArea(const QelDbOpeningBase* opening) const {
    const AnchoredWall anchored(opening);
    const QelDbWall* wall = anchored.wall();
    if (wall == nullptr) return 0.0;
    QelGeProfile wallProfile, door;
    if (getWallOutline(wall, wallProfile, false) != Korv::eOk ||
        qelarch::openingPlanSection(opening, wallThickness(wall), door) != Korv::eOk)
        return 0.0;
    const QelGeTol tol(zq::kEqualPoint, zq::kEqualVector, wall->database());
    const std::unique_ptr<QelGeProfile> e(wallProfile.intersect(door, tol));
    if (!e) return 0.0;
    double area = profileArea(e.get());
    QelGeProfile withReveals;
    if (getWallOutline(wall, withReveals, true) != Korv::eOk) return area;
    std::unique_ptr<QelGeProfile> g(wallProfile.subtract(withReveals, tol));
    if (!g) return area;
    for (int r = g->numRings() - 1; r >= 0; --r) {
        QelGeProfile ring;
        ring.takeRing(*g->ringAt(r));
        const std::unique_ptr<QelGeProfile> common(ring.intersect(*e, tol));
        if (!common) (void)g->removeRingAt(r);
    }
    // Reveals that touch none of the opening change nothing (a correction against
    // nothing would count the opening twice).
    if (g->numRings() == 0) return area;
    const std::unique_ptr<QelGeProfile> a(g->subtract(*e, tol)), b(e->subtract(*g, tol));
    return area - profileArea(a.get()) + profileArea(b.get());
}

int JnRoomOpeningHelper::getWallOutline(const QelDbWall* wall, QelGeProfile& out, bool withReveals) const {
    if (wall == nullptr) return Korv::eBadInput;
    QelWallSectionOptions options;
    options.cutOpenings = withReveals;
    if (withReveals) {
        double cut = kRevealCutHeightMetres;
        QzDbUtils::transfFromMetersInDWGUnit(cut);
        options.cutHeight = cut;
    }
    QelWallSection section;
    if (const Korv::ErrorStatus es = qelWallPlanSection(wall, options, section); es != Korv::eOk) return es;
    const QelGeTol tol(zq::kEqualPoint, zq::kEqualVector, wall->database());
    QelGeProfile united;
    for (const QelWallSectionComponent& comp : section.components) {
        if (united.numRings() == 0) {
            united = comp.profile;
            continue;
        }
        std::unique_ptr<QelGeProfile> u(united.unite(comp.profile, tol));
        if (!u) return QzGeContourEng::kDegenerateGeometry;
        united = *u;
    }
    const KvGeMatrix2d plan = wall->getEcs().convertToLocal2d();
    const double height = QzGeContourEng::getWallMaxHeight(wall);
    for (int r = 0; r < united.numRings(); ++r) {
        const QelGeRing* src = united.ringAt(r);
        auto ring = std::make_unique<QelGeRing>();
        for (int i = 0; i < src->numSegments(); ++i) {
            auto* seg = new ZevaGeSegment2d(height, wall->objectId());
            seg->QelGeSegment2d::copyFrom(*src->segmentAt(i));
            seg->transformBy(plan);
            if (ring->appendSegment(seg) != Korv::eOk) return Korv::eBadInput;
        }
        if (ring->isClockwise()) ring->reverse();
        if (out.appendRing(ring.release()) != Korv::eOk) return Korv::eBadInput;
    }
    return Korv::eOk;
}

double JnRoomOpeningHelper::wallThickness(const QelDbWall* wall) const {
    if (wall == nullptr) return 0.0;
    double thickness = wall->width();
    for (const QelWallComponent& c : wall->components()) thickness = std::max(thickness, c.edgeOffset + wall->width());
    return thickness;
}

Korv::ErrorStatus JnRoomOpeningHelper::roomStretchAlongWall(const QelGeProfile& profile, const QelDbWall* wall,
                                                            const QzDbObjectId& wallId, KvGePoint3d& start,
                                                            KvGePoint3d& end) const {
    if (profile.numRings() == 0) return Korv::eBadInput;
    if (wall == nullptr) return Korv::eNothingThere;
    const QelGeRing* ring = profile.ringAt(0);
    bool first = true;
    for (int i = 0; i < ring->numSegments(); ++i) {
        const auto* seg = dynamic_cast<const ZevaGeSegment2d*>(ring->segmentAt(i));
        if (seg == nullptr || seg->crtId() != wall->objectId() || seg->xRefHandle() != wallId.getXRefHandle() ||
            !(seg->refPath() == wallId.getRefPath()))
            continue;
        if (first) start = KvGePoint3d(seg->startPoint().x, seg->startPoint().y, 0.0);
        end = KvGePoint3d(seg->endPoint().x, seg->endPoint().y, 0.0);
        first = false;
    }
    return Korv::eOk;
}

bool JnRoomOpeningHelper::assemblyMiddle(const QelDbWindowAssembly* assembly, const QzDbObjectId& assemblyId,
                                         KvGePoint3d& middle) const {
    // The centre of the assembly's plan outline.
    QelGeProfile plan;
    KvGePoint2d centre;
    if (assembly == nullptr || assembly->planOutline(plan) != Korv::eOk || !QzDbProfileUtils::centerPoint(plan, centre))
        return false;
    middle = ZevaDbApp::getMatFor(assemblyId) * KvGePoint3d(centre.x, centre.y, assembly->location().z);
    return true;
}

bool JnRoomOpeningHelper::openingMiddle(const QelDbOpeningBase* opening, const QzDbObjectId& openingId,
                                        KvGePoint3d& middle) const {
    KvGePoint3d mid;
    const auto* window = QelDbWindow::cast(opening);
    if (window != nullptr && window->isCornerWindow()) {
        bool found = false;
        if (!cornerWindowMiddle(window, mid, found)) return false;
        // Without both walls the middle stays at the origin, whatever the reference.
        middle = found ? ZevaDbApp::getMatFor(openingId) * mid : mid;
        return true;
    }
    if (qelarch::planMiddle(opening, mid) != Korv::eOk) return false;
    middle = ZevaDbApp::getMatFor(openingId) * mid;
    return true;
}

bool JnRoomOpeningHelper::assemblyFacesRoom(const QelDbWindowAssembly* assembly, const QzDbObjectId& assemblyId,
                                            const ZevaDbAreaRoom* room, const QzDbObjectId& roomId) const {
    KvGePoint3d middle;
    return assemblyMiddle(assembly, assemblyId, middle) && facesRoom(assembly, middle, assemblyId, room, roomId);
}

bool JnRoomOpeningHelper::openingFacesRoom(const QelDbOpeningBase* opening, const QzDbObjectId& openingId,
                                           const ZevaDbAreaRoom* room, const QzDbObjectId& roomId) const {
    KvGePoint3d middle;
    return openingMiddle(opening, openingId, middle) && facesRoom(opening, middle, openingId, room, roomId);
}

bool JnRoomOpeningHelper::cornerWindowMiddle(const QelDbWindow* window, KvGePoint3d& mid, bool& bothWalls) const {
    mid = KvGePoint3d(0, 0, 0);
    bothWalls = false;
    if (window == nullptr || !window->isCornerWindow()) return false;
    const ReadWall current(window->cornerRecord().currentWallId);
    switch (cornerMiddle(window, wallThickness(current.get()), mid)) {
    case CornerMiddle::kNone: return false;
    case CornerMiddle::kOrigin: return true;
    case CornerMiddle::kFound: break;
    }
    bothWalls = true;
    return true;
}

bool JnRoomOpeningHelper::facesRoom(const QelDbGeo* object, const KvGePoint3d& middle, const QzDbObjectId& objectId,
                                    const ZevaDbAreaRoom* room, const QzDbObjectId& roomId) const {
    if (room == nullptr) return false;
    const AnchoredWall anchored(object);
    const QelDbWall* wall = anchored.wall();
    if (wall == nullptr) return false;

    // The room's outline with every segment's reference seen from the current drawing.
    QelGeProfile outline;
    room->getProfile(outline, false);
    for (int r = 0; r < outline.numRings(); ++r) {
        QelGeRing* ring = outline.ringAt(r);
        for (int i = 0; i < ring->numSegments(); ++i) {
            auto* seg = dynamic_cast<ZevaGeSegment2d*>(ring->segmentAt(i));
            if (seg == nullptr) continue;
            if (seg->xRefId().isNull()) {
                seg->setXRefHandle(roomId.getXRefHandle());
                seg->setRefPath(roomId.getRefPath());
            } else {
                seg->setRefPath(prefixed(roomId, seg->refPath()));
            }
        }
    }
    KvGePoint3d s, e;
    if (roomStretchAlongWall(outline, wall, objectId, s, e) != Korv::eOk) return false;
    // Own coordinates, then the room's coordinate system, then its reference's.
    const KvGeMatrix3d toWorld = ZevaDbApp::getMatFor(roomId) * room->getEcs();
    s = toWorld * s;
    e = toWorld * e;

    const KvGeMatrix3d m = ZevaDbApp::getMatFor(objectId);
    const KvGePoint3d& mid = middle;
    if (!isWithinStretch(mid, wall, s, e, m)) return false;
    bool left = false;
    roomSideOfWall(wall, s, e, left, m);
    return left == anchored.facesLeft();
}

bool JnRoomOpeningHelper::isWithinStretch(const KvGePoint3d& mid, const QelDbWall* wall, const KvGePoint3d& start,
                                          const KvGePoint3d& end, const KvGeMatrix3d& m) const {
    if (wall == nullptr) return false;
    const Baseline base(wall, m);
    const double from = base.lengthTo(start), to = base.lengthTo(end), at = base.lengthTo(mid);
    return (isLess(from, at) && isLess(at, to)) || (isLess(to, at) && isLess(at, from));
}

void JnRoomOpeningHelper::roomSideOfWall(const QelDbWall* wall, const KvGePoint3d& start, const KvGePoint3d& end,
                                         bool& left, const KvGeMatrix3d& m) const {
    if (wall == nullptr) return;
    const Baseline base(wall, m);
    if (!base.curved) {
        left = (flat(end) - flat(start)).dotProduct(base.end - base.start) > 0;
        return;
    }
    const KvGeVector3d chord = base.end - base.start;
    const KvGeVector3d toMid = base.middle() - base.start;
    const bool chordLeft = chord.x * toMid.y - chord.y * toMid.x > 0;
    const bool inside = flat(start).distanceTo(base.centre) < base.radius;
    left = inside != chordLeft;
}
