// The renumbering dialog's up-down stepping and digit rule, and the story
// dialog's remembered name and refusal of an empty story.
#include <gtest/gtest.h>

#include <string>

#include "AreasUiTestSupport.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiRoomDialogs.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "kvcore/KvEdInput.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "kvui/UiDriver.h"

namespace {

class RoomDialogTest : public areastest::AreasHostTest {};

size_t count(const std::wstring& said, const std::wstring& text) {
    size_t n = 0;
    for (size_t at = said.find(text); at != std::wstring::npos; at = said.find(text, at + 1)) ++n;
    return n;
}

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
    } cases[] = {{L"01", L"1", true, L"02"},
                 {L"01", L"5", true, L"06"},
                 {L"02", L"1", false, L"01"},
                 {L"B12", L"0", true, L"B12"},
                 {L"A", L"1", true, L"A1"}};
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

// Button 1474: the framework's single-object prompt takes only an area room; the
// picked room's number, stepped once by the step, becomes the start number.
TEST_F(RoomDialogTest, APickedRoomsNumberSteppedOnceIsTheStartNumber) {
    wallBox(0, 0, 4, 3);
    setNextRoomNumber(L"1.09");
    run("ZEVA_AREA_ROOM\n2,1.5\n\n");
    KvArray<KvDbObjectId> ids;
    QzDbCacheManager::instance().getObjectsOfType(ZevaDbAreaRoom::desc(), true, false, false, false, false, ids);
    ASSERT_EQ(ids.length(), 1);
    kvcore::InputQueue& input = kvcore::InputQueue::instance();
    const struct {
        bool pickRoom;
        const wchar_t* expected;
    } cases[] = {{true, L"1.10"}, {false, L"01"}};
    for (const auto& c : cases) {
        input.pick(walls[0], KvGePoint3d(2, -0.1, 0)); // a wall: asked again
        if (c.pickRoom) input.pick(ids[0], KvGePoint3d(2, 1.5, 0));
        else input.escape();
        JnUiRoomRenumberDlg dialog;
        std::wstring shown;
        kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1547}, [&](kvui::DialogDriver& d) {
            d.setText(1470, L"01");
            d.edit(1472).type(L"1");
            d.click(1474);
            shown = d.text(1470);
            d.ok();
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(shown, c.expected);
        EXPECT_EQ(std::wstring(dialog.startNumber.GetString()), c.expected);
        kvcore::InputQueue::instance().endCommand();
    }
    EXPECT_EQ(count(transcript(), zeva::areas::text(1059).GetString()), 4u) << "asked again after the wall";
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

// A story name that is empty once trimmed (here a remembered blank) is refused at
// OK with its message; the dialog stays until cancelled and assigns nothing.
TEST_F(RoomDialogTest, AnEmptyStoryIsRefusedAtOk) {
    {
        QzRegistry_ reg(CString(L"Room_Story"), KvDb::kForWrite, CString(), false);
        ASSERT_TRUE(reg.setString(L"Story", CString(L"   ")));
    }
    JnUiRoomStoryDialog dialog;
    std::wstring told;
    bool stayed = false;
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1510}, [&](kvui::DialogDriver& d) {
        kvui::UiDriver::instance().expectMessageBox([&told](const kvui::MessageBoxRequest& r) {
            told = r.text;
            return IDOK;
        });
        d.ok();
        stayed = ::IsWindow(d.window()) && ::IsWindowVisible(d.window());
        d.cancel();
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(told, std::wstring(zeva::areas::text(39800).GetString()));
    EXPECT_TRUE(stayed) << "OK refused: the dialog is still open";
    EXPECT_TRUE(dialog.storyName.Trim().IsEmpty());
}

} // namespace
