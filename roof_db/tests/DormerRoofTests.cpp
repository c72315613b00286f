// The dormer-roof manager on a master roof that is a box turned 45 degrees about X (its top face
// z = y, normal (0, -0.7071, 0.7071), reaching z = 7.07): the record, locating the dormer, the
// cut by faces, the generators' planes and trimming, the placement statuses and bad input.
#include <algorithm>
#include <cmath>
#include <utility>

#include "../src/dormerroof/JnDbDormerRoofManagerImp.h"
#include "RoofTestUtil.h"
#include "ZevaRoofDb/JnDbDormerData.h"
#include "ZevaRoofDb/JnDbDormerRoofManager.h"
#include "kvdb/KvDbObjectId.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWall.h"

namespace {
constexpr double kQuarter = 0.7853981633974483; // 45 degrees
constexpr double kS = 0.7071067811865476;

Volumod::Body roofBox(double x0, double y0, double z0, double x1, double y1, double z1) {
    return Volumod::Body::box(Volumod::Point3d(x0, y0, z0), Volumod::Vector3d(x1 - x0, y1 - y0, z1 - z0));
}

// The face of the body whose outward normal is n.
Volumod::Face* faceOfNormal(const Volumod::Body& body, const Volumod::Vector3d& n) {
    for (Volumod::Face* f = body.faceList(); f != nullptr; f = f->next())
        if (f->plane().normal().isEqual(n, 1e-6)) return f;
    return nullptr;
}

bool finiteRoofBody(const Volumod::Body& body) {
    for (const Volumod::Vertex* v = body.vertexList(); v != nullptr; v = v->next())
        if (!std::isfinite(v->point().x) || !std::isfinite(v->point().y) || !std::isfinite(v->point().z)) return false;
    return true;
}

} // namespace

struct DormerRoofTest : RoofTest {
    JnDbDormerRoofManager& roofs = JnDbDormerRoofManager::instance();
    KvDbObjectId wallStyle;

    void SetUp() override {
        RoofTest::SetUp();
        ASSERT_EQ(db->setInsunits(6), Korv::eOk); // a metre drawing
        ASSERT_EQ(QelDbStyle::create(db.get(), QelDbWallStyle::desc(), L"Side 24", wallStyle), Korv::eOk);
        QelDbWallStyle* style = nullptr;
        ASSERT_EQ(kvdbOpenObject(style, wallStyle, KvDb::kForWrite), Korv::eOk);
        QelWallComponent c;
        c.width = 0.24;
        ASSERT_EQ(style->setWallComponents({c}), Korv::eOk);
        style->close();
    }

    // The master roof: the box [-5, 5] x [0, 10] x [-0.5, 0] turned 45 degrees about X.
    static Volumod::Body masterRoof() {
        Volumod::Body b = roofBox(-5, 0, -0.5, 5, 10, 0);
        b.rotate(Volumod::Line3d(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(1, 0, 0)), kQuarter);
        return b;
    }

    // The reference gable: points (2,0,0) and (0,0,0), length 2, 45 degrees, t 0.2, front
    // elevation 1.2, side 0.5, side walls 0.24 wide justified 3.
    void fillGable(JnDbDormerData& data, ZevaDbDormer::DormerShape shape = ZevaDbDormer::kGable) {
        data.setShape(shape);
        data.setMasterRoofBody(masterRoof());
        QzArray<Volumod::Face*> faces;
        faces.Add(faceOfNormal(data.masterRoofBody(), Volumod::Vector3d(0, -kS, kS)));
        data.setSelectedFaces(faces);
        data.setFirstPointTransf(KvGePoint3d(2, 0, 0));
        data.setSecondPointTransf(KvGePoint3d(0, 0, 0));
        data.setLength(2.0);
        data.setWallsOnTop(false);
        JnDbDormerRoofData roof;
        roof.setFront1stAngle(kQuarter);
        roof.setFront2ndAngle(kQuarter);
        roof.setSide1stAngle(kQuarter);
        roof.setSide2ndAngle(kQuarter);
        roof.setThickness(0.2);
        roof.setFrontElevation(1.2);
        roof.setSideElevation(0.5);
        data.setRoofData(roof);
        JnDbDormerWallData walls = data.sideWalls();
        walls.setWallStyleId(wallStyle);
        walls.setJustifyType(static_cast<QelArch::WallJustifType>(3));
        data.setSideWalls(walls);
    }
};

namespace {
void expectRoofPoint(const KvGePoint3d& p, double x, double y, double z) {
    EXPECT_NEAR(p.x, x, 1e-5);
    EXPECT_NEAR(p.y, y, 1e-5);
    EXPECT_NEAR(p.z, z, 1e-5);
}
void expectPlaneNormal(const KvGePlane& p, double x, double y, double z) {
    EXPECT_NEAR(p.normal().x, x, 1e-6);
    EXPECT_NEAR(p.normal().y, y, 1e-6);
    EXPECT_NEAR(p.normal().z, z, 1e-6);
}
} // namespace

TEST(DormerRoofRecordTest, DefaultsAndTheComparisonTable) {
    const JnDbDormerRoofData r;
    EXPECT_EQ(r.eaveType(), JnDbDormerRoofData::kEaveType1);
    EXPECT_DOUBLE_EQ(r.thickness(), 0.2);
    EXPECT_EQ(r.segmentsNo(), 30);
    EXPECT_DOUBLE_EQ(r.frontElevation(), 0.0);
    EXPECT_TRUE(r.roofId().isNull());
    struct Row {
        const char* change;
        void (*apply)(JnDbDormerRoofData&);
        bool equal;
    };
    const Row rows[] = {
        {"thickness +1e-5", [](JnDbDormerRoofData& d) { d.setThickness(0.2 + 1e-5); }, true},
        {"thickness -1e-5", [](JnDbDormerRoofData& d) { d.setThickness(0.2 - 1e-5); }, true},
        {"thickness +2e-5", [](JnDbDormerRoofData& d) { d.setThickness(0.2 + 2e-5); }, false},
        {"thickness -2e-5", [](JnDbDormerRoofData& d) { d.setThickness(0.2 - 2e-5); }, false},
        {"ridge height", [](JnDbDormerRoofData& d) { d.setRidgeHeight(3.0); }, true},
        {"layer", [](JnDbDormerRoofData& d) { d.setLayer(QelRmCString(L"Other")); }, true},
        {"gable extension", [](JnDbDormerRoofData& d) { d.setGableExt(1.0); }, true},
        {"eave type", [](JnDbDormerRoofData& d) { d.setEaveType(JnDbDormerRoofData::kEaveType2); }, false},
        {"segments", [](JnDbDormerRoofData& d) { d.setSegmentsNo(12); }, false},
    };
    for (const Row& row : rows) {
        JnDbDormerRoofData other = r;
        EXPECT_TRUE(other.compare(r));
        row.apply(other);
        EXPECT_EQ(other.compare(r), row.equal) << row.change;
    }
}

