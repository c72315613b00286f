// The steps of a unit-change run around the per-object scaling: collecting a
// block's objects, unlocking the layers that would keep some of them from
// scaling, and locking those layers again when the objects are done.
#include <map>
#include <vector>

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelbase/QelAppServices.h"
#include "qelbase/QelScaleInfo.h"

namespace {

// The layers a drawing's run unlocked, in the order they were unlocked; a run
// is forgotten when it ends or when its drawing goes.
class RunDropper : public KvDbDatabaseReactor {
public:
    void goodbye(const KvDbDatabase* db) override;
};

struct Runs {
    std::map<const KvDbDatabase*, std::vector<KvDbObjectId>> unlocked;
    RunDropper dropper;
};

Runs& runs() {
    static Runs* r = new Runs; // outlives every drawing, never destroyed
    return *r;
}

void RunDropper::goodbye(const KvDbDatabase* db) { runs().unlocked.erase(db); }

void setLocked(const KvDbObjectId& layerId, bool locked) {
    KvDbLayerTableRecord* layer = nullptr;
    if (kvdbOpenObject(layer, layerId, KvDb::kForWrite) != Korv::eOk) return; // an erased layer holds nothing
    layer->setIsLocked(locked);
    layer->close();
}

// Locks every layer the drawing's run unlocked; the run stays known.
void relock(const KvDbDatabase* db) {
    auto it = runs().unlocked.find(db);
    if (it == runs().unlocked.end()) return;
    for (const KvDbObjectId& layer : it->second) setLocked(layer, true);
    it->second.clear();
}

} // namespace

namespace qelbase {

Korv::ErrorStatus QelScaleCollector::collect(const KvDbBlockTableRecord* record, KvDbObjectIdArray& ids) const {
    ids.setLogicalLength(0);
    if (!record) return Korv::eBadInput;
    const KvDbObjectIdArray entities = record->entityIds();
    for (int i = 0; i < entities.length(); ++i)
        if (entities[i].database() == record->database()) ids.append(entities[i]);
    return Korv::eOk;
}

const QelScaleCollector* scaleCollector() {
    static const QelScaleCollector collector;
    return QelAppServices::available() ? &collector : nullptr;
}

Korv::ErrorStatus prepareScaleObjects(const KvDbObjectIdArray& ids, const QelScaleInfo& scale, KvDbDatabase* db) {
    if (!scale.isValid()) return Korv::eBadInput;
    if (!db) return Korv::eNoDrawing;
    Runs& r = runs();
    auto found = r.unlocked.find(db);
    if (found == r.unlocked.end()) {
        db->addReactor(&r.dropper);
        found = r.unlocked.emplace(db, std::vector<KvDbObjectId>()).first;
    }
    std::vector<KvDbObjectId>& unlocked = found->second;
    for (int i = 0; i < ids.length(); ++i) {
        if (ids[i].database() != db) continue;
        KvDbEntity* entity = nullptr;
        if (kvdbOpenObject(entity, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        const KvDbObjectId layerId = entity->layerId();
        entity->close();
        KvDbLayerTableRecord* layer = nullptr;
        if (layerId.isNull() || kvdbOpenObject(layer, layerId, KvDb::kForRead) != Korv::eOk) continue;
        const bool locked = layer->isLocked();
        layer->close();
        if (!locked) continue;
        setLocked(layerId, false);
        unlocked.push_back(layerId);
    }
    return Korv::eOk;
}

Korv::ErrorStatus finishScaleObjects(const QelScaleInfo&, KvDbDatabase* db) {
    if (!db) return Korv::eNoDrawing;
    relock(db);
    return Korv::eOk;
}

Korv::ErrorStatus endScaleRun(const QelScaleInfo& scale) {
    const KvDbDatabase* db = scale.database();
    relock(db);
    if (runs().unlocked.erase(db) != 0 && db) db->removeReactor(&runs().dropper);
    return Korv::eOk;
}

} // namespace qelbase
