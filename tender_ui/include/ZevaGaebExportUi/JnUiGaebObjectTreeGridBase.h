#pragma once
/// \file The apply page's object trees (building parts and rooms) over their model: the
/// cells written and read back through the shared cell scheme, the outline rebuilt keeping
/// its expanded nodes, the ticked branches expanded and remembered around an assignment,
/// and the sheet hidden while objects are shown in the drawing. `Grid` names each node's
/// item (`treeItemOf`) and its tick and material levels (`kTickLevel`, `kMaterialLevel`).
#include "ZevaGaebExportUi/JnUiGaebTreeGridBase.h"
#include "kvbase/export.h"

namespace zeva::gaebui {
struct ObjectTreeItem;
}

template <class Model, class Grid>
class KV_EXPORT JnUiGaebObjectTreeGridBase : public JnUiGaebTreeGridBase<Model> {
public:
    void fillGrid() override;
    /// The tick of the current cell goes to every selected row of a tickable level.
    void readGrid(CDataExchange* pDX) override;
    /// Rebuilds the outline keeping the expanded nodes, then refills the cells.
    int updateTree(bool redraw) override;

    /// Remembers and expands the nodes that lead to ticked items (before an assignment).
    void expandToSelected();
    /// Expands the remembered nodes again, the last first (after an assignment).
    void expandRemembered();
    const QzArray<int>& rememberedRows() const { return mRememberedRows; }

protected:
    explicit JnUiGaebObjectTreeGridBase(unsigned id) : JnUiGaebTreeGridBase<Model>(id, 2, true) {}

    /// Hides the tender sheet around `show`; nothing without the sheet.
    template <class Show>
    void withSheetHidden(Show&& show);

private:
    zeva::gaebui::ObjectTreeItem itemOfNode(QzTreeGridNode* node);

    QzArray<int> mRememberedRows;
};
