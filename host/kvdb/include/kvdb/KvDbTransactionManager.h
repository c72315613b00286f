#pragma once
/// \file Transactions: objects obtained through a transaction stay open until
/// the outermost transaction ends; aborting restores every object changed,
/// removes objects appended and un-erases objects erased inside it.
#include <memory>

#include "kvdb/KvDbObject.h"

class KvDbDatabase;
struct KvDbTransactionImp;

class KV_EXPORT KvDbTransaction : public KvRxObject {
public:
    KV_DECLARE_MEMBERS(KvDbTransaction);
    ~KvDbTransaction() override;
    [[nodiscard]] Korv::ErrorStatus getObject(KvDbObject*& obj, KvDbObjectId id, KvDb::OpenMode mode,
                                              bool openErased = false);

    // Host internals.
    explicit KvDbTransaction(KvDbDatabase* db);
    KvDbTransactionImp* imp() const { return mImp.get(); }

private:
    std::unique_ptr<KvDbTransactionImp> mImp;
};

class KV_EXPORT KvDbTransactionManager : public KvRxObject {
public:
    KV_DECLARE_MEMBERS(KvDbTransactionManager);
    ~KvDbTransactionManager() override;

    KvDbTransaction* startTransaction();
    /// Ends the innermost transaction; 83 when none is active.
    [[nodiscard]] Korv::ErrorStatus endTransaction();
    /// Rolls the innermost transaction back; 83 when none is active.
    [[nodiscard]] Korv::ErrorStatus abortTransaction();
    int numActiveTransactions() const;
    KvDbTransaction* topTransaction() const;
    /// Opens the object inside the innermost transaction; 83 when none is
    /// active. The object stays open until the outermost transaction ends.
    [[nodiscard]] Korv::ErrorStatus getObject(KvDbObject*& obj, KvDbObjectId id, KvDb::OpenMode mode,
                                              bool openErased = false);
    /// Hands a new object (already added to the database) to the innermost
    /// transaction, which closes it at its end.
    [[nodiscard]] Korv::ErrorStatus addNewlyCreatedDBRObject(KvDbObject* obj, bool add = true);

    // Host internals.
    explicit KvDbTransactionManager(KvDbDatabase* db);
    void noteAppended(KvDbObject* obj);
    void noteErased(KvDbObject* obj, bool erasing);
    void noteWriteOpen(KvDbObject* obj);

private:
    KvDbDatabase* mDb;
    std::vector<std::unique_ptr<KvDbTransaction>> mStack;
    bool mAborting = false; // an abort is putting its objects back
};
