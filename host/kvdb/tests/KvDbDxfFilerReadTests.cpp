// The DXF filer read in order: subclass markers, items, stepping back once, and
// the items that filers other than file filers keep for a reader.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "kvdb/KvDbDxfFiler.h"

TEST(DxfFilerRead, ItemsInOrderWithOneStepBack) {
    KvDbDxfFiler f(nullptr);
    f.mutableItems() = {{100, L"Outer"}, {170, L"3"}, {100, L"Inner"}};
    EXPECT_FALSE(f.atSubclassData(L"Inner")) << "only the marker at the read position counts";
    EXPECT_TRUE(f.atSubclassData(L"Outer"));
    KvDbDxfFiler::Item item;
    ASSERT_EQ(f.readItem(item), Korv::eOk);
    EXPECT_EQ(item.first, 170);
    f.pushBackItem();
    f.pushBackItem(); // once only
    EXPECT_EQ(f.readPosition(), 1u);
    ASSERT_EQ(f.readItem(item), Korv::eOk);
    EXPECT_TRUE(f.atSubclassData(L"Inner"));
    f.pushBackItem(); // a marker taken by atSubclassData is not stepped back over
    EXPECT_EQ(f.readPosition(), 3u);
    EXPECT_EQ(f.readItem(item), Korv::eEndOfFile);
    EXPECT_EQ(f.filerStatus(), Korv::eOk) << "the end of the items is no fault";
}

TEST(DxfFilerRead, FilerKindsAndErrors) {
    KvDbDxfFiler file(nullptr);
    EXPECT_EQ(file.filerType(), KvDb::kFileFiler);
    EXPECT_FALSE(file.isModifyingExistingObject());
    file.writeInt(170, 2);
    EXPECT_TRUE(file.items().empty()) << "a file filer writes text only";
    KvDbDxfFiler bag(nullptr);
    bag.setFilerType(KvDb::kBagFiler);
    bag.writeSubclass(L"Thing");
    ASSERT_EQ(bag.items().size(), 1u);
    EXPECT_EQ(bag.items()[0].second, L"Thing");
    bag.setError(Korv::eWrongDatabase, L"refused");
    bag.setError(Korv::eBadInput, L"second");
    EXPECT_EQ(bag.filerStatus(), Korv::eWrongDatabase);
    EXPECT_EQ(bag.errorMessage(), L"refused");
}

namespace {
// The general rule for a number of a file (of fewer than 80 characters): blanks
// around it and one '+' are
// allowed, the rest must be a number as std::from_chars reads it.
bool numberByRule(std::string s, double& v) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.erase(0, 1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.pop_back();
    if (!s.empty() && s.front() == '+') s.erase(0, 1);
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
void widen(const void*, std::string_view bytes, std::wstring& out) { out.assign(bytes.begin(), bytes.end()); }
} // namespace

// Numbers are read from the file's text by a quicker way for the usual short
// decimals: every value, the refusals too, is the general rule's, to the bit.
TEST(DxfFilerRead, NumbersReadToTheBitAsTheGeneralRuleReadsThem) {
    std::mt19937_64 rnd(20261219);
    auto pick = [&](int n) { return static_cast<int>(rnd() % static_cast<uint64_t>(n)); };
    std::vector<std::string> texts = {"0",
                                      "-0",
                                      "0.",
                                      ".0",
                                      ".",
                                      "-",
                                      "+",
                                      "-.5",
                                      "+1.5",
                                      "00012.500",
                                      " 7 ",
                                      "1e3",
                                      "123456789012345",
                                      "1234567890123456",
                                      "0.0000000000000000000001",
                                      "0.00000000000000000000001",
                                      "9007199254740993",
                                      "-999999999999999.9",
                                      std::string(70, '0') + "1",
                                      "1.5\r",
                                      "\t2",
                                      "1..2",
                                      "--1",
                                      "1-",
                                      "inf",
                                      "nan",
                                      "0x10",
                                      "1,5"};
    char b[96];
    for (int n = 0; n < 200000; ++n) {
        std::string t;
        switch (pick(3)) {
        case 0: { // a decimal of random digits
            if (pick(4) == 0) t += pick(2) ? '-' : '+';
            t.append(static_cast<size_t>(pick(4)), '0');
            for (int k = pick(19); k > 0; --k) t += static_cast<char>('0' + pick(10));
            if (pick(3)) {
                t += '.';
                for (int k = pick(25); k > 0; --k) t += static_cast<char>('0' + pick(10));
            }
            break;
        }
        case 1: { // a double as writers print it
            double d;
            uint64_t bits = rnd();
            std::memcpy(&d, &bits, sizeof d);
            if (!std::isfinite(d) || std::fabs(d) > 1e20 || std::fabs(d) < 1e-20)
                d = static_cast<double>(rnd() % 2000000) / 64.0 - 15000.0;
            std::snprintf(b, sizeof b, pick(2) ? "%.*f" : "%.*g", pick(18), d);
            t = b;
            break;
        }
        default: { // text of number characters in any order
            static const char kChars[] = "0123456789.-+e ";
            for (int k = 1 + pick(12); k > 0; --k) t += kChars[pick(sizeof kChars - 1)];
            break;
        }
        }
        if (t.size() < 80) texts.push_back(t);
    }
    KvDbDxfFiler f(nullptr);
    for (const std::string& t : texts) {
        KvDbDxfFiler::RawItem item;
        item.code = 10;
        item.setValue(t);
        f.setRawItems(&item, 1, &widen, nullptr);
        f.clearStatus();
        const double got = f.getDouble(10, -4.25);
        double want = 0;
        if (numberByRule(t, want)) {
            ASSERT_EQ(f.filerStatus(), Korv::eOk) << '"' << t << '"';
            uint64_t a = 0, w = 0;
            std::memcpy(&a, &got, sizeof a);
            std::memcpy(&w, &want, sizeof w);
            ASSERT_EQ(a, w) << '"' << t << "\": " << got << " instead of " << want;
        } else {
            ASSERT_EQ(f.filerStatus(), Korv::eBadInput) << '"' << t << '"';
            ASSERT_EQ(got, -4.25) << '"' << t << '"';
        }
    }
}
