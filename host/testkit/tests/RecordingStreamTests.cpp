// The recording stream: every primitive with the traits in force, styled
// texts, the plotting switch; and the special stream classes by name.
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "qelbase/KvGiTextStyle.h"
#include "qelbase/QelDbGeo.h"
#include "testkit/RecordingStream.h"

namespace {
// Stands for a display component object.
struct Component : KvRxObject {};
} // namespace

TEST(RecordingStream, RecordsTraitsTransformStackAndStyledTexts) {
    testkit::RecordingStream stream;
    const KvGeMatrix3d move = KvGeMatrix3d::translation(KvGeVector3d(10, 0, 0));
    const KvGeMatrix3d turn = KvGeMatrix3d::rotation(1.5707963267948966, KvGeVector3d(0, 0, 1));
    const Component component;
    stream.pushTransform(move);
    stream.pushTransform(turn);
    stream.pushColor(3);
    stream.pushSelectionMarker(102);
    stream.pushDispComp(&component);
    stream.setPlotting(true);
    KvGiTextStyle style(L"arial.ttf", 0.2);
    ASSERT_EQ(style.loadStyleRec(), KvGiTextStyle::kLoaded);
    style.setFont(L"Arial", true, false);
    stream.streamStyledText(KvGePoint3d(1, 0, 0), KvGeVector3d(0, 0, 1), KvGeVector3d(1, 0, 0), L"%%d", true, style);
    stream.popDispComp();
    stream.popSelectionMarker();
    stream.popColor();
    stream.popTransform();
    stream.popTransform();
    EXPECT_EQ(stream.stackDepth(), 0);

    ASSERT_EQ(stream.primitives.size(), 1u);
    const testkit::RecordedPrimitive& t = stream.primitives[0];
    EXPECT_EQ(t.kind, "text");
    EXPECT_EQ(t.text, L"%%d") << "raw: control codes kept";
    EXPECT_TRUE(t.points[0].isEqualTo(KvGePoint3d(10, 1, 0))) << "R · M: the turn first";
    EXPECT_TRUE(t.direction.isEqualTo(KvGeVector3d(0, 1, 0)));
    ASSERT_EQ(t.transforms.size(), 2u);
    EXPECT_TRUE(t.transforms[0].isEqualTo(move));
    EXPECT_TRUE(t.transforms[1].isEqualTo(move * turn));
    EXPECT_EQ(t.color, 3);
    EXPECT_EQ(t.marker, 102);
    EXPECT_EQ(t.dispComp, &component);
    EXPECT_TRUE(t.plotting && t.styled && t.raw && t.bold && !t.italic);
    EXPECT_EQ(t.font, L"arial.ttf");
    EXPECT_EQ(t.typeface, L"Arial");
    EXPECT_EQ(t.radius, 0.2);

    // Without the raw switch the drawn characters reach the plain world text.
    QelStreamKorv plain;
    stream.clear();
    stream.setPlotting(false);
    stream.streamStyledText(KvGePoint3d(), KvGeVector3d(0, 0, 1), KvGeVector3d(1, 0, 0), L"%%d", false, style);
    ASSERT_EQ(stream.primitives.size(), 1u);
    EXPECT_FALSE(stream.primitives[0].plotting);
    EXPECT_FALSE(plain.isPlotting()) << "streams do not plot unless switched";
}

TEST(SpecialStreams, EachNameIsItsOwnClass) {
    qelbase::initFrameworkClasses();
    std::set<KvRxClass*> classes;
    for (const wchar_t* name : {L"QelStreamIntersect", L"QelStreamOSnapCache", L"QelStreamOSnap", L"QelStreamCurves",
                                L"QelStreamCollectBodies"}) {
        KvRxClass* cls = kvrxFindKvRxClass(name);
        ASSERT_NE(cls, nullptr) << name;
        classes.insert(cls);
        std::unique_ptr<QelStreamKorv> stream(QelStreamKorv::createStream(name));
        ASSERT_NE(stream, nullptr) << name;
        EXPECT_EQ(stream->isA(), cls) << name;
        EXPECT_TRUE(stream->isCollectingStream()) << name;
    }
    EXPECT_EQ(classes.size(), 5u);
}

