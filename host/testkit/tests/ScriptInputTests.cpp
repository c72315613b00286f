// The script runner with prompts: typed input, @pick, @select, @drag, and the
// errors of a script that does not fit its commands.
#include <gtest/gtest.h>

#include "kvbase/strings.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdDisplay.h"
#include "kvcore/KvEdInput.h"
#include "kvcore/KvApDocManager.h"
#include "kvdb/kvdb.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "testkit/HostFixture.h"
#include "testkit/ModelSpace.h"

struct ScriptInput : testkit::HostFixture {
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_TRUE(loadModule(L"KvDemoPrompts"));
    }
    std::string text() const { return kv::toUtf8(transcript()); }
};

TEST_F(ScriptInput, CommandPromptsReadTheFollowingLines) {
    // Handles are handed out in order: the first line of a new drawing is 15.
    std::wstring error;
    ASSERT_TRUE(runScriptText("@new\n"
                              "MARKPOINTS\n"
                              "0,0\n"
                              "4,0\n"
                              "Circle\n"
                              "4,3,1\n"
                              "L\n"
                              "0,3\n"
                              "\n" // Enter ends the points
                              "# a comment between answers\n"
                              "@pick h:1A @ 2,0,0\n"
                              "@select all\n"
                              "@echo done\n",
                              &error))
        << kv::toUtf8(error);
    const std::string t = text();
    const char* expected[] = {
        "\nPoint or [Line/Circle/Done]: 0,0\nPoint 1: 0,0,0 (Line)\n"
        "\nPoint or [Line/Circle/Done]: 4,0\nPoint 2: 4,0,0 (Line)\nLine h:1A\n",
        "\nPoint or [Line/Circle/Done]: Circle\nMode: Circle\n",
        "Point 3: 4,3,1 (Circle)\n",
        "\nPoint or [Line/Circle/Done]: L\nMode: Line\n", // keyword abbreviation
        "Point 4: 0,3,0 (Line)\nLine h:1B\n\nPoint or [Line/Circle/Done]: \n",
        "\nSelect an object: [pick 1A @ 2,0,0]\nPicked KvDbLine h:1A at 2,0,0\n",
        "Select objects: [select all]\nSelected 2 lines\nMARKPOINTS: 4 points\ndone\n",
    };
    for (const char* e : expected) EXPECT_NE(t.find(e), std::string::npos) << e << "\n---\n" << t;
}

