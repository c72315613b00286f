// The line editing commands on plain lines of model space: healing into one line or a corner,
// breaking and trimming at a fence (which never stays), expanding to a drawn or a picked
// boundary, and the classification of a fence against the axes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZevaUtilUi/JnUiLineCommands.h"
#include "ZevaUtilUi/QzUi2DUtils.h"
#include "kvbase/strings.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelbase/QelResMgr.h"
#include "UtilUiDrawingTest.h"
#include "testkit/HostFixture.h"
#include "testkit/ModelSpace.h"

namespace line_commands_tests {

using P = KvGePoint3d;

class LineCommandsTest : public utilui_testing::UtilUiDrawingTest {
protected:
    KvDbObjectId line(P a, P b, KvDbObjectId block = KvDbObjectId()) {
        auto* l = new KvDbLine(a, b);
        l->setDatabaseDefaults(db);
        return testkit::addEntity(db, l, block);
    }
    static void run(const wchar_t* command) {
        EXPECT_EQ(KvEdCommandStack::instance().runCommand(command), Korv::eOk);
        kvcore::InputQueue::instance().endCommand();
    }
    static void points(std::initializer_list<P> ps) {
        for (const P& p : ps) kvcore::InputQueue::instance().point(p);
    }
    static void pick(const KvDbObjectId& id, P at = P()) { kvcore::InputQueue::instance().pick(id, at); }
    // Start and end of a line; false when it is gone.
    static bool ends(const KvDbObjectId& id, P& s, P& e) {
        KvDbLine* l = nullptr;
        if (kvdbOpenObject(l, id, KvDb::kForRead) != Korv::eOk) return false;
        s = l->startPoint();
        e = l->endPoint();
        l->close();
        return true;
    }
    static void expectEnds(const KvDbObjectId& id, P s, P e, const char* what) {
        P as, ae;
        ASSERT_TRUE(ends(id, as, ae)) << what;
        EXPECT_TRUE(as.isEqualTo(s)) << what << ": start " << as.x << "," << as.y;
        EXPECT_TRUE(ae.isEqualTo(e)) << what << ": end " << ae.x << "," << ae.y;
    }
    std::vector<KvDbObjectId> modelLines() const {
        std::vector<KvDbObjectId> out;
        KvDbBlockTableRecord* model = nullptr;
        EXPECT_EQ(kvdbOpenObject(model, db->modelSpaceId(), KvDb::kForRead), Korv::eOk);
        KvDbBlockTableRecordIterator* raw = nullptr;
        if (model->newIterator(raw) == Korv::eOk) {
            std::unique_ptr<KvDbBlockTableRecordIterator> it(raw);
            for (; !it->done(); it->step()) {
                KvDbObjectId id;
                if (it->getEntityId(id) == Korv::eOk && !id.isErased()) out.push_back(id);
            }
        }
        model->close();
        return out;
    }
};

TEST_F(LineCommandsTest, HealJoinsColinearLinesShortensOrMakesACorner) {
    const struct {
        P s1, e1, s2, e2;
        P rs, re;
        const char* what;
    } cases[] = {
        {{0, 0, 0}, {10, 0, 0}, {15, 0, 0}, {20, 0, 0}, {0, 0, 0}, {20, 0, 0}, "beyond"},
        {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {15, 0, 0}, {0, 0, 0}, {20, 0, 0}, "drawn backwards"},
        {{0, 0, 0}, {10, 0, 0}, {2, 0, 0}, {8, 0, 0}, {0, 0, 0}, {8, 0, 0}, "inside: shortened"},
    };
    for (const auto& c : cases) {
        const KvDbObjectId first = line(c.s1, c.e1), second = line(c.s2, c.e2);
        pick(first);
        pick(first); // the same line again: asked again
        pick(second);
        run(L"ZEVA_2D_HEAL_LINES");
        expectEnds(first, c.rs, c.re, c.what);
        P s, e;
        EXPECT_FALSE(ends(second, s, e)) << c.what << ": the second is erased";
    }
    // An X: each line is cut back to the crossing on the side of its nearer end.
    const KvDbObjectId a = line(P(0, 0, 0), P(8, 8, 0)), b = line(P(0, 10, 0), P(10, 0, 0));
    pick(a);
    pick(b);
    run(L"ZEVA_2D_HEAL_LINES");
    expectEnds(a, P(0, 0, 0), P(5, 5, 0), "corner, first");
    expectEnds(b, P(5, 5, 0), P(10, 0, 0), "corner, second");
}

TEST_F(LineCommandsTest, HealOfParallelLinesReportsAndChangesNothing) {
    const KvDbObjectId a = line(P(0, 0, 0), P(10, 0, 0)), b = line(P(0, 1, 0), P(10, 1, 0));
    pick(a);
    pick(b);
    run(L"ZEVA_2D_HEAL_LINES");
    EXPECT_NE(transcript().find(QelResMgr::getString(L"ZevaUtilUi", 4001)), std::wstring::npos);
    expectEnds(a, P(0, 0, 0), P(10, 0, 0), "first");
    expectEnds(b, P(0, 1, 0), P(10, 1, 0), "second");
}

// Three crossed lines become six with the old properties; a line in a block, a polyline and a
// line the fence reaches only when extended stay; the fence does not remain.
TEST_F(LineCommandsTest, BreakReplacesEachCrossedLineByTwoWithItsProperties) {
    const KvDbObjectId layer = testkit::addLayer(*db, L"A", false);
    std::vector<KvDbObjectId> crossed;
    for (double x : {1.0, 2.0, 3.0}) {
        auto* l = new KvDbLine(P(x, -5, 0), P(x, 5, 0));
        l->setDatabaseDefaults(db);
        ASSERT_EQ(l->setColorIndex(3), Korv::eOk);
        ASSERT_EQ(l->setLayer(layer), Korv::eOk);
        l->setLinetypeScale(2.5);
        l->setLineWeight(35);
        ASSERT_EQ(l->setThickness(0.7), Korv::eOk);
        crossed.push_back(testkit::addEntity(db, l));
    }
    const KvDbObjectId shortOne = line(P(20, 1, 0), P(20, 5, 0));
    const KvDbObjectId block = testkit::addBlock(*db, L"PART");
    line(P(2.5, -5, 0), P(2.5, 5, 0), block);
    const size_t before = modelLines().size();
    points({P(0, 0, 0), P(10, 0, 0)});
    run(L"ZEVA_2D_BREAK_LINES");
    const std::vector<KvDbObjectId> after = modelLines();
    EXPECT_EQ(after.size(), before + 3) << "three replaced by six; no fence left";
    int pieces = 0;
    for (const KvDbObjectId& id : after) {
        KvDbLine* l = nullptr;
        ASSERT_EQ(kvdbOpenObject(l, id, KvDb::kForRead), Korv::eOk);
        if (id != shortOne) {
            ++pieces;
            EXPECT_EQ(l->colorIndex(), 3);
            EXPECT_EQ(l->layerId(), layer);
            EXPECT_DOUBLE_EQ(l->linetypeScale(), 2.5);
            EXPECT_EQ(l->lineWeight(), 35);
            EXPECT_DOUBLE_EQ(l->thickness(), 0.7);
            EXPECT_TRUE(std::fabs(l->startPoint().y) < 1e-9 || std::fabs(l->endPoint().y) < 1e-9);
        }
        l->close();
    }
    EXPECT_EQ(pieces, 6);
    P s, e;
    expectEnds(shortOne, P(20, 1, 0), P(20, 5, 0), "reached only when extended");
}

TEST_F(LineCommandsTest, TrimCutsAwayTheSidePointsSide) {
    const KvDbObjectId down = line(P(5, 10, 0), P(5, 0, 0)), up = line(P(4, 0, 0), P(4, 10, 0));
    const size_t before = modelLines().size();
    points({P(0, 5, 0), P(10, 5, 0), P(5, 8, 0)});
    run(L"ZEVA_2D_TRIM_LINES");
    expectEnds(down, P(5, 5, 0), P(5, 0, 0), "drawn downwards: its start moves");
    expectEnds(up, P(4, 0, 0), P(4, 5, 0), "drawn upwards: its end moves");
    EXPECT_EQ(modelLines().size(), before) << "no fence left";
    // A side point on the fence changes nothing.
    points({P(0, 2, 0), P(10, 2, 0), P(20, 2, 0)});
    run(L"ZEVA_2D_TRIM_LINES");
    expectEnds(down, P(5, 5, 0), P(5, 0, 0), "side point on the fence");
    EXPECT_EQ(modelLines().size(), before);
    // A cancelled side point removes the fence too.
    points({P(0, 2, 0), P(10, 2, 0)});
    kvcore::InputQueue::instance().escape();
    run(L"ZEVA_2D_TRIM_LINES");
    EXPECT_EQ(modelLines().size(), before);
}

TEST_F(LineCommandsTest, ExpandMovesTheNearerEndToTheBoundary) {
    const KvDbObjectId reaches = line(P(0, 0, 0), P(8, 0, 0)), crosses = line(P(0, 1, 0), P(12, 1, 0)),
                       misses = line(P(0, -8, 0), P(5, -8, 0));
    const size_t before = modelLines().size();
    points({P(10, -5, 0), P(10, 5, 0)});
    kvcore::InputQueue::instance().select({reaches, crosses, misses});
    run(L"ZEVA_2D_EXPAND_LINES");
    expectEnds(reaches, P(0, 0, 0), P(10, 0, 0), "extended to the boundary");
    expectEnds(crosses, P(0, 1, 0), P(10, 1, 0), "shortened on its shorter side");
    expectEnds(misses, P(0, -8, 0), P(5, -8, 0), "the boundary is not extended");
    EXPECT_EQ(modelLines().size(), before) << "the drawn boundary is gone";

    // A picked boundary is marked red and gets its colour back, also on a cancel.
    auto* edge = new KvDbLine(P(20, -5, 0), P(20, 5, 0));
    edge->setDatabaseDefaults(db);
    ASSERT_EQ(edge->setColorIndex(4), Korv::eOk);
    const KvDbObjectId boundary = testkit::addEntity(db, edge);
    for (bool cancel : {false, true}) {
        kvcore::InputQueue::instance().enter();
        pick(boundary, P(20, 0, 0));
        if (cancel) kvcore::InputQueue::instance().escape();
        else kvcore::InputQueue::instance().select({reaches});
        run(L"ZEVA_2D_EXPAND_LINES");
        KvDbEntity* e = nullptr;
        ASSERT_EQ(kvdbOpenObject(e, boundary, KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(e->colorIndex(), 4) << (cancel ? "cancelled" : "done");
        e->close();
    }
    expectEnds(reaches, P(0, 0, 0), P(20, 0, 0), "to the picked boundary");
}

TEST(LineTools, LargestIndexAndDirectionClasses) {
    namespace lt = zeva::utilui::lines;
    EXPECT_EQ(lt::indexOfLargest(1, 3, 3, 2), 1) << "a tie keeps the lower index";
    EXPECT_EQ(lt::indexOfLargest(4, 4, 4, 4), 0);
    EXPECT_EQ(lt::indexOfLargest(0, 0, 0, 1), 3);
    QzUi2DUtils* u = QzUi2DUtils::instance();
    const struct {
        P a, b, c;
        int code;
        bool negated;
    } cases[] = {
        {{0, 0, 0}, {0, 1, 0}, {-1, 0, 0}, 3, true},    {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, 2, false},
        {{0, 0, 0}, {10, 0, 0}, {5, 3, 0}, 0, true},    {{0, 0, 0}, {10, 0, 0}, {5, -3, 0}, 1, false},
        {{0, 0, 0}, {10, 1e-7, 0}, {5, 3, 0}, 0, true}, {{0, 0, 0}, {1, 1, 0}, {0, 1, 0}, 6, true},
        {{0, 0, 0}, {1, -1, 0}, {1, 1, 0}, 4, true},    {{0, 0, 0}, {2, 2, 0}, {1, 1, 0}, 8, false},
    };
    for (const auto& c : cases) {
        double angle = 1;
        EXPECT_EQ(u->classifyDirection(c.a, c.b, c.c, angle), c.code) << c.b.x << "," << c.b.y << " / " << c.c.x;
        EXPECT_EQ(angle, c.negated ? -1 : 1);
    }
}

} // namespace line_commands_tests
