#pragma once
/// \file Resizable dialogs, sheets and pages: anchored child controls read
/// from "RESIZE" layout resources, a size grip and the size limits.
#include "kvbase/export.h"
#include "kvwin/sizing.h"
#include "mfcx/CString.h"
#include "mfcx/CWnd.h"
#include "mfcx/controls.h"
#include "mfcx/gdi.h"

#include <vector>

// One managed control and how it follows the window in each direction.
struct QzUiResizeItemData {
    unsigned int id = 0;
    int horizontalMode = 0;
    int verticalMode = 0;
    bool flag = true;
    CRect rect; // client coordinates
    double horizontal1 = 1.0;
    double horizontal2 = 1.0;
    double vertical1 = 1.0;
    double vertical2 = 1.0;
};

// The size grip: sizing cursor, and a press starts sizing at the bottom-right corner.
class KV_EXPORT QzUiResizeIcon : public CStatic {
protected:
    LRESULT OnSetCursorMessage(WPARAM, LPARAM);
    void OnLButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

class CDC;

class KV_EXPORT QzUiResizeManager {
public:
    // Anchoring of a control in one direction.
    enum Mode { kFixed = 0, kGrow = 1, kMove = 2, kRelative = 3, kZoom = 4, kDelta = 5 };
    // Work of RM_OnEraseBkgnd.
    enum CtrlType { kNone = 0, kEraseBackground = 2, kClipControls = 3 };
    // Constructor flags.
    enum { kVertical = 1, kHorizontal = 2 };
    static constexpr unsigned kGripId = 50;

    explicit QzUiResizeManager(int flags);
    virtual ~QzUiResizeManager();
    QzUiResizeManager(const QzUiResizeManager&) = delete;
    QzUiResizeManager& operator=(const QzUiResizeManager&) = delete;

    void RM_Initialize(CWnd* window, CString moduleName, unsigned layoutId);
    // Nonzero when a window was set.
    int RM_OnInitDialog(unsigned extraLayoutId);
    void ReadResizeLayout(unsigned layoutId, bool clear);
    void AddControl(unsigned id, int horizontalMode, int verticalMode, bool flag, double hp1, double hp2, double vp1,
                    double vp2);
    void RM_OnSizing(unsigned edge, RECT* rect);
    void RM_OnSize(unsigned type, int cx, int cy);
    void RM_OnGetMinMaxInfo(MINMAXINFO* info);
    // 0, or -1 when no entry has the identifier.
    int UpdateControlRect(unsigned id, CRect* rect);
    void ShowSizeIcon();
    void HideSizeIcon();
    int IsSizeIconVisible();
    // Background and clipping for WM_ERASEBKGND: kEraseBackground fills the client area
    // around the managed controls, kClipControls clips the managed controls out of the DC.
    int RM_OnEraseBkgnd(CDC* dc, CtrlType type);
    int LikesClipping(HWND hwnd);
    int NeedsRefresh(HWND hwnd);
    void StringToFlag(CString token, QzUiResizeItemData& entry, bool horizontal);

    const std::vector<QzUiResizeItemData>& entries() const { return mEntries; }
    int minimumWidth() const { return mMinWidth; }
    int minimumHeight() const { return mMinHeight; }

private:
    CSize frameExtra() const;
    CRect clientOnScreen() const;
    CRect controlRect(HWND control) const;

    CWnd* mWindow = nullptr;
    unsigned mLayoutId = 0;
    CString mModuleName;
    std::vector<QzUiResizeItemData> mEntries;
    CRect mPrevious;
    CRect mInitial;
    int mMinWidth = 32;
    int mMinHeight = 32;
    bool mVertical;
    bool mHorizontal;
    unsigned mSizingEdge = 0;
    QzUiResizeIcon mGrip;
};
