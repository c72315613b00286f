#pragma once
// How the roof-window representations draw a roof window through its two temporary host windows.
class QelDbDispPropsWindow;
class QelDbDispRepSet;
class QelDispRepTData;
class QelStreamKorv;
class ZevaDbRoofWindow;

namespace zr {
enum class RoofWindowView { kPlan, kModel, kSection };
/// Draws the roof window of the transient data: its display properties written into the host
/// windows' overrides, its material overrides given to them, then the main window and the frame
/// window streamed; a roof window of another drawing (an external reference) is drawn part by
/// part in its style's materials. False when the drawn object is no framework object.
/// The section view hands in the model properties `openModelDispProps` found (or null): their
/// blocks and opening percentage join the section's in the main window's overrides, and they are
/// closed and cleared once written.
bool drawRoofWindow(QelStreamKorv* stream, QelDispRepTData* data, RoofWindowView view,
                    const QelDbDispPropsWindow** modelProps = nullptr);
/// The display properties the drawing's model representation of roof windows would draw the
/// roof window with (object, then style, then the representation's defaults), open for read;
/// null without such a representation or when they do not open.
const QelDbDispPropsWindow* openModelDispProps(const ZevaDbRoofWindow* roofWindow);
/// Closes and clears what openModelDispProps answered.
void closeModelDispProps(const QelDbDispPropsWindow*& props);
/// The private display set the view draws the temporary host windows with, pushed on the stream:
/// the stream's current set (the plan view: the working drawing's designated set when it has
/// one) without the representations the view leaves out, plus the host's window representation
/// that draws windows outside walls. 15 without a working drawing or its representations.
[[nodiscard]] Korv::ErrorStatus pushPrivateSet(QelStreamKorv* stream, RoofWindowView view, QelDbDispRepSet*& set);
/// Pops the private set off the stream and deletes it (nothing for null).
void popPrivateSet(QelStreamKorv* stream, QelDbDispRepSet*& set);
} // namespace zr
