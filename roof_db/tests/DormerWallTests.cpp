// The dormer walls: their record, creation, refitting, reading back, paths on the roof, anchors,
// floor lines and the bodies a dormer opens in its roof.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../src/dormerwalls/DormerWallSupport.h"
#include "DormerFixture.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaRoofDb/JnDbDormerData.h"
#include "ZevaRoofDb/ZevaDbAnchorDormer.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvdb/KvDbObject.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbCleanupGroup.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbLayerKeyStyle.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelDict.h"
#include "qelprofile/QelGeProfile.h"

using Wall = JnDbDormerWallData;
namespace {

// Counts the write opens of the objects it watches.
class WriteOpens : public KvDbObjectReactor {
public:
    int count = 0;
    void openedForModify(const KvDbObject*) override { ++count; }
};

} // namespace

struct DormerWallTest : DormerFixture {
    JnDbDormerWallManagerImp& imp = walls;

    ZevaDbDormer* openDormer(const KvDbObjectId& id, KvDb::OpenMode mode = KvDb::kForRead) {
        ZevaDbDormer* d = nullptr;
        EXPECT_EQ(ZevaDbDormer::open(d, id, mode), Korv::eOk);
        return d;
    }
    KvArray<KvDbObjectId> wallIdsOf(const KvDbObjectId& id) {
        ZevaDbDormer* d = openDormer(id);
        KvArray<KvDbObjectId> ids = d->wallIds();
        d->close();
        return ids;
    }
    /// The dormer's record as the manager reads it, master body and faces included.
    void readFull(const KvDbObjectId& id, JnDbDormerData& data) {
        ZevaDbDormer* d = openDormer(id);
        read(d, data);
        d->close();
    }
    KvDbObjectId anchoredTool(const KvDbObjectId& wallId) {
        QelDbWall* w = nullptr;
        EXPECT_EQ(kvdbOpenObject(w, wallId, KvDb::kForRead), Korv::eOk);
        const KvDbObjectId anchorId = w->anchorId();
        w->close();
        ZevaDbAnchorWallToDormer* a = nullptr;
        if (ZevaDbAnchorWallToDormer::open(a, anchorId, KvDb::kForRead) != Korv::eOk) return KvDbObjectId();
        const KvDbObjectId tool = a->referenceId();
        a->close();
        return tool;
    }
};

// ---- the record -----------------------------------------------------------------------------

TEST(DormerWallRecord, DefaultsAndTheComparisonTable) {
    const Wall w;
    EXPECT_EQ(w.justifyType(), QelArch::kBaseline);
    EXPECT_EQ(w.graphlinePosition(), Wall::kGraphline1);
    EXPECT_TRUE(w.doCleanup());
    EXPECT_DOUBLE_EQ(w.cleanupRadius(), 0.2);
    EXPECT_DOUBLE_EQ(w.baseWidth(), 0.1);
    EXPECT_DOUBLE_EQ(w.styleWidth(), 0.1);
    EXPECT_DOUBLE_EQ(w.wallElevation(), 0.1);
    EXPECT_FALSE(w.enableBaseWidth());
    EXPECT_FALSE(w.wallIsReversed());
    for (int k = 0; k < Wall::kDifferenceCount; ++k)
        EXPECT_FALSE(w.isDataDifferent(static_cast<Wall::DataDifference>(k))) << k;
    EXPECT_FALSE(w.isDataDifferent(static_cast<Wall::DataDifference>(11))) << "outside the table";

    struct Case {
        const char* what;
        void (*change)(Wall&);
        bool equal;
    };
    const Case cases[] = {
        {"base width 5e-6 apart", [](Wall& r) { r.setBaseWidth(0.1 + 5e-6); }, true},
        {"base width 2e-5 apart", [](Wall& r) { r.setBaseWidth(0.1 + 2e-5); }, false},
        {"flag 4 alone", [](Wall& r) { r.setDataDifference(Wall::kDoCleanup, true); }, false},
        {"flag 10 copied in", [](Wall& r) { r.setDataDifference(Wall::kUnused10, true); }, false},
        {"layer", [](Wall& r) { r.setLayer(QelRmCString(L"Other")); }, true},
        {"style width", [](Wall& r) { r.setStyleWidth(0.5); }, true},
        {"base-width switch", [](Wall& r) { r.setEnableBaseWidth(true); }, true},
        {"elevation 2e-5 apart", [](Wall& r) { r.setWallElevation(0.1 + 2e-5); }, false},
        {"reversal", [](Wall& r) { r.setWallIsReverse(true); }, false},
        {"justification", [](Wall& r) { r.setJustifyType(QelArch::kLeft); }, false},
    };
    for (const Case& c : cases) {
        Wall a, b;
        c.change(b);
        EXPECT_EQ(a.compare(b), c.equal) << c.what;
        Wall copy;
        copy = b;
        EXPECT_TRUE(copy.compare(b)) << c.what << ": a copy takes every field and flag";
    }
}

// ---- creation, shape changes and foreign walls -----------------------------------------------

