// The building-part workbook output: the worksheet sink against the host's
// spreadsheet application (lettering, cell writing, pictures), the sheet
// tables of the template, the story and style grouping as the door sheet uses
// it, property-set columns and sketch files.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "QuantitiesUiTestSupport.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"
#include "ZevaQuantitiesDb/QzAttrNode.h"
#include "ZevaQuantitiesUi/JnUiBPQOutput.h"
#include "ZevaQuantitiesUi/JnUiTXLOutput.h"
#include "kvbase/WinPath.h"
#include "kvbase/strings.h"
#include "kvcom/dispatch.h"
#include "kvcom/objbase.h"
#include "kvwin/files.h"
#include "kvwin/headless.h"
#include "kvwin/locale.h"
#include "qelbase/QelRmCString.h"
#include "testkit/Workbooks.h"
#include "xlauto/xlauto.h"

#include "BuildingPartTestSupport.h"

namespace {

using namespace bpqtest;

TEST_F(BuildingPartOutputTest, LettersAndReferences) {
    const std::pair<long long, const wchar_t*> cases[] = {{1, L"a"},   {26, L"z"},   {27, L"aa"},  {52, L"az"},
                                                          {53, L"ba"}, {677, L"za"}, {702, L"zz"}, {703, L"aaa"},
                                                          {0, L""},    {-3, L""}};
    for (const auto& [column, letters] : cases)
        EXPECT_EQ(JnUiTXLOutput::columnLetters(column), CString(letters)) << column;
    EXPECT_EQ(JnUiTXLOutput::rowText(0), CString());
    EXPECT_EQ(JnUiTXLOutput::reference(at(27, 3)), CString(L"aa3"));

    JnUiTXLOutput sink(sheet());
    EXPECT_TRUE(sink.writeValue(at(2, 5), at(4, 5), _variant_t(L"x").Detach(), -1, false, false));
    EXPECT_TRUE(bool(get(L"B5", L"MergeCells"))) << "b5:d5 is merged";
    EXPECT_TRUE(sink.writeValue(at(3, 6), at(3, 6), _variant_t(L"y").Detach(), -1, false, false));
    EXPECT_EQ(std::wstring(_bstr_t(get(L"C6", L"Value"))), L"y") << "a one-cell range c6:c6";
    EXPECT_FALSE(sink.writeValue(at(0, 5), at(0, 5), _variant_t(L"z").Detach(), -1, false, false));

    // A cell at column 0 fails; the table's later cells are still written.
    QzUiTTable table(L"");
    table.addColumn(new QzUiTSimpleColumn(L"_A", L"A"));
    table.addColumn(new QzUiTSimpleColumn(L"_B", L"B"));
    auto* row = new QzUiTSimpleRow(L"", &table, L"_A", nullptr);
    table.addRow(row);
    row->addCell(L"_A", QzUiTCell(_variant_t(L"lost")));
    row->addCell(L"_B", QzUiTCell(_variant_t(L"kept")));
    QzUiTPosition start;
    start.set(-1, 9); // the table writes one column and row past its start
    table.setStartPosition(start);
    table.flush(sink);
    EXPECT_EQ(std::wstring(_bstr_t(get(L"A10", L"Value"))), L"B");
    EXPECT_EQ(std::wstring(_bstr_t(get(L"A11", L"Value"))), L"kept");
    JnUiTXLOutput broken(nullptr);
    EXPECT_FALSE(broken.writeBorderAround(at(1, 1), at(1, 1))) << "no worksheet fails like an automation error";
}

TEST_F(BuildingPartOutputTest, CellWritingByPrecision) {
    struct Case {
        const wchar_t* ref;
        _variant_t value;
        double precision;
        VARTYPE type;        // of the written Value
        std::wstring format; // expected number format
        std::wstring text;   // expected text, or the number as text
    };
    const std::wstring longText(254, L'x');
    const std::wstring tooLong(255, L'y');
    const Case cases[] = {
        // A number's format shows the precision, or the decimals the value has when they are up
        // to three more (0.175 and 4.375 at two decimals, 2.0301 at one); the cell holds the
        // number as it shows it, half away from zero (3.141592 at two decimals holds 3.14), so
        // that the cells read back add up to the sums, which add the same figures.
        {L"A1", _variant_t(3.141592), 2, VT_R8, dec(L"0.00"), L"3.140000"},
        {L"A2", _variant_t(3.14159), 0, VT_R8, L"0", L"3.000000"},
        {L"A3", _variant_t(L"abc"), 2, VT_BSTR, dec(L"0.00"), L"abc"},
        {L"A4", _variant_t(), 2, VT_R8, dec(L"0.00"), L"0"},
        {L"A5", _variant_t(), -1, VT_EMPTY, L"@", L""},
        {L"A6", _variant_t(longText.c_str()), -1, VT_BSTR, L"@", longText},
        {L"A7", _variant_t(tooLong.c_str()), -1, VT_BSTR, L"General", tooLong},
        {L"A8", _variant_t(L"a\r\nb"), -1, VT_BSTR, L"@", L"a\nb"},
        {L"A9", _variant_t(0.175), 2, VT_R8, dec(L"0.000"), L"0.175"},
        {L"A10", _variant_t(4.375), 2, VT_R8, dec(L"0.000"), L"4.375"},
        {L"A11", _variant_t(7.0), 2, VT_R8, dec(L"0.00"), L"7.00"},
        {L"A12", _variant_t(121.275), 2, VT_R8, dec(L"0.000"), L"121.275"},
        {L"A13", _variant_t(0.769999999999997), 2, VT_R8, dec(L"0.00"), L"0.77"},
        {L"A14", _variant_t(2.0301), 1, VT_R8, dec(L"0.0000"), L"2.0301"},
        {L"A15", _variant_t(1.0 / 3.0), 2, VT_R8, dec(L"0.00"), L"0.330000"},
        {L"A16", _variant_t(12.0), 0, VT_R8, L"0", L"12"},
        {L"A17", _variant_t(-10.0 / 3.0), 2, VT_R8, dec(L"0.00"), L"-3.330000"},
        {L"A18", _variant_t(25.0 / 3.0 + 1e-7), 3, VT_R8, dec(L"0.000"), L"8.333000"},
        {L"A19", _variant_t(2.0 / 3.0), 1, VT_R8, dec(L"0.0"), L"0.700000"},
        // A wall's volume far from the origin (site coordinates) keeps its own decimals within
        // its last digits: 8 x 0.10 x 2.67 = 2.136 measured 4e-9 long, 58.74 x 0.30 = 17.622 short.
        {L"A20", _variant_t(2.136 + 4e-9), 2, VT_R8, dec(L"0.000"), L"2.136000"},
        {L"A21", _variant_t(17.622 - 6e-9), 2, VT_R8, dec(L"0.000"), L"17.622000"},
        // An irrational figure a hundredth of a step beside one of more decimals is shown at the
        // precision however its last digits fall: a curved wall's face 3 pi / 2 x 19.94 x 2.75 =
        // 258.40384974, and figures 2.5e-7 (1e-9 of the figure) short of 258.40385 or 3e-9 nearer
        // still, as the last digits of site coordinates leave it: all 258.40.
        {L"A22", _variant_t(258.40384974), 2, VT_R8, dec(L"0.00"), L"258.400000"},
        {L"A23", _variant_t(258.40385 - 2.5e-7), 2, VT_R8, dec(L"0.00"), L"258.400000"},
        {L"A24", _variant_t(258.40385 - 2.5e-7 + 3e-9), 2, VT_R8, dec(L"0.00"), L"258.400000"},
    };
    JnUiTXLOutput sink(sheet());
    long row = 0;
    for (const Case& c : cases) {
        ++row;
        QzUiTCell cell(c.value);
        cell.getStyle().setPrecision(c.precision);
        EXPECT_TRUE(sink.writeCell(at(1, row), at(1, row), cell)) << row;
        EXPECT_EQ(cell.getTopLeft(), CString(L"a") + CString(std::to_wstring(row).c_str()));
        _variant_t v = get(c.ref, L"Value");
        EXPECT_EQ(v.vt, c.type) << row;
        if (c.type == VT_R8) {
            EXPECT_EQ(std::to_wstring(double(v)).substr(0, c.text.size()), c.text) << row;
        } else if (c.type == VT_BSTR) {
            EXPECT_EQ(std::wstring(v.bstrVal ? v.bstrVal : L""), c.text) << row;
        }
        EXPECT_EQ(std::wstring(_bstr_t(get(c.ref, L"NumberFormat"))), c.format) << row;
    }
    // A rounded cell (a measured figure) shows its precision whatever decimals of its own it has,
    // and holds the figure so rounded, half away from zero: what the XML states at those decimals.
    const struct {
        double value, precision;
        std::wstring format, text;
    } rounded[] = {
        {0.175, 2, dec(L"0.00"), L"0.180000"},     {4.375, 2, dec(L"0.00"), L"4.380000"},
        {35.0056, 2, dec(L"0.00"), L"35.010000"},  {-3.00225, 2, dec(L"0.00"), L"-3.000000"},
        {35.0056, 3, dec(L"0.000"), L"35.006000"}, {2.0301, 1, dec(L"0.0"), L"2.000000"},
        {7.0, 2, dec(L"0.00"), L"7.000000"},
    };
    for (const auto& c : rounded) {
        ++row;
        QzUiTCell cell{_variant_t(c.value)};
        cell.getStyle().setPrecision(c.precision);
        cell.getStyle().setRounded(true);
        EXPECT_TRUE(sink.writeCell(at(1, row), at(1, row), cell)) << row;
        const CString ref = CString(L"A") + CString(std::to_wstring(row).c_str());
        const _variant_t v = get(ref.GetString(), L"Value");
        ASSERT_EQ(v.vt, VT_R8) << row;
        EXPECT_EQ(std::to_wstring(double(v)).substr(0, c.text.size()), c.text) << row;
        EXPECT_EQ(std::wstring(_bstr_t(get(ref.GetString(), L"NumberFormat"))), c.format) << row;
    }
    // The building-part workbook rounds by column: a dimension shows as drawn (a 36.5 cm wall's
    // thickness at two decimals 0.365), a quantity is rounded (a slab's surface 7 x 5.0008 =
    // 35.0056 at two decimals 35.01). The slab sheet's table decides so, and a copy of it too.
    JnUiBPQOutput output(L"");
    QzUiTTable slabs(*output.sheetTable(uiText(8013), JnUiSheetEntry()));
    slabs.addColumn(new QzUiTSimpleColumn(L"_Thickness", L"Dicke"));
    slabs.addColumn(new QzUiTSimpleColumn(L"_Surface", L"Oberfläche"));
    for (const wchar_t* key : {L"_Thickness", L"_Surface"}) slabs.setColumnPrecision(key, 2);
    QzUiTSimpleRow slab(L"D1", &slabs, CString(), nullptr);
    const struct {
        const wchar_t* key;
        double value;
        std::wstring format, text;
    } byColumn[] = {{L"_Thickness", 0.365, dec(L"0.000"), L"0.365000"},
                    {L"_Surface", 35.0056, dec(L"0.00"), L"35.010000"}};
    for (const auto& c : byColumn) {
        ++row;
        ASSERT_TRUE(slab.addCell(c.key, QzUiTCell(_variant_t(c.value)))) << c.key;
        QzUiTCell cell;
        ASSERT_TRUE(slab.getCell(slabs.getColumnPosition(c.key), cell)) << c.key;
        EXPECT_TRUE(sink.writeCell(at(1, row), at(1, row), cell)) << c.key;
        const CString ref = CString(L"A") + CString(std::to_wstring(row).c_str());
        const _variant_t v = get(ref.GetString(), L"Value");
        ASSERT_EQ(v.vt, VT_R8) << c.key;
        EXPECT_EQ(std::to_wstring(double(v)).substr(0, c.text.size()), c.text) << c.key;
        EXPECT_EQ(std::wstring(_bstr_t(get(ref.GetString(), L"NumberFormat"))), c.format) << c.key;
    }
}

TEST_F(BuildingPartOutputTest, SubColumnHeadsTakeTheFormatAbove) {
    call(call(range(L"B1").pdispVal, L"Font").pdispVal, L"Italic", DISPATCH_PROPERTYPUT, {_variant_t(true)});
    call(call(range(L"B1").pdispVal, L"Interior").pdispVal, L"ColorIndex", DISPATCH_PROPERTYPUT, {_variant_t(6L)});
    call(range(L"B1").pdispVal, L"VerticalAlignment", DISPATCH_PROPERTYPUT, {_variant_t(-4108L)});
    JnUiTXLOutput sink(sheet());
    EXPECT_TRUE(sink.writeValue(at(2, 2), at(2, 2), _variant_t(L"head").Detach(), -99, true, false));
    EXPECT_TRUE(bool(call(call(range(L"B2").pdispVal, L"Font").pdispVal, L"Italic")));
    EXPECT_EQ(long(call(call(range(L"B2").pdispVal, L"Interior").pdispVal, L"ColorIndex")), 6L);
    EXPECT_EQ(long(get(L"B2", L"VerticalAlignment")), -4108L);
    // In row 1 there is nothing above: the head is still written with its frame.
    EXPECT_TRUE(sink.writeValue(at(3, 1), at(3, 1), _variant_t(L"top").Detach(), -99, true, false));
    EXPECT_EQ(std::wstring(_bstr_t(get(L"C1", L"Value"))), L"top");
    _variant_t edge =
        call(call(range(L"C1").pdispVal, L"Borders").pdispVal, L"Item", DISPATCH_PROPERTYGET, {_variant_t(8L)});
    EXPECT_EQ(long(call(edge.pdispVal, L"LineStyle")), 1L);
}

TEST_F(BuildingPartOutputTest, SketchesArePlacedAndOnlyRenderedFilesDeleted) {
    ASSERT_TRUE(CreateDirectoryW(L"C:\\work", nullptr) || GetFileAttributesW(L"C:\\work") != INVALID_FILE_ATTRIBUTES);
    ASSERT_TRUE(SetCurrentDirectoryW(L"C:\\work"));
    JnUiBPQOutput output(L"");
    const CString path400 = output.sketchCell(_variant_t(400L), nullptr);
    EXPECT_EQ(path400, CString(L"C:\\work\\100.bmp"));
    EXPECT_EQ(output.sketchCell(_variant_t(19L), nullptr), CString(L"C:\\work\\j.bmp"));
    // The host renders nothing here: a real 128 x 128 bitmap stands in.
    kvwin::Image image;
    image.width = image.height = 128;
    image.pixels.assign(128 * 128, 0xFF336699u);
    ASSERT_EQ(kvwin::saveBmp(image, kv::WinPath::toNative(path400.GetString())), kvwin::ImageStatus::Ok);
    // A user's photo next to it, named in a note.
    ASSERT_EQ(kvwin::saveBmp(image, kv::WinPath::toNative(L"C:\\work\\Ansicht.bmp")), kvwin::ImageStatus::Ok);

    JnUiTXLOutput sink(sheet());
    sink.setSketchPaths(&output.sketchPaths());
    EXPECT_TRUE(sink.writeValue(at(3, 5), at(4, 5), _variant_t(path400.GetString()).Detach(), 2, true, true));
    _variant_t shapes = call(sheet(), L"Shapes");
    ASSERT_EQ(long(call(shapes.pdispVal, L"Count")), 1L);
    _variant_t shape = call(shapes.pdispVal, L"Item", DISPATCH_PROPERTYGET, {_variant_t(1L)});
    EXPECT_DOUBLE_EQ(double(call(shape.pdispVal, L"Left")), 98.0);
    EXPECT_DOUBLE_EQ(double(call(shape.pdispVal, L"Top")), 62.0);
    EXPECT_DOUBLE_EQ(double(call(shape.pdispVal, L"Height")), 96.0) << "scaled back to 128 px";
    EXPECT_NEAR(double(get(L"C5", L"ColumnWidth")), 18.2, 1e-9);
    EXPECT_NEAR(double(get(L"C5", L"RowHeight")), 100.0, 1e-4);
    EXPECT_FALSE(bool(get(L"C5", L"MergeCells")));
    EXPECT_EQ(std::wstring(_bstr_t(get(L"C5", L"NumberFormat"))), L"General");
    EXPECT_EQ(GetFileAttributesW(path400.GetString()), INVALID_FILE_ATTRIBUTES) << "the rendered file is gone";

    // A sketch that could not be drawn (no element 19: no file) places no picture and
    // leaves its cell empty; the sheet goes on.
    EXPECT_TRUE(sink.writeValue(at(3, 7), at(4, 7), _variant_t(L"C:\\work\\j.bmp").Detach(), 2, true, true));
    EXPECT_EQ(long(call(shapes.pdispVal, L"Count")), 1L);
    EXPECT_EQ(get(L"C7", L"Value").vt, VT_EMPTY);

    // A note naming a bitmap is text, and the photo stays.
    EXPECT_TRUE(sink.writeValue(at(1, 9), at(1, 9), _variant_t(L"C:\\work\\Ansicht.bmp").Detach(), -1, false, false));
    EXPECT_EQ(std::wstring(_bstr_t(get(L"A9", L"Value"))), L"C:\\work\\Ansicht.bmp");
    EXPECT_NE(GetFileAttributesW(L"C:\\work\\Ansicht.bmp"), INVALID_FILE_ATTRIBUTES);

    // A file of the sketch's name that this run did not write is left alone:
    // the sketch goes into a folder of the run's own.
    ASSERT_EQ(kvwin::saveBmp(image, kv::WinPath::toNative(L"C:\\work\\10.bmp")), kvwin::ImageStatus::Ok);
    const CString elsewhere = output.sketchCell(_variant_t(20L), nullptr);
    EXPECT_NE(elsewhere, CString(L"C:\\work\\10.bmp"));
    EXPECT_NE(elsewhere.Find(L"10.bmp"), -1);
    ASSERT_EQ(kvwin::saveBmp(image, kv::WinPath::toNative(elsewhere.GetString())), kvwin::ImageStatus::Ok);
    output.removeSketchFiles();
    EXPECT_EQ(GetFileAttributesW(elsewhere.GetString()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesW(L"C:\\work\\10.bmp"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(BuildingPartOutputTest, OlderVersionsInsertThroughPictures) {
    xlauto::setVersion(L"12.0");
    ASSERT_TRUE(CreateDirectoryW(L"C:\\work", nullptr) || GetFileAttributesW(L"C:\\work") != INVALID_FILE_ATTRIBUTES);
    ASSERT_TRUE(SetCurrentDirectoryW(L"C:\\work"));
    JnUiBPQOutput output(L"");
    const CString path = output.sketchCell(_variant_t(7L), nullptr);
    kvwin::Image image;
    image.width = image.height = 128;
    image.pixels.assign(128 * 128, 0xFF000000u);
    ASSERT_EQ(kvwin::saveBmp(image, kv::WinPath::toNative(path.GetString())), kvwin::ImageStatus::Ok);
    JnUiTXLOutput sink(sheet());
    sink.setSketchPaths(&output.sketchPaths());
    EXPECT_TRUE(sink.writeValue(at(1, 1), at(1, 1), _variant_t(path.GetString()).Detach(), -1, false, false));
    _variant_t pictures = call(sheet(), L"Pictures", DISPATCH_METHOD | DISPATCH_PROPERTYGET);
    ASSERT_EQ(long(call(pictures.pdispVal, L"Count")), 1L);
    _variant_t picture = call(pictures.pdispVal, L"Item", DISPATCH_PROPERTYGET, {_variant_t(1L)});
    EXPECT_DOUBLE_EQ(double(call(picture.pdispVal, L"Left")), 2.0);
    EXPECT_DOUBLE_EQ(double(call(picture.pdispVal, L"Top")), 2.0);
}

class DoorSheetTest : public BuildingPartOutputTest {
protected:
    // Stories A, "_Unconnected", B as the issue's example, with varying values.
    static QzAttrNode* doors() {
        return node(
            L"_Doors", _variant_t(L""),
            {node(L"_Story", _variant_t(L"A"), {door(L"T2", 1, 2.0), door(L"T10", 1, 2.0), door(L"T1", 1, 2.0)}),
             node(L"_Story", _variant_t(L"_Unconnected"), {door(L"T1", 1, 1.5)}),
             node(L"_Story", _variant_t(L"B"), {door(L"T3", 2, 4.2)})});
    }
    // The written rows of the door sheet: label (story or style column), count, area, bold, framed.
    static std::vector<RecordingSink::Written> flushDoors(JnUiBPQOutput& output) {
        RecordingSink sink;
        JnUiSheetEntry filled;
        filled.filled = true;
        QzUiTTable* table = output.sheetTable(uiText(8005), filled);
        table->flush(sink);
        return sink.body();
    }
};

TEST_F(DoorSheetTest, GroupsByStoryAndStyleWithTotals) {
    JnUiBPQOutput output(L"");
    output.setPrecisions(2, 2, 3);
    std::unique_ptr<QzAttrNode> tree(doors());
    output.writeDoorSheet(tree.get(), switches({L"_Story", L"_Style", L"_Number", L"_Area"}), nullptr);
    ASSERT_TRUE(output.sheets().at(uiText(8005)).filled);
    const auto rows = flushDoors(output);
    const CString unconnected = uiText(JnDbAreaStoryManager::instance().getUseVmrStory() ? 8191 : 8279);
    const std::wstring styleTotal = uiText(8172).GetString();
    const std::wstring suffix = uiText(8165).GetString();
    // A story row shares its line with its first door (the story label spans its block).
    struct Expected {
        std::wstring story;
        std::wstring style;
        std::wstring count;
        bool framed;
    };
    const std::wstring u = unconnected.GetString();
    const std::vector<Expected> expected = {
        {L"A", L"T1", L"1", false},       {L"", styleTotal, L"1", false},
        {L"", L"T10", L"1", false},       {L"", styleTotal, L"1", false},
        {L"", L"T2", L"1", false},        {L"", styleTotal, L"1", false},
        {L"A" + suffix, L"", L"3", true}, {u, L"T1", L"1", false},
        {L"", styleTotal, L"1", false},   {u + suffix, L"", L"1", true},
        {L"B", L"T3", L"2", false},       {L"", styleTotal, L"2", false},
        {L"B" + suffix, L"", L"2", true}, {uiText(8166).GetString(), L"", L"6", false}};
    auto text = [](const RecordingSink::Written& w, long long x) { return w.texts.count(x) ? w.texts.at(x) : L""; };
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(text(rows[i], 1), expected[i].story) << i;
        EXPECT_EQ(text(rows[i], 2), expected[i].style) << i;
        EXPECT_EQ(text(rows[i], 3), expected[i].count) << i;
        EXPECT_EQ(rows[i].framed, expected[i].framed) << i;
    }
    EXPECT_EQ(rows[6].texts.at(4), dec(L"6"));
    EXPECT_EQ(rows[13].texts.at(4), dec(L"11.7"));
    EXPECT_TRUE(rows[13].bold);
}

TEST_F(DoorSheetTest, CodedValuesBecomeTexts) {
    JnUiBPQOutput output(L"");
    output.setPrecisions(2, 2, 3);
    std::unique_ptr<QzAttrNode> tree(node(L"_Doors", _variant_t(L""), {node(L"_Story", _variant_t(L"A"), {})}));
    QzAttrNode* story = tree->child(0)->getNode();
    const std::pair<short, std::wstring> frames[] = {
        {0, uiText(8317).GetString()}, {1, uiText(8316).GetString()}, {2, uiText(8325).GetString()}, {3, L"3"}};
    int i = 0;
    for (const auto& [code, text] : frames) {
        (void)text;
        std::wstring style = L"S" + std::to_wstring(i++);
        story->addChild(node(L"_Style", _variant_t(style.c_str()),
                             {leaf(L"_FrameType", _variant_t(code)), leaf(L"_Hardware", _variant_t(short(4))),
                              leaf(L"_Stop", _variant_t(code % 2 == 0))}));
    }
    output.writeDoorSheet(tree.get(), switches({L"_Style", L"_FrameType", L"_Hardware", L"_Stop"}), nullptr);
    const auto rows = flushDoors(output);
    for (int k = 0; k < 4; ++k) {
        const auto& row = rows[2 * k];
        EXPECT_EQ(row.texts.at(1), L"S" + std::to_wstring(k));
        EXPECT_EQ(row.texts.at(3), frames[k].second) << k;
        EXPECT_EQ(row.texts.at(4), L"") << "hardware 4 has no text";
        EXPECT_EQ(row.texts.at(2), (k % 2 == 0 ? uiText(8322) : uiText(8323)).GetString()) << k;
    }
}

TEST_F(DoorSheetTest, UnfilledSheetsAndBadNumbers) {
    JnUiBPQOutput output(L"");
    EXPECT_EQ(output.sheets().size(), 20u) << "every template worksheet has a table";
    std::unique_ptr<QzAttrNode> tree(doors());
    output.writeDoorSheet(tree.get(), {}, nullptr);
    EXPECT_FALSE(output.sheets().at(uiText(8005)).filled);
    std::unique_ptr<QzAttrNode> empty(node(L"_Doors", _variant_t(L""), {}));
    output.writeDoorSheet(empty.get(), switches({L"_Story"}), nullptr);
    EXPECT_FALSE(output.sheets().at(uiText(8005)).filled);

    // All switches off still fill the sheet and list every letter for deletion.
    JnUiRangeInfoList off = switches({L"_Story"});
    off[0].shown = false;
    output.writeDoorSheet(tree.get(), off, nullptr);
    const auto& entry = output.sheets().at(uiText(8005));
    EXPECT_TRUE(entry.filled);
    EXPECT_EQ(entry.columnsToDelete.size(), 19u) << "20 columns less the absent refurbishment state";

    // A "_Number" that is no number raises to the caller; the rows so far stay.
    std::unique_ptr<QzAttrNode> bad(
        node(L"_Doors", _variant_t(L""),
             {node(L"_Story", _variant_t(L"A"),
                   {door(L"T1", 1, 1.0), node(L"_Style", _variant_t(L"T2"), {leaf(L"_Number", _variant_t(L"x"))})})}));
    EXPECT_THROW(output.writeDoorSheet(bad.get(), switches({L"_Story", L"_Style"}), nullptr), _com_error);
    EXPECT_GE(flushDoors(output).size(), 3u) << "the story row, the first door and its style total";
}

TEST_F(DoorSheetTest, BeamSubAreasCarryTheirSigns) {
    auto subArea = [](const wchar_t* name, bool subtract, double free, double girthed, double volume, double upper) {
        return node(L"_SubArea", _variant_t(name),
                    {leaf(L"_Operator", _variant_t(subtract)), leaf(L"_FreeSurface", _variant_t(free)),
                     leaf(L"_GirthedArea", _variant_t(girthed)), leaf(L"_Volume", _variant_t(volume)),
                     leaf(L"_UpperFace", _variant_t(upper))});
    };
    std::unique_ptr<QzAttrNode> tree(
        node(L"_Beams", _variant_t(L""),
             {node(L"_Story", _variant_t(L"EG"),
                   {node(L"_Style", _variant_t(L"HEB"),
                         {leaf(L"_Number", _variant_t(1L)), subArea(L"S1", false, 10, 4, 2, 1),
                          subArea(L"S2", true, 3, 1, 0.5, 0.2)})})}));
    JnUiBPQOutput output(L"");
    output.setPrecisions(2, 2, 3);
    output.writeBeamSheet(tree.get(), switches({L"_Style", L"_SubArea", L"_Operator", L"_FreeSurface", L"_UpperFace",
                                                L"_Volume", L"_GirthedArea"}));
    RecordingSink sink;
    JnUiSheetEntry filled;
    filled.filled = true;
    output.sheetTable(uiText(8011), filled)->flush(sink);
    const auto rows = sink.body();
    // beam + S1 on one line, S2, style total, story total, sheet total
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1].texts.at(2), L"S2");
    EXPECT_EQ(rows[1].texts.at(3), L"-");
    EXPECT_EQ(rows[1].texts.at(4), dec(L"-3"));
    EXPECT_EQ(rows[1].texts.at(7), dec(L"-1"));
    EXPECT_EQ(rows[0].texts.at(3), L"+");
    for (size_t i : {2u, 3u, 4u}) {
        EXPECT_EQ(rows[i].texts.at(4), dec(L"7")) << i;
        EXPECT_EQ(rows[i].texts.at(5), dec(L"1.2")) << i;
        EXPECT_EQ(rows[i].texts.at(6), dec(L"2.5")) << i;
        EXPECT_EQ(rows[i].texts.at(7), dec(L"3")) << i;
    }
}

TEST_F(DoorSheetTest, ColumnSubAreasNegateOnlyTheGirthedArea) {
    auto subArea = [](const wchar_t* name, bool subtract, double girthed, double volume, double footing) {
        return node(L"_SubArea", _variant_t(name),
                    {leaf(L"_Operator", _variant_t(subtract)), leaf(L"_GirthedArea", _variant_t(girthed)),
                     leaf(L"_Volume", _variant_t(volume)), leaf(L"_FootingArea", _variant_t(footing))});
    };
    std::unique_ptr<QzAttrNode> tree(
        node(L"_Columns", _variant_t(L""),
             {node(L"_Story", _variant_t(L"EG"),
                   {node(L"_Style", _variant_t(L"St"),
                         {leaf(L"_Number", _variant_t(1L)), leaf(L"_Volume", _variant_t(9.0)),
                          subArea(L"1", false, 6.0, 0.36, 0.09), subArea(L"2", true, 0.5, 0.05, 0.0)})})}));
    JnUiBPQOutput output(L"");
    output.setPrecisions(2, 2, 3);
    output.writeColumnSheet(tree.get(), switches({L"_GirthedArea", L"_Volume", L"_FootingArea"}));
    RecordingSink sink;
    JnUiSheetEntry filled;
    filled.filled = true;
    output.sheetTable(uiText(8009), filled)->flush(sink);
    const auto rows = sink.body();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1].texts.at(1), dec(L"-0.5"));
    EXPECT_EQ(rows[1].texts.at(2), dec(L"0.05")) << "the volume keeps its sign";
    for (size_t i : {2u, 3u, 4u}) {
        EXPECT_EQ(rows[i].texts.at(1), dec(L"5.5")) << i;
        EXPECT_EQ(rows[i].texts.at(2), dec(L"0.41")) << "the column's own volume leaf is not summed";
        EXPECT_EQ(rows[i].texts.at(3), dec(L"0.09")) << i;
    }
}

