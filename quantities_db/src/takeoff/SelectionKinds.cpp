/// \file The kind tests that tell the mass-element types and mass groups apart.
#include "SelectionSupport.h"

#include "core/ZevaQntObjectKinds.h"
#include "qelarch/QelDbMassElem.h"

namespace zq::takeoff {

bool massKindMatches(const KvDbObject* object, int bpType) {
    if (const QelDbMassGroup* group = QelDbMassGroup::cast(object)) return !zq::isVolumeRoom(group, true);
    const QelDbMassElem* element = QelDbMassElem::cast(object);
    if (element == nullptr) return true;
    switch (bpType) {
    case 14: return zq::isComplexRoof(element, false, true, true);
    case 20: return zq::isNewBreakThrough(element);
    case 21: return zq::isClosedBreakThrough(element);
    default:
        return !zq::isComplexRoof(element, false, true, true) && !zq::isVolumeRoom(element, true) &&
               !zq::isBreakThrough(element);
    }
}

} // namespace zq::takeoff
