/// \file The custom-block list of the roof-window Others page.
#include "ZevaRoofUi/JnUiBlocksEditGrid.h"

#include <string>

#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaRoofDb/JnDbRoofWindowDisplayManager.h"
#include "ZevaRoofUi/JnUiCmdDormex.h"
#include "ZevaRoofUi/JnUiRWOthersMain.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelAppServices.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDispComp.h"

namespace {
// The host's kind of block list that holds the candidates of custom display blocks.
constexpr int kCustomBlockList = 6;
constexpr int kBlocksNumberCol = 1, kBlocksNameCol = 2;
constexpr int kBlocksLastSelectableRow = 1000;

QzDispCompCustomOpeningBlockData* blocksRecord(const QzDispCompEntDataPtr& entry) {
    return dynamic_cast<QzDispCompCustomOpeningBlockData*>(entry.get());
}

// A record of the kind with the standard values the display manager gives a new custom block.
std::unique_ptr<QzDispCompCustomOpeningBlockData> blocksDefaultRecord(const std::wstring& name, bool openingFiller,
                                                                      KvDbDatabase* drawing) {
    QelDbDispPropsWindow props;
    JnDbRoofWindowDisplayManager& display = JnDbRoofWindowDisplayManager::instance();
    if (openingFiller) {
        auto record = std::make_unique<QzDispCompCustomOpenFillerBlockData>(name.c_str());
        display.addDefaultPlanBlock(&props, drawing);
        if (auto* standard = QelCustomOpeningBlock::cast(props.customBlockAt(0))) *record = *standard;
        return record;
    }
    auto record = std::make_unique<QzDispCompCustomWindowBlockData>(name.c_str());
    display.addDefaultModelBlock(&props, drawing);
    if (auto* standard = QelCustomWindowBlock::cast(props.customBlockAt(0))) *record = *standard;
    return record;
}
} // namespace

JnUiBlocksEditGrid::JnUiBlocksEditGrid(unsigned id)
    : QzUiGridProperty<JnUiBlockRecordArray>(L"ZevaRoofUi", id, 1, 3, 1, 1, CString(), true) {
    (void)setItemText(QzCellID(0, 0), CString());
    (void)setItemText(QzCellID(0, kBlocksNumberCol), zeva::roofui::text(1896));
    (void)setItemText(QzCellID(0, kBlocksNameCol), zeva::roofui::text(1897));
    setEditable(true);
    setSelectedRange(1, kBlocksNameCol, kBlocksLastSelectableRow, kBlocksNameCol, false);
    setAllowAddRows(true);
    setAllowAddColumns(false);
    notifyOnSelection = true;
}

JnUiBlocksEditGrid::~JnUiBlocksEditGrid() = default;

int JnUiBlocksEditGrid::getCustomBlocks(JnUiBlockRecords& out, bool openingFiller) {
    KvDbDatabase* drawing = kvdbHostApplicationServices()->workingDatabase();
    std::vector<KvDbObjectId> ids;
    std::vector<std::wstring> names;
    if (QelAppServices::listBlocks(drawing, kCustomBlockList, ids, names) != Korv::eOk || ids.empty()) return 0;
    for (size_t i = 0; i < ids.size(); ++i) {
        std::unique_ptr<QzDispCompCustomOpeningBlockData> record =
            blocksDefaultRecord(names[i], openingFiller, drawing);
        record->block = ids[i];
        out.push_back(std::move(record));
    }
    return static_cast<int>(out.size());
}

std::unique_ptr<QzDispCompCustomOpeningBlockData> JnUiBlocksEditGrid::findCustomBlock(const CString& name) const {
    JnUiBlockRecords candidates;
    // The count is the list's size: the list is the answer.
    (void)getCustomBlocks(candidates, listsOpeningFillers());
    for (std::unique_ptr<QzDispCompCustomOpeningBlockData>& candidate : candidates)
        if (candidate->name() != nullptr && name == candidate->name()) return std::move(candidate);
    return nullptr;
}

QzDispCompCustomOpeningBlockData* JnUiBlocksEditGrid::selectedBlock() const {
    const JnUiBlockRecordArray& blocks = getVal();
    const INT_PTR index = lastSelectedRow - 1 < 0 ? 0 : lastSelectedRow - 1;
    if (index >= blocks.GetSize()) return nullptr;
    return blocksRecord(blocks[index]);
}

bool JnUiBlocksEditGrid::listsOpeningFillers() const {
    const auto* page = dynamic_cast<const JnUiRWOthersMain*>(getContainer());
    return page != nullptr && page->isPlanRepresentation();
}

