#pragma once
/// \file The room sub-areas dialog (template 1013): the sub-areas of one room
/// sub-entity in its grid (1137), taken back by the opener after OK.
#include "ZevaBaseUi/QzUiDialog.h"
#include "kvbase/export.h"

class JnUiRoomQntSubAreasGrid;

class KV_EXPORT JnUiRoomQntSubAreas : public QzUiDialog {
public:
    JnUiRoomQntSubAreas(UINT templateId, int entityType, CWnd* parent, bool walls);
    ~JnUiRoomQntSubAreas() override;
    unsigned getHelpId() override { return getId() + 20000; }
    JnUiRoomQntSubAreasGrid* subAreasGrid() const;
    int entityType() const { return mEntityType; }
    bool walls() const { return mWalls; }

private:
    int mEntityType;
    bool mWalls;
};
