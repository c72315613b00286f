// The host's spreadsheet application: registered at start, its workbooks
// printed by @xldump and written by @xlsave (as korvex --xl-save does).
#include <gtest/gtest.h>

#include <filesystem>

#include "kvbase/WinPath.h"
#include "kvbase/strings.h"
#include "kvcom/dispatch.h"
#include "kvcom/objbase.h"
#include "testkit/HostFixture.h"
#include "testkit/Workbooks.h"

namespace {

class SpreadsheetHost : public testkit::HostFixture {};

TEST_F(SpreadsheetHost, WorkbooksArePrintedAndSavedByScriptCommands) {
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(L"Excel.Application", &clsid), S_OK) << "registered at start";
    IDispatch* d = nullptr;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IDispatch, reinterpret_cast<void**>(&d)), S_OK);
    _variant_t app(d, false);
    _variant_t books = kvcom::invokeByName(d, L"Workbooks", DISPATCH_PROPERTYGET);
    _variant_t book = kvcom::invokeByName(books.pdispVal, L"Add", DISPATCH_METHOD);
    _variant_t sheet = kvcom::invokeByName(book.pdispVal, L"ActiveSheet", DISPATCH_PROPERTYGET);
    _variant_t cell = kvcom::invokeByName(sheet.pdispVal, L"Range", DISPATCH_PROPERTYGET, {_variant_t(L"B12"), vtMissing});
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

} // namespace
