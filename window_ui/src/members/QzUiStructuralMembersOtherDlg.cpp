/// \file The further settings of a member display representation and the
/// custom-blocks grid: loading from and applying to one display-properties
/// node, the current block's fields, and the enabled states.
#include "ZevaWindowUi/QzUiStructuralMembersOtherDlg.h"

#include <memory>

#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/QzDbNodeData.h"
#include "ZevaBaseDb/QzDbOtherData.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiCutPlaneGroup.h"
#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaBaseUi/QzUiEnumCombo.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaWindowDb/QzDbDispPropsMemberOther.h"
#include "ZevaWindowDb/QzDbStrData.h"
#include "ZevaWindowUi/JnUiCmdWindow.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "mfcx/CDialog.h"

namespace {

const wchar_t kOtherSection[] = L"StructuralMembers\\Dialog";

enum : unsigned {
    kCutPlaneGroup = 12107,
    kCutPlaneCheck = 12215,
    kCutPlaneLabel = 12216,
    kTrueCutBody = 12106,
    kDisableBlocks = 12109,
    kDistance1 = 12110,
    kDistance2 = 12112,
    kDistance3 = 12108,
    kModeCheck = 12113,
    kDistanceSwitch = 12114,
    kModeTwo = 12116,
    kModeOne = 12117,
    kInsertion = 12118,
    kOption1 = 12119,
    kOption2 = 12120,
    kOption3 = 12121,
    kOffsetX = 12122,
    kOffsetY = 12123,
    kOffsetZ = 12124
};

using InsertionCombo = QzUiEnumCombo<int>;

// The custom blocks of the working drawing as default block records, in the host's order.
QzArray<QzDispCompCustomMemberBlockData> availableBlocks() {
    QzArray<QzDispCompCustomMemberBlockData*> found;
    QzDbStrData member;
    // The count it answers is the size of `found`.
    (void)member.getCustomBlocksArray(found, nullptr);
    QzArray<QzDispCompCustomMemberBlockData> blocks;
    for (INT_PTR i = 0; i < found.GetSize(); ++i) {
        blocks.Add(*found[i]);
        delete found[i];
    }
    return blocks;
}

} // namespace

// ---- the grid ------------------------------------------------------------------------

QzUiBlocksGrid::QzUiBlocksGrid(unsigned id)
    : QzUiGridProperty<QzArray<QzDispCompCustomMemberBlockData>>(L"ZevaWindowUi", id, 1, 3, 1, 1, CString(), true) {
    (void)setItemText(QzCellID(0, 1), zeva::window::text(11843));
    (void)setItemText(QzCellID(0, 2), zeva::window::text(11844));
    setEditable(true);
    setSelectedRange(1, 2, 1000, 2, false);
    setAllowAddRows(true);
    setAllowAddColumns(false);
    notifyOnSelection = true;
}

int QzUiBlocksGrid::currentBlock() const {
    const INT_PTR count = getVal().GetSize();
    int index = currentCell().row - 1;
    if (index < 0 && rows() > 1 && count > 0) index = 0;
    return index >= 0 && index < count ? index : -1;
}

bool QzUiBlocksGrid::afterInsertRowCol(const QzCellID& cell) {
    const QzArray<QzDispCompCustomMemberBlockData> available = availableBlocks();
    QzDbLayerManager_& layers = QzDbLayerManager_::instance();
    KvDbObjectId layer, linetype;
    // 16 leaves the id null, and the new row keeps the block's own layer and line type (below).
    (void)layers.getLayerId(layer, L"0");
    (void)layers.getLinetypeId(linetype, L"Continuous", kvdbHostApplicationServices()->workingDatabase());
    if (available.GetSize() == 0) return false;
    QzDispCompCustomMemberBlockData block(available[0]);
    if (!layer.isNull()) block.layer = layer;
    if (!linetype.isNull()) block.linetype = linetype;
    kv::setConstantColorIndex<0>(block.color);
    block.lineweight = -2;
    block.linetypeScale = 1.0;
    block.visible = true;
    block.colorIndex = 0;
    getVal().Add(block);
    writeRow(rows() - 1, block);
    return QzUiGridProperty::afterInsertRowCol(cell);
}

bool QzUiBlocksGrid::afterDeleteRowCol(const QzCellID& cell) {
    // The grid's row may be an inserted row that got no block: only a row with
    // a block takes one out of the list.
    const int index = cell.row - 1;
    if (cell.row != -1 && index >= 0 && index < getVal().GetSize()) getVal().RemoveAt(index);
    return QzUiGridProperty::afterDeleteRowCol(cell);
}

