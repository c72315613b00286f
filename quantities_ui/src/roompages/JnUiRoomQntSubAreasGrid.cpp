/// \file The grid of the room sub-areas dialog: the surface and its sub-areas,
/// their measures in the display unit, and the edits of names, materials,
/// signs, VOB marks and the areas of manual sub-areas.
#include "ZevaQuantitiesUi/JnUiRoomQntSubAreasGrid.h"

#include <algorithm>

#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
#include "ZevaQuantitiesDb/JnDbQntRoomCalculationManager.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesUi/JnUiCmdQuantities.h"
#include "ZevaQuantitiesUi/JnUiQuantitiesDialogManager.h"
#include "ZevaQuantitiesUi/JnUiRoomQntGrid.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelGeTol.h"

namespace {

enum : int { kMaterialColumn = 3, kSignColumn = 4, kAreaColumn = 8 };

double displayFactor() { return QelUnit::lengthFactor(kvdbHostApplicationServices()->workingDatabase(), 2, 0, 0); }

// The measures of the record types a sub-area can carry: length or width, height, rise, area.
struct Measures {
    double length = 0, height = 0, rise = 0, area = 0;
};

Measures wallLike(const QzQuantitiesData* q) {
    Measures m;
    if (const auto* filling = dynamic_cast<const QzQntFilingData*>(q)) {
        m = {filling->width, filling->height, filling->rise, filling->area};
    } else if (const auto* wall = dynamic_cast<const QzQntWallData*>(q)) {
        m = {wall->length, wall->height, 0.0, wall->area};
    } else if (const auto* assembly = dynamic_cast<const QzQntWindowAssemblyData*>(q)) {
        m = {assembly->width, assembly->height, assembly->rise, assembly->area};
    } else if (const auto* plain = dynamic_cast<const QzQntAssemblyData*>(q)) {
        m = {plain->width, plain->height, 0.0, plain->area};
    } else if (const auto* pline = dynamic_cast<const QzQntPLineData*>(q)) {
        m = {pline->length, 0.0, 0.0, pline->area};
    } else if (const auto* slab = dynamic_cast<const QzQntStructureData*>(q)) {
        m.area = slab->area;
    }
    return m;
}

} // namespace

JnUiRoomQntSubAreasGrid::JnUiRoomQntSubAreasGrid(unsigned id, bool wallMode, QzQntEntityType surfaceEntityType)
    : Base(L"ZevaQuantitiesUi", id, 1, 12, 1, 1, CString(), true), mWallMode(wallMode),
      mSurfaceEntityType(surfaceEntityType) {
    double volume = 0.01;
    JnUiQuantitiesDialogManager::instance().getPrecisions(mLengthPrecision, mAreaPrecision, volume, nullptr);
    auto header = [this](int col, const CString& text) { (void)setItemText(QzCellID(0, col), text); };
    using zeva::quantities::text;
    header(0, text(1801));
    header(1, text(1834));
    header(2, zeva::quantities::qntDbText(5182));
    header(3, text(1880));
    header(4, L"+/-");
    header(5, wallMode ? text(1881) : CString(L"A"));
    header(6, wallMode ? text(1824) : CString(L"B"));
    header(7, wallMode ? text(1825) : CString(L"C"));
    header(8, text(1805));
    if (wallMode) {
        setColumnCount(14, false);
        const std::pair<int, CString> further[] = {
            {9, text(1807)}, {10, text(1882)}, {11, text(1019)}, {12, L"ID"}, {13, text(1831)}};
        for (const auto& [col, t] : further) header(col, t);
    } else {
        header(9, text(1882));
        header(10, L"ID");
        header(11, text(1831));
    }
    mMaterials = JnUiRoomQntGrid::materialNames();
    setEditable(true);
    setAllowAddRows(true);
    setAllowAddColumns(false);
}

JnUiRoomQntSubAreasGrid::~JnUiRoomQntSubAreasGrid() = default;

void JnUiRoomQntSubAreasGrid::append(const QzQntSubAreaData& record) {
    getVal().Add(record);
    fillGrid();
}

CString JnUiRoomQntSubAreasGrid::subAreaTypeText(int type) {
    return type >= 1 && type <= 3 ? zeva::quantities::text(static_cast<unsigned>(1876 + type)) : CString();
}

double JnUiRoomQntSubAreasGrid::subAreaValue(const QzQuantitiesData* record, int measure, int kind) {
    if (record == nullptr) return 0.0;
    if (measure == 0) {
        if (!zeva::carriesQuantityNumbers(kind)) return 0.0;
        return record->mainIds.GetSize() > 0 ? static_cast<double>(record->mainIds.GetSize()) : 1.0;
    }
    Measures m;
    switch (kind) {
    case zeva::kSubAreaDoor:
    case zeva::kSubAreaOpening:
    case zeva::kSubAreaWindow:
    case zeva::kSubAreaWindowAssembly: m = wallLike(record); break;
    case zeva::kSubAreaPolyline:
    case zeva::kSubAreaRoom:
        if (const auto* pline = dynamic_cast<const QzQntPLineData*>(record)) m = {pline->length, 0.0, 0.0, pline->area};
        break;
    case zeva::kSubAreaBeam:
    case zeva::kSubAreaColumn:
        if (const auto* member = dynamic_cast<const QzQntColumnData*>(record))
            m = {member->width, member->height, member->thickness,
                 kind == zeva::kSubAreaBeam ? member->area : member->footingArea};
        break;
    default: break;
    }
    switch (measure) {
    case 4: return m.length;
    case 5: return m.height;
    case 6: return m.rise;
    case 7: return m.area;
    default: return 0.0;
    }
}

