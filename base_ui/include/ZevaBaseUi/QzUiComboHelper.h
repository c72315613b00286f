#pragma once
/// \file The tooltip of cut texts that every combo box of the framework shows:
/// when the text of the closed combo box, of its edit field or of an item of
/// its open list is wider than its room, the whole text appears in a small
/// window laid over it. All helpers share one tooltip window, two fonts and the
/// maps of the edit and list windows they took over.
#include <map>

#include "kvbase/export.h"
#include "kvwin/controls.h"
#include "kvwin/user.h"
#include "mfcx/CString.h"
#include "mfcx/controls.h"
#include "mfcx/gdi.h"

class KV_EXPORT QzUiComboHelper {
public:
    // The timer that hides a tooltip of the closed combo box or its edit field.
    static constexpr UINT_PTR kTimerId = 54321;
    static constexpr UINT kTimerMs = 300;

    explicit QzUiComboHelper(CComboBox* combo);
    QzUiComboHelper(const QzUiComboHelper& other);
    QzUiComboHelper& operator=(const QzUiComboHelper& other);
    // Puts back the procedures of the edit and list windows it took over.
    ~QzUiComboHelper();

    virtual CString GetItemText(int index);
    virtual int GetListItemSpacer(int index);
    virtual CString GetEditText();
    virtual bool isItemBold(int index);
    // Pre-handler of the hooked list: 0 standard handling, -1 skip the helper's
    // own handling, -2 swallow the message.
    virtual LRESULT ListBoxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual void HandleOnDropDown();
    virtual void HandleOnCloseUp();

    void InstallHookForListboxAndEditbox();
    void HandleOnMouseMove(UINT flags, CPoint point);
    LRESULT HandleOnMouseOver(WPARAM wParam, LPARAM lParam);
    void HandleOnLButtonDown(UINT flags, CPoint point);

    static void CreateTooltipWnd();
    static void DestroyTooltipWnd();
    static int ShowWindow(UINT showCommand);
    static int isWindowVisible();
    static HDC getToolTipDC();
    static HWND getToolTipHWND();
    static HFONT getCurrentFont();
    static bool getBoldFont() { return m_BoldFont; }
    static void setBoldFont(bool bold) { m_BoldFont = bold; }

    CComboBox* getComboBox() const { return mCombo; }
    const RECT& getButtonRect() const { return mButtonRect; }
    const COMBOBOXINFO& getComboInfo() const { return mInfo; }
    // The helper the mouse is over or whose list is open.
    static QzUiComboHelper* activeHelper();
    // How many windows are taken over (the tooltip window included).
    static size_t hookedWindowCount() { return m_mapWndProc.size(); }
    static size_t helperWindowCount() { return m_mapCombo.size(); }

protected:
    void AlignListBoxWithCombo();

    static LRESULT HookEditboxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT HookListboxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT HookTipWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static void HandleEditboxMouseOver(HWND window, bool editFlag);
    static void HandleListboxMouseMove(HWND list, UINT flags, CPoint point);
    static void HandleOnTimer(UINT_PTR id);
    static void HandleToolTipOnPaint();
    static BOOL OnTrackMouseEvent(HWND window, DWORD flags);

private:
    static void hideTip();
    static LRESULT callPrevious(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static RECT measure(const CString& text, RECT rect, HFONT font);
    static void showTipAt(RECT screenRect, const CString& text);
    void unhook(HWND window);

    CComboBox* mCombo = nullptr;
    RECT mButtonRect{};
    COMBOBOXINFO mInfo{};

    static HWND m_tipWnd;
    static HFONT m_ToolTipFont;
    static HFONT m_ToolTipFontBold;
    static bool m_BoldFont;
    static int m_OriginalSel;
    static int m_isMouseOver;
    static std::map<HWND, QzUiComboHelper*> m_mapCombo;
    static std::map<HWND, WNDPROC> m_mapWndProc;
};
