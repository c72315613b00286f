/// \file Per-drawing set-up, saving and conversion of old drawings.
#include "ZevaQuantitiesDb/JnDbQuantityIdManager.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "core/ZevaQntDrawing.h"
#include "ZevaQuantitiesDb/JnDbRangeManager.h"
#include "ZevaQuantitiesDb/JnDbSelectionManager.h"
#include "ZevaQuantitiesDb/JnDbAreaManagers.h"
#include "ZevaQuantitiesDb/JnDbEntityUpdateManager.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "groups/ZevaQntAreaMessages.h"
#include "ZevaQntGraphBracket.h"
#include "ZevaQuantitiesDb/ZevaDbGlobalAreasRecord.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "ZevaBaseDb/ZevaDbSettingsSupport.h"
#include "kvcore/KvApDocManager.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelDrawingInfo.h"
#include "qelbase/QelObjRelGraph.h"
#include "qeldisplay/QelDispRepRegistration.h"

namespace {
// The classes whose objects bound area rooms, with the relation flags used
// when the relation is registered and when it is removed.
struct RoomRelation {
    const wchar_t* relatedClass;
    int registered, removed;
};
const RoomRelation kRoomRelations[] = {
    {L"QelDbWall", 3, 3},
    {L"ZevaDbVB", 3, 3},
    {L"QelDbCurtainWallLayout", 3, 3},
    {L"QelDbCurtainWallUnit", 3, 3},
    {L"QelDbWindowAssembly", 3, 3},
    {L"QelsDbMember", 0, 0},
    {L"QelsDbMemberStyle", 0, 0},
    {L"KvDbBlockReference", 3, 0},
};

bool roomAutoUpdate(KvDbDatabase* db) {
    ZevaDbGlobalAreasRecord* record = nullptr;
    if (ZevaDbGlobalAreasRecord::open(record, KvDb::kForRead, db) != Korv::eOk) return false;
    const bool on = record->roomAutoUpdate();
    record->close();
    return on;
}


} // namespace

void ZevaDbAppQuantities::changeRoomRelations(KvDbDatabase* db, bool add) {
    QelObjRelGraph* graph = QelObjRelGraph::graphOf(db);
    if (graph == nullptr || ZevaDbAreaRoom::desc() == nullptr) return;
    for (const RoomRelation& r : kRoomRelations) {
        KvRxClass* related = kvrxFindKvRxClass(r.relatedClass);
        if (related == nullptr) continue;
        if (add) (void)graph->addClassRelation(ZevaDbAreaRoom::desc(), related, r.registered, false);
        else (void)graph->removeClassRelation(ZevaDbAreaRoom::desc(), related, r.removed);
    }
}

KvRx::AppRetCode ZevaDbAppQuantities::initDwg() {
    if (ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead)) vars->close();
    ZevaDbVarsAreasQuantities::migrateFromOldVars(zq::workingDrawing());
    // A drawing of a newer release is left as it is.
    if (ZevaDbVarsAreasQuantities::getIsAProxy()) return QelAppMox::initDwg();
    readPrefixFromReg();
    KvDbDatabase* db = zq::workingDrawing();
    if (db == nullptr) return static_cast<KvRx::AppRetCode>(Korv::eBadInput);
    {
        zq::GraphBracket bracket(db);
        (void)ZevaDbGlobalAreasRecord::createIn(db);
        // The label text style first, so that no converted label lacks it.
        (void)JnDbQuantityIdManager::instance().ensureTextStyle();
        convertObjects();
        JnDbQuantityIdManager::instance().repairQuantityIdsOfOldBuilds();
        updateXRefIds();
        // A drawing that has its display system gets the module's plan
        // representations (one without gets them with it).
        (void)QelDispRepManager::addRegisteredDispReps(db);
        KvDbObjectIdArray configs;
        // A drawing without configurations gives none: then there is nothing to activate.
        (void)getAllDispConfigs(configs);
        (void)activateJnPlanInDispConfigs(configs);
        (void)JnDbEntityUpdateManager::instance().updateEntities();
        JnDbEntityUpdateManager::instance().clear();
        JnDbEntityUpdateManager::killInstance();
        (void)updateFreeAttrIndexesLists(true);
        JnDbAreaRoomGroupManager::instance().updateAllRoomGroups(false);
        updateRoomCollectionType();
        cleanUnusedDispPropsOverrides();
    }
    if (roomAutoUpdate(db)) changeRoomRelations(db, true);
    zq::changeAreaObjectRelations(db, true);
    return QelAppMox::initDwg();
}

