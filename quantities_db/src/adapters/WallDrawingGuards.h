#pragma once
// Scoped changes of the drawing a wall measure may make for the time of a host query:
// relation updates suspended, a wall's clean-up switched off. Each is undone when its
// guard ends, on every path.
#include "kvdb/KvDbDatabase.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelObjRelGraph.h"

namespace wallsupport {

// Suspends the drawing's relation updates for a scope unless they are suspended already.
class UpdateSuspension {
public:
    explicit UpdateSuspension(KvDbDatabase* db) : mGraph(QelObjRelGraph::graphOf(db)) {
        mMine = mGraph != nullptr && !mGraph->isSuspended();
        if (mMine) mGraph->suspend();
    }
    ~UpdateSuspension() {
        if (mMine) mGraph->resume();
    }
    UpdateSuspension(const UpdateSuspension&) = delete;
    UpdateSuspension& operator=(const UpdateSuspension&) = delete;

private:
    QelObjRelGraph* mGraph;
    bool mMine = false;
};

// Switches a wall's automatic clean-up off for a computation and back on (with the host's
// recomputation from context and style) at the latest when the guard ends. The caller holds
// the wall open for read; the guard upgrades and downgrades that same open.
class CleanupSwitchedOff {
public:
    explicit CleanupSwitchedOff(QelDbWall* wall) : mWall(wall) {}
    ~CleanupSwitchedOff() { restore(); }
    CleanupSwitchedOff(const CleanupSwitchedOff&) = delete;
    CleanupSwitchedOff& operator=(const CleanupSwitchedOff&) = delete;

    void switchOff() {
        if (mWall->isCleanupOff() || mWall->upgradeOpen() != Korv::eOk) return;
        mWall->setCleanupOff(true);
        mSwitched = true;
        (void)mWall->downgradeOpen();
    }
    void restore() {
        if (!mSwitched) return;
        mSwitched = false;
        if (mWall->upgradeOpen() != Korv::eOk) return;
        mWall->setCleanupOff(false);
        QelDbWallStyle* style = nullptr;
        const bool styleOpen = kvdbOpenObject(style, mWall->styleId(), KvDb::kForRead) == Korv::eOk;
        (void)mWall->recomputeCleanup(styleOpen ? style : nullptr);
        if (styleOpen) (void)style->close();
        (void)mWall->downgradeOpen();
    }

private:
    QelDbWall* mWall;
    bool mSwitched = false;
};

} // namespace wallsupport
