/// \file The dialog manager's freeform and surface-tabulation defaults.
#include "ZevaBaseDb/QzDbFreeformData.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaRoofUi/JnUiCmdDormex.h"
#include "ZevaRoofUi/JnUiDormexDialogManager.h"

void JnUiDormexDialogManager::loadFreeformDefaults(QzLineToSolidData& data) {
    // Stored in millimetres like every other length of the settings.
    QzRegistry_ section(L"Freeform\\MWA", KvDb::kForRead, L"FREE_ROOF", true);
    (void)zeva::roofui::readRegistryDouble(section, "Width", data.mWidth, L"250");
    (void)zeva::roofui::readRegistryDouble(section, "Height", data.mHeight, L"1000");
}

void JnUiDormexDialogManager::saveFreeformDefaults(const QzLineToSolidData& data) {
    QzRegistry_ section(L"Freeform\\MWA", KvDb::kForWrite, L"FREE_ROOF", true);
    zeva::remembered(section.setDouble(L"Width", data.mWidth));
    zeva::remembered(section.setDouble(L"Height", data.mHeight));
}

void JnUiDormexDialogManager::saveSurftabDefaults(long pathResolution, long profileResolution) {
    QzRegistry_ section(L"Freeform\\MSA", KvDb::kForWrite, L"FREEFORM_MSA", false);
    zeva::remembered(section.setLong(L"PathResolution", pathResolution));
    zeva::remembered(section.setLong(L"ProfileResolution", profileResolution));
}
