// "ZEVA_MUNTINS": projections and their numbers, the refusals of the
// selection, the pane passes, the attach (also on a locked layer) and a
// window erased before the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZevaBaseDb/JnDbWindowManager.h"
#include "ZevaWindowDb/ZevaDbVarsWindow.h"
#include "ZevaWindowUi/JnUiCmdWindow.h"
#include "kvbase/strings.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbWindow.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDispRepManager.h"
#include "testkit/HostFixture.h"
#include "testkit/ModelSpace.h"

namespace {

using kvcore::InputQueue;

class FreeMuntinsCommandTest : public testkit::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_TRUE(loadModule(L"ZevaWindowUi"));
        std::wstring error;
        ASSERT_TRUE(runScriptText("@new\n", &error)) << kv::toUtf8(error);
        db = kvdbHostApplicationServices()->workingDatabase();
        ASSERT_NE(db, nullptr);
        ASSERT_EQ(db->setInsunits(4), Korv::eOk) << "a millimetre drawing";
        ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db), Korv::eOk);
        window = addWindow();
    }
    void TearDown() override {
        q().setFeeder(nullptr);
        q().clear();
        HostFixture::TearDown();
    }
    static InputQueue& q() { return InputQueue::instance(); }

    // A 100 x 150 window with frame 10 and sash 5.
    KvDbObjectId addWindow() {
        KvDbObjectId styleId;
        EXPECT_EQ(QelDbStyle::create(db, QelDbWindowStyle::desc(), L"W", styleId), Korv::eOk);
        QelDbWindowStyle* s = nullptr;
        EXPECT_EQ(kvdbOpenObject(s, styleId, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(s->setFrameWidth(10), Korv::eOk);
        EXPECT_EQ(s->setFrameDepth(60), Korv::eOk);
        EXPECT_EQ(s->setSashWidth(5), Korv::eOk);
        s->close();
        auto* w = new QelDbWindow();
        EXPECT_EQ(w->setSize(100, 150), Korv::eOk);
        EXPECT_EQ(w->setStyleId(styleId), Korv::eOk);
        return testkit::addEntity(db, w);
    }
    Korv::ErrorStatus muntins() { return KvEdCommandStack::instance().runCommand(L"ZEVA_MUNTINS"); }
    std::wstring keyword(unsigned id) { return zeva::window::text(id).GetString(); }
    // "ZEVA_MUNTINS", project, the window, the point.
    void project(const KvGePoint3d& at) {
        type(keyword(2003));
        q().pick(window, KvGePoint3d());
        q().point(at);
        EXPECT_EQ(muntins(), Korv::eOk);
    }
    unsigned nextNumber() {
        ZevaDbVarsWindow* vars = ZevaDbVarsWindow::get(KvDb::kForRead);
        if (vars == nullptr) return 0;
        const unsigned n = vars->windowProjectionNumber();
        vars->close();
        return n;
    }
    struct Projection {
        KvDbObjectIdArray visible, hidden;
    };
    Projection contours(int number) {
        Projection p;
        (void)JnDbWindowManager::instance().getProjectionContours(window, number, p.visible, p.hidden);
        return p;
    }
    static std::vector<KvDbObjectId> all(const Projection& p) {
        std::vector<KvDbObjectId> ids;
        for (int i = 0; i < p.visible.length(); ++i) ids.push_back(p.visible[i]);
        for (int i = 0; i < p.hidden.length(); ++i) ids.push_back(p.hidden[i]);
        return ids;
    }
    KvDbObjectId line(double x0, double y0, double x1, double y1) {
        return testkit::addEntity(db, new KvDbLine(KvGePoint3d(x0, y0, 0), KvGePoint3d(x1, y1, 0)));
    }
    // A closed polyline tagged as contour `index` of projection `number` of the window.
    KvDbObjectId tagged(double x0, double y0, double x1, double y1, int number, int index) {
        auto* pl = new KvDbPolyline();
        const KvGePoint2d corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(pl->addVertexAt(i, corners[i]), Korv::eOk);
        pl->setClosed(true);
        if (index >= 0) {
            EXPECT_EQ(pl->setVisibility(1), Korv::eOk);
        }
        const KvDbObjectId id = testkit::addEntity(db, pl);
        KvDbObject* o = nullptr;
        EXPECT_EQ(kvdbOpenObject(o, id, KvDb::kForWrite), Korv::eOk);
        JnDbFreeMuntinsData d;
        d.windowId = window;
        d.projectionNumber = number;
        d.contourIndex = index;
        EXPECT_TRUE(jnwindow::writeFreeMuntinsData(o, d));
        o->close();
        return id;
    }
    // A projection with two panes side by side, of the window at (1000, 2000).
    std::vector<KvDbObjectId> twoPaneProjection(int number) {
        return {tagged(1000, 1850, 1100, 2000, number, -1), tagged(1000, 1850, 1100, 2000, number, 0),
                tagged(1010, 1860, 1050, 1990, number, 1), tagged(1050, 1860, 1090, 1990, number, 2)};
    }
    int count(const std::wstring& what) const {
        const std::wstring t = transcript();
        int n = 0;
        for (size_t p = t.find(what); p != std::wstring::npos; p = t.find(what, p + 1)) ++n;
        return n;
    }
    int messages(unsigned id) const { return count(zeva::window::text(id).GetString()); }
    int customBlocks() {
        QelDbWindow* w = nullptr;
        if (kvdbOpenObject(w, window, KvDb::kForRead) != Korv::eOk) return -1;
        KvDbObjectId props;
        const KvDbObjectId rep = QelDispRepManager::getDispRep(db, QelDbDispRepWindowModel::desc());
        int n = -1;
        QelDbDispProps* p = nullptr;
        if (qeldisplay::getOverride(w, rep, props) == Korv::eOk &&
            kvdbOpenObject(p, props, KvDb::kForRead) == Korv::eOk) {
            n = p->numCustomBlocks();
            p->close();
        }
        w->close();
        return n;
    }
    static bool exists(const KvDbObjectId& id) {
        KvDbObject* o = nullptr;
        if (kvdbOpenObject(o, id, KvDb::kForRead) != Korv::eOk) return false;
        o->close();
        return true;
    }
    KvDbObjectId layerOfWindow() {
        KvDbEntity* w = nullptr;
        EXPECT_EQ(kvdbOpenObject(w, window, KvDb::kForRead), Korv::eOk);
        const KvDbObjectId layer = w->layerId();
        w->close();
        return layer;
    }
    void setLocked(bool locked) {
        KvDbLayerTableRecord* layer = nullptr;
        ASSERT_EQ(kvdbOpenObject(layer, layerOfWindow(), KvDb::kForWrite), Korv::eOk);
        layer->setIsLocked(locked);
        layer->close();
    }
    bool isLocked() {
        KvDbLayerTableRecord* layer = nullptr;
        EXPECT_EQ(kvdbOpenObject(layer, layerOfWindow(), KvDb::kForRead), Korv::eOk);
        const bool locked = layer->isLocked();
        layer->close();
        return locked;
    }

    KvDbDatabase* db = nullptr;
    KvDbObjectId window;
};

TEST_F(FreeMuntinsCommandTest, EveryProjectionTakesTheNextNumber) {
    const unsigned first = nextNumber();
    project(KvGePoint3d(1000, 2000, 0));
    project(KvGePoint3d(3000, 2000, 0));
    EXPECT_EQ(nextNumber(), first + 2);
    EXPECT_EQ(contours(static_cast<int>(first)).hidden.length(), 2) << "the outline and the glass";
    EXPECT_EQ(contours(static_cast<int>(first + 1)).hidden.length(), 2);
    EXPECT_GE(contours(static_cast<int>(first)).visible.length(), 1);

    // A corner window is refused without a message: the prompt asks again.
    QelDbWindow* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, window, KvDb::kForWrite), Korv::eOk);
    QelCornerWindowRecord corner;
    corner.currentWallId = window;
    corner.connectedWallId = window;
    ASSERT_EQ(w->setCornerRecord(corner), Korv::eOk);
    w->close();
    type(keyword(2003));
    q().pick(window, KvGePoint3d());
    q().escape();
    EXPECT_EQ(muntins(), Korv::eOk);
    EXPECT_EQ(nextNumber(), first + 2);
}