TEST_F(DormerRoofTest, TheGableOnTheRoofGivesTheIssuesFigures) {
    JnDbDormerData data;
    fillGable(data);
    KvGePoint3d top, bottom, front;
    EXPECT_EQ(roofs.getDormerTopBottomPoints(data, top, bottom, &front), Korv::eOk);
    expectRoofPoint(bottom, 0, 0, 0); // the points swapped along the eave (1, 0, 0)
    expectRoofPoint(front, 1, 0, 2.2);
    expectRoofPoint(top, 1, 2.482843, 2.482843);
    EXPECT_NEAR(data.width(), 1.44, 1e-5);
    EXPECT_NEAR(data.wallsDirection().x, 0.0, 1e-9);
    EXPECT_NEAR(data.wallsDirection().y, 1.0, 1e-9);
    EXPECT_DOUBLE_EQ(data.roofData().sideElevation(), 1.2);

    struct Case {
        int wall;
        std::vector<std::array<double, 3>> normals;
    };
    for (const Case& c : {Case{0, {{-kS, 0, kS}}}, Case{2, {{kS, 0, kS}}}, Case{1, {{-kS, 0, kS}, {kS, 0, kS}}}}) {
        QzArray<KvGePlane> planes;
        EXPECT_EQ(roofs.getDormerWallCuttingPlanes(data, c.wall, planes), Korv::eOk);
        ASSERT_EQ(planes.GetSize(), static_cast<INT_PTR>(c.normals.size())) << c.wall;
        for (size_t i = 0; i < c.normals.size(); ++i) {
            expectPlaneNormal(planes[i], c.normals[i][0], c.normals[i][1], c.normals[i][2]);
            EXPECT_NEAR(planes[i].distanceTo(KvGePoint3d(1, 0, 2.2)), 0.0, 1e-9);
        }
    }
    // Walls on the roof, the eave not interrupted: the roof face's plane, reversed, comes first.
    data.setWallsOnTop(true);
    QzArray<KvGePlane> planes;
    EXPECT_EQ(roofs.getDormerWallCuttingPlanes(data, 1, planes), Korv::eOk);
    ASSERT_EQ(planes.GetSize(), 3);
    expectPlaneNormal(planes[0], 0, kS, -kS);

    // The roof body: a gable slab above the roof face, the same for the points given reversed.
    Volumod::Body body;
    ASSERT_EQ(roofs.getDormerRoofBody(data, body), Korv::eOk);
    EXPECT_TRUE(body.isValid());
    EXPECT_GT(body.volume(), 0.0);
    const Volumod::Interval3d extent = body.interval();
    EXPECT_NEAR(extent.upper().z, 2.482843, 1e-5);
    EXPECT_NEAR(extent.lower().z, 1.2, 1e-5);
    JnDbDormerData reversed;
    fillGable(reversed);
    reversed.setFirstPointTransf(KvGePoint3d(0, 0, 0));
    reversed.setSecondPointTransf(KvGePoint3d(2, 0, 0));
    Volumod::Body other;
    ASSERT_EQ(roofs.getDormerRoofBody(reversed, other), Korv::eOk);
    EXPECT_NEAR(other.volume(), body.volume(), 1e-9);

    // Trimming: a body wholly under the roof's underside stays as it is; one reaching above loses
    // what lies above.
    Volumod::Body low = roofBox(0.5, 0.1, 0, 1.5, 0.2, 1.0);
    ASSERT_EQ(roofs.getDormerFrontWallProjectToRoof(data, low), Korv::eOk);
    EXPECT_NEAR(low.volume(), 0.1, 1e-9);
    Volumod::Body tall = roofBox(0, 0, 0, 2, 0.1, 4);
    ASSERT_EQ(roofs.getDormerFrontWallProjectToRoof(data, tall), Korv::eOk);
    EXPECT_NEAR(tall.interval().upper().z, 2.2, 1e-6);

    // Plumb eaves end in vertical faces.
    data.roofData().setEaveType(JnDbDormerRoofData::kEaveType2);
    Volumod::Body plumb;
    ASSERT_EQ(roofs.getDormerRoofBody(data, plumb), Korv::eOk);
    EXPECT_NE(faceOfNormal(plumb, Volumod::Vector3d(1, 0, 0)), nullptr);
    EXPECT_NE(faceOfNormal(plumb, Volumod::Vector3d(-1, 0, 0)), nullptr);
}

// The walls' cutting planes and the front wall's trimming of the same gable in site coordinates
// are those at the origin moved along: the planes' normals the same to the bit and through the
// moved front point (1, 0, 2.2); a box 2 x 0.1 x 4 on the front trimmed under the gable's two
// planes, 1.2 high at its ends and 2.2 in the middle: 0.1 x (2 x 1.2 + 2 x 1.0 / 2) = 0.34.
TEST_F(DormerRoofTest, WallPlanesAndTheFrontWallInSiteCoordinatesAreThoseAtTheOriginMoved) {
    JnDbDormerData origin;
    fillGable(origin);
    QzArray<KvGePlane> home[3];
    for (int wall = 0; wall < 3; ++wall)
        ASSERT_EQ(roofs.getDormerWallCuttingPlanes(origin, wall, home[wall]), Korv::eOk) << wall;
    for (const auto& [x0, y0] : {std::pair{500000.0, 800000.0}, std::pair{500000.0, 3000000.0},
                                 std::pair{3500000.0, 5800000.0}, std::pair{-2532.0, 1720.0}}) {
        JnDbDormerData data;
        fillGable(data);
        data.masterRoofBody().translate(Volumod::Vector3d(x0, y0, 0));
        data.setFirstPointTransf(KvGePoint3d(x0 + 2, y0, 0));
        data.setSecondPointTransf(KvGePoint3d(x0, y0, 0));
        const KvGePoint3d front(x0 + 1, y0, 2.2);
        for (int wall = 0; wall < 3; ++wall) {
            QzArray<KvGePlane> planes;
            ASSERT_EQ(roofs.getDormerWallCuttingPlanes(data, wall, planes), Korv::eOk) << x0 << " " << wall;
            ASSERT_EQ(planes.GetSize(), home[wall].GetSize()) << x0 << " " << wall;
            for (INT_PTR i = 0; i < planes.GetSize(); ++i) {
                const KvGeVector3d n = planes[i].normal(), h = home[wall][i].normal();
                EXPECT_TRUE(n.x == h.x && n.y == h.y && n.z == h.z) << x0 << " " << wall;
                EXPECT_NEAR(planes[i].distanceTo(front), 0.0, 1e-9) << x0 << " " << wall;
            }
        }
        // The record is where it was after each call.
        EXPECT_EQ(data.firstPointTransf(), KvGePoint3d(x0 + 2, y0, 0));
        Volumod::Body tall = roofBox(x0, y0, 0, x0 + 2, y0 + 0.1, 4);
        ASSERT_EQ(roofs.getDormerFrontWallProjectToRoof(data, tall), Korv::eOk) << x0;
        EXPECT_NEAR(tall.interval().upper().z, 2.2, 1e-6) << x0;
        EXPECT_NEAR(tall.interval().lower().x, x0, 1e-9) << x0;
        EXPECT_NEAR(tall.volume(), 0.34, 1e-8) << x0;
    }
}

