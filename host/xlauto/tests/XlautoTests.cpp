// The spreadsheet application through its automation interface, as the
// outputs call it: by dispatch id and by name, in the de-DE and en-US locales.
#include <gtest/gtest.h>
#include <minizip/unzip.h>
#include <xlsxwriter.h>

#include <cmath>
#include <cstdio>
#include <cwctype>
#include <map>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "kvbase/WinPath.h"
#include "kvbase/strings.h"
#include "kvcom/dispatch.h"
#include "kvcom/objbase.h"
#include "kvwin/gdi.h"
#include "kvwin/registry.h"
#include "testkit/TempDir.h"
#include "testkit/Workbooks.h"
#include "xlauto/xlauto.h"

namespace {

constexpr WORD kGet = DISPATCH_PROPERTYGET;
constexpr WORD kPut = DISPATCH_PROPERTYPUT;
constexpr WORD kCall = DISPATCH_METHOD;

// A counted dispatch reference taken from a call's result.
class Obj {
public:
    Obj() = default;
    explicit Obj(_variant_t v) : mV(std::move(v)) {}
    IDispatch* get() const { return mV.vt == VT_DISPATCH ? mV.pdispVal : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    _variant_t operator()(const wchar_t* name, WORD flags = kGet, std::vector<_variant_t> args = {}) const {
        return kvcom::invokeByName(get(), name, flags, args);
    }
    Obj at(const wchar_t* name, std::vector<_variant_t> args = {}) const { return Obj((*this)(name, kGet, args)); }
    void set(const wchar_t* name, _variant_t value) const { (*this)(name, kPut, {std::move(value)}); }
    std::wstring text(const wchar_t* name) const { return static_cast<const wchar_t*>(_bstr_t((*this)(name))); }

private:
    _variant_t mV;
};

class Spreadsheet : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("KORVEX_LOCALE", "de-DE", 1);
        kvwin::registrySetFolder(mRegistry.path);
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        xlauto::registerServer();
        CLSID clsid{};
        ASSERT_EQ(CLSIDFromProgID(L"Excel.Application", &clsid), S_OK);
        IDispatch* d = nullptr;
        ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IDispatch, reinterpret_cast<void**>(&d)), S_OK);
        app = Obj(_variant_t(d, false));
    }
    void TearDown() override {
        app = Obj();
        xlauto::quitAll();
        xlauto::setVersion(L"16.0");
        CoUninitialize();
        ::unsetenv("KORVEX_LOCALE");
    }
    // A new workbook's first sheet.
    Obj newSheet() {
        Obj book(app.at(L"Workbooks")(L"Add", kCall));
        return Obj(book.at(L"Sheets").at(L"Item", {_variant_t(1L)}));
    }
    Obj range(const Obj& sheet, const wchar_t* address) { return sheet.at(L"Range", {_variant_t(address), vtMissing}); }

    testkit::TempDir mRegistry{"xlreg"};
    testkit::TempDir dir{"xlauto"};
    Obj app;
};

// The error a call raises, as the client sees it.
_com_error raised(const std::function<void()>& f) {
    try {
        f();
    } catch (const _com_error& e) {
        return e;
    }
    ADD_FAILURE() << "no automation error";
    return _com_error(S_OK);
}

TEST_F(Spreadsheet, MembersAnswerByIdAndByName) {
    // Application Workbooks 0x23C, Workbooks Add 0xB5, Workbook Sheets 0x1E5,
    // Sheets Item 0xAA, Worksheet Range 0xC5, Range Value 6.
    _variant_t books = kvcom::invoke(app.get(), 0x23C, kGet);
    _variant_t book = kvcom::invoke(books.pdispVal, 0xB5, kCall);
    _variant_t sheets = kvcom::invoke(book.pdispVal, 0x1E5, kGet);
    _variant_t sheet = kvcom::invoke(sheets.pdispVal, 0xAA, kGet, {_variant_t(1L)});
    _variant_t cell = kvcom::invoke(sheet.pdispVal, 0xC5, kGet, {_variant_t(L"b2"), vtMissing});
    kvcom::invoke(cell.pdispVal, 6, kPut, {_variant_t(12.5)});
    Obj s(sheet);
    EXPECT_EQ(static_cast<double>(range(s, L"B2")(L"Value")), 12.5);
    EXPECT_EQ(kvcom::dispIdOfName(cell.pdispVal, L"numberformat"), 0xC1);
    EXPECT_EQ(kvcom::dispIdOfName(app.get(), L"DisplayAlerts"), 0x157);
    EXPECT_THROW(kvcom::dispIdOfName(app.get(), L"NoSuchMember"), _com_error);
    EXPECT_EQ(app.text(L"Version"), L"16.0");
    xlauto::setVersion(L"12.0");
    EXPECT_EQ(app.text(L"Version"), L"12.0");
    EXPECT_TRUE(static_cast<bool>(app(L"DisplayAlerts")));
    app.set(L"DisplayAlerts", _variant_t(false));
    EXPECT_FALSE(static_cast<bool>(app(L"DisplayAlerts")));
}

TEST_F(Spreadsheet, ActivationFindsTheRunningApplicationAndHonoursTheRegistry) {
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(L"Excel.Application", &clsid), S_OK);
    IUnknown* running = nullptr;
    ASSERT_EQ(GetActiveObject(clsid, nullptr, &running), S_OK);
    IDispatch* d = nullptr;
    ASSERT_EQ(running->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&d)), S_OK);
    Obj same(_variant_t(d, false));
    running->Release();
    // Both references reach one application: a workbook added through one is seen by the other.
    app.at(L"Workbooks")(L"Add", kCall);
    EXPECT_EQ(static_cast<long>(same.at(L"Workbooks")(L"Count")), 1);
    EXPECT_EQ(OleRun(same.get()), S_OK);
    xlauto::unregisterProgId();
    EXPECT_EQ(CLSIDFromProgID(L"Excel.Application", &clsid), CO_E_CLASSSTRING);
}

TEST_F(Spreadsheet, ValuesAndFormulasFollowTheCallersLocale) {
    Obj s = newSheet();
    struct Case {
        const wchar_t* cell;
        _variant_t put;
        const char* locale;
        VARTYPE type;
        double number;
        const wchar_t* text;
    };
    const Case cases[] = {
        {L"A1", _variant_t(L"12,5"), "de-DE", VT_R8, 12.5, nullptr},
        {L"A2", _variant_t(L"1.01"), "de-DE", VT_BSTR, 0, L"1.01"}, // no number in de-DE
        {L"A3", _variant_t(L"1.01"), "en-US", VT_R8, 1.01, nullptr},
        {L"A4", _variant_t(L"+4,00 * 5,00"), "de-DE", VT_BSTR, 0, L"+4,00 * 5,00"}, // only "=" makes a formula
        {L"A5", _variant_t(L"=A1*2"), "de-DE", VT_R8, 25, nullptr},
        {L"A6", _variant_t(L"=ROUND(A1/3;2)"), "de-DE", VT_R8, 4.17, nullptr},
        {L"A7", _variant_t(L"=ROUND(A1/3,1)"), "en-US", VT_R8, 4.2, nullptr},
        {L"A8", _variant_t(L"=SUM(A1:A3)+-1"), "de-DE", VT_R8, 12.51, nullptr}, // text is left out
        {L"A9", _variant_t(L"=(A1-2,5)/4"), "de-DE", VT_R8, 2.5, nullptr},
        {L"A10", _variant_t(7L), "de-DE", VT_R8, 7, nullptr},
        {L"A11", _variant_t(L"=A12-A13"), "de-DE", VT_R8, 0, nullptr}, // empty cells count 0
    };
    for (const Case& c : cases) {
        ::setenv("KORVEX_LOCALE", c.locale, 1);
        range(s, c.cell).set(L"Value", c.put);
    }
    ::setenv("KORVEX_LOCALE", "de-DE", 1);
    for (const Case& c : cases) {
        _variant_t v = range(s, c.cell)(L"Value");
        ASSERT_EQ(v.vt, c.type) << kv::toUtf8(c.cell);
        if (c.type == VT_R8) EXPECT_NEAR(v.dblVal, c.number, 1e-12) << kv::toUtf8(c.cell);
        else EXPECT_EQ(std::wstring(v.bstrVal), c.text);
    }
    // The formula reads back in the caller's locale and is kept invariantly.
    EXPECT_EQ(range(s, L"A6").text(L"Formula"), L"=ROUND(A1/3;2)");
    ::setenv("KORVEX_LOCALE", "en-US", 1);
    EXPECT_EQ(range(s, L"A6").text(L"Formula"), L"=ROUND(A1/3,2)");
    // A cell formatted as text keeps "=" text; unknown functions keep their text.
    range(s, L"B1").set(L"NumberFormat", _variant_t(L"@"));
    range(s, L"B1").set(L"Value", _variant_t(L"=A1"));
    EXPECT_EQ(range(s, L"B1").text(L"Value"), L"=A1");
    range(s, L"B2").set(L"Formula", _variant_t(L"=VLOOKUP(A1,A2:A3,1)"));
    EXPECT_EQ(range(s, L"B2")(L"Value").vt, VT_ERROR);
    EXPECT_EQ(range(s, L"B2").text(L"Formula"), L"=VLOOKUP(A1,A2:A3,1)");
    range(s, L"B3").set(L"Formula", _variant_t(L"=B4"));
    range(s, L"B4").set(L"Formula", _variant_t(L"=B3"));
    EXPECT_EQ(range(s, L"B3")(L"Value").vt, VT_ERROR); // circular
    // Writing a range writes every cell.
    range(s, L"C1:D2").set(L"Value", _variant_t(3.0));
    EXPECT_EQ(static_cast<double>(range(s, L"D2")(L"Value")), 3.0);
}

TEST_F(Spreadsheet, NumberFormatsAreSavedInvariantly) {
    Obj s = newSheet();
    range(s, L"I22:I24").set(L"NumberFormat", _variant_t(L"0,00")); // de-DE
    range(s, L"I22").set(L"Value", _variant_t(41.705));
    EXPECT_EQ(range(s, L"I22").text(L"NumberFormat"), L"0,00");
    EXPECT_EQ(range(s, L"I22").text(L"Text"), L"41,71");
    ::setenv("KORVEX_LOCALE", "en-US", 1);
    EXPECT_EQ(range(s, L"I24").text(L"NumberFormat"), L"0.00");
    range(s, L"I25").set(L"NumberFormat", _variant_t(L"#,##0.0"));
    range(s, L"I25").set(L"Value", _variant_t(1234.56));
    EXPECT_EQ(range(s, L"I25").text(L"Text"), L"1,234.6");
    EXPECT_EQ(range(s, L"I22:I25")(L"NumberFormat").vt, VT_NULL); // mixed
    const std::wstring dump = xlauto::dumpOpenWorkbooks();
    EXPECT_NE(dump.find(L"Sheet1!I22 = 41.71 [0.00]"), std::wstring::npos) << kv::toUtf8(dump);
    EXPECT_NE(dump.find(L"Sheet1!I23 = [0.00]"), std::wstring::npos);
}

