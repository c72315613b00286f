/// \file Run-time members and default operations of the service classes.
#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaBaseDb/ZevaIfD2Utilities.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseDb/ZevaIfDbGaeDbUiInterface.h"
#include "ZevaBaseDb/ZevaIfGaebExport.h"
#include "ZevaBaseDb/ZevaIfPlanes.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaBaseDb/ZevaIfShadow.h"
#include "ZevaBaseDb/ZevaIfWindow.h"

namespace zeva {

QelDict* defaultCreateDictStyle(const KvRxClass*, KvDbDatabase*) { return nullptr; }

[[nodiscard]] Korv::ErrorStatus defaultCopyFromStyle(const KvRxClass*, QelDbDictRecord*, QelDbDictRecord*) {
    return Korv::eNotImplemented;
}

} // namespace zeva

#define ZEVA_IF_SPECIAL_MEMBERS(CLASS_NAME)                                                                            \
    CLASS_NAME::CLASS_NAME() = default;                                                                                \
    CLASS_NAME::~CLASS_NAME() = default;

#define ZEVA_IF_CREATE_DICT_STYLE(CLASS_NAME)                                                                          \
    QelDict* CLASS_NAME::createDictStyle(const KvRxClass* styleClass, KvDbDatabase* database) {                        \
        return zeva::defaultCreateDictStyle(styleClass, database);                                                     \
    }
#define ZEVA_IF_COPY_FROM_STYLE(CLASS_NAME)                                                                            \
    Korv::ErrorStatus CLASS_NAME::copyFromStyle(const KvRxClass* styleClass, QelDbDictRecord* source,                  \
                                                QelDbDictRecord* target) {                                             \
        return zeva::defaultCopyFromStyle(styleClass, source, target);                                                 \
    }

ZEVA_IF_DEFINE_MEMBERS(ZevaIfAreas)
ZEVA_IF_SPECIAL_MEMBERS(ZevaIfAreas)
ZEVA_IF_CREATE_DICT_STYLE(ZevaIfAreas)
ZEVA_IF_COPY_FROM_STYLE(ZevaIfAreas)

// Without the areas module none of its operations is there.
Korv::ErrorStatus ZevaIfAreas::getDescription(const KvDbObject*, CString&, bool) { return Korv::eNotImplemented; }
Korv::ErrorStatus ZevaIfAreas::getNumber(const KvDbObject*, CString&, bool) { return Korv::eNotImplemented; }
Korv::ErrorStatus ZevaIfAreas::getNumber(const KvDbObjectId&, CString&, bool) { return Korv::eNotImplemented; }
bool ZevaIfAreas::getHatching(bool&, bool&, bool&) { return false; }
bool ZevaIfAreas::setHatching(bool, bool, bool) { return false; }
bool ZevaIfAreas::getTakeFromStory(const KvDbObject*) { return false; }
int ZevaIfAreas::getVolumePartIndex(const KvDbObject*) { return -1; }
bool ZevaIfAreas::getUseVmrStory() { return false; }
void ZevaIfAreas::scaleVars(const QelScaleInfo&) {}
Korv::ErrorStatus ZevaIfAreas::convertToManual(KvDbObject*) { return Korv::eNotImplemented; }
Korv::ErrorStatus ZevaIfAreas::activateJnPlanInDispConfigs(const KvDbObjectIdArray&) { return Korv::eNotImplemented; }
Korv::ErrorStatus ZevaIfAreas::convertVBToLine(KvDbBlockTableRecord*, KvDbObject*, KvDbObjectId&) {
    return Korv::eNotImplemented;
}
Korv::ErrorStatus ZevaIfAreas::createIdentifierReplacement(KvDbBlockTableRecord*, KvDbEntity*, KvDbObjectId& id) {
    id = KvDbObjectId();
    return Korv::eNotImplemented;
}
Korv::ErrorStatus ZevaIfAreas::convertToBlock(KvDbBlockTableRecord*, KvDbEntity*, bool) {
    return Korv::eNotImplemented;
}
Korv::ErrorStatus ZevaIfAreas::getAreaProfile(const KvDbObject*, QelGeProfile&) { return Korv::eNotImplemented; }
Korv::ErrorStatus ZevaIfAreas::getWallAreaBelowHeight(const QzQntEntityData&, double, double&) {
    return Korv::eNotImplemented;
}
Korv::ErrorStatus ZevaIfAreas::getSubRoomIds(const KvDbObject*, KvDbObjectIdArray&) { return Korv::eNotImplemented; }
Korv::ErrorStatus ZevaIfAreas::setBodyCachesActive(bool) { return Korv::eNotImplemented; }
KvDbObjectId ZevaIfAreas::getCalculationRangeId(const KvDbObjectId&) { return KvDbObjectId(); }
bool ZevaIfAreas::getBuildPartsRange(const KvDbObjectId&, QzArray<unsigned int>&, QzArray<unsigned int>&) {
    return false;
}
bool ZevaIfAreas::getRoomRangeType(const KvDbObjectId&, unsigned short&) { return false; }
Korv::ErrorStatus ZevaIfAreas::collectBpQuantities(QzArray<QzQntEntityData>&, const CString&, QzProgressMeter*) {
    return Korv::eNotImplemented;
}
Korv::ErrorStatus ZevaIfAreas::collectRoomQuantities(JnDbQntRoomCalculationData&, const CString&, QzProgressMeter*) {
    return Korv::eNotImplemented;
}
Korv::ErrorStatus ZevaIfAreas::calculatePlyQuantities(short, QzQuantitiesData*) { return Korv::eNotImplemented; }
bool ZevaIfAreas::isVolumeRoom(const KvDbEntity*) { return false; }
Korv::ErrorStatus ZevaIfAreas::calculateRooms(const KvDbObjectIdArray&, QzArray<QzRoomQntData>&, const CString&) {
    return Korv::eNotImplemented;
}
Korv::ErrorStatus ZevaIfAreas::filterHostIdsByRefurbishState(bool, KvDbObjectIdArray&) { return Korv::eNotImplemented; }
Korv::ErrorStatus ZevaIfAreas::filterHostIdsByRefurbishSettings(bool, KvDbObjectIdArray&) {
    return Korv::eNotImplemented;
}
Korv::ErrorStatus ZevaIfAreas::filterHostIdsAndTypesByRefurbishState(const QzArray<short>&, KvDbObjectIdArray&) {
    return Korv::eNotImplemented;
}

