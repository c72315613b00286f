// The planes manager as a stored object: the plane list and its ids, the defaults, where the
// manager lives in a drawing, its filing in every version and the settings' migration rule.
#include <fstream>

#include "PlanesTestUtil.h"
#include "ZevaBaseDbTesting/MigratorStandIn.h"
#include "ZevaBaseDbTesting/TapeFiler.h"
#include "ZevaPlanesDb/ZevaDbVarsPlanes.h"
#include "kvdb/KvDbDictionary.h"
#include "kvwin/modules.h"

namespace {

using PlanesStorageTest = PlanesTest;

TEST_F(PlanesStorageTest, ANewManagerHasNoPlanesAndGivesIdsInCallOrderNeverReused) {
    Manager* m = manager();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->planeCount(), 0u);
    EXPECT_EQ(m->nextPlaneId(), 1u);
    EXPECT_EQ(m->top(), 0u);
    EXPECT_EQ(m->bottom(), 0u);
    EXPECT_EQ(m->connectionCount(), 0u);

    Manager::JnRefPlane p = plane(0.0, L"EG");
    for (Korv::UInt32 givenId : {77u, 0u, 2u}) {
        p.id = givenId; // ignored
        m->addPlane(p);
    }
    ASSERT_EQ(m->planeCount(), 3u);
    for (unsigned i = 0; i < 3; ++i) EXPECT_EQ(m->planeAt(i).id, i + 1);
    m->delPlane(2);
    EXPECT_EQ(raisedText([&] { (void)m->plane(2); }), "BadPlaneID");
    m->addPlane(plane(6.0));
    EXPECT_EQ(m->planeAt(2).id, 4u) << "a deleted id is not given again";

    EXPECT_EQ(raisedText([&] { m->insertPlaneAt(m->planeCount(), plane(9.0)); }), "BadPlaneIndex");
    m->insertPlaneAt(0, plane(-3.0, L"KG"));
    EXPECT_EQ(m->planeAt(0).id, 5u);
    EXPECT_EQ(m->planeAt(0).name, L"KG");
    EXPECT_EQ(m->planeCount(), 4u);
    m->delPlaneAt(0);
    EXPECT_EQ(m->planeAt(0).id, 1u);

    Manager::JnRefPlane changed = plane(3.25, L"OG");
    changed.id = 4;
    m->modPlane(changed);
    EXPECT_DOUBLE_EQ(m->plane(4).elevation, 3.25);
    EXPECT_EQ(m->plane(4).name, L"OG");
    m->close();
}

TEST_F(PlanesStorageTest, UnknownIdsAndIndexesRaiseTheirNamedErrors) {
    Manager* m = manager();
    ASSERT_NE(m, nullptr);
    m->addPlane(plane(0.0));
    Manager::JnRefPlane ghost = plane(1.0);
    ghost.id = 9;
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"BadPlaneID", [&] { m->delPlane(9); }},         {"BadPlaneID", [&] { m->modPlane(ghost); }},
        {"BadPlaneID", [&] { m->setTop(9); }},           {"BadPlaneID", [&] { m->setBottom(0); }},
        {"BadPlaneIndex", [&] { (void)m->planeAt(1); }}, {"BadPlaneIndex", [&] { m->delPlaneAt(1); }},
    };
    for (const auto& [text, call] : cases) EXPECT_EQ(raisedText(call), text);
    EXPECT_EQ(m->planeCount(), 1u) << "a failed call changes nothing";
    m->close();
}

TEST_F(PlanesStorageTest, ValidatePlaneReplacesADeletedIdByTheDefaultOfItsSide) {
    Manager* m = manager();
    ASSERT_NE(m, nullptr);
    for (double e : {0.0, 3.0, 6.0}) m->addPlane(plane(e));
    m->setBottom(1);
    m->setTop(2);
    m->delPlane(3);
    const struct {
        Korv::UInt32 id;
        unsigned char which;
        Korv::UInt32 expected;
    } cases[] = {{3, 2, 2}, {3, 1, 1}, {1, 2, 1}, {2, 1, 2}, {0, 3, 2}};
    for (const auto& c : cases) {
        Korv::UInt32 id = c.id;
        m->validatePlane(id, c.which);
        EXPECT_EQ(id, c.expected) << "id " << c.id << " which " << int(c.which);
    }
    m->close();
}

