/// \file The result grid of the building-part sheet: column sets per element
/// type, ply rows, edits, the sub-areas dialog, row clicks and column widths.
#include "ZevaQuantitiesUi/JnUiBPQQuantitiesGrid.h"

#include <functional>
#include <vector>

#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManagerImp.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesUi/JnUiBPQQntSubAreas.h"
#include "ZevaQuantitiesUi/JnUiBPQuantitiesPage.h"
#include "ZevaQuantitiesUi/JnUiCmdQuantities.h"
#include "ZevaQuantitiesUi/JnUiQuantitiesDialogManager.h"

namespace {

const wchar_t* const kWidthSection = L"BP_Quantitities\\Dialog";
constexpr unsigned kGridId = 1098;

// The per-type lists of the grid and the entity type codes each takes.
enum GridList {
    kWalls,
    kCurtainWalls,
    kAssembliesSecond,
    kColumns,
    kBeams,
    kSlabs,
    kRoofSlabs,
    kRoofs,
    kRoofSolids,
    kSolids,
    kSolidsSecond,
    kWindows,
    kDoors,
    kOpenings,
    kAssemblies,
    kMvBlocks,
    kBlocks,
    k2dElements,
    kRailings,
    kStairs,
    kNewBreakThroughs,
    kClosedBreakThroughs
};

struct ListCodes {
    GridList list;
    int elementType;
    std::vector<QzQntEntityType> codes;
};

const ListCodes kListCodes[] = {
    {kWalls, 5007, {QzQntEntityType::kWall}},
    {kCurtainWalls, 5189, {QzQntEntityType::kCurtainWall}},
    {kColumns, 5011, {QzQntEntityType::kColumn}},
    {kBeams, 5012, {QzQntEntityType::kBeam}},
    {kSlabs, 5013, {QzQntEntityType::kSlab}},
    {kRoofSlabs, 5192, {QzQntEntityType::kRoofSlab}},
    {kRoofs, 5014, {QzQntEntityType::kRoof}},
    {kRoofSolids, 5014, {QzQntEntityType::kCompositeRoof}},
    {kSolids, 5016, {QzQntEntityType::kMassElement, QzQntEntityType::kMassGroup}},
    {kWindows, 5008, {QzQntEntityType::kWindow}},
    {kDoors, 5009, {QzQntEntityType::kDoor}},
    {kOpenings, 5010, {QzQntEntityType::kOpening}},
    {kAssemblies, 5176, {QzQntEntityType::kWindowAssembly, QzQntEntityType::kCurtainWallUnit}},
    {kMvBlocks, 5017, {QzQntEntityType::kMvBlock}},
    {kBlocks, 5018, {QzQntEntityType::kBlock}},
    {k2dElements, 5175, {QzQntEntityType::k2dElement}},
    {kRailings, 8578, {QzQntEntityType::kRailing}},
    {kStairs, 8579, {QzQntEntityType::kStair}},
    {kNewBreakThroughs, 5223, {QzQntEntityType::kNewBreakThrough}},
    {kClosedBreakThroughs, 5224, {QzQntEntityType::kClosedBreakThrough}},
};

const int kElementTypeOrder[] = {5007, 5189, 5008, 5009, 5010, 5176, 5011, 5012, 5013, 5192,
                                 8579, 8578, 5014, 5016, 5017, 5018, 5175, 5223, 5224};

bool isPlyType(int type) { return type == 5007 || type == 5013 || type == 5192; }

GridList mainListOf(int type) {
    for (const ListCodes& l : kListCodes)
        if (l.elementType == type) return l.list;
    return kWalls;
}

// One value of a record (and ply); false when the record is not of the class
// the column reads, which leaves the cell empty.
using Getter = std::function<bool(const QzQuantitiesData*, int, double&)>;

template <class T, class F>
Getter field(F read) {
    return [read](const QzQuantitiesData* record, int ply, double& value) {
        const T* r = dynamic_cast<const T*>(record);
        if (r == nullptr) return false;
        return read(*r, ply, value);
    };
}

template <class T, class Member>
Getter member(Member T::*m) {
    return field<T>([m](const T& r, int, double& v) {
        v = static_cast<double>(r.*m);
        return true;
    });
}

template <class T, class Ply, class Member>
Getter plyMember(QzArray<Ply> T::*plies, Member Ply::*m) {
    return field<T>([plies, m](const T& r, int ply, double& v) {
        if (ply < 0 || ply >= (r.*plies).GetSize()) return false;
        v = (r.*plies)[ply].*m;
        return true;
    });
}

enum CellKind { kNumber, kDescription, kPly, kSubAreas, kLength, kArea, kVolume, kInteger, kId };

struct Column {
    int header; // 0: the literal "..."
    CellKind kind;
    Getter value;
};

std::vector<Column> columnsOf(int type) {
    using W = QzQntWallData;
    using S = QzQntSlabData;
    using RS = QzQntRoofSlabData;
    const Column number{1801, kNumber, {}}, description{1804, kDescription, {}}, ply{1892, kPly, {}},
        subAreas{0, kSubAreas, {}}, id{1809, kId, {}};
    switch (type) {
    case 5007:
        return {number,
                description,
                ply,
                subAreas,
                {1805, kArea, plyMember(&W::plies, &QzQntWallPlyData::area)},
                {1806, kVolume, plyMember(&W::plies, &QzQntWallPlyData::volume)},
                {1807, kArea, plyMember(&W::plies, &QzQntWallPlyData::innerReveal)},
                {1808, kArea, plyMember(&W::plies, &QzQntWallPlyData::outerReveal)},
                id};
    case 5013:
        return {number,
                description,
                ply,
                subAreas,
                {1815, kArea, plyMember(&S::plies, &QzQntSlabPlyData::surface)},
                {1806, kVolume, plyMember(&S::plies, &QzQntSlabPlyData::volume)},
                {1816, kArea, plyMember(&S::plies, &QzQntSlabPlyData::sideArea)},
                {1823, kLength, plyMember(&S::plies, &QzQntSlabPlyData::circumference)},
                id};
    case 5192:
        return {number,
                description,
                ply,
                subAreas,
                {1815, kArea, plyMember(&RS::plies, &QzQntRoofSlabPlyData::surface)},
                {1817, kArea, plyMember(&RS::plies, &QzQntRoofSlabPlyData::exteriorSurface)},
                {1818, kArea, plyMember(&RS::plies, &QzQntRoofSlabPlyData::interiorSurface)},
                {1806, kVolume, plyMember(&RS::plies, &QzQntRoofSlabPlyData::volume)},
                {1816, kArea, plyMember(&RS::plies, &QzQntRoofSlabPlyData::sideArea)},
                {1823, kLength, plyMember(&RS::plies, &QzQntRoofSlabPlyData::circumference)},
                id};
    case 5014:
        return {number,
                description,
                subAreas,
                {1817, kArea, member(&QzQntRoofData::exteriorSurface)},
                {1818, kArea, member(&QzQntRoofData::interiorSurface)},
                {1806, kVolume, member(&QzQntRoofData::volume)},
                {1828, kLength, member(&QzQntRoofData::gableLength)},
                {1819, kLength, member(&QzQntRoofData::eaveLength)},
                {1820, kLength, member(&QzQntRoofData::ridgeLength)},
                {1821, kLength, member(&QzQntRoofData::hipRafterLength)},
                {1822, kLength, member(&QzQntRoofData::valleyLength)},
                id};
    case 5011:
        return {number,
                description,
                subAreas,
                {1810, kArea, member(&QzQntColumnData::area)},
                {1806, kVolume, member(&QzQntColumnData::volume)},
                {1811, kArea, member(&QzQntColumnData::footingArea)},
                {1823, kLength, member(&QzQntColumnData::circumference)},
                id};
    case 5012:
        return {number,
                description,
                subAreas,
                {1813, kArea, member(&QzQntBeamData::freeSurface)},
                {1806, kVolume, member(&QzQntBeamData::volume)},
                {1810, kArea, member(&QzQntBeamData::area)},
                {1814, kArea, member(&QzQntBeamData::frontFaces)},
                {1823, kLength, member(&QzQntBeamData::circumference)},
                id};
    case 5008:
    case 5009:
        return {number,
                description,
                {1805, kArea, member(&QzQntFilingData::area)},
                {1823, kLength, member(&QzQntFilingData::circumference)},
                {1824, kLength, member(&QzQntFilingData::height)},
                {1825, kLength, member(&QzQntFilingData::rise)},
                {1826, kLength, member(&QzQntFilingData::width)},
                id};
    case 5176:
        return {number,
                description,
                {1805, kArea, member(&QzQntWindowAssemblyData::area)},
                {1823, kLength, member(&QzQntWindowAssemblyData::circumference)},
                {1824, kLength, member(&QzQntWindowAssemblyData::height)},
                {1825, kLength, member(&QzQntWindowAssemblyData::rise)},
                {1826, kLength, member(&QzQntWindowAssemblyData::width)},
                id};
    case 5010:
        return {number,
                description,
                {1805, kArea, member(&QzQntOpeningData::area)},
                {1806, kVolume, member(&QzQntOpeningData::volume)},
                {1823, kLength, member(&QzQntOpeningData::circumference)},
                {1824, kLength, member(&QzQntOpeningData::height)},
                {1825, kLength, member(&QzQntOpeningData::rise)},
                {1826, kLength, member(&QzQntOpeningData::width)},
                {1827, kLength, member(&QzQntOpeningData::depth)},
                id};
    case 5189:
        return {number,
                description,
                {1805, kArea, member(&QzQntCurtainWallData::area)},
                {1823, kLength, member(&QzQntCurtainWallData::circumference)},
                {1824, kLength, member(&QzQntCurtainWallData::height)},
                {1835, kLength, member(&QzQntCurtainWallData::width)},
                id};
    case 8578:
        return {number,
                {1883, kDescription, {}},
                {1826, kLength, member(&QzQntRailingData::width)},
                {1824, kLength, member(&QzQntRailingData::height)},
                {1835, kLength, member(&QzQntRailingData::length)},
                {1805, kArea, member(&QzQntRailingData::area)},
                id};
    case 8579:
        return {number,
                {1883, kDescription, {}},
                {1826, kLength, member(&QzQntStairData::width)},
                {1824, kLength, member(&QzQntStairData::height)},
                {1835, kLength, member(&QzQntStairData::length)},
                {8583, kInteger, member(&QzQntStairData::steps)},
                {8584, kLength, member(&QzQntStairData::riserHeight)},
                {8587, kLength, member(&QzQntStairData::treadDepth)},
                {1805, kArea, member(&QzQntStairData::floorArea)},
                id};
    case 5016:
        return {number,
                description,
                {1815, kArea, member(&QzQnt3dSolidData::surface)},
                {1806, kVolume, member(&QzQnt3dSolidData::volume)},
                id};
    case 5223:
    case 5224:
        return {number,
                description,
                {1805, kArea, member(&QzQntBreakThroughData::area)},
                {1806, kVolume, member(&QzQntBreakThroughData::volume)},
                id};
    case 5175:
        return {number,
                description,
                {1835, kLength, member(&QzQntPLineData::length)},
                {1805, kArea, member(&QzQntPLineData::area)},
                id};
    default: // multi-view blocks and blocks
        return {number, description, id};
    }
}

int plyCount(const QzQuantitiesData* record) {
    if (auto* w = dynamic_cast<const QzQntWallData*>(record)) return static_cast<int>(w->plies.GetSize());
    if (auto* s = dynamic_cast<const QzQntSlabData*>(record)) return static_cast<int>(s->plies.GetSize());
    if (auto* r = dynamic_cast<const QzQntRoofSlabData*>(record)) return static_cast<int>(r->plies.GetSize());
    return 0;
}

CString plyName(const QzQuantitiesData* record, int ply) {
    if (auto* w = dynamic_cast<const QzQntWallData*>(record)) return w->plies[ply].componentName;
    if (auto* s = dynamic_cast<const QzQntSlabData*>(record)) return s->plies[ply].componentName;
    if (auto* r = dynamic_cast<const QzQntRoofSlabData*>(record)) return r->plies[ply].componentName;
    return CString();
}

bool quantityIdOf(const QzQntEntityData* record, unsigned& id) {
    const QzQuantitiesData* data = record != nullptr ? record->quantities() : nullptr;
    if (data == nullptr || data->mainIds.GetSize() == 0) return false;
    id = data->mainIds[0];
    return true;
}

// A header text is a format for the column index; only a single "%d" is
// replaced, so a translated header with another "%" stays as it is.
CString headerText(int header, int column) {
    if (header == 0) return L"...";
    CString text = zeva::quantities::text(static_cast<unsigned>(header));
    const int at = text.Find(L"%d");
    if (at >= 0 && text.Find(L"%d", at + 1) < 0) {
        CString number;
        number.Format(L"%d", column);
        text = text.Left(at) + number + text.Mid(at + 2);
    }
    return text;
}

} // namespace

