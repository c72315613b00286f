#pragma once
// Part of the sample command ROOMAT: the room the 2D contour engine finds at the point.
#include "kvbase/KvArray.h"
#include "kvdb/KvDbObjectId.h"

class QelGeRing;

void kvDemoRoomAt2d(const KvArray<KvDbObjectId>& ids, double x, double y);

// Prints "<label> at (x, y): area, perimeter, bounded by <handles>" for a room ring: the
// handles of the objects its segments name, each once, in ring order.
void kvDemoPrintRoomRing(const wchar_t* label, double x, double y, const QelGeRing& ring);
