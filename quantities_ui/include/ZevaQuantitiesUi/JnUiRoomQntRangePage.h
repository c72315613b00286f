#pragma once
/// \file The range page of the room sheet (1011): the room ranges of the
/// drawing in a style chooser (group 1088 with combo 1036) and the six switches
/// of the chosen range: wall (1049), floor (1051) and slab surfaces (1053),
/// circumference (1055), furnishing (1057) and cumulated prices (1056).
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiRoomQntRangePage : public QzUiPropertyPage {
public:
    /// The switches in the order of a range's room-range entries.
    static constexpr unsigned kSwitches[6] = {1049, 1051, 1053, 1055, 1057, 1056};

    JnUiRoomQntRangePage(const CString& moduleName, UINT templateId, UINT captionId);
    ~JnUiRoomQntRangePage() override;
    unsigned getHelpId() override { return getId() + 20000; }
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    BOOL OnKillActive() override;

    /// The description and switches of the range chosen in the chooser; nothing
    /// when it cannot be read. The modified flag stays.
    void loadRange();
    /// The switches into the chosen range (the previous one while the range is
    /// being switched); the name written, empty when a control is missing or
    /// the range could not be saved (the user is told).
    CString saveRange();
    /// The save question of a modified page: false when the user stays (Cancel).
    bool askSaveChanges();
    /// true when the click would leave no surface switch on: refused and undone.
    bool ensureOneSurfaceSwitch(unsigned switchId);

private:
    bool controlsPresent() const;
    bool mSwitchingRange = false;
};
