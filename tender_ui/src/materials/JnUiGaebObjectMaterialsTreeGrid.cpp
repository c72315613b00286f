/// \file The object-materials tree grid of the applied-materials page.
#include "ZevaGaebExportUi/JnUiGaebObjectMaterialsTreeGrid.h"

#include "GaebObjectTreeCells.h"
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaGaebExportDb/JnDbExtMaterialStyleManager.h"
#include "ZevaGaebExportUi/GaebUiTexts.h"
#include "ZevaGaebExportUi/JnUiGaebDialogManager.h"
#include "ZevaGaebExportUi/JnUiGaebMatFormDialog.h"
#include "ZevaGaebExportUi/JnUiGaebOutputManager.h"
#include "kvdb/KvDbHostApplicationServices.h"

namespace {
using zeva::gaebui::itemAt;
using MaterialsGrid = JnUiGaebObjectMaterialsTreeGrid;
using Status = JnDbExtCatalogDataStatus;
constexpr int kPageCurrencyButton = 1046, kPageShowButton = 1044;

bool inWorkingDrawing(const JnDbSelectionDataObject* object) {
    if (object == nullptr) return true;
    KvDbHostApplicationServices* services = kvdbHostApplicationServices();
    return services == nullptr || object->getId().isNull() || object->getId().database() == services->workingDatabase();
}

bool styleEntryFirst(const JnDbSelectionDataStyle& style) {
    return style.objectArray.GetSize() > 0 && style.objectArray[0].getType() == JnDbSelectionDataObject::kStyleEntry;
}

} // namespace

BEGIN_MESSAGE_MAP(JnUiGaebObjectMaterialsTreeGrid, QzUiTreeGridCtrl)
ON_WM_LBUTTONUP()
ON_COMMAND(JnUiGaebObjectMaterialsTreeGrid::kShowSelectedObjects, showSelectedObjects)
END_MESSAGE_MAP()

JnUiGaebObjectMaterialsTreeGrid::JnUiGaebObjectMaterialsTreeGrid(unsigned id)
    : QzUiTreeGridProperty<JnDbSelectionDataObjectType>(L"ZevaGaebExportUi", id, 1, 3, 1, 0, CString(), false) {
    setDoubleBuffering(true);
    setExtTitleTips(true);
    setEditable(true);
    setAllowAddRows(false);
    setAllowAddColumns(false);
    setRowResize(true);
    setColumnResize(true);
    initColumns();
    setCanMultiCellRange(true);
    disableTrack();
    setUseDataChangedFlag(true);
}

void JnUiGaebObjectMaterialsTreeGrid::initColumns() {
    JnUiGaebDialogManager* dialogs = JnUiGaebDialogManager::instance();
    mQuantityMode =
        dialogs->getMode() == JnUiGaebDialogManager::kBuildingParts && dialogs->getBuildingPartData() != nullptr;
    mColumns.layout(mQuantityMode);
}

