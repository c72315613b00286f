/// \file Collecting drawing objects out of a selection tree.
#include "ZevaGaebExportDb/JnDbExtMatSelectionData.h"

#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaGaebExportDb/JnDbDataCacheObjects.h"
#include "ZevaGaebExportDb/JnDbExtCatalogsManager.h"
#include "ZevaGaebExportDb/QzDbObjectIdManager.h"
#include "ZevaGaebExportDb/JnDbUtils.h"

Korv::ErrorStatus JnDbSelectionData_::getAllEntities(KvDbObjectIdArray& ids, QzArray<int>& kinds, int entryType) {
    if (mSelectionDataType != kSelectionStyles && mSelectionDataType != kSelectionManual) return Korv::eBadInput;
    for (INT_PTR i = 0; i < objectTypeArray.GetSize(); ++i) objectTypeArray[i].getAllEntities(ids, kinds, entryType);
    return Korv::eOk;
}

void JnDbSelectionDataObjectType::getAllEntities(KvDbObjectIdArray& ids, QzArray<int>& kinds, int entryType) {
    mContextObjectType =
        entryType == JnDbSelectionDataObject::kObjectEntry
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

// ---- by material and by assignment ----

namespace {

void addOnce(KvDbObjectIdArray& ids, const KvDbObjectId& id) {
    for (int i = 0; i < ids.length(); ++i)
        if (ids[i] == id) return;
    ids.append(id);
}

} // namespace

Korv::ErrorStatus JnDbSelectionData_::getAllEntities(KvDbObjectIdArray& ids, const JnDbExtCatalogData& material) {
    for (INT_PTR i = 0; i < objectTypeArray.GetSize(); ++i) objectTypeArray[i].getAllEntities(ids, material);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbSelectionData_::getAllEntities(KvDbObjectIdArray& ids, bool withoutMaterials) {
    for (INT_PTR i = 0; i < objectTypeArray.GetSize(); ++i) objectTypeArray[i].getAllEntities(ids, withoutMaterials);
    return Korv::eOk;
}

void JnDbSelectionDataObjectType::getAllEntities(KvDbObjectIdArray& ids, const JnDbExtCatalogData& material) {
    for (INT_PTR i = 0; i < styleArray.GetSize(); ++i) styleArray[i].getAllEntities(ids, material);
}

void JnDbSelectionDataObjectType::getAllEntities(KvDbObjectIdArray& ids, bool withoutMaterials) {
    for (INT_PTR i = 0; i < styleArray.GetSize(); ++i) styleArray[i].getAllEntities(ids, withoutMaterials);
}

void JnDbSelectionDataStyle::getAllEntities(KvDbObjectIdArray& ids, const JnDbExtCatalogData& material) {
    for (INT_PTR i = 0; i < objectArray.GetSize(); ++i) objectArray[i].getAllEntities(ids, material);
}

void JnDbSelectionDataStyle::getAllEntities(KvDbObjectIdArray& ids, bool withoutMaterials) {
    for (INT_PTR i = 0; i < objectArray.GetSize(); ++i) objectArray[i].getAllEntities(ids, withoutMaterials);
}

void JnDbSelectionDataObject::getAllEntities(KvDbObjectIdArray& ids, const JnDbExtCatalogData& material) {
    JnDbDataCacheObject* cache = JnDbExtCatalogsManager::instance().objects().getObject(mId);
    if (cache == nullptr) return;
    const bool counts = cache->materials().first() == nullptr ? styleHasMaterial(&material, false)
                                                              : cache->getMaterial(material.getMatId()) != nullptr;
    if (counts) addOnce(ids, mId);
}

void JnDbSelectionDataObject::getAllEntities(KvDbObjectIdArray& ids, bool withoutMaterials) {
    if (mType != kObjectEntry) return;
    INT_PTR sum = 0;
    for (INT_PTR c = 0; c < componentArray.GetSize(); ++c) sum += componentArray[c].materialArray.GetSize();
    const bool fromStyle = sum == 0 && styleHasMaterial(nullptr, true);
    const bool counts = withoutMaterials ? sum == 0 && !fromStyle : sum > 0 || fromStyle;
    if (counts) addOnce(ids, mId);
}

bool JnDbSelectionDataObject::styleHasMaterial(const JnDbExtCatalogData* material, bool anyMaterial) const {
    if (mType != kObjectEntry) return false;
    JnDbObjectData style;
    if (QzDbObjectIdManager::instance().getStyleId(mId, style) != Korv::eOk || style.styleKind != 0) return false;
    JnDbDataCacheObject* cache = JnDbExtCatalogsManager::instance().objects().getObject(style.styleId);
    if (cache == nullptr) return false;
    JnDbMatId key;
    key.setApplySrc(JnDbMatId::kObjectSelection);
    key.setObjectType(QzDbDefinesManager::instance().objectFromClass(QzDbUtils::getClass(mId, false)));
    bool found = false;
    for (const JnDbDataCacheMaterial* m = cache->materials().first(); m != nullptr && !found; m = m->next()) {
        key.setCode(m->mData.getCode());
        found = key == m->mData.getMatId();
    }
    if (anyMaterial && found) return true;
    if (material != nullptr) return cache->getMaterial(material->getMatId()) != nullptr;
    return false;
}
