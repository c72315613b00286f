// The tape filer's count of the bytes left: kept as items are written and read, and right again
// after a test edits the tape by hand (the same figure as counting the tape item by item).
#include <gtest/gtest.h>

#include <any>
#include <deque>
#include <string>

#include "kvbase/strings.h"
#include "testkit/TapeFiler.h"

namespace {

using testkit::TapeFiler;

// The drawing file's bytes of an item, counted afresh: a type byte and the value.
uint64_t reference(const std::deque<std::any>& items) {
    uint64_t bytes = 0;
    for (const std::any& a : items) {
        bytes += 1;
        if (const auto* text = std::any_cast<std::wstring>(&a)) bytes += 4 + kv::toUtf8(*text).size();
        else if (a.type() == typeid(Korv::Int16)) bytes += 2;
        else if (a.type() == typeid(Korv::Int32) || a.type() == typeid(Korv::Boolean)) bytes += 4;
        else if (a.type() == typeid(bool)) bytes += 1;
        else if (a.type() == typeid(KvGePoint3d)) bytes += 24;
        else bytes += 8;
    }
    return bytes;
}

void fill(TapeFiler& f) {
    (void)f.writeInt16(7);                      // 1 + 2
    (void)f.writeString(L"Dünnbett");           // 1 + 4 + 9 (ü is two bytes)
    (void)f.writeDouble(2.5);                   // 1 + 8
    (void)f.writeInt32(-3);                     // 1 + 4
    (void)f.writePoint3d(KvGePoint3d(1, 2, 3)); // 1 + 24
    (void)f.writeBool(true);                    // 1 + 1
}

TEST(TapeFiler, BytesLeftFollowWritesAndReads) {
    TapeFiler f(KvDb::kFileFiler);
    EXPECT_EQ(f.bytesLeft(), 0u);
    fill(f);
    // 3 + 14 + 9 + 5 + 25 + 2 = 58
    EXPECT_EQ(f.bytesLeft(), 58u);
    Korv::Int16 i16 = 0;
    ASSERT_EQ(f.readInt16(&i16), Korv::eOk);
    EXPECT_EQ(f.bytesLeft(), 55u);
    std::wstring text;
    ASSERT_EQ(f.readString(text), Korv::eOk);
    EXPECT_EQ(text, L"Dünnbett");
    EXPECT_EQ(f.bytesLeft(), 41u);
    // A read of another type fails and takes nothing.
    Korv::Int32 i32 = 0;
    EXPECT_NE(f.readInt32(&i32), Korv::eOk);
    EXPECT_EQ(f.bytesLeft(), 41u);
    (void)f.writeInt16(1); // written behind what is left
    EXPECT_EQ(f.bytesLeft(), 44u);
}

TEST(TapeFiler, BytesLeftAfterEditsByHand) {
    struct Case {
        const char* name;
        void (*edit)(TapeFiler&);
    } const cases[] = {
        {"an item replaced by a longer one", [](TapeFiler& f) { f.tape[0] = std::wstring(L"abc"); }},
        {"an item inserted", [](TapeFiler& f) { f.tape.insert(f.tape.begin() + 1, std::any(true)); }},
        {"an item erased", [](TapeFiler& f) { f.tape.erase(f.tape.begin() + 1); }},
        {"the last items dropped", [](TapeFiler& f) { f.tape.pop_back(), f.tape.pop_back(); }},
        {"a tape cut short", [](TapeFiler& f) { f.tape.resize(2); }},
        {"the tape replaced", [](TapeFiler& f) { f.tape = std::deque<std::any>{std::any(Korv::Int16(4))}; }},
        {"edited as a deque",
         [](TapeFiler& f) {
             std::deque<std::any>& d = f.tape;
             d[2] = std::wstring(L"xyz");
         }},
        {"an item edited through the range",
         [](TapeFiler& f) {
             for (std::any& a : f.tape)
                 if (a.type() == typeid(double)) a = std::wstring(L"long text");
         }},
    };
    for (const Case& c : cases) {
        TapeFiler f(KvDb::kFileFiler);
        fill(f);
        (void)f.bytesLeft(); // the count is there before the edit
        c.edit(f);
        const std::deque<std::any>& items = f.tape;
        EXPECT_EQ(f.bytesLeft(), reference(items)) << c.name;
        // Reading on keeps the count right.
        if (!items.empty() && items.front().type() == typeid(Korv::Int16)) {
            Korv::Int16 v = 0;
            ASSERT_EQ(f.readInt16(&v), Korv::eOk) << c.name;
            EXPECT_EQ(f.bytesLeft(), reference(items)) << c.name;
        }
    }
}

} // namespace
