// Following what users do with connected objects (planes at 0.00 and 3.00): copies in the
// drawing and from elsewhere, erasures, hand edits, and objects added while the palette holds
// a connection.
#include "PlanesTestUtil.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzDbXdata.h"
#include "ZevaBaseDb/ZevaIfPlanes.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "kvcore/KvEdCommandStack.h"

namespace {

struct PlanesMonitoringTest : PlanesTest {
    Manager* m = nullptr;
    void SetUp() override {
        PlanesTest::SetUp();
        m = manager();
        ASSERT_NE(m, nullptr);
        m->addPlane(plane(0.0));
        m->addPlane(plane(3.0));
        m->setBottom(1);
        m->setTop(2);
    }
    void TearDown() override {
        if (m != nullptr) m->close();
        PlanesTest::TearDown();
    }
    // A new wall carrying the extended data of `source`, as a copy of it has.
    KvDbObjectId copyOf(const KvDbObjectId& source) {
        KvDbEntity* s = nullptr;
        EXPECT_EQ(kvdbOpenObject(s, source, KvDb::kForRead), Korv::eOk);
        resbuf* chain = s->xData(QzDbUtils::qzAppName());
        s->close();
        auto* w = new QelDbWall;
        EXPECT_EQ(w->set(KvGePoint3d(0, 5, 0), KvGePoint3d(4, 5, 0), 0.24, 3.0), Korv::eOk);
        EXPECT_EQ(w->setXData(chain), Korv::eOk);
        QzDbXdata::killChain(chain);
        return testkit::addEntity(db.get(), w);
    }
    void changed(const KvDbObjectId& id) {
        KvDbEntity* e = nullptr;
        ASSERT_EQ(kvdbOpenObject(e, id, KvDb::kForRead, true), Korv::eOk);
        m->message(e);
        e->close();
    }
    bool connected(const KvDbObjectId& id) {
        bool viaAnchor = false;
        return m->isConnected(id, viaAnchor);
    }
    // Appends an entity as the framework reports one appended inside a command (code 5).
    KvDbObjectId appendReported(KvDbEntity* e, KvDbObjectId block = KvDbObjectId()) {
        KvDbBlockTableRecord* owner = nullptr;
        EXPECT_EQ(kvdbOpenObject(owner, block.isNull() ? db->modelSpaceId() : block, KvDb::kForWrite), Korv::eOk);
        KvDbObjectId id;
        EXPECT_EQ(owner->appendKvDbEntity(id, e), Korv::eOk);
        owner->close();
        m->entityAppended(e, 5);
        e->close();
        return id;
    }
};

TEST_F(PlanesMonitoringTest, ACopyInTheDrawingTakesItsSourcesRecordAndNamesItself) {
    const KvDbObjectId source = wall(0, 4);
    ASSERT_TRUE(m->connect(source, Manager::kConnexTop, 0.0, 0.25));
    m->reset();
    const KvDbObjectId copy = copyOf(source);
    changed(copy);
    EXPECT_FALSE(connected(copy)) << "taken over when the command ends";
    m->flush();
    ASSERT_TRUE(connected(copy));
    Manager::ConnexInfo info;
    ASSERT_TRUE(m->getConnexInfo(copy, info, false));
    EXPECT_DOUBLE_EQ(info.topOffset, 0.25);
    EXPECT_EQ(mark(copy, L"HANDLE"), copy.handle().ascii());
    EXPECT_EQ(mark(copy, L"PLAMGR HANDLE"), m->handle().ascii());
}

TEST_F(PlanesMonitoringTest, ACopyFromAnotherDrawingLosesTheMarks) {
    const KvDbObjectId source = wall(0, 4);
    ASSERT_TRUE(m->connect(source, Manager::kConnexTop));
    const KvDbObjectId copy = copyOf(source);
    // As if filed by another drawing's manager: its handle is not this manager's.
    KvDbEntity* e = nullptr;
    ASSERT_EQ(kvdbOpenObject(e, copy, KvDb::kForWrite), Korv::eOk);
    resbuf* chain = e->xData(QzDbUtils::qzAppName());
    QzDbXdata::writeString(chain, L"PLAMGR HANDLE", L"FFFF");
    ASSERT_EQ(e->setXData(chain), Korv::eOk);
    QzDbXdata::killChain(chain);
    e->close();
    changed(copy);
    m->flush();
    EXPECT_FALSE(connected(copy));
    EXPECT_EQ(mark(copy, L"HANDLE"), L"-");
    EXPECT_EQ(mark(copy, L"PLAMGR HANDLE"), L"-");
}

TEST_F(PlanesMonitoringTest, ErasuresDropTheRecordAndHandEditsBecomeTheOffsets) {
    const KvDbObjectId s = slab(), w = wall(0, 4);
    ASSERT_TRUE(m->connect(s, Manager::kConnexTop));
    ASSERT_TRUE(m->connect(w, Manager::kConnexTop));
    KvDbEntity* e = nullptr;
    ASSERT_EQ(kvdbOpenObject(e, s, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(e->erase(), Korv::eOk);
    e->close();
    changed(s);
    EXPECT_EQ(m->connectionCount(), 1u);

    QelDbWall* wall = nullptr;
    ASSERT_EQ(kvdbOpenObject(wall, w, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(wall->setBaseHeight(3.20), Korv::eOk); // stretched 0.20 higher
    wall->close();
    changed(w);
    Manager::ConnexInfo info;
    ASSERT_TRUE(m->getConnexInfo(w, info, false));
    EXPECT_NEAR(info.topOffset, 0.20, 1e-9);
    Manager::JnRefPlane top = m->plane(2);
    top.elevation = 2.8;
    m->modPlane(top);
    m->initUpdate();
    EXPECT_EQ(m->updateEntitiesConnectedTo(2), Korv::eOk);
    ASSERT_EQ(kvdbOpenObject(wall, w, KvDb::kForRead), Korv::eOk);
    EXPECT_NEAR(wall->baseHeight(), 3.0, 1e-9) << "the new offset stays";
    wall->close();
}

TEST_F(PlanesMonitoringTest, ThePendingConnectionGoesToEveryWallSegmentButOneColumn) {
    {
        KvEdCommandStack::Scope command(L"QELWALLADD");
        m->reset();
        m->setJigglerInfo(nullptr, true, Manager::kConnexTop, 0.0, -0.25);
        for (double x : {0.0, 4.0, 8.0}) {
            auto* w = new QelDbWall;
            ASSERT_EQ(w->set(KvGePoint3d(x, 0, 1), KvGePoint3d(x + 4, 0, 1), 0.24, 2.0), Korv::eOk);
            const KvDbObjectId id = appendReported(w);
            EXPECT_TRUE(connected(id)) << x;
        }
        m->flush();
    }
    EXPECT_EQ(m->connectionCount(), 3u);
    {
        KvEdCommandStack::Scope command(L"QELSCOLUMNADD");
        m->reset();
        m->setJigglerInfo(nullptr, true, Manager::kConnexTop, 0.0, 0.0);
        for (double x : {0.0, 2.0}) {
            auto* c = new QelsDbMember;
            ASSERT_EQ(c->set(KvGePoint3d(x, 3, 0), KvGePoint3d(x, 3, 2), QelsDbMember::kColumn), Korv::eOk);
            const KvDbObjectId id = appendReported(c);
            EXPECT_EQ(connected(id), x == 0.0) << x;
        }
        EXPECT_FALSE(m->isJigglerActive());
        m->flush();
    }
    bool requested = false;
    Manager::ConnexType type = Manager::kConnexBottom;
    double bottomOffset = 1, topOffset = 1;
    m->reset();
    m->getJigglerInfo(requested, type, bottomOffset, topOffset);
    EXPECT_TRUE(requested) << "reset keeps what the palette asked for";
    EXPECT_EQ(type, Manager::kConnexTop);
}

TEST_F(PlanesMonitoringTest, AddedBeamsBecomeLevelOnlyBeyondAMillimetre) {
    const struct {
        double rise;
        bool level;
    } cases[] = {{0.0005, false}, {0.01, true}};
    for (const auto& c : cases) {
        m->reset();
        m->setJigglerInfo(nullptr, true, Manager::kConnexTop, 0.0, 0.0);
        auto* b = new QelsDbMember;
        ASSERT_EQ(b->set(KvGePoint3d(0, 0, 2), KvGePoint3d(4, 0, 2 + c.rise), QelsDbMember::kBeam), Korv::eOk);
        const KvDbObjectId id = appendReported(b);
        QelsDbMember* beam = nullptr;
        ASSERT_EQ(kvdbOpenObject(beam, id, KvDb::kForRead), Korv::eOk);
        EXPECT_NEAR(beam->startPoint().z, 3.0, 1e-9);
        EXPECT_NEAR(beam->endPoint().z - beam->startPoint().z, c.level ? 0.0 : c.rise, 1e-9) << c.rise;
        beam->close();
        EXPECT_TRUE(m->isJigglerActive()) << "beams leave the pending connection armed";
    }
}

TEST_F(PlanesMonitoringTest, EntitiesAppendedInAnAnonymousBlockAreLeftAlone) {
    const KvDbObjectId block = testkit::addBlock(*db, L"*U1");
    auto* w = new QelDbWall;
    ASSERT_EQ(w->set(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0), 0.24, 2.0), Korv::eOk);
    const KvDbObjectId inBlock = appendReported(w, block);
    auto* v = new QelDbWall;
    ASSERT_EQ(v->set(KvGePoint3d(0, 2, 0), KvGePoint3d(4, 2, 0), 0.24, 2.0), Korv::eOk);
    const KvDbObjectId inModel = appendReported(v);
    auto plamgr = [](const KvDbObjectId& id) {
        KvDbEntity* e = nullptr;
        EXPECT_EQ(kvdbOpenObject(e, id, KvDb::kForRead), Korv::eOk);
        resbuf* chain = e->xData(QzDbUtils::qzAppName());
        short value = 0;
        const bool has = QzDbXdata::readInt16(chain, L"PLAMGR", value);
        QzDbXdata::killChain(chain);
        e->close();
        return has && value == 1;
    };
    EXPECT_FALSE(plamgr(inBlock));
    EXPECT_TRUE(plamgr(inModel));
}

TEST_F(PlanesMonitoringTest, TheServiceHandsChangedObjectsToTheManager) {
    const KvDbObjectId s = slab();
    ASSERT_TRUE(m->connect(s, Manager::kConnexTop));
    m->close();
    m = nullptr;
    KvDbEntity* e = nullptr;
    ASSERT_EQ(kvdbOpenObject(e, s, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(e->erase(), Korv::eOk);
    auto* service = zevaQueryService<ZevaIfPlanes>(L"ZevaDbVarsPlanes");
    ASSERT_NE(service, nullptr);
    service->notifyObjectChanged(e);
    e->close();
    m = manager(KvDb::kForRead);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->connectionCount(), 0u);
}

// The drawing's relation graph reports appended objects to the manager's message object: the
// walls of one add-wall command are connected, until the monitoring stops.
TEST_F(PlanesMonitoringTest, TheRelationGraphHandsAppendedObjectsToTheManagerWhileMonitored) {
    ASSERT_NE(zevaQueryService<ZevaIfPriorities>(L"ZevaDbVarsPriorities"), nullptr) << "loaded with this module";
    m->startMonitoring();
    m->startMonitoring(); // a second start changes nothing
    EXPECT_TRUE(m->isMonitoring(QelDbWall::desc()));
    EXPECT_TRUE(m->isMonitoring(kvrxFindKvRxClass(L"QelDbDoor")));
    m->close();
    m = nullptr;
    auto addWalls = [&](int count) {
        KvEdCommandStack::Scope command(L"QELWALLADD");
        Manager* pending = manager(KvDb::kForRead);
        pending->reset();
        pending->setJigglerInfo(nullptr, true, Manager::kConnexTop, 0.0, -0.25);
        pending->close();
        std::vector<KvDbObjectId> ids;
        for (int i = 0; i < count; ++i) ids.push_back(wall(4.0 * i, 4.0 * i + 4, 1.0));
        return ids;
    };
    for (const KvDbObjectId& id : addWalls(3)) {
        QelDbWall* w = nullptr;
        ASSERT_EQ(kvdbOpenObject(w, id, KvDb::kForRead), Korv::eOk);
        EXPECT_NEAR(w->location().z, 0.0, 1e-9);
        EXPECT_NEAR(w->baseHeight(), 2.75, 1e-9);
        w->close();
        EXPECT_EQ(mark(id, L"HANDLE"), std::wstring(id.handle().ascii().c_str()));
    }
    m = manager(KvDb::kForRead);
    EXPECT_EQ(m->connectionCount(), 3u);
    m->stopMonitoring();
    EXPECT_FALSE(m->isMonitoring(QelDbWall::desc()));
    EXPECT_FALSE(m->isMonitoring(kvrxFindKvRxClass(L"QelDbDoor")));
    m->close();
    m = nullptr;
    const KvDbObjectId after = addWalls(1).front();
    EXPECT_EQ(mark(after, L"HANDLE"), L"-") << "no longer reported";
    m = manager(KvDb::kForRead);
    EXPECT_EQ(m->connectionCount(), 3u);
}

// Without the priorities service the connectable kinds are not followed; the others are.
TEST_F(PlanesMonitoringTest, WithoutThePrioritiesServiceOnlyTheOtherKindsAreMonitored) {
    KvRxClass* vars = kvrxFindKvRxClass(L"ZevaDbVarsPriorities");
    ASSERT_NE(vars, nullptr);
    KvRxObject* priorities = vars->delX(ZevaIfPriorities::desc());
    m->startMonitoring();
    EXPECT_FALSE(m->isMonitoring(QelDbWall::desc()));
    EXPECT_FALSE(m->isMonitoring(QelDbSlab::desc()));
    EXPECT_TRUE(m->isMonitoring(kvrxFindKvRxClass(L"QelDbDoor")));
    if (priorities != nullptr) vars->addX(ZevaIfPriorities::desc(), priorities);
}

// A beam or brace added from the member under the cursor is joined to it when the host reports
// member connections for it; a brace then keeps its end on that member and only its start goes
// to the plane. Without connections nothing is joined and the brace moves whole.
TEST_F(PlanesMonitoringTest, MembersAddedFromTheMemberUnderTheCursorAreJoinedToIt) {
    auto column = [&](double x) {
        auto* c = new QelsDbMember;
        EXPECT_EQ(c->set(KvGePoint3d(x, 0, 0), KvGePoint3d(x, 0, 3), QelsDbMember::kColumn), Korv::eOk);
        return testkit::addEntity(db.get(), c);
    };
    const KvDbObjectId under = column(0.0), other = column(8.0);
    const struct {
        int type;
        bool joinedBefore;
        KvGePoint3d start, end; // as drawn
        KvGePoint3d placedStart, placedEnd;
    } cases[] = {
        {QelsDbMember::kBeam, true, {0, 0, 2}, {4, 0, 2.5}, {0, 0, 3}, {4, 0, 3}},
        {QelsDbMember::kBeam, false, {0, 0, 2}, {4, 0, 2.5}, {0, 0, 3}, {4, 0, 3}},
        {QelsDbMember::kBrace, true, {4, 0, 0.5}, {0, 0, 2}, {4, 0, 3}, {0, 0, 2}},
        {QelsDbMember::kBrace, false, {4, 0, 0.5}, {0, 0, 2}, {4, 0, 3}, {0, 0, 4.5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " joined " << c.joinedBefore);
        m->reset();
        m->setJigglerInfo(nullptr, true, Manager::kConnexTop, 0.0, 0.0);
        m->setApertureId(under);
        auto* member = new QelsDbMember;
        ASSERT_EQ(member->set(c.start, c.end, c.type), Korv::eOk);
        if (c.joinedBefore) {
            QelsDbMember* o = nullptr;
            ASSERT_EQ(kvdbOpenObject(o, other, KvDb::kForRead), Korv::eOk);
            ASSERT_EQ(member->connectToMember(o), Korv::eOk);
            o->close();
        }
        const KvDbObjectId id = appendReported(member);
        QelsDbMember* placed = nullptr;
        ASSERT_EQ(kvdbOpenObject(placed, id, KvDb::kForRead), Korv::eOk);
        EXPECT_NEAR(placed->startPoint().distanceTo(c.placedStart), 0.0, 1e-9);
        EXPECT_NEAR(placed->endPoint().distanceTo(c.placedEnd), 0.0, 1e-9);
        const std::vector<KvDbObjectId> expected =
            c.joinedBefore ? std::vector<KvDbObjectId>{other, under} : std::vector<KvDbObjectId>{};
        EXPECT_EQ(placed->memberConnections(), expected);
        placed->close();
        EXPECT_EQ(m->getApertureId().isNull(), c.joinedBefore) << "the member under the cursor is used once";
    }
}

} // namespace