TEST_F(BuildingPartOutputTest, PropertySetColumnsAndCells) {
    JnUiBPQOutput output(L"");
    output.setPrecisions(2, 2, 3);
    const CString perPly = JnUiQuantitiesOutput::moduleText(L"ZevaQuantitiesDb", 1023);
    const CString amount = JnUiQuantitiesOutput::moduleText(L"ZevaQuantitiesDb", 1025);
    std::unique_ptr<QzAttrNode> first(
        node(L"_PropertySets", _variant_t(L"P"),
             {leaf(L"x", _variant_t(L"12.5")), leaf(perPly, _variant_t(L"3")), leaf(amount, _variant_t(L"0"))}));
    std::unique_ptr<QzAttrNode> second(node(L"_PropertySets", _variant_t(L"P"), {leaf(L"y", _variant_t(L"12"))}));
    QzUiTTable table(L"");
    QzUiTSimpleRow* row = new QzUiTSimpleRow(L"", &table, L"", nullptr);
    table.addRow(row);
    output.addPropertySetColumns(&table, first.get(), row, false);
    output.addPropertySetColumns(&table, second.get(), row, false);
    ASSERT_EQ(table.getAllColumns().size(), 1u) << "one complex column P";
    QzUiTComplexColumn* p = table.getColumn(L"P")->getComplexColumn();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->getAllSubColumns().size(), 4u);
    EXPECT_EQ(p->getAllSubColumns()[3]->getLabel(), CString(L"y"));
    QzUiTCell cell;
    ASSERT_TRUE(row->getCell(table.getColumnPosition(L"P|x"), cell));
    EXPECT_EQ(std::wstring(_bstr_t(cell.getValue())), dec(L"12.5"));
    EXPECT_EQ(std::wstring(_bstr_t(first->child(0)->value())), dec(L"12.5")) << "the tree holds the written text";
    EXPECT_DOUBLE_EQ(table.getColumnPrecision(L"P|x"), 2.0);
    EXPECT_DOUBLE_EQ(table.getColumnPrecision(L"P|y"), 0.0);
    EXPECT_FALSE(row->getCell(table.getColumnPosition(CString(L"P|") + perPly), cell)) << "1023 gets a column only";
    EXPECT_FALSE(row->getCell(table.getColumnPosition(CString(L"P|") + amount), cell)) << "1025 at 0 gets no cell";
}

