// The symbol line: its repetitions along the path, fitted, turned and mitred, its explode, its
// drawing through the host, the style values of older records, its filing and bad input.

#include <cmath>
#include <memory>

#include "UtilTestUtil.h"
#include "ZevaBaseDbTesting/TapeFiler.h"
#include "ZevaUtilDb/ZevaDbSymLine.h"
#include "ZevaUtilDb/ZevaDbSymLineStyle.h"
#include "kvdb/KvDbDxfFiler.h"
#include "kvdb/KvDbEntities.h"
#include "testkit/RecordingStream.h"

struct SymLineTest : UtilTest {
    /// A style whose pattern is `patterns` (added as they are) with the base line (0,0)–(1,0).
    KvDbObjectId makeStyle(const wchar_t* name, std::initializer_list<KvDbEntity*> patterns) {
        JnDbSymLineStyleData data;
        data.mName = name;
        for (KvDbEntity* e : patterns) {
            data.addPattern(e);
            delete e;
        }
        data.setPatBaseLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
        KvDbObjectId id;
        EXPECT_TRUE(JnDbSymLineStyleManager::instance()->createStyle(data, id));
        return id;
    }
    KvDbObjectId dashStyle() { return makeStyle(L"Dash", {new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0))}); }
    /// A symbol line along the points with the style, in the model space on layer "0".
    KvDbObjectId makeLine(std::initializer_list<KvGePoint2d> path, const wchar_t* style, double factor = 1,
                          bool adjust = false, bool turn = false, double elevation = 0) {
        auto* line = new ZevaDbSymLine;
        for (const KvGePoint2d& p : path) (void)line->addVertexAt(line->numVerts(), p);
        line->setElevation(elevation);
        const KvDbObjectId id = add(line);
        ZevaDbSymLine* open = nullptr;
        EXPECT_EQ(ZevaDbSymLine::open(open, id, KvDb::kForWrite), Korv::eOk);
        open->setStyle(QelRmCString(style));
        open->setFactor(factor);
        open->setAdjust(adjust);
        open->setTurn(turn);
        open->close();
        return id;
    }
    /// The entities an explode gives (owned by the vector).
    std::vector<std::unique_ptr<KvDbEntity>> explode(KvDbObjectId id) {
        ZevaDbSymLine* line = nullptr;
        EXPECT_EQ(ZevaDbSymLine::open(line, id, KvDb::kForRead), Korv::eOk);
        KvArray<void*> set;
        EXPECT_EQ(line->explode(set), Korv::eOk);
        line->close();
        std::vector<std::unique_ptr<KvDbEntity>> out;
        for (void* e : set) out.emplace_back(static_cast<KvDbEntity*>(e));
        return out;
    }
    static std::vector<KvGePoint3d> vertices(const KvDbEntity* e) {
        std::vector<KvGePoint3d> v;
        if (const KvDbPolyline* p = KvDbPolyline::cast(e))
            for (unsigned i = 0; i < p->numVerts(); ++i) {
                KvGePoint3d q;
                (void)p->getPointAt(i, q);
                v.push_back(q);
            }
        return v;
    }
    static void expectSegment(const KvDbEntity* e, double x0, double y0, double x1, double y1) {
        const std::vector<KvGePoint3d> v = vertices(e);
        ASSERT_EQ(v.size(), 2u);
        EXPECT_NEAR(v[0].x, x0, 1e-6);
        EXPECT_NEAR(v[0].y, y0, 1e-6);
        EXPECT_NEAR(v[1].x, x1, 1e-6);
        EXPECT_NEAR(v[1].y, y1, 1e-6);
    }
};

TEST_F(SymLineTest, ExplodeRepeatsThePatternAndCutsTheLastPieceAtTheEnd) {
    dashStyle();
    const KvDbObjectId id = makeLine({KvGePoint2d(0, 0), KvGePoint2d(2.5, 0)}, L"Dash", 1, false, false, 3.0);
    const auto parts = explode(id);
    ASSERT_EQ(parts.size(), 3u);
    expectSegment(parts[0].get(), 0, 0, 1, 0);
    expectSegment(parts[1].get(), 1, 0, 2, 0);
    expectSegment(parts[2].get(), 2, 0, 2.5, 0);
    for (const auto& part : parts) {
        EXPECT_EQ(KvDbPolyline::cast(part.get())->elevation(), 3.0);
        EXPECT_EQ(part->layer(), L"0");
        EXPECT_EQ(part->database(), nullptr);
    }
}

