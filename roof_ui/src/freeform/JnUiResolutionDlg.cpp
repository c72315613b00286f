/// \file The surface-resolution dialog of "ZEVA_MSA" and its polygon preview.
#include "ZevaRoofUi/JnUiResolutionDlg.h"

#include <algorithm>
#include <cmath>

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "kvwin/scrolling.h"
#include "mfcx/CDialog.h"
#include "mfcx/gdi.h"

namespace {
int clampResolution(int value) { return std::clamp(value, JnUiResolutionDlg::kLowest, JnUiResolutionDlg::kHighest); }
// The step of a page request.
constexpr int kResolutionPage = 25;
} // namespace

// ---- polygon preview ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPoly, CStatic)
ON_WM_PAINT()
ON_WM_SIZE()
END_MESSAGE_MAP()

CPoly::~CPoly() = default;

void CPoly::setCount(int n) {
    mCount = std::min(n, kMaxCount);
    computePoints();
}

void CPoly::computePoints() {
    if (mCount < 0) mCount = 6;
    RECT client = {0, 0, 0, 0};
    if (GetSafeHwnd() != nullptr) GetClientRect(&client);
    const int w = client.right - client.left;
    const int h = client.bottom - client.top;
    const int r = std::min(w, h) / 2 - 1;
    const int x0 = (w - 2 * r) / 2;
    const int n = mCount;
    mPoints[0] = {x0 + r, 1};
    for (int i = 1; i < n; ++i) {
        const double a = 2.0 * M_PI * i / n;
        mPoints[i].x = static_cast<LONG>(std::trunc(r * (1.0 - std::sin(a)))) + x0;
        mPoints[i].y = static_cast<LONG>(std::trunc(r * (1.0 - std::cos(a)))) + 1;
    }
    mPoints[n] = mPoints[0];
}

void CPoly::paint(CDC& dc) {
    RECT client = {0, 0, 0, 0};
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(0, 0, 0));
    CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
    CPen* old = dc.SelectObject(&pen);
    (void)dc.Polyline(mPoints, mCount + 1);
    dc.SelectObject(old);
}

void CPoly::OnPaint() {
    CPaintDC dc(this);
    paint(dc);
}

void CPoly::OnSize(UINT, int, int) {
    Default();
    computePoints();
    Invalidate(FALSE);
    UpdateWindow();
}

// ---- dialog ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(JnUiResolutionDlg, QzUiDialog)
ON_EN_CHANGE(JnUiResolutionDlg::kPathResolution, OnChangePath)
ON_EN_CHANGE(JnUiResolutionDlg::kProfileResolution, OnChangeProfile)
ON_EN_KILLFOCUS(JnUiResolutionDlg::kPathResolution, OnKillfocusPath)
ON_EN_KILLFOCUS(JnUiResolutionDlg::kProfileResolution, OnKillfocusProfile)
ON_WM_HSCROLL()
END_MESSAGE_MAP()

JnUiResolutionDlg::JnUiResolutionDlg(int pathResolution, int profileResolution, CWnd* parent)
    : QzUiDialog(L"ZevaRoofUi", 1007, parent, 3, false, false, 0, 0, false, 1072),
      mPath(clampResolution(pathResolution)), mProfile(clampResolution(profileResolution)) {}

JnUiResolutionDlg::~JnUiResolutionDlg() = default;

QelRmCString JnUiResolutionDlg::getHelpFileName() { return QzUiUtils::getHelpFileNameRoof(); }

void JnUiResolutionDlg::DoDataExchange(CDataExchange* pDX) {
    QzUiDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kPathPolygon, mPathPolygon);
    DDX_Control(pDX, kProfilePolygon, mProfilePolygon);
    DDX_Control(pDX, kProfileScrollBar, mProfileScrollBar);
    DDX_Control(pDX, kPathScrollBar, mPathScrollBar);
    // Whole numbers in 3…256: anything else is refused with the field's message, the focus
    // goes to the field and the values stay as they were.
    for (auto [id, edit, value] : {std::tuple<int, CKvUiNumericEdit*, int*>{kPathResolution, &mPathEdit, &mPath},
                                   {kProfileResolution, &mProfileEdit, &mProfile}}) {
        if (!pDX->m_bSaveAndValidate) {
            double number = *value;
            DDX_KvLength(pDX, id, *edit, number);
            continue;
        }
        DDX_Control(pDX, id, *edit);
        int typed = 0;
        if (!validValue(*edit, typed)) {
            (void)pDX->PrepareEditCtrl(id);
            refuse();
            pDX->Fail();
        }
        *value = typed;
    }
}

void JnUiResolutionDlg::refuse() {
    (void)AfxMessageBox(mfcx::rangeMessage(std::to_wstring(kLowest), std::to_wstring(kHighest), true).c_str(),
                        MB_ICONEXCLAMATION);
}

BOOL JnUiResolutionDlg::OnInitDialog() {
    const BOOL result = QzUiDialog::OnInitDialog();
    EnableSaveRestore(L"Freeform\\MSA\\Dialog", L"ResolutionDlg Position");
    for (auto [bar, polygon, edit, value] :
         {std::tuple<CScrollBar*, CPoly*, CKvUiNumericEdit*, int>{&mPathScrollBar, &mPathPolygon, &mPathEdit, mPath},
          {&mProfileScrollBar, &mProfilePolygon, &mProfileEdit, mProfile}}) {
        (void)EnableScrollBar(bar->GetSafeHwnd(), SB_CTL, ESB_ENABLE_BOTH);
        bar->SetScrollRange(kLowest, kHighest, FALSE);
        (void)bar->SetScrollPos(value, TRUE);
        polygon->setCount(value);
        edit->SetRange(kLowest, kHighest);
    }
    return result;
}

