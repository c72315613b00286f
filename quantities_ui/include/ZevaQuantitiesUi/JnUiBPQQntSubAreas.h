#pragma once
/// \file The sub-areas dialog of one building part: its grid (control 1138) is
/// bound to a copy of the part's entity record, which the opener takes back on
/// OK. The dialog keeps its placement and the grid's column widths.
#include "ZevaBaseUi/QzUiDialog.h"
#include "ZevaQuantitiesUi/JnUiBPQSubAreasGrid.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiBPQQntSubAreas : public QzUiDialog {
public:
    JnUiBPQQntSubAreas(UINT templateId, int ply, CWnd* parent);
    ~JnUiBPQQntSubAreas() override;
    unsigned getHelpId() override { return 1009 + 20000; }
    QelRmCString getHelpFileName() override;
    BOOL OnInitDialog() override;
    bool initialize() override { return true; }
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    bool restoreDialogSettings() override;
    bool saveDialogSettings() override;
    JnUiBPQSubAreasGrid* subAreasGrid() const;
};
