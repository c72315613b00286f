/// \file The room commands: creation by points ("ZEVA_AREA_ROOM"), renumbering
/// and story assignment.
#include <memory>

#include "../core/JnUiAreasCommands.h"
#include "ZevaAreasUi/JnUiCmdAreas.h"
#include "ZevaAreasUi/JnUiRoomDialogs.h"
#include "ZevaAreasUi/JnUiRoomParameters.h"
#include "ZevaAreasUi/JnUiRoomPrompt.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/JnDbAreaDisplayManagers.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbObjectId.h"

namespace {

// The area rooms (and, with `groups`, room groups) of a selection; empty when cancelled.
KvArray<KvDbObjectId> selectRooms(unsigned promptId, bool groups) {
    KvArray<KvDbObjectId> ids;
    const CString prompt = L"\n" + zeva::areas::text(promptId) + L": ";
    kvutPrintf(L"%s", prompt.GetString());
    resbuf filter = {};
    filter.restype = 0;
    CString classes = groups ? L"ZevaDbAreaRoom,ZevaDbRoomGroup" : L"ZevaDbAreaRoom";
    filter.resval.rstring = const_cast<wchar_t*>(classes.GetString());
    ads_name ss = {0, 0};
    if (kvedSSGet(nullptr, nullptr, nullptr, &filter, ss) != RTNORM) return ids;
    int32_t length = 0;
    if (kvedSSLength(ss, &length) == RTNORM) {
        for (int32_t i = 0; i < length; ++i) {
            ads_name e = {0, 0};
            KvDbObjectId id;
            if (kvedSSName(ss, i, e) == RTNORM && kvdbGetObjectId(id, e) == Korv::eOk) ids.append(id);
        }
    }
    kvedSSFree(ss);
    return ids;
}

} // namespace

namespace zeva::areas::cmd {

void areaRoom() {
    if (!JnUiCmdAreas::editGuard()) return;
    ZevaDbAppQuantities::readPrefixFromReg();
    ZevaDbApp::updateXRefsData();
    QzDbLayerManager_& layers = QzDbLayerManager_::instance();
    (void)layers.unlockAllLayers(true);
    // The prompt is destroyed (saving the settings) before an exception is reported.
    JnUiCmdAreas::runCaught([] {
        JnUiRoomPrompt prompt;
        (void)prompt.doPrompt();
    });
    (void)layers.unlockAllLayers(false);
    JnDbAreaDisplayOperations::baseInstance().createDisplayPropsTree();
}

void areaRoomRenumber() {
    JnUiRoomRenumberDlg dialog;
    if (dialog.DoModal() != IDOK) return;
    const KvArray<KvDbObjectId> rooms = selectRooms(1058, false);
    if (rooms.isEmpty()) return;
    CString number = dialog.startNumber();
    CString counter = number;
    for (int i = 0; i < rooms.length(); ++i) {
        ZevaDbAreaRoom* room = nullptr;
        if (ZevaDbAreaRoom::open(room, rooms[i], KvDb::kForWrite) == Korv::eOk) {
            JnDbAreaRoomData data;
            (void)JnDbAreaRoomManager::instance().readRoomData(room, data);
            data.setRoomNo(number);
            (void)JnDbAreaRoomManager::instance().writeRoomData(room, data);
            room->close();
        }
        // Rooms that do not open still take their number.
        for (int step = 0; step < dialog.increment(); ++step) number = stepRoomNumber(counter, false);
    }
}

void areaStoryRoom() {
    if (!JnUiCmdAreas::editGuard()) return;
    const KvArray<KvDbObjectId> objects = selectRooms(1039, true);
    if (objects.isEmpty()) return;
    JnUiRoomStoryDialog dialog;
    if (dialog.DoModal() != IDOK) return;
    for (int i = 0; i < objects.length(); ++i) {
        KvDbObject* object = nullptr;
        if (kvdbOpenObject(object, objects[i], KvDb::kForWrite) != Korv::eOk) continue;
        JnDbAreaRoomData data;
        (void)data.connectToDummyStory(object, dialog.storyName());
        object->close();
    }
}

} // namespace zeva::areas::cmd
