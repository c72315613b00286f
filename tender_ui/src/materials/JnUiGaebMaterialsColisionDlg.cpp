/// \file The material conflict dialog and its grid.
#include "ZevaGaebExportUi/JnUiGaebMaterialsColisionDlg.h"

#include "ZevaGaebExportDb/JnDbExtMaterialStyleManager.h"
#include "ZevaGaebExportUi/GaebUiTexts.h"
#include "ZevaGaebExportUi/JnUiGaebMaterialsTreeGrid.h"
#include "materials/GaebMaterialDialogs.h"

namespace {
constexpr unsigned kConflictTextReplacement = 5339, kConflictTextInPlace = 5340, kConflictTextAction = 5341,
                   kConflictTextNoEquivalent = 5342, kConflictTextKeep = 5343, kConflictTextReplace = 5344,
                   kConflictTextInfo = 5335, kConflictTextWPSource = 1016;
constexpr UINT kConflictFormat = 0xA24;
constexpr int kColumns = 7;

void writeConflictCell(JnUiGaebMaterialsColisionGrid& grid, int row, int col, const CString& text, UINT editType) {
    QzCellData cell;
    cell.cell = QzCellID(row, col);
    cell.mask = 0x5010E;
    cell.item.format = kConflictFormat;
    cell.item.text = text;
    cell.item.editType = editType;
    grid.fillItemData(&cell);
}

void writeConflictTipCell(JnUiGaebMaterialsColisionGrid& grid, int row, int col, const JnDbExtCatalogData* material) {
    QzCellData cell;
    cell.cell = QzCellID(row, col);
    cell.mask = 0x5014E;
    cell.item.format = kConflictFormat;
    cell.item.text = L" ";
    if (material != nullptr) {
        cell.item.image = JnUiGaebMaterialsTreeGrid::kInfoImage;
        cell.item.state = QzUiGridCtrl::cellHasTip;
        cell.item.tipText = JnUiGaebMaterialsTreeGrid::toolTipText(*material, false);
        cell.item.param = JnUiGaebMaterialsTreeGrid::kTipLabelWidth;
    }
    grid.fillItemData(&cell);
}

const JnDbMatToEquivalentMatsPair* conflictAt(const JnUiGaebConflictList& list, int index) {
    if (index < 0) return nullptr;
    for (const JnDbMatToEquivalentMatsPair& c : list)
        if (index-- == 0) return &c;
    return nullptr;
}
} // namespace

// ---- grid

JnUiGaebMaterialsColisionGrid::JnUiGaebMaterialsColisionGrid(unsigned id)
    : QzUiGridProperty<JnUiGaebConflictList>(L"ZevaGaebExportUi", id, 1, 1, 1, 0, CString(), true) {
    zeva::gaebui::setEditableFixedGrid(*this);
    setExtTitleTips(true);
}

const JnDbExtCatalogData* JnUiGaebMaterialsColisionGrid::chosenEquivalent(const JnDbMatToEquivalentMatsPair& conflict,
                                                                          int index) const {
    const INT_PTR count = conflict.equivalents.GetSize();
    if (count == 0) return nullptr;
    // A choice outside the equivalents (never stored, but an outside caller may set the
    // list) falls back to the first one rather than reading past the list.
    int choice = index >= 0 && index < mChosen.GetSize() ? mChosen[index] : 0;
    if (choice < 0 || choice >= count) choice = 0;
    return conflict.equivalents[choice];
}

