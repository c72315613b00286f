#pragma once
/// \file The grid of the floor-area hatch dialog: one row per hatch component
/// with its visibility, layer, colour, pattern, scale and angle, in three groups
/// separated by blank rows (rows 4 and 11). It edits the bound display
/// properties in place, one cell at a time.
#include "ZevaAreasUi/JnUiAreaDispPropsGridUsedComp.h"
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzDbNodeData.h"
#include "ZevaBaseUi/QzUiGridProperty.h"
#include "kvbase/export.h"


class KV_EXPORT JnUiFloorHatchDispPropGrid : public QzUiGridProperty<QzDbPropsDataPtr> {
public:
    explicit JnUiFloorHatchDispPropGrid(unsigned int id);
    ~JnUiFloorHatchDispPropGrid() override;

    QzArray<JnUiAreaDispPropsGridUsedComp>& usedComponents() { return mUsed; }
    /// The list index of the component grid row `row` shows; -1 for the header,
    /// the blank rows and rows past the list.
    int componentOfRow(int row) const;
    void fillRow(int row);
    /// Stores the current cell; false (with its message) for a refused value.
    bool storeCell(CDataExchange* pDX);

    void getComboBoxItems(CStringArray& items) const override;
    void getCheckBoxData(CString& text, int& image) const override;
    /// The colour column asks the host's colour dialog, the pattern column the hatch dialog.
    void callButtonDialog(CWnd* editor) override;
    void updateValueFromGrid(CDataExchange* pDX) override;
    void updateGridFromValue() override;

private:
    QzArray<JnUiAreaDispPropsGridUsedComp> mUsed;
};
