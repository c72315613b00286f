/// \file The relation cache: class pairs and maps, entries with their boxes, the cutter
/// collection, the per-object update, the full pass and the redraw of changed objects.
#include "ZevaPrioritiesDb/JnDbRelCache.h"

#include <algorithm>
#include <cmath>

#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaPrioritiesDb/JnDbElevationCache.h"
#include "ZevaPrioritiesDb/JnDbLiftedBody.h"
#include "ZevaPrioritiesDb/ZevaDbEngines.h"
#include "kvcore/KvApDocManager.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"

// ---- entries ----

JnDbRelCacheEntry::JnDbRelCacheEntry() : liftedBody(new Volumod::Body) {}

JnDbRelCacheEntry::JnDbRelCacheEntry(const JnDbRelCacheEntry& other)
    : minPoint(other.minPoint), maxPoint(other.maxPoint), centre(other.centre), halfSize(other.halfSize),
      priority(other.priority), umbrella(other.umbrella), refurbishClassification(other.refurbishClassification),
      liftedBody(new Volumod::Body) {
    (void)QzDbBodyUtils::copyBody(*other.liftedBody, *liftedBody);
}

JnDbRelCacheEntry& JnDbRelCacheEntry::operator=(const JnDbRelCacheEntry& other) {
    if (this == &other) return *this;
    minPoint = other.minPoint;
    maxPoint = other.maxPoint;
    centre = other.centre;
    halfSize = other.halfSize;
    priority = other.priority;
    umbrella = other.umbrella;
    refurbishClassification = other.refurbishClassification;
    auto* copy = new Volumod::Body;
    (void)QzDbBodyUtils::copyBody(*other.liftedBody, *copy);
    (void)QzDbBodyUtils::deleteBodies(liftedBody);
    liftedBody = copy;
    return *this;
}

JnDbRelCacheEntry::~JnDbRelCacheEntry() { (void)QzDbBodyUtils::deleteBodies(liftedBody); }

void JnDbRelCacheEntry::setExtents(const KvGePoint3d& lower, const KvGePoint3d& upper) {
    minPoint = lower;
    maxPoint = upper;
    centre = KvGePoint3d((lower.x + upper.x) / 2, (lower.y + upper.y) / 2, (lower.z + upper.z) / 2);
    halfSize = upper - centre;
}

bool JnDbRelCacheEntry::overlaps(const JnDbRelCacheEntry& other) const {
    return std::fabs(other.centre.x - centre.x) < halfSize.x + other.halfSize.x + 1e-6 &&
           std::fabs(other.centre.y - centre.y) < halfSize.y + other.halfSize.y + 1e-6 &&
           std::fabs(other.centre.z - centre.z) < halfSize.z + other.halfSize.z + 1e-6;
}

// ---- class pairs ----

JnDbRelCache::JnDbRelCache() = default;
JnDbRelCache::~JnDbRelCache() = default;

bool JnDbRelCache::addClassPair(KvRxClass* a, KvRxClass* b) {
    if (a == nullptr || b == nullptr || findPairSet(a, b) != nullptr) return false;
    mClassPairs.push_back(JnDbRelClassPair{a, b, {}});
    rebuildClassMaps();
    return true;
}

bool JnDbRelCache::removeClassPair(KvRxClass* a, KvRxClass* b) {
    for (auto it = mClassPairs.begin(); it != mClassPairs.end(); ++it)
        if ((it->classA == a && it->classB == b) || (it->classA == b && it->classB == a)) {
            mClassPairs.erase(it);
            rebuildClassMaps();
            return true;
        }
    return false;
}

void JnDbRelCache::removeAllClassPairs() {
    mClassPairs.clear();
    mClassMaps.clear();
    mGrids.clear();
}

void JnDbRelCache::rebuildClassMaps() {
    for (const JnDbRelClassPair& p : mClassPairs) {
        (void)mClassMaps[p.classA];
        (void)mClassMaps[p.classB];
    }
    for (auto it = mClassMaps.begin(); it != mClassMaps.end();) {
        const bool used = std::any_of(mClassPairs.begin(), mClassPairs.end(), [&](const JnDbRelClassPair& p) {
            return p.classA == it->first || p.classB == it->first;
        });
        if (!used) mGrids.erase(it->first);
        it = used ? std::next(it) : mClassMaps.erase(it);
    }
}