void QzUiBlocksGrid::getComboBoxItems(CStringArray& items) const {
    const QzArray<QzDispCompCustomMemberBlockData> available = availableBlocks();
    for (INT_PTR i = 0; i < available.GetSize(); ++i)
        if (available[i].name() != nullptr && *available[i].name() != L'\0') items.Add(available[i].name());
}

void QzUiBlocksGrid::writeRow(int row, const QzDispCompCustomMemberBlockData& block) {
    if (row <= 0) return;
    (void)setItemText(QzCellID(row, 0), CString());
    (void)setItemFormat(QzCellID(row, 0), 0);
    (void)setItemEditType(QzCellID(row, 0), editNone);
    (void)setItemIntValue(QzCellID(row, 1), row);
    (void)setItemEditType(QzCellID(row, 1), editNone);
    (void)setItemText(QzCellID(row, 2), block.name() != nullptr ? CString(block.name()) : CString());
    (void)setItemFormat(QzCellID(row, 2), 0);
    (void)setItemEditType(QzCellID(row, 2), editComboBox);
}

void QzUiBlocksGrid::updateGridFromValue() {
    const QzArray<QzDispCompCustomMemberBlockData>& blocks = getVal();
    const int n = static_cast<int>(blocks.GetSize());
    if (rows() - fixedRows() != n) setRowCount(n + 1, true);
    for (int i = 0; i < n; ++i) writeRow(i + 1, blocks[i]);
}

void QzUiBlocksGrid::updateValueFromGrid(CDataExchange* pDX) {
    const QzCellID cell = currentCell();
    if (cell.row <= 0 || cell.col != 2) return;
    QzCellData data;
    data.cell = cell;
    data.mask = maskText;
    if (!getItemData(&data)) {
        invalidFormatMessage(pDX);
        if (pDX != nullptr) pDX->Fail();
        return;
    }
    const int index = cell.row - 1;
    if (index >= getVal().GetSize()) return;
    QzDispCompCustomMemberBlockData& block = getVal()[index];
    const CString name = itemText(cell);
    block.setName(name.GetString());
    KvDbObjectId id;
    block.block = QzUiUtils::getBlockIdFromName(QelRmCString(name.GetString()), id);
}

// ---- the dialog ------------------------------------------------------------------------

QzUiStructuralMembersOtherDlg::QzUiStructuralMembersOtherDlg(const CString& text, CWnd* parent)
    : QzUiDialog(L"ZevaWindowUi", kDialogId, parent, 3, false, false, 0, 0, false, 13004), mText(text) {
    auto* cutPlane = new QzUiCutPlaneGroup(kCutPlaneGroup, kCutPlaneCheck, kCutPlaneGroup, kCutPlaneLabel, false);
    (void)addProperty(cutPlane);
    (void)addProperty(new QzUiButton(kTrueCutBody, false));
    (void)addProperty(new QzUiBlocksGrid(kGridId));
    (void)addProperty(new QzUiButton(kDisableBlocks, false));
    (void)addProperty(new QzUiDistEdit(kDistance1));
    (void)addProperty(new QzUiDistEdit(kDistance2));
    auto* third = new QzUiDistEdit(kDistance3);
    third->setRangeLimits(0.0, 1000000.0);
    third->enableRange(true);
    (void)addProperty(third);
    for (unsigned id : {unsigned(kModeCheck), unsigned(kDistanceSwitch), unsigned(kModeTwo), unsigned(kModeOne)})
        (void)addProperty(new QzUiButton(id, false));
    auto* insertion = new InsertionCombo(kInsertion);
    insertion->registerString(zeva::window::text(11845), 0);
    insertion->registerString(zeva::window::text(11846), 2);
    insertion->registerString(zeva::window::text(11847), 1);
    (void)addProperty(insertion);
    for (unsigned id : {unsigned(kOption1), unsigned(kOption2), unsigned(kOption3)})
        (void)addProperty(new QzUiButton(id, false));
    for (unsigned id : {unsigned(kOffsetX), unsigned(kOffsetY), unsigned(kOffsetZ)})
        (void)addProperty(new QzUiDistEdit(id));
}

QzUiBlocksGrid* QzUiStructuralMembersOtherDlg::grid() const { return item<QzUiBlocksGrid>(kGridId); }

int QzUiStructuralMembersOtherDlg::buttonValue(unsigned id) const {
    auto* button = item<QzUiButton>(id);
    return button != nullptr ? button->getVal() : 0;
}

