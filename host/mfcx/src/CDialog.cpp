#include "mfcx/CDialog.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "kvbase/HostAssertion.h"
#include "kvbase/strings.h"
#include "kvbase/transcript.h"
#include "kvwin/headless.h"
#include "mfcx/module.h"

#include "DialogWindow.h"

namespace {

std::wstring decimalSeparator() {
    wchar_t buf[8] = {};
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buf, 8) <= 0 || !buf[0]) return L".";
    return buf;
}

std::wstring controlText(HWND h) {
    CString s;
    CWnd::FromHandle(h)->GetWindowText(s);
    return kv::trimmed(std::wstring(s.GetString()));
}

void failWith(CDataExchange* dx, const wchar_t* text) {
    AfxMessageBox(text, MB_ICONEXCLAMATION);
    dx->Fail();
}

bool parseLong(const std::wstring& text, long long& out) {
    if (text.empty()) return false;
    wchar_t* end = nullptr;
    errno = 0;
    out = std::wcstoll(text.c_str(), &end, 10);
    return errno == 0 && end && *end == 0;
}

// Reads a real written with the user's decimal separator or a point.
bool parseReal(std::wstring text, double& out) {
    if (text.empty()) return false;
    std::wstring dec = decimalSeparator();
    if (dec != L".") {
        size_t p = text.find(dec);
        if (p != std::wstring::npos) text.replace(p, dec.size(), L".");
    }
    std::string narrow = kv::toUtf8(text);
    char* end = nullptr;
    errno = 0;
    out = std::strtod(narrow.c_str(), &end);
    return errno == 0 && end && *end == 0 && std::isfinite(out);
}

std::wstring formatReal(double v, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    std::wstring s = kv::fromUtf8(buf);
    std::wstring dec = decimalSeparator();
    size_t p = s.find(L'.');
    if (p != std::wstring::npos) s.replace(p, 1, dec);
    return s;
}

template <typename T>
void exchangeInteger(CDataExchange* dx, int id, T& value, long long lo, long long hi) {
    HWND h = dx->PrepareEditCtrl(id);
    if (dx->m_bSaveAndValidate) {
        long long v = 0;
        if (!parseLong(controlText(h), v) || v < lo || v > hi) failWith(dx, mfcx::wholeNumberMessage());
        value = static_cast<T>(v);
    } else {
        ::SetWindowTextW(h, std::to_wstring(static_cast<long long>(value)).c_str());
    }
}

template <typename T>
void exchangeReal(CDataExchange* dx, int id, T& value, int digits) {
    HWND h = dx->PrepareEditCtrl(id);
    if (dx->m_bSaveAndValidate) {
        double v = 0;
        if (!parseReal(controlText(h), v)) failWith(dx, L"Bitte geben Sie eine Zahl ein.");
        value = static_cast<T>(v);
    } else {
        ::SetWindowTextW(h, formatReal(static_cast<double>(value), digits).c_str());
    }
}

template <typename T>
void validateRange(CDataExchange* dx, T value, T lo, T hi, const std::wstring& loText, const std::wstring& hiText,
                   bool integral) {
    if (!dx->m_bSaveAndValidate || (value >= lo && value <= hi)) return;
    failWith(dx, mfcx::rangeMessage(loText, hiText, integral).c_str());
}

} // namespace

// ---- data exchange ---------------------------------------------------------------