void JnDbRelCache::getClasses(std::vector<KvRxClass*>& classes) const {
    classes.clear();
    for (const auto& m : mClassMaps) classes.push_back(m.first);
}

int JnDbRelCache::getRelatedClasses(const KvRxClass* cls, std::vector<KvRxClass*>& classes) const {
    classes.clear();
    for (const JnDbRelClassPair& p : mClassPairs) {
        if (p.classA == cls) classes.push_back(p.classB);
        else if (p.classB == cls) classes.push_back(p.classA);
    }
    return static_cast<int>(classes.size());
}

JnDbRelCache::PairList* JnDbRelCache::findPairSet(const KvRxClass* a, const KvRxClass* b) {
    if (a == nullptr || b == nullptr) return nullptr;
    for (JnDbRelClassPair& p : mClassPairs)
        if ((p.classA == a && p.classB == b) || (p.classA == b && p.classB == a)) return &p.pairs;
    return nullptr;
}

JnDbRelCache::EntryMap* JnDbRelCache::findClassMap(const KvRxClass* cls) {
    const auto it = mClassMaps.find(const_cast<KvRxClass*>(cls));
    return it == mClassMaps.end() ? nullptr : &it->second;
}

JnDbRelCacheEntry* JnDbRelCache::findEntry(const KvDbObjectId& id, const KvRxClass* cls) {
    EntryMap* map = findClassMap(cls);
    if (map == nullptr) return nullptr;
    const auto it = map->find(id);
    return it == map->end() ? nullptr : &it->second;
}

JnDbRelCacheEntry* JnDbRelCache::findEntry(const KvDbObjectId& id) {
    return findEntry(id, QzDbUtils::getClass(id, true));
}

bool JnDbRelCache::getCachedExtents(const KvDbObjectId& id, KvGePoint3d& minPoint, KvGePoint3d& maxPoint) {
    const JnDbRelCacheEntry* entry = findEntry(id);
    if (entry == nullptr) return false;
    minPoint = entry->minPoint;
    maxPoint = entry->maxPoint;
    return true;
}

bool JnDbRelCache::getCachedLiftedBody(const KvDbObjectId& id, Volumod::Body*& body) {
    JnDbRelCacheEntry* entry = findEntry(id);
    if (entry == nullptr) return false;
    body = entry->liftedBody;
    return true;
}

void JnDbRelCache::clearEntries() {
    mGrids.clear();
    for (auto& m : mClassMaps) m.second.clear();
    for (JnDbRelClassPair& p : mClassPairs) p.pairs.clear();
}

// ---- cutters ----

void JnDbRelCache::collectCuttersByPriority(const KvDbObject* object, KvDbObjectIdArray& ids, int direction,
                                            std::vector<bool>* flags, bool ignoreRenovation) {
    ids.setLogicalLength(0);
    if (object == nullptr) return;
    const KvDbObjectId self = object->objectId();
    const JnDbRelCacheEntry* mine = findEntry(self, object->isA());
    if (mine == nullptr) return;
    std::vector<KvRxClass*> related;
    getRelatedClasses(object->isA(), related);
    for (KvRxClass* partnerClass : related) {
        const PairList* pairs = findPairSet(object->isA(), partnerClass);
        if (pairs == nullptr) continue;
        for (const auto& pair : *pairs) {
            if ((pair.first == self) == (pair.second == self)) continue; // neither, or the object with itself
            const KvDbObjectId candidate = pair.first == self ? pair.second : pair.first;
            if (candidate.isErased()) continue;
            const JnDbRelCacheEntry* other = findEntry(candidate);
            if (other == nullptr) continue;
            const bool cuts = direction == 1 ? other->priority < mine->priority : mine->priority < other->priority;
            if (!cuts) continue;
            const int a = mine->refurbishClassification, b = other->refurbishClassification;
            if (!ignoreRenovation && ((a == 0 && b == 2) || (a == 2 && b == 0))) continue;
            ids.append(candidate);
            if (flags != nullptr) flags->push_back(other->umbrella);
        }
    }
}

