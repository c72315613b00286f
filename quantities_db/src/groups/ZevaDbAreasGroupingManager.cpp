/// \file The grouping manager and the story ties of the area records.
#include "ZevaQuantitiesDb/ZevaDbAreasGroupingManager.h"

#include "ZevaBaseDb/ZevaIfPlanes.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomData.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "ZevaQuantitiesDb/ZevaQntFiling.h"
#include "kvdb/KvDbDwgFiler.h"
#include "../core/ZevaQntFilingSupport.h"

ZQ_DEFINE_DB(ZevaDbAreasGroupingManager, L"QelDbObject")

ZevaDbAreasGroupingManager::ZevaDbAreasGroupingManager() = default;
ZevaDbAreasGroupingManager::~ZevaDbAreasGroupingManager() = default;

bool ZevaDbAreasGroupingManager::Key::operator<(const Key& o) const {
    if (id != o.id) return id < o.id;
    if (insert != o.insert) return insert < o.insert;
    if (path.GetSize() != o.path.GetSize()) return path.GetSize() < o.path.GetSize();
    for (INT_PTR i = 0; i < path.GetSize(); ++i)
        if (path[i] != o.path[i]) return path[i].value() < o.path[i].value();
    return false;
}

bool ZevaDbAreasGroupingManager::Key::matches(const KvDbObjectId& i, const KvDbObjectId& ins,
                                              const QzArray<KvDbHandle>& p) const {
    return id == i && insert == ins && path == p; // same count, every handle contained
}

namespace {
// The first entry in the map's order whose key matches `first`'s object and insert and
// `path`; the map's end when none does. Keys sort by object and insert first, and `first`
// (with an empty path) sorts before every key of its object and insert: the keys that can
// match lie side by side from there, and are tried in the order a walk over the whole map
// would try them.
template <class Map, class Key>
auto firstMatch(Map& map, const Key& first, const QzArray<KvDbHandle>& path) -> decltype(map.begin()) {
    for (auto it = map.lower_bound(first); it != map.end(); ++it) {
        if (it->first.id != first.id || it->first.insert != first.insert) break;
        if (it->first.matches(first.id, first.insert, path)) return it;
    }
    return map.end();
}
} // namespace

bool ZevaDbAreasGroupingManager::findGrouping(const KvDbObjectId& id, const KvDbObjectId& insert,
                                              const QzArray<KvDbHandle>& path, QelGeRing& ring) const {
    assertReadEnabled();
    const auto it = firstMatch(mMap, Key{id, insert, {}}, path);
    if (it == mMap.end()) return false;
    ring = *it->second;
    return true;
}

void ZevaDbAreasGroupingManager::setGrouping(const KvDbObjectId& id, const KvDbObjectId& insert,
                                             const QzArray<KvDbHandle>& path, const QelGeRing& ring) {
    assertWriteEnabled();
    const auto it = firstMatch(mMap, Key{id, insert, {}}, path);
    if (it != mMap.end()) {
        it->second.reset(new QelGeRing(ring));
        return;
    }
    Key key{id, insert, path};
    mMap.emplace(key, std::make_unique<QelGeRing>(ring));
}

bool ZevaDbAreasGroupingManager::getGroupingsOf(const KvGePoint2d& point, QzArray<KvDbObjectId>& ids,
                                                QzArray<KvDbObjectId>& inserts,
                                                QzArray<QzArray<KvDbHandle>>& paths) const {
    assertReadEnabled();
    ids.RemoveAll();
    bool found = false;
    for (const auto& entry : mMap) {
        const QelGeRing::PointLocation where = entry.second->pointLocation(point);
        if (where != QelGeRing::kOnVertex && where != QelGeRing::kInside) continue;
        ids.Add(entry.first.id);
        inserts.Add(entry.first.insert);
        paths.Add(entry.first.path);
        found = true;
    }
    return found;
}

void ZevaDbAreasGroupingManager::removeGrouping(const KvDbObjectId& id, const KvDbObjectId& insert,
                                                const QzArray<KvDbHandle>& path) {
    assertWriteEnabled();
    const auto it = firstMatch(mMap, Key{id, insert, {}}, path);
    if (it != mMap.end()) mMap.erase(it);
}

Korv::ErrorStatus ZevaDbAreasGroupingManager::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbObject::dwgOutFields(f); es != Korv::eOk) return es;
    (void)zq::writeVersions(f, kVersion);
    return f->filerStatus();
}

Korv::ErrorStatus ZevaDbAreasGroupingManager::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbObject::dwgInFields(f); es != Korv::eOk) return es;
    short framework = 0, version = 0;
    if (Korv::ErrorStatus es = zq::readVersions(f, framework, version, kVersion); es != Korv::eOk) return es;
    ZevaDbVarsAreasQuantities::migrateVars(database());
    return f->filerStatus();
}

// ---- story ties of the area records ----

bool JnDbAreasData::applyStoryConnectionData(QelDbGeo* object, const KvDbObjectId&) {
    auto* planes = zevaQueryService<ZevaIfPlanes>(L"ZevaDbVarsPlanes");
    if (planes == nullptr) return false;
    if (connected()) {
        (void)planes->connectEntity(object, true);
    } else {
        bool isConnected = false;
        double bottom = 0, top = 0;
        planes->getConnectionElevations(object, isConnected, bottom, top, false);
        if (isConnected) (void)planes->connectEntity(object, false);
    }
    return true;
}

bool JnDbAreasData::connectToDummyStory(KvDbObject* object, const CString& story) {
    return object != nullptr && setObjStoryString(object, story) == Korv::eOk;
}

Korv::ErrorStatus JnDbAreasData::setObjStoryString(KvDbObject* object, const CString& story) {
    const bool upgraded = !object->isWriteEnabled();
    if (upgraded) {
        if (Korv::ErrorStatus es = object->upgradeOpen(); es != Korv::eOk) return es;
    }
    Korv::ErrorStatus es = Korv::eOk;
    if (object->isA() == ZevaDbAreaRoom::desc()) es = static_cast<ZevaDbAreaRoom*>(object)->setLevel(story.GetString());
    else if (object->isA() == ZevaDbRoomGroup::desc())
        es = static_cast<ZevaDbRoomGroup*>(object)->setLevel(story.GetString());
    if (upgraded) es = object->downgradeOpen();
    return es;
}

// No DXF groups of its own: the object travels in a DXF file with its filed data.
Korv::ErrorStatus ZevaDbAreasGroupingManager::dxfInFields(KvDbDxfFiler* filer) {
    return zq::dxfInThroughBase(filer, [&] { return QelDbObject::dxfInFields(filer); });
}

Korv::ErrorStatus ZevaDbAreasGroupingManager::dxfOutFields(KvDbDxfFiler* filer) const {
    return zq::dxfOutThroughBase(filer, [&] { return QelDbObject::dxfOutFields(filer); });
}
