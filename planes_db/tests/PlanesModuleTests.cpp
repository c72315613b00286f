// The planes module: its service as other modules call it (also on drawings whose planes
// manager has no usable default planes) and its settings object's history and filing.
#include <cstdlib>

#include "PlanesTestUtil.h"
#include "ZevaBaseDb/QzDbData.h"
#include "ZevaBaseDb/ZevaIfPlanes.h"
#include "ZevaBaseDbTesting/TapeFiler.h"
#include "ZevaPlanesDb/ZevaDbVarsPlanes.h"

namespace {

struct PlanesModuleTest : PlanesTest {
    ZevaIfPlanes* service = nullptr;
    void SetUp() override {
        PlanesTest::SetUp();
        service = zevaQueryService<ZevaIfPlanes>(L"ZevaDbVarsPlanes");
        ASSERT_NE(service, nullptr);
    }
    // The two default planes at 0.00 (id 1) and 3.00 (id 2).
    void defaultPlanes() {
        Manager* m = manager();
        ASSERT_NE(m, nullptr);
        m->addPlane(plane(0.0));
        m->addPlane(plane(3.0));
        m->setBottom(1);
        m->setTop(2);
        m->close();
    }
    struct Answer {
        Korv::ErrorStatus status = Korv::eOk;
        bool connected = true;
        double bottom = -1, top = -1, bottomOffset = -1, topOffset = -1;
        Korv::UInt32 topId = 99, bottomId = 99;
        int type = -1;
    };
    Answer connection(const KvDbObjectId& id, bool flag) {
        Answer a;
        KvDbEntity* e = nullptr;
        if (!id.isNull()) {
            EXPECT_EQ(kvdbOpenObject(e, id, KvDb::kForRead), Korv::eOk);
        }
        a.status = service->getConnection(e, a.connected, a.bottom, a.top, a.bottomOffset, a.topOffset, a.topId,
                                          a.bottomId, a.type, flag);
        if (e) e->close();
        return a;
    }
    bool connectEntity(const KvDbObjectId& id, bool connect) {
        KvDbEntity* e = nullptr;
        EXPECT_EQ(kvdbOpenObject(e, id, KvDb::kForWrite), Korv::eOk);
        const bool done = service->connectEntity(e, connect);
        e->close();
        return done;
    }
};

TEST_F(PlanesModuleTest, GetConnectionAnswersTheEntitysConnectionElseTheDefaultPlanes) {
    defaultPlanes();
    const KvDbObjectId w = wall(0, 4), loose = wall(5, 9);
    const KvDbObjectId window = anchored(new QelDbWindow, w);
    ASSERT_TRUE(connectEntity(w, true));
    Manager* m = manager();
    ASSERT_NE(m, nullptr);
    Manager::ConnexInfo info;
    ASSERT_TRUE(m->getConnexInfo(w, info, false));
    EXPECT_EQ(info.type, Manager::kConnexBottom) << "the service connects by the bottom";
    m->close();

    Answer a = connection(loose, true);
    EXPECT_EQ(a.status, Korv::eOk);
    EXPECT_FALSE(a.connected);
    EXPECT_DOUBLE_EQ(a.bottom, 0.0);
    EXPECT_DOUBLE_EQ(a.top, 3.0);
    EXPECT_DOUBLE_EQ(a.bottomOffset, 0.0);
    EXPECT_DOUBLE_EQ(a.topOffset, 0.0);
    EXPECT_EQ(a.topId, 2u);
    EXPECT_EQ(a.bottomId, 1u);
    EXPECT_EQ(a.type, 0);

    a = connection(w, true);
    EXPECT_TRUE(a.connected);
    EXPECT_EQ(a.type, 1);
    EXPECT_DOUBLE_EQ(a.top, 3.0);

    a = connection(window, true);
    EXPECT_TRUE(a.connected) << "through its wall";
    EXPECT_EQ(a.topId, 0u);
    EXPECT_DOUBLE_EQ(a.top, 0.0);
    EXPECT_EQ(a.type, 0);

    bool connected = true;
    double bottom = -1, top = -1;
    service->getConnectionElevations(nullptr, connected, bottom, top, true);
    EXPECT_FALSE(connected);
    EXPECT_DOUBLE_EQ(bottom, 0.0);
    EXPECT_DOUBLE_EQ(top, 3.0);

    EXPECT_TRUE(connectEntity(loose, false)) << "nothing to disconnect";
    EXPECT_TRUE(connectEntity(w, false));
    EXPECT_FALSE(connection(w, true).connected);
}

TEST_F(PlanesModuleTest, DrawingsWithoutUsableDefaultPlanesAnswerTheFailureValues) {
    const KvDbObjectId w = wall(0, 4);
    // No manager; then a manager without planes; then one whose default top was deleted.
    const std::function<void()> states[] = {
        [] {},
        [&] { ASSERT_EQ(Manager::attach(db.get()), Korv::eOk); },
        [&] {
            Manager* m = manager();
            ASSERT_NE(m, nullptr);
            m->addPlane(plane(0.0));
            m->addPlane(plane(3.0));
            m->setBottom(1);
            m->setTop(2);
            m->delPlane(2);
            m->close();
        },
    };
    for (size_t i = 0; i < std::size(states); ++i) {
        states[i]();
        const Answer a = connection(w, true);
        EXPECT_NE(a.status, Korv::eOk) << i;
        EXPECT_TRUE(a.connected && a.top == -1 && a.topId == 99 && a.type == -1) << "outputs untouched " << i;
        bool connected = true;
        double bottom = -1, top = -1;
        service->getConnectionElevations(nullptr, connected, bottom, top, false);
        EXPECT_TRUE(connected && bottom == -1 && top == -1) << i;
        EXPECT_FALSE(connectEntity(w, true)) << i;
        double b = 0, t = 3, bo = 0, to = 0;
        Korv::UInt32 topId = 2, bottomId = 1;
        KvDbEntity* e = nullptr;
        ASSERT_EQ(kvdbOpenObject(e, w, KvDb::kForWrite), Korv::eOk);
        EXPECT_FALSE(service->setConnection(e, b, t, bo, to, topId, bottomId, 0)) << i;
        e->close();
    }
}

TEST_F(PlanesModuleTest, SetConnectionAndClassVisibilityReachTheManager) {
    defaultPlanes();
    const KvDbObjectId w = wall(0, 4);
    ASSERT_TRUE(connectEntity(w, true));
    double b = 0, t = 0, bottomOffset = 0.1, topOffset = -0.2;
    Korv::UInt32 topId = 2, bottomId = 1;
    QelDbWall* open = nullptr;
    ASSERT_EQ(kvdbOpenObject(open, w, KvDb::kForWrite), Korv::eOk);
    EXPECT_TRUE(service->setConnection(open, b, t, bottomOffset, topOffset, topId, bottomId, 1));
    EXPECT_NEAR(open->location().z, 0.1, 1e-9);
    EXPECT_NEAR(open->baseHeight(), 2.7, 1e-9);
    open->close();

    service->setClassVisible(QelDbSlab::desc(), false);
    Manager* m = manager(KvDb::kForRead);
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->isVisible(Manager::kSlab));
    EXPECT_FALSE(m->isUnconnectedVisible(Manager::kSlab));
    EXPECT_TRUE(m->isVisible(Manager::kWall));
    m->close();
}

