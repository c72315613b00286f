#pragma once
/// \file What the room-group manager computes for the group hatching: the
/// rooms each hatched group draws, and whether a stored room outline lies at a
/// point.
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupManager.h"

namespace zq {
/// The rooms the group hatching draws: every member room of a hatched group
/// (all groups of the model space and of attached references with "hatch all",
/// else the selected ones) paired with that group, counting `extra` as members
/// too; a room that two hatched groups share is hatched through neither.
void hatchedRooms(const QzArray<roomId_XRefHandle>* extra, QzArray<roomId_XRefHandle>& out);
/// Whether an outline of the grouping manager under `pick` has its centroid
/// within 1e-5 of `reference` in x and in y.
bool groupingAtPoint(const KvGePoint2d& pick, const KvGePoint2d& reference);
} // namespace zq