TEST_F(SymLineTest, AdjustFitsWholeRepetitionsAndDropsThePartialOne) {
    dashStyle();
    const KvDbObjectId id = makeLine({KvGePoint2d(0, 0), KvGePoint2d(2.5, 0)}, L"Dash", 1, true);
    const auto parts = explode(id);
    ASSERT_EQ(parts.size(), 2u);
    expectSegment(parts[0].get(), 0, 0, 1.24, 0);
    expectSegment(parts[1].get(), 1.24, 0, 2.48, 0);
    ZevaDbSymLine* line = nullptr;
    ASSERT_EQ(ZevaDbSymLine::open(line, id, KvDb::kForRead), Korv::eOk);
    EXPECT_NEAR(line->getRealGrowFactor(), 1.24, 1e-9);
    line->close();
    // A path shorter than one repetition gives nothing with adjust on, a cut piece without.
    EXPECT_TRUE(explode(makeLine({KvGePoint2d(0, 5), KvGePoint2d(0.7, 5)}, L"Dash", 1, true)).empty());
    const auto cut = explode(makeLine({KvGePoint2d(0, 5), KvGePoint2d(0.7, 5)}, L"Dash", 1, false));
    ASSERT_EQ(cut.size(), 1u);
    expectSegment(cut[0].get(), 0, 5, 0.7, 5);
}

TEST_F(SymLineTest, PointsFollowThePathAndTurnPutsThemOnTheOtherSide) {
    makeStyle(L"Dot", {new KvDbPoint(KvGePoint3d(0.5, 0.2, 0))});
    for (const auto& [turn, y] : {std::make_pair(false, 0.2), std::make_pair(true, -0.2)}) {
        const auto parts = explode(makeLine({KvGePoint2d(0, 0), KvGePoint2d(1, 0)}, L"Dot", 1, false, turn));
        ASSERT_EQ(parts.size(), 1u);
        const KvDbPoint* point = KvDbPoint::cast(parts[0].get());
        ASSERT_NE(point, nullptr);
        EXPECT_NEAR(point->position().x, 0.5, 1e-9) << turn;
        EXPECT_NEAR(point->position().y, y, 1e-9) << turn;
    }
}

TEST_F(SymLineTest, FacingEndsAtARightAngledCornerAreMitredAndTheOuterEndsStaySquare) {
    // A U: up at both ends of the repetition, so the shear shows.
    auto* u = new KvDbPolyline;
    for (const KvGePoint2d& p : {KvGePoint2d(0, 0.5), KvGePoint2d(0, 0), KvGePoint2d(1, 0), KvGePoint2d(1, 0.5)})
        (void)u->addVertexAt(u->numVerts(), p);
    makeStyle(L"U", {u});
    const auto parts = explode(makeLine({KvGePoint2d(0, 0), KvGePoint2d(2, 0), KvGePoint2d(2, 2.5)}, L"U"));
    ASSERT_EQ(parts.size(), 5u);
    std::vector<std::vector<KvGePoint3d>> v;
    for (const auto& part : parts) {
        v.push_back(vertices(part.get()));
        ASSERT_GE(v.back().size(), 3u);
    }
    ASSERT_EQ(v[0].size(), 4u);
    ASSERT_EQ(v[1].size(), 4u);
    ASSERT_EQ(v[3].size(), 4u);
    // The first piece starts square, the piece before the cut last one ends square.
    EXPECT_NEAR(v[0][0].x, 0, 1e-9);
    EXPECT_NEAR(v[0][0].y, 0.5, 1e-9);
    EXPECT_NEAR(v[3][3].x, 1.5, 1e-9);
    EXPECT_NEAR(v[3][3].y, 2, 1e-9);
    // The pieces meeting at the corner are sheared by -45° and +45°: their ends meet on the
    // corner's bisector.
    EXPECT_NEAR(v[1][3].x, 1.5, 1e-9);
    EXPECT_NEAR(v[1][3].y, 0.5, 1e-9);
    EXPECT_NEAR(v[2][0].x, 1.5, 1e-9);
    EXPECT_NEAR(v[2][0].y, 0.5, 1e-9);
    // Within a straight run nothing is sheared.
    EXPECT_NEAR(v[0][3].x, 1, 1e-9);
    EXPECT_NEAR(v[1][0].x, 1, 1e-9);
    // The last piece (half a repetition) keeps the part before the end of the path.
    ASSERT_EQ(v[4].size(), 3u);
    EXPECT_NEAR(v[4][2].x, 2, 1e-9);
    EXPECT_NEAR(v[4][2].y, 2.5, 1e-9);
}

