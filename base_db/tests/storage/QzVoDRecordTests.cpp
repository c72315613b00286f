// A sequence of typed values in one xrecord.
#include "StorageTestUtil.h"
#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/QzVoDRecord.h"
#include "kvge/KvGeLineSeg3d.h"
#include "kvge/KvGePoint3d.h"

namespace {
struct RecordTest : StorageTest {
    KvDbObjectId xid;
    void SetUp() override {
        StorageTest::SetUp();
        KvDbDictionary* nod = nullptr;
        EXPECT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
        KvDbXrecord* x = new KvDbXrecord();
        EXPECT_EQ(nod->setAt(L"STYLE_DATA", x, xid), Korv::eOk);
        x->close();
        nod->close();
    }
    std::vector<int> codes() {
        KvDbXrecord* x = nullptr;
        EXPECT_EQ(kvdbOpenObject(x, xid, KvDb::kForRead), Korv::eOk);
        resbuf* rb = nullptr;
        EXPECT_EQ(x->rbChain(rb), Korv::eOk);
        x->close();
        std::vector<int> v;
        for (resbuf* p = rb; p; p = p->rbnext) v.push_back(p->restype);
        kvutRelRb(rb);
        return v;
    }
};

TEST_F(RecordTest, ValuesComeBackInWritingOrder) {
    {
        QzVoDRecord w(xid);
        w.write(70000);
        w.write(-5);
        w.write(true);
        w.write(static_cast<short>(3));
        w.write(static_cast<unsigned long>(4000000000u));
        w.write(L"Glas");
        w.write(KvDbObjectId());
        w.write(db->blockTableId());
        w.write(db->modelSpaceId());
        w.write(KvGePoint3d(1, 2, 3));
        KvGeLineSeg3d seg(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 1, 0));
        w.write(&seg);
        QzArray<int> a;
        a.Add(7);
        a.Add(-8);
        w.write(a);
        CList<int, int> kinds;
        kinds.AddTail(5);
        kinds.AddTail(500); // no database code: left out
        w.write(kinds);
        EXPECT_EQ(w.counter(), 11 + 4 + 3) << "11 values, arrays count their count, elements and end";
        EXPECT_EQ(w.save(), Korv::eOk);
        EXPECT_EQ(w.save(), Korv::eNothingThere) << "a saved record is empty again";
    }
    std::vector<int> expected = {70, 70, 290, 280, 90, 1, 330, 330, 330, 40, 40, 40, 280};
    expected.insert(expected.end(), 6, 40);
    expected.insert(expected.end(), {70, 70, 70, 70, 70});
    EXPECT_EQ(codes(), expected);

    QzVoDRecord r(xid);
    ASSERT_EQ(r.load(), Korv::eOk);
    EXPECT_EQ(CString(L"STYLE_DATA"), r.getName()) << "load names the record after its key";
    int i = 0;
    bool b = false;
    short s = 0;
    unsigned long ul = 0;
    CString text;
    KvDbObjectId id1, id2, id3;
    KvGePoint3d p;
    KvGeCurve3d* curve = nullptr;
    QzArray<int> a;
    CList<int, int> kinds;
    r.read(i);
    EXPECT_EQ(i, 4464) << "only 16 bits of an int survive";
    r.read(i);
    EXPECT_EQ(i, -5);
    r.read(b);
    r.read(s);
    r.read(ul);
    r.read(text);
    r.read(id1);
    r.read(id2);
    r.read(id3);
    EXPECT_TRUE(b);
    EXPECT_EQ(s, 3);
    EXPECT_EQ(ul, 4000000000u);
    EXPECT_EQ(CString(L"Glas"), text);
    EXPECT_TRUE(id1.isNull());
    EXPECT_TRUE(id2.isNull()) << "the block table itself reads back as null";
    EXPECT_EQ(id3, db->modelSpaceId());
    r.read(p);
    EXPECT_EQ(p.y, 2);
    EXPECT_EQ(r.read(curve), Korv::eOk);
    ASSERT_NE(curve, nullptr);
    delete curve;
    r.read(a);
    ASSERT_EQ(a.GetSize(), 2);
    EXPECT_EQ(a[1], -8);
    r.read(kinds);
    ASSERT_EQ(kinds.GetCount(), 1);
    EXPECT_EQ(kinds.GetHead(), 5);
    curve = nullptr;
    EXPECT_EQ(r.read(curve), Korv::eNothingThere) << "a curve past the end answers 15";
    EXPECT_THROW(r.read(i), int);
}

TEST_F(RecordTest, FailuresRaiseTheItemCounter) {
    QzVoDRecord w(xid);
    w.write(1.5);
    w.write(KvGePoint3d(1, 2, 3));
    w.write(7);
    w.write(std::wstring(1100, L'x').c_str());
    EXPECT_EQ(w.save(), Korv::eOk);
    QzVoDRecord r(xid);
    EXPECT_EQ(r.load(), Korv::eOk);
    double d;
    r.read(d);
    KvGePoint3d p;
    r.read(p);
    EXPECT_EQ(r.counter(), 2) << "a point counts once";
    try {
        r.read(d);
        ADD_FAILURE() << "reading a double from a 70 item must raise";
    } catch (int counter) {
        EXPECT_EQ(counter, 2);
    }
    int i;
    r.read(i);
    EXPECT_EQ(i, 7) << "the cursor stayed on the item";
    wchar_t buf[8] = {0};
    EXPECT_THROW(r.read(buf, 0), int) << "capacity 0 is refused";
    CString text;
    r.read(text);
    EXPECT_EQ(text.GetLength(), 1023) << "cut to the 1024-character buffer";

    // Copies own their chains: both can be released and read independently.
    QzVoDRecord a(xid);
    EXPECT_EQ(a.load(), Korv::eOk);
    QzVoDRecord b(a);
    QzVoDRecord c(xid);
    c = a;
    double x = 0, y = 0;
    a.read(x);
    b.read(y);
    EXPECT_EQ(x, 1.5);
    EXPECT_EQ(y, 1.5);
}

TEST_F(RecordTest, ArraysLongerThanTheCountAllowRaise) {
    QzVoDRecord w(xid);
    QzArray<int> big;
    big.SetSize(32768);
    EXPECT_THROW(w.write(big), int);
    big.SetSize(32767);
    EXPECT_NO_THROW(w.write(big));
    KvArray<KvDbObjectId> ids;
    ids.setLogicalLength(40000);
    EXPECT_THROW(w.write(ids), int);
    QzDbDefinesManager& kinds = QzDbDefinesManager::instance();
    EXPECT_EQ(kinds.objectDbCode(106), -1);
    EXPECT_EQ(kinds.objectDbCode(-1), -1);
    EXPECT_EQ(kinds.objectDbCode(40), 1000);
    EXPECT_EQ(kinds.objectDbCode(105), 4031);
    EXPECT_EQ(kinds.objectFromDbCode(2023), 64);
    EXPECT_EQ(kinds.objectFromDbCode(4000), -1);
    for (int k = 0; k < QzDbDefinesManager::kObjectKindCount; ++k)
        EXPECT_EQ(kinds.objectFromDbCode(kinds.objectDbCode(k)), k);
}

} // namespace