KvRx::AppRetCode ZevaDbAppQuantities::exitDwg() {
    if (ZevaDbVarsAreasQuantities::getIsAProxy()) return QelAppMox::exitDwg();
    JnDbAreaRoomGroupManager::instance().updateAllRoomGroups(true);
    KvDbDatabase* db = zq::workingDrawing();
    if (db != nullptr && roomAutoUpdate(db)) changeRoomRelations(db, false);
    if (db != nullptr) zq::changeAreaObjectRelations(db, false);
    // A drawing that goes is forgotten, so that a new drawing at the same
    // address is migrated again.
    if (ZevaDbVarsAreasQuantities::lastMigratedSerial() == zeva::serialOf(zq::workingDrawing()))
        ZevaDbVarsAreasQuantities::migrateVars(nullptr);
    return QelAppMox::exitDwg();
}

KvRx::AppRetCode ZevaDbAppQuantities::saveDwg() {
    // A drawing without document saves too; the lock's status is not examined.
    zeva::stampBuild<ZevaDbVarsAreasQuantities>(zq::workingDrawing());
    return QelAppMox::saveDwg();
}

bool ZevaDbAppQuantities::convertObjects() {
    JnDbRangeManager& ranges = JnDbRangeManager::instance();
    (void)ranges.convertB122RangeData(); // a drawing without such ranges has nothing to convert
    const int framework = qel::frameworkVersionOf(zq::workingDrawing(), 8);
    if (framework == 2 || framework == 3) {
        // Old labels may lie on locked layers: they are converted with every
        // layer unlocked, and the layers locked before are locked again.
        JnDbQuantityIdManager& ids = JnDbQuantityIdManager::instance();
        const bool unlocked = QzDbLayerManager_::instance().unlockAllLayers(true) == Korv::eOk;
        ids.convertOldQuantityIds();
        ids.convertOldSurfaceIds();
        if (unlocked) (void)QzDbLayerManager_::instance().unlockAllLayers(false);
        (void)ranges.convertRangeData();
        (void)ranges.ensurePermanentRangeDataIsChecked();
        (void)JnDbSelectionManager::instance().convertBPData();
    } else if (framework <= 6) {
        (void)ranges.ensurePermanentRangeDataIsChecked(); // nothing to check without ranges
    }
    return true;
}

void ZevaDbAppQuantities::updateRoomCollectionType() {
    KvDbDatabase* db = zq::workingDrawing();
    if (db == nullptr) return;
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead, db);
    if (vars == nullptr) return;
    const int version = vars->getVersion();
    KvArray<KvDbObjectId> rooms;
    QzDbCacheManager::instance().getObjectsOfType(ZevaDbAreaRoom::desc(), true, false, false, false, false, rooms);
    bool changed = false;
    if (version >= 38) {
        if (qel::frameworkVersionOf(db, 8) <= 3 && rooms.length() > 0 && vars->upgradeOpen() == Korv::eOk) {
            vars->setCollectionType(ZevaDbVarsAreasQuantities::kDin277_1987);
            changed = true;
        }
    } else if (rooms.length() == 0 && vars->upgradeOpen() == Korv::eOk) {
        vars->setCollectionType(ZevaDbVarsAreasQuantities::kDin277_2016);
        changed = true;
    }
    vars->close();
    if (changed) ZevaDbVarsAreasQuantities::migrateToOldVars(db);
}
