#pragma once
/// \file The tender module's database reactor: it watches walls, slabs and roof slabs and
/// their styles, so that the plies of the materials assigned to them follow a style whose
/// components change (at once) and an object that gets another style (queued).
#include "ZevaBaseDb/QzArray.h"
#include "ZevaGaebExportDb/JnDbDataPlies.h"
#include "ZevaGaebExportDb/ZevaGaebExportRx.h"
#include "kvdb/KvDbObject.h"

class ZEVA_GAEBDB_API ZevaDbGaeReactor : public KvDbDatabaseReactor {
public:
    ZG_DECLARE_MEMBERS(ZevaDbGaeReactor);
    ZevaDbGaeReactor() = default;
    ~ZevaDbGaeReactor() override;

    /// Takes the snapshot (plies and style) of a watched object opened for write, once.
    void objectOpenedForModify(const KvDbDatabase* db, const KvDbObject* obj) override;
    /// Compares with the snapshot: a style's changed plies are followed at once, an object
    /// with another style is queued while the tender plug-in is loaded; the entry goes.
    void objectModified(const KvDbDatabase* db, const KvDbObject* obj) override;
    /// An erased object's entry goes; unerasing changes nothing.
    void objectErased(const KvDbDatabase* db, const KvDbObject* obj, bool erased = true) override;
    /// Drops the entries of a closing drawing (object or recorded style in it).
    void removeEntriesOfDatabase(const KvDbDatabase* database);

    /// Appends one entry (the three lists stay parallel); nothing for an id already watched.
    void addEntry(const KvDbObjectId& id, const KvDbObjectId& style, const JnDbDataPlies& plies);
    int entryCount() const { return mIds.length(); }

    /// Remembers a drawing the reactor was added to (removed from all of them at the end).
    void attachTo(KvDbDatabase* database);
    /// Removes the reactor from one drawing (a drawing that closes).
    void detachFrom(KvDbDatabase* database);
    void detachFromAll();
    bool isAttachedTo(KvDbDatabase* database) const;

private:
    int find(const KvDbObjectId& id) const;
    void removeEntry(int index);

    KvDbObjectIdArray mIds;
    KvDbObjectIdArray mStyles;
    QzArray<JnDbDataPlies> mPlies;
    QzArray<KvDbDatabase*> mDatabases;
};