TEST_F(SymLineTest, TheHostDrawsThePatternNotThePath) {
    dashStyle();
    const KvDbObjectId id = makeLine({KvGePoint2d(0, 0), KvGePoint2d(2.5, 0)}, L"Dash");
    testkit::RecordingStream stream;
    ZevaDbSymLine* line = nullptr;
    ASSERT_EQ(ZevaDbSymLine::open(line, id, KvDb::kForRead), Korv::eOk);
    stream.stream(line);
    line->close();
    const auto lines = stream.ofKind("line");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NEAR(lines[2].points[0].x, 2, 1e-9);
    EXPECT_NEAR(lines[2].points[1].x, 2.5, 1e-9);
}

TEST_F(SymLineTest, OlderRecordsTakeTheStyleValuesOnceAndFileThemAsTheirOwn) {
    JnDbSymLineStyleData data;
    data.mName = L"Wide";
    data.mFactor = 2;
    data.mTurn = true;
    data.mAdjust = true;
    KvDbObjectId styleId;
    ASSERT_TRUE(JnDbSymLineStyleManager::instance()->createStyle(data, styleId));

    // A version-2 record: the polyline's fields, the version and the style only.
    TapeFiler tape(KvDb::kFileFiler);
    KvDbPolyline path;
    (void)path.addVertexAt(0, KvGePoint2d(0, 0));
    (void)path.addVertexAt(1, KvGePoint2d(3, 0));
    (void)path.dwgOutFields(&tape);
    tape.writeInt16(2);
    tape.writeHardPointerId(styleId);
    const KvDbObjectId id = add(new ZevaDbSymLine);
    ZevaDbSymLine* line = nullptr;
    ASSERT_EQ(ZevaDbSymLine::open(line, id, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(line->dwgInFields(&tape), Korv::eOk);
    EXPECT_EQ(line->getFactor(), 2);
    EXPECT_TRUE(line->getTurn());
    EXPECT_TRUE(line->getAdjust());
    line->close();
    // A later change of the style no longer changes them.
    data.mFactor = 5;
    ASSERT_EQ(JnDbSymLineStyleManager::instance()->applyStyleData(L"Wide", data), Korv::eOk);
    ASSERT_EQ(ZevaDbSymLine::open(line, id, KvDb::kForRead), Korv::eOk);
    TapeFiler out(KvDb::kFileFiler);
    ASSERT_EQ(line->dwgOutFields(&out), Korv::eOk);
    EXPECT_EQ(line->getFactor(), 2);
    line->close();
    // Written as version 3 with its own values: version, style, turn, factor, adjust.
    ASSERT_GE(out.tape.size(), 5u);
    const size_t at = out.tape.size() - 5;
    EXPECT_EQ(std::any_cast<Korv::Int16>(out.tape[at]), 3);
    EXPECT_EQ(std::any_cast<bool>(out.tape[at + 2]), true);
    EXPECT_EQ(std::any_cast<double>(out.tape[at + 3]), 2.0);
    EXPECT_EQ(std::any_cast<bool>(out.tape[at + 4]), true);
    // Version 4 is refused.
    out.tape[at] = Korv::Int16(4);
    ZevaDbSymLine newer;
    EXPECT_EQ(newer.dwgInFields(&out), Korv::eNewerVersion);
}

TEST_F(SymLineTest, ANamedStyleOfAVersionOneRecordIsTakenFromTheObjectsOwnDrawing) {
    makeStyle(L"Shared", {new KvDbPoint(KvGePoint3d(0.5, 0, 0))});
    KvDbDatabase side;
    ZevaDictSymLineStyle sideDict(&side);
    ASSERT_EQ(sideDict.openDictionary(), Korv::eOk);
    KvDbObjectId sideStyle;
    ASSERT_EQ(sideDict.addNewRecord(L"Shared", new ZevaDbSymLineStyle, sideStyle), Korv::eOk);

    TapeFiler tape(KvDb::kFileFiler);
    KvDbPolyline path;
    (void)path.dwgOutFields(&tape);
    tape.writeInt16(1);
    tape.writeString(L"Shared");
    KvDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(kvdbOpenObject(space, side.modelSpaceId(), KvDb::kForWrite), Korv::eOk);
    auto* line = new ZevaDbSymLine;
    KvDbObjectId lineId;
    ASSERT_EQ(space->appendKvDbEntity(lineId, line), Korv::eOk);
    space->close();
    ASSERT_EQ(line->dwgInFields(&tape), Korv::eOk);
    EXPECT_EQ(line->getStyleId(), sideStyle) << "the id is the side drawing's, not the working drawing's";
    line->close();
}

TEST_F(SymLineTest, AnErasedStyleDrawsAsTheStandardStyle) {
    const KvDbObjectId dash = dashStyle();
    JnDbSymLineStyleData standard;
    KvDbPoint dot(KvGePoint3d(0.5, 0, 0));
    standard.addPattern(&dot);
    standard.setPatBaseLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
    ASSERT_FALSE(ZevaDictSymLineStyle::getStandardStyle(db.get()).isNull());
    ASSERT_EQ(JnDbSymLineStyleManager::instance()->applyStyleData(L"Standard", standard), Korv::eOk);
    const KvDbObjectId id = makeLine({KvGePoint2d(0, 0), KvGePoint2d(2, 0)}, L"Dash");
    ZevaDbSymLineStyle* style = nullptr;
    ASSERT_EQ(ZevaDbSymLineStyle::open(style, dash, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(style->erase(), Korv::eOk);
    style->close();
    const auto parts = explode(id);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_NE(KvDbPoint::cast(parts[0].get()), nullptr);
}

TEST_F(SymLineTest, DxfCarriesOnlyTheClassMarkerAndTheVersion) {
    dashStyle();
    const KvDbObjectId id = makeLine({KvGePoint2d(0, 0), KvGePoint2d(2, 0)}, L"Dash", 2, true, true);
    ZevaDbSymLine* line = nullptr;
    ASSERT_EQ(ZevaDbSymLine::open(line, id, KvDb::kForRead), Korv::eOk);
    KvDbDxfFiler own(db.get());
    ASSERT_EQ(line->dxfOutFields(&own), Korv::eOk);
    line->close();
    // The polyline has no groups of its own here (its filed data travels with the object).
    EXPECT_EQ(own.out(), "100\nZevaDbSymLine\n170\n3\n");
    KvDbDxfFiler in(db.get());
    in.mutableItems() = {{100, L"ZevaDbSymLine"}, {170, L"4"}};
    ZevaDbSymLine newer;
    EXPECT_EQ(newer.dxfInFields(&in), Korv::eNewerVersion);
    // A bag filer gets no version.
    KvDbDxfFiler bag(db.get());
    bag.setFilerType(KvDb::kBagFiler);
    ASSERT_EQ(ZevaDbSymLine::open(line, id, KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(line->dxfOutFields(&bag), Korv::eOk);
    line->close();
    const std::vector<KvDbDxfFiler::Item> onlyMarker = {{100, L"ZevaDbSymLine"}};
    EXPECT_EQ(bag.items(), onlyMarker);
}

TEST_F(SymLineTest, DegenerateFactorsStylesAndTurnsDrawNothingOrStayFinite) {
    dashStyle();
    makeStyle(L"Empty", {new KvDbPoint(KvGePoint3d(0, 0, 0))});
    JnDbSymLineStyleData zero;
    ASSERT_EQ(JnDbSymLineStyleManager::instance()->getStyleData(L"Empty", zero), Korv::eOk);
    zero.setPatBaseLine(KvGePoint3d(0, 0, 0), KvGePoint3d(0, 0, 0));
    ASSERT_EQ(JnDbSymLineStyleManager::instance()->applyStyleData(L"Empty", zero), Korv::eOk);
    // Factor 0, a tiny factor over a long path, a style of length 0: no repetition at all.
    EXPECT_TRUE(explode(makeLine({KvGePoint2d(0, 0), KvGePoint2d(2, 0)}, L"Dash", 0)).empty());
    EXPECT_TRUE(explode(makeLine({KvGePoint2d(0, 0), KvGePoint2d(1e4, 0)}, L"Dash", 1e-7)).empty());
    EXPECT_TRUE(explode(makeLine({KvGePoint2d(0, 0), KvGePoint2d(2, 0)}, L"Empty", 1)).empty());
    // A path that turns back on itself: the mitre is clamped, every vertex stays finite.
    auto* u = new KvDbPolyline;
    for (const KvGePoint2d& p : {KvGePoint2d(0, 0.5), KvGePoint2d(0, 0), KvGePoint2d(1, 0), KvGePoint2d(1, 0.5)})
        (void)u->addVertexAt(u->numVerts(), p);
    makeStyle(L"U", {u});
    const auto back = explode(makeLine({KvGePoint2d(0, 0), KvGePoint2d(2, 0), KvGePoint2d(0, 0)}, L"U"));
    ASSERT_FALSE(back.empty());
    for (const auto& part : back)
        for (const KvGePoint3d& v : vertices(part.get())) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
}

TEST_F(SymLineTest, CopyCurveMakesSymbolLinesOfPlainCurvesOnly) {
    KvDbLine line(KvGePoint3d(0, 0, 2), KvGePoint3d(3, 0, 2));
    KvDbCircle circle(KvGePoint3d(1, 1, 4), KvGeVector3d(0, 0, 1), 1);
    KvDbPolyline poly;
    (void)poly.addVertexAt(0, KvGePoint2d(0, 0));
    (void)poly.addVertexAt(1, KvGePoint2d(1, 1), 0.5);
    poly.setClosed(true);
    poly.setElevation(7);
    for (const auto& [curve, verts, elevation] : {std::make_tuple(static_cast<KvDbCurve*>(&line), 2u, 2.0),
                                                  std::make_tuple(static_cast<KvDbCurve*>(&circle), 3u, 4.0),
                                                  std::make_tuple(static_cast<KvDbCurve*>(&poly), 2u, 7.0)}) {
        ZevaDbSymLine* out = nullptr;
        ZevaDbSymLine::copyCurve(curve, out);
        std::unique_ptr<ZevaDbSymLine> owned(out);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(out->numVerts(), verts);
        EXPECT_EQ(out->elevation(), elevation);
    }
    KvArray<KvGePoint3d> fit;
    fit.append(KvGePoint3d(0, 0, 0));
    fit.append(KvGePoint3d(1, 0, 0));
    KvDbSpline spline(fit);
    auto* untouched = reinterpret_cast<ZevaDbSymLine*>(&spline);
    ZevaDbSymLine* out = untouched;
    ZevaDbSymLine::copyCurve(&spline, out);
    EXPECT_EQ(out, untouched) << "other curves leave the output as it was";
}

TEST_F(SymLineTest, CurvesFollowTheirPlanDirectionAndOutOfPlanGiveNone) {
    // Arc about (3, 4, 1) of radius 2 from 0 to 90 degrees about its normal. Up: from (5, 4) to
    // (3, 6) counter-clockwise, bulge tan(90° / 4) = 0.414214. Down: the arbitrary-axis rule's
    // axes are x (-1, 0, 0) and y (0, 1, 0), so it runs from (1, 4) to (3, 6), clockwise seen
    // from above, through (3 - √2, 4 + √2) = (1.59, 5.41): bulge -0.414214 (the old +0.414214
    // bent it through (2.41, 4.59), the chord's other side). A circle down runs clockwise too: bulges -1 from (c.x + r,
    // c.y). Upright and tilted normals: no symbol line.
    const double quarter = std::tan(std::acos(-1.0) / 8);
    const struct {
        KvGeVector3d normal;
        bool arc, made;
        KvGePoint2d start, end;
        double bulge;
    } cases[] = {
        {{0, 0, 1}, true, true, {5, 4}, {3, 6}, quarter},
        {{0, 0, -1}, true, true, {1, 4}, {3, 6}, -quarter},
        {{0, 0, 1}, false, true, {5, 4}, {1, 4}, 1},
        {{0, 0, -1}, false, true, {5, 4}, {1, 4}, -1},
        {{1, 0, 0}, true, false, {}, {}, 0},
        {{0, -1, 0}, false, false, {}, {}, 0},
        {{0, 0.6, 0.8}, true, false, {}, {}, 0},
    };
    for (const auto& c : cases) {
        KvDbArc arc(KvGePoint3d(3, 4, 1), c.normal, 2, 0, std::acos(-1.0) / 2);
        KvDbCircle circle(KvGePoint3d(3, 4, 1), c.normal, 2);
        KvDbCurve* curve = c.arc ? static_cast<KvDbCurve*>(&arc) : &circle;
        EXPECT_EQ(ZevaDbSymLine::liesInPlan(curve), c.made) << c.normal.x << " " << c.normal.z;
        ZevaDbSymLine* out = nullptr;
        ZevaDbSymLine::copyCurve(curve, out);
        std::unique_ptr<ZevaDbSymLine> owned(out);
        ASSERT_EQ(out != nullptr, c.made) << c.normal.x << " " << c.normal.z;
        if (!c.made) continue;
        KvGePoint3d start, end;
        double bulge = 0;
        ASSERT_EQ(out->getPointAt(0, start), Korv::eOk);
        ASSERT_EQ(out->getPointAt(1, end), Korv::eOk);
        ASSERT_EQ(out->getBulgeAt(0, bulge), Korv::eOk);
        EXPECT_NEAR(start.x, c.start.x, 1e-9);
        EXPECT_NEAR(start.y, c.start.y, 1e-9);
        EXPECT_NEAR(end.x, c.end.x, 1e-9);
        EXPECT_NEAR(end.y, c.end.y, 1e-9);
        EXPECT_NEAR(bulge, c.bulge, 1e-9) << c.arc << " " << c.normal.z;
    }
    // A polyline from (0, 0) to (2, 0) with bulge 1 at elevation 3 in its own axes. Up: as it
    // stands. Down: x mirrored, world (0, 0, -3) to (-2, 0, -3), clockwise seen from above:
    // bulge -1, elevation -3. Upright (normal (0, -1, 0)): none.
    const struct {
        KvGeVector3d normal;
        bool made;
        double endX, bulge, elevation;
    } polylines[] = {{{0, 0, 1}, true, 2, 1, 3}, {{0, 0, -1}, true, -2, -1, -3}, {{0, -1, 0}, false, 0, 0, 0}};
    for (const auto& c : polylines) {
        KvDbPolyline path;
        (void)path.addVertexAt(0, KvGePoint2d(0, 0), 1);
        (void)path.addVertexAt(1, KvGePoint2d(2, 0));
        path.setElevation(3);
        ASSERT_EQ(path.setNormal(c.normal), Korv::eOk);
        ZevaDbSymLine* out = nullptr;
        ZevaDbSymLine::copyCurve(&path, out);
        std::unique_ptr<ZevaDbSymLine> owned(out);
        ASSERT_EQ(out != nullptr, c.made) << c.normal.y;
        if (!c.made) continue;
        KvGePoint3d end;
        double bulge = 0;
        ASSERT_EQ(out->getPointAt(1, end), Korv::eOk);
        ASSERT_EQ(out->getBulgeAt(0, bulge), Korv::eOk);
        EXPECT_NEAR(end.x, c.endX, 1e-9) << c.normal.z;
        EXPECT_NEAR(bulge, c.bulge, 1e-12) << c.normal.z;
        EXPECT_NEAR(out->elevation(), c.elevation, 1e-12) << c.normal.z;
    }
    // Lines from (1, 2, 3): level to (5, 2, 3), a symbol line 4 long at height 3; sloped to
    // (5, 2, 4) (seen from above 4 long of its 4.12) and upright to (1, 2, 5) (a point seen from
    // above): none, as for curves out of plan; a rise of 1e-11, below the equal-point tolerance
    // 1e-10, is level.
    const struct {
        KvGePoint3d end;
        bool made;
    } lines[] = {{{5, 2, 3}, true}, {{5, 2, 4}, false}, {{1, 2, 5}, false}, {{5, 2, 3 + 1e-11}, true}};
    for (const auto& c : lines) {
        KvDbLine line(KvGePoint3d(1, 2, 3), c.end);
        EXPECT_EQ(ZevaDbSymLine::liesInPlan(&line), c.made) << c.end.x << " " << c.end.z;
        ZevaDbSymLine* out = nullptr;
        ZevaDbSymLine::copyCurve(&line, out);
        std::unique_ptr<ZevaDbSymLine> owned(out);
        ASSERT_EQ(out != nullptr, c.made) << c.end.x << " " << c.end.z;
        if (!c.made) continue;
        KvGePoint3d end;
        ASSERT_EQ(out->getPointAt(1, end), Korv::eOk);
        EXPECT_NEAR(end.x, 5, 1e-12);
        EXPECT_NEAR(end.y, 2, 1e-12);
        EXPECT_NEAR(out->elevation(), 3, 1e-12);
    }
}
