/// \file The room calculation manager: members and their defaults, the material
/// names, the room settings read before a run, the room body caches and the
/// refurbishment test of a room.
#include "ZevaQuantitiesDb/JnDbQntRoomCalculationManager.h"

#include "calc/BodyCacheSwitch.h"

#include "core/ZevaQntSupportFiles.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaQuantitiesDb/JnDbPropSetsManager.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaIfAssembly.h"
#include "ZevaQuantitiesDb/ZevaIfRoof.h"
#include "ZevaQuantitiesDb/ZevaIfSlab.h"
#include "ZevaQuantitiesDb/ZevaIfStructure.h"
#include "ZevaQuantitiesDb/ZevaIfWall.h"
#include "volumod/Epsilon.h"

namespace {

constexpr unsigned kNoMaterialName = 5044;

} // namespace

// ---- body records ------------------------------------------------------------------

JnDbQntRoomCalculationManager::JnBodyRecord::JnBodyRecord() = default;
JnDbQntRoomCalculationManager::JnBodyRecord::JnBodyRecord(const JnBodyRecord& other) = default;
JnDbQntRoomCalculationManager::JnBodyRecord&
JnDbQntRoomCalculationManager::JnBodyRecord::operator=(const JnBodyRecord& other) = default;
JnDbQntRoomCalculationManager::JnBodyRecord::JnBodyRecord(JnBodyRecord&& other) noexcept = default;
JnDbQntRoomCalculationManager::JnBodyRecord&
JnDbQntRoomCalculationManager::JnBodyRecord::operator=(JnBodyRecord&& other) noexcept = default;
JnDbQntRoomCalculationManager::JnBodyRecord::~JnBodyRecord() {
    body.init();
    secondBody.init();
}

// ---- life ------------------------------------------------------------------------------

JnDbQntRoomCalculationManager::JnDbQntRoomCalculationManager() {
    mSlabAreas.RemoveAll();
    mSubEntityNumbers.clear();
    mSubAreaNumbers.clear();
    readMaterialNames();
    mRecalculating = false;
}

// Members go in reverse order of declaration.
JnDbQntRoomCalculationManager::~JnDbQntRoomCalculationManager() = default;

void JnDbQntRoomCalculationManager::readMaterialNames() {
    mMaterialNames.RemoveAll();
    (void)JnDbAreaRoomManager::instance().readMaterials(mMaterialNames, false);
    if (mMaterialNames.GetSize() == 0) mMaterialNames.InsertAt(0, CString(qnt::moduleText(kNoMaterialName).c_str()));
    mDefaultMaterial = mMaterialNames[0];
}

void JnDbQntRoomCalculationManager::clearBodyMapUnlessCached() {
    if (mRoomCachesActive) return;
    for (const QzDbObjectId& id : mRunMissed) {
        auto it = mBodyMap.find(id);
        if (it != mBodyMap.end()) mRunSpareRecords.emplace(id, std::move(it->second));
    }
    mRunMissed.clear();
    mBodyMap.clear();
}

double JnDbQntRoomCalculationManager::normalEpsilonSquared() { return Volumod::gEpsNorSqrd; }

// ---- settings --------------------------------------------------------------------------

Korv::ErrorStatus JnDbQntRoomCalculationManager::readRoomSettings() {
    gaebExportService = queryIfGaebExport();
    refurbishService = queryIfRefurbish();
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead);
    if (vars == nullptr) return Korv::eNothingThere;
    mRoomLengthPrecision = vars->lengthPrecision();
    mRoomAreaPrecision = vars->areaPrecision();
    mRoomWallArea = vars->wallArea();
    mRoomMinWallArea = vars->minWallArea();
    mRoomFloorSlabArea = vars->floorSlabArea();
    mRoomMinFloorSlabArea = vars->minFloorSlabArea();
    if (refurbishService != nullptr) {
        mConsiderRFBToRMM = vars->considerRFBToRMM();
        mIgnoreDemolishedToRMM = vars->ignoreDemolishedToRMM();
    }
    vars->close();
    return Korv::eOk;
}

// ---- caches ----------------------------------------------------------------------------

Korv::ErrorStatus JnDbQntRoomCalculationManager::activateRoomBodyCaches() {
    qntcalc::switchBodyCaches(queryIfPriorities(), true);
    if (!mRoomCachesActive) mBodyMap.clear();
    mRoomCachesActive = true;
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::deactivateRoomBodyCaches() {
    qntcalc::switchBodyCaches(queryIfPriorities(), false);
    mRoomCachesActive = false;
    mBodyMap.clear();
    return Korv::eOk;
}

// ---- refurbishment ---------------------------------------------------------------------

bool JnDbQntRoomCalculationManager::refusedRoomName(CString& name, CString& storey) const {
    ZevaDbAreaRoom* room = nullptr;
    if (mRefusedRoom.isNull() || ZevaDbAreaRoom::open(room, mRefusedRoom.getId(), KvDb::kForRead) != Korv::eOk)
        return false;
    name = room->roomNumber().GetString();
    const CString description = room->description().GetString();
    if (!description.IsEmpty()) name += (name.IsEmpty() ? L"" : L" ") + description;
    storey = room->level().c_str();
    room->close();
    return true;
}

bool JnDbQntRoomCalculationManager::matchesRefurbishClassification(const ZevaDbAreaRoom* room, bool ignoreDemolished) {
    if (room == nullptr) return false;
    const int wanted = ignoreDemolished ? ZevaDbAreaRoom::kRefurbishClass1 : ZevaDbAreaRoom::kRefurbishClass2;
    return room->refurbishClassification() == wanted;
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::reservedOperation1() { return Korv::eNotImplemented; }
Korv::ErrorStatus JnDbQntRoomCalculationManager::reservedOperation3() { return Korv::eNotImplemented; }

JnDbQntRoomCalculationStandIn::JnDbQntRoomCalculationStandIn() = default;
JnDbQntRoomCalculationStandIn::~JnDbQntRoomCalculationStandIn() = default;
Korv::ErrorStatus JnDbQntRoomCalculationStandIn::outputPropertySets(const QzQuantitiesData*, QzAttrNode*) {
    return Korv::eNotImplemented;
}
Korv::ErrorStatus JnDbQntRoomCalculationStandIn::outputRoomObject(const JnDbQntRoomCalculationData&, int, QzAttrNode*) {
    return Korv::eNotImplemented;
}
Korv::ErrorStatus JnDbQntRoomCalculationStandIn::outputEntityQuantities(const QzArray<QzQntEntityData>&,
                                                                        const QzQntEntityType*, QzAttrNode*, bool*) {
    return Korv::eNotImplemented;
}

namespace {
// The room side serves as the calculation service until the output managers install theirs.
[[maybe_unused]] const bool gRoomChainInstalled = [] {
    JnDbQntCalculationManager::installChainFactory(
        2, [] { return std::unique_ptr<JnDbQntCalculationManager>(new JnDbQntRoomCalculationStandIn); });
    return true;
}();
} // namespace
