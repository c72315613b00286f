/// \file The room-group creation prompt and the "ZEVA_AREA_GROUP" command.
#include "ZevaAreasUi/JnUiGroupPrompt.h"

#include "../core/JnUiAreasCommands.h"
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

JnUiGroupPrompt::~JnUiGroupPrompt() { (void)JnUiAreasDialogManager::instance().saveRoomGroupSettings(mGroupData); }

int JnUiGroupPrompt::doPrompt() {
    kvutPrintf(L"\n%s: ", zeva::areas::text(1040).GetString());
    resbuf filter = {};
    filter.restype = 0;
    filter.resval.rstring = const_cast<wchar_t*>(L"ZevaDbAreaRoom");
    ads_name ss = {0, 0};
    if (kvedSSGet(nullptr, nullptr, nullptr, &filter, ss) != RTNORM) return 20;
    QzArray<JnDbAreaRoomGroupData::SubRoom> members;
    int32_t length = 0;
    if (kvedSSLength(ss, &length) == RTNORM) {
        for (int32_t i = 0; i < length; ++i) {
            ads_name e = {0, 0};
            KvDbObjectId id;
            if (kvedSSName(ss, i, e) != RTNORM || kvdbGetObjectId(id, e) != Korv::eOk) continue;
            JnDbAreaRoomGroupData::SubRoom member;
            member.roomId = id;
            member.handle = id.handle();
            member.initData(-1.0);
            members.Add(member);
        }
    }
    kvedSSFree(ss);
    if (members.GetSize() == 0) return 20;
    ads_point p = {0, 0, 0};
    int rc = RTERROR;
    const CString prompt = L"\n" + zeva::areas::text(1041) + L": ";
    while ((rc = kvedGetPoint(nullptr, prompt.GetString(), p)) != RTNORM)
        if (rc == RTCAN || rc == RTNONE) return 20;
    resbuf user = {}, world = {};
    user.restype = world.restype = RTSHORT;
    user.resval.rint = 1;
    world.resval.rint = 0;
    ads_point w = {p[0], p[1], p[2]};
    (void)kvedTrans(p, &user, &world, 0, w);
    mGroupData.setStartPoint(KvGePoint2d(w[0], w[1]));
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
    if (!JnUiCmdAreas::editGuard()) return;
    ZevaDbAppQuantities::readPrefixFromReg();
    QzDbLayerManager_& layers = QzDbLayerManager_::instance();
    (void)layers.unlockAllLayers(true);
    JnUiCmdAreas::runCaught([] {
        JnUiGroupPrompt prompt;
        (void)prompt.doPrompt();
    });
    (void)layers.unlockAllLayers(false);
    JnDbAreaRoomGroupDisplayManager::baseInstance().createDisplayPropsTree();
}

} // namespace zeva::areas::cmd