TEST_F(DormerWallTest, AGableGetsFrontAndSideWallsAnchoredToItsNodes) {
    const KvDbObjectId id = makeGable();
    const KvArray<KvDbObjectId> ids = wallIdsOf(id);
    ASSERT_EQ(ids.length(), 3);
    for (int i = 0; i < 3; ++i) {
        ASSERT_FALSE(ids[i].isNull()) << i;
        EXPECT_EQ(anchoredTool(ids[i]), id) << i;
    }
    // The front wall runs along the dormer's front edge, the side walls up the roof.
    QelDbWall* front = nullptr;
    ASSERT_EQ(kvdbOpenObject(front, ids[0], KvDb::kForRead), Korv::eOk);
    EXPECT_NEAR(std::fabs(front->direction().x), 1.0, 1e-9);
    EXPECT_NE(front->floorLine(), nullptr);
    front->close();
    QelDbWall* side = nullptr;
    ASSERT_EQ(kvdbOpenObject(side, ids[1], KvDb::kForRead), Korv::eOk);
    EXPECT_NEAR(std::fabs(side->direction().y), 1.0, 1e-9);
    const double sideLength = side->length();
    side->close();
    ZevaDbDormer* dormer = nullptr;
    ASSERT_EQ(ZevaDbDormer::open(dormer, id, KvDb::kForRead), Korv::eOk);
    const double depth = dormer->width();
    dormer->close();
    EXPECT_GT(depth, 0.1);
    EXPECT_NEAR(sideLength, depth, 1e-9) << "the dormer's depth, as its roof worked it out";
}

TEST_F(DormerWallTest, ShapesWithoutSideWallsAndBackAgain) {
    JnDbDormerData data;
    fillGable(data);
    data.setShape(ZevaDbDormer::kTriangle);
    const KvDbObjectId triangle = makeDormer(data);
    KvArray<KvDbObjectId> ids = wallIdsOf(triangle);
    ASSERT_EQ(ids.length(), 3);
    EXPECT_FALSE(ids[0].isNull());
    EXPECT_TRUE(ids[1].isNull());
    EXPECT_TRUE(ids[2].isNull());

    // A gable turned round loses its side walls; turned back it gets them again even when lost
    // walls are not re-created.
    const KvDbObjectId gable = makeGable();
    const KvArray<KvDbObjectId> before = wallIdsOf(gable);
    JnDbDormerData record;
    readFull(gable, record);
    record.setShape(ZevaDbDormer::kRound);
    ZevaDbDormer* d = openDormer(gable);
    ASSERT_TRUE(imp.applyEntityData(d, record));
    ids = record.wallsId();
    EXPECT_EQ(ids[0], before[0]);
    EXPECT_TRUE(ids[1].isNull());
    EXPECT_TRUE(ids[2].isNull());
    EXPECT_TRUE(before[1].isErased());
    EXPECT_TRUE(before[2].isErased());
    record.setShape(ZevaDbDormer::kGable);
    record.setRecreateFlag(false);
    ASSERT_TRUE(imp.applyEntityData(d, record));
    d->close();
    ids = record.wallsId();
    EXPECT_EQ(ids[0], before[0]);
    EXPECT_FALSE(ids[1].isNull());
    EXPECT_FALSE(ids[2].isNull());
    EXPECT_FALSE(ids[1].isErased());
}

TEST_F(DormerWallTest, AnotherDormersWallBecomesANullEntryUntouched) {
    const KvDbObjectId first = makeGable(), second = makeGable();
    const KvArray<KvDbObjectId> foreign = wallIdsOf(second);
    JnDbDormerData record;
    readFull(first, record);
    KvArray<KvDbObjectId> ids = record.wallsId();
    ids[1] = foreign[1];
    record.setWallsId(ids);
    WriteOpens watch;
    QelDbWall* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, foreign[1], KvDb::kForRead), Korv::eOk);
    w->addReactor(&watch);
    w->close();
    ZevaDbDormer* d = openDormer(first);
    ASSERT_TRUE(imp.applyEntityData(d, record));
    d->close();
    EXPECT_TRUE(record.wallsId()[1].isNull()) << "lost walls are not re-created by default";
    EXPECT_EQ(watch.count, 0);
    EXPECT_EQ(anchoredTool(foreign[1]), second);
    ASSERT_EQ(kvdbOpenObject(w, foreign[1], KvDb::kForRead), Korv::eOk);
    w->removeReactor(&watch);
    w->close();
}

TEST_F(DormerWallTest, AFirstPointOffItsNodeBy2e6FailsAnd5e7Succeeds) {
    const KvDbObjectId id = makeGable();
    JnDbDormerData record;
    readFull(id, record);
    ZevaDbDormer* d = openDormer(id);
    KvGeMatrix3d m;
    ASSERT_EQ(d->nodeMatrix(0, m), Korv::eOk);
    KvGePoint3d node = KvGePoint3d::kOrigin;
    node.transformBy(m);
    for (const double off : {2e-6, 5e-7}) {
        KvArray<KvGePoint3d> line;
        line.append(node + KvGeVector3d(off, 0, 0));
        line.append(node + KvGeVector3d(off, 1.5, 0));
        KvDbObjectId made;
        EXPECT_EQ(imp.createSideWall(d, record.sideWalls(), line, 1.0, true, false, made), off < 1e-6) << off;
        EXPECT_EQ(made.isNull(), off > 1e-6) << off;
    }
    d->close();
}

TEST_F(DormerWallTest, NoBodyOrFacesOrAWallListOfTwoChangeNothing) {
    const KvDbObjectId id = makeGable();
    JnDbDormerData record;
    readFull(id, record);
    const KvArray<KvDbObjectId> ids = record.wallsId();
    ZevaDbDormer* d = openDormer(id);
    JnDbDormerData noFaces = record;
    noFaces.setSelectedFaces(QzArray<Volumod::Face*>());
    EXPECT_FALSE(imp.applyEntityData(d, noFaces));
    EXPECT_EQ(imp.fitWallsToDormer(d, noFaces), Korv::eBadInput);
    JnDbDormerData noBody;
    EXPECT_FALSE(imp.applyEntityData(d, noBody));
    EXPECT_FALSE(imp.applyEntityData(nullptr, record));
    KvArray<KvDbObjectId> two = ids;
    two.setLogicalLength(2);
    JnDbDormerData shortList = record;
    shortList.setWallsId(two);
    EXPECT_EQ(imp.fitWallsToDormer(d, shortList), Korv::eBadInput);
    JnDbDormerData noWalls = record;
    noWalls.setCreateWalls(false);
    noWalls.setWallsId(KvArray<KvDbObjectId>());
    EXPECT_EQ(imp.fitWallsToDormer(d, noWalls), Korv::eOk) << "nothing to fit";
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(ids[i].isErased());
    noWalls.setWallsId(ids);
    EXPECT_TRUE(imp.applyEntityData(d, noWalls));
    EXPECT_TRUE(noWalls.wallsId().isEmpty());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(ids[i].isErased()) << "no walls wanted: all erased";
    d->close();
}

