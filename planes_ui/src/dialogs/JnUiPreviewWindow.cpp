/// \file The planes preview of the reference-planes dialog. The picture is laid out in units of
/// 0.1 mm with y growing upwards from the lower edge, as a metric mapping mode would; each
/// position is turned into client pixels here, so that the picture does not depend on the
/// device context's mapping mode.
#include "ZevaPlanesUi/JnUiPreviewWindow.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ZevaPlanesUi/JnUiReferencePlanesDlg.h"
#include "kvdb/KvDbUnitsText.h"
#include "mfcx/gdi.h"

namespace {

std::wstring elevationText(double value) {
    wchar_t text[64] = {0};
    if (kvdbRToS(value, -1, -1, text, 64) != RTNORM) return std::wstring();
    return text;
}

// From the layout's units (0.1 mm, y up from the lower edge) to client pixels.
struct Layout {
    double mmPerPixelX = 1.0, mmPerPixelY = 1.0;
    int clientHeight = 0;
    int W = 0, H = 0;
    int px(double x) const { return static_cast<int>(x / (mmPerPixelX * 10.0)); }
    int py(double y) const { return clientHeight - static_cast<int>(y / (mmPerPixelY * 10.0)); }
};

Layout layoutOf(CDC& dc, const CRect& client) {
    Layout l;
    l.mmPerPixelX = static_cast<double>(dc.GetDeviceCaps(HORZSIZE)) / dc.GetDeviceCaps(HORZRES);
    l.mmPerPixelY = static_cast<double>(dc.GetDeviceCaps(VERTSIZE)) / dc.GetDeviceCaps(VERTRES);
    l.clientHeight = client.Height();
    l.W = static_cast<int>(client.Width() * l.mmPerPixelX * 10.0);
    l.H = static_cast<int>(client.Height() * l.mmPerPixelY * 10.0);
    return l;
}

std::vector<double> sortedElevations(const JnPlanesData& planes) {
    std::vector<double> e;
    for (const auto& p : planes.planes) e.push_back(p.elevation);
    std::sort(e.begin(), e.end());
    return e;
}

// The line height of an elevation: proportional between the lowest (0) and the highest (top);
// all planes at one elevation lie on the lower edge.
int lineHeight(double e, const std::vector<double>& E, int top) {
    const double range = E.back() - E.front();
    if (range <= 0.0) return 0;
    const int y = static_cast<int>((e - E.front()) * (static_cast<double>(top) / range));
    return y < top ? y : top;
}

void drawPlanes(CDC& dc, const Layout& l, const JnUiReferencePlanesDlg& dlg, int h, int w) {
    const JnPlanesData& planes = const_cast<JnUiReferencePlanesDlg&>(dlg).grid()->data();
    const int T = l.H - (h - 5);
    const std::vector<double> E = sortedElevations(planes);
    if (E.empty()) return;
    const int n = static_cast<int>(E.size());
    double c = static_cast<double>(l.W / n);
    const std::wstring highest = elevationText(E.back());
    for (int k = 1; w * (static_cast<int>(highest.size()) + 1) + static_cast<int>((n - 1) * c) > l.W && n + k > 0; ++k)
        c = static_cast<double>(l.W / (n + k));

    const bool hasTop = dlg.topIndex() >= 0, hasBottom = dlg.bottomIndex() >= 0;
    const double topElevation = dlg.elevationAt(dlg.topIndex()), bottomElevation = dlg.elevationAt(dlg.bottomIndex());
    CPen dashed, red;
    dashed.CreatePen(PS_DASH, 1, RGB(0, 0, 0));
    const int redWidth = std::max(1, static_cast<int>(7.0 / (l.mmPerPixelY * 10.0) + 0.5));
    red.CreatePen(PS_SOLID, redWidth, RGB(255, 0, 0));
    CPen* old = dc.SelectObject(&red);
    dc.SetTextColor(RGB(255, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    for (int i = 0; i < n; ++i) {
        const double e = E[static_cast<size_t>(i)];
        const bool isDefault = (hasTop && e == topElevation) || (hasBottom && e == bottomElevation);
        if (!isDefault) {
            dc.SetTextColor(RGB(0, 0, 0));
            dc.SelectObject(&dashed);
        }
        const int Y = lineHeight(e, E, T);
        const int X = i * c < l.W ? static_cast<int>(i * c) : l.W;
        const std::wstring label = elevationText(e);
        dc.TextOut(l.px(X), l.py(Y + h), CString(label.c_str()));
        dc.MoveTo(l.px(0), l.py(Y));
        dc.LineTo(l.px(l.W), l.py(Y));
        dc.LineTo(l.px(0), l.py(Y));
        if (!isDefault) {
            dc.SetTextColor(RGB(255, 0, 0));
            dc.SelectObject(&red);
        }
    }
    dc.SelectObject(old);
}

} // namespace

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
    const Layout l = layoutOf(dc, client);
    mWidth = l.W;
    mHeight = l.H;
    auto* dlg = dynamic_cast<JnUiReferencePlanesDlg*>(GetParent());
    if (dlg == nullptr || dlg->grid() == nullptr) return;
    dc.IntersectClipRect(&client);
    CFont font;
    font.CreatePointFont(80, L"Microsoft Sans Serif", &dc);
    CFont* oldFont = dc.SelectObject(&font);
    TEXTMETRICW tm{};
    dc.GetTextMetrics(&tm);
    const int h = static_cast<int>(tm.tmHeight * l.mmPerPixelY * 10.0);
    const int w = static_cast<int>(tm.tmAveCharWidth * l.mmPerPixelX * 10.0);
    mTopLine = l.H - (h - 5);
    drawPlanes(dc, l, *dlg, h, w);
    dc.SelectObject(oldFont);
}

void JnUiPreviewWindow::OnLButtonDblClk(UINT flags, CPoint point) {
    CRect client;
    GetClientRect(&client);
    auto* dlg = dynamic_cast<JnUiReferencePlanesDlg*>(GetParent());
    if (dlg != nullptr && dlg->grid() != nullptr && client.Height() > 0 && mHeight > 0) {
        const JnPlanesData& planes = dlg->grid()->data();
        const std::vector<double> E = sortedElevations(planes);
        // All planes at one elevation: no line lies between others, nothing to choose.
        if (!E.empty() && E.back() > E.front()) {
            // The lines as they are drawn (the highest at the top line, below the label room),
            // so that a click above the highest line finds no line above it.
            const int y = mHeight - mHeight * point.y / client.Height();
            double lower = E.front(), upper = E.back();
            for (double e : E) {
                if (lineHeight(e, E, mTopLine) >= y) {
                    upper = e;
                    break;
                }
                lower = e;
            }
            for (size_t j = 0; j < planes.planes.size(); ++j) {
                if (planes.planes[j].elevation == upper) dlg->setTopIndex(static_cast<int>(j));
                if (planes.planes[j].elevation == lower) dlg->setBottomIndex(static_cast<int>(j));
            }
            dlg->refreshDefaultTexts();
            dlg->redrawPreview();
        }
    }
    CWnd::OnLButtonDblClk(flags, point);
}

void JnUiPreviewWindow::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    Invalidate();
}
