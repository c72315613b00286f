#pragma once
/// \file The grid of the owner's address in the tender settings dialog: twelve rows of
/// label and text, each text kept to its field's length.
#include "ZevaBaseUi/QzUiGridProperty.h"
#include "ZevaGaebExportUi/JnUiGaebOutputSettingsData.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiGaebOptionsGrid : public QzUiGridProperty<JnUiGaebOutputSettingsData> {
public:
    explicit JnUiGaebOptionsGrid(unsigned id);

    /// Label and text of rows 1 to 12 from the bound value.
    void fillGrid();
    /// Takes the current cell of column 1 back into its field (at most the field's length).
    void readGrid();
    /// The longest text row `row` (1..12) stores; 0 for other rows.
    static int maxLength(int row);

    void updateGridFromValue() override { fillGrid(); }
    void updateValueFromGrid(CDataExchange*) override { readGrid(); }
};
