#pragma once
// Property sheets: a dialog with a tab control (12320), OK, Cancel and Apply
// (12321). A page's window is created from its template when the page is first
// activated, so pages never shown have no window and exchange no data.
// OnKillActive returning FALSE keeps the current page; OnSetActive returning
// FALSE keeps the new page hidden. Pages may be added and removed while the
// sheet is open.
#include <vector>

#include "mfcx/CDialog.h"

#define AFX_IDC_TAB_CONTROL 12320
#define ID_APPLY_NOW 12321
#define PSH_NOAPPLYNOW 0x00000080
#define PSH_HASHELP 0x00000200
#define PSP_USETITLE 0x00000008
#define PSP_HASHELP 0x00000020

class CPropertySheet;

struct PROPSHEETPAGEW {
    DWORD dwSize = 0;
    DWORD dwFlags = 0;
    LPCWSTR pszTitle = nullptr;
};
struct PROPSHEETHEADERW {
    DWORD dwSize = 0;
    DWORD dwFlags = 0;
    LPCWSTR pszCaption = nullptr;
    UINT nStartPage = 0;
};

class KV_EXPORT CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    explicit CPropertyPage(UINT templateId = 0, UINT captionId = 0);
    CPropertyPage(LPCWSTR templateName, UINT captionId = 0);
    ~CPropertyPage() override;

    // TRUE lets the page show (default: TRUE; the first activation exchanged data in OnInitDialog).
    virtual BOOL OnSetActive();
    // TRUE lets another page show (default: UpdateData(TRUE)).
    virtual BOOL OnKillActive();
    // The sheet's OK or Apply (default: OnOK(), TRUE).
    virtual BOOL OnApply();
    virtual void OnOK() override;
    virtual void OnCancel() override;
    virtual void OnReset();
    virtual BOOL OnQueryCancel();
    void SetModified(BOOL changed = TRUE);
    BOOL IsModified() const { return m_modified; }
    CPropertySheet* GetSheet() const { return m_sheet; }
    // The tab text: the caption string, else the template's caption.
    CString GetTitle() const;

    PROPSHEETPAGEW m_psp;
    CString m_strCaption;
    UINT m_captionId = 0;

protected:
    friend class CPropertySheet;
    CPropertySheet* m_sheet = nullptr;
    BOOL m_modified = FALSE;
};

class KV_EXPORT CPropertySheet : public CWnd {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    CPropertySheet();
    explicit CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
    explicit CPropertySheet(LPCWSTR caption, CWnd* parent = nullptr, UINT selectPage = 0);
    ~CPropertySheet() override;

    void AddPage(CPropertyPage* page);
    void RemovePage(CPropertyPage* page);
    void RemovePage(int index);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int index) const;
    int GetPageIndex(CPropertyPage* page) const;
    int GetActiveIndex() const { return m_active; }
    CPropertyPage* GetActivePage() const { return GetPage(m_active); }
    // FALSE when the current page or the new one refuses (the refusal is counted).
    BOOL SetActivePage(int index);
    BOOL SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }
    CWnd* GetTabControl() const { return GetDlgItem(AFX_IDC_TAB_CONTROL); }
    void SetTitle(LPCWSTR title, UINT style = 0);
    // How often a page refused a change of page since the sheet opened.
    int refusedPageChanges() const { return m_refusals; }

    virtual INT_PTR DoModal();
    virtual BOOL Create(CWnd* parent = nullptr, DWORD style = static_cast<DWORD>(-1), DWORD exStyle = 0);
    virtual BOOL OnInitDialog();
    void EndDialog(int result) { ::EndDialog(m_hWnd, result); }
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    PROPSHEETHEADERW m_psh;
    CWnd* m_pParentWnd = nullptr;

protected:
    bool createWindow(HWND parent, bool modal);
    bool showPage(int index); // creates and activates; FALSE when OnSetActive refuses
    void placePage(CPropertyPage* page);
    bool applyAll(); // the active page's kill-active, then OnApply of every created page
    std::vector<CPropertyPage*> m_pages;
    CString m_caption;
    int m_active = -1;
    int m_refusals = 0;
    bool m_killRefused = false;
};