TEST_F(Spreadsheet, SheetNamesFollowTheRules) {
    Obj book(app.at(L"Workbooks")(L"Add", kCall));
    Obj sheets = book.at(L"Sheets");
    Obj first = sheets.at(L"Item", {_variant_t(1L)});
    first.set(L"Name", _variant_t(L"Flat"));
    Obj second(sheets(L"Add", kCall));
    const wchar_t* bad[] = {L"flat", L"FLAT",        L"A/B",   L"x*",    L"a:b", L"q?",
                            L"[x]",  L"back\\slash", L"'edge", L"edge'", L"",    L"12345678901234567890123456789012"};
    for (const wchar_t* name : bad) {
        _com_error e = raised([&] { second.set(L"Name", _variant_t(name)); });
        EXPECT_EQ(static_cast<uint32_t>(e.Error()), 0x800A03ECu) << kv::toUtf8(name);
        EXPECT_FALSE(e.Description().empty());
        EXPECT_FALSE(e.Source().empty());
    }
    second.set(L"Name", _variant_t(L"1234567890123456789012345678901")); // 31 characters
    second.set(L"Name", _variant_t(L"it's"));                            // an inner apostrophe
    EXPECT_EQ(sheets.at(L"Item", {_variant_t(L"IT'S")}).text(L"Name"), L"it's");
    EXPECT_EQ(static_cast<long>(sheets(L"Count")), 2);
    // Sheets.Add without arguments goes before the active sheet and becomes active.
    EXPECT_EQ(static_cast<long>(second(L"Index")), 1);
    EXPECT_THROW(sheets.at(L"Item", {_variant_t(L"None")}), _com_error);
    EXPECT_THROW(sheets.at(L"Item", {_variant_t(3L)}), _com_error);
}

TEST_F(Spreadsheet, CopyAfterCopiesEverythingAndTheLastVisibleSheetStays) {
    Obj book(app.at(L"Workbooks")(L"Add", kCall));
    Obj sheets = book.at(L"Sheets");
    Obj s = sheets.at(L"Item", {_variant_t(1L)});
    s.set(L"Name", _variant_t(L"Form"));
    range(s, L"B5").set(L"Value", _variant_t(L"Marker"));
    range(s, L"B6").set(L"NumberFormat", _variant_t(L"0,00"));
    range(s, L"B6").set(L"Formula", _variant_t(L"=2*3"));
    range(s, L"A1:C1")(L"Merge", kCall);
    range(s, L"B1").set(L"ColumnWidth", _variant_t(18.2));
    range(s, L"A1:B2").at(L"Borders").set(L"Value", _variant_t(true));
    range(s, L"B6").at(L"Font").set(L"Bold", _variant_t(true));
    Obj last = sheets.at(L"Item", {_variant_t(sheets(L"Count"))});
    s(L"Copy", kCall, {vtMissing, _variant_t(last.get())});
    ASSERT_EQ(static_cast<long>(sheets(L"Count")), 2);
    Obj copy = sheets.at(L"Item", {_variant_t(2L)});
    EXPECT_EQ(copy.text(L"Name"), L"Form (2)");
    const std::wstring dump = xlauto::dumpOpenWorkbooks();
    // Every line of the source appears for the copy as well.
    std::wistringstream lines(dump);
    std::wstring line;
    int copied = 0;
    while (std::getline(lines, line))
        if (line.rfind(L"Form!", 0) == 0) {
            EXPECT_NE(dump.find(L"Form (2)!" + line.substr(5)), std::wstring::npos) << kv::toUtf8(line);
            ++copied;
        }
    EXPECT_GE(copied, 6);
    // The copy is independent of its source.
    range(copy, L"B5").set(L"Value", _variant_t(L"Changed"));
    EXPECT_EQ(range(s, L"B5").text(L"Value"), L"Marker");
    // Deleting down to the last visible sheet: the last one raises and stays.
    app.set(L"DisplayAlerts", _variant_t(false));
    copy(L"Delete", kCall);
    EXPECT_THROW(copy(L"Name"), _com_error); // a deleted sheet answers no more
    EXPECT_THROW(s(L"Delete", kCall), _com_error);
    EXPECT_EQ(static_cast<long>(sheets(L"Count")), 1);
}

TEST_F(Spreadsheet, FindStartsAfterTheFirstCellWrapsAndMatchesPartsIgnoringCase) {
    Obj s = newSheet();
    range(s, L"B1").set(L"Value", _variant_t(L"Wohnfläche"));
    range(s, L"B5").set(L"Value", _variant_t(L"Gesamt WOHNFLÄCHE"));
    range(s, L"B7").set(L"Value", _variant_t(L"x"));
    auto find = [&](const wchar_t* area, const wchar_t* what) {
        return Obj(range(s, area)(L"Find", kCall,
                                  {_variant_t(what), vtMissing, vtMissing, vtMissing, vtMissing, _variant_t(1L),
                                   vtMissing, vtMissing, vtMissing}));
    };
    struct Case {
        const wchar_t* area;
        const wchar_t* what;
        long row; // 0: no match
    };
    const Case cases[] = {
        {L"B1:B100", L"wohnfläche", 5},                               // after the first cell
        {L"B2:B100", L"Wohnfläche", 5}, {L"B1:B4", L"wohnfläche", 1}, // wraps to the first cell
        {L"B1:B100", L"nowhere", 0},    {L"B1:B100", L"", 2},         // the first empty cell
        {L"B5:B100", L"", 6},           {L"A1:A100", L"x", 0},
    };
    for (const Case& c : cases) {
        Obj found = find(c.area, c.what);
        if (c.row == 0) {
            EXPECT_FALSE(found) << kv::toUtf8(c.what);
        } else {
            ASSERT_TRUE(found) << kv::toUtf8(c.what);
            EXPECT_EQ(static_cast<long>(found(L"Row")), c.row) << kv::toUtf8(c.area) << " " << kv::toUtf8(c.what);
            EXPECT_EQ(static_cast<long>(found(L"Column")), 2);
        }
    }
}

TEST_F(Spreadsheet, RowsAndColumnsMoveWithTheirFormulas) {
    Obj s = newSheet();
    for (long r = 1; r <= 4; ++r) range(s, (L"A" + std::to_wstring(r)).c_str()).set(L"Value", _variant_t(double(r)));
    range(s, L"B5").set(L"Formula", _variant_t(L"=SUM(A1:A4)"));
    range(s, L"C3").set(L"Value", _variant_t(L"c3"));
    range(s, L"A3").at(L"EntireRow")(L"Insert", kCall, {vtMissing});
    EXPECT_EQ(range(s, L"B6").text(L"Formula"), L"=SUM(A1:A5)");
    EXPECT_EQ(static_cast<double>(range(s, L"A4")(L"Value")), 3.0);
    EXPECT_EQ(range(s, L"A3")(L"Value").vt, VT_EMPTY);
    EXPECT_EQ(range(s, L"C4").text(L"Value"), L"c3");
    // Delete with the default shift moves the cells below up, only in its columns.
    range(s, L"A1:A2")(L"Delete", kCall, {vtMissing});
    EXPECT_EQ(static_cast<double>(range(s, L"A2")(L"Value")), 3.0);
    EXPECT_EQ(range(s, L"C4").text(L"Value"), L"c3");
    EXPECT_EQ(range(s, L"B6").text(L"Formula"), L"=SUM(A1:A3)");
    EXPECT_DOUBLE_EQ(static_cast<double>(range(s, L"B6")(L"Value")), 7.0);
    // A deleted column moves the columns right of it left.
    range(s, L"A1").at(L"EntireColumn")(L"Delete", kCall, {vtMissing});
    EXPECT_EQ(range(s, L"B4").text(L"Value"), L"c3");
    EXPECT_EQ(range(s, L"A6").text(L"Formula"), L"=SUM(#REF!)");
    // Addresses: row 0 raises, reversed corners are normalised, lower case reads.
    EXPECT_THROW(range(s, L"A0"), _com_error);
    EXPECT_THROW(range(s, L"1A"), _com_error);
    EXPECT_EQ(range(s, L"A101:Z100").text(L"Address"), L"$A$100:$Z$101");
    EXPECT_EQ(range(s, L"c3:a1").text(L"Address"), L"$A$1:$C$3");
}

TEST_F(Spreadsheet, WordsPastTheLastColumnOrRowAreNoReferences) {
    Obj s = newSheet();
    // Long letter runs and digit runs would overflow a column or row number;
    // they stay plain words, and the real references beside them still move.
    range(s, L"B1").set(L"Formula", _variant_t(L"=QWERTYUIOPASD1+A1"));
    range(s, L"B2").set(L"Formula", _variant_t(L"=A99999999999999+A1"));
    range(s, L"A1").at(L"EntireRow")(L"Insert", kCall, {vtMissing});
    EXPECT_EQ(range(s, L"B2").text(L"Formula"), L"=QWERTYUIOPASD1+A2");
    EXPECT_EQ(range(s, L"B3").text(L"Formula"), L"=A99999999999999+A2");
}

TEST_F(Spreadsheet, SizesAreInPointsFromTheFixedMetrics) {
    Obj s = newSheet();
    EXPECT_DOUBLE_EQ(static_cast<double>(range(s, L"A1:C1")(L"Width")), 3 * 48.0); // 8.43 characters: 64 px
    range(s, L"B1").set(L"ColumnWidth", _variant_t(18.2));
    EXPECT_DOUBLE_EQ(static_cast<double>(range(s, L"A1:B1")(L"Width")), 48.0 + 132 * 0.75);
    EXPECT_DOUBLE_EQ(static_cast<double>(range(s, L"A1:A245")(L"Height")), 245 * 15.0);
    range(s, L"A3").set(L"RowHeight", _variant_t(30.0));
    EXPECT_DOUBLE_EQ(static_cast<double>(range(s, L"A1:A4")(L"Height")), 75.0);
    EXPECT_EQ(range(s, L"A2:A3")(L"RowHeight").vt, VT_NULL);
    EXPECT_DOUBLE_EQ(static_cast<double>(range(s, L"A3")(L"RowHeight")), 30.0);
    EXPECT_DOUBLE_EQ(static_cast<double>(range(s, L"A1:A2")(L"RowHeight")), 15.0);
    EXPECT_DOUBLE_EQ(static_cast<double>(range(s, L"C4")(L"Top")), 60.0);
    EXPECT_DOUBLE_EQ(static_cast<double>(range(s, L"C4")(L"Left")), 48.0 + 99.0);
}

