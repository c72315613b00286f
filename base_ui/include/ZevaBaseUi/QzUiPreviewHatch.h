#pragma once
/// \file An owner-drawn button that previews one hatch pattern: the lines of a
/// free hatch object (never in a drawing) over the button's client area in
/// pixels, with a frame, a highlight and a red cross for patterns that may not
/// be chosen.
#include <memory>

#include "kvbase/export.h"
#include "mfcx/controls.h"
#include "mfcx/gdi.h"

class KvDbHatch;

class KV_EXPORT QzUiPreviewHatch : public CButton {
public:
    /// At most this many pattern lines are drawn.
    static constexpr int kMaxDrawnLines = 7500;

    /// Takes the place of the parent's control `id` when there is one (the
    /// template's placeholder is destroyed), else an empty rectangle.
    QzUiPreviewHatch(CWnd* parent, int id, CString patternName, double previewScale, bool usable);
    ~QzUiPreviewHatch() override;
    QzUiPreviewHatch(const QzUiPreviewHatch&) = delete;
    QzUiPreviewHatch& operator=(const QzUiPreviewHatch&) = delete;

    /// Prepares the hatch for a pattern: the solid-fill name (string 5042 of
    /// "ZevaBaseDb", also for an empty name) keeps the boundary and is only
    /// evaluated; the two user-defined names (5224, 5225) are lines at 45
    /// degrees spaced by `previewScale`; any other name is a pattern drawn at
    /// `previewScale`, coarsened when it is dense on a 100 x 100 square. A name
    /// the host rejects leaves the boundary unfitted.
    void setPreviewPattern(CString& patternName, double previewScale, bool usable);
    /// The boundary becomes the client rectangle less one pixel; re-evaluates.
    void resetBoundary();

    int highlighted = 0; // set by the dialog
    bool isUsable() const { return mUsable; }
    /// The preview's hatch (for the dialog's tests and the benchmark).
    const KvDbHatch* hatch() const { return mHatch.get(); }
    /// Lines the last paint drew.
    int drawnLines() const { return mDrawnLines; }

    void OnPaint();
    void OnSetFocus(CWnd* old);
    void OnSize(UINT type, int cx, int cy);

protected:
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<KvDbHatch> mHatch;
    CPen mCrossPen, mLinePen, mHighlightPen, mShadowPen, mOutlinePen;
    CBrush mFaceBrush, mHighlightBrush;
    bool mUsable = true;
    int mDrawnLines = 0;
};
