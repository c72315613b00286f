/// \file The object-materials tree grid of the applied-materials page.
#include "ZevaGaebExportUi/JnUiGaebObjectMaterialsTreeGrid.h"

#include "GaebObjectTreeCells.h"
#include "JnUiGaebMaterialTreeGridBaseImpl.h"
#include "ZevaGaebExportUi/GaebUiTexts.h"
#include "ZevaGaebExportUi/JnUiGaebDialogManager.h"
#include "ZevaGaebExportUi/JnUiGaebMatFormDialog.h"
#include "ZevaGaebExportUi/JnUiGaebOutputManager.h"
#include "kvdb/KvDbHostApplicationServices.h"

template class JnUiGaebMaterialTreeGridBase<JnDbSelectionDataObjectType, JnUiGaebObjectMaterialsTreeGrid>;

namespace {
using zeva::gaebui::itemAt;
using Status = JnDbExtCatalogDataStatus;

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

JnUiGaebObjectMaterialsTreeGrid::JnUiGaebObjectMaterialsTreeGrid(unsigned id) : Base(id) { initColumns(); }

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
        row.material =
            zeva::gaebui::ownOrEntryMaterial(row.component->materialArray, entryComponent, path[3], row.inherited);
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

void JnUiGaebObjectMaterialsTreeGrid::cellsOf(const Row& r, zeva::gaebui::MaterialRowCells& cells) {
    cells.nameEditable = JnUiGaebDialogManager::instance()->getMode() != JnUiGaebDialogManager::kBuildingParts;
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
    default: break;
    }
}

double JnUiGaebObjectMaterialsTreeGrid::formulaQuantity(const Row& r) {
    return JnUiGaebOutputManager::instance()->computeMaterialQuantityForObject(r.material, r.object->getId(),
                                                                               r.component->getIndex());
}

bool JnUiGaebObjectMaterialsTreeGrid::canShowSelectedObjects() {
    const QzArray<int> nodes = multiRangeNodes();
    for (INT_PTR i = 0; i < nodes.GetSize(); ++i) {
        const Row r = rowOf(node(nodes[i]));
        if (r.level == kObjectLevel) return r.object->getType() == JnDbSelectionDataObject::kObjectEntry;
    }
    return false;
}

void JnUiGaebObjectMaterialsTreeGrid::appendShownIds(const Row& r, KvDbObjectIdArray& ids) {
    if (r.level == kObjectLevel && r.object->getType() == JnDbSelectionDataObject::kObjectEntry)
        ids.append(r.object->getId());
}

void JnUiGaebObjectMaterialsTreeGrid::OnContextMenu(CWnd* window, CPoint point) {
    showContextMenu(window, point, [this](CMenu& menu) {
        menu.AppendMenu(zeva::gaebui::menuFlags(canShowSelectedObjects()), kShowSelectedObjects,
                        zeva::gaebui::text(5308));
    });
}

// ---- editing

const JnDbTreeItem* JnUiGaebObjectMaterialsTreeGrid::itemOfRow(const Row& r) const {
    return r.level == kStyleLevel       ? static_cast<const JnDbTreeItem*>(r.style)
           : r.level == kObjectLevel    ? static_cast<const JnDbTreeItem*>(r.object)
           : r.level == kComponentLevel ? static_cast<const JnDbTreeItem*>(r.component)
                                        : nullptr;
}

void JnUiGaebObjectMaterialsTreeGrid::takeOver(const Row& r) {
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
}

void JnUiGaebObjectMaterialsTreeGrid::settleOverride(const Row& r) { (void)r.style->checkAndSetOverride(); }

void JnUiGaebObjectMaterialsTreeGrid::FormulaScope::add(const Row& r) {
    objects.Add(r.inherited ? &r.style->objectArray[0] : r.object);
    styles.Add(r.style);
}

void JnUiGaebObjectMaterialsTreeGrid::FormulaScope::applyTo(JnUiGaebMatFormDialog& dialog,
                                                            JnDbSelectionDataObjectType& type) {
    dialog.setSelectionScope(objects, styles, &type);
}
