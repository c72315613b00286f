// The value-binding groups on one test dialog: the cut plane's lower limit,
// the layer group on the current layer, and the story group's height with its
// refusal and its invalid story data.
#include <gtest/gtest.h>

#include <functional>

#include "FrameworkDialogFixture.h"
#include "ZevaBaseDb/QzDbData.h"
#include "ZevaBaseUi/QzUiCutPlaneGroup.h"
#include "ZevaBaseUi/QzUiDialog.h"
#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaBaseUi/QzUiLayerGroup.h"
#include "ZevaBaseUi/QzUiMainStoryGroup.h"

namespace {

constexpr const wchar_t* kGroupsModule = L"KvTestGroups";

class GroupsDialog : public QzUiDialog {
public:
    GroupsDialog() : QzUiDialog(kGroupsModule, 100) {
        addProperty(cut = new QzUiCutPlaneGroup(500, 1001, 1002, 1003, true));
        addProperty(layer = new QzUiLayerGroup(501, 1010, 1011, L""));
        addProperty(story = new QzUiMainStoryGroup(502, 1020, 1021, 1022, 1023, 1024, 1025, 1026, 1027));
    }
    unsigned getHelpId() override { return 0; }
    QzUiCutPlaneGroup* cut;
    QzUiLayerGroup* layer;
    QzUiMainStoryGroup* story;
};

QzDbData storyData(double bottom, double top) {
    QzDbData data;
    data.setConnected(true);
    data.setStoryConnectionInfo(bottom, QelRmCString(L"EG"), top, QelRmCString(L"OG"));
    return data;
}

class GroupsTest : public FrameworkDialogFixture {
protected:
    void SetUp() override {
        FrameworkDialogFixture::SetUp();
        addResourceModule(kGroupsModule,
                          "[dialog 100]\ncaption = Gruppen\nsize = 220, 150\n"
                          "control = 1001, Button, BS_AUTOCHECKBOX | WS_TABSTOP, 7, 7, 80, 10, Schnitt\n"
                          "control = 1003, Static, 0, 90, 7, 40, 10, Abstand\n"
                          "control = 1002, Edit, WS_BORDER | WS_TABSTOP, 130, 7, 60, 12, \"\"\n"
                          "control = 1010, ComboBox, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 7, 24, 100, 80, \"\"\n"
                          "control = 1011, Button, BS_AUTOCHECKBOX | WS_TABSTOP, 110, 24, 80, 10, Aktuell\n"
                          "control = 1020, Button, BS_AUTOCHECKBOX | WS_TABSTOP, 7, 44, 80, 10, Verbinden\n"
                          "control = 1021, Edit, WS_BORDER | WS_TABSTOP, 7, 58, 60, 12, \"\"\n"
                          "control = 1022, Edit, WS_BORDER | WS_TABSTOP, 70, 58, 60, 12, \"\"\n"
                          "control = 1023, Edit, WS_BORDER | WS_TABSTOP, 133, 58, 60, 12, \"\"\n"
                          "control = 1024, Static, 0, 7, 74, 60, 10, \"\"\n"
                          "control = 1025, Static, 0, 70, 74, 60, 10, \"\"\n"
                          "control = 1026, Static, 0, 7, 86, 60, 10, \"\"\n"
                          "control = 1027, Static, 0, 70, 86, 60, 10, \"\"\n"
                          "control = IDOK, Button, BS_DEFPUSHBUTTON | WS_TABSTOP, 108, 129, 50, 14, OK\n"
                          "control = IDCANCEL, Button, WS_TABSTOP, 163, 129, 50, 14, Abbrechen\n");
    }
    void run(GroupsDialog& dialog, std::function<void(kvui::DialogDriver&)> act) {
        ui().expectDialog({kGroupsModule, 100}, act);
        dialog.DoModal();
    }
};

TEST_F(GroupsTest, CutPlaneLimitLayerOnCurrentAndStoryHeight) {
    GroupsDialog dialog;
    dialog.layer->setToLayer(L"0"); // the drawing's current layer
    dialog.story->setStoryData(storyData(0.0, 2.75));
    dialog.story->setBottomOffset(0.1);
    dialog.story->setTopOffset(-0.2);
    std::vector<std::wstring> messages;
    run(dialog, [&](kvui::DialogDriver& d) {
        auto* edit = dynamic_cast<QzUiDistEdit*>(dialog.getProperty(1002));
        ASSERT_NE(edit, nullptr);
        EXPECT_FALSE(::IsWindowEnabled(d.control(1002)));
        EXPECT_FALSE(::IsWindowEnabled(d.control(1003))) << "the label follows the edit";
        d.check(1001);
        EXPECT_TRUE(::IsWindowEnabled(d.control(1002)));
        EXPECT_EQ(edit->getLowRange(), 0.0) << "non-negative while ticked";
        d.check(1001, false);
        EXPECT_EQ(edit->getLowRange(), -1000000.0);

        EXPECT_EQ(::SendMessageW(d.control(1011), BM_GETCHECK, 0, 0), BST_CHECKED);
        EXPECT_FALSE(::IsWindowEnabled(d.control(1010))) << "locked on the current layer";
        d.check(1011, false);
        EXPECT_TRUE(::IsWindowEnabled(d.control(1010)));

        double height = 0;
        ASSERT_TRUE(dialog.story->getAbsoluteHeight(height));
        EXPECT_NEAR(height, 2.45, 1e-9);
        EXPECT_FALSE(::IsWindowEnabled(d.control(1023))) << "computed while connected";

        // A height of 0 or just above it is refused with a warning; the dialog stays.
        for (double top : {-2.75, -2.75 + 1e-7}) {
            dialog.story->setTopOffset(top);
            dialog.story->setBottomOffset(0.0);
            dialog.UpdateData(FALSE);
            ui().expectMessageBox([&](const kvui::MessageBoxRequest& r) {
                messages.push_back(r.text);
                return IDOK;
            });
            EXPECT_FALSE(dialog.UpdateData(TRUE));
        }
        d.cancel();
    });
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], zeva::ui::text(10431).GetString());
    QzDbData back;
    EXPECT_TRUE(dialog.story->getStoryData(back));
    EXPECT_EQ(back.topLevelElevation(), 2.75);
}

TEST_F(GroupsTest, EqualElevationsBeforeTheFirstExchangeDisableTheLevels) {
    GroupsDialog dialog;
    dialog.story->setStoryData(storyData(3.0, 3.0));
    EXPECT_TRUE(dialog.story->isInvalidStory());
    run(dialog, [&](kvui::DialogDriver& d) {
        for (int id : {1024, 1025, 1026, 1027}) {
            EXPECT_FALSE(::IsWindowEnabled(d.control(id))) << id;
            wchar_t text[32] = {0};
            ::GetWindowTextW(d.control(id), text, 32);
            EXPECT_STREQ(text, L"") << id;
        }
        EXPECT_FALSE(::IsWindowEnabled(d.control(1020)));
        EXPECT_EQ(::SendMessageW(d.control(1020), BM_GETCHECK, 0, 0), BST_UNCHECKED);
        d.cancel();
    });
    QzDbData back;
    EXPECT_FALSE(dialog.story->getStoryData(back));
}

} // namespace
