/// \file Editing in the room result grid: descriptions, surfaces and signs in
/// place, the sub-areas dialog, materials for one cell or the selected rows,
/// rows added by picking and deleted when the user added them, the context
/// menu and the object of a selected row for the page's show button.
#include <set>

#include "JnUiRoomQntControlIds.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
#include "ZevaQuantitiesDb/JnDbQntRoomCalculationManager.h"
#include "ZevaQuantitiesUi/JnUiCmdQuantities.h"
#include "ZevaQuantitiesUi/JnUiRoomQntGrid.h"
#include "ZevaQuantitiesUi/JnUiRoomQntMaterialDialog.h"
#include "ZevaQuantitiesUi/JnUiRoomQntQuantitiesPage.h"
#include "ZevaQuantitiesUi/JnUiRoomQntSubAreas.h"
#include "ZevaQuantitiesUi/JnUiRoomQntSubAreasGrid.h"
#include "mfcx/controls.h"
#include "qelarch/QelDbSlab.h"

bool JnUiRoomQntGrid::isSlabObject(const QzDbObjectId& id) {
    KvDbObject* object = nullptr;
    if (id.isNull() || kvdbOpenObject(object, id.getId(), KvDb::kForRead) != Korv::eOk) return false;
    const bool slab = object->isKindOf(QelDbSlab::desc());
    object->close();
    return slab;
}

namespace {

void propagateToSubAreas(QzArray<QzQntSubAreaData>& subs, const CString& surface, bool excludeBeamsAndSlabs) {
    for (INT_PTR i = 0; i < subs.GetSize(); ++i) {
        if (i > 0) {
            if (subs[i].type() != 1) continue;
            if (excludeBeamsAndSlabs &&
                (subs[i].subEntity() == zeva::kSubAreaBeam || JnUiRoomQntGrid::isSlabObject(subs[i].entityId())))
                continue;
        }
        subs[i].setSurface(surface);
    }
}

} // namespace

CString JnUiRoomQntGrid::joinMaterials(const QzArray<CString>& names, const QzArray<bool>& checks) {
    CString text;
    for (INT_PTR i = 0; i < names.GetSize() && i < checks.GetSize(); ++i) {
        if (!checks[i]) continue;
        if (!text.IsEmpty()) text += L",";
        text += names[i];
    }
    return text;
}

QzArray<bool> JnUiRoomQntGrid::materialChecks(const CString& surface, const QzArray<CString>& names) {
    std::set<CString> pieces;
    int start = 0;
    for (;;) {
        const int comma = surface.Find(L',', start);
        pieces.insert(comma < 0 ? surface.Mid(start) : surface.Mid(start, comma - start));
        if (comma < 0) break;
        start = comma + 1;
    }
    QzArray<bool> checks;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) checks.Add(pieces.count(names[i]) > 0);
    return checks;
}

void JnUiRoomQntGrid::propagateSurface(QzQntSubEntityData& record, const CString& surface, bool excludeBeamsAndSlabs) {
    record.setSurface(surface);
    QzArray<QzQntSubAreaData> subs = record.subAreaArray();
    propagateToSubAreas(subs, surface, excludeBeamsAndSlabs);
    record.setSubAreaArray(subs);
}

QzArray<CString> JnUiRoomQntGrid::materialNames() {
    QzArray<CString> names;
    (void)JnDbAreaRoomManager::instance().readMaterials(names, false);
    if (names.GetSize() == 0) names.Add(zeva::quantities::baseUiText(10596));
    return names;
}

void JnUiRoomQntGrid::assignMaterials(const CString& surface) {
    QzArray<QzQntSubEntityData>& records = getVal();
    for (int i = firstMenuRow; i <= lastMenuRow; ++i)
        if (i >= 0 && i < records.GetSize()) propagateSurface(records[i], surface, !walls());
}

