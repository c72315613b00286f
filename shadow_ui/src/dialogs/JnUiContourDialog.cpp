/// \file The contour dialog: the outline lines' properties, validated before they are taken.
#include "ZevaShadowUi/JnUiContourDialog.h"

#include "ZevaBaseUi/QzUiColorCombo.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "core/ZevaShadowUiModule.h"
#include "dialogs/ShadowDialogSupport.h"

using zeva::shadowui::kModuleName;

BEGIN_MESSAGE_MAP(JnUiContourDialog, JnUiDlgWorksheetModal)
    ON_COMMAND(IDOK, OnOK)
    ON_EN_KILLFOCUS(JnUiContourDialog::kLinetypeScale, OnKillFocusValue)
    ON_EN_KILLFOCUS(JnUiContourDialog::kThickness, OnKillFocusValue)
END_MESSAGE_MAP()

namespace sui = zeva::shadowui;

JnUiContourDialog::JnUiContourDialog(CWnd* parent)
    : JnUiDlgWorksheetModal(kModuleName, 1001, 1021, parent, 2, false) {
    addProperty(new QzUiTrueColorCombo(kColor));
    addProperty(new QzUiStringComboBox(kLayer));
    addProperty(new QzUiStringComboBox(kLinetype));
}

JnUiContourDialog::~JnUiContourDialog() = default;

QelRmCString JnUiContourDialog::getHelpFileName() { return QzUiUtils::getHelpFileNameUtilities(); }

BOOL JnUiContourDialog::OnInitDialog() {
    auto* color = dynamic_cast<QzUiTrueColorCombo*>(getProperty(kColor));
    auto* layers = dynamic_cast<QzUiStringComboBox*>(getProperty(kLayer));
    auto* linetypes = dynamic_cast<QzUiStringComboBox*>(getProperty(kLinetype));
    if (mRecord != nullptr && color != nullptr && layers != nullptr && linetypes != nullptr) {
        color->setTrueColor(mRecord->color);
        layers->setVal(CString(mRecord->layer.c_str()));
        linetypes->setVal(CString(mRecord->linetype.c_str()));
    }
    (void)JnUiDlgWorksheetModal::OnInitDialog();
    EnableSaveRestore(zeva::shadowui::kDialogSection, L"ShadowContourDialog Position");
    if (mRecord == nullptr || color == nullptr || layers == nullptr || linetypes == nullptr) return TRUE;
    QzArray<CString> names = sui::layerNames();
    (void)layers->AddStrings(names);
    names = sui::linetypeNames();
    (void)linetypes->AddStrings(names);
    QzUiUtils::setComboBoxDropDownSize(*layers, 7);
    // The lists select what the record names (prefix search); no match leaves them empty.
    UpdateData(FALSE);
    SetDlgItemText(kLinetypeScale, sui::realText(mRecord->linetypeScale));
    sui::setupLineWeight(mLineWeight, this, kLineWeight, mRecord->lineWeight);
    sui::setupPlotStyle(mPlotStyle, this, kPlotStyle, mRecord->plotStyleName);
    SetDlgItemText(kThickness, sui::realText(mRecord->thickness, -1));
    mRecord->layer.clear();
    onLayerChanged();
    mModified = false;
    return TRUE;
}

void JnUiContourDialog::onLayerChanged() {
    if (mRecord != nullptr) sui::followLayerList(this, kLayer, mRecord->layer, {kColor, kLineWeight});
}

void JnUiContourDialog::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    if (child != nullptr && child->getId() == kLayer && code == CBN_SELCHANGE) onLayerChanged();
    JnUiDlgWorksheetModal::childWasChanged(child, code);
}

BOOL JnUiContourDialog::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) mCancelPressed = true;
    if (msg->message == WM_LBUTTONDOWN) {
        CWnd* cancel = GetDlgItem(IDCANCEL);
        mCancelPressed = cancel != nullptr && msg->hwnd == cancel->GetSafeHwnd();
    }
    return JnUiDlgWorksheetModal::PreTranslateMessage(msg);
}

bool JnUiContourDialog::validate() {
    // A message box, or the focus it gives back, must not start a second check.
    if (mValidating) return false;
    struct Running {
        bool& flag;
        explicit Running(bool& f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
    } running(mValidating);
    if (unsigned failed = sui::checkDistance(sui::controlText(this, kLinetypeScale), true))
        return sui::refuse(this, failed, kLinetypeScale);
    if (unsigned failed = sui::checkDistance(sui::controlText(this, kThickness), false))
        return sui::refuse(this, failed, kThickness);
    return true;
}

void JnUiContourDialog::DoDataExchange(CDataExchange* pDX) {
    JnUiDlgWorksheetModal::DoDataExchange(pDX);
    // The lists exchange their data on every change; the numbers are checked when the dialog
    // closes with OK and when a number field loses the focus.
    if (pDX->m_bSaveAndValidate && mClosing && !mCancelPressed && !validate()) pDX->Fail();
}

void JnUiContourDialog::OnKillFocusValue() {
    if (!mCancelPressed) (void)validate();
}

void JnUiContourDialog::OnOK() {
    if (mRecord == nullptr) {
        JnUiDlgWorksheetModal::OnOK();
        return;
    }
    // Nothing reaches the record before both numbers are valid: a refused value must not
    // stay in it when the user then cancels.
    if (!validate()) return;
    mClosing = true;
    auto* color = dynamic_cast<QzUiTrueColorCombo*>(getProperty(kColor));
    JnDbShadowContourData& r = *mRecord;
    auto take = [this](auto& field, const auto& value) {
        if (field == value) return;
        field = value;
        mModified = true;
    };
    UpdateData(TRUE);
    if (color != nullptr) {
        const KvCmColor chosen = color->getTrueColor();
        if (!(chosen == r.color)) {
            r.color = chosen;
            mModified = true;
        }
    }
    CString text;
    GetDlgItem(kLayer)->GetWindowText(text);
    take(r.layer, std::wstring(text.GetString()));
    GetDlgItem(kLinetype)->GetWindowText(text);
    take(r.linetype, std::wstring(text.GetString()));
    take(r.linetypeScale, sui::leadingNumber(sui::controlText(this, kLinetypeScale)));
    take(r.lineWeight, mLineWeight.GetCurrentItemLineWeight());
    take(r.plotStyleName, std::wstring(mPlotStyle.GetCurrentPlotStyleName().GetString()));
    take(r.thickness, sui::leadingNumber(sui::controlText(this, kThickness)));
    JnUiDlgWorksheetModal::OnOK();
    mClosing = false;
}
