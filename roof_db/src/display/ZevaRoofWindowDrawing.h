#pragma once
// How the roof-window representations draw a roof window through its two temporary host windows.
class QelDispRepTData;
class QelStreamKorv;

namespace zr {
enum class RoofWindowView { kPlan, kModel, kSection };
/// Draws the roof window of the transient data: its display properties written into the host
/// windows' overrides, its material overrides given to them, then the main window and the frame
/// window streamed; a roof window of another drawing (an external reference) is drawn part by
/// part in its style's materials. False when the drawn object is no framework object.
bool drawRoofWindow(QelStreamKorv* stream, QelDispRepTData* data, RoofWindowView view);
} // namespace zr