void JnUiRoomQntSubAreasGrid::fillGrid() {
    const QzArray<QzQntSubAreaData>& records = getVal();
    const double f = displayFactor();
    setRowCount(static_cast<int>(records.GetSize()) + 1, false);
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        const QzQntSubAreaData& r = records[i];
        const int row = static_cast<int>(i) + 1;
        const bool surfaceRow = i == 0;
        const bool manual = r.type() == 3;
        const QzQuantitiesData* q = r.quantities();
        const int kind = static_cast<int>(r.subEntity());
        auto text = [&](int col, const CString& t, UINT editor) {
            (void)setItemText(QzCellID(row, col), t);
            (void)setItemEditType(QzCellID(row, col), surfaceRow ? editNone : editor);
        };
        auto number = [&](int col, double value, double precision, bool editable) {
            QzCellData cell;
            cell.cell = QzCellID(row, col);
            cell.mask = maskRoundedValue | maskEditType;
            cell.doubleValue = value;
            cell.precision = precision;
            cell.item.editType = editable && !surfaceRow ? editText : editNone;
            fillItemData(&cell);
        };
        CString t;
        t.Format(L"%d", row);
        text(0, t, editNone);
        t.Format(L"%d", static_cast<int>(subAreaValue(q, 0, kind)));
        text(1, t, editNone);
        text(2, surfaceRow ? zeva::quantities::text(mWallMode ? 1830 : 1886) : r.name(), editText);
        const bool materialEditable =
            r.type() != 1 ||
            (!mWallMode && (kind == zeva::kSubAreaBeam || JnUiRoomQntGrid::isSlabObject(r.entityId())));
        text(kMaterialColumn, r.surface(), materialEditable ? editButtonText : editNone);
        (void)JnDbAreaRoomManager::instance().addAreaRoomRecord(r.surface());
        text(kSignColumn, r.subtract() ? L"-" : L"+", editDropList);
        // Lengths in the display unit; slab mode keeps the area precision it shows them at.
        const double lengthPrecision = mWallMode ? mLengthPrecision : mAreaPrecision;
        if (manual) {
            for (int col = 5; col <= 7; ++col) text(col, CString(), editNone);
        } else {
            const double length = !mWallMode && kind == zeva::kSubAreaPolyline ? 0.0 : subAreaValue(q, 4, kind);
            double height = subAreaValue(q, 5, kind);
            if (surfaceRow) {
                const Measures surface = wallLike(q);
                height = mSurfaceEntityType == QzQntEntityType::kVirtualBoundary ? surface.height
                                                                                 : surface.height - heightOffset;
            }
            number(5, length * f, lengthPrecision, false);
            number(6, height * f, lengthPrecision, false);
            number(7, subAreaValue(q, 6, kind) * f, lengthPrecision, false);
        }
        double area = 0.0;
        if (manual) {
            if (const auto* pline = dynamic_cast<const QzQntPLineData*>(q)) area = pline->area;
        } else {
            area = subAreaValue(q, 7, kind);
            if (surfaceRow && mWallMode) {
                const double h = wallLike(q).height;
                if (h > 1e-6 && mSurfaceEntityType != QzQntEntityType::kVirtualBoundary) area *= (h - heightOffset) / h;
            }
        }
        number(kAreaColumn, area * f * f, mAreaPrecision, manual);
        const auto* filling = dynamic_cast<const QzQntFilingData*>(q);
        if (mWallMode) {
            if (manual) text(9, CString(), editNone);
            else number(9, filling != nullptr ? filling->roomRevealArea * f * f : 0.0, mAreaPrecision, false);
        }
        text(vobColumn(), zeva::quantities::text(r.vobAreaArray().GetSize() > 0 && r.vobArea(0) ? 1887 : 1888),
             editDropList);
        if (mWallMode) {
            if (filling != nullptr && filling->roomQntId != 0) t.Format(L"%d", filling->roomQntId);
            else t = L"---";
            text(11, t, editNone);
        }
        CString ids;
        if (!manual && q != nullptr)
            for (INT_PTR k = 0; k < q->mainIds.GetSize(); ++k) {
                t.Format(L"%s%d", k == 0 ? L"" : L", ", static_cast<int>(q->mainIds[k]));
                ids += t;
            }
        text(mWallMode ? 12 : 10, ids, editNone);
        text(mWallMode ? 13 : 11, subAreaTypeText(static_cast<int>(r.type())), editNone);
    }
    if (GetSafeHwnd()) Invalidate(TRUE);
}

