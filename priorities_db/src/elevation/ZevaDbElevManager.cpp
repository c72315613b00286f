/// \file The elevation engine's notifications, queue, per-object update with its pairing by plan
/// overlap, the base contours and the class relations it watches.
#include <algorithm>
#include <cmath>
#include <memory>

#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaPrioritiesDb/ZevaDbEngines.h"
#include "kvcore/KvEdEditorServices.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbStyles.h"
#include "qelprofile/QelGeRing.h"

namespace {

bool aCommandRuns() {
    std::wstring name;
    return kvcore::runningCommandName(name) == Korv::eOk && !name.empty();
}

bool gElevBusy = false;

// The ring turned counter-clockwise, in world coordinates, as the profile's only ring.
void takeRing(QelGeRing ring, const KvGeMatrix3d& ecs, QelGeProfile& profile) {
    if (ring.isClockwise()) ring.reverse();
    QelGeProfile one;
    if (one.appendRing(ring) != Korv::eOk) return;
    one.transformBy(ecs);
    profile = one;
}

} // namespace

bool ZevaDbElevManager::takesPart(const KvDbObject* object) {
    if (object == nullptr) return false;
    const KvRxClass* cls = object->isA();
    if (cls == QelDbMassElem::desc())
        return QzDbDefinesManager::isComplexRoof(static_cast<const QelDbMassElem*>(object), false, true, true);
    return JnDbElevationCache::isRoofClass(cls) || JnDbElevationCache::isSlabClass(cls);
}

KvRxClass* ZevaDbElevManager::getStyleOf(const KvRxClass* cls) {
    if (cls == QelDbRoofSlab::desc()) return QelDbRoofSlabStyle::desc();
    if (cls == QelDbMassElem::desc()) return QelDbMassElemStyle::desc();
    if (cls == QelDbSlab::desc()) return QelDbSlabStyle::desc();
    return nullptr;
}

void ZevaDbElevManager::getBaseContour(const QelDbGeo* object, QelGeProfile& profile) {
    profile = QelGeProfile();
    if (object == nullptr) return;
    const KvRxClass* cls = object->isA();
    if (cls == QelDbRoof::desc()) {
        KvArray<KvGePoint2d> points;
        for (const KvGePoint2d& p : static_cast<const QelDbRoof*>(object)->outline()) points.append(p);
        if (points.length() >= 3) takeRing(QelGeRing(points), object->getEcs(), profile);
    } else if (cls == QelDbSlab::desc() || cls == QelDbRoofSlab::desc()) {
        const QelGeProfile& outline = static_cast<const QelDbSlabBase*>(object)->outline();
        if (outline.numRings() > 0 && outline.ringAt(0) != nullptr)
            takeRing(*outline.ringAt(0), object->getEcs(), profile);
    } else if (cls == QelDbMassElem::desc()) {
        Volumod::Body body;
        if (static_cast<const QelDbMassElem*>(object)->bodyLocal(body) != Korv::eOk) return;
        std::unique_ptr<QelGeProfile> merged;
        for (const Volumod::Face* face = body.faceList(); face != nullptr; face = face->next()) {
            if (face->plane().normal().angle(Volumod::Vector3d(0, 0, 1)) < 2 * std::atan(1.0) + 1e-6) continue;
            KvArray<KvGePoint2d> points;
            const Volumod::Edge* e = face->edgeLoop();
            for (int k = 0; k < face->edgeCount() && e != nullptr; ++k, e = e->next())
                points.append(KvGePoint2d(e->point().x, e->point().y));
            if (points.length() < 3) continue;
            QelGeRing ring(points);
            if (!ring.isValid() || std::fabs(ring.area()) < 1e-6) continue;
            if (ring.isClockwise()) ring.reverse();
            QelGeProfile piece;
            if (piece.appendRing(ring) != Korv::eOk) continue;
            if (!merged) merged = std::make_unique<QelGeProfile>(piece);
            else if (QelGeProfile* u = merged->unite(piece)) merged.reset(u);
        }
        if (!merged || merged->numRings() == 0) return;
        // The ring of the largest area stands for the united undersides.
        const QelGeRing* largest = nullptr;
        for (int i = 0; i < merged->numRings(); ++i)
            if (merged->ringAt(i) != nullptr && (largest == nullptr || merged->ringAt(i)->area() > largest->area()))
                largest = merged->ringAt(i);
        if (largest != nullptr) takeRing(*largest, object->getEcs(), profile);
    }
}

