/// \file The material-style grid of the material-style page.
#include "ZevaGaebExportUi/JnUiGaebMatStyleGrid.h"

#include "GaebObjectTreeCells.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaGaebExportDb/JnDbExtCatalog.h"
#include "ZevaGaebExportDb/JnDbExtCatalogsManager.h"
#include "ZevaGaebExportDb/JnDbExtMaterialStyleManager.h"
#include "ZevaGaebExportUi/GaebUiTexts.h"
#include "ZevaGaebExportUi/JnUiGaebDialogManager.h"
#include "ZevaGaebExportUi/JnUiGaebMatFormDialog.h"
#include "ZevaGaebExportUi/JnUiGaebPropSheet.h"

namespace {
using Status = JnDbExtCatalogDataStatus;
using StyleGrid = JnUiGaebMatStyleGrid;
constexpr UINT kLeft = 0xA24, kRight = 0xA26, kCentred = 1;
constexpr int kCreatedImage = 26;
constexpr int kGridHboCatalogue = 2;
const wchar_t* const kNoNode = L"EmPtY";

bool isGroup(const JnDbExtCatalogDataGroup* d) {
    return d != nullptr && d->getType() == JnDbExtCatalogDataGroup::kGroup;
}
bool editable(const JnDbExtCatalogDataGroup* d) { return d != nullptr && (d->getState() == 1 || d->getState() == 2); }
} // namespace

BEGIN_MESSAGE_MAP(JnUiGaebMatStyleGrid, QzUiTreeGridCtrl)
ON_WM_LBUTTONUP()
ON_COMMAND(JnUiGaebMatStyleGrid::kCopy, OnCopy)
ON_COMMAND(JnUiGaebMatStyleGrid::kCut, OnCut)
ON_COMMAND(JnUiGaebMatStyleGrid::kDelete, OnDelete)
ON_COMMAND(JnUiGaebMatStyleGrid::kPaste, OnPaste)
ON_COMMAND(JnUiGaebMatStyleGrid::kPasteTree, OnPasteTree)
ON_COMMAND(JnUiGaebMatStyleGrid::kNewGroup, OnNewGroup)
ON_COMMAND(JnUiGaebMatStyleGrid::kNewPosition, OnNewPosition)
END_MESSAGE_MAP()

JnUiGaebMatStyleGrid::JnUiGaebMatStyleGrid(unsigned id)
    : QzUiTreeGridProperty<JnDbExtCatalogDataGroup>(L"ZevaGaebExportUi", id, 1, 1, 1, 0, CString(), false) {
    setEditable(true);
    setAllowAddRows(false);
    setAllowAddColumns(false);
    setRowResize(true);
    setColumnResize(true);
    mTitles.Add(zeva::gaebui::text(5296));
    mTitles.Add(zeva::gaebui::text(5297));
    for (unsigned t : {999u, 1005u, 1010u, 1012u, 1011u, 1013u, 1029u, 1001u, 1015u})
        mTitles.Add(zeva::gaebui::dbText(t));
    setCanMultiCellRange(true);
    getVal().setType(JnDbExtCatalogDataGroup::kGroup);
    disableTrack();
    setUseDataChangedFlag(true);
}

JnDbExtCatalogDataGroup* JnUiGaebMatStyleGrid::getNodeData(QzTreeGridNode* node) {
    if (node == nullptr || (node->level == 0 && node->indexInParent == 0)) return nullptr;
    auto child = [](JnDbExtCatalogDataGroup* parent, int index) -> JnDbExtCatalogDataGroup* {
        return parent != nullptr ? zeva::gaebui::itemAt(parent->getChilds(), index) : nullptr;
    };
    JnDbExtCatalogDataGroup* d = &getVal();
    const QzArray<QzTreeGridNode*> parents = getNodeParents(node);
    if (parents.IsEmpty()) return child(d, node->indexInParent - 1);
    for (INT_PTR i = 0; i < parents.GetSize(); ++i)
        d = child(d, parents[i]->level < 1 ? parents[i]->indexInParent - 1 : parents[i]->indexInParent);
    return child(d, node->indexInParent);
}

