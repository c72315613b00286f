/// \file The room data record: defaults, sub-area handles and the merging of
/// a multiple selection.
#include "ZevaQuantitiesDb/JnDbAreaRoomData.h"

#include <cmath>

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"

namespace {
// 15 mm in inches, the imperial drawing's default edge reduction.
constexpr const wchar_t* kImperialFixedReduction = L"0.5905511811023622";
constexpr const wchar_t* kMetricFixedReduction = L"15";
constexpr double kReductionEpsilon = 1e-16;

bool uniform(const QzArray<double>& values) {
    for (INT_PTR i = 1; i < values.GetSize(); ++i)
        if (std::fabs(values[i] - values[0]) > kReductionEpsilon) return false;
    return true;
}
} // namespace

JnDbAreaRoomData::JnDbAreaRoomData() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    const bool imperial = db != nullptr && db->measurement() == KvDb::kEnglish;
    QzRegistry_ settings(L"AreaRoom", KvDb::kForRead, L"", true);
    double reduction = 0.0;
    settings.getDouble(L"FixedReduction", reduction, imperial ? kImperialFixedReduction : kMetricFixedReduction);
    mFixedReduction = reduction;
    mCollectionType = static_cast<CollectionType>(ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType());
}

void JnDbAreaRoomData::SubAreaData::setHandles() {
    handles.RemoveAll();
    for (int i = 0; i < ids.length(); ++i) handles.Add(ids[i].handle());
}

Korv::ErrorStatus JnDbAreaRoomData::multipleSelectionAdd(const JnDbAreaRoomData& other) {
    if (&other == this) return Korv::eOk;
    auto mark = [this](uint64_t bit, bool differs) {
        if (differs) modifyMultipleSelState(bit, true);
    };
    mark(kRoomNo, mRoomNo != other.mRoomNo);
    mark(kDescription, mDescription != other.mDescription);
    mark(kRoomType, mRoomType != other.mRoomType);
    mark(kUsageType, mUsageType != other.mUsageType);
    mark(kDetailedUsage, mDetailedUsage != other.mDetailedUsage);
    mark(kNFADivision, mNFADivision != other.mNFADivision);
    mark(kFloorFinish, mFloorFinish != other.mFloorFinish);
    mark(kTLUF, mTLUF != other.mTLUF);
    mark(kTLFF, mTLFF != other.mTLFF);
    mark(kSurfMaterialStyle, mSurfMaterialStyle != other.mSurfMaterialStyle);
    mark(kLevel, mLevel != other.mLevel);
    mark(layerMod(), layer() != other.layer());
    mark(kAccountability, mAccountability != other.mAccountability);
    mark(kSector, mSector != other.mSector);
    mark(kIsFixedReduction, mIsFixedReduction != other.mIsFixedReduction);
    mark(kIsAutomatic, mIsAutomatic != other.mIsAutomatic);
    mark(kConsiderBoundSpaces, mConsiderBoundSpaces != other.mConsiderBoundSpaces);
    mark(kCollectionType, mCollectionType != other.mCollectionType);
    mark(kStyleId, mStyleId != other.mStyleId);
    mark(kPropReduction, mPropReduction != other.mPropReduction);

    bool fixedDiffers = mIsGlobalFixedReduction != other.mIsGlobalFixedReduction;
    if (!fixedDiffers && mIsGlobalFixedReduction) {
        fixedDiffers = std::fabs(mFixedReduction - other.mFixedReduction) > kReductionEpsilon;
    } else if (!fixedDiffers && mFixedByEdges.GetSize() > 0 && other.mFixedByEdges.GetSize() > 0) {
        const bool mine = uniform(mFixedByEdges), theirs = uniform(other.mFixedByEdges);
        fixedDiffers =
            mine != theirs || (mine && std::fabs(mFixedByEdges[0] - other.mFixedByEdges[0]) > kReductionEpsilon);
        // A uniform list says less than a varying one: the merged record shows the latter.
        if (mine && !theirs) mFixedByEdges = other.mFixedByEdges;
    }
    mark(kFixedReduction, fixedDiffers);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbAreaRoomData::multipleSelectionCheck(const JnDbAreaRoomData& edited) {
    if (&edited == this) return Korv::eOk;
    setState(nothingMod());
    const uint64_t undefined = edited.multipleSelState();
    auto defined = [undefined](uint64_t bit) { return (undefined & bit) == 0; };
    auto take = [&](uint64_t bit, const auto& mine, const auto& theirs, auto setter) {
        if (defined(bit) && !(mine == theirs)) (this->*setter)(theirs);
    };
    take(kRoomNo, mRoomNo, edited.mRoomNo, &JnDbAreaRoomData::setRoomNo);
    take(kDescription, mDescription, edited.mDescription, &JnDbAreaRoomData::setDescription);
    take(kRoomType, mRoomType, edited.mRoomType, &JnDbAreaRoomData::setRoomType);
    take(kAccountability, mAccountability, edited.mAccountability, &JnDbAreaRoomData::setAccountability);
    take(kSector, mSector, edited.mSector, &JnDbAreaRoomData::setSector);
    take(kUsageType, mUsageType, edited.mUsageType, &JnDbAreaRoomData::setUsageType);
    take(kDetailedUsage, mDetailedUsage, edited.mDetailedUsage, &JnDbAreaRoomData::setDetailedUsage);
    take(kNFADivision, mNFADivision, edited.mNFADivision, &JnDbAreaRoomData::setNFADivision);
    take(kFloorFinish, mFloorFinish, edited.mFloorFinish, &JnDbAreaRoomData::setFloorFinish);
    take(kTLUF, mTLUF, edited.mTLUF, &JnDbAreaRoomData::setTLUF);
    take(kTLFF, mTLFF, edited.mTLFF, &JnDbAreaRoomData::setTLFF);
    if (defined(kIsFixedReduction)) {
        take(kIsFixedReduction, mIsFixedReduction, edited.mIsFixedReduction, &JnDbAreaRoomData::setIsFixedReduction);
        if (defined(kFixedReduction)) {
            take(kFixedReduction, mIsGlobalFixedReduction, edited.mIsGlobalFixedReduction,
                 &JnDbAreaRoomData::setIsGlobalFixedReduction);
            take(kFixedReduction, mFixedReduction, edited.mFixedReduction, &JnDbAreaRoomData::setFixedReduction);
        }
        take(kPropReduction, mPropReduction, edited.mPropReduction, &JnDbAreaRoomData::setPropReduction);
    }
    take(kStyleId, mStyleId, edited.mStyleId, &JnDbAreaRoomData::setStyleId);
    take(kSurfMaterialStyle, mSurfMaterialStyle, edited.mSurfMaterialStyle, &JnDbAreaRoomData::setSurfMaterialStyle);
    if (defined(layerMod()) && layer() != edited.layer()) setLayer(edited.layer());
    take(kIsAutomatic, mIsAutomatic, edited.mIsAutomatic, &JnDbAreaRoomData::setIsAutomatic);
    take(kConsiderBoundSpaces, mConsiderBoundSpaces, edited.mConsiderBoundSpaces,
         &JnDbAreaRoomData::setConsiderBoundSpaces);
    if (defined(kLevel) && mLevel != edited.mLevel) setLevel(edited.mLevel);
    take(kCollectionType, mCollectionType, edited.mCollectionType, &JnDbAreaRoomData::setCollectionType);
    return Korv::eOk;
}
