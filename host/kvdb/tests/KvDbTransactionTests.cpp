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

// An aborted transaction leaves its drawing as it found it: the command's undo group forgets
// what was recorded inside (a group with nothing else is dropped, one with earlier changes keeps
// those), and the handles of the objects appended inside (also by an inner transaction aborted
// first) are given again, so the next object gets the handle it would have had.
TEST(KvDbTransaction, AnAbortLeavesNoUndoStepAndGivesItsHandlesBack) {
    for (const bool earlierChange : {false, true}) {
        SCOPED_TRACE(earlierChange ? "a change before the transaction" : "nothing else in the group");
        KvDbDatabase db;
        db.setUndoRecording(true);
        KvDbXrecord* x = new KvDbXrecord();
        KvDbObjectId id = addToNod(&db, L"X", x);
        ASSERT_EQ(kvdbOpenObject(x, id, KvDb::kForWrite), Korv::eOk);
        setShort(x, 1);
        x->close();
        KvDbObjectId other = addToNod(&db, L"Y", new KvDbXrecord());
        ASSERT_EQ(db.beginUndoGroup(L"EDIT"), Korv::eOk);
        if (earlierChange) {
            ASSERT_EQ(kvdbOpenObject(x, id, KvDb::kForWrite), Korv::eOk);
            setShort(x, 3);
            x->close();
        }
        const KvDbHandle seed = db.handseed();
        KvDbTransactionManager* tm = db.transactionManager();
        tm->startTransaction();
        KvDbObject* o = nullptr;
        ASSERT_EQ(kvdbOpenObject(o, other, KvDb::kForWrite), Korv::eOk);
        setShort(o, 7);
        o->close();
        KvDbObjectId added = addToNod(&db, L"Z", new KvDbXrecord());
        tm->startTransaction();
        KvDbObjectId inner = addToNod(&db, L"W", new KvDbXrecord());
        ASSERT_EQ(tm->abortTransaction(), Korv::eOk);
        ASSERT_EQ(tm->abortTransaction(), Korv::eOk);
        ASSERT_EQ(db.endUndoGroup(), Korv::eOk);

        EXPECT_EQ(db.handseed().value(), seed.value());
        EXPECT_FALSE(added.isValid());
        EXPECT_FALSE(inner.isValid());
        EXPECT_EQ(firstShort(other), -1);
        EXPECT_EQ(firstShort(id), earlierChange ? 3 : 1);
        KvDbObjectId next = addToNod(&db, L"V", new KvDbXrecord());
        EXPECT_EQ(next.handle().value(), seed.value());
        KvDbDictionary* nod = nullptr;
        ASSERT_EQ(db.getNamedObjectsDictionary(nod), Korv::eOk);
        EXPECT_FALSE(nod->has(L"Z"));
        EXPECT_FALSE(nod->has(L"W"));
        nod->close();
        EXPECT_EQ(db.numUndoGroups(), earlierChange ? 1 : 0);
        if (earlierChange) {
            ASSERT_EQ(db.undo(1), Korv::eOk);
            EXPECT_EQ(firstShort(id), 1);
            EXPECT_EQ(firstShort(other), -1);
        }
    }
}
