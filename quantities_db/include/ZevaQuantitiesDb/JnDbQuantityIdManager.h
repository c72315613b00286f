#pragma once
/// \file Quantity numbers of labelled objects, one per reference through which
/// the object is seen (its own drawing: the null reference), kept in the
/// object's extension dictionary. Here is what the module core reads and
/// writes; the labels and their conversions belong to the quantity records.
#include "ZevaBaseDb/QzDbObjectId.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"

class KvDbDatabase;
class KvDbObject;
class ZevaDbSurfaceIdRecord;

class ZEVA_QNTDB_API JnDbQuantityIdManager {
public:
    /// Name of the record in the extension dictionary.
    static const wchar_t* recordName() { return L"QUANTITYID_2003"; }
    /// Stores the number for the reference of `id` (its handle and path); the
    /// object is open for write. 15 without object.
    [[nodiscard]] static Korv::ErrorStatus writeQuantityIdXRecord(KvDbObject* object, const QzDbObjectId& id,
                                                                  unsigned int number);
    /// The number stored for the reference of `id`; 0 with it, 22 when none is
    /// stored, 15 without object. An empty name means recordName().
    [[nodiscard]] static Korv::ErrorStatus readQuantityIdXRecord(const KvDbObject* object, const QzDbObjectId& id,
                                                                 unsigned int& number, const wchar_t* name = L"");

    /// createQuantityId's answer for an object that is numbered already (26).
    static constexpr Korv::ErrorStatus kAlreadyNumbered = Korv::eNullPointer;
    /// The highest number; the counters wrap from it to 1.
    static constexpr unsigned int maxQuantityId() { return 4294967295u; }
    /// Takes the next quantity number from the drawing's counter (a counter of 0
    /// counts as 1): 124 without drawing, 15 without settings object.
    [[nodiscard]] static Korv::ErrorStatus allocateQuantityId(KvDbDatabase* database, unsigned int& number);
    /// The same on the counter of computed quantity records.
    [[nodiscard]] static Korv::ErrorStatus allocateInternalQuantityId(KvDbDatabase* database, unsigned int& number);
    /// Gives the last quantity number back (when storing it failed).
    [[nodiscard]] static Korv::ErrorStatus releaseQuantityId(KvDbDatabase* database);
    /// Makes sure the object carries a quantity number for the reference of `id`:
    /// 0 when a number was stored, 26 when it had one (kept unless `forceNewNumber`).
    /// 15 without object, 124 without working drawing. Labels are not drawn here.
    [[nodiscard]] static Korv::ErrorStatus createQuantityId(KvDbObject* object, const QzDbObjectId& id,
                                                            bool forceNewNumber);
    /// Refreshes the drawing's quantity-number labels; there are none to refresh yet (0).
    [[nodiscard]] static Korv::ErrorStatus updateAllQuantityIds();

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