unsigned JnUiGaebMatStyleGrid::getTreeNodeChildCount(QzTreeGridNode* node) {
    if (node == nullptr) return 0;
    if (node->level < 0) return static_cast<unsigned>(getVal().getChilds().GetSize()) + 1;
    const JnDbExtCatalogDataGroup* d = getNodeData(node);
    return d != nullptr ? static_cast<unsigned>(d->getChilds().GetSize()) : 0u;
}

void JnUiGaebMatStyleGrid::fillGrid() {
    int n = nodeCount();
    if (n == 0) {
        (void)expandTreeNode(-1, false);
        n = nodeCount();
    }
    setRowCount(n + 1, true);
    (void)setFixedRowCount(1);
    setColumnCount(11, true);
    (void)setFixedColumnCount(1);
    setFixedColumn3D(false);
    for (int col = 0; col < 11; ++col) {
        QzCellData title;
        title.cell = QzCellID(0, col);
        title.mask = maskText | maskFormat | maskEditType;
        title.item.text = mTitles[col];
        fillItemData(&title);
    }
    const bool hbo = JnDbExtCatalogsManager::instance().currentExtCatalog() == kGridHboCatalogue;
    for (int i = 0; i < n; ++i) {
        QzTreeGridNode* rowNode = node(i);
        if (rowNode == nullptr) continue;
        const int row = fixedRows() + i;
        const bool first = rowNode->level == 0 && rowNode->indexInParent == 0;
        const JnDbExtCatalogDataGroup* d = getNodeData(rowNode);
        const bool group = isGroup(d);
        const bool edit = editable(d);
        auto cell = [row](int col, UINT mask, UINT format, UINT editType) {
            QzCellData c;
            c.cell = QzCellID(row, col);
            c.mask = mask | maskFormat | maskEditType;
            c.item.format = format;
            c.item.editType = editType;
            return c;
        };
        auto textCell = [&](int col, UINT format, const CString& text, UINT editType) {
            QzCellData c = cell(col, maskText, format, editType);
            c.item.text = text;
            fillItemData(&c);
        };
        auto nodeText = [&](const CString& value) {
            return first ? CString() : d == nullptr ? CString(kNoNode) : value;
        };
        {
            QzCellData c = cell(kTree, maskText | maskState, kLeft, editTreeItem);
            c.item.text = first ? zeva::gaebui::text(5347) : zeva::gaebui::text(group ? 5307 : 5304);
            c.item.state = cellNoCheckBox;
            fillItemData(&c);
        }
        {
            QzCellData c = cell(kStatus, maskImage | maskText, kCentred, editNone);
            c.item.image = -1;
            if (!first) {
                if (d == nullptr || d->getState() == 2) {
                    c.item.image = kCreatedImage;
                } else {
                    c.item.editType = editCheckBox;
                    c.item.image = d->getState() == 0 ? zeva::gaebui::kAutomaticImage
                                   : hbo              ? kCreatedImage
                                                      : zeva::gaebui::kOverriddenImage;
                }
            }
            fillItemData(&c);
        }
        textCell(kName, kLeft, nodeText(d != nullptr ? d->getName() : CString()),
                 !first && (edit || group) ? editText : editNone);
        if (group || first) {
            textCell(kPrice, kRight, CString(), editNone);
        } else {
            QzCellData c = cell(kPrice, maskCurrencyValue, kRight, edit ? editText : editNone);
            c.doubleValue = d != nullptr ? d->getPrice() : 0.0;
            fillItemData(&c);
        }
        textCell(kCurrency, kLeft, group ? CString() : nodeText(d != nullptr ? d->getCurrency() : CString()),
                 !group && edit ? editDropList : editNone);
        textCell(kUnit, kLeft, group ? CString() : nodeText(d != nullptr ? d->getQuantityUnit() : CString()),
                 !group && edit ? editDropList : editNone);
        CString formula;
        if (!group && d != nullptr) formula = d->getFormula().IsEmpty() ? zeva::gaebui::dbText(1030) : d->getFormula();
        textCell(kFormula, kLeft, group ? CString() : nodeText(formula), !group && !first ? editButton : editNone);
        {
            QzCellData c = cell(kDescription, maskImage | maskText, kCentred, first ? editNone : editCheckBox);
            c.item.image = first ? -1 : zeva::gaebui::kDescriptionImage;
            fillItemData(&c);
        }
        if (group || first) {
            textCell(kDin, kRight, CString(), editNone);
        } else {
            QzCellData c = cell(kDin, maskIntValue, kRight, edit ? editText : editNone);
            c.intValue = d != nullptr ? d->getDINCode() : 0;
            fillItemData(&c);
        }
        const wchar_t* stateName = d != nullptr ? JnDbExtCatalogData::getStateName(d->getState()) : nullptr;
        textCell(kState, kLeft,
                 group || first ? CString() : nodeText(stateName != nullptr ? CString(stateName) : CString()),
                 editNone);
        textCell(kCode, kRight, group || first ? CString() : nodeText(d != nullptr ? d->getUICode() : CString()),
                 editNone);
    }
}