void QzUiStructuralMembersOtherDlg::setButton(unsigned id, int value) {
    if (auto* button = item<QzUiButton>(id)) button->setVal(value);
}

void QzUiStructuralMembersOtherDlg::enableItem(unsigned id, bool on) {
    if (!GetSafeHwnd()) return;
    if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(on ? TRUE : FALSE);
}

bool QzUiStructuralMembersOtherDlg::loadFromProps(const QzDbPropsData& node) {
    QzArray<QzDispCompCustomMemberBlockData> blocks;
    (void)node.getDispCompCustomMemberData(blocks); // the count: the list holds them
    if (QzUiBlocksGrid* list = grid()) list->setVal(blocks);
    const std::unique_ptr<QzDbAbstractOtherData> held(node.otherData()); // a copy, or null
    const QzDbAbstractOtherData* other = held.get();
    if (other != nullptr) setButton(kDisableBlocks, other->disableCustomBlocks() ? 1 : 0);
    if (const auto* plan = dynamic_cast<const QzDbDispPropsMemberPlanOther*>(other)) {
        setButton(kTrueCutBody, plan->trueCutBody() ? 1 : 0);
        mSketch = dynamic_cast<const QzDbDispPropsMemberPlanSketchOther*>(other) != nullptr;
        if (auto* cutPlane = item<QzUiCutPlaneGroup>(kCutPlaneGroup))
            cutPlane->setData(plan->overrideConfigCutPlane() ? 1 : 0, plan->cutPlaneElevation());
    } else {
        mNotPlan = true;
    }
    return true;
}

bool QzUiStructuralMembersOtherDlg::applyToProps(QzDbPropsData& node) {
    const std::unique_ptr<QzDbAbstractOtherData> current(node.otherData()); // a copy, or null
    if (current == nullptr) return false;
    std::unique_ptr<QzDbAbstractNodeData> copy(current->clone());
    auto* other = dynamic_cast<QzDbAbstractOtherData*>(copy.get());
    if (other == nullptr) return false;
    (void)other->setDisableCustomBlocks(buttonValue(kDisableBlocks) == 1);
    auto* plan = dynamic_cast<QzDbDispPropsMemberPlanOther*>(other);
    if (!mNotPlan && plan != nullptr) {
        if (!mSketch) plan->setTrueCutBody(buttonValue(kTrueCutBody) == 1);
        int state = 0;
        double elevation = plan->cutPlaneElevation();
        if (auto* cutPlane = item<QzUiCutPlaneGroup>(kCutPlaneGroup)) cutPlane->getData(state, elevation);
        plan->setOverrideConfigCutPlane(state == 1);
        plan->setCutPlaneElevation(elevation);
    }
    node.setOtherData(*other);
    if (QzUiBlocksGrid* list = grid()) node.setDispCompCustomMemberData(list->getVal());
    return true;
}

BOOL QzUiStructuralMembersOtherDlg::OnInitDialog() {
    (void)QzUiDialog::OnInitDialog();
    EnableSaveRestore(kOtherSection, L"StructuralMembersOtherDlg Position");
    return TRUE;
}

bool QzUiStructuralMembersOtherDlg::initialize() {
    if (GetSafeHwnd()) SetWindowText(zeva::window::baseUiText(10586));
    showBlock();
    updateControls();
    return true;
}

void QzUiStructuralMembersOtherDlg::showBlock() {
    if (buttonValue(kModeTwo) != 1 && buttonValue(kModeOne) != 1) setButton(kModeOne, 1);
    QzUiBlocksGrid* list = grid();
    const int index = list != nullptr ? list->currentBlock() : -1;
    if (index < 0) return;
    const QzDispCompCustomMemberBlockData& block = list->getVal()[index];
    const auto setDist = [this](unsigned id, double value) {
        if (auto* edit = item<QzUiDistEdit>(id)) edit->setVal(value);
    };
    setDist(kDistance3, block.reals[2]);
    setDist(kDistance1, block.reals[0]);
    setDist(kDistance2, block.reals[1]);
    setButton(kDistanceSwitch, block.flags[3] ? 1 : 0);
    switch (block.intValue) {
    case 0: setButton(kModeCheck, 0); break;
    case 1: setButton(kModeCheck, 1), setButton(kModeTwo, 0), setButton(kModeOne, 1); break;
    case 2: setButton(kModeCheck, 1), setButton(kModeTwo, 1), setButton(kModeOne, 0); break;
    default: break;
    }
    if (auto* insertion = item<InsertionCombo>(kInsertion)) insertion->setVal(block.enumValue);
    setButton(kOption1, block.flags[0] ? 1 : 0);
    setButton(kOption2, block.flags[1] ? 1 : 0);
    setButton(kOption3, block.flags[2] ? 1 : 0);
    setDist(kOffsetX, block.vector.x);
    setDist(kOffsetY, block.vector.y);
    setDist(kOffsetZ, block.vector.z);
}