JnUiGaebObjectMaterialsTreeGrid::Row JnUiGaebObjectMaterialsTreeGrid::rowOf(QzTreeGridNode* node) {
    Row row;
    const QzArray<int> path = zeva::gaebui::nodeIndexPath(*this, node);
    if (path.IsEmpty()) return row;
    JnDbSelectionDataObjectType& type = getVal();
    row.style = itemAt(type.styleArray, path[0]);
    if (row.style == nullptr) return row;
    if (path.GetSize() > 1) {
        row.object = itemAt(row.style->objectArray, path[1]);
        if (row.object == nullptr) return row;
        row.objectIndex = path[1];
    }
    if (path.GetSize() > 2) {
        row.component = itemAt(row.object->componentArray, path[2]);
        if (row.component == nullptr) return row;
    }
    // The style entry's component of the same index, when this object may inherit from it.
    const JnDbSelectionDataComponent* entryComponent = nullptr;
    const bool mayInherit = mQuantityMode && row.object != nullptr && row.objectIndex >= 1 &&
                            row.object->getChildNumber() == 0 && styleEntryFirst(*row.style);
    if (mayInherit && row.component != nullptr)
        entryComponent = itemAt(row.style->objectArray[0].componentArray, path[2]);
    if (path.GetSize() > 3) {
        const int own = static_cast<int>(row.component->materialArray.GetSize());
        if (path[3] < own) {
            row.material = &row.component->materialArray[path[3]];
        } else if (entryComponent != nullptr) {
            row.material = const_cast<JnDbExtCatalogData*>(itemAt(entryComponent->materialArray, path[3] - own));
            row.inherited = row.material != nullptr;
        }
        if (row.material == nullptr) return row;
    }
    row.level = static_cast<int>(path.GetSize()) - 1;

    const JnDbSelectionDataObject* representing =
        row.level == kStyleLevel ? itemAt(row.style->objectArray, 0) : row.object;
    row.otherDrawing = representing != nullptr && !inWorkingDrawing(representing);
    switch (row.level) {
    case kStyleLevel:
        row.hasMaterials = row.style->getChildNumber() >= 1;
        row.overridden = row.style->getStatus().isModified(Status::kOverridden);
        break;
    case kObjectLevel:
        row.hasMaterials = row.object->getChildNumber() >= 1;
        row.overridden = row.object->getStatus().isModified(Status::kOverridden);
        row.inherited = mayInherit && styleEntryFirst(*row.style) && row.style->objectArray[0].getChildNumber() >= 1;
        break;
    case kComponentLevel: {
        row.hasMaterials = row.component->getChildNumber() >= 1;
        row.overridden = row.component->getStatus().isModified(Status::kOverridden);
        row.inherited = entryComponent != nullptr && row.component->materialArray.GetSize() == 0 &&
                        entryComponent->materialArray.GetSize() > 0;
        break;
    }
    default:
        row.hasMaterials = !row.inherited;
        row.overridden =
            !row.inherited && zeva::gaebui::overriddenState(row.object->getType(), row.material->getState());
        break;
    }
    row.editable = row.level == kMaterialLevel && !row.inherited && !row.otherDrawing && row.overridden;
    return row;
}

unsigned JnUiGaebObjectMaterialsTreeGrid::getTreeNodeChildCount(QzTreeGridNode* node) {
    JnDbSelectionDataObjectType& type = getVal();
    if (node == nullptr || type.styleArray.GetSize() == 0) return 0;
    if (node->level < 0) return static_cast<unsigned>(type.styleArray.GetSize());
    const QzArray<int> path = zeva::gaebui::nodeIndexPath(*this, node);
    if (path.IsEmpty()) return 0;
    JnDbSelectionDataStyle* style = itemAt(type.styleArray, path[0]);
    if (style == nullptr) return 0;
    if (node->level == kStyleLevel) return static_cast<unsigned>(style->objectArray.GetSize());
    JnDbSelectionDataObject* object = itemAt(style->objectArray, path[1]);
    if (object == nullptr) return 0;
    if (node->level == kObjectLevel) return static_cast<unsigned>(object->componentArray.GetSize());
    if (node->level != kComponentLevel) return 0;
    const JnDbSelectionDataComponent* component = itemAt(object->componentArray, path[2]);
    if (component == nullptr) return 0;
    unsigned count = static_cast<unsigned>(component->materialArray.GetSize());
    if (mQuantityMode && object->getChildNumber() == 0 && path[1] >= 1 && styleEntryFirst(*style))
        if (const auto* entry = itemAt(style->objectArray[0].componentArray, path[2]))
            count += static_cast<unsigned>(entry->materialArray.GetSize());
    return count;
}

