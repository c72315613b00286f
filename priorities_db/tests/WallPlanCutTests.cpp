// Walls in plan cut by the objects of higher priority: the temporary cutting references the wall
// plan representation adds around one drawing, and what it leaves alone.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "PrioritiesTestUtil.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvdb/KvDbTransactionManager.h"
#include "ZevaPrioritiesDb/ZevaDbEngines.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelObjRelGraph.h"
#include "qelprofile/QelGeRing.h"
#include "testkit/RecordingStream.h"
#include "volumod/Body.h"

struct WallPlanCutTest : PrioritiesTest {
    KvDbObjectId wallId, columnId, slabId;
    void SetUp() override {
        PrioritiesTest::SetUp();
        buildScene(db.get());
    }
    KvDbObjectId addTo(KvDbDatabase* d, KvDbEntity* e) {
        KvDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(kvdbOpenObject(ms, d->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        KvDbObjectId id;
        EXPECT_EQ(ms->appendKvDbEntity(id, e), Korv::eOk);
        e->close();
        ms->close();
        return id;
    }
    /// The wall, column C through it and a slab under it, in `d` (the working drawing).
    void buildScene(KvDbDatabase* d) {
        ASSERT_EQ(d->setInsunits(6), Korv::eOk);
        ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
        auto* w = new QelDbWall;
        ASSERT_EQ(w->set(KvGePoint3d(0, 0, 0), KvGePoint3d(5, 0, 0), 0.3, 2.5), Korv::eOk);
        ASSERT_EQ(w->setStyleId(style(QelDbWallStyle::desc(), L"Wand", d)), Korv::eOk);
        wallId = addTo(d, w);
        // Column C through the wall, and a slab under it (slabs never cut walls in plan).
        auto* c = new QelDbMassElem;
        ASSERT_EQ(c->setBox(0.3, 0.3, 3.0), Korv::eOk);
        ASSERT_EQ(c->setLocation(KvGePoint3d(2.0, -0.15, 0)), Korv::eOk);
        ASSERT_EQ(c->setStyleId(style(QelDbMassElemStyle::desc(), L"Stuetze", d)), Korv::eOk);
        columnId = addTo(d, c);
        auto* s = new QelDbSlab;
        KvArray<KvGePoint2d> pts;
        for (const auto& p : {KvGePoint2d(0, 0), KvGePoint2d(8, 0), KvGePoint2d(8, 4), KvGePoint2d(0, 4)})
            pts.append(p);
        QelGeProfile outline;
        ASSERT_EQ(outline.appendRing(QelGeRing(pts)), Korv::eOk);
        ASSERT_EQ(s->setOutline(outline), Korv::eOk);
        ASSERT_EQ(s->setThickness(0.2), Korv::eOk);
        ASSERT_EQ(s->setLocation(KvGePoint3d(-1, -1, -0.1)), Korv::eOk);
        ASSERT_EQ(s->setStyleId(style(QelDbSlabStyle::desc(), L"Decke", d)), Korv::eOk);
        slabId = addTo(d, s);
        ASSERT_EQ(ZevaDbRelManager::setObjPriority(wallId, 500), Korv::eOk);
        ASSERT_EQ(ZevaDbRelManager::setObjPriority(columnId, 80), Korv::eOk);
        ASSERT_EQ(ZevaDbRelManager::setObjPriority(slabId, 80), Korv::eOk);
        ZevaDbRelManager* rel = ZevaDbRelManager::get(d, KvDb::kForRead);
        ASSERT_NE(rel, nullptr);
        rel->processMessages(false);
        KvDbObjectIdArray cutters;
        rel->getEntitiesThatCutMe(wallId, cutters, nullptr);
        rel->close();
        ASSERT_TRUE(cutters.contains(columnId));
        ASSERT_TRUE(cutters.contains(slabId));
    }
    KvDbObjectId style(KvRxClass* cls, const wchar_t* name, KvDbDatabase* d) {
        KvDbObjectId id;
        EXPECT_EQ(QelDbStyle::create(d, cls, name, id), Korv::eOk);
        return id;
    }
    /// Saves, reopens and finds the wall again in the reopened drawing.
    void saveReopenAndFindWall() {
        saveAndReopen();
        KvDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead), Korv::eOk);
        const KvDbObjectIdArray ids = ms->entityIds();
        ms->close();
        wallId = KvDbObjectId();
        for (const KvDbObjectId& id : ids) {
            QelDbWall* w = nullptr;
            if (kvdbOpenObject(w, id, KvDb::kForRead) != Korv::eOk) continue;
            wallId = id;
            w->close();
        }
        ASSERT_FALSE(wallId.isNull());
    }
    int referenceCount() {
        QelDbWall* w = nullptr;
        EXPECT_EQ(kvdbOpenObject(w, wallId, KvDb::kForRead), Korv::eOk);
        const int n = w != nullptr ? w->numCutReferences() : -1;
        if (w != nullptr) w->close();
        return n;
    }

