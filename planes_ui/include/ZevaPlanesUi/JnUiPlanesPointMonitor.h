#pragma once
/// \file The point monitor of the beam and brace commands: tells the planes manager which
/// structural member lies under the cursor (directly, or the nearest one inside a block).
#include "kvbase/export.h"
#include "kvcore/KvEdInputPointManager.h"

class KV_EXPORT JnUiPlanesPointMonitor : public KvEdInputPointMonitor {
public:
    ~JnUiPlanesPointMonitor() override;
    /// 0 in every case but a block definition that does not open (15).
    [[nodiscard]] Korv::ErrorStatus monitorInputPoint(const KvEdInputPoint& input,
                                                      KvEdInputPointMonitorResult& output) override;
    bool excludeFromOsnapCalculation(const KvArray<KvDbObjectId>& nestedEntity, intptr_t gsSelectionMark) override;
};
