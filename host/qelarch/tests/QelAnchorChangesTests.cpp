// What anchors get of their objects' changes: the base rules of the record,
// changes passed through an anchor, references that are followed (messages and
// regeneration requests, suspended and resumed), and the unit-only flag.
#include <cmath>

#include <gtest/gtest.h>

#include "QelArchTestSupport.h"
#include "kvcore/KvEdDisplay.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbIdMapping.h"
#include "qelarch/QelDbAnchorEntToLayoutNode.h"
#include "qelarch/QelDbLayoutGrid.h"
#include "qelarch/QelDbMassElem.h"
#include "qelbase/QelObjRelGraph.h"
#include "qelbase/QelScaleInfo.h"
#include "qelbase/QelUnit.h"
#include "testkit/TempDir.h"

/// An anchor that asks for an update after each transformation and counts the updates.
class TestPendingAnchor : public QelDbAnchorToRef {
public:
    KV_DECLARE_MEMBERS(TestPendingAnchor);
    Korv::ErrorStatus transformBy(const KvGeMatrix3d& m, QelEcsData& ecs) override {
        if (refuse) return Korv::eNotApplicable;
        const Korv::ErrorStatus es = QelDbAnchorToRef::transformBy(m, ecs);
        ecs.setUpdatePending(true);
        return es;
    }
    void updateEcs(QelEcsData& ecs) override {
        ++updates;
        if (!ecs.isUpdatePending()) return;
        ecs.beginChange();
        ecs.setOrigin(ecs.origin() + KvGeVector3d(0, 0, 1)); // lifted onto its reference
        ecs.finishChange();
    }
    static int updates;
    static bool refuse;
};
int TestPendingAnchor::updates = 0;
bool TestPendingAnchor::refuse = false;
KV_DEFINE_MEMBERS(TestPendingAnchor, QelDbAnchorToRef)