// How deep a gable reaches up the roof in plan: its side walls end where the top of their inner
// face meets the roof. The side eave stands se = 0.3 above the base line, and the wall's inner
// face (0.24 wide, justified 3: its whole width in from the corner) lies 0.24 along the dormer's
// side slope of 30 degrees, so the wall's top there is 0.3 + 0.24 tan 30 = 0.438564 above the
// base; a horizontal line at that height meets a roof of pitch a after 0.438564 / tan a. Roof
// pitches 30, 45 and 60 degrees: 0.759615, 0.438564, 0.253205 (only where the dormer's side
// pitch equals the roof's is this se / tan a + the wall's width: at 45 degrees 0.3 + 0.24 would
// be 0.54). Each face direction: the roof and the base line turned about the vertical, the
// walls going up the roof in plan.
TEST_F(DormerRoofTest, AGablesDepthInPlanOnRoofsOfEachPitchAndFaceDirection) {
    constexpr double kDegree = 3.14159265358979323846 / 180;
    const double side = 30 * kDegree, rise = 0.3 + 0.24 * std::tan(side);
    for (const double pitch : {30.0, 45.0, 60.0})
        for (int quarter = 0; quarter < 4; ++quarter) {
            SCOPED_TRACE(::testing::Message() << pitch << " degrees, face turned " << 90 * quarter);
            const double turn = quarter * 90 * kDegree, c = std::cos(turn), s = std::sin(turn);
            const auto turned = [&](double x, double y, double z) {
                return KvGePoint3d(c * x - s * y, s * x + c * y, z);
            };
            JnDbDormerData data;
            fillGable(data);
            // The roof slab rises from the eave through the origin, its top face z = y tan(pitch)
            // before the turn.
            Volumod::Body roof = roofBox(-5, 0, -0.5, 5, 10, 0);
            roof.rotate(Volumod::Line3d(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(1, 0, 0)), pitch * kDegree);
            roof.rotate(Volumod::Line3d(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(0, 0, 1)), turn);
            data.setMasterRoofBody(roof);
            const double a = pitch * kDegree;
            const Volumod::Vector3d up(-s * -std::sin(a), c * -std::sin(a), std::cos(a));
            QzArray<Volumod::Face*> faces;
            faces.Add(faceOfNormal(data.masterRoofBody(), up));
            ASSERT_NE(faces[0], nullptr);
            data.setSelectedFaces(faces);
            data.setFirstPointTransf(turned(2, 0, 0));
            data.setSecondPointTransf(turned(0, 0, 0));
            data.roofData().setSide1stAngle(side);
            data.roofData().setFrontElevation(0.3);
            KvGePoint3d top, bottom;
            ASSERT_EQ(roofs.getDormerTopBottomPoints(data, top, bottom, nullptr), Korv::eOk);
            EXPECT_NEAR(data.width(), rise / std::tan(a), 1e-6);
            EXPECT_NEAR(data.wallsDirection().x, -s, 1e-9);
            EXPECT_NEAR(data.wallsDirection().y, c, 1e-9);
        }
}

TEST_F(DormerRoofTest, EveryPlanarShapeBuildsAValidRoofAndItsPlaneLists) {
    struct Case {
        ZevaDbDormer::DormerShape shape;
        int frontPlanes;
    };
    for (const Case& c : {Case{ZevaDbDormer::kShaded, 1}, Case{ZevaDbDormer::kTriangle, 2}, Case{ZevaDbDormer::kHip, 3},
                          Case{ZevaDbDormer::kTrapezoid, 3}, Case{ZevaDbDormer::kDoubleHip, 6}}) {
        JnDbDormerData data;
        fillGable(data, c.shape);
        data.roofData().setSideElevation(c.shape == ZevaDbDormer::kDoubleHip ? 0.9 : 0.8);
        // A shed's or trapezoid's slab rises less steeply than the roof it meets.
        const bool slab = c.shape == ZevaDbDormer::kShaded || c.shape == ZevaDbDormer::kTrapezoid;
        data.roofData().setFront1stAngle(slab ? 0.5 : 1.0);
        data.roofData().setSide2ndAngle(0.6);
        data.roofData().setFront2ndAngle(0.6);
        Volumod::Body body;
        EXPECT_EQ(roofs.getDormerRoofBody(data, body), Korv::eOk) << "shape " << c.shape;
        EXPECT_FALSE(body.isNull()) << c.shape;
        EXPECT_TRUE(finiteRoofBody(body)) << c.shape;
        QzArray<KvGePlane> planes;
        EXPECT_EQ(roofs.getDormerWallCuttingPlanes(data, 1, planes), Korv::eOk);
        EXPECT_EQ(planes.GetSize(), c.frontPlanes) << c.shape;
        // The planes' order: the first side's normal leans to -x, the second side's to +x, a
        // middle or front plane's to the front (-y).
        std::vector<char> lean;
        for (INT_PTR i = 0; i < planes.GetSize(); ++i) {
            const KvGeVector3d n = planes[i].normal();
            lean.push_back(n.x < -1e-6 ? '1' : n.x > 1e-6 ? '2' : n.y < -1e-6 ? 'f' : 'm');
        }
        const std::string order(lean.begin(), lean.end());
        const char* expected = c.shape == ZevaDbDormer::kShaded      ? "f"
                               : c.shape == ZevaDbDormer::kTriangle  ? "12"
                               : c.shape == ZevaDbDormer::kHip       ? "12f"
                               : c.shape == ZevaDbDormer::kTrapezoid ? "f12"
                                                                     : "1122ff";
        EXPECT_EQ(order, expected) << "shape " << c.shape;
        if (c.shape == ZevaDbDormer::kHip) { // all three through the apex
            for (INT_PTR i = 1; i < planes.GetSize(); ++i)
                EXPECT_NEAR(planes[i].distanceTo(planes[0].pointOnPlane()), 0.0, 1e-9);
        }
        QzArray<KvGePlane> none;
        EXPECT_EQ(roofs.getDormerWallCuttingPlanes(data, 3, none), Korv::eOk);
        EXPECT_EQ(none.GetSize(), 0) << c.shape;
    }
    // A shed gives every wall its one plane.
    JnDbDormerData shed;
    fillGable(shed, ZevaDbDormer::kShaded);
    shed.roofData().setFront1stAngle(0.5);
    for (int wall : {0, 1, 2}) {
        QzArray<KvGePlane> planes;
        EXPECT_EQ(roofs.getDormerWallCuttingPlanes(shed, wall, planes), Korv::eOk);
        EXPECT_EQ(planes.GetSize(), 1) << wall;
    }
    // A shed has no side slopes: a side angle left at 0 (as the shed's settings leave it) takes no
    // part in its roof.
    shed.roofData().setSide1stAngle(0.0);
    Volumod::Body sideless;
    EXPECT_EQ(roofs.getDormerRoofBody(shed, sideless), Korv::eOk);
    EXPECT_TRUE(finiteRoofBody(sideless));
}

