#pragma once
/// \file The tender module's database reactor: the objects whose material plies wait
/// for an update, dropped when their drawing closes.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaGaebExportDb/JnDbDataPlies.h"
#include "ZevaGaebExportDb/ZevaGaebExportRx.h"
#include "kvdb/KvDbObject.h"

class ZEVA_GAEBDB_API ZevaDbGaeReactor : public KvDbDatabaseReactor {
public:
    ZG_DECLARE_MEMBERS(ZevaDbGaeReactor);
    ZevaDbGaeReactor() = default;
    ~ZevaDbGaeReactor() override;

    void addPending(const KvDbObjectId& id, const KvDbObjectId& other, const JnDbDataPlies& plies);
    /// Removes, last to first, every pending entry whose object belongs to `database`.
    void removePending(KvDbDatabase* database);
    int pendingCount() const { return mIds.length(); }

    /// Remembers a drawing the reactor was added to (removed from all of them at the end).
    void attachTo(KvDbDatabase* database);
    /// Removes the reactor from one drawing (a drawing that closes).
    void detachFrom(KvDbDatabase* database);
    void detachFromAll();
    bool isAttachedTo(KvDbDatabase* database) const;

private:
    KvDbObjectIdArray mIds;
    KvDbObjectIdArray mOtherIds;
    QzArray<JnDbDataPlies> mPlies;
    QzArray<KvDbDatabase*> mDatabases;
};
