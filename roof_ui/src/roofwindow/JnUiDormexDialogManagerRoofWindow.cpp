/// \file The dialog manager's roof-window sheet and roof-window defaults.
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaRoofDb/JnDbRoofWindowData.h"
#include "ZevaRoofUi/JnUiDormexDialogManager.h"

bool JnUiDormexDialogManager::showRoofWindowSheet(int mode, JnDbRoofWindowData& /*data*/,
                                                  QzDbMaterialData& /*material*/) {
    mEditMode = mode;
    // The roof-window property sheet comes with the roof-window dialogs; until then the
    // sheet answers as if cancelled and the record stays as it was.
    return false;
}

void JnUiDormexDialogManager::saveRoofWindowDefaults(const JnDbRoofWindowData& data) {
    QzRegistry_ section(L"RoofWindow", KvDb::kForWrite, L"ROOFWINDOW", true);
    (void)section.setDouble(L"Width", data.width());
    (void)section.setDouble(L"Height", data.height());
    (void)section.setDouble(L"Rise", data.rise());
    (void)section.setDouble(L"ParapetDist", data.parapetDist());
    (void)section.setDouble(L"HeadDist", data.headDist());
    (void)section.setBool(L"FromParapet", data.fromParapet());
    (void)section.setBool(L"Free", data.free());
    (void)section.setShort(L"Justify", data.justify());
    (void)section.setShort(L"OpUppSide", data.opUppSide());
    (void)section.setShort(L"OpLowSide", data.opLowSide());
    (void)section.setBool(L"UseDrawnSize", data.useDrawnSize());
}
