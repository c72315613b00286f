// Field access of the stored take-off records and the area-room style: getters need the record open
// for read; setters open it for write with undo recording and notification.
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "ZevaQuantitiesDb/ZevaQntDataFields.h"

ZQ_OBJECT_FIELD(ZevaDbSelection, const QzArray<JnBPSelection>&, buildPartsArray, setBuildPartsArray, mBuildParts)
ZQ_OBJECT_FIELD(ZevaDbSelection, const QzArray<QelRmCString>&, storyArray, setStoryArray, mStories)
ZQ_OBJECT_FIELD(ZevaDbSelection, const QzArray<QelRmCString>&, layerArray, setLayerArray, mLayers)
ZQ_OBJECT_FIELD(ZevaDbSelection, const QzArray<JnDbSelectionData::RefurbishClassification>&,
                refurbishClassificationArray, setRefurbishClassificationArray, mRefurbish)
ZQ_OBJECT_FIELD(ZevaDbSelection, bool, layerAll, setLayerAll, mLayerAll)
ZQ_OBJECT_FIELD(ZevaDbSelection, bool, refurbishClassificationAll, setRefurbishClassificationAll, mRefurbishAll)
ZQ_OBJECT_FIELD(ZevaDbSelection, bool, storyAll, setStoryAll, mStoryAll)
ZQ_OBJECT_FIELD(ZevaDbBuildPartsRange, const QzArray<unsigned int>&, rangeArray, setRangeArray, mRange)
ZQ_OBJECT_FIELD(ZevaDbBuildPartsRange, const QzArray<unsigned int>&, secondRangeArray, setSecondRangeArray,
                mSecondRange)
ZQ_OBJECT_FIELD(ZevaDbBuildPartsRange, const QzDbPropSetsRange&, psRange, setPSRange, mPSRange)
ZQ_OBJECT_FIELD(ZevaDbBuildPartsRange, const QzArray<bool>&, entityCheckAllWorkPositions,
                setEntityCheckAllWorkPositions, mCheckAllWorkPositions)
ZQ_OBJECT_FIELD(ZevaDbRoomRange, unsigned short, range, setRange, mRange)
ZQ_OBJECT_FIELD(ZevaDbAreaRoomStyle, const QzArray<JnDbAreaRoomData::FreeAttr>&, freeAttributes, setFreeAttributes,
                mFreeAttributes)

const QelRmCString& ZevaDbAreaRoomStyle::extDescription() const {
    assertReadEnabled();
    return mExtDescription;
}

Korv::ErrorStatus ZevaDbAreaRoomStyle::setExtDescription(const QelRmCString& v) {
    assertWriteEnabled(true, true);
    mExtDescription = v;
    return Korv::eOk;
}
