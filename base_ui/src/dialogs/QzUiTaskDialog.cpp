// The task dialog: remembered answers, the layout that grows with the texts,
// the button sets and icons of the message box, the white band and help.
#include "ZevaBaseUi/QzUiTaskDialog.h"

#include <algorithm>
#include <cwchar>

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiResources.h"
#include "dialogs/DialogCommon.h"
#include "kvwin/controls.h"
#include "kvwin/gdi.h"
#include "kvwin/gdiextra.h"
#include "kvwin/nonclient.h"
#include "kvwin/user.h"

using namespace zeva::ui::detail;

namespace {

constexpr const wchar_t* kSection = L"General\\TaskDialogs";
// The texts are measured for this width; a narrower text still gets the minimum.
constexpr int kMeasureWidth = 500;
constexpr int kMinimumWidth = 150;
constexpr int kContentHeightLimit = 300;
constexpr COLORREF kInstructionColour = RGB(0, 51, 153);

// One button set: the answer of each button (0: the button is hidden), its
// caption text and the button that takes the focus.
struct ButtonSet {
    unsigned answers[3];
    unsigned captions[3];
    int focus;
};

constexpr ButtonSet kButtonSets[] = {
    {{0, 0, IDOK}, {0, 0, 10681}, QzUiTaskDialog::kLastButtonId},                          // OK
    {{0, IDOK, IDCANCEL}, {0, 10681, 10682}, QzUiTaskDialog::kSecondButtonId},             // OK, Cancel
    {{IDABORT, IDRETRY, IDIGNORE}, {10686, 10687, 10685}, QzUiTaskDialog::kFirstButtonId}, // Abort, Retry, Ignore
    {{IDYES, IDNO, IDCANCEL}, {10683, 10684, 10682}, QzUiTaskDialog::kFirstButtonId},      // Yes, No, Cancel
    {{0, IDYES, IDNO}, {0, 10683, 10684}, QzUiTaskDialog::kSecondButtonId},                // Yes, No
    {{0, IDRETRY, IDCANCEL}, {0, 10687, 10682}, QzUiTaskDialog::kSecondButtonId},          // Retry, Cancel
};

const ButtonSet* buttonSet(unsigned style) {
    const unsigned index = style & 15u;
    return index < std::size(kButtonSets) ? &kButtonSets[index] : nullptr;
}

// A remembered answer: a stored number other than -1; a text that is no number is none.
bool rememberedAnswer(const CString& valueName, unsigned int& answer) {
    QzRegistry_ registry(kSection, KvDb::kForRead, CString(), false);
    CString text;
    if (!registry.getString(valueName.GetString(), text)) return false;
    text.Trim();
    if (text.IsEmpty()) return false;
    wchar_t* end = nullptr;
    const long value = std::wcstol(text.GetString(), &end, 10);
    if (!end || *end != L'\0') return false;
    const short stored = static_cast<short>(value);
    if (stored == -1) return false;
    answer = static_cast<unsigned int>(static_cast<int>(stored));
    return true;
}

// Where a control's text fits: its rectangle in dialog coordinates and how much it grew.
struct Measured {
    CRect rect;
    CSize growth;
    bool limited = false;
};

Measured measure(CWnd& dialog, CWnd& control, const CString& text, CFont& font, bool limitHeight) {
    Measured result;
    CRect client;
    control.GetClientRect(&client);
    CRect rect = client;
    rect.right = kMeasureWidth;
    if (HDC dc = ::GetDC(control.GetSafeHwnd())) {
        HGDIOBJ old = ::SelectObject(dc, font.GetSafeHandle());
        ::DrawTextW(dc, text.GetString(), -1, &rect, DT_CALCRECT | DT_WORDBREAK);
        ::SelectObject(dc, old);
        ::ReleaseDC(control.GetSafeHwnd(), dc);
        if (rect.Width() < kMinimumWidth) rect.right = rect.left + kMinimumWidth;
        if (limitHeight && rect.Height() > kContentHeightLimit) {
            rect.bottom = rect.top + kContentHeightLimit;
            result.limited = true;
        }
    } else {
        rect = client;
    }
    result.growth = CSize(rect.Width() - client.Width(), rect.Height() - client.Height());
    ::MapWindowPoints(control.GetSafeHwnd(), dialog.GetSafeHwnd(), reinterpret_cast<POINT*>(&rect), 2);
    result.rect = rect;
    return result;
}

CRect childRect(const CWnd& dialog, HWND child) {
    CRect rect;
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, dialog.GetSafeHwnd(), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The control's current font with another height and the system's message face.
void deriveFont(CWnd& control, const NONCLIENTMETRICSW& metrics, LONG height, CFont& font) {
    LOGFONTW description{};
    if (CFont* current = control.GetFont()) current->GetLogFont(&description);
    description.lfHeight = height;
    description.lfWeight = 0; // FW_DONTCARE: the face's own weight
    std::wcsncpy(description.lfFaceName, metrics.lfMessageFont.lfFaceName, LF_FACESIZE - 1);
    description.lfFaceName[LF_FACESIZE - 1] = L'\0';
    font.DeleteObject();
    if (font.CreateFontIndirect(&description)) control.SetFont(&font, TRUE);
}

} // namespace

BEGIN_MESSAGE_MAP(QzUiTaskDialog, QelRmCDialog)
ON_WM_CTLCOLOR()
ON_WM_CLOSE()
ON_WM_PAINT()
ON_COMMAND_RANGE(QzUiTaskDialog::kFirstButtonId, QzUiTaskDialog::kLastButtonId, OnAnswer)
KV_MSG_ENTRY(WM_HELP, 0, 0, 0, *r_ = self_->OnHelpInfo(reinterpret_cast<HELPINFO*>(l_)); return true;)
END_MESSAGE_MAP()

QzUiTaskDialog::QzUiTaskDialog(CWnd* parent) : QelRmCDialog(zeva::ui::kResourceModule, kTemplateId, parent) {}

QzUiTaskDialog::~QzUiTaskDialog() = default;

unsigned int QzUiTaskDialog::answerFor(unsigned int style, int pressed) {
    const ButtonSet* set = buttonSet(style);
    if (!set) return IDCANCEL; // sets 6 to 15 answer 2 whatever ends them
    if (pressed == kFirstButtonId && set->answers[0] != 0) return set->answers[0];
    if (pressed == kSecondButtonId && set->answers[1] != 0) return set->answers[1];
    return set->answers[2];
}

unsigned int QzUiTaskDialog::ShowDialog(CWnd* parent, const CString& caption, const CString& mainInstruction,
                                        const CString& content, const CString& valueName, const CString& helpFile,
                                        unsigned long helpContextId, unsigned int style, bool allowRemember) {
    unsigned int answer = 0;
    if (allowRemember && rememberedAnswer(valueName, answer)) return answer;

    QzUiTaskDialog dialog(parent);
    dialog.mCaption = caption;
    dialog.mMainInstruction = mainInstruction;
    dialog.mContent = content;
    dialog.mStyle = style;
    dialog.mShowCheckBox = allowRemember;
    dialog.mHelpFile = helpFile;
    dialog.mHelpContextId = helpContextId;
    (void)dialog.DoModal(); // the answer comes from the button that ended it

    answer = answerFor(style, dialog.mPressedButton);
    if (dialog.mChecked) {
        QzRegistry_ registry(kSection, KvDb::kForWrite, CString(), false);
        zeva::remembered(registry.setShort(valueName.GetString(), static_cast<short>(answer)));
    }
    return answer;
}

void QzUiTaskDialog::DoDataExchange(CDataExchange* pDX) {
    QelRmCDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kMainInstructionId, mMainInstructionCtrl);
    DDX_Control(pDX, kContentId, mContentCtrl);
    DDX_Control(pDX, kRememberId, mRemember);
    for (int i = 0; i < 3; ++i) DDX_Control(pDX, kFirstButtonId + i, mButtons[i]);
}

