/// \file Building the style/object branch of the selection tree from the drawing: kinds,
/// their styles (of the working drawing and of external references), the entries of
/// each style, their components and the materials already assigned to them.
#include "ZevaGaebExportDb/JnDbExtMatSelectionData.h"

#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaGaebExportDb/JnDbDataCacheObjects.h"
#include "ZevaGaebExportDb/JnDbExtCatalogDataGroup.h"
#include "ZevaGaebExportDb/JnDbExtCatalogsManager.h"
#include "ZevaGaebExportDb/JnDbUtils.h"
#include "ZevaGaebExportDb/QzDbObjectIdManager.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelbase/QelDbQueries.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelStrObjIdList.h"

#include <map>

namespace {

/// A style's key: its object id, or for kinds whose styles are values, the value.
using SelectionStyleKey = std::pair<bool, int64_t>;
/// The ids registered under each style while one kind is built.
using StyleMap = std::map<SelectionStyleKey, KvDbObjectIdArray>;

SelectionStyleKey keyOfEntry(const JnDbObjectDatas& list, int index) {
    if (list.state == 1) return {true, list.values[index]};
    return {false, list.idAt(index).asOldId()};
}

SelectionStyleKey keyOfRecord(const JnDbObjectData& data) {
    if (data.styleKind == 1) return {true, data.styleValue};
    return {false, data.styleId.asOldId()};
}

bool listed(const KvDbObjectIdArray& ids, const KvDbObjectId& id) {
    for (int i = 0; i < ids.length(); ++i)
        if (ids[i] == id) return true;
    return false;
}

KvDbDatabase* buildDrawing() { return kvdbHostApplicationServices()->workingDatabase(); }

/// The ids for one style: the style object first (unless it is a named style or a block
/// definition), then the objects registered under its key.
KvDbObjectIdArray preparedIds(const KvDbObjectId& styleId, const KvDbObjectIdArray* registered) {
    KvDbObjectIdArray ids;
    if (!styleId.isNull()) ids.append(styleId);
    if (registered != nullptr)
        for (int i = 0; i < registered->length(); ++i) ids.append((*registered)[i]);
    return ids;
}

/// The name of a style object of any drawing: the block's name for a block definition,
/// else the name it is filed under.
std::wstring styleObjectName(const KvDbObjectId& id, int kind) {
    std::wstring name;
    if (kind == 37) {
        KvDbBlockTableRecord* block = nullptr;
        if (kvdbOpenObject(block, id, KvDb::kForRead) == Korv::eOk) {
            // The name of a record open for read.
            (void)block->getName(name);
            block->close();
        }
    } else if (QelDict::recordName(id, name) != Korv::eOk) {
        name.clear();
    }
    return name;
}

} // namespace

void JnDbExtMatSelectionData::init() {
    mStyleSelection.init(nullptr, nullptr);
    mObjectSelection.init();
    setStatus(JnDbExtCatalogDataStatus::kSelected, false, true);
}

void JnDbSelectionData_::init(const KvDbObjectIdArray* ids, const QzArray<int>* kinds) {
    const QzDbDefinesManager& defines = QzDbDefinesManager::instance();
    const std::list<int>* list = defines.objectList(0);
    if (list == nullptr) return;
    reset();
    QzArray<KvDbObjectIdArray> groups;
    const KvDbObjectIdArray* source = mSelectionDataType == kSelectionStyles ? nullptr : ids;
    (void)QzDbObjectIdManager::instance().sortObjectIds(source, groups, true, source != nullptr ? kinds : nullptr);
    JnDbSelectionDataObjectType::mContextMaterialId.setApplySrc(JnDbMatId::kObjectSelection);
    const KvDbObjectIdArray none;
    for (int kind : *list) {
        if (mSelectionDataType == kSelectionStyles &&
            (kind == 74 || kind == 51 || kind == 44 || kind == 37 || kind == 67))
            continue;
        if (mSelectionDataType == kSelectionObjects && kind == 67) continue;
        JnDbSelectionDataObjectType type;
        type.setType(kind);
        type.setHasStyle(defines.objectStylePtr(kind) != nullptr);
        type.setSelectionDataType(mSelectionDataType);
        const int styleKind = defines.objectStyle(kind);
        const bool grouped = kind >= 0 && kind < groups.GetSize();
        const bool styled = styleKind >= 0 && styleKind < groups.GetSize();
        type.init(grouped ? groups[kind] : none, styled ? groups[styleKind] : none);
        if (type.styleArray.GetSize() > 0 || mSelectionDataType != kSelectionObjects) objectTypeArray.Add(type);
    }
}

