// The roof in model views: faces without the dormers' and roof windows' cut bodies, the roof's
// edges, and grip moves that are refused when they would leave an invalid roof.
#include <cmath>
#include <memory>

#include "PrioritiesTestUtil.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMaterialDef.h"
#include "qelarch/QelDbRoof.h"
#include "qeldisplay/QelDispComp.h"
#include "testkit/RecordingStream.h"

struct RoofModelRepTest : PrioritiesTest {
    testkit::RoofDouble roofService;
    std::unique_ptr<testkit::AttachedService<ZevaIfDormex>> attached;
    QelDbDispProps props;
    KvDbObjectId roofId;
    void SetUp() override {
        PrioritiesTest::SetUp();
        ASSERT_EQ(db->setInsunits(6), Korv::eOk);
        attached.reset(new testkit::AttachedService<ZevaIfDormex>(L"ZevaDbVarsRoof", &roofService));
        ASSERT_EQ(props.appendComponent(new QelDispCompEnt(L"Body", 1)), Korv::eOk);
        ASSERT_EQ(props.appendComponent(new QelDispCompEnt(L"Edges", 3)), Korv::eOk);
        auto* r = new QelDbRoof();
        std::vector<QelRoofEdge> edges(4);
        edges[0].slope = std::atan(0.5);
        for (int i = 1; i < 4; ++i) edges[i].gable = true;
        ASSERT_EQ(r->set({{0, 0}, {10, 0}, {10, 6}, {0, 6}}, edges, 0.0), Korv::eOk);
        roofId = add(r);
    }
    void TearDown() override {
        attached.reset();
        PrioritiesTest::TearDown();
    }
    double faceVolume() {
        QelDbRoof* r = nullptr;
        EXPECT_EQ(kvdbOpenObject(r, roofId, KvDb::kForRead), Korv::eOk);
        double v = 0.0;
        for (const QelRoofFaceGeometry& f : r->roofFaces()) {
            Volumod::Body b;
            if (f.buildBody(b) == 1) v += b.volume();
        }
        r->close();
        return v;
    }
    testkit::RecordingStream draw() {
        testkit::RecordingStream stream;
        drawInto(stream);
        return stream;
    }
    void drawInto(testkit::RecordingStream& stream) {
        ZevaDbDispRepRoofModel rep;
        std::unique_ptr<QelDispRepTData> data(rep.createTransientData());
        QelDbRoof* r = nullptr;
        EXPECT_EQ(kvdbOpenObject(r, roofId, KvDb::kForRead), Korv::eOk);
        data->setEntity(r);
        data->setStream(&stream);
        data->setDispProps(&props);
        stream.pushObject(r);
        if (rep.preDraw(&stream, data.get()) == Korv::eOk) {
            static_cast<const QelDbDispRep&>(rep).draw(&stream, data.get());
            rep.postDraw(&stream, data.get());
        }
        stream.popObject();
        r->close();
        EXPECT_EQ(data->stream(), &stream) << "the transient data has its stream back";
        EXPECT_EQ(stream.stackDepth(), 0);
    }
};

TEST_F(RoofModelRepTest, FacesAreDrawnWithoutTheDormersCutBodyThenTheEdges) {
    const double whole = faceVolume();
    {
        const testkit::RecordingStream plain = draw();
        ASSERT_EQ(plain.ofKind("body").size(), 1u);
        EXPECT_NEAR(plain.ofKind("body")[0].volume, whole, 1e-6);
        EXPECT_EQ(plain.ofKind("body")[0].drawState, 0) << "bodies under the host's draw state 0";
        EXPECT_EQ(plain.ofKind("line").size(), 4u) << "the four outline edges";
        for (const testkit::RecordedPrimitive& edge : plain.ofKind("line"))
            EXPECT_EQ(edge.drawState, -1) << "the draw state is popped before the edges";
    }
    // a dormer whose cut body reaches through the roof
    const KvDbObjectId dormer = add(new QelDbMassElem);
    const Volumod::Body cut = Volumod::Body::box({4, 2, -1}, {2, 2, 10});
    roofService.dormersOfRoof[roofId].push_back(dormer);
    roofService.cutBodies[dormer] = cut;
    QelDbRoof* r = nullptr;
    ASSERT_EQ(kvdbOpenObject(r, roofId, KvDb::kForRead), Korv::eOk);
    Volumod::Body face;
    ASSERT_EQ(r->roofFaces()[0].buildBody(face), 1);
    r->close();
    Volumod::Body overlap = face.copy();
    overlap *= cut;
    ASSERT_GT(overlap.volume(), 0.1);
    const testkit::RecordingStream cutRoof = draw();
    ASSERT_EQ(cutRoof.ofKind("body").size(), 1u);
    EXPECT_NEAR(cutRoof.ofKind("body")[0].volume, whole - overlap.volume(), 1e-6);

    // component A off: no bodies and no edges
    ASSERT_EQ(props.componentAt(0)->setIsVisible(false), Korv::eOk);
    const testkit::RecordingStream off = draw();
    EXPECT_TRUE(off.ofKind("body").empty());
    EXPECT_TRUE(off.ofKind("line").empty());
}