TEST_F(BuildingPartOutputTest, AnUndeletableSketchIsReportedAndTheFlushGoesOn) {
    ASSERT_TRUE(CreateDirectoryW(L"C:\\work", nullptr) || GetFileAttributesW(L"C:\\work") != INVALID_FILE_ATTRIBUTES);
    ASSERT_TRUE(SetCurrentDirectoryW(L"C:\\work"));
    JnUiBPQOutput output(L"");
    const CString path = output.sketchCell(_variant_t(33L), nullptr);
    kvwin::Image image;
    image.width = image.height = 128;
    image.pixels.assign(128 * 128, 0xFF000000u);
    ASSERT_EQ(kvwin::saveBmp(image, kv::WinPath::toNative(path.GetString())), kvwin::ImageStatus::Ok);
    kvwin::setDeleteRefusal([](const std::wstring&) { return true; });
    QzUiTTable table(L"");
    table.addColumn(new QzUiTSimpleColumn(L"_Sketch", L"S"));
    table.addColumn(new QzUiTSimpleColumn(L"_Notes", L"N"));
    auto* row = new QzUiTSimpleRow(L"", &table, L"", nullptr);
    table.addRow(row);
    row->addCell(L"_Sketch", QzUiTCell(_variant_t(path.GetString())));
    row->addCell(L"_Notes", QzUiTCell(_variant_t(L"after")));
    JnUiTXLOutput sink(sheet());
    sink.setSketchPaths(&output.sketchPaths());
    table.flush(sink);
    kvwin::setDeleteRefusal(nullptr);
    EXPECT_EQ(sink.undeletedSketch(), path);
    EXPECT_EQ(std::wstring(_bstr_t(get(L"B2", L"Value"))), L"after");
}

