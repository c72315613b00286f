// External references: attach, nested resolve, cycles, missing files, unload,
// reload discarding changes made in memory, detach and bind.
#include "KvDbTestUtil.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbXref.h"
#include "kvbase/WinPath.h"

/// A drawing with one line from (0,0,0) to (x,0,0), attaching `attach` when given.
static void makeDrawing(const std::wstring& file, double x, const wchar_t* attach = nullptr) {
    KvDbDatabase db(true, true);
    addEntity(&db, new KvDbLine({0, 0, 0}, {x, 0, 0}));
    if (attach) {
        KvDbObjectId blk;
        ASSERT_EQ(kvdbAttachXref(&db, attach, L"NESTED", blk), Korv::eOk);
        addEntity(&db, new KvDbBlockReference({100, 0, 0}, blk));
    }
    ASSERT_EQ(db.saveAs(file.c_str()), Korv::eOk);
}

static int statusOf(KvDbObjectId blk) {
    KvDbObjectPointer<KvDbBlockTableRecord> r(blk, KvDb::kForRead);
    return r.object() ? r->xrefStatus() : -1;
}

TEST(KvDbXref, AttachNestedResolveAndFullPath) {
    TempDir dir;
    makeDrawing(dir.file("C.kvd"), 3);
    makeDrawing(dir.file("B.kvd"), 2, L"C.kvd"); // relative: beside B
    KvDbDatabase host;
    KvDbObjectId blk;
    ASSERT_EQ(kvdbAttachXref(&host, dir.file("B.kvd").c_str(), L"B", blk), Korv::eOk);
    EXPECT_EQ(statusOf(blk), KvDb::kXrfResolved);
    KvDbObjectPointer<KvDbBlockTableRecord> rec(blk, KvDb::kForRead);
    KvDbDatabase* b = rec->xrefDatabase();
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b, &host);
    EXPECT_EQ(kvdbXrefHostDatabase(b), &host);
    std::wstring full;
    ASSERT_EQ(kvdbOriginalXrefFullPathFor(b, full), Korv::eOk);
    EXPECT_EQ(kv::WinPath::fileNameOf(full), L"B.kvd");
    EXPECT_EQ(kvdbOriginalXrefFullPathFor(&host, full), Korv::eNotApplicable);
    // The record lists the attached model space, with identifiers of the attached database.
    KvDbObjectIdArray ids = rec->entityIds();
    ASSERT_EQ(ids.length(), 2);
    EXPECT_EQ(ids[0].database(), b);
    rec.close();

    // B's own reference to C resolved too.
    KvDbObjectPointer<KvDbBlockReference> nestedRef(ids[1], KvDb::kForRead);
    ASSERT_TRUE(nestedRef.object());
    KvDbObjectPointer<KvDbBlockTableRecord> c(nestedRef->blockTableRecord(), KvDb::kForRead);
    EXPECT_EQ(c->xrefStatus(), KvDb::kXrfResolved);
    ASSERT_NE(c->xrefDatabase(), nullptr);
    EXPECT_EQ(c->entityIds().length(), 1);
}

TEST(KvDbXref, MissingAndCyclicReferencesLeaveTheHostIntact) {
    TempDir dir;
    makeDrawing(dir.file("A.kvd"), 1, L"B.kvd");
    makeDrawing(dir.file("B.kvd"), 2, L"A.kvd");
    KvDbDatabase a(false, true);
    ASSERT_EQ(a.readDwgFile(dir.file("A.kvd").c_str()), Korv::eOk);
    KvDbObjectId aRef;
    {
        KvDbObjectPointer<KvDbBlockTableRecord> ms(a.modelSpaceId(), KvDb::kForRead);
        ASSERT_EQ(ms->entityIds().length(), 2);
        KvDbObjectPointer<KvDbBlockReference> r(ms->entityIds()[1], KvDb::kForRead);
        aRef = r->blockTableRecord();
    }
    // A -> B resolves; B -> A is the cycle and stays unresolved.
    KvDbObjectPointer<KvDbBlockTableRecord> bRec(aRef, KvDb::kForRead);
    ASSERT_EQ(bRec->xrefStatus(), KvDb::kXrfResolved);
    KvDbDatabase* b = bRec->xrefDatabase();
    KvDbObjectPointer<KvDbBlockTableRecord> bms(b->modelSpaceId(), KvDb::kForRead);
    KvDbObjectPointer<KvDbBlockReference> back(bms->entityIds()[1], KvDb::kForRead);
    KvDbObjectPointer<KvDbBlockTableRecord> cyc(back->blockTableRecord(), KvDb::kForRead);
    EXPECT_EQ(cyc->xrefStatus(), KvDb::kXrfUnresolved);
    EXPECT_EQ(cyc->xrefDatabase(), nullptr);
    EXPECT_EQ(cyc->entityIds().length(), 0);

    KvDbDatabase host;
    KvDbObjectId missing;
    ASSERT_EQ(kvdbAttachXref(&host, dir.file("nothere.kvd").c_str(), L"M", missing), Korv::eOk);
    EXPECT_EQ(statusOf(missing), KvDb::kXrfFileNotFound);
    KvDbObjectId self;
    ASSERT_EQ(host.saveAs(dir.file("H.kvd").c_str()), Korv::eOk);
    ASSERT_EQ(kvdbAttachXref(&host, dir.file("H.kvd").c_str(), L"SELF", self), Korv::eOk);
    EXPECT_EQ(statusOf(self), KvDb::kXrfUnresolved) << "a drawing attaching itself is a cycle";
}

