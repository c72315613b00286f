/// \file The comparison of roof-window records for an edit of several roof windows at once.
#include "ZevaRoofDb/JnDbRoofWindowData.h"

#include <cmath>

namespace {
// Lengths closer than this count as equal.
constexpr double kLengthTol = 1e-5;
bool differ(double a, double b) { return std::fabs(a - b) > kLengthTol; }
} // namespace

void JnDbRoofWindowData::compare(const JnDbRoofWindowData& other) {
    setMultipleSelState(0);
    QzDbData::compare(other);
    const struct {
        uint64_t bit;
        bool differs;
    } fields[] = {
        {kStyleIdMod, mStyleId != other.mStyleId},
        {kDescriptionMod, mDescription != other.mDescription},
        {kWidthMod, differ(mWidth, other.mWidth)},
        {kHeightMod, differ(mHeight, other.mHeight)},
        {kJustifyMod, mJustify != other.mJustify},
        {kParapetDistMod, differ(mParapetDist, other.mParapetDist)},
        {kHeadDistMod, differ(mHeadDist, other.mHeadDist)},
        {kFromParapetMod, mFromParapet != other.mFromParapet},
        {kFreeMod, mFree != other.mFree},
        {kRiseMod, differ(mRise, other.mRise)},
        {kOpUppSideMod, mOpUppSide != other.mOpUppSide},
        {kOpLowSideMod, mOpLowSide != other.mOpLowSide},
        {kUseDrawnSizeMod, mUseDrawnSize != other.mUseDrawnSize},
    };
    for (const auto& f : fields)
        if (f.differs) modifyMultipleSelState(f.bit, true);
}
