#pragma once
/// \file Which outlines a floor area hatches with which of its hatch
/// components: the gross and construction outlines, the rooms of the net
/// area (full deductions cut out, other sub-areas on top), and the same rooms
/// again by usage type and, outside the 2016 rules, by net-area division.
/// The planner opens rooms for read and closes them; drawing is the caller's.
#include <functional>

#include "ZevaQuantitiesDb/ZevaQntRx.h"

#include "kvge/KvGeMatrix3d.h"

class QelGeProfile;
class ZevaDbFloorArea;
class ZevaDbAreaRoom;

namespace zq::floorhatch {

/// Hatch components of the floor-area display properties.
enum Component : int {
    kGross = 0,
    kConstruction = 1,
    kNet = 2,
    /// kUsageType + i for standard usage type i (0 to 5).
    kUsageType = 3,
    /// kDivision + i for standard net-area division i (0 to 9).
    kDivision = 9,
    kComponentCount = 19
};

/// Whether a component is drawn at all (visible and plottable); a component
/// not used is never asked for outlines.
using ComponentFilter = std::function<bool(int component)>;
/// One hatch: the component, the outline, and the transform to push for it
/// (the outline's own coordinates to the world).
using HatchSink = std::function<void(int component, const QelGeProfile& outline, const KvGeMatrix3d& transform)>;

/// Hands every hatch of the floor area (open for read) to `sink` in drawing
/// order: gross, construction, net, usage types, divisions (earlier rules only).
ZEVA_QNTDB_API void planHatches(const ZevaDbFloorArea& floor, bool rules2016, const ComponentFilter& used,
                                const HatchSink& sink);

/// The hatches of one room under one component: its outline with the full
/// deductions ("-" at 100 %) cut out, then every other sub-area that overlaps
/// that outline or starts outside it. Outlines stay in the room's
/// coordinates; `placement` (the room's external-reference placement, else
/// the identity) times the room's coordinate system is the transform.
ZEVA_QNTDB_API void planRoomHatches(const ZevaDbAreaRoom& room, const KvGeMatrix3d& placement, int component,
                                    const HatchSink& sink);

} // namespace zq::floorhatch
