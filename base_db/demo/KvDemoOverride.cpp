// Sample command HOUSEOVERRIDE: gives the first wall of the current drawing an
// object override of its plan representation through the display-properties
// manager (the object level of the plan view, a heavier line), writes the
// drawing to C:\out\house-override.dwg, reads that file back and prints how
// many overrides the wall carries there.
#include <memory>

#include "KvDemoCommands.h"
#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbEntityUtils.h"
#include "ZevaBaseDb/QzDbEntityUtilsDisplay.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbWall.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispPropsOverrides.h"

namespace {

const wchar_t* const kOverrideCopy = L"C:\\out\\house-override.dwg";


// The name of the wall's plan view: the representation of walls in the current plan set.
bool planViewName(KvDbDatabase* db, CString& name) {
    QelDbDispRepSet* set = QzDbEntityUtils::getCurrentPlanSet(KvDb::kForRead, db);
    if (set == nullptr) return false;
    const KvDbObjectId setId = set->objectId();
    set->close();
    KvDbObjectId repId;
    if (QzDbEntityUtils::getPlanDispRep(QelDbWall::desc(), setId, repId, db) != Korv::eOk) return false;
    KvRxClass* repClass = nullptr;
    KvRxClass* objectClass = nullptr;
    return QzDbDispPropsManager::instance().getDispRepInfo(repId, name, repClass, objectClass) == Korv::eOk;
}

// The object level of the plan view with a 0.50 mm line, merged into the tree.
bool editPlanView(const CString& view) {
    QzDbDispPropsManager& manager = QzDbDispPropsManager::instance();
    QzDbTree* node = nullptr;
    if (manager.readClassFromDwg(QelDbWall::desc(), node, false) != Korv::eOk || node == nullptr) return false;
    if (manager.getCurrentContent(QelDbWall::desc(), true) == nullptr) return false;
    QzDbPropsData* level = nullptr;
    manager.getSourceDispProps(view, QzDispPropSourceData::kEntity, level, true);
    QzDispCompData* comp = nullptr;
    if (level == nullptr || !level->getDataAt(0, comp)) return false;
    std::unique_ptr<QzDispCompData> owned(comp);
    if (auto* line = dynamic_cast<QzDispCompEntData*>(comp)) line->lineweight = 50;
    return level->setDataAt(0, comp) && manager.saveCurrentContent();
}

void houseOverride() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    const KvDbObjectId wallId = db ? kvdemo::firstOfClass(db, QelDbWall::desc()) : KvDbObjectId();
    CString view;
    if (wallId.isNull() || !planViewName(db, view)) {
        kvutPrintf(L"HOUSEOVERRIDE: no wall with a plan representation.\n");
        return;
    }
    QzDbDispPropsManager& manager = QzDbDispPropsManager::instance();
    manager.createDisplayPropsTree();
    if (!editPlanView(view)) {
        manager.createDisplayPropsTree();
        kvutPrintf(L"HOUSEOVERRIDE: the plan view %ls could not be edited.\n", view.GetString());
        return;
    }
    KvDbObject* wall = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(wall, wallId, KvDb::kForWrite);
    if (es == Korv::eOk) {
        es = manager.applyToEntity(wall, false);
        if (wall) wall->close();
    }
    manager.createDisplayPropsTree();
    if (es != Korv::eOk) {
        kvutPrintf(L"HOUSEOVERRIDE: writing the override failed (%d).\n", static_cast<int>(es));
        return;
    }
    kvutPrintf(L"HOUSEOVERRIDE: the first wall overrides its plan view %ls.\n", view.GetString());
    const std::unique_ptr<KvDbDatabase> reopened = kvdemo::saveAndReopen(L"HOUSEOVERRIDE", kOverrideCopy, db);
    if (!reopened) return;
    const KvDbObjectId reread = kvdemo::firstOfClass(reopened.get(), QelDbWall::desc());
    KvDbObject* w = nullptr;
    if (reread.isNull() || kvdbOpenObject(w, reread, KvDb::kForRead) != Korv::eOk) {
        kvutPrintf(L"HOUSEOVERRIDE: no wall in the file read back.\n");
        return;
    }
    kvutPrintf(L"HOUSEOVERRIDE: after saving and reopening, the first wall has %d override(s).\n",
               qeldisplay::numDispPropsOverrides(w));
    w->close();
}

} // namespace

namespace kvdemo {
Korv::ErrorStatus addOverrideCommand() {
    return KvEdCommandStack::instance().addCommand(L"KVDEMOOBJ", L"HOUSEOVERRIDE", L"HOUSEOVERRIDE", KvEd::kModal,
                                                   &houseOverride);
}
} // namespace kvdemo

KvDbObjectId kvdemo::firstOfClass(KvDbDatabase* db, const KvRxClass* cls) {
    KvDbBlockTableRecord* ms = nullptr;
    if (kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return KvDbObjectId();
    KvArray<KvDbObjectId> ids;
    (void)QzDbEntityUtils::getEntitiesFromBlock(ms, ids, true); // model space is open: never null
    ms->close();
    for (const KvDbObjectId& id : ids)
        if (QzDbEntityUtils::getClassType(id) == cls) return id;
    return KvDbObjectId();
}

std::unique_ptr<KvDbDatabase> kvdemo::saveAndReopen(const wchar_t* command, const wchar_t* path, KvDbDatabase* db) {
    if (!QzDbEntityUtils::saveDrawingToFile(path, db)) {
        kvutPrintf(L"%ls: %ls could not be written.\n", command, path);
        return nullptr;
    }
    KvDbDatabase* again = nullptr;
    if (!QzDbEntityUtils::readDrawingFromFile(path, again, false, 0) || again == nullptr) {
        kvutPrintf(L"%ls: %ls could not be read back.\n", command, path);
        return nullptr;
    }
    return std::unique_ptr<KvDbDatabase>(again);
}
