/// \file The tender service.
#include "ZevaGaebExportDb/ZevaIfGaebExportImp.h"

#include "ZevaBaseDb/ZevaIfDbGaeDbUiInterface.h"
#include "ZevaGaebExportDb/JnDbExtCatalogsManager.h"
#include "ZevaGaebExportDb/JnDbExtMaterialStyleManager.h"
#include "ZevaGaebExportDb/JnDbPropertySetManager.h"
#include "ZevaGaebExportDb/ZevaDbExtMatSelection.h"
#include "ZevaGaebExportDb/ZevaDbExtMaterialStyle.h"
#include "ZevaGaebExportDb/ZevaDictExtMaterialStyle.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbHostApplicationServices.h"

ZevaIfGaebExportImp::~ZevaIfGaebExportImp() {
    delete mUi;
    mUi = nullptr;
}

QelDict* ZevaIfGaebExportImp::createDictStyle(const KvRxClass* styleClass, KvDbDatabase* database) {
    if (styleClass == nullptr) return nullptr;
    if (styleClass == ZevaDictExtMaterialStyle::desc()) {
        const int current = JnDbExtCatalogsManager::instance().currentExtCatalog();
        if (!JnDbExtCatalogData::isValidExtCatalog(current)) return nullptr;
        bool present = true;
        if (database != nullptr) {
            KvDbDictionary* named = nullptr;
            if (kvdbOpenObject(named, database->namedObjectsDictionaryId(), KvDb::kForRead) == Korv::eOk) {
                present = named->has(ZevaDictExtMaterialStyle::mCatNames[current]);
                named->close();
            }
        }
        if (!present) {
            // A drawing without material styles gets the standard style of every catalogue type.
            for (int type = 0; type <= 2; ++type) {
                ZevaDictExtMaterialStyle dict(database, type);
                if (dict.openDictionary() != Korv::eOk) continue;
                ZevaDbExtMaterialStyle* style = nullptr;
                if (ZevaDbExtMaterialStyle::open(style, dict.getAt(QelDict::standardEntryName()), KvDb::kForWrite) !=
                    Korv::eOk)
                    continue;
                style->styleData().getRoot().setType(JnDbExtCatalogDataGroup::kGroup);
                style->styleData().setCatalogType(type);
                style->close();
            }
        }
        return new ZevaDictExtMaterialStyle(database, current);
    }
    if (styleClass == ZevaDictExtMatSelection::desc()) {
        KvDbDatabase* db = database;
        if (db == nullptr && kvdbHostApplicationServices()) db = kvdbHostApplicationServices()->workingDatabase();
        return new ZevaDictExtMatSelection(db);
    }
    return nullptr;
}

Korv::ErrorStatus ZevaIfGaebExportImp::copyFromStyle(const KvRxClass* styleClass, QelDbDictRecord* source,
                                                     QelDbDictRecord* target) {
    const bool styles = styleClass != nullptr && styleClass == ZevaDictExtMaterialStyle::desc() &&
                        ZevaDbExtMaterialStyle::cast(target) != nullptr;
    const bool selections = styleClass != nullptr && styleClass == ZevaDictExtMatSelection::desc() &&
                            ZevaDbExtMatSelection::cast(target) != nullptr;
    if (!styles && !selections) return Korv::eWrongClass;
    return target->copyFrom(source);
}

void ZevaIfGaebExportImp::setUiInterface(ZevaIfDbGaeDbUiInterface* ui) {
    // Handing over the object already held changes nothing (freeing it would leave the
    // service holding freed memory).
    if (ui == mUi) return;
    delete mUi;
    mUi = ui;
}

void ZevaIfGaebExportImp::runOutput() {
    if (mUi) mUi->runOutput();
}

void ZevaIfGaebExportImp::setAppliedMaterialsPage(void* page) {
    if (mUi) mUi->setAppliedMaterialsPage(page);
}

void* ZevaIfGaebExportImp::createAppliedMaterialsPage(unsigned short mode) {
    return mUi ? mUi->createAppliedMaterialsPage(mode) : nullptr;
}

Korv::ErrorStatus ZevaIfGaebExportImp::getObjectPropertyData(const KvDbObjectId& id, unsigned short value, int number,
                                                             QzArray<CString>& names, QzArray<CString>& values) {
    return mUi ? mUi->getObjectPropertyData(id, value, number, names, values) : Korv::eBadInput;
}

Korv::ErrorStatus ZevaIfGaebExportImp::getRoomPropertySetData(void* roomId, void* first, void* second,
                                                              void* propertySets) {
    return mUi ? mUi->getRoomPropertySetData(roomId, first, second, propertySets) : Korv::eBadInput;
}

CString ZevaIfGaebExportImp::getRoomPageText() { return mUi ? mUi->getRoomPageText() : CString(); }

Korv::ErrorStatus ZevaIfGaebExportImp::calculateWorkPosition(QzQuantitiesData* record, short type, int index,
                                                             QzArray<double>& quantities, QzArray<double>& amounts) {
    return mUi ? mUi->getMaterialQuantities(record, type, index, quantities, amounts) : Korv::eBadInput;
}

Korv::ErrorStatus ZevaIfGaebExportImp::getRoomSurfacePropSets(const QzQntRoomData* room,
                                                              const QzQntSubEntityData& subEntity,
                                                              const QzQntSubAreaData* subArea,
                                                              QzArray<QzPropSetData>& sets) {
    return mUi ? mUi->getRoomMaterialPropertySets(room, &subEntity, subArea, sets) : Korv::eBadInput;
}

CString ZevaIfGaebExportImp::getRoomCalculationName() { return mUi ? mUi->getRoomCalculationName() : CString(); }

bool ZevaIfGaebExportImp::isRoomModelPropertySetDef(QelDbPropertySetDef* definition) {
    if (definition == nullptr) return false;
    JnDbExtCatalogData entry;
    if (JnDbPropertySetManager::instance().getDataFromXRecord(definition, entry) != Korv::eOk) return false;
    return entry.getMatId().getApplySrc() == JnDbMatId::kRoom;
}

bool ZevaIfGaebExportImp::isWorkPositionDefinition(QelDbPropertySetDef* definition) {
    return isRoomModelPropertySetDef(definition);
}

Korv::ErrorStatus ZevaIfGaebExportImp::addForUpdateEntityMaterialPlies(const KvDbObjectId& id) {
    return JnDbExtMaterialStyleManager::instance().addForUpdateEntityMaterialPlies(id, true);
}

Korv::ErrorStatus ZevaIfGaebExportImp::updateEntitiesMaterialPlies(bool second) {
    return JnDbExtMaterialStyleManager::instance().updateEntitiesMaterialPlies(second);
}
