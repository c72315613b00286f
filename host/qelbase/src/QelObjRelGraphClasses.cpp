// Relations between classes on the object relation graph.
#include <algorithm>
#include <map>

#include "kvdb/KvDbObject.h"
#include "kvrx/KvRxObject.h"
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

KvRxClass* classOf(const KvDbObjectId& id) {
    KvDbObject* obj = nullptr;
    if (kvdbOpenObject(obj, id, KvDb::kForRead) != Korv::eOk) return nullptr;
    KvRxClass* cls = obj->isA();
    obj->close();
    return cls;
}
} // namespace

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
    KvDbObjectIdArray referrers;
    if (getReferrers(changedId, referrers) != Korv::eOk) return 0;
    int told = 0;
    for (int i = 0; i < referrers.length(); ++i) {
        KvRxClass* listenerClass = classOf(referrers[i]);
        for (const ClassRelation& r : mClassRelations) {
            if (listenerClass == nullptr || !listenerClass->isDerivedFrom(r.cls) || !changedClass->isDerivedFrom(r.related))
                continue;
            auto m = messages().find(r.cls);
            auto h = handlers().find(r.cls);
            if (m == messages().end() && h == handlers().end()) continue;
            if (m != messages().end()) m->second(referrers[i], changed, r.flags);
            if (h != handlers().end()) h->second(referrers[i], changedId, r.flags);
            ++told;
            break;
        }
    }
    return told;
}
