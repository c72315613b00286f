/// \file The parametric record against the nested-grid record of a window-assembly style: the
/// forward and reverse conversions, the parametric marker xrecord on the host style and the
/// outline profile of custom-shaped styles.
#include <cmath>
#include <memory>

#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaBaseDb/QzDbProfileMgr.h"
#include "ZevaBaseDb/QzDbProfileUtils.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzVoDRecord.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaWindowDb/JnDbAssemblyStyleData.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelAssemblyStyleDicts.h"
#include "qelarch/QelDbProfileDef.h"
#include "qelbase/QelDict.h"
#include "qelprofile/QelGeProfile.h"

namespace {

using Data = QzDbAssembliesStyleData;
using Grid = Data::QzDbGridAssemblyDefData;
using Cell = Grid::QzDbNgCellAssData;
using Division = Data::QzDbCompSetData::QzDbAssDivision;
using ManualEdge = Division::QzDbGridDivManEdgeDef;
using Infill = JnDbAssemblyStyleInfillData;

constexpr const wchar_t* kMarkerKey = L"QZ_DB_ASSEMBLY_PARAMETRIC_STYLE";
constexpr short kMarkerVersion = 4;
constexpr int kMaxSlots = 3;

bool isZero(double v) { return std::fabs(v) < 1e-6; }

CString numbered(const std::wstring& text, int number) {
    CString out;
    out.Format(L"%s %d", text.c_str(), number);
    return out;
}

// The style of that exact name in the working drawing's window-assembly style dictionary.
Korv::ErrorStatus styleNamed(const CString& name, KvDbObjectId& id) {
    QelDictWindowAssemblyStyle dict;
    if (dict.openDictionary() != Korv::eOk) return Korv::eDataMissing;
    return dict.getIdExact(name.GetString(), id);
}

// The cell assignment of column a: the default cell for column 0, else entry a − 1 of the list
// (made when the list is shorter); the list loses the entries beyond the last column. The cell
// covers its column (the defaults for column 0, index a otherwise) and is divided by the main
// division.
Cell& columnCell(QzDbAssembliesStyleData& record, int a, bool& isNew) {
    isNew = false;
    const int columns = static_cast<int>(record.components.infills.GetSize());
    QzArray<Cell>& cells = record.grid.cellAssignments;
    if (cells.GetSize() < a) {
        cells.SetSize(a);
        isNew = true;
    } else if (a == columns - 1) {
        cells.SetSize(a);
    }
    Cell& cell = a == 0 ? record.grid.defaultCell : cells[a - 1];
    if (a == 0) cell.position.setForDefaults();
    else cell.position.setForIndex(a);
    cell.divisionId = record.components.divisions[0].id;
    cell.isEmpty = false;
    return cell;
}

void raiseToCellIds(const Grid& grid, unsigned short& best) {
    auto one = [&](const Cell& cell) {
        if (cell.id != Data::kNoId) best = std::max(best, cell.id);
        for (INT_PTR i = 0; i < cell.nestedGrids().GetSize(); ++i) raiseToCellIds(cell.nestedGrids()[i], best);
    };
    one(grid.defaultCell);
    for (INT_PTR i = 0; i < grid.cellAssignments.GetSize(); ++i) one(grid.cellAssignments[i]);
}

} // namespace

// ---- helpers of the conversion ----

unsigned short JnDbAssemblyStyleData::getMaxIdAvailable(const QzDbAssembliesStyleData& record) const {
    unsigned short best = 0;
    record.components.maxComponentDefinitionId(best);
    // An id not yet given (0xFFFF) is no id in use: counting it would wrap the next ones to 0.
    if (best == Data::kNoId) {
        best = 0;
        const auto& c = record.components;
        for (INT_PTR i = 0; i < c.infills.GetSize(); ++i)
            if (c.infills[i].id != Data::kNoId) best = std::max(best, c.infills[i].id);
        for (INT_PTR i = 0; i < c.divisions.GetSize(); ++i)
            if (c.divisions[i].id != Data::kNoId) best = std::max(best, c.divisions[i].id);
        for (INT_PTR i = 0; i < c.frameEdges.GetSize(); ++i)
            if (c.frameEdges[i].id != Data::kNoId) best = std::max(best, c.frameEdges[i].id);
        for (INT_PTR i = 0; i < c.mullionEdges.GetSize(); ++i)
            if (c.mullionEdges[i].id != Data::kNoId) best = std::max(best, c.mullionEdges[i].id);
    }
    raiseToCellIds(record.grid, best);
    return best;
}

