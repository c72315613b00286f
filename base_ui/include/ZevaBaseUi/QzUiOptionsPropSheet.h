#pragma once
/// \file The options sheet of the framework ("ZEVA_UTILITIES"). Its pages come
/// with the shared dialogs; until then it is a sheet without pages.
#include "ZevaBaseUi/QzUiPropertySheet.h"

class KV_EXPORT QzUiOptionsPropSheet : public QzUiPropertySheet {
public:
    /// Constructed with (parent, 0, 10008): no page selected, the side panel 10008.
    QzUiOptionsPropSheet(CWnd* parent, UINT selectPage, UINT sheetId);
    ~QzUiOptionsPropSheet() override;
    /// The pages apply their values themselves: a change needs nothing of the sheet.
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
};