bool JnUiResolutionDlg::validValue(const CKvUiNumericEdit& edit, int& value) {
    double number = 0.0;
    if (!edit.GetValue(number)) return false;
    value = static_cast<int>(std::lround(number));
    return value >= kLowest && value <= kHighest;
}

void JnUiResolutionDlg::fieldChanged(bool profile) {
    CKvUiNumericEdit& edit = profile ? mProfileEdit : mPathEdit;
    if (edit.GetSafeHwnd() == nullptr) return;
    int value = 0;
    if (!validValue(edit, value)) return;
    (profile ? mProfile : mPath) = value;
    (void)(profile ? mProfileScrollBar : mPathScrollBar).SetScrollPos(value, TRUE);
    CPoly& polygon = profile ? mProfilePolygon : mPathPolygon;
    polygon.setCount(value);
    polygon.Invalidate();
}

void JnUiResolutionDlg::fieldLeft(bool profile) {
    CKvUiNumericEdit& edit = profile ? mProfileEdit : mPathEdit;
    if (edit.GetSafeHwnd() == nullptr) return;
    // Towards a scroll bar or Cancel the field may stay as it is; towards OK the dialog's
    // check of its fields refuses it (once, with the same message).
    const HWND to = ::GetFocus();
    if (to == mPathScrollBar.GetSafeHwnd() || to == mProfileScrollBar.GetSafeHwnd() ||
        to == ::GetDlgItem(m_hWnd, IDCANCEL) || to == ::GetDlgItem(m_hWnd, IDOK))
        return;
    int value = 0;
    if (validValue(edit, value)) return;
    // A value no field takes (0, -5, 100000000) is refused with a word, and the text stays
    // for the user to mend: putting the last value taken back would show what the typing
    // passed through (100 on the way to 100000000) as if it had been meant.
    refuse();
    edit.SetFocus();
}

int JnUiResolutionDlg::scrolledPosition(UINT code, int p, int thumb) {
    switch (code) {
    case SB_LINELEFT: return p > kLowest ? p - 1 : p;
    case SB_LINERIGHT: return p < kHighest ? p + 1 : p;
    case SB_PAGELEFT:
    case SB_LEFT: return p - kResolutionPage > kLowest ? p - kResolutionPage : p;
    case SB_PAGERIGHT:
    case SB_RIGHT: return p + kResolutionPage < kHighest ? p + kResolutionPage : p;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: return thumb;
    default: return p;
    }
}

void JnUiResolutionDlg::OnHScroll(UINT code, UINT position, CScrollBar* bar) {
    if (bar == nullptr) return;
    const bool profile = bar->GetSafeHwnd() == mProfileScrollBar.GetSafeHwnd();
    if (!profile && bar->GetSafeHwnd() != mPathScrollBar.GetSafeHwnd()) return;
    CScrollBar& own = profile ? mProfileScrollBar : mPathScrollBar;
    (void)own.SetScrollPos(scrolledPosition(code, own.GetScrollPos(), static_cast<int>(position)), TRUE);
    const int value = own.GetScrollPos();
    (profile ? mProfile : mPath) = value;
    CPoly& polygon = profile ? mProfilePolygon : mPathPolygon;
    polygon.setCount(value);
    polygon.Invalidate();
    (void)UpdateData(FALSE);
    QzUiDialog::OnHScroll(code, position, bar);
}

BOOL JnUiResolutionDlg::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        EndDialog(IDCANCEL);
        setCancelled(true);
        return TRUE;
    }
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
        // The focused field's text decides; any other control confirms with the values shown.
        const HWND focused = ::GetFocus();
        if (CWnd* ok = GetDlgItem(IDOK)) ok->SetFocus();
        int value = 0;
        const bool field = focused == mPathEdit.GetSafeHwnd() || focused == mProfileEdit.GetSafeHwnd();
        CKvUiNumericEdit& edit = focused == mPathEdit.GetSafeHwnd() ? mPathEdit : mProfileEdit;
        if (!field || validValue(edit, value)) {
            OnOK();
        } else {
            // Refused as leaving the field refuses it: the field keeps the text to mend.
            refuse();
            edit.SetFocus();
        }
        return TRUE;
    }
    if (msg->message == WM_KEYDOWN) {
        if (::IsDialogMessageW(m_hWnd, msg)) return TRUE;
    }
    return QzUiDialog::PreTranslateMessage(msg);
}

BOOL JnUiResolutionDlg::DestroyWindow() {
    if (GetSafeHwnd() != nullptr) {
        RECT outer = {0, 0, 0, 0};
        GetWindowRect(&outer);
        POINT client = {0, 0};
        ClientToScreen(&client);
        QzRegistry_ section(L"Freeform\\Dialogs\\Surftab", KvDb::kForWrite, CString(), false);
        zeva::remembered(section.setLong(L"EditModelessLeft", outer.left - client.x));
        zeva::remembered(section.setLong(L"EditModelessTop", outer.top - client.y));
    }
    return QzUiDialog::DestroyWindow();
}