TEST_F(Spreadsheet, BordersFrameItemsAndWeights) {
    Obj s = newSheet();
    range(s, L"A22:J22").at(L"Borders").set(L"Value", _variant_t(true));
    range(s, L"C22:E22")
        .at(L"Borders")
        .at(L"Item", {_variant_t(11L)})
        .set(L"LineStyle", _variant_t(short(-4142), VT_I2));
    range(s, L"J5").at(L"Borders").at(L"Item", {_variant_t(7L)}).set(L"Weight", _variant_t(-4138L));
    _variant_t w = range(s, L"J5").at(L"Borders").at(L"Item", {_variant_t(7L)})(L"Weight");
    range(s, L"J22").at(L"Borders").at(L"Item", {_variant_t(10L)}).set(L"Weight", w);
    auto style = [&](const wchar_t* a, long item) {
        return range(s, a).at(L"Borders").at(L"Item", {_variant_t(item)})(L"LineStyle");
    };
    EXPECT_EQ(static_cast<long>(style(L"C22", 10)), -4142); // inside vertical removed
    EXPECT_EQ(static_cast<long>(style(L"D22", 7)), -4142);
    EXPECT_EQ(static_cast<long>(style(L"B22", 10)), 1);
    EXPECT_EQ(static_cast<long>(style(L"E22", 10)), 1); // the edge of the range stays
    EXPECT_EQ(static_cast<long>(style(L"A22", 8)), 1);
    EXPECT_EQ(style(L"A22:J22", 11).vt, VT_NULL); // mixed
    EXPECT_EQ(static_cast<long>(range(s, L"J22").at(L"Borders").at(L"Item", {_variant_t(10L)})(L"Weight")), -4138);
    EXPECT_EQ(static_cast<long>(range(s, L"K22").at(L"Borders").at(L"Item", {_variant_t(7L)})(L"Weight")), -4138);
    EXPECT_THROW(range(s, L"A1").at(L"Borders").at(L"Item", {_variant_t(13L)}), _com_error);
}

void writeTemplate(const std::string& path);

TEST_F(Spreadsheet, FailuresRaiseAutomationErrorsWithSourceAndDescription) {
    Obj books = app.at(L"Workbooks");
    _com_error e = raised([&] { books(L"Open", kCall, {_variant_t(dir.file("missing.xlt").c_str())}); });
    EXPECT_EQ(static_cast<uint32_t>(e.Error()), 0x800A03ECu);
    EXPECT_NE(e.Description().find(L"missing.xlt"), std::wstring::npos);
    std::ofstream(dir.native("corrupt.xlt")) << "PK no zip";
    EXPECT_THROW(books(L"Open", kCall, {_variant_t(dir.file("corrupt.xlt").c_str())}), _com_error);
    EXPECT_EQ(static_cast<long>(books(L"Count")), 0); // nothing half-opened
    // A template whose sheet is cut off: the message names the template.
    lxw_workbook* wb = workbook_new(dir.native("cut.xlt").c_str());
    (void)workbook_add_worksheet(wb, "Blatt");
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    const std::string cut =
        "python3 -c \"import zipfile,sys; p=sys.argv[1]; z=zipfile.ZipFile(p); m={n: z.read(n) for n in "
        "z.namelist()}; z.close(); m['xl/worksheets/sheet1.xml']=m['xl/worksheets/sheet1.xml'][:60]; "
        "o=zipfile.ZipFile(p,'w'); [o.writestr(n,d) for n,d in m.items()]; o.close()\" '" +
        dir.native("cut.xlt") + "'";
    ASSERT_EQ(std::system(cut.c_str()), 0);
    e = raised([&] { books(L"Open", kCall, {_variant_t(dir.file("cut.xlt").c_str())}); });
    EXPECT_NE(
        e.Description().find(L"A sheet of the workbook file cannot be read: " + kv::fromUtf8(dir.native("cut.xlt"))),
        std::wstring::npos)
        << kv::toUtf8(e.Description());
    EXPECT_EQ(static_cast<long>(books(L"Count")), 0);
    // Shared strings that do not parse: garbage, an outside DTD, entities that expand a billion
    // times, nesting deeper than the parser takes, a comment longer than it takes. The message
    // names the template and the part.
    const char* const damaged[] = {
        "garbage, no XML at all",
        "<?xml version='1.0'?><!DOCTYPE sst SYSTEM 'http://example.invalid/x.dtd'><sst><si><t>&x;</t></si></sst>",
        "<?xml version='1.0'?><!DOCTYPE sst [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'>"
        "<!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;'><!ENTITY d '&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;'>"
        "<!ENTITY e '&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;'><!ENTITY f '&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;'>"
        "<!ENTITY g '&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;'><!ENTITY h '&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;'>"
        "<!ENTITY i '&h;&h;&h;&h;&h;&h;&h;&h;&h;&h;'>]><sst><si><t>&i;</t></si></sst>",
        "deep",
        "comment",
    };
    for (const char* strings : damaged) {
        SCOPED_TRACE(std::string(strings).substr(0, 40));
        const std::string path = dir.native("strings.xlt");
        writeTemplate(path);
        std::string body = strings;
        if (body == "deep") {
            std::string open, close;
            for (int i = 0; i < 100000; ++i) open += "<si>", close += "</si>";
            body = "<sst>" + open + close + "</sst>";
        }
        // A comment beyond what the parser takes in one piece (10 MB; the 200 MB comment a
        // damaged file was found with fails the same way).
        if (body == "comment") body = "<sst><!--" + std::string(20u << 20, 'x') + "--><si><t>a</t></si></sst>";
        const std::string put =
            "python3 -c \"import zipfile,sys; p=sys.argv[1]; z=zipfile.ZipFile(p); m={n: z.read(n) for n in "
            "z.namelist()}; z.close(); m['xl/sharedStrings.xml']=open(sys.argv[2],'rb').read(); "
            "o=zipfile.ZipFile(p,'w'); [o.writestr(n,d) for n,d in m.items()]; o.close()\" '" +
            path + "' '" + dir.native("strings.xml") + "'";
        std::ofstream(dir.native("strings.xml"), std::ios::binary) << body;
        ASSERT_EQ(std::system(put.c_str()), 0);
        e = raised([&] { books(L"Open", kCall, {_variant_t(dir.file("strings.xlt").c_str())}); });
        EXPECT_NE(
            e.Description().find(L"The shared strings of the workbook file cannot be read: " + kv::fromUtf8(path)),
            std::wstring::npos)
            << kv::toUtf8(e.Description());
        EXPECT_EQ(static_cast<long>(books(L"Count")), 0) << "no workbook is opened for it";
    }
    Obj s = newSheet();
    EXPECT_THROW(range(s, L"A1").set(L"HorizontalAlignment", _variant_t(short(99), VT_I2)), _com_error);
    EXPECT_THROW(range(s, L"A1")(L"NoSuchMember"), _com_error);
}

// A template written by another program: shared strings, numbers, a formula,
// formats, bold, a border of each weight, a merge, a width and a height.
void writeTemplate(const std::string& path) {
    lxw_workbook* wb = workbook_new(path.c_str());
    lxw_worksheet* form = workbook_add_worksheet(wb, "Wohnfläche");
    lxw_worksheet* other = workbook_add_worksheet(wb, "Zweite");
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_format* money = workbook_add_format(wb);
    format_set_num_format(money, "0.00");
    format_set_right(money, LXW_BORDER_MEDIUM);
    format_set_left(money, LXW_BORDER_THIN);
    format_set_bottom(money, LXW_BORDER_THICK);
    format_set_top(money, LXW_BORDER_HAIR);
    format_set_align(money, LXW_ALIGN_RIGHT);
    worksheet_write_string(form, 4, 1, "Lfd. Nr. Raum", bold);
    worksheet_write_number(form, 5, 8, 20.5, money);
    worksheet_write_formula_num(form, 6, 8, "=I6*2", money, 41.0);
    worksheet_merge_range(form, 0, 0, 0, 3, "Titel", bold);
    worksheet_set_column(form, 1, 1, 18.2, nullptr);
    worksheet_set_row(form, 2, 30.0, nullptr);
    worksheet_write_string(other, 0, 0, "B", nullptr);
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
}

TEST_F(Spreadsheet, TemplatesOpenAsNewUnnamedWorkbooksWithTheirContent) {
    writeTemplate(dir.native("Form.xlt"));
    Obj books = app.at(L"Workbooks");
    std::vector<_variant_t> args{_variant_t(dir.file("Form.xlt").c_str())};
    for (int i = 0; i < 14; ++i) args.push_back(vtMissing);
    Obj book(books(L"Open", kCall, args));
    EXPECT_EQ(book.text(L"Name"), L"Form1");
    EXPECT_EQ(book.text(L"Path"), L""); // a new workbook has no file yet
    Obj second(books(L"Open", kCall, {_variant_t(dir.file("Form.xlt").c_str())}));
    EXPECT_EQ(second.text(L"Name"), L"Form2");
    Obj s = book.at(L"Sheets").at(L"Item", {_variant_t(L"wohnfläche")});
    EXPECT_EQ(range(s, L"B5").text(L"Value"), L"Lfd. Nr. Raum");
    EXPECT_TRUE(static_cast<bool>(range(s, L"B5").at(L"Font")(L"Bold")));
    EXPECT_DOUBLE_EQ(static_cast<double>(range(s, L"I7")(L"Value")), 41.0);
    EXPECT_EQ(range(s, L"I7").text(L"Formula"), L"=I6*2");
    EXPECT_EQ(range(s, L"I6").text(L"NumberFormat"), L"0,00");
    EXPECT_EQ(static_cast<long>(range(s, L"I6")(L"HorizontalAlignment")), -4152);
    // The file keeps whole pixels: 18.2 characters are 132 pixels, read as 18.14.
    EXPECT_DOUBLE_EQ(static_cast<double>(range(s, L"B1")(L"ColumnWidth")), 18.14);
    EXPECT_DOUBLE_EQ(static_cast<double>(range(s, L"A3")(L"RowHeight")), 30.0);
    EXPECT_TRUE(static_cast<bool>(range(s, L"B1")(L"MergeCells")));
    auto weight = [&](long item) {
        return static_cast<long>(range(s, L"I6").at(L"Borders").at(L"Item", {_variant_t(item)})(L"Weight"));
    };
    EXPECT_EQ(weight(7), 2);
    EXPECT_EQ(weight(8), 1);
    EXPECT_EQ(weight(9), 4);
    EXPECT_EQ(weight(10), -4138);
    // Recalculated from the cells, not the cached result.
    range(s, L"I6").set(L"Value", _variant_t(1.5));
    EXPECT_DOUBLE_EQ(static_cast<double>(range(s, L"I7")(L"Value")), 3.0);
}