TEST_F(DoorSheetTest, BreakThroughSheetsShareAdjacentStoriesOfOneName) {
    auto tree = [] {
        return std::unique_ptr<QzAttrNode>(node(L"_BreakThroughs", _variant_t(L""),
                                                {node(L"_Story", _variant_t(L"EG"), {door(L"D", 1, 1.0)}),
                                                 node(L"_Story", _variant_t(L"EG"), {door(L"D", 2, 2.0)}),
                                                 node(L"_Story", _variant_t(L"OG"), {door(L"D", 4, 4.0)})}));
    };
    const std::pair<int, int> kinds[] = {{8070, 8292}, {8068, 8291}};
    for (const auto& [sheetId, styleTotalId] : kinds) {
        JnUiBPQOutput output(L"");
        output.setPrecisions(2, 2, 3);
        auto t = tree();
        if (sheetId == 8070) output.writeClosedBreakThroughSheet(t.get(), switches({L"_Story", L"_Style", L"_Number"}));
        else output.writeNewBreakThroughSheet(t.get(), switches({L"_Story", L"_Style", L"_Number"}));
        RecordingSink sink;
        JnUiSheetEntry filled;
        filled.filled = true;
        output.sheetTable(uiText(sheetId), filled)->flush(sink);
        const auto rows = sink.body();
        // EG+D, style total, EG+D, style total, EG total, OG+D, style total, OG total, sheet total
        ASSERT_EQ(rows.size(), 9u) << sheetId;
        EXPECT_EQ(rows[1].texts.at(2), std::wstring(uiText(styleTotalId).GetString()));
        EXPECT_EQ(rows[4].texts.at(3), L"3") << "one story total after the second EG";
        EXPECT_TRUE(rows[4].framed);
        EXPECT_EQ(rows[8].texts.at(3), L"7") << "each story counted once in the sheet total";
        for (size_t i : {0u, 2u, 5u}) EXPECT_FALSE(rows[i].framed) << i;
    }
}

