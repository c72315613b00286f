/// \file Filling the sub-areas grid from the bound entity record: the layouts
/// of walls, columns, beams, slabs, roof slabs and roofs, calculated rows scaled
/// to metres and read-only, the user's own rows as typed and editable.
#include <vector>

#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesUi/JnUiBPQSubAreasGrid.h"
#include "ZevaQuantitiesUi/JnUiCmdQuantities.h"

namespace {

using Grid = JnUiBPQSubAreasGrid;

enum : UINT { kNoEditor = 0, kEditBox = 1, kDropList = 5 };
// Every cell breaks its words.
constexpr UINT kWordBreak = 0x10;

template <class T>
double at(const QzArray<T>& list, int i) {
    return i >= 0 && i < list.GetSize() ? static_cast<double>(list[i]) : 0.0;
}

// Writes the cells of one run.
class CellWriter {
public:
    CellWriter(Grid& grid, double f, double lengthPrecision, double areaPrecision, double volumePrecision)
        : mGrid(grid), mF(f), mPrecision{lengthPrecision, areaPrecision, volumePrecision} {}
    enum Dimension { kLength = 0, kArea = 1, kVolume = 2 };

    void startRow(int row, bool firstRow) {
        mRow = row;
        mFirstRow = firstRow;
    }
    void text(int col, const CString& text) { write(col, text, QzUiGridCtrl::maskText, 0, 0, kNoEditor); }
    void edit(int col, const CString& text, UINT editor) {
        write(col, text, QzUiGridCtrl::maskText | QzUiGridCtrl::maskEditType, 0, 0, mFirstRow ? kNoEditor : editor);
    }
    // A calculated value: scaled by the factor of its dimension, no editor.
    void value(int col, double v, Dimension d) {
        const double scale = d == kLength ? mF : d == kArea ? mF * mF : mF * mF * mF;
        write(col, CString(), QzUiGridCtrl::maskRoundedValue | QzUiGridCtrl::maskEditType, v * scale, mPrecision[d],
              kNoEditor);
    }
    // A value the user typed: shown as stored, editable.
    void typed(int col, double v, Dimension d) {
        write(col, CString(), QzUiGridCtrl::maskRoundedValue | QzUiGridCtrl::maskEditType, v, mPrecision[d],
              mFirstRow ? kNoEditor : kEditBox);
    }
    void vob(int col, bool on) { edit(col, zeva::quantities::text(on ? 1887 : 1888), kDropList); }

private:
    void write(int col, const CString& text, UINT mask, double v, double precision, UINT editor) {
        QzCellData data;
        data.cell = QzCellID(mRow, col);
        data.mask = mask | QzUiGridCtrl::maskFormat;
        data.item.text = text;
        data.item.format = kWordBreak;
        data.item.editType = editor;
        data.doubleValue = v;
        data.precision = precision;
        mGrid.fillItemData(&data);
    }
    Grid& mGrid;
    const double mF;
    const double mPrecision[3];
    int mRow = 0;
    bool mFirstRow = false;
};

struct Layout {
    int columns;
    std::vector<CString> headers;
};

CString header(unsigned id) { return zeva::quantities::text(id); }

Layout layoutOf(int kind) {
    const CString sign(L"+/-");
    switch (kind) {
    case Grid::kWalls:
        return {14,
                {header(1801), header(1834), header(1883), sign, header(1884), header(1881), header(1824), header(1825),
                 header(1805), header(1882), header(1806), header(1882), header(1809), header(1831)}};
    case Grid::kColumns:
        return {14,
                {header(1801), header(1834), header(1883), sign, L"A (m)", L"B (m)", L"C (m)", header(1824),
                 header(1810), header(1806), header(1811), header(1812), header(1809), header(1831)}};
    case Grid::kBeams:
        return {15,
                {header(1801), header(1834), header(1883), sign, L"A (m)", L"B (m)", L"C (m)", header(1824),
                 header(1813), header(1806), header(1810), header(1814), header(1812), header(1809), header(1831)}};
    case Grid::kSlabs:
        return {13,
                {header(1801), header(1834), header(1883), sign, header(1884), header(1815), header(1882), header(1806),
                 header(1882), header(1816), header(1812), header(1809), header(1831)}};
    case Grid::kRoofSlabs:
        return {13,
                {header(1801), header(1834), header(1883), sign, header(1884), header(1815), header(1817), header(1818),
                 header(1806), header(1816), header(1812), header(1809), header(1831)}};
    case Grid::kRoofs:
        return {14,
                {header(1801), header(1834), header(1883), sign, header(1817), header(1818), header(1806), header(1828),
                 header(1819), header(1820), header(1885), header(1822), header(1809), header(1831)}};
    default: return {0, {}};
    }
}

} // namespace

