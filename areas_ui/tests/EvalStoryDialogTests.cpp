// The story choice for another drawing of the area evaluation: a drawing without
// stories offers only the no-story entry, one with stories starts on the first,
// and the all-stories radio decides what the selection reports.
#include <gtest/gtest.h>

#include "AreasUiTestSupport.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiEvalStoryDialog.h"
#include "kvbase/WinPath.h"
#include "kvui/UiDriver.h"
#include "qelprofile/QelGeProfile.h"
#include "testkit/TempDir.h"

namespace {

class EvalStoryDialogTest : public areastest::AreasHostTest {
protected:
    std::wstring drawing(const std::string& name, std::initializer_list<const wchar_t*> levels) {
        KvDbDatabase side(true, true);
        for (const wchar_t* level : levels) {
            auto* room = new ZevaDbAreaRoom;
            room->setProfile(QelGeProfile());
            EXPECT_EQ(room->setLevel(level), Korv::eOk);
            testkit::addEntity(&side, room);
        }
        const std::wstring path = kv::WinPath::toWindows(dir.native(name));
        EXPECT_EQ(side.saveAs(path.c_str()), Korv::eOk);
        return path;
    }
    static std::vector<std::wstring> items(kvui::DialogDriver& d) {
        std::vector<std::wstring> out;
        HWND list = d.control(1356);
        const int count = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            wchar_t item[64] = {0};
            SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
            out.emplace_back(item);
        }
        return out;
    }
    testkit::TempDir dir{"eval-stories"};
};

TEST_F(EvalStoryDialogTest, ADrawingWithoutStoriesOffersOnlyTheNoStoryEntry) {
    const std::wstring noStory = zeva::areas::text(5063).GetString();
    JnUiEvalStoryDialog dialog(1512, 1521, nullptr, drawing("empty.dwg", {}).c_str(), 0);
    std::vector<std::wstring> shown;
    bool comboOff = false, warnHidden = false;
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1512}, [&](kvui::DialogDriver& d) {
        shown = items(d);
        comboOff = IsWindowEnabled(d.control(1356)) == FALSE;
        warnHidden = IsWindowVisible(d.control(1214)) == FALSE;
        d.ok();
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(shown, std::vector<std::wstring>{noStory});
    EXPECT_TRUE(comboOff) << "all stories at the start";
    EXPECT_TRUE(warnHidden) << "variant 0 shows 1213";
    CString story;
    bool all = false;
    EXPECT_TRUE(dialog.getSelection(story, all));
    EXPECT_EQ(std::wstring(story.GetString()), noStory);
    EXPECT_TRUE(all);
}

TEST_F(EvalStoryDialogTest, OneStoryIsChosenAndAllStoriesAgainReportsAll) {
    JnUiEvalStoryDialog dialog(1514, 1552, nullptr, drawing("stories.dwg", {L"OG", L"EG"}).c_str(), 1);
    std::vector<std::wstring> shown;
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1514}, [&](kvui::DialogDriver& d) {
        shown = items(d);
        d.click(1214);
        EXPECT_NE(IsWindowEnabled(d.control(1356)), FALSE);
        d.select(1356, L"OG");
        d.click(1212);
        d.ok();
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown.back(), std::wstring(zeva::areas::text(5063).GetString()));
    CString story;
    bool all = false;
    (void)dialog.getSelection(story, all);
    EXPECT_EQ(std::wstring(story.GetString()), L"OG") << "the chosen story stays";
    EXPECT_TRUE(all) << "but all stories are reported";
}

} // namespace