namespace mfcx {

const wchar_t* wholeNumberMessage() { return L"Bitte geben Sie eine ganze Zahl ein."; }

std::wstring rangeMessage(const std::wstring& lo, const std::wstring& hi, bool integral) {
    return std::wstring(integral ? L"Bitte geben Sie eine ganze Zahl zwischen "
                                 : L"Bitte geben Sie eine Zahl zwischen ") +
           lo + L" und " + hi + L" ein.";
}

std::wstring dialogName(HWND dialog) {
    std::wstring module;
    int id = 0;
    if (CWnd* w = CWnd::FromHandlePermanent(dialog)) {
        if (auto* d = dynamic_cast<CDialog*>(w); d && d->m_nIDHelp)
            return d->m_templateModule + L":" + std::to_wstring(d->m_nIDHelp);
    }
    if (kvwin::dialogIdentity(dialog, module, id)) return module + L":" + std::to_wstring(id);
    CString caption;
    if (dialog) CWnd::FromHandle(dialog)->GetWindowText(caption);
    return L"\"" + std::wstring(caption.GetString()) + L"\"";
}

void dialogAssertion(CWnd* dialog, const std::wstring& what) {
    std::wstring text = L"dialog " + dialogName(dialog ? dialog->m_hWnd : nullptr) + L" " + what;
    kv::Transcript::instance().write(L"[host assertion] " + text + L"\n");
    throw kv::HostAssertion(kv::toUtf8(text));
}

} // namespace mfcx

CDataExchange::CDataExchange(CWnd* dialog, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

HWND CDataExchange::PrepareCtrl(int id) {
    HWND h = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, id) : nullptr;
    if (!h) mfcx::dialogAssertion(m_pDlgWnd, L"has no control " + std::to_wstring(id));
    m_hWndLastControl = h;
    m_bEditLastControl = FALSE;
    return h;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
    HWND h = PrepareCtrl(id);
    m_bEditLastControl = TRUE;
    return h;
}

