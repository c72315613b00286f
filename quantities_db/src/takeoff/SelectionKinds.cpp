/// \file The kind tests that tell the mass-element types and mass groups apart.
#include "SelectionSupport.h"

#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "qelarch/QelDbMassElem.h"

namespace zq::takeoff {

bool massKindMatches(const KvDbObject* object, int bpType) {
    if (const QelDbMassGroup* group = QelDbMassGroup::cast(object))
        return !QzDbDefinesManager::isVolumeRoom(group, true);
    const QelDbMassElem* element = QelDbMassElem::cast(object);
    if (element == nullptr) return true;
    switch (bpType) {
    case 14: return QzDbDefinesManager::isComplexRoof(element, false, true, true);
    case 20: return QzDbDefinesManager::isNewBreakThrough(element);
    case 21: return QzDbDefinesManager::isClosedBreakThrough(element);
    default:
        return !QzDbDefinesManager::isComplexRoof(element, false, true, true) &&
               !QzDbDefinesManager::isVolumeRoom(element, true) && !QzDbDefinesManager::isBreakThrough(element);
    }
}

bool isBreakThrough(const KvDbObject* object) { return QzDbDefinesManager::isBreakThrough(object); }

} // namespace zq::takeoff