BOOL QzUiTaskDialog::OnInitDialog() {
    (void)QelRmCDialog::OnInitDialog();
    removeWindowIcons(*this);
    SetWindowText(mCaption);
    mMainInstructionCtrl.SetWindowText(mMainInstruction);
    mContentCtrl.SetWindowText(mContent);

    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = static_cast<UINT>(KV_NONCLIENTMETRICS_CLASSIC_SIZE);
    if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0))
        metrics.lfMessageFont.lfFaceName[0] = L'\0';
    deriveFont(mMainInstructionCtrl, metrics, -15, mMainInstructionFont);
    deriveFont(mContentCtrl, metrics, -12, mContentFont);

    layOut();
    setUpButtons();
    return TRUE;
}

void QzUiTaskDialog::layOut() {
    const Measured instruction = measure(*this, mMainInstructionCtrl, mMainInstruction, mMainInstructionFont, false);
    const CRect instructionRect = childRect(*this, mMainInstructionCtrl.GetSafeHwnd());
    // Grown in place and put on top of the band.
    mMainInstructionCtrl.SetWindowPos(nullptr, instructionRect.left, instructionRect.top, instruction.rect.Width(),
                                      instruction.rect.Height(), SWP_NOMOVE);
    const int dx1 = instruction.growth.cx;
    const int dy1 = instruction.growth.cy;

    const Measured content = measure(*this, mContentCtrl, mContent, mContentFont, true);
    mContentCtrl.SetWindowPos(nullptr, content.rect.left, content.rect.top + dy1, content.rect.Width(),
                              content.rect.Height(), SWP_NOZORDER);
    if (content.limited) mContentCtrl.ModifyStyle(0, WS_VSCROLL);
    const int dx2 = content.growth.cx;
    const int dy2 = content.growth.cy;
    const int dx = std::max(dx1, dx2);

    const CRect checkBox = childRect(*this, mRemember.GetSafeHwnd());
    const int hidden = mShowCheckBox ? 0 : checkBox.Height();

    // The window gets the client size (the frame is not added on top).
    CRect oldClient;
    GetClientRect(&oldClient);
    SetWindowPos(nullptr, 0, 0, oldClient.Width() + dx, oldClient.Height() + dy1 + dy2 - hidden,
                 SWP_NOMOVE | SWP_NOZORDER);
    CRect client;
    GetClientRect(&client);

    const int offset = oldClient.bottom - childRect(*this, mButtons[0].GetSafeHwnd()).top;
    for (CButton& button : mButtons) {
        const CRect rect = childRect(*this, button.GetSafeHwnd());
        button.SetWindowPos(nullptr, rect.left + dx, client.bottom - offset, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    if (HWND band = ::GetDlgItem(m_hWnd, kBandId)) {
        const CRect old = childRect(*this, band);
        const int bottom = client.bottom - (oldClient.bottom - old.bottom);
        ::SetWindowPos(band, nullptr, client.left - 2, client.top - 20, client.Width() + 4, bottom + hidden + 20,
                       SWP_NOZORDER);
    }
    mRemember.SetWindowPos(nullptr, checkBox.left, client.bottom - (oldClient.bottom - checkBox.top), 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER);
    if (!mShowCheckBox) mRemember.ShowWindow(SW_HIDE);

    const CRect contentRect = childRect(*this, mContentCtrl.GetSafeHwnd());
    mContentCtrl.SetWindowPos(nullptr, 0, 0, client.Width() - contentRect.left, contentRect.Height(),
                              SWP_NOMOVE | SWP_NOZORDER);
}

void QzUiTaskDialog::setUpButtons() {
    if (const ButtonSet* set = buttonSet(mStyle)) {
        for (int i = 0; i < 3; ++i) {
            if (set->answers[i] == 0) {
                mButtons[i].ShowWindow(SW_HIDE);
                continue;
            }
            mButtons[i].SetWindowText(zeva::ui::text(set->captions[i]));
            mButtons[i].ShowWindow(SW_SHOW);
        }
        if (CWnd* focus = GetDlgItem(set->focus)) focus->SetFocus();
    }
    LPCWSTR icon = nullptr;
    switch (mStyle & 0xF0u) {
    case 16: icon = IDI_HAND; break;
    case 32: icon = IDI_QUESTION; break;
    case 48: icon = IDI_EXCLAMATION; break;
    case 64: icon = IDI_ASTERISK; break;
    default: break;
    }
    if (HWND holder = ::GetDlgItem(m_hWnd, kIconId); holder && icon)
        ::SendMessageW(holder, STM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(::LoadIconW(nullptr, icon)));
}

void QzUiTaskDialog::OnAnswer(UINT id) {
    mPressedButton = static_cast<int>(id);
    mChecked = mRemember.GetSafeHwnd() && mRemember.GetCheck() == BST_CHECKED;
    OnOK();
}

HBRUSH QzUiTaskDialog::OnCtlColor(CDC* dc, CWnd* window, UINT kind) {
    const HBRUSH base = QelRmCDialog::OnCtlColor(dc, window, kind);
    const int id = window ? window->GetDlgCtrlID() : 0;
    if (id == kMainInstructionId && kind == CTLCOLOR_STATIC) {
        dc->SetTextColor(kInstructionColour);
        dc->SetBkMode(TRANSPARENT);
        return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    }
    if (id == kBandId) {
        dc->SetBkMode(OPAQUE);
        dc->SetBkColor(RGB(255, 255, 255));
        return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    }
    if ((id == kContentId || id == kIconId) && kind == CTLCOLOR_STATIC) {
        dc->SetBkMode(TRANSPARENT);
        return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    }
    return base;
}

void QzUiTaskDialog::OnPaint() {
    CPaintDC dc(this);
    HWND band = ::GetDlgItem(m_hWnd, kBandId);
    if (!band) return;
    CRect rect;
    ::GetClientRect(band, &rect);
    ::MapWindowPoints(band, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    ::FillRect(dc.GetSafeHdc(), &rect, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
}

BOOL QzUiTaskDialog::OnHelpInfo(HELPINFO* /*info*/) {
    if (mHelpFile.IsEmpty() || mHelpContextId == 0) return FALSE;
    return openHelp(m_hWnd, mHelpFile, mHelpContextId) ? TRUE : FALSE;
}
