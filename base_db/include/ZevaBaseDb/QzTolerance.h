#pragma once
/// \file Scoped tolerances for geometry work, and the module's debug switches.

#include "ZevaBaseDb/ZevaBaseDbApi.h"

class KvDbDatabase;

/// Sets the host's equal-point and equal-vector tolerances and the solid modeler's
/// absolute epsilon for its lifetime and puts the previous values back when it is
/// destroyed. Create it on the stack; nested scopes restore exactly what they found.
class ZEVA_BASEDB_API QzTolerance {
public:
    /// `db` null: the tolerances are taken as they are; otherwise they are scaled to
    /// the units of that drawing. The modeler epsilon is given in metres and converted
    /// into the working drawing's units.
    explicit QzTolerance(KvDbDatabase* db = nullptr, const double& pointTol = 1e-5, const double& vectorTol = 1e-6,
                         const double& modelerEpsMetres = 1e-5);
    virtual ~QzTolerance();
    QzTolerance(const QzTolerance&) = delete;
    QzTolerance& operator=(const QzTolerance&) = delete;

private:
    double mSavedEqualPoint;
    double mSavedEqualVector;
    double mSavedEpsAbs;
};

/// The two debug switches of the framework's dialogs.
class ZEVA_BASEDB_API QzDbDialogDebugData {
public:
    QzDbDialogDebugData() = default;
    ~QzDbDialogDebugData() {}
    QzDbDialogDebugData& operator=(const QzDbDialogDebugData& other) {
        mProfiler = other.mProfiler;
        mPrintf = other.mPrintf;
        return *this;
    }
    bool getProfiler() const { return mProfiler; }
    void setProfiler(bool on) { mProfiler = on; }
    bool getPrintf() const { return mPrintf; }
    void setPrintf(bool on) { mPrintf = on; }

private:
    bool mProfiler = false;
    bool mPrintf = false;
};

class ZEVA_BASEDB_API QzDbDebug {
public:
    /// The one process-wide switch set, created with both switches off on first use.
    static QzDbDialogDebugData& data();
};
