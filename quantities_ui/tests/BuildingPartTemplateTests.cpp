// The template part of the building-part workbook: the header block under the
// template's marker, the cleared sample area, the table below it, removed
// template columns, and what a sheet without marker gets.
#include <memory>
#include <string>

#include "BuildingPartTestSupport.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesUi/JnUiBPQMainPage.h"
#include "kvbase/WinPath.h"
#include "testkit/Workbooks.h"

namespace {

using namespace bpqtest;

class TemplatePartTest : public BuildingPartOutputTest {
protected:
    std::wstring cell(IDispatch* ws, const wchar_t* ref) const {
        _variant_t r = call(ws, L"Range", DISPATCH_PROPERTYGET, {_variant_t(ref), vtMissing});
        _variant_t v = call(r.pdispVal, L"Value");
        if (v.vt == VT_EMPTY || v.vt == VT_NULL) return L"";
        return std::wstring(_bstr_t(v));
    }
    // A table of one column and one row.
    static void oneRow(QzUiTTable& table) {
        table.setLabel(L"Titel");
        table.addColumn(new QzUiTSimpleColumn(L"_Style", L"Stil"));
        auto* row = new QzUiTSimpleRow(L"F1", &table, L"_Style", nullptr);
        table.addRow(row);
    }
    static CString templatePath() {
        return zeva::quantities::applicationParentFolder() +
               L"\\Projects\\V+U Veredevozuri\\M Bauteilmassen\\Trelvo_Massen_Bauteile.xlt";
    }
    static std::unique_ptr<QzAttrNode> windows() {
        return std::unique_ptr<QzAttrNode>(
            node(L"_Windows", _variant_t(L""),
                 {node(L"_Story", _variant_t(L"EG"),
                       {node(L"_Style", _variant_t(L"F1"),
                             {leaf(L"_Number", _variant_t(2L)), leaf(L"_Area", _variant_t(1.5))})})}));
    }
    static JnUiRangeInfoList windowSwitches() {
        JnUiRangeInfoList list;
        for (const wchar_t* key :
             {L"_Story", L"_Style", L"_Number", L"_Sketch", L"_Description", L"_Material", L"_ID", L"_RefurbishState",
              L"_Notes", L"_Width", L"_Height", L"_Rise", L"_Area", L"_Circumference", L"_WPTotalPerEnt"})
            list.push_back({key, std::wstring(key) != L"_Description" && std::wstring(key) != L"_Notes"});
        return list;
    }
};

TEST_F(TemplatePartTest, HeaderUnderThePartlyMatchedMarkerAndTheTableBelowTheClearedSampleArea) {
    const CString marker = JnUiQuantitiesOutput::moduleText(L"ZevaBaseUi", 10801);
    put(L"A1", L"Mengen");
    put(L"A3", (L"  " + std::wstring(marker.GetString()) + L" (Kopf)").c_str());
    for (const wchar_t* ref : {L"A7", L"B20", L"Z100", L"A101"}) put(ref, L"Beispiel");
    call(range(L"B20").pdispVal, L"AddComment", DISPATCH_METHOD, {_variant_t(L"Notiz")});
    JnUiBPQOutput output(L"");
    output.setHeaderTexts(L"C:\\Plan\\Haus.dwg", L"Standard", L"Auswahl 1", L"Bereich A");
    QzUiTTable table(L"");
    oneRow(table);
    ASSERT_TRUE(output.fillTemplateSheet(sheet(), &table));
    EXPECT_EQ(cell(sheet(), L"C3"), L"C:\\Plan\\Haus.dwg");
    EXPECT_EQ(cell(sheet(), L"C4"), L"Standard");
    EXPECT_EQ(cell(sheet(), L"C5"), L"Auswahl 1");
    EXPECT_EQ(cell(sheet(), L"C6"), L"Bereich A");
    EXPECT_EQ(cell(sheet(), L"A7"), L"");
    EXPECT_EQ(cell(sheet(), L"Z100"), L"");
    EXPECT_EQ(cell(sheet(), L"A101"), L"Beispiel") << "below the sample area";
    EXPECT_NO_THROW(call(range(L"B20").pdispVal, L"AddComment", DISPATCH_METHOD, {_variant_t(L"neu")}))
        << "the comment was cleared, so a new one can be added";
    EXPECT_EQ(table.getStartPosition().gety(), 7);
    EXPECT_EQ(cell(sheet(), L"A8"), L"Titel");
    EXPECT_EQ(cell(sheet(), L"A9"), L"Stil");
    EXPECT_EQ(cell(sheet(), L"A10"), L"F1");
    EXPECT_TRUE(output.failedSheets().empty());
}

TEST_F(TemplatePartTest, AMarkerNearTheEndClearsNoHeaderCell) {
    const CString marker = JnUiQuantitiesOutput::moduleText(L"ZevaBaseUi", 10801);
    put(L"A98", marker.GetString());
    put(L"B99", L"bleibt");
    JnUiBPQOutput output(L"");
    output.setHeaderTexts(L"d", L"c", L"s", L"r");
    QzUiTTable table(L"");
    oneRow(table);
    ASSERT_TRUE(output.fillTemplateSheet(sheet(), &table));
    EXPECT_EQ(cell(sheet(), L"C100"), L"s");
    EXPECT_EQ(cell(sheet(), L"C101"), L"r") << "the sample area starts at row 102";
    EXPECT_EQ(cell(sheet(), L"B99"), L"bleibt");
    EXPECT_EQ(cell(sheet(), L"A104"), L"Stil");
}

TEST_F(TemplatePartTest, WithoutMarkerTheSampleStaysAndTheSheetIsNamed) {
    put(L"A10", L"Beispiel");
    JnUiBPQOutput output(L"");
    QzUiTTable table(L"");
    oneRow(table);
    EXPECT_FALSE(output.fillTemplateSheet(sheet(), &table));
    EXPECT_EQ(cell(sheet(), L"A10"), L"Beispiel");
    EXPECT_EQ(cell(sheet(), L"C3"), L"");
    // Through the workbook run's entry: the failed sheet is remembered by name.
    JnUiSheetEntry filled;
    filled.filled = true;
    output.writeTemplateOutput(sheet(), output.sheetTable(uiText(8003), filled));
    EXPECT_EQ(output.failedSheets(), std::vector<CString>{uiText(8003)});
}

TEST_F(TemplatePartTest, TheBuildingPartTemplateKeepsTheChosenColumnsAndFilledSheets) {
    {
        JnUiBPQOutput output(L"");
        std::unique_ptr<QzAttrNode> tree = windows();
        output.writeWindowSheet(tree.get(), windowSwitches(), nullptr);
        EXPECT_EQ(output.sheets().at(uiText(8003)).columnsToDelete, (std::set<CString>{L"E", L"H"}));
    }
    {
        const KvDbObjectId anything;
        testkit::RefurbishDouble refurbish;
        testkit::AttachedService<ZevaIfRefurbish> attached(L"ZevaDbVarsRenovation", &refurbish);
        JnUiBPQOutput output(L"");
        std::unique_ptr<QzAttrNode> tree = windows();
        output.writeWindowSheet(tree.get(), windowSwitches(), nullptr);
        EXPECT_EQ(output.sheets().at(uiText(8003)).columnsToDelete, (std::set<CString>{L"E", L"I"}))
            << "the refurbishment state shifts the later letters";
    }
    JnUiBPQOutput output(templatePath());
    output.setPrecisions(2, 2, 3);
    output.setHeaderTexts(L"Haus.dwg", L"Standard", L"Alle", L"Bereich");
    std::unique_ptr<QzAttrNode> tree = windows();
    output.writeWindowSheet(tree.get(), windowSwitches(), nullptr);
    ASSERT_TRUE(output.writeToWorkbook());
    EXPECT_TRUE(output.failedSheets().empty());
    _variant_t book = call(app(), L"ActiveWorkbook");
    _variant_t sheets = call(book.pdispVal, L"Sheets");
    ASSERT_EQ(long(call(sheets.pdispVal, L"Count")), 1L) << "every unfilled sheet is gone";
    _variant_t ws = call(sheets.pdispVal, L"Item", DISPATCH_PROPERTYGET, {_variant_t(1L)});
    EXPECT_EQ(std::wstring(_bstr_t(call(ws.pdispVal, L"Name"))), std::wstring(uiText(8003).GetString()));
    EXPECT_EQ(cell(ws.pdispVal, L"C3"), L"Haus.dwg");
    EXPECT_EQ(cell(ws.pdispVal, L"C5"), L"Alle");
    EXPECT_EQ(cell(ws.pdispVal, L"A8"), std::wstring(uiText(8051).GetString()));
    EXPECT_EQ(cell(ws.pdispVal, L"B9"), std::wstring(uiText(8161).GetString()));
    EXPECT_EQ(cell(ws.pdispVal, L"E9"), std::wstring(uiText(8117).GetString())) << "material moved into E";
    EXPECT_EQ(cell(ws.pdispVal, L"A10"), L"EG");
    EXPECT_EQ(cell(ws.pdispVal, L"B10"), L"F1");
    EXPECT_EQ(cell(ws.pdispVal, L"C10"), L"2");
    const std::vector<std::string> written = testkit::saveWorkbooks(tempDir() + "/xl");
    ASSERT_EQ(written.size(), 2u);
    if (testkit::openpyxlPython().empty())
        GTEST_SKIP() << "python3-openpyxl is not installed (scripts/install-deps.sh)";
    EXPECT_EQ(
        testkit::readXlsx(written[1], "ws = wb.worksheets[0]\nprint(ws['C10'].value, type(ws['J10'].value).__name__)"),
        "2 float\n");
}

TEST_F(TemplatePartTest, WindowSketchesArePlacedAndNoneIsLeftBehind) {
    ASSERT_TRUE(CreateDirectoryW(L"C:\\work", nullptr) || GetFileAttributesW(L"C:\\work") != INVALID_FILE_ATTRIBUTES);
    ASSERT_TRUE(SetCurrentDirectoryW(L"C:\\work"));
    auto windowsWithSketch = [] {
        return std::unique_ptr<QzAttrNode>(
            node(L"_Windows", _variant_t(L""),
                 {node(L"_Story", _variant_t(L"EG"),
                       {node(L"_Style", _variant_t(L"F1"),
                             {leaf(L"_Sketch", _variant_t(400L)), leaf(L"_Number", _variant_t(1L))})})}));
    };
    // The host draws no window here: a bitmap stands in for the rendered sketch.
    auto stand = [](const CString& path) {
        kvwin::Image image;
        image.width = image.height = 128;
        image.pixels.assign(128 * 128, 0xFF336699u);
        return kvwin::saveBmp(image, kv::WinPath::toNative(path.GetString())) == kvwin::ImageStatus::Ok;
    };
    {
        JnUiBPQOutput output(templatePath());
        output.setPrecisions(2, 2, 3);
        auto tree = windowsWithSketch();
        output.writeWindowSheet(tree.get(), switches({L"_Story", L"_Style", L"_Number", L"_Sketch"}), nullptr);
        ASSERT_EQ(output.sketchPaths().size(), 1u);
        const CString path = *output.sketchPaths().begin();
        EXPECT_EQ(path, CString(L"C:\\work\\100.bmp"));
        ASSERT_TRUE(stand(path));
        ASSERT_TRUE(output.writeToWorkbook());
        _variant_t ws = call(app(), L"ActiveSheet");
        _variant_t shapes = call(ws.pdispVal, L"Shapes");
        EXPECT_EQ(long(call(shapes.pdispVal, L"Count")), 1L) << "the sketch is a picture in its cell";
        EXPECT_EQ(GetFileAttributesW(path.GetString()), INVALID_FILE_ATTRIBUTES) << "and its file is gone";
    }
    // Deselected, the sketch is still rendered; no cell shows it and the run removes the file.
    CString path;
    {
        JnUiBPQOutput output(L"");
        auto tree = windowsWithSketch();
        output.writeWindowSheet(tree.get(), switches({L"_Story", L"_Style", L"_Number"}), nullptr);
        ASSERT_EQ(output.sketchPaths().size(), 1u);
        path = *output.sketchPaths().begin();
        ASSERT_TRUE(stand(path));
        const Sheet s(output, 8003);
        EXPECT_FALSE(s.has(L"_Sketch"));
    }
    EXPECT_EQ(GetFileAttributesW(path.GetString()), INVALID_FILE_ATTRIBUTES) << "nothing left after the run";
}

} // namespace