TEST_F(DoorSheetTest, CurtainWallWorkPositionsSumPerKey) {
    const std::wstring position =
        L"Pos 1|" + std::wstring(JnUiQuantitiesOutput::moduleText(L"ZevaQuantitiesDb", 1024).GetString());
    const std::wstring noPosition =
        L"|" + std::wstring(JnUiQuantitiesOutput::moduleText(L"ZevaQuantitiesDb", 1024).GetString());
    auto wall = [&](const wchar_t* style, double value) {
        return node(L"_Style", _variant_t(style),
                    {leaf(L"_Number", _variant_t(1L)), leaf(position.c_str(), _variant_t(value)),
                     leaf(noPosition.c_str(), _variant_t(100.0))});
    };
    std::unique_ptr<QzAttrNode> tree(node(L"_CurtainWalls", _variant_t(L""),
                                          {node(L"_Story", _variant_t(L"EG"), {wall(L"F1", 2.5), wall(L"F2", 4.0)}),
                                           node(L"_Story", _variant_t(L"EG"), {wall(L"F1", 1.0)})}));
    JnUiBPQOutput output(L"");
    output.setPrecisions(2, 2, 3);
    // A table of its own with the position's column as its property set gives it.
    QzUiTTable table(L"T");
    for (const wchar_t* key : {L"_Story", L"_Style", L"_Number"}) table.addColumn(new QzUiTSimpleColumn(key, key));
    auto* set = new QzUiTComplexColumn(L"Pos 1", L"Pos 1");
    set->addColumn(new QzUiTSimpleColumn(JnUiQuantitiesOutput::moduleText(L"ZevaQuantitiesDb", 1024),
                                         JnUiQuantitiesOutput::moduleText(L"ZevaQuantitiesDb", 1024)));
    table.addColumn(set);
    output.fillCurtainWallRows(&table, tree.get());
    RecordingSink sink;
    sink.bodyFrom = 4; // two rows of heads
    table.flush(sink);
    const auto rows = sink.body();
    // EG+F1, total, F2, total, EG+F1, total, EG total, sheet total
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[6].texts.at(3), L"3");
    EXPECT_EQ(rows[6].texts.at(4), dec(L"7.5")) << "one story-total cell with the sum";
    EXPECT_EQ(rows[6].texts.size(), 3u) << "label, count and the one position sum";
    EXPECT_TRUE(JnUiBPQOutput::isWorkPositionKey(position.c_str()));
    EXPECT_FALSE(JnUiBPQOutput::isWorkPositionKey(noPosition.c_str())) << "a key beginning with | is none";
    EXPECT_EQ(rows[7].texts.at(3), L"3") << "the two EG nodes count once";
    EXPECT_EQ(rows[7].texts.at(4), dec(L"7.5"));
}

