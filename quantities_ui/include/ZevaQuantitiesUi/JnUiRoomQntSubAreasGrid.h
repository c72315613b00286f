#pragma once
/// \file The grid of the room sub-areas dialog: its list of sub-area records,
/// one row each; picked slab holes are appended as new rows.
#include "ZevaBaseUi/QzUiGridProperty.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiRoomQntSubAreasGrid : public QzUiGridProperty<QzArray<QzQntSubAreaData>> {
public:
    explicit JnUiRoomQntSubAreasGrid(unsigned id);
    ~JnUiRoomQntSubAreasGrid() override;
    QzArray<QzQntSubAreaData>& records() { return getVal(); }
    /// Appends a record; it shows as a new row.
    void append(const QzQntSubAreaData& record);
    void updateGridFromValue() override;
    void updateValueFromGrid(CDataExchange*) override {}
    /// Height at the foot of the walls left out (drawing units), set by the room grid before the dialog runs.
    double heightOffset = 0.01;
};
