// Command-line prompts: the strings they show, their item lists, the keyword,
// drag and selection loops, and how a prompt closes its modeless dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZevaBaseUi/QzUiModeless.h"
#include "ZevaBaseUi/QzUiPrompt.h"
#include "ZevaBaseUi/QzUiSelectPrompt.h"
#include "kvbase/strings.h"
#include "kvcore/KvEdInput.h"
#include "testkit/UiFixture.h"

namespace {

// A prompt whose handlers record which item ran and answer a set code.
class RecordingPrompt : public QzUiPrompt {
public:
    RecordingPrompt(const CString& base, QzUiPromptItemBase* first) : QzUiPrompt(L"", base, first) {}
    int record(QzUiPromptItem* item) {
        calls().push_back(item->getItemString().GetString());
        return answer();
    }
    static std::vector<std::wstring>& calls() {
        static std::vector<std::wstring> c;
        return c;
    }
    static int& answer() {
        static int a = QzUiPromptResult::kDone;
        return a;
    }
};

QzUiPromptHandler rec() { return static_cast<QzUiPromptHandler>(&RecordingPrompt::record); }

class QzUiPromptTest : public testkit::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        kvcore::InputQueue::instance().clear();
        kvcore::InputQueue::instance().endCommand();
        kvcore::InputQueue::instance().setUnexpectedHandler(nullptr);
        RecordingPrompt::calls().clear();
        RecordingPrompt::answer() = QzUiPromptResult::kDone;
    }
    void TearDown() override {
        kvcore::InputQueue::instance().clear();
        kvcore::InputQueue::instance().endCommand();
        (void)kvcore::InputQueue::instance().takeUnexpectedPrompts();
        UiFixture::TearDown();
    }
    static void type(const std::wstring& text) { kvcore::InputQueue::instance().type(text); }
    static void enter() { kvcore::InputQueue::instance().enter(); }
    int count(const std::wstring& what) const {
        std::wstring t = transcript();
        int n = 0;
        for (size_t p = t.find(what); p != std::wstring::npos; p = t.find(what, p + 1)) ++n;
        return n;
    }
};

TEST_F(QzUiPromptTest, PromptStringsFollowTheKeywordRule) {
    struct Case {
        const wchar_t* base;
        std::vector<std::pair<const wchar_t*, bool>> items; // string, default
        const wchar_t* display;
        const wchar_t* keywords;
    };
    const Case cases[] = {
        {L"Option", {{L"Neu", false}, {L"Ende", true}}, L"Option[Neu/<Ende>]:", L"Neu Ende "},
        {L"", {{L"Neu", false}, {L"Ende", false}}, L"Neu/Ende:", L"Neu Ende "},
        {L"P", {{L"Erster_punkt", false}}, L"P[Erster_punkt]:", L"Erster  "},
        {L"P", {{L"zweiter_Punkt", false}}, L"P[zweiter_Punkt]:", L"Punkt "},
        {L"P", {{L"  alle  ", false}}, L"P[  alle  ]:", L"alle "},
        {L"P", {{L"erste zweite_", false}}, L"P[erste zweite_]:", L"zweite  "},
        {L"P", {{L"eins Zwei drei", false}}, L"P[eins Zwei drei]:", L"Zwei  "},
    };
    for (const Case& c : cases) {
        QzUiPromptItemBase* first = nullptr;
        for (auto it = c.items.rbegin(); it != c.items.rend(); ++it)
            first = it->second ? static_cast<QzUiPromptItemBase*>(new QzUiDefPromptItem(it->first, rec(), first))
                               : new QzUiPromptItem(it->first, rec(), first);
        RecordingPrompt p(c.base, first);
        CString display, keywords;
        p.getPromptStrings(display, keywords);
        EXPECT_EQ(std::wstring(display.GetString()), c.display);
        EXPECT_EQ(std::wstring(keywords.GetString()), c.keywords) << kv::toUtf8(c.display);
    }
}

