// The standard sizes of roof windows: the size selector's entries and custom entry, and the
// sizes grid with its row insertion, deletion and value checks. Millimetre drawing, linear
// precision 0.
#include <memory>

#include "RoofWindowSheetTestSupport.h"
#include "ZevaBaseUi/QzUiResources.h"
#include "ZevaRoofUi/JnUiRWSizesCombo.h"
#include "ZevaRoofUi/JnUiSizesDlg.h"
#include "kvbase/strings.h"
#include "kvui/UiDriver.h"
#include "kvwin/controls.h"
#include "qelarch/QelAssemblyStyleDicts.h"
#include "qelarch/QelDbOpeningStyles.h"

namespace {

using roofuitest::sizeOf;
using roofuitest::roofUiText;
using roofuitest::baseUiText;
QzSizeData size(double w, double h, double rise = 0.0) { return sizeOf(w, h, rise); }

class RoofWindowSizesTest : public roofuitest::RoofWindowDialogTest {
protected:
    void SetUp() override {
        RoofWindowDialogTest::SetUp();
        mParent.Attach(
            CreateWindowExW(0, L"STATIC", L"Page", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr));
    }
    void TearDown() override {
        mCombo.reset();
        mParent.DestroyWindow();
        RoofWindowDialogTest::TearDown();
    }

    JnUiRWSizesCombo& combo() {
        if (!mCombo) {
            mCombo = std::make_unique<JnUiRWSizesCombo>(1029);
            const HWND window = CreateWindowExW(0, WC_COMBOBOXW, L"", WS_CHILD | CBS_DROPDOWNLIST | CBS_HASSTRINGS, 0,
                                                0, 200, 200, mParent.GetSafeHwnd(),
                                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(1029)), nullptr, nullptr);
            EXPECT_TRUE(mCombo->SubclassWindow(window));
        }
        return *mCombo;
    }
    std::vector<std::wstring> entries() {
        std::vector<std::wstring> out;
        for (int i = 0; i < combo().GetCount(); ++i) {
            CString t;
            combo().GetLBText(i, t);
            out.emplace_back(t.GetString());
        }
        return out;
    }
    std::wstring bound() { return combo().getVal().GetString(); }

    CWnd mParent;
    std::unique_ptr<JnUiRWSizesCombo> mCombo;
};

TEST_F(RoofWindowSizesTest, TheTextsShowTheRiseOnlyForShapesWithARise) {
    addStyle(L"Arched", 5, {size(1010, 2010, 250)});
    addStyle(L"Plain", 0, {size(1010, 2010, 250)});
    combo().setStyle(L"Arched");
    const QzSizeData s = size(1010, 2010, 250);
    const std::wstring riseText = L"1010 x 2010 " + roofUiText(1857) + L": 250";
    EXPECT_EQ(std::wstring(combo().sizeText(s).GetString()), riseText);
    EXPECT_EQ(std::wstring(JnUiRWSizesCombo::sizeKey(s).GetString()), L"1010 x 2010 ");
    EXPECT_EQ(std::wstring(combo().customSizeText(s).GetString()), riseText + L" (" + roofUiText(5025) + L")");
    EXPECT_EQ(entries(), std::vector<std::wstring>{riseText});
    EXPECT_EQ(bound(), riseText) << "a combo never set starts on a standard size";

    combo().setStyle(L"Plain");
    EXPECT_EQ(std::wstring(combo().sizeText(s).GetString()), L"1010 x 2010 ");
}

TEST_F(RoofWindowSizesTest, AStyleWithoutSizesOffersOneCustomEntryFromTheLastUsedSize) {
    addStyle(L"Arched", 5, {});
    combo().setStyle(L"Arched");
    const std::wstring custom = L"1100 x 1100 " + roofUiText(1857) + L": 0 (" + roofUiText(5025) + L")";
    EXPECT_EQ(entries(), std::vector<std::wstring>{custom}) << "nothing stored: the shipped 1100 x 1100, rise 0";
    EXPECT_EQ(bound(), custom);
    EXPECT_TRUE(combo().haveCustomSize());
    combo().setStyle(L"Arched");
    EXPECT_EQ(entries().size(), 1u) << "choosing the style again keeps one entry";

    mCombo.reset();
    storeSize(900, 1400, 120);
    combo().setStyle(L"Arched");
    QzSizeData read;
    ASSERT_EQ(combo().getSelectedSize(read), 0);
    EXPECT_DOUBLE_EQ(read.width, 900);
    EXPECT_DOUBLE_EQ(read.height, 1400);
    EXPECT_DOUBLE_EQ(read.rise, 120);
}

