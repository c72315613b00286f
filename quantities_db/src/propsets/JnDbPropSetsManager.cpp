// The property-set service: the definitions of a drawing and of its attached
// references, which of them apply to which building-part type, and keeping a
// range's property-set list and selections up to date.
#include "JnDbPropSetsManagerImp.h"

#include "ZevaBaseDb/ZevaIfGaebExport.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbXref.h"
#include "qelproject/QelPropertySets.h"

std::unique_ptr<JnDbPropSetsManager> JnDbPropSetsManager::mInstance;

JnDbPropSetsManager::JnDbPropSetsManager() = default;
JnDbPropSetsManager::~JnDbPropSetsManager() = default;

JnDbPropSetsManager& JnDbPropSetsManager::instance() {
    if (!mInstance) mInstance.reset(new JnDbPropSetsManagerImp);
    return *mInstance;
}

ZevaIfGaebExport* queryIfGaebExport() { return zevaQueryService<ZevaIfGaebExport>(L"ZevaDbVarsGaebExport"); }

JnDbPropSetsManagerImp::JnDbPropSetsManagerImp() = default;
JnDbPropSetsManagerImp::~JnDbPropSetsManagerImp() = default;

const wchar_t* const* JnDbPropSetsManagerImp::typeRows() {
    static const wchar_t* const rows[kQzRangeBpTypeCount] = {
        L"QelDbWall|QelDbWallStyle|",
        L"QelDbCurtainWallLayout|QelDbCurtainWallLayoutStyle|",
        L"QelDbCurtainWallUnit|QelDbCurtainWallUnitStyle|",
        L"QelDbWindow|QelDbWindowStyle|ZevaDbRoofWindow|",
        L"QelDbDoor|QelDbDoorStyle|",
        L"QelDbOpening|",
        L"QelDbWindowAssembly|QelDbWindowAssemblyStyle|",
        L"QelsDbMember|QelsDbMemberStyle|",
        L"QelsDbMember|QelsDbMemberStyle|",
        L"QelDbSlab|QelDbSlabStyle|",
        L"QelDbStair|QelDbStairStyle|",
        L"QelDbRailing|QelDbRailingStyle|",
        L"QelDbRoof|",
        L"QelDbRoofSlab|QelDbRoofSlabStyle|",
        L"QelDbMassElem|QelDbMassElemStyle|",
        L"QelDbMassElem|QelDbMassElemStyle|",
        L"QelDbMassGroup|",
        L"QelDbMvBlockRef|QelDbMvBlockDef|",
        L"KvDbBlockReference|",
        L"KvDbLine|KvDbPolyline|KvDbArc|KvDbSpline|KvDbCircle|KvDbEllipse|",
        L"QelDbMassElem|QelDbMassElemStyle|",
        L"QelDbMassElem|QelDbMassElemStyle|",
    };
    return rows;
}

namespace zq {

std::vector<std::wstring> splitClassRow(const wchar_t* row) {
    std::vector<std::wstring> names;
    std::wstring current;
    for (const wchar_t* p = row; p && *p; ++p) {
        if (*p == L'|') {
            names.push_back(current);
            current.clear();
        } else {
            current += *p;
        }
    }
    if (!current.empty()) names.push_back(current);
    return names;
}

namespace {
// The definitions of one drawing in dictionary order; false when it has no usable dictionary.
bool definitionsOf(KvDbDatabase* db, KvDbObjectIdArray& ids) {
    QelDictPropertySetDef dict(db);
    if (!dict.isUsable()) return false;
    std::vector<std::wstring> names;
    KvDbObjectIdArray found;
    if (dict.getNameList(names, found) != Korv::eOk) return false;
    ids.append(found);
    return true;
}
} // namespace

bool collectPropertySetDefs(KvDbDatabase* db, KvDbObjectIdArray& ids, int* drawingCount) {
    if (!db || !definitionsOf(db, ids)) return false;
    if (drawingCount) *drawingCount = ids.length();
    KvDbBlockTable* table = nullptr;
    if (db->getBlockTable(table, KvDb::kForRead) != Korv::eOk) return true;
    KvDbSymbolTableIterator* it = nullptr;
    const Korv::ErrorStatus es = table->newIterator(it);
    table->close();
    if (es != Korv::eOk) return true;
    for (; !it->done(); it->step()) {
        KvDbObjectId blockId;
        if (it->getRecordId(blockId) != Korv::eOk) continue;
        KvDbBlockTableRecord* block = nullptr;
        if (kvdbOpenObject(block, blockId, KvDb::kForRead) != Korv::eOk) continue;
        KvDbObjectIdArray refs;
        KvDbDatabase* attached = nullptr;
        if (block->xrefStatus() == KvDb::kXrfResolved && block->getBlockReferenceIds(refs, true, false) == Korv::eOk &&
            refs.length() > 0)
            attached = block->xrefDatabase();
        block->close();
        if (attached) (void)definitionsOf(attached, ids);
    }
    delete it;
    return true;
}

std::vector<std::vector<int>> selectionGroups(const QzArray<int>& selection) {
    std::vector<std::vector<int>> groups;
    // Rotating the leading marker to the end makes every group end with a marker.
    std::vector<int> current;
    for (INT_PTR i = 1; i <= selection.GetSize(); ++i) {
        const int v = i < selection.GetSize() ? selection[i] : -1;
        if (v == -1) {
            groups.push_back(current);
            current.clear();
        } else {
            current.push_back(v);
        }
    }
    return groups;
}

} // namespace zq