void JnUiBlocksEditGrid::getComboBoxItems(CStringArray& items) const {
    items.RemoveAll();
    if (currentCell().col != kBlocksNameCol || dynamic_cast<const JnUiRWOthersMain*>(getContainer()) == nullptr) return;
    JnUiBlockRecords candidates;
    // The count is the list's size: the list is the answer.
    (void)getCustomBlocks(candidates, listsOpeningFillers());
    for (const std::unique_ptr<QzDispCompCustomOpeningBlockData>& candidate : candidates)
        if (candidate->name() != nullptr && *candidate->name() != L'\0') items.Add(CString(candidate->name()));
}

void JnUiBlocksEditGrid::setRow(int row, const QzDispCompEntData& record) {
    if (row <= 0) return;
    (void)setItemText(QzCellID(row, 0), CString());
    (void)setItemEditType(QzCellID(row, 0), editNone);
    (void)setItemIntValue(QzCellID(row, kBlocksNumberCol), row);
    (void)setItemEditType(QzCellID(row, kBlocksNumberCol), editNone);
    (void)setItemText(QzCellID(row, kBlocksNameCol), record.name() != nullptr ? CString(record.name()) : CString());
    (void)setItemEditType(QzCellID(row, kBlocksNameCol), editComboBox);
    for (int col = 0; col <= kBlocksNameCol; ++col) (void)setItemFormat(QzCellID(row, col), 0);
}

void JnUiBlocksEditGrid::updateGridFromValue() {
    const JnUiBlockRecordArray blocks = getVal();
    const int n = static_cast<int>(blocks.GetSize());
    if (rows() - 1 != n) setRowCount(n + 1, false);
    for (int i = 0; i < n; ++i)
        if (blocks[i].get() != nullptr) setRow(i + 1, *blocks[i].get());
}

void JnUiBlocksEditGrid::updateValueFromGrid(CDataExchange* pDX) {
    const QzCellID cell = currentCell();
    if (cell.row < 1 || cell.col != kBlocksNameCol) return;
    QzCellData read;
    read.cell = cell;
    read.mask = maskText;
    if (!getItemData(&read)) {
        invalidFormatMessage(pDX);
        if (pDX != nullptr) pDX->Fail();
        return;
    }
    const std::unique_ptr<QzDispCompCustomOpeningBlockData> found = findCustomBlock(itemText(cell));
    JnUiBlockRecordArray& blocks = getVal();
    if (found == nullptr || cell.row - 1 >= blocks.GetSize()) return;
    if (QzDispCompCustomOpeningBlockData* entry = blocksRecord(blocks[cell.row - 1])) {
        entry->setName(found->name());
        entry->block = found->block;
    }
}

bool JnUiBlocksEditGrid::afterInsertRowCol(const QzCellID& cell) {
    JnUiBlockRecords candidates;
    // The count is the list's size: the list is the answer.
    (void)getCustomBlocks(candidates, listsOpeningFillers());
    KvDbObjectId layer, linetype;
    QzDbLayerManager_& layers = QzDbLayerManager_::instance();
    // 16 when the drawing has no such layer: the id stays null and the new row keeps the block's own.
    (void)layers.getLayerKeyStyleId(layer, QelAppServices::kDefaultLayerName);
    // 16 when the drawing has no such line type: the id stays null and the new row keeps the block's own.
    (void)layers.getLinetypeId(linetype, QelAppServices::kDefaultLinetypeName,
                               kvdbHostApplicationServices()->workingDatabase());
    if (candidates.empty()) {
        // Nothing to list: the row the grid made for it goes again, so rows and list agree.
        if (cell.row > 0 && cell.row < rows()) (void)deleteRow(cell.row);
        return false;
    }
    std::unique_ptr<QzDispCompCustomOpeningBlockData>& first = candidates.front();
    if (!layer.isNull()) first->layer = layer;
    first->colorIndex = 0;
    if (!linetype.isNull()) first->linetype = linetype;
    first->visible = true;
    first->lineweight = -2;
    first->linetypeScale = 1.0;
    mAdded.push_back(std::move(first));
    getVal().Add(QzDispCompEntDataPtr(mAdded.back().get()));
    // Filled as a whole: a row the grid inserted above others still shows the list's order.
    updateGridFromValue();
    (void)QzUiGridProperty<JnUiBlockRecordArray>::afterInsertRowCol(cell);
    return true;
}

bool JnUiBlocksEditGrid::afterDeleteRowCol(const QzCellID& cell) {
    JnUiBlockRecordArray& blocks = getVal();
    if (cell.row != -1 && cell.row - 1 >= 0 && cell.row - 1 < blocks.GetSize()) blocks.RemoveAt(cell.row - 1);
    return QzUiGridProperty<JnUiBlockRecordArray>::afterDeleteRowCol(cell);
}
