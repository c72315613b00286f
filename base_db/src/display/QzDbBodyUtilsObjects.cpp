// Bodies of drawing objects through the framework's solid stream.
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "kvdb/KvDbChangeCount.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelArchGeometry.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "volumod/Epsilon.h"

#include <map>
#include <mutex>
#include <tuple>

namespace {

bool isGood(const Volumod::Body& body) { return !body.isNull() && body.isValid(-1); }

// Pushes the cutting switch for one streaming and pops it again.
class CuttingScope {
public:
    CuttingScope(ZevaIfPriorities* service, bool cutting) : mOps(service) {
        if (mOps) mOps->pushCutting(cutting);
    }
    ~CuttingScope() {
        if (mOps) mOps->popCutting();
    }

private:
    ZevaIfPriorities* mOps;
};

KvDbDatabase* drawingOf(const KvDbObject* object) {
    KvDbDatabase* db = object ? object->database() : nullptr;
    return db ? db : kvdbHostApplicationServices()->workingDatabase();
}

// Streams the object into a solid stream under the set; `guard` swallows
// exceptions (true) or reports them (false: the result is then false).
bool streamBody(const KvDbEntity* object, QelDbDispRepSet* set, ZevaIfPriorities* service, bool cutting,
                Volumod::Body& body, bool guard) {
    QelStreamSolid stream(drawingOf(object));
    stream.setDisplaySet(set->objectId());
    CuttingScope scope(service, cutting);
    bool thrown = false;
    try {
        stream.streamObject(object, true);
    } catch (...) {
        thrown = true;
    }
    stream.getBody(body, false);
    return !(thrown && !guard);
}

// The uncut bodies objects streamed, for one state of one drawing: a body through the display
// depends on the object, its style, display properties, anchored objects and the set, all of
// them objects of the drawing, so any change of the drawing (its change count) drops them all.
// Cut bodies are not kept: they follow the relation engine's state, which moves without changes.
class BodyCacheOfObjects {
public:
    // Whether the body of the object under the set is kept; `body` then gets a copy.
    bool find(const KvDbObject* object, const KvDbObjectId& set, bool service, Volumod::Body& body) {
        std::lock_guard<std::mutex> lock(mMutex);
        if (!current(object->database())) return false;
        const auto it = mBodies.find(keyOf(object, set, service));
        if (it == mBodies.end()) return false;
        body = it->second.copy();
        return true;
    }
    void keep(const KvDbObject* object, const KvDbObjectId& set, bool service, const Volumod::Body& body) {
        std::lock_guard<std::mutex> lock(mMutex);
        (void)current(object->database());
        mBodies[keyOf(object, set, service)] = body.copy();
    }
    // Objects outside a drawing, and every object while any of its drawing is being changed (the
    // change count moves at the first change of a write open only), are streamed afresh each time.
    static bool applies(const KvDbObject* object, bool cutting) {
        return !cutting && object != nullptr && object->database() != nullptr &&
               kvdbObjectsOpenForWrite(object->database()) == 0;
    }

private:
    using Key = std::tuple<KvDbObjectId, KvDbObjectId, bool, double>;
    static Key keyOf(const KvDbObject* object, const KvDbObjectId& set, bool service) {
        return Key(object->objectId(), set, service, Volumod::gEpsAbs);
    }
    // Whether the kept bodies are of the drawing's present state; if not, they go.
    bool current(const KvDbDatabase* db) {
        const uint64_t serial = db->serialNumber(), changes = kvdbChangeCount(db);
        if (serial == mSerial && changes == mChanges) return true;
        mBodies.clear();
        mSerial = serial;
        mChanges = changes;
        return false;
    }
    std::mutex mMutex;
    uint64_t mSerial = 0, mChanges = 0;
    std::map<Key, Volumod::Body> mBodies;
};

BodyCacheOfObjects& bodyCacheOfObjects() {
    static BodyCacheOfObjects* cache = new BodyCacheOfObjects(); // bodies may outlive static objects
    return *cache;
}

} // namespace

