// Building objects: bodies by the registered geometry rules, filing, and their
// display through the representations.
#include <gtest/gtest.h>

#include <memory>
#include <stdlib.h>

#include <cmath>
#include <string>

#include "kvbase/strings.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelArchDispReps.h"
#include "qelarch/QelArchGeometry.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMaterialDef.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbProfileDef.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelDbVarsFaceting.h"
#include "qeldisplay/QelDbDispPropsWallPlan.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDispRepManager.h"
#include "qelprofile/QelGeRing.h"
#include "testkit/ModelSpace.h"
#include "testkit/RecordingStream.h"
#include "testkit/TempDir.h"

#include "QelArchTestSupport.h"

namespace {

using testkit::TempDir;

using qelarchtest::append;
using qelarchtest::appendOpen;

QelGeProfile rect(double x0, double y0, double x1, double y1) {
    KvArray<KvGePoint2d> p;
    p.append(KvGePoint2d(x0, y0));
    p.append(KvGePoint2d(x1, y0));
    p.append(KvGePoint2d(x1, y1));
    p.append(KvGePoint2d(x0, y1));
    QelGeProfile prof;
    EXPECT_EQ(prof.appendRing(new QelGeRing(p)), Korv::eOk);
    return prof;
}

using qelarchtest::worldVolume;

} // namespace

