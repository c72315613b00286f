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
