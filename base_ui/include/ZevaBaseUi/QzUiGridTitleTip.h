#pragma once
/// \file Small popups over a grid: the title tip that shows a cell text that
/// does not fit ("QzTitleTipV") and the base it shares with the extended
/// tooltip: hiding, and passing keys, clicks and moves on to the window below.
#include "kvbase/export.h"
#include "mfcx/CWnd.h"

// A bordered popup that holds the mouse while shown and hides when the mouse
// leaves its hover rectangle; keys go on to the owner, clicks to the window
// under the mouse.
class KV_EXPORT QzUiTipWindow : public CWnd {
public:
    ~QzUiTipWindow() override;
    // Releases the mouse when the tip holds it and hides the window.
    void Hide();
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnMouseMove(UINT flags, CPoint point);
    const CRect& hoverRect() const { return mHoverRect; }
    CWnd* owner() const { return mOwner; }

protected:
    // Creates the hidden popup of the class for the owner.
    BOOL createTip(CWnd* owner, const wchar_t* className);
    static void registerTipClass(const wchar_t* className, UINT style, int backgroundColour);
    // The hover rectangle from the owner's client coordinates.
    void setHover(const RECT& ownerRect);
    // Places the window over the rectangle (owner client coordinates), shows
    // it without activating it, draws the text and takes the mouse.
    void showAt(const CRect& ownerRect, const CString& text, const LOGFONTW* font);
    // The window under a point of the tip (the owner when that is the tip).
    CWnd* targetAt(CPoint& screenPoint) const;

    CWnd* mOwner = nullptr;
    CRect mHoverRect;

    DECLARE_MESSAGE_MAP()
};

class KV_EXPORT QzUiGridTitleTip : public QzUiTipWindow {
public:
    QzUiGridTitleTip();
    virtual BOOL Create(CWnd* grid);
    using CWnd::Create;
    // Shows the text over `titleRect` (grid client coordinates) when it does
    // not fit there; the tip stays while the mouse is in `hoverRect`
    // (`titleRect` when null).
    void Show(CRect titleRect, const CString& text, int offset = 0, const RECT* hoverRect = nullptr,
              const LOGFONTW* font = nullptr, int xShift = 0);
    int xShift() const { return mXShift; }

private:
    int mXShift = 0;
};
