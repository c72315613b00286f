/// \file The room tree grid of the apply page.
#include "ZevaGaebExportUi/JnUiGaebObjectsTreeGridRMM.h"

#include "GaebObjectTreeCells.h"
#include "JnUiGaebObjectTreeGridBaseImpl.h"
#include "ZevaGaebExportUi/GaebUiTexts.h"
#include "ZevaGaebExportUi/JnUiGaebDialogManager.h"

template class JnUiGaebObjectTreeGridBase<JnDbDataRMM, JnUiGaebObjectsTreeGridRMM>;

namespace {
using Status = JnDbExtCatalogDataStatus;
} // namespace

BEGIN_MESSAGE_MAP(JnUiGaebObjectsTreeGridRMM, QzUiTreeGridCtrl)
ON_COMMAND(JnUiGaebObjectsTreeGridRMM::kHighlightObjects, OnHighlightObjects)
ON_COMMAND(JnUiGaebObjectsTreeGridRMM::kRemoveMaterials, OnRemoveMaterials)
ON_COMMAND(JnUiGaebObjectsTreeGridRMM::kShowMaterialObjects, OnShowMaterialObjects)
ON_COMMAND(JnUiGaebObjectsTreeGridRMM::kShowObjectsWithoutMaterial, OnShowObjectsWithoutMaterial)
ON_COMMAND(JnUiGaebObjectsTreeGridRMM::kShowObjectsWithMaterial, OnShowObjectsWithMaterial)
ON_COMMAND(JnUiGaebObjectsTreeGridRMM::kCopyStyleMaterialsToAll, OnCopyStyleMaterialsToAll)
ON_COMMAND(JnUiGaebObjectsTreeGridRMM::kRemoveStyleMaterialsFromAll, OnRemoveStyleMaterialsFromAll)
ON_COMMAND(JnUiGaebObjectsTreeGridRMM::kCopyStyleMaterialsToSelected, OnCopyStyleMaterialsToSelected)
ON_COMMAND(JnUiGaebObjectsTreeGridRMM::kRemoveStyleMaterialsFromSelected, OnRemoveStyleMaterialsFromSelected)
ON_COMMAND(JnUiGaebObjectsTreeGridRMM::kDetectObjects, OnDetectObjects)
END_MESSAGE_MAP()

JnUiGaebObjectsTreeGridRMM::JnUiGaebObjectsTreeGridRMM(unsigned id) : Base(id) {}

JnUiGaebObjectsTreeGridRMM::NodeItems JnUiGaebObjectsTreeGridRMM::itemsOf(QzTreeGridNode* node) {
    NodeItems items;
    const QzArray<int> path = zeva::gaebui::nodeIndexPath(*this, node);
    if (path.IsEmpty()) return items;
    const INT_PTR depth = path.GetSize();
    items.level = static_cast<int>(depth) - 1;
    items.description = zeva::gaebui::itemAt(getVal().children, path[0]);
    if (items.description != nullptr && depth > 1)
        items.room = zeva::gaebui::itemAt(items.description->children, path[1]);
    if (items.room != nullptr && depth > 2) items.quantityType = zeva::gaebui::itemAt(items.room->children, path[2]);
    if (items.quantityType != nullptr && depth > 3)
        items.objectType = zeva::gaebui::itemAt(items.quantityType->children, path[3]);
    if (items.objectType != nullptr && depth > 4)
        items.style = zeva::gaebui::itemAt(items.objectType->children, path[4]);
    if (items.style != nullptr && depth > 5) items.object = zeva::gaebui::itemAt(items.style->children, path[5]);
    if (items.object != nullptr && depth > 6) items.subArea = zeva::gaebui::itemAt(items.object->children, path[6]);
    if (items.subArea != nullptr && depth > 7)
        items.material = zeva::gaebui::itemAt(items.subArea->materialArray, path[7]);
    return items;
}

unsigned JnUiGaebObjectsTreeGridRMM::getTreeNodeChildCount(QzTreeGridNode* node) {
    if (node == nullptr) return 0;
    if (node->level < 0) return static_cast<unsigned>(getVal().children.GetSize());
    const NodeItems items = itemsOf(node);
    auto count = [](const auto* item) {
        return item != nullptr ? static_cast<unsigned>(item->children.GetSize()) : 0u;
    };
    switch (items.level) {
    case kDescriptionLevel: return count(items.description);
    case kRoomLevel: return count(items.room);
    case kQuantityTypeLevel: return count(items.quantityType);
    case kObjectTypeLevel: return count(items.objectType);
    case kStyleLevel: return count(items.style);
    case kObjectLevel: return count(items.object);
    case kSubAreaLevel:
        return items.subArea != nullptr ? static_cast<unsigned>(items.subArea->materialArray.GetSize()) : 0u;
    default: return 0;
    }
}

