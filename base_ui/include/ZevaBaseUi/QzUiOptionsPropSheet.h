#pragma once
/// \file The options sheet of the framework ("ZEVA_UTILITIES"): the general
/// options page, always; the performance and layer-standards pages join it
/// when the priorities user interface is loaded.
#include "ZevaBaseUi/QzUiPropertySheet.h"

class QzUiOptionsPage;

class KV_EXPORT QzUiOptionsPropSheet : public QzUiPropertySheet {
public:
    /// Constructed with (parent, 0, 10008): no page selected, the side panel 10008.
    QzUiOptionsPropSheet(CWnd* parent, UINT selectPage, UINT sheetId);
    ~QzUiOptionsPropSheet() override;

    BOOL OnInitDialog() override;
    /// The caption (string 10627); true.
    bool initialize() override;
    /// The pages apply their values themselves: a change needs nothing of the sheet.
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

    QzUiOptionsPage* optionsPage() const { return mOptions; }

private:
    QzUiOptionsPage* mOptions = nullptr;
};
