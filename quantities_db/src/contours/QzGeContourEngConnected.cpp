/// \file Connected objects: the walls and grid assemblies that join the first object of a
/// run, found transitively, with temporary copies of objects seen through external
/// references.
#include <algorithm>
#include <cmath>
#include <map>

#include "QzGeBodies.h"
#include "core/ZevaQntTolerances.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/QzDbSpatialIndex.h"
#include "ZevaQuantitiesDb/QzGeContourEng.h"
#include "ZevaQuantitiesDb/ZevaIfAssembly.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvge/KvGeCircArc2d.h"
#include "kvge/KvGeLineSeg2d.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelWallSection.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "qelprofile/QelGeSegment2d.h"
#include "volumod/Epsilon.h"

namespace {

constexpr double kStandingOn = 0.00001;
constexpr double kUnitedWithin = 0.000001;

bool isCopyableClass(const KvRxClass* cls) {
    return cls == QelDbWall::desc() || cls == QelDbCurtainWallLayout::desc() || cls == QelDbWindowAssembly::desc() ||
           cls == QelDbCurtainWallUnit::desc();
}

double roundedTo4(double v) {
    double r = v;
    (void)QzDbUtils::round(4, v, r);
    return r;
}

// Distance between the two straight baselines projected on the XY plane.
double baselineDistance(const QelDbWall* a, const QelDbWall* b) {
    const KvGeLineSeg2d la(KvGePoint2d(a->startPoint().x, a->startPoint().y),
                           KvGePoint2d(a->endPoint().x, a->endPoint().y));
    const KvGeLineSeg2d lb(KvGePoint2d(b->startPoint().x, b->startPoint().y),
                           KvGePoint2d(b->endPoint().x, b->endPoint().y));
    KvGePoint2d x;
    if (la.intersectWith(lb, x)) return 0.0;
    double d = 1e300;
    for (const KvGePoint2d& p : {la.startPoint(), la.endPoint()}) d = std::min(d, lb.distanceTo(p));
    for (const KvGePoint2d& p : {lb.startPoint(), lb.endPoint()}) d = std::min(d, la.distanceTo(p));
    return d;
}

// The plan boxes of two straight baselines, each grown by its wall's width and
// the furthest component edge, do not meet.
bool baselinesApart(const QelDbWall* a, const QelDbWall* b) {
    auto box = [](const QelDbWall* w, double& x0, double& y0, double& x1, double& y1) {
        double grow = std::fabs(w->width());
        for (const QelWallComponent& c : w->components())
            grow = std::max({grow, std::fabs(c.edgeOffset), std::fabs(c.edgeOffset + c.width)});
        grow += zq::kEqualPoint;
        x0 = std::min(w->startPoint().x, w->endPoint().x) - grow;
        x1 = std::max(w->startPoint().x, w->endPoint().x) + grow;
        y0 = std::min(w->startPoint().y, w->endPoint().y) - grow;
        y1 = std::max(w->startPoint().y, w->endPoint().y) + grow;
    };
    double ax0, ay0, ax1, ay1, bx0, by0, bx1, by1;
    box(a, ax0, ay0, ax1, ay1);
    box(b, bx0, by0, bx1, by1);
    return ax1 < bx0 || bx1 < ax0 || ay1 < by0 || by1 < ay0;
}

// The bodies share volume, or touch other than by one standing on the other.
bool touches(const Volumod::Body& a, const Volumod::Body& b) {
    const int r = a.interfere(b);
    if (r == 2) return true;
    if (r != 1) return false;
    const double margin = 10.0 * Volumod::gEpsAbs;
    const Volumod::Interval3d ia = a.interval(margin), ib = b.interval(margin);
    const double aLo = roundedTo4(ia.lower().z), aHi = roundedTo4(ia.upper().z);
    const double bLo = roundedTo4(ib.lower().z), bHi = roundedTo4(ib.upper().z);
    return !(std::fabs(aHi - bLo) < kStandingOn || std::fabs(aLo - bHi) < kStandingOn);
}

// The body the connection test compares; false when there is none to compare.
bool connectionBody(QelDbGeo* object, bool noAssemblyConnections, Volumod::Body& body) {
    if (QelDbGridAssembly::cast(object) == nullptr) return qzcontour::objectBody(object, body);
    ZevaIfAssembly* adapter = ZevaIfAssembly::instance();
    if (adapter == nullptr) return false;
    adapter->setObject(object);
    if (noAssemblyConnections) return false;
    return adapter->getBodyWithoutHoles(body) == Korv::eOk;
}

// The angle, out of its sweep, over which two arcs on one circle run along each other.
double sharedSweep(const QelGeSegment2d& s, const QelGeSegment2d& t) {
    // Each arc as counter-clockwise from a start angle about its own centre.
    const auto span = [](const QelGeSegment2d& seg, double& from, double& sweep) {
        const KvGePoint2d c = seg.arc()->center();
        const KvGePoint2d p = seg.bulge() < 0 ? seg.endPoint() : seg.startPoint();
        from = std::atan2(p.y - c.y, p.x - c.x);
        sweep = 4.0 * std::atan(std::fabs(seg.bulge()));
    };
    double a0, la, b0, lb;
    span(s, a0, la);
    span(t, b0, lb);
    double d = std::fmod(b0 - a0, 2.0 * M_PI);
    if (d < 0) d += 2.0 * M_PI;
    // The other arc from d, and once more a turn earlier where it runs on past a full turn.
    return std::max(0.0, std::min(la, d + lb) - d) + std::max(0.0, std::min(la, d + lb - 2.0 * M_PI));
}

// Whether two outline edges run along each other over more than the tolerance: arcs whose
// centres and radii agree within it and whose sweeps overlap, or lines on one line whose
// spans overlap. An arc and a line share no stretch, they meet at points.
bool alongAStretch(const QelGeSegment2d& s, const QelGeSegment2d& t) {
    if (s.isArc() && t.isArc()) {
        const KvGeCircArc2d& a = *s.arc();
        const KvGeCircArc2d& b = *t.arc();
        if (a.center().distanceTo(b.center()) > kUnitedWithin || std::fabs(a.radius() - b.radius()) > kUnitedWithin)
            return false;
        return sharedSweep(s, t) * a.radius() > kUnitedWithin;
    }
    if (!s.isLine() || !t.isLine()) return false;
    const KvGePoint2d p = s.startPoint();
    const KvGeVector2d along = s.endPoint() - p;
    const double length = along.length();
    if (length <= kUnitedWithin) return false;
    const KvGeVector2d u = along / length;
    const KvGeVector2d n(-u.y, u.x);
    const KvGeVector2d q0 = t.startPoint() - p, q1 = t.endPoint() - p;
    if (std::fabs(n.dotProduct(q0)) > kUnitedWithin || std::fabs(n.dotProduct(q1)) > kUnitedWithin) return false;
    const double a = u.dotProduct(q0), b = u.dotProduct(q1);
    return std::min(length, std::max(a, b)) - std::max(0.0, std::min(a, b)) > kUnitedWithin;
}

// Whether the two walls' plan outlines touch within the tolerance the contour unites outlines
// at: a corner of either lies on the other's outline, or an edge of one runs along an edge of
// the other (two faces on one circle a rounding apart, whose corners lie off the other face).
bool outlinesTouch(const QelDbWall* a, const QelDbWall* b, bool considerBoundSpaces) {
    QelGeProfile pa, pb;
    if (QzGeContourEng::getWallBaseContour(a, pa, considerBoundSpaces) != QzGeContourEng::kContourOk ||
        QzGeContourEng::getWallBaseContour(b, pb, considerBoundSpaces) != QzGeContourEng::kContourOk)
        return false;
    const auto cornerOn = [](const QelGeProfile& corners, const QelGeProfile& on) {
        for (int i = 0; i < corners.numRings(); ++i)
            for (int k = 0; k < corners.ringAt(i)->numSegments(); ++k)
                for (int j = 0; j < on.numRings(); ++j)
                    if (on.ringAt(j)->distanceTo(corners.ringAt(i)->segmentAt(k)->startPoint()) <= kUnitedWithin)
                        return true;
        return false;
    };
    if (cornerOn(pa, pb) || cornerOn(pb, pa)) return true;
    for (int i = 0; i < pa.numRings(); ++i)
        for (int k = 0; k < pa.ringAt(i)->numSegments(); ++k)
            for (int j = 0; j < pb.numRings(); ++j)
                for (int m = 0; m < pb.ringAt(j)->numSegments(); ++m)
                    if (alongAStretch(*pa.ringAt(i)->segmentAt(k), *pb.ringAt(j)->segmentAt(m))) return true;
    return false;
}

bool extentsOf(QelDbWall* wall, Volumod::Interval3d& box) {
    KvDbExtents ext;
    if (kvdbGetGeomExtents(wall, ext) != Korv::eOk) return false;
    const KvGePoint3d lo = ext.minPoint(), hi = ext.maxPoint();
    if (lo.isEqualTo(hi, KvGeTol(zq::kEqualPoint, 0.000001))) return false;
    box = Volumod::Interval3d(Volumod::Point3d(lo.x, lo.y, lo.z), Volumod::Point3d(hi.x, hi.y, hi.z));
    return true;
}

// The walls of model space and the layouts a connection search looks at: for a straight
// wall those its plan index finds near it (connected straight walls have baselines whose
// boxes, grown by the walls' widths, meet) and the curved ones, for other objects all.
class WallsOfDrawing {
public:
    WallsOfDrawing(QzDbSpatialIndex* index, KvDbDatabase* db) : mIndex(index), mDb(db) {}

