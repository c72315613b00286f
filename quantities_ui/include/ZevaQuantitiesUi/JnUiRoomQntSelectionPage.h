#pragma once
/// \file The selection page of the room sheet (1010): the rooms (grid 1095)
/// and room groups (grid 1096) of the calculation with their check boxes, the
/// all-rooms switch (1141), picking in the drawing (1060), clearing (1087) and
/// the numbers of selected rooms (1116) and room groups (1085).
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "kvbase/export.h"

class JnUiRoomQntSelectionGrid;
class JnUiRoomGroupQntSelectionGrid;

class KV_EXPORT JnUiRoomQntSelectionPage : public QzUiPropertyPage {
public:
    using Entry = JnDbQntRoomCalculationData::QzQntRoomSelectionData;
    JnUiRoomQntSelectionPage(const CString& moduleName, UINT templateId, UINT captionId);
    ~JnUiRoomQntSelectionPage() override;
    unsigned getHelpId() override { return getId() + 20000; }
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    BOOL OnKillActive() override;
    bool saveDialogSettings() override;
    bool restoreDialogSettings() override;

    /// The save question of a modified page: false when the user stays (Cancel).
    bool askSaveChanges();
    void updateCounts();
    void clearSelection();
    /// The all-rooms switch from the stored calculation of that name; unchanged when it is not there.
    void loadAllRoomsFlag(const CString& name);

    JnUiRoomQntSelectionGrid* roomsGrid() const;
    JnUiRoomGroupQntSelectionGrid* groupsGrid() const;
    /// The grids' entries (empty lists without the grids).
    QzArray<Entry>& rooms();
    QzArray<Entry>& groups();

private:
    void setAllRooms(bool on);
    bool allRoomsSwitch() const;
    QzArray<Entry> mNone;
};
