#pragma once
/// \file The room-group grid of the room selection page (1096): the rooms grid
/// that also remembers the entry whose check box was changed last, so that the
/// page can select or deselect that group's rooms.
#include "ZevaQuantitiesUi/JnUiRoomQntSelectionGrid.h"

class KV_EXPORT JnUiRoomGroupQntSelectionGrid : public JnUiRoomQntSelectionGrid {
public:
    explicit JnUiRoomGroupQntSelectionGrid(unsigned id);
    ~JnUiRoomGroupQntSelectionGrid() override;
    void readCell(const QzCellID& cell) override;
    /// The entry whose check box changed last (-1 before any).
    int lastToggledRow = -1;
};
