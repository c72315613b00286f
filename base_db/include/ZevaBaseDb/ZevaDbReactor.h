#pragma once
/// \file A database reactor that records the objects appended, modified and
/// erased in one drawing until its owner collects them, and its holder.
#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "ZevaBaseDb/ZevaDbStatus.h"
#include "kvdb/KvDbObject.h"

class ZevaDbReactorInstance;

class ZEVA_BASEDB_API ZevaDbReactor : public KvDbDatabaseReactor {
public:
    KV_DECLARE_MEMBERS(ZevaDbReactor);
    explicit ZevaDbReactor(ZevaDbReactorInstance* holder = nullptr);
    ~ZevaDbReactor() override;

    void objectAppended(const KvDbDatabase* db, const KvDbObject* obj) override;
    void objectOpenedForModify(const KvDbDatabase* db, const KvDbObject* obj) override;
    void objectModified(const KvDbDatabase* db, const KvDbObject* obj) override;
    /// Records erasures and un-erasures alike, then calls the erase callback.
    void objectErased(const KvDbDatabase* db, const KvDbObject* obj, bool erased = true) override;
    /// The database goes away: the holder forgets it.
    void goodbye(const KvDbDatabase* db) override;

    KvArray<KvDbObjectId> appended{0, 8};
    KvArray<KvDbObjectId> modified{0, 8};
    KvArray<KvDbObjectId> erased{0, 8};
    void (*eraseCallback)() = nullptr;
    ZevaDbReactorInstance* holder = nullptr;
};

/// Owns one ZevaDbReactor attached to one drawing. The destructor detaches and
/// deletes the reactor, so a holder never leaves a reactor behind.
class ZEVA_BASEDB_API ZevaDbReactorInstance {
public:
    ZevaDbReactorInstance() = default;
    ~ZevaDbReactorInstance();
    /// Takes over the other holder's reactor (the other is left empty).
    ZevaDbReactorInstance(ZevaDbReactorInstance&& other) noexcept;
    ZevaDbReactorInstance& operator=(ZevaDbReactorInstance&& other) noexcept;
    ZevaDbReactorInstance(const ZevaDbReactorInstance&) = delete;
    ZevaDbReactorInstance& operator=(const ZevaDbReactorInstance&) = delete;

    /// 3 for a null database, ZevaDb::eReactorExists (39) when a reactor exists already; 0 attached.
    [[nodiscard]] Korv::ErrorStatus createDatabaseReactor(KvDbDatabase* database);
    /// 15 without reactor, or without database while its database lives; 0 when
    /// the reactor was detached and deleted.
    [[nodiscard]] Korv::ErrorStatus eraseDatabaseReactor();
    /// 15 without reactor (ids unchanged); otherwise ids copies the list and
    /// `reset` empties all three lists.
    [[nodiscard]] Korv::ErrorStatus getLastObjectsAppended(KvArray<KvDbObjectId>& ids, bool reset);
    [[nodiscard]] Korv::ErrorStatus getObjectsModified(KvArray<KvDbObjectId>& ids, bool reset);
    [[nodiscard]] Korv::ErrorStatus getObjectsErased(KvArray<KvDbObjectId>& ids, bool reset);
    /// Sets the reactor's erase callback; without a reactor nothing is kept.
    void setFunctionMsgObjErased(void (*callback)());

    ZevaDbReactor* reactor() const { return mReactor; }
    KvDbDatabase* database() const { return mDatabase; }

private:
    friend class ZevaDbReactor;
    [[nodiscard]] Korv::ErrorStatus collect(KvArray<KvDbObjectId> ZevaDbReactor::*list, KvArray<KvDbObjectId>& ids,
                                            bool reset);
    ZevaDbReactor* mReactor = nullptr;
    KvDbDatabase* mDatabase = nullptr;
    bool mDatabaseGone = false;
};
