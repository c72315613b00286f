#pragma once
/// \file The corner record of a window that runs round the corner of two walls
/// (register "corner windows").
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint3d.h"

/// Where a corner window turns: the wall it is anchored in (current), the wall
/// it continues in (connected), the joint point in the window's own coordinates,
/// one flip flag per wall (the wall's direction reversed, pointing along the
/// window's leg) and the length of the window's leg in each wall.
struct QelCornerWindowRecord {
    KvDbObjectId currentWallId;
    KvDbObjectId connectedWallId;
    KvGePoint3d jointPoint;
    bool currentWallFlipped = false;
    bool connectedWallFlipped = false;
    double currentLegLength = 0.0;
    double connectedLegLength = 0.0;
};
