// Typed settings values: stored forms, defaults fallback, units, array limits, clamping.
#include <limits>

#include "SettingsFixture.h"
#include "kvbase/strings.h"
#include "qelbase/QelRmCString.h"

using settingstest::SettingsFixture;

namespace {

class QzRegistryValuesTest : public SettingsFixture {
protected:
    // Stores a raw value of any type below the area's metric key.
    void rawSet(const wchar_t* area, const wchar_t* name, DWORD type, const void* data, DWORD size) {
        QzRegistry_ make(area, KvDb::kForWrite, L"", false);
        HKEY k = nullptr;
        std::wstring path = std::wstring(QzRegistry_::get_key_QZ_OPTRA_PATH()) + area + L"\\UNIT_MM";
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_SET_VALUE, &k), ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExW(k, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
        RegCloseKey(k);
    }
    void rawText(const wchar_t* area, const wchar_t* name, const std::wstring& text) {
        rawSet(area, name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    }
    void rawDword(const wchar_t* area, const wchar_t* name, DWORD v) { rawSet(area, name, REG_DWORD, &v, 4); }
};

TEST_F(QzRegistryValuesTest, BooleansFromRegistryDefaultsFileAndDefaultText) {
    writeDefaults("DefaultsIso.ini", "[GENERAL]\nIniFalse=FALSE\nIniLower=false\nIniZero=0\nIniEmpty=\nIniTwo=2\n");
    rawDword(L"General", L"One", 1);
    rawDword(L"General", L"Two", 2);
    rawDword(L"General", L"Zero", 0);
    rawText(L"General", L"IniFalse", L"1"); // a boolean stored as text falls back to the defaults file
    QzRegistry_ reg(L"General", KvDb::kForRead, L"GENERAL", false);
    struct Case {
        const wchar_t* name;
        const wchar_t* dflt;
        bool want;
    };
    const Case cases[] = {
        {L"One", L"0", true},      {L"Two", L"1", false},         {L"Zero", L"1", false},    {L"IniFalse", L"1", false},
        {L"IniLower", L"0", true}, {L"IniZero", L"1", false},     {L"IniEmpty", L"0", true}, {L"IniTwo", L"0", true},
        {L"Missing", L"", true},   {L"Missing", L"FALSE", false}, {L"Missing", L"0", false},
    };
    for (const auto& c : cases) {
        bool v = !c.want;
        EXPECT_TRUE(reg.getBool(c.name, v, c.dflt));
        EXPECT_EQ(v, c.want) << kv::toUtf8(c.name) << " default " << kv::toUtf8(c.dflt);
    }
    bool v = true;
    EXPECT_TRUE(reg.getValue(L"Missing", v)); // getValue reads with the default "0"
    EXPECT_FALSE(v);
}

TEST_F(QzRegistryValuesTest, StoredFormsOfEveryKind) {
    QzRegistry_ reg(L"Forms", KvDb::kForWrite, L"", false);
    EXPECT_TRUE(reg.setBool(L"b", true));
    EXPECT_TRUE(reg.setShort(L"s", static_cast<short>(-12)));
    EXPECT_TRUE(reg.setLong(L"l", 70000L));
    EXPECT_TRUE(reg.setDouble(L"d", 0.1));
    EXPECT_TRUE(reg.setString(L"t", L"Stra\xDF"
                                    L"e"));
    EXPECT_FALSE(reg.setString(L"t", static_cast<const wchar_t*>(nullptr)));
    KvArray<int> ints;
    for (int i : {3, -4, 0}) ints.append(i);
    KvArray<double> doubles;
    for (double d : {0.1, 2.5, 1234567.0}) doubles.append(d);
    QzArray<CString> texts;
    texts.Add(L"a");
    texts.Add(L"");
    texts.Add(L"b c");
    EXPECT_TRUE(reg.setIntArray(L"ia", ints));
    EXPECT_TRUE(reg.setDoubleArray(L"da", doubles));
    EXPECT_TRUE(reg.setStringArray(L"sa", texts));
    struct Case {
        const wchar_t* name;
        std::wstring text;
    };
    const Case cases[] = {
        {L"s", L"-12"},
        {L"l", L"70000"},
        {L"d", L"0.10000000000000000555"},
        {L"t", L"Stra\xDF"
               L"e"},
        {L"ia", L"3$-4$0"},
        {L"da", L"0.1$2.5$1.23457e+06"},
        {L"sa", L"a$$b c"},
    };
    for (const auto& c : cases) EXPECT_EQ(stored(L"Forms\\UNIT_MM", c.name), c.text) << kv::toUtf8(c.name);
    bool b = false;
    reg.getBool(L"b", b, L"0");
    EXPECT_TRUE(b);
    // narrow names and texts go through the ANSI code page
    EXPECT_TRUE(reg.setString("narrow", "\x80 5"));
    CString n;
    EXPECT_TRUE(reg.getValue("narrow", n));
    EXPECT_EQ(n, L"\x20AC 5");
    CString c = L"via CString";
    EXPECT_TRUE(reg.setValue("cs", c));
    EXPECT_TRUE(reg.setValue("rm", QelRmCString(L"via QelRmCString")));
    EXPECT_EQ(stored(L"Forms\\UNIT_MM", L"rm"), L"via QelRmCString");
    EXPECT_TRUE(reg.setValue(L"w", L"wide"));
    EXPECT_EQ(stored(L"Forms\\UNIT_MM", L"w"), L"wide");
}

TEST_F(QzRegistryValuesTest, NumbersTextsAndDefaults) {
    writeDefaults("DefaultsIso.ini",
                  "[AREA_EVAL]\nWidth=250\nFactor=1.5e2x\nName=\"Raum\"\nLong=" + std::string(30, '7') + "\n");
    rawText(L"Area_Eval", L"Partial", L"  42abc");
    rawText(L"Area_Eval", L"Word", L"abc");
    rawDword(L"Area_Eval", L"Dword", 5);
    QzRegistry_ reg(L"Area_Eval", KvDb::kForRead, L"AREA_EVAL", false);
    long l = -1;
    reg.getLong(L"Width", l, L"0");
    EXPECT_EQ(l, 250); // from the defaults file
    reg.getLong(L"Partial", l, L"0");
    EXPECT_EQ(l, 42); // leading convertible part
    reg.getLong(L"Word", l, L"9");
    EXPECT_EQ(l, 0); // registry text that does not convert
    reg.getLong(L"Dword", l, L"9");
    EXPECT_EQ(l, 9); // another type counts as missing
    reg.getLong(L"Missing", l, L"-17");
    EXPECT_EQ(l, -17);
    reg.getLong(L"Long", l, L"0");
    EXPECT_EQ(l, 2147483647L); // 19 characters of the 20-character buffer, clamped to 32 bits
    double d = 0;
    reg.getDouble(L"Factor", d, L"0");
    EXPECT_DOUBLE_EQ(d, 150.0);
    CString s = L"unchanged";
    EXPECT_FALSE(reg.getString(L"Name", s));
    EXPECT_EQ(s, L"unchanged");
    EXPECT_TRUE(reg.getString(L"Name", s, L"x"));
    EXPECT_EQ(s, L"Raum"); // quotes removed by the profile read
    EXPECT_TRUE(reg.getString(L"None", s, L"caller"));
    EXPECT_EQ(s, L"caller");
    short sh = 0;
    reg.getShort(L"Width", sh, L"0");
    EXPECT_EQ(sh, 250);
}

TEST_F(QzRegistryValuesTest, ArraysSplitAppendAndKeepTheirLimit) {
    rawText(L"Arr", L"texts", L"a$$b");
    rawText(L"Arr", L"empty", L"");
    rawText(L"Arr", L"trail", L"1$2$");
    QzRegistry_ reg(L"Arr", KvDb::kForWrite, L"", false);
    QzArray<CString> t;
    EXPECT_TRUE(reg.getStringArray(L"texts", t));
    ASSERT_EQ(t.GetSize(), 3);
    EXPECT_EQ(t[1], L"");
    EXPECT_EQ(t[2], L"b");
    EXPECT_TRUE(reg.getStringArray(L"texts", t));
    EXPECT_EQ(t.GetSize(), 6); // reads append
    CStringArray e;
    EXPECT_TRUE(reg.getStringArray(L"empty", e));
    EXPECT_EQ(e.GetSize(), 1);
    KvArray<int> ints;
    EXPECT_TRUE(reg.getIntArray(L"empty", ints));
    ASSERT_EQ(ints.length(), 1);
    EXPECT_EQ(ints[0], 0);
    KvArray<double> ds;
    EXPECT_TRUE(reg.getDoubleArray(L"trail", ds));
    EXPECT_EQ(ds.length(), 3);
    EXPECT_FALSE(reg.getDoubleArray(L"missing", ds)); // no defaults-file fallback for arrays

    // joined text of 511 characters is stored and reads back whole; 512 is refused
    for (int length : {511, 512}) {
        QzArray<CString> big;
        big.Add(CString(L'x', length - 2));
        big.Add(L"y");
        bool ok = reg.setStringArray(L"big", big);
        EXPECT_EQ(ok, length == 511) << length;
        if (ok) {
            QzArray<CString> back;
            EXPECT_TRUE(reg.getStringArray(L"big", back));
            ASSERT_EQ(back.GetSize(), 2);
            EXPECT_EQ(back[0].GetLength(), length - 2);
        }
    }
}

TEST_F(QzRegistryValuesTest, MeasurementDependentValuesAreInDrawingUnits) {
    useDrawing(1, 6); // metric drawing in metres: stored millimetres
    {
        QzRegistry_ reg(L"Shadow\\Data", KvDb::kForWrite, L"", true);
        EXPECT_TRUE(reg.setDouble(L"Height", 2.75));
        double back = 0;
        reg.getDouble(L"Height", back, L"0");
        EXPECT_NEAR(back, 2.75, 1e-12);
        EXPECT_EQ(stored(L"Shadow\\Data\\UNIT_MM", L"Height").substr(0, 4), L"2750");
        EXPECT_TRUE(reg.setLong(L"Width", 2L));
        EXPECT_EQ(stored(L"Shadow\\Data\\UNIT_MM", L"Width"), L"2000");
        KvArray<double> arr;
        arr.append(1.5);
        reg.setDoubleArray(L"Arr", arr); // arrays are never converted
        EXPECT_EQ(stored(L"Shadow\\Data\\UNIT_MM", L"Arr"), L"1.5");
    }
    rawText(L"Shadow\\Data", L"Stored", L"2500");
    {
        QzRegistry_ reg(L"Shadow\\Data", KvDb::kForRead, L"", true);
        long l = 0;
        reg.getLong(L"Stored", l, L"0");
        EXPECT_EQ(l, 2); // 2.5 m truncated toward zero
        short s = 0;
        reg.getShort(L"Stored", s, L"0");
        EXPECT_EQ(s, 2);
        reg.setMeasurementDep(false);
        reg.getLong(L"Stored", l, L"0");
        EXPECT_EQ(l, 2500);
    }
    useDrawing(1, 4); // millimetre drawing: no conversion
    {
        QzRegistry_ reg(L"Shadow\\Data", KvDb::kForRead, L"", true);
        long l = 0;
        reg.getLong(L"Stored", l, L"0");
        EXPECT_EQ(l, 2500);
    }
    // imperial drawing in feet: stored inches, defaults from Defaults.ini
    writeDefaults("Defaults.ini", "[SHADOW]\nOffset=24\n");
    useDrawing(0, 2);
    QzRegistry_ reg(L"Shadow\\Data", KvDb::kForWrite, L"SHADOW", true);
    double d = 0;
    reg.getDouble(L"Offset", d, L"0");
    EXPECT_NEAR(d, 2.0, 1e-12); // 24 inches from the defaults file are 2 feet
    EXPECT_TRUE(reg.setDouble(L"Offset", 1.5));
    EXPECT_EQ(stored(L"Shadow\\Data\\UNIT_IN", L"Offset"), L"18");
}

TEST_F(QzRegistryValuesTest, OutOfRangeConversionsAreClamped) {
    useDrawing(0, 4); // imperial measurement, millimetre drawing: 25.4 per stored inch
    writeDefaults("Defaults.ini", "[CLAMP]\nBig=2000\nHuge=100000000\nNegHuge=-100000000\n");
    QzRegistry_ reg(L"Clamp", KvDb::kForWrite, L"CLAMP", true);
    short s = 0;
    reg.getShort(L"Big", s, L"0");
    EXPECT_EQ(s, std::numeric_limits<short>::max());
    long l = 0;
    reg.getLong(L"Huge", l, L"0");
    EXPECT_EQ(l, 2147483647L);
    reg.getLong(L"NegHuge", l, L"0");
    EXPECT_EQ(l, -2147483647L - 1);
    useDrawing(1, 6); // metre drawing: writing multiplies by 1000
    QzRegistry_ metric(L"Clamp", KvDb::kForWrite, L"", true);
    EXPECT_TRUE(metric.setShort(L"s", static_cast<short>(30000)));
    EXPECT_EQ(stored(L"Clamp\\UNIT_MM", L"s"), L"32767");
    EXPECT_TRUE(metric.setLong(L"l", 3000000L));
    EXPECT_EQ(stored(L"Clamp\\UNIT_MM", L"l"), L"2147483647");
    metric.setMeasurementDep(false);
    EXPECT_TRUE(metric.setLong(L"wide", 5000000000L)); // a settings long is 32 bits
    EXPECT_EQ(stored(L"Clamp\\UNIT_MM", L"wide"), L"2147483647");
    metric.setString(L"t", L"70000");
    metric.getShort(L"t", s, L"0");
    EXPECT_EQ(s, std::numeric_limits<short>::max());
}

} // namespace
