// The renumbering dialog's up-down stepping and digit rule, and the story
// dialog's remembered name and refusal of an empty story.
#include <gtest/gtest.h>

#include <string>

#include "AreasUiTestSupport.h"
#include "ZevaAreasUi/JnUiRoomDialogs.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "kvui/UiDriver.h"

namespace {

class RoomDialogTest : public areastest::AreasHostTest {};

void clickSpin(kvui::DialogDriver& d, int id, bool up) {
    HWND spin = d.control(id);
    RECT c{};
    GetClientRect(spin, &c);
    SendMessageW(spin, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, up ? 0 : c.bottom - 1));
}

TEST_F(RoomDialogTest, TheStartNumberStepsByTheStepPerClick) {
    struct Case {
        const wchar_t* start;
        const wchar_t* step;
        bool up;
        const wchar_t* expected;
    } cases[] = {{L"01", L"1", true, L"02"}, {L"01", L"5", true, L"06"}, {L"02", L"1", false, L"01"},
                 {L"B12", L"0", true, L"B12"}, {L"A", L"1", true, L"A1"}};
    for (const Case& c : cases) {
        JnUiRoomRenumberDlg dialog;
        std::wstring shown;
        kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1547}, [&](kvui::DialogDriver& d) {
            d.edit(1472).type(c.step);
            d.setText(1470, c.start);
            clickSpin(d, 1471, c.up);
            shown = d.text(1470);
            d.ok();
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(shown, c.expected) << kv::toUtf8(c.start) << " step " << kv::toUtf8(c.step);
        EXPECT_EQ(std::wstring(dialog.startNumber.GetString()), c.expected);
    }
    // A typed start number without digits gets "1".
    JnUiRoomRenumberDlg dialog;
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1547}, [&](kvui::DialogDriver& d) {
        d.edit(1470).type(L"Raum");
        d.edit(1472).type(L"3");
        EXPECT_EQ(d.text(1470), L"Raum1");
        d.ok();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.step, 3);
}

TEST_F(RoomDialogTest, ATypedStoryIsRememberedAlsoOnCancelAndOfferedNextTime) {
    {
        JnUiRoomStoryDialog dialog;
        kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1510}, [&](kvui::DialogDriver& d) {
            d.combo(1354).type(L"Galerie 3");
            d.cancel();
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
    QzRegistry_ reg(CString(L"Room_Story"), KvDb::kForRead, CString(), false);
    CString stored;
    EXPECT_TRUE(reg.getString(L"Story", stored));
    EXPECT_EQ(std::wstring(stored.GetString()), L"Galerie 3") << "kept for next time, also after Cancel";
    JnUiRoomStoryDialog again;
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1510}, [&](kvui::DialogDriver& d) { d.ok(); });
    EXPECT_EQ(again.DoModal(), IDOK);
    EXPECT_EQ(std::wstring(again.storyName.GetString()), L"Galerie 3") << "untouched: the remembered name";
    ASSERT_GE(again.storyList.size(), 2u) << "the drawing's stories";
    // Choosing a story of the drawing leaves the remembered name alone.
    JnUiRoomStoryDialog third;
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1510}, [&](kvui::DialogDriver& d) {
        d.combo(1354).select(1);
        d.ok();
    });
    EXPECT_EQ(third.DoModal(), IDOK);
    EXPECT_EQ(std::wstring(third.storyName.GetString()), std::wstring(again.storyList[1].GetString()));
    EXPECT_TRUE(reg.getString(L"Story", stored));
    EXPECT_EQ(std::wstring(stored.GetString()), L"Galerie 3");
}

} // namespace
