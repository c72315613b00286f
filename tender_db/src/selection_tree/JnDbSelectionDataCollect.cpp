/// \file Collecting drawing objects out of a selection tree.
#include "ZevaGaebExportDb/JnDbExtMatSelectionData.h"

#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaGaebExportDb/JnDbUtils.h"

Korv::ErrorStatus JnDbSelectionData_::getAllEntities(KvDbObjectIdArray& ids, QzArray<int>& kinds, int entryType) {
    if (mSelectionDataType != kSelectionStyles && mSelectionDataType != kSelectionManual) return Korv::eBadInput;
    for (INT_PTR i = 0; i < objectTypeArray.GetSize(); ++i) objectTypeArray[i].getAllEntities(ids, kinds, entryType);
    return Korv::eOk;
}

void JnDbSelectionDataObjectType::getAllEntities(KvDbObjectIdArray& ids, QzArray<int>& kinds, int entryType) {
    mContextObjectType = entryType == JnDbSelectionDataObject::kObjectEntry
                             ? mType
                             : QzDbDefinesManager::instance().objectStyle(static_cast<QzDbDefinesManager::Object>(mType));
    for (INT_PTR i = 0; i < styleArray.GetSize(); ++i) styleArray[i].getAllEntities(ids, kinds, entryType);
    mContextObjectType = -1;
}

void JnDbSelectionDataStyle::getAllEntities(KvDbObjectIdArray& ids, QzArray<int>& kinds, int entryType) {
    for (INT_PTR i = 0; i < objectArray.GetSize(); ++i) objectArray[i].getAllEntities(ids, kinds, entryType);
}

void JnDbSelectionDataObject::getAllEntities(KvDbObjectIdArray& ids, QzArray<int>& kinds, int entryType) {
    if (mType == entryType)
        JnDbUtils::addObjectTypeEntry(ids, kinds, mId, JnDbSelectionDataObjectType::mContextObjectType);
}