// One part of a saved package as text; empty when it is missing.
std::string packagePart(const std::string& path, const char* name) {
    std::string bytes;
    unzFile zip = unzOpen64(path.c_str());
    if (zip == nullptr) return bytes;
    if (unzLocateFile(zip, name, 0) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        char buffer[4096];
        for (int n; (n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, static_cast<size_t>(n));
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    return bytes;
}

// A text that wraps is broken at blanks into lines of its column's width, a character counted
// one and a half digits (so 20 to a line in a column 30 digits wide), and a row without a
// height of its own is saved as tall as its lines: "Wohnen und Essen mit" (20) / "offener Küche
// und" (17; " Zugang" would make 24) / "Zugang zur Terrasse" (19) are three lines, 3 x 15 =
// 45 pt. A short wrapped text, a long one that does not wrap and a row of its own height keep
// their heights; the wrap is kept in the file and read back from it.
TEST_F(Spreadsheet, AWrappedTextTakesTheRowsHeightOfItsLines) {
    Obj sheet = newSheet();
    range(sheet, L"B1").set(L"ColumnWidth", _variant_t(30.0));
    const wchar_t* const room = L"Wohnen und Essen mit offener Küche und Zugang zur Terrasse";
    const struct {
        const wchar_t* cell;
        const wchar_t* text;
        bool wrap;
        double height; // 0: the row keeps the default height
    } rows[] = {{L"B2", room, true, 0}, {L"B3", L"Bad", true, 0}, {L"B4", room, false, 0}, {L"B5", room, true, 30}};
    for (const auto& r : rows) {
        range(sheet, r.cell).set(L"Value", _variant_t(r.text));
        if (r.wrap) range(sheet, r.cell).set(L"WrapText", _variant_t(true));
        if (r.height > 0) range(sheet, r.cell).set(L"RowHeight", _variant_t(r.height));
    }
    EXPECT_TRUE(static_cast<bool>(range(sheet, L"B2")(L"WrapText")));
    EXPECT_FALSE(static_cast<bool>(range(sheet, L"B4")(L"WrapText")));
    Obj book = sheet.at(L"Parent");
    book(L"SaveAs", kCall, {_variant_t(dir.file("Wrapped.xlsx").c_str())});
    const std::string sheetXml = packagePart(dir.native("Wrapped.xlsx"), "xl/worksheets/sheet1.xml");
    const auto rowTag = [&](int r) {
        const size_t at = sheetXml.find("<row r=\"" + std::to_string(r) + "\"");
        return at == std::string::npos ? std::string() : sheetXml.substr(at, sheetXml.find('>', at) - at);
    };
    EXPECT_NE(rowTag(2).find("ht=\"45\" customHeight=\"1\""), std::string::npos) << rowTag(2);
    EXPECT_EQ(rowTag(3).find("ht="), std::string::npos) << rowTag(3);
    EXPECT_EQ(rowTag(4).find("ht="), std::string::npos) << rowTag(4);
    EXPECT_NE(rowTag(5).find("ht=\"30\""), std::string::npos) << rowTag(5);
    EXPECT_NE(packagePart(dir.native("Wrapped.xlsx"), "xl/styles.xml").find("wrapText=\"1\""), std::string::npos);
    Obj again(app.at(L"Workbooks")(L"Open", kCall, {_variant_t(dir.file("Wrapped.xlsx").c_str())}));
    Obj first = again.at(L"Sheets").at(L"Item", {_variant_t(1L)});
    EXPECT_TRUE(static_cast<bool>(range(first, L"B2")(L"WrapText")));
    EXPECT_FALSE(static_cast<bool>(range(first, L"B4")(L"WrapText")));
}

TEST_F(Spreadsheet, PageSetupPrintsItsAreaFittedToPagesAndKeepsItThroughTheFile) {
    Obj sheet = newSheet();
    Obj page = sheet.at(L"PageSetup");
    EXPECT_EQ(page.text(L"PrintArea"), L"");
    EXPECT_EQ(static_cast<long>(page(L"Orientation")), 1L);
    EXPECT_EQ(static_cast<long>(page(L"Zoom")), 100L);
    EXPECT_EQ(static_cast<long>(page(L"PaperSize")), 9L) << "A4 unless set";
    range(sheet, L"L30").set(L"Value", _variant_t(1.5));
    page.set(L"PrintArea", _variant_t(L"A:L"));
    page.set(L"Orientation", _variant_t(2L));
    page.set(L"Zoom", _variant_t(false));
    page.set(L"FitToPagesWide", _variant_t(1L));
    page.set(L"FitToPagesTall", _variant_t(false));
    page.set(L"PaperSize", _variant_t(9L));
    EXPECT_EQ(page.text(L"PrintTitleRows"), L"") << "no rows repeated unless set";
    page.set(L"PrintTitleRows", _variant_t(L"1:7"));
    Obj book = sheet.at(L"Parent");
    Obj second(book.at(L"Sheets")(L"Add", kCall, {vtMissing, _variant_t(sheet.get())}));
    second.at(L"PageSetup").set(L"PrintArea", _variant_t(L"B2:D9"));
    // A refused value leaves the setup as it was.
    const struct {
        const wchar_t* member;
        _variant_t value;
    } refused[] = {{L"Orientation", _variant_t(3L)},
                   {L"Zoom", _variant_t(50L)},
                   {L"FitToPagesWide", _variant_t(-1L)},
                   {L"PrintArea", _variant_t(L"A0")},
                   {L"PaperSize", _variant_t(0L)},
                   {L"PaperSize", _variant_t(256L)},
                   {L"PrintTitleRows", _variant_t(L"$0:$2")},
                   {L"PrintTitleRows", _variant_t(L"$5:$2")},
                   {L"PrintTitleRows", _variant_t(L"A1")}};
    for (const auto& r : refused) {
        SCOPED_TRACE(kv::toUtf8(r.member));
        EXPECT_EQ(raised([&] { page.set(r.member, r.value); }).Error(), KV_HR(0x800A03EC));
    }
    EXPECT_EQ(page.text(L"PrintArea"), L"$A:$L");
    EXPECT_EQ(page.text(L"PrintTitleRows"), L"$1:$7");
    EXPECT_EQ(static_cast<long>(page(L"Orientation")), 2L);
    EXPECT_FALSE(static_cast<bool>(page(L"Zoom")));
    EXPECT_EQ(static_cast<long>(page(L"FitToPagesWide")), 1L);
    EXPECT_FALSE(static_cast<bool>(page(L"FitToPagesTall")));

    // The file holds the area as the sheet's defined name and the fit in the sheet part.
    book(L"SaveAs", kCall, {_variant_t(dir.file("Paged.xlsx").c_str())});
    const std::string workbookXml = packagePart(dir.native("Paged.xlsx"), "xl/workbook.xml");
    EXPECT_NE(workbookXml.find("<definedName name=\"_xlnm.Print_Area\" localSheetId=\"0\">Sheet1!$A:$L</definedName>"),
              std::string::npos)
        << workbookXml;
    EXPECT_NE(
        workbookXml.find("<definedName name=\"_xlnm.Print_Titles\" localSheetId=\"0\">Sheet1!$1:$7</definedName>"),
        std::string::npos)
        << workbookXml;
    const std::string sheetXml = packagePart(dir.native("Paged.xlsx"), "xl/worksheets/sheet1.xml");
    EXPECT_NE(sheetXml.find("<pageSetUpPr fitToPage=\"1\"/>"), std::string::npos) << sheetXml;
    EXPECT_NE(sheetXml.find("<pageSetup paperSize=\"9\" fitToHeight=\"0\" orientation=\"landscape\"/>"),
              std::string::npos)
        << sheetXml;

    // Read back from the file, and kept by a copy of the sheet.
    Obj again(app.at(L"Workbooks")(L"Open", kCall, {_variant_t(dir.file("Paged.xlsx").c_str())}));
    Obj first = again.at(L"Sheets").at(L"Item", {_variant_t(1L)});
    first(L"Copy", kCall, {vtMissing, _variant_t(first.get())});
    Obj copied = again.at(L"Sheets").at(L"Item", {_variant_t(2L)});
    for (const Obj& s : {first, copied}) {
        Obj p = s.at(L"PageSetup");
        EXPECT_EQ(p.text(L"PrintArea"), L"$A:$L");
        EXPECT_EQ(static_cast<long>(p(L"Orientation")), 2L);
        EXPECT_FALSE(static_cast<bool>(p(L"Zoom")));
        EXPECT_EQ(static_cast<long>(p(L"FitToPagesWide")), 1L);
        EXPECT_FALSE(static_cast<bool>(p(L"FitToPagesTall")));
        EXPECT_EQ(static_cast<long>(p(L"PaperSize")), 9L);
        EXPECT_EQ(p.text(L"PrintTitleRows"), L"$1:$7");
    }
    Obj unfitted = again.at(L"Sheets").at(L"Item", {_variant_t(3L)}).at(L"PageSetup");
    EXPECT_EQ(unfitted.text(L"PrintArea"), L"$B$2:$D$9");
    EXPECT_EQ(static_cast<long>(unfitted(L"Orientation")), 1L);
    EXPECT_EQ(static_cast<long>(unfitted(L"Zoom")), 100L);
}

TEST_F(Spreadsheet, SavedNumbersKeepFifteenSignificantDigits) {
    Obj book(app.at(L"Workbooks")(L"Add", kCall));
    Obj s = book.at(L"Sheets").at(L"Item", {_variant_t(1L)});
    range(s, L"A1").set(L"Value", _variant_t(29.25999999999999));
    range(s, L"A2").set(L"Value", _variant_t(2.0 / 3));
    range(s, L"A3").set(L"Value", _variant_t(L"=0.1*3")); // a cached result with binary noise
    range(s, L"A4").set(L"Value", _variant_t(-1.0 / 3));
    std::vector<std::string> written = testkit::saveWorkbooks(dir.native("out"));
    ASSERT_EQ(written.size(), 1u);
    // The file holds the numbers the user sees, read back exactly.
    Obj again(app.at(L"Workbooks")(L"Open", kCall, {_variant_t(kv::WinPath::toWindows(written[0]).c_str())}));
    Obj s2 = again.at(L"Sheets").at(L"Item", {_variant_t(1L)});
    EXPECT_EQ(static_cast<double>(range(s2, L"A1")(L"Value")), 29.26);
    EXPECT_EQ(static_cast<double>(range(s2, L"A2")(L"Value")), 0.666666666666667);
    EXPECT_EQ(static_cast<double>(range(s2, L"A4")(L"Value")), -0.333333333333333);
    if (testkit::openpyxlPython().empty())
        GTEST_SKIP() << "python3-openpyxl is not installed (scripts/install-deps.sh)";
    // The cached formula result as another program reads it (no recalculation).
    const std::string got = testkit::readXlsx(written[0], R"(
cached = openpyxl.load_workbook(sys.argv[1], data_only=True).worksheets[0]
print(repr(cached['A1'].value), repr(cached['A3'].value))
)");
    EXPECT_EQ(got, "29.26 0.3\n");
}

TEST_F(Spreadsheet, SavedNumbersAreTheirShortestTextInTheFile) {
    Obj book(app.at(L"Workbooks")(L"Add", kCall));
    Obj s = book.at(L"Sheets").at(L"Item", {_variant_t(1L)});
    // 16 digits of these print as 85.48999999999999 and 65.52800000000001.
    range(s, L"A1").set(L"Value", _variant_t(85.49));
    range(s, L"A2").set(L"Value", _variant_t(65.528));
    range(s, L"A3").set(L"Value", _variant_t(L"=A1+A2"));
    // A text that looks like a number stays as typed.
    range(s, L"A4").set(L"NumberFormat", _variant_t(L"@"));
    range(s, L"A4").set(L"Value", _variant_t(L"1.50"));
    range(s, L"A5").set(L"Value", _variant_t(3.0));
    std::vector<std::string> written = testkit::saveWorkbooks(dir.native("out"));
    ASSERT_EQ(written.size(), 1u);
    const std::string command =
        "python3 -c 'import sys, zipfile, re; x = zipfile.ZipFile(sys.argv[1]).read(\"xl/"
        "worksheets/sheet1.xml\").decode(); print(\" \".join(re.findall(r\"<v>([^<]*)</v>\", x)))' '" +
        written[0] + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[512] = {0};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    ASSERT_EQ(pclose(pipe), 0);
    ASSERT_TRUE(read);
    // A1, A2, the cached sum, the shared-string index of A4, A5.
    EXPECT_STREQ(line, "85.49 65.528 151.018 0 3\n");
    // And the workbook reads back with the same numbers.
    Obj again(app.at(L"Workbooks")(L"Open", kCall, {_variant_t(kv::WinPath::toWindows(written[0]).c_str())}));
    Obj s2 = again.at(L"Sheets").at(L"Item", {_variant_t(1L)});
    EXPECT_EQ(static_cast<double>(range(s2, L"A1")(L"Value")), 85.49);
    EXPECT_EQ(range(s2, L"A4").text(L"Value"), L"1.50");
}

TEST_F(Spreadsheet, SavedWorkbooksReadBackAsRealFiles) {
    writeTemplate(dir.native("Form.xlt"));
    Obj book(app.at(L"Workbooks")(L"Open", kCall, {_variant_t(dir.file("Form.xlt").c_str())}));
    Obj s = book.at(L"Sheets").at(L"Item", {_variant_t(1L)});
    range(s, L"C10").set(L"NumberFormat", _variant_t(L"0,00"));
    range(s, L"C10").set(L"Value", _variant_t(L"=ROUND(I6/3;2)"));
    range(s, L"D10").set(L"Value", _variant_t(L"Größe"));
    range(s, L"D10").at(L"Font").set(L"Bold", _variant_t(true));
    range(s, L"E10")(L"AddComment", kCall, {_variant_t(L"Hinweis")});
    std::vector<std::string> written = testkit::saveWorkbooks(dir.native("out"));
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0], dir.native("out/Form1.xlsx"));
    std::ifstream dumpFile(dir.native("out/Form1.txt"));
    std::stringstream dump;
    dump << dumpFile.rdbuf();
    EXPECT_NE(dump.str().find("Wohnfläche!C10 = 6.83 {=ROUND(I6/3,2)} [0.00]"), std::string::npos) << dump.str();
    EXPECT_NE(dump.str().find("Wohnfläche!A1:D1 merged"), std::string::npos);

    // The file opens again in the application with the same content.
    Obj again(app.at(L"Workbooks")(L"Open", kCall, {_variant_t(kv::WinPath::toWindows(written[0]).c_str())}));
    EXPECT_EQ(again.text(L"Name"), L"Form1.xlsx");
    Obj s2 = again.at(L"Sheets").at(L"Item", {_variant_t(1L)});
    EXPECT_EQ(range(s2, L"D10").text(L"Value"), L"Größe");
    EXPECT_DOUBLE_EQ(static_cast<double>(range(s2, L"C10")(L"Value")), 6.83);

    if (testkit::openpyxlPython().empty())
        GTEST_SKIP() << "python3-openpyxl is not installed (scripts/install-deps.sh)";
    const std::string got = testkit::readXlsx(written[0], R"(
ws = wb['Wohnfläche']
print(ws['C10'].value, ws['C10'].number_format)
print(ws['D10'].value, ws['D10'].font.b)
print(ws['I6'].value, ws['I6'].border.right.style, ws['I6'].border.bottom.style, ws['I6'].alignment.horizontal)
print(ws.merged_cells.ranges[0].coord if hasattr(ws.merged_cells, 'ranges') else '')
print(round(ws.column_dimensions['B'].width, 2), ws.row_dimensions[3].height)
print(ws['E10'].comment.text if ws['E10'].comment else None)
print(wb.sheetnames)
)");
    EXPECT_EQ(got, "=ROUND(I6/3,2) 0.00\n"
                   "Größe True\n"
                   "20.5 medium thick right\n"
                   "A1:D1\n"
                   "18.86 30.0\n"
                   "Hinweis\n"
                   "['Wohnfläche', 'Zweite']\n");
}

