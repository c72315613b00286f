#pragma once
/// \file The catalogue tree of one material style on the material-style page: groups and
/// positions with name, price, currency, quantity unit, formula, description, DIN code,
/// state and code. Positions taken over from the outside catalogue stay read-only until
/// the status column marks them as changed; the same column gives a changed node back to
/// the outside catalogue. The context menu offers the catalogue's edit operations.
#include "ZevaBaseUi/QzUiTreeGridProperty.h"
#include "ZevaGaebExportDb/JnDbExtCatalogDataGroup.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiGaebMatStyleGrid : public QzUiTreeGridProperty<JnDbExtCatalogDataGroup> {
public:
    enum Command : UINT {
        kNewGroup = 12,
        kNewPosition = 13,
        kCopy = 57634,
        kCut = 57635,
        kPaste = 57637,
        kPasteTree = 57638,
        kDelete = 57641,
    };
    enum Column { kTree = 0, kStatus, kName, kPrice, kCurrency, kUnit, kFormula, kDescription, kDin, kState, kCode };

    explicit JnUiGaebMatStyleGrid(unsigned id);

    /// The catalogue node of a row: null for no row and for the first row (the style).
    JnDbExtCatalogDataGroup* getNodeData(QzTreeGridNode* node);

    void fillGrid() override;
    void readGrid(CDataExchange* pDX) override;
    bool afterEndInPlaceEdit(const QzCellID& cell, UINT key) override;
    void getComboBoxItems(CStringArray& items) const override;
    void callButtonDialog(CWnd* editor) override;
    bool beforeExpandCollapseTreeItem(const QzCellID&, unsigned) override { return true; }
    bool afterExpandCollapseTreeItem(const QzCellID& cell, unsigned action, bool restoring) override;
    void OnContextMenu(CWnd* window, CPoint point) override;

    /// Enables the page's currency (1046) and delete (1006) buttons.
    void updatePageButtons();
    /// Status flag 1 on the nodes of the selected rows (the root for the first row).
    void markSelection();
    void deleteSelection();
    /// A warning for a catalogue status that stands for an error.
    void showCatalogueError(int status);
    /// Gives the row's group or position back to the outside catalogue.
    void resyncFromCatalogue(QzTreeGridNode* node);

    void OnCopy();
    void OnCut();
    void OnDelete();
    void OnPaste();
    void OnPasteTree();
    void OnNewGroup();
    void OnNewPosition();
    void OnLButtonUp(UINT flags, CPoint point);

protected:
    unsigned getTreeNodeChildCount(QzTreeGridNode* node) override;
    DECLARE_MESSAGE_MAP()

private:
    QzArray<int> selectedRows();
    void reportChange();
    HWND sheetWindow() const;
    bool askDestructive();
    void runOperation(int operation, const CString& name, unsigned notifyCode);
    // The node the row's name must be unique in, and the row's index among its children.
    JnDbExtCatalogDataGroup* parentOf(QzTreeGridNode* node, int& index);

    QzArray<CString> mTitles;
};
