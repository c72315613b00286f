#pragma once
/// \file The running totals of a room bill: four sums and a count, then the sums of the
/// reveal and threshold areas, each figure the bill states adding up under its own name.
#include "kvbase/export.h"

class KV_EXPORT JnUiGaebRoomTotals {
public:
    double wallArea = 0.0;
    double floorArea = 0.0;
    double ceilingArea = 0.0;
    double perimeterLength = 0.0;
    int furnishingCount = 0;
    double revealArea = 0.0;
    double thresholdArea = 0.0;

    /// Adds each field of `other` to the same field as the bill states it, so that a sum is
    /// the sum of the figures it adds.
    void add(const JnUiGaebRoomTotals& other);
    /// A length or area as the bill writes it: times the drawing-unit `factor`, to three
    /// decimals, half away from zero, and back in drawing units.
    static double written(double value, double factor);
    /// The area or length factor of the running output.
    static double areaFactor();
    static double lengthFactor();
};