void ZevaDbElevManager::message(const KvDbObject* object) {
    if (object == nullptr ||
        !(JnDbElevationCache::isRoofClass(object->isA()) || JnDbElevationCache::isSlabClass(object->isA())))
        return;
    KvDbBlockTableRecord* owner = nullptr;
    if (kvdbOpenObject(owner, object->ownerId(), KvDb::kForRead, true) == Korv::eOk) {
        const bool inBlockDefinition = !owner->isLayout();
        owner->close();
        if (inBlockDefinition) return;
    }
    if (!takesPart(object)) return;
    markModified(object->objectId());
    if (aCommandRuns() || object->isWriteEnabled()) return;
    const std::vector<KvDbObjectId> selection = kvcore::pickFirst();
    if (selection.size() > 1 && selection.back() != object->objectId()) return;
    processMessages();
}

void ZevaDbElevManager::processMessages() {
    if (mModified.empty()) return;
    KvDbDatabase* db = zp::workingDrawing();
    const bool undo = db != nullptr && db->undoRecording();
    if (undo) db->disableUndoRecording(true);
    mCache->clearMarkedRoofs();
    const std::set<KvDbObjectId> queue = mModified;
    for (const KvDbObjectId& id : queue) updateRecord(id);
    redrawRoofs(mCache->markedRoofs());
    mCache->clearMarkedRoofs();
    if (undo) db->disableUndoRecording(false);
    resetModified();
}

void ZevaDbElevManager::onTimerTick() {
    if (gElevBusy || zp::workingDrawing() == nullptr) return;
    gElevBusy = true;
    if (!aCommandRuns()) {
        if (ZevaDbElevManager* elev = get(nullptr, KvDb::kForRead)) {
            elev->processMessages();
            elev->close();
        }
    }
    gElevBusy = false;
}

