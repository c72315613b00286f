// Late-bound calls: arguments in order, the missing argument, exception
// information raised as _com_error, the texts of failure codes and the wide print.
#include <gtest/gtest.h>

#include <vector>

#include "kvcom/dispatch.h"
#include "kvcom/objbase.h"

namespace {

// Member 1 records its arguments; member 2 fails with exception information;
// member 3 fails without. "Echo" is member 1 by name.
class Recorder : public IDispatch {
public:
    std::vector<_variant_t> seen;
    WORD flags = 0;
    HRESULT QueryInterface(REFIID, void** out) override {
        *out = this;
        return S_OK;
    }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT GetTypeInfoCount(UINT* n) override {
        *n = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPWSTR* names, UINT, LCID, DISPID* ids) override {
        if (std::wstring(names[0]) != L"Echo") return DISP_E_UNKNOWNNAME;
        ids[0] = 1;
        return S_OK;
    }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD f, DISPPARAMS* p, VARIANT* result, EXCEPINFO* info, UINT*) override {
        flags = f;
        if (id == 1) {
            seen.clear();
            for (UINT i = p->cArgs; i-- > 0;) seen.emplace_back(p->rgvarg[i]);
            result->vt = VT_I4;
            result->lVal = static_cast<LONG>(p->cArgs);
            return S_OK;
        }
        if (id == 2) {
            info->scode = KV_HR(0x800A03EC);
            info->bstrSource = SysAllocString(L"Server");
            info->bstrDescription = SysAllocString(L"Die Zelle ist gesperrt.");
            return DISP_E_EXCEPTION;
        }
        return DISP_E_MEMBERNOTFOUND;
    }
};

TEST(Dispatch, ArgumentsGoInNaturalOrderWithTheMissingOne) {
    Recorder r;
    _variant_t n =
        kvcom::invoke(&r, 1, DISPATCH_METHOD, {_variant_t(L"A1"), vtMissing, _variant_t(short(-4152), VT_I2)});
    EXPECT_EQ(static_cast<long>(n), 3);
    ASSERT_EQ(r.seen.size(), 3u);
    EXPECT_EQ(r.seen[0].vt, VT_BSTR);
    EXPECT_EQ(r.seen[1].vt, VT_ERROR);
    EXPECT_EQ(r.seen[1].scode, DISP_E_PARAMNOTFOUND);
    EXPECT_EQ(r.seen[2].vt, VT_I2);
    EXPECT_EQ(r.seen[2].iVal, -4152);
    kvcom::invokeByName(&r, L"Echo", DISPATCH_PROPERTYPUT, {_variant_t(true)});
    EXPECT_EQ(r.flags, DISPATCH_PROPERTYPUT);
    EXPECT_THROW(kvcom::invokeByName(&r, L"Other", DISPATCH_METHOD), _com_error);
}

TEST(Dispatch, ExceptionInformationBecomesTheRaisedError) {
    Recorder r;
    try {
        kvcom::invoke(&r, 2, DISPATCH_METHOD);
        FAIL() << "no error";
    } catch (const _com_error& e) {
        EXPECT_EQ(static_cast<uint32_t>(e.Error()), 0x800A03ECu);
        EXPECT_EQ(e.Source(), L"Server");
        EXPECT_EQ(e.Description(), L"Die Zelle ist gesperrt.");
    }
    try {
        kvcom::invoke(&r, 3, DISPATCH_METHOD);
        FAIL() << "no error";
    } catch (const _com_error& e) {
        EXPECT_EQ(e.Error(), DISP_E_MEMBERNOTFOUND);
        EXPECT_TRUE(e.Source().empty());
    }
}

TEST(Dispatch, ErrorMessagesOfCodes) {
    struct Case {
        uint32_t code;
        const wchar_t* text;
    };
    const Case cases[] = {
        {0x80020003u, L"Member not found."},        // the system's text, line break removed
        {0x800A03ECu, L"Unknown error 0x800A03EC"}, // no system text
        {0x80040201u, L"IDispatch error #1"},       // the dispatch-exception range
        {0x80040200u, L"IDispatch error #0"},
    };
    for (const Case& c : cases) EXPECT_EQ(_com_error(KV_HR(c.code)).ErrorMessage(), c.text) << std::hex << c.code;
}

TEST(Dispatch, WidePrintWritesUtf8IntoTheNarrowStream) {
    testing::internal::CaptureStdout();
    std::printf("narrow ");
    std::fflush(stdout);
    kvWprintf(L"\tCode = %08lx %s\n", 0x800a03ecL, L"Fläche");
    std::printf("again\n");
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "narrow \tCode = 800a03ec Fläche\nagain\n");
}

TEST(Dispatch, ClassIdentifierTextIsItsOwnClass) {
    CLSID c{};
    EXPECT_EQ(CLSIDFromProgID(L"{12345678-1234-5678-0102-030405060708}", &c), S_OK);
    EXPECT_EQ(c.Data1, 0x12345678u);
    EXPECT_EQ(c.Data4[7], 8);
    EXPECT_EQ(CLSIDFromProgID(L"{not a class}", &c), CO_E_CLASSSTRING);
}

} // namespace
