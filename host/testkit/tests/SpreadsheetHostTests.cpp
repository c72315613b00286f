// The host's spreadsheet application: registered at start, its workbooks
// printed by @xldump and written by @xlsave (as korvex --xl-save does).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "kvbase/WinPath.h"
#include "kvbase/strings.h"
#include "kvcom/dispatch.h"
#include "kvcom/objbase.h"
#include "testkit/HostFixture.h"
#include "testkit/Workbooks.h"

namespace {

class SpreadsheetHost : public testkit::HostFixture {
protected:
    // A new workbook of the registered application (held by `app`); its first sheet.
    static _variant_t newSheet(_variant_t& app) {
        CLSID clsid{};
        EXPECT_EQ(CLSIDFromProgID(L"Excel.Application", &clsid), S_OK) << "registered at start";
        IDispatch* d = nullptr;
        EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IDispatch, reinterpret_cast<void**>(&d)), S_OK);
        app = _variant_t(d, false);
        _variant_t books = kvcom::invokeByName(d, L"Workbooks", DISPATCH_PROPERTYGET);
        _variant_t book = kvcom::invokeByName(books.pdispVal, L"Add", DISPATCH_METHOD);
        return kvcom::invokeByName(book.pdispVal, L"ActiveSheet", DISPATCH_PROPERTYGET);
    }
};

TEST_F(SpreadsheetHost, WorkbooksArePrintedAndSavedByScriptCommands) {
    _variant_t app;
    _variant_t sheet = newSheet(app);
    ASSERT_EQ(sheet.vt, VT_DISPATCH);
    _variant_t cell =
        kvcom::invokeByName(sheet.pdispVal, L"Range", DISPATCH_PROPERTYGET, {_variant_t(L"B12"), vtMissing});
    kvcom::invokeByName(cell.pdispVal, L"NumberFormat", DISPATCH_PROPERTYPUT, {_variant_t(L"0,00")});
    kvcom::invokeByName(cell.pdispVal, L"Value", DISPATCH_PROPERTYPUT, {_variant_t(12.5)});

    std::wstring error;
    const std::string folder = tempDir() + "/xl out";
    ASSERT_TRUE(runScriptText("@xldump\n@xlsave " + kv::toUtf8(kv::WinPath::toWindows(folder)) + "\n", &error))
        << kv::toUtf8(error);
    const std::wstring t = transcript();
    EXPECT_NE(t.find(L"Sheet1!B12 = 12.50 [0.00]\n"), std::wstring::npos) << kv::toUtf8(t);
    EXPECT_NE(t.find(L"xl-save: " + kv::fromUtf8(folder) + L"/Book1.xlsx\n"), std::wstring::npos) << kv::toUtf8(t);
    EXPECT_TRUE(std::filesystem::exists(folder + "/Book1.xlsx"));
    EXPECT_TRUE(std::filesystem::exists(folder + "/Book1.txt"));
    EXPECT_FALSE(runScriptText("@xlsave\n", &error));
    EXPECT_NE(error.find(L"@xlsave needs a folder"), std::wstring::npos);
}

// A full disk (a file-size limit) while the workbooks are saved: the save fails
// naming the workbook, the old .xlsx and .txt stay byte for byte, nothing else is left.
TEST_F(SpreadsheetHost, ASaveOnAFullDiskKeepsTheOldWorkbookAndItsDump) {
    _variant_t app;
    _variant_t sheet = newSheet(app);
    ASSERT_EQ(sheet.vt, VT_DISPATCH);
    _variant_t cell =
        kvcom::invokeByName(sheet.pdispVal, L"Range", DISPATCH_PROPERTYGET, {_variant_t(L"A1"), vtMissing});
    kvcom::invokeByName(cell.pdispVal, L"Value", DISPATCH_PROPERTYPUT, {_variant_t(L"old")});
    const std::string folder = tempDir() + "/xl full";
    const std::string script = "@xlsave " + kv::toUtf8(kv::WinPath::toWindows(folder)) + "\n";
    std::wstring error;
    ASSERT_TRUE(runScriptText(script, &error)) << kv::toUtf8(error);
    const auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::string oldBook = bytes(folder + "/Book1.xlsx"), oldDump = bytes(folder + "/Book1.txt");
    ASSERT_GT(oldBook.size(), 2048u);
    for (int row = 1; row <= 300; ++row) {
        _variant_t more = kvcom::invokeByName(sheet.pdispVal, L"Range", DISPATCH_PROPERTYGET,
                                              {_variant_t(("B" + std::to_string(row)).c_str()), vtMissing});
        kvcom::invokeByName(more.pdispVal, L"Value", DISPATCH_PROPERTYPUT, {_variant_t(row * 1.25)});
    }
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    void (*savedSignal)(int) = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 2048;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool ok = runScriptText(script, &error);
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, savedSignal);
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find(L"The workbook cannot be written: " + kv::fromUtf8(folder) + L"/Book1.xlsx"),
              std::wstring::npos)
        << kv::toUtf8(error);
    EXPECT_EQ(bytes(folder + "/Book1.xlsx"), oldBook);
    EXPECT_EQ(bytes(folder + "/Book1.txt"), oldDump);
    size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) entries += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(entries, 2u) << "no temporary file is left";
}

} // namespace
