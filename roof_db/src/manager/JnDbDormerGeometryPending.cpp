/// \file The dormer manager's operations on the master roof until the roof geometry joins the
/// module: they answer as when the master roof offers nothing to measure, so that records and
/// dormers made without it keep their values.
#include "ZevaRoofDb/JnDbDormerManager.h"

Korv::ErrorStatus JnDbDormerManagerImp::getDormerCalculation(JnDbDormerData&, bool, QelDbGeo*, bool) {
    return Korv::eOk;
}
Korv::ErrorStatus JnDbDormerManagerImp::getJiglerCalculation(JnDbDormerData&, bool) { return Korv::eOk; }
bool JnDbDormerManagerImp::getBody(const QelDbGeo*, Volumod::Body*& body) {
    body = nullptr;
    return false;
}
Korv::ErrorStatus JnDbDormerManagerImp::getDormerToInsertion(const QelDbGeo*, const double&,
                                                             const KvGePoint3d&, const KvGePoint3d&,
                                                             const KvGeVector3d&, KvGePoint3d&) {
    return Korv::eNothingThere;
}
bool JnDbDormerManagerImp::getMasterRoofElevation(const QelDbGeo*, double&) { return false; }
bool JnDbDormerManagerImp::isRoofSelected() { return false; }
