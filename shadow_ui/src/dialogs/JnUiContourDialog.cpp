/// \file The contour dialog: the outline lines' properties, validated before they are taken.
#include "ZevaShadowUi/JnUiContourDialog.h"

#include "core/ZevaShadowUiModule.h"
#include "dialogs/ShadowDialogSupport.h"

namespace sui = zeva::shadowui;

BEGIN_MESSAGE_MAP(JnUiContourDialog, JnUiShadowPropertyDialog)
ON_COMMAND(IDOK, OnOK)
ON_EN_KILLFOCUS(JnUiContourDialog::kLinetypeScale, OnKillFocusValue)
ON_EN_KILLFOCUS(JnUiContourDialog::kThickness, OnKillFocusValue)
END_MESSAGE_MAP()

JnUiContourDialog::JnUiContourDialog(CWnd* parent)
    : JnUiShadowPropertyDialog(1001, 1021, parent,
                               {kColor, kLayer, kLinetype, kLinetypeScale, kLineWeight, kPlotStyle}) {}

JnUiContourDialog::~JnUiContourDialog() = default;

void JnUiContourDialog::setRecord(JnDbShadowContourData* record) {
    mRecord = record;
    setEntityPart(record);
}

BOOL JnUiContourDialog::OnInitDialog() {
    prepareEntityControls();
    (void)JnUiShadowPropertyDialog::OnInitDialog();
    EnableSaveRestore(sui::kDialogSection, L"ShadowContourDialog Position");
    if (mRecord == nullptr) return TRUE;
    showEntityControls();
    SetDlgItemText(kThickness, sui::realText(mRecord->thickness, -1));
    mRecord->layer.clear();
    onLayerChanged();
    clearModified();
    return TRUE;
}

bool JnUiContourDialog::validate() {
    return checkOnce([this] {
        if (unsigned failed = sui::checkDistance(sui::controlText(this, kLinetypeScale), true))
            return sui::refuse(this, failed, kLinetypeScale);
        if (unsigned failed = sui::checkDistance(sui::controlText(this, kThickness), false))
            return sui::refuse(this, failed, kThickness);
        return true;
    });
}

void JnUiContourDialog::OnKillFocusValue() { (void)validate(); }

void JnUiContourDialog::OnOK() {
    // Nothing reaches the record before both numbers are valid: a refused value must not stay
    // in it when the user then cancels.
    if (mRecord != nullptr) {
        if (!validate()) return;
        takeEntityControls();
        take(mRecord->thickness, sui::leadingNumber(sui::controlText(this, kThickness)));
    }
    JnUiShadowPropertyDialog::OnOK();
}
