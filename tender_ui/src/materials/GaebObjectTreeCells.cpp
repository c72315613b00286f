// The shared cell scheme of the apply page's object tree grids.
#include "GaebObjectTreeCells.h"

#include <cmath>
#include <unordered_set>

#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaGaebExportDb/JnDbExtMaterialStyleManager.h"
#include "ZevaGaebExportUi/JnUiGaebDialogManager.h"
#include "ZevaGaebExportUi/JnUiGaebMatDescDialog.h"
#include "ZevaGaebExportUi/GaebUiTexts.h"
#include "ZevaGaebExportUi/JnUiGaebMaterialsColisionDlg.h"
#include "kvwin/user.h"

namespace zeva::gaebui {

namespace {
constexpr UINT kFormatLeft = 0xA24, kFormatRight = 0xA26, kFormatCentred = 1;
constexpr UINT kMaskNameCell = 0x40126, kMaskTipCell = 0x5014E, kMaskSourceCell = 0x50106, kMaskPlainCell = 0x106;
constexpr int kInfoImage = 22, kTipLabelWidth = 150;

const wchar_t* const kTipHead =
    L"<table bgcolor=infobackground><tr><td width=auto><h2>%s</h2><br><hr color=green><br><table border=1>";
const wchar_t* const kTipRow =
    L"<tr><td width=100 bgcolor=buttonface>%s</td><td width=auto bgcolor=window>%s</td></tr>";
const wchar_t* const kTipTail = L"</table></td></tr></table>";
const wchar_t* const kSourceTip = L"<table bgcolor=infobackground><tr><td>%s</td></tr></table>";

bool ticked(const JnDbTreeItem& item) { return item.getStatus().isModified(JnDbExtCatalogDataStatus::kSelected); }

void writeCell(QzUiTreeGridCtrl& grid, int row, int col, UINT mask, UINT format, const CString& text, UINT state,
               int image, UINT editType, COLORREF colour = CLR_DEFAULT, const CString& tip = CString()) {
    QzCellData cell;
    cell.cell = QzCellID(row, col);
    cell.mask = mask;
    cell.item.format = format;
    cell.item.text = text;
    cell.item.state = state;
    cell.item.image = image;
    cell.item.editType = editType;
    cell.item.fgColour = colour;
    cell.item.tipText = tip;
    cell.item.param = kTipLabelWidth;
    grid.fillItemData(&cell);
}

// A quantity as its cell shows it: three decimals, as the bills state a quantity, in the
// separators of the user's locale like the price and total beside it ("1.234,567").
CString quantityText(double quantity) { return QzUiUtils::fixedToString(quantity, 3); }

} // namespace

void resolveConflicts(JnDbMatToEquivalentMatsPairs& pairs) {
    if (pairs.empty()) return;
    JnUiGaebMaterialsColisionDlg dialog(nullptr);
    dialog.setConflicts(pairs);
    (void)dialog.DoModal();
    pairs.clear();
}

QzArray<int> nodeIndexPath(const QzUiTreeGridCtrl& grid, QzTreeGridNode* node) {
    QzArray<int> path;
    if (node == nullptr) return path;
    const QzArray<QzTreeGridNode*> parents = grid.getNodeParents(node);
    if (parents.GetSize() != node->level) return path; // the chain broke above the node
    for (INT_PTR i = 0; i < parents.GetSize(); ++i) path.Add(parents[i]->indexInParent);
    path.Add(node->indexInParent);
    return path;
}

CString catalogueToolTip(const JnDbExtCatalogData& node, bool group, bool workPosition) {
    CString tip;
    tip.Format(kTipHead, static_cast<const wchar_t*>(node.getName()));
    auto addRow = [&tip](unsigned label, const CString& value) {
        CString row;
        row.Format(kTipRow, static_cast<const wchar_t*>(dbText(label)), static_cast<const wchar_t*>(value));
        tip += row;
    };
    if (group) {
        addRow(1013, node.getDescription());
    } else {
        addRow(1005, QzUiUtils::currencyToString(node.getPrice(), false));
        addRow(1010, node.getCurrency());
        addRow(1012, node.getQuantityUnit());
        addRow(1011, node.getFormula().IsEmpty() ? dbText(1030) : node.getFormula());
        CString din;
        din.Format(L"%d", node.getDINCode());
        addRow(1029, din);
        const wchar_t* state = JnDbExtCatalogData::getStateName(node.getState());
        addRow(1001, CString(state != nullptr ? state : L""));
        if (workPosition) {
            CString path, source;
            (void)node.formatWPPath(path, source);
            addRow(1016, path);
        }
        addRow(1015, node.getUICode());
        addRow(1013, node.getDescription());
    }
    tip += kTipTail;
    return tip;
}

COLORREF ObjectTreeScheme::materialColour(const JnDbTreeItem& material) {
    const JnDbExtCatalogDataStatus& status = material.getStatus();
    if (status.isModified(JnDbExtCatalogDataStatus::kRemove)) return RGB(192, 192, 192);
    return status.isModified(JnDbExtCatalogDataStatus::kApplied) ? RGB(255, 0, 0) : RGB(0, 0, 255);
}

void ObjectTreeScheme::fill(QzUiTreeGridCtrl& grid, const Resolve& resolve) const {
    int n = grid.nodeCount();
    if (n == 0) {
        (void)grid.expandTreeNode(-1, false);
        n = grid.nodeCount();
    }
    (void)grid.setFixedRowCount(1);
    grid.setRowCount(n + 1, true);
    (void)grid.setFixedColumnCount(1);
    grid.setFixedColumn3D(false);
    grid.setColumnCount(4, true);

    const CString titles[4] = {text(5273), text(5335), dbText(1016), dbText(1015)};
    for (int col = 0; col < 4; ++col)
        writeCell(grid, 0, col, QzUiGridCtrl::maskText | QzUiGridCtrl::maskFormat, 0, titles[col], 0, -1, 0);

    const COLORREF windowText = ::GetSysColor(COLOR_WINDOWTEXT);
    for (int i = 0; i < n; ++i) {
        QzTreeGridNode* node = grid.node(i);
        if (node == nullptr) continue;
        const int row = grid.fixedRows() + i;
        const ObjectTreeItem found = resolve(node);
        const bool tickable = node->level >= mTickLevel;
        const bool material = node->level == mMaterialLevel && found.material != nullptr;
        UINT state = QzUiGridCtrl::cellNoCheckBox;
        if (tickable) state = found.item != nullptr && ticked(*found.item) ? QzUiGridCtrl::cellChecked : 0u;
        const COLORREF colour = material ? materialColour(*found.material) : windowText;
        writeCell(grid, row, 0, kMaskNameCell, kFormatLeft, found.name != nullptr ? *found.name : CString(), state, -1,
                  QzUiGridCtrl::editTreeItem, colour);
        if (material) {
            const JnDbExtCatalogData& m = *found.material;
            writeCell(grid, row, 1, kMaskTipCell, kFormatCentred, L" ", state | QzUiGridCtrl::cellHasTip, kInfoImage,
                      QzUiGridCtrl::editNone, CLR_DEFAULT, catalogueToolTip(m, false, true));
            CString path, source, sourceTip;
            (void)m.formatWPPath(path, source);
            sourceTip.Format(kSourceTip, static_cast<const wchar_t*>(path));
            writeCell(grid, row, 2, kMaskSourceCell, kFormatLeft, source, QzUiGridCtrl::cellHasTip, -1,
                      QzUiGridCtrl::editNone, CLR_DEFAULT, sourceTip);
            writeCell(grid, row, 3, kMaskPlainCell, kFormatRight, m.getUICode(), 0, -1, QzUiGridCtrl::editNone);
        } else {
            writeCell(grid, row, 1, kMaskTipCell, kFormatCentred, L" ", state, -1, QzUiGridCtrl::editNone);
            writeCell(grid, row, 2, kMaskPlainCell, kFormatLeft, CString(), 0, -1, QzUiGridCtrl::editNone);
            writeCell(grid, row, 3, kMaskPlainCell, kFormatRight, CString(), 0, -1, QzUiGridCtrl::editNone);
        }
    }
}

bool ObjectTreeScheme::read(QzUiTreeGridCtrl& grid, const Resolve& resolve) const {
    const QzCellID cell = grid.currentCell();
    if (cell.row <= 0 || cell.col != 0) return true;
    QzCellData data;
    data.cell = cell;
    data.mask = QzUiGridCtrl::maskStateMerge;
    if (!grid.getItemData(&data)) return false;
    const bool on = (data.item.state & QzUiGridCtrl::cellChecked) != 0;
    QzArray<int> rows;
    // The answer is the count; the rows themselves are in `rows`.
    (void)grid.getSelectedRows(rows, true);
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
        QzTreeGridNode* node = grid.node(rows[i]);
        if (node == nullptr || node->level < mTickLevel || node->level > mMaterialLevel) continue;
        const ObjectTreeItem found = resolve(node);
        if (found.item != nullptr) found.item->setStatus(JnDbExtCatalogDataStatus::kSelected, on, false);
    }
    return true;
}