bool QzDbBodyUtils::getBody(QelDbGeo* object, Volumod::Body& body, bool cutting) {
    // Looked up at every call: a pointer kept from an earlier call dangles once the
    // priorities module is unloaded.
    ZevaIfPriorities* priorities = queryIfPriorities();
    QelDbDispRepSet* set = QzDbEntityUtils::getCurrentModelSet(KvDb::kForRead, nullptr);
    if (set == nullptr) return false;
    const KvDbObjectId setId = set->objectId();
    const bool cached = BodyCacheOfObjects::applies(object, cutting);
    if (cached && bodyCacheOfObjects().find(object, setId, priorities != nullptr, body)) {
        set->close();
        return true;
    }
    streamBody(object, set, priorities, cutting, body, true);
    set->close();
    const bool good = isGood(body);
    if (cached && good) bodyCacheOfObjects().keep(object, setId, priorities != nullptr, body);
    return good;
}

bool QzDbBodyUtils::getBody(const KvDbObjectId& id, Volumod::Body& body, bool cutting) {
    QelDbGeo* object = nullptr;
    if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk || object == nullptr) {
        body.init(true);
        return false;
    }
    bool good = getBody(object, body, cutting);
    object->close();
    return good;
}

Korv::ErrorStatus QzDbBodyUtils::getBody(Volumod::Body& body, KvDbEntity* entity, KvDbObjectId* id, bool a, bool b,
                                         bool cutting, KvGeMatrix3d* transform, bool) {
    // Looked up at every call: a pointer kept from an earlier call dangles once the
    // priorities module is unloaded.
    ZevaIfPriorities* priorities = queryIfPriorities();
    if ((entity != nullptr && entity->isA() == KvDbBlockReference::desc()) ||
        (entity == nullptr && id != nullptr && QzDbUtils::getClass(*id) == KvDbBlockReference::desc()))
        return getBody(body, KvDbBlockReference::cast(entity), id, KvGeMatrix3d(), a, b, cutting);
    bool opened = false;
    if (entity == nullptr) {
        if (id == nullptr) return Korv::eNothingThere;
        Korv::ErrorStatus es = kvdbOpenObject(entity, *id, KvDb::kForRead);
        if (es != Korv::eOk) return es;
        opened = true;
    }
    QelDbDispRepSet* set = QzDbEntityUtils::getCurrentModelSet(KvDb::kForRead, drawingOf(entity));
    if (set == nullptr) {
        if (opened) entity->close();
        return Korv::eNothingThere;
    }
    // A modeler exception while streaming is reported as a body that could not
    // be made, not passed to the caller.
    bool streamed = streamBody(entity, set, priorities, cutting, body, false);
    set->close();
    Korv::ErrorStatus status = streamed && isGood(body) ? Korv::eOk : Korv::eDataMissing;
    if (transform != nullptr && !body.isNull()) body.transform(Volumod::Transf3d(*transform));
    if (opened) entity->close();
    return status;
}

Korv::ErrorStatus QzDbBodyUtils::getBody(Volumod::Body& body, KvDbBlockReference* reference, KvDbObjectId* id,
                                         KvGeMatrix3d transform, bool a, bool b, bool cutting) {
    bool opened = false;
    if (reference == nullptr) {
        // Neither the reference nor its identifier: nothing to read.
        if (id == nullptr) return Korv::eNothingThere;
        Korv::ErrorStatus es = kvdbOpenObject(reference, *id, KvDb::kForRead);
        if (es != Korv::eOk) return es;
        if (reference == nullptr) return Korv::eNothingThere;
        opened = true;
    }
    KvDbBlockTableRecord* block = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(block, reference->blockTableRecord(), KvDb::kForRead);
    if (es != Korv::eOk) {
        if (opened) reference->close();
        return es;
    }
    KvGeMatrix3d combined = transform * reference->blockTransform();
    KvDbObjectIdArray ids;
    Korv::ErrorStatus status = Korv::eOk;
    if (QzDbEntityUtils::getEntitiesFromBlock(block, ids, true)) {
        for (int i = 0; i < ids.length(); ++i) {
            KvDbObjectId entityId = ids[i];
            if (QzDbUtils::getClass(entityId) == KvDbBlockReference::desc()) {
                status = getBody(body, nullptr, &entityId, combined, a, b, cutting);
            } else {
                Volumod::Body piece;
                // A piece without a body leaves `piece` empty; the union below gives the status.
                (void)getBody(piece, nullptr, &entityId, a, b, cutting, &combined, true);
                status = safeBodyBoolOperation(body, piece, Volumod::kBoolOperUnite) ? Korv::eOk : Korv::eBadInput;
            }
        }
    }
    block->close();
    if (opened) reference->close();
    return status;
}
