/// \file The records of a dormer's roof, walls and window.
#include <cmath>

#include "ZevaRoofDb/JnDbDormerRoofData.h"
#include "ZevaRoofDb/JnDbDormerWallData.h"
#include "ZevaRoofDb/JnDbDormerWindowAssemblyData.h"

namespace {
bool near(double a, double b) { return std::fabs(a - b) <= kDormerTolerance; }
// The roof's values differ when they are more than the tolerance apart; what a decimal step of
// exactly the tolerance leaves over in binary does not count.
bool roofNear(double a, double b) { return std::fabs(a - b) <= kDormerTolerance + 1e-12; }
} // namespace

JnDbDormerElementsData::~JnDbDormerElementsData() = default;

bool JnDbDormerRoofData::compare(const JnDbDormerRoofData& o) const {
    return mEaveType == o.mEaveType && roofNear(mThickness, o.mThickness) && roofNear(mFrontElevation, o.mFrontElevation) &&
           roofNear(mFront1stAngle, o.mFront1stAngle) && roofNear(mFront2ndAngle, o.mFront2ndAngle) &&
           roofNear(mFrontExtention, o.mFrontExtention) && roofNear(mSideElevation, o.mSideElevation) &&
           roofNear(mSide1stAngle, o.mSide1stAngle) && roofNear(mSide2ndAngle, o.mSide2ndAngle) &&
           roofNear(mSideExtention, o.mSideExtention) && mStyleId == o.mStyleId && mSegmentsNo == o.mSegmentsNo;
}

bool JnDbDormerWallData::isDataDifferent(DataDifference kind) const {
    return kind >= 0 && kind < kDifferenceCount && mDifferent[kind];
}

void JnDbDormerWallData::setDataDifference(DataDifference kind, bool different) {
    if (kind >= 0 && kind < kDifferenceCount) mDifferent[kind] = different;
}

bool JnDbDormerWallData::compare(const JnDbDormerWallData& o) const {
    return mWallStyleId == o.mWallStyleId && near(mBaseWidth, o.mBaseWidth) && near(mStyleWidth, o.mStyleWidth) &&
           near(mWallElevation, o.mWallElevation) && mEnableBaseWidth == o.mEnableBaseWidth &&
           mJustifyType == o.mJustifyType && mGraphlinePosition == o.mGraphlinePosition &&
           mDoCleanup == o.mDoCleanup && near(mCleanupRadius, o.mCleanupRadius) && mCleanupGroup == o.mCleanupGroup &&
           mWallIsReversed == o.mWallIsReversed && layer() == o.layer();
}

bool JnDbDormerWindowAssemblyData::hasReveals() const {
    return mRevealsData.distance1 != 0.0 || mRevealsData.distance2 != 0.0 || mRevealsData.distance3 != 0.0;
}

bool JnDbDormerWindowAssemblyData::compare(const JnDbDormerWindowAssemblyData& o) const {
    return mBuildingPart == o.mBuildingPart && near(mFrameDistance, o.mFrameDistance) &&
           near(mParapetHeight, o.mParapetHeight) && near(mHeight, o.mHeight) && near(mLength, o.mLength) &&
           near(mRise, o.mRise) && near(mDistFromTop, o.mDistFromTop) && near(mDistFromSide, o.mDistFromSide) &&
           near(mDistFromBottom, o.mDistFromBottom) && mStyleId == o.mStyleId && mEndcapStyleId == o.mEndcapStyleId &&
           mCreateStyle == o.mCreateStyle && mAdjustSize == o.mAdjustSize && mRevealsData == o.mRevealsData &&
           mAssLayer == o.mAssLayer && layer() == o.layer();
}