bool JnUiRoomQntGrid::afterEndInPlaceEdit(const QzCellID& cell, UINT) {
    auto* page = dynamic_cast<JnUiRoomQntQuantitiesPage*>(getContainer());
    if (page != nullptr) page->setModified(true);
    QzCellData data;
    data.cell = cell;
    data.mask = maskText;
    if (!getItemData(&data)) return false;
    QzArray<QzQntSubEntityData>& records = getVal();
    const int index = cell.row - 1;
    if (index < 0 || index >= records.GetSize()) return false;
    QzQntSubEntityData& record = records[index];
    switch (cell.col) {
    case 1:
        record.setDescription(data.item.text);
        record.setDescriptionState(1);
        break;
    case 2:
        record.setSurface(data.item.text);
        (void)JnDbAreaRoomManager::instance().addAreaRoomRecord(data.item.text);
        break;
    case 3:
        if (mRoomObjKind == 5070) return false;
        if (mRoomObjKind == 5069) {
            // A sign the list does not hold was taken as "+" without a word: refused, named, and
            // the cell keeps its sign.
            const CString sign = CString(data.item.text).Trim();
            if (sign != L"-" && sign != L"+") {
                CDataExchange exchange(GetParent(), TRUE);
                if (sign.IsEmpty()) invalidFormatMessage(&exchange);
                else invalidValueMessage(&exchange, sign);
                return false;
            }
            record.setSubtract(sign == L"-");
        } else if (!openSubAreas(record)) {
            return false;
        }
        break;
    default: break;
    }
    if (page != nullptr && (cell.col == 1 || cell.col == 2 || cell.col == 3))
        page->childWasChanged(static_cast<QzUiLeafProperty<QzArray<QzQntSubEntityData>>*>(this), kEdited);
    return true;
}

bool JnUiRoomQntGrid::openSubAreas(QzQntSubEntityData& record) {
    CWnd* parent = GetParent();
    QzUiCompositeProperty* owner = getContainer();
    auto* sheet = owner != nullptr ? dynamic_cast<QzUiPropertySheet*>(owner->getContainer()) : nullptr;
    if (parent == nullptr || sheet == nullptr) return false;
    sheet->displayDialog(false);
    {
        JnUiRoomQntSubAreas dialog(zeva::quantities::room::kSubAreasTemplate, record.type(), parent, walls());
        JnUiRoomQntSubAreasGrid* subGrid = dialog.subAreasGrid();
        QzArray<QzQntSubAreaData> shown = record.subAreaArray();
        propagateToSubAreas(shown, record.surface(), true);
        subGrid->setVal(shown);
        subGrid->heightOffset = heightOffset;
        if (dialog.DoModal() == IDOK) {
            const QzArray<QzQntSubAreaData>& before = record.subAreaArray();
            QzArray<QzQntSubAreaData> after = subGrid->getVal();
            if (before.GetSize() == after.GetSize())
                for (INT_PTR i = 0; i < before.GetSize(); ++i)
                    for (INT_PTR j = 0; j < before[i].vobAreaArray().GetSize(); ++j)
                        if (before[i].vobArea(static_cast<int>(j)) != after[i].vobArea(static_cast<int>(j)))
                            after[i].setVobAreaUC(true, static_cast<int>(j));
            record.setSubAreaArray(after);
            if (auto* manager = dynamic_cast<JnDbQntRoomCalculationManager*>(&JnDbQntCalculationManager::instance()))
                (void)manager->sumSubAreaVobAreas(record);
        }
    }
    sheet->displayDialog(true);
    return true;
}

bool JnUiRoomQntGrid::afterInsertRowCol(const QzCellID& cell) {
    if (QzUiCompositeProperty* owner = getContainer())
        if (QzUiAbstractProperty* add = owner->getProperty(zeva::quantities::room::kAddControl))
            owner->childWasChanged(add, 0);
    return QzUiGridProperty<QzArray<QzQntSubEntityData>>::afterInsertRowCol(cell);
}

bool JnUiRoomQntGrid::afterDeleteRowCol(const QzCellID& cell) {
    QzArray<QzQntSubEntityData>& records = getVal();
    const int index = cell.row - 1;
    // Records of the room calculation (type 1) and the first circumference come back at the next filling.
    const bool firstLength = mRoomObjKind == 5069 && index == 0;
    if (!firstLength && index >= 0 && index < records.GetSize() && records[index].calculationType() != 1)
        records.RemoveAt(index);
    return QzUiGridProperty<QzArray<QzQntSubEntityData>>::afterDeleteRowCol(cell);
}

void JnUiRoomQntGrid::surfaceMaterialItems(CStringArray& items) {
    JnDbAreaRoomManager& rooms = JnDbAreaRoomManager::instance();
    for (unsigned id : {1871u, 1872u, 1873u, 1874u, 1875u, 1876u})
        (void)rooms.addAreaRoomRecord(zeva::quantities::text(id));
    for (unsigned id = 5178; id <= 5188; ++id) (void)rooms.addAreaRoomRecord(zeva::quantities::text(id));
    QzArray<CString> names;
    // No records give no items.
    (void)rooms.getAreaRoomRecordNames(names);
    QzUiUtils::order(names);
    for (INT_PTR i = 0; i < names.GetSize(); ++i) items.Add(names[i]);
}

