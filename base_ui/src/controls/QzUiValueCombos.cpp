/// \file Combo boxes of values that are no named object of a drawing: colours
/// (palette index and any colour), TrueType font families, size texts of a
/// style and file paths.
#include "ZevaBaseUi/QzUiColorCombo.h"
#include "ZevaBaseUi/QzUiFontsCombo.h"
#include "ZevaBaseUi/QzUiPathCombo.h"
#include "ZevaBaseUi/QzUiSizesCombo.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "controls/BoundControl.h"
#include "kvwin/files.h"
#include "kvwin/gdi.h"

using zeva::ui::detail::comboBeginExchange;
using zeva::ui::detail::liveDialog;

namespace {

// The first exchange binds the control to its dialog item and, when asked, fills it.
template <class Leaf>
bool bindValueCombo(CComboBox& combo, Leaf& leaf, CDataExchange* pDX, bool fill) {
    if (!leaf.isInit()) {
        if (!liveDialog(pDX)) return false;
        DDX_Control(pDX, static_cast<int>(leaf.getId()), combo);
        if (combo.GetSafeHwnd()) leaf.setInit();
        if (fill) (void)leaf.initialize();
    }
    return liveDialog(pDX);
}

// The parent's exchange runs; the container hears of the change when it went
// through and (with `compare`) the value differs from the one before.
template <class Leaf>
void reportChange(CWnd& control, Leaf& leaf, bool compare) {
    CWnd* parent = control.GetParent();
    if (!parent || !parent->UpdateData(TRUE)) return;
    if (compare && leaf.getVal() == leaf.getOldVal()) return;
    if (leaf.getContainer()) leaf.getContainer()->childWasChanged(&leaf, 0);
}

// A text value: saved from the window text, loaded by selecting the first item
// beginning with it (ignoring case).
void exchangeText(CComboBox& combo, QzUiLeafProperty<CString>& leaf, CDataExchange* pDX) {
    if (pDX->m_bSaveAndValidate) {
        leaf.save();
        combo.GetWindowText(leaf.getVal());
        return;
    }
    combo.SetCurSel(combo.FindString(-1, leaf.getVal().GetString()));
}

// The family table one enumeration fills and the combo box reads right after.
wchar_t gFontTable[QzUiFontsCombo::kMaxFonts][QzUiFontsCombo::kFaceLength];
int gFontCount = 0;

int collectTrueTypeFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD fontType, LPARAM) {
    if ((fontType & TRUETYPE_FONTTYPE) == 0) return 1;
    wcsncpy(gFontTable[gFontCount], font->lfFaceName, QzUiFontsCombo::kFaceLength - 1);
    gFontTable[gFontCount][QzUiFontsCombo::kFaceLength - 1] = 0;
    ++gFontCount;
    return gFontCount < QzUiFontsCombo::kMaxFonts ? 1 : 0;
}

} // namespace

// ---- tooltip helpers of the colour combo boxes -----------------------------------------------

CString QzUiColorComboHelper::GetItemText(int index) {
    QzUiComboHelper* active = activeHelper();
    auto* combo = active ? dynamic_cast<CKvUiColorComboBox*>(active->getComboBox()) : nullptr;
    CString text;
    if (combo && index >= 0 && index < combo->GetCount()) combo->GetLBText(index, text);
    return text;
}
int QzUiColorComboHelper::GetListItemSpacer(int) { return 2; }
CString QzUiColorComboHelper::GetEditText() {
    QzUiComboHelper* active = activeHelper();
    auto* combo = active ? dynamic_cast<CKvUiColorComboBox*>(active->getComboBox()) : nullptr;
    CString text;
    if (combo) combo->GetWindowText(text);
    return text;
}

CString QzUiTrueColorComboHelper::GetItemText(int index) {
    QzUiComboHelper* active = activeHelper();
    auto* combo = active ? dynamic_cast<CKvUiTrueColorComboBox*>(active->getComboBox()) : nullptr;
    CString text;
    if (combo && index >= 0 && index < combo->GetCount()) combo->GetLBText(index, text);
    return text;
}
// The colour swatch in front of the text is as wide as a line is high.
int QzUiTrueColorComboHelper::GetListItemSpacer(int) {
    TEXTMETRICW metrics{};
    HDC dc = getToolTipDC();
    if (dc == nullptr || !GetTextMetricsW(dc, &metrics)) return 2;
    return metrics.tmHeight + metrics.tmExternalLeading;
}
CString QzUiTrueColorComboHelper::GetEditText() {
    QzUiComboHelper* active = activeHelper();
    auto* combo = active ? dynamic_cast<CKvUiTrueColorComboBox*>(active->getComboBox()) : nullptr;
    return combo ? CString(combo->GetCurrentItemColor().colorNameForDisplay().c_str()) : CString();
}

