#pragma once
/// \file What every tree grid of the tender sheet's pages shares, whatever model it shows:
/// the grid's settings (editable, multi-cell selection, no added rows or columns, no
/// tracking, the data-changed flag), the cells refilled after a node opens or closes, the
/// selected rows and the frame of the context menu.
#include "ZevaBaseUi/QzUiTreeGridProperty.h"

template <class Model>
class JnUiGaebTreeGridBase : public QzUiTreeGridProperty<Model> {
public:
    bool beforeExpandCollapseTreeItem(const QzCellID&, unsigned) override { return true; }
    bool afterExpandCollapseTreeItem(const QzCellID&, unsigned, bool restoring) override {
        if (!restoring) this->fillGrid();
        return true;
    }

protected:
    /// A grid of `columns` columns below one fixed row, of the tender plug-in's resources.
    JnUiGaebTreeGridBase(unsigned id, int columns, bool buttonKeepsText)
        : QzUiTreeGridProperty<Model>(L"ZevaGaebExportUi", id, 1, columns, 1, 0, CString(), buttonKeepsText) {
        this->setDoubleBuffering(true);
        this->setExtTitleTips(true);
        this->setEditable(true);
        this->setAllowAddRows(false);
        this->setAllowAddColumns(false);
        this->setRowResize(true);
        this->setColumnResize(true);
        this->setCanMultiCellRange(true);
        this->disableTrack();
        this->setUseDataChangedFlag(true);
    }

    /// The selected rows as node positions; with `includeCurrent` the current cell's row too.
    QzArray<int> selectedRows(bool includeCurrent = false) const {
        QzArray<int> rows;
        // The answer is the count; the rows themselves are in `rows`.
        (void)const_cast<JnUiGaebTreeGridBase*>(this)->getSelectedRows(rows, includeCurrent);
        return rows;
    }

    /// The grid's own context menu, a separator after its items, what `appendItems` adds to
    /// the menu, then the menu shown at `point`; nothing without a menu.
    template <class AppendItems>
    void showContextMenu(CWnd* window, CPoint point, AppendItems&& appendItems) {
        QzUiTreeGridCtrl::OnContextMenu(window, point);
        CMenu* menu = this->contextMenu();
        if (menu == nullptr) return;
        if (menu->GetMenuItemCount() > 0) menu->AppendMenu(MF_SEPARATOR);
        appendItems(*menu);
        menu->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
    }
};
