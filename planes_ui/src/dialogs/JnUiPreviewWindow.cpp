/// \file The planes preview of the reference-planes dialog.
#include "ZevaPlanesUi/JnUiPreviewWindow.h"

#include "ZevaPlanesUi/JnUiReferencePlanesDlg.h"
#include "mfcx/gdi.h"

BEGIN_MESSAGE_MAP(JnUiPreviewWindow, CWnd)
ON_WM_PAINT()
ON_WM_LBUTTONDBLCLK()
ON_WM_SIZE()
END_MESSAGE_MAP()

JnUiPreviewWindow::JnUiPreviewWindow() = default;

JnUiPreviewWindow::~JnUiPreviewWindow() = default;

void JnUiPreviewWindow::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(255, 255, 255));
}

void JnUiPreviewWindow::OnLButtonDblClk(UINT flags, CPoint point) { CWnd::OnLButtonDblClk(flags, point); }

void JnUiPreviewWindow::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    Invalidate();
}