void JnDbSelectionDataObjectType::init(const KvDbObjectIdArray& objectIds, const KvDbObjectIdArray& styleIds) {
    QzDbDefinesManager& defines = QzDbDefinesManager::instance();
    QzDbObjectIdManager& manager = QzDbObjectIdManager::instance();
    setName(defines.objectName(mType));
    const int styleKind = defines.objectStyle(mType);
    JnDbObjectDatas* styles = nullptr;
    if (styleKind != -1 && manager.getObjectIds(styleKind, styles) != Korv::eOk) styles = nullptr;
    mContextMaterialId.setObjectType(mType);
    const bool objects = mSelectionDataType == kSelectionObjects;
    KvDbDatabase* working = buildDrawing();

    StyleMap own;
    if (styles != nullptr && styles->state != -1) {
        for (int i = 0; i < styles->QelStrObjIdList::length(); ++i)
            if (!mHasStyle || listed(styleIds, styles->idAt(i))) own[keyOfEntry(*styles, i)];
    }
    if (objects) {
        for (int i = 0; i < objectIds.length(); ++i) {
            if (objectIds[i].database() != working) continue;
            JnDbObjectData data;
            if (manager.getStyleId(objectIds[i], data) != Korv::eOk || data.styleKind == -1) continue;
            own[keyOfRecord(data)].append(objectIds[i]);
        }
    }

    styleArray.RemoveAll();
    const auto addStyle = [&](const wchar_t* name, const KvDbObjectId& styleId, const KvDbObjectIdArray& ids,
                              bool found) {
        if (!objects && !found) found = true;
        if (!found) return;
        JnDbSelectionDataStyle style;
        style.setSelectionDataType(mSelectionDataType);
        style.setName(name);
        style.setIsValid(!styleId.isNull());
        style.init(ids, mType);
        if (!objects || style.objectArray.GetSize() > 0) styleArray.Add(style);
    };
    if (styles != nullptr) {
        for (int i = 0; i < styles->QelStrObjIdList::length(); ++i) {
            const std::wstring& name = styles->nameAt(i);
            KvDbObjectId styleId = styles->idAt(i);
            const auto it = own.find(keyOfEntry(*styles, i));
            const KvDbObjectIdArray* registered = it != own.end() ? &it->second : nullptr;
            if (styles->state == 1) {
                addStyle(name.c_str(), KvDbObjectId(), registered ? *registered : KvDbObjectIdArray(), it != own.end());
                continue;
            }
            if (mType == 37) {
                if (filterOutBlockTableRecord(name.c_str())) continue;
                styleId = KvDbObjectId(); // a block definition is no style entry
            }
            addStyle(name.c_str(), styleId, preparedIds(styleId, registered), it != own.end());
        }
    }
    if (!objects) return;

    // Objects of external references, grouped by their own drawing's styles.
    struct Record {
        std::wstring name;
        KvDbObjectId id;
        SelectionStyleKey key;
    };
    std::vector<Record> records;
    StyleMap other;
    for (int i = 0; i < styleIds.length(); ++i) {
        if (styleIds[i].database() == working) continue;
        const std::wstring name = styleObjectName(styleIds[i], mType);
        if (name.empty() && mType != 37) continue;
        const SelectionStyleKey key{false, styleIds[i].asOldId()};
        if (other.count(key) == 0) records.push_back({name, styleIds[i], key});
        other[key];
    }
    for (int i = 0; i < objectIds.length(); ++i) {
        if (objectIds[i].database() == working) continue;
        JnDbObjectData data;
        if (manager.getStyleId(objectIds[i], data) != Korv::eOk || data.styleKind == -1) continue;
        if (data.styleKind == 0) {
            const SelectionStyleKey key{false, data.styleId.asOldId()};
            if (other.count(key) == 0) records.push_back({styleObjectName(data.styleId, mType), data.styleId, key});
            other[key].append(objectIds[i]);
            continue;
        }
        // A named style: its name from the kind's list, its key its place among the records.
        std::wstring name;
        if (styles != nullptr)
            for (int s = 0; s < styles->values.GetSize(); ++s)
                if (styles->values[s] == data.styleValue && s < styles->QelStrObjIdList::length())
                    name = styles->nameAt(s);
        std::size_t at = 0;
        while (at < records.size() && !(records[at].id.isNull() && records[at].name == name)) ++at;
        const SelectionStyleKey key{true, static_cast<int64_t>(at)};
        if (at == records.size()) records.push_back({name, KvDbObjectId(), key});
        other[key].append(objectIds[i]);
    }
    for (const Record& record : records) {
        const auto it = other.find(record.key);
        if (it == other.end()) continue;
        KvDbObjectId styleId = record.id;
        if (!record.key.first && mType == 37) {
            if (filterOutBlockTableRecord(record.name.c_str())) continue;
            styleId = KvDbObjectId();
        }
        addStyle(record.name.c_str(), styleId, record.key.first ? it->second : preparedIds(styleId, &it->second), true);
    }
}

