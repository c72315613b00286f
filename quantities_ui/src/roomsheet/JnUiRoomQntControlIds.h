#pragma once
/// \file Page and control ids of the room quantities sheet shared by its pages,
/// the registry section of their dialog settings and the room calculation service.
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
#include "ZevaQuantitiesDb/JnDbQntRoomCalculationManager.h"

namespace zeva::quantities::room {
enum : unsigned {
    kMainPage = 1017,
    kSelectionPage = 1010,
    kRangePage = 1011,
    kQuantitiesPage = 1012,
    // main page
    kCalculate = 1069,
    kOutputButton = 1071,
    kRangeStyle = 1078,
    kOutputKind = 1079,
    kNameCombo = 1080,
    kDescription = 1081,
    kSaveAs = 1082,
    kDelete = 1083,
    kImportExport = 1084,
    kChooser = 1091,
    kOutputInfo = 1073,
    kRoomCount = 1089,
    kGroupCount = 1090,
    // selection page
    kRoomGrid = 1095,
    kGroupGrid = 1096,
    kSelectedGroups = 1085,
    kSelectedRooms = 1116,
    kPickRooms = 1060,
    kAllRooms = 1141,
    kClearSelection = 1087,
    // range page
    kRangeChooser = 1088,
    kRangeCombo = 1036,
    kRangeDescription = 1087,
    kRangeSaveAs = 1022,
    kRangeDelete = 1023,
    kRangeImportExport = 1024,
    kWallsSwitch = 1049,
    kFloorsSwitch = 1051,
    kSlabsSwitch = 1053,
    kCircumferenceSwitch = 1055,
    kFurnishingSwitch = 1057,
    kPricesSwitch = 1056,
    // quantities page
    kKindList = 1039,
    kHeight = 1025,
    kTotal = 1134,
    kGrid = 1114,
    kShowButton = 1018,
    kAddControl = 1019,
    kRoomNumbers = 1037,
    kRoomDescriptions = 1038,
    kHeightLabel = 1133,
    kTotalLabel = 1135,
    // sub-areas dialog and material dialog
    kSubAreasTemplate = 1013,
    kSubAreasGrid = 1137,
    kPickSubAreas = 1064,
    kMaterialTemplate = 1403,
    kMaterialList = 1028
};

/// Placements and column widths of the sheet, its grids and dialogs.
inline constexpr const wchar_t* kDialogSection = L"Room_Quantitities\\Dialog";

/// The room side of the calculation service (null when a stand-in without it is installed).
inline JnDbQntRoomCalculationManager* roomCalculations() {
    return dynamic_cast<JnDbQntRoomCalculationManager*>(&JnDbQntCalculationManager::instance());
}
} // namespace zeva::quantities::room
