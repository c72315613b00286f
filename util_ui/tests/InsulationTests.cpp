// Insulation and barrier symbols: the hatch in a rectangle (angle, scale, origin, association),
// the loop polyline and its refusal of a rectangle without height, and the offset lines along a
// picked polyline.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ZevaUtilUi/QzUiPolyTransform.h"
#include "kvbase/strings.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdInput.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/resbuf.h"
#include "qelbase/QelResMgr.h"
#include "UtilUiDrawingTest.h"
#include "testkit/ModelSpace.h"

namespace insulation_tests {

using P = KvGePoint3d;

class InsulationTest : public utilui_testing::UtilUiDrawingTest {
protected:
    InsulationTest() { withSupportFolder = true; }
    static kvcore::InputQueue& in() { return kvcore::InputQueue::instance(); }
    static void run(const wchar_t* command) {
        EXPECT_EQ(KvEdCommandStack::instance().runCommand(command), Korv::eOk);
        in().endCommand();
    }
    static void setShort(const wchar_t* name, int v) {
        resbuf rb;
        rb.restype = RTSHORT;
        rb.resval.rint = static_cast<short>(v);
        rb.rbnext = nullptr;
        ASSERT_EQ(kvedSetVar(name, &rb), RTNORM);
    }
    // The entities of model space of one class.
    template <class T>
    std::vector<KvDbObjectId> all() const {
        std::vector<KvDbObjectId> out;
        for (const KvDbObjectId& id : utilui_testing::modelSpaceIds(db)) {
            T* e = nullptr;
            if (kvdbOpenObject(e, id, KvDb::kForRead) != Korv::eOk) continue;
            if (e->isA() == T::desc()) out.push_back(id);
            e->close();
        }
        return out;
    }
    void rectangle(P a, P b, const wchar_t* fill, const wchar_t* associative) {
        in().type(L"_ZEVA_D2U_RECT_KW");
        in().point(a);
        in().point(b);
        if (fill) in().type(fill);
        else in().escape();
        if (fill && associative) in().type(associative);
        else if (fill && std::wstring(fill) == L"_ZEVA_D2U_HATCH_KW") in().escape();
        run(L"ZEVA_2D_INSULATION");
    }
    KvDbObjectId polyline(std::initializer_list<KvGePoint2d> points) {
        auto* pl = new KvDbPolyline();
        unsigned int i = 0;
        for (const KvGePoint2d& p : points) EXPECT_EQ(pl->addVertexAt(i++, p), Korv::eOk);
        pl->setDatabaseDefaults(db);
        return testkit::addEntity(db, pl);
    }
    static double yOf(const KvDbObjectId& id) {
        KvDbPolyline* pl = nullptr;
        if (kvdbOpenObject(pl, id, KvDb::kForRead) != Korv::eOk) return NAN;
        KvGePoint2d p;
        (void)pl->getPointAt(0, p);
        pl->close();
        return p.y;
    }
};

TEST_F(InsulationTest, TheRectangleHatchFollowsTheDiagonalAndTheOriginMode) {
    const struct {
        P a, b;
        int originMode;
        double angle, scale;
        KvGePoint2d origin;
    } cases[] = {{{0, 0, 0}, {4, 2, 0}, 0, 0.0, 0.1, {0, 0}},
                 {{0, 2, 0}, {4, 0, 0}, 0, 1.57079632679489, 0.2, {0, 0}},
                 {{0, 0, 0}, {4, 2, 0}, 5, 0.0, 0.1, {2, 1}}};
    for (const auto& c : cases) {
        setShort(L"HPORIGINMODE", c.originMode);
        const size_t before = all<KvDbHatch>().size();
        rectangle(c.a, c.b, L"_ZEVA_D2U_HATCH_KW", L"_ZEVA_D2U_YES_KW");
        const std::vector<KvDbObjectId> hatches = all<KvDbHatch>();
        ASSERT_EQ(hatches.size(), before + 1);
        KvDbHatch* h = nullptr;
        ASSERT_EQ(kvdbOpenObject(h, hatches.back(), KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(h->patternType(), KvDbHatchDefs::kCustomDefined);
        EXPECT_EQ(std::wstring(h->patternName()), L"TrelvoINSULATION");
        EXPECT_DOUBLE_EQ(h->patternAngle(), c.angle);
        EXPECT_DOUBLE_EQ(h->patternScale(), c.scale);
        EXPECT_TRUE(h->originPoint().isEqualTo(c.origin)) << h->originPoint().x << "," << h->originPoint().y;
        EXPECT_TRUE(h->associative());
        EXPECT_GT(h->numHatchLines(), 0) << "the pattern is read from the plug-in's pattern file";
        h->close();
    }
    const std::vector<KvDbObjectId> rects = all<KvDbPolyline>();
    ASSERT_EQ(rects.size(), 3u);
    KvDbPolyline* rect = nullptr;
    ASSERT_EQ(kvdbOpenObject(rect, rects.back(), KvDb::kForWrite), Korv::eOk);
    EXPECT_TRUE(rect->hasPersistentReactor(all<KvDbHatch>().back()));
    // The associated hatch follows its boundary.
    ASSERT_EQ(rect->setPointAt(2, KvGePoint2d(8, 2)), Korv::eOk);
    ASSERT_EQ(rect->setPointAt(1, KvGePoint2d(8, 0)), Korv::eOk);
    rect->close();
    KvDbHatch* h = nullptr;
    ASSERT_EQ(kvdbOpenObject(h, all<KvDbHatch>().back(), KvDb::kForRead), Korv::eOk);
    int type = 0;
    KvArray<KvGePoint2d> vertices;
    KvArray<double> bulges;
    ASSERT_EQ(h->getLoopAt(0, type, vertices, bulges), Korv::eOk);
    h->close();
    ASSERT_EQ(vertices.length(), 4);
    EXPECT_DOUBLE_EQ(vertices[1].x, 8);

    rectangle({0, 0, 0}, {4, 2, 0}, L"_ZEVA_D2U_HATCH_KW", L"_ZEVA_D2U_NO_KW");
    ASSERT_EQ(kvdbOpenObject(rect, all<KvDbPolyline>().back(), KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(rect->getPersistentReactors().isEmpty()) << "not associative";
    rect->close();
}

TEST_F(InsulationTest, ACancelAtEitherKeywordPromptErasesTheRectangle) {
    rectangle({0, 0, 0}, {4, 2, 0}, nullptr, nullptr);
    EXPECT_TRUE(all<KvDbPolyline>().empty()) << "cancel at the fill prompt";
    rectangle({0, 0, 0}, {4, 2, 0}, L"_ZEVA_D2U_HATCH_KW", nullptr);
    EXPECT_TRUE(all<KvDbPolyline>().empty()) << "cancel at the association prompt";
    EXPECT_TRUE(all<KvDbHatch>().empty());
    in().type(L"_ZEVA_D2U_EXIT_KW");
    run(L"ZEVA_2D_INSULATION");
    in().enter();
    run(L"ZEVA_2D_INSULATION");
    EXPECT_TRUE(utilui_testing::modelSpaceIds(db).empty()) << "leaving draws nothing";
}

// The rectangle asks for corners; the fence-point prompts belong to the line tools.
TEST_F(InsulationTest, TheRectangleAsksForItsCornersNotForFencePoints) {
    rectangle({0, 0, 0}, {4, 2, 0}, L"_ZEVA_D2U_HATCH_KW", L"_ZEVA_D2U_NO_KW");
    const std::wstring t = transcript();
    auto prompt = [](unsigned id) {
        std::wstring text;
        EXPECT_TRUE(QelResMgr::loadString(L"ZevaUtilUi", id, text)) << id;
        return text;
    };
    for (unsigned id : {7200u, 7201u}) EXPECT_NE(t.find(prompt(id)), std::wstring::npos) << id;
    for (unsigned id : {1009u, 1010u}) EXPECT_EQ(t.find(prompt(id)), std::wstring::npos) << id;
}

// Height 255 / 0.9457 gives unit 1. A rectangle without height would step by 0 for ever: it
// draws no loops and keeps the rectangle.
TEST_F(InsulationTest, TheLoopPolylineAndARectangleWithoutHeight) {
    rectangle({0, 0, 0}, {400, 255 / 0.9457, 0}, L"_ZEVA_D2U_POLY_KW", nullptr);
    std::vector<KvDbObjectId> lines = all<KvDbPolyline>();
    ASSERT_EQ(lines.size(), 2u) << "rectangle and loops";
    KvDbPolyline* pl = nullptr;
    ASSERT_EQ(kvdbOpenObject(pl, lines.back(), KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(pl->numVerts(), 15u);
    EXPECT_FALSE(pl->isClosed());
    const struct {
        unsigned int index;
        double x, y, bulge;
    } expected[] = {{0, 0, 0, 0.5113}, {1, 47.75, 66.11, 0}, {14, 305.97, 203.90, -1.3788}};
    for (const auto& e : expected) {
        KvGePoint2d p;
        double b = 0;
        ASSERT_EQ(pl->getPointAt(e.index, p), Korv::eOk);
        ASSERT_EQ(pl->getBulgeAt(e.index, b), Korv::eOk);
        EXPECT_NEAR(p.x, e.x, 1e-6) << e.index;
        EXPECT_NEAR(p.y, e.y, 1e-6) << e.index;
        EXPECT_DOUBLE_EQ(b, e.bulge) << e.index;
    }
    pl->close();

    rectangle({0, 5, 0}, {400, 5, 0}, L"_ZEVA_D2U_POLY_KW", nullptr);
    EXPECT_EQ(all<KvDbPolyline>().size(), 3u) << "only the flat rectangle was added";
    EXPECT_EQ(QzUiPolyTransform::instance()->drawInsulationPattern(P(0, 0, 0), P(10, 0, 0), 0), Korv::eBadInput);
}

// Millimetres, a polyline along +x, thickness 100 with the side point above it.
TEST_F(InsulationTest, InsulationReplacesThePolylineAndABarrierKeepsIt) {
    ASSERT_EQ(db->setInsunits(4), Korv::eOk);
    const KvDbObjectId source = polyline({{0, 0}, {1000, 0}});
    in().type(L"_ZEVA_D2U_POLY_KW");
    in().pick(source, P(500, 1000, 0)); // more than 0.9 m off: asked again
    in().pick(source, P(500, 0, 0));
    in().type(L"100");
    in().point(P(500, 300, 0));
    run(L"ZEVA_2D_INSULATION");
    EXPECT_TRUE(source.isErased());
    std::vector<KvDbObjectId> lines = all<KvDbPolyline>();
    ASSERT_EQ(lines.size(), 1u);
    KvDbPolyline* pl = nullptr;
    ASSERT_EQ(kvdbOpenObject(pl, lines[0], KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(pl->linetype(), L"INSULATION");
    EXPECT_NEAR(pl->linetypeScale(), 0.00492, 1e-12);
    pl->close();
    EXPECT_DOUBLE_EQ(yOf(lines[0]), 50);

    const KvDbObjectId kept = polyline({{0, 0}, {1000, 0}});
    in().pick(kept, P(500, 0, 0));
    in().type(L"100");
    in().point(P(500, 300, 0));
    run(L"ZEVA_2D_BARRIER");
    EXPECT_FALSE(kept.isErased());
    lines = all<KvDbPolyline>();
    ASSERT_EQ(lines.size(), 4u);
    ASSERT_EQ(kvdbOpenObject(pl, lines[2], KvDb::kForRead), Korv::eOk);
    double width = 0;
    ASSERT_EQ(pl->getConstantWidth(width), Korv::eOk);
    EXPECT_DOUBLE_EQ(width, 100);
    EXPECT_EQ(pl->linetype(), L"BARRIER");
    EXPECT_DOUBLE_EQ(pl->linetypeScale(), 0.2);
    pl->close();
    EXPECT_DOUBLE_EQ(yOf(lines[2]), 50);
    EXPECT_DOUBLE_EQ(yOf(lines[3]), 100);
    ASSERT_EQ(kvdbOpenObject(pl, lines[3], KvDb::kForRead), Korv::eOk);
    EXPECT_NE(pl->linetype(), L"BARRIER") << "the closing line is plain";
    pl->close();
}

} // namespace insulation_tests
