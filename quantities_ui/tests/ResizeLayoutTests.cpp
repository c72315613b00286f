// The resize layouts of the quantities plug-in: every layout its code passes, laid over its
// template and grown by 100 x 80 pixels.
#include "../../base_ui/tests/ResizeLayoutCheck.h"

namespace {

class ResizeLayoutTest : public uitest::ResizeLayoutFixture {};

TEST_F(ResizeLayoutTest, EveryLayoutThePlugInPassesMovesOrGrowsItsControls) {
    const std::vector<uitest::LayoutCase> cases = {
        {1408, 1403}, {1409, 1015}, {1410, 1406}, {1411, 1002}, {1412, 1016}, {1413, 1004}, {1414, 1405},
        {1415, 1008}, {1416, 1009}, {1417, 1017}, {1418, 1010}, {1419, 1011}, {1420, 1012}, {1421, 1013},
    };
    checkModule(L"ZevaQuantitiesUi", ZEVA_SOURCE_ROOT "/quantities_ui", "ZevaQuantitiesUi.kvr",
                ZEVA_SOURCE_ROOT "/base_ui", cases);
}

} // namespace
