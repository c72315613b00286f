/// \file The room-material tree grid of the applied-materials pages.
#include "ZevaGaebExportUi/JnUiGaebObjectMaterialsRmmTreeGrid.h"

#include "GaebObjectTreeCells.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "ZevaGaebExportDb/JnDbExtMaterialStyleManager.h"
#include "ZevaGaebExportUi/GaebUiTexts.h"
#include "ZevaGaebExportUi/JnUiGaebDialogManager.h"
#include "ZevaGaebExportUi/JnUiGaebMatFormDialog.h"
#include "ZevaGaebExportUi/JnUiGaebOutputManager.h"
#include "kvdb/KvDbHostApplicationServices.h"

namespace {
using RmmGrid = JnUiGaebObjectMaterialsRmmTreeGrid;
using zeva::gaebui::itemAt;

bool inTheWorkingDrawing(const KvDbObjectId& id) {
    KvDbHostApplicationServices* services = kvdbHostApplicationServices();
    return services == nullptr || id.isNull() || id.database() == services->workingDatabase();
}

// The first object of the first style of the first object type, for a representing object.
const JnDbDataRMMObject* firstObject(const JnDbDataRMMObjectType* type) {
    if (type == nullptr || type->children.GetSize() == 0 || type->children[0].children.GetSize() == 0) return nullptr;
    return &type->children[0].children[0];
}
} // namespace

BEGIN_MESSAGE_MAP(JnUiGaebObjectMaterialsRmmTreeGrid, QzUiTreeGridCtrl)
ON_WM_LBUTTONUP()
ON_COMMAND(JnUiGaebObjectMaterialsRmmTreeGrid::kShowSelectedObjects, showSelectedObjects)
ON_COMMAND(JnUiGaebObjectMaterialsRmmTreeGrid::kRedetectRoomObjects, OnRedetectRoomObjects)
END_MESSAGE_MAP()

