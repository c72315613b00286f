/// \file The options sheet and its pages.
#include "ZevaBaseUi/QzUiOptionsPropSheet.h"

#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseUi/QzUiLayerPage.h"
#include "ZevaBaseUi/QzUiOptionsPage.h"
#include "ZevaBaseUi/QzUiPerformancePage.h"
#include "ZevaBaseUi/QzUiResources.h"

QzUiOptionsPropSheet::QzUiOptionsPropSheet(CWnd* parent, UINT selectPage, UINT sheetId)
    : QzUiPropertySheet(parent, selectPage, sheetId, 2, CString(), 12051) {
    auto* options = new QzUiOptionsPage(zeva::ui::kResourceModule, QzUiOptionsPage::kTemplate, 0);
    // A page the composite does not take stays out of the sheet.
    if (addProperty(options)) {
        AddPage(options);
        mOptions = options;
    } else {
        delete options;
    }
    if (!ZevaDbApp::isLoadedPrioritiesUi()) return;
    auto* performance = new QzUiPerformancePage(zeva::ui::kResourceModule, QzUiPerformancePage::kTemplate, 0);
    if (addProperty(performance)) AddPage(performance);
    else delete performance;
    auto* layers = new QzUiLayerPage(zeva::ui::kResourceModule, QzUiLayerPage::kTemplate, 0);
    if (addProperty(layers)) AddPage(layers);
    else delete layers;
}

QzUiOptionsPropSheet::~QzUiOptionsPropSheet() = default;

BOOL QzUiOptionsPropSheet::OnInitDialog() {
    QzUiPropertySheet::OnInitDialog();
    EnableSaveRestore(L"Utilities\\Dialog", L"OptionsPropSheet Position", 0);
    return TRUE;
}

bool QzUiOptionsPropSheet::initialize() {
    if (GetSafeHwnd()) SetWindowText(zeva::ui::text(10627));
    return true;
}

void QzUiOptionsPropSheet::childWasChanged(QzUiAbstractProperty*, unsigned int) {}
