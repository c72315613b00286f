// Curve operations in plan (meeting points, distance at a point, middle point, splitting), the
// fit form of splines with end tangents, curves as splines, text-style fonts and the session
// layouts of a drawing; orthogonal projections of curves.
#include <cmath>
#include <memory>

#include "KvDbTestUtil.h"
#include "kvdb/KvDbCurveOps.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbXline.h"
#include "kvge/KvGeCircArc2d.h"
#include "kvge/KvGePlane.h"

namespace {

// (0,0)–(2,0) straight, then a half circle (bulge 1) up to (2,2).
KvDbPolyline* hook() {
    auto* p = new KvDbPolyline;
    (void)p->addVertexAt(0, KvGePoint2d(0, 0));
    (void)p->addVertexAt(1, KvGePoint2d(2, 0), 1);
    (void)p->addVertexAt(2, KvGePoint2d(2, 2));
    p->setElevation(5);
    return p;
}

} // namespace

TEST(KvDbCurveOps, MeetingPointsComeInOrderAlongTheCurveAtItsHeight) {
    std::unique_ptr<KvDbPolyline> poly(hook());
    KvDbCircle circle(KvGePoint3d(2, 0, 0), KvGeVector3d(0, 0, 1), 1);
    KvArray<KvGePoint3d> hits;
    ASSERT_EQ(kvdbIntersectCurve(poly.get(), &circle, false, hits), Korv::eOk);
    ASSERT_EQ(hits.length(), 2);
    EXPECT_NEAR(hits[0].x, 1, 1e-9);
    EXPECT_NEAR(hits[0].y, 0, 1e-9);
    EXPECT_NEAR(hits[0].z, 5, 1e-12);
    EXPECT_NEAR(hits[1].distanceTo(KvGePoint3d(2, 0, 5)), 1, 1e-9) << "on the arc, one away from the centre";
    double d0 = 0, d1 = 0;
    ASSERT_EQ(kvdbDistAtPoint(poly.get(), hits[0], d0), Korv::eOk);
    ASSERT_EQ(kvdbDistAtPoint(poly.get(), hits[1], d1), Korv::eOk);
    EXPECT_NEAR(d0, 1, 1e-9);
    EXPECT_GT(d1, 2);

    // A short line meets nothing unless extended.
    KvDbLine line(KvGePoint3d(0.5, 5, 0), KvGePoint3d(0.5, 4, 0));
    KvArray<KvGePoint3d> none, extended;
    ASSERT_EQ(kvdbIntersectCurve(poly.get(), &line, false, none), Korv::eOk);
    EXPECT_TRUE(none.isEmpty());
    ASSERT_EQ(kvdbIntersectCurve(poly.get(), &line, true, extended), Korv::eOk);
    ASSERT_EQ(extended.length(), 1);
    EXPECT_NEAR(extended[0].x, 0.5, 1e-12);
    // Kinds without plan segments are refused.
    KvArray<KvGePoint3d> refused;
    KvDbXline endless(KvGePoint3d(0, 0, 0), KvGeVector3d(1, 0, 0));
    EXPECT_EQ(kvdbIntersectCurve(&endless, &circle, false, refused), Korv::eBadInput);
}

