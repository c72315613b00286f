#pragma once
/// \file Switching the working drawing for a scope: the framework's functions
/// that take no drawing work on the working one, so code that works on a side
/// drawing makes it the working drawing and puts the previous one back.
#include "kvbase/export.h"

class KvDbDatabase;

class KV_EXPORT QelWorkingDatabaseSwitch {
public:
    /// Makes `db` the working drawing (a null drawing leaves the working one).
    explicit QelWorkingDatabaseSwitch(KvDbDatabase* db);
    /// Puts back the drawing that was working before.
    ~QelWorkingDatabaseSwitch();
    QelWorkingDatabaseSwitch(const QelWorkingDatabaseSwitch&) = delete;
    QelWorkingDatabaseSwitch& operator=(const QelWorkingDatabaseSwitch&) = delete;

    KvDbDatabase* previous() const { return mPrevious; }

private:
    KvDbDatabase* mPrevious;
    bool mSwitched;
};