void QzUiStructuralMembersOtherDlg::storeBlock() {
    QzUiBlocksGrid* list = grid();
    auto* d1 = item<QzUiDistEdit>(kDistance1);
    auto* d2 = item<QzUiDistEdit>(kDistance2);
    auto* d3 = item<QzUiDistEdit>(kDistance3);
    auto* x = item<QzUiDistEdit>(kOffsetX);
    auto* y = item<QzUiDistEdit>(kOffsetY);
    auto* z = item<QzUiDistEdit>(kOffsetZ);
    auto* insertion = item<InsertionCombo>(kInsertion);
    if (list == nullptr || !d1 || !d2 || !d3 || !x || !y || !z || !insertion) return;
    const int index = list->currentBlock();
    if (index < 0) return;
    QzDispCompCustomMemberBlockData& block = list->getVal()[index];
    block.reals[2] = d3->getVal();
    block.reals[0] = d1->getVal();
    block.reals[1] = d2->getVal();
    block.flags[3] = buttonValue(kDistanceSwitch) == 1;
    block.intValue = buttonValue(kModeCheck) != 1 ? 0 : (buttonValue(kModeTwo) == 1 ? 2 : 1);
    block.enumValue = insertion->getVal();
    block.flags[0] = buttonValue(kOption1) == 1;
    block.flags[1] = buttonValue(kOption2) == 1;
    block.flags[2] = buttonValue(kOption3) == 1;
    block.vector = KvGeVector3d(x->getVal(), y->getVal(), z->getVal());
}

void QzUiStructuralMembersOtherDlg::updateControls() {
    if (mNotPlan || mSketch) enableItem(kTrueCutBody, false);
    if (mNotPlan) {
        enableItem(kCutPlaneCheck, false);
        enableItem(kCutPlaneLabel, false);
    }
    bool enabled = buttonValue(kDisableBlocks) != 1;
    QzUiBlocksGrid* list = grid();
    enableItem(kGridId, enabled);
    const bool hasRows = list != nullptr && list->rows() > 1;
    enableItem(kDisableBlocks, hasRows);
    if (!hasRows) enabled = false;
    const unsigned fields[] = {kDistance3, kDistance1, kDistance2, kModeCheck, kDistanceSwitch, kModeTwo, kModeOne,
                               kInsertion, kOption1,   kOption2,   kOption3,   kOffsetX,        kOffsetY, kOffsetZ};
    for (unsigned id : fields) enableItem(id, enabled);
    if (!enabled) return;
    const bool distances = buttonValue(kDistanceSwitch) == 1;
    for (unsigned id : {kDistance1, kDistance2, kDistance3, kModeCheck, kModeTwo, kModeOne}) enableItem(id, distances);
    if (!distances) return;
    const bool mode = buttonValue(kModeCheck) == 1;
    enableItem(kModeTwo, mode);
    enableItem(kModeOne, mode);
}

void QzUiStructuralMembersOtherDlg::childWasChanged(QzUiAbstractProperty* child, unsigned int) {
    const unsigned id = child != nullptr ? child->getId() : 0;
    if (id == kGridId) {
        showBlock();
        updateControls();
    } else if (id == kDisableBlocks || id == kModeCheck || id == kDistanceSwitch) {
        updateControls();
    }
    storeBlock();
    if (GetSafeHwnd()) UpdateData(FALSE);
}

bool QzUiStructuralMembersOtherDlg::saveDialogSettings() {
    if (QzUiBlocksGrid* list = grid()) {
        list->saveColumnSizesToReg(kGridId, kOtherSection);
        if (list->allowSorting()) list->saveSortOrderToReg(kGridId, kOtherSection);
    }
    return true;
}

bool QzUiStructuralMembersOtherDlg::restoreDialogSettings() {
    if (QzUiBlocksGrid* list = grid()) {
        list->restoreColumnSizesFromReg(kGridId, kOtherSection);
        if (list->allowSorting()) list->restoreSortOrderFromReg(kGridId, kOtherSection);
    }
    return true;
}
