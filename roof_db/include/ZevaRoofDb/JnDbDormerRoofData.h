#pragma once
/// \file The record of a dormer's roof: its object, eave, thickness, the elevations, angles and
/// extensions of its front and sides, cut height, gable extension, ridge height, calculated
/// width, style and segment count.
#include "ZevaRoofDb/JnDbDormerElementsData.h"
#include "kvdb/KvDbObjectId.h"

class ZEVA_ROOFDB_API JnDbDormerRoofData : public JnDbDormerElementsData {
public:
    enum RoofEaveType : int32_t { kEaveType0 = 0, kEaveType1 = 1, kEaveType2 = 2 };

#define ZR_ROOF_FIELD(TYPE, NAME, SETTER, MEMBER)                                                                      \
    const TYPE& NAME() const { return MEMBER; }                                                                        \
    void SETTER(const TYPE& value) { MEMBER = value; }
    ZR_ROOF_FIELD(KvDbObjectId, roofId, setRoofId, mRoofId)
    ZR_ROOF_FIELD(RoofEaveType, eaveType, setEaveType, mEaveType)
    ZR_ROOF_FIELD(double, thickness, setThickness, mThickness)
    ZR_ROOF_FIELD(double, frontElevation, setFrontElevation, mFrontElevation)
    ZR_ROOF_FIELD(double, front1stAngle, setFront1stAngle, mFront1stAngle)
    ZR_ROOF_FIELD(double, front2ndAngle, setFront2ndAngle, mFront2ndAngle)
    ZR_ROOF_FIELD(double, frontExtention, setFrontExtention, mFrontExtention)
    ZR_ROOF_FIELD(double, sideElevation, setSideElevation, mSideElevation)
    ZR_ROOF_FIELD(double, side1stAngle, setSide1stAngle, mSide1stAngle)
    ZR_ROOF_FIELD(double, side2ndAngle, setSide2ndAngle, mSide2ndAngle)
    ZR_ROOF_FIELD(double, sideExtention, setSideExtention, mSideExtention)
    ZR_ROOF_FIELD(double, cuttingHeigth, setCutHeight, mCuttingHeight)
    ZR_ROOF_FIELD(double, gableExtention, setGableExt, mGableExtention)
    ZR_ROOF_FIELD(double, ridgeHeight, setRidgeHeight, mRidgeHeight)
    ZR_ROOF_FIELD(double, calculatedWidth, setCalculatedWidth, mCalculatedWidth)
    ZR_ROOF_FIELD(KvDbObjectId, styleId, setStyleId, mStyleId)
    ZR_ROOF_FIELD(unsigned short, segmentsNo, setSegmentsNo, mSegmentsNo)
#undef ZR_ROOF_FIELD

    /// True when a roof built from either would be the same: eave, style and segment count
    /// exactly, thickness, elevations, angles and extensions within 1e-5. The layer, the roof's
    /// id, the cut height, the gable extension, the ridge height and the calculated width do
    /// not count.
    bool compare(const JnDbDormerRoofData& other) const;

private:
    KvDbObjectId mRoofId;
    RoofEaveType mEaveType = kEaveType1;
    double mThickness = 0.2;
    double mFrontElevation = 0.0, mFront1stAngle = 0.0, mFront2ndAngle = 0.0, mFrontExtention = 0.0;
    double mSideElevation = 0.0, mSide1stAngle = 0.0, mSide2ndAngle = 0.0, mSideExtention = 0.0;
    double mCuttingHeight = 0.0, mGableExtention = 0.0, mRidgeHeight = 0.0, mCalculatedWidth = 0.0;
    KvDbObjectId mStyleId;
    unsigned short mSegmentsNo = 30;
};
