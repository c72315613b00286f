// The resize layouts of the tender plug-in: every layout its code passes, laid over its
// template and grown by 100 x 80 pixels.
#include "../../base_ui/tests/ResizeLayoutCheck.h"

namespace {

class ResizeLayoutTest : public uitest::ResizeLayoutFixture {};

TEST_F(ResizeLayoutTest, EveryLayoutThePlugInPassesMovesOrGrowsItsControls) {
    const std::vector<uitest::LayoutCase> cases = {
        {1059, 1024}, {1061, 1013},   {1062, 1023},   {1063, 10004},  {1064, 1026},   {1065, 1027},
        {1066, 1025}, {10013, 10006}, {10014, 10005}, {10015, 10007}, {10016, 10008}, {10017, 10009},
    };
    checkModule(L"ZevaGaebExportUi", ZEVA_SOURCE_ROOT "/tender_ui", "ZevaGaebExportUi.kvr", ZEVA_SOURCE_ROOT "/base_ui",
                cases);
}

} // namespace
