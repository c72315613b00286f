#pragma once
/// \file Openings seen in plan: the section of an opening's body for a given
/// depth across its wall, and the middle of an object's plan outline.
#include "kvbase/ErrorStatus.h"
#include "kvge/KvGePoint3d.h"
#include "qelprofile/QelGeProfile.h"

class QelDbDoor;
class QelDbGridAssembly;
class QelDbGeo;
class QelDbOpeningBase;
class QelDbWindow;
class QelStreamKorv;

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

/// The plan of a window (register "window and door plans"), streamed in the window's own
/// coordinates with the stream's current traits: the frame at each jamb as a closed rectangle of
/// the frame width along the wall and the frame depth across it, centred between the wall's
/// faces; the glass line between the frames on that middle; and, for a window with a sill above
/// the wall's base, the sill lines: the wall's two faces across the opening.
KV_EXPORT void streamWindowPlan(const QelDbWindow& window, QelStreamKorv& stream);
/// The plan of a door, the same way: the frame at each jamb as a window's; each leaf (two for a
/// door style of type double, else one) hinged at the inner edge of its jamb's frame on the
/// frame face the door opens to (the door's +y side, the other with the anchor's flip across),
/// drawn open by `swing` radians as a line of the leaf's width (the clear width between the
/// frames, halved for two leaves), and the swing arc of that radius about the hinge from the
/// closed leaf to the open one (no arc for a closed leaf). A door flipped along its wall hinges
/// at the other jamb.
KV_EXPORT void streamDoorPlan(const QelDbDoor& door, QelStreamKorv& stream, double swing);
/// The plan of a straight curtain wall, the same way, at the cut-plane height above its base:
/// its frame members as closed rectangles of the frame width along the baseline and the depth
/// across it, one at each end inside the wall and one centred where each frame edge of its grid
/// that is not excluded crosses the height; between neighbouring members the panel as a line on
/// the baseline, except where a cell holds a door, window or opening there. False for a curved
/// curtain wall, which it leaves to the plan cut of its body.
KV_EXPORT bool streamCurtainWallPlan(const QelDbGridAssembly& wall, QelStreamKorv& stream);
} // namespace qelarch