JnUiGaebObjectMaterialsRmmTreeGrid::JnUiGaebObjectMaterialsRmmTreeGrid(unsigned id)
    : QzUiTreeGridProperty<JnDbDataRMM>(L"ZevaGaebExportUi", id, 1, 3, 1, 0, CString(), false) {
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

void JnUiGaebObjectMaterialsRmmTreeGrid::initColumns() {
    JnUiGaebDialogManager* dialogs = JnUiGaebDialogManager::instance();
    mQuantityMode = dialogs->getMode() == JnUiGaebDialogManager::kRooms && dialogs->getRoomData() != nullptr;
    mColumns.layout(mQuantityMode);
}

JnUiGaebObjectMaterialsRmmTreeGrid::Row JnUiGaebObjectMaterialsRmmTreeGrid::rowOf(QzTreeGridNode* node) {
    Row r;
    const QzArray<int> path = zeva::gaebui::nodeIndexPath(*this, node);
    const INT_PTR depth = path.GetSize();
    if (depth == 0) return r;
    r.description = itemAt(getVal().children, path[0]);
    if (r.description == nullptr) return r;
    if (depth > 1 && (r.room = itemAt(r.description->children, path[1])) == nullptr) return r;
    if (depth > 2 && (r.quantityType = itemAt(r.room->children, path[2])) == nullptr) return r;
    if (depth > 3 && (r.objectType = itemAt(r.quantityType->children, path[3])) == nullptr) return r;
    if (depth > 4 && (r.style = itemAt(r.objectType->children, path[4])) == nullptr) return r;
    if (depth > 5) {
        if ((r.object = itemAt(r.style->children, path[5])) == nullptr) return r;
        r.objectIndex = path[5];
    }
    const bool mayInherit = mQuantityMode && r.object != nullptr && r.objectIndex >= 1 &&
                            r.object->getChildNumber() == 0 && zeva::gaebui::startsWithStyleEntry(*r.style);
    const JnDbDataRMMSubArea* entryArea = nullptr;
    if (depth > 6) {
        if ((r.subArea = itemAt(r.object->children, path[6])) == nullptr) return r;
        if (mayInherit && path[6] == 0) entryArea = itemAt(r.style->children[0].children, 0);
    }
    if (depth > 7) {
        const int own = static_cast<int>(r.subArea->materialArray.GetSize());
        if (path[7] < own) {
            r.material = &r.subArea->materialArray[path[7]];
        } else if (entryArea != nullptr) {
            r.material = const_cast<JnDbExtCatalogData*>(itemAt(entryArea->materialArray, path[7] - own));
            r.inherited = r.material != nullptr;
        }
        if (r.material == nullptr) return r;
    }
    r.level = static_cast<int>(depth) - 1;
    JnDbDataRMMItem* items[] = {r.description, r.room, r.quantityType, r.objectType, r.style, r.object, r.subArea};
    if (r.level < kMaterialLevel) r.item = items[r.level];

    // The object that stands for the row decides whether it lies in another drawing.
    KvDbObjectId representing;
    switch (r.level) {
    case kDescriptionLevel:
        if (r.description->children.GetSize() > 0) representing = r.description->children[0].getId();
        break;
    case kRoomLevel: representing = r.room->getId(); break;
    case kQuantityTypeLevel:
        if (r.quantityType->children.GetSize() > 0)
            if (const JnDbDataRMMObject* o = firstObject(&r.quantityType->children[0])) representing = o->getId();
        break;
    case kObjectTypeLevel:
        if (const JnDbDataRMMObject* o = firstObject(r.objectType)) representing = o->getId();
        break;
    case kStyleLevel:
        if (r.style->children.GetSize() > 0) representing = r.style->children[0].getId();
        break;
    default: representing = r.object->getId(); break;
    }
    r.otherDrawing = !inTheWorkingDrawing(representing);
    if (r.level < kMaterialLevel) {
        r.hasMaterials = r.item->getChildNumber() >= 1;
        r.overridden = r.item->getStatus().isModified(JnDbExtCatalogDataStatus::kOverridden);
        if (r.level == kObjectLevel) r.inherited = mayInherit && r.style->children[0].getChildNumber() >= 1;
        else if (r.level == kSubAreaLevel)
            r.inherited = entryArea != nullptr && r.subArea->materialArray.GetSize() == 0 &&
                          entryArea->materialArray.GetSize() > 0;
    } else {
        r.hasMaterials = !r.inherited;
        r.overridden = !r.inherited && zeva::gaebui::overriddenState(r.object->getType(), r.material->getState());
    }
    if (r.otherDrawing) r.overridden = false;
    r.editable = r.level == kMaterialLevel && !r.inherited && !r.otherDrawing && r.overridden;
    return r;
}

unsigned JnUiGaebObjectMaterialsRmmTreeGrid::getTreeNodeChildCount(QzTreeGridNode* node) {
    JnDbDataRMM& model = getVal();
    if (node == nullptr || model.children.GetSize() == 0) return 0;
    if (node->level < 0) return static_cast<unsigned>(model.children.GetSize());
    const bool quantity = mQuantityMode;
    mQuantityMode = false; // the own children first; inherited rows are added below
    const Row r = rowOf(node);
    mQuantityMode = quantity;
    if (r.level < 0) return 0;
    switch (r.level) {
    case kDescriptionLevel: return static_cast<unsigned>(r.description->children.GetSize());
    case kRoomLevel: return static_cast<unsigned>(r.room->children.GetSize());
    case kQuantityTypeLevel: return static_cast<unsigned>(r.quantityType->children.GetSize());
    case kObjectTypeLevel: return static_cast<unsigned>(r.objectType->children.GetSize());
    case kStyleLevel: return static_cast<unsigned>(r.style->children.GetSize());
    case kObjectLevel: return static_cast<unsigned>(r.object->children.GetSize());
    case kSubAreaLevel: {
        unsigned count = static_cast<unsigned>(r.subArea->materialArray.GetSize());
        if (mQuantityMode && r.object->getChildNumber() == 0 && r.objectIndex >= 1 && node->indexInParent == 0 &&
            zeva::gaebui::startsWithStyleEntry(*r.style))
            if (const auto* entry = itemAt(r.style->children[0].children, 0))
                count += static_cast<unsigned>(entry->materialArray.GetSize());
        return count;
    }
    default: return 0;
    }
}

void JnUiGaebObjectMaterialsRmmTreeGrid::fillGrid() {
    if (zeva::gaebui::gridHiddenByView(*this)) return;
    if (nodeCount() == 0) (void)expandTreeNode(-1, false);
    const int n = nodeCount();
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
        cells.nameEditable = mode != JnUiGaebDialogManager::kRooms;
        if (r.item != nullptr) {
            cells.treeText = r.item->getName();
            cells.childNumber = r.item->getChildNumber();
        } else {
            const JnDbExtCatalogData* m = r.material;
            cells.m = m;
            cells.objectKind = r.object->getType();
            if (mQuantityMode) {
                if (m->getFormula().IsEmpty()) cells.quantity = m->getQuantity();
                else if (cells.objectKind == 1)
                    cells.quantity = JnUiGaebOutputManager::instance()->computeRoomMaterialQuantityForObject(
                        m, r.object->getId(), r.subArea->getId());
            }
        }
        zeva::gaebui::writeMaterialRow(*this, i + 1, mColumns, cells);
    }
}

