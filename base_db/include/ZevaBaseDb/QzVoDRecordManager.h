#pragma once
/// \file Small typed values in named xrecords of an object's extension
/// dictionary: storing, finding, reading, patching and removing the xrecords,
/// and one append and one read operation per value type.
///
/// Item codes: 1 text, 40 real (and every coordinate), 70 16-bit, 90 32-bit,
/// 280 small integer, 290 boolean, 330 object identifier. A null identifier is
/// stored as the caller's substitute and read back as null.
#include <memory>

#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObjectId.h"
#include "kvdb/resbuf.h"

class KvDbObject;
class KvGeCurve3d;
class KvGeMatrix3d;
class KvGePoint2d;
class KvGePoint3d;
class KvGeScale2d;
class KvGeScale3d;
class KvGeVector2d;
class KvGeVector3d;

class ZEVA_BASEDB_API QzVoDRecordManager {
public:
    virtual ~QzVoDRecordManager();
    /// The manager, created on the first call and kept until the module unloads.
    static QzVoDRecordManager& instance();

    /// Files a new xrecord holding the chain under the key (replacing one of the
    /// same key). 15 without key, 6 without chain; lock, open and host statuses.
    [[nodiscard]] virtual Korv::ErrorStatus setXRecord(KvDbObject*& object, const resbuf* chain,
                                                       const wchar_t* key) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus setXRecord(const KvDbObjectId& id, const resbuf* chain,
                                                       const wchar_t* key) = 0;
    /// 15 without key; 137 when the object has no extension dictionary; else the
    /// status of the dictionary look-up (22 for a missing key).
    [[nodiscard]] virtual Korv::ErrorStatus getXRecordId(KvDbObject*& object, KvDbObjectId& result,
                                                         const wchar_t* key) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus getXRecordId(const KvDbObjectId& id, KvDbObjectId& result,
                                                         const wchar_t* key) = 0;
    virtual bool hasXRecord(KvDbObject*& object, const wchar_t* key) = 0;
    virtual bool hasXRecord(const KvDbObjectId& id, const wchar_t* key) = 0;
    /// A chain of several items replaces all stored items; a chain of one item
    /// replaces the item at `position` (the last one for a position at or past
    /// the end). Creates the xrecord when it is missing. 137 for an object or
    /// identifier that is not valid.
    [[nodiscard]] virtual Korv::ErrorStatus setXRecordAt(KvDbObject*& object, const int& position, const resbuf* chain,
                                                         const wchar_t* key) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus setXRecordAt(const KvDbObjectId& id, const int& position,
                                                         const resbuf* chain, const wchar_t* key) = 0;
    /// A copy of the stored items from `position` on (the last item for a position
    /// at or past the end); the caller releases it with kvutRelRb.
    [[nodiscard]] virtual Korv::ErrorStatus getXRecord(KvDbObject*& object, const int& position, resbuf*& result,
                                                       const wchar_t* key) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus getXRecord(const KvDbObjectId& id, const int& position, resbuf*& result,
                                                       const wchar_t* key) = 0;
    /// Erases the xrecord; 0 also when there is nothing to remove.
    [[nodiscard]] virtual Korv::ErrorStatus removeXRecord(KvDbObject*& object, const wchar_t* key) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus removeXRecord(const KvDbObjectId& id, const wchar_t* key) = 0;

    // ---- appending: each links new items behind `tail` and moves it ---------------
    [[nodiscard]] virtual Korv::ErrorStatus appendObjectId(resbuf*& tail, const KvDbObjectId& id,
                                                           const KvDbObjectId& nullSubstitute) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus appendObjectIds(resbuf*& tail, resbuf*& first,
                                                            const KvArray<KvDbObjectId>& ids,
                                                            const KvDbObjectId& nullSubstitute) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus appendBool(resbuf*& tail, bool value) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus appendInt32(resbuf*& tail, int32_t value) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus appendInt16(resbuf*& tail, int value) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus appendInt8(resbuf*& tail, int value) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus appendDouble(resbuf*& tail, double value) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus appendMatrix(resbuf*& first, resbuf*& tail, const KvGeMatrix3d& m) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus appendPoint3d(resbuf*& tail, const KvGePoint3d& p,
                                                          resbuf** first = nullptr) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus appendPoint2d(resbuf*& tail, const KvGePoint2d& p) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus appendVector3d(resbuf*& tail, const KvGeVector3d& v) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus appendVector2d(resbuf*& tail, const KvGeVector2d& v) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus appendScale3d(resbuf*& tail, const KvGeScale3d& s) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus appendScale2d(resbuf*& tail, const KvGeScale2d& s) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus appendCurve(resbuf*& tail, const KvGeCurve3d* curve) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus appendString(resbuf*& tail, const wchar_t* text) = 0;

    // ---- reading: each consumes the item under `cursor` and moves it on --------------
    /// 15 at the end of the chain, 50 for an item of another code (cursor kept).
    [[nodiscard]] virtual Korv::ErrorStatus readObjectId(resbuf*& cursor, KvDbObjectId& id,
                                                         const KvDbObjectId& nullSubstitute) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus readObjectIds(resbuf*& cursor, KvArray<KvDbObjectId>& ids,
                                                          const KvDbObjectId& nullSubstitute) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus readBool(resbuf*& cursor, bool& value) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus readInt32(resbuf*& cursor, int32_t& value) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus readInt16(resbuf*& cursor, int& value) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus readInt8(resbuf*& cursor, short& value) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus readDouble(resbuf*& cursor, double& value) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus readMatrix(resbuf*& cursor, KvGeMatrix3d& m) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus readPoint3d(resbuf*& cursor, KvGePoint3d& p) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus readPoint2d(resbuf*& cursor, KvGePoint2d& p) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus readVector3d(resbuf*& cursor, KvGeVector3d& v) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus readVector2d(resbuf*& cursor, KvGeVector2d& v) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus readScale3d(resbuf*& cursor, KvGeScale3d& s) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus readScale2d(resbuf*& cursor, KvGeScale2d& s) = 0;
    /// A new curve the caller owns (arc: type 11, line segment: type 23); other
    /// type numbers answer 0 and create nothing.
    [[nodiscard]] virtual Korv::ErrorStatus readCurve(resbuf*& cursor, KvGeCurve3d*& curve) = 0;
    /// Copies the text into the buffer; `capacity` counts characters with the
    /// terminator. A capacity of 0 or less is refused with 3 (cursor kept); a
    /// longer text is cut to capacity - 1 characters.
    [[nodiscard]] virtual Korv::ErrorStatus readString(resbuf*& cursor, wchar_t* buffer, int capacity) = 0;

protected:
    QzVoDRecordManager();

private:
    static std::unique_ptr<QzVoDRecordManager> mInstance;
};
