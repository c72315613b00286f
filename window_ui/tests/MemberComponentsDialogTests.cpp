// The components dialog of the member-style page, driven through the UI driver:
// which component is selected after a delete, the enabled buttons, the clamped
// component value, the refused scales, copying the start to the end, renaming in
// place, and Cancel giving the page back the list it had.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZevaBaseDb/QzDbMaterialManager.h"
#include "ZevaBaseDb/QzDbStrStyleData.h"
#include "ZevaWindowDb/QzDbStrData.h"
#include "ZevaWindowUi/JnUiCmdWindow.h"
#include "ZevaWindowUi/QzUiStructuralMembersComponents.h"
#include "ZevaWindowUi/QzUiStructuralMembersSheet.h"
#include "kvbase/strings.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvwin/user.h"
#include "testkit/HostFixture.h"

namespace {

using Driver = kvui::DialogDriver;
using Dialog = QzUiStructuralMembersComponentsDialog;

class MemberComponentsDialogTest : public testkit::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_TRUE(loadModule(L"ZevaWindowUi"));
        std::wstring error;
        ASSERT_TRUE(runScriptText("@new\n", &error)) << kv::toUtf8(error);
        ASSERT_EQ(kvdbHostApplicationServices()->workingDatabase()->setInsunits(4), Korv::eOk);
    }
    static QzComponentList named(std::initializer_list<const wchar_t*> names) {
        QzComponentList list;
        for (const wchar_t* name : names) {
            QzComponentData c;
            c.name = name;
            list.Add(c);
        }
        return list;
    }
    // Runs the dialog on the list; `handler` works on it while it is shown.
    INT_PTR run(Dialog& dialog, const QzComponentList& list, const std::function<void(Driver&)>& handler) {
        (void)dialog.setComponents(list);
        ui().expectDialog({L"ZevaWindowUi", Dialog::kDialogId}, handler);
        return dialog.DoModal();
    }
    static std::vector<std::wstring> names(const Dialog& dialog) {
        std::vector<std::wstring> out;
        for (INT_PTR i = 0; i < dialog.components().GetSize(); ++i)
            out.emplace_back(dialog.components()[i].name.GetString());
        return out;
    }
    static int selection(Dialog& dialog) {
        return static_cast<int>(::SendMessageW(::GetDlgItem(dialog.GetSafeHwnd(), 12076), LB_GETCURSEL, 0, 0));
    }
    static bool enabled(Dialog& dialog, int id) {
        return ::IsWindowEnabled(::GetDlgItem(dialog.GetSafeHwnd(), id)) != FALSE;
    }
};

TEST_F(MemberComponentsDialogTest, ADeleteSelectsTheComponentThatTakesItsPlace) {
    const struct {
        int deleted, selected;
        std::vector<std::wstring> left;
    } cases[] = {{2, 0, {L"A", L"B"}}, {1, 1, {L"A", L"C"}}};
    for (const auto& c : cases) {
        Dialog dialog(Dialog::kDialogId, 13003, nullptr);
        int after = -1;
        EXPECT_EQ(run(dialog, named({L"A", L"B", L"C"}),
                      [&](Driver& d) {
                          d.select(12076, c.deleted);
                          d.click(12098);
                          after = selection(dialog);
                          d.ok();
                      }),
                  IDOK);
        EXPECT_EQ(after, c.selected) << "deleted " << c.deleted;
        EXPECT_EQ(names(dialog), c.left);
    }
}

TEST_F(MemberComponentsDialogTest, TheButtonsFollowTheListAndTheSelection) {
    Dialog one(Dialog::kDialogId, 13003, nullptr);
    EXPECT_EQ(run(one, named({L"A"}),
                  [&](Driver& d) {
                      EXPECT_FALSE(enabled(one, 12098)) << "the last component is never deleted";
                      EXPECT_FALSE(enabled(one, 12099)) << "the first cannot move up";
                      EXPECT_FALSE(enabled(one, 12100)) << "the last cannot move down";
                      d.click(12097);
                      EXPECT_TRUE(enabled(one, 12098));
                      EXPECT_EQ(selection(one), 1) << "the new component is selected";
                      d.ok();
                  }),
              IDOK);
    ASSERT_EQ(one.components().GetSize(), 2);
    EXPECT_EQ(one.components()[1].name, zeva::window::text(11534));
    Dialog ten(Dialog::kDialogId, 13003, nullptr);
    QzComponentList full;
    for (int i = 0; i < 10; ++i) full.Add(QzComponentData());
    EXPECT_EQ(run(ten, full,
                  [&](Driver& d) {
                      EXPECT_FALSE(enabled(ten, 12097)) << "ten components are the most";
                      d.cancel();
                  }),
              IDCANCEL);
}

