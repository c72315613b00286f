// The group check combo box: group order and headers, propagation of checks,
// the title with and without group captions, the clicks of the open list, the
// wheel, and the selection kept in the settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ControlTestSupport.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiGroupCheckComboBox.h"
#include "kvwin/headless.h"
#include "kvwin/registry.h"
#include "testkit/TempDir.h"

namespace {

class GroupCheckComboTest : public controltest::ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        kvwin::registrySetFolder(mRegistry.path);
        child(WC_COMBOBOXW, CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS, 1001, 10, 10, 200, 150);
        mCombo = bind(new QzUiGroupCheckComboBox(1001, &mRoot));
    }
    void TearDown() override {
        ControlFixture::TearDown();
        kvwin::registrySetFolder(std::string());
    }
    // Wood (header 1), Oak, Pine, Metal (header 2), Steel.
    void fillWoodAndMetal() {
        ASSERT_EQ(mCombo->AddString(L"Wood", 1), 0);
        ASSERT_EQ(mCombo->AddString(L"Oak", 1), 1);
        ASSERT_EQ(mCombo->AddString(L"Pine", 1), 2);
        ASSERT_EQ(mCombo->AddString(L"Metal", 2), 3);
        ASSERT_EQ(mCombo->AddString(L"Steel", 2), 4);
    }
    std::vector<int> value() const {
        std::vector<int> out;
        for (INT_PTR i = 0; i < mCombo->getVal().GetSize(); ++i) out.push_back(mCombo->getVal()[i]);
        return out;
    }
    // A click in the open list at the row, in the check column or on the text.
    void clickRow(int row, bool inCheckColumn) {
        const HWND list = mCombo->GetListBox();
        ASSERT_NE(list, nullptr);
        const int height = static_cast<int>(::SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
        const int x = inCheckColumn ? 5 : 60;
        ::SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, row * height + height / 2));
    }

    testkit::TempDir mRegistry{"zeva-groupcheck-reg"};
    QzUiGroupCheckComboBox* mCombo = nullptr;
};

TEST_F(GroupCheckComboTest, GroupsKeepTheirRunsAndHeadersFollowTheirMembers) {
    EXPECT_EQ(mCombo->AddString(L"H1", 1), 0);
    EXPECT_EQ(mCombo->AddString(L"a", 1), 1);
    EXPECT_EQ(mCombo->AddString(L"H2", 2), 2);
    EXPECT_EQ(mCombo->AddString(L"b", 1), 2);
    EXPECT_EQ(mCombo->GetGroupCount(), 2);
    EXPECT_EQ(mCombo->AddString(L"x", 4), -1);
    std::vector<std::wstring> order;
    for (int i = 0; i < mCombo->GetCount(); ++i) order.emplace_back(mCombo->GetText(i).GetString());
    EXPECT_EQ(order, (std::vector<std::wstring>{L"H1", L"a", L"b", L"H2"}));
    EXPECT_TRUE(mCombo->isHeader(0));
    EXPECT_FALSE(mCombo->isHeader(2));
    EXPECT_EQ(mCombo->GetHeaderPos(2), 3);

    mCombo->SetCheck(1, true, true, true);
    EXPECT_EQ(mCombo->GetCheck(0), 0);
    mCombo->SetCheck(2, true, true, true);
    EXPECT_EQ(mCombo->GetCheck(0), 2) << "both members checked: the header too";
    mCombo->SetCheck(1, false, true, true);
    EXPECT_EQ(mCombo->GetCheck(0), 0);
    mCombo->SetCheck(0, true, true, true);
    EXPECT_EQ(value(), (std::vector<int>{0, 1, 2}));
    // Indices outside the list.
    EXPECT_EQ(mCombo->SetCheck(9, true, true, true), -1);
    EXPECT_EQ(mCombo->GetCheck(-1), 0);
    EXPECT_EQ(mCombo->DeleteString(9), -1);
    EXPECT_EQ(mCombo->GetItemGroup(9), -1);
}