TEST(KvDbXref, UnloadReloadDiscardsMemoryWritesDetachAndBind) {
    TempDir dir;
    makeDrawing(dir.file("B.kvd"), 2);
    KvDbDatabase host;
    KvDbObjectId blk;
    ASSERT_EQ(kvdbAttachXref(&host, dir.file("B.kvd").c_str(), L"B", blk), Korv::eOk);
    KvDbObjectId ref = addEntity(&host, new KvDbBlockReference({10, 0, 0}, blk));
    KvDbObjectIdArray one;
    one.append(blk);

    // A write in memory is possible and never reaches the file.
    KvDbObjectId line;
    {
        KvDbObjectPointer<KvDbBlockTableRecord> r(blk, KvDb::kForRead);
        line = r->entityIds()[0];
    }
    {
        KvDbObjectPointer<KvDbLine> l(line, KvDb::kForWrite);
        ASSERT_EQ(l.openStatus(), Korv::eOk);
        EXPECT_EQ(l->setEndPoint({7, 0, 0}), Korv::eOk);
    }
    ASSERT_EQ(host.saveAs(dir.file("H.kvd").c_str()), Korv::eOk);
    ASSERT_EQ(kvdbReloadXrefs(&host, one), Korv::eOk);
    {
        KvDbObjectPointer<KvDbBlockTableRecord> r(blk, KvDb::kForRead);
        KvDbObjectPointer<KvDbLine> l(r->entityIds()[0], KvDb::kForRead);
        EXPECT_TRUE(l->endPoint().isEqualTo(KvGePoint3d(2, 0, 0)));
    }
    kvdb::setStrictXrefWrites(true);
    {
        KvDbObjectPointer<KvDbBlockTableRecord> r(blk, KvDb::kForRead);
        KvDbObjectPointer<KvDbLine> l(r->entityIds()[0], KvDb::kForWrite);
        EXPECT_EQ(l.openStatus(), Korv::eLockViolation);
    }
    kvdb::setStrictXrefWrites(false);

    ASSERT_EQ(kvdbUnloadXrefs(&host, one), Korv::eOk);
    EXPECT_EQ(statusOf(blk), KvDb::kXrfUnloaded);
    {
        KvDbObjectPointer<KvDbBlockTableRecord> r(blk, KvDb::kForRead);
        EXPECT_EQ(r->entityIds().length(), 0);
    }
    // The unloaded state is filed: the reopened host keeps it unloaded.
    ASSERT_EQ(host.saveAs(dir.file("H2.kvd").c_str()), Korv::eOk);
    {
        KvDbDatabase again(false, true);
        ASSERT_EQ(again.readDwgFile(dir.file("H2.kvd").c_str()), Korv::eOk);
        KvDbObjectPointer<KvDbBlockTable> bt(again.blockTableId(), KvDb::kForRead);
        KvDbObjectId b2;
        ASSERT_EQ(bt->getAt(L"B", b2), Korv::eOk);
        EXPECT_EQ(statusOf(b2), KvDb::kXrfUnloaded);
    }
    ASSERT_EQ(kvdbReloadXrefs(&host, one), Korv::eOk);
    EXPECT_EQ(statusOf(blk), KvDb::kXrfResolved);

    EXPECT_EQ(host.beginUndoGroup(L"XREF"), Korv::eOk);
    ASSERT_EQ(kvdbBindXrefs(&host, one, false), Korv::eOk);
    EXPECT_EQ(host.endUndoGroup(), Korv::eOk);
    {
        KvDbObjectPointer<KvDbBlockTableRecord> r(blk, KvDb::kForRead);
        EXPECT_EQ(r->xrefStatus(), KvDb::kXrfNotAnXref);
        ASSERT_EQ(r->entityIds().length(), 1);
        EXPECT_EQ(r->entityIds()[0].database(), &host);
    }
    // Undoing the bind brings the reference back in one step.
    ASSERT_EQ(host.undo(), Korv::eOk);
    EXPECT_EQ(statusOf(blk), KvDb::kXrfResolved);
    {
        KvDbObjectPointer<KvDbBlockTableRecord> r(blk, KvDb::kForRead);
        ASSERT_EQ(r->entityIds().length(), 1);
        EXPECT_NE(r->entityIds()[0].database(), &host);
    }
    ASSERT_EQ(kvdbBindXrefs(&host, one, false), Korv::eOk);

    KvDbObjectId blk2;
    ASSERT_EQ(kvdbAttachXref(&host, dir.file("B.kvd").c_str(), L"B2", blk2), Korv::eOk);
    KvDbObjectId ref2 = addEntity(&host, new KvDbBlockReference({0, 0, 0}, blk2));
    ASSERT_EQ(kvdbDetachXref(&host, blk2), Korv::eOk);
    EXPECT_TRUE(blk2.isErased());
    EXPECT_TRUE(ref2.isErased());
    EXPECT_FALSE(ref.isErased());
}
