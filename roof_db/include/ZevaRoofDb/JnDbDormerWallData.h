#pragma once
/// \file The record of a dormer's side walls or of its front wall, with one difference flag per
/// field (a setter clears the flag of its field).
#include "ZevaRoofDb/JnDbDormerElementsData.h"
#include "kvdb/KvDbObjectId.h"
#include "qelarch/QelArch.h"

class ZEVA_ROOFDB_API JnDbDormerWallData : public JnDbDormerElementsData {
public:
    enum GraphlinePosition : int32_t { kGraphline0 = 0, kGraphline1 = 1, kGraphline2 = 2 };
    enum DataDifference {
        kWallStyleId = 0,
        kBaseWidth = 1,
        kJustifyType = 2,
        kGraphlinePosition = 3,
        kDoCleanup = 4,
        kCleanupRadius = 5,
        kCleanupGroup = 6,
        kEnableBaseWidth = 7,
        kStyleWidth = 8,
        kWallElevation = 9,
        kWallIsReversed = 10,
        kDifferenceCount = 11
    };

#define ZR_WALL_FIELD(TYPE, NAME, SETTER, MEMBER, KIND) \
    const TYPE& NAME() const { return MEMBER; }       \
    void SETTER(const TYPE& value) {                  \
        MEMBER = value;                               \
        mDifferent[KIND] = false;                     \
    }
    ZR_WALL_FIELD(KvDbObjectId, wallStyleId, setWallStyleId, mWallStyleId, kWallStyleId)
    ZR_WALL_FIELD(double, baseWidth, setBaseWidth, mBaseWidth, kBaseWidth)
    ZR_WALL_FIELD(double, styleWidth, setStyleWidth, mStyleWidth, kStyleWidth)
    ZR_WALL_FIELD(double, wallElevation, setWallElevation, mWallElevation, kWallElevation)
    ZR_WALL_FIELD(bool, enableBaseWidth, setEnableBaseWidth, mEnableBaseWidth, kEnableBaseWidth)
    ZR_WALL_FIELD(QelArch::WallJustifType, justifyType, setJustifyType, mJustifyType, kJustifyType)
    ZR_WALL_FIELD(GraphlinePosition, graphlinePosition, setGraphlinePosition, mGraphlinePosition,
                  kGraphlinePosition)
    ZR_WALL_FIELD(bool, doCleanup, setDoCleanup, mDoCleanup, kDoCleanup)
    ZR_WALL_FIELD(double, cleanupRadius, setCleanupRadius, mCleanupRadius, kCleanupRadius)
    ZR_WALL_FIELD(KvDbObjectId, cleanupGroup, setCleanupGroup, mCleanupGroup, kCleanupGroup)
    ZR_WALL_FIELD(bool, wallIsReversed, setWallIsReverse, mWallIsReversed, kWallIsReversed)
#undef ZR_WALL_FIELD

    /// The difference flag of a field; false for a kind outside the table.
    bool isDataDifferent(DataDifference kind) const;
    void setDataDifference(DataDifference kind, bool different);
    /// True when every field and the layer are equal (lengths within 1e-5).
    bool compare(const JnDbDormerWallData& other) const;

private:
    KvDbObjectId mWallStyleId;
    double mBaseWidth = 0.0, mStyleWidth = 0.0, mWallElevation = 0.0;
    bool mEnableBaseWidth = false;
    QelArch::WallJustifType mJustifyType = QelArch::kLeft;
    GraphlinePosition mGraphlinePosition = kGraphline0;
    bool mDoCleanup = false;
    double mCleanupRadius = 0.0;
    KvDbObjectId mCleanupGroup;
    bool mWallIsReversed = false;
    bool mDifferent[kDifferenceCount] = {};
};
