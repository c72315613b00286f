// The freeform dialog beside the prompts of "ZEVA_MWA" (its ranges, its build button,
// the values it leaves) and the surface-resolution dialog with its polygon previews.
#include "RoofCommandTestSupport.h"
#include "ZevaBaseDb/QzDbFreeformData.h"
#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaRoofUi/JnUiDormexDialogManager.h"
#include "ZevaRoofUi/JnUiMWAModeless.h"
#include "ZevaRoofUi/JnUiResolutionDlg.h"
#include "kvcore/KvEdFrame.h"
#include "kvui/UiDriver.h"
#include "mfcx/gdi.h"

namespace {

using FreeformDialogTest = roofuitest::RoofCommandTest;

TEST_F(FreeformDialogTest, WidthAndHeightMustBeAboveZeroAndAtMostAMillion) {
    QzLineToSolidData record;
    record.mWidth = 0.25;
    record.mHeight = 1.0;
    {
        JnUiMWAModeless dialog(&record);
        ASSERT_TRUE(dialog.Create(1005, kvedGetKorvFrame()));
        EXPECT_EQ(dialog.GetDlgItem(JnUiMWAModeless::kBuild) != nullptr, true) << "the build button";
        struct Case {
            unsigned field;
            const wchar_t* text;
            bool accepted;
            double width, height;
        } cases[] = {
            {JnUiMWAModeless::kWidth, L"0", false, 0.25, 1.0},
            {JnUiMWAModeless::kWidth, L"1000000.001", false, 0.25, 1.0},
            {JnUiMWAModeless::kWidth, L"1000000", true, 1000000.0, 1.0},
            {JnUiMWAModeless::kHeight, L"-2", false, 1000000.0, 1.0},
            {JnUiMWAModeless::kHeight, L"0.75", true, 1000000.0, 0.75},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(kv::toUtf8(c.text));
            // A refusal tells the user (the field's own check may tell again when the focus
            // comes back to it).
            int boxes = 0;
            if (!c.accepted)
                for (int k = 0; k < 2; ++k)
                    ui().expectMessageBox([&](const kvui::MessageBoxRequest&) {
                        ++boxes;
                        return IDOK;
                    });
            dialog.SetDlgItemText(static_cast<int>(c.field), c.text);
            dialog.childWasChanged(dialog.getProperty(c.field), 0);
            ui().clearHandlers();
            EXPECT_EQ(boxes > 0, !c.accepted);
            EXPECT_DOUBLE_EQ(record.mWidth, c.width);
            EXPECT_DOUBLE_EQ(record.mHeight, c.height);
        }
    }
    QzLineToSolidData stored;
    JnUiDormexDialogManager::instance().loadFreeformDefaults(stored);
    EXPECT_DOUBLE_EQ(stored.mWidth, 1000000.0) << "the dialog stores its last values when it goes";
    EXPECT_DOUBLE_EQ(stored.mHeight, 0.75);
}

TEST_F(FreeformDialogTest, TheBuildButtonMakesOneBodyAndEndsTheCommand) {
    const KvDbObjectId line = addLine(KvGePoint3d(0, 0, 0), KvGePoint3d(5, 0, 0));
    QzLineToSolidData seed;
    seed.mWidth = 0.4;
    seed.mHeight = 0.3;
    JnUiDormexDialogManager::instance().saveFreeformDefaults(seed);
    const size_t before = objectsOf<QelDbMassElem>().size();
    run("ZEVA_MWA\n" + pick(line) + "@window \"Freiformdach\" { set 2136 \"0.6\"; click 2129 }\n");
    EXPECT_EQ(objectsOf<QelDbMassElem>().size(), before + 1) << kv::toUtf8(transcript());
    EXPECT_EQ(count(roofText(1013)), 0) << "no further prompt";
    EXPECT_EQ(ui().findWindow(L"Freiformdach"), nullptr) << "the dialog is gone";
    QzLineToSolidData stored;
    JnUiDormexDialogManager::instance().loadFreeformDefaults(stored);
    EXPECT_NEAR(stored.mWidth, 0.4, 1e-9);
    EXPECT_NEAR(stored.mHeight, 0.6, 1e-9);
}

// A polygon preview of the given pixel size, on the main window.
struct PolyOnFrame {
    CPoly poly;
    PolyOnFrame(int w, int h, int n) {
        EXPECT_TRUE(poly.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, w, h), kvedGetKorvFrame(), 1090));
        poly.setCount(n);
    }
    std::vector<std::pair<int, int>> points() const {
        std::vector<std::pair<int, int>> out;
        for (int i = 0; i <= poly.count(); ++i) out.emplace_back(poly.points()[i].x, poly.points()[i].y);
        return out;
    }
};