bool JnUiGaebObjectMaterialsRmmTreeGrid::afterExpandCollapseTreeItem(const QzCellID&, unsigned, bool restoring) {
    if (!restoring) fillGrid();
    return true;
}

QzArray<int> JnUiGaebObjectMaterialsRmmTreeGrid::selectedRows(bool includeCurrent) const {
    QzArray<int> rows;
    (void)const_cast<RmmGrid*>(this)->getSelectedRows(rows, includeCurrent);
    return rows;
}

QzArray<int> JnUiGaebObjectMaterialsRmmTreeGrid::multiRangeNodes() const {
    QzArray<int> nodes;
    const QzMultiCellRange range = selectedMultiCellRange();
    for (INT_PTR i = 0; i < range.GetSize(); ++i)
        if (range[i] > 0 && node(range[i] - fixedRows()) != nullptr) nodes.Add(range[i] - fixedRows());
    return nodes;
}

CWnd* JnUiGaebObjectMaterialsRmmTreeGrid::sheetWindow() const {
    for (QzUiCompositeProperty* c = getContainer(); c != nullptr; c = c->getContainer())
        if (auto* sheet = dynamic_cast<QzUiPropertySheet*>(c)) return sheet->GetSafeHwnd() != nullptr ? sheet : nullptr;
    return nullptr;
}

void JnUiGaebObjectMaterialsRmmTreeGrid::reportChange() {
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(this, 1);
}

bool JnUiGaebObjectMaterialsRmmTreeGrid::hasSelectedRoom() {
    const QzArray<int> nodes = multiRangeNodes();
    for (INT_PTR i = 0; i < nodes.GetSize(); ++i)
        if (rowOf(node(nodes[i])).level == kRoomLevel) return true;
    return false;
}

bool JnUiGaebObjectMaterialsRmmTreeGrid::canShowSelectedObjects() {
    const QzArray<int> nodes = multiRangeNodes();
    for (INT_PTR i = 0; i < nodes.GetSize(); ++i) {
        const Row r = rowOf(node(nodes[i]));
        if (r.level == kRoomLevel) return true;
        if ((r.level == kObjectLevel || r.level == kSubAreaLevel) && r.object->getType() == 1) return true;
    }
    return false;
}

