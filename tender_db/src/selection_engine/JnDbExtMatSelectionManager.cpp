/// \file The selection engine: selection styles of the working drawing, the objects
/// picked by hand, and the story, layer and refurbishment lists of a selection tree.
#include "ZevaGaebExportDb/JnDbExtMatSelectionManager.h"

#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseDb/ZevaIfGaebExport.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaGaebExportDb/JnDbUtils.h"
#include "ZevaGaebExportDb/ZevaDbExtMatSelection.h"
#include "ZevaGaebExportDb/ZevaDbVarsGaebExport.h"
#include "ZevaGaebExportDb/ZevaDictExtMaterialStyle.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelStrObjIdList.h"
#include "qelproject/QelProjectDrawings.h"

#include <algorithm>

namespace {

KvDbDatabase* workingDrawing() { return kvdbHostApplicationServices()->workingDatabase(); }

/// The style of that name in the working drawing's selection dictionary: 0 found, 22
/// none of that name, 3 when the dictionary cannot be made.
Korv::ErrorStatus findStyle(ZevaDictExtMatSelection& dict, const wchar_t* name, KvDbObjectId& id) {
    id = KvDbObjectId();
    if (dict.openDictionary() != Korv::eOk) return Korv::eBadInput;
    return dict.getIdExact(name != nullptr ? name : L"", id);
}

void fillStrings(JnDbSelectionDataStrings& node, const QzArray<CString>& names) {
    node.stringArray.RemoveAll();
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        JnDbSelectionDataString entry;
        entry.setName(names[i]);
        node.stringArray.Add(entry);
    }
}

} // namespace

JnDbExtMatSelectionManager& JnDbExtMatSelectionManager::instance() {
    static JnDbExtMatSelectionManager engine;
    return engine;
}

// ---- styles ----

bool JnDbExtMatSelectionManager::createStyle(const wchar_t* name, KvDbObjectId& id) {
    id = KvDbObjectId();
    KvDbDatabase* db = workingDrawing();
    if (db == nullptr) return false;
    ZevaDictExtMatSelection dict(db);
    KvDbObjectId existing;
    if (findStyle(dict, name, existing) != Korv::eKeyAbsent) return false; // taken, or no dictionary
    auto* record = new ZevaDbExtMatSelection();
    KvDbObjectId added;
    if (dict.addNewRecord(name, record, added) != Korv::eOk) {
        delete record;
        return false;
    }
    ZevaDbExtMatSelection* reopened = nullptr;
    if (ZevaDbExtMatSelection::open(reopened, added, KvDb::kForWrite) != Korv::eOk) return false;
    reopened->close();
    id = added;
    return true;
}

Korv::ErrorStatus JnDbExtMatSelectionManager::deleteStyle(const wchar_t* name) {
    KvDbDatabase* db = workingDrawing();
    if (db == nullptr) return Korv::eBadInput;
    ZevaDictExtMatSelection dict(db);
    KvDbObjectId id;
    if (Korv::ErrorStatus es = findStyle(dict, name, id); es != Korv::eOk) return es;
    ZevaDbExtMatSelection* record = nullptr;
    if (Korv::ErrorStatus es = ZevaDbExtMatSelection::open(record, id, KvDb::kForWrite); es != Korv::eOk) return es;
    const Korv::ErrorStatus es = record->erase();
    record->close();
    return es;
}

Korv::ErrorStatus JnDbExtMatSelectionManager::getAllStyles(QelStrObjIdList& styles) {
    KvDbDatabase* db = workingDrawing();
    if (db == nullptr) return Korv::eNothingThere;
    ZevaDictExtMatSelection dict(db);
    if (dict.openDictionary() != Korv::eOk) return Korv::eBadInput;
    std::vector<std::wstring> names;
    KvDbObjectIdArray ids;
    const Korv::ErrorStatus es = dict.getNameList(names, ids);
    styles.removeAll();
    for (std::size_t i = 0; i < names.size(); ++i) styles.append(names[i].c_str(), ids[static_cast<int>(i)]);
    return es;
}

Korv::ErrorStatus JnDbExtMatSelectionManager::getStyleData(const wchar_t* name, JnDbExtMatSelectionData& data,
                                                           KvDbObjectIdArray& manual) {
    data.getStyleSelection().setSelectionDataType(kSelectionStyles);
    KvDbDatabase* db = workingDrawing();
    if (ZevaDbVarsGaebExport* vars = ZevaDbVarsGaebExport::get(KvDb::kForRead, db)) {
        manual = vars->getExtMatSelection();
        vars->close();
        const int before = manual.length();
        JnDbUtils::cleanIdArray(manual);
        if (manual.length() != before) {
            // Erased objects leave the drawing's list too.
            if (ZevaDbVarsGaebExport* writable = ZevaDbVarsGaebExport::get(KvDb::kForWrite, db)) {
                writable->setExtMatSelection(manual);
                writable->close();
                ZevaDbVarsGaebExport::migrateToOldVars(db);
            }
        }
    }
    if (db == nullptr) return Korv::eNothingThere;
    ZevaDictExtMatSelection dict(db);
    KvDbObjectId id;
    if (Korv::ErrorStatus es = findStyle(dict, name, id); es != Korv::eOk) return es;
    ZevaDbExtMatSelection* record = nullptr;
    if (ZevaDbExtMatSelection::open(record, id, KvDb::kForRead) != Korv::eOk || record == nullptr)
        return Korv::eNothingThere;
    data = record->getData();
    data.setStyleName(name);
    data.setDescription(record->description().c_str());
    record->close();
    return Korv::eOk;
}

