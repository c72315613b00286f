// Programmatic identifiers from the registry and the table of running objects.
#include <gtest/gtest.h>

#include "kvcom/objbase.h"
#include "kvwin/registry.h"
#include "testkit/TempDir.h"

namespace {

struct Counted : IUnknown {
    ULONG refs = 1;
    HRESULT QueryInterface(REFIID, void** out) override {
        *out = this;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
};

TEST(RunningObjects, ProgIdsAndActiveObjects) {
    testkit::TempDir reg;
    kvwin::registrySetFolder(reg.path);
    const CLSID cls{0x12345678, 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, 8}};
    HKEY key = nullptr;
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_CLASSES_ROOT, L"Test.Running\\CLSID", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    const std::wstring text = kvcom::guidToString(cls);
    RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    CLSID got{};
    EXPECT_EQ(CLSIDFromProgID(L"Test.Running", &got), S_OK);
    EXPECT_TRUE(got == cls);
    EXPECT_EQ(CLSIDFromProgID(L"Test.Missing", &got), CO_E_CLASSSTRING);

    Counted first, second;
    IUnknown* active = nullptr;
    EXPECT_EQ(GetActiveObject(cls, nullptr, &active), MK_E_UNAVAILABLE);
    EXPECT_EQ(active, nullptr);
    DWORD r1 = 0, r2 = 0;
    ASSERT_EQ(RegisterActiveObject(&first, cls, ACTIVEOBJECT_STRONG, &r1), S_OK);
    EXPECT_EQ(first.refs, 2u); // a strong registration holds a reference
    ASSERT_EQ(RegisterActiveObject(&second, cls, ACTIVEOBJECT_WEAK, &r2), S_OK);
    EXPECT_EQ(second.refs, 1u);
    ASSERT_EQ(GetActiveObject(cls, nullptr, &active), S_OK);
    EXPECT_EQ(active, &second); // the latest registration answers
    active->Release();
    EXPECT_EQ(RevokeActiveObject(r2, nullptr), S_OK);
    EXPECT_EQ(RevokeActiveObject(r2, nullptr), E_INVALIDARG);
    ASSERT_EQ(GetActiveObject(cls, nullptr, &active), S_OK);
    EXPECT_EQ(active, &first);
    active->Release();
    EXPECT_EQ(RevokeActiveObject(r1, nullptr), S_OK);
    EXPECT_EQ(first.refs, 1u);
    EXPECT_EQ(OleRun(&first), S_OK);
    EXPECT_EQ(OleRun(nullptr), E_INVALIDARG);
    kvwin::registrySetFolder(std::string());
}

} // namespace
