// The transparent bitmap: its window class registered once per resource module,
// a bitmap id the module lacks, and the button face around the picture.
#include <gtest/gtest.h>

#include "FrameworkDialogFixture.h"
#include "ZevaBaseUi/QzUiTransparentBitmap.h"
#include "kvwin/headless.h"
#include "mfcx/module.h"
#include "qelbase/QelResMgr.h"

namespace {

class TransparentBitmapTest : public FrameworkDialogFixture {};

TEST_F(TransparentBitmapTest, RegistersOnceLoadsByIdAndPaintsOnButtonFace) {
    QzUiTransparentBitmap first(1001, 12083, zeva::ui::kResourceModule, RGB(0, 255, 0));
    WNDCLASSEXW registered{};
    registered.cbSize = sizeof registered;
    EXPECT_TRUE(::GetClassInfoExW(first.resourceInstance(), QzUiTransparentBitmap::kClassName, &registered));
    QzUiTransparentBitmap second(1002, 4711, zeva::ui::kResourceModule, RGB(0, 255, 0));
    EXPECT_FALSE(second.hasBitmap()) << "an id the module lacks leaves no bitmap";

    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 100), nullptr, 0));
    ASSERT_TRUE(first.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 500, 40), &host, 1001));
    ASSERT_TRUE(second.Create(L"ignored", L"ignored", WS_CHILD | WS_VISIBLE, CRect(0, 50, 100, 90), &host, 1002));
    const kvwin::Image image = kvwin::snapshot(host.GetSafeHwnd());
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(testkit::colorAt(image, 5, 60), face) << "no bitmap: plain button face";
    EXPECT_EQ(testkit::countColor(image, RECT{0, 0, 500, 40}, RGB(0, 255, 0)), 0) << "the transparent colour is gone";
    second.setBitmapId(4712, zeva::ui::kResourceModule, RGB(0, 255, 0));
    EXPECT_EQ(second.getBitmapId(), 4712u);
    host.DestroyWindow();
}

} // namespace
