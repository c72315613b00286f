#pragma once
/// \file The bases of every tabbed dialog: the property sheet (side panel with
/// the buttons, remembered placement and last tab, cancel and OK tracking, help
/// of the active page) and the property page (cancel-aware data exchange).
/// Both are roots or nodes of the bound-value tree and resize managers.
#include "ZevaBaseUi/QzUiProperty.h"
#include "ZevaBaseUi/QzUiResizeManager.h"
#include "kvui/QelRmDialogs.h"
#include "kvwin/placement.h"
#include "qelbase/QelRmCString.h"

class KvRxClass;
class QzDbMaterialData;

class KV_EXPORT QzUiPropertyPage : public QelRmCPropertyPage, public QzUiCompositeProperty, public QzUiResizeManager {
public:
    // `hostResourceId` goes to the host page (the framework's own pages pass 0).
    QzUiPropertyPage(const CString& moduleName, UINT templateId, UINT hostResourceId = 0, UINT resizeLayoutId = 0);
    ~QzUiPropertyPage() override;

    virtual bool saveDialogSettings() { return true; }
    virtual bool restoreDialogSettings() { return true; }
    virtual unsigned getHelpId() = 0;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Fails at once while the sheet is being cancelled; the controls stay as they are.
    void exchangeData(CDataExchange* pDX) override;
    // Enables or disables the bound controls; enabling runs initialize() again.
    void enablePage(bool enable);

protected:
    void OnSizing(UINT edge, RECT* rect);
    void OnSize(UINT type, int cx, int cy);
    void OnGetMinMaxInfo(MINMAXINFO* info);
    DECLARE_MESSAGE_MAP()

private:
    bool isCancelled() const;
};

class KV_EXPORT QzUiPropertySheet : public QelRmCPropertySheet, public QzUiCompositeProperty, public QzUiResizeManager {
public:
    static constexpr UINT kMruCollectionId = 12101;
    static constexpr UINT kFirstMruButtonId = 12091;
    static constexpr UINT kLastMruButtonId = 12099;
    static constexpr unsigned kMaterialPageId = 12026;
    static constexpr unsigned kDisplayPropertiesPageId = 10009;

    // `sheetId` is the tree id, the side panel's template in "ZevaBaseUi" and
    // the basis of the help id; `defaultSize` is "width,height" or empty.
    QzUiPropertySheet(CWnd* parent, UINT selectPage, UINT sheetId, UINT resizeFlags = 0,
                      CString defaultSize = CString(), UINT resizeLayoutId = 0);
    ~QzUiPropertySheet() override;

    virtual unsigned getHelpId() { return getId() + 12000; }
    virtual QelRmCString getHelpFileName();
    virtual void enable(bool on);
    virtual bool isEnabled();
    virtual bool saveDialogSettings() { return true; }
    virtual bool restoreDialogSettings() { return true; }
    // Nine most-recently-used style buttons in a collection of the sheet's tree.
    virtual void addMRUButtons(const KvRxClass* styleClass);
    virtual void addPreviewGroup() {}
    // Help of the active page.
    virtual bool help();

    // Before the window exists: false puts OK, Cancel and Help in a row below the pages.
    void enableMruAndPreview(bool on) { mMruAndPreview = on; }
    bool isCancelled() const { return mCancelled; }
    bool isOKPressed() const { return mOkPressed; }
    void displayDialog(bool show);
    void loadQZIcon();
    void updatePreview() {}

    // The material page (tree id 12026) and the display-properties page (10009):
    // null, false or nothing while the sheet has no such page.
    QzDbMaterialData* getMaterialData();
    void setMaterialData(QzDbMaterialData* data);
    bool isMaterialPageModified() const;
    void setMaterialPageModified(bool modified);
    bool isDispPropsModified() const;
    void setDispPropsModified(bool modified);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Only the active page exchanges; nothing while the sheet is being cancelled.
    void exchangeData(CDataExchange* pDX) override;

protected:
    // Names where the placement (and with `rememberLastTab` the selected tab) is kept, and restores it.
    void EnableSaveRestore(const wchar_t* section, const wchar_t* valueName, int rememberLastTab);
    void LoadWindowRect();
    void SaveWindowRect();

    int OnCreate(CREATESTRUCTW* cs);
    BOOL OnEraseBkgnd(CDC* dc);
    BOOL OnHelpInfo(HELPINFO* info);
    void OnHelp();
    void OnSizing(UINT edge, RECT* rect);
    void OnSize(UINT type, int cx, int cy);
    void OnGetMinMaxInfo(MINMAXINFO* info);
    DECLARE_MESSAGE_MAP()

private:
    void placeSidePanel();
    void placeButtonRow();
    CString lastTabName() const;
    bool pageModified(unsigned id) const;
    void setPageModified(unsigned id, bool modified);

    CString mDefaultSize;
    UINT mResizeFlags;
    CString mRegistrySection;
    CString mRegistryValueName;
    bool mCancelled = false;
    bool mOkPressed = false;
    bool mMruAndPreview = true;
    UINT mResizeLayoutId;
    bool mSaveRestoreEnabled = false;
    int mRememberLastTab = 0;
};