Korv::ErrorStatus JnDbExtMatSelectionManager::applyStyleData(const JnDbExtMatSelectionData& data) {
    KvDbDatabase* db = workingDrawing();
    if (db == nullptr) return Korv::eNothingThere;
    ZevaDictExtMatSelection dict(db);
    if (dict.openDictionary() != Korv::eOk) return Korv::eBadInput;
    KvDbObjectId id;
    if (findStyle(dict, data.getStyleName(), id) != Korv::eOk) createStyle(data.getStyleName(), id);
    ZevaDbExtMatSelection* record = nullptr;
    if (ZevaDbExtMatSelection::open(record, id, KvDb::kForWrite) != Korv::eOk || record == nullptr)
        return Korv::eNothingThere;
    const Korv::ErrorStatus es = record->setDescription(data.getDescription());
    record->setData(data);
    record->close();
    return es;
}

Korv::ErrorStatus JnDbExtMatSelectionManager::applyManualData(JnDbSelectionData_& manual) {
    KvDbObjectIdArray ids;
    QzArray<int> kinds;
    const Korv::ErrorStatus es = manual.getAllEntities(ids, kinds, JnDbSelectionDataObject::kObjectEntry);
    if (ZevaDbVarsGaebExport* vars = ZevaDbVarsGaebExport::get(KvDb::kForWrite, workingDrawing())) {
        JnDbUtils::cleanIdArray(ids);
        vars->setExtMatSelection(ids);
        vars->close();
    }
    ZevaDbVarsGaebExport::migrateToOldVars(workingDrawing());
    return es;
}

Korv::ErrorStatus JnDbExtMatSelectionManager::setToStandard(JnDbExtMatSelectionData& data) {
    if (data.getStyleSelection().getSelectionDataType() != kSelectionStyles) return Korv::eBadInput;
    data.getObjectSelection().setStatus(JnDbExtCatalogDataStatus::kSelected, true, true);
    data.getStyleSelection().setStatus(JnDbExtCatalogDataStatus::kSelected, true, true);
    return Korv::eOk;
}

// ---- lists of a selection tree ----

CString JnDbExtMatSelectionManager::storyText() {
    KvDbDatabase* db = workingDrawing();
    if (db == nullptr) return CString();
    std::wstring path = db->filename();
    std::wstring upper = path;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::towupper);
    // An automatic save stands for the drawing it was made from.
    if (upper.find(L".SV$") != std::wstring::npos) path = db->originalFileName();
    if (QelDbProject* project = qelproject::currentProject();
        project != nullptr && qelproject::isDrawingOfProject(project, path.c_str())) {
        std::wstring level;
        std::vector<std::wstring> sections;
        if (qelproject::drawingLevelName(project, path.c_str(), level) == Korv::eOk) {
            CString text(level.c_str());
            text += L"(";
            if (qelproject::drawingSectionNames(project, path.c_str(), sections) == Korv::eOk) {
                for (std::size_t i = 0; i < sections.size(); ++i) {
                    if (i > 0) text += L", ";
                    text += sections[i].c_str();
                }
            }
            text += L")";
            return text;
        }
    }
    return JnDbUtils::loadText(5039);
}

void JnDbExtMatSelectionManager::getAllDwgStories(QzArray<CString>& stories) {
    stories.RemoveAll();
    if (workingDrawing() != nullptr) stories.Add(storyText());
}

void JnDbExtMatSelectionManager::getAllDwgStories(JnDbSelectionDataStrings& stories) {
    QzArray<CString> names;
    getAllDwgStories(names);
    fillStrings(stories, names);
}

void JnDbExtMatSelectionManager::getAllDwgLayers(QzArray<CString>& layers) {
    layers.RemoveAll();
    // Without a drawing there are no layers: the list stays empty.
    (void)QzDbLayerManager_::instance().getLayerNames(layers, true);
}

void JnDbExtMatSelectionManager::getAllDwgLayers(JnDbSelectionDataStrings& layers) {
    QzArray<CString> names;
    getAllDwgLayers(names);
    fillStrings(layers, names);
}

