#pragma once
// The room calculation a room quantities sheet hands to the tender plug-in's room page,
// made in a unit of its own: the quantity records and the selection records cannot be
// read by one unit.
#include <memory>

#include "kvdb/KvDbObjectId.h"

namespace gaebuitest {

/// A calculation whose rooms are `rooms`, in order (an unnamed calculation: the rooms are
/// measured anew).
std::shared_ptr<void> roomCalculationOf(const KvDbObjectIdArray& rooms);

} // namespace gaebuitest
