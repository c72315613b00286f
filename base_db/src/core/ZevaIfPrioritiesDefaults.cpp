// The defaults of the priorities service: each answers as if the priorities module were not
// loaded (no settings, no engines, nothing cut, no display properties).
#include "ZevaBaseDb/ZevaIfPriorities.h"

void ZevaIfPriorities::markModified(const KvDbObjectId&) {}
void ZevaIfPriorities::resetModified() {}
void ZevaIfPriorities::processMessages(bool) {}
void ZevaIfPriorities::message(const KvDbObject*) {}
Korv::Int64 ZevaIfPriorities::messageCount() { return 0; }
void ZevaIfPriorities::refurbModified(const KvDbObject*, Korv::Int8) {}

void ZevaIfPriorities::subtractCuttingBody(const QelDbGeo*, QzArray<Volumod::Body*>&, const QzArray<KvRxClass*>&,
                                           const CString&) {}
void ZevaIfPriorities::subtractCuttingBody(const QelDbGeo* object, QzArray<Volumod::Body*>& bodies) {
    subtractCuttingBody(object, bodies, QzArray<KvRxClass*>(), CString());
}
void ZevaIfPriorities::subtractRoofsCuttingBody(QelDbWall*, QzArray<Volumod::Body*>&) {}
bool ZevaIfPriorities::isCutting() { return false; }
void ZevaIfPriorities::pushCutting(bool) {}
void ZevaIfPriorities::popCutting() {}
void ZevaIfPriorities::setCuttingBodyCache(bool, bool) {}

unsigned short ZevaIfPriorities::objPriority(const KvDbObject*) { return 0; }
unsigned short ZevaIfPriorities::objPriority(const KvDbObjectId&) { return 0; }
Korv::ErrorStatus ZevaIfPriorities::setObjPriority(KvDbObject*, unsigned short) { return Korv::eOk; }
Korv::ErrorStatus ZevaIfPriorities::setObjPriority(const KvDbObjectId&, unsigned short) { return Korv::eOk; }
bool ZevaIfPriorities::hasUmbrella(const KvDbObject*) { return false; }
bool ZevaIfPriorities::hasUmbrella(const KvDbObjectId&) { return false; }
Korv::ErrorStatus ZevaIfPriorities::setHasUmbrella(KvDbObject*, bool) { return Korv::eOk; }
Korv::ErrorStatus ZevaIfPriorities::setHasUmbrella(const KvDbObjectId&, bool) { return Korv::eOk; }

void ZevaIfPriorities::updateRelations() {}
bool ZevaIfPriorities::getPrioritySettings(bool&, unsigned int[6]) { return false; }
void ZevaIfPriorities::setPrioritySettings(bool, const unsigned int[6]) {}
bool ZevaIfPriorities::isWallMassElemRelationOff() { return false; }

void ZevaIfPriorities::applyRoofRepToDormer(const KvDbObjectId&, double, const KvDbObjectId&, const KvDbObjectIdArray&,
                                            const KvDbObjectIdArray&) {}
bool ZevaIfPriorities::isGermanRepOn() { return false; }
void ZevaIfPriorities::toggleGermanRep() {}
Korv::ErrorStatus ZevaIfPriorities::setRepAccToGermanStd(const KvDbObjectIdArray&) { return Korv::eNotImplemented; }
Korv::ErrorStatus ZevaIfPriorities::removeRepAccToGermanStd(const KvDbObjectIdArray&) { return Korv::eNotImplemented; }
Korv::ErrorStatus ZevaIfPriorities::writeRoofRepData(const KvDbObjectIdArray&, double, const QelDbDispProps*) {
    return Korv::eNotImplemented;
}
bool ZevaIfPriorities::hasPriorityModelRep(const KvDbObjectId&, const KvRxClass*) { return false; }

QelDbDispPropsMassElem* ZevaIfPriorities::createMassElemPlanXDispProps() { return nullptr; }
QelDbDispPropsRoofSlabPlan* ZevaIfPriorities::createRoofSlabPlanDispProps() { return nullptr; }
QelDbDispPropsRoof* ZevaIfPriorities::createRoofDispProps() { return nullptr; }
QelDbDispProps* ZevaIfPriorities::createGermanRoofPlanDispProps() { return nullptr; }
void ZevaIfPriorities::copyDispPropsExtendedData(const KvDbObjectId&, const KvDbObjectId&) {}
bool ZevaIfPriorities::getDataAt(QelDbDispProps*, int, QelDispComp*&) { return false; }
bool ZevaIfPriorities::setDataAt(QelDbDispProps*, int, QelDispComp*) { return false; }
std::wstring ZevaIfPriorities::getCompNameAt(const QelDbDispProps*, int) { return std::wstring(); }
void ZevaIfPriorities::setOverrideConfigCutPlane(QelDbDispProps*, bool) {}
void ZevaIfPriorities::overrideConfigCutPlane(const QelDbDispProps*, bool&) {}
void ZevaIfPriorities::setCutPlaneHeight(QelDbDispProps*, double) {}
void ZevaIfPriorities::cutPlaneHeight(const QelDbDispProps*, double&) {}
const QelDispCompEnt* ZevaIfPriorities::heightLineProps(const QelDbDispProps*, bool) { return nullptr; }
QelDispCompEnt* ZevaIfPriorities::heightLineProps(QelDbDispProps*, bool) { return nullptr; }
const QelDispCompEnt* ZevaIfPriorities::aboveCutPlaneProps(const QelDbDispProps*) { return nullptr; }
QelDispCompEnt* ZevaIfPriorities::aboveCutPlaneProps(QelDbDispProps*) { return nullptr; }
const QelDispCompEnt* ZevaIfPriorities::cutPlaneProps(const QelDbDispProps*) { return nullptr; }
QelDispCompEnt* ZevaIfPriorities::cutPlaneProps(QelDbDispProps*) { return nullptr; }
const QelDispCompEnt* ZevaIfPriorities::belowCutPlaneProps(const QelDbDispProps*) { return nullptr; }
QelDispCompEnt* ZevaIfPriorities::belowCutPlaneProps(QelDbDispProps*) { return nullptr; }

Korv::ErrorStatus ZevaIfPriorities::renameDictEntries(KvDbDatabase*) { return Korv::eNotImplemented; }
bool ZevaIfPriorities::hideQELReps() { return false; }
void ZevaIfPriorities::setHideQELReps(bool) {}
int ZevaIfPriorities::getVersion() { return -1; }
void ZevaIfPriorities::getVersionHistory(QzArray<QzVarsVersionData>&) {}
void ZevaIfPriorities::registerClassRelation(KvRxClass*, int) {}
void ZevaIfPriorities::unRegisterClassRelation(KvRxClass*, int) {}
void ZevaIfPriorities::styleCatalogName(std::wstring&) {}
void ZevaIfPriorities::setStyleCatalogName(const std::wstring&) {}
void ZevaIfPriorities::setCatalogFromDrawing(bool) {}
bool ZevaIfPriorities::catalogFromDrawing() { return false; }
