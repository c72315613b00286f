#pragma once
/// \file The building-part tree of the apply page: object kinds, their styles, the
/// objects of each style (the style entry first), their components and the catalogue
/// materials on each component. Components and materials carry tick boxes (status flag
/// 1); the context menu shows objects in the drawing, marks materials for removal and
/// copies or removes the materials of a style entry to or from the style's objects.
#include "ZevaBaseUi/QzUiTreeGridProperty.h"
#include "ZevaGaebExportDb/JnDbSelectionData_.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiGaebObjectsTreeGrid : public QzUiTreeGridProperty<JnDbSelectionData_> {
public:
    enum Command : UINT {
        kShowObjects = 12,
        kDeleteMaterials = 13,
        kShowMaterialObjects = 14,
        kShowObjectsWithMaterial = 15,
        kShowObjectsWithoutMaterial = 16,
        kCopyStyleMaterialsToObjects = 17,
        kRemoveStyleMaterialsFromObjects = 18,
        kTakeStyleMaterials = 19,
        kRemoveStyleMaterials = 20,
    };
    enum Level { kObjectTypeLevel = 0, kStyleLevel, kObjectLevel, kComponentLevel, kMaterialLevel };

    explicit JnUiGaebObjectsTreeGrid(unsigned id);

    /// The items on the way to a node (null from the first missing one down).
    struct NodeItems {
        JnDbSelectionDataObjectType* type = nullptr;
        JnDbSelectionDataStyle* style = nullptr;
        JnDbSelectionDataObject* object = nullptr;
        JnDbSelectionDataComponent* component = nullptr;
        JnDbExtCatalogData* material = nullptr;
        int level = -1;
    };
    NodeItems itemsOf(QzTreeGridNode* node);

    void fillGrid() override;
    /// The tick of the current cell goes to every selected component and material row.
    void readGrid(CDataExchange* pDX) override;
    bool beforeExpandCollapseTreeItem(const QzCellID&, unsigned) override { return true; }
    bool afterExpandCollapseTreeItem(const QzCellID& cell, unsigned action, bool restoring) override;
    /// Rebuilds the outline keeping the expanded nodes, then refills the cells.
    int updateTree(bool redraw) override;

    /// Remembers and expands the nodes that lead to ticked items (before an assignment).
    void expandToSelected();
    /// Expands the remembered nodes again, the last first (after an assignment).
    void expandRemembered();
    /// Ticked materials become marked for removal; refilled, the apply page made dirty.
    void deleteMarked();
    const QzArray<int>& rememberedRows() const { return mRememberedRows; }

    void OnContextMenu(CWnd* window, CPoint point) override;
    void OnShowObjects();
    void OnDeleteMaterials();
    void OnShowMaterialObjects();
    void OnShowObjectsWithMaterial();
    void OnShowObjectsWithoutMaterial();
    void OnCopyStyleMaterialsToObjects();
    void OnRemoveStyleMaterialsFromObjects();
    void OnTakeStyleMaterials();
    void OnRemoveStyleMaterials();

protected:
    unsigned getTreeNodeChildCount(QzTreeGridNode* node) override;
    DECLARE_MESSAGE_MAP()

private:
    QzArray<int> selectedRows();
    void refillAndMarkDirty();
    // Hides the tender sheet around `show`; nothing without the sheet.
    template <class Show>
    void withSheetHidden(Show&& show);
    void isolateByMaterials(bool withMaterials);

    QzArray<int> mRememberedRows;
};
