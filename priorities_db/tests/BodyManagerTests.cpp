// The priority body manager through the service: the roofs' cutting body of a wall, cutting
// bodies with class and member-kind filters, overlaps and the cache.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "PrioritiesTestUtil.h"
#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaPrioritiesDb/JnDbPriorityBodyMgr.h"
#include "ZevaPrioritiesDb/ZevaDbEngines.h"
#include "ZevaPrioritiesDb/ZevaIfPrioritiesImp.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbStair.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelprofile/QelGeRing.h"

struct BodyManagerTest : PrioritiesTest {
    KvDbObjectId wallStyle, roofSlabStyle, massStyle;
    void SetUp() override {
        PrioritiesTest::SetUp();
        ASSERT_EQ(db->setInsunits(6), Korv::eOk);
        ASSERT_EQ(app()->initDwg(), KvRx::kRetOK);
        wallStyle = style(QelDbWallStyle::desc(), L"Wand");
        roofSlabStyle = style(QelDbRoofSlabStyle::desc(), L"Dach");
        massStyle = style(QelDbMassElemStyle::desc(), L"Masse");
    }
    void TearDown() override {
        JnDbPriorityBodyMgr::instance().setCuttingBodyCache(false, true);
        PrioritiesTest::TearDown();
    }
    KvDbObjectId style(KvRxClass* cls, const wchar_t* name) {
        KvDbObjectId id;
        EXPECT_EQ(QelDbStyle::create(db.get(), cls, name, id), Korv::eOk);
        return id;
    }
    ZevaIfPrioritiesImp* service() { return dynamic_cast<ZevaIfPrioritiesImp*>(queryIfPriorities()); }
    /// The wall 6 x 0.24 x 4 along X at y 1.
    KvDbObjectId wall() {
        auto* w = new QelDbWall;
        EXPECT_EQ(w->set(KvGePoint3d(0, 1, 0), KvGePoint3d(6, 1, 0), 0.24, 4.0), Korv::eOk);
        EXPECT_EQ(w->setStyleId(wallStyle), Korv::eOk);
        return add(w);
    }
    /// The flat roof slab 6 x 4 with its plane at z 3.
    KvDbObjectId roofSlab() {
        auto* rs = new QelDbRoofSlab;
        KvArray<KvGePoint2d> pts;
        for (const auto& p : {KvGePoint2d(0, 0), KvGePoint2d(6, 0), KvGePoint2d(6, 4), KvGePoint2d(0, 4)})
            pts.append(p);
        QelGeProfile outline;
        EXPECT_EQ(outline.appendRing(QelGeRing(pts)), Korv::eOk);
        EXPECT_EQ(rs->setOutline(outline), Korv::eOk);
        EXPECT_EQ(rs->setThickness(0.2), Korv::eOk);
        EXPECT_EQ(rs->setLocation(KvGePoint3d(0, 0, 3)), Korv::eOk);
        EXPECT_EQ(rs->setStyleId(roofSlabStyle), Korv::eOk);
        return add(rs);
    }
    /// A mass-element box a x b x c at (x, y, z).
    KvDbObjectId box(double x, double y, double z, double a, double b, double c) {
        auto* m = new QelDbMassElem;
        EXPECT_EQ(m->setBox(a, b, c), Korv::eOk);
        EXPECT_EQ(m->setLocation(KvGePoint3d(x, y, z)), Korv::eOk);
        EXPECT_EQ(m->setStyleId(massStyle), Korv::eOk);
        return add(m);
    }
    void refresh() {
        ZevaDbRelManager* rel = ZevaDbRelManager::get(db.get(), KvDb::kForRead);
        ASSERT_NE(rel, nullptr);
        rel->processMessages(false);
        rel->close();
    }
    /// The wall's body after the roofs' cutting body is taken away.
    double wallVolumeUnderRoofs(const KvDbObjectId& id) {
        QelDbWall* w = nullptr;
        EXPECT_EQ(kvdbOpenObject(w, id, KvDb::kForRead), Korv::eOk);
        if (w == nullptr) return -1;
        auto body = std::make_unique<Volumod::Body>();
        EXPECT_EQ(w->bodyWorld(*body), Korv::eOk);
        QzArray<Volumod::Body*> bodies;
        bodies.Add(body.get());
        service()->subtractRoofsCuttingBody(w, bodies);
        w->close();
        return body->volume();
    }
    /// The cutting body of the object given its own body, the class filter and the key.
    Volumod::Body cuttingBody(const KvDbObjectId& id, const QzArray<KvRxClass*>& classes, const wchar_t* key,
                              bool withOwnBody = true) {
        QelDbGeo* geo = nullptr;
        EXPECT_EQ(kvdbOpenObject(geo, id, KvDb::kForRead), Korv::eOk);
        Volumod::Body own, result;
        if (geo == nullptr) return result;
        EXPECT_EQ(geo->bodyWorld(own), Korv::eOk);
        QzArray<Volumod::Body*> owns;
        if (withOwnBody) owns.Add(&own);
        JnDbPriorityBodyMgr::instance().getCuttingBody(geo, owns, result, classes, true, CString(key));
        geo->close();
        return result;
    }
};

