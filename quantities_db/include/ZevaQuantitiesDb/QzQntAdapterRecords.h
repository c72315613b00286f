#pragma once
/// \file The quantity records of doors, curtain walls and break-throughs, filled by the
/// filling and freeform adapters and the grid-assembly adapter, and those of stairs and
/// railings, filled by their adapters. Doubles compare within
/// 1e-6, texts exactly; a record never equals one of another class.
#include "ZevaQuantitiesDb/QzQntRecords.h"

class ZEVA_QNTDB_API QzQntDoorData : public QzQntWindowData {
    ZQ_QNT_RECORD(QzQntDoorData);
    /// "_FireRating"
    CString fireRating;
    /// "_Hardware"
    short hardware = -1;
    /// "_FrameType": 0, 1 or 2.
    short frameType = 0;
    /// "_Stop": true the right hand, false the left.
    bool stop = true;
};

class ZEVA_QNTDB_API QzQntCurtainWallData : public QzQntAssemblyData {
    ZQ_QNT_RECORD(QzQntCurtainWallData);
};

class ZEVA_QNTDB_API QzQntBreakThroughData : public QzQuantitiesData {
    ZQ_QNT_RECORD(QzQntBreakThroughData);
    double area = 0, volume = 0, thickness = 0, width = 0, height = 0, rise = 0;
    CString material;
};

/// Stairs: the length of the path, the width, the height (risers times riser
/// height), the plan outline's area, the risers and their height, the tread depth.
class ZEVA_QNTDB_API QzQntStairData : public QzQuantitiesData {
    ZQ_QNT_RECORD(QzQntStairData);
    /// "_Length", "_Width", "_Height", "_Area"
    double length = 0, width = 0, height = 0, floorArea = 0;
    /// "_Steps"
    int steps = 0;
    /// "_RiserHeight", "_TreadDepth"
    double riserHeight = 0, treadDepth = 0;
    /// "_Material"
    CString material;
};

/// Railings: the length of the path, the widest part of the style, the height the
/// style draws and the area length times height.
class ZEVA_QNTDB_API QzQntRailingData : public QzQuantitiesData {
    ZQ_QNT_RECORD(QzQntRailingData);
    double length = 0, width = 0, height = 0, area = 0;
    CString material;
};