    /// How many side lines of the wall run across x 2.15, where the column stands (x 2.00..2.30);
    /// for a wall turned by `turn` about the origin, in the wall's own frame.
    static int sideLinesOverColumn(const testkit::RecordingStream& drawn, double turn = 0.0) {
        const KvGeMatrix3d back = KvGeMatrix3d::rotation(-turn, KvGeVector3d::kZAxis, KvGePoint3d::kOrigin);
        int n = 0;
        for (const auto& line : drawn.ofKind("line")) {
            const KvGePoint3d a = back * line.points[0];
            const KvGePoint3d b = back * line.points[1];
            if (std::abs(std::abs(a.y) - 0.15) < 1e-6 && std::abs(a.y - b.y) < 1e-6 && std::min(a.x, b.x) < 2.15 &&
                std::max(a.x, b.x) > 2.15)
                ++n;
        }
        return n;
    }

    /// Draws the wall, open for read as the host holds it, through the representation in
    /// `stream`; `during` sees the wall between preDraw and postDraw. The outline length drawn.
    double draw(QelStreamKorv& stream, const std::function<void(const QelDbWall&)>& during = {}) {
        ZevaDbDispRepWallPlan rep;
        std::unique_ptr<QelDispRepTData> data(rep.createTransientData());
        EXPECT_NE(ZevaDispRepTDataWallPlan::cast(data.get()), nullptr);
        QelDbWall* w = nullptr;
        EXPECT_EQ(kvdbOpenObject(w, wallId, KvDb::kForRead), Korv::eOk);
        data->setEntity(w);
        data->setStream(&stream);
        EXPECT_EQ(rep.preDraw(&stream, data.get()), Korv::eOk);
        if (during) during(*w);
        static_cast<const QelDbDispRep&>(rep).draw(&stream, data.get());
        rep.postDraw(&stream, data.get());
        EXPECT_FALSE(w->isWriteEnabled()) << "back to read as the host opened it";
        w->close();
        double length = 0.0;
        if (auto* recording = dynamic_cast<testkit::RecordingStream*>(&stream))
            for (const auto& line : recording->ofKind("line")) length += line.points[0].distanceTo(line.points[1]);
        return length;
    }
};

TEST_F(WallPlanCutTest, AHigherPriorityColumnCutsThePlanOnlyForTheDrawing) {
    const QelObjRelGraph* graph = QelObjRelGraph::graphOf(db.get());
    testkit::RecordingStream cut;
    const double cutLength = draw(cut, [&](const QelDbWall& w) {
        ASSERT_EQ(w.numCutReferences(), 1) << "the column only: the slab is left out";
        EXPECT_EQ(w.cutReferenceAt(0)->object, columnId);
        EXPECT_EQ(w.cutReferenceAt(0)->kind, 2);
        EXPECT_TRUE(w.cutReferenceAt(0)->referenceChain.empty());
        EXPECT_EQ(w.cutReferenceAt(0)->database, db.get());
        if (graph != nullptr) {
            EXPECT_TRUE(graph->isSuspended());
        }
    });
    EXPECT_EQ(referenceCount(), 0);
    if (graph != nullptr) {
        EXPECT_FALSE(graph->isSuspended()) << "suspend and resume in pairs";
    }
    EXPECT_EQ(cut.stackDepth(), 0);

    // Uncut, the outline is the wall's rectangle (10.60); the column takes 0.30 out of each
    // long side and adds its two crossings (0.30 each).
    ZevaIfPriorities* service = queryIfPriorities();
    ASSERT_NE(service, nullptr);
    service->pushCutting(false);
    testkit::RecordingStream plain;
    const double plainLength = draw(plain);
    service->popCutting();
    EXPECT_NEAR(plainLength, 10.6, 1e-6);
    EXPECT_NEAR(cutLength, 10.6, 1e-6);
    // Where the column stands (x 2.00 to 2.30) no side line of the wall is drawn.
    EXPECT_EQ(sideLinesOverColumn(plain), 2);
    EXPECT_EQ(sideLinesOverColumn(cut), 0);
    EXPECT_EQ(cut.ofKind("line").size(), 8u) << "two pieces of four lines";

    saveReopenAndFindWall();
    EXPECT_EQ(referenceCount(), 0) << "nothing temporary was saved";
}

