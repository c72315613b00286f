// Preparation of the room context: outline, heights and planes of the room and the
// objects around it.
#include "JnDbQntRoomContext.h"

#include <set>

#include "../adapters/EpsAbsScope.h"
#include "JnDbQntRoomBoundary.h"
#include "JnDbQntRoomTolerance.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "ZevaQuantitiesDb/ZevaIfAssembly.h"
#include "kvge/KvGePlane.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelprofile/QelGeRing.h"
#include "volumod/Body.h"
#include "volumod/Epsilon.h"

namespace qntroom {

namespace {

constexpr int kCeilings = 4;
constexpr double kRetryEpsAbs = 1e-12;

// The room calculation's tolerances for one operation.
struct RoomTolerance {
    QzTolerance scope{nullptr, 1e-5, 1e-6, 1e-5};
};

// "Interferes": touching or overlapping; a failing test counts as touching.
bool interferes(const Volumod::Body& a, const Volumod::Body& b) {
    try {
        const int answer = a.interfere(b);
        return answer == 1 || answer == 2;
    } catch (const Volumod::ErrorCode&) {
        return true;
    }
}

// Unites b into a; a failed union is retried once at the tight modeler epsilon and
// otherwise leaves a as it was.
void uniteInto(Volumod::Body& a, const Volumod::Body& b) {
    if (b.isNull()) return;
    if (a.isNull()) {
        a = b.copy();
        return;
    }
    try {
        Volumod::Body sum = a + b;
        a = std::move(sum);
    } catch (const Volumod::ErrorCode&) {
        EpsAbsScope tight(kRetryEpsAbs);
        try {
            Volumod::Body sum = a + b;
            a = std::move(sum);
        } catch (const Volumod::ErrorCode&) {
        }
    }
}

bool ringsMeet(const QelGeRing& object, const QelGeRing& room) {
    KvArray<KvGePoint2d> points;
    for (int i = 0; i < object.numSegments(); ++i)
        if (room.crossings(*object.segmentAt(i), points) > 0) return true;
    return object.isInside(room) || room.isInside(object);
}

bool plansMeet(const QelGeProfile& object, const QelGeProfile& room) {
    for (int i = 0; i < object.numRings(); ++i)
        for (int k = 0; k < room.numRings(); ++k)
            if (ringsMeet(*object.ringAt(i), *room.ringAt(k))) return true;
    return false;
}

bool isWallKind(const KvDbObjectId& id) {
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return false;
    const bool wall = object->isKindOf(QelDbWall::desc());
    object->close();
    return wall;
}

// The wall a column segment's neighbour names, when that neighbour is a contour
// segment of a wall.
bool wallOfSegment(const QelGeSegment2d* seg, QzDbObjectId& wall) {
    auto* own = dynamic_cast<const ZevaGeSegment2d*>(seg);
    if (own == nullptr || !isWallKind(own->crtId())) return false;
    wall = QzDbObjectId(own->crtId(), own->xRefHandle(), own->refPath());
    return true;
}

} // namespace

void removeNullsAndRepeats(QzArray<QzDbObjectId>& ids) {
    std::set<QzDbObjectId> seen;
    QzArray<QzDbObjectId> kept;
    for (int i = 0; i < ids.GetSize(); ++i) {
        if (ids[i].isNull() || !seen.insert(ids[i]).second) continue;
        kept.Add(ids[i]);
    }
    ids.Copy(kept);
}

bool isColumnId(const KvDbObjectId& id) {
    QelsDbMember* member = nullptr;
    if (kvdbOpenObject(member, id, KvDb::kForRead) != Korv::eOk) return false;
    const bool column = member->memberType() == QelsDbMember::kColumn;
    member->close();
    return column;
}

void giveColumnSegmentsToWall(QelGeProfile& outline, const KvDbObjectId& column, const KvDbHandle& columnXRefHandle,
                              const QzArray<KvDbHandle>& columnPath, const QzDbObjectId& wall) {
    QelGeRing* ring = outline.ringAt(0);
    if (ring == nullptr) return;
    for (int i = 0; i < ring->numSegments(); ++i) {
        if (!isSegmentOf(ring->segmentAt(i), column, columnXRefHandle, columnPath)) continue;
        auto* seg = static_cast<ZevaGeSegment2d*>(ring->segmentAt(i));
        seg->setCrtId(wall.getId());
        seg->setXRefId(ZevaDbApp::getXRefDefIdFor(wall));
        seg->setXRefHandle(wall.getXRefHandle());
        seg->setRefPath(wall.getRefPath());
        seg->setHandle(wall.handle());
    }
}

RoomContextBuilder::RoomContextBuilder(RoomContext& context, RoomBodies& bodies, std::vector<SlabArea>& slabAreas,
                                       RoomIdFilter filter)
    : mContext(context), mBodies(bodies), mSlabAreas(slabAreas), mFilter(std::move(filter)) {}

Korv::ErrorStatus RoomContextBuilder::prepare(const QzDbObjectId& room) {
    RoomTolerance tolerance;
    ZevaDbAreaRoom* areaRoom = nullptr;
    if (Korv::ErrorStatus es = ZevaDbAreaRoom::open(areaRoom, room.getId(), KvDb::kForRead); es != Korv::eOk)
        return es;
    RoomContext& c = mContext;
    for (QzArray<QzDbObjectId>* list : {&c.walls, &c.ceilingSlabs, &c.floorSlabs, &c.roofs, &c.roofSlabs, &c.members})
        list->RemoveAll();
    c.storedWallAreaChanged = false;
    c.storedSlabAreaChanged = false;
    c.room = room;
    c.roomMatrix = areaRoom->getEcs();

    areaRoom->getRoomWalls(c.walls);
    removeNullsAndRepeats(c.walls);
    if (mFilter) mFilter(c.walls);
    for (int i = 0; i < c.walls.GetSize(); ++i) makeAbsolute(c.walls[i], room);

    const KvGeMatrix3d& x = ZevaDbApp::getMatFor(room);
    c.roomOutline.removeAllRings();
    areaRoom->getProfile(c.roomOutline, false);
    rotateRingToObjectBoundary(c.roomOutline);
    c.roomOutline.transformBy(x);
    makeSegmentsAbsolute(c.roomOutline, room);
    (void)roomBoundarySegments(room, c.walls, &c.outlineWithColumns);  // the room opened above: 0

    KvGePoint3d location = areaRoom->location();
    location.transformBy(x);
    const KvGeMatrix3d ecs = areaRoom->getEcs();
    KvGeVector3d normal(ecs(0, 2), ecs(1, 2), ecs(2, 2));
    normal.transformBy(x);
    normal.normalize();
    c.baseElevation = location.z;
    c.lowestWallTop = kNoWallTop;
    c.highestWallTop = -kNoWallTop;
    readWallTops();
    c.topElevation = c.baseElevation + c.highestWallTop;
    c.bottomElevation = c.baseElevation;
    const Volumod::Point3d p(location.x, location.y, location.z);
    const Volumod::Vector3d n(normal.x, normal.y, normal.z);
    c.topPlane = Volumod::Plane(p + n * c.highestWallTop, n);
    c.bottomPlane = Volumod::Plane(p, n);

    c.columnWalls.clear();
    c.workingOutline = c.roomOutline;
    giveColumnsToWalls();

    QzArray<QzDbObjectId> massRoofs;
    (void)collectObjectsAtRoom(QelDbRoof::desc(), c.roofs, false);  // a class is given: 0
    (void)collectObjectsAtRoom(QelDbMassElem::desc(), massRoofs, true);  // a class is given: 0
    for (int i = 0; i < massRoofs.GetSize(); ++i) c.roofs.Add(massRoofs[i]);

    (void)classifySlabs();            // always 0
    (void)selectBoundingSlabs(4);     // always 0
    (void)selectBoundingSlabs(2);     // always 0

    (void)collectObjectsAtRoom(QelsDbMember::desc(), c.members, false);  // a class is given: 0
    for (int i = c.members.GetSize() - 1; i >= 0; --i) {
        QelsDbMember* member = nullptr;
        bool keep = false;
        if (kvdbOpenObject(member, c.members[i].getId(), KvDb::kForRead) == Korv::eOk) {
            keep = member->memberType() == QelsDbMember::kBeam || member->memberType() == QelsDbMember::kBrace;
            member->close();
        }
        if (!keep) c.members.RemoveAt(i);
    }
    areaRoom->close();
    return Korv::eOk;
}

void RoomContextBuilder::readWallTops() {
    RoomContext& c = mContext;
    for (int i = 0; i < c.walls.GetSize(); ++i) {
        QelDbGeo* object = nullptr;
        if (kvdbOpenObject(object, c.walls[i].getId(), KvDb::kForRead) != Korv::eOk) continue;
        bool measured = true;
        double top = 0.0;
        if (object->isA() == QelDbWall::desc()) {
            top = static_cast<QelDbWall*>(object)->baseHeight();
        } else if (object->isKindOf(QelDbGridAssembly::desc()) && ZevaIfAssembly::instance() != nullptr) {
            ZevaIfAssembly* assembly = ZevaIfAssembly::instance();
            if (assembly->getHeight(object, top) != Korv::eOk) top = 0.0;
        } else {
            measured = false;
        }
        object->close();
        if (!measured) continue;
        c.lowestWallTop = minTol(c.lowestWallTop, top);
        c.highestWallTop = maxTol(c.highestWallTop, top);
    }
}

void RoomContextBuilder::giveColumnsToWalls() {
    RoomContext& c = mContext;
    const QelGeRing* ring = c.roomOutline.ringAt(0);
    if (ring == nullptr) return;
    const int n = ring->numSegments();
    for (int i = 0; i < n; ++i) {
        auto* seg = dynamic_cast<const ZevaGeSegment2d*>(ring->segmentAt(i));
        if (seg == nullptr || !isColumnId(seg->crtId())) continue;
        QzDbObjectId wall;
        if (!wallOfSegment(ring->segmentAt(i == 0 ? n - 1 : i - 1), wall) &&
            !wallOfSegment(ring->segmentAt((i + 1) % n), wall))
            continue;
        const QzDbObjectId column(seg->crtId(), seg->xRefHandle(), seg->refPath());
        // A column met before keeps the wall found first.
        if (!c.columnWalls.insert({column, wall}).second) continue;
        giveColumnSegmentsToWall(c.workingOutline, column.getId(), column.getXRefHandle(), column.getRefPath(), wall);
    }
}

Korv::ErrorStatus RoomContextBuilder::collectObjectsAtRoom(KvRxClass* cls, QzArray<QzDbObjectId>& out,
                                                           bool roofLikeOnly) {
    if (cls == nullptr) return Korv::eNothingThere;
    RoomContext& c = mContext;
    out.RemoveAll();
    QzDbCacheManager::instance().getObjectsOfType(cls, true, false, false, true, false, out);
    if (mFilter) mFilter(out);
    const double lower = c.baseElevation;
    const double upper = c.baseElevation + c.highestWallTop;
    const bool slabKind = cls == QelDbSlab::desc() || cls == QelDbRoofSlab::desc();
    const KvGePlane plan(KvGePoint3d(0, 0, 0), KvGeVector3d(0, 0, 1));
    for (int i = out.GetSize() - 1; i >= 0; --i) {
        KvDbObject* object = nullptr;
        bool drop = kvdbOpenObject(object, out[i].getId(), KvDb::kForRead) != Korv::eOk;
        int memberType = -1;
        if (!drop) {
            drop = object->isA() != cls;
            if (!drop && roofLikeOnly) {
                auto* mass = QelDbMassElem::cast(object);
                drop = mass == nullptr || !QzDbDefinesManager::isComplexRoof(mass, true, false, true);
            }
            if (auto* member = QelsDbMember::cast(object)) memberType = member->memberType();
            object->close();
        }
        if (drop) {
            out.RemoveAt(i);
            continue;
        }
        const BoundingBody* record = mBodies.find(out[i]);
        if (record == nullptr || record->body == nullptr) continue;
        bool outOfHeight = !slabKind && (record->lower.z - upper > kRoomTol || lower - record->upper.z > kRoomTol);
        if (!outOfHeight && cls == QelsDbMember::desc() && memberType != QelsDbMember::kColumn &&
            !c.ceilingSlabs.IsEmpty()) {
            // A beam under ceiling slabs counts only when it reaches into the ceiling.
            Volumod::Body above = record->body->copy();
            try {
                above.section(-c.topPlane);
                outOfHeight = above.vertexCount() == 0;
            } catch (const Volumod::ErrorCode&) {
                outOfHeight = true;
            }
        }
        if (outOfHeight) {
            out.RemoveAt(i);
            continue;
        }
        Volumod::Body projected = record->body->copy();
        QelGeProfile plane;
        if (!QzDbBodyUtils::getBodyProjection(projected, plane, plan) || !plansMeet(plane, c.outlineWithColumns))
            out.RemoveAt(i);
    }
    return Korv::eOk;
}

Korv::ErrorStatus RoomContextBuilder::collectColumnsAtRoom(const QzDbObjectId& room, QzArray<QzDbObjectId>& out,
                                                           bool freeStandingOnly) {
    if (room.isNull()) return Korv::eNothingThere;
    (void)collectObjectsAtRoom(QelsDbMember::desc(), out, false);  // a class is given: 0
    for (int i = out.GetSize() - 1; i >= 0; --i)
        if (!isColumnId(out[i].getId())) out.RemoveAt(i);
    if (!freeStandingOnly) return Korv::eOk;
    ZevaDbAreaRoom* areaRoom = nullptr;
    if (ZevaDbAreaRoom::open(areaRoom, room.getId(), KvDb::kForRead) != Korv::eOk) return Korv::eOk;
    QzArray<QzDbObjectId> own;
    areaRoom->getRoomWalls(own);
    areaRoom->close();
    removeNullsAndRepeats(own);
    const std::set<QzDbObjectId> bounding(own.GetData(), own.GetData() + own.GetSize());
    for (int i = out.GetSize() - 1; i >= 0; --i)
        if (bounding.count(out[i]) != 0) out.RemoveAt(i);
    return Korv::eOk;
}

Volumod::Body RoomContextBuilder::wallsBody() const {
    Volumod::Body g;
    for (int i = 0; i < mContext.walls.GetSize(); ++i) {
        const BoundingBody* record = mBodies.find(mContext.walls[i]);
        if (record == nullptr || record->body == nullptr || record->cls == nullptr) continue;
        if (record->cls != QelDbWall::desc() && !record->cls->isDerivedFrom(QelDbGridAssembly::desc())) continue;
        uniteInto(g, *record->body);
    }
    return g;
}

Korv::ErrorStatus RoomContextBuilder::classifySlabs() {
    RoomTolerance tolerance;
    RoomContext& c = mContext;
    c.ceilingSlabs.RemoveAll();
    c.floorSlabs.RemoveAll();
    c.roofSlabs.RemoveAll();
    mSlabAreas.clear();
    QzArray<QzDbObjectId> slabs;
    (void)collectObjectsAtRoom(QelDbSlab::desc(), slabs, false);  // a class is given: 0
    (void)collectObjectsAtRoom(QelDbRoofSlab::desc(), c.roofSlabs, false);  // a class is given: 0

    for (int i = slabs.GetSize() - 1; i >= 0; --i) {
        QelDbSlab* slab = nullptr;
        if (kvdbOpenObject(slab, slabs[i].getId(), KvDb::kForRead) != Korv::eOk) continue;
        slab->close();
        const BoundingBody* record = mBodies.find(slabs[i]);
        if (record == nullptr || record->body == nullptr) continue;
        const Volumod::Interval3d extent = record->body->interval(10.0 * Volumod::gEpsAbs);
        const double z = 0.5 * (extent.lower().z + extent.upper().z);
        const bool floor =
            std::fabs(c.baseElevation + c.lowestWallTop - z) - std::fabs(c.baseElevation - z) > kRoomTol;
        (floor ? c.floorSlabs : c.ceilingSlabs).Add(slabs[i]);
        mSlabAreas.push_back({slabs[i], !floor});
    }

    const Volumod::Body g = wallsBody();
    // Roof slabs touching the walls, directly or through a chain of roof slabs.
    Volumod::Body j;
    QzArray<QzDbObjectId> waiting;
    for (int i = c.roofSlabs.GetSize() - 1; i >= 0; --i) {
        const BoundingBody* record = mBodies.find(c.roofSlabs[i]);
        if (record == nullptr || record->body == nullptr) continue;
        if (!interferes(*record->body, g)) {
            waiting.Add(c.roofSlabs[i]);
            c.roofSlabs.RemoveAt(i);
        } else {
            uniteInto(j, *record->body);
        }
    }
    for (bool moved = true; moved;) {
        moved = false;
        for (int i = 0; i < waiting.GetSize(); ++i) {
            const BoundingBody* record = mBodies.find(waiting[i]);
            if (record == nullptr || record->body == nullptr || !interferes(*record->body, j)) continue;
            c.roofSlabs.Add(waiting[i]);
            uniteInto(j, *record->body);
            waiting.RemoveAt(i--);
            moved = true;
        }
    }

    // Ceilings lower the top, floors raise the bottom.
    for (int i = 0; i < c.ceilingSlabs.GetSize(); ++i) {
        const BoundingBody* record = mBodies.find(c.ceilingSlabs[i]);
        if (record == nullptr || record->body == nullptr) continue;
        const bool touchesWalls = interferes(*record->body, g);
        const bool hangs = !touchesWalls && interferes(*record->body, j);
        const double v = record->lower.z;
        if ((touchesWalls && v > c.baseElevation + kRoomTol && v < c.topElevation - kRoomTol) ||
            (hangs && v > c.baseElevation + c.lowestWallTop + kRoomTol)) {
            c.topElevation = v;
            c.topPlane = record->bottomPlane;
        }
    }
    for (int i = 0; i < c.floorSlabs.GetSize(); ++i) {
        const BoundingBody* record = mBodies.find(c.floorSlabs[i]);
        if (record == nullptr || record->body == nullptr || !interferes(*record->body, g)) continue;
        const double v = record->upper.z;
        if (v > c.baseElevation + kRoomTol && v < c.baseElevation + c.lowestWallTop - kRoomTol &&
            v > c.bottomElevation + kRoomTol) {
            c.bottomElevation = v;
            c.bottomPlane = record->topPlane;
        }
    }
    return Korv::eOk;
}

Korv::ErrorStatus RoomContextBuilder::selectBoundingSlabs(int kind) {
    RoomTolerance tolerance;
    RoomContext& c = mContext;
    const bool ceilings = kind == kCeilings;
    QzArray<QzDbObjectId>& list = ceilings ? c.ceilingSlabs : c.floorSlabs;
    auto touchesAny = [&](const Volumod::Body& body, const QzArray<QzDbObjectId>& others) {
        for (int k = 0; k < others.GetSize(); ++k) {
            const BoundingBody* other = mBodies.find(others[k]);
            if (other != nullptr && other->body != nullptr && interferes(body, *other->body)) return true;
        }
        return false;
    };
    double best = ceilings ? kNoWallTop : -kNoWallTop;
    QzArray<QzDbObjectId> kept;
    for (int i = list.GetSize() - 1; i >= 0; --i) {
        const BoundingBody* record = mBodies.find(list[i]);
        if (record == nullptr || record->body == nullptr) continue;
        bool touches = touchesAny(*record->body, c.walls);
        if (!touches && ceilings) {
            if (!c.roofs.IsEmpty())
                touches = touchesAny(*record->body, c.roofs);
            else if (!c.roofSlabs.IsEmpty())
                touches = touchesAny(*record->body, c.roofSlabs);
        }
        if (!touches) continue;
        if (ceilings) {
            const double v = record->lower.z;
            if (!isGreaterOrEqualTol(v, c.baseElevation) || !isLessOrEqualTol(v, best)) continue;
            if (isLessTol(v, best)) kept.RemoveAll();
            kept.Add(list[i]);
            best = v;
        } else {
            const double v = record->upper.z;
            if (!isGreaterOrEqualTol(v, c.baseElevation) || !isGreaterOrEqualTol(v, best)) continue;
            if (isGreaterTol(v, best)) kept.RemoveAll();
            kept.Add(list[i]);
            best = v;
        }
    }
    list.Copy(kept);
    return Korv::eOk;
}

} // namespace qntroom
