// The dormer half of the roof service as other modules reach it: which objects are dormers and
// dormer elements, the slope text, the cut bodies with their cache and walls-on-top mode, the
// top faces of a body, the dormer roof bodies and the thickness of a mass-element roof.
#include <algorithm>
#include <cmath>
#include <memory>

#include "DormerFixture.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaRoofDb/ZevaDbAnchorDormer.h"
#include "ZevaRoofDb/ZevaIfDormexRwImp.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "kvdb/KvDbXref.h"
#include "qelarch/QelDbAnchorEntToLayoutCell.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"

namespace {
const double kDegree = std::atan(1.0) / 45.0;

// A class another module derives from the dormer: not a dormer to the exact-class lists.
class DerivedDormer : public ZevaDbDormer {
public:
    static KvRxClass* derivedClass;
    KvRxClass* isA() const override { return derivedClass; }
};
KvRxClass* DerivedDormer::derivedClass = nullptr;
} // namespace

struct DormerServiceTest : DormerFixture {
    ZevaIfDormex* service = nullptr;
    void SetUp() override {
        DormerFixture::SetUp();
        service = queryIfDormex();
        ASSERT_NE(service, nullptr);
    }
    template <class F>
    void withDormer(const KvDbObjectId& id, KvDb::OpenMode mode, F use) {
        ZevaDbDormer* dormer = nullptr;
        ASSERT_EQ(ZevaDbDormer::open(dormer, id, mode), Korv::eOk);
        use(dormer);
        dormer->close();
    }
    KvDbObjectId roofOf(const KvDbObjectId& dormer) {
        KvDbObjectId roof;
        withDormer(dormer, KvDb::kForRead, [&](ZevaDbDormer* d) { roof = d->roofId(); });
        return roof;
    }
    template <class T, class F>
    void withOpen(const KvDbObjectId& id, F use) {
        T* object = nullptr;
        ASSERT_EQ(kvdbOpenObject(object, id, KvDb::kForRead), Korv::eOk);
        use(object);
        object->close();
    }
    // The dormer bodies of the master roof, as the quantities module asks for them.
    bool bodiesOf(ZevaIfDormex& s, const KvDbObjectId& roof, const KvDbObjectIdArray& dormers,
                  QzArray<Volumod::Body>& bodies, QzArray<bool>& flags) {
        bool found = false;
        withOpen<KvDbObject>(roof, [&](KvDbObject* r) {
            found = s.getDormerBodiesForObject(r, dormers, bodies, flags, true, true, false);
        });
        return found;
    }
};

TEST_F(DormerServiceTest, TheAttachedServiceIsFoundThroughTheRoofSettingsAndAnswersTheServiceClass) {
    EXPECT_EQ(service->isA(), ZevaIfDormex::desc());
    EXPECT_EQ(ZevaIfDormex::cast(service), service);
    EXPECT_NE(dynamic_cast<ZevaIfDormexRwImp*>(service), nullptr);
}

TEST_F(DormerServiceTest, ADormersRoofWallsAndWindowAreItsElementsAndOrdinaryOnesAreNot) {
    const KvDbObjectId id = makeGable();
    KvDbObjectId roof, front, window;
    withDormer(id, KvDb::kForRead, [&](ZevaDbDormer* d) {
        roof = d->roofId();
        ASSERT_GT(d->wallIds().length(), 0);
        front = d->wallIds()[0];
        ASSERT_GT(d->windowIds().length(), 0);
        window = d->windowIds()[0];
    });
    for (const KvDbObjectId& element : {roof, front, window})
        withOpen<KvDbObject>(element, [&](KvDbObject* e) {
            KvDbObjectId dormer;
            EXPECT_TRUE(service->isDormerElement(e));
            EXPECT_TRUE(service->getDormerOfElement(e, dormer));
            EXPECT_EQ(dormer, id);
        });
    withOpen<KvDbObject>(roof, [&](KvDbObject* e) {
        EXPECT_TRUE(service->isDormerRoof(e));
        EXPECT_FALSE(service->isDormerWall(e));
        KvDbObjectId master;
        EXPECT_TRUE(service->getMasterRoofOfElement(e, master));
        EXPECT_EQ(master, roofId);
    });
    withOpen<KvDbObject>(window, [&](KvDbObject* e) { EXPECT_TRUE(service->isDormerWindow(e)); });

    // A window in an ordinary wall, a plain mass element, the master roof and null are none.
    auto* wall = new QelDbWall;
    ASSERT_EQ(wall->set({20, 0, 0}, {24, 0, 0}, 0.24, 2.5), Korv::eOk);
    const KvDbObjectId wallId = add(wall);
    auto* plainWindow = new QelDbWindow;
    const KvDbObjectId plainId = add(plainWindow);
    ASSERT_EQ(kvdbOpenObject(plainWindow, plainId, KvDb::kForWrite), Korv::eOk);
    auto* anchor = new QelDbAnchorOpeningToWall;
    anchor->setWallId(wallId);
    ASSERT_EQ(plainWindow->setAnchor(anchor), Korv::eOk);
    anchor->close();
    plainWindow->close();
    auto* mass = new QelDbMassElem;
    ASSERT_EQ(mass->setBox(1, 1, 1), Korv::eOk);
    const KvDbObjectId massId = add(mass);
    for (const KvDbObjectId& other : {plainId, wallId, massId, roofId})
        withOpen<KvDbObject>(other, [&](KvDbObject* e) {
            KvDbObjectId dormer;
            EXPECT_FALSE(service->isDormerElement(e));
            EXPECT_FALSE(service->getDormerOfElement(e, dormer));
            EXPECT_TRUE(dormer.isNull()) << "the out id is left alone";
            EXPECT_EQ(service->getDormerRoofText(e), CString());
        });
    KvDbObjectId none;
    EXPECT_FALSE(service->isDormerElement(nullptr));
    EXPECT_FALSE(service->getDormerOfRoof(nullptr, none));
    EXPECT_EQ(service->isDormer(nullptr), nullptr);
    EXPECT_EQ(service->getDormerShape(KvDbObjectId()), -1);
    EXPECT_EQ(service->getDormerRoofEdgeDistance(id), -1.0) << "the gable does not interrupt the eave";
}

TEST_F(DormerServiceTest, TheDormersOfARoofAreListedOnceEachInDrawingOrder) {
    const KvDbObjectId first = makeGable();
    JnDbDormerData data;
    fillGable(data);
    data.setFirstPoint(KvGePoint2d(5.5, 0.5));
    data.setSecondPoint(KvGePoint2d(7.5, 0.5));
    const KvDbObjectId second = makeDormer(data);
    const KvDbObjectId otherRoof = addRoof(0.0, KvGePoint3d(30, 0, 0));
    DerivedDormer::derivedClass = newKvRxClass(L"ZevaTestDerivedDormer", ZevaDbDormer::desc()->name());
    ASSERT_NE(DerivedDormer::derivedClass, nullptr);
    // Anchored to the roof as a dormer is, so only its class keeps it out of the list.
    const KvDbObjectId derived = add(new DerivedDormer);
    withDormer(derived, KvDb::kForWrite, [&](ZevaDbDormer* d) {
        auto* anchor = new ZevaDbAnchorDormerToRoof;
        (void)anchor->setReferenceId(roofId, QelDbAnchorToRef::kFollowReference);
        ASSERT_EQ(d->setAnchor(anchor), Korv::eOk);
        anchor->close();
        EXPECT_EQ(d->masterRoofId(), roofId);
    });
    KvDbObjectIdArray ids;
    withOpen<KvDbObject>(roofId, [&](KvDbObject* roof) {
        EXPECT_TRUE(service->getDormersOfRoof(roof, ids, false, false, false, false, QzArray<unsigned short>()));
    });
    ASSERT_EQ(ids.length(), 2);
    EXPECT_EQ(ids[0], first);
    EXPECT_EQ(ids[1], second);
    withOpen<KvDbObject>(otherRoof, [&](KvDbObject* roof) {
        EXPECT_TRUE(service->getDormersOfRoof(roof, ids, false, false, false, false, QzArray<unsigned short>()));
    });
    EXPECT_EQ(ids.length(), 0);
    EXPECT_FALSE(service->getDormersOfRoof(nullptr, ids, false, false, false, false, QzArray<unsigned short>()));
}

