// The dynamic preview and its group: standard views from a correction
// direction, the display set following the view with message 1074 only when
// asked, the camera kept over a second fill, the configuration given back on
// every path (an exception while measuring included), a single object first
// seen along its own diagonal, the bitmap saved
// through command 1031, and the buttons of the group.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <stdexcept>

#include "../controls/ControlTestSupport.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiDynPreview.h"
#include "ZevaBaseUi/QzUiMainPreviewGroup.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbMassElem.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispRepManager.h"
#include "testkit/TempDir.h"

namespace {

// A line whose explode throws: the preview's measurement fails half-way.
class ThrowingLine : public KvDbLine {
public:
    ThrowingLine() : KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 1, 0)) {}
    Korv::ErrorStatus explode(KvArray<void*>&) const override { throw std::runtime_error("explode failed"); }
};

struct ConfigState {
    bool fixedView = false;
    int code = 0;
    KvDbObjectId fixedSet, defaultSet;
    bool operator==(const ConfigState& o) const {
        return fixedView == o.fixedView && code == o.code && fixedSet == o.fixedSet && defaultSet == o.defaultSet;
    }
};

class DynPreviewTest : public controltest::ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        ASSERT_TRUE(addResourceFile(zeva::ui::kResourceModule, ZEVA_BASEUI_KVR));
        ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(mDb.get()), Korv::eOk);
        mConfig = QelDispRepManager::currentConfiguration(mDb.get());
        ASSERT_FALSE(mConfig.isNull());
        for (int id : {12088, 12089, 12090}) child(L"BUTTON", 0, id, 10 + (id - 12088) * 40, 220, 36, 20);
        mPlaceholder = child(L"STATIC", 0, 1200, 10, 10, 200, 160);
        mLines.append(line(KvGePoint3d(0, 0, 0), KvGePoint3d(10, 0, 0)));
        mLines.append(line(KvGePoint3d(10, 0, 0), KvGePoint3d(10, 5, 3)));
    }
    void TearDown() override {
        for (int i = 0; i < mLines.length(); ++i) mLines[i]->close();
        ControlFixture::TearDown();
    }
    KvDbObject* line(const KvGePoint3d& a, const KvGePoint3d& b) {
        KvDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(kvdbOpenObject(ms, mDb->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        auto* l = new KvDbLine(a, b);
        KvDbObjectId id;
        EXPECT_EQ(ms->appendKvDbEntity(id, l), Korv::eOk);
        ms->close();
        l->close();
        KvDbObject* read = nullptr;
        EXPECT_EQ(kvdbOpenObject(read, id, KvDb::kForRead), Korv::eOk);
        return read;
    }
    ConfigState state() const {
        ConfigState s;
        QelDbDispRepConfig* cfg = nullptr;
        EXPECT_EQ(kvdbOpenObject(cfg, mConfig, KvDb::kForRead), Korv::eOk);
        if (!cfg) return s;
        s = {cfg->isFixedView(), cfg->fixedViewCode(), cfg->fixedDisplaySet(), cfg->defaultSet()};
        cfg->close();
        return s;
    }
    // A fixed state of the configuration the preview must give back.
    void fix(bool on, int code) {
        QelDbDispRepConfig* cfg = nullptr;
        ASSERT_EQ(kvdbOpenObject(cfg, mConfig, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(cfg->setFixedView(on), Korv::eOk);
        ASSERT_EQ(cfg->setFixedViewCode(code), Korv::eOk);
        ASSERT_EQ(cfg->setFixedDisplaySet(cfg->defaultSet()), Korv::eOk);
        cfg->close();
    }
    int postedDisplaySetMessages() {
        MSG msg{};
        int n = 0;
        while (::PeekMessageW(&msg, mRoot.GetSafeHwnd(), QzUiDynPreview::kDisplaySetChanged,
                              QzUiDynPreview::kDisplaySetChanged, PM_REMOVE))
            ++n;
        return n;
    }
    std::unique_ptr<QzUiMainPreviewGroup> group(unsigned second = 12089) {
        return std::make_unique<QzUiMainPreviewGroup>(&mRoot, 12100, 12088, second, 12090, 1200);
    }

    KvDbObjectId mConfig;
    HWND mPlaceholder = nullptr;
    KvArray<KvDbObject*> mLines;
};

TEST_F(DynPreviewTest, TheCorrectionDirectionPicksAStandardView) {
    const struct {
        KvGeVector3d direction;
        int view;
    } cases[] = {{{1, 0, 0}, 1039},      {{-1, 0, 0}, 1041},     {{0, 1, 0}, 1040}, {{0, -1, 0}, 1042},
                 {{0.3, -0.2, 0}, 1042}, {{0.7, -0.2, 0}, 1039}, {{0, 0, 1}, 1039}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        EXPECT_EQ(QzUiMainPreviewGroup::viewOfDirection(c.direction), c.view);
    }
    auto g = group();
    g->updatePreviewEntity(mLines, 0, false);
    ASSERT_NE(g->getDynPreview(), nullptr);
    g->setCorrectionDir(KvGeVector3d(-1, 0, 0));
    g->correctView();
    EXPECT_EQ(g->getDynPreview()->getViewDirection(), 1041);
    const KvGsView* view = g->getDynPreview()->getView();
    const KvGeVector3d seen = (view->position() - view->target()).normal();
    EXPECT_NEAR(seen.x, 1 / std::sqrt(3.0), 1e-9) << "view 1041 looks from (1, 1, 1)";
    EXPECT_NEAR(seen.z, 1 / std::sqrt(3.0), 1e-9);
}

TEST_F(DynPreviewTest, ASingleObjectIsFirstSeenAlongItsOwnDiagonal) {
    // A block turned a quarter about Z: the first view's offset (1, 1, 1) turns with it.
    auto* mass = new QelDbMassElem;
    ASSERT_EQ(mass->setBox(2, 1, 1), Korv::eOk);
    ASSERT_EQ(mass->setEcs(KvGeMatrix3d::rotation(std::acos(-1.0) / 2, KvGeVector3d(0, 0, 1), KvGePoint3d(5, 5, 0))),
              Korv::eOk);
    KvDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(kvdbOpenObject(ms, mDb->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
    KvDbObjectId id;
    ASSERT_EQ(ms->appendKvDbEntity(id, mass), Korv::eOk);
    ms->close();
    mass->close();
    KvDbObjectPointer<KvDbEntity> entity(id, KvDb::kForRead);
    ASSERT_EQ(entity.openStatus(), Korv::eOk);
    auto g = group();
    g->updatePreviewEntity(entity.object(), 0, false);
    ASSERT_NE(g->getDynPreview(), nullptr);
    const KvGsView* view = g->getDynPreview()->getView();
    ASSERT_NE(view, nullptr);
    const KvGeVector3d seen = (view->position() - view->target()).normal();
    const double third = 1 / std::sqrt(3.0);
    EXPECT_NEAR(seen.x, -third, 1e-9);
    EXPECT_NEAR(seen.y, third, 1e-9);
    EXPECT_NEAR(seen.z, third, 1e-9);
}

TEST_F(DynPreviewTest, TheDisplaySetMessageComesOnlyWithTheNotifyFlag) {
    for (bool notify : {false, true}) {
        SCOPED_TRACE(notify);
        const ConfigState before = state();
        {
            auto g = group();
            g->updatePreviewEntity(mLines, 0, notify);
            ASSERT_NE(g->getDynPreview(), nullptr);
            (void)postedDisplaySetMessages();
            g->getDynPreview()->runCommand(1033);
            EXPECT_EQ(postedDisplaySetMessages(), notify ? 1 : 0);
            g->getDynPreview()->runCommand(1033);
            EXPECT_EQ(postedDisplaySetMessages(), 0) << "the same set again is no change";
        }
        EXPECT_TRUE(state() == before) << "the configuration is given back";
    }
}

TEST_F(DynPreviewTest, ASecondFillKeepsTheCameraDirectionAndZoomsToTheNewBox) {
    auto g = group();
    g->updatePreviewEntity(mLines, 0, false);
    QzUiDynPreview* preview = g->getDynPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_NEAR(preview->minimumCorner().x, 5 - 5.5, 1e-9) << "the box is grown by 1.1 about its centre";
    EXPECT_NEAR(preview->maximumCorner().z, 1.5 + 1.65, 1e-9);
    EXPECT_GT(preview->getModel()->lines().size(), 0u);
    preview->runCommand(1040);
    const KvGsView* view = preview->getView();
    const KvGeVector3d before = (view->position() - view->target()).normal();
    KvArray<KvDbObject*> other;
    other.append(mLines[0]);
    g->updatePreviewEntity(other, 0, false);
    ASSERT_EQ(g->getDynPreview(), preview) << "the preview is refilled, not rebuilt";
    const KvGeVector3d after = (view->position() - view->target()).normal();
    EXPECT_NEAR(before.dotProduct(after), 1.0, 1e-9);
    EXPECT_NEAR(preview->maximumCorner().y, 0.0, 1e-9) << "the new box";
    EXPECT_EQ(view->visualStyle().type(), 8);
    EXPECT_EQ(view->visualStyle().traitOperation(7), KvGiVisualStyle::kDisable);
}

TEST_F(DynPreviewTest, AnExceptionWhileMeasuringLeavesTheConfigurationAsFound) {
    fix(true, 3);
    const ConfigState before = state();
    ThrowingLine thrower;
    auto g = group();
    g->updatePreviewEntity(&thrower, 0, true);
    EXPECT_EQ(g->getDynPreview(), nullptr) << "the group goes on without a preview";
    EXPECT_TRUE(state() == before);
    EXPECT_EQ(g->getPreviewType(), QzUiMainPreviewGroup::kDynamic);
    g->correctView(); // nothing to correct
}

// A display configuration that cannot be opened (here: held open for write):
// the preview is still built and its view switching leaves the configuration alone.
TEST_F(DynPreviewTest, AConfigurationThatCannotBeOpenedIsLeftAlone) {
    fix(true, 3);
    const ConfigState before = state();
    QelDbDispRepConfig* held = nullptr;
    ASSERT_EQ(kvdbOpenObject(held, mConfig, KvDb::kForWrite), Korv::eOk);
    {
        auto g = group();
        g->updatePreviewEntity(mLines, 0, true);
        ASSERT_NE(g->getDynPreview(), nullptr);
        (void)postedDisplaySetMessages();
        g->getDynPreview()->runCommand(1033);
        g->getDynPreview()->runCommand(1040);
        EXPECT_EQ(postedDisplaySetMessages(), 0) << "no display set was switched";
        EXPECT_TRUE(held->isFixedView());
        EXPECT_EQ(held->fixedViewCode(), 3);
    }
    held->close();
    EXPECT_TRUE(state() == before);
}

TEST_F(DynPreviewTest, CommandThirtyOneSavesTheBitmapUnlessCancelled) {
    testkit::TempDir dir{"zeva-dynpreview"};
    const std::string path = dir.native("preview.bmp");
    auto g = group();
    g->updatePreviewEntity(mLines, 0, false);
    QzUiDynPreview* preview = g->getDynPreview();
    ASSERT_NE(preview, nullptr);
    ui().expectFileCancel();
    preview->runCommand(QzUiPreviewCtrl::kSaveImage);
    EXPECT_FALSE(std::ifstream(path).good());
    ui().expectFile(dir.file("preview.bmp"));
    ui().expectMenu(QzUiPreviewCtrl::kSaveImage);
    ::SendMessageW(preview->GetSafeHwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(preview->GetSafeHwnd()),
                   MAKELPARAM(30, 30));
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file.good());
    char magic[2] = {};
    file.read(magic, 2);
    EXPECT_EQ(std::string(magic, 2), "BM");
}

TEST_F(DynPreviewTest, AnAbsentButtonIsDisabledAndItsNotificationChangesNothing) {
    auto g = group(0);
    mRoot.addProperty(g.release());
    auto* bound = dynamic_cast<QzUiMainPreviewGroup*>(mRoot.getProperty(12100));
    ASSERT_NE(bound, nullptr);
    ASSERT_TRUE(mRoot.UpdateData(FALSE));
    EXPECT_TRUE(bound->initialize());
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(mRoot.GetSafeHwnd(), 12089)));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(mRoot.GetSafeHwnd(), 12088)));
    bound->updatePreviewEntity(mLines, 0, false);
    ASSERT_NE(bound->getDynPreview(), nullptr);
    EXPECT_EQ(bound->getProperty(12089), nullptr);
    QzUiButton stray(12089, false);
    bound->childWasChanged(&stray, 0);
    EXPECT_EQ(bound->getPreviewType(), QzUiMainPreviewGroup::kDynamic);
    EXPECT_TRUE(bound->getDynPreview()->IsWindowVisible());
    bound->childWasChanged(bound->getProperty(12088), 0);
    EXPECT_EQ(bound->getPreviewType(), QzUiMainPreviewGroup::kFirst);
    EXPECT_FALSE(bound->getDynPreview()->IsWindowVisible());
    bound->childWasChanged(bound->getProperty(12090), 0);
    EXPECT_EQ(bound->getPreviewType(), QzUiMainPreviewGroup::kDynamic);
    mRoot.removeProperty(12100);
}

