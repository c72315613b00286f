/// \file Areas commands short enough to live together: the options and gross
/// volume commands, which open their sheet or prompt after the edit guard and the
/// refresh of label prefixes or reference maps, and the reset of the rooms'
/// dissection label grips.
#include "JnUiAreasCommands.h"
#include "JnUiAreasInput.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiCalcOptPropSheet.h"
#include "ZevaAreasUi/JnUiCmdAreas.h"
#include "ZevaAreasUi/JnUiGRVPrompt.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomDisplayManager.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "kvcore/KvEdInput.h"

#include <cwchar>
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"

namespace {
const wchar_t* const kAllKeyword = L"ZEVA_ALL_KW";
void prefixes() { ZevaDbAppQuantities::readPrefixFromReg(); }
void xrefMaps() { ZevaDbApp::updateXRefsData(); }
} // namespace

namespace zeva::areas::cmd {

void areaOptions() {
    if (!JnUiCmdAreas::editGuard()) return;
    prefixes();
    (void)JnUiCalcOptPropSheet::editOptions();
}

void areaGrv() {
    if (!JnUiCmdAreas::editGuard()) return;
    xrefMaps();
    zeva::areas::runPromptCommand(
        [] {
            JnUiGRVPrompt prompt;
            (void)prompt.doPrompt();
        },
        JnDbVolumeRoomDisplayManager::baseInstance());
}

void areaResetLabelGrips() {
    if (!JnUiCmdAreas::editGuard()) return;
    QzArray<KvDbObjectId> rooms;
    for (;;) {
        bool cancelled = false;
        const KvArray<KvDbObjectId> picked = selectObjects(1029, L"ZevaDbAreaRoom", &cancelled);
        if (cancelled) return;
        for (int i = 0; i < picked.length(); ++i) rooms.Add(picked[i]);
        if (!rooms.IsEmpty()) break;
    }
    KvGePoint3d first = KvGePoint3d::kOrigin, second = KvGePoint3d::kOrigin;
    const CString all = text(2018);
    ads_point corner = {0, 0, 0};
    for (;;) {
        (void)kvedInitGet(0, (all + L" _ " + kAllKeyword).GetString());
        const int rc = kvedGetPoint(nullptr, (L"\n" + text(1010) + L" [" + all + L"]: ").GetString(), corner);
        if (rc == RTCAN) return;
        if (rc == RTNONE) break;
        if (rc == RTKWORD) {
            wchar_t keyword[64] = {0};
            if (kvedGetInput(keyword, 64) == RTNORM && std::wcscmp(keyword, kAllKeyword) == 0) break;
            continue;
        }
        if (rc != RTNORM) continue;
        first = userToWorld(KvGePoint3d(corner[0], corner[1], corner[2]));
        for (;;) {
            ads_point other = {0, 0, 0};
            const int rc2 = kvedGetCorner(corner, (L"\n" + text(1012) + L": ").GetString(), other);
            if (rc2 == RTCAN) return;
            if (rc2 != RTNORM) continue;
            second = userToWorld(KvGePoint3d(other[0], other[1], other[2]));
            break;
        }
        break;
    }
    // Both corners at the origin reset every label grip of the rooms.
    JnDbAreaRoomManager::instance().updateDissectionLayout(rooms, first, second);
}

} // namespace zeva::areas::cmd
