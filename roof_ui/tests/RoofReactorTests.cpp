// The roof plug-in's command reactor: which dormers it hands to the roof service after
// which command, the roof windows it re-evaluates after an undo, and the pause of that
// while a drawing is converted to 2D.
#include <algorithm>

#include "RoofUiTestSupport.h"
#include "ZevaRoofDb/JnDbDormerManager.h"
#include "ZevaRoofDb/ZevaDbDormer.h"
#include "ZevaRoofDb/ZevaDbRoofWindow.h"
#include "ZevaRoofUi/QzUiDormexReactor.h"
#include "kvbase/strings.h"
#include "kvdb/KvDbDatabase.h"
#include "qelbase/QelGrip.h"
#include "testkit/ModelSpace.h"

namespace {

// Records the dormers the reactor asks to bring up to date.
class DormerAskingService : public roofuitest::CountingRoofService {
public:
    std::vector<KvDbObjectId> asked;
    bool updateDormerIfDirty(KvDbObject* dormer) override {
        asked.push_back(dormer->objectId());
        return true;
    }
};

// A grip on dormers that changes nothing, so that a grip edit of a dormer can run.
class ReactorTestDormerGrip : public QelGrip {
public:
    ReactorTestDormerGrip(QelGripFactory* f, KvDbEntity* e) : QelGrip(f, e) { setBasePoint(KvGePoint3d()); }
    Korv::ErrorStatus applyDrag(KvDbEntity*, const KvGeVector3d&) override { return Korv::eOk; }
};
class ReactorTestDormerGrips : public QelGripFactory {
public:
    ReactorTestDormerGrips() : QelGripFactory(L"RoofReactorTest", ZevaDbDormer::desc(), 0) {}
    Korv::ErrorStatus createGrips(KvDbEntity* e, int, QelGripSet& out) override {
        out.grips.push_back(std::make_shared<ReactorTestDormerGrip>(this, e));
        return Korv::eOk;
    }
};

KvArray<KvDbObjectId> reactorIds(const KvDbObjectId& id) {
    KvArray<KvDbObjectId> ids;
    ids.append(id);
    return ids;
}

class RoofReactorTest : public roofuitest::RoofUiHostTest {
protected:
    void SetUp() override {
        RoofUiHostTest::SetUp();
        KvRxClass* vars = ZevaDbVarsRoof::desc();
        ASSERT_NE(vars, nullptr);
        mSaved = vars->delX(ZevaIfDormex::desc());
        (void)vars->addX(ZevaIfDormex::desc(), &mService);
        block = testkit::addBlock(*db, L"ReactorBlock");
        for (const KvDbObjectId& space : {db->modelSpaceId(), db->paperSpaceId(), block}) {
            dormers.push_back(testkit::addEntity(db, new ZevaDbDormer, space));
            windows.push_back(testkit::addEntity(db, new ZevaDbRoofWindow, space));
        }
        holdWindows();
    }
    void TearDown() override {
        KvRxClass* vars = ZevaDbVarsRoof::desc();
        (void)vars->delX(ZevaIfDormex::desc());
        if (mSaved != nullptr) (void)vars->addX(ZevaIfDormex::desc(), mSaved);
        JnDbDormerManager::instance().resetGripStretchedEntities();
        RoofUiHostTest::TearDown();
    }
    // Every roof window with its re-evaluation held, so that a pass shows in its switch.
    void holdWindows() {
        for (const KvDbObjectId& id : windows) {
            ZevaDbRoofWindow* w = nullptr;
            ASSERT_EQ(kvdbOpenObject(w, id, KvDb::kForWrite), Korv::eOk);
            w->setDoUpdate(false);
            w->close();
        }
    }
    int reevaluated() const {
        int n = 0;
        for (const KvDbObjectId& id : windows) {
            ZevaDbRoofWindow* w = nullptr;
            EXPECT_EQ(kvdbOpenObject(w, id, KvDb::kForRead), Korv::eOk);
            n += w->doUpdate() ? 1 : 0;
            w->close();
        }
        return n;
    }

