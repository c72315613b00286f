#include "qelbase/QelObjRelGraph.h"

#include <algorithm>
#include <map>
#include <memory>

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvcore/KvEdDisplay.h"
#include "kvdb/KvDbObject.h"
#include "qelbase/QelEcsData.h"
#include "qelbase/QelMsgObject.h"

namespace {

// Drops a drawing's graph when the drawing goes, keeps its reference index told
// of every object that may file other references, and sends the framework's
// messages when an object of the drawing is modified or erased.
class GraphDropper : public KvDbDatabaseReactor {
public:
    void goodbye(const KvDbDatabase* db) override;
    void objectAppended(const KvDbDatabase* db, const KvDbObject* obj) override;
    void objectOpenedForModify(const KvDbDatabase* db, const KvDbObject* obj) override;
    void objectModified(const KvDbDatabase* db, const KvDbObject* obj) override;
    void objectErased(const KvDbDatabase* db, const KvDbObject* obj, bool erased) override;
};

struct Registry {
    std::map<const KvDbDatabase*, std::unique_ptr<QelObjRelGraph>> graphs;
    GraphDropper dropper;
};

Registry& registry() {
    static Registry* r = new Registry; // outlives every drawing, never destroyed
    return *r;
}

void GraphDropper::goodbye(const KvDbDatabase* db) { registry().graphs.erase(db); }

QelObjRelGraph* noted(const KvDbDatabase* db, const KvDbObject* obj) {
    auto it = registry().graphs.find(db);
    if (it == registry().graphs.end() || obj == nullptr) return nullptr;
    it->second->noteChanged(obj->objectId());
    return it->second.get();
}

void GraphDropper::objectAppended(const KvDbDatabase* db, const KvDbObject* obj) {
    QelObjRelGraph* graph = noted(db, obj);
    if (graph == nullptr) return;
    (void)graph->notifyWatchers(obj, QelObjRelGraph::kWatchAppended);
    (void)graph->notifyMsgObjects(obj);
}

void GraphDropper::objectOpenedForModify(const KvDbDatabase* db, const KvDbObject* obj) { (void)noted(db, obj); }

void GraphDropper::objectModified(const KvDbDatabase* db, const KvDbObject* obj) {
    QelObjRelGraph* graph = noted(db, obj);
    if (graph == nullptr || obj->isErased()) return;
    (void)graph->notifyWatchers(obj, QelObjRelGraph::kWatchModified);
    (void)graph->notifyRelated(obj);
    if (graph->watchesFollowingAnchors()) (void)qel::sendToAnchoredObjects(obj);
}

void GraphDropper::objectErased(const KvDbDatabase* db, const KvDbObject* obj, bool erased) {
    QelObjRelGraph* graph = noted(db, obj);
    if (!erased || graph == nullptr) return;
    (void)graph->notifyWatchers(obj, QelObjRelGraph::kWatchErased);
    (void)graph->notifyRelated(obj);
    if (graph->watchesFollowingAnchors()) (void)qel::sendToAnchoredObjects(obj);
}

bool belongs(const KvDbObjectId& id, const KvDbDatabase* db) { return !id.isNull() && id.database() == db; }

} // namespace

QelObjRelGraph* QelObjRelGraph::graphOf(KvDbDatabase* db) {
    if (!db) db = kvdbHostApplicationServices()->workingDatabase();
    if (!db) return nullptr;
    Registry& r = registry();
    auto it = r.graphs.find(db);
    if (it != r.graphs.end()) return it->second.get();
    db->addReactor(&r.dropper);
    return r.graphs.emplace(db, std::make_unique<QelObjRelGraph>(db)).first->second.get();
}

void QelObjRelGraph::resume() {
    if (mSuspended == 0 || --mSuspended > 0) return;
    // A request may suspend and resume again: take the list first.
    const KvDbObjectIdArray deferred = mDeferredRegen;
    mDeferredRegen.setLogicalLength(0);
    for (int i = 0; i < deferred.length(); ++i) (void)qel::requestRegen(deferred[i]); // gone objects are passed over
}

void QelObjRelGraph::deferRegen(const KvDbObjectId& object) {
    if (!object.isNull() && !mDeferredRegen.contains(object)) mDeferredRegen.append(object);
}

Korv::ErrorStatus QelObjRelGraph::getReferrers(const KvDbObjectId& object, KvDbObjectIdArray& referrers) const {
    referrers.setLogicalLength(0);
    if (!belongs(object, mDb)) return Korv::eBadInput;
    indexedReferrers(object, referrers);
    return Korv::eOk;
}

Korv::ErrorStatus QelObjRelGraph::getReferenced(const KvDbObjectId& object, KvDbObjectIdArray& referenced) const {
    referenced.setLogicalLength(0);
    if (!belongs(object, mDb)) return Korv::eBadInput;
    return mDb->storedReferences(object, referenced);
}

Korv::ErrorStatus QelObjRelGraph::hold(const KvDbObjectId& object) {
    if (object.isNull()) return Korv::eBadInput;
    mHeld.append(object);
    return Korv::eOk;
}

Korv::ErrorStatus QelObjRelGraph::release(const KvDbObjectId& object) {
    int index = 0;
    if (!mHeld.find(object, index)) return Korv::eNotApplicable;
    mHeld.removeAt(index);
    return Korv::eOk;
}

bool QelObjRelGraph::isHeld(const KvDbObjectId& object) const { return mHeld.contains(object); }

void QelObjRelGraph::dropMsgObject(const QelMsgObject* msg) {
    for (auto& entry : registry().graphs) {
        auto& list = entry.second->mMsgObjects;
        list.erase(std::remove_if(list.begin(), list.end(), [&](const MsgRegistration& r) { return r.msg == msg; }),
                   list.end());
    }
}

QelMsgObject::~QelMsgObject() { QelObjRelGraph::dropMsgObject(this); }

QelUpdateBracket::QelUpdateBracket(KvDbDatabase* db) {
    if (db == nullptr) return;
    QelObjRelGraph* graph = QelObjRelGraph::graphOf(db);
    if (graph == nullptr || graph->isSuspended()) return;
    graph->suspend();
    mGraph = graph;
}

QelUpdateBracket::~QelUpdateBracket() {
    if (mGraph == nullptr) return;
    const bool waiting = mGraph->hasDeferredRegen();
    mGraph->resume();
    if (waiting) (void)kvedRedraw(nullptr, 1);
}
