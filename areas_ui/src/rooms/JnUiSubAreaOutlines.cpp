/// \file Sub-areas from points: an outline drawn point by point, the holes of
/// picked slabs and the regions under roofs.
#include <cmath>
#include <memory>
#include <vector>

#include "../core/JnUiAreasInput.h"
#include "JnUiSubAreaWork.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaBaseDb/QzDbProfileUtils.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
#include "ZevaQuantitiesDb/QzGeContourEng.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbSlab.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

using SubAreaData = JnDbAreaRoomData::SubAreaData;

namespace zeva::areas::subareas {

namespace {

const wchar_t* const kUndoKeyword = L"ZEVA_UNDO_KW";
const wchar_t* const kCloseKeyword = L"ZEVA_ROOM_CLOSE_KW";

// The outline being drawn: a polyline that joins the drawing with its second
// vertex and leaves it again when the drawing is cancelled.
class DrawnOutline {
public:
    DrawnOutline() = default;
    ~DrawnOutline() = default;
    DrawnOutline(const DrawnOutline&) = delete;
    DrawnOutline& operator=(const DrawnOutline&) = delete;

    void start(const KvGePoint3d& first) {
        mFirst = first;
        mPoints.assign(1, first);
        erase();
    }
    size_t size() const { return mPoints.size(); }
    const KvGePoint3d& last() const { return mPoints.back(); }
    const KvGePoint3d& first() const { return mFirst; }
    const KvDbObjectId& id() const { return mId; }

    // Adds a vertex (a repeated point adds none); false when the polyline could
    // not be written.
    bool add(const KvGePoint3d& point) {
        if (point.isEqualTo(mPoints.back())) return true;
        mPoints.push_back(point);
        if (mId.isNull()) return mPoints.size() < 2 || post();
        KvDbPolyline* polyline = nullptr;
        if (kvdbOpenObject(polyline, mId, KvDb::kForWrite) != Korv::eOk) return false;
        const Korv::ErrorStatus es =
            polyline->addVertexAt(polyline->numVerts(), KvGePoint2d(point.x, point.y), 0.0, -1.0, -1.0);
        polyline->close();
        return es == Korv::eOk;
    }
    // Takes the last vertex back; from two vertices the outline starts again at
    // its first point and leaves the drawing.
    void undo() {
        if (mPoints.size() <= 2) {
            start(mFirst);
            return;
        }
        mPoints.pop_back();
        KvDbPolyline* polyline = nullptr;
        if (kvdbOpenObject(polyline, mId, KvDb::kForWrite) != Korv::eOk) return;
        (void)polyline->removeVertexAt(polyline->numVerts() - 1);
        polyline->close();
    }
    bool close() {
        KvDbPolyline* polyline = nullptr;
        if (mId.isNull() || kvdbOpenObject(polyline, mId, KvDb::kForWrite) != Korv::eOk) return false;
        polyline->setClosed(true);
        polyline->close();
        return true;
    }
    void erase() {
        if (mId.isNull()) return;
        KvDbEntity* polyline = nullptr;
        if (kvdbOpenObject(polyline, mId, KvDb::kForWrite) == Korv::eOk) {
            (void)polyline->erase();
            polyline->close();
        }
        mId = KvDbObjectId();
    }

private:
    bool post() {
        KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
        auto* polyline = new KvDbPolyline;
        if (db != nullptr) polyline->setDatabaseDefaults(db);
        for (size_t i = 0; i < mPoints.size(); ++i)
            (void)polyline->addVertexAt(static_cast<unsigned>(i), KvGePoint2d(mPoints[i].x, mPoints[i].y), 0.0, -1.0,
                                        -1.0);
        KvDbBlockTableRecord* space = nullptr;
        if (db == nullptr || kvdbOpenObject(space, db->currentSpaceId(), KvDb::kForWrite) != Korv::eOk ||
            space->appendKvDbEntity(mId, polyline) != Korv::eOk) {
            if (space != nullptr) space->close();
            delete polyline;
            mId = KvDbObjectId();
            return false;
        }
        space->close();
        polyline->close();
        return true;
    }