void JnDbRelCache::collectCuttersByPriority(const KvDbObjectId& id, KvDbObjectIdArray& ids, int direction,
                                            std::vector<bool>* flags, bool ignoreRenovation) {
    ids.setLogicalLength(0);
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, id, KvDb::kForRead, true) != Korv::eOk) return;
    collectCuttersByPriority(object, ids, direction, flags, ignoreRenovation);
    object->close();
}

// ---- updates ----

// Looked up at every use: a kept service would outlive a refurbishment module that unloads.
ZevaIfRefurbish* JnDbRelCache::refurbish() { return queryIfRefurbish(); }

void JnDbRelCache::removeObjectPairs(const KvDbObjectId& id, const KvRxClass* cls, bool redrawPartners) {
    std::vector<KvRxClass*> related;
    getRelatedClasses(cls, related);
    for (KvRxClass* partnerClass : related) {
        PairList* pairs = findPairSet(cls, partnerClass);
        if (pairs == nullptr) continue;
        for (auto it = pairs->begin(); it != pairs->end();) {
            if (it->first != id && it->second != id) {
                ++it;
                continue;
            }
            if (redrawPartners) markForRedraw(it->first == id ? it->second : it->first);
            it = pairs->erase(it);
        }
    }
}

bool JnDbRelCache::computeObjectExtents(const KvDbObject* object, KvGePoint3d& minPoint, KvGePoint3d& maxPoint) {
    const KvDbEntity* entity = KvDbEntity::cast(object);
    KvDbExtents extents;
    if (entity == nullptr || !JnDbElevationCache::objectExtents(entity, extents) || extents.isEmpty()) return false;
    minPoint = extents.minPoint();
    maxPoint = extents.maxPoint();
    return true;
}

namespace {
bool umbrellaClass(const KvRxClass* cls) {
    return cls == QelDbMassElem::desc() || cls == QelDbRoof::desc() || cls == QelDbSlab::desc() ||
           cls == QelDbRoofSlab::desc();
}

// The extents of an object seen through an external reference, brought into the working drawing.
void transformIfReferenced(const KvDbObjectId& id, KvGePoint3d& lower, KvGePoint3d& upper) {
    if (id.database() == zp::workingDrawing()) return;
    const QzXRefObjMap* seen = ZevaDbApp::getObjFromXRefsMap();
    const auto entry = seen->find(id);
    if (entry == seen->end() || entry->second.GetSize() == 0 || entry->second.GetAt(0) == nullptr) return;
    const KvGeMatrix3d& m = entry->second.GetAt(0)->mat;
    KvDbExtents box;
    for (int corner = 0; corner < 8; ++corner) {
        KvGePoint3d p((corner & 1) ? upper.x : lower.x, (corner & 2) ? upper.y : lower.y,
                      (corner & 4) ? upper.z : lower.z);
        box.addPoint(p.transformBy(m));
    }
    lower = box.minPoint();
    upper = box.maxPoint();
}

bool sameBody(const Volumod::Body& a, const Volumod::Body& b) {
    return a.faceCount() == b.faceCount() && std::fabs(a.volume() - b.volume()) <= 1e-6;
}
} // namespace