void JnDbExtMatSelectionManager::getAllRefurbishClassifications(QzArray<int>& classes) {
    classes.RemoveAll();
    for (int c = kRefurbishClass0; c <= kRefurbishClass3; ++c) classes.Add(c);
}

void JnDbExtMatSelectionManager::getAllRefurbishClassifications(JnDbSelectionDataStrings& classes) {
    QzArray<int> values;
    getAllRefurbishClassifications(values);
    classes.stringArray.RemoveAll();
    for (INT_PTR i = 0; i < values.GetSize(); ++i) {
        JnDbSelectionDataString entry;
        entry.setRefurbishClassification(values[i]);
        classes.stringArray.Add(entry);
    }
}

// ---- modules that answer ----

bool JnDbExtMatSelectionManager::considerAreasData() const { return queryIfAreas() != nullptr; }
bool JnDbExtMatSelectionManager::considerRefrbData() const { return queryIfRefurbish() != nullptr; }
bool JnDbExtMatSelectionManager::considerDormexData() const { return queryIfDormex() != nullptr; }

// ---- rooms cache ----

namespace {

constexpr Korv::ErrorStatus kRoomNotCached = static_cast<Korv::ErrorStatus>(261);

ZevaIfGaebExport* queryIfGaebExport() { return zevaQueryService<ZevaIfGaebExport>(L"ZevaDbVarsGaebExport"); }

} // namespace

bool JnDbExtMatSelectionManager::bindRoomsCache() {
    KvDbDatabase* db = workingDrawing();
    const uint64_t serial = db != nullptr ? db->serialNumber() : 0;
    if (serial != mRoomsCacheDrawing) {
        // Records of another drawing name rooms that are not this drawing's.
        roomsCache.clear();
        mRoomsCacheDrawing = serial;
    }
    return db != nullptr;
}

void JnDbExtMatSelectionManager::initRoomsCache(bool allRooms) {
    ZevaIfAreas* areas = queryIfAreas();
    if (areas == nullptr) return;
    ZevaIfGaebExport* tender = allRooms ? nullptr : queryIfGaebExport();
    const CString name = tender != nullptr ? tender->getRoomCalculationName() : CString();
    roomsCache.clear();
    if (!bindRoomsCache()) return;
    QzArray<QzRoomQntData> records;
    (void)areas->calculateRooms(KvDbObjectIdArray(), records, name); // the list is the result
    for (INT_PTR i = 0; i < records.GetSize(); ++i) roomsCache[records[i].roomDescription.GetString()].Add(records[i]);
}

void JnDbExtMatSelectionManager::initRoomsCache(const KvDbObjectId& room) {
    ZevaIfAreas* areas = queryIfAreas();
    if (room.isNull() || areas == nullptr || !bindRoomsCache()) return;
    if (room.database() != workingDrawing()) return;
    CString description;
    if (areas->getDescription(room, description, true) == Korv::eOk) {
        auto found = roomsCache.find(description.GetString());
        if (found != roomsCache.end())
            for (INT_PTR i = 0; i < found->second.GetSize(); ++i)
                if (found->second[i].room == room) return;
    }
    KvDbObjectIdArray one;
    one.append(room);
    QzArray<QzRoomQntData> records;
    (void)areas->calculateRooms(one, records, CString());
    if (records.GetSize() == 1) roomsCache[records[0].roomDescription.GetString()].Add(records[0]);
}

Korv::ErrorStatus JnDbExtMatSelectionManager::getRoomData(const KvDbObjectId& room, QzRoomQntData& record) {
    record.kinds.RemoveAll();
    if (room.isNull()) return Korv::eBadInput;
    ZevaIfAreas* areas = queryIfAreas();
    if (areas == nullptr) return Korv::eNothingThere;
    if (!bindRoomsCache() || room.database() != workingDrawing() || room.isErased()) return kRoomNotCached;
    CString description;
    if (Korv::ErrorStatus es = areas->getDescription(room, description, true); es != Korv::eOk) return es;
    auto found = roomsCache.find(description.GetString());
    if (found == roomsCache.end()) return kRoomNotCached;
    for (INT_PTR i = 0; i < found->second.GetSize(); ++i)
        if (found->second[i].room == room) {
            record = found->second[i];
            return Korv::eOk;
        }
    return kRoomNotCached;
}

Korv::ErrorStatus JnDbExtMatSelectionManager::getRoomDescData(const CString& description,
                                                              QzArray<QzRoomQntData>& records) {
    records.RemoveAll();
    if (!bindRoomsCache()) return kRoomNotCached;
    auto found = roomsCache.find(description.GetString());
    if (found == roomsCache.end()) return kRoomNotCached;
    records = found->second;
    return Korv::eOk;
}

void JnDbExtMatSelectionManager::clearRoomsCache() { roomsCache.clear(); }
