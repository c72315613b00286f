// Curves sampled at a resolution, their planes, and curtain walls running along a free
// curve: placement, refusals and filing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvge/KvGeTol.h"
#include "qelarch/QelCurveSampling.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbWindow.h"
#include "testkit/ModelSpace.h"
#include "testkit/TempDir.h"

namespace {

using KvGe::kPi;

using testkit::appendToModelSpace;

/// An S of two half circles of radius 1 from (0, 0) over (2, 0) to (4, 0) at the elevation.
KvDbPolyline* sCurve(double elevation) {
    auto* p = new KvDbPolyline;
    EXPECT_EQ(p->addVertexAt(0, KvGePoint2d(0, 0), 1.0), Korv::eOk);
    EXPECT_EQ(p->addVertexAt(1, KvGePoint2d(2, 0), -1.0), Korv::eOk);
    EXPECT_EQ(p->addVertexAt(2, KvGePoint2d(4, 0)), Korv::eOk);
    p->setElevation(elevation);
    return p;
}

} // namespace

TEST(QelCurveSampling, PointsAndPlaneOfEachCurveKind) {
    std::unique_ptr<KvDbPolyline> s(sCurve(1.5));
    KvArray<KvGePoint3d> points;
    ASSERT_EQ(qelarch::sampleCurve(s.get(), 25, points), Korv::eOk);
    ASSERT_EQ(points.length(), 51) << "each half circle in 25 chords";
    EXPECT_TRUE(points[25].isEqualTo(KvGePoint3d(2, 0, 1.5)));
    EXPECT_TRUE(points[50].isEqualTo(KvGePoint3d(4, 0, 1.5)));
    EXPECT_NEAR(points[12].y, -std::sin(12 * kPi / 25), 1e-9) << "a positive bulge runs counter-clockwise";
    EXPECT_NEAR(points[37].y, std::sin(12 * kPi / 25), 1e-9);
    KvGeMatrix3d ecs;
    ASSERT_EQ(qelarch::curveCoordinateSystem(s.get(), ecs), Korv::eOk);
    EXPECT_TRUE((ecs * KvGePoint3d(3, 4, 0)).isEqualTo(KvGePoint3d(3, 4, 1.5))) << "its plane at the elevation";

    // A spline through fit points in a tilted plane: its samples and that plane.
    KvArray<KvGePoint3d> fit;
    for (const KvGePoint3d& p : {KvGePoint3d(0, 0, 0), KvGePoint3d(1, 1, 1), KvGePoint3d(2, 0, 2)}) fit.append(p);
    KvDbSpline spline(fit);
    ASSERT_EQ(qelarch::sampleCurve(&spline, 25, points), Korv::eOk);
    EXPECT_EQ(points.length(), 3);
    ASSERT_EQ(qelarch::curveCoordinateSystem(&spline, ecs), Korv::eOk);
    for (int i = 0; i < points.length(); ++i)
        EXPECT_NEAR((ecs.inverse() * points[i]).z, 0.0, 1e-12) << "sample " << i << " lies in the curve's plane";

    // A line: its ends, in the horizontal plane through it.
    KvDbLine line(KvGePoint3d(1, 1, 2), KvGePoint3d(5, 1, 2));
    ASSERT_EQ(qelarch::sampleCurve(&line, 25, points), Korv::eOk);
    EXPECT_EQ(points.length(), 2);
    ASSERT_EQ(qelarch::curveCoordinateSystem(&line, ecs), Korv::eOk);
    EXPECT_NEAR((ecs.inverse() * KvGePoint3d(9, -3, 2)).z, 0.0, 1e-12);

    // Arcs and circles: equal chords counter-clockwise (across angle 0 too), a circle from
    // angle 0 round to it again.
    KvDbArc quarter(KvGePoint3d(1, 1, 0.5), 2.0, 0.0, KvGe::kPi / 2);
    ASSERT_EQ(qelarch::sampleCurve(&quarter, 4, points), Korv::eOk);
    ASSERT_EQ(points.length(), 5);
    EXPECT_TRUE(points[0].isEqualTo(KvGePoint3d(3, 1, 0.5)));
    EXPECT_TRUE(points[2].isEqualTo(KvGePoint3d(1 + std::sqrt(2.0), 1 + std::sqrt(2.0), 0.5)));
    EXPECT_TRUE(points[4].isEqualTo(KvGePoint3d(1, 3, 0.5)));
    KvDbArc across(KvGePoint3d(0, 0, 0), 1.0, 1.5 * KvGe::kPi, 0.5 * KvGe::kPi);
    ASSERT_EQ(qelarch::sampleCurve(&across, 2, points), Korv::eOk);
    ASSERT_EQ(points.length(), 3);
    EXPECT_TRUE(points[1].isEqualTo(KvGePoint3d(1, 0, 0)));
    KvDbCircle circle(KvGePoint3d(0, 0, 0), KvGeVector3d::kZAxis, 1.0);
    ASSERT_EQ(qelarch::sampleCurve(&circle, 4, points), Korv::eOk);
    ASSERT_EQ(points.length(), 5);
    EXPECT_TRUE(points[1].isEqualTo(KvGePoint3d(0, 1, 0)));
    EXPECT_TRUE(points[4].isEqualTo(points[0]));

    struct Case {
        const char* name;
        const KvDbCurve* curve;
        int resolution;
        Korv::ErrorStatus status;
    } cases[] = {
        {"null curve", nullptr, 25, Korv::eBadInput},
        {"resolution 0", s.get(), 0, Korv::eBadInput},
        {"an ellipse has no sampling here", nullptr, 25, Korv::eWrongClass},
        {"a polyline of one vertex", nullptr, 25, Korv::eNotApplicable},
        {"a tilted arc has none either", nullptr, 25, Korv::eWrongClass},
    };
    KvDbEllipse ellipse;
    KvDbPolyline single;
    ASSERT_EQ(single.addVertexAt(0, KvGePoint2d(1, 1)), Korv::eOk);
    KvDbArc tilted(KvGePoint3d(0, 0, 0), KvGeVector3d::kXAxis, 1.0, 0.0, 1.0);
    cases[2].curve = &ellipse;
    cases[4].curve = &tilted;
    cases[3].curve = &single;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(qelarch::sampleCurve(c.curve, c.resolution, points), c.status);
        if (c.resolution >= 1) {
            EXPECT_EQ(qelarch::curveCoordinateSystem(c.curve, ecs), c.status);
        }
    }
}

