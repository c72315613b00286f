// Hatching with a hatch component, and the base representation's grips.
#include <gtest/gtest.h>

#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDispStream.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "testkit/RecordingStream.h"

TEST(QelDispStream, HatchesTakePatternScaleAndAngleFromTheComponent) {
    KvArray<KvGePoint2d> pts;
    for (const KvGePoint2d& p : {KvGePoint2d(0, 0), KvGePoint2d(2, 0), KvGePoint2d(2, 1), KvGePoint2d(0, 1)})
        pts.append(p);
    QelGeProfile profile;
    ASSERT_EQ(profile.appendRing(QelGeRing(pts)), Korv::eOk);
    struct Case {
        int type;
        const wchar_t* name;
        const wchar_t* drawn;
    };
    for (const Case& c : {Case{1, L"ANSI31", L"ANSI31"}, Case{3, L"ANSI31", L"SOLID"}}) {
        QelDispCompHatch hatch;
        ASSERT_EQ(hatch.setPatternType(c.type), Korv::eOk);
        ASSERT_EQ(hatch.setPatternName(c.name), Korv::eOk);
        ASSERT_EQ(hatch.setPatternScale(0.03), Korv::eOk);
        ASSERT_EQ(hatch.setPatternAngle(0.5), Korv::eOk);
        testkit::RecordingStream stream;
        qeldisplay::streamHatch(&stream, profile, hatch);
        ASSERT_EQ(stream.primitives.size(), 1u);
        EXPECT_EQ(stream.primitives[0].kind, "hatch");
        EXPECT_EQ(stream.primitives[0].text, c.drawn);
        EXPECT_EQ(stream.primitives[0].scale, 0.03);
        EXPECT_EQ(stream.primitives[0].angle, 0.5);
    }
    QelDispCompHatch hatch;
    qeldisplay::streamHatch(nullptr, profile, hatch); // no stream: nothing, no crash
}

TEST(QelDispStream, TheBaseRepresentationHasNoGrips) {
    QelDbDispRep rep;
    KvArray<KvGePoint3d> points;
    KvArray<int> modes, ids, indices;
    indices.append(0);
    EXPECT_EQ(rep.getGripPoints(nullptr, points, modes, ids), Korv::eOk);
    EXPECT_EQ(rep.getStretchPoints(nullptr, points), Korv::eOk);
    EXPECT_EQ(rep.moveGripPointsAt(nullptr, indices, KvGeVector3d(1, 0, 0)), Korv::eOk);
    EXPECT_EQ(rep.moveStretchPointsAt(nullptr, indices, KvGeVector3d(1, 0, 0)), Korv::eOk);
    EXPECT_EQ(points.length(), 0);
}
