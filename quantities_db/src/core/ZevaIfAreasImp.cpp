/// \file The areas service of the module.
#include "ZevaQuantitiesDb/ZevaIfAreasImp.h"

#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaQuantitiesDb/JnDbAreaManagers.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
#include "ZevaQuantitiesDb/JnDbQntMeterScope.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "ZevaQuantitiesDb/ZevaDbQntCalculation.h"
#include "ZevaQuantitiesDb/ZevaQntSupport.h"
#include "ZevaBaseDb/QzDbXdata.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "qelarch/QelDbMassElem.h"
#include "ZevaQuantitiesDb/ZevaDbGlobalAreasRecord.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/resbuf.h"

ZevaIfAreasImp::ZevaIfAreasImp() = default;
ZevaIfAreasImp::~ZevaIfAreasImp() = default;

namespace {
template <class Dict>
bool makeIf(const KvRxClass* asked, KvDbDatabase* db, QelDict*& out) {
    if (out != nullptr || asked == nullptr || asked != Dict::desc()) return false;
    out = new Dict(db);
    return true;
}

// Description (number false) or number of a room or group.
Korv::ErrorStatus describe(const KvDbObject* object, CString& text, bool withStory, bool number) {
    text.Empty();
    if (const ZevaDbAreaRoom* room = ZevaDbAreaRoom::cast(object)) {
        const QelRmCString& value = number ? room->roomNumber() : room->description();
        text = value.GetString();
        if (withStory) {
            bool toName = false, toNumber = false;
            // A style that cannot be read gives no story in front, as a style that adds none.
            (void)JnDbAreaRoomManager::instance().getStoryNaming(room, toName, toNumber);
            if (number ? toNumber : toName) {
                CString withLevel = room->level().c_str();
                withLevel += L"-";
                withLevel += value.GetString();
                text = withLevel;
            }
        }
        return Korv::eOk;
    }
    if (const ZevaDbRoomGroup* group = ZevaDbRoomGroup::cast(object)) {
        text = (number ? group->roomGroupNumber() : group->description()).GetString();
        return Korv::eOk;
    }
    return Korv::eNothingThere;
}

Korv::ErrorStatus describeId(const KvDbObjectId& id, CString& text, bool withStory, bool number) {
    text.Empty();
    KvDbObject* obj = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(obj, id, KvDb::kForRead); es != Korv::eOk) return es;
    const Korv::ErrorStatus es = describe(obj, text, withStory, number);
    obj->close();
    return es;
}

// The item at `position` of the object's legacy property record, when the
// record reaches that far (null otherwise; the caller releases the chain).
resbuf* legacyPropertyItems(const KvDbObject* object) {
    if (object == nullptr) return nullptr;
    KvDbObject* obj = const_cast<KvDbObject*>(object);
    resbuf* chain = nullptr;
    if (QzVoDRecordManager::instance().getXRecord(obj, 0, chain, L"ZINTARELX2000_PROPS") != Korv::eOk) return nullptr;
    return chain;
}

const resbuf* itemAt(const resbuf* chain, int position) {
    for (int i = 0; chain != nullptr && i < position; ++i) chain = chain->rbnext;
    return chain;
}
} // namespace

QelDict* ZevaIfAreasImp::createDictStyle(const KvRxClass* styleClass, KvDbDatabase* database) {
    QelDict* dict = nullptr;
    makeIf<ZevaDictAreaRoomGroupStyle>(styleClass, database, dict) ||
        makeIf<ZevaDictAreaRoomStyle>(styleClass, database, dict) ||
        makeIf<ZevaDictAreaFloorStyle>(styleClass, database, dict) ||
        makeIf<ZevaDictSelection>(styleClass, database, dict) ||
        makeIf<ZevaDictBuildPartsRange>(styleClass, database, dict) ||
        makeIf<ZevaDictRoomRange>(styleClass, database, dict) ||
        makeIf<ZevaDictRoomCalculation>(styleClass, database, dict) ||
        makeIf<ZevaDictQntBpCalculation>(styleClass, database, dict);
    return dict;
}