// A 3 x 2 bitmap of 24 bits, bottom-up.
void writeBmp(const std::string& path) {
    const int w = 3, h = 2, stride = 12;
    std::vector<unsigned char> b(54 + stride * h, 0);
    b[0] = 'B', b[1] = 'M';
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    put32(2, static_cast<uint32_t>(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    b[26] = 1;
    b[28] = 24;
    b[54] = 255; // the first pixel of the bottom row is blue
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<long>(b.size()));
}

TEST_F(Spreadsheet, PicturesFromBitmapsAndMetafilesArePlacedAndSaved) {
    writeBmp(dir.native("room.bmp"));
    // A metafile as the room sketches are written: a framed 128 x 128 drawing.
    RECT frame{0, 0, 128, 128};
    HDC rec = CreateEnhMetaFileW(nullptr, nullptr, &frame, L"sketch");
    Rectangle(rec, 10, 10, 100, 60);
    HENHMETAFILE emf = CloseEnhMetaFile(rec);
    const UINT size = GetWinMetaFileBits(emf, 0, nullptr, MM_ANISOTROPIC, nullptr);
    std::vector<BYTE> wmf(size);
    ASSERT_EQ(GetWinMetaFileBits(emf, size, wmf.data(), MM_ANISOTROPIC, nullptr), size);
    DeleteEnhMetaFile(emf);
    std::ofstream(dir.native("room.wmf"), std::ios::binary).write(reinterpret_cast<const char*>(wmf.data()), size);

    Obj s = newSheet();
    Obj shape(s.at(L"Shapes")(L"AddPicture", kCall,
                              {_variant_t(dir.file("room.wmf").c_str()), _variant_t(0L), _variant_t(-1L),
                               _variant_t(50.0f), _variant_t(32.0f), _variant_t(95.0f), _variant_t(95.0f)}));
    EXPECT_DOUBLE_EQ(static_cast<double>(shape(L"Height")), 95.0);
    shape.set(L"Top", _variant_t(17.0));
    EXPECT_DOUBLE_EQ(static_cast<double>(shape(L"Top")), 17.0);
    Obj picture(
        s.at(L"Pictures", {vtMissing})(L"Insert", kCall, {_variant_t(dir.file("room.bmp").c_str()), vtMissing}));
    EXPECT_DOUBLE_EQ(static_cast<double>(picture(L"Width")), 3 * 0.75); // its own size
    EXPECT_EQ(static_cast<long>(s.at(L"Shapes")(L"Count")), 2);
    EXPECT_THROW(s.at(L"Shapes")(L"AddPicture", kCall, {_variant_t(dir.file("none.bmp").c_str())}), _com_error);
    std::ofstream(dir.native("bad.bmp")) << "BM short";
    EXPECT_THROW(s.at(L"Pictures", {vtMissing})(L"Insert", kCall, {_variant_t(dir.file("bad.bmp").c_str())}),
                 _com_error);
    // Rows inserted above a picture move it down; rows removed above move it back.
    range(s, L"A1:A2").at(L"EntireRow")(L"Insert", kCall);
    EXPECT_DOUBLE_EQ(static_cast<double>(shape(L"Top")), 47.0);
    EXPECT_DOUBLE_EQ(static_cast<double>(picture(L"Top")), 30.0);
    range(s, L"A1:A2").at(L"EntireRow")(L"Delete", kCall);
    const std::wstring dump = xlauto::dumpOpenWorkbooks();
    // Left 50 lies in column B (A is 48 points wide), top 17 in row 2.
    EXPECT_NE(dump.find(L"Sheet1!B2 picture \"Picture 1\" at 50,17 size 95x95 (128x128 px)"), std::wstring::npos)
        << kv::toUtf8(dump);
    EXPECT_NE(dump.find(L"Sheet1!A1 picture \"Picture 2\" at 0,0 size 2.25x1.5 (3x2 px)"), std::wstring::npos);
    std::vector<std::string> written = testkit::saveWorkbooks(dir.native("out"));
    ASSERT_EQ(written.size(), 1u);
    if (testkit::openpyxlPython().empty())
        GTEST_SKIP() << "python3-openpyxl is not installed (scripts/install-deps.sh)";
    // openpyxl keeps no pictures of a file it reads, so the package is looked at directly.
    const std::string got = testkit::readXlsx(written[0], R"(
import struct, zipfile, zlib
package = zipfile.ZipFile(sys.argv[1])
names = sorted(n for n in package.namelist() if n.startswith('xl/media/'))
print(names)
# The sketch's pixels: decode the PNG (8-bit RGBA) and look at the rectangle's edge and a corner.
data = package.read(names[0])
pos, idat, width, height = 8, b'', 0, 0
while pos < len(data):
    length, kind = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if kind == b'IHDR':
        width, height = struct.unpack('>II', body[:8])
    elif kind == b'IDAT':
        idat += body
    pos += 12 + length
raw, stride, rows, prev = zlib.decompress(idat), width * 4, [], bytearray(width * 4)
for y in range(height):
    f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - 4] if i >= 4 else 0
        b, c = prev[i], (prev[i - 4] if i >= 4 else 0)
        p = a + b - c
        pred = [0, a, b, (a + b) // 2, a if abs(p - a) <= abs(p - b) and abs(p - a) <= abs(p - c) else (b if abs(p - b) <= abs(p - c) else c)][f]
        line[i] = (line[i] + pred) & 255
    rows.append(line)
    prev = line
pixel = lambda x, y: tuple(rows[y][4 * x:4 * x + 3])
print(width, height, pixel(10, 30), pixel(120, 120))
)");
    EXPECT_EQ(got, "['xl/media/image1.png', 'xl/media/image2.png']\n128 128 (0, 0, 0) (255, 255, 255)\n");
}

TEST_F(Spreadsheet, ShippedAreaTemplatesCarryTheirSheetsAndMarkersPerLanguage) {
    const char* product = std::getenv("KORVEX_PRODUCT_DIR");
    if (product == nullptr) GTEST_SKIP() << "KORVEX_PRODUCT_DIR is not set";
    struct Case {
        std::string file;
        const wchar_t* sheet;
        const wchar_t* area;
        const wchar_t* marker;
        long row;
    };
    const std::string folder = std::string(product) + "/Projects/V+U Veredevozuri/";
    const std::string english = std::string(product) + "/Templates/en-US/Projects/V+U Veredevozuri/";
    const Case cases[] = {
        {folder + "F II BV/Wohnflaeche_WoFlV.xlt", L"Wohnfläche WoFlV", L"B1:B100", L"Raumbezeichnung", 5},
        {english + "F II BV/Wohnflaeche_WoFlV.xlt", L"Living area WoFlV", L"B1:B100", L"Room", 5},
        {folder + "F II BV/Wohnflaeche_Berechnung.xlt", L"Wohnflächenberechnung", L"B1:B100", L"Raumbezeichnung", 5},
        {folder + "F II BV/Wohnflaeche_II_BV.xlt", L"Wohnfläche II. BV gekürzt", L"A1:A100", L"Raum-Nr.", 8},
        {folder + "F DIN277 NGF/DIN277_NGF.xlt", L"Netto-Raumfläche 2016", L"A1:A100", L"Zeichnung:", 3},
        {folder + "F DIN277 BGF/DIN277_BGF.xlt", L"BGF Anteile", L"A1:A100", L"Zeichnung:", 4},
        {folder + "F BRI/BRI.xlt", L"Brutto-Rauminhalt", L"A1:A100", L"Zeichnung:", 3},
        {folder + "F Tabellenspalten/Tabellenspalten.xlt", L"Raumgruppen", L"A1:A100", L"Raum-Nr.", 5},
    };
    Obj books = app.at(L"Workbooks");
    for (const Case& c : cases) {
        Obj book(books(L"Open", kCall, {_variant_t(kv::WinPath::toWindows(c.file).c_str())}));
        Obj sheet = book.at(L"Sheets").at(L"Item", {_variant_t(c.sheet)});
        Obj found(range(sheet, c.area)(
            L"Find", kCall, {_variant_t(c.marker), vtMissing, vtMissing, vtMissing, vtMissing, _variant_t(1L)}));
        ASSERT_TRUE(found) << c.file;
        EXPECT_EQ(static_cast<long>(found(L"Row")), c.row) << c.file;
    }
    // The living-area form: 16 framed rows below the marker, the J column's edge medium.
    Obj form(books(L"Open", kCall, {_variant_t(kv::WinPath::toWindows(cases[0].file).c_str())}));
    Obj s = form.at(L"Sheets").at(L"Item", {_variant_t(1L)});
    EXPECT_EQ(static_cast<long>(range(s, L"J5").at(L"Borders").at(L"Item", {_variant_t(7L)})(L"Weight")), -4138);
    EXPECT_EQ(static_cast<long>(range(s, L"A21")(L"Value")), 16);
    Obj empty(range(s, L"B6:B100")(L"Find", kCall,
                                   {_variant_t(L""), vtMissing, vtMissing, vtMissing, vtMissing, _variant_t(1L)}));
    EXPECT_EQ(static_cast<long>(empty(L"Row")), 22);
    EXPECT_EQ(static_cast<long>(Obj(books.at(L"Item", {_variant_t(4L)}).at(L"Sheets"))(L"Count")), 2); // II. BV
}

// The gross-floor-area and gross-volume forms: every column group the form fills is titled
// with its area and its sectors as the form's DIN 277 edition names them (R and S in 2016,
// a, b and c before), on the form and on the shares sheet, whose values take every second column.
TEST_F(Spreadsheet, ShippedGrossFormsTitleEveryColumnGroupAsTheirEditionNamesIt) {
    const char* product = std::getenv("KORVEX_PRODUCT_DIR");
    if (product == nullptr) GTEST_SKIP() << "KORVEX_PRODUCT_DIR is not set";
    const std::string folder = std::string(product) + "/Projects/V+U Veredevozuri/";
    const struct {
        std::string file;
        long sheet;
        const wchar_t* cell;
        const wchar_t* text;
    } cases[] = {
        {"F DIN277_2016 BGF/DIN277_2016_BGF.xlt", 1, L"D6", L"NRF (Netto-Raumfläche)"},
        {"F DIN277_2016 BGF/DIN277_2016_BGF.xlt", 1, L"D7", L"R"},
        {"F DIN277_2016 BGF/DIN277_2016_BGF.xlt", 1, L"E7", L"S"},
        {"F DIN277_2016 BGF/DIN277_2016_BGF.xlt", 1, L"F7", L"Summe"},
        {"F DIN277_2016 BGF/DIN277_2016_BGF.xlt", 1, L"G6", L"KGF (Konstruktions-Grundfläche)"},
        {"F DIN277_2016 BGF/DIN277_2016_BGF.xlt", 1, L"J6", L"BGF (Brutto-Grundfläche)"},
        {"F DIN277_2016 BGF/DIN277_2016_BGF.xlt", 1, L"L7", L"Summe"},
        {"F DIN277_2016 BGF/DIN277_2016_BGF.xlt", 2, L"B7", L"R"},
        {"F DIN277_2016 BGF/DIN277_2016_BGF.xlt", 2, L"H6", L"KGF (Konstruktions-Grundfläche)"},
        {"F DIN277_2016 BGF/DIN277_2016_BGF.xlt", 2, L"R7", L"Summe"},
        {"F DIN277 BGF/DIN277_BGF.xlt", 1, L"D6", L"NGF (Netto-Grundfläche)"},
        {"F DIN277 BGF/DIN277_BGF.xlt", 1, L"F7", L"c"},
        {"F DIN277 BGF/DIN277_BGF.xlt", 1, L"H6", L"KGF (Konstruktions-Grundfläche)"},
        {"F DIN277 BGF/DIN277_BGF.xlt", 1, L"O7", L"Summe"},
        {"F DIN277 BGF/DIN277_BGF.xlt", 2, L"X7", L"Summe"},
        {"F DIN277_2016 BRI/DIN277_2016_BRI.xlt", 1, L"E6", L"Putz"},
        {"F DIN277_2016 BRI/DIN277_2016_BRI.xlt", 1, L"F6", L"Putz nach"},
        {"F DIN277_2016 BRI/DIN277_2016_BRI.xlt", 1, L"I7", L"S"},
        {"F DIN277_2016 BRI/DIN277_2016_BRI.xlt", 1, L"J7", L"Summe"},
        {"F BRI/BRI.xlt", 1, L"J7", L"c"},
        {"F BRI/BRI.xlt", 1, L"K7", L"Summe"},
    };
    Obj books = app.at(L"Workbooks");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + " sheet " + std::to_string(c.sheet) + " " + kv::toUtf8(c.cell));
        Obj book(books(L"Open", kCall, {_variant_t(kv::WinPath::toWindows(folder + c.file).c_str())}));
        Obj sheet = book.at(L"Sheets").at(L"Item", {_variant_t(c.sheet)});
        const _variant_t value = range(sheet, c.cell)(L"Value");
        ASSERT_EQ(value.vt, VT_BSTR);
        EXPECT_EQ(std::wstring(value.bstrVal), c.text);
        book(L"Close", kCall, {_variant_t(false)});
    }
}

