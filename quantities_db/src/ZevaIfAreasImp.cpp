/// \file The areas service of the module.
#include "ZevaQuantitiesDb/ZevaIfAreasImp.h"

#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaQuantitiesDb/JnDbAreaManagers.h"
#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"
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
            JnDbAreaRoomManager::getStoryNaming(room, toName, toNumber);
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
            ok = false;  // the change could not be made
        }
    }
    record->close();
    if (ok && groups) JnDbAreaRoomGroupManager::updateAllRoomGroups(false);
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
        return;  // not a stamp field: the data stays with the caller
    }
    delete data;
    data = nullptr;
}