ZEVA_IF_DEFINE_MEMBERS(ZevaIfD2Utilities)
ZEVA_IF_SPECIAL_MEMBERS(ZevaIfD2Utilities)
ZEVA_IF_CREATE_DICT_STYLE(ZevaIfD2Utilities)
ZEVA_IF_COPY_FROM_STYLE(ZevaIfD2Utilities)

ZEVA_IF_DEFINE_MEMBERS(ZevaIfGaebExport)
ZEVA_IF_SPECIAL_MEMBERS(ZevaIfGaebExport)
ZEVA_IF_CREATE_DICT_STYLE(ZevaIfGaebExport)
ZEVA_IF_COPY_FROM_STYLE(ZevaIfGaebExport)
ZevaIfDbGaeDbUiInterface::~ZevaIfDbGaeDbUiInterface() = default;

ZEVA_IF_DEFINE_MEMBERS(ZevaIfPlanes)
ZEVA_IF_SPECIAL_MEMBERS(ZevaIfPlanes)
// Without a planes manager nothing is connected and the elevations stay as given.
Korv::ErrorStatus ZevaIfPlanes::getConnection(const KvDbEntity*, bool&, double&, double&, double&, double&,
                                              Korv::UInt32&, Korv::UInt32&, int&, bool) {
    return Korv::eNothingThere;
}
void ZevaIfPlanes::getConnectionElevations(const KvDbEntity*, bool&, double&, double&, bool) {}
bool ZevaIfPlanes::setConnection(KvDbEntity*, double&, double&, double&, double&, Korv::UInt32&, Korv::UInt32&, int) {
    return false;
}
bool ZevaIfPlanes::connectEntity(KvDbEntity*, bool) { return false; }
void ZevaIfPlanes::notifyObjectChanged(const KvDbObject*) {}
void ZevaIfPlanes::setClassVisible(KvRxClass*, bool) {}

ZEVA_IF_DEFINE_MEMBERS(ZevaIfPriorities)
ZEVA_IF_SPECIAL_MEMBERS(ZevaIfPriorities)

ZEVA_IF_DEFINE_MEMBERS(ZevaIfRefurbish)
ZEVA_IF_SPECIAL_MEMBERS(ZevaIfRefurbish)

ZEVA_IF_DEFINE_MEMBERS(ZevaIfDormex)
ZEVA_IF_SPECIAL_MEMBERS(ZevaIfDormex)

ZEVA_IF_DEFINE_MEMBERS(ZevaIfShadow)
ZEVA_IF_SPECIAL_MEMBERS(ZevaIfShadow)
ZEVA_IF_CREATE_DICT_STYLE(ZevaIfShadow)
ZEVA_IF_COPY_FROM_STYLE(ZevaIfShadow)

ZEVA_IF_DEFINE_MEMBERS(ZevaIfWindow)
ZEVA_IF_SPECIAL_MEMBERS(ZevaIfWindow)
ZEVA_IF_COPY_FROM_STYLE(ZevaIfWindow)

// The member makers above are this file's own.
#undef ZEVA_IF_SPECIAL_MEMBERS
#undef ZEVA_IF_CREATE_DICT_STYLE
#undef ZEVA_IF_COPY_FROM_STYLE

ZevaIfRefurbish* queryIfRefurbish() { return zevaQueryService<ZevaIfRefurbish>(L"ZevaDbVarsRenovation"); }

// Without a refurbishment module nothing is a breakthrough.
bool ZevaIfRefurbish::isBreakThrough(const KvDbObject*) { return false; }
int ZevaIfRefurbish::getClassification(const KvDbObject*, int) { return -1; }
bool ZevaIfRefurbish::isExcludedElement(const KvDbObject*) { return false; }
void ZevaIfRefurbish::updateObjects(const KvDbObjectIdArray&) {}
bool ZevaIfRefurbish::vetoesConversion(bool) { return false; }
KvDbObjectId ZevaIfRefurbish::conversionObject(KvDbDatabase*) { return KvDbObjectId(); }
bool ZevaIfRefurbish::isNewBreakThrough(const KvDbObjectId&) { return false; }
bool ZevaIfRefurbish::isNewBreakThrough(const KvDbObject*) { return false; }
bool ZevaIfRefurbish::isClosedBreakThrough(const KvDbObjectId&) { return false; }
bool ZevaIfRefurbish::isClosedBreakThrough(const KvDbObject*) { return false; }

// Without the areas module: no field data, nothing written, no description.
QzDispCompData* ZevaIfAreas::getFieldCompData(const QelDispComp*, const wchar_t*) { return nullptr; }
void ZevaIfAreas::setDispCompData(QelDispComp*, QzDispCompData*&) {}
Korv::ErrorStatus ZevaIfAreas::getDescription(const KvDbObjectId&, CString&, bool) { return Korv::eNotImplemented; }

ZevaIfDormex* queryIfDormex() { return zevaQueryService<ZevaIfDormex>(L"ZevaDbVarsRoof"); }
int ZevaIfRefurbish::findObjectIndex(const KvDbObject*, int) { return -1; }
