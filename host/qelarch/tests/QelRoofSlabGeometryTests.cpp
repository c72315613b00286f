// Slab, roof-slab and roof geometry for measuring: components layered from the
// top, the body switches, interference items, the face model of roofs and the
// transaction that cancels one object's changes. Numbers are worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbTransactionManager.h"
#include "kvdump/KvDump.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelObjectNotes.h"
#include "qelprofile/QelGeRing.h"
#include "testkit/TempDir.h"
#include "../src/QelArchInternal.h" // the solid built from a roof's faces, tested on its own
#include "QelArchTestSupport.h"

namespace {

using qelarchtest::append;

using qelarchtest::rectRing;

double sumVolumes(KvArray<Volumod::Body*>& bodies, std::vector<double>* each = nullptr) {
    double v = 0;
    for (int i = 0; i < bodies.length(); ++i) {
        const double bv = bodies[i] ? bodies[i]->volume() : -1.0;
        if (each) each->push_back(bv);
        if (bodies[i]) v += bv;
        delete bodies[i];
    }
    bodies.setLogicalLength(0);
    return v;
}

const double kDeg = M_PI / 180.0;

} // namespace

TEST(QelSlabGeometry, ComponentsFromTheTopHolesAndColumnItems) {
    KvDbDatabase db(true, true);
    auto* slab = new QelDbSlab;
    QelGeProfile outline;
    ASSERT_EQ(outline.appendRing(rectRing(0, 0, 7.5, 5.0)), Korv::eOk);
    ASSERT_EQ(outline.appendRing(rectRing(2.0, 2.0, 3.2, 2.8, true)), Korv::eOk);
    ASSERT_EQ(slab->setOutline(outline), Korv::eOk);
    ASSERT_EQ(slab->setThickness(0.22), Korv::eOk);
    ASSERT_EQ(slab->setSlabComponents({{L"Screed", 0.06}, {L"Concrete", 0.16}}), Korv::eOk);
    const KvDbObjectId id = append(db, slab);
    // A column member through the slab at (6, 1), 0.3 x 0.3.
    auto* column = new QelsDbMember;
    ASSERT_EQ(column->set(KvGePoint3d(6.0, 1.0, -1.0), KvGePoint3d(6.0, 1.0, 2.0), QelsDbMember::kColumn), Korv::eOk);
    ASSERT_EQ(column->setSection(0.3, 0.3), Korv::eOk);
    const KvDbObjectId colId = append(db, column);

    ASSERT_EQ(kvdbOpenObject(slab, id, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(slab->addInterferenceItem(1, colId), Korv::eOk);
    EXPECT_EQ(slab->addInterferenceItem(1, KvDbObjectId()), Korv::eBadInput);
    ASSERT_EQ(slab->downgradeOpen(), Korv::eOk);
    EXPECT_NEAR(slab->overallThickness(slab->thickness()), 0.22, 1e-12);
    EXPECT_NEAR(slab->componentThickness(1, 0.22), 0.16, 1e-12);
    EXPECT_NEAR(slab->componentOffset(1, 0.22), 0.06, 1e-12);
    EXPECT_EQ(slab->componentThickness(2, 0.22), -1.0);

    KvArray<Volumod::Body*> bodies;
    std::vector<double> each;
    // Without _h and _i: the gross prism, the screed on top.
    ASSERT_EQ(slab->getComponentBodies(bodies, false, false, false, false), Korv::eOk);
    ASSERT_EQ(bodies.length(), 2);
    EXPECT_NEAR(bodies[0]->interval().upper().z, 0.22, 1e-12);
    EXPECT_NEAR(bodies[0]->interval().lower().z, 0.16, 1e-12);
    EXPECT_NEAR(sumVolumes(bodies, &each), 8.25, 1e-9);
    EXPECT_NEAR(each[0], 37.5 * 0.06, 1e-9);
    EXPECT_NEAR(each[1], 37.5 * 0.16, 1e-9);
    // _h cuts the outline's hole: 36.54 * 0.22.
    ASSERT_EQ(slab->getComponentBodies(bodies, false, false, false, true), Korv::eOk);
    EXPECT_NEAR(sumVolumes(bodies), 8.0388, 1e-9);
    // _i cuts the column item's body.
    ASSERT_EQ(slab->getComponentBodies(bodies, true, false, false, false), Korv::eOk);
    EXPECT_NEAR(sumVolumes(bodies), 8.25 - 0.09 * 0.22, 1e-9);
    Volumod::Body wrap;
    ASSERT_EQ(slab->getShrinkWrapBody(wrap, true, true, true, true, true), Korv::eOk);
    EXPECT_NEAR(wrap.volume(), 8.0388 - 0.09 * 0.22, 1e-9);
    EXPECT_NEAR(slab->normal().z, 1.0, 1e-12);

    // The fault hook reaches slab queries too.
    qelarch::testing::failNthBodyQuery(1);
    EXPECT_THROW((void)slab->getComponentBodies(bodies, false, false, false, false), Volumod::ErrorCode);
    slab->close();

    // Items change only while the drawing's switch is on.
    ASSERT_EQ(kvdbOpenObject(slab, id, KvDb::kForWrite), Korv::eOk);
    qelarch::setDrawingSwitch(&db, false);
    EXPECT_FALSE(qelarch::isDrawingSwitchOn(&db));
    EXPECT_EQ(slab->removeInterferenceItem(0), Korv::eNotApplicable);
    qelarch::setDrawingSwitch(&db, true);
    EXPECT_EQ(slab->removeInterferenceItem(1), Korv::eInvalidIndex);
    EXPECT_EQ(slab->numInterferenceItems(), 1);
    slab->close();
}

TEST(QelSlabGeometry, TransactionCancelsTheChangesOfAnObjectHeldOpenForRead) {
    KvDbDatabase db(true, true);
    auto* slab = new QelDbSlab;
    QelGeProfile outline;
    ASSERT_EQ(outline.appendRing(rectRing(0, 0, 4, 4)), Korv::eOk);
    ASSERT_EQ(slab->setOutline(outline), Korv::eOk);
    const KvDbObjectId id = append(db, slab);
    auto* column = new QelDbMassElem;
    ASSERT_EQ(column->setBox(0.5, 0.5, 3.0), Korv::eOk);
    ASSERT_EQ(column->setLocation(KvGePoint3d(1.0, 1.0, -1.0)), Korv::eOk);
    const KvDbObjectId colId = append(db, column);
    ASSERT_EQ(kvdbOpenObject(slab, id, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(slab->addInterferenceItem(1, colId), Korv::eOk);
    slab->close();

    // The caller holds the slab open for read; inside a transaction it is opened
    // for write, changed, the changes cancelled and the transaction aborted.
    const std::wstring before = kvdump::dumpDatabase(&db);
    QelDbSlab* held = nullptr;
    ASSERT_EQ(kvdbOpenObject(held, id, KvDb::kForRead), Korv::eOk);
    KvDbTransactionManager* tm = db.transactionManager();
    ASSERT_NE(tm, nullptr);
    tm->startTransaction();
    KvDbObject* obj = nullptr;
    ASSERT_EQ(tm->getObject(obj, id, KvDb::kForWrite), Korv::eOk);
    auto* w = QelDbSlab::cast(obj);
    ASSERT_EQ(w, held);
    ASSERT_EQ(w->removeInterferenceItem(0), Korv::eOk);
    ASSERT_EQ(w->updateGeometry(), Korv::eOk);
    KvArray<Volumod::Body*> bodies;
    ASSERT_EQ(w->getComponentBodies(bodies, true, true, true, false), Korv::eOk);
    EXPECT_NEAR(sumVolumes(bodies), 16 * 0.2, 1e-9);
    ASSERT_EQ(w->cancel(), Korv::eOk);
    EXPECT_EQ(w->numInterferenceItems(), 1) << "cancel restores the object's state";
    ASSERT_EQ(tm->abortTransaction(), Korv::eOk);
    // The caller's read open survives both.
    EXPECT_TRUE(held->isReadEnabled());
    EXPECT_FALSE(held->isWriteEnabled());
    EXPECT_EQ(held->numInterferenceItems(), 1);
    ASSERT_EQ(held->getComponentBodies(bodies, true, true, true, false), Korv::eOk);
    EXPECT_NEAR(sumVolumes(bodies), (16 - 0.25) * 0.2, 1e-9);
    EXPECT_EQ(held->close(), Korv::eOk);
    EXPECT_EQ(held->close(), Korv::eNotOpen);
    EXPECT_EQ(kvdump::dumpDatabase(&db), before);
}

TEST(QelRoofSlabGeometry, PliesSlopeAndOverhang) {
    KvDbDatabase db(true, true);
    auto* rs = new QelDbRoofSlab;
    QelGeProfile outline;
    ASSERT_EQ(outline.appendRing(rectRing(0, 0, 5, 4)), Korv::eOk);
    ASSERT_EQ(rs->setOutline(outline), Korv::eOk);
    ASSERT_EQ(rs->setThickness(0.24), Korv::eOk);
    ASSERT_EQ(rs->setSlabComponents({{L"Rafters", 0.18}, {L"Boards", 0.06}}), Korv::eOk);
    ASSERT_EQ(rs->setEdgeOverhangs({0.5, 0.3}), Korv::eOk);
    // Tilted about X by 45.000008 degrees.
    const double a = 45.000008 * kDeg;
    KvGeMatrix3d m;
    m.setCoordSystem(KvGePoint3d(1, 2, 3), KvGeVector3d(1, 0, 0), KvGeVector3d(0, std::cos(a), std::sin(a)),
                     KvGeVector3d(0, -std::sin(a), std::cos(a)));
    ASSERT_EQ(rs->setEcs(m), Korv::eOk);
    const KvDbObjectId id = append(db, rs);
    ASSERT_EQ(kvdbOpenObject(rs, id, KvDb::kForRead), Korv::eOk);
    KvArray<Volumod::Body*> bodies;
    std::vector<double> each;
    ASSERT_EQ(rs->getComponentBodies(bodies, true, true, true, false), Korv::eOk);
    EXPECT_NEAR(sumVolumes(bodies, &each), 4.80, 1e-9);
    EXPECT_NEAR(each[0], 3.60, 1e-9);
    EXPECT_NEAR(each[1], 1.20, 1e-9);
    EXPECT_NEAR(rs->slope() / kDeg, 45.000008, 1e-9);
    EXPECT_NEAR(rs->elevationPoint().z, 3.0, 1e-12);
    EXPECT_DOUBLE_EQ(rs->edgeOverhang(0), 0.5);
    EXPECT_DOUBLE_EQ(rs->edgeOverhang(7), 0.0);
    EXPECT_EQ(rs->numBodyModifiers(), 0);
    rs->close();
}

TEST(QelRoofFaces, GableAndHipRoofsByTheLowerEnvelope) {
    struct Case {
        const char* name;
        bool gables;
        int faces;
        double ridgeTop;
    };
    const double t = 0.25, s = 30 * kDeg, rise = 3.5 * std::tan(s);
    for (const Case& c :
         {Case{"gable", true, 2, rise + t / std::cos(s)}, Case{"hip", false, 4, rise + t / std::cos(s)}}) {
        SCOPED_TRACE(c.name);
        QelDbRoof roof;
        const QelRoofEdge sloped{s, false}, gable{0, true};
        ASSERT_EQ(roof.set({{0, 0}, {12, 0}, {12, 7}, {0, 7}},
                           {sloped, c.gables ? gable : sloped, sloped, c.gables ? gable : sloped}, 0.0),
                  Korv::eOk);
        ASSERT_EQ(roof.setThickness(t), Korv::eOk);
        const std::vector<QelRoofFaceGeometry> faces = roof.roofFaces();
        ASSERT_EQ(static_cast<int>(faces.size()), c.faces);
        EXPECT_EQ(roof.shapeCode(), c.gables ? 2 : 0);
        double planArea = 0, under = 0, volume = 0, top = -1e9;
        for (const QelRoofFaceGeometry& f : faces) {
            Volumod::Body b;
            ASSERT_EQ(f.buildBody(b), 1);
            volume += b.volume();
            for (const KvGePoint3d& p : f.section(1)->vertexLoop()) top = std::max(top, p.z);
            double a = 0;
            const std::vector<KvGePoint2d>& pl = f.planPolygon();
            for (size_t k = 0; k < pl.size(); ++k)
                a += pl[k].x * pl[(k + 1) % pl.size()].y - pl[(k + 1) % pl.size()].x * pl[k].y;
            planArea += a / 2;
            under += a / 2 / std::cos(f.section(0)->slopeAngle());
            EXPECT_NEAR(f.section(0)->slopeAngle(), s, 1e-12);
            EXPECT_NEAR(f.section(0)->baseHeight(), 0.0, 1e-12);
        }
        EXPECT_NEAR(planArea, 84.0, 1e-9);
        EXPECT_NEAR(under, 84.0 / std::cos(s), 1e-9);      // 96.995
        EXPECT_NEAR(volume, 84.0 * t / std::cos(s), 1e-9); // 24.249
        EXPECT_NEAR(top, c.ridgeTop, 1e-9);                // 2.309 for the hip roof
    }
}

TEST(QelRoofFaces, SectionsPlanesEdgeLinesAndOutline) {
    QelDbRoof roof;
    const double s = 30 * kDeg, t = 0.25;
    ASSERT_EQ(roof.set({{0, 0}, {12, 0}, {12, 7}, {0, 7}}, {{s, false}, {s, false}, {s, false}, {s, false}}, 0.0),
              Korv::eOk);
    ASSERT_EQ(roof.setThickness(t), Korv::eOk);
    QelRoofFaceGeometry face;
    ASSERT_EQ(roof.getRoofFace(0, face), Korv::eOk); // the trapezoid over the edge y = 0
    EXPECT_EQ(roof.getRoofFace(4, face), Korv::eInvalidIndex);
    ASSERT_EQ(roof.getRoofFace(0, face), Korv::eOk);
    const QelRoofSection* under = face.section(0);
    const QelRoofSection* top = face.section(1);
    ASSERT_TRUE(under && top && !face.section(2));
    double a, b, c, d;
    under->getPlane(a, b, c, d);
    // Rising towards +y at 30 degrees: the normal points up and out (-y).
    EXPECT_NEAR(a, 0.0, 1e-12);
    EXPECT_NEAR(b, -std::sin(s), 1e-12);
    EXPECT_NEAR(c, std::cos(s), 1e-12);
    EXPECT_NEAR(d, 0.0, 1e-12);
    top->getPlane(a, b, c, d);
    EXPECT_NEAR(d, -t, 1e-12) << "the top is the underside moved by t along the normal";
    // The face solid's top face lies in section 1 with the same signed constant, its
    // bottom face in section 0 with the normal (and the constant) turned round.
    Volumod::Body solid;
    ASSERT_EQ(face.buildBody(solid), 1);
    int matched = 0;
    for (Volumod::Face* f = solid.faceList(); f != nullptr; f = f->next()) {
        const Volumod::Plane& p = f->plane();
        const double along = p.normal().x * a + p.normal().y * b + p.normal().z * c;
        if (along > 1 - 1e-9 && std::fabs(p.d() - top->plane().d()) < 1e-9) ++matched;
        if (along < -1 + 1e-9 && std::fabs(-p.d() - under->plane().d()) < 1e-9) ++matched;
        if (std::fabs(along) > 1 - 1e-9) {
            EXPECT_NEAR(f->area(), (12 + 5) / 2.0 * 3.5 / std::cos(s), 1e-9);
        }
    }
    EXPECT_EQ(matched, 2);
    // The eave at the top section's base height; the edge lines are the two hips and the ridge.
    const std::vector<KvGePoint3d> eave = top->pointsAtHeight(top->baseHeight(), 1e-6);
    ASSERT_EQ(eave.size(), 2u);
    EXPECT_NEAR(eave[0].distanceTo(eave[1]), 12.0, 1e-9);
    std::vector<KvGePoint3d> st, mi, en;
    top->edgeLines(st, mi, en);
    ASSERT_EQ(st.size(), 3u);
    double ridge = 0, hips = 0;
    for (size_t k = 0; k < st.size(); ++k) {
        const double len = st[k].distanceTo(en[k]);
        if (std::fabs(st[k].z - en[k].z) < 1e-9) ridge += len;
        else hips += len;
    }
    EXPECT_NEAR(ridge, 5.0, 1e-9);
    EXPECT_NEAR(hips, 2 * std::sqrt(2 * 3.5 * 3.5 + std::pow(3.5 * std::tan(s), 2)), 1e-9);

    // The outline with a gable edge and overhangs: 0.6 on the eaves, 0.75 on the gable.
    ASSERT_EQ(roof.set({{0, 0}, {12, 0}, {12, 7}, {0, 7}}, {{s, false}, {0, true}, {s, false}, {s, false}}, 0.0),
              Korv::eOk);
    ASSERT_EQ(roof.setEdgeOverhang(0, 0.6), Korv::eOk);
    ASSERT_EQ(roof.setEdgeOverhang(1, 0.75), Korv::eOk);
    ASSERT_EQ(roof.setEdgeOverhang(2, 0.6), Korv::eOk);
    ASSERT_EQ(roof.setEdgeOverhang(3, 0.6), Korv::eOk);
    EXPECT_EQ(roof.setEdgeOverhang(4, 0.6), Korv::eInvalidIndex);
    QelRoofOutline outline;
    ASSERT_EQ(roof.getOutline(outline), Korv::eOk);
    ASSERT_EQ(outline.numEdges(), 4);
    EXPECT_TRUE(outline.edge(1)->isGable(1e-6));
    EXPECT_FALSE(outline.edge(0)->isGable(1e-6));
    EXPECT_DOUBLE_EQ(outline.edge(1)->overhang, 0.75);
    EXPECT_NEAR(outline.area(), (12 + 0.6 + 0.75) * (7 + 1.2), 1e-9);
    EXPECT_NEAR(outline.edge(0)->start.z, -0.6 * std::tan(s), 1e-12);
    EXPECT_EQ(outline.edge(4), nullptr);
    EXPECT_EQ(roof.shapeCode(), 2);
    // Every face starts at the eave below the plate by the overhang's drop.
    for (const QelRoofFaceGeometry& f : roof.roofFaces())
        EXPECT_NEAR(f.section(0)->baseHeight(), -0.6 * std::tan(s), 1e-9);
}

TEST(QelSlabGeometry, PartsAndRoofFacesSurviveSaveAndReopen) {
    testkit::TempDir dir;
    KvDbHandle slabH, roofH;
    {
        KvDbDatabase db(true, true);
        auto* column = new QelDbMassElem;
        ASSERT_EQ(column->setBox(0.3, 0.3, 3.0), Korv::eOk);
        const KvDbObjectId colId = append(db, column);
        auto* rs = new QelDbRoofSlab;
        QelGeProfile outline;
        ASSERT_EQ(outline.appendRing(rectRing(-1, -1, 4, 3)), Korv::eOk);
        ASSERT_EQ(rs->setOutline(outline), Korv::eOk);
        ASSERT_EQ(rs->setSlabComponents({{L"Rafters", 0.18, 0, L"Timber"}, {L"Boards", 0.06}}), Korv::eOk);
        ASSERT_EQ(rs->addInterferenceItem(1, colId), Korv::eOk);
        ASSERT_EQ(rs->addBodyModifier(0, rs->slabComponents()[1].id, Volumod::Body::box({2, 1, 0.24}, {1, 1, 0.1})),
                  Korv::eOk);
        ASSERT_EQ(rs->setEdgeOverhangs({0.4}), Korv::eOk);
        const KvDbObjectId rsId = append(db, rs);
        slabH = rsId.handle();
        // Notes: only on an object open for write; empty removes them.
        ASSERT_EQ(kvdbOpenObject(rs, rsId, KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(qelarch::setNotes(rs, L"Sparren sichtbar"), Korv::eNeedsWriteOpen);
        ASSERT_EQ(rs->upgradeOpen(), Korv::eOk);
        ASSERT_EQ(qelarch::setNotes(rs, L"Sparren sichtbar"), Korv::eOk);
        rs->close();
        std::wstring notes = L"x";
        EXPECT_EQ(qelarch::getNotes(nullptr, notes), Korv::eBadInput);
        EXPECT_TRUE(notes.empty());
        auto* roof = new QelDbRoof;
        const double s = 30 * kDeg;
        ASSERT_EQ(roof->set({{0, 0}, {12, 0}, {12, 7}, {0, 7}}, {{s, false}, {0, true}, {s, false}, {0, true}}, 0.0),
                  Korv::eOk);
        ASSERT_EQ(roof->setThickness(0.25), Korv::eOk);
        ASSERT_EQ(roof->setEdgeOverhang(0, 0.5), Korv::eOk);
        roofH = append(db, roof).handle();
        ASSERT_EQ(db.saveAs(dir.file("slabs.dwg").c_str()), Korv::eOk);
    }
    KvDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(dir.file("slabs.dwg").c_str()), Korv::eOk);
    KvDbObjectId id;
    ASSERT_EQ(db.getKvDbObjectId(id, false, slabH), Korv::eOk);
    QelDbRoofSlab* rs = nullptr;
    ASSERT_EQ(kvdbOpenObject(rs, id, KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(rs->slabComponents().size(), 2u);
    EXPECT_EQ(rs->slabComponents()[0].material, L"Timber");
    EXPECT_EQ(rs->slabComponents()[1].id, 2);
    EXPECT_EQ(rs->numInterferenceItems(), 1);
    EXPECT_EQ(rs->numBodyModifiers(), 1);
    EXPECT_DOUBLE_EQ(rs->edgeOverhang(0), 0.4);
    std::wstring notes;
    EXPECT_EQ(qelarch::getNotes(rs, notes), Korv::eOk);
    EXPECT_EQ(notes, L"Sparren sichtbar");
    KvArray<Volumod::Body*> bodies;
    ASSERT_EQ(rs->getComponentBodies(bodies, true, false, true, false), Korv::eOk);
    // 20 m2 x 0.24, the column's 0.09 m2 through it, the 1 x 1 x 0.1 block on the boards.
    EXPECT_NEAR(sumVolumes(bodies), 20 * 0.24 - 0.09 * 0.24 + 0.1, 1e-9);
    rs->close();
    ASSERT_EQ(db.getKvDbObjectId(id, false, roofH), Korv::eOk);
    QelDbRoof* roof = nullptr;
    ASSERT_EQ(kvdbOpenObject(roof, id, KvDb::kForRead), Korv::eOk);
    EXPECT_DOUBLE_EQ(roof->thickness(), 0.25);
    EXPECT_DOUBLE_EQ(roof->edges()[0].overhang, 0.5);
    EXPECT_EQ(roof->numRoofFaces(), 2);
    EXPECT_EQ(qelarch::getNotes(roof, notes), Korv::eOk);
    EXPECT_TRUE(notes.empty()) << "an object without notes";
    roof->close();
    EXPECT_EQ(qelarch::getNotes(roof, notes), Korv::eNeedsReadOpen);
}

TEST(QelRoofFaces, ManyEdgesGiveOneFacePerEdgeAndChangesRecomputeThem) {
    // A regular 300-gon with equal slopes: a pyramid of 300 triangles meeting at the apex.
    const int n = 300;
    std::vector<KvGePoint2d> pts;
    for (int i = 0; i < n; ++i) pts.emplace_back(10 * std::cos(2 * M_PI * i / n), 10 * std::sin(2 * M_PI * i / n));
    QelDbRoof roof;
    ASSERT_EQ(roof.set(pts, std::vector<QelRoofEdge>(n, QelRoofEdge{40 * kDeg, false}), 0.0), Korv::eOk);
    ASSERT_EQ(roof.numRoofFaces(), n);
    double area = 0;
    for (int i = 0; i < n; ++i) {
        QelRoofFaceGeometry f;
        ASSERT_EQ(roof.getRoofFace(i, f), Korv::eOk);
        ASSERT_EQ(f.planPolygon().size(), 3u);
        for (size_t k = 0; k < 3; ++k)
            area += (f.planPolygon()[k].x * f.planPolygon()[(k + 1) % 3].y -
                     f.planPolygon()[(k + 1) % 3].x * f.planPolygon()[k].y) /
                    2;
    }
    EXPECT_NEAR(area, 0.5 * n * 100 * std::sin(2 * M_PI / n), 1e-7);
    // A repeated corner is an edge of no length: it carries no plane and takes no area.
    QelDbRoof doubled;
    ASSERT_EQ(doubled.set({{0, 0}, {12, 0}, {12, 0}, {12, 7}, {0, 7}},
                          std::vector<QelRoofEdge>(5, QelRoofEdge{30 * kDeg, false}), 0.0),
              Korv::eOk);
    ASSERT_EQ(doubled.numRoofFaces(), 4);
    double doubledArea = 0;
    for (const QelRoofFaceGeometry& f : doubled.roofFaces()) {
        Volumod::Body b;
        ASSERT_EQ(f.buildBody(b), 1);
        doubledArea += b.volume() / (0.2 / std::cos(30 * kDeg));
    }
    EXPECT_NEAR(doubledArea, 84.0, 1e-9);
    QelRoofOutline doubledOutline;
    ASSERT_EQ(doubled.getOutline(doubledOutline), Korv::eOk);
    EXPECT_NEAR(doubledOutline.area(), 84.0, 1e-9);
    // Turning two neighbouring edges into gables changes the faces at once.
    std::vector<QelRoofEdge> edges(n, QelRoofEdge{40 * kDeg, false});
    edges[0].gable = edges[1].gable = true;
    ASSERT_EQ(roof.set(pts, edges, 0.0), Korv::eOk);
    EXPECT_EQ(roof.numRoofFaces(), n - 2);
}

TEST(QelRoofFaces, LargeOutlinesInMillimetresAndFarOutKeepTheLowestPlaneFaces) {
    // Outlines of many edges: a comb (concave, with an edge split into two collinear pieces of
    // one slope, and a gable), a pyramid of 400 edges and a star, in metres, in millimetres
    // and far from the origin, where rounding outweighs the faces' tolerances. The faces cover
    // the outline once and of two edges on one plane only the first has a face. Over the convex
    // pyramid every face lies where its own plane is the lowest; over the concave comb and star
    // a plane beyond the notch does not reach in (the faces are where each edge's line passed,
    // moving in at its own pitch): every face corner is on its own plane, at or above the eave,
    // at the height each other face with that corner gives it.
    struct Case {
        const char* name;
        int shape; // 0 comb, 1 regular polygon, 2 star
        double scale, offset;
    };
    for (const Case& c : {Case{"comb m", 0, 1, 0}, Case{"comb mm far", 0, 1000, 2e6}, Case{"pyramid mm", 1, 1000, 0},
                          Case{"star m far", 2, 1, 1e5}}) {
        SCOPED_TRACE(c.name);
        std::vector<KvGePoint2d> pts;
        auto at = [&](double x, double y) { pts.emplace_back(c.offset + c.scale * x, c.offset + c.scale * y); };
        int split = -1, gable = -1;
        if (c.shape == 0) {
            at(0, 0);
            for (int t = 0; t < 12; ++t) {
                at(3.0 * t + 2, 0);
                at(3.0 * t + 2, -4);
                at(3.0 * t + 3, -4);
                at(3.0 * t + 3, 0);
            }
            at(38, 0);
            at(38, 6);
            split = static_cast<int>(pts.size()) - 1; // the back edge in two collinear pieces
            at(20, 6);
            at(0, 6);
            gable = static_cast<int>(pts.size()) - 1;
        } else {
            const int n = c.shape == 1 ? 400 : 90;
            for (int i = 0; i < n; ++i) {
                const double r = c.shape == 1 ? 10 : (i % 2 ? 6 : 10), a = 2 * M_PI * i / n;
                at(r * std::cos(a), r * std::sin(a));
            }
        }
        const size_t n = pts.size();
        std::vector<QelRoofEdge> edges(n, QelRoofEdge{35 * kDeg, false});
        if (c.shape == 2)
            for (size_t i = 0; i < n; i += 3) edges[i].slope = 50 * kDeg;
        if (gable >= 0) edges[static_cast<size_t>(gable)] = QelRoofEdge{0, true};
        QelDbRoof roof;
        ASSERT_EQ(roof.set(pts, edges, 0.0), Korv::eOk);
        // Each sloped edge's plane: the height tan(slope) times the inward distance from its line.
        auto height = [&](size_t j, const KvGePoint2d& p) {
            const KvGePoint2d &a = pts[j], &b = pts[(j + 1) % n];
            const double len = a.distanceTo(b);
            return std::tan(edges[j].slope) * ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / len;
        };
        const std::vector<QelRoofFaceGeometry> faces = roof.roofFaces();
        double area = 0, outline = 0;
        for (size_t k = 0; k < n; ++k)
            outline += ((pts[k].x - c.offset) * (pts[(k + 1) % n].y - c.offset) -
                        (pts[(k + 1) % n].x - c.offset) * (pts[k].y - c.offset)) /
                       2;
        for (const QelRoofFaceGeometry& f : faces) {
            const size_t i = static_cast<size_t>(f.edgeIndex());
            if (split >= 0) {
                EXPECT_NE(f.edgeIndex(), split + 1) << "the second piece has no plane of its own";
                EXPECT_NE(f.edgeIndex(), gable);
            }
            const std::vector<KvGePoint2d>& pl = f.planPolygon();
            for (size_t k = 0; k < pl.size(); ++k) {
                area += ((pl[k].x - c.offset) * (pl[(k + 1) % pl.size()].y - c.offset) -
                         (pl[(k + 1) % pl.size()].x - c.offset) * (pl[k].y - c.offset)) /
                        2;
                if (c.shape == 1) {
                    for (size_t j = 0; j < n; ++j)
                        if (!edges[j].gable) {
                            ASSERT_LE(height(i, pl[k]), height(j, pl[k]) + 1e-6 * c.scale) << i << " " << j;
                        }
                    continue;
                }
                ASSERT_GE(height(i, pl[k]), -1e-6 * c.scale) << i;
                for (const QelRoofFaceGeometry& g : faces)
                    for (const KvGePoint2d& q : g.planPolygon())
                        if (q.distanceTo(pl[k]) <= 1e-9 * c.scale) {
                            ASSERT_NEAR(height(i, pl[k]), height(static_cast<size_t>(g.edgeIndex()), q), 1e-6 * c.scale)
                                << i << " " << g.edgeIndex();
                        }
            }
        }
        EXPECT_NEAR(area, outline, 1e-9 * outline);
        if (c.shape == 1) {
            EXPECT_EQ(faces.size(), n);
        }
    }
}

TEST(QelRoofFaces, StarsOfOwnSlopesOverhangsAndGablesMeetAtTheirCornersAndCoverTheOutline) {
    // Stars of 2 x n corners with slopes and overhangs of their own and some gables, reaching
    // out over eaves and verges: the faces share the moved outline without gap or overlap, and
    // where faces share a corner they give it one height. (Across a notch a far edge's plane
    // does not reach in, so a face need not lie where its plane is the lowest.)
    for (int n : {5, 12, 40}) {
        SCOPED_TRACE(n);
        std::vector<KvGePoint2d> pts;
        std::vector<QelRoofEdge> edges;
        for (int i = 0; i < 2 * n; ++i) {
            const double r = (i % 2 ? 6.0 : 10.0) * (1.0 + 0.05 * std::sin(7.3 * i));
            pts.emplace_back(r * std::cos(M_PI * i / n), r * std::sin(M_PI * i / n));
            edges.push_back(QelRoofEdge{(25 + 3 * (i % 9)) * kDeg, i % 7 == 3, 0, 0.1 * (i % 4)});
        }
        QelDbRoof roof;
        ASSERT_EQ(roof.set(pts, edges, 0.0), Korv::eOk);
        const std::vector<QelRoofFaceGeometry> faces = roof.roofFaces();
        ASSERT_GT(faces.size(), 0u);
        auto height = [](const QelRoofFaceGeometry& f, const KvGePoint2d& p) {
            double a, b, c, d;
            f.section(0)->getPlane(a, b, c, d);
            return -(a * p.x + b * p.y + d) / c;
        };
        double area = 0;
        for (const QelRoofFaceGeometry& f : faces) {
            const std::vector<KvGePoint2d>& plan = f.planPolygon();
            for (size_t k = 0; k < plan.size(); ++k) {
                area += (plan[k].x * plan[(k + 1) % plan.size()].y - plan[(k + 1) % plan.size()].x * plan[k].y) / 2;
                // A gable's line carried on into the plan may part two faces by a step.
                bool onGableLine = false;
                for (size_t e = 0; e < pts.size(); ++e) {
                    const KvGePoint2d &a = pts[e], &b = pts[(e + 1) % pts.size()];
                    const double out = ((b.x - a.x) * (a.y - plan[k].y) - (b.y - a.y) * (a.x - plan[k].x)) /
                                       a.distanceTo(b); // how far out of the edge's line
                    onGableLine = onGableLine || (edges[e].gable && std::fabs(out - edges[e].overhang) <= 1e-9);
                }
                for (const QelRoofFaceGeometry& g : faces)
                    for (const KvGePoint2d& q : g.planPolygon())
                        if (!onGableLine && q.distanceTo(plan[k]) <= 1e-9) {
                            EXPECT_NEAR(height(f, plan[k]), height(g, q), 1e-9)
                                << n << ": the faces of edges " << f.edgeIndex() << " and " << g.edgeIndex();
                        }
            }
        }
        QelRoofOutline outline;
        ASSERT_EQ(roof.getOutline(outline), Korv::eOk);
        EXPECT_NEAR(area, outline.area(), 1e-9 * outline.area()) << n;
    }
}

TEST(QelRoofFaces, ConvexOutlinesGiveEachEdgeTheFaceWhereItsPlaneIsLowest) {
    // Convex outlines are clipped along the outline and asked about far planes in ways of their
    // own: without overhang no plane can cut a face at its eaves, and a clip line crosses the
    // outline in two places only. Pyramids (where every plane meets at the apex), a flat
    // ellipse of uneven corners and slopes with an overhang, a turned polygon far from the
    // origin with an overhang and a half disc (one long edge): each face lies where its plane
    // is lowest, and the faces cover the moved outline once. (One overhang for all edges keeps
    // the moved outline convex; mixed ones on so fine a polygon would make it cross itself.)
    struct Case {
        const char* name;
        int shape; // 0 regular polygon, 1 ellipse, 2 half disc
        int n;
        double scale, x0, y0, turn, overhang;
    };
    for (const Case& c :
         {Case{"pyramid of 200", 0, 200, 1, 0, 0, 0, 0}, Case{"pyramid of 1,000", 0, 1000, 1, 0, 0, 0, 0},
          Case{"ellipse", 1, 150, 1, 0, 0, 0, 0.3}, Case{"turned far out", 0, 120, 1, 5e3, -2e3, 0.7, 0.3},
          Case{"pyramid in mm", 0, 90, 1000, 0, 0, 0.2, 0}, Case{"half disc", 2, 100, 1, 3, 4, 0, 0}}) {
        SCOPED_TRACE(c.name);
        std::vector<KvGePoint2d> pts;
        std::vector<QelRoofEdge> edges;
        for (int i = 0; i < c.n; ++i) {
            double a = 2 * M_PI * i / c.n + c.turn, rx = 10, ry = 10;
            if (c.shape == 1) {
                a = 2 * M_PI * (i + 0.45 * std::sin(3.7 * i)) / c.n;
                rx = 30;
                ry = 4;
            } else if (c.shape == 2) {
                a = M_PI * i / (c.n - 1);
            }
            pts.emplace_back(c.scale * (c.x0 + rx * std::cos(a)), c.scale * (c.y0 + ry * std::sin(a)));
            QelRoofEdge e{(c.shape == 1 ? 20 + 25 * (0.5 + 0.5 * std::sin(1.3 * i)) : 30) * kDeg, false};
            e.overhang = c.scale * c.overhang;
            edges.push_back(e);
        }
        const size_t n = pts.size();
        QelDbRoof roof;
        ASSERT_EQ(roof.set(pts, edges, 0.0), Korv::eOk);
        auto height = [&](size_t j, const KvGePoint2d& p) {
            const KvGePoint2d &a = pts[j], &b = pts[(j + 1) % n];
            return std::tan(edges[j].slope) * ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / a.distanceTo(b);
        };
        const std::vector<QelRoofFaceGeometry> faces = roof.roofFaces();
        // Without overhang each edge keeps its face; an overhang lets the planes of steep
        // edges run below the moved eaves of their neighbours.
        if (c.overhang == 0) {
            EXPECT_EQ(faces.size(), n);
        } else {
            EXPECT_GT(faces.size(), n / 5);
        }
        const double tol = 1e-9 * c.scale;
        double area = 0;
        for (const QelRoofFaceGeometry& f : faces) {
            const size_t i = static_cast<size_t>(f.edgeIndex());
            const std::vector<KvGePoint2d>& pl = f.planPolygon();
            for (size_t k = 0; k < pl.size(); ++k) {
                const KvGePoint2d &p = pl[k], &q = pl[(k + 1) % pl.size()];
                area += ((p.x - c.scale * c.x0) * (q.y - c.scale * c.y0) -
                         (q.x - c.scale * c.x0) * (p.y - c.scale * c.y0)) /
                        2;
                for (size_t j = 0; j < n; ++j) ASSERT_LE(height(i, p), height(j, p) + tol) << i << " " << j;
            }
        }
        QelRoofOutline outline;
        ASSERT_EQ(roof.getOutline(outline), Korv::eOk);
        EXPECT_NEAR(area, outline.area(), 1e-9 * outline.area());
    }
}

namespace {
// The edge of the other face that has the line from a to b among its corners (its neighbour
// across that line), or -1.
int faceAlongLine(const std::vector<QelRoofFaceGeometry>& faces, const QelRoofFaceGeometry& self, const KvGePoint3d& a,
                  const KvGePoint3d& b) {
    int other = -1;
    for (const QelRoofFaceGeometry& g : faces) {
        if (&g == &self) continue;
        int hits = 0;
        for (const KvGePoint3d& q : g.section(0)->vertexLoop())
            hits += (q.distanceTo(a) < 1e-9 || q.distanceTo(b) < 1e-9) ? 1 : 0;
        if (hits == 2) other = g.edgeIndex();
    }
    return other;
}

// The outline turned by `turn` degrees about the origin, moved by (dx, dy) and started `start`
// corners on.
std::vector<KvGePoint2d> placed(std::vector<KvGePoint2d> pts, double dx, double dy, double turn, size_t start) {
    const double c = turn == 90 ? 0.0 : std::cos(turn * kDeg), s = turn == 90 ? 1.0 : std::sin(turn * kDeg);
    for (KvGePoint2d& q : pts) q = KvGePoint2d(dx + c * q.x - s * q.y, dy + s * q.x + c * q.y);
    std::rotate(pts.begin(), pts.begin() + static_cast<long>(start), pts.end());
    return pts;
}

// A roof's faces measured from their undersides: each face's plan and sloped area, and the lines
// between them: a level line at or below the plate is an eave, above it a ridge; a sloping line
// with a face beyond is a hip where this face's plane is the lower beside it, a valley where it
// is the higher; one with no face beyond is a verge (a line met twice counts half each time).
// Every corner is checked to lie on its own edge's plane.
struct RoofLines {
    std::vector<double> plan, sloped;
    double eaves = 0, ridges = 0, hips = 0, valleys = 0, verges = 0, top = -1e300;
};
RoofLines measuredLines(const std::vector<QelRoofFaceGeometry>& faces, const std::vector<KvGePoint2d>& pts,
                        const std::vector<QelRoofEdge>& edges, double plate) {
    const size_t n = pts.size();
    auto planeAt = [&](int edge, const KvGePoint2d& q) {
        const KvGePoint2d &a = pts[static_cast<size_t>(edge)], &b = pts[(static_cast<size_t>(edge) + 1) % n];
        return plate + std::tan(edges[static_cast<size_t>(edge)].slope) *
                           ((b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x)) / a.distanceTo(b);
    };
    RoofLines r;
    for (const QelRoofFaceGeometry& face : faces) {
        const QelRoofSection* under = face.section(0);
        if (under == nullptr) {
            ADD_FAILURE() << "a face without its underside";
            continue;
        }
        EXPECT_NEAR(under->slopeAngle(), edges[static_cast<size_t>(face.edgeIndex())].slope, 1e-12);
        const std::vector<KvGePoint3d>& loop = under->vertexLoop();
        KvGeVector3d twice(0, 0, 0);
        for (const KvGePoint3d& q : loop) {
            EXPECT_NEAR(q.z, planeAt(face.edgeIndex(), KvGePoint2d(q.x, q.y)), 1e-9);
            r.top = std::max(r.top, q.z);
        }
        for (size_t q = 1; q + 1 < loop.size(); ++q) twice += (loop[q] - loop[0]).crossProduct(loop[q + 1] - loop[0]);
        for (size_t q = 0; q < loop.size(); ++q) {
            const KvGePoint3d &a = loop[q], &b = loop[(q + 1) % loop.size()];
            if (std::fabs(a.z - b.z) < 1e-9 && a.z <= plate + 1e-9) r.eaves += a.distanceTo(b);
        }
        r.sloped.push_back(twice.length() / 2);
        const std::vector<KvGePoint2d>& pl = face.planPolygon();
        double a = 0;
        for (size_t q = 0; q < pl.size(); ++q)
            a += (pl[q].x * pl[(q + 1) % pl.size()].y - pl[(q + 1) % pl.size()].x * pl[q].y) / 2;
        r.plan.push_back(a);
        std::vector<KvGePoint3d> st, mi, en;
        under->edgeLines(st, mi, en);
        for (size_t e = 0; e < st.size(); ++e) {
            const double len = st[e].distanceTo(en[e]);
            if (std::fabs(st[e].z - en[e].z) < 1e-9) {
                r.ridges += len / 2; // an eave is not among them
                continue;
            }
            const int other = faceAlongLine(faces, face, st[e], en[e]);
            if (other < 0) {
                r.verges += len;
                continue;
            }
            // A point just inside this face (the loop runs counter-clockwise: on the left).
            const double dx = en[e].x - st[e].x, dy = en[e].y - st[e].y, l2 = std::hypot(dx, dy);
            const KvGePoint2d in(mi[e].x - 1e-3 * dy / l2, mi[e].y + 1e-3 * dx / l2);
            (planeAt(face.edgeIndex(), in) < planeAt(other, in) ? r.hips : r.valleys) += len / 2;
        }
    }
    return r;
}
} // namespace

TEST(QelRoofFaces, AnLOutlineIsRoofedWithHipsAndValleysLikeTwoJoinedWings) {
    // An L house, every edge at one pitch p: the faces are the outline's straight skeleton, each
    // edge's face lifted by (distance from the edge) x tan p. Figures by hand, with u = tan p:
    // L1, 10 x 8 less the 4 x 4 notch at its north-east corner, corners (0,0) (10,0) (10,4)
    // (6,4) (6,8) (0,8): the 4 wide wing's ridge y = 2 runs from (8,2) (its hips from (10,0) and
    // (10,4)) to (4,2), where the valley from the notch's corner (6,4) comes in; from there a hip
    // (4,2)-(3,3) to the 6 wide wing's ridge x = 3 from (3,3) (the hip from (0,0)) to (3,5) (the
    // hips from (6,8) and (0,8)). Eaves 10 + 4 + 4 + 4 + 6 + 8 = 36; ridges 4 + 2 = 6; hips in plan
    // (2 + 2 + 3 + 1 + 3 + 3) sqrt 2 = 14 sqrt 2; valley 2 sqrt 2; a hip or valley running l in
    // plan at 45 degrees to the eaves rises l u / sqrt 2, so it is l sqrt(1 + u^2 / 2) long. Plan
    // areas by edge: south 16 + 1 = 17 (the strip y < 2 of widths 10 - 2y and the triangle above
    // it), east 4, the notch's south face 8 (a parallelogram), its west face 11, north 9, west
    // 15: 64, sloped 64 / cos p. The volume under the roof is u times the integral of the
    // distance: 17 (south) + 8/3 + 8 + 46/3 + 9 + 18 = 70, so 70 u.
    // L2 is L1 turned half round about the origin, moved to (50, 40) and started two corners on
    // (every face looks the other way; face k belongs to L1's edge k + 2).
    // L3, 12 x 9 less 5 x 3, (0,0) (12,0) (12,6) (7,6) (7,9) (0,9): ridge y = 3 from (9,3) to
    // (4,3) (valley from (7,6)), hip (4,3)-(3.5,3.5), ridge x = 3.5 up to (3.5,5.5). Eaves 42,
    // ridges 5 + 2 = 7, hips (3 + 3 + 3.5 + 0.5 + 3.5 + 3.5) sqrt 2 = 17 sqrt 2, valley 3 sqrt 2,
    // plan 108 - 15 = 93.
    struct Case {
        const char* name;
        std::vector<KvGePoint2d> pts;
        double pitch, plate, eaves, ridges, hipsPlan, valleysPlan, plan, volumeAtUnitPitch;
        std::vector<double> faceAreas; // by edge; empty where not worked out
    };
    const double r2 = std::sqrt(2.0);
    auto moved = [](std::vector<KvGePoint2d> pts, double dx, double dy, bool halfTurn, size_t start) {
        for (KvGePoint2d& q : pts) q = halfTurn ? KvGePoint2d(dx - q.x, dy - q.y) : KvGePoint2d(dx + q.x, dy + q.y);
        std::rotate(pts.begin(), pts.begin() + static_cast<long>(start), pts.end());
        return pts;
    };
    const std::vector<KvGePoint2d> l1{{0, 0}, {10, 0}, {10, 4}, {6, 4}, {6, 8}, {0, 8}};
    const std::vector<KvGePoint2d> l3{{0, 0}, {12, 0}, {12, 6}, {7, 6}, {7, 9}, {0, 9}};
    const std::vector<double> l1Areas{17, 4, 8, 11, 9, 15};
    const std::vector<Case> cases{
        {"L1 at (20, 10), 30 degrees", moved(l1, 20, 10, false, 0), 30, 2.5, 36, 6, 14 * r2, 2 * r2, 64, 70, l1Areas},
        {"L1 at (20, 10), 45 degrees", moved(l1, 20, 10, false, 0), 45, 2.5, 36, 6, 14 * r2, 2 * r2, 64, 70, l1Areas},
        {"L2 turned, 45 degrees",
         moved(l1, 50, 40, true, 2),
         45,
         3.1,
         36,
         6,
         14 * r2,
         2 * r2,
         64,
         70,
         {8, 11, 9, 15, 17, 4}},
        {"L3 at (-7, 3), 35 degrees", moved(l3, -7, 3, false, 0), 35, 0.0, 42, 7, 17 * r2, 3 * r2, 93, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double p = c.pitch * kDeg, u = std::tan(p), t = 0.2;
        QelDbRoof roof;
        ASSERT_EQ(roof.set(c.pts, std::vector<QelRoofEdge>(c.pts.size(), QelRoofEdge{p, false}), c.plate), Korv::eOk);
        const std::vector<QelRoofFaceGeometry> faces = roof.roofFaces();
        ASSERT_EQ(faces.size(), 6u);
        EXPECT_EQ(roof.shapeCode(), 0);
        // Every edge line (not eave) is met from its two faces: a hip where each face's own plane
        // is the lower beside it, a valley where it is the higher; a ridge is level.
        auto planeAt = [&](int edge, const KvGePoint2d& q) {
            const KvGePoint2d &a = c.pts[static_cast<size_t>(edge)], &b = c.pts[(static_cast<size_t>(edge) + 1) % 6];
            return c.plate + u * ((b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x)) / a.distanceTo(b);
        };
        double eaves = 0, ridges = 0, hips = 0, valleys = 0, plan = 0, sloped = 0, solids = 0;
        for (size_t k = 0; k < faces.size(); ++k) {
            const QelRoofFaceGeometry& f = faces[k];
            EXPECT_EQ(f.edgeIndex(), static_cast<int>(k));
            const QelRoofSection* under = f.section(0);
            ASSERT_TRUE(under != nullptr);
            EXPECT_NEAR(under->slopeAngle(), p, 1e-12);
            // Each corner lies on the face's plane, at or above the plate.
            for (const KvGePoint3d& q : under->vertexLoop()) {
                EXPECT_NEAR(q.z, planeAt(f.edgeIndex(), KvGePoint2d(q.x, q.y)), 1e-9);
                EXPECT_GE(q.z, c.plate - 1e-9);
            }
            const std::vector<KvGePoint3d> eave = under->pointsAtHeight(c.plate, 1e-9);
            ASSERT_EQ(eave.size(), 2u);
            eaves += eave[0].distanceTo(eave[1]);
            const std::vector<KvGePoint2d>& pl = f.planPolygon();
            double a = 0;
            for (size_t q = 0; q < pl.size(); ++q)
                a += (pl[q].x * pl[(q + 1) % pl.size()].y - pl[(q + 1) % pl.size()].x * pl[q].y) / 2;
            if (!c.faceAreas.empty()) {
                EXPECT_NEAR(a, c.faceAreas[k], 1e-9);
            }
            plan += a;
            sloped += a / std::cos(under->slopeAngle());
            Volumod::Body solid;
            ASSERT_EQ(f.buildBody(solid), 1);
            solids += solid.volume();
            std::vector<KvGePoint3d> st, mi, en;
            under->edgeLines(st, mi, en);
            for (size_t e = 0; e < st.size(); ++e) {
                const double len = st[e].distanceTo(en[e]) / 2; // each line is met twice
                if (std::fabs(st[e].z - en[e].z) < 1e-9) {
                    ridges += len;
                    continue;
                }
                const int other = faceAlongLine(faces, f, st[e], en[e]);
                ASSERT_GE(other, 0);
                // A point just inside this face (the loop runs counter-clockwise: on the left).
                const double dx = en[e].x - st[e].x, dy = en[e].y - st[e].y, l = std::hypot(dx, dy);
                const KvGePoint2d in(mi[e].x - 1e-3 * dy / l, mi[e].y + 1e-3 * dx / l);
                (planeAt(f.edgeIndex(), in) < planeAt(other, in) ? hips : valleys) += len;
            }
        }
        const double along = std::sqrt(1 + u * u / 2);
        EXPECT_NEAR(eaves, c.eaves, 1e-9);
        EXPECT_NEAR(ridges, c.ridges, 1e-9);
        EXPECT_NEAR(hips, c.hipsPlan * along, 1e-9);
        EXPECT_NEAR(valleys, c.valleysPlan * along, 1e-9);
        EXPECT_NEAR(plan, c.plan, 1e-9);
        EXPECT_NEAR(sloped, c.plan / std::cos(p), 1e-9);
        EXPECT_NEAR(solids, c.plan * t / std::cos(p), 1e-6); // each face t thick across its slope
        Volumod::Body body;
        ASSERT_EQ(roof.bodyUnderFaces(body), Korv::eOk);
        if (c.volumeAtUnitPitch > 0) {
            EXPECT_NEAR(body.volume(), c.volumeAtUnitPitch * u, 1e-6);
        }
        // The roof's own body: its faces t thick, as the take-off's volume.
        ASSERT_EQ(roof.bodyLocal(body), Korv::eOk);
        EXPECT_NEAR(body.volume(), c.plan * t / std::cos(p), 1e-6);
        // The pieces: one solid per face, the same as the faces'.
        std::vector<Volumod::Body> pieces;
        KvArray<int> indices;
        ASSERT_EQ(roof.getPieceBodies(pieces, indices), Korv::eOk);
        EXPECT_EQ(pieces.size(), 6u);
    }
}

TEST(QelRoofFaces, ConcaveOutlinesWithGablesAndMixedPitchesAreRoofedEdgeByEdge) {
    // Each edge's line moves in by cot(pitch) per unit of height (a gable's not at all); each
    // sloped edge's face is where its line passed, plan / cos(its pitch) on the slope. Figures by
    // hand (u = tan p, c = 2 / sqrt 3):
    // A: L (0,0) (10,0) (10,8) (6,8) (6,4) (0,4), both wings 4 wide, west end (0,4)-(0,0) a gable,
    //    the rest at p. Ridge y = 2 from the gable (0,2) to (8,2), where the valley from (6,4) and
    //    the hip from (10,0) come in; ridge x = 8 from there to (8,6), hips to (10,8) and (6,8).
    //    Plan areas south (0,0)(10,0)(8,2)(0,2) 18, east (10,0)(10,8)(8,6)(8,2) 12, north end 4,
    //    the notch's west face (6,8)(6,4)(8,2)(8,6) 8, its south face (6,4)(0,4)(0,2)(8,2) 14:
    //    56 = 40 + 16. Eaves 32 (the gable is none), ridges 8 + 4, hips 3 x 2 sqrt 2 and valley
    //    2 sqrt 2 in plan, each rising 2u: l sqrt(1 + u^2 / 2) long; verges (0,0)-(0,2)-(0,4),
    //    2 each rising 2u. Volume under the faces u x (52/3 + 32/3 + 8/3 + 8 + 44/3) = 160/3 u.
    //    A2 is A turned a quarter round and moved, A3 turned 30 degrees: every face looks another
    //    way, same figures.
    // B: the same L, hipped all round, the long wing's edges (south, west end, the notch's south
    //    face) at 45 degrees, the short wing's (east, north end, the notch's west face) at 30:
    //    cot 30 = sqrt 3, so the short wing (4 wide) closes at height c, ridge x = 8 from (8,6)
    //    down to (8, 4 - c), where the valley from (6,4) meets the notch's south face (height
    //    4 - y = c); from there a hip (the east face against the notch's south face, running
    //    (-sqrt 3, -1)) to (10 - 2 sqrt 3, 2) on the long wing's ridge y = 2, which reaches back to
    //    (2,2) at the hipped west end. Plan areas: south (0,0)(10,0)(10-2sqrt3,2)(2,2) 18 - 2 sqrt 3;
    //    east (10,0)(10,8)(8,6)(8,4-c)(10-2sqrt3,2): the trapezoid x 8..10 (sides 8 and 6 - c)
    //    14 - c plus the triangle (8,c)(8,4-c)(10-2sqrt3,2) (2 - c)(2 sqrt 3 - 2) = 16/sqrt3 - 8,
    //    so 6 + 14/sqrt 3; north end 4; the notch's west face (6,8)(6,4)(8,4-c)(8,6) 6 + c; west
    //    end 4; the notch's south face the rest of 56, 18 - 10/sqrt 3. Ridges (2 + c) + (8 - 2 sqrt
    //    3); hips (0,0)/(0,4)-(2,2) sqrt 12 each, (10,0)-(10-2sqrt3,2) sqrt 20, (10,8)/(6,8)-(8,6)
    //    sqrt(8 + c^2) each, (10-2sqrt3,2)-(8,4-c) (2 - c) sqrt 5; valley (6,4)-(8,4-c)
    //    sqrt(4 + 2c^2). Top 2 above the plate.
    // C: T, bar (0,4)..(12,8) with gable ends, stem (4,0)..(8,4) hipped, all at p: ridges y = 6
    //    (12) and x = 6 from (6,2) (4), valleys (8,4)/(4,4)-(6,6), hips (4,0)/(8,0)-(6,2), each
    //    2 sqrt 2 in plan; plan areas stem end 4, stem sides 8 each, bar's south faces 10 each,
    //    north 24 (64); eaves 32; verges four of 2 rising 2u; volume u (8/3 + 8 + 8 + 32/3 + 32/3
    //    + 24) = 64 u.
    // D: U (0,0) (12,0) (12,8) (8,8) (8,4) (4,4) (4,8) (0,8), the notch's sides gables, the rest
    //    at p: the gables' lines stay, so the notch's bottom face (8,4) (4,4) (4,2) (8,2) (8 in
    //    plan) meets the south face on the ridge (4,2)-(8,2) at height 2u, each beside a step
    //    down the gable lines x = 4 and x = 8 (2 in plan, rising 2u, on either face: four
    //    verges); the arms close at (4,4) and (8,4), height 4u. South (0,0) (12,0) (8,4) (8,2)
    //    (4,2) (4,4) 24, east 16, the east arm's north end (12,8) (8,8) (8,4) 8, the notch's
    //    bottom 8, the west arm's north end 8, west 16: 80. Eaves 40, ridge 4, hips from the
    //    four outer corners 4 sqrt 2 each in plan, no valley, verges 2 x 4 + 4 x 2 in plan,
    //    rising u per unit; volume u (88/3 (south: 56/3 below y = 2, 32/3 above) + 64/3 +
    //    32/3 + 8 + 32/3 + 64/3) = 304/3 u.
    // E: the L of A with both wings closed at their ends by gables, (0,4)-(0,0) and (10,8)-(6,8):
    //    each wing a saddle between its long sides, the gables upright. Ridges y = 2 from (0,2) to
    //    (8,2) and x = 8 from there to (8,8), the hip from (10,0) and the valley from (6,4)
    //    meeting them at (8,2). South (0,0)(10,0)(8,2)(0,2) 18, east (10,0)(10,8)(8,8)(8,2) 14,
    //    the notch's west face (6,8)(6,4)(8,2)(8,8) 10, its south face (6,4)(0,4)(0,2)(8,2) 14:
    //    56. Eaves 10 + 8 + 4 + 6 = 28, ridges 8 + 6, hip and valley 2 sqrt 2 each in plan,
    //    verges four of 2 rising 2u; volume u (y (10 - y) + s (8 - s) + s (4 + s) + s (6 + s)
    //    over 0..2) = u (52 + 40 + 32 + 44) / 3 = 56 u.
    struct Case {
        const char* name;
        std::vector<KvGePoint2d> pts;
        std::vector<double> pitches; // degrees by edge, 0 for a gable
        double plate;
        std::vector<double> faceAreas;                            // by sloped edge in order
        double eaves, ridges, hips, valleys, verges, top, volume; // volume 0: not worked out
    };
    const double r2 = std::sqrt(2.0), r3 = std::sqrt(3.0), c = 2 / r3;
    auto place = [](std::vector<KvGePoint2d> pts, double dx, double dy, double turn, size_t start) {
        const double c = turn == 90 ? 0.0 : std::cos(turn * kDeg), s = turn == 90 ? 1.0 : std::sin(turn * kDeg);
        for (KvGePoint2d& q : pts) q = KvGePoint2d(dx + c * q.x - s * q.y, dy + s * q.x + c * q.y);
        std::rotate(pts.begin(), pts.begin() + static_cast<long>(start), pts.end());
        return pts;
    };
    auto turned = [](std::vector<double> v, size_t start) {
        std::rotate(v.begin(), v.begin() + static_cast<long>(start), v.end());
        return v;
    };
    const std::vector<KvGePoint2d> l{{0, 0}, {10, 0}, {10, 8}, {6, 8}, {6, 4}, {0, 4}};
    const std::vector<KvGePoint2d> t{{4, 0}, {8, 0}, {8, 4}, {12, 4}, {12, 8}, {0, 8}, {0, 4}, {4, 4}};
    const std::vector<KvGePoint2d> u{{0, 0}, {12, 0}, {12, 8}, {8, 8}, {8, 4}, {4, 4}, {4, 8}, {0, 8}};
    auto caseA = [&](const char* name, double p, std::vector<KvGePoint2d> pts, size_t start) {
        const double u = std::tan(p * kDeg), along = std::sqrt(1 + u * u / 2);
        return Case{name,
                    std::move(pts),
                    turned({p, p, p, p, p, 0}, start),
                    2.8,
                    turned({18, 12, 4, 8, 14}, start == 0 ? 0 : start), // start 0 only: gable last
                    32,
                    12,
                    6 * r2 * along,
                    2 * r2 * along,
                    4 * std::sqrt(1 + u * u),
                    2.8 + 2 * u,
                    160.0 / 3 * u};
    };
    const double u40 = std::tan(40 * kDeg), along40 = std::sqrt(1 + u40 * u40 / 2);
    const double u35 = std::tan(35 * kDeg), along35 = std::sqrt(1 + u35 * u35 / 2);
    const std::vector<Case> cases{
        caseA("A at (20, 10), 30 degrees", 30, place(l, 20, 10, 0, 0), 0),
        caseA("A2 turned a quarter, at (-15, 40), 45 degrees", 45, place(l, -15, 40, 90, 0), 0),
        caseA("A3 turned 30 degrees, at (250, -70), 40 degrees", 40, place(l, 250, -70, 30, 0), 0),
        {"B at (30, -5), 45 and 30 degrees",
         place(l, 30, -5, 0, 0),
         {45, 30, 30, 30, 45, 45},
         3.0,
         {18 - 2 * r3, 6 + 14 / r3, 4, 6 + c, 18 - 10 / r3, 4},
         36,
         (2 + c) + (8 - 2 * r3),
         2 * std::sqrt(12.0) + std::sqrt(20.0) + 2 * std::sqrt(8 + c * c) + (2 - c) * std::sqrt(5.0),
         std::sqrt(4 + 2 * c * c),
         0,
         5.0,
         0},
        {"C at (100, 50), 40 degrees",
         place(t, 100, 50, 0, 0),
         {40, 40, 40, 0, 40, 0, 40, 40},
         2.5,
         {4, 8, 10, 24, 10, 8},
         32,
         16,
         4 * r2 * along40,
         4 * r2 * along40,
         8 * std::sqrt(1 + u40 * u40),
         2.5 + 2 * u40,
         64 * u40},
        {"D at (-30, -20), 35 degrees",
         place(u, -30, -20, 0, 0),
         {35, 35, 35, 0, 35, 0, 35, 35},
         3.2,
         {24, 16, 8, 8, 8, 16},
         40,
         4,
         16 * r2 * along35,
         0,
         16 * std::sqrt(1 + u35 * u35),
         3.2 + 4 * u35,
         304.0 / 3 * u35},
        {"E turned 30 degrees, at (12, -8), 40 degrees",
         place(l, 12, -8, 30, 0),
         {40, 40, 0, 40, 40, 0},
         2.7,
         {18, 14, 10, 14},
         28,
         14,
         2 * r2 * along40,
         2 * r2 * along40,
         8 * std::sqrt(1 + u40 * u40),
         2.7 + 2 * u40,
         56 * u40},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const size_t n = k.pts.size();
        std::vector<QelRoofEdge> edges;
        for (double p : k.pitches) edges.push_back(p == 0 ? QelRoofEdge{0.0, true} : QelRoofEdge{p * kDeg, false});
        QelDbRoof roof;
        ASSERT_EQ(roof.set(k.pts, edges, k.plate), Korv::eOk);
        const std::vector<QelRoofFaceGeometry> faces = roof.roofFaces();
        ASSERT_EQ(faces.size(), k.faceAreas.size());
        auto planeAt = [&](int edge, const KvGePoint2d& q) {
            const KvGePoint2d &a = k.pts[static_cast<size_t>(edge)], &b = k.pts[(static_cast<size_t>(edge) + 1) % n];
            return k.plate + std::tan(edges[static_cast<size_t>(edge)].slope) *
                                 ((b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x)) / a.distanceTo(b);
        };
        double eaves = 0, ridges = 0, hips = 0, valleys = 0, verges = 0, plan = 0, top = 0;
        for (size_t f = 0; f < faces.size(); ++f) {
            const QelRoofFaceGeometry& face = faces[f];
            const QelRoofSection* under = face.section(0);
            ASSERT_TRUE(under != nullptr);
            EXPECT_NEAR(under->slopeAngle(), edges[static_cast<size_t>(face.edgeIndex())].slope, 1e-12);
            for (const KvGePoint3d& q : under->vertexLoop()) {
                EXPECT_NEAR(q.z, planeAt(face.edgeIndex(), KvGePoint2d(q.x, q.y)), 1e-9);
                top = std::max(top, q.z);
            }
            const std::vector<KvGePoint3d> eave = under->pointsAtHeight(k.plate, 1e-9);
            ASSERT_EQ(eave.size(), 2u);
            eaves += eave[0].distanceTo(eave[1]);
            const std::vector<KvGePoint2d>& pl = face.planPolygon();
            double a = 0;
            for (size_t q = 0; q < pl.size(); ++q)
                a += (pl[q].x * pl[(q + 1) % pl.size()].y - pl[(q + 1) % pl.size()].x * pl[q].y) / 2;
            EXPECT_NEAR(a, k.faceAreas[f], 1e-9) << "face " << f;
            // On the slope: the area of the face's corners in space, plan / cos(its pitch).
            const std::vector<KvGePoint3d>& loop = under->vertexLoop();
            KvGeVector3d twice(0, 0, 0);
            for (size_t q = 1; q + 1 < loop.size(); ++q)
                twice += (loop[q] - loop[0]).crossProduct(loop[q + 1] - loop[0]);
            EXPECT_NEAR(twice.length() / 2, k.faceAreas[f] / std::cos(under->slopeAngle()), 1e-9) << "face " << f;
            plan += a;
            std::vector<KvGePoint3d> st, mi, en;
            under->edgeLines(st, mi, en);
            for (size_t e = 0; e < st.size(); ++e) {
                const double len = st[e].distanceTo(en[e]);
                if (std::fabs(st[e].z - en[e].z) < 1e-9) {
                    ridges += len / 2;
                    continue;
                }
                const int other = faceAlongLine(faces, face, st[e], en[e]);
                if (other < 0) {
                    verges += len; // over a gable: no face on the other side
                    continue;
                }
                const double dx = en[e].x - st[e].x, dy = en[e].y - st[e].y, l2 = std::hypot(dx, dy);
                const KvGePoint2d in(mi[e].x - 1e-3 * dy / l2, mi[e].y + 1e-3 * dx / l2);
                (planeAt(face.edgeIndex(), in) < planeAt(other, in) ? hips : valleys) += len / 2;
            }
        }
        double outline = 0;
        for (size_t q = 0; q < n; ++q)
            outline += (k.pts[q].x * k.pts[(q + 1) % n].y - k.pts[(q + 1) % n].x * k.pts[q].y) / 2;
        EXPECT_NEAR(plan, outline, 1e-9);
        EXPECT_NEAR(eaves, k.eaves, 1e-9);
        EXPECT_NEAR(ridges, k.ridges, 1e-9);
        EXPECT_NEAR(hips, k.hips, 1e-9);
        EXPECT_NEAR(valleys, k.valleys, 1e-9);
        EXPECT_NEAR(verges, k.verges, 1e-9);
        EXPECT_NEAR(top, k.top, 1e-9);
        Volumod::Body body;
        ASSERT_EQ(roof.bodyUnderFaces(body), Korv::eOk);
        if (k.volume > 0) {
            EXPECT_NEAR(body.volume(), k.volume, 1e-6);
        }
    }
}

TEST(QelRoofFaces, ConcaveRoofsWithGablesOrMixedPitchesReachOutOverTheirEaves) {
    // The L (0,0) (10,0) (10,8) (6,8) (6,4) (0,4) at (20, 10), plate 2.8, every sloped edge
    // reaching out 0.5 (a gable stands on its edge). Each face is carried out over its eave
    // between the lines its corners run on, down to the moved edge (0.5 tan p below the plate).
    // A: the west end a gable, the rest at 30 degrees: the corners run at 45 degrees, so each
    // face's strip ends at the moved outline's corners, by the gable at its line x = 0. Strips
    // (inner + outer length) / 2 x 0.5: south (10 + 10.5) / 4 = 5.125, east (8 + 9) / 4 = 4.25,
    // north end (4 + 5) / 4 = 2.25, the notch's west face (4 + 4) / 4 = 2, its south face (6 +
    // 5.5) / 4 = 2.875; faces 18 + 5.125, 12 + 4.25, 4 + 2.25, 8 + 2, 14 + 2.875 = 72.5, the
    // moved outline (0,-0.5) (10.5,-0.5) (10.5,8.5) (5.5,8.5) (5.5,4.5) (0,4.5). Eaves along the
    // moved edges 10.5, 9, 5, 4, 5.5.
    // B: hipped all round, the long wing's edges at 45, the short wing's at 30 degrees (cot 1
    // and sqrt 3). Where the pitches meet, (10,0) and the notch's (6,4), the corner runs back
    // out by (-sqrt 3, 1) and (sqrt 3, -1) per unit of height; it meets the 30 degree edge's
    // moved line first, after t = 0.5 / sqrt 3: at (10.5, -t) and (5.5, 4 + t). The strips:
    // south (-0.5,-0.5) (10.5,-0.5) (10.5,-t) (10,0) (0,0): 5.375 - t/4; east (10.5,-t)
    // (10.5,8.5) (10,8) (10,0): (8 + 8.5 + t) / 4; north end 2.25; the notch's west face
    // (5.5,8.5) (5.5,4+t) (6,4) (6,8): (4 + 4.5 - t) / 4; its south face (5.5,4+t) (5.5,4.5)
    // (-0.5,4.5) (0,4) (6,4): 2.875 + t/4; west end 2.25: 19 with the 56 of the faces over the
    // plate (18 - 2 sqrt 3, 6 + 14/sqrt 3, 4, 6 + 2/sqrt 3, 18 - 10/sqrt 3, 4), the moved
    // outline's 11 x 5 + 5 x 4 = 75. Eaves 11, 8.5 + t, 5, 4.5 - t, 6, 5.
    struct Case {
        const char* name;
        std::vector<double> pitches;          // 0 for a gable
        std::vector<double> faceAreas, eaves; // by face; empty where not worked out
        double plan;
    };
    const std::vector<KvGePoint2d> pts{{20, 10}, {30, 10}, {30, 18}, {26, 18}, {26, 14}, {20, 14}};
    const double r3 = std::sqrt(3.0), t = 0.5 / r3;
    for (const Case& k : {Case{"A: a gable and 30 degrees",
                               {30, 30, 30, 30, 30, 0},
                               {23.125, 16.25, 6.25, 10, 16.875},
                               {10.5, 9, 5, 4, 5.5},
                               72.5},
                          Case{"B: 45 and 30 degrees",
                               {45, 30, 30, 30, 45, 45},
                               {18 - 2 * r3 + 5.375 - t / 4, 6 + 14 / r3 + (16.5 + t) / 4, 6.25,
                                6 + 2 / r3 + (8.5 - t) / 4, 18 - 10 / r3 + 2.875 + t / 4, 6.25},
                               {11, 8.5 + t, 5, 4.5 - t, 6, 5},
                               75}}) {
        SCOPED_TRACE(k.name);
        std::vector<QelRoofEdge> edges;
        for (double p : k.pitches) {
            edges.push_back(p == 0 ? QelRoofEdge{0.0, true} : QelRoofEdge{p * kDeg, false});
            if (p != 0) edges.back().overhang = 0.5;
        }
        QelDbRoof roof;
        ASSERT_EQ(roof.set(pts, edges, 2.8), Korv::eOk);
        const std::vector<QelRoofFaceGeometry> faces = roof.roofFaces();
        ASSERT_EQ(faces.size(), k.pitches.size() - (k.pitches.back() == 0 ? 1 : 0));
        double plan = 0;
        for (size_t f = 0; f < faces.size(); ++f) {
            const size_t i = static_cast<size_t>(faces[f].edgeIndex());
            const KvGePoint2d &a = pts[i], &b = pts[(i + 1) % pts.size()];
            const double u = std::tan(edges[i].slope);
            for (const KvGePoint3d& q : faces[f].section(0)->vertexLoop())
                EXPECT_NEAR(q.z, 2.8 + u * ((b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x)) / a.distanceTo(b),
                            1e-9);
            const std::vector<KvGePoint2d>& pl = faces[f].planPolygon();
            double area = 0;
            for (size_t q = 0; q < pl.size(); ++q)
                area += (pl[q].x * pl[(q + 1) % pl.size()].y - pl[(q + 1) % pl.size()].x * pl[q].y) / 2;
            plan += area;
            if (k.faceAreas.empty()) continue;
            EXPECT_NEAR(area, k.faceAreas[f], 1e-9) << "face " << f;
            const std::vector<KvGePoint3d> eave = faces[f].section(0)->pointsAtHeight(2.8 - 0.5 * u, 1e-9);
            ASSERT_EQ(eave.size(), 2u) << "face " << f;
            EXPECT_NEAR(eave[0].distanceTo(eave[1]), k.eaves[f], 1e-9) << "face " << f;
        }
        EXPECT_NEAR(plan, k.plan, 1e-9);
    }
}

TEST(QelRoofFaces, ConcaveRoofsReachOutOverEavesAndVergesAndOverEdgesInOnePlane) {
    // Every sloped edge's plane passes through the eave line on its wall at its pitch; an edge
    // reaching out o carries its face out to its moved line, o tan p below the plate; a gable
    // reaching out v moves its line out by v, the faces beside it running out to it. Figures by
    // hand (u = tan p, along = sqrt(1 + u^2 / 2): the length per unit in plan of a hip or valley
    // at 45 degrees to the eaves, pl = sqrt(1 + u^2) that of a verge square to them).
    // L: (0,0) (10,0) (10,8) (6,8) (6,4) (0,4), the west end a gable, the rest at p, every edge
    //    reaching out 0.5. Over the plate the gable stands at x = -0.5: the long wing's ridge
    //    y = 2 runs from (-0.5,2) to (8,2), so the south face is (-0.5,0)(10,0)(8,2)(-0.5,2) 19
    //    and the notch's south face (6,4)(-0.5,4)(-0.5,2)(8,2) 15; east 12, north end 4, the
    //    notch's west face 8 as without the overhang. Each corner runs at 45 degrees, so each
    //    strip out to the moved outline is (inner + outer length) / 2 x 0.5: south (10.5 + 11)
    //    / 4, east (8 + 9) / 4, north end (4 + 5) / 4, the notch's west face (4 + 4) / 4, its
    //    south face (6.5 + 6) / 4. Faces 24.375, 16.25, 6.25, 10, 18.125 = 75, the moved outline
    //    11 x 5 + 5 x 4. Eaves 11 + 9 + 5 + 4 + 6 = 35; ridges 8.5 + 4; the hips from the moved
    //    corners (10.5,-0.5), (10.5,8.5), (5.5,8.5) and the valley from (5.5,4.5) 2.5 sqrt 2
    //    each in plan; verges (-0.5,-0.5)-(-0.5,2)-(-0.5,4.5), 2.5 each rising 2.5 u; top 2 u
    //    above the plate. The body stays over the walls: 160/3 u, as without the overhang.
    //    Turned a quarter and turned 30 degrees, the same figures. With the verge 0.3 and the
    //    eaves 0.5 the long wing is 0.2 shorter: south 18.6 + (10.3 + 10.8) / 4 = 23.875, the
    //    notch's south face 14.6 + (6.3 + 5.8) / 4 = 17.625 (74), eaves 34.6, ridges 12.3.
    // L split: the same L with a corner (6,0) on its south eave: both halves are one plane and
    //    one face (24.375, the same figures). With the west half reaching out 0.3 and the east
    //    half 0.5, the south strip is 6.5 x 0.3 + 4 x 0.5 + 0.125 (the triangle at (10,0)):
    //    23.075, 73.7 in all; eaves 6.5 + 4.5 + 9 + 5 + 4 + 6 = 35; the step down (6,-0.3)-
    //    (6,-0.5) has no face beyond: with the verges (2.3 + 2.5 + 0.2) pl.
    // B split: the L hipped all round, the long wing's edges at 45, the short wing's at 30
    //    degrees (as in the test above, reaching out 0.5), with a corner (4,0) on its south
    //    eave: one south face, the figures of the test above, t = 0.5 / sqrt 3, c = 2 / sqrt 3.
    //    Eaves 11 + 8.5 + t + 5 + 4.5 - t + 6 + 5 = 40; ridges (2 + c) + (8 - 2 sqrt 3). Each hip
    //    and valley carried out where its corner runs: the hips from (0,0) and (0,4) 2.5 sqrt 3
    //    (2 sqrt 3 + 0.5 sqrt 3), from (10,0) (2 + t) sqrt 5 (plan 2 per unit of height), from
    //    (10,8) and (6,8) 1.25 sqrt(8 + c^2), the inner one (2 - c) sqrt 5; the valley from
    //    (6,4) sqrt(4 + 2 c^2) + t sqrt 5. Where the pitches meet, at (10,0) and (6,4), the
    //    45 degree face runs on past the corner's line along the 30 degree edge's moved line,
    //    from (10.5,-0.5) to (10.5,-t) and from (5.5,4.5) to (5.5,4+t), 0.5 - t in plan rising as
    //    much, with no face beyond: with the verges 2 sqrt 2 (0.5 - t). Top 2 above the plate.
    // T: bar (0,4)..(12,8) with gable ends, stem (4,0)..(8,4) hipped, all at p, every edge
    //    reaching out 0.5. Over the plate the gables stand at x = -0.5 and 12.5: north face
    //    13 x 2 = 26, the bar's south faces (8,4)(12.5,4)(12.5,6)(6,6) 11 each, stem end 4,
    //    stem sides 8. Strips: stem end (4 + 5) / 4, stem sides (4 + 4) / 4 (to the moved inner
    //    corners (8.5,3.5), (3.5,3.5)), the bar's south faces (4.5 + 4) / 4, north 13 x 0.5.
    //    Faces 6.25, 10, 13.125, 32.5, 13.125, 10 = 85 (13 x 5 + 5 x 4). Eaves 5 + 4 + 4 + 13 +
    //    4 + 4 = 34; ridges 13 + 4; hips (3.5,-0.5)/(8.5,-0.5)-(6,2), valleys (8.5,3.5)/(3.5,3.5)-
    //    (6,6), 2.5 sqrt 2 each in plan; verges four of 2.5 rising 2.5 u; volume over the walls
    //    u (8/3 + 8 + 8 + 32/3 + 32/3 + 24) = 64 u.
    // U: (0,0) (12,0) (12,8) (8,8) (8,4) (4,4) (4,8) (0,8), the arms' north ends gables, the rest
    //    at p. Without overhang: ridges x = 2 and x = 10 from the gables down to (2,2) and
    //    (10,2), where the hips from (0,0), (12,0) and the valleys from (4,4), (8,4) come in,
    //    joined by the base's ridge y = 2; faces south 20, east 14, the east arm's inner side 10,
    //    the notch's bottom 12, west arm's inner side 10, west 14 (80). Volume u x (56/3 (south:
    //    y (12 - 2y) over 0..2) + 2 x 40/3 (west: x (8 - x) over 0..2) + 2 x 32/3 (arm's inner
    //    side: s (4 + s)) + 40/3 (notch: s (4 + 2s))) = 80 u. Every edge reaching out 0.5: the
    //    gables at y = 8.5 lengthen the arms' ridges to 6.5; strips south (12 + 13) / 4, east
    //    (8.5 + 9) / 4, inner sides (4.5 + 4) / 4, notch (4 + 3) / 4. Faces 26.25, 19.375,
    //    13.125, 13.75, 13.125, 19.375 = 105 (13 x 9 less the notch 3 x 4). Eaves 13 + 9 + 4 + 3
    //    + 4 + 9 = 42; ridges 6.5 + 6.5 + 8; hips and valleys 2 x 2.5 sqrt 2 each in plan;
    //    verges four of 2.5 rising 2.5 u; volume over the walls 80 u.
    struct Case {
        const char* name;
        std::vector<KvGePoint2d> pts;
        std::vector<double> pitches, overhangs; // by edge, pitch 0 for a gable
        double plate;
        std::vector<double> faceAreas;                            // plan, by face
        double eaves, ridges, hips, valleys, verges, top, volume; // volume 0: not worked out
    };
    const double r2 = std::sqrt(2.0), r3 = std::sqrt(3.0), t = 0.5 / r3, c = 2 / r3;
    const std::vector<KvGePoint2d> l{{0, 0}, {10, 0}, {10, 8}, {6, 8}, {6, 4}, {0, 4}};
    const std::vector<KvGePoint2d> lSplit{{0, 0}, {6, 0}, {10, 0}, {10, 8}, {6, 8}, {6, 4}, {0, 4}};
    const std::vector<KvGePoint2d> bSplit{{0, 0}, {4, 0}, {10, 0}, {10, 8}, {6, 8}, {6, 4}, {0, 4}};
    const std::vector<KvGePoint2d> tee{{4, 0}, {8, 0}, {8, 4}, {12, 4}, {12, 8}, {0, 8}, {0, 4}, {4, 4}};
    const std::vector<KvGePoint2d> u{{0, 0}, {12, 0}, {12, 8}, {8, 8}, {8, 4}, {4, 4}, {4, 8}, {0, 8}};
    struct Lines {
        double eaves, ridges, hipsPlan, valleysPlan, vergesPlan, rise, volumeAtUnitPitch;
    };
    auto atPitch = [](const char* name, std::vector<KvGePoint2d> pts, std::vector<double> pitches, double p,
                      std::vector<double> overhangs, double plate, std::vector<double> areas, const Lines& f) {
        const double u = std::tan(p * kDeg);
        for (double& q : pitches) q = q == 0 ? 0 : p;
        return Case{name,
                    std::move(pts),
                    std::move(pitches),
                    std::move(overhangs),
                    plate,
                    std::move(areas),
                    f.eaves,
                    f.ridges,
                    f.hipsPlan * std::sqrt(1 + u * u / 2),
                    f.valleysPlan * std::sqrt(1 + u * u / 2),
                    f.vergesPlan * std::sqrt(1 + u * u),
                    plate + f.rise * u,
                    f.volumeAtUnitPitch * u};
    };
    const std::vector<double> lPitches{1, 1, 1, 1, 1, 0}, half(6, 0.5), lAreas{24.375, 16.25, 6.25, 10, 18.125};
    const Lines lLines{35, 12.5, 7.5 * r2, 2.5 * r2, 5, 2, 160.0 / 3};
    const std::vector<Case> cases{
        atPitch("L at (20, 10), 30 degrees", placed(l, 20, 10, 0, 0), lPitches, 30, half, 2.8, lAreas, lLines),
        atPitch("L turned a quarter, at (-15, 40), 45 degrees", placed(l, -15, 40, 90, 0), lPitches, 45, half, 3.1,
                lAreas, lLines),
        atPitch("L turned 30 degrees, at (250, -70), 40 degrees, verge 0.3", placed(l, 250, -70, 30, 0), lPitches, 40,
                {0.5, 0.5, 0.5, 0.5, 0.5, 0.3}, 2.5, {23.875, 16.25, 6.25, 10, 17.625},
                {34.6, 12.3, 7.5 * r2, 2.5 * r2, 5, 2, 160.0 / 3}),
        atPitch("L split at (20, 10), 30 degrees", placed(lSplit, 20, 10, 0, 0), {1, 1, 1, 1, 1, 1, 0}, 30,
                std::vector<double>(7, 0.5), 2.8, lAreas, lLines),
        atPitch("L split turned 30 degrees at (-40, 15), 35 degrees, the halves 0.3 and 0.5",
                placed(lSplit, -40, 15, 30, 0), {1, 1, 1, 1, 1, 1, 0}, 35, {0.3, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5}, 3.0,
                {23.075, 16.25, 6.25, 10, 18.125}, {35, 12.5, 7.5 * r2, 2.5 * r2, 5, 2, 160.0 / 3}),
        {"B split at (20, 10), 45 and 30 degrees",
         placed(bSplit, 20, 10, 0, 0),
         {45, 45, 30, 30, 30, 45, 45},
         std::vector<double>(7, 0.5),
         2.8,
         {18 - 2 * r3 + 5.375 - t / 4, 6 + 14 / r3 + (16.5 + t) / 4, 6.25, 6 + 2 / r3 + (8.5 - t) / 4,
          18 - 10 / r3 + 2.875 + t / 4, 6.25},
         40,
         (2 + c) + (8 - 2 * r3),
         5 * r3 + (2 + t) * std::sqrt(5.0) + 2.5 * std::sqrt(8 + c * c) + (2 - c) * std::sqrt(5.0),
         std::sqrt(4 + 2 * c * c) + t * std::sqrt(5.0),
         2 * r2 * (0.5 - t),
         4.8,
         0},
        atPitch("T turned a quarter, at (100, 50), 40 degrees", placed(tee, 100, 50, 90, 0), {1, 1, 1, 0, 1, 0, 1, 1},
                40, std::vector<double>(8, 0.5), 2.5, {6.25, 10, 13.125, 32.5, 13.125, 10},
                {34, 17, 5 * r2, 5 * r2, 10, 2, 64}),
        atPitch("U turned 30 degrees, at (-30, -20), 35 degrees", placed(u, -30, -20, 30, 0), {1, 1, 0, 1, 1, 1, 0, 1},
                35, std::vector<double>(8, 0.5), 3.2, {26.25, 19.375, 13.125, 13.75, 13.125, 19.375},
                {42, 21, 5 * r2, 5 * r2, 10, 2, 80}),
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<QelRoofEdge> edges;
        for (size_t e = 0; e < k.pitches.size(); ++e) {
            edges.push_back(k.pitches[e] == 0 ? QelRoofEdge{0.0, true} : QelRoofEdge{k.pitches[e] * kDeg, false});
            edges.back().overhang = k.overhangs[e];
        }
        QelDbRoof roof;
        ASSERT_EQ(roof.set(k.pts, edges, k.plate), Korv::eOk);
        const std::vector<QelRoofFaceGeometry> faces = roof.roofFaces();
        ASSERT_EQ(faces.size(), k.faceAreas.size());
        const RoofLines r = measuredLines(faces, k.pts, edges, k.plate);
        double plan = 0, expected = 0;
        for (size_t f = 0; f < faces.size(); ++f) {
            EXPECT_NEAR(r.plan[f], k.faceAreas[f], 1e-9) << "face " << f;
            EXPECT_NEAR(r.sloped[f], k.faceAreas[f] / std::cos(edges[static_cast<size_t>(faces[f].edgeIndex())].slope),
                        1e-9)
                << "face " << f;
            plan += r.plan[f];
            expected += k.faceAreas[f];
        }
        EXPECT_NEAR(plan, expected, 1e-9);
        EXPECT_NEAR(r.eaves, k.eaves, 1e-9);
        EXPECT_NEAR(r.ridges, k.ridges, 1e-9);
        EXPECT_NEAR(r.hips, k.hips, 1e-9);
        EXPECT_NEAR(r.valleys, k.valleys, 1e-9);
        EXPECT_NEAR(r.verges, k.verges, 1e-9);
        EXPECT_NEAR(r.top, k.top, 1e-9);
        Volumod::Body body;
        ASSERT_EQ(roof.bodyUnderFaces(body), Korv::eOk);
        if (k.volume > 0) {
            EXPECT_NEAR(body.volume(), k.volume, 1e-6);
        }
    }
}

TEST(QelRoofFaces, APartOfThePlanClosedOffByGablesGetsNoFaces) {
    // A gable's line stays where it stands, carried on into the plan past a notch. A part of the
    // plan bounded by gables and such lines alone has no eave anywhere on its boundary, so no
    // pitched face can rise over it: such a roof gets no faces and no body (the scene tool
    // refuses it by name) rather than a hole or a flat piece. The wings around it are not
    // guessed at either.
    // L (0,0) (10,0) (10,8) (6,8) (6,4) (0,4), south, east, the narrow wing's end and the notch's
    //   west side gables: x 6..10 (the notch side's line carried on to the south gable).
    // T bar (0,4)..(12,8), stem (4,0)..(8,4): the bar's south-east side, east end and north side
    //   and the stem's west side gables: the bar's east end x 8..12 (the south-east side's line
    //   carried on past the stem).
    // U (0,0) (12,0) (12,8) (8,8) (8,4) (4,4) (4,8) (0,8), south, east, the east arm's end and
    //   its inner side gables: the east arm and the base under it, x 8..12.
    struct Case {
        const char* name;
        std::vector<KvGePoint2d> pts;
        std::vector<bool> gables;
        double area;
    };
    const std::vector<Case> cases{
        {"L",
         placed({{0, 0}, {10, 0}, {10, 8}, {6, 8}, {6, 4}, {0, 4}}, 20, 10, 0, 0),
         {true, true, true, true, false, false},
         56},
        {"T turned 30 degrees",
         placed({{4, 0}, {8, 0}, {8, 4}, {12, 4}, {12, 8}, {0, 8}, {0, 4}, {4, 4}}, -5, 30, 30, 0),
         {false, false, true, true, true, false, false, true},
         64},
        {"U turned a quarter",
         placed({{0, 0}, {12, 0}, {12, 8}, {8, 8}, {8, 4}, {4, 4}, {4, 8}, {0, 8}}, 7, 7, 90, 0),
         {true, true, true, true, false, false, false, false},
         80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QelRoofEdge> edges;
        for (bool g : c.gables) edges.push_back(g ? QelRoofEdge{0.0, true} : QelRoofEdge{35 * kDeg, false});
        QelDbRoof roof;
        ASSERT_EQ(roof.set(c.pts, edges, 2.8), Korv::eOk);
        EXPECT_EQ(roof.numRoofFaces(), 0);
        Volumod::Body body;
        EXPECT_NE(roof.bodyLocal(body), Korv::eOk);
        // With the closing gable sloped instead, every part is reached again: the faces cover
        // the plan (L 56, T 64, U 80).
        edges[3] = QelRoofEdge{35 * kDeg, false};
        ASSERT_EQ(roof.set(c.pts, edges, 2.8), Korv::eOk);
        double plan = 0;
        for (const QelRoofFaceGeometry& f : roof.roofFaces()) plan += measuredLines({f}, c.pts, edges, 2.8).plan[0];
        EXPECT_NEAR(plan, c.area, 1e-9);
    }
}

TEST(QelRoofFaces, WhereGablesMeetStepsTheFacesCloseIntoASolidOnTurnedOutlines) {
    // L, T, U, Z and C outlines turned by odd angles and moved off the origin, gables (0) among
    // the pitches; found by a sweep of random outlines, where the solid built from the faces did
    // not close on 86 of 1972 and the roof fell back on uniting prisms. Where a gable meets a step
    // (the gable's line carried on inside the plan), the gable's upright side at the corner runs
    // past the height at which the step's wall and the neighbouring gable's wall meet it: that
    // side takes their corner, and the faces close; a face's loop that runs out and back along
    // one line leaves that out. The solid stands between the plate and the
    // faces, so its volume is the sum over the faces of plan area x (the face's height over its
    // plan's centroid - plate), its plane being flat; the roof's body is that solid, the same in
    // every run.
    struct Case {
        const char* name;
        std::vector<KvGePoint2d> pts;
        std::vector<double> pitches;
    };
    const std::vector<Case> cases = {
        {"U",
         {{-8.566467, 29.807482},
          {-1.224786, 22.721012},
          {4.309087, 28.454181},
          {1.470026, 31.194550},
          {-1.755112, 27.853261},
          {-3.418673, 29.458994},
          {-0.193534, 32.800282},
          {-3.032595, 35.540651}},
         {0, 0, 0, 45, 0, 0, 40, 45}},
        {"Z",
         {{-6.625831, 32.186008},
          {-12.973587, 37.687488},
          {-15.208953, 35.108262},
          {-12.595277, 32.843038},
          {-14.206639, 30.983806},
          {-7.858884, 25.482326},
          {-5.623517, 28.061552},
          {-8.237193, 30.326776}},
         {40, 35, 0, 0, 0, 35, 40, 0}},
        {"T",
         {{-3.264412, -29.022431},
          {-7.096211, -29.263456},
          {-6.661271, -36.178104},
          {-7.863074, -36.253699},
          {-7.718610, -38.550389},
          {-1.483204, -38.158175},
          {-1.627669, -35.861485},
          {-2.829472, -35.937080}},
         {40, 0, 0, 40, 45, 45, 50, 45}},
        {"C",
         {{-8.498969, -9.079802},
          {-18.376387, -7.198785},
          {-18.786405, -9.351834},
          {-12.603262, -10.529327},
          {-13.443439, -14.941183},
          {-19.626581, -13.763690},
          {-20.036599, -15.916738},
          {-10.159181, -17.797755}},
         {0, 50, 50, 0, 0, 30, 0, 50}},
        {"L",
         {{3.422640, -22.844930},
          {8.346033, -26.470018},
          {13.257283, -19.799832},
          {10.273919, -17.603184},
          {6.877557, -22.215933},
          {4.937529, -20.787492}},
         {45, 0, 50, 0, 0, 35}},
        {"L2",
         {{42.146584, 35.145444},
          {34.325292, 26.848642},
          {38.475223, 22.936554},
          {40.375135, 24.951976},
          {37.992803, 27.197771},
          {43.914182, 33.479151}},
         {0, 0, 30, 0, 0, 50}},
        // The stem's ridge ends a hair off the straight run of the bar's south face beside it,
        // turned (written to the last digit, as the sweep made it): the face's loop ran out along
        // its ridge to that corner and back.
        {"T2",
         {{-4.3368968587811132, -0.86929070481186277},
          {-7.6300001268011766, -0.017067947254663096},
          {-8.0294631731067998, -1.5606468432383265},
          {-10.997837923778304, -0.79246063418530932},
          {-11.913524375163677, -4.3307961442370608},
          {-2.6836716058006038, -6.7193913199002955},
          {-1.7679851544152314, -3.1810558098485435},
          {-4.7363599050867355, -2.4128696007955259}},
         {35, 40, 0, 0, 0, 30, 0, 0}},
    };
    const double plate = 2.5;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const size_t n = k.pts.size();
        std::vector<QelRoofEdge> edges;
        for (double p : k.pitches) edges.push_back(p == 0 ? QelRoofEdge{0.0, true} : QelRoofEdge{p * kDeg, false});
        std::vector<std::vector<KvGePoint2d>> plans;
        ASSERT_TRUE(qelarch::roofSkeletonPlans(k.pts, edges, plans));
        double expected = 0, faces = 0;
        for (size_t i = 0; i < n; ++i) {
            const std::vector<KvGePoint2d>& pl = plans[i];
            if (pl.empty()) continue;
            double area = 0, cx = 0, cy = 0;
            for (size_t q = 0; q < pl.size(); ++q) {
                const KvGePoint2d &p = pl[q], &r = pl[(q + 1) % pl.size()];
                const double c = p.x * r.y - r.x * p.y;
                area += c / 2;
                cx += (p.x + r.x) * c / 6;
                cy += (p.y + r.y) * c / 6;
            }
            const KvGePoint2d &a = k.pts[i], &b = k.pts[(i + 1) % n];
            const double in = ((b.x - a.x) * (cy / area - a.y) - (b.y - a.y) * (cx / area - a.x)) / a.distanceTo(b);
            expected += area * std::tan(edges[i].slope) * in;
            faces += area * 0.2 / std::cos(edges[i].slope); // the face 0.2 thick across its slope
        }
        double first = 0;
        for (int run = 0; run < 2; ++run) {
            Volumod::Body body;
            const bool closed = qelarch::roofSkeletonSolid(k.pts, edges, plate, plans, body);
            EXPECT_TRUE(closed);
            if (!closed) break;
            EXPECT_TRUE(body.isValid(-1));
            EXPECT_NEAR(body.volume(), expected, 1e-7 * expected);
            if (run == 0) first = body.volume();
            else EXPECT_EQ(body.volume(), first);
        }
        QelDbRoof roof;
        ASSERT_EQ(roof.set(k.pts, edges, plate), Korv::eOk);
        Volumod::Body body;
        ASSERT_EQ(roof.bodyUnderFaces(body), Korv::eOk);
        EXPECT_NEAR(body.volume(), expected, 1e-7 * expected);
        // The roof's own body unites its faces on these outlines too, its volume theirs.
        ASSERT_EQ(roof.bodyLocal(body), Korv::eOk);
        EXPECT_NEAR(body.volume(), faces, 1e-7 * faces);
    }
}

TEST(QelBuildingGeometry, BadInputIsRefusedWithAStatusAndLeavesNothing) {
    // Components: negative sizes and repeated ids are refused, the object unchanged.
    QelDbSlab slab;
    ASSERT_EQ(slab.setSlabComponents({{L"A", 0.1}}), Korv::eOk);
    EXPECT_EQ(slab.setSlabComponents({{L"A", -0.1}}), Korv::eBadInput);
    EXPECT_EQ(slab.setSlabComponents({{L"A", 0.1, 3}, {L"B", 0.1, 3}}), Korv::eBadInput);
    EXPECT_EQ(slab.slabComponents().size(), 1u);
    QelDbWall wall;
    EXPECT_EQ(wall.setComponents({{L"A", -0.1, 0.0}}), Korv::eBadInput);
    EXPECT_EQ(wall.setComponents({{L"A", 0.1, std::nan("")}}), Korv::eBadInput);
    EXPECT_EQ(wall.components().size(), 1u);
    EXPECT_EQ(wall.addSweepModifier(1, KvDbObjectId()), Korv::eBadInput);
    EXPECT_EQ(wall.addBodyModifier(2, 1, Volumod::Body()), Korv::eBadInput);
    EXPECT_EQ(wall.removeBodyModifier(0), Korv::eInvalidIndex);

    // A curved wall whose component would reach past the centre: refused, no bodies handed out.
    ASSERT_EQ(wall.set({1, 0, 0}, {-1, 0, 0}, 0.3, 2.0, 1.0), Korv::eOk);
    ASSERT_EQ(wall.setComponents({{L"Far", 0.2, 1.5}}), Korv::eOk);
    KvArray<void*> bodies;
    EXPECT_EQ(wall.getComponentBodies(bodies, false, false, false, false, false, false, false), Korv::eBadInput);
    EXPECT_EQ(bodies.length(), 0);
    EXPECT_EQ(wall.componentEdge(0, true, 0.0, 1.0, 1.0), nullptr);

    // A slab outline of holes only has no body without _h.
    QelGeProfile holes;
    ASSERT_EQ(holes.appendRing(rectRing(0, 0, 1, 1, true)), Korv::eOk);
    ASSERT_EQ(slab.setOutline(holes), Korv::eOk);
    KvArray<Volumod::Body*> slabBodies;
    EXPECT_NE(slab.getComponentBodies(slabBodies, false, false, false, false), Korv::eOk);
    EXPECT_EQ(slabBodies.length(), 0);

    // Roofs: only gables give no face and shape -1; a clockwise outline is refused.
    QelDbRoof roof;
    const QelRoofEdge gable{0, true};
    ASSERT_EQ(roof.set({{0, 0}, {4, 0}, {4, 3}, {0, 3}}, {gable, gable, gable, gable}, 0.0), Korv::eOk);
    EXPECT_EQ(roof.numRoofFaces(), 0);
    EXPECT_EQ(roof.shapeCode(), -1);
    QelRoofFaceGeometry face;
    EXPECT_EQ(roof.getRoofFace(0, face), Korv::eInvalidIndex);
    EXPECT_EQ(roof.set({{0, 0}, {0, 3}, {4, 3}, {4, 0}}, {gable, gable, gable, gable}, 0.0), Korv::eBadInput);
    EXPECT_EQ(roof.setThickness(0.0), Korv::eBadInput);
    EXPECT_EQ(roof.setEdgeOverhang(0, std::nan("")), Korv::eBadInput);
    QelRoofOutline outline;
    QelDbRoof empty;
    EXPECT_EQ(empty.getOutline(outline), Korv::eNotApplicable);
    EXPECT_EQ(face.section(0)->vertexLoop().size(), 0u);
    Volumod::Body b;
    EXPECT_EQ(face.buildBody(b), 0);
}

// A roof slab from world points: it moves into their plane, refuses a keyhole (a segment run
// twice) with 150 and nothing changes, leans its side faces by the edges' angles (the body
// follows), takes a hole inside its outline only, and files its edge cuts.
TEST(QelSlabGeometry, RoofSlabFromPointsWithEdgeCutsAndHoles) {
    testkit::TempDir dir;
    KvDbHandle handle;
    const double t = 0.2;
    {
        KvDbDatabase db(true, true);
        auto* rs = new QelDbRoofSlab;
        // A square 4 x 4 sloping at 45 degrees about the x axis, its first corner at (0, 0, 1).
        const double c = std::sqrt(0.5) * 4.0;
        KvArray<KvGePoint3d> square;
        for (const KvGePoint3d& p :
             {KvGePoint3d(0, 0, 1), KvGePoint3d(4, 0, 1), KvGePoint3d(4, c, 1 + c), KvGePoint3d(0, c, 1 + c)})
            square.append(p);
        KvArray<KvGePoint3d> keyhole = square;
        // Into the middle and back along the same segment: refused, the slab unchanged.
        keyhole.insertAt(1, KvGePoint3d(2, c / 2, 1 + c / 2));
        keyhole.insertAt(2, square[0]);
        EXPECT_EQ(rs->setOutline(keyhole, KvGeVector3d(0, 0, 1), true), Korv::eInvalidFormat);
        EXPECT_TRUE(rs->outline().isEmpty());
        KvArray<KvGePoint3d> two;
        two.append(square[0]);
        two.append(square[1]);
        EXPECT_EQ(rs->setOutline(two, KvGeVector3d(0, 0, 1), true), Korv::eBadInput);
        ASSERT_EQ(rs->setLocation(KvGePoint3d(0, 0, 1)), Korv::eOk);
        ASSERT_EQ(rs->setOutline(square, KvGeVector3d(0, 0, 1), true), Korv::eOk);
        ASSERT_EQ(rs->setThickness(t), Korv::eOk);
        EXPECT_NEAR(rs->slope(), M_PI / 4.0, 1e-9);
        ASSERT_EQ(rs->numEdgeCuts(), 4);
        EXPECT_NEAR(qelarchtest::worldVolume(rs), 16.0 * t, 1e-9);
        // The first edge leans in by 45 degrees: a prism of the side's cross-section less.
        ASSERT_EQ(rs->setEdgeCutSettings(0, true, true), Korv::eOk);
        ASSERT_EQ(rs->setEdgeAngle(0, M_PI / 4.0), Korv::eOk);
        EXPECT_EQ(rs->setEdgeAngle(4, 0.1), Korv::eInvalidIndex);
        EXPECT_EQ(rs->setEdgeAngle(1, M_PI / 2.0), Korv::eBadInput);
        ASSERT_EQ(rs->recompute(), Korv::eOk);
        EXPECT_NEAR(qelarchtest::worldVolume(rs), 16.0 * t - 4.0 * t * t / 2.0, 1e-9);
        // A hole 1 x 1 in the middle (given clockwise, either normal) and one reaching outside.
        KvArray<KvGePoint3d> hole, outside;
        const double s = std::sqrt(0.5);
        for (const KvGePoint3d& p : {KvGePoint3d(1.5, 1.5 * s, 1 + 1.5 * s), KvGePoint3d(1.5, 2.5 * s, 1 + 2.5 * s),
                                     KvGePoint3d(2.5, 2.5 * s, 1 + 2.5 * s), KvGePoint3d(2.5, 1.5 * s, 1 + 1.5 * s)})
            hole.append(p);
        for (const KvGePoint3d& p : {KvGePoint3d(3.5, 1.5 * s, 1 + 1.5 * s), KvGePoint3d(5.5, 1.5 * s, 1 + 1.5 * s),
                                     KvGePoint3d(5.5, 2.5 * s, 1 + 2.5 * s)})
            outside.append(p);
        const KvGeTol tol(1e-5, 1e-6);
        EXPECT_FALSE(rs->addHole(outside, KvGeVector3d(0, -s, s), tol));
        EXPECT_FALSE(rs->addHole(hole, KvGeVector3d(0, 0, 1), tol)) << "another normal";
        ASSERT_TRUE(rs->addHole(hole, KvGeVector3d(0, s, -s), tol));
        EXPECT_EQ(rs->outline().numRings(), 2);
        EXPECT_NEAR(qelarchtest::worldVolume(rs), 16.0 * t - 4.0 * t * t / 2.0 - t, 1e-9);
        handle = append(db, rs).handle();
        ASSERT_EQ(db.saveAs(dir.file("leaning.dwg").c_str()), Korv::eOk);
    }
    KvDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(dir.file("leaning.dwg").c_str()), Korv::eOk);
    KvDbObjectId id;
    ASSERT_EQ(db.getKvDbObjectId(id, false, handle), Korv::eOk);
    QelDbRoofSlab* rs = nullptr;
    ASSERT_EQ(kvdbOpenObject(rs, id, KvDb::kForRead), Korv::eOk);
    QelRoofSlabEdgeCut cut;
    ASSERT_EQ(rs->getEdgeCut(0, cut), Korv::eOk);
    EXPECT_TRUE(cut.cutTop && cut.cutBottom);
    EXPECT_DOUBLE_EQ(cut.angle, M_PI / 4.0);
    EXPECT_NEAR(qelarchtest::worldVolume(rs), 16.0 * t - 4.0 * t * t / 2.0 - t, 1e-9);
    rs->close();
}

// A roof slab's plies lean with its edges: each is its slice of the leaning body.
//   A 5 x 4 rectangle 0.24 thick, plies 0.18 on top of 0.06, its first edge (along x) leaning in
//     by 45 degrees: at the height z the section is 5 x (4 - z), a ply from z0 to z1 holds
//     5 (4 (z1 - z0) - (z1^2 - z0^2) / 2): the top ply (0.06 to 0.24) 3.465, the lower one
//     1.191 (upright they held 3.60 and 1.20).
//   A round r 2 about (1, 1) 0.20 thick, one ply, every edge leaning in by 45 degrees: each half
//     faceted in 36 chords, its chords' lines moved in by z, so the section at z is the regular
//     72-gon of apothem a(z) = 2 cos(pi / 72) - z and area 72 tan(pi / 72) a(z)^2; the body
//     holds 72 tan(pi / 72) (a(0)^3 - a(0.2)^3) / 3 = 2.266858 (the arc's frustum pi 0.2
//     (4 + 3.6 + 3.24) / 3 = 2.270206), its top corners on the circle of 2 - 0.2 / cos(pi / 72).
TEST(QelRoofSlabGeometry, PliesOfALeaningRoofSlabAreSlicesOfItsLeaningBody) {
    KvDbDatabase db(true, true);
    struct Case {
        const char* name;
        QelGeProfile outline;
        double thickness;
        std::vector<QelSlabComponent> plies;
        std::vector<double> volumes;
    };
    QelGeProfile rectangle, round;
    ASSERT_EQ(rectangle.appendRing(rectRing(0, 0, 5, 4)), Korv::eOk);
    KvArray<KvGePoint2d> corners;
    corners.append(KvGePoint2d(3, 1));
    corners.append(KvGePoint2d(-1, 1));
    KvArray<double> bulges;
    bulges.append(1.0);
    bulges.append(1.0);
    ASSERT_EQ(round.appendRing(new QelGeRing(corners, bulges)), Korv::eOk);
    const double a0 = 2.0 * std::cos(M_PI / 72.0), a1 = a0 - 0.2;
    const Case cases[] = {
        {"rectangle", rectangle, 0.24, {{L"Rafters", 0.18}, {L"Boards", 0.06}}, {3.465, 1.191}},
        {"round", round, 0.2, {}, {72.0 * std::tan(M_PI / 72.0) * (a0 * a0 * a0 - a1 * a1 * a1) / 3.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* rs = new QelDbRoofSlab;
        ASSERT_EQ(rs->setOutline(c.outline), Korv::eOk);
        ASSERT_EQ(rs->setThickness(c.thickness), Korv::eOk);
        if (!c.plies.empty()) {
            ASSERT_EQ(rs->setSlabComponents(c.plies), Korv::eOk);
        }
        rs->updateEdges();
        const int edges = c.plies.empty() ? rs->numEdgeCuts() : 1;
        for (int k = 0; k < edges; ++k) ASSERT_EQ(rs->setEdgeAngle(k, M_PI / 4.0), Korv::eOk);
        ASSERT_EQ(rs->recompute(), Korv::eOk);
        const KvDbObjectId id = append(db, rs);
        ASSERT_EQ(kvdbOpenObject(rs, id, KvDb::kForRead), Korv::eOk);
        KvArray<Volumod::Body*> bodies;
        std::vector<double> each;
        ASSERT_EQ(rs->getComponentBodies(bodies, true, true, true, false), Korv::eOk);
        double total = 0.0;
        for (double v : c.volumes) total += v;
        EXPECT_NEAR(sumVolumes(bodies, &each), total, 1e-9);
        ASSERT_EQ(each.size(), c.volumes.size());
        for (size_t k = 0; k < each.size(); ++k) EXPECT_NEAR(each[k], c.volumes[k], 1e-9) << "ply " << k;
        Volumod::Body body;
        ASSERT_EQ(rs->getRoofBody(body, false, false, true), Korv::eOk);
        EXPECT_NEAR(body.volume(), total, 1e-9) << "the roof body is the plies' union";
        rs->close();
    }
}

// The roof query body of a flat 4 x 4 roof slab 0.2 thick: its first edge leans in by 45
// degrees, a 1 x 1 hole lies in the middle, a body modifier takes 0.5 x 0.5 out of one
// corner and a column item 0.3 x 0.3 goes through it. Each switch takes off its own part.
TEST(QelRoofSlabGeometry, RoofBodySwitchesCutInterferenceModifiersAndHoles) {
    KvDbDatabase db(true, true);
    auto* column = new QelsDbMember;
    ASSERT_EQ(column->set(KvGePoint3d(3.0, 1.0, -1.0), KvGePoint3d(3.0, 1.0, 2.0), QelsDbMember::kColumn), Korv::eOk);
    ASSERT_EQ(column->setSection(0.3, 0.3), Korv::eOk);
    const KvDbObjectId colId = append(db, column);
    auto* rs = new QelDbRoofSlab;
    QelGeProfile outline;
    ASSERT_EQ(outline.appendRing(rectRing(0, 0, 4, 4)), Korv::eOk);
    ASSERT_EQ(outline.appendRing(rectRing(1.5, 1.5, 2.5, 2.5, true)), Korv::eOk);
    ASSERT_EQ(rs->setOutline(outline), Korv::eOk);
    ASSERT_EQ(rs->setThickness(0.2), Korv::eOk);
    rs->updateEdges();
    ASSERT_EQ(rs->setEdgeAngle(0, M_PI / 4.0), Korv::eOk);
    ASSERT_EQ(rs->addBodyModifier(QelBodyModifier::kSubtract, 0, Volumod::Body::box({3.0, 3.0, -1.0}, {0.5, 0.5, 2.0})),
              Korv::eOk);
    ASSERT_EQ(rs->addInterferenceItem(1, colId), Korv::eOk);
    const KvDbObjectId id = append(db, rs);

    ASSERT_EQ(kvdbOpenObject(rs, id, KvDb::kForRead), Korv::eOk);
    const double leaning = 16.0 * 0.2 - 4.0 * 0.2 * 0.2 / 2.0, hole = 0.2, modifier = 0.05, item = 0.018;
    struct Case {
        bool interference, modifiers, holes;
        double volume;
    };
    const Case cases[] = {
        {false, true, false, leaning - modifier}, // as the roof queries ask
        {false, false, true, leaning - hole},
        {true, false, false, leaning - item},
        {true, true, true, leaning - hole - modifier - item},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.interference << c.modifiers << c.holes);
        Volumod::Body body;
        ASSERT_EQ(rs->getRoofBody(body, c.interference, c.modifiers, c.holes), Korv::eOk);
        EXPECT_NEAR(body.volume(), c.volume, 1e-9);
    }
    // The plain body is the one without interference and modifiers, holes cut.
    Volumod::Body local;
    ASSERT_EQ(rs->bodyLocal(local), Korv::eOk);
    EXPECT_NEAR(local.volume(), leaning - hole, 1e-9);
    rs->close();

    QelDbRoofSlab empty;
    Volumod::Body none = Volumod::Body::box({0, 0, 0}, {1, 1, 1});
    EXPECT_EQ(empty.getRoofBody(none, false, true, false), Korv::eOk);
    EXPECT_TRUE(none.isNull()) << "what the caller left in the body is not kept";
}

// The outline polyline: the outer ring first, then the hole as stored, in slab coordinates.
TEST(QelRoofSlabGeometry, OutlinePolylineHoldsTheOutlineThenItsHoles) {
    QelDbRoofSlab rs;
    QelGeProfile outline;
    ASSERT_EQ(outline.appendRing(rectRing(0, 0, 4, 3)), Korv::eOk);
    ASSERT_EQ(outline.appendRing(rectRing(1, 1, 2, 2, true)), Korv::eOk);
    ASSERT_EQ(rs.setOutline(outline), Korv::eOk);
    ASSERT_EQ(rs.setLocation(KvGePoint3d(10, 20, 3)), Korv::eOk);
    std::vector<QelGePolyline2d> rings(3);
    rs.getOutlinePolylineRings(rings);
    ASSERT_EQ(rings.size(), 2u);
    const double areas[] = {12.0, -1.0};
    for (size_t i = 0; i < rings.size(); ++i) {
        KvArray<KvGePoint2d> points;
        KvArray<double> bulges;
        rings[i].getVertices(points, bulges);
        EXPECT_NEAR(QelGeRing(points, bulges).area(), areas[i], 1e-12) << i;
    }
    KvGePoint2d lo, hi;
    rings[0].getExtents(lo, hi);
    EXPECT_NEAR(lo.x, 0.0, 1e-12);
    EXPECT_NEAR(hi.y, 3.0, 1e-12) << "slab coordinates: the location does not move the rings";

    QelDbRoofSlab empty;
    empty.getOutlinePolylineRings(rings);
    EXPECT_TRUE(rings.empty());
}
