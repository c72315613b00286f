/// \file The room-material tree grid of the applied-materials pages.
#include "ZevaGaebExportUi/JnUiGaebObjectMaterialsRmmTreeGrid.h"

#include "GaebObjectTreeCells.h"
#include "JnUiGaebMaterialTreeGridBaseImpl.h"
#include "ZevaGaebExportUi/GaebUiTexts.h"
#include "ZevaGaebExportUi/JnUiGaebDialogManager.h"
#include "ZevaGaebExportUi/JnUiGaebMatFormDialog.h"
#include "ZevaGaebExportUi/JnUiGaebOutputManager.h"
#include "kvdb/KvDbHostApplicationServices.h"

template class JnUiGaebMaterialTreeGridBase<JnDbDataRMM, JnUiGaebObjectMaterialsRmmTreeGrid>;

namespace {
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

JnUiGaebObjectMaterialsRmmTreeGrid::JnUiGaebObjectMaterialsRmmTreeGrid(unsigned id) : Base(id) { initColumns(); }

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
        r.material = zeva::gaebui::ownOrEntryMaterial(r.subArea->materialArray, entryArea, path[7], r.inherited);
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

void JnUiGaebObjectMaterialsRmmTreeGrid::cellsOf(const Row& r, zeva::gaebui::MaterialRowCells& cells) {
    cells.nameEditable = JnUiGaebDialogManager::instance()->getMode() != JnUiGaebDialogManager::kRooms;
    if (r.item == nullptr) return;
    cells.treeText = r.item->getName();
    cells.childNumber = r.item->getChildNumber();
}

double JnUiGaebObjectMaterialsRmmTreeGrid::formulaQuantity(const Row& r) {
    return JnUiGaebOutputManager::instance()->computeRoomMaterialQuantityForObject(r.material, r.object->getId(),
                                                                                   r.subArea->getId());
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
        if ((r.level == kObjectLevel || r.level == kSubAreaLevel) && r.object->getType() == kDrawingObject) return true;
    }
    return false;
}

void JnUiGaebObjectMaterialsRmmTreeGrid::appendShownIds(const Row& r, KvDbObjectIdArray& ids) {
    if (r.level == kRoomLevel) ids.append(r.room->getId());
    else if (r.level == kObjectLevel && r.object->getType() == kDrawingObject) ids.append(r.object->getId());
    else if (r.level == kSubAreaLevel && r.object->getType() == kDrawingObject) ids.append(r.subArea->getId());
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

void JnUiGaebObjectMaterialsRmmTreeGrid::OnContextMenu(CWnd* window, CPoint point) {
    showContextMenu(window, point, [this](CMenu& menu) {
        menu.AppendMenu(zeva::gaebui::menuFlags(canShowSelectedObjects()), kShowSelectedObjects,
                        zeva::gaebui::text(5308));
        if (!mQuantityMode)
            menu.AppendMenu(zeva::gaebui::menuFlags(hasSelectedRoom()), kRedetectRoomObjects, zeva::gaebui::text(5374));
    });
}

// ---- editing

void JnUiGaebObjectMaterialsRmmTreeGrid::takeOver(const Row& r) {
    switch (r.level) {
    case kDescriptionLevel: r.description->setOverride(); break;
    case kRoomLevel: r.room->setOverride(); break;
    case kQuantityTypeLevel: r.quantityType->setOverride(); break;
    case kObjectTypeLevel: r.objectType->setOverride(); break;
    case kStyleLevel: r.style->setOverride(); break;
    case kObjectLevel: r.object->setOverride(); break;
    case kSubAreaLevel: r.subArea->setOverride(r.object->getType() == kDrawingObject ? 4 : 3); break;
    default: r.material->setState(zeva::gaebui::takenOverState(r.object->getType(), r.material->getState())); break;
    }
}

void JnUiGaebObjectMaterialsRmmTreeGrid::settleOverride(const Row& r) { (void)r.description->checkAndSetOverride(); }

void JnUiGaebObjectMaterialsRmmTreeGrid::FormulaScope::add(const Row& r) {
    JnDbDataRMMObject* object = r.inherited ? &r.style->children[0] : r.object;
    areas.Add(r.inherited ? &object->children[0] : r.subArea);
    objects.Add(object);
    styles.Add(r.style);
    types.Add(r.objectType);
    quantities.Add(r.quantityType);
    rooms.Add(r.room);
    descriptions.Add(r.description);
}

void JnUiGaebObjectMaterialsRmmTreeGrid::FormulaScope::applyTo(JnUiGaebMatFormDialog& dialog, JnDbDataRMM& model) {
    dialog.setRoomModelScope(areas, objects, styles, types, quantities, rooms, descriptions, &model);
}