namespace {

// What the service reads of one definition.
struct DefInfo {
    bool ok = false;
    std::wstring name;
    bool emptyFilter = true;
    /// Per row of the type table: whether the filter names one of its classes.
    std::vector<bool> rowInFilter;
    bool styleBased = false;
    QzPropSetData record; // name, property names and their second texts, work-position flag
    bool isWorkPositionForExport = false;
};

DefInfo readDef(KvDbObjectId id, bool askExport, ZevaIfGaebExport* exportService) {
    DefInfo info;
    QelDbPropertySetDef* def = nullptr;
    if (kvdbOpenObject(def, id, KvDb::kForRead) != Korv::eOk) return info;
    KvDbDictionary* owner = nullptr;
    if (kvdbOpenObject(owner, def->ownerId(), KvDb::kForRead) == Korv::eOk) {
        info.ok = owner->nameAt(id, info.name) == Korv::eOk;
        owner->close();
    }
    info.emptyFilter = def->appliesToFilter().empty();
    for (int t = 0; t < kQzRangeBpTypeCount; ++t) {
        bool hit = false;
        for (const std::wstring& c : zq::splitClassRow(JnDbPropSetsManagerImp::typeRows()[t]))
            hit = hit || def->appliesToClassName(c.c_str());
        info.rowInFilter.push_back(hit);
    }
    info.styleBased = def->isStyleBased();
    info.record.name = info.name.c_str();
    for (int i = 0; i < def->numPropertyDefs(); ++i) {
        const QelPropertyDef* p = def->propertyDefAt(i);
        if (!p) continue;
        info.record.propNames.Add(CString(p->name.c_str()));
        info.record.propValues.Add(CString(p->description.c_str()));
    }
    KvDbDictionary* ext = nullptr;
    if (kvdbOpenObject(ext, def->extensionDictionary(), KvDb::kForRead) == Korv::eOk) {
        info.record.workPosition = ext->has(L"QZ_WORK_POSITION");
        ext->close();
    }
    if (askExport && info.record.workPosition && exportService)
        info.isWorkPositionForExport = exportService->isWorkPositionDefinition(def);
    def->close();
    return info;
}

// Does the definition apply to the type?
bool appliesToType(const DefInfo& info, int type) {
    if (!info.emptyFilter) return info.rowInFilter[static_cast<size_t>(type)];
    // Types without a style class (one name, or the six 2D element classes) carry no style-based sets.
    const size_t names = zq::splitClassRow(JnDbPropSetsManagerImp::typeRows()[type]).size();
    return !(info.styleBased && (names == 1 || names == 6));
}

// Is the definition listed in a range: an empty filter, or one that names a class of any row?
bool listedInRange(const DefInfo& info) {
    if (info.emptyFilter) return true;
    for (bool hit : info.rowInFilter)
        if (hit) return true;
    return false;
}

// The new selection of one type, carried over from the old list of sets by set and property names.
QzArray<int> remapSelection(const QzArray<int>& oldSelection, const QzArray<QzPropSetData>& oldSets,
                            const QzArray<QzPropSetData>& newSets) {
    QzArray<int> result;
    const bool consistent =
        oldSelection.GetSize() >= oldSets.GetSize() && (oldSelection.GetSize() == 0 || oldSelection[0] == -1);
    if (!consistent) {
        // Nothing can be carried over: every new set comes in unselected.
        for (INT_PTR k = 0; k < newSets.GetSize(); ++k) result.Add(-1);
        return result;
    }
    const std::vector<std::vector<int>> groups = zq::selectionGroups(oldSelection);
    std::vector<bool> matched(static_cast<size_t>(oldSets.GetSize()), false);
    for (INT_PTR n = 0; n < newSets.GetSize(); ++n) {
        result.Add(-1);
        const QzPropSetData& set = newSets[n];
        INT_PTR old = -1;
        for (INT_PTR o = 0; o < oldSets.GetSize() && old < 0; ++o)
            if (!matched[static_cast<size_t>(o)] && oldSets[o].name == set.name) old = o;
        if (old < 0) continue;
        matched[static_cast<size_t>(old)] = true;
        if (old >= static_cast<INT_PTR>(groups.size())) continue; // an old set without a group
        const std::vector<int>& group = groups[static_cast<size_t>(old)];
        const QzPropSetData& before = oldSets[old];
        for (INT_PTR m = 0; m < set.propNames.GetSize(); ++m) {
            const INT_PTR p = before.propNames.find(set.propNames[m]);
            if (p < 0) continue;
            for (int selected : group)
                if (selected == p) {
                    result.Add(static_cast<int>(m));
                    break;
                }
        }
    }
    return result;
}

void excludeIfWorkPosition(QzPropSetData& record, const DefInfo& info, bool excludeWorkPositions,
                           ZevaIfGaebExport* exportService) {
    record.workPosition = info.record.workPosition;
    if (excludeWorkPositions && record.workPosition && exportService && info.isWorkPositionForExport) {
        record.propNames.RemoveAll();
        record.propValues.RemoveAll();
    }
}

} // namespace