void JnDbAssemblyStyleData::sortManualEdgeArray(QzArray<ManualEdge>& edges) {
    const INT_PTR n = edges.GetSize();
    if (n < 2) return;
    for (INT_PTR i = 0; i + 1 < n; ++i) {
        INT_PTR least = i;
        for (INT_PTR k = i + 1; k < n; ++k)
            if (edges[least].offset - edges[k].offset > 1e-6) least = k;
        if (least != i) {
            const ManualEdge keep = edges[i];
            edges[i] = edges[least];
            edges[least] = keep;
        }
    }
}

// ---- forward ----

Korv::ErrorStatus JnDbAssemblyStyleData::setDataToWindowAssemblyStyleData(QzDbAssembliesStyleData& record) {
    QelDictWindowAssemblyStyle dict;
    const bool dictOk = dict.openDictionary() == Korv::eOk;
    Infills emptySlots;
    int slot = 0;
    for (INT_PTR i = 0; i < mInfills.GetSize();) {
        mInfills[i].setIndex(slot++);
        if (mInfills[i].getType() == Infill::kNone) {
            emptySlots.Add(mInfills[i]);
            mInfills.RemoveAt(i);
        } else {
            ++i;
        }
    }
    const int n = static_cast<int>(mInfills.GetSize());
    if (n < 1 || n > kMaxSlots) return Korv::eBadInput;
    // The type of a used infill is read back from the class of its style: a door or window
    // without a style of its kind would come back as the wrong kind or as an empty slot.
    for (int i = 0; i < n; ++i)
        if (!mInfills[i].matchStyleToType()) return Korv::eBadInput;
    if (!dictOk) return Korv::eDataMissing;
    KvDbObjectId style;
    if (Korv::ErrorStatus es = dict.getIdExact(mName.GetString(), style); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = setQzStyleData(style, emptySlots); es != Korv::eOk) return es;
    if (mType != kParametric) return Korv::eBadInput;

    record.name = mName;
    record.description = mDescription;
    record.height = mHeight;
    double sum = 0;
    for (int i = 0; i < n; ++i) sum += mInfills[i].getWidth();
    mWidth = sum;
    record.width = sum;
    record.auxCode = 3;
    auto& c = record.components;
    if (c.frameEdges.GetSize() > 0) {
        c.frameEdges[0].width = mFrame.getEnabled() ? mFrame.getWidth() : 0.0;
        c.frameEdges[0].depth = mFrame.getEnabled() ? mFrame.getDepth() : 0.0;
    }
    if (c.mullionEdges.GetSize() > 0) {
        c.mullionEdges[0].width = mMullion.getEnabled() ? mMullion.getWidth() : 0.0;
        c.mullionEdges[0].depth = mMullion.getEnabled() ? mMullion.getDepth() : 0.0;
    }
    const int k0 = static_cast<int>(c.infills.GetSize());
    unsigned short next = getMaxIdAvailable(record);
    c.infills.SetSize(n);
    for (int k = 0; k < n; ++k) {
        c.infills[k].kind = Data::QzDbCompSetData::QzDbAssInfill::kObject;
        c.infills[k].styleId = mInfills[k].getStyle();
        if (k >= k0) {
            const wchar_t* kind = mInfills[k].getNameFromType();
            c.infills[k].name = numbered(kind != nullptr ? kind : L"", k + 1);
            c.infills[k].id = ++next;
        }
    }
    if (mGridType == kGridStandard) return setDataToWindowAssemblyStyleData_GridTypeStandard(record, next);
    if (mGridType == kGridCustom) return setDataToWindowAssemblyStyleData_GridTypeCustom(record, next);
    return Korv::eBadInput;
}

