/// \file The hatch preview button: a free hatch object evaluated over the
/// button's client area and drawn through a memory bitmap.
#include "ZevaBaseUi/QzUiPreviewHatch.h"

#include <algorithm>
#include <cmath>

#include "HatchTexts.h"
#include "kvdb/KvDbEntity.h"
#include "kvge/KvGePoint2d.h"

namespace {

using zeva::hatch::dbText;
using zeva::hatch::kTextSolid;
using zeva::hatch::kTextUserDouble;
using zeva::hatch::kTextUserSingle;

Korv::ErrorStatus appendRectangleLoop(KvDbHatch& hatch, double width, double height) {
    KvArray<KvGePoint2d> pts;
    pts.append(KvGePoint2d(0, 0));
    pts.append(KvGePoint2d(width, 0));
    pts.append(KvGePoint2d(width, height));
    pts.append(KvGePoint2d(0, height));
    pts.append(KvGePoint2d(0, 0));
    KvArray<double> bulges;
    for (int i = 0; i < 5; ++i) bulges.append(0.0);
    return hatch.appendLoop(KvDbHatchDefs::kExternal, pts, bulges);
}

void removeAllLoops(KvDbHatch& hatch) {
    while (hatch.numLoops() > 0) (void)hatch.removeLoopAt(hatch.numLoops() - 1);
}

} // namespace

BEGIN_MESSAGE_MAP(QzUiPreviewHatch, CButton)
ON_WM_PAINT()
ON_WM_SETFOCUS()
ON_WM_SIZE()
END_MESSAGE_MAP()

QzUiPreviewHatch::QzUiPreviewHatch(CWnd* parent, int id, CString patternName, double previewScale, bool usable) {
    CRect rect(0, 0, 0, 0);
    if (parent && parent->GetSafeHwnd()) {
        // The template's placeholder marks where the preview goes.
        if (CWnd* placeholder = parent->GetDlgItem(id)) {
            placeholder->GetWindowRect(&rect);
            parent->ScreenToClient(&rect);
            placeholder->DestroyWindow();
        }
        Create(L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, rect, parent, static_cast<UINT>(id));
    }
    mHatch = std::make_unique<KvDbHatch>();
    mCrossPen.CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
    mLinePen.CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
    mHighlightPen.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    mShadowPen.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
    mOutlinePen.CreatePen(PS_SOLID, 0, ::GetSysColor(COLOR_3DDKSHADOW));
    mFaceBrush.CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
    mHighlightBrush.CreateSolidBrush(::GetSysColor(COLOR_BTNHIGHLIGHT));
    setPreviewPattern(patternName, previewScale, usable);
}

QzUiPreviewHatch::~QzUiPreviewHatch() {
    mHatch.reset();
    if (GetSafeHwnd()) DestroyWindow();
}

void QzUiPreviewHatch::setPreviewPattern(CString& patternName, double previewScale, bool usable) {
    mUsable = usable;
    if (!mHatch) return;
    KvDbHatch& hatch = *mHatch;
    (void)hatch.setNormal(KvGeVector3d(0, 0, 1));
    (void)hatch.setElevation(0.0);
    (void)hatch.setPatternAngle(0.0);
    (void)hatch.setAssociative(false);
    (void)hatch.setOriginPoint(KvGePoint2d(0, 0));
    const CString solid = dbText(kTextSolid);
    const CString name = patternName.IsEmpty() ? solid : patternName;
    Korv::ErrorStatus outcome = Korv::eOk;
    if (name == solid) {
        (void)hatch.setPatternSpace(0.0);
        (void)hatch.setPatternDouble(false);
        outcome = hatch.setPattern(KvDbHatchDefs::kUserDefined, L"");
    } else if (name == dbText(kTextUserSingle) || name == dbText(kTextUserDouble)) {
        (void)hatch.setPatternAngle(std::atan(1.0));
        (void)hatch.setPatternSpace(previewScale);
        (void)hatch.setPatternDouble(name == dbText(kTextUserDouble));
        outcome = hatch.setPattern(KvDbHatchDefs::kUserDefined, L"");
    } else {
        removeAllLoops(hatch);
        (void)hatch.setPatternScale(previewScale);
        (void)appendRectangleLoop(hatch, 100.0, 100.0);
        (void)hatch.setPattern(KvDbHatchDefs::kPreDefined, name);
        if (hatch.evaluateHatch(false) == Korv::eOk) {
            // Dense patterns are drawn coarser, judged on the 100 x 100 square.
            const int lines = hatch.numHatchLines();
            const double factor = lines > 10000  ? lines / 4000.0
                                  : lines > 3000 ? lines / 2000.0
                                  : lines > 800  ? lines / 700.0
                                                 : 1.0;
            if (factor != 1.0) {
                const double scale = previewScale < 1.0 ? 2.0 * factor * previewScale : factor * previewScale;
                (void)hatch.setPattern(KvDbHatchDefs::kPreDefined, name);
                (void)hatch.setPatternScale(scale);
            }
        }
        outcome = hatch.setPattern(KvDbHatchDefs::kPreDefined, name);
    }
    if (outcome != Korv::eOk) return;
    if (name != solid) resetBoundary();
    else (void)hatch.evaluateHatch(false);
}

