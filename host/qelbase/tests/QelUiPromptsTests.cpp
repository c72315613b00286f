// The framework's distance, text and keyword prompts: the answers they hold, the defaults
// Enter takes, keywords named by module texts, and text sent to the command line while a
// prompt waits (27 cancels it).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "kvbase/strings.h"
#include "kvbase/transcript.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/kvdb.h"
#include "qelbase/QelResMgr.h"
#include "qelbase/QelUiPrompts.h"
#include "testkit/TempDir.h"

namespace {

namespace fs = std::filesystem;
using kvcore::InputQueue;

class QelUiPromptsTest : public ::testing::Test {
protected:
    void SetUp() override {
        kv::setAbortThrows(true);
        ASSERT_EQ(kvDocManagerPtr()->newDocument(doc), Korv::eOk);
        q.clear();
        q.endCommand();
        kv::Transcript::instance().clear();
    }
    void TearDown() override {
        q.clear();
        q.endCommand();
        kvDocManagerPtr()->closeAll();
    }
    static std::wstring said() { return kv::Transcript::instance().text(); }
    KvApDocument* doc = nullptr;
    InputQueue& q = InputQueue::instance();
};

TEST_F(QelUiPromptsTest, DistanceFromATypedNumberOrTwoPointsAndItsFlags) {
    QelUiDistancePrompt width(L"Width: ");
    q.type(L"0.3");
    EXPECT_EQ(width.run(), QelUiPrompt::kValid);
    EXPECT_DOUBLE_EQ(width.value(), 0.3);
    q.point(KvGePoint3d(1, 1, 0));
    q.point(KvGePoint3d(4, 5, 0));
    EXPECT_EQ(width.run(), QelUiPrompt::kValid);
    EXPECT_DOUBLE_EQ(width.value(), 5.0);

    // Enter and Escape leave the value as it was.
    q.enter();
    EXPECT_EQ(width.run(), QelUiPrompt::kEmpty);
    q.escape();
    EXPECT_EQ(width.run(), QelUiPrompt::kCancel);
    EXPECT_DOUBLE_EQ(width.value(), 5.0);

    // The flags hold for every round: zero and Enter are refused and asked again.
    QelUiDistancePrompt height(L"Height: ", RSG_NONULL | RSG_NOZERO);
    q.type(L"0");
    q.enter();
    q.type(L"0.2");
    EXPECT_EQ(height.run(), QelUiPrompt::kValid);
    EXPECT_DOUBLE_EQ(height.value(), 0.2);
    EXPECT_NE(said().find(L"Value must be nonzero."), std::wstring::npos);
    EXPECT_NE(said().find(L"Requires a value."), std::wstring::npos);
}

TEST_F(QelUiPromptsTest, TypedTextIsTheValueItselfNeverAFirstPoint) {
    // "2,95" is a decimal written with a comma, not the point (2, 95): it is refused and asked
    // again, as are a word and "3,4"; the typed "2.95" after them is the value, and no second
    // point is asked for.
    QelUiDistancePrompt height(L"Height: ");
    q.type(L"2,95");
    q.type(L"drei");
    q.type(L"3,4");
    q.type(L"2.95");
    EXPECT_EQ(height.run(), QelUiPrompt::kValid);
    EXPECT_DOUBLE_EQ(height.value(), 2.95);
    EXPECT_NE(said().find(L"2,95 is no number: a decimal is written with a point (2.95)."), std::wstring::npos);
    EXPECT_NE(said().find(L"Requires numeric distance."), std::wstring::npos);
    EXPECT_NE(said().find(L"3,4 is no number: a decimal is written with a point (3.4)."), std::wstring::npos);
    EXPECT_EQ(said().find(L"Specify second point"), std::wstring::npos);
}

TEST_F(QelUiPromptsTest, DistanceWithACurrentValueAndARange) {
    QelUiDistancePrompt height(L"Height");
    height.setCurrent(500.0);
    height.setRange(-10.0, 1000.0);
    // Enter takes the current value; values outside the range are asked again.
    q.enter();
    EXPECT_EQ(height.run(), QelUiPrompt::kValid);
    EXPECT_DOUBLE_EQ(height.value(), 500.0);
    EXPECT_NE(said().find(L"Height <500>: "), std::wstring::npos);
    q.type(L"1000.5");
    q.type(L"-10.5");
    q.type(L"1000");
    EXPECT_EQ(height.run(), QelUiPrompt::kValid);
    EXPECT_DOUBLE_EQ(height.value(), 1000.0);
    EXPECT_NE(said().find(L"The value 1000.5 must lie between -10 and 1000."), std::wstring::npos);
    EXPECT_NE(said().find(L"The value -10.5 must lie between -10 and 1000."), std::wstring::npos);
    q.type(L"2000");
    q.escape();
    EXPECT_EQ(height.run(), QelUiPrompt::kCancel);
    EXPECT_DOUBLE_EQ(height.value(), 1000.0);
}

TEST_F(QelUiPromptsTest, TextWithAndWithoutADefault) {
    QelUiStringPrompt style(L"Style [?]");
    style.setDefault(L"Standard");
    q.enter();
    EXPECT_EQ(style.run(), QelUiPrompt::kValid);
    EXPECT_EQ(style.value(), L"Standard");
    EXPECT_NE(said().find(L"Style [?] <Standard>: "), std::wstring::npos);
    q.type(L"?");
    EXPECT_EQ(style.run(), QelUiPrompt::kValid);
    EXPECT_EQ(style.value(), L"?");

    // A text with blanks: cut at the first blank, or kept whole (trimmed) with spaces.
    q.type(L"Flat Roof");
    EXPECT_EQ(style.run(), QelUiPrompt::kValid);
    EXPECT_EQ(style.value(), L"Flat");
    QelUiStringPrompt name(L"Name: ", true);
    q.type(L"  Flat Roof ");
    EXPECT_EQ(name.run(), QelUiPrompt::kValid);
    EXPECT_EQ(name.value(), L"Flat Roof");
    q.enter();
    EXPECT_EQ(name.run(), QelUiPrompt::kEmpty);
    q.escape();
    EXPECT_EQ(name.run(), QelUiPrompt::kCancel);
    EXPECT_EQ(name.value(), L"Flat Roof");
}

TEST_F(QelUiPromptsTest, KeywordsNamedByModuleTextsWithADefault) {
    testkit::TempDir tmp{"qelprompts"};
    const fs::path root(tmp.path);
    fs::create_directories(root / "en-US");
    std::ofstream(root / "en-US" / "ModK.kvr") << "[strings]\n2007 = Yes\n2008 = No\n";
    QelResMgr::setResourceRoot(root.string());
    QelResMgr::setLanguage(L"en-US");

    QelUiKeywordList list(L"ModK");
    list.add(2007, L"K_YES");
    list.add(2008, L"K_NO");
    list.add(2009, L"K_MAYBE"); // no such text: the global keyword stands in
    EXPECT_EQ(list.localString(), L"Yes/No/K_MAYBE");
    EXPECT_EQ(list.localOf(L"K_NO"), L"No");
    EXPECT_EQ(list.localOf(L"K_NONE"), L"");

    QelUiKeywordPrompt erase(L"Erase");
    list.addTo(erase);
    erase.setDefault(L"K_NO");
    const struct {
        const wchar_t* typed; // null: Enter
        const wchar_t* global;
    } cases[] = {{L"Yes", L"K_YES"}, {L"_K_NO", L"K_NO"}, {nullptr, L"K_NO"}};
    for (const auto& c : cases) {
        if (c.typed != nullptr) q.type(c.typed);
        else q.enter();
        EXPECT_EQ(erase.run(), QelUiPrompt::kValid) << (c.typed ? c.typed : L"Enter");
        EXPECT_EQ(erase.keyword(), c.global);
    }
    EXPECT_NE(said().find(L"Erase [Yes/No/K_MAYBE] <No>: "), std::wstring::npos);

    QelResMgr::setLanguage(nullptr);
    QelResMgr::setResourceRoot(std::string());
}

// A dialog or palette beside a waiting prompt sends 27 to cancel it: the prompt answers
// "cancelled" before it returns, and the command ends as cancelled.
TEST_F(QelUiPromptsTest, TwentySevenSentWhileAPromptWaitsCancelsIt) {
    KvEdCommandStack& cs = KvEdCommandStack::instance();
    int distance = -1, text = -1;
    ASSERT_EQ(cs.addCommand(L"T85", L"ASKWIDTH", L"ASKWIDTH", 0,
                            [&] {
                                QelUiDistancePrompt width(L"Width: ");
                                EXPECT_EQ(kvDocManagerPtr()->sendStringToExecute(doc, L"\x1b"), Korv::eOk);
                                distance = width.run();
                                QelUiStringPrompt name(L"Name: ");
                                name.setDefault(L"Standard");
                                EXPECT_EQ(kvDocManagerPtr()->sendStringToExecute(doc, L"\x1b"), Korv::eOk);
                                text = name.run();
                            }),
              Korv::eOk);
    EXPECT_EQ(cs.runCommand(L"ASKWIDTH"), Korv::eOk);
    EXPECT_EQ(distance, QelUiPrompt::kCancel);
    EXPECT_EQ(text, QelUiPrompt::kCancel);
    EXPECT_EQ(cs.lastOutcome(), KvEdCommandStack::kCancelled);
    EXPECT_FALSE(kvDocManagerPtr()->hasPendingCommandText());
    EXPECT_EQ(cs.removeGroup(L"T85"), Korv::eOk);
}

} // namespace
