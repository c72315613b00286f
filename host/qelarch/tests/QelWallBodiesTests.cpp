// Wall body queries: components with and without bodies, the switches, connections
// and the T-junction clean-up, body modifiers, component edges, the fault hook and
// filing. Expected numbers are worked out by hand from the registered rules.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "kvdb/KvDbDatabase.h"
#include "kvdump/KvDump.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvge/KvGeCircArc2d.h"
#include "kvge/KvGePlane.h"
#include "kvge/KvGeLinearEnt2d.h"
#include "qelarch/QelDbCleanupGroup.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbProfileDef.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelObjRelGraph.h"
#include "qelprofile/QelGeRing.h"
#include "testkit/TempDir.h"
#include "QelArchTestSupport.h"

namespace {

using qelarchtest::append;

KvDbObjectId addWall(KvDbDatabase& db, KvGePoint3d s, KvGePoint3d e, double width, double height,
                     const std::vector<QelWallComponent>& comps = {}) {
    auto* w = new QelDbWall;
    EXPECT_EQ(w->set(s, e, width, height), Korv::eOk);
    if (!comps.empty()) {
        EXPECT_EQ(w->setComponents(comps), Korv::eOk);
    }
    return append(db, w);
}

KvDbObjectId addOpening(KvDbDatabase& db, KvDbObjectId wallId, double offset, double w, double h, double sill) {
    auto* op = new QelDbOpening;
    EXPECT_EQ(op->setSize(w, h), Korv::eOk);
    KvDbObjectId id = append(db, op);
    QelDbWall* wall = nullptr;
    EXPECT_EQ(kvdbOpenObject(wall, wallId, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(kvdbOpenObject(op, id, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(op->anchorTo(wall, offset, sill), Korv::eOk);
    op->close();
    wall->close();
    return id;
}

// Volumes of the component bodies (-1 for a component without a body).
std::vector<double> componentVolumes(KvDbObjectId id, bool optC, bool optO, bool optBm) {
    QelDbWall* w = nullptr;
    EXPECT_EQ(kvdbOpenObject(w, id, KvDb::kForRead), Korv::eOk);
    KvArray<void*> bodies;
    EXPECT_EQ(w->getComponentBodies(bodies, false, optC, false, optO, false, optBm, false), Korv::eOk);
    w->close();
    std::vector<double> v;
    for (int i = 0; i < bodies.length(); ++i) {
        auto* b = static_cast<Volumod::Body*>(bodies[i]);
        v.push_back(b ? b->volume() : -1.0);
        delete b;
    }
    return v;
}

// A free copy of the wall in a new anonymous block, as the object cache makes its temporary copies.
KvDbObjectId copyIntoNewBlock(KvDbDatabase& db, KvDbObjectId wallId) {
    KvDbBlockTable* table = nullptr;
    EXPECT_EQ(db.getBlockTable(table, KvDb::kForWrite), Korv::eOk);
    auto* rec = new KvDbBlockTableRecord;
    EXPECT_EQ(rec->setName(L"*U"), Korv::eOk);
    KvDbObjectId blockId, copyId;
    EXPECT_EQ(table->add(blockId, rec), Korv::eOk);
    table->close();
    QelDbWall* source = nullptr;
    EXPECT_EQ(kvdbOpenObject(source, wallId, KvDb::kForRead), Korv::eOk);
    auto* dup = new QelDbWall;
    EXPECT_EQ(dup->copyFrom(source), Korv::eOk);
    source->close();
    EXPECT_EQ(rec->appendKvDbEntity(copyId, dup), Korv::eOk);
    dup->close();
    rec->close();
    return copyId;
}

void recompute(KvDbObjectId id) {
    QelDbWall* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, id, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(w->recomputeCleanup(), Korv::eOk);
    w->close();
}

const std::vector<QelWallComponent> kTwoPlies = {{L"Brick", 0.175, -0.055}, {L"Insulation", 0.065, -0.12}};

} // namespace

TEST(QelWallBodies, OneEntryPerComponentAndOpeningsOnlyWithTheSwitch) {
    KvDbDatabase db(true, true);
    // Two plies, the first on the left (+Y); a third ply of width 0 in between has no body.
    std::vector<QelWallComponent> comps = kTwoPlies;
    comps.insert(comps.begin() + 1, QelWallComponent{L"Gap", 0.0, -0.055});
    const KvDbObjectId id = addWall(db, {0, 0, 0}, {6, 0, 0}, 0.24, 2.75, comps);
    const KvDbObjectId a = addOpening(db, id, 1.0, 1.0, 1.0, 1.0), b = addOpening(db, id, 3.0, 0.8, 2.0, 0.0);
    (void)b;

    const double v0 = 6 * 0.175 * 2.75, v2 = 6 * 0.065 * 2.75; // 2.8875 and 1.0725
    std::vector<double> v = componentVolumes(id, false, false, false);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_NEAR(v[0], v0, 1e-9);
    EXPECT_EQ(v[1], -1.0);
    EXPECT_NEAR(v[2], v2, 1e-9);

    // optO cuts both anchored openings out of every ply.
    const double holes = 1.0 * 1.0 + 0.8 * 2.0;
    v = componentVolumes(id, false, true, false);
    EXPECT_NEAR(v[0], v0 - holes * 0.175, 1e-9);
    EXPECT_NEAR(v[2], v2 - holes * 0.065, 1e-9);

    // An erased opening is no longer anchored for the query; un-erased it cuts again.
    QelDbOpening* op = nullptr;
    ASSERT_EQ(kvdbOpenObject(op, a, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(op->erase(), Korv::eOk);
    op->close();
    EXPECT_NEAR(componentVolumes(id, false, true, false)[0], v0 - 0.8 * 2.0 * 0.175, 1e-9);
    ASSERT_EQ(kvdbOpenObject(op, a, KvDb::kForWrite, true), Korv::eOk);
    ASSERT_EQ(op->erase(false), Korv::eOk);
    op->close();
    EXPECT_NEAR(componentVolumes(id, false, true, false)[0], v0 - holes * 0.175, 1e-9);

    // A copy in another block lists the openings but none is anchored in it: nothing is cut.
    const KvDbObjectId copy = copyIntoNewBlock(db, id);
    v = componentVolumes(copy, true, true, false);
    EXPECT_NEAR(v[0], v0, 1e-9);
    EXPECT_NEAR(v[2], v2, 1e-9);

    // Component bodies lie in wall coordinates; the shrink-wrap body spans the plies' true Y extent.
    QelDbWall* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, id, KvDb::kForRead), Korv::eOk);
    KvArray<void*> bodies;
    ASSERT_EQ(w->getComponentBodies(bodies, true, true, true, false, true, true, true), Korv::eOk);
    auto* first = static_cast<Volumod::Body*>(bodies[0]);
    EXPECT_NEAR(first->interval().upper().y, 0.12, 1e-12);
    EXPECT_NEAR(first->interval().lower().y, -0.055, 1e-12);
    for (int i = 0; i < bodies.length(); ++i) delete static_cast<Volumod::Body*>(bodies[i]);
    Volumod::Body wrap;
    ASSERT_EQ(w->getShrinkWrapBody(wrap, false, false, false, false, false), Korv::eOk);
    EXPECT_NEAR(wrap.interval().lower().y, -0.12, 1e-9);
    EXPECT_NEAR(wrap.interval().upper().y, 0.12, 1e-9);
    EXPECT_NEAR(wrap.volume(), v0 + v2, 1e-9);
    int right = -1, left = -1;
    EXPECT_EQ(w->outermostComponents(1.0, right, left), Korv::eOk);
    EXPECT_EQ(right, 2);
    EXPECT_EQ(left, 0);
    w->close();
}

TEST(QelWallBodies, OpeningSwitchOffMeasuresTheGrossWallAndStyleReevaluationRestoresComponents) {
    KvDbDatabase db(true, true);
    KvDbObjectId styleId;
    ASSERT_EQ(QelDbStyle::create(&db, QelDbWallStyle::desc(), L"Two plies", styleId), Korv::eOk);
    QelDbWallStyle* style = nullptr;
    ASSERT_EQ(kvdbOpenObject(style, styleId, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(style->setWallComponents(kTwoPlies), Korv::eOk);
    style->close();
    const KvDbObjectId id = addWall(db, {0, 0, 0}, {6, 0, 0}, 0.24, 2.75);
    (void)addOpening(db, id, 1.0, 1.0, 1.0, 1.0);
    const double gross = 6 * 0.24 * 2.75, hole = 1.0 * 1.0 * 0.24;

    QelDbWall* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, id, KvDb::kForWrite), Korv::eOk);
    EXPECT_TRUE(w->isOpeningSwitchOn());
    Volumod::Body body;
    ASSERT_EQ(w->bodyLocal(body), Korv::eOk);
    EXPECT_NEAR(body.volume(), gross - hole, 1e-9);
    w->setOpeningSwitch(false);
    ASSERT_EQ(w->bodyLocal(body), Korv::eOk);
    EXPECT_NEAR(body.volume(), gross, 1e-9);
    // Without a style there is nothing to take over.
    const size_t plain = w->components().size();
    EXPECT_EQ(w->evaluateWithStyle(), Korv::eOk);
    EXPECT_EQ(w->components().size(), plain);
    ASSERT_EQ(w->setStyleId(styleId), Korv::eOk);
    ASSERT_EQ(w->evaluateWithStyle(), Korv::eOk);
    EXPECT_EQ(w->components().size(), 2u);
    EXPECT_FALSE(w->isOpeningSwitchOn()) << "re-evaluating leaves the switch as set";
    w->close();
    // Off, no ply has the opening cut even when asked to cut openings.
    std::vector<double> v = componentVolumes(id, false, true, false);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_NEAR(v[0] + v[1], gross, 1e-9);
    ASSERT_EQ(kvdbOpenObject(w, id, KvDb::kForWrite), Korv::eOk);
    w->setOpeningSwitch(true);
    w->close();
    v = componentVolumes(id, false, true, false);
    EXPECT_NEAR(v[0] + v[1], gross - hole, 1e-9);
}

// A style that sizes a component by the base width gives it the wall's width when the wall is
// re-evaluated with it. The wall 6.00 long, 0.24 wide, 2.75 high: the standard style's one
// component of width 0 becomes 0.24 centred on the base line (-0.12), 6 x 0.24 x 2.75 = 3.96; a
// layered style of a remainder layer and 0.10 of insulation lays them from the first face, 0.14
// from -0.12 and 0.10 from 0.02, 6 x 0.14 x 2.75 = 2.31 and 6 x 0.10 x 2.75 = 1.65. Copied as
// filed, the width-0 component had no body and the wall lost its plies.
TEST(QelWallBodies, ReevaluatingWithAStyleSizedByTheBaseWidthKeepsTheWallsWidth) {
    KvDbDatabase db(true, true);
    auto* layered = new QelDbLayeredWallStyle;
    ASSERT_EQ(layered->setLayers({{L"Mauerwerk", 0.0}, {L"Daemmung", 0.10}}), Korv::eOk);
    ASSERT_EQ(layered->setWallComponents({{L"Mauerwerk", 0.0, 0.0, 0, L""}, {L"Daemmung", 0.10, 0.0, 0, L""}}),
              Korv::eOk);
    KvDbObjectId layeredId;
    ASSERT_EQ(QelDict(L"QEL_WALL_STYLES", QelDbWallStyle::desc(), &db).addNewRecord(L"Zwei", layered, layeredId),
              Korv::eOk);
    struct Case {
        const char* style;
        KvDbObjectId id;
        std::vector<double> widths, offsets, volumes;
    } cases[] = {
        {"standard", QelDbWallStyle::standardStyleId(&db), {0.24}, {-0.12}, {3.96}},
        {"layered", layeredId, {0.14, 0.10}, {-0.12, 0.02}, {2.31, 1.65}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        ASSERT_FALSE(c.id.isNull());
        const KvDbObjectId id = addWall(db, {0, 0, 0}, {6, 0, 0}, 0.24, 2.75);
        QelDbWall* w = nullptr;
        ASSERT_EQ(kvdbOpenObject(w, id, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(w->setStyleId(c.id), Korv::eOk);
        ASSERT_EQ(w->evaluateWithStyle(), Korv::eOk);
        ASSERT_EQ(w->components().size(), c.widths.size());
        for (size_t k = 0; k < c.widths.size(); ++k) {
            EXPECT_NEAR(w->components()[k].width, c.widths[k], 1e-12);
            EXPECT_NEAR(w->components()[k].edgeOffset, c.offsets[k], 1e-12);
        }
        w->close();
        const std::vector<double> v = componentVolumes(id, false, false, false);
        ASSERT_EQ(v.size(), c.volumes.size());
        for (size_t k = 0; k < v.size(); ++k) EXPECT_NEAR(v[k], c.volumes[k], 1e-9);
    }
}

TEST(QelWallBodies, TJunctionStopsAtTheThroughWallAndEndToEndIsNotTrimmed) {
    KvDbDatabase db(true, true);
    const KvDbObjectId a = addWall(db, {0, 0, 0}, {8, 0, 0}, 0.24, 2.75);
    const KvDbObjectId b = addWall(db, {3, 0, 0}, {3, 5, 0}, 0.24, 2.75);
    const KvDbObjectId c = addWall(db, {8, 0, 0}, {8, 4, 0}, 0.24, 2.75);
    for (KvDbObjectId id : {a, b, c}) recompute(id);

    QelDbWall* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, b, KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(w->connections().size(), 1u);
    EXPECT_EQ(w->connections()[0].other, a);
    EXPECT_EQ(w->connections()[0].position, 1);
    EXPECT_EQ(w->connections()[0].otherPosition, 2);
    w->close();
    ASSERT_EQ(kvdbOpenObject(w, a, KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(w->connections().size(), 2u);
    EXPECT_EQ(w->connections()[0].position, 2); // B's start lies on A's middle
    EXPECT_EQ(w->connections()[0].otherPosition, 1);
    EXPECT_EQ(w->connections()[1].position, 3); // C starts where A ends
    EXPECT_EQ(w->connections()[1].otherPosition, 1);
    w->close();

    // A wall added later meets A's start end to end: recomputing the whole block at
    // once finds it and gives every wall the list recomputing it alone gives.
    const KvDbObjectId d = addWall(db, {0, 3, 0}, {0, 0, 0}, 0.24, 2.75);
    EXPECT_EQ(QelDbWall::recomputeCleanupOfBlock(db.modelSpaceId()), Korv::eOk);
    const std::wstring atOnce = kvdump::dumpDatabase(&db);
    for (KvDbObjectId id : {a, b, c, d}) recompute(id);
    EXPECT_EQ(kvdump::dumpDatabase(&db), atOnce);
    ASSERT_EQ(kvdbOpenObject(w, a, KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(w->connections().size(), 3u);
    EXPECT_EQ(w->connections()[2].other, d);
    EXPECT_EQ(w->connections()[2].position, 1);
    EXPECT_EQ(w->connections()[2].otherPosition, 3);
    w->close();
    EXPECT_EQ(QelDbWall::recomputeCleanupOfBlock(KvDbObjectId()), Korv::eNullId);

    EXPECT_NEAR(componentVolumes(a, true, false, false)[0], 8 * 0.24 * 2.75, 1e-9);    // 5.28
    EXPECT_NEAR(componentVolumes(b, true, false, false)[0], 4.88 * 0.24 * 2.75, 1e-9); // 3.2208
    EXPECT_NEAR(componentVolumes(c, true, false, false)[0], 4 * 0.24 * 2.75, 1e-9);
    EXPECT_NEAR(componentVolumes(b, false, false, false)[0], 5 * 0.24 * 2.75, 1e-9);
    // A copy in another block keeps the connection list but cleans up with nothing.
    EXPECT_NEAR(componentVolumes(copyIntoNewBlock(db, b), true, false, false)[0], 5 * 0.24 * 2.75, 1e-9);

    // The clean-up switch: off, the wall keeps its full length under optC; a live
    // wall held open for read is changed through upgradeOpen and downgradeOpen
    // while the relation graph's updates are suspended.
    QelObjRelGraph* graph = QelObjRelGraph::graphOf(&db);
    ASSERT_NE(graph, nullptr);
    graph->suspend();
    ASSERT_EQ(kvdbOpenObject(w, b, KvDb::kForRead), Korv::eOk);
    EXPECT_FALSE(w->isWriteEnabled());
    ASSERT_EQ(w->upgradeOpen(), Korv::eOk);
    w->setCleanupOff(true);
    ASSERT_EQ(w->downgradeOpen(), Korv::eOk);
    EXPECT_TRUE(w->isCleanupOff());
    w->close();
    graph->resume();
    EXPECT_FALSE(graph->isSuspended());
    EXPECT_NEAR(componentVolumes(b, true, false, false)[0], 5 * 0.24 * 2.75, 1e-9);

    // Another clean-up group does not connect; its group cleans the wall up again.
    KvDbObjectId groupId;
    ASSERT_EQ(QelDbCleanupGroupDef::create(&db, L"Facade", groupId), Korv::eOk);
    QelDbCleanupGroupDef* group = nullptr;
    ASSERT_EQ(kvdbOpenObject(group, groupId, KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(kvdbOpenObject(w, b, KvDb::kForWrite), Korv::eOk);
    w->setCleanupOff(false);
    EXPECT_EQ(group->cleanupWall(w, nullptr), Korv::eNotApplicable) << "not in the group yet";
    w->setCleanupGroupId(groupId);
    EXPECT_EQ(group->cleanupWall(w, nullptr), Korv::eOk);
    EXPECT_TRUE(w->connections().empty());
    w->close();
    group->close();
}

// A straight wall of three plies (0.175 + 0.10 + 0.025) run from the middle of a half circle
// (0.30 thick, 2.5 high) 4 m outwards along the radius, with an opening 1.0 × 1.2 starting 0.35
// along it (0.2 from the joint) and one 0.8 × 1.2 at 2.5: its body stops at the arc's outer face
// R = r + 0.15, every ply as the wall. The face's arc across the wall sweeps 2 asin(0.15 / R)
// (5.46 degrees at r 3), under two of the 71 chords a full turn takes, so the body ends on two
// chords from the arc's middle, R out, to its ends sqrt(R^2 - 0.15^2) out: its plan is 0.3 (r + 4)
// - 0.3 (R + sqrt(R^2 - 0.0225)) / 2, r 3: 2.1 - 0.944464 = 1.155536, r 8: 3.6 - 2.444793 =
// 1.155207 (the arc itself would take 0.000179 and 0.000069 more); its body 2.5 times that less
// the openings' 0.3 × (1.0 + 0.8) × 1.2 = 0.648: 2.240840 and 2.240018. No body reaches into the
// other (their union is their sum). Off the origin, the second turned 30 degrees.
TEST(QelWallBodies, AStraightWallOfPliesWithOpeningsStopsAtACurvedFace) {
    const std::vector<QelWallComponent> plies = {
        {L"Mauerwerk", 0.175, -0.025}, {L"Daemmung", 0.10, -0.125}, {L"Putz", 0.025, -0.15}};
    const struct {
        double r, cx, cy, turn, volume;
    } rows[] = {{3.0, 20.0, 10.0, 0.0, 2.240840}, {8.0, -35.5, 47.25, 30.0, 2.240018}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.r);
        KvDbDatabase db(true, true);
        const double a = row.turn * M_PI / 180.0, ux = std::cos(a), uy = std::sin(a);
        auto* arc = new QelDbWall;
        ASSERT_EQ(arc->set(KvGePoint3d(row.cx + row.r * ux, row.cy + row.r * uy, 0),
                           KvGePoint3d(row.cx - row.r * ux, row.cy - row.r * uy, 0), 0.3, 2.5, 1.0),
                  Korv::eOk);
        const KvDbObjectId arcId = append(db, arc);
        const KvDbObjectId stem = addWall(db, {row.cx - row.r * uy, row.cy + row.r * ux, 0},
                                          {row.cx - (row.r + 4) * uy, row.cy + (row.r + 4) * ux, 0}, 0.3, 2.5, plies);
        (void)addOpening(db, stem, 0.35, 1.0, 1.2, 0.9);
        (void)addOpening(db, stem, 2.5, 0.8, 1.2, 0.9);
        QelDbWall* w = nullptr;
        ASSERT_EQ(kvdbOpenObject(w, stem, KvDb::kForRead), Korv::eOk);
        Volumod::Body body;
        ASSERT_EQ(w->bodyWorld(body), Korv::eOk);
        w->close();
        EXPECT_NEAR(body.volume(), row.volume, 1e-6);
        ASSERT_EQ(kvdbOpenObject(w, arcId, KvDb::kForRead), Korv::eOk);
        Volumod::Body curved;
        ASSERT_EQ(w->bodyWorld(curved), Korv::eOk);
        w->close();
        EXPECT_NEAR((body + curved).volume(), body.volume() + curved.volume(), 1e-9);
    }
}

TEST(QelWallBodies, ModifiersReplaceAndSweepTheirComponent) {
    KvDbDatabase db(true, true);
    const KvDbObjectId id = addWall(db, {0, 0, 0}, {6, 0, 0}, 0.24, 2.75, kTwoPlies);
    // Profile in the wall's YZ plane: 0.3 across, 0.5 high.
    KvArray<KvGePoint2d> p;
    for (auto [x, y] : {std::pair{-0.12, 0.0}, {0.18, 0.0}, {0.18, 0.5}, {-0.12, 0.5}}) p.append(KvGePoint2d(x, y));
    QelGeProfile prof;
    ASSERT_EQ(prof.appendRing(new QelGeRing(p)), Korv::eOk);
    KvDbObjectId def;
    ASSERT_EQ(QelDbProfileDef::create(&db, L"Cornice", prof, def), Korv::eOk);

    QelDbWall* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, id, KvDb::kForWrite), Korv::eOk);
    const Korv::UInt16 first = w->components()[0].id, second = w->components()[1].id;
    EXPECT_NE(first, second);
    EXPECT_EQ(w->componentIndexOfId(second), 1);
    EXPECT_EQ(w->addBodyModifier(QelBodyModifier::kReplace, first,
                                 Volumod::Body::box(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(1, 0.1, 1))),
              Korv::eOk);
    EXPECT_EQ(w->addSweepModifier(second, def), Korv::eOk);
    EXPECT_EQ(w->addBodyModifier(7, first, Volumod::Body::box({0, 0, 0}, {1, 1, 1})), Korv::eBadInput);
    EXPECT_EQ(w->numBodyModifiers(), 2);
    EXPECT_EQ(w->numSweepModifiers(), 1);
    ASSERT_NE(w->bodyModifier(0), nullptr);
    EXPECT_EQ(w->bodyModifier(0)->opCode, 2);
    EXPECT_EQ(w->bodyModifier(2), nullptr);
    w->close();

    std::vector<double> v = componentVolumes(id, false, false, true);
    EXPECT_NEAR(v[0], 0.1, 1e-9);
    EXPECT_NEAR(v[1], 6 * 0.3 * 0.5, 1e-9);
    v = componentVolumes(id, false, false, false);
    EXPECT_NEAR(v[0], 6 * 0.175 * 2.75, 1e-9);

    // Mirrored about the wall's line and doubled in size, the replacing block follows:
    // 8 times the volume, now on the other side of the baseline.
    ASSERT_EQ(kvdbOpenObject(w, id, KvDb::kForWrite), Korv::eOk);
    KvGeMatrix3d mirror;
    mirror.setToMirroring(KvGePlane(KvGePoint3d(0, 0, 0), KvGeVector3d(0, 1, 0)));
    ASSERT_EQ(w->transformBy(KvGeMatrix3d::scaling(2.0) * mirror), Korv::eOk);
    ASSERT_NE(w->bodyModifier(0), nullptr);
    EXPECT_NEAR(w->bodyModifier(0)->body.volume(), 0.8, 1e-9);
    EXPECT_NEAR(w->bodyModifier(0)->body.interval().upper().y, 0.0, 1e-12);
    EXPECT_NEAR(w->bodyModifier(0)->body.interval().lower().y, -0.2, 1e-12);
    w->close();
}

TEST(QelWallBodies, ComponentEdgesInWallCoordinates) {
    KvDbDatabase db(true, true);
    const KvDbObjectId straight = addWall(db, {2, 1, 0}, {2, 7, 0}, 0.24, 3.0, kTwoPlies);
    QelDbWall* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, straight, KvDb::kForRead), Korv::eOk);
    std::unique_ptr<KvGeCurve2d> e(w->componentEdge(0, true, 0.0, 1.0, 1.5));
    ASSERT_NE(e, nullptr);
    KvGePoint2d s, t;
    ASSERT_TRUE(e->hasStartPoint(s) && e->hasEndPoint(t));
    EXPECT_NEAR(s.x, 0.0, 1e-12);
    EXPECT_NEAR(s.y, 0.12, 1e-12);
    EXPECT_NEAR(t.x, 6.0, 1e-12);
    e.reset(w->componentEdge(1, false, 0.0, 1.0, 1.5));
    ASSERT_TRUE(e && e->hasStartPoint(s));
    EXPECT_NEAR(s.y, -0.12, 1e-12);
    EXPECT_EQ(w->componentEdge(2, true, 0.0, 1.0, 1.5), nullptr);
    w->close();

    // A half circle of radius 3 counter-clockwise: the left edge lies towards the centre.
    auto* arc = new QelDbWall;
    ASSERT_EQ(arc->set({3, 0, 0}, {-3, 0, 0}, 0.36, 2.5, 1.0), Korv::eOk);
    const KvDbObjectId curved = append(db, arc);
    ASSERT_EQ(kvdbOpenObject(w, curved, KvDb::kForRead), Korv::eOk);
    e.reset(w->componentEdge(0, true, 0.0, 1.0, 1.0));
    auto* a2 = dynamic_cast<KvGeCircArc2d*>(e.get());
    ASSERT_NE(a2, nullptr);
    EXPECT_NEAR(a2->radius(), 3.0 - 0.18, 1e-9);
    e.reset(w->componentEdge(0, false, 0.0, 1.0, 1.0));
    a2 = dynamic_cast<KvGeCircArc2d*>(e.get());
    ASSERT_NE(a2, nullptr);
    EXPECT_NEAR(a2->radius(), 3.0 + 0.18, 1e-9);
    std::unique_ptr<KvGeCircArc3d> own(w->getArc(true));
    ASSERT_NE(own, nullptr);
    EXPECT_NEAR(own->center().x, 3.0, 1e-9); // the start point is the origin, x runs to the end
    EXPECT_NEAR(w->midPoint().y, 3.0, 1e-9);
    w->close();
}

TEST(QelWallBodies, FaultHookThrowsAtTheNthQuery) {
    KvDbDatabase db(true, true);
    const KvDbObjectId id = addWall(db, {0, 0, 0}, {6, 0, 0}, 0.24, 2.75);
    QelDbWall* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, id, KvDb::kForRead), Korv::eOk);
    qelarch::testing::failNthBodyQuery(2);
    const long long before = qelarch::testing::bodyQueryCount();
    KvArray<void*> bodies;
    EXPECT_EQ(w->getComponentBodies(bodies, false, false, false, false, false, false, false), Korv::eOk);
    EXPECT_EQ(bodies.length(), 1);
    delete static_cast<Volumod::Body*>(bodies[0]);
    bodies.setLogicalLength(0);
    Volumod::Body b;
    EXPECT_THROW((void)w->getShrinkWrapBody(b, false, false, false, false, false), Volumod::ErrorCode);
    EXPECT_EQ(w->getShrinkWrapBody(b, false, false, false, false, false), Korv::eOk) << "the hook fires once";
    // Three queries asked, each counted once (also the one that threw).
    EXPECT_EQ(qelarch::testing::bodyQueryCount() - before, 3);
    w->close();
}

TEST(QelWallBodies, StylesGiveStableIdsAndEverythingFiles) {
    testkit::TempDir dir;
    KvDbHandle wallH;
    {
        KvDbDatabase db(true, true);
        KvDbObjectId styleId;
        ASSERT_EQ(QelDbStyle::create(&db, QelDbWallStyle::desc(), L"Two plies", styleId), Korv::eOk);
        QelDbWallStyle* style = nullptr;
        ASSERT_EQ(kvdbOpenObject(style, styleId, KvDb::kForWrite), Korv::eOk);
        std::vector<QelWallComponent> comps = kTwoPlies;
        ASSERT_EQ(style->setWallComponents(comps), Korv::eOk);
        EXPECT_EQ(style->wallComponents()[0].id, 1);
        EXPECT_EQ(style->wallComponents()[1].id, 2);
        // Ids stay with their components; a new component gets a new one.
        comps = style->wallComponents();
        comps.erase(comps.begin());
        comps.push_back({L"Render", 0.01, 0.12});
        ASSERT_EQ(style->setWallComponents(comps), Korv::eOk);
        EXPECT_EQ(style->wallComponents()[0].id, 2);
        EXPECT_EQ(style->wallComponents()[1].id, 3);
        comps[1].id = 2;
        EXPECT_EQ(style->setWallComponents(comps), Korv::eBadInput);
        comps = kTwoPlies;
        comps[0].material = L"Brick red";
        ASSERT_EQ(style->setWallComponents(comps), Korv::eOk);
        EXPECT_EQ(style->componentIndexOfId(5), 1);

        const KvDbObjectId a = addWall(db, {0, 0, 0}, {8, 0, 0}, 0.24, 2.75);
        const KvDbObjectId b = addWall(db, {3, 0, 0}, {3, 5, 0}, 0.24, 2.75);
        QelDbWall* w = nullptr;
        ASSERT_EQ(kvdbOpenObject(w, b, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(w->applyStyle(style), Korv::eOk);
        EXPECT_EQ(w->styleId(), styleId);
        EXPECT_EQ(w->components()[1].id, 5);
        ASSERT_EQ(w->recomputeCleanup(style), Korv::eOk);
        ASSERT_EQ(w->addBodyModifier(0, 4, Volumod::Body::box({0, 0, 2.75}, {1, 0.12, 0.5})), Korv::eOk);
        w->close();
        style->close();
        (void)a;
        wallH = b.handle();
        ASSERT_EQ(db.saveAs(dir.file("walls.dwg").c_str()), Korv::eOk);
    }
    KvDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(dir.file("walls.dwg").c_str()), Korv::eOk);
    KvDbObjectId id;
    ASSERT_EQ(db.getKvDbObjectId(id, false, wallH), Korv::eOk);
    QelDbWall* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, id, KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(w->components().size(), 2u);
    EXPECT_EQ(w->components()[0].id, 4);
    EXPECT_EQ(w->components()[0].material, L"Brick red");
    ASSERT_EQ(w->connections().size(), 1u);
    EXPECT_EQ(w->connections()[0].otherPosition, 2);
    ASSERT_EQ(w->numBodyModifiers(), 1);
    EXPECT_NEAR(w->bodyModifier(0)->body.volume(), 0.06, 1e-12);
    w->close();
    // B stops at A's face and its first ply gains the modifier's block.
    const std::vector<double> v = componentVolumes(id, true, false, true);
    EXPECT_NEAR(v[0], 4.88 * 0.175 * 2.75 + 0.06, 1e-9);
}

TEST(QelWallBodies, LiveWallProtocolLeavesTheDrawingAsItWas) {
    // Openings erased and un-erased, the clean-up switched off and on again and
    // recomputed, on a wall the caller holds open for read: the dump is unchanged.
    KvDbDatabase db(true, true);
    const KvDbObjectId a = addWall(db, {0, 0, 0}, {8, 0, 0}, 0.24, 2.75, kTwoPlies);
    const KvDbObjectId b = addWall(db, {3, 0, 0}, {3, 5, 0}, 0.24, 2.75);
    const KvDbObjectId doors[2] = {addOpening(db, a, 0.5, 0.9, 2.0, 0.0), addOpening(db, a, 5.0, 0.9, 2.0, 0.0)};
    for (KvDbObjectId id : {a, b}) recompute(id);
    const std::wstring before = kvdump::dumpDatabase(&db);

    QelDbWall* wall = nullptr;
    ASSERT_EQ(kvdbOpenObject(wall, a, KvDb::kForRead), Korv::eOk);
    QelObjRelGraph* graph = QelObjRelGraph::graphOf(&db);
    graph->suspend();
    for (KvDbObjectId d : doors) {
        QelDbOpening* op = nullptr;
        ASSERT_EQ(kvdbOpenObject(op, d, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(op->erase(), Korv::eOk);
        op->close();
    }
    ASSERT_EQ(wall->upgradeOpen(), Korv::eOk);
    wall->setCleanupOff(true);
    ASSERT_EQ(wall->downgradeOpen(), Korv::eOk);
    graph->resume();
    KvArray<void*> bodies;
    ASSERT_EQ(wall->getComponentBodies(bodies, false, true, false, true, false, true, true), Korv::eOk);
    double v = 0;
    for (int i = 0; i < bodies.length(); ++i) {
        v += static_cast<Volumod::Body*>(bodies[i])->volume();
        delete static_cast<Volumod::Body*>(bodies[i]);
    }
    EXPECT_NEAR(v, 8 * 0.24 * 2.75, 1e-9) << "no door is cut while they are erased";
    graph->suspend();
    for (KvDbObjectId d : doors) {
        QelDbOpening* op = nullptr;
        ASSERT_EQ(kvdbOpenObject(op, d, KvDb::kForWrite, true), Korv::eOk);
        ASSERT_EQ(op->erase(false), Korv::eOk);
        op->close();
    }
    ASSERT_EQ(wall->upgradeOpen(), Korv::eOk);
    wall->setCleanupOff(false);
    ASSERT_EQ(wall->recomputeCleanup(), Korv::eOk);
    ASSERT_EQ(wall->downgradeOpen(), Korv::eOk);
    graph->resume();
    wall->close();
    EXPECT_EQ(kvdump::dumpDatabase(&db), before);
}

TEST(QelWallBodies, ACurvedWallsPlanPieceKeepsTheTrueArcsOfItsFaces) {
    // A quarter circle of radius sqrt(2) from (0,0) to (2,0), 0.24 wide: the annular sector
    // pi/4 * ((r + 0.12)^2 - (r - 0.12)^2) = pi * r * 0.12.
    QelDbWall wall;
    ASSERT_EQ(wall.set(KvGePoint3d(0, 0, 0), KvGePoint3d(2, 0, 0), 0.24, 2.0, std::tan(M_PI / 8)), Korv::eOk);
    std::vector<QelGeProfile> pieces;
    ASSERT_EQ(wall.planGeometryPieces(pieces), Korv::eOk);
    ASSERT_EQ(pieces.size(), 1u);
    ASSERT_EQ(pieces[0].numRings(), 1);
    const QelGeRing& ring = *pieces[0].ringAt(0);
    int arcs = 0;
    for (int s = 0; s < ring.numSegments(); ++s) arcs += ring.segmentAt(s)->isArc() ? 1 : 0;
    EXPECT_EQ(ring.numSegments(), 4);
    EXPECT_EQ(arcs, 2);
    EXPECT_FALSE(ring.isClockwise());
    EXPECT_NEAR(ring.area(), M_PI * std::sqrt(2.0) * 0.12, 1e-9);

    // Too tight for its width: no body, no plan.
    ASSERT_EQ(wall.set(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0), 1.2, 2.0, 1.0), Korv::eOk);
    EXPECT_EQ(wall.planGeometryPieces(pieces), Korv::eBadInput);
    EXPECT_TRUE(pieces.empty());
}

// One plan outline per component, in wall coordinates and component order; a component of
// no width gives an empty outline, and the openings do not cut the plan.
TEST(QelWallBodies, PlanOutlineComponentsOnePerComponent) {
    KvDbDatabase db(true, true);
    std::vector<QelWallComponent> comps = kTwoPlies;
    comps.insert(comps.begin() + 1, QelWallComponent{L"Gap", 0.0, -0.055});
    const KvDbObjectId id = addWall(db, {2, 1, 0}, {6, 1, 0}, 0.24, 2.5, comps);
    (void)addOpening(db, id, 1.0, 0.9, 2.0, 0.0);
    QelDbWall* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, id, KvDb::kForRead), Korv::eOk);
    std::vector<QelGeProfile> plans(1);
    ASSERT_EQ(w->getPlanOutlineComponents(plans), Korv::eOk);
    w->close();
    ASSERT_EQ(plans.size(), 3u);
    EXPECT_EQ(plans[1].numRings(), 0);
    struct Expect {
        size_t index;
        double area, yLow, yHigh;
    };
    for (const Expect& e : {Expect{0, 4 * 0.175, -0.055, 0.12}, Expect{2, 4 * 0.065, -0.12, -0.055}}) {
        SCOPED_TRACE(e.index);
        const QelGeProfile& p = plans[e.index];
        ASSERT_EQ(p.numRings(), 1);
        EXPECT_GT(p.ringAt(0)->area(), 0.0) << "counter-clockwise";
        EXPECT_NEAR(p.ringAt(0)->area(), e.area, 1e-9);
        KvGePoint2d lo, hi;
        p.ringAt(0)->getExtents(lo, hi);
        EXPECT_NEAR(lo.x, 0.0, 1e-9);
        EXPECT_NEAR(hi.x, 4.0, 1e-9);
        EXPECT_NEAR(lo.y, e.yLow, 1e-9);
        EXPECT_NEAR(hi.y, e.yHigh, 1e-9);
    }

    // The outline lies where the body lies across the base line, though the component bodies
    // stay centred: a wall justified to its left has it on y in [0, W].
    const KvDbObjectId left = addWall(db, {0, 5, 0}, {3, 5, 0}, 0.3, 2.5);
    ASSERT_EQ(kvdbOpenObject(w, left, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(w->setJustification(0), Korv::eOk);
    ASSERT_EQ(w->getPlanOutlineComponents(plans), Korv::eOk);
    w->close();
    ASSERT_EQ(plans.size(), 1u);
    ASSERT_EQ(plans[0].numRings(), 1);
    KvGePoint2d lo, hi;
    plans[0].ringAt(0)->getExtents(lo, hi);
    EXPECT_NEAR(lo.y, 0.0, 1e-9);
    EXPECT_NEAR(hi.y, 0.3, 1e-9);
}

namespace {

double wallVolume(KvDbObjectId id, bool spoil = false) {
    QelDbWall* w = nullptr;
    EXPECT_EQ(kvdbOpenObject(w, id, KvDb::kForRead), Korv::eOk);
    Volumod::Body body;
    EXPECT_EQ(w->bodyLocal(body), Korv::eOk);
    w->close();
    const double v = body.volume();
    if (spoil) body.transform(Volumod::Transf3d::scaling(2.0, 2.0, 2.0));
    return v;
}

// A wall 4 × 0.3 × 2.5 with an opening 1 × 1.2 through it holds 3.0 − 0.36 = 2.64. Within a
// memo's scope the second body is the first's (a copy: spoiling the one handed out spoils
// nothing kept); after the scope the wall's body is made anew, so a wider opening (2 × 1.2:
// 3.0 − 0.72 = 2.28) shows.
TEST(QelWallBodies, AMemoHandsOutCopiesOfTheFirstBodyAndForgetsThemWhenItEnds) {
    KvDbDatabase db(true, true);
    const KvDbObjectId wall = addWall(db, {0, 0, 0}, {4, 0, 0}, 0.3, 2.5);
    const KvDbObjectId opening = addOpening(db, wall, 1.5, 1.0, 1.2, 0.9);
    EXPECT_NEAR(wallVolume(wall), 2.64, 1e-9);
    {
        const QelWallBodyMemo memo;
        EXPECT_NEAR(wallVolume(wall, true), 2.64, 1e-9);
        {
            const QelWallBodyMemo inner;
            EXPECT_NEAR(wallVolume(wall), 2.64, 1e-9);
        }
        EXPECT_NEAR(wallVolume(wall), 2.64, 1e-9) << "the inner scope's end keeps the outer's bodies";
    }
    QelDbOpening* op = nullptr;
    ASSERT_EQ(kvdbOpenObject(op, opening, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(op->setSize(2.0, 1.2), Korv::eOk);
    op->close();
    EXPECT_NEAR(wallVolume(wall), 2.28, 1e-9);
    const QelWallBodyMemo memo;
    EXPECT_NEAR(wallVolume(wall), 2.28, 1e-9);
}

} // namespace

// Whether the component bodies unite to the wall's body, and that the answer holds: the union
// of the bodies with clean-up, openings and modifiers against the body's volume. Walls 0.24 x
// 2.75 on a base line 8 long with a door 1.00 x 2.00 at 2.00: the body 0.24 x (8 x 2.75 - 2.00)
// = 4.80. One ply or two side by side over the width: the same 4.80. A ply narrowed to 0.20:
// 0.20 x 20 = 4.00. The wall whose start meets the middle of another: its ply stops at that
// wall's face (0.12 short), 0.24 x (7.88 x 2.75 - 2.00) = 4.7208, where its body (which knows
// no clean-up) keeps 4.80. A body modifier of a ply, and a curved wall: not told from the data
// (the curved wall's body is longer; its volume is left out).
TEST(QelWallBodies, ComponentsUniteToTheBodyOnlyWhereTheWallsDataShowsIt) {
    struct Case {
        const char* what;
        std::vector<QelWallComponent> plies;
        bool tJunction, modifier, curved, unite;
        double united; // the union's volume (0: not compared)
    };
    const Case cases[] = {
        {"one ply", {}, false, false, false, true, 4.80},
        {"two plies side by side", kTwoPlies, false, false, false, true, 4.80},
        {"a ply narrowed to 0.20", {{L"Brick", 0.20, -0.12}}, false, false, false, false, 4.00},
        {"its start against another wall's middle", {}, true, false, false, false, 4.7208},
        {"a body modifier", {}, false, true, false, false, 0.0},
        {"curved", {}, false, false, true, false, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KvDbDatabase db(true, true);
        KvDbObjectId id;
        if (c.tJunction) {
            const KvDbObjectId through = addWall(db, {-4, 0, 0}, {4, 0, 0}, 0.24, 2.75);
            id = addWall(db, {0, 0, 0}, {0, 8, 0}, 0.24, 2.75, c.plies);
            recompute(through);
            recompute(id);
        } else {
            id = addWall(db, {0, 0, 0}, {8, 0, 0}, 0.24, 2.75, c.plies);
        }
        (void)addOpening(db, id, 2.0, 1.0, 2.0, 0.0);
        QelDbWall* w = nullptr;
        ASSERT_EQ(kvdbOpenObject(w, id, KvDb::kForWrite), Korv::eOk);
        if (c.modifier) {
            EXPECT_EQ(w->addBodyModifier(QelBodyModifier::kSubtract, w->components()[0].id,
                                         Volumod::Body::box({5, -1, 2}, {1, 2, 1})),
                      Korv::eOk);
        }
        if (c.curved) {
            EXPECT_EQ(w->set({0, 0, 0}, {8, 0, 0}, 0.24, 2.75, 0.2), Korv::eOk);
        }
        EXPECT_EQ(w->componentsUniteToBody(), c.unite);
        Volumod::Body body, united;
        EXPECT_EQ(w->bodyLocal(body), Korv::eOk);
        EXPECT_EQ(w->getShrinkWrapBody(united, true, false, true, false, true), Korv::eOk);
        w->close();
        if (!c.curved) {
            // Its start stopped at the face 0.12 off the other wall's baseline: 0.24 x 0.12 x 2.75
            // = 0.0792 less.
            EXPECT_NEAR(body.volume(), c.tJunction ? 4.7208 : 4.80, 1e-9) << "the wall's own body is cut as its plan";
        }
        if (c.united > 0.0) {
            EXPECT_NEAR(united.volume(), c.united, 1e-9);
        }
    }
}
