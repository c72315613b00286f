// The shared operations of the member style service on profiles: bodies cut into profiles
// by the section stream and by their vertices, the console start profile, halved straight
// segments and the priorities service looked up.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <utility>

#include "WindowTestUtil.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaWindowDb/QzDbStrStyleManagerImp.h"
#include "ZevaWindowDb/QzStructureType.h"
#include "kvdb/KvDbObject.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelDict.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "volumod/Body.h"

namespace {

struct MemberProfilesTest : WindowTest {
    QzDbStrStyleManagerImp manager;
    static KvGePlane at(double z) { return KvGePlane(KvGePoint3d(0, 0, z), KvGeVector3d(0, 0, 1)); }
    static Volumod::Body box() {
        return Volumod::Body::box(Volumod::Point3d(-0.1, -0.15, 0), Volumod::Vector3d(0.2, 0.3, 1));
    }
    static void release(QzArray<QelGeProfile*>& profiles) {
        for (INT_PTR i = 0; i < profiles.GetSize(); ++i) delete profiles[i];
        profiles.RemoveAll();
    }
    static int distinctVertices(const QelGeRing& ring) {
        std::set<std::pair<long, long>> seen;
        for (int i = 0; i < ring.numSegments(); ++i) {
            const KvGePoint2d p = ring.segmentAt(i)->startPoint();
            seen.emplace(std::lround(p.x * 1e6), std::lround(p.y * 1e6));
        }
        return static_cast<int>(seen.size());
    }
};

TEST_F(MemberProfilesTest, SectionStreamGivesOneProfilePerPlaneOrNone) {
    QzArray<KvGePlane> planes;
    planes.Add(at(0.25));
    planes.Add(at(0.75));
    QzArray<QelGeProfile*> profiles;
    ASSERT_EQ(manager.sectionProfiles(box(), planes, profiles), Korv::eOk);
    ASSERT_EQ(profiles.GetSize(), 2);
    EXPECT_NEAR(profiles[1]->area(), 0.06, 1e-9);
    release(profiles);

    planes.Add(at(5.0)); // misses the body: no valid profile, the whole list goes
    EXPECT_EQ(manager.sectionProfiles(box(), planes, profiles), Korv::eNotApplicable);
    EXPECT_EQ(profiles.GetSize(), 0);
    EXPECT_EQ(manager.sectionProfiles(Volumod::Body(), planes, profiles), Korv::eBadInput);
    EXPECT_EQ(manager.sectionProfiles(box(), QzArray<KvGePlane>(), profiles), Korv::eBadInput);
}

TEST_F(MemberProfilesTest, VertexCutAtTheBottomAndInsideTheBody) {
    // At the bottom the body is not sectioned: its bottom face makes the ring.
    QelGeProfile bottom;
    ASSERT_EQ(manager.sectionProfileByVertices(box(), at(0.0), &bottom), Korv::eOk);
    ASSERT_EQ(bottom.numRings(), 1);
    EXPECT_NEAR(bottom.ringAt(0)->area(), 0.06, 1e-9) << "counter-clockwise, four corners in fan order";
    EXPECT_EQ(bottom.ringAt(0)->numSegments(), 4);
    QelGeProfile inside;
    ASSERT_EQ(manager.sectionProfileByVertices(box(), at(0.4), &inside), Korv::eOk);
    EXPECT_NEAR(inside.area(), 0.06, 1e-9);

    // A triangular prism's bottom: three vertices, taken in the order they were found.
    const Volumod::Point3d tri[3] = {{1, 1, 0}, {2, 1, 0}, {1, 2, 0}};
    const Volumod::Body prism = Volumod::Body::extrusion(tri, nullptr, 3, Volumod::Vector3d(0, 0, 1));
    QelGeProfile triangle;
    ASSERT_EQ(manager.sectionProfileByVertices(prism, at(0.0), &triangle), Korv::eOk);
    ASSERT_EQ(triangle.numRings(), 1);
    EXPECT_EQ(triangle.ringAt(0)->numSegments(), 3);
    EXPECT_NEAR(triangle.area(), 0.5, 1e-9);

    QelGeProfile missed;
    EXPECT_EQ(manager.sectionProfileByVertices(box(), at(3.0), &missed), Korv::eDataMissing);
    EXPECT_TRUE(missed.isEmpty());
    EXPECT_EQ(manager.sectionProfileByVertices(box(), at(0.5), nullptr), Korv::eBadInput);

    QzArray<KvGePlane> planes;
    planes.Add(at(0.0));
    planes.Add(at(3.0));
    QzArray<QelGeProfile*> profiles;
    ASSERT_EQ(manager.sectionProfilesByVertices(box(), planes, profiles), Korv::eOk);
    ASSERT_EQ(profiles.GetSize(), 2);
    EXPECT_EQ(profiles[0]->numRings(), 1);
    EXPECT_TRUE(profiles[1]->isEmpty()) << "a plane that misses leaves its profile empty";
    release(profiles);
}

TEST_F(MemberProfilesTest, AVertexInsideTheCutIsNoCornerOfItsRing) {
    // The capitel's top face keeps the revolution's axis vertex. Taken into the fan it ran a
    // slit from the rim in to the centre and back out: a notched ring of the wrong area.
    QzTypeCapitelData capitel;
    QzStructureType engines;
    engines.capitelData = &capitel;
    const double top = 2 * capitel.height, radius = capitel.height;
    Volumod::Body body;
    KvArray<KvGePoint3d> outline;
    KvArray<double> bulges;
    ASSERT_EQ(engines.columnEngineCapitel(top, body, outline, bulges), Korv::eOk);
    QelGeProfile profile;
    ASSERT_EQ(manager.sectionProfileByVertices(body, at(top), &profile), Korv::eOk);
    ASSERT_EQ(profile.numRings(), 1);
    const QelGeRing& ring = *profile.ringAt(0);
    EXPECT_TRUE(ring.isValid());
    EXPECT_EQ(ring.numSegments(), 20);
    EXPECT_EQ(distinctVertices(ring), 20);
    EXPECT_NEAR(ring.area(), 10 * radius * radius * std::sin(KvGe::kPi / 10), 1e-6 * radius * radius)
        << "the whole 20-gon, counter-clockwise";
    EXPECT_GT(ring.distanceTo(KvGePoint2d(0, 0)), 0.9 * radius) << "no corner at the centre";
}

TEST_F(MemberProfilesTest, ConsoleProfileCarriesInsetVerticesOnItsConsoleSides) {
    struct Case {
        short count;
        int vertices;
    };
    // Counts outside 1 to 4 count as 1, as the console engine has it.
    for (const Case& c : {Case{1, 6}, Case{2, 8}, Case{3, 10}, Case{4, 12}, Case{0, 6}, Case{5, 6}}) {
        QelGeProfile profile;
        ASSERT_EQ(manager.createConsoleProfile(0.2, 0.2, 0.025, c.count, &profile), Korv::eOk) << c.count;
        ASSERT_EQ(profile.numRings(), 1);
        EXPECT_EQ(distinctVertices(*profile.ringAt(0)), c.vertices) << c.count;
        EXPECT_NEAR(profile.area(), 0.04, 1e-9) << "counter-clockwise";
    }
    // Depth along X and width along Y, as the shaft of the console engine.
    QelGeProfile shaft;
    ASSERT_EQ(manager.createConsoleProfile(0.4, 0.2, 0.025, 1, &shaft), Korv::eOk);
    KvGePoint2d lo, hi;
    shaft.ringAt(0)->getExtents(lo, hi);
    EXPECT_NEAR(hi.x - lo.x, 0.4, 1e-12);
    EXPECT_NEAR(hi.y - lo.y, 0.2, 1e-12);
    EXPECT_NEAR(shaft.ringAt(0)->startPoint().x, -0.2, 1e-12);
    EXPECT_NEAR(shaft.ringAt(0)->startPoint().y, 0.1, 1e-12);

    for (double size : {0.0, 1.5e-6}) {
        QelGeProfile refused;
        EXPECT_EQ(manager.createConsoleProfile(size, 0.2, 0.0, 1, &refused), Korv::eBadInput) << size;
        EXPECT_EQ(manager.createConsoleProfile(0.2, size, 0.0, 1, &refused), Korv::eBadInput) << size;
    }
    QelGeProfile tiny;
    EXPECT_EQ(manager.createConsoleProfile(2.5e-6, 2.5e-6, 0.0, 1, &tiny), Korv::eOk);
    EXPECT_EQ(manager.createConsoleProfile(0.2, 0.2, 0.0, 1, nullptr), Korv::eBadInput);
}

TEST_F(MemberProfilesTest, SplittingHalvesStraightEdgesAndKeepsArcs) {
    KvArray<KvGePoint2d> square;
    for (const auto& p : {KvGePoint2d(0, 0), KvGePoint2d(1, 0), KvGePoint2d(1, 1), KvGePoint2d(0, 1)}) square.append(p);
    QelGeRing ring(square);
    ASSERT_EQ(manager.splitLineSegments(ring), Korv::eOk);
    EXPECT_EQ(ring.numSegments(), 8);
    EXPECT_NEAR(ring.area(), 1.0, 1e-12);

    KvArray<KvGePoint2d> ends;
    ends.append(KvGePoint2d(0, 0));
    ends.append(KvGePoint2d(2, 0));
    KvArray<double> bulges;
    bulges.append(0.0);
    bulges.append(1.0);
    QelGeRing withArc(ends, bulges);
    ASSERT_EQ(manager.splitLineSegments(withArc), Korv::eOk);
    EXPECT_EQ(withArc.numSegments(), 3) << "one line halved, the arc kept";

    QelGeRing clockwise(square);
    clockwise.reverse();
    QzDbStrStyleManagerImp::orientRing(clockwise, false);
    EXPECT_GT(clockwise.area(), 0.0);
    QzDbStrStyleManagerImp::orientRing(clockwise, true);
    EXPECT_LT(clockwise.area(), 0.0);
}

TEST_F(MemberProfilesTest, ThePrioritiesServiceIsAskedAfreshSoADetachedOneIsNeverUsed) {
    // A service kept past its detaching would dangle once its module unloads.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        testkit::PrioritiesDouble priorities;
        {
            testkit::AttachedService<ZevaIfPriorities> attached(L"ZevaDbVarsPriorities", &priorities);
            EXPECT_EQ(QzDbStrStyleManagerImp::queryIfPriorities(), &priorities);
        }
        EXPECT_NE(QzDbStrStyleManagerImp::queryIfPriorities(), &priorities) << "the detached service is gone";
    }
}

} // namespace

