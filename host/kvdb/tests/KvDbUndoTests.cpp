// Undo by recorded states and entity explode.
#include <cmath>

#include "KvDbTestUtil.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbTransactionManager.h"

static KvDbObjectId addLine(KvDbDatabase* db, const KvGePoint3d& a, const KvGePoint3d& b) {
    return addEntity(db, new KvDbLine(a, b));
}

static KvGePoint3d startOf(KvDbObjectId id) {
    KvDbObjectPointer<KvDbLine> l(id, KvDb::kForRead, true);
    return l.object() ? l->startPoint() : KvGePoint3d(-1, -1, -1);
}

TEST(KvDbUndo, RestoresAppendedModifiedAndErasedObjectsWithNotifications) {
    KvDbDatabase db;
    KvDbObjectId keep = addLine(&db, {0, 0, 0}, {1, 0, 0});
    KvDbObjectId gone = addLine(&db, {0, 1, 0}, {1, 1, 0});
    Recorder rec;
    db.addReactor(&rec);

    ASSERT_EQ(db.beginUndoGroup(L"EDIT"), Korv::eOk);
    KvDbObjectId added = addLine(&db, {5, 5, 0}, {6, 6, 0});
    {
        KvDbObjectPointer<KvDbLine> l(keep, KvDb::kForWrite);
        EXPECT_EQ(l->setStartPoint({9, 9, 0}), Korv::eOk);
    }
    {
        KvDbObjectPointer<KvDbLine> l(gone, KvDb::kForWrite);
        ASSERT_EQ(l->erase(), Korv::eOk);
    }
    ASSERT_EQ(db.endUndoGroup(), Korv::eOk);
    ASSERT_EQ(db.numUndoGroups(), 1);
    EXPECT_EQ(db.undoGroupName(), L"EDIT");

    rec.events.clear();
    ASSERT_EQ(db.undo(), Korv::eOk);
    EXPECT_TRUE(added.isErased());
    EXPECT_FALSE(gone.isErased());
    EXPECT_TRUE(startOf(keep).isEqualTo(KvGePoint3d(0, 0, 0)));
    auto has = [&](const std::string& e) {
        return std::find(rec.events.begin(), rec.events.end(), e) != rec.events.end();
    };
    auto h = [](KvDbObjectId id) { return std::to_string(id.handle().value()); };
    EXPECT_TRUE(has("erased:" + h(added)));
    EXPECT_TRUE(has("unerased:" + h(gone)));
    EXPECT_TRUE(has("modified:" + h(keep)));
    // The model space lists the entities it had before.
    KvDbObjectPointer<KvDbBlockTableRecord> ms(db.modelSpaceId(), KvDb::kForRead);
    EXPECT_EQ(ms->entityIds().length(), 2);
    ms.close();
    EXPECT_EQ(db.undo(), Korv::eNothingThere);
    db.removeReactor(&rec);
}

