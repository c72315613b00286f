#pragma once
/// \file Installs a caller's progress meter in the calculation service for one collection, when
/// the service has none, and takes it out again however the collection ends: a meter left behind
/// by a collection that threw would point into the caller's gone frame at the next run.
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"

class JnDbQntMeterScope {
public:
    JnDbQntMeterScope(JnDbQntCalculationManager& manager, QzProgressMeter* meter)
        : mManager(manager), mInstalled(manager.progressMeter() == nullptr) {
        if (mInstalled) mManager.setProgressMeter(meter);
    }
    ~JnDbQntMeterScope() {
        if (mInstalled) mManager.setProgressMeter(nullptr);
    }
    JnDbQntMeterScope(const JnDbQntMeterScope&) = delete;
    JnDbQntMeterScope& operator=(const JnDbQntMeterScope&) = delete;

private:
    JnDbQntCalculationManager& mManager;
    bool mInstalled;
};
