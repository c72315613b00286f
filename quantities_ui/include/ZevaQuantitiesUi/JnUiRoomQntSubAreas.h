#pragma once
/// \file The room sub-areas dialog (template 1013): the sub-areas of one room
/// surface in its grid (1137), with picking of further sub-areas in the
/// drawing (1064); the opener fills the grid before and takes it back after OK.
#include "ZevaBaseUi/QzUiDialog.h"
#include "ZevaQuantitiesDb/QzQntEntityType.h"
#include "kvbase/export.h"

class JnUiRoomQntSubAreasGrid;

class KV_EXPORT JnUiRoomQntSubAreas : public QzUiDialog {
public:
    JnUiRoomQntSubAreas(UINT templateId, QzQntEntityType entityType, CWnd* parent, bool wallMode);
    ~JnUiRoomQntSubAreas() override;
    unsigned getHelpId() override { return getId() + 20000; }
    BOOL OnInitDialog() override;
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    bool saveDialogSettings() override;
    bool restoreDialogSettings() override;

    /// Nine counters that number a new sub-area from the names of the grid's records.
    void subAreaNameCounters(QzArray<int>& counters) const;
    /// Picks objects in the drawing and appends a picked sub-area for each.
    void pickSubAreas();

    JnUiRoomQntSubAreasGrid* subAreasGrid() const;
    bool walls() const { return mWallMode; }
    const CString& defaultSurfaceMaterial() const { return mDefaultSurfaceMaterial; }

private:
    bool mWallMode;
    CString mDefaultSurfaceMaterial;
};