Korv::ErrorStatus
JnDbAssemblyStyleData::setDataToWindowAssemblyStyleData_GridTypeStandard(QzDbAssembliesStyleData& record,
                                                                         unsigned short& next) {
    const int n = static_cast<int>(mInfills.GetSize());
    QzArray<Division>& divisions = record.components.divisions;
    const int d0 = static_cast<int>(divisions.GetSize());
    divisions.SetSize(n + 1);
    Division& main = divisions[0];
    if (d0 == 0) {
        // A style without divisions: the main division is new as well.
        main.name = numbered(zw::moduleText(8379), 0);
        main.id = ++next;
    }
    main.kind = Division::kManual;
    main.orientation = 0;
    main.isValid = true;
    main.manualEdges.SetSize(n - 1);
    double running = 0;
    for (int i = 1; i <= n; ++i) {
        Division& column = divisions[i];
        column.kind = Division::kManual;
        column.orientation = 1;
        column.isValid = true;
        const double parapet = mInfills[i - 1].getParapet();
        column.manualEdges.RemoveAll();
        if (!isZero(parapet)) {
            ManualEdge edge;
            edge.from = 0;
            edge.offset = parapet + 0.5 * mMullion.getWidth();
            column.manualEdges.Add(edge);
        }
        if (i >= d0) {
            column.name = numbered(zw::moduleText(8379), i);
            column.id = ++next;
        }
        running += mInfills[i - 1].getWidth();
        if (i < n) {
            divisions[0].manualEdges[i - 1].from = 0;
            divisions[0].manualEdges[i - 1].offset = running;
        }
    }
    record.grid.frameAssignment.position.setForMainGrid();
    record.shape = 0;
    record.shapeProfileId = KvDbObjectId();
    for (int a = 0; a < n; ++a) setDataToWindowAssemblyStyleData_CheckSubGridStandard(record, a, next);
    return Korv::eOk;
}

bool JnDbAssemblyStyleData::setDataToWindowAssemblyStyleData_CheckSubGridStandard(QzDbAssembliesStyleData& record,
                                                                                  int a, unsigned short& next) {
    bool isNew = false;
    Cell& cell = columnCell(record, a, isNew);
    cell.kind = Cell::kNestedGrid;
    cell.infillId = 0;
    cell.name = numbered(zw::moduleText(8126), a);
    if (isNew) cell.id = ++next;

    const bool hadGrid = cell.nestedGrids().GetSize() > 0;
    cell.nestedGrids().SetSize(1);
    Grid& grid = cell.nestedGrids()[0];
    const Division& column = record.components.divisions[a + 1];
    grid.defaultCell.kind = Cell::kInfill;
    grid.defaultCell.infillId = record.components.infills[a].id;
    grid.defaultCell.divisionId = column.id;
    grid.defaultCell.isEmpty = false;
    grid.defaultCell.position.setForDefaults();
    grid.frameAssignment = record.grid.frameAssignment;
    grid.frameAssignment.position.setForDefaults();
    grid.mullionAssignment = record.grid.mullionAssignment;
    if (!hadGrid) {
        grid.defaultCell.name = zw::moduleText(8381).c_str();
        grid.defaultCell.id = ++next;
    }
    if (column.manualEdges.GetSize() == 1) {
        // The parapet split: the lower cell stays empty.
        const bool hadCell = grid.cellAssignments.GetSize() > 0;
        grid.cellAssignments.SetSize(1);
        Cell& below = grid.cellAssignments[0];
        below.kind = Cell::kEmpty;
        below.infillId = 0;
        below.divisionId = column.id;
        below.isEmpty = true;
        below.position.setForIndex(0);
        if (!hadCell) {
            below.name = zw::moduleText(8380).c_str();
            below.id = ++next;
        }
    } else if (column.manualEdges.GetSize() == 0) {
        grid.cellAssignments.RemoveAll();
    }
    return true;
}

Korv::ErrorStatus
JnDbAssemblyStyleData::setDataToWindowAssemblyStyleData_GridTypeCustom(QzDbAssembliesStyleData& record,
                                                                       unsigned short& next) {
    (void)setDataToWindowAssemblyStyleData_GridTypeStandard(record, next);
    bool fromInfills = false;
    double height = 0;
    getHeight(fromInfills, height);
    if (fromInfills)
        for (int a = 0; a < static_cast<int>(mInfills.GetSize()); ++a)
            setDataToWindowAssemblyStyleData_CheckSubGridCustom(record, a, next);
    return setCustomShape(record);
}

bool JnDbAssemblyStyleData::setDataToWindowAssemblyStyleData_CheckSubGridCustom(QzDbAssembliesStyleData& record, int a,
                                                                                unsigned short& next) {
    bool isNew = false;
    Cell& cell = columnCell(record, a, isNew);
    cell.kind = Cell::kInfill;
    cell.infillId = record.components.infills[a].id;
    if (isNew) {
        cell.name = numbered(zw::moduleText(8380), a);
        cell.id = ++next;
    }
    return true;
}

