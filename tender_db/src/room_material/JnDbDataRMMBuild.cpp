/// \file Building the room-material model from the area rooms of the working drawing:
/// rooms grouped by description, their room quantity types, the kinds and styles of
/// the objects that bound them, and per sub-area the materials stored for that place.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/QzRoomQntData.h"
#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaGaebExportDb/JnDbDataCacheObjects.h"
#include "ZevaGaebExportDb/JnDbDataRMM.h"
#include "ZevaGaebExportDb/JnDbExtCatalogDataGroup.h"
#include "ZevaGaebExportDb/JnDbExtCatalogsManager.h"
#include "ZevaGaebExportDb/JnDbExtMatSelectionManager.h"
#include "ZevaGaebExportDb/JnDbSelectionDataObject.h"
#include "ZevaGaebExportDb/JnDbSelectionDataObjectType.h"
#include "ZevaGaebExportDb/JnDbUtils.h"
#include "ZevaGaebExportDb/QzDbObjectIdManager.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelDict.h"

namespace {

constexpr int kRoomDescriptionKind = 103;
constexpr int kAreaRoomKind = 67;
constexpr int kBlockReferenceKind = 37;
constexpr int kFurnishingType = 5;
constexpr int kKeptBit = JnDbExtCatalogDataStatus::kBit32;

JnDbObjectData styleData(const KvDbObjectId& id) {
    JnDbObjectData data;
    (void)QzDbObjectIdManager::instance().getStyleId(id, data); // no style data: kind -1
    return data;
}

/// The name a style is listed under for `kind`, else the object's own style name.
CString styleName(int kind, const JnDbObjectData& data) {
    QelRmCString name;
    // A style not listed leaves the name empty: the object's own name is taken below.
    (void)QzDbObjectIdManager::instance().getStyleNameFromId(kind, name, data);
    if (name.IsEmpty()) return CString(data.name.GetString());
    return CString(name.GetString());
}

JnDbDataCacheObject* cacheEntry(const KvDbObjectId& id) {
    return JnDbExtCatalogsManager::instance().objects().getObject(id);
}

/// Drops the children that were not kept in this run and clears the mark on the others.
template <class List>
void dropUnkept(List& children) {
    for (INT_PTR i = children.GetSize() - 1; i >= 0; --i) {
        if (!children[i].getStatus().isModified(kKeptBit)) children.RemoveAt(i);
        else children[i].getStatus().setModified(kKeptBit, false);
    }
}

template <class List>
void clearKept(List& children) {
    for (INT_PTR i = 0; i < children.GetSize(); ++i) children[i].getStatus().setModified(kKeptBit, false);
}

} // namespace

// ---- building ----

void JnDbDataRMM::init(const KvDbObjectIdArray& rooms) {
    if (getContext() == -1) return;
    // Rooms are grouped by their description text: its position in the catalogue's list
    // of descriptions is missing for a description newer than the list.
    std::map<std::wstring, std::vector<int>> groups;
    for (int i = 0; i < rooms.length(); ++i) groups[styleData(rooms[i]).name.GetString()].push_back(i);

    JnDbDataRMMRoom::mContextMaterialId.setApplySrc(JnDbMatId::kRoom);
    clearKept(children);
    for (const auto& group : groups) {
        const JnDbObjectData first = styleData(rooms[group.second.front()]);
        const CString name = styleName(kRoomDescriptionKind, first);
        INT_PTR at = 0;
        while (at < children.GetSize() && children[at].getName() != name) ++at;
        if (at == children.GetSize()) {
            JnDbDataRMMRoomDescription description;
            description.reset();
            description.setContext(getContext());
            description.setName(name);
            children.Add(description);
        }
        QzArray<QzRoomQntData> records;
        for (int index : group.second) {
            QzRoomQntData record;
            record.room = rooms[index];
            records.Add(record);
        }
        children[at].init(records);
        children[at].getStatus().setModified(kKeptBit, true);
    }
    dropUnkept(children);
}

void JnDbDataRMMRoomDescription::init(const QzArray<QzRoomQntData>& records) {
    clearKept(children);
    for (INT_PTR r = 0; r < records.GetSize(); ++r) {
        INT_PTR at = 0;
        while (at < children.GetSize() && children[at].getId() != records[r].room) ++at;
        if (at == children.GetSize()) {
            JnDbDataRMMRoom room;
            room.setContext(getContext());
            children.Add(room);
        }
        QzRoomQntData record = records[r];
        children[at].init(record);
        children[at].getStatus().setModified(kKeptBit, true);
    }
    dropUnkept(children);
}

