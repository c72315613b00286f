#pragma once
/// \file The picture beside the plane table of the reference-planes dialog: every plane as a
/// horizontal line at a height proportional to its elevation, labelled with the elevation, the
/// default planes in red; a double-click between two lines makes them the default planes.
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
};
