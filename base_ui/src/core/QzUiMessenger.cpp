/// \file Validation messages of bound controls, shown as warning boxes owned
/// by the dialog of the running exchange.
#include "ZevaBaseUi/QzUiMessenger.h"

#include <cmath>

#include "ZevaBaseUi/QzUiResources.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "kvwin/msgbox.h"
#include "kvwin/user.h"
#include "mfcx/CDialog.h"
#include "mfcx/CWnd.h"

QzUiMessenger::QzUiMessenger()
    : mCaption(zeva::ui::text(zeva::ui::kTextCaption)), mInvalidFormat(zeva::ui::text(10404)),
      mInvalidContext(zeva::ui::text(10405)), mNoNull(zeva::ui::text(10406)), mNoNegative(zeva::ui::text(10407)),
      mInvalidValue(zeva::ui::text(10408)), mRangeUnderflow(zeva::ui::text(10410)),
      mClosedRangeUnderflow(zeva::ui::text(10412)), mRangeOverflow(zeva::ui::text(10414)),
      mClosedRangeOverflow(zeva::ui::text(10416)), mRange(zeva::ui::text(10427)) {}

QzUiMessenger::~QzUiMessenger() = default;

void QzUiMessenger::showMessage(const CString& text, CDataExchange* pDX) {
    if (!pDX || !pDX->m_pDlgWnd) return;
    HWND dialog = pDX->m_pDlgWnd->GetSafeHwnd();
    if (!dialog || !::IsWindow(dialog)) return;
    ::MessageBoxW(dialog, text.GetString(), mCaption.GetString(), MB_OK | MB_ICONWARNING);
}

namespace {

CString fill(const CString& pattern, const CString& first) {
    CString text;
    text.Format(pattern.GetString(), first.GetString());
    return text;
}

} // namespace

void QzUiMessenger::invalidFormatMessage(CDataExchange* pDX) { showMessage(mInvalidFormat, pDX); }
void QzUiMessenger::failFormat(CDataExchange* pDX) {
    invalidFormatMessage(pDX);
    pDX->Fail();
}
void QzUiMessenger::invalidContextMessage(CDataExchange* pDX) { showMessage(mInvalidContext, pDX); }
void QzUiMessenger::noNullMessage(CDataExchange* pDX) { showMessage(mNoNull, pDX); }
void QzUiMessenger::noNegativeMessage(CDataExchange* pDX) { showMessage(mNoNegative, pDX); }
void QzUiMessenger::invalidValueMessage(CDataExchange* pDX, const CString& value) {
    showMessage(fill(mInvalidValue, value), pDX);
}
void QzUiMessenger::rangeUnderflowMessage(CDataExchange* pDX, const CString& low) {
    showMessage(fill(mRangeUnderflow, low), pDX);
}
void QzUiMessenger::closedRangeUnderflowMessage(CDataExchange* pDX, const CString& low) {
    showMessage(fill(mClosedRangeUnderflow, low), pDX);
}
void QzUiMessenger::rangeOverflowMessage(CDataExchange* pDX, const CString& high) {
    showMessage(fill(mRangeOverflow, high), pDX);
}
void QzUiMessenger::closedRangeOverflowMessage(CDataExchange* pDX, const CString& high) {
    showMessage(fill(mClosedRangeOverflow, high), pDX);
}
void QzUiMessenger::rangeMessage(CDataExchange* pDX, const CString& low, const CString& high) {
    CString text;
    text.Format(mRange.GetString(), low.GetString(), high.GetString());
    showMessage(text, pDX);
}

bool QzUiMessenger::passesInterval(CDataExchange* pDX, IntervalType type, double value, double low, double high,
                                   double lowTolerance, double highTolerance,
                                   const std::function<CString(double)>& format) {
    const auto near = [](double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; };
    const bool belowClosed = value < low && !near(value, low, lowTolerance);
    const bool aboveClosed = value > high && !near(value, high, highTolerance);
    switch (type) {
    case kClosed:
    case kClosedOpen:
        if (belowClosed) {
            closedRangeUnderflowMessage(pDX, format(low));
            return false;
        }
        if (type == kClosed ? aboveClosed : value >= high) {
            type == kClosed ? closedRangeOverflowMessage(pDX, format(high)) : rangeOverflowMessage(pDX, format(high));
            return false;
        }
        return true;
    case kOpenClosed:
    case kOpen:
        if (value <= low) {
            rangeUnderflowMessage(pDX, format(low));
            return false;
        }
        if (type == kOpenClosed ? aboveClosed : value >= high) {
            type == kOpenClosed ? closedRangeOverflowMessage(pDX, format(high))
                                : rangeOverflowMessage(pDX, format(high));
            return false;
        }
        return true;
    case kNotLow:
    case kNotLowNorHigh:
        if (QzUiUtils::fuzzeq(value, low) || (type == kNotLowNorHigh && QzUiUtils::fuzzeq(value, high))) {
            invalidValueMessage(pDX, format(value));
            return false;
        }
        return true;
    }
    return true;
}
