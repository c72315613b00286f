// Named xrecords of extension dictionaries and their typed items.
#include "StorageTestUtil.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "kvge/KvGeCircArc3d.h"
#include "kvge/KvGeEllipArc3d.h"
#include "kvge/KvGeLineSeg3d.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGePoint3d.h"

namespace {
struct XrecTest : StorageTest {
    QzVoDRecordManager& m = QzVoDRecordManager::instance();
    KvDbObjectId target;
    void SetUp() override {
        StorageTest::SetUp();
        target = db->modelSpaceId();
    }
    resbuf* ints(std::initializer_list<int> values) {
        resbuf *head = nullptr, *tail = nullptr;
        for (int v : values) {
            EXPECT_EQ(m.appendInt16(tail, v), Korv::eOk);
            if (!head) head = tail;
        }
        return head;
    }
    std::vector<int> stored(int position = 0) {
        resbuf* rb = nullptr;
        EXPECT_EQ(m.getXRecord(target, position, rb, L"K"), Korv::eOk);
        std::vector<int> v;
        for (resbuf* p = rb; p; p = p->rbnext) v.push_back(p->resval.rint);
        kvutRelRb(rb);
        return v;
    }
};

TEST_F(XrecTest, PositionsOfSetAndGet) {
    EXPECT_FALSE(m.hasXRecord(target, L"K"));
    resbuf* one = ints({4});
    ASSERT_EQ(m.setXRecordAt(target, 0, one, L"K"), Korv::eOk) << "creates dictionary and xrecord";
    EXPECT_EQ(stored(), std::vector<int>{4});
    kvutRelRb(one);
    one = ints({5});
    ASSERT_EQ(m.setXRecordAt(target, 0, one, L"K"), Korv::eOk);
    EXPECT_EQ(stored(), std::vector<int>{5});
    resbuf* three = ints({1, 2, 3});
    ASSERT_EQ(m.setXRecordAt(target, 5, three, L"K"), Korv::eOk) << "several items replace all, whatever the position";
    EXPECT_EQ(stored(), (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(m.setXRecordAt(target, 7, one, L"K"), Korv::eOk) << "a position past the end addresses the last item";
    EXPECT_EQ(stored(), (std::vector<int>{1, 2, 5}));
    kvutRelRb(one);
    kvutRelRb(three);
    resbuf* five = ints({1, 2, 3, 4, 5});
    ASSERT_EQ(m.setXRecord(target, five, L"K"), Korv::eOk);
    kvutRelRb(five);
    EXPECT_EQ(stored(2), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(stored(9), std::vector<int>{5});
    EXPECT_EQ(stored(0).size(), 5u);
    EXPECT_TRUE(m.hasXRecord(target, L"K"));
    EXPECT_EQ(m.removeXRecord(target, L"missing"), Korv::eOk);
    EXPECT_EQ(m.removeXRecord(target, L"K"), Korv::eOk);
    EXPECT_FALSE(m.hasXRecord(target, L"K"));
    EXPECT_EQ(m.setXRecordAt(KvDbObjectId(), 0, nullptr, L"K"), Korv::eCannotAdd);
    KvDbObjectId x;
    EXPECT_EQ(m.getXRecordId(db->paperSpaceId(), x, L"K"), Korv::eCannotAdd) << "no extension dictionary";
    EXPECT_EQ(m.getXRecordId(target, x, nullptr), Korv::eNothingThere);
}

TEST_F(XrecTest, ItemCodesAndReads) {
    resbuf *head = nullptr, *tail = nullptr;
    KvDbObjectId substitute = db->blockTableId();
    ASSERT_EQ(m.appendObjectId(tail, KvDbObjectId(), substitute), Korv::eOk);
    head = tail;
    EXPECT_EQ(m.appendBool(tail, true), Korv::eOk);
    EXPECT_EQ(m.appendInt32(tail, 70000), Korv::eOk);
    EXPECT_EQ(m.appendInt16(tail, -2), Korv::eOk);
    EXPECT_EQ(m.appendInt8(tail, 300), Korv::eOk);
    EXPECT_EQ(m.appendDouble(tail, 0.25), Korv::eOk);
    KvGeMatrix3d mat;
    mat.setToIdentity();
    mat(0, 3) = 7;
    resbuf* matFirst = nullptr;
    EXPECT_EQ(m.appendMatrix(matFirst, tail, mat), Korv::eOk);
    EXPECT_EQ(m.appendPoint3d(tail, KvGePoint3d(1, 2, 3)), Korv::eOk);
    EXPECT_EQ(m.appendString(tail, L"Küche"), Korv::eOk);
    KvGeLineSeg3d seg(KvGePoint3d(0, 0, 0), KvGePoint3d(3, 4, 0));
    EXPECT_EQ(m.appendCurve(tail, &seg), Korv::eOk);
    KvGeEllipArc3d ellipse;
    EXPECT_EQ(m.appendCurve(tail, &ellipse), Korv::eOk);
    std::vector<int> codes;
    for (resbuf* p = head; p; p = p->rbnext) codes.push_back(p->restype);
    std::vector<int> expected = {330, 290, 90, 70, 280, 40};
    expected.insert(expected.end(), 12, 40);
    expected.insert(expected.end(), 3, 40);
    expected.push_back(1);
    expected.push_back(280);
    expected.insert(expected.end(), 6, 40);
    expected.push_back(280);
    EXPECT_EQ(codes, expected);
    EXPECT_EQ(matFirst->restype, 40);
    ASSERT_EQ(m.setXRecordAt(target, 0, head, L"K"), Korv::eOk);
    kvutRelRb(head);

    resbuf* rb = nullptr;
    ASSERT_EQ(m.getXRecord(target, 0, rb, L"K"), Korv::eOk);
    resbuf* c = rb;
    KvDbObjectId id = db->modelSpaceId();
    EXPECT_EQ(m.readObjectId(c, id, substitute), Korv::eOk);
    EXPECT_TRUE(id.isNull()) << "the substitute reads back as null";
    int i16 = 0;
    EXPECT_EQ(m.readInt16(c, i16), Korv::eWrongItemType);
    EXPECT_EQ(c->restype, 290) << "a wrong read leaves the cursor";
    bool b = false;
    int32_t i32 = 0;
    short i8 = 0;
    double d = 0;
    EXPECT_EQ(m.readBool(c, b), Korv::eOk);
    EXPECT_EQ(m.readInt32(c, i32), Korv::eOk);
    EXPECT_EQ(m.readInt16(c, i16), Korv::eOk);
    EXPECT_EQ(m.readInt8(c, i8), Korv::eOk);
    EXPECT_EQ(m.readDouble(c, d), Korv::eOk);
    EXPECT_TRUE(b);
    EXPECT_EQ(i32, 70000);
    EXPECT_EQ(i16, -2);
    EXPECT_EQ(i8, 300);
    EXPECT_EQ(d, 0.25);
    KvGeMatrix3d back;
    back.setToIdentity();
    back(3, 0) = 9; // the fourth row is not stored and stays as it was
    EXPECT_EQ(m.readMatrix(c, back), Korv::eOk);
    EXPECT_EQ(back(0, 3), 7);
    EXPECT_EQ(back(3, 0), 9);
    KvGePoint3d p;
    EXPECT_EQ(m.readPoint3d(c, p), Korv::eOk);
    EXPECT_EQ(p.z, 3);
    wchar_t small[3] = {L'q', L'q', 0};
    EXPECT_EQ(m.readString(c, small, 0), Korv::eBadInput) << "a capacity of 0 is refused";
    EXPECT_EQ(small[0], L'q');
    EXPECT_EQ(m.readString(c, small, 3), Korv::eOk);
    EXPECT_STREQ(small, L"Kü") << "cut to the capacity";
    KvGeCurve3d* curve = nullptr;
    EXPECT_EQ(m.readCurve(c, curve), Korv::eOk);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->type(), KvGe::kLineSeg3d);
    delete curve;
    curve = nullptr;
    EXPECT_EQ(m.readCurve(c, curve), Korv::eOk);
    EXPECT_EQ(curve, nullptr) << "another curve type stores and reads only its number";
    EXPECT_EQ(m.readDouble(c, d), Korv::eNothingThere);
    kvutRelRb(rb);
}

TEST_F(XrecTest, ObjectIdsAndArcs) {
    resbuf *tail = nullptr, *first = nullptr;
    KvArray<KvDbObjectId> ids;
    ids.append(db->modelSpaceId());
    ids.append(db->paperSpaceId());
    ASSERT_EQ(m.appendObjectIds(tail, first, ids, db->blockTableId()), Korv::eOk);
    EXPECT_EQ(m.appendDouble(tail, 1), Korv::eOk);
    KvArray<KvDbObjectId> back;
    resbuf* c = first;
    EXPECT_EQ(m.readObjectIds(c, back, db->blockTableId()), Korv::eOk);
    EXPECT_EQ(back.length(), 2);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->restype, 40);
    kvutRelRb(first);

    KvGeCircArc3d arc(KvGePoint3d(1, 0, 0), KvGePoint3d(0, 1, 0), KvGePoint3d(-1, 0, 0));
    tail = nullptr;
    EXPECT_EQ(m.appendDouble(tail, 0), Korv::eOk);
    resbuf* head = tail;
    ASSERT_EQ(m.appendCurve(tail, &arc), Korv::eOk);
    EXPECT_EQ(kvutRbLength(head), 1 + 1 + 9);
    c = head;
    double d = 1;
    EXPECT_EQ(m.readDouble(c, d), Korv::eOk);
    KvGeCurve3d* curve = nullptr;
    ASSERT_EQ(m.readCurve(c, curve), Korv::eOk);
    ASSERT_NE(curve, nullptr);
    ASSERT_EQ(curve->type(), KvGe::kCircArc3d);
    auto* a = static_cast<KvGeCircArc3d*>(curve);
    EXPECT_TRUE(a->startPoint().isEqualTo(KvGePoint3d(1, 0, 0)));
    EXPECT_TRUE(a->endPoint().isEqualTo(KvGePoint3d(-1, 0, 0)));
    EXPECT_TRUE(a->evalPoint((a->startAng() + a->endAng()) / 2).isEqualTo(KvGePoint3d(0, 1, 0)));
    delete curve;
    kvutRelRb(head);
}

// Inside a transaction the object and its extension dictionary are taken from
// the transaction and stay open until it ends.
TEST_F(XrecTest, SetXRecordByIdentifierUsesTheActiveTransaction) {
    KvDbTransactionManager* tm = db->transactionManager();
    tm->startTransaction();
    resbuf* one = ints({8});
    ASSERT_EQ(m.setXRecord(target, one, L"T"), Korv::eOk);
    kvutRelRb(one);
    KvDbObject* o = nullptr;
    EXPECT_EQ(kvdbOpenObject(o, target, KvDb::kForRead), Korv::eNeedsReadOpen) << "still open in the transaction";
    ASSERT_EQ(tm->endTransaction(), Korv::eOk);
    ASSERT_EQ(kvdbOpenObject(o, target, KvDb::kForRead), Korv::eOk);
    o->close();
    EXPECT_TRUE(m.hasXRecord(target, L"T"));
    tm->startTransaction();
    EXPECT_EQ(m.removeXRecord(target, L"T"), Korv::eOk);
    EXPECT_EQ(tm->abortTransaction(), Korv::eOk);
    EXPECT_TRUE(m.hasXRecord(target, L"T")) << "the abort brings the removed xrecord back";
}

} // namespace