// Fill orders whose members land at the start, middle and end of the list, in
// the first, a middle and the last group, also after a deletion: each member
// goes behind the last item of its group, exactly as a walk from the top
// would place it.
TEST_F(GroupCheckComboTest, MembersLandBehindTheirGroupInEveryFillOrder) {
    struct Step {
        const wchar_t* text;
        int group;
        int index; // expected AddString answer
    };
    const std::vector<std::vector<Step>> fills = {
        {{L"H1", 1, 0}, {L"H2", 2, 1}, {L"H3", 3, 2}, {L"a", 1, 1}, {L"c", 3, 4}, {L"b", 2, 3}, {L"a2", 1, 2}},
        {{L"H1", 1, 0}, {L"a", 1, 1}, {L"a2", 1, 2}, {L"H2", 2, 3}, {L"b", 2, 4}, {L"a3", 1, 3}, {L"b2", 2, 6}},
        {{L"z", 0, 0}, {L"H1", 1, 1}, {L"z2", 0, 1}, {L"a", 1, 3}, {L"H2", 2, 4}, {L"z3", 0, 2}, {L"a2", 1, 5}},
    };
    for (size_t f = 0; f < fills.size(); ++f) {
        mCombo->ResetContent();
        for (const Step& step : fills[f])
            EXPECT_EQ(mCombo->AddString(step.text, step.group), step.index) << "fill " << f << " " << step.text;
        for (int i = 1; i < mCombo->GetCount(); ++i)
            EXPECT_LE(mCombo->GetItemGroup(i - 1), mCombo->GetItemGroup(i)) << "fill " << f << " row " << i;
    }
    // After a deletion the next member still closes its group's run.
    mCombo->ResetContent();
    fillWoodAndMetal();
    ASSERT_GE(mCombo->DeleteString(1), 0); // Oak
    EXPECT_EQ(mCombo->AddString(L"Birch", 1), 2);
    EXPECT_EQ(mCombo->AddString(L"Iron", 2), 5);
    std::vector<std::wstring> order;
    for (int i = 0; i < mCombo->GetCount(); ++i) order.emplace_back(mCombo->GetText(i).GetString());
    EXPECT_EQ(order, (std::vector<std::wstring>{L"Wood", L"Pine", L"Birch", L"Metal", L"Steel", L"Iron"}));
}

// Long fills (beyond the few hundred items the list keeps together) in several orders,
// with deletions between: every answer and the final order are those of a list that
// puts each member behind the last item of its group, and each header at the end.
TEST_F(GroupCheckComboTest, LongFillsInEveryOrderMatchTheGroupRule) {
    struct Fill {
        const char* name;
        int groups;
        int items;
        int (*groupOf)(int item, int groups);
        int deleteEvery; // 0: none
    };
    const std::vector<Fill> fills = {
        {"round robin", 10, 2000, [](int i, int g) { return 1 + i % g; }, 0},
        {"last group first", 5, 1500, [](int i, int g) { return g - (i * g) / 1500; }, 0},
        {"scattered, with deletions", 7, 1800, [](int i, int g) { return 1 + (i * 7919) % g; }, 13},
        {"one group", 1, 1200, [](int, int) { return 1; }, 0},
    };
    for (const Fill& fill : fills) {
        mCombo->ResetContent();
        std::vector<std::pair<int, std::wstring>> reference; // group, text
        auto add = [&](const std::wstring& text, int group, bool header) {
            size_t at = reference.size();
            if (!header)
                at = static_cast<size_t>(std::upper_bound(reference.begin(), reference.end(), group,
                                                          [](int g, const auto& r) { return g < r.first; }) -
                                         reference.begin());
            const int got = mCombo->AddString(text.c_str(), group);
            reference.insert(reference.begin() + static_cast<std::ptrdiff_t>(at), {group, text});
            return got == static_cast<int>(at);
        };
        for (int g = 1; g <= fill.groups; ++g) ASSERT_TRUE(add(L"H" + std::to_wstring(g), g, true)) << fill.name;
        for (int i = 0; i < fill.items; ++i) {
            ASSERT_TRUE(add(L"m" + std::to_wstring(i), fill.groupOf(i, fill.groups), false)) << fill.name << " " << i;
            if (fill.deleteEvery && i % fill.deleteEvery == 0) {
                const int at = static_cast<int>((static_cast<size_t>(i) * 31) % reference.size());
                if (mCombo->isHeader(at)) continue;
                ASSERT_GE(mCombo->DeleteString(static_cast<unsigned>(at)), 0);
                reference.erase(reference.begin() + at);
            }
        }
        ASSERT_EQ(mCombo->GetCount(), static_cast<int>(reference.size())) << fill.name;
        for (int i = 0; i < mCombo->GetCount(); ++i) {
            ASSERT_EQ(std::wstring(mCombo->GetText(i).GetString()), reference[static_cast<size_t>(i)].second)
                << fill.name << " row " << i;
            ASSERT_EQ(mCombo->GetItemGroup(i), reference[static_cast<size_t>(i)].first) << fill.name << " row " << i;
        }
        for (int g = 1; g <= fill.groups; ++g) EXPECT_TRUE(mCombo->isHeader(mCombo->GetHeaderPos(g))) << fill.name;
    }
}

