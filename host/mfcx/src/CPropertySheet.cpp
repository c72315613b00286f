#include "mfcx/CPropertySheet.h"

#include <algorithm>

#include "kvbase/transcript.h"
#include "kvwin/headless.h"
#include "kvwin/placement.h"
#include "mfcx/module.h"

#include "DialogWindow.h"

namespace {
// The sheet's layout in dialog units around the largest page.
constexpr int kMargin = 7, kTabHeader = 14, kButtonW = 50, kButtonH = 14, kGap = 4;
} // namespace

// ---- CPropertyPage -------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId) : CDialog(templateId), m_captionId(captionId) {
    m_psp.dwSize = sizeof(m_psp);
}
CPropertyPage::CPropertyPage(LPCWSTR templateName, UINT captionId) : CDialog(templateName), m_captionId(captionId) {
    m_psp.dwSize = sizeof(m_psp);
}
CPropertyPage::~CPropertyPage() = default;

BOOL CPropertyPage::OnSetActive() { return TRUE; }
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }
BOOL CPropertyPage::OnApply() {
    OnOK();
    m_modified = FALSE;
    return TRUE;
}
void CPropertyPage::OnOK() {}
void CPropertyPage::OnCancel() {}
void CPropertyPage::OnReset() { OnCancel(); }
BOOL CPropertyPage::OnQueryCancel() { return TRUE; }

void CPropertyPage::SetModified(BOOL changed) {
    m_modified = changed;
    if (m_sheet && m_sheet->m_hWnd)
        if (HWND apply = ::GetDlgItem(m_sheet->m_hWnd, ID_APPLY_NOW)) ::EnableWindow(apply, changed);
}

CString CPropertyPage::GetTitle() const {
    if ((m_psp.dwFlags & PSP_USETITLE) && m_psp.pszTitle) return CString(m_psp.pszTitle);
    if (!m_strCaption.IsEmpty()) return m_strCaption;
    CString s;
    if (m_captionId && s.LoadString(m_captionId)) return s;
    kvwin::DialogTemplate tpl;
    std::wstring module = m_templateModule.empty() ? kvwin::moduleNameOf(AfxGetResourceHandle()) : m_templateModule;
    if (kvwin::findDialogTemplate(module, static_cast<int>(m_nIDHelp), tpl)) return CString(tpl.caption.c_str());
    return CString();
}

// ---- CPropertySheet --------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

CPropertySheet::CPropertySheet() { m_psh.dwSize = sizeof(m_psh); }

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage) : m_pParentWnd(parent) {
    m_psh.dwSize = sizeof(m_psh);
    m_psh.nStartPage = selectPage;
    if (!m_caption.LoadString(captionId)) m_caption.Empty();
}

CPropertySheet::CPropertySheet(LPCWSTR caption, CWnd* parent, UINT selectPage)
    : m_pParentWnd(parent), m_caption(caption ? caption : L"") {
    m_psh.dwSize = sizeof(m_psh);
    m_psh.nStartPage = selectPage;
}

