/// \file Stand-ins of the room boundary segments and lengths until they are built:
/// no segments (2), no lengths (2), no united body (2).
#include "ZevaQuantitiesDb/JnDbQntRoomCalculationManager.h"

Korv::ErrorStatus JnDbQntRoomCalculationManager::getRoomBoundarySegments(const QzDbObjectId&, QelGeProfile* profile) {
    if (profile == nullptr) return Korv::eNothingThere;
    return Korv::eNotApplicable;
}
Korv::ErrorStatus JnDbQntRoomCalculationManager::getRoomBoundaryLengthAlongObject(const QelGeProfile&,
                                                                                 const KvDbEntity*,
                                                                                 const QzDbObjectId&, bool& several,
                                                                                 double& area, double& length) {
    several = false;
    area = length = 0.0;
    return Korv::eNotApplicable;
}
Korv::ErrorStatus JnDbQntRoomCalculationManager::getUnitedComponentBody(const KvDbEntity* object, bool, bool,
                                                                       Volumod::Body& body) {
    body.init();
    return object == nullptr ? Korv::eNothingThere : Korv::eNotApplicable;
}
