// Relations between classes on the object relation graph.
#include <algorithm>
#include <map>

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbObject.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvrx/KvRxObject.h"
#include "qelbase/QelMsgObject.h"
#include "qelbase/QelObjRelGraph.h"

namespace {
std::map<KvRxClass*, QelObjRelGraph::RelationNotify>& handlers() {
    static std::map<KvRxClass*, QelObjRelGraph::RelationNotify> map;
    return map;
}

std::map<KvRxClass*, QelObjRelGraph::RelationMessage>& messages() {
    static std::map<KvRxClass*, QelObjRelGraph::RelationMessage> map;
    return map;
}

std::map<KvRxClass*, QelObjRelGraph::ObjectMessage>& objectMessages() {
    static std::map<KvRxClass*, QelObjRelGraph::ObjectMessage> map;
    return map;
}

std::map<KvRxClass*, QelObjRelGraph::WatchMessage>& watchMessages() {
    static std::map<KvRxClass*, QelObjRelGraph::WatchMessage> map;
    return map;
}

// The block record of an erased block reference that shows an external reference.
KvDbObjectId erasedXrefBlock(const KvDbObject* changed) {
    const KvDbBlockReference* ref = KvDbBlockReference::cast(changed);
    if (ref == nullptr || !changed->isErased()) return KvDbObjectId();
    // Undo and cascades erase objects that nobody has open: the reference is opened for the look.
    KvDbObjectId blockId;
    if (ref->isReadEnabled()) {
        blockId = ref->blockTableRecord();
    } else {
        KvDbBlockReference* opened = nullptr;
        if (kvdbOpenObject(opened, ref->objectId(), KvDb::kForRead, true) != Korv::eOk) return KvDbObjectId();
        blockId = opened->blockTableRecord();
        opened->close();
    }
    KvDbBlockTableRecord* block = nullptr;
    if (kvdbOpenObject(block, blockId, KvDb::kForRead) != Korv::eOk) return KvDbObjectId();
    const KvDbObjectId id = block->isFromExternalReference() ? block->objectId() : KvDbObjectId();
    block->close();
    return id;
}

KvRxClass* classOf(const KvDbObjectId& id) {
    KvDbObject* obj = nullptr;
    if (kvdbOpenObject(obj, id, KvDb::kForRead) != Korv::eOk) return nullptr;
    KvRxClass* cls = obj->isA();
    obj->close();
    return cls;
}
} // namespace

void QelObjRelGraph::listenerReferrers(const KvDbObjectId& object, KvRxClass* changedClass,
                                       KvDbObjectIdArray& referrers) const {
    // Only objects of a class that listens to the changed class can be told.
    // The order stays creation order.
    referrers.setLogicalLength(0);
    if (object.isNull() || object.database() != mDb) return;
    std::vector<KvRxClass*> listening;
    for (const ClassRelation& r : mClassRelations)
        if (changedClass->isDerivedFrom(r.related)) listening.push_back(r.cls);
    if (listening.empty()) return;
    KvDbObjectIdArray all;
    indexedReferrers(object, all, &listening);
    for (int i = 0; i < all.length(); ++i) {
        KvRxClass* cls = classOf(all[i]);
        if (cls != nullptr &&
            std::any_of(listening.begin(), listening.end(), [cls](KvRxClass* l) { return cls->isDerivedFrom(l); }))
            referrers.append(all[i]);
    }
}

Korv::ErrorStatus QelObjRelGraph::addClassRelation(KvRxClass* cls, KvRxClass* relatedClass, int flags, bool both) {
    if (cls == nullptr || relatedClass == nullptr) return Korv::eBadInput;
    auto add = [this, flags](KvRxClass* a, KvRxClass* b) {
        for (ClassRelation& r : mClassRelations)
            if (r.cls == a && r.related == b) {
                r.flags |= flags;
                ++r.count;
                return;
            }
        mClassRelations.push_back({a, b, flags, 1});
    };
    add(cls, relatedClass);
    if (both && cls != relatedClass) add(relatedClass, cls);
    return Korv::eOk;
}

Korv::ErrorStatus QelObjRelGraph::removeClassRelation(KvRxClass* cls, KvRxClass* relatedClass, int flags) {
    auto it = std::find_if(mClassRelations.begin(), mClassRelations.end(),
                           [&](const ClassRelation& r) { return r.cls == cls && r.related == relatedClass; });
    if (it == mClassRelations.end()) return Korv::eKeyAbsent;
    it->flags &= ~flags;
    if (--it->count <= 0) mClassRelations.erase(it);
    return Korv::eOk;
}

