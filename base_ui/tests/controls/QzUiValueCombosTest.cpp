// Combo boxes of colours, fonts, sizes and paths: a loaded colour index gets its
// entry, every true-colour choice is reported, only TrueType families (the first
// 500) are listed, a size list follows its style without the display marker, and
// an unlisted path becomes the first item once.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ControlTestSupport.h"
#include "ZevaBaseUi/QzUiColorCombo.h"
#include "ZevaBaseUi/QzUiFontsCombo.h"
#include "ZevaBaseUi/QzUiPathCombo.h"
#include "ZevaBaseUi/QzUiSizesCombo.h"
#include "kvbase/WinPath.h"
#include "kvwin/files.h"
#include "testkit/TempDir.h"

namespace {

std::vector<std::wstring> listedItems(CComboBox& c) {
    std::vector<std::wstring> out;
    for (int i = 0; i < c.GetCount(); ++i) {
        CString t;
        c.GetLBText(i, t);
        out.emplace_back(t.GetString());
    }
    return out;
}

// Sizes of a few ceiling styles; the list shows the sizes of the current style.
class CeilingSizes : public QzUiSizesCombo {
public:
    explicit CeilingSizes(unsigned id) : QzUiSizesCombo(id) {}
    bool initialize() override {
        if (!GetSafeHwnd()) return false;
        ResetContent();
        shown.push_back(std::wstring(mStyleName.GetString()));
        if (mStyleName == L"Decke")
            for (const wchar_t* s : {L"20 cm", L"25 cm"}) AddString(s);
        return true;
    }
    std::vector<std::wstring> shown;
};

class ValueCombosTest : public controltest::ControlFixture {
protected:
    void TearDown() override {
        kvwin::resetFontFamilies();
        ControlFixture::TearDown();
    }
};

TEST_F(ValueCombosTest, ColourCombosListTheirValueAndReportChoices) {
    child(WC_COMBOBOXW, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 1001, 10, 10, 150, 200);
    auto* index = new QzUiColorCombo(1001);
    index->setVal(42);
    bind(index);
    ASSERT_GE(index->GetCurSel(), 0);
    CString shown;
    index->GetLBText(index->GetCurSel(), shown);
    EXPECT_EQ(std::wstring(shown.GetString()), L"Farbe 42") << "a loaded index gets its own entry";
    const auto listed = listedItems(*index);
    EXPECT_EQ(listed.front(), L"VonLayer");
    EXPECT_EQ(std::count(listed.begin(), listed.end(), L"VonBlock"), 1);
    const int red = index->FindItemByColorIndex(1);
    ASSERT_TRUE(controltest::selectItem(index->GetSafeHwnd(), red));
    EXPECT_EQ(index->getVal(), 1);
    ASSERT_EQ(mRoot.changed.size(), 1u);
    EXPECT_EQ(mRoot.changed[0], std::make_pair(1001u, 0u));

    child(WC_COMBOBOXW, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 1002, 10, 40, 150, 200);
    auto* any = new QzUiTrueColorCombo(1002);
    KvCmColor orange;
    orange.setRGB(255, 128, 0);
    any->setTrueColor(orange);
    bind(any);
    index->GetLBText(index->GetCurSel(), shown);
    CString anyShown;
    any->GetLBText(any->GetCurSel(), anyShown);
    EXPECT_EQ(std::wstring(anyShown.GetString()), L"255,128,0");
    // The same colour chosen twice is reported twice.
    mRoot.changed.clear();
    const int at = any->FindItemByColor(orange);
    ASSERT_TRUE(controltest::selectItem(any->GetSafeHwnd(), at));
    ASSERT_TRUE(controltest::selectItem(any->GetSafeHwnd(), at));
    EXPECT_EQ(mRoot.changed.size(), 2u);
    EXPECT_TRUE(any->getTrueColor() == orange);
    EXPECT_EQ(any->getVal(), 0);

    // The tooltip texts come from the combo box whose list is open (a new helper
    // starts with none open, so these come first).
    QzUiTrueColorComboHelper trueTips(nullptr);
    QzUiColorComboHelper indexTips(nullptr);
    EXPECT_TRUE(trueTips.GetEditText().IsEmpty());
    any->ShowDropDown(TRUE);
    ::SendMessageW(mRoot.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(1002, CBN_DROPDOWN),
                   reinterpret_cast<LPARAM>(any->GetSafeHwnd()));
    EXPECT_TRUE(any->dropped()) << "the host combo box's own drop-down handling ran too";
    EXPECT_EQ(std::wstring(trueTips.GetEditText().GetString()), L"255,128,0");
    EXPECT_EQ(std::wstring(trueTips.GetItemText(at).GetString()), L"255,128,0");
    EXPECT_TRUE(indexTips.GetEditText().IsEmpty()) << "the open list is no palette-index combo box";
    EXPECT_GT(trueTips.GetListItemSpacer(0), 2);
    any->ShowDropDown(FALSE);
    ::SendMessageW(mRoot.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(1002, CBN_CLOSEUP),
                   reinterpret_cast<LPARAM>(any->GetSafeHwnd()));
    EXPECT_FALSE(any->dropped());
}

TEST_F(ValueCombosTest, OnlyTrueTypeFamiliesAreListedAndAtMostFiveHundred) {
    std::vector<kvwin::FontFamily> families;
    families.push_back({L"Raster", RASTER_FONTTYPE, ANSI_CHARSET});
    for (int i = 0; i < 600; ++i)
        families.push_back({L"Schrift " + std::to_wstring(i), TRUETYPE_FONTTYPE, ANSI_CHARSET});
    kvwin::setFontFamilies(families);
    child(WC_COMBOBOXW, CBS_DROPDOWN | CBS_HASSTRINGS, 1001, 10, 10, 150, 200);
    auto* fonts = new QzUiFontsCombo(1001);
    fonts->setVal(CString(L"schrift 49"));
    bind(fonts);
    ASSERT_EQ(fonts->GetCount(), 500);
    const auto listed = listedItems(*fonts);
    EXPECT_EQ(listed.front(), L"Schrift 0");
    EXPECT_EQ(listed.back(), L"Schrift 499");
    CString text;
    fonts->GetWindowText(text);
    EXPECT_EQ(std::wstring(text.GetString()), L"Schrift 49")
        << "loading selects the first item beginning with the value";
    ASSERT_TRUE(save());
    EXPECT_EQ(std::wstring(fonts->getVal().GetString()), L"Schrift 49");

    // A system without TrueType faces lists nothing.
    kvwin::setFontFamilies({{L"System", RASTER_FONTTYPE, ANSI_CHARSET}, {L"Modern", 0, OEM_CHARSET}});
    EXPECT_TRUE(fonts->initialize());
    EXPECT_EQ(fonts->GetCount(), 0);
}

TEST_F(ValueCombosTest, SizesFollowTheirStyleWithoutTheDisplayMarker) {
    child(WC_COMBOBOXW, CBS_DROPDOWN | CBS_HASSTRINGS, 1001, 10, 10, 150, 200);
    auto* sizes = new CeilingSizes(1001);
    bind(sizes);
    EXPECT_TRUE(sizes->shown.empty()) << "the first exchange only binds";
    sizes->setStyle(QelRmCString(L"[x]Decke"));
    EXPECT_EQ(std::wstring(sizes->getStyle().GetString()), L"Decke");
    EXPECT_EQ(listedItems(*sizes), (std::vector<std::wstring>{L"20 cm", L"25 cm"}));
    sizes->setVal(CString(L"25"));
    ASSERT_TRUE(mRoot.UpdateData(FALSE));
    EXPECT_EQ(sizes->GetCurSel(), 1);
    EXPECT_FALSE(sizes->haveCustomSize());
    sizes->setCustomSize(true);
    EXPECT_TRUE(sizes->haveCustomSize());
}

TEST_F(ValueCombosTest, AnUnlistedPathBecomesTheFirstItemOnce) {
    child(WC_COMBOBOXW, CBS_DROPDOWN | CBS_HASSTRINGS, 1001, 10, 10, 250, 200);
    auto* paths = new QzUiPathCombo(1001);
    paths->setVal(CString(L"C:\\Projekte\\Haus.dwg"));
    EXPECT_TRUE(paths->initialize());
    EXPECT_EQ(paths->getOldVal(), paths->getVal());
    bind(paths);
    paths->InsertString(-1, L"C:\\Projekte\\Alt.dwg");
    EXPECT_EQ(listedItems(*paths).front(), L"C:\\Projekte\\Haus.dwg");
    paths->setVal(CString(L"c:\\projekte\\HAUS.dwg"));
    ASSERT_TRUE(mRoot.UpdateData(FALSE));
    EXPECT_EQ(paths->GetCount(), 2) << "found again ignoring case";
    EXPECT_EQ(paths->GetCurSel(), 0);
    // Choosing the other path is reported; the value follows the item.
    ASSERT_TRUE(controltest::selectItem(paths->GetSafeHwnd(), 1));
    EXPECT_EQ(std::wstring(paths->getVal().GetString()), L"C:\\Projekte\\Alt.dwg");
    ASSERT_FALSE(mRoot.changed.empty());
    EXPECT_EQ(mRoot.changed.back(), std::make_pair(1001u, 0u));
}

TEST(ReadableFile, FilesThatOpenForSharedReadingOnly) {
    testkit::TempDir dir{"readable"};
    std::ofstream(dir.native("plan.dwg")) << "x";
    EXPECT_TRUE(isReadableFile(dir.file("plan.dwg").c_str()));
    EXPECT_FALSE(isReadableFile(dir.file("missing.dwg").c_str()));
    EXPECT_FALSE(isReadableFile(kv::WinPath::toWindows(dir.path).c_str()));
    HANDLE held = CreateFileW(dir.file("plan.dwg").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(isReadableFile(dir.file("plan.dwg").c_str())) << "held without shared reading";
    CloseHandle(held);
}

} // namespace