TEST(KvDbCurveOps, SplittingKeepsElevationAndExactArcsAndTheMiddleIsByLength) {
    std::unique_ptr<KvDbPolyline> poly(hook());
    KvArray<KvGePoint3d> at;
    at.append(KvGePoint3d(1, 0, 0));
    at.append(KvGePoint3d(3, 1, 0)); // the top of the half circle
    at.append(KvGePoint3d(0, 0, 0)); // the start: passed over
    KvArray<void*> pieces;
    ASSERT_EQ(kvdbSplitCurve(poly.get(), at, pieces), Korv::eOk);
    ASSERT_EQ(pieces.length(), 3);
    std::unique_ptr<KvDbPolyline> a(static_cast<KvDbPolyline*>(pieces[0])), b(static_cast<KvDbPolyline*>(pieces[1])),
        c(static_cast<KvDbPolyline*>(pieces[2]));
    EXPECT_EQ(a->numVerts(), 2u);
    EXPECT_EQ(b->elevation(), 5);
    double bulge = 0;
    ASSERT_EQ(b->getBulgeAt(1, bulge), Korv::eOk);
    EXPECT_NEAR(bulge, std::tan(M_PI / 8), 1e-9) << "a quarter of the half circle";
    double total = 0, sum = 0;
    ASSERT_EQ(poly->getLength(total), Korv::eOk);
    for (KvDbPolyline* p : {a.get(), b.get(), c.get()}) {
        double l = 0;
        ASSERT_EQ(p->getLength(l), Korv::eOk);
        sum += l;
    }
    EXPECT_NEAR(sum, total, 1e-9);
    KvGePoint3d mid;
    ASSERT_EQ(kvdbMidPoint(poly.get(), mid), Korv::eOk);
    double d = 0;
    ASSERT_EQ(kvdbDistAtPoint(poly.get(), mid, d), Korv::eOk);
    EXPECT_NEAR(d, total / 2, 1e-9);
    // No point that splits: 3, nothing appended.
    KvArray<KvGePoint3d> ends;
    ends.append(KvGePoint3d(2, 2, 0));
    KvArray<void*> nothing;
    EXPECT_EQ(kvdbSplitCurve(poly.get(), ends, nothing), Korv::eBadInput);
    EXPECT_TRUE(nothing.isEmpty());
}

TEST(KvDbCurveOps, FitSplinesKeepTheirTangentsAndEllipsesBecomeExactSplines) {
    KvArray<KvGePoint3d> fit;
    fit.append(KvGePoint3d(0, 0, 0));
    fit.append(KvGePoint3d(1, 1, 0));
    fit.append(KvGePoint3d(2, 0, 0));
    KvDbSpline spline(fit, KvGeVector3d(1, 0, 0), KvGeVector3d(0, -1, 0), 4, 0.01);
    EXPECT_EQ(spline.order(), 4);
    EXPECT_EQ(spline.degree(), 3);
    KvArray<KvGePoint3d> back;
    int degree = 0;
    double tol = 0;
    bool tangents = false;
    KvGeVector3d st, et;
    ASSERT_EQ(spline.getFitData(back, degree, tol, tangents, st, et), Korv::eOk);
    EXPECT_TRUE(tangents);
    EXPECT_EQ(et.y, -1);
    KvDbSpline* copy = nullptr;
    ASSERT_EQ(kvdbCurveToSpline(&spline, copy), Korv::eOk);
    std::unique_ptr<KvDbSpline> owned(copy);
    EXPECT_EQ(copy->fitStartTangent().x, 1);
    EXPECT_EQ(copy->numFitPoints(), 3);

    // A quarter ellipse with axes 2 and 1: one rational piece through its ends.
    KvDbEllipse quarter(KvGePoint3d(0, 0, 0), KvGeVector3d(0, 0, 1), KvGeVector3d(2, 0, 0), 0.5, 0, M_PI / 2);
    KvDbSpline* arc = nullptr;
    ASSERT_EQ(kvdbCurveToSpline(&quarter, arc), Korv::eOk);
    std::unique_ptr<KvDbSpline> ownedArc(arc);
    EXPECT_EQ(arc->numControlPoints(), 3);
    KvGePoint3d s, e;
    ASSERT_EQ(arc->getStartPoint(s), Korv::eOk);
    EXPECT_NEAR(s.x, 2, 1e-9);
    KvArray<KvGePoint3d> samples;
    arc->samplePoints(samples);
    for (const KvGePoint3d& p : samples) EXPECT_NEAR(p.x * p.x / 4 + p.y * p.y, 1, 1e-9);
    KvDbLine line;
    KvDbSpline* none = nullptr;
    EXPECT_EQ(kvdbCurveToSpline(&line, none), Korv::eBadInput);
    EXPECT_EQ(none, nullptr);
}