void JnUiGaebMaterialsColisionGrid::fillGrid() {
    const JnUiGaebConflictList& list = getVal();
    const int n = static_cast<int>(list.size());
    setRowCount(n + 1, true);
    setColumnCount(kColumns, true);
    const CString titles[kColumns] = {
        zeva::gaebui::text(kConflictTextReplacement), zeva::gaebui::text(kConflictTextInfo),
        zeva::gaebui::dbText(kConflictTextWPSource),  zeva::gaebui::text(kConflictTextInPlace),
        zeva::gaebui::text(kConflictTextInfo),        zeva::gaebui::dbText(kConflictTextWPSource),
        zeva::gaebui::text(kConflictTextAction)};
    for (int col = 0; col < kColumns; ++col) {
        QzCellData cell;
        cell.cell = QzCellID(0, col);
        cell.mask = 0x6;
        cell.item.text = titles[col];
        fillItemData(&cell);
    }
    int i = 0;
    for (const JnDbMatToEquivalentMatsPair& conflict : list) {
        const int row = i + 1;
        const JnDbExtCatalogData* chosen = chosenEquivalent(conflict, i);
        const bool several = conflict.equivalents.GetSize() > 1;
        writeConflictCell(*this, row, 0,
                          chosen != nullptr ? chosen->getName() : zeva::gaebui::text(kConflictTextNoEquivalent),
                          several ? editDropList : editNone);
        writeConflictTipCell(*this, row, 1, chosen);
        writeConflictCell(*this, row, 2, chosen != nullptr ? chosen->getWPSource() : CString(), editNone);
        const JnDbExtCatalogData* inPlace = conflict.material;
        writeConflictCell(*this, row, 3, inPlace != nullptr ? inPlace->getName() : CString(), editNone);
        writeConflictTipCell(*this, row, 4, inPlace);
        writeConflictCell(*this, row, 5, inPlace != nullptr ? inPlace->getWPSource() : CString(), editNone);
        const bool replacing = i < mReplace.GetSize() && mReplace[i];
        writeConflictCell(*this, row, 6,
                          chosen == nullptr ? CString()
                                            : zeva::gaebui::text(replacing ? kConflictTextReplace : kConflictTextKeep),
                          chosen != nullptr ? editDropList : editNone);
        ++i;
    }
}

void JnUiGaebMaterialsColisionGrid::replacementItems(int row, CStringArray& items) const {
    // A copy of the list: the const read of the bound value gives a temporary.
    const JnUiGaebConflictList list = getVal();
    const JnDbMatToEquivalentMatsPair* conflict = conflictAt(list, row - 1);
    if (conflict == nullptr) return;
    const JnDbExtCatalogData* chosen = chosenEquivalent(*conflict, row - 1);
    const CString chosenName = chosen != nullptr ? chosen->getName() : CString();
    auto listed = [&items](const CString& text) {
        for (INT_PTR k = 0; k < items.GetSize(); ++k)
            if (items[k] == text) return true;
        return false;
    };
    for (INT_PTR e = 0; e < conflict->equivalents.GetSize(); ++e) {
        const JnDbExtCatalogData* equivalent = conflict->equivalents[e];
        CString text = equivalent != nullptr ? equivalent->getName() : CString();
        if (equivalent != chosen) {
            for (;;) {
                if (text == chosenName) text += L" ";
                if (!listed(text)) break;
                text += L" ";
            }
        }
        items.Add(text);
    }
}

void JnUiGaebMaterialsColisionGrid::getComboBoxItems(CStringArray& items) const {
    const QzCellID cell = currentCell();
    if (cell.col == 0) {
        replacementItems(cell.row, items);
    } else if (cell.col == 6) {
        items.Add(zeva::gaebui::text(kConflictTextReplace));
        items.Add(zeva::gaebui::text(kConflictTextKeep));
    }
}

bool JnUiGaebMaterialsColisionGrid::afterEndInPlaceEdit(const QzCellID& cell, UINT key) {
    QzCellData data;
    data.cell = currentCell();
    data.mask = 0x106;
    if (getItemData(&data)) {
        const int i = data.cell.row - 1;
        if (data.cell.col == 0 && i >= 0 && i < mChosen.GetSize()) {
            int sel = -1;
            if (CWnd* combo = GetDlgItem(editDropList); combo != nullptr && combo->GetSafeHwnd() != nullptr)
                sel = static_cast<int>(combo->SendMessage(CB_GETCURSEL));
            if (sel < 0) {
                // The items carry trailing blanks that tell equal names apart: the cell
                // text is found among the items, whose positions are the equivalents.
                CStringArray items;
                replacementItems(data.cell.row, items);
                for (INT_PTR k = 0; k < items.GetSize() && sel < 0; ++k)
                    if (items[k] == data.item.text) sel = static_cast<int>(k);
            }
            const JnDbMatToEquivalentMatsPair* conflict = conflictAt(getVal(), i);
            // No match keeps the previous choice, which stays a valid equivalent.
            if (conflict != nullptr && sel >= 0 && sel < conflict->equivalents.GetSize()) mChosen[i] = sel;
        } else if (data.cell.col == 6 && i >= 0 && i < mReplace.GetSize()) {
            mReplace[i] = data.item.text == zeva::gaebui::text(kConflictTextReplace);
        }
    }
    (void)QzUiGridCtrl::afterEndInPlaceEdit(cell, key);
    fillGrid();
    if (GetSafeHwnd() != nullptr) Invalidate(TRUE);
    return true;
}