TEST_F(QzUiPromptTest, ItemListOperationsStayWithinTheList) {
    RecordingPrompt p(L"P", new QzUiPromptItem(L"A", rec(), new QzUiPromptItem(L"B", rec())));
    EXPECT_EQ(p.firstItem()->getParentItem(), &p);
    EXPECT_EQ(p.firstItem()->kind(), 2u);
    EXPECT_EQ(p.kind(), 6u);
    QzUiDefPrompt sub(L"S", L"", nullptr);
    EXPECT_EQ(sub.kind(), 5u);

    auto* stray = new QzUiPromptItem(L"X", rec());
    EXPECT_FALSE(p.insertItem(3, stray));
    EXPECT_EQ(p.itemCount(), 2);
    EXPECT_EQ(stray->getParentItem(), nullptr) << "the item stays the caller's";
    delete stray;

    EXPECT_TRUE(p.insertItem(2, new QzUiPromptItem(L"C", rec())));
    EXPECT_TRUE(p.insertItem(0, new QzUiPromptItem(L"Z", rec())));
    EXPECT_TRUE(p.insertItem(1, new QzUiPromptItem(L"Y", rec())));
    p.addItem(new QzUiPromptItem(L"E", rec()));
    CString display, keywords;
    p.getPromptStrings(display, keywords);
    EXPECT_EQ(std::wstring(display.GetString()), L"P[Z/Y/A/B/C/E]:");
    EXPECT_EQ(p.getItemPos(L"B"), 3);
    EXPECT_EQ(p.getItemPos(L"b"), 6) << "case-sensitive; the count when none matches";
    EXPECT_EQ(p.getItem(L"C")->getParentItem(), &p);
    EXPECT_EQ(p.getItem(L"Q"), nullptr);

    p.deleteItem(0); // Z
    p.deleteItem(2); // the item after the second: B
    p.deleteItem(9); // nothing
    p.getPromptStrings(display, keywords);
    EXPECT_EQ(std::wstring(display.GetString()), L"P[Y/A/C/E]:");
}

TEST_F(QzUiPromptTest, CallsFindItemsByPositionWordStartAndDefault) {
    RecordingPrompt p(
        L"P", new QzUiPromptItem(L"Neu laden", rec(),
                                 new QzUiPromptItem(L"zweiter_Punkt", rec(), new QzUiDefPromptItem(L"Ende", rec()))));
    EXPECT_EQ(p.callSelectedItem(2), QzUiPromptResult::kDone);
    EXPECT_EQ(p.callSelectedItem(0), 30);
    EXPECT_EQ(p.callSelectedItem(4), 30);
    EXPECT_EQ(p.callSelectedItem(CString(L"laden")), 10) << "the second word after a blank";
    EXPECT_EQ(p.callSelectedItem(CString(L"aden")), 30) << "inside a word";
    EXPECT_EQ(p.callSelectedItem(CString(L"Punkt")), 10) << "an underscore counts as a blank";
    EXPECT_EQ(p.callDefault(), 10);
    EXPECT_EQ(RecordingPrompt::calls(),
              (std::vector<std::wstring>{L"zweiter_Punkt", L"Neu laden", L"zweiter_Punkt", L"Ende"}));

    RecordingPrompt noDefault(L"P", new QzUiPromptItem(L"A", rec()));
    EXPECT_EQ(noDefault.callDefault(), 30);
    RecordingPrompt nullHandler(L"P", new QzUiPromptItem(L"A", nullptr));
    EXPECT_EQ(nullHandler.callSelectedItem(1), 30);
}

TEST_F(QzUiPromptTest, KeywordLoopAsksAgainUntilAnItemEndsIt) {
    RecordingPrompt p(L"Option", new QzUiPromptItem(L"Neu", rec(), new QzUiPromptItem(L"zweiter_Punkt", rec())));
    enter();          // no default: asked again
    type(L"Quatsch"); // any text is accepted, matches nothing: asked again
    type(L"Punkt");   // chosen through its keyword after the underscore
    EXPECT_EQ(p.doPrompt(), 10);
    EXPECT_EQ(RecordingPrompt::calls(), std::vector<std::wstring>{L"zweiter_Punkt"});
    EXPECT_EQ(count(L"Option[Neu/zweiter_Punkt]:"), 3);

    RecordingPrompt::answer() = QzUiPromptResult::kCancel;
    type(L"Neu");
    EXPECT_EQ(p.doPrompt(), 20);
    kvcore::InputQueue::instance().escape();
    EXPECT_EQ(p.doPrompt(), 20) << "Escape cancels";
}

TEST_F(QzUiPromptTest, SubPromptBackToParentMakesTheParentAskAgain) {
    auto* sub = new QzUiPrompt(L"Unter", L"Tiefer", new QzUiPromptItem(L"Zurueck", rec()));
    RecordingPrompt root(L"Oben", new QzUiPromptItem(L"Fertig", rec(), sub));
    // "Unter" runs the sub-prompt; its handler answers 40, the sub-prompt ends
    // with 30 and the parent asks again; then "Fertig" answers 10.
    RecordingPrompt::answer() = QzUiPromptResult::kBackToParent;
    type(L"Zurueck");
    EXPECT_EQ(root.callSelectedItem(CString(L"Unter")), 30);
    RecordingPrompt::answer() = QzUiPromptResult::kDone;
    type(L"Fertig");
    EXPECT_EQ(root.doPrompt(), 10);
    EXPECT_EQ(count(L"Oben[Fertig/Unter]:"), 1);
    EXPECT_EQ(count(L"Tiefer[Zurueck]:"), 1);

    // Through the loop itself: 40 inside makes the parent show its text again.
    RecordingPrompt::calls().clear();
    RecordingPrompt::answer() = QzUiPromptResult::kBackToParent;
    type(L"Unter");
    type(L"Zurueck");
    kvcore::InputQueue::instance().escape();
    const int before = count(L"Oben[Fertig/Unter]:");
    EXPECT_EQ(root.doPrompt(), 20);
    EXPECT_EQ(count(L"Oben[Fertig/Unter]:") - before, 2);
}

