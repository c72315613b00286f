#pragma once
// CDialog over template dialogs of the current resource module, data exchange
// (CDataExchange with the DDX_/DDV_ functions) and the modal loop that the UI
// driver answers.
#include "mfcx/CWnd.h"

// Thrown by CDataExchange::Fail and caught by UpdateData.
class KV_EXPORT CUserException : public CObject {};

class KV_EXPORT CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate);
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    // The control of the next exchange; a control the dialog does not have is a
    // host assertion ("dialog <module>:<id> has no control <n>").
    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id);
    // Validation failed: the focus goes back to the last prepared control (an
    // edit's text selected) and UpdateData answers FALSE.
    [[noreturn]] void Fail();

    HWND m_hWndLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;
};

// Host assertion about a dialog's template (e.g. a missing control).
namespace mfcx {
[[noreturn]] KV_EXPORT void dialogAssertion(CWnd* dialog, const std::wstring& what);
// "<module>:<id>" of a template dialog or "caption" of another window.
KV_EXPORT std::wstring dialogName(HWND dialog);
// The message a dialog's integer field gives for text that is no whole number of its type
// (DDX_Text); other editors of whole numbers refuse such text with the same words.
KV_EXPORT const wchar_t* wholeNumberMessage();
// The message a dialog's field gives for a value outside lo…hi (DDV_MinMax…): "Bitte geben Sie
// eine ganze Zahl zwischen 3 und 256 ein."; other editors of such values refuse them alike.
KV_EXPORT std::wstring rangeMessage(const std::wstring& lo, const std::wstring& hi, bool integral);
} // namespace mfcx

class KV_EXPORT CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    explicit CDialog(LPCWSTR templateName, CWnd* parent = nullptr);
    ~CDialog() override;

    // Creates the dialog from template m_nIDHelp of the current resource module,
    // runs OnInitDialog and the modal loop; ends through the virtual DestroyWindow.
    // -1 when the template is missing or the dialog cannot be created.
    virtual INT_PTR DoModal();
    // Modeless: creates the dialog as a child of the host's frame (or parent).
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    void EndDialog(int result);
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void GotoDlgCtrl(CWnd* control);
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void SetDefID(UINT id) { SendMessage(DM_SETDEFID, id, 0); }
    DWORD GetDefID() const { return static_cast<DWORD>(SendMessage(DM_GETDEFID, 0, 0)); }
    void MapDialogRect(LPRECT rect) const { ::MapDialogRect(m_hWnd, rect); }
    void SetHelpID(UINT id) { m_nIDHelp = id; }

    UINT m_nIDHelp = 0; // the template id
    LPCWSTR m_lpszTemplateName = nullptr;
    CWnd* m_pParentWnd = nullptr;
    // The resource module the template came from ("" before DoModal).
    std::wstring m_templateModule;

protected:
    // Builds the window from the template; false (with a transcript line) when it cannot.
    bool createFromTemplate(HWND parent, bool child);
    bool m_inModal = false;
    DECLARE_MESSAGE_MAP()
};

// ---- data exchange -------------------------------------------------------------

KV_EXPORT void DDX_Control(CDataExchange* dx, int id, CWnd& control);
KV_EXPORT void DDX_Text(CDataExchange* dx, int id, CString& value);
KV_EXPORT void DDX_Text(CDataExchange* dx, int id, int& value);
KV_EXPORT void DDX_Text(CDataExchange* dx, int id, UINT& value);
KV_EXPORT void DDX_Text(CDataExchange* dx, int id, long& value);
KV_EXPORT void DDX_Text(CDataExchange* dx, int id, short& value);
KV_EXPORT void DDX_Text(CDataExchange* dx, int id, double& value);
KV_EXPORT void DDX_Text(CDataExchange* dx, int id, float& value);
KV_EXPORT void DDX_Check(CDataExchange* dx, int id, int& value);
KV_EXPORT void DDX_Radio(CDataExchange* dx, int id, int& value);
KV_EXPORT void DDX_CBIndex(CDataExchange* dx, int id, int& index);
KV_EXPORT void DDX_CBString(CDataExchange* dx, int id, CString& value);
KV_EXPORT void DDX_CBStringExact(CDataExchange* dx, int id, CString& value);
KV_EXPORT void DDX_LBIndex(CDataExchange* dx, int id, int& index);
KV_EXPORT void DDX_LBString(CDataExchange* dx, int id, CString& value);
KV_EXPORT void DDX_Slider(CDataExchange* dx, int id, int& value);

KV_EXPORT void DDV_MinMaxInt(CDataExchange* dx, int value, int minVal, int maxVal);
KV_EXPORT void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minVal, UINT maxVal);
KV_EXPORT void DDV_MinMaxLong(CDataExchange* dx, long value, long minVal, long maxVal);
KV_EXPORT void DDV_MinMaxShort(CDataExchange* dx, short value, short minVal, short maxVal);
KV_EXPORT void DDV_MinMaxDouble(CDataExchange* dx, double const& value, double minVal, double maxVal);
KV_EXPORT void DDV_MinMaxFloat(CDataExchange* dx, float const& value, float minVal, float maxVal);
KV_EXPORT void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars);