    // The other candidates with the walls for the object appended.
    KvArray<KvDbObjectId> candidatesFor(const QelDbGeo* object, const KvArray<KvDbObjectId>& others) {
        if (mIndex == nullptr) return others;
        KvArray<KvDbObjectId> out(others);
        const auto* wall = object->isA() == QelDbWall::desc() ? static_cast<const QelDbWall*>(object) : nullptr;
        QzDbSpatialIndex::Box box;
        if (wall == nullptr || wall->bulge() != 0.0 || !mIndex->boxOf(object->objectId(), box)) {
            if (mAll.length() == 0)
                QzDbCacheManager::instance().getObjectsOfType(QelDbWall::desc(), true, true, false, false, false, mAll);
            out.append(mAll);
            return out;
        }
        for (const KvDbObjectId& id : mIndex->objectsNear(box))
            if (isPlainWall(id)) out.append(id);
        for (const KvDbObjectId& id : mIndex->curvedWalls())
            if (isPlainWall(id) && !out.contains(id)) out.append(id);
        return out;
    }

private:
    // A wall of model space or of a layout (not of a block, an external reference or a
    // dependent record), as the lists give them.
    bool isPlainWall(const KvDbObjectId& id) {
        KvDbEntity* ent = nullptr;
        if (kvdbOpenObject(ent, id, KvDb::kForRead) != Korv::eOk) return true; // the connection test skips it
        const bool wall = ent->isA() == QelDbWall::desc();
        const KvDbObjectId owner = ent->ownerId();
        ent->close();
        if (!wall) return false;
        auto known = mOwners.find(owner);
        if (known != mOwners.end()) return known->second;
        bool plain = false;
        KvDbBlockTableRecord* block = nullptr;
        if (kvdbOpenObject(block, owner, KvDb::kForRead) == Korv::eOk) {
            plain = owner == mDb->modelSpaceId() ||
                    (block->isLayout() && !block->isFromExternalReference() && !block->isDependent());
            block->close();
        }
        mOwners[owner] = plain;
        return plain;
    }

