/// \file The definition cache filled from a drawing, purging unused definitions,
/// renaming a material's definition, and the repair of old work-position sources.
#include <memory>

#include "JnDbPropertySetsImpl.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaGaebExportDb/JnDbPropertySetManager.h"
#include "ZevaGaebExportDb/QzDbObjectIdManager.h"
#include "ZevaGaebExportDb/ZevaDbVarsGaebExport.h"
#include "kvdb/KvDbDatabase.h"
#include "qelbase/QelRmCString.h"
#include "qelproject/QelPropertySets.h"
#include "core/ZevaGaebExportDbModule.h"

namespace {

bool isWorkPositionDefinition(const KvDbObjectId& id) {
    return QzVoDRecordManager::instance().hasXRecord(id, zgps::kWorkPositionKey);
}

/// The work-position definitions of the working drawing: 15 without drawing, 3 without
/// a usable definition dictionary, else the listing's status.
Korv::ErrorStatus listDefinitions(std::vector<std::wstring>& names, KvDbObjectIdArray& ids) {
    KvDbDatabase* db = zg::workingDrawing();
    if (db == nullptr) return Korv::eNothingThere;
    QelDictPropertySetDef dict(db);
    if (!dict.isUsable()) return Korv::eBadInput;
    return dict.getNameList(names, ids);
}

Korv::ErrorStatus eraseObject(const KvDbObjectId& id) {
    KvDbObject* object = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(object, id, KvDb::kForWrite); es != Korv::eOk) return es;
    const Korv::ErrorStatus es = object->erase();
    object->close();
    return es;
}

} // namespace

Korv::ErrorStatus JnDbPropertySetManager::initMaterialDefinitionCache(bool force) {
    if (!force && mMaterialDefinitions.first() != nullptr) return Korv::eOk;
    std::vector<std::wstring> names;
    KvDbObjectIdArray ids;
    if (Korv::ErrorStatus es = listDefinitions(names, ids); es != Korv::eOk) return es;
    cleanMaterialDefinitionCache();
    Korv::ErrorStatus es = Korv::eOk;
    for (int i = 0; i < ids.length(); ++i) {
        JnDbExtCatalogData key, scratch;
        KvDbObjectIdArray sets;
        es = getPropertySetsFromPropertySetDef(ids[i], sets);
        if (es != Korv::eOk || sets.length() == 0 || !isWorkPositionDefinition(ids[i])) continue;
        QelDbPropertySet* set = nullptr;
        if (kvdbOpenObject(set, sets[0], KvDb::kForRead) == Korv::eOk) {
            std::wstring name;
            if (set->getValueTextAt(JnDbExtCatalogData::kName, name) == Korv::eOk) key.setName(name.c_str());
            const bool switchCodes = mbSwitchCodes;
            mbSwitchCodes = false;
            (void)zgps::readSetXRecord(set, scratch, mbSwitchCodes);
            mbSwitchCodes = switchCodes;
            key.setCatalogType(scratch.getCatalogType());
            key.setState(scratch.getState());
            set->close();
        }
        QelDbPropertySetDef* def = nullptr;
        if ((es = kvdbOpenObject(def, ids[i], KvDb::kForRead)) != Korv::eOk) continue;
        es = zgps::readDefinitionXRecord(def, key, mbSwitchCodes);
        const bool forStyles = def->isStyleBased();
        def->close();
        int64_t value = static_cast<int64_t>(ids[i].asOldId());
        (void)findMaterialDefinition(key, forStyles, value, true);
    }
    return es;
}

Korv::ErrorStatus JnDbPropertySetManager::purgeMaterialDefinitions(bool keepUsed) {
    std::vector<std::wstring> names;
    KvDbObjectIdArray ids;
    if (Korv::ErrorStatus es = listDefinitions(names, ids); es != Korv::eOk) return es;
    Korv::ErrorStatus es = Korv::eOk;
    for (int i = 0; i < ids.length(); ++i) {
        if (!isWorkPositionDefinition(ids[i])) continue;
        KvDbObjectIdArray sets;
        if ((es = getPropertySetsFromPropertySetDef(ids[i], sets)) != Korv::eOk) continue;
        if (!keepUsed) {
            for (int k = 0; k < sets.length(); ++k) es = eraseObject(sets[k]);
            sets.removeAll();
        }
        if (sets.length() == 0) (void)eraseObject(ids[i]);
    }
    return es;
}

