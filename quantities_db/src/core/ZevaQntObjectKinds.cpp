/// \file The mass-element and group kind tests of the object-kind catalogue.
#include "ZevaQntObjectKinds.h"

#include "ZevaBaseDb/QzDbDefinesManager.h"

namespace zq {

bool isVolumeRoom(const QelDbGeo* object, bool requireAreasService) {
    return QzDbDefinesManager::isVolumeRoom(object, requireAreasService);
}

bool isComplexRoof(const QelDbMassElem* element, bool strict, bool excludeType16, bool requireRoofService) {
    return QzDbDefinesManager::isComplexRoof(element, strict, excludeType16, requireRoofService);
}

bool isBreakThrough(const KvDbObject* object) { return QzDbDefinesManager::isBreakThrough(object); }
bool isNewBreakThrough(const KvDbObject* object) { return QzDbDefinesManager::isNewBreakThrough(object); }
bool isClosedBreakThrough(const KvDbObject* object) { return QzDbDefinesManager::isClosedBreakThrough(object); }

} // namespace zq