void JnUiGaebObjectMaterialsTreeGrid::fillGrid() {
    if (zeva::gaebui::gridHiddenByView(*this)) return;
    int n = nodeCount();
    if (n == 0) {
        (void)expandTreeNode(-1, false);
        n = nodeCount();
    }
    (void)setFixedRowCount(1);
    (void)setRowCount(n + 1, true);
    (void)setFixedColumnCount(2);
    setFixedColumn3D(true);
    (void)setColumnCount(static_cast<int>(mColumns.titles.GetSize()), true);
    zeva::gaebui::writeMaterialTitles(*this, mColumns);
    const int mode = JnUiGaebDialogManager::instance()->getMode();
    for (int i = 0; i < n; ++i) {
        const Row r = rowOf(node(i));
        if (r.level < 0) continue;
        zeva::gaebui::MaterialRowCells cells;
        cells.material = r.level == kMaterialLevel;
        cells.hasMaterials = r.hasMaterials;
        cells.overridden = r.overridden;
        cells.otherDrawing = r.otherDrawing;
        cells.inherited = r.inherited;
        cells.editable = r.editable;
        cells.nameEditable = mode != JnUiGaebDialogManager::kBuildingParts;
        switch (r.level) {
        case kStyleLevel:
            cells.treeText = r.style->getName();
            cells.childNumber = r.style->getChildNumber();
            break;
        case kObjectLevel:
            cells.treeText = r.object->getName();
            cells.childNumber = r.object->getChildNumber();
            break;
        case kComponentLevel:
            cells.treeText = r.component->getName();
            cells.childNumber = r.component->getChildNumber();
            break;
        default: {
            const JnDbExtCatalogData* m = r.material;
            cells.m = m;
            cells.objectKind = r.object->getType();
            if (mQuantityMode) {
                if (m->getFormula().IsEmpty()) cells.quantity = m->getQuantity();
                else if (cells.objectKind == JnDbSelectionDataObject::kObjectEntry)
                    cells.quantity = JnUiGaebOutputManager::instance()->computeMaterialQuantityForObject(
                        m, r.object->getId(), r.component->getIndex());
            }
            break;
        }
        }
        zeva::gaebui::writeMaterialRow(*this, i + 1, mColumns, cells);
    }
}

bool JnUiGaebObjectMaterialsTreeGrid::afterExpandCollapseTreeItem(const QzCellID&, unsigned, bool restoring) {
    if (!restoring) fillGrid();
    return true;
}

QzArray<int> JnUiGaebObjectMaterialsTreeGrid::selectedRows(bool includeCurrent) const {
    QzArray<int> rows;
    (void)const_cast<MaterialsGrid*>(this)->getSelectedRows(rows, includeCurrent);
    return rows;
}

QzArray<int> JnUiGaebObjectMaterialsTreeGrid::multiRangeNodes() const {
    QzArray<int> nodes;
    const QzMultiCellRange range = selectedMultiCellRange();
    for (INT_PTR i = 0; i < range.GetSize(); ++i)
        if (range[i] > 0 && node(range[i] - fixedRows()) != nullptr) nodes.Add(range[i] - fixedRows());
    return nodes;
}

CWnd* JnUiGaebObjectMaterialsTreeGrid::sheetWindow() const {
    QzUiCompositeProperty* page = getContainer();
    for (QzUiCompositeProperty* c = page; c != nullptr; c = c->getContainer())
        if (auto* sheet = dynamic_cast<QzUiPropertySheet*>(c)) return sheet->GetSafeHwnd() != nullptr ? sheet : nullptr;
    return nullptr;
}

void JnUiGaebObjectMaterialsTreeGrid::reportChange() {
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(this, 1);
}

bool JnUiGaebObjectMaterialsTreeGrid::canShowSelectedObjects() {
    const QzArray<int> nodes = multiRangeNodes();
    for (INT_PTR i = 0; i < nodes.GetSize(); ++i) {
        const Row r = rowOf(node(nodes[i]));
        if (r.level == kObjectLevel) return r.object->getType() == JnDbSelectionDataObject::kObjectEntry;
    }
    return false;
}

void JnUiGaebObjectMaterialsTreeGrid::showSelectedObjects() {
    QzUiPropertySheet* sheet = nullptr;
    for (QzUiCompositeProperty* c = getContainer(); c != nullptr && sheet == nullptr; c = c->getContainer())
        sheet = dynamic_cast<QzUiPropertySheet*>(c);
    if (sheet != nullptr) sheet->displayDialog(false);
    KvDbObjectIdArray ids;
    const QzArray<int> nodes = multiRangeNodes();
    for (INT_PTR i = 0; i < nodes.GetSize(); ++i) {
        const Row r = rowOf(node(nodes[i]));
        if (r.level == kObjectLevel && r.object->getType() == JnDbSelectionDataObject::kObjectEntry)
            ids.append(r.object->getId());
    }
    JnUiGaebDialogManager::instance()->showObjects(ids);
    if (sheet != nullptr) sheet->displayDialog(true);
}

void JnUiGaebObjectMaterialsTreeGrid::updatePageButtons() {
    QzUiCompositeProperty* page = getContainer();
    if (page == nullptr) return;
    auto enable = [page](unsigned id, bool on) {
        auto* button = dynamic_cast<QzUiButton*>(page->getProperty(id));
        if (button != nullptr && button->GetSafeHwnd() != nullptr) button->EnableWindow(on ? TRUE : FALSE);
    };
    enable(kPageCurrencyButton, getVal().styleArray.GetSize() > 0);
    enable(kPageShowButton, canShowSelectedObjects());
}

