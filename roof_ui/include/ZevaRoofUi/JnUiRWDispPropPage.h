#pragma once
/// \file The display-properties page of the roof-window sheet: the framework's page for roof
/// windows, with its own sources and the Others sheet of a representation.
#include "ZevaBaseUi/QzUiDispPropPage.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiRWDispPropPage : public QzUiDispPropPage {
public:
    static constexpr unsigned kOthersSheetId = 10006;

    JnUiRWDispPropPage();
    ~JnUiRWDispPropPage() override;

    bool saveDialogSettings() override;
    bool restoreDialogSettings() override;
    unsigned getHelpId() override { return 27011; }
    /// Runs the Others sheet on the record; true when confirmed.
    bool showOthersDialog(const CString& representation, QzDbPropsData* data) override;
    bool hasOthers(const CString& representation) override;
};