    DormerAskingService mService;
    KvRxObject* mSaved = nullptr;
    KvDbObjectId block;
    std::vector<KvDbObjectId> dormers, windows;
};

TEST_F(RoofReactorTest, UndoReevaluatesEveryRoofWindowExceptDuringATwoDConversion) {
    QzUiDormexReactor reactor;
    reactor.commandWillStart(L"ZEVA_2DCONVERSIONS");
    EXPECT_FALSE(reactor.undoRefreshEnabled());
    reactor.commandEnded(L"UNDO");
    EXPECT_EQ(reevaluated(), 0) << "held during the conversion";
    reactor.commandCancelled(L"ZEVA_2DCONVERSIONS");
    EXPECT_TRUE(reactor.undoRefreshEnabled()) << "a cancel ends it too";
    reactor.commandEnded(L"U");
    EXPECT_EQ(reevaluated(), 3) << "model space, layout and block";

    for (const wchar_t* name : {L"undo", L"u", L"LINE", L"_UNDO"}) {
        holdWindows();
        reactor.commandEnded(name);
        EXPECT_EQ(reevaluated(), 0) << "names are exact: " << kv::toUtf8(name);
    }
    for (const wchar_t* name : {L"UNDO", L"_U", L"Z"}) {
        holdWindows();
        reactor.commandEnded(name);
        EXPECT_EQ(reevaluated(), 3) << kv::toUtf8(name);
    }
    reactor.commandWillStart(L"ZEVA_2DCONVERSIONS");
    reactor.commandFailed(L"ZEVA_2DCONVERSIONS");
    EXPECT_TRUE(reactor.undoRefreshEnabled());
    EXPECT_TRUE(mService.asked.empty()) << "no dormer asked after these commands";
}

TEST_F(RoofReactorTest, MovingCommandsAskForTheDormersOfModelSpaceAndLayouts) {
    QzUiDormexReactor reactor;
    const int clears = mService.clears;
    reactor.commandEnded(L"MOVE");
    std::vector<KvDbObjectId> asked = mService.asked;
    std::sort(asked.begin(), asked.end());
    std::vector<KvDbObjectId> expected{dormers[0], dormers[1]};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(asked, expected) << "block definitions are not searched";
    EXPECT_EQ(mService.clears, clears + 1);
    for (const wchar_t* name : {L"_COPY", L"MIRROR", L"_SCALE", L"DROPGEOM"}) {
        mService.asked.clear();
        reactor.commandEnded(name);
        EXPECT_EQ(mService.asked.size(), 2u) << kv::toUtf8(name);
    }
    mService.asked.clear();
    reactor.commandEnded(L"move");
    reactor.commandEnded(L"LINE");
    EXPECT_TRUE(mService.asked.empty());
    reactor.modelessOperationEnded(L"palette");
    reactor.commandWillStart(nullptr);
    EXPECT_EQ(mService.clears, clears + 5 + 2 + 2);
}

TEST_F(RoofReactorTest, AGripStretchUpdatesTheEditedAndTheRecordedDormersAndForgetsThem) {
    ASSERT_EQ(QelGripFactoryRegistry::get(true)->registerFactory(new ReactorTestDormerGrips()), Korv::eOk);
    // A dormer grip noted another dormer while the stretch ran; the edit itself reports the first.
    JnDbDormerManager::instance().addGripStretchedEntities(reactorIds(dormers[1]));
    Korv::ErrorStatus result = Korv::eNotImplemented;
    ASSERT_EQ(qelgrips::dragGrip(dormers[0], 0, KvGeVector3d(1, 0, 0), result), Korv::eOk);
    EXPECT_EQ(result, Korv::eOk);
    (void)QelGripFactoryRegistry::get(true)->removeFactories(L"RoofReactorTest");
    EXPECT_EQ(mService.asked, (std::vector<KvDbObjectId>{dormers[1], dormers[0]}));
    KvArray<KvDbObjectId> left;
    JnDbDormerManager::instance().getGripStretchedEntities(left);
    EXPECT_EQ(left.length(), 0) << "emptied at the end of the command";

    // A stretch of something that is no dormer asks only for the recorded dormers.
    mService.asked.clear();
    JnDbDormerManager::instance().addGripStretchedEntities(reactorIds(dormers[2]));
    ASSERT_EQ(qelgrips::dragGrip(windows[0], 0, KvGeVector3d(1, 0, 0), result), Korv::eOk);
    EXPECT_EQ(mService.asked, std::vector<KvDbObjectId>{dormers[2]});
}

} // namespace
