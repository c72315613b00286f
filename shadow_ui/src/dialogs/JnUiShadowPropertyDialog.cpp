/// \file The entity-property part of the shadow hatch and contour dialogs.
#include "ZevaShadowUi/JnUiShadowPropertyDialog.h"

#include "ZevaBaseUi/QzUiColorCombo.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "core/ZevaShadowUiModule.h"
#include "dialogs/ShadowDialogSupport.h"

namespace sui = zeva::shadowui;

JnUiShadowPropertyDialog::JnUiShadowPropertyDialog(UINT templateId, UINT resizeLayoutId, CWnd* parent,
                                                   const EntityControls& ids)
    : JnUiDlgWorksheetModal(sui::kModuleName, templateId, resizeLayoutId, parent, 2, false), mIds(ids) {
    addProperty(new QzUiTrueColorCombo(static_cast<unsigned>(ids.color)));
    addProperty(new QzUiStringComboBox(static_cast<unsigned>(ids.layer)));
    addProperty(new QzUiStringComboBox(static_cast<unsigned>(ids.linetype)));
}

JnUiShadowPropertyDialog::~JnUiShadowPropertyDialog() = default;

QelRmCString JnUiShadowPropertyDialog::getHelpFileName() { return QzUiUtils::getHelpFileNameUtilities(); }

void JnUiShadowPropertyDialog::prepareEntityControls() {
    EntityFields* f = mFields.get();
    auto* color = dynamic_cast<QzUiTrueColorCombo*>(getProperty(static_cast<unsigned>(mIds.color)));
    auto* layers = dynamic_cast<QzUiStringComboBox*>(getProperty(static_cast<unsigned>(mIds.layer)));
    auto* linetypes = dynamic_cast<QzUiStringComboBox*>(getProperty(static_cast<unsigned>(mIds.linetype)));
    if (f == nullptr || color == nullptr || layers == nullptr || linetypes == nullptr) return;
    color->setTrueColor(f->color);
    layers->setVal(CString(f->layer.c_str()));
    linetypes->setVal(CString(f->linetype.c_str()));
}

void JnUiShadowPropertyDialog::showEntityControls() {
    EntityFields* f = mFields.get();
    auto* layers = dynamic_cast<QzUiStringComboBox*>(getProperty(static_cast<unsigned>(mIds.layer)));
    auto* linetypes = dynamic_cast<QzUiStringComboBox*>(getProperty(static_cast<unsigned>(mIds.linetype)));
    if (f == nullptr || layers == nullptr || linetypes == nullptr) return;
    QzArray<CString> names = sui::layerNames();
    (void)layers->AddStrings(names);
    names = sui::linetypeNames();
    (void)linetypes->AddStrings(names);
    QzUiUtils::setComboBoxDropDownSize(*layers, 7);
    // The lists select what the record names (prefix search); no match leaves them empty.
    UpdateData(FALSE);
    SetDlgItemText(mIds.linetypeScale, sui::realText(f->linetypeScale));
    sui::setupLineWeight(mLineWeight, this, mIds.lineWeight, f->lineWeight);
    sui::setupPlotStyle(mPlotStyle, this, mIds.plotStyle, f->plotStyleName);
}

void JnUiShadowPropertyDialog::onLayerChanged() {
    if (EntityFields* f = mFields.get())
        sui::followLayerList(this, mIds.layer, f->layer, {mIds.color, mIds.lineWeight});
}

void JnUiShadowPropertyDialog::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    if (child != nullptr && static_cast<int>(child->getId()) == mIds.layer && code == CBN_SELCHANGE) onLayerChanged();
    JnUiDlgWorksheetModal::childWasChanged(child, code);
}

BOOL JnUiShadowPropertyDialog::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) mCancelling = true;
    if (msg->message == WM_LBUTTONDOWN) {
        CWnd* cancel = GetDlgItem(IDCANCEL);
        mCancelling = cancel != nullptr && msg->hwnd == cancel->GetSafeHwnd();
    }
    return JnUiDlgWorksheetModal::PreTranslateMessage(msg);
}

void JnUiShadowPropertyDialog::takeEntityControls() {
    EntityFields* f = mFields.get();
    if (f == nullptr) return;
    UpdateData(TRUE);
    if (auto* color = dynamic_cast<QzUiTrueColorCombo*>(getProperty(static_cast<unsigned>(mIds.color)))) {
        const KvCmColor chosen = color->getTrueColor();
        if (!(chosen == f->color)) {
            f->color = chosen;
            mModified = true;
        }
    }
    CString text;
    GetDlgItem(mIds.layer)->GetWindowText(text);
    take(f->layer, std::wstring(text.GetString()));
    GetDlgItem(mIds.linetype)->GetWindowText(text);
    take(f->linetype, std::wstring(text.GetString()));
    const double scale = sui::leadingNumber(sui::controlText(this, mIds.linetypeScale));
    if (scale >= 0) take(f->linetypeScale, scale);
    take(f->lineWeight, mLineWeight.GetCurrentItemLineWeight());
    take(f->plotStyleName, std::wstring(mPlotStyle.GetCurrentPlotStyleName().GetString()));
}
