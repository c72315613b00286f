#pragma once
/// \file The conflict dialog of an assignment: one row per material already in place
/// with the equivalent that may replace it. OK copies each chosen equivalent into the
/// material in place, keeping its key, plies and hand-edit flag.
#include <list>

#include "ZevaBaseUi/QzUiDialog.h"
#include "ZevaBaseUi/QzUiGridProperty.h"
#include "ZevaGaebExportDb/JnDbMatToEquivalentMatsPair.h"
#include "kvbase/export.h"

using JnUiGaebConflictList = std::list<JnDbMatToEquivalentMatsPair>;

class KV_EXPORT JnUiGaebMaterialsColisionGrid : public QzUiGridProperty<JnUiGaebConflictList> {
public:
    explicit JnUiGaebMaterialsColisionGrid(unsigned id);

    void fillGrid();
    void updateGridFromValue() override { fillGrid(); }
    void updateValueFromGrid(CDataExchange*) override {}
    bool afterEndInPlaceEdit(const QzCellID& cell, UINT key) override;
    void getComboBoxItems(CStringArray& items) const override;

    /// The combo items of body row `row`'s replacement cell: the names of the
    /// equivalents, repeated names made unique by trailing blanks; the item positions are
    /// the equivalent indexes.
    void replacementItems(int row, CStringArray& items) const;

    /// Per conflict: the chosen equivalent and whether to replace.
    QzArray<int>& chosen() { return mChosen; }
    QzArray<bool>& replace() { return mReplace; }

private:
    // The chosen equivalent of conflict `index`, or null.
    const JnDbExtCatalogData* chosenEquivalent(const JnDbMatToEquivalentMatsPair& conflict, int index) const;

    QzArray<int> mChosen;
    QzArray<bool> mReplace;
};

class KV_EXPORT JnUiGaebMaterialsColisionDlg : public QzUiDialog {
public:
    enum : unsigned { kTemplate = 10008, kGrid = 1089, kResizeLayout = 10016 };

    explicit JnUiGaebMaterialsColisionDlg(CWnd* parent = nullptr);

    void setConflicts(const JnUiGaebConflictList& conflicts) { mConflicts = conflicts; }
    const JnUiGaebConflictList& conflicts() const { return mConflicts; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    bool saveDialogSettings() override;
    bool restoreDialogSettings() override;
    void childWasChanged(QzUiAbstractProperty*, unsigned int) override {}
    unsigned getHelpId() override { return kTemplate + 30000; }

private:
    JnUiGaebMaterialsColisionGrid* grid();

    JnUiGaebConflictList mConflicts;
};