TEST_F(FreeMuntinsCommandTest, SelectionsOfNoOrTwoProjectionsOrOfProjectionLinesOnlyAreRefused) {
    const std::vector<KvDbObjectId> four = twoPaneProjection(9);
    const KvDbObjectId other = tagged(5000, 0, 5100, 100, 10, 0);
    const KvDbObjectId free = line(0, 0, 10, 10);
    const struct {
        std::vector<KvDbObjectId> selection;
        unsigned message;
    } cases[] = {
        {{free}, 4013},
        {{four[0], other, free}, 4014},
        {four, 4006},
    };
    for (const auto& c : cases) {
        const int before = messages(c.message);
        type(keyword(2004));
        q().select(c.selection);
        q().escape();
        EXPECT_EQ(muntins(), Korv::eOk);
        EXPECT_EQ(messages(c.message), before + 1) << c.message;
        q().clear();
    }
    for (const KvDbObjectId& id : four) EXPECT_TRUE(exists(id)) << "nothing erased";
}

// Given by a script, each refused selection ends the run at its line with the message, and the
// lines after it are not read (the Escape that would end the command on the old path).
TEST_F(FreeMuntinsCommandTest, ARefusedSelectionOfAScriptEndsTheRunAtItsLine) {
    const std::vector<KvDbObjectId> four = twoPaneProjection(9);
    const KvDbObjectId other = tagged(5000, 0, 5100, 100, 10, 0);
    const KvDbObjectId free = line(0, 0, 10, 10);
    auto handles = [](const std::vector<KvDbObjectId>& ids) {
        std::string list;
        for (const KvDbObjectId& id : ids) list += (list.empty() ? "h:" : ",h:") + kv::toUtf8(id.handle().ascii());
        return list;
    };
    const struct {
        std::vector<KvDbObjectId> selection;
        unsigned message;
    } cases[] = {
        {{free}, 4013},
        {{four[0], other, free}, 4014},
        {four, 4006},
    };
    for (const auto& c : cases) {
        std::wstring said;
        EXPECT_TRUE(runRefusedAnswer("ZEVA_MUNTINS\n" + kv::toUtf8(keyword(2004)) + "\n@select " +
                                         handles(c.selection) + "\n^C\n",
                                     3, L"ZEVA_MUNTINS", keyword(c.message), &said))
            << c.message << ": " << kv::toUtf8(said);
    }
    for (const KvDbObjectId& id : four) EXPECT_TRUE(exists(id)) << "nothing erased";
}

