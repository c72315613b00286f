#pragma once
/// \file The sub-areas page of the room sheet: the grid of the room's main
/// area (row 1) and its sub-areas with sign, percentage, height class and the
/// recomputed living area and area, and the switch that skips columns.
#include "ZevaBaseUi/QzUiGridProperty.h"
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomData.h"
#include "kvbase/export.h"

/// Its value is a whole room record whose sub-area 0 stands for the main area.
class KV_EXPORT JnUiSubAreasGrid : public QzUiGridProperty<JnDbAreaRoomData> {
public:
    explicit JnUiSubAreasGrid(unsigned int id = 1114);
    ~JnUiSubAreasGrid() override;

    void updateGridFromValue() override { valueToGrid(); }
    void updateValueFromGrid(CDataExchange* pDX) override;
    /// The rows from the recomputed record.
    virtual void valueToGrid();
    /// The current cell into its entry; false (nothing stored) for a percentage
    /// outside 0 to 100.
    virtual bool gridToValue(CDataExchange* pDX);
    bool afterDeleteRowCol(const QzCellID& cell) override;
    /// An inserted row defines sub-areas in the drawing (each of height class
    /// 1); true when one was defined.
    bool afterInsertRowCol(const QzCellID& cell) override;
    bool afterNewSelection(const QzCellID&) override { return false; }
    void getComboBoxItems(CStringArray& items) const override;
    /// The show button is offered for exactly one whole row of a dissected
    /// sub-area; true when it is. The page's selected row follows the selection.
    bool applySelectionRule();

    /// An area in square drawing units as the cell shows it.
    CString areaText(double value) const;

protected:
    void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    double mPrecision = 0.01;
    short mRoundingType = 0;
};

class KV_EXPORT JnUiSubAreasPage : public QzUiPropertyPage {
public:
    JnUiSubAreasPage(const CString& moduleName, UINT templateId, UINT resizeLayoutId, UINT hostResourceId = 0);
    ~JnUiSubAreasPage() override;

    unsigned getHelpId() override { return getId() + 10000; }
    bool initialize() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    bool saveDialogSettings() override;
    bool restoreDialogSettings() override;

    int selectedRow = -1;
};
