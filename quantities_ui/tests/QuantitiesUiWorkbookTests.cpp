// The workbook output base against the host's spreadsheet application: the
// template opens as a new workbook, unselected columns go from the right,
// unfilled sheets go without a prompt, and the user's alert setting stays.
#include <string>

#include "QuantitiesUiTestSupport.h"
#include "ZevaQuantitiesUi/JnUiQuantitiesOutput.h"
#include "kvbase/WinPath.h"
#include "kvcom/dispatch.h"
#include "kvcom/objbase.h"
#include "testkit/Workbooks.h"

namespace {

class FillingOutput : public JnUiQuantitiesOutput {
public:
    explicit FillingOutput(const CString& path) : JnUiQuantitiesOutput(path) {}
    // Marks the filled sheet, so the test sees which sheet was written and that it was active.
    void writeTemplateOutput(IDispatch* sheet, QzUiTTable*) override {
        _variant_t cell = kvcom::invokeByName(sheet, L"Range", DISPATCH_PROPERTYGET, {_variant_t(L"A2"), vtMissing});
        kvcom::invokeByName(cell.pdispVal, L"Value", DISPATCH_PROPERTYPUT, {_variant_t(L"gefüllt")});
    }
};

class QuantitiesWorkbookTest : public qntuitest::QuantitiesHostTest {
protected:
    void SetUp() override {
        QuantitiesHostTest::SetUp();
        CLSID clsid{};
        ASSERT_EQ(CLSIDFromProgID(L"Excel.Application", &clsid), S_OK);
        IDispatch* d = nullptr;
        ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IDispatch, reinterpret_cast<void**>(&d)), S_OK);
        mApp = _variant_t(d, false);
        // The template: "Wände" with the five keys in row 1, "Leer", "Andere".
        _variant_t books = call(app(), L"Workbooks");
        _variant_t book = call(books.pdispVal, L"Add", DISPATCH_METHOD);
        _variant_t sheets = call(book.pdispVal, L"Sheets");
        _variant_t walls = call(sheets.pdispVal, L"Item", DISPATCH_PROPERTYGET, {_variant_t(1L)});
        call(walls.pdispVal, L"Name", DISPATCH_PROPERTYPUT, {_variant_t(L"Wände")});
        for (int i = 0; i < 5; ++i) {
            const std::wstring address = std::wstring(1, static_cast<wchar_t>(L'A' + i)) + L"1";
            _variant_t cell =
                call(walls.pdispVal, L"Range", DISPATCH_PROPERTYGET, {_variant_t(address.c_str()), vtMissing});
            call(cell.pdispVal, L"Value", DISPATCH_PROPERTYPUT, {_variant_t((L"K" + std::to_wstring(i + 1)).c_str())});
        }
        for (const wchar_t* name : {L"Leer", L"Andere"}) {
            _variant_t added = call(
                sheets.pdispVal, L"Add", DISPATCH_METHOD,
                {vtMissing, call(sheets.pdispVal, L"Item", DISPATCH_PROPERTYGET, {call(sheets.pdispVal, L"Count")})});
            call(added.pdispVal, L"Name", DISPATCH_PROPERTYPUT, {_variant_t(name)});
            _variant_t cell = call(added.pdispVal, L"Range", DISPATCH_PROPERTYGET, {_variant_t(L"A1"), vtMissing});
            call(cell.pdispVal, L"Value", DISPATCH_PROPERTYPUT, {_variant_t(name)});
        }
        templatePath = kv::WinPath::toWindows(tempDir() + "/Massen.xlt");
        call(book.pdispVal, L"SaveAs", DISPATCH_METHOD, {_variant_t(templatePath.c_str())});
        call(book.pdispVal, L"Close", DISPATCH_METHOD, {_variant_t(false)});
    }
    void TearDown() override {
        mApp = _variant_t();
        QuantitiesHostTest::TearDown();
    }
    static _variant_t call(IDispatch* target, const wchar_t* name, WORD flags = DISPATCH_PROPERTYGET,
                           std::vector<_variant_t> args = {}) {
        return kvcom::invokeByName(target, name, flags, args);
    }
    IDispatch* app() const { return mApp.pdispVal; }
    // Keys 2 and 4 of five unselected; "Wände" filled, "Leer" unfilled.
    static void prepare(JnUiQuantitiesOutput& out) {
        JnUiSheetEntry filled;
        filled.filled = true;
        out.sheetTable(L"Wände", filled);
        out.sheetTable(L"Leer", JnUiSheetEntry());
        JnUiQuantitiesOutput::ColumnList columns;
        for (int i = 1; i <= 5; ++i)
            columns.emplace_back(CString((L"_Key" + std::to_wstring(i)).c_str()), CString(L"L"));
        EXPECT_EQ(out.assignColumnLetters({L"_Key1", L"_Key3", L"_Key5"}, columns, L"Wände"), Korv::eOk);
        EXPECT_EQ(out.sheets().at(L"Wände").columnsToDelete, (std::set<CString>{L"B", L"D"}));
    }

    _variant_t mApp;
    std::wstring templatePath;
};

