#pragma once
/// \file The apply page's object trees (building parts and rooms) over their model: the
/// cells written and read back through the shared cell scheme, the outline rebuilt keeping
/// its expanded nodes, the ticked branches expanded and remembered around an assignment,
/// the sheet hidden while objects are shown in the drawing, and the selected materials,
/// style entries and objects of styles with an entry. `Grid` gives the items on the way to
/// a node (`itemsOf`, whose `chain()` lists them from the top level down), its levels
/// (`kTickLevel`, `kObjectLevel`, `kMaterialLevel`), the objects of a style (`objectsOf`),
/// the kinds of object (`kStyleEntry`, `kDrawingObject`) and the commands of the menu's
/// material items in menu order (`kMaterialMenu`).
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
    /// Marks the apply page changed; nothing on another page.
    void markApplyPageDirty();
    /// The items both trees end their menu with, for the selected `rows` (not empty): the
    /// objects of the one selected material, the objects without and with materials, the
    /// copy and removal of a style entry's materials to and from its style's objects
    /// (`styleEntries`), and the taking and removal of them for drawing objects
    /// (`drawingObjects`).
    void appendMaterialItems(CMenu& menu, const QzArray<int>& rows, bool styleEntries, bool drawingObjects);

    /// Ticks the materials of the selected material rows (for removal).
    void tickSelectedMaterials();
    /// Calls `apply` with the objects of the style of each selected style entry (the first
    /// object of its style).
    template <class Apply>
    void forSelectedStyleEntries(Apply&& apply);
    /// Calls `apply` with each selected drawing object of a style that starts with a style
    /// entry, and that entry.
    template <class Apply>
    void forSelectedObjectsOfEntryStyles(Apply&& apply);

private:
    Grid& grid() { return static_cast<Grid&>(*this); }
    zeva::gaebui::ObjectTreeItem itemOfNode(QzTreeGridNode* node);

    QzArray<int> mRememberedRows;
};