// A block record's kept state holds only the length of its entity list: undo,
// cancel and an aborted transaction cut the list back to it, and restore the
// record's other fields in full.
TEST(KvDbUndo, BlockListIsCutBackByUndoCancelAndAbort) {
    KvDbDatabase db;
    KvDbObjectId first = addLine(&db, {0, 0, 0}, {1, 0, 0});
    auto listed = [&] {
        KvDbObjectPointer<KvDbBlockTableRecord> ms(db.modelSpaceId(), KvDb::kForRead);
        return ms->ownedEntities();
    };
    ASSERT_EQ(db.beginUndoGroup(L"ONE"), Korv::eOk);
    {
        KvDbObjectPointer<KvDbBlockTableRecord> ms(db.modelSpaceId(), KvDb::kForWrite);
        ASSERT_EQ(ms->setComments(L"changed"), Korv::eOk);
        auto* line = new KvDbLine({0, 1, 0}, {1, 1, 0});
        ASSERT_EQ(ms->appendKvDbEntity(line), Korv::eOk);
        line->close();
    }
    ASSERT_EQ(db.endUndoGroup(), Korv::eOk);
    const std::vector<KvDbObjectId> afterOne = listed();
    ASSERT_EQ(db.beginUndoGroup(L"TWO"), Korv::eOk);
    (void)addLine(&db, {0, 2, 0}, {1, 2, 0});
    (void)addLine(&db, {0, 3, 0}, {1, 3, 0});
    ASSERT_EQ(db.endUndoGroup(), Korv::eOk);
    ASSERT_EQ(listed().size(), 4u);

    ASSERT_EQ(db.undo(), Korv::eOk);
    EXPECT_EQ(listed(), afterOne);
    ASSERT_EQ(db.undo(), Korv::eOk);
    EXPECT_EQ(listed(), std::vector<KvDbObjectId>{first});
    {
        KvDbObjectPointer<KvDbBlockTableRecord> ms(db.modelSpaceId(), KvDb::kForRead);
        std::wstring comments;
        ASSERT_EQ(ms->getComments(comments), Korv::eOk);
        EXPECT_EQ(comments, L"");
    }

    // Cancel of the write open.
    KvDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(kvdbOpenObject(ms, db.modelSpaceId(), KvDb::kForWrite), Korv::eOk);
    auto* line = new KvDbLine({0, 4, 0}, {1, 4, 0});
    ASSERT_EQ(ms->appendKvDbEntity(line), Korv::eOk);
    line->close();
    ASSERT_EQ(ms->cancel(), Korv::eOk);
    EXPECT_EQ(listed(), std::vector<KvDbObjectId>{first});

    // An aborted transaction.
    KvDbTransactionManager* tm = db.transactionManager();
    ASSERT_NE(tm, nullptr);
    tm->startTransaction();
    KvDbObject* o = nullptr;
    ASSERT_EQ(tm->getObject(o, db.modelSpaceId(), KvDb::kForWrite), Korv::eOk);
    auto* more = new KvDbLine({0, 5, 0}, {1, 5, 0});
    ASSERT_EQ(KvDbBlockTableRecord::cast(o)->appendKvDbEntity(more), Korv::eOk);
    more->close();
    ASSERT_EQ(tm->abortTransaction(), Korv::eOk);
    EXPECT_EQ(listed(), std::vector<KvDbObjectId>{first});
}

