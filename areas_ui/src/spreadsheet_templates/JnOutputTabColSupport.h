#pragma once
// What the two halves of the table-column output share: the column layout of
// both calculation types, the resource texts, and the precisions of a run.
#include "ZevaAreasUi/JnOutputTabColTemplate.h"

namespace tabcol {

constexpr unsigned kTextHeadMarker = 8005;
constexpr unsigned kTextRoomTotal = 8011;
constexpr unsigned kTextSubtotal = 8014;
constexpr unsigned kTextReduction = 8015;
// What a reduction is taken of: a room's main area, or the main areas of a group's rooms.
constexpr unsigned kTextOfMainArea = 8077;
constexpr unsigned kTextOfMainAreas = 8078;
constexpr unsigned kTextWeighted = 8016;
constexpr unsigned kTextSheetTotal = 8025;
constexpr unsigned kTextUngrouped = 8026;
constexpr unsigned kTextFirstSheet = 8027;
constexpr unsigned kTextSecondSheet = 8028;
constexpr unsigned kTextFloorArea = 8029;
constexpr unsigned kTextTotal = 8030;
constexpr unsigned kTextUnreduced = 8049;
constexpr unsigned kTextFixedReduction = 8064;
constexpr unsigned kTextFloorArea2016 = 8074;
constexpr unsigned kTextTlff = 1825;
constexpr unsigned kTextTluf = 1826;

// Column indexes (A = 0).
constexpr int kColNumber = 0, kColDescription = 1, kColFloorFinish = 2, kColLevelLabel = 3, kColLevel = 4,
              kColAttrName = 5, kColAttrValue = 6, kColRoomType = 7, kColUsage = 8, kColDivision = 9,
              kColPerimeter = 10, kColEntry = 11;

// The three blocks right of column L. Calculation type 1 has no number columns.
struct Block {
    int number; ///< -1 without
    int label;
    int value;
};
struct Columns {
    Block floor, weighted, unreduced;
    int last;
};
inline Columns columnsOf(bool standard) {
    if (standard) return {{12, 13, 14}, {15, 16, 17}, {18, 19, 20}, 20};
    return {{-1, 12, 13}, {-1, 14, 15}, {-1, 16, 17}, 17};
}

// The precisions of the drawing: lengths, areas (the rounding step when rounding is
// on) and the area rounding type.
struct Precisions {
    double length = 2.0, area = 2.0, volume = 2.0;
    short rounding = 0;
};
Precisions precisions();

} // namespace tabcol