TEST_F(BodyManagerTest, ARoofSlabOverAWallTakesAwayWhatRisesAboveItsPlaneUntilTheRelationIsOff) {
    ASSERT_NE(service(), nullptr);
    const KvDbObjectId w = wall();
    (void)roofSlab();
    refresh();
    EXPECT_NEAR(wallVolumeUnderRoofs(w), 6 * 0.24 * 3, 1e-5);

    // Wall mask bit 4: walls and roof slabs are not related any more.
    bool ignoreAll = false;
    unsigned int masks[6] = {};
    ASSERT_TRUE(service()->getPrioritySettings(ignoreAll, masks));
    masks[0] = 1u << 4;
    service()->setPrioritySettings(ignoreAll, masks);
    service()->updateRelations();
    EXPECT_NEAR(wallVolumeUnderRoofs(w), 6 * 0.24 * 4, 1e-5);
}

TEST_F(BodyManagerTest, AnExcludedClassOtherThanMembersNeverCuts) {
    const KvDbObjectId w = wall();
    (void)box(1, 0.5, 0, 1, 1, 2);
    refresh();
    QzArray<KvRxClass*> none, masses;
    masses.Add(QelDbMassElem::desc());
    const Volumod::Body all = cuttingBody(w, none, L"");
    ASSERT_FALSE(all.isNull());
    EXPECT_NEAR(all.volume(), 2.0, 1e-6);
    EXPECT_TRUE(cuttingBody(w, masses, L"Beam").isNull()) << "a key names member kinds only";
    EXPECT_TRUE(cuttingBody(w, masses, L"").isNull());
}

// Members excluded by class still cut unless the key names their kind: a column and a beam
// through the wall, the key "Beam" leaves the beam out and keeps the column.
TEST_F(BodyManagerTest, AnExcludedMemberClassLeavesOutOnlyTheKindsTheKeyNames) {
    const KvDbObjectId w = wall();
    auto member = [&](const KvGePoint3d& from, const KvGePoint3d& to, int type) {
        auto* m = new QelsDbMember;
        EXPECT_EQ(m->set(from, to, type), Korv::eOk);
        EXPECT_EQ(m->setSection(0.2, 0.2), Korv::eOk);
        return add(m);
    };
    (void)member(KvGePoint3d(1, 1, 0), KvGePoint3d(1, 1, 3), QelsDbMember::kColumn);
    (void)member(KvGePoint3d(4, 0, 2), KvGePoint3d(4, 2, 2), QelsDbMember::kBeam);
    refresh();
    QzArray<KvRxClass*> none, members;
    members.Add(QelsDbMember::desc());
    const Volumod::Body all = cuttingBody(w, none, L"");
    ASSERT_FALSE(all.isNull()) << "members give bodies that cut the wall";
    const double both = all.volume();
    const Volumod::Body withoutBeams = cuttingBody(w, members, L"Beam");
    ASSERT_FALSE(withoutBeams.isNull());
    EXPECT_LT(withoutBeams.volume(), both - 1e-6) << "the beam is left out";
    EXPECT_NEAR(withoutBeams.volume(), 0.2 * 0.2 * 3, 1e-6) << "the column stays";
    EXPECT_TRUE(cuttingBody(w, members, L"Beam Column").isNull());
    EXPECT_TRUE(cuttingBody(w, members, L"").isNull()) << "without a key the whole class is left out";
}

