// The relation-update reactor: what it asks of the priorities service around commands, when it
// rebuilds the external-reference data, and which incoming drawings it converts.
#include <functional>
#include <string>
#include <vector>

#include "PrioritiesUiTestSupport.h"
#include "kvbase/strings.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaPrioritiesDb/ZevaDbVarsPriorities.h"
#include "ZevaPrioritiesUi/QzUiPrioritiesReactor.h"
#include "kvcore/KvEdXref.h"
#include "kvdb/KvDbDictionary.h"
#include "qelarch/QelDbWall.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "testkit/ModelSpace.h"

namespace {

// Records what the reactor asks, and whether the reference data was rebuilt by then.
class LoggingPriorities : public ZevaIfPriorities {
public:
    std::vector<std::wstring> log;
    Korv::Int64 queued = 0;
    std::function<bool()> xrefsRebuilt = [] { return false; };
    void resetModified() override { log.emplace_back(L"reset"); }
    void processMessages(bool progress) override { log.emplace_back(progress ? L"process(true)" : L"process(false)"); }
    Korv::Int64 messageCount() override { return queued; }
    void updateRelations() override { log.emplace_back(xrefsRebuilt() ? L"update after xrefs" : L"update"); }
};

class ReactorTest : public prioritiesuitest::PrioritiesUiHostTest {
protected:
    void SetUp() override {
        PrioritiesUiHostTest::SetUp();
        KvRxClass* vars = ZevaDbVarsPriorities::desc();
        mSaved = vars->delX(ZevaIfPriorities::desc());
        (void)vars->addX(ZevaIfPriorities::desc(), &mService);
        mService.xrefsRebuilt = [this] { return !seeded(); };
        ZevaDbApp::setLoadedUiModules(modules({L"ZevaBaseUi", L"ZevaPrioritiesUi"}));
    }
    void TearDown() override {
        KvRxClass* vars = ZevaDbVarsPriorities::desc();
        (void)vars->delX(ZevaIfPriorities::desc());
        if (mSaved != nullptr) (void)vars->addX(ZevaIfPriorities::desc(), mSaved);
        ZevaDbApp::mXRefsMapPerDwg.clear();
        PrioritiesUiHostTest::TearDown();
    }
    static QzArray<CString> modules(std::initializer_list<const wchar_t*> names) {
        QzArray<CString> list;
        for (const wchar_t* n : names) list.Add(n);
        return list;
    }
    static QzUiPrioritiesReactor* reactor() { return app()->reactor(); }
    // A reference entry that only a rebuild of the reference data takes away.
    static void seed() {
        xref entry;
        ZevaDbApp::mXRefsMapPerDwg[ZevaDbApp::getCurDwgPathAndName().GetString()].Add(entry);
    }
    static bool seeded() { return ZevaDbApp::getXRefsMap().GetSize() > 0; }
    std::vector<std::wstring> takeLog() {
        std::vector<std::wstring> out;
        out.swap(mService.log);
        return out;
    }
    // A saved drawing with a wall or without one, attached as a reference.
    void attach(const wchar_t* name, bool withWall) {
        const std::wstring path = std::wstring(L"C:\\ref") + name + L".dwg";
        {
            KvDbDatabase part(true, true);
            if (withWall) {
                auto* w = new QelDbWall;
                ASSERT_EQ(w->set(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0), 0.2, 2.5), Korv::eOk);
                (void)testkit::addEntity(&part, w);
            }
            ASSERT_EQ(part.saveAs(path.c_str()), Korv::eOk);
        }
        KvDbObjectId block, ref;
        const KvGePoint3d at(0, 0, 0);
        ASSERT_EQ(kvedXrefAttach(path.c_str(), name, &block, &ref, &at), Korv::eOk);
    }

    LoggingPriorities mService;

private:
    KvRxObject* mSaved = nullptr;
};

using Log = std::vector<std::wstring>;