bool JnDbSelectionDataObjectType::filterOutBlockTableRecord(const wchar_t* name) {
    if (name == nullptr) return true;
    QelStrObjIdList offered;
    if (qelbase::listBlockDefinitions(buildDrawing(), offered, true, true, true) != Korv::eOk) return true;
    return offered.find(name).isNull();
}

void JnDbSelectionDataStyle::init(const KvDbObjectIdArray& ids, int kind) {
    objectArray.RemoveAll();
    for (int i = 0; i < ids.length(); ++i) {
        const int type =
            mIsValid && i == 0 ? JnDbSelectionDataObject::kStyleEntry : JnDbSelectionDataObject::kObjectEntry;
        if (mSelectionDataType == kSelectionStyles && type == JnDbSelectionDataObject::kObjectEntry) continue;
        if (kind == 63 && type == JnDbSelectionDataObject::kObjectEntry) {
            QelDbGeo* geo = nullptr;
            if (kvdbOpenObject(geo, ids[i], KvDb::kForRead) == Korv::eOk) {
                const bool volumeRoom = QzDbDefinesManager::isVolumeRoom(geo, false);
                geo->close();
                if (volumeRoom) continue;
            }
        }
        JnDbSelectionDataObject entry;
        entry.setId(ids[i]);
        entry.setType(type);
        entry.setSelectionDataType(mSelectionDataType);
        entry.init(kind);
        objectArray.Add(entry);
    }
}

void JnDbSelectionDataObject::init(int kind) {
    componentArray.RemoveAll();
    JnDbDataCacheObject* cache = JnDbExtCatalogsManager::instance().objects().getObject(mId);
    if (cache == nullptr) return;
    setName(cache->getIsEntity() ? cache->getName().GetString() : JnDbUtils::loadText(1026).GetString());
    const INT_PTR plies = cache->getHasPlies() ? cache->getPlies().getPlies().GetSize() : 0;
    for (INT_PTR k = 0; k <= plies; ++k) {
        JnDbSelectionDataComponent component;
        component.init(cache, static_cast<int>(k) - 1, kind);
        component.setSelectionDataType(mSelectionDataType);
        componentArray.Add(component);
    }
}

void JnDbSelectionDataComponent::init(JnDbDataCacheObject* cache, int plyIndex, int kind) {
    if (cache == nullptr) return;
    const QzArray<CString>& names = cache->getPlies().getPlyNames();
    if (plyIndex == -1) setName(JnDbUtils::loadText(8583));
    else if (plyIndex < names.GetSize()) setName(names[plyIndex]);
    mIndex = plyIndex + 1;
    JnDbMatId& running = JnDbSelectionDataObjectType::mContextMaterialId;
    for (const JnDbDataCacheMaterial* m = cache->materials().first(); m != nullptr; m = m->next()) {
        const JnDbExtCatalogData& material = m->mData;
        running.setCode(material.getCode());
        if (!(running == material.getMatId())) continue;
        if (mSelectionDataType == kSelectionObjects && material.getMatId().getObjectType() != kind) continue;
        if (cache->getHasPlies() && !material.getPlies().getPlies().contains(mIndex)) continue;
        JnDbExtCatalogDataGroup::insertWPSorted(material, materialArray);
    }
}

void JnDbSelectionData_::initFromStyle() {
    for (INT_PTR i = 0; i < objectTypeArray.GetSize(); ++i) objectTypeArray[i].initFromStyle();
}

void JnDbSelectionDataObjectType::initFromStyle() {
    const QzDbDefinesManager& defines = QzDbDefinesManager::instance();
    mHasStyle = defines.objectStylePtr(mType) != nullptr;
    if (!mHasStyle) return;
    const int styleKind = defines.objectStyle(mType);
    for (INT_PTR i = 0; i < styleArray.GetSize(); ++i) {
        JnDbSelectionDataStyle& style = styleArray[i];
        KvDbObjectId id;
        if (QzDbObjectIdManager::instance().getStyleIdFromName(styleKind, style.getName(), id) != Korv::eOk) continue;
        KvDbObjectIdArray only;
        only.append(id);
        style.init(only, mType);
    }
}
