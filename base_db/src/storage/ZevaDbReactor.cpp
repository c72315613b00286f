// The recording database reactor and its holder.
#include "ZevaBaseDb/ZevaDbReactor.h"

#include "kvdb/KvDbDatabase.h"

KV_DEFINE_MEMBERS(ZevaDbReactor, KvDbDatabaseReactor)

ZevaDbReactor::ZevaDbReactor(ZevaDbReactorInstance* h) : holder(h) {}
ZevaDbReactor::~ZevaDbReactor() = default;

void ZevaDbReactor::objectAppended(const KvDbDatabase*, const KvDbObject* obj) { appended.append(obj->objectId()); }
void ZevaDbReactor::objectOpenedForModify(const KvDbDatabase*, const KvDbObject*) {}
void ZevaDbReactor::objectModified(const KvDbDatabase*, const KvDbObject* obj) {
    if (!modified.contains(obj->objectId())) modified.append(obj->objectId());
}
void ZevaDbReactor::objectErased(const KvDbDatabase*, const KvDbObject* obj, bool) {
    erased.append(obj->objectId());
    if (eraseCallback) eraseCallback();
}
void ZevaDbReactor::goodbye(const KvDbDatabase* db) {
    if (holder && holder->mDatabase == db) {
        holder->mDatabase = nullptr;
        holder->mDatabaseGone = true;
    }
}

ZevaDbReactorInstance::~ZevaDbReactorInstance() {
    if (mReactor && mDatabase) mDatabase->removeReactor(mReactor);
    delete mReactor;
}

ZevaDbReactorInstance::ZevaDbReactorInstance(ZevaDbReactorInstance&& o) noexcept { *this = std::move(o); }

ZevaDbReactorInstance& ZevaDbReactorInstance::operator=(ZevaDbReactorInstance&& o) noexcept {
    if (this == &o) return *this;
    if (mReactor && mDatabase) mDatabase->removeReactor(mReactor);
    delete mReactor;
    mReactor = o.mReactor;
    mDatabase = o.mDatabase;
    mDatabaseGone = o.mDatabaseGone;
    if (mReactor) mReactor->holder = this;
    o.mReactor = nullptr;
    o.mDatabase = nullptr;
    return *this;
}

Korv::ErrorStatus ZevaDbReactorInstance::createDatabaseReactor(KvDbDatabase* database) {
    if (!database) return Korv::eBadInput;
    if (mReactor) return ZevaDb::eReactorExists;
    mReactor = new ZevaDbReactor(this);
    database->addReactor(mReactor);
    mDatabase = database;
    mDatabaseGone = false;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbReactorInstance::eraseDatabaseReactor() {
    if (!mReactor) return Korv::eNothingThere;
    if (!mDatabase) {
        if (!mDatabaseGone) return Korv::eNothingThere;
        // Its drawing went away: the reactor has nothing left to watch.
        delete mReactor;
        mReactor = nullptr;
        return Korv::eOk;
    }
    mDatabase->removeReactor(mReactor);
    delete mReactor;
    mReactor = nullptr;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbReactorInstance::collect(KvArray<KvDbObjectId> ZevaDbReactor::*list, KvArray<KvDbObjectId>& ids,
                                                 bool reset) {
    if (!mReactor) return Korv::eNothingThere;
    ids = mReactor->*list;
    if (reset) {
        mReactor->appended.removeAll();
        mReactor->modified.removeAll();
        mReactor->erased.removeAll();
    }
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbReactorInstance::getLastObjectsAppended(KvArray<KvDbObjectId>& ids, bool reset) {
    return collect(&ZevaDbReactor::appended, ids, reset);
}
Korv::ErrorStatus ZevaDbReactorInstance::getObjectsModified(KvArray<KvDbObjectId>& ids, bool reset) {
    return collect(&ZevaDbReactor::modified, ids, reset);
}
Korv::ErrorStatus ZevaDbReactorInstance::getObjectsErased(KvArray<KvDbObjectId>& ids, bool reset) {
    return collect(&ZevaDbReactor::erased, ids, reset);
}
void ZevaDbReactorInstance::setFunctionMsgObjErased(void (*callback)()) {
    if (mReactor) mReactor->eraseCallback = callback;
}
