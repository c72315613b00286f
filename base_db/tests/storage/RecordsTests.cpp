// Object identity across references, the flag word and the per-object record.
#include <map>

#include "StorageTestUtil.h"
#include "ZevaBaseDb/JnDbBitFlag.h"
#include "ZevaBaseDb/QzDbData.h"
#include "ZevaBaseDb/QzDbObjectId.h"

namespace {
QzArray<KvDbHandle> path(std::initializer_list<uint64_t> hs) {
    QzArray<KvDbHandle> p;
    for (uint64_t h : hs) p.Add(KvDbHandle(h));
    return p;
}
} // namespace

// Equality must agree with the ordering: equal exactly when neither is less.
TEST_F(StorageTest, QzDbObjectIdEqualityAgreesWithOrdering) {
    KvDbObjectId a = db->modelSpaceId(), b = db->paperSpaceId();
    struct Case {
        const char* name;
        QzDbObjectId x, y;
        bool equal, less;
    } cases[] = {
        {"same", QzDbObjectId(a, 5, path({1, 2})), QzDbObjectId(a, 5, path({1, 2})), true, false},
        {"path order counts", QzDbObjectId(a, 5, path({1, 2})), QzDbObjectId(a, 5, path({2, 1})), false, true},
        {"repeated handle", QzDbObjectId(a, 5, path({1, 2})), QzDbObjectId(a, 5, path({1, 1})), false, false},
        {"shorter path is less", QzDbObjectId(a, 5, path({9})), QzDbObjectId(a, 5, path({1, 1})), false, true},
        {"reference handle", QzDbObjectId(a, 4, path({9, 9})), QzDbObjectId(a, 5, path({})), false, true},
        {"identifier first", QzDbObjectId(a, 9, path({9})), QzDbObjectId(b, 1, path({})), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.x == c.y, c.equal);
        EXPECT_EQ(c.y == c.x, c.equal) << "equality is symmetric";
        EXPECT_EQ(c.x < c.y, c.less);
        EXPECT_EQ(c.equal, !(c.x < c.y) && !(c.y < c.x));
        EXPECT_EQ(c.x > c.y, c.y < c.x);
    }
    std::map<QzDbObjectId, int> m;
    m[QzDbObjectId(a, 5, path({1, 2}))] = 1;
    m[QzDbObjectId(a, 5, path({2, 1}))] = 2;
    EXPECT_EQ(m.size(), 2u);
    QzDbObjectId v(a, 7, path({1, 2, 3}));
    v = v;
    EXPECT_EQ(v.getRefPath().GetSize(), 3);
    EXPECT_EQ(v.handle(), a.handle()) << "the object's own handle, not the reference's";
    v.setNull();
    EXPECT_TRUE(v.isNull());
    EXPECT_EQ(v.getRefPath().GetSize(), 0);
    EXPECT_TRUE(v.getXRefHandle().isNull());
}

TEST(JnDbBitFlag, FlagsAndText) {
    JnDbBitFlag f(10);
    CString t;
    f.get(t);
    EXPECT_EQ(CString(L"00|00000000"), t);
    EXPECT_TRUE(f.isSetAllFlags(false));
    f.setFlag(0, true);
    f.setFlag(9, true);
    f.setFlag(10, true);
    f.setFlag(11, true);
    EXPECT_FALSE(f.isSetFlag(10));
    f.get(t);
    EXPECT_EQ(CString(L"10|00000001"), t);
    f.setAllFlags(true);
    EXPECT_TRUE(f.isSetAllFlags(true));
    f.get(t);
    EXPECT_EQ(CString(L"11|11111111"), t);
    JnDbBitFlag eight(8);
    eight.get(t);
    EXPECT_EQ(t.GetLength(), 8);
    JnDbBitFlag s(8);
    s.setFlag(2, true);
    s.switchModified(2, 5);
    EXPECT_FALSE(s.isSetFlag(2));
    EXPECT_TRUE(s.isSetFlag(5));
    s.switchModified(3, 3);
    EXPECT_FALSE(s.isSetFlag(3));
    JnDbBitFlag copy(s);
    EXPECT_TRUE(copy == s);
    copy = f;
    EXPECT_EQ(copy.count(), 10u);
    EXPECT_TRUE(copy == f);
    JnDbBitFlag zero(0), zero2(0);
    EXPECT_TRUE(zero == zero);
    EXPECT_FALSE(zero == zero2);
    zero.setFlag(0, true);
    EXPECT_FALSE(zero.isSetFlag(0));
    zero.get(t);
    EXPECT_TRUE(t.IsEmpty());
}

TEST(QzDbData, MasksAndCompare) {
    QzDbData a;
    EXPECT_EQ(a.state(), 0u);
    a.setLayer(L"");
    EXPECT_EQ(a.state(), QzDbData::kLayerMod);
    a.markAllModified();
    EXPECT_EQ(a.state(), ~uint64_t(0));
    a.resetModifiedFlag();
    a.setStoryConnectionInfo(1.0, L"EG", 3.0, L"OG");
    EXPECT_EQ(a.state(), 0u) << "setting the story fields is no modification";
    QzDbData b(a);
    b.setLayer(L"other");
    b.setStoryConnectionInfo(2.0, L"EG", 5.0, L"OG");
    a.setMultipleSelState(1);
    a.compare(b);
    EXPECT_EQ(a.multipleSelState(), 1u) << "layer and elevations are not compared; bits are never cleared";
    b.setNotes(L"Notes");
    a.setNotes(L"notes");
    a.compare(b);
    EXPECT_EQ(a.multipleSelState(), 1u | QzDbData::kNotesMod);
    EXPECT_FALSE(a.applyStoryConectionData(nullptr)) << "no planes module";
}
