// The text tool's settings and dialog: scale texts, the numbers its lists offer, the refusal of
// bad values, the close keys, and the modify form that always opens with every switch off.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ZevaUtilUi/QzUiTextToolDlg.h"
#include "kvbase/strings.h"
#include "kvui/UiDriver.h"
#include "kvwin/user.h"
#include "qelbase/QelResMgr.h"
#include "UtilUiDrawingTest.h"
#include "testkit/HostFixture.h"

namespace text_tool_tests {

using D = QzUiTextToolDlg;

class TextToolDialogTest : public utilui_testing::UtilUiDrawingTest {
protected:
    INT_PTR run(bool labelling, const std::function<void(kvui::DialogDriver&)>& drive) {
        D dialog(L"ZevaUtilUi", labelling ? D::kLabelTemplate : D::kModifyTemplate,
                 labelling ? D::kLabelLayout : D::kModifyLayout, &settings, nullptr);
        dialog.setData();
        ui().expectDialog({L"ZevaUtilUi", static_cast<int>(labelling ? D::kLabelTemplate : D::kModifyTemplate)}, drive);
        const INT_PTR result = dialog.DoModal();
        if (result == IDOK) dialog.getData();
        return result;
    }
    void expectErrors(int count) {
        for (int i = 0; i < count; ++i)
            ui().expectMessageBox([this](const kvui::MessageBoxRequest& r) {
                errors.push_back(r.text);
                return IDOK;
            });
    }
    QzUiTextToolData settings;
    std::vector<std::wstring> errors;
};

TEST(TextTool, ScaleTextsAndOfferedNumbers) {
    const struct {
        const wchar_t* text;
        bool ok;
        double factor;
    } cases[] = {{L"1:100", true, 0.01}, {L"1:50", true, 0.02}, {L"2:1", true, 2},   {L"0.02", true, 0.02},
                 {L"1:0", false, 0},     {L"0:5", false, 0},    {L":100", false, 0}, {L"abc", false, 0}};
    for (const auto& c : cases) {
        double factor = -7;
        EXPECT_EQ(D::parseScale(c.text, factor), c.ok) << kv::toUtf8(c.text);
        if (c.ok) {
            EXPECT_DOUBLE_EQ(factor, c.factor) << kv::toUtf8(c.text);
        } else {
            EXPECT_EQ(factor, -7) << "a refused text leaves the factor";
        }
    }
    EXPECT_EQ(std::wstring(D::numberText(0.05, 2).GetString()), L"0.05");
    EXPECT_EQ(std::wstring(D::numberText(0.5, 1).GetString()), L"0.5");
    QzUiTextToolData data;
    data.setApplyAll(true);
    EXPECT_TRUE(data.applyHeight() && data.applyFontStyle() && data.applySourceScale());
    EXPECT_DOUBLE_EQ(data.height(), 0.18);
    EXPECT_EQ(data.color().colorIndex(), 0);
}

// "1:10" is offered while "1:100" is listed: not appended, the field shows it. A height of "0"
// is refused by the action button, which keeps the dialog open; a good one ends with OK and the
// settings take the new scale.
TEST_F(TextToolDialogTest, TheLabellingFormRefusesBadValuesAndTakesGoodOnes) {
    settings.setScaleText(L"1:10");
    expectErrors(1);
    EXPECT_EQ(run(true,
                  [&](kvui::DialogDriver& d) {
                      HWND scale = d.control(D::kScale);
                      const int count = static_cast<int>(SendMessageW(scale, CB_GETCOUNT, 0, 0));
                      EXPECT_EQ(d.text(D::kScale), L"1:10");
                      EXPECT_EQ(d.text(D::kHeight), L"0.18");
                      EXPECT_EQ(d.text(D::kWidth), L"1.0");
                      EXPECT_EQ(SendMessageW(d.control(D::kStyle), CB_GETCOUNT, 0, 0), 4);
                      d.setText(D::kHeight, L"0");
                      d.click(D::kText);
                      EXPECT_TRUE(::IsWindow(d.window())) << "refused: the dialog stays";
                      EXPECT_EQ(static_cast<int>(SendMessageW(scale, CB_GETCOUNT, 0, 0)), count);
                      d.setText(D::kHeight, L"0.25");
                      d.setText(D::kScale, L"1:50");
                      d.click(D::kText);
                  }),
              IDOK);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(settings.action(), QzUiTextToolData::kText);
    EXPECT_DOUBLE_EQ(settings.scale(), 0.02);
    EXPECT_EQ(std::wstring(settings.scaleText().GetString()), L"1:50");
    EXPECT_DOUBLE_EQ(settings.height(), 0.25);
}

// Escape closes without an action; the modify form opens with every switch off and every value
// disabled, and a switch enables its value.
TEST_F(TextToolDialogTest, EscapeClosesAndTheModifyFormStartsSwitchedOff) {
    settings.setApplyAll(true);
    settings.setAction(QzUiTextToolData::kClose);
    EXPECT_NE(run(true, [](kvui::DialogDriver& d) { d.key(VK_ESCAPE); }), IDOK);
    EXPECT_EQ(settings.action(), QzUiTextToolData::kClose);
    settings.setApplyAll(false); // as the modify command does
    EXPECT_NE(run(false,
                  [](kvui::DialogDriver& d) {
                      for (UINT box : {D::kUseHeight, D::kUseScale, D::kUseSourceScale, D::kUseColor, D::kUseFont,
                                       D::kUseWidth, D::kUseStyle})
                          EXPECT_EQ(d.checked(static_cast<int>(box)), 0);
                      for (UINT field : {D::kModHeight, D::kModScale, D::kModSourceScale, D::kModColor, D::kModFont,
                                         D::kModWidth, D::kModStyle})
                          EXPECT_FALSE(::IsWindowEnabled(d.control(static_cast<int>(field))));
                      d.click(D::kUseHeight);
                      EXPECT_TRUE(::IsWindowEnabled(d.control(D::kModHeight)));
                      d.closeBox();
                  }),
              IDOK);
    EXPECT_TRUE(settings.applyHeight()) << "the switch the user set";
    EXPECT_FALSE(settings.applyColor());
}

} // namespace text_tool_tests