TEST_F(DormerWallTest, ThePrioritiesProcessTheirMessagesAfterANewFrontWall) {
    {
        testkit::PrioritiesDouble priorities;
        testkit::AttachedService<ZevaIfPriorities> attached(L"ZevaDbVarsPriorities", &priorities);
        (void)makeGable();
        EXPECT_EQ(priorities.processedMessages, std::vector<int>{0});
    }
    // Without the service the walls are made all the same.
    const KvArray<KvDbObjectId> ids = wallIdsOf(makeGable());
    ASSERT_EQ(ids.length(), 3);
    EXPECT_FALSE(ids[0].isNull());
}

// ---- anchors, paths and floor lines ----------------------------------------------------------

TEST(DormerWallAnchors, TheAnchorPlacementTable) {
    constexpr double L = 1.44, W = 0.24, pi = KvGe::kPi;
    struct Case {
        const char* what;
        bool front, first, reversed;
        int j;
        bool flagB;
        double rotation, x, y;
    };
    for (const Case& c : {Case{"side A not reversed j3", false, true, false, 3, true, 3 * pi / 2, 0.12, -0.72},
                          Case{"side B not reversed j0", false, false, false, 0, true, pi / 2, 0.12, 0.72},
                          Case{"side A reversed j1", false, true, true, 1, true, pi / 2, 0.0, 0.72},
                          Case{"side B reversed j2", false, false, true, 2, true, 3 * pi / 2, -0.12, -0.72},
                          Case{"front reversed j1", true, false, true, 1, true, pi, -0.72, 0.0},
                          Case{"front reversed j0", true, false, true, 0, true, pi, -0.72, -0.12},
                          Case{"front not reversed", true, false, false, 3, false, 0.0, 0.0, 0.0}}) {
        const DormerWallAnchorValues v =
            JnDbDormerWallManagerImp::anchorValues(c.front, c.first, c.reversed, c.j, L, W);
        EXPECT_TRUE(v.flagA) << c.what;
        EXPECT_EQ(v.flagB, c.flagB) << c.what;
        EXPECT_NEAR(v.rotation, c.rotation, 1e-12) << c.what;
        EXPECT_NEAR(v.offset.x, c.x, 1e-12) << c.what;
        EXPECT_NEAR(v.offset.y, c.y, 1e-12) << c.what;
        EXPECT_EQ(v.offset.z, 0.0) << c.what;
    }
}

namespace {
// Faces A, z = 0.5 y for y up to 4, and B, z = 2 + (y - 4) up to y = 6, over x 0 to 2.
struct TwoFaces {
    Volumod::Body body;
    QzArray<Volumod::Face*> faces;
    TwoFaces() {
        const Volumod::Point3d pts[] = {{0, 0, 0}, {0, 0, -1}, {0, 6, -1}, {0, 6, 4}, {0, 4, 2}};
        body = Volumod::Body::extrusion(pts, nullptr, 5, Volumod::Vector3d(2, 0, 0));
        if (body.volume() < 0) body = -body;
        for (Volumod::Face* f = body.faceList(); f != nullptr; f = f->next())
            if (f->plane().normal().z > 1e-3) faces.Add(f);
    }
};
} // namespace

TEST_F(DormerWallTest, APathOverTwoFacesAndItsBaseAndFloorLine) {
    TwoFaces roof;
    ASSERT_EQ(roof.faces.GetSize(), 2);
    KvArray<KvGePoint3d> path;
    ASSERT_TRUE(imp.buildWallPathOnFaces(roof.faces, KvGePoint2d(1, 3), KvGePoint2d(1, 5), path));
    ASSERT_EQ(path.length(), 3);
    const KvGePoint3d expected[] = {{1, 3, 1.5}, {1, 4, 2}, {1, 5, 3}};
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(path[i].isEqualTo(expected[i], KvGeTol(1e-9, 1e-9))) << i << ": " << path[i].y << " " << path[i].z;

    auto* wall = new QelDbWall;
    ASSERT_EQ(wall->set(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0), 0.2, 3.0), Korv::eOk);
    const KvDbObjectId id = add(wall);
    ASSERT_EQ(kvdbOpenObject(wall, id, KvDb::kForWrite), Korv::eOk);
    KvGePoint3d s, e;
    dormerwalls::baseLine(path, true, 0.0, s, e);
    EXPECT_TRUE(e.isEqualTo(KvGePoint3d(1, 5, 1.5)));
    ASSERT_EQ(wall->setBaseLine(s, e, KvGeVector3d::kZAxis), Korv::eOk);
    ASSERT_TRUE(imp.setFloorLineAlongPath(path, wall));
    const QelWallCutLine* floor = wall->floorLine();
    ASSERT_NE(floor, nullptr);
    ASSERT_EQ(floor->numVertices(), 3);
    QelWallCutLineVertex v;
    ASSERT_EQ(floor->getVertex(1, v), Korv::eOk);
    EXPECT_NEAR(v.position, 1.0, 1e-12);
    EXPECT_NEAR(v.height, 0.5, 1e-12);
    ASSERT_EQ(floor->getVertex(2, v), Korv::eOk);
    EXPECT_EQ(v.positionReference, QelWallCutLine::kFromEnd);
    EXPECT_NEAR(v.position, 0.0, 1e-12);
    EXPECT_NEAR(v.height, 1.5, 1e-12);
    EXPECT_FALSE(imp.isFloorLineAlongPathDifferent(path, wall));
    EXPECT_TRUE(imp.isFlatFloorLineDifferent(1.5, wall));
    // The wall's bottom follows the line: less volume than the full box.
    Volumod::Body body;
    ASSERT_EQ(wall->bodyLocal(body), Korv::eOk);
    EXPECT_NEAR(body.volume(), 0.2 * (2.0 * 3.0 - (0.5 * 1 * 0.5 + 0.5 * 1 + 0.5 * 1 * 1)), 1e-9);
    wall->close();

    // An end outside every face, or start and end together, give no path.
    EXPECT_FALSE(imp.buildWallPathOnFaces(roof.faces, KvGePoint2d(1, 3), KvGePoint2d(1, 7), path));
    EXPECT_FALSE(imp.buildWallPathOnFaces(roof.faces, KvGePoint2d(1, 3), KvGePoint2d(1, 3 + 5e-7), path));
    QzArray<Volumod::Face*> withNull = roof.faces;
    withNull.InsertAt(0, static_cast<Volumod::Face*>(nullptr));
    EXPECT_TRUE(imp.buildWallPathOnFaces(withNull, KvGePoint2d(1, 3), KvGePoint2d(1, 5), path)) << "nulls skipped";
}

