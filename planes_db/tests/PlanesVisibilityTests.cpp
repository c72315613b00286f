// The planes manager's object kinds and visibility switches: kinds by class and member type,
// the switches and their bounds, the dialog's data and the switches applied to the layouts.
#include "PlanesTestUtil.h"

namespace {

using PlanesVisibilityTest = PlanesTest;
using Viz = ZevaDbPlanesManager::EntityViz;

TEST_F(PlanesVisibilityTest, KindsFollowTheExactClassAndTheMemberType) {
    const KvDbObjectId w = wall(0, 4);
    const struct {
        KvDbObjectId id;
        bool known;
        Viz kind;
    } cases[] = {
        {w, true, Manager::kWall},
        {slab(), true, Manager::kSlab},
        {member({0, 0, 0}, {0, 0, 3}, QelsDbMember::kColumn), true, Manager::kColumn},
        {member({0, 0, 3}, {4, 0, 3}, QelsDbMember::kBeam), true, Manager::kBeam},
        {member({0, 0, 0}, {4, 0, 3}, QelsDbMember::kBrace), true, Manager::kBrace},
        {anchored(new QelDbDoor, w), true, Manager::kDoor},
        {anchored(new QelDbWindow, w), true, Manager::kWindow},
        {testkit::addEntity(db.get(), new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0))), false, Manager::kWall},
    };
    for (const auto& c : cases) {
        Viz kind = Manager::kZone;
        EXPECT_EQ(Manager::getVizFlagFor(c.id, kind), c.known);
        if (c.known) {
            EXPECT_EQ(kind, c.kind);
        }
    }
}

TEST_F(PlanesVisibilityTest, SwitchesStartOnAndRefuseKindsFromSixtyFour) {
    Manager* m = manager();
    ASSERT_NE(m, nullptr);
    for (int k = 0; k < 64; ++k) {
        EXPECT_TRUE(m->isVisible(static_cast<Viz>(k)));
        EXPECT_TRUE(m->isUnconnectedVisible(static_cast<Viz>(k)));
    }
    for (auto call :
         std::initializer_list<std::function<void()>>{[&] { (void)m->isVisible(static_cast<Viz>(64)); },
                                                      [&] { (void)m->isUnconnectedVisible(static_cast<Viz>(64)); },
                                                      [&] { m->setVisible(static_cast<Viz>(64), false); },
                                                      [&] { m->setUnconnectedVisible(static_cast<Viz>(200), false); }})
        EXPECT_EQ(raisedText(call), "BadVisibilityIndex");
    EXPECT_EQ(raisedText([&] { m->setVisible(static_cast<KvRxClass*>(nullptr), false); }), "NULLclass");

    m->setVisible(QelDbSlab::desc(), false);
    EXPECT_FALSE(m->isVisible(Manager::kSlab));
    EXPECT_FALSE(m->isUnconnectedVisible(Manager::kSlab));
    m->setVisible(KvDbLine::desc(), false); // objects without a kind: nothing changes
    for (int k = 0; k < 64; ++k) {
        if (k == Manager::kSlab) continue;
        EXPECT_TRUE(m->isVisible(static_cast<Viz>(k)) && m->isUnconnectedVisible(static_cast<Viz>(k))) << k;
    }
    m->setVisible(static_cast<Viz>(63), false);
    m->setUnconnectedVisible(Manager::kWall, false);
    m->close();
    saveAndReopen();
    ASSERT_NE(m = manager(KvDb::kForRead), nullptr);
    EXPECT_FALSE(m->isVisible(static_cast<Viz>(63))) << "the high half is filed";
    EXPECT_TRUE(m->isVisible(Manager::kWall));
    EXPECT_FALSE(m->isUnconnectedVisible(Manager::kWall));
    EXPECT_FALSE(m->isVisible(Manager::kSlab));
    m->close();
}

TEST_F(PlanesVisibilityTest, DataNameTheDrawingAndListTheKindsOfTheLayoutsOnly) {
    db->setFilename(L"C:\\Plans\\House.dwg");
    (void)wall(0, 4);
    (void)wall(4, 8);
    (void)slab(3.0);
    const KvDbObjectId block = testkit::addBlock(*db, L"Stamp");
    (void)member({0, 0, 0}, {0, 0, 3}, QelsDbMember::kColumn);
    const KvDbObjectId inBlock = wall(0, 1, 0, block);
    (void)inBlock;
    // A column only in a block that is not a layout is not listed.
    {
        auto* c = new QelsDbMember;
        ASSERT_EQ(c->set({0, 0, 0}, {0, 0, 3}, QelsDbMember::kBrace), Korv::eOk);
        (void)testkit::addEntity(db.get(), c, block);
    }
    Manager* m = manager();
    ASSERT_NE(m, nullptr);
    m->setUnconnectedVisible(Manager::kSlab, false);
    Manager::JnVizData data;
    m->getVisibilityData(data);
    EXPECT_EQ(data.drawingName, L"House");
    EXPECT_EQ(data.drawingPath, L"C:\\Plans\\House.dwg");
    EXPECT_TRUE(data.currentDrawing);
    EXPECT_TRUE(data.connected.empty());
    const std::vector<std::pair<Viz, bool>> expected = {
        {Manager::kWall, true}, {Manager::kColumn, true}, {Manager::kSlab, false}};
    EXPECT_EQ(data.unconnected, expected);

    data.unconnected = {{Manager::kWall, false}};
    m->setVisibilityData(data);
    EXPECT_FALSE(m->isUnconnectedVisible(Manager::kWall));
    EXPECT_FALSE(m->isUnconnectedVisible(Manager::kSlab)) << "kinds not listed keep their switch";
    m->close();
}

TEST_F(PlanesVisibilityTest, RefreshHidesAndShowsTheLayoutEntitiesOfAKind) {
    const KvDbObjectId w1 = wall(0, 4), w2 = wall(4, 8), s = slab();
    const KvDbObjectId block = testkit::addBlock(*db, L"Stamp");
    const KvDbObjectId inBlock = wall(0, 1, 0, block);
    Manager* m = manager();
    ASSERT_NE(m, nullptr);
    m->setUnconnectedVisible(Manager::kWall, false);
    m->refreshVisibility();
    EXPECT_EQ(visibilityOf(w1), 1);
    EXPECT_EQ(visibilityOf(w2), 1);
    EXPECT_EQ(visibilityOf(s), 0);
    EXPECT_EQ(visibilityOf(inBlock), 0) << "blocks that are not layouts are left alone";
    EXPECT_FALSE(m->isVisible(w1));
    EXPECT_TRUE(m->isVisible(s));

    m->setUnconnectedVisible(Manager::kWall, true);
    KvDbEntity* e = nullptr;
    ASSERT_EQ(kvdbOpenObject(e, w1, KvDb::kForRead), Korv::eOk);
    m->refreshVisibility(e); // one entity, opened for read only
    e->close();
    EXPECT_EQ(visibilityOf(w1), 0);
    EXPECT_EQ(visibilityOf(w2), 1);
    m->close();
}

} // namespace