// A title too long for the field ends on a whole word with "...": the field of "Mauerwerk ;
// Standard" in a box 100 px wide looks exactly as the field of a title "Mauerwerk..." does, and
// a title that fits is drawn whole (unlike the one cut off).
TEST_F(GroupCheckComboTest, ATitleTooLongForTheFieldEndsOnAWholeWordWithAnEllipsis) {
    child(WC_COMBOBOXW, CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS, 1002, 10, 60, 100, 150);
    child(WC_COMBOBOXW, CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS, 1003, 10, 110, 100, 150);
    auto* shortened = bind(new QzUiGroupCheckComboBox(1002, &mRoot));
    auto* expected = bind(new QzUiGroupCheckComboBox(1003, &mRoot));
    const auto fill = [&](QzUiGroupCheckComboBox* combo, std::initializer_list<const wchar_t*> items) {
        ASSERT_EQ(combo->AddString(L"Stile", 1), 0);
        QzArray<int> checked;
        for (const wchar_t* item : items) checked.Add(combo->AddString(item, 1));
        combo->setVal(checked);
    };
    fill(shortened, {L"Mauerwerk", L"Standard"});
    fill(expected, {L"Mauerwerk..."});
    ASSERT_TRUE(mRoot.UpdateData(FALSE));
    ASSERT_EQ(std::wstring(shortened->GetTitleText().GetString()), L"Mauerwerk ; Standard");
    ASSERT_EQ(std::wstring(expected->GetTitleText().GetString()), L"Mauerwerk...");
    const kvwin::Image a = kvwin::snapshot(shortened->GetSafeHwnd());
    const kvwin::Image b = kvwin::snapshot(expected->GetSafeHwnd());
    EXPECT_TRUE(a == b) << "the long title is shown as \"Mauerwerk...\"";
}

TEST_F(GroupCheckComboTest, TitlesFromTheCheckedItems) {
    fillWoodAndMetal();
    mCombo->updateTitleText();
    EXPECT_EQ(std::wstring(mCombo->GetTitleText().GetString()), L"Wood");
    QzArray<int> checked;
    for (int i : {1, 2, 4}) checked.Add(i);
    mCombo->setVal(checked);
    ASSERT_TRUE(mRoot.UpdateData(FALSE));
    EXPECT_EQ(std::wstring(mCombo->GetTitleText().GetString()), L"Oak ; Pine | Steel");
    EXPECT_EQ(mCombo->GetCheck(0), 2);
    EXPECT_EQ(mCombo->GetCheck(3), 2) << "Metal's only member is checked";
    mCombo->IncludeGroupsInTitle(true);
    ASSERT_TRUE(mRoot.UpdateData(TRUE));
    EXPECT_EQ(std::wstring(mCombo->GetTitleText().GetString()), L"Oak ; Pine _ Wood | Steel _ Metal");
    mCombo->ChangeTitleWithSelection(false);
    mCombo->SelectAll(false);
    ASSERT_TRUE(mRoot.UpdateData(TRUE));
    EXPECT_EQ(std::wstring(mCombo->GetTitleText().GetString()), L"Oak ; Pine _ Wood | Steel _ Metal");
}

