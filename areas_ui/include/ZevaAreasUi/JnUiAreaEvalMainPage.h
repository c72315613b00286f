#pragma once
/// \file The first page of the area evaluation: the evaluation type, which rooms,
/// room groups or gross volumes are evaluated (check boxes, counters and the
/// four lists), and the member rooms of selected groups kept selected.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "ZevaQuantitiesDb/AreaEvalData.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiAreaEvalMainPage : public QzUiPropertyPage {
public:
    JnUiAreaEvalMainPage(const CString& moduleName, UINT templateId, UINT resizeLayoutId, UINT captionId);
    ~JnUiAreaEvalMainPage() override;

    unsigned getHelpId() override { return getId() + 10000; }
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    bool restoreDialogSettings() override;
    bool saveDialogSettings() override;

    /// True: the volume controls, else the room controls.
    void showVolumeControls(bool volumes);
    void enableRoomControls(bool enable);
    void enableVolumeControls();
    void enableRoomsGrid(bool enable);
    void enableGroupsGrid(bool enable);
    void updateRoomAndGroupCounts();
    void updateVolumeCounts();
    /// Selects in `rooms` the member rooms of the group of `group` (of the current
    /// drawing, matched by id and reference path); `count` gets the selected rooms
    /// of the current drawing. Nothing when the group does not open.
    void selectGroupRooms(const AreaEvalData& group, QzArray<AreaEvalData>& rooms, int& count);

    /// The combo text of the evaluation type (empty without the combo box).
    CString evaluationText() const;

    short mActivePage = 0;
    bool mRooms = true, mRoomsAll = false, mGroups = true, mGroupsAll = false;
    bool mAllInternalGRV = false, mAllExternalGRV = false, mInternalGRV = true, mExternalGRV = true;

private:
    int checkState(unsigned int id) const;
    void setCheck(unsigned int id, int state);
    void enableBound(unsigned int id, bool enable);
    void reEnable();
    /// Button 1343: rooms and groups, or volume rooms, of another drawing file,
    /// of one story or picked there, added to the lists.
    void readFromOtherDrawing();
    bool isGrossFloorArea() const;
};