TEST_F(DoorSheetTest, TheSavedWorkbookHoldsNumbersAndTotalsEqualTheirColumns) {
    JnUiBPQOutput output(L"");
    output.setPrecisions(2, 2, 3);
    std::unique_ptr<QzAttrNode> tree(doors());
    output.writeDoorSheet(tree.get(), switches({L"_Story", L"_Style", L"_Number", L"_Area"}), nullptr);
    JnUiSheetEntry filled;
    filled.filled = true;
    JnUiTXLOutput sink(sheet());
    output.sheetTable(uiText(8005), filled)->flush(sink);
    const std::vector<std::string> written = testkit::saveWorkbooks(tempDir() + "/xl");
    ASSERT_EQ(written.size(), 1u);
    if (testkit::openpyxlPython().empty())
        GTEST_SKIP() << "python3-openpyxl is not installed (scripts/install-deps.sh)";
    // Door rows are those with a style name; the last row with a count is the sheet total.
    const std::string script =
        "ws = wb.worksheets[0]\n"
        "rows = [[c.value for c in r] for r in ws.iter_rows(min_row=3, max_col=4)]\n"
        "doors = [r for r in rows if r[1] and r[1].startswith('T')]\n"
        "last = [r for r in rows if r[2] is not None][-1]\n"
        "print(all(isinstance(r[2], (int, float)) and isinstance(r[3], (int, float)) for r in doors),\n"
        "      sum(r[2] for r in doors) == last[2], round(sum(r[3] for r in doors), 6) == round(last[3], 6))\n";
    EXPECT_EQ(testkit::readXlsx(written[0], script), "True True True\n");
}