bool JnUiGaebMatStyleGrid::afterExpandCollapseTreeItem(const QzCellID&, unsigned, bool restoring) {
    if (!restoring) fillGrid();
    return true;
}

QzArray<int> JnUiGaebMatStyleGrid::selectedRows() {
    QzArray<int> rows;
    // The answer is the count; the rows themselves are in `rows`.
    (void)getSelectedRows(rows, true);
    return rows;
}

JnDbExtCatalogDataGroup* JnUiGaebMatStyleGrid::parentOf(QzTreeGridNode* n, int& index) {
    index = n->indexInParent;
    if (n->parent == nullptr || n->parent->level < 0) {
        index -= 1;
        return &getVal();
    }
    return getNodeData(n->parent);
}

void JnUiGaebMatStyleGrid::readGrid(CDataExchange* pDX) {
    const QzCellID focus = currentCell();
    if (focus.row <= 0 || focus.col == kFormula || focus.col == kDescription) return;
    zeva::gaebui::MaterialColumns columns;
    columns.name = -1, columns.price = kPrice, columns.currency = kCurrency, columns.unit = kUnit, columns.din = kDin;
    columns.quantity = -1, columns.formula = kFormula, columns.description = kDescription;
    const QzArray<int> rows = selectedRows();
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
        QzTreeGridNode* n = node(rows[i]);
        JnDbExtCatalogDataGroup* d = getNodeData(n);
        if (d == nullptr || (d->getState() == 0 && !isGroup(d))) continue;
        if (focus.col == kName) {
            QzCellData data;
            data.cell = focus;
            data.mask = maskText;
            if (!getItemData(&data)) failFormat(pDX);
            CString name = data.item.text;
            name.Trim();
            if (name.IsEmpty()) {
                JnUiGaebDialogManager::instance()->warnEmptyEntry(sheetWindow());
                pDX->Fail();
            }
            if (name == d->getName()) continue;
            d->setName(name);
            int index = 0;
            if (isGroup(d))
                if (JnDbExtCatalogDataGroup* parent = parentOf(n, index)) parent->ensureUniqueName(*d, index);
            continue;
        }
        if (isGroup(d) && (focus.col == kPrice || focus.col == kDin)) continue;
        switch (zeva::gaebui::applyFocusValue(*this, columns, focus, false, *d)) {
        case zeva::gaebui::CellInput::kBadFormat: failFormat(pDX);
        case zeva::gaebui::CellInput::kNegative:
            noNegativeMessage(pDX);
            pDX->Fail();
            break;
        default: break;
        }
    }
}

void JnUiGaebMatStyleGrid::reportChange() {
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(this, 1);
}

HWND JnUiGaebMatStyleGrid::sheetWindow() const {
    QzUiCompositeProperty* page = getContainer();
    auto* sheet = dynamic_cast<JnUiGaebPropSheet*>(page != nullptr ? page->getContainer() : nullptr);
    return sheet != nullptr ? sheet->GetSafeHwnd() : nullptr;
}