namespace {
using qelarchtest::anchoredBox;
using qelarchtest::append;

KvGePoint3d locationOf(const KvDbObjectId& id) {
    QelDbGeo* g = nullptr;
    if (kvdbOpenObject(g, id, KvDb::kForRead) != Korv::eOk) return KvGePoint3d(-1e9, 0, 0);
    const KvGePoint3d p = g->location();
    g->close();
    return p;
}

void moveTo(const KvDbObjectId& id, const KvGePoint3d& p) {
    QelDbGeo* g = nullptr;
    ASSERT_EQ(kvdbOpenObject(g, id, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(g->setLocation(p), Korv::eOk);
    g->close();
}
} // namespace

TEST(QelAnchorChanges, TheBaseAnchorAnnouncesSetsAndCommitsTheRecord) {
    QelDbAnchor base;
    const KvGeMatrix3d start = KvGeMatrix3d::translation(KvGeVector3d(1, 0, 0));
    struct Case {
        const char* what;
        Korv::ErrorStatus (*run)(QelDbAnchor&, QelEcsData&);
        KvGePoint3d origin;
        KvGeVector3d xAxis;
    } cases[] = {
        {"transformBy",
         [](QelDbAnchor& a, QelEcsData& d) {
             return a.transformBy(KvGeMatrix3d::translation(KvGeVector3d(0, 2, 0)), d);
         },
         KvGePoint3d(1, 2, 0), KvGeVector3d::kXAxis},
        {"setLocation", [](QelDbAnchor& a, QelEcsData& d) { return a.setLocation(KvGePoint3d(5, 5, 5), d); },
         KvGePoint3d(5, 5, 5), KvGeVector3d::kXAxis},
        {"setRotation", [](QelDbAnchor& a, QelEcsData& d) { return a.setRotation(M_PI / 2, d); }, KvGePoint3d(1, 0, 0),
         KvGeVector3d::kYAxis},
        {"setEcs", [](QelDbAnchor& a, QelEcsData& d) { return a.setEcs(KvGeMatrix3d::kIdentity, d); },
         KvGePoint3d(0, 0, 0), KvGeVector3d::kXAxis},
    };
    for (const Case& c : cases) {
        QelEcsData data(KvDbObjectId(), start);
        data.setUpdatePending(true);
        ASSERT_EQ(c.run(base, data), Korv::eOk) << c.what;
        EXPECT_TRUE(data.isChanged()) << c.what;
        EXPECT_FALSE(data.isAnnounced()) << c.what << ": committed";
        EXPECT_FALSE(data.isUpdatePending()) << c.what;
        EXPECT_TRUE(data.origin().isEqualTo(c.origin)) << c.what;
        EXPECT_TRUE(data.xAxis().isEqualTo(c.xAxis)) << c.what;
    }
    QelEcsData data;
    data.setAxes(KvGeVector3d::kYAxis, -KvGeVector3d::kXAxis, KvGeVector3d::kZAxis);
    EXPECT_TRUE(data.yAxis().isEqualTo(-KvGeVector3d::kXAxis));
    data.beginChange();
    EXPECT_TRUE(data.isAnnounced());
    EXPECT_EQ(base.setRotation(NAN, data), Korv::eBadInput);
    KvDbObjectIdArray refs;
    EXPECT_EQ(base.getReferencedObjects(refs), Korv::eOk);
    EXPECT_EQ(refs.length(), 0);
}

TEST(QelAnchorChanges, TransformationsPassThroughTheAnchorAndItsPendingUpdate) {
    KvDbDatabase db;
    TestPendingAnchor::rxInit();
    kvrxBuildClassHierarchy();
    TestPendingAnchor::updates = 0;
    const KvDbObjectId box = anchoredBox(db, new TestPendingAnchor);
    QelDbMassElem* e = nullptr;
    ASSERT_EQ(kvdbOpenObject(e, box, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(e->transformBy(KvGeMatrix3d::translation(KvGeVector3d(2, 0, 0))), Korv::eOk);
    EXPECT_TRUE(e->location().isEqualTo(KvGePoint3d(2, 0, 1))) << "moved, then lifted by its update";
    EXPECT_EQ(TestPendingAnchor::updates, 1);
    TestPendingAnchor::refuse = true;
    EXPECT_EQ(e->transformBy(KvGeMatrix3d::translation(KvGeVector3d(2, 0, 0))), Korv::eNotApplicable);
    EXPECT_TRUE(e->location().isEqualTo(KvGePoint3d(2, 0, 1))) << "a refusal keeps the object";
    TestPendingAnchor::refuse = false;
    ASSERT_EQ(qel::setAnchoredRotation(e, M_PI), Korv::eOk);
    KvGeVector3d x, y, z;
    e->getAxes(x, y, z);
    EXPECT_TRUE(x.isEqualTo(-KvGeVector3d::kXAxis));
    ASSERT_EQ(qel::setAnchoredLocation(e, KvGePoint3d(7, 0, 0)), Korv::eOk);
    EXPECT_TRUE(e->location().isEqualTo(KvGePoint3d(7, 0, 0))) << "committed: no update follows";
    ASSERT_EQ(qel::setAnchoredEcs(e, KvGeMatrix3d::kIdentity), Korv::eOk);
    EXPECT_TRUE(e->location().isEqualTo(KvGePoint3d::kOrigin));
    e->close();

    auto* free = new QelDbMassElem;
    ASSERT_EQ(qel::setAnchoredLocation(free, KvGePoint3d(1, 1, 1)), Korv::eOk) << "no anchor: by itself";
    EXPECT_TRUE(free->location().isEqualTo(KvGePoint3d(1, 1, 1)));
    delete free;
    TestPendingAnchor::rxUninit();
}

TEST(QelAnchorChanges, FollowedReferencesMoveTheirObjectsUnlessSuspended) {
    testkit::TempDir dir;
    KvDbHandle boxHandle, gridHandle;
    {
        KvDbDatabase db;
        const KvDbObjectId grid = append(db, new QelDbLayoutGrid2d);
        auto* anchor = new QelDbAnchorEntToLayoutNode;
        EXPECT_EQ(anchor->setReferenceId(grid, 4), Korv::eBadInput);
        ASSERT_EQ(anchor->setReferenceId(grid, QelDbAnchorToRef::kFollowReference), Korv::eOk);
        const KvDbObjectId box = anchoredBox(db, anchor);
        moveTo(grid, KvGePoint3d(3, 0, 0));
        EXPECT_TRUE(locationOf(box).isEqualTo(KvGePoint3d(3, 0, 0))) << "message, then updateEcs";

        QelObjRelGraph* graph = QelObjRelGraph::graphOf(&db);
        ASSERT_NE(graph, nullptr);
        graph->suspend();
        moveTo(grid, KvGePoint3d(4, 0, 0));
        EXPECT_TRUE(locationOf(box).isEqualTo(KvGePoint3d(3, 0, 0))) << "suspended: no message";
        ASSERT_EQ(qel::requestRegen(grid), Korv::eOk);
        ASSERT_EQ(qel::requestRegen(grid), Korv::eOk);
        EXPECT_TRUE(locationOf(box).isEqualTo(KvGePoint3d(3, 0, 0))) << "the request waits";
        graph->resume();
        EXPECT_TRUE(locationOf(box).isEqualTo(KvGePoint3d(4, 0, 0))) << "run at the last resume";
        EXPECT_EQ(qel::requestRegen(KvDbObjectId()), Korv::eBadInput);
        boxHandle = box.handle();
        gridHandle = grid.handle();
        ASSERT_EQ(db.saveAs(dir.file("follow.dwg").c_str()), Korv::eOk);
    }
    KvDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(dir.file("follow.dwg").c_str()), Korv::eOk);
    KvDbObjectId box, grid;
    ASSERT_EQ(db.getKvDbObjectId(box, false, boxHandle), Korv::eOk);
    ASSERT_EQ(db.getKvDbObjectId(grid, false, gridHandle), Korv::eOk);
    moveTo(grid, KvGePoint3d(6, 0, 0));
    EXPECT_TRUE(locationOf(box).isEqualTo(KvGePoint3d(6, 0, 0))) << "the reference kind is filed";
}

TEST(QelAnchorChanges, TheUnitOnlyFlagDecidesWhetherTheTransformScales) {
    KvDbDatabase db;
    QelScaleInfo info(&db, QelUnit::kMeter, QelUnit::kCentimeter);
    EXPECT_DOUBLE_EQ(info.lengthFactor(), 100.0);
    info.setTransform(KvGeMatrix3d::scaling(2.0));
    EXPECT_FALSE(info.isUnitOnly());
    EXPECT_DOUBLE_EQ(info.lengthFactor(), 200.0);
    info.setUnitOnly(true);
    EXPECT_DOUBLE_EQ(info.lengthFactor(), 100.0);
    EXPECT_DOUBLE_EQ(info.scaleFactor(), 100.0) << "the unit factor alone";
}

namespace {
// The anchor of the object and what it ties, refers to and is owned by.
struct AnchorOf {
    KvDbObjectId anchor, owner, reference;
    KvDbObjectIdArray tied;
};
AnchorOf anchorOf(const KvDbObjectId& id) {
    AnchorOf a;
    QelDbGeo* g = nullptr;
    if (kvdbOpenObject(g, id, KvDb::kForRead) != Korv::eOk) return a;
    a.anchor = g->anchorId();
    g->close();
    QelDbAnchorToRef* anchor = nullptr;
    if (kvdbOpenObject(anchor, a.anchor, KvDb::kForRead) != Korv::eOk) return a;
    a.owner = anchor->ownerId();
    a.reference = anchor->referenceId();
    a.tied = anchor->tiedObjects();
    anchor->close();
    return a;
}
KvDbObjectId copyOf(const KvDbIdMapping& map, const KvDbObjectId& id) {
    KvDbIdPair pair;
    pair.setKey(id);
    return map.compute(pair) ? pair.value() : KvDbObjectId();
}
void expectOwnAnchor(const KvDbObjectId& object, const KvDbObjectId& reference, const char* what) {
    const AnchorOf a = anchorOf(object);
    EXPECT_FALSE(a.anchor.isNull()) << what;
    EXPECT_EQ(a.owner, object) << what;
    EXPECT_EQ(a.reference, reference) << what;
    ASSERT_EQ(a.tied.length(), 1) << what;
    EXPECT_EQ(a.tied[0], object) << what;
}

// A box that files its framework fields as builds did before objects owned their anchors.
class LegacyAnchoredBox : public QelDbGeo {
public:
    KV_DECLARE_MEMBERS(LegacyAnchoredBox);
    LegacyAnchoredBox() = default;
    static bool legacy; // while the older drawing is saved
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* f) const override {
        if (!legacy) return QelDbGeo::dwgOutFields(f);
        if (Korv::ErrorStatus es = QelDbEntity::dwgOutFields(f); es != Korv::eOk) return es;
        f->writeInt16(2);
        qelbase::writeMatrix(f, getEcs());
        f->writeSoftPointerId(KvDbSoftPointerId(anchorId()));
        f->writeHardPointerId(KvDbHardPointerId(styleId()));
        f->writeInt32(0); // overrides
        f->writeInt32(0); // material components
        f->writeString(description());
        return f->filerStatus();
    }
};
bool LegacyAnchoredBox::legacy = false;
} // namespace
KV_DEFINE_MEMBERS_CREATABLE(LegacyAnchoredBox, QelDbGeo, 0, 0, 0, nullptr, nullptr)

TEST(QelAnchorChanges, ACopyOwnsACopyOfTheAnchorOnTheCopiedOrTheOriginalReference) {
    testkit::TempDir dir;
    KvDbDatabase db;
    const KvDbObjectId grid = append(db, new QelDbLayoutGrid2d);
    auto* anchor = new QelDbAnchorEntToLayoutNode;
    ASSERT_EQ(anchor->setReferenceId(grid, QelDbAnchorToRef::kFollowReference), Korv::eOk);
    const KvDbObjectId box = anchoredBox(db, anchor);
    const KvDbObjectId original = anchorOf(box).anchor;
    expectOwnAnchor(box, grid, "a new anchor");

    // The box alone: its copy's anchor still refers to the grid.
    KvDbObjectIdArray ids;
    ids.append(box);
    KvDbIdMapping alone;
    ASSERT_EQ(db.deepCloneObjects(ids, db.modelSpaceId(), alone), Korv::eOk);
    const KvDbObjectId boxCopy = copyOf(alone, box);
    expectOwnAnchor(boxCopy, grid, "copied alone");
    EXPECT_NE(anchorOf(boxCopy).anchor, original);

    // With the grid: the copy follows the copied grid, the original its own.
    ids.setLogicalLength(0);
    ids.append(grid);
    ids.append(box);
    KvDbIdMapping both;
    ASSERT_EQ(db.deepCloneObjects(ids, db.modelSpaceId(), both), Korv::eOk);
    const KvDbObjectId gridCopy = copyOf(both, grid), pairCopy = copyOf(both, box);
    expectOwnAnchor(pairCopy, gridCopy, "copied with its reference");
    moveTo(gridCopy, KvGePoint3d(2, 0, 0));
    EXPECT_TRUE(locationOf(pairCopy).isEqualTo(KvGePoint3d(2, 0, 0)));
    EXPECT_TRUE(locationOf(box).isEqualTo(KvGePoint3d::kOrigin));
    expectOwnAnchor(box, grid, "the original");
    EXPECT_EQ(anchorOf(box).anchor, original);

    // Into another drawing, with its reference.
    KvDbDatabase other;
    KvDbIdMapping out;
    ASSERT_EQ(other.wblockCloneObjects(ids, other.modelSpaceId(), out, KvDb::kDrcIgnore), Korv::eOk);
    expectOwnAnchor(copyOf(out, box), copyOf(out, grid), "written out");

    const KvDbHandle copyHandle = pairCopy.handle(), gridHandle = gridCopy.handle();
    ASSERT_EQ(db.saveAs(dir.file("copies.dwg").c_str()), Korv::eOk);
    KvDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(dir.file("copies.dwg").c_str()), Korv::eOk);
    KvDbObjectId copyBack, gridBack;
    ASSERT_EQ(back.getKvDbObjectId(copyBack, false, copyHandle), Korv::eOk);
    ASSERT_EQ(back.getKvDbObjectId(gridBack, false, gridHandle), Korv::eOk);
    expectOwnAnchor(copyBack, gridBack, "read back");
}

TEST(QelAnchorChanges, AnAnchorFiledBeforeObjectsOwnedThemIsTakenOverByItsObject) {
    LegacyAnchoredBox::rxInit();
    kvrxBuildClassHierarchy();
    testkit::TempDir dir;
    KvDbHandle boxHandle;
    {
        KvDbDatabase db;
        const KvDbObjectId grid = append(db, new QelDbLayoutGrid2d);
        auto* box = new LegacyAnchoredBox;
        const KvDbObjectId id = qelarchtest::appendOpen(db, box);
        // Made as older builds made it: an anchor of the drawing's own, not of the box.
        auto* anchor = new QelDbAnchorToRef;
        KvDbObjectId anchorId;
        ASSERT_EQ(db.addKvDbObject(anchorId, anchor), Korv::eOk);
        ASSERT_EQ(anchor->setReferenceId(grid), Korv::eOk);
        ASSERT_EQ(anchor->addTiedObject(id), Korv::eOk);
        anchor->close();
        ASSERT_EQ(box->setAnchorId(anchorId), Korv::eOk);
        box->close();
        boxHandle = id.handle();
        LegacyAnchoredBox::legacy = true;
        const Korv::ErrorStatus saved = db.saveAs(dir.file("legacy.dwg").c_str());
        LegacyAnchoredBox::legacy = false;
        ASSERT_EQ(saved, Korv::eOk);
    }
    KvDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(dir.file("legacy.dwg").c_str()), Korv::eOk);
    KvDbObjectId box;
    ASSERT_EQ(db.getKvDbObjectId(box, false, boxHandle), Korv::eOk);
    const AnchorOf filed = anchorOf(box);
    ASSERT_FALSE(filed.anchor.isNull()) << "the soft reference of the older version is read";
    expectOwnAnchor(box, filed.reference, "taken over");
    KvDbObjectIdArray ids;
    ids.append(box);
    KvDbIdMapping map;
    ASSERT_EQ(db.deepCloneObjects(ids, db.modelSpaceId(), map), Korv::eOk);
    const KvDbObjectId copy = copyOf(map, box);
    expectOwnAnchor(copy, filed.reference, "a copy from the older drawing");
    EXPECT_NE(anchorOf(copy).anchor, filed.anchor);
    deleteKvRxClass(LegacyAnchoredBox::desc());
    kvrxBuildClassHierarchy();
}