TEST(CPolyTest, PointsAreInscribedTopCentredAndDrawnWhiteOnBlack) {
    using P = std::vector<std::pair<int, int>>;
    PolyOnFrame square(100, 100, 8);
    EXPECT_EQ(square.points(),
              (P{{50, 1}, {15, 15}, {1, 49}, {15, 84}, {49, 99}, {84, 84}, {99, 50}, {84, 15}, {50, 1}}));
    PolyOnFrame wide(120, 80, 6);
    EXPECT_EQ(wide.points(), (P{{60, 1}, {26, 20}, {26, 59}, {59, 79}, {93, 59}, {93, 20}, {60, 1}}));
    wide.poly.setCount(1000);
    EXPECT_EQ(wide.poly.count(), 256) << "capped at 256 sides";
    wide.poly.setCount(-1);
    EXPECT_EQ(wide.poly.count(), 6) << "a negative count draws a hexagon";

    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, 100, 100);
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 100, 100, RGB(255, 0, 0));
    square.poly.paint(dc);
    EXPECT_EQ(dc.GetPixel(50, 1) & 0xFFFFFF, RGB(255, 255, 255)) << "the top vertex";
    EXPECT_EQ(dc.GetPixel(1, 49) & 0xFFFFFF, RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(50, 50) & 0xFFFFFF, RGB(0, 0, 0)) << "black inside";
    EXPECT_EQ(dc.GetPixel(99, 99) & 0xFFFFFF, RGB(0, 0, 0)) << "black in the corner";
    dc.SelectObject(old);
}

TEST(ResolutionScrollTest, RequestsMoveByOneOrByPagesWithinThreeTo256) {
    struct Case {
        UINT code;
        int from, thumb, to;
    } cases[] = {{SB_LINELEFT, 3, 0, 3},      {SB_LINELEFT, 4, 0, 3},      {SB_LINERIGHT, 256, 0, 256},
                 {SB_LINERIGHT, 255, 0, 256}, {SB_PAGELEFT, 40, 0, 15},    {SB_PAGELEFT, 28, 0, 28},
                 {SB_LEFT, 29, 0, 4},         {SB_PAGERIGHT, 230, 0, 255}, {SB_PAGERIGHT, 231, 0, 231},
                 {SB_RIGHT, 100, 0, 125},     {SB_THUMBTRACK, 10, 77, 77}, {SB_THUMBPOSITION, 10, 99, 99},
                 {SB_ENDSCROLL, 50, 9, 50}};
    for (const Case& c : cases)
        EXPECT_EQ(JnUiResolutionDlg::scrolledPosition(c.code, c.from, c.thumb), c.to) << c.code << " from " << c.from;
}

using ResolutionDialogTest = roofuitest::RoofCommandTest;

TEST_F(ResolutionDialogTest, StoredValuesAreClampedFieldsDriveBarAndPolygonEscapeCancelsReturnConfirms) {
    JnUiDormexDialogManager::instance().saveSurftabDefaults(0, 1000);
    roofuitest::setSurftab(L"surftab1", 9);
    roofuitest::setSurftab(L"surftab2", 11);
    int path = 0, profile = 0, bar = 0, sides = 0;
    ui().expectDialog({L"ZevaRoofUi", 1007}, [&](kvui::DialogDriver& d) {
        path = ::GetScrollPos(d.control(JnUiResolutionDlg::kPathScrollBar), SB_CTL);
        profile = ::GetScrollPos(d.control(JnUiResolutionDlg::kProfileScrollBar), SB_CTL);
        d.setText(JnUiResolutionDlg::kPathResolution, L"8");
        bar = ::GetScrollPos(d.control(JnUiResolutionDlg::kPathScrollBar), SB_CTL);
        auto* dialog = dynamic_cast<JnUiResolutionDlg*>(CWnd::FromHandle(d.window()));
        if (dialog != nullptr) sides = dialog->pathPolygon().count();
        // The profile bar a page to the left.
        ::SendMessageW(d.window(), WM_HSCROLL, MAKEWPARAM(SB_PAGELEFT, 0),
                       reinterpret_cast<LPARAM>(d.control(JnUiResolutionDlg::kProfileScrollBar)));
        EXPECT_EQ(d.text(JnUiResolutionDlg::kProfileResolution), L"231");
        d.key(VK_ESCAPE);
    });
    run("ZEVA_MSA\n");
    EXPECT_EQ(path, 3) << "a stored 0 opens at 3";
    EXPECT_EQ(profile, 256) << "a stored 1000 opens at 256";
    EXPECT_EQ(bar, 8);
    EXPECT_EQ(sides, 8);
    EXPECT_EQ(roofuitest::surftab(L"surftab1"), 9) << "Escape leaves the variables";
    EXPECT_EQ(roofuitest::surftab(L"surftab2"), 11);

    // Return in a field with a valid value confirms the dialog.
    ui().expectDialog({L"ZevaRoofUi", 1007}, [&](kvui::DialogDriver& d) {
        d.setText(JnUiResolutionDlg::kPathResolution, L"12");
        ::SetFocus(d.control(JnUiResolutionDlg::kPathResolution));
        d.key(VK_RETURN);
    });
    run("ZEVA_MSA\n");
    EXPECT_EQ(roofuitest::surftab(L"surftab1"), 12);
    EXPECT_EQ(roofuitest::surftab(L"surftab2"), 256);
}

} // namespace
