#pragma once
/// \file The property sheet of one room group: number, description, global
/// reduction, story and free attributes; the members; the group's style. The
/// sheet never touches a group; its caller writes the record afterwards.
#include "ZevaAreasUi/JnUiAreaRoomDispProps.h"
#include "ZevaBaseUi/QzUiGridProperty.h"
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupData.h"
#include "kvbase/export.h"
#include "mfcx/CString.h"

class KV_EXPORT JnUiRoomGroupMainPage : public QzUiPropertyPage {
public:
    JnUiRoomGroupMainPage(const CString& moduleName, UINT templateId, UINT resizeLayoutId);
    ~JnUiRoomGroupMainPage() override;

    unsigned getHelpId() override { return getId() + 10000; }
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    bool saveDialogSettings() override;
    bool restoreDialogSettings() override;

    /// The group's story as the sheet handed it over.
    CString level;
    /// 1359 with the host's stories, else 1358.
    const unsigned storyControlId;
};

/// The members: number, description, story and area of each room or group.
class KV_EXPORT JnUiSubRoomGrid : public QzUiGridProperty<QzArray<JnDbAreaRoomGroupData::SubRoom>> {
public:
    explicit JnUiSubRoomGrid(unsigned int id = 1113);
    ~JnUiSubRoomGrid() override;
    void updateGridFromValue() override;
    void updateValueFromGrid(CDataExchange*) override {}
    bool afterDeleteRowCol(const QzCellID& cell) override;
    /// An inserted row picks members (without the group's global reduction);
    /// true when the list holds members afterwards.
    bool afterInsertRowCol(const QzCellID& cell) override;
    /// The show button is offered for exactly one whole row of an area room of
    /// this drawing; true when it is. The page's selected row follows the selection.
    bool applySelectionRule();

protected:
    void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    // Area cells: decimals (or the rounding step) and the drawing's rounding type.
    double mPrecision = 2;
    short mRoundingType = 0;
};

class KV_EXPORT JnUiSubRoomPage : public QzUiPropertyPage {
public:
    JnUiSubRoomPage(const CString& moduleName, UINT templateId, UINT resizeLayoutId);
    ~JnUiSubRoomPage() override;
    unsigned getHelpId() override { return getId() + 10000; }
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    bool saveDialogSettings() override;
    bool restoreDialogSettings() override;

    BOOL OnSetActive() override;

    /// The member row last acted on: 0 when made, -1 once shown, then the grid
    /// row of the last selection (or the 0-based row of the last deletion).
    int selectedRow = 0;
};

/// The group's style and the display of its stamp: the base page with the
/// room-group style dictionary and the stamp's 29 components as rows.
class KV_EXPORT JnUiRoomGroupDispProps : public JnUiAreaRoomDispProps {
public:
    JnUiRoomGroupDispProps(const CString& moduleName, UINT templateId, UINT resizeLayoutId);
    ~JnUiRoomGroupDispProps() override;
    /// Grid 1116's widths (and sort order) under "Areas_RoomGroup\\Dialog".
    bool saveDialogSettings() override;
    bool restoreDialogSettings() override;
    unsigned getHelpId() override { return getId() + 10000; }
    /// Writes the style (with the group's style attributes, kinds 1 and 2) and returns its name.
    CString saveStyle() override;
    bool getComponentRows(QzArray<JnUiAreaDispPropsGridUsedComp>& rows) override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
};

class KV_EXPORT JnUiRoomGroupPropSheet : public QzUiPropertySheet {
public:
    JnUiRoomGroupPropSheet(CWnd* parent, UINT selectPage = 0, UINT bindingId = 10008);
    ~JnUiRoomGroupPropSheet() override;

    /// The record into the pages' controls; false when a control is missing.
    bool setGroupData(JnDbAreaRoomGroupData& data);
    /// The controls into the record through its setters; false when a control is missing.
    bool getGroupData(JnDbAreaRoomGroupData& data);
    /// -1 without the global reduction, else its percentage cut to a whole number.
    double globalReductionPercent() const;

    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    BOOL OnInitDialog() override;
    QelRmCString getHelpFileName() override;

    JnUiRoomGroupMainPage* mainPage() const;

private:
    void addPage(QzUiPropertyPage* page);
};