// ---- fitting ----------------------------------------------------------------------------------

TEST_F(DormerWallTest, FittingOpensNoMatchingWallAndAFlatWallFollowsAMovedDormer) {
    JnDbDormerData data;
    fillGable(data);
    data.setWallsOnTop(false);
    const KvDbObjectId id = makeDormer(data);
    const KvArray<KvDbObjectId> ids = wallIdsOf(id);
    ASSERT_EQ(ids.length(), 3);
    WriteOpens watch;
    for (int i = 0; i < 3; ++i) {
        QelDbWall* w = nullptr;
        ASSERT_EQ(kvdbOpenObject(w, ids[i], KvDb::kForRead), Korv::eOk);
        w->addReactor(&watch);
        w->close();
    }
    JnDbDormerData record;
    readFull(id, record);
    ZevaDbDormer* d = openDormer(id);
    EXPECT_EQ(imp.fitWallsToDormer(d, record), Korv::eOk);
    EXPECT_EQ(watch.count, 0) << "every wall already where its path runs";
    d->close();

    // Another style in the record and the dormer 0.3 higher: base line and floor line follow,
    // the style stays.
    QelDbWall* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, ids[1], KvDb::kForRead), Korv::eOk);
    const KvDbObjectId styleBefore = w->styleId();
    w->close();
    d = openDormer(id, KvDb::kForWrite);
    KvGePoint3d start = d->startPoint();
    start.z += 0.3;
    ASSERT_EQ(d->setStartPoint(start), Korv::eOk);
    d->close();
    Wall side = record.sideWalls();
    KvDbObjectId other;
    ASSERT_EQ(QelDbStyle::create(db.get(), QelDbWallStyle::desc(), L"Other", other), Korv::eOk);
    side.setWallStyleId(other);
    record.setSideWalls(side);
    record.setFirstPointTransf(record.firstPointTransf() + KvGeVector3d(0, 0, 0.3));
    record.setSecondPointTransf(record.secondPointTransf() + KvGeVector3d(0, 0, 0.3));
    d = openDormer(id);
    EXPECT_EQ(imp.fitWallsToDormer(d, record), Korv::eOk);
    const double zD = d->location().z;
    d->close();
    EXPECT_GT(watch.count, 0);
    ASSERT_EQ(kvdbOpenObject(w, ids[1], KvDb::kForRead), Korv::eOk);
    EXPECT_NEAR(w->startPoint().z, zD, 1e-9);
    EXPECT_EQ(w->styleId(), styleBefore);
    ASSERT_NE(w->floorLine(), nullptr);
    QelWallCutLineVertex v;
    ASSERT_EQ(w->floorLine()->getVertex(0, v), Korv::eOk);
    EXPECT_NEAR(v.height, side.wallElevation() - zD, 1e-9) << "the record's elevation, absolute";
    w->removeReactor(&watch);
    w->close();
    for (int i : {0, 2}) {
        ASSERT_EQ(kvdbOpenObject(w, ids[i], KvDb::kForRead), Korv::eOk);
        w->removeReactor(&watch);
        w->close();
    }
}

TEST_F(DormerWallTest, AnAnchorThatOpensAsAnotherClassGetsTheAnchorStateAndANewAnchor) {
    const KvDbObjectId id = makeGable();
    JnDbDormerData record;
    readFull(id, record);
    const KvDbObjectId wallId = record.wallsId()[1];
    QelDbWall* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, wallId, KvDb::kForWrite), Korv::eOk);
    const KvDbObjectId oldAnchor = w->anchorId();
    ZevaDbDormer* d = openDormer(id);
    KvArray<KvGePoint3d> path;
    KvGeMatrix3d m;
    ASSERT_EQ(d->nodeMatrix(0, m), Korv::eOk);
    KvGePoint3d node = KvGePoint3d::kOrigin;
    node.transformBy(m);
    path.append(node);
    path.append(node + KvGeVector3d(0, 1.5, 0));
    kvdbTestAnswerNextOpen(oldAnchor, Korv::eWrongClass);
    EXPECT_TRUE(imp.placeSideWall(record.sideWalls(), path, 1.0, true, false, false, d, w));
    EXPECT_EQ(w->anchorStateCalls(), 1);
    EXPECT_NE(w->anchorId(), oldAnchor);
    w->close();
    d->close();
    EXPECT_EQ(anchoredTool(wallId), id);
}

