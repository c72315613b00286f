/// \file The kind tests that tell the mass-element types and mass groups apart.
#include "SelectionSupport.h"

#include "core/ZevaQntObjectKinds.h"
#include "qelarch/QelDbMassElem.h"

namespace zq::takeoff {

bool massKindMatches(const KvDbObject* object, QzRangeBpType bpType) {
    if (const QelDbMassGroup* group = QelDbMassGroup::cast(object)) return !zq::isVolumeRoom(group, true);
    const QelDbMassElem* element = QelDbMassElem::cast(object);
    if (element == nullptr) return true;
    switch (bpType) {
    case QzRangeBpType::kCompositeRoof: return zq::isComplexRoof(element, false, true, true);
    case QzRangeBpType::kNewBreakThrough: return zq::isNewBreakThrough(element);
    case QzRangeBpType::kClosedBreakThrough: return zq::isClosedBreakThrough(element);
    default:
        return !zq::isComplexRoof(element, false, true, true) && !zq::isVolumeRoom(element, true) &&
               !zq::isBreakThrough(element);
    }
}

} // namespace zq::takeoff