// A group with a preview window of its own, as the sheets with a drawn preview have.
struct OwnWindowGroup : QzUiMainPreviewGroup {
    OwnWindowGroup(CWnd* parent, unsigned previewId, int& made)
        : QzUiMainPreviewGroup(parent, 12100, 12088, 0, 0, previewId) {
        placePreviewWnd(
            [&made] {
                ++made;
                return new CWnd;
            },
            1201, 3);
    }
};

// Its window lies over the placeholder (10, 10, 200 x 160 in the sheet) 3 pixels inside each
// edge, at (13, 13)-(207, 167), as a child of the sheet with its own id. Without the placeholder
// no window is made.
TEST_F(DynPreviewTest, AGroupsOwnPreviewWindowLiesOverThePlaceholderInsideItsEdges) {
    int made = 0;
    {
        OwnWindowGroup placed(&mRoot, 1200, made);
        ASSERT_NE(placed.getPreviewWnd(), nullptr);
        HWND window = placed.getPreviewWnd()->GetSafeHwnd();
        EXPECT_EQ(::GetParent(window), mRoot.GetSafeHwnd());
        EXPECT_EQ(::GetDlgCtrlID(window), 1201);
        CRect r;
        ::GetWindowRect(window, &r);
        mRoot.ScreenToClient(&r);
        EXPECT_EQ(r, CRect(13, 13, 207, 167));
    }
    OwnWindowGroup without(&mRoot, 1299, made);
    EXPECT_EQ(without.getPreviewWnd(), nullptr);
    EXPECT_EQ(made, 1);
}

} // namespace