void JnUiGaebObjectsTreeGridRMM::refreshAndMarkDirty() {
    rebuildTree(true, false);
    markApplyPageDirty();
}

void JnUiGaebObjectsTreeGridRMM::markTickedForRemoval() {
    // Always 0: it only marks the ticked entries.
    (void)getVal().markForDelete();
    refreshAndMarkDirty();
}

void JnUiGaebObjectsTreeGridRMM::detectRoomObjects(bool selectedOnly) {
    JnDbDataRMM& model = getVal();
    if (selectedOnly) {
        const QzArray<int> rows = selectedRows();
        for (INT_PTR i = rows.GetSize() - 1; i >= 0; --i) {
            QzTreeGridNode* n = node(rows[i]);
            if (n == nullptr || n->parent == nullptr || n->level != kRoomLevel) continue;
            const NodeItems items = itemsOf(n);
            if (items.room != nullptr) items.room->setStatus(Status::kSelected, true, false);
        }
    } else {
        for (INT_PTR d = 0; d < model.children.GetSize(); ++d)
            for (INT_PTR r = 0; r < model.children[d].children.GetSize(); ++r)
                model.children[d].children[r].setStatus(Status::kSelected, true, false);
    }
    model.detectObjects();
}

QzArray<int> JnUiGaebObjectsTreeGridRMM::multiRangeNodes() {
    QzArray<int> nodes;
    const QzMultiCellRange range = selectedMultiCellRange();
    for (INT_PTR i = 0; i < range.GetSize(); ++i)
        if (range[i] > 0 && range[i] <= nodeCount()) nodes.Add(range[i] - fixedRows());
    return nodes;
}

bool JnUiGaebObjectsTreeGridRMM::hasHighlightableSelection() {
    const QzArray<int> nodes = multiRangeNodes();
    for (INT_PTR i = 0; i < nodes.GetSize(); ++i) {
        QzTreeGridNode* n = node(nodes[i]);
        const NodeItems items = itemsOf(n);
        if (items.level == kRoomLevel && items.room != nullptr && n->parent != nullptr) return true;
        if (items.level == kObjectLevel && items.object != nullptr && items.object->getType() == kDrawingObject)
            return true;
        if (items.level == kSubAreaLevel && items.subArea != nullptr && items.object->getType() == kDrawingObject)
            return true;
    }
    return false;
}

bool JnUiGaebObjectsTreeGridRMM::hasSelectedMaterial() {
    const QzArray<int> rows = selectedRows();
    for (INT_PTR i = 0; i < rows.GetSize(); ++i)
        if (itemsOf(node(rows[i])).material != nullptr) return true;
    return false;
}

bool JnUiGaebObjectsTreeGridRMM::hasSelectedRoom() {
    const QzArray<int> rows = selectedRows();
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
        const NodeItems items = itemsOf(node(rows[i]));
        if (items.level == kRoomLevel && items.room != nullptr) return true;
    }
    return false;
}

void JnUiGaebObjectsTreeGridRMM::classifySelectedObjects(bool& singleObjects, bool& styleEntries) {
    singleObjects = styleEntries = false;
    const QzArray<int> rows = selectedRows();
    for (INT_PTR i = rows.GetSize() - 1; i >= 0 && !(singleObjects && styleEntries); --i) {
        const NodeItems items = itemsOf(node(rows[i]));
        if (items.level != kObjectLevel || items.object == nullptr) {
            singleObjects = styleEntries = false;
            return;
        }
        if (zeva::gaebui::startsWithStyleEntry(*items.style) && items.object->getType() == kDrawingObject)
            singleObjects = true;
        if (items.object->getType() == kStyleEntry) styleEntries = true;
    }
}

void JnUiGaebObjectsTreeGridRMM::OnContextMenu(CWnd* window, CPoint point) {
    showContextMenu(window, point, [this](CMenu& menu) {
        const QzArray<int> rows = selectedRows();
        if (rows.GetSize() == 0) return;
        bool singleObjects = false, styleEntries = false;
        classifySelectedObjects(singleObjects, styleEntries);
        if (singleObjects && styleEntries) singleObjects = styleEntries = false;

        using zeva::gaebui::text;
        menu.AppendMenu(zeva::gaebui::menuFlags(hasHighlightableSelection()), kHighlightObjects, text(5308));
        menu.AppendMenu(zeva::gaebui::menuFlags(hasSelectedMaterial()), kRemoveMaterials, text(5309));
        menu.AppendMenu(MF_SEPARATOR);
        menu.AppendMenu(zeva::gaebui::menuFlags(hasSelectedRoom()), kDetectObjects, text(5374));
        menu.AppendMenu(MF_SEPARATOR);
        appendMaterialItems(menu, rows, styleEntries, singleObjects);
    });
}

