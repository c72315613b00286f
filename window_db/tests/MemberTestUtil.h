#pragma once
// Fixture of the structural-member tests: the window module's fixture with a metre drawing.
#include <gtest/gtest.h>

#include "WindowTestUtil.h"
#include "qelarch/QelArchDispReps.h"
#include "qeldisplay/QelDispRepManager.h"
#include "volumod/Body.h"

struct MemberTest : WindowTest {
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_EQ(db->setMeasurement(KvDb::kMetric), Korv::eOk);
        ASSERT_EQ(db->setInsunits(6), Korv::eOk); // metres
    }
    /// The body's extents (lower and upper corner).
    static Volumod::Interval3d extents(const Volumod::Body& body) { return body.interval(); }
};

/// The member representations (registered when the host loads) brought into the working
/// drawing's display system (made when it has none).
struct MemberRepsInDrawing {
    explicit MemberRepsInDrawing(KvDbDatabase* db) {
        EXPECT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db), Korv::eOk);
    }
    MemberRepsInDrawing(const MemberRepsInDrawing&) = delete;
    MemberRepsInDrawing& operator=(const MemberRepsInDrawing&) = delete;
};
