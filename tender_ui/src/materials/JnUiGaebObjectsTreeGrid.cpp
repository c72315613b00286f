/// \file The building-part tree grid of the apply page.
#include "ZevaGaebExportUi/JnUiGaebObjectsTreeGrid.h"

#include "GaebObjectTreeCells.h"
#include "JnUiGaebObjectTreeGridBaseImpl.h"
#include "ZevaGaebExportUi/GaebUiTexts.h"
#include "ZevaGaebExportUi/JnUiGaebDialogManager.h"

template class JnUiGaebObjectTreeGridBase<JnDbSelectionData_, JnUiGaebObjectsTreeGrid>;

namespace {
using Status = JnDbExtCatalogDataStatus;

bool hasStyleEntry(const JnDbSelectionDataStyle& style) {
    return style.objectArray.GetSize() > 0 && style.objectArray[0].getType() == JnDbSelectionDataObject::kStyleEntry;
}

} // namespace

BEGIN_MESSAGE_MAP(JnUiGaebObjectsTreeGrid, QzUiTreeGridCtrl)
ON_COMMAND(JnUiGaebObjectsTreeGrid::kShowObjects, OnShowObjects)
ON_COMMAND(JnUiGaebObjectsTreeGrid::kDeleteMaterials, OnDeleteMaterials)
ON_COMMAND(JnUiGaebObjectsTreeGrid::kShowMaterialObjects, OnShowMaterialObjects)
ON_COMMAND(JnUiGaebObjectsTreeGrid::kShowObjectsWithoutMaterial, OnShowObjectsWithoutMaterial)
ON_COMMAND(JnUiGaebObjectsTreeGrid::kShowObjectsWithMaterial, OnShowObjectsWithMaterial)
ON_COMMAND(JnUiGaebObjectsTreeGrid::kCopyStyleMaterialsToObjects, OnCopyStyleMaterialsToObjects)
ON_COMMAND(JnUiGaebObjectsTreeGrid::kRemoveStyleMaterialsFromObjects, OnRemoveStyleMaterialsFromObjects)
ON_COMMAND(JnUiGaebObjectsTreeGrid::kTakeStyleMaterials, OnTakeStyleMaterials)
ON_COMMAND(JnUiGaebObjectsTreeGrid::kRemoveStyleMaterials, OnRemoveStyleMaterials)
END_MESSAGE_MAP()

JnUiGaebObjectsTreeGrid::JnUiGaebObjectsTreeGrid(unsigned id) : Base(id) {}

JnUiGaebObjectsTreeGrid::NodeItems JnUiGaebObjectsTreeGrid::itemsOf(QzTreeGridNode* node) {
    NodeItems items;
    const QzArray<int> path = zeva::gaebui::nodeIndexPath(*this, node);
    if (path.IsEmpty()) return items;
    items.level = static_cast<int>(path.GetSize()) - 1;
    items.type = zeva::gaebui::itemAt(getVal().objectTypeArray, path[0]);
    if (items.type != nullptr && path.GetSize() > 1)
        items.style = zeva::gaebui::itemAt(items.type->styleArray, path[1]);
    if (items.style != nullptr && path.GetSize() > 2)
        items.object = zeva::gaebui::itemAt(items.style->objectArray, path[2]);
    if (items.object != nullptr && path.GetSize() > 3)
        items.component = zeva::gaebui::itemAt(items.object->componentArray, path[3]);
    if (items.component != nullptr && path.GetSize() > 4)
        items.material = zeva::gaebui::itemAt(items.component->materialArray, path[4]);
    return items;
}

unsigned JnUiGaebObjectsTreeGrid::getTreeNodeChildCount(QzTreeGridNode* node) {
    if (node == nullptr) return 0;
    if (node->level < 0) return static_cast<unsigned>(getVal().objectTypeArray.GetSize());
    const NodeItems items = itemsOf(node);
    switch (items.level) {
    case kObjectTypeLevel: return items.type != nullptr ? static_cast<unsigned>(items.type->styleArray.GetSize()) : 0u;
    case kStyleLevel: return items.style != nullptr ? static_cast<unsigned>(items.style->objectArray.GetSize()) : 0u;
    case kObjectLevel:
        return items.object != nullptr ? static_cast<unsigned>(items.object->componentArray.GetSize()) : 0u;
    case kComponentLevel:
        return items.component != nullptr ? static_cast<unsigned>(items.component->materialArray.GetSize()) : 0u;
    default: return 0;
    }
}

void JnUiGaebObjectsTreeGrid::deleteMarked() {
    // Always 0: it only marks the ticked entries.
    (void)getVal().markForDelete();
    refillAndMarkDirty();
}

void JnUiGaebObjectsTreeGrid::refillAndMarkDirty() {
    fillGrid();
    markApplyPageDirty();
}

