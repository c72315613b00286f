#pragma once
/// \file How lengths of one unit become lengths of another in a drawing: the
/// scaling description of the framework's unit change.
#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGeMatrix3d.h"

class KvDbDatabase;

class KV_EXPORT QelScaleInfo {
public:
    /// From `fromUnit` to `toUnit` (QelUnit::BuiltinUnits length codes) for the
    /// drawing. `scaleAnnotation` asks that annotation (text heights, linetype
    /// scales) be scaled too, `keepDisplaySize` that display sizes stay as they
    /// are; both are carried for the callers, the factor does not depend on them.
    /// A code that is no length unit gives the identity (isValid false).
    QelScaleInfo(KvDbDatabase* db, int fromUnit, int toUnit, bool scaleAnnotation = false,
                 bool keepDisplaySize = false);
    /// The uniform scaling by scaleFactor() about the origin.
    const KvGeMatrix3d& matrix() const { return mMatrix; }
    /// How many target units make one source unit (1000 from metre to millimetre).
    double scaleFactor() const { return mFactor; }
    bool isValid() const { return mValid; }
    int fromUnit() const { return mFrom; }
    int toUnit() const { return mTo; }
    KvDbDatabase* database() const { return mDb; }
    bool scaleAnnotation() const { return mScaleAnnotation; }
    bool keepDisplaySize() const { return mKeepDisplaySize; }

private:
    KvDbDatabase* mDb;
    int mFrom, mTo;
    bool mScaleAnnotation, mKeepDisplaySize, mValid = false;
    double mFactor = 1.0;
    KvGeMatrix3d mMatrix;
};


namespace qelbase {
/// The framework's list scaling for a unit change: each object of the list is
/// opened for write and scaled (architecture and framework objects by their
/// scaleBy, linetypes by their dash and pattern lengths, other entities by the
/// description's matrix); text and dimension styles are left to their callers,
/// which scale their own lengths. `mode` 0 scales everything listed (the only
/// mode); `notify` false closes the objects without modified notifications
/// (objects are closed normally either way in the stand-in). Objects that do
/// not open are skipped. 3 for an invalid description; else 0.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus scaleObjects(const KvDbObjectIdArray& ids, const QelScaleInfo& scale,
                                                       KvDbDatabase* db, int mode, bool notify);
} // namespace qelbase