void CDataExchange::Fail() {
    if (m_bSaveAndValidate && m_hWndLastControl) {
        ::SetFocus(m_hWndLastControl);
        if (m_bEditLastControl) ::SendMessageW(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    throw CUserException();
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    if (control.m_hWnd) return;
    HWND h = dx->PrepareCtrl(id);
    if (!control.SubclassWindow(h))
        mfcx::dialogAssertion(dx->m_pDlgWnd, L"control " + std::to_wstring(id) + L" has an object already");
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
    HWND h = dx->PrepareEditCtrl(id);
    if (dx->m_bSaveAndValidate) CWnd::FromHandle(h)->GetWindowText(value);
    else ::SetWindowTextW(h, value);
}

void DDX_Text(CDataExchange* dx, int id, int& value) { exchangeInteger(dx, id, value, INT32_MIN, INT32_MAX); }
void DDX_Text(CDataExchange* dx, int id, UINT& value) { exchangeInteger(dx, id, value, 0, UINT32_MAX); }
void DDX_Text(CDataExchange* dx, int id, long& value) { exchangeInteger(dx, id, value, INT32_MIN, INT32_MAX); }
void DDX_Text(CDataExchange* dx, int id, short& value) { exchangeInteger(dx, id, value, INT16_MIN, INT16_MAX); }
void DDX_Text(CDataExchange* dx, int id, double& value) { exchangeReal(dx, id, value, 15); }
void DDX_Text(CDataExchange* dx, int id, float& value) { exchangeReal(dx, id, value, 6); }

void DDX_Check(CDataExchange* dx, int id, int& value) {
    HWND h = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate) value = static_cast<int>(::SendMessageW(h, BM_GETCHECK, 0, 0));
    else ::SendMessageW(h, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

void DDX_Radio(CDataExchange* dx, int id, int& value) {
    HWND first = dx->PrepareCtrl(id);
    if (!dx->m_bSaveAndValidate) value = value < 0 ? -1 : value;
    int index = 0;
    int found = -1;
    for (HWND h = first; h; h = ::GetWindow(h, GW_HWNDNEXT), ++index) {
        if (h != first && (::GetWindowLongW(h, GWL_STYLE) & WS_GROUP)) break;
        if (dx->m_bSaveAndValidate) {
            if (::SendMessageW(h, BM_GETCHECK, 0, 0) == BST_CHECKED) found = index;
        } else {
            ::SendMessageW(h, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
    if (dx->m_bSaveAndValidate) value = found;
}

void DDX_CBIndex(CDataExchange* dx, int id, int& index) {
    HWND h = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate) index = static_cast<int>(::SendMessageW(h, CB_GETCURSEL, 0, 0));
    else ::SendMessageW(h, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_CBString(CDataExchange* dx, int id, CString& value) {
    HWND h = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate) {
        CWnd::FromHandle(h)->GetWindowText(value);
    } else if (::SendMessageW(h, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                              reinterpret_cast<LPARAM>(value.GetString())) == CB_ERR) {
        ::SetWindowTextW(h, value);
    }
}

void DDX_CBStringExact(CDataExchange* dx, int id, CString& value) {
    HWND h = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate) {
        CWnd::FromHandle(h)->GetWindowText(value);
        return;
    }
    LRESULT i =
        ::SendMessageW(h, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString()));
    if (i == CB_ERR) ::SetWindowTextW(h, value);
    else ::SendMessageW(h, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
}

void DDX_LBIndex(CDataExchange* dx, int id, int& index) {
    HWND h = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate) index = static_cast<int>(::SendMessageW(h, LB_GETCURSEL, 0, 0));
    else ::SendMessageW(h, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_LBString(CDataExchange* dx, int id, CString& value) {
    HWND h = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate) {
        LRESULT i = ::SendMessageW(h, LB_GETCURSEL, 0, 0);
        value.Empty();
        if (i != LB_ERR) {
            LRESULT n = ::SendMessageW(h, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
            std::wstring buf(static_cast<size_t>(n > 0 ? n : 0) + 1, L'\0');
            ::SendMessageW(h, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf.data()));
            value = buf.c_str();
        }
    } else {
        ::SendMessageW(h, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString()));
    }
}

void DDX_Slider(CDataExchange* dx, int id, int& value) {
    HWND h = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate) value = static_cast<int>(::SendMessageW(h, TBM_GETPOS, 0, 0));
    else ::SendMessageW(h, TBM_SETPOS, TRUE, value);
}

void DDV_MinMaxInt(CDataExchange* dx, int value, int lo, int hi) {
    validateRange(dx, value, lo, hi, std::to_wstring(lo), std::to_wstring(hi), true);
}
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT lo, UINT hi) {
    validateRange(dx, value, lo, hi, std::to_wstring(lo), std::to_wstring(hi), true);
}
void DDV_MinMaxLong(CDataExchange* dx, long value, long lo, long hi) {
    validateRange(dx, value, lo, hi, std::to_wstring(lo), std::to_wstring(hi), true);
}
void DDV_MinMaxShort(CDataExchange* dx, short value, short lo, short hi) {
    validateRange(dx, value, lo, hi, std::to_wstring(lo), std::to_wstring(hi), true);
}
void DDV_MinMaxDouble(CDataExchange* dx, double const& value, double lo, double hi) {
    validateRange(dx, value, lo, hi, formatReal(lo, 15), formatReal(hi, 15), false);
}
void DDV_MinMaxFloat(CDataExchange* dx, float const& value, float lo, float hi) {
    validateRange(dx, value, lo, hi, formatReal(lo, 6), formatReal(hi, 6), false);
}
void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars) {
    if (dx->m_bSaveAndValidate && value.GetLength() > maxChars) {
        std::wstring text = L"Bitte geben Sie höchstens " + std::to_wstring(maxChars) + L" Zeichen ein.";
        failWith(dx, text.c_str());
    } else if (!dx->m_bSaveAndValidate && dx->m_hWndLastControl) {
        ::SendMessageW(dx->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(maxChars), 0);
    }
}

// ---- CWnd::UpdateData ----------------------------------------------------------------

BOOL CWnd::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const CUserException&) {
        return FALSE; // Fail() told the user and put the focus back
    }
    return TRUE;
}

