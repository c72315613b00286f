#pragma once
/// \file What the filed classes of the tender export share: the typed open, the
/// frame around their own fields in a drawing file (framework class version, data
/// version).
#include "ZevaGaebExportDb/ZevaGaebExportDbApi.h"
#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbObject.h"
#include "kvdb/KvDbTransactionManager.h"

class KvDbDwgFiler;

namespace zg {

/// The framework versions of the filed classes: first filed with 20, filed with 80.
inline constexpr short kBirthVersion = 20;
inline constexpr short kClassVersion = 80;

/// Writes the class version and `dataVersion`; the filer's status.
ZEVA_GAEBDB_API Korv::ErrorStatus writeFrame(KvDbDwgFiler* filer, short dataVersion);
/// Reads the class version (above 80: 301; 20 to 29 carry one boolean, dropped) and
/// the data version (above `currentData`: 301). The statuses of the reads are passed on.
ZEVA_GAEBDB_API Korv::ErrorStatus readFrame(KvDbDwgFiler* filer, short& classVersion, short& dataVersion,
                                            short currentData);

/// Opens `id` as a T: 16 null id, 46 (closed again) another class or a proxy, else
/// the open's status; `out` null on failure.
template <class T>
[[nodiscard]] Korv::ErrorStatus openTyped(T*& out, const KvDbObjectId& id, KvDb::OpenMode mode, bool openErased) {
    out = nullptr;
    if (id.isNull()) return Korv::eNullId;
    KvDbObject* object = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(object, id, mode, openErased); es != Korv::eOk) return es;
    out = T::cast(object);
    if (out == nullptr) {
        object->close();
        return Korv::eWrongClass;
    }
    return Korv::eOk;
}

/// The same through the top transaction of the id's drawing: 3 without a transaction
/// manager; an object of another class stays with the transaction.
template <class T>
[[nodiscard]] Korv::ErrorStatus openTypedTrans(T*& out, const KvDbObjectId& id, KvDb::OpenMode mode,
                                               bool openErased) {
    out = nullptr;
    if (id.isNull()) return Korv::eNullId;
    KvDbDatabase* db = id.database();
    KvDbTransactionManager* tm = db != nullptr ? db->transactionManager() : nullptr;
    if (tm == nullptr) return Korv::eBadInput;
    KvDbObject* object = nullptr;
    if (Korv::ErrorStatus es = tm->getObject(object, id, mode, openErased); es != Korv::eOk) return es;
    out = T::cast(object);
    return out == nullptr ? Korv::eWrongClass : Korv::eOk;
}

} // namespace zg
