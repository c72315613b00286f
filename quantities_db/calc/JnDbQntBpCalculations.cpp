/// \file Stored building-part calculations: reading, saving and merging new
/// results into their entity lists.
#include "ZevaQuantitiesDb/JnDbQntCalculationManagerImp.h"

Korv::ErrorStatus JnDbQntCalculationManagerImp::getBpCalculationData(JnDbQntBpCalculationData&) {
    return Korv::eNotImplemented;
}
Korv::ErrorStatus JnDbQntCalculationManagerImp::saveBpCalculation(JnDbQntBpCalculationData&) {
    return Korv::eNotImplemented;
}
Korv::ErrorStatus JnDbQntCalculationManagerImp::updateBpCalculationEntities(const KvDbObjectId&,
                                                                            const QzArray<QzQntEntityData>&) {
    return Korv::eNotImplemented;
}
Korv::ErrorStatus JnDbQntCalculationManagerImp::getBpCalculationEntities(const KvDbObjectId&,
                                                                         JnDbQntBpCalculationData&) {
    return Korv::eNotImplemented;
}
Korv::ErrorStatus JnDbQntCalculationManagerImp::readBpCalculationData(const ZevaDbQntBpCalculation*,
                                                                      JnDbQntBpCalculationData&) {
    return Korv::eNotImplemented;
}
Korv::ErrorStatus JnDbQntCalculationManagerImp::applyBpCalculationData(ZevaDbQntBpCalculation*,
                                                                       const JnDbQntBpCalculationData&) {
    return Korv::eNotImplemented;
}
void JnDbQntCalculationManagerImp::mergeEntities(QzArray<ZevaQntEntity>&, const QzArray<QzQntEntityData>&) const {}
void JnDbQntCalculationManagerImp::mergeSubAreas(QzArray<ZevaQntSubArea>&, const QzArray<QzQntSubAreaData>&,
                                                 int) const {}
Korv::ErrorStatus JnDbQntCalculationManagerImp::getQuantityValueList(const QzQuantitiesData*, int,
                                                                     QzArray<double>& values) {
    values.RemoveAll();
    return Korv::eNotImplemented;
}