    QzDbSpatialIndex* mIndex;
    KvDbDatabase* mDb;
    KvArray<KvDbObjectId> mAll;
    std::map<KvDbObjectId, bool> mOwners;
};

// Notifications stay suppressed while temporary copies are made, on every path.
class SuppressedNotifications {
public:
    SuppressedNotifications() { ZevaDbApp::pushSuppressNotification(true); }
    ~SuppressedNotifications() { ZevaDbApp::popSuppressNotification(); }
    SuppressedNotifications(const SuppressedNotifications&) = delete;
    SuppressedNotifications& operator=(const SuppressedNotifications&) = delete;
};

} // namespace

bool QzGeContourEng::connected(QelDbGeo* a, QelDbGeo* b, bool noAssemblyConnections) {
    if (a == nullptr || b == nullptr) return false;
    Volumod::Body ba, bb;
    if (a->isA() == QelDbWall::desc() && b->isA() == QelDbWall::desc()) {
        auto* wa = static_cast<QelDbWall*>(a);
        auto* wb = static_cast<QelDbWall*>(b);
        // Straight walls whose baselines lie further apart than both their widths can
        // neither join nor touch: decided before any outline or body is made.
        if (wa->bulge() == 0.0 && wb->bulge() == 0.0 && baselinesApart(wa, wb)) return false;
        // Joined as the host joins walls (same block, heights that overlap, touching
        // outlines), asked of this pair alone rather than of every wall of the block.
        if (wa->ownerId() == wb->ownerId() && qelWallHeightsMeet(wa, wb) && qelWallsTouch(wa, wb)) return true;
        Volumod::Interval3d boxA, boxB;
        if (extentsOf(wa, boxA) && extentsOf(wb, boxB) && !boxA.intersects(boxB)) return false;
        if (wa->bulge() == 0.0 && wb->bulge() == 0.0 && baselineDistance(wa, wb) > wa->width() + wb->width())
            return false;
        if (!qzcontour::objectBody(wa, ba) || !qzcontour::objectBody(wb, bb)) return false;
        if (touches(ba, bb)) return true;
        // A curved wall's face is placed by its centre and radius, worked out from the ends and
        // the bulge: a wall drawn against it (a shell outside a curved wall) lies a rounding off
        // it once the house is turned, and the bodies then neither meet nor touch. Their plan
        // outlines still touch within the tolerance the outlines are united at.
        return (wa->bulge() != 0.0 || wb->bulge() != 0.0) && qelWallHeightsMeet(wa, wb) &&
               outlinesTouch(wa, wb, mConsiderBSflag);
    }
    if (!connectionBody(a, noAssemblyConnections, ba) || !connectionBody(b, noAssemblyConnections, bb)) return false;
    return touches(ba, bb);
}