TEST_F(PlanesModuleTest, AStoryRecordKeepsTheConnectionAnAnchoredObjectHasThroughItsWall) {
    defaultPlanes();
    const KvDbObjectId w = wall(0, 4), loose = wall(5, 9);
    const KvDbObjectId window = anchored(new QelDbWindow, w);
    ASSERT_TRUE(connectEntity(w, true));
    auto story = [](const KvDbObjectId& id) {
        QzDbData data;
        QelDbGeo* geo = nullptr;
        EXPECT_EQ(kvdbOpenObject(geo, id, KvDb::kForRead), Korv::eOk);
        data.setStoryConnectionInfo(geo);
        geo->close();
        return data;
    };
    EXPECT_TRUE(story(window).connected());
    EXPECT_TRUE(story(w).connected());
    const QzDbData free = story(loose);
    EXPECT_FALSE(free.connected());
    double bottom = -1, top = -1;
    QelRmCString bottomDesc, topDesc;
    free.storyConnectionInfo(bottom, bottomDesc, top, topDesc);
    EXPECT_DOUBLE_EQ(bottom, 0.0);
    EXPECT_DOUBLE_EQ(top, 3.0);
}

QzVarsVersionData olderBuild() {
    QzVarsVersionData e = QzVarsVersionData::current();
    e.buildNumber = L"77";
    return e;
}

