// The run switch keeps its last value and records every setting.
#include <gtest/gtest.h>

#include "qelbase/QelRunSwitch.h"

TEST(QelRunSwitch, KeepsTheLastValueAndRecordsEachSetting) {
    QelRunSwitch::clearHistory();
    QelRunSwitch::set(1);
    EXPECT_EQ(QelRunSwitch::value(), 1);
    QelRunSwitch::set(0);
    EXPECT_EQ(QelRunSwitch::value(), 0);
    EXPECT_EQ(QelRunSwitch::history(), (std::vector<int>{1, 0}));
    QelRunSwitch::clearHistory();
    EXPECT_TRUE(QelRunSwitch::history().empty());
}