void JnUiGaebObjectMaterialsTreeGrid::OnLButtonUp(UINT flags, CPoint point) {
    QzUiTreeGridCtrl::OnLButtonUp(flags, point);
    updatePageButtons();
}

void JnUiGaebObjectMaterialsTreeGrid::OnContextMenu(CWnd* window, CPoint point) {
    QzUiTreeGridCtrl::OnContextMenu(window, point);
    CMenu* menu = contextMenu();
    if (menu == nullptr) return;
    if (menu->GetMenuItemCount() > 0) menu->AppendMenu(MF_SEPARATOR);
    menu->AppendMenu(zeva::gaebui::menuFlags(canShowSelectedObjects()), kShowSelectedObjects, zeva::gaebui::text(5308));
    menu->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
}

// ---- editing

void JnUiGaebObjectMaterialsTreeGrid::resetRowMaterials(QzTreeGridNode* node, JnDbSelectionDataObjectType& objectType) {
    if (node == nullptr) return;
    QzArray<int> path;
    path.Add(node->indexInParent);
    for (QzTreeGridNode* up = node->parent; up != nullptr && up->level >= 0 && path.GetSize() < 4; up = up->parent)
        path.Add(up->indexInParent);
    JnDbMatToEquivalentMatsPairs pairs;
    JnDbExtMaterialStyleManager::instance().updateExternalMaterials(path, objectType, pairs);
    zeva::gaebui::settleEquivalents(pairs);
}

bool JnUiGaebObjectMaterialsTreeGrid::afterEndInPlaceEdit(const QzCellID& cell, UINT key) {
    if (cell.row < 1) return false;
    if (cell.col == mColumns.override_) {
        const bool takeOver = itemImage(cell) == zeva::gaebui::kAutomaticImage;
        CWnd* parent = sheetWindow();
        bool confirmed = false;
        JnDbSelectionDataObjectType& type = getVal();
        const QzArray<int> rows = selectedRows(true);
        for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
            QzTreeGridNode* n = node(rows[i]);
            const Row r = rowOf(n);
            if (r.level < 0) continue;
            if (r.level == kMaterialLevel && (r.inherited || r.otherDrawing)) continue;
            const JnDbTreeItem* item = r.level == kStyleLevel       ? static_cast<const JnDbTreeItem*>(r.style)
                                       : r.level == kObjectLevel    ? static_cast<const JnDbTreeItem*>(r.object)
                                       : r.level == kComponentLevel ? static_cast<const JnDbTreeItem*>(r.component)
                                                                    : nullptr;
            if (item != nullptr && item->getChildNumber() == 0) continue;
            if (takeOver) {
                switch (r.level) {
                case kStyleLevel: r.style->setOverride(); break;
                case kObjectLevel: r.object->setOverride(); break;
                case kComponentLevel:
                    r.component->setOverride(r.object->getType() == JnDbSelectionDataObject::kObjectEntry ? 4 : 3);
                    break;
                default: {
                    r.material->setState(zeva::gaebui::takenOverState(r.object->getType(), r.material->getState()));
                    break;
                }
                }
            } else {
                if (!confirmed) {
                    if (!JnUiGaebDialogManager::instance()->confirmChange(parent != nullptr ? parent->GetSafeHwnd()
                                                                                            : nullptr))
                        break;
                    confirmed = true;
                }
                resetRowMaterials(n, type);
            }
            (void)r.style->checkAndSetOverride();
        }
    } else if (cell.col == mColumns.description && rowOf(nodeOfRow(cell.row)).level == kMaterialLevel) {
        return editDescription(rowOf(nodeOfRow(cell.row)));
    }
    if (!QzUiTreeGridProperty<JnDbSelectionDataObjectType>::afterEndInPlaceEdit(cell, key)) return false;
    if (cell.col > mColumns.tree) reportChange();
    return true;
}