TEST_F(Spreadsheet, ShippedDin277FormsPrintLandscapeOnePageWide) {
    const char* product = std::getenv("KORVEX_PRODUCT_DIR");
    if (product == nullptr) GTEST_SKIP() << "KORVEX_PRODUCT_DIR is not set";
    const std::string folder = std::string(product) + "/Projects/V+U Veredevozuri/";
    const struct {
        std::string file;
        long sheet;
        const wchar_t* area; // the columns the form's writer fills
    } cases[] = {
        {"F DIN277_2016 BGF/DIN277_2016_BGF.xlt", 1, L"$A:$L"},
        {"F DIN277_2016 BGF/DIN277_2016_BGF.xlt", 2, L"$A:$S"},
        {"F DIN277 NGF/DIN277_NGF.xlt", 3, L"$A:$L"},
        {"F DIN277 NGF/DIN277_NGF.xlt", 4, L"$A:$L"},
        {"F DIN277_2016 BRI/DIN277_2016_BRI.xlt", 1, L"$A:$J"},
        // The older forms have a third category per kind: one value column more per group (BGF
        // D to O, its shares B to Y, the volume A to K) and, the room sketch included, NGF A to M.
        {"F DIN277 NGF/DIN277_NGF.xlt", 1, L"$A:$M"},
        {"F DIN277 NGF/DIN277_NGF.xlt", 2, L"$A:$M"},
        {"F DIN277 BGF/DIN277_BGF.xlt", 1, L"$A:$O"},
        {"F DIN277 BGF/DIN277_BGF.xlt", 2, L"$A:$Y"},
        {"F BRI/BRI.xlt", 1, L"$A:$K"},
    };
    Obj books = app.at(L"Workbooks");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + " sheet " + std::to_string(c.sheet));
        Obj book(books(L"Open", kCall, {_variant_t(kv::WinPath::toWindows(folder + c.file).c_str())}));
        Obj page = book.at(L"Sheets").at(L"Item", {_variant_t(c.sheet)}).at(L"PageSetup");
        EXPECT_EQ(page.text(L"PrintArea"), c.area);
        EXPECT_EQ(static_cast<long>(page(L"Orientation")), 2L);
        EXPECT_FALSE(static_cast<bool>(page(L"Zoom")));
        EXPECT_EQ(static_cast<long>(page(L"FitToPagesWide")), 1L);
        EXPECT_FALSE(static_cast<bool>(page(L"FitToPagesTall")));
        book(L"Close", kCall, {_variant_t(false)});
    }
}