void ObjectTreeScheme::expandTicked(QzUiTreeGridCtrl& grid, QzArray<int>& remembered, const Resolve& resolve) const {
    remembered.RemoveAll();
    // One pass over the outline: the branches opened on the way are visited
    // as they appear, as a forward walk expanding node by node would.
    (void)grid.expandNodesWhere([&](int i, QzTreeGridNode* node) {
        if (node->level >= mMaterialLevel) return false;
        const ObjectTreeItem found = resolve(node);
        if (found.item == nullptr) return false;
        if (node->level < mTickLevel) {
            if (found.item->getSelectedChildNumber() <= 0) return false;
            remembered.Add(i);
            return true;
        }
        if (ticked(*found.item)) remembered.Add(i);
        return false;
    });
}

void ObjectTreeScheme::reexpand(QzUiTreeGridCtrl& grid, const QzArray<int>& remembered) {
    // Rows remembered in rising order name nodes of the present outline; they
    // are all opened in one pass. Any other order keeps the row-by-row walk
    // from the last entry, where each row counts in the outline as it grows.
    bool rising = true;
    for (INT_PTR i = 1; i < remembered.GetSize() && rising; ++i) rising = remembered[i - 1] < remembered[i];
    if (!rising) {
        for (INT_PTR i = remembered.GetSize() - 1; i >= 0; --i) (void)grid.expandTreeNode(remembered[i], false);
        return;
    }
    std::unordered_set<const QzTreeGridNode*> marked;
    for (INT_PTR i = 0; i < remembered.GetSize(); ++i)
        if (const QzTreeGridNode* node = grid.node(remembered[i])) marked.insert(node);
    if (marked.empty()) return;
    (void)grid.expandNodesWhere([&marked](int, QzTreeGridNode* node) { return marked.count(node) > 0; });
}

