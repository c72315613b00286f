#pragma once
/// \file The grid of rooms (1154) or room groups (1164) of the area evaluation:
/// running number, check mark (the selected flag), number, description, story,
/// the floor-finish mark (groups) and the drawing's path; sorted by the column
/// the user chose. Entries of the current drawing cannot be deleted.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseUi/QzUiGridProperty.h"
#include "ZevaQuantitiesDb/AreaEvalData.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiAreaEvalRoomsGrid : public QzUiGridProperty<QzArray<AreaEvalData>> {
public:
    explicit JnUiAreaEvalRoomsGrid(unsigned int id);
    ~JnUiAreaEvalRoomsGrid() override;

    void updateGridFromValue() override { valueToGrid(); }
    void updateValueFromGrid(CDataExchange*) override { gridToValue(); }
    /// Sorts the list in place by the sort column and direction, then fills the rows.
    virtual void valueToGrid();
    virtual void gridToValue();
    bool afterInsertRowCol(const QzCellID& cell) override;
    bool afterDeleteRowCol(const QzCellID& cell) override;
    void getCheckBoxData(CString& text, int& image) const override;

    bool isGroupsGrid() const { return getId() == 1164; }
};
