// The symbol-line preview on a drawing with two flat styles of base lengths 0.5 and 2: the
// sample line is three times the longest base line (plus one per cent) and spans the window less
// its margins, the window's shape decides whether tall patterns zoom out, and the temporary
// entities never reach the drawing.
#include <gtest/gtest.h>

#include <climits>

#include "ZevaUtilDb/ZevaDbSymLineStyle.h"
#include "ZevaUtilUi/JnUiSLinePreviewWnd.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvwin/user.h"
#include "qeldisplay/QelDispRepManager.h"
#include "UtilUiDrawingTest.h"
#include "testkit/HostFixture.h"

namespace symline_preview_tests {

// A style whose pattern is one dash along its base line of that length.
void addFlatStyle(const wchar_t* name, double length) {
    JnDbSymLineStyleData data;
    data.mName = name;
    KvDbLine dash(KvGePoint3d(0, 0, 0), KvGePoint3d(length / 2, 0, 0));
    data.addPattern(&dash);
    data.setPatBaseLine(KvGePoint3d(0, 0, 0), KvGePoint3d(length, 0, 0));
    KvDbObjectId id;
    ASSERT_TRUE(JnDbSymLineStyleManager::instance()->createStyle(data, id));
}

size_t modelSpaceCount(KvDbDatabase* db) {
    KvArray<KvDbObjectId> ids;
    (void)JnDbSymLineStyleManager::getEntityIds(db->modelSpaceId(), KvDbEntity::desc(), ids);
    return static_cast<size_t>(ids.length());
}

class SymLinePreviewTest : public utilui_testing::UtilUiDrawingTest {
protected:
    void SetUp() override {
        UtilUiDrawingTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db), Korv::eOk);
    }
    void TearDown() override {
        if (preview.GetSafeHwnd()) preview.DestroyWindow();
        HostFixture::TearDown();
    }
    // Shows the preview as a borderless window of that client size and paints it.
    void show(const wchar_t* style, int width, int height) {
        preview.mStyleName = style;
        ASSERT_TRUE(preview.CreateEx(0, L"Static", L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, width, height), nullptr, 0));
        preview.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    // The leftmost and rightmost red pixel of the row.
    void redSpan(int y, int& left, int& right) {
        left = INT_MAX;
        right = INT_MIN;
        RECT client{};
        ::GetClientRect(preview.GetSafeHwnd(), &client);
        HDC dc = ::GetDC(preview.GetSafeHwnd());
        for (int x = 0; x < client.right; ++x)
            if (::GetPixel(dc, x, y) == RGB(255, 0, 0)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        ::ReleaseDC(preview.GetSafeHwnd(), dc);
    }
    JnUiSLinePreviewWnd preview;
};

TEST_F(SymLinePreviewTest, TheShortStyleIsShownOnASampleLineOfTheLongestSpanningTheWindow) {
    addFlatStyle(L"Short", 0.5);
    addFlatStyle(L"Long", 2);
    const size_t before = modelSpaceCount(db);
    show(L"Short", 300, 100);
    const JnUiSLinePreviewWnd::Figures& f = preview.lastPaint();
    EXPECT_TRUE(f.drawn);
    EXPECT_EQ(f.ratio, 3);
    EXPECT_DOUBLE_EQ(f.longest, 2);
    EXPECT_NEAR(f.sampleLength, 6.06, 1e-12);
    EXPECT_NEAR(f.extentLength, 6.06, 1e-12) << "a flat pattern: the sample line sets the scale";
    int left = 0, right = 0;
    redSpan(50, left, right);
    EXPECT_NEAR(right - left, 290, 1) << "the window width less 10 pixels";
    EXPECT_NEAR(left + right, 300, 1) << "centred";
    EXPECT_EQ(modelSpaceCount(db), before) << "the temporary entities stay out of the drawing";
}

TEST_F(SymLinePreviewTest, ShapeAndTinyStylesDecideTheScale) {
    // A pattern as tall as long on a window narrower than high: r = 0, the extent line is the
    // sample line. All base lengths below 0.1: the longest counts as 0.1.
    JnDbSymLineStyleData data;
    data.mName = L"Tall";
    KvDbLine upright(KvGePoint3d(0, 0, 0), KvGePoint3d(0, 0.05, 0));
    data.addPattern(&upright);
    data.setPatBaseLine(KvGePoint3d(0, 0, 0), KvGePoint3d(0.05, 0, 0));
    KvDbObjectId id;
    ASSERT_TRUE(JnDbSymLineStyleManager::instance()->createStyle(data, id));
    show(L"Tall", 50, 200);
    EXPECT_EQ(preview.lastPaint().ratio, 0);
    EXPECT_DOUBLE_EQ(preview.lastPaint().longest, 0.1);
    EXPECT_NEAR(preview.lastPaint().sampleLength, 0.303, 1e-12);
    EXPECT_DOUBLE_EQ(preview.lastPaint().extentLength, preview.lastPaint().sampleLength);
    // The same pattern on a wide window zooms out until its height fits.
    preview.DestroyWindow();
    show(L"Tall", 400, 20);
    EXPECT_EQ(preview.lastPaint().ratio, 20);
    EXPECT_GT(preview.lastPaint().extentLength, preview.lastPaint().sampleLength);
}

TEST(SymLinePreview, StylesWithoutAPositiveBaseLengthGetNoSampleLine) {
    EXPECT_DOUBLE_EQ(JnUiSLinePreviewWnd::sampleLength(0.5, 2), 6.06);
    EXPECT_DOUBLE_EQ(JnUiSLinePreviewWnd::sampleLength(0, 2), 0);
    EXPECT_DOUBLE_EQ(JnUiSLinePreviewWnd::sampleLength(-1, 2), 0);
}

} // namespace symline_preview_tests
