/// \file The collection-type checks: area rooms of another DIN 277 edition than
/// the current drawing's, in the current drawing or in another one, are told
/// once per check while the user keeps the notice switched on.
#include <memory>

#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiCollectionTypeAlertDlg.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"

namespace {

bool noticeWanted() {
    QzRegistry_ reg(CString(L"General"), KvDb::kForRead, CString(), false);
    bool on = true;
    if (!reg.getBool(L"Display DIN 277 conflict", on, CString(L"1"))) on = true;
    return on;
}

// Whether the model space of `db` holds an area room of another collection type.
bool holdsOtherCollectionType(KvDbDatabase* db, int current) {
    KvDbBlockTableRecord* space = nullptr;
    if (db == nullptr || kvdbOpenObject(space, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return false;
    const KvDbObjectIdArray ids = space->entityIds();
    space->close();
    for (int i = 0; i < ids.length(); ++i) {
        ZevaDbAreaRoom* room = nullptr;
        if (ZevaDbAreaRoom::open(room, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        const bool other = static_cast<int>(room->collectionType()) != current;
        room->close();
        if (other) return true;
    }
    return false;
}

bool showNotice() {
    JnUiCollectionTypeAlertDlg notice(nullptr);
    (void)notice.DoModal();
    return true;
}

} // namespace

bool JnUiAreasDialogManager::checkXRefCollectionTypeConflict(KvDbDatabase* database, const CString& path) {
    if (!noticeWanted()) return false;
    std::unique_ptr<KvDbDatabase> read;
    if (database == nullptr) {
        if (path.IsEmpty()) return false;
        read = std::make_unique<KvDbDatabase>(false, true);
        if (read->readDwgFile(path.GetString()) != Korv::eOk) return false;
        database = read.get();
    }
    const int current = static_cast<int>(ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType());
    return holdsOtherCollectionType(database, current) && showNotice();
}

bool JnUiAreasDialogManager::checkDrawingCollectionTypes() {
    if (!noticeWanted()) return false;
    const int current = static_cast<int>(ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType());
    return holdsOtherCollectionType(kvdbHostApplicationServices()->workingDatabase(), current) && showNotice();
}
