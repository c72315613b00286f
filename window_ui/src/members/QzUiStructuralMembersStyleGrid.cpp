/// \file The member-style value grid: the rows of each layout, their cells,
/// and the check of one edited cell (format, sign, count ranges).
#include "ZevaWindowUi/QzUiStructuralMembersStyleGrid.h"

#include <vector>

#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaWindowUi/JnUiCmdWindow.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "mfcx/CDialog.h"

namespace {

enum class Kind { kText, kDistance, kAngle, kConsoleCount, kEdgeCount, kEmpty };

// One value row: its title and where its value lives (null for the designation
// and the empty cell).
struct GridRow {
    unsigned title;
    Kind kind;
    double* value = nullptr;
    int16_t* count = nullptr;
};

std::vector<GridRow> rowsOf(int layout, int memberType, QzUiStructuralMembersStyleGridContent& c) {
    using L = QzUiStructuralMembersStyleGrid;
    const GridRow designation{11812, Kind::kText};
    const auto d = [](unsigned title, double& v) { return GridRow{title, Kind::kDistance, &v}; };
    QzTypeConsoleData& k = c.console;
    QzTypeYData& y = c.y;
    QzTypeRegularData& r = c.regular;
    switch (layout) {
    case L::kCapitel:
        return {designation, d(11813, c.capitel.height), d(11814, c.capitel.radius),
                GridRow{11810, Kind::kAngle, &c.capitel.angle}};
    case L::kConsole:
        return {designation,
                d(11815, k.width),
                d(11816, k.depth),
                d(11817, k.upperOffset),
                d(11818, k.upperFaceHeight),
                d(11819, k.upperEndHeight),
                d(11820, k.upperProjection),
                d(11821, k.lowerFaceHeight),
                d(11822, k.lowerEndHeight),
                d(11823, k.inset),
                d(11824, k.lowerTop),
                d(11825, k.lowerProjection),
                GridRow{11811, Kind::kConsoleCount, nullptr, &k.count}};
    case L::kPolygonal:
        return {designation, d(11826, c.polygonal.radius),
                GridRow{11811, Kind::kEdgeCount, nullptr, &c.polygonal.sideCount}};
    case L::kY:
        return {designation,
                d(11816, y.shaftWidth),
                d(11827, y.armWidth),
                d(11815, y.thickness),
                d(11824, y.armHeight),
                d(11828, y.transitionHeight),
                GridRow{11810, Kind::kAngle, &y.angle}};
    case L::kRegularProfile:
    case L::kRegularCircular:
        if (layout == L::kRegularCircular) return {designation, d(11802, r.width), GridRow{11804, Kind::kEmpty}};
        return {designation, d(11802, r.width), d(11804, r.depth)};
    case L::kRegularElliptical:
    case L::kRegularRectangular: return {designation, d(11802, r.depth), d(11804, r.width)};
    case L::kRegularIBeam:
        // A column's I-beam reads depth before width; beams and braces the other way round.
        return {designation, d(11802, memberType == 1 ? r.depth : r.width),
                d(11804, memberType == 1 ? r.width : r.depth), d(11805, r.thickness)};
    case L::kComponents: return {designation};
    default: return {};
    }
}

// A resource text given the cell's column as its only argument: a text without
// format marks shows unchanged.
CString titleText(const CString& pattern, int column) {
    CString text;
    text.Format(pattern.GetString(), column);
    return text;
}

} // namespace

QzUiStructuralMembersStyleGridContent::QzUiStructuralMembersStyleGridContent() {
    auto* services = kvdbHostApplicationServices();
    KvDbDatabase* db = services != nullptr ? services->workingDatabase() : nullptr;
    (void)regular.setToStandard(db);
    (void)capitel.setToStandard(db);
    (void)console.setToStandard(db);
    (void)polygonal.setToStandard(db);
    (void)y.setToStandard(db);
}

QzUiStructuralMembersStyleGrid::QzUiStructuralMembersStyleGrid(unsigned id)
    : QzUiGridProperty<QzUiStructuralMembersStyleGridContent>(L"ZevaWindowUi", id, 1, 2, 1, 0, CString(), true) {}