TEST_F(ReactorTest, CommandEndsUpdateRelationsOnlyWhenTheyMustAndAlwaysProcessTheQueue) {
    struct Row {
        const wchar_t* name;
        Korv::Int64 queued;
        bool cancelled;
        bool xrefsRebuilt;
        Log expected;
    };
    const Row rows[] = {
        {L"COPY", 0, false, true, {L"process(true)"}},
        {L"COPY", 2, false, true, {L"update after xrefs", L"process(true)"}},
        {L"MIRROR", 0, false, true, {L"process(true)"}},
        {L"-XREF", 0, false, true, {L"update after xrefs", L"process(true)"}},
        {L"-XREF", 0, true, true, {L"update after xrefs", L"process(true)"}},
        {L"External References", 0, false, true, {L"update after xrefs", L"process(true)"}},
        {L"copy", 5, false, false, {L"process(true)"}},
        {L"LINE", 5, true, false, {L"process(true)"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(kv::toUtf8(row.name));
        seed();
        mService.queued = row.queued;
        takeLog();
        if (row.cancelled) reactor()->commandCancelled(row.name);
        else reactor()->commandEnded(row.name);
        EXPECT_EQ(takeLog(), row.expected);
        EXPECT_EQ(!seeded(), row.xrefsRebuilt);
        ZevaDbApp::mXRefsMapPerDwg.clear();
    }
}

TEST_F(ReactorTest, WithTheAreasOrQuantitiesUiLoadedTheReferenceDataIsLeftAndARegenOnlyResets) {
    for (const wchar_t* other : {L"ZevaAreasUi", L"ZevaQuantitiesUi"}) {
        ZevaDbApp::setLoadedUiModules(modules({L"ZevaBaseUi", L"ZevaPrioritiesUi", other}));
        seed();
        takeLog();
        reactor()->commandWillStart(L"REGEN");
        EXPECT_EQ(takeLog(), Log{L"reset"});
        reactor()->commandEnded(L"-XREF");
        EXPECT_EQ(takeLog(), (Log{L"update", L"process(true)"})) << "the references' data stays";
        EXPECT_TRUE(seeded());
        ZevaDbApp::mXRefsMapPerDwg.clear();
    }
}

TEST_F(ReactorTest, TwoRegensUpdateOnceForAReferenceWithoutObjectsAndTwiceForOneWithObjects) {
    QzUiPrioritiesReactor::setRememberedXRefCount(0);
    attach(L"Leer", false);
    ZevaDbApp::updateXRefsData();
    ASSERT_EQ(ZevaDbApp::getXRefsMap().GetSize(), 1);
    ASSERT_TRUE(ZevaDbApp::getObjFromXRefsMap()->empty());
    takeLog();
    reactor()->commandWillStart(L"REGEN");
    reactor()->commandWillStart(L"REGEN");
    EXPECT_EQ(takeLog(), (Log{L"reset", L"update", L"reset"}));
    EXPECT_EQ(QzUiPrioritiesReactor::rememberedXRefCount(), 1);

    attach(L"Wand", true);
    ZevaDbApp::updateXRefsData();
    ASSERT_FALSE(ZevaDbApp::getObjFromXRefsMap()->empty());
    reactor()->commandWillStart(L"REGENALL");
    reactor()->commandWillStart(L"QELOBJRELUPDATE");
    EXPECT_EQ(takeLog(), (Log{L"reset", L"update", L"reset", L"update"}));
    reactor()->commandWillStart(L"regen");
    EXPECT_EQ(takeLog(), Log{L"reset"}) << "the names compare exactly";
}

TEST_F(ReactorTest, OnlyDrawingsComingIntoTheWorkingDrawingAreConverted) {
    auto withOldSet = [](KvDbDatabase& source) {
        KvDbDictionary* nod = nullptr;
        EXPECT_EQ(source.getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
        auto* sets = new KvDbDictionary;
        EXPECT_EQ(nod->setAt(L"QEL_DISP_REP_SETS", sets), Korv::eOk);
        auto* set = new QelDbDispRepSet;
        EXPECT_EQ(set->setName(L"_QZV Plan"), Korv::eOk);
        KvDbObjectId id;
        EXPECT_EQ(sets->setAt(L"_QZV Plan", set, id), Korv::eOk);
        set->close();
        sets->close();
        nod->close();
    };
    auto stillOld = [](KvDbDatabase& source) {
        KvDbDictionary* nod = nullptr;
        EXPECT_EQ(source.getNamedObjectsDictionary(nod, KvDb::kForRead), Korv::eOk);
        KvDbObject* obj = nullptr;
        bool old = false;
        if (nod->getAt(L"QEL_DISP_REP_SETS", obj, KvDb::kForRead) == Korv::eOk) {
            KvDbObjectId id;
            old = KvDbDictionary::cast(obj)->getAt(L"_QZV Plan", id) == Korv::eOk;
            obj->close();
        }
        nod->close();
        return old;
    };
    KvDbDatabase other(true, true);
    KvDbDatabase source(true, true);
    withOldSet(source);
    reactor()->beginInsert(&other, L"B", &source);
    EXPECT_TRUE(stillOld(source)) << "inserted into another drawing than the working one";
    reactor()->beginInsert(db, L"B", db);
    reactor()->beginInsert(db, L"B", &source);
    EXPECT_FALSE(stillOld(source)) << "inserted into the working drawing";

    KvDbDatabase attached(true, true);
    withOldSet(attached);
    reactor()->beginAttach(db, L"C:\\a.dwg", db);
    EXPECT_TRUE(stillOld(attached));
    reactor()->beginAttach(db, L"C:\\a.dwg", &attached);
    EXPECT_FALSE(stillOld(attached));
}

} // namespace
