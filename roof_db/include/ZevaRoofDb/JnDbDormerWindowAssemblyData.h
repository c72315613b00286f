#pragma once
/// \file The record of the window or window assembly in a dormer's front wall.
#include "ZevaBaseDb/QzDbFillingStyleData.h"
#include "ZevaRoofDb/JnDbDormerElementsData.h"
#include "kvdb/KvDbObjectId.h"

class ZEVA_ROOFDB_API JnDbDormerWindowAssemblyData : public JnDbDormerElementsData {
public:
    /// 1 a window; other values a window assembly.
    enum BuildingType : int32_t { kWindowAssembly = 0, kWindow = 1 };

#define ZR_WINDOW_FIELD(TYPE, NAME, SETTER, MEMBER)                                                                    \
    const TYPE& NAME() const { return MEMBER; }                                                                        \
    void SETTER(const TYPE& value) { MEMBER = value; }
    ZR_WINDOW_FIELD(BuildingType, buildingPart, setBuildingPart, mBuildingPart)
    ZR_WINDOW_FIELD(double, frameDistance, setFrameDistance, mFrameDistance)
    ZR_WINDOW_FIELD(double, parapetHeight, setParapetHeight, mParapetHeight)
    ZR_WINDOW_FIELD(double, height, setHeight, mHeight)
    ZR_WINDOW_FIELD(double, length, setLength, mLength)
    ZR_WINDOW_FIELD(double, rise, setRise, mRise)
    ZR_WINDOW_FIELD(double, distFromTop, setDistFromTop, mDistFromTop)
    ZR_WINDOW_FIELD(double, distFromSide, setDistFromSide, mDistFromSide)
    ZR_WINDOW_FIELD(double, distFromBottom, setDistFromBottom, mDistFromBottom)
    ZR_WINDOW_FIELD(KvDbObjectId, styleId, setStyleId, mStyleId)
    ZR_WINDOW_FIELD(KvDbObjectId, endcapStyleId, setEndcapStyleId, mEndcapStyleId)
    ZR_WINDOW_FIELD(bool, createStyle, setCreateStyle, mCreateStyle)
    ZR_WINDOW_FIELD(bool, adjustSize, setAdjustSize, mAdjustSize)
    ZR_WINDOW_FIELD(JnDbRevealsData, revealsData, setRevealsData, mRevealsData)
    ZR_WINDOW_FIELD(QelRmCString, assLayer, setAssLayer, mAssLayer)
#undef ZR_WINDOW_FIELD

    JnDbDormerWindowAssemblyData() { initWithDefaults(); }
    /// Every field to its default: a window, sill 0.2, a style copy allowed, the size as given,
    /// no style or end cap, reveals as `JnDbRevealsData::init` makes them; the layers stay.
    void initWithDefaults();
    /// Whether the reveals have a shape: one of their first three settings is not 0.
    bool hasReveals() const;
    /// True when the fields are equal, lengths within 1e-5; the two layers are not compared.
    bool compare(const JnDbDormerWindowAssemblyData& other) const;

private:
    BuildingType mBuildingPart = kWindow;
    double mFrameDistance = 0.0, mParapetHeight = 0.2, mHeight = 0.0, mLength = 0.0, mRise = 0.0;
    double mDistFromTop = 0.0, mDistFromSide = 0.0, mDistFromBottom = 0.0;
    KvDbObjectId mStyleId, mEndcapStyleId;
    bool mCreateStyle = true, mAdjustSize = false;
    JnDbRevealsData mRevealsData;
    QelRmCString mAssLayer;
};