// Component A is begun with the roof's material (mode 3), and the face bodies are drawn under
// it; the edges under component B carry no material. A roof without material begins A with none.
TEST_F(RoofModelRepTest, ComponentAIsBegunWithTheRoofsMaterial) {
    struct MaterialStream : testkit::RecordingStream {
        std::vector<std::pair<const KvRxObject*, KvDbObjectId>> bodies, lines;
        void streamWcs(const Volumod::Body& body, QelStreamColorToPropsMap* map) override {
            bodies.emplace_back(currentDispComp(), currentComponentMaterial());
            testkit::RecordingStream::streamWcs(body, map);
        }
        void streamWcs(const KvGePoint3d& start, const KvGePoint3d& end) override {
            lines.emplace_back(currentDispComp(), currentComponentMaterial());
            testkit::RecordingStream::streamWcs(start, end);
        }
        using testkit::RecordingStream::streamWcs;
    };
    KvDbObjectId slate;
    ASSERT_EQ(QelDbMaterialDef::create(db.get(), L"Slate", L"", slate), Korv::eOk);
    for (const bool withMaterial : {true, false}) {
        SCOPED_TRACE(withMaterial ? "roof with a material" : "roof without");
        {
            KvDbObjectPointer<QelDbRoof> r(roofId, KvDb::kForWrite);
            ASSERT_EQ(r->setRoofMaterialId(withMaterial ? slate : KvDbObjectId()), Korv::eOk);
        }
        MaterialStream stream;
        drawInto(stream);
        EXPECT_TRUE(stream.currentComponentMaterial().isNull()) << "component A is ended again";
        ASSERT_EQ(stream.bodies.size(), 1u);
        EXPECT_EQ(stream.bodies[0].first, props.componentAt(0));
        EXPECT_EQ(stream.bodies[0].second, withMaterial ? slate : KvDbObjectId());
        ASSERT_EQ(stream.lines.size(), 4u);
        for (const auto& line : stream.lines) {
            EXPECT_EQ(line.first, props.componentAt(1));
            EXPECT_TRUE(line.second.isNull()) << "component B has no material";
        }
    }
}

