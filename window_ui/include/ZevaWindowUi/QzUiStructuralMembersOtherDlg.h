#pragma once
/// \file The further settings of one member display representation: the true
/// cut body and the cut plane of the plan representations, the switch that
/// disables custom blocks, and the custom blocks drawn with the member, listed
/// in a grid (number and block name) with the placement of the block in the
/// grid's current row in the fields below.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzDispCompData.h"
#include "ZevaBaseUi/QzUiDialog.h"
#include "ZevaBaseUi/QzUiGridProperty.h"

class QzDbPropsData;

class KV_EXPORT QzUiBlocksGrid : public QzUiGridProperty<QzArray<QzDispCompCustomMemberBlockData>> {
public:
    explicit QzUiBlocksGrid(unsigned id);

    /// A new row adds a copy of the drawing's first custom block at the end of
    /// the list (whatever row was inserted); false when the drawing has none.
    bool afterInsertRowCol(const QzCellID& cell) override;
    /// Removes the block of the deleted row; a row without a block (an empty
    /// inserted row) removes nothing.
    bool afterDeleteRowCol(const QzCellID& cell) override;
    void getComboBoxItems(CStringArray& items) const override;
    void updateGridFromValue() override;
    void updateValueFromGrid(CDataExchange* pDX) override;
    void writeRow(int row, const QzDispCompCustomMemberBlockData& block);
    /// The block index of the grid's current row: -1 for none.
    int currentBlock() const;
};

class KV_EXPORT QzUiStructuralMembersOtherDlg : public QzUiDialog {
public:
    static constexpr unsigned kDialogId = 11018;
    static constexpr unsigned kGridId = 12111;

    QzUiStructuralMembersOtherDlg(const CString& text, CWnd* parent);

    bool loadFromProps(const QzDbPropsData& node);
    /// False, and nothing written, for a node without other data.
    bool applyToProps(QzDbPropsData& node);

    unsigned getHelpId() override { return kDialogId; }
    BOOL OnInitDialog() override;
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    bool saveDialogSettings() override;
    bool restoreDialogSettings() override;

    void showBlock();
    void storeBlock();
    void updateControls();

    QzUiBlocksGrid* grid() const;
    const CString& text() const { return mText; }

private:
    template <class T>
    T* item(unsigned id) const {
        return dynamic_cast<T*>(getProperty(id));
    }
    int buttonValue(unsigned id) const;
    void setButton(unsigned id, int value);
    void enableItem(unsigned id, bool on);

    CString mText;
    bool mNotPlan = false;
    bool mSketch = false;
};
