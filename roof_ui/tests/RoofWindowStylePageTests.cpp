// The style page of the roof-window sheet: standard sizes checked against the shape, the
// dimensions grid, writing a style into the drawing, the shape list, the shape group's profiles
// and the question before edits of a style are left.
#include <functional>
#include <iterator>

#include "RoofWindowSheetTestSupport.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiCatalogGroup.h"
#include "ZevaBaseUi/QzUiEnumCombo.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "ZevaRoofDb/JnDbRoofWindowManager.h"
#include "ZevaRoofUi/JnUiRWPreviewGroup.h"
#include "ZevaRoofUi/JnUiRWPropertySheet.h"
#include "ZevaRoofUi/JnUiRWStylePage.h"
#include "qelarch/QelOpenShape.h"
#include "testkit/WindowPixels.h"

namespace {

using roofuitest::baseUiText;
using roofuitest::roofUiText;
using roofuitest::sizeOf;

class RoofWindowStylePageTest : public roofuitest::RoofWindowDialogTest {
protected:
    static QzDbFillingStyleData styleOf(int shape, std::initializer_list<QzSizeData> sizes) {
        QzDbFillingStyleData s;
        s.shape = shape;
        for (const QzSizeData& z : sizes) s.standardSizes.Add(z);
        return s;
    }
    void run(JnUiRWPropertySheet& sheet, const std::function<void(kvui::DialogDriver&)>& body) {
        runSheet(sheet, body);
    }
    static JnUiRWStylePage* page(JnUiRWPropertySheet& sheet) {
        return dynamic_cast<JnUiRWStylePage*>(sheet.getProperty(JnUiRWPropertySheet::kStylePage));
    }
    JnDbRoofWindowData record() {
        JnDbRoofWindowData d;
        d.setStyleId(standardStyle());
        d.setWidth(780);
        d.setHeight(1400);
        d.setParapetDist(900); // inside the open range, so the main page can be left
        return d;
    }
};

TEST_F(RoofWindowStylePageTest, SizesThatDoNotFitTheShapeAreDroppedOrGetHalfTheHeightAsRise) {
    const struct {
        int shape;
        QzSizeData in;
        bool kept;
        double rise;
    } cases[] = {{3, sizeOf(1000, 800), false, 0},        {3, sizeOf(800, 1000), true, 0},
                 {2, sizeOf(1000, 499), false, 0},        {2, sizeOf(1000, 500), true, 0},
                 {5, sizeOf(1000, 1200, 0), true, 600},   {5, sizeOf(1000, 1200, 1200), true, 600},
                 {5, sizeOf(1000, 1200, 1300), false, 0}, {5, sizeOf(1000, 1200, 250), true, 250},
                 {0, sizeOf(1000, 200, 900), true, 900}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "shape " << c.shape << " " << c.in.width << "x" << c.in.height << " rise "
                                        << c.in.rise);
        QzDbFillingStyleData style = styleOf(c.shape, {c.in, sizeOf(2000, 2400, 800)});
        const bool changed = JnUiRWStylePage::validateSizes(style);
        ASSERT_EQ(style.standardSizes.GetSize(), c.kept ? 2 : 1);
        EXPECT_EQ(changed, !c.kept || c.rise != c.in.rise);
        if (c.kept) {
            EXPECT_DOUBLE_EQ(style.standardSizes[0].rise, c.rise);
        }
    }

    QzDbFillingStyleData none = styleOf(3, {sizeOf(1000, 800), sizeOf(1200, 900)});
    EXPECT_TRUE(JnUiRWStylePage::validateSizes(none));
    ASSERT_EQ(none.standardSizes.GetSize(), 1) << "exactly one size takes the place of the dropped ones";
    EXPECT_EQ(none.standardSizes[0], sizeOf(1100, 1100, 0)) << "nothing stored: the shipped defaults";
}

TEST_F(RoofWindowStylePageTest, TheDimensionsGridTakesZeroAndRefusesNegativeValues) {
    CWnd parent;
    parent.Attach(CreateWindowExW(0, L"STATIC", L"Page", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr));
    JnUiRWStyleGrid grid(JnUiRWStylePage::kGrid);
    QzDbFillingStyleData style;
    style.frameWidth = 60;
    style.frameDepth = 90;
    style.styleLength1 = 8;
    style.styleLength2 = 45;
    style.styleLength3 = 30;
    grid.setVal(style);
    grid.updateGridFromValue();
    ASSERT_EQ(grid.rows(), 6);
    const wchar_t* shown[] = {L"60", L"90", L"30", L"45", L"8"};
    for (int row = 1; row <= 5; ++row) {
        EXPECT_EQ(grid.itemText(QzCellID(row, 1)), CString(shown[row - 1])) << row;
        EXPECT_EQ(grid.itemText(QzCellID(row, 0)), CString(roofUiText(1859u + static_cast<unsigned>(row)).c_str()));
    }
    const auto type = [&](int row, const wchar_t* text) { return typeInto(grid, parent, row, 1, text); };
    EXPECT_TRUE(type(5, L"0"));
    EXPECT_DOUBLE_EQ(grid.getVal().styleLength1, 0);
    EXPECT_FALSE(type(1, L"-1"));
    EXPECT_DOUBLE_EQ(grid.getVal().frameWidth, 60);
    parent.DestroyWindow();
}

