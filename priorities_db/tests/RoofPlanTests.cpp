// The German roof plan's geometry: the plan region of roof-like mass elements below the cut
// plane, with dormers and roof windows taken out.
#include <cmath>
#include <functional>

#include "PrioritiesTestUtil.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaBaseDbTesting/RoofModuleClasses.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaPrioritiesDb/JnDbRoofReprDataManager.h"
#include "kvdb/KvDbObject.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMaterialDef.h"
#include <set>
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelarch/QelDbMembers.h"
#include <array>
#include "qelarch/QelDoorDisplay.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzDbXdata.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "kvdb/resbuf.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDispComp.h"
#include "qeldisplay/QelDbDispPropsWallPlan.h"
#include "qelbase/KvGiClipBoundary.h"
#include "testkit/RecordingStream.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "volumod/Epsilon.h"
#include "volumod/Body.h"

namespace {

QelGeProfile rectProfile(double x0, double y0, double x1, double y1) {
    KvArray<KvGePoint2d> points;
    points.append(KvGePoint2d(x0, y0));
    points.append(KvGePoint2d(x1, y0));
    points.append(KvGePoint2d(x1, y1));
    points.append(KvGePoint2d(x0, y1));
    QelGeProfile p;
    EXPECT_EQ(p.appendRing(new QelGeRing(points)), Korv::eOk);
    return p;
}

// A mono-pitch roof shell over 10 x 8: underside z = 0.5 y, 0.3 thick.
Volumod::Body monoPitch() {
    const Volumod::Point3d section[] = {{0, 0, 0}, {0, 8, 4}, {0, 8, 4.3}, {0, 0, 0.3}};
    return Volumod::Body::extrusion(section, nullptr, 4, Volumod::Vector3d(10, 0, 0));
}

// A 10 x 8 x 3 block with a pocket from below (2..8 x 2..6 up to 2.5): cut at 1.0 the part
// over the pocket lies above the cut, a hole in the region below it.
Volumod::Body pocketBlock() {
    Volumod::Body block = Volumod::Body::box(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(10, 8, 3));
    Volumod::Body pocket = Volumod::Body::box(Volumod::Point3d(2, 2, -1), Volumod::Vector3d(6, 4, 3.5));
    return block.boolOper(pocket, Volumod::kBoolOperSubtract);
}

void extents(const QelGeProfile& p, double& x0, double& y0, double& x1, double& y1) {
    KvGePoint2d lo, hi;
    p.getExtents(lo, hi);
    x0 = lo.x;
    y0 = lo.y;
    x1 = hi.x;
    y1 = hi.y;
}

// "OVERHANG" in the object's extended data, as a real or as a 16-bit number.
void writeOverhang(KvDbDatabase* db, const KvDbObjectId& id, double value, bool asReal = true) {
    KvDbObjectPointer<KvDbObject> object(id, KvDb::kForWrite);
    ASSERT_EQ(object.openStatus(), Korv::eOk);
    (void)QzDbUtils::registerQZApp(db);
    resbuf* chain = QzDbXdata::createQzChain();
    if (asReal) (void)QzDbXdata::writeDouble(chain, L"OVERHANG", value);
    else (void)QzDbXdata::writeInt16(chain, L"OVERHANG", static_cast<short>(value));
    ASSERT_EQ(object->setXData(chain), Korv::eOk);
    QzDbXdata::killChain(chain);
}

// Marks a mass element as a composite roof made by the roof module.
void markCompositeRoof(const KvDbObjectId& id) {
    resbuf* chain = kvutBuildList(70, 0, 70, 0, 70, 19, 0);
    ASSERT_EQ(QzVoDRecordManager::instance().setXRecordAt(id, 0, chain, L"ZINTARELX2000_PROPS"), Korv::eOk);
    kvutRelRb(chain);
}

} // namespace

struct RoofPlanTest : PrioritiesTest {
    void SetUp() override {
        PrioritiesTest::SetUp();
        ASSERT_EQ(db->setInsunits(6), Korv::eOk); // metres
    }
    JnDbRoofReprDataMgrImp& rep() { return static_cast<JnDbRoofReprDataMgrImp&>(JnDbRoofReprDataManager::instance()); }
    void TearDown() override {
        // The service belongs to the process: leave it with its defaults for the next test.
        rep().setIgnoreDormers(true);
        rep().setIgnoreRoofWindows(true);
        PrioritiesTest::TearDown();
    }
    KvDbObjectId mass(const Volumod::Body& body, const KvGePoint3d& at = KvGePoint3d(0, 0, 0)) {
        auto* m = new QelDbMassElem();
        EXPECT_EQ(m->setBody(body), Korv::eOk);
        EXPECT_EQ(m->setLocation(at), Korv::eOk);
        return add(m);
    }
    KvDbObjectId box(double w, double d, double h) {
        auto* m = new QelDbMassElem();
        EXPECT_EQ(m->setBox(w, d, h), Korv::eOk);
        return add(m);
    }
    // Writes the object's record with the cut height and loads it into the service, as every
    // caller does before it computes.
    void load(const KvDbObjectId& id, double cutHeight) {
        KvDbObjectIdArray ids;
        ids.append(id);
        ZevaDbDispPropsGermanRoofPlan props;
        ASSERT_EQ(rep().writeRoofRepData(ids, cutHeight, &props), Korv::eOk);
        KvDbObjectPointer<KvDbObject> object(id, KvDb::kForRead);
        ASSERT_EQ(rep().loadRoofRepData(object.object(), &props), Korv::eOk);
        ASSERT_DOUBLE_EQ(rep().cutHeight(), cutHeight);
    }
    Korv::ErrorStatus outline(const KvDbObjectId& id, double cutHeight, QelGeProfile& out, bool raw = false) {
        load(id, cutHeight);
        KvDbObjectPointer<QelDbMassElem> m(id, KvDb::kForRead);
        EXPECT_EQ(m.openStatus(), Korv::eOk);
        return rep().computeRoofOutline(m.object(), out, false, raw);
    }
};

