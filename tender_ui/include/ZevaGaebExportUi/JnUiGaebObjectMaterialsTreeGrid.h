#pragma once
/// \file The materials of one object type of a selection, as a tree of its styles, their
/// objects, the objects' components and the materials on each component. The override
/// check switches rows between the materials the styles give (automatic) and materials
/// taken over by hand; the data of hand-edited materials is edited in place, through
/// the description and formula dialogs and drop-down lists. In quantity mode (a page
/// embedded in a quantities sheet) the grid also shows each material's quantity and
/// total, and objects without materials show the style entry's materials as inherited.
#include "ZevaGaebExportDb/JnDbSelectionDataObjectType.h"
#include "ZevaGaebExportUi/JnUiGaebMaterialTreeGridBase.h"
#include "kvbase/export.h"

class JnUiGaebMatFormDialog;

class KV_EXPORT JnUiGaebObjectMaterialsTreeGrid
    : public JnUiGaebMaterialTreeGridBase<JnDbSelectionDataObjectType, JnUiGaebObjectMaterialsTreeGrid> {
public:
    enum Command : UINT { kShowSelectedObjects = 12 };
    enum Level { kStyleLevel = 0, kObjectLevel, kComponentLevel, kMaterialLevel };
    static constexpr int kDrawingObject = JnDbSelectionDataObject::kObjectEntry;

    explicit JnUiGaebObjectMaterialsTreeGrid(unsigned id);

    /// Chooses the layout (with quantity and total in quantity mode) and the titles.
    void initColumns();

    /// What a row stands for and the flags the cells follow.
    struct Row {
        int level = -1;
        JnDbSelectionDataStyle* style = nullptr;
        JnDbSelectionDataObject* object = nullptr;
        int objectIndex = -1;
        JnDbSelectionDataComponent* component = nullptr;
        JnDbExtCatalogData* material = nullptr;
        bool inherited = false;
        bool hasMaterials = false;
        bool overridden = false;
        bool otherDrawing = false;
        /// An own material of the working drawing, taken over by hand.
        bool editable = false;
    };
    Row rowOf(QzTreeGridNode* node);

    bool canShowSelectedObjects();

    void OnContextMenu(CWnd* window, CPoint point) override;

protected:
    unsigned getTreeNodeChildCount(QzTreeGridNode* node) override;
    DECLARE_MESSAGE_MAP()

private:
    using Base = JnUiGaebMaterialTreeGridBase<JnDbSelectionDataObjectType, JnUiGaebObjectMaterialsTreeGrid>;
    friend Base;
    void cellsOf(const Row& row, zeva::gaebui::MaterialRowCells& cells);
    double formulaQuantity(const Row& row);
    const JnDbTreeItem* itemOfRow(const Row& row) const;
    void takeOver(const Row& row);
    void settleOverride(const Row& row);
    void appendShownIds(const Row& row, KvDbObjectIdArray& ids);
    bool hasTopRows() { return getVal().styleArray.GetSize() > 0; }
    /// The objects and styles of the rows the formula dialog edits.
    struct FormulaScope {
        QzArray<JnDbSelectionDataObject*> objects;
        QzArray<JnDbSelectionDataStyle*> styles;
        void add(const Row& row);
        void applyTo(JnUiGaebMatFormDialog& dialog, JnDbSelectionDataObjectType& type);
    };
};
