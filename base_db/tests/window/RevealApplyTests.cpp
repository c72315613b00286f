// Applying reveals per object and per wall style, reading them back from a
// selection, restoring openings to their wall style and resetting wall styles.
#include "WindowTestDrawing.h"

using namespace windowtest;

namespace {

struct RevealApply : WindowDrawing {
    KvDbObjectId follows;
    void SetUp() override {
        WindowDrawing::SetUp();
        follows = framedStyle(QelDbWindowStyle::desc(), L"Follows", 80, true);
    }
    static JnDbRevealsData quoinWithFinish() {
        JnDbRevealsData d = reveal(1, 0, 1);
        d.distance2 = 30;  // Q
        d.distance5 = 20;  // F1
        d.distance6 = 10;  // F2
        d.side = JnDbRevealsData::kSide0;
        return d;
    }
    size_t entries(const wchar_t* dict) {
        std::vector<std::wstring> names;
        KvDbObjectIdArray ids;
        EXPECT_EQ(QelDict(dict, nullptr, db.get()).getNameList(names, ids), Korv::eOk);
        return names.size();
    }
    KvDbObjectId wallStyleOf(KvDbObjectId wallId) {
        QelDbWall* w = nullptr;
        EXPECT_EQ(kvdbOpenObject(w, wallId, KvDb::kForRead), Korv::eOk);
        const KvDbObjectId s = w->styleId();
        w->close();
        return s;
    }
    KvDbObjectId styleCap(KvDbObjectId wallId, QelDbLayeredWallStyle::OpeningKind kind) {
        QelDbLayeredWallStyle* s = nullptr;
        EXPECT_EQ(kvdbOpenObject(s, wallStyleOf(wallId), KvDb::kForRead), Korv::eOk);
        const KvDbObjectId id = s->openingEndcapStyle(kind);
        s->close();
        return id;
    }
    bool hasOverride(KvDbObjectId id) {
        QelDbAnchorOpeningToWall* a = anchorOf(id);
        const bool valid = a->isEndcapOverrideValid();
        a->close();
        return valid;
    }
    static KvDbObjectIdArray idsOf(std::initializer_list<KvDbObjectId> list) {
        KvDbObjectIdArray ids;
        for (KvDbObjectId id : list) ids.append(id);
        return ids;
    }
};


TEST_F(RevealApply, PerWallStyleOnePairPerWallAndClass) {
    const KvDbObjectId w1 = wall(300, {200, 100}, L"S1");
    const KvDbObjectId w2 = wall(300, {200, 100}, L"S2");
    const KvDbObjectId win1 = anchored(new QelDbWindow, follows, w1);
    const KvDbObjectId win2 = anchored(new QelDbWindow, follows, w1);
    const KvDbObjectId door = anchored(new QelDbDoor, framedStyle(QelDbDoorStyle::desc(), L"D", 100, false), w2);
    const JnDbRevealsData d = quoinWithFinish();
    int perStyle = 0;
    ASSERT_EQ(JnDbWindowManager::instance().applyRevealsData(d, idsOf({win1, w1, door, win2}), perStyle), Korv::eOk)
        << "a wall in the selection is ignored";
    EXPECT_EQ(entries(qelarch::endcapStylesDictionary()), 2u);
    EXPECT_EQ(entries(qelarch::openingEndcapStylesDictionary()), 2u);
    EXPECT_FALSE(styleCap(w1, QelDbLayeredWallStyle::kWindow).isNull());
    EXPECT_TRUE(styleCap(w1, QelDbLayeredWallStyle::kDoor).isNull());
    EXPECT_FALSE(styleCap(w2, QelDbLayeredWallStyle::kDoor).isNull());
    EXPECT_FALSE(hasOverride(win1)) << "per wall style the anchors keep no override";
    JnDbRevealsData back;
    EXPECT_TRUE(JnDbWindowManager::instance().getRevealsDataOfSelection(idsOf({w1, win2}), back));
    EXPECT_TRUE(back == d);
    EXPECT_NEAR(placement(win1).offset, -100.0, 1e-9) << "W/2 - wB - D/2 with D = W";
    EXPECT_NEAR(placement(win2).offset, -100.0, 1e-9);
    EXPECT_NEAR(placement(door).offset, 150 - 100 - 50.0, 1e-9);
}

TEST_F(RevealApply, PerObjectOverridesThenRestoreCentres) {
    const KvDbObjectId w = wall(300, {200, 100}, L"S1");
    const KvDbObjectId win = anchored(new QelDbWindow, follows, w);
    const JnDbRevealsData d = quoinWithFinish();
    int perObject = 1;
    ASSERT_EQ(JnDbWindowManager::instance().applyRevealsData(d, idsOf({win}), perObject), Korv::eOk);
    EXPECT_TRUE(hasOverride(win));
    EXPECT_TRUE(styleCap(w, QelDbLayeredWallStyle::kWindow).isNull());
    JnDbRevealsData back;
    EXPECT_TRUE(JnDbWindowManager::instance().getRevealsDataOfSelection(idsOf({win}), back));
    EXPECT_TRUE(back == d);
    EXPECT_EQ(placement(win).mode, 0);

    // A switched-off reveal restores the wall style's (none here): override gone, opening centred.
    ASSERT_EQ(JnDbWindowManager::instance().applyRevealsData(JnDbRevealsData(), idsOf({win}), perObject), Korv::eOk);
    EXPECT_FALSE(hasOverride(win));
    const auto p = placement(win);
    EXPECT_EQ(p.offset, 0.0);
    EXPECT_EQ(p.mode, 2);
    EXPECT_EQ(p.flag, 1);
    EXPECT_FALSE(JnDbWindowManager::instance().getRevealsDataOfSelection(idsOf({win}), back));
    EXPECT_TRUE(back == JnDbRevealsData()) << "false leaves the defaults";
}

TEST_F(RevealApply, RestoreTakesTheWallStylesReveal) {
    const KvDbObjectId w = wall(300, {200, 100}, L"S1");
    const KvDbObjectId win = anchored(new QelDbWindow, follows, w);
    const KvDbObjectId other = anchored(new QelDbWindow, follows, w);
    const JnDbRevealsData d = quoinWithFinish();
    int perStyle = 0, perObject = 1;
    ASSERT_EQ(JnDbWindowManager::instance().applyRevealsData(d, idsOf({other}), perStyle), Korv::eOk);
    JnDbRevealsData own = reveal(2, 0, 0);
    own.distance2 = 40;
    ASSERT_EQ(JnDbWindowManager::instance().applyRevealsData(own, idsOf({win}), perObject), Korv::eOk);
    JnDbRevealsData back;
    ASSERT_TRUE(JnDbWindowManager::instance().getRevealsDataOfSelection(idsOf({win}), back));
    EXPECT_TRUE(back == own) << "the anchor's override wins over the wall style";
    ASSERT_EQ(JnDbWindowManager::instance().applyRevealsData(JnDbRevealsData(), idsOf({win}), perObject), Korv::eOk)
        << "a switched-off reveal per object restores";
    EXPECT_FALSE(hasOverride(win));
    EXPECT_NEAR(placement(win).offset, -100.0, 1e-9) << "placed by the wall style's reveal";
}

TEST_F(RevealApply, FinishOnOneLayerBuildsNoEndcap) {
    const KvDbObjectId w = wall(300, {0}, L"One");
    const KvDbObjectId win = anchored(new QelDbWindow, follows, w);
    const JnDbRevealsData finish = reveal(0, 0, 1);
    EXPECT_EQ(JnDbWindowManager::instance().applyRevealsToOpening(win, finish), Korv::eOk);
    EXPECT_EQ(JnDbWindowManager::instance().applyRevealsToOpening(win, JnDbRevealsData()), Korv::eOk);
    int perObject = 1, perStyle = 0;
    EXPECT_EQ(JnDbWindowManager::instance().applyRevealsData(finish, idsOf({win}), perObject), Korv::eOk);
    EXPECT_EQ(entries(qelarch::endcapStylesDictionary()), 0u) << "per object: restored, nothing built";
    EXPECT_FALSE(hasOverride(win));
    EXPECT_EQ(JnDbWindowManager::instance().applyRevealsData(finish, idsOf({win}), perStyle), Korv::eOk);
    EXPECT_EQ(entries(qelarch::endcapStylesDictionary()), 0u);
    EXPECT_EQ(styleCap(w, QelDbLayeredWallStyle::kWindow), qelarch::standardOpeningEndcapStyle(db.get()))
        << "per wall style: reset to the standard opening end caps";
    EXPECT_EQ(placement(win).mode, 2);
}

TEST_F(RevealApply, BadInputGivesItsStatus) {
    const KvDbObjectId bare = wall(300, {}, L"NoComponents");
    const KvDbObjectId inBare = anchored(new QelDbWindow, follows, bare);
    const KvDbObjectId loose = append(new QelDbWindow);
    const JnDbRevealsData d = quoinWithFinish();
    EXPECT_EQ(JnDbWindowManager::instance().applyRevealsToOpening(loose, d), Korv::eNothingThere);
    EXPECT_EQ(JnDbWindowManager::instance().setOpeningEndcapStyle(loose, KvDbObjectId()), Korv::eNothingThere);
    EXPECT_EQ(JnDbWindowManager::instance().setOpeningEndcapStyle(KvDbObjectId(), KvDbObjectId()), Korv::eBadInput);
    EXPECT_EQ(JnDbWindowManager::instance().applyRevealsToOpening(inBare, d), Korv::eNothingThere)
        << "a wall style without components draws no end cap";
    int perObject = 1;
    EXPECT_EQ(JnDbWindowManager::instance().applyRevealsData(d, idsOf({loose}), perObject), Korv::eOk);
    JnDbRevealsData back;
    EXPECT_FALSE(JnDbWindowManager::instance().getRevealsDataOfSelection(KvDbObjectIdArray(), back));
    EXPECT_TRUE(back == JnDbRevealsData());
}

} // namespace
