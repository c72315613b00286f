// The resize layouts of the areas plug-in: every layout its code passes, laid over its
// template and grown by 100 x 80 pixels.
#include "../../base_ui/tests/ResizeLayoutCheck.h"

namespace {

class ResizeLayoutTest : public uitest::ResizeLayoutFixture {};

TEST_F(ResizeLayoutTest, EveryLayoutThePlugInPassesMovesOrGrowsItsControls) {
    const std::vector<uitest::LayoutCase> cases = {
        {103, 11067},  {104, 11044},  {105, 11059}, {106, 11060},  {1519, 1510},  {1520, 1011},  {1521, 1512},
        {1522, 1064},  {1523, 1035},  {1524, 1028}, {1525, 1008},  {1526, 1033},  {1527, 1503},  {1528, 1325},
        {1529, 1511},  {1530, 1507},  {1532, 1054}, {1533, 1061},  {1534, 1047},  {1535, 1052},  {1537, 1191},
        {1538, 1025},  {1539, 1056},  {1540, 1013}, {1541, 1005},  {1542, 1066},  {1544, 1023},  {1545, 1508},
        {1546, 1057},  {1551, 1547},  {1552, 1514}, {1560, 11068}, {1561, 11069}, {1562, 11070}, {1563, 11071},
        {1564, 11072}, {1565, 11073},
    };
    checkModule(L"ZevaAreasUi", ZEVA_SOURCE_ROOT "/areas_ui", "ZevaAreasUi.kvr", ZEVA_SOURCE_ROOT "/base_ui", cases);
}

} // namespace
