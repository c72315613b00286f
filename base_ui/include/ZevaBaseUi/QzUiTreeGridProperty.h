#pragma once
/// \file A tree grid bound to one value of the value binding. The outline holds
/// only levels and sibling positions; the derived grid finds its model item by
/// walking from the bound value through the indexes of a node's ancestors, so
/// the value may be replaced freely and the tree rebuilt with rebuildTree. The
/// container hears of edits (code 0), insertions (1), deletions (2, the row in
/// the high word) and sorts (4) as from the plain bound grid.
#include "ZevaBaseDb/QzDbNodeData.h"
#include "ZevaBaseUi/QzUiMessenger.h"
#include "ZevaBaseUi/QzUiProperty.h"
#include "ZevaBaseUi/QzUiTreeGridCtrl.h"
#include "mfcx/CDialog.h"

template <class T>
class QzUiTreeGridProperty : public QzUiTreeGridCtrl, public QzUiLeafProperty<T>, public QzUiMessenger {
public:
    enum Code : unsigned { kEdited = 0, kInserted = 1, kDeleted = 2, kSorted = 4 };

    QzUiTreeGridProperty(const CString& resourceModule, unsigned id, int rows, int columns, int fixedRows,
                         int fixedColumns, const CString& defaultColumnWidths, bool buttonKeepsText)
        : QzUiTreeGridCtrl(resourceModule, rows, columns, fixedRows, fixedColumns, defaultColumnWidths,
                           buttonKeepsText),
          QzUiLeafProperty<T>(id), lastSelectedRow(fixedRows - 1) {}

    using QzUiTreeGridCtrl::isModified;
    using QzUiTreeGridCtrl::setModified;
    using QzUiLeafProperty<T>::setModified;

    /// Writes every cell from the bound value (load direction).
    virtual void fillGrid() = 0;
    /// Takes edited cells back into the bound value (save direction); a refused
    /// value shows its message and fails the exchange (pDX->Fail()).
    virtual void readGrid(CDataExchange* pDX) = 0;

    /// Rebuilds the outline for a replaced value. With `keepNodeState` the
    /// expanded nodes found again at the same positions stay expanded;
    /// otherwise only the top level is built. Then every cell is refilled.
    virtual void rebuildTree(bool keepNodeState, bool redraw) {
        if (keepNodeState) saveNodeState();
        clearTree(false, redraw);
        if (keepNodeState)
            (void)restoreNodeState();
        else
            (void)expandTreeNode(-1, false);
        fillGrid();
    }

    bool afterEndInPlaceEdit(const QzCellID&, UINT) override { return notifyChange(kEdited); }
    bool afterSortItems(const QzCellID&, int) override { return notifyChange(kSorted); }
    bool afterInsertRowCol(const QzCellID&) override { return notifyChange(kInserted); }
    bool afterDeleteRowCol(const QzCellID& cell) override {
        if (cell.row == lastSelectedRow) lastSelectedRow -= 1;
        return notifyChange(kDeleted | ((static_cast<unsigned>(cell.row) & 0xFFFFu) << 16));
    }
    bool afterNewSelection(const QzCellID& cell) override {
        if (cell.row == lastSelectedRow) return true;
        lastSelectedRow = cell.row;
        return notifyOnSelection ? notifyChange(kEdited) : true;
    }
    void updateAfterPaste() override {
        if (CWnd* parent = GetParent()) parent->UpdateData(TRUE);
    }

    void exchangeData(CDataExchange* pDX) override {
        if (!this->isInit()) {
            DDX_GridControl(pDX, static_cast<int>(this->getId()), *this);
            if (GetSafeHwnd()) this->setInit();
        }
        if (!pDX->m_bSaveAndValidate) {
            fillGrid();
            if (GetSafeHwnd()) Invalidate(TRUE);
            return;
        }
        if (!useDataChangedFlag() || QzUiTreeGridCtrl::isModified()) {
            pDX->m_hWndLastControl = GetSafeHwnd();
            pDX->m_bEditLastControl = FALSE;
            readGrid(pDX);
            setIsModified(false);
        }
    }
    bool initialize() override { return true; }

    /// Pushes the parent's data, then tells the container; false when there is
    /// no parent or the exchange was refused.
    bool notifyChange(unsigned code) {
        CWnd* parent = GetParent();
        if (!parent) return false;
        if (!parent->UpdateData(TRUE)) return false;
        if (QzUiCompositeProperty* container = this->getContainer())
            container->childWasChanged(static_cast<QzUiLeafProperty<T>*>(this), code);
        return true;
    }

protected:
    bool notifyOnSelection = false;
    int lastSelectedRow;
};