// ---- reading back and the defaults ------------------------------------------------------------

TEST_F(DormerWallTest, DefaultsDuringTheDormerCommandAndTheRecordsOutsideIt) {
    JnDbDormerData data;
    fillGable(data);
    data.setCreateWalls(false);
    const KvDbObjectId id = makeDormer(data);
    ZevaDbDormer* d = openDormer(id);
    JnDbDormerData outside;
    Wall marked;
    marked.setBaseWidth(0.77);
    outside.setSideWalls(marked);
    EXPECT_TRUE(imp.getEntityData(d, outside));
    EXPECT_DOUBLE_EQ(outside.sideWalls().baseWidth(), 0.77) << "outside the commands the records stay";
    {
        KvEdCommandStack::Scope command(L"ZEVA_DORMER");
        JnDbDormerData during;
        EXPECT_TRUE(imp.getEntityData(d, during));
        for (const Wall* w : {&during.sideWalls(), &during.frontWall()}) {
            EXPECT_NEAR(w->baseWidth(), 0.24, 1e-12);
            EXPECT_NEAR(w->cleanupRadius(), 0.1, 1e-12);
            EXPECT_EQ(w->justifyType(), QelArch::kRight);
            EXPECT_EQ(w->graphlinePosition(), Wall::kGraphline0);
            EXPECT_TRUE(w->doCleanup());
            EXPECT_FALSE(w->wallIsReversed());
            EXPECT_EQ(w->wallStyleId(), QelDbWallStyle::standardStyleId(db.get()));
        }
    }
    d->close();
}

