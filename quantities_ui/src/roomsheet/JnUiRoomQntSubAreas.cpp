/// \file The room sub-areas dialog: the grid of one sub-entity's sub-areas.
#include "ZevaQuantitiesUi/JnUiRoomQntSubAreas.h"

#include "JnUiRoomQntControlIds.h"
#include "ZevaQuantitiesUi/JnUiRoomQntSubAreasGrid.h"

JnUiRoomQntSubAreas::JnUiRoomQntSubAreas(UINT templateId, int entityType, CWnd* parent, bool walls)
    : QzUiDialog(L"ZevaQuantitiesUi", templateId, parent), mEntityType(entityType), mWalls(walls) {
    addProperty(new JnUiRoomQntSubAreasGrid(zeva::quantities::room::kSubAreasGrid));
}

JnUiRoomQntSubAreas::~JnUiRoomQntSubAreas() = default;

JnUiRoomQntSubAreasGrid* JnUiRoomQntSubAreas::subAreasGrid() const {
    return dynamic_cast<JnUiRoomQntSubAreasGrid*>(getProperty(zeva::quantities::room::kSubAreasGrid));
}
