/// \file The bound numeric edits: exchange with the field, parsing with the
/// framework's messages, range tests by interval type and change notification
/// when the user leaves the field.
#include "ZevaBaseUi/QzUiEdit.h"

#include <climits>
#include <cwchar>

#include "ZevaBaseUi/QzUiResources.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "controls/BoundControl.h"

using zeva::ui::detail::beginEditExchange;
using zeva::ui::detail::finishEditing;
using zeva::ui::detail::liveDialog;

namespace {

// The field texts are read through buffers of these sizes (one character for the end).
constexpr int kValueTextLimit = 499;
constexpr int kIntTextLimit = 31;
constexpr double kBoundTolerance = 1e-6;

CString fieldText(CEdit& edit, int limit) {
    CString text;
    edit.GetWindowText(text);
    return text.GetLength() > limit ? text.Left(limit) : text;
}

// The field's text, the field being the control a failed exchange returns to.
CString preparedField(CEdit& edit, unsigned id, CDataExchange* pDX, int limit) {
    (void)pDX->PrepareEditCtrl(static_cast<int>(id));
    return fieldText(edit, limit);
}

bool rangeApplies(const QzUiLeafProperty<double>& leaf, CDataExchange* pDX) {
    return leaf.isRangeEnabled() && liveDialog(pDX);
}

} // namespace

// ---- QzUiDistEdit ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(QzUiDistEdit, CEdit)
ON_CONTROL_REFLECT(EN_CHANGE, OnChange)
ON_CONTROL_REFLECT(EN_KILLFOCUS, OnEditKillfocus)
END_MESSAGE_MAP()

QzUiDistEdit::QzUiDistEdit(unsigned int id, const wchar_t*) : QzUiLeafProperty<double>(id) { initVal(0.0); }
QzUiDistEdit::~QzUiDistEdit() = default;

void QzUiDistEdit::exchangeData(CDataExchange* pDX) {
    if (!beginEditExchange(*this, *this, pDX)) return;
    convert(pDX);
    if (pDX->m_bSaveAndValidate) checkRange(pDX);
}

void QzUiDistEdit::convert(CDataExchange* pDX) {
    if (pDX->m_bSaveAndValidate) {
        bool wasVariesText = false;
        parseField(pDX, false, CString(), wasVariesText);
        return;
    }
    CString text;
    if (formatValue(getVal(), text)) SetWindowText(text);
}

void QzUiDistEdit::parseField(CDataExchange* pDX, bool acceptVariesText, const CString& variesText,
                              bool& wasVariesText) {
    const CString text = preparedField(*this, getId(), pDX, kValueTextLimit);
    wasVariesText = acceptVariesText && text == variesText;
    double parsed = 0.0;
    if (!QzUiUtils::stringToDist(text, parsed, -1) && !wasVariesText) failFormat(pDX);
    save();
    setVal(parsed);
}

void QzUiDistEdit::checkRange(CDataExchange* pDX) { testRange(pDX, true); }

void QzUiDistEdit::testRange(CDataExchange* pDX, bool tolerant) {
    if (!rangeApplies(*this, pDX)) return;
    const IntervalType type = getIntervalType();
    const double lowTolerance = tolerant && (type == kClosed || type == kClosedOpen) ? kBoundTolerance : 0.0;
    const double highTolerance = tolerant && type == kClosed ? kBoundTolerance : 0.0;
    const auto format = [this](double value) {
        CString text;
        (void)formatBound(value, text);
        return text;
    };
    if (!passesInterval(pDX, type, getVal(), getLowRange(), getHighRange(), lowTolerance, highTolerance, format))
        pDX->Fail();
}

bool QzUiDistEdit::formatValue(double value, CString& text) {
    return QzUiUtils::distToString(value, text, -1, mUnitless);
}

bool QzUiDistEdit::formatBound(double value, CString& text) { return QzUiDistEdit::formatValue(value, text); }

void QzUiDistEdit::OnChange() {
    setModified(true);
    if (QzUiCompositeProperty* container = getContainer()) container->setLastModifiedChild(getId());
}

void QzUiDistEdit::OnEditKillfocus() {
    finishEditing(*this, *this, [] { return false; });
}

// ---- QzUiDistEditVaries ---------------------------------------------------------------

BEGIN_MESSAGE_MAP(QzUiDistEditVaries, QzUiDistEdit)
ON_CONTROL_REFLECT(EN_KILLFOCUS, OnEditKillfocus)
END_MESSAGE_MAP()

QzUiDistEditVaries::QzUiDistEditVaries(unsigned int id, const wchar_t* text)
    : QzUiDistEdit(id, text), mVariesText(zeva::ui::text(10649)) {}
QzUiDistEditVaries::~QzUiDistEditVaries() = default;

void QzUiDistEditVaries::convert(CDataExchange* pDX) {
    if (pDX->m_bSaveAndValidate) {
        bool wasVariesText = false;
        parseField(pDX, mVariesAllowed, mVariesText, wasVariesText);
        mVaries = wasVariesText;
        return;
    }
    CString text;
    if (formatValue(getVal(), text)) SetWindowText(text);
}

void QzUiDistEditVaries::checkRange(CDataExchange* pDX) {
    if (mVariesAllowed && mVaries) return;
    testRange(pDX, false);
}

bool QzUiDistEditVaries::formatValue(double value, CString& text) {
    if (mVaries) {
        text = mVariesText;
        return true;
    }
    if (mUseDrawingFormat) return QzUiUtils::distToString(value, text, -1, -1);
    return formatBound(value, text);
}

bool QzUiDistEditVaries::formatBound(double value, CString& text) {
    return QzUiUtils::round(mPrecision, value, text, false);
}

void QzUiDistEditVaries::OnEditKillfocus() {
    QzUiDistEdit::OnEditKillfocus();
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(this, 0);
}

