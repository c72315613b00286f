/// \file The tender module's database reactor.
#include "ZevaGaebExportDb/ZevaDbGaeReactor.h"

#include "kvdb/KvDbDatabase.h"

ZG_DEFINE_NOCTOR(ZevaDbGaeReactor, L"KvDbDatabaseReactor")

ZevaDbGaeReactor::~ZevaDbGaeReactor() { detachFromAll(); }

void ZevaDbGaeReactor::addPending(const KvDbObjectId& id, const KvDbObjectId& other, const JnDbDataPlies& plies) {
    mIds.append(id);
    mOtherIds.append(other);
    mPlies.Add(plies);
}

void ZevaDbGaeReactor::removePending(KvDbDatabase* database) {
    if (database == nullptr) return;
    for (int i = mIds.length() - 1; i >= 0; --i) {
        if (mIds[i].database() != database) continue;
        mIds.removeAt(i);
        if (i < mOtherIds.length()) mOtherIds.removeAt(i);
        if (i < mPlies.GetSize()) mPlies.RemoveAt(i);
    }
}

void ZevaDbGaeReactor::attachTo(KvDbDatabase* database) {
    if (database == nullptr || isAttachedTo(database)) return;
    database->addReactor(this);
    mDatabases.Add(database);
}

void ZevaDbGaeReactor::detachFrom(KvDbDatabase* database) {
    const INT_PTR at = mDatabases.find(database);
    if (at < 0) return;
    database->removeReactor(this);
    mDatabases.RemoveAt(at);
}

void ZevaDbGaeReactor::detachFromAll() {
    for (KvDbDatabase* db : mDatabases) db->removeReactor(this);
    mDatabases.RemoveAll();
}

bool ZevaDbGaeReactor::isAttachedTo(KvDbDatabase* database) const { return mDatabases.find(database) >= 0; }
