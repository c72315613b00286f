#pragma once
/// \file A grid bound to one value of the value binding. Each instantiation
/// says how the value becomes rows and cells (updateGridFromValue) and how
/// edited cells go back into the value (updateValueFromGrid); the grid tells
/// its container after every edit (code 0), insertion (1), deletion (2, the
/// row in the high word) and sort (4), once the parent's data exchange with
/// the new content succeeded. `GridBase` is the control: the plain grid, or the
/// tree grid for QzUiTreeGridProperty.
#include "ZevaBaseDb/QzDbNodeData.h"
#include "ZevaBaseUi/QzUiGridCtrl.h"
#include "ZevaBaseUi/QzUiMessenger.h"
#include "ZevaBaseUi/QzUiProperty.h"
#include "mfcx/CDialog.h"

template <class T, class GridBase = QzUiGridCtrl>
class QzUiGridProperty : public GridBase, public QzUiLeafProperty<T>, public QzUiMessenger {
public:
    enum Code : unsigned { kEdited = 0, kInserted = 1, kDeleted = 2, kSorted = 4 };

    // `defaultColumnWidths`: widths separated by "$" or ",", used when the
    // registry holds none (callers that have none pass an empty text).
    QzUiGridProperty(const CString& resourceModule, unsigned id, int rows, int columns, int fixedRows, int fixedColumns,
                     const CString& defaultColumnWidths, bool buttonKeepsText)
        : GridBase(resourceModule, rows, columns, fixedRows, fixedColumns, defaultColumnWidths, buttonKeepsText),
          QzUiLeafProperty<T>(id), lastSelectedRow(fixedRows - 1) {}

    using GridBase::isModified;
    using GridBase::setModified;
    using QzUiLeafProperty<T>::setModified;

    bool afterEndInPlaceEdit(const QzCellID&, UINT) override { return notifyContainer(kEdited); }
    bool afterSortItems(const QzCellID&, int) override { return notifyContainer(kSorted); }
    bool afterInsertRowCol(const QzCellID&) override { return notifyContainer(kInserted); }
    bool afterDeleteRowCol(const QzCellID& cell) override {
        if (cell.row == lastSelectedRow) lastSelectedRow -= 1;
        return notifyContainer(kDeleted | ((static_cast<unsigned>(cell.row) & 0xFFFFu) << 16));
    }
    bool afterNewSelection(const QzCellID& cell) override {
        if (cell.row == lastSelectedRow) return true;
        lastSelectedRow = cell.row;
        return notifyOnSelection ? notifyContainer(kEdited) : true;
    }
    // A paste refreshes the parent's data and reports nothing.
    void updateAfterPaste() override {
        if (CWnd* parent = this->GetParent()) parent->UpdateData(TRUE);
    }

    // Writes the edited grid into the bound value; a refused value shows its
    // message through the messenger and fails the exchange (pDX->Fail()).
    virtual void updateValueFromGrid(CDataExchange* pDX) = 0;
    // Rebuilds rows, columns and cells from the bound value.
    virtual void updateGridFromValue() = 0;

    void exchangeData(CDataExchange* pDX) override {
        if (!this->isInit()) {
            GridBase::DDX_GridControl(pDX, static_cast<int>(this->getId()), *this);
            if (this->GetSafeHwnd()) this->setInit();
        }
        if (!pDX->m_bSaveAndValidate) {
            updateGridFromValue();
            if (this->GetSafeHwnd()) this->Invalidate(TRUE);
            return;
        }
        if (!this->useDataChangedFlag() || GridBase::isModified()) {
            // The grid may lie inside a group window of the dialog: a failed
            // validation puts the focus on the grid itself.
            pDX->m_hWndLastControl = this->GetSafeHwnd();
            pDX->m_bEditLastControl = FALSE;
            updateValueFromGrid(pDX);
            this->setIsModified(false);
        }
    }
    bool initialize() override { return true; }

protected:
    // Pushes the parent's data, then tells the container; false when there is
    // no parent or the exchange was refused.
    bool notifyContainer(unsigned code) {
        CWnd* parent = this->GetParent();
        if (!parent) return false;
        if (!parent->UpdateData(TRUE)) return false;
        if (QzUiCompositeProperty* container = this->getContainer())
            container->childWasChanged(static_cast<QzUiLeafProperty<T>*>(this), code);
        return true;
    }

    bool notifyOnSelection = false;
    int lastSelectedRow;
};