TEST_F(QuantitiesWorkbookTest, ColumnsGoFromTheRightUnfilledSheetsGoAndAlertsStay) {
    for (const bool alerts : {true, false}) {
        call(app(), L"DisplayAlerts", DISPATCH_PROPERTYPUT, {_variant_t(alerts)});
        FillingOutput out(templatePath.c_str());
        prepare(out);
        ASSERT_TRUE(out.writeToWorkbook());
        EXPECT_EQ(static_cast<bool>(call(app(), L"DisplayAlerts")), alerts);
        _variant_t book = call(app(), L"ActiveWorkbook");
        // A template opens as a new workbook; the unfilled sheet is gone without a prompt.
        EXPECT_EQ(std::wstring(_bstr_t(call(book.pdispVal, L"Name"))), alerts ? L"Massen1" : L"Massen2");
        _variant_t sheets = call(book.pdispVal, L"Sheets");
        EXPECT_EQ(static_cast<long>(call(sheets.pdispVal, L"Count")), 2);
        EXPECT_THROW(call(sheets.pdispVal, L"Item", DISPATCH_PROPERTYGET, {_variant_t(L"Leer")}), _com_error);
        EXPECT_EQ(transcript().find(L"confirm deleting"), std::wstring::npos);
        // D went before B: the kept keys stand side by side, and the filled sheet was the active one.
        _variant_t active = call(app(), L"ActiveSheet");
        EXPECT_EQ(std::wstring(_bstr_t(call(active.pdispVal, L"Name"))), L"Wände");
        const std::wstring row[] = {L"K1", L"K3", L"K5", L"gefüllt"};
        const wchar_t* cells[] = {L"A1", L"B1", L"C1", L"A2"};
        for (int i = 0; i < 4; ++i) {
            _variant_t cell = call(active.pdispVal, L"Range", DISPATCH_PROPERTYGET, {_variant_t(cells[i]), vtMissing});
            EXPECT_EQ(std::wstring(_bstr_t(call(cell.pdispVal, L"Value"))), row[i]) << cells[i];
        }
    }
    // The saved workbook reads back with the same columns.
    const std::vector<std::string> written = testkit::saveWorkbooks(tempDir() + "/xl");
    ASSERT_EQ(written.size(), 2u);
    if (testkit::openpyxlPython().empty())
        GTEST_SKIP() << "python3-openpyxl is not installed (scripts/install-deps.sh)";
    EXPECT_EQ(
        testkit::readXlsx(
            written[0],
            "ws = wb['Wände']\nprint(wb.sheetnames, ws['A1'].value, ws['B1'].value, ws['C1'].value, ws['D1'].value)"),
        "['Wände', 'Andere'] K1 K3 K5 None\n");
}

TEST_F(QuantitiesWorkbookTest, AMissingTemplateGivesFalseAndOpensNothing) {
    FillingOutput out(CString(templatePath.c_str()) + L".none");
    prepare(out);
    EXPECT_FALSE(out.writeToWorkbook());
    _variant_t books = call(app(), L"Workbooks");
    EXPECT_EQ(static_cast<long>(call(books.pdispVal, L"Count")), 0);
}

} // namespace