TEST_F(PlanesStorageTest, PlanesIdsDefaultsAndTheClonedFlagComeBackFromTheFile) {
    Manager* m = manager();
    ASSERT_NE(m, nullptr);
    for (double e : {0.0, 2.75, 5.5}) m->addPlane(plane(e, e == 0.0 ? L"" : L"Decke"));
    m->delPlane(2);
    m->addPlane(plane(8.25, L"Dach"));
    m->setBottom(1);
    m->setTop(4);
    m->setWasCloned(true);
    m->close();
    saveAndReopen();
    ASSERT_NE(m = manager(KvDb::kForRead), nullptr);
    ASSERT_EQ(m->planeCount(), 3u);
    const Korv::UInt32 ids[] = {1, 3, 4};
    const double elevations[] = {0.0, 5.5, 8.25};
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(m->planeAt(i).id, ids[i]);
        EXPECT_DOUBLE_EQ(m->planeAt(i).elevation, elevations[i]);
    }
    EXPECT_EQ(m->planeAt(0).name, L"");
    EXPECT_EQ(m->planeAt(2).name, L"Dach");
    EXPECT_EQ(m->nextPlaneId(), 5u);
    EXPECT_EQ(m->bottom(), 1u);
    EXPECT_EQ(m->top(), 4u);
    EXPECT_TRUE(m->wasCloned());
    m->close();
}

// The tape of a manager with the planes at 0 and 3 as this build files it, and the position
// of its data version (the framework version stands just before it).
using Manager = ZevaDbPlanesManager;

std::deque<std::any> filedTape(size_t& versionAt) {
    Manager m;
    m.addPlane(PlanesTest::plane(0.0));
    m.addPlane(PlanesTest::plane(3.0));
    TapeFiler out(KvDb::kFileFiler);
    EXPECT_EQ(m.dwgOutFields(&out), Korv::eOk);
    versionAt = 0;
    for (size_t i = 1; i < out.tape.size(); ++i) {
        const auto* prev = std::any_cast<Korv::Int16>(&out.tape[i - 1]);
        const auto* cur = std::any_cast<Korv::Int16>(&out.tape[i]);
        if (prev && cur && *prev == 80 && *cur == Manager::kDataVersion) versionAt = i;
    }
    EXPECT_NE(versionAt, 0u);
    return out.tape;
}

TEST_F(PlanesStorageTest, NewerVersionsAreRefusedAndDataVersionOneReadsThePlanesOnly) {
    size_t at = 0;
    for (auto [frameworkVersion, dataVersion] : {std::pair<short, short>{81, 3}, {80, 4}}) {
        TapeFiler in(KvDb::kFileFiler);
        in.tape = filedTape(at);
        in.tape[at - 1] = Korv::Int16(frameworkVersion);
        in.tape[at] = Korv::Int16(dataVersion);
        Manager read;
        EXPECT_EQ(static_cast<int>(read.dwgInFields(&in)), 301) << frameworkVersion << "/" << dataVersion;
        EXPECT_EQ(read.planeCount(), 0u) << "nothing taken over";
    }

    // Version 1: the head, the ids and the planes, nothing after them.
    TapeFiler in(KvDb::kFileFiler);
    in.tape = filedTape(at);
    in.tape[at] = Korv::Int16(1);
    const size_t planesEnd = at + 1 + 4 + 2 * 3; // next, top, bottom, count; two planes of three items
    in.tape.erase(in.tape.begin() + static_cast<long>(planesEnd), in.tape.end());
    Manager read;
    ASSERT_EQ(read.dwgInFields(&in), Korv::eOk);
    ASSERT_EQ(read.planeCount(), 2u);
    EXPECT_DOUBLE_EQ(read.planeAt(1).elevation, 3.0);
    EXPECT_EQ(read.nextPlaneId(), 3u);
    EXPECT_EQ(read.connectionCount(), 0u);
    EXPECT_FALSE(read.wasCloned());
}