// ---- QzUiColorCombo ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(QzUiColorCombo, CKvUiColorComboBox)
ON_CONTROL_REFLECT(CBN_SELCHANGE, OnSelChange)
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

QzUiColorCombo::QzUiColorCombo(unsigned int id) : QzUiLeafProperty<int>(id), mHelper(this) { initVal(0); }
QzUiColorCombo::~QzUiColorCombo() = default;

bool QzUiColorCombo::initialize() {
    if (!GetSafeHwnd()) return false;
    // The entries for by layer, by block and another colour are switched on
    // before the list is filled, so that the first list already offers them.
    SetUseOther(true);
    SetUseByBlock(true);
    SetUseByLayer(true);
    ResetContent();
    AddItems();
    SetCurSel(AddColorToMRU(getVal()));
    return true;
}

void QzUiColorCombo::exchangeData(CDataExchange* pDX) {
    if (!bindValueCombo(*this, *this, pDX, true)) return;
    syncronizeData(pDX);
}

void QzUiColorCombo::syncronizeData(CDataExchange* pDX) {
    if (pDX->m_bSaveAndValidate) {
        save();
        getVal() = GetCurrentItemColorIndex();
        return;
    }
    SetCurSel(AddColorToMRU(getVal()));
}

void QzUiColorCombo::OnSelChange() { reportChange(*this, *this, true); }

void QzUiColorCombo::OnDropDown() {
    if (showTooltips) mHelper.HandleOnDropDown();
    CKvUiColorComboBox::OnDropDown();
}
void QzUiColorCombo::OnCloseUp() {
    if (showTooltips) mHelper.HandleOnCloseUp();
    CKvUiColorComboBox::OnCloseUp();
}
void QzUiColorCombo::OnMouseMove(UINT flags, CPoint point) {
    if (showTooltips) mHelper.HandleOnMouseMove(flags, point);
    CWqUiComboBox::OnMouseMove(flags, point);
}
void QzUiColorCombo::PreSubclassWindow() {
    CKvUiColorComboBox::PreSubclassWindow();
    if (showTooltips) mHelper.InstallHookForListboxAndEditbox();
}

// ---- QzUiTrueColorCombo --------------------------------------------------------------------

BEGIN_MESSAGE_MAP(QzUiTrueColorCombo, CKvUiTrueColorComboBox)
ON_CONTROL_REFLECT(CBN_SELCHANGE, OnSelChange)
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

QzUiTrueColorCombo::QzUiTrueColorCombo(unsigned int id) : QzUiLeafProperty<int>(id), mHelper(this) { initVal(0); }
QzUiTrueColorCombo::~QzUiTrueColorCombo() = default;

bool QzUiTrueColorCombo::initialize() {
    if (!GetSafeHwnd()) return false;
    // The entries for by layer, by block and another colour are switched on
    // before the list is filled, so that the first list already offers them.
    SetUseOther(true);
    SetUseByBlock(true);
    SetUseByLayer(true);
    ResetContent();
    AddItems();
    SetCurSel(AddColorToMRU(mColor));
    return true;
}

void QzUiTrueColorCombo::exchangeData(CDataExchange* pDX) {
    if (!bindValueCombo(*this, *this, pDX, true)) return;
    syncronizeData(pDX);
}

void QzUiTrueColorCombo::syncronizeData(CDataExchange* pDX) {
    if (pDX->m_bSaveAndValidate) {
        save();
        mColor = GetCurrentItemColor();
        return;
    }
    SetCurSel(AddColorToMRU(mColor));
}

// Every choice is reported, the same colour chosen again too.
void QzUiTrueColorCombo::OnSelChange() { reportChange(*this, *this, false); }

void QzUiTrueColorCombo::OnDropDown() {
    if (showTooltips) mHelper.HandleOnDropDown();
    CKvUiTrueColorComboBox::OnDropDown();
}
void QzUiTrueColorCombo::OnCloseUp() {
    if (showTooltips) mHelper.HandleOnCloseUp();
    CKvUiTrueColorComboBox::OnCloseUp();
}
void QzUiTrueColorCombo::OnMouseMove(UINT flags, CPoint point) {
    if (showTooltips) mHelper.HandleOnMouseMove(flags, point);
    CWqUiComboBox::OnMouseMove(flags, point);
}
void QzUiTrueColorCombo::PreSubclassWindow() {
    CKvUiTrueColorComboBox::PreSubclassWindow();
    if (showTooltips) mHelper.InstallHookForListboxAndEditbox();
}