void JnUiGaebObjectMaterialsRmmTreeGrid::showSelectedObjects() {
    QzUiPropertySheet* sheet = nullptr;
    for (QzUiCompositeProperty* c = getContainer(); c != nullptr && sheet == nullptr; c = c->getContainer())
        sheet = dynamic_cast<QzUiPropertySheet*>(c);
    if (sheet != nullptr) sheet->displayDialog(false);
    KvDbObjectIdArray ids;
    const QzArray<int> nodes = multiRangeNodes();
    for (INT_PTR i = 0; i < nodes.GetSize(); ++i) {
        const Row r = rowOf(node(nodes[i]));
        if (r.level == kRoomLevel) ids.append(r.room->getId());
        else if (r.level == kObjectLevel && r.object->getType() == 1) ids.append(r.object->getId());
        else if (r.level == kSubAreaLevel && r.object->getType() == 1) ids.append(r.subArea->getId());
    }
    JnUiGaebDialogManager::instance()->showObjects(ids);
    if (sheet != nullptr) sheet->displayDialog(true);
}

void JnUiGaebObjectMaterialsRmmTreeGrid::redetectRoomObjects(bool selectedOnly) {
    JnDbDataRMM& model = getVal();
    if (selectedOnly) {
        const QzArray<int> nodes = multiRangeNodes();
        for (INT_PTR i = 0; i < nodes.GetSize(); ++i) {
            const Row r = rowOf(node(nodes[i]));
            if (r.level == kRoomLevel) r.room->setStatus(JnDbExtCatalogDataStatus::kSelected, true, false);
        }
    } else {
        for (INT_PTR d = 0; d < model.children.GetSize(); ++d)
            for (INT_PTR k = 0; k < model.children[d].children.GetSize(); ++k)
                model.children[d].children[k].setStatus(JnDbExtCatalogDataStatus::kSelected, true, false);
    }
    model.detectObjects();
}

void JnUiGaebObjectMaterialsRmmTreeGrid::updatePageButtons() {
    QzUiCompositeProperty* page = getContainer();
    if (page == nullptr) return;
    auto enable = [page](unsigned id, bool on) {
        auto* button = dynamic_cast<QzUiButton*>(page->getProperty(id));
        if (button != nullptr && button->GetSafeHwnd() != nullptr) button->EnableWindow(on ? TRUE : FALSE);
    };
    enable(1046, getVal().children.GetSize() > 0);
    enable(1044, canShowSelectedObjects());
}

void JnUiGaebObjectMaterialsRmmTreeGrid::OnLButtonUp(UINT flags, CPoint point) {
    QzUiTreeGridCtrl::OnLButtonUp(flags, point);
    updatePageButtons();
}

void JnUiGaebObjectMaterialsRmmTreeGrid::OnContextMenu(CWnd* window, CPoint point) {
    QzUiTreeGridCtrl::OnContextMenu(window, point);
    CMenu* menu = contextMenu();
    if (menu == nullptr) return;
    if (menu->GetMenuItemCount() > 0) menu->AppendMenu(MF_SEPARATOR);
    menu->AppendMenu(zeva::gaebui::menuFlags(canShowSelectedObjects()), kShowSelectedObjects, zeva::gaebui::text(5308));
    if (!mQuantityMode)
        menu->AppendMenu(zeva::gaebui::menuFlags(hasSelectedRoom()), kRedetectRoomObjects, zeva::gaebui::text(5374));
    menu->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
}

// ---- editing

void JnUiGaebObjectMaterialsRmmTreeGrid::resetRowMaterials(QzTreeGridNode* node, JnDbDataRMM& model) {
    if (node == nullptr) return;
    QzArray<int> path;
    path.Add(node->indexInParent);
    for (QzTreeGridNode* up = node->parent; up != nullptr && up->level >= 0 && path.GetSize() < 8; up = up->parent)
        path.Add(up->indexInParent);
    JnDbMatToEquivalentMatsPairs pairs;
    JnDbExtMaterialStyleManager::instance().updateExternalMaterials(path, model, pairs);
    zeva::gaebui::settleEquivalents(pairs);
}