Korv::ErrorStatus ZevaIfAreasImp::getDescription(const KvDbObject* object, CString& text, bool withStory) {
    return describe(object, text, withStory, false);
}
Korv::ErrorStatus ZevaIfAreasImp::getDescription(const KvDbObjectId& id, CString& text, bool withStory) {
    return describeId(id, text, withStory, false);
}
Korv::ErrorStatus ZevaIfAreasImp::getNumber(const KvDbObject* object, CString& text, bool withStory) {
    return describe(object, text, withStory, true);
}
Korv::ErrorStatus ZevaIfAreasImp::getNumber(const KvDbObjectId& id, CString& text, bool withStory) {
    return describeId(id, text, withStory, true);
}

bool ZevaIfAreasImp::getHatching(bool& rooms, bool& floorAreas, bool& groups) {
    ZevaDbGlobalAreasRecord* record = nullptr;
    if (ZevaDbGlobalAreasRecord::open(record, KvDb::kForRead, kvdbHostApplicationServices()->workingDatabase()) !=
        Korv::eOk)
        return false;
    rooms = record->roomHatching();
    floorAreas = record->floorAreaHatching();
    groups = record->groupHatching();
    record->close();
    return true;
}

bool ZevaIfAreasImp::setHatching(bool rooms, bool floorAreas, bool groups) {
    ZevaDbGlobalAreasRecord* record = nullptr;
    if (ZevaDbGlobalAreasRecord::open(record, KvDb::kForRead, kvdbHostApplicationServices()->workingDatabase()) !=
        Korv::eOk)
        return false;
    bool ok = true;
    if (record->roomHatching() != rooms || record->floorAreaHatching() != floorAreas ||
        record->groupHatching() != groups) {
        if (record->upgradeOpen() == Korv::eOk) {
            record->setRoomHatching(rooms);
            record->setFloorAreaHatching(floorAreas);
            record->setGroupHatching(groups);
            if (groups && record->selHatchGroups().GetSize() == 0) record->setSelHatchAll(true);
        } else {
            ok = false; // the change could not be made
        }
    }
    record->close();
    if (ok && groups) JnDbAreaRoomGroupManager::instance().updateAllRoomGroups(false);
    return ok;
}

bool ZevaIfAreasImp::getTakeFromStory(const KvDbObject* object) {
    resbuf* chain = legacyPropertyItems(object);
    const resbuf* item = itemAt(chain, 10);
    bool take = false;
    if (item != nullptr) {
        switch (kvdbGroupCodeType(item->restype)) {
        case RTSHORT: take = item->resval.rint != 0; break;
        case RTLONG: take = item->resval.rlong != 0; break;
        case RTREAL: take = item->resval.rreal != 0.0; break;
        default: break;
        }
    }
    kvutRelRb(chain);
    return take;
}

int ZevaIfAreasImp::getVolumePartIndex(const KvDbObject* object) {
    resbuf* chain = legacyPropertyItems(object);
    const int index = chain != nullptr && chain->restype == 70 ? chain->resval.rint : -1;
    kvutRelRb(chain);
    return index;
}

short ZevaIfAreasImp::getLegacyProps(const KvDbObject* object) {
    return static_cast<short>(getVolumePartIndex(object));
}

bool ZevaIfAreasImp::getUseVmrStory() { return JnDbAreaStoryManager::instance().getUseVmrStory(); }

void ZevaIfAreasImp::scaleVars(const QelScaleInfo& info) {
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
    if (vars == nullptr) return;
    (void)vars->scaleBy(info);
    vars->close();
    ZevaDbVarsAreasQuantities::migrateToOldVars(kvdbHostApplicationServices()->workingDatabase());
}

QzDispCompData* ZevaIfAreasImp::getFieldCompData(const QelDispComp* comp, const wchar_t* name) {
    if (comp == nullptr) return nullptr;
    if (comp->isA() == ZevaDbDispFieldText::desc()) {
        auto* data = new QzDispCompFieldTextData(name);
        *data = *static_cast<const ZevaDbDispFieldText*>(comp);
        return data;
    }
    if (comp->isA() == ZevaDbDispField::desc()) {
        auto* data = new QzDispCompFieldData(name);
        *data = *static_cast<const ZevaDbDispField*>(comp);
        return data;
    }
    return nullptr;
}

