#pragma once
/// \file The criteria of one object-selection style as a three-column tree: the style
/// selection (object types and their styles) and the object selection (stories, layers,
/// refurbishment classifications and building-part property criteria with operator and
/// value). Ticks and edits go straight into the bound selection tree.
#include "ZevaBaseUi/QzUiTreeGridProperty.h"
#include "ZevaGaebExportDb/JnDbExtMatSelectionData.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiGaebObjSelStyleGrid : public QzUiTreeGridProperty<JnDbExtMatSelectionData> {
public:
    enum Column { kCriterion = 0, kOperator, kValue };
    /// The criterion lists under the object selection.
    enum List { kStories = 0, kLayers, kRefurbishment, kBuildingParts, kNoList = -1 };

    explicit JnUiGaebObjSelStyleGrid(unsigned id);

    /// The list a depth-1 row under the object selection stands for (three rows without
    /// the refurbishment service: the third edits the building parts).
    static int listOf(int index);

    /// What a row stands for.
    struct Row {
        int depth = -1;
        JnDbTreeItem* item = nullptr;
        int list = kNoList;
        JnDbSelectionDataObjectType* objectType = nullptr;
        JnDbSelectionDataStyle* style = nullptr;
        JnDbSelectionDataString* string = nullptr;
        JnDbSelectionDataBPProps* kind = nullptr;
        JnDbSelectionDataBPProp* property = nullptr;
        bool styleBranch = false;
    };
    Row rowOf(QzTreeGridNode* node);

    void fillGrid() override;
    void readGrid(CDataExchange* pDX) override;
    void getComboBoxItems(CStringArray& items) const override;
    bool beforeExpandCollapseTreeItem(const QzCellID&, unsigned) override { return true; }
    bool afterExpandCollapseTreeItem(const QzCellID& cell, unsigned action, bool restoring) override;

    /// The value text a list-valued criterion shows when it has none: the standard style
    /// name when the list holds it, else the first entry (block names filtered for list 0).
    static CString defaultValueText(int valueList);

protected:
    unsigned getTreeNodeChildCount(QzTreeGridNode* node) override;
};
