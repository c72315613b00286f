#pragma once
/// \file A sequence of typed values in one xrecord, read and written the way a
/// filer reads and writes fields. Reads and writes raise an `int` exception
/// carrying the item counter at the failing item; load and save answer statuses.
///
/// Items: short 280; int 70 (16 bits kept); unsigned long 90; double 40;
/// bool 290; text 1; identifier 330 (a null identifier is stored as the block
/// table of the working drawing and read back as null); 2D/3D points, vectors
/// and scales 2/3 × 40; matrix 12 × 40 (rows 0 to 2); curve 280 then points;
/// identifier arrays 70 count then 330 items; int arrays 70 count then 70 items
/// (at most 32,767 elements); lists of object kinds as their database codes.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObjectId.h"
#include "kvdb/resbuf.h"
#include "mfcx/CString.h"
#include "mfcx/collections.h"
#include "qelbase/QelRmCString.h"

class KvGeCurve3d;
class KvGeMatrix3d;
class KvGePoint2d;
class KvGePoint3d;
class KvGeScale2d;
class KvGeScale3d;
class KvGeVector2d;
class KvGeVector3d;

class ZEVA_BASEDB_API QzVoDRecord {
public:
    explicit QzVoDRecord(const KvDbObjectId& xrecordId);
    /// Copies are deep: each copy owns its own chain, positioned like the original.
    QzVoDRecord(const QzVoDRecord& other);
    QzVoDRecord& operator=(const QzVoDRecord& other);
    /// Releases a chain that was loaded or written and not saved.
    virtual ~QzVoDRecord();

    /// Reads the xrecord's items and rewinds. 15 when the xrecord cannot be
    /// opened; fills an empty name with the key the xrecord is filed under.
    [[nodiscard]] Korv::ErrorStatus load();
    /// Replaces the xrecord's items by the written chain and empties the record.
    /// 15 with nothing written or when the xrecord cannot be opened (the chain is kept).
    [[nodiscard]] Korv::ErrorStatus save();

    // The item reads and writes are not [[nodiscard]]: they fail by throwing
    // (caught by the callers' load and save), and answer eOk otherwise; only
    // the curve read reports the end of the items as a status.
    Korv::ErrorStatus read(short& v);
    Korv::ErrorStatus read(int& v);
    Korv::ErrorStatus read(unsigned long& v);
    Korv::ErrorStatus read(double& v);
    Korv::ErrorStatus read(bool& v);
    /// `capacity` counts characters with the terminator; a capacity of 0 or less
    /// is refused (exception); a longer text is cut to capacity - 1 characters.
    Korv::ErrorStatus read(wchar_t* buffer, int capacity);
    /// Reads through a buffer of 1024 characters (texts up to 1023 come whole).
    Korv::ErrorStatus read(CString& v);
    Korv::ErrorStatus read(KvDbObjectId& v);
    Korv::ErrorStatus read(KvGePoint2d& v);
    Korv::ErrorStatus read(KvGePoint3d& v);
    Korv::ErrorStatus read(KvGeScale2d& v);
    Korv::ErrorStatus read(KvGeScale3d& v);
    Korv::ErrorStatus read(KvGeVector2d& v);
    Korv::ErrorStatus read(KvGeVector3d& v);
    Korv::ErrorStatus read(KvGeMatrix3d& v);
    /// 15 (no exception) when no item is left; a new curve the caller owns for
    /// types 11 and 23; the pointer unchanged for other types.
    [[nodiscard]] Korv::ErrorStatus read(KvGeCurve3d*& v);
    Korv::ErrorStatus read(KvArray<KvDbObjectId>& v);
    Korv::ErrorStatus read(QzArray<int>& v);
    /// Object kinds (stored as database codes; unknown codes are dropped).
    Korv::ErrorStatus read(CList<int, int>& kinds);

    Korv::ErrorStatus write(short v);
    Korv::ErrorStatus write(int v);
    Korv::ErrorStatus write(unsigned long v);
    Korv::ErrorStatus write(double v);
    Korv::ErrorStatus write(bool v);
    Korv::ErrorStatus write(const wchar_t* v);
    Korv::ErrorStatus write(const KvDbObjectId& v);
    Korv::ErrorStatus write(const KvGePoint2d& v);
    Korv::ErrorStatus write(const KvGePoint3d& v);
    Korv::ErrorStatus write(const KvGeScale2d& v);
    Korv::ErrorStatus write(const KvGeScale3d& v);
    Korv::ErrorStatus write(const KvGeVector2d& v);
    Korv::ErrorStatus write(const KvGeVector3d& v);
    Korv::ErrorStatus write(const KvGeMatrix3d& v);
    Korv::ErrorStatus write(KvGeCurve3d* v);
    /// Arrays over 32,767 elements raise the exception (the count is 16-bit).
    Korv::ErrorStatus write(const KvArray<KvDbObjectId>& v);
    Korv::ErrorStatus write(const QzArray<int>& v);
    Korv::ErrorStatus write(const CList<int, int>& kinds);

    void setName(QelRmCString name) { mName = name; }
    void setId(KvDbObjectId id) { mId = id; }
    QelRmCString& getName() { return mName; }
    const QelRmCString& getName() const { return mName; }
    KvDbObjectId& getId() { return mId; }
    const KvDbObjectId& getId() const { return mId; }
    /// The item counter (items completed so far).
    int counter() const { return mCounter; }

private:
    [[nodiscard]] Korv::ErrorStatus getQzNullObjectId();
    void releaseChain();
    void advance();
    void pushCounting(bool counts);
    void popCounting();
    void append(resbuf* item);
    resbuf* take(int code);
    void writeDoubles(const double* v, int n);
    void readDoubles(double* v, int n);
    friend struct QzVoDRecordComposite;

    KvDbObjectId mId;
    QelRmCString mName;
    resbuf* mHead = nullptr;
    resbuf* mEnd = nullptr;
    resbuf* mNew = nullptr;
    int64_t mEntityName[2] = {0, 0};
    QzArray<bool> mCounting;
    int mCounter = 0;
    Korv::ErrorStatus mLastStatus = Korv::eOk;
    KvDbObjectId mNullSubstitute;
};
