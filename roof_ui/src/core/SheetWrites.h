#pragma once
/// \file The writes a sheet makes while it shows (its preview's objects, records its pages read,
/// values brought up to date for it), in a transaction of the drawing: kept when the sheet is
/// OK'd, rolled back otherwise, also when the caller ends early. A sheet that is cancelled thus
/// leaves its drawing as it was: no undo step, and the same saved file. The placing commands run
/// whole in one, kept only when they placed something.
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbTransactionManager.h"

namespace zeva::roofui {
class SheetWrites {
public:
    explicit SheetWrites(KvDbDatabase* db) : mManager(db != nullptr ? db->transactionManager() : nullptr) {
        if (mManager != nullptr) (void)mManager->startTransaction();
    }
    ~SheetWrites() { finish(false); }
    /// Keeps the writes (`keep`) or rolls them back; nothing more happens after the first call.
    void finish(bool keep) {
        if (mManager == nullptr) return;
        // Neither can fail: the transaction started here is the innermost one.
        (void)(keep ? mManager->endTransaction() : mManager->abortTransaction());
        mManager = nullptr;
    }
    SheetWrites(const SheetWrites&) = delete;
    SheetWrites& operator=(const SheetWrites&) = delete;

private:
    KvDbTransactionManager* mManager;
};
} // namespace zeva::roofui