// ---- reverse ----

Korv::ErrorStatus JnDbAssemblyStyleData::getDataFromWindowAssemblyStyleData(const QzDbAssembliesStyleData& record) {
    KvDbObjectId style;
    if (Korv::ErrorStatus es = styleNamed(record.name, style); es != Korv::eOk) return es;
    setToStandard();
    mName = record.name;
    mDescription = record.description;
    mType = kStandard;
    mHeight = record.height;
    mWidth = record.width;
    Infills emptySlots;
    if (getQzStyleData(style, emptySlots) != Korv::eOk) {
        // No marker, or one that cannot be read: the defaults with the style's own values.
        setAllModified(false);
        return Korv::eOk;
    }
    mType = kParametric;
    mGridType = record.shape == 13 ? kGridCustom : kGridStandard;
    if (record.components.frameEdges.GetSize() > 0) {
        mFrame.setWidth(record.components.frameEdges[0].width);
        mFrame.setDepth(record.components.frameEdges[0].depth);
    }
    if (record.components.mullionEdges.GetSize() > 0) {
        mMullion.setWidth(record.components.mullionEdges[0].width);
        mMullion.setDepth(record.components.mullionEdges[0].depth);
    }
    const Division* main = record.getDivision(record.grid.defaultCell.divisionId);
    if (main != nullptr && main->orientation == 0 && main->kind == Division::kManual && main->isValid &&
        main->manualEdges.GetSize() > 0) {
        QzArray<ManualEdge> edges(main->manualEdges);
        sortManualEdgeArray(edges);
        const int k = static_cast<int>(std::min<INT_PTR>(edges.GetSize(), mInfills.GetSize() - 1));
        for (int q = 0; q < k; ++q) {
            if (edges[q].from != 0) continue;
            mInfills[q].setWidth(q == 0 ? edges[q].offset : edges[q].offset - edges[q - 1].offset);
        }
        if (k >= 1) mInfills[k].setWidth(mWidth - edges[k - 1].offset);
    }
    const bool custom = mGridType == kGridCustom;
    if (!custom || record.grid.defaultCell.kind != Cell::kInfill) {
        if (record.grid.defaultCell.nestedGrids().GetSize() > 0)
            getDataFromWindowAssemblyStyleData_CheckSubGridStandard(record, 0,
                                                                    record.grid.defaultCell.nestedGrids()[0]);
        for (INT_PTR q = 0; q < record.grid.cellAssignments.GetSize(); ++q) {
            const Cell& cell = record.grid.cellAssignments[q];
            if (cell.nestedGrids().GetSize() > 0)
                getDataFromWindowAssemblyStyleData_CheckSubGridStandard(record, static_cast<int>(q + 1),
                                                                        cell.nestedGrids()[0]);
        }
    } else {
        for (int a = 0; a < static_cast<int>(mInfills.GetSize()); ++a)
            getDataFromWindowAssemblyStyleData_CheckSubGridCustom(record, a);
    }
    // Each used infill goes back to its slot; the empty slots fill the gaps.
    for (INT_PTR q = mInfills.GetSize() - 1; q >= 0; --q) {
        const int index = mInfills[q].getIndex();
        if (index > q && index < mInfills.GetSize() && mInfills[q].getType() != Infill::kNone) {
            mInfills[index] = mInfills[q];
            mInfills[q].setType(Infill::kNone);
        }
    }
    for (INT_PTR i = 0; i < emptySlots.GetSize(); ++i) {
        const int index = emptySlots[i].getIndex();
        if (index >= 0 && index < mInfills.GetSize()) mInfills[index] = emptySlots[i];
    }
    setAllModified(false);
    return Korv::eOk;
}

bool JnDbAssemblyStyleData::getDataFromWindowAssemblyStyleData_CheckSubGridStandard(
    const QzDbAssembliesStyleData& record, int a, const Grid& grid) {
    if (a >= mInfills.GetSize()) return false;
    const Division* column = record.getDivision(grid.defaultCell.divisionId);
    const auto* infill = record.getInfill(grid.defaultCell.infillId);
    if (column != nullptr && column->orientation == 1 && column->kind == Division::kManual && column->isValid) {
        if (column->manualEdges.GetSize() == 0) {
            (void)mInfills[a].setParapet(0.0, *this);
        } else if (column->manualEdges.GetSize() == 1 && column->manualEdges[0].from == 0) {
            // An offset outside the style's height is refused: the infill keeps its parapet.
            (void)mInfills[a].setParapet(column->manualEdges[0].offset - 0.5 * mMullion.getWidth(), *this);
        }
    }
    if (infill != nullptr && infill->kind == Data::QzDbCompSetData::QzDbAssInfill::kObject) {
        mInfills[a].setStyle(infill->styleId);
        mInfills[a].setType();
    }
    return true;
}

