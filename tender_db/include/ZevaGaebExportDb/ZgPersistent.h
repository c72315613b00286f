#pragma once
/// \file What the filed classes of the tender export share: the typed open and the framework
/// versions; the version head around their own fields is the modules' shared one
/// (ZevaBaseDb/ZevaDbFiling.h).
#include "ZevaBaseDb/ZevaDbFiling.h"
#include "ZevaGaebExportDb/ZevaGaebExportDbApi.h"
#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbObject.h"
#include "kvdb/KvDbTransactionManager.h"

class KvDbDwgFiler;

namespace zg {

/// The framework versions of the filed classes: first filed with 20, filed with 80.
inline constexpr short kBirthVersion = 20;
inline constexpr short kClassVersion = zeva::kFrameworkVersion;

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
[[nodiscard]] Korv::ErrorStatus openTypedTrans(T*& out, const KvDbObjectId& id, KvDb::OpenMode mode, bool openErased) {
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
