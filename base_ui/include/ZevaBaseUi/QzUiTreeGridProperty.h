#pragma once
/// \file A tree grid bound to one value of the value binding. The outline holds
/// only levels and sibling positions; the derived grid finds its model item by
/// walking from the bound value through the indexes of a node's ancestors, so
/// the value may be replaced freely and the tree rebuilt with rebuildTree.
#include "ZevaBaseUi/QzUiGridProperty.h"
#include "ZevaBaseUi/QzUiTreeGridCtrl.h"

template <class T>
class QzUiTreeGridProperty : public QzUiGridProperty<T, QzUiTreeGridCtrl> {
public:
    QzUiTreeGridProperty(const CString& resourceModule, unsigned id, int rows, int columns, int fixedRows,
                         int fixedColumns, const CString& defaultColumnWidths, bool buttonKeepsText)
        : QzUiGridProperty<T, QzUiTreeGridCtrl>(resourceModule, id, rows, columns, fixedRows, fixedColumns,
                                                defaultColumnWidths, buttonKeepsText) {}

    /// Writes every cell from the bound value (load direction).
    virtual void fillGrid() = 0;
    /// Takes edited cells back into the bound value (save direction); a refused
    /// value shows its message and fails the exchange (pDX->Fail()).
    virtual void readGrid(CDataExchange* pDX) = 0;

    /// Rebuilds the outline for a replaced value. With `keepNodeState` the
    /// expanded nodes found again at the same positions stay expanded;
    /// otherwise only the top level is built. Then every cell is refilled.
    virtual void rebuildTree(bool keepNodeState, bool redraw) {
        if (keepNodeState) this->saveNodeState();
        this->clearTree(false, redraw);
        if (keepNodeState) (void)this->restoreNodeState();
        else (void)this->expandTreeNode(-1, false);
        fillGrid();
    }

    /// Pushes the parent's data, then tells the container; false when there is
    /// no parent or the exchange was refused.
    bool notifyChange(unsigned code) { return this->notifyContainer(code); }

    void updateGridFromValue() override { fillGrid(); }
    void updateValueFromGrid(CDataExchange* pDX) override { readGrid(pDX); }
};