TEST_F(BodyManagerTest, OnlyRealOverlapsCountAndTheCacheAnswersUntilEmptied) {
    const KvDbObjectId w = wall();
    // A box that reaches 1e-7 into the wall's face: its overlap is far below 1e-5.
    const KvDbObjectId grazing = box(3, 1.12 - 1e-7, 0, 1, 1, 1);
    refresh();
    QzArray<KvRxClass*> none;
    EXPECT_TRUE(cuttingBody(w, none, L"").isNull()) << "a grazing column does not count";
    EXPECT_FALSE(cuttingBody(w, none, L"", false).isNull()) << "without own bodies every cutter counts";

    JnDbPriorityBodyMgr::instance().setCuttingBodyCache(true, true);
    const double first = cuttingBody(w, none, L"", false).volume();
    (void)box(1, 0.5, 0, 1, 1, 1);
    refresh();
    EXPECT_NEAR(cuttingBody(w, none, L"", false).volume(), first, 1e-12) << "the cached body";
    EXPECT_EQ(JnDbPriorityBodyMgr::instance().cacheSize(), 1u);
    (void)cuttingBody(w, none, L"Beam", false);
    EXPECT_EQ(JnDbPriorityBodyMgr::instance().cacheSize(), 2u) << "another key, another entry";
    JnDbPriorityBodyMgr::instance().setCuttingBodyCache(true, true);
    EXPECT_GT(cuttingBody(w, none, L"", false).volume(), first + 0.5) << "emptied: both boxes";
    (void)grazing;
}

namespace {
// The body's vertices, each as its exact coordinates, sorted.
std::vector<std::string> vertexTexts(const Volumod::Body& body) {
    std::vector<std::string> out;
    for (Volumod::Vertex* v = body.vertexList(); v != nullptr; v = v->next()) {
        char text[96];
        std::snprintf(text, sizeof text, "%.17g %.17g %.17g", v->point().x, v->point().y, v->point().z);
        out.emplace_back(text);
    }
    std::sort(out.begin(), out.end());
    return out;
}
} // namespace

// Rows of 1 x 1 x 1 boxes across the wall (y 0.5 to 1.5), n to a row 0.5 apart, so that each
// overlaps the next by half: a row from x0 is the block [x0, x0 + 0.5 (n - 1) + 1] x 1 x 1. The
// cutting body is their union, whatever order the boxes were made in. One row of n from x 0:
// 1, 2 and 5 for n = 1, 3, 9. Of 17 boxes the wall (x 0 to 6) meets those before x 6: twelve,
// [0, 6.5], 6.5; the others do not cut it. A second row from x 0.25 at z 0.5 to 1.5 over
// the first (length L each) adds L less the common (L - 0.25) x 0.5: for n = 9 (L = 5)
// 10 - 2.375 = 7.625, for n = 4 (L = 2.5) 5 - 1.125 = 3.875. The body is the one of uniting the
// boxes one after the other: the same vertices to the last bit and the same faces.
TEST_F(BodyManagerTest, TheCuttingBodyOfManyOverlappingCuttersIsTheirUnion) {
    struct Case {
        const char* what;
        int perRow, rows;
        bool mixed;
        double volume;
    };
    const Case cases[] = {
        {"one box", 1, 1, false, 1.0},
        {"a row of three", 3, 1, false, 2.0},
        {"a row of nine made in a mixed order", 9, 1, true, 5.0},
        {"a row of seventeen past the wall's end", 17, 1, false, 6.5},
        {"two rows of four, the upper moved by 0.25", 4, 2, false, 3.875},
        {"two rows of nine in a mixed order", 9, 2, true, 7.625},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The case before goes.
            KvDbBlockTableRecord* model = nullptr;
            ASSERT_EQ(kvdbOpenObject(model, db->modelSpaceId(), KvDb::kForRead), Korv::eOk);
            const KvDbObjectIdArray ids = model->entityIds();
            model->close();
            for (int i = 0; i < ids.length(); ++i) {
                KvDbEntity* e = nullptr;
                ASSERT_EQ(kvdbOpenObject(e, ids[i], KvDb::kForWrite), Korv::eOk);
                ASSERT_EQ(e->erase(), Korv::eOk);
                e->close();
            }
        }
        const KvDbObjectId w = wall();
        std::vector<std::pair<double, double>> places;
        for (int r = 0; r < c.rows; ++r)
            for (int i = 0; i < c.perRow; ++i) places.emplace_back(0.25 * r + 0.5 * i, 0.5 * r);
        if (c.mixed)
            for (size_t i = 0; i < places.size(); ++i) std::swap(places[i], places[(i * 7 + 3) % places.size()]);
        for (const auto& [x, z] : places) (void)box(x, 0.5, z, 1, 1, 1);
        refresh();
        QzArray<KvRxClass*> none;
        const Volumod::Body cutting = cuttingBody(w, none, L"");
        EXPECT_NEAR(cutting.volume(), c.volume, 1e-9);
        Volumod::Body oneByOne;
        for (const auto& [x, z] : places) {
            if (x >= 6.0) continue; // meets the wall at most in its end face
            const Volumod::Body b = Volumod::Body::box(Volumod::Point3d(x, 0.5, z), Volumod::Vector3d(1, 1, 1));
            if (oneByOne.isNull()) oneByOne = b.copy();
            else oneByOne += b;
        }
        EXPECT_EQ(cutting.faceCount(), oneByOne.faceCount());
        EXPECT_EQ(vertexTexts(cutting), vertexTexts(oneByOne));
    }
}

