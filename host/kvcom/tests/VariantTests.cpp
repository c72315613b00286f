#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "kvcom/com.h"

namespace {

// Sets the user locale for one test and puts the previous one back.
class LocaleScope {
public:
    explicit LocaleScope(const char* name) {
        const char* old = std::getenv("KORVEX_LOCALE");
        mHad = old != nullptr;
        if (old) mOld = old;
        setenv("KORVEX_LOCALE", name, 1);
    }
    ~LocaleScope() {
        if (mHad) setenv("KORVEX_LOCALE", mOld.c_str(), 1);
        else unsetenv("KORVEX_LOCALE");
    }

private:
    bool mHad = false;
    std::string mOld;
};

std::wstring toText(const VARIANT& v, USHORT flags = 0) {
    VARIANT r;
    VariantInit(&r);
    EXPECT_EQ(VariantChangeType(&r, &v, flags, VT_BSTR), S_OK);
    std::wstring s = r.bstrVal ? r.bstrVal : L"";
    VariantClear(&r);
    return s;
}

} // namespace

TEST(Bstr, KeepsLengthAndEmbeddedZeros) {
    BSTR b = SysAllocStringLen(L"a\0b", 3);
    EXPECT_EQ(SysStringLen(b), 3u);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_TRUE(SysReAllocString(&b, L"Wand"));
    EXPECT_EQ(std::wstring(b), L"Wand");
    SysFreeString(b);
    SysFreeString(nullptr);
}

TEST(VariantChangeType, NumbersAndTextFollowTheUserLocale) {
    struct Case {
        const char* locale;
        double value;
        const wchar_t* text;
    };
    const Case cases[] = {{"de-DE", 12.5, L"12,5"},
                          {"en-US", 12.5, L"12.5"},
                          {"de-DE", -0.0, L"0"},
                          {"de-DE", 0.1 + 0.2, L"0,3"},
                          {"de-DE", 1e20, L"1E+20"}};
    for (const Case& c : cases) {
        LocaleScope scope(c.locale);
        _variant_t v(c.value);
        EXPECT_EQ(toText(v), c.text) << c.locale << " " << c.value;
    }
    LocaleScope de("de-DE");
    _variant_t text(L" 1.234,5 ");
    VARIANT r;
    VariantInit(&r);
    ASSERT_EQ(VariantChangeType(&r, &text, 0, VT_R8), S_OK);
    EXPECT_DOUBLE_EQ(r.dblVal, 1234.5);
    LocaleScope en("en-US");
    ASSERT_EQ(VariantChangeType(&r, &text, 0, VT_R8), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(r.vt, VT_R8) << "a failed conversion leaves the destination";
}

TEST(VariantChangeType, IntegersRoundHalfToEvenAndReportOverflow) {
    const std::pair<double, LONG> halves[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-2.5, -2}, {2.6, 3}};
    for (auto [in, out] : halves) {
        _variant_t v(in);
        VARIANT r;
        VariantInit(&r);
        ASSERT_EQ(VariantChangeType(&r, &v, 0, VT_I4), S_OK);
        EXPECT_EQ(r.lVal, out) << in;
    }
    _variant_t big(40000.0);
    VARIANT r;
    VariantInit(&r);
    EXPECT_EQ(VariantChangeType(&r, &big, 0, VT_I2), DISP_E_OVERFLOW);
    _variant_t word(L"Wand");
    EXPECT_EQ(VariantChangeType(&r, &word, 0, VT_I4), DISP_E_TYPEMISMATCH);
    VARIANT null;
    VariantInit(&null);
    null.vt = VT_NULL;
    EXPECT_EQ(VariantChangeType(&r, &null, 0, VT_BSTR), DISP_E_TYPEMISMATCH);
}

TEST(VariantChangeType, BooleansAndConversionInPlace) {
    _variant_t t(true);
    EXPECT_EQ(toText(t), L"-1");
    EXPECT_EQ(toText(t, VARIANT_ALPHABOOL), L"True");
    _variant_t s(L"false");
    ASSERT_EQ(VariantChangeType(&s, &s, 0, VT_BOOL), S_OK);
    EXPECT_EQ(s.vt, VT_BOOL);
    EXPECT_EQ(s.boolVal, VARIANT_FALSE);
}

TEST(VariantWrappers, ExtractionRefusesTextNullAndErrors) {
    LocaleScope de("de-DE");
    EXPECT_EQ(static_cast<int>(_variant_t(2.5)), 2);
    EXPECT_DOUBLE_EQ(static_cast<double>(_variant_t(static_cast<short>(7))), 7.0);
    try {
        double d = _variant_t(L"12,5");
        ADD_FAILURE() << d;
    } catch (const _com_error& e) {
        EXPECT_EQ(e.Error(), DISP_E_TYPEMISMATCH);
        EXPECT_FALSE(e.ErrorMessage().empty());
    }
    _bstr_t a(L"Wand"), b("Decke");
    EXPECT_EQ(std::wstring(a + L" " + b), L"Wand Decke");
    EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(_bstr_t(_variant_t(0.24)))), L"0,24");
    _variant_t copy = _variant_t(a);
    EXPECT_TRUE(copy == _variant_t(L"Wand"));
    BSTR owned = a.copy();
    EXPECT_EQ(SysStringLen(owned), 4u);
    SysFreeString(owned);
}