TEST_F(WallPlanCutTest, ACutThatFailsLeavesTheWallWholeEvenWhereTheModelerDropsFailedOperands) {
    // The modeler set to empty the operands of a failing boolean must not take the wall away.
    struct KeepInputsOff {
        KeepInputsOff() { Volumod::setKeepInputBodiesWhenBooleanOperationsFail(false); }
        ~KeepInputsOff() {
            Volumod::setKeepInputBodiesWhenBooleanOperationsFail(true);
            Volumod::testing::failNextBooleans(0);
        }
    } keepInputsOff;
    Volumod::testing::failNextBooleans(1000);
    testkit::RecordingStream drawn;
    EXPECT_NEAR(draw(drawn), 10.6, 1e-6) << "the whole wall's outline";
    EXPECT_EQ(sideLinesOverColumn(drawn), 2) << "uncut";
    EXPECT_EQ(referenceCount(), 0);
}

TEST_F(WallPlanCutTest, StreamsThatDoNotDrawForTheViewAndReferencedCuttersAddNothing) {
    QelStreamExtent extent;
    QelStreamKvGi picking;
    picking.setStreamMode(QelStreamKorv::kModeSelect);
    picking.setRegenKind(1);
    for (QelStreamKorv* stream : {static_cast<QelStreamKorv*>(&extent), static_cast<QelStreamKorv*>(&picking)})
        draw(*stream, [](const QelDbWall& w) { EXPECT_EQ(w.numCutReferences(), 0); });

    // A reference the wall already holds is its own: kept, filed, and not added twice.
    {
        QelDbWall* w = nullptr;
        ASSERT_EQ(kvdbOpenObject(w, wallId, KvDb::kForWrite), Korv::eOk);
        QelWallCutReference own;
        own.object = columnId;
        own.kind = 1;
        ASSERT_EQ(w->addCutReference(own), Korv::eOk);
        EXPECT_EQ(w->addCutReference(own), Korv::eBadInput);
        w->close();
    }
    testkit::RecordingStream stream;
    draw(stream, [](const QelDbWall& w) { EXPECT_EQ(w.numCutReferences(), 1); });
    saveReopenAndFindWall();
    ASSERT_EQ(referenceCount(), 1);
    QelDbWall* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, wallId, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(w->cutReferenceAt(0)->kind, 1);
    w->close();

    // A wall other readers hold cannot be written: it is drawn uncut and left as it was.
    QelDbWall* other = nullptr;
    ASSERT_EQ(kvdbOpenObject(other, wallId, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(other->removeCutReferenceAt(0), Korv::eOk);
    other->close();
    ASSERT_EQ(kvdbOpenObject(other, wallId, KvDb::kForRead), Korv::eOk);
    testkit::RecordingStream held;
    draw(held, [](const QelDbWall& wall) { EXPECT_EQ(wall.numCutReferences(), 0); });
    other->close();
    EXPECT_EQ(referenceCount(), 0);
}

TEST_F(WallPlanCutTest, OutsideACommandTheWallIsUpgradedUnderTheDocumentLockTakenOnlyForThat) {
    KvApDocManager* dm = kvDocManagerPtr();
    KvApDocument* doc = nullptr;
    ASSERT_EQ(dm->newDocument(doc), Korv::eOk);
    struct Restore {
        KvApDocManager* dm;
        ~Restore() {
            dm->setLockChecking(false);
            kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
            dm->closeAll();
        }
    } restore{dm};
    kvdbHostApplicationServices()->setWorkingDatabase(doc->database());
    buildScene(doc->database());
    dm->setLockChecking(true);
    testkit::RecordingStream stream;
    draw(stream, [&](const QelDbWall& w) {
        EXPECT_EQ(w.numCutReferences(), 1) << "retried under the lock";
        EXPECT_EQ(doc->lockCount(), 0) << "and the lock released at once";
    });
    EXPECT_EQ(referenceCount(), 0) << "taken away again without a lock";
    EXPECT_EQ(doc->lockCount(), 0);
}

TEST_F(WallPlanCutTest, PlottingAWallOtherReadersHoldCutsItInATransactionThatEndsWithTheDrawing) {
    struct Case {
        const wchar_t* command;
        bool cut;
        bool refuseReferences = false; // the transaction opens the wall, but no reference goes in
        bool refuseOpen = false;       // the wall does not open inside the transaction
    };
    for (const Case& c : {Case{L"PLOT", true}, Case{L"PREVIEW", true}, Case{L"PAGESETUP", true}, Case{L"plot", false},
                          Case{L"REGEN", false}, Case{L"PLOT", false, true}, Case{L"PLOT", false, false, true}}) {
        SCOPED_TRACE(testing::Message() << kv::toUtf8(c.command) << (c.refuseReferences ? ", no reference added" : "")
                                        << (c.refuseOpen ? ", the open refused" : ""));
        KvDbTransactionManager* tm = db->transactionManager();
        ASSERT_NE(tm, nullptr);
        QelDbWall* other = nullptr;
        ASSERT_EQ(kvdbOpenObject(other, wallId, KvDb::kForRead), Korv::eOk);
        {
            const KvEdCommandStack::Scope running(c.command);
            ZevaDbDispRepWallPlan rep;
            std::unique_ptr<QelDispRepTData> data(rep.createTransientData());
            QelDbWall* w = nullptr;
            ASSERT_EQ(kvdbOpenObject(w, wallId, KvDb::kForRead), Korv::eOk);
            data->setEntity(w);
            testkit::RecordingStream stream;
            data->setStream(&stream);
            if (c.refuseReferences) qelarch::testing::refuseCutReferences(1);
            if (c.refuseOpen) kvdbTestAnswerNextOpen(wallId, Korv::eLockViolation);
            ASSERT_EQ(rep.preDraw(&stream, data.get()), Korv::eOk);
            qelarch::testing::refuseCutReferences(0);
            const auto* drawn = QelDbWall::cast(data->entity());
            ASSERT_NE(drawn, nullptr);
            EXPECT_EQ(drawn->numCutReferences(), c.cut ? 1 : 0);
            EXPECT_EQ(tm->numActiveTransactions(), c.cut ? 1 : 0) << "without a cut it ends in preDraw";
            EXPECT_TRUE(drawn->isReadEnabled());
            EXPECT_EQ(drawn->isWriteEnabled(), c.cut) << "without a cut a read pointer is back";
            static_cast<const QelDbDispRep&>(rep).draw(&stream, data.get());
            rep.postDraw(&stream, data.get());
            EXPECT_EQ(tm->numActiveTransactions(), 0) << "the transaction ended";
            drawn = QelDbWall::cast(data->entity());
            ASSERT_NE(drawn, nullptr);
            EXPECT_TRUE(drawn->isReadEnabled());
            EXPECT_FALSE(drawn->isWriteEnabled()) << "a read pointer again";
            EXPECT_EQ(drawn->numCutReferences(), 0);
            const_cast<QelDbWall*>(drawn)->close();
        }
        other->close();
        // Every open was given back (and a refused one used): the wall opens for write.
        QelDbWall* free = nullptr;
        ASSERT_EQ(kvdbOpenObject(free, wallId, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(free->numCutReferences(), 0);
        free->close();
    }
}

namespace {
// At each notification of the wall's change: whether its anchored opening could be opened for
// write then (it cannot while the representation holds it).
struct WallPlanHeldWatcher : KvDbDatabaseReactor {
    KvDbObjectId wall, opening;
    std::vector<bool> openingFree;
    void objectModified(const KvDbDatabase*, const KvDbObject* object) override {
        if (object->objectId() != wall) return;
        KvDbObject* o = nullptr;
        const bool free = kvdbOpenObject(o, opening, KvDb::kForWrite) == Korv::eOk;
        if (free) o->close();
        openingFree.push_back(free);
    }
};
} // namespace

TEST_F(WallPlanCutTest, TheWallsAnchoredObjectsAreHeldWhileItGoesBackToRead) {
    auto* opening = new QelDbOpening;
    ASSERT_EQ(opening->setSize(1.0, 2.0), Korv::eOk);
    KvDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
    KvDbObjectId openingId;
    ASSERT_EQ(ms->appendKvDbEntity(openingId, opening), Korv::eOk);
    ms->close();
    QelDbWall* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, wallId, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(opening->anchorTo(w, 3.5, 0.0), Korv::eOk);
    w->close();
    opening->close();

    WallPlanHeldWatcher watcher;
    watcher.wall = wallId;
    watcher.opening = openingId;
    db->addReactor(&watcher);
    testkit::RecordingStream stream;
    QelStreamKvGi worldDraw; // holds them for write, and cancels that
    for (QelStreamKorv* s : {static_cast<QelStreamKorv*>(&stream), static_cast<QelStreamKorv*>(&worldDraw)}) {
        watcher.openingFree.clear();
        draw(*s, [](const QelDbWall& wall) { EXPECT_EQ(wall.numCutReferences(), 1); });
        ASSERT_FALSE(watcher.openingFree.empty()) << "the wall's change is told";
        for (bool free : watcher.openingFree) EXPECT_FALSE(free);
        KvDbObject* o = nullptr;
        ASSERT_EQ(kvdbOpenObject(o, openingId, KvDb::kForWrite), Korv::eOk) << "given back";
        EXPECT_FALSE(o->isModified());
        o->close();
    }
    db->removeReactor(&watcher);
}

TEST_F(WallPlanCutTest, AReferencedCutterSeenThroughBlockReferencesCutsWhereTheyShowIt) {
    // The chain, outermost first: A turns a quarter about the origin, B inside it moves by (5,5).
    // Column D at (-5.15,-7.30) then shows at x 2.00..2.30, y -0.15..0.15, where column C is; in
    // the other order it would show far from the wall.
    KvDbBlockTable* table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, KvDb::kForWrite), Korv::eOk);
    auto* block = new KvDbBlockTableRecord;
    ASSERT_EQ(block->setName(L"EMPTY"), Korv::eOk);
    KvDbObjectId blockId;
    ASSERT_EQ(table->add(blockId, block), Korv::eOk);
    block->close();
    table->close();
    auto* a = new KvDbBlockReference(KvGePoint3d(0, 0, 0), blockId);
    ASSERT_EQ(a->setRotation(1.5707963267948966), Korv::eOk);
    const KvDbObjectId refA = add(a);
    const KvDbObjectId refB = add(new KvDbBlockReference(KvGePoint3d(5, 5, 0), blockId));
    auto* d = new QelDbMassElem;
    ASSERT_EQ(d->setBox(0.3, 0.3, 3.0), Korv::eOk);
    ASSERT_EQ(d->setLocation(KvGePoint3d(-5.15, -7.3, 0)), Korv::eOk);
    const KvDbObjectId columnD = add(d);

    ZevaIfPriorities* service = queryIfPriorities();
    ASSERT_NE(service, nullptr);
    service->pushCutting(false);
    auto sideLinesThrough = [&](std::vector<KvDbObjectId> chain) {
        QelDbWall* w = nullptr;
        EXPECT_EQ(kvdbOpenObject(w, wallId, KvDb::kForWrite), Korv::eOk);
        QelWallCutReference reference;
        reference.object = columnD;
        reference.referenceChain = std::move(chain);
        reference.kind = 1;
        EXPECT_EQ(w->addCutReference(reference), Korv::eOk);
        w->close();
        testkit::RecordingStream drawn;
        draw(drawn);
        EXPECT_EQ(kvdbOpenObject(w, wallId, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(w->removeCutReferenceAt(0), Korv::eOk);
        w->close();
        return sideLinesOverColumn(drawn);
    };
    EXPECT_EQ(sideLinesThrough({refA, refB}), 0) << "cut where the chain shows it";
    EXPECT_EQ(sideLinesThrough({refB, refA}), 2) << "the other order shows it elsewhere";
    EXPECT_EQ(sideLinesThrough({}), 2) << "at its own place it misses the wall";
    const KvDbObjectId gone = add(new KvDbBlockReference(KvGePoint3d(0, 0, 0), blockId));
    KvDbEntity* e = nullptr;
    ASSERT_EQ(kvdbOpenObject(e, gone, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(e->erase(), Korv::eOk);
    e->close();
    EXPECT_EQ(sideLinesThrough({gone}), 2) << "a broken chain cuts nothing";
    service->popCutting();
}

TEST_F(WallPlanCutTest, ACutterInAnAttachedDrawingCutsWhereItsInsertionShowsIt) {
    // The insertion turns the attached drawing a quarter about its origin and moves it by (3,-4),
    // so a column at (x,0.70) shows at x 2.00..2.30 across the wall. Unmoved, or moved without the
    // turn, it would miss the wall. Column D, 0.50 x 0.30, sticks out of both wall faces; column
    // E, exactly as thick as the wall, lands on its faces but for the turn's rounding (~1e-16).
    // Turned cases turn the wall and the insertion by as much again about the origin, so the
    // column lands on the turned wall as on the plain one; there the wall's own faces hold their
    // corners only to the rounding too.
    struct Case {
        const char* file;
        const wchar_t* name;
        double depth, x, turnDegrees;
    };
    const Case cases[] = {{"part.dwg", L"PART", 0.5, 3.75, 0},
                          {"flush.dwg", L"FLUSH", 0.3, 3.85, 0},
                          {"flush60.dwg", L"FLUSH60", 0.3, 3.85, 60},
                          {"flush120.dwg", L"FLUSH120", 0.3, 3.85, 120}};
    // Column C of the working drawing is gone: only the attached column can cut.
    KvDbEntity* c = nullptr;
    ASSERT_EQ(kvdbOpenObject(c, columnId, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(c->erase(), Korv::eOk);
    c->close();
    KvDbObjectId previous;
    for (const Case& one : cases) {
        SCOPED_TRACE(one.file);
        KvDbHandle columnHandle;
        {
            KvDbDatabase part(true, true);
            ASSERT_EQ(part.setInsunits(6), Korv::eOk);
            auto* d = new QelDbMassElem;
            ASSERT_EQ(d->setBox(one.depth, 0.3, 3.0), Korv::eOk);
            ASSERT_EQ(d->setLocation(KvGePoint3d(one.x, 0.7, 0)), Korv::eOk);
            ASSERT_EQ(d->setStyleId(style(QelDbMassElemStyle::desc(), L"Stuetze", &part)), Korv::eOk);
            const KvDbObjectId inPart = addTo(&part, d);
            columnHandle = inPart.handle();
            ASSERT_EQ(ZevaDbRelManager::setObjPriority(inPart, 80), Korv::eOk);
            ASSERT_EQ(part.saveAs(file(one.file).c_str()), Korv::eOk);
        }
        if (!previous.isNull()) {
            KvDbEntity* gone = nullptr;
            ASSERT_EQ(kvdbOpenObject(gone, previous, KvDb::kForWrite), Korv::eOk);
            ASSERT_EQ(gone->erase(), Korv::eOk);
            gone->close();
        }
        const double turn = one.turnDegrees * 3.14159265358979323846 / 180;
        const KvGeMatrix3d turning = KvGeMatrix3d::rotation(turn, KvGeVector3d::kZAxis);
        {
            QelDbWall* w = nullptr;
            ASSERT_EQ(kvdbOpenObject(w, wallId, KvDb::kForWrite), Korv::eOk);
            ASSERT_EQ(w->set(KvGePoint3d(0, 0, 0), turning * KvGePoint3d(5, 0, 0), 0.3, 2.5), Korv::eOk);
            w->close();
        }
        KvDbObjectId block;
        ASSERT_EQ(kvdbAttachXref(db.get(), file(one.file).c_str(), one.name, block), Korv::eOk);
        auto* insertion = new KvDbBlockReference(turning * KvGePoint3d(3, -4, 0), block);
        ASSERT_EQ(insertion->setRotation(1.5707963267948966 + turn), Korv::eOk);
        const KvDbObjectId insertionId = add(insertion);
        previous = insertionId;
        ASSERT_EQ(app()->initDwg(), KvRx::kRetOK) << "the reference maps and relations take the attached drawing in";

        KvDbBlockTableRecord* def = nullptr;
        ASSERT_EQ(kvdbOpenObject(def, block, KvDb::kForRead), Korv::eOk);
        KvDbDatabase* part = def->xrefDatabase();
        def->close();
        ASSERT_NE(part, nullptr);
        KvDbObjectId column;
        ASSERT_EQ(part->getKvDbObjectId(column, false, columnHandle), Korv::eOk);

        testkit::RecordingStream cut;
        draw(cut, [&](const QelDbWall& w) {
            ASSERT_EQ(w.numCutReferences(), 1);
            const QelWallCutReference& reference = *w.cutReferenceAt(0);
            EXPECT_EQ(reference.object, column);
            EXPECT_EQ(reference.referenceChain, std::vector<KvDbObjectId>{insertionId});
            EXPECT_EQ(reference.database, part);
            EXPECT_EQ(reference.kind, 2);
        });
        EXPECT_EQ(sideLinesOverColumn(cut, turn), 0) << "cut where the insertion shows the column";
        EXPECT_EQ(cut.ofKind("line").size(), 8u) << "two pieces of four lines";
        EXPECT_EQ(referenceCount(), 0);

        ZevaIfPriorities* service = queryIfPriorities();
        ASSERT_NE(service, nullptr);
        service->pushCutting(false);
        testkit::RecordingStream plain;
        draw(plain);
        service->popCutting();
        EXPECT_EQ(sideLinesOverColumn(plain, turn), 2);
    }
}

TEST_F(WallPlanCutTest, NestedCuttersWhoseReferencesShareAHandleEachTakeTheirOwnChain) {
    // Handles are unique within one drawing only: the decoy drawing's insertion of its own
    // attachment is given the handle of the working drawing's insertion of "outer.dwg". The
    // column seen through "outer.dwg" must still be placed through that insertion, not the decoy's.
    const auto saveColumn = [&](const char* name, double x) {
        KvDbDatabase part(true, true);
        ASSERT_EQ(part.setInsunits(6), Korv::eOk);
        auto* d = new QelDbMassElem;
        ASSERT_EQ(d->setBox(0.5, 0.3, 3.0), Korv::eOk);
        ASSERT_EQ(d->setLocation(KvGePoint3d(x, 0.7, 0)), Korv::eOk);
        ASSERT_EQ(d->setStyleId(style(QelDbMassElemStyle::desc(), L"Stuetze", &part)), Korv::eOk);
        ASSERT_EQ(ZevaDbRelManager::setObjPriority(addTo(&part, d), 80), Korv::eOk);
        ASSERT_EQ(part.saveAs(file(name).c_str()), Korv::eOk);
    };
    // Lines made and erased again use up handles of `d` until its next one is `next`.
    const auto padHandles = [&](KvDbDatabase* d, uint64_t next) {
        while (d->handseed().value() < next) {
            const KvDbObjectId pad = addTo(d, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
            KvDbEntity* e = nullptr;
            ASSERT_EQ(kvdbOpenObject(e, pad, KvDb::kForWrite), Korv::eOk);
            ASSERT_EQ(e->erase(), Korv::eOk);
            e->close();
        }
    };
    saveColumn("inner.dwg", 3.75);
    saveColumn("far.dwg", 40.0); // seen through the decoy, far from the wall
    const auto saveHolder = [&](const char* name, const char* attached, uint64_t insertionHandle) {
        KvDbDatabase holder(true, true);
        ASSERT_EQ(holder.setInsunits(6), Korv::eOk);
        KvDbObjectId block;
        ASSERT_EQ(kvdbAttachXref(&holder, file(attached).c_str(), L"INNER", block), Korv::eOk);
        padHandles(&holder, insertionHandle);
        const KvDbObjectId inside = addTo(&holder, new KvDbBlockReference(KvGePoint3d(0, 0, 0), block));
        if (insertionHandle != 0) {
            ASSERT_EQ(inside.handle().value(), insertionHandle);
        }
        ASSERT_EQ(holder.saveAs(file(name).c_str()), Korv::eOk);
    };
    KvDbEntity* c = nullptr;
    ASSERT_EQ(kvdbOpenObject(c, columnId, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(c->erase(), Korv::eOk);
    c->close();
    const uint64_t shared = db->handseed().value() + 500;
    saveHolder("decoy.dwg", "far.dwg", shared);
    saveHolder("outer.dwg", "inner.dwg", 0);
    KvDbObjectId decoyBlock, outerBlock;
    ASSERT_EQ(kvdbAttachXref(db.get(), file("decoy.dwg").c_str(), L"DECOY", decoyBlock), Korv::eOk);
    add(new KvDbBlockReference(KvGePoint3d(0, 0, 0), decoyBlock)); // listed before the outer one
    ASSERT_EQ(kvdbAttachXref(db.get(), file("outer.dwg").c_str(), L"OUTER", outerBlock), Korv::eOk);
    padHandles(db.get(), shared);
    auto* insertion = new KvDbBlockReference(KvGePoint3d(3, -4, 0), outerBlock);
    ASSERT_EQ(insertion->setRotation(1.5707963267948966), Korv::eOk);
    const KvDbObjectId outerId = add(insertion);
    ASSERT_EQ(outerId.handle().value(), shared);
    ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);

    testkit::RecordingStream cut;
    draw(cut, [&](const QelDbWall& w) {
        ASSERT_EQ(w.numCutReferences(), 1);
        const std::vector<KvDbObjectId>& chain = w.cutReferenceAt(0)->referenceChain;
        ASSERT_EQ(chain.size(), 2u);
        EXPECT_EQ(chain[0], outerId) << "the working drawing's insertion, not the decoy's";
    });
    EXPECT_EQ(sideLinesOverColumn(cut), 0) << "cut where the outer insertion shows the column";
    EXPECT_EQ(cut.ofKind("line").size(), 8u);
}

// The wall plan's transient data is a kind of the host's wall plan data (registered under its
// own name with the number 80): the host's preDraw fills the wall's materials into it, the
// representation's own fields start empty.
TEST_F(WallPlanCutTest, TheTransientDataIsAKindOfTheHostsWallPlanDataThatTheHostFills) {
    KvRxClass* own = ZevaDispRepTDataWallPlan::desc();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(std::wstring(own->parentName()), L"QelDispRepTDataWallPlan");
    EXPECT_TRUE(own->isDerivedFrom(QelDispRepTDataWall::desc()));
    EXPECT_TRUE(own->isDerivedFrom(QelDispRepTData::desc()));
    EXPECT_EQ(own->proxyFlags(), 80) << "the short registration form's number";
    std::unique_ptr<KvRxObject> made(own->create());
    auto* data = ZevaDispRepTDataWallPlan::cast(made.get());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->cutReferenceBase, 0);
    EXPECT_TRUE(data->heldObjects.empty());
    EXPECT_FALSE(data->holdForWrite);

    ZevaDbDispRepWallPlan rep;
    testkit::RecordingStream stream;
    KvDbObjectPointer<QelDbWall> wall(wallId, KvDb::kForRead);
    ASSERT_EQ(wall.openStatus(), Korv::eOk);
    data->setEntity(wall.object());
    data->setStream(&stream);
    ASSERT_EQ(rep.preDraw(&stream, data), Korv::eOk);
    EXPECT_EQ(data->componentMaterialIds().length(), static_cast<int>(wall->components().size()))
        << "one material entry per style component";
    rep.postDraw(&stream, data);
}