TEST_F(RoofWindowSizesTest, TheSameWidthAndHeightIsFoundAcrossStylesAndAnUnlistedSizeStaysOneCustomEntry) {
    addStyle(L"Own", 5, {});
    addStyle(L"Listed", 5, {size(800, 1200, 100), size(1010, 2010, 400), size(1200, 1400, 300)});
    storeSize(1010, 2010, 250);
    combo().setStyle(L"Own"); // custom 1010 x 2010, rise 250
    combo().setStyle(L"Listed");
    EXPECT_FALSE(combo().haveCustomSize());
    EXPECT_EQ(entries().size(), 3u);
    EXPECT_EQ(bound(), L"1010 x 2010 " + roofUiText(1857) + L": 400") << "the rise differs, the entry is taken";

    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(combo().selectSize(size(700, 900, 50))) << round;
        const auto listed = entries();
        ASSERT_EQ(listed.size(), 4u) << "one custom entry in front of the three standard sizes";
        EXPECT_NE(listed[0].find(roofUiText(5025)), std::wstring::npos);
        EXPECT_EQ(listed[0], bound());
    }
    EXPECT_FALSE(combo().selectSize(size(1200, 1400, 300)));
    EXPECT_EQ(entries().size(), 3u) << "a listed size drops the custom entry";
    QzSizeData read;
    EXPECT_EQ(combo().getSelectedSize(read), 2);
    EXPECT_DOUBLE_EQ(read.rise, 300);

    QzSizeData untouched = size(1, 2, 3);
    combo().getVal() = L"5 x 5 ";
    EXPECT_EQ(combo().getSelectedSize(untouched), -1);
    EXPECT_DOUBLE_EQ(untouched.width, 1);
    EXPECT_DOUBLE_EQ(untouched.height, 2);
    EXPECT_DOUBLE_EQ(untouched.rise, 3);
}

// The sizes grid inside a parent whose exchange it can fail.
class SizesGridTest : public RoofWindowSizesTest {
protected:
    struct Grid : JnUiSizesGrid {
        Grid() : JnUiSizesGrid(JnUiSizesDlg::kGrid) {}
        void userDeletes(int row) {
            setClickDownCell(QzCellID(row, 1));
            OnDeleteRow();
        }
        void userAppends() {
            (void)setCurrentCell(QzCellID(rows() - 1, 1));
            OnInsertRowBelow();
        }
    };
    void show(int shape, std::initializer_list<QzSizeData> sizes) {
        QzDbFillingStyleData style;
        style.shape = shape;
        for (const QzSizeData& s : sizes) style.standardSizes.Add(s);
        grid.setVal(style);
        grid.updateGridFromValue();
    }
    const QzArray<QzSizeData>& list() { return grid.getVal().standardSizes; }
    // Types into the cell and writes it back; the message shown, if any, goes to `message`.
    bool type(int row, int col, const wchar_t* text, std::wstring* message = nullptr) {
        return typeInto(grid, mParent, row, col, text, message);
    }
    Grid grid;
};

TEST_F(SizesGridTest, TheRiseColumnShowsOnlyForShapesWithARiseAndNoProfile) {
    for (int shape = 0; shape <= 14; ++shape) {
        show(shape, {size(1000, 1200, 300)});
        const bool rise = shape == 5 || shape == 6 || shape == 7 || shape == 10;
        EXPECT_EQ(grid.riseColumnShown(), rise) << shape;
        EXPECT_EQ(grid.columns(), rise ? 4 : 3) << shape;
    }
    QzDbFillingStyleData profiled;
    profiled.shape = 5;
    profiled.profileId = db->modelSpaceId(); // any id stands for a custom profile
    grid.setVal(profiled);
    grid.updateGridFromValue();
    EXPECT_FALSE(grid.riseColumnShown());

    show(5, {size(1000, 1200, 300), size(800, 900, 0)});
    ASSERT_EQ(grid.rows(), 3);
    EXPECT_EQ(grid.itemText(QzCellID(0, 1)), CString(roofUiText(1865).c_str()));
    EXPECT_EQ(grid.itemText(QzCellID(0, 2)), CString(roofUiText(1866).c_str()));
    EXPECT_EQ(grid.itemText(QzCellID(0, 3)), CString(roofUiText(1867).c_str()));
    EXPECT_EQ(grid.itemText(QzCellID(2, 0)), CString(L"2"));
    EXPECT_EQ(grid.itemText(QzCellID(1, 1)), CString(L"1200")) << "height first";
    EXPECT_EQ(grid.itemText(QzCellID(1, 2)), CString(L"1000"));
    EXPECT_EQ(grid.itemText(QzCellID(1, 3)), CString(L"300"));
}

