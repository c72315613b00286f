#include <gtest/gtest.h>

#include "mfcx/collections.h"

TEST(CArrayTest, SizeGrowthInsertRemove) {
    CArray<int, int> a;
    a.SetSize(0, 8);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(a.Add(i), i);
    EXPECT_EQ(a.GetSize(), 20);
    EXPECT_EQ(a.GetUpperBound(), 19);
    a.InsertAt(2, -1, 3);
    EXPECT_EQ(a.GetSize(), 23);
    EXPECT_EQ(a[1], 1);
    EXPECT_EQ(a[4], -1);
    EXPECT_EQ(a[5], 2);
    a.RemoveAt(0, 5);
    EXPECT_EQ(a[0], 2);
    a.SetSize(25);
    EXPECT_EQ(a[24], 0); // new elements are value-initialised
    a.SetAtGrow(30, 7);
    EXPECT_EQ(a.GetSize(), 31);
    EXPECT_EQ(a.GetData()[30], 7);
    CArray<int, int> b;
    b.Copy(a);
    EXPECT_EQ(b.Append(a), 31);
    EXPECT_EQ(b.GetSize(), 62);
    b.Append(b); // appending itself doubles it
    EXPECT_EQ(b.GetSize(), 124);
    a.RemoveAll();
    EXPECT_TRUE(a.IsEmpty());
}

TEST(CArrayTest, AMovedArrayHandsItsElementsOverAndStaysUsable) {
    CArray<CStringArray, const CStringArray&> outer;
    outer.SetSize(1);
    outer[0].Add(L"a");
    const CString* first = &outer[0][0];
    for (int i = 1; i < 40; ++i) outer.SetAtGrow(i, outer[0]); // growing moves, never drops
    EXPECT_EQ(outer[39][0], L"a");
    CArray<CStringArray, const CStringArray&> taken(std::move(outer));
    EXPECT_EQ(taken.GetSize(), 40);
    EXPECT_EQ(&taken[0][0], first) << "the inner arrays' elements are not copied";
    EXPECT_TRUE(outer.IsEmpty());
    outer.Add(taken[1]); // a moved-from array takes elements again
    taken = std::move(outer);
    EXPECT_EQ(taken.GetSize(), 1);
    EXPECT_EQ(taken[0][0], L"a");
}

TEST(CArrayTest, ObjectsAndTypedArrays) {
    CStringArray s;
    s.Add(L"eins");
    s.Add(CString(L"zwei"));
    s.InsertAt(0, CString(L"null"));
    s.Add(s[0]); // an element of the array itself
    EXPECT_EQ(s.GetCount(), 4);
    EXPECT_EQ(s[3], L"null");
    s.ElementAt(1) += L"!";
    EXPECT_EQ(s.GetAt(1), L"eins!");
    CStringArray copy;
    copy.Copy(s);
    s.RemoveAll();
    EXPECT_EQ(copy[2], L"zwei");
    int x = 1, y = 2;
    CTypedPtrArray<CPtrArray, int*> p;
    p.Add(&x);
    p.Add(&y);
    EXPECT_EQ(*p[1], 2);
}

TEST(CMapListTest, MapAndList) {
    CMap<CString, const wchar_t*, int, int> m;
    m.SetAt(L"a", 1);
    m[L"b"] = 2;
    m.SetAt(L"a", 3);
    int v = 0;
    EXPECT_TRUE(m.Lookup(L"a", v));
    EXPECT_EQ(v, 3);
    EXPECT_FALSE(m.Lookup(L"c", v));
    EXPECT_EQ(m.GetCount(), 2);
    EXPECT_TRUE(m.RemoveKey(L"a"));
    EXPECT_FALSE(m.RemoveKey(L"a"));
    POSITION pos = m.GetStartPosition();
    CString k;
    m.GetNextAssoc(pos, k, v);
    EXPECT_EQ(k, L"b");
    EXPECT_EQ(pos, nullptr);

    CList<int, int> l;
    l.AddTail(2);
    l.AddHead(1);
    l.AddTail(4);
    l.InsertBefore(l.Find(4), 3);
    std::vector<int> seen;
    for (POSITION p = l.GetHeadPosition(); p;) seen.push_back(l.GetNext(p));
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
    l.RemoveAt(l.FindIndex(1));
    EXPECT_EQ(l.RemoveHead(), 1);
    EXPECT_EQ(l.RemoveTail(), 4);
    EXPECT_EQ(l.GetCount(), 1);
    EXPECT_EQ(l.GetHead(), 3);
}
