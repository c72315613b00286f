#pragma once
/// \file What every module's settings object shares beyond its own fields: typed opening of
/// module objects, the once-per-drawing migration rule and the build stamp on save.
#include "kvcore/KvApDocManager.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbObject.h"
#include "kvdb/KvDbTransactionManager.h"

namespace zeva {

/// Opens `id` as an object of class T through `opener` (direct or through a transaction): 16
/// null identifier, 46 (object closed again) another class (a proxy included), the opener's
/// status otherwise; `out` null on failure.
template <class T, class Opener>
[[nodiscard]] Korv::ErrorStatus openAs(T*& out, KvDbObjectId id, Opener opener) {
    out = nullptr;
    if (id.isNull()) return Korv::eNullId;
    KvDbObject* obj = nullptr;
    if (Korv::ErrorStatus es = opener(obj); es != Korv::eOk) return es;
    out = T::cast(obj);
    if (out == nullptr) {
        obj->close();
        return Korv::eWrongClass;
    }
    return Korv::eOk;
}

/// Opens `id` as an object of class T: 16 null identifier, 46 another class (a proxy
/// included), the open status otherwise; `out` null on failure.
template <class T>
[[nodiscard]] Korv::ErrorStatus openAs(T*& out, KvDbObjectId id, KvDb::OpenMode mode, bool openErased) {
    return openAs(out, id, [&](KvDbObject*& obj) { return kvdbOpenObject(obj, id, mode, openErased); });
}

/// Fetches `id` as an object of class T from its drawing's top transaction: 16 for a null
/// identifier, 3 without a transaction manager, 46 when it is not of T. A fetched object stays
/// with the transaction; it is never closed here.
template <class T>
[[nodiscard]] Korv::ErrorStatus openTransAs(T*& out, const KvDbObjectId& id, KvDb::OpenMode mode, bool openErased) {
    out = nullptr;
    if (id.isNull()) return Korv::eNullId;
    KvDbDatabase* db = id.database();
    KvDbTransactionManager* tm = db != nullptr ? db->transactionManager() : nullptr;
    if (tm == nullptr) return Korv::eBadInput;
    KvDbObject* obj = nullptr;
    if (Korv::ErrorStatus es = tm->getObject(obj, id, mode, openErased); es != Korv::eOk) return es;
    out = T::cast(obj);
    return out != nullptr ? Korv::eOk : Korv::eWrongClass;
}

/// The serial number of a drawing, 0 for none. Settings classes tell drawings apart by it, never
/// by address: a drawing made later at the address of a deleted one has a serial of its own.
inline uint64_t serialOf(const KvDbDatabase* database) { return database != nullptr ? database->serialNumber() : 0; }

/// The migration rule of a settings class: true (migrate now) the first time a drawing comes,
/// its serial remembered in `lastSerial`; false for the remembered drawing again; null forgets
/// it (false). A drawing made later at the address of a deleted one is migrated as the new
/// drawing it is.
inline bool firstMigrationOf(uint64_t& lastSerial, const KvDbDatabase* database) {
    if (database == nullptr) {
        lastSerial = 0;
        return false;
    }
    if (database->serialNumber() == lastSerial) return false;
    lastSerial = database->serialNumber();
    return true;
}

/// Stamps this build into the drawing's settings of class Vars while the drawing's document is
/// locked; a settings object that cannot be had, or fails while stamping (its changes are
/// cancelled), does not stop the save.
template <class Vars>
void stampBuild(KvDbDatabase* db) {
    if (db == nullptr) return;
    const KvAxDocLock lock(db);
    try {
        if (Vars* vars = Vars::get(KvDb::kForWrite, db)) {
            try {
                vars->setBuild();
                vars->close();
            } catch (...) {
                (void)vars->cancel();
            }
        }
    } catch (...) {
        // No settings object to stamp: the save goes on (see above).
    }
}

} // namespace zeva