CPropertySheet::~CPropertySheet() {
    for (auto* p : m_pages) p->m_sheet = nullptr;
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* page) const {
    auto it = std::find(m_pages.begin(), m_pages.end(), page);
    return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

void CPropertySheet::SetTitle(LPCWSTR title, UINT) {
    m_caption = title ? title : L"";
    if (m_hWnd) SetWindowText(m_caption);
}

void CPropertySheet::AddPage(CPropertyPage* page) {
    if (!page || GetPageIndex(page) >= 0) return;
    page->m_sheet = this;
    m_pages.push_back(page);
    if (!m_hWnd) return;
    CString title = page->GetTitle();
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<LPWSTR>(title.GetString());
    SendDlgItemMessage(AFX_IDC_TAB_CONTROL, TCM_INSERTITEMW, m_pages.size() - 1, reinterpret_cast<LPARAM>(&item));
    if (m_active < 0) showPage(0);
}

void CPropertySheet::RemovePage(CPropertyPage* page) { RemovePage(GetPageIndex(page)); }

void CPropertySheet::RemovePage(int index) {
    CPropertyPage* page = GetPage(index);
    if (!page) return;
    if (m_hWnd && index == m_active) {
        // Another page takes its place first (the next one, else the previous).
        int other = index + 1 < GetPageCount() ? index + 1 : index - 1;
        m_active = -1;
        if (other >= 0) showPage(other);
    }
    if (page->m_hWnd) page->DestroyWindow();
    page->m_sheet = nullptr;
    m_pages.erase(m_pages.begin() + index);
    if (m_hWnd) {
        SendDlgItemMessage(AFX_IDC_TAB_CONTROL, TCM_DELETEITEM, static_cast<WPARAM>(index), 0);
        if (m_active > index) --m_active;
        if (m_active >= 0) SendDlgItemMessage(AFX_IDC_TAB_CONTROL, TCM_SETCURSEL, static_cast<WPARAM>(m_active), 0);
    }
}

bool CPropertySheet::createWindow(HWND parent, bool modal) {
    // The sheet's template: the largest page plus tabs and buttons.
    int cx = 212, cy = 114;
    std::wstring module;
    int firstId = 0;
    for (auto* p : m_pages) {
        std::wstring m =
            p->m_templateModule.empty() ? kvwin::moduleNameOf(AfxGetResourceHandle()) : p->m_templateModule;
        kvwin::DialogTemplate pt;
        if (!kvwin::findDialogTemplate(m, static_cast<int>(p->m_nIDHelp), pt)) {
            for (CDynLinkLibrary* l : mfcx::resourceChain()) {
                m = kvwin::moduleNameOf(l->m_hResource);
                if (kvwin::findDialogTemplate(m, static_cast<int>(p->m_nIDHelp), pt)) break;
            }
        }
        if (pt.id == 0) continue;
        if (p->m_templateModule.empty()) p->m_templateModule = m;
        if (module.empty()) {
            module = m;
            firstId = pt.id;
        }
        cx = std::max(cx, pt.cx);
        cy = std::max(cy, pt.cy);
    }
    kvwin::DialogTemplate tpl;
    tpl.module = module;
    tpl.id = firstId;
    tpl.caption = m_caption.GetString();
    tpl.cx = cx + 2 * kMargin + 8;
    tpl.cy = cy + kMargin + kTabHeader + 8 + kGap + kButtonH + kMargin;
    tpl.style = (modal ? (WS_POPUP | DS_MODALFRAME) : WS_POPUP) | WS_CAPTION | WS_SYSMENU;
    auto add = [&](int id, const wchar_t* cls, DWORD style, int x, int y, int w, int h, const wchar_t* text) {
        kvwin::DialogControl c;
        c.id = id;
        c.className = cls;
        c.style = style | WS_TABSTOP;
        c.units = RECT{x, y, x + w, y + h};
        c.text = text;
        tpl.controls.push_back(c);
    };
    // The pages lie on the tab control's body: it clips its siblings, so they stay visible.
    add(AFX_IDC_TAB_CONTROL, WC_TABCONTROLW, WS_CLIPSIBLINGS, kMargin, kMargin, cx + 8, cy + kTabHeader + 8, L"");
    int by = tpl.cy - kMargin - kButtonH;
    int bx = tpl.cx - kMargin - kButtonW;
    if (m_psh.dwFlags & PSH_HASHELP) {
        add(IDHELP, WC_BUTTONW, BS_PUSHBUTTON, bx, by, kButtonW, kButtonH, L"Hilfe");
        bx -= kButtonW + kGap;
    }
    if (!(m_psh.dwFlags & PSH_NOAPPLYNOW)) {
        add(ID_APPLY_NOW, WC_BUTTONW, BS_PUSHBUTTON | WS_DISABLED, bx, by, kButtonW, kButtonH, L"Übernehmen");
        bx -= kButtonW + kGap;
    }
    add(IDCANCEL, WC_BUTTONW, BS_PUSHBUTTON, bx, by, kButtonW, kButtonH, L"Abbrechen");
    bx -= kButtonW + kGap;
    add(IDOK, WC_BUTTONW, BS_DEFPUSHBUTTON, bx, by, kButtonW, kButtonH, L"OK");

    return mfcx::detail::createDialogWindow(this, tpl, AfxGetResourceHandle(), parent) != nullptr;
}

BOOL CPropertySheet::OnInitDialog() {
    for (size_t i = 0; i < m_pages.size(); ++i) {
        CString title = m_pages[i]->GetTitle();
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<LPWSTR>(title.GetString());
        SendDlgItemMessage(AFX_IDC_TAB_CONTROL, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
    m_active = -1;
    int start = static_cast<int>(m_psh.nStartPage) < GetPageCount() ? static_cast<int>(m_psh.nStartPage) : 0;
    if (GetPageCount() > 0) showPage(start);
    return TRUE;
}

void CPropertySheet::placePage(CPropertyPage* page) {
    HWND tab = ::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL);
    RECT r{};
    ::GetWindowRect(tab, &r);
    ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&r.left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&r.right));
    ::SendMessageW(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
    ::SetWindowPos(page->m_hWnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER);
}

bool CPropertySheet::showPage(int index) {
    CPropertyPage* next = GetPage(index);
    if (!next) return false;
    if (!next->m_hWnd) {
        next->m_sheet = this;
        if (!next->createFromTemplate(m_hWnd, true)) return false;
        placePage(next);
    }
    if (!next->OnSetActive()) {
        ++m_refusals;
        kv::Transcript::instance().write(L"[property sheet] page " + std::to_wstring(index) + L" refused to show\n");
        next->ShowWindow(SW_HIDE);
        if (m_active >= 0) SendDlgItemMessage(AFX_IDC_TAB_CONTROL, TCM_SETCURSEL, static_cast<WPARAM>(m_active), 0);
        return false;
    }
    if (CPropertyPage* cur = GetPage(m_active); cur && cur != next && cur->m_hWnd) cur->ShowWindow(SW_HIDE);
    next->ShowWindow(SW_SHOW);
    m_active = index;
    SendDlgItemMessage(AFX_IDC_TAB_CONTROL, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    return true;
}

BOOL CPropertySheet::SetActivePage(int index) {
    if (!GetPage(index)) return FALSE;
    if (!m_hWnd) {
        m_psh.nStartPage = static_cast<UINT>(index);
        return TRUE;
    }
    if (index == m_active) return TRUE;
    if (CPropertyPage* cur = GetActivePage(); cur && cur->m_hWnd && !cur->OnKillActive()) {
        ++m_refusals;
        kv::Transcript::instance().write(L"[property sheet] page " + std::to_wstring(m_active) +
                                         L" refused to be left\n");
        return FALSE;
    }
    return showPage(index) ? TRUE : FALSE;
}

BOOL CPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr && hdr->idFrom == AFX_IDC_TAB_CONTROL) {
        if (hdr->code == TCN_SELCHANGING) {
            CPropertyPage* cur = GetActivePage();
            m_killRefused = cur && cur->m_hWnd && !cur->OnKillActive();
            if (m_killRefused) {
                ++m_refusals;
                kv::Transcript::instance().write(L"[property sheet] page " + std::to_wstring(m_active) +
                                                 L" refused to be left\n");
            }
            *result = m_killRefused ? TRUE : FALSE; // TRUE vetoes the change
            return TRUE;
        }
        if (hdr->code == TCN_SELCHANGE) {
            int index = static_cast<int>(SendDlgItemMessage(AFX_IDC_TAB_CONTROL, TCM_GETCURSEL));
            if (!m_killRefused && index != m_active) showPage(index);
            *result = 0;
            return TRUE;
        }
    }
    return CWnd::OnNotify(wParam, lParam, result);
}

