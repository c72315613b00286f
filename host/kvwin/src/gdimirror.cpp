// Mirrored stretching, pixel by pixel through the plain blit.
#include "gdimirror.h"

#include <cstdlib>

BOOL kvwin::detail::mirroredStretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs,
                                       DWORD op) {
    if (w == 0 || h == 0 || ws == 0 || hs == 0) return TRUE;
    const int width = std::abs(w), height = std::abs(h), srcWidth = std::abs(ws), srcHeight = std::abs(hs);
    const int dxStep = w < 0 ? -1 : 1, dyStep = h < 0 ? -1 : 1;
    const int sxStep = ws < 0 ? -1 : 1, syStep = hs < 0 ? -1 : 1;
    for (int j = 0; j < height; ++j) {
        const int sy = ys + syStep * static_cast<int>(static_cast<long long>(j) * srcHeight / height);
        for (int i = 0; i < width; ++i) {
            const int sx = xs + sxStep * static_cast<int>(static_cast<long long>(i) * srcWidth / width);
            if (!StretchBlt(dst, x + dxStep * i, y + dyStep * j, 1, 1, src, sx, sy, 1, 1, op)) return FALSE;
        }
    }
    return TRUE;
}
