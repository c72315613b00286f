#pragma once
// Part of the sample command ROOMAT: the room the 2D contour engine finds at the point.
#include "kvbase/KvArray.h"
#include "kvdb/KvDbObjectId.h"

void kvDemoRoomAt2d(const KvArray<KvDbObjectId>& ids, double x, double y);
