// Switching the working drawing for a scope.
#include "qelbase/QelWorkingDatabase.h"

#include "kvdb/KvDbHostApplicationServices.h"

QelWorkingDatabaseSwitch::QelWorkingDatabaseSwitch(KvDbDatabase* db)
    : mPrevious(kvdbHostApplicationServices()->workingDatabase()), mSwitched(db != nullptr) {
    if (mSwitched) kvdbHostApplicationServices()->setWorkingDatabase(db);
}

QelWorkingDatabaseSwitch::~QelWorkingDatabaseSwitch() {
    if (mSwitched) kvdbHostApplicationServices()->setWorkingDatabase(mPrevious);
}