TEST_F(BodyManagerTest, AStairWithoutCachedExtentsGetsNoBodyAndNullObjectsGetNothing) {
    auto* stair = new QelDbStair;
    const KvDbObjectId id = add(stair);
    QelDbStair* s = nullptr;
    ASSERT_EQ(kvdbOpenObject(s, id, KvDb::kForRead), Korv::eOk);
    Volumod::Body body = Volumod::Body::box(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(1, 1, 1));
    JnDbPriorityBodyMgr::instance().getStairLiftedBody(s, body);
    EXPECT_TRUE(body.isNull());
    s->close();
    QzArray<KvRxClass*> none;
    QzArray<Volumod::Body*> owns;
    JnDbPriorityBodyMgr::instance().getCuttingBody(nullptr, owns, body, none, true, CString());
    EXPECT_TRUE(body.isNull());
    JnDbPriorityBodyMgr::instance().getRoofsCuttingBody(nullptr, body, true);
    EXPECT_TRUE(body.isNull());
}

// A stair 2 wide from (2, 1) to (2, 5) at z 0.5 whose first boundary, the edge y = 1 from x 1 to
// x 3, is a half circle of radius 1 about (2, 1) bulging to y 0; a body of height 2.8 gives its
// cached extents z 0.5 to 3.3. Its lifted body is the outline extruded by 2.8 from z 0.5: the
// rectangle 2 x 4 = 8 plus the half circle, which the extrusion facets into ceil(128 / 2) = 64
// chords, 64 · ½ · sin(π / 64) = 32 sin(π / 64) = 1.57017. Where the modeler refuses the arc, the
// arc becomes the 29 chords between 30 points on it: 29 · ½ · sin(π / 29) = 1.56773.
TEST_F(BodyManagerTest, AStairsLiftedBodyKeepsItsArcsAndFacetsThemOnlyWhenTheExtrusionFails) {
    auto* stair = new QelDbStair;
    ASSERT_EQ(stair->setStraight(KvGePoint3d(2, 1, 0.5), KvGePoint3d(2, 5, 0.5), 2.0, 16, 0.175), Korv::eOk);
    const QelGePolyline2d* first = stair->flightBoundary(0, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->startPoint().isEqualTo(KvGePoint2d(1, 1))) << "the boundary runs from the path's left";
    QelGePolyline2d arc;
    ASSERT_EQ(arc.appendSegment(QelGeSegment2d(KvGePoint2d(1, 1), KvGePoint2d(3, 1), 1.0)), Korv::eOk);
    ASSERT_EQ(stair->setFlightBoundary(0, 0, &arc), Korv::eOk);
    ASSERT_EQ(stair->addBodyPart(0, 0, Volumod::Body::box(Volumod::Point3d(-0.5, 0, 0), Volumod::Vector3d(1, 1, 2.8))),
              Korv::eOk);
    const KvDbObjectId id = add(stair);
    refresh();
    const auto lifted = [&](int failures) {
        QelDbStair* s = nullptr;
        EXPECT_EQ(kvdbOpenObject(s, id, KvDb::kForRead), Korv::eOk);
        Volumod::Body body;
        Volumod::testing::failNextArcExtrusions(failures);
        JnDbPriorityBodyMgr::instance().getStairLiftedBody(s, body);
        Volumod::testing::failNextArcExtrusions(0);
        s->close();
        return body;
    };
    struct Case {
        const char* name;
        int failures;
        double segmentArea, lowY;
    } cases[] = {{"extruded at once", 0, 32 * std::sin(M_PI / 64), 0.0},
                 {"faceted after a refusal", 1, 14.5 * std::sin(M_PI / 29), 1 - std::cos(M_PI / 58)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Volumod::Body body = lifted(c.failures);
        ASSERT_FALSE(body.isNull());
        EXPECT_NEAR(body.volume(), (8 + c.segmentArea) * 2.8, 1e-6);
        const auto box = body.interval();
        EXPECT_NEAR(box.low().z, 0.5, 1e-9);
        EXPECT_NEAR(box.high().z, 3.3, 1e-9);
        EXPECT_NEAR(box.low().x, 1.0, 1e-9);
        EXPECT_NEAR(box.high().x, 3.0, 1e-9);
        EXPECT_NEAR(box.low().y, c.lowY, 1e-9);
        EXPECT_NEAR(box.high().y, 5.0, 1e-9);
    }
}
