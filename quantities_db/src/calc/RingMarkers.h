#pragma once
// The ring markers of the refurbishment module: mass elements that mark an outline ring of a
// slab or roof slab as refurbished. Read from the object cache's mass elements (model space
// and references), each target seen through its marker's reference.
#include <map>
#include <vector>

#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzDbObjectId.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "qelarch/QelDbMassElem.h"

namespace qntcalc {

/// The marked ring numbers per slab or roof slab; nothing without the service.
inline std::map<QzDbObjectId, std::vector<int>> ringMarkers(ZevaIfRefurbish* service) {
    std::map<QzDbObjectId, std::vector<int>> markers;
    if (service == nullptr) return markers;
    QzArray<QzDbObjectId> masses;
    QzDbCacheManager::instance().getObjectsOfType(QelDbMassElem::desc(), true, false, false, true, false, masses);
    for (INT_PTR k = 0; k < masses.GetSize(); ++k) {
        const KvDbObjectId& id = masses[k].getId();
        if (!service->isRingMarker(id)) continue;
        KvDbObjectId target;
        int ring = 0;
        if (service->getRingMarkerTarget(id, target, ring, nullptr, nullptr, nullptr) != Korv::eOk) continue;
        markers[QzDbObjectId(target, masses[k].getXRefHandle(), masses[k].getRefPath())].push_back(ring);
    }
    return markers;
}

} // namespace qntcalc