TEST(KvDbCurveOps, TextStyleFontsSurviveTheFileAndLayoutsAnswerTheirScale) {
    TempDir dir;
    const std::wstring path = dir.file("fonts.kvd");
    {
        KvDbDatabase db;
        KvDbTextStyleTable* table = nullptr;
        ASSERT_EQ(db.getTextStyleTable(table, KvDb::kForWrite), Korv::eOk);
        auto* style = new KvDbTextStyleTableRecord;
        ASSERT_EQ(style->setName(L"Label"), Korv::eOk);
        ASSERT_EQ(style->setFont(L"Arial", true, false, 0, 34), Korv::eOk);
        ASSERT_EQ(table->add(style), Korv::eOk);
        style->close();
        table->close();
        ASSERT_EQ(db.saveAs(path.c_str()), Korv::eOk);

        double n = 0, d = 0;
        EXPECT_EQ(db.activeLayoutName(), L"Model");
        EXPECT_TRUE(db.layoutPrintScale(L"Model", n, d));
        EXPECT_EQ(n, 1);
        EXPECT_FALSE(db.layoutPrintScale(L"Sheet", n, d));
        db.setLayoutPrintScale(L"Sheet", 1, 50);
        ASSERT_TRUE(db.layoutPrintScale(L"Sheet", n, d));
        EXPECT_EQ(d, 50);
    }
    KvDbDatabase back(false);
    ASSERT_EQ(back.readDwgFile(path.c_str()), Korv::eOk);
    KvDbTextStyleTable* table = nullptr;
    ASSERT_EQ(back.getTextStyleTable(table, KvDb::kForRead), Korv::eOk);
    KvDbObjectId id;
    ASSERT_EQ(table->getAt(L"Label", id), Korv::eOk);
    table->close();
    KvDbTextStyleTableRecord* style = nullptr;
    ASSERT_EQ(kvdbOpenObject(style, id, KvDb::kForRead), Korv::eOk);
    std::wstring face;
    bool bold = false, italic = true;
    int charset = -1, pitch = 0;
    ASSERT_EQ(style->font(face, bold, italic, charset, pitch), Korv::eOk);
    style->close();
    EXPECT_EQ(face, L"Arial");
    EXPECT_TRUE(bold);
    EXPECT_FALSE(italic);
    EXPECT_EQ(pitch, 34);
}

TEST(KvDbCurveOps, OrthoProjectionOfLinesAndSplinesKeepsTheProperties) {
    const KvGePlane level(KvGePoint3d(0, 0, 2), KvGeVector3d(0, 0, 1));
    KvDbLine line(KvGePoint3d(0, 0, 1), KvGePoint3d(3, 4, 7));
    ASSERT_EQ(line.setColorIndex(3), Korv::eOk);
    KvDbCurve* out = nullptr;
    ASSERT_EQ(kvdbGetOrthoProjectedCurve(&line, level, out), Korv::eOk);
    std::unique_ptr<KvDbCurve> owned(out);
    auto* projected = KvDbLine::cast(out);
    ASSERT_NE(projected, nullptr);
    EXPECT_EQ(projected->startPoint(), KvGePoint3d(0, 0, 2));
    EXPECT_EQ(projected->endPoint(), KvGePoint3d(3, 4, 2));
    EXPECT_EQ(projected->colorIndex(), 3);

    KvArray<KvGePoint3d> fit;
    for (const KvGePoint3d& p : {KvGePoint3d(0, 0, 5), KvGePoint3d(1, 1, -3), KvGePoint3d(2, 0, 9)}) fit.append(p);
    KvDbSpline spline(fit, 3, 0.0);
    ASSERT_EQ(kvdbGetOrthoProjectedCurve(&spline, level, out), Korv::eOk);
    owned.reset(out);
    auto* flat = KvDbSpline::cast(out);
    ASSERT_NE(flat, nullptr);
    ASSERT_EQ(flat->numFitPoints(), 3);
    for (int i = 0; i < 3; ++i) {
        KvGePoint3d p;
        ASSERT_EQ(flat->getFitPointAt(i, p), Korv::eOk);
        EXPECT_EQ(p, KvGePoint3d(fit[i].x, fit[i].y, 2)) << i;
    }

    KvDbPolyline unsupported;
    out = reinterpret_cast<KvDbCurve*>(&unsupported);
    EXPECT_EQ(kvdbGetOrthoProjectedCurve(&unsupported, level, out), Korv::eBadInput);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(kvdbGetOrthoProjectedCurve(nullptr, level, out), Korv::eBadInput);
}