TEST_F(PlanesModuleTest, EachSaveByANewBuildAddsOneHistoryEntry) {
    ASSERT_EQ(ZevaDbAppPlanes::getApp()->saveDwg(), KvRx::kRetOK);
    ASSERT_EQ(ZevaDbAppPlanes::getApp()->saveDwg(), KvRx::kRetOK);
    ZevaDbVarsPlanes* vars = ZevaDbVarsPlanes::get(KvDb::kForWrite);
    ASSERT_NE(vars, nullptr);
    QzArray<CString> builds;
    vars->getBuildHistory(builds);
    ASSERT_EQ(builds.GetSize(), 1);
    EXPECT_EQ(builds[0], CString(L"101"));
    QzArray<QzVarsVersionData> history;
    history.Add(olderBuild());
    vars->setMigrationData(QzVarsMigrationData(), history);
    vars->close();
    ASSERT_EQ(ZevaDbAppPlanes::getApp()->saveDwg(), KvRx::kRetOK);
    ASSERT_NE(vars = ZevaDbVarsPlanes::get(KvDb::kForRead), nullptr);
    vars->getBuildHistory(builds);
    ASSERT_EQ(builds.GetSize(), 2);
    EXPECT_EQ(builds[0], CString(L"77"));
    EXPECT_EQ(builds[1], CString(L"101"));
    vars->close();
}

TEST_F(PlanesModuleTest, SettingsMarkersOfOlderFrameworksAreReadAndNewerOnesRefused) {
    ZevaDbVarsPlanes written;
    TapeFiler out(KvDb::kFileFiler);
    ASSERT_EQ(written.dwgOutFields(&out), Korv::eOk);
    size_t at = 0;
    for (size_t i = 1; i < out.tape.size(); ++i) {
        const auto* prev = std::any_cast<Korv::Int16>(&out.tape[i - 1]);
        const auto* cur = std::any_cast<Korv::Int16>(&out.tape[i]);
        if (prev && cur && *prev == 80 && *cur == ZevaDbVarsPlanes::kVersion) at = i - 1;
    }
    ASSERT_NE(at, 0u);
    {
        TapeFiler in(KvDb::kFileFiler);
        in.tape = out.tape;
        in.tape[at] = Korv::Int16(25);
        in.tape.insert(in.tape.begin() + static_cast<long>(at) + 1, std::any(true)); // the boolean it carries
        ZevaDbVarsPlanes read;
        EXPECT_EQ(read.dwgInFields(&in), Korv::eOk);
        EXPECT_EQ(read.getVersion(), 101);
    }
    TapeFiler in(KvDb::kFileFiler);
    in.tape = out.tape;
    in.tape[at] = Korv::Int16(81);
    ZevaDbVarsPlanes read;
    EXPECT_EQ(static_cast<int>(read.dwgInFields(&in)), 301);
}

// A host held in a static, as a benchmark holds its session, is shut down by the process's exit
// handlers, and so after the statics that came into being since it was made: the planes module
// made its own when it started (after the host), and its stop still drops its classes with them.
struct StaticHostSession {
    testkit::TempDir dir{"kvexit"};
    std::unique_ptr<kvhost::Host> host;
    StaticHostSession() {
        kvhost::Options options;
        options.registryDir = dir.path + "/registry";
        options.drives.emplace_back(L'C', dir.path);
        options.echo = false;
        host = std::make_unique<kvhost::Host>(options);
        // The modules the planes module requires are in before the session is, as a
        // benchmark's session loads its first module.
        started = host->start() && KvRxDynamicLinker::instance()->loadModule(L"ZevaPrioritiesDb", false);
    }
    ~StaticHostSession() { host->shutdown(); }
    bool started = false;
};

[[noreturn]] void loadThePlanesModuleUnderAStaticHostAndExit() {
    testkit::usePrivateProduct();
    static StaticHostSession session;
    if (!session.started) std::_Exit(2);
    if (!KvRxDynamicLinker::instance()->loadModule(L"ZevaPlanesDb", false)) std::_Exit(3);
    std::exit(0);
}

TEST(PlanesModuleExitTest, AHostShutDownByTheExitHandlersStopsTheModuleCleanly) {
    // A fresh process: the module's statics must come into being after the host's.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(loadThePlanesModuleUnderAStaticHostAndExit(), ::testing::ExitedWithCode(0), "");
}

} // namespace
