/// \file Stand-ins of carrying stored edits into new results until it is built:
/// fresh records stay as they are.
#include "ZevaQuantitiesDb/JnDbQntCalculationManagerImp.h"

Korv::ErrorStatus JnDbQntCalculationManagerImp::applyStoredEntityData(const QzArray<ZevaQntEntity>&,
                                                                      QzArray<QzQntEntityData>&) {
    return Korv::eNotApplicable;
}
Korv::ErrorStatus JnDbQntCalculationManagerImp::restoreStoredSubAreas(const QzArray<ZevaQntSubArea>&, int,
                                                                      QzArray<QzQntSubAreaData>&) {
    return Korv::eNotApplicable;
}
Korv::ErrorStatus JnDbQntCalculationManagerImp::createFreeSubAreaQuantities(const QzArray<double>&, int,
                                                                            QzQuantitiesData*& record) {
    record = nullptr;
    return Korv::eNotApplicable;
}
Korv::ErrorStatus JnDbQntCalculationManagerImp::calculatePolylineSubAreaQuantities(const QzDbObjectId&,
                                                                                   QzQntPLineData*& record) {
    record = nullptr;
    return Korv::eNotApplicable;
}
