#pragma once
/// \file Scope guards of the room runs: whatever a run switches on (room caches, the
/// facet deviation, the framework's run switch, the progress meter, open records)
/// is switched back on every way out, early returns and exceptions included.
#include "ZevaQuantitiesDb/JnDbQntRoomCalculationManager.h"

class QzProgressMeter;

namespace roomcalc {

/// Switches the room caches on when they are off, and off again at the end.
class RoomCachesScope {
public:
    explicit RoomCachesScope(JnDbQntRoomCalculationManager& manager)
        : mManager(manager), mSwitched(!manager.roomCachesActive()) {
        if (mSwitched) (void)mManager.activateRoomBodyCaches();
    }
    ~RoomCachesScope() {
        if (mSwitched) (void)mManager.deactivateRoomBodyCaches();
    }
    RoomCachesScope(const RoomCachesScope&) = delete;
    RoomCachesScope& operator=(const RoomCachesScope&) = delete;

private:
    JnDbQntRoomCalculationManager& mManager;
    bool mSwitched;
};

/// The working drawing's facet deviation; false when its faceting settings do not open.
bool readFacetDeviation(double& deviation);
/// Sets it; false when the faceting settings do not open.
bool writeFacetDeviation(double deviation);

/// Sets the facet segments for the run and puts the deviation found back at the end.
class FacetSegmentsScope {
public:
    FacetSegmentsScope(JnDbQntRoomCalculationManager& manager, int segments) : mSaved(readFacetDeviation(mDeviation)) {
        manager.setFacetSegments(segments);
    }
    ~FacetSegmentsScope() {
        if (mSaved) (void)writeFacetDeviation(mDeviation);
    }
    FacetSegmentsScope(const FacetSegmentsScope&) = delete;
    FacetSegmentsScope& operator=(const FacetSegmentsScope&) = delete;

private:
    double mDeviation = 0.0;
    bool mSaved;
};

/// The framework's run switch on for the scope.
class RunSwitchScope {
public:
    RunSwitchScope();
    ~RunSwitchScope();
    RunSwitchScope(const RunSwitchScope&) = delete;
    RunSwitchScope& operator=(const RunSwitchScope&) = delete;
};

/// A flag set for the scope and put back at its end.
class FlagScope {
public:
    FlagScope(bool& flag, bool value) : mFlag(flag), mOld(flag) { mFlag = value; }
    ~FlagScope() { mFlag = mOld; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& mFlag;
    bool mOld;
};

/// Closes an open record at the end of the scope.
template <class T>
class ClosedOnExit {
public:
    explicit ClosedOnExit(T* object) : mObject(object) {}
    ~ClosedOnExit() {
        if (mObject != nullptr) mObject->close();
    }
    ClosedOnExit(const ClosedOnExit&) = delete;
    ClosedOnExit& operator=(const ClosedOnExit&) = delete;

private:
    T* mObject;
};

/// The progress of one run (20 steps per room): started with the run's text, set to
/// its end and stopped when finished or left.
class RoomMeter {
public:
    RoomMeter(QzProgressMeter* meter, int total);
    ~RoomMeter() { finish(); }
    /// Sets the meter to the total and stops it (once).
    void finish();
    /// Advances a meter by `steps` (nothing for null).
    static void step(QzProgressMeter* meter, int steps);
    RoomMeter(const RoomMeter&) = delete;
    RoomMeter& operator=(const RoomMeter&) = delete;

private:
    QzProgressMeter* mMeter;
    int mTotal;
};

} // namespace roomcalc
