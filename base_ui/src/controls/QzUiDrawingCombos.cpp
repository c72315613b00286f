/// \file Combo boxes of what a drawing holds: its layers, the styles of a class
/// and the display representations of an object class.
#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/QzDbMaterialDisplayManager.h"
#include "ZevaBaseUi/QzUiDispRepsCombo1.h"
#include "ZevaBaseUi/QzUiLayerCombo.h"
#include "ZevaBaseUi/QzUiResources.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "controls/BoundControl.h"
#include "kvrx/KvRxObject.h"
#include "qelarch/QelDbMaterialDef.h"
#include "qelbase/QelDict.h"

using zeva::ui::detail::comboBeginExchange;

namespace {

// The name a style dictionary keeps for itself and never offers.
constexpr const wchar_t* kSentinelStyleName = L"Sfbmo383";
constexpr unsigned kStyleDropDownItems = 7;

// Selects the first item beginning with the text (ignoring case); false when none.
bool selectPrefix(CComboBox& combo, const CString& text) {
    const int index = combo.FindString(-1, text.GetString());
    combo.SetCurSel(index);
    return index >= 0;
}

bool listHoldsNoCase(CComboBox& combo, const CString& text) {
    for (int i = 0; i < combo.GetCount(); ++i) {
        CString item;
        combo.GetLBText(i, item);
        if (item.CompareNoCase(text) == 0) return true;
    }
    return false;
}

} // namespace

// ---- QzUiLayerCombo -----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(QzUiLayerCombo, CComboBox)
ON_CONTROL_REFLECT(CBN_SELCHANGE, OnSelChange)
ON_CONTROL_REFLECT(CBN_EDITCHANGE, OnEditChange)
ON_CONTROL_REFLECT(CBN_KILLFOCUS, OnCBKillfocus)
ZEVA_UI_COMBO_HELPER_MESSAGES()
END_MESSAGE_MAP()

ZEVA_UI_COMBO_HELPER_HANDLERS(QzUiLayerCombo, CComboBox)

QzUiLayerCombo::QzUiLayerCombo(unsigned int id, const CString& layerKey)
    : QzUiLeafProperty<CString>(id), mHelper(this) {
    QzDbLayerName layer(layerKey.GetString(), true, true);
    mDefaultLayer = layer.layerName().c_str();
    initVal(mDefaultLayer);
}
QzUiLayerCombo::~QzUiLayerCombo() = default;

void QzUiLayerCombo::setToCurrentLayer() {
    CString name;
    if (QzDbLayerManager_::instance().getCurrentLayerName(name) == Korv::eOk) getVal() = name;
    resetMultiSelect();
}

bool QzUiLayerCombo::initialize() {
    if (!GetSafeHwnd()) return false;
    ResetContent();
    QzArray<CString> names;
    // A drawing whose layers cannot be listed offers none; the value typed stays.
    (void)QzDbLayerManager_::instance().getLayerNames(names, true);
    for (INT_PTR i = 0; i < names.GetSize(); ++i) AddString(names[i].GetString());
    if (!mDefaultLayer.IsEmpty() && !listHoldsNoCase(*this, mDefaultLayer)) AddString(mDefaultLayer.GetString());
    if (getVal().IsEmpty()) getVal() = mDefaultLayer;
    return selectPrefix(*this, getVal());
}

void QzUiLayerCombo::exchangeData(CDataExchange* pDX) {
    if (!comboBeginExchange(*this, *this, pDX)) return;
    syncronizeData(pDX);
}

void QzUiLayerCombo::syncronizeData(CDataExchange* pDX) {
    if (!pDX->m_bSaveAndValidate) {
        // A value the list lacks selects no entry; the combo keeps the text.
        (void)selectPrefix(*this, getVal());
        return;
    }
    // Only marks the control for a failed exchange: the window it answers is not needed.
    (void)pDX->PrepareEditCtrl(static_cast<int>(getId()));
    save();
    const int selected = GetCurSel();
    if (selected >= 0) {
        CString text;
        GetLBText(selected, text);
        getVal() = text;
        return;
    }
    CString typed;
    GetWindowText(typed);
    if (typed.IsEmpty() || listHoldsNoCase(*this, typed)) return;
    AddString(typed.GetString());
    getVal() = typed;
}

void QzUiLayerCombo::notifyContainer() {
    CWnd* parent = GetParent();
    if (!parent) return;
    mEdited = false;
    if (!parent->UpdateData(TRUE)) return;
    if (!(getVal() == getOldVal()) && getContainer()) getContainer()->childWasChanged(this, 0);
}