bool CPropertySheet::applyAll() {
    if (CPropertyPage* cur = GetActivePage(); cur && cur->m_hWnd && !cur->OnKillActive()) return false;
    for (size_t i = 0; i < m_pages.size(); ++i) {
        CPropertyPage* p = m_pages[i];
        if (!p->m_hWnd) continue; // never shown: nothing to exchange
        if (!p->OnApply()) {
            showPage(static_cast<int>(i));
            return false;
        }
    }
    return true;
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (CWnd::OnCommand(wParam, lParam)) return TRUE;
    if (HIWORD(wParam) != BN_CLICKED) return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK:
        if (applyAll()) EndDialog(IDOK);
        return TRUE;
    case IDCANCEL:
        for (auto* p : m_pages)
            if (p->m_hWnd && !p->OnQueryCancel()) return TRUE;
        for (auto* p : m_pages)
            if (p->m_hWnd) p->OnReset();
        EndDialog(IDCANCEL);
        return TRUE;
    case IDHELP:
        // The Help button asks for help through ID_HELP, as the pages of a system sheet do.
        SendMessage(WM_COMMAND, ID_HELP, 0);
        return TRUE;
    case ID_APPLY_NOW:
        if (applyAll())
            if (HWND apply = ::GetDlgItem(m_hWnd, ID_APPLY_NOW)) ::EnableWindow(apply, FALSE);
        return TRUE;
    default: return FALSE;
    }
}

BOOL CPropertySheet::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_INITDIALOG) {
        *result = OnInitDialog();
        return TRUE;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, result);
}

LRESULT CPropertySheet::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return mfcx::detail::defaultDialogProc(m_hWnd, m_pfnSuper, message, wParam, lParam);
}

INT_PTR CPropertySheet::DoModal() {
    HWND parent = m_pParentWnd ? m_pParentWnd->m_hWnd : ::GetActiveWindow();
    if (!createWindow(parent, true)) return -1;
    kvwin::ModalRequest request;
    request.kind = kvwin::ModalKind::PropertySheet;
    request.caption = m_caption.GetString();
    if (CPropertyPage* first = GetPage(0)) {
        request.module = first->m_templateModule;
        request.templateId = static_cast<int>(first->m_nIDHelp);
    }
    INT_PTR result = mfcx::detail::runModal(this, request);
    m_active = -1;
    return result;
}

BOOL CPropertySheet::Create(CWnd* parent, DWORD, DWORD) {
    m_pParentWnd = parent;
    if (!createWindow(parent ? parent->m_hWnd : nullptr, false)) return FALSE;
    ShowWindow(SW_SHOW);
    return TRUE;
}
