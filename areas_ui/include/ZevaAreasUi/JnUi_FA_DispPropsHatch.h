#pragma once
/// \file The dialog of the floor-area display page in which the hatches of the
/// usage types are edited: the display properties of a floor area hold 16
/// fixed components, then one hatch per usage type; the dialog lists those
/// hatches under their usage types' names. It edits the record it is given
/// (the caller's copy) and marks itself modified on every change.
#include "ZevaBaseUi/QzUiDialog.h"
#include "kvbase/export.h"

class QzDbPropsData;

/// The display components of a record: its own and those of its sub-records.
KV_EXPORT int countDisplayComponents(const QzDbPropsData* data);

class KV_EXPORT JnUi_FA_DispPropsHatch : public QzUiDialog {
public:
    static constexpr unsigned kTemplate = 1061, kGrid = 1127;
    /// The first component that is a usage type's hatch.
    static constexpr int kFirstUsageComponent = 16;

    explicit JnUi_FA_DispPropsHatch(CWnd* parent);
    ~JnUi_FA_DispPropsHatch() override;

    /// The record the grid edits (not owned) and the rows of its usage types;
    /// false for none.
    bool setPropsData(QzDbPropsData* data);
    /// The name of usage type `index` (1 to 19) under the drawing's collection
    /// type when the record was set; "???" for any other.
    CString usageTypeName(int index) const;

    BOOL OnInitDialog() override;
    unsigned getHelpId() override { return kTemplate + 10000; }
    QelRmCString getHelpFileName() override;
    /// The grid's widths (and sort order) under "Areas_Room\\Dialog", grid id 1127.
    bool saveDialogSettings() override;
    bool restoreDialogSettings() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

private:
    QzDbPropsData* mData = nullptr;
    int mCollectionType = 2;
};
