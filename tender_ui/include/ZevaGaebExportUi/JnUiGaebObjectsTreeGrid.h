#pragma once
/// \file The building-part tree of the apply page: object kinds, their styles, the
/// objects of each style (the style entry first), their components and the catalogue
/// materials on each component. Components and materials carry tick boxes (status flag
/// 1); the context menu shows objects in the drawing, marks materials for removal and
/// copies or removes the materials of a style entry to or from the style's objects.
#include "ZevaGaebExportDb/JnDbSelectionData_.h"
#include "ZevaGaebExportUi/JnUiGaebObjectTreeGridBase.h"
#include "kvbase/export.h"

#include <tuple>

class KV_EXPORT JnUiGaebObjectsTreeGrid
    : public JnUiGaebObjectTreeGridBase<JnDbSelectionData_, JnUiGaebObjectsTreeGrid> {
public:
    enum Command : UINT {
        kShowObjects = 12,
        kDeleteMaterials = 13,
        kShowMaterialObjects = 14,
        kShowObjectsWithoutMaterial = 15,
        kShowObjectsWithMaterial = 16,
        kCopyStyleMaterialsToObjects = 17,
        kRemoveStyleMaterialsFromObjects = 18,
        kTakeStyleMaterials = 19,
        kRemoveStyleMaterials = 20,
    };
    enum Level { kObjectTypeLevel = 0, kStyleLevel, kObjectLevel, kComponentLevel, kMaterialLevel };
    /// Components and materials carry the tick boxes.
    static constexpr Level kTickLevel = kComponentLevel;
    static constexpr int kStyleEntry = JnDbSelectionDataObject::kStyleEntry;
    static constexpr int kDrawingObject = JnDbSelectionDataObject::kObjectEntry;

    explicit JnUiGaebObjectsTreeGrid(unsigned id);

    /// The items on the way to a node (null from the first missing one down).
    struct NodeItems {
        JnDbSelectionDataObjectType* type = nullptr;
        JnDbSelectionDataStyle* style = nullptr;
        JnDbSelectionDataObject* object = nullptr;
        JnDbSelectionDataComponent* component = nullptr;
        JnDbExtCatalogData* material = nullptr;
        int level = -1;
        auto chain() const { return std::make_tuple(type, style, object, component, material); }
    };
    NodeItems itemsOf(QzTreeGridNode* node);

    /// Ticked materials become marked for removal; refilled, the apply page made dirty.
    void deleteMarked();

    void OnContextMenu(CWnd* window, CPoint point) override;
    void OnShowObjects();
    void OnDeleteMaterials();
    void OnShowMaterialObjects();
    void OnShowObjectsWithoutMaterial();
    void OnShowObjectsWithMaterial();
    void OnCopyStyleMaterialsToObjects();
    void OnRemoveStyleMaterialsFromObjects();
    void OnTakeStyleMaterials();
    void OnRemoveStyleMaterials();

protected:
    unsigned getTreeNodeChildCount(QzTreeGridNode* node) override;
    DECLARE_MESSAGE_MAP()

private:
    using Base = JnUiGaebObjectTreeGridBase<JnDbSelectionData_, JnUiGaebObjectsTreeGrid>;
    friend Base;
    static QzArray<JnDbSelectionDataObject>& objectsOf(JnDbSelectionDataStyle& style) { return style.objectArray; }
    // The commands of the menu's material items, in menu order.
    static constexpr UINT kMaterialMenu[] = {
        kShowMaterialObjects,         kShowObjectsWithoutMaterial,      kShowObjectsWithMaterial,
        kCopyStyleMaterialsToObjects, kRemoveStyleMaterialsFromObjects, kTakeStyleMaterials,
        kRemoveStyleMaterials};
    void refillAndMarkDirty();
    void isolateByMaterials(bool withoutMaterials);
};
