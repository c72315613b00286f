// The report table: paths, positions, precisions, copies, and the calls a
// flush makes on its sink.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZevaBaseUi/QzUiTTable.h"
#include "kvbase/strings.h"

namespace {

std::string pos(const QzUiTPosition& a, const QzUiTPosition& b) {
    return "(" + std::to_string(a.getx()) + "," + std::to_string(a.gety()) + ")-(" + std::to_string(b.getx()) + "," +
           std::to_string(b.gety()) + ")";
}

std::string variantText(const VARIANT& v) {
    if (v.vt == VT_BSTR) return kv::toUtf8(v.bstrVal ? v.bstrVal : L"");
    if (v.vt == VT_R8) return std::to_string(v.dblVal);
    if (v.vt == VT_BOOL) return v.boolVal ? "true" : "false";
    return "vt" + std::to_string(v.vt);
}

// Records every call in a line.
class Sink : public QzUiTOutputImpl {
public:
    bool writeValue(const QzUiTPosition& a, const QzUiTPosition& b, VARIANT value, double precision, bool border,
                    bool bold) override {
        _variant_t owned;
        owned.Attach(value);
        calls.push_back("value " + pos(a, b) + " " + variantText(owned) + " p" +
                        std::to_string(static_cast<int>(precision)) + (border ? " border" : "") +
                        (bold ? " bold" : ""));
        return true;
    }
    bool writeCell(const QzUiTPosition& a, const QzUiTPosition& b, QzUiTCell& cell) override {
        const _variant_t v = cell.getValue();
        calls.push_back("cell " + pos(a, b) + " " + variantText(v) + " p" +
                        std::to_string(static_cast<int>(cell.getStyle().getPrecision())) +
                        (cell.getStyle().getBorder() ? " border" : "") + (cell.getStyle().getBold() ? " bold" : ""));
        return true;
    }
    bool writeBorderAround(const QzUiTPosition& a, const QzUiTPosition& b) override {
        calls.push_back("frame " + pos(a, b));
        return true;
    }
    std::vector<std::string> calls;
};

QzUiTCell textCell(const wchar_t* s) {
    QzUiTCell cell;
    cell.setValue(_variant_t(s));
    return cell;
}

QzUiTCell numberCell(double d) {
    QzUiTCell cell;
    cell.setValue(_variant_t(d));
    return cell;
}

} // namespace

TEST(QzUiTUtilitiesTest, SectionStringTakesTheFirstSection) {
    struct Case {
        const wchar_t* path;
        const wchar_t* first;
        const wchar_t* rest;
    };
    for (const Case& c :
         {Case{L"A|B|C", L"A", L"B|C"}, Case{L"A", L"", L"A"}, Case{L"|B", L"", L"B"}, Case{L"", L"", L""}}) {
        CString path(c.path);
        EXPECT_EQ(QzUiTUtilities::sectionString(path, QzUiTUtilities::Separator), CString(c.first)) << c.path;
        EXPECT_EQ(path, CString(c.rest)) << c.path;
    }
}

TEST(QzUiTTableTest, ColumnAndRowPathsFollowTheTrees) {
    QzUiTTable table(L"T");
    auto* a = new QzUiTComplexColumn(L"A", L"A");
    table.addColumn(a);
    a->addColumn(new QzUiTSimpleColumn(L"B", L"B"));
    a->addColumn(new QzUiTSimpleColumn(L"X", L"X"));
    table.addColumn(new QzUiTSimpleColumn(L"C", L"C"));
    EXPECT_EQ(table.getColumn(L"A"), a);
    EXPECT_EQ(table.getColumn(L"B"), nullptr);
    EXPECT_EQ(table.getColumnPosition(L"A|X"), 1);
    EXPECT_EQ(table.getColumnPosition(L"C"), 2);
    EXPECT_EQ(table.getColumn(L"Z|B"), nullptr);

    auto* r = new QzUiTComplexRow(L"R", &table, CString(), nullptr);
    table.addRow(r);
    auto* s = new QzUiTComplexRow(L"S", &table, CString(), r);
    auto* t = new QzUiTSimpleRow(L"T", &table, CString(), s);
    EXPECT_EQ(table.getRow(L"R"), nullptr);
    EXPECT_EQ(table.getRow(L"R|R"), r);
    EXPECT_EQ(table.getRow(L"R|S|T"), t);
    // Made under a simple row: stored as parent, not attached.
    auto* orphan = new QzUiTSimpleRow(L"U", &table, CString(), t);
    EXPECT_EQ(r->getAllSubRows().size(), 1u);
    delete orphan;
}

