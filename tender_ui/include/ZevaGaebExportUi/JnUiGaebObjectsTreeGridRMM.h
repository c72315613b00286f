#pragma once
/// \file The room tree of the apply page: room descriptions, their rooms, the quantity
/// types of each room, the object types, styles and objects its quantities refer to, the
/// sub-areas of each object and the catalogue materials on each sub-area. Sub-areas and
/// materials carry tick boxes (status flag 1); the context menu highlights rooms and
/// objects, marks materials for removal, detects the objects of rooms and copies or
/// removes the materials of a style entry.
#include "ZevaGaebExportUi/GaebRoomTreeLevels.h"
#include "ZevaGaebExportUi/JnUiGaebObjectTreeGridBase.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiGaebObjectsTreeGridRMM : public JnUiGaebObjectTreeGridBase<JnDbDataRMM, JnUiGaebObjectsTreeGridRMM>,
                                             public GaebRoomTreeLevels {
public:
    enum Command : UINT {
        kHighlightObjects = 12,
        kRemoveMaterials = 13,
        kShowMaterialObjects = 14,
        kShowObjectsWithoutMaterial = 15,
        kShowObjectsWithMaterial = 16,
        kCopyStyleMaterialsToAll = 17,
        kRemoveStyleMaterialsFromAll = 18,
        kCopyStyleMaterialsToSelected = 19,
        kRemoveStyleMaterialsFromSelected = 20,
        kDetectObjects = 21,
    };
    /// Sub-areas and materials carry the tick boxes.
    static constexpr Level kTickLevel = kSubAreaLevel;

    explicit JnUiGaebObjectsTreeGridRMM(unsigned id);

    /// The items on the way to a node (null from the first missing one down).
    struct NodeItems : GaebRoomTreeItems {
        int level = -1;
    };
    NodeItems itemsOf(QzTreeGridNode* node);

    void expandTickedBranches() { expandToSelected(); }
    void reexpandTickedBranches() { expandRemembered(); }
    /// Ticked materials become marked for removal; the tree is rebuilt keeping its
    /// expanded nodes and the apply page made dirty.
    void markTickedForRemoval();
    /// Ticks the selected rooms (`selectedOnly`) or every room, then completes the
    /// ticked rooms without quantity types from the rooms cache.
    void detectRoomObjects(bool selectedOnly);

    bool hasHighlightableSelection();
    bool hasSelectedMaterial();
    bool hasSelectedRoom();
    /// Whether the selection holds only single objects of styles with a style entry, or
    /// only style entries; both false for any other row.
    void classifySelectedObjects(bool& singleObjects, bool& styleEntries);

    void OnContextMenu(CWnd* window, CPoint point) override;
    void OnHighlightObjects();
    void OnRemoveMaterials();
    void OnShowMaterialObjects();
    void OnShowObjectsWithoutMaterial();
    void OnShowObjectsWithMaterial();
    void OnCopyStyleMaterialsToAll();
    void OnRemoveStyleMaterialsFromAll();
    void OnCopyStyleMaterialsToSelected();
    void OnRemoveStyleMaterialsFromSelected();
    void OnDetectObjects();

protected:
    unsigned getTreeNodeChildCount(QzTreeGridNode* node) override;
    DECLARE_MESSAGE_MAP()

private:
    using Base = JnUiGaebObjectTreeGridBase<JnDbDataRMM, JnUiGaebObjectsTreeGridRMM>;
    friend Base;
    static QzArray<JnDbDataRMMObject>& objectsOf(JnDbDataRMMStyle& style) { return style.children; }
    // The commands of the menu's material items, in menu order.
    static constexpr UINT kMaterialMenu[] = {kShowMaterialObjects,
                                             kShowObjectsWithoutMaterial,
                                             kShowObjectsWithMaterial,
                                             kCopyStyleMaterialsToAll,
                                             kRemoveStyleMaterialsFromAll,
                                             kCopyStyleMaterialsToSelected,
                                             kRemoveStyleMaterialsFromSelected};
    // The rows of the multi-cell selection that name visible nodes, as node positions.
    QzArray<int> multiRangeNodes();
    void refreshAndMarkDirty();
    void isolateByMaterials(bool withoutMaterials);
};
