#pragma once
/// \file How lengths of one unit become lengths of another in a drawing: the
/// scaling description of the framework's unit change.
#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGeMatrix3d.h"

class KvDbBlockTableRecord;
class KvDbDatabase;
class KvDbObject;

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

    /// A scaling the description carries besides the unit change (a SCALE of
    /// the objects); the identity for a plain unit change.
    const KvGeMatrix3d& transform() const { return mTransform; }
    void setTransform(const KvGeMatrix3d& m) { mTransform = m; }
    /// The unit-only flag: set, lengths follow the unit change alone; clear (the
    /// default), the scale of transform() applies on top of it.
    bool isUnitOnly() const { return mUnitOnly; }
    void setUnitOnly(bool unitOnly) { mUnitOnly = unitOnly; }
    /// The factor lengths are multiplied by: scaleFactor(), times the scale of
    /// transform() unless the flag is set.
    double lengthFactor() const { return mUnitOnly ? mFactor : mFactor * mTransform.scale(); }

private:
    KvDbDatabase* mDb;
    int mFrom, mTo;
    bool mScaleAnnotation, mKeepDisplaySize, mValid = false, mUnitOnly = false;
    double mFactor = 1.0;
    KvGeMatrix3d mMatrix, mTransform;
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

// A unit-change run over a drawing, in this order: for each block record the
// collection of its objects and their preparation, then each object's scale
// step (on the object, open for write); once for the drawing the finish, the
// styles, and the end of the run.

/// The object collection of a unit change.
class KV_EXPORT QelScaleCollector {
public:
    /// The record's entities the run scales, in block order: architecture objects and
    /// the plain entities drawn with them, erased ones left out, none of another
    /// drawing (a resolved external reference lists the attached drawing's objects,
    /// which that drawing's own unit keeps). 3 for a null record.
    [[nodiscard]] Korv::ErrorStatus collect(const KvDbBlockTableRecord* record, KvDbObjectIdArray& ids) const;
};
/// The collector; null while the application services are not available.
[[nodiscard]] KV_EXPORT const QelScaleCollector* scaleCollector();
/// Gets the listed objects of `db` ready for their scale step: the layers that lock
/// any of them are unlocked for the run (each once) and remembered with the
/// drawing's run, so that no object stays unscaled for its layer. Objects of other
/// drawings and ids that do not open are passed over. 3 for an invalid description,
/// 124 without drawing; else 0.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus prepareScaleObjects(const KvDbObjectIdArray& ids, const QelScaleInfo& scale,
                                                              KvDbDatabase* db);
/// The per-object scale step on an object open for write: architecture and
/// framework objects by their scaleBy, linetypes by their dash and pattern lengths,
/// other entities by the description's matrix (the step of scaleObjects). 3 for
/// a null object or an invalid description; 45, and nothing changed, for an
/// object open only for read.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus scaleObject(KvDbObject* obj, const QelScaleInfo& scale);
/// Finishes the scaling of the drawing's objects: the layers the preparation
/// unlocked are locked again. 124 without drawing; else 0.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus finishScaleObjects(const QelScaleInfo& scale, KvDbDatabase* db);
/// Ends the run of the description's drawing: layers still unlocked for it (a run
/// that stopped before its finish) are locked again and the run is forgotten.
/// Nothing for a drawing without a run; always 0.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus endScaleRun(const QelScaleInfo& scale);
} // namespace qelbase
