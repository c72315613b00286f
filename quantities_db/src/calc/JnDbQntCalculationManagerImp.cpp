/// \file The building-part calculation manager: services, adapter binding, the
/// settings copy, the detail-component manager and the body caches.
#include "ZevaQuantitiesDb/JnDbQntCalculationManagerImp.h"

#include "BodyCacheSwitch.h"

#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaQuantitiesDb/JnDbPropSetsManager.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaIfAssembly.h"
#include "ZevaQuantitiesDb/ZevaIfFilling.h"
#include "ZevaQuantitiesDb/ZevaIfFreeform.h"
#include "ZevaQuantitiesDb/ZevaIfRailing.h"
#include "ZevaQuantitiesDb/ZevaIfRoof.h"
#include "ZevaQuantitiesDb/ZevaIfSlab.h"
#include "ZevaQuantitiesDb/ZevaIfStair.h"
#include "ZevaQuantitiesDb/ZevaIfStructure.h"
#include "ZevaQuantitiesDb/ZevaIfWall.h"
#include "ZevaBaseDb/JnDbDtlCompManager.h"

JnDbQntCalculationManagerImp::JnDbQntCalculationManagerImp()
    : gaebExportService(queryIfGaebExport()), refurbishService(queryIfRefurbish()) {}

JnDbQntCalculationManagerImp::~JnDbQntCalculationManagerImp() {
    // The detail-component manager belongs to the UI framework: it is only held here.
}

Korv::ErrorStatus JnDbQntCalculationManagerImp::bindAdapters() {
    wallAdapter = ZevaIfWall::instance();
    structureAdapter = ZevaIfStructure::instance();
    slabAdapter = ZevaIfSlab::instance();
    roofAdapter = ZevaIfRoof::instance();
    roofService = queryIfDormex();
    freeformAdapter = ZevaIfFreeform::instance();
    fillingAdapter = ZevaIfFilling::instance();
    assemblyAdapter = ZevaIfAssembly::instance();
    railingAdapter = ZevaIfRailing::instance();
    stairAdapter = ZevaIfStair::instance();
    gaebExportService = queryIfGaebExport();
    refurbishService = queryIfRefurbish();
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntCalculationManagerImp::readSettings() {
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead);
    if (vars == nullptr) return Korv::eNothingThere;
    lengthPrecision = vars->lengthPrecision();
    areaPrecision = vars->areaPrecision();
    volumePrecision = vars->volumePrecision();
    wallArea = vars->wallArea();
    minWallArea = vars->minWallArea();
    wallVolume = vars->wallVolume();
    minWallVolume = vars->minWallVolume();
    floorSlabArea = vars->floorSlabArea();
    minFloorSlabArea = vars->minFloorSlabArea();
    floorSlabVolume = vars->floorSlabVolume();
    minFloorSlabVolume = vars->minFloorSlabVolume();
    minWallWidth = vars->minWallWidth();
    vob2006 = vars->getVOB2006();
    if (refurbishService != nullptr)
        refurbishService->getRefurbishLabels(refurbishPrefixFirst[0], refurbishPrefixFirst[1], refurbishPrefixFirst[2],
                                             refurbishPrefix[0], refurbishPrefix[1], refurbishPrefix[2],
                                             refurbishSuffix[0], refurbishSuffix[1], refurbishSuffix[2], nullptr);
    vars->close();
    return Korv::eOk;
}

// Held, never owned: the UI framework keeps the manager and hands it over again
// when the quantities plug-in is loaded a second time; null only lets go of it.
void JnDbQntCalculationManagerImp::adoptHelperObject(JnDbDtlCompManager* manager) { dtlCompManager = manager; }

Korv::ErrorStatus JnDbQntCalculationManagerImp::reservedB(void*, void*) { return Korv::eNotImplemented; }

void qntcalc::switchBodyCaches(ZevaIfPriorities* priorities, bool on) {
    if (priorities != nullptr) priorities->setCuttingBodyCache(on, true);
    QzDbCacheManager::instance().setActive(on, true);
    if (ZevaIfWall* wall = ZevaIfWall::instance()) wall->setBodyCacheActive(on, true);
    if (ZevaIfSlab* slab = ZevaIfSlab::instance()) slab->setBodyCacheActive(on, true);
    if (ZevaIfStructure* structure = ZevaIfStructure::instance()) structure->setBodyCacheActive(on, true);
    if (ZevaIfRoof* roof = ZevaIfRoof::instance()) roof->setBodyCacheActive(on, true);
    if (ZevaIfAssembly* assembly = ZevaIfAssembly::instance()) assembly->setDataCacheActive(on, true);
}

Korv::ErrorStatus JnDbQntCalculationManagerImp::activateBodyCaches() {
    qntcalc::switchBodyCaches(queryIfPriorities(), true);
    wallRelations.clear();
    slabColumns.clear();
    roofSlabMassElements.clear();
    roofMassElements.clear();
    labelledIds.RemoveAll();
    labelledSet.clear();
    cachesActive = true;
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntCalculationManagerImp::deactivateBodyCaches() {
    qntcalc::switchBodyCaches(queryIfPriorities(), false);
    wallRelations.clear();
    slabColumns.clear();
    roofSlabMassElements.clear();
    roofMassElements.clear();
    labelledIds.RemoveAll();
    labelledSet.clear();
    cachesActive = false;
    return Korv::eOk;
}