// ---- QzUiDistPrecEdit, QzUiDistPreciseEdit ------------------------------------------

QzUiDistPrecEdit::QzUiDistPrecEdit(unsigned int id, const wchar_t* text) : QzUiDistEdit(id, text) {}
QzUiDistPrecEdit::~QzUiDistPrecEdit() = default;
void QzUiDistPrecEdit::checkRange(CDataExchange* pDX) { testRange(pDX, false); }
bool QzUiDistPrecEdit::formatValue(double value, CString& text) {
    return QzUiUtils::round(mPrecision, value, text, false);
}

QzUiDistPreciseEdit::QzUiDistPreciseEdit(unsigned int id, const wchar_t* text) : QzUiDistEdit(id, text) {}
QzUiDistPreciseEdit::~QzUiDistPreciseEdit() = default;
void QzUiDistPreciseEdit::checkRange(CDataExchange* pDX) { testRange(pDX, false); }
bool QzUiDistPreciseEdit::formatValue(double value, CString& text) {
    return QzUiUtils::distToString(value, text, mPrecision, getUnitless());
}

// ---- QzUiAngleEdit ----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(QzUiAngleEdit, CEdit)
ON_CONTROL_REFLECT(EN_CHANGE, OnChange)
ON_CONTROL_REFLECT(EN_KILLFOCUS, OnEditKillfocus)
END_MESSAGE_MAP()

QzUiAngleEdit::QzUiAngleEdit(int id) : QzUiLeafProperty<double>(static_cast<unsigned int>(id)) { initVal(0.0); }
QzUiAngleEdit::~QzUiAngleEdit() = default;

void QzUiAngleEdit::exchangeData(CDataExchange* pDX) {
    if (!beginEditExchange(*this, *this, pDX)) return;
    convert(pDX);
    if (pDX->m_bSaveAndValidate) checkRange(pDX);
}

void QzUiAngleEdit::convert(CDataExchange* pDX) {
    if (pDX->m_bSaveAndValidate) {
        double parsed = 0.0;
        if (!QzUiUtils::stringToAng(preparedField(*this, getId(), pDX, kValueTextLimit), parsed)) failFormat(pDX);
        save();
        setVal(parsed);
        return;
    }
    CString text;
    if (QzUiUtils::angToString(getVal(), text)) SetWindowText(text);
}

void QzUiAngleEdit::checkRange(CDataExchange* pDX) {
    if (!rangeApplies(*this, pDX)) return;
    const auto format = [](double value) {
        CString text;
        (void)QzUiUtils::angToString(value, text);
        return text;
    };
    if (!passesInterval(pDX, getIntervalType(), getVal(), getLowRange(), getHighRange(), 0.0, 0.0, format)) pDX->Fail();
}

void QzUiAngleEdit::OnChange() { setModified(true); }

void QzUiAngleEdit::OnEditKillfocus() {
    finishEditing(*this, *this, [this] {
        CString typed;
        GetWindowText(typed);
        CString formatted;
        return !typed.IsEmpty() && QzUiUtils::angToString(getVal(), formatted) && formatted != typed;
    });
}

// ---- QzUiIntEdit ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(QzUiIntEdit, CEdit)
ON_CONTROL_REFLECT(EN_CHANGE, OnChange)
ON_CONTROL_REFLECT(EN_KILLFOCUS, OnEditKillfocus)
END_MESSAGE_MAP()

QzUiIntEdit::QzUiIntEdit(unsigned int id) : QzUiLeafProperty<int>(id) { initVal(0); }
QzUiIntEdit::~QzUiIntEdit() = default;

void QzUiIntEdit::exchangeData(CDataExchange* pDX) {
    if (!beginEditExchange(*this, *this, pDX)) return;
    convert(pDX);
    if (pDX->m_bSaveAndValidate) checkRange(pDX);
}

bool QzUiIntEdit::parse(const CString& text, int& value) {
    const wchar_t* p = text.GetString();
    while (*p == L' ' || *p == L'\t') ++p;
    const wchar_t first = *p;
    wchar_t* end = nullptr;
    const long parsed = std::wcstol(p, &end, 10);
    if (parsed == 0 && first != L'0') return false; // "-0", "+0" and no digits at all
    while (*end == L' ' || *end == L'\t') ++end;
    if (*end != L'\0') return false;
    // Out-of-range numbers saturate, as the C library's conversion does for long.
    value = parsed > INT_MAX ? INT_MAX : parsed < INT_MIN ? INT_MIN : static_cast<int>(parsed);
    return true;
}

void QzUiIntEdit::convert(CDataExchange* pDX) {
    if (pDX->m_bSaveAndValidate) {
        int parsed = 0;
        if (!parse(preparedField(*this, getId(), pDX, kIntTextLimit), parsed)) failFormat(pDX);
        save();
        setVal(parsed);
        return;
    }
    CString text;
    text.Format(L"%d", getVal());
    // Rewriting an unchanged text would only make the field flicker.
    CString shown;
    GetWindowText(shown);
    if (shown != text) SetWindowText(text);
}

void QzUiIntEdit::checkRange(CDataExchange* pDX) {
    if (!isRangeEnabled() || !liveDialog(pDX)) return;
    const auto format = [](double value) {
        CString text;
        text.Format(L"%d", static_cast<int>(value));
        return text;
    };
    // Only the closed range, whatever interval type was set.
    if (!passesInterval(pDX, kClosed, getVal(), getLowRange(), getHighRange(), 0.0, 0.0, format)) pDX->Fail();
}

void QzUiIntEdit::OnChange() { setModified(true); }

void QzUiIntEdit::OnEditKillfocus() {
    finishEditing(*this, *this, [] { return false; });
}
