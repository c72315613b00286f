#pragma once
/// \file The line editing commands of the drawing utilities: healing two lines into one or into
/// a corner, breaking and trimming the lines a fence crosses, and expanding lines to a boundary.
/// They edit the host's plain lines only and keep nothing between runs.
#include "kvbase/export.h"

namespace zeva::utilui::lines {

/// The index 0 to 3 of the largest value; ties keep the lower index.
KV_EXPORT int indexOfLargest(double d0, double d1, double d2, double d3);

KV_EXPORT void healLines();
KV_EXPORT void breakLines();
KV_EXPORT void trimLines();
KV_EXPORT void expandLines();

} // namespace zeva::utilui::lines