TEST_F(Spreadsheet, CloseSavesOnlyWhenAskedCommentsClearAndQuitEndsTheApplication) {
    Obj books = app.at(L"Workbooks");
    Obj kept(books(L"Add", kCall));
    Obj s = kept.at(L"ActiveSheet");
    range(s, L"A1")(L"AddComment", kCall, {_variant_t(L"Notiz")});
    EXPECT_THROW(range(s, L"A1")(L"AddComment", kCall, {_variant_t(L"zweite")}), _com_error);
    range(s, L"A1:Z2000")(L"ClearComments", kCall);
    EXPECT_EQ(xlauto::dumpOpenWorkbooks().find(L"note"), std::wstring::npos);
    range(s, L"B2").set(L"Value", _variant_t(1.0));
    kept(L"Close", kCall, {_variant_t(true), _variant_t(dir.file("kept.xlsx").c_str()), vtMissing});
    std::ifstream saved(dir.native("kept.xlsx"));
    EXPECT_TRUE(saved.good());
    Obj dropped(books(L"Add", kCall));
    EXPECT_THROW(dropped(L"Close", kCall, {_variant_t(true)}), _com_error); // no file name to save under
    dropped(L"Close", kCall, {_variant_t(false)});
    EXPECT_EQ(static_cast<long>(books(L"Count")), 0);
    EXPECT_THROW(dropped(L"Sheets"), _com_error); // a closed workbook answers no more

    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(L"Excel.Application", &clsid), S_OK);
    app(L"Quit", kCall);
    IUnknown* running = nullptr;
    EXPECT_EQ(GetActiveObject(clsid, nullptr, &running), MK_E_UNAVAILABLE);
    EXPECT_TRUE(xlauto::openWorkbookNames().empty());
}

} // namespace

namespace {

TEST_F(Spreadsheet, FramesFormattingMembersAndIncompleteReferences) {
    Obj s = newSheet();
    // BorderAround frames the outer edges only.
    range(s, L"b2:c3")(L"BorderAround", kCall, {_variant_t(short(1)), _variant_t(2L), _variant_t(-4105L), vtMissing});
    auto edge = [&](const wchar_t* cell, long index) {
        return static_cast<long>(range(s, cell).at(L"Borders").at(L"Item", {_variant_t(index)})(L"LineStyle"));
    };
    EXPECT_EQ(edge(L"B2", 8), 1L);
    EXPECT_EQ(edge(L"C3", 10), 1L);
    EXPECT_EQ(edge(L"B2", 10), -4142L) << "no inner edge";
    // Stored members read back their defaults and what was put.
    Obj font = range(s, L"A1").at(L"Font");
    EXPECT_EQ(font.text(L"Name"), L"Arial");
    font.set(L"Italic", _variant_t(true));
    range(s, L"A1").at(L"Interior").set(L"ColorIndex", _variant_t(6L));
    EXPECT_TRUE(static_cast<bool>(range(s, L"a1").at(L"Font")(L"Italic")));
    EXPECT_EQ(static_cast<long>(range(s, L"A1").at(L"Interior")(L"ColorIndex")), 6L);
    EXPECT_EQ(static_cast<long>(range(s, L"A1")(L"VerticalAlignment")), -4107L);
    EXPECT_EQ(kvcom::dispIdOfName(range(s, L"A1").get(), L"BorderAround"), 0x42B);
    for (const wchar_t* bad : {L"1", L"a0", L":b1"}) {
        const _com_error e = raised([&] { range(s, bad); });
        EXPECT_TRUE(FAILED(e.Error())) << bad;
    }
}

// The description of a package is the Dublin Core description of its core
// properties, whatever the file is called; anything else answers none.
TEST(PackageDescription, CorePropertiesDescriptionOrNone) {
    testkit::TempDir dir{"xldesc"};
    auto book = [&](const char* name, const char* comments) {
        lxw_workbook* wb = workbook_new(dir.native(name).c_str());
        (void)workbook_add_worksheet(wb, "Blatt");
        lxw_doc_properties properties = {};
        properties.title = const_cast<char*>("Raumbuch");
        properties.comments = const_cast<char*>(comments);
        (void)workbook_set_properties(wb, &properties);
        ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    };
    book("Raumbuch.xlt", "Raumbuch für Fläche & Volumen");
    book("ohne.XLT", nullptr);
    std::ofstream(dir.native("notes.xlt")) << "no package";
    const struct {
        const char* name;
        bool found;
        std::wstring description;
    } cases[] = {
        {"Raumbuch.xlt", true, L"Raumbuch f\u00fcr Fl\u00e4che & Volumen"},
        {"ohne.XLT", false, L""},  // core properties without a description
        {"notes.xlt", false, L""}, // no package
        {"missing.xlt", false, L""},
    };
    for (const auto& c : cases) {
        std::wstring description = L"stale";
        EXPECT_EQ(xlauto::packageDescription(dir.native(c.name), description), c.found) << c.name;
        EXPECT_EQ(description, c.description) << c.name;
    }
}

} // namespace

namespace {

// The tops of rows and the cells and offsets of pictures the way they were first worked out:
// the tops as the rows' default heights plus each height's difference, added row by row; a
// picture's row by walking the rows from the first, taking off each row's height in pixels.
struct PlainRows {
    std::map<int, double> heights;
    double top(int r) const {
        double y = (r - 1) * 15.0;
        for (const auto& [row, h] : heights)
            if (row < r) y += h - 15.0;
        return y;
    }
    double height(int r) const {
        const auto it = heights.find(r);
        return it == heights.end() ? 15.0 : it->second;
    }
    void anchor(double topPt, int& row, double& y) const {
        y = topPt / 0.75;
        row = 1;
        while (row < 1048576 && height(row) / 0.75 <= y) y -= height(row) / 0.75, ++row;
    }
};

// The row and the vertical offset in pixels the dump gives for picture `name`.
bool dumpedAnchor(const std::wstring& dump, const std::wstring& name, int& row, int& dy) {
    const size_t at = dump.find(L" picture \"" + name + L"\"");
    if (at == std::wstring::npos) return false;
    const size_t line = dump.rfind(L'\n', at) + 1;
    const size_t bang = dump.find(L'!', line);
    size_t digits = bang + 1;
    while (digits < at && !std::iswdigit(dump[digits])) ++digits;
    row = std::stoi(dump.substr(digits, at - digits));
    const size_t offset = dump.find(L" offset ", at);
    const size_t comma = dump.find(L',', offset);
    dy = std::stoi(dump.substr(comma + 1));
    return true;
}

// Row tops and picture anchors against the plain walks, on a sheet of pixel-aligned heights
// (multiples of 0.75 points, rows of no height among them), where every figure is to be the
// same to the bit, and on one of room-sketch heights (87⅓ points and so on), where the tops are
// the same within rounding and each picture is in the same row at the same offset; a picture
// put at the top of a row lies in that row at offset 0.
TEST_F(Spreadsheet, PicturesLandInTheRowsTheirTopsFallIn) {
    writeBmp(dir.native("room.bmp"));
    const struct {
        const char* name;
        bool aligned;
    } cases[] = {{"pixel-aligned heights", true}, {"room-sketch heights", false}};
    const double alignedHeights[] = {30.75, 0.0, 7.5, 45.0, 22.5, 409.5 - 0.75, 15.75};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Obj s = newSheet();
        PlainRows plain;
        for (int r = 3, k = 0; r <= 300; r += 2 + k % 3, ++k) {
            const double h = c.aligned ? alignedHeights[k % 7] : 87.0 + 1.0 / 3.0 + 0.37 * k;
            range(s, (L"A" + std::to_wstring(r)).c_str()).set(L"RowHeight", _variant_t(h));
            plain.heights[r] = h;
        }
        std::vector<std::pair<std::wstring, double>> pictures; // name, top
        std::vector<int> atRowTop;
        int n = 0;
        for (int r = 1; r <= 310; r += 7) {
            const double top = static_cast<double>(range(s, (L"A" + std::to_wstring(r)).c_str())(L"Top"));
            if (c.aligned) EXPECT_EQ(top, plain.top(r)) << "row " << r;
            else EXPECT_NEAR(top, plain.top(r), 1e-9 * (1.0 + plain.top(r))) << "row " << r;
            for (double offset : {0.0, 0.75, 4.2, 13.9}) {
                // A picture's place is given in single precision, as the outputs give it.
                const float at = static_cast<float>(top + offset);
                (void)s.at(L"Shapes")(L"AddPicture", kCall,
                                      {_variant_t(dir.file("room.bmp").c_str()), _variant_t(0L), _variant_t(-1L),
                                       _variant_t(10.0f), _variant_t(at), _variant_t(2.25f), _variant_t(1.5f)});
                pictures.push_back({L"Picture " + std::to_wstring(++n), static_cast<double>(at)});
                atRowTop.push_back(offset == 0.0 && plain.height(r) > 0.0 && at == top ? r : 0);
            }
        }
        // The dump of the workbook of this case, the last one opened.
        const std::wstring all = xlauto::dumpOpenWorkbooks();
        const size_t last = all.rfind(L"workbook ");
        const std::wstring dump = last == std::wstring::npos ? all : all.substr(last);
        int compared = 0;
        for (size_t i = 0; i < pictures.size(); ++i) {
            int row = 0, dy = 0;
            ASSERT_TRUE(dumpedAnchor(dump, pictures[i].first, row, dy)) << kv::toUtf8(pictures[i].first);
            if (atRowTop[i] != 0) {
                EXPECT_EQ(row, atRowTop[i]) << kv::toUtf8(pictures[i].first);
                EXPECT_EQ(dy, 0) << kv::toUtf8(pictures[i].first);
                continue;
            }
            int plainRow = 0;
            double y = 0.0;
            plain.anchor(pictures[i].second, plainRow, y);
            // Off the exact edges of rows and half pixels, where rounding alone could decide.
            const double h = plain.height(plainRow) / 0.75;
            if (!c.aligned && (y < 1e-6 || h - y < 1e-6 || std::fabs(y - std::floor(y) - 0.5) < 1e-6)) continue;
            EXPECT_EQ(row, plainRow) << kv::toUtf8(pictures[i].first);
            EXPECT_EQ(dy, static_cast<int>(std::lround(y))) << kv::toUtf8(pictures[i].first);
            ++compared;
        }
        EXPECT_GT(compared, 100);
    }
}

