// Profiles of the framework's profile definitions, profiles drawn as shells, and
// the outlines of faces.
#include <cmath>

#include "DisplayTestUtil.h"
#include "ZevaBaseDb/QzDbProfileUtils.h"
#include "kvge/KvGePlane.h"
#include "qelarch/QelDbMassElem.h"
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
    EXPECT_EQ(prof.appendRing(new QelGeRing(p)), Korv::eOk);
    return prof;
}

struct ProfileDefinitions : DisplayDrawing {};


TEST_F(ProfileDefinitions, CustomProfileScaledToTheRequestedSize) {
    KvDbObjectId def, flat;
    ASSERT_EQ(QelDbProfileDef::create(&db, L"2x1", rect(0, 0, 2, 1), def), Korv::eOk);
    QelGeProfile p;
    ASSERT_TRUE(QzDbProfileUtils::getCustomProfile(def, 4.0, 4.0, p));
    KvGePoint2d lo, hi;
    p.getExtents(lo, hi);
    EXPECT_NEAR(std::fabs(hi.x - lo.x), 4.0, 1e-9); // x scaled by 2
    EXPECT_NEAR(std::fabs(hi.y - lo.y), 4.0, 1e-9); // y scaled by 4
    double w = 0, h = 0;
    ASSERT_TRUE(QzDbProfileUtils::getProfileSize(def, w, h));
    EXPECT_NEAR(w, 2.0, 1e-12);
    EXPECT_NEAR(h, 1.0, 1e-12);

    // A definition without height cannot be scaled: false, not a division by zero.
    QelGeProfile line;
    KvArray<KvGePoint2d> pts;
    pts.append(KvGePoint2d(0, 0));
    pts.append(KvGePoint2d(3, 0));
    EXPECT_EQ(line.appendRing(new QelGeRing(pts)), Korv::eOk);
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

TEST_F(ProfileDefinitions, SectionProfilesOfObjectBodies) {
    // A mass element placed at (10, 5, 0); its body in its own coordinates.
    QelDbMassElem* elem = new QelDbMassElem();
    EXPECT_EQ(elem->setBox(4, 2, 3), Korv::eOk);
    EXPECT_EQ(elem->setLocation(KvGePoint3d(10, 5, 0)), Korv::eOk);
    append(elem, false);
    const KvGePlane halfHeight(KvGePoint3d(0, 0, 1.5), KvGeVector3d(0, 0, 1));
    struct Case {
        const char* name;
        Volumod::Body body;
        KvGePlane plane;
        bool keep;
        double area;
        KvGePoint2d lo, hi; // extents (not checked when lo.x > hi.x)
    } cases[] = {
        {"section coordinates", boxBody(0, 0, 0, 4, 2, 3), halfHeight, true, 8, {0, 0}, {4, 2}},
        {"placed by the object", boxBody(0, 0, 0, 4, 2, 3), halfHeight, false, 8, {10, 5}, {14, 7}},
        // Wholly above the plane: cut 0.001 above its lowest point.
        {"lifted", boxBody(1, 1, 2, 1, 3, 4), KvGePlane::kXYPlane, true, 3, {1, 1}, {2, 4}},
        // A vertical plane x = 1 cuts a 2 x 3 rectangle.
        {"vertical plane",
         boxBody(0, 0, 0, 4, 2, 3),
         KvGePlane(KvGePoint3d(1, 0, 0), KvGeVector3d(1, 0, 0)),
         true,
         6,
         {1, 0},
         {0, 0}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        QelGeProfile* profile = nullptr;
        ASSERT_EQ(QzDbProfileUtils::getProfile(elem, c.body, nullptr, c.plane, profile, c.keep), Korv::eOk);
        ASSERT_NE(profile, nullptr);
        EXPECT_NEAR(profile->area(), c.area, 1e-9);
        if (c.lo.x <= c.hi.x) {
            KvGePoint2d lo, hi;
            profile->getExtents(lo, hi);
            EXPECT_NEAR(lo.x, c.lo.x, 1e-9);
            EXPECT_NEAR(lo.y, c.lo.y, 1e-9);
            EXPECT_NEAR(hi.x, c.hi.x, 1e-9);
            EXPECT_NEAR(hi.y, c.hi.y, 1e-9);
        }
        delete profile;
    }

    // Failures: no object, a plane above the body (nothing cut), a section the
    // modeler refuses, an empty body. The output is null each time.
    Volumod::Body box = boxBody(0, 0, 0, 4, 2, 3), empty;
    QelGeProfile* profile = reinterpret_cast<QelGeProfile*>(0x1);
    EXPECT_EQ(QzDbProfileUtils::getProfile(nullptr, box, nullptr, halfHeight, profile, true), Korv::eBadInput);
    EXPECT_EQ(profile, nullptr);
    profile = reinterpret_cast<QelGeProfile*>(0x1);
    EXPECT_EQ(QzDbProfileUtils::getProfile(elem, box, nullptr, KvGePlane(KvGePoint3d(0, 0, 10), KvGeVector3d(0, 0, 1)),
                                           profile, true),
              Korv::eModelerFailed);
    EXPECT_EQ(profile, nullptr);
    Volumod::testing::failNextSections(1);
    EXPECT_EQ(QzDbProfileUtils::getProfile(elem, box, nullptr, halfHeight, profile, true), Korv::eModelerFailed);
    Volumod::testing::failNextSections(0);
    EXPECT_EQ(profile, nullptr);
    EXPECT_EQ(box.volume(), 24.0) << "the caller's body is not cut";
    EXPECT_EQ(QzDbProfileUtils::getProfile(elem, empty, nullptr, halfHeight, profile, true), Korv::eModelerFailed);
    EXPECT_EQ(profile, nullptr);
    elem->close();
}

} // namespace
