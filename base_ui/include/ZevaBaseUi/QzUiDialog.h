#pragma once
/// \file The dialog base of the framework and of every UI plug-in: a resource-module
/// dialog that is the root of its bound-value tree and its own resize manager,
/// with a remembered placement, collapse, roll-up, cancel tracking and context help.
#include "ZevaBaseUi/QzUiCaptionBitmapButton.h"
#include "ZevaBaseUi/QzUiProperty.h"
#include "ZevaBaseUi/QzUiResizeManager.h"
#include "kvui/QelRmDialogs.h"
#include "kvwin/placement.h"
#include "qelbase/QelRmCString.h"

class KV_EXPORT QzUiDialog : public QelRmCDialog, public QzUiCompositeProperty, public QzUiResizeManager {
public:
    // The caption button that rolls the dialog up and down.
    static constexpr UINT kRollUpButtonId = 1;

    QzUiDialog(const CString& moduleName, UINT templateId, CWnd* parent = nullptr, int resizeFlags = 0,
               bool ignoreEscape = false, bool collapsible = false, UINT dividerId = 0, UINT collapseButtonId = 0,
               bool rollUp = false, UINT resizeLayoutId = 0, CString defaultSize = CString(),
               bool placeAtFrame = false);
    ~QzUiDialog() override;

    virtual unsigned getHelpId() = 0;
    virtual QelRmCString getHelpFileName();
    virtual void disableControlsOnCollapse(bool collapsed);
    virtual bool saveDialogSettings() { return true; }
    virtual bool restoreDialogSettings() { return true; }
    virtual void OnClose();
    virtual bool help();

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void exchangeData(CDataExchange* pDX) override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

    void setCollapsed(bool collapsed) { collapsed ? collapseDialog() : expandDialog(); }
    void setRolledUp(bool rolledUp) { rolledUp ? rollUpDialog() : rollDownDialog(); }
    bool isCollapsed() const { return mCollapsed; }
    bool isRolledUp() const { return mRolledUp; }
    bool isCancelled() const { return mCancelled; }
    void setCancelled(bool cancelled) { mCancelled = cancelled; }
    // The manager of the buttons drawn in the caption (the roll-up button).
    QzUiCaptionBitmapButton& captionButtons() { return mCaptionButtons; }
    void displayDialog(bool show);
    void loadQZIcon();

protected:
    void EnableSaveRestore(const wchar_t* section, const wchar_t* valueName);
    void collapseDialog();
    void expandDialog();
    void rollUpDialog();
    void rollDownDialog();

    BOOL OnHelpInfo(HELPINFO* info);
    void OnDestroy();
    void OnSysCommand(UINT id, LPARAM lParam);
    void OnHelp();
    void OnSizing(UINT edge, RECT* rect);
    void OnSize(UINT type, int cx, int cy);
    void OnGetMinMaxInfo(MINMAXINFO* info);
    void OnRollUpDialog(NMHDR* header, LRESULT* result);
    BOOL OnNcCreate(CREATESTRUCTW* cs);

    CRect expandedRect;
    CRect unrolledRect;

private:
    void LoadWindowRect();
    void SaveWindowRect();
    void applyDefaultPlacement(WINDOWPLACEMENT& placement);
    // The roll-up caption button's glyph and tooltip for the state.
    void showRollUpButton(bool rolledUp);
    LONG fontHeight() const;
    CSize frameGrowth() const;

    int mResizeFlags;
    bool mCollapsible;
    bool mCollapsed = false;
    UINT mDividerId;
    UINT mCollapseButtonId;
    bool mRollUpEnabled;
    bool mRolledUp = false;
    bool mSaveRestoreEnabled = false;
    CString mRegistrySection;
    CString mRegistryValueName;
    CString mDefaultSize;
    bool mPlaceAtFrame;
    bool mIgnoreEscape;
    bool mCancelled = false;
    HWND mToolTip = nullptr;
    QzUiCaptionBitmapButton mCaptionButtons;

    DECLARE_MESSAGE_MAP()
};