// ---- CDialog -------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog() = default;
CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDHelp(templateId), m_pParentWnd(parent) {}
CDialog::CDialog(LPCWSTR templateName, CWnd* parent) : m_lpszTemplateName(templateName), m_pParentWnd(parent) {
    if (templateName && IS_INTRESOURCE(templateName))
        m_nIDHelp = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(templateName));
}
CDialog::~CDialog() = default;

bool CDialog::createFromTemplate(HWND parent, bool child) {
    // The template: the current resource module first, then the resource chain.
    kvwin::DialogTemplate tpl;
    std::vector<HINSTANCE> candidates;
    HINSTANCE found = nullptr;
    candidates.push_back(AfxGetResourceHandle());
    for (CDynLinkLibrary* l : mfcx::resourceChain()) candidates.push_back(l->m_hResource);
    if (!m_templateModule.empty()) {
        if (kvwin::findDialogTemplate(m_templateModule, static_cast<int>(m_nIDHelp), tpl)) found = candidates.front();
    } else {
        for (HINSTANCE inst : candidates) {
            std::wstring module = kvwin::moduleNameOf(inst);
            if (kvwin::findDialogTemplate(module, static_cast<int>(m_nIDHelp), tpl)) {
                m_templateModule = module;
                found = inst;
                break;
            }
        }
        if (!found && m_templateModule.empty()) m_templateModule = kvwin::moduleNameOf(candidates.front());
    }
    if (!found) {
        kv::Transcript::instance().write(L"[dialog] " + m_templateModule + L":" + std::to_wstring(m_nIDHelp) +
                                         L" has no template\n");
        return false;
    }
    if (child) {
        tpl.style &= ~static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
        tpl.style |= WS_CHILD | DS_CONTROL;
    }
    return mfcx::detail::createDialogWindow(this, tpl, found, parent) != nullptr;
}

INT_PTR CDialog::DoModal() {
    HWND parent = m_pParentWnd ? m_pParentWnd->m_hWnd : ::GetActiveWindow();
    m_inModal = true;
    if (!createFromTemplate(parent, false)) {
        m_inModal = false;
        return -1;
    }
    kvwin::ModalRequest request;
    request.kind = kvwin::ModalKind::Dialog;
    request.module = m_templateModule;
    request.templateId = static_cast<int>(m_nIDHelp);
    CString caption;
    GetWindowText(caption);
    request.caption = caption.GetString();
    try {
        INT_PTR result = mfcx::detail::runModal(this, request);
        m_inModal = false;
        return result;
    } catch (...) {
        m_inModal = false;
        throw;
    }
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    m_nIDHelp = templateId;
    m_pParentWnd = parent;
    if (!createFromTemplate(parent ? parent->m_hWnd : nullptr, false)) return FALSE;
    if (GetStyle() & WS_VISIBLE) ShowWindow(SW_SHOW);
    return TRUE;
}

void CDialog::EndDialog(int result) { ::EndDialog(m_hWnd, result); }

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam) { return CWnd::OnCommand(wParam, lParam); }

BOOL CDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_INITDIALOG) {
        *result = OnInitDialog();
        return TRUE;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, result);
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return mfcx::detail::defaultDialogProc(m_hWnd, m_pfnSuper, message, wParam, lParam);
}

void CDialog::GotoDlgCtrl(CWnd* control) {
    if (!control) return;
    ::SetFocus(control->m_hWnd);
    wchar_t cls[32] = {};
    ::GetClassNameW(control->m_hWnd, cls, 32);
    if (_wcsicmp(cls, WC_EDITW) == 0) ::SendMessageW(control->m_hWnd, EM_SETSEL, 0, -1);
}

void CDialog::NextDlgCtrl() const { ::SetFocus(::GetNextDlgTabItem(m_hWnd, ::GetFocus(), FALSE)); }
void CDialog::PrevDlgCtrl() const { ::SetFocus(::GetNextDlgTabItem(m_hWnd, ::GetFocus(), TRUE)); }