void QzUiLayerCombo::OnSelChange() { notifyContainer(); }
void QzUiLayerCombo::OnEditChange() {
    mEdited = true;
    LimitText(255);
}
void QzUiLayerCombo::OnCBKillfocus() {
    if (mEdited) notifyContainer();
}

// ---- QzUiStyleCombo -----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(QzUiStyleCombo, CComboBox)
ON_CONTROL_REFLECT(CBN_SELCHANGE, OnSelChange)
ON_CONTROL_REFLECT(CBN_SELENDOK, OnCBSelendOk)
ON_CONTROL_REFLECT(CBN_KILLFOCUS, OnCBKillfocus)
ZEVA_UI_COMBO_HELPER_MESSAGES()
END_MESSAGE_MAP()

ZEVA_UI_COMBO_HELPER_HANDLERS(QzUiStyleCombo, CComboBox)

QzUiStyleCombo::QzUiStyleCombo(unsigned int id, const KvRxClass* styleClass, bool withXRefStyles, KvDbDatabase* drawing,
                               bool notifyOnCommit)
    : QzUiLeafProperty<CString>(id), mHelper(this), mStyleClass(styleClass), mWithXRefStyles(withXRefStyles),
      mNotifyOnCommit(notifyOnCommit), mDrawing(drawing) {}
QzUiStyleCombo::~QzUiStyleCombo() = default;

void QzUiStyleCombo::setCallbackValidStyleName(NameFilter filter) {
    if (filter) mFilter = std::move(filter);
}

bool QzUiStyleCombo::add(const CString& name) {
    if (name.IsEmpty()) return false;
    getVal() = name;
    const int added = AddString(name.GetString());
    return added != CB_ERR && added != CB_ERRSPACE;
}

bool QzUiStyleCombo::remove(const CString& name) {
    if (name.IsEmpty()) return false;
    const int index = FindString(-1, name.GetString());
    return index >= 0 && DeleteString(static_cast<UINT>(index)) != CB_ERR;
}

bool QzUiStyleCombo::initialize() {
    if (!GetSafeHwnd()) return false;
    ResetContent();
    QzArray<CString> names;
    QzUiStyleManager& styles = QzUiStyleManager::instance();
    // A drawing without the style dictionary lists no names: the combo is disabled below.
    if (mWithXRefStyles) (void)styles.getStyleNamesWithXRefs(mStyleClass, names, mDrawing);
    else (void)styles.getStyleNames(mStyleClass, names, mDrawing);
    EnableWindow(names.GetSize() > 0);
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        if (names[i] == kSentinelStyleName) continue;
        if (mFilter && !mFilter(names[i])) continue;
        AddString(names[i].GetString());
    }
    // A value the list lacks selects no entry; the combo keeps the text.
    (void)selectPrefix(*this, getVal());
    QzUiUtils::setComboBoxDropDownSize(*this, kStyleDropDownItems);
    return true;
}

bool QzUiStyleCombo::reInitialize(const KvRxClass* styleClass) {
    mStyleClass = styleClass;
    const CString remembered = getVal();
    const bool result = initialize();
    if (!selectPrefix(*this, remembered) && !selectPrefix(*this, CString(QelDict::standardEntryName())))
        SetCurSel(GetCount() > 0 ? 0 : -1);
    return result;
}

void QzUiStyleCombo::exchangeData(CDataExchange* pDX) {
    if (!isInit()) {
        if (!pDX) return;
        DDX_Control(pDX, static_cast<int>(getId()), *this);
        if (GetSafeHwnd()) setInit();
        (void)initialize();
    }
    if (!zeva::ui::detail::liveDialog(pDX)) return;
    const CString& varies = QzUiUtils::getMultipleSelectionString();
    if (pDX->m_bSaveAndValidate) {
        if (isMultiSelectModeEnabled()) {
            CString text;
            const int selected = GetCurSel();
            if (selected >= 0) GetLBText(selected, text);
            else GetWindowText(text);
            if (text == varies) {
                // The first time the varies text is taken, the value holds it too.
                if (!isMultiSelect()) {
                    setMultiSelect();
                    syncronizeData(pDX);
                }
                return;
            }
            resetMultiSelect();
        }
        syncronizeData(pDX);
        return;
    }
    if (!comboBeginExchange(*this, *this, pDX)) return;
    syncronizeData(pDX);
}

