#pragma once
/// \file The selection page of the room sheet (1010), in the form the sheet
/// needs: the room entries and the room-group entries of the calculation and
/// the numbers of selected rooms (1116) and room groups (1085).
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiRoomQntSelectionPage : public QzUiPropertyPage {
public:
    using Entry = JnDbQntRoomCalculationData::QzQntRoomSelectionData;
    JnUiRoomQntSelectionPage(const CString& moduleName, UINT templateId, UINT captionId);
    ~JnUiRoomQntSelectionPage() override;
    unsigned getHelpId() override { return getId() + 20000; }
    bool initialize() override;
    /// A change of the selection: the counts, then the sheet hears of the page itself.
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

    QzArray<Entry>& rooms() { return mRooms; }
    QzArray<Entry>& groups() { return mGroups; }
    /// Loads the selection stored with the named room calculation.
    void loadCalculationSelection(const CString& name);
    /// The two counts from the selected entries.
    void updateCounts();

private:
    QzArray<Entry> mRooms, mGroups;
};