// A cut body that stops half-way into the roof: it is moved through the thickness and cut again,
// so that the opening goes through the roof.
TEST_F(RoofModelRepTest, ACutBodyThatStopsInsideTheRoofIsMovedThroughItsThickness) {
    QelDbRoof* r = nullptr;
    ASSERT_EQ(kvdbOpenObject(r, roofId, KvDb::kForRead), Korv::eOk);
    Volumod::Body face;
    ASSERT_EQ(r->roofFaces()[0].buildBody(face), 1);
    const double thickness = r->thickness();
    r->close();
    const Volumod::Face* top = nullptr;
    for (const Volumod::Face* f = face.faceList(); f != nullptr; f = f->next())
        if (f->plane().normal().z > 0.5) top = f;
    ASSERT_NE(top, nullptr);
    const Volumod::Vector3d n = top->plane().normal();
    const Volumod::Point3d onTop = top->edgeLoop()->point();
    const Volumod::Body prism = Volumod::Body::box({4, 2, -10}, {2, 2, 20});
    // from half the thickness below the top face to 1 above it
    Volumod::Body cut = prism.copy();
    cut.section(Volumod::Plane(onTop + n * 1.0, n));
    cut.section(Volumod::Plane(onTop - n * (thickness / 2), -n));
    Volumod::Body through = face.copy();
    through *= prism;
    Volumod::Body partial = face.copy();
    partial *= cut;
    ASSERT_LT(partial.volume(), 0.75 * through.volume()) << "the cut body alone stops inside the roof";

    // handed over as a roof window's cut body (the double hands dormers only where they reach the
    // roof's body below the faces)
    const KvDbObjectId window = add(new QelDbMassElem);
    roofService.windowsOfRoof[roofId].push_back(window);
    roofService.cutBodies[window] = cut;
    const testkit::RecordingStream drawn = draw();
    ASSERT_EQ(drawn.ofKind("body").size(), 1u);
    EXPECT_NEAR(drawn.ofKind("body")[0].volume, face.volume() - through.volume(), 1e-6);
}

TEST_F(RoofModelRepTest, AGripMoveThatWouldLeaveAnInvalidRoofIsRefusedAndTheRoofStaysAsItWas) {
    ZevaDbDispRepRoofModel rep;
    QelDbRoof* r = nullptr;
    ASSERT_EQ(kvdbOpenObject(r, roofId, KvDb::kForWrite), Korv::eOk);
    KvArray<KvGePoint3d> grips;
    KvArray<int> modes, ids;
    ASSERT_EQ(rep.getGripPoints(r, grips, modes, ids), Korv::eOk);
    ASSERT_EQ(grips.length(), 4);
    KvArray<int> corner;
    corner.append(2);
    // the far corner across the eave: the outline crosses itself
    EXPECT_EQ(rep.moveGripPointsAt(r, corner, KvGeVector3d(-20, -12, 0)), Korv::eBadInput);
    EXPECT_TRUE(r->outline()[2].isEqualTo(KvGePoint2d(10, 6)));
    // a valid move goes through
    EXPECT_EQ(rep.moveGripPointsAt(r, corner, KvGeVector3d(1, 1, 0)), Korv::eOk);
    EXPECT_TRUE(r->outline()[2].isEqualTo(KvGePoint2d(11, 7)));
    EXPECT_EQ(rep.moveGripPointsAt(nullptr, corner, KvGeVector3d(1, 1, 0)), Korv::eBadInput);
    r->close();
}

// With component A off `draw` draws no bodies and no edges, and the outline hook then draws the
// outline curves without a component; with A on the hook leaves them out. The edges come with B.
TEST_F(RoofModelRepTest, WithComponentAOffTheOutlineHookDrawsTheOutlineCurvesWithoutComponent) {
    ZevaDbDispRepRoofModel rep;
    const QelDispComp* edgesComponent = props.componentAt(1);
    for (bool aOn : {true, false}) {
        SCOPED_TRACE(aOn ? "A on" : "A off");
        ASSERT_EQ(props.componentAt(0)->setIsVisible(aOn), Korv::eOk);
        const testkit::RecordingStream drawn = draw();
        EXPECT_EQ(drawn.ofKind("body").empty(), !aOn);
        EXPECT_EQ(drawn.ofKind("line").empty(), !aOn);
        std::unique_ptr<QelDispRepTData> data(rep.createTransientData());
        KvDbObjectPointer<QelDbRoof> r(roofId, KvDb::kForRead);
        testkit::RecordingStream stream;
        data->setEntity(r.object());
        data->setStream(&stream);
        data->setDispProps(&props);
        rep.drawRoofOutline(data.get());
        EXPECT_EQ(stream.stackDepth(), 0);
        size_t curves = 0, edges = 0;
        for (const auto& l : stream.ofKind("line")) {
            if (l.dispComp == nullptr) {
                ++curves;
                EXPECT_NEAR(l.points[0].z, 0.0, 1e-12) << "at plate height";
            }
            if (l.dispComp == edgesComponent) ++edges;
        }
        EXPECT_EQ(curves, aOn ? 0u : 4u);
        EXPECT_EQ(edges, 4u);
    }
}
