#pragma once
// StretchBlt with a negative extent: the image mirrored.
#include "kvwin/gdi.h"

namespace kvwin::detail {
// An extent's sign gives the direction from the given corner: a destination
// of width -w at x covers x, x - 1 … x - w + 1. Different signs of source and
// destination mirror the image along that axis.
BOOL mirroredStretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs, DWORD op);
} // namespace kvwin::detail
