// Profiles of the framework's profile definitions, profiles drawn as shells, and
// the outlines of faces.
#include <cmath>

#include "DisplayTestUtil.h"
#include "ZevaBaseDb/QzDbProfileUtils.h"
#include "kvge/KvGePlane.h"
#include "qelarch/QelDbProfileDef.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "testkit/RecordingStream.h"

namespace {

QelGeProfile rect(double x0, double y0, double x1, double y1, bool ccw = true) {
    KvArray<KvGePoint2d> p;
    p.append(KvGePoint2d(x0, y0));
    p.append(KvGePoint2d(x1, y0));
    p.append(KvGePoint2d(x1, y1));
    p.append(KvGePoint2d(x0, y1));
    if (!ccw) p.reverse();
    QelGeProfile prof;
    prof.appendRing(new QelGeRing(p));
    return prof;
}

struct ProfileDefinitions : DisplayDrawing {};

} // namespace

TEST_F(ProfileDefinitions, CustomProfileScaledToTheRequestedSize) {
    KvDbObjectId def, flat;
    ASSERT_EQ(QelDbProfileDef::create(&db, L"2x1", rect(0, 0, 2, 1), def), Korv::eOk);
    QelGeProfile p;
    ASSERT_TRUE(QzDbProfileUtils::getCustomProfile(def, 4.0, 4.0, p));
    KvGePoint2d lo, hi;
    p.getExtents(lo, hi);
    EXPECT_NEAR(std::fabs(hi.x - lo.x), 4.0, 1e-9);  // x scaled by 2
    EXPECT_NEAR(std::fabs(hi.y - lo.y), 4.0, 1e-9);  // y scaled by 4
    double w = 0, h = 0;
    ASSERT_TRUE(QzDbProfileUtils::getProfileSize(def, w, h));
    EXPECT_NEAR(w, 2.0, 1e-12);
    EXPECT_NEAR(h, 1.0, 1e-12);

    // A definition without height cannot be scaled: false, not a division by zero.
    QelGeProfile line;
    KvArray<KvGePoint2d> pts;
    pts.append(KvGePoint2d(0, 0));
    pts.append(KvGePoint2d(3, 0));
    line.appendRing(new QelGeRing(pts));
    ASSERT_EQ(QelDbProfileDef::create(&db, L"flat", line, flat), Korv::eOk);
    EXPECT_FALSE(QzDbProfileUtils::getCustomProfile(flat, 1.0, 1.0, p));
    for (int i = 0; i < p.numRings(); ++i) {
        KvGePoint2d a, b;
        p.ringAt(i)->getExtents(a, b);
        EXPECT_TRUE(std::isfinite(a.x) && std::isfinite(b.y));
    }
    // A bad identifier: false, outputs untouched.
    w = h = 7;
    EXPECT_FALSE(QzDbProfileUtils::getCustomProfile(KvDbObjectId(), 1.0, 1.0, p));
    EXPECT_FALSE(QzDbProfileUtils::getProfileSize(KvDbObjectId(), w, h));
    EXPECT_EQ(w, 7);
}

TEST_F(ProfileDefinitions, ProfileDrawnAsShellsWithHoles) {
    QelGeProfile p = rect(0, 0, 4, 4);
    p.appendRings(rect(1, 1, 2, 2, false));
    p.appendRings(rect(10, 0, 11, 1));
    testkit::RecordingStream s;
    QzDbProfileUtils::streamProfileAsShell(p, &s, kKvGiVisible);
    auto faces = s.ofKind("face");
    ASSERT_EQ(faces.size(), 2u);
    int withHole = 0;
    for (const auto& f : faces)
        if (f.loops == 2) ++withHole;
    EXPECT_EQ(withHole, 1);
    QzDbProfileUtils::streamProfileAsShell(p, nullptr, kKvGiVisible);
}

TEST_F(ProfileDefinitions, FaceProfileIsCounterClockwise) {
    Volumod::Body box = boxBody(0, 0, 0, 2, 3, 1);
    Volumod::Face* bottom = nullptr;
    for (Volumod::Face* f = box.faceList(); f; f = f->next())
        if (f->plane().normal().z < -0.5) bottom = f;
    ASSERT_NE(bottom, nullptr);
    QelGeProfile p;
    // The bottom face runs clockwise seen from above; its ring comes back counter-clockwise.
    ASSERT_EQ(QzDbProfileUtils::getFaceProfile(bottom, KvGePlane::kXYPlane, p), Korv::eOk);
    ASSERT_EQ(p.numRings(), 1);
    EXPECT_NEAR(p.ringAt(0)->area(), 6.0, 1e-12);
    EXPECT_EQ(QzDbProfileUtils::getFaceProfile(nullptr, KvGePlane::kXYPlane, p), Korv::eInvalidDrawing);
    ASSERT_EQ(QzDbProfileUtils::getBodyProfile(box, KvGePlane::kXYPlane, p), Korv::eOk);
    EXPECT_NEAR(p.area(), 6.0, 1e-9);
}
