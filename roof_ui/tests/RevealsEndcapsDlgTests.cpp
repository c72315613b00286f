// The reveals and end-caps dialogs of the dormer window page: the allowed combinations with
// their pictures and live fields, the fields' ranges, the record kept through the dialog, and
// the end-cap style chosen by name or none, listed once each also when initialised again.
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "RoofUiTestSupport.h"
#include "ZevaRoofUi/JnUiEndcapsDlg.h"
#include "ZevaRoofUi/JnUiRevealsDlg.h"
#include "kvui/UiDriver.h"
#include "qelarch/QelDbEndcapStyles.h"

namespace {

using roofuitest::moduleText;

std::wstring revealsText(unsigned id) { return moduleText(L"ZevaRoofUi", id); }

// A record whose six distances each field accepts, so that only the case at hand is refused.
JnDbRevealsData measured() {
    JnDbRevealsData r;
    r.distance1 = 10, r.distance2 = 20, r.distance3 = 30, r.distance4 = 40, r.distance5 = 50, r.distance6 = 6;
    return r;
}

class RevealsDlgTest : public roofuitest::RoofUiHostTest {
protected:
    void SetUp() override {
        RoofUiHostTest::SetUp();
        ASSERT_EQ(db->setInsunits(4), Korv::eOk) << "a millimetre drawing";
    }
    // Runs the dialog on the record; `body` acts in it. The message boxes shown are kept.
    INT_PTR run(JnUiRevealsDlg& dialog, const JnDbRevealsData& data,
                const std::function<void(kvui::DialogDriver&)>& body) {
        dialog.setRevealsData(data);
        ui().expectDialog({L"ZevaRoofUi", 1006}, [&](kvui::DialogDriver& d) { body(d); });
        const INT_PTR result = dialog.DoModal();
        ui().clearHandlers(); // the message collector waits for one more
        return result;
    }
    void collectMessages() {
        ui().expectMessageBox([this](const kvui::MessageBoxRequest& r) {
            messages.push_back(r.text);
            collectMessages();
            return IDOK;
        });
    }
    static bool enabled(kvui::DialogDriver& d, unsigned id) {
        return ::IsWindowEnabled(d.control(static_cast<int>(id))) != FALSE;
    }
    static unsigned picture(JnUiRevealsDlg& dialog, unsigned id) {
        auto* bitmap = dynamic_cast<QzUiLeafProperty<unsigned int>*>(dialog.getProperty(id));
        return bitmap != nullptr ? bitmap->getVal() : 0;
    }
    std::vector<std::wstring> messages;
};

TEST_F(RevealsDlgTest, OnlyTheThirteenCombinationsAreAllowed) {
    int allowed = 0;
    for (int q = 0; q < 3; ++q)
        for (int b = 0; b < 3; ++b)
            for (int f = 0; f < 3; ++f) {
                const int key = JnUiRevealsDlg::combinationKey(q, b, f);
                const bool expected = f == 0 ? (b == 0 || (b == 1 && q != 2) || (b == 2 && q != 1)) : b == 0;
                EXPECT_EQ(JnUiRevealsDlg::isValidCombination(key), expected) << key;
                allowed += expected ? 1 : 0;
            }
    EXPECT_EQ(allowed, 13);
}

TEST_F(RevealsDlgTest, RefusedCombinationsWarnAndPutTheComboBack) {
    JnDbRevealsData start = measured();
    start.quoin = JnDbRevealsData::kQuoin2;
    JnUiRevealsDlg dialog;
    collectMessages();
    int bevelAfter = -1, finishAfter = -1;
    (void)run(dialog, start, [&](kvui::DialogDriver& d) {
        d.select(JnUiRevealsDlg::kBevel, 1); // quoin 2 with bevel 1: key 10
        bevelAfter = d.selection(JnUiRevealsDlg::kBevel);
        d.select(JnUiRevealsDlg::kQuoin, 1);
        d.select(JnUiRevealsDlg::kBevel, 1);  // key 9: allowed
        d.select(JnUiRevealsDlg::kFinish, 1); // key 73 with bevel 1: refused
        finishAfter = d.selection(JnUiRevealsDlg::kFinish);
        d.cancel();
    });
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], revealsText(5023));
    EXPECT_EQ(bevelAfter, 0);
    EXPECT_EQ(finishAfter, 0);
}