int QelObjRelGraph::classRelationFlags(const KvRxClass* cls, const KvRxClass* relatedClass) const {
    for (const ClassRelation& r : mClassRelations)
        if (r.cls == cls && r.related == relatedClass) return r.flags;
    return -1;
}

void QelObjRelGraph::setRelationHandler(KvRxClass* cls, RelationNotify handler) {
    if (cls == nullptr) return;
    if (handler == nullptr) handlers().erase(cls);
    else handlers()[cls] = handler;
}

void QelObjRelGraph::setRelationMessage(KvRxClass* cls, RelationMessage handler) {
    if (cls == nullptr) return;
    if (handler == nullptr) messages().erase(cls);
    else messages()[cls] = handler;
}

void QelObjRelGraph::setObjectMessage(KvRxClass* cls, ObjectMessage handler) {
    if (cls == nullptr) return;
    if (handler == nullptr) objectMessages().erase(cls);
    else objectMessages()[cls] = handler;
}

int QelObjRelGraph::notifyRelated(const KvDbObjectId& changed) const {
    if (isSuspended() || mClassRelations.empty()) return 0;
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, changed, KvDb::kForRead) != Korv::eOk) return 0;
    const int told = notifyRelated(object);
    object->close();
    return told;
}

int QelObjRelGraph::notifyRelated(const KvDbObject* changed) const {
    if (changed == nullptr || isSuspended() || mClassRelations.empty()) return 0;
    KvRxClass* changedClass = changed->isA();
    // Most changes concern no relation: the drawing is scanned only for those that do.
    bool related = false;
    for (const ClassRelation& r : mClassRelations) related = related || changedClass->isDerivedFrom(r.related);
    if (!related) return 0;
    const KvDbObjectId changedId = changed->objectId();
    if (changedId.isNull() || changedId.database() != mDb) return 0;
    const int kind = changed->isErased() ? 2 : 1;
    KvDbObjectIdArray referrers;
    listenerReferrers(changedId, changedClass, referrers);
    int told = 0;
    for (int i = 0; i < referrers.length(); ++i) {
        KvRxClass* listenerClass = classOf(referrers[i]);
        for (const ClassRelation& r : mClassRelations) {
            if (listenerClass == nullptr || !listenerClass->isDerivedFrom(r.cls) ||
                !changedClass->isDerivedFrom(r.related))
                continue;
            auto m = messages().find(r.cls);
            auto h = handlers().find(r.cls);
            auto o = objectMessages().find(r.cls);
            if (m == messages().end() && h == handlers().end() && o == objectMessages().end()) continue;
            if (m != messages().end()) m->second(referrers[i], changed, r.flags);
            if (h != handlers().end()) h->second(referrers[i], changedId, r.flags);
            if (o != objectMessages().end()) o->second(referrers[i], changed, kind);
            ++told;
            break;
        }
    }
    // Objects that hold what they see through a reference by its block record
    // hear of the reference's erasure too.
    const KvDbObjectId block = erasedXrefBlock(changed);
    if (block.isNull()) return told;
    KvDbObjectIdArray blockReferrers;
    listenerReferrers(block, changedClass, blockReferrers);
    for (int i = 0; i < blockReferrers.length(); ++i) {
        if (referrers.contains(blockReferrers[i])) continue;
        KvRxClass* listenerClass = classOf(blockReferrers[i]);
        for (const ClassRelation& r : mClassRelations) {
            if (listenerClass == nullptr || !listenerClass->isDerivedFrom(r.cls) ||
                !changedClass->isDerivedFrom(r.related))
                continue;
            auto o = objectMessages().find(r.cls);
            if (o == objectMessages().end()) continue;
            o->second(blockReferrers[i], changed, 2);
            ++told;
            break;
        }
    }
    return told;
}

Korv::ErrorStatus QelObjRelGraph::watchClass(KvRxClass* watched, KvRxClass* watcher) {
    if (watched == nullptr || watcher == nullptr) return Korv::eBadInput;
    for (ClassWatch& w : mClassWatches)
        if (w.watched == watched && w.watcher == watcher) {
            ++w.count;
            return Korv::eOk;
        }
    mClassWatches.push_back({watched, watcher, 1});
    return Korv::eOk;
}

