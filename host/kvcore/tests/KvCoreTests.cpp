// Documents, locks, system variables, commands and the class catalogue.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <limits>

#include <memory>
#include <string>
#include <vector>

#include "kvbase/strings.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdDisplay.h"
#include "kvcore/KvEdFrame.h"
#include "kvcore/KvEdGrips.h"
#include "kvcore/KvEdInput.h"
#include "kvcore/KvEdSysVars.h"
#include "kvcore/KvEdWblock.h"
#include "kvcore/KvEditorReactor.h"
#include "kvdb/KvDbIdMapping.h"
#include "kvcore/KvHostClasses.h"
#include "kvdb/kvdb.h"
#include "mfcx/CWnd.h"
#include "testkit/TempDir.h"

namespace {
struct Events : KvApDocManagerReactor {
    std::vector<std::string> seen;
    void documentCreated(KvApDocument*) override { seen.push_back("created"); }
    void documentToBeDeactivated(KvApDocument*) override { seen.push_back("deactivate"); }
    void documentBecameCurrent(KvApDocument*) override { seen.push_back("current"); }
    void documentToBeDestroyed(KvApDocument*) override { seen.push_back("destroy"); }
    void documentToBeSaved(KvApDocument*) override { seen.push_back("save"); }
};
} // namespace

struct DocTest : ::testing::Test {
    testkit::TempDir tmp{"kvcoretest"};
    const std::string& folder = tmp.path;
    void TearDown() override {
        kvDocManagerPtr()->setLockChecking(false);
        kvDocManagerPtr()->closeAll();
    }
    std::wstring file(const char* n) const { return tmp.file(n); }
};

TEST_F(DocTest, NewSaveOpenClose) {
    Events ev;
    KvApDocManager* dm = kvDocManagerPtr();
    dm->addReactor(&ev);
    KvApDocument* doc = nullptr;
    ASSERT_EQ(dm->newDocument(doc), Korv::eOk);
    EXPECT_EQ(dm->curDocument(), doc);
    EXPECT_EQ(kvdbHostApplicationServices()->workingDatabase(), doc->database());
    EXPECT_EQ(doc->docTitle(), L"Drawing1.dwg");
    ASSERT_EQ(dm->saveDocumentAs(doc, file("a.dwg").c_str()), Korv::eOk);
    EXPECT_EQ(std::wstring(doc->fileName()), file("a.dwg"));
    KvApDocument* second = nullptr;
    ASSERT_EQ(dm->newDocument(second), Korv::eOk);
    KvApDocument* opened = nullptr;
    ASSERT_EQ(dm->openDocument(file("a.dwg").c_str(), opened), Korv::eOk);
    EXPECT_EQ(opened, doc) << "a drawing open already becomes current";
    EXPECT_EQ(dm->documentCount(), 2);
    ASSERT_EQ(dm->closeDocument(doc), Korv::eOk);
    EXPECT_EQ(dm->curDocument(), second);
    ASSERT_EQ(dm->openDocument(file("a.dwg").c_str(), opened), Korv::eOk);
    EXPECT_NE(opened->database(), nullptr);
    EXPECT_EQ(dm->openDocument(file("missing.dwg").c_str(), opened), Korv::eAlreadyOpen);
    EXPECT_EQ(ev.seen, (std::vector<std::string>{"created", "current", "save", "created", "deactivate", "current",
                                                 "deactivate", "current", "destroy", "deactivate", "current", "created",
                                                 "deactivate", "current"}));
    dm->removeReactor(&ev);
}