// ---- dialog

JnUiGaebMaterialsColisionDlg::JnUiGaebMaterialsColisionDlg(CWnd* parent)
    : QzUiDialog(L"ZevaGaebExportUi", kTemplate, parent, 3, false, false, 0, 0, false, kResizeLayout) {
    addProperty(new JnUiGaebMaterialsColisionGrid(kGrid));
}

JnUiGaebMaterialsColisionGrid* JnUiGaebMaterialsColisionDlg::grid() {
    return zeva::gaebui::childControl<JnUiGaebMaterialsColisionGrid>(*this, kGrid);
}

BOOL JnUiGaebMaterialsColisionDlg::OnInitDialog() {
    QzUiDialog::OnInitDialog();
    loadQZIcon();
    if (JnUiGaebMaterialsColisionGrid* g = grid()) {
        // Of several conflicts whose materials are linked copies of each other only the
        // last stays: resolving it reaches the others through the links.
        for (auto c = mConflicts.begin(); c != mConflicts.end();) {
            bool linkedLater = false;
            if (c->material != nullptr) {
                const QzArray<JnDbExtCatalogData*>& aliases = c->material->getAliases();
                for (auto d = c; d != mConflicts.end() && !linkedLater; ++d)
                    for (INT_PTR a = 0; a < aliases.GetSize() && !linkedLater; ++a)
                        linkedLater = aliases[a] != nullptr && aliases[a] == d->material;
            }
            if (linkedLater) {
                c = mConflicts.erase(c);
                continue;
            }
            g->chosen().Add(0);
            g->replace().Add(true);
            ++c;
        }
        g->setVal(mConflicts);
    }
    EnableSaveRestore(zeva::gaebui::kDialogSection, L"MaterialColisionDialog Position");
    UpdateData(FALSE);
    return TRUE;
}

void JnUiGaebMaterialsColisionDlg::OnOK() {
    if (JnUiGaebMaterialsColisionGrid* g = grid()) {
        mConflicts = g->getVal();
        int i = 0;
        for (JnDbMatToEquivalentMatsPair& c : mConflicts) {
            const int index = i++;
            if (c.material == nullptr || index >= g->replace().GetSize() || !g->replace()[index]) continue;
            if (c.equivalents.GetSize() == 0 || index >= g->chosen().GetSize()) continue;
            const int choice = g->chosen()[index];
            if (choice < 0 || choice >= c.equivalents.GetSize() || c.equivalents[choice] == nullptr) continue;
            JnDbExtCatalogData& material = *c.material;
            const bool keep16 = material.getStatus().isModified(JnDbExtCatalogDataStatus::kBit16);
            const JnDbMatId key = material.getMatId();
            const JnDbDataPlies plies = material.getPlies();
            material = *c.equivalents[choice];
            material.getStatus().setModified(JnDbExtCatalogDataStatus::kBit16, keep16);
            material.getStatus().setModified(JnDbExtCatalogDataStatus::kApplied, true);
            material.setMatId(key);
            material.setPlies(plies);
            JnDbExtMaterialStyleManager::instance().getUnknownParams(&material, true);
        }
    }
    QzUiDialog::OnOK();
}

bool JnUiGaebMaterialsColisionDlg::saveDialogSettings() {
    zeva::gaebui::keepGridLayout(grid(), kGrid, false);
    return true;
}

bool JnUiGaebMaterialsColisionDlg::restoreDialogSettings() {
    zeva::gaebui::keepGridLayout(grid(), kGrid, true);
    return true;
}
