// Transactions: objects stay open until the end; an abort restores changes,
// removes appended objects and un-erases erased ones.
#include "KvDbTestUtil.h"
#include "kvdb/KvDbTransactionManager.h"
#include "kvdb/KvDbXrecord.h"

static int firstShort(KvDbObjectId id) {
    KvDbXrecord* x = nullptr;
    if (kvdbOpenObject(x, id, KvDb::kForRead, true) != Korv::eOk) return -1;
    resbuf* rb = nullptr;
    EXPECT_EQ(x->rbChain(rb), Korv::eOk);
    x->close();
    int v = rb ? rb->resval.rint : -1;
    kvutRelRb(rb);
    return v;
}

static void setShort(KvDbObject* o, int v) {
    resbuf* rb = kvutBuildList(70, v, 0);
    EXPECT_EQ(KvDbXrecord::cast(o)->setFromRbChain(rb), Korv::eOk);
    kvutRelRb(rb);
}

TEST(KvDbTransaction, AbortRestoresEverythingDoneInside) {
    KvDbDatabase db;
    KvDbXrecord* x = new KvDbXrecord();
    KvDbObjectId id = addToNod(&db, L"X", x);
    EXPECT_EQ(kvdbOpenObject(x, id, KvDb::kForWrite), Korv::eOk);
    setShort(x, 1);
    x->close();
    KvDbObjectId other = addToNod(&db, L"Y", new KvDbXrecord());

    KvDbTransactionManager* tm = db.transactionManager();
    tm->startTransaction();
    EXPECT_EQ(tm->numActiveTransactions(), 1);
    KvDbObject* o = nullptr;
    ASSERT_EQ(tm->getObject(o, id, KvDb::kForWrite), Korv::eOk);
    setShort(o, 2);
    KvDbObject* same = nullptr;
    ASSERT_EQ(tm->getObject(same, id, KvDb::kForRead), Korv::eOk) << "a transaction opens an object many times";
    EXPECT_EQ(same, o);
    KvDbObject* y = nullptr;
    EXPECT_EQ(kvdbOpenObject(y, other, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(y->erase(), Korv::eOk);
    y->close();
    KvDbObjectId added = addToNod(&db, L"Z", new KvDbXrecord());
    KvDbDictionary* nod = nullptr;
    ASSERT_EQ(tm->getObject(reinterpret_cast<KvDbObject*&>(nod), db.namedObjectsDictionaryId(), KvDb::kForWrite),
              Korv::eOk);
    ASSERT_EQ(tm->abortTransaction(), Korv::eOk);
    EXPECT_EQ(tm->numActiveTransactions(), 0);

    EXPECT_EQ(firstShort(id), 1);
    EXPECT_FALSE(other.isErased());
    EXPECT_TRUE(added.isErased());
    ASSERT_EQ(db.getNamedObjectsDictionary(nod), Korv::eOk) << "objects of the transaction are closed";
    EXPECT_FALSE(nod->has(L"Z"));
    EXPECT_TRUE(nod->has(L"Y"));
    nod->close();
}

TEST(KvDbTransaction, NestedEndKeepsAndOuterAbortRollsBack) {
    KvDbDatabase db;
    KvDbXrecord* x = new KvDbXrecord();
    KvDbObjectId id = addToNod(&db, L"X", x);
    KvDbTransactionManager* tm = db.transactionManager();
    tm->startTransaction();
    tm->startTransaction();
    KvDbObject* o = nullptr;
    ASSERT_EQ(tm->getObject(o, id, KvDb::kForWrite), Korv::eOk);
    setShort(o, 9);
    EXPECT_EQ(tm->endTransaction(), Korv::eOk);
    EXPECT_TRUE(o->isWriteEnabled()) << "open until the outermost transaction ends";
    EXPECT_EQ(tm->abortTransaction(), Korv::eOk);
    EXPECT_EQ(firstShort(id), -1) << "the record had no items before";
    EXPECT_EQ(tm->endTransaction(), Korv::eNotOpen);
    KvDbObject* none = nullptr;
    EXPECT_EQ(tm->getObject(none, id, KvDb::kForRead), Korv::eNotOpen);
}
