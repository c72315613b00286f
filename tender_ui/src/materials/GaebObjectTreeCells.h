#pragma once
// The cell scheme both object tree grids of the apply page share: the header row, one
// row per visible node with a tick box on the tickable levels, the material rows with
// their status colour, catalogue tool-tip, work-position source and code, and the
// read-back and expansion of ticked branches. Each grid supplies the item of a node.
#include <functional>

#include "ZevaBaseUi/QzUiProperty.h"
#include "ZevaBaseUi/QzUiTreeGridCtrl.h"
#include "ZevaGaebExportDb/JnDbExtCatalogData.h"
#include "ZevaGaebExportDb/JnDbMatToEquivalentMatsPair.h"
#include "ZevaGaebExportDb/JnDbTreeItem.h"

namespace zeva::gaebui {

/// The model item of one node: the tree item (null when its path no longer exists),
/// its name and, on material rows, the material.
struct ObjectTreeItem {
    JnDbTreeItem* item = nullptr;
    const CString* name = nullptr;
    JnDbExtCatalogData* material = nullptr;
};

/// Element `index` of a list, null outside it.
template <class Array>
auto* itemAt(Array& list, INT_PTR index) {
    return index >= 0 && index < list.GetSize() ? &list[index] : nullptr;
}

/// Menu flags of an item enabled or greyed.
inline UINT menuFlags(bool enabled) { return MF_STRING | (enabled ? 0u : static_cast<UINT>(MF_DISABLED | MF_GRAYED)); }

/// Shows the conflicts of a copy from a style entry in the conflict dialog, then empties the list.
void resolveConflicts(JnDbMatToEquivalentMatsPairs& pairs);

/// The positions of a node and its ancestors, top level first; empty for a broken chain.
QzArray<int> nodeIndexPath(const QzUiTreeGridCtrl& grid, QzTreeGridNode* node);

/// The catalogue tool-tip of a node: a group shows its description, a material its
/// price, currency, unit, formula, DIN code, state, (with `workPosition`) work-position
/// path, code and description.
CString catalogueToolTip(const JnDbExtCatalogData& node, bool group, bool workPosition);

class ObjectTreeScheme {
public:
    using Resolve = std::function<ObjectTreeItem(QzTreeGridNode*)>;
    /// Levels from `tickLevel` on show a tick box; rows of `materialLevel` are materials.
    ObjectTreeScheme(int tickLevel, int materialLevel) : mTickLevel(tickLevel), mMaterialLevel(materialLevel) {}

    /// Writes the header and every visible row (building the top level when there is none).
    void fill(QzUiTreeGridCtrl& grid, const Resolve& resolve) const;
    /// The tick of the current cell (column 0 of a data row) goes to every selected
    /// row of a tickable level; false when the cell's state cannot be read.
    bool read(QzUiTreeGridCtrl& grid, const Resolve& resolve) const;
    /// Remembers and expands (one level) every node above the tickable levels that has
    /// selected children, and remembers the ticked nodes of the tick level.
    void expandTicked(QzUiTreeGridCtrl& grid, QzArray<int>& remembered, const Resolve& resolve) const;
    /// Expands the remembered rows again, the last first.
    static void reexpand(QzUiTreeGridCtrl& grid, const QzArray<int>& remembered);

    /// Text colour of a material by its status: red when newly assigned, silver when
    /// marked for removal (whatever else), blue otherwise.
    static COLORREF materialColour(const JnDbTreeItem& material);

private:
    int mTickLevel;
    int mMaterialLevel;
};

} // namespace zeva::gaebui
