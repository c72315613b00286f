// Type libraries: the file written from a dispatch table reads back, registers and
// unregisters, and the standard dispatch calls methods through their slots.
#include <gtest/gtest.h>

#include <fstream>

#include "kvbase/WinPath.h"
#include "kvbase/strings.h"
#include "kvcom/typelib.h"
#include "kvwin/registry.h"
#include "testkit/TempDir.h"

namespace {

const IID kIid = {0x0A1B2C3D, 0x0001, 0x0002, {0xAB, 0xCD, 0xEF, 0x01, 0x02, 0x03, 0x04, 0x05}};
const GUID kLib = {0x0A1B2C3D, 0x0003, 0x0004, {0xAB, 0xCD, 0xEF, 0x01, 0x02, 0x03, 0x04, 0x06}};
const CLSID kClass = {0x0A1B2C3D, 0x0005, 0x0006, {0xAB, 0xCD, 0xEF, 0x01, 0x02, 0x03, 0x04, 0x07}};

// A dual interface as a module declares one: its own methods after IDispatch's seven.
class ICalc : public IDispatch {
public:
    virtual HRESULT Join(BSTR text, VARIANT* inOut) = 0;
    virtual HRESULT Fail(LONG code) = 0;
    virtual HRESULT Five(VARIANT* a, VARIANT* b, VARIANT* c, VARIANT* d, VARIANT* e) = 0;

protected:
    ~ICalc() = default;
};

const kvcom::DispatchParam kJoin[] = {{L"text", VT_BSTR, PARAMFLAG_FIN},
                                      {L"inOut", VT_VARIANT | VT_BYREF, PARAMFLAG_FIN | PARAMFLAG_FOUT}};
const kvcom::DispatchParam kFail[] = {{L"code", VT_I4, PARAMFLAG_FIN}};
const kvcom::DispatchParam kFive[] = {{L"a", VT_VARIANT | VT_BYREF, PARAMFLAG_FIN},
                                      {L"b", VT_VARIANT | VT_BYREF, PARAMFLAG_FIN},
                                      {L"c", VT_VARIANT | VT_BYREF, PARAMFLAG_FIN},
                                      {L"d", VT_VARIANT | VT_BYREF, PARAMFLAG_FIN},
                                      {L"e", VT_VARIANT | VT_BYREF, PARAMFLAG_FOUT}};
const kvcom::DispatchMethod kMethods[] = {
    {10, L"Join", 7, 2, kJoin}, {20, L"Fail", 8, 1, kFail}, {30, L"Five", 9, 5, kFive}};
const kvcom::DispatchInterface kInterface = {kIid, L"ICalc", 3, kMethods};
const kvcom::TypeLibDescription kDescription = {kLib,        2,      1,      0, L"CalcLib", L"Calc test library",
                                                &kInterface, kClass, L"Calc"};

class Calc : public ICalc {
public:
    HRESULT QueryInterface(REFIID, void**) override { return E_NOTIMPL; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPWSTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }
    HRESULT Join(BSTR text, VARIANT* inOut) override {
        const std::wstring joined = std::wstring(text) + L"+" + (inOut->vt == VT_BSTR ? inOut->bstrVal : L"?");
        VariantClear(inOut);
        inOut->vt = VT_BSTR;
        inOut->bstrVal = SysAllocString(joined.c_str());
        return S_FALSE;
    }
    HRESULT Fail(LONG code) override { return static_cast<HRESULT>(code); }
    HRESULT Five(VARIANT* a, VARIANT* b, VARIANT* c, VARIANT* d, VARIANT* e) override {
        VariantClear(e);
        e->vt = VT_I4;
        e->lVal = a->lVal * 10000 + b->lVal * 1000 + c->lVal * 100 + d->lVal * 10;
        return S_OK;
    }
};

class TypeLibTest : public ::testing::Test {
protected:
    void SetUp() override {
        kvwin::registrySetFolder(mDir.path);
        ASSERT_TRUE(kvcom::writeTypeLib(kDescription, mDir.native("calc.tlb")));
        ASSERT_EQ(LoadTypeLib(mDir.file("calc.tlb").c_str(), &mLib), S_OK);
        ASSERT_EQ(mLib->GetTypeInfoOfGuid(kIid, &mInfo), S_OK);
    }
    void TearDown() override {
        if (mInfo) mInfo->Release();
        if (mLib) mLib->Release();
        kvwin::registrySetFolder(std::string());
    }
    testkit::TempDir mDir{"kvcom-tlb"};
    ITypeLib* mLib = nullptr;
    ITypeInfo* mInfo = nullptr;
};

TEST_F(TypeLibTest, WhatIsWrittenReadsBackAndOtherFilesDoNot) {
    TLIBATTR* attr = nullptr;
    ASSERT_EQ(mLib->GetLibAttr(&attr), S_OK);
    EXPECT_TRUE(attr->guid == kLib);
    EXPECT_EQ(attr->wMajorVerNum, 2);
    EXPECT_EQ(attr->wMinorVerNum, 1);
    EXPECT_EQ(attr->lcid, 0u);
    mLib->ReleaseTLibAttr(attr);
    ITypeInfo* none = nullptr;
    EXPECT_EQ(mLib->GetTypeInfoOfGuid(kClass, &none), TYPE_E_ELEMENTNOTFOUND);

    std::ofstream(mDir.native("program.exe")) << "\x7f"
                                                 "ELF binary";
    std::ofstream(mDir.native("bad.tlb")) << "KVTYPELIB 1\nlibrary {not a guid} 1 0 0\n";
    ITypeLib* lib = nullptr;
    for (const char* name : {"program.exe", "bad.tlb", "missing.tlb"})
        EXPECT_EQ(LoadTypeLib(mDir.file(name).c_str(), &lib), TYPE_E_CANTLOADLIBRARY) << name;
    EXPECT_EQ(lib, nullptr);
}

TEST_F(TypeLibTest, RegistrationIsFoundByIdentifierAndRemovedAgain) {
    ITypeLib* lib = nullptr;
    EXPECT_EQ(LoadRegTypeLib(kLib, 2, 1, 0, &lib), TYPE_E_LIBNOTREGISTERED);
    const std::wstring path = mDir.file("calc.tlb");
    ASSERT_EQ(RegisterTypeLib(mLib, path.c_str(), mDir.file("").c_str()), S_OK);
    ASSERT_EQ(LoadRegTypeLib(kLib, 2, 1, 0, &lib), S_OK);
    lib->Release();
    const std::wstring interfaceKey = L"Interface\\" + kvcom::guidToString(kIid) + L"\\TypeLib";
    HKEY h = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, interfaceKey.c_str(), 0, KEY_READ, &h), ERROR_SUCCESS);
    RegCloseKey(h);

    EXPECT_EQ(UnRegisterTypeLib(kLib, 2, 1, 0, SYS_WIN32), S_OK);
    EXPECT_EQ(LoadRegTypeLib(kLib, 2, 1, 0, &lib), TYPE_E_LIBNOTREGISTERED);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, (L"TypeLib\\" + kvcom::guidToString(kLib)).c_str(), 0, KEY_READ, &h),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, interfaceKey.c_str(), 0, KEY_READ, &h), ERROR_FILE_NOT_FOUND);
}

