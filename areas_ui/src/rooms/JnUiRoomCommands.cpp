/// \file The room commands: creation by points ("ZEVA_AREA_ROOM"), renumbering
/// and story assignment.
#include <memory>
#include <stdexcept>

#include "../core/JnUiAreasCommands.h"
#include "kvbase/strings.h"
#include "../core/JnUiAreasInput.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiCmdAreas.h"
#include "ZevaAreasUi/JnUiRoomDialogs.h"
#include "ZevaAreasUi/JnUiRoomParameters.h"
#include "ZevaAreasUi/JnUiRoomPrompt.h"
#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/JnDbAreaDisplayManagers.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbObjectId.h"

namespace zeva::areas::cmd {

void areaRoom() {
    bool missedOnly = false;
    zeva::areas::runPromptCommand(
        [&missedOnly] {
            // The reference maps after the prefixes, before the prompt.
            ZevaDbApp::updateXRefsData();
            JnUiRoomPrompt prompt;
            (void)prompt.doPrompt();
            missedOnly = prompt.misses() > 0 && prompt.roomsMade() == 0;
        },
        JnDbAreaDisplayOperations::baseInstance());
    // Points were given and none of them made a room: the command failed, so that
    // a script run ends with an error instead of writing evaluations without rooms.
    if (missedOnly) throw std::runtime_error(kv::toUtf8(zeva::areas::text(4001).GetString()));
}

void areaRoomRenumber() {
    JnUiRoomRenumberDlg dialog;
    if (dialog.DoModal() != IDOK) return;
    const KvArray<KvDbObjectId> rooms = zeva::areas::selectObjects(1058, L"ZevaDbAreaRoom");
    if (rooms.isEmpty()) return;
    CString number = dialog.startNumber;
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
        for (int step = 0; step < dialog.step; ++step) number = stepRoomNumber(counter, false);
    }
}

void areaStoryRoom() {
    if (!JnUiCmdAreas::editGuard()) return;
    const KvArray<KvDbObjectId> objects = zeva::areas::selectObjects(1039, L"ZevaDbAreaRoom,ZevaDbRoomGroup");
    if (objects.isEmpty()) return;
    JnUiRoomStoryDialog dialog;
    if (dialog.DoModal() != IDOK) return;
    for (int i = 0; i < objects.length(); ++i) {
        KvDbObject* object = nullptr;
        if (kvdbOpenObject(object, objects[i], KvDb::kForWrite) != Korv::eOk) continue;
        JnDbAreaRoomData data;
        (void)data.connectToDummyStory(object, dialog.storyName);
        object->close();
    }
}

} // namespace zeva::areas::cmd