void MaterialColumns::layout(bool quantityMode) {
    count = 0, tree = 1, override_ = 2, name = 3, price = 4, currency = 5;
    if (quantityMode) {
        quantity = 6, unit = 7, total = 8, formula = 9, description = 10, din = 11, state = 12, source = 13, code = 14;
    } else {
        quantity = -1, unit = 6, total = -1, formula = 7, description = 8, din = 9, state = 10, source = 11, code = 12;
    }
    const struct {
        int column;
        bool db;
        unsigned text;
    } list[] = {{count, false, 5274}, {tree, false, 5296},    {override_, false, 5297},  {name, true, 999},
                {price, true, 1005},  {currency, true, 1010}, {quantity, true, 1025},    {unit, true, 1012},
                {total, true, 1031},  {formula, true, 1011},  {description, true, 1013}, {state, true, 1001},
                {source, true, 1016}, {code, true, 1015},     {din, true, 1029}};
    titles.RemoveAll();
    titles.SetSize(quantityMode ? 15 : 13);
    for (const auto& t : list)
        if (t.column >= 0) titles[t.column] = t.db ? dbText(t.text) : text(t.text);
}

void writeMaterialTitles(QzUiGridCtrl& grid, const MaterialColumns& columns) {
    for (int col = 0; col < columns.titles.GetSize(); ++col) {
        QzCellData title;
        title.cell = QzCellID(0, col);
        title.mask = QzUiGridCtrl::maskText | QzUiGridCtrl::maskFormat;
        title.item.text = columns.titles[col];
        grid.fillItemData(&title);
    }
}