void ZevaIfAreasImp::setDispCompData(QelDispComp* comp, QzDispCompData*& data) {
    if (comp == nullptr || data == nullptr) return;
    if (comp->isA() == ZevaDbDispFieldText::desc()) {
        if (auto* text = dynamic_cast<QzDispCompFieldTextData*>(data))
            (void)text->setDispComp(*static_cast<ZevaDbDispFieldText*>(comp));
    } else if (comp->isA() == ZevaDbDispField::desc()) {
        if (auto* field = dynamic_cast<QzDispCompFieldData*>(data))
            (void)field->setDispComp(*static_cast<ZevaDbDispField*>(comp));
    } else {
        return; // not a stamp field: the data stays with the caller
    }
    delete data;
    data = nullptr;
}

Korv::ErrorStatus ZevaIfAreasImp::convertToManual(KvDbObject* object) {
    ZevaDbAreaRoom* room = ZevaDbAreaRoom::cast(object);
    if (room == nullptr) return Korv::eNothingThere;
    room->makeMeManual();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfAreasImp::getAreaProfile(const KvDbObject* object, QelGeProfile& profile) {
    if (object == nullptr || object->isA() != ZevaDbAreaRoom::desc()) return Korv::eBadInput;
    static_cast<const ZevaDbAreaRoom*>(object)->getProfile(profile, true);
    return Korv::eOk;
}

KvDbObjectId ZevaIfAreasImp::getCalculationRangeId(const KvDbObjectId& calculation) {
    ZevaDbQntCalculation* record = nullptr;
    if (ZevaDbQntCalculation::open(record, calculation, KvDb::kForRead) != Korv::eOk) return KvDbObjectId();
    const KvDbObjectId range = record->rangeId();
    record->close();
    return range;
}

Korv::ErrorStatus ZevaIfAreasImp::activateJnPlanInDispConfigs(const KvDbObjectIdArray& configs) {
    ZevaDbAppQuantities* app = ZevaDbAppQuantities::getApp();
    return app != nullptr ? app->activateJnPlanInDispConfigs(configs) : Korv::eNotApplicable;
}

Korv::ErrorStatus ZevaIfAreasImp::getWallAreaBelowHeight(const QzQntEntityData& record, double height, double& area) {
    return JnDbQntCalculationManager::instance().getWallAreaBelowHeight(record, height, area);
}

Korv::ErrorStatus ZevaIfAreasImp::getSubRoomIds(const KvDbObject* object, KvDbObjectIdArray& ids) {
    ids.setLogicalLength(0);
    const ZevaDbRoomGroup* group = ZevaDbRoomGroup::cast(object);
    if (group == nullptr) return Korv::eNothingThere;
    const QzArray<JnDbAreaRoomGroupData::SubRoom>& members = group->subRooms();
    for (int i = 0; i < members.GetSize(); ++i) ids.append(members[i].roomId);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfAreasImp::setBodyCachesActive(bool active) {
    JnDbQntCalculationManager* manager = &JnDbQntCalculationManager::instance();
    if (active) {
        (void)manager->activateBodyCaches();
        return manager->activateRoomBodyCaches();
    }
    (void)manager->deactivateBodyCaches();
    return manager->deactivateRoomBodyCaches();
}

bool ZevaIfAreasImp::getBuildPartsRange(const KvDbObjectId& range, QzArray<unsigned int>& first,
                                        QzArray<unsigned int>& second) {
    first.RemoveAll();
    second.RemoveAll();
    ZevaDbBuildPartsRange* record = nullptr;
    if (kvdbOpenObject(record, range, KvDb::kForRead) != Korv::eOk) return false;
    first = record->rangeArray();
    second = record->secondRangeArray();
    record->close();
    return true;
}

bool ZevaIfAreasImp::getRoomRangeType(const KvDbObjectId& range, unsigned short& type) {
    type = 0;
    ZevaDbRoomRange* record = nullptr;
    if (kvdbOpenObject(record, range, KvDb::kForRead) != Korv::eOk) return false;
    type = record->range();
    record->close();
    return true;
}

namespace {
// The stored calculation of that name, else the last one used (per-user
// setting `value` of `section`, the standard name by default); null when neither.
KvDbObjectId storedCalculation(ZevaIfAreas* service, KvRxClass* dictClass, const CString& name, const wchar_t* section,
                               const char* value) {
    KvDbObjectId id;
    if (zq::findNamedRecord(service, dictClass, name.GetString(), id)) return id;
    QzRegistry_ reg(section, KvDb::kForRead, section, false);
    CString last;
    (void)zq::readRegistryText(reg, value, last, CString(QelDict::standardEntryName()));
    if (zq::findNamedRecord(service, dictClass, last.GetString(), id)) return id;
    return KvDbObjectId();
}
} // namespace

Korv::ErrorStatus ZevaIfAreasImp::collectBpQuantities(QzArray<QzQntEntityData>& records, const CString& name,
                                                      QzProgressMeter* meter) {
    JnDbQntCalculationManager* manager = &JnDbQntCalculationManager::instance();
    const JnDbQntMeterScope scope(*manager, meter);
    const KvDbObjectId calculation =
        storedCalculation(this, ZevaDictQntBpCalculation::desc(), name, L"BP_QUANTITIES", "Bp_Calculation");
    if (calculation.isNull()) return manager->collectEntitiesByStandardSelection(records);
    return manager->collectEntitiesOfCalculation(calculation, records);
}

Korv::ErrorStatus ZevaIfAreasImp::collectRoomQuantities(JnDbQntRoomCalculationData& records, const CString& name,
                                                        QzProgressMeter* meter) {
    JnDbQntCalculationManager* manager = &JnDbQntCalculationManager::instance();
    const JnDbQntMeterScope scope(*manager, meter);
    const KvDbObjectId calculation =
        storedCalculation(this, ZevaDictRoomCalculation::desc(), name, L"QUANTITIES", "Room_Calculation");
    return manager->collectRoomsOfCalculation(calculation, records);
}

Korv::ErrorStatus ZevaIfAreasImp::calculatePlyQuantities(short partType, QzQuantitiesData* record) {
    return JnDbQntCalculationManager::instance().calculatePlyQuantities(partType, record);
}

bool ZevaIfAreasImp::isVolumeRoom(const KvDbEntity* entity) {
    if (entity == nullptr) return false;
    if (entity->isA() == QelDbMassElem::desc()) {
        resbuf* chain = legacyPropertyItems(entity);
        const bool one = chain != nullptr && chain->rbnext == nullptr && chain->restype == 70;
        kvutRelRb(chain);
        return one;
    }
    if (entity->isA() != QelDbMassGroup::desc()) return false;
    resbuf* chain = legacyPropertyItems(entity);
    if (chain == nullptr) {
        resbuf* xdata = entity->xData(L"ZintarelXData");
        short value = 0;
        const bool found = QzDbXdata::readInt16(xdata, L"GRV", value);
        kvutRelRb(xdata);
        return found;
    }
    // The type code each position of a volume room's record allows.
    static const int kAllowed[] = {40, 290, 1, 1, 40, 40, 290, 40, 290, 290, 290};
    bool fits = true;
    int position = 0;
    for (const resbuf* item = chain; item != nullptr; item = item->rbnext, ++position)
        if (position >= 11 || item->restype != kAllowed[position]) {
            fits = false;
            break;
        }
    kvutRelRb(chain);
    return fits;
}

Korv::ErrorStatus ZevaIfAreasImp::calculateRooms(const KvDbObjectIdArray& rooms, QzArray<QzRoomQntData>& records,
                                                 const CString& name) {
    return JnDbQntCalculationManager::instance().calculateRooms(rooms, records, name);
}

Korv::ErrorStatus ZevaIfAreasImp::filterHostIdsByRefurbishState(bool ignoreDemolished, KvDbObjectIdArray& ids) {
    return JnDbQntCalculationManager::instance().filterHostIdsByRefurbishState(ignoreDemolished, ids);
}

Korv::ErrorStatus ZevaIfAreasImp::filterHostIdsByRefurbishSettings(bool forContour, KvDbObjectIdArray& ids) {
    return JnDbQntCalculationManager::instance().filterHostIdsByRefurbishSettings(forContour, ids);
}

Korv::ErrorStatus ZevaIfAreasImp::filterHostIdsAndTypesByRefurbishState(const QzArray<short>& states,
                                                                        KvDbObjectIdArray& ids) {
    return JnDbQntCalculationManager::instance().filterHostIdsAndTypesByRefurbishState(states, ids);
}