void ZevaDbElevManager::updateRecord(const KvDbObjectId& id) {
    KvRxClass* cls = QzDbUtils::getClass(id, true);
    JnDbElevationCache::RecordMap* records = mCache->findClassRecords(cls);
    if (records == nullptr) return;
    QelDbGeo* object = nullptr;
    const Korv::ErrorStatus opened = kvdbOpenObject(object, id, KvDb::kForRead);
    std::vector<KvRxClass*> related;
    mCache->relatedClasses(cls, related);
    if (opened == Korv::eWasErased || (opened == Korv::eOk && object->ownerId().isErased())) {
        for (KvRxClass* other : related) {
            // A gone slab's roofs are drawn anew (markRoof takes roof-like partners only).
            if (const std::set<JnDbIdPair>* pairs =
                    JnDbElevationCache::isSlabClass(cls) ? mCache->relationPairs(cls, other) : nullptr)
                for (const JnDbIdPair& p : *pairs)
                    if ((p.first == id) != (p.second == id)) mCache->markRoof(p.first == id ? p.second : p.first);
            mCache->removePairsWith(id, cls, other);
        }
        records->erase(id);
        if (object != nullptr) object->close();
        return;
    }
    if (opened != Korv::eOk) return;
    if (object->visibility() == 1 || !takesPart(object)) {
        object->close();
        return;
    }
    JnDbElevationRecord fresh;
    getBaseContour(object, fresh.baseContour);
    KvDbExtents extents;
    (void)JnDbElevationCache::objectExtents(object, extents);
    if (object->database() != zp::workingDrawing()) {
        const QzXRefObjMap* seen = ZevaDbApp::getObjFromXRefsMap();
        const auto entry = seen->find(id);
        if (entry == seen->end() || entry->second.GetSize() == 0 || entry->second.GetAt(0) == nullptr) {
            object->close();
            return;
        }
        const KvGeMatrix3d& m = entry->second.GetAt(0)->mat;
        if (!extents.isEmpty()) {
            KvDbExtents moved;
            moved.addPoint(KvGePoint3d(extents.minPoint()).transformBy(m));
            moved.addPoint(KvGePoint3d(extents.maxPoint()).transformBy(m));
            extents = moved;
        }
        fresh.baseContour.transformBy(m);
    }
    object->close();
    if (!extents.isEmpty()) {
        fresh.minPoint = extents.minPoint();
        fresh.maxPoint = extents.maxPoint();
    }
    fresh.isRoof = JnDbElevationCache::isRoofClass(cls);
    fresh.isSlab = JnDbElevationCache::isSlabClass(cls);
    fresh.elevation = fresh.isRoof ? fresh.minPoint.z : fresh.maxPoint.z;
    fresh.contourArea = fresh.baseContour.area();
    const auto known = records->find(id);
    if (known != records->end() && known->second.sameExtents(fresh)) return; // extents kept: entry and pairs stay
    (*records)[id] = fresh;

    for (KvRxClass* other : related) {
        std::set<JnDbIdPair>* pairs = mCache->relationPairs(cls, other);
        JnDbElevationCache::RecordMap* partners = mCache->findClassRecords(other);
        if (pairs == nullptr || partners == nullptr) continue;
        for (auto it = pairs->begin(); it != pairs->end();) {
            if (it->first != id && it->second != id) {
                ++it;
                continue;
            }
            mCache->markRoof(it->first == id ? it->second : it->first);
            it = pairs->erase(it);
        }
        for (const auto& [partner, record] : *partners) {
            if (partner == id) continue;
            const bool roofOverSlab = fresh.isRoof && record.isSlab;
            const bool slabUnderRoof = fresh.isSlab && record.isRoof;
            if (!roofOverSlab && !slabUnderRoof) continue;
            std::unique_ptr<QelGeProfile> common(fresh.baseContour.intersect(record.baseContour));
            const double overlap = common ? std::fabs(common->area()) : 0.0;
            const double roofArea = roofOverSlab ? fresh.contourArea : record.contourArea;
            if (overlap <= 0.1 * roofArea) continue;
            pairs->insert(JnDbIdPair(id, partner));
            if (slabUnderRoof) mCache->markRoof(partner);
        }
    }
}

void ZevaDbElevManager::redrawRoofs(const std::set<KvDbObjectId>& roofs) { JnDbRelCache::redrawObjects(roofs); }

bool ZevaDbElevManager::registerClassRelation(KvRxClass* a, KvRxClass* b) {
    if (!mCache->addRelation(a, b)) return false;
    for (KvRxClass* cls : {a, b, getStyleOf(a), getStyleOf(b)})
        if (cls != nullptr) ZevaDbRelManager::registerClassRelation(cls, 3);
    return true;
}

bool ZevaDbElevManager::unregisterClassRelation(KvRxClass* a, KvRxClass* b) {
    const bool existed = mCache->removeRelation(a, b);
    std::vector<KvRxClass*> remaining;
    mCache->cachedClasses(remaining);
    for (KvRxClass* cls : {a, b}) {
        if (cls == nullptr || std::find(remaining.begin(), remaining.end(), cls) != remaining.end()) continue;
        ZevaDbRelManager::unRegisterClassRelation(cls, 3);
        if (KvRxClass* style = getStyleOf(cls)) ZevaDbRelManager::unRegisterClassRelation(style, 3);
    }
    return existed;
}

void ZevaDbElevManager::unregisterAllRelations() {
    std::vector<KvRxClass*> classes;
    mCache->cachedClasses(classes);
    for (KvRxClass* cls : classes) {
        ZevaDbRelManager::unRegisterClassRelation(cls, 3);
        if (KvRxClass* style = getStyleOf(cls)) ZevaDbRelManager::unRegisterClassRelation(style, 3);
    }
    mCache->removeAllRelations();
}