TEST(QzUiTTableTest, AnEmptyComplexColumnTakesPlacesAsItGrows) {
    QzUiTTable table;
    auto* complex = new QzUiTComplexColumn(L"K", L"K");
    table.addColumn(complex);
    auto* after = new QzUiTSimpleColumn(L"N", L"N");
    table.addColumn(after);
    EXPECT_EQ(after->getHorizontalPosition(), 0);
    complex->addColumn(new QzUiTSimpleColumn(L"a", L"a"));
    complex->addColumn(new QzUiTSimpleColumn(L"b", L"b"));
    EXPECT_EQ(after->getHorizontalPosition(), 2);
}

TEST(QzUiTTableTest, CellsKeepTheFirstAndPrecisionsFollowTheValueType) {
    QzUiTTable table;
    table.addColumn(new QzUiTSimpleColumn(L"Menge", L"Menge"));
    table.setColumnPrecision(L"Menge", 2.0);
    QzUiTSimpleRow row(L"r", &table, CString(), nullptr);

    EXPECT_TRUE(row.addCell(0, numberCell(1.0)));
    EXPECT_FALSE(row.addCell(0, numberCell(2.0)));
    EXPECT_TRUE(row.addCell(L"Menge", numberCell(3.0)));
    QzUiTCell got;
    ASSERT_TRUE(row.getCell(0, got));
    EXPECT_EQ(static_cast<double>(got.getValue()), 1.0);

    QzUiTSimpleRow typed(L"t", &table, CString(), nullptr);
    ASSERT_TRUE(typed.addCell(L"Menge", numberCell(4.5)));
    typed.getCell(0, got);
    EXPECT_EQ(got.getStyle().getPrecision(), 2.0);
    QzUiTSimpleRow flags(L"f", &table, CString(), nullptr);
    QzUiTCell flag;
    flag.setValue(_variant_t(true));
    ASSERT_TRUE(flags.addCell(L"Menge", flag));
    flags.getCell(0, got);
    EXPECT_EQ(got.getStyle().getPrecision(), -1.0);
    // setCell applies the precision to any value type, and only where a cell is.
    EXPECT_TRUE(flags.setCell(L"Menge", flag));
    flags.getCell(0, got);
    EXPECT_EQ(got.getStyle().getPrecision(), 2.0);
    QzUiTSimpleRow empty(L"e", &table, CString(), nullptr);
    EXPECT_FALSE(empty.setCell(L"Menge", flag));
    EXPECT_FALSE(empty.getCell(0, got));
    // A table that rounds to its precisions marks the cells it gives one, by addCell and
    // setCell alike; a copy and a cleared table round still.
    EXPECT_FALSE(got.getStyle().getRounded());
    table.setRoundsToPrecision(true);
    QzUiTSimpleRow rounded(L"r2", &table, CString(), nullptr);
    ASSERT_TRUE(rounded.addCell(L"Menge", numberCell(4.375)));
    rounded.getCell(0, got);
    EXPECT_TRUE(got.getStyle().getRounded());
    QzUiTCell plain = numberCell(1.0);
    ASSERT_TRUE(rounded.setCell(L"Menge", plain));
    rounded.getCell(0, got);
    EXPECT_TRUE(got.getStyle().getRounded());
    typed.getCell(0, got);
    EXPECT_FALSE(got.getStyle().getRounded()) << "a cell given before stays as it was";
    QzUiTTable copy(table);
    table.clear();
    EXPECT_TRUE(copy.roundsToPrecision());
    EXPECT_TRUE(table.roundsToPrecision());
}