void JnUiBPQSubAreasGrid::updateGridFromValue() {
    const Layout layout = layoutOf(mKind);
    if (layout.columns == 0) {
        if (GetSafeHwnd()) autoSize(true);
        return;
    }
    const double f = zeva::quantities::drawingUnitFactor();
    const QzArray<QzQntSubAreaData> list(getVal().subAreaArray());
    std::vector<const QzQntSubAreaData*> shown;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (!followsPly() || isShown(list[i])) shown.push_back(&list[i]);
    setRowCount(1 + static_cast<int>(shown.size()), false);
    setColumnCount(layout.columns, true);
    CellWriter cells(*this, f, mLengthPrecision, mAreaPrecision, mVolumePrecision);
    cells.startRow(0, true);
    for (int c = 0; c < layout.columns; ++c) cells.text(c, layout.headers[static_cast<size_t>(c)]);

    const QzQntWallData* hostWall = nullptr;
    const int ply = mPly;
    const int last = layout.columns - 1, ids = layout.columns - 2;
    for (size_t i = 0; i < shown.size(); ++i) {
        const QzQntSubAreaData& s = *shown[i];
        const int row = static_cast<int>(i) + 1;
        const bool first = i == 0;
        const bool user = s.subEntity() == zeva::kSubAreaNone; // added by hand
        const int code = static_cast<int>(s.subEntity());
        const QzQuantitiesData* q = s.quantities();
        cells.startRow(row, first);
        CString number;
        number.Format(L"%d", row);
        cells.text(0, number);

        // Which record the row's content needs; a missing or other record shows the number only.
        bool known = q != nullptr;
        switch (mKind) {
        case kWalls:
            known = known &&
                    ((code == zeva::kSubAreaWall || code == zeva::kSubAreaNone)
                         ? dynamic_cast<const QzQntWallData*>(q) != nullptr
                     : (code >= zeva::kSubAreaDoor && code <= zeva::kSubAreaWindow)
                         ? dynamic_cast<const QzQntFilingData*>(q) != nullptr
                     : code == zeva::kSubAreaWindowAssembly ? dynamic_cast<const QzQntWindowAssemblyData*>(q) != nullptr
                     : code == zeva::kSubAreaMassElement    ? dynamic_cast<const QzQnt3dSolidData*>(q) != nullptr
                     : code == zeva::kSubAreaSlab           ? dynamic_cast<const QzQntSlabData*>(q) != nullptr
                                                            : false);
            break;
        case kColumns:
            known = known && (code == zeva::kSubAreaColumn || code == zeva::kSubAreaNone) &&
                    dynamic_cast<const QzQntColumnData*>(q) != nullptr;
            break;
        case kBeams:
            known = known && (code == zeva::kSubAreaBeam || code == zeva::kSubAreaNone) &&
                    dynamic_cast<const QzQntBeamData*>(q) != nullptr;
            break;
        case kSlabs:
            known = known && (code == zeva::kSubAreaSlab || code == zeva::kSubAreaNone) &&
                    dynamic_cast<const QzQntSlabData*>(q) != nullptr;
            break;
        case kRoofSlabs:
            known = known && (code == zeva::kSubAreaRoofSlab || code == zeva::kSubAreaNone) &&
                    dynamic_cast<const QzQntRoofSlabData*>(q) != nullptr;
            break;
        case kRoofs:
            known = known && (code == zeva::kSubAreaRoof || code == zeva::kSubAreaNone) &&
                    dynamic_cast<const QzQntRoofData*>(q) != nullptr;
            break;
        default: known = false;
        }
        if (mKind == kWalls && code == zeva::kSubAreaWall && known) hostWall = dynamic_cast<const QzQntWallData*>(q);
        if (!known) continue;

        // Common columns.
        CString pieces;
        const bool oneForType2 =
            (mKind == kSlabs || mKind == kRoofSlabs || mKind == kRoofs) && s.type() == 2 && q->mainIds.GetSize() == 0;
        pieces.Format(L"%d", user ? 1 : oneForType2 ? 1 : static_cast<int>(q->mainIds.GetSize()));
        cells.text(1, pieces);
        cells.edit(2, s.name(), kEditBox);
        CString sign = s.subtract() ? L"-" : L"+";
        if (mKind == kRoofSlabs && code == zeva::kSubAreaRoofSlab && !first && !s.vobArea(ply >= 0 ? ply : 0))
            sign = L"i";
        if (mKind == kRoofs && code == zeva::kSubAreaRoof && !s.subtract() && !first) sign = L"i";
        cells.edit(3, sign, kDropList);
        const bool userIds = mKind == kBeams || mKind == kRoofs;
        cells.text(ids, user && !userIds ? CString() : formatIdList(q->mainIds));
        cells.text(last, subAreaTypeText(s.type()));
        const bool userVob = user;
        const int flagAt = userVob || ply < 0 ? 0 : ply;
        const auto vobArea = [&] { return s.vobArea(flagAt); };
        const auto vobVolume = [&] { return s.vobVolume(flagAt); };

        switch (mKind) {
        case kWalls: {
            const double hostWidth =
                hostWall != nullptr && ply >= 0 && ply < hostWall->plies.GetSize() ? hostWall->plies[ply].width : 0;
            if (user) {
                auto* w = dynamic_cast<const QzQntWallData*>(q);
                for (int c : {4, 5, 6, 7}) cells.text(c, CString());
                cells.typed(8, w->area, CellWriter::kArea);
                cells.typed(10, w->volume, CellWriter::kVolume);
            } else if (code == zeva::kSubAreaWall) {
                auto* w = dynamic_cast<const QzQntWallData*>(q);
                QzQntWallPlyData none;
                const QzQntWallPlyData& p = ply >= 0 && ply < w->plies.GetSize() ? w->plies[ply] : none;
                const bool whole = ply == -1;
                cells.value(4, whole ? w->width : p.width, CellWriter::kLength);
                cells.value(5, whole ? w->length : p.length, CellWriter::kLength);
                cells.value(6, whole ? w->height : p.height, CellWriter::kLength);
                cells.value(7, 0, CellWriter::kLength);
                cells.value(8, whole ? w->area : p.area, CellWriter::kArea);
                cells.value(10, whole ? w->volume : p.volume, CellWriter::kVolume);
            } else if (code >= zeva::kSubAreaDoor && code <= zeva::kSubAreaWindow) {
                auto* o = dynamic_cast<const QzQntFilingData*>(q);
                cells.value(4, hostWidth, CellWriter::kLength);
                cells.value(5, o->width, CellWriter::kLength);
                cells.value(6, o->height, CellWriter::kLength);
                cells.value(7, o->rise, CellWriter::kLength);
                cells.value(8, at(o->plyAreas, ply), CellWriter::kArea);
                cells.value(10, at(o->plyVolumes, ply), CellWriter::kVolume);
            } else if (code == zeva::kSubAreaWindowAssembly) {
                auto* a = dynamic_cast<const QzQntWindowAssemblyData*>(q);
                cells.value(4, hostWidth, CellWriter::kLength);
                cells.value(5, a->width, CellWriter::kLength);
                cells.value(6, a->height, CellWriter::kLength);
                cells.value(7, a->rise, CellWriter::kLength);
                cells.value(8, at(a->areas, ply), CellWriter::kArea);
                cells.value(10, at(a->volumes, ply), CellWriter::kVolume);
            } else if (code == zeva::kSubAreaMassElement) {
                auto* b = dynamic_cast<const QzQnt3dSolidData*>(q);
                cells.value(4, hostWidth, CellWriter::kLength);
                cells.value(5, at(b->plyLengths, ply), CellWriter::kLength);
                cells.value(6, at(b->plyHeights, ply), CellWriter::kLength);
                cells.value(7, b->rise, CellWriter::kLength);
                cells.value(8, at(b->plyAreas, ply), CellWriter::kArea);
                cells.value(10, at(b->plyVolumes, ply), CellWriter::kVolume);
            } else if (code == zeva::kSubAreaSlab) {
                auto* slab = dynamic_cast<const QzQntSlabData*>(q);
                const auto& pairs = slab->wallPlys.plies;
                const bool has = ply >= 0 && ply < pairs.GetSize();
                // The height the slab takes off, as the workbook and the bill state it.
                cells.value(4, has ? pairs[ply].width : 0, CellWriter::kLength);
                cells.value(5, has ? pairs[ply].length : 0, CellWriter::kLength);
                cells.value(6, has ? pairs[ply].depth() : 0, CellWriter::kLength);
                cells.value(7, 0, CellWriter::kLength);
                cells.value(8, has ? pairs[ply].area : 0, CellWriter::kArea);
                cells.value(10, has ? pairs[ply].volume : 0, CellWriter::kVolume);
            }
            cells.vob(9, vobArea());
            cells.vob(11, vobVolume());
            break;
        }
        case kColumns: {
            auto* c = dynamic_cast<const QzQntColumnData*>(q);
            if (user) {
                for (int col : {4, 5, 6, 7, 9, 10, 11}) cells.text(col, CString());
                cells.typed(8, c->area, CellWriter::kArea);
            } else {
                cells.value(4, c->width, CellWriter::kLength);
                cells.value(5, c->depth, CellWriter::kLength);
                cells.value(6, c->thickness, CellWriter::kLength);
                cells.value(7, c->height, CellWriter::kLength);
                cells.value(8, c->area, CellWriter::kArea);
                cells.value(9, c->volume, CellWriter::kVolume);
                cells.value(10, c->footingArea, CellWriter::kArea);
                cells.value(11, c->circumference, CellWriter::kLength);
            }
            break;
        }
        case kBeams: {
            auto* b = dynamic_cast<const QzQntBeamData*>(q);
            if (user) {
                for (int col : {4, 5, 6, 7, 8, 9, 11, 12}) cells.text(col, CString());
                cells.typed(10, b->area, CellWriter::kArea);
            } else {
                cells.value(4, b->width, CellWriter::kLength);
                cells.value(5, b->depth, CellWriter::kLength);
                cells.value(6, b->thickness, CellWriter::kLength);
                cells.value(7, b->height, CellWriter::kLength);
                cells.value(8, b->freeSurface, CellWriter::kArea);
                cells.value(9, b->volume, CellWriter::kVolume);
                cells.value(10, b->area, CellWriter::kArea);
                cells.value(11, b->frontFaces, CellWriter::kArea);
                cells.value(12, b->circumference, CellWriter::kLength);
            }
            break;
        }
        case kSlabs: {
            auto* slab = dynamic_cast<const QzQntSlabData*>(q);
            if (user) {
                for (int col : {4, 9, 10}) cells.text(col, CString());
                cells.typed(5, slab->area, CellWriter::kArea);
                cells.typed(7, slab->volume, CellWriter::kVolume);
            } else {
                QzQntSlabPlyData none;
                const QzQntSlabPlyData& p = ply >= 0 && ply < slab->plies.GetSize() ? slab->plies[ply] : none;
                cells.value(4, p.thickness, CellWriter::kLength);
                cells.value(5, p.surface, CellWriter::kArea);
                cells.value(7, p.volume, CellWriter::kVolume);
                cells.value(9, p.sideArea, CellWriter::kArea);
                cells.value(10, p.circumference, CellWriter::kLength);
            }
            cells.vob(6, vobArea());
            cells.vob(8, vobVolume());
            break;
        }
        case kRoofSlabs: {
            auto* slab = dynamic_cast<const QzQntRoofSlabData*>(q);
            if (user) {
                for (int col : {4, 9, 10}) cells.text(col, CString());
                cells.typed(5, slab->area, CellWriter::kArea);
                cells.typed(6, slab->exteriorSurface, CellWriter::kArea);
                cells.typed(7, slab->interiorSurface, CellWriter::kArea);
                cells.typed(8, slab->volume, CellWriter::kVolume);
            } else {
                QzQntRoofSlabPlyData none;
                const QzQntRoofSlabPlyData& p = ply >= 0 && ply < slab->plies.GetSize() ? slab->plies[ply] : none;
                cells.value(4, p.thickness, CellWriter::kLength);
                cells.value(5, p.surface, CellWriter::kArea);
                cells.value(6, p.exteriorSurface, CellWriter::kArea);
                cells.value(7, p.interiorSurface, CellWriter::kArea);
                cells.value(8, p.volume, CellWriter::kVolume);
                cells.value(9, p.sideArea, CellWriter::kArea);
                cells.value(10, p.circumference, CellWriter::kLength);
            }
            break;
        }
        case kRoofs: {
            auto* r = dynamic_cast<const QzQntRoofData*>(q);
            if (user) {
                cells.typed(4, r->exteriorSurface, CellWriter::kArea);
                cells.typed(5, r->interiorSurface, CellWriter::kArea);
                cells.typed(6, r->volume, CellWriter::kVolume);
                for (int col : {7, 8, 9, 10, 11}) cells.text(col, CString());
            } else {
                cells.value(4, r->exteriorSurface, CellWriter::kArea);
                cells.value(5, r->interiorSurface, CellWriter::kArea);
                cells.value(6, r->volume, CellWriter::kVolume);
                // Shapes without such edges have no lengths to show.
                if (r->shape == 0 || r->shape == 6 || r->shape == 10) {
                    for (int col : {7, 8, 9, 10, 11}) cells.text(col, CString(L"---"));
                } else {
                    cells.value(7, r->gableLength, CellWriter::kLength);
                    cells.value(8, r->eaveLength, CellWriter::kLength);
                    cells.value(9, r->ridgeLength, CellWriter::kLength);
                    cells.value(10, r->hipRafterLength, CellWriter::kLength);
                    cells.value(11, r->valleyLength, CellWriter::kLength);
                }
            }
            break;
        }
        default: break;
        }
    }
    if (GetSafeHwnd()) autoSize(true);
}
