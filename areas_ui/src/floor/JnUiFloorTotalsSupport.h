#pragma once
// What the floor-area totals share: the units of the drawing an entry names
// and the rounding of sums onto their counters.
#include <memory>

#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaBaseUi/QzUiStatic.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelGeTol.h"

namespace zeva::areas::floor {

// The area factor (f² in area-scaling mode 1, else 1) of the drawing `path`
// names: the current drawing for an empty path, else the file read into a
// drawing of its own and let go at once. False when the file cannot be read.
inline bool drawingAreaFactor(const CString& path, double& factor) {
    double f = 1.0;
    int scaling = 0;
    if (path.IsEmpty()) {
        KvDbDatabase* current = kvdbHostApplicationServices()->workingDatabase();
        f = QelUnit::lengthFactor(current, 2, 0, 0);
        scaling = QelUnit::areaScalingMode(current);
    } else {
        auto side = std::make_unique<KvDbDatabase>(false, true);
        if (side->readDwgFile(path.GetString()) != Korv::eOk) return false;
        f = QelUnit::lengthFactor(side.get(), 2, 0, 0);
        scaling = QelUnit::areaScalingMode(side.get());
    }
    factor = scaling == 1 ? f * f : 1.0;
    return true;
}

// A counter of areas, shown with the area precision in decimal format.
inline void addAreaCounter(QzUiCompositeProperty& owner, unsigned id, double precision) {
    auto* counter = new QzUiDistPrecStatic(id);
    counter->setPrecision(precision);
    counter->setUnits(2);
    owner.addProperty(counter);
}

// Rounds the first `n` sums in place with the drawing's area rounding and
// gives each counter the precision the rounding used.
inline void roundRunningSums(short roundingType, double areaValue, double* sums, QzUiDistPrecStatic* const* counters,
                             int n) {
    JnUiAreasDialogManager& manager = JnUiAreasDialogManager::instance();
    for (int k = 0; k < n; ++k) {
        double decimals = areaValue, rounded = sums[k];
        manager.roundArea(roundingType, areaValue, sums[k], rounded, &decimals);
        sums[k] = rounded;
        if (counters[k] != nullptr) counters[k]->setPrecision(decimals);
    }
}

// Rounds finished sums once: without a rounding type to the area precision,
// keeping the counters' precision; with one like the running sums.
inline void roundSums(short roundingType, double areaValue, double* sums, QzUiDistPrecStatic* const* counters, int n) {
    if (roundingType > 0) {
        roundRunningSums(roundingType, areaValue, sums, counters, n);
        return;
    }
    JnUiAreasDialogManager& manager = JnUiAreasDialogManager::instance();
    for (int k = 0; k < n; ++k) {
        double rounded = sums[k];
        manager.roundArea(roundingType, areaValue, sums[k], rounded);
        sums[k] = rounded;
    }
}

} // namespace zeva::areas::floor