TEST_F(DormerRoofTest, EachShapesRoofHoldsTheVolumeOfItsSlabUpToTheRoofFace) {
    // The reference dormer, base (0,0,0)-(2,0,0), t 0.2, no overhangs, on the roof face z = y. Every
    // point (x, z) of a roof's cross-section reaches back from the front y = 0 to the face at
    // y = z, so a roof whose section in the front plane is S holds V = integral of z over S; a
    // shed's section lies in the (y, z) plane and is carried along the dormer's length 2.
    //
    // Gable, 45 degrees, eaves at the front elevation 1.2: each half is the strip between the
    // underside E1 (0, 1.2) - R (1, 2.2) and the top 0.2 above it, cut square at the eave
    // (corner E1' = E1 + 0.2 (-0.7071, 0.7071) = (-0.141421, 1.341421)) and at the ridge
    // x = 1 (top corner Rt (1, 2.2 + 0.2 / cos 45 = 2.482843)). Quadrilateral E1 R Rt E1':
    // area 0.2 (1.414214 + 1.614214) / 2 = 0.302843, centroid height 1.808401 (shoelace), so
    // V = 2 x 0.302843 x 1.808401 = 1.095322.
    //
    // Triangle, 45 degrees: the planes rise from the base line z = 0 to R (1, 0, 1); with
    // c = 0.2 / cos 45 = 0.282843 the half section is the strip x <= z <= x + c, x <= 1, above
    // z = 0: integral over x in [-c, 0] of (x + c)^2 / 2 is c^3 / 6, over [0, 1] of
    // ((x + c)^2 - x^2) / 2 is (c + c^2) / 2; V = c^3 / 3 + c + c^2 = 0.007542 + 0.282843 + 0.08
    // = 0.370385.
    //
    // Shed, slope 1 : 2 (atan 0.5), front elevation 1.0: underside z = 1 + y / 2, top
    // 0.2 / cos = 0.2 x sqrt(5) / 2 = 0.223607 higher, the front cut square to the slope through
    // R (0, 1) (top corner R + 0.2 (-1, 2) / sqrt(5) = (-0.089443, 1.178885)), the roof face
    // z = y meeting the underside at (2, 2) and the top at y = 2 + 0.2 sqrt(5) = 2.447214.
    // Shoelace of (0, 1), (2, 2), (2.447214, 2.447214), (-0.089443, 1.178885): area 0.507214;
    // V = 2 x 0.507214 = 1.014427.
    //
    // Trapezoid, front slope atan 0.5, front elevation 1.0, side elevation 0.5, sides 45 degrees:
    // every plane of it holds the slope direction s = (0, 2, 1) / sqrt(5), so it is a prism along
    // s; a line along s from the front (x, 0, z) meets the face z = y after y = 2 z, and
    // V = 2 x the integral of z over the front section. There the middle slab lies between
    // z = 1.0 and z = 1.223607 (0.2 / cos); the side slab rises from S1 (0, 0.5) to
    // R (0.5, 1.0) (the side rise run (1.0 - 0.5) / tan 45), its plane's normal (-2, -1, 2) / 3,
    // so its top, 0.2 off in space, is z = x + 0.5 + 0.2 x 3 / 2 = x + 0.8; its eave is square to
    // it, normal r1 x s ~ (-5, 2, -4), the line z = 0.5 - 1.25 x. The half section is
    // (0, 0.5), (0.5, 1.0), (1, 1.0), (1, 1.223607), (0.423607, 1.223607), (-0.133333, 0.666667):
    // area 0.278885, centroid height 0.963728; V = 2 x 2 x 0.278885 x 0.963728 = 1.075079.
    //
    // Hip, 45 degrees all round, side eaves 0.5, front eave 1.2: the undersides are
    // z = 0.5 + x, z = 2.5 - x and z = 0.5 + y (the ridge z = 1.5 from A (1, 1) back), the tops
    // c = 0.282843 higher, the hips the plan diagonals x = y and x = 2 - y. A side slab
    // (x <= y, x <= 1, eave square to it: x + z >= 0.5) reaches from the hip y = x back to the
    // face y = z; with w = z - x - 0.5 in [0, c] and x in [-w / 2, 1]:
    // V1 = integral of (0.5 + w)(1 + w / 2) dw = 0.5 c + 0.625 c^2 + c^3 / 6 = 0.195193.
    // The front slab (y <= x <= 2 - y) starts at its eave K (1, 0.7, 1.2), square to it:
    // y + z >= 1.9; with w = z - y - 0.5, y runs from 0.7 - w / 2 to 1 over a width 2 - 2y:
    // Vf = integral of (0.3 + w / 2)^2 dw = 2/3 (0.441421^3 - 0.3^3) = 0.039341.
    // V = 2 x 0.195193 + 0.039341 = 0.429727.
    //
    // Double hip, side eaves 0.9, knees at the front elevation 1.2, lower planes 45 degrees,
    // upper 0.6 rad (tan 0.684137): the knees K1 (0.3, 0.3, 1.2), K2 (1.7, 0.3, 1.2) lie a run
    // 0.3 in from the eaves; the upper run 1 - 0.3 = 0.7 rises 0.478896 to the ridge z = 1.678896
    // from A (1, 1). With d = min(x, 2 - x), the underside is the lowest of z = 0.9 + d,
    // 1.2 + 0.684137 (d - 0.3), 0.9 + y and 1.2 + 0.684137 (y - 0.3), the top the lowest of them
    // raised 0.2 / cos: 0.282843 for the lower, 0.242326 for the upper planes; the eaves square
    // to the lower planes keep d + z >= 0.9 and y + z >= 0.9, the roof face y <= z. V is the
    // integral over the plan of top - max(underside, 0.9 - d, 0.9 - y, y) where positive:
    // 0.824145 (a 4000 x 4000 midpoint sum over [-0.2, 2.2] x [-0.2, 2.0]).
    struct Case {
        ZevaDbDormer::DormerShape shape;
        double volume;
    };
    for (const Case& c : {Case{ZevaDbDormer::kGable, 1.095322}, Case{ZevaDbDormer::kTriangle, 0.370385},
                          Case{ZevaDbDormer::kShaded, 1.014427}, Case{ZevaDbDormer::kTrapezoid, 1.075079},
                          Case{ZevaDbDormer::kHip, 0.429727}, Case{ZevaDbDormer::kDoubleHip, 0.824145}}) {
        JnDbDormerData data;
        fillGable(data, c.shape);
        if (c.shape == ZevaDbDormer::kShaded || c.shape == ZevaDbDormer::kTrapezoid) {
            data.roofData().setFront1stAngle(std::atan(0.5));
            data.roofData().setFrontElevation(1.0);
        }
        if (c.shape == ZevaDbDormer::kDoubleHip) {
            data.roofData().setSideElevation(0.9);
            data.roofData().setSide2ndAngle(0.6);
            data.roofData().setFront2ndAngle(0.6);
        }
        Volumod::Body body;
        ASSERT_EQ(roofs.getDormerRoofBody(data, body), Korv::eOk) << c.shape;
        EXPECT_TRUE(body.isValid()) << c.shape;
        EXPECT_NEAR(body.volume(), c.volume, 2e-6) << c.shape;
        // Its top reaches back to the roof face, no further.
        EXPECT_NEAR(body.interval().upper().y, body.interval().upper().z, 1e-6) << c.shape;
    }
}