TEST_F(PlanesStorageTest, AttachMovesAManagerOfTheNamedObjectsDictionaryIntoPlace) {
    KvDbDictionary* nod = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
    auto* old = new Manager;
    old->addPlane(plane(1.5));
    ASSERT_EQ(nod->setAt(Manager::key(), old), Korv::eOk);
    const KvDbObjectId oldId = old->objectId();
    old->close();
    nod->close();

    ASSERT_EQ(Manager::attach(db.get()), Korv::eOk);
    Manager* m = nullptr;
    ASSERT_EQ(Manager::open(m, KvDb::kForRead, db.get()), Korv::eOk);
    EXPECT_EQ(m->objectId(), oldId) << "the same object, moved";
    EXPECT_EQ(m->planeCount(), 1u);
    m->close();
    ASSERT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForRead), Korv::eOk);
    EXPECT_FALSE(nod->has(Manager::key()));
    nod->close();
    EXPECT_EQ(static_cast<int>(Manager::attach(db.get())), 26);

    ASSERT_EQ(Manager::detach(db.get()), Korv::eOk);
    EXPECT_NE(Manager::open(m, KvDb::kForRead, db.get()), Korv::eOk);
    EXPECT_EQ(Manager::detach(db.get()), Korv::eNothingThere);
    EXPECT_EQ(Manager::open(m, KvDb::kForRead, nullptr), Korv::eNothingThere);
}

TEST_F(PlanesStorageTest, AManagerOfTheEarlierClassNameOpensAsTheCurrentClass) {
    KvRxClass* legacy = ZevaDbAppPlanes::legacyManagerClass();
    ASSERT_NE(legacy, nullptr);
    EXPECT_EQ(std::wstring(legacy->name()), L"KEMU_JnDbPlanesManager");
    KvRxObject* made = legacy->create();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->isA(), Manager::desc());
    delete made;
}

struct PlanesMigrationTest : testkit::WithMigratorStandIn<PlanesTest> {
    void SetUp() override {
        WithMigratorStandIn::SetUp();
        if (module)
            answer(R"({"needMigration": {"Planes": true}, "data": {"Planes": true},
                       "history": [["2009","21","0","40","00","VTRN"]]})");
    }
    int calls() { return WithMigratorStandIn::calls("getVarsDataPlanes"); }
};

TEST_F(PlanesMigrationTest, ADrawingIsMigratedOnceAndANewDrawingAtItsAddressAgain) {
    ZevaDbVarsPlanes::migrateVars(nullptr);
    const int before = calls();
    ZevaDbVarsPlanes::migrateVars(db.get());
    ZevaDbVarsPlanes::migrateVars(db.get());
    EXPECT_EQ(calls(), before + 1) << "migrated once";
    ZevaDbVarsPlanes* vars = ZevaDbVarsPlanes::get(KvDb::kForRead);
    ASSERT_NE(vars, nullptr);
    QzArray<CString> builds;
    vars->getBuildHistory(builds);
    ASSERT_EQ(builds.GetSize(), 1);
    EXPECT_EQ(builds[0], CString(L"40"));
    vars->close();

    // A drawing made where the last one lived is another drawing.
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    KvDbDatabase* place = db.release();
    place->~KvDbDatabase();
    auto* next = new (place) KvDbDatabase();
    db.reset(next);
    kvdbHostApplicationServices()->setWorkingDatabase(next);
    ZevaDbVarsPlanes::migrateVars(next);
    EXPECT_EQ(calls(), before + 2);
}

} // namespace
