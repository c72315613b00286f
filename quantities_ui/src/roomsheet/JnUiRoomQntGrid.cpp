/// \file The room result grid: header and rows per room-object kind, the kind's
/// total and the column widths kept per header text under "Room_Quantitities\Dialog".
#include "ZevaQuantitiesUi/JnUiRoomQntGrid.h"

#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
#include "ZevaQuantitiesDb/JnDbQntRoomCalculationManager.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesUi/JnUiCmdQuantities.h"
#include "ZevaQuantitiesUi/JnUiQuantitiesDialogManager.h"
#include "ZevaQuantitiesUi/JnUiRoomQntQuantitiesPage.h"

namespace {

constexpr int kRoomGridId = 1114;
const wchar_t* const kGridSection = L"Room_Quantitities\\Dialog";

// Header texts by column: walls, floors, ceilings, circumference, furnishing; 0 = a literal.
const unsigned kHeaders[5][8] = {{1801, 1804, 1830, 0, 1805, 1824, 1809, 1831},
                                 {1801, 1829, 1830, 0, 1805, 1018, 1809, 1831},
                                 {1801, 1836, 1830, 0, 1805, 1809, 1831, 0},
                                 {1801, 1832, 1830, 0, 1835, 1809, 1831, 0},
                                 {1801, 1833, 1834, 1809, 0, 0, 0, 0}};

double wallAreaAbove(const QzQntSubEntityData& record, double height) {
    double area = 0.0;
    if (auto* manager = dynamic_cast<JnDbQntRoomCalculationManager*>(&JnDbQntCalculationManager::instance())) {
        // A record that is no wall, or has no wall record, has no area above: 0.
        (void)manager->getWallAreaAboveHeight(record, height, area);
    }
    return area;
}

// The area of a floor or ceiling record: a polyline record for entity type 14, else a slab record.
bool surfaceArea(const QzQntSubEntityData& record, double& area) {
    const QzQuantitiesData* q = record.quantities();
    if (record.type() == QzQntEntityType::kPolyline) {
        const auto* line = dynamic_cast<const QzQntPLineData*>(q);
        area = line != nullptr ? line->area : 0.0;
        return line != nullptr;
    }
    const auto* slab = dynamic_cast<const QzQntStructureData*>(q);
    area = slab != nullptr ? slab->area : 0.0;
    return slab != nullptr;
}

bool isSlabType(QzQntEntityType type) {
    return type == QzQntEntityType::kSlab || type == QzQntEntityType::kFloorSlab || type == QzQntEntityType::kRoofSlab;
}

} // namespace

BEGIN_MESSAGE_MAP(JnUiRoomQntGrid, QzUiGridCtrl)
ON_WM_LBUTTONUP()
ON_WM_CONTEXTMENU()
ON_COMMAND(JnUiRoomQntGrid::kAssignMaterials, OnAssignMaterials)
END_MESSAGE_MAP()

JnUiRoomQntGrid::JnUiRoomQntGrid(unsigned id)
    : QzUiGridProperty<QzArray<QzQntSubEntityData>>(L"ZevaQuantitiesUi", id, 1, 1, 1, 1, CString(), true) {
    setRowResize(false);
    setEditable(true);
    setAllowAddRows(true);
    JnUiQuantitiesDialogManager::instance().getPrecisions(mLengthPrecision, mAreaPrecision, mVolumePrecision, nullptr);
}

JnUiRoomQntGrid::~JnUiRoomQntGrid() = default;

void JnUiRoomQntGrid::setRoomObjKind(int kind) {
    mRoomObjKind = kind;
    setRowCount(1, false);
}

int JnUiRoomQntGrid::columnCountOfKind() const {
    switch (mRoomObjKind) {
    case 5066:
    case 5067: return 8;
    case 5068:
    case 5069: return 7;
    case 5070: return 4;
    default: return 1;
    }
}

CString JnUiRoomQntGrid::formatIdList(const QzArray<unsigned int>& ids) {
    CString text;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        CString number;
        number.Format(L"%d", static_cast<int>(ids[i]));
        text += number;
        if (i + 1 < ids.GetSize()) text += L" ,";
    }
    return text;
}

