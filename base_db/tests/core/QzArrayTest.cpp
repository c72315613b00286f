#include <gtest/gtest.h>

#include "ZevaBaseDb/QzArray.h"

namespace {
QzArray<int> make(std::initializer_list<int> values) {
    QzArray<int> a;
    for (int v : values) a.Add(v);
    return a;
}
} // namespace

TEST(QzArray, FindAndContainsFromAStartIndex) {
    QzArray<int> a = make({5, 7, 5, 9});
    struct Case {
        int value;
        INT_PTR start;
        INT_PTR expected;
    };
    const Case cases[] = {{5, 0, 0}, {5, 1, 2}, {5, 3, -1}, {9, 0, 3}, {4, 0, -1}, {7, -3, 1}, {7, 10, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " from " << c.start);
        EXPECT_EQ(a.find(c.value, c.start), c.expected);
        EXPECT_EQ(a.contains(c.value, c.start), c.expected >= 0);
    }
    EXPECT_EQ(QzArray<int>().find(1), -1);
}

TEST(QzArray, EqualityIgnoresOrderAndCountsAndIsNotSymmetric) {
    struct Case {
        std::initializer_list<int> lhs, rhs;
        bool equal;
    };
    const Case cases[] = {
        {{}, {}, true},
        {{1, 2, 3}, {3, 1, 2}, true},
        {{1, 2}, {1, 1}, true},  // every right-hand element occurs on the left
        {{1, 1}, {1, 2}, false}, // 2 does not occur on the left
        {{1, 2}, {1, 2, 3}, false},
    };
    for (const Case& c : cases) {
        QzArray<int> l = make(c.lhs), r = make(c.rhs);
        EXPECT_EQ(l == r, c.equal);
        EXPECT_EQ(l != r, !c.equal);
    }
}

TEST(QzArray, CopiesAreIndependent) {
    QzArray<int> a = make({1, 2});
    QzArray<int> b(a);
    b.Add(3);
    QzArray<int> c;
    c = b;
    c.SetAt(0, 9);
    EXPECT_EQ(a.GetSize(), 2);
    EXPECT_EQ(b.GetAt(0), 1);
    EXPECT_EQ(c.GetSize(), 3);
}

TEST(QzArray, AddingByMoveHandsTheElementOverEvenFromTheArrayItself) {
    QzArray<QzArray<int>> lists;
    QzArray<int> first = make({1, 2, 3});
    const int* data = first.GetData();
    EXPECT_EQ(lists.Add(std::move(first)), 0);
    EXPECT_EQ(lists[0].GetData(), data) << "moved, not copied";
    EXPECT_TRUE(first.IsEmpty());
    // Moving an element of the array into it while it grows (8 elements fill its first step).
    for (int i = 1; i < 9; ++i) lists.Add(make({i}));
    EXPECT_EQ(lists.Add(std::move(lists[0])), 9);
    EXPECT_EQ(lists[9], make({1, 2, 3}));
    EXPECT_TRUE(lists[0].IsEmpty());
    QzArray<int> copied = make({7});
    lists.Add(copied); // an lvalue is still copied
    EXPECT_EQ(copied.GetSize(), 1);
    // Move-assigned arrays keep growing in steps of 8.
    QzArray<int> target;
    target = std::move(lists[9]);
    for (int i = 0; i < 20; ++i) target.Add(i);
    EXPECT_EQ(target.GetSize(), 23);
}
