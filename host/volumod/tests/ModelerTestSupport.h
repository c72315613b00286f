#pragma once
// What the modeler tests share: a fixture that leaves the modeler's tolerances and failure
// switches as it found them, and axis-aligned boxes by corner and size.
#include <gtest/gtest.h>

#include <volumod/Body.h>

namespace volumodtest {

struct ModelerTest : ::testing::Test {
    void SetUp() override { Volumod::resetEpsilons(); }
    void TearDown() override
    {
        Volumod::resetEpsilons();
        Volumod::testing::failNextBooleans(0);
        Volumod::testing::failNextSections(0);
    }
};

inline Volumod::Body box(double x, double y, double z, double dx, double dy, double dz)
{
    return Volumod::Body::box(Volumod::Point3d(x, y, z), Volumod::Vector3d(dx, dy, dz));
}

} // namespace volumodtest
