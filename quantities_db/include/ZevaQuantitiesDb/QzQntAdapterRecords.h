#pragma once
/// \file The quantity records of doors, curtain walls and break-throughs, filled by the
/// filling and freeform adapters and the grid-assembly adapter. Doubles compare within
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