void JnDbDataRMMRoom::init(QzRoomQntData& record) {
    mContextMaterialId.setRoomId(record.room);
    CString number = record.roomNumber;
    const QzArray<QzRoomQntTypeData>* types = &record.kinds;
    QzRoomQntData cached;
    if (number.IsEmpty()) {
        if (JnDbExtMatSelectionManager::instance().getRoomData(record.room, cached) == Korv::eOk) {
            number = cached.roomNumber;
            record.kinds = cached.kinds;
        } else if (ZevaIfAreas* areas = queryIfAreas()) {
            (void)areas->getNumber(record.room, number, true); // an unreadable room keeps an empty number
        }
    }
    CString name;
    const wchar_t* kindName = QzDbDefinesManager::instance().objectName(kAreaRoomKind);
    name.Format(L"%s %s", kindName != nullptr ? kindName : L"", number.GetString());
    setName(name);
    mId = record.room;
    children.SetSize(types->GetSize());
    for (INT_PTR i = 0; i < types->GetSize(); ++i) {
        children[i].setContext(getContext());
        children[i].init((*types)[i]);
    }
}

void JnDbDataRMMQuantityType::init(const QzRoomQntTypeData& record) {
    const std::list<int>* kinds = QzDbDefinesManager::instance().objectList(QzDbDefinesManager::kBuildingParts);
    if (kinds == nullptr) return;
    reset();
    KvDbObjectIdArray ids;
    for (INT_PTR i = 0; i < record.objects.GetSize(); ++i) ids.append(record.objects[i].object);
    QzArray<QzArray<int>> groups;
    (void)QzDbObjectIdManager::instance().sortObjectIds(&ids, groups, true);
    JnDbDataRMMRoom::mContextMaterialId.setRoomQntType(record.kind);
    mRoomQuantityType = record.kind;
    CString name;
    // False for a type outside 1 to 5, which then has no name.
    (void)JnDbUtils::getRoomQuantityType(record.kind, name, true);
    setName(name);
    for (int kind : *kinds) {
        if (kind < 0 || kind >= groups.GetSize() || groups[kind].GetSize() == 0) continue;
        JnDbDataRMMObjectType type;
        type.setType(kind);
        type.setHasStyle(QzDbDefinesManager::instance().objectStylePtr(kind) != nullptr);
        type.setContext(getContext());
        children.Add(type);
        children[children.GetSize() - 1].init(record, groups[kind]);
    }
}

void JnDbDataRMMObjectType::init(const QzRoomQntTypeData& record, const QzArray<int>& indexes) {
    const QzDbDefinesManager& defines = QzDbDefinesManager::instance();
    setName(defines.objectName(mType));
    const int linkedKind = defines.objectStyle(mType);
    // Styles by object (kind 0) or by value (kind 1); objects without style data are not shown.
    std::map<std::pair<int, int64_t>, QzArray<long>> groups;
    for (INT_PTR i = 0; i < indexes.GetSize(); ++i) {
        const int index = indexes[i];
        if (index < 0 || index >= record.objects.GetSize()) continue;
        const JnDbObjectData data = styleData(record.objects[index].object);
        if (data.styleKind == 0) groups[{0, static_cast<int64_t>(data.styleId.handle().value())}].Add(index);
        else if (data.styleKind == 1) groups[{1, data.styleValue}].Add(index);
    }
    children.RemoveAll();
    for (const auto& group : groups) {
        const JnDbObjectData data = styleData(record.objects[group.second[0]].object);
        CString name = styleName(linkedKind, data);
        const KvDbObjectId& firstId = record.objects[group.second[0]].object;
        if (data.styleKind == 0 && firstId.database() != kvdbHostApplicationServices()->workingDatabase()) {
            // A style of an attached reference drawing is not in this drawing's lists.
            std::wstring own;
            if (QelDict::recordName(data.styleId, own) == Korv::eOk) name = own.c_str();
        }
        if (mHasStyle && mType == kBlockReferenceKind && JnDbSelectionDataObjectType::filterOutBlockTableRecord(name))
            continue;
        JnDbDataRMMStyle style;
        style.reset();
        style.setContext(getContext());
        style.setName(name);
        style.setIsValid(data.styleKind == 0 && !data.styleId.isNull());
        style.init(record, group.second);
        if (style.children.GetSize() > 0) children.Add(style);
    }
}