void JnUiGaebObjectsTreeGridRMM::OnHighlightObjects() {
    QzUiCompositeProperty* page = getContainer();
    auto* sheet = dynamic_cast<QzUiPropertySheet*>(page != nullptr ? page->getContainer() : nullptr);
    if (sheet == nullptr) return;
    sheet->displayDialog(false);
    KvDbObjectIdArray ids;
    const QzArray<int> nodes = multiRangeNodes();
    for (INT_PTR i = 0; i < nodes.GetSize(); ++i) {
        QzTreeGridNode* n = node(nodes[i]);
        const NodeItems items = itemsOf(n);
        if (items.level == kRoomLevel && items.room != nullptr && n->parent != nullptr) ids.append(items.room->getId());
        else if (items.level == kObjectLevel && items.object != nullptr && items.object->getType() == kDrawingObject)
            ids.append(items.object->getId());
        else if (items.level == kSubAreaLevel && items.subArea != nullptr && items.object->getType() == kDrawingObject)
            ids.append(items.subArea->getId());
    }
    JnUiGaebDialogManager::instance()->showObjects(ids);
    sheet->displayDialog(true);
}

void JnUiGaebObjectsTreeGridRMM::OnRemoveMaterials() {
    tickSelectedMaterials();
    markTickedForRemoval();
}

void JnUiGaebObjectsTreeGridRMM::OnShowMaterialObjects() {
    const QzArray<int> rows = selectedRows();
    if (rows.GetSize() != 1) return;
    withSheetHidden([this, &rows] {
        const NodeItems items = itemsOf(node(rows[0]));
        if (items.level != kMaterialLevel || items.material == nullptr) return;
        const JnDbExtCatalogData material = *items.material;
        KvDbObjectIdArray ids;
        // Always 0: the list is the answer.
        (void)getVal().getAllEntities(ids, material);
        JnUiGaebDialogManager::instance()->isolateObjects(ids, zeva::gaebui::text(5310));
    });
}

void JnUiGaebObjectsTreeGridRMM::isolateByMaterials(bool withoutMaterials) {
    withSheetHidden([this, withoutMaterials] {
        KvDbObjectIdArray ids;
        // Always 0: the list is the answer.
        (void)getVal().getAllEntities(ids, withoutMaterials);
        JnUiGaebDialogManager::instance()->isolateObjects(ids, zeva::gaebui::text(withoutMaterials ? 5311 : 5312));
    });
}

void JnUiGaebObjectsTreeGridRMM::OnShowObjectsWithoutMaterial() { isolateByMaterials(true); }

void JnUiGaebObjectsTreeGridRMM::OnShowObjectsWithMaterial() { isolateByMaterials(false); }

void JnUiGaebObjectsTreeGridRMM::OnCopyStyleMaterialsToAll() {
    if (selectedRows().IsEmpty()) return;
    JnDbDataRMM& model = getVal();
    JnDbMatToEquivalentMatsPairs pairs;
    model.setStatus(Status::kSelected, false, true);
    forSelectedStyleEntries([&pairs](QzArray<JnDbDataRMMObject>& objects) {
        for (INT_PTR j = 1; j < objects.GetSize(); ++j) {
            objects[j].assignFrom(objects[0], pairs);
            objects[j].setStatus(Status::kSelected, true, true);
        }
    });
    zeva::gaebui::resolveConflicts(pairs);
    (void)model.calculateSelectedChildNumber(false);
    expandTickedBranches();
    model.setStatus(Status::kSelected, false, true);
    reexpandTickedBranches();
    refreshAndMarkDirty();
}

void JnUiGaebObjectsTreeGridRMM::OnRemoveStyleMaterialsFromAll() {
    forSelectedStyleEntries([](QzArray<JnDbDataRMMObject>& objects) {
        for (INT_PTR j = 1; j < objects.GetSize(); ++j) objects[j].removeFound(objects[0]);
    });
    refreshAndMarkDirty();
}

void JnUiGaebObjectsTreeGridRMM::OnCopyStyleMaterialsToSelected() {
    JnDbMatToEquivalentMatsPairs pairs;
    forSelectedObjectsOfEntryStyles(
        [&pairs](JnDbDataRMMObject& object, const JnDbDataRMMObject& entry) { object.assignFrom(entry, pairs); });
    zeva::gaebui::resolveConflicts(pairs);
    refreshAndMarkDirty();
}

void JnUiGaebObjectsTreeGridRMM::OnRemoveStyleMaterialsFromSelected() {
    forSelectedObjectsOfEntryStyles(
        [](JnDbDataRMMObject& object, const JnDbDataRMMObject& entry) { object.removeFound(entry); });
    refreshAndMarkDirty();
}

void JnUiGaebObjectsTreeGridRMM::OnDetectObjects() {
    detectRoomObjects(true);
    fillGrid();
}
