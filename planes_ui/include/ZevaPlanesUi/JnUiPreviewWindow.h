#pragma once
/// \file The picture beside the plane table of the reference-planes dialog: every plane as a
/// horizontal line at a height proportional to its elevation, labelled with the elevation, the
/// default planes in red; a double-click between two lines makes them the default planes.
/// Planes all at one elevation lie on the lower edge, and a double-click then chooses nothing;
/// a size change only invalidates the window. A double-click measures against the lines as they
/// are drawn.
#include "kvbase/export.h"
#include "mfcx/CWnd.h"

struct JnPlanesData;

class KV_EXPORT JnUiPreviewWindow : public CWnd {
public:
    JnUiPreviewWindow();
    ~JnUiPreviewWindow() override;

protected:
    void OnPaint();
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    // The drawing size of the last paint in 0.1 mm; the double-click reads it.
    int mWidth = 0;
    int mHeight = 0;
    int mTopLine = 0; // the height of the highest line
};
