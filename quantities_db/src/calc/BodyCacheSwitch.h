#pragma once
/// \file Switching every body cache a take-off uses, shared by the building-part
/// and the room runs so that both switch the same caches in the same order.
class ZevaIfPriorities;

namespace qntcalc {
/// The priorities' cutting bodies (when `priorities` is given), the object cache and
/// the wall, slab, member, roof and assembly caches; `on` false switches them off.
void switchBodyCaches(ZevaIfPriorities* priorities, bool on);
} // namespace qntcalc
