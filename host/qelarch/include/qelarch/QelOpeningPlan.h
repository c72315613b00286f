#pragma once
/// \file Openings seen in plan: the section of an opening's body for a given
/// depth across its wall, and the middle of an object's plan outline.
#include "kvbase/ErrorStatus.h"
#include "kvge/KvGePoint3d.h"
#include "qelprofile/QelGeProfile.h"

class QelDbGeo;
class QelDbOpeningBase;

namespace qelarch {
/// The horizontal section at the opening's location of its body made `depth`
/// deep across the wall (centred on the opening's plane): one counter-clockwise
/// ring in world coordinates, appended to `out`. 3 for a null opening or a depth
/// that is not positive and finite.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus openingPlanSection(const QelDbOpeningBase* opening, double depth,
                                                             QelGeProfile& out);
/// The middle of the object's outline in plan (world X and Y of the middle of its
/// body's extents) at the height of its location. 3 for a null object, 153 when
/// it has no body.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus planMiddle(const QelDbGeo* object, KvGePoint3d& middle);
} // namespace qelarch
