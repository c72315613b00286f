#pragma once
/// \file The objects picked by hand into an object-selection style: a grid of the object
/// types with their numbers of hand-picked objects, their total, and buttons to pick more
/// in the drawing or to remove them all. The dialog works on its own copy of the tree.
#include "ZevaBaseUi/QzUiDialog.h"
#include "ZevaBaseUi/QzUiGridProperty.h"
#include "ZevaGaebExportDb/JnDbSelectionData_.h"
#include "kvbase/export.h"

class QzUiPropertySheet;

class KV_EXPORT JnUiGaebManualSelGrid : public QzUiGridProperty<JnDbSelectionData_> {
public:
    explicit JnUiGaebManualSelGrid(unsigned id);

    void fillGrid();
    void updateGridFromValue() override { fillGrid(); }
    void updateValueFromGrid(CDataExchange*) override {}
};

class KV_EXPORT JnUiGaebManualSelDlg : public QzUiDialog {
public:
    enum : unsigned {
        kTemplate = 10006,
        kCount = 1076,
        kAdd = 1070,
        kRemoveAll = 2050,
        kGrid = 1078,
        kResizeLayout = 10013
    };

    explicit JnUiGaebManualSelDlg(CWnd* parent = nullptr);

    void setSelectionData(const JnDbSelectionData_& data, QzUiPropertySheet* sheet) {
        mData = data;
        mSheet = sheet;
    }
    bool getSelectionData(JnDbSelectionData_& target) const {
        target = mData;
        return true;
    }

    BOOL OnInitDialog() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    bool saveDialogSettings() override;
    bool restoreDialogSettings() override;
    unsigned getHelpId() override { return kTemplate + 30000; }
    void updateObjectCount();
    void resetObjectCount();

private:
    // Shows the working copy in the grid and the controls.
    void showWorkingCopy();

    JnDbSelectionData_ mData;
    QzUiPropertySheet* mSheet = nullptr;
};
