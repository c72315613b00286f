#include <gtest/gtest.h>

#include "kvbase/strings.h"
#include "kvbase/transcript.h"
#include "mfcx/CString.h"

TEST(CStringTest, PiecesSearchAndChanges) {
    CString s(L"  Raum 1.01; Flur  ");
    s.Trim();
    EXPECT_EQ(s, L"Raum 1.01; Flur");
    EXPECT_EQ(s.GetLength(), 15);
    EXPECT_EQ(s.Left(4), L"Raum");
    EXPECT_EQ(s.Right(4), L"Flur");
    EXPECT_EQ(s.Mid(5, 4), L"1.01");
    EXPECT_EQ(s.Mid(11), L"Flur");
    EXPECT_EQ(s.Mid(40), L"");
    EXPECT_EQ(s.Left(-3), L"");
    EXPECT_EQ(s.Find(L'.'), 6);
    EXPECT_EQ(s.Find(L"Flur"), 11);
    EXPECT_EQ(s.Find(L'x'), -1);
    EXPECT_EQ(s.ReverseFind(L' '), 10);
    EXPECT_EQ(s.FindOneOf(L";."), 6);
    CString r = s;
    EXPECT_EQ(r.Replace(L"1", L"22"), 2);
    EXPECT_EQ(r, L"Raum 22.022; Flur");
    EXPECT_EQ(r.Remove(L'2'), 4);
    EXPECT_EQ(r, L"Raum .0; Flur");
    r.MakeUpper();
    EXPECT_EQ(r, L"RAUM .0; FLUR");
    EXPECT_EQ(r.CompareNoCase(L"raum .0; flur"), 0);
    EXPECT_LT(CString(L"a").Compare(L"b"), 0);
    r.Insert(0, L"<");
    r.Delete(1, 5);
    EXPECT_EQ(r, L"<.0; FLUR");
    CString t(L"xxabcxx");
    t.Trim(L'x');
    EXPECT_EQ(t, L"abc");
    EXPECT_EQ(CString(L"\x20AC") + L"x" + CString(L'y', 2), L"\x20ACxyy");
}

TEST(CStringTest, NarrowPiecesAndSearchKeepTheirBounds) {
    CStringA s("Raum 1.01; Flur");
    EXPECT_EQ(s.Left(4), CStringA("Raum"));
    EXPECT_EQ(s.Left(-3), CStringA(""));
    EXPECT_EQ(s.Right(4), CStringA("Flur"));
    EXPECT_EQ(s.Right(99), s);
    EXPECT_EQ(s.Mid(5, 4), CStringA("1.01"));
    EXPECT_EQ(s.Mid(11, -1), CStringA("Flur")) << "a negative count takes the rest";
    EXPECT_EQ(s.Mid(40, 2), CStringA(""));
    EXPECT_EQ(s.Find('.'), 6);
    EXPECT_EQ(s.Find('.', 7), -1);
    EXPECT_EQ(s.Find('R', 15), -1) << "a character search starts inside the text";
    EXPECT_EQ(s.Find("", 15), 15) << "a text search may start at its end";
    EXPECT_EQ(s.Find("Flur"), 11);
    EXPECT_EQ(s.Find(static_cast<const char*>(nullptr)), -1);
    CStringA r = s;
    EXPECT_EQ(r.Replace("1", "22"), 2);
    EXPECT_EQ(r, CStringA("Raum 22.022; Flur"));
    EXPECT_EQ(r.Replace("", "x"), 0);
}

TEST(CStringTest, TokenizeAndBuffer) {
    CString s(L";a;;b c;");
    int pos = 0;
    std::vector<std::wstring> tokens;
    for (CString t = s.Tokenize(L"; ", pos); pos != -1; t = s.Tokenize(L"; ", pos)) tokens.push_back(t.GetString());
    EXPECT_EQ(tokens, (std::vector<std::wstring>{L"a", L"b", L"c"}));
    CString b;
    wchar_t* p = b.GetBuffer(10);
    wcscpy_s(p, 11, L"written");
    b.ReleaseBuffer();
    EXPECT_EQ(b, L"written");
    EXPECT_EQ(b.GetLength(), 7);
    p = b.GetBuffer(3);
    b.ReleaseBuffer(3);
    EXPECT_EQ(b, L"wri");
}