// A drag prompt whose drag answers from a list.
class ScriptedJig : public QzUiJigPrompt {
public:
    ScriptedJig(std::vector<int> answers)
        : QzUiJigPrompt(L"", L"Ziehen", new QzUiPromptItem(L"Basis", nullptr)), mAnswers(std::move(answers)) {}
    int jigHandler() override {
        prompts.push_back(dispPrompt());
        int a = mAnswers.empty() ? 20 : mAnswers.front();
        if (!mAnswers.empty()) mAnswers.erase(mAnswers.begin());
        return a;
    }
    void applyDataChanges() override {}
    std::vector<std::wstring> prompts;

private:
    std::vector<int> mAnswers;
};

TEST_F(QzUiPromptTest, DragLoopTreatsTheJigResultByTheCodeTable) {
    ScriptedJig jig({30, 77, 40});
    EXPECT_FALSE(jig.escape());
    EXPECT_FALSE(jig.subPrompt());
    EXPECT_FALSE(jig.qzSubPrompt());
    EXPECT_EQ(jig.modelessDialog(), nullptr);
    EXPECT_EQ(jig.doPrompt(), 30);
    ASSERT_EQ(jig.prompts.size(), 3u);
    EXPECT_EQ(jig.prompts[0], L"Ziehen[Basis]:");
    EXPECT_EQ(jig.sampler(), KvEdJig::kNull);
    EXPECT_TRUE(jig.update());
    EXPECT_EQ(jig.entity(), nullptr);
}

class SelectWithKeywords : public QzUiSelectPrompt {
public:
    SelectWithKeywords()
        : QzUiSelectPrompt(L"", L"Objekt",
                           new QzUiPromptItem(L"Liste", static_cast<QzUiPromptHandler>(&SelectWithKeywords::list))) {}
    int list(QzUiPromptItem*) { return ++lists == 1 ? 30 : 50; }
    int lists = 0;
};

TEST_F(QzUiPromptTest, SelectionLoopEndsOnAPickOrAHandlerFifty) {
    SelectWithKeywords s;
    type(L"Liste"); // 30: asked again
    type(L"Liste"); // 50: the loop ends with 50
    EXPECT_EQ(s.doPrompt(), 50);
    EXPECT_EQ(s.lists, 2);
    EXPECT_EQ(count(L"Objekt[Liste]:"), 2);
    EXPECT_TRUE(s.selectedEntity().isNull());
    enter(); // no default: asked again
    kvcore::InputQueue::instance().escape();
    EXPECT_EQ(s.doPrompt(), 20);
}

class Palette : public QzUiModeless {
public:
    Palette() : QzUiModeless(L"KvTestPalette", 100) {}
    unsigned getHelpId() override { return 0; }
};

TEST_F(QzUiPromptTest, PromptClosesItsDialogWithoutCancelling) {
    addResourceModule(L"KvTestPalette", "[dialog 100]\ncaption = Palette\nsize = 100, 60\n"
                                        "control = IDCANCEL, Button, 0, 7, 40, 50, 14, Abbrechen\n");
    auto* dialog = new Palette();
    ASSERT_TRUE(dialog->Create(100, nullptr));
    dialog->setKeepFocus(true);
    {
        SelectWithKeywords s;
        s.setSelectDialog(dialog);
    } // the destructor closes and deletes the dialog
    EXPECT_TRUE(kvcore::InputQueue::instance().empty()) << "no Escape sent";

    Palette byHand;
    ASSERT_TRUE(byHand.Create(100, nullptr));
    byHand.setKeepFocus(true);
    byHand.SendMessage(WM_CLOSE);
    // A user's close cancels the running command with an Escape; the dialog's own
    // cancelled mark is cleared again so that its placement is kept.
    EXPECT_FALSE(byHand.isCancelled());
    EXPECT_TRUE(byHand.modelessWasClosed());
    EXPECT_FALSE(byHand.keepFocus());
}

} // namespace
