/// \file The tender sheet.
#include "ZevaGaebExportUi/JnUiGaebPropSheet.h"

#include "ZevaBaseUi/QzUiUtils.h"

JnUiGaebPropSheet::JnUiGaebPropSheet(CWnd* parent, UINT selectPage, UINT childId, bool selectionOnly,
                                     const CString& caption)
    : QzUiPropertySheet(parent, selectPage, childId, 3), mSelectionOnly(selectionOnly), mCaption(caption) {}

JnUiGaebPropSheet::~JnUiGaebPropSheet() = default;

bool JnUiGaebPropSheet::initFromSettings(const JnUiGaebSheetSettings&) { return false; }

bool JnUiGaebPropSheet::storeSettings(JnUiGaebSheetSettings&) { return false; }

BOOL JnUiGaebPropSheet::OnInitDialog() { return QzUiPropertySheet::OnInitDialog(); }

void JnUiGaebPropSheet::childWasChanged(QzUiAbstractProperty*, unsigned int) {}

QelRmCString JnUiGaebPropSheet::getHelpFileName() { return QzUiUtils::getHelpFileNameAreasQuantitiesGaeb(); }
