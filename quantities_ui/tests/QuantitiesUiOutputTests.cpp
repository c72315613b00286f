// The workbook output base: sheet tables, column letters and their limit,
// selected names, decimals of a text, and the transfer into a recording
// spreadsheet application (column deletion order, sheets deleted with alerts
// set back, missing server).
#include <memory>
#include <string>
#include <vector>

#include "QuantitiesUiTestSupport.h"
#include "ZevaQuantitiesUi/JnUiQuantitiesOutput.h"
#include "kvcom/objbase.h"
#include "kvcom/oleauto.h"
#include "kvwin/registry.h"

namespace {

class TestOutput : public JnUiQuantitiesOutput {
public:
    explicit TestOutput(const CString& path = CString(L"C:\\Vorlagen\\Massen.xlt")) : JnUiQuantitiesOutput(path) {}
    void writeTemplateOutput(IDispatch*, QzUiTTable* table) override {
        filledTables.push_back(table);
        if (throwOnFill) throw std::runtime_error("fill failed");
    }
    std::vector<QzUiTTable*> filledTables;
    bool throwOnFill = false;
};

JnUiQuantitiesOutput::ColumnList columns(int n) {
    JnUiQuantitiesOutput::ColumnList list;
    for (int i = 0; i < n; ++i) list.emplace_back(CString((L"_Key" + std::to_wstring(i + 1)).c_str()), CString(L"L"));
    return list;
}

TEST(QuantitiesOutput, SheetTablesColumnsLettersAndSelectedNames) {
    TestOutput out;
    JnUiSheetEntry entry;
    entry.filled = true;
    QzUiTTable* first = out.sheetTable(L"Wände", entry);
    entry.filled = false;
    EXPECT_EQ(out.sheetTable(L"Wände", entry), first) << "the table is reused";
    EXPECT_FALSE(out.sheets().at(L"Wände").filled) << "the second call's switch";

    JnUiQuantitiesOutput::NameSet selected;
    out.collectSelectedNames(
        selected, {{L"_Key1", true}, {L"_Key2", false}, {L"_Key3", true}, {L"_Key4", false}, {L"_Key5", true}});
    EXPECT_EQ(selected, (JnUiQuantitiesOutput::NameSet{L"_Key1", L"_Key3", L"_Key5"}));
    out.addColumns(first, selected, columns(5));
    ASSERT_EQ(first->getAllColumns().size(), 3u);
    EXPECT_EQ(first->getColumnPosition(L"_Key3"), 1);
    EXPECT_EQ(out.assignColumnLetters(selected, columns(5), L"Wände"), Korv::eOk);
    EXPECT_EQ(out.sheets().at(L"Wände").columnsToDelete, (std::set<CString>{L"B", L"D"}));
    EXPECT_EQ(out.assignColumnLetters(selected, columns(5), L"Fehlt"), Korv::eOk) << "no entry: nothing";
    // Columns past "Z" have no letter: refused, nothing marked.
    EXPECT_EQ(out.assignColumnLetters({}, columns(27), L"Wände"), Korv::eBadInput);
    EXPECT_EQ(out.sheets().at(L"Wände").columnsToDelete.size(), 2u);
    EXPECT_EQ(out.assignColumnLetters({}, columns(26), L"Wände"), Korv::eOk);
    EXPECT_EQ(*out.sheets().at(L"Wände").columnsToDelete.rbegin(), CString(L"Z"));
}

TEST(QuantitiesOutput, DecimalsOfATextInTheUsersLocale) {
    TestOutput out;
    out.setPrecisions(3, 2, 1);
    struct Case {
        const wchar_t* text;
        double decimals;
        const wchar_t* after;
    } cases[] = {{L"12", 0, L"12"},
                 {L"12.5", 3, L"12,5"},
                 {L"3E2", -1, L"3E2"},
                 {L"2000000000", -1, L"2000000000"},
                 {L"1000000000", 0, L"1000000000"},
                 {L"abc", -1, L"abc"},
                 {L"0.25", 3, L"0,25"},
                 {L"12.0", 3, L"12,0"}};
    for (const Case& c : cases) {
        CString text(c.text);
        EXPECT_EQ(out.textPrecision(text), c.decimals) << c.text;
        EXPECT_STREQ(text, c.after) << c.text;
    }
}

// ---- a recording spreadsheet application ---------------------------------------------

struct Log {
    std::vector<std::wstring> lines;
    bool alerts = true;
    bool failSheetDelete = false;
    std::vector<std::wstring> sheetNames{L"Fenster", L"Leer", L"Wände"};
};

std::wstring textOf(const VARIANT& v) { return v.vt == VT_BSTR && v.bstrVal ? v.bstrVal : L""; }

class Node final : public IDispatch {
public:
    Node(std::shared_ptr<Log> log, std::wstring kind, std::wstring name = L"")
        : mLog(std::move(log)), mKind(std::move(kind)), mName(std::move(name)) {}
    HRESULT QueryInterface(REFIID riid, void** out) override {
        if (riid == IID_IUnknown || riid == IID_IDispatch) {
            *out = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++mRefs; }
    ULONG Release() override {
        const ULONG n = --mRefs;
        if (n == 0) delete this;
        return n;
    }
    HRESULT GetTypeInfoCount(UINT* n) override {
        *n = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPWSTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                   UINT*) override {
        // Arguments arrive reversed: the first is the last.
        auto arg = [&](UINT i) -> const VARIANT& { return params->rgvarg[params->cArgs - 1 - i]; };
        auto answer = [&](Node* n) {
            result->vt = VT_DISPATCH;
            result->pdispVal = n;
        };
        if (mKind == L"app" && id == 0x22E) return mLog->lines.push_back(L"visible"), S_OK;
        if (mKind == L"app" && id == 0x23C) return answer(new Node(mLog, L"workbooks")), S_OK;
        if (mKind == L"app" && id == 0x157 && (flags & DISPATCH_PROPERTYPUT)) {
            mLog->alerts = arg(0).boolVal != VARIANT_FALSE;
            mLog->lines.push_back(mLog->alerts ? L"alerts on" : L"alerts off");
            return S_OK;
        }
        if (mKind == L"app" && id == 0x157) {
            result->vt = VT_BOOL;
            result->boolVal = mLog->alerts ? VARIANT_TRUE : VARIANT_FALSE;
            return S_OK;
        }
        if (mKind == L"workbooks" && id == 0x2AA) {
            if (params->cArgs != 15) return DISP_E_BADPARAMCOUNT;
            mLog->lines.push_back(L"open " + textOf(arg(0)));
            return answer(new Node(mLog, L"workbook")), S_OK;
        }
        if (mKind == L"workbook" && id == 0x1E5) return answer(new Node(mLog, L"sheets")), S_OK;
        if (mKind == L"sheets" && id == 0xAA) {
            const std::wstring name = textOf(arg(0));
            for (const std::wstring& n : mLog->sheetNames)
                if (n == name) return answer(new Node(mLog, L"sheet", name)), S_OK;
            return DISP_E_EXCEPTION;
        }
        if (mKind == L"sheet" && id == 0x130) return mLog->lines.push_back(L"activate " + mName), S_OK;
        if (mKind == L"sheet" && id == 0xC5) return answer(new Node(mLog, L"range", textOf(arg(0)))), S_OK;
        if (mKind == L"sheet" && id == 0x75) {
            if (mLog->failSheetDelete) return DISP_E_EXCEPTION;
            return mLog->lines.push_back(L"delete sheet " + mName), S_OK;
        }
        if (mKind == L"range" && id == 0xF6) return answer(new Node(mLog, L"column", mName)), S_OK;
        if (mKind == L"column" && id == 0x75) return mLog->lines.push_back(L"delete column " + mName), S_OK;
        return DISP_E_MEMBERNOTFOUND;
    }

private:
    std::shared_ptr<Log> mLog;
    std::wstring mKind, mName;
    ULONG mRefs = 1;
};

const CLSID kSpreadsheetClass{0x5AB1E000, 0x0054, 0x4A00, {0x39, 0x50, 0, 0, 0, 0, 0, 1}};
std::shared_ptr<Log> gLog;

HRESULT makeSpreadsheet(REFIID riid, void** out) {
    Node* app = new Node(gLog, L"app");
    const HRESULT hr = app->QueryInterface(riid, out);
    app->Release();
    return hr;
}

class WorkbookTransferTest : public qntuitest::QuantitiesHostTest {
protected:
    void SetUp() override {
        QuantitiesHostTest::SetUp();
        CoInitialize(nullptr);
        gLog = std::make_shared<Log>();
    }
    void TearDown() override {
        uninstall();
        gLog.reset();
        CoUninitialize();
        QuantitiesHostTest::TearDown();
    }
    void install() {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, L"Excel.Application\\CLSID", 0, nullptr, 0, KEY_WRITE, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
        const std::wstring text = kvcom::guidToString(kSpreadsheetClass);
        RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
        kvcom::registerBuiltInClass(kSpreadsheetClass, &makeSpreadsheet);
    }
    void uninstall() {
        kvcom::registerBuiltInClass(kSpreadsheetClass, nullptr);
        RegDeleteKeyW(HKEY_CLASSES_ROOT, L"Excel.Application\\CLSID");
        RegDeleteKeyW(HKEY_CLASSES_ROOT, L"Excel.Application");
    }
    // Five keys of which the second and fourth are not selected; sheet "Wände"
    // filled, "Leer" unfilled, "Fehlt" not in the template.
    static void prepare(TestOutput& out) {
        JnUiSheetEntry filled;
        filled.filled = true;
        out.sheetTable(L"Wände", filled);
        out.sheetTable(L"Leer", JnUiSheetEntry());
        out.sheetTable(L"Fehlt", filled);
        JnUiQuantitiesOutput::NameSet selected{L"_Key1", L"_Key3", L"_Key5"};
        EXPECT_EQ(out.assignColumnLetters(selected, columns(5), L"Wände"), Korv::eOk);
    }
};

TEST_F(WorkbookTransferTest, ColumnsDeletedRightToLeftUnfilledSheetsDeletedAlertsKept) {
    install();
    TestOutput out;
    prepare(out);
    ASSERT_TRUE(out.writeToWorkbook());
    EXPECT_EQ(gLog->lines, (std::vector<std::wstring>{L"visible", L"open C:\\Vorlagen\\Massen.xlt", L"alerts off",
                                                      L"delete sheet Leer", L"alerts on", L"activate Wände",
                                                      L"delete column D1", L"delete column B1"}));
    ASSERT_EQ(out.filledTables.size(), 1u);
    EXPECT_EQ(out.filledTables[0], &out.sheets().at(L"Wände").table);
    EXPECT_TRUE(gLog->alerts);

    // Alerts that were off stay off.
    gLog->lines.clear();
    gLog->alerts = false;
    TestOutput again;
    prepare(again);
    ASSERT_TRUE(again.writeToWorkbook());
    EXPECT_FALSE(gLog->alerts);
}

TEST_F(WorkbookTransferTest, ErrorsEndTheRunWithFalseAndAlertsSetBack) {
    install();
    gLog->failSheetDelete = true;
    TestOutput out;
    prepare(out);
    EXPECT_FALSE(out.writeToWorkbook());
    EXPECT_TRUE(gLog->alerts) << "set back although the deletion failed";

    gLog->failSheetDelete = false;
    TestOutput throwing;
    prepare(throwing);
    throwing.throwOnFill = true;
    EXPECT_FALSE(throwing.writeToWorkbook());

    TestOutput noTemplate{CString()};
    EXPECT_FALSE(noTemplate.writeToWorkbook());
}

TEST_F(WorkbookTransferTest, NoSpreadsheetApplicationGivesFalse) {
    uninstall(); // the host registers its own spreadsheet application at start
    TestOutput out;
    prepare(out);
    EXPECT_FALSE(out.writeToWorkbook());
    EXPECT_TRUE(gLog->lines.empty());
}

} // namespace