TEST(CStringTest, FormatFollowsWindows) {
    CString name(L"Wand");
    CStringA narrow("schmal");
    struct Case {
        CString got;
        const wchar_t* want;
    };
    auto fmt = [](auto&&... a) {
        CString s;
        s.Format(a...);
        return s;
    };
    const Case cases[] = {
        {fmt(L"%s: %d", name, 3), L"Wand: 3"}, // a CString passes its characters
        {fmt(L"%s|%S", L"wide", "narrow"), L"wide|narrow"},
        {fmt(L"%S", narrow), L"schmal"},
        {fmt(L"%.20g", 0.1), L"0.10000000000000000555"},
        {fmt(L"%g", 1234567.0), L"1.23457e+06"},
        {fmt(L"%-5s|%5.2f", L"ab", 3.14159), L"ab   | 3.14"},
        {fmt(L"%I64d", int64_t(1) << 40), L"1099511627776"},
        {fmt(L"%c%C", L'x', 'y'), L"xy"},
        {fmt(L"%08.3f", -2.5), L"-002.500"},
        {fmt(L"%x %X %o", 255u, 255u, 8u), L"ff FF 10"},
        {fmt(L"100%%"), L"100%"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
    CString a(L"x");
    a.AppendFormat(L"%d%s", 1, name);
    EXPECT_EQ(a, L"x1Wand");
    struct Derived : CString {
        using CString::CString;
    };
    CString d;
    d.Format(L"%s/%S/%s", Derived(L"sub"), std::string("std"), std::wstring(L"w"));
    EXPECT_EQ(d, L"sub/std/w");
    // kvutPrintf takes CString arguments the same way
    kv::Transcript::instance().clear();
    kvutPrintf(L"%s=%d\n", name, 5);
    EXPECT_EQ(kv::Transcript::instance().text(), L"Wand=5\n");
}

TEST(CStringTest, NarrowTextUsesTheAnsiCodePage) {
    CString w("\x80 \xE4");
    EXPECT_EQ(w, L"\x20AC \xE4");
    CStringA a(L"\x20AC\x0101");
    EXPECT_EQ(a, "\x80?");
    EXPECT_EQ(CString(a), L"\x20AC?");
}

TEST(CStringTest, LoadStringGoesThroughTheHook) {
    CString s;
    mfcx::setLoadStringHook(nullptr);
    EXPECT_FALSE(s.LoadString(4005));
    mfcx::setLoadStringHook([](HINSTANCE, UINT id, CString& out) {
        if (id != 4005) return false;
        out = L"Vorlage %s";
        return true;
    });
    EXPECT_TRUE(s.LoadString(4005));
    EXPECT_EQ(s, L"Vorlage %s");
    CString f;
    f.Format(4005u, L"A");
    EXPECT_EQ(f, L"Vorlage A");
    mfcx::setLoadStringHook(nullptr);
}

TEST(CStringTest, CollateFollowsTheLanguageOrder) {
    struct Case {
        const wchar_t *a, *b;
        int collate, noCase;
    };
    const Case cases[] = {
        {L"Ölfarbe", L"Olive", -1, -1}, // by base letters: the accent comes later
        {L"Ölfarbe", L"Zink", -1, -1},  // by code "Ö" would follow "Z"
        {L"Ol", L"Öl", -1, -1},         // equal letters: unaccented first
        {L"eiche", L"Eiche", -1, 0},    // equal letters and accents: lower case first
        {L"Straße", L"Strasse", 1, 1},  // "ß" as "ss", then the accent level
        {L"Glas & Stahl", L"Glas", 1, 1}, {L"Beton", L"Beton", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kv::toUtf8(c.a) + " / " + kv::toUtf8(c.b));
        EXPECT_EQ(CString(c.a).Collate(c.b), c.collate);
        EXPECT_EQ(CString(c.b).Collate(c.a), -c.collate);
        EXPECT_EQ(CString(c.a).CollateNoCase(c.b), c.noCase);
    }
}