BEGIN_MESSAGE_MAP(JnUiBPQQuantitiesGrid, QzUiGridCtrl)
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

JnUiBPQQuantitiesGrid::JnUiBPQQuantitiesGrid(unsigned id)
    : QzUiGridProperty<QzArray<QzQntEntityData>>(L"ZevaQuantitiesUi", id, 1, 1, 1, 1, CString(), true) {
    setColumnCount(1);
    JnUiQuantitiesDialogManager::instance().getPrecisions(mLengthPrecision, mAreaPrecision, mVolumePrecision, nullptr);
}

JnUiBPQQuantitiesGrid::~JnUiBPQQuantitiesGrid() = default;

QzArray<QzQntEntityData>& JnUiBPQQuantitiesGrid::listOf(int list) { return mLists[list]; }
const QzArray<QzQntEntityData>& JnUiBPQQuantitiesGrid::listOf(int list) const { return mLists[list]; }

void JnUiBPQQuantitiesGrid::setElementType(const CString& text) {
    for (int type : kElementTypeOrder)
        if (text == zeva::quantities::text(static_cast<unsigned>(type))) mType = type;
}

void JnUiBPQQuantitiesGrid::rowToEntityPly(int row, int& entity, int& ply) const {
    if (!isPlyType(mType)) return;
    const QzArray<QzQntEntityData>& list = listOf(mainListOf(mType));
    int r = 1;
    for (INT_PTR e = 0; e < list.GetSize(); ++e) {
        const int plies = plyCount(list[e].quantities());
        if (row < r + plies) {
            entity = static_cast<int>(e);
            ply = row - r;
            return;
        }
        r += plies;
    }
}

