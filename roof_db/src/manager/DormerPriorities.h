#pragma once
// The priorities service as the dormer manager uses it: looked up on every call (the module
// can come and go while the roof module stays), every step skipped without it.
#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaRoofDb/JnDbDormerData.h"

namespace zr {
inline bool hasPriorities() { return queryIfPriorities() != nullptr; }
/// Tells the relation engine that the master roof changed.
inline void markModified(const KvDbObjectId& masterRoof) {
    if (ZevaIfPriorities* service = queryIfPriorities()) service->markModified(masterRoof);
}
/// The master roof's roof representation for the record's elements.
inline void applyRoofRepresentation(const JnDbDormerData& data) {
    if (ZevaIfPriorities* service = queryIfPriorities())
        service->applyRoofRepToDormer(data.masterRoofId(), data.masterRoofElevation(), data.roofData().roofId(),
                                      data.wallsId(), data.windowsId());
}
} // namespace zr