TEST_F(DormerWallTest, WallsReadBackWithTheirDifferencesFlagged) {
    const KvDbObjectId id = makeGable();
    const KvArray<KvDbObjectId> ids = wallIdsOf(id);
    QelDbWall* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, ids[0], KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(w->setCleanupRadius(0.55), Korv::eOk);
    w->close();
    ZevaDbDormer* d = openDormer(id);
    JnDbDormerData data;
    data.setShape(ZevaDbDormer::kGable);
    EXPECT_TRUE(imp.getEntityData(d, data));
    EXPECT_TRUE(data.sideWalls().isDataDifferent(Wall::kCleanupRadius)) << "only the front wall differs";
    EXPECT_FALSE(data.sideWalls().isDataDifferent(Wall::kWallStyleId));
    EXPECT_FALSE(data.wasModified());

    // A flagged field stays as each wall has it; without the base-width switch the base width
    // is never written.
    ASSERT_EQ(kvdbOpenObject(w, ids[1], KvDb::kForWrite), Korv::eOk);
    const double widthBefore = w->baseWidth(), radiusBefore = w->cleanupRadius();
    Wall r = data.sideWalls();
    r.setCleanupRadius(0.9);
    r.setGraphlinePosition(Wall::kGraphline0);
    r.setDataDifference(Wall::kGraphlinePosition, true);
    r.setBaseWidth(widthBefore + 0.5);
    r.setEnableBaseWidth(false);
    const bool graphBefore = w->isGraphLine();
    EXPECT_TRUE(imp.applyWallData(r, w));
    EXPECT_EQ(w->isGraphLine(), graphBefore);
    EXPECT_DOUBLE_EQ(w->baseWidth(), widthBefore);
    EXPECT_DOUBLE_EQ(w->cleanupRadius(), radiusBefore) << "the radius is flagged in the record: kept";
    w->close();
    ASSERT_EQ(kvdbOpenObject(w, ids[1], KvDb::kForRead), Korv::eOk);
    EXPECT_FALSE(imp.applyWallData(r, w)) << "not open for write";
    w->close();
    d->close();

    // A wall lost from a gable marks the record modified.
    ASSERT_EQ(kvdbOpenObject(w, ids[2], KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(w->erase(), Korv::eOk);
    w->close();
    d = openDormer(id);
    JnDbDormerData damaged;
    damaged.setShape(ZevaDbDormer::kGable);
    EXPECT_TRUE(imp.getEntityData(d, damaged));
    EXPECT_TRUE(damaged.wasModified());
    d->close();
}

// ---- roof openings ----------------------------------------------------------------------------

TEST_F(DormerWallTest, TheRoofOpeningOfADormerWithoutWalls) {
    auto* dormer = new ZevaDbDormer;
    ASSERT_EQ(dormer->setLength(2.0), Korv::eOk);
    ASSERT_EQ(dormer->setWidth(1.44), Korv::eOk);
    dormer->setCreateWalls(false);
    dormer->setShapeType(ZevaDbDormer::kGable);
    const KvDbObjectId id = add(dormer);
    ZevaDbDormer* d = openDormer(id);
    Volumod::Body body;
    ASSERT_TRUE(imp.getRoofOpeningBody(d, 3.0, -0.5, body, false));
    EXPECT_NEAR(body.volume(), 393218.64, 1e-4);
    const Volumod::Interval3d box = body.interval();
    EXPECT_NEAR(box.low().z, -0.5, 1e-9);
    EXPECT_NEAR(box.high().z, 2.5, 1e-9);
    EXPECT_TRUE(imp.getRoofOpeningBody(d, 0.0, -0.5, body, false));
    EXPECT_TRUE(body.isNull());
    EXPECT_TRUE(imp.getRoofOpeningBody(d, 3e-6, -0.5, body, false));
    EXPECT_FALSE(body.isNull());
    EXPECT_FALSE(imp.getRoofOpeningBodyAtEave(d, body, 1.0, body, false)) << "no interrupted eave";
    d->close();
    for (const int shape : {-1, -2}) {
        d = openDormer(id, KvDb::kForWrite);
        d->setShapeType(static_cast<ZevaDbDormer::DormerShape>(shape));
        d->close();
        d = openDormer(id);
        EXPECT_FALSE(imp.getRoofOpeningBody(d, 3.0, -0.5, body, false)) << shape;
        EXPECT_TRUE(body.isNull());
        d->close();
    }
    // A grid of two cells has six nodes: no footprint.
    d = openDormer(id, KvDb::kForWrite);
    d->setShapeType(ZevaDbDormer::kGable);
    ASSERT_EQ(d->setCellSize(QelDbLayoutGrid2d::kXAxis, 1.0), Korv::eOk);
    ASSERT_EQ(d->setLayoutMode(QelDbLayoutGrid2d::kXAxis, QelDbLayoutGrid2d::kRepeatCellSize), Korv::eOk);
    d->recomputeCells();
    d->close();
    d = openDormer(id);
    ASSERT_NE(d->numNodes(), 4);
    EXPECT_FALSE(imp.getRoofOpeningBody(d, 3.0, -0.5, body, false));
    d->close();
}

// The opening's prism is built where the dormer stands and moved back once: its move home is taken
// from the dormer's own footprint, not from the prism reaching 65535 back up the face, whose far
// end is the lower corner of its box on a face looking north or east (and the profile was then
// worked on some 46 km from the dormer). A dormer 2.0 long, 1.44 deep on each face of a roof
// turned 45 degrees, c = sqrt(1/2); its corners from the start point S are 0, 2u, 2u + 1.44 d and
// 1.44 d, with 2c = 1.414214, 1.44c = 1.018234, 2c - 1.44c = 0.395980, 2c + 1.44c = 2.432447:
//   se  u ( c,  c), d (-c,  c): lowest corner S + (-1.018234,  0)
//   nw  u (-c, -c), d ( c, -c): S + (-1.414214, -2.432447)
//   ne  u (-c,  c), d (-c, -c): S + (-2.432447, -1.018234)
//   sw  u ( c, -c), d ( c,  c): S + ( 0,        -1.414214)
// At S = (2500000.25, 5600000.75) the move is minus those corners' whole metres; at S = (3, 2)
// nothing moves on any face (the prism's far corner, 65536.44 c = 46341.26 back along d, gave
// (46338, 0) on the se face, (0, 46341) on nw, (46340, 46339) on ne). The prism itself is unchanged: 2.0 x (1.44 +
// 65535) x 3 = 393218.64, its front corners at S and S + 2u and its back ones 1.44 + 65535 behind them along d.
TEST_F(DormerWallTest, TheRoofOpeningIsBuiltWhereTheDormerStandsOnEveryFace) {
    constexpr double c = 0.7071067811865476, depth = 1.44 + 65535.0;
    struct Row {
        const char* face;
        double ux, uy, dx, dy;
        double farHomeX, farHomeY;
    };
    const Row rows[] = {
        {"se", c, c, -c, c, -2499999, -5600001},
        {"nw", -c, -c, c, -c, -2499999, -5599998},
        {"ne", -c, c, -c, -c, -2499998, -5600000},
        {"sw", c, -c, c, c, -2500000, -5599999},
    };
    for (const Row& r : rows) {
        for (const KvGePoint3d& start : {KvGePoint3d(2500000.25, 5600000.75, 0.0), KvGePoint3d(3.0, 2.0, 0.0)}) {
            const bool far = start.x > 512.0;
            SCOPED_TRACE(testing::Message() << r.face << (far ? " in site coordinates" : " near the origin"));
            auto* dormer = new ZevaDbDormer;
            ASSERT_EQ(dormer->setStartPoint(start), Korv::eOk);
            ASSERT_EQ(dormer->setDirection(KvGeVector3d(r.ux, r.uy, 0.0)), Korv::eOk);
            ASSERT_EQ(dormer->setLength(2.0), Korv::eOk);
            ASSERT_EQ(dormer->setWidth(1.44), Korv::eOk);
            dormer->setCreateWalls(false);
            dormer->setShapeType(ZevaDbDormer::kGable);
            ZevaDbDormer* d = openDormer(add(dormer));
            KvGeVector2d home;
            ASSERT_TRUE(imp.roofOpeningHome(d, home));
            EXPECT_EQ(home.x, far ? r.farHomeX : 0.0);
            EXPECT_EQ(home.y, far ? r.farHomeY : 0.0);
            Volumod::Body body;
            ASSERT_TRUE(imp.getRoofOpeningBody(d, 3.0, -0.5, body, false));
            d->close();
            EXPECT_NEAR(body.volume(), 393218.64, 1e-4);
            // The box's corners: the front ones at S and S + 2u, the back ones further by 65536.44 d.
            const double xs[] = {0.0, 2 * r.ux, 2 * r.ux + depth * r.dx, depth * r.dx};
            const double ys[] = {0.0, 2 * r.uy, 2 * r.uy + depth * r.dy, depth * r.dy};
            const Volumod::Interval3d box = body.interval();
            EXPECT_NEAR(box.low().x - start.x, *std::min_element(xs, xs + 4), 1e-6);
            EXPECT_NEAR(box.high().x - start.x, *std::max_element(xs, xs + 4), 1e-6);
            EXPECT_NEAR(box.low().y - start.y, *std::min_element(ys, ys + 4), 1e-6);
            EXPECT_NEAR(box.high().y - start.y, *std::max_element(ys, ys + 4), 1e-6);
            EXPECT_NEAR(box.low().z, -0.5, 1e-9);
        }
    }
}

TEST_F(DormerWallTest, UpperFacesAndTheOpeningDownToTheEave) {
    std::vector<Volumod::Face*> faces;
    const Volumod::Body box = Volumod::Body::box(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(2, 3, 1));
    ASSERT_TRUE(imp.collectUpperFaces(box, faces));
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_NEAR(faces[0]->plane().normal().z, 1.0, 1e-12) << "a box gives its top";
    // A wedge over x 0 to 10: its sloped face z = 0.5 y from the eave at y = 0 up to y = 4.
    const Volumod::Point3d pts[] = {{0, 0, 0}, {0, 4, 0}, {0, 4, 2}};
    Volumod::Body wedge = Volumod::Body::extrusion(pts, nullptr, 3, Volumod::Vector3d(10, 0, 0));
    if (wedge.volume() < 0) wedge = -wedge;
    ASSERT_TRUE(imp.collectUpperFaces(wedge, faces));
    ASSERT_EQ(faces.size(), 1u);
    double eave = 0.0;
    ASSERT_TRUE(imp.getEaveDistance(wedge, KvGePoint3d(3, 1, 0.5), KvGePoint3d(5, 1, 0.5), eave));
    EXPECT_NEAR(eave, 1.0, 1e-9);

    auto* dormer = new ZevaDbDormer;
    ASSERT_EQ(dormer->setStartPoint(KvGePoint3d(3, 1, 0.5)), Korv::eOk);
    ASSERT_EQ(dormer->setLength(2.0), Korv::eOk);
    ASSERT_EQ(dormer->setWidth(1.44), Korv::eOk);
    dormer->setCreateWalls(false);
    dormer->setInterruptEave(true);
    dormer->setShapeType(ZevaDbDormer::kGable);
    const KvDbObjectId id = add(dormer);
    ZevaDbDormer* d = openDormer(id);
    Volumod::Body body;
    ASSERT_TRUE(imp.getRoofOpeningBodyAtEave(d, wedge, 3.0, body, false));
    // From the roof's lowest z (its box widened by ten times the modeler's tolerance) to 3.
    const double z0 = body.interval().low().z;
    EXPECT_NEAR(z0, 0.0, 1e-4);
    EXPECT_NEAR(body.volume(), 2.0 * (1.0 + 1.44 + 65535.0) * (3.0 - z0), 1e-3);
    EXPECT_NEAR(body.interval().low().y, 0.0, 1e-9) << "forward to the eave";
    EXPECT_TRUE(imp.getRoofOpeningBodyAtEave(d, wedge, 0.0, body, false));
    EXPECT_TRUE(body.isNull());
    d->close();
}

TEST_F(DormerWallTest, TheFrontWallsFaceProfileAndTheStyleWidth) {
    const KvDbObjectId id = makeGable();
    JnDbDormerData record;
    readFull(id, record);
    const KvDbObjectId front = record.wallsId()[0];
    QelDbWall* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, front, KvDb::kForRead), Korv::eOk);
    const KvGeVector3d along = w->direction();
    const double fullFace = w->length() * w->baseHeight();
    w->close();
    const KvGeVector2d outward(along.y, -along.x);
    QelGeProfile profile;
    EXPECT_FALSE(imp.getWallFaceProfile(record, front, KvGeVector2d(0, 0), profile)) << "zero direction";
    EXPECT_FALSE(imp.getWallFaceProfile(record, front, KvGeVector2d(along.x, along.y), profile)) << "along the wall";
    EXPECT_TRUE(profile.isEmpty());
    for (const KvGeVector2d& side : {outward, -outward}) {
        ASSERT_TRUE(imp.getWallFaceProfile(record, front, side, profile));
        EXPECT_GT(std::fabs(profile.area()), 1e-3);
        // Trimmed by the roof manager to what lies under the gable's roof: the corners above
        // the eaves are gone.
        EXPECT_LT(std::fabs(profile.area()), fullFace - 0.1);
    }
    // A round dormer's front is the roof manager's: the arch over the wall, springing at the
    // base, is the whole face. The arch through the base points 2.0 apart, 0.3 high in the middle:
    // the circle's segment (its facets cut off a hair).
    JnDbDormerData round(record);
    round.setShape(ZevaDbDormer::kRound);
    ASSERT_TRUE(imp.getWallFaceProfile(round, front, outward, profile));
    const double rise = round.roofData().frontElevation(), half = round.length() / 2;
    const double radius = (half * half + rise * rise) / (2 * rise), angle = 2 * std::asin(half / radius);
    EXPECT_NEAR(std::fabs(profile.area()), radius * radius * (angle - std::sin(angle)) / 2, 2e-3);
    // A wall without anchor gives none.
    auto* loose = new QelDbWall;
    ASSERT_EQ(loose->set(KvGePoint3d(0, 0, 0), KvGePoint3d(2, 0, 0), 0.2, 1.0), Korv::eOk);
    const KvDbObjectId looseId = add(loose);
    EXPECT_FALSE(imp.getWallFaceProfile(record, looseId, KvGeVector2d(0, -1), profile));
    EXPECT_TRUE(profile.isEmpty());

    double width = 5.0;
    EXPECT_FALSE(imp.getStyleWidth(KvDbObjectId(), 0.24, width));
    EXPECT_EQ(width, 0.0);
    EXPECT_TRUE(imp.getStyleWidth(QelDbWallStyle::standardStyleId(db.get()), 0.24, width));
    EXPECT_NEAR(width, 0.24, 1e-12) << "the standard style takes the base width";
    bool uses = false;
    EXPECT_TRUE(styleUsesBaseWidth(QelDbWallStyle::standardStyleId(db.get()), uses));
    EXPECT_TRUE(uses);
    EXPECT_FALSE(styleUsesBaseWidth(KvDbObjectId(), uses));
    EXPECT_FALSE(uses);
}

