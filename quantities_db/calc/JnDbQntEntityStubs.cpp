/// \file Stand-ins of the entity quantities until they are built: records stay as
/// the calculators left them.
#include "ZevaQuantitiesDb/JnDbQntCalculationManagerImp.h"

int JnDbQntCalculationManagerImp::calculateEntityQuantities(QzQntEntityData&) { return Korv::eNotApplicable; }
Korv::ErrorStatus JnDbQntCalculationManagerImp::calculatePlyQuantities(short, QzQuantitiesData*) {
    return Korv::eNotApplicable;
}
int JnDbQntCalculationManagerImp::getSubAreaQuantityLists(QzQntSubAreaData&, int, QzArray<double>& areas,
                                                          QzArray<double>& volumes) {
    areas.RemoveAll();
    volumes.RemoveAll();
    return Korv::eNotApplicable;
}
bool JnDbQntCalculationManagerImp::isSameSubArea(const QzQntSubAreaData&, const ZevaQntSubArea&) const {
    return false;
}