bool JnUiGaebMatStyleGrid::afterEndInPlaceEdit(const QzCellID& cell, UINT key) {
    const QzArray<int> rows = selectedRows();
    JnDbExtCatalogDataGroup& root = getVal();
    bool created = false;
    if (cell.col == kStatus) {
        bool allGroups = true;
        for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
            const JnDbExtCatalogDataGroup* d = getNodeData(node(rows[i]));
            if (d != nullptr && !isGroup(d)) allGroups = false;
        }
        const int image = itemImage(cell);
        const bool fromCatalogue = image == zeva::gaebui::kAutomaticImage;
        created = image == kCreatedImage;
        if (!fromCatalogue) markSelection();
        bool confirmed = false;
        for (INT_PTR i = 0; i < rows.GetSize() && !created; ++i) {
            QzTreeGridNode* n = node(rows[i]);
            JnDbExtCatalogDataGroup* d = getNodeData(n);
            if (d == nullptr || itemImage(QzCellID(fixedRows() + rows[i], kStatus)) == kCreatedImage) continue;
            auto confirm = [&]() {
                if (!confirmed) confirmed = JnUiGaebDialogManager::instance()->confirmChange(sheetWindow());
                return confirmed;
            };
            if (isGroup(d) && allGroups) {
                if (fromCatalogue) {
                    d->setState(1);
                    d->setOverride();
                } else {
                    if (!confirm()) break;
                    resyncFromCatalogue(n);
                }
            } else {
                // A top-level position belongs to the style's root.
                if (fromCatalogue) {
                    d->setState(1);
                } else if (d->getState() != 0) {
                    if (!confirm()) break;
                    resyncFromCatalogue(n);
                }
            }
        }
        (void)root.checkAndSetOverride();
    } else if (cell.col == kDescription) {
        CWnd* parent = GetParent();
        JnDbExtCatalogDataGroup* d = getNodeData(nodeOfRow(cell.row));
        if (parent == nullptr || d == nullptr) {
            (void)QzUiTreeGridProperty<JnDbExtCatalogDataGroup>::afterEndInPlaceEdit(cell, key);
            return false;
        }
        const bool writable = editable(d) || isGroup(d);
        (void)zeva::gaebui::editDescription(parent, *d, writable, [this, &rows](const CString& text) {
            for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
                JnDbExtCatalogDataGroup* n = getNodeData(node(rows[i]));
                if (n != nullptr && (editable(n) || isGroup(n)) && n->getDescription() != text) n->setDescription(text);
            }
            reportChange();
        });
        (void)QzUiTreeGridProperty<JnDbExtCatalogDataGroup>::afterEndInPlaceEdit(cell, key);
        fillGrid();
        if (GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
        return true;
    }
    const bool result = QzUiTreeGridProperty<JnDbExtCatalogDataGroup>::afterEndInPlaceEdit(cell, key);
    if (result && cell.col > 0) {
        if (JnDbExtCatalogsManager::instance().currentExtCatalog() == kGridHboCatalogue && created &&
            cell.col == kStatus)
            return true;
        reportChange();
    }
    return result;
}

void JnUiGaebMatStyleGrid::resyncFromCatalogue(QzTreeGridNode* n) {
    JnDbExtCatalog* connector = JnDbExtCatalogsManager::instance().getCurrentExtCatalog();
    if (connector == nullptr || !connector->isCatalogInstalled()) {
        (void)::MessageBoxW(sheetWindow(), zeva::gaebui::text(4055).GetString(),
                            zeva::gaebui::baseUiText(10611).GetString(), MB_OK | MB_ICONWARNING);
        return;
    }
    JnDbExtCatalogDataGroup* d = getNodeData(n);
    if (d == nullptr) return;
    int index = 0;
    JnDbExtCatalogDataGroup* parent = parentOf(n, index);
    JnUiGaebDialogManager* dialogs = JnUiGaebDialogManager::instance();
    const bool convert = dialogs->getAutoConvertCurrency();
    const CString code = dialogs->getDrawingCurrency().Left(3);
    if (isGroup(d)) {
        showCatalogueError(static_cast<int>(connector->resincronize(*d)));
        if (convert)
            for (INT_PTR c = 0; c < d->getChilds().GetSize(); ++c)
                if (!isGroup(&d->getChilds()[c]) && d->getChilds()[c].getState() == 0)
                    // A position without a rate for either currency keeps its price and currency, and is shown so.
                    (void)d->getChilds()[c].convertCurrencyTo(code);
        if (parent != nullptr) parent->ensureUniqueName(*d, index);
    } else if (parent != nullptr) {
        showCatalogueError(static_cast<int>(connector->resincronize(*parent, index)));
        if (convert) (void)d->convertCurrencyTo(code);
    }
}