void writeMaterialRow(QzUiGridCtrl& grid, int row, const MaterialColumns& c, const MaterialRowCells& r) {
    using G = QzUiGridCtrl;
    auto cell = [row](int col, UINT mask, UINT format, UINT editType) {
        QzCellData d;
        d.cell = QzCellID(row, col);
        d.mask = mask | G::maskFormat | G::maskEditType;
        d.item.format = format;
        d.item.editType = editType;
        return d;
    };
    auto textCell = [&](int col, UINT format, const CString& value, UINT editType) {
        if (col < 0) return;
        QzCellData d = cell(col, G::maskText, format, editType);
        d.item.text = value;
        grid.fillItemData(&d);
    };
    const JnDbExtCatalogData* m = r.material ? r.m : nullptr;
    CString count;
    if (m == nullptr) count.Format(L"%d", r.childNumber);
    textCell(c.count, kFormatRight, count, G::editNone);
    {
        QzCellData d = cell(c.tree, G::maskText | G::maskFgColour | G::maskStateMerge, kFormatLeft, G::editTreeItem);
        d.item.text = m != nullptr ? text(5304) : r.treeText;
        d.item.fgColour = ::GetSysColor(COLOR_WINDOWTEXT);
        d.item.state = G::cellNoCheckBox;
        grid.fillItemData(&d);
    }
    {
        const bool active = r.hasMaterials && !r.otherDrawing;
        QzCellData d =
            cell(c.override_, G::maskText | G::maskImage, kFormatCentred, active ? G::editCheckBox : G::editNone);
        if (active) d.item.image = r.overridden ? kOverriddenImage : kAutomaticImage;
        else if (r.otherDrawing && r.hasMaterials) d.item.image = kOtherDrawingImage;
        else if (r.inherited) d.item.image = kInheritedImage;
        else d.item.image = -1;
        grid.fillItemData(&d);
    }
    const bool edit = m != nullptr && r.editable;
    textCell(c.name, kFormatLeft, m != nullptr ? m->getName() : CString(),
             edit && r.nameEditable ? G::editText : G::editNone);
    if (m != nullptr) {
        QzCellData d = cell(c.price, G::maskCurrencyValue, kFormatRight, edit ? G::editText : G::editNone);
        d.doubleValue = m->getPrice();
        grid.fillItemData(&d);
    } else {
        textCell(c.price, kFormatRight, CString(), G::editNone);
    }
    textCell(c.currency, kFormatLeft, m != nullptr ? m->getCurrency() : CString(),
             edit ? G::editDropList : G::editNone);
    const bool showQuantity = m != nullptr && (m->getFormula().IsEmpty() || r.objectKind == 1);
    if (c.quantity >= 0) {
        if (showQuantity) {
            textCell(c.quantity, kFormatRight, quantityText(r.quantity),
                     edit && m->getFormula().IsEmpty() ? G::editText : G::editNone);
        } else {
            textCell(c.quantity, kFormatRight, CString(), G::editNone);
        }
    }
    textCell(c.unit, kFormatLeft, m != nullptr ? m->getQuantityUnit() : CString(),
             edit ? G::editDropList : G::editNone);
    if (c.total >= 0) {
        if (showQuantity) {
            QzCellData d = cell(c.total, G::maskCurrencyValue, kFormatRight, G::editNone);
            d.doubleValue = r.quantity * m->getPrice();
            grid.fillItemData(&d);
        } else {
            textCell(c.total, kFormatRight, CString(), G::editNone);
        }
    }
    textCell(c.formula, kFormatLeft,
             m != nullptr ? (m->getFormula().IsEmpty() ? dbText(1030) : m->getFormula()) : CString(),
             m != nullptr ? G::editButton : G::editNone);
    {
        QzCellData d = cell(c.description, G::maskText | G::maskImage, m != nullptr ? kFormatCentred : kFormatLeft,
                            m != nullptr ? G::editCheckBox : G::editNone);
        d.item.image = m != nullptr ? kDescriptionImage : -1;
        grid.fillItemData(&d);
    }
    const wchar_t* stateName = m != nullptr ? JnDbExtCatalogData::getStateName(m->getState()) : nullptr;
    textCell(c.state, kFormatLeft, stateName != nullptr ? CString(stateName) : CString(), G::editNone);
    {
        QzCellData d = cell(c.source, G::maskText | G::maskTipText | G::maskStateMerge, kFormatLeft, G::editNone);
        if (m != nullptr) {
            CString path, source;
            (void)m->formatWPPath(path, source);
            d.item.text = source;
            d.item.tipText.Format(kSourceTip, static_cast<const wchar_t*>(path));
            d.item.state = G::cellHasTip;
        }
        grid.fillItemData(&d);
    }
    textCell(c.code, kFormatRight, m != nullptr ? m->getUICode() : CString(), G::editNone);
    if (m != nullptr) {
        QzCellData d = cell(c.din, G::maskIntValue, kFormatRight, edit ? G::editText : G::editNone);
        d.intValue = m->getDINCode();
        grid.fillItemData(&d);
    } else {
        textCell(c.din, kFormatRight, CString(), G::editNone);
    }
}