bool QzGeContourEng::getConnectedObjects(const QelDbGeo* object, std::set<KvDbObjectId>& found,
                                         const KvArray<KvDbObjectId>& candidates, const std::set<KvDbObjectId>& known,
                                         bool noAssemblyConnections) const {
    for (int i = 0; i < candidates.length(); ++i) {
        const KvDbObjectId id = candidates[i];
        if (id == object->objectId() || known.count(id)) continue;
        QelDbGeo* candidate = nullptr;
        if (kvdbOpenObject(candidate, id, KvDb::kForRead) != Korv::eOk) continue;
        try {
            if (connected(candidate, const_cast<QelDbGeo*>(object), noAssemblyConnections)) found.insert(id);
        } catch (...) {
            candidate->close();
            return false;
        }
        candidate->close();
    }
    return true;
}

bool QzGeContourEng::getConnectedObjects(const QelDbGeo* object, std::set<KvDbObjectId>& ids, bool wallsOnly,
                                         bool noAssemblyConnections, bool considerXRefs,
                                         KvDbObjectId xrefSourceId) const {
    QzArray<KvRxClass*> classes;
    classes.Add(QelDbWall::desc());
    if (!wallsOnly) {
        classes.Add(QelDbCurtainWallLayout::desc());
        classes.Add(QelDbWindowAssembly::desc());
        classes.Add(QelDbCurtainWallUnit::desc());
    }
    const bool useXRefObjects = considerXRefs && xrefSourceId.isNull();
    KvArray<KvDbObjectId> candidates;
    // The drawing's walls come from its plan index, near each straight wall looked at;
    // every other candidate (and every wall, for an object that is no straight wall) from
    // the lists of the drawing, as before.
    KvDbDatabase* db = kvdbHostApplicationServices() ? kvdbHostApplicationServices()->workingDatabase() : nullptr;
    QzDbSpatialIndex* index = db != nullptr && object->database() == db ? QzDbSpatialIndex::of(db) : nullptr;
    if (index != nullptr) {
        // The other classes' objects of the drawing itself are counted by the index: none
        // there, no walk of the drawing for them.
        classes.RemoveAt(0); // the walls
        const bool others = classes.GetSize() > 0 && index->countedObjects() > 0;
        if (others || (classes.GetSize() > 0 && useXRefObjects))
            QzDbCacheManager::instance().getObjectsOfType(classes, others, others, false, useXRefObjects, false,
                                                          candidates);
        if (useXRefObjects) {
            KvArray<KvDbObjectId> xrefWalls;
            QzDbCacheManager::instance().getObjectsOfType(QelDbWall::desc(), false, false, false, true, false,
                                                          xrefWalls);
            candidates.append(xrefWalls);
        }
    } else {
        QzDbCacheManager::instance().getObjectsOfType(classes, true, true, false, useXRefObjects, false, candidates);
    }

    std::map<KvDbObjectId, xrefIds> tempIds;
    {
        const SuppressedNotifications suppressed;
        const QzXRefObjMap* seen = ZevaDbApp::getObjFromXRefsMap();
        if (considerXRefs && !xrefSourceId.isNull() && seen != nullptr && !seen->empty()) {
            for (const auto& entry : *seen) {
                KvDbObject* source = nullptr;
                if (kvdbOpenObject(source, entry.first, KvDb::kForRead) != Korv::eOk) continue;
                const bool copyable = isCopyableClass(source->isA());
                source->close();
                if (!copyable || entry.first == xrefSourceId) continue;
                for (INT_PTR k = 0; k < entry.second.GetSize(); ++k) {
                    const xref* occurrence = entry.second.GetAt(k);
                    if (occurrence == nullptr) continue;
                    KvDbObjectId copy;
                    createTemporaryObject(entry.first, occurrence->mat, copy);
                    if (copy.isNull()) continue;
                    candidates.append(copy);
                    tempIds[copy] = xrefIds{entry.first, occurrence->refId, occurrence->path};
                }
            }
        }
        ZevaDbApp::setIdToTempIdMap(tempIds);
    }

    WallsOfDrawing walls(index, db);
    const KvDbObjectId self = object->objectId();
    ids.insert(self);
    std::set<KvDbObjectId> found;
    if (!getConnectedObjects(object, found, walls.candidatesFor(object, candidates), ids, noAssemblyConnections)) {
        ids.erase(self);
        return false;
    }
    while (!found.empty()) {
        const KvDbObjectId id = *found.begin();
        QelDbGeo* next = nullptr;
        if (kvdbOpenObject(next, id, KvDb::kForRead) == Korv::eOk) {
            const bool ok =
                getConnectedObjects(next, found, walls.candidatesFor(next, candidates), ids, noAssemblyConnections);
            next->close();
            if (!ok) {
                ids.erase(self);
                return false;
            }
        }
        ids.insert(id);
        found.erase(id);
    }
    ids.erase(self);
    return true;
}