TEST_F(RoofWindowStylePageTest, WritingAnUnknownNameCreatesAStyleThatReadsBack) {
    QzDbFillingStyleData style = styleOf(5, {sizeOf(1000, 1200, 600), sizeOf(780, 1400, 300)});
    style.styleName = L"Loft";
    style.description = L"loft window";
    style.frameWidth = 60;
    style.frameDepth = 90;
    style.windowType = 15;
    ASSERT_TRUE(QelDictWindowStyle(db).getAt(L"Loft").isNull());
    ASSERT_TRUE(JnUiRWStylePage::writeStyle(style));
    ASSERT_FALSE(QelDictWindowStyle(db).getAt(L"Loft").isNull());
    QzDbFillingStyleData back;
    back.styleName = L"Loft";
    ASSERT_TRUE(JnDbRoofWindowManager::instance().getWindowStyleData(back));
    EXPECT_EQ(back.shape, 5);
    EXPECT_EQ(back.windowType, 15) << "the last window type is kept";
    EXPECT_DOUBLE_EQ(back.frameWidth, 60);
    EXPECT_DOUBLE_EQ(back.frameDepth, 90);
    EXPECT_EQ(std::wstring(back.description.GetString()), L"loft window");
    ASSERT_EQ(back.standardSizes.GetSize(), 2);
    EXPECT_EQ(back.standardSizes[1], sizeOf(780, 1400, 300));

    QzDbFillingStyleData unnamed;
    EXPECT_FALSE(JnUiRWStylePage::writeStyle(unnamed));
}

// As the user sees the sheet: the preview moved onto the sheet shows over its frame, and the
// controls of the style page's groups "Fensterstil" and "Form" show through their group boxes.
TEST_F(RoofWindowStylePageTest, ThePreviewAndTheGroupedControlsShowInTheSheetsPicture) {
    JnUiRWPropertySheet sheet(nullptr, 0);
    sheet.setData(record(), QzDbMaterialData());
    run(sheet, [&](kvui::DialogDriver& dlg) {
        ASSERT_TRUE(dlg.page(1));
        HWND preview = ::GetDlgItem(sheet.GetSafeHwnd(), JnUiRWPreviewWnd::kControlId);
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(::GetWindow(sheet.GetSafeHwnd(), GW_CHILD), preview) << "moved last onto the sheet: at the top";
        EXPECT_EQ(testkit::coveredPixels(sheet.GetSafeHwnd(), preview), 0);
        const std::vector<HWND> grouped = testkit::groupedControls(sheet.GetActivePage()->GetSafeHwnd());
        ASSERT_GE(grouped.size(), 4u);
        for (HWND c : grouped) EXPECT_EQ(testkit::coveredPixels(sheet.GetSafeHwnd(), c), 0) << ::GetDlgCtrlID(c);
    });
}