void JnUiGaebMatStyleGrid::showCatalogueError(int status) {
    unsigned text = 0;
    switch (status) {
    case 1: text = 4058; break;
    case 2: text = 4056; break;
    case 4: text = 4059; break;
    case 5: text = 4060; break;
    case 8: text = 4057; break;
    case 21: text = 4061; break;
    default: return;
    }
    (void)::MessageBoxW(sheetWindow(), zeva::gaebui::text(text).GetString(),
                        zeva::gaebui::baseUiText(10611).GetString(), MB_OK | MB_ICONWARNING);
}

void JnUiGaebMatStyleGrid::callButtonDialog(CWnd*) {
    const QzCellID focus = currentCell();
    if (focus.col != kFormula) {
        if (focus.col > 0) reportChange();
        return;
    }
    CWnd* parent = GetParent();
    if (parent == nullptr) return;
    JnDbExtCatalogDataGroup* d = getNodeData(nodeOfRow(focus.row));
    if (d == nullptr || isGroup(d)) return;
    const bool formulaReadOnly = !editable(d);
    QzArray<JnDbExtCatalogDataGroup*> nodes;
    QzArray<JnDbExtCatalogDataGroup> copies;
    QzArray<JnDbExtCatalogDataGroup*> groups;
    const QzArray<int> rows = selectedRows();
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
        QzTreeGridNode* n = node(rows[i]);
        JnDbExtCatalogDataGroup* item = getNodeData(n);
        if (item == nullptr) continue;
        nodes.Add(item);
        copies.Add(*item);
        QzTreeGridNode* top = n;
        while (top->parent != nullptr && top->level > 0) top = top->parent;
        if (JnDbExtCatalogDataGroup* group = getNodeData(top)) groups.Add(group);
    }
    JnUiGaebMatFormDialog dialog(parent);
    dialog.setMaterials(copies, formulaReadOnly, false);
    dialog.setGroupScope(groups, &getVal());
    if (dialog.DoModal() != IDOK) return;
    dialog.getMaterials(copies);
    for (INT_PTR i = 0; i < nodes.GetSize() && i < copies.GetSize(); ++i) {
        if (!editable(nodes[i])) continue;
        if (copies[i].getFormula() != nodes[i]->getFormula()) nodes[i]->setFormula(copies[i].getFormula());
        if (copies[i].getFormParams() != nodes[i]->getFormParams()) nodes[i]->setFormParams(copies[i].getFormParams());
    }
    fillGrid();
    reportChange();
}

void JnUiGaebMatStyleGrid::getComboBoxItems(CStringArray& items) const {
    const QzCellID focus = currentCell();
    const JnDbExtCatalogDataGroup* d = const_cast<StyleGrid*>(this)->getNodeData(nodeOfRow(focus.row));
    if (d == nullptr) return;
    zeva::gaebui::MaterialColumns columns;
    columns.currency = kCurrency, columns.unit = kUnit;
    zeva::gaebui::materialComboItems(columns, focus.col, *d, items);
}

void JnUiGaebMatStyleGrid::markSelection() {
    JnDbExtCatalogDataGroup& root = getVal();
    root.setStatus(Status::kSelected, false, true);
    QzArray<int> rows;
    // The answer is the count; the rows themselves are in `rows`.
    (void)getSelectedRows(rows, true);
    if (rows.IsEmpty()) rows.Add(0);
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
        QzTreeGridNode* n = node(rows[i]);
        if (n == nullptr) continue;
        if (n->level == 0 && n->indexInParent == 0) root.setStatus(Status::kSelected, true, false);
        else if (JnDbExtCatalogDataGroup* d = getNodeData(n)) d->setStatus(Status::kSelected, true, false);
    }
}

void JnUiGaebMatStyleGrid::deleteSelection() {
    markSelection();
    OnDelete();
}

