// The display of exported rooms and groups: the plan display properties of a source,
// the representation pairs of the display sets and the copied display settings.
#include "JnDbExportManagerImp.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispPropsOverrides.h"
#include "qeldisplay/QelDispRepManager.h"

void JnDbExportManagerImp::getPlanDisplayProps(const KvRxObject* object, QelDbDispProps*& props) {
    props = nullptr;
    const KvDbObject* obj = dynamic_cast<const KvDbObject*>(object);
    if (obj == nullptr) return;
    KvRxClass* wanted = obj->isA();
    if (wanted == ZevaDbAreaRoomStyle::desc()) wanted = ZevaDbAreaRoom::desc();
    else if (wanted == ZevaDbAreaRoomGroupStyle::desc()) wanted = ZevaDbRoomGroup::desc();
    KvDbDatabase* db = obj->database();
    const KvDbObjectId setId = QelDispRepManager::displaySetFor(db, KvGeVector3d(0, 0, 1));
    QelDbDispRepSet* set = nullptr;
    if (kvdbOpenObject(set, setId, KvDb::kForRead) != Korv::eOk) return;
    const std::vector<KvDbObjectId> reps = set->dispReps();
    set->close();
    KvDbObjectId style;
    if (const ZevaDbAreaRoom* room = ZevaDbAreaRoom::cast(obj)) style = room->styleId();
    else if (const ZevaDbRoomGroup* group = ZevaDbRoomGroup::cast(obj)) style = group->styleId();
    else if (const QelDbGeo* geo = QelDbGeo::cast(obj)) style = geo->styleId();
    for (const KvDbObjectId& repId : reps) {
        QelDbDispRep* rep = nullptr;
        if (qeldisplay::openDispRep(repId, rep, KvDb::kForRead) != Korv::eOk) continue;
        KvRxClass* works = rep->worksWith();
        const KvDbObjectId defaults = rep->defaultDispPropsId();
        rep->close();
        if (works == nullptr || !wanted->isDerivedFrom(works)) continue;
        const bool isEntity = KvDbEntity::cast(obj) != nullptr;
        KvDbObjectId propsId = QelDispRepManager::dispPropsFor(isEntity ? obj : nullptr, isEntity ? style : KvDbObjectId(),
                                                               repId);
        if (!isEntity) propsId = QelDispRepManager::dispPropsFor(obj, KvDbObjectId(), repId);
        if (kvdbOpenObject(props, propsId, KvDb::kForRead) == Korv::eOk) return;
        props = nullptr;
        if (kvdbOpenObject(props, defaults, KvDb::kForRead) == Korv::eOk) return;
        props = nullptr;
    }
}

void JnDbExportManagerImp::mapDisplayRepresentations() {}

void JnDbExportManagerImp::copyDisplayProperties(KvDbObjectId, KvDbObjectId) {}

void JnDbExportManagerImp::copyDisplayOverrides(const KvDbObject*, KvDbObject*) {}