Korv::ErrorStatus QelObjRelGraph::unwatchClass(KvRxClass* watched, KvRxClass* watcher) {
    auto it = std::find_if(mClassWatches.begin(), mClassWatches.end(),
                           [&](const ClassWatch& w) { return w.watched == watched && w.watcher == watcher; });
    if (it == mClassWatches.end()) return Korv::eKeyAbsent;
    if (--it->count <= 0) mClassWatches.erase(it);
    return Korv::eOk;
}

int QelObjRelGraph::classWatchCount(const KvRxClass* watched) const {
    int count = 0;
    for (const ClassWatch& w : mClassWatches)
        if (w.watched == watched) count += w.count;
    return count;
}

void QelObjRelGraph::setWatchMessage(KvRxClass* watcher, WatchMessage hook) {
    if (watcher == nullptr) return;
    if (hook == nullptr) watchMessages().erase(watcher);
    else watchMessages()[watcher] = hook;
}

int QelObjRelGraph::notifyWatchers(const KvDbObject* changed, int event) const {
    if (changed == nullptr || isSuspended() || mClassWatches.empty()) return 0;
    // A hook may change the watches: work on a copy.
    const std::vector<ClassWatch> watches = mClassWatches;
    const bool watched = std::any_of(watches.begin(), watches.end(), [&](const ClassWatch& w) {
        return w.watched == changed->isA() && watchMessages().count(w.watcher) != 0;
    });
    if (!watched) return 0;
    // A modification is told once the write open has closed: the hook reads the object through
    // a read open of its own for the length of the call.
    const KvDbObject* readable = changed;
    KvDbObject* opened = nullptr;
    if (!changed->isReadEnabled()) {
        if (kvdbOpenObject(opened, changed->objectId(), KvDb::kForRead, true) != Korv::eOk) return 0;
        readable = opened;
    }
    int told = 0;
    for (const ClassWatch& w : watches) {
        if (w.watched != changed->isA()) continue;
        auto hook = watchMessages().find(w.watcher);
        if (hook == watchMessages().end()) continue;
        int result = 0;
        hook->second(readable, event, 0, result);
        ++told;
    }
    if (opened != nullptr) opened->close();
    return told;
}

namespace {
bool (*gCommandQuery)() = nullptr;
} // namespace

void QelObjRelGraph::setCommandQuery(bool (*query)()) { gCommandQuery = query; }

Korv::ErrorStatus QelObjRelGraph::addMsgObject(KvRxClass* cls, QelMsgObject* msg, bool notify) {
    if (cls == nullptr || msg == nullptr) return Korv::eBadInput;
    for (MsgRegistration& r : mMsgObjects)
        if (r.cls == cls && r.msg == msg) {
            r.notify = notify;
            return Korv::eOk;
        }
    mMsgObjects.push_back({cls, msg, notify});
    return Korv::eOk;
}

Korv::ErrorStatus QelObjRelGraph::removeMsgObject(KvRxClass* cls, QelMsgObject* msg) {
    auto it = std::find_if(mMsgObjects.begin(), mMsgObjects.end(),
                           [&](const MsgRegistration& r) { return r.cls == cls && r.msg == msg; });
    if (it == mMsgObjects.end()) return Korv::eKeyAbsent;
    mMsgObjects.erase(it);
    return Korv::eOk;
}

bool QelObjRelGraph::hasMsgObject(const KvRxClass* cls, const QelMsgObject* msg) const {
    return std::any_of(mMsgObjects.begin(), mMsgObjects.end(),
                       [&](const MsgRegistration& r) { return r.cls == cls && r.msg == msg; });
}

int QelObjRelGraph::notifyMsgObjects(const KvDbObject* appended) const {
    if (appended == nullptr || isSuspended() || mMsgObjects.empty()) return 0;
    const int code =
        gCommandQuery != nullptr && gCommandQuery() ? QelMsgObject::kAppendedInCommand : QelMsgObject::kAppended;
    // A handler may change the registrations: work on a copy, and tell only those still there.
    const std::vector<MsgRegistration> list = mMsgObjects;
    int told = 0;
    for (const MsgRegistration& r : list) {
        if (!r.notify || r.cls != appended->isA() || !hasMsgObject(r.cls, r.msg)) continue;
        r.msg->onMessage(appended, code);
        ++told;
    }
    return told;
}