bool JnUiGaebObjectMaterialsTreeGrid::editDescription(const Row& focus) {
    const QzCellID cell = currentCell();
    const bool shown =
        zeva::gaebui::editDescription(GetParent(), *focus.material, focus.editable, [this](const CString& text) {
            const QzArray<int> rows = selectedRows(true);
            for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
                const Row r = rowOf(node(rows[i]));
                if (r.level == kMaterialLevel && r.editable && r.material->getDescription() != text)
                    r.material->setDescription(text);
            }
            reportChange();
        });
    (void)QzUiTreeGridProperty<JnDbSelectionDataObjectType>::afterEndInPlaceEdit(cell, 0);
    if (!shown) return false;
    fillGrid();
    if (GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return true;
}

void JnUiGaebObjectMaterialsTreeGrid::readGrid(CDataExchange* pDX) {
    const QzCellID focus = currentCell();
    if (focus.row < 1 || focus.col == mColumns.formula || focus.col == mColumns.description) return;
    const QzArray<int> rows = selectedRows(true);
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
        const Row r = rowOf(node(rows[i]));
        if (r.level != kMaterialLevel || !r.editable) continue;
        switch (zeva::gaebui::applyFocusValue(*this, mColumns, focus, mQuantityMode, *r.material)) {
        case zeva::gaebui::CellInput::kApplied: break;
        case zeva::gaebui::CellInput::kBadFormat: failFormat(pDX);
        case zeva::gaebui::CellInput::kNegative:
            noNegativeMessage(pDX);
            pDX->Fail();
            break;
        case zeva::gaebui::CellInput::kEmptyName: {
            CWnd* sheet = sheetWindow();
            JnUiGaebDialogManager::instance()->warnEmptyEntry(sheet != nullptr ? sheet->GetSafeHwnd() : nullptr);
            pDX->Fail();
            break;
        }
        }
    }
}

void JnUiGaebObjectMaterialsTreeGrid::getComboBoxItems(CStringArray& items) const {
    const QzCellID focus = currentCell();
    const Row r = const_cast<MaterialsGrid*>(this)->rowOf(nodeOfRow(focus.row));
    if (r.level != kMaterialLevel || r.inherited) return;
    zeva::gaebui::materialComboItems(mColumns, focus.col, JnDbExtCatalogData(*r.material), items);
}

void JnUiGaebObjectMaterialsTreeGrid::callButtonDialog(CWnd*) {
    const QzCellID focus = currentCell();
    const Row focusRow = rowOf(nodeOfRow(focus.row));
    if (focus.col != mColumns.formula || focusRow.level != kMaterialLevel) {
        if (focus.col > mColumns.tree) reportChange();
        return;
    }
    CWnd* parent = GetParent();
    if (parent == nullptr) return;
    QzArray<JnDbExtCatalogData*> targets;
    QzArray<JnDbExtCatalogDataGroup> copies;
    QzArray<JnDbSelectionDataObject*> objects;
    QzArray<JnDbSelectionDataStyle*> stylesOfRows;
    const QzArray<int> rows = selectedRows(true);
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
        const Row r = rowOf(node(rows[i]));
        if (r.level != kMaterialLevel) continue;
        targets.Add(r.material);
        JnDbExtCatalogDataGroup copy;
        copy = *r.material;
        copy.setType(JnDbExtCatalogDataGroup::kPosition);
        copy.setState(r.editable ? 1 : 0);
        copies.Add(copy);
        objects.Add(r.inherited ? &r.style->objectArray[0] : r.object);
        stylesOfRows.Add(r.style);
    }
    const bool formulaFixed = !focusRow.editable;
    const bool parametersFixed = focusRow.otherDrawing;
    JnUiGaebMatFormDialog dialog(parent);
    dialog.setMaterials(copies, formulaFixed, parametersFixed);
    dialog.setSelectionScope(objects, stylesOfRows, &getVal());
    if (dialog.DoModal() != IDOK) return;
    QzArray<JnDbExtCatalogDataGroup> edited;
    dialog.getMaterials(edited);
    for (INT_PTR i = 0; i < targets.GetSize() && i < edited.GetSize(); ++i) {
        if (!formulaFixed && edited[i].getState() == 1 && edited[i].getFormula() != targets[i]->getFormula())
            targets[i]->setFormula(edited[i].getFormula());
        if (!parametersFixed && edited[i].getFormParams() != targets[i]->getFormParams())
            targets[i]->setFormParams(edited[i].getFormParams());
    }
    fillGrid();
    reportChange();
}
