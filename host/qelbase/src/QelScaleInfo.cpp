// The scaling description of a unit change.
#include "qelbase/QelScaleInfo.h"

#include "qelbase/QelUnit.h"

QelScaleInfo::QelScaleInfo(KvDbDatabase* db, int fromUnit, int toUnit, bool scaleAnnotation, bool keepDisplaySize)
    : mDb(db), mFrom(fromUnit), mTo(toUnit), mScaleAnnotation(scaleAnnotation), mKeepDisplaySize(keepDisplaySize) {
    const double from = QelUnit::unitsPerMeter(fromUnit), to = QelUnit::unitsPerMeter(toUnit);
    if (from <= 0.0 || to <= 0.0) return;
    mValid = true;
    mFactor = to / from;
    mMatrix = KvGeMatrix3d::scaling(mFactor);
}