TEST(QelArchWall, StraightWallWithOpening) {
    KvDbDatabase db(true, true);
    QelDbWall* wall = new QelDbWall();
    ASSERT_EQ(wall->set(KvGePoint3d(0, 0, 0), KvGePoint3d(0, 5, 0), 0.3, 2.5), Korv::eOk);
    KvDbObjectId wallId = appendOpen(db, wall);
    QelDbOpening* op = new QelDbOpening();
    ASSERT_EQ(op->setSize(1.0, 1.2), Korv::eOk);
    KvDbObjectId opId = appendOpen(db, op);
    ASSERT_EQ(op->anchorTo(wall, 2.0, 0.9), Korv::eOk);
    op->close();
    wall->close();

    // 5 x 0.3 x 2.5 minus the 1.0 x 1.2 hole through the 0.3 wall.
    EXPECT_NEAR(worldVolume(wallId), 5 * 0.3 * 2.5 - 1.0 * 1.2 * 0.3, 1e-9);
    QelDbWall* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, wallId, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(w->baselineKind(), 1);
    EXPECT_EQ(w->getBaselineArc(), nullptr);
    EXPECT_NEAR(w->direction().y, 1.0, 1e-12);
    Volumod::Body b;
    EXPECT_EQ(w->bodyWorld(b), Korv::eOk);
    // The wall runs along +Y: x from -0.15 to 0.15.
    EXPECT_NEAR(b.interval().lower().x, -0.15, 1e-12);
    EXPECT_NEAR(b.interval().upper().y, 5.0, 1e-12);
    w->close();
    // The opening's own body: the hole in world coordinates (x -0.15..0.15, y 2..3, z 0.9..2.1).
    QelDbOpening* o = nullptr;
    ASSERT_EQ(kvdbOpenObject(o, opId, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(o->bodyWorld(b), Korv::eOk);
    o->close();
    EXPECT_NEAR(b.volume(), 0.36, 1e-9);
    EXPECT_NEAR(b.interval().lower().y, 2.0, 1e-12);
    EXPECT_NEAR(b.interval().lower().z, 0.9, 1e-12);

    QelDbWall bad;
    EXPECT_EQ(bad.set(KvGePoint3d(1, 1, 0), KvGePoint3d(1, 1, 0), 0.3, 2.5), Korv::eBadInput);
    EXPECT_EQ(bad.set(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0), -0.3, 2.5), Korv::eBadInput);
}

TEST(QelArchWall, CurvedWallIsAnAnnularSector) {
    QelDbWall wall;
    // A half circle of radius 5 about the origin (bulge 1: 180 degrees counter-clockwise).
    ASSERT_EQ(wall.set(KvGePoint3d(5, 0, 0), KvGePoint3d(-5, 0, 0), 0.4, 3.0, 1.0), Korv::eOk);
    EXPECT_EQ(wall.baselineKind(), 2);
    std::unique_ptr<KvGeCircArc3d> arc(wall.getBaselineArc());
    ASSERT_TRUE(arc);
    EXPECT_NEAR(arc->radius(), 5.0, 1e-9);
    EXPECT_NEAR(arc->center().x, 0.0, 1e-9);
    EXPECT_NEAR(wall.length(), 5 * M_PI, 1e-9);
    Volumod::Body b;
    ASSERT_EQ(wall.bodyWorld(b), Korv::eOk);
    // 36 chords for the half turn (71 per turn: no chord more than r / 1000 inside its arc):
    // polygon area of the two faceted arcs.
    double ro = 5.2, ri = 4.8, n = 36;
    double area = 0.5 * n * std::sin(M_PI / n) * (ro * ro - ri * ri);
    EXPECT_NEAR(b.volume(), area * 3.0, 1e-9);
    EXPECT_NEAR(b.interval().upper().y, 5.2, 1e-9);
}

TEST(QelArchWall, CurvedBodiesFollowTheDrawingsFaceting) {
    // The same half circle of radius 5 in a drawing, first under the standard settings (32 chords
    // per turn, coarser than a curved wall takes: 71 per turn, no chord more than r / 1000 inside
    // its arc, 36 for the half), then at the deviation of 20 chords per turn (still 36), at the
    // deviation of 100 (50 for the half), then at a negative deviation with at most 12 (36 again;
    // so does a profile extrusion of the drawing's objects: 2 x 36 for a full round).
    KvDbDatabase db;
    auto* wall = new QelDbWall;
    ASSERT_EQ(wall->set(KvGePoint3d(5, 0, 0), KvGePoint3d(-5, 0, 0), 0.4, 3.0, 1.0), Korv::eOk);
    const KvDbObjectId id = testkit::appendToModelSpace(db, wall);
    ASSERT_FALSE(id.isNull());
    auto volumeAt = [&](double n) { return 0.5 * n * std::sin(M_PI / n) * (5.2 * 5.2 - 4.8 * 4.8) * 3.0; };
    auto bodyVolume = [&] {
        QelDbWall* w = nullptr;
        EXPECT_EQ(kvdbOpenObject(w, id, KvDb::kForRead), Korv::eOk);
        Volumod::Body b;
        EXPECT_EQ(w->bodyWorld(b), Korv::eOk);
        w->close();
        return b.volume();
    };
    EXPECT_NEAR(bodyVolume(), volumeAt(36), 1e-9);
    QelDbVarsFaceting* vars = nullptr;
    ASSERT_EQ(QelDbVarsFaceting::open(&db, vars, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(vars->setDeviation(1.0 - std::cos(qelbase::facetAngleConstant() / 20)), Korv::eOk);
    vars->close();
    EXPECT_NEAR(bodyVolume(), volumeAt(36), 1e-9);
    ASSERT_EQ(QelDbVarsFaceting::open(&db, vars, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(vars->setDeviation(1.0 - std::cos(qelbase::facetAngleConstant() / 100)), Korv::eOk);
    vars->close();
    EXPECT_NEAR(bodyVolume(), volumeAt(50), 1e-9);
    ASSERT_EQ(QelDbVarsFaceting::open(&db, vars, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(vars->setDeviation(-1.0), Korv::eOk);
    EXPECT_EQ(vars->setMaxSegments(12), Korv::eOk);
    vars->close();
    EXPECT_NEAR(bodyVolume(), volumeAt(36), 1e-9);
    // A profile extrusion of the drawing's objects follows the same rule.
    KvArray<KvGePoint2d> pts;
    KvArray<double> bulges;
    for (KvGePoint2d q : {KvGePoint2d(1, 0), KvGePoint2d(-1, 0)}) pts.append(q);
    for (double b : {1.0, 1.0}) bulges.append(b);
    QelGeProfile circle;
    ASSERT_EQ(circle.appendRing(new QelGeRing(pts, bulges)), Korv::eOk);
    Volumod::Body b;
    ASSERT_EQ(qelarch::extrudeProfile(circle, 1.0, b, &db), Korv::eOk);
    EXPECT_NEAR(b.volume(), 0.5 * 72 * std::sin(2 * M_PI / 72), 1e-9);
}

// The arcs of a drawing's slabs, mass elements and curved members are faceted as curved walls
// are: at least 71 chords per turn (no chord more than r / 1000 inside its arc), or the drawing's
// faceting where finer; an arc of sweep s gets ceil(71 s / 2 pi) chords (a full round of two half
// arcs 2 x 36, a half round 36). A prism over k chords of a turn's arcs of radius r holds
// k r^2 sin(2 pi / k) / 2 per unit of height; a curved member's section (0.2 x 0.4, centred on its
// path) swept along k chords of its half circle of radius 2 holds 0.08 x k x 4 sin(pi / 2k). Each
// stays within 0.13 % of the arc's figure (pi r^2 t, 0.08 x 2 pi).
TEST(QelArchSlabRoofMass, ArcBodiesOfADrawingFollowTheCurvedWallsChordTolerance) {
    KvDbDatabase db;
    auto circle = [](double cx, double cy, double r) {
        KvArray<KvGePoint2d> pts;
        KvArray<double> bulges;
        for (KvGePoint2d q : {KvGePoint2d(cx + r, cy), KvGePoint2d(cx - r, cy)}) pts.append(q);
        for (double b : {1.0, 1.0}) bulges.append(b);
        QelGeProfile p;
        EXPECT_EQ(p.appendRing(new QelGeRing(pts, bulges)), Korv::eOk);
        return p;
    };
    auto halfRound = [](double cx, double cy, double r) {
        KvArray<KvGePoint2d> pts;
        KvArray<double> bulges;
        for (KvGePoint2d q : {KvGePoint2d(cx + r, cy), KvGePoint2d(cx - r, cy)}) pts.append(q);
        for (double b : {1.0, 0.0}) bulges.append(b);
        QelGeProfile p;
        EXPECT_EQ(p.appendRing(new QelGeRing(pts, bulges)), Korv::eOk);
        return p;
    };
    auto prismOf = [](double k, double r, double t) { return 0.5 * k * std::sin(2.0 * M_PI / k) * r * r * t; };
    auto volumeOf = [&](const KvDbObjectId& id) {
        QelDbGeo* g = nullptr;
        EXPECT_EQ(kvdbOpenObject(g, id, KvDb::kForRead), Korv::eOk);
        Volumod::Body b;
        if (g != nullptr) {
            EXPECT_EQ(g->bodyWorld(b), Korv::eOk);
            g->close();
        }
        return b.volume();
    };
    auto* round = new QelDbSlab;
    ASSERT_EQ(round->setOutline(circle(30, -10, 5)), Korv::eOk);
    ASSERT_EQ(round->setThickness(0.2), Korv::eOk);
    const KvDbObjectId roundId = testkit::appendToModelSpace(db, round);
    auto* half = new QelDbSlab;
    ASSERT_EQ(half->setOutline(halfRound(-8, 4, 3)), Korv::eOk);
    ASSERT_EQ(half->setThickness(0.25), Korv::eOk);
    const KvDbObjectId halfId = testkit::appendToModelSpace(db, half);
    auto* mass = new QelDbMassElem;
    ASSERT_EQ(mass->setExtrusion(circle(0, 0, 1.5), 3.0), Korv::eOk);
    const KvDbObjectId massId = testkit::appendToModelSpace(db, mass);
    auto* member = new QelsDbMember;
    ASSERT_EQ(member->set(KvGePoint3d(10, 20, 1), KvGePoint3d(14, 20, 1), QelsDbMember::kBeam, QelsDbMember::kCurved),
              Korv::eOk);
    ASSERT_EQ(member->setSection(0.2, 0.4), Korv::eOk);
    ASSERT_EQ(member->setBulge(1.0), Korv::eOk);
    const KvDbObjectId memberId = testkit::appendToModelSpace(db, member);
    auto memberOf = [](double k) { return 0.08 * k * 4.0 * std::sin(M_PI / (2.0 * k)); };
    struct Case {
        const char* what;
        KvDbObjectId id;
        double standard, finer; // at the standard settings (32 per turn) and at 100 per turn
        double arc;
    } cases[] = {
        {"round slab r 5", roundId, prismOf(72, 5, 0.2), prismOf(100, 5, 0.2), M_PI * 25 * 0.2},
        {"half-round slab r 3", halfId, prismOf(72, 3, 0.25) / 2, prismOf(100, 3, 0.25) / 2, M_PI * 9 / 2 * 0.25},
        {"round mass element r 1.5", massId, prismOf(72, 1.5, 3.0), prismOf(100, 1.5, 3.0), M_PI * 2.25 * 3.0},
        {"curved member r 2", memberId, memberOf(36), memberOf(50), 0.08 * 2 * M_PI},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(volumeOf(c.id), c.standard, 1e-9) << c.what;
        EXPECT_NEAR(volumeOf(c.id) / c.arc, 1.0, 1.3e-3) << c.what;
    }
    QelDbVarsFaceting* vars = nullptr;
    ASSERT_EQ(QelDbVarsFaceting::open(&db, vars, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(vars->setDeviation(1.0 - std::cos(qelbase::facetAngleConstant() / 100)), Korv::eOk);
    vars->close();
    for (const Case& c : cases) EXPECT_NEAR(volumeOf(c.id), c.finer, 1e-9) << c.what << " at 100 per turn";
    // Outside a drawing (an opening's shape) the standard 32 per turn stand.
    Volumod::Body b;
    ASSERT_EQ(qelarch::extrudeProfile(circle(0, 0, 1), 1.0, b), Korv::eOk);
    EXPECT_NEAR(b.volume(), prismOf(32, 1, 1), 1e-9);
}

TEST(QelArchSlabRoofMass, BodiesFollowTheirRules) {
    // Slab 6 x 4 with a 1 x 1 hole, thickness 0.25.
    QelDbSlab slab;
    QelGeProfile outline = rect(0, 0, 6, 4);
    QelGeProfile hole = rect(1, 1, 2, 2);
    hole.ringAt(0)->reverse();
    outline.appendRings(hole);
    ASSERT_EQ(slab.setOutline(outline), Korv::eOk);
    ASSERT_EQ(slab.setThickness(0.25), Korv::eOk);
    Volumod::Body b;
    ASSERT_EQ(slab.bodyLocal(b), Korv::eOk);
    EXPECT_NEAR(b.volume(), (24 - 1) * 0.25, 1e-9);
    EXPECT_EQ(slab.setThickness(0), Korv::eBadInput);
    EXPECT_EQ(slab.setOutline(QelGeProfile()), Korv::eBadInput);

    // Mono-pitch roof over 10 x 4: from z 5 at y 0 down to z 3 at y 4 (the edge
    // at y = 4 rises inwards at slope 0.5), the other edges gables.
    QelDbRoof roof;
    std::vector<KvGePoint2d> pts = {{0, 0}, {10, 0}, {10, 4}, {0, 4}};
    std::vector<QelRoofEdge> edges(4);
    for (auto& e : edges) e.gable = true;
    edges[2] = {std::atan(0.5), false};
    ASSERT_EQ(roof.set(pts, edges, 3.0), Korv::eOk);
    ASSERT_EQ(roof.bodyUnderFaces(b), Korv::eOk);
    EXPECT_NEAR(b.volume(), 10 * 4 * 1.0, 1e-9); // mean height 1 above the plate
    EXPECT_NEAR(b.interval().upper().z, 5.0, 1e-9);
    // The roof itself is its face 0.2 thick across the slope (1 / cos = sqrt 1.25): 40 x 0.2 x
    // 1.118034 = 8.944272, its top 0.2 x 1.118034 over the underside's 5.
    ASSERT_EQ(roof.bodyLocal(b), Korv::eOk);
    EXPECT_NEAR(b.volume(), 8.944272, 1e-6);
    EXPECT_NEAR(b.interval().upper().z, 5.223607, 1e-6);
    auto planes = roof.facePlanes();
    ASSERT_EQ(planes.size(), 1u);
    EXPECT_NEAR(planes[0].signedDistanceTo(KvGePoint3d(3, 2, 4)), 0.0, 1e-12);
    std::vector<KvGePoint2d> cw(pts.rbegin(), pts.rend());
    EXPECT_EQ(roof.set(cw, edges, 3.0), Korv::eBadInput);
    edges[2].slope = M_PI / 2;
    EXPECT_EQ(roof.set(pts, edges, 3.0), Korv::eBadInput);
    QelDbRoof allGables;
    for (auto& e : edges) e = {0, true};
    ASSERT_EQ(allGables.set(pts, edges, 3.0), Korv::eOk);
    EXPECT_EQ(allGables.bodyLocal(b), Korv::eNotApplicable);
    EXPECT_TRUE(b.isNull());

    QelDbMassElem cyl;
    ASSERT_EQ(cyl.setCylinder(1.0, 2.0), Korv::eOk);
    ASSERT_EQ(cyl.bodyLocal(b), Korv::eOk);
    // 71 sides, as every curved body: none more than r / 1000 inside the circle.
    EXPECT_NEAR(b.volume(), 0.5 * 71 * std::sin(2 * M_PI / 71) * 2.0, 1e-9);
}

TEST(QelArchMassGroup, MembersAddAndSubtractInOrder) {
    KvDbDatabase db(true, true);
    QelDbMassElem* a = new QelDbMassElem();
    EXPECT_EQ(a->setBox(4, 4, 2), Korv::eOk);
    KvDbObjectId aId = append(db, a);
    QelDbMassElem* c = new QelDbMassElem();
    EXPECT_EQ(c->setBox(1, 1, 1), Korv::eOk);
    EXPECT_EQ(c->setLocation(KvGePoint3d(1, 1, 0)), Korv::eOk);
    KvDbObjectId cId = append(db, c);
    QelDbMassElem* d = new QelDbMassElem();
    EXPECT_EQ(d->setBox(2, 4, 2), Korv::eOk);
    EXPECT_EQ(d->setLocation(KvGePoint3d(3, 0, 0)), Korv::eOk);
    KvDbObjectId dId = append(db, d);
    QelDbMassGroup* g = new QelDbMassGroup();
    EXPECT_EQ(g->addMember(aId, QelDbMassGroup::kSubtract), Korv::eOk); // first: the start body whatever its operation
    EXPECT_EQ(g->addMember(cId, QelDbMassGroup::kSubtract), Korv::eOk);
    EXPECT_EQ(g->addMember(dId, QelDbMassGroup::kAdd), Korv::eOk);
    KvDbObjectId gId = append(db, g);
    // 4x4x2 minus the 1x1x1 pocket plus the part of d beyond x = 4 (1 x 4 x 2).
    EXPECT_NEAR(worldVolume(gId), 32 - 1 + 8, 1e-9);
}

TEST(QelArchFiling, ObjectsSurviveSaveAndReopen) {
    TempDir dir;
    KvDbHandle wallH, slabH, roofH, massH, defH;
    double wallV = 0;
    {
        KvDbDatabase db(true, true);
        QelDbWall* wall = new QelDbWall();
        EXPECT_EQ(wall->set(KvGePoint3d(0, 0, 1), KvGePoint3d(6, 0, 1), 0.24, 2.75), Korv::eOk);
        EXPECT_EQ(wall->setComponents({{L"Brick", 0.175, -0.12}, {L"Insulation", 0.065, 0.055}}), Korv::eOk);
        KvDbObjectId wallId = appendOpen(db, wall);
        QelDbOpening* op = new QelDbOpening();
        EXPECT_EQ(op->setSize(0.9, 2.0), Korv::eOk);
        appendOpen(db, op);
        EXPECT_EQ(op->anchorTo(wall, 1.0, 0.0), Korv::eOk);
        op->close();
        wall->close();
        wallV = worldVolume(wallId);
        wallH = wallId.handle();
        QelDbSlab* slab = new QelDbSlab();
        EXPECT_EQ(slab->setOutline(rect(0, 0, 6, 4)), Korv::eOk);
        EXPECT_EQ(slab->setThickness(0.2), Korv::eOk);
        slabH = append(db, slab).handle();
        QelDbRoof* roof = new QelDbRoof();
        EXPECT_EQ(roof->set({{0, 0}, {6, 0}, {6, 4}, {0, 4}}, {{0.5, false}, {0, true}, {0.5, false}, {0, true}}, 2.75),
                  Korv::eOk);
        roofH = append(db, roof).handle();
        QelDbMassElem* m = new QelDbMassElem();
        EXPECT_EQ(m->setBody(Volumod::Body::box(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(1, 2, 3))), Korv::eOk);
        massH = append(db, m).handle();
        // Attached-object items are filed with the wall, kind and object id.
        QelDbWall* ww = nullptr;
        ASSERT_EQ(kvdbOpenObject(ww, wallId, KvDb::kForWrite), Korv::eOk);
        KvDbObjectId slabId, massId;
        ASSERT_EQ(db.getKvDbObjectId(slabId, false, slabH), Korv::eOk);
        ASSERT_EQ(db.getKvDbObjectId(massId, false, massH), Korv::eOk);
        EXPECT_EQ(ww->addAttachedItem(2, slabId), Korv::eOk);
        EXPECT_EQ(ww->addAttachedItem(1, massId), Korv::eOk);
        EXPECT_EQ(ww->addAttachedItem(2, KvDbObjectId()), Korv::eNullId);
        EXPECT_EQ(ww->addAttachedItem(-1, massId), Korv::eBadInput);
        ww->close();
        KvDbObjectId defId;
        ASSERT_EQ(QelDbProfileDef::create(&db, L"Rect 2x1", rect(0, 0, 2, 1), defId), Korv::eOk);
        defH = defId.handle();
        KvDbObjectId again;
        EXPECT_EQ(QelDbProfileDef::create(&db, L"Rect 2x1", rect(0, 0, 2, 1), again), Korv::eDuplicateKey);
        ASSERT_EQ(db.saveAs(dir.file("objects.dwg").c_str()), Korv::eOk);
    }
    KvDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(dir.file("objects.dwg").c_str()), Korv::eOk);
    EXPECT_EQ(db.numberOfProxies(), 0);
    KvDbObjectId id;
    ASSERT_EQ(db.getKvDbObjectId(id, false, wallH), Korv::eOk);
    EXPECT_NEAR(worldVolume(id), wallV, 1e-9);
    EXPECT_NEAR(wallV, 6 * 0.24 * 2.75 - 0.9 * 2.0 * 0.24, 1e-9);
    QelDbWall* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, id, KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(w->components().size(), 2u);
    EXPECT_EQ(w->components()[1].name, L"Insulation");
    EXPECT_EQ(w->openings().size(), 1u);
    ASSERT_EQ(w->numAttachedItems(), 2);
    QelWallAttachedItem item;
    ASSERT_EQ(w->getAttachedItem(0, item), Korv::eOk);
    EXPECT_EQ(item.kind, 2);
    EXPECT_EQ(item.object.handle(), slabH);
    ASSERT_EQ(w->getAttachedItem(1, item), Korv::eOk);
    EXPECT_EQ(item.kind, 1);
    EXPECT_EQ(item.object.handle(), massH);
    EXPECT_EQ(w->getAttachedItem(2, item), Korv::eInvalidIndex);
    EXPECT_EQ(w->getAttachedItem(-1, item), Korv::eInvalidIndex);
    w->close();
    ASSERT_EQ(db.getKvDbObjectId(id, false, slabH), Korv::eOk);
    EXPECT_NEAR(worldVolume(id), 6 * 4 * 0.2, 1e-9);
    ASSERT_EQ(db.getKvDbObjectId(id, false, roofH), Korv::eOk);
    EXPECT_GT(worldVolume(id), 0.0);
    ASSERT_EQ(db.getKvDbObjectId(id, false, massH), Korv::eOk);
    EXPECT_NEAR(worldVolume(id), 6.0, 1e-9);
    ASSERT_EQ(db.getKvDbObjectId(id, false, defH), Korv::eOk);
    QelDbProfileDef* def = nullptr;
    ASSERT_EQ(kvdbOpenObject(def, id, KvDb::kForRead), Korv::eOk);
    EXPECT_NEAR(def->profile().area(), 2.0, 1e-12);
    def->close();
}

TEST(QelArchDisplay, MaterialDefinitionsHaveTheMaterialRepresentation) {
    KvDbDatabase db(true, true);
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(&db), Korv::eOk);
    KvDbObjectIdArray reps;
    ASSERT_EQ(QelDispRepManager::getDispReps(&db, QelDbMaterialDef::desc(), reps), Korv::eOk);
    ASSERT_EQ(reps.length(), 1);
    QelDbDispRep* rep = nullptr;
    ASSERT_EQ(kvdbOpenObject(rep, reps[0], KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(rep->isA(), QelDbDispRepMaterial::desc());
    EXPECT_EQ(rep->close(), Korv::eOk);
}

// New plan properties of the objects that draw height lines carry a height-line
// component with unset heights; the other plan representations have none.
TEST(QelArchDisplay, PlanPropertiesOfRoofsRoofSlabsAndMassElementsHaveHeightLines) {
    const QelDbDispRepRoof roof;
    const QelDbDispRepRoofSlabPlan roofSlab;
    const QelDbDispRepMassElem mass;
    const QelDbDispRepWallPlan wall;
    const QelDbDispRepSlabPlan slab;
    const struct {
        const QelDbDispRep* rep;
        bool heightLines;
    } cases[] = {{&roof, true}, {&roofSlab, true}, {&mass, true}, {&wall, false}, {&slab, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(kv::toUtf8(c.rep->isA()->name()));
        QelDbDispProps props;
        EXPECT_EQ(c.rep->setOverriddenDispPropsDefaults(&props), Korv::eOk);
        ASSERT_EQ(props.numComponents(), c.heightLines ? 3 : 2);
        if (!c.heightLines) continue;
        const auto* lines = QelDispCompHeightLines::cast(props.componentAt(2));
        ASSERT_NE(lines, nullptr);
        EXPECT_EQ(lines->name(), L"Height Lines");
        EXPECT_FALSE(lines->hasHeights());
    }
}

TEST(QelArchDisplay, PlanAndModelRepresentationsAndTheSolidStream) {
    KvDbDatabase db(true, true);
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(&db), Korv::eOk);
    QelDbWall* wall = new QelDbWall();
    EXPECT_EQ(wall->set(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0), 0.2, 2.5), Korv::eOk);
    KvDbObjectId wallId = append(db, wall);
    QelDbWall* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, wallId, KvDb::kForRead), Korv::eOk);

    // Plan (top view): the cut at 1.0 of a wall of one component as an outline under that
    // component's line (plan component 0), then its hatch under the component's hatch (20).
    constexpr int kComponentLine = 0, kComponentHatch = QelDbDispPropsWallPlan::kMaxStyleComponents;
    testkit::RecordingStream plan;
    plan.pushDisplaySet(QelDispRepManager::displaySetFor(&db, KvGeVector3d(0, 0, 1)));
    plan.stream(w);
    ASSERT_FALSE(plan.primitives.empty());
    auto lines = plan.ofKind("line");
    ASSERT_EQ(lines.size(), 4u);
    for (const auto& l : lines) {
        EXPECT_NEAR(l.points[0].z, 1.0, 1e-12);
        EXPECT_EQ(l.component, kComponentLine);
        EXPECT_EQ(l.object, w);
    }
    ASSERT_EQ(plan.primitives.back().kind, "hatch");
    EXPECT_EQ(plan.primitives.back().component, kComponentHatch);
    EXPECT_EQ(plan.primitives.back().text, L"ANSI31");

    // Model (any other direction): one body in world coordinates.
    testkit::RecordingStream model;
    model.pushDisplaySet(QelDispRepManager::displaySetFor(&db, KvGeVector3d(1, 1, 1)));
    model.stream(w);
    auto bodies = model.ofKind("body");
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_NEAR(bodies[0].volume, 4 * 0.2 * 2.5, 1e-9);
    EXPECT_EQ(bodies[0].component, 0);

    // Properties of the plain kind draw with their list: a hidden outline component is not drawn.
    QelDbDispProps props;
    QelDbDispRep* planRep = nullptr;
    KvDbObjectId planRepId = QelDispRepManager::getDispRep(&db, L"QelDbDispRepWallPlan");
    ASSERT_EQ(kvdbOpenObject(planRep, planRepId, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(planRep->setOverriddenDispPropsDefaults(&props), Korv::eOk);
    planRep->close();
    ASSERT_EQ(props.componentAt(0)->setIsVisible(false), Korv::eOk);
    w->close();
    ASSERT_EQ(kvdbOpenObject(w, wallId, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(qeldisplay::setOverride(w, planRepId, props), Korv::eOk);
    w->close();
    ASSERT_EQ(kvdbOpenObject(w, wallId, KvDb::kForRead), Korv::eOk);
    plan.clear();
    plan.stream(w);
    EXPECT_TRUE(plan.ofKind("line").empty());
    EXPECT_EQ(plan.ofKind("hatch").size(), 1u);

    // The solid stream with the model set.
    QelStreamSolid solid(&db);
    solid.setDisplaySet(QelDispRepManager::displaySetFor(&db, KvGeVector3d(1, 1, 1)));
    solid.streamObject(w, true);
    Volumod::Body b;
    solid.getBody(b, false);
    EXPECT_NEAR(b.volume(), 2.0, 1e-9);
    solid.getBody(b, false);
    EXPECT_TRUE(b.isNull());
    w->close();

    // The section tool: a body the plane misses gives an empty profile.
    QelGeProfile cut;
    Volumod::Body box = Volumod::Body::box(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(2, 3, 1));
    ASSERT_EQ(QelSectionTool::section(box, 0.5, cut), Korv::eOk);
    EXPECT_NEAR(cut.area(), 6.0, 1e-12);
    ASSERT_EQ(QelSectionTool::section(box, 5.0, cut), Korv::eOk);
    EXPECT_TRUE(cut.isEmpty());
}

// The section stream: one plane at a time, the body itself untouched; a tilted plane
// or a missing plane is refused.
TEST(QelSectionStreamTest, CutsACopyAtThePlaneAndHandsTheProfileOver) {
    const Volumod::Body box = Volumod::Body::box(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(2, 3, 1));
    QelSectionStream stream;
    EXPECT_EQ(stream.sectionBody(box), Korv::eBadInput) << "no plane yet";
    EXPECT_EQ(stream.setPlane(KvGePlane(KvGePoint3d(0, 0, 0.5), KvGeVector3d(1, 0, 1))), Korv::eBadInput);
    ASSERT_EQ(stream.setPlane(KvGePlane(KvGePoint3d(7, 7, 0.5), KvGeVector3d(0, 0, 1))), Korv::eOk);
    ASSERT_EQ(stream.sectionBody(box), Korv::eOk);
    std::unique_ptr<QelGeProfile> cut(stream.takeProfile());
    EXPECT_NEAR(cut->area(), 6.0, 1e-12);
    EXPECT_NEAR(box.volume(), 6.0, 1e-12) << "a copy is cut";
    std::unique_ptr<QelGeProfile> none(stream.takeProfile());
    EXPECT_TRUE(none->isEmpty());
    stream.reset();
    EXPECT_EQ(stream.sectionBody(box), Korv::eBadInput);
}

// The section of an extrusion whose outline has an arc gives that arc back (not its
// chords); straight sides stay lines.
TEST(QelSectionArcs, AnExtrudedArcComesBackAsOneArcSegment) {
    // 4 x 3 with a half circle of radius 1.5 on the east side, 20 chords a turn.
    const Volumod::Point3d pts[4] = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}};
    Volumod::PolygonVertexData arc(Volumod::PolygonVertexData::kArc3d,
                                   Volumod::Circle3d(pts[1], pts[2], Volumod::Vector3d(0, 0, 1), 1.5, false), 20);
    arc.bulge = 1.0;
    Volumod::PolygonVertexData* data[4] = {nullptr, &arc, nullptr, nullptr};
    const Volumod::Body prism = Volumod::Body::extrusion(pts, data, 4, Volumod::Vector3d(0, 0, 3));
    ASSERT_FALSE(prism.isNull());
    EXPECT_LT(prism.volume(), 3.0 * (12.0 + 1.125 * M_PI) - 0.1) << "the solid itself keeps its chords";
    QelGeProfile cut;
    ASSERT_EQ(QelSectionTool::section(prism, 0.01, cut), Korv::eOk);
    ASSERT_EQ(cut.numRings(), 1);
    const QelGeRing& ring = *cut.ringAt(0);
    ASSERT_EQ(ring.numSegments(), 4);
    int arcs = 0;
    for (int i = 0; i < ring.numSegments(); ++i)
        if (ring.segmentAt(i)->bulge() != 0.0) {
            ++arcs;
            EXPECT_NEAR(ring.segmentAt(i)->bulge(), 1.0, 1e-9) << "a counter-clockwise half circle";
        }
    EXPECT_EQ(arcs, 1);
    EXPECT_NEAR(cut.area(), 12.0 + 1.125 * M_PI, 1e-9);

    // A box has no arcs to find: four lines.
    const Volumod::Body box = Volumod::Body::box(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(2, 2, 1));
    ASSERT_EQ(QelSectionTool::section(box, 0.5, cut), Korv::eOk);
    ASSERT_EQ(cut.numRings(), 1);
    for (int i = 0; i < cut.ringAt(0)->numSegments(); ++i) EXPECT_EQ(cut.ringAt(0)->segmentAt(i)->bulge(), 0.0);
}

// The object snap "near" of a wall: a point 0.2 off its face lands on the face of its
// plan outline.
TEST(QelWallSnap, APointOffAWallFaceSnapsOntoTheFace) {
    QelDbWall wall;
    ASSERT_EQ(wall.set(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0), 0.2, 2.5), Korv::eOk);
    const struct {
        KvGePoint3d pick;
        double x, y;
    } cases[] = {{{2, 0.3, 0}, 2, 0.1}, {{1, -0.3, 0}, 1, -0.1}, {{4.2, 0.05, 0}, 4, 0.05}};
    for (const auto& c : cases) {
        KvArray<KvGePoint3d> points;
        ASSERT_EQ(wall.getOsnapPoints(KvDb::kOsModeNear, c.pick, points), Korv::eOk);
        ASSERT_EQ(points.length(), 1);
        EXPECT_NEAR(points[0].x, c.x, 1e-9);
        EXPECT_NEAR(points[0].y, c.y, 1e-9);
    }
}

// A curved wall of two plies in plan, beside the origin and far from it, turned: the arcs of its
// faces and of the edge between its plies. The wall runs (0, -3) to (6, -3) with bulge 0.4 before
// the turn, 0.30 wide: r = 3 x (0.4 + 1 / 0.4) / 2 = 4.35 on the baseline, the arc 1.2 below the
// chord, so the centre is (3, -3 + 4.35 - 1.2) = (3, 0.15), the sweep 4 atan 0.4 = 1.522050 rad.
// The masonry 0.25 on the left (towards the centre) and the plaster 0.05 put the circles at
// 4.20, 4.45 and 4.50. Each circle's arcs span the whole sweep in as few arcs far out as beside
// the origin: far out the cut met the plies' outlines in world figures and broke the faces into
// hundreds of splinters of wrong radii.
TEST(QelArchDisplay, ACurvedWallOfTwoPliesKeepsItsArcsWhereverItStands) {
    struct Site {
        double turn, dx, dy;
    };
    const Site sites[] = {{30, 0, 0}, {30, 3500000, 5800000}, {120, 0, 0}, {120, 3500000, 5800000},
                          {0, 0, 0},  {0, 1000000, 5400000}};
    std::vector<size_t> arcsBeside;
    for (const Site& site : sites) {
        SCOPED_TRACE(testing::Message() << site.turn << " degrees at " << site.dx << ", " << site.dy);
        const double a = site.turn * M_PI / 180, c = std::cos(a), s = std::sin(a);
        const auto at = [&](double x, double y) {
            return KvGePoint3d(x * c - y * s + site.dx, x * s + y * c + site.dy, 0);
        };
        KvDbDatabase db(true, true);
        ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(&db), Korv::eOk);
        auto* wall = new QelDbWall();
        ASSERT_EQ(wall->set(at(0, -3), at(6, -3), 0.3, 2.5, 0.4), Korv::eOk);
        ASSERT_EQ(wall->setComponents({{L"Mauerwerk", 0.25, -0.10}, {L"Putz", 0.05, -0.15}}), Korv::eOk);
        const KvDbObjectId id = append(db, wall);
        QelDbWall* w = nullptr;
        ASSERT_EQ(kvdbOpenObject(w, id, KvDb::kForRead), Korv::eOk);
        testkit::RecordingStream plan;
        plan.pushDisplaySet(QelDispRepManager::displaySetFor(&db, KvGeVector3d(0, 0, 1)));
        plan.stream(w);
        w->close();
        const KvGePoint3d centre = at(3, 0.15);
        // In plan: the arcs lie at the cut's height.
        const auto flat = [](const KvGePoint3d& p) { return KvGePoint3d(p.x, p.y, 0); };
        const double radii[] = {4.20, 4.45, 4.50};
        double sweep[3] = {0, 0, 0};
        const auto arcs = plan.ofKind("arc");
        for (const auto& arc : arcs) {
            ASSERT_EQ(arc.points.size(), 3u);
            EXPECT_NEAR(flat(arc.points[0]).distanceTo(centre), 0.0, 1e-6);
            const double r = flat(arc.points[1]).distanceTo(centre);
            int k = 0;
            while (k < 3 && std::fabs(r - radii[k]) > 1e-6) ++k;
            ASSERT_LT(k, 3) << "an arc of radius " << r;
            EXPECT_NEAR(flat(arc.points[2]).distanceTo(centre), radii[k], 1e-6);
            const KvGeVector3d from = flat(arc.points[1]) - centre, to = flat(arc.points[2]) - centre;
            sweep[k] += std::fabs(std::atan2(from.x * to.y - from.y * to.x, from.x * to.x + from.y * to.y));
        }
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(sweep[k], 4 * std::atan(0.4), 1e-6) << "radius " << radii[k];
        if (site.dx == 0) arcsBeside.push_back(arcs.size());
        else {
            ASSERT_FALSE(arcsBeside.empty());
            EXPECT_EQ(arcs.size(), arcsBeside.back()) << "as many arcs as beside the origin";
        }
    }
}
