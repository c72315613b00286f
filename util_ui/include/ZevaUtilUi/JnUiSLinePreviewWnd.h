#pragma once
/// \file The preview of the symbol-line style dialog: one style of the working drawing drawn as
/// the drawing shows it, a red sample line with a symbol line of that style along it. The
/// window builds its entities for one paint only and never adds them to the drawing.
#include "kvbase/export.h"
#include "mfcx/CString.h"
#include "mfcx/CWnd.h"

class KV_EXPORT JnUiSLinePreviewWnd : public CWnd {
public:
    /// The window's identifier as a child of the style dialog.
    static constexpr UINT kId = 60000;

    /// What the last paint worked out; `drawn` tells whether it got as far as the stream.
    struct Figures {
        int ratio = 0;           ///< whole-number part of width / height
        double longest = 0;      ///< the largest base length of the drawing's styles (at least 0.1)
        double sampleLength = 0; ///< length of the red sample line
        double extentLength = 0; ///< length of the line whose extent sets the scale
        bool drawn = false;
    };

    JnUiSLinePreviewWnd();
    ~JnUiSLinePreviewWnd() override;

    /// The style shown and the dialog's Turn option; the dialog sets both and redraws.
    CString mStyleName;
    bool mTurn = false;

    const Figures& lastPaint() const { return mLast; }

    void OnPaint();
    void OnSize(UINT type, int cx, int cy);

    /// Three times the longest base line enlarged by one per cent, so that every style of the
    /// drawing is shown at one scale; 0 for a style without a positive base length.
    static double sampleLength(double baseLength, double longest);

private:
    void paint(CDC* dc);
    Figures mLast;
    DECLARE_MESSAGE_MAP()
};