TEST_F(GroupCheckComboTest, ClicksInTheOpenListAndTheWheel) {
    fillWoodAndMetal();
    mCombo->ShowDropDown(TRUE);
    mCombo->helper().HandleOnDropDown();
    // The text of a member picks it alone while at most one item is checked.
    clickRow(1, false);
    EXPECT_EQ(value(), (std::vector<int>{1}));
    EXPECT_EQ(mRoot.changed, (std::vector<std::pair<unsigned, unsigned>>{{1001, 0}}));
    EXPECT_EQ(mCombo->GetPreviousSelection(), 1);
    ::SendMessageW(mCombo->GetListBox(), WM_LBUTTONUP, 0, 0);
    EXPECT_FALSE(mCombo->GetDroppedState()) << "a pick closes the list";
    mCombo->ShowDropDown(TRUE);
    // The check column toggles the row and keeps the list open.
    clickRow(2, true);
    EXPECT_EQ(value(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(::SendMessageW(mCombo->GetListBox(), WM_LBUTTONUP, 0, 0), 0) << "swallowed: the list stays open";
    EXPECT_TRUE(mCombo->GetDroppedState());
    // With two or more checked a text click changes nothing.
    clickRow(4, false);
    EXPECT_EQ(value(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(std::wstring(mCombo->GetTitleText().GetString()), L"Oak ; Pine");
    mCombo->ShowDropDown(FALSE);

    const int selected = mCombo->GetCurSel();
    EXPECT_EQ(mCombo->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0), 1);
    EXPECT_EQ(mCombo->GetCurSel(), selected);
    EXPECT_EQ(value(), (std::vector<int>{0, 1, 2}));
}

TEST_F(GroupCheckComboTest, TheSelectionInTheSettingsKeepsOnlyRowsTheListHolds) {
    fillWoodAndMetal();
    mCombo->AddString(L"Glass", 3);
    for (int i : {0, 2, 5}) mCombo->SetCheck(i, true, false, false);
    ASSERT_TRUE(mCombo->saveSelectionToReg(CString(L"Test\\Combos")));
    {
        QzRegistry_ registry(L"Test\\Combos", KvDb::kForRead, CString(), false);
        CString text;
        ASSERT_TRUE(registry.getString(L"1001", text));
        EXPECT_EQ(std::wstring(text.GetString()), L"0$2$5");
    }
    mCombo->SelectAll(false);
    mCombo->SetCheck(3, true, false, false);
    ASSERT_TRUE(mCombo->restoreSelectionFromReg(CString(L"Test\\Combos")));
    EXPECT_EQ(mCombo->GetCheck(0), 2);
    EXPECT_EQ(mCombo->GetCheck(3), 2) << "rows not stored keep their state";
    EXPECT_EQ(value(), (std::vector<int>{0, 2, 5}));

    // A stored list from a longer fill, and garbage.
    {
        QzRegistry_ registry(L"Test\\Combos", KvDb::kForWrite, CString(), false);
        ASSERT_TRUE(registry.setString(L"1001", L"1$99$-4$x"));
    }
    ASSERT_TRUE(mCombo->restoreSelectionFromReg(CString(L"Test\\Combos")));
    EXPECT_EQ(value(), (std::vector<int>{1, 0})) << "the piece without digits reads as 0";
    EXPECT_FALSE(mCombo->restoreSelectionFromReg(CString(L"Test\\Missing")));
}

TEST_F(GroupCheckComboTest, ClosingWithNothingCheckedWarnsOnlyWhenAsked) {
    fillWoodAndMetal();
    mCombo->ShowDropDown(TRUE);
    mCombo->ShowDropDown(FALSE); // off by default: no warning
    mCombo->showErrorOnEmptySelection(true);
    std::wstring shown;
    ui().expectMessageBox([&](const kvui::MessageBoxRequest& r) {
        shown = r.text;
        return IDOK;
    });
    mCombo->ShowDropDown(TRUE);
    mCombo->ShowDropDown(FALSE);
    EXPECT_EQ(shown, text(10409));
    EXPECT_TRUE(mCombo->GetDroppedState()) << "the list opens again";
    mCombo->showErrorOnEmptySelection(false);
    mCombo->ShowDropDown(FALSE);
}

} // namespace
