// The preview graphics system: camera moves keep what they must keep, and a
// view draws its kernel's models into the window's pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "kvgs/kvgs.h"
#include "kvwin/headless.h"
#include "kvwin/windows.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

void expectNear(const KvGePoint3d& a, const KvGePoint3d& b) {
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
    EXPECT_NEAR(a.z, b.z, 1e-9);
}
void expectNear(const KvGeVector3d& a, const KvGeVector3d& b) {
    expectNear(KvGePoint3d(a.x, a.y, a.z), KvGePoint3d(b.x, b.y, b.z));
}

struct Window {
    HWND hwnd =
        CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80, nullptr, nullptr, nullptr, nullptr);
    ~Window() { DestroyWindow(hwnd); }
};

TEST(Kvgs, CameraMovesFollowTheViewsAxes) {
    KvGsManager* manager = kvgsGetGsManager(nullptr);
    KvGsKernelDescriptor wanted;
    wanted.addRequirement(KvGsKernelDescriptor::k3DDrawing);
    wanted.addRequirement(KvGsKernelDescriptor::k3DSelection);
    KvGsGraphicsKernel* kernel = manager->acquireGraphicsKernel(wanted);
    ASSERT_NE(kernel, nullptr);
    KvGsView* view = kernel->createView();
    ASSERT_TRUE(view->setView({0, 0, 2}, {0, 0, 0}, {0, -1, 0}, 2.0, 2.0));
    EXPECT_FALSE(view->setView({0, 0, 0}, {0, 0, 0}, {0, 1, 0}, 1, 1)) << "eye on the target";
    EXPECT_FALSE(view->setView({0, 0, 2}, {0, 0, 0}, {0, 0, 1}, 1, 1)) << "up along the viewing direction";
    expectNear(view->position(), {0, 0, 2});

    // Orbit about the up axis keeps the distance; the eye goes to the view's x side.
    view->orbit(kPi / 2, 0);
    expectNear(view->position(), {-2, 0, 0});
    expectNear(view->upVector(), {0, -1, 0});
    view->orbit(-kPi / 2, 0);
    // Roll turns the up vector about the viewing direction.
    view->roll(kPi / 2);
    expectNear(view->upVector(), {1, 0, 0});
    view->roll(-kPi / 2);
    // Dolly moves both by a view vector; zoom shrinks the field.
    view->dolly({1, 0, 0});
    expectNear(view->target(), {-1, 0, 0});
    expectNear(view->position(), {-1, 0, 2});
    view->zoom(2.0);
    EXPECT_DOUBLE_EQ(view->fieldWidth(), 1.0);
    view->zoom(0.0);
    EXPECT_DOUBLE_EQ(view->fieldWidth(), 1.0);
    EXPECT_TRUE(kernel->deleteView(view));
}

TEST(Kvgs, AViewDrawsItsModelsIntoTheWindow) {
    Window window;
    KvGsManager* manager = kvgsGetGsManager(nullptr);
    KvGsGraphicsKernel* kernel = manager->acquireGraphicsKernel(KvGsKernelDescriptor());
    KvGsDevice* device = manager->createDevice(window.hwnd);
    ASSERT_NE(device, nullptr);
    device->onSize(100, 80);
    KvGsView* view = kernel->createView();
    ASSERT_TRUE(device->add(view));
    ASSERT_TRUE(view->setView({0, 0, 1}, {0, 0, 0}, {0, 1, 0}, 2.0, 1.6));
    KvGsModel* model = manager->createModel(kernel);
    model->addLine({-1, 0, 0}, {1, 0, 0}, RGB(255, 0, 0));
    EXPECT_EQ(view->worldToDevice({-1, 0, 0}).x, 0);
    EXPECT_EQ(view->worldToDevice({0, 0.8, 0}).y, 0);
    const RECT viewport = view->viewport();
    EXPECT_EQ(viewport.right, 99);
    EXPECT_EQ(viewport.bottom, 79);
    EXPECT_NEAR(view->pixelToView({50, 40, 0}).x, 1.0, 1e-12);

    view->invalidate();
    view->update();
    EXPECT_EQ(view->drawCount(), 1);
    view->update();
    EXPECT_EQ(view->drawCount(), 1) << "nothing to draw until the view is invalidated";
    HDC dc = GetDC(window.hwnd);
    EXPECT_EQ(GetPixel(dc, 50, 40), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 50, 10), KvGsView::kBackground);
    ReleaseDC(window.hwnd, dc);

    manager->destroyModel(model);
    EXPECT_TRUE(kernel->models().empty());
    manager->destroyDevice(device);
    EXPECT_EQ(view->device(), nullptr);
    EXPECT_TRUE(kernel->deleteView(view));
}

} // namespace