bool JnDbAssemblyStyleData::getDataFromWindowAssemblyStyleData_CheckSubGridCustom(const QzDbAssembliesStyleData& record,
                                                                                  int a) {
    if (mInfills[a].getIndex() < 0) return false;
    const Cell* cell =
        a == 0 ? &record.grid.defaultCell
               : (a - 1 < record.grid.cellAssignments.GetSize() ? &record.grid.cellAssignments[a - 1] : nullptr);
    if (cell == nullptr) return false;
    const auto* infill = record.getInfill(cell->infillId);
    if (infill != nullptr && infill->kind == Data::QzDbCompSetData::QzDbAssInfill::kObject) {
        mInfills[a].setStyle(infill->styleId);
        mInfills[a].setType();
    }
    return true;
}

// ---- the marker ----

Korv::ErrorStatus JnDbAssemblyStyleData::setQzStyleData(const KvDbObjectId& style, const Infills& emptySlots) {
    QzVoDRecordManager& records = QzVoDRecordManager::instance();
    KvDbObjectId marker;
    if (records.getXRecordId(style, marker, kMarkerKey) != Korv::eOk) {
        resbuf* chain = kvutBuildList(280, 0, 0);
        (void)records.setXRecord(style, chain, kMarkerKey);
        kvutRelRb(chain);
        if (Korv::ErrorStatus es = records.getXRecordId(style, marker, kMarkerKey); es != Korv::eOk) return es;
    }
    QzVoDRecord out(marker);
    auto value = [&](const Infill& infill) {
        if (infill.getHeightParameter() == Infill::kHeight) out.write(infill.getHeight());
        else if (infill.getHeightParameter() == Infill::kParapet) out.write(infill.getParapet());
    };
    try {
        const int n = static_cast<int>(mInfills.GetSize());
        out.write(static_cast<int>(kMarkerVersion));
        out.write(n);
        for (int i = 0; i < n; ++i) out.write(static_cast<int>(mInfills[i].getHeightParameter()));
        out.write(static_cast<int>(mGridType));
        if (mGridType == kGridCustom)
            for (int i = 0; i < n; ++i) value(mInfills[i]);
        for (int i = 0; i < n; ++i) out.write(mInfills[i].getIndex());
        out.write(static_cast<int>(emptySlots.GetSize()));
        for (INT_PTR i = 0; i < emptySlots.GetSize(); ++i) {
            const Infill& slot = emptySlots[i];
            out.write(slot.getIndex());
            out.write(slot.getWidth());
            out.write(slot.getStyle());
            out.write(static_cast<int>(slot.getHeightParameter()));
            value(slot);
        }
        out.write(mFrame.getEnabled());
        out.write(mMullion.getEnabled());
    } catch (...) {
        (void)out.save(); // what was written before the failure is kept; the failure is the answer
        return Korv::eDataMissing;
    }
    return out.save();
}