TEST(KvDbUndo, GroupsNestMarksAndStatuses) {
    KvDbDatabase db;
    KvDbObjectId a = addLine(&db, {0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(db.endUndoGroup(), Korv::eNotOpen);
    EXPECT_EQ(db.beginUndoGroup(L"EMPTY"), Korv::eOk);
    EXPECT_EQ(db.endUndoGroup(), Korv::eOk);
    EXPECT_EQ(db.numUndoGroups(), 0) << "a group that recorded nothing is dropped";

    for (int i = 1; i <= 3; ++i) {
        if (i == 2) {
            EXPECT_EQ(db.setUndoMark(), Korv::eOk);
        }
        EXPECT_EQ(db.beginUndoGroup(L"MOVE"), Korv::eOk);
        EXPECT_EQ(db.beginUndoGroup(L"INNER"), Korv::eOk);
        {
            KvDbObjectPointer<KvDbLine> l(a, KvDb::kForWrite);
            EXPECT_EQ(l->setStartPoint({double(i), 0, 0}), Korv::eOk);
        }
        EXPECT_EQ(db.endUndoGroup(), Korv::eOk);
        EXPECT_EQ(db.undoGroupDepth(), 1);
        EXPECT_EQ(db.endUndoGroup(), Korv::eOk);
    }
    EXPECT_EQ(db.numUndoGroups(), 3);
    int undone = 0;
    EXPECT_EQ(db.undoBack(&undone), Korv::eOk);
    EXPECT_EQ(undone, 2);
    EXPECT_TRUE(startOf(a).isEqualTo(KvGePoint3d(1, 0, 0)));

    // An object open for write blocks the undo of its group.
    KvDbObjectPointer<KvDbLine> l(a, KvDb::kForWrite);
    EXPECT_EQ(db.undo(), Korv::eAlreadyWriteOpen);
    l.close();
    EXPECT_EQ(db.undo(0), Korv::eBadInput);
    EXPECT_EQ(db.undo(5, &undone), Korv::eOk);
    EXPECT_EQ(undone, 1);
    EXPECT_TRUE(startOf(a).isEqualTo(KvGePoint3d(0, 0, 0)));

    // Without recording, nothing is kept.
    db.setUndoRecording(false);
    EXPECT_EQ(db.beginUndoGroup(L"X"), Korv::eOk);
    addLine(&db, {0, 0, 0}, {2, 0, 0});
    EXPECT_EQ(db.endUndoGroup(), Korv::eOk);
    EXPECT_EQ(db.numUndoGroups(), 0);
    KvDbDatabase side(true, true);
    EXPECT_FALSE(side.undoRecording());
}

TEST(KvDbExplode, PolylineBlockReferenceAndCurves) {
    KvDbDatabase db;
    KvDbPolyline pl;
    EXPECT_EQ(pl.addVertexAt(0, {0, 0}), Korv::eOk);
    EXPECT_EQ(pl.addVertexAt(1, {2, 0}, 1.0), Korv::eOk); // half circle to (2,2), centre (2,1)
    EXPECT_EQ(pl.addVertexAt(2, {2, 2}), Korv::eOk);
    EXPECT_EQ(pl.addVertexAt(3, {0, 2}), Korv::eOk);
    KvArray<void*> parts;
    ASSERT_EQ(pl.explode(parts), Korv::eOk);
    ASSERT_EQ(parts.length(), 3);
    EXPECT_TRUE(KvDbLine::cast(static_cast<KvDbEntity*>(parts[0])) != nullptr);
    KvDbArc* arc = KvDbArc::cast(static_cast<KvDbEntity*>(parts[1]));
    ASSERT_NE(arc, nullptr);
    EXPECT_TRUE(arc->center().isEqualTo(KvGePoint3d(2, 1, 0)));
    EXPECT_NEAR(arc->radius(), 1.0, 1e-12);
    KvGePoint3d s, e;
    EXPECT_EQ(arc->getStartPoint(s), Korv::eOk);
    EXPECT_EQ(arc->getEndPoint(e), Korv::eOk);
    EXPECT_TRUE(s.isEqualTo(KvGePoint3d(2, 0, 0)));
    EXPECT_TRUE(e.isEqualTo(KvGePoint3d(2, 2, 0)));
    for (int i = 0; i < parts.length(); ++i) delete static_cast<KvDbEntity*>(parts[i]);
    parts.setLogicalLength(0);

    KvDbLine line({0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(line.explode(parts), Korv::eNotApplicable);
    EXPECT_EQ(parts.length(), 0);
    KvDbPolyline empty;
    EXPECT_EQ(empty.explode(parts), Korv::eOk);
    EXPECT_EQ(parts.length(), 0);

    // A block with a line and an arc, inserted at (10,0) turned by 90 degrees.
    KvDbBlockTable* bt = nullptr;
    ASSERT_EQ(db.getBlockTable(bt, KvDb::kForWrite), Korv::eOk);
    auto* blk = new KvDbBlockTableRecord();
    EXPECT_EQ(blk->setName(L"B"), Korv::eOk);
    KvDbObjectId blkId;
    ASSERT_EQ(bt->add(blkId, blk), Korv::eOk);
    bt->close();
    for (KvDbEntity* e : {static_cast<KvDbEntity*>(new KvDbLine({0, 0, 0}, {1, 0, 0})),
                          static_cast<KvDbEntity*>(new KvDbArc({0, 0, 0}, 1.0, 0.0, M_PI / 2))}) {
        EXPECT_EQ(blk->appendKvDbEntity(e), Korv::eOk);
        e->close();
    }
    blk->close();
    KvDbBlockReference ref({10, 0, 0}, blkId);
    EXPECT_EQ(ref.setRotation(M_PI / 2), Korv::eOk);
    ASSERT_EQ(ref.explode(parts), Korv::eOk);
    ASSERT_EQ(parts.length(), 2);
    KvDbLine* l = KvDbLine::cast(static_cast<KvDbEntity*>(parts[0]));
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(l->endPoint().isEqualTo(KvGePoint3d(10, 1, 0)));
    KvDbArc* a = KvDbArc::cast(static_cast<KvDbEntity*>(parts[1]));
    ASSERT_NE(a, nullptr);
    EXPECT_NEAR(a->startAngle(), M_PI / 2, 1e-9);
    EXPECT_NEAR(a->endAngle(), M_PI, 1e-9);
    EXPECT_TRUE(a->objectId().isNull());
    for (int i = 0; i < parts.length(); ++i) delete static_cast<KvDbEntity*>(parts[i]);
}