TEST_F(RoofPlanTest, TheOutlineIsTheRegionBelowTheCut) {
    struct Case {
        const char* what;
        Volumod::Body body;
        double cut, area;
        int rings;
        double y0, y1;
    };
    const Case cases[] = {
        {"a block wholly below the cut", Volumod::Body::box({0, 0, 0}, {10, 8, 3}), 5.0, 80.0, 1, 0.0, 8.0},
        {"a negative cut height with nothing above it", Volumod::Body::box({0, 0, 0}, {10, 8, 3}), -1.0, 0.0, 0, 0.0,
         0.0},
        {"a mono-pitch shell keeps the strip under the cut", monoPitch(), 2.0, 40.0, 1, 0.0, 4.0},
        {"the part over a pocket becomes a hole", pocketBlock(), 1.0, 56.0, 2, 0.0, 8.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QelGeProfile out;
        ASSERT_EQ(outline(mass(c.body), c.cut, out), Korv::eOk);
        EXPECT_EQ(out.numRings(), c.rings);
        EXPECT_NEAR(out.area(), c.area, 1e-6);
        if (c.rings == 0) continue;
        double x0, y0, x1, y1;
        extents(out, x0, y0, x1, y1);
        EXPECT_NEAR(x0, 0.0, 1e-9);
        EXPECT_NEAR(x1, 10.0, 1e-9);
        EXPECT_NEAR(y0, c.y0, 1e-9);
        EXPECT_NEAR(y1, c.y1, 1e-9);
    }
}

TEST_F(RoofPlanTest, RawRingsGiveTheAboveCutRingBesideTheOutlineInDrawingCoordinates) {
    QelGeProfile out;
    ASSERT_EQ(outline(mass(monoPitch(), KvGePoint3d(100, 50, 0)), 2.0, out, true), Korv::eOk);
    ASSERT_EQ(out.numRings(), 2);
    const QelGeRing* above = out.ringAt(0);
    const QelGeRing* whole = out.ringAt(1);
    EXPECT_NEAR(above->area(), -40.0, 1e-6) << "clockwise";
    EXPECT_NEAR(whole->area(), 80.0, 1e-6);
    KvGePoint2d lo, hi;
    above->getExtents(lo, hi);
    EXPECT_NEAR(lo.y, 54.0, 1e-9);
    EXPECT_NEAR(hi.y, 58.0, 1e-9);
    EXPECT_NEAR(lo.x, 100.0, 1e-9);
}

TEST_F(RoofPlanTest, BadObjectsAndEmptyBodiesGiveTheirStatusAndNoProfile) {
    QelGeProfile out = rectProfile(0, 0, 1, 1);
    EXPECT_EQ(rep().computeRoofOutline(nullptr, out, false, false), Korv::eBadInput);
    EXPECT_EQ(out.numRings(), 1) << "untouched for no object";

    // An element whose body query gives a null body.
    struct NullBody : QelDbMassElem {
        Korv::ErrorStatus bodyLocal(Volumod::Body& body) const override {
            body.init(true);
            return Korv::eOk;
        }
    } nullBody;
    EXPECT_EQ(rep().computeRoofOutline(&nullBody, out, false, false), Korv::eModelerFailed);

    // A volume of 1e-6 counts as empty: nothing is computed.
    QelGeProfile none;
    ASSERT_EQ(outline(mass(Volumod::Body::box({0, 0, 0}, {0.01, 0.01, 0.01})), 5.0, none), Korv::eOk);
    EXPECT_TRUE(none.isEmpty());
}

// The roof module's answers about the objects on the roof.
struct RoofPlanWithRoofModule : RoofPlanTest {
    testkit::RoofModuleClasses classes;
    testkit::RoofDouble roof;
    std::unique_ptr<testkit::AttachedService<ZevaIfDormex>> attached;
    /// The material "Brick", whose display properties' plan line has colour 4.
    KvDbObjectId addBrickWithPlanLineColour4() {
        auto* materialProps = new QelDbDispPropsMaterial;
        auto* planLine = new QelDispCompEnt(L"Plan Linework");
        EXPECT_EQ(planLine->setColorIndex(4), Korv::eOk);
        EXPECT_EQ(materialProps->appendComponent(planLine), Korv::eOk);
        return addMaterial(L"Brick", materialProps);
    }
    void SetUp() override {
        RoofPlanTest::SetUp();
        attached.reset(new testkit::AttachedService<ZevaIfDormex>(L"ZevaDbVarsRoof", &roof));
    }
    void TearDown() override {
        attached.reset();
        RoofPlanTest::TearDown();
    }
    KvDbObjectId roofWindow(const KvDbObjectId& on, const QelGeProfile& opening) {
        const KvDbObjectId id = add(new testkit::ZevaDbRoofWindow());
        roof.windowsOfRoof[on].push_back(id);
        roof.openingOutlines[id] = opening;
        return id;
    }
    // A dormer along +x from `at`, `length` long and `width` wide, with its roof.
    KvDbObjectId dormer(const KvDbObjectId& on, const KvGePoint3d& at, double length, double width,
                        const KvDbObjectId& dormerRoof) {
        auto* d = new testkit::ZevaDbDormer();
        EXPECT_EQ(d->setLocation(at), Korv::eOk);
        EXPECT_EQ(d->setExtent(QelDbLayoutGrid2d::kXAxis, length), Korv::eOk);
        EXPECT_EQ(d->setExtent(QelDbLayoutGrid2d::kYAxis, width), Korv::eOk);
        const KvDbObjectId id = add(d);
        roof.dormersOfRoof[on].push_back(id);
        roof.dormerRoofIds[id] = dormerRoof;
        roof.dormerRoofs.insert(dormerRoof);
        roof.masterRoofs[dormerRoof] = on;
        return id;
    }
};

TEST_F(RoofPlanWithRoofModule, RoofWindowOpeningsAreCutOutUnlessDemolishedOrIgnored) {
    const KvDbObjectId block = mass(Volumod::Body::box({0, 0, 0}, {10, 8, 3}));
    const KvDbObjectId window = roofWindow(block, rectProfile(1, 1, 2, 3));
    QelGeProfile out;
    ASSERT_EQ(outline(block, 5.0, out), Korv::eOk);
    EXPECT_NEAR(out.area(), 80.0, 1e-6) << "ignored by default";

    rep().setIgnoreRoofWindows(false);
    ASSERT_EQ(outline(block, 5.0, out), Korv::eOk);
    EXPECT_NEAR(out.area(), 78.0, 1e-6);
    EXPECT_EQ(out.pointLocation(KvGePoint2d(1.5, 2)), QelGeProfile::kOutside);

    testkit::RefurbishDouble refurbish;
    testkit::AttachedService<ZevaIfRefurbish> withRefurbish(L"ZevaDbVarsRenovation", &refurbish);
    refurbish.classifications[window] = 0; // demolished
    ASSERT_EQ(outline(block, 5.0, out), Korv::eOk);
    EXPECT_NEAR(out.area(), 80.0, 1e-6);
    refurbish.classifications[window] = 2;
    ASSERT_EQ(outline(block, 5.0, out), Korv::eOk);
    EXPECT_NEAR(out.area(), 78.0, 1e-6);
}

TEST_F(RoofPlanWithRoofModule, ADormerTakesOutItsRoofAndItsRegionUpToTheCutLine) {
    // The block's region below the cut at 1.0 has the hole 2..8 x 2..6; the dormer stands at
    // x 4..6 from the eave to y 3, its roof 1.0 thick at 0.5, its walls reach y 1.5 only.
    // (the wall pieces beside the roof are 0.2 and 0.1 wide)
    const KvDbObjectId block = mass(pocketBlock());
    auto* dormerRoof = new QelDbMassElem();
    ASSERT_EQ(dormerRoof->setBox(2, 3, 1), Korv::eOk);
    ASSERT_EQ(dormerRoof->setLocation(KvGePoint3d(4, 0, 0.5)), Korv::eOk);
    const KvDbObjectId roofId = add(dormerRoof);
    const KvDbObjectId d = dormer(block, KvGePoint3d(4, 0, 0), 2, 3, roofId);
    roof.dormerWallOutlines[d] = rectProfile(3.8, 0, 6.1, 1.5);

    QelGeProfile plain;
    ASSERT_EQ(outline(block, 1.0, plain), Korv::eOk);
    EXPECT_NEAR(plain.area(), 56.0, 1e-6) << "dormers are ignored by default";

    rep().setIgnoreDormers(false);
    QelGeProfile out;
    ASSERT_EQ(outline(block, 1.0, out), Korv::eOk);
    // Less the dormer roof's 2 x 2 below the hole and the larger wall piece, 3.8..4 x 0..2,
    // drawn out from y 1.5 onto the cut line y 2.
    EXPECT_NEAR(out.area(), 56.0 - 4.0 - 0.4, 1e-6);
    EXPECT_EQ(out.pointLocation(KvGePoint2d(5, 1)), QelGeProfile::kOutside);
    EXPECT_EQ(out.pointLocation(KvGePoint2d(3.9, 1.8)), QelGeProfile::kOutside);
    EXPECT_EQ(out.pointLocation(KvGePoint2d(3.9, 2.5)), QelGeProfile::kOutside) << "the hole stays";
    EXPECT_EQ(out.pointLocation(KvGePoint2d(6.05, 1)), QelGeProfile::kInside) << "only the largest piece";
    // The dormer roof's computation changed the switches only for its call.
    EXPECT_DOUBLE_EQ(rep().cutHeight(), 1.0);
    EXPECT_FALSE(rep().elevationFromSlab());
    EXPECT_TRUE(rep().ignoresRoofWindows());
    rep().setIgnoreRoofWindows(false);
    ASSERT_EQ(outline(block, 1.0, out), Korv::eOk);
    EXPECT_FALSE(rep().ignoresRoofWindows());
    EXPECT_FALSE(rep().ignoresDormers());
}

namespace {
// A mono-pitch roof over 10 x 8 rising from its eave at `slope`, the eave at 2.5: the outline
// edge y = 0 (edge 0) or y = 8 (edge 2).
QelDbRoof* monoPitchRoof(double slope, int eaveEdge = 0) {
    auto* r = new QelDbRoof();
    std::vector<QelRoofEdge> edges(4);
    for (int i = 0; i < 4; ++i) edges[i].gable = i != eaveEdge;
    edges[eaveEdge].slope = slope;
    EXPECT_EQ(r->set({{0, 0}, {10, 0}, {10, 8}, {0, 8}}, edges, 2.5), Korv::eOk);
    return r;
}
constexpr double kQuarterPi = 0.7853981633974483;
} // namespace

TEST_F(RoofPlanTest, FaceRingsAreThePartsOfTheFacesBelowTheCutAndStartWithTheCutEdge) {
    const KvDbObjectId plain = add(monoPitchRoof(kQuarterPi));
    auto* vertical = monoPitchRoof(kQuarterPi);
    ASSERT_EQ(vertical->setThickness(0.3), Korv::eOk);
    ASSERT_EQ(vertical->setThicknessMode(1), Korv::eOk);
    const KvDbObjectId measuredVertically = add(vertical);
    struct Case {
        const char* what;
        KvDbObjectId roof;
        double cut;
        int rings;
        double area, firstSegment;
    };
    const Case cases[] = {
        {"crossed by the cut", plain, 1.0, 1, 10.0, 10.0},
        {"thickness measured vertically raises the cut by t / cos(slope)", measuredVertically, 1.0, 1,
         10.0 * (1.0 + 0.3 * std::sqrt(2.0)), 10.0},
        {"wholly below the cut: the face with a tiny first segment", plain, 20.0, 1, 80.0, 5e-7},
        {"wholly above the cut", plain, -1.0, 0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(c.roof, c.cut);
        KvDbObjectPointer<QelDbRoof> roof(c.roof, KvDb::kForRead);
        QelGeProfile rings;
        ASSERT_EQ(rep().computeRoofPlanLines(roof.object(), rings, false), Korv::eOk);
        ASSERT_EQ(rings.numRings(), c.rings);
        if (c.rings == 0) continue;
        EXPECT_NEAR(rings.area(), c.area, 1e-5);
        EXPECT_NEAR(rings.ringAt(0)->segmentAt(0)->length(), c.firstSegment, 1e-9);
    }
    QelGeProfile none;
    EXPECT_EQ(rep().computeRoofPlanLines(nullptr, none, false), Korv::eBadInput);
}

TEST_F(RoofPlanWithRoofModule, FaceRingsLoseRoofWindowOpeningsOnlyWithDormersTakenIntoAccount) {
    const KvDbObjectId id = add(monoPitchRoof(kQuarterPi));
    (void)roofWindow(id, rectProfile(4, 0.2, 5, 0.6));
    rep().setIgnoreRoofWindows(false); // not what the face rings read
    const auto rings = [&] {
        load(id, 1.0);
        KvDbObjectPointer<QelDbRoof> roof(id, KvDb::kForRead);
        QelGeProfile out;
        EXPECT_EQ(rep().computeRoofPlanLines(roof.object(), out, false), Korv::eOk);
        return out;
    };
    QelGeProfile out = rings();
    EXPECT_NEAR(out.area(), 10.0, 1e-6) << "dormers ignored: roof windows too";
    rep().setIgnoreDormers(false);
    out = rings();
    ASSERT_EQ(out.numRings(), 2) << "the opening as a hole";
    EXPECT_NEAR(out.area(), 9.6, 1e-6);
    EXPECT_NEAR(out.ringAt(0)->segmentAt(0)->length(), 10.0, 1e-9) << "still the cut edge first";
}

TEST_F(RoofPlanWithRoofModule, EveryPieceOfAFaceSplitByRoofWindowsStartsWithItsCutEdge) {
    // The face rises from the eave y = 8; below the cut lies 10 x 1 with its cut edge at y = 7.
    // The first window splits it into x 0..3 and 4..10, the next two take a notch out of each
    // piece from its cut edge, the last a hole out of the right piece. Each window's pieces keep
    // the face's cut edge first, whichever ring they were.
    const KvDbObjectId id = add(monoPitchRoof(kQuarterPi, 2));
    (void)roofWindow(id, rectProfile(3, 6, 4, 9));
    (void)roofWindow(id, rectProfile(1, 6, 2, 7.5));
    (void)roofWindow(id, rectProfile(6, 6, 7, 7.5));
    (void)roofWindow(id, rectProfile(8.5, 7.4, 9.5, 7.8));
    rep().setIgnoreDormers(false);
    load(id, 1.0);
    KvDbObjectPointer<QelDbRoof> roof(id, KvDb::kForRead);
    QelGeProfile out;
    ASSERT_EQ(rep().computeRoofPlanLines(roof.object(), out, false), Korv::eOk);
    EXPECT_NEAR(out.area(), 10.0 - 1.0 - 0.5 - 0.5 - 0.4, 1e-6);
    int areas = 0;
    for (int i = 0; i < out.numRings(); ++i) {
        const QelGeRing& ring = *out.ringAt(i);
        if (ring.isClockwise()) continue; // the hole has no cut edge
        ++areas;
        SCOPED_TRACE(i);
        const QelGeSegment2d& first = *ring.segmentAt(0);
        EXPECT_TRUE(first.isLine());
        EXPECT_NEAR(first.startPoint().y, 7.0, 1e-9);
        EXPECT_NEAR(first.endPoint().y, 7.0, 1e-9);
    }
    EXPECT_EQ(areas, 2);
}

TEST(RoofBaseHeightTest, OnlyFacesFlatterThanARightAngleCount) {
    const auto face = [](double slope, double z) {
        std::vector<KvGePoint3d> loop = {{0, 0, z}, {1, 0, z}, {1, 1, z + 1}};
        const QelRoofSection section(KvGeVector3d(0, 0, 1), -z, slope, loop, {false, false, false});
        return QelRoofFaceGeometry(0, {{0, 0}, {1, 0}, {1, 1}}, section, section);
    };
    const double right = 1.5707963267948966;
    struct Case {
        const char* what;
        std::vector<QelRoofFaceGeometry> faces;
        double base;
    } cases[] = {
        {"the lowest of the sloped faces", {face(0.5, 3.0), face(0.7, 2.5)}, 2.5},
        {"a face at a right angle does not count", {face(right, 0.0), face(0.5, 2.5)}, 2.5},
        {"every face at a right angle or steeper", {face(right, 0.0), face(right + 0.1, 1.0)}, 1e100},
        {"no faces", {}, 1e100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(JnDbRoofReprDataMgrImp::roofBaseHeight(c.faces), c.base);
    }
}

namespace {
// A roof slab 10 x 8 (own x, y), 0.3 thick, tilted 30 degrees about x with its low edge at z 2;
// optionally with a hole 4..6 x 0.5..1.5.
QelDbRoofSlab* tiltedSlab(bool withHole) {
    auto* s = new QelDbRoofSlab();
    QelGeProfile outline = rectProfile(0, 0, 10, 8);
    if (withHole) {
        QelGeProfile hole = rectProfile(4, 0.5, 6, 1.5);
        hole.reverse();
        outline.appendRings(hole);
    }
    EXPECT_EQ(s->setOutline(outline), Korv::eOk);
    EXPECT_EQ(s->setThickness(0.3), Korv::eOk);
    KvGeMatrix3d ecs = KvGeMatrix3d::rotation(0.5235987755982988, KvGeVector3d::kXAxis);
    ecs = KvGeMatrix3d::translation(KvGeVector3d(0, 0, 2)) * ecs;
    EXPECT_EQ(s->setEcs(ecs), Korv::eOk);
    return s;
}
const double kCos30 = std::sqrt(3.0) / 2;
} // namespace

struct RoofSlabLinesTest : RoofPlanTest {
    void overhang(const KvDbObjectId& id, double value, bool asReal) { writeOverhang(db.get(), id, value, asReal); }
    Korv::ErrorStatus lines(const KvDbObjectId& id, double cutHeight, QelGeProfile& region, KvGeLineSeg3d& eave) {
        load(id, cutHeight);
        KvDbObjectPointer<QelDbRoofSlab> slab(id, KvDb::kForRead);
        return rep().computeRoofSlabPlanLines(slab.object(), region, eave, false);
    }
};

TEST_F(RoofSlabLinesTest, TheRegionBelowTheCutFollowsTheOverhangAndTheHoles) {
    // Below the cut: the underside up to where it reaches the cut elevation, and the low edge's
    // face (leaning out by 0.15 in plan).
    const auto below = [](double cutElevation) { return 10.0 * ((cutElevation - 2.0) / 0.5 * kCos30 + 0.15); };
    const KvDbObjectId plain = add(tiltedSlab(false));
    const KvDbObjectId real = add(tiltedSlab(false));
    overhang(real, 0.3, true);
    const KvDbObjectId wrongCode = add(tiltedSlab(false));
    overhang(wrongCode, 3, false);
    const KvDbObjectId holed = add(tiltedSlab(true));
    // The hole prism seen from above: 2 wide, its 1.0 slope run plus its leaning 0.15.
    const double holeInPlan = 2.0 * (kCos30 + 0.15);
    struct Case {
        const char* what;
        KvDbObjectId slab;
        bool ignoreDormers;
        double area;
    } cases[] = {
        {"cut at location plus cut height", plain, true, below(3.0)},
        {"the overhang raises the cut", real, true, below(3.3)},
        {"an overhang of another type reads 0", wrongCode, true, below(3.0)},
        {"holes ignored with the dormers", holed, true, below(3.0)},
        {"holes taken out", holed, false, below(3.0) - holeInPlan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rep().setIgnoreDormers(c.ignoreDormers);
        QelGeProfile region;
        KvGeLineSeg3d eave{KvGePoint3d(), KvGePoint3d()};
        ASSERT_EQ(lines(c.slab, 1.0, region, eave), Korv::eOk);
        EXPECT_NEAR(region.area(), c.area, 1e-6);
    }
}

TEST_F(RoofSlabLinesTest, TheEaveCutLineIsWhereTheCutCrossesTheUndersideOrAFallback) {
    const KvDbObjectId id = add(tiltedSlab(false));
    const double y = 2.0 * kCos30;
    QelGeProfile region;
    KvGeLineSeg3d made{KvGePoint3d(), KvGePoint3d()};
    ASSERT_EQ(lines(id, 1.0, region, made), Korv::eOk);
    EXPECT_NEAR(made.length(), 10.0, 1e-9);
    EXPECT_NEAR(made.startPoint().y, y, 1e-9);
    EXPECT_NEAR(made.startPoint().z, 3.0, 1e-9);

    KvGeLineSeg3d passed(KvGePoint3d(4, y, 3), KvGePoint3d(6, y, 3));
    ASSERT_EQ(lines(id, 1.0, region, passed), Korv::eOk);
    EXPECT_NEAR(passed.length(), 10.0, 1e-9) << "extended over every crossing point";
    EXPECT_NEAR(std::min(passed.startPoint().x, passed.endPoint().x), 0.0, 1e-9);
    EXPECT_LT(passed.startPoint().x, passed.endPoint().x) << "its direction kept";

    KvGeLineSeg3d fallback{KvGePoint3d(), KvGePoint3d()};
    ASSERT_EQ(lines(id, -5.0, region, fallback), Korv::eOk);
    EXPECT_TRUE(region.isEmpty()) << "wholly above the cut";
    EXPECT_NEAR(fallback.length(), 1e-6, 1e-12);
}

TEST_F(RoofSlabLinesTest, ANullSlabOrOneWithoutBodyGivesItsStatus) {
    QelGeProfile region = rectProfile(0, 0, 1, 1);
    KvGeLineSeg3d eave(KvGePoint3d(1, 2, 3), KvGePoint3d(4, 5, 6));
    EXPECT_EQ(rep().computeRoofSlabPlanLines(nullptr, region, eave, false), Korv::eBadInput);
    EXPECT_EQ(region.numRings(), 1) << "outputs untouched";
    QelDbRoofSlab empty;
    EXPECT_EQ(rep().computeRoofSlabPlanLines(&empty, region, eave, false), Korv::eBadInput);
    EXPECT_TRUE(region.isEmpty()) << "the output exists and is empty";
    EXPECT_NEAR(eave.length(), std::sqrt(27.0), 1e-12) << "the line untouched";

    // A slab whose body query succeeds with a null body.
    struct NullBody : QelDbRoofSlab {
        Korv::ErrorStatus bodyLocal(Volumod::Body& body) const override {
            body.init(true);
            return Korv::eOk;
        }
    } nullBody;
    region = rectProfile(0, 0, 1, 1);
    EXPECT_EQ(rep().computeRoofSlabPlanLines(&nullBody, region, eave, false), Korv::eModelerFailed);
    EXPECT_TRUE(region.isEmpty()) << "the output exists and is empty";
    EXPECT_NEAR(eave.length(), std::sqrt(27.0), 1e-12) << "the line untouched";
}

// The drawing of the German roof plan into a recording stream.
struct RoofPlanDrawingTest : RoofPlanWithRoofModule {
    QelDbDispRep rep0;
    testkit::RecordingStream stream;
    void compositeRoof(const KvDbObjectId& id) { markCompositeRoof(id); }
    // Writes the record with the cut height and hatch orientation.
    void record(const KvDbObjectId& id, double cutHeight, bool oriented = true) {
        KvDbObjectIdArray ids;
        ids.append(id);
        ZevaDbDispPropsGermanRoofPlan props;
        (void)props.setToStandard(db.get());
        (void)props.roofHatchProps()->setIsOrientedToObject(oriented);
        ASSERT_EQ(rep().writeRoofRepData(ids, cutHeight, &props), Korv::eOk);
    }
    template <class T, class Draw>
    void draw(const KvDbObjectId& id, Draw d) {
        stream.clear();
        KvDbObjectPointer<T> object(id, KvDb::kForRead);
        ASSERT_EQ(object.openStatus(), Korv::eOk);
        d(object.object());
        EXPECT_EQ(stream.stackDepth(), 0) << "every component ended";
        EXPECT_TRUE(rep().ignoresDormers());
    }
    std::vector<testkit::RecordedPrimitive> lines() const { return stream.ofKind("line"); }
    std::vector<testkit::RecordedPrimitive> hatches() const { return stream.ofKind("hatch"); }
};

TEST_F(RoofPlanDrawingTest, ARoofSlabDrawsItsContourAndItsHatchAlongTheEave) {
    const KvDbObjectId up = add(tiltedSlab(false));
    auto* turned = tiltedSlab(false);
    // The same slab turned half round about z: its eave line runs the other way.
    ASSERT_EQ(turned->setEcs(KvGeMatrix3d::rotation(3.141592653589793, KvGeVector3d::kZAxis) * turned->getEcs()),
              Korv::eOk);
    const KvDbObjectId down = add(turned);
    double angles[2] = {0, 0};
    int i = 0;
    for (const KvDbObjectId& id : {up, down}) {
        record(id, 1.0);
        draw<QelDbRoofSlab>(id, [&](QelDbRoofSlab* s) { rep().drawRoofSlabPlan(s, &rep0, &stream); });
        const auto drawnLines = lines();
        const auto drawnHatches = hatches();
        ASSERT_EQ(drawnHatches.size(), 1u);
        ASSERT_FALSE(drawnLines.empty());
        // The contour goes with its component, the hatch with the other one.
        for (const auto& l : drawnLines) EXPECT_NE(l.dispComp, nullptr);
        EXPECT_NE(drawnLines[0].dispComp, drawnHatches[0].dispComp);
        EXPECT_TRUE(drawnHatches[0].oriented);
        angles[i++] = drawnHatches[0].angle;
    }
    EXPECT_NEAR(std::fabs(std::remainder(angles[1] - angles[0], 2 * 3.141592653589793)), 3.141592653589793, 1e-9);
}

TEST_F(RoofPlanDrawingTest, ACompositeRoofWithoutAboveCutRingsHatchesEveryFaceRingAndDrawsNoContour) {
    const KvDbObjectId block = mass(Volumod::Body::box({0, 0, 0}, {10, 8, 3}));
    compositeRoof(block);
    record(block, 5.0);
    draw<QelDbMassElem>(block, [&](QelDbMassElem* m) { rep().drawComplexRoofPlan(m, &rep0, &stream); });
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(hatches().size(), 1u);
    EXPECT_TRUE(rep().ignoresRoofWindows());

    // Not a composite roof: nothing, and the switches are not touched.
    const KvDbObjectId plainBlock = mass(Volumod::Body::box({0, 0, 0}, {10, 8, 3}));
    record(plainBlock, 5.0);
    rep().setIgnoreDormers(false);
    stream.clear();
    {
        KvDbObjectPointer<QelDbMassElem> m(plainBlock, KvDb::kForRead);
        rep().drawComplexRoofPlan(m.object(), &rep0, &stream);
    }
    EXPECT_TRUE(stream.primitives.empty());
    EXPECT_FALSE(rep().ignoresDormers());
}

TEST_F(RoofPlanDrawingTest, ARoofDrawsItsFaceRingsUnlessTheDrawingHidesRoofHatching) {
    const KvDbObjectId id = add(monoPitchRoof(kQuarterPi));
    record(id, 1.0);
    draw<QelDbRoof>(id, [&](QelDbRoof* r) { rep().drawRoofPlan(r, &rep0, &stream); });
    EXPECT_FALSE(lines().empty());
    ASSERT_EQ(hatches().size(), 1u);
    EXPECT_NEAR(std::sin(hatches()[0].angle), 0.0, 1e-9) << "along the cut edge";

    QelDbVarsDwgSetup* setup = nullptr;
    ASSERT_EQ(QelDbVarsDwgSetup::open(db.get(), setup, KvDb::kForWrite), Korv::eOk);
    setup->setHideRoofPlanHatching(true);
    setup->close();
    draw<QelDbRoof>(id, [&](QelDbRoof* r) { rep().drawRoofPlan(r, &rep0, &stream); });
    EXPECT_TRUE(stream.primitives.empty());
}

// A hip roof over 0..10 x 0..8, every edge at 45 degrees from its plate at z 2.5, cut 1.0 above
// the plate: each face keeps the band within 1.0 of its eave (the cut lies 1.0 inwards, since the
// face rises 1.0 per 1.0). The contour takes of each band only the segments inside the roof's
// edge outline and outside every other band: the eave segments lie on the outline and the hip
// segments on the neighbouring band, so the four cut edges are left, the rectangle 1..9 x 1..7.
// A cut at 5.0 lies above the ridge (which rises 4.0, half the width): every face lies below it
// whole and nothing is left to draw as contour.
TEST_F(RoofPlanDrawingTest, AHipRoofsContourIsItsFourCutEdges) {
    auto* hip = new QelDbRoof();
    std::vector<QelRoofEdge> edges(4);
    for (QelRoofEdge& e : edges) {
        e.gable = false;
        e.slope = kQuarterPi;
    }
    ASSERT_EQ(hip->set({{0, 0}, {10, 0}, {10, 8}, {0, 8}}, edges, 2.5), Korv::eOk);
    const KvDbObjectId id = add(hip);
    record(id, 1.0);
    draw<QelDbRoof>(id, [&](QelDbRoof* r) { rep().drawRoofPlan(r, &rep0, &stream); });
    const auto drawn = lines();
    ASSERT_EQ(drawn.size(), 4u);
    const KvGePoint2d corners[] = {{1, 1}, {9, 1}, {9, 7}, {1, 7}};
    for (int side = 0; side < 4; ++side) {
        const KvGePoint2d a = corners[side], b = corners[(side + 1) % 4];
        int found = 0;
        for (const auto& l : drawn) {
            const KvGePoint2d p(l.points[0].x, l.points[0].y), q(l.points[1].x, l.points[1].y);
            if ((p.isEqualTo(a) && q.isEqualTo(b)) || (p.isEqualTo(b) && q.isEqualTo(a))) ++found;
        }
        EXPECT_EQ(found, 1) << "the cut edge from (" << a.x << ", " << a.y << ") to (" << b.x << ", " << b.y << ")";
    }
    record(id, 5.0);
    draw<QelDbRoof>(id, [&](QelDbRoof* r) { rep().drawRoofPlan(r, &rep0, &stream); });
    EXPECT_TRUE(lines().empty()) << "no cut edge";
    EXPECT_EQ(hatches().size(), 4u) << "the four faces hatched whole";
}

TEST_F(RoofPlanDrawingTest, ACompositeRoofFaceRingKeepsItsHatchWhereTheAboveCutPartBarelyTouchesIt) {
    // A pocket of 1e-3 x 1e-4 under the roof: the above-cut region takes 1e-7 of the face ring.
    Volumod::Body block = Volumod::Body::box(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(10, 8, 3));
    Volumod::Body pocket = Volumod::Body::box(Volumod::Point3d(5, 4, -1), Volumod::Vector3d(1e-3, 1e-4, 3.5));
    const KvDbObjectId barely = mass(block.boolOper(pocket, Volumod::kBoolOperSubtract));
    const KvDbObjectId large = mass(pocketBlock());
    for (const KvDbObjectId& id : {barely, large}) {
        compositeRoof(id);
        record(id, 1.0);
        draw<QelDbMassElem>(id, [&](QelDbMassElem* m) { rep().drawComplexRoofPlan(m, &rep0, &stream); });
        EXPECT_EQ(hatches().size(), 1u) << "the face ring less what lies above the cut";
        EXPECT_FALSE(lines().empty()) << "the contour of the above-cut part";
    }
}

namespace {
QelGeProfile ringOf(std::vector<KvGePoint2d> pts, std::vector<double> bulges = {}) {
    KvArray<KvGePoint2d> points;
    KvArray<double> b;
    for (const auto& p : pts) points.append(p);
    for (double v : bulges) b.append(v);
    QelGeProfile p;
    EXPECT_EQ(p.appendRing(new QelGeRing(points, b)), Korv::eOk);
    return p;
}
} // namespace

TEST_F(RoofPlanTest, ProfilesBecomeClipBoundariesWithFortyPointsPerArc) {
    // An arc from 5.2755 to 7.0617 rad on the unit circle, closed by its chord: summing the
    // parameter step would give a 41st point past its end.
    const double a0 = 5.2755, a1 = 7.0617;
    const KvGePoint2d s(std::cos(a0), std::sin(a0)), e(std::cos(a1), std::sin(a1));
    struct Case {
        const char* what;
        QelGeProfile profile;
        std::vector<size_t> sizes;
    } cases[] = {
        {"a triangle", ringOf({{0, 0}, {4, 0}, {0, 3}}), {3}},
        {"segments all under 1e-4", ringOf({{0, 0}, {5e-5, 0}, {5e-5, 5e-5}}), {}},
        {"an arc and its chord", ringOf({s, e}, {std::tan((a1 - a0) / 4), 0}), {41}},
        {"a circle of two arcs", ringOf({{0, 0}, {2, 0}}, {1, 1}), {80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const JnClipBoundaries b = JnDbRoofReprDataMgrImp::clipBoundariesFromProfile(&c.profile);
        ASSERT_EQ(static_cast<size_t>(b.GetSize()), c.sizes.size());
        for (INT_PTR i = 0; i < b.GetSize(); ++i) {
            EXPECT_EQ(b[i].points.size(), c.sizes[static_cast<size_t>(i)]);
            EXPECT_FALSE(b[i].drawBoundary);
        }
    }
    const QelGeProfile arc = ringOf({s, e}, {std::tan((a1 - a0) / 4), 0});
    const JnClipBoundaries b = JnDbRoofReprDataMgrImp::clipBoundariesFromProfile(&arc);
    ASSERT_EQ(b.GetSize(), 1);
    EXPECT_TRUE(b[0].points[39].isEqualTo(e)) << "the 40th arc point is the arc's end";
    EXPECT_EQ(JnDbRoofReprDataMgrImp::clipBoundariesFromProfile(nullptr).GetSize(), 0);
}

TEST_F(RoofPlanWithRoofModule, ClipBoundariesOfOneRoofObjectAndOutsideTheRoofs) {
    auto* w = new QelDbWall();
    ASSERT_EQ(w->set(KvGePoint3d(0, 0, 0), KvGePoint3d(5, 0, 0), 0.24, 2.5), Korv::eOk);
    const KvDbObjectId wall = add(w);
    JnClipBoundaries below, above;
    JnRoofPlanPropsList props;
    {
        KvDbObjectPointer<KvDbObject> object(wall, KvDb::kForRead);
        EXPECT_EQ(rep().collectClipBoundaries(object.object(), below, above, props), Korv::eNotInDatabase);
    }
    EXPECT_EQ(below.GetSize() + above.GetSize() + props.GetSize(), 0);

    // A roof wholly below its cut: its face rings cover the outline, so only plan-line
    // boundaries come back, one settings copy each, in order.
    const KvDbObjectId roofId = add(monoPitchRoof(kQuarterPi));
    load(roofId, 20.0);
    {
        KvDbObjectPointer<KvDbObject> object(roofId, KvDb::kForRead);
        ASSERT_EQ(rep().collectClipBoundaries(object.object(), below, above, props), Korv::eOk);
    }
    EXPECT_EQ(below.GetSize(), 1);
    EXPECT_EQ(above.GetSize(), 0);
    ASSERT_EQ(props.GetSize(), 1);
    EXPECT_NE(props[0], nullptr);
    rep().deleteObjectList(props);

    // Extents against a roof boundary 0..10 x 0..8.
    const QelGeProfile whole = rectProfile(0, 0, 10, 8), middle = rectProfile(4, 4, 6, 6);
    JnClipBoundaries roofs = JnDbRoofReprDataMgrImp::clipBoundariesFromProfile(&whole);
    const auto outside = [&](const KvGePoint3d& a, const KvGePoint3d& b) {
        auto* wallIn = new QelDbWall();
        EXPECT_EQ(wallIn->set(a, b, 0.24, 2.5), Korv::eOk);
        const KvDbObjectId id = add(wallIn);
        KvDbObjectPointer<KvDbEntity> entity(id, KvDb::kForRead);
        JnClipBoundaries out;
        rep().computeClipBoundariesOutsideRoofs(entity.object(), roofs, out);
        return out;
    };
    EXPECT_EQ(outside({2, 4, 0}, {6, 4, 0}).GetSize(), 0) << "inside the roof";
    roofs = JnDbRoofReprDataMgrImp::clipBoundariesFromProfile(&middle);
    const JnClipBoundaries frame = outside({0, 5, 0}, {10, 5, 0});
    // The wall's extents 0..10 x 4.88..5.12 grown by 0.15 lie across the roof: two pieces.
    EXPECT_EQ(frame.GetSize(), 2);
    std::unique_ptr<QelGeProfile> pieces(JnDbRoofReprDataMgrImp::profileFromClipBoundaries(frame));
    EXPECT_NEAR(pieces->area(), 10.3 * 0.54 - 2.0 * 0.54, 1e-6);
    EXPECT_EQ(pieces->pointLocation(KvGePoint2d(5, 5)), QelGeProfile::kOutside);
}

TEST_F(RoofPlanWithRoofModule, TheGermanSwitchIsSuspendedWithoutWritingTheDrawing) {
    EXPECT_TRUE(rep().isGermanRepOn()) << "no settings to ask";
    {
        JnDbRoofReprDataMgrImp::GermanRepSuspension suspended(rep());
        EXPECT_FALSE(rep().isGermanRepOn());
    }
    EXPECT_TRUE(rep().isGermanRepOn());
}

TEST_F(RoofPlanWithRoofModule, RoofCollectionsKeepOneRecordPerRoofObject) {
    KvDbObjectIdArray ids;
    QzArray<QelGeProfile*> profiles, outlines;
    QzArray<double> cuts;
    JnRoofPlanPropsList settings, outlineSettings;
    (void)add(monoPitchRoof(kQuarterPi)); // no record: not collected
    EXPECT_EQ(rep().collectRoofHatchProfiles(ids, profiles, settings), Korv::eOk);
    EXPECT_EQ(profiles.GetSize() + settings.GetSize() + ids.length(), 0);

    auto* slab = tiltedSlab(false);
    ASSERT_EQ(slab->setLocation(KvGePoint3d(0, 0, 5.0)), Korv::eOk);
    const KvDbObjectId slabId = add(slab);
    writeOverhang(db.get(), slabId, 0.3);
    load(slabId, 1.0);
    const KvDbObjectId dormerRoof = mass(Volumod::Body::box({0, 0, 0}, {1, 1, 1}));
    roof.dormerRoofs.insert(dormerRoof);
    markCompositeRoof(dormerRoof);
    load(dormerRoof, 1.0);

    // A slab without outline has no hatch profile (its lines fail) but still an outline entry.
    const KvDbObjectId noHatch = add(new QelDbRoofSlab());
    load(noHatch, 1.0);

    rep().collectRoofOutlines(ids, outlines, cuts, outlineSettings);
    ASSERT_EQ(ids.length(), 2) << "a dormer's roof is in neither collection";
    EXPECT_EQ(ids[0], slabId);
    EXPECT_EQ(ids[1], noHatch);
    EXPECT_NEAR(cuts[0], 6.3, 1e-9);
    EXPECT_EQ(rep().collectRoofHatchProfiles(ids, profiles, settings), Korv::eOk);
    ASSERT_EQ(ids.length(), 1);
    EXPECT_EQ(ids[0], slabId);
    EXPECT_EQ(settings.GetSize(), 1);
    for (INT_PTR i = 0; i < profiles.GetSize(); ++i) delete profiles[i];
    for (INT_PTR i = 0; i < outlines.GetSize(); ++i) delete outlines[i];
    rep().deleteObjectList(settings);
    rep().deleteObjectList(outlineSettings);
}

struct WallBoundariesTest : RoofPlanTest {
    struct Result {
        Korv::ErrorStatus status = Korv::eOk;
        JnClipBoundaries normal, below, above, uncovered;
        JnRoofPlanPropsList belowProps, aboveProps;
        QzArray<JnClipLines> lines;
        QzArray<QelDispCompEnt*> components;
    };
    void TearDown() override {
        for (Result* r : results) {
            rep().deleteObjectList(r->belowProps);
            rep().deleteObjectList(r->aboveProps);
            delete r;
        }
        RoofPlanTest::TearDown();
    }
    std::vector<Result*> results;
    KvDbObjectId wallFrom(const KvGePoint3d& a, const KvGePoint3d& b, double height = 2.5) {
        auto* w = new QelDbWall();
        EXPECT_EQ(w->set(a, b, 0.24, height), Korv::eOk);
        return add(w);
    }
    // A flat roof slab 10 x 8 at `z`, with its record at the cut height.
    KvDbObjectId flatSlab(double x0, double z, double cutHeight) {
        auto* s = new QelDbRoofSlab();
        EXPECT_EQ(s->setOutline(rectProfile(0, 0, 10, 8)), Korv::eOk);
        EXPECT_EQ(s->setThickness(0.2), Korv::eOk);
        EXPECT_EQ(s->setLocation(KvGePoint3d(x0, 0, z)), Korv::eOk);
        const KvDbObjectId id = add(s);
        load(id, cutHeight);
        return id;
    }
    Result& boundaries(const KvDbObjectId& wallId) {
        auto* r = new Result;
        results.push_back(r);
        KvDbObjectPointer<QelDbWall> wall(wallId, KvDb::kForRead);
        r->status = rep().computeWallClipBoundaries(wall.object(), r->normal, r->below, r->above, r->uncovered,
                                                    r->belowProps, r->aboveProps, r->lines, r->components);
        return *r;
    }
    static double area(const JnClipBoundaries& b) {
        std::unique_ptr<QelGeProfile> p(JnDbRoofReprDataMgrImp::profileFromClipBoundaries(b));
        return p->area();
    }
    // The boundaries are the one rectangle x0..x1 by y0..y1.
    static void expectRectangle(const JnClipBoundaries& b, double x0, double y0, double x1, double y1) {
        ASSERT_EQ(b.GetSize(), 1);
        ASSERT_EQ(b[0].points.size(), 4u);
        for (const KvGePoint2d& p : b[0].points) {
            EXPECT_TRUE(std::fabs(p.x - x0) < 1e-9 || std::fabs(p.x - x1) < 1e-9) << p.x;
            EXPECT_TRUE(std::fabs(p.y - y0) < 1e-9 || std::fabs(p.y - y1) < 1e-9) << p.y;
        }
        EXPECT_NEAR(std::fabs(area(b)), (x1 - x0) * (y1 - y0), 1e-9);
    }
};

TEST_F(WallBoundariesTest, WithoutRoofDataOrWallNothingIsSplit) {
    const KvDbObjectId wall = wallFrom({0, 0, 0}, {5, 0, 0});
    (void)add(tiltedSlab(false)); // no record
    Result& r = boundaries(wall);
    EXPECT_EQ(r.status, Korv::eDataMissing);
    EXPECT_EQ(r.normal.GetSize() + r.below.GetSize() + r.above.GetSize() + r.uncovered.GetSize(), 0);
    JnClipBoundaries n, b, a, u;
    JnRoofPlanPropsList bp, ap;
    QzArray<JnClipLines> lines;
    QzArray<QelDispCompEnt*> comps;
    EXPECT_EQ(rep().computeWallClipBoundaries(nullptr, n, b, a, u, bp, ap, lines, comps), Korv::eInvalidDrawing);
}

TEST_F(WallBoundariesTest, AWallOutsideEveryRoofIsDrawnNormallyGrownByHalfItsWidth) {
    (void)flatSlab(20, 1.5, 1.0);
    Result& r = boundaries(wallFrom({0, 0, 0}, {5, 0, 0}));
    ASSERT_EQ(r.status, Korv::eOk);
    ASSERT_EQ(r.normal.GetSize(), 1);
    EXPECT_NEAR(area(r.normal), 5.24 * 0.48, 1e-9);
    EXPECT_EQ(r.below.GetSize() + r.above.GetSize() + r.uncovered.GetSize(), 0);
}

// The wall from (2, 4) to (7, 4), 0.24 thick, stands under the flat slabs 0..10 x 0..8. Its piece
// is its plan (x 2..7, y 3.88..4.12) grown by the edge offset, half its shortest side 0.12, as no
// side is shared with another ring: x 1.88..7.12, y 3.76..4.24.
TEST_F(WallBoundariesTest, TheRoofWithTheHigherCutDecidesAndATopAtTheCutCountsAsBelow) {
    const KvDbObjectId wall = wallFrom({2, 4, 0}, {7, 4, 0});
    (void)flatSlab(0, 1.5, 1.0); // cut at 2.5: the wall's top
    {
        Result& r = boundaries(wall);
        ASSERT_EQ(r.status, Korv::eOk);
        EXPECT_GE(r.below.GetSize(), 1);
        EXPECT_EQ(r.belowProps.GetSize(), r.below.GetSize()) << "one settings copy per boundary";
        EXPECT_EQ(r.above.GetSize(), 0);
        EXPECT_EQ(r.uncovered.GetSize(), 0);
        expectRectangle(r.below, 1.88, 3.76, 7.12, 4.24);
    }
    (void)flatSlab(0, 0.5, 1.0); // cut at 1.5 under the same outline: the wall rises above it
    Result& r = boundaries(wall);
    EXPECT_GE(r.below.GetSize(), 1);
    EXPECT_EQ(r.above.GetSize(), 0) << "the lower roof sees only what the higher one's hatch leaves";
    expectRectangle(r.below, 1.88, 3.76, 7.12, 4.24);
    EXPECT_EQ(r.normal.GetSize(), 0);
}

TEST_F(WallBoundariesTest, APieceBelowTheCutUnderNoRoofHatchIsUncovered) {
    // The tilted slab rises at 30 degrees from z 2 at y 0; cut 1.0 above that, it is hatched up
    // to y 1 / tan 30 = 1.73. Both walls (top 2.5) lie below the cut at z 3: the one at y 4 under
    // the slab's outline but no hatch is uncovered, the one at y 1 under the hatch is below; each
    // piece its plan grown by 0.12 (x 1.88..7.12 and 0.24 + 2 · 0.12 = 0.48 across).
    const KvDbObjectId slab = add(tiltedSlab(false));
    load(slab, 1.0);
    Result& r = boundaries(wallFrom({2, 4, 0}, {7, 4, 0}));
    ASSERT_EQ(r.status, Korv::eOk);
    EXPECT_EQ(r.below.GetSize(), 0);
    expectRectangle(r.uncovered, 1.88, 3.76, 7.12, 4.24);
    Result& hatched = boundaries(wallFrom({2, 1, 0}, {7, 1, 0}));
    EXPECT_EQ(hatched.uncovered.GetSize(), 0);
    expectRectangle(hatched.below, 1.88, 0.76, 7.12, 1.24);
}

// The flat slab over 0..10 x 0..8 at 1.5 with its cut 1.0 above: the cut elevation 2.5. The wall
// from (2, 4) to (7, 4), 0.24 thick, with its piece its plan grown by 0.12 (x 1.88..7.12, y
// 3.76..4.24), stands at three heights: on 3.0 it lies wholly above the cut (its lowest point 0.5
// above 2.5), a piece above the roof; from 0 to 4.0 it crosses the cut, a piece drawn normally;
// from 0 to 2.5 it lies below, under the roof's hatch.
TEST_F(WallBoundariesTest, AWallAboveTheCutIsAPieceAboveAndOneCrossingItIsDrawnNormally) {
    (void)flatSlab(0, 1.5, 1.0);
    struct Case {
        const char* what;
        double base, height;
        int above, normal, below;
    } cases[] = {
        {"standing on 3.0, above the cut", 3.0, 2.5, 1, 0, 0},
        {"from 0 to 4.0, crossing the cut", 0.0, 4.0, 0, 1, 0},
        {"from 0 to 2.5, below the cut", 0.0, 2.5, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Result& r = boundaries(wallFrom({2, 4, c.base}, {7, 4, c.base}, c.height));
        ASSERT_EQ(r.status, Korv::eOk);
        EXPECT_EQ(r.above.GetSize(), c.above);
        EXPECT_EQ(r.aboveProps.GetSize(), c.above) << "one settings copy per boundary";
        EXPECT_EQ(r.normal.GetSize(), c.normal);
        EXPECT_EQ(r.below.GetSize(), c.below);
        EXPECT_EQ(r.uncovered.GetSize(), 0);
        const JnClipBoundaries& piece = c.above > 0 ? r.above : c.normal > 0 ? r.normal : r.below;
        expectRectangle(piece, 1.88, 3.76, 7.12, 4.24);
    }
}

struct DormerWallTest : RoofPlanWithRoofModule {
    WallBoundariesTest::Result result;
    Korv::ErrorStatus boundaries(const KvDbObjectId& wallId) {
        // The lists are the caller's: what an earlier call handed out is released before the
        // next call empties them.
        release();
        KvDbObjectPointer<QelDbWall> wall(wallId, KvDb::kForRead);
        WallBoundariesTest::Result& r = result;
        return rep().computeWallClipBoundaries(wall.object(), r.normal, r.below, r.above, r.uncovered, r.belowProps,
                                               r.aboveProps, r.lines, r.components);
    }
    void release() {
        rep().deleteObjectList(result.belowProps);
        rep().deleteObjectList(result.aboveProps);
        for (INT_PTR i = 0; i < result.components.GetSize(); ++i) delete result.components[i];
        result.components.RemoveAll();
    }
    void TearDown() override {
        release();
        RoofPlanWithRoofModule::TearDown();
    }
};

TEST_F(DormerWallTest, ADormerWallOutsideEveryRoofGetsNoBoundaryAndOneComponent) {
    auto* w = new QelDbWall();
    ASSERT_EQ(w->set(KvGePoint3d(30, 0, 0), KvGePoint3d(32, 0, 0), 0.24, 1.5), Korv::eOk);
    const KvDbObjectId wall = add(w);
    const KvDbObjectId block = mass(Volumod::Body::box({0, 0, 0}, {10, 8, 3}));
    const KvDbObjectId dormerRoof = mass(Volumod::Body::box({0, 0, 0}, {2, 2, 0.5}), KvGePoint3d(30, 0, 2));
    const KvDbObjectId d = dormer(block, KvGePoint3d(30, 0, 0), 2, 2, dormerRoof);
    roof.dormerOfWall[wall] = d;
    roof.masterRoofs[wall] = block;
    EXPECT_EQ(boundaries(wall), Korv::eDataMissing) << "no roof has a record";

    markCompositeRoof(block);
    load(block, 5.0);
    ASSERT_EQ(boundaries(wall), Korv::eOk);
    EXPECT_EQ(result.normal.GetSize() + result.below.GetSize() + result.above.GetSize(), 0);
    ASSERT_EQ(result.components.GetSize(), 1);
    EXPECT_NE(result.components[0], nullptr);

    roof.masterRoofs.erase(wall);
    EXPECT_EQ(boundaries(wall), Korv::eBadInput) << "the roof module cannot name the master roof";

    // A curved wall too tight for its width has no body: neither plan nor extents.
    auto* tight = new QelDbWall();
    ASSERT_EQ(tight->set(KvGePoint3d(30, 0, 0), KvGePoint3d(31, 0, 0), 1.2, 1.5, 1.0), Korv::eOk);
    const KvDbObjectId noPlan = add(tight);
    roof.dormerOfWall[noPlan] = d;
    roof.masterRoofs[noPlan] = block;
    EXPECT_EQ(boundaries(noPlan), Korv::eModelerFailed);
    EXPECT_EQ(result.normal.GetSize() + result.below.GetSize() + result.above.GetSize(), 0);
    EXPECT_EQ(result.components.GetSize(), 0);
}

TEST_F(DormerWallTest, TheRoofContourComponentTakesByLayerValuesFromTheLayer) {
    const KvDbObjectId block = mass(Volumod::Body::box({0, 0, 0}, {10, 8, 3}));
    load(block, 5.0);
    KvDbObjectPointer<KvDbEntity> object(block, KvDb::kForRead);
    KvDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(kvdbOpenObject(layer, object->layerId(), KvDb::kForRead), Korv::eOk);
    const int layerColor = layer->colorIndex();
    const KvDbObjectId layerType = layer->linetypeObjectId();
    layer->close();
    std::unique_ptr<QelDispCompEnt> byLayer(rep().makeRoofContourComponent(object.object()));
    ASSERT_NE(byLayer, nullptr);
    ZevaDbDispPropsGermanRoofPlan stored;
    (void)rep().loadRoofRepData(object.object(), &stored);
    if (stored.roofHatchContourProps()->color().isByLayer()) {
        EXPECT_EQ(byLayer->colorIndex(), layerColor);
    }
    EXPECT_EQ(byLayer->linetypeId(), layerType);
    EXPECT_EQ(rep().makeRoofContourComponent(nullptr), nullptr);

    // Explicit values stay as stored.
    KvDbObjectIdArray ids;
    ids.append(block);
    ZevaDbDispPropsGermanRoofPlan explicitProps;
    (void)explicitProps.setToStandard(db.get());
    KvCmColor red;
    ASSERT_EQ(red.setColorIndex(1), Korv::eOk);
    ASSERT_EQ(explicitProps.roofHatchContourProps()->setColor(red), Korv::eOk);
    (void)explicitProps.roofHatchContourProps()->setLineWeight(35);
    ASSERT_EQ(rep().writeRoofRepData(ids, 5.0, &explicitProps), Korv::eOk);
    std::unique_ptr<QelDispCompEnt> kept(rep().makeRoofContourComponent(object.object()));
    EXPECT_EQ(kept->colorIndex(), 1);
    EXPECT_EQ(kept->lineWeight(), 35);
}

TEST_F(DormerWallTest, AWallEdgeOnTheMasterRoofsHatchEdgeGivesOneLine) {
    // A dormer wall along the block's south edge, below the block's cut: the part of the wall
    // outside the hatch has one straight edge on the hatch edge y = 0.
    const KvDbObjectId block = mass(Volumod::Body::box({0, 0, 0}, {10, 8, 3}));
    markCompositeRoof(block);
    load(block, 5.0);
    const KvDbObjectId dormerRoof = mass(Volumod::Body::box({0, 0, 0}, {2, 2, 0.5}), KvGePoint3d(2, 0, 3));
    const KvDbObjectId d = dormer(block, KvGePoint3d(2, 0, 0), 2, 2, dormerRoof);
    // A dormer wall of the dormer from (2,0) to (4,0).
    const auto dormerWall = [&](double bulge) {
        auto* w = new QelDbWall();
        EXPECT_EQ(w->set(KvGePoint3d(2, 0, 0), KvGePoint3d(4, 0, 0), 0.24, 1.5, bulge), Korv::eOk);
        const KvDbObjectId wall = add(w);
        roof.dormerOfWall[wall] = d;
        roof.masterRoofs[wall] = block;
        return wall;
    };
    ASSERT_EQ(boundaries(dormerWall(0.0)), Korv::eOk);
    ASSERT_EQ(result.lines.GetSize(), 1);
    ASSERT_EQ(result.lines[0].GetSize(), 1);
    EXPECT_NEAR(result.lines[0][0].startPoint().y, 0.0, 1e-9);
    EXPECT_NEAR(result.lines[0][0].length(), 2.0, 1e-9);
    EXPECT_EQ(result.components.GetSize(), 1);

    // A quarter-circle wall over the same eave, bulging out of the roof: outside the hatch its
    // inner face dips below y = 0, an arc whose chord lies on the hatch edge. Only the two
    // straight pieces on the edge beside it are lines.
    ASSERT_EQ(boundaries(dormerWall(std::tan(M_PI / 8))), Korv::eOk);
    ASSERT_EQ(result.lines.GetSize(), 1);
    ASSERT_EQ(result.lines[0].GetSize(), 2);
    const double innerCrossing = std::sqrt(std::pow(std::sqrt(2.0) - 0.12, 2) - 1.0); // from x = 3
    for (INT_PTR i = 0; i < 2; ++i) {
        const KvGeLineSeg2d& line = result.lines[0][i];
        EXPECT_NEAR(line.startPoint().y, 0.0, 1e-9);
        EXPECT_NEAR(line.endPoint().y, 0.0, 1e-9);
        EXPECT_GE(std::fabs(line.midPoint().x - 3.0), innerCrossing - 1e-9) << "not the arc's chord";
    }
}

// A dormer wall crossing the cut takes the roof record's below-cut style where it stands over
// the region below the cut of its master roof or of its dormer's roof (the master's region less
// the dormer roof's plan), and the wall's own style elsewhere. The block 10 x 8 x 3 is cut 1.0
// above its base: all of it, but for the dormer roof's plan (2..4) x (0..2), lies below the cut;
// the dormer roof, 3.0 up, lies above it. Each wall 0.24 thick and 1.5 high (crossing the cut),
// its boundaries its plan grown by 0.15 (0.27 each side, 0.15 past each end):
// - from (5, 3) to (7, 3), wholly over the master's region: below 2.30 x 0.54 = 1.242, nothing else;
// - from (3, 4.5) to (6, 4.5) off the dormer, over it too: below 3.30 x 0.54 = 1.782;
// - from (3, 1) to (6, 1), its first metre over the dormer roof's plan: below from x 4 to 6.15,
//   2.15 x 0.54 = 1.161; normal the rest, 1.15 x 0.54 = 0.621.
TEST_F(DormerWallTest, ADormerWallCrossingTheCutTakesTheBelowStyleWhereItStandsOverTheRoofBelowTheCut) {
    const KvDbObjectId block = mass(Volumod::Body::box({0, 0, 0}, {10, 8, 3}));
    markCompositeRoof(block);
    load(block, 1.0);
    const KvDbObjectId dormerRoof = mass(Volumod::Body::box({0, 0, 0}, {2, 2, 0.5}), KvGePoint3d(2, 0, 3));
    const KvDbObjectId d = dormer(block, KvGePoint3d(2, 0, 0), 2, 2, dormerRoof);
    const auto area = [](const JnClipBoundaries& list) {
        double sum = 0;
        for (INT_PTR i = 0; i < list.GetSize(); ++i) {
            const std::vector<KvGePoint2d>& p = list[i].points;
            double twice = 0;
            for (size_t k = 0; k < p.size(); ++k)
                twice += p[k].x * p[(k + 1) % p.size()].y - p[(k + 1) % p.size()].x * p[k].y;
            sum += std::fabs(twice) / 2;
        }
        return sum;
    };
    const struct {
        double x0, y, x1, below, normal;
    } cases[] = {{5, 3, 7, 1.242, 0}, {3, 4.5, 6, 1.782, 0}, {3, 1, 6, 1.161, 0.621}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x0 + c.y);
        auto* w = new QelDbWall();
        ASSERT_EQ(w->set(KvGePoint3d(c.x0, c.y, 0), KvGePoint3d(c.x1, c.y, 0), 0.24, 1.5), Korv::eOk);
        const KvDbObjectId wall = add(w);
        roof.dormerOfWall[wall] = d;
        roof.masterRoofs[wall] = block;
        ASSERT_EQ(boundaries(wall), Korv::eOk);
        EXPECT_NEAR(area(result.below), c.below, 1e-6);
        EXPECT_EQ(result.belowProps.GetSize(), result.below.GetSize());
        EXPECT_NEAR(area(result.normal), c.normal, 1e-6);
        EXPECT_NEAR(area(result.above), 0, 1e-6);
        KvDbObjectPointer<QelDbWall> erase(wall, KvDb::kForWrite);
        ASSERT_EQ(erase->erase(), Korv::eOk);
    }
}

namespace {
// What the wall plan's properties said at each clip boundary pushed, and at each host drawing.
struct WallPassSnapshot {
    bool clipped = false;
    bool componentHatch0 = false, wallHatch = false, componentLine1Visible = false;
    int componentLine0Color = 0, componentLine0Weight = 0;
};
struct WallPassStream : testkit::RecordingStream {
    const QelDispRepTData* data = nullptr;
    std::vector<WallPassSnapshot> clips;
    int depth = 0;
    void pushClipBoundary(KvGiClipBoundary*) override {
        WallPassSnapshot s;
        s.clipped = true;
        if (const auto* p = QelDbDispPropsWallPlan::cast(data->dispProps())) {
            s.componentHatch0 = p->componentHatch(0)->isVisible();
            s.wallHatch = p->wallHatch()->isVisible();
            s.componentLine1Visible = p->componentLine(1)->isVisible();
            s.componentLine0Color = p->componentLine(0)->colorIndex();
            s.componentLine0Weight = p->componentLine(0)->lineWeight();
        }
        clips.push_back(s);
        ++depth;
    }
    void popClipBoundary() override { --depth; }
};
} // namespace

struct WallPlanPassTest : RoofPlanWithRoofModule {
    ZevaDbDispRepWallPlan wallPlan;
    QelDbDispPropsWallPlan own;
    KvDbObjectId wallId;
    void SetUp() override {
        RoofPlanWithRoofModule::SetUp();
        auto* w = new QelDbWall();
        ASSERT_EQ(w->set(KvGePoint3d(2, 4, 0), KvGePoint3d(7, 4, 0), 0.24, 2.5), Korv::eOk);
        std::vector<QelWallComponent> comps(2);
        comps[0].name = L"Core";
        comps[0].width = 0.12;
        comps[1].name = L"Skin";
        comps[1].width = 0.12;
        comps[1].edgeOffset = 0.12;
        ASSERT_EQ(w->setComponents(comps), Korv::eOk);
        wallId = add(w);
        ASSERT_EQ(wallPlan.setOverriddenDispPropsDefaults(&own), Korv::eOk);
        (void)own.componentLine(0)->setColorIndex(3);
        (void)own.componentLine(0)->setLineWeight(50);
        (void)own.componentLine(1)->setIsVisible(false);
    }
    // A flat roof slab 10 x 8 at z 1.5 cut at 2.5, its wall components as given.
    void roofOverTheWall(const ZevaDbDispPropsGermanRoofPlan& settings) {
        auto* s = new QelDbRoofSlab();
        ASSERT_EQ(s->setOutline(rectProfile(0, 0, 10, 8)), Korv::eOk);
        ASSERT_EQ(s->setThickness(0.2), Korv::eOk);
        ASSERT_EQ(s->setLocation(KvGePoint3d(0, 0, 1.5)), Korv::eOk);
        KvDbObjectIdArray ids;
        ids.append(add(s));
        ASSERT_EQ(rep().writeRoofRepData(ids, 1.0, &settings), Korv::eOk);
    }
    void mark() {
        KvDbObjectIdArray ids;
        ids.append(wallId);
        ASSERT_EQ(rep().setRepAccToGermanStd(ids), Korv::eOk);
    }
    /// The drawing alone, or (with `afterPreDraw`) between preDraw, whose data it sees, and postDraw.
    WallPassStream draw(const std::function<void(const QelDispRepTData&)>& afterPreDraw = {}) {
        WallPassStream stream;
        std::unique_ptr<QelDispRepTData> data(wallPlan.createTransientData());
        KvDbObjectPointer<QelDbWall> wall(wallId, KvDb::kForRead);
        stream.data = data.get();
        data->setEntity(wall.object());
        data->setStream(&stream);
        data->setDispProps(&own);
        if (afterPreDraw) {
            EXPECT_EQ(wallPlan.preDraw(&stream, data.get()), Korv::eOk);
            afterPreDraw(*data);
        }
        stream.pushObject(wall.object()); // as the host does around an object's drawing
        static_cast<const QelDbDispRep&>(wallPlan).draw(&stream, data.get());
        stream.popObject();
        if (afterPreDraw) wallPlan.postDraw(&stream, data.get());
        EXPECT_EQ(data->dispProps(), &own) << "the host's properties are back";
        EXPECT_EQ(stream.depth, 0) << "every clip boundary popped";
        return stream;
    }
};

TEST_F(WallPlanPassTest, UnderARoofTheWallTakesTheRoofsWallComponentsWithItsOwnByBlockValuesAndHiddenParts) {
    ZevaDbDispPropsGermanRoofPlan settings;
    KvCmColor byBlock;
    ASSERT_EQ(byBlock.setColorMethod(KvCmEntityColor::kByBlock), Korv::eOk);
    ASSERT_EQ(settings.wallEntProps()->setColor(byBlock), Korv::eOk);
    ASSERT_EQ(settings.wallEntProps()->setLineWeight(25), Korv::eOk);
    ASSERT_EQ(settings.wallHatchProps()->setIsVisible(false), Korv::eOk);
    roofOverTheWall(settings);
    mark();
    const WallPassStream drawn = draw();
    ASSERT_FALSE(drawn.clips.empty()) << "drawn region by region";
    const WallPassSnapshot& under = drawn.clips.back();
    EXPECT_EQ(under.componentLine0Color, 3) << "a by-block colour gives the wall's own";
    EXPECT_EQ(under.componentLine0Weight, 25) << "the roof's lineweight";
    EXPECT_FALSE(under.componentLine1Visible) << "an invisible wall component stays invisible";
    EXPECT_FALSE(under.componentHatch0) << "hatches follow the roof's wall hatch";
    EXPECT_TRUE(own.componentLine(1) != nullptr && own.componentHatch(0)->isVisible()) << "shared properties untouched";
    EXPECT_EQ(own.componentLine(0)->lineWeight(), 50);

    // Unmarked, or with the German representation off, the host draws the wall as it is.
    const JnDbRoofReprDataMgrImp::GermanRepSuspension off(rep());
    const WallPassStream plain = draw();
    EXPECT_TRUE(plain.clips.empty());
    EXPECT_FALSE(plain.ofKind("line").empty());
}

// A wall component set by material, under a roof whose wall lines are by block, takes the plan
// line of the material that the host's transient data names for it, whether the host's preDraw
// filled the data or the drawing finds the material itself.
TEST_F(WallPlanPassTest, AComponentByMaterialTakesThePlanLineOfItsMaterialUnderTheRoof) {
    const KvDbObjectId material = addBrickWithPlanLineColour4();
    {
        KvDbObjectPointer<QelDbWall> wall(wallId, KvDb::kForWrite);
        ASSERT_EQ(wall.openStatus(), Korv::eOk);
        std::vector<QelWallComponent> comps = wall->components();
        comps[0].material = L"Brick";
        ASSERT_EQ(wall->setComponents(comps), Korv::eOk);
    }
    ASSERT_EQ(own.componentLine(0)->setIsByMaterial(true), Korv::eOk);
    ZevaDbDispPropsGermanRoofPlan settings;
    KvCmColor byBlock;
    ASSERT_EQ(byBlock.setColorMethod(KvCmEntityColor::kByBlock), Korv::eOk);
    ASSERT_EQ(settings.wallEntProps()->setColor(byBlock), Korv::eOk);
    roofOverTheWall(settings);
    mark();
    const WallPassStream alone = draw();
    const WallPassStream afterPreDraw = draw([&](const QelDispRepTData& data) {
        const auto* wallData = QelDispRepTDataWall::cast(&data);
        ASSERT_NE(wallData, nullptr);
        ASSERT_EQ(wallData->componentMaterialIds().length(), 2);
        EXPECT_EQ(wallData->componentMaterialIds()[0], material);
    });
    for (const WallPassStream* drawn : {&alone, &afterPreDraw}) {
        ASSERT_FALSE(drawn->clips.empty());
        EXPECT_EQ(drawn->clips.back().componentLine0Color, 4) << "the material's plan line gives the by-block colour";
    }
}

TEST_F(WallPlanPassTest, WhileTheDrawingHidesPlanHatchingNoWallHatchShowsAndUnderTheRoofOnlyComponentHatchesFollowIt) {
    QelDbVarsDwgSetup* setup = nullptr;
    ASSERT_EQ(QelDbVarsDwgSetup::open(db.get(), setup, KvDb::kForWrite), Korv::eOk);
    setup->setHideRoofPlanHatching(true);
    setup->close();
    ZevaDbDispPropsGermanRoofPlan settings; // wall hatch visible
    roofOverTheWall(settings);
    mark();
    const WallPassStream drawn = draw();
    ASSERT_FALSE(drawn.clips.empty());
    EXPECT_TRUE(drawn.clips.back().componentHatch0) << "under the roof the component hatch follows the roof";
    EXPECT_FALSE(drawn.clips.back().wallHatch) << "the whole-wall hatch stays off";
    for (const WallPassSnapshot& s : drawn.clips) EXPECT_FALSE(s.wallHatch);
    EXPECT_TRUE(own.wallHatch()->isVisible());
}

namespace {
// The line properties of each line drawn, whether it was drawn under a clip boundary and under
// which boundary pushed so far (the pass).
struct DoorLine {
    int color, weight;
    KvDbObjectId linetype;
    int clipDepth;
    int pass = 0;
};
struct DoorPassStream : testkit::RecordingStream {
    std::vector<DoorLine> drawn;
    int depth = 0, pushes = 0;
    void pushClipBoundary(KvGiClipBoundary*) override {
        ++depth;
        ++pushes;
    }
    void popClipBoundary() override { --depth; }
    void streamWcs(const KvGePoint3d& a, const KvGePoint3d& b) override {
        drawn.push_back({currentColor(), currentLineweight(), currentLinetype(), depth, pushes});
        testkit::RecordingStream::streamWcs(a, b);
    }
    using testkit::RecordingStream::streamWcs;
};
} // namespace

struct DoorPlanTest : WallPlanPassTest {
    ZevaDbDispRepDoorPlan doorPlan;
    QelDbDispProps doorProps;
    KvDbObjectId doorId, slabId;
    void SetUp() override {
        WallPlanPassTest::SetUp();
        auto* door = new QelDbDoor();
        ASSERT_EQ(door->setSize(0.9, 2.0), Korv::eOk);
        ASSERT_EQ(door->setLocation(KvGePoint3d(9.55, 0.8, 0.0)), Korv::eOk); // across the roof's edge x 10
        doorId = add(door);
        auto* own = new QelDispCompEnt(L"Frame", 3);
        ASSERT_EQ(own->setLineWeight(50), Korv::eOk);
        ASSERT_EQ(own->setLinetypeId(db->continuousLinetype()), Korv::eOk);
        ASSERT_EQ(doorProps.appendComponent(own), Korv::eOk);
        KvDbObjectIdArray ids;
        ids.append(doorId);
        ASSERT_EQ(rep().setRepAccToGermanStd(ids), Korv::eOk);
    }
    // The tilted roof slab, hatched in plan up to y 1.73, with its record (rewritten on each call)
    // at cut height 1.0.
    void roofOverTheDoor(const ZevaDbDispPropsGermanRoofPlan& settings) {
        if (slabId.isNull()) slabId = add(tiltedSlab(false));
        KvDbObjectIdArray ids;
        ids.append(slabId);
        ASSERT_EQ(rep().writeRoofRepData(ids, 1.0, &settings), Korv::eOk);
    }
    QelDispCompEnt* own() { return QelDispCompEnt::cast(doorProps.componentAt(0)); }
    DoorPassStream draw() {
        DoorPassStream stream;
        std::unique_ptr<QelDispRepTData> data(doorPlan.createTransientData());
        auto* door = QelDispRepTDataDoor::cast(data.get());
        EXPECT_NE(door, nullptr);
        KvDbObjectPointer<QelDbDoor> object(doorId, KvDb::kForRead);
        data->setEntity(object.object());
        data->setStream(&stream);
        data->setDispProps(&doorProps);
        stream.pushObject(object.object());
        EXPECT_EQ(static_cast<const QelDbDispRep&>(doorPlan).preDraw(&stream, data.get()), Korv::eOk);
        static_cast<const QelDbDispRep&>(doorPlan).draw(&stream, data.get());
        stream.popObject();
        EXPECT_EQ(door->component(0), own()) << "the transient data holds its own component again";
        EXPECT_EQ(stream.depth, 0);
        return stream;
    }
};

TEST_F(DoorPlanTest, UnderARoofTheDoorTakesTheRoofsOpeningComponentWithItsOwnValuesWhereThatIsByBlock) {
    KvDbSymbolTable* table = nullptr;
    ASSERT_EQ(db->getSymbolTable(table, KvDbLinetypeTableRecord::desc(), KvDb::kForWrite), Korv::eOk);
    auto* record = new KvDbLinetypeTableRecord;
    ASSERT_EQ(record->setName(L"DASHED"), Korv::eOk);
    KvDbObjectId dashed;
    ASSERT_EQ(table->add(dashed, record), Korv::eOk);
    record->close();
    table->close();
    ZevaDbDispPropsGermanRoofPlan explicitSettings;
    ASSERT_EQ(explicitSettings.openingProps()->setColorIndex(1), Korv::eOk);
    ASSERT_EQ(explicitSettings.openingProps()->setLineWeight(25), Korv::eOk);
    ASSERT_EQ(explicitSettings.openingProps()->setLinetypeId(dashed), Korv::eOk);
    ZevaDbDispPropsGermanRoofPlan byBlockSettings;
    KvCmColor byBlock;
    ASSERT_EQ(byBlock.setColorMethod(KvCmEntityColor::kByBlock), Korv::eOk);
    ASSERT_EQ(byBlockSettings.openingProps()->setColor(byBlock), Korv::eOk);
    ASSERT_EQ(byBlockSettings.openingProps()->setLineWeight(-2), Korv::eOk);
    ASSERT_EQ(byBlockSettings.openingProps()->setLinetypeId(db->byBlockLinetype()), Korv::eOk);
    struct Case {
        const char* name;
        const ZevaDbDispPropsGermanRoofPlan* settings;
        int color, weight;
        KvDbObjectId linetype;
    } cases[] = {{"explicit", &explicitSettings, 1, 25, dashed},
                 {"by block", &byBlockSettings, 3, 50, db->continuousLinetype()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        roofOverTheDoor(*c.settings);
        const DoorPassStream drawn = draw();
        ASSERT_GE(drawn.pushes, 1) << "drawn in the roof's region";
        ASSERT_FALSE(drawn.drawn.empty());
        // The door's plan reaches beyond the roof's edge at x 10: the regions outside the roofs
        // come first and keep the door's own look, the roof's region (the last pass) takes the
        // roof's opening component.
        int inRoof = 0;
        for (const DoorLine& l : drawn.drawn) {
            EXPECT_EQ(l.clipDepth, 1) << "every stroke drawn under a clip boundary";
            const bool roofPass = l.pass == drawn.pushes;
            inRoof += roofPass ? 1 : 0;
            EXPECT_EQ(l.color, roofPass ? c.color : 3);
            EXPECT_EQ(l.weight, roofPass ? c.weight : 50);
            EXPECT_EQ(l.linetype, roofPass ? c.linetype : db->continuousLinetype());
        }
        EXPECT_GT(inRoof, 0);
    }
    (void)own()->setIsVisible(false);
    EXPECT_TRUE(draw().drawn.empty()) << "an invisible own component stays invisible under the roof";
}

TEST_F(DoorPlanTest, AnUnmarkedDoorOrOneWithTheGermanRepresentationOffIsDrawnAsTheHostDrawsIt) {
    ZevaDbDispPropsGermanRoofPlan settings;
    ASSERT_EQ(settings.openingProps()->setColorIndex(1), Korv::eOk);
    roofOverTheDoor(settings);
    const JnDbRoofReprDataMgrImp::GermanRepSuspension off(rep());
    const DoorPassStream drawn = draw();
    EXPECT_EQ(drawn.pushes, 0);
    ASSERT_FALSE(drawn.drawn.empty());
    for (const DoorLine& l : drawn.drawn) EXPECT_EQ(l.color, 3);
}

TEST_F(DoorPlanTest, AMarkedDoorWithoutAnyRegionIsDrawnOnceRatherThanNotAtAll) {
    const DoorPassStream drawn = draw(); // no roof has a record: no region comes back
    // Once, in the one region outside every roof: around the whole of the door's plan.
    EXPECT_EQ(drawn.pushes, 1);
    ASSERT_FALSE(drawn.drawn.empty());
    for (const DoorLine& l : drawn.drawn) EXPECT_EQ(l.color, 3);
}

struct OpeningPlanTest : DoorPlanTest {
    ZevaDbDispRepOpening openingRep;
    QelDbDispPropsOpening openingProps;
    KvDbObjectId openingId;
    void SetUp() override {
        DoorPlanTest::SetUp();
        auto* opening = new QelDbOpening();
        ASSERT_EQ(opening->setSize(1.0, 1.0), Korv::eOk);
        ASSERT_EQ(opening->setLocation(KvGePoint3d(6.0, 0.8, 0.0)), Korv::eOk);
        openingId = add(opening);
        ASSERT_EQ(openingProps.lineComponent(0)->setColorIndex(3), Korv::eOk);
        ASSERT_EQ(openingProps.lineComponent(0)->setLineWeight(50), Korv::eOk);
    }
    void markOpening() {
        KvDbObjectIdArray ids;
        ids.append(openingId);
        ASSERT_EQ(rep().setRepAccToGermanStd(ids), Korv::eOk);
    }
    DoorPassStream drawOpening() {
        DoorPassStream stream;
        std::unique_ptr<QelDispRepTData> data(openingRep.createTransientData());
        KvDbObjectPointer<QelDbOpening> object(openingId, KvDb::kForRead);
        data->setEntity(object.object());
        data->setStream(&stream);
        data->setDispProps(&openingProps);
        stream.pushObject(object.object());
        static_cast<const QelDbDispRep&>(openingRep).draw(&stream, data.get());
        stream.popObject();
        EXPECT_EQ(data->dispProps(), &openingProps) << "the opening's own properties are back";
        EXPECT_EQ(stream.depth, 0);
        return stream;
    }
    void hidePlanHatching(bool hide) {
        QelDbVarsDwgSetup* setup = nullptr;
        ASSERT_EQ(QelDbVarsDwgSetup::open(db.get(), setup, KvDb::kForWrite), Korv::eOk);
        setup->setHideRoofPlanHatching(hide);
        setup->close();
    }
};

TEST_F(OpeningPlanTest, UnderARoofTheOpeningTakesTheRoofsOpeningComponentAndHatchesOnlyWhereBothShow) {
    ZevaDbDispPropsGermanRoofPlan settings;
    ASSERT_EQ(settings.openingProps()->setColorIndex(1), Korv::eOk);
    KvCmColor byBlock;
    ASSERT_EQ(byBlock.setColorMethod(KvCmEntityColor::kByBlock), Korv::eOk);
    roofOverTheDoor(settings);
    markOpening();
    DoorPassStream drawn = drawOpening();
    ASSERT_GE(drawn.pushes, 1);
    ASSERT_FALSE(drawn.drawn.empty());
    for (const DoorLine& l : drawn.drawn) EXPECT_EQ(l.color, 1);
    EXPECT_EQ(drawn.ofKind("hatch").size(), 1u) << "own hatch and roof opening component both visible";

    ASSERT_EQ(settings.openingProps()->setColor(byBlock), Korv::eOk);
    ASSERT_EQ(settings.openingProps()->setIsVisible(false), Korv::eOk);
    roofOverTheDoor(settings);
    drawn = drawOpening();
    EXPECT_TRUE(drawn.drawn.empty()) << "the roof's opening component is off";
    EXPECT_TRUE(drawn.ofKind("hatch").empty());

    ASSERT_EQ(settings.openingProps()->setIsVisible(true), Korv::eOk);
    roofOverTheDoor(settings);
    hidePlanHatching(true);
    drawn = drawOpening();
    ASSERT_FALSE(drawn.drawn.empty());
    for (const DoorLine& l : drawn.drawn) EXPECT_EQ(l.color, 3) << "a by-block colour gives the opening's own";
    EXPECT_TRUE(drawn.ofKind("hatch").empty()) << "the hatching switch hides the own hatch";
    EXPECT_TRUE(openingProps.hatchComponent()->isVisible());
}

TEST_F(OpeningPlanTest, WithoutMarkOrRoofRegionTheOpeningIsDrawnOnceUnclippedAsTheHostDrawsIt) {
    for (bool marked : {false, true}) {
        SCOPED_TRACE(marked ? "marked, no roof" : "unmarked");
        if (marked) markOpening();
        const DoorPassStream drawn = drawOpening();
        EXPECT_EQ(drawn.pushes, 0);
        ASSERT_FALSE(drawn.drawn.empty());
        for (const DoorLine& l : drawn.drawn) EXPECT_EQ(l.color, 3);
        EXPECT_EQ(drawn.ofKind("hatch").size(), 1u);
    }
    hidePlanHatching(true);
    EXPECT_TRUE(drawOpening().ofKind("hatch").empty());
}

struct WindowPlanTest : DoorPlanTest {
    ZevaDbDispRepWindowPlan windowRep;
    QelDbDispPropsWindow windowProps;
    KvDbObjectId windowId;
    void SetUp() override {
        DoorPlanTest::SetUp();
        auto* window = new QelDbWindow();
        ASSERT_EQ(window->setSize(1.2, 1.0), Korv::eOk);
        ASSERT_EQ(window->setLocation(KvGePoint3d(6.0, 0.8, 0.0)), Korv::eOk);
        windowId = add(window);
        auto* own = new QelDispCompEnt(L"Frame", 3);
        ASSERT_EQ(windowProps.appendComponent(own), Korv::eOk);
        ASSERT_EQ(windowProps.alternativeComponent(1, 0)->setColorIndex(5), Korv::eOk);
        KvDbObjectIdArray ids;
        ids.append(windowId);
        ASSERT_EQ(rep().setRepAccToGermanStd(ids), Korv::eOk);
    }
    DoorPassStream drawWindow(int mode) {
        DoorPassStream stream;
        std::unique_ptr<QelDispRepTData> data(windowRep.createTransientData());
        auto* window = QelDispRepTDataWindow::cast(data.get());
        EXPECT_NE(window, nullptr);
        KvDbObjectPointer<QelDbWindow> object(windowId, KvDb::kForRead);
        data->setEntity(object.object());
        data->setStream(&stream);
        data->setDispProps(&windowProps);
        stream.pushObject(object.object());
        EXPECT_EQ(static_cast<const QelDbDispRep&>(windowRep).preDraw(&stream, data.get()), Korv::eOk);
        window->setDrawingMode(mode);
        static_cast<const QelDbDispRep&>(windowRep).draw(&stream, data.get());
        stream.popObject();
        EXPECT_EQ(window->drawingMode(), mode) << "the window's mode is back";
        EXPECT_EQ(window->component(0), windowProps.componentAt(0)) << "and its own component";
        EXPECT_EQ(stream.depth, 0);
        return stream;
    }
};

TEST_F(WindowPlanTest, AWindowInMode2DrawsInMode1UnderTheRoofWithByBlockValuesFromItsAlternativeComponent) {
    // Without a roof region the window is drawn once, unclipped, as the host draws mode 2.
    DoorPassStream drawn = drawWindow(2);
    EXPECT_EQ(drawn.pushes, 0);
    ASSERT_FALSE(drawn.drawn.empty());
    for (const DoorLine& l : drawn.drawn) EXPECT_EQ(l.color, 5);

    ZevaDbDispPropsGermanRoofPlan settings;
    KvCmColor byBlock;
    ASSERT_EQ(byBlock.setColorMethod(KvCmEntityColor::kByBlock), Korv::eOk);
    ASSERT_EQ(settings.openingProps()->setColor(byBlock), Korv::eOk);
    ASSERT_EQ(settings.openingProps()->setLineWeight(25), Korv::eOk);
    roofOverTheDoor(settings);
    drawn = drawWindow(2);
    ASSERT_GE(drawn.pushes, 1);
    ASSERT_FALSE(drawn.drawn.empty());
    for (const DoorLine& l : drawn.drawn) {
        EXPECT_EQ(l.color, 5) << "the by-block colour from the mode's alternative component";
        EXPECT_EQ(l.weight, 25) << "drawn in mode 1 with the roof's opening component";
    }
    drawn = drawWindow(1);
    for (const DoorLine& l : drawn.drawn) EXPECT_EQ(l.color, 3) << "mode 1: the window's own colour";
}

namespace {
// Keeps the volume of each body drawn.
struct MassModelStream : testkit::RecordingStream {
    std::vector<double> volumes;
    std::vector<std::pair<const KvRxObject*, KvDbObjectId>> components; ///< component, material
    std::vector<double> epsilons;                                       ///< the modeler's while each body arrives
    void streamWcs(const Volumod::Body& body, QelStreamColorToPropsMap* map) override {
        volumes.push_back(body.volume());
        epsilons.push_back(Volumod::gEpsAbs);
        components.emplace_back(currentDispComp(), currentComponentMaterial());
        testkit::RecordingStream::streamWcs(body, map);
    }
    using testkit::RecordingStream::streamWcs;
};
Volumod::Body massModelBox(double x, double y, double z, double dx, double dy, double dz) {
    return Volumod::Body::box(Volumod::Point3d(x, y, z), Volumod::Vector3d(dx, dy, dz));
}
} // namespace

TEST_F(RoofPlanWithRoofModule,
       ACompositeRoofIsDrawnInModelWithoutItsDormersAndRoofWindowsAndAPlainMassElementByTheHost) {
    const KvDbObjectId roofId = box(10, 8, 0.3);
    markCompositeRoof(roofId);
    const KvDbObjectId plainId = box(2, 2, 2);
    for (int i = 0; i < 3; ++i) {
        const KvDbObjectId id = add(i < 2 ? static_cast<KvDbEntity*>(new testkit::ZevaDbDormer())
                                          : static_cast<KvDbEntity*>(new testkit::ZevaDbRoofWindow()));
        (i < 2 ? roof.dormersOfRoof : roof.windowsOfRoof)[roofId].push_back(id);
        roof.cutBodies[id] = i < 2 ? massModelBox(1 + 4.0 * i, 1, -1, 2, 2, 3) : massModelBox(8, 6, -1, 1, 1, 3);
    }
    const KvDbObjectId farAway = add(new testkit::ZevaDbDormer());
    roof.dormersOfRoof[roofId].push_back(farAway);
    roof.cutBodies[farAway] = massModelBox(50, 50, 0, 1, 1, 1); // reaches nothing: skipped
    ZevaDbDispRepMassElemModel rep;
    QelDbDispProps props;
    ASSERT_EQ(props.appendComponent(new QelDispCompEnt(L"Body", 256)), Korv::eOk);
    // The roof's style is the record the host holds beside it: its name labels the drawing.
    // The roof's first material component is the key the body's component is begun with.
    KvDbObjectId roofStyle, slate;
    ASSERT_EQ(QelDbStyle::create(db.get(), QelDbMassElemStyle::desc(), L"Mansard", roofStyle), Korv::eOk);
    ASSERT_EQ(QelDbMaterialDef::create(db.get(), L"Slate", L"", slate), Korv::eOk);
    {
        KvDbObjectPointer<QelDbMassElem> element(roofId, KvDb::kForWrite);
        ASSERT_EQ(element->setStyleId(roofStyle), Korv::eOk);
        ASSERT_EQ(element->setMaterialComponent(0, L"Body", slate), Korv::eOk);
    }
    std::wstring label, recordLabel;
    int recordFlags = -1;
    std::vector<std::pair<const KvRxObject*, KvDbObjectId>> components;
    std::vector<double> epsilons;
    const auto draw = [&](const KvDbObjectId& id) {
        MassModelStream stream;
        std::unique_ptr<QelDispRepTData> data(rep.createTransientData());
        KvDbObjectPointer<QelDbMassElem> element(id, KvDb::kForRead);
        data->setEntity(element.object());
        data->setLabelRecordId(element->styleId());
        data->setStream(&stream);
        data->setDispProps(&props);
        stream.pushObject(element.object());
        EXPECT_EQ(static_cast<const QelDbDispRep&>(rep).preDraw(&stream, data.get()), Korv::eOk);
        static_cast<const QelDbDispRep&>(rep).draw(&stream, data.get());
        stream.popObject();
        components = stream.components;
        epsilons = stream.epsilons;
        EXPECT_EQ(data->stream(), &stream) << "the transient data has its stream back";
        EXPECT_EQ(stream.stackDepth(), 0);
        label = stream.contextText();
        recordLabel = stream.objectLabel();
        recordFlags = stream.objectLabelFlags();
        return stream.volumes;
    };
    const double epsBefore = Volumod::gEpsAbs;
    double modelEps = 0.0;
    {
        const QzTolerance model(nullptr, 1e-5, 1e-6, 1e-5);
        modelEps = Volumod::gEpsAbs;
    }
    std::vector<double> volumes = draw(roofId);
    ASSERT_EQ(volumes.size(), 1u);
    EXPECT_NEAR(volumes[0], 24.0 - 2 * 1.2 - 0.3, 1e-6) << "21.30";
    ASSERT_EQ(epsilons.size(), 1u);
    EXPECT_EQ(epsilons[0], modelEps) << "the cut roof is streamed under the tolerances of its cuts";
    EXPECT_EQ(Volumod::gEpsAbs, epsBefore);
    ASSERT_EQ(components.size(), 1u);
    EXPECT_EQ(components[0].first, props.componentAt(0)) << "the transient data's component";
    EXPECT_EQ(components[0].second, slate) << "begun with its key, the roof's material";
    ASSERT_FALSE(zp::moduleText(8401).empty());
    EXPECT_EQ(label, zp::moduleText(8401)) << "the stream is told what it draws";
    EXPECT_EQ(recordLabel, L"Mansard") << "and for which record";
    EXPECT_EQ(recordFlags, 0);
    Volumod::testing::failNextBooleans(1);
    volumes = draw(roofId);
    Volumod::testing::failNextBooleans(0);
    ASSERT_EQ(volumes.size(), 1u);
    EXPECT_NEAR(volumes[0], 24.0 - 1.2 - 0.3, 1e-6) << "22.50: the failing cut is left out, the others made";
    volumes = draw(plainId);
    ASSERT_EQ(volumes.size(), 1u);
    EXPECT_NEAR(volumes[0], 8.0, 1e-6) << "drawn by the host";
    EXPECT_TRUE(label.empty());
    EXPECT_TRUE(recordLabel.empty());
    (void)props.componentAt(0)->setIsVisible(false);
    EXPECT_TRUE(draw(roofId).empty()) << "a hidden component streams no body";
}

namespace {
// At the end of each clipped pass: whether the assembly's drawing lists hold only that pass's
// entries (the host's drawing notes one of each), and which hatches showed.
struct AssemblyPassStream : DoorPassStream {
    const QelDispRepTData* data = nullptr;
    std::vector<bool> listsEmpty;
    std::vector<std::array<bool, 3>> hatches;
    void popClipBoundary() override {
        const auto* a = QelDispRepTDataWindowAssembly::cast(data);
        listsEmpty.push_back(a != nullptr && a->drawnInfills.size() == 1 && a->drawnFrames.size() == 1);
        DoorPassStream::popClipBoundary();
    }
    void pushClipBoundary(KvGiClipBoundary* b) override {
        std::array<bool, 3> shown{};
        if (const auto* p = QelDbDispPropsWindowAssembly::cast(data->dispProps()))
            for (int i = 0; i < 3; ++i) shown[i] = p->hatchComponent(i)->isVisible();
        hatches.push_back(shown);
        DoorPassStream::pushClipBoundary(b);
    }
};
} // namespace

TEST_F(DoorPlanTest, AnAssemblyWhileTheDrawingHidesHatchingHasItsThreeHatchesOffInAndOutEachPassStartingEmpty) {
    auto* a = new QelDbWindowAssembly();
    ASSERT_EQ(a->setBaseline(KvGePoint3d(3, 0.8, 0), KvGePoint3d(5, 0.8, 0)), Korv::eOk);
    ASSERT_EQ(a->setHeight(2.0), Korv::eOk);
    const KvDbObjectId assemblyId = add(a);
    KvDbObjectIdArray ids;
    ids.append(assemblyId);
    ASSERT_EQ(rep().setRepAccToGermanStd(ids), Korv::eOk);
    ZevaDbDispPropsGermanRoofPlan settings;
    roofOverTheDoor(settings);
    QelDbVarsDwgSetup* setup = nullptr;
    ASSERT_EQ(QelDbVarsDwgSetup::open(db.get(), setup, KvDb::kForWrite), Korv::eOk);
    setup->setHideRoofPlanHatching(true);
    setup->close();
    ZevaDbDispRepWindowAssemblyPlan assemblyRep;
    QelDbDispPropsWindowAssembly own;
    std::unique_ptr<QelDispRepTData> data(assemblyRep.createTransientData());
    auto* assembly = QelDispRepTDataWindowAssembly::cast(data.get());
    ASSERT_NE(assembly, nullptr);
    assembly->drawnInfills = {7};
    assembly->drawnFrames = {7};
    AssemblyPassStream stream;
    stream.data = data.get();
    KvDbObjectPointer<QelDbWindowAssembly> object(assemblyId, KvDb::kForRead);
    data->setEntity(object.object());
    data->setStream(&stream);
    data->setDispProps(&own);
    static_cast<const QelDbDispRep&>(assemblyRep).draw(&stream, data.get());
    EXPECT_EQ(data->dispProps(), &own);
    ASSERT_FALSE(stream.hatches.empty()) << "drawn in the roof's region";
    for (size_t i = 0; i < stream.hatches.size(); ++i) {
        EXPECT_TRUE(stream.listsEmpty[i]) << "pass " << i << " started with empty lists";
        for (bool shown : stream.hatches[i]) EXPECT_FALSE(shown) << "pass " << i;
    }
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(own.hatchComponent(i)->isVisible()) << "the shared properties";
}

namespace {
// Draws its own primitives (the mass element's plan then comes from the representation).
struct RegionOwnStream : testkit::RecordingStream {
    bool leavesDrawingToHost() const override { return false; }
};
struct RegionLines {
    int pushes = 0;
    std::vector<testkit::RecordedPrimitive> roofColoured, clipped, all;
};
} // namespace

// The roof, the roof slab and the composite roof in plan under the German roof representation,
// switched on through the roof-representation service: drawn region by region, the regions above
// the cut plane in the roof record's line component (colour 6 here), each pass clipped to its
// region; with the representation off as the host draws them.
struct GermanRegionPlanTest : RoofPlanWithRoofModule {
    void record(const KvDbObjectId& id, double cutHeight, int roofLineColor = 6) {
        KvDbObjectIdArray ids;
        ids.append(id);
        ZevaDbDispPropsGermanRoofPlan settings;
        ASSERT_EQ(settings.setToStandard(db.get()), Korv::eOk);
        ASSERT_EQ(settings.roofLinesAboveProps()->setColorIndex(roofLineColor), Korv::eOk);
        ASSERT_EQ(settings.roofLinesAboveProps()->setIsVisible(true), Korv::eOk);
        ASSERT_EQ(rep().writeRoofRepData(ids, cutHeight, &settings), Korv::eOk);
        ASSERT_TRUE(rep().hasRoofRepData(id));
        ASSERT_TRUE(rep().isGermanRepOn()) << "the roof module is there and nothing switched it off";
    }
    RegionLines draw(const QelDbDispRep& representation, const KvDbObjectId& id, const QelDbDispProps* props,
                     const KvDbObjectId& material = KvDbObjectId()) {
        RegionOwnStream stream;
        std::unique_ptr<QelDispRepTData> data(representation.createTransientData());
        if (auto* massData = QelDispRepTDataMassElem::cast(data.get())) massData->setMaterialId(material);
        KvDbObjectPointer<KvDbEntity> entity(id, KvDb::kForRead);
        EXPECT_EQ(entity.openStatus(), Korv::eOk);
        data->setEntity(entity.object());
        data->setStream(&stream);
        data->setDispProps(props);
        stream.pushObject(entity.object());
        if (representation.preDraw(&stream, data.get()) == Korv::eOk) {
            representation.draw(&stream, data.get());
            representation.postDraw(&stream, data.get());
        }
        stream.popObject();
        EXPECT_EQ(data->dispProps(), props) << "the host's properties are back";
        EXPECT_EQ(stream.clipStack().depth(), 0) << "every region popped";
        RegionLines out;
        out.pushes = stream.clipPushes();
        out.all = stream.ofKind("line");
        for (const auto& l : out.all) {
            if (l.color == 6) out.roofColoured.push_back(l);
            if (l.clipDepth > 0) out.clipped.push_back(l);
        }
        return out;
    }
    // Region by region with the representation on (with regions below the cut, drawn in the
    // own lines, when `below`); the host's drawing with it off.
    void expectRegions(const QelDbDispRep& representation, const KvDbObjectId& id, const QelDbDispProps* props,
                       bool below) {
        const RegionLines on = draw(representation, id, props);
        EXPECT_GE(on.pushes, below ? 2 : 1);
        EXPECT_FALSE(on.roofColoured.empty()) << "the regions above take the roof's lines";
        for (const auto& l : on.roofColoured) EXPECT_EQ(l.clipDepth, 1) << "only inside their region";
        if (below) {
            EXPECT_GT(on.clipped.size(), on.roofColoured.size()) << "the regions below keep the own lines";
        }
        const JnDbRoofReprDataMgrImp::GermanRepSuspension off(rep());
        const RegionLines plain = draw(representation, id, props);
        EXPECT_EQ(plain.pushes, 0);
        EXPECT_TRUE(plain.roofColoured.empty());
        EXPECT_FALSE(plain.all.empty());
    }
};

TEST_F(GermanRegionPlanTest, ARoofIsDrawnRegionByRegion) {
    const KvDbObjectId id = add(monoPitchRoof(kQuarterPi)); // z = 2.5 + y
    record(id, 4.0);
    ZevaDbDispRepRoofPlan representation;
    ZevaDbDispPropsRoof props;
    ASSERT_EQ(props.setToStandard(db.get()), Korv::eOk);
    ASSERT_EQ(representation.setOverriddenDispPropsDefaults(&props), Korv::eOk);
    ASSERT_EQ(props.componentAt(0)->setColorIndex(1), Korv::eOk);
    expectRegions(representation, id, &props, true);
}

TEST_F(GermanRegionPlanTest, ARoofSlabIsDrawnRegionByRegion) {
    const KvDbObjectId id = add(tiltedSlab(false)); // rises by 0.5 per metre from z 2.0
    record(id, 3.0);
    ZevaDbDispRepRoofSlabPlan representation;
    ZevaDbDispPropsRoofSlabPlan props;
    ASSERT_EQ(props.subSetDatabaseDefaults(db.get()), Korv::eOk);
    ASSERT_EQ(representation.setOverriddenDispPropsDefaults(&props), Korv::eOk);
    expectRegions(representation, id, &props, true);
}

TEST_F(GermanRegionPlanTest, ACompositeRoofIsDrawnRegionByRegion) {
    const KvDbObjectId id = mass(monoPitch()); // underside z = 0.5 y
    markCompositeRoof(id);
    record(id, 2.0);
    ZevaDbDispRepMassElemPlan representation;
    ZevaDbDispPropsMassElemPlanX props;
    ASSERT_EQ(props.subSetDatabaseDefaults(db.get()), Korv::eOk);
    // Without dormer holes the whole roof is one region, in the roof record's lines.
    expectRegions(representation, id, &props, false);
}

// What the representation worked out for one mass element never carries over to the next: a
// plain mass element drawn after a composite roof by the same representation is drawn whole,
// without regions, though it carries a roof record of its own.
TEST_F(GermanRegionPlanTest, APlainMassElementAfterACompositeRoofIsDrawnWhole) {
    const KvDbObjectId roofId = mass(monoPitch());
    markCompositeRoof(roofId);
    record(roofId, 2.0);
    // A box: its shape code (0) ends the set-up before the composite-roof test.
    auto* box = new QelDbMassElem();
    ASSERT_EQ(box->setBox(2, 2, 3), Korv::eOk);
    ASSERT_EQ(box->setLocation(KvGePoint3d(20, 0, 0)), Korv::eOk);
    const KvDbObjectId plainId = add(box);
    record(plainId, 2.0);
    ZevaDbDispRepMassElemPlan representation;
    ZevaDbDispPropsMassElemPlanX props;
    ASSERT_EQ(props.subSetDatabaseDefaults(db.get()), Korv::eOk);
    EXPECT_GE(draw(representation, roofId, &props).pushes, 1) << "the composite roof by regions";
    const RegionLines plain = draw(representation, plainId, &props);
    EXPECT_EQ(plain.pushes, 0) << "the plain mass element whole";
    EXPECT_FALSE(plain.all.empty());
}

// Components set by material, in a region above the cut whose roof lines are by block: they take
// the plan line of their material (colour 4 here), not the object's own values.
TEST_F(GermanRegionPlanTest, ComponentsByMaterialTakeTheMaterialsPlanLineWhereTheRoofLinesAreByBlock) {
    const KvDbObjectId material = addBrickWithPlanLineColour4();
    const auto colours = [](const RegionLines& lines) {
        std::set<int> out;
        for (const auto& l : lines.clipped) out.insert(l.color);
        return out;
    };
    // a visible component in colour 1, set by material
    const auto byMaterial = [](QelDispCompEnt* component) {
        ASSERT_NE(component, nullptr);
        ASSERT_EQ(component->setIsByMaterial(true), Korv::eOk);
        ASSERT_EQ(component->setColorIndex(1), Korv::eOk);
        ASSERT_EQ(component->setIsVisible(true), Korv::eOk);
    };
    // A roof slab in the drawing under a roof record at 3.00, with its plan's defaults.
    struct SlabPlan {
        ZevaDbDispRepRoofSlabPlan representation;
        ZevaDbDispPropsRoofSlabPlan props;
        KvDbObjectId id;
    };
    const auto slabPlan = [&](QelDbRoofSlab* slab, SlabPlan& plan) {
        plan.id = add(slab);
        record(plan.id, 3.0, 0);
        ASSERT_EQ(plan.props.subSetDatabaseDefaults(db.get()), Korv::eOk);
        ASSERT_EQ(plan.representation.setOverriddenDispPropsDefaults(&plan.props), Korv::eOk);
    };
    {
        SCOPED_TRACE("composite roof: the outline, with the element's material");
        const KvDbObjectId id = mass(monoPitch());
        {
            KvDbObjectPointer<QelDbMassElem> element(id, KvDb::kForWrite);
            ASSERT_EQ(element.openStatus(), Korv::eOk);
            ASSERT_EQ(element->setColorIndex(5), Korv::eOk);
        }
        markCompositeRoof(id);
        record(id, 2.0, 0);
        ZevaDbDispRepMassElemPlan representation;
        ZevaDbDispPropsMassElemPlanX props;
        ASSERT_EQ(props.subSetDatabaseDefaults(db.get()), Korv::eOk);
        ASSERT_EQ(props.outlineComponent()->setIsByMaterial(true), Korv::eOk);
        ASSERT_EQ(props.outlineComponent()->setColorIndex(1), Korv::eOk);
        const std::set<int> drawn = colours(draw(representation, id, &props, material));
        EXPECT_EQ(drawn.count(4), 1u) << "the material's plan line gives the by-block colour";
        EXPECT_EQ(drawn.count(5), 0u) << "not the element's colour";
    }
    {
        SCOPED_TRACE("roof slab: the component's linework, with the component's material");
        QelDbRoofSlab* slab = tiltedSlab(false);
        ASSERT_EQ(slab->setSlabComponents({QelSlabComponent{L"Deck", 0.3, 0, L"Brick"}}), Korv::eOk);
        SlabPlan plan;
        slabPlan(slab, plan);
        auto& [representation, props, id] = plan;
        QelDispCompEnt* linework = props.familyComponent(QelDbDispPropsSlabPlan::kParts, 0);
        byMaterial(linework);
        const std::set<int> drawn = colours(draw(representation, id, &props));
        EXPECT_EQ(drawn.count(4), 1u) << "the material's plan line gives the by-block colour";
    }
    {
        SCOPED_TRACE("roof slab: the cut outline, with the slab's own material");
        QelDbRoofSlab* slab = tiltedSlab(false);
        ASSERT_EQ(slab->setMaterial(material), Korv::eOk);
        SlabPlan plan;
        slabPlan(slab, plan);
        auto& [representation, props, id] = plan;
        QelDispCompEnt* outline = props.familyComponent(QelDbDispPropsSlabPlan::kEdges, 0);
        byMaterial(outline);
        // The slab's own cut plane at 5.50 (3.50 over its location), in the region above the
        // roof record's 3.00. The cut contour is merged with the linework drawn before it, so the
        // component and below-cut-plane lines are off: they would already have drawn its edges.
        props.setOverrideConfigCutPlane(true);
        props.setCutPlaneHeight(3.5);
        for (QelDispCompEnt* before : {props.familyComponent(QelDbDispPropsSlabPlan::kParts, 0),
                                       props.belowCutPlaneComponent(), props.aboveCutPlaneComponent()}) {
            ASSERT_NE(before, nullptr);
            ASSERT_EQ(before->setIsVisible(false), Korv::eOk);
        }
        const RegionLines lines = draw(representation, id, &props);
        const std::set<int> drawn = colours(lines);
        EXPECT_EQ(drawn.count(4), 1u) << "the slab's material's plan line gives the by-block colour";
    }
}

TEST_F(DormerWallTest, TheWallPlanDrawsTheSegmentsOnTheMasterRoofsHatchEdgeInTheContourComponent) {
    const KvDbObjectId block = mass(Volumod::Body::box({0, 0, 0}, {10, 8, 3}));
    markCompositeRoof(block);
    KvDbObjectIdArray roofs;
    roofs.append(block);
    ZevaDbDispPropsGermanRoofPlan settings;
    ASSERT_EQ(settings.setToStandard(db.get()), Korv::eOk);
    KvCmColor magenta;
    ASSERT_EQ(magenta.setColorIndex(6), Korv::eOk);
    ASSERT_EQ(settings.roofHatchContourProps()->setColor(magenta), Korv::eOk);
    ASSERT_EQ(rep().writeRoofRepData(roofs, 5.0, &settings), Korv::eOk);
    const KvDbObjectId dormerRoof = mass(Volumod::Body::box({0, 0, 0}, {2, 2, 0.5}), KvGePoint3d(2, 0, 3));
    const KvDbObjectId d = dormer(block, KvGePoint3d(2, 0, 0), 2, 2, dormerRoof);
    auto* w = new QelDbWall();
    ASSERT_EQ(w->set(KvGePoint3d(2, 0, 0), KvGePoint3d(4, 0, 0), 0.24, 1.5), Korv::eOk);
    const KvDbObjectId wallId = add(w);
    roof.dormerOfWall[wallId] = d;
    roof.masterRoofs[wallId] = block;
    KvDbObjectIdArray marked;
    marked.append(wallId);
    ASSERT_EQ(rep().setRepAccToGermanStd(marked), Korv::eOk);

    ZevaDbDispRepWallPlan wallPlan;
    QelDbDispPropsWallPlan props;
    ASSERT_EQ(wallPlan.setOverriddenDispPropsDefaults(&props), Korv::eOk);
    testkit::RecordingStream stream;
    {
        std::unique_ptr<QelDispRepTData> data(wallPlan.createTransientData());
        KvDbObjectPointer<QelDbWall> wall(wallId, KvDb::kForRead);
        data->setEntity(wall.object());
        data->setStream(&stream);
        data->setDispProps(&props);
        stream.pushObject(wall.object());
        static_cast<const QelDbDispRep&>(wallPlan).draw(&stream, data.get());
        stream.popObject();
        EXPECT_EQ(data->dispProps(), &props);
    }
    EXPECT_TRUE(rep().ignoresDormers()) << "the dormer switch is back";
    EXPECT_EQ(stream.stackDepth(), 0);
    std::vector<testkit::RecordedPrimitive> segments;
    for (const auto& l : stream.ofKind("line"))
        if (l.clipDepth == 0 && l.color == 6) segments.push_back(l);
    ASSERT_EQ(segments.size(), 1u) << "the one segment, outside every region, in the contour's colour";
    EXPECT_NEAR(segments[0].points[0].y, 0.0, 1e-9);
    EXPECT_NEAR(segments[0].points[0].distanceTo(segments[0].points[1]), 2.0, 1e-9);
    EXPECT_NE(segments[0].dispComp, nullptr);
}

namespace {
// Whether the roof service took dormers into account at each region of the window.
struct DormerWindowStream : DoorPassStream {
    std::vector<bool> ignoring;
    void pushClipBoundary(KvGiClipBoundary* b) override {
        ignoring.push_back(static_cast<JnDbRoofReprDataMgrImp&>(JnDbRoofReprDataManager::instance()).ignoresDormers());
        DoorPassStream::pushClipBoundary(b);
    }
};
} // namespace

// A window and a window assembly anchored in the wall: in a dormer wall their regions are
// collected with the dormers taken into account, not as if they lay under the master roof.
TEST_F(WindowPlanTest, WindowsAndAssembliesInADormerWallTakeTheDormersIntoAccountForTheirRegionsOnly) {
    ZevaDbDispPropsGermanRoofPlan settings;
    roofOverTheDoor(settings);
    auto* a = new QelDbWindowAssembly();
    ASSERT_EQ(a->setBaseline(KvGePoint3d(3, 0.8, 0), KvGePoint3d(5, 0.8, 0)), Korv::eOk);
    ASSERT_EQ(a->setHeight(2.0), Korv::eOk);
    const KvDbObjectId assemblyId = add(a);
    {
        KvDbObjectPointer<QelDbWindow> window(windowId, KvDb::kForWrite);
        KvDbObjectPointer<QelDbWindowAssembly> assembly(assemblyId, KvDb::kForWrite);
        KvDbObjectPointer<QelDbWall> wall(wallId, KvDb::kForWrite);
        ASSERT_EQ(window->anchorTo(wall.object(), 1.0, 0.8), Korv::eOk);
        ASSERT_EQ(assembly->anchorTo(wall.object(), 3.0, 0.8), Korv::eOk);
    }
    KvDbObjectIdArray ids;
    ids.append(assemblyId);
    ASSERT_EQ(rep().setRepAccToGermanStd(ids), Korv::eOk);
    ZevaDbDispRepWindowAssemblyPlan assemblyRep;
    QelDbDispPropsWindowAssembly assemblyProps;
    const struct {
        const char* name;
        const QelDbDispRep& rep;
        KvDbObjectId id;
        const QelDbDispProps* props;
    } cases[] = {{"window", windowRep, windowId, &windowProps}, {"assembly", assemblyRep, assemblyId, &assemblyProps}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto drawOnce = [&] {
            DormerWindowStream stream;
            std::unique_ptr<QelDispRepTData> data(c.rep.createTransientData());
            KvDbObjectPointer<KvDbEntity> object(c.id, KvDb::kForRead);
            data->setEntity(object.object());
            data->setStream(&stream);
            data->setDispProps(c.props);
            stream.pushObject(object.object());
            c.rep.draw(&stream, data.get());
            stream.popObject();
            EXPECT_EQ(stream.depth, 0);
            return stream.ignoring;
        };
        roof.dormerOfWall.erase(wallId);
        const std::vector<bool> plainWall = drawOnce();
        ASSERT_FALSE(plainWall.empty()) << "drawn region by region";
        for (bool ignored : plainWall) EXPECT_TRUE(ignored);
        roof.dormerOfWall[wallId] = slabId; // the wall now belongs to a dormer
        const std::vector<bool> dormerWall = drawOnce();
        ASSERT_FALSE(dormerWall.empty());
        for (bool ignored : dormerWall) EXPECT_FALSE(ignored) << "the dormers count for its regions";
        EXPECT_TRUE(rep().ignoresDormers()) << "and the switch is back afterwards";
    }
}
// The composite roof cut at 1.0 has one region of each group. Set up with its own properties
// and then handed display properties of the host's class, which its drawing cannot use, it
// fails in the first region: that region is popped again, the second group is not drawn, and
// the properties it was given are in the transient data afterwards.
TEST_F(GermanRegionPlanTest, ADrawingThatFailsInARegionPopsItAndLeavesThePropertiesAsGiven) {
    const KvDbObjectId roofId = mass(monoPitch());
    markCompositeRoof(roofId);
    record(roofId, 1.0);
    ZevaDbDispRepMassElemPlan representation;
    ZevaDbDispPropsMassElemPlanX props;
    ASSERT_EQ(props.subSetDatabaseDefaults(db.get()), Korv::eOk);
    QelDbDispPropsMassElem hostProps;
    RegionOwnStream stream;
    std::unique_ptr<QelDispRepTData> data(representation.createTransientData());
    KvDbObjectPointer<KvDbEntity> entity(roofId, KvDb::kForRead);
    data->setEntity(entity.object());
    data->setStream(&stream);
    data->setDispProps(&props);
    stream.pushObject(entity.object());
    ASSERT_EQ(representation.preDraw(&stream, data.get()), Korv::eOk);
    data->setDispProps(&hostProps);
    EXPECT_FALSE(representation.drawWithData(&stream, data.get()));
    EXPECT_EQ(data->dispProps(), &hostProps);
    data->setDispProps(&props);
    representation.postDraw(&stream, data.get());
    stream.popObject();
    EXPECT_EQ(stream.clipPushes(), 1) << "the first region only";
    EXPECT_EQ(stream.clipStack().depth(), 0) << "popped again";
}
// The tilted slab 10 x 8 (30 degrees about x, from z 2, 0.3 thick) with the hole 4..6 x 0.5..1.5,
// cut 1.0 above its base (z 3). In plan its bottom face reaches the cut at y' = 1 / sin 30 = 2,
// plan y 2 cos 30 = 1.7321; its top face starts 0.3 sin 30 = 0.15 before the eave, at y -0.15. The
// contour is the ring x 0..10, y -0.15..1.7321, and the hole's ring drawn whole: x 4..6 from the
// top face's edge 0.5 cos 30 - 0.15 = 0.2830 to the bottom face's 1.5 cos 30 = 1.2990.
TEST_F(RoofPlanDrawingTest, AHoledRoofSlabDrawsItsContourRingAndItsHoleWhole) {
    const KvDbObjectId id = add(tiltedSlab(true));
    record(id, 1.0);
    draw<QelDbRoofSlab>(id, [&](QelDbRoofSlab* s) { rep().drawRoofSlabPlan(s, &rep0, &stream); });
    const double top = 2 * kCos30, low = 0.5 * kCos30 - 0.15, high = 1.5 * kCos30;
    const std::vector<std::pair<KvGePoint2d, KvGePoint2d>> expected = {
        {{0, -0.15}, {10, -0.15}}, {{10, -0.15}, {10, top}}, {{10, top}, {0, top}},  {{0, top}, {0, -0.15}},
        {{4, low}, {6, low}},      {{6, low}, {6, high}},    {{6, high}, {4, high}}, {{4, high}, {4, low}}};
    const auto drawn = lines();
    EXPECT_EQ(drawn.size(), expected.size());
    for (const auto& [a, b] : expected) {
        int found = 0;
        for (const auto& l : drawn) {
            const KvGePoint2d p(l.points[0].x, l.points[0].y), q(l.points[1].x, l.points[1].y);
            if ((p.isEqualTo(a, KvGeTol(1e-9, 1e-9)) && q.isEqualTo(b, KvGeTol(1e-9, 1e-9))) ||
                (p.isEqualTo(b, KvGeTol(1e-9, 1e-9)) && q.isEqualTo(a, KvGeTol(1e-9, 1e-9))))
                ++found;
        }
        EXPECT_EQ(found, 1) << "(" << a.x << ", " << a.y << ") to (" << b.x << ", " << b.y << ")";
    }
}
// An L-shaped composite roof: the block 3 high over the L 0..10 x 0..2 and 0..2 x 0..10 with a
// pocket from below over 4..8 x 0.5..1.5 up to 2.5. Cut at 1.0, the part over the pocket lies above
// the cut: the contour is that rectangle's four edges, all inside the L's ring below the cut, and
// the L is hatched less the rectangle (two loops). Cut at 5.0 everything lies below: no contour,
// the L hatched whole (one loop).
TEST_F(RoofPlanDrawingTest, AnLShapedCompositeRoofsContourIsTheEdgeOfItsPartAboveTheCut) {
    const KvGePoint2d corners[] = {{0, 0}, {10, 0}, {10, 2}, {2, 2}, {2, 10}, {0, 10}};
    Volumod::Point3d section[6];
    for (int i = 0; i < 6; ++i) section[i] = Volumod::Point3d(corners[i].x, corners[i].y, 0);
    Volumod::Body body = Volumod::Body::extrusion(section, nullptr, 6, Volumod::Vector3d(0, 0, 3));
    Volumod::Body pocket = Volumod::Body::box(Volumod::Point3d(4, 0.5, -1), Volumod::Vector3d(4, 1, 3.5));
    body = body.boolOper(pocket, Volumod::kBoolOperSubtract);
    const KvDbObjectId id = mass(body);
    compositeRoof(id);
    record(id, 1.0);
    draw<QelDbMassElem>(id, [&](QelDbMassElem* m) { rep().drawComplexRoofPlan(m, &rep0, &stream); });
    const std::vector<std::pair<KvGePoint2d, KvGePoint2d>> expected = {
        {{4, 0.5}, {8, 0.5}}, {{8, 0.5}, {8, 1.5}}, {{8, 1.5}, {4, 1.5}}, {{4, 1.5}, {4, 0.5}}};
    const auto drawn = lines();
    EXPECT_EQ(drawn.size(), expected.size());
    for (const auto& [a, b] : expected) {
        int found = 0;
        for (const auto& l : drawn) {
            const KvGePoint2d p(l.points[0].x, l.points[0].y), q(l.points[1].x, l.points[1].y);
            if ((p.isEqualTo(a) && q.isEqualTo(b)) || (p.isEqualTo(b) && q.isEqualTo(a))) ++found;
        }
        EXPECT_EQ(found, 1) << "(" << a.x << ", " << a.y << ") to (" << b.x << ", " << b.y << ")";
    }
    ASSERT_EQ(hatches().size(), 1u);
    EXPECT_EQ(hatches()[0].loops, 2) << "the L less the part above the cut";
    record(id, 5.0);
    draw<QelDbMassElem>(id, [&](QelDbMassElem* m) { rep().drawComplexRoofPlan(m, &rep0, &stream); });
    EXPECT_TRUE(lines().empty());
    ASSERT_EQ(hatches().size(), 1u);
    EXPECT_EQ(hatches()[0].loops, 1);
}

namespace {
// The tilted slab of `tiltedSlab`, whose body query answers its own body once (for the region
// below the cut) and afterwards only its upward top face, a sheet without a downward face: the
// underside the contour is tested against stays empty.
struct SlabWithoutUnderside : QelDbRoofSlab {
    mutable int calls = 0;
    Korv::ErrorStatus bodyLocal(Volumod::Body& body) const override {
        if (calls++ == 0) return QelDbRoofSlab::bodyLocal(body);
        body.init(true);
        const Volumod::Point3d top[] = {{0, 0, 0.3}, {10, 0, 0.3}, {10, 8, 0.3}, {0, 8, 0.3}};
        new Volumod::Face(top, 4, 0, true, &body);
        return Korv::eOk;
    }
};
} // namespace

// The slab above cut 1.0 over its base: its region below the cut is the ring x 0..10, y -0.15 ..
// 2 cos 30 = 1.7321 (see the holed slab above). With an underside of no downward face there is
// nothing to test the segments' midpoints against: all four are drawn, each from corner to corner.
TEST_F(RoofPlanDrawingTest, ARoofSlabWhoseBodyHasNoDownwardFaceDrawsEveryContourSegment) {
    auto* slab = new SlabWithoutUnderside();
    ASSERT_EQ(slab->setOutline(rectProfile(0, 0, 10, 8)), Korv::eOk);
    ASSERT_EQ(slab->setThickness(0.3), Korv::eOk);
    KvGeMatrix3d ecs = KvGeMatrix3d::rotation(0.5235987755982988, KvGeVector3d::kXAxis);
    ASSERT_EQ(slab->setEcs(KvGeMatrix3d::translation(KvGeVector3d(0, 0, 2)) * ecs), Korv::eOk);
    const KvDbObjectId id = add(slab);
    record(id, 1.0);
    slab->calls = 0;
    draw<QelDbRoofSlab>(id, [&](QelDbRoofSlab* s) { rep().drawRoofSlabPlan(s, &rep0, &stream); });
    EXPECT_EQ(slab->calls, 2) << "once for the region, once for the underside";
    const double top = 2 * kCos30;
    const std::vector<std::pair<KvGePoint2d, KvGePoint2d>> expected = {
        {{0, -0.15}, {10, -0.15}}, {{10, -0.15}, {10, top}}, {{10, top}, {0, top}}, {{0, top}, {0, -0.15}}};
    const auto drawn = lines();
    EXPECT_EQ(drawn.size(), expected.size());
    const KvGeTol tol(1e-9, 1e-9);
    for (const auto& [a, b] : expected) {
        int found = 0;
        for (const auto& l : drawn) {
            const KvGePoint2d p(l.points[0].x, l.points[0].y), q(l.points[1].x, l.points[1].y);
            if ((p.isEqualTo(a, tol) && q.isEqualTo(b, tol)) || (p.isEqualTo(b, tol) && q.isEqualTo(a, tol))) ++found;
        }
        EXPECT_EQ(found, 1) << "(" << a.x << ", " << a.y << ") to (" << b.x << ", " << b.y << ")";
    }
}

// An L-shaped composite roof (0..10 x 0..2 and 0..2 x 0..10) under one sloped top face
// z = 3 + 0.1 (x + y), cut at 20 above everything: its one face ring is the L. The L's centroid,
// (20 · (5, 1) + 16 · (1, 6)) / 36 = (3.22, 3.22), lies in the notch outside it, so the hatch takes
// its direction from the point 1e-6 inside the middle of the ring's first edge, which the top face
// covers. The top face's corners have x + y = 0, 10, 12, 4, 12, 10, mean 8: its horizontal line at
// the mean height runs along x + y = 8, direction (-1, 1), 135 degrees (or -45, the same line).
// Taken from the centroid no face would be found and the hatch would run along the X axis.
TEST_F(RoofPlanDrawingTest, AnLShapedCompositeRoofFaceRingTakesItsHatchDirectionFromBesideItsFirstEdge) {
    const KvGePoint2d corners[] = {{0, 0}, {10, 0}, {10, 2}, {2, 2}, {2, 10}, {0, 10}};
    Volumod::Point3d section[6];
    for (int i = 0; i < 6; ++i) section[i] = Volumod::Point3d(corners[i].x, corners[i].y, 0);
    Volumod::Body body = Volumod::Body::extrusion(section, nullptr, 6, Volumod::Vector3d(0, 0, 10));
    // Kept below the plane through (0, 0, 3) with the normal (-0.1, -0.1, 1).
    body.section(Volumod::Plane(KvGePlane(KvGePoint3d(0, 0, 3), KvGeVector3d(-0.1, -0.1, 1).normalize())),
                 Volumod::keepInputBodiesWhenBooleanOperationsFail());
    ASSERT_NEAR(body.volume(), 36 * 3 + 0.1 * (20 * (5 + 1) + 16 * (1 + 6)), 1e-9) << "the area times the mean height";
    const KvDbObjectId id = mass(body);
    compositeRoof(id);
    record(id, 20.0);
    ZevaDbDispPropsGermanRoofPlan standard;
    ASSERT_EQ(standard.setToStandard(db.get()), Korv::eOk);
    const double own = standard.roofHatchProps()->patternAngle();
    draw<QelDbMassElem>(id, [&](QelDbMassElem* m) { rep().drawComplexRoofPlan(m, &rep0, &stream); });
    EXPECT_TRUE(lines().empty()) << "nothing above the cut";
    ASSERT_EQ(hatches().size(), 1u);
    EXPECT_EQ(hatches()[0].loops, 1);
    EXPECT_TRUE(hatches()[0].oriented);
    const double pi = 3.141592653589793;
    EXPECT_NEAR(std::remainder(hatches()[0].angle - own - 0.75 * pi, pi), 0.0, 1e-9) << hatches()[0].angle;
}
