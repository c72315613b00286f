// The 3D preview control: its start mode and menu checks, the fixed views, the
// virtual trackball (a drag of the ball's radius turns the camera by 90 degrees
// about the view's up axis), the constrained orbits, zoom steps and saving the
// picture.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "ControlTestSupport.h"
#include "ZevaBaseUi/QzUiPreviewCtrl.h"
#include "kvbase/WinPath.h"
#include "kvwin/headless.h"
#include "testkit/TempDir.h"

namespace {

double distance(const KvGePoint3d& a, const KvGePoint3d& b) { return (a - b).length(); }

class PreviewCtrlTest : public controltest::ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        ASSERT_TRUE(addResourceFile(zeva::ui::kResourceModule, ZEVA_BASEUI_KVR));
        mWindow = child(L"STATIC", SS_NOTIFY, 1001, 10, 10, 200, 100);
        ASSERT_TRUE(mPreview.SubclassWindow(mWindow));
        mPreview.initGraphics(true);
        ASSERT_NE(mPreview.getView(), nullptr);
    }
    void TearDown() override {
        mPreview.UnsubclassWindow();
        ControlFixture::TearDown();
    }
    void command(UINT id) { ::SendMessageW(mWindow, WM_COMMAND, id, 0); }
    // The pointer rests at a client point, then the left button drags to another.
    void drag(POINT from, POINT to) {
        POINT screen = from;
        ::ClientToScreen(mWindow, &screen);
        ::SetCursorPos(screen.x, screen.y);
        ::SendMessageW(mWindow, WM_MOUSEMOVE, 0, MAKELPARAM(from.x, from.y));
        ::SendMessageW(mWindow, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    }
    bool checked(CMenu* menu, UINT id) const {
        return (::GetMenuState(menu->GetSafeHmenu(), id, MF_BYCOMMAND) & MF_CHECKED) != 0;
    }
    void openMenu() {
        ui().expectMenu([](HMENU) { return 0u; });
        ::SendMessageW(mWindow, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(mWindow), MAKELPARAM(20, 20));
    }

    HWND mWindow = nullptr;
    QzUiPreviewCtrl mPreview;
};

