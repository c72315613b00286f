#pragma once
// A memory device context over a bitmap of its own, for the tests that draw.
#include "mfcx/gdi.h"

namespace testkit {

struct Canvas {
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
    CRect rect;
    Canvas(int w, int h) : rect(0, 0, w, h) {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, w, h);
        old = dc.SelectObject(&bitmap);
    }
    ~Canvas() { dc.SelectObject(old); }
    bool samePixels(Canvas& other) {
        for (int y = 0; y < rect.Height(); ++y)
            for (int x = 0; x < rect.Width(); ++x)
                if (dc.GetPixel(x, y) != other.dc.GetPixel(x, y)) return false;
        return true;
    }
    /// How many pixels have exactly this colour.
    int count(COLORREF colour) {
        int n = 0;
        for (int y = 0; y < rect.Height(); ++y)
            for (int x = 0; x < rect.Width(); ++x)
                if (dc.GetPixel(x, y) == colour) ++n;
        return n;
    }
};

} // namespace testkit
