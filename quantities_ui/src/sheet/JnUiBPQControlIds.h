#pragma once
/// \file Page and control ids of the building-part sheet shared by its pages.
namespace zeva::quantities::bpq {
enum : unsigned {
    kMainPage = 1015,
    kSelCritPage = 1002,
    kSelGraphPage = 1016,
    kRangePage = 1004,
    kQuantitiesPage = 1008,
    kChooser = 1136,
    kCombo = 1099,
    kDescription = 1059,
    kSaveAs = 2050,
    kDelete = 1100,
    kImportExport = 1118,
    kByCriteria = 1101,
    kByPicking = 1102,
    kCalculate = 1046,
    kRunOutput = 1045,
    kSelection = 1077,
    kRange = 1103,
    kOutput = 1104,
    kOutputText = 1129,
    kShowElement = 1044,
    kRangeChooser = 1097
};
} // namespace zeva::quantities::bpq
