#pragma once
/// \file Filing helpers shared by the module's persistent classes.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/ZevaDbFiling.h"
#include "ZevaBaseDb/ZevaDbSettingsSupport.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomData.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbObject.h"
#include "kvdb/KvDbTransactionManager.h"

class KvDbDwgFiler;

namespace zq {
/// The framework version every persistent object of the module files.
constexpr short kFrameworkVersion = zeva::kFrameworkVersion;
/// Writes the framework version and the object's own version; the status of the second write.
[[nodiscard]] ZEVA_QNTDB_API Korv::ErrorStatus writeVersions(KvDbDwgFiler* filer, short objectVersion);
/// Reads the framework version: above 80 301; 20 to 29 carry one bool that is dropped.
[[nodiscard]] ZEVA_QNTDB_API Korv::ErrorStatus readFrameworkVersion(KvDbDwgFiler* filer, short& frameworkVersion);
/// Reads the framework version (as readFrameworkVersion) and the object's own version (above `currentVersion`: 301).
[[nodiscard]] ZEVA_QNTDB_API Korv::ErrorStatus readVersions(KvDbDwgFiler* filer, short& frameworkVersion,
                                                            short& objectVersion, short currentVersion);
/// Reads a 16-bit count and refuses one that runs past the data (358); each
/// element takes at least `minBytesPerElement` bytes of the record.
[[nodiscard]] ZEVA_QNTDB_API Korv::ErrorStatus readCount16(KvDbDwgFiler* filer, unsigned& count,
                                                           unsigned minBytesPerElement);
/// The same for 32-bit counts.
[[nodiscard]] ZEVA_QNTDB_API Korv::ErrorStatus readCount32(KvDbDwgFiler* filer, unsigned& count,
                                                           unsigned minBytesPerElement);
/// Writes a 16-bit count; a list longer than 65535 fails the write (7) and
/// sets the filer status, so the record is never written with a wrapped count.
[[nodiscard]] ZEVA_QNTDB_API Korv::ErrorStatus writeCount16(KvDbDwgFiler* filer, size_t count);
/// Gives read attributes of kind 2 the index of their style's definition
/// again: an index the style still defines stays; the ones left over take the
/// index of the first unused kind-2 definition of the same name (exact case).
ZEVA_QNTDB_API void relinkStyledAttributes(QzArray<JnDbAreaRoomData::FreeAttr>& attrs,
                                           QzArray<JnDbAreaRoomData::FreeAttr> styleAttrs);
/// Handle lists with a 16-bit count; a handle that does not read is not appended.
ZEVA_QNTDB_API void writeHandles16(KvDbDwgFiler* filer, const QzArray<KvDbHandle>& handles);
[[nodiscard]] ZEVA_QNTDB_API Korv::ErrorStatus readHandles16(KvDbDwgFiler* filer, QzArray<KvDbHandle>& handles);
/// Writes `id` as a soft pointer, as the null identifier when it belongs to
/// another drawing than `owner` (objects of attached drawings are re-resolved).
ZEVA_QNTDB_API void writeOwnSoftPointer(KvDbDwgFiler* filer, const KvDbObjectId& id, const KvDbDatabase* owner);
/// The block of an external reference as the current drawing has it: `block`
/// when it still opens, else the block of the reference occurrence with the
/// reference handle `xrefHandle` (a reference attached again), which is also
/// stored in `block`; null when neither exists.
ZEVA_QNTDB_API KvDbObjectId currentXrefBlock(KvDbObjectId& block, const KvDbHandle& xrefHandle);
/// Resolves `handle` inside the attached drawing of the external-reference
/// block `xrefBlock` when that reference is resolved; null otherwise.
ZEVA_QNTDB_API KvDbObjectId resolveInXref(const KvDbObjectId& xrefBlock, const KvDbHandle& handle);

/// The own fields of the area room and room group styles: versions, extended
/// description and free attributes (name, value, index, type). Reading takes
/// the fields over only when the whole record was read.
[[nodiscard]] ZEVA_QNTDB_API Korv::ErrorStatus
writeAreaStyleFields(KvDbDwgFiler* filer, const QelRmCString& description,
                     const QzArray<JnDbAreaRoomData::FreeAttr>& attributes);
[[nodiscard]] ZEVA_QNTDB_API Korv::ErrorStatus readAreaStyleFields(KvDbDwgFiler* filer, KvDbDatabase* db,
                                                                   QelRmCString& description,
                                                                   QzArray<JnDbAreaRoomData::FreeAttr>& attributes);

/// Opens `id` as an object of class T through `opener` (direct or through a
/// transaction): 16 for a null identifier, 46 (object closed again) when it
/// is not of T; `out` is null on every failure.
template <class T, class Opener>
[[nodiscard]] Korv::ErrorStatus openAs(T*& out, KvDbObjectId id, Opener opener) {
    return zeva::openAs(out, id, opener);
}

/// Fetches `id` as an object of class T from its drawing's top transaction: 16
/// for a null identifier, 3 without a transaction manager, 46 when it is not of
/// T. A fetched object stays with the transaction; it is never closed here.
template <class T>
[[nodiscard]] Korv::ErrorStatus openTransAs(T*& out, const KvDbObjectId& id, KvDb::OpenMode mode, bool openErased) {
    return zeva::openTransAs(out, id, mode, openErased);
}
} // namespace zq
