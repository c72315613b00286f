#pragma once
/// \file Page and control ids of the room quantities sheet shared by its pages.
namespace zeva::quantities::room {
enum : unsigned {
    kMainPage = 1017, kSelectionPage = 1010, kRangePage = 1011, kQuantitiesPage = 1012,
    // main page
    kCalculate = 1069, kOutputButton = 1071, kRangeStyle = 1078, kOutputKind = 1079, kNameCombo = 1080,
    kDescription = 1081, kSaveAs = 1082, kDelete = 1083, kImportExport = 1084, kChooser = 1091, kOutputInfo = 1073,
    kRoomCount = 1089, kGroupCount = 1090,
    // selection page
    kRoomGrid = 1095, kGroupGrid = 1096, kSelectedGroups = 1085, kSelectedRooms = 1116,
    // range page
    kRangeChooser = 1088, kRangeCombo = 1036,
    // quantities page
    kKindList = 1039, kHeight = 1025, kTotal = 1134, kGrid = 1114, kShowButton = 1018, kAddControl = 1019,
    // sub-areas dialog and material dialog
    kSubAreasTemplate = 1013, kSubAreasGrid = 1137, kMaterialTemplate = 1403, kMaterialList = 1028
};
} // namespace zeva::quantities::room
