// The host records where it is installed; its shape fonts lie below that folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "kvbase/WinPath.h"
#include "kvbase/strings.h"
#include "kvrx/KorvAppInfo.h"
#include "kvwin/files.h"
#include "kvwin/modules.h"
#include "kvwin/registry.h"
#include "testkit/HostFixture.h"
#ifdef KV_TESTKIT_HAS_UI
#include "kvdb/KvDbHostApplicationServices.h"
#endif

namespace {

class InstallLocation : public testkit::HostFixture {};

std::vector<std::wstring> filesMatching(const std::wstring& pattern) {
    std::vector<std::wstring> out;
    WIN32_FIND_DATAW found{};
    HANDLE h = FindFirstFileW(pattern.c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return out;
    do out.push_back(found.cFileName);
    while (FindNextFileW(h, &found));
    FindClose(h);
    return out;
}

TEST_F(InstallLocation, KorvLocationNamesTheProductFolderWithItsShapeFonts) {
    HKEY key = nullptr;
    const std::wstring sub = std::wstring(kvrxProductRegistryRootKey()) + L"\\";
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, sub.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    wchar_t buffer[128] = {};
    DWORD bytes = sizeof(buffer), type = 0;
    ASSERT_EQ(RegQueryValueExW(key, L"KorvLocation", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &bytes),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    const std::wstring folder = buffer;
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder.back(), L'\\');
    const std::wstring bin = folder + L"\\Bin\\";
    EXPECT_EQ(kv::WinPath::toNative(bin),
              kv::WinPath::toNative(kv::WinPath::toWindows(kvwin::productBinFolder() + "/")));

    const std::vector<std::wstring> fonts = filesMatching(folder + L"\\Fonts\\*.shx");
    EXPECT_NE(std::find(fonts.begin(), fonts.end(), L"simplex.shx"), fonts.end());
    EXPECT_NE(std::find(fonts.begin(), fonts.end(), L"txt.shx"), fonts.end());
    const std::vector<std::wstring> support = filesMatching(folder + L"\\Support\\*.shx");
    EXPECT_NE(std::find(support.begin(), support.end(), L"ltypeshp.shx"), support.end());
}

#ifdef KV_TESTKIT_HAS_UI
// The add-window-assembly dialog's settings: the installation owns the keys, plug-ins only open them.
TEST_F(InstallLocation, TheAddWindowAssemblyDialogKeysExistWithTheirUnitSubKeys) {
    const std::wstring dialog = std::wstring(kvdbHostApplicationServices()->getCurrentProfileRegistryKey()) +
                                L"\\Dialogs\\QelArchCore80-WinAssemblyAdd";
    for (const wchar_t* sub : {L"", L"\\UNIT_MM", L"\\UNIT_IN"}) {
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, (dialog + sub).c_str(), 0, KEY_SET_VALUE, &key), ERROR_SUCCESS)
            << kv::toUtf8(dialog + sub);
        if (key != nullptr) RegCloseKey(key);
    }
}
#endif

} // namespace