namespace {

// Components written from their records and made for the parametric writers.
struct MemberComponentsTest : WindowTest {
    QzDbStrStyleManagerImp manager;
    KvDbObjectId styleId, shapeId;
    void SetUp() override {
        WindowTest::SetUp();
        QelDict shapes(QelsDbMemberNodeShape::dictionaryKey(), QelsDbMemberNodeShape::desc(), db.get());
        ASSERT_EQ(shapes.addNewRecord(L"Col_0", new QelsDbMemberNodeShape, shapeId), Korv::eOk);
        ASSERT_EQ(QelDbStyle::create(db.get(), QelsDbMemberStyle::desc(), L"Col", styleId), Korv::eOk);
    }
};

TEST_F(MemberComponentsTest, RecordBecomesComponentWithNodesOffsetsAndNumber) {
    QzComponentData data;
    data.name = L"Schaft";
    data.componentNumber = 4;
    data.value = 9;
    data.startOffset = 0.7; // the component's offsets come from the nodes
    data.start.shapeName = L"Col_0";
    data.start.offset = 0.25;
    data.start.x = 0.01, data.start.y = -0.02;
    data.start.flag = true;
    data.start.firstReal = 0.5;
    data.end.shapeName = L"Fehlt";
    data.end.offset = 0.1;
    data.end.nodeIndex = 2;
    data.end.relativeEnd = 1;
    KvDbObjectPointer<QelsDbMemberStyle> style(styleId, KvDb::kForWrite);
    ASSERT_EQ(manager.setComponent(style.object(), data), Korv::eOk);
    ASSERT_EQ(style->numMemberComponents(), 1);
    const QelsMemberComponent& written = *style->memberComponent(0);
    EXPECT_EQ(written.shapeEntry(0), shapeId);
    EXPECT_TRUE(written.shapeEntry(1).isNull()) << "a name not filed gives no node shape";
    EXPECT_DOUBLE_EQ(written.startOffset, 0.25);
    EXPECT_DOUBLE_EQ(written.endOffset, 0.1);
    EXPECT_EQ(written.componentNumber, 4);
    EXPECT_EQ(written.value, 9);
    EXPECT_TRUE(written.ends[0].flag());
    EXPECT_DOUBLE_EQ(written.ends[0].firstReal(), 0.5);
    EXPECT_DOUBLE_EQ(written.ends[0].offset().y, -0.02);
    EXPECT_EQ(written.ends[1].nodeId().index, 2);
    EXPECT_EQ(written.ends[1].nodeId().relativeEnd, QelsMemberNodeId::kFromEnd);

    EXPECT_EQ(manager.setComponent(nullptr, data), Korv::eBadInput);
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    EXPECT_EQ(manager.setComponent(style.object(), data), Korv::eNoDrawing);
    EXPECT_EQ(style->numMemberComponents(), 1);
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    (void)style.close();
    KvDbObjectPointer<QelsDbMemberStyle> reading(styleId, KvDb::kForRead);
    EXPECT_EQ(manager.setComponent(reading.object(), data), Korv::eNeedsWriteOpen);
    EXPECT_EQ(
        manager.createComponent(reading.object(), CString(L"x"), shapeId, shapeId, 0.0, 0.0, 0, 1, KvDbObjectId()),
        Korv::eNeedsWriteOpen);
}

TEST_F(MemberComponentsTest, MadeComponentAttachesAnEndWithoutNodeShapeAllTheSame) {
    KvDbObjectPointer<QelsDbMemberStyle> style(styleId, KvDb::kForWrite);
    ASSERT_EQ(manager.createComponent(style.object(), CString(L"0"), shapeId, KvDbObjectId(), 0.0, 0.25, 0, 1,
                                      KvDbObjectId()),
              Korv::eOk);
    ASSERT_EQ(style->numMemberComponents(), 1);
    const QelsMemberComponent& made = *style->memberComponent(0);
    EXPECT_EQ(made.shapeEntry(0), shapeId);
    EXPECT_TRUE(made.shapeEntry(1).isNull());
    EXPECT_EQ(made.ends[1].nodeId().relativeEnd, QelsMemberNodeId::kFromStart) << "host defaults kept";
    EXPECT_DOUBLE_EQ(made.ends[1].secondReal(), 1.0);
    EXPECT_DOUBLE_EQ(made.endOffset, 0.25);
    EXPECT_EQ(made.componentNumber, 1);

    QelsMemberEndShape end;
    EXPECT_EQ(manager.initNode(end, KvDbObjectId(), 1), Korv::eBadInput);
    EXPECT_EQ(end.nodeId().relativeEnd, QelsMemberNodeId::kFromStart) << "nothing set";
}

} // namespace