void JnUiRoomQntSubAreasGrid::readCell(const QzCellID& cell) {
    QzArray<QzQntSubAreaData>& records = getVal();
    // The surface row (row 1) is never written back.
    if (rows() <= 1 || cell.row < 2 || cell.row > records.GetSize()) return;
    QzQntSubAreaData& r = records[cell.row - 1];
    const CString text = itemText(cell);
    if (cell.col == 2) {
        r.setName(text);
    } else if (cell.col == kMaterialColumn) {
        r.setSurface(text);
        (void)JnDbAreaRoomManager::instance().addAreaRoomRecord(text);
    } else if (cell.col == kSignColumn) {
        r.setSubtract(text == L"-");
    } else if (cell.col == kAreaColumn) {
        double typed = 0.0;
        const double f = displayFactor();
        if (r.quantities() == nullptr || f == 0.0 || !QzUiUtils::stringToDist(text, typed)) return;
        if (auto* pline = dynamic_cast<QzQntPLineData*>(r.quantities())) pline->area = typed / (f * f);
    } else if (cell.col == vobColumn()) {
        (void)r.setVobAreaLength(std::max<int>(1, static_cast<int>(r.vobAreaArray().GetSize())));
        r.setVobArea(text == zeva::quantities::text(1887), 0);
    }
}

bool JnUiRoomQntSubAreasGrid::afterEndInPlaceEdit(const QzCellID& cell, UINT key) {
    readCell(cell);
    fillGrid();
    return Base::afterEndInPlaceEdit(cell, key);
}

void JnUiRoomQntSubAreasGrid::getComboBoxItems(CStringArray& items) const {
    const int col = currentCell().col;
    if (col == kMaterialColumn) {
        JnUiRoomQntGrid::surfaceMaterialItems(items);
    } else if (col == kSignColumn) {
        items.Add(L"-");
        items.Add(L"+");
    } else if (col == vobColumn()) {
        items.Add(zeva::quantities::text(1887));
        items.Add(zeva::quantities::text(1888));
    }
}

void JnUiRoomQntSubAreasGrid::callButtonDialog(CWnd* editor) {
    const QzCellID cell = currentCell();
    QzArray<QzQntSubAreaData>& records = getVal();
    if (cell.col != kMaterialColumn || cell.row < 2 || cell.row > records.GetSize()) return;
    QzQntSubAreaData& r = records[cell.row - 1];
    CString chosen;
    if (!JnUiRoomQntGrid::chooseMaterials(r.surface(), GetParent(), editor, chosen)) return;
    r.setSurface(chosen);
    (void)setItemText(cell, chosen);
}

QzQntSubAreaData JnUiRoomQntSubAreasGrid::newManualSubArea() const {
    const CString tagged = zeva::quantities::qntDbText(8150), picked = zeva::quantities::qntDbText(8144);
    const QzArray<QzQntSubAreaData> records = Base::getVal();
    int number = 1;
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        if (records[i].subEntity() != zeva::kSubAreaPolyline) continue;
        const CString& name = records[i].name();
        if ((!tagged.IsEmpty() && name.Find(tagged) >= 0) || (!picked.IsEmpty() && name.Find(picked) >= 0)) continue;
        ++number;
    }
    QzQntSubAreaData record;
    CString name;
    name.Format(L"%s%d", zeva::quantities::text(1889).GetString(), number);
    record.setName(name);
    record.setType(3);
    record.setSubEntity(zeva::kSubAreaPolyline);
    record.setSurface(mMaterials.GetSize() > 0 ? mMaterials[0] : CString());
    return record;
}

bool JnUiRoomQntSubAreasGrid::afterInsertRowCol(const QzCellID& cell) {
    QzQntSubAreaData record = newManualSubArea();
    if (auto* manager = dynamic_cast<JnDbQntRoomCalculationManager*>(&JnDbQntCalculationManager::instance()))
        (void)manager->createRoomSubAreaData(record, QzArray<int>(), true);
    // A manual sub-area counts for VOB and starts without area.
    (void)record.setVobAreaLength(std::max<int>(1, static_cast<int>(record.vobAreaArray().GetSize())));
    record.setVobArea(true, 0);
    if (auto* pline = dynamic_cast<QzQntPLineData*>(record.quantities())) pline->area = 0.0;
    getVal().Add(record);
    fillGrid();
    return Base::afterInsertRowCol(cell);
}

bool JnUiRoomQntSubAreasGrid::afterDeleteRowCol(const QzCellID& cell) {
    QzArray<QzQntSubAreaData>& records = getVal();
    if (cell.row >= 2 && cell.row <= records.GetSize() && records[cell.row - 1].type() != 1)
        records.RemoveAt(cell.row - 1);
    fillGrid();
    return Base::afterDeleteRowCol(cell);
}