void QzGeContourEng::createTemporaryObject(KvDbObjectId id, const KvGeMatrix3d& matrix, KvDbObjectId& out) {
    KvDbEntity* source = nullptr;
    if (kvdbOpenObject(source, id, KvDb::kForRead) != Korv::eOk) return;
    KvDbEntity* copy = nullptr;
    if (isCopyableClass(source->isA())) {
        copy = KvDbEntity::cast(source->isA()->create());
        if (copy != nullptr) {
            copy->setDatabaseDefaults(source->database());
            if (copy->copyFrom(source) != Korv::eOk) {
                delete copy;
                copy = nullptr;
            }
        }
    }
    source->close();
    if (copy == nullptr) return;
    // A wall copy stands free: released from the anchor of its source.
    if (auto* wall = QelDbWall::cast(copy)) (void)wall->setAnchorId(KvDbObjectId());
    KvDbDatabase* db = kvdbHostApplicationServices() ? kvdbHostApplicationServices()->workingDatabase() : nullptr;
    KvDbBlockTableRecord* ms = nullptr;
    if (copy->transformBy(matrix) != Korv::eOk || db == nullptr ||
        kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite) != Korv::eOk) {
        delete copy;
        return;
    }
    KvDbObjectId added;
    const Korv::ErrorStatus es = ms->appendKvDbEntity(added, copy);
    ms->close();
    if (es != Korv::eOk) {
        delete copy;
        return;
    }
    copy->close();
    out = added;
}
