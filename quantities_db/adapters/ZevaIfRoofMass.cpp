// The roof adapter against spaces other parts of the system define: the underside of a roof
// over a room, and the part of a roof inside a mass element.
#include "ZevaQuantitiesDb/ZevaIfRoof.h"

Korv::ErrorStatus ZevaIfRoof::getRoomArea(const KvDbObject*, const Volumod::Plane&, const QelGeProfile*, double,
                                          double& area, bool, const KvGeMatrix3d&) {
    area = 0.0;
    return Korv::eNotApplicable;
}

Korv::ErrorStatus ZevaIfRoof::getMassArea(const KvDbObject*, const KvDbObjectId&, bool, double& area) {
    area = 0.0;
    return Korv::eNotApplicable;
}

Korv::ErrorStatus ZevaIfRoof::getMassQnt(const KvDbObject*, const QzDbObjectId&, const QzDbObjectId&,
                                         double& undersideArea, double& topArea, double& volume) {
    undersideArea = topArea = volume = 0.0;
    return Korv::eNotApplicable;
}