TEST_F(FreeMuntinsCommandTest, LinesOverOnePaneBecomeABlockOfTheWindowOnALayerLockedAgainAfterwards) {
    const unsigned number = nextNumber();
    project(KvGePoint3d(1000, 2000, 0));
    const Projection p = contours(static_cast<int>(number));
    ASSERT_EQ(p.hidden.length(), 2);
    std::vector<KvDbObjectId> selection = all(p);
    const KvDbObjectId vertical = line(1050, 1855, 1050, 1995);
    const KvDbObjectId horizontal = line(1005, 1925, 1095, 1925);
    selection.push_back(vertical);
    selection.push_back(horizontal);
    // The window on a layer of its own, locked; the projection and the lines stay on theirs.
    const KvDbObjectId windows = testkit::addLayer(*db, L"Fenster", false);
    KvDbEntity* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, window, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(w->setLayer(windows), Korv::eOk);
    w->close();
    setLocked(true);

    // One pass on the glass, without a point prompt; the worksheet keeps its defaults.
    type(keyword(2004));
    q().select(selection);
    EXPECT_EQ(muntins(), Korv::eOk);
    EXPECT_EQ(customBlocks(), 1) << kv::toUtf8(transcript());
    EXPECT_TRUE(isLocked()) << "locked again after the attach";
    for (const KvDbObjectId& id : all(p)) EXPECT_FALSE(exists(id)) << "the projection is gone";
    EXPECT_FALSE(exists(vertical)) << "the drawn lines are erased";
    EXPECT_FALSE(exists(horizontal));
}

TEST_F(FreeMuntinsCommandTest, TwoPanesTakeTwoPassesWithAPointEachAndAPointInNoPaneIsAskedAgain) {
    const std::vector<KvDbObjectId> projection = twoPaneProjection(9);
    const KvDbObjectId left = line(1030, 1865, 1030, 1985);
    const KvDbObjectId right = line(1070, 1865, 1070, 1985);
    std::vector<KvDbObjectId> first = projection;
    first.push_back(left);

    type(keyword(2004));
    q().select(first);
    q().point(KvGePoint3d(500, 500, 0)); // in no pane
    q().point(KvGePoint3d(1030, 1900, 0));
    q().select({right});
    q().point(KvGePoint3d(1070, 1900, 0));
    EXPECT_EQ(muntins(), Korv::eOk);
    EXPECT_EQ(messages(4010), 1);
    EXPECT_EQ(customBlocks(), 2) << kv::toUtf8(transcript());
    for (const KvDbObjectId& id : projection) EXPECT_FALSE(exists(id));
}

TEST_F(FreeMuntinsCommandTest, AWindowErasedBeforeTheEndLeavesNoProjection) {
    const std::vector<KvDbObjectId> projection = twoPaneProjection(9);
    const KvDbObjectId left = line(1030, 1865, 1030, 1985);
    std::vector<KvDbObjectId> first = projection;
    first.push_back(left);

    type(keyword(2004));
    q().select(first);
    q().point(KvGePoint3d(1030, 1900, 0));
    // The second pass's prompt: the window goes meanwhile and Enter ends the passes.
    bool erased = false;
    q().setFeeder([&] {
        if (erased) return false;
        erased = true;
        KvDbEntity* w = nullptr;
        if (kvdbOpenObject(w, window, KvDb::kForWrite) == Korv::eOk) {
            (void)w->erase();
            w->close();
        }
        q().enter();
        return true;
    });
    EXPECT_EQ(muntins(), Korv::eOk);
    EXPECT_TRUE(erased);
    EXPECT_EQ(messages(4005), 1);
    EXPECT_EQ(messages(4011), 1);
    for (const KvDbObjectId& id : projection) EXPECT_FALSE(exists(id));
    EXPECT_TRUE(exists(left)) << "nothing attached: the lines stay";
}

TEST_F(FreeMuntinsCommandTest, LegacyWindowBlocksRefuseTheCommand) {
    (void)testkit::addEntity(db, new QelDbWindowBlockLegacy);
    EXPECT_EQ(muntins(), Korv::eOk);
    EXPECT_EQ(messages(4012), 1);
}

} // namespace