TEST(QzUiTTableTest, ClearKeepsStartAndPrecisionsAndCopiesAreDeep) {
    QzUiTTable table(L"Title");
    table.addColumn(new QzUiTSimpleColumn(L"A", L"A"));
    table.setStartPosition(QzUiTPosition(3, 4));
    table.setColumnPrecision(L"A", 1.0);
    auto* row = new QzUiTComplexRow(L"R", &table, L"A", nullptr);
    table.addRow(row);
    new QzUiTSimpleRow(L"S", &table, L"A", row);

    QzUiTTable copy(table);
    table.clear();
    EXPECT_EQ(table.getLabel(), CString());
    EXPECT_EQ(table.getStartPosition(), QzUiTPosition(3, 4));
    EXPECT_EQ(table.getColumnPrecision(L"A"), 1.0);
    EXPECT_EQ(table.getRow(L"R|S"), nullptr);

    // The copy outlives the original's children and points at itself.
    QzUiTGenericRow* sub = copy.getRow(L"R|S");
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->getTable(), &copy);
    QzUiTCell label;
    ASSERT_TRUE(copy.getCell(L"A", L"R|S", label));
    EXPECT_EQ(CString(_bstr_t(label.getValue())), CString(L"S"));
    QzUiTTable assigned;
    assigned = copy;
    Sink a, b;
    copy.flush(a);
    assigned.flush(b);
    EXPECT_EQ(a.calls, b.calls);
}

TEST(QzUiTTableTest, FlushLaysOutTitleHeadsCellsAndFrame) {
    QzUiTTable table(L"Decken");
    table.setStartPosition(QzUiTPosition(2, 4));
    for (const wchar_t* name : {L"Pos", L"Menge", L"Einheit"}) table.addColumn(new QzUiTSimpleColumn(name, name));
    for (const wchar_t* label : {L"1", L"2"}) {
        auto* row = new QzUiTSimpleRow(label, &table, L"Pos", nullptr);
        row->addCell(L"Menge", numberCell(12.5));
        row->addCell(L"Einheit", textCell(L"m2"));
        table.addRow(row);
    }
    Sink sink;
    EXPECT_TRUE(table.flush(sink));
    const std::vector<std::string> expected = {
        "value (3,5)-(5,5) Decken p-1 border",
        "value (3,6)-(3,6) Pos p-1 border",
        "value (4,6)-(4,6) Menge p-1 border",
        "value (5,6)-(5,6) Einheit p-1 border",
        "cell (3,7)-(3,7) 1 p-1 border",
        "cell (4,7)-(4,7) 12.500000 p-1 border",
        "cell (5,7)-(5,7) m2 p-1 border",
        "cell (3,8)-(3,8) 2 p-1 border",
        "cell (4,8)-(4,8) 12.500000 p-1 border",
        "cell (5,8)-(5,8) m2 p-1 border",
        "frame (3,5)-(5,8)",
    };
    EXPECT_EQ(sink.calls, expected);
}

TEST(QzUiTTableTest, ComplexHeadsSpansAndFootnotes) {
    QzUiTTable table;
    table.addColumn(new QzUiTSimpleColumn(L"L", L"L"));
    auto* complex = new QzUiTComplexColumn(L"K", L"K");
    table.addColumn(complex);
    complex->addColumn(new QzUiTSimpleColumn(L"a", L"a"));
    complex->addColumn(new QzUiTSimpleColumn(L"b", L"b"));
    table.addColumn(new QzUiTComplexColumn(L"E", L"E")); // no sub-columns: no head

    auto* row = new QzUiTSimpleRow(L"r", &table, CString(), nullptr);
    QzUiTCell wide = textCell(L"w");
    wide.getStyle().setHorzSpan(2);
    row->addCell(0, wide);
    QzUiTCell cancelled = textCell(L"c");
    cancelled.getStyle().setVertSpan(-1);
    cancelled.getStyle().setHorzSpan(3);
    row->addCell(1, cancelled);
    table.addRow(row);
    auto* foot = new QzUiTFootnoteRow(L"f", &table, CString(), nullptr);
    foot->addCell(0, textCell(L"n"));
    table.addRow(foot);

    Sink sink;
    table.flush(sink);
    const std::vector<std::string> expected = {
        "value (1,1)-(1,2) L p-1 border",  "value (2,1)-(3,1) K p-1 border",
        "value (2,2)-(2,2) a p-99 border", "value (3,2)-(3,2) b p-99 border",
        "cell (1,3)-(3,3) w p-1 border",   "cell (2,3)-(2,3) c p-1 border",
        "cell (1,4)-(1,4) n p-1 bold",     "frame (1,1)-(3,4)",
    };
    EXPECT_EQ(sink.calls, expected);
}

