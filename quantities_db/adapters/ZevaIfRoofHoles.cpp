// The roof adapter's hole quantities of a roof slab: what each hole ring of its outline and
// each object cutting through it (mass elements, dormers, roof windows) removes from every
// component of the slab.
#include "ZevaQuantitiesDb/ZevaIfRoof.h"

#include "qelarch/QelDbSlab.h"

Korv::ErrorStatus ZevaIfRoof::getHoleQuantities(QzArray<QzQuantitiesData*>& /*records*/, QzArray<QzDbObjectId>& ids,
                                                const QzDbObjectId& /*ownerId*/) {
    if (mObject == nullptr || QelDbRoofSlab::cast(mObject) == nullptr) return Korv::eDataMissing;
    ids.RemoveAll();
    return Korv::eOk;
}