void JnUiRoomQntGrid::getComboBoxItems(CStringArray& items) const {
    const QzCellID cell = currentCell();
    if (cell.col == 2) {
        surfaceMaterialItems(items);
    } else if (cell.col == 3) {
        items.Add(L"-");
        items.Add(L"+");
    }
}

void JnUiRoomQntGrid::callButtonDialog(CWnd* editor) {
    const QzCellID cell = currentCell();
    QzArray<QzQntSubEntityData>& records = getVal();
    const int index = cell.row - 1;
    CWnd* parent = GetParent();
    if (index < 0 || index >= records.GetSize() || parent == nullptr || cell.col != 2) return;
    QzQntSubEntityData& record = records[index];
    CString surface;
    if (!chooseMaterials(record.surface(), parent, editor, surface)) return;
    propagateSurface(record, surface, !walls());
    QzCellData data;
    data.cell = cell;
    data.mask = maskText;
    data.item.text = surface;
    fillItemData(&data);
}

bool JnUiRoomQntGrid::chooseMaterials(const CString& current, CWnd* parent, CWnd* editor, CString& chosen) {
    const QzArray<CString> names = materialNames();
    JnUiRoomQntMaterialDialog dialog(names, materialChecks(current, names), parent);
    auto* combo = dynamic_cast<CComboBox*>(editor);
    if (dialog.DoModal() != IDOK) {
        if (combo != nullptr && combo->GetSafeHwnd()) combo->SelectString(-1, current);
        return false;
    }
    QzArray<bool> checks;
    dialog.getSelection(checks);
    chosen = joinMaterials(names, checks);
    if (combo != nullptr && combo->GetSafeHwnd()) {
        combo->ResetContent();
        combo->SetCurSel(combo->AddString(chosen));
    }
    return true;
}

void JnUiRoomQntGrid::OnAssignMaterials() {
    const QzArray<CString> names = materialNames();
    QzArray<bool> checks;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) checks.Add(false);
    JnUiRoomQntMaterialDialog dialog(names, checks, nullptr);
    if (dialog.DoModal() != IDOK) return;
    dialog.getSelection(checks);
    assignMaterials(joinMaterials(names, checks));
    if (auto* page = dynamic_cast<JnUiRoomQntQuantitiesPage*>(getContainer())) {
        page->childWasChanged(static_cast<QzUiLeafProperty<QzArray<QzQntSubEntityData>>*>(this), kEdited);
        if (page->GetSafeHwnd()) page->UpdateData(FALSE);
    }
}

void JnUiRoomQntGrid::OnContextMenu(CWnd*, CPoint point) {
    const QzCellRange range = selectedCellRange();
    firstMenuRow = range.minRow - 1;
    lastMenuRow = range.maxRow - 1;
    // The grid control's rows menu, then the material entry for the wide kinds.
    CMenu* menu = buildContextMenu();
    if (menu == nullptr || !trackContextMenu()) return;
    if (columns() > 6 && rows() > 1)
        menu->AppendMenu(MF_STRING, kAssignMaterials, zeva::quantities::text(1017).GetString());
    menu->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
}

void JnUiRoomQntGrid::OnLButtonUp(UINT flags, CPoint point) {
    QzUiGridCtrl::OnLButtonUp(flags, point);
    const QzArray<QzQntSubEntityData>& records = getVal();
    auto* page = dynamic_cast<JnUiRoomQntQuantitiesPage*>(getContainer());
    if (records.GetSize() == 0 || page == nullptr) return;
    const QzCellRange range = selectedCellRange();
    const int index = range.minRow - 1;
    // A whole header row selected gives index -1: only a row that stands for a record names one.
    const QzQntSubEntityData* record = index >= 0 && index < records.GetSize() ? &records[index] : nullptr;
    const bool wholeRow = range.minRow >= 0 && range.minRow == range.maxRow && range.minCol < range.maxCol;
    if (record != nullptr)
        page->setShowTarget(wholeRow, record->entityId().getId(), record->entityId().getXRefHandle(),
                            record->entityId().getRefPath());
    else page->setShowTarget(false, KvDbObjectId(), KvDbHandle(), QzArray<KvDbHandle>());
    if (page->GetSafeHwnd()) page->UpdateData(FALSE);
}