TEST_F(TypeLibTest, NamesAreFoundCaseBlind) {
    LPWSTR names[] = {const_cast<LPWSTR>(L"join"), const_cast<LPWSTR>(L"INOUT")};
    DISPID ids[2] = {};
    EXPECT_EQ(DispGetIDsOfNames(mInfo, names, 2, ids), S_OK);
    EXPECT_EQ(ids[0], 10);
    EXPECT_EQ(ids[1], 1);
    LPWSTR unknown[] = {const_cast<LPWSTR>(L"Divide")};
    EXPECT_EQ(DispGetIDsOfNames(mInfo, unknown, 1, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], DISPID_UNKNOWN);
}

TEST_F(TypeLibTest, InvokeCallsTheSlotWithConvertedArgumentsAndReportsFailures) {
    Calc calc;
    ICalc* target = &calc;
    // Join(text, inOut): arguments last first; the text arrives as a number and is converted.
    VARIANT inOut;
    inOut.vt = VT_BSTR;
    inOut.bstrVal = SysAllocString(L"b");
    VARIANT args[2];
    args[0].vt = VT_BYREF | VT_VARIANT;
    args[0].pvarVal = &inOut;
    args[1].vt = VT_I4;
    args[1].lVal = 7;
    DISPPARAMS params{args, nullptr, 2, 0};
    EXPECT_EQ(DispInvoke(target, mInfo, 10, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), S_FALSE);
    EXPECT_STREQ(inOut.bstrVal, L"7+b");
    VariantClear(&inOut);

    // Five arguments, all in registers.
    VARIANT values[5], five[5];
    for (int i = 0; i < 5; ++i) {
        values[i].vt = VT_I4;
        values[i].lVal = i + 1;
        five[4 - i].vt = VT_BYREF | VT_VARIANT;
        five[4 - i].pvarVal = &values[i];
    }
    DISPPARAMS fiveParams{five, nullptr, 5, 0};
    EXPECT_EQ(DispInvoke(target, mInfo, 30, DISPATCH_METHOD, &fiveParams, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(values[4].lVal, 12340);

    // A failed HRESULT is an exception with its code.
    VARIANT code;
    code.vt = VT_I4;
    code.lVal = -1;
    DISPPARAMS failParams{&code, nullptr, 1, 0};
    EXCEPINFO e{};
    EXPECT_EQ(DispInvoke(target, mInfo, 20, DISPATCH_METHOD, &failParams, nullptr, &e, nullptr), DISP_E_EXCEPTION);
    EXPECT_EQ(e.scode, -1);

    // Wrong calls never reach the object.
    UINT argErr = 99;
    VARIANT text;
    text.vt = VT_BSTR;
    text.bstrVal = SysAllocString(L"no number");
    DISPPARAMS badType{&text, nullptr, 1, 0};
    EXPECT_EQ(DispInvoke(target, mInfo, 20, DISPATCH_METHOD, &badType, nullptr, nullptr, &argErr), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argErr, 0u);
    VariantClear(&text);
    EXPECT_EQ(DispInvoke(target, mInfo, 20, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(DispInvoke(target, mInfo, 99, DISPATCH_METHOD, &failParams, nullptr, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(DispInvoke(target, mInfo, 20, DISPATCH_PROPERTYGET, &failParams, nullptr, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
}

TEST(GuidText, UpperCaseInBraces) {
    const GUID g = {0xbcce5bec, 0x1fa7, 0x443d, {0x96, 0xaf, 0xb1, 0x37, 0x11, 0x4d, 0x26, 0x35}};
    wchar_t buffer[39];
    EXPECT_EQ(StringFromGUID2(g, buffer, 39), 39);
    EXPECT_STREQ(buffer, L"{BCCE5BEC-1FA7-443D-96AF-B137114D2635}");
    EXPECT_EQ(StringFromGUID2(g, buffer, 38), 0);
}

TEST(GuidText, TheFormIsReadBackAndAnythingElseIsRefused) {
    GUID g{};
    ASSERT_TRUE(kvcom::guidFromString(L"{BCCE5BEC-1FA7-443D-96AF-B137114D2635}", g));
    EXPECT_EQ(g.Data1, 0xbcce5becu);
    EXPECT_EQ(g.Data3, 0x443d);
    EXPECT_EQ(g.Data4[7], 0x35);
    ASSERT_TRUE(kvcom::guidFromString(L"bcce5bec-1fa7-443d-96af-b137114d2635", g)) << "without braces, lower case";
    EXPECT_EQ(g.Data2, 0x1fa7);
    // The last two came from a damaged type library: the dashes in place, more dashes among
    // the digits (once taken apart past the end of the digits).
    for (const wchar_t* bad :
         {L"", L"{}", L"{BCCE5BEC-1FA7-443D-96AF-B137114D263}", L"BCCE5BEC-1FA7-443D-96AF-B137114D26350",
          L"{BCCE5BEC+1FA7-443D-96AF-B137114D2635}", L"{BCCE5BEC-1FA7-443D-96AF-B137114D263G}",
          L"{11AD465A-F0C3-4ADC-9CC8-9-F0C3-4ADC-}", L"11AD465A-F0C3-4ADC-9CC8------------"})
        EXPECT_FALSE(kvcom::guidFromString(bad, g)) << kv::toUtf8(bad);
}

} // namespace