bool JnUiGaebObjectMaterialsRmmTreeGrid::afterEndInPlaceEdit(const QzCellID& cell, UINT key) {
    if (cell.row < 1) return false;
    if (cell.col == mColumns.override_) {
        const bool takeOver = itemImage(cell) == zeva::gaebui::kAutomaticImage;
        CWnd* parent = sheetWindow();
        bool confirmed = false;
        const QzArray<int> rows = selectedRows(true);
        for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
            QzTreeGridNode* n = node(rows[i]);
            const Row r = rowOf(n);
            if (r.level < 0) continue;
            if (r.level == kMaterialLevel && (r.inherited || r.otherDrawing)) continue;
            if (r.item != nullptr && r.item->getChildNumber() == 0) continue;
            if (takeOver) {
                switch (r.level) {
                case kDescriptionLevel: r.description->setOverride(); break;
                case kRoomLevel: r.room->setOverride(); break;
                case kQuantityTypeLevel: r.quantityType->setOverride(); break;
                case kObjectTypeLevel: r.objectType->setOverride(); break;
                case kStyleLevel: r.style->setOverride(); break;
                case kObjectLevel: r.object->setOverride(); break;
                case kSubAreaLevel: r.subArea->setOverride(r.object->getType() == 1 ? 4 : 3); break;
                default:
                    r.material->setState(zeva::gaebui::takenOverState(r.object->getType(), r.material->getState()));
                    break;
                }
            } else {
                if (!confirmed) {
                    if (!JnUiGaebDialogManager::instance()->confirmChange(parent != nullptr ? parent->GetSafeHwnd()
                                                                                            : nullptr))
                        break;
                    confirmed = true;
                }
                resetRowMaterials(n, getVal());
            }
            (void)r.description->checkAndSetOverride();
        }
    } else if (cell.col == mColumns.description && rowOf(nodeOfRow(cell.row)).level == kMaterialLevel) {
        return editDescription(rowOf(nodeOfRow(cell.row)));
    }
    if (!QzUiTreeGridProperty<JnDbDataRMM>::afterEndInPlaceEdit(cell, key)) return false;
    if (cell.col > mColumns.tree) reportChange();
    return true;
}

bool JnUiGaebObjectMaterialsRmmTreeGrid::editDescription(const Row& focus) {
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
    (void)QzUiTreeGridProperty<JnDbDataRMM>::afterEndInPlaceEdit(cell, 0);
    if (!shown) return false;
    fillGrid();
    if (GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return true;
}

void JnUiGaebObjectMaterialsRmmTreeGrid::readGrid(CDataExchange* pDX) {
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

void JnUiGaebObjectMaterialsRmmTreeGrid::getComboBoxItems(CStringArray& items) const {
    const QzCellID focus = currentCell();
    const Row r = const_cast<RmmGrid*>(this)->rowOf(nodeOfRow(focus.row));
    if (r.level != kMaterialLevel || r.inherited) return;
    zeva::gaebui::materialComboItems(mColumns, focus.col, JnDbExtCatalogData(*r.material), items);
}

void JnUiGaebObjectMaterialsRmmTreeGrid::callButtonDialog(CWnd*) {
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
    QzArray<JnDbDataRMMSubArea*> areas;
    QzArray<JnDbDataRMMObject*> objects;
    QzArray<JnDbDataRMMStyle*> styles;
    QzArray<JnDbDataRMMObjectType*> types;
    QzArray<JnDbDataRMMQuantityType*> quantities;
    QzArray<JnDbDataRMMRoom*> rooms;
    QzArray<JnDbDataRMMRoomDescription*> descriptions;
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
        JnDbDataRMMObject* object = r.inherited ? &r.style->children[0] : r.object;
        areas.Add(r.inherited ? &object->children[0] : r.subArea);
        objects.Add(object);
        styles.Add(r.style);
        types.Add(r.objectType);
        quantities.Add(r.quantityType);
        rooms.Add(r.room);
        descriptions.Add(r.description);
    }
    const bool formulaFixed = !focusRow.editable;
    const bool parametersFixed = focusRow.otherDrawing;
    JnUiGaebMatFormDialog dialog(parent);
    dialog.setMaterials(copies, formulaFixed, parametersFixed);
    dialog.setRoomModelScope(areas, objects, styles, types, quantities, rooms, descriptions, &getVal());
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