// The identifiers of identical doors merged into one row: a list over a cell's 32,767 characters
// is written as runs, cut after its last whole item where the runs do not fit, and the workbook is
// saved whole (the saving library refuses a longer cell and the whole file with it).
TEST_F(DoorSheetTest, IdentifierListsOverTheCellLimitFitAndTheWorkbookIsSaved) {
    auto list = [](const std::vector<unsigned>& numbers) {
        std::wstring out;
        for (unsigned n : numbers) out += (out.empty() ? L"" : L", ") + std::to_wstring(n);
        return out;
    };
    auto range = [](unsigned first, unsigned last, unsigned step) {
        std::vector<unsigned> v;
        for (unsigned n = first; n <= last; n += step) v.push_back(n);
        return v;
    };
    // 1..7000: 9 + 2*90 + 3*900 + 4*6001 digits and 6999 separators of 2 = 26,893 + 13,998 = 40,891.
    std::vector<unsigned> oneToSevenThousand = range(1, 7000, 1);
    // 1, 2 and 4..7001, 7003: a pair stays a pair, a single stays single.
    std::vector<unsigned> mixed = {1, 2};
    for (unsigned n = 4; n <= 7001; ++n) mixed.push_back(n);
    mixed.push_back(7003);
    // Even 10000..19998: 5000 numbers of 5 digits, 7 characters per item after the first. With
    // the marker ", …" (3) the kept k items need 5 + 7(k-1) + 3 <= 32,767: k = 4680, 32,761 characters.
    const std::vector<unsigned> even = range(10000, 19998, 2);
    std::wstring kept = list(range(10000, 10000 + 2 * 4679, 2)) + L", \u2026";
    // Exactly at the limit: 4681 items of 7 characters minus the first separator = 32,765, plus "10".
    std::wstring atLimit = list(range(10000, 10000 + 2 * 4680, 2)) + L"10";
    struct Case {
        std::wstring text, written;
        bool changed;
        unsigned shown, of; // the note's figures (0: no note)
    };
    const Case cases[] = {
        {atLimit, atLimit, false, 0, 0},
        {list(oneToSevenThousand), L"1-7000", true, 0, 0},
        {list(mixed), L"1, 2, 4-7001, 7003", true, 0, 0},
        {list(even), kept, true, 4680, 5000},
        {std::wstring(40000, L'x'), std::wstring(32765, L'x') + L" \u2026", true, 0, 0},
    };
    ASSERT_EQ(atLimit.size(), 32767u);
    ASSERT_EQ(list(oneToSevenThousand).size(), 40891u);
    ASSERT_EQ(kept.size(), 32761u);
    for (const Case& c : cases) {
        CString text(c.text.c_str());
        CString note;
        EXPECT_EQ(JnUiTXLOutput::fitCellText(text, note), c.changed) << c.text.size();
        EXPECT_EQ(std::wstring(text.GetString()), c.written) << c.text.size();
        EXPECT_LE(text.GetLength(), JnUiTXLOutput::kCellTextLimit);
        if (c.of != 0) {
            CString expected;
            expected.Format(uiText(8597).GetString(), c.shown, c.of);
            EXPECT_EQ(note, expected);
        } else if (c.written.back() == L'\u2026') {
            EXPECT_EQ(note, uiText(8598));
        } else {
            EXPECT_TRUE(note.IsEmpty()) << c.text.size();
        }
    }

    // Through the door sheet: a merged row of 7000 consecutive doors and one of 5000 doors
    // numbered apart (every other number), then the workbook saved and read back.
    JnUiBPQOutput output(L"");
    output.setPrecisions(2, 2, 3);
    auto merged = [](const wchar_t* style, const std::wstring& ids, long count) {
        return node(L"_Style", _variant_t(style),
                    {leaf(L"_Number", _variant_t(count)), leaf(L"_ID", _variant_t(ids.c_str())),
                     leaf(L"_Area", _variant_t(2.0))});
    };
    std::unique_ptr<QzAttrNode> tree(
        node(L"_Doors", _variant_t(L""),
             {node(L"_Story", _variant_t(L"EG"),
                   {merged(L"T1", list(oneToSevenThousand), 7000L), merged(L"T2", list(even), 5000L)})}));
    output.writeDoorSheet(tree.get(), switches({L"_Story", L"_Style", L"_Number", L"_ID", L"_Area"}), nullptr);
    JnUiSheetEntry filled;
    filled.filled = true;
    JnUiTXLOutput sink(sheet());
    output.sheetTable(uiText(8005), filled)->flush(sink);
    const std::vector<std::string> written = testkit::saveWorkbooks(tempDir() + "/xl");
    ASSERT_EQ(written.size(), 1u);
    if (testkit::openpyxlPython().empty())
        GTEST_SKIP() << "python3-openpyxl is not installed (scripts/install-deps.sh)";
    // The identifier cells: the one with the runs, the cut one (its length, its end, its note).
    const std::string script =
        "ws = wb.worksheets[0]\n"
        "ids = [c for r in ws.iter_rows() for c in r if isinstance(c.value, str) and c.value[:1].isdigit()]\n"
        "cut = [c for c in ids if c.value.endswith('\\u2026')][0]\n"
        "print([c.value for c in ids if not c.value.endswith('\\u2026')], len(cut.value), cut.value[-8:],\n"
        "      cut.comment.text if cut.comment else None)\n";
    CString note;
    note.Format(uiText(8597).GetString(), 4680u, 5000u);
    EXPECT_EQ(testkit::readXlsx(written[0], script),
              "['1-7000'] 32761 19358, \xE2\x80\xA6 " + kv::toUtf8(note.GetString()) + "\n");
}

