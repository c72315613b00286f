/// \file Construction, copies and comparison of the range and selection data records.
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"

#include "ZevaQuantitiesDb/ZevaDbTakeOffRecords.h"

namespace {
bool samePropSets(const QzArray<QzPropSetData>& a, const QzArray<QzPropSetData>& b) {
    if (a.GetSize() != b.GetSize()) return false;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        if (a[i].name != b[i].name || !(a[i].propNames == b[i].propNames)) return false;
    return true;
}

// Every label of `b` is in `a`, and the lists are as long.
bool sameLabels(const QzArray<QelRmCString>& a, const QzArray<QelRmCString>& b) {
    if (a.GetSize() != b.GetSize()) return false;
    for (INT_PTR i = 0; i < b.GetSize(); ++i) {
        bool found = false;
        for (INT_PTR k = 0; k < a.GetSize() && !found; ++k) found = a[k] == b[i];
        if (!found) return false;
    }
    return true;
}

bool sameCriterion(const JnBPProp& a, const JnBPProp& b) {
    if (a.property != b.property || a.comparison != b.comparison || a.valueType != b.valueType) return false;
    switch (a.valueType) {
    case JnBPProp::kBool: return a.value.boolValue == b.value.boolValue;
    case JnBPProp::kInt16: return a.value.intValue == b.value.intValue;
    case JnBPProp::kInt32: return a.value.longValue == b.value.longValue;
    case JnBPProp::kDouble: return a.value.doubleValue == b.value.doubleValue;
    case JnBPProp::kString: return a.stringValue == b.stringValue;
    default: return true;
    }
}

bool sameEntries(const QzArray<JnBPSelection>& a, const QzArray<JnBPSelection>& b) {
    if (a.GetSize() != b.GetSize()) return false;
    for (INT_PTR i = 0; i < a.GetSize(); ++i) {
        if (a[i].bpType != b[i].bpType || a[i].propArray.GetSize() != b[i].propArray.GetSize()) return false;
        for (INT_PTR k = 0; k < a[i].propArray.GetSize(); ++k)
            if (!sameCriterion(a[i].propArray[k], b[i].propArray[k])) return false;
    }
    return true;
}
} // namespace

JnDbRangeData::JnDbRangeData() {
    for (int t = 0; t < ZevaDbBuildPartsRange::kTypes; ++t) {
        mRangeArray.Add(QzArray<bool>());
        mPSRange.typeSelections.Add(QzArray<int>());
    }
}

JnDbRangeData::JnDbRangeData(const JnDbRangeData& other) : JnDbRangeData() { *this = other; }

JnDbRangeData& JnDbRangeData::operator=(const JnDbRangeData& other) {
    if (this == &other) return *this;
    QzDbData::operator=(other);
    mRangeArray = other.mRangeArray;
    mPSRange = other.mPSRange;
    return *this;
}

bool JnDbRangeData::operator==(const JnDbRangeData& other) const {
    return mRangeArray == other.mRangeArray && mPSRange.typeSelections == other.mPSRange.typeSelections &&
           samePropSets(mPSRange.propSets, other.mPSRange.propSets);
}

JnDbSelectionData::JnDbSelectionData(const JnDbSelectionData& other) : QzDbData() { *this = other; }

JnDbSelectionData& JnDbSelectionData::operator=(const JnDbSelectionData& other) {
    if (this == &other) return *this;
    QzDbData::operator=(other);
    mStoryArray = other.mStoryArray;
    mLayerArray = other.mLayerArray;
    mBuildPartsArray = other.mBuildPartsArray;
    mRefurbishClassificationArray = other.mRefurbishClassificationArray;
    return *this;
}

bool JnDbSelectionData::operator==(const JnDbSelectionData& other) const {
    return sameLabels(mStoryArray, other.mStoryArray) && sameLabels(mLayerArray, other.mLayerArray) &&
           sameEntries(mBuildPartsArray, other.mBuildPartsArray) &&
           mRefurbishClassificationArray.GetSize() == other.mRefurbishClassificationArray.GetSize();
}
