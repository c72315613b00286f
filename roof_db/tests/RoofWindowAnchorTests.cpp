// The roof-window anchor and the roof-window manager: the window's face and offset on host roofs,
// roof slabs and composite roofs, its head or parapet height kept inside the roof, the corrections of a
// mirror, faces split between two updates, and the anchor's filing.
#include <cmath>
#include <vector>

#include "RoofTestUtil.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzDbXdata.h"
#include "ZevaBaseDbTesting/TapeFiler.h"
#include "ZevaRoofDb/JnDbDormerGeometry.h"
#include "ZevaRoofDb/JnDbRoofWindowManager.h"
#include "ZevaRoofDb/ZevaDbAnchorWindowToRoof.h"
#include "ZevaRoofDb/ZevaDbRoofWindow.h"
#include "ZevaRoofDb/ZevaDbVarsRoof.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdDisplay.h"
#include "kvcore/KvEdEditorServices.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDxfFiler.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelDbQueries.h"
#include "qelbase/QelObjRelGraph.h"

namespace {

constexpr double kSlope = 0.78539816339744831; // 45 degrees
const double kRoot = std::sqrt(0.5);

struct WindowSetup {
    double head = 1.7, parapet = 0.0, width = 0.78;
    bool free = false, fromParapet = false;
    short justify = 0;
};

} // namespace

struct RoofWindowTest : RoofTest {
    KvDbObjectId roofId, windowId;