namespace {
// The angle of a plane normal in the front plane (x along the eaves, z up), in degrees.
double frontAngle(const KvGePlane& p) { return std::atan2(p.normal().z, p.normal().x) * 180 / 3.141592653589793; }
std::vector<double> sortedFrontAngles(const QzArray<KvGePlane>& planes) {
    std::vector<double> a;
    for (INT_PTR i = 0; i < planes.GetSize(); ++i) a.push_back(frontAngle(planes[i]));
    std::sort(a.begin(), a.end());
    return a;
}
} // namespace

// The walls under an arch: the arch facets over each wall cut it, and the front wall is filled
// up to the arch. Base points (0,0,0) and (2,0,0): a round arch 1.0 high is a half circle of
// radius 1; a compass arch springing at 0.5 and rising to 1.0 sweeps 106.26 degrees (radius 1.25).
struct ArchedWallTest : DormerRoofTest {
    KvDbObjectId wall(const KvGePoint3d& from, const KvGePoint3d& to) {
        auto* w = new QelDbWall;
        EXPECT_EQ(w->set(from, to, 0.24, 1.5), Korv::eOk);
        return add(w);
    }
    void fillArch(JnDbDormerData& data, ZevaDbDormer::DormerShape shape, unsigned short segments = 30) {
        fillGable(data, shape);
        data.roofData().setFrontElevation(1.0);
        data.roofData().setSideElevation(0.5);
        data.roofData().setFrontExtention(0.2); // the arch reaches out over the front wall
        data.roofData().setSegmentsNo(segments);
        KvArray<KvDbObjectId> ids;
        ids.append(wall(KvGePoint3d(0, 0, 0), KvGePoint3d(2, 0, 0)));
        ids.append(shape == ZevaDbDormer::kCompass ? wall(KvGePoint3d(0, 0, 0), KvGePoint3d(0, 1, 0)) : KvDbObjectId());
        ids.append(shape == ZevaDbDormer::kCompass ? wall(KvGePoint3d(2, 0, 0), KvGePoint3d(2, 1, 0)) : KvDbObjectId());
        data.setWallsId(ids);
    }
};

TEST_F(ArchedWallTest, TheFrontWallIsCutByEveryArchFacetOverIt) {
    struct Case {
        const char* name;
        ZevaDbDormer::DormerShape shape;
        unsigned short segments;
        int facets;           // round the full circle
        double first, second; // the springings, degrees in the front plane
    };
    // Half circles carry 2 x segmentsNo facets round the circle; 31 segments put a level facet at
    // the crown. The compass arch: 360 / 106.26 x 30 = 101.64, truncated.
    for (const Case& c : {Case{"round 30", ZevaDbDormer::kRound, 30, 60, 0, 180},
                          Case{"round 31", ZevaDbDormer::kRound, 31, 62, 0, 180},
                          Case{"compass", ZevaDbDormer::kCompass, 30, 101, 36.8699, 143.1301}}) {
        JnDbDormerData data;
        fillArch(data, c.shape, c.segments);
        QzArray<KvGePlane> planes;
        ASSERT_EQ(roofs.getDormerWallCuttingPlanes(data, 1, planes), Korv::eOk) << c.name;
        const std::vector<double> a = sortedFrontAngles(planes);
        ASSERT_GE(a.size(), 2u) << c.name;
        const double step = 360.0 / c.facets;
        for (size_t i = 1; i < a.size(); ++i) EXPECT_NEAR(a[i] - a[i - 1], step, 1e-6) << c.name << " " << i;
        // Every facet from springing to springing, none beyond: the first and last hold them.
        EXPECT_NEAR(a.front(), c.first, step / 2 + 1e-6) << c.name;
        EXPECT_NEAR(a.back(), c.second, step / 2 + 1e-6) << c.name;
        for (INT_PTR i = 0; i < planes.GetSize(); ++i) {
            EXPECT_GE(planes[i].normal().z, 0.0) << c.name << " out of the arch's underside, upward";
            EXPECT_NEAR(planes[i].normal().y, 0.0, 1e-9) << c.name;
        }
        if (c.segments == 31) {
            // The level crown facet, stepped over at the start of the walk, is still there.
            EXPECT_NEAR(a[a.size() / 2], 90.0, 1e-6);
            EXPECT_EQ(planes.GetSize(), 31);
        }
    }
}

TEST_F(ArchedWallTest, SideWallsAndAMissingSideWall) {
    // The compass's side walls, 0.24 thick on the base points: the facets over each, probed just
    // inside its faces at the middle of its length (x from -0.12 to 0.12 at the first side).
    JnDbDormerData compass;
    fillArch(compass, ZevaDbDormer::kCompass);
    const auto degrees = [](double x) { return std::acos((x - 1.0) / 1.25) * 180 / 3.141592653589793; };
    for (int side : {0, 2}) {
        QzArray<KvGePlane> planes;
        ASSERT_EQ(roofs.getDormerWallCuttingPlanes(compass, side, planes), Korv::eOk);
        const std::vector<double> a = sortedFrontAngles(planes);
        ASSERT_GE(a.size(), 2u) << side;
        const double step = 360.0 / 101;
        for (size_t i = 1; i < a.size(); ++i) EXPECT_NEAR(a[i] - a[i - 1], step, 1e-6) << side;
        // The first and last facets hold the arch over the wall's two faces.
        const double low = degrees(side == 0 ? 0.12 : 2.12), high = degrees(side == 0 ? -0.12 : 1.88);
        EXPECT_NEAR(a.front(), low, step / 2) << side;
        EXPECT_NEAR(a.back(), high, step / 2) << side;
    }
    // The round shape has no side walls: the probe runs from the springing half the dormer's length
    // toward the crown (the side's facets, none looking down).
    JnDbDormerData round;
    fillArch(round, ZevaDbDormer::kRound);
    QzArray<KvGePlane> planes;
    ASSERT_EQ(roofs.getDormerWallCuttingPlanes(round, 0, planes), Korv::eOk);
    for (INT_PTR i = 0; i < planes.GetSize(); ++i) EXPECT_GE(planes[i].normal().z, 0.0);
    // Without walls nothing is collected.
    round.setWallsId(KvArray<KvDbObjectId>());
    planes.RemoveAll();
    EXPECT_EQ(roofs.getDormerWallCuttingPlanes(round, 1, planes), Korv::eOk);
    EXPECT_EQ(planes.GetSize(), 0);
}