// The saved height breaks a long word where AutoFit does: after a hyphen before a letter, not
// before a digit. Column B 30 digits, 20 characters a line. "Raum Planstein-Kalksandstein":
// "Raum Planstein-" (15) | "Kalksandstein" (13): 2 lines, 30 pt (at blanks alone the word of 24
// would start a line of its own and run on to a third: 45). "Raum Planstein-2000000000000": the
// hyphen before a digit is no break, so "Raum" | the word of 23 cut at the edge, 20 + 3: 3 lines,
// 45 pt.
TEST_F(Spreadsheet, ASavedRowBreaksALongWordAfterItsHyphensAsAutoFitDoes) {
    Obj sheet = newSheet();
    range(sheet, L"B1").set(L"ColumnWidth", _variant_t(30.0));
    const struct {
        const wchar_t* cell;
        const wchar_t* text;
        const char* height;
    } rows[] = {{L"B2", L"Raum Planstein-Kalksandstein", "30"}, {L"B3", L"Raum Planstein-2000000000000", "45"}};
    for (const auto& r : rows) {
        range(sheet, r.cell).set(L"Value", _variant_t(r.text));
        range(sheet, r.cell).set(L"WrapText", _variant_t(true));
    }
    Obj book = sheet.at(L"Parent");
    book(L"SaveAs", kCall, {_variant_t(dir.file("Hyphens.xlsx").c_str())});
    const std::string sheetXml = packagePart(dir.native("Hyphens.xlsx"), "xl/worksheets/sheet1.xml");
    for (int r = 2; r <= 3; ++r) {
        const size_t at = sheetXml.find("<row r=\"" + std::to_string(r) + "\"");
        const std::string tag =
            at == std::string::npos ? std::string() : sheetXml.substr(at, sheetXml.find('>', at) - at);
        EXPECT_NE(tag.find(std::string("ht=\"") + rows[r - 2].height + "\" customHeight=\"1\""), std::string::npos)
            << tag;
    }
}

TEST_F(Spreadsheet, AutoFitWidensColumnsToTheirTextsAndRowsToTheirWrappedLines) {
    Obj s = newSheet();
    // DejaVu Sans at 11 points is 15 pixels; its digit advances 9.546875 pixels there unhinted
    // (bold 10.4375; at 14 points = 19 pixels 12.09375). A column of w characters is 7w + 5
    // pixels and the text keeps 5 pixels free, so a text of p pixels (rounded up) needs w = p / 7,
    // hundredths rounded up.
    const struct {
        const wchar_t* cell;
        const wchar_t* text;
        bool bold;
        double size;
    } texts[] = {
        {L"A1", L"0000000000", false, 11},                               // 95.47 → 96 px: 13.72
        {L"A2", L"00000", true, 11},                                     // narrower than A1: A stays 13.72
        {L"B1", L"00000", true, 11},                                     // 52.19 → 53 px: 7.58
        {L"C1", L"0000000000", false, 14},                               // 120.94 → 121 px: 17.29
        {L"D1", L"0000000000000000000000000000000000000000", false, 11}, // merged over D1:E1: not D's
        {L"D2", L"0", false, 11},                                        // 9.55 → 10 px: 1.43
        {L"F1", L"000000", false, 11}, // merged over F1:F3 (one column): 57.28 → 58 px: 8.29
    };
    for (const auto& t : texts) {
        range(s, t.cell).set(L"NumberFormat", _variant_t(L"@")); // digits kept as text
        range(s, t.cell).set(L"Value", _variant_t(t.text));
        if (t.bold) range(s, t.cell).at(L"Font").set(L"Bold", _variant_t(true));
        if (t.size != 11) range(s, t.cell).at(L"Font").set(L"Size", _variant_t(t.size));
    }
    range(s, L"D1:E1")(L"Merge", kCall);
    range(s, L"F1:F3")(L"Merge", kCall);
    // A wrapping text does not widen its column; G keeps 8.43 characters (64 px, 59 for text).
    range(s, L"G1").set(L"NumberFormat", _variant_t(L"@"));
    range(s, L"G1").set(L"Value", _variant_t(L"00000 00000 00000"));
    range(s, L"G1").set(L"WrapText", _variant_t(true));
    range(s, L"A1:H3")(L"AutoFit", kCall);
    const struct {
        const wchar_t* column;
        double width;
    } widths[] = {{L"A1", 13.72}, {L"B1", 7.58}, {L"C1", 17.29}, {L"D1", 1.43},
                  {L"E1", 8.43},  {L"F1", 8.29}, {L"G1", 8.43},  {L"H1", 8.43}};
    for (const auto& w : widths)
        EXPECT_DOUBLE_EQ(static_cast<double>(range(s, w.column)(L"ColumnWidth")), w.width) << w.column;
    // Whole rows: "00000 00000 00000" breaks into three lines of 47.73 px in G's 64 px less 5 (two words and
    // the blank are 100.2), so row 1 is
    // 3 × 11 × 1.2 + 2 = 41.6, on the quarter point 41.75; row 2 has no wrapping text and keeps 15.
    range(s, L"A1:A2").at(L"EntireRow")(L"AutoFit", kCall);
    EXPECT_DOUBLE_EQ(static_cast<double>(range(s, L"A1")(L"RowHeight")), 41.75);
    EXPECT_DOUBLE_EQ(static_cast<double>(range(s, L"A2")(L"RowHeight")), 15.0);
}

// A word longer than its column breaks after a hyphen before a letter, as spreadsheet programs
// break it, not at the edge alone; a hyphen before a digit is no break. Column A of 20 characters
// is 145 px, 140 of them for the text. In DejaVu Sans at 15 px "x" is 8.875, "0" 9.546875 and
// "-" 5.40625 px wide.
TEST_F(Spreadsheet, AutoFitBreaksALongWordAfterItsHyphensAsSpreadsheetProgramsDo) {
    Obj s = newSheet();
    range(s, L"A1").set(L"ColumnWidth", _variant_t(20.0));
    const struct {
        const wchar_t* cell;
        const wchar_t* text;
        double height;
    } rows[] = {
        // "x00000000-" 90.66 twice and "x00000000" 85.25: two pieces are 181.3, so one a line,
        // 3 × 11 × 1.2 + 2 = 41.6 → 41.75 (cut at the edge alone 266.56 would take two lines).
        {L"A1", L"x00000000-x00000000-x00000000", 41.75},
        // Every hyphen before a digit: one piece of 259.03, cut at the edge into two lines,
        // 2 × 13.2 + 2 = 28.4 → 28.5.
        {L"A2", L"000000000-000000000-00000000", 28.5},
    };
    for (const auto& r : rows) {
        range(s, r.cell).set(L"NumberFormat", _variant_t(L"@"));
        range(s, r.cell).set(L"Value", _variant_t(r.text));
        range(s, r.cell).set(L"WrapText", _variant_t(true));
    }
    range(s, L"A1:A2").at(L"EntireRow")(L"AutoFit", kCall);
    for (const auto& r : rows)
        EXPECT_DOUBLE_EQ(static_cast<double>(range(s, r.cell)(L"RowHeight")), r.height) << kv::toUtf8(r.text);
}

TEST_F(Spreadsheet, AutoFitMeasuresCharactersDejaVuSansLacksInTheirSubstituteOrByTheirClass) {
    Obj s = newSheet();
    // At 11 points (15 pixels), 5 pixels kept free, w = pixels / 7 with hundredths rounded up:
    //   〈 (U+2329) is not in DejaVu Sans; the font configuration's first substitute with it is
    //   Nimbus Sans (fonts-urw-base35), 333 of 1000 units an em, 4.995 px, 5 to the 64th of a
    //   pixel: 10 x 5 = 50 px: 7.15 (DejaVu's missing-glyph box, 9 px, gave 90 px: 12.86);
    //   ideographs no font here draws fill the em square: 6 x 15 = 90 px: 12.86, bold alike;
    //   Devanagari letters no font here draws count 0.8 em: 3 x 12 = 36 px: 5.15.
    const struct {
        const wchar_t* cell;
        const wchar_t* text;
        bool bold;
        double width;
    } texts[] = {
        {L"A1", L"\u2329\u2329\u2329\u2329\u2329\u2329\u2329\u2329\u2329\u2329", false, 7.15},
        {L"B1", L"\u6771\u4eac\u99c5\u524d\u5e83\u5834", false, 12.86},
        {L"C1", L"\u6771\u4eac\u99c5\u524d\u5e83\u5834", true, 12.86},
        {L"D1", L"\u0928\u092e\u0928", false, 5.15},
    };
    for (const auto& t : texts) {
        range(s, t.cell).set(L"Value", _variant_t(t.text));
        if (t.bold) range(s, t.cell).at(L"Font").set(L"Bold", _variant_t(true));
    }
    range(s, L"A1:D1")(L"AutoFit", kCall);
    for (const auto& t : texts)
        EXPECT_DOUBLE_EQ(static_cast<double>(range(s, t.cell)(L"ColumnWidth")), t.width) << t.cell;
}

} // namespace