TEST_F(ScriptInput, ScriptsThatDoNotFitTheirCommandsFailWithTheLine) {
    allowUnexpectedPrompts = true;
    struct Case {
        const char* name;
        const char* script;
        const char* error; // part of the message
    } cases[] = {
        {"script ends while a command asks", "@new\nMARKPOINTS\n1,1\n",
         ":2: unexpected prompt \"Point or [Line/Circle/Done]:\" in command MARKPOINTS"},
        {"bad pick inside a command", "@new\nMARKPOINTS\n@pick 2A3\n", ":3: @pick failed: expected a handle"},
        {"pick of a handle the drawing lacks", "@new\nMARKPOINTS\n@pick h:FFFF @ 1,1\n",
         ":3: @pick failed: the drawing has no object with handle FFFF"},
        {"bad point of a drag", "@new\nMARKPOINTS\n@drag 1,x\n", ":3: @drag failed: expected a point"},
        {"unknown class", "@new\n@select class:NoSuchClass\n", ":2: @select failed: unknown class NoSuchClass"},
        {"script command that cannot run in a prompt", "@new\nMARKPOINTS\n@open C:\\x.dwg\n",
         ":3: @open cannot run while a command waits for input"},
        {"queued input nobody reads", "@new\n@select all\n", "queued input that no prompt read: [select all]"},
        {"unknown command", "@new\nNOSUCHCOMMAND 1,2\n", ":2: unknown command: NOSUCHCOMMAND"},
        {"bad user coordinate system", "@new\n@ucs 1,2 north\n", ":2: @ucs failed: expected an angle in degrees"},
        {"index past the objects of the class", "@new\nMARKPOINTS 0,0 4,0 Done\n\n@pick class:KvDbLine#2\n",
         ":4: @pick failed: the space holds 1 object(s) of class KvDbLine, not 2"},
        {"index from 1", "@new\n@select class:KvDbLine#0\n",
         ":2: @select failed: expected class:<name>#<number from 1>"},
        {"index without a number", "@new\n@pick class:KvDbLine#\n", ":2: @pick failed: expected class:<name>#<number"},
        {"index of an unknown class", "@new\n@pick class:NoSuchClass#1\n",
         ":2: @pick failed: unknown class NoSuchClass"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring error;
        EXPECT_FALSE(runScriptText(c.script, &error));
        EXPECT_NE(kv::toUtf8(error).find(c.error), std::string::npos) << kv::toUtf8(error);
        EXPECT_FALSE(KvEdCommandStack::instance().isCommandActive());
        kvcore::InputQueue::instance().clear();
        kvcore::InputQueue::instance().endCommand();
        std::wstring closeError;
        runScriptText("@close\n", &closeError);
    }
}

// Each run hands back its own result: a run that succeeds after one that failed has no error,
// and a later failure names its own line, not the first run's.
TEST_F(ScriptInput, EachRunHandsBackItsOwnError) {
    std::wstring error;
    EXPECT_FALSE(runScriptText("@new\nNOSUCHCOMMAND\n", &error));
    EXPECT_NE(kv::toUtf8(error).find(":2: unknown command: NOSUCHCOMMAND"), std::string::npos) << kv::toUtf8(error);
    EXPECT_TRUE(runScriptText("@echo fine\n", &error)) << kv::toUtf8(error);
    EXPECT_EQ(kv::toUtf8(error), "");
    EXPECT_FALSE(runScriptText("@echo one\n@echo two\nOTHERCOMMAND\n", &error));
    EXPECT_NE(kv::toUtf8(error).find(":3: unknown command: OTHERCOMMAND"), std::string::npos) << kv::toUtf8(error);
    EXPECT_EQ(kv::toUtf8(error).find("NOSUCHCOMMAND"), std::string::npos) << kv::toUtf8(error);
}

// A refused answer after a command that failed, in one session: each run names its own kind of
// end (the refusal once took over the failure's kind and read "failed").
TEST_F(ScriptInput, ARefusedAnswerAfterAFailedCommandIsNamedARefusal) {
    std::wstring error;
    EXPECT_TRUE(runFailingCommand("@new\nLINE\n0,0\n3,4\n\nMIRROR\n@select all\n\n0,0\n0,0\nN\n", 10, L"MIRROR",
                                  L"The mirror line needs two different points.", &error))
        << kv::toUtf8(error);
    EXPECT_TRUE(runRefusedAnswer("MARKPOINTS\n0,0\n2.5 2\n4,0\nDone\n\n", 3, L"MARKPOINTS", L"Invalid point.", &error))
        << kv::toUtf8(error);
    EXPECT_TRUE(runFailingCommand("MIRROR\n@select all\n\n1,1\n1,1\nN\n", 5, L"MIRROR",
                                  L"The mirror line needs two different points.", &error))
        << kv::toUtf8(error);
}

TEST_F(ScriptInput, EscapeAndEnterAndInlineAnswers) {
    std::wstring error;
    // ^C cancels the command; the script goes on.
    ASSERT_TRUE(runScriptText("@new\nMARKPOINTS\n1,1\n^C\n@echo after\n", &error)) << kv::toUtf8(error);
    EXPECT_NE(text().find("Point 1: 1,1,0 (Line)\n\nPoint or [Line/Circle/Done]: *Cancel*\n"
                          "MARKPOINTS cancelled after 1 points.\nafter\n"),
              std::string::npos)
        << text();
    // Words after the command name answer the first prompts; an Enter answers
    // the entity prompt, Escape the selection.
    ASSERT_TRUE(runScriptText("MARKPOINTS 2,2 Done\n\n^C\n", &error)) << kv::toUtf8(error);
    EXPECT_NE(text().find("Point 1: 2,2,0 (Line)\n\nPoint or [Line/Circle/Done]: Done\n\nSelect an object: \n"
                          "Nothing picked.\nSelect objects: *Cancel*\nMARKPOINTS cancelled.\n"),
              std::string::npos)
        << text();
}

TEST_F(ScriptInput, NestedPickNamesTheContainers) {
    std::wstring error;
    ASSERT_TRUE(runScriptText("@new\n", &error)) << kv::toUtf8(error);
    KvDbDatabase* db = kvDocManager()->curDocument()->database();
    KvDbBlockTable* bt = nullptr;
    ASSERT_EQ(db->getBlockTable(bt, KvDb::kForWrite), Korv::eOk);
    auto* rec = new KvDbBlockTableRecord();
    EXPECT_EQ(rec->setName(L"B"), Korv::eOk);
    KvDbObjectId blockId, lineId, refId;
    ASSERT_EQ(bt->add(blockId, rec), Korv::eOk);
    bt->close();
    auto* line = new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
    ASSERT_EQ(rec->appendKvDbEntity(lineId, line), Korv::eOk);
    line->close();
    rec->close();
    KvDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
    auto* ref = new KvDbBlockReference(KvGePoint3d(10, 0, 0), blockId);
    ASSERT_EQ(ms->appendKvDbEntity(refId, ref), Korv::eOk);
    ref->close();
    ms->close();

    // The line queues a nested pick; the prompt below reads it.
    auto& q = kvcore::InputQueue::instance();
    std::wstring pickLine = L"@pick h:" + lineId.handle().ascii() + L" in h:" + refId.handle().ascii() + L" @ 10.5,0";
    ASSERT_TRUE(host().runLine(pickLine)) << kv::toUtf8(host().error());
    kvcore::NestedPick pick;
    ASSERT_EQ(kvcore::getNestedEntity(L"Pick: ", pick), RTNORM);
    EXPECT_EQ(pick.id, lineId);
    EXPECT_EQ(pick.nesting, 1);
    EXPECT_EQ(pick.containers, std::vector<KvDbObjectId>{refId});
    EXPECT_TRUE(q.empty());
    EXPECT_FALSE(host().runLine(L"@pick h:" + lineId.handle().ascii() + L" in h:" + lineId.handle().ascii()));
    EXPECT_NE(host().error().find(L"is no block reference"), std::wstring::npos) << kv::toUtf8(host().error());
}

TEST_F(ScriptInput, AnEnterAfterASelectionClosesIt) {
    std::wstring error;
    ASSERT_TRUE(runScriptText("@new\n"
                              "MARKPOINTS 0,0 4,0 Done\n"
                              "\n"
                              "@select all\n"
                              "MOVE\n"
                              "@select all\n"
                              "\n"
                              "0,0\n"
                              "0,3\n"
                              "U\n",
                              &error))
        << kv::toUtf8(error);
    EXPECT_NE(text().find("Command: MOVE\nSelect objects: [select all]\n\nSpecify base point: 0,0\n"
                          "Specify second point: 0,3\nCommand: U\nUndone: MOVE\n"),
              std::string::npos)
        << text();
}

// 'U typed at a prompt of a running command takes back what that command drew so far and the
// command goes on; the U after it then takes back what the command drew after the 'U, and the
// next U the earlier command. The command's drawing is never lost, and an earlier command is
// never undone from inside a later one: a 'U before the command drew anything is refused with
// its reason, and the script ends at that line, the earlier line still there.
TEST_F(ScriptInput, UAtAPromptTakesBackOnlyWhatTheWaitingCommandDid) {
    const auto lines = [] {
        KvDbDatabase* db = kvDocManager()->curDocument()->database();
        KvDbBlockTableRecord* space = nullptr;
        EXPECT_EQ(kvdbOpenObject(space, db->modelSpaceId(), KvDb::kForRead), Korv::eOk);
        int n = 0;
        for (const KvDbObjectId& id : space->entityIds()) {
            KvDbEntity* entity = nullptr;
            if (kvdbOpenObject(entity, id, KvDb::kForRead) != Korv::eOk) continue;
            n += KvDbLine::cast(entity) != nullptr;
            entity->close();
        }
        space->close();
        return n;
    };
    struct Row {
        const char* what;
        const char* script;
        bool ran;
        int lines;
        const char* said;
    } rows[] = {
        // The drawing's first command: there is no earlier group to fall back on.
        {"the first command", "@new\nLINE\n0,0\n4,0\n4,3\n'U\n\n", true, 0,
         "Specify next point: 4,3\nSpecify next point: 'U\nUndone: LINE so far\nSpecify next point: \n"},
        {"after an earlier command", "@new\nLINE\n0,0\n4,0\n\nLINE\n0,3\n4,3\n4,6\n'U\n\n", true, 1,
         "Specify next point: 'U\nUndone: LINE so far\nSpecify next point: \n"},
        {"the command goes on", "@new\nLINE\n0,0\n4,0\n\nLINE\n0,3\n4,3\n'U\n8,3\n\n", true, 2,
         "Undone: LINE so far\nSpecify next point: 8,3\n"},
        {"the U after it", "@new\nLINE\n0,0\n4,0\n\nLINE\n0,3\n4,3\n'U\n8,3\n\nU\n", true, 1,
         "Specify next point: \nCommand: U\nUndone: LINE\n"},
        {"nothing drawn yet", "@new\nLINE\n0,0\n4,0\n\nLINE\n0,3\n'U\n", false, 1,
         "Specify next point: 'U\nNothing of the running command can be undone.\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const size_t before = transcript().size();
        std::wstring error;
        EXPECT_EQ(runScriptText(row.script, &error), row.ran) << kv::toUtf8(error);
        const std::string said = kv::toUtf8(transcript().substr(before));
        EXPECT_NE(said.find(row.said), std::string::npos) << said;
        EXPECT_EQ(lines(), row.lines) << said;
        if (!row.ran) {
            EXPECT_NE(error.find(L"Nothing of the running command can be undone."), std::wstring::npos);
        }
    }
}

TEST_F(ScriptInput, AClassAndIndexNameAnObjectWhateverItsHandle) {
    std::wstring error;
    ASSERT_TRUE(runScriptText("@new\n", &error)) << kv::toUtf8(error);
    KvDbDatabase* db = kvDocManager()->curDocument()->database();
    // Objects that are no entities of the space (a block and its lines) come first and move the
    // handles; the index counts the space's lines only, in their order.
    KvDbBlockTable* bt = nullptr;
    ASSERT_EQ(db->getBlockTable(bt, KvDb::kForWrite), Korv::eOk);
    auto* rec = new KvDbBlockTableRecord();
    EXPECT_EQ(rec->setName(L"B"), Korv::eOk);
    KvDbObjectId blockId, inner[2];
    ASSERT_EQ(bt->add(blockId, rec), Korv::eOk);
    bt->close();
    for (KvDbObjectId& id : inner) {
        auto* line = new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
        ASSERT_EQ(rec->appendKvDbEntity(id, line), Korv::eOk);
        line->close();
    }
    rec->close();
    KvDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
    KvDbObjectId lines[3], refId;
    for (KvDbObjectId& id : lines) {
        auto* line = new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(2, 0, 0));
        ASSERT_EQ(ms->appendKvDbEntity(id, line), Korv::eOk);
        line->close();
    }
    auto* ref = new KvDbBlockReference(KvGePoint3d(10, 0, 0), blockId);
    ASSERT_EQ(ms->appendKvDbEntity(refId, ref), Korv::eOk);
    ref->close();
    ms->close();

    auto& q = kvcore::InputQueue::instance();
    ASSERT_TRUE(host().runLine(L"@pick class:KvDbLine#2 @ 1,0")) << kv::toUtf8(host().error());
    kvcore::NestedPick picked;
    ASSERT_EQ(kvcore::getNestedEntity(L"Pick: ", picked), RTNORM);
    EXPECT_EQ(picked.id, lines[1]);
    EXPECT_TRUE(picked.containers.empty());
    // Inside a chain the index counts in the block the reference shows.
    ASSERT_TRUE(host().runLine(L"@pick class:KvDbLine#2 in class:KvDbBlockReference#1 @ 10.5,0"))
        << kv::toUtf8(host().error());
    kvcore::NestedPick nested;
    ASSERT_EQ(kvcore::getNestedEntity(L"Pick: ", nested), RTNORM);
    EXPECT_EQ(nested.id, inner[1]);
    EXPECT_EQ(nested.containers, std::vector<KvDbObjectId>{refId});
    // A selection takes indexed terms beside handles; an erased line no longer counts.
    KvDbLine* first = nullptr;
    ASSERT_EQ(kvdbOpenObject(first, lines[0], KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(first->erase(), Korv::eOk);
    first->close();
    ASSERT_TRUE(host().runLine(L"@pickfirst class:KvDbLine#1, class:KvDbLine#2")) << kv::toUtf8(host().error());
    EXPECT_EQ(kvcore::pickFirst(), (std::vector<KvDbObjectId>{lines[1], lines[2]}));
    EXPECT_TRUE(q.empty());
}

namespace {

// SENDON sends "SENDTARGET" to the command line and ends without reading it; SENDTARGET asks
// for a point; SENDSELF sends a point and reads it with its own prompt.
void scriptInputSendOn() {
    (void)kvDocManagerPtr()->sendStringToExecute(kvDocManagerPtr()->curDocument(), L"SENDTARGET\r", true, false, false);
}
void scriptInputAskPoint(const wchar_t* who) {
    ads_point p;
    if (kvedGetPoint(nullptr, L"\nPoint: ", p) == RTNORM) kvutPrintf(L"%ls got %g,%g\n", who, p[0], p[1]);
    else kvutPrintf(L"%ls got nothing\n", who);
}
void scriptInputSendTarget() { scriptInputAskPoint(L"SENDTARGET"); }
void scriptInputSendSelf() {
    (void)kvDocManagerPtr()->sendStringToExecute(kvDocManagerPtr()->curDocument(), L"7,7\r", true, false, false);
    scriptInputAskPoint(L"SENDSELF");
}

} // namespace

TEST_F(ScriptInput, TextACommandSendsAndLeavesUnreadRunsAsTheNextCommandLine) {
    KvEdCommandStack& commands = KvEdCommandStack::instance();
    ASSERT_EQ(commands.addCommand(L"SCRIPTINPUTSEND", L"SENDON", L"SENDON", KvEd::kModal, &scriptInputSendOn),
              Korv::eOk);
    ASSERT_EQ(
        commands.addCommand(L"SCRIPTINPUTSEND", L"SENDTARGET", L"SENDTARGET", KvEd::kModal, &scriptInputSendTarget),
        Korv::eOk);
    ASSERT_EQ(commands.addCommand(L"SCRIPTINPUTSEND", L"SENDSELF", L"SENDSELF", KvEd::kModal, &scriptInputSendSelf),
              Korv::eOk);
    std::wstring error;
    // SENDTARGET runs after SENDON and its prompt reads the script's next line; the point
    // SENDSELF sends is read by its own prompt and is not run again as a command line.
    const bool ran = runScriptText("@new\nSENDON\n3,4\nSENDSELF\n@echo done\n", &error);
    (void)commands.removeGroup(L"SCRIPTINPUTSEND");
    ASSERT_TRUE(ran) << kv::toUtf8(error);
    const std::string t = text();
    const size_t target = t.find("SENDTARGET got 3,4\n"), self = t.find("SENDSELF got 7,7\n"),
                 done = t.find("\ndone\n");
    ASSERT_NE(target, std::string::npos) << t;
    ASSERT_NE(self, std::string::npos) << t;
    ASSERT_NE(done, std::string::npos) << t;
    EXPECT_LT(target, self) << t;
    EXPECT_LT(self, done) << t;
    EXPECT_TRUE(kvcore::InputQueue::instance().empty());
}

namespace {

// ASKAGAIN asks the same prompt twice (an object, or a point from a base with the keyword
// "Next" and other text) and does `gBetween` in between; with kOnce it asks once and ends.
enum class Between { kNothing, kPrint, kHighlight, kDraw, kOtherPrompt, kOtherBase, kOnce };
bool gObjectPrompt = true;
Between gBetween = Between::kNothing;

void scriptInputAskAgain() {
    ads_name picked = {0, 0};
    for (int round = 0; round < 2; ++round) {
        int rc = RTNORM;
        if (gObjectPrompt) {
            ads_point at;
            rc = kvedEntSel(L"\nObject: ", picked, at);
        } else {
            const ads_point base = {round == 1 && gBetween == Between::kOtherBase ? 1.0 : 0.0, 0, 0};
            ads_point p;
            (void)kvedInitGet(RSG_OTHER, L"Next");
            rc = kvedGetPoint(base, L"\nPoint: ", p);
        }
        if (rc == RTCAN || gBetween == Between::kOnce) return;
        if (round == 1) break;
        switch (gBetween) {
        case Between::kPrint: kvutPrintf(L"Taken.\n"); break;
        case Between::kHighlight: (void)kvedRedraw(picked, 3); break;
        case Between::kDraw:
            (void)testkit::addEntity(kvdbHostApplicationServices()->workingDatabase(),
                                     new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
            break;
        case Between::kOtherPrompt: {
            wchar_t text[512];
            (void)kvedGetString(0, L"\nName: ", text);
            break;
        }
        default: break;
        }
    }
    kvutPrintf(L"ASKAGAIN took both\n");
}

} // namespace

// A prompt a command asks again right after a script's answer, with nothing to show that the
// answer was taken, refused it: the run ends at that answer's line naming it and the prompt, and
// no later line runs. An answer the command shows it took (the drawing changed, an object
// highlighted, something said), another prompt between, another base point, a value the prompt
// read (a point) or a keyword of its list, and the same prompt in the command's next run go on.
TEST_F(ScriptInput, APromptAskedAgainUnseenRefusesTheAnswerAtItsLine) {
    KvEdCommandStack& commands = KvEdCommandStack::instance();
    ASSERT_EQ(commands.addCommand(L"SCRIPTINPUTAGAIN", L"ASKAGAIN", L"ASKAGAIN", KvEd::kModal, &scriptInputAskAgain),
              Korv::eOk);
    const std::string pick = "@pick class:KvDbLine#1\n";
    struct Case {
        const char* name;
        bool objectPrompt;
        Between between;
        std::string answers;   // after ASKAGAIN on line 6
        const wchar_t* prompt; // the refused answer's prompt, null: the run goes on
        const wchar_t* message;
    };
    const wchar_t* const unseen = L"the prompt was asked again without taking it";
    const Case cases[] = {
        {"pick, nothing between", true, Between::kNothing, pick + pick, L"Object:", unseen},
        {"pick of nothing", true, Between::kNothing, "40,40\n" + pick, L"Object:", L"Nothing selected."},
        {"Enter at a point", false, Between::kNothing, "\n1,1\n", L"Point:", unseen},
        {"text of no keyword", false, Between::kNothing, "2.5 2\n1,1\n", L"Point:", unseen},
        {"pick, said", true, Between::kPrint, pick + pick, nullptr, nullptr},
        {"pick, highlighted", true, Between::kHighlight, pick + pick, nullptr, nullptr},
        {"pick, drawn", true, Between::kDraw, pick + pick, nullptr, nullptr},
        {"pick, another prompt", true, Between::kOtherPrompt, pick + "x\n" + pick, nullptr, nullptr},
        {"Enter, another base", false, Between::kOtherBase, "\n1,1\n", nullptr, nullptr},
        {"a point", false, Between::kNothing, "1,1\n2,2\n", nullptr, nullptr},
        {"a keyword", false, Between::kNothing, "Next\n2,2\n", nullptr, nullptr},
        {"the next run", true, Between::kOnce, pick + "ASKAGAIN\n" + pick, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gObjectPrompt = c.objectPrompt;
        gBetween = c.between;
        kv::Transcript::instance().clear();
        const std::string script = "@new\nLINE\n0,0\n3,4\n\nASKAGAIN\n" + c.answers + "@echo after\n@close\n";
        std::wstring error;
        if (c.prompt == nullptr) {
            EXPECT_TRUE(runScriptText(script, &error)) << kv::toUtf8(error);
            EXPECT_NE(text().find(c.between == Between::kOnce ? "\nafter\n" : "ASKAGAIN took both"), std::string::npos)
                << text();
            continue;
        }
        EXPECT_TRUE(runRefusedAnswer(script, 7, L"ASKAGAIN", c.message, &error)) << kv::toUtf8(error);
        EXPECT_NE(error.find(L" to \"" + std::wstring(c.prompt) + L"\": "), std::wstring::npos) << kv::toUtf8(error);
        EXPECT_EQ(text().find("\nafter\n"), std::string::npos) << "a line after the refused answer ran";
        std::wstring closeError;
        (void)runScriptText("@close\n", &closeError);
    }
    (void)commands.removeGroup(L"SCRIPTINPUTAGAIN");
}