TEST_F(ArchedWallTest, TheFrontWallIsFilledUpToTheArch) {
    // The part of the arch's inner solid over the wall's footprint (2.0 long, 0.24 thick) above the
    // springing: the facetted half disc of radius 1, or the compass's segment of radius 1.25.
    const double pi = 3.141592653589793;
    const double halfDisc = 30 * 0.5 * std::sin(2 * pi / 60);
    const double angle = 2 * std::asin(1 / 1.25);
    const double segment = 1.25 * 1.25 * (angle - std::sin(angle)) / 2;
    struct Case {
        ZevaDbDormer::DormerShape shape;
        double area, bottom;
    };
    for (const Case& c : {Case{ZevaDbDormer::kRound, halfDisc, 0.0}, Case{ZevaDbDormer::kCompass, segment, 0.5}}) {
        JnDbDormerData data;
        fillArch(data, c.shape);
        Volumod::Body fill;
        ASSERT_EQ(roofs.getDormerFrontWallProjectToRoof(data, fill), Korv::eOk) << c.shape;
        EXPECT_TRUE(fill.isValid());
        EXPECT_NEAR(fill.volume(), c.area * 0.24, 2e-3 * c.area) << c.shape;
        EXPECT_NEAR(fill.interval().lower().z, c.bottom, 1e-9) << c.shape;
        EXPECT_LE(fill.interval().upper().z, 1.0 + 1e-9) << c.shape;
        EXPECT_NEAR(fill.interval().lower().y, -0.12, 1e-9) << c.shape;
        EXPECT_NEAR(fill.interval().upper().y, 0.12, 1e-9) << c.shape;

        // Added to the wall's own body; a wall the host will not open plainly (86) is read
        // through a transaction and gives the same.
        Volumod::Body wallBody = roofBox(0, -0.12, 0, 2, 0.12, 0.2);
        kvdbTestAnswerNextOpen(data.wallsId()[0], Korv::eAlreadyInDb);
        ASSERT_EQ(roofs.getDormerFrontWallProjectToRoof(data, wallBody), Korv::eOk) << c.shape;
        Volumod::Body expected = roofBox(0, -0.12, 0, 2, 0.12, 0.2);
        expected += fill;
        EXPECT_NEAR(wallBody.volume(), expected.volume(), 1e-9) << c.shape;

        // Any other status of the wall is the answer, and the body stays as it was.
        kvdbTestAnswerNextOpen(data.wallsId()[0], Korv::eWasErased);
        Volumod::Body untouched = roofBox(0, -0.12, 0, 2, 0.12, 0.2);
        EXPECT_EQ(roofs.getDormerFrontWallProjectToRoof(data, untouched), Korv::eWasErased);
        EXPECT_NEAR(untouched.volume(), 2 * 0.24 * 0.2, 1e-12);
    }
}

TEST_F(ArchedWallTest, FallLinesAndTheFaceListsFilter) {
    namespace zdr = zr::dormer_roof;
    const Volumod::Body cube = roofBox(0, 0, 0, 1, 1, 1);
    const Volumod::Body roof = masterRoof();
    struct Case {
        const char* name;
        const Volumod::Face* face;
        KvGePoint3d at, low, high;
        int status, count;
    };
    const KvGeVector3d along(1, 0, 0);
    const double top = 10 * kS;
    for (const Case& c : {
             Case{"no face", nullptr, {}, {}, {}, 3, 0},
             Case{"sloped: down and up its fall line",
                  faceOfNormal(roof, Volumod::Vector3d(0, -kS, kS)),
                  {1, 3, 3},
                  {1, 0, 0},
                  {1, top, top},
                  0,
                  2},
             Case{"level: along dir",
                  faceOfNormal(cube, Volumod::Vector3d(0, 0, 1)),
                  {0.5, 0.25, 1},
                  {0, 0.25, 1},
                  {1, 0.25, 1},
                  0,
                  2},
             Case{
                 "vertical: no fall line", faceOfNormal(cube, Volumod::Vector3d(1, 0, 0)), {1, 0.5, 0.5}, {}, {}, 2, 0},
         }) {
        KvGePoint3d low, high;
        int count = -1;
        EXPECT_EQ(static_cast<int>(zdr::fallLineCrossings(c.face, c.at, along, low, high, count)), c.status) << c.name;
        if (c.status != 0) continue;
        EXPECT_EQ(count, c.count) << c.name;
        if (low.x > high.x) std::swap(low, high); // a level face's two ends lie equally high
        EXPECT_TRUE(low.isEqualTo(c.low, KvGeTol(1e-9, 1e-9)))
            << c.name << " " << low.x << " " << low.y << " " << low.z;
        EXPECT_TRUE(high.isEqualTo(c.high, KvGeTol(1e-9, 1e-9))) << c.name;
    }

    // A list handed in comes back without its empty entries and faces looking down.
    Volumod::Body body = cube.copy();
    QzArray<Volumod::Face*> faces;
    Volumod::Face* up = faceOfNormal(body, Volumod::Vector3d(0, 0, 1));
    faces.Add(nullptr);
    faces.Add(faceOfNormal(body, Volumod::Vector3d(0, 0, -1)));
    faces.Add(up);
    JnDbDormerData data;
    data.setLength(0.4);
    ASSERT_EQ(zdr::collectWallCuttingFaces(body, KvDbObjectId(), along, KvGePoint3d(0.5, 0.5, 0), data, faces),
              Korv::eOk);
    ASSERT_EQ(faces.GetSize(), 1);
    EXPECT_EQ(faces[0], up);
    // Probes that miss the body: 3, the list untouched.
    EXPECT_EQ(zdr::collectWallCuttingFaces(body, KvDbObjectId(), along, KvGePoint3d(5, 5, 0), data, faces),
              Korv::eBadInput);
    EXPECT_EQ(faces.GetSize(), 1);
}

TEST_F(DormerRoofTest, PlacementStatuses) {
    KvGePoint3d top, bottom;
    JnDbDormerData trapezoid;
    fillGable(trapezoid, ZevaDbDormer::kTrapezoid);
    trapezoid.roofData().setSideElevation(1.2); // equal elevations: the sides have no rise
    EXPECT_EQ(static_cast<int>(roofs.getDormerTopBottomPoints(trapezoid, top, bottom, nullptr)), 10008);
    trapezoid.roofData().setFrontElevation(3.0); // and the side rise runs longer than the dormer
    trapezoid.roofData().setSideElevation(0.5);
    EXPECT_EQ(static_cast<int>(roofs.getDormerTopBottomPoints(trapezoid, top, bottom, nullptr)), 10015);

    JnDbDormerData shed;
    fillGable(shed, ZevaDbDormer::kShaded);
    shed.roofData().setFront1stAngle(0.5);
    shed.roofData().setFrontElevation(7.5); // above the roof's top
    EXPECT_EQ(static_cast<int>(roofs.getDormerTopBottomPoints(shed, top, bottom, nullptr)), 10017);
    shed.roofData().setFrontElevation(1.0);
    EXPECT_EQ(roofs.getDormerTopBottomPoints(shed, top, bottom, nullptr), Korv::eOk);

    // A shape outside the eight: nothing written, the body the enlarged box.
    JnDbDormerData other;
    fillGable(other);
    other.setShape(static_cast<ZevaDbDormer::DormerShape>(8));
    KvGePoint3d untouched(9, 9, 9), also(9, 9, 9);
    EXPECT_EQ(roofs.getDormerTopBottomPoints(other, untouched, also, nullptr), Korv::eOk);
    expectRoofPoint(untouched, 9, 9, 9);
    Volumod::Body body;
    EXPECT_EQ(roofs.getDormerRoofBody(other, body), Korv::eOk);
    const Volumod::Interval3d master = other.masterRoofBody().interval();
    EXPECT_NEAR(body.interval().lower().x, master.lower().x - 10000, 1e-3);
    EXPECT_NEAR(body.interval().upper().z, master.upper().z + 10000, 1e-3);
}