const QzQntEntityData* JnUiBPQQuantitiesGrid::recordOfRow(int row) const {
    if (row < 1) return nullptr;
    if (isPlyType(mType)) {
        int entity = -1, ply = -1;
        rowToEntityPly(row, entity, ply);
        return entity >= 0 ? &listOf(mainListOf(mType))[entity] : nullptr;
    }
    if (mType == 5014) {
        const int d = row - 1;
        const INT_PTR roofs = listOf(kRoofs).GetSize();
        if (d < roofs) return &listOf(kRoofs)[d];
        return d - roofs < listOf(kRoofSolids).GetSize() ? &listOf(kRoofSolids)[d - roofs] : nullptr;
    }
    const QzArray<QzQntEntityData>& list = listOf(mainListOf(mType));
    return row - 1 < list.GetSize() ? &list[row - 1] : nullptr;
}

void JnUiBPQQuantitiesGrid::fillGrid() {
    const double L = zeva::quantities::drawingUnitFactor();
    const QzArray<QzQntEntityData>& all = getVal();
    for (const ListCodes& l : kListCodes) {
        if (l.elementType != mType) continue;
        QzArray<QzQntEntityData>& list = listOf(l.list);
        list.RemoveAll();
        // Grown once: growing by a few entries would copy every record over and over.
        list.SetSize(0, all.GetSize() > 0 ? all.GetSize() : 1);
        for (INT_PTR i = 0; i < all.GetSize(); ++i)
            for (QzQntEntityType code : l.codes)
                if (all[i].type() == code) list.Add(all[i]);
    }
    const std::vector<Column> columns = columnsOf(mType);
    // Body rows: one per record, one per ply for the ply types; roofs, then roof solids.
    struct Row {
        const QzQntEntityData* record;
        int number, ply;
        bool solid;
    };
    std::vector<Row> rows;
    if (isPlyType(mType)) {
        const QzArray<QzQntEntityData>& list = listOf(mainListOf(mType));
        for (INT_PTR e = 0; e < list.GetSize(); ++e)
            for (int p = 0; p < plyCount(list[e].quantities()); ++p)
                rows.push_back({&list[e], static_cast<int>(e) + 1, p, false});
    } else if (mType == 5014) {
        for (INT_PTR e = 0; e < listOf(kRoofs).GetSize(); ++e)
            rows.push_back({&listOf(kRoofs)[e], static_cast<int>(e) + 1, -1, false});
        for (INT_PTR e = 0; e < listOf(kRoofSolids).GetSize(); ++e)
            rows.push_back({&listOf(kRoofSolids)[e], static_cast<int>(rows.size()) + 1, -1, true});
    } else {
        const QzArray<QzQntEntityData>& list = listOf(mainListOf(mType));
        for (INT_PTR e = 0; e < list.GetSize(); ++e) rows.push_back({&list[e], static_cast<int>(e) + 1, -1, false});
    }
    setRowCount(static_cast<int>(rows.size()) + 1, true);
    setColumnCount(static_cast<int>(columns.size()), true);

    auto put = [this](int row, int col, UINT mask, const CString& text, UINT editType) {
        QzCellData cell;
        cell.cell = QzCellID(row, col);
        cell.mask = mask;
        cell.item.format = 16;
        cell.item.text = text;
        cell.item.editType = editType;
        cell.item.image = 16;
        fillItemData(&cell);
    };
    for (size_t c = 0; c < columns.size(); ++c)
        put(0, static_cast<int>(c), 0x6, headerText(columns[c].header, static_cast<int>(c)), 0);

    for (size_t r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        const int gridRow = static_cast<int>(r) + 1;
        const QzQuantitiesData* data = row.record->quantities();
        const bool firstPly = row.ply <= 0;
        const auto* roof = dynamic_cast<const QzQntRoofData*>(data);
        const bool dashes = mType == 5014 && !row.solid && roof != nullptr && (roof->shape == 6 || roof->shape == 10);
        for (size_t c = 0; c < columns.size(); ++c) {
            const int col = static_cast<int>(c);
            const Column& column = columns[c];
            CString text;
            switch (column.kind) {
            case kNumber:
                text.Format(L"%d", row.number);
                put(gridRow, col, 0x106, text, 0);
                break;
            case kDescription:
                if (firstPly) put(gridRow, col, 0x106, row.record->description(), 1);
                else put(gridRow, col, 0x106, CString(), 0);
                break;
            case kPly:
                text.Format(L"%s %d: %s", zeva::quantities::text(1891).GetString(), row.ply + 1,
                            plyName(data, row.ply).GetString());
                put(gridRow, col, 0x106, text, 0);
                break;
            case kSubAreas: put(gridRow, col, 0x108, CString(), 4); break;
            case kId: {
                unsigned id = 0;
                if (quantityIdOf(row.record, id)) text.Format(L"%u", id);
                put(gridRow, col, 0x6, text, 0);
                break;
            }
            default: {
                if (row.solid) {
                    // A roof solid has no surfaces of a roof and no lengths; its volume is its own.
                    if (col == 3 || col == 4) put(gridRow, col, 0x108, CString(), 0);
                    if (column.kind == kVolume) {
                        if (auto* solid = dynamic_cast<const QzQnt3dSolidData*>(data)) {
                            QzCellData cell;
                            cell.cell = QzCellID(gridRow, col);
                            cell.mask = 0x1006;
                            cell.item.format = 16;
                            cell.doubleValue = solid->volume * L * L * L;
                            cell.precision = mVolumePrecision;
                            fillItemData(&cell);
                        }
                    }
                    break;
                }
                if (dashes && column.kind == kLength) {
                    put(gridRow, col, 0x106, L"---", 0);
                    break;
                }
                double value = 0;
                if (!column.value || !column.value(data, row.ply, value)) break; // empty cell
                QzCellData cell;
                cell.cell = QzCellID(gridRow, col);
                cell.item.format = 16;
                if (column.kind == kInteger) {
                    cell.mask = 0x206;
                    cell.intValue = static_cast<int>(value);
                } else {
                    cell.mask = 0x1006;
                    const double factor = column.kind == kLength ? L : column.kind == kArea ? L * L : L * L * L;
                    cell.doubleValue = value * factor;
                    cell.precision = column.kind == kLength ? mLengthPrecision
                                     : column.kind == kArea ? mAreaPrecision
                                                            : mVolumePrecision;
                }
                fillItemData(&cell);
                break;
            }
            }
        }
    }
    if (mTypeBeforePrevious == mType) saveColumnSizesToReg(kGridId, kWidthSection);
    restoreColumnSizesFromReg(kGridId, kWidthSection);
    mTypeBeforePrevious = mPreviousType;
    mPreviousType = mType;
}

