// The preview of the reference-planes dialog: where the lines of the planes lie and how they are
// drawn, and what a double-click between them chooses.
#include <gtest/gtest.h>

#include <functional>

#include "PlanesUiTestSupport.h"
#include "ZevaPlanesUi/JnUiReferencePlanesDlg.h"
#include "kvwin/headless.h"
#include "kvwin/user.h"

namespace {

using Driver = kvui::DialogDriver;

struct PlanesPreviewTest : PlanesUiTest {
    void SetUp() override {
        PlanesUiTest::SetUp();
        newDrawing(); // planes 0.00 (bottom) and 3.00 (top)
    }
    void addPlane(double elevation) {
        Manager* m = manager(KvDb::kForWrite);
        ASSERT_NE(m, nullptr);
        Manager::JnRefPlane p;
        p.elevation = elevation;
        m->addPlane(p);
        m->close();
    }
    void run(const std::function<void(Driver&, JnUiReferencePlanesDlg&, HWND)>& handler) {
        JnUiReferencePlanesDlg dialog(1006, 1026, nullptr);
        ui().expectDialog({L"ZevaPlanesUi", 1006}, [&](Driver& d) {
            HWND preview = GetDlgItem(d.window(), JnUiReferencePlanesDlg::kPreview);
            ASSERT_NE(preview, nullptr);
            handler(d, dialog, preview);
            d.cancel();
        });
        (void)dialog.DoModal();
    }
    // Per pixel row of the picture: how many pixels have the colour.
    static std::vector<int> rows(const kvwin::Image& image, COLORREF color) {
        std::vector<int> count(static_cast<size_t>(image.height));
        for (int y = 0; y < image.height; ++y)
            count[static_cast<size_t>(y)] = image.countColor(RECT{0, y, image.width, y + 1}, color);
        return count;
    }
    // The rows in which most of the width has the colour (the lines).
    static std::vector<int> lineRows(const kvwin::Image& image, COLORREF color, double share) {
        std::vector<int> out;
        const std::vector<int> count = rows(image, color);
        for (int y = 0; y < image.height; ++y)
            if (count[static_cast<size_t>(y)] >= share * image.width) out.push_back(y);
        return out;
    }
    static void doubleClick(HWND preview, int y) {
        SendMessageW(preview, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(10, y));
    }
};

TEST_F(PlanesPreviewTest, DefaultPlanesAreThickRedLinesAndOthersThinBlackAtTheirHeight) {
    addPlane(1.5);
    run([&](Driver&, JnUiReferencePlanesDlg&, HWND preview) {
        const kvwin::Image image = kvwin::snapshot(preview);
        ASSERT_GT(image.height, 40);
        const std::vector<int> red = lineRows(image, RGB(255, 0, 0), 0.8);
        ASSERT_FALSE(red.empty());
        EXPECT_GE(red.back(), image.height - 4) << "the lower line on the lower edge";
        EXPECT_LT(red.front(), image.height / 3) << "the upper line near the top";
        int thick = 0;
        for (int y : red) thick += y < image.height / 3 ? 1 : 0;
        EXPECT_GE(thick, 2) << "red lines are thick";
        // The plane at 1.50 halfway between them, dashed: black over part of the width only.
        const std::vector<int> black = rows(image, RGB(0, 0, 0));
        const int middle = (red.front() + red.back()) / 2;
        int best = 0, at = -1;
        for (int y = 0; y < image.height; ++y)
            if (black[static_cast<size_t>(y)] > best) best = black[static_cast<size_t>(y)], at = y;
        EXPECT_NEAR(at, middle, 3);
        EXPECT_EQ(lineRows(image, RGB(0, 0, 0), 0.8).size(), 1u) << "a thin black line";
    });
}

TEST_F(PlanesPreviewTest, ADoubleClickChoosesTheLinesAboveAndBelow) {
    addPlane(1.5); // rows 0.00, 3.00, 1.50
    run([&](Driver&, JnUiReferencePlanesDlg& dlg, HWND preview) {
        RECT client{};
        GetClientRect(preview, &client);
        const int h = client.bottom;
        doubleClick(preview, h / 3); // between 1.50 and 3.00
        EXPECT_EQ(dlg.topIndex(), 1);
        EXPECT_EQ(dlg.bottomIndex(), 2);
        doubleClick(preview, h * 5 / 6); // between 0.00 and 1.50
        EXPECT_EQ(dlg.topIndex(), 2);
        EXPECT_EQ(dlg.bottomIndex(), 0);
        doubleClick(preview, 1); // above the highest line: both on it
        EXPECT_EQ(dlg.topIndex(), 1);
        EXPECT_EQ(dlg.bottomIndex(), 1);
    });
}

TEST_F(PlanesPreviewTest, PlanesAtOneElevationLieOnTheLowerEdgeAndADoubleClickChoosesNothing) {
    Manager* m = manager(KvDb::kForWrite);
    ASSERT_NE(m, nullptr);
    Manager::JnRefPlane top = m->planeAt(1);
    top.elevation = 0.0;
    m->modPlane(top);
    m->close();
    run([&](Driver&, JnUiReferencePlanesDlg& dlg, HWND preview) {
        const kvwin::Image image = kvwin::snapshot(preview);
        const std::vector<int> red = lineRows(image, RGB(255, 0, 0), 0.8);
        ASSERT_FALSE(red.empty());
        EXPECT_GE(red.front(), image.height - 6);
        RECT client{};
        GetClientRect(preview, &client);
        doubleClick(preview, client.bottom / 2);
        EXPECT_EQ(dlg.topIndex(), 1);
        EXPECT_EQ(dlg.bottomIndex(), 0);
    });
}

} // namespace
