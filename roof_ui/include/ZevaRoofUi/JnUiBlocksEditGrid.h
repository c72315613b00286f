#pragma once
/// \file The list of a roof window's custom blocks on the Others page: one row per block, a row
/// added for the drawing's first candidate block, a row deleted, and the block of a row chosen
/// by name from the drawing's blocks.
#include <memory>
#include <vector>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzDispCompData.h"
#include "ZevaBaseUi/QzUiGridProperty.h"
#include "kvbase/export.h"

using JnUiBlockRecordArray = QzArray<QzDispCompEntDataPtr>;
using JnUiBlockRecords = std::vector<std::unique_ptr<QzDispCompCustomOpeningBlockData>>;

class KV_EXPORT JnUiBlocksEditGrid : public QzUiGridProperty<JnUiBlockRecordArray> {
public:
    explicit JnUiBlocksEditGrid(unsigned id);
    ~JnUiBlocksEditGrid() override;

    /// The working drawing's blocks that may serve as custom blocks, each as a new record of
    /// the opening-filler kind (`openingFiller`) or the window kind with the display manager's
    /// standard values, appended to `out` in the drawing's order. The number of records in
    /// `out`; 0 and `out` untouched when the drawing has none.
    static int getCustomBlocks(JnUiBlockRecords& out, bool openingFiller);
    /// A new record of the candidate of exactly that name; null when no block has it.
    std::unique_ptr<QzDispCompCustomOpeningBlockData> findCustomBlock(const CString& name) const;
    /// The record of the selected row (the first one while the title row is current); null when
    /// the list holds no such record, so a row removed above or a row the list never took is
    /// not taken for one.
    QzDispCompCustomOpeningBlockData* selectedBlock() const;

    void getComboBoxItems(CStringArray& items) const override;
    void updateGridFromValue() override;
    void updateValueFromGrid(CDataExchange* pDX) override;
    bool afterInsertRowCol(const QzCellID& cell) override;
    bool afterDeleteRowCol(const QzCellID& cell) override;

private:
    /// The container's kind of representation: plan representations list opening fillers.
    bool listsOpeningFillers() const;
    void setRow(int row, const QzDispCompEntData& record);

    /// The records of rows this grid added; the page's list points at them until the grid goes.
    JnUiBlockRecords mAdded;
};
