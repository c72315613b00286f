#pragma once
/// \file The catalogue tree of one outside catalogue as a tree grid with a check box per
/// node, an information column with the node's catalogue data as a tool-tip and a code
/// column. A tick writes status flag 1 into the catalogue tree; its context menu isolates
/// the drawing objects of a material, without a material or with one.
#include "ZevaBaseUi/QzUiTreeGridProperty.h"
#include "ZevaGaebExportDb/JnDbExtCatalogDataGroup.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiGaebMaterialsTreeGrid : public QzUiTreeGridProperty<JnDbExtCatalogDataGroup> {
public:
    enum Command : UINT { kShowMaterialObjects = 12, kShowObjectsWithoutMaterial = 13, kShowObjectsWithMaterial = 14 };
    /// Data value of a tool-tip cell: the width the tool-tip keeps for its labels when it
    /// must narrow itself to the screen.
    static constexpr int kTipLabelWidth = 150;
    static constexpr int kInfoImage = 22;

    explicit JnUiGaebMaterialsTreeGrid(unsigned id);

    /// The catalogue node of a row node (inside the bound value); null for a null node or
    /// a position that no longer exists.
    JnDbExtCatalogDataGroup* getNodeData(QzTreeGridNode* node);

    void fillGrid() override;
    /// Applies the check box of the current cell to the catalogue tree.
    void readGrid(CDataExchange* pDX) override;

    bool beforeExpandCollapseTreeItem(const QzCellID&, unsigned) override { return true; }
    bool afterExpandCollapseTreeItem(const QzCellID& cell, unsigned action, bool restoring) override;
    void OnContextMenu(CWnd* window, CPoint point) override;

    void OnShowMaterialObjects();
    void OnShowObjectsWithoutMaterial();
    void OnShowObjectsWithMaterial();

    /// The HTML tool-tip of a catalogue node: a group shows its description, a material
    /// price, currency, unit, formula, DIN code, state, code and description.
    static CString toolTipText(const JnDbExtCatalogData& node, bool group);

protected:
    unsigned getTreeNodeChildCount(QzTreeGridNode* node) override;
    DECLARE_MESSAGE_MAP()

private:
    // Hides the sheet, isolates the objects `collect` lists with `prompt`, shows the sheet.
    template <class Collect>
    void isolateWithSheetHidden(unsigned prompt, Collect&& collect);
};
