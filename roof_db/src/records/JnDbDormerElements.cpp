/// \file The records of a dormer's roof, walls and window.
#include <cmath>

#include "ZevaRoofDb/JnDbDormerRoofData.h"
#include "ZevaRoofDb/JnDbDormerWallData.h"
#include "ZevaRoofDb/JnDbDormerWindowAssemblyData.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbCleanupGroup.h"
#include "qelarch/QelDbComponentStyles.h"

namespace {
bool sameValue(double a, double b) { return std::fabs(a - b) <= kDormerTolerance; }
// The roof's values differ when they are more than the tolerance apart; what a decimal step of
// exactly the tolerance leaves over in binary does not count.
bool roofNear(double a, double b) { return std::fabs(a - b) <= kDormerTolerance + 1e-12; }
} // namespace

JnDbDormerElementsData::~JnDbDormerElementsData() = default;

bool JnDbDormerRoofData::compare(const JnDbDormerRoofData& o) const {
    return mEaveType == o.mEaveType && roofNear(mThickness, o.mThickness) &&
           roofNear(mFrontElevation, o.mFrontElevation) && roofNear(mFront1stAngle, o.mFront1stAngle) &&
           roofNear(mFront2ndAngle, o.mFront2ndAngle) && roofNear(mFrontExtention, o.mFrontExtention) &&
           roofNear(mSideElevation, o.mSideElevation) && roofNear(mSide1stAngle, o.mSide1stAngle) &&
           roofNear(mSide2ndAngle, o.mSide2ndAngle) && roofNear(mSideExtention, o.mSideExtention) &&
           mStyleId == o.mStyleId && mSegmentsNo == o.mSegmentsNo;
}

JnDbDormerWallData::JnDbDormerWallData() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return;
    mWallStyleId = QelDbWallStyle::standardStyleId(db);
    mCleanupGroup = QelDbCleanupGroupDef::defaultGroupId(db);
}

JnDbDormerWallData::~JnDbDormerWallData() = default;

const bool& JnDbDormerWallData::isDataDifferent(const DataDifference& kind) const {
    static const bool kNone = false;
    return kind >= 0 && kind < kDifferenceCount ? mDifferent[kind] : kNone;
}

void JnDbDormerWallData::setDataDifference(const DataDifference& kind, bool different) {
    if (kind >= 0 && kind < kDifferenceCount) mDifferent[kind] = different;
}

bool JnDbDormerWallData::compare(const JnDbDormerWallData& o) const {
    if (!(mWallStyleId == o.mWallStyleId && sameValue(mBaseWidth, o.mBaseWidth) &&
          sameValue(mWallElevation, o.mWallElevation) && mJustifyType == o.mJustifyType &&
          mGraphlinePosition == o.mGraphlinePosition && mDoCleanup == o.mDoCleanup &&
          sameValue(mCleanupRadius, o.mCleanupRadius) && mCleanupGroup == o.mCleanupGroup &&
          mWallIsReversed == o.mWallIsReversed))
        return false;
    for (int i = 0; i < kDifferenceCount; ++i)
        if (mDifferent[i] != o.mDifferent[i]) return false;
    return true;
}

void JnDbDormerWindowAssemblyData::initWithDefaults() {
    mBuildingPart = kWindow;
    mFrameDistance = 0.0;
    mParapetHeight = 0.2;
    mHeight = mLength = mRise = 0.0;
    mDistFromTop = mDistFromSide = mDistFromBottom = 0.0;
    mStyleId = mEndcapStyleId = KvDbObjectId();
    mCreateStyle = true;
    mAdjustSize = false;
    (void)mRevealsData.init();
}

bool JnDbDormerWindowAssemblyData::hasReveals() const {
    return mRevealsData.quoin != JnDbRevealsData::kQuoin0 || mRevealsData.bevel != JnDbRevealsData::kBevel0 ||
           mRevealsData.finish != JnDbRevealsData::kFinish0;
}

bool JnDbDormerWindowAssemblyData::compare(const JnDbDormerWindowAssemblyData& o) const {
    return mBuildingPart == o.mBuildingPart && sameValue(mFrameDistance, o.mFrameDistance) &&
           sameValue(mParapetHeight, o.mParapetHeight) && sameValue(mHeight, o.mHeight) &&
           sameValue(mLength, o.mLength) && sameValue(mRise, o.mRise) && sameValue(mDistFromTop, o.mDistFromTop) &&
           sameValue(mDistFromSide, o.mDistFromSide) && sameValue(mDistFromBottom, o.mDistFromBottom) &&
           mStyleId == o.mStyleId && mEndcapStyleId == o.mEndcapStyleId && mCreateStyle == o.mCreateStyle &&
           mAdjustSize == o.mAdjustSize && mRevealsData == o.mRevealsData;
}