CString JnUiRoomQntGrid::calculationTypeText(int type) {
    return type >= 1 && type <= 3 ? zeva::quantities::text(1876u + static_cast<unsigned>(type)) : CString();
}

void JnUiRoomQntGrid::fillHeader() {
    const int n = columnCountOfKind();
    setColumnCount(n, true);
    const int k = mRoomObjKind - 5066;
    for (int col = 0; col < n; ++col) {
        CString text;
        if (k < 0 || k > 4) {
            text = zeva::quantities::text(1801);
        } else if (kHeaders[k][col] != 0) {
            text = zeva::quantities::text(kHeaders[k][col]);
        } else if (col == 3 && k <= 2) {
            text = L"\u00b7\u00b7\u00b7"; // three middle dots
        } else if (col == 3 && k == 3) {
            text = L"+/-";
        }
        QzCellData cell;
        cell.cell = QzCellID(0, col);
        cell.mask = maskText | maskFormat;
        cell.item.format = 0;
        cell.item.text = text;
        fillItemData(&cell);
    }
}

void JnUiRoomQntGrid::fillRow(int index, const QzQntSubEntityData& record) {
    const int row = index + 1;
    const double f = zeva::quantities::drawingUnitFactor();
    auto text = [this, row](int col, const CString& value, UINT editor) {
        QzCellData cell;
        cell.cell = QzCellID(row, col);
        cell.mask = maskText | maskEditType;
        cell.item.text = value;
        cell.item.editType = editor;
        fillItemData(&cell);
    };
    auto number = [this, row](int col, double value, double precision) {
        QzCellData cell;
        cell.cell = QzCellID(row, col);
        cell.mask = maskRoundedValue | maskEditType;
        cell.doubleValue = value;
        cell.precision = precision;
        cell.item.editType = editNone;
        fillItemData(&cell);
    };
    CString numberText;
    numberText.Format(L"%d", row);
    text(0, numberText, editNone);
    if (mRoomObjKind < 5066 || mRoomObjKind > 5070) return;
    const QzQuantitiesData* q = record.quantities();
    if (mRoomObjKind != 5070) text(1, record.description(), editText);
    if (mRoomObjKind <= 5069) {
        text(2, record.surface(), editButton);
        // Every material in use is offered in the material choice.
        (void)JnDbAreaRoomManager::instance().addAreaRoomRecord(record.surface());
    }
    if (mRoomObjKind <= 5068) {
        QzCellData cell;
        cell.cell = QzCellID(row, 3);
        cell.mask = maskText | maskImage | maskFormat | maskEditType;
        cell.item.image = 16;
        cell.item.format = 2;
        cell.item.editType = editCheckBox;
        fillItemData(&cell);
    }
    switch (mRoomObjKind) {
    case 5066:
        if (const auto* wall = dynamic_cast<const QzQntWallData*>(q)) {
            number(4, wallAreaAbove(record, heightOffset) * f * f, mAreaPrecision);
            // A virtual boundary has no foot to leave out.
            const double height =
                record.type() == QzQntEntityType::kVirtualBoundary ? wall->height : wall->height - heightOffset;
            number(5, height * f, mLengthPrecision);
        } else {
            text(4, CString(), editNone);
            text(5, CString(), editNone);
        }
        text(6, q != nullptr ? formatIdList(q->mainIds) : CString(), editNone);
        text(7, calculationTypeText(record.calculationType()), editNone);
        break;
    case 5067:
        if (const auto* slab = dynamic_cast<const QzQntSlabData*>(q); slab != nullptr && isSlabType(record.type())) {
            number(4, slab->area * f * f, mAreaPrecision);
            number(5, slab->thresholdArea * f * f, mAreaPrecision);
            text(6, formatIdList(q->mainIds), editNone);
        } else if (const auto* line = dynamic_cast<const QzQntPLineData*>(q);
                   line != nullptr && record.type() == QzQntEntityType::kPolyline) {
            number(4, line->area * f * f, mAreaPrecision);
            text(5, L"---", editNone);
            text(6, formatIdList(q->mainIds), editNone);
        }
        text(7, calculationTypeText(record.calculationType()), editNone);
        break;
    case 5068: {
        double area = 0.0;
        if (q != nullptr && (isSlabType(record.type()) || record.type() == QzQntEntityType::kPolyline) &&
            surfaceArea(record, area)) {
            number(4, area * f * f, mAreaPrecision);
            text(5, formatIdList(q->mainIds), editNone);
        }
        text(6, calculationTypeText(record.calculationType()), editNone);
        break;
    }
    case 5069: {
        CString sign;
        sign.Format(L"%c", record.subtract() ? L'-' : L'+');
        text(3, sign, index == 0 ? editNone : editComboBox);
        if (const auto* line = dynamic_cast<const QzQntPLineData*>(q)) {
            number(4, line->length * f, mLengthPrecision);
            text(5, formatIdList(q->mainIds), editNone);
        } else {
            text(4, CString(), editNone);
        }
        text(6, calculationTypeText(record.calculationType()), editNone);
        break;
    }
    case 5070: {
        text(1, record.description(), editNone);
        CString count;
        count.Format(L"%d", q != nullptr ? static_cast<int>(q->mainIds.GetSize()) : 0);
        text(2, q != nullptr ? count : CString(), editNone);
        text(3, q != nullptr ? formatIdList(q->mainIds) : CString(), editNone);
        break;
    }
    default: break;
    }
}

