/// \file The building-part take-off run: collection by the standard selection or a
/// stored calculation, the labelling pass and the dispatch to the calculators.
#include "ZevaQuantitiesDb/JnDbQntCalculationManagerImp.h"

Korv::ErrorStatus JnDbQntCalculationManagerImp::collectEntitiesByStandardSelection(QzArray<QzQntEntityData>& records) {
    records.RemoveAll();
    return Korv::eNotImplemented;
}
Korv::ErrorStatus JnDbQntCalculationManagerImp::collectEntitiesOfCalculation(const KvDbObjectId&,
                                                                             QzArray<QzQntEntityData>& records) {
    records.RemoveAll();
    return Korv::eNotImplemented;
}
Korv::ErrorStatus JnDbQntCalculationManagerImp::runTakeOff(const RangeWords&, const RangeWords&,
                                                           const QzArray<QzDbObjectId>&, const QzArray<ZevaQntEntity>&,
                                                           bool, const Classifications&,
                                                           QzArray<QzQntEntityData>& records) {
    records.RemoveAll();
    return Korv::eNotImplemented;
}
Korv::ErrorStatus JnDbQntCalculationManagerImp::ensureQuantityNumbers(const QzArray<QzDbObjectId>&, Classifications,
                                                                      bool) {
    return Korv::eNotImplemented;
}
Korv::ErrorStatus JnDbQntCalculationManagerImp::openEntities(QzArray<QzDbObjectId>&, EntityList&) {
    return Korv::eNotImplemented;
}
void JnDbQntCalculationManagerImp::closeEntities(EntityList& entities) { entities.RemoveAll(); }
void JnDbQntCalculationManagerImp::clearModifiedMarks(QzArray<QzQntEntityData>&) {}
void JnDbQntCalculationManagerImp::dispatchCalculators(EntityList&, QzArray<QzDbObjectId>&, EntityList&,
                                                       QzArray<QzDbObjectId>&, QzArray<QzDbObjectId>&,
                                                       const RangeWords&, const RangeWords&, bool,
                                                       const Classifications&, QzArray<QzQntEntityData>&) {}
void JnDbQntCalculationManagerImp::buildExteriorContour() {}
Korv::ErrorStatus JnDbQntCalculationManagerImp::fillCommonFields(KvDbEntity*, const uint64_t&, const uint64_t&,
                                                                 QzQuantitiesData*, const QzDbObjectId&) {
    return Korv::eNotImplemented;
}
CString JnDbQntCalculationManagerImp::storyTextOf(const QzDbObjectId&) const { return CString(); }