Korv::ErrorStatus JnDbAssemblyStyleData::getQzStyleData(const KvDbObjectId& style, Infills& emptySlots) {
    KvDbObjectId marker;
    if (Korv::ErrorStatus es = QzVoDRecordManager::instance().getXRecordId(style, marker, kMarkerKey); es != Korv::eOk)
        return es;
    mType = kParametric;
    QzVoDRecord in(marker);
    if (Korv::ErrorStatus es = in.load(); es != Korv::eOk) return es;

    // Everything is read and checked first: a damaged marker changes nothing of the record.
    struct Slot {
        int index = 0, heightParameter = 0;
        double width = 0, value = 0;
        bool hasValue = false;
        KvDbObjectId style;
    };
    int version = 0, n = 0, grid = mGridType, m = 0;
    std::vector<int> parameters, indexes;
    std::vector<double> values;
    std::vector<Slot> slots;
    bool frame = mFrame.getEnabled(), mullion = mMullion.getEnabled();
    auto known = [](int parameter) { return parameter == Infill::kHeight || parameter == Infill::kParapet; };
    try {
        in.read(version);
        in.read(n);
        if (version < 1 || version > kMarkerVersion || n < 0 || n > kMaxSlots) return Korv::eDataMissing;
        parameters.resize(static_cast<size_t>(n));
        for (int& p : parameters) {
            in.read(p);
            if (!known(p)) return Korv::eDataMissing;
        }
        if (version >= 2) {
            in.read(grid);
            if (grid != kGridStandard && grid != kGridCustom) return Korv::eDataMissing;
            if (grid == kGridCustom) {
                values.resize(static_cast<size_t>(n));
                for (double& v : values) in.read(v);
            }
        }
        if (version >= 3) {
            indexes.resize(static_cast<size_t>(n));
            for (int& i : indexes) {
                in.read(i);
                if (i < 0 || i >= kMaxSlots) return Korv::eDataMissing;
            }
        }
        if (version >= 4) {
            in.read(m);
            if (m < 0 || m > kMaxSlots - n) return Korv::eDataMissing;
            slots.resize(static_cast<size_t>(m));
            for (Slot& s : slots) {
                in.read(s.index);
                if (s.index < 0 || s.index >= kMaxSlots) return Korv::eDataMissing;
                in.read(s.width);
                in.read(s.style);
                in.read(s.heightParameter);
                if (!known(s.heightParameter)) return Korv::eDataMissing;
                in.read(s.value);
                s.hasValue = true;
            }
            in.read(frame);
            in.read(mullion);
        }
    } catch (...) {
        return Korv::eDataMissing;
    }

    if (mInfills.GetSize() < n) mInfills.SetSize(n);
    for (int i = 0; i < n; ++i) mInfills[i].setHeightParameter(static_cast<Infill::HeightParameter>(parameters[i]));
    mGridType = static_cast<GridType>(grid);
    auto apply = [&](Infill& infill, double value) {
        if (infill.getHeightParameter() == Infill::kHeight) (void)infill.setHeight(value, *this);
        else (void)infill.setParapet(value, *this);
    };
    for (size_t i = 0; i < values.size(); ++i) apply(mInfills[static_cast<INT_PTR>(i)], values[i]);
    for (size_t i = 0; i < indexes.size(); ++i) mInfills[static_cast<INT_PTR>(i)].setIndex(indexes[i]);
    if (version >= 4) {
        emptySlots.SetSize(m);
        for (int i = 0; i < m; ++i) {
            Infill& slot = emptySlots[i];
            slot.setIndex(slots[static_cast<size_t>(i)].index);
            slot.setWidth(slots[static_cast<size_t>(i)].width);
            slot.setStyle(slots[static_cast<size_t>(i)].style);
            slot.setHeightParameter(
                static_cast<Infill::HeightParameter>(slots[static_cast<size_t>(i)].heightParameter));
            apply(slot, slots[static_cast<size_t>(i)].value);
            slot.setType(Infill::kNone);
        }
        mFrame.setEnabled(frame);
        mMullion.setEnabled(mullion);
    }
    return Korv::eOk;
}

// ---- the custom outline ----

