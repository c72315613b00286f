#pragma once
/// \file The running totals of a room bill: four sums and a count.
#include "kvbase/export.h"

class KV_EXPORT JnUiGaebRoomTotals {
public:
    double wallArea = 0.0;
    double floorArea = 0.0;
    double ceilingArea = 0.0;
    double perimeterLength = 0.0;
    int furnishingCount = 0;

    /// Adds each field of `other` to the same field.
    void add(const JnUiGaebRoomTotals& other);
};