// The update bracket of a drawing: the regeneration requests made inside it run once each when
// it closes, and the drawing is redrawn once; a bracket opened inside another, or without a
// drawing, does nothing of its own.
TEST(QelAnchorChanges, TheUpdateBracketRegeneratesOnceAndRedrawsOnce) {
    KvDbDatabase db;
    const KvDbObjectId grid = append(db, new QelDbLayoutGrid2d);
    auto* anchor = new QelDbAnchorEntToLayoutNode;
    ASSERT_EQ(anchor->setReferenceId(grid, QelDbAnchorToRef::kFollowReference), Korv::eOk);
    const KvDbObjectId box = anchoredBox(db, anchor);
    kvcore::DisplayRecord& record = kvcore::displayRecord();
    const int redraws = record.redraws;
    {
        const QelUpdateBracket outer(&db);
        EXPECT_TRUE(outer.isOpen());
        moveTo(grid, KvGePoint3d(2, 0, 0));
        {
            const QelUpdateBracket inner(&db);
            EXPECT_FALSE(inner.isOpen()) << "the drawing is inside a bracket already";
            ASSERT_EQ(qel::requestRegen(grid), Korv::eOk);
        }
        ASSERT_EQ(qel::requestRegen(grid), Korv::eOk);
        EXPECT_TRUE(locationOf(box).isEqualTo(KvGePoint3d::kOrigin)) << "the requests wait for the outer bracket";
        EXPECT_EQ(record.redraws, redraws);
    }
    EXPECT_TRUE(locationOf(box).isEqualTo(KvGePoint3d(2, 0, 0))) << "regenerated when it closed";
    EXPECT_EQ(record.redraws, redraws + 1) << "one redraw for two requests";
    EXPECT_FALSE(QelObjRelGraph::graphOf(&db)->isSuspended());
    { const QelUpdateBracket idle(&db); }
    EXPECT_EQ(record.redraws, redraws + 1) << "nothing asked, nothing redrawn";
    EXPECT_FALSE(QelUpdateBracket(nullptr).isOpen());
}
