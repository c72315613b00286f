/// \file Stand-ins of the wall calculator until it is built: it takes no wall.
#include "ZevaQuantitiesDb/JnDbQntCalculationManagerImp.h"

Korv::ErrorStatus JnDbQntCalculationManagerImp::calculateWallQuantities(EntityList&, QzArray<QzDbObjectId>&,
                                                                        const RangeWords&, const RangeWords&,
                                                                        QzArray<QzQntEntityData>&, bool,
                                                                        const Classifications&) {
    return Korv::eNotApplicable;
}
Korv::ErrorStatus JnDbQntCalculationManagerImp::findOuterWallSide(KvDbEntity*, const QelGeProfile&, bool&) {
    return Korv::eNotApplicable;
}
Korv::ErrorStatus JnDbQntCalculationManagerImp::findOpenWallEnds(KvDbEntity*, const QelGeProfile&, bool& startOpen,
                                                                 bool& endOpen) {
    startOpen = endOpen = false;
    return Korv::eNotApplicable;
}
bool JnDbQntCalculationManagerImp::isPointOnArc(const KvGeCircArc2d&, const KvGePoint2d&) const { return false; }
bool JnDbQntCalculationManagerImp::isPointNearRing(const QelGeRing&, const KvGePoint2d&, double) const {
    return false;
}
bool JnDbQntCalculationManagerImp::containsPoint2d(const QzArray<KvGePoint2d>&, const KvGePoint2d&, double) const {
    return false;
}
void JnDbQntCalculationManagerImp::sortQuantityIds(QzQuantitiesData*) const {}
