// Tolerance scopes set and restore the host's tolerances and the modeler epsilon.

#include "ZevaBaseDb/QzTolerance.h"

#include <gtest/gtest.h>
#include <kvge/KvGeTol.h>
#include <volumod/Epsilon.h>


namespace {
struct Snapshot {
    double p, v, e;
    static Snapshot now() {
        return {KvGeContext::gTol.equalPoint(), KvGeContext::gTol.equalVector(), Volumod::gEpsAbs};
    }
};

// Puts the process's tolerances back after a test that sets its own, so that
// later tests in the same process measure with the usual ones.
struct KeepTolerances {
    const Snapshot saved = Snapshot::now();
    ~KeepTolerances() {
        KvGeContext::gTol.setEqualPoint(saved.p);
        KvGeContext::gTol.setEqualVector(saved.v);
        Volumod::setEpsAbs(saved.e);
    }
};

TEST(QzTolerance, NestedScopesRestoreExactly) {
    const KeepTolerances keep;
    // Odd starting values that a sloppy restore would round away.
    KvGeContext::gTol.setEqualPoint(3.3e-11);
    KvGeContext::gTol.setEqualVector(7.7e-13);
    Volumod::setEpsAbs(1.234567e-7);
    const Snapshot before = Snapshot::now();
    struct Level {
        double p, v, e;
    };
    const Level levels[] = {{1e-5, 1e-6, 1e-5}, {1e-4, 1e-7, 2e-5}, {1e-11, 1e-11, 1e-9}};
    {
        QzTolerance outer(nullptr, levels[0].p, levels[0].v, levels[0].e);
        EXPECT_EQ(KvGeContext::gTol.equalPoint(), 1e-5);
        EXPECT_EQ(KvGeContext::gTol.equalVector(), 1e-6);
        EXPECT_EQ(Volumod::gEpsAbs, 1e-5);
        {
            QzTolerance middle(nullptr, levels[1].p, levels[1].v, levels[1].e);
            {
                QzTolerance inner(nullptr, levels[2].p, levels[2].v, levels[2].e);
                EXPECT_EQ(KvGeContext::gTol.equalPoint(), 1e-11);
                EXPECT_EQ(Volumod::gEpsAbs, 1e-9);
            }
            EXPECT_EQ(KvGeContext::gTol.equalPoint(), 1e-4);
            EXPECT_EQ(KvGeContext::gTol.equalVector(), 1e-7);
            EXPECT_EQ(Volumod::gEpsAbs, 2e-5);
        }
        EXPECT_EQ(KvGeContext::gTol.equalPoint(), 1e-5);
    }
    const Snapshot after = Snapshot::now();
    EXPECT_EQ(after.p, before.p);
    EXPECT_EQ(after.v, before.v);
    EXPECT_EQ(after.e, before.e);
}

TEST(QzTolerance, DefaultScopeAndDebugSwitches) {
    const Snapshot before = Snapshot::now();
    {
        QzTolerance scope;
        EXPECT_EQ(KvGeContext::gTol.equalPoint(), 1e-5);
        EXPECT_EQ(KvGeContext::gTol.equalVector(), 1e-6);
        EXPECT_EQ(Volumod::gEpsAbs, 1e-5); // no working drawing: metres as they are
    }
    EXPECT_EQ(Snapshot::now().p, before.p);
    QzDbDialogDebugData& d = QzDbDebug::data();
    EXPECT_EQ(&d, &QzDbDebug::data());
    d.setPrintf(true);
    EXPECT_TRUE(QzDbDebug::data().getPrintf());
    EXPECT_FALSE(QzDbDebug::data().getProfiler());
    d.setPrintf(false);
}

} // namespace
