// The dormer placement palette: closing it ends the placement, the height controls
// follow the mouse-height switch, changes go into the record and the prompt unless
// the prompt is escaping, and a shape change swaps the roof values.
#include "RoofUiTestSupport.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaRoofUi/JnUiDormerMainPage.h"
#include "ZevaRoofUi/JnUiDormerModeless.h"
#include "ZevaRoofUi/JnUiDormexDialogManager.h"
#include "ZevaRoofUi/QzUiJigPromptDormer.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdFrame.h"
#include "kvcore/KvEdInput.h"

namespace {

class DormerPaletteTest : public roofuitest::RoofUiHostTest {
protected:
    void SetUp() override {
        RoofUiHostTest::SetUp();
        queue().clear();
    }
    void TearDown() override {
        queue().clear();
        RoofUiHostTest::TearDown();
    }
    static kvcore::InputQueue& queue() { return kvcore::InputQueue::instance(); }
    static int escapesWaiting() {
        int n = 0;
        kvcore::InputItem item;
        while (!queue().empty() && queue().next(item, L"")) n += item.kind == kvcore::InputItem::kEscape ? 1 : 0;
        return n;
    }
    template <class T>
    static T* control(JnUiDormerModeless& palette, unsigned id) {
        return dynamic_cast<T*>(palette.getProperty(id));
    }
};

TEST_F(DormerPaletteTest, ClosingItEndsThePlacementTwiceInsideASubPrompt) {
    for (bool sub : {false, true}) {
        KvEdCommandStack::Scope running(L"ZEVA_DORMER");
        QzUiJigPromptDormer prompt;
        prompt.setSubPrompt(sub);
        JnUiDormerModeless palette(&prompt, &prompt.data());
        ASSERT_TRUE(palette.Create(JnUiDormerModeless::kTemplate, kvedGetKorvFrame()));
        palette.SendMessage(WM_CLOSE);
        EXPECT_EQ(escapesWaiting(), sub ? 2 : 1) << "sub-prompt " << sub;
        EXPECT_FALSE(palette.keepFocus());
    }
    KvEdCommandStack::Scope running(L"ZEVA_DORMER");
    QzUiJigPromptDormer prompt;
    JnUiDormerModeless palette(&prompt, &prompt.data());
    ASSERT_TRUE(palette.Create(JnUiDormerModeless::kTemplate, kvedGetKorvFrame()));
    palette.setClosedByPrompt(true);
    palette.SendMessage(WM_CLOSE);
    EXPECT_EQ(escapesWaiting(), 0) << "the prompt closing its palette ends nothing";
}

TEST_F(DormerPaletteTest, TheHeightControlsFollowTheMouseHeightAndChangesReachTheRecord) {
    QzUiJigPromptDormer prompt;
    prompt.data().setMouseHeight(true);
    JnUiDormerModeless palette(&prompt, &prompt.data());
    ASSERT_TRUE(palette.Create(JnUiDormerModeless::kTemplate, kvedGetKorvFrame()));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(palette.GetSafeHwnd(), JnUiDormerModeless::kHeight)));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(palette.GetSafeHwnd(), JnUiDormerModeless::kHeightKeyword)));
    prompt.data().setMouseHeight(false);
    palette.enableHeightControls();
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(palette.GetSafeHwnd(), JnUiDormerModeless::kHeight)));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(palette.GetSafeHwnd(), JnUiDormerModeless::kHeightKeyword)));

    // While the prompt reports escape nothing changes.
    auto* walls = control<QzUiButton>(palette, JnUiDormerModeless::kWallsOnTop);
    ASSERT_NE(walls, nullptr);
    ASSERT_FALSE(prompt.wallsOnTop()) << "the built-in default";
    prompt.setWallsOnTop(true);
    prompt.data().setWallsOnTop(true);
    prompt.setEscape(true);
    ::SendMessageW(::GetDlgItem(palette.GetSafeHwnd(), JnUiDormerModeless::kWallsOnTop), BM_SETCHECK, BST_UNCHECKED, 0);
    palette.childWasChanged(walls, 0);
    EXPECT_TRUE(prompt.wallsOnTop());
    EXPECT_TRUE(prompt.data().wallsOnTop());
    EXPECT_EQ(prompt.refreshes(), 0);
    prompt.setEscape(false);
    palette.childWasChanged(walls, 0);
    EXPECT_FALSE(prompt.wallsOnTop());
    EXPECT_FALSE(prompt.data().wallsOnTop());
    EXPECT_EQ(prompt.refreshes(), 1) << "the drag preview follows";

    // A shape and back: the first shape's roof values return.
    JnDbDormerRoofData shed(prompt.data().roofData());
    shed.setThickness(0.27);
    prompt.data().setRoofData(shed);
    JnDbDormerRoofData round;
    round.setThickness(0.11);
    ASSERT_TRUE(JnUiDormexDialogManager::instance().saveRoofDefaults(6, round));
    auto* shape = control<JnUiDormerShapeCombo>(palette, JnUiDormerModeless::kShape);
    ASSERT_NE(shape, nullptr);
    for (int s : {6, 0}) {
        ::SendMessageW(::GetDlgItem(palette.GetSafeHwnd(), JnUiDormerModeless::kShape), CB_SETCURSEL,
                       static_cast<WPARAM>(s), 0);
        palette.childWasChanged(shape, 0);
        EXPECT_EQ(static_cast<int>(prompt.data().shape()), s);
        EXPECT_EQ(prompt.currentShape(), s);
        EXPECT_NEAR(prompt.data().roofData().thickness(), s == 6 ? 0.11 : 0.27, 1e-9) << s;
    }
    EXPECT_EQ(palette.shapeFromText(palette.textFromShape(5)), 5);
}

} // namespace
