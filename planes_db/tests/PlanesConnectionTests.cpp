// Connections to the planes (planes at 0.00 and 3.00): the heights each kind takes, the marks
// in the extended data, following moved planes, plane deletion, the filed records and the audit.
#include <functional>
#include <set>
#include <tuple>
#include <vector>

#include "PlanesTestUtil.h"
#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzDbXdata.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "kvcore/KvApDocManager.h"
#include "kvdb/KvDbAuditInfo.h"
#include "qelarch/QelDbMassElem.h"
#include "qelbase/QelObjRelGraph.h"

namespace {

struct PlanesConnectionTest : PlanesTest {
    Manager* m = nullptr;
    void SetUp() override {
        PlanesTest::SetUp();
        m = manager();
        ASSERT_NE(m, nullptr);
        m->addPlane(plane(0.0, L"EG"));
        m->addPlane(plane(3.0, L"OG"));
        m->setBottom(1);
        m->setTop(2);
    }
    void TearDown() override {
        if (m != nullptr) m->close();
        PlanesTest::TearDown();
    }
    static void wallHeights(const KvDbObjectId& id, double& z, double& height) {
        QelDbWall* w = nullptr;
        ASSERT_EQ(kvdbOpenObject(w, id, KvDb::kForRead), Korv::eOk);
        z = w->location().z;
        height = w->baseHeight();
        w->close();
    }
    static double locationZ(const KvDbObjectId& id) {
        QelDbGeo* g = nullptr;
        EXPECT_EQ(kvdbOpenObject(g, id, KvDb::kForRead), Korv::eOk);
        const double z = g ? g->location().z : -99;
        if (g) g->close();
        return z;
    }
    void moveTopTo(double elevation) {
        Manager::JnRefPlane p = m->plane(2);
        p.elevation = elevation;
        m->modPlane(p);
        m->initUpdate();
        for (unsigned i = 0; i < m->planeCount(); ++i)
            EXPECT_EQ(m->updateEntitiesConnectedTo(m->planeAt(i).id), Korv::eOk);
    }
};

TEST_F(PlanesConnectionTest, AWallSpansItsPlanesWithItsOffsetsAndFollowsAMovedPlane) {
    const KvDbObjectId plain = wall(0, 4, 0.4), shifted = wall(4, 8, 0.4);
    ASSERT_TRUE(m->connect(plain, Manager::kConnexTop));
    ASSERT_TRUE(m->connect(shifted, Manager::kConnexTop, -0.10, 0.05));
    EXPECT_FALSE(m->connect(plain, Manager::kConnexTop)) << "a connected entity keeps its one record";
    const struct {
        KvDbObjectId id;
        double z, height, heightAfterMove;
    } cases[] = {{plain, 0.0, 3.0, 2.8}, {shifted, -0.10, 3.15, 2.95}};
    for (const auto& c : cases) {
        double z = 0, h = 0;
        wallHeights(c.id, z, h);
        EXPECT_NEAR(z, c.z, 1e-9);
        EXPECT_NEAR(h, c.height, 1e-9);
    }
    EXPECT_EQ(mark(plain, L"HANDLE"), plain.handle().ascii());
    EXPECT_EQ(mark(plain, L"PLAMGR HANDLE"), m->handle().ascii());

    moveTopTo(2.8);
    for (const auto& c : cases) {
        double z = 0, h = 0;
        wallHeights(c.id, z, h);
        EXPECT_NEAR(z, c.z, 1e-9) << "the bottom plane did not move";
        EXPECT_NEAR(h, c.heightAfterMove, 1e-9);
    }
    Manager::ConnexInfo info;
    ASSERT_TRUE(m->getConnexInfo(shifted, info, false));
    EXPECT_EQ(info.bottomPlaneId, 1u);
    EXPECT_EQ(info.topPlaneId, 2u);
    EXPECT_DOUBLE_EQ(info.topElevation, 2.8);
    EXPECT_DOUBLE_EQ(info.bottomOffset, -0.10);
    EXPECT_DOUBLE_EQ(info.topOffset, 0.05);
    EXPECT_FALSE(m->isUpdating());
}

TEST_F(PlanesConnectionTest, SlabsBeamsAndColumnsTakeThePlanesTheirKindAndTypeUse) {
    const struct {
        Manager::ConnexType type;
        bool connects;
        double z;
    } slabs[] = {{Manager::kConnexTop, true, 3.0},
                 {Manager::kConnexBottom, true, 0.0},
                 {static_cast<Manager::ConnexType>(2), false, 1.2}};
    for (const auto& c : slabs) {
        const KvDbObjectId s = slab(1.2);
        EXPECT_EQ(m->connect(s, c.type), c.connects) << c.type;
        EXPECT_NEAR(locationZ(s), c.z, 1e-9);
        bool viaAnchor = true;
        EXPECT_EQ(m->isConnected(s, viaAnchor), c.connects);
        EXPECT_NE(mark(s, L"HANDLE"), L"-") << "the marks are written even when the slab is refused";
        EXPECT_NE(mark(s, L"PLAMGR HANDLE"), L"-");
    }
    EXPECT_EQ(m->connectionCount(), 2u);

    const KvDbObjectId column = member({0, 0, -1}, {1, 0, 4}, QelsDbMember::kColumn);
    ASSERT_TRUE(m->connect(column, Manager::kConnexTop));
    QelsDbMember* c = nullptr;
    ASSERT_EQ(kvdbOpenObject(c, column, KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(c->startPoint().isEqualTo(KvGePoint3d(0.2, 0, 0)));
    EXPECT_TRUE(c->endPoint().isEqualTo(KvGePoint3d(0.8, 0, 3.0)));
    c->close();

    const KvDbObjectId beam = member({0, 0, 2}, {4, 0, 2}, QelsDbMember::kBeam);
    ASSERT_TRUE(m->connect(beam, Manager::kConnexTop));
    QelsDbMember* b = nullptr;
    ASSERT_EQ(kvdbOpenObject(b, beam, KvDb::kForRead), Korv::eOk);
    EXPECT_NEAR(b->startPoint().z, 3.0, 1e-9);
    EXPECT_NEAR(b->endPoint().z, 3.0, 1e-9);
    b->close();
}

TEST_F(PlanesConnectionTest, OpeningsAreConnectedOnlyThroughTheirWall) {
    const KvDbObjectId w = wall(0, 4);
    const KvDbObjectId door = anchored(new QelDbDoor, w), window = anchored(new QelDbWindow, w);
    EXPECT_FALSE(m->connect(door, Manager::kConnexTop)) << "a door cannot be connected itself";
    bool viaAnchor = true;
    EXPECT_FALSE(m->isConnected(window, viaAnchor));
    ASSERT_TRUE(m->connect(w, Manager::kConnexTop));
    EXPECT_TRUE(m->isConnected(window, viaAnchor));
    EXPECT_TRUE(viaAnchor);
    EXPECT_EQ(m->connectionCount(), 1u) << "the window has no record of its own";
    Manager::ConnexInfo info;
    EXPECT_TRUE(m->getConnexInfo(window, info, true));
    EXPECT_TRUE(info.viaAnchor);
    EXPECT_FALSE(m->getConnexInfo(window, info, false)) << "without the anchor answer: its own record only";
    EXPECT_FALSE(m->setConnexInfo(window, info));

    // The window follows the switch of connected windows; an unconnected wall is hidden.
    const KvDbObjectId loose = wall(5, 9);
    m->setUnconnectedVisible(Manager::kWall, false);
    m->setUnconnectedVisible(Manager::kWindow, false);
    m->refreshVisibility();
    EXPECT_EQ(visibilityOf(loose), 1);
    EXPECT_EQ(visibilityOf(w), 0);
    EXPECT_EQ(visibilityOf(window), 0);
    m->setVisible(Manager::kWindow, false);
    m->refreshVisibility();
    EXPECT_EQ(visibilityOf(window), 1);
}

TEST_F(PlanesConnectionTest, PlanesUsedPerKindAndType) {
    const struct {
        int kind, type;
        unsigned char bits;
    } cases[] = {{1, 0, 2}, {1, 1, 1}, {11, 7, 1}, {0, 5, 3}, {4, 0, 0}, {40, 0, 1}, {22, 0, 3}, {28, 1, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(
            Manager::validPlanesFor(static_cast<Manager::EntityViz>(c.kind), static_cast<Manager::ConnexType>(c.type)),
            c.bits)
            << c.kind << "/" << c.type;
}

TEST_F(PlanesConnectionTest, DeletingAPlaneDisconnectsWhatUsesItAndStripsTheMarks) {
    m->addPlane(plane(-2.5, L"KG")); // id 3
    m->setBottom(3);
    const KvDbObjectId w = wall(0, 4);
    const KvDbObjectId beam = member({0, 0, 2}, {4, 0, 2}, QelsDbMember::kBeam);
    ASSERT_TRUE(m->connect(w, Manager::kConnexTop));
    ASSERT_TRUE(m->connect(beam, Manager::kConnexTop)); // top only: plane 2
    m->delPlane(3);
    bool viaAnchor = false;
    EXPECT_FALSE(m->isConnected(w, viaAnchor)) << "its bottom plane is gone";
    EXPECT_EQ(mark(w, L"HANDLE"), L"-");
    EXPECT_EQ(mark(w, L"PLAMGR HANDLE"), L"-");
    EXPECT_TRUE(m->isConnected(beam, viaAnchor)) << "the beam does not use the bottom plane";
    EXPECT_EQ(m->bottom(), 3u) << "the defaults stay for the caller to set";
    m->setBottom(1);
    m->delPlane(2);
    EXPECT_FALSE(m->isConnected(beam, viaAnchor));
}

TEST_F(PlanesConnectionTest, ChangedConnectionsTakeValidatedPlanes) {
    const KvDbObjectId w = wall(0, 4);
    ASSERT_TRUE(m->connect(w, Manager::kConnexTop));
    Manager::ConnexInfo info;
    info.bottomPlaneId = 1;
    info.topPlaneId = 77; // no such plane: the default top
    info.topOffset = 0.5;
    QelDbWall* open = nullptr;
    ASSERT_EQ(kvdbOpenObject(open, w, KvDb::kForWrite), Korv::eOk);
    EXPECT_TRUE(m->setConnexInfo(open, info));
    open->close();
    ASSERT_TRUE(m->getConnexInfo(w, info, false));
    EXPECT_EQ(info.topPlaneId, 2u);
    EXPECT_DOUBLE_EQ(info.topElevation, 3.0);
    double z = 0, h = 0;
    wallHeights(w, z, h);
    EXPECT_NEAR(h, 3.5, 1e-9);

    // By id only type and offsets change; the record keeps its planes.
    m->addPlane(plane(6.0));
    info.topPlaneId = 3;
    info.topOffset = 0.0;
    EXPECT_TRUE(m->setConnexInfo(w, info));
    ASSERT_TRUE(m->getConnexInfo(w, info, false));
    EXPECT_EQ(info.topPlaneId, 2u);
    wallHeights(w, z, h);
    EXPECT_NEAR(h, 3.0, 1e-9);
    EXPECT_FALSE(m->setConnexInfo(wall(5, 9), info)) << "no record: nothing changes";
}

TEST_F(PlanesConnectionTest, RecordsAreFiledWithoutOffsetsWhichThePreparationDerives) {
    m->addPlane(plane(6.0, L"DG"));
    KvDbObjectId w = wall(0, 4), s = slab(1.0);
    ASSERT_TRUE(m->connect(w, Manager::kConnexTop, -0.10, 0.05));
    ASSERT_TRUE(m->connect(s, Manager::kConnexBottom));
    m->setUnconnectedVisible(Manager::kSlab, false);
    m->setVisible(static_cast<Manager::EntityViz>(40), false);
    const KvDbHandle wallHandle = w.handle(), slabHandle = s.handle();
    m->close();
    m = nullptr;
    saveAndReopen();
    ASSERT_EQ(db->getKvDbObjectId(w, false, wallHandle), Korv::eOk);
    ASSERT_EQ(db->getKvDbObjectId(s, false, slabHandle), Korv::eOk);
    ASSERT_EQ(Manager::open(m, KvDb::kForWrite, db.get()), Korv::eOk);
    EXPECT_EQ(m->planeCount(), 3u);
    EXPECT_EQ(m->top(), 2u);
    EXPECT_EQ(m->connectionCount(), 2u);
    EXPECT_FALSE(m->isUnconnectedVisible(Manager::kSlab));
    EXPECT_FALSE(m->isVisible(static_cast<Manager::EntityViz>(40)));
    Manager::ConnexInfo info;
    ASSERT_TRUE(m->getConnexInfo(s, info, false));
    EXPECT_EQ(info.type, Manager::kConnexBottom);
    ASSERT_TRUE(m->getConnexInfo(w, info, false));
    EXPECT_EQ(info.type, Manager::kConnexTop);
    EXPECT_EQ(info.bottomPlaneId, 1u);
    EXPECT_EQ(info.topPlaneId, 2u);
    EXPECT_DOUBLE_EQ(info.bottomOffset, 0.0) << "offsets are not filed";
    EXPECT_DOUBLE_EQ(info.topOffset, 0.0);
    m->onInitDwg();
    ASSERT_TRUE(m->getConnexInfo(w, info, false));
    EXPECT_NEAR(info.bottomOffset, -0.10, 1e-9);
    EXPECT_NEAR(info.topOffset, 0.05, 1e-9);
}

TEST_F(PlanesConnectionTest, AuditReportsErasedConnectedEntitiesAndRemovesThemWhenFixing) {
    const KvDbObjectId keep = wall(0, 4), gone1 = wall(4, 8), gone2 = slab();
    for (const KvDbObjectId& id : {keep, gone1, gone2}) ASSERT_TRUE(m->connect(id, Manager::kConnexTop));
    for (const KvDbObjectId& id : {gone1, gone2}) {
        KvDbEntity* e = nullptr;
        ASSERT_EQ(kvdbOpenObject(e, id, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(e->erase(), Korv::eOk);
        e->close();
    }
    KvDbAuditInfo report(false);
    EXPECT_EQ(static_cast<int>(m->audit(&report)), 122);
    EXPECT_EQ(report.numErrors(), 2);
    EXPECT_EQ(report.numFixes(), 0);
    EXPECT_EQ(m->connectionCount(), 3u);
    KvDbAuditInfo fix(true);
    EXPECT_EQ(static_cast<int>(m->audit(&fix)), 120);
    EXPECT_EQ(fix.numErrors(), 2);
    EXPECT_EQ(fix.numFixes(), 2);
    EXPECT_EQ(m->connectionCount(), 1u);
    KvDbAuditInfo clean(true);
    EXPECT_EQ(m->audit(&clean), Korv::eOk);
}

TEST_F(PlanesConnectionTest, VisibilityDataListConnectedAndUnconnectedKindsApart) {
    const KvDbObjectId w = wall(0, 4);
    (void)slab();
    ASSERT_TRUE(m->connect(w, Manager::kConnexTop));
    m->setVisible(Manager::kWall, false);
    Manager::JnVizData data;
    m->getVisibilityData(data);
    const std::vector<std::pair<Manager::EntityViz, bool>> connected = {{Manager::kWall, false}},
                                                           unconnected = {{Manager::kSlab, true}};
    EXPECT_EQ(data.connected, connected);
    EXPECT_EQ(data.unconnected, unconnected);
}

// The areas service as a volume room's group asks it: which group is a volume room, and the role
// of each element (1 follows the room's top, 2 its bottom, others are bodies).
struct VolumeRoomAreas : testkit::AreasDouble {
    KvDbObjectId room;
    std::map<KvDbObjectId, int> roles;
    bool getTakeFromStory(const KvDbObject* o) override { return o != nullptr && o->objectId() == room; }
    int getVolumePartIndex(const KvDbObject* o) override {
        auto it = roles.find(o->objectId());
        return it == roles.end() ? -1 : it->second;
    }
};

// A volume room's group connected between 0.00 and 3.00: its body stands on the bottom with the
// new height, the element that follows its top stays at the top, the one that follows its bottom
// goes to the bottom. A group the areas service does not flag stays as it is.
TEST_F(PlanesConnectionTest, AVolumeRoomGroupFollowsWithItsElements) {
    VolumeRoomAreas areas;
    testkit::AttachedService<ZevaIfAreas> attached(L"ZevaDbVarsAreasQuantities", &areas);
    for (const bool flagged : {true, false}) {
        SCOPED_TRACE(flagged);
        auto element = [&](double z, double height) {
            auto* e = new QelDbMassElem;
            EXPECT_EQ(e->setBox(4, 3, height), Korv::eOk);
            EXPECT_EQ(e->setLocation(KvGePoint3d(0, 0, z)), Korv::eOk);
            return testkit::addEntity(db.get(), e);
        };
        const KvDbObjectId body = element(0.5, 2.5), top = element(3.0, 0.1), bottom = element(0.5, 0.1);
        areas.roles = {{top, 1}, {bottom, 2}};
        const KvDbObjectId group = testkit::addEntity(db.get(), new QelDbMassGroup);
        QelDbMassGroup* g = nullptr;
        ASSERT_EQ(kvdbOpenObject(g, group, KvDb::kForWrite), Korv::eOk);
        for (const KvDbObjectId& id : {body, top, bottom}) ASSERT_EQ(g->addMember(id, QelDbMassGroup::kAdd), Korv::eOk);
        resbuf* chain = QzDbXdata::createQzChain();
        QzDbXdata::writeInt16(chain, L"GRV", 1);
        (void)QzDbUtils::registerQZApp(db.get());
        ASSERT_EQ(g->setXData(chain), Korv::eOk);
        QzDbXdata::killChain(chain);
        g->close();
        areas.room = flagged ? group : KvDbObjectId();
        ASSERT_TRUE(m->connect(group, Manager::kConnexTop));
        QelDbMassElem* e = nullptr;
        ASSERT_EQ(kvdbOpenObject(e, body, KvDb::kForRead), Korv::eOk);
        EXPECT_NEAR(e->location().z, flagged ? 0.0 : 0.5, 1e-9);
        EXPECT_NEAR(e->height(), flagged ? 3.0 : 2.5, 1e-9);
        e->close();
        EXPECT_NEAR(locationZ(top), 3.0, 1e-9);
        EXPECT_NEAR(locationZ(bottom), flagged ? 0.0 : 0.5, 1e-9);
    }
}

// A volume room's group connected between 0.00 and 3.00 follows the top plane moved to 3.50: the
// body takes 3.50 (its top 0 + 3.50) and the element that follows the room's top goes from 3.00 to
// 3.00 + (0 + 3.50) - (0 + 3.00) = 3.50. While a reader holds that element it cannot follow: it
// stays at 3.00, the body still takes the new height, and the update answers the open's status
// (94) instead of passing for a room that fills its storey.
TEST_F(PlanesConnectionTest, AVolumeRoomElementThatCannotFollowIsTheUpdatesFailure) {
    VolumeRoomAreas areas;
    testkit::AttachedService<ZevaIfAreas> attached(L"ZevaDbVarsAreasQuantities", &areas);
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "the top element held by a reader" : "nothing held");
        auto element = [&](double z, double height) {
            auto* e = new QelDbMassElem;
            EXPECT_EQ(e->setBox(4, 3, height), Korv::eOk);
            EXPECT_EQ(e->setLocation(KvGePoint3d(0, 0, z)), Korv::eOk);
            return testkit::addEntity(db.get(), e);
        };
        const KvDbObjectId body = element(0.5, 2.5), top = element(3.0, 0.1);
        areas.roles = {{top, 1}};
        const KvDbObjectId group = testkit::addEntity(db.get(), new QelDbMassGroup);
        QelDbMassGroup* g = nullptr;
        ASSERT_EQ(kvdbOpenObject(g, group, KvDb::kForWrite), Korv::eOk);
        for (const KvDbObjectId& id : {body, top}) ASSERT_EQ(g->addMember(id, QelDbMassGroup::kAdd), Korv::eOk);
        resbuf* chain = QzDbXdata::createQzChain();
        QzDbXdata::writeInt16(chain, L"GRV", 1);
        (void)QzDbUtils::registerQZApp(db.get());
        ASSERT_EQ(g->setXData(chain), Korv::eOk);
        QzDbXdata::killChain(chain);
        g->close();
        areas.room = group;
        m->setTop(2);
        ASSERT_TRUE(m->connect(group, Manager::kConnexTop));
        ASSERT_NEAR(locationZ(top), 3.0, 1e-9);

        QelDbMassElem* reader = nullptr;
        if (held) {
            ASSERT_EQ(kvdbOpenObject(reader, top, KvDb::kForRead), Korv::eOk);
        }
        Manager::JnRefPlane p = m->plane(2);
        p.elevation = 3.5;
        m->modPlane(p);
        m->initUpdate();
        Korv::ErrorStatus first = Korv::eOk;
        for (unsigned i = 0; i < m->planeCount(); ++i) {
            const Korv::ErrorStatus es = m->updateEntitiesConnectedTo(m->planeAt(i).id);
            if (first == Korv::eOk) first = es;
        }
        if (reader != nullptr) reader->close();
        EXPECT_EQ(first, held ? Korv::eCannotRead : Korv::eOk);
        QelDbMassElem* e = nullptr;
        ASSERT_EQ(kvdbOpenObject(e, body, KvDb::kForRead), Korv::eOk);
        EXPECT_NEAR(e->height(), 3.5, 1e-9);
        e->close();
        EXPECT_NEAR(locationZ(top), held ? 3.0 : 3.5, 1e-9);
        p.elevation = 3.0; // back for the next case
        m->modPlane(p);
    }
}

// After a volume-room group is rebuilt between its planes, the objects that refer to its moved
// elements are told of each of them (here a second group that holds the first element).
namespace relationcheck {
std::vector<std::pair<KvDbObjectId, KvDbObjectId>> told;
void note(const KvDbObjectId& listener, const KvDbObjectId& changed, int) { told.emplace_back(listener, changed); }
} // namespace relationcheck

TEST_F(PlanesConnectionTest, ARebuiltVolumeRoomGroupTellsWhatRefersToItsElements) {
    VolumeRoomAreas areas;
    testkit::AttachedService<ZevaIfAreas> attached(L"ZevaDbVarsAreasQuantities", &areas);
    KvApDocument* doc = nullptr;
    ASSERT_EQ(kvDocManagerPtr()->newDocument(doc), Korv::eOk); // the framework's current document
    auto element = [&](double z) {
        auto* e = new QelDbMassElem;
        EXPECT_EQ(e->setBox(4, 3, 2.5), Korv::eOk);
        EXPECT_EQ(e->setLocation(KvGePoint3d(0, 0, z)), Korv::eOk);
        return testkit::addEntity(db.get(), e);
    };
    const KvDbObjectId first = element(0.5), second = element(0.5);
    auto* g = new QelDbMassGroup;
    for (const KvDbObjectId& id : {first, second}) ASSERT_EQ(g->addMember(id, QelDbMassGroup::kAdd), Korv::eOk);
    resbuf* chain = QzDbXdata::createQzChain();
    QzDbXdata::writeInt16(chain, L"GRV", 1);
    (void)QzDbUtils::registerQZApp(db.get());
    ASSERT_EQ(g->setXData(chain), Korv::eOk);
    QzDbXdata::killChain(chain);
    const KvDbObjectId group = testkit::addEntity(db.get(), g);
    areas.room = group;
    auto* other = new QelDbMassGroup;
    ASSERT_EQ(other->addMember(first, QelDbMassGroup::kAdd), Korv::eOk);
    const KvDbObjectId holder = testkit::addEntity(db.get(), other);
    QelObjRelGraph* graph = QelObjRelGraph::graphOf(db.get());
    ASSERT_NE(graph, nullptr);
    ASSERT_EQ(graph->addClassRelation(QelDbMassGroup::desc(), QelDbMassElem::desc(), 1), Korv::eOk);
    QelObjRelGraph::setRelationHandler(QelDbMassGroup::desc(), &relationcheck::note);
    relationcheck::told.clear();
    EXPECT_TRUE(m->connect(group, Manager::kConnexTop));
    QelObjRelGraph::setRelationHandler(QelDbMassGroup::desc(), nullptr);
    (void)graph->removeClassRelation(QelDbMassGroup::desc(), QelDbMassElem::desc(), 1);
    const std::set<std::pair<KvDbObjectId, KvDbObjectId>> told(relationcheck::told.begin(), relationcheck::told.end()),
        expected = {{holder, first}};
    EXPECT_EQ(told, expected) << "only the holder, of the element it holds";
    kvDocManagerPtr()->closeAll();
}

// A volume room's group reads its bottom from its place and its top from the volume its marked
// members make (the top element is not marked: the top is where the body ends).
TEST_F(PlanesConnectionTest, AVolumeRoomGroupReadsItsTopFromTheVolumeOfItsMarkedMembers) {
    struct MarkingAreas : VolumeRoomAreas, QzDbAreasBodyOps {
        short getLegacyProps(const KvDbObject* o) override { return static_cast<short>(getVolumePartIndex(o)); }
    } areas;
    testkit::AttachedService<ZevaIfAreas> attached(L"ZevaDbVarsAreasQuantities", &areas);
    auto element = [&](double z, double height) {
        auto* e = new QelDbMassElem;
        EXPECT_EQ(e->setBox(4, 3, height), Korv::eOk);
        EXPECT_EQ(e->setLocation(KvGePoint3d(0, 0, z)), Korv::eOk);
        return testkit::addEntity(db.get(), e);
    };
    const KvDbObjectId body = element(0.5, 2.5), top = element(3.5, 0.1);
    areas.roles = {{body, 0}, {top, 1}};
    auto* g = new QelDbMassGroup;
    for (const KvDbObjectId& id : {body, top}) ASSERT_EQ(g->addMember(id, QelDbMassGroup::kAdd), Korv::eOk);
    ASSERT_EQ(g->setLocation(KvGePoint3d(0, 0, 0.5)), Korv::eOk);
    resbuf* chain = QzDbXdata::createQzChain();
    QzDbXdata::writeInt16(chain, L"GRV", 1);
    (void)QzDbUtils::registerQZApp(db.get());
    ASSERT_EQ(g->setXData(chain), Korv::eOk);
    QzDbXdata::killChain(chain);
    const KvDbObjectId group = testkit::addEntity(db.get(), g);
    areas.room = group;
    // Connected between 0.00 and 3.00, the group is rebuilt there; the offsets read back when
    // the drawing starts measure the room's bottom and the top of its marked body.
    ASSERT_TRUE(m->connect(group, Manager::kConnexTop));
    m->onInitDwg();
    Manager::ConnexInfo info;
    ASSERT_TRUE(m->getConnexInfo(group, info, false));
    EXPECT_NEAR(info.bottomOffset, 0.0, 1e-9);
    EXPECT_NEAR(info.topOffset, 0.0, 1e-4) << "the top is where the body ends (within the measuring tolerance)";
    areas.roles = {{top, 1}}; // nothing marked: no volume, the top reads 0
    m->onInitDwg();
    ASSERT_TRUE(m->getConnexInfo(group, info, false));
    EXPECT_NEAR(info.topOffset, -3.0, 1e-6);
}

// Each pick of a room opens the manager for write, connects one entity and closes it again; an
// undo group and a cancel each put the records back as they were at their start.
// Planes 0.00 and 3.00; the 2.50 walls span them (height 3.00, an offset -0.10 / +0.05 gives
// z -0.10 and 3.15). One group connects A and B; a second connects C with offsets, changes
// B's offsets and disconnects A; a cancelled open connecting D inside it leaves D out. Undo of
// the second gives the records after the first (A and B, B with offsets 0, A's marks back);
// undo of the first gives none again.
TEST_F(PlanesConnectionTest, UndoPutsTheConnectionRecordsBackAsEachGroupFoundThem) {
    m->close();
    m = nullptr;
    db->setUndoRecording(true);
    const KvDbObjectId a = wall(0, 4), b = wall(4, 8), c = wall(8, 12), d = wall(12, 16);
    auto eachOpen = [&](const std::function<void(Manager&)>& change, bool cancel = false) {
        Manager* open = manager();
        ASSERT_NE(open, nullptr);
        change(*open);
        if (cancel) ASSERT_EQ(open->cancel(), Korv::eOk);
        else open->close();
    };
    // id, connected, bottom offset, top offset
    using Record = std::tuple<KvDbObjectId, bool, double, double>;
    auto records = [&] {
        std::vector<Record> out;
        Manager* open = manager(KvDb::kForRead);
        for (const KvDbObjectId& id : {a, b, c, d}) {
            KvDbEntity* e = nullptr;
            EXPECT_EQ(kvdbOpenObject(e, id, KvDb::kForRead), Korv::eOk);
            Manager::ConnexInfo info;
            const bool connected = open->getConnexInfo(e, info, false);
            e->close();
            out.emplace_back(id, connected, connected ? info.bottomOffset : 0, connected ? info.topOffset : 0);
        }
        out.emplace_back(KvDbObjectId(), false, static_cast<double>(open->connectionCount()), 0);
        open->close();
        return out;
    };
    const std::vector<Record> before = records();
    ASSERT_EQ(db->beginUndoGroup(L"first"), Korv::eOk);
    eachOpen([&](Manager& mgr) { EXPECT_TRUE(mgr.connect(a, Manager::kConnexTop)); });
    eachOpen([&](Manager& mgr) { EXPECT_TRUE(mgr.connect(b, Manager::kConnexTop)); });
    ASSERT_EQ(db->endUndoGroup(), Korv::eOk);
    const std::vector<Record> afterFirst = records();
    EXPECT_EQ(
        afterFirst,
        (std::vector<Record>{
            {a, true, 0, 0}, {b, true, 0, 0}, {c, false, 0, 0}, {d, false, 0, 0}, {KvDbObjectId(), false, 2, 0}}));
    ASSERT_EQ(db->beginUndoGroup(L"second"), Korv::eOk);
    eachOpen([&](Manager& mgr) { EXPECT_TRUE(mgr.connect(c, Manager::kConnexTop, -0.10, 0.05)); });
    eachOpen([&](Manager& mgr) {
        KvDbEntity* e = nullptr;
        ASSERT_EQ(kvdbOpenObject(e, b, KvDb::kForWrite), Korv::eOk);
        Manager::ConnexInfo info;
        ASSERT_TRUE(mgr.getConnexInfo(e, info, false));
        info.bottomOffset = -0.10;
        info.topOffset = 0.05;
        EXPECT_TRUE(mgr.setConnexInfo(e, info));
        e->close();
    });
    eachOpen([&](Manager& mgr) { EXPECT_TRUE(mgr.disconnect(a)); });
    eachOpen([&](Manager& mgr) { EXPECT_TRUE(mgr.connect(d, Manager::kConnexTop)); }, true);
    ASSERT_EQ(db->endUndoGroup(), Korv::eOk);
    EXPECT_EQ(records(), (std::vector<Record>{{a, false, 0, 0},
                                              {b, true, -0.10, 0.05},
                                              {c, true, -0.10, 0.05},
                                              {d, false, 0, 0},
                                              {KvDbObjectId(), false, 2, 0}}));
    EXPECT_EQ(mark(a, L"HANDLE"), L"-");

    ASSERT_EQ(db->undo(1), Korv::eOk);
    EXPECT_EQ(records(), afterFirst);
    EXPECT_EQ(mark(a, L"HANDLE"), a.handle().ascii()) << "the disconnected wall's marks come back";
    double z = 0, h = 0;
    wallHeights(c, z, h);
    EXPECT_NEAR(z, 0.0, 1e-9) << "the wall connected in the undone group stands as it stood";
    EXPECT_NEAR(h, 2.5, 1e-9);
    ASSERT_EQ(db->undo(1), Korv::eOk);
    EXPECT_EQ(records(), before);
    EXPECT_EQ(mark(b, L"HANDLE"), L"-");
    m = manager();
}

} // namespace
