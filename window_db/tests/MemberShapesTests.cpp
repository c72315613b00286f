// The cross-section shapes of regular members: outlines, column and beam bodies, the size
// limits, and the custom profile's failures.
#include <gtest/gtest.h>

#include <memory>

#include "MemberTestUtil.h"
#include "ZevaWindowDb/QzStructureShape.h"
#include "kvge/KvGeTol.h"
#include "qelarch/QelDbProfileDef.h"
#include "qelbase/QelDict.h"
#include "qelprofile/QelGeRing.h"
#include "testkit/ModelSpace.h"
#include "volumod/Epsilon.h"

namespace {

struct MemberShapesTest : MemberTest {
    Volumod::Body body;
    KvArray<KvGePoint3d> outline;
    KvArray<double> bulges;
    static void expectBox(const Volumod::Body& b, const Volumod::Point3d& lo, const Volumod::Point3d& hi) {
        const Volumod::Interval3d box = b.interval();
        EXPECT_NEAR(box.lower().x, lo.x, 1e-9);
        EXPECT_NEAR(box.lower().y, lo.y, 1e-9);
        EXPECT_NEAR(box.lower().z, lo.z, 1e-9);
        EXPECT_NEAR(box.upper().x, hi.x, 1e-9);
        EXPECT_NEAR(box.upper().y, hi.y, 1e-9);
        EXPECT_NEAR(box.upper().z, hi.z, 1e-9);
    }
};

TEST_F(MemberShapesTest, RectangleColumnAndBeamLieWhereTheirSectionsSay) {
    QzStructureShapeRectangular rect;
    EXPECT_DOUBLE_EQ(rect.width(), 0.24) << "standard sizes in metres";
    ASSERT_EQ(rect.setWidth(0.3), Korv::eOk);
    ASSERT_EQ(rect.setDepth(0.2), Korv::eOk);
    const double epsBefore = Volumod::gEpsAbs;
    const KvGeTol tolBefore = KvGeContext::gTol;
    ASSERT_EQ(rect.columnEngine(1.0, body, outline, bulges), Korv::eOk);
    EXPECT_EQ(Volumod::gEpsAbs, epsBefore) << "the tolerance is restored";
    EXPECT_EQ(KvGeContext::gTol.equalPoint(), tolBefore.equalPoint());
    const KvGePoint3d expected[4] = {{0.1, -0.15, 0}, {0.1, 0.15, 0}, {-0.1, 0.15, 0}, {-0.1, -0.15, 0}};
    ASSERT_EQ(outline.length(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(outline[i].isEqualTo(expected[i])) << i;
        EXPECT_EQ(bulges[i], 0.0);
    }
    expectBox(body, {-0.1, -0.15, 0}, {0.1, 0.15, 1});
    EXPECT_NEAR(body.volume(), 0.06, 1e-12);

    ASSERT_EQ(rect.setDirection(KvGeVector3d(0, 1, 0)), Korv::eOk);
    ASSERT_EQ(rect.beamEngine(1.0, body, outline, bulges), Korv::eOk);
    expectBox(body, {-0.1, 0, -0.15}, {0.1, 1, 0.15});
    // Towards -X the beam turns a quarter counter-clockwise: it runs along -X.
    ASSERT_EQ(rect.setDirection(KvGeVector3d(-1, 0, 0)), Korv::eOk);
    ASSERT_EQ(rect.beamEngine(1.0, body, outline, bulges), Korv::eOk);
    expectBox(body, {-1, -0.1, -0.15}, {0, 0.1, 0.15});
}

TEST_F(MemberShapesTest, SizesUpToTwoMillionthsAreTooSmallAndNegativeOnesRefused) {
    const struct {
        double width;
        Korv::ErrorStatus status;
    } cases[] = {{2e-6, Korv::eModelerFailed}, {0.0, Korv::eModelerFailed}, {2.1e-6, Korv::eOk}};
    for (const auto& c : cases) {
        QzStructureShapeRectangular rect;
        ASSERT_EQ(rect.setWidth(c.width), Korv::eOk);
        EXPECT_EQ(rect.columnEngine(1.0, body, outline, bulges), c.status) << c.width;
        if (c.status != Korv::eOk) {
            EXPECT_EQ(rect.beamEngine(1.0, body, outline, bulges), c.status) << c.width;
        }
    }
    QzStructureShapeIBeam beam;
    EXPECT_EQ(beam.setThickness(-0.01), Korv::eEndOfFile); // 29
    EXPECT_EQ(beam.setWidth(-1.0), Korv::eEndOfFile);
    EXPECT_EQ(beam.setDepth(-1.0), Korv::eEndOfFile);
    QzStructureShapeCircular circle;
    EXPECT_EQ(circle.setRadius(-0.1), Korv::eEndOfFile);
    EXPECT_DOUBLE_EQ(circle.radius(), 0.05) << "nothing stored";
    EXPECT_EQ(circle.copy(nullptr), Korv::eBadInput);
}

TEST_F(MemberShapesTest, CircleEllipseAndIBeamColumns) {
    QzStructureShapeCircular circle;
    ASSERT_EQ(circle.columnEngine(1.0, body, outline, bulges), Korv::eOk);
    ASSERT_EQ(outline.length(), 2);
    EXPECT_TRUE(outline[0].isEqualTo(KvGePoint3d(0.05, 0, 0)));
    EXPECT_TRUE(outline[1].isEqualTo(KvGePoint3d(-0.05, 0, 0)));
    EXPECT_NEAR(bulges[0], -1.0, 1e-15);
    EXPECT_NEAR(bulges[1], -1.0, 1e-15);
    EXPECT_EQ(body.faceCount(), 22) << "20 facets and two caps";
    EXPECT_NEAR(body.volume(), 0.0077254, 1e-7);

    QzStructureShapeElliptical ellipse;
    ASSERT_EQ(ellipse.columnEngine(1.0, body, outline, bulges), Korv::eOk);
    ASSERT_EQ(outline.length(), 20);
    EXPECT_TRUE(outline[0].isEqualTo(KvGePoint3d(0.5, 0, 0))) << "from the major radius on +X";
    EXPECT_FALSE(body.isNull());

    QzStructureShapeIBeam beam;
    ASSERT_EQ(beam.setWidth(0.2), Korv::eOk);
    ASSERT_EQ(beam.setDepth(0.3), Korv::eOk);
    ASSERT_EQ(beam.setThickness(0.02), Korv::eOk);
    ASSERT_EQ(beam.columnEngine(1.0, body, outline, bulges), Korv::eOk);
    EXPECT_NEAR(body.volume(), 0.0132, 1e-12);
    expectBox(body, {-0.1, -0.15, 0}, {0.1, 0.15, 1});
    ASSERT_EQ(outline.length(), 12);
    EXPECT_TRUE(outline[4].isEqualTo(KvGePoint3d(0.15, 0.1, 0))) << "the outline is not turned";
    ASSERT_EQ(beam.beamEngine(1.0, body, outline, bulges), Korv::eOk);
    EXPECT_NEAR(body.volume(), 0.0152, 1e-12) << "the beam's flanges run across the depth";
    expectBox(body, {-0.15, 0, -0.1}, {0.15, 1, 0.1});

    // Circles and ellipses make no beams.
    for (QzStructureShape* round :
         {static_cast<QzStructureShape*>(&circle), static_cast<QzStructureShape*>(&ellipse)}) {
        ASSERT_EQ(round->beamEngine(1.0, body, outline, bulges), Korv::eOk);
        EXPECT_TRUE(body.isNull());
        EXPECT_EQ(outline.length(), 0);
        EXPECT_EQ(bulges.length(), 0);
    }
}

TEST_F(MemberShapesTest, CustomProfilesResizeAndFailWithoutTouchingTheOutputs) {
    // A 2 x 1 rectangle from (1, 1): resized to 0.4 x 0.2 and centred on the axis.
    QelGeProfile profile;
    KvArray<KvGePoint2d> corners;
    for (const KvGePoint2d& p : {KvGePoint2d(1, 1), KvGePoint2d(3, 1), KvGePoint2d(3, 2), KvGePoint2d(1, 2)})
        corners.append(p);
    ASSERT_EQ(profile.appendRing(QelGeRing(corners)), Korv::eOk);
    auto* def = new QelDbProfileDef;
    ASSERT_EQ(def->setProfile(profile), Korv::eOk);
    KvDbObjectId defId;
    QelDict defs(L"QEL_PROFILE_DEFS", QelDbProfileDef::desc(), db.get());
    ASSERT_EQ(defs.addNewRecord(L"Rahmen", def, defId), Korv::eOk);
    QzStructureShapeCustom custom;
    ASSERT_EQ(custom.setWidth(0.4), Korv::eOk);
    ASSERT_EQ(custom.setDepth(0.2), Korv::eOk);
    EXPECT_EQ(custom.setProfileId(KvDbObjectId()), Korv::eBadInput);

    // Without a profile the column engine leaves everything as it was.
    outline.append(KvGePoint3d(7, 7, 7));
    body = Volumod::Body::box(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(1, 1, 1));
    EXPECT_EQ(custom.columnEngine(1.0, body, outline, bulges), Korv::eNullId);
    EXPECT_EQ(outline.length(), 1);
    EXPECT_FALSE(body.isNull());

    ASSERT_EQ(custom.setProfileId(defId), Korv::eOk);
    ASSERT_EQ(custom.columnEngine(1.0, body, outline, bulges), Korv::eOk);
    EXPECT_EQ(outline.length(), 0);
    expectBox(body, {-0.2, -0.1, 0}, {0.2, 0.1, 1});
    ASSERT_EQ(custom.beamEngine(1.0, body, outline, bulges), Korv::eOk);
    expectBox(body, {-0.2, 0, -0.1}, {0.2, 1, 0.1});
    ASSERT_EQ(custom.slabEngine(0.1, body), Korv::eOk);
    expectBox(body, {-1, -0.5, 0}, {1, 0.5, 0.1}); // the slab keeps the profile's own size
    QzStructureShapeCustom copied;
    ASSERT_EQ(copied.copy(&custom), Korv::eOk);
    EXPECT_EQ(copied.profileId(), defId);
    QzStructureShapeRectangular other;
    EXPECT_EQ(copied.copy(&other), Korv::eBadInput);

    // An id that names no profile definition (a line) or an erased one: the open's status, the
    // outputs emptied.
    const KvDbObjectId line = testkit::addEntity(db.get(), new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    ASSERT_EQ(custom.setProfileId(line), Korv::eOk);
    EXPECT_EQ(custom.columnEngine(1.0, body, outline, bulges), Korv::eWrongClass);
    EXPECT_TRUE(body.isNull());
    QelDbProfileDef* erase = nullptr;
    ASSERT_EQ(kvdbOpenObject(erase, defId, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(erase->erase(), Korv::eOk);
    erase->close();
    ASSERT_EQ(custom.setProfileId(defId), Korv::eOk);
    EXPECT_NE(custom.columnEngine(1.0, body, outline, bulges), Korv::eOk);
}

} // namespace
