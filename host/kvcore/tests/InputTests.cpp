// Command-line input: prompts over the input queue, keywords, selection sets,
// jigs, editor events of commands, commands from token lists, U and UNDO.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "kvbase/strings.h"
#include "kvbase/transcript.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdEditorServices.h"
#include "kvcore/KvEdFilteredMessage.h"
#include "kvcore/KvEdInput.h"
#include "kvcore/KvEdJig.h"
#include "kvcore/KvEdSysVars.h"
#include "kvcore/KvEdXref.h"
#include "kvcore/KvEdUcs.h"
#include "kvcore/KvEdDisplay.h"
#include "kvcore/KvEdSubentHighlight.h"
#include "kvcore/KvEdInputPointManager.h"
#include "kvcore/KvEditorReactor.h"
#include "kvdb/KvDbLight.h"
#include "kvdb/kvdb.h"
#include "kvrx/KvRxDictionary.h"
#include "testkit/TempDir.h"

using kvcore::InputQueue;

struct InputTest : ::testing::Test {
    KvApDocument* doc = nullptr;
    InputQueue& q = InputQueue::instance();
    std::vector<std::wstring> unexpected;

    void SetUp() override {
        kv::setAbortThrows(true);
        ASSERT_EQ(kvDocManagerPtr()->newDocument(doc), Korv::eOk);
        q.clear();
        q.setFeeder(nullptr);
        q.setUnexpectedHandler([this](const std::wstring& p) { unexpected.push_back(p); });
        q.takeUnexpectedPrompts();
        q.endCommand();
        kv::Transcript::instance().clear();
    }
    void TearDown() override {
        q.clear();
        q.setUnexpectedHandler(nullptr);
        q.setFeeder(nullptr);
        kvcore::setPickFirst({});
        kvDocManagerPtr()->closeAll();
    }
    KvDbObjectId addLine(double x) {
        KvDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(kvdbOpenObject(ms, doc->database()->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        KvDbObjectId id;
        auto* line = new KvDbLine(KvGePoint3d(x, 0, 0), KvGePoint3d(x, 1, 0));
        EXPECT_EQ(ms->appendKvDbEntity(id, line), Korv::eOk);
        line->close();
        ms->close();
        return id;
    }
    // The later of the drawing's two objects (the copy a command made); null otherwise.
    KvDbObjectId theCopy() {
        ads_name all;
        KvDbObjectId id;
        if (kvedSSGet(L"_X", nullptr, nullptr, nullptr, all) != RTNORM) {
            ADD_FAILURE() << "the drawing is empty";
            return id;
        }
        int32_t n = 0;
        EXPECT_EQ(kvedSSLength(all, &n), RTNORM);
        EXPECT_EQ(n, 2);
        ads_name second;
        if (n == 2 && kvedSSName(all, 1, second) == RTNORM) {
            EXPECT_EQ(kvdbGetObjectId(id, second), Korv::eOk);
        }
        kvedSSFree(all);
        return id;
    }
    KvDbObjectId addCircle(double x) {
        KvDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(kvdbOpenObject(ms, doc->database()->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        KvDbObjectId id;
        auto* c = new KvDbCircle();
        EXPECT_EQ(c->setCenter(KvGePoint3d(x, 0, 0)), Korv::eOk);
        EXPECT_EQ(c->setRadius(1), Korv::eOk);
        EXPECT_EQ(ms->appendKvDbEntity(id, c), Korv::eOk);
        c->close();
        ms->close();
        return id;
    }
    std::wstring transcript() const { return kv::Transcript::instance().text(); }
};

TEST_F(InputTest, PromptsAnswerTypedInput) {
    // Each case queues the input, runs one prompt and checks code and value;
    // wrong input re-prompts with the next item.
    struct Case {
        const char* name;
        std::vector<std::wstring> typed; // L"<enter>" and L"^C" are Enter and Escape
        int flags;
        const wchar_t* keywords;
        char prompt; // p point, k kword, r real, i int, d dist, s string, a angle
        int rc;
        double value; // x of the point, the number
        const wchar_t* text;
    } cases[] = {
        {"point", {L"12.5,3,0"}, 0, L"", 'p', RTNORM, 12.5, nullptr},
        {"point 2D", {L"1,2"}, 0, L"", 'p', RTNORM, 1, nullptr},
        {"point relative to base", {L"@2,0"}, 0, L"", 'p', RTNORM, 12, nullptr},
        {"point re-prompts on nonsense", {L"abc", L"4,5,6"}, 0, L"", 'p', RTNORM, 4, nullptr},
        {"point Enter", {L"<enter>"}, 0, L"", 'p', RTNONE, 0, nullptr},
        {"point Enter refused", {L"<enter>", L"7,0"}, RSG_NONULL, L"", 'p', RTNORM, 7, nullptr},
        {"point Escape", {L"^C"}, 0, L"", 'p', RTCAN, 0, nullptr},
        {"point nonsense then Escape", {L"abc", L"^C"}, 0, L"Line", 'p', RTCAN, 0, nullptr},
        {"point nonsense then no input", {L"abc"}, 0, L"Line", 'p', RTCAN, 0, nullptr},
        {"point keyword", {L"li"}, 0, L"LIne Arc", 'p', RTKWORD, 0, L"LIne"},
        {"point other text with 128", {L"hello"}, 128, L"LIne", 'p', RTKWORD, 0, L"hello"},
        {"kword abbreviation", {L"a"}, 0, L"LIne Arc", 'k', RTNORM, 0, L"Arc"},
        {"kword global name", {L"_End"}, 0, L"Neu Ende _ New End", 'k', RTNORM, 0, L"End"},
        {"kword local gives global", {L"Ende"}, 0, L"Neu Ende _ New End", 'k', RTNORM, 0, L"End"},
        {"kword short capital refused", {L"l", L"Arc"}, 0, L"LIne Arc", 'k', RTNORM, 0, L"Arc"},
        {"kword other text with 128", {L"Raum 1"}, 128, L"Neu", 'k', RTNORM, 0, L"Raum 1"},
        {"kword Enter", {L"<enter>"}, 0, L"Neu", 'k', RTNONE, 0, nullptr},
        {"real", {L"2.5"}, 0, L"", 'r', RTNORM, 2.5, nullptr},
        {"real zero refused", {L"0", L"x", L"-1"}, RSG_NOZERO, L"", 'r', RTNORM, -1, nullptr},
        {"real negative refused", {L"-1", L"3"}, RSG_NONEG, L"", 'r', RTNORM, 3, nullptr},
        {"int", {L"42"}, 0, L"", 'i', RTNORM, 42, nullptr},
        {"int refuses fractions and range", {L"1.5", L"40000", L"-7"}, 0, L"", 'i', RTNORM, -7, nullptr},
        {"int keyword", {L"Back"}, 0, L"BEgin Back", 'i', RTKWORD, 0, L"Back"},
        {"dist number", {L"3"}, 0, L"", 'd', RTNORM, 3, nullptr},
        {"dist from base", {L"13,4,0"}, 0, L"", 'd', RTNORM, 5, nullptr},
        {"angle degrees", {L"90"}, 0, L"", 'a', RTNORM, M_PI / 2, nullptr},
        {"string stops at blank", {L"two words"}, 0, L"", 's', RTNORM, 0, L"two"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        q.clear();
        q.endCommand();
        for (const auto& t : c.typed) {
            if (t == L"<enter>") q.enter();
            else if (t == L"^C") q.escape();
            else q.type(t);
        }
        kvedInitGet(c.flags, c.keywords);
        ads_point base = {10, 0, 0};
        ads_point pt = {0, 0, 0};
        double v = 0;
        int iv = 0;
        wchar_t buf[512] = {0};
        int rc = 0;
        switch (c.prompt) {
        case 'p':
            rc = kvedGetPoint(base, L"\nPoint: ", pt);
            v = pt[0];
            break;
        case 'k': rc = kvedGetKword(L"\nOption: ", buf); break;
        case 'r': rc = kvedGetReal(L"\nNumber: ", &v); break;
        case 'i':
            rc = kvedGetInt(L"\nInteger: ", &iv);
            v = iv;
            break;
        case 'd': rc = kvedGetDist(base, L"\nDistance: ", &v); break;
        case 'a': rc = kvedGetAngle(nullptr, L"\nAngle: ", &v); break;
        case 's': rc = kvedGetString(0, L"\nText: ", buf); break;
        }
        EXPECT_EQ(rc, c.rc);
        if (c.rc == RTNORM && c.prompt != 'k' && c.prompt != 's') {
            EXPECT_NEAR(v, c.value, 1e-12);
        }
        if (c.text) {
            if (rc == RTKWORD) {
                ASSERT_EQ(kvedGetInput(buf), RTNORM);
            }
            EXPECT_EQ(std::wstring(buf), c.text);
        }
        EXPECT_TRUE(q.empty()) << "every queued answer was read";
        EXPECT_EQ(unexpected.size(), std::string(c.name).find("no input") != std::string::npos ? 1u : 0u);
        unexpected.clear();
    }
    // Re-prompting shows in the transcript.
    EXPECT_NE(transcript().find(L"\nPoint: abc\nInvalid point.\n\nPoint: 4,5,6\n"), std::wstring::npos);
}

TEST_F(InputTest, AnEmptyQueueEndsThePromptAndIsRecorded) {
    int fed = 0;
    q.setFeeder([&] {
        if (fed++ == 0) {
            q.type(L"1,1");
            return true;
        }
        return false;
    });
    ads_point p;
    EXPECT_EQ(kvedGetPoint(nullptr, L"First: ", p), RTNORM) << "the feeder supplied the answer";
    EXPECT_EQ(kvedGetPoint(nullptr, L"Second: ", p), RTCAN);
    EXPECT_EQ(unexpected, std::vector<std::wstring>{L"Second: "});
    // The feeder is not asked again until the command ends; a module asking in a
    // loop gets cancels, not a hang.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(kvedGetPoint(nullptr, L"Again: ", p), RTCAN);
    EXPECT_EQ(fed, 2);
    EXPECT_EQ(q.takeUnexpectedPrompts(), std::vector<std::wstring>{L"Second: "});
}

TEST_F(InputTest, EntSelAndSelectionSets) {
    KvDbObjectId l1 = addLine(0), c1 = addCircle(5), l2 = addLine(10);
    ads_name en;
    ads_point at;
    q.pick(c1, KvGePoint3d(6, 0, 0));
    ASSERT_EQ(kvedEntSel(nullptr, en, at), RTNORM);
    KvDbObjectId got;
    ASSERT_EQ(kvdbGetObjectId(got, en), Korv::eOk);
    EXPECT_EQ(got, c1);
    EXPECT_EQ(at[0], 6);
    q.point(KvGePoint3d(100, 100, 0));
    EXPECT_EQ(kvedEntSel(nullptr, en, at), RTERROR) << "a pick that finds nothing";
    kvedInitGet(128, L"Neu");
    q.type(L"Neu");
    EXPECT_EQ(kvedEntSel(nullptr, en, at), RTKWORD);
    q.enter();
    EXPECT_EQ(kvedEntSel(nullptr, en, at), RTNONE);
    q.type(L"nonsense");
    q.escape();
    EXPECT_EQ(kvedEntSel(nullptr, en, at), RTCAN) << "after a bad answer";

    // Class filter in the answer and in the prompt.
    ads_name ss;
    q.selectClass(L"KvDbCurve");
    resbuf* filter = kvutNewRb(0); // group 0: class or DXF names
    ASSERT_NE(filter, nullptr);
    filter->resval.rstring = kvutNewString(L"LINE,KvDbLine");
    ASSERT_EQ(kvedSSGet(nullptr, nullptr, nullptr, filter, ss), RTNORM);
    int32_t n = 0;
    ASSERT_EQ(kvedSSLength(ss, &n), RTNORM);
    EXPECT_EQ(n, 2);
    ads_name e0;
    ASSERT_EQ(kvedSSName(ss, 0, e0), RTNORM);
    EXPECT_EQ(kvdbGetObjectId(got, e0), Korv::eOk);
    EXPECT_EQ(got, l1);
    EXPECT_EQ(kvedSSName(ss, 2, e0), RTERROR);
    // The previous selection, everything with a filter, add and delete.
    ads_name prev, all;
    ASSERT_EQ(kvedSSGet(L"_P", nullptr, nullptr, nullptr, prev), RTNORM);
    ASSERT_EQ(kvedSSLength(prev, &n), RTNORM);
    EXPECT_EQ(n, 2);
    ASSERT_EQ(kvedSSGet(L"_X", nullptr, nullptr, nullptr, all), RTNORM);
    ASSERT_EQ(kvedSSLength(all, &n), RTNORM);
    EXPECT_EQ(n, 3);
    ads_name circle, res;
    EXPECT_EQ(kvdbGetAdsName(circle, c1), Korv::eOk);
    EXPECT_EQ(kvedSSAdd(circle, ss, res), RTNORM);
    EXPECT_EQ(kvedSSMemb(circle, ss), RTNORM);
    EXPECT_EQ(kvedSSDel(circle, ss), RTNORM);
    EXPECT_EQ(kvedSSDel(circle, ss), RTERROR);
    // Pick-first: taken by a plain kvedSSGet without asking, which consumes it;
    // cleared with null.
    resbuf pick = {};
    pick.restype = RTPICKS;
    pick.resval.rlname[0] = ss[0];
    pick.resval.rlname[1] = ss[1];
    ASSERT_EQ(kvedSSSetFirst(&pick, nullptr), RTNORM);
    ads_name implied;
    ASSERT_EQ(kvedSSGet(nullptr, nullptr, nullptr, nullptr, implied), RTNORM);
    ASSERT_EQ(kvedSSLength(implied, &n), RTNORM);
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(kvcore::pickFirst().empty()) << "a second selection prompt asks the user";
    ASSERT_EQ(kvedSSSetFirst(&pick, nullptr), RTNORM);
    EXPECT_EQ(kvcore::pickFirst(), (std::vector<KvDbObjectId>{l1, l2}));
    kvedSSSetFirst(nullptr, nullptr);
    ads_name none;
    EXPECT_EQ(kvedSSGet(L"_I", nullptr, nullptr, nullptr, none), RTERROR);
    // A selection the filter empties selects nothing.
    q.pick(c1, KvGePoint3d());
    EXPECT_EQ(kvedSSGet(nullptr, nullptr, nullptr, filter, none), RTERROR);
    q.escape();
    EXPECT_EQ(kvedSSGet(nullptr, nullptr, nullptr, nullptr, none), RTCAN);
    kvutRelRb(filter);
    for (ads_name* s : {&ss, &prev, &all, &implied}) EXPECT_EQ(kvedSSFree(*s), RTNORM);
    EXPECT_EQ(kvedSSFree(ss), RTERROR);
    EXPECT_TRUE(unexpected.empty());
}

namespace {
// A jig that records what it saw: the sampler reads points with keywords.
struct TestJig : KvEdJig {
    std::vector<KvGePoint3d> updates;
    int samples = 0;
    KvGePoint3d cur;
    DragStatus sampler() override {
        ++samples;
        setKeywordList(L"Breite Hoehe");
        setUserInputControls(static_cast<UserInputControls>(642 | extra));
        return acquirePoint(cur, KvGePoint3d(0, 0, 0));
    }
    bool update() override {
        updates.push_back(cur);
        return true;
    }
    int extra = 0;
};
} // namespace

TEST_F(InputTest, JigStatuses) {
    struct Case {
        const char* name;
        std::vector<std::wstring> answers; // "d x,y" is a drag sample
        int extra;
        int status;
        size_t updates;
    } cases[] = {
        {"samples then a point", {L"d 1,0", L"d 2,0", L"d 2,0", L"3,0"}, 0, KvEdJig::kNormal, 3},
        {"final point as last sample", {L"d 1,0", L"1,0"}, 0, KvEdJig::kNormal, 2},
        {"null input accepted", {L"d 1,0", L"<enter>"}, 0, KvEdJig::kNull, 1},
        {"second keyword", {L"Hoehe"}, 0, 2, 0},
        {"escape", {L"d 1,0", L"^C"}, 0, KvEdJig::kCancel, 1},
        {"other text refused, then a point", {L"xyz", L"5,5"}, 0, KvEdJig::kNormal, 1},
        {"other text accepted", {L"xyz"}, KvEdJig::kAcceptOtherInputString, KvEdJig::kOther, 0},
        {"no input left", {L"d 1,0"}, 0, KvEdJig::kCancel, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        q.clear();
        q.endCommand();
        unexpected.clear();
        for (const auto& a : c.answers) {
            KvGePoint3d p;
            if (a.rfind(L"d ", 0) == 0 && kvcore::parsePoint(a.substr(2), nullptr, p)) q.sample(p);
            else if (a == L"<enter>") q.enter();
            else if (a == L"^C") q.escape();
            else q.type(a);
        }
        TestJig jig;
        jig.extra = c.extra;
        jig.setDispPrompt(L"\nPunkt [%s]: ", L"Breite/Hoehe");
        EXPECT_EQ(static_cast<int>(jig.drag()), c.status);
        EXPECT_EQ(jig.updates.size(), c.updates);
        EXPECT_TRUE(q.empty());
    }
    EXPECT_NE(transcript().find(L"\nPunkt [Breite/Hoehe]: "), std::wstring::npos);
}

namespace {
struct EventLog : KvEditorReactor {
    std::vector<std::wstring> seen;
    void commandWillStart(const wchar_t* c) override { seen.push_back(L"start " + std::wstring(c)); }
    void commandEnded(const wchar_t* c) override { seen.push_back(L"ended " + std::wstring(c)); }
    void commandCancelled(const wchar_t* c) override { seen.push_back(L"cancelled " + std::wstring(c)); }
    void commandFailed(const wchar_t* c) override { seen.push_back(L"failed " + std::wstring(c)); }
    void unknownCommand(const wchar_t* c) override { seen.push_back(L"unknown " + std::wstring(c)); }
};
} // namespace

TEST_F(InputTest, CommandEventsAndTokenLists) {
    KvEditor* ed = KvEditor::cast(kvrxSysRegistry()->at(L"KvEditor"));
    ASSERT_NE(ed, nullptr) << "the editor stands in the system registry";
    EventLog log;
    ed->addReactor(&log);
    ed->addReactor(&log);
    KvEdCommandStack& cs = KvEdCommandStack::instance();
    std::vector<double> got;
    EXPECT_EQ(cs.addCommand(L"T", L"ASKTWO", L"ASKTWO", 0,
                            [&] {
                                ads_point p;
                                for (int i = 0; i < 2; ++i)
                                    if (kvedGetPoint(nullptr, L"Point: ", p) == RTNORM) got.push_back(p[0]);
                            }),
              Korv::eOk);
    EXPECT_EQ(cs.addCommand(L"T", L"BOOM", L"BOOM", 0, [] { throw std::runtime_error("boom"); }), Korv::eOk);
    EXPECT_EQ(cs.addCommand(L"T", L"OUTER", L"OUTER", 0,
                            [&] {
                                resbuf* tokens = kvutBuildList(RTSTR, L"ASKTWO", RTSTR, L"\\", RTSTR, L"8,0", 0);
                                EXPECT_EQ(kvedCommandS(tokens), RTNORM);
                                kvutRelRb(tokens);
                            }),
              Korv::eOk);

    q.type(L"1,0");
    q.type(L"2,0");
    EXPECT_EQ(cs.runCommand(L"ASKTWO"), Korv::eOk);
    EXPECT_EQ(cs.lastOutcome(), KvEdCommandStack::kEnded);
    q.type(L"3,0");
    q.escape();
    EXPECT_EQ(cs.runCommand(L"ASKTWO"), Korv::eOk);
    EXPECT_EQ(cs.lastOutcome(), KvEdCommandStack::kCancelled);
    EXPECT_EQ(cs.runCommand(L"BOOM"), Korv::eInternalFailure);
    EXPECT_EQ(cs.lastError(), L"boom");
    EXPECT_EQ(cs.runCommand(L"NOSUCH"), Korv::eKeyAbsent);
    // A token list: the pause takes the user's answer, then the token.
    q.type(L"7,0");
    EXPECT_EQ(cs.runCommand(L"OUTER"), Korv::eOk);
    EXPECT_EQ(got, (std::vector<double>{1, 2, 3, 7, 8}));
    EXPECT_EQ(log.seen,
              (std::vector<std::wstring>{L"start ASKTWO", L"ended ASKTWO", L"start ASKTWO", L"cancelled ASKTWO",
                                         L"start BOOM", L"failed BOOM", L"unknown NOSUCH", L"start OUTER",
                                         L"start ASKTWO", L"ended ASKTWO", L"ended OUTER"}));
    resbuf* unknown = kvutBuildList(RTSTR, L"NOSUCH", 0);
    EXPECT_EQ(kvedCommandS(unknown), RTERROR);
    kvutRelRb(unknown);

    // Text sent to the command line while a command runs answers its prompts.
    EXPECT_EQ(cs.addCommand(L"T", L"SENDS", L"SENDS", 0,
                            [&] {
                                EXPECT_EQ(kvDocManagerPtr()->sendStringToExecute(doc, L"9,0\n\x1b"), Korv::eOk);
                                ads_point p;
                                EXPECT_EQ(kvedGetPoint(nullptr, L"Point: ", p), RTNORM);
                                EXPECT_EQ(p[0], 9);
                                EXPECT_EQ(kvedGetPoint(nullptr, L"Point: ", p), RTCAN);
                            }),
              Korv::eOk);
    EXPECT_EQ(cs.runCommand(L"SENDS"), Korv::eOk);
    EXPECT_EQ(cs.lastOutcome(), KvEdCommandStack::kCancelled);
    // Outside a command it waits for the next idle.
    EXPECT_EQ(kvDocManagerPtr()->sendStringToExecute(doc, L"REGENALL\n"), Korv::eOk);
    std::vector<std::wstring> lines;
    EXPECT_EQ(kvDocManagerPtr()->sendStringToExecute(doc, L"QUIET\n", true, false, false), Korv::eOk);
    std::vector<bool> echoes;
    kvDocManagerPtr()->runPendingCommandText([&](const std::wstring& l, bool echo) {
        lines.push_back(l);
        echoes.push_back(echo);
    });
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"REGENALL", L"QUIET"}));
    EXPECT_EQ(echoes, (std::vector<bool>{true, false}));
    EXPECT_TRUE(unexpected.empty());
    EXPECT_EQ(cs.removeGroup(L"T"), Korv::eOk);
    ed->removeReactor(&log);
}

// Text sent without echo answers the prompt as typed text does, but the command
// line shows nothing of it; without activation the current document stays.
TEST_F(InputTest, TextSentWithoutEchoAnswersThePromptUnseen) {
    KvEdCommandStack& cs = KvEdCommandStack::instance();
    std::vector<std::wstring> answers;
    EXPECT_EQ(cs.addCommand(L"T", L"ASKS", L"ASKS", 0,
                            [&] {
                                wchar_t text[512] = {};
                                for (const bool echo : {false, true}) {
                                    EXPECT_EQ(kvDocManagerPtr()->sendStringToExecute(doc, echo ? L"Loud\n" : L"Quiet\n",
                                                                                     false, true, echo),
                                              Korv::eOk);
                                    EXPECT_EQ(kvedGetString(0, L"Name: ", text), RTNORM);
                                    answers.push_back(text);
                                }
                            }),
              Korv::eOk);
    EXPECT_EQ(cs.runCommand(L"ASKS"), Korv::eOk);
    EXPECT_EQ(answers, (std::vector<std::wstring>{L"Quiet", L"Loud"}));
    const std::wstring said = kv::Transcript::instance().text();
    EXPECT_NE(said.find(L"Name: Loud\n"), std::wstring::npos) << kv::toUtf8(said);
    EXPECT_NE(said.find(L"Name: \n"), std::wstring::npos) << kv::toUtf8(said);
    EXPECT_EQ(said.find(L"Quiet"), std::wstring::npos) << kv::toUtf8(said);

    KvApDocument* other = nullptr;
    ASSERT_EQ(kvDocManagerPtr()->newDocument(other), Korv::eOk);
    ASSERT_EQ(kvDocManagerPtr()->setCurDocument(doc), Korv::eOk);
    EXPECT_EQ(kvDocManagerPtr()->sendStringToExecute(other, L"X\n", false, true, false), Korv::eOk);
    EXPECT_EQ(kvDocManagerPtr()->curDocument(), doc) << "not activated";
    EXPECT_TRUE(q.empty()) << "no command of that document runs: it waits for the idle";
    std::vector<bool> echoes;
    kvDocManagerPtr()->runPendingCommandText([&](const std::wstring&, bool echo) { echoes.push_back(echo); });
    EXPECT_EQ(echoes, std::vector<bool>{false});
    EXPECT_TRUE(unexpected.empty());
    EXPECT_EQ(cs.removeGroup(L"T"), Korv::eOk);
}

TEST_F(InputTest, UndoesWhatACommandDid) {
    KvEdCommandStack& cs = KvEdCommandStack::instance();
    KvDbObjectId made;
    EXPECT_EQ(cs.addCommand(L"T", L"ADDLINE", L"ADDLINE", 0, [&] { made = addLine(1); }), Korv::eOk);
    KvDbObjectId first = addLine(0);
    EXPECT_EQ(cs.addCommand(L"T", L"MOVEFIRST", L"MOVEFIRST", 0,
                            [&] {
                                KvDbLine* l = nullptr;
                                ASSERT_EQ(kvdbOpenObject(l, first, KvDb::kForWrite), Korv::eOk);
                                EXPECT_EQ(l->setStartPoint(KvGePoint3d(5, 5, 0)), Korv::eOk);
                                l->close();
                            }),
              Korv::eOk);
    ASSERT_EQ(cs.runCommand(L"ADDLINE"), Korv::eOk);
    ASSERT_EQ(cs.runCommand(L"MOVEFIRST"), Korv::eOk);
    EXPECT_EQ(cs.runCommand(L"U"), Korv::eOk);
    KvDbLine* l = nullptr;
    ASSERT_EQ(kvdbOpenObject(l, first, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(l->startPoint().x, 0) << "the change of MOVEFIRST is undone";
    l->close();
    EXPECT_FALSE(made.isErased());
    // UNDO with a number; then groups made between BEgin and End undo as one.
    q.type(L"1");
    EXPECT_EQ(cs.runCommand(L"UNDO"), Korv::eOk);
    EXPECT_TRUE(made.isErased()) << "the line ADDLINE appended is gone";
    resbuf* begin = kvutBuildList(RTSTR, L"_.UNDO", RTSTR, L"_BEGIN", 0);
    resbuf* end = kvutBuildList(RTSTR, L"_.UNDO", RTSTR, L"_END", 0);
    EXPECT_EQ(kvedCommandS(begin), RTNORM);
    ASSERT_EQ(cs.runCommand(L"ADDLINE"), Korv::eOk);
    KvDbObjectId a = made;
    ASSERT_EQ(cs.runCommand(L"ADDLINE"), Korv::eOk);
    EXPECT_EQ(kvedCommandS(end), RTNORM);
    EXPECT_EQ(cs.runCommand(L"U"), Korv::eOk);
    EXPECT_TRUE(a.isErased());
    EXPECT_TRUE(made.isErased());
    EXPECT_FALSE(first.isErased());
    kvutRelRb(begin);
    kvutRelRb(end);
    EXPECT_EQ(cs.removeGroup(L"T"), Korv::eOk);
    EXPECT_TRUE(unexpected.empty());
}

TEST_F(InputTest, NestedPicksReportTheContainers) {
    // A block "B" holding a line, shown by a reference at 10,0.
    KvDbBlockTable* bt = nullptr;
    ASSERT_EQ(doc->database()->getBlockTable(bt, KvDb::kForWrite), Korv::eOk);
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
    ASSERT_EQ(kvdbOpenObject(ms, doc->database()->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
    auto* ref = new KvDbBlockReference(KvGePoint3d(10, 0, 0), blockId);
    ASSERT_EQ(ms->appendKvDbEntity(refId, ref), Korv::eOk);
    ref->close();
    ms->close();

    q.pickNested(lineId, {refId}, 1, KvGePoint3d(10.5, 0, 0));
    ads_name en;
    ads_point at;
    ads_matrix m;
    resbuf* chain = nullptr;
    ASSERT_EQ(kvedNEntSelP(nullptr, en, at, 0, m, &chain), RTNORM);
    KvDbObjectId got;
    EXPECT_EQ(kvdbGetObjectId(got, en), Korv::eOk);
    EXPECT_EQ(got, lineId);
    EXPECT_EQ(m[0][3], 10) << "the block reference's translation";
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(kvdbGetObjectId(got, chain->resval.rlname), Korv::eOk);
    EXPECT_EQ(got, refId);
    EXPECT_EQ(chain->rbnext, nullptr);
    kvutRelRb(chain);
    // The plain entity prompt sees the outermost reference; the framework's
    // form reports kind and path.
    q.pickNested(lineId, {refId}, 1, KvGePoint3d(10.5, 0, 0));
    ASSERT_EQ(kvedEntSel(nullptr, en, at), RTNORM);
    EXPECT_EQ(kvdbGetObjectId(got, en), Korv::eOk);
    EXPECT_EQ(got, refId);
    q.pickNested(lineId, {refId}, 1, KvGePoint3d(10.5, 0, 0));
    kvcore::NestedPick pick;
    ASSERT_EQ(kvcore::getNestedEntity(L"Pick: ", pick), RTNORM);
    EXPECT_EQ(pick.nesting, 1);
    EXPECT_EQ(pick.containers, std::vector<KvDbObjectId>{refId});
    // The nested selection: a nested pick gives the entity with its path, a
    // selection the top-level entities; the class filter drops the others.
    std::vector<kvcore::NestedPick> picks;
    q.pickNested(lineId, {refId}, 1, KvGePoint3d(10.5, 0, 0));
    ASSERT_EQ(kvcore::getNestedSelection(L"Select: ", L"KvDbLine", picks), RTNORM);
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0].id, lineId);
    EXPECT_EQ(picks[0].nesting, 1);
    EXPECT_EQ(picks[0].containers, std::vector<KvDbObjectId>{refId});
    q.select({refId});
    ASSERT_EQ(kvcore::getNestedSelection(L"Select: ", nullptr, picks), RTNORM);
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0].id, refId);
    EXPECT_EQ(picks[0].nesting, 0);
    EXPECT_TRUE(picks[0].containers.empty());
    q.select({refId});
    EXPECT_EQ(kvcore::getNestedSelection(L"Select: ", L"KvDbLine", picks), RTERROR);
    EXPECT_TRUE(picks.empty());
    q.enter();
    EXPECT_EQ(kvcore::getNestedSelection(L"Select: ", nullptr, picks), RTNONE);
    EXPECT_TRUE(unexpected.empty());
}

namespace {
struct SaveAndVarLog : KvEditorReactor {
    std::vector<std::wstring> seen;
    void beginSave(KvDbDatabase*, const wchar_t* n) override { seen.push_back(L"beginSave " + std::wstring(n)); }
    void saveComplete(KvDbDatabase*, const wchar_t*) override { seen.push_back(L"saveComplete"); }
    void sysVarWillChange(const wchar_t* n) override { seen.push_back(L"will " + std::wstring(n)); }
    void sysVarChanged(const wchar_t* n, bool ok) override {
        seen.push_back(L"changed " + std::wstring(n) + (ok ? L" ok" : L" refused"));
    }
};
} // namespace

TEST_F(InputTest, SaveAndSystemVariableEvents) {
    testkit::TempDir folder("kvcoreinput");
    SaveAndVarLog log;
    kvedEditor()->addReactor(&log);
    std::wstring file = folder.file("s.dwg");
    ASSERT_EQ(kvDocManagerPtr()->saveDocumentAs(doc, file.c_str()), Korv::eOk);
    resbuf v = {};
    v.restype = RTSHORT;
    v.resval.rint = 0;
    EXPECT_EQ(kvedSetVar(L"CMDECHO", &v), RTNORM);
    EXPECT_NE(kvedSetVar(L"DWGNAME", &v), RTNORM) << "read-only";
    kvedEditor()->removeReactor(&log);
    EXPECT_EQ(log.seen,
              (std::vector<std::wstring>{L"beginSave " + file, L"saveComplete", L"will CMDECHO", L"changed CMDECHO ok",
                                         L"will DWGNAME", L"changed DWGNAME refused"}));
}

namespace {
struct XrefLog : KvEditorReactor {
    std::vector<std::wstring> seen;
    void xrefSubcommandAttachItem(KvDbDatabase*, int a, const wchar_t*) override {
        seen.push_back(L"attach " + std::to_wstring(a));
    }
    void beginAttach(KvDbDatabase*, const wchar_t*, KvDbDatabase* from) override {
        seen.push_back(from ? L"beginAttach" : L"beginAttach without drawing");
    }
    void endAttach(KvDbDatabase*) override { seen.push_back(L"endAttach"); }
    void xrefSubcommandDetachItem(KvDbDatabase*, int a, KvDbObjectId) override {
        seen.push_back(L"detach " + std::to_wstring(a));
    }
};
} // namespace

// A drawing holding one line from (0, 0) to (1, 0), saved as `file`: the part
// the reference tests attach.
static void saveLinePart(const std::wstring& file) {
    KvDbDatabase part(true, true);
    KvDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(kvdbOpenObject(ms, part.modelSpaceId(), KvDb::kForWrite), Korv::eOk);
    auto* line = new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
    ASSERT_EQ(ms->appendKvDbEntity(line), Korv::eOk);
    line->close();
    ms->close();
    ASSERT_EQ(part.saveAs(file.c_str()), Korv::eOk);
}

// The nested selection reaches through plain blocks and external references:
// each occurrence with its path and kind, an identifier at its first one.
TEST_F(InputTest, NestedSelectionGivesEveryOccurrenceItsPath) {
    testkit::TempDir folder("kvcorenestedsel");
    const std::wstring file = folder.file("part.dwg");
    ASSERT_NO_FATAL_FAILURE(saveLinePart(file));
    const KvDbObjectId direct = addLine(0);
    KvDbBlockTable* bt = nullptr;
    ASSERT_EQ(doc->database()->getBlockTable(bt, KvDb::kForWrite), Korv::eOk);
    auto* rec = new KvDbBlockTableRecord();
    EXPECT_EQ(rec->setName(L"B"), Korv::eOk);
    KvDbObjectId blockId, inBlock;
    ASSERT_EQ(bt->add(blockId, rec), Korv::eOk);
    bt->close();
    auto* line = new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
    ASSERT_EQ(rec->appendKvDbEntity(inBlock, line), Korv::eOk);
    line->close();
    rec->close();
    KvDbObjectId refs[2];
    for (KvDbObjectId& ref : refs) {
        KvDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(kvdbOpenObject(ms, doc->database()->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        auto* r = new KvDbBlockReference(KvGePoint3d(10, 0, 0), blockId);
        ASSERT_EQ(ms->appendKvDbEntity(ref, r), Korv::eOk);
        r->close();
        ms->close();
    }
    KvDbObjectId xrefBlock, xrefRef;
    KvGePoint3d at(5, 0, 0);
    ASSERT_EQ(kvedXrefAttach(file.c_str(), L"PART", &xrefBlock, &xrefRef, &at), Korv::eOk);
    KvDbBlockTableRecord* shown = nullptr;
    ASSERT_EQ(kvdbOpenObject(shown, xrefBlock, KvDb::kForRead), Korv::eOk);
    const KvDbObjectIdArray attached = shown->entityIds();
    shown->close();
    ASSERT_EQ(attached.length(), 1);
    std::vector<kvcore::NestedPick> picks;
    q.selectClass(L"KvDbEntity");
    q.enter();
    ASSERT_EQ(kvcore::getNestedSelection(nullptr, L"KvDbLine", picks), RTNORM);
    EXPECT_TRUE(q.empty()) << "the Enter after the answer closes the selection";
    ASSERT_EQ(picks.size(), 4u) << "the references themselves are filtered out";
    const struct {
        KvDbObjectId id;
        std::vector<KvDbObjectId> containers;
        int nesting;
    } expected[4] = {{direct, {}, 0}, {inBlock, {refs[0]}, 1}, {inBlock, {refs[1]}, 1}, {attached[0], {xrefRef}, 2}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(picks[i].id, expected[i].id) << i;
        EXPECT_EQ(picks[i].containers, expected[i].containers) << i;
        EXPECT_EQ(picks[i].nesting, expected[i].nesting) << i;
    }
    q.select({attached[0]});
    ASSERT_EQ(kvcore::getNestedSelection(nullptr, L"KvDbLine", picks), RTNORM);
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0].containers, std::vector<KvDbObjectId>{xrefRef}) << "an identifier finds its reference";
    // Identifiers given twice are listed once, each at its first occurrence in the drawing.
    q.select({inBlock, direct, inBlock, direct});
    ASSERT_EQ(kvcore::getNestedSelection(nullptr, L"KvDbLine", picks), RTNORM);
    ASSERT_EQ(picks.size(), 2u);
    EXPECT_EQ(picks[0].id, inBlock);
    EXPECT_EQ(picks[0].containers, std::vector<KvDbObjectId>{refs[0]});
    EXPECT_EQ(picks[1].id, direct);
    EXPECT_TRUE(picks[1].containers.empty());
    q.pickNested(inBlock, {refs[1]}, 1, KvGePoint3d(10.5, 0, 0));
    ASSERT_EQ(kvcore::getNestedSelection(nullptr, L"KvDbLine", picks), RTNORM);
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0].containers, std::vector<KvDbObjectId>{refs[1]}) << "a pick keeps its own path";
    q.select({refs[0]});
    EXPECT_EQ(kvcore::getNestedSelection(nullptr, L"KvDbLine", picks), RTERROR) << "filtered out";
    EXPECT_TRUE(picks.empty());
    q.enter();
    EXPECT_EQ(kvcore::getNestedSelection(nullptr, L"KvDbLine", picks), RTNONE);
    q.escape();
    EXPECT_EQ(kvcore::getNestedSelection(nullptr, L"KvDbLine", picks), RTCAN);
    EXPECT_TRUE(unexpected.empty());
}

// What a class filter dropped is said in the host's words, or in those of the caller's
// FilteredMessage while one lives (the innermost; null keeps the one in force); the count is
// that of the selection's objects the filter did not take, for kvedSSGet and the nested selection.
TEST_F(InputTest, ASelectionsFilterSaysWhatItDroppedInTheCallersWords) {
    addLine(0);
    const KvDbObjectId circles[2] = {addCircle(5), addCircle(10)};
    resbuf* filter = kvutNewRb(0);
    ASSERT_NE(filter, nullptr);
    filter->resval.rstring = kvutNewString(L"KvDbLine");
    std::vector<kvcore::NestedPick> picks;
    auto selectAll = [&]() {
        kv::Transcript::instance().clear();
        ads_name ss;
        q.selectAll();
        EXPECT_EQ(kvedSSGet(nullptr, nullptr, nullptr, filter, ss), RTNORM);
        kvedSSFree(ss);
        q.selectAll();
        EXPECT_EQ(kvcore::getNestedSelection(L"Nested: ", L"KvDbLine", picks), RTNORM);
        return transcript();
    };
    const std::wstring host = L"2 were filtered out.\n";
    EXPECT_EQ(selectAll(), L"Select objects: [select all]\n" + host + L"Nested: [select all]\n" + host);
    {
        const kvcore::FilteredMessage own(L"Ausgelassen: %d.");
        EXPECT_EQ(selectAll(),
                  L"Select objects: [select all]\nAusgelassen: 2.\nNested: [select all]\nAusgelassen: 2.\n");
        {
            const kvcore::FilteredMessage kept(nullptr);
            EXPECT_NE(selectAll().find(L"Ausgelassen: 2.\n"), std::wstring::npos) << "null keeps the text in force";
        }
        const kvcore::FilteredMessage inner(L"%d weg, %d bleibt");
        EXPECT_NE(selectAll().find(L"\n2 weg, %d bleibt\n"), std::wstring::npos) << "the first %d is the count";
        const kvcore::FilteredMessage counted(L"%d weg", L"eins weg");
        EXPECT_NE(selectAll().find(L"\n2 weg\n"), std::wstring::npos) << "the singular's text is for one object only";
    }
    EXPECT_EQ(selectAll().find(L"Ausgelassen"), std::wstring::npos) << "the host's words again";
    EXPECT_NE(selectAll().find(host), std::wstring::npos);

    // A selection that finds nothing (everything filtered out, or Enter) says so in the words of
    // the SelectionWords in force, and the host's "0 found" comes back after it. Only the
    // circles are selected here, so the line filter keeps none of the two.
    auto selectCircles = [&](bool enter) {
        kv::Transcript::instance().clear();
        ads_name ss;
        if (enter) q.enter();
        else q.select({circles[0], circles[1]});
        EXPECT_EQ(kvedSSGet(nullptr, nullptr, nullptr, filter, ss), RTERROR);
        if (!enter) {
            q.select({circles[0], circles[1]});
            EXPECT_EQ(kvcore::getNestedSelection(L"Nested: ", L"KvDbLine", picks), RTERROR);
        }
        // The answer's echo names the objects' handles: "[select]" stands for it here.
        std::wstring said = transcript();
        for (size_t at = said.find(L"[select "); at != std::wstring::npos; at = said.find(L"[select ", at + 1))
            said.erase(at + 7, said.find(L']', at) - at - 7);
        return said;
    };
    EXPECT_EQ(selectCircles(true), L"Select objects: \n0 found\n");
    {
        kvcore::SelectionTexts german;
        german.filteredOut = L"%d Objekte wurden herausgefiltert.";
        german.foundNothing = L"Nichts gefunden.";
        const kvcore::SelectionWords words(german);
        EXPECT_EQ(selectCircles(false), L"Select objects: [select]\n2 Objekte wurden herausgefiltert.\n"
                                        L"Nichts gefunden.\nNested: [select]\n"
                                        L"2 Objekte wurden herausgefiltert.\nNichts gefunden.\n");
        EXPECT_EQ(selectCircles(true), L"Select objects: \nNichts gefunden.\n");
        {
            const kvcore::SelectionWords kept{kvcore::SelectionTexts{}};
            EXPECT_EQ(selectCircles(true), L"Select objects: \nNichts gefunden.\n") << "null keeps the text";
        }
        EXPECT_EQ(kvcore::wrongTypeText(), L"The object is not of an allowed type.") << "a text not given stays";
    }
    EXPECT_EQ(selectCircles(true), L"Select objects: \n0 found\n") << "the host's words again";
    EXPECT_EQ(selectAll(), L"Select objects: [select all]\n" + host + L"Nested: [select all]\n" + host);
    kvutRelRb(filter);
    EXPECT_TRUE(unexpected.empty());
}

TEST_F(InputTest, ExternalReferencesFromTheEditor) {
    testkit::TempDir folder("kvcorexref");
    std::wstring file = folder.file("part.dwg");
    ASSERT_NO_FATAL_FAILURE(saveLinePart(file));
    XrefLog log;
    kvedEditor()->addReactor(&log);
    KvDbObjectId blockId, refId;
    KvGePoint3d at(5, 0, 0);
    ASSERT_EQ(kvedXrefAttach(file.c_str(), L"PART", &blockId, &refId, &at), Korv::eOk);
    EXPECT_FALSE(blockId.isNull());
    EXPECT_FALSE(refId.isNull());
    EXPECT_EQ(kvedXrefBind(L"NOSUCH"), Korv::eKeyAbsent);
    EXPECT_EQ(kvedXrefBind(L"*Model_Space"), Korv::eBadInput) << "not an external reference";
    ASSERT_EQ(kvedXrefDetach(L"PART"), Korv::eOk);
    EXPECT_TRUE(blockId.isErased());
    EXPECT_TRUE(refId.isErased());
    kvedEditor()->removeReactor(&log);
    EXPECT_EQ(log.seen, (std::vector<std::wstring>{L"attach 0", L"attach 2", L"beginAttach", L"endAttach", L"attach 3",
                                                   L"attach 4", L"detach 0", L"detach 2", L"detach 3", L"detach 4"}));
}

TEST_F(InputTest, UserCoordinateSystem) {
    resbuf world = {}, user = {};
    world.restype = user.restype = RTSHORT;
    world.resval.rint = 0;
    user.resval.rint = 1;
    ads_point p = {1, 0, 0}, r;
    ASSERT_EQ(kvedTrans(p, &user, &world, 0, r), RTNORM);
    EXPECT_EQ(r[0], 1) << "world by default";
    // Origin 10,0,0, rotated by 90 degrees about Z.
    kvcore::setCurrentUcs(KvGeMatrix3d::translation(KvGeVector3d(10, 0, 0)) *
                          KvGeMatrix3d::rotation(M_PI / 2, KvGeVector3d(0, 0, 1)));
    ASSERT_EQ(kvedTrans(p, &user, &world, 0, r), RTNORM);
    EXPECT_NEAR(r[0], 10, 1e-12);
    EXPECT_NEAR(r[1], 1, 1e-12);
    ASSERT_EQ(kvedTrans(p, &user, &world, 1, r), RTNORM);
    EXPECT_NEAR(r[0], 0, 1e-12) << "a displacement only turns";
    ads_point back;
    ASSERT_EQ(kvedTrans(r, &world, &user, 1, back), RTNORM);
    EXPECT_NEAR(back[0], 1, 1e-12);
    resbuf entity = {};
    entity.restype = RTENAME;
    EXPECT_EQ(kvedTrans(p, &entity, &world, 0, r), RTERROR);
}

TEST_F(InputTest, DisplayStateIsRecorded) {
    auto& rec = kvcore::displayRecord();
    rec = kvcore::DisplayRecord();
    KvDbObjectId a = addLine(0), b = addLine(1);
    ads_name na, nb;
    EXPECT_EQ(kvdbGetAdsName(na, a), Korv::eOk);
    EXPECT_EQ(kvdbGetAdsName(nb, b), Korv::eOk);
    EXPECT_EQ(kvedRedraw(na, 3), RTNORM);
    EXPECT_EQ(kvedRedraw(nb, 3), RTNORM);
    EXPECT_EQ(kvedRedraw(na, 4), RTNORM);
    EXPECT_EQ(kvedRedraw(nb, 2), RTNORM);
    EXPECT_EQ(kvedRedraw(nb, 7), RTERROR);
    EXPECT_EQ(rec.highlighted, std::vector<KvDbObjectId>{b});
    EXPECT_EQ(rec.hidden, std::vector<KvDbObjectId>{b});
    EXPECT_EQ(kvedSetStatusBarProgressMeterPos(5), -1) << "no meter shown";
    EXPECT_EQ(kvedSetStatusBarProgressMeter(L"Schatten", 0, 100), 0);
    EXPECT_EQ(kvedSetStatusBarProgressMeterPos(40), 0);
    EXPECT_EQ(rec.meterPos, 40);
    kvedRestoreStatusBar();
    EXPECT_FALSE(rec.meterShown);
    kvedHelp(L"C:\\Help\\x.chm", L"", 0);
    EXPECT_EQ(rec.helpCalls, std::vector<std::wstring>{L"C:\\Help\\x.chm||0"});
    rec.modelBackground = 0xFFFFFF;
    KvColorSettings colours;
    ASSERT_TRUE(kvedGetCurrentColors(&colours));
    EXPECT_EQ(colours.dwGfxModelBkColor, 0xFFFFFFu);
    EXPECT_FALSE(kvedActiveViewportId().isNull());
    EXPECT_EQ(kvedGetCurViewportObjectId(), kvedActiveViewportId()) << "the Model tab";
    rec = kvcore::DisplayRecord();
}

TEST_F(InputTest, OneOccurrenceThroughBlockReferencesIsHighlighted) {
    KvDbBlockTable* table = nullptr;
    ASSERT_EQ(doc->database()->getBlockTable(table, KvDb::kForWrite), Korv::eOk);
    auto* block = new KvDbBlockTableRecord();
    ASSERT_EQ(block->setName(L"TEIL"), Korv::eOk);
    KvDbObjectId blockId;
    ASSERT_EQ(table->add(blockId, block), Korv::eOk);
    auto* inner = new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
    KvDbObjectId innerId;
    ASSERT_EQ(block->appendKvDbEntity(innerId, inner), Korv::eOk);
    inner->close();
    block->close();
    table->close();
    KvDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(kvdbOpenObject(ms, doc->database()->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
    KvDbObjectId refId;
    auto* ref = new KvDbBlockReference(KvGePoint3d(5, 0, 0), blockId);
    ASSERT_EQ(ms->appendKvDbEntity(refId, ref), Korv::eOk);
    ref->close();
    ms->close();
    const KvDbObjectId line = addLine(0);

    KvDbFullSubentPath path;
    EXPECT_EQ(kvedHighlightSubentPath(refId, path, true), RTERROR) << "an empty path";
    path.objectIds = {line, innerId};
    EXPECT_EQ(kvedHighlightSubentPath(refId, path, true), RTERROR) << "a path that starts elsewhere";
    EXPECT_EQ(kvedHighlightSubentPath(line, path, true), RTERROR) << "no block reference";
    path.objectIds = {refId, innerId};
    EXPECT_EQ(kvedHighlightSubentPath(refId, path, true), RTNORM);
    ASSERT_EQ(kvcore::highlightedPaths().size(), 1u);
    EXPECT_TRUE(kvcore::displayRecord().highlighted.empty()) << "the block's other inserts stay as they are";
    EXPECT_NE(transcript().find(L"Highlighted: "), std::wstring::npos);
    EXPECT_EQ(kvedHighlightSubentPath(refId, path, false), RTNORM);
    EXPECT_TRUE(kvcore::highlightedPaths().empty());
    EXPECT_NE(transcript().find(L"Unhighlighted: "), std::wstring::npos);
}

namespace {
struct Monitor : KvEdInputPointMonitor {
    std::vector<std::pair<double, size_t>> seen; // x of the point, number of entities
    Korv::ErrorStatus monitorInputPoint(const KvEdInputPoint& in, KvEdInputPointMonitorResult&) override {
        seen.emplace_back(in.rawPoint().x, static_cast<size_t>(in.pickedEntities().length()));
        return Korv::eOk;
    }
};
struct LastPoint : KvEdInputContextReactor {
    KvGePoint3d last;
    void endGetPoint(int status, const KvGePoint3d& p, const wchar_t*&) override {
        if (status != RTNONE) last = p;
    }
};
} // namespace

TEST_F(InputTest, PointMonitorsAndContextReactors) {
    KvDbObjectId line = addLine(0);
    Monitor monitor;
    LastPoint context;
    KvEdInputPointManager* ipm = doc->inputPointManager();
    ASSERT_EQ(ipm->addPointMonitor(&monitor), Korv::eOk);
    EXPECT_EQ(ipm->addPointMonitor(&monitor), Korv::eDuplicateKey);
    ASSERT_EQ(ipm->addInputContextReactor(&context), Korv::eOk);
    q.hover(KvGePoint3d(1, 0, 0), line);
    q.type(L"2,0");
    ads_point p;
    ASSERT_EQ(kvedGetPoint(nullptr, L"Point: ", p), RTNORM);
    q.enter();
    EXPECT_EQ(kvedGetPoint(nullptr, L"Point: ", p), RTNONE);
    EXPECT_EQ(monitor.seen, (std::vector<std::pair<double, size_t>>{{1, 1}, {2, 0}}));
    EXPECT_EQ(context.last.x, 2) << "an empty answer leaves the last point";
    EXPECT_EQ(ipm->removePointMonitor(&monitor), Korv::eOk);
    EXPECT_EQ(ipm->removePointMonitor(&monitor), Korv::eKeyAbsent);
    EXPECT_EQ(ipm->removeInputContextReactor(&context), Korv::eOk);
}

TEST_F(InputTest, EditCommandsFromTokenLists) {
    KvDbObjectId a = addLine(0);
    ads_name an, ss;
    EXPECT_EQ(kvdbGetAdsName(an, a), Korv::eOk);
    ASSERT_EQ(kvedSSAdd(an, nullptr, ss), RTNORM);
    // COPY as a module sends it: the set, Enter to end the selection, the base
    // point, a pause for the user's second point, Enter to end the copies.
    ads_point base = {0, 0, 0};
    // (built by hand: the list builder knows group codes, not these result types)
    resbuf picks = {}, point = {};
    picks.restype = RTPICKS;
    picks.resval.rlname[0] = ss[0];
    picks.resval.rlname[1] = ss[1];
    point.restype = RT3DPOINT;
    for (int i = 0; i < 3; ++i) point.resval.rpoint[i] = base[i];
    resbuf* copy = kvutBuildList(RTSTR, L"_COPY", 0);
    resbuf* tail = kvutBuildList(RTSTR, L"", RTSTR, L"\\", RTSTR, L"", RTSTR, L"", 0);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(tail, nullptr);
    copy->rbnext = &picks;
    picks.rbnext = kvutBuildList(RTSTR, L"", 0);
    picks.rbnext->rbnext = &point;
    point.rbnext = tail->rbnext; // pause, "", ""
    tail->rbnext = nullptr;
    q.type(L"5,0");
    EXPECT_EQ(kvedCommandS(copy), RTNORM);
    resbuf* enter = picks.rbnext;
    enter->rbnext = nullptr;
    copy->rbnext = nullptr;
    kvutRelRb(copy);
    kvutRelRb(enter);
    kvutRelRb(point.rbnext);
    kvutRelRb(tail);
    EXPECT_TRUE(q.empty());
    const KvDbObjectId copyId = theCopy();
    ASSERT_FALSE(copyId.isNull());
    KvDbLine* l = nullptr;
    ASSERT_EQ(kvdbOpenObject(l, copyId, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(l->startPoint().x, 5);
    l->close();
    // MOVE with the answers queued, then ERASE of the pick-first selection.
    q.select({a});
    q.enter();
    q.type(L"0,0");
    q.type(L"0,2");
    EXPECT_EQ(KvEdCommandStack::instance().runCommand(L"MOVE"), Korv::eOk);
    ASSERT_EQ(kvdbOpenObject(l, a, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(l->startPoint().y, 2);
    l->close();
    kvcore::setPickFirst({copyId});
    EXPECT_EQ(KvEdCommandStack::instance().runCommand(L"ERASE"), Korv::eOk);
    EXPECT_TRUE(copyId.isErased());
    EXPECT_FALSE(a.isErased());
    // LINE: a line per segment through the points, Enter ends it.
    q.type(L"0,0");
    q.type(L"3,0");
    q.type(L"3,4");
    q.enter();
    EXPECT_EQ(KvEdCommandStack::instance().runCommand(L"LINE"), Korv::eOk);
    ads_name all, last;
    ASSERT_EQ(kvedSSGet(L"_X", nullptr, nullptr, nullptr, all), RTNORM);
    int32_t n = 0;
    EXPECT_EQ(kvedSSLength(all, &n), RTNORM);
    EXPECT_EQ(n, 3) << "the moved line and two segments";
    KvDbObjectId second;
    ASSERT_EQ(kvedSSName(all, n - 1, last), RTNORM);
    EXPECT_EQ(kvdbGetObjectId(second, last), Korv::eOk);
    kvedSSFree(all);
    ASSERT_EQ(kvdbOpenObject(l, second, KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(l->startPoint().isEqualTo(KvGePoint3d(3, 0, 0)));
    EXPECT_TRUE(l->endPoint().isEqualTo(KvGePoint3d(3, 4, 0)));
    l->close();
    kvedSSFree(ss);
    EXPECT_TRUE(unexpected.empty());
}

namespace {
// Notes which command is the innermost active one whenever an object is opened for change.
class CommandWatch : public KvDbDatabaseReactor {
public:
    void objectOpenedForModify(const KvDbDatabase*, const KvDbObject*) override {
        const auto& active = KvEdCommandStack::instance().activeCommands();
        seen.push_back(active.empty() ? std::wstring() : active.back());
    }
    std::vector<std::wstring> seen;
};
} // namespace

TEST_F(InputTest, MirrorCopiesOrMirrorsTheSourcesWithTheCommandVisible) {
    const KvDbObjectId a = addLine(2); // (2,0)-(2,1)
    CommandWatch watch;
    doc->database()->addReactor(&watch);
    // Sources kept: a copy mirrored about the Y axis.
    q.select({a});
    q.enter();
    q.type(L"0,0");
    q.type(L"0,5");
    q.enter();
    EXPECT_EQ(KvEdCommandStack::instance().runCommand(L"MIRROR"), Korv::eOk);
    const KvDbObjectId copyId = theCopy();
    ASSERT_FALSE(copyId.isNull());
    KvDbLine* l = nullptr;
    ASSERT_EQ(kvdbOpenObject(l, copyId, KvDb::kForRead), Korv::eOk);
    EXPECT_NEAR(l->startPoint().x, -2, 1e-12);
    EXPECT_NEAR(l->endPoint().y, 1, 1e-12);
    l->close();
    ASSERT_EQ(kvdbOpenObject(l, a, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(l->startPoint().x, 2) << "the source stays";
    l->close();
    // Sources erased: the line itself mirrored about the slanted line y = x.
    q.select({a});
    q.enter();
    q.type(L"0,0");
    q.type(L"1,1");
    q.type(L"Yes");
    EXPECT_EQ(KvEdCommandStack::instance().runCommand(L"_MIRROR"), Korv::eOk);
    ASSERT_EQ(kvdbOpenObject(l, a, KvDb::kForRead), Korv::eOk);
    EXPECT_NEAR(l->startPoint().x, 0, 1e-12);
    EXPECT_NEAR(l->startPoint().y, 2, 1e-12);
    l->close();
    doc->database()->removeReactor(&watch);
    ASSERT_FALSE(watch.seen.empty());
    for (const std::wstring& name : watch.seen) EXPECT_EQ(name.substr(name.size() - 6), L"MIRROR");
    // Two equal points give no mirror line: nothing changes.
    q.select({a});
    q.enter();
    q.type(L"1,1");
    q.type(L"1,1");
    EXPECT_EQ(KvEdCommandStack::instance().runCommand(L"MIRROR"), Korv::eOk);
    ASSERT_EQ(kvdbOpenObject(l, a, KvDb::kForRead), Korv::eOk);
    EXPECT_NEAR(l->startPoint().y, 2, 1e-12);
    l->close();
    q.clear();
}

TEST_F(InputTest, DocumentActivationAndOlderUndoGroupKeyword) {
    KvApDocManager* dm = kvDocManagerPtr();
    KvApDocument* second = nullptr;
    ASSERT_EQ(dm->newDocument(second), Korv::eOk);
    EXPECT_EQ(dm->disableDocumentActivation(), Korv::eOk);
    EXPECT_EQ(dm->activateDocument(doc), Korv::eNotApplicable);
    EXPECT_EQ(dm->curDocument(), second);
    EXPECT_EQ(dm->enableDocumentActivation(), Korv::eOk);
    EXPECT_EQ(dm->activateDocument(doc), Korv::eOk);
    EXPECT_EQ(dm->curDocument(), doc);
    int ran = 0;
    dm->executeInApplicationContext([](void* d) { ++*static_cast<int*>(d); }, &ran);
    EXPECT_EQ(ran, 1);

    KvEdCommandStack& cs = KvEdCommandStack::instance();
    std::vector<KvDbObjectId> made;
    EXPECT_EQ(cs.addCommand(L"T", L"ADDLINE", L"ADDLINE", 0, [&] { made.push_back(addLine(1)); }), Korv::eOk);
    resbuf* group = kvutBuildList(RTSTR, L"_.undo", RTSTR, L"_group", 0);
    resbuf* end = kvutBuildList(RTSTR, L"_.undo", RTSTR, L"_end", 0);
    EXPECT_EQ(kvedCommandS(group), RTNORM);
    EXPECT_EQ(cs.runCommand(L"ADDLINE"), Korv::eOk);
    EXPECT_EQ(cs.runCommand(L"ADDLINE"), Korv::eOk);
    EXPECT_EQ(kvedCommandS(end), RTNORM);
    EXPECT_EQ(cs.runCommand(L"U"), Korv::eOk);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_TRUE(made[0].isErased() && made[1].isErased()) << "one U undoes the group";
    kvutRelRb(group);
    kvutRelRb(end);
    EXPECT_EQ(cs.removeGroup(L"T"), Korv::eOk);
    EXPECT_TRUE(unexpected.empty());
}

// "_NEAR" moves the point of the last entity pick onto that entity's curves; any
// other point, or another mode, is left alone.
TEST_F(InputTest, NearSnapMovesThePickedPointOntoThePickedCurve) {
    const KvDbObjectId line = addLine(0), circle = addCircle(5);
    KvDbObjectId polyline;
    {
        KvDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(kvdbOpenObject(ms, doc->database()->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        auto* p = new KvDbPolyline;
        // (10,0) to (14,0), then a half circle of radius 2 round (12,0) back to the start.
        ASSERT_EQ(p->addVertexAt(0, KvGePoint2d(10, 0), 0.0), Korv::eOk);
        ASSERT_EQ(p->addVertexAt(1, KvGePoint2d(14, 0), 1.0), Korv::eOk);
        p->setClosed(true);
        ASSERT_EQ(ms->appendKvDbEntity(polyline, p), Korv::eOk);
        p->close();
        ms->close();
    }
    const struct {
        KvDbObjectId id;
        KvGePoint3d picked, snapped;
    } cases[] = {
        {line, {0.2, 0.5, 0}, {0, 0.5, 0}},
        {line, {-0.3, 1.4, 0}, {0, 1, 0}},    // beyond its end
        {circle, {6.2, 0, 0}, {6, 0, 0}},     // outside the circle
        {polyline, {12, 0.2, 0}, {12, 0, 0}}, // the straight side
        {polyline, {12, 2.2, 0}, {12, 2, 0}}, // the arc
        {polyline, {12 + 2.2 * std::cos(0.5), 2.2 * std::sin(0.5), 0}, {12 + 2 * std::cos(0.5), 2 * std::sin(0.5), 0}},
    };
    for (const auto& c : cases) {
        ads_name en;
        ads_point at, snapped = {0, 0, 0};
        q.pick(c.id, c.picked);
        ASSERT_EQ(kvedEntSel(nullptr, en, at), RTNORM);
        ASSERT_EQ(kvedOsnap(at, L"_NEAR", snapped), RTNORM);
        EXPECT_NEAR(snapped[0], c.snapped.x, 1e-9) << c.picked.x << "," << c.picked.y;
        EXPECT_NEAR(snapped[1], c.snapped.y, 1e-9) << c.picked.x << "," << c.picked.y;
    }
    ads_point at = {12 + 2.2 * std::cos(0.5), 2.2 * std::sin(0.5), 0}, other = {1, 1, 0}, result = {7, 7, 7};
    EXPECT_EQ(kvedOsnap(at, L"nea", result), RTNORM) << "the short name, any case";
    EXPECT_EQ(kvedOsnap(other, L"_NEAR", result), RTERROR) << "no pick at that point";
    EXPECT_EQ(kvedOsnap(at, L"_END", result), RTERROR) << "a mode the host does not snap with";
}

namespace {
// Notes, whenever an object is opened for change, the running command, whether a grip
// drag is in progress and how many objects the command selected.
class EditWatch : public KvDbDatabaseReactor {
public:
    void objectOpenedForModify(const KvDbDatabase*, const KvDbObject*) override {
        const auto& active = KvEdCommandStack::instance().activeCommands();
        names.push_back(active.empty() ? std::wstring() : active.back());
        grip = grip || kvcore::isGripDragInProgress();
        selected = std::max(selected, static_cast<int>(kvcore::selectedObjects().size()));
    }
    std::vector<std::wstring> names;
    bool grip = false;
    int selected = 0;
};
} // namespace

TEST_F(InputTest, EditCommandsAndGripModesShowTheirNameSelectionAndDrag) {
    struct Case {
        const wchar_t* command; // as typed
        const wchar_t* global;
        bool pickFirst;
        std::vector<const wchar_t*> answers; // after the selection
        int objects;                         // in the drawing afterwards
        KvGePoint3d start;                   // of the line moved or of the newest copy
        bool grip;
    } cases[] = {
        {L"GRIP_MOVE", L"GRIP_MOVE", true, {L"0,0", L"3,0"}, 1, KvGePoint3d(5, 0, 0), true},
        {L"_GRIP_ROTATE", L"GRIP_ROTATE", true, {L"0,0", L"90"}, 1, KvGePoint3d(0, 2, 0), true},
        {L"GRIP_MIRROR", L"GRIP_MIRROR", false, {L"0,0", L"0,1"}, 1, KvGePoint3d(-2, 0, 0), true},
        {L"DROPGEOM", L"DROPGEOM", false, {L"0,0", L"0,3"}, 2, KvGePoint3d(2, 3, 0), false},
        {L"_PASTECLIP", L"PASTECLIP", false, {L"0,0", L"1,0"}, 2, KvGePoint3d(3, 0, 0), false},
        {L"-ARRAY", L"-ARRAY", false, {L"", L"2", L"", L"4"}, 2, KvGePoint3d(2, 4, 0), false},
        {L"_-ARRAY", L"-ARRAY", false, {L"Polar"}, 1, KvGePoint3d(2, 0, 0), false},
    };
    for (const Case& c : cases) {
        ads_name all;
        if (kvedSSGet(L"_X", nullptr, nullptr, nullptr, all) == RTNORM) {
            int32_t n = 0;
            (void)kvedSSLength(all, &n);
            for (int32_t i = 0; i < n; ++i) {
                ads_name en;
                KvDbObjectId id;
                KvDbObject* o = nullptr;
                if (kvedSSName(all, i, en) == RTNORM && kvdbGetObjectId(id, en) == Korv::eOk &&
                    kvdbOpenObject(o, id, KvDb::kForWrite) == Korv::eOk) {
                    (void)o->erase();
                    o->close();
                }
            }
            kvedSSFree(all);
        }
        const KvDbObjectId a = addLine(2); // (2,0)-(2,1)
        EditWatch watch;
        doc->database()->addReactor(&watch);
        if (c.pickFirst) {
            kvcore::setPickFirst({a});
        } else {
            q.select({a});
            q.enter();
        }
        for (const wchar_t* answer : c.answers) {
            if (*answer) q.type(answer);
            else q.enter();
        }
        EXPECT_EQ(KvEdCommandStack::instance().runCommand(c.command), Korv::eOk) << c.command;
        doc->database()->removeReactor(&watch);
        kvcore::setPickFirst({});
        ASSERT_EQ(kvedSSGet(L"_X", nullptr, nullptr, nullptr, all), RTNORM);
        int32_t n = 0;
        EXPECT_EQ(kvedSSLength(all, &n), RTNORM);
        EXPECT_EQ(n, c.objects) << c.command;
        ads_name last;
        KvDbObjectId lastId;
        ASSERT_EQ(kvedSSName(all, n - 1, last), RTNORM);
        ASSERT_EQ(kvdbGetObjectId(lastId, last), Korv::eOk);
        kvedSSFree(all);
        KvDbLine* l = nullptr;
        ASSERT_EQ(kvdbOpenObject(l, lastId, KvDb::kForRead), Korv::eOk);
        EXPECT_TRUE(l->startPoint().isEqualTo(c.start))
            << c.command << ": " << l->startPoint().x << "," << l->startPoint().y;
        l->close();
        EXPECT_EQ(watch.grip, c.grip) << c.command;
        EXPECT_FALSE(kvcore::isGripDragInProgress());
        EXPECT_TRUE(kvcore::selectedObjects().empty()) << "only while the command runs";
        if (c.objects == 1 && !c.grip) continue; // nothing was changed
        EXPECT_EQ(watch.selected, 1) << c.command;
        ASSERT_FALSE(watch.names.empty()) << c.command;
        for (const std::wstring& name : watch.names) EXPECT_EQ(name, c.global) << c.command;
    }
    q.clear();
    EXPECT_TRUE(unexpected.empty());
}

TEST_F(InputTest, ExplodeBreaksObjectsIntoTheirPiecesAndKeepsWhatCannotBe) {
    KvDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(kvdbOpenObject(ms, doc->database()->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
    auto* pl = new KvDbPolyline;
    ASSERT_EQ(pl->addVertexAt(0, KvGePoint2d(0, 0)), Korv::eOk);
    ASSERT_EQ(pl->addVertexAt(1, KvGePoint2d(4, 0)), Korv::eOk);
    ASSERT_EQ(pl->addVertexAt(2, KvGePoint2d(4, 3)), Korv::eOk);
    KvDbObjectId plId;
    ASSERT_EQ(ms->appendKvDbEntity(plId, pl), Korv::eOk);
    pl->close();
    ms->close();
    const KvDbObjectId line = addLine(7);
    EditWatch watch;
    doc->database()->addReactor(&watch);
    q.select({plId, line});
    q.enter();
    EXPECT_EQ(KvEdCommandStack::instance().runCommand(L"_EXPLODE"), Korv::eOk);
    doc->database()->removeReactor(&watch);
    EXPECT_TRUE(plId.isErased()) << "the pieces stand for it";
    EXPECT_FALSE(line.isErased()) << "a line cannot be broken down";
    ads_name all;
    ASSERT_EQ(kvedSSGet(L"_X", nullptr, nullptr, nullptr, all), RTNORM);
    int32_t n = 0;
    EXPECT_EQ(kvedSSLength(all, &n), RTNORM);
    EXPECT_EQ(n, 3) << "the line and the two segments";
    kvedSSFree(all);
    for (const std::wstring& name : watch.names) EXPECT_EQ(name, L"EXPLODE");
    q.clear();
}

// The screen's view goes into the active viewport record, which keeps it in the file.
TEST_F(InputTest, TheScreensViewIsWrittenIntoTheActiveViewportAndFiled) {
    testkit::TempDir folder("kvcorevports");
    resbuf centre{};
    centre.restype = RT3DPOINT;
    centre.resval.rpoint[0] = -3.5;
    centre.resval.rpoint[1] = 8.0;
    ASSERT_EQ(kvedSetVar(L"VIEWCTR", &centre), RTNORM);
    KvDbViewportTableRecord* active = nullptr;
    ASSERT_EQ(kvdbOpenObject(active, kvedActiveViewportId(), KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(active->centerPoint().isEqualTo(KvGePoint2d(0, 0))) << "untouched before the call";
    EXPECT_DOUBLE_EQ(active->height(), 100.0);
    EXPECT_EQ(active->setHeight(0.0), Korv::eBadInput);
    active->close();
    ASSERT_EQ(kvedVportsToVportTableRecords(), Korv::eOk);
    const KvDbHandle handle = kvedActiveViewportId().handle();
    const std::wstring file = folder.file("v.dwg");
    ASSERT_EQ(doc->database()->saveAs(file.c_str()), Korv::eOk);
    centre.resval.rpoint[0] = centre.resval.rpoint[1] = 0.0;
    ASSERT_EQ(kvedSetVar(L"VIEWCTR", &centre), RTNORM);

    KvDbDatabase reread(false, true);
    ASSERT_EQ(reread.readDwgFile(file.c_str()), Korv::eOk);
    KvDbObjectId id;
    ASSERT_EQ(reread.getKvDbObjectId(id, false, handle), Korv::eOk);
    ASSERT_EQ(kvdbOpenObject(active, id, KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(active->centerPoint().isEqualTo(KvGePoint2d(-3.5, 8.0)));
    EXPECT_DOUBLE_EQ(active->height(), 100.0) << "VIEWSIZE of the headless screen";
    active->close();
}

TEST_F(InputTest, SunPropertiesSetTheViewportsSunFromPlaceDateAndTime) {
    KvEdCommandStack& cs = KvEdCommandStack::instance();
    double latitude = 0, longitude = 0;
    kvdbSunLocation(latitude, longitude);
    // Escape at the first prompt changes nothing but gives the viewport its sun (no date yet).
    q.escape();
    EXPECT_EQ(cs.runCommand(L"SUNPROPERTIES"), Korv::eOk);
    KvDbObjectId sunId;
    {
        KvDbObjectPointer<KvDbViewportTableRecord> vp(kvedActiveViewportId(), KvDb::kForRead);
        ASSERT_EQ(vp.openStatus(), Korv::eOk);
        sunId = vp->sunId();
    }
    ASSERT_FALSE(sunId.isNull());
    // At the equinox (day 81: the declination 23.45 sin(2 pi 365 / 365) is 0) at solar noon the sun
    // stands 90 - 45 = 45 degrees above the south at 45 degrees north: towards it (0, -0.7071, 0.7071).
    // Refused answers are asked again; Enter keeps the longitude.
    q.type(L"91");
    q.type(L"45");
    q.enter();
    for (const wchar_t* line : {L"31.13.2026", L"22.3.2026", L"24:00", L"12:00"}) q.type(line);
    EXPECT_EQ(cs.runCommand(L"SUNPROPERTIES"), Korv::eOk);
    EXPECT_TRUE(unexpected.empty());
    const std::wstring text = transcript();
    for (const wchar_t* said : {L"Value must be between -90 and 90.", L"Invalid date.", L"Invalid time.",
                                L"Sun: 22.3.2026 12:00 at 45.00 N,", L"towards the sun (-0.0000, -0.7071, 0.7071)"})
        EXPECT_NE(text.find(said), std::wstring::npos) << kv::toUtf8(said);
    double nowLatitude = 0, nowLongitude = 0;
    kvdbSunLocation(nowLatitude, nowLongitude);
    EXPECT_EQ(nowLatitude, 45.0);
    EXPECT_EQ(nowLongitude, longitude);
    {
        KvDbObjectPointer<KvDbSun> sun(sunId, KvDb::kForRead);
        ASSERT_EQ(sun.openStatus(), Korv::eOk);
        ASSERT_TRUE(sun->hasDateTime());
        EXPECT_EQ(sun->dateTime().month(), 3);
        EXPECT_EQ(sun->dateTime().day(), 22);
        EXPECT_EQ(sun->dateTime().hour(), 12);
    }
    kvdbSetSunLocation(latitude, longitude);
}
