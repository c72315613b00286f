#pragma once
// What a plain window made from a roof window takes over of the roof window's display.
#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObjectId.h"

class QelDbWindow;
class ZevaDbRoofWindow;

namespace zr {
/// The roof window's own plan and model overrides as overrides of the window's host
/// representations of the same view, and its material overrides. 3 for a null argument.
[[nodiscard]] Korv::ErrorStatus transferObjectOverrides(const ZevaDbRoofWindow* roofWindow, QelDbWindow* window);
/// Turns the style's roof-window plan and model overrides into overrides of the host window
/// representations of the same view and removes every roof-window override from it. 3 for an
/// invalid id, 124 for a style in no drawing, else the open's status.
[[nodiscard]] Korv::ErrorStatus transferStyleDispProps(const KvDbObjectId& styleId);
} // namespace zr