void JnDbRelCache::updateObject(const KvDbObjectId& id, bool initialPass) {
    ZevaIfRefurbish* service = refurbish();
    KvRxClass* cls = QzDbUtils::getClass(id, true);
    EntryMap* map = findClassMap(cls);
    if (map == nullptr) return;

    KvDbEntity* object = nullptr;
    const Korv::ErrorStatus opened = kvdbOpenObject(object, id, KvDb::kForRead);
    if (opened == Korv::eWasErased || (opened == Korv::eOk && object->ownerId().isErased())) {
        KvDbObjectIdArray cut;
        collectCuttersByPriority(id, cut, 0, nullptr, false);
        for (int i = 0; i < cut.length(); ++i) markForRedraw(cut[i]);
        if (const auto gone = map->find(id); gone != map->end()) indexEntry(cls, id, gone->second, false);
        map->erase(id);
        removeObjectPairs(id, cls, false);
        if (object != nullptr) object->close();
        return;
    }
    if (opened != Korv::eOk) return;
    if (object->visibility() == 1) {
        object->close();
        return;
    }
    if (cls == QelDbMassElem::desc() &&
        (QzDbDefinesManager::isVolumeRoom(static_cast<QelDbGeo*>(static_cast<KvDbEntity*>(object)), false) ||
         QzDbDefinesManager::isBreakThrough(object) || (service != nullptr && service->isExcludedElement(object)))) {
        object->close();
        return;
    }

    JnDbRelCacheEntry fresh;
    KvGePoint3d lower(1e300, 1e300, 1e300), upper(-1e300, -1e300, -1e300); // overlaps nothing
    if (computeObjectExtents(object, lower, upper)) transformIfReferenced(id, lower, upper);
    fresh.setExtents(lower, upper);
    fresh.priority = ZevaDbRelManager::objPriority(object);
    fresh.umbrella = umbrellaClass(cls) && ZevaDbRelManager::hasUmbrella(object);
    fresh.refurbishClassification =
        static_cast<signed char>(service != nullptr ? service->getClassification(object, 0) : -1);
    if (fresh.umbrella && !JnDbLiftedBody::buildLiftedBody(object, *fresh.liftedBody)) {
        object->close();
        return; // the former entry stays
    }
    object->close();

    const auto known = map->find(id);
    if (known != map->end()) {
        const JnDbRelCacheEntry& old = known->second;
        if (old.minPoint == fresh.minPoint && old.maxPoint == fresh.maxPoint && old.priority == fresh.priority &&
            old.umbrella == fresh.umbrella && old.refurbishClassification == fresh.refurbishClassification &&
            sameBody(*old.liftedBody, *fresh.liftedBody))
            return;
    }
    // Pairs only ever join objects with an entry, so a first entry has none to drop: filling
    // the cache then stays linear instead of walking every pair so far for each object.
    const bool hadEntry = known != map->end();
    if (hadEntry) indexEntry(cls, id, known->second, false);
    (*map)[id] = fresh;
    indexEntry(cls, id, fresh, true);
    const JnDbRelCacheEntry& mine = (*map)[id];

    std::vector<KvRxClass*> related;
    getRelatedClasses(cls, related);
    for (KvRxClass* partnerClass : related) {
        PairList* pairs = findPairSet(cls, partnerClass);
        EntryMap* partners = findClassMap(partnerClass);
        if (pairs == nullptr || partners == nullptr) continue;
        for (auto it = pairs->begin(); hadEntry && it != pairs->end();) {
            if (it->first != id && it->second != id) {
                ++it;
                continue;
            }
            markForRedraw(it->first == id ? it->second : it->first);
            it = pairs->erase(it);
        }
        std::vector<KvDbObjectId> candidates;
        overlapCandidates(partnerClass, mine, candidates);
        for (const KvDbObjectId& candidate : candidates) {
            const auto other = partners->find(candidate);
            if (other == partners->end() || !mine.overlaps(other->second)) continue;
            pairs->emplace_back(id, other->first);
            if (mine.priority < other->second.priority) markForRedraw(other->first);
            else if ((initialPass || other->second.priority < mine.priority) && other->first != id) markForRedraw(id);
        }
    }
}

namespace {
constexpr long long kMaxCellsPerBox = 4096;
bool indexable(const JnDbRelCacheEntry& e) {
    return e.halfSize.x >= 0 && e.halfSize.y >= 0 && std::isfinite(e.centre.x) && std::isfinite(e.centre.y) &&
           e.maxPoint.x < 1e299 && e.minPoint.x > -1e299;
}
} // namespace

void JnDbRelCache::indexEntry(const KvRxClass* cls, const KvDbObjectId& id, const JnDbRelCacheEntry& entry, bool add) {
    if (!indexable(entry)) return; // empty extents overlap nothing
    PlanGrid& grid = mGrids[cls];
    if (grid.cell <= 0.0) grid.cell = std::max({2 * entry.halfSize.x, 2 * entry.halfSize.y, 1e-3});
    const double tol = 1e-6;
    const long long x0 = static_cast<long long>(std::floor((entry.minPoint.x - tol) / grid.cell));
    const long long x1 = static_cast<long long>(std::floor((entry.maxPoint.x + tol) / grid.cell));
    const long long y0 = static_cast<long long>(std::floor((entry.minPoint.y - tol) / grid.cell));
    const long long y1 = static_cast<long long>(std::floor((entry.maxPoint.y + tol) / grid.cell));
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCellsPerBox) {
        if (add) grid.oversize.insert(id);
        else grid.oversize.erase(id);
        return;
    }
    for (long long x = x0; x <= x1; ++x)
        for (long long y = y0; y <= y1; ++y) {
            std::vector<KvDbObjectId>& list = grid.cells[{x, y}];
            if (add) list.push_back(id);
            else list.erase(std::remove(list.begin(), list.end(), id), list.end());
        }
}