TEST_F(DormerRoofTest, BadInputGivesAStatusAndNoBody) {
    struct Case {
        const char* what;
        void (*spoil)(JnDbDormerData&);
    };
    const Case cases[] = {
        {"zero side angle", [](JnDbDormerData& d) { d.roofData().setSide1stAngle(0.0); }},
        {"zero front angle",
         [](JnDbDormerData& d) {
             d.setShape(ZevaDbDormer::kShaded);
             d.roofData().setFront1stAngle(0.0);
         }},
        {"coincident base points", [](JnDbDormerData& d) { d.setSecondPointTransf(d.firstPointTransf()); }},
        {"no master body", [](JnDbDormerData& d) { d.setMasterRoofBody(Volumod::Body()); }},
        {"no thickness", [](JnDbDormerData& d) { d.roofData().setThickness(0.0); }},
    };
    for (const Case& c : cases) {
        JnDbDormerData data;
        fillGable(data);
        c.spoil(data);
        Volumod::Body body;
        EXPECT_NE(roofs.getDormerRoofBody(data, body), Korv::eOk) << c.what;
        EXPECT_TRUE(finiteRoofBody(body)) << c.what;
        QelDbMassElem* roof = reinterpret_cast<QelDbMassElem*>(1);
        data.setState(JnDbDormerData::kRoofDataMod);
        EXPECT_NE(roofs.createEntity(data, roof), Korv::eOk) << c.what;
        EXPECT_EQ(roof, nullptr) << c.what;
    }
}

TEST_F(DormerRoofTest, CutBodyWithFacesVolumes) {
    const Volumod::Body cube = roofBox(0, 0, 0, 1, 1, 1);
    // Faces z = 0.5 facing up and down, z = 0.3 facing up and down.
    const Volumod::Body at05 = roofBox(-1, -1, -1, 2, 2, 0.5), at03 = roofBox(-1, -1, 0.3, 2, 2, 3);
    const Volumod::Body at05down = roofBox(-1, -1, 0.5, 2, 2, 3), at03up = roofBox(-1, -1, -1, 2, 2, 0.3);
    Volumod::Face* up05 = faceOfNormal(at05, Volumod::Vector3d(0, 0, 1));
    Volumod::Face* down03 = faceOfNormal(at03, Volumod::Vector3d(0, 0, -1));
    Volumod::Face* down05 = faceOfNormal(at05down, Volumod::Vector3d(0, 0, -1));
    Volumod::Face* up03 = faceOfNormal(at03up, Volumod::Vector3d(0, 0, 1));
    struct Case {
        const char* what;
        std::vector<Volumod::Face*> faces;
        double offset;
        int status;
        double volume;
    };
    const Case cases[] = {
        {"no faces", {}, 0.0, 3, 1.0},
        {"only nulls", {nullptr, nullptr}, 0.0, 3, 1.0},
        {"one face", {up05}, 0.0, 0, 0.5},
        {"one face and a null", {nullptr, up05}, 0.0, 0, 0.5},
        {"offset", {up05}, 0.1, 0, 0.6},
        {"a pair", {up05, down03}, 0.0, 0, 0.7},
        {"no pair", {down05, up03}, 0.0, 0, 0.3},
    };
    for (const Case& c : cases) {
        QzArray<Volumod::Face*> faces;
        for (Volumod::Face* f : c.faces) faces.Add(std::move(f));
        Volumod::Body body = cube.copy();
        EXPECT_EQ(static_cast<int>(roofs.cutBodyWithFaces(body, faces, c.offset, false)), c.status) << c.what;
        EXPECT_NEAR(body.volume(), c.volume, 1e-9) << c.what;
    }
    // With the check: a body reaching beyond the face seen across it is 10002, and still cut.
    const Volumod::Body slope = masterRoof();
    QzArray<Volumod::Face*> faces;
    faces.Add(faceOfNormal(slope, Volumod::Vector3d(0, -kS, kS)));
    Volumod::Body inside = roofBox(-1, 1, 1, 1, 2, 2);
    EXPECT_EQ(roofs.cutBodyWithFaces(inside, faces, 0.0, true), Korv::eOk);
    Volumod::Body beyond = roofBox(4, 1, 1, 7, 2, 2);
    EXPECT_EQ(static_cast<int>(roofs.cutBodyWithFaces(beyond, faces, 0.0, true)), 10002);
    EXPECT_LT(beyond.volume(), 3.0);
}

TEST_F(DormerRoofTest, TheRoofEntityHoldsTheGeneratedBodyInTheWorldAndItsAnchor) {
    JnDbDormerData data;
    fillGable(data);
    data.cellOrigin = KvGePoint3d(0.5, 0, 0);
    Volumod::Body generated;
    ASSERT_EQ(roofs.getDormerRoofBody(data, generated), Korv::eOk);
    QelDbMassElem* roof = nullptr;
    data.setState(JnDbDormerData::kRoofDataMod);
    ASSERT_EQ(roofs.createEntity(data, roof), Korv::eOk);
    ASSERT_NE(roof, nullptr);
    EXPECT_NE(roof->heldAnchor(), nullptr);
    Volumod::Body world;
    ASSERT_EQ(roof->bodyWorld(world), Korv::eOk);
    EXPECT_NEAR(world.volume(), generated.volume(), 1e-9);
    EXPECT_TRUE(world.interval().lower().isEqual(generated.interval().lower(), 1e-9));
    EXPECT_TRUE(world.interval().upper().isEqual(generated.interval().upper(), 1e-9));
    EXPECT_TRUE(roof->location().isEqualTo(KvGePoint3d(generated.interval(10 * Volumod::gEpsAbs).mid())));
    // Filed, the element takes its anchor over.
    KvDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
    KvDbObjectId id;
    ASSERT_EQ(ms->appendKvDbEntity(id, roof), Korv::eOk);
    ms->close();
    EXPECT_FALSE(roof->anchorId().isNull());
    EXPECT_EQ(roof->heldAnchor(), nullptr);
    // Nothing changed: no rebuild asked; with the roof bit clear, none either.
    data.setState(JnDbDormerData::kRoofDataMod);
    EXPECT_FALSE(roofs.applyEntityDataIsNeeded(roof, data));
    data.setState(0);
    EXPECT_FALSE(roofs.applyEntityDataIsNeeded(roof, data));
    roof->close();
}

