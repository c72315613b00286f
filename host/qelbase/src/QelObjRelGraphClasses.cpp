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

int QelObjRelGraph::notifyRelated(const KvDbObjectId& changed) const {
    if (isSuspended() || mClassRelations.empty()) return 0;
    KvRxClass* changedClass = classOf(changed);
    if (changedClass == nullptr) return 0;
    KvDbObjectIdArray referrers;
    if (getReferrers(changed, referrers) != Korv::eOk) return 0;
    int told = 0;
    for (int i = 0; i < referrers.length(); ++i) {
        KvRxClass* listenerClass = classOf(referrers[i]);
        for (const ClassRelation& r : mClassRelations) {
            if (listenerClass == nullptr || !listenerClass->isDerivedFrom(r.cls) || !changedClass->isDerivedFrom(r.related))
                continue;
            auto h = handlers().find(r.cls);
            if (h == handlers().end()) continue;
            h->second(referrers[i], changed, r.flags);
            ++told;
            break;
        }
    }
    return told;
}