    // A shed roof over 6 x 2.5 rising northwards at 45 degrees from plate height 2.0 (its one
    // sloped edge the south edge): the top runs from 2.5 at the eave to 5.0 at the north edge.
    KvDbObjectId addShedRoof(double z = 0.0) {
        auto* roof = new QelDbRoof;
        std::vector<QelRoofEdge> edges(4);
        edges[0].slope = kSlope;
        for (int i = 1; i < 4; ++i) edges[i].gable = true;
        EXPECT_EQ(roof->set({{0, 0}, {6, 0}, {6, 2.5}, {0, 2.5}}, edges, 2.0), Korv::eOk);
        EXPECT_EQ(roof->setThickness(0.5 * kRoot), Korv::eOk);
        EXPECT_EQ(roof->setLocation(KvGePoint3d(0, 0, z)), Korv::eOk);
        return roofId = add(roof);
    }
    // A roof over 6 x 4 sloped at 45 degrees on the south and north edge; `hip` slopes the
    // east and west edges too (the faces then go from two to four, in edge order).
    KvDbObjectId addGableRoof() {
        auto* roof = new QelDbRoof;
        EXPECT_EQ(roof->set({{0, 0}, {6, 0}, {6, 4}, {0, 4}}, gableEdges(false), 2.0), Korv::eOk);
        return roofId = add(roof);
    }
    static std::vector<QelRoofEdge> gableEdges(bool hip) {
        std::vector<QelRoofEdge> edges(4);
        for (int i = 0; i < 4; ++i) {
            edges[i].slope = kSlope;
            edges[i].gable = !hip && i % 2 == 1;
        }
        return edges;
    }
    // A roof window anchored to the roof, placed at `at` as the framework places a moved window.
    Korv::ErrorStatus addWindow(const KvGePoint3d& at, const WindowSetup& setup = {}) {
        auto* window = new ZevaDbRoofWindow;
        window->setHeadDist(setup.head);
        window->setParapetDist(setup.parapet);
        window->setFromParapet(setup.fromParapet);
        window->setFree(setup.free);
        window->setJustify(setup.justify);
        window->setWidth(setup.width);
        windowId = add(window);
        EXPECT_EQ(kvdbOpenObject(window, windowId, KvDb::kForWrite), Korv::eOk);
        auto* anchor = new ZevaDbAnchorWindowToRoof;
        EXPECT_EQ(anchor->setReferenceId(roofId, QelDbAnchorToRef::kFollowReference), Korv::eOk);
        QelDbGeo* roof = nullptr;
        EXPECT_EQ(kvdbOpenObject(roof, roofId, KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(anchor->initialize(roof), Korv::eOk);
        roof->close();
        EXPECT_EQ(window->setAnchor(anchor), Korv::eOk);
        anchor->close();
        const Korv::ErrorStatus es = qel::setAnchoredLocation(window, at);
        window->close();
        return es;
    }
    KvGeMatrix3d windowEcs() const {
        QelDbGeo* window = nullptr;
        EXPECT_EQ(kvdbOpenObject(window, windowId, KvDb::kForRead), Korv::eOk);
        const KvGeMatrix3d m = window ? window->getEcs() : KvGeMatrix3d();
        if (window) window->close();
        return m;
    }
    KvGePoint3d windowAt() const {
        const KvGeMatrix3d m = windowEcs();
        return KvGePoint3d(m(0, 3), m(1, 3), m(2, 3));
    }
    // Runs `visit` on the window's anchor, open for write.
    template <class Visit>
    void withAnchor(Visit visit) {
        QelDbGeo* window = nullptr;
        ASSERT_EQ(kvdbOpenObject(window, windowId, KvDb::kForRead), Korv::eOk);
        const KvDbObjectId anchorId = window->anchorId();
        window->close();
        ZevaDbAnchorWindowToRoof* anchor = nullptr;
        ASSERT_EQ(ZevaDbAnchorWindowToRoof::open(anchor, anchorId, KvDb::kForWrite), Korv::eOk);
        visit(anchor);
        anchor->close();
    }
    // The origin the anchor works out for the window during the command (none: empty name).
    KvGePoint3d placedDuring(const wchar_t* command, const std::vector<KvDbObjectId>& selection) {
        KvGePoint3d origin;
        withAnchor([&](ZevaDbAnchorWindowToRoof* anchor) {
            QelEcsData data(windowId, windowEcs());
            data.setUpdatePending(true);
            kvcore::SelectionScope selected(selection);
            if (command[0] == 0) {
                anchor->updateEcs(data);
            } else {
                KvEdCommandStack::Scope running(command);
                anchor->updateEcs(data);
            }
            EXPECT_FALSE(data.isUpdatePending());
            origin = data.origin();
        });
        return origin;
    }
    short faceIndex() {
        short index = -2;
        withAnchor([&](ZevaDbAnchorWindowToRoof* anchor) { index = anchor->faceIndex(); });
        return index;
    }
};

namespace {

// A roof slab over 4 x 3, in no drawing.
QelDbRoofSlab* newSlab() {
    auto* slab = new QelDbRoofSlab;
    QelGeProfile outline;
    KvArray<KvGePoint2d> pts;
    for (const KvGePoint2d& q : {KvGePoint2d(0, 0), KvGePoint2d(4, 0), KvGePoint2d(4, 3), KvGePoint2d(0, 3)})
        pts.append(q);
    EXPECT_EQ(outline.appendRing(QelGeRing(pts)), Korv::eOk);
    EXPECT_EQ(slab->setOutline(outline), Korv::eOk);
    return slab;
}

void expectNear(const KvGePoint3d& p, const KvGePoint3d& q, const char* what) {
    EXPECT_NEAR(p.x, q.x, 1e-9) << what;
    EXPECT_NEAR(p.y, q.y, 1e-9) << what;
    EXPECT_NEAR(p.z, q.z, 1e-9) << what;
}

} // namespace

TEST_F(RoofWindowTest, TheManagerMeasuresTheRoofsUpperSurfaces) {
    addShedRoof(10.0);
    QelDbGeo* roof = nullptr;
    ASSERT_EQ(kvdbOpenObject(roof, roofId, KvDb::kForRead), Korv::eOk);
    const JnDbRoofWindowManager& manager = JnDbRoofWindowManager::instance();
    EXPECT_DOUBLE_EQ(manager.getEaveElevation(roof, 0.3), 12.3) << "height + location + plate of the sloped edge";
    double lower = 0, upper = 0;
    ASSERT_EQ(manager.getRoofHeightRange(roof, lower, upper), Korv::eOk);
    EXPECT_NEAR(lower, 0.5, 1e-9);
    EXPECT_NEAR(upper, 3.0, 1e-9);
    KvGePoint3d p(3.0, 1.8, 0.0);
    ASSERT_EQ(manager.getNearestRoofEdgePoint(roof, 13.0, p), Korv::eOk);
    expectNear(p, KvGePoint3d(3.0, 0.5, 13.0), "moved down the slope onto the cut");
    KvGePoint3d above(3.0, 1.8, 0.0);
    EXPECT_EQ(manager.getNearestRoofEdgePoint(roof, 16.0, above), Korv::eNotApplicable);
    expectNear(above, KvGePoint3d(0.0, 0.0, 16.0), "above the roof: the plan origin at the height");
    roof->close();

    // A roof slab's base is its location plus its "OVERHANG"; another object has no extents.
    auto* slab = newSlab();
    ASSERT_EQ(slab->setLocation(KvGePoint3d(0, 0, 5.0)), Korv::eOk);
    EXPECT_DOUBLE_EQ(manager.getEaveElevation(slab, 0.0), 5.0);
    resbuf* chain = QzDbXdata::createQzChain();
    ASSERT_TRUE(QzDbXdata::writeDouble(chain, L"OVERHANG", 0.3));
    ASSERT_EQ(slab->setXData(chain), Korv::eOk);
    QzDbXdata::killChain(chain);
    EXPECT_DOUBLE_EQ(manager.getEaveElevation(slab, 0.0), 5.3);
    QelGeProfile face;
    KvGePlane plane;
    ASSERT_EQ(manager.getRoofSlabFaceProfile(slab, face, plane), Korv::eOk);
    ASSERT_EQ(face.numRings(), 1);
    EXPECT_NEAR(std::fabs(face.area()), 12.0, 1e-9);
    delete slab;
    QelDbWall wall;
    EXPECT_EQ(manager.getRoofHeightRange(&wall, lower, upper), Korv::eBadInput);
}

// Roof slabs bounded by arcs, 0.2 thick, at the pitch a, turned by phi about z and off the
// origin O (slab axes X = (cos phi, sin phi, 0), Y = (-sin phi cos a, cos phi cos a, sin a), Z =
// (sin phi sin a, -cos phi sin a, cos a)): a half round of radius r on its diameter (0, 0) ..
// (2r, 0), or a 2r x r rectangle with a half round on its top side. A top point (x, y) lies at O +
// x X + y Y + 0.2 Z, its height O.z + y sin a + 0.2 cos a over the eave O.z: the height range is
// 0.2 cos a .. h sin a + 0.2 cos a, h the highest y (r, or 2r with the round top). The level
// line at y = r / 2 meets the half round's arc at x = r (1 + sqrt 3 / 2) on the right, where the
// nearest point to a pick beyond that end lies. The rectangle's top arc lies above it: its line
// ends on the right side x = 2r. Before, the slab's top had its edges' ends only (two corners for
// the half round, no surface; the rectangle's arc a chord, upper h = r).
TEST_F(RoofWindowTest, ARoofSlabBoundedByArcsHasItsTopOnTheArcs) {
    struct Row {
        double r, pitch, turn;
        KvGePoint3d origin;
        bool roundTop; // the rectangle with the half round on top
    };
    const JnDbRoofWindowManager& manager = JnDbRoofWindowManager::instance();
    for (const Row& row :
         {Row{2.0, 30.0, 0.0, KvGePoint3d(0, 0, 3), false}, Row{5.7, 45.0, 2.1, KvGePoint3d(40, -12, 6), true},
          Row{20.0, 20.0, 4.0, KvGePoint3d(-30, 25, 1), false}}) {
        SCOPED_TRACE(testing::Message() << "r " << row.r);
        const double r = row.r, a = row.pitch * std::acos(-1.0) / 180.0, t = 0.2;
        auto* slab = new QelDbRoofSlab;
        KvArray<KvGePoint2d> pts;
        KvArray<double> bulges;
        if (row.roundTop) {
            for (const KvGePoint2d& q :
                 {KvGePoint2d(0, 0), KvGePoint2d(2 * r, 0), KvGePoint2d(2 * r, r), KvGePoint2d(0, r)})
                pts.append(q);
            for (double b : {0.0, 0.0, 1.0, 0.0}) bulges.append(b);
        } else {
            pts.append(KvGePoint2d(0, 0));
            pts.append(KvGePoint2d(2 * r, 0));
            bulges.append(0.0);
            bulges.append(1.0);
        }
        QelGeProfile outline;
        ASSERT_EQ(outline.appendRing(QelGeRing(pts, bulges)), Korv::eOk);
        ASSERT_EQ(slab->setOutline(outline), Korv::eOk);
        ASSERT_EQ(slab->setThickness(t), Korv::eOk);
        const KvGeVector3d X(std::cos(row.turn), std::sin(row.turn), 0),
            Y(-std::sin(row.turn) * std::cos(a), std::cos(row.turn) * std::cos(a), std::sin(a)),
            Z(std::sin(row.turn) * std::sin(a), -std::cos(row.turn) * std::sin(a), std::cos(a));
        KvGeMatrix3d ecs;
        ecs.setCoordSystem(row.origin, X, Y, Z);
        ASSERT_EQ(slab->setEcs(ecs), Korv::eOk);
        ASSERT_EQ(slab->setLocation(row.origin), Korv::eOk);
        double lower = 0, upper = 0;
        ASSERT_EQ(manager.getRoofHeightRange(slab, lower, upper), Korv::eOk);
        EXPECT_NEAR(lower, t * std::cos(a), 1e-9);
        EXPECT_NEAR(upper, (row.roundTop ? 2 * r : r) * std::sin(a) + t * std::cos(a), 1e-9);
        const double y = r / 2, elevation = row.origin.z + y * std::sin(a) + t * std::cos(a);
        const double x = row.roundTop ? 2 * r : r * (1 + std::sqrt(3.0) / 2);
        KvGePoint3d pick = row.origin + X * (2 * r + 1.0) + Y * y;
        ASSERT_EQ(manager.getNearestRoofEdgePoint(slab, elevation, pick), Korv::eOk);
        const KvGePoint3d want = row.origin + X * x + Y * y + Z * t;
        // The arc's chords (4096 a turn) lie within r (1 - cos(pi / 4096)) = 3e-7 r inside it.
        EXPECT_NEAR(pick.x, want.x, 1e-5 * r);
        EXPECT_NEAR(pick.y, want.y, 1e-5 * r);
        EXPECT_NEAR(pick.z, elevation, 1e-9);
        delete slab;
    }
}

TEST_F(RoofWindowTest, TheRoofThicknessAndBodyFollowTheRoofsKind) {
    // A host roof and a roof slab tell their thickness; a composite roof (a mass element) is as
    // thick as the roof service measures it (a unit box: 1 + 1e-6); a wall has none.
    addShedRoof();
    auto* mass = new QelDbMassElem;
    ASSERT_EQ(mass->setBody(Volumod::Body::box(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(1, 1, 1))), Korv::eOk);
    const KvDbObjectId massId = add(mass);
    const JnDbRoofWindowManager& manager = JnDbRoofWindowManager::instance();
    struct Case {
        KvDbObjectId id;
        double thickness;
    };
    for (const Case& c : {Case{roofId, 0.5 * kRoot}, Case{massId, 1.000001}, Case{add(new QelDbWall), 0.0}}) {
        KvDbObjectPointer<KvDbObject> roof(c.id, KvDb::kForRead);
        ASSERT_EQ(roof.openStatus(), Korv::eOk);
        EXPECT_NEAR(manager.getRoofThickness(roof.object()), c.thickness, 1e-9);
    }
    // The solids: a roof and a composite roof in the world, nothing for a wall.
    for (const KvDbObjectId& id : {roofId, massId}) {
        KvDbObjectPointer<QelDbGeo> roof(id, KvDb::kForRead);
        ASSERT_EQ(roof.openStatus(), Korv::eOk);
        Volumod::Body local, world;
        ASSERT_EQ(roof->bodyLocal(local), Korv::eOk);
        EXPECT_EQ(manager.getRoofBody(roof.object(), world), Korv::eOk);
        ASSERT_FALSE(world.isNull());
        EXPECT_NEAR(world.volume(), local.volume(), 1e-9);
    }
    Volumod::Body none = Volumod::Body::box(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(1, 1, 1));
    QelDbWall wall;
    EXPECT_EQ(manager.getRoofBody(&wall, none), Korv::eOk);
    EXPECT_TRUE(none.isNull());
    std::unique_ptr<QelDbRoofSlab> slab(newSlab());
    ASSERT_EQ(slab->setThickness(0.25), Korv::eOk);
    EXPECT_DOUBLE_EQ(manager.getRoofThickness(slab.get()), 0.25);
    // A slab of components is as thick as they make its base thickness.
    QelSlabComponent deck, insulation;
    deck.thickness = 0.04;
    deck.id = 1;
    insulation.thickness = 0.22;
    insulation.id = 2;
    ASSERT_EQ(slab->setSlabComponents({deck, insulation}), Korv::eOk);
    EXPECT_DOUBLE_EQ(manager.getRoofThickness(slab.get()), 0.26);
    EXPECT_EQ(manager.getRoofThickness(nullptr), 0.0);
    // A roof slab's body as a roof: over its base thickness, whole over its hole, its body
    // modifiers applied, in the world.
    std::unique_ptr<QelDbRoofSlab> holed(newSlab());
    QelGeProfile outline = holed->outline();
    KvArray<KvGePoint2d> pts;
    for (const KvGePoint2d& q : {KvGePoint2d(1, 1), KvGePoint2d(1, 2), KvGePoint2d(2, 2), KvGePoint2d(2, 1)})
        pts.append(q);
    ASSERT_EQ(outline.appendRing(QelGeRing(pts)), Korv::eOk);
    ASSERT_EQ(holed->setOutline(outline), Korv::eOk);
    ASSERT_EQ(holed->setThickness(0.25), Korv::eOk);
    ASSERT_EQ(holed->setLocation(KvGePoint3d(0, 0, 5.0)), Korv::eOk);
    ASSERT_EQ(holed->addBodyModifier(QelBodyModifier::kSubtract, 0,
                                     Volumod::Body::box(Volumod::Point3d(3, 2, -1), Volumod::Vector3d(0.5, 1, 2))),
              Korv::eOk);
    Volumod::Body world;
    ASSERT_EQ(manager.getRoofBody(holed.get(), world), Korv::eOk);
    EXPECT_NEAR(world.volume(), (12.0 - 0.5) * 0.25, 1e-9);
    EXPECT_NEAR(world.interval().lower().z, 5.0, 1e-9);
}

TEST_F(RoofWindowTest, AWindowSitsOnTheFaceUnderItsPointWithItsAxesAlongTheFace) {
    addShedRoof();
    ASSERT_EQ(addWindow(KvGePoint3d(3.0, 1.0, 0.0), WindowSetup{1.7}), Korv::eOk);
    EXPECT_EQ(faceIndex(), 0);
    withAnchor([&](ZevaDbAnchorWindowToRoof* anchor) {
        expectNear(anchor->anchorPoint(), KvGePoint3d(3.0, 0.0, 2.5), "the base edge's middle, in the top");
        EXPECT_EQ(anchor->roofFaceCount(), 1);
        KvDbObjectIdArray refs;
        ASSERT_EQ(anchor->getReferencedObjects(refs), Korv::eOk);
        EXPECT_TRUE(refs.contains(roofId));
        std::wstring name;
        anchor->displayName(name);
        EXPECT_EQ(name, L"WindowToRoof Anchor");
    });
    // Not free: moved to its head height 1.7 above the plate, 3.7, along the face.
    expectNear(windowAt(), KvGePoint3d(3.0, 1.2, 3.7), "at the head height");
    const KvGeMatrix3d m = windowEcs();
    expectNear(KvGePoint3d(m(0, 0), m(1, 0), m(2, 0)), KvGePoint3d(1, 0, 0), "x along the eave");
    expectNear(KvGePoint3d(m(0, 1), m(1, 1), m(2, 1)), KvGePoint3d(0, kRoot, -kRoot), "y into the roof");
    expectNear(KvGePoint3d(m(0, 2), m(1, 2), m(2, 2)), KvGePoint3d(0, kRoot, kRoot), "z up the slope");

    // Outside every face: 155, the window stays.
    QelDbGeo* window = nullptr;
    ASSERT_EQ(kvdbOpenObject(window, windowId, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(qel::setAnchoredLocation(window, KvGePoint3d(9.0, 1.0, 0.0)), static_cast<Korv::ErrorStatus>(155));
    window->close();
    expectNear(windowAt(), KvGePoint3d(3.0, 1.2, 3.7), "unchanged");
    EXPECT_EQ(faceIndex(), 0);
}

TEST_F(RoofWindowTest, TheWantedHeightIsKeptInsideTheRoofAndAFreeWindowKeepsItsOwn) {
    // The shed roof's top ranges from 2.5 to 5.0; heights are above the plate at 2.0.
    struct Case {
        double head;
        bool free, fromParapet;
        double z;
    };
    const Case cases[] = {
        {0.3, false, false, 2.501}, // 2.3 below the roof
        {3.2, false, false, 4.999}, // 5.2 above the ridge
        {1.7, false, false, 3.7},   // inside: as wanted
        {1.7, false, true, 2.501},  // by its parapet distance (0): 2.0, below
        {1.7, true, false, 3.5},    // free: where its point lies on the face
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head);
        SCOPED_TRACE(c.free);
        addShedRoof();
        WindowSetup setup;
        setup.head = c.head;
        setup.free = c.free;
        setup.fromParapet = c.fromParapet;
        ASSERT_EQ(addWindow(KvGePoint3d(3.0, 1.0, 0.0), setup), Korv::eOk);
        EXPECT_NEAR(windowAt().z, c.z, 1e-9);
        EXPECT_NEAR(windowAt().x, 3.0, 1e-9);
    }
}

TEST_F(RoofWindowTest, AMirrorShiftsTheWindowByItsJustificationWithAndWithoutTheRoof) {
    // Width 0.78. With the roof: left -0.78, right +0.78; alone: centre +0.39, right +0.78.
    struct Case {
        short justify;
        bool withRoof;
        double shift;
    };
    const Case cases[] = {{0, true, -0.78}, {1, true, 0.0},   {2, true, 0.78},
                          {0, false, 0.0},  {1, false, 0.39}, {2, false, 0.78}};
    JnDbRoofWindowManager::instance().setPlacementMatrix(KvGeMatrix3d());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.justify);
        SCOPED_TRACE(c.withRoof);
        addShedRoof();
        WindowSetup setup;
        setup.free = true;
        setup.justify = c.justify;
        ASSERT_EQ(addWindow(KvGePoint3d(3.0, 1.0, 0.0), setup), Korv::eOk);
        const KvGePoint3d kept = placedDuring(L"MOVE", {windowId});
        expectNear(kept, windowAt(), "another command keeps the offset");
        std::vector<KvDbObjectId> selection{windowId};
        if (c.withRoof) selection.push_back(roofId);
        const KvGePoint3d mirrored = placedDuring(L"_mirror", selection);
        expectNear(mirrored, kept + KvGeVector3d(c.shift, 0.0, 0.0), "shifted along the eave");
    }
}

TEST_F(RoofWindowTest, RoofSelectionCountsRoofsAndFreeMassElementsOnly) {
    addShedRoof();
    auto* wall = new QelDbWall;
    const KvDbObjectId wallId = add(wall);
    EXPECT_FALSE(JnDbDormerGeometry::isRoofSelected()) << "no selection";
    {
        kvcore::SelectionScope selected({wallId});
        EXPECT_FALSE(JnDbDormerGeometry::isRoofSelected());
    }
    kvcore::SelectionScope selected({wallId, roofId});
    EXPECT_TRUE(JnDbDormerGeometry::isRoofSelected());
}

TEST_F(RoofWindowTest, AHostRoofWhoseFacesDoubleKeepsTheWindowOnTheMatchingFace) {
    addGableRoof();
    ASSERT_EQ(addWindow(KvGePoint3d(3.0, 3.0, 0.0), WindowSetup{1.0}), Korv::eOk);
    ASSERT_EQ(faceIndex(), 1) << "the north face of two";
    QelDbRoof* roof = nullptr;
    {
        // Changed during a command that keeps the window's offset: the face index follows the count.
        KvEdCommandStack::Scope running(L"ROOFPROPS");
        ASSERT_EQ(kvdbOpenObject(roof, roofId, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(roof->set(roof->outline(), gableEdges(true), 2.0), Korv::eOk);
        EXPECT_EQ(roof->numRoofFaces(), 4);
        roof->close();
    }
    EXPECT_EQ(faceIndex(), 2) << "the north face of four";
    const KvGeMatrix3d m = windowEcs();
    EXPECT_NEAR(m(1, 1), -kRoot, 1e-9) << "still facing north";
}

TEST_F(RoofWindowTest, ARoofSlabAlwaysUsesItsFirstEdge) {
    // A slab of 4 x 3, 0.2 thick, rising northwards at 30 degrees from (0, 0, 3).
    auto* slab = newSlab();
    ASSERT_EQ(slab->setThickness(0.2), Korv::eOk);
    const double a = 0.52359877559829882;
    KvGeMatrix3d ecs;
    ecs.setCoordSystem(KvGePoint3d(0, 0, 3.0), KvGeVector3d(1, 0, 0), KvGeVector3d(0, std::cos(a), std::sin(a)),
                       KvGeVector3d(0, -std::sin(a), std::cos(a)));
    ASSERT_EQ(slab->setEcs(ecs), Korv::eOk);
    roofId = add(slab);
    WindowSetup setup;
    setup.free = true;
    setup.head = 1.0; // 4.0, inside the slab's top (3.17 to 4.67)
    const double lift = 0.2 / std::cos(a);
    const KvGePoint3d onTop(2.0, 1.0, 3.0 + lift + std::tan(a));
    ASSERT_EQ(addWindow(onTop, setup), Korv::eOk);
    EXPECT_EQ(faceIndex(), 0);
    KvGePoint3d anchorOfFace;
    withAnchor([&](ZevaDbAnchorWindowToRoof* anchor) { anchorOfFace = anchor->anchorPoint(); });
    expectNear(anchorOfFace, KvGePoint3d(2.0, 0.0, lift), "the first edge's middle, raised into the top");
    // On the slab's top, above the point.
    expectNear(windowAt(), onTop, "on the top");

    // An anchor given face 2 (of four edges) still takes the first edge; face 5 has no edge.
    struct Probe : ZevaDbAnchorWindowToRoof {
        using ZevaDbAnchorWindowToRoof::updateParams;
    };
    for (short face : {2, 5}) {
        SCOPED_TRACE(face);
        ZevaDbAnchorWindowToRoof other;
        TapeFiler tape(KvDb::kCopyFiler);
        ASSERT_EQ(other.dwgOutFields(&tape), Korv::eOk);
        tape.tape[tape.tape.size() - 2] = Korv::Int16(face);
        ASSERT_EQ(other.dwgInFields(&tape), Korv::eOk);
        Probe probe;
        ASSERT_EQ(probe.copyFrom(&other), Korv::eOk);
        EXPECT_EQ(probe.faceIndex(), face);
        QelDbGeo* roof = nullptr;
        ASSERT_EQ(kvdbOpenObject(roof, roofId, KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(probe.updateParams(roof, true, KvGePoint3d(2.0, 1.0, 0.0)), face == 2);
        roof->close();
        if (face == 2) expectNear(probe.anchorPoint(), anchorOfFace, "the first edge");
    }
}

TEST_F(RoofWindowTest, OnACompositeRoofTheWindowSitsOnTheExteriorFaceUnderIt) {
    // A gable prism 6 wide, 4 deep, 3 high with a rise of 1.5: two faces rising 1 in 2, meeting at x 3.
    auto* roof = new QelDbMassElem;
    ASSERT_EQ(roof->setGable(6.0, 4.0, 3.0, 1.5), Korv::eOk);
    roofId = add(roof);
    WindowSetup setup;
    setup.free = true;
    setup.head = 2.5;
    ASSERT_EQ(addWindow(KvGePoint3d(1.5, 2.0, 0.0), setup), Korv::eOk);
    EXPECT_GE(faceIndex(), 0);
    expectNear(windowAt(), KvGePoint3d(1.5, 2.0, 2.25), "on the west face");
    const KvGeMatrix3d m = windowEcs();
    const double s = 1.0 / std::sqrt(5.0);
    expectNear(KvGePoint3d(m(0, 1), m(1, 1), m(2, 1)), KvGePoint3d(s, 0, -2 * s), "y into the roof");
    EXPECT_GT(m(2, 2), 0.0) << "z points up";
}

TEST_F(RoofWindowTest, OnACompositeRoofTheFrameStartsAtTheFacesEaveAndTheManagerMeasuresIt) {
    // The composite roof's faces rise from eaves at 1 (x 0 and 6) to the ridge at 4 (x 3), 10 deep.
    const KvGePoint3d at(10.0, 20.0, 0.5);
    roofId = addCompositeRoof(at);
    WindowSetup setup;
    setup.free = true;
    ASSERT_EQ(addWindow(KvGePoint3d(11.5, 25.0, 0.0), setup), Korv::eOk);
    const short west = faceIndex();
    EXPECT_GE(west, 0);
    withAnchor([&](ZevaDbAnchorWindowToRoof* anchor) {
        expectNear(anchor->anchorPoint(), KvGePoint3d(0.0, 5.0, 1.0), "the west eave's middle (local)");
    });
    expectNear(windowAt(), KvGePoint3d(11.5, 25.0, 0.5 + compositeTopAt(1.5)), "on the west face");

    ASSERT_EQ(addWindow(KvGePoint3d(14.0, 22.0, 0.0), setup), Korv::eOk);
    EXPECT_GE(faceIndex(), 0);
    EXPECT_NE(faceIndex(), west);
    withAnchor([&](ZevaDbAnchorWindowToRoof* anchor) {
        expectNear(anchor->anchorPoint(), KvGePoint3d(6.0, 5.0, 1.0), "the east eave's middle");
    });
    expectNear(windowAt(), KvGePoint3d(14.0, 22.0, 0.5 + compositeTopAt(4.0)), "on the east face");

    // The manager measures the same faces: heights above the location, cuts on either face.
    QelDbGeo* roof = nullptr;
    ASSERT_EQ(kvdbOpenObject(roof, roofId, KvDb::kForRead), Korv::eOk);
    const JnDbRoofWindowManager& manager = JnDbRoofWindowManager::instance();
    double lower = 0, upper = 0;
    ASSERT_EQ(manager.getRoofHeightRange(roof, lower, upper), Korv::eOk);
    EXPECT_NEAR(lower, 1.0, 1e-9);
    EXPECT_NEAR(upper, 4.0, 1e-9);
    KvGePoint3d p(11.2, 25.0, 0.0);
    ASSERT_EQ(manager.getNearestRoofEdgePoint(roof, 2.5, p), Korv::eOk);
    expectNear(p, KvGePoint3d(11.0, 25.0, 2.5), "the west face's cut at 2 above the location");
    KvGePoint3d q(15.5, 25.0, 0.0);
    ASSERT_EQ(manager.getNearestRoofEdgePoint(roof, 2.5, q), Korv::eOk);
    expectNear(q, KvGePoint3d(15.0, 25.0, 2.5), "the east face's cut");
    roof->close();
}

TEST_F(RoofWindowTest, FilingKeepsFaceAndOffsetAndRefusesNewerData) {
    addShedRoof();
    ASSERT_EQ(addWindow(KvGePoint3d(3.0, 1.0, 0.0), WindowSetup{1.7}), Korv::eOk);
    KvGeVector3d offset;
    withAnchor([&](ZevaDbAnchorWindowToRoof* anchor) { offset = anchor->offset(); });
    const KvDbHandle window = windowId.handle();
    saveAndReopen("window.dwg");
    ASSERT_EQ(db->getKvDbObjectId(windowId, false, window), Korv::eOk);
    withAnchor([&](ZevaDbAnchorWindowToRoof* anchor) {
        EXPECT_EQ(anchor->faceIndex(), 0);
        EXPECT_TRUE(anchor->offset().isEqualTo(offset));
        EXPECT_EQ(anchor->roofFaceCount(), 1) << "read from the roof on every read";
    });

    // Framework version 81 or class version 2: a newer build's data (301); version 25 files a
    // boolean more, which is dropped.
    ZevaDbAnchorWindowToRoof source;
    struct Case {
        short framework, version;
        bool extraBool;
        Korv::ErrorStatus expected;
    };
    for (const Case& c : {Case{81, 1, false, Korv::eNewerVersion}, Case{80, 2, false, Korv::eNewerVersion},
                          Case{25, 1, true, Korv::eOk}}) {
        SCOPED_TRACE(c.framework);
        TapeFiler tape(KvDb::kFileFiler);
        ASSERT_EQ(source.dwgOutFields(&tape), Korv::eOk);
        const size_t head = tape.tape.size() - 4;
        tape.tape[head] = Korv::Int16(c.framework);
        tape.tape[head + 1] = Korv::Int16(c.version);
        tape.tape[head + 2] = Korv::Int16(3);
        if (c.extraBool) tape.tape.insert(tape.tape.begin() + static_cast<long>(head + 1), std::any(true));
        ZevaDbAnchorWindowToRoof read;
        EXPECT_EQ(read.dwgInFields(&tape), c.expected);
        EXPECT_EQ(read.faceIndex(), c.expected == Korv::eOk ? 3 : -1);
    }
    // DXF: no groups of its own into a file, no anchor made from groups alone.
    KvDbDxfFiler out(db.get());
    EXPECT_EQ(source.dxfOutFields(&out), Korv::eNotApplicable);
    EXPECT_TRUE(out.items().empty());
    KvDbDxfFiler in(db.get());
    EXPECT_EQ(static_cast<int>(source.dxfInFields(&in)), 52);
    EXPECT_EQ(source.copyFrom(nullptr), Korv::eBadInput);
    EXPECT_EQ(source.copyFrom(&source), Korv::eOk);
}

TEST_F(RoofWindowTest, TheHostWindowBlockIsMadeOnceAndAgainWhenGone) {
    KvDbObjectId block;
    ASSERT_EQ(ZevaDbRoofWindow::hostWindowBlock(nullptr, block), Korv::eOk);
    ASSERT_FALSE(block.isNull());
    KvDbBlockTableRecord* record = nullptr;
    ASSERT_EQ(kvdbOpenObject(record, block, KvDb::kForWrite), Korv::eOk);
    EXPECT_TRUE(record->isAnonymous());
    record->close();
    KvDbObjectId again;
    ASSERT_EQ(ZevaDbRoofWindow::hostWindowBlock(db.get(), again), Korv::eOk);
    EXPECT_EQ(again, block) << "kept in the roof settings";
    ASSERT_EQ(kvdbOpenObject(record, block, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(record->erase(), Korv::eOk);
    record->close();
    ASSERT_EQ(ZevaDbRoofWindow::hostWindowBlock(db.get(), again), Korv::eOk);
    EXPECT_NE(again, block) << "a gone block is made anew";
    ZevaDbVarsRoof* vars = ZevaDbVarsRoof::get(KvDb::kForRead, db.get());
    ASSERT_NE(vars, nullptr);
    EXPECT_EQ(vars->rwBlockId(), again);
    vars->close();
}

TEST_F(RoofWindowTest, TheMirrorCommandTakingTheRoofAlongPlacesTheWindowWhicheverComesFirst) {
    // Mirrored about x = 3 with its shed roof, the window at x 2 goes to x 4, then shifted by its
    // justification (width 0.78): left -0.78, centre 0, right +0.78; its axes stay right-handed.
    struct Case {
        short justify;
        double x;
    };
    const Case cases[] = {{0, 3.22}, {1, 4.0}, {2, 4.78}};
    kvcore::InputQueue& q = kvcore::InputQueue::instance();
    for (bool roofFirst : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(roofFirst);
            SCOPED_TRACE(c.justify);
            addShedRoof();
            WindowSetup setup;
            setup.free = true;
            setup.justify = c.justify;
            ASSERT_EQ(addWindow(KvGePoint3d(2.0, 1.0, 0.0), setup), Korv::eOk);
            const KvGePoint3d before = windowAt();
            q.clear();
            q.select(roofFirst ? std::vector<KvDbObjectId>{roofId, windowId}
                               : std::vector<KvDbObjectId>{windowId, roofId});
            q.enter();
            q.type(L"3,0");
            q.type(L"3,1");
            q.type(L"Yes");
            ASSERT_EQ(KvEdCommandStack::instance().runCommand(L"MIRROR"), Korv::eOk);
            q.clear();
            const KvGePoint3d mirrored(c.x, before.y, before.z);
            expectNear(windowAt(), mirrored, "the mirrored place");
            const KvGeMatrix3d ecs = windowEcs();
            const KvGeVector3d x(ecs(0, 0), ecs(1, 0), ecs(2, 0)), y(ecs(0, 1), ecs(1, 1), ecs(2, 1)),
                z(ecs(0, 2), ecs(1, 2), ecs(2, 2));
            EXPECT_GT(x.crossProduct(y).dotProduct(z), 0.0) << "not mirrored in itself";
            EXPECT_NEAR(x.x, 1.0, 1e-9);
            // Later updates keep the place the mirror gave it.
            ASSERT_EQ(qel::requestRegen(windowId), Korv::eOk);
            expectNear(windowAt(), mirrored, "after a regeneration");
            {
                KvEdCommandStack::Scope move(L"MOVE");
                kvcore::SelectionScope selected({roofId});
                QelDbGeo* roof = nullptr;
                ASSERT_EQ(kvdbOpenObject(roof, roofId, KvDb::kForWrite), Korv::eOk);
                ASSERT_EQ(roof->transformBy(KvGeMatrix3d::translation(KvGeVector3d(0.5, 0, 0))), Korv::eOk);
                roof->close();
            }
            expectNear(windowAt(), mirrored + KvGeVector3d(0.5, 0, 0), "with the roof moved afterwards");
        }
    }
}

TEST_F(RoofWindowTest, ACopyTakenWithItsRoofHasItsOwnAnchorOnTheCopiedRoof) {
    // COPY, and MIRROR keeping the sources, of the shed roof with its window: the copied window's
    // anchor is its own, ties it and sits on the copied roof; the original keeps its anchor and
    // roof; saving and reopening keeps both, and each window follows its own roof.
    struct Case {
        const wchar_t* command;
        std::vector<const wchar_t*> answers;
    };
    const Case cases[] = {{L"COPY", {L"0,0", L"0,10", L""}}, {L"MIRROR", {L"0,-1", L"6,-1", L"No"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(kv::toUtf8(c.command));
        db.reset(new KvDbDatabase());
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        addShedRoof();
        WindowSetup setup;
        setup.free = true;
        ASSERT_EQ(addWindow(KvGePoint3d(2.0, 1.0, 0.0), setup), Korv::eOk);
        const KvDbObjectId roof = roofId, window = windowId;
        KvDbObjectId originalAnchor;
        withAnchor([&](ZevaDbAnchorWindowToRoof* anchor) { originalAnchor = anchor->objectId(); });
        KvDbObjectId roofCopy, windowCopy;
        copyWithCommand(c.command, c.answers, roof, window, roofCopy, windowCopy);
        const KvDbHandle handles[] = {roof.handle(), window.handle(), roofCopy.handle(), windowCopy.handle()};
        for (bool reopened : {false, true}) {
            SCOPED_TRACE(reopened);
            KvDbObjectId ids[4];
            for (int i = 0; i < 4; ++i) ASSERT_EQ(db->getKvDbObjectId(ids[i], false, handles[i]), Korv::eOk);
            const KvDbObjectId anchor = expectOwnAnchor(ids[1], ids[0]);
            EXPECT_NE(anchor, expectOwnAnchor(ids[3], ids[2]));
            if (!reopened) {
                EXPECT_EQ(anchor, originalAnchor);
            }
            // The copied roof moves its own window only.
            windowId = ids[1];
            const KvGePoint3d originalAt = windowAt();
            windowId = ids[3];
            const KvGePoint3d copyAt = windowAt();
            {
                KvEdCommandStack::Scope move(L"MOVE");
                kvcore::SelectionScope selected({ids[2]});
                QelDbGeo* moved = nullptr;
                ASSERT_EQ(kvdbOpenObject(moved, ids[2], KvDb::kForWrite), Korv::eOk);
                ASSERT_EQ(moved->transformBy(KvGeMatrix3d::translation(KvGeVector3d(0.5, 0, 0))), Korv::eOk);
                moved->close();
            }
            expectNear(windowAt(), copyAt + KvGeVector3d(0.5, 0, 0), "the copy follows its roof");
            windowId = ids[1];
            expectNear(windowAt(), originalAt, "the original stays");
            if (!reopened) saveAndReopen("window-copy.dwg");
        }
    }
}

// Erasing a roof window asks its roof to renew itself inside the drawing's update bracket: the
// roof regenerates once and the drawing is redrawn once; erasing two windows inside an outer
// bracket does it once for both, when that bracket closes.
TEST_F(RoofWindowTest, ErasingRoofWindowsRegeneratesTheRoofOnceInTheUpdateBracket) {
    addShedRoof();
    ASSERT_EQ(addWindow(KvGePoint3d(1, 1, 0)), Korv::eOk);
    const KvDbObjectId first = windowId;
    ASSERT_EQ(addWindow(KvGePoint3d(2.5, 1, 0)), Korv::eOk);
    const KvDbObjectId second = windowId;
    ASSERT_EQ(addWindow(KvGePoint3d(4, 1, 0)), Korv::eOk);
    const KvDbObjectId third = windowId;
    const auto erase = [](const KvDbObjectId& id) {
        KvDbEntity* window = nullptr;
        ASSERT_EQ(kvdbOpenObject(window, id, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(window->erase(), Korv::eOk);
        window->close();
    };
    kvcore::DisplayRecord& record = kvcore::displayRecord();
    int redraws = record.redraws;
    erase(first);
    EXPECT_EQ(record.redraws, redraws + 1) << "its own bracket";
    redraws = record.redraws;
    {
        const QelUpdateBracket outer(db.get());
        erase(second);
        erase(third);
        EXPECT_EQ(record.redraws, redraws) << "the roof waits for the outer bracket";
    }
    EXPECT_EQ(record.redraws, redraws + 1) << "once for both windows";
}
