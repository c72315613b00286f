#pragma once
/// \file Buttons in a window's caption. One object, the manager, is attached to
/// an owner window: it takes over the owner's procedure, keeps the close,
/// maximize, minimize and help buttons and any custom buttons, lays them out
/// from the right end of the caption, paints the caption (classic or with the
/// visual style), tracks hot and pressed buttons and turns clicks into system
/// commands or notifications to the owner. Every button is a further object
/// of the class with a hidden child window; a button window without
/// CBBS_CAPTION is an ordinary visible child control drawn the same way.
#include <functional>
#include <vector>

#include "ZevaBaseUi/QzUiXPThemeUtil.h"
#include "kvbase/export.h"
#include "kvwin/controls.h"
#include "kvwin/nonclient.h"
#include "kvwin/placement.h"
#include "mfcx/CFile.h"
#include "mfcx/CWnd.h"
#include "mfcx/controls.h"
#include "mfcx/gdi.h"

// Window style bits of a button window (low word).
#define CBBS_CAPTION 0x0001    // the button lives in an owner's caption
#define CBBS_FIXEDWIDTH 0x0002 // the layout keeps the width of the button's rectangle

#ifndef NM_RDBLCLK
#define NM_RDBLCLK (NM_FIRST - 6)
#endif

/// Thrown (as a heap object, like the platform's exceptions) when the button
/// window class cannot be registered.
class KV_EXPORT QzUiResourceException : public CException {};

class KV_EXPORT QzUiCaptionBitmapButton : public CWnd {
public:
    // Looks of a button: the visual-style images it borrows.
    enum Kind { kStandardLook = 0, kCloseLook = 1, kSmallLook = 2 };
    // Button states.
    enum State { kNormal = 1, kHot = 2, kPressed = 3, kDisabled = 4 };
    // Press modes of the manager.
    enum PressMode : unsigned char { kNoPress = 0, kLeftPress, kLeftDoublePress, kRightPress, kRightDoublePress };
    // List indexes of the system buttons; custom buttons follow from kFirstCustom.
    enum Index { kCloseIndex = 0, kMaximizeIndex, kMinimizeIndex, kHelpIndex, kFirstCustom };

    static constexpr const wchar_t* kWindowClass = L"QzUiCaptionBitmapButton";

    QzUiCaptionBitmapButton();
    ~QzUiCaptionBitmapButton() override;
    QzUiCaptionBitmapButton(const QzUiCaptionBitmapButton&) = delete;
    QzUiCaptionBitmapButton& operator=(const QzUiCaptionBitmapButton&) = delete;

    // Registers the window class once per process.
    static void registerWindowClass();

    bool attachToWindow(CWnd* owner, int iconId);
    bool detachFromWindow();
    bool addButton(const RECT& rect, UINT id, int kind, int fixedWidth);
    QzUiCaptionBitmapButton* buttonById(UINT id) const;
    bool setGlyph(HBITMAP glyph);
    bool setToolTipText(const CString& text);
    BOOL PreTranslateMessage(MSG* msg) override;

    // The procedure installed on owners.
    static LRESULT captionWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Places the buttons; answers the minimum window width, or -1 when the caption font cannot be made.
    static int layoutCaption(QzUiCaptionBitmapButton* manager, CWnd* owner, int* captionHeight, int* captionPart,
                             CFont* font, int* extent);

    // Caption painting and button images.
    static void paintCaptionClassic(QzUiCaptionBitmapButton* manager, CWnd* owner);
    static void paintCaptionThemed(QzUiCaptionBitmapButton* manager, CWnd* owner);
    void drawButton(CDC* target);
    void drawStretchedFrame(CDC* dc, const CRect& rect, int frame);
    void drawGlyph(CDC* dc, const CRect& rect, int colourIndex);
    void loadThemeImages();

    // What owners and tests look at.
    bool isAttached() const { return m_oldWndProc != nullptr; }
    int buttonCount() const { return static_cast<int>(m_buttons.size()); }
    QzUiCaptionBitmapButton* buttonAt(int index) const;
    const CRect& buttonRect() const { return m_buttonRect; }
    int state() const { return m_state; }
    int kind() const { return m_kind; }
    int pressedIndex() const { return m_pressedIndex; }
    int hotIndex() const { return m_hotIndex; }
    bool hasGlyph() const { return m_glyph != nullptr; }
    bool hasFrameStrip() const { return m_frameStrip != nullptr; }
    COLORREF glyphColor(int index) const { return m_glyphColors[index & 7]; }
    CToolTipCtrl& toolTip() { return m_toolTip; }

protected:
    void PreSubclassWindow() override;

    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonDblClk(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    LRESULT OnThemeChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // The placed buttons of a caption in list order: custom buttons draw themselves, each system
    // button goes to `drawSystem` with its index and whether it shows the restore look.
    static void drawCaptionButtons(QzUiCaptionBitmapButton* manager, HDC dc, HWND owner,
                                   const std::function<void(QzUiCaptionBitmapButton&, int, bool)>& drawSystem);
    bool isCaptionButton() const;
    void redrawButton();
    void redrawFrame();
    int hitTest(POINT windowPoint) const;
    POINT windowPointOfScreen(POINT screen) const;
    void relay(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void setActive(bool active);
    void trackHot(POINT windowPoint);
    LRESULT press(POINT windowPoint, unsigned char mode, bool activate, bool* hit);
    LRESULT release(POINT windowPoint, POINT screen, LPARAM upLParam);
    void notifyOwner(QzUiCaptionBitmapButton* button, UINT code);
    void updateToolRects();
    void reopenTheme();
    void childPress(CPoint point, unsigned char mode);
    void childRelease(CPoint point, bool right);
    LRESULT passOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    int m_iconId = 0;
    CRect m_buttonRect{0, 0, 0, 0};
    int m_frameCount = 0;
    int m_frameBase = 0;
    int m_kind = kStandardLook;
    int m_active = 1;
    int m_state = kNormal;
    int m_pressedIndex = -1;
    int m_hotIndex = -1;
    unsigned char m_pressMode = kNoPress;
    CBitmap m_captionCache;
    CBitmap m_buttonCache;
    HBITMAP m_frameStrip = nullptr;
    HBITMAP m_glyph = nullptr;
    COLORREF m_glyphColors[8] = {};
    int m_horizontalStrip = 0;
    int m_stripTransparent = 0;
    COLORREF m_transparentColor = 0;
    MARGINS m_sizingMargins{};
    QzUiXPThemeUtil m_theme;
    std::vector<QzUiCaptionBitmapButton*> m_buttons;
    WNDPROC m_oldWndProc = nullptr;
    CWnd* m_owner = nullptr;
    CToolTipCtrl m_toolTip;
};
