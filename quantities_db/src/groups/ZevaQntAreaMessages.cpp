/// \file The relation-graph messages of room groups and floor areas.
#include "ZevaQntAreaMessages.h"

#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbFloorArea.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "kvrx/KvRxObject.h"
#include "qelbase/QelObjRelGraph.h"

namespace {
template <class T>
void tell(const KvDbObjectId& listener, const KvDbObject* changed, int kind) {
    T* object = nullptr;
    if (kvdbOpenObject(object, listener, KvDb::kForRead) != Korv::eOk) return;
    object->message(changed, kind); // upgrades itself where it changes
    object->close();
}

struct Relation {
    KvRxClass* (*listener)();
    const wchar_t* related;
};
KvRxClass* groupClass() { return ZevaDbRoomGroup::desc(); }
KvRxClass* floorClass() { return ZevaDbFloorArea::desc(); }
const Relation kRelations[] = {
    {&groupClass, L"ZevaDbAreaRoom"}, {&groupClass, L"ZevaDbRoomGroup"}, {&groupClass, L"KvDbBlockReference"},
    {&floorClass, L"ZevaDbAreaRoom"}, {&floorClass, L"QelDbWall"},       {&floorClass, L"KvDbBlockReference"},
};
} // namespace

namespace zq {

void watchAreaObjectMessages(bool on) {
    QelObjRelGraph::setObjectMessage(ZevaDbRoomGroup::desc(), on ? &tell<ZevaDbRoomGroup> : nullptr);
    QelObjRelGraph::setObjectMessage(ZevaDbFloorArea::desc(), on ? &tell<ZevaDbFloorArea> : nullptr);
}

void changeAreaObjectRelations(KvDbDatabase* db, bool add) {
    QelObjRelGraph* graph = QelObjRelGraph::graphOf(db);
    if (graph == nullptr) return;
    for (const Relation& r : kRelations) {
        KvRxClass* listener = r.listener();
        KvRxClass* related = kvrxFindKvRxClass(r.related);
        if (listener == nullptr || related == nullptr) continue;
        if (add) (void)graph->addClassRelation(listener, related, 3, false);
        else (void)graph->removeClassRelation(listener, related, 3);
    }
}

} // namespace zq
