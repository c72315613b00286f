#pragma once
/// \file What the gross, construction and net floor-area pages share: the pair
/// of mode radios (list of floor plans or computed by the sheet), the grid of
/// the current drawing that offers new rows only in the list mode, the pick
/// buttons that the computed mode disables, the show button and the grids'
/// remembered column widths. Every change goes on to the sheet, which owns the
/// mode switches.
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "kvbase/export.h"

class QzUiGridCtrl;

class KV_EXPORT JnUiFloorPlanPage : public QzUiPropertyPage {
public:
    struct Ids {
        unsigned listRadio, computedRadio, grid, extGrid, show;
        unsigned picks[2]; // 0: none
        unsigned help;
    };
    JnUiFloorPlanPage(const CString& moduleName, UINT templateId, UINT resizeLayoutId, const Ids& ids);
    ~JnUiFloorPlanPage() override;

    unsigned getHelpId() override { return mIds.help; }
    bool saveDialogSettings() override;
    bool restoreDialogSettings() override;
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

    /// Remembers the grid row (1-based) selected last and enables or disables
    /// the show button.
    virtual void enableShowButton(bool enable, int row);
    int selectedRow() const { return mSelectedRow; }
    /// A grid of the page after a click: the show button is enabled exactly
    /// when one whole row (more than one column) is selected and `shows` (the
    /// row stands for something that can be shown); then the controls are
    /// refreshed from their values.
    void gridSelectionChanged(int firstRow, int lastRow, int firstColumn, int lastColumn, bool shows);
    /// The floor-area page that holds `child` (through its composites), or null.
    static JnUiFloorPlanPage* pageOf(const QzUiAbstractProperty* child);

protected:
    /// Page-specific reaction to a child before the change goes to the sheet.
    virtual void onChildChanged(unsigned int /*id*/) {}
    int radioValue(unsigned id) const;
    QzUiGridCtrl* currentGrid() const;
    void enableControl(unsigned id, bool enable);

    Ids mIds;
    int mSelectedRow = 0;
};
