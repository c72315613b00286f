#pragma once
/// \file Small routines behind the areas service, the stamp fields and the
/// room export: named records of the module's dictionaries, registry texts
/// under narrow keys, the global areas record of the working drawing,
/// room-book styles by name and the export defaults of stamp components.
#include <string>

#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvdb/KvDbObject.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"

class KvDbBlockTableRecord;
class KvDbDatabase;
class KvDbEntity;
class KvGeMatrix3d;
class QelDbDispProps;
class QelDispComp;
class QzRegistry_;
class ZevaDbGlobalAreasRecord;
class ZevaIfAreas;

namespace qnt {
/// The full path stored as `registryValue` in the section "General" of the
/// user's settings; without one, the file named under the same key in the
/// defaults ini file (default `defaultName`) in the folder "support" beside
/// the module's folder, which is then stored for later calls. Empty when the
/// module's folder is unknown.
ZEVA_QNTDB_API std::wstring supportFilePath(const wchar_t* registryValue, const std::wstring& defaultName);
} // namespace qnt

namespace zq {
/// The record `name` of the module dictionary of class `dictClass` in the
/// working drawing; false for an empty name, a class without dictionary or a
/// missing record.
ZEVA_QNTDB_API bool findNamedRecord(ZevaIfAreas* service, KvRxClass* dictClass, const wchar_t* name, KvDbObjectId& id);
/// The registry text under an 8-bit key (ANSI code page), with a default.
ZEVA_QNTDB_API bool readRegistryText(QzRegistry_& reg, const char* key, CString& text, const CString& defaultText);
/// The entry `key` of the dictionary "QZ_GLOBAL_AREAS" of `db` (null: the
/// working drawing) open in `mode`: 124 without drawing, 137 without the
/// dictionary, the host's statuses otherwise (then `out` is unchanged).
[[nodiscard]] ZEVA_QNTDB_API Korv::ErrorStatus openGlobalAreasEntry(const wchar_t* key, KvDbObject*& out,
                                                                    KvDb::OpenMode mode, KvDbDatabase* db);
/// The same entry as an object of class T: 46 (and `out` unchanged) for another class.
template <class T>
[[nodiscard]] Korv::ErrorStatus openGlobalAreasEntryAs(const wchar_t* key, T*& out, KvDb::OpenMode mode,
                                                       KvDbDatabase* db) {
    KvDbObject* obj = nullptr;
    if (Korv::ErrorStatus es = openGlobalAreasEntry(key, obj, mode, db); es != Korv::eOk) return es;
    T* typed = T::cast(obj);
    if (typed == nullptr) {
        obj->close();
        return Korv::eWrongClass;
    }
    out = typed;
    return Korv::eOk;
}
/// The global areas record "HATCHING_INFO" of `db` (null: the working drawing), as above.
[[nodiscard]] ZEVA_QNTDB_API Korv::ErrorStatus openGlobalAreasRecord(ZevaDbGlobalAreasRecord*& record,
                                                                     KvDb::OpenMode mode, KvDbDatabase* db = nullptr);
/// The room-book style `name` of the drawing; a missing one is made as a copy
/// of the standard style. `id` is null when neither exists.
ZEVA_QNTDB_API void findOrCopyRoomBookStyle(const wchar_t* name, KvDbObjectId& id, KvDbDatabase* database);
/// A stamp component the room export copies gets a usable colour (by block
/// instead of none), linetype (by block) and layer ("0") for the drawing.
ZEVA_QNTDB_API void setStampExportComponentDefaults(QelDispComp* comp, KvDbDatabase* database);
/// Gives `target` the general properties of `source`: layer, colour, linetype
/// and its scale, lineweight and visibility (both open; target for write).
ZEVA_QNTDB_API void setPropertiesFrom(KvDbEntity* target, const KvDbEntity* source);
/// Fills `block` (open for write) with the twice-exploded geometry of
/// `entity`, each piece with the entity's general properties and moved by
/// `transform`. 15 when the first explosion does not start with an entity;
/// a piece that cannot be appended is dropped.
[[nodiscard]] ZEVA_QNTDB_API Korv::ErrorStatus appendExplodedEntity(ZevaIfAreas* service, KvDbBlockTableRecord* block,
                                                                    const KvDbEntity* entity,
                                                                    const KvGeMatrix3d& transform);
/// Display properties (open for write) whose components name layers of
/// another drawing take the layers of the same names in their own drawing;
/// 15 for properties in no drawing.
[[nodiscard]] ZEVA_QNTDB_API Korv::ErrorStatus updateDataToRealDatabase(QelDbDispProps* props);
} // namespace zq