void JnDbRelCache::overlapCandidates(const KvRxClass* cls, const JnDbRelCacheEntry& entry,
                                     std::vector<KvDbObjectId>& out) const {
    out.clear();
    const auto g = mGrids.find(cls);
    if (g == mGrids.end() || !indexable(entry)) return;
    const PlanGrid& grid = g->second;
    std::set<KvDbObjectId> found(grid.oversize.begin(), grid.oversize.end());
    const double tol = 1e-6;
    const long long x0 = static_cast<long long>(std::floor((entry.minPoint.x - tol) / grid.cell));
    const long long x1 = static_cast<long long>(std::floor((entry.maxPoint.x + tol) / grid.cell));
    const long long y0 = static_cast<long long>(std::floor((entry.minPoint.y - tol) / grid.cell));
    const long long y1 = static_cast<long long>(std::floor((entry.maxPoint.y + tol) / grid.cell));
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCellsPerBox) {
        // A box over very many cells looks at every indexed box instead.
        for (const auto& cell : grid.cells) found.insert(cell.second.begin(), cell.second.end());
    } else {
        for (long long x = x0; x <= x1; ++x)
            for (long long y = y0; y <= y1; ++y)
                if (const auto c = grid.cells.find({x, y}); c != grid.cells.end())
                    found.insert(c->second.begin(), c->second.end());
    }
    out.assign(found.begin(), found.end());
}

void JnDbRelCache::cacheAll() {
    clearRedrawSet();
    KvDbObjectIdArray ids;
    zp::layoutAndReferenceEntities(zp::workingDrawing(), true, ids);
    for (int i = 0; i < ids.length(); ++i) updateObject(ids[i], true);
    redrawChanged();
    clearRedrawSet();
}

void JnDbRelCache::refurbModified(const KvDbObject* object, int classification) {
    if (QelDbGeo::cast(object) == nullptr) return;
    JnDbRelCacheEntry* entry = findEntry(object->objectId(), object->isA());
    if (entry == nullptr) return;
    entry->refurbishClassification = static_cast<signed char>(classification);
    KvDbObjectIdArray cut;
    collectCuttersByPriority(object, cut, 0, nullptr, true);
    ZevaIfRefurbish* service = refurbish();
    if (!cut.isEmpty() && service != nullptr) service->updateObjects(cut);
}

// ---- redraw ----

void JnDbRelCache::redrawChanged() { redrawObjects(mRedrawSet); }

void JnDbRelCache::redrawObjects(const std::set<KvDbObjectId>& ids) {
    if (ids.empty()) return;
    const KvAxDocLock lock(zp::workingDrawing());
    if (lock.lockStatus() != Korv::eOk) return;
    ZevaDbApp::pushSuppressNotification(true);
    (void)QzDbLayerManager_::instance().unlockAllLayers(true);
    for (const KvDbObjectId& id : std::vector<KvDbObjectId>(ids.begin(), ids.end())) {
        KvDbEntity* object = nullptr;
        if (kvdbOpenObject(object, id, KvDb::kForWrite) != Korv::eOk) continue;
        std::vector<KvDbObject*> kept;
        if (object->isA() == QelDbWall::desc())
            for (const KvDbObjectId& opening : static_cast<QelDbWall*>(object)->openings()) {
                KvDbObject* o = nullptr;
                if (kvdbOpenObject(o, opening, KvDb::kForRead) == Korv::eOk) kept.push_back(o);
            }
        object->recordGraphicsModified(true);
        object->close();
        for (KvDbObject* o : kept) o->close();
    }
    (void)QzDbLayerManager_::instance().unlockAllLayers(false);
    ZevaDbApp::popSuppressNotification();
}
