#pragma once
/// \file The display page of the room sheet: the room style and the display of
/// the room's stamp (the base page with the area-room style dictionary), the
/// two switches that put the story before the room's number and name, and the
/// style's free attributes written with the style.
#include "ZevaAreasUi/JnUiAreaRoomDispProps.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiRoomDispPropsPage : public JnUiAreaRoomDispProps {
public:
    static constexpr unsigned kStoryToNumber = 1475, kStoryToName = 1476;

    JnUiRoomDispPropsPage(const CString& moduleName, UINT templateId, UINT resizeLayoutId);
    ~JnUiRoomDispPropsPage() override;

    /// Grid 1116's widths (and sort order) under "Areas_Room\\Dialog".
    bool saveDialogSettings() override;
    bool restoreDialogSettings() override;
    unsigned getHelpId() override { return getId() + 10000; }
    /// Writes the style with the room's style attributes (kinds 1 and 2) and returns its name.
    CString saveStyle() override;
    /// The stamp's components: 40 rows, 39 under the DIN 277 (2016) collection.
    bool getComponentRows(QzArray<JnUiAreaDispPropsGridUsedComp>& rows) override;
    /// The sub-areas' display in their dialog on a copy; on OK with a change the
    /// sub-area components (40 on) and the further display data come back. True then.
    bool callOthersDialog(QzDbPropsData* data) override;
    /// The two story switches of the room's further display data.
    bool showOtherData(QzDbPropsData* data) override;
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

private:
    void updateStorySwitches();
};
