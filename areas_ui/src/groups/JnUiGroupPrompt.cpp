/// \file The room-group creation prompt and the "ZEVA_AREA_GROUP" command.
#include "ZevaAreasUi/JnUiGroupPrompt.h"

#include "../core/JnUiAreasCommands.h"
#include "../core/JnUiAreasInput.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiCmdAreas.h"
#include "ZevaAreasUi/JnUiRoomParameters.h"
#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupDisplayManager.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupManager.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "kvcore/KvEdInput.h"
#include "kvcore/KvEdUcs.h"

JnUiGroupPrompt::JnUiGroupPrompt() {
    JnUiAreasDialogManager& manager = JnUiAreasDialogManager::instance();
    manager.setMode(0);
    (void)manager.loadRoomGroupSettings(mGroupData);
}

JnUiGroupPrompt::~JnUiGroupPrompt() {
    (void)JnUiAreasDialogManager::instance().saveRoomGroupSettings(mGroupData);
}

int JnUiGroupPrompt::doPrompt() {
    const KvArray<KvDbObjectId> rooms = zeva::areas::selectObjects(1040, L"ZevaDbAreaRoom");
    QzArray<JnDbAreaRoomGroupData::SubRoom> members;
    for (int i = 0; i < rooms.length(); ++i) {
        JnDbAreaRoomGroupData::SubRoom member;
        member.roomId = rooms[i];
        member.handle = rooms[i].handle();
        member.initData(-1.0);
        members.Add(member);
    }
    if (members.GetSize() == 0) return 20;
    ads_point p = {0, 0, 0};
    int rc = RTERROR;
    const CString prompt = L"\n" + zeva::areas::text(1041) + L": ";
    while ((rc = kvedGetPoint(nullptr, prompt.GetString(), p)) != RTNORM)
        if (rc == RTCAN || rc == RTNONE) return 20;
    const KvGePoint3d w = zeva::areas::userToWorld(KvGePoint3d(p[0], p[1], p[2]));
    mGroupData.setStartPoint(KvGePoint2d(w.x, w.y));
    mGroupData.setSubRooms(members);
    mGroupData.markAllModified();
    ZevaDbRoomGroup* group = JnDbAreaRoomGroupManager::instance().newRoomGroup(mGroupData, true);
    if (group == nullptr) return 20;
    (void)group->updateData();
    group->close();
    CString number = mGroupData.roomGroupNo();
    mGroupData.setRoomGroupNo(stepRoomNumber(number, false));
    return 10;
}

namespace zeva::areas::cmd {

void areaGroup() {
    zeva::areas::runPromptCommand(
        [] {
            JnUiGroupPrompt prompt;
            (void)prompt.doPrompt();
        },
        JnDbAreaRoomGroupDisplayManager::baseInstance());
}

} // namespace zeva::areas::cmd