Korv::ErrorStatus JnDbPropertySetManager::renamePropertySetDefinition(const wchar_t*, CString& recordName,
                                                                      const JnDbExtCatalogData& oldMaterial,
                                                                      const JnDbExtCatalogData& newMaterial,
                                                                      bool forStyles, const KvDbObjectId& setId) {
    KvDbDatabase* db = zg::workingDrawing();
    if (db == nullptr) return Korv::eNothingThere;
    QelDictPropertySetDef dict(db);
    if (!dict.isUsable()) return Korv::eBadInput;
    int64_t found = 0;
    if (!findMaterialDefinition(oldMaterial, forStyles, found, false)) return Korv::eDataMissing;
    const KvDbObjectId definitionId = KvDbObjectId::fromOldId(found);
    std::wstring current;
    if (Korv::ErrorStatus es = dict.nameOf(definitionId, current); es != Korv::eOk) return es;
    if (recordName == current.c_str()) return Korv::eNullPointer;
    CString freeName;
    if (Korv::ErrorStatus es = getUniqueMaterialDefinitionName(dict, recordName, freeName); es != Korv::eOk) return es;
    KvDbObjectIdArray sets;
    const Korv::ErrorStatus searched = getPropertySetsFromPropertySetDef(definitionId, sets);
    if (sets.length() >= 2) {
        // Shared with other objects: the definition stays, this object leaves it.
        recordName = freeName;
        return erasePropertySet(setId);
    }
    int64_t other = 0;
    if (findMaterialDefinition(newMaterial, forStyles, other, false)) {
        (void)eraseObject(setId);
        (void)eraseObject(definitionId);
        std::wstring otherName;
        const Korv::ErrorStatus es = dict.nameOf(KvDbObjectId::fromOldId(other), otherName);
        if (es == Korv::eOk) recordName = otherName.c_str();
        return es;
    }
    if (dict.rename(current.c_str(), freeName.GetString()) != Korv::eOk) return Korv::eDataMissing;
    recordName = freeName;
    // The cache element follows the material's new name.
    JnDbExtCatalogData key = oldMaterial;
    key.setCatalogType(newMaterial.getCatalogType());
    int64_t cached = 0;
    if (findMaterialDefinition(key, forStyles, cached, false)) {
        JnDbDataCacheDefinition probe;
        probe.mMatId = key.getMatId();
        probe.mName = key.getName();
        probe.mCatalogType = key.getCatalogType();
        probe.mAppliesToObjects = !forStyles;
        probe.mDrawing = db->serialNumber();
        if (JnDbDataCacheDefinition* element = mMaterialDefinitions.find(probe)) {
            (void)mMaterialDefinitions.remove(element);
            element->mName = newMaterial.getName();
            (void)mMaterialDefinitions.insert(element);
        }
    }
    return searched;
}

Korv::ErrorStatus JnDbPropertySetManager::updateMaterialWPSource() {
    if (zg::workingDrawing() == nullptr) return Korv::eNothingThere;
    QzArray<CString> builds;
    {
        ZevaDbVarsGaebExport* vars = ZevaDbVarsGaebExport::get(KvDb::kForRead);
        if (vars == nullptr) return Korv::eNothingThere;
        vars->getBuildHistory(builds);
        vars->close();
    }
    const int build = builds.GetSize() > 0 ? std::wcstol(builds[builds.GetSize() - 1].GetString(), nullptr, 10) : 0;
    if (build >= 149) return Korv::eOk;
    std::vector<std::wstring> names;
    KvDbObjectIdArray ids;
    if (Korv::ErrorStatus es = listDefinitions(names, ids); es != Korv::eOk) return es;
    Jn_String_Bool_Int_Long member;
    if (Korv::ErrorStatus es = JnDbExtCatalogData::getMemberData(JnDbExtCatalogData::kWPSource, member);
        es != Korv::eOk)
        return es;
    QzDbObjectIdManager::instance().resetIds();
    Korv::ErrorStatus es = Korv::eOk;
    for (int i = 0; i < ids.length(); ++i) {
        if (!isWorkPositionDefinition(ids[i])) continue;
        KvDbObjectIdArray sets;
        es = getPropertySetsFromPropertySetDef(ids[i], sets);
        for (int k = 0; k < sets.length(); ++k) {
            QelDbPropertySet* set = nullptr;
            if (kvdbOpenObject(set, sets[k], KvDb::kForWrite) != Korv::eOk) continue;
            std::wstring text;
            if (set->getValueTextAt(JnDbExtCatalogData::kWPSource, text) == Korv::eOk) {
                // Reduce doubled backslashes, then double every one: a repaired value
                // comes out the same.
                CString value(text.c_str());
                value.Replace(L"\\\\", L"\\");
                value.Replace(L"\\", L"\\\\");
                es = set->setValueFromText(JnDbExtCatalogData::kWPSource, value.GetString());
            }
            set->close();
        }
    }
    return es;
}

Korv::ErrorStatus JnDbPropertySetManager::getDataFromXRecord(QelDbPropertySetDef* definition,
                                                             JnDbExtCatalogData& material) {
    return zgps::readDefinitionXRecord(definition, material, mbSwitchCodes);
}
