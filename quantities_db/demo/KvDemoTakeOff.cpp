// Sample commands of the main job: QNTSTORESEL stores the take-off range
// "Rohbau" and the selection "Waende > 0,2" (walls wider than 0.2 on the
// drawing's first story) in the sample house; QNTSHOWSEL, run after the drawing
// was saved and reopened, prints the range's wall words, the objects of the
// standard selection and the objects the stored selection takes.
#include <map>
#include <string>

#include "ZevaQuantitiesDb/JnDbRangeManager.h"
#include "ZevaQuantitiesDb/JnDbSelectionManager.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvrx/KvRxObject.h"
#include "qelarch/QelDbWall.h"

namespace {
constexpr const wchar_t* kRange = L"Rohbau";
constexpr const wchar_t* kSelection = L"Waende > 0,2";

void printIds(const wchar_t* title, const QzArray<QzDbObjectId>& ids) {
    std::map<std::wstring, int> byClass;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        KvDbObject* object = nullptr;
        if (kvdbOpenObject(object, ids[i].getId(), KvDb::kForRead) != Korv::eOk) continue;
        ++byClass[object->isA()->name()];
        object->close();
    }
    kvutPrintf(L"%s: %d object(s)", title, static_cast<int>(ids.GetSize()));
    for (const auto& entry : byClass) kvutPrintf(L", %s %d", entry.first.c_str(), entry.second);
    kvutPrintf(L"\n");
}
} // namespace

void kvDemoStoreSelection() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    // The range: lengths, areas and volumes of walls (columns 0, 3, 4) and the refurbishment column.
    JnDbRangeData range;
    range.setStrRange(kRange);
    range.setDescription(L"Wandmengen des Rohbaus");
    QzArray<QzArray<bool>> lists;
    for (int t = 0; t < ZevaDbBuildPartsRange::kTypes; ++t) {
        QzArray<bool> list;
        for (int k = 0; k < JnDbRangeColumns::columnCount(t); ++k)
            list.Add(t == 0 && (k == 0 || k == 3 || k == 4 || k == 13));
        lists.Add(list);
    }
    range.setRangeArray(lists);
    const bool rangeSaved = JnDbRangeManager::instance().saveRange(range);

    JnDbSelectionManager& manager = JnDbSelectionManager::instance();
    QzArray<CString> stories;
    manager.getAllDwgStories(stories);
    JnDbSelectionData selection;
    selection.setStrSel(kSelection);
    selection.setDescription(L"Waende breiter als 0,2");
    QzArray<QelRmCString> oneStory;
    if (stories.GetSize() > 0) oneStory.Add(QelRmCString(stories[0].GetString()));
    selection.setStoryArray(oneStory);
    JnBPProp wider;
    wider.property = JnBPProp::BPProperty(5);
    wider.comparison = JnBPProp::kGreater;
    wider.valueType = JnBPProp::kDouble;
    wider.value.doubleValue = 0.2;
    JnBPSelection walls;
    walls.bpType = 0;
    walls.propArray.Add(wider);
    QzArray<JnBPSelection> parts;
    parts.Add(walls);
    selection.setBuildPartsArray(parts);
    const bool selectionSaved = manager.saveSelection(selection);
    kvutPrintf(L"QNTSTORESEL: range \"%s\" %s, selection \"%s\" (story \"%s\") %s in %s\n", kRange,
               rangeSaved ? L"stored" : L"NOT stored", kSelection, stories.GetSize() > 0 ? stories[0].GetString() : L"",
               selectionSaved ? L"stored" : L"NOT stored", db != nullptr ? L"the drawing" : L"no drawing");
}

void kvDemoShowSelection() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    JnDbRangeData range;
    range.setStrRange(kRange);
    if (JnDbRangeManager::instance().getRangeData(range)) {
        int on = 0;
        for (INT_PTR k = 0; k < range.rangeArray()[0].GetSize(); ++k) on += range.rangeArray()[0][k] ? 1 : 0;
        KvDbObjectId id = ZevaDictBuildPartsRange(db).getAt(kRange);
        ZevaDbBuildPartsRange* record = nullptr;
        if (ZevaDbBuildPartsRange::open(record, id, KvDb::kForRead) == Korv::eOk) {
            kvutPrintf(L"Range \"%s\" (%s): %d wall column(s), wall words 0x%X / 0x%X\n", kRange,
                       static_cast<const wchar_t*>(range.description().GetString()), on, record->rangeArray()[0],
                       record->secondRangeArray()[0]);
            record->close();
        }
    } else {
        kvutPrintf(L"Range \"%s\": not found\n", kRange);
    }

    JnDbSelectionManager& manager = JnDbSelectionManager::instance();
    QzArray<QzDbObjectId> all;
    const Korv::ErrorStatus es = manager.getAllEntities(all);
    if (es != Korv::eOk) kvutPrintf(L"getAllEntities failed (%d)\n", static_cast<int>(es));
    else printIds(L"getAllEntities", all);

    ZevaDbSelection* stored = nullptr;
    if (ZevaDbSelection::open(stored, ZevaDictSelection(db).getAt(kSelection), KvDb::kForRead) != Korv::eOk) {
        kvutPrintf(L"Selection \"%s\": not found\n", kSelection);
        return;
    }
    QzArray<QzDbObjectId> selected;
    const bool ok = manager.doSelectionByCriteria(selected, stored);
    const int stories = static_cast<int>(stored->storyArray().GetSize());
    stored->close();
    kvutPrintf(L"Selection \"%s\" (%d story): %s\n", kSelection, stories, ok ? L"ok" : L"failed");
    printIds(L"doSelectionByCriteria", selected);
    for (INT_PTR i = 0; i < selected.GetSize(); ++i) {
        QelDbWall* wall = nullptr;
        if (kvdbOpenObject(wall, selected[i].getId(), KvDb::kForRead) != Korv::eOk) continue;
        kvutPrintf(L"  wall %s: width %.3f\n", selected[i].handle().ascii().c_str(), wall->width());
        wall->close();
    }
}