int QzUiStructuralMembersStyleGrid::rowCount(int layout) {
    QzUiStructuralMembersStyleGridContent scratch;
    return static_cast<int>(rowsOf(layout, 0, scratch).size()) + 1;
}

void QzUiStructuralMembersStyleGrid::writeRowTitles() {
    for (int column = 0; column < 2; ++column) {
        const QzCellID cell(0, column);
        (void)setItemText(cell, titleText(zeva::window::baseUiText(column == 0 ? 10529 : 10530), column));
        (void)setItemFormat(cell, DT_CENTER | DT_WORDBREAK);
    }
    const std::vector<GridRow> rows = rowsOf(mLayout, mMemberType, getVal());
    for (size_t i = 0; i < rows.size(); ++i) {
        const QzCellID cell(static_cast<int>(i) + 1, 0);
        (void)setItemText(cell, titleText(zeva::window::text(rows[i].title), 0));
        (void)setItemFormat(cell, DT_LEFT);
    }
}

void QzUiStructuralMembersStyleGrid::writeValues() {
    QzUiStructuralMembersStyleGridContent& content = getVal();
    const std::vector<GridRow> rows = rowsOf(mLayout, mMemberType, content);
    for (size_t i = 0; i < rows.size(); ++i) {
        const QzCellID cell(static_cast<int>(i) + 1, 1);
        const GridRow& row = rows[i];
        switch (row.kind) {
        case Kind::kText: (void)setItemText(cell, content.designation); break;
        case Kind::kDistance: (void)setItemDistValue(cell, *row.value); break;
        case Kind::kAngle: (void)setItemAngValue(cell, *row.value); break;
        case Kind::kConsoleCount:
        case Kind::kEdgeCount: (void)setItemIntValue(cell, *row.count); break;
        case Kind::kEmpty: (void)setItemText(cell, CString()); break;
        }
        (void)setItemEditType(cell, row.kind == Kind::kEmpty ? editNone : editText);
    }
}

void QzUiStructuralMembersStyleGrid::updateGridFromValue() {
    setRowCount(rowCount(mLayout));
    writeRowTitles();
    writeValues();
}

void QzUiStructuralMembersStyleGrid::updateValueFromGrid(CDataExchange* pDX) {
    const QzCellID cell = currentCell();
    if (rows() <= 1 || cell.row < 1 || cell.col < 1) return;
    QzUiStructuralMembersStyleGridContent& content = getVal();
    const std::vector<GridRow> layoutRows = rowsOf(mLayout, mMemberType, content);
    if (cell.row > static_cast<int>(layoutRows.size())) return;
    const GridRow& row = layoutRows[static_cast<size_t>(cell.row) - 1];
    const CString text = itemText(cell);
    const auto refuse = [pDX](auto&& show) {
        show();
        if (pDX != nullptr) pDX->Fail();
    };
    switch (row.kind) {
    case Kind::kText: content.designation = text; return;
    case Kind::kEmpty: return;
    case Kind::kDistance:
    case Kind::kAngle: {
        double value = 0.0;
        const bool parsed =
            row.kind == Kind::kDistance ? QzUiUtils::stringToDist(text, value) : QzUiUtils::stringToAng(text, value);
        if (!parsed) return refuse([&] { invalidFormatMessage(pDX); });
        if (value < 0.0) return refuse([&] { noNegativeMessage(pDX); });
        *row.value = value;
        return;
    }
    case Kind::kConsoleCount:
    case Kind::kEdgeCount: {
        wchar_t* end = nullptr;
        const CString trimmed = CString(text).Trim();
        const long value = std::wcstol(trimmed.GetString(), &end, 10);
        if (trimmed.IsEmpty() || end == nullptr || *end != L'\0') return refuse([&] { invalidFormatMessage(pDX); });
        const long low = row.kind == Kind::kConsoleCount ? 1 : 3, high = row.kind == Kind::kConsoleCount ? 4 : 256;
        if (value < low || value > high) {
            CString lowText, highText;
            (void)QzUiUtils::distToString(static_cast<double>(low), lowText);
            (void)QzUiUtils::distToString(static_cast<double>(high), highText);
            return refuse([&] { rangeMessage(pDX, lowText, highText); });
        }
        *row.count = static_cast<int16_t>(value);
        return;
    }
    }
}