void JnDbPropSetsManagerImp::getProps(QzDbPropSetsRange& range, bool excludeWorkPositions) {
    if (dataUpdated) return;
    classTable.RemoveAll();
    for (int t = 0; t < kQzRangeBpTypeCount; ++t) classTable.Add(CString(typeRows()[t]));

    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    KvDbObjectIdArray own;
    int drawingCount = 0;
    if (!db || !zq::collectPropertySetDefs(db, own, &drawingCount)) return;
    // Looked up on every refresh: a module that goes away leaves no stale pointer behind.
    ZevaIfGaebExport* exportService = queryIfGaebExport();

    QzArray<QzPropSetData> newSets;
    for (int i = 0; i < own.length(); ++i) {
        const DefInfo info = readDef(own[i], excludeWorkPositions, exportService);
        if (!info.ok || !listedInRange(info)) continue;
        if (i < drawingCount) {
            QzPropSetData record = info.record;
            excludeIfWorkPosition(record, info, excludeWorkPositions, exportService);
            if (record.propNames.GetSize() > 0) newSets.Add(record);
            continue;
        }
        INT_PTR found = -1;
        for (INT_PTR k = 0; k < newSets.GetSize() && found < 0; ++k)
            if (newSets[k].name == info.record.name) found = k;
        if (found < 0) {
            QzPropSetData record = info.record;
            excludeIfWorkPosition(record, info, excludeWorkPositions, exportService);
            if (record.propNames.GetSize() > 0) newSets.Add(record);
            continue;
        }
        QzPropSetData record = newSets[found];
        for (INT_PTR p = 0; p < info.record.propNames.GetSize(); ++p) {
            if (record.propNames.contains(info.record.propNames[p])) continue;
            record.propNames.Add(info.record.propNames[p]);
            record.propValues.Add(info.record.propValues[p]);
        }
        excludeIfWorkPosition(record, info, excludeWorkPositions, exportService);
        newSets[found] = record;
    }

    while (range.typeSelections.GetSize() < kQzRangeBpTypeCount) range.typeSelections.Add(QzArray<int>());
    for (int t = 0; t < kQzRangeBpTypeCount; ++t)
        range.typeSelections[t] = remapSelection(range.typeSelections[t], range.propSets, newSets);
    range.propSets = newSets;
    setDataUpdated(true);
}

void JnDbPropSetsManagerImp::getEntityIndexes(int type, QzArray<QzPropSetData> sets, QzArray<int>& indexes) {
    if (type < 0 || type >= classTable.GetSize()) return;
    KvDbObjectIdArray defs;
    if (!zq::collectPropertySetDefs(kvdbHostApplicationServices()->workingDatabase(), defs)) return;
    std::vector<std::wstring> reported;
    for (const KvDbObjectId& id : defs) {
        const DefInfo info = readDef(id, false, nullptr);
        if (!info.ok || !appliesToType(info, type)) continue;
        bool seen = false;
        for (const std::wstring& r : reported) seen = seen || r == info.name;
        if (seen) continue;
        for (INT_PTR j = 0; j < sets.GetSize(); ++j)
            if (sets[j].name == info.record.name) {
                reported.push_back(info.name);
                indexes.Add(static_cast<int>(j));
                break;
            }
    }
}

void JnDbPropSetsManagerImp::getCommonRanges(int, QzArray<QzPropSetData> sets, QzArray<QzArray<int>>& ranges) {
    int counter = 0;
    for (INT_PTR k = 0; k < sets.GetSize(); ++k) {
        QzArray<int> list;
        for (INT_PTR p = 0; p < sets[k].propNames.GetSize(); ++p) list.Add(counter++);
        ranges.Add(list);
    }
}

void JnDbPropSetsManagerImp::setPropSetsData(QzDbPropSetsRange range) { rangeData = range; }

void JnDbPropSetsManagerImp::setDataUpdated(bool updated) { dataUpdated = updated; }
