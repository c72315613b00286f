/// \file The elevation cache: relation table, record maps, the slab-top search, the roofs on a
/// slab, the extents of an object and the walk that fills the cache for a whole drawing.
#include "ZevaPrioritiesDb/JnDbElevationCache.h"

#include <algorithm>
#include <cmath>

#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbXref.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qeldisplay/QelDispRepManager.h"

bool JnDbElevationRecord::sameExtents(const JnDbElevationRecord& other) const {
    return minPoint.isEqualTo(other.minPoint) && maxPoint.isEqualTo(other.maxPoint);
}

JnDbElevationCache::JnDbElevationCache() = default;
JnDbElevationCache::~JnDbElevationCache() = default;

bool JnDbElevationCache::isRoofClass(const KvRxClass* cls) {
    return cls != nullptr && (cls == QelDbRoof::desc() || cls == QelDbRoofSlab::desc() || cls == QelDbMassElem::desc());
}

bool JnDbElevationCache::isSlabClass(const KvRxClass* cls) { return cls != nullptr && cls == QelDbSlab::desc(); }

void JnDbElevationCache::syncRecordMaps() {
    std::set<KvRxClass*> wanted;
    for (const JnDbClassRelation& r : mRelations) {
        wanted.insert(r.first);
        wanted.insert(r.second);
    }
    for (auto it = mRecords.begin(); it != mRecords.end();) {
        if (wanted.count(it->first) == 0) it = mRecords.erase(it);
        else ++it;
    }
    for (KvRxClass* cls : wanted) (void)mRecords[cls];
}

bool JnDbElevationCache::addRelation(KvRxClass* a, KvRxClass* b) {
    if (a == nullptr || b == nullptr || relationPairs(a, b) != nullptr) return false;
    mRelations.push_back(JnDbClassRelation{a, b, {}});
    syncRecordMaps();
    return true;
}

bool JnDbElevationCache::removeRelation(KvRxClass* a, KvRxClass* b) {
    const auto it = std::find_if(mRelations.begin(), mRelations.end(), [&](const JnDbClassRelation& r) {
        return (r.first == a && r.second == b) || (r.first == b && r.second == a);
    });
    if (a == nullptr || b == nullptr || it == mRelations.end()) return false;
    mRelations.erase(it);
    syncRecordMaps();
    return true;
}

void JnDbElevationCache::removeAllRelations() {
    mRelations.clear();
    syncRecordMaps();
}

std::set<JnDbIdPair>* JnDbElevationCache::relationPairs(const KvRxClass* a, const KvRxClass* b) {
    return zp::relationPairs(mRelations, a, b);
}

void JnDbElevationCache::relatedClasses(const KvRxClass* cls, std::vector<KvRxClass*>& out) const {
    zp::relatedClasses(mRelations, cls, out);
}

JnDbElevationCache::RecordMap* JnDbElevationCache::findClassRecords(const KvRxClass* cls) {
    const auto it = mRecords.find(const_cast<KvRxClass*>(cls));
    return it == mRecords.end() ? nullptr : &it->second;
}

void JnDbElevationCache::removePairsWith(const KvDbObjectId& id, const KvRxClass* a, const KvRxClass* b) {
    std::set<JnDbIdPair>* pairs = relationPairs(a, b);
    if (pairs == nullptr) return;
    for (auto it = pairs->begin(); it != pairs->end();)
        it = (it->first == id || it->second == id) ? pairs->erase(it) : std::next(it);
}

JnDbElevationRecord* JnDbElevationCache::findRecord(const KvDbObjectId& id, const KvRxClass* cls) {
    RecordMap* records = findClassRecords(cls);
    if (records == nullptr) return nullptr;
    const auto it = records->find(id);
    return it == records->end() ? nullptr : &it->second;
}

void JnDbElevationCache::cachedClasses(std::vector<KvRxClass*>& out) const {
    out.clear();
    for (const auto& entry : mRecords) out.push_back(entry.first);
}

void JnDbElevationCache::markRoof(const KvDbObjectId& id) {
    if (id.isNull() || !isRoofClass(QzDbUtils::getClass(id))) return;
    mMarkedRoofs.insert(id);
}

namespace {
// The other object of a pair that holds `self` on exactly one side (null otherwise).
KvDbObjectId partnerOf(const JnDbIdPair& pair, const KvDbObjectId& self) {
    if ((pair.first == self) == (pair.second == self)) return KvDbObjectId();
    return pair.first == self ? pair.second : pair.first;
}
} // namespace