namespace {

// The closed square (0,0)–(10,10).
KvDbPolyline* curveOpsSquare() {
    auto* p = new KvDbPolyline;
    const double xy[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (const auto& v : xy) (void)p->addVertexAt(p->numVerts(), KvGePoint2d(v[0], v[1]));
    p->setClosed(true);
    return p;
}

} // namespace

TEST(KvDbCurveOps, LinesArcsAndCirclesMeetAPolylineAndSplitIntoTheirOwnKind) {
    std::unique_ptr<KvDbPolyline> square(curveOpsSquare());
    KvDbLine line(KvGePoint3d(-5, 5, 0), KvGePoint3d(15, 5, 0));
    (void)line.setColorIndex(3);
    KvArray<KvGePoint3d> hits;
    ASSERT_EQ(kvdbIntersectCurve(&line, square.get(), false, hits), Korv::eOk);
    ASSERT_EQ(hits.length(), 2);
    EXPECT_NEAR(hits[0].x, 0, 1e-9);
    EXPECT_NEAR(hits[1].x, 10, 1e-9);
    KvArray<void*> pieces;
    ASSERT_EQ(kvdbSplitCurve(&line, hits, pieces), Korv::eOk);
    ASSERT_EQ(pieces.length(), 3);
    auto* middle = static_cast<KvDbLine*>(pieces[1]);
    ASSERT_NE(KvDbLine::cast(middle), nullptr);
    EXPECT_EQ(middle->startPoint(), KvGePoint3d(0, 5, 0));
    EXPECT_EQ(middle->endPoint(), KvGePoint3d(10, 5, 0));
    EXPECT_EQ(middle->colorIndex(), 3) << "pieces keep the properties";
    for (void* p : pieces) delete static_cast<KvDbEntity*>(p);

    // A circle on the right edge: cut at (10,3) and (10,7); the arc from 90° to 270° lies left.
    KvDbCircle circle(KvGePoint3d(10, 5, 0), KvGeVector3d(0, 0, 1), 2);
    KvArray<KvGePoint3d> onCircle;
    ASSERT_EQ(kvdbIntersectCurve(&circle, square.get(), false, onCircle), Korv::eOk);
    ASSERT_EQ(onCircle.length(), 2);
    KvArray<void*> arcs;
    ASSERT_EQ(kvdbSplitCurve(&circle, onCircle, arcs), Korv::eOk);
    ASSERT_EQ(arcs.length(), 2) << "from cut to cut around the circle";
    auto* left = static_cast<KvDbArc*>(arcs[0]);
    ASSERT_NE(KvDbArc::cast(left), nullptr);
    EXPECT_NEAR(left->startAngle(), M_PI / 2, 1e-9);
    EXPECT_NEAR(left->endAngle(), 3 * M_PI / 2, 1e-9);
    KvGePoint3d mid;
    ASSERT_EQ(kvdbMidPoint(left, mid), Korv::eOk);
    EXPECT_NEAR(mid.distanceTo(KvGePoint3d(8, 5, 0)), 0, 1e-9);
    double length = 0;
    KvGePoint3d end;
    ASSERT_EQ(left->getEndPoint(end), Korv::eOk);
    ASSERT_EQ(kvdbDistAtPoint(left, end, length), Korv::eOk);
    EXPECT_NEAR(length, 2 * M_PI, 1e-9);
    for (void* p : arcs) delete static_cast<KvDbEntity*>(p);

    // An arc with a downward normal runs clockwise in the plan; its pieces are upward arcs.
    KvDbArc down(KvGePoint3d(0, 0, 0), KvGeVector3d(0, 0, -1), 1, 0, M_PI); // (−1,0) over (0,1) to (1,0)
    KvArray<KvGePoint3d> top;
    top.append(KvGePoint3d(0, 1, 0));
    KvArray<void*> halves;
    ASSERT_EQ(kvdbSplitCurve(&down, top, halves), Korv::eOk);
    ASSERT_EQ(halves.length(), 2);
    auto* first = static_cast<KvDbArc*>(halves[0]);
    EXPECT_NEAR(first->startAngle(), M_PI / 2, 1e-9);
    EXPECT_NEAR(first->endAngle(), M_PI, 1e-9);
    for (void* p : halves) delete static_cast<KvDbEntity*>(p);
}

TEST(KvDbCurveOps, ArcsProjectAsArcsEllipsesOrLinesAndCurvesSampleWithinTheDeviation) {
    const KvGePlane front(KvGePoint3d::kOrigin, KvGeVector3d(0, -1, 0));
    const KvGePlane level;
    KvDbCurve* out = nullptr;
    KvDbCircle flat(KvGePoint3d(1, 2, 3), KvGeVector3d(0, 0, 1), 2);
    ASSERT_EQ(kvdbGetOrthoProjectedCurve(&flat, level, out), Korv::eOk);
    std::unique_ptr<KvDbCurve> same(out);
    ASSERT_NE(KvDbCircle::cast(same.get()), nullptr);
    EXPECT_EQ(KvDbCircle::cast(same.get())->center(), KvGePoint3d(1, 2, 0));

    ASSERT_EQ(kvdbGetOrthoProjectedCurve(&flat, front, out), Korv::eOk) << "edge-on";
    std::unique_ptr<KvDbCurve> edge(out);
    const KvDbLine* line = KvDbLine::cast(edge.get());
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->startPoint().distanceTo(line->endPoint()), 4, 1e-6);