void JnUiRoomQntGrid::updateGridFromValue() {
    const QzArray<QzQntSubEntityData>& records = getVal();
    setRowCount(static_cast<int>(records.GetSize()) + 1, true);
    fillHeader();
    for (INT_PTR i = 0; i < records.GetSize(); ++i) fillRow(static_cast<int>(i), records[i]);
    const QzCellRange range = selectedCellRange();
    if (range.minRow >= 0 && range.minRow == range.maxRow && range.minCol < range.maxCol) return;
    auto* page = dynamic_cast<JnUiRoomQntQuantitiesPage*>(getContainer());
    if (page == nullptr) return;
    page->setShowTarget(false, KvDbObjectId(), KvDbHandle(), QzArray<KvDbHandle>());
    if (mRoomObjKind == mPreviousRoomObjKind) saveColumnSizesToReg(kRoomGridId, kGridSection);
    restoreColumnSizesFromReg(kRoomGridId, kGridSection);
    mPreviousRoomObjKind = mLastRoomObjKind;
    mLastRoomObjKind = mRoomObjKind;
}

void JnUiRoomQntGrid::updateValueFromGrid(CDataExchange*) {
    const QzCellID cell = currentCell();
    QzArray<QzQntSubEntityData>& records = getVal();
    if (rows() <= 1 || cell.row < 1 || cell.col <= 0 || cell.row - 1 >= records.GetSize()) return;
    const CString text = itemText(cell);
    if (cell.col == 1) records[cell.row - 1].setDescription(text);
    if (cell.col == 2) records[cell.row - 1].setSurface(text);
}

double JnUiRoomQntGrid::total() {
    const QzArray<QzQntSubEntityData>& records = getVal();
    const double f = zeva::quantities::drawingUnitFactor();
    double sum = 0.0;
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        const QzQntSubEntityData& record = records[i];
        const QzQuantitiesData* q = record.quantities();
        // A record without quantities adds nothing; the ones after it still count.
        if (q == nullptr) continue;
        switch (mRoomObjKind) {
        case 5066: sum += wallAreaAbove(record, heightOffset); break;
        case 5067:
        case 5068: {
            double area = 0.0;
            (void)surfaceArea(record, area);
            sum += area;
            break;
        }
        case 5069:
            if (const auto* line = dynamic_cast<const QzQntPLineData*>(q)) sum += line->length;
            break;
        case 5070: sum += static_cast<double>(q->mainIds.GetSize()); break;
        default: break;
        }
    }
    switch (mRoomObjKind) {
    case 5066:
    case 5067:
    case 5068: return sum * f * f;
    case 5069: return sum * f;
    case 5070: return sum;
    default: return 0.0;
    }
}

void JnUiRoomQntGrid::saveColumnSizesToReg(UINT id, const CString& section) { saveWidthsByTitle(id, section); }

void JnUiRoomQntGrid::restoreColumnSizesFromReg(UINT id, const CString& section) {
    if (section.IsEmpty()) return;
    mColumnSizeKey = section;
    autoSize(false);
    // Nothing stored yet: the content-sized widths become the stored ones.
    restoreWidthsByTitle(id, section, true);
}