TEST_F(PreviewCtrlTest, StartsInFreeOrbitAndFixedViewsMoveTheirCheck) {
    EXPECT_EQ(mPreview.getNavigationMode(), QzUiPreviewCtrl::kOrbit);
    openMenu();
    ASSERT_NE(mPreview.getMainMenu(), nullptr);
    EXPECT_TRUE(checked(mPreview.getMainMenu(), QzUiPreviewCtrl::kOrbit));
    EXPECT_FALSE(checked(mPreview.getMainMenu(), QzUiPreviewCtrl::kPan));
    for (UINT id = 1033; id <= 1042; ++id) EXPECT_FALSE(checked(mPreview.getViewsMenu(), id));
    EXPECT_NE(::GetMenuState(mPreview.getMainMenu()->GetSafeHmenu(), QzUiPreviewCtrl::kSaveImage, MF_BYCOMMAND),
              static_cast<UINT>(-1));

    command(1033);
    const KvGsView* view = mPreview.getView();
    EXPECT_NEAR(distance(view->position(), {0, 0, 2}), 0.0, 1e-12);
    EXPECT_NEAR((view->upVector() - KvGeVector3d(0, -1, 0)).length(), 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(view->fieldWidth(), 2.0);
    EXPECT_DOUBLE_EQ(view->fieldHeight(), 2.0);
    EXPECT_FALSE(view->isPerspective());
    openMenu();
    EXPECT_TRUE(checked(mPreview.getViewsMenu(), 1033));
    command(1041);
    openMenu();
    EXPECT_FALSE(checked(mPreview.getViewsMenu(), 1033));
    EXPECT_TRUE(checked(mPreview.getViewsMenu(), 1041));

    command(QzUiPreviewCtrl::kPan);
    openMenu();
    EXPECT_TRUE(checked(mPreview.getMainMenu(), QzUiPreviewCtrl::kPan));
    EXPECT_FALSE(checked(mPreview.getMainMenu(), QzUiPreviewCtrl::kOrbit));
}

TEST_F(PreviewCtrlTest, TheTrackballTurnsTheCameraAboutTheUpAxis) {
    command(1033);
    const KvGsView* view = mPreview.getView();
    // 200 x 100 pixels: centre (100, 50), radius 0.4 x 100.
    drag({100, 50}, {140, 50});
    EXPECT_NEAR(distance(view->position(), view->target()), 2.0, 1e-9) << "the distance to the target stays";
    const KvGeVector3d direction = view->position() - view->target();
    EXPECT_NEAR(direction.z, 0.0, 1e-9) << "turned by 90 degrees";
    EXPECT_NEAR(std::fabs(direction.x), 2.0, 1e-9) << "about the up axis (0, -1, 0)";
    EXPECT_NEAR((view->upVector() - KvGeVector3d(0, -1, 0)).length(), 0.0, 1e-9);

    // A drag outside the ball takes its points on the rim: moving along the rim
    // turns the picture about the viewing direction.
    command(1033);
    drag({195, 50}, {195, 60});
    EXPECT_NEAR(distance(view->position(), {0, 0, 2}), 0.0, 1e-9);
    EXPECT_GT((view->upVector() - KvGeVector3d(0, -1, 0)).length(), 1e-3);

    // Horizontal orbit ignores a vertical drag; vertical orbit a horizontal one.
    command(1033);
    command(QzUiPreviewCtrl::kOrbitHorizontal);
    drag({100, 50}, {100, 80});
    EXPECT_NEAR(distance(view->position(), {0, 0, 2}), 0.0, 1e-12);
    command(QzUiPreviewCtrl::kOrbitVertical);
    drag({100, 50}, {130, 50});
    EXPECT_NEAR(distance(view->position(), {0, 0, 2}), 0.0, 1e-12);
    drag({100, 50}, {100, 90});
    EXPECT_GT(distance(view->position(), {0, 0, 2}), 1e-6);
}

TEST_F(PreviewCtrlTest, ZoomStepsAndPanning) {
    command(1033);
    const KvGsView* view = mPreview.getView();
    command(QzUiPreviewCtrl::kZoom);
    drag({100, 50}, {130, 50});
    EXPECT_DOUBLE_EQ(mPreview.getZoomFactor(), 1.0 / 0.9) << "no vertical movement zooms like a drag up";
    EXPECT_NEAR(view->fieldWidth(), 2.0 * 0.9, 1e-12);
    drag({100, 50}, {100, 60});
    EXPECT_DOUBLE_EQ(mPreview.getZoomFactor(), 0.9);
    EXPECT_NEAR(view->fieldWidth(), 2.0, 1e-12);

    command(QzUiPreviewCtrl::kZoomIn);
    EXPECT_EQ(mPreview.getZoomCommand(), QzUiPreviewCtrl::kZoomIn);
    EXPECT_NEAR(view->fieldWidth(), 1.0, 1e-12);
    command(QzUiPreviewCtrl::kZoomExtents);
    EXPECT_DOUBLE_EQ(view->fieldWidth(), 2.0);
    command(1043);
    EXPECT_EQ(mPreview.getZoomCommand(), 1043);
    EXPECT_DOUBLE_EQ(view->fieldWidth(), 2.0);

    // The model follows the pointer: dragging right moves the camera left.
    command(QzUiPreviewCtrl::kPan);
    const KvGePoint3d before = view->target();
    drag({100, 50}, {120, 50});
    EXPECT_NEAR(view->target().x - before.x, 20 * 2.0 / 200, 1e-12) << "the view's x axis points to -x here";
}

TEST_F(PreviewCtrlTest, SavingWritesAReadableBitmapAndACancelNothing) {
    testkit::TempDir dir{"preview-save"};
    mPreview.getModel()->addLine({-1, 0, 0}, {1, 0, 0}, RGB(255, 0, 0));
    command(1033);
    ui().expectFileCancel();
    command(QzUiPreviewCtrl::kSaveImage);
    ui().expectFile(dir.file("preview.bmp"));
    command(QzUiPreviewCtrl::kSaveImage);
    kvwin::Image image;
    ASSERT_EQ(kvwin::loadBmp(dir.native("preview.bmp"), image), kvwin::ImageStatus::Ok);
    EXPECT_EQ(image.width, 200);
    EXPECT_EQ(image.height, 100);
    std::ifstream none(dir.native("nothing.bmp"));
    EXPECT_FALSE(none.good());
}

} // namespace