namespace {
KvGiClipBoundary clipPolygon(std::initializer_list<KvGePoint2d> corners) {
    KvGiClipBoundary b;
    b.points.assign(corners.begin(), corners.end());
    return b;
}
const KvGePoint3d& at(const testkit::RecordedPrimitive& p, size_t i) { return p.points.at(i); }
} // namespace

TEST(RecordingStream, ClipBoundariesKeepWhatLiesInsideAndArcsStayArcs) {
    testkit::RecordingStream stream;
    KvGiClipBoundary square = clipPolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    stream.pushClipBoundary(&square);
    stream.streamWcs(KvGePoint3d(-5, 5, 0), KvGePoint3d(15, 5, 0));   // through: the inner piece
    stream.streamWcs(KvGePoint3d(0, 0, 0), KvGePoint3d(10, 0, 0));    // along an edge: kept
    stream.streamWcs(KvGePoint3d(-5, -1, 0), KvGePoint3d(15, -1, 0)); // outside: nothing
    // About (0,5), radius 2, from 0° to 180°: the quarter inside, as one arc.
    stream.streamWcsArc(KvGePoint3d(0, 5, 0), 2.0, KvGeVector3d(0, 0, 1), KvGePoint3d(2, 5, 0), KvGePoint3d(-2, 5, 0));
    // A circle on the corner (10,10) keeps its quarter from 180° to 270°; one inside stays whole.
    stream.streamWcsCircle(KvGePoint3d(10, 10, 0), 1.0, KvGeVector3d(0, 0, 1));
    stream.streamWcsCircle(KvGePoint3d(5, 5, 0), 1.0, KvGeVector3d(0, 0, 1));
    // A local polyline arrives as world lines, clipped after its transform.
    stream.pushTransform(KvGeMatrix3d::translation(KvGeVector3d(8, 8, 0)));
    KvArray<KvGePoint3d> pts;
    pts.append(KvGePoint3d(0, 0, 0));
    pts.append(KvGePoint3d(4, 0, 0));
    stream.streamPolyline(pts, false);
    stream.popTransform();

    const auto lines = stream.ofKind("line");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(at(lines[0], 0).isEqualTo(KvGePoint3d(0, 5, 0)));
    EXPECT_TRUE(at(lines[0], 1).isEqualTo(KvGePoint3d(10, 5, 0)));
    EXPECT_NEAR(at(lines[1], 0).distanceTo(at(lines[1], 1)), 10.0, 1e-9);
    EXPECT_TRUE(at(lines[2], 0).isEqualTo(KvGePoint3d(8, 8, 0)));
    EXPECT_TRUE(at(lines[2], 1).isEqualTo(KvGePoint3d(10, 8, 0)));
    const auto arcs = stream.ofKind("arc");
    ASSERT_EQ(arcs.size(), 2u);
    EXPECT_TRUE(at(arcs[0], 1).isEqualTo(KvGePoint3d(2, 5, 0)));
    EXPECT_TRUE(at(arcs[0], 2).isEqualTo(KvGePoint3d(0, 7, 0)));
    EXPECT_DOUBLE_EQ(arcs[0].radius, 2.0);
    EXPECT_TRUE(at(arcs[1], 1).isEqualTo(KvGePoint3d(9, 10, 0)));
    EXPECT_TRUE(at(arcs[1], 2).isEqualTo(KvGePoint3d(10, 9, 0)));
    const auto circles = stream.ofKind("circle");
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_TRUE(at(circles[0], 0).isEqualTo(KvGePoint3d(5, 5, 0)));
    for (const auto& p : stream.primitives) {
        EXPECT_EQ(p.clipDepth, 1);
        EXPECT_EQ(p.clip.size(), 4u);
    }

    // Popped, nothing clips any more.
    stream.popClipBoundary();
    stream.clear();
    stream.streamWcs(KvGePoint3d(-5, 5, 0), KvGePoint3d(15, 5, 0));
    ASSERT_EQ(stream.primitives.size(), 1u);
    EXPECT_EQ(stream.primitives[0].clipDepth, 0);
    EXPECT_TRUE(stream.primitives[0].clip.empty());
    EXPECT_EQ(stream.clipPushes(), 1);
    EXPECT_EQ(stream.clipStack().depth(), 0);
}