void JnUiBPQQuantitiesGrid::setDescriptionOfRow(int row, const CString& text) {
    unsigned id = 0;
    if (!quantityIdOf(recordOfRow(row), id)) return;
    QzArray<QzQntEntityData>& all = getVal();
    for (INT_PTR i = 0; i < all.GetSize(); ++i) {
        unsigned other = 0;
        if (quantityIdOf(&all[i], other) && other == id) all[i].setDescription(text);
    }
}

void JnUiBPQQuantitiesGrid::readGrid() {
    if (mType == 5008 || mType == 5009) return;
    const QzCellID cell = currentCell();
    if (rows() <= 1 || cell.col != 1 || cell.row < 1) return;
    setDescriptionOfRow(cell.row, itemText(cell));
}

bool JnUiBPQQuantitiesGrid::afterEndInPlaceEdit(const QzCellID& edited, UINT) {
    if (edited.col == 1) {
        const QzCellID cell = currentCell();
        if (rows() <= 1 || cell.row < 1) return false;
        setDescriptionOfRow(cell.row, itemText(cell));
        return true;
    }
    const int subAreaColumn = isPlyType(mType) ? 3 : 2;
    if (edited.col != subAreaColumn) return true;
    CWnd* parent = GetParent();
    if (parent == nullptr) return false;
    const QzQntEntityData* record = recordOfRow(edited.row);
    if (record == nullptr) return true;
    int entity = -1, ply = -1;
    rowToEntityPly(edited.row, entity, ply);
    const QzQntEntityData copy(*record);
    unsigned id = 0;
    const bool haveId = quantityIdOf(&copy, id);
    JnUiBPQQntSubAreas dialog(1009, ply, parent);
    if (JnUiBPQSubAreasGrid* grid = dialog.subAreasGrid()) {
        grid->setVal(copy);
        grid->setElementKindFromName(zeva::quantities::text(static_cast<unsigned>(mType)));
    }
    if (dialog.DoModal() != IDOK || dialog.subAreasGrid() == nullptr) return true;
    QzQntEntityData edited2 = dialog.subAreasGrid()->getVal();
    if (auto* manager = dynamic_cast<JnDbQntCalculationManagerImp*>(&JnDbQntCalculationManager::instance()))
        (void)manager->calculateEntityQuantities(edited2);
    if (!haveId) return true;
    QzArray<QzQntEntityData>& all = getVal();
    for (INT_PTR i = 0; i < all.GetSize(); ++i) {
        unsigned other = 0;
        if (quantityIdOf(&all[i], other) && other == id) all[i] = edited2;
    }
    return true;
}