TEST_F(DormerServiceTest, TheSlopeTextFollowsTheShape) {
    const KvDbObjectId id = makeGable();
    const KvDbObjectId roof = roofOf(id);
    struct Case {
        ZevaDbDormer::DormerShape shape;
        double front2nd, front1st, side2nd, side1st;
        const wchar_t* text;
    };
    const Case cases[] = {
        {ZevaDbDormer::kDoubleHip, 45, 30, 60, 22.5, L"45, 30, 60, 22.5"},
        {ZevaDbDormer::kShaded, 0, 30, 0, 0, L"30"},
        {ZevaDbDormer::kHip, 0, 45.5, 0, 40, L"45.5, 40"},
        {ZevaDbDormer::kGable, 0, 10, 0, 35, L"35"},
        {ZevaDbDormer::kRound, 0, 30, 0, 30, L"---"},
        {ZevaDbDormer::kCompass, 0, 30, 0, 30, L"---"},
    };
    for (const Case& c : cases) {
        withDormer(id, KvDb::kForWrite, [&](ZevaDbDormer* d) {
            d->setShapeType(c.shape);
            d->setRoofFront2ndAngle(c.front2nd * kDegree);
            d->setRoofFront1stAngle(c.front1st * kDegree);
            d->setRoofSide2ndAngle(c.side2nd * kDegree);
            d->setRoofSide1stAngle(c.side1st * kDegree);
        });
        withOpen<KvDbObject>(roof, [&](KvDbObject* e) { EXPECT_EQ(service->getDormerRoofText(e), CString(c.text)); });
        EXPECT_EQ(service->getDormerShape(id), static_cast<int>(c.shape));
    }
}

TEST_F(DormerServiceTest, ANewServiceComputesEveryTimeUntilCachingIsSwitchedOn) {
    const KvDbObjectId id = makeGable();
    KvDbObjectIdArray dormers;
    dormers.append(id);
    ZevaIfDormexRwImp fresh;
    QzArray<Volumod::Body> bodies, again;
    QzArray<bool> flags;
    ASSERT_TRUE(bodiesOf(fresh, roofId, dormers, bodies, flags));
    ASSERT_EQ(bodies.GetSize(), 1);
    ASSERT_EQ(flags.GetSize(), 1);
    EXPECT_FALSE(flags[0]);
    EXPECT_GT(bodies[0].volume(), 0.0);
    EXPECT_FALSE(fresh.isCacheAValid()) << "caching starts switched off";
    EXPECT_EQ(fresh.cacheABodyCount(), 0);

    fresh.setBodyCacheDisabled(false);
    ASSERT_TRUE(bodiesOf(fresh, roofId, dormers, bodies, flags));
    EXPECT_TRUE(fresh.isCacheAValid());
    // Erased, the dormer cannot be opened: only the cache can answer now.
    withDormer(id, KvDb::kForWrite, [](ZevaDbDormer* d) { ASSERT_EQ(d->erase(), Korv::eOk); });
    ASSERT_TRUE(bodiesOf(fresh, roofId, dormers, again, flags));
    ASSERT_EQ(again.GetSize(), 1);
    EXPECT_NEAR(again[0].volume(), bodies[0].volume(), 1e-9);
    // Bypassing the cache computes afresh (and finds nothing now), and so does another roof.
    withOpen<KvDbObject>(roofId, [&](KvDbObject* r) {
        EXPECT_FALSE(fresh.getDormerBodiesForObject(r, dormers, again, flags, true, true, true));
    });
    EXPECT_FALSE(fresh.isCacheAValid());
    EXPECT_EQ(again.GetSize(), 0);
    EXPECT_EQ(flags.GetSize(), 0);
    // Empty input and a null roof leave both lists empty.
    EXPECT_FALSE(fresh.getDormerBodiesForObject(nullptr, dormers, again, flags, true, true, false));
    KvDbObjectIdArray none;
    withOpen<KvDbObject>(roofId, [&](KvDbObject* r) {
        EXPECT_FALSE(fresh.getDormerBodiesForObject(r, none, again, flags, true, true, false));
    });
}

TEST_F(DormerServiceTest, WallsOnTopModeKeepsTheIndexOfEveryDormerAndFillsNoCache) {
    KvDbObjectIdArray dormers;
    // Two on the front eave, one on the back eave.
    struct Place {
        double x1, x2, y, toRidge;
    };
    for (const Place& p : {Place{3.0, 5.0, 0.5, 1.0}, Place{5.5, 7.5, 0.5, 1.0}, Place{5.0, 3.0, 5.5, -1.0}}) {
        JnDbDormerData data;
        fillGable(data);
        data.setFirstPoint(KvGePoint2d(p.x1, p.y));
        data.setSecondPoint(KvGePoint2d(p.x2, p.y));
        data.setWallsDirection(KvGeVector2d(0, p.toRidge));
        dormers.append(makeDormer(data));
    }
    for (int i = 0; i < 3; ++i)
        withDormer(dormers[i], KvDb::kForWrite, [&](ZevaDbDormer* d) { d->setWallsOnTop(i != 1); });
    ZevaIfDormexRwImp fresh;
    fresh.setBodyCacheDisabled(false);
    fresh.setWallsOnTopMode(true);
    QzArray<Volumod::Body> bodies;
    QzArray<bool> flags;
    ASSERT_TRUE(bodiesOf(fresh, roofId, dormers, bodies, flags));
    ASSERT_EQ(bodies.GetSize(), 3);
    ASSERT_EQ(flags.GetSize(), 3);
    EXPECT_FALSE(bodies[0].isNull());
    EXPECT_TRUE(bodies[1].isNull());
    EXPECT_FALSE(flags[1]);
    EXPECT_FALSE(bodies[2].isNull());
    EXPECT_FALSE(fresh.isCacheAValid());
    EXPECT_EQ(fresh.cacheABodyCount(), 0);
}

TEST_F(DormerServiceTest, TopFacesOfABodyOfSixFacesAreTheLargerOfTwoUpwardFaces) {
    // A quadrilateral prism along y: a flatter upper face (4, 1)-(1, 3) and a steeper,
    // smaller one (1, 3)-(0, 0).
    const Volumod::Point3d section[] = {{0, 0, 0}, {4, 0, 0}, {4, 0, 1}, {1, 0, 3}};
    const Volumod::Body body = Volumod::Body::extrusion(section, nullptr, 4, Volumod::Vector3d(0, 2, 0));
    ASSERT_EQ(body.faceCount(), 6);
    QzArray<Volumod::Face*> faces;
    ASSERT_TRUE(service->getBodyTopFaces(body, faces));
    ASSERT_EQ(faces.GetSize(), 1);
    const Volumod::Vector3d n = faces[0]->plane().normal().normal();
    EXPECT_NEAR(std::fabs(n.x), 2 / std::sqrt(13.0), 1e-9);
    EXPECT_NEAR(n.z, 3 / std::sqrt(13.0), 1e-9);
    // A flat slab has its one level top face; an empty body none.
    const Volumod::Body slab = Volumod::Body::box({0, 0, 0}, {4, 4, 0.2});
    ASSERT_TRUE(service->getBodyTopFaces(slab, faces));
    ASSERT_EQ(faces.GetSize(), 1);
    EXPECT_NEAR(faces[0]->plane().normal().z, 1.0, 1e-12);
    EXPECT_FALSE(service->getBodyTopFaces(Volumod::Body(), faces));
    EXPECT_EQ(faces.GetSize(), 0);
}

