#pragma once
// What an object of a drawing files, item by item, as text: a drawing saved in
// another form and read back keeps every field when the lists compare equal.
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "ZevaBaseDbTesting/TapeFiler.h"
#include "kvbase/strings.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbObject.h"

namespace filedfields {

// One item of a filed tape as text; identifiers by their handle, which a DXF file keeps.
inline std::string itemText(const std::any& a) {
    auto num = [](auto v) { return std::to_string(v); };
    if (auto* v = std::any_cast<bool>(&a)) return "bool " + num(*v);
    if (auto* v = std::any_cast<Korv::Boolean>(&a)) return "Boolean " + num(*v);
    if (auto* v = std::any_cast<Korv::Int8>(&a)) return "i8 " + num(*v);
    if (auto* v = std::any_cast<Korv::UInt8>(&a)) return "u8 " + num(*v);
    if (auto* v = std::any_cast<Korv::Int16>(&a)) return "i16 " + num(*v);
    if (auto* v = std::any_cast<Korv::UInt16>(&a)) return "u16 " + num(*v);
    if (auto* v = std::any_cast<Korv::Int32>(&a)) return "i32 " + num(*v);
    if (auto* v = std::any_cast<Korv::UInt32>(&a)) return "u32 " + num(*v);
    if (auto* v = std::any_cast<Korv::Int64>(&a)) return "i64 " + num(*v);
    if (auto* v = std::any_cast<Korv::UInt64>(&a)) return "u64 " + num(*v);
    if (auto* v = std::any_cast<double>(&a)) return "double " + num(*v);
    if (auto* v = std::any_cast<std::wstring>(&a)) return "text " + kv::toUtf8(*v);
    if (auto* v = std::any_cast<KvDbHandle>(&a)) return "handle " + num(v->value());
    if (auto* v = std::any_cast<KvDbSoftPointerId>(&a)) return "soft " + num(KvDbObjectId(*v).handle().value());
    if (auto* v = std::any_cast<KvDbHardPointerId>(&a)) return "hard " + num(KvDbObjectId(*v).handle().value());
    if (auto* v = std::any_cast<KvDbSoftOwnershipId>(&a)) return "soft owner " + num(KvDbObjectId(*v).handle().value());
    if (auto* v = std::any_cast<KvDbHardOwnershipId>(&a)) return "hard owner " + num(KvDbObjectId(*v).handle().value());
    if (auto* v = std::any_cast<KvGePoint2d>(&a)) return "p2 " + num(v->x) + " " + num(v->y);
    if (auto* v = std::any_cast<KvGePoint3d>(&a)) return "p3 " + num(v->x) + " " + num(v->y) + " " + num(v->z);
    if (auto* v = std::any_cast<KvGeVector2d>(&a)) return "v2 " + num(v->x) + " " + num(v->y);
    if (auto* v = std::any_cast<KvGeVector3d>(&a)) return "v3 " + num(v->x) + " " + num(v->y) + " " + num(v->z);
    if (auto* v = std::any_cast<KvGeScale3d>(&a)) return "s3 " + num(v->sx) + " " + num(v->sy) + " " + num(v->sz);
    return std::string("unknown ") + a.type().name();
}

// What the object files as for a drawing file, item by item; a last item
// "status N" when it fails (empty when the object does not open).
inline std::vector<std::string> filedFields(const KvDbObjectId& id) {
    std::vector<std::string> out;
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return out;
    TapeFiler tape(KvDb::kFileFiler);
    const Korv::ErrorStatus es = object->dwgOutFields(&tape);
    object->close();
    for (const std::any& item : tape.tape) out.push_back(itemText(item));
    if (es != Korv::eOk) out.push_back("status " + std::to_string(static_cast<int>(es)));
    return out;
}

// An object of a drawing found by its handle: its class and what it files (both empty
// when there is no such object or it does not open).
struct FiledObject {
    std::wstring className;
    std::vector<std::string> fields;
};

inline FiledObject filedObject(KvDbDatabase* db, const KvDbHandle& handle) {
    FiledObject out;
    KvDbObjectId id;
    KvDbObject* object = nullptr;
    if (db->getKvDbObjectId(id, false, handle) != Korv::eOk || kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk)
        return out;
    out.className = object->isA()->name();
    object->close();
    out.fields = filedFields(id);
    return out;
}

// Saves the drawing as the DXF file `path` and reads the file back into a new drawing,
// which becomes `db` and the working drawing; the status of the first step that fails.
inline Korv::ErrorStatus dxfRoundTrip(std::unique_ptr<KvDbDatabase>& db, const std::wstring& path) {
    if (Korv::ErrorStatus es = db->dxfOut(path.c_str()); es != Korv::eOk) return es;
    std::unique_ptr<KvDbDatabase> back(new KvDbDatabase(false, true));
    if (Korv::ErrorStatus es = back->dxfIn(path.c_str()); es != Korv::eOk) return es;
    kvdbHostApplicationServices()->setWorkingDatabase(back.get());
    db = std::move(back);
    return Korv::eOk;
}

} // namespace filedfields
