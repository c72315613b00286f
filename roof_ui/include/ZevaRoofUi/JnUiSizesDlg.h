#pragma once
/// \file The standard sizes of a window style: the sizes dialog (template 10010) and its grid
/// (item 1024), one row per size with height, width and, for shapes with a rise, the rise.
#include "ZevaBaseDb/QzDbFillingStyleData.h"
#include "ZevaBaseUi/QzUiDialog.h"
#include "ZevaBaseUi/QzUiGridProperty.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiSizesGrid : public QzUiGridProperty<QzDbFillingStyleData> {
public:
    static constexpr unsigned kRiseColumnShown = 0x4;

    explicit JnUiSizesGrid(unsigned id);
    ~JnUiSizesGrid() override;

    /// Shows the rise column only for a shape with a rise (5, 6, 7, 10) without a profile.
    void setupColumns();
    void setRow(int row, const QzSizeData& size);
    bool riseColumnShown() const { return (mFlags & kRiseColumnShown) != 0; }

    void updateGridFromValue() override;
    void updateValueFromGrid(CDataExchange* pDX) override;
    bool afterInsertRowCol(const QzCellID& cell) override;
    bool afterDeleteRowCol(const QzCellID& cell) override;

private:
    unsigned mFlags = 0;
};

class KV_EXPORT JnUiSizesDlg : public QzUiDialog {
public:
    static constexpr unsigned kGrid = 1024;

    JnUiSizesDlg(UINT templateId = 10010, UINT resizeLayoutId = 1076, CWnd* parent = nullptr);
    ~JnUiSizesDlg() override;

    /// The grid edits a copy of the record.
    bool setStyleData(const QzDbFillingStyleData& styleData);
    /// Replaces the record's standard sizes with the edited ones.
    bool getSizes(QzDbFillingStyleData& styleData);

    BOOL OnInitDialog() override;
    unsigned getHelpId() override { return 26000 + mTemplateId; }
    QelRmCString getHelpFileName() override;
    bool saveDialogSettings() override;
    bool restoreDialogSettings() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

private:
    JnUiSizesGrid* grid();
    UINT mTemplateId;
};
