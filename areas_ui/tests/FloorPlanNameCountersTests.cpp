// The counters that number new floor-plan rows continue above the numbers the
// existing rows' names carry, kind by kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AreasUiTestSupport.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaQuantitiesDb/JnDbAreaFloorData.h"

namespace {

using areastest::AreasHostTest;
using FloorPlanNameCountersTest = AreasHostTest;

std::wstring prefix(unsigned id) { return zeva::areas::text(id).GetString(); }

struct Counters {
    int polyline, contour, wall, column, unit, curtainWall, assembly, member;
    bool operator==(const Counters& o) const {
        return polyline == o.polyline && contour == o.contour && wall == o.wall && column == o.column &&
               unit == o.unit && curtainWall == o.curtainWall && assembly == o.assembly && member == o.member;
    }
};

Counters countersAfter(const std::vector<std::wstring>& names) {
    JnUiAreasDialogManager& dialogs = JnUiAreasDialogManager::instance();
    for (int* c : {&dialogs.polylineCounter, &dialogs.contourCounter, &dialogs.wallCounter, &dialogs.columnCounter,
                   &dialogs.curtainWallUnitCounter, &dialogs.curtainWallCounter, &dialogs.windowAssemblyCounter,
                   &dialogs.memberCounter})
        *c = 99; // left from an earlier pick: replaced, never kept
    QzArray<JnDbFloorPlanAreaDwgData> records;
    for (const std::wstring& name : names) {
        JnDbFloorPlanAreaDwgData record;
        record.name = name.c_str();
        records.Add(record);
    }
    dialogs.initNameCounters(records);
    return {dialogs.polylineCounter,       dialogs.contourCounter,         dialogs.wallCounter,
            dialogs.columnCounter,         dialogs.curtainWallUnitCounter, dialogs.curtainWallCounter,
            dialogs.windowAssemblyCounter, dialogs.memberCounter};
}

TEST_F(FloorPlanNameCountersTest, EachKindCountsOnFromItsHighestNumber) {
    const std::wstring poly = prefix(5011), contour = prefix(5053), wall = prefix(5052), column = prefix(5012),
                       unit = prefix(5066), curtain = prefix(5065), assembly = prefix(5067), member = prefix(5060);
    ASSERT_EQ(unit.rfind(curtain, 0), 0u) << "the unit's prefix begins with the curtain wall's";
    const struct {
        std::vector<std::wstring> names;
        Counters expected;
    } rows[] = {
        {{}, {1, 1, 1, 1, 1, 1, 1, 1}},
        {{poly + L"_3", poly + L"_ 7 ", poly + L"_12a", poly + L"4"}, {8, 1, 1, 1, 1, 1, 1, 1}},
        {{contour + L"_9", contour + L"9"}, {1, 10, 1, 1, 1, 1, 1, 1}},
        {{wall + L"2_Beton", wall + L" 5 _Ziegel", wall + L"12", wall + L"0_Holz", wall + L"x_3"},
         {1, 1, 6, 1, 1, 1, 1, 1}},
        {{unit + L"4_Glas"}, {1, 1, 1, 1, 5, 1, 1, 1}},
        {{curtain + L"2_Pfosten", unit + L"1_Glas"}, {1, 1, 1, 1, 2, 3, 1, 1}},
        {{column + L"3_IPE", member + L"6_HEB", assembly + L"2_Band"}, {1, 1, 1, 4, 1, 1, 3, 7}},
        {{L"Other_5", L""}, {1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (size_t i = 0; i < sizeof(rows) / sizeof(rows[0]); ++i)
        EXPECT_TRUE(countersAfter(rows[i].names) == rows[i].expected) << "row " << i;
}

} // namespace