void JnUiBPQQuantitiesGrid::OnLButtonUp(UINT flags, CPoint point) {
    QzUiGridCtrl::OnLButtonUp(flags, point);
    rowClicked();
}

void JnUiBPQQuantitiesGrid::rowClicked() {
    auto* page = dynamic_cast<JnUiBPQuantitiesPage*>(getContainer());
    if (page == nullptr) return;
    const QzCellRange range = selectedCellRange();
    const QzQntEntityData* record = recordOfRow(range.minRow);
    if (range.minRow == range.maxRow && range.minCol < range.maxCol && record != nullptr) {
        page->enablePick(true);
        page->setObjectId(record->entityId().getId());
        page->setXRefHandle(record->entityId().getXRefHandle());
        page->setRefPath(record->entityId().getRefPath());
    } else {
        page->enablePick(false);
    }
    if (page->GetSafeHwnd()) page->UpdateData(FALSE);
}

void JnUiBPQQuantitiesGrid::saveColumnSizesToReg(UINT id, const CString& section) { saveWidthsByTitle(id, section); }

void JnUiBPQQuantitiesGrid::restoreColumnSizesFromReg(UINT id, const CString& section) {
    if (section.IsEmpty()) return;
    mKey = section;
    autoSize(false);
    // Nothing stored yet: the content-sized widths become the stored ones.
    restoreWidthsByTitle(id, section, true);
}
