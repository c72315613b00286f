#pragma once
/// \file The record of a dormer's side walls or of its front wall, with one difference flag per
/// field: set where the walls the record sums up disagree, so that writing the record into a
/// wall leaves that field alone. Setters leave the flags as they are.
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
        // Entries 9 and 10 mark no field; they stay false unless copied from another record.
        kUnused9 = 9,
        kUnused10 = 10,
        kDifferenceCount = 11
    };

    /// The defaults; the style and the clean-up group are the working drawing's standard ones
    /// (null without a drawing).
    JnDbDormerWallData();
    JnDbDormerWallData(const JnDbDormerWallData&) = default;
    JnDbDormerWallData& operator=(const JnDbDormerWallData&) = default;
    ~JnDbDormerWallData() override;

#define ZR_WALL_FIELD(TYPE, NAME, SETTER, MEMBER)                                                                      \
    const TYPE& NAME() const { return MEMBER; }                                                                        \
    void SETTER(const TYPE& value) { MEMBER = value; }
    ZR_WALL_FIELD(KvDbObjectId, wallStyleId, setWallStyleId, mWallStyleId)
    ZR_WALL_FIELD(double, baseWidth, setBaseWidth, mBaseWidth)
    ZR_WALL_FIELD(double, styleWidth, setStyleWidth, mStyleWidth)
    ZR_WALL_FIELD(double, wallElevation, setWallElevation, mWallElevation)
    ZR_WALL_FIELD(bool, enableBaseWidth, setEnableBaseWidth, mEnableBaseWidth)
    ZR_WALL_FIELD(QelArch::WallJustifType, justifyType, setJustifyType, mJustifyType)
    ZR_WALL_FIELD(GraphlinePosition, graphlinePosition, setGraphlinePosition, mGraphlinePosition)
    ZR_WALL_FIELD(bool, doCleanup, setDoCleanup, mDoCleanup)
    ZR_WALL_FIELD(double, cleanupRadius, setCleanupRadius, mCleanupRadius)
    ZR_WALL_FIELD(KvDbObjectId, cleanupGroup, setCleanupGroup, mCleanupGroup)
    ZR_WALL_FIELD(bool, wallIsReversed, setWallIsReverse, mWallIsReversed)
#undef ZR_WALL_FIELD

    /// The difference flag of a field (entries 0 to 10); false for an index outside them.
    const bool& isDataDifferent(const DataDifference& kind) const;
    void setDataDifference(const DataDifference& kind, bool different);
    /// True when style, base width and elevation (within 1e-5), justification, graph line,
    /// clean-up switch, radius (1e-5) and group, reversal and all eleven flags are equal; the
    /// layer, the style width and the base-width switch take no part.
    bool compare(const JnDbDormerWallData& other) const;

private:
    KvDbObjectId mWallStyleId;
    double mBaseWidth = 0.1, mStyleWidth = 0.1, mWallElevation = 0.1;
    bool mEnableBaseWidth = false;
    QelArch::WallJustifType mJustifyType = QelArch::kBaseline;
    GraphlinePosition mGraphlinePosition = kGraphline1;
    bool mDoCleanup = true;
    double mCleanupRadius = 0.2;
    KvDbObjectId mCleanupGroup;
    bool mWallIsReversed = false;
    bool mDifferent[kDifferenceCount] = {};
};
