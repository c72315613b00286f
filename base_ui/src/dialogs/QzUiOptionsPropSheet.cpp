/// \file The options sheet.
#include "ZevaBaseUi/QzUiOptionsPropSheet.h"

QzUiOptionsPropSheet::QzUiOptionsPropSheet(CWnd* parent, UINT selectPage, UINT sheetId)
    : QzUiPropertySheet(parent, selectPage, sheetId) {}

QzUiOptionsPropSheet::~QzUiOptionsPropSheet() = default;

void QzUiOptionsPropSheet::childWasChanged(QzUiAbstractProperty*, unsigned int) {}
