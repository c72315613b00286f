// The palette's connection data: the record of a connected and an unconnected object, changes
// written through it, objects governed by their anchor, the base elevation, and the status-bar
// pane of each document.
#include <gtest/gtest.h>

#include <string>

#include "PlanesUiTestSupport.h"
#include "ZevaPlanesUi/JnUiCmdPlanes.h"
#include "ZevaPlanesUi/JnUiOPMManager.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvStatusBar.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelDbProject.h"

namespace {

struct PaletteDataTest : PlanesUiTest {
    JnUiOPMManager* opm = nullptr;
    void SetUp() override {
        PlanesUiTest::SetUp();
        newDrawing(); // planes 0.00 (bottom) and 3.00 (top)
        opm = JnUiOPMManager::instance();
    }
    // The record the palette sees for the object.
    _OpmCache record(const KvDbObjectId& id) {
        KvDbEntity* e = nullptr;
        EXPECT_EQ(kvdbOpenObject(e, id, KvDb::kForRead), Korv::eOk);
        _OpmCache r = e ? opm->currentData(e) : _OpmCache();
        if (e) e->close();
        return r;
    }
};

TEST_F(PaletteDataTest, AConnectedObjectShowsItsConnectionAnUnconnectedOneTheDefaults) {
    const _OpmCache c = record(member(QelsDbMember::kColumn, true, -0.2));
    EXPECT_TRUE(c.connection);
    EXPECT_TRUE(c.adjustTo);
    EXPECT_DOUBLE_EQ(c.bottomElevation, 0.0);
    EXPECT_DOUBLE_EQ(c.topElevation, 3.0);
    EXPECT_NEAR(c.height(), 2.8, 1e-9);

    const _OpmCache w = record(wall(0, 4));
    EXPECT_FALSE(w.connection);
    EXPECT_NEAR(w.height(), 3.0, 1e-9) << "the class defaults between the default planes";

    // A member of another type is of no kind: the neutral record.
    auto* odd = new QelsDbMember;
    ASSERT_EQ(odd->set(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0), QelsDbMember::kBeam), Korv::eOk);
    EXPECT_EQ(JnUiOPMManager::kindOf(odd), JnUiOPMManager::kBeam);
    delete odd;
    EXPECT_EQ(JnUiOPMManager::kindOf(nullptr), JnUiOPMManager::kNone);
}

// The palette hands over an object open for read: it is connected through the open object, the
// offsets are taken, and the object is still open for the caller to close.
TEST_F(PaletteDataTest, AChangeConnectsTheOpenObjectAndStoresTheClassDefaults) {
    const KvDbObjectId id = wall(0, 4);
    KvDbEntity* e = nullptr;
    ASSERT_EQ(kvdbOpenObject(e, id, KvDb::kForRead), Korv::eOk);
    _OpmCache& r = opm->currentData(e);
    r.connection = true;
    r.offTop = 0.1;
    opm->applyChange(e);
    EXPECT_FALSE(e->isWriteEnabled()) << "open as it was";
    e->close();
    bool via = false;
    Manager* m = manager();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->isConnected(id, via));
    m->close();
    QelDbWall* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, id, KvDb::kForRead), Korv::eOk);
    EXPECT_NEAR(w->baseHeight(), 3.1, 1e-9);
    w->close();

    // The next wall starts from the stored defaults.
    const _OpmCache next = record(wall(5, 9));
    EXPECT_FALSE(next.connection) << "the object's own state";
    EXPECT_NEAR(next.offTop, 0.1, 1e-9) << "the stored default";
}

TEST_F(PaletteDataTest, AnOpeningInAConnectedWallIsGovernedByItsWall) {
    const KvDbObjectId wallId = wall(0, 4);
    Manager* m = manager(KvDb::kForWrite);
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->connect(wallId, Manager::kConnexTop));
    m->close();
    auto* window = new QelDbWindow;
    ASSERT_EQ(window->setSize(1.01, 1.26), Korv::eOk);
    const KvDbObjectId windowId = testkit::addEntity(db, window);
    QelDbOpeningBase* o = nullptr;
    QelDbWall* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(o, windowId, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(kvdbOpenObject(w, wallId, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(o->anchorTo(w, 0.5, 0.0), Korv::eOk);
    w->close();
    o->close();
    KvDbEntity* e = nullptr;
    ASSERT_EQ(kvdbOpenObject(e, wallId, KvDb::kForRead), Korv::eOk);
    EXPECT_FALSE(opm->isInherited(e));
    e->close();
    ASSERT_EQ(kvdbOpenObject(e, windowId, KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(opm->isInherited(e));
    e->close();
}

TEST_F(PaletteDataTest, TheBaseElevationIsTheLowestLevelOfTheDrawingAndZeroWithoutAProject) {
    QelDbProject project;
    const int eg = project.addLevel(L"EG", 3.0), og = project.addLevel(L"OG", 6.0);
    const std::wstring path = drawingPath();
    ASSERT_EQ(project.addElement(path.c_str(), L"house", {og, eg}), Korv::eOk);
    QelProjectServices::setCurrentProject(&project);
    opm->updateBaseElevation();
    EXPECT_DOUBLE_EQ(opm->baseElevation(), 3.0);
    QelProjectServices::setCurrentProject(nullptr);
    opm->updateBaseElevation();
    EXPECT_DOUBLE_EQ(opm->baseElevation(), 0.0) << "not the previous drawing's value";
}

TEST_F(PaletteDataTest, ThePaneFollowsTheModelPaneOrTakesTheFourthPlace) {
    newDocument();
    KvApDocument* doc = KvApDocManager::instance().curDocument();
    ASSERT_NE(doc, nullptr);
    KvDrawingStatusBar* bar = kvedDrawingStatusBar(doc);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(opm->pane(doc), nullptr) << "added when its drawing was prepared";
    EXPECT_EQ(bar->index(opm->pane(doc)), bar->count() - 1);
    opm->updatePane(doc);
    CString expected;
    expected.Format(zeva::planes::text(1020).GetString(), dist(0.0).c_str(), dist(3.0).c_str());
    EXPECT_EQ(std::wstring(opm->pane(doc)->text()), expected.GetString());

    struct Case {
        int others;
        int modelAt; // −1: no pane with text 1022
        int expected;
    };
    for (const Case& c : {Case{4, -1, 3}, Case{3, -1, 3}, Case{2, -1, 2}, Case{5, 1, 2}}) {
        opm->removePane(doc);
        while (bar->count() > 0) (void)bar->remove(bar->pane(0), false);
        std::vector<std::unique_ptr<KvPane>> others;
        for (int i = 0; i < c.others; ++i) {
            others.push_back(std::make_unique<KvPane>());
            others.back()->setText(i == c.modelAt ? zeva::planes::text(1022).GetString() : L"x");
            (void)bar->append(others.back().get(), false);
        }
        opm->addPane(doc);
        EXPECT_EQ(bar->index(opm->pane(doc)), c.expected) << c.others << " panes, model at " << c.modelAt;
        opm->removePane(doc);
        while (bar->count() > 0) (void)bar->remove(bar->pane(0), false);
    }
}

} // namespace
