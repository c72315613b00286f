#pragma once
// The cell scheme both object tree grids of the apply page share: the header row, one
// row per visible node with a tick box on the tickable levels, the material rows with
// their status colour, catalogue tool-tip, work-position source and code, and the
// read-back and expansion of ticked branches. Each grid supplies the item of a node.
#include <functional>

#include "ZevaBaseUi/QzUiProperty.h"
#include "ZevaGaebExportUi/GaebMaterialColumns.h"
#include "ZevaBaseUi/QzUiTreeGridCtrl.h"
#include "ZevaGaebExportDb/JnDbDataRMMStyle.h"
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

/// Material `index` of a row that lists its own materials, then those of the style entry's
/// matching item (`entry`, null when the row inherits nothing); `inherited` is set for one
/// of the entry's. Null past both.
template <class Entry>
JnDbExtCatalogData* ownOrEntryMaterial(QzArray<JnDbExtCatalogData>& own, const Entry* entry, int index,
                                       bool& inherited) {
    const int count = static_cast<int>(own.GetSize());
    if (index < count) return &own[index];
    if (entry == nullptr) return nullptr;
    auto* material = const_cast<JnDbExtCatalogData*>(itemAt(entry->materialArray, index - count));
    inherited = material != nullptr;
    return material;
}

/// Whether a style of the room model begins with its style entry.
inline bool startsWithStyleEntry(const JnDbDataRMMStyle& style) {
    return style.children.GetSize() > 0 && style.children[0].getType() == 0;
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

// ---- the materials grids of the applied-materials page (building parts and rooms)

/// What one row of a materials grid shows.
struct MaterialRowCells {
    bool material = false;
    CString treeText;
    int childNumber = 0;
    bool hasMaterials = false, overridden = false, otherDrawing = false, inherited = false, editable = false;
    const JnDbExtCatalogData* m = nullptr;
    /// The row object's kind: 0 style entry, 1 drawing object.
    int objectKind = -1;
    double quantity = 0.0;
    bool nameEditable = false;
};

// A materials grid that is not shown writes nothing: it is the one of the page's two
// overlapping grids the other view hides. Its own style counts, not its page's, because a
// sheet asks a page to become active before it shows it.
inline bool gridHiddenByView(const CWnd& grid) {
    return grid.GetSafeHwnd() != nullptr && (grid.GetStyle() & WS_VISIBLE) == 0;
}

void writeMaterialTitles(QzUiGridCtrl& grid, const MaterialColumns& columns);
void writeMaterialRow(QzUiGridCtrl& grid, int row, const MaterialColumns& columns, const MaterialRowCells& cells);

/// The outcome of taking the focus cell's value into a material.
/// kNoRate: a currency without an exchange rate from the material's own; nothing was taken.
enum class CellInput { kApplied, kBadFormat, kNegative, kEmptyName, kNoRate };
CellInput applyFocusValue(const QzUiGridCtrl& grid, const MaterialColumns& columns, const QzCellID& focus,
                          bool quantityMode, JnDbExtCatalogData& material);
/// The drop-down entries of the currency and quantity-unit cells; the material's own
/// value first when the defaults do not hold it.
void materialComboItems(const MaterialColumns& columns, int column, const JnDbExtCatalogData& material,
                        CStringArray& items);
/// Whether a material state counts as taken over by hand for an object of that kind.
bool overriddenState(int objectKind, int state);
/// The state a material takes when it is taken over by hand.
int takenOverState(int objectKind, int state);

/// After the styles gave materials back: a material whose equivalent has its internal
/// code takes that equivalent (keeping its key and plies) and leaves the list; the rest
/// go to the conflict dialog.
void settleEquivalents(JnDbMatToEquivalentMatsPairs& pairs);

/// Runs the description dialog on `material` (read-only unless `editable`); on OK hands
/// the edited text to `apply`. False when the dialog was not shown (no parent).
bool editDescription(CWnd* parent, const JnDbExtCatalogData& material, bool editable,
                     const std::function<void(const CString&)>& apply);

} // namespace zeva::gaebui