void JnDbDataRMMStyle::init(const QzRoomQntTypeData& record, const QzArray<long>& indexes) {
    if (indexes.GetSize() == 0 || record.objects.GetSize() == 0) return;
    const auto add = [this](const QzRoomQntEntityData& entity, int type) {
        JnDbDataRMMObject object;
        object.reset();
        object.setType(type);
        object.setContext(getContext());
        children.Add(object);
        children[children.GetSize() - 1].init(entity);
    };
    const long firstIndex = indexes[0];
    if (firstIndex < 0 || firstIndex >= record.objects.GetSize()) return;
    const JnDbObjectData data = styleData(record.objects[firstIndex].object);
    if (data.styleKind == 0 && record.kind != kFurnishingType) {
        QzRoomQntEntityData entry;
        entry.object = data.styleId;
        QzRoomQntSubAreaData place;
        place.object = data.styleId;
        place.text = JnDbUtils::loadText(record.kind == 1 ? 5375 : 5374);
        place.number = 0;
        place.wholeObject = true;
        entry.surfaces.Add(place);
        add(entry, JnDbSelectionDataObject::kStyleEntry);
    }
    for (INT_PTR i = 0; i < indexes.GetSize(); ++i) {
        const long index = indexes[i];
        if (index >= 0 && index < record.objects.GetSize())
            add(record.objects[index], JnDbSelectionDataObject::kObjectEntry);
    }
}

void JnDbDataRMMObject::init(const QzRoomQntEntityData& record) {
    mId = record.object;
    JnDbDataCacheObject* own = cacheEntry(mId);
    if (own == nullptr) return;
    setName(own->getIsEntity() ? record.name : JnDbUtils::loadText(1026));
    children.SetSize(record.surfaces.GetSize());
    for (INT_PTR i = 0; i < record.surfaces.GetSize(); ++i) {
        const QzRoomQntSubAreaData& place = record.surfaces[i];
        children[i].setContext(getContext());
        const JnDbDataCacheObject* carrier = place.object == mId ? own : cacheEntry(place.object);
        if (carrier != nullptr) children[i].init(carrier, place);
    }
}

void JnDbDataRMMSubArea::init(const JnDbDataCacheObject* object, const QzRoomQntSubAreaData& record) {
    if (object == nullptr) return;
    JnDbMatId& key = JnDbDataRMMRoom::mContextMaterialId;
    setName(key.getRoomQntType() == kFurnishingType ? JnDbUtils::loadText(8583) : record.text);
    mId = record.object;
    mAutomatic = record.wholeObject;
    mSubAreaId = static_cast<unsigned>(record.number);
    key.setQntId(mSubAreaId);
    key.setAutomatic(mAutomatic);
    for (const JnDbDataCacheMaterial* m = object->materials().first(); m != nullptr; m = m->next()) {
        key.setCode(m->mData.getCode());
        if (key == m->mData.getMatId()) JnDbExtCatalogDataGroup::insertWPSorted(m->mData, materialArray);
    }
}

// ---- completing selected rooms ----

void JnDbDataRMM::detectObjects() {
    for (INT_PTR i = 0; i < children.GetSize(); ++i) children[i].detectObjects();
}

void JnDbDataRMMRoomDescription::detectObjects() {
    for (INT_PTR i = 0; i < children.GetSize(); ++i) children[i].detectObjects();
}

void JnDbDataRMMRoom::detectObjects() {
    if (!getStatus().isModified(JnDbExtCatalogDataStatus::kSelected) || children.GetSize() > 0) return;
    JnDbExtMatSelectionManager& engine = JnDbExtMatSelectionManager::instance();
    QzRoomQntData record;
    if (engine.getRoomData(mId, record) != Korv::eOk) {
        engine.initRoomsCache(mId);
        // A room the areas module cannot compute keeps its id and name.
        if (engine.getRoomData(mId, record) != Korv::eOk) return;
    }
    init(record);
}