TEST_F(DormerServiceTest, DormerRoofBodiesLeaveOutDegenerateAndInvisibleRoofs) {
    const KvDbObjectId id = makeGable();
    const KvDbObjectId roof = roofOf(id);
    KvDbObjectIdArray dormers;
    dormers.append(id);
    QzArray<Volumod::Body> bodies;
    // The zero test counts volumes up to 2e-6 as none.
    struct Case {
        double volume;
        int count;
    };
    for (const Case& c : {Case{1.5e-6, 0}, Case{3e-6, 1}}) {
        QelDbMassElem* element = nullptr;
        ASSERT_EQ(kvdbOpenObject(element, roof, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(element->setBox(c.volume / 0.001, 0.001, 1.0), Korv::eOk);
        element->close();
        ASSERT_TRUE(service->getDormerRoofBodies(dormers, bodies));
        ASSERT_EQ(bodies.GetSize(), c.count) << c.volume;
        if (c.count == 1) {
            EXPECT_NEAR(bodies[0].volume(), c.volume, 1e-12);
        }
    }
    QelDbMassElem* element = nullptr;
    ASSERT_EQ(kvdbOpenObject(element, roof, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(element->setVisibility(1), Korv::eOk);
    element->close();
    ASSERT_TRUE(service->getDormerRoofBodies(dormers, bodies));
    EXPECT_EQ(bodies.GetSize(), 0);
}

TEST_F(DormerServiceTest, TheThicknessOfAFlatMassElementRoofIsMeasuredFromItsTopFace) {
    struct Case {
        int insunits;
        double size, thickness;
    };
    for (const Case& c : {Case{6, 4.0, 0.2}, Case{4, 4000.0, 200.0}}) {
        ASSERT_EQ(db->setInsunits(c.insunits), Korv::eOk);
        auto* slab = new QelDbMassElem;
        ASSERT_EQ(slab->setBox(c.size, c.size, c.thickness), Korv::eOk);
        const KvDbObjectId id = add(slab);
        withOpen<KvDbObject>(id, [&](KvDbObject* e) {
            double t = 0.0;
            EXPECT_TRUE(service->getRoofThicknessAt(e, t, nullptr));
            EXPECT_NEAR(t, c.thickness + 1e-6, 1e-9) << c.insunits;
            // From a point on the top face the second ray starts 1e-6 inside.
            const KvGePoint3d onTop(c.size / 4, c.size / 4, c.thickness);
            EXPECT_TRUE(service->getRoofThicknessAt(e, t, &onTop));
            EXPECT_NEAR(t, c.thickness, 1e-9) << c.insunits;
        });
    }
    double t = 5.0;
    EXPECT_FALSE(service->getRoofThicknessAt(nullptr, t, nullptr));
    EXPECT_EQ(t, 0.0);
}

TEST_F(DormerServiceTest, LiftedBodiesFillTheSpaceUnderADormerAlsoOnARoofHighAboveTheOrigin) {
    // The same dormer on a roof at plate height 0 and on one 300 higher: the lifted body is the
    // same solid moved up (a fixed extrusion from z = 0 would miss the high roof).
    const KvDbObjectId low = makeGable();
    roofId = addRoof(300.0, KvGePoint3d(0, 20, 0));
    JnDbDormerData data;
    fillGable(data);
    data.setFirstPoint(KvGePoint2d(3.0, 20.5));
    data.setSecondPoint(KvGePoint2d(5.0, 20.5));
    const KvDbObjectId high = makeDormer(data);
    ASSERT_FALSE(high.isNull());
    KvDbObjectId lowRoof;
    withDormer(low, KvDb::kForRead, [&](ZevaDbDormer* d) { lowRoof = d->masterRoofId(); });
    ZevaIfDormexRwImp fresh;
    QzArray<Volumod::Body> lowBodies, highBodies;
    withOpen<KvDbObject>(lowRoof, [&](KvDbObject* r) { ASSERT_TRUE(fresh.getDormerLiftedBodies(r, lowBodies)); });
    withOpen<KvDbObject>(roofId, [&](KvDbObject* r) { ASSERT_TRUE(fresh.getDormerLiftedBodies(r, highBodies)); });
    ASSERT_EQ(lowBodies.GetSize(), 1);
    ASSERT_EQ(highBodies.GetSize(), 1);
    EXPECT_GT(lowBodies[0].volume(), 0.0);
    EXPECT_NEAR(highBodies[0].volume(), lowBodies[0].volume(), 1e-6);
    EXPECT_NEAR(highBodies[0].interval().lower().z - lowBodies[0].interval().lower().z, 300.0, 1e-6);
    EXPECT_FALSE(fresh.isCacheBValid()) << "caching starts switched off";

    // With caching on, the second call for the same roof is answered from cache B.
    fresh.setBodyCacheDisabled(false);
    withOpen<KvDbObject>(roofId, [&](KvDbObject* r) { ASSERT_TRUE(fresh.getDormerLiftedBodies(r, highBodies)); });
    EXPECT_TRUE(fresh.isCacheBValid());
    withDormer(high, KvDb::kForWrite, [](ZevaDbDormer* d) { ASSERT_EQ(d->erase(), Korv::eOk); });
    withOpen<KvDbObject>(roofId, [&](KvDbObject* r) { EXPECT_TRUE(fresh.getDormerLiftedBodies(r, highBodies)); });
    EXPECT_EQ(highBodies.GetSize(), 1);
    fresh.clearBodyCaches();
    EXPECT_FALSE(fresh.isCacheBValid());
    withOpen<KvDbObject>(roofId, [&](KvDbObject* r) { EXPECT_FALSE(fresh.getDormerLiftedBodies(r, highBodies)); });
    EXPECT_EQ(highBodies.GetSize(), 0);
}

TEST_F(DormerServiceTest, DormerParametersWrittenThroughTheServiceAreReadBackThroughIt) {
    const KvDbObjectId id = makeGable();
    struct Values {
        bool b[12] = {};
        double d[20] = {};
        short s[3] = {};
        KvDbObjectId style;
    };
    // Reads all 36 values; bools b[0..11], doubles d[0..19], shorts s[0..2] in argument order.
    const auto read = [this](const KvDbObject* dormer, Values& v) {
        return service->getDormerData(dormer, v.b[0], v.b[1], v.b[2], v.d[0], v.b[3], v.d[1], v.s[0], v.d[2], v.d[3],
                                      v.d[4], v.d[5], v.d[6], v.d[7], v.d[8], v.d[9], v.d[10], v.style, v.d[11], v.s[1],
                                      v.d[12], v.b[4], v.d[13], v.b[5], v.b[6], v.b[7], v.s[2], v.d[14], v.d[15],
                                      v.d[16], v.d[17], v.d[18], v.b[8], v.b[9], v.d[19], v.d[19], v.d[19]);
    };
    const auto write = [this](KvDbObject* dormer, const Values& v) {
        return service->setDormerData(dormer, v.b[0], v.b[1], v.b[2], v.d[0], v.b[3], v.d[1], v.s[0], v.d[2], v.d[3],
                                      v.d[4], v.d[5], v.d[6], v.d[7], v.d[8], v.d[9], v.d[10], v.style, v.d[11], v.s[1],
                                      v.d[12], v.b[4], v.d[13], v.b[5], v.b[6], v.b[7], v.s[2], v.d[14], v.d[15],
                                      v.d[16], v.d[17], v.d[18], v.b[8], v.b[9], 0.1, 0.2, 0.05);
    };
    Values before;
    withDormer(id, KvDb::kForRead, [&](ZevaDbDormer* d) {
        ASSERT_EQ(read(d, before), Korv::eOk);
        EXPECT_EQ(before.s[1], ZevaDbDormer::kGable);
        EXPECT_NEAR(before.d[17], 2.0, 1e-9) << "the length";
        Values changed = before;
        changed.d[0] = 0.7;
        EXPECT_EQ(write(d, changed), Korv::eBadInput) << "open for read";
    });
    Values changed = before;
    changed.s[1] = ZevaDbDormer::kHip;
    changed.d[0] = 0.7;   // insertion height
    changed.d[4] = 0.6;   // front first angle
    changed.b[6] = true;  // walls on top
    changed.d[16] = 0.15; // window distance from top
    withDormer(id, KvDb::kForWrite, [&](ZevaDbDormer* d) { ASSERT_EQ(write(d, changed), Korv::eOk); });
    Values after;
    withDormer(id, KvDb::kForRead, [&](ZevaDbDormer* d) { ASSERT_EQ(read(d, after), Korv::eOk); });
    EXPECT_EQ(after.s[1], ZevaDbDormer::kHip);
    EXPECT_DOUBLE_EQ(after.d[0], 0.7);
    EXPECT_DOUBLE_EQ(after.d[4], 0.6);
    EXPECT_TRUE(after.b[6]);
    EXPECT_DOUBLE_EQ(after.d[16], 0.15);
    EXPECT_EQ(service->getDormerData(nullptr, after.b[0], after.b[1], after.b[2], after.d[0], after.b[3], after.d[1],
                                     after.s[0], after.d[2], after.d[3], after.d[4], after.d[5], after.d[6], after.d[7],
                                     after.d[8], after.d[9], after.d[10], after.style, after.d[11], after.s[1],
                                     after.d[12], after.b[4], after.d[13], after.b[5], after.b[6], after.b[7],
                                     after.s[2], after.d[14], after.d[15], after.d[16], after.d[17], after.d[18],
                                     after.b[8], after.b[9], after.d[19], after.d[19], after.d[19]),
              Korv::eNothingThere);
    KvDbObjectIdArray elements;
    withDormer(id, KvDb::kForRead, [&](ZevaDbDormer* d) {
        ASSERT_EQ(service->getDormerElementIds(d, elements), Korv::eOk);
        // The roof, three walls and the window in the front wall.
        ASSERT_EQ(elements.length(), 1 + d->wallIds().length() + d->windowIds().length());
        EXPECT_EQ(elements[0], d->roofId());
        EXPECT_TRUE(elements.contains(d->windowIds()[0]));
    });
}

TEST_F(DormerServiceTest, RoofOutlinesStayIndexAlignedWithTheDormersAndAnErasedOneLeavesItsEntryEmpty) {
    KvDbObjectIdArray dormers;
    dormers.append(makeGable());
    JnDbDormerData data;
    fillGable(data);
    data.setFirstPoint(KvGePoint2d(5.5, 0.5));
    data.setSecondPoint(KvGePoint2d(7.5, 0.5));
    dormers.append(makeDormer(data));
    dormers.append(dormers[0]);
    withDormer(dormers[1], KvDb::kForWrite, [](ZevaDbDormer* d) { ASSERT_EQ(d->erase(), Korv::eOk); });
    QzArray<QelGeProfile> outlines;
    ASSERT_TRUE(service->getDormerRoofOutlines(dormers, outlines));
    ASSERT_EQ(outlines.GetSize(), 3);
    EXPECT_EQ(outlines[1].numRings(), 0);
    // The gable roof's two upward faces meet at the ridge: one ring over the dormer's plan.
    ASSERT_EQ(outlines[0].numRings(), 1);
    EXPECT_EQ(outlines[2].numRings(), 1);
    EXPECT_GT(outlines[0].ringAt(0)->area(), 2.0 * 1.0) << "at least the dormer's base times its depth";
    EXPECT_FALSE(service->getDormerRoofOutlines(KvDbObjectIdArray(), outlines));
}

TEST_F(DormerServiceTest, AConvertedDormersRoofAndWallsHangOnTheGridAndTheGridOnTheMasterRoof) {
    const auto anchorOf = [this](const KvDbObjectId& id, KvRxClass*& cls, KvDbObjectId& reference) {
        withOpen<QelDbGeo>(id, [&](QelDbGeo* geo) {
            cls = nullptr;
            reference = KvDbObjectId();
            QelDbAnchor* anchor = nullptr;
            if (geo->openAnchor(anchor, KvDb::kForRead) != Korv::eOk) return;
            cls = anchor->isA();
            if (const QelDbAnchorToRef* ref = QelDbAnchorToRef::cast(anchor)) reference = ref->referenceId();
            geo->closeAnchor(anchor);
        });
    };
    const auto convert = [this](const KvDbObjectId& id, KvDbObjectId& grid) {
        Korv::ErrorStatus es = Korv::eNotImplemented;
        KvDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead), Korv::eOk);
        withDormer(id, KvDb::kForRead, [&](ZevaDbDormer* d) { es = service->convertDormerToLayoutGrid(ms, d, grid); });
        ms->close();
        return es;
    };
    const KvDbObjectId id = makeGable();
    KvDbObjectId roof;
    KvDbObjectIdArray walls;
    withDormer(id, KvDb::kForRead, [&](ZevaDbDormer* d) {
        roof = d->roofId();
        walls = d->wallIds();
    });
    ASSERT_EQ(walls.length(), 3);
    KvDbObjectId grid;
    ASSERT_EQ(convert(id, grid), Korv::eOk);
    KvRxClass* cls = nullptr;
    KvDbObjectId reference;
    anchorOf(roof, cls, reference);
    EXPECT_EQ(cls, QelDbAnchorEntToLayoutCell::desc());
    EXPECT_EQ(reference, grid);
    for (int i = 0; i < walls.length(); ++i) {
        anchorOf(walls[i], cls, reference);
        EXPECT_EQ(cls, QelDbAnchorEntToLayoutNode::desc()) << i;
        EXPECT_EQ(reference, grid) << i;
    }
    anchorOf(grid, cls, reference);
    EXPECT_EQ(reference, roofId) << "the grid stands on the master roof";

    // With the master roof erased the conversion still succeeds; the grid then has no anchor.
    JnDbDormerData data;
    fillGable(data);
    data.setFirstPoint(KvGePoint2d(5.5, 0.5));
    data.setSecondPoint(KvGePoint2d(7.5, 0.5));
    const KvDbObjectId second = makeDormer(data);
    KvDbObject* master = nullptr;
    ASSERT_EQ(kvdbOpenObject(master, roofId, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(master->erase(), Korv::eOk);
    master->close();
    ASSERT_EQ(convert(second, grid), Korv::eOk);
    withOpen<QelDbGeo>(grid, [](QelDbGeo* g) { EXPECT_TRUE(g->anchorId().isNull()); });
}

namespace {
QelGeProfile rectangle(double x0, double y0, double x1, double y1) {
    KvArray<KvGePoint2d> c;
    for (const KvGePoint2d& p :
         {KvGePoint2d(x0, y0), KvGePoint2d(x1, y0), KvGePoint2d(x1, y1), KvGePoint2d(x0, y1), KvGePoint2d(x0, y0)})
        c.append(p);
    QelGeProfile profile;
    (void)profile.appendRing(QelGeRing(c));
    return profile;
}
} // namespace

TEST_F(DormerServiceTest, DormerWallsCountForARoomWhenTwoOfTheDormersNodesLieInIt) {
    const KvDbObjectId id = makeGable();
    KvDbObjectIdArray own;
    KvGePoint3d end;
    withDormer(id, KvDb::kForRead, [&](ZevaDbDormer* d) {
        own = d->wallIds();
        end = d->endPoint();
    });
    ASSERT_EQ(own.length(), 3);
    withDormer(id, KvDb::kForWrite, [](ZevaDbDormer* d) { d->setWallsOnTop(false); });
    KvDbObjectIdArray walls;
    QzArray<KvGeMatrix3d> transforms;
    service->collectDormerWalls(rectangle(0, -1, 10, 7), walls, transforms, false);
    EXPECT_EQ(walls.length(), 3);
    ASSERT_EQ(transforms.GetSize(), 3);
    EXPECT_TRUE(transforms[0].isEqualTo(KvGeMatrix3d::kIdentity));
    for (int i = 0; i < walls.length(); ++i) EXPECT_TRUE(own.contains(walls[i]));
    // Only the node at the base line's end lies in this room.
    transforms.RemoveAll();
    service->collectDormerWalls(rectangle(end.x - 0.1, end.y - 0.1, end.x + 0.1, end.y + 0.1), walls, transforms,
                                false);
    EXPECT_EQ(walls.length(), 0);
    QelGeProfile outline;
    ASSERT_TRUE(service->getDormerWallsOutline(id, outline, false));
    EXPECT_GT(outline.area(), 0.0);
    const double withFront = outline.area();
    // The outline covers the walls' footprints in the world, each ring counter-clockwise.
    QelGeProfile footprints;
    for (int i = 0; i < own.length(); ++i) {
        KvDbObjectPointer<QelDbWall> wall(own[i], KvDb::kForRead);
        ASSERT_EQ(wall.openStatus(), Korv::eOk);
        Volumod::Body body;
        ASSERT_EQ(wall->bodyWorld(body), Korv::eOk);
        // Seen from below: the loops of the body's downward faces.
        for (const Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) {
            if (!(f->plane().normal().normal().z < -1e-5)) continue;
            KvArray<KvGePoint2d> points;
            const Volumod::Edge* first = f->edgeLoop();
            for (const Volumod::Edge* e = first; e != nullptr && (e != first || points.isEmpty()); e = e->next())
                points.append(KvGePoint2d(e->point().x, e->point().y));
            QelGeRing ring(points);
            ring.setOrientation(true);
            QelGeProfile plan;
            ASSERT_EQ(plan.appendRing(ring), Korv::eOk);
            std::unique_ptr<QelGeProfile> both(
                footprints.numRings() == 0 ? new QelGeProfile(plan) : footprints.unite(plan, KvGeTol(1e-6, 1e-6)));
            ASSERT_NE(both, nullptr);
            footprints = *both;
        }
    }
    for (int r = 0; r < outline.numRings(); ++r) EXPECT_GT(outline.ringAt(r)->area(), 0.0) << r;
    EXPECT_NEAR(withFront, footprints.area(), 1e-6);
    std::unique_ptr<QelGeProfile> common(outline.intersect(footprints, KvGeTol(1e-6, 1e-6)));
    ASSERT_NE(common, nullptr);
    EXPECT_NEAR(common->area(), footprints.area(), 1e-6);

    // A dormer through the eave: its front wall is no room's wall and no part of the outline.
    withDormer(id, KvDb::kForWrite, [](ZevaDbDormer* d) { d->setInterruptEave(true); });
    transforms.RemoveAll();
    service->collectDormerWalls(rectangle(0, -1, 10, 7), walls, transforms, false);
    EXPECT_EQ(walls.length(), 2);
    EXPECT_FALSE(walls.contains(own[0]));
    ASSERT_TRUE(service->getDormerWallsOutline(id, outline, false));
    EXPECT_LT(outline.area(), withFront);
    // With walls on top: nothing for the outline (unless ignored) and nothing when skipped.
    withDormer(id, KvDb::kForWrite, [](ZevaDbDormer* d) { d->setWallsOnTop(true); });
    EXPECT_FALSE(service->getDormerWallsOutline(id, outline, false));
    EXPECT_TRUE(service->getDormerWallsOutline(id, outline, true));
    transforms.RemoveAll();
    service->collectDormerWalls(rectangle(0, -1, 10, 7), walls, transforms, true);
    EXPECT_EQ(walls.length(), 0);
}

namespace {
// A host roof whose body has a dormer's opening cut out, as a host that cuts its roofs' bodies
// gives it: a vertical shaft over a plan rectangle taken out of the roof's body. Its class is
// still the host roof's.
class RoofWithOpening : public QelDbRoof {
public:
    KvGePoint2d low, high; // the opening's plan rectangle; empty: no opening
    Korv::ErrorStatus bodyLocal(Volumod::Body& body) const override {
        const Korv::ErrorStatus es = QelDbRoof::bodyLocal(body);
        if (es != Korv::eOk || !(high.x > low.x && high.y > low.y)) return es;
        body -= Volumod::Body::box(Volumod::Point3d(low.x, low.y, -1.0),
                                   Volumod::Vector3d(high.x - low.x, high.y - low.y, 20.0));
        return Korv::eOk;
    }
};
} // namespace

// A room lying in plan inside a dormer's opening still has that dormer over it: the host roof is
// met by its own plan outline, not by the plan of its body's top faces, which lack the opening.
// The fixture's hip roof (10 x 6 at the origin, outline (0,0)-(10,6)) with the gable dormer, its
// body cut by the opening (3, 0.5)-(5, 2.0) (the dormer's base 3..5 at y = 0.5, 1.5 deep):
// - the body's top faces cover in plan 10 x 6 - 2 x 1.5 = 60 - 3 = 57 m2 (summed as face area
//   times |n.z|; the shaft's vertical faces add nothing);
// - the room (3.5, 1.0)-(4.5, 1.5), 1 x 0.5 = 0.5 m2, lies wholly inside the opening: it meets
//   the top faces' plan in area 0, the roof's outline in 0.5 m2; the search answers the dormer,
//   once;
// - a room off the roof, (11, 0)-(12, 1), meets neither: no dormer.
TEST_F(DormerServiceTest, ARoomInsideADormersOpeningInPlanHasThatDormerOverIt) {
    db.reset(new KvDbDatabase());
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    metreUnits();
    auto* cut = new RoofWithOpening;
    const QelRoofEdge sloped{30.0 * kDegree, false};
    ASSERT_EQ(cut->set({{0, 0}, {10, 0}, {10, 6}, {0, 6}}, {sloped, sloped, sloped, sloped}, 0.0), Korv::eOk);
    roofId = add(cut);
    const KvDbObjectId dormer = makeGable();
    ASSERT_FALSE(dormer.isNull());
    {
        QelDbRoof* roof = nullptr;
        ASSERT_EQ(kvdbOpenObject(roof, roofId, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(roof->isA(), QelDbRoof::desc());
        auto* open = static_cast<RoofWithOpening*>(roof);
        open->low = KvGePoint2d(3.0, 0.5);
        open->high = KvGePoint2d(5.0, 2.0);
        roof->close();
    }
    withOpen<QelDbRoof>(roofId, [&](QelDbRoof* roof) {
        Volumod::Body body;
        ASSERT_EQ(roof->bodyWorld(body), Korv::eOk);
        QzArray<Volumod::Face*> top;
        ASSERT_TRUE(service->getBodyTopFaces(body, top));
        double plan = 0.0;
        for (INT_PTR i = 0; i < top.GetSize(); ++i)
            plan += top[i]->area() * std::fabs(top[i]->plane().normal().normal().z);
        EXPECT_NEAR(plan, 57.0, 1e-6) << "the opening is cut out of the top faces";
    });
    auto* imp = dynamic_cast<ZevaIfDormexImp*>(service);
    ASSERT_NE(imp, nullptr);
    const QelGeProfile room = rectangle(3.5, 1.0, 4.5, 1.5);
    ASSERT_NEAR(room.area(), 0.5, 1e-9);
    KvDbObjectIdArray found;
    imp->getDormersOverProfile(room, found);
    ASSERT_EQ(found.length(), 1);
    EXPECT_EQ(found[0], dormer);
    imp->getDormersOverProfile(rectangle(11, 0, 12, 1), found);
    EXPECT_EQ(found.length(), 0);
}

TEST_F(DormerServiceTest, ADormerSeenThroughTwoInsertionsGivesItsWallsOncePerInsertionAsSourceIds) {
    const KvDbObjectId made = makeGable();
    withDormer(made, KvDb::kForWrite, [](ZevaDbDormer* d) { d->setWallsOnTop(false); });
    ASSERT_EQ(db->saveAs(file("dormer-part.dwg").c_str()), Korv::eOk);
    // A new working drawing with the dormer's drawing attached and inserted twice.
    db.reset(new KvDbDatabase());
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    metreUnits();
    KvDbObjectId block;
    ASSERT_EQ(kvdbAttachXref(db.get(), file("dormer-part.dwg").c_str(), L"PART", block), Korv::eOk);
    add(new KvDbBlockReference({0, 0, 0}, block));
    add(new KvDbBlockReference({0, 20, 0}, block));
    ASSERT_EQ(db->saveAs(file("dormer-host.dwg").c_str()), Korv::eOk);
    ZevaDbApp::updateXRefsData();
    const auto modelSpaceCount = [&] {
        KvDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead), Korv::eOk);
        const int n = ms == nullptr ? -1 : ms->entityIds().length();
        if (ms != nullptr) ms->close();
        return n;
    };
    const int before = modelSpaceCount();

    // The dormer's own walls as its attached drawing holds them.
    KvDbObjectIdArray own;
    for (const auto& entry : *ZevaDbApp::getObjFromXRefsMap()) {
        KvDbObject* object = nullptr;
        if (kvdbOpenObject(object, entry.first, KvDb::kForRead) != Korv::eOk) continue;
        if (object->isA() == ZevaDbDormer::desc()) own = static_cast<ZevaDbDormer*>(object)->wallIds();
        object->close();
    }
    ASSERT_EQ(own.length(), 3);

    KvDbObjectIdArray walls;
    QzArray<KvGeMatrix3d> transforms;
    service->collectDormerWalls(rectangle(0, -1, 10, 27), walls, transforms, false);
    ASSERT_EQ(walls.length(), 6);
    ASSERT_EQ(transforms.GetSize(), 6);
    for (int i = 0; i < walls.length(); ++i) {
        EXPECT_TRUE(own.contains(walls[i])) << "a source id, not a temporary copy: " << i;
        EXPECT_TRUE(transforms[i].isEqualTo(i < 3 ? KvGeMatrix3d::kIdentity
                                                  : KvGeMatrix3d::translation(KvGeVector3d(0, 20, 0))))
            << i;
    }
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(walls.contains(own[i]));
    EXPECT_EQ(modelSpaceCount(), before) << "no temporary copy is left in the working drawing";

    // A room over the second insertion alone: its walls once, under its transform.
    transforms.RemoveAll();
    service->collectDormerWalls(rectangle(0, 19, 10, 27), walls, transforms, false);
    ASSERT_EQ(walls.length(), 3);
    EXPECT_TRUE(transforms[0].isEqualTo(KvGeMatrix3d::translation(KvGeVector3d(0, 20, 0))));
    EXPECT_EQ(modelSpaceCount(), before);
}

TEST_F(DormerServiceTest, DormerWallsAtAHeightAreThoseWhoseHeightRangeHoldsIt) {
    const KvDbObjectId id = makeGable();
    KvDbObjectIdArray own;
    withDormer(id, KvDb::kForRead, [&](ZevaDbDormer* d) { own = d->wallIds(); });
    double top = -1e100;
    for (int i = 0; i < own.length(); ++i)
        withOpen<QelDbWall>(own[i], [&](QelDbWall* w) {
            Volumod::Body body;
            ASSERT_EQ(w->bodyWorld(body), Korv::eOk);
            top = std::max(top, body.interval().upper().z);
        });
    const QelGeProfile room = rectangle(0, -1, 10, 7);
    struct Case {
        double height;
        bool found;
    };
    for (const Case& c : {Case{top - 1e-7, true}, Case{top + 1e-6, true}, Case{top + 2e-6, false}}) {
        KvDbObjectIdArray walls;
        QzArray<KvGeMatrix3d> transforms;
        double height = c.height;
        service->getDormerWallsAtHeight(room, height, walls, transforms, false);
        EXPECT_EQ(walls.length() > 0, c.found) << c.height - top;
        EXPECT_EQ(transforms.GetSize(), walls.length());
    }
}

TEST_F(DormerServiceTest, OnlyTheFrontWallIsCutUnderADormerRoofWithoutTheUmbrellaFlag) {
    const KvDbObjectId id = makeGable();
    KvDbObjectIdArray own;
    withDormer(id, KvDb::kForRead, [&](ZevaDbDormer* d) { own = d->wallIds(); });
    QzArray<KvGePlane> planes;
    // The double answers no umbrella flag for any roof.
    testkit::PrioritiesDouble priorities;
    testkit::AttachedService<ZevaIfPriorities> attached(L"ZevaDbVarsPriorities", &priorities);
    withOpen<KvDbObject>(own[0], [&](KvDbObject* w) {
        EXPECT_TRUE(service->getDormerWallCuttingPlanes(w, planes));
        EXPECT_GT(planes.GetSize(), 0);
    });
    withOpen<KvDbObject>(own[1], [&](KvDbObject* w) {
        EXPECT_FALSE(service->getDormerWallCuttingPlanes(w, planes));
        EXPECT_EQ(planes.GetSize(), 0);
    });
    EXPECT_FALSE(service->getDormerWallCuttingPlanes(nullptr, planes));
}

// Measured, a dormer's side wall stands between the master roof's upper side and the dormer
// roof, whatever the roof's umbrella flag says of the display: its planes are the dormer roof's
// planes that cut it under the flag, then the plane of the roof face it stands on, facing down
// (a section keeps what lies above it). On display a side wall is cut only under the flag.
TEST_F(DormerServiceTest, ASideWallIsMeasuredBetweenTheRoofFaceAndTheDormerRoofWhateverTheUmbrellaFlag) {
    struct Umbrellas : testkit::PrioritiesDouble {
        bool umbrella = false;
        bool hasUmbrella(const KvDbObject*) override { return umbrella; }
    } priorities;
    testkit::AttachedService<ZevaIfPriorities> attached(L"ZevaDbVarsPriorities", &priorities);
    const KvDbObjectId id = makeGable();
    KvDbObjectIdArray own;
    withDormer(id, KvDb::kForRead, [&](ZevaDbDormer* d) { own = d->wallIds(); });
    ASSERT_GE(own.length(), 3);
    for (int w = 1; w < 3; ++w) {
        SCOPED_TRACE(w);
        QzArray<KvGePlane> shown, underUmbrella, standing[2];
        priorities.umbrella = false;
        withOpen<KvDbObject>(own[w], [&](KvDbObject* o) {
            EXPECT_FALSE(service->getDormerWallCuttingPlanes(o, shown));
            EXPECT_TRUE(service->getDormerWallStandingPlanes(o, standing[0]));
        });
        priorities.umbrella = true;
        withOpen<KvDbObject>(own[w], [&](KvDbObject* o) {
            EXPECT_TRUE(service->getDormerWallCuttingPlanes(o, underUmbrella));
            EXPECT_TRUE(service->getDormerWallStandingPlanes(o, standing[1]));
        });
        ASSERT_GT(underUmbrella.GetSize(), 0);
        for (const QzArray<KvGePlane>& planes : standing) {
            ASSERT_EQ(planes.GetSize(), underUmbrella.GetSize() + 1);
            for (INT_PTR i = 0; i < planes.GetSize(); ++i)
                EXPECT_TRUE(planes[i].isCoplanarTo(standing[0][i]) &&
                            planes[i].normal().isCodirectionalTo(standing[0][i].normal()));
        }
    }
}

// A gable dormer's side wall as the take-off measures it: the wall's plies (the host keeps them
// centred on the base line; the walls stand on the dormer's outline, to one side of it) cut by
// the standing planes. By hand: the dormer's base line lies on the roof face of pitch a, its
// side walls (W = 0.10 thick, standing outside the base line's ends, as long as the dormer) run
// up the face; the dormer roof's underside of pitch b over a side wall is e = 0.30 (its front
// elevation) above the base line's end on the wall's inner face and falls outwards, e - u tan b
// at u outside it. A face of the wall at u stands on the roof face, as high as that at the
// front and closing up the face where the roof reaches the underside: a triangle of
// (e - u tan b)^2 / (2 tan a). Inner face (u = 0) e^2 / (2 tan a), outer (u = W) (e - W tan b)^2 /
// (2 tan a), the body the integral over u: (e^3 - (e - W tan b)^3) / (6 tan a tan b).
//   a 30 (the hip roof 10 x 6, tan 30 = 0.577350), b 30: inner 0.077942, outer 0.050829, body
//   0.006391; b 20 (tan 20 = 0.363970, e - W tan b = 0.263603): inner 0.077942, outer 0.060177,
//   body 0.006887. The dormer's width and the face it stands on do not enter: base lines 2.0
//   and 3.0 long, on the south, north, east and west faces, beside the origin and on the roof
//   turned 30 degrees at (3,500,000, 5,800,000). Before, nothing cut a side wall without the
//   umbrella flag (the wall's whole blank), and under the flag the plies were cut 0.05 off where
//   the wall stands.
TEST_F(DormerServiceTest, ASideWallsFacesAndBodyAreThoseBetweenTheRoofFaceAndTheDormerRoof) {
    struct Row {
        const char* name;
        double b;                  // the dormer roof's side pitch, degrees
        KvGePoint2d first, second; // the base line on the roof as it is drawn at the origin
        KvGeVector2d into;         // up the face
        bool far;
    };
    const double d30 = 30.0, d20 = 20.0;
    const Row rows[] = {
        {"south 2.0, b 30", d30, {3.0, 0.5}, {5.0, 0.5}, {0, 1}, false},
        {"south 3.0, b 30", d30, {3.0, 0.5}, {6.0, 0.5}, {0, 1}, false},
        {"south 2.0, b 20", d20, {3.0, 0.5}, {5.0, 0.5}, {0, 1}, false},
        {"north 2.0, b 30", d30, {6.0, 5.5}, {4.0, 5.5}, {0, -1}, false},
        {"east 2.0, b 30", d30, {9.5, 2.0}, {9.5, 4.0}, {-1, 0}, false},
        {"west 2.0, b 20", d20, {0.5, 4.0}, {0.5, 2.0}, {1, 0}, false},
        {"south 3.0, b 20, far and turned", d20, {3.0, 0.5}, {6.0, 0.5}, {0, 1}, true},
    };
    const double tanA = std::tan(std::atan(1.0) * 2 / 3), e = 0.3, W = 0.1;
    const KvGePoint3d site(3500000, 5800000, 0);
    const KvGeMatrix3d turn = KvGeMatrix3d::translation(site.asVector()) *
                              KvGeMatrix3d::rotation(std::atan(1.0) * 4 / 6, KvGeVector3d::kZAxis);
    KvDbObjectId farRoof = addRoof(0.0);
    {
        KvDbEntity* roof = nullptr;
        ASSERT_EQ(kvdbOpenObject(roof, farRoof, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(roof->transformBy(turn), Korv::eOk);
        roof->close();
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const double tanB = std::tan(row.b * std::atan(1.0) / 45.0);
        const double inner = e * e / (2 * tanA), outer = (e - W * tanB) * (e - W * tanB) / (2 * tanA);
        const double body = (e * e * e - std::pow(e - W * tanB, 3)) / (6 * tanA * tanB);
        const auto at = [&](const KvGePoint2d& p) {
            KvGePoint3d q(p.x, p.y, 0);
            if (row.far) q.transformBy(turn);
            return KvGePoint2d(q.x, q.y);
        };
        KvGeVector3d into(row.into.x, row.into.y, 0);
        if (row.far) into.transformBy(turn);
        JnDbDormerData data;
        fillGable(data);
        if (row.far) data.setMasterRoofId(farRoof);
        data.setFirstPoint(at(row.first));
        data.setSecondPoint(at(row.second));
        data.setLength(row.first.distanceTo(row.second));
        data.setWallsDirection(KvGeVector2d(into.x, into.y));
        JnDbDormerRoofData roof = data.roofData();
        roof.setSide1stAngle(row.b * std::atan(1.0) / 45.0);
        data.setRoofData(roof);
        const KvDbObjectId id = makeDormer(data);
        ASSERT_FALSE(id.isNull());
        KvDbObjectIdArray own;
        withDormer(id, KvDb::kForRead, [&](ZevaDbDormer* d) { own = d->wallIds(); });
        ASSERT_GE(own.length(), 3);
        for (int w = 1; w < 3; ++w) {
            SCOPED_TRACE(w);
            withOpen<QelDbWall>(own[w], [&](QelDbWall* wall) {
                EXPECT_NEAR(wall->width(), W, 1e-12);
                QzArray<KvGePlane> planes;
                ASSERT_TRUE(service->getDormerWallStandingPlanes(wall, planes));
                KvArray<void*> plies;
                ASSERT_EQ(wall->getComponentBodies(plies, false, true, false, false, false, true, false), Korv::eOk);
                ASSERT_EQ(plies.length(), 1);
                std::unique_ptr<Volumod::Body> ply(static_cast<Volumod::Body*>(plies[0]));
                ply->transform(Volumod::Transf3d(wall->getEcs()));
                for (INT_PTR i = 0; i < planes.GetSize(); ++i) {
                    const KvGePoint3d o = planes[i].pointOnPlane();
                    const KvGeVector3d n = planes[i].normal();
                    ply->section(Volumod::Plane(Volumod::Point3d(o.x, o.y, o.z), Volumod::Vector3d(n.x, n.y, n.z)));
                }
                EXPECT_NEAR(ply->volume(), body, 1e-6);
                const KvGeVector3d across = wall->yAxis().normal();
                std::vector<double> sides;
                for (Volumod::Face* f = ply->faceList(); f != nullptr; f = f->next())
                    if (std::fabs(KvGeVector3d(f->plane().normal()).dotProduct(across)) > 1 - 1e-9)
                        sides.push_back(f->area());
                ASSERT_EQ(sides.size(), 2U);
                std::sort(sides.begin(), sides.end());
                EXPECT_NEAR(sides[1], inner, 1e-6);
                EXPECT_NEAR(sides[0], outer, 1e-6);
            });
        }
    }
}

TEST_F(DormerServiceTest, SectionsAtAHeightCutEachDormerBodyAndLeaveANullEntryAtItsTopOrAbove) {
    const KvDbObjectId id = makeGable();
    KvDbObjectIdArray dormers;
    dormers.append(id);
    QzArray<Volumod::Body> bodies;
    QzArray<bool> flags;
    ASSERT_TRUE(bodiesOf(*service, roofId, dormers, bodies, flags));
    const Volumod::Interval3d box = bodies[0].interval();
    KvDbObjectIdArray listed;
    withOpen<KvDbObject>(roofId, [&](KvDbObject* r) {
        EXPECT_TRUE(service->getDormersOfRoof(r, listed, true, false, false, false, QzArray<unsigned short>()));
    });
    EXPECT_EQ(listed.length(), 1) << "the contour settings keep the dormer";
    struct Case {
        double height;
        bool section;
    };
    for (const Case& c : {Case{(box.lower().z + box.upper().z) / 2, true}, Case{box.upper().z, false},
                          Case{box.upper().z + 1.0, false}}) {
        QzArray<QelGeProfile*> sections;
        double height = c.height;
        withOpen<KvDbObject>(roofId,
                             [&](KvDbObject* r) { service->getDormerSectionsAtHeight(r, height, sections, true); });
        ASSERT_EQ(sections.GetSize(), 1) << c.height;
        EXPECT_EQ(sections[0] != nullptr, c.section) << c.height;
        if (sections[0] != nullptr) {
            EXPECT_EQ(sections[0]->numRings(), 1);
            EXPECT_GT(sections[0]->area(), 0.0);
        }
        delete sections[0];
    }
}

TEST_F(DormerServiceTest, TheEdgeDistanceOfADormerThroughTheEaveAddsWhatItsFrontWallStandsOut) {
    const KvDbObjectId id = makeGable();
    KvDbObjectId front;
    double edge = 0.0;
    withDormer(id, KvDb::kForWrite, [&](ZevaDbDormer* d) {
        d->setInterruptEave(true);
        front = d->wallIds()[0];
    });
    withDormer(id, KvDb::kForRead, [&](ZevaDbDormer* d) {
        JnDbDormerData data;
        read(d, data);
        edge = data.roofEdgeDistance();
    });
    double width = 0.0;
    withOpen<QelDbWall>(front, [&](QelDbWall* w) { width = w->width(); });
    ASSERT_GT(width, 0.0);
    struct Case {
        int justification;
        double added;
    };
    for (const Case& c : {Case{0, width}, Case{1, 0.5 * width}, Case{2, 0.0}}) {
        QelDbWall* wall = nullptr;
        ASSERT_EQ(kvdbOpenObject(wall, front, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(wall->setJustification(c.justification), Korv::eOk);
        wall->close();
        EXPECT_NEAR(service->getDormerRoofEdgeDistance(id), edge + c.added, 1e-9) << c.justification;
    }
}

TEST_F(DormerServiceTest, OpeningsComeOutOfTheRoofBodiesTheyOverlapAndLeaveTheOthers) {
    KvDbObjectIdArray dormers;
    dormers.append(makeGable());
    QzArray<Volumod::Body> openings;
    QzArray<bool> flags;
    ASSERT_TRUE(service->getDormerOpeningBodies(dormers, openings, true));
    ASSERT_EQ(openings.GetSize(), 1);
    // What is taken off a roof reaches 0.15 t = 0.03 on under the underside. Each section x = const
    // of that layer (the fixture's 1.9 wide prism, its walls and front plumb) is the band between
    // the underside and the plane 0.03 under it, v = 0.03 / cos 30 = 0.034641 high, from the front
    // back to the dormer roof's underside (level in that section): v x the opening's length there,
    // and at the back the triangle of height v and depth v / tan 30. Over the width that is
    // 0.03 x the area of the opening's face on the underside, and 1.9 x v^2 / (2 tan 30)
    // = 1.9 x 0.001039 = 0.001975 (to 1e-4: the section of the deeper faces under the ridge).
    double underside = 0.0;
    const Volumod::Vector3d down(0.0, std::sin(M_PI / 6.0), -std::cos(M_PI / 6.0));
    for (const Volumod::Face* f = openings[0].faceList(); f != nullptr; f = f->next())
        if (f->plane().normal().normal().isEqual(down, 1e-9)) underside += f->area();
    ASSERT_GT(underside, 0.0);
    const double v = 0.03 / std::cos(M_PI / 6.0);
    const double taken = openings[0].volume() + 0.03 * underside + 1.9 * v * v / (2.0 * std::tan(M_PI / 6.0));
    ASSERT_TRUE(service->getDormerCutBodies(dormers, openings, flags, true));
    ASSERT_EQ(flags.GetSize(), 1);
    // The host roof's own body has the dormer's hole already: a body around the opening (the
    // roof stands at the origin, so roof and world coordinates agree) loses the opening, one
    // far off keeps all.
    const Volumod::Interval3d box = openings[0].interval();
    const Volumod::Point3d low = box.lower() - Volumod::Vector3d(0.0, 0.0, 1.0);
    Volumod::Body around = Volumod::Body::box(low, box.upper() - low);
    Volumod::Body apart = Volumod::Body::box({50, 50, 0}, {1, 1, 1});
    const double whole = around.volume(), alone = apart.volume();
    QzArray<Volumod::Body*> bodies;
    bodies.Add(&around);
    bodies.Add(nullptr);
    bodies.Add(&apart);
    withOpen<KvDbObject>(roofId, [&](KvDbObject* r) {
        service->subtractOpeningBodies(r, 0.2, bodies, true, QzArray<unsigned short>());
    });
    EXPECT_NEAR(around.volume(), whole - taken, 1e-4);
    EXPECT_DOUBLE_EQ(apart.volume(), alone);
}

TEST_F(DormerServiceTest, TheOpeningSectionAndLiftedBodyOfAGableAreTheWedgeBetweenTheRoofsUndersides) {
    // The fixture's gable: base line z = 0.5 from x = 3 to 5, 30 degrees, eaves 0.3 above the
    // base; the prism stands on the walls' footprint, x from 3.05 to 4.95 (1.9 wide), its front
    // at y0 = 0.516025, where the master roof's underside z = y tan 30 stands at z0 = 0.297927.
    // Uncut, the prism reaches the dormer's top 1.608290 (its ridge's top meeting the roof):
    // each section x = const is the triangle between the front, the underside and the top,
    // legs h = 1.608290 - 0.297927 = 1.310363 and h / tan 30, so V = 1.9 h^2 / (2 tan 30)
    // = 2.825319. Cut by the dormer roof's underside z = 0.8 + tan 30 (x - 3) up to the ridge
    // x = 4 (h = 0.828868 - 0.297927 + tan 30 u at u = x - 3.05, from 0.530941 to 1.079424):
    // V = 2 x integral over u in [0, 0.95] of h^2 / (2 tan 30) = (1.079424^3 - 0.530941^3)
    // / (3 tan^2 30) = 1.257698 - 0.149671 = 1.108026 (3 tan^2 30 = 1).
    KvDbObjectIdArray dormers;
    dormers.append(makeGable());
    struct Case {
        bool cutWithDormerRoof;
        double volume, top;
    };
    for (const Case& c : {Case{false, 2.825319, 1.608290}, Case{true, 1.108026, 1.377350}}) {
        QzArray<Volumod::Body> openings;
        ASSERT_TRUE(service->getDormerOpeningBodies(dormers, openings, c.cutWithDormerRoof));
        ASSERT_EQ(openings.GetSize(), 1);
        EXPECT_NEAR(openings[0].volume(), c.volume, 1e-5) << c.cutWithDormerRoof;
        EXPECT_NEAR(openings[0].interval().upper().z, c.top, 1e-5) << c.cutWithDormerRoof;
    }
    // Its section at z = 1.0: x where the dormer roof's underside is above 1.0, from
    // 3 + 0.2 / tan 30 = 3.346410 to 4.653590, by y from the front 0.516025 to where the
    // master roof's underside reaches 1.0, 1.0 / tan 30 = 1.732051: 1.307180 x 1.216026 = 1.589564.
    QzArray<QelGeProfile*> sections;
    double height = 1.0;
    withOpen<KvDbObject>(roofId, [&](KvDbObject* r) { service->getDormerSectionsAtHeight(r, height, sections, true); });
    ASSERT_EQ(sections.GetSize(), 1);
    ASSERT_NE(sections[0], nullptr);
    EXPECT_NEAR(sections[0]->area(), 1.589564, 1e-5);
    delete sections[0];
    ZevaIfDormexRwImp fresh;
    QzArray<Volumod::Body> lifted;
    withOpen<KvDbObject>(roofId, [&](KvDbObject* r) { ASSERT_TRUE(fresh.getDormerLiftedBodies(r, lifted)); });
    ASSERT_EQ(lifted.GetSize(), 1);
    // The lifted body fills the space under the dormer from the master roof's underside up to the
    // dormer roof's underside: the same wedge, 1.108026.
    EXPECT_NEAR(lifted[0].volume(), 1.108026, 1e-5);
}

// Only a round or compass arch whose front elevation exceeds half the length rises above the
// half circle; exactly half the length is the half circle itself.
TEST(DormerArchTest, OnlyAnArchAboveHalfTheLengthIsHigh) {
    const struct {
        int shape;
        double frontElevation;
        bool high;
    } cases[] = {{ZevaDbDormer::kRound, 1.0, false},        {ZevaDbDormer::kRound, 1.0 + 1e-9, true},
                 {ZevaDbDormer::kRound, 1.0 - 1e-9, false}, {ZevaDbDormer::kCompass, 1.0, false},
                 {ZevaDbDormer::kCompass, 1.2, true},       {ZevaDbDormer::kGable, 1.2, false},
                 {ZevaDbDormer::kShaded, 5.0, false}};
    for (const auto& c : cases)
        EXPECT_EQ(ZevaIfDormexImp::hasHighArch(c.shape, c.frontElevation, 2.0), c.high)
            << c.shape << " at " << c.frontElevation;
}