void JnUiGaebMatStyleGrid::OnContextMenu(CWnd* window, CPoint point) {
    QzUiTreeGridCtrl::OnContextMenu(window, point);
    CMenu* menu = contextMenu();
    if (menu == nullptr) return;
    markSelection();
    if (menu->GetMenuItemCount() > 0) menu->AppendMenu(MF_SEPARATOR);
    QzArray<int> flags;
    // An operation the flags do not list stays disabled in the menu.
    (void)getVal().checkOperations(flags);
    auto state = [&flags](int operation) {
        const bool enabled = operation < flags.GetSize() && flags[operation] == 0;
        return zeva::gaebui::menuFlags(enabled);
    };
    using zeva::gaebui::baseUiText;
    using zeva::gaebui::text;
    menu->AppendMenu(state(JnDbExtCatalogDataGroup::kNewGroup), kNewGroup, text(5084));
    menu->AppendMenu(state(JnDbExtCatalogDataGroup::kNewPosition), kNewPosition, text(5085));
    menu->AppendMenu(MF_SEPARATOR);
    menu->AppendMenu(state(JnDbExtCatalogDataGroup::kCut), kCut, baseUiText(10662));
    menu->AppendMenu(state(JnDbExtCatalogDataGroup::kCopy), kCopy, baseUiText(10576));
    menu->AppendMenu(state(JnDbExtCatalogDataGroup::kPasteAsPositions), kPaste, text(5300));
    menu->AppendMenu(state(JnDbExtCatalogDataGroup::kPaste), kPasteTree, text(5301));
    menu->AppendMenu(state(JnDbExtCatalogDataGroup::kDelete), kDelete, baseUiText(10657));
    menu->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
}

bool JnUiGaebMatStyleGrid::askDestructive() {
    return ::MessageBoxW(sheetWindow(), zeva::gaebui::text(4054).GetString(),
                         zeva::gaebui::baseUiText(10611).GetString(), MB_YESNO | MB_ICONWARNING) == IDYES;
}

void JnUiGaebMatStyleGrid::runOperation(int operation, const CString& name, unsigned notifyCode) {
    // The tree is rebuilt from the group, so it shows what the operation did; the menu offered only the operations the
    // group allows.
    (void)getVal().doOperation(operation, name.IsEmpty() ? nullptr : name.GetString());
    rebuildTree(true, false);
    (void)notifyChange(notifyCode);
}

// A copy of nothing ticked copies nothing; the tree is unchanged either way.
void JnUiGaebMatStyleGrid::OnCopy() { (void)getVal().doOperation(JnDbExtCatalogDataGroup::kCopy, nullptr); }

void JnUiGaebMatStyleGrid::OnCut() {
    if (askDestructive()) runOperation(JnDbExtCatalogDataGroup::kCut, CString(), 2);
}

void JnUiGaebMatStyleGrid::OnDelete() {
    if (askDestructive()) runOperation(JnDbExtCatalogDataGroup::kDelete, CString(), 2);
}

void JnUiGaebMatStyleGrid::OnPaste() { runOperation(JnDbExtCatalogDataGroup::kPasteAsPositions, CString(), 1); }

void JnUiGaebMatStyleGrid::OnPasteTree() { runOperation(JnDbExtCatalogDataGroup::kPaste, CString(), 1); }

void JnUiGaebMatStyleGrid::OnNewGroup() {
    runOperation(JnDbExtCatalogDataGroup::kNewGroup, zeva::gaebui::text(5086), 1);
}

void JnUiGaebMatStyleGrid::OnNewPosition() {
    runOperation(JnDbExtCatalogDataGroup::kNewPosition, zeva::gaebui::text(5085), 1);
}

void JnUiGaebMatStyleGrid::OnLButtonUp(UINT flags, CPoint point) {
    QzUiTreeGridCtrl::OnLButtonUp(flags, point);
    updatePageButtons();
}

void JnUiGaebMatStyleGrid::updatePageButtons() {
    QzUiCompositeProperty* page = getContainer();
    if (page == nullptr) return;
    QzArray<int> rows;
    // The answer is the count; the rows themselves are in `rows`.
    (void)getSelectedRows(rows, true);
    bool deletable = rows.GetSize() > 1;
    if (rows.GetSize() == 1) {
        QzTreeGridNode* n = node(rows[0]);
        deletable = n != nullptr && !(n->level == 0 && n->indexInParent == 0);
    }
    auto enable = [page](unsigned id, bool on) {
        auto* button = dynamic_cast<QzUiButton*>(page->getProperty(id));
        if (button != nullptr && button->GetSafeHwnd() != nullptr) button->EnableWindow(on ? TRUE : FALSE);
    };
    enable(1046, getVal().hasMaterials());
    enable(1006, deletable);
}
