#pragma once
/// \file Installs a caller's progress meter in a service that steps one (the calculation
/// service, the room export) for one run, when the service has none, and takes it out again
/// however the run ends: a meter left behind by a run that threw would point into the caller's
/// gone frame at the next run.
class QzProgressMeter;

template <class Service>
class JnDbQntMeterScope {
public:
    JnDbQntMeterScope(Service& service, QzProgressMeter* meter)
        : mService(service), mInstalled(service.progressMeter() == nullptr) {
        if (mInstalled) mService.setProgressMeter(meter);
    }
    ~JnDbQntMeterScope() {
        if (mInstalled) mService.setProgressMeter(nullptr);
    }
    JnDbQntMeterScope(const JnDbQntMeterScope&) = delete;
    JnDbQntMeterScope& operator=(const JnDbQntMeterScope&) = delete;

private:
    Service& mService;
    bool mInstalled;
};