TEST_F(RevealsDlgTest, TheCombinationDecidesPicturesSideAndLiveFields) {
    JnUiRevealsDlg dialog;
    std::map<unsigned, bool> live;
    int sideNone = -1, sideAfter = -1;
    unsigned first = 0, second = 0;
    (void)run(dialog, measured(), [&](kvui::DialogDriver& d) {
        sideNone = d.selection(JnUiRevealsDlg::kSide);
        live[JnUiRevealsDlg::kSide] = enabled(d, JnUiRevealsDlg::kSide);
        d.select(JnUiRevealsDlg::kQuoin, 1);
        d.select(JnUiRevealsDlg::kBevel, 1); // key 9
        d.check(JnUiRevealsDlg::kUseAngle, true);
        sideAfter = d.selection(JnUiRevealsDlg::kSide);
        for (unsigned id : {JnUiRevealsDlg::kDistanceA, JnUiRevealsDlg::kDistanceB, JnUiRevealsDlg::kDistanceC,
                            JnUiRevealsDlg::kDistanceD, JnUiRevealsDlg::kDistanceE, JnUiRevealsDlg::kDistanceF,
                            JnUiRevealsDlg::kUseAngle, JnUiRevealsDlg::kAngle})
            live[id + 10000] = enabled(d, id);
        first = picture(dialog, JnUiRevealsDlg::kFirstPicture);
        second = picture(dialog, JnUiRevealsDlg::kSecondPicture);
        d.check(JnUiRevealsDlg::kUseAngle, false);
        live[1] = enabled(d, JnUiRevealsDlg::kDistanceA);
        live[2] = enabled(d, JnUiRevealsDlg::kAngle);
        d.cancel();
    });
    // No reveal at all: the side is 2 (both) and cannot be changed; it keeps 2 afterwards.
    EXPECT_EQ(sideNone, 2);
    EXPECT_FALSE(live[JnUiRevealsDlg::kSide]);
    EXPECT_EQ(sideAfter, 2);
    EXPECT_EQ(first, 1035u);
    EXPECT_EQ(second, 1029u);
    const std::map<unsigned, bool> expected = {{JnUiRevealsDlg::kDistanceA, false}, {JnUiRevealsDlg::kDistanceB, true},
                                               {JnUiRevealsDlg::kDistanceC, true},  {JnUiRevealsDlg::kDistanceD, true},
                                               {JnUiRevealsDlg::kDistanceE, false}, {JnUiRevealsDlg::kDistanceF, false},
                                               {JnUiRevealsDlg::kUseAngle, true},   {JnUiRevealsDlg::kAngle, true}};
    for (const auto& [id, on] : expected) EXPECT_EQ(live[id + 10000], on) << id;
    EXPECT_TRUE(live[1]) << "unchecked: A instead of the angle";
    EXPECT_FALSE(live[2]);
}

TEST_F(RevealsDlgTest, FieldRangesAndTheRecordKeptThroughTheDialog) {
    JnDbRevealsData start = measured();
    start.quoin = JnDbRevealsData::kQuoin1;
    start.finish = JnDbRevealsData::kFinish1; // key 65: B, C, E, F live
    start.distance7 = 70;
    start.distance8 = 80;
    start.angle = 30;
    const struct {
        unsigned field;
        const wchar_t* text;
        bool accepted;
    } cases[] = {{JnUiRevealsDlg::kDistanceF, L"-5", true},       {JnUiRevealsDlg::kDistanceF, L"0", false},
                 {JnUiRevealsDlg::kDistanceB, L"0", false},       {JnUiRevealsDlg::kDistanceB, L"1000000", true},
                 {JnUiRevealsDlg::kDistanceB, L"1000001", false}, {JnUiRevealsDlg::kAngle, L"90", true},
                 {JnUiRevealsDlg::kAngle, L"90.0001", false},     {JnUiRevealsDlg::kAngle, L"0", false}};
    // The angle is live for key 9 with the switch on.
    JnDbRevealsData withAngle = start;
    withAngle.bevel = JnDbRevealsData::kBevel1;
    withAngle.finish = JnDbRevealsData::kFinish0;
    withAngle.useAngle = true;
    for (const auto& c : cases) {
        const bool angleCase = c.field == JnUiRevealsDlg::kAngle;
        JnUiRevealsDlg dialog;
        messages.clear();
        collectMessages();
        bool ended = false;
        const INT_PTR result = run(dialog, angleCase ? withAngle : start, [&](kvui::DialogDriver& d) {
            d.setText(static_cast<int>(c.field), c.text);
            d.ok();
            ended = d.ended();
            if (!ended) d.cancel();
        });
        EXPECT_EQ(ended, c.accepted) << c.text;
        EXPECT_EQ(result == IDOK, c.accepted) << c.text;
        EXPECT_EQ(messages.empty(), c.accepted) << c.text;
        if (!c.accepted) continue;
        JnDbRevealsData got = angleCase ? withAngle : start;
        got.distance7 = 71; // the caller's record is the starting point
        dialog.getRevealsData(got);
        EXPECT_EQ(got.quoin, JnDbRevealsData::kQuoin1);
        EXPECT_EQ(got.finish, angleCase ? JnDbRevealsData::kFinish0 : JnDbRevealsData::kFinish1);
        EXPECT_DOUBLE_EQ(got.distance1, 10);
        EXPECT_DOUBLE_EQ(got.distance7, 71) << "not the dialog's";
        EXPECT_DOUBLE_EQ(got.distance8, 80);
        EXPECT_NEAR(got.angle, c.field == JnUiRevealsDlg::kAngle ? 90 : 30, 1e-9) << "degrees in, degrees out";
        EXPECT_DOUBLE_EQ(got.distance6, c.field == JnUiRevealsDlg::kDistanceF ? -5 : 6);
    }
}