TEST(BuildingPartHelpers, TotalsMergeAndSorting) {
    std::map<CString, double> target = {{L"b", 5}, {L"c", 1}};
    JnUiQuantitiesOutput::addTotals(target, {{L"a", 1}, {L"b", 2}});
    EXPECT_EQ(target, (std::map<CString, double>{{L"a", 1}, {L"b", 7}, {L"c", 1}}));

    std::unique_ptr<QzAttrNode> n(node(L"n", _variant_t(L""),
                                       {leaf(L"1", _variant_t(L"b")), leaf(L"2", _variant_t(L"B")),
                                        leaf(L"3", _variant_t(L"ab")), leaf(L"4", _variant_t(L"a"))}));
    JnUiBPQOutput::sortChildrenByText(n.get());
    std::wstring order;
    for (int i = 0; i < n->childCount(); ++i) order += n->child(i)->key().GetString();
    EXPECT_EQ(order, L"2431") << "upper case first, a prefix before the longer text";
    std::unique_ptr<QzAttrNode> m(node(
        L"n", _variant_t(L""), {leaf(L"1", _variant_t(10L)), leaf(L"2", _variant_t(-2L)), leaf(L"3", _variant_t(3L))}));
    JnUiBPQOutput::sortChildrenByNumber(m.get());
    EXPECT_EQ(CString(m->child(0)->key()) + m->child(1)->key() + m->child(2)->key(), CString(L"231"));
}

TEST_F(BuildingPartOutputTest, FittedColumnsTakeTheirLongestTextAndLongerOnesWrap) {
    // Widths as the spreadsheet measures: DejaVu Sans at 11 points (15 pixels), a digit 9.546875
    // pixels, rounded up; a column of w characters is 7w + 5 pixels, 5 of them kept free.
    call(range(L"B1").pdispVal, L"ColumnWidth", DISPATCH_PROPERTYPUT, {_variant_t(24.0)});
    const std::wstring longText(70, L'0');
    const struct {
        long column, row, lastColumn;
        std::wstring text;
    } cells[] = {
        {1, 9, 1, L"0000000000"}, // 95.47 → 96 px: 13.72 characters
        {2, 9, 2, L"0"},          // B keeps its own 24
        {3, 10, 3, longText},     // 668.28 → 669 px: 95.58, over 60: 60 and wrapped
        {4, 10, 5, longText},     // merged over D:E: neither widens
        {6, 10, 6, L"000"},       // 28.64 → 29 px: 4.15, narrower than 8.43: kept
    };
    JnUiTXLOutput sink(sheet());
    for (const auto& c : cells)
        ASSERT_TRUE(sink.writeValue(at(c.column, c.row), at(c.lastColumn, c.row), _variant_t(c.text.c_str()).Detach(),
                                    -1, false, false));
    ASSERT_TRUE(sink.fitColumnsToTexts());
    const std::pair<const wchar_t*, double> widths[] = {{L"A1", 13.72}, {L"B1", 24.0}, {L"C1", 60.0},
                                                        {L"D1", 8.43},  {L"E1", 8.43}, {L"F1", 8.43}};
    for (const auto& [cell, width] : widths) EXPECT_DOUBLE_EQ(double(get(cell, L"ColumnWidth")), width) << cell;
    EXPECT_TRUE(bool(get(L"C10", L"WrapText")));
    EXPECT_FALSE(bool(get(L"A9", L"WrapText")));
    // C is 7 × 60 + 5 = 425 pixels: 43 digits are 410.52 → 411 + 5 = 416, 44 would be 426, so the
    // 70 digits take two lines: 2 × 11 × 1.2 + 2 = 28.4, on the quarter point 28.5. Row 9 wraps
    // nothing and keeps 15.
    EXPECT_DOUBLE_EQ(double(get(L"C10", L"RowHeight")), 28.5);
    EXPECT_DOUBLE_EQ(double(get(L"A9", L"RowHeight")), 15.0);
}

} // namespace