Korv::ErrorStatus JnDbAssemblyStyleData::setCustomShape(QzDbAssembliesStyleData& record) {
    record.shape = 13;
    QzDbProfileDefData definition;
    CString name;
    getCustomShapeProfileName(mName.GetString(), name);
    QzDbUtils::makeStrRecordNameValid(name);
    definition.name = name.GetString();
    definition.insertionPoint = KvGePoint2d(0, 0);

    const int n = static_cast<int>(mInfills.GetSize());
    const double f = mFrame.getWidth(), m = mMullion.getWidth(), H = mHeight;
    std::vector<double> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
    double X = (n - 1) * m, Y = 0;
    for (int i = 0; i < n; ++i) {
        const Infill& infill = mInfills[i];
        double w = infill.getWidth();
        if (n == 1) w -= 2 * f;
        else if (i == 0 || i == n - 1) w -= f + 0.5 * m;
        else w -= m;
        x[static_cast<size_t>(i)] = w;
        X += w;
        if (infill.getType() == Infill::kDoor) y[static_cast<size_t>(i)] = H - 2 * f;
        else y[static_cast<size_t>(i)] = infill.getHeight() - f - (isZero(infill.getParapet()) ? f : m);
        Y = std::max(Y, y[static_cast<size_t>(i)]);
    }
    for (int i = 1; i < n; ++i) {
        if (QzDbGeometryUtils::compareDouble(y[static_cast<size_t>(i - 1)], y[static_cast<size_t>(i)], 0) < 0)
            x[static_cast<size_t>(i - 1)] += m;
        else x[static_cast<size_t>(i)] += m;
    }
    KvArray<KvGePoint2d> points;
    KvArray<double> bulges;
    double cx = 0;
    points.append(KvGePoint2d(0, Y));
    for (int i = 0; i < n; ++i) {
        points.append(KvGePoint2d(cx, Y - y[static_cast<size_t>(i)]));
        cx += x[static_cast<size_t>(i)];
        points.append(KvGePoint2d(cx, Y - y[static_cast<size_t>(i)]));
    }
    points.append(KvGePoint2d(X, Y));
    points.append(KvGePoint2d(0, Y));

    QelGeProfile* first = nullptr;
    Korv::ErrorStatus es = QzDbProfileUtils::createProfile(points, bulges, first);
    std::unique_ptr<QelGeProfile> inner(first);
    KvArray<KvGePoint2d> moved;
    if (es == Korv::eOk && inner && inner->numRings() == 1) {
        KvArray<KvGePoint2d> ring;
        KvArray<double> ringBulges;
        if (QzDbProfileUtils::convertRingToVertices(inner->ringAt(0), ring, ringBulges) == Korv::eOk) {
            const int count = ring.length() - 1; // the first point comes again at the end
            // The single-precision step of the original test points.
            const double step = static_cast<double>(0.001f);
            auto inside = [&](double px, double py) {
                return inner->pointLocation(KvGePoint2d(px, py)) == QelGeProfile::kInside;
            };
            for (int v = 0; v < count; ++v) {
                const KvGePoint2d p = ring[v];
                double dx = m, dy = isZero(p.y) ? f : m;
                if (v == 0 || v == count - 1) dx = dy = f;
                else if (v == 1 || v == count - 2) dx = f;
                KvGePoint2d out;
                const bool a = inside(p.x + step, p.y + step), b = inside(p.x - step, p.y - step);
                if (a != b) {
                    out = a ? KvGePoint2d(p.x - dx, p.y - dy) : KvGePoint2d(p.x + dx, p.y + dy);
                } else {
                    const bool c = inside(p.x + step, p.y - step), d = inside(p.x - step, p.y + step);
                    if (c != d) out = c ? KvGePoint2d(p.x - dx, p.y + dy) : KvGePoint2d(p.x + dx, p.y - dy);
                    else out = KvGePoint2d(p.x + step, p.y - step);
                }
                moved.append(out);
            }
            if (moved.length() > 0) moved.append(moved[0]);
        }
    }
    inner.reset();
    QelGeProfile* outline = nullptr;
    es = QzDbProfileUtils::createProfile(moved, bulges, outline);
    std::unique_ptr<QelGeProfile> owned(outline);
    definition.profile = owned.get();

    QelDict dict(L"QEL_PROFILE_DEFS", QelDbProfileDef::desc());
    if (dict.openDictionary() != Korv::eOk) return es;
    KvDbObjectId found;
    const Korv::ErrorStatus lookup = dict.getIdExact(definition.name.GetString(), found);
    if (lookup != Korv::eOk || found != record.shapeProfileId) record.shapeProfileId = KvDbObjectId();
    auto fill = [&](const KvDbObjectId& id) {
        QelDbProfileDef* def = nullptr;
        if (Korv::ErrorStatus open = kvdbOpenObject(def, id, KvDb::kForWrite); open != Korv::eOk) return open;
        const Korv::ErrorStatus set = QzDbProfileMgr::instance().setProfileDefData(def, definition);
        def->close();
        return set;
    };
    if (!record.shapeProfileId.isNull()) return fill(record.shapeProfileId);
    if (lookup != Korv::eOk) {
        auto* def = new QelDbProfileDef;
        if (Korv::ErrorStatus set = QzDbProfileMgr::instance().setProfileDefData(def, definition); set != Korv::eOk) {
            delete def;
            return set;
        }
        KvDbObjectId id;
        if (Korv::ErrorStatus add = dict.addNewRecord(definition.name.GetString(), def, id); add != Korv::eOk) {
            delete def;
            return add;
        }
        record.shapeProfileId = id;
        return Korv::eOk;
    }
    record.shapeProfileId = found;
    return fill(found);
}