template <class Visit>
void JnDbElevationCache::forEachCachedPartner(const KvDbObjectId& self, const KvRxClass* cls, Visit visit) {
    std::vector<KvRxClass*> related;
    relatedClasses(cls, related);
    for (KvRxClass* other : related) {
        const std::set<JnDbIdPair>* pairs = relationPairs(cls, other);
        if (pairs == nullptr) continue;
        for (const JnDbIdPair& pair : *pairs) {
            const KvDbObjectId partner = partnerOf(pair, self);
            if (partner.isNull() || partner.isErased()) continue;
            const JnDbElevationRecord* record = findRecord(partner, QzDbUtils::getClass(partner));
            if (record != nullptr) visit(partner, *record);
        }
    }
}

bool JnDbElevationCache::closestSlabTopElevation(const KvDbObject* object, double& elevation) {
    elevation = 0.0;
    if (object == nullptr || !isRoofClass(object->isA())) return false;
    const KvDbObjectId self = object->objectId();
    const JnDbElevationRecord* own = findRecord(self, object->isA());
    if (own == nullptr) return false;
    elevation = -1e10;
    bool found = false;
    forEachCachedPartner(self, object->isA(), [&](const KvDbObjectId&, const JnDbElevationRecord& record) {
        if (std::fabs(record.elevation - own->elevation) < std::fabs(elevation - own->elevation)) {
            elevation = record.elevation;
            found = true;
        }
    });
    return found;
}

bool JnDbElevationCache::closestSlabTopElevationOfId(const KvDbObjectId& id, double& elevation) {
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, id, KvDb::kForRead, true) != Korv::eOk) {
        elevation = 0.0;
        return false;
    }
    const bool found = closestSlabTopElevation(object, elevation);
    object->close();
    return found;
}

void JnDbElevationCache::relatedRoofsOfSlab(const KvDbObject* object, KvDbObjectIdArray& roofs) {
    roofs.setLogicalLength(0);
    if (object == nullptr || !isSlabClass(object->isA())) return;
    const KvDbObjectId self = object->objectId();
    if (findRecord(self, object->isA()) == nullptr) return;
    forEachCachedPartner(self, object->isA(),
                         [&](const KvDbObjectId& roof, const JnDbElevationRecord&) { roofs.append(roof); });
}

void JnDbElevationCache::relatedRoofsOfSlabId(const KvDbObjectId& id, KvDbObjectIdArray& roofs) {
    roofs.setLogicalLength(0);
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, id, KvDb::kForRead, true) != Korv::eOk) return;
    relatedRoofsOfSlab(object, roofs);
    object->close();
}

namespace {
// Switches the relation engine's cutting off for a scope, through the priorities service.
class CuttingOff {
public:
    CuttingOff() : mOps(queryIfPriorities()) {
        if (mOps != nullptr) mOps->pushCutting(false);
    }
    ~CuttingOff() {
        if (mOps != nullptr) mOps->popCutting();
    }
    CuttingOff(const CuttingOff&) = delete;
    CuttingOff& operator=(const CuttingOff&) = delete;

private:
    ZevaIfPriorities* mOps;
};
} // namespace

bool JnDbElevationCache::objectExtents(const KvDbEntity* object, KvDbExtents& extents) {
    extents = KvDbExtents();
    if (object == nullptr) return false;
    KvDbDatabase* db = object->database() != nullptr ? object->database() : zp::workingDrawing();
    const KvDbObjectId configId = QelDispRepManager::currentConfiguration(zp::workingDrawing());
    QelDbDispRepConfig* config = nullptr;
    if (configId.isNull() || kvdbOpenObject(config, configId, KvDb::kForRead) != Korv::eOk) return false;
    ZevaDbStreamExtent stream(db);
    // Objects the host draws take the set this configuration gives the stream.
    stream.pushDisplayConfiguration(config);
    {
        const CuttingOff cuttingOff;
        try {
            stream.stream(object, true);
        } catch (...) {
            // What was gathered up to the failure counts.
        }
        stream.popDisplayConfiguration();
    }
    config->close();
    extents = stream.extents();
    return true;
}

void JnDbElevationCache::cacheAllObjects(Owner& owner) {
    clearMarkedRoofs();
    KvDbObjectIdArray ids;
    zp::layoutAndReferenceEntities(zp::workingDrawing(), false, ids);
    if (ids.isEmpty() && zp::workingDrawing() == nullptr) return;
    for (int i = 0; i < ids.length(); ++i) {
        owner.updateRecord(ids[i]);
        markRoof(ids[i]);
    }
    owner.redrawRoofs(mMarkedRoofs);
    clearMarkedRoofs();
}