void QzUiPreviewHatch::resetBoundary() {
    if (!mHatch || !GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    client.DeflateRect(1, 1);
    removeAllLoops(*mHatch);
    if (client.Width() <= 0 || client.Height() <= 0) return;
    (void)appendRectangleLoop(*mHatch, client.Width(), client.Height());
    (void)mHatch->evaluateHatch(false);
}

void QzUiPreviewHatch::OnSize(UINT type, int cx, int cy) {
    CButton::OnSize(type, cx, cy);
    if (IsWindowVisible()) resetBoundary();
}

void QzUiPreviewHatch::OnSetFocus(CWnd* old) {
    CButton::OnSetFocus(old);
    RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void QzUiPreviewHatch::OnPaint() {
    CPaintDC screen(this);
    CRect r;
    GetWindowRect(&r);
    ScreenToClient(&r);
    const int w = r.Width(), h = r.Height();
    CDC memory;
    CBitmap bitmap;
    if (!memory.CreateCompatibleDC(&screen) || !bitmap.CreateCompatibleBitmap(&screen, w, h)) return;
    CBitmap* oldBitmap = memory.SelectObject(&bitmap);
    // Drawn with its own origin at the bitmap's corner.
    r.OffsetRect(-r.left, -r.top);
    CRect d = r;
    d.DeflateRect(1, 1);
    CBrush* oldBrush = memory.SelectObject(highlighted ? &mHighlightBrush : &mFaceBrush);
    CPen* oldPen = memory.SelectObject(&mOutlinePen);
    memory.Rectangle(d);
    memory.SelectObject(&mHighlightPen);
    memory.MoveTo(d.right, d.top);
    memory.LineTo(d.left, d.top);
    memory.LineTo(d.left, d.bottom);
    memory.SelectObject(&mShadowPen);
    memory.MoveTo(d.left + 2, d.bottom - 2);
    memory.LineTo(d.right - 2, d.bottom - 2);
    memory.LineTo(d.right - 2, d.top + 1);
    mDrawnLines = 0;
    if (mHatch && mUsable) {
        memory.SelectObject(&mLinePen);
        int lines = mHatch->numHatchLines();
        if (CString(mHatch->patternName()) == dbText(kTextSolid)) lines = 0;
        lines = std::min(lines, kMaxDrawnLines);
        for (int i = 0; i < lines; ++i) {
            KvGePoint2d a, b;
            if (mHatch->getHatchLineDataAt(i, a, b) != Korv::eOk) continue;
            memory.MoveTo(static_cast<int>(a.x), static_cast<int>(a.y));
            if (a != b) memory.LineTo(static_cast<int>(b.x), static_cast<int>(b.y));
            else memory.LineTo(static_cast<int>(a.x) + 1, static_cast<int>(a.y) + 1);
            ++mDrawnLines;
        }
    }
    if (!mUsable) {
        memory.SelectObject(&mCrossPen);
        memory.MoveTo(d.left + 5, d.top + 5);
        memory.LineTo(d.right - 5, d.bottom - 5);
        memory.MoveTo(d.left + 5, d.bottom - 5);
        memory.LineTo(d.right - 5, d.top + 5);
    }
    memory.SelectObject(oldPen);
    memory.SelectObject(oldBrush);
    // Flipped, so that the pattern's y axis points up.
    screen.StretchBlt(0, 0, w, h, &memory, 0, h, w, -h, SRCCOPY);
    memory.SelectObject(oldBitmap);
}
