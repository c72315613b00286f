#pragma once
/// \file The reference points by which labels are placed on structural members
/// and slabs.
#include "kvbase/ErrorStatus.h"
#include "kvge/KvGePoint3d.h"

class QelsDbMember;
class QelDbSlab;

namespace qelarch {
/// The middle of the member's axis (start and end point).
KV_EXPORT KvGePoint3d referencePoint(const QelsDbMember* member);
/// A point well inside the slab's outline (the profile's centre point) on its
/// underside, in world coordinates. 3 for a null slab or an outline without rings.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus referencePoint(const QelDbSlab* slab, KvGePoint3d& point);
} // namespace qelarch