    KvDbCircle tilted(KvGePoint3d(0, 0, 0), KvGeVector3d(0, 1, 1).normal(), 2);
    ASSERT_EQ(kvdbGetOrthoProjectedCurve(&tilted, level, out), Korv::eOk);
    std::unique_ptr<KvDbCurve> oval(out);
    const KvDbEllipse* ellipse = KvDbEllipse::cast(oval.get());
    ASSERT_NE(ellipse, nullptr);
    EXPECT_NEAR(ellipse->majorAxis().length(), 2, 1e-9);
    EXPECT_NEAR(ellipse->radiusRatio(), std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(std::fabs(ellipse->normal().z), 1, 1e-9);

    KvGeCircArc2d quarter(KvGePoint2d(0, 0), 1, 0, M_PI / 2);
    KvArray<KvGePoint2d> pts;
    ASSERT_EQ(kvdbSampleCurve2d(&quarter, 1e-12, 0.01, pts), Korv::eOk);
    ASSERT_GT(pts.length(), 3);
    EXPECT_NEAR(pts[0].distanceTo(KvGePoint2d(1, 0)), 0, 1e-12);
    EXPECT_NEAR(pts.last().distanceTo(KvGePoint2d(0, 1)), 0, 1e-12);
    for (int i = 0; i + 1 < pts.length(); ++i) {
        const KvGePoint2d m((pts[i].x + pts[i + 1].x) / 2, (pts[i].y + pts[i + 1].y) / 2);
        EXPECT_LE(1 - m.distanceTo(KvGePoint2d(0, 0)), 0.01 + 1e-12) << i;
    }
    KvArray<KvGePoint2d> bad;
    EXPECT_EQ(kvdbSampleCurve2d(&quarter, 1e-12, 0, bad), Korv::eBadInput);
}