TEST_F(DormerWallTest, TheRefurbishmentDrawingModeDecidesBetweenTheLayerStandardAndTheRecordsLayer) {
    const KvDbObjectId id = makeGable();
    const KvArray<KvDbObjectId> ids = wallIdsOf(id);
    KvDbObjectId standard;
    ASSERT_EQ(qelarch::layerForKey(db.get(), L"WALL", standard), Korv::eOk);
    Wall r;
    r.setLayer(QelRmCString(L"Dormer walls"));
    // Every field flagged: only the layer is written.
    for (int i = 0; i < Wall::kDifferenceCount; ++i) r.setDataDifference(static_cast<Wall::DataDifference>(i), true);
    auto layerAfterApply = [&] {
        QelDbWall* w = nullptr;
        KvDbObjectId layer;
        if (kvdbOpenObject(w, ids[0], KvDb::kForWrite) != Korv::eOk) return layer;
        EXPECT_TRUE(imp.applyWallData(r, w));
        layer = w->layerId();
        w->close();
        return layer;
    };
    EXPECT_EQ(layerAfterApply(), standard) << "without the refurbishment module the standard holds";
    testkit::RefurbishDouble refurbish;
    testkit::AttachedService<ZevaIfRefurbish> withRefurbish(L"ZevaDbVarsRenovation", &refurbish);
    EXPECT_EQ(layerAfterApply(), standard) << "a drawing the module answers 0 for";
    refurbish.drawingModes[db.get()] = 2;
    const KvDbObjectId own = layerAfterApply();
    EXPECT_NE(own, standard) << "the record's layer, made for it";
    std::wstring name;
    KvDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(kvdbOpenObject(layer, own, KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(layer->getName(name), Korv::eOk);
    layer->close();
    EXPECT_EQ(name, L"Dormer walls");
}

TEST_F(DormerWallTest, ACleanupGroupCopyIsFiledAnonymously) {
    KvDbObjectId group, copy;
    ASSERT_EQ(QelDbCleanupGroupDef::create(db.get(), L"Standard_Dormer", group), Korv::eOk);
    ASSERT_TRUE(imp.copyCleanupGroup(group, copy));
    ASSERT_FALSE(copy.isNull());
    EXPECT_NE(copy, group);
    std::wstring name;
    ASSERT_EQ(QelDict::recordName(copy, name), Korv::eOk);
    EXPECT_EQ(name.rfind(L"*U", 0), 0u) << "an anonymous name";
    EXPECT_FALSE(imp.copyCleanupGroup(KvDbObjectId(), copy));
    EXPECT_TRUE(copy.isNull()) << "the caller keeps its group";
}

TEST_F(DormerWallTest, TheFrontWallInFullModeDropsTheMasterRoofsInterferenceAndKeepsATinyHeight) {
    const KvDbObjectId id = makeGable();
    JnDbDormerData record;
    readFull(id, record);
    const KvDbObjectId front = record.wallsId()[0];
    QelDbWall* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, front, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(w->addInterference(roofId), Korv::eOk);
    const KvArray<KvGePoint3d> line = [&] {
        KvArray<KvGePoint3d> l;
        l.append(w->startPoint());
        l.append(w->endPoint());
        return l;
    }();
    w->close();
    ZevaDbDormer* d = openDormer(id);
    ASSERT_EQ(kvdbOpenObject(w, front, KvDb::kForRead), Korv::eOk);
    const double height = w->baseHeight();
    EXPECT_TRUE(imp.frontWallNeedsUpdate(record.sideWalls(), line, height, roofId, false, d, w))
        << "the roof interferes";
    EXPECT_FALSE(imp.frontWallNeedsUpdate(record.sideWalls(), line, height, KvDbObjectId(), true, d, w))
        << "geometry only: in place";
    w->close();
    ASSERT_EQ(kvdbOpenObject(w, front, KvDb::kForWrite), Korv::eOk);
    EXPECT_TRUE(imp.placeFrontWall(record.sideWalls(), line, 5e-5, roofId, false, d, w));
    EXPECT_TRUE(w->interferences().empty());
    EXPECT_DOUBLE_EQ(w->baseHeight(), 1e-4);
    w->close();
    ASSERT_EQ(kvdbOpenObject(w, front, KvDb::kForRead), Korv::eOk);
    EXPECT_FALSE(imp.frontWallNeedsUpdate(record.sideWalls(), line, 5e-5, roofId, false, d, w));
    w->close();
    d->close();
    d = openDormer(id, KvDb::kForWrite);
    EXPECT_EQ(imp.fitWallsToDormer(d, record), Korv::eBadInput) << "the dormer open for write";
    d->close();
}

TEST_F(DormerWallTest, TheFrontWallsInnerFaceLiesHalfItsWidthBehindTheFrontEdge) {
    const KvDbObjectId id = makeGable();
    JnDbDormerData record;
    readFull(id, record);
    QelDbWall* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, record.wallsId()[0], KvDb::kForRead), Korv::eOk);
    const double width = w->width();
    const KvGePoint2d s = w->startPoint().convert2d(), e = w->endPoint().convert2d();
    w->close();
    double offset = 0.0;
    ASSERT_TRUE(imp.getFrontWallInnerOffset(record.wallsId()[0], s, e, KvGeVector2d(0, 1), offset));
    EXPECT_NEAR(offset, width / 2.0, 1e-9);
    EXPECT_FALSE(imp.getFrontWallInnerOffset(KvDbObjectId(), s, e, KvGeVector2d(0, 1), offset));
}
