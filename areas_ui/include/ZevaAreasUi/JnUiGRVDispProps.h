#pragma once
/// \file The display-properties page of the gross-volume sheet: representation,
/// level and components of the volume room's display, and its layer. The level
/// of the object itself is offered only while an existing gross volume is edited.
#include "ZevaBaseUi/QzUiDispPropPage.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiGRVDispProps : public QzUiDispPropPage {
public:
    JnUiGRVDispProps();
    ~JnUiGRVDispProps() override;

    bool saveDialogSettings() override;
    bool restoreDialogSettings() override;
    unsigned getHelpId() override { return 11504; }
    /// Volume rooms have no further display settings: nothing is shown.
    bool showOthersDialog(const CString&, QzDbPropsData*) override { return true; }
    bool hasOthers(const CString&) override { return false; }
};