TEST(QelDbGridAssembly, ACurtainWallRunsAlongAFreeCurveAndReopensWithIt) {
    testkit::TempDir dir;
    KvDbHandle curveH, cwH;
    {
        KvDbDatabase db(true, true);
        const KvDbObjectId curve = appendToModelSpace(db, sCurve(0.5));
        curveH = curve.handle();
        auto* cw = new QelDbCurtainWallLayout;
        ASSERT_EQ(cw->setBaseline(KvGePoint3d(9, 9, 0), KvGePoint3d(9, 12, 0), 0.4), Korv::eOk);
        ASSERT_EQ(cw->setBaselineCurve(curve), Korv::eOk);
        EXPECT_EQ(cw->baselineType(), 2);
        EXPECT_EQ(cw->bulge(), 0.0);
        EXPECT_TRUE(cw->startPoint().isEqualTo(KvGePoint3d(0, 0, 0.5))) << "the chord runs from the curve's start";
        EXPECT_TRUE(cw->endPoint().isEqualTo(KvGePoint3d(4, 0, 0.5)));

        // A chord or arc baseline replaces the curve; a null curve goes back to the chord.
        ASSERT_EQ(cw->setBaseline(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0), 0.3), Korv::eOk);
        EXPECT_EQ(cw->baselineType(), 1);
        EXPECT_TRUE(cw->baselineCurveId().isNull());
        ASSERT_EQ(cw->setBaselineCurve(curve), Korv::eOk);
        ASSERT_EQ(cw->setBaselineCurve(KvDbObjectId()), Korv::eOk);
        EXPECT_EQ(cw->baselineType(), 0);
        ASSERT_EQ(cw->setBaselineCurve(curve), Korv::eOk);

        // Refused: another assembly class, a curve that does not sample; nothing changes.
        const KvDbObjectId ellipse = appendToModelSpace(db, new KvDbEllipse());
        EXPECT_EQ(cw->setBaselineCurve(ellipse), Korv::eWrongClass);
        EXPECT_EQ(cw->baselineCurveId(), curve);
        QelDbWindowAssembly assembly;
        EXPECT_EQ(assembly.setBaselineCurve(curve), Korv::eBadInput);
        EXPECT_EQ(assembly.baselineType(), 0);
        cwH = appendToModelSpace(db, cw).handle();
        ASSERT_EQ(db.saveAs(dir.file("curve.dwg").c_str()), Korv::eOk);
    }
    KvDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(dir.file("curve.dwg").c_str()), Korv::eOk);
    KvDbObjectId id;
    ASSERT_EQ(db.getKvDbObjectId(id, false, cwH), Korv::eOk);
    QelDbCurtainWallLayout* cw = nullptr;
    ASSERT_EQ(kvdbOpenObject(cw, id, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(cw->baselineType(), 2);
    EXPECT_EQ(cw->baselineCurveId().handle(), curveH);
    KvDbCurve* curve = nullptr;
    ASSERT_EQ(kvdbOpenObject(curve, cw->baselineCurveId(), KvDb::kForRead), Korv::eOk);
    EXPECT_NE(KvDbPolyline::cast(curve), nullptr);
    curve->close();
    cw->close();
}