void JnUiGaebObjectsTreeGrid::OnContextMenu(CWnd* window, CPoint point) {
    showContextMenu(window, point, [this](CMenu& menu) {
        const QzArray<int> rows = selectedRows();
        if (rows.GetSize() == 0) return;
        bool showable = false, materials = false;
        for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
            const NodeItems items = itemsOf(node(rows[i]));
            if (items.level == kObjectLevel && items.object != nullptr) showable = true;
            if (items.level == kMaterialLevel && items.material != nullptr) {
                materials = true;
                if (items.object->getType() == JnDbSelectionDataObject::kObjectEntry) showable = true;
            }
        }
        // Style entries only, or drawing objects only: decided from the last row up.
        bool styleEntries = false, drawingObjects = false;
        for (INT_PTR i = rows.GetSize() - 1; i >= 0 && !(styleEntries && drawingObjects); --i) {
            const NodeItems items = itemsOf(node(rows[i]));
            if (items.level != kObjectLevel || items.object == nullptr || !hasStyleEntry(*items.style)) {
                styleEntries = drawingObjects = false;
                break;
            }
            if (items.object->getType() == JnDbSelectionDataObject::kStyleEntry) styleEntries = true;
            if (items.object->getType() == JnDbSelectionDataObject::kObjectEntry) drawingObjects = true;
        }
        if (styleEntries && drawingObjects) styleEntries = drawingObjects = false;

        using zeva::gaebui::text;
        menu.AppendMenu(zeva::gaebui::menuFlags(showable), kShowObjects, text(5308));
        menu.AppendMenu(zeva::gaebui::menuFlags(materials), kDeleteMaterials, text(5309));
        menu.AppendMenu(MF_SEPARATOR);
        appendMaterialItems(menu, rows, styleEntries, drawingObjects);
    });
}

void JnUiGaebObjectsTreeGrid::OnShowObjects() {
    withSheetHidden([this] {
        KvDbObjectIdArray ids;
        const QzArray<int> rows = selectedRows();
        for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
            const NodeItems items = itemsOf(node(rows[i]));
            if ((items.level == kObjectLevel && items.object != nullptr) ||
                (items.level == kMaterialLevel && items.material != nullptr))
                ids.append(items.object->getId());
        }
        JnUiGaebDialogManager::instance()->showObjects(ids);
    });
}

void JnUiGaebObjectsTreeGrid::OnDeleteMaterials() {
    tickSelectedMaterials();
    deleteMarked();
}

void JnUiGaebObjectsTreeGrid::OnShowMaterialObjects() {
    const QzArray<int> rows = selectedRows();
    if (rows.GetSize() != 1) return;
    withSheetHidden([this, &rows] {
        JnDbExtCatalogData material;
        const NodeItems items = itemsOf(node(rows[0]));
        if (items.material != nullptr) material = *items.material;
        JnDbSelectionData_ drawing;
        drawing.init(nullptr, nullptr);
        KvDbObjectIdArray ids;
        // Always 0: the list is the answer.
        (void)drawing.getAllEntities(ids, material);
        JnUiGaebDialogManager::instance()->isolateObjects(ids, zeva::gaebui::text(5310));
    });
}

void JnUiGaebObjectsTreeGrid::isolateByMaterials(bool withoutMaterials) {
    withSheetHidden([withoutMaterials] {
        JnDbSelectionData_ drawing;
        drawing.init(nullptr, nullptr);
        KvDbObjectIdArray ids;
        // Always 0: the list is the answer.
        (void)drawing.getAllEntities(ids, withoutMaterials);
        JnUiGaebDialogManager::instance()->isolateObjects(ids, zeva::gaebui::text(withoutMaterials ? 5311 : 5312));
    });
}

// The tree's flag decides, as in the catalogue grid: 15 shows the objects the flag true
// collects (without materials of their own or of their style), 16 the others.
void JnUiGaebObjectsTreeGrid::OnShowObjectsWithoutMaterial() { isolateByMaterials(true); }

void JnUiGaebObjectsTreeGrid::OnShowObjectsWithMaterial() { isolateByMaterials(false); }

void JnUiGaebObjectsTreeGrid::OnCopyStyleMaterialsToObjects() {
    if (selectedRows().IsEmpty()) return;
    JnDbSelectionData_& tree = getVal();
    tree.setStatus(Status::kSelected, false, true);
    JnDbMatToEquivalentMatsPairs pairs;
    forSelectedStyleEntries([&pairs](QzArray<JnDbSelectionDataObject>& objects) {
        for (INT_PTR j = 1; j < objects.GetSize(); ++j) {
            objects[j].assignFrom(objects[0], pairs);
            objects[j].setStatus(Status::kSelected, true, true);
        }
    });
    zeva::gaebui::resolveConflicts(pairs);
    tree.sort();
    (void)tree.calculateSelectedChildNumber(false, false);
    expandToSelected();
    tree.setStatus(Status::kSelected, false, true);
    expandRemembered();
    refillAndMarkDirty();
}

void JnUiGaebObjectsTreeGrid::OnRemoveStyleMaterialsFromObjects() {
    if (selectedRows().IsEmpty()) return;
    forSelectedStyleEntries([](QzArray<JnDbSelectionDataObject>& objects) {
        for (INT_PTR j = 1; j < objects.GetSize(); ++j) objects[j].removeFound(objects[0]);
    });
    refillAndMarkDirty();
}

void JnUiGaebObjectsTreeGrid::OnTakeStyleMaterials() {
    if (selectedRows().IsEmpty()) return;
    JnDbMatToEquivalentMatsPairs pairs;
    forSelectedObjectsOfEntryStyles([&pairs](JnDbSelectionDataObject& object, const JnDbSelectionDataObject& entry) {
        object.assignFrom(entry, pairs);
    });
    zeva::gaebui::resolveConflicts(pairs);
    getVal().sort();
    refillAndMarkDirty();
}

void JnUiGaebObjectsTreeGrid::OnRemoveStyleMaterials() {
    if (selectedRows().IsEmpty()) return;
    forSelectedObjectsOfEntryStyles(
        [](JnDbSelectionDataObject& object, const JnDbSelectionDataObject& entry) { object.removeFound(entry); });
    refillAndMarkDirty();
}