TEST_F(RoofWindowStylePageTest, AStoredCustomShapeShowsAsTheRectangleAndAProfileTheDrawingLacksIsNone) {
    const KvDbObjectId custom = addStyle(L"Custom", 0, {});
    {
        QelDbWindowStyle* s = nullptr;
        ASSERT_EQ(kvdbOpenObject(s, custom, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(s->setShapeType(13), Korv::eOk);
        s->close();
    }
    JnUiRWPropertySheet sheet(nullptr, 0);
    JnDbRoofWindowData d = record();
    d.setStyleId(custom);
    sheet.setData(d, QzDbMaterialData());
    run(sheet, [&](kvui::DialogDriver& dlg) {
        ASSERT_TRUE(dlg.page(1));
        int shape = -1, type = -1;
        ASSERT_TRUE(sheet.getShapeAndWindowType(shape, type));
        EXPECT_EQ(shape, 0);

        auto* group = dynamic_cast<JnUiShapeGroup*>(sheet.getProperty(JnUiRWStylePage::kShapeGroup));
        group->setProfile(L"Nowhere");
        QzDbFillingStyleData style;
        page(sheet)->getStyleData(style);
        EXPECT_EQ(style.shape, 0);
        EXPECT_TRUE(style.profileId.isNull());
        EXPECT_EQ(std::wstring(style.styleName.GetString()), L"Custom");
    });
}

// The standard shapes the page offers, as the user sees them in the shape list: each row's text
// and the shape code a style chosen with it takes (all texts of the roof database module but the
// pointed gable's, which is the roof plug-in's own).
TEST_F(RoofWindowStylePageTest, TheShapeListOffersTheThirteenStandardShapesEachGivingItsCode) {
    const struct {
        const wchar_t* module;
        unsigned text;
        int shape;
    } rows[] = {{L"ZevaRoofDb", 5101, 0}, {L"ZevaRoofDb", 5108, 1},  {L"ZevaRoofDb", 5097, 2},
                {L"ZevaRoofDb", 5098, 3}, {L"ZevaRoofDb", 5099, 4},  {L"ZevaRoofDb", 5100, 5},
                {L"ZevaRoofDb", 5109, 6}, {L"ZevaRoofDb", 5102, 7},  {L"ZevaRoofDb", 5103, 8},
                {L"ZevaRoofDb", 5104, 9}, {L"ZevaRoofUi", 5038, 10}, {L"ZevaRoofDb", 5106, 11},
                {L"ZevaRoofDb", 5107, 12}};
    JnUiRWPropertySheet sheet(nullptr, 0);
    sheet.setData(record(), QzDbMaterialData());
    run(sheet, [&](kvui::DialogDriver& dlg) {
        ASSERT_TRUE(dlg.page(1));
        HWND list = dlg.control(static_cast<int>(JnUiRWStylePage::kShapeCombo));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(::SendMessageW(list, CB_GETCOUNT, 0, 0), static_cast<LRESULT>(std::size(rows)));
        for (size_t i = 0; i < std::size(rows); ++i) {
            const std::wstring text = testkit::moduleText(rows[i].module, rows[i].text);
            SCOPED_TRACE(testing::Message() << "row " << i << ", text " << rows[i].text);
            wchar_t shown[128] = {0};
            ::SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(shown));
            EXPECT_EQ(std::wstring(shown), text);
            dlg.combo(static_cast<int>(JnUiRWStylePage::kShapeCombo)).select(text);
            QzDbFillingStyleData style;
            page(sheet)->getStyleData(style);
            EXPECT_EQ(style.shape, rows[i].shape);
        }
    });
}

TEST_F(RoofWindowStylePageTest, TheProfileChoiceNeedsProfilesAndStartsOnTheStandardShape) {
    for (const bool withProfiles : {false, true}) {
        SCOPED_TRACE(withProfiles);
        if (withProfiles) {
            addProfile(L"Arch", 900, 1300);
            addProfile(L"Bow", 700, 900);
        }
        JnUiRWPropertySheet sheet(nullptr, 0);
        sheet.setData(record(), QzDbMaterialData());
        run(sheet, [&](kvui::DialogDriver& dlg) {
            ASSERT_TRUE(dlg.page(1));
            auto* group = dynamic_cast<JnUiShapeGroup*>(sheet.getProperty(JnUiRWStylePage::kShapeGroup));
            ASSERT_TRUE(group->initialize());
            const auto isEnabled = [&](unsigned id) {
                auto* w = dynamic_cast<CWnd*>(sheet.getProperty(id));
                return w != nullptr && w->GetSafeHwnd() && ::IsWindowEnabled(w->GetSafeHwnd());
            };
            EXPECT_EQ(isEnabled(JnUiRWStylePage::kProfileRadio), withProfiles);
            EXPECT_FALSE(group->usesProfile()) << "the standard shape stays active";
            EXPECT_TRUE(isEnabled(JnUiRWStylePage::kShapeCombo));
            if (withProfiles) {
                EXPECT_FALSE(isEnabled(JnUiRWStylePage::kProfileCombo));
                EXPECT_FALSE(group->profileName().IsEmpty()) << "a profile is preselected";
            }
        });
    }
}

TEST_F(RoofWindowStylePageTest, ChoosingAnotherStyleAfterAnEditAnsweredYesSavesUnderThePreviousName) {
    addStyle(L"Before", 0, {sizeOf(800, 1000)});
    addStyle(L"After", 0, {});
    JnUiRWPropertySheet sheet(nullptr, 0);
    sheet.setData(record(), QzDbMaterialData());
    run(sheet, [&](kvui::DialogDriver& dlg) {
        ASSERT_TRUE(dlg.page(1));
        sheet.selectStyle(L"Before");
        auto* types =
            dynamic_cast<QzUiEnumCombo<QelArch::WindowType>*>(sheet.getProperty(JnUiRWStylePage::kWindowType));
        types->setVal(static_cast<QelArch::WindowType>(9));
        page(sheet)->setModified(true);
        auto* catalog = dynamic_cast<QzUiCatalogGroup*>(sheet.getProperty(JnUiRWStylePage::kCatalog));
        // The user's choice in the list: the previous name stays the combo's old value.
        catalog->combo()->setVal(L"After");
        int asked = 0;
        ui().expectMessageBox([&](const kvui::MessageBoxRequest& r) {
            ++asked;
            EXPECT_EQ(r.caption, roofUiText(5046));
            return IDYES;
        });
        page(sheet)->childWasChanged(catalog, QzUiCatalogGroup::kSelectionChanged);
        EXPECT_EQ(asked, 1);
        EXPECT_FALSE(page(sheet)->isModified());
    });
    QzDbFillingStyleData before;
    before.styleName = L"Before";
    ASSERT_TRUE(JnDbRoofWindowManager::instance().getWindowStyleData(before));
    EXPECT_EQ(before.windowType, 9) << "the edit went into the style that was shown";
    QzDbFillingStyleData after;
    after.styleName = L"After";
    ASSERT_TRUE(JnDbRoofWindowManager::instance().getWindowStyleData(after));
    EXPECT_NE(after.windowType, 9);
}

} // namespace