TEST_F(RevealsDlgTest, ARecordWithARefusedCombinationWarnsOnOpening) {
    JnDbRevealsData start = measured();
    start.quoin = JnDbRevealsData::kQuoin2;
    start.bevel = JnDbRevealsData::kBevel1;
    JnUiRevealsDlg dialog;
    collectMessages();
    int quoin = -1;
    (void)run(dialog, start, [&](kvui::DialogDriver& d) {
        quoin = d.selection(JnUiRevealsDlg::kQuoin);
        d.ok();
    });
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(quoin, 0) << "the quoin falls back";
}

// ---- end caps -----------------------------------------------------------------------------------

TEST_F(RevealsDlgTest, EndCapsListTheStylesAfterTheNoneEntry) {
    KvDbObjectId ids[3];
    const wchar_t* names[] = {L"Alpha", L"Beta", L"Gamma"};
    for (int i = 0; i < 3; ++i) ASSERT_EQ(QelDbOpeningEndcapStyle::create(db, names[i], ids[i]), Korv::eOk);
    const std::wstring none = revealsText(5010);
    const struct {
        KvDbObjectId start;
        std::wstring choose;
        KvDbObjectId expected;
        std::wstring shownFirst;
    } cases[] = {{KvDbObjectId(), L"Beta", ids[1], none},
                 {ids[2], none, KvDbObjectId(), L"Gamma"},
                 {ids[0], L"", ids[0], L"Alpha"}};
    for (const auto& c : cases) {
        JnUiEndcapsDlg dialog;
        dialog.setEndcapStyleId(c.start);
        int count = -1;
        std::wstring first, shown;
        ui().expectDialog({L"ZevaRoofUi", 1017}, [&](kvui::DialogDriver& d) {
            HWND combo = d.control(JnUiEndcapsDlg::kStyleCombo);
            count = static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
            wchar_t buffer[64] = {};
            (void)::SendMessageW(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(buffer));
            first = buffer;
            shown = d.text(JnUiEndcapsDlg::kStyleCombo);
            if (!c.choose.empty()) d.select(JnUiEndcapsDlg::kStyleCombo, c.choose);
            d.ok();
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(count, 4);
        EXPECT_EQ(first, none);
        EXPECT_EQ(shown, c.shownFirst);
        KvDbObjectId got = ids[2];
        dialog.getEndcapStyleId(got);
        EXPECT_EQ(got, c.expected);
    }
}

// Initialised a second time on the same window (as a re-initialising host does), the dialog
// still lists every style once: the list is emptied before it is filled.
TEST_F(RevealsDlgTest, EndCapsInitialisedTwiceListEachStyleOnce) {
    KvDbObjectId id;
    ASSERT_EQ(QelDbOpeningEndcapStyle::create(db, L"Alpha", id), Korv::eOk);
    ASSERT_EQ(QelDbOpeningEndcapStyle::create(db, L"Beta", id), Korv::eOk);
    JnUiEndcapsDlg dialog;
    dialog.setEndcapStyleId(id);
    std::vector<int> counts;
    std::wstring shown;
    ui().expectDialog({L"ZevaRoofUi", 1017}, [&](kvui::DialogDriver& d) {
        const auto count = [&] {
            return static_cast<int>(::SendMessageW(d.control(JnUiEndcapsDlg::kStyleCombo), CB_GETCOUNT, 0, 0));
        };
        counts.push_back(count());
        (void)dialog.OnInitDialog();
        counts.push_back(count());
        shown = d.text(JnUiEndcapsDlg::kStyleCombo);
        d.cancel();
    });
    ASSERT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(counts, (std::vector<int>{3, 3})) << "the no-style entry and the two styles, each once";
    EXPECT_EQ(shown, L"Beta");
}

} // namespace