// ---- QzUiFontsCombo ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(QzUiFontsCombo, CComboBox)
ON_CONTROL_REFLECT(CBN_SELCHANGE, OnSelChange)
ZEVA_UI_COMBO_HELPER_MESSAGES()
END_MESSAGE_MAP()

ZEVA_UI_COMBO_HELPER_HANDLERS(QzUiFontsCombo, CComboBox)

QzUiFontsCombo::QzUiFontsCombo(unsigned int id) : QzUiLeafProperty<CString>(id), mHelper(this) {}
QzUiFontsCombo::~QzUiFontsCombo() = default;

bool QzUiFontsCombo::initialize() {
    if (!GetSafeHwnd()) return false;
    ResetContent();
    CDC* dc = GetDC();
    gFontCount = 0;
    LOGFONTW font{};
    font.lfCharSet = DEFAULT_CHARSET;
    (void)EnumFontFamiliesExW(dc ? dc->GetSafeHdc() : nullptr, &font, collectTrueTypeFace, 0, 0);
    for (int i = 0; i < gFontCount; ++i) AddString(gFontTable[i]);
    if (dc) ReleaseDC(dc);
    return true;
}

void QzUiFontsCombo::exchangeData(CDataExchange* pDX) {
    if (!bindValueCombo(*this, *this, pDX, true)) return;
    syncronizeData(pDX);
}

void QzUiFontsCombo::syncronizeData(CDataExchange* pDX) { exchangeText(*this, *this, pDX); }

void QzUiFontsCombo::OnSelChange() { reportChange(*this, *this, true); }

// ---- QzUiSizesCombo ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(QzUiSizesCombo, CComboBox)
ON_CONTROL_REFLECT(CBN_SELCHANGE, OnSelChange)
ZEVA_UI_COMBO_HELPER_MESSAGES()
END_MESSAGE_MAP()

ZEVA_UI_COMBO_HELPER_HANDLERS(QzUiSizesCombo, CComboBox)

QzUiSizesCombo::QzUiSizesCombo(unsigned int id) : QzUiLeafProperty<CString>(id), mHelper(this) {}
QzUiSizesCombo::~QzUiSizesCombo() = default;

void QzUiSizesCombo::setStyle(const QelRmCString& name) {
    CString plain = name;
    (void)QzUiStyleManager::instance().removeNamePrefix(plain);
    mStyleName = QelRmCString(plain.GetString());
    (void)initialize();
}

// The list is the derived class's: the first exchange only binds.
void QzUiSizesCombo::exchangeData(CDataExchange* pDX) {
    if (!bindValueCombo(*this, *this, pDX, false)) return;
    syncronizeData(pDX);
}

void QzUiSizesCombo::syncronizeData(CDataExchange* pDX) { exchangeText(*this, *this, pDX); }

void QzUiSizesCombo::OnSelChange() { reportChange(*this, *this, true); }

// ---- QzUiPathCombo -------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(QzUiPathCombo, CComboBox)
ON_CONTROL_REFLECT(CBN_SELCHANGE, OnSelChange)
ZEVA_UI_COMBO_HELPER_MESSAGES()
END_MESSAGE_MAP()

ZEVA_UI_COMBO_HELPER_HANDLERS(QzUiPathCombo, CComboBox)

QzUiPathCombo::QzUiPathCombo(unsigned int id) : QzUiLeafProperty<CString>(id), mHelper(this) {}
QzUiPathCombo::~QzUiPathCombo() = default;

bool QzUiPathCombo::initialize() {
    save();
    return true;
}

void QzUiPathCombo::exchangeData(CDataExchange* pDX) {
    if (!comboBeginExchange(*this, *this, pDX)) return;
    syncronizeData(pDX);
}

void QzUiPathCombo::syncronizeData(CDataExchange* pDX) {
    if (pDX->m_bSaveAndValidate) {
        // Only marks the control for a failed exchange: the window it answers is not needed.
        (void)pDX->PrepareEditCtrl(static_cast<int>(getId()));
        CString text;
        const int selected = GetCurSel();
        if (selected >= 0) GetLBText(selected, text);
        else GetWindowText(text);
        if (text != getVal()) {
            save();
            getVal() = text;
        }
        return;
    }
    if (getVal().IsEmpty()) return;
    int index = FindStringExact(-1, getVal().GetString());
    if (index < 0) index = InsertString(0, getVal().GetString());
    if (index >= 0) SetCurSel(index);
}

void QzUiPathCombo::OnSelChange() { reportChange(*this, *this, true); }

bool isReadableFile(const CString& path) {
    const DWORD attributes = GetFileAttributesW(path.GetString());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return false;
    HANDLE file = CreateFileW(path.GetString(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}