TEST_F(DocTest, ANewDocumentFromATemplateCopiesItAndNeverWritesIt) {
    KvApDocManager* dm = kvDocManagerPtr();
    {
        KvDbDatabase templ(true, true);
        KvDbLayerTable* layers = nullptr;
        ASSERT_EQ(templ.getLayerTable(layers, KvDb::kForWrite), Korv::eOk);
        auto* layer = new KvDbLayerTableRecord;
        ASSERT_EQ(layer->setName(L"TEMPLATE"), Korv::eOk);
        ASSERT_EQ(layers->add(layer), Korv::eOk);
        layer->close();
        layers->close();
        ASSERT_EQ(templ.saveAs(file("plan.dwt").c_str()), Korv::eOk);
    }
    KvApDocument* first = nullptr;
    ASSERT_EQ(dm->newDocument(first), Korv::eOk);
    KvApDocument* doc = nullptr;
    // Missing, damaged or no path: no document, the current one stays.
    {
        FILE* f = std::fopen((folder + "/bad.dwt").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("KVDWG\r\n\x1a not a drawing", f);
        std::fclose(f);
    }
    EXPECT_EQ(dm->newDocumentFromTemplate(file("missing.dwt").c_str(), doc), Korv::eAlreadyOpen);
    EXPECT_NE(dm->newDocumentFromTemplate(file("bad.dwt").c_str(), doc), Korv::eOk);
    EXPECT_EQ(dm->newDocumentFromTemplate(L"", doc), Korv::eBadInput);
    EXPECT_EQ(doc, nullptr);
    EXPECT_EQ(dm->documentCount(), 1);
    EXPECT_EQ(dm->curDocument(), first);

    ASSERT_EQ(dm->newDocumentFromTemplate(file("plan.dwt").c_str(), doc), Korv::eOk);
    EXPECT_EQ(dm->curDocument(), doc);
    EXPECT_EQ(doc->docTitle(), L"Drawing2.dwg") << "named as a new drawing, not after the template";
    KvDbLayerTable* layers = nullptr;
    ASSERT_EQ(doc->database()->getLayerTable(layers, KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(layers->has(L"TEMPLATE"));
    layers->close();
    // The template is not kept open: another drawing may take it for writing.
    KvDbDatabase other(false, true);
    EXPECT_EQ(other.readDwgFile(file("plan.dwt").c_str(), _SH_DENYRW), Korv::eOk);
}

TEST_F(DocTest, LocksNestAndGuardWriteOpens) {
    KvApDocManager* dm = kvDocManagerPtr();
    KvApDocument* doc = nullptr;
    ASSERT_EQ(dm->newDocument(doc), Korv::eOk);
    {
        KvAxDocLock outer;
        EXPECT_EQ(outer.lockStatus(), Korv::eOk);
        KvAxDocLock inner(doc->database());
        EXPECT_EQ(inner.lockStatus(), Korv::eOk) << "re-entry answers 0";
        EXPECT_EQ(doc->lockCount(), 2);
    }
    EXPECT_EQ(doc->lockCount(), 0);
    KvDbDatabase side(true, true);
    KvAxDocLock none(&side);
    EXPECT_EQ(none.lockStatus(), Korv::eOk) << "a database without document needs no lock";

    dm->setLockChecking(true);
    KvDbObject* o = nullptr;
    EXPECT_EQ(kvdbOpenObject(o, doc->database()->namedObjectsDictionaryId(), KvDb::kForWrite), Korv::eLockViolation);
    EXPECT_EQ(kvdbOpenObject(o, side.namedObjectsDictionaryId(), KvDb::kForWrite), Korv::eOk);
    o->close();
    {
        KvAxDocLock lock;
        ASSERT_EQ(kvdbOpenObject(o, doc->database()->namedObjectsDictionaryId(), KvDb::kForWrite), Korv::eOk);
        o->close();
    }
    {
        KvEdCommandStack::Scope inCommand(L"TEST");
        ASSERT_EQ(kvdbOpenObject(o, doc->database()->namedObjectsDictionaryId(), KvDb::kForWrite), Korv::eOk);
        o->close();
    }
}

TEST_F(DocTest, SystemVariables) {
    KvApDocument* doc = nullptr;
    ASSERT_EQ(kvDocManagerPtr()->newDocument(doc), Korv::eOk);
    ASSERT_EQ(kvDocManagerPtr()->saveDocumentAs(doc, file("b.dwg").c_str()), Korv::eOk);
    resbuf rb = {};
    ASSERT_EQ(kvedGetVar(L"dwgname", &rb), RTNORM);
    EXPECT_EQ(rb.restype, RTSTR);
    EXPECT_STREQ(rb.resval.rstring, L"b.dwg");
    kvutDelString(rb.resval.rstring);
    ASSERT_EQ(kvedGetVar(L"DWGPREFIX", &rb), RTNORM);
    std::wstring prefix = rb.resval.rstring;
    kvutDelString(rb.resval.rstring);
    EXPECT_EQ(prefix.back(), L'\\');
    EXPECT_NE(prefix.find(kv::fromUtf8(folder.substr(folder.rfind('/') + 1))), std::wstring::npos);
    resbuf v = {};
    v.restype = RTSTR;
    v.resval.rstring = const_cast<wchar_t*>(L"x");
    EXPECT_EQ(kvedSetVar(L"DWGNAME", &v), RTERROR) << "read-only";
    v.restype = RTSHORT;
    v.resval.rint = 0;
    EXPECT_EQ(kvedSetVar(L"MEASUREMENT", &v), RTNORM);
    EXPECT_EQ(doc->database()->measurement(), KvDb::kEnglish);
    EXPECT_EQ(kvedSetVar(L"CMDECHO", &v), RTNORM);
    ASSERT_EQ(kvedGetVar(L"cmdecho", &rb), RTNORM);
    EXPECT_EQ(rb.resval.rint, 0);
    EXPECT_EQ(kvedGetVar(L"NO_SUCH_VAR", &rb), RTERROR);
    v.restype = RTREAL;
    EXPECT_EQ(kvedSetVar(L"CMDECHO", &v), RTERROR) << "wrong type";
}

namespace {
// A value as the editor gives or takes it: a short, a real, a point or a text.
struct EditorValue {
    short type;
    double number;
    const wchar_t* text;
    resbuf rb() const {
        resbuf v = {};
        v.restype = type;
        if (type == RTSHORT) v.resval.rint = static_cast<short>(number);
        else if (type == RTREAL) v.resval.rreal = number;
        else if (type == RTSTR) v.resval.rstring = const_cast<wchar_t*>(text);
        else v.resval.rpoint[0] = v.resval.rpoint[1] = v.resval.rpoint[2] = number;
        return v;
    }
};
std::string editorText(const wchar_t* name) {
    resbuf rb = {};
    if (kvedGetVar(name, &rb) != RTNORM) return "error";
    std::string text = std::to_string(rb.restype) + ":";
    if (rb.restype == RTSHORT) text += std::to_string(rb.resval.rint);
    else if (rb.restype == RTREAL) text += std::to_string(rb.resval.rreal);
    else if (rb.restype == RTSTR) {
        text += kv::toUtf8(rb.resval.rstring);
        kvutDelString(rb.resval.rstring);
    } else {
        for (int k = 0; k < (rb.restype == RT3DPOINT ? 3 : 2); ++k) text += std::to_string(rb.resval.rpoint[k]) + ",";
    }
    return text;
}
} // namespace

// The editor's variables that are drawing settings of the header belong to each drawing: setting
// one in the editor changes the current drawing's header, and another drawing made current shows
// its own. They were one process-wide value before, so a drawing neither kept nor saved them.
TEST_F(DocTest, DrawingSettingsOfTheEditorAreThoseOfTheCurrentDrawing) {
    KvApDocManager* dm = kvDocManagerPtr();
    KvApDocument* first = nullptr;
    KvApDocument* second = nullptr;
    ASSERT_EQ(dm->newDocument(first), Korv::eOk);
    ASSERT_EQ(dm->newDocument(second), Korv::eOk);
    const struct {
        const wchar_t* name;
        EditorValue set;
        const char* shown;     // what the editor shows after the set
        const char* untouched; // what the other drawing shows
    } cases[] = {
        {L"LTSCALE", {RTREAL, 2.5, nullptr}, "5001:2.500000", "5001:1.000000"},
        {L"PDSIZE", {RTSHORT, -10, nullptr}, "5001:-10.000000", "5001:0.000000"},
        {L"TILEMODE", {RTSHORT, 0, nullptr}, "5003:0", "5003:1"},
        {L"elevation", {RTREAL, 3, nullptr}, "5001:3.000000", "5001:0.000000"},
        {L"SURFTAB1", {RTSHORT, 12, nullptr}, "5003:12", "5003:6"},
        {L"TEXTSIZE", {RTREAL, 0.2, nullptr}, "5001:0.200000", "5001:2.500000"},
        {L"CECOLOR", {RTSTR, 0, L"RGB:1,2,3"}, "5005:RGB:1,2,3", "5005:BYLAYER"},
        {L"PDMODE", {RTSHORT, 3, nullptr}, "5003:3", "5003:0"},
        {L"INSBASE", {RT3DPOINT, 4, nullptr}, "5009:4.000000,4.000000,4.000000,", "5009:0.000000,0.000000,0.000000,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(kv::toUtf8(c.name));
        ASSERT_EQ(dm->setCurDocument(first), Korv::eOk);
        const resbuf value = c.set.rb();
        ASSERT_EQ(kvedSetVar(c.name, &value), RTNORM);
        EXPECT_EQ(editorText(c.name), c.shown);
        std::wstring filed;
        EXPECT_EQ(first->database()->getHeaderVar(c.name, filed), Korv::eOk) << "kept in the drawing's header";
        ASSERT_EQ(dm->setCurDocument(second), Korv::eOk);
        EXPECT_EQ(editorText(c.name), c.untouched);
        ASSERT_EQ(dm->setCurDocument(first), Korv::eOk);
        EXPECT_EQ(editorText(c.name), c.shown) << "the first drawing's value again";
    }
    // A value the drawing gets otherwise shows in the editor too.
    ASSERT_EQ(second->database()->setLtscale(7.0), Korv::eOk);
    ASSERT_EQ(dm->setCurDocument(second), Korv::eOk);
    EXPECT_EQ(editorText(L"LTSCALE"), "5001:7.000000");
    // Values the drawing cannot take are refused and change nothing.
    const struct {
        const wchar_t* name;
        EditorValue set;
        const char* kept;
    } refused[] = {{L"TILEMODE", {RTSHORT, 2, nullptr}, "5003:1"},
                   {L"LTSCALE", {RTSTR, 0, L"2"}, "5001:7.000000"},
                   {L"LTSCALE", {RTREAL, std::numeric_limits<double>::infinity(), nullptr}, "5001:7.000000"},
                   {L"CECOLOR", {RTSTR, 0, L"purple"}, "5005:BYLAYER"},
                   {L"INSBASE", {RTSHORT, 1, nullptr}, "5009:0.000000,0.000000,0.000000,"}};
    for (const auto& c : refused) {
        SCOPED_TRACE(kv::toUtf8(c.name));
        const resbuf value = c.set.rb();
        EXPECT_EQ(kvedSetVar(c.name, &value), RTERROR);
        EXPECT_EQ(editorText(c.name), c.kept);
    }
}

TEST(KvEdCommandStack, RegisterLookUpRun) {
    KvEdCommandStack& s = KvEdCommandStack::instance();
    int runs = 0;
    bool active = false;
    ASSERT_EQ(s.addCommand(L"G", L"HELLO", L"HALLO", 0,
                           [&] {
                               ++runs;
                               active = s.isCommandActive();
                           }),
              Korv::eOk);
    EXPECT_EQ(s.addCommand(L"G", L"hello", L"x", 0, nullptr), Korv::eDuplicateKey);
    std::wstring global;
    EXPECT_TRUE(s.lookupCmd(L"hallo", nullptr, &global));
    EXPECT_EQ(global, L"HELLO");
    EXPECT_FALSE(s.lookupCmd(L"_HALLO")) << "a leading underscore asks for the global name";
    EXPECT_EQ(s.runCommand(L"._hello"), Korv::eOk);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(active);
    EXPECT_FALSE(s.isCommandActive());
    EXPECT_EQ(s.runCommand(L"nothing"), Korv::eKeyAbsent);
    EXPECT_EQ(s.removeGroup(L"G"), Korv::eOk);
    EXPECT_FALSE(s.lookupCmd(L"HELLO"));
}

TEST(KvEdCommandStack, RegenRunsTheInstalledDisplayUpdateElseRedraws) {
    kvcore::DisplayRecord& record = kvcore::displayRecord();
    int redraws = record.redraws;
    ASSERT_EQ(KvEdCommandStack::instance().runCommand(L"REGEN"), Korv::eOk);
    EXPECT_EQ(record.redraws, redraws + 1) << "no display library: the drawing is redrawn";
    static int updates = 0;
    static KvDbDatabase* seen = nullptr;
    kvcore::setRegenHook([](KvDbDatabase* db) {
        ++updates;
        seen = db;
        return Korv::eOk;
    });
    redraws = record.redraws;
    for (const wchar_t* command : {L"REGEN", L"REGENALL"})
        ASSERT_EQ(KvEdCommandStack::instance().runCommand(command), Korv::eOk);
    kvcore::setRegenHook(nullptr);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(seen, nullptr) << "the working drawing";
    EXPECT_EQ(record.redraws, redraws) << "the update redraws itself";
}

TEST(KvHostClasses, CatalogueDerivesAsModulesExpect) {
    kvcore::registerHostClassCatalogue();
    struct Case {
        const wchar_t *name, *ancestor;
    } cases[] = {{L"QelDbEntity", L"KvDbCurve"},
                 {L"QelDbWall", L"QelDbGeo"},
                 {L"QelDbWindow", L"QelDbOpeningBase"},
                 {L"QelDbWindowAssembly", L"QelDbGridAssembly"},
                 {L"KvDbMInsertBlock", L"KvDbBlockReference"},
                 {L"QelDbDispRepWallPlan", L"QelDbDispRep"},
                 {L"QelDbDispRepDoorThresholdSymbolPlan", L"QelDbObject"},
                 {L"KvDbRotatedDimension", L"KvDbEntity"},
                 {L"QelDbVarsDwgSetup", L"KvDbObject"},
                 {L"KvDbLine", L"KvDbCurve"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(kv::toUtf8(c.name));
        KvRxClass* cls = kvrxFindKvRxClass(c.name);
        ASSERT_NE(cls, nullptr);
        EXPECT_TRUE(cls->isDerivedFrom(kvrxFindKvRxClass(c.ancestor)));
    }
    size_t before = kvrxAllClasses().size();
    kvcore::registerHostClassCatalogue();
    EXPECT_EQ(kvrxAllClasses().size(), before) << "idempotent";
}

namespace {
// What a drag asks of the grip provider, in order: whether the entity was in a drawing.
std::vector<bool> gDragMoves;
KvDbObjectId gDragSource;
} // namespace

TEST(Grips, ADragMovesATemporaryCopyFirstThenTheObject) {
    KvDbDatabase db(true, true);
    KvDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(kvdbOpenObject(ms, db.modelSpaceId(), KvDb::kForWrite), Korv::eOk);
    KvDbObjectId lineId;
    auto* line = new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
    ASSERT_EQ(ms->appendKvDbEntity(lineId, line), Korv::eOk);
    line->close();
    ms->close();
    gDragMoves.clear();
    kvgrips::Provider p;
    p.moveGripPointsAt = [](KvDbEntity* e, const KvArray<int>&, const KvGeVector3d& offset) {
        gDragMoves.push_back(e->database() != nullptr);
        if (auto* l = KvDbLine::cast(e)) (void)l->setEndPoint(l->endPoint() + offset);
        return Korv::eOk;
    };
    kvgrips::setProvider(p);
    kvgrips::setDragSourceHook([](KvDbEntity*, KvDbObjectId source) { gDragSource = source; });
    KvArray<int> one;
    one.append(1);
    std::unique_ptr<KvDbEntity> copy;
    ASSERT_EQ(kvgrips::dragGripPoints(lineId, one, KvGeVector3d(0, 2, 0), &copy), Korv::eOk);
    EXPECT_EQ(gDragMoves, (std::vector<bool>{false, true})) << "the copy first, then the object";
    EXPECT_EQ(gDragSource, lineId);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->database(), nullptr);
    EXPECT_TRUE(KvDbLine::cast(copy.get())->endPoint().isEqualTo(KvGePoint3d(1, 2, 0)));
    KvDbLine* moved = nullptr;
    ASSERT_EQ(kvdbOpenObject(moved, lineId, KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(moved->endPoint().isEqualTo(KvGePoint3d(1, 2, 0)));
    moved->close();
    EXPECT_EQ(kvgrips::dragGripPoints(KvDbObjectId(), one, KvGeVector3d(0, 2, 0)), Korv::eNullId);
    kvgrips::setDragSourceHook(nullptr);
    kvgrips::setProvider(kvgrips::Provider());
}

// A transparent command typed with an apostrophe while a prompt waits runs at
// once and sees itself after the interrupted command in "CMDNAMES"; a modal
// command typed so is only text.
TEST(KvEdCommandStack, TransparentCommandRunsWhileAPromptWaits) {
    KvEdCommandStack& s = KvEdCommandStack::instance();
    kvcore::InputQueue& q = kvcore::InputQueue::instance();
    q.clear();
    std::wstring seen;
    int modalRuns = 0;
    wchar_t answer[512] = {0};
    int rc = 0;
    ASSERT_EQ(s.addCommand(L"T", L"PEEK", L"SCHAU", KvEd::kTransparent,
                           [&] {
                               resbuf rb = {};
                               ASSERT_EQ(kvedGetVar(L"cmdnames", &rb), RTNORM);
                               seen = rb.resval.rstring;
                               kvutDelString(rb.resval.rstring);
                           }),
              Korv::eOk);
    ASSERT_EQ(s.addCommand(L"T", L"MODAL", L"MODAL", 0, [&] { ++modalRuns; }), Korv::eOk);
    ASSERT_EQ(s.addCommand(L"T", L"ASK", L"FRAGE", 0, [&] { rc = kvedGetString(0, L"Text: ", answer); }), Korv::eOk);
    q.type(L"'schau");
    q.type(L"'MODAL");
    ASSERT_EQ(s.runCommand(L"ASK"), Korv::eOk);
    EXPECT_EQ(seen, L"ASK'PEEK");
    EXPECT_EQ(rc, RTNORM);
    EXPECT_EQ(std::wstring(answer), L"'MODAL") << "a modal command is not run inside another";
    EXPECT_EQ(modalRuns, 0);
    resbuf rb = {};
    ASSERT_EQ(kvedGetVar(L"CMDNAMES", &rb), RTNORM);
    EXPECT_EQ(std::wstring(rb.resval.rstring), L"");
    kvutDelString(rb.resval.rstring);
    EXPECT_EQ(kvedGetVar(L"BLOCKEDITOR", &rb), RTNORM);
    EXPECT_EQ(rb.resval.rint, 0);
    EXPECT_EQ(kvedGetVar(L"VIEWCTR", &rb), RTNORM);
    EXPECT_EQ(rb.restype, RT3DPOINT);
    EXPECT_EQ(s.removeGroup(L"T"), Korv::eOk);
    q.clear();
    q.endCommand();
}

TEST(KvEdCommandStack, ZoomReadsItsOptionSoTheNextLineIsNoCommand) {
    kvcore::InputQueue& q = kvcore::InputQueue::instance();
    q.clear();
    q.type(L"_e");
    ASSERT_EQ(KvEdCommandStack::instance().runCommand(L"ZOOM"), Korv::eOk);
    EXPECT_TRUE(q.empty());
    q.clear();
    q.endCommand();
}

// Lines sent to the command line one after another ("_Zoom", then "_e") are read in their
// order, both before the input queued already.
TEST(KvEdInputQueue, TextSentOneLineAfterAnotherIsReadInItsOrderBeforeQueuedInput) {
    kvcore::InputQueue& q = kvcore::InputQueue::instance();
    q.clear();
    q.type(L"queued");
    for (const wchar_t* line : {L"_Zoom", L"_e"}) {
        kvcore::InputItem item;
        item.text = line;
        item.sentToExecute = true;
        q.pushFront({item});
    }
    std::vector<std::wstring> read;
    kvcore::InputItem item;
    while (q.next(item, L"")) read.push_back(item.text);
    EXPECT_EQ(read, (std::vector<std::wstring>{L"_Zoom", L"_e", L"queued"}));
    q.clear();
}

namespace {
// A modeless window of a module: answers the keep-focus query with `gKeep`.
LRESULT gKeep = 0;
LRESULT keepFocusProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == KV_WM_KEEPFOCUS) return gKeep;
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}
} // namespace

// After a command step the focus goes to the docked command line unless a
// visible modeless window of the main window keeps it; without a docked command
// line it goes to the main window.
TEST(KvEdFrame, TheFocusGoesToTheDockedCommandLineUnlessAPaletteKeepsIt) {
    CWnd* frame = kvedGetKorvFrame();
    ASSERT_NE(frame, nullptr);
    CWnd* commandLine = kvedGetKorvDockCmdLine();
    ASSERT_NE(commandLine, nullptr);
    EXPECT_EQ(commandLine, kvedGetKorvDockCmdLine()) << "one command line";
    EXPECT_EQ(::GetParent(commandLine->m_hWnd), frame->m_hWnd) << "docked in the main window";
    EXPECT_TRUE(::IsWindowVisible(commandLine->m_hWnd) || !::IsWindowVisible(frame->m_hWnd));

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &keepFocusProc;
    wc.lpszClassName = L"KvTestPalette";
    ::RegisterClassExW(&wc);
    HWND palette = ::CreateWindowExW(0, L"KvTestPalette", L"Palette", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100,
                                     frame->m_hWnd, nullptr, nullptr, nullptr);
    ASSERT_NE(palette, nullptr);
    ::SetFocus(palette);
    gKeep = 1;
    EXPECT_TRUE(kvedReturnFocusToCommandLine());
    EXPECT_EQ(::GetFocus(), palette) << "the palette keeps it";
    gKeep = 0;
    EXPECT_FALSE(kvedReturnFocusToCommandLine());
    EXPECT_EQ(::GetFocus(), commandLine->m_hWnd);
    // A hidden palette is not asked.
    ::SetFocus(palette);
    gKeep = 1;
    ::ShowWindow(palette, SW_HIDE);
    EXPECT_FALSE(kvedReturnFocusToCommandLine());
    EXPECT_EQ(::GetFocus(), commandLine->m_hWnd);

    // Taken off the main window: the focus on it is lost, the main window takes its place.
    const HWND docked = commandLine->m_hWnd;
    kvcore::setCommandLineDocked(false);
    EXPECT_EQ(kvedGetKorvDockCmdLine(), nullptr);
    EXPECT_FALSE(::IsWindow(docked));
    EXPECT_EQ(::GetFocus(), nullptr);
    EXPECT_FALSE(kvedReturnFocusToCommandLine());
    EXPECT_EQ(::GetFocus(), frame->m_hWnd);
    kvcore::setCommandLineDocked(true);
    ASSERT_NE(kvedGetKorvDockCmdLine(), nullptr);
    EXPECT_EQ(::GetParent(kvedGetKorvDockCmdLine()->m_hWnd), frame->m_hWnd);
    ::DestroyWindow(palette);
    gKeep = 0;
}

namespace {
// Keeps the write-block events it hears; answers `answer` to the translation.
struct WblockEvents : KvEditorReactor {
    std::vector<std::string> heard;
    Korv::ErrorStatus answer = Korv::eOk;
    void beginWblock(KvDbDatabase*, KvDbDatabase* from, const KvGePoint3d*& at) override {
        heard.push_back(at != nullptr && from != nullptr ? "begin objects" : "begin objects ?");
    }
    void beginWblock(KvDbDatabase*, KvDbDatabase* from) override {
        heard.push_back(from != nullptr ? "begin drawing" : "begin drawing ?");
    }
    void beginDeepCloneXlation(KvDbIdMapping& map, Korv::ErrorStatus* status) override {
        KvDbDatabase* dest = nullptr;
        heard.push_back("xlation " + std::to_string(static_cast<int>(map.deepCloneContext())) +
                        (map.destDb(dest) == Korv::eOk && dest != nullptr ? "" : " ?"));
        *status = answer;
    }
    void endWblock(KvDbDatabase*) override { heard.push_back("end"); }
    void abortWblock(KvDbDatabase*) override { heard.push_back("abort"); }
};
} // namespace

TEST(KvEdWblock, AWriteBlockIsAnnouncedAndAReactorsRefusalAbortsIt) {
    KvDbDatabase from, to;
    KvDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(kvdbOpenObject(ms, from.modelSpaceId(), KvDb::kForWrite), Korv::eOk);
    KvDbObjectId line;
    ASSERT_EQ(ms->appendKvDbEntity(line, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0))), Korv::eOk);
    ms->close();
    KvDbObjectIdArray ids;
    ids.append(line);
    WblockEvents events;
    kvedEditor()->addReactor(&events);
    EXPECT_EQ(kvcore::wblockObjects(&to, KvDbObjectIdArray(), KvGePoint3d()), Korv::eBadInput);
    EXPECT_EQ(kvcore::wblockObjects(&to, ids, KvGePoint3d()), Korv::eOk);
    EXPECT_EQ(kvcore::wblockDrawing(&to, &from), Korv::eOk);
    events.answer = Korv::eNotApplicable;
    EXPECT_EQ(kvcore::wblockObjects(&to, ids, KvGePoint3d()), Korv::eNotApplicable);
    kvedEditor()->removeReactor(&events);
    EXPECT_EQ(events.heard, (std::vector<std::string>{"begin objects", "xlation 7", "end", "begin drawing", "xlation 7",
                                                      "end", "begin objects", "xlation 7", "abort"}));
    ASSERT_EQ(kvdbOpenObject(ms, to.modelSpaceId(), KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(ms->entityIds().length(), 3) << "a refused translation leaves its copies: the caller decides";
    ms->close();
}