    KvGePoint3d mFirst;
    std::vector<KvGePoint3d> mPoints;
    KvDbObjectId mId;
};

CString keywordWord(unsigned textId) { return QzUiUtils::formatStr4QelUiPr(zeva::areas::text(textId)); }

} // namespace

void drawOutline(const Context& context) {
    QzUiUtils::initCommand();
    ads_point p = {0, 0, 0};
    const CString first = L"\n" + zeva::areas::text(1010) + L": ";
    for (;;) {
        const int rc = kvedGetPoint(nullptr, first.GetString(), p);
        if (rc == RTCAN) return;
        if (rc == RTNORM) break;
    }
    DrawnOutline outline;
    outline.start(zeva::areas::userToWorld(KvGePoint3d(p[0], p[1], p[2])));
    const CString undo = keywordWord(2005), close = keywordWord(2004);
    for (bool finished = false; !finished;) {
        // The keywords follow the vertices drawn so far: none for the first
        // point, undo from the second, close and Enter from the third.
        CString message = zeva::areas::text(1012), keywords;
        int flags = RSG_NONULL;
        if (outline.size() == 2) {
            message += L" [" + undo + L"]";
            keywords = undo + L" _ " + kUndoKeyword;
        } else if (outline.size() > 2) {
            message += L" [" + undo + L"/" + close + L"]";
            keywords = undo + L" " + close + L" _ " + kUndoKeyword + L" " + kCloseKeyword;
            flags = 0;
        }
        const KvGePoint3d base = zeva::areas::convertPoint(outline.last(), 0, 1);
        const ads_point basePoint = {base.x, base.y, base.z};
        kvedInitGet(flags, keywords.IsEmpty() ? nullptr : keywords.GetString());
        const int rc = kvedGetPoint(basePoint, (L"\n" + message + L": ").GetString(), p);
        if (rc == RTCAN) {
            outline.erase();
            return;
        }
        if (rc == RTNORM) {
            if (!outline.add(zeva::areas::userToWorld(KvGePoint3d(p[0], p[1], p[2])))) {
                outline.erase();
                return;
            }
            continue;
        }
        CString word;
        if (rc == RTKWORD) {
            wchar_t text[512] = {0};
            if (kvedGetInput(text, 512) == RTNORM) word = text;
        }
        if (word == kUndoKeyword) {
            outline.undo();
            continue;
        }
        if ((rc == RTNONE || word == kCloseKeyword) && outline.size() > 2) finished = true;
    }
    if (!outline.close()) {
        outline.erase();
        return;
    }
    KvDbPolyline* polyline = nullptr;
    if (kvdbOpenObject(polyline, outline.id(), KvDb::kForRead) != Korv::eOk) return;
    QelGeProfile contour;
    const bool found = polylineBaseContour(polyline, contour);
    polyline->close();
    if (!found) return;
    JnUiAreasDialogManager& manager = JnUiAreasDialogManager::instance();
    SubAreaData record;
    record.name = nextName(5014, manager.drawnOutlineCounter);
    record.profile = contour;
    record.profile.transformBy(context.toRoom);
    manager.workingSubAreas.Add(record);
    // The outline stays in the drawing as the user drew it.
}

namespace {

// The index of every hole ring of the slab's outline (from 1) that holds the
// point (slab coordinates) or passes closer than 0.05 to it.
std::vector<int> holesAt(const QelGeProfile& outline, const KvGePoint2d& point, bool& tested) {
    std::vector<int> hits;
    tested = false;
    for (int r = 1; r < outline.numRings(); ++r) {
        const QelGeRing* ring = outline.ringAt(r);
        if (ring == nullptr) continue;
        tested = true;
        const QelGeRing::PointLocation where = ring->pointLocation(point);
        if (where == QelGeRing::kOnVertex || where == QelGeRing::kOnSegment || where == QelGeRing::kInside ||
            ring->distanceTo(point) < 0.05)
            hits.push_back(r);
    }
    return hits;
}

} // namespace

void pickSlabHoles(const Context& context) {
    JnUiAreasDialogManager& manager = JnUiAreasDialogManager::instance();
    Highlights highlights;
    const CString prompt = L"\n" + zeva::areas::text(1121) + L": ";
    for (;;) {
        kvcore::NestedPick pick;
        const int rc = kvcore::getNestedEntity(prompt.GetString(), pick);
        if (rc == RTCAN) return;
        if (rc != RTNORM) continue;
        if (pick.nesting == 1) {
            zeva::areas::refuseAnswer(4049);
            continue;
        }
        // The prompt answers slabs only.
        KvDbObject* probe = nullptr;
        if (kvdbOpenObject(probe, pick.id, KvDb::kForRead) != Korv::eOk) return;
        const bool isSlab = probe->isA() == QelDbSlab::desc();
        probe->close();
        if (!isSlab) continue;
        if (context.refurbish != nullptr && context.considerRefurbishment) {
            const int state = refurbishState(context, pick.id);
            if (context.ignoreDemolished && state == 0) {
                zeva::areas::refuseAnswer(4045);
                continue;
            }
            if (!context.ignoreDemolished && state == 2) {
                zeva::areas::refuseAnswer(4046);
                continue;
            }
        }
        const std::vector<KvDbObjectId> containers = pick.nesting == 2 ? pick.containers : std::vector<KvDbObjectId>();
        highlights.add(pick.id, containers);
        const Reference reference = referenceOf(containers);
        const xref* entry = matchingEntry(context, pick.id, reference.reference, reference.path);
        TemporaryCopies copies;
        KvDbObjectId working = pick.id;
        if (!containers.empty()) {
            working = copies.copy(pick.id, reference);
            if (working.isNull()) return;
        }
        QelDbSlab* slab = nullptr;
        if (kvdbOpenObject(slab, working, KvDb::kForRead) != Korv::eOk) return;
        KvGePoint3d point = zeva::areas::userToWorld(pick.point);
        const KvGePlane plane = slab->plane();
        point = point.project(plane, KvGeVector3d::kZAxis);
        const KvGeMatrix3d toWorld = slab->getEcs();
        point.transformBy(toWorld.inverse());
        bool tested = false;
        const std::vector<int> hits = holesAt(slab->outline(), KvGePoint2d(point.x, point.y), tested);
        for (const int r : hits) {
            zeva::areas::printMessage(1123);
            SubAreaData record;
            QelGeRing ring(*slab->outline().ringAt(r));
            if (ring.area() < 0.0) ring.reverse();
            record.profile.takeRing(ring);
            record.profile.transformBy(toWorld);
            record.profile.transformBy(context.toRoom);
            record.name = nextName(5061, manager.slabHoleCounter);
            addSourceObject(record, pick.id, entry);
            record.index = r;
            record.refurbishClassification = singleObjectClass(context, pick.id);
            manager.workingSubAreas.Add(record);
        }
        // A point at no hole of the slab is asked for again: a script's pick ends the run.
        if (tested && hits.empty()) {
            zeva::areas::refuseAnswer(1124);
            highlights.removeLast();
        }
        slab->close();
    }
}

namespace {

// The roofs, roof slabs and roof-like mass elements that may hold a roof region,
// with temporary copies of those seen through external references.
KvDbObjectIdArray roofCandidates(const Context& context, TemporaryCopies& copies) {
    KvArray<KvDbObjectId> roofs, masses, slabs;
    QzDbCacheManager& cache = QzDbCacheManager::instance();
    cache.getObjectsOfType(QelDbRoof::desc(), true, true, true, false, false, roofs);
    cache.getObjectsOfType(QelDbMassElem::desc(), true, true, true, false, false, masses);
    cache.getObjectsOfType(QelDbRoofSlab::desc(), true, true, true, false, false, slabs);
    if (context.references != nullptr) {
        for (const auto& entry : *context.references) {
            const KvRxClass* cls = QzDbUtils::getClass(entry.first);
            KvArray<KvDbObjectId>* list = cls == QelDbRoof::desc()       ? &roofs
                                          : cls == QelDbMassElem::desc() ? &masses
                                          : cls == QelDbRoofSlab::desc() ? &slabs
                                                                         : nullptr;
            if (list == nullptr || droppedByRefurbishment(context, entry.first)) continue;
            for (INT_PTR i = 0; i < entry.second.GetSize(); ++i) {
                const xref* seen = entry.second[i];
                if (seen == nullptr) continue;
                const KvDbObjectId copy = copies.copy(entry.first, Reference{seen->refId, seen->path});
                if (!copy.isNull()) list->append(copy);
            }
        }
    }
    KvDbObjectIdArray candidates;
    for (int i = 0; i < roofs.length(); ++i) candidates.append(roofs[i]);
    for (int i = 0; i < slabs.length(); ++i) candidates.append(slabs[i]);
    for (int i = 0; i < masses.length(); ++i) {
        QelDbMassElem* mass = nullptr;
        if (kvdbOpenObject(mass, masses[i], KvDb::kForRead) != Korv::eOk) continue;
        const bool roofLike = QzDbDefinesManager::isComplexRoof(mass, true, false, true) && mass->anchorId().isNull();
        mass->close();
        if (roofLike) candidates.append(masses[i]);
    }
    for (int i = candidates.length() - 1; i >= 0; --i)
        if (candidates[i].isErased()) candidates.removeAt(i);
    if (context.considerRefurbishment)
        (void)JnDbQntCalculationManager::instance().filterHostIdsByRefurbishState(context.ignoreDemolished, candidates);
    return candidates;
}

// Whether a roof, roof slab or roof-like mass element holds the point (world);
// a mass element counts when it and the point lie inside the room.
bool holdsPoint(const KvDbObjectId& id, const KvGePoint2d& point, const QelGeProfile& room) {
    KvDbEntity* entity = nullptr;
    if (kvdbOpenObject(entity, id, KvDb::kForRead) != Korv::eOk) return false;
    bool holds = false;
    if (const auto* roof = QelDbRoof::cast(entity)) {
        KvArray<KvGePoint2d> corners;
        for (const KvGePoint2d& p : roof->outline()) corners.append(p);
        if (corners.length() >= 3) {
            QelGeProfile plan;
            plan.takeRing(QelGeRing(corners));
            plan.transformBy(roof->getEcs());
            holds = plan.pointLocation(point) == QelGeProfile::kInside;
        }
    } else if (const auto* mass = QelDbMassElem::cast(entity)) {
        const KvGePoint3d at = mass->location();
        holds = room.pointLocation(KvGePoint2d(at.x, at.y)) == QelGeProfile::kInside &&
                room.pointLocation(point) == QelGeProfile::kInside;
    } else if (const auto* slab = QelDbRoofSlab::cast(entity)) {
        if (const QelGeRing* first = slab->outline().ringAt(0)) {
            QelGeProfile plan;
            plan.takeRing(*first);
            plan.transformBy(slab->getEcs());
            holds = plan.ringAt(0) != nullptr && plan.ringAt(0)->pointLocation(point) == QelGeRing::kInside;
        }
    }
    entity->close();
    return holds;
}

} // namespace

void pickRoofRegions(const Context& context) {
    JnUiAreasDialogManager& manager = JnUiAreasDialogManager::instance();
    const INT_PTR before = manager.workingSubAreas.GetSize();
    QelGeProfile room;
    ZevaDbAreaRoom* held = nullptr;
    if (!context.roomId.isNull() && ZevaDbAreaRoom::open(held, context.roomId, KvDb::kForRead) == Korv::eOk) {
        held->getProfile(room, true);
        held->close();
    }
    const CString prompt = L"\n" + zeva::areas::text(1028) + L": ";
    for (;;) {
        ads_point p = {0, 0, 0};
        const int rc = kvedGetPoint(nullptr, prompt.GetString(), p);
        if (rc == RTCAN) {
            // Cancel takes back the regions of this run.
            while (manager.workingSubAreas.GetSize() > before)
                manager.workingSubAreas.RemoveAt(manager.workingSubAreas.GetSize() - 1);
            return;
        }
        if (rc == RTNONE) return;
        if (rc != RTNORM) continue;
        const KvGePoint3d world = zeva::areas::userToWorld(KvGePoint3d(p[0], p[1], p[2]));
        const KvGePoint2d point(world.x, world.y);
        TemporaryCopies copies;
        const KvDbObjectIdArray candidates = roofCandidates(context, copies);
        KvDbObjectId found;
        for (int i = 0; i < candidates.length() && found.isNull(); ++i)
            if (holdsPoint(candidates[i], point, room)) found = candidates[i];
        if (found.isNull() && !candidates.isEmpty() && room.ringAt(0) != nullptr) {
            // The mass element nearest to the room's middle.
            const KvGePoint2d middle = QzDbProfileUtils::centroid(*room.ringAt(0));
            double best = 0.0;
            for (int i = 0; i < candidates.length(); ++i) {
                QelDbMassElem* mass = nullptr;
                if (kvdbOpenObject(mass, candidates[i], KvDb::kForRead) != Korv::eOk) continue;
                const KvGePoint3d at = mass->location();
                mass->close();
                const double distance = middle.distanceTo(KvGePoint2d(at.x, at.y));
                if (found.isNull() || distance < best + 1e-6) {
                    found = candidates[i];
                    best = distance;
                }
            }
        }
        if (found.isNull()) {
            zeva::areas::refuseAnswer(4018);
            continue;
        }
        const KvDbObjectId own = copies.original(found);
        KvGeMatrix3d transformation;
        if (own != found) {
            const Reference seen = copies.referenceOf(found);
            transformation = ZevaDbApp::getMatFor(own, seen.reference.handle(), seen.path);
        }
        KvDbObject* object = nullptr;
        if (kvdbOpenObject(object, own, KvDb::kForRead) != Korv::eOk) continue;
        QelGeProfile region;
        const bool made = JnDbAreaRoomManager::instance().getRoofEdgeContour(point, object, region, transformation) &&
                          region.numRings() > 0;
        object->close();
        // A pick that makes no zone says so, so that neither the user nor a script takes a
        // missing zone for one that was made.
        if (!made) {
            zeva::areas::refuseAnswer(4064);
            continue;
        }
        bool bounding = context.onlyBoundingObjects;
        JnDbAreaRoomManager::instance().getRoomContourAtPoint(point, region, &bounding);
        QelGeProfile clipped = region;
        if (room.numRings() > 0) {
            KvGeTol tolerance;
            tolerance.setEqualPoint(1e-4);
            tolerance.setEqualVector(1e-4);
            std::unique_ptr<QelGeProfile> inside(region.intersect(room, tolerance));
            if (inside != nullptr && inside->numRings() > 0) {
                clipped = *inside;
            } else if (!region.isValid() || std::fabs(region.area()) <= 1e-6) {
                zeva::areas::refuseAnswer(4064);
                continue;
            }
        }
        SubAreaData record;
        record.name = nextName(5054, manager.roofRegionCounter);
        record.profile = clipped;
        record.profile.transformBy(context.toRoom);
        const Reference seen = copies.referenceOf(found);
        addSourceObject(record, own, matchingEntry(context, own, seen.reference, seen.path));
        record.insPoint = point;
        record.refurbishClassification = singleObjectClass(context, own);
        manager.workingSubAreas.Add(record);
    }
}

} // namespace zeva::areas::subareas