TEST_F(DormerRoofTest, ArchedRoofsAreCurvedSlabsOfTheirSegments) {
    // A half-circle round dormer: the front 1.0 above the base of a dormer 2.0 long; its arch
    // carries segmentsNo facets, 60 round the full circle.
    JnDbDormerData round;
    fillGable(round, ZevaDbDormer::kRound);
    round.roofData().setFrontElevation(1.0);
    Volumod::Body body;
    ASSERT_EQ(roofs.getDormerRoofBody(round, body), Korv::eOk);
    EXPECT_TRUE(body.isValid());
    EXPECT_TRUE(finiteRoofBody(body));
    // The tube's cross-section: half the ring between radii 1 and 1.2, the arch's facets
    // (60 round the circle) cutting off a little.
    const double length = body.interval().upper().y - body.interval().lower().y;
    const double ring = 0.5 * (1.2 * 1.2 - 1.0) * 60 * std::sin(2 * 3.141592653589793 / 60) / 2;
    EXPECT_GT(body.volume(), 0.0);
    EXPECT_LT(body.volume(), ring * length + 1e-9);
    EXPECT_NEAR(body.interval().upper().z, 1.2, 1e-6);
    // Reversed base points give the same roof.
    JnDbDormerData reversed;
    fillGable(reversed, ZevaDbDormer::kRound);
    reversed.roofData().setFrontElevation(1.0);
    reversed.setFirstPointTransf(KvGePoint3d(0, 0, 0));
    reversed.setSecondPointTransf(KvGePoint3d(2, 0, 0));
    Volumod::Body other;
    ASSERT_EQ(roofs.getDormerRoofBody(reversed, other), Korv::eOk);
    EXPECT_NEAR(other.volume(), body.volume(), 1e-9);
    // Without walls the planes and the front-wall fill have nothing to do.
    QzArray<KvGePlane> planes;
    EXPECT_EQ(roofs.getDormerWallCuttingPlanes(round, 1, planes), Korv::eOk);
    EXPECT_EQ(planes.GetSize(), 0);

    // Collinear arc points (the front at the base) and no segments: a status, no body.
    for (auto spoil : {+[](JnDbDormerData& d) { d.roofData().setFrontElevation(0.0); },
                       +[](JnDbDormerData& d) { d.roofData().setSegmentsNo(0); }}) {
        JnDbDormerData bad;
        fillGable(bad, ZevaDbDormer::kRound);
        spoil(bad);
        Volumod::Body none;
        EXPECT_EQ(static_cast<int>(roofs.getDormerRoofBody(bad, none)), 10000);
    }

    // A compass dormer with square eaves and one whose eaves lie below the outer circle (the full
    // tube, shaped only by the roof faces, which it may outreach): a roof, or the coverage status,
    // never a body with non-finite points.
    for (double sideExtension : {0.0, 5.0}) {
        JnDbDormerData compass;
        fillGable(compass, ZevaDbDormer::kCompass);
        compass.roofData().setFrontElevation(1.0);
        compass.roofData().setSideElevation(0.5);
        compass.roofData().setSideExtention(sideExtension);
        compass.roofData().setFrontExtention(0.2); // the arch reaches out in front of its centre
        Volumod::Body tube;
        const int status = static_cast<int>(roofs.getDormerRoofBody(compass, tube));
        EXPECT_TRUE(status == 0 || status == 10002) << sideExtension << ": " << status;
        if (status == 0) {
            EXPECT_TRUE(tube.isValid());
        }
        EXPECT_TRUE(finiteRoofBody(tube));
    }
}

// Where the modeler refuses every way of uniting the pieces (four, each boolean tried twice), the
// union is taken as the whole less what no piece covers. Whole: x 0 .. 2, y 0 .. 1, z 2 .. 3,
// above the master roof's face z = y, so that the cut by the faces takes nothing. The pieces keep
// what lies above the planes z = 2.5 + 0.5 (x - 1) and z = 2.5 - 0.5 (x - 1), as the kept sides
// of a dormer roof: each the integral of 1 - 0.5 x over x 0 .. 2, 1.0. Nothing covers the prism
// under both planes, the triangle (0, 2) (2, 2) (1, 2.5) across y 0 .. 1, of volume 0.5. The
// union: volume 1.5, seven faces, area top 2 + the ends x = 0 and 2, 1 + 1, + the planes
// 2 x 1.118034 + the sides y = 0 and 1, 2 x 1.5 = 9.236068. A sheet left where the uncovered
// prism met the whole's faces (its bottom z = 2, its sides y = 0 and 1) would add faces of no
// thickness to the same volume. The same in site coordinates, turned a quarter about the middle.
// When the modeler refuses the last way too, the union is refused.
TEST_F(DormerRoofTest, TheUnionTakenAsTheWholeLessWhatNoPieceCovers) {
    JnDbDormerData data;
    fillGable(data);
    struct Case {
        const char* what;
        double x, turn;
        int refusals;
        bool built;
    };
    const Case cases[] = {
        {"every union refused", 0.0, 0.0, 8, true},
        {"every union refused, in site coordinates, turned", 2500000.0, kQuarter * 2, 8, true},
        {"the uncovered rest refused too", 0.0, 0.0, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Volumod::Line3d axis(Volumod::Point3d(1, 0.5, 0), Volumod::Vector3d(0, 0, 1));
        const auto place = [&](Volumod::Body b) {
            b.rotate(axis, c.turn);
            return b.translate(Volumod::Vector3d(c.x, 0, 0));
        };
        const auto kept = [&](double slope) {
            Volumod::Body b = roofBox(0, 0, 2, 2, 1, 3);
            b.section(Volumod::Plane(Volumod::Point3d(1, 0, 2.5), Volumod::Vector3d(slope, 0, -1)));
            return place(b);
        };
        const Volumod::Body whole = place(roofBox(0, 0, 2, 2, 1, 3));
        Volumod::Body a = kept(0.5), b = kept(-0.5);
        ASSERT_NEAR(a.volume(), 1.0, 1e-9);
        Volumod::testing::failNextBooleans(c.refusals);
        Volumod::Body body;
        const bool built = zr::dormer_roof::uniteAllOf(roofs, data, body, whole, {&a, &b});
        Volumod::testing::failNextBooleans(0);
        EXPECT_EQ(Volumod::testing::pendingBooleanFailures(), 0);
        ASSERT_EQ(built, c.built);
        if (!built) continue;
        ASSERT_TRUE(body.isValid(-1));
        EXPECT_NEAR(body.volume(), 1.5, 1e-6);
        double area = 0.0;
        for (const Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) area += f->area();
        EXPECT_NEAR(area, 9.236068, 1e-5);
        EXPECT_EQ(body.faceCount(), 7);
        EXPECT_NEAR(body.interval().low().x, c.x + (c.turn == 0.0 ? 0.0 : 0.5), 1e-6);
    }
}