TEST_F(MemberComponentsDialogTest, TheComponentValueIsClampedAndBadScalesAreRefused) {
    Dialog dialog(Dialog::kDialogId, 13003, nullptr);
    std::vector<std::wstring> warnings;
    const struct {
        const wchar_t* typed;
        int shown;
    } values[] = {{L"50000", 45575}, {L"-5", 0}, {L"7", 7}};
    EXPECT_EQ(run(dialog, named({L"A"}),
                  [&](Driver& d) {
                      for (const auto& v : values) {
                          d.type(12095, v.typed).leave();
                          EXPECT_EQ(d.text(12095), std::to_wstring(v.shown)) << kv::toUtf8(v.typed);
                          EXPECT_EQ(dialog.components()[0].componentNumber, v.shown) << kv::toUtf8(v.typed);
                      }
                      for (const wchar_t* scale : {L"0", L"1000000"}) {
                          ui().expectMessageBox([&](const kvui::MessageBoxRequest& box) {
                              warnings.push_back(box.text);
                              return IDOK;
                          });
                          d.type(12080, scale).leave();
                          EXPECT_DOUBLE_EQ(dialog.components()[0].start.secondReal, 1.0) << kv::toUtf8(scale);
                          d.type(12080, L"1").leave();
                      }
                      d.type(12080, L"2.5").leave();
                      EXPECT_DOUBLE_EQ(dialog.components()[0].start.secondReal, 2.5);
                      d.ok();
                  }),
              IDOK);
    EXPECT_EQ(warnings.size(), 2u) << "scale 0 and 1,000,000 both refused";
}

TEST_F(MemberComponentsDialogTest, CopyingTheStartKeepsTheEndsNode) {
    QzComponentList list = named({L"A"});
    list[0].start.nodeIndex = 3;
    list[0].start.secondReal = 2.0;
    list[0].start.x = 40.0;
    list[0].end.nodeIndex = 7;
    list[0].end.relativeEnd = 1;
    Dialog dialog(Dialog::kDialogId, 13003, nullptr);
    EXPECT_EQ(run(dialog, list,
                  [](Driver& d) {
                      d.click(12101);
                      d.ok();
                  }),
              IDOK);
    const QzNodeComponent& end = dialog.components()[0].end;
    EXPECT_DOUBLE_EQ(end.secondReal, 2.0);
    EXPECT_DOUBLE_EQ(end.x, 40.0);
    EXPECT_EQ(end.nodeIndex, 7);
    EXPECT_EQ(end.relativeEnd, 1);
}

TEST_F(MemberComponentsDialogTest, AClickOnTheSelectedNameRenamesIt) {
    const struct {
        const char* how;
        UINT key; // 0: a click outside the editor
        const wchar_t* name;
    } cases[] = {{"Enter", VK_RETURN, L"Pfosten"}, {"Escape", VK_ESCAPE, L"A"}, {"click outside", 0, L"Pfosten"}};
    for (const auto& c : cases) {
        Dialog dialog(Dialog::kDialogId, 13003, nullptr);
        EXPECT_EQ(run(dialog, named({L"A", L"B"}),
                      [&](Driver& d) {
                          // A click on the name that is already selected starts the editing.
                          d.sendCommand(12076, LBN_SELCHANGE);
                          HWND list = ::GetDlgItem(dialog.GetSafeHwnd(), 12076);
                          HWND editor = ::GetDlgItem(list, 1);
                          EXPECT_NE(editor, nullptr) << c.how;
                          if (editor == nullptr) return d.cancel(), void();
                          ::SetWindowTextW(editor, L"Pfosten");
                          if (c.key != 0) {
                              ::SendMessageW(editor, WM_KEYDOWN, c.key, 0);
                          } else {
                              ::SendMessageW(editor, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2000, 2000));
                          }
                          kvwin::pumpMessages();
                          EXPECT_EQ(::GetDlgItem(list, 1), nullptr) << c.how << ": the editor is gone";
                          d.ok();
                      }),
                  IDOK);
        EXPECT_EQ(dialog.components()[0].name, CString(c.name)) << c.how;
    }
}

TEST_F(MemberComponentsDialogTest, CancelGivesThePageBackItsList) {
    QzUiStructuralMembersSheet sheet(1, nullptr, 0);
    QzDbStrData member;
    QzDbMaterialData materials;
    (void)sheet.readMemberData(member, materials);
    QzComponentList seen;
    QzComponentList after;
    ui().expectDialog({L"ZevaWindowUi", 11019}, [&](Driver& page) {
        auto* button = dynamic_cast<QzUiStructuralMembersComponentsButton*>(
            sheet.stylePage()->getProperty(QzUiStructuralMembersComponentsButton::kButtonId));
        ASSERT_NE(button, nullptr);
        page.select(12047, 5); // the button serves a member made of its components only
        button->setVal(named({L"A", L"B"}));
        ui().expectDialog({L"ZevaWindowUi", Dialog::kDialogId}, [&](Driver& d) {
            d.click(12097);
            seen = button->getVal(); // the page follows the dialog while it is open
            d.cancel();
        });
        page.click(12075);
        after = button->getVal();
        page.cancel();
    });
    (void)sheet.DoModal();
    EXPECT_EQ(seen.GetSize(), 3);
    ASSERT_EQ(after.GetSize(), 2);
    EXPECT_EQ(after[0].name, CString(L"A"));
    EXPECT_EQ(after[1].name, CString(L"B"));
}

} // namespace
