/// \file The records of a dormer's roof, walls and window.
#include <cmath>

#include "ZevaRoofDb/JnDbDormerRoofData.h"
#include "ZevaRoofDb/JnDbDormerWallData.h"
#include "ZevaRoofDb/JnDbDormerWindowAssemblyData.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbCleanupGroup.h"
#include "qelarch/QelDbComponentStyles.h"

namespace {
bool near(double a, double b) { return std::fabs(a - b) <= kDormerTolerance; }
} // namespace

JnDbDormerElementsData::~JnDbDormerElementsData() = default;

bool JnDbDormerRoofData::compare(const JnDbDormerRoofData& o) const {
    return mRoofId == o.mRoofId && mEaveType == o.mEaveType && near(mThickness, o.mThickness) &&
           near(mFrontElevation, o.mFrontElevation) && near(mFront1stAngle, o.mFront1stAngle) &&
           near(mFront2ndAngle, o.mFront2ndAngle) && near(mFrontExtention, o.mFrontExtention) &&
           near(mSideElevation, o.mSideElevation) && near(mSide1stAngle, o.mSide1stAngle) &&
           near(mSide2ndAngle, o.mSide2ndAngle) && near(mSideExtention, o.mSideExtention) &&
           near(mCuttingHeight, o.mCuttingHeight) && near(mGableExtention, o.mGableExtention) &&
           near(mRidgeHeight, o.mRidgeHeight) && near(mCalculatedWidth, o.mCalculatedWidth) &&
           mStyleId == o.mStyleId && mSegmentsNo == o.mSegmentsNo && layer() == o.layer();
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
    if (!(mWallStyleId == o.mWallStyleId && near(mBaseWidth, o.mBaseWidth) && near(mWallElevation, o.mWallElevation) &&
          mJustifyType == o.mJustifyType && mGraphlinePosition == o.mGraphlinePosition && mDoCleanup == o.mDoCleanup &&
          near(mCleanupRadius, o.mCleanupRadius) && mCleanupGroup == o.mCleanupGroup &&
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
    return mBuildingPart == o.mBuildingPart && near(mFrameDistance, o.mFrameDistance) &&
           near(mParapetHeight, o.mParapetHeight) && near(mHeight, o.mHeight) && near(mLength, o.mLength) &&
           near(mRise, o.mRise) && near(mDistFromTop, o.mDistFromTop) &&
           near(mDistFromSide, o.mDistFromSide) && near(mDistFromBottom, o.mDistFromBottom) &&
           mStyleId == o.mStyleId && mEndcapStyleId == o.mEndcapStyleId && mCreateStyle == o.mCreateStyle &&
           mAdjustSize == o.mAdjustSize && mRevealsData == o.mRevealsData;
}
