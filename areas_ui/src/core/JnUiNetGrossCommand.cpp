/// \file "ZEVA_AREA_NETGROSS": the drawing's floor area edited in its sheet, or a
/// new one made through the sheet and placed at a picked point.
#include "JnUiAreasCommands.h"
#include "JnUiAreasInput.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiCmdAreas.h"
#include "ZevaAreasUi/ZevaUiAppAreas.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/JnDbAreaDisplayManagers.h"
#include "ZevaQuantitiesDb/JnDbAreaFloorData.h"
#include "ZevaQuantitiesDb/JnDbAreaFloorManager.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "ZevaQuantitiesDb/ZevaDbFloorArea.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"

namespace {

bool hasEntries(const JnDbAreaFloorData& data) {
    return data.getGFA().dwgData.GetSize() + data.getGFA().extData.GetSize() + data.getCFA().dwgData.GetSize() +
               data.getCFA().extData.GetSize() + data.getNFA().dwgData.GetSize() + data.getNFA().extData.GetSize() >
           0;
}

// Adds the floor area to the current space; false (and the floor area deleted) when it cannot be.
bool appendFloorArea(ZevaDbFloorArea*& floor) {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    KvDbBlockTableRecord* space = nullptr;
    KvDbObjectId id;
    if (db == nullptr || kvdbOpenObject(space, db->currentSpaceId(), KvDb::kForWrite) != Korv::eOk ||
        space->appendKvDbEntity(id, floor) != Korv::eOk) {
        if (space != nullptr) space->close();
        delete floor;
        floor = nullptr;
        return false;
    }
    space->close();
    return true;
}

void newFloorArea() {
    JnUiAreasDialogManager& dialogs = JnUiAreasDialogManager::instance();
    JnDbAreaFloorManager& manager = JnDbAreaFloorManager::instance();
    JnDbAreaFloorDisplayManager& display = JnDbAreaFloorDisplayManager::instance();
    JnDbAreaFloorData data;
    (void)dialogs.loadFloorAreaSettings(data);
    ZevaDbFloorArea* floor = nullptr;
    if (manager.createFloorArea(data, floor) != Korv::eOk || floor == nullptr) {
        delete floor;
        return;
    }
    QelRmCString key;
    data.setLayer(QelRmCString(QzDbLayerName(floor->getLayerKey(key), true, true).layerName().c_str()));
    dialogs.setEditedFloorArea(floor);
    (void)display.loadDispProps(floor);
    const bool confirmed = dialogs.editFloorArea(0, data);
    KvGePoint2d point;
    if (confirmed && hasEntries(data) && zeva::areas::askPlanPoint(1021, point)) {
        data.setStartPoint(point);
        (void)manager.setFloorData(floor, data);
        // Display overrides attach to an object of a drawing: the floor area is added first.
        if (appendFloorArea(floor)) {
            (void)display.saveDispProps(floor);
            zeva::areas::ensureSortents();
            (void)JnDbAreaRoomManager::instance().moveToBottom(floor);
            data.setConnected(true);
            data.setStoryConnectionInfo(floor);
            double bottom = 0, top = 0;
            QelRmCString bottomName, topName;
            data.storyConnectionInfo(bottom, bottomName, top, topName);
            KvGePoint3d location = floor->location();
            location.z = bottom;
            (void)floor->setLocation(location);
            floor->updateData();
            floor->close();
            floor = nullptr;
        }
    } else if (confirmed && !hasEntries(data)) {
        // Nothing to place: the sheet's display properties still reach the defaults and the style.
        (void)display.saveDispProps(floor);
    }
    // A floor area that was not added belongs to nobody else.
    delete floor;
    dialogs.setEditedFloorArea(nullptr);
    if (confirmed) (void)dialogs.saveFloorAreaSettings(data);
}

} // namespace

namespace zeva::areas::cmd {

void areaNetGross() {
    if (!JnUiCmdAreas::editGuard()) return;
    ZevaDbApp::updateXRefsData();
    ZevaDbAppQuantities::readPrefixFromReg();
    KvArray<KvDbObjectId> ids;
    QzDbCacheManager::instance().getObjectsOfType(ZevaDbFloorArea::desc(), true, false, false, false, false, ids);
    if (!ids.isEmpty()) {
        ZevaUiAppAreas* app = ZevaUiAppAreas::getApp();
        if (app == nullptr || app->cmdObjects().empty()) return;
        if (auto* cmd = dynamic_cast<JnUiCmdAreas*>(app->cmdObjects().front())) {
            int result = 0;
            (void)cmd->modifyObjects(ZevaDbFloorArea::desc(), ids, false, result);
        }
        return;
    }
    newFloorArea();
    JnDbAreaFloorDisplayManager::baseInstance().createDisplayPropsTree();
}

} // namespace zeva::areas::cmd