TEST_F(SizesGridTest, CellsRefuseBadNegativeAndZeroLengthsButAcceptAZeroRise) {
    show(5, {size(1000, 1200, 300)});
    const struct {
        int col;
        const wchar_t* text;
        bool accepted;
        unsigned message; // of the framework, 0 for none
    } cases[] = {{1, L"abc", false, 0}, {2, L"-5", false, 10407}, {1, L"0", false, 10406}, {2, L"0", false, 10406},
                 {3, L"0", true, 0},    {1, L"1300", true, 0},    {2, L"900", true, 0},    {3, L"-1", false, 10407}};
    for (const auto& c : cases) {
        std::wstring message;
        EXPECT_EQ(type(1, c.col, c.text, &message), c.accepted) << c.col << " " << kv::toUtf8(c.text);
        if (c.message != 0) {
            EXPECT_EQ(message, baseUiText(c.message)) << kv::toUtf8(c.text);
        }
        if (!c.accepted) {
            EXPECT_FALSE(message.empty()) << "a refusal shows its message";
        }
    }
    EXPECT_DOUBLE_EQ(list()[0].height, 1300);
    EXPECT_DOUBLE_EQ(list()[0].width, 900);
    EXPECT_DOUBLE_EQ(list()[0].rise, 0);
}

TEST_F(SizesGridTest, NewRowsStartFromTheStoredSizeThenCopyTheLastAndDeletingTheOnlyRowEmptiesTheList) {
    show(5, {});
    grid.userAppends();
    ASSERT_EQ(list().GetSize(), 1);
    EXPECT_EQ(list()[0], size(1100, 1100, 0)) << "nothing stored: the shipped defaults";

    storeSize(700, 900, 40);
    show(5, {});
    grid.userAppends();
    ASSERT_EQ(list().GetSize(), 1);
    EXPECT_EQ(list()[0], size(700, 900, 40));
    EXPECT_EQ(grid.rows(), 2);
    EXPECT_TRUE(type(1, 2, L"750"));
    grid.userAppends();
    ASSERT_EQ(list().GetSize(), 2);
    EXPECT_EQ(list()[1], size(750, 900, 40)) << "a further row copies the last one";
    EXPECT_EQ(grid.itemText(QzCellID(2, 2)), CString(L"750"));

    grid.userDeletes(1);
    ASSERT_EQ(list().GetSize(), 1);
    EXPECT_EQ(list()[0], size(750, 900, 40));
    grid.userDeletes(1);
    EXPECT_EQ(list().GetSize(), 0) << "the deleted size does not come back";
    EXPECT_EQ(grid.rows(), 1);
}

TEST_F(SizesGridTest, TheDialogEditsACopyAndHandsTheSizesBackOnRequest) {
    JnUiSizesDlg dialog;
    EXPECT_EQ(dialog.getHelpId(), 26000u + 10010u);
    QzDbFillingStyleData style;
    style.shape = 5;
    style.description = L"kept";
    style.standardSizes.Add(size(1000, 1200, 300));
    ASSERT_TRUE(dialog.setStyleData(style));
    auto* inside = dynamic_cast<JnUiSizesGrid*>(dialog.getProperty(JnUiSizesDlg::kGrid));
    ASSERT_NE(inside, nullptr);
    inside->getVal().standardSizes.Add(size(600, 800, 0));
    EXPECT_EQ(style.standardSizes.GetSize(), 1) << "the caller's record is untouched until asked";
    QzDbFillingStyleData back = style;
    ASSERT_TRUE(dialog.getSizes(back));
    EXPECT_EQ(back.standardSizes.GetSize(), 2);
    EXPECT_EQ(back.description, CString(L"kept"));
}

} // namespace