void QzUiStyleCombo::syncronizeData(CDataExchange* pDX) {
    if (pDX->m_bSaveAndValidate) {
        // Only marks the control for a failed exchange: the window it answers is not needed.
        (void)pDX->PrepareEditCtrl(static_cast<int>(getId()));
        save();
        CString text;
        GetWindowText(text);
        getVal() = text;
        return;
    }
    if (!selectPrefix(*this, getVal())) SetCurSel(GetCount() > 0 ? 0 : -1);
}

void QzUiStyleCombo::informTheParent(unsigned int code) {
    if (!mNotifyOnCommit || mBusy) return;
    if (getVal() == getOldVal()) return;
    CWnd* parent = GetParent();
    if (!parent || !parent->UpdateData(TRUE) || !getContainer()) return;
    mBusy = true;
    getContainer()->childWasChanged(this, code);
    mBusy = false;
}

void QzUiStyleCombo::OnSelChange() {
    CWnd* parent = GetParent();
    if (!parent || !parent->UpdateData(TRUE)) return;
    if (getVal() == getOldVal() || !getContainer() || mBusy) return;
    mBusy = true;
    getContainer()->childWasChanged(this, 0);
    mBusy = false;
}
void QzUiStyleCombo::OnCBSelendOk() { informTheParent(0); }
void QzUiStyleCombo::OnCBKillfocus() { informTheParent(1); }

// ---- QzUiDispRepsCombo1 -------------------------------------------------------------------

BEGIN_MESSAGE_MAP(QzUiDispRepsCombo1, CComboBox)
ON_CONTROL_REFLECT(CBN_SELCHANGE, OnSelChange)
ZEVA_UI_COMBO_HELPER_MESSAGES()
END_MESSAGE_MAP()

ZEVA_UI_COMBO_HELPER_HANDLERS(QzUiDispRepsCombo1, CComboBox)

QzUiDispRepsCombo1::QzUiDispRepsCombo1(unsigned int id) : QzUiLeafProperty<CString>(id), mHelper(this) {}
QzUiDispRepsCombo1::~QzUiDispRepsCombo1() = default;

void QzUiDispRepsCombo1::prepareComboContent(const KvRxClass* objectClass) {
    QzArray<CString> names;
    QzArray<bool> flags;
    QzDbDispPropsManager& manager = objectClass && objectClass == QelDbMaterialDef::desc()
                                        ? QzDbMaterialDisplayManager::baseInstance()
                                        : QzDbDispPropsManager::instance();
    // A class the settings tree lacks offers no representations.
    (void)manager.getViewNames(objectClass, names, flags);
    const CString suffix = zeva::ui::text(10555);
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        CString display = names[i];
        if (i < flags.GetSize() && flags[i]) display += suffix;
        mNames.emplace(std::wstring(names[i].GetString()), display); // the first display text stays
    }
    getVal().Empty();
    for (const auto& entry : mNames) {
        if (!(entry.second == CString(entry.first.c_str()))) {
            getVal() = entry.first.c_str();
            return;
        }
    }
    if (!mNames.empty()) getVal() = mNames.begin()->first.c_str();
}

bool QzUiDispRepsCombo1::initialize() {
    for (const auto& entry : mNames) AddString(entry.second.GetString());
    return true;
}

void QzUiDispRepsCombo1::exchangeData(CDataExchange* pDX) {
    if (!comboBeginExchange(*this, *this, pDX)) return;
    convert(pDX);
}

void QzUiDispRepsCombo1::convert(CDataExchange* pDX) {
    if (pDX->m_bSaveAndValidate) {
        // Only marks the control for a failed exchange: the window it answers is not needed.
        (void)pDX->PrepareEditCtrl(static_cast<int>(getId()));
        CString text;
        const int selected = GetCurSel();
        if (GetDroppedState() && selected >= 0) GetLBText(selected, text);
        else GetWindowText(text);
        getVal() = getRealString(text);
        return;
    }
    const CString display = getDisplayString(getVal());
    SetCurSel(display.IsEmpty() ? -1 : FindStringExact(-1, display.GetString()));
}

CString QzUiDispRepsCombo1::getDisplayString(const CString& name) const {
    const auto found = mNames.find(std::wstring(name.GetString()));
    return found == mNames.end() ? CString() : found->second;
}

CString QzUiDispRepsCombo1::getRealString(const CString& display) const {
    for (const auto& entry : mNames)
        if (entry.second == display) return CString(entry.first.c_str());
    return CString();
}

void QzUiDispRepsCombo1::OnSelChange() {
    CWnd* parent = GetParent();
    if (parent && parent->UpdateData(TRUE) && getContainer()) getContainer()->childWasChanged(this, 0);
}