namespace {
// Digits with at most the sign, separators and blanks of a formatted amount.
bool looksLikeAmount(const CString& text) {
    bool digit = false;
    for (int i = 0; i < text.GetLength(); ++i) {
        const wchar_t ch = text[i];
        if (ch >= L'0' && ch <= L'9') digit = true;
        else if (ch != L'.' && ch != L',' && ch != L'-' && ch != L' ' && ch != 0xA0 && ch != 0x2019 && ch != L'\'')
            return false;
    }
    return digit;
}
} // namespace

CellInput applyFocusValue(const QzUiGridCtrl& grid, const MaterialColumns& c, const QzCellID& focus, bool quantityMode,
                          JnDbExtCatalogData& m) {
    constexpr double kEqual = 1e-6;
    QzCellData data;
    data.cell = focus;
    if (focus.col == c.name) {
        data.mask = QzUiGridCtrl::maskText;
        if (!grid.getItemData(&data)) return CellInput::kBadFormat;
        CString trimmed = data.item.text;
        trimmed.Trim(L" ");
        if (trimmed.IsEmpty()) return CellInput::kEmptyName;
        if (data.item.text != m.getName()) m.setName(data.item.text);
    } else if (focus.col == c.price) {
        // The grid reads any text as a currency value; only a number is taken.
        if (!looksLikeAmount(grid.itemText(focus))) return CellInput::kBadFormat;
        data.mask = QzUiGridCtrl::maskCurrencyValue;
        if (!grid.getItemData(&data)) return CellInput::kBadFormat;
        if (data.doubleValue < 0) return CellInput::kNegative;
        if (std::fabs(data.doubleValue - m.getPrice()) > kEqual) m.setPrice(data.doubleValue);
    } else if (focus.col == c.currency) {
        data.mask = QzUiGridCtrl::maskText;
        if (!grid.getItemData(&data)) return CellInput::kBadFormat;
        const CString code = data.item.text.Left(3);
        if (code != m.getCurrency()) {
            // The price is converted, relabelled and stored, not only relabelled. Without a rate
            // the number would stand under the other currency's name: the material stays as it is.
            double price = m.getPrice();
            if (!JnDbExtMaterialStyleManager::instance().convertCurrency(m.getCurrency(), code, price))
                return CellInput::kNoRate;
            m.setCurrency(code);
            m.setPrice(price);
        }
    } else if (quantityMode && focus.col == c.quantity && grid.itemEditType(focus) != QzUiGridCtrl::editNone) {
        // The cell shows the quantity cut to three decimals: a text left as it was shown keeps
        // the stored figure, so that a save does not cut 0.1254 to 0.125.
        const CString typed = grid.itemText(focus);
        if (typed == quantityText(m.getQuantity())) return CellInput::kApplied;
        double value = 0.0;
        if (!QzUiUtils::readFixed(typed, value)) return CellInput::kBadFormat;
        if (std::fabs(value - m.getQuantity()) > kEqual) m.setQuantity(value);
    } else if (focus.col == c.unit) {
        data.mask = QzUiGridCtrl::maskText;
        if (!grid.getItemData(&data)) return CellInput::kBadFormat;
        if (data.item.text != m.getQuantityUnit()) m.setQuantityUnit(data.item.text);
    } else if (focus.col == c.din) {
        data.mask = QzUiGridCtrl::maskIntValue;
        const CString typed = grid.itemText(focus);
        int value = 0;
        if (typed.GetLength() > 8) {
            // Longer codes keep their last eight digits.
            const CString last = typed.Right(8);
            wchar_t* end = nullptr;
            const long read = std::wcstol(last.GetString(), &end, 10);
            if (end == last.GetString() || *end != L'\0') return CellInput::kBadFormat;
            value = static_cast<int>(read);
        } else {
            if (!grid.getItemData(&data)) return CellInput::kBadFormat;
            value = data.intValue;
        }
        if (value < 0) return CellInput::kNegative;
        if (value != m.getDINCode()) m.setDINCode(value);
    }
    return CellInput::kApplied;
}

