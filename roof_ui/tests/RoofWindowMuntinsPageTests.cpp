// The muntins page of the roof-window Others sheet: top-pane lists by shape and window type,
// generated names and defaults of new blocks, the record going in and out, the controls' rules
// in a live page, the name checks, and a selected row past the end of the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

#include "RoofWindowSheetTestSupport.h"
#include "ZevaBaseDb/QzDbNodeData.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaBaseUi/QzUiEnumCombo.h"
#include "ZevaRoofDb/ZevaDbDispPropsRoofWindowOther.h"
#include "ZevaRoofUi/JnUiRWOthersMuntin.h"
#include "qeldisplay/QelDispComp.h"

namespace {

using roofuitest::roofUiText;

QzDispCompWindowMuntinsBlockData muntins(const wchar_t* name, int mode = 1, int topPane = 0) {
    QzDispCompWindowMuntinsBlockData b(name);
    b.setBlockName(name);
    b.patternMode = mode;
    b.topPanePattern = topPane;
    b.litesCountA = 2;
    b.litesCountB = 3;
    b.topPaneCount = 2;
    b.muntinWidth = 20;
    b.muntinDepth = 30;
    b.muntinRadius = 100;
    return b;
}

JnUiMuntinsBlockArray blocks(std::initializer_list<QzDispCompWindowMuntinsBlockData> list) {
    JnUiMuntinsBlockArray out;
    for (const auto& b : list) out.Add(b);
    return out;
}

// A plain sheet around the page, as the Others sheet holds it; it counts the page's reports.
struct HostSheet : QzUiPropertySheet {
    HostSheet() : QzUiPropertySheet(nullptr, 0, 10006, 3) {}
    void childWasChanged(QzUiAbstractProperty* child, unsigned int) override {
        if (child != nullptr) reported.push_back(child->getId());
    }
    std::vector<unsigned> reported;
};

class RoofWindowMuntinsPageTest : public roofuitest::RoofWindowDialogTest {
protected:
    static JnUiMuntinsGrid& grid(JnUiRWOthersMuntin& page) {
        return *dynamic_cast<JnUiMuntinsGrid*>(page.getProperty(JnUiRWOthersMuntin::kGrid));
    }
    // The page alone in a sheet (plain buttons) that owns it, shown modally while `body` runs;
    // OK at the end.
    std::vector<unsigned> runPage(JnUiRWOthersMuntin* page, const std::function<void(kvui::DialogDriver&)>& body) {
        HostSheet sheet;
        sheet.enableMruAndPreview(false);
        if (sheet.addProperty(page)) sheet.AddPage(page);
        bool ran = false;
        ui().expectDialog({L"ZevaRoofUi", 10011}, [&](kvui::DialogDriver& dlg) {
            ran = true;
            body(dlg);
            dlg.ok();
        });
        (void)sheet.DoModal();
        EXPECT_TRUE(ran) << "the page opened";
        return sheet.reported;
    }
    static void setButton(JnUiRWOthersMuntin& page, unsigned id, int value) {
        auto* b = dynamic_cast<QzUiButton*>(page.getProperty(id));
        ASSERT_NE(b, nullptr);
        b->setVal(value);
        if (b->GetSafeHwnd()) b->SetCheck(value);
    }
    static bool enabled(JnUiRWOthersMuntin& page, unsigned id) {
        CWnd* item = page.GetDlgItem(static_cast<int>(id));
        return item != nullptr && ::IsWindowEnabled(item->GetSafeHwnd());
    }
};

TEST(RoofWindowMuntinsPatternsTest, TopPaneListsFollowShapeAndWindowType) {
    struct Case {
        int shape, windowType;
        std::vector<int> list;
    };
    const std::vector<Case> cases = {
        {4, 1, {0, 1}}, {2, 1, {0, 1, 2, 3, 4}},  {2, 5, {0, 1}}, {5, 1, {0, 1, 4}}, {2, 8, {}},
        {13, 1, {}},    {1, 15, {0, 1, 2, 3, 4}}, {10, 0, {}},    {3, 16, {}},
    };
    for (const Case& c : cases) {
        const QzArray<int> got = JnUiRWOthersMuntin::topPanePatterns(c.shape, c.windowType);
        std::vector<int> list;
        for (INT_PTR i = 0; i < got.GetSize(); ++i) list.push_back(got[i]);
        EXPECT_EQ(list, c.list) << "shape " << c.shape << ", window type " << c.windowType;
    }
}

TEST_F(RoofWindowMuntinsPageTest, NewBlocksTakeTheNextNumberAndTheDefaultSizes) {
    ASSERT_EQ(roofUiText(1593), L"M");
    JnUiRWOthersMuntin page(2, 1);
    JnUiMuntinsGrid& g = grid(page);
    EXPECT_EQ(g.nextBlockName(), CString(L"M1")) << "no blocks";
    g.setVal(
        blocks({muntins(L"M1"), muntins(L"M3"), muntins(L"M 7 "), muntins(L"M9x"), muntins(L"M0"), muntins(L"X12")}));
    EXPECT_EQ(g.nextBlockName(), CString(L"M8")) << "a rest ending in a letter, 0 and another prefix do not count";

    g.setVal(JnUiMuntinsBlockArray());
    (void)g.afterInsertRowCol(QzCellID(1, 1));
    ASSERT_EQ(g.getVal().GetSize(), 1);
    const QzDispCompWindowMuntinsBlockData& b = g.getVal()[0];
    EXPECT_STREQ(b.blockName(), L"M1");
    EXPECT_STREQ(b.name(), L"M1");
    EXPECT_EQ(b.litesCountA, 2);
    EXPECT_EQ(b.litesCountB, 2);
    EXPECT_EQ(b.topPaneCount, 2);
    EXPECT_TRUE(b.firstOption && b.secondOption);
    EXPECT_EQ(b.patternMode, 1);
    EXPECT_EQ(b.colorIndex, 24);
    EXPECT_DOUBLE_EQ(b.muntinWidth, 25);
    EXPECT_DOUBLE_EQ(b.muntinDepth, 25);
    EXPECT_DOUBLE_EQ(b.muntinRadius, 150);

    // The same lengths in an inch drawing and in a metre drawing.
    for (const auto& [units, size, radius] :
         {std::tuple<int, double, double>{1, 0.984252, 5.905512}, {6, 0.025, 0.15}}) {
        ASSERT_EQ(db->setInsunits(units), Korv::eOk);
        (void)g.afterInsertRowCol(QzCellID(2, 1));
        const QzDispCompWindowMuntinsBlockData& n = g.getVal()[g.getVal().GetSize() - 1];
        EXPECT_NEAR(n.muntinWidth, size, 1e-6) << "units " << units;
        EXPECT_NEAR(n.muntinDepth, size, 1e-6);
        EXPECT_NEAR(n.muntinRadius, radius, 1e-6);
    }
    EXPECT_STREQ(g.getVal()[2].blockName(), L"M3");
}

TEST_F(RoofWindowMuntinsPageTest, TheRecordGoesInAndComesBackWithTheMuntinSwitch) {
    QzDbPropsData record;
    record.setDispCompWindowMuntinsBlockData(blocks({muntins(L"M1", 2), muntins(L"M2", 0, 3)}));
    ZevaDbDispPropsRoofWindowOther other;
    ASSERT_EQ(other.setDisableMuntins(true), Korv::eOk);
    record.setOtherData(other);

    JnUiRWOthersMuntin page(2, 1);
    EXPECT_FALSE(page.setDispPropsData(nullptr));
    ASSERT_TRUE(page.setDispPropsData(&record));
    EXPECT_TRUE(page.muntinsDisabled());
    grid(page).getVal()[1].litesCountB = 9;

    QzDbPropsData back;
    back.setOtherData(ZevaDbDispPropsRoofWindowOther());
    ASSERT_TRUE(page.getDispPropsData(&back));
    JnUiMuntinsBlockArray written;
    ASSERT_EQ(back.getDispCompWindowMuntinsBlockData(written), 2);
    EXPECT_EQ(written[0].patternMode, 2);
    EXPECT_EQ(written[0].litesCountB, 3) << "counts above 1 stay counts";
    EXPECT_EQ(written[1].litesCountB, 9);
    EXPECT_EQ(written[1].topPanePattern, 3);
    std::unique_ptr<QzDbAbstractOtherData> o(back.otherData());
    auto* rw = dynamic_cast<ZevaDbDispPropsRoofWindowOther*>(o.get());
    ASSERT_NE(rw, nullptr);
    EXPECT_TRUE(rw->disableMuntins());

    // A record without roof-window other data leaves the switch off and gets none.
    QzDbPropsData plain;
    JnUiRWOthersMuntin fresh(2, 1);
    ASSERT_TRUE(fresh.setDispPropsData(&plain));
    EXPECT_FALSE(fresh.muntinsDisabled());
    ASSERT_TRUE(fresh.getDispPropsData(&plain));
    std::unique_ptr<QzDbAbstractOtherData> none(plain.otherData());
    EXPECT_EQ(none, nullptr);
}

TEST_F(RoofWindowMuntinsPageTest, ASelectedRowPastTheEndTouchesNoBlock) {
    JnUiRWOthersMuntin page(2, 1);
    JnUiMuntinsGrid& g = grid(page);
    g.setVal(blocks({muntins(L"M1"), muntins(L"M2"), muntins(L"M3")}));
    g.updateGridFromValue();
    (void)g.afterNewSelection(QzCellID(3, 1));
    ASSERT_NE(g.selectedBlock(), nullptr);
    EXPECT_STREQ(g.selectedBlock()->blockName(), L"M3");

    // Rows above the selected one go: the selection now points past the list.
    g.setVal(blocks({muntins(L"M1")}));
    EXPECT_EQ(g.selectedBlock(), nullptr);
    page.applyToSelectedBlock();
    page.showSelectedBlock();
    EXPECT_EQ(g.getVal().GetSize(), 1);
    EXPECT_DOUBLE_EQ(g.getVal()[0].muntinWidth, 20) << "the remaining block is not written";

    // A row the grid holds without a block (an append without a drawing) deletes nothing.
    (void)g.afterDeleteRowCol(QzCellID(3, 1));
    EXPECT_EQ(g.getVal().GetSize(), 1);
    (void)g.afterDeleteRowCol(QzCellID(1, 1));
    EXPECT_EQ(g.getVal().GetSize(), 0);
    EXPECT_EQ(g.selectedBlock(), nullptr);
}

TEST_F(RoofWindowMuntinsPageTest, ControlsFollowTheBlockThePatternAndTheSwitch) {
    QzDbPropsData record;
    auto* empty = new JnUiRWOthersMuntin(2, 1);
    ASSERT_TRUE(empty->setDispPropsData(&record));
    runPage(empty, [&](kvui::DialogDriver&) {
        for (unsigned id : {2155u, 2144u, 2145u, 2150u, 2151u, 2154u, 2156u, 2157u, 2158u, 2160u})
            EXPECT_FALSE(enabled(*empty, id)) << "no block: " << id;
        EXPECT_TRUE(enabled(*empty, JnUiRWOthersMuntin::kGrid));
    });

    // Top-pane mode: value 3 keeps hub, radius and count editable; 2 only the count; 0 none.
    record.setDispCompWindowMuntinsBlockData(blocks({muntins(L"M1", 0, 3)}));
    auto* shown = new JnUiRWOthersMuntin(2, 1);
    ASSERT_TRUE(shown->setDispPropsData(&record));
    runPage(shown, [&](kvui::DialogDriver& dlg) {
        JnUiRWOthersMuntin& page = *shown;
        EXPECT_EQ(dlg.checked(2156), 1);
        EXPECT_TRUE(enabled(page, 2154) && enabled(page, 2150) && enabled(page, 2153));
        EXPECT_FALSE(enabled(page, 2158) || enabled(page, 2159) || enabled(page, 2160));
        const std::pair<int, std::vector<bool>> cases[] = {
            {2, {true, false, false}}, {0, {false, false, false}}, {4, {false, false, false}}};
        for (const auto& [value, expected] : cases) {
            dynamic_cast<QzUiEnumCombo<QelWindowMuntinsBlock::WindowTopPaneLitesPattern>*>(page.getProperty(2144))
                ->setVal(static_cast<QelWindowMuntinsBlock::WindowTopPaneLitesPattern>(value));
            page.enableControls();
            EXPECT_EQ(std::vector<bool>({enabled(page, 2154), enabled(page, 2150), enabled(page, 2153)}), expected)
                << "top-pane value " << value;
        }
        // The lites option with neither sub-option chosen takes the first one.
        setButton(page, 2156, 0);
        setButton(page, 2157, 1);
        setButton(page, 2158, 0);
        setButton(page, 2159, 0);
        page.childWasChanged(page.getProperty(2157), 0);
        EXPECT_EQ(grid(page).getVal()[0].patternMode, 1);
        EXPECT_TRUE(enabled(page, 2158) && enabled(page, 2159));
        EXPECT_FALSE(enabled(page, 2160)) << "the count goes with the repeated pattern";
        EXPECT_FALSE(enabled(page, 2154)) << "no top-pane count outside top-pane mode";
        // The disable switch locks the grid and every editing control.
        setButton(page, 2155, 1);
        page.childWasChanged(page.getProperty(2155), 0);
        EXPECT_TRUE(page.muntinsDisabled());
        for (unsigned id : {2143u, 2144u, 2145u, 2147u, 2151u, 2156u, 2157u})
            EXPECT_FALSE(enabled(page, id)) << "disabled: " << id;
        EXPECT_TRUE(enabled(page, 2155));
    });
}

TEST_F(RoofWindowMuntinsPageTest, WindowTypeEightResetsATopPaneBlockAndNamesAreChecked) {
    QzDbPropsData record;
    record.setDispCompWindowMuntinsBlockData(blocks({muntins(L"M1", 0, 3), muntins(L"M2")}));
    auto* shown = new JnUiRWOthersMuntin(2, 8);
    ASSERT_TRUE(shown->setDispPropsData(&record));
    const std::vector<unsigned> reported = runPage(shown, [&](kvui::DialogDriver&) {
        JnUiRWOthersMuntin& page = *shown;
        EXPECT_EQ(grid(page).getVal()[0].topPanePattern, 0) << "window type 8 offers no top-pane pattern";
        JnUiMuntinsGrid& g = grid(page);
        struct Case {
            const wchar_t* name;
            bool accepted;
            unsigned message;
        };
        for (const Case& c : {Case{L"", false, 1921}, Case{L"M2", false, 1922}, Case{L"Mitte", true, 0}}) {
            std::wstring message, caption;
            (void)g.setCurrentCell(QzCellID(1, 1));
            (void)g.setItemText(QzCellID(1, 1), c.name);
            ui().expectMessageBox([&](const kvui::MessageBoxRequest& r) {
                message = r.text;
                caption = r.caption;
                return IDOK;
            });
            CDataExchange dx(&page, TRUE);
            bool accepted = true;
            try {
                g.updateValueFromGrid(&dx);
            } catch (CUserException&) {
                accepted = false;
            }
            ui().clearHandlers();
            EXPECT_EQ(accepted, c.accepted) << "name \"" << kv::toUtf8(c.name) << "\"";
            if (c.message != 0) {
                EXPECT_EQ(message, roofUiText(c.message));
                EXPECT_EQ(caption, roofUiText(1594));
            }
        }
        EXPECT_STREQ(g.getVal()[0].blockName(), L"Mitte");
        EXPECT_STREQ(g.getVal()[0].name(), L"Mitte");
        EXPECT_STREQ(g.getVal()[1].blockName(), L"M2");
    });
    EXPECT_NE(std::find(reported.begin(), reported.end(), JnUiRWOthersMuntin::kTopPaneCombo), reported.end())
        << "the reset is reported";
}

} // namespace
