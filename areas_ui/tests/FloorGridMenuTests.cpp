// The story menu of the current drawing's floor-area grid: one item per
// distinct story of a several-row selection, in ascending order, and the
// chosen story written into every selected record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AreasUiTestSupport.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiFloorAreaGrid.h"
#include "ZevaBaseUi/QzUiProperty.h"
#include "kvui/UiDriver.h"

namespace {

// The composite the grid reports to: it records the codes it hears.
class FloorGridMenuOwner : public CWnd, public QzUiCompositeProperty {
public:
    FloorGridMenuOwner() : QzUiCompositeProperty(0) {}
    void childWasChanged(QzUiAbstractProperty*, unsigned code) override { changes.push_back(code); }
    std::vector<unsigned> changes;
};

class FloorGridMenuTest : public areastest::AreasHostTest {
protected:
    void SetUp() override {
        AreasHostTest::SetUp();
        mOwner.CreateEx(0, L"STATIC", L"Floor areas", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 400), nullptr, 0);
        mGrid = new JnUiFloorAreaGrid(1098, 1);
        ASSERT_TRUE(mGrid->Create(CRect(0, 0, 500, 300), &mOwner, 1098, WS_CHILD | WS_VISIBLE));
        mOwner.addProperty(mGrid);
    }
    void TearDown() override {
        mOwner.removeProperty(1098);
        mOwner.DestroyWindow();
        kvwin::pumpMessages();
        AreasHostTest::TearDown();
    }
    void load(const std::vector<const wchar_t*>& stories) {
        QzArray<JnDbFloorPlanAreaDwgData> list;
        for (const wchar_t* s : stories) {
            JnDbFloorPlanAreaDwgData e;
            e.story = s;
            list.Add(e);
        }
        mGrid->setVal(list);
        mGrid->updateGridFromValue();
        mOwner.changes.clear();
    }
    // The captions of the story items of the menu over rows r1..r2; the menu answers `answer`.
    std::vector<std::wstring> menu(int r1, int r2, UINT answer) {
        mGrid->setSelectedRange(r1, 0, r2, mGrid->columns() - 1);
        std::vector<std::wstring> captions;
        ui().expectMenu([&](HMENU m) -> UINT {
            for (int i = 0; i < ::GetMenuItemCount(m); ++i) {
                const UINT id = ::GetMenuItemID(m, i);
                if (id < 10 || id > 110) continue;
                wchar_t text[128] = {};
                ::GetMenuStringW(m, i, text, 128, MF_BYPOSITION);
                captions.push_back(std::to_wstring(id) + L":" + text);
            }
            return answer;
        });
        mGrid->OnContextMenu(mGrid, CPoint(10, 10));
        kvwin::pumpMessages();
        return captions;
    }
    std::wstring story(INT_PTR i) const { return mGrid->getVal()[i].story.GetString(); }

    FloorGridMenuOwner mOwner;
    JnUiFloorAreaGrid* mGrid = nullptr;
};

TEST_F(FloorGridMenuTest, SeveralRowsOnDifferentStoriesOfferEachStoryOnceInAscendingOrder) {
    const std::wstring caption = zeva::areas::text(1886).GetString();
    const struct {
        std::vector<const wchar_t*> stories;
        int r1, r2;
        std::vector<std::wstring> items;
    } cases[] = {
        // Case-sensitive order: upper case before lower case.
        {{L"eg", L"OG", L"EG", L"OG"},
         1,
         4,
         {L"10:" + caption + L"EG", L"11:" + caption + L"OG", L"12:" + caption + L"eg"}},
        {{L"OG", L"EG", L"OG"}, 1, 3, {L"10:" + caption + L"EG", L"11:" + caption + L"OG"}},
        {{L"OG", L"OG", L"EG"}, 1, 2, {}}, // one story among the selected rows
        {{L"OG", L"EG"}, 2, 2, {}},        // one row
    };
    for (const auto& c : cases) {
        load(c.stories);
        EXPECT_EQ(menu(c.r1, c.r2, 0), c.items) << c.r1 << ".." << c.r2;
        EXPECT_TRUE(mOwner.changes.empty());
    }
}

TEST_F(FloorGridMenuTest, ChosenStoryGoesToEverySelectedRecordAndIsReportedOnce) {
    load({L"UG", L"EG", L"OG", L"DG"});
    ASSERT_EQ(menu(2, 3, 11).size(), 2u);
    EXPECT_EQ(story(0), L"UG");
    EXPECT_EQ(story(1), L"OG");
    EXPECT_EQ(story(2), L"OG");
    EXPECT_EQ(story(3), L"DG");
    EXPECT_EQ(mOwner.changes, std::vector<unsigned>{0u});

    // A later single-row menu offers none of the earlier stories, and a stale id assigns nothing.
    mOwner.changes.clear();
    EXPECT_TRUE(menu(1, 1, 0).empty());
    EXPECT_TRUE(mGrid->menuStories().IsEmpty());
    mGrid->OnStoryCommand(10);
    EXPECT_EQ(story(0), L"UG");
    EXPECT_TRUE(mOwner.changes.empty());
}

TEST_F(FloorGridMenuTest, BlankInsertedRowInTheSelectionIndexesNoRecord) {
    load({L"EG", L"OG"});
    // The blank row the grid shows for an insertion lies past the list.
    mGrid->setRowCount(5, false);
    const std::vector<std::wstring> items = menu(1, 4, 10);
    ASSERT_EQ(items.size(), 2u);
    ASSERT_EQ(mGrid->getVal().GetSize(), 2);
    EXPECT_EQ(story(0), L"EG");
    EXPECT_EQ(story(1), L"EG");
}

} // namespace
