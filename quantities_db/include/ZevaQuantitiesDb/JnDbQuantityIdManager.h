#pragma once
/// \file Quantity numbers of labelled objects, one per reference through which
/// the object is seen (its own drawing: the null reference), kept in the
/// object's extension dictionary. Here is what the module core reads and
/// writes; the labels and their conversions belong to the quantity records.
#include "ZevaBaseDb/QzDbObjectId.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"

class KvDbObject;
class ZevaDbSurfaceIdRecord;

class ZEVA_QNTDB_API JnDbQuantityIdManager {
public:
    /// Name of the record in the extension dictionary.
    static const wchar_t* recordName() { return L"QZ_QUANTITY_ID"; }
    /// Stores the number for the reference of `id` (its handle and path); the
    /// object is open for write. 15 without object.
    [[nodiscard]] static Korv::ErrorStatus writeQuantityIdXRecord(KvDbObject* object, const QzDbObjectId& id,
                                                                  unsigned int number);
    /// The number stored for the reference of `id`; 0 with it, 22 when none is
    /// stored, 15 without object. An empty name means recordName().
    [[nodiscard]] static Korv::ErrorStatus readQuantityIdXRecord(const KvDbObject* object, const QzDbObjectId& id,
                                                                 unsigned int& number, const wchar_t* name = L"");

    /// Name of an area room's surface-identifier record in its extension dictionary.
    static const wchar_t* surfaceIdStyleName() { return L"SURFACEID_2003"; }
    /// Opens the object's surface-identifier record in `mode` (the caller closes
    /// it): 3 without object, 44 object not open, else the look-up's status.
    [[nodiscard]] static Korv::ErrorStatus getSurfaceIdXRecord(KvDbObject* object, ZevaDbSurfaceIdRecord*& record,
                                                               KvDb::OpenMode mode);
    /// Makes an empty surface-identifier record for the object (open for write):
    /// 3 without object, 45 not open for write, 26 when it has one.
    [[nodiscard]] static Korv::ErrorStatus ensureSurfaceIdRecord(KvDbObject* object);
};
