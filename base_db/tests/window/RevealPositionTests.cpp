// Opening positions from reveal data: the in-wall offset of the opening-to-wall
// anchor for windows, doors and assemblies, and the openings that never move.
#include "WindowTestDrawing.h"

using namespace windowtest;

namespace {
struct RevealPosition : WindowDrawing {};

TEST_F(RevealPosition, FramesTouchTheQuoinPlane) {
    const KvDbObjectId one = wall(300, {0}, L"One");
    const KvDbObjectId two = wall(300, {200, 100}, L"Two");
    const KvDbObjectId follows = framedStyle(QelDbWindowStyle::desc(), L"Follows", 80, true);
    const KvDbObjectId deep100 = framedStyle(QelDbDoorStyle::desc(), L"D100", 100, false);
    JnDbRevealsData d = reveal(1, 0, 0);
    d.distance3 = 30; // quoin depth
    d.distance4 = 15; // bevel depth
    d.distance6 = 10; // F2
    const struct {
        int quoin, bevel, finish;
        bool twoLayers, door;
        double want;
    } cases[] = {
        {1, 0, 0, false, false, -30.0},          // frame as deep as the wall: -quoinDepth
        {1, 0, 1, true, true, 150 - 100 - 50.0}, // W/2 - wB - D/2
        {1, 0, 2, true, true, 200 + 10 - 150 - 50.0},
        {1, 1, 0, true, true, 150 - 30 - 50.0},
        {2, 0, 0, false, true, 150 - 30 + 50.0},
        {2, 0, 1, true, true, 150 - 100 - 10 + 50.0},
        {2, 0, 2, true, true, 200 - 150 + 50.0},
        {2, 2, 0, true, true, 150 - 30 - 15 + 50.0},
    };
    for (const auto& c : cases) {
        d.quoin = static_cast<JnDbRevealsData::RevealQuoin>(c.quoin);
        d.bevel = static_cast<JnDbRevealsData::RevealBevel>(c.bevel);
        d.finish = static_cast<JnDbRevealsData::RevealFinish>(c.finish);
        QelDbGeo* object = c.door ? static_cast<QelDbGeo*>(new QelDbDoor) : new QelDbWindow;
        const KvDbObjectId id = anchored(object, c.door ? deep100 : follows, c.twoLayers ? two : one);
        KvDbObjectIdArray ids;
        ids.append(id);
        EXPECT_TRUE(JnDbWindowManager::instance().applyRevealsPosition(ids, d));
        const Placement p = placement(id);
        EXPECT_NEAR(p.offset, c.want, 1e-9) << c.quoin << "/" << c.bevel << "/" << c.finish;
        EXPECT_EQ(p.mode, c.want == 0.0 ? 2 : 0) << "moved: mode and flag 0; already there: untouched";
        EXPECT_EQ(p.flag, c.want == 0.0 ? 1 : 0);
    }
}

TEST_F(RevealPosition, UnchangedOffsetLeavesTheAnchorAlone) {
    const KvDbObjectId one = wall(300, {0}, L"One");
    const KvDbObjectId follows = framedStyle(QelDbWindowStyle::desc(), L"Follows", 80, true);
    const KvDbObjectId id = anchored(new QelDbWindow, follows, one);
    JnDbRevealsData d = reveal(2, 0, 0);
    d.distance3 = 300; // W/2 - 300 + W/2 = 0: the centre the window already has
    KvDbObjectIdArray ids;
    ids.append(id);
    EXPECT_TRUE(JnDbWindowManager::instance().applyRevealsPosition(ids, d));
    const Placement p = placement(id);
    EXPECT_EQ(p.offset, 0.0);
    EXPECT_EQ(p.mode, 2) << "mode and flag stay when nothing moves";
    EXPECT_EQ(p.flag, 1);
}

TEST_F(RevealPosition, OpeningsWithoutFrameOrAnchorStay) {
    const KvDbObjectId two = wall(300, {200, 100}, L"Two");
    const KvDbObjectId follows = framedStyle(QelDbWindowStyle::desc(), L"Follows", 80, true);
    KvDbObjectId assemblyStyle;
    ASSERT_EQ(QelDbStyle::create(db.get(), QelDbWindowAssemblyStyle::desc(), L"A", assemblyStyle), Korv::eOk);
    QelDbWindowAssemblyStyle* as = nullptr;
    ASSERT_EQ(kvdbOpenObject(as, assemblyStyle, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(as->setDefinitions({{L"framed", 0}, {L"bare", -1}}, {{L"frame", 70.0}}), Korv::eOk);
    as->close();
    auto* framed = new QelDbWindowAssembly;
    ASSERT_EQ(framed->setElements({1, -1, 0}), Korv::eOk);
    auto* bare = new QelDbWindowAssembly;
    ASSERT_EQ(bare->setElements({1, -1}), Korv::eOk);
    const KvDbObjectId framedId = anchored(framed, assemblyStyle, two);
    const KvDbObjectId bareId = anchored(bare, assemblyStyle, two);
    const KvDbObjectId plainId = anchored(new QelDbOpening, KvDbObjectId(), two);
    const KvDbObjectId free = append(new QelDbWindow);
    const KvDbObjectId styled = anchored(new QelDbWindow, follows, two);

    double depth = 5.0;
    QelDbWindowAssembly* a = nullptr;
    ASSERT_EQ(kvdbOpenObject(a, bareId, KvDb::kForRead), Korv::eOk);
    jnwindow::getAssemblyFrameDepth(a, depth);
    EXPECT_EQ(depth, -1.0) << "no element with a frame";
    a->close();
    auto* styleless = new QelDbWindowAssembly;
    depth = 5.0;
    jnwindow::getAssemblyFrameDepth(styleless, depth);
    EXPECT_EQ(depth, 5.0) << "without a style the depth stays as given";
    delete styleless;

    KvDbObjectIdArray ids;
    for (KvDbObjectId id : {framedId, bareId, plainId, free, styled, KvDbObjectId()}) ids.append(id);
    for (const JnDbRevealsData& none : {reveal(0, 0, 1), reveal(1, 2, 0), reveal(2, 1, 0)}) {
        EXPECT_TRUE(JnDbWindowManager::instance().applyRevealsPosition(ids, none));
        for (KvDbObjectId id : {framedId, styled}) EXPECT_EQ(placement(id).mode, 2) << "no quoin plane: nothing moves";
    }
    JnDbRevealsData d = reveal(1, 0, 1);
    EXPECT_TRUE(JnDbWindowManager::instance().applyRevealsPosition(ids, d));
    EXPECT_NEAR(placement(framedId).offset, 150 - 100 - 35.0, 1e-9) << "the deepest element frame counts";
    EXPECT_EQ(placement(bareId).mode, 2) << "an assembly without frame depth is not moved";
    EXPECT_EQ(placement(plainId).mode, 2) << "an opening without frame is never moved";
    EXPECT_NEAR(placement(styled).offset, -100.0, 1e-9);
}

} // namespace