TEST(QzUiTTableTest, FormulasJoinTheAddressesOfTheSubRows) {
    QzUiTTable table;
    table.addColumn(new QzUiTSimpleColumn(L"Name", L"Name"));
    table.addColumn(new QzUiTSimpleColumn(L"Menge", L"Menge"));
    auto* sum = new QzUiTComplexRow(L"Summe", &table, CString(), nullptr);
    auto* total = new QzUiTSimpleRow(L"S", &table, CString(), sum);
    total->addCell(L"Menge", textCell(L""));
    auto* rooms = new QzUiTComplexWithFormula(L"Haus", &table, CString(), nullptr, sum);
    table.addRow(rooms);
    const wchar_t* addresses[] = {L"D7", L"", L"D8", L"D9"};
    const wchar_t* labels[] = {L"EG", L"ZG", L"OG", L"DG"};
    for (int i = 0; i < 4; ++i) {
        auto* floor = new QzUiTSimpleRow(labels[i], &table, L"Name", rooms);
        QzUiTCell cell = numberCell(i);
        cell.setTopLeft(addresses[i]); // an empty address is skipped
        floor->addCell(L"Menge", cell);
    }
    rooms->addFormula(QzUiTFormula(QzUiTCellRef(L"S", L"Menge"), L"+", QzUiTCellRef(L"*", L"Menge")));
    // A pattern without "*" gives an empty text; a target without a cell gets nothing.
    rooms->addFormula(QzUiTFormula(QzUiTCellRef(L"S", L"Name"), L"+", QzUiTCellRef(L"EG", L"Menge")));
    // A pattern through a row that does not exist yields nothing.
    rooms->addFormula(QzUiTFormula(QzUiTCellRef(L"S", L"Menge"), L"+", QzUiTCellRef(L"KG|*", L"Menge")));
    rooms->addFormula(QzUiTFormula(QzUiTCellRef(L"S", L"Menge"), L"+", QzUiTCellRef(L"*", L"Menge")));

    Sink sink;
    table.flush(sink);
    ASSERT_EQ(sink.calls.size(), 12u); // two heads, four floors of two cells, the sum, the frame
    EXPECT_EQ(sink.calls[10], "cell (2,6)-(2,6) =D7+D8+D9 p-1 border");
    EXPECT_EQ(sink.calls.back(), "frame (1,1)-(2,6)");
}

TEST(QzUiTTableTest, EmptyTableAndFramelessRowsWriteNothingReversed) {
    QzUiTTable table;
    table.setStartPosition(QzUiTPosition(5, 5));
    Sink sink;
    EXPECT_TRUE(table.flush(sink));
    EXPECT_TRUE(sink.calls.empty());

    // A row without table asks for a frame it cannot size.
    QzUiTSimpleRow loose(L"x", nullptr, CString(), nullptr);
    loose.setBorderAround(true);
    loose.addCell(0, textCell(L"v"));
    EXPECT_TRUE(loose.flush(sink, 1, 1));
    EXPECT_EQ(sink.calls, std::vector<std::string>{"cell (1,1)-(1,1) v p-1 border"});
    EXPECT_FALSE(loose.addCell(L"A", textCell(L"v")));
}
