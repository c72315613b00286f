#pragma once
// Scopes that change the drawing only for the time of one measure and put it back on every
// path: the framework's per-drawing switch turned on, and a transaction that is always aborted.
#include "kvdb/KvDbTransactionManager.h"
#include "qelarch/QelBuildingComponents.h"

namespace qzadapters {

// Turns the framework's per-drawing switch on for a scope and off again if it was off.
class DrawingSwitchOn {
public:
    explicit DrawingSwitchOn(const KvDbDatabase* db) : mDb(db), mWasOn(qelarch::isDrawingSwitchOn(db)) {
        if (!mWasOn) qelarch::setDrawingSwitch(mDb, true);
    }
    ~DrawingSwitchOn() {
        if (!mWasOn) qelarch::setDrawingSwitch(mDb, false);
    }
    DrawingSwitchOn(const DrawingSwitchOn&) = delete;
    DrawingSwitchOn& operator=(const DrawingSwitchOn&) = delete;

private:
    const KvDbDatabase* mDb;
    bool mWasOn;
};

// A transaction that is always aborted; the object opened in it for write has its changes
// cancelled first.
class AbortedTransaction {
public:
    explicit AbortedTransaction(KvDbTransactionManager* tm) : mTm(tm) { mTm->startTransaction(); }
    ~AbortedTransaction() {
        if (mChanged != nullptr) (void)mChanged->cancel();
        (void)mTm->abortTransaction();
    }
    AbortedTransaction(const AbortedTransaction&) = delete;
    AbortedTransaction& operator=(const AbortedTransaction&) = delete;
    // The object opened for write inside the transaction; null when it cannot be, or is no T.
    template <class T>
    T* openForWrite(const KvDbObjectId& id) {
        KvDbObject* object = nullptr;
        if (mTm->getObject(object, id, KvDb::kForWrite) != Korv::eOk) return nullptr;
        mChanged = object;
        return T::cast(object);
    }

private:
    KvDbTransactionManager* mTm;
    KvDbObject* mChanged = nullptr;
};

} // namespace qzadapters