TEST(RecordingStream, NestedAndConcaveBoundariesAndClipPlanes) {
    struct Case {
        const char* name;
        std::vector<KvGiClipBoundary> boundaries;
        KvGePoint3d from, to;
        std::vector<std::pair<double, double>> keptX; // x ranges of the pieces kept
    };
    KvGiClipBoundary el = clipPolygon({{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}});
    KvGiClipBoundary u = clipPolygon({{0, 0}, {10, 0}, {10, 10}, {7, 10}, {7, 4}, {3, 4}, {3, 10}, {0, 10}});
    KvGiClipBoundary left = clipPolygon({{-1, -1}, {6, -1}, {6, 11}, {-1, 11}});
    KvGiClipBoundary slab = clipPolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    slab.clippingFront = slab.clippingBack = true;
    slab.frontClipZ = 3.0;
    slab.backClipZ = 1.0;
    KvGiClipBoundary degenerate = clipPolygon({{0, 0}, {1, 0}});
    const std::vector<Case> cases = {
        {"concave: below the notch, one piece", {el}, {-2, 2, 0}, {12, 2, 0}, {{0, 10}}},
        {"concave: beside the notch", {el}, {-2, 6, 0}, {12, 6, 0}, {{0, 4}}},
        {"concave: across the notch, two pieces", {u}, {-2, 6, 0}, {12, 6, 0}, {{0, 3}, {7, 10}}},
        {"nested: inside both", {el, left}, {-2, 2, 0}, {12, 2, 0}, {{0, 6}}},
        {"clip planes keep the part between them", {slab}, {5, 5, 0}, {5, 5, 4}, {{5, 5}}},
        {"fewer than three corners restrict nothing", {degenerate}, {-2, 2, 0}, {12, 2, 0}, {{-2, 12}}},
    };
    for (const Case& c : cases) {
        testkit::RecordingStream stream;
        for (KvGiClipBoundary b : c.boundaries) stream.pushClipBoundary(&b);
        stream.streamWcs(c.from, c.to);
        const auto lines = stream.ofKind("line");
        ASSERT_EQ(lines.size(), c.keptX.size()) << c.name;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_NEAR(at(lines[i], 0).x, c.keptX[i].first, 1e-9) << c.name;
            EXPECT_NEAR(at(lines[i], 1).x, c.keptX[i].second, 1e-9) << c.name;
            EXPECT_EQ(lines[i].clipDepth, static_cast<int>(c.boundaries.size())) << c.name;
        }
    }
    // The vertical line between the clip planes runs from z 1 to 3.
    testkit::RecordingStream stream;
    stream.pushClipBoundary(&slab);
    stream.streamWcs(KvGePoint3d(5, 5, 0), KvGePoint3d(5, 5, 4));
    ASSERT_EQ(stream.primitives.size(), 1u);
    EXPECT_NEAR(at(stream.primitives[0], 0).z, 1.0, 1e-9);
    EXPECT_NEAR(at(stream.primitives[0], 1).z, 3.0, 1e-9);
    // Switched off, the stack is still recorded but nothing is cut.
    stream.clear();
    stream.setClipping(false);
    stream.streamWcs(KvGePoint3d(5, 5, 0), KvGePoint3d(5, 5, 4));
    ASSERT_EQ(stream.primitives.size(), 1u);
    EXPECT_EQ(stream.primitives[0].clipDepth, 1);
    EXPECT_NEAR(at(stream.primitives[0], 1).z, 4.0, 1e-9);
}