void materialComboItems(const MaterialColumns& c, int column, const JnDbExtCatalogData& m, CStringArray& items) {
    JnDbExtMaterialStyleManager& styles = JnDbExtMaterialStyleManager::instance();
    QzArray<CString> list;
    bool listed = false;
    if (column == c.currency) {
        list = styles.getDefCurrencies();
        for (INT_PTR i = 0; i < list.GetSize() && !listed; ++i) listed = list[i].Left(3) == m.getCurrency();
        if (!listed) list.InsertAt(0, m.getCurrency());
    } else if (column == c.unit) {
        list = styles.getDefQuantityUnits();
        for (INT_PTR i = 0; i < list.GetSize() && !listed; ++i) listed = list[i] == m.getQuantityUnit();
        if (!listed) list.InsertAt(0, m.getQuantityUnit());
    }
    for (INT_PTR i = 0; i < list.GetSize(); ++i) items.Add(list[i]);
}

bool overriddenState(int objectKind, int state) {
    if (objectKind == 1) return state == 4 || state == 6;
    if (objectKind == 0) return state == 3 || state == 5;
    return false;
}

int takenOverState(int objectKind, int state) {
    if (objectKind == 0) return state == 2 ? 5 : 3;
    return state == 2 || state == 5 ? 6 : 4;
}

void settleEquivalents(JnDbMatToEquivalentMatsPairs& pairs) {
    JnDbExtMaterialStyleManager& styles = JnDbExtMaterialStyleManager::instance();
    for (auto it = pairs.begin(); it != pairs.end();) {
        JnDbExtCatalogData* equal = nullptr;
        for (INT_PTR e = 0; e < it->equivalents.GetSize() && equal == nullptr; ++e)
            if (it->equivalents[e] != nullptr && it->material != nullptr &&
                it->equivalents[e]->getInternalCode() == it->material->getInternalCode())
                equal = it->equivalents[e];
        if (equal == nullptr) {
            ++it;
            continue;
        }
        JnDbExtCatalogData& material = *it->material;
        const JnDbMatId key = material.getMatId();
        const JnDbDataPlies plies = material.getPlies();
        material = *equal;
        material.setMatId(key);
        material.setPlies(plies);
        styles.getUnknownParams(&material, true);
        it = pairs.erase(it);
    }
    resolveConflicts(pairs);
}

bool editDescription(CWnd* parent, const JnDbExtCatalogData& material, bool editable,
                     const std::function<void(const CString&)>& apply) {
    if (parent == nullptr) return false;
    CString shown = material.getDescription();
    (void)shown.Replace(L"\n", L"\r\n");
    JnUiGaebMatDescDialog dialog(parent);
    dialog.setDescription(shown, !editable);
    if (dialog.DoModal() == IDOK && editable) {
        CString text = dialog.getDescription();
        (void)text.Replace(L"\r\n", L"\n");
        apply(text);
    }
    return true;
}

} // namespace zeva::gaebui
