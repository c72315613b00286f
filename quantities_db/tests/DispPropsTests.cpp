// Display properties of area rooms, room groups and floor areas.
#include "QntTestUtil.h"
#include "ZevaQuantitiesDb/ZevaDbDispProps.h"

namespace {
using DispPropsTest = QntTest;
} // namespace

TEST_F(DispPropsTest, NewAreaRoomPropertiesHaveTheirComponents) {
    ZevaDbDispPropsAreaRoom props;
    EXPECT_EQ(props.fieldCount(), 34);
    EXPECT_EQ(props.subAreasFieldCount(), 5);
}
