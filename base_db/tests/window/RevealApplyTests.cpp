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
        d.distance2 = 30; // Q
        d.distance5 = 20; // F1
        d.distance6 = 10; // F2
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

// Per wall style the openings of a style are placed once for all its wall groups: the
// drawing ends as when each wall's openings are applied on their own, wall after wall
// (the same end caps, the same style caps, the same placements).
TEST_F(RevealApply, PerWallStyleOnceForAllWallsOfTheStyleAsWallByWall) {
    struct Scene {
        std::vector<KvDbObjectId> walls, styles, openings;
        std::vector<KvDbObjectIdArray> groups; // the selected openings of each wall, in wall order
    };
    auto build = [this](Scene& s) {
        // Three walls of one two-layer style (the third's window not selected), one of a
        // one-layer style between them in the drawing's order.
        const KvDbObjectId w1 = wall(300, {200, 100}, L"S");
        const KvDbObjectId w4 = wall(240, {0}, L"T");
        KvDbObjectId style;
        {
            QelDbWall* w = nullptr;
            EXPECT_EQ(kvdbOpenObject(w, w1, KvDb::kForRead), Korv::eOk);
            style = w->styleId();
            w->close();
        }
        auto sameStyle = [&](double W) {
            auto* w = new QelDbWall;
            EXPECT_EQ(w->set(KvGePoint3d(0, W, 0), KvGePoint3d(5000, W, 0), W, 2500), Korv::eOk);
            EXPECT_EQ(w->setStyleId(style), Korv::eOk);
            return append(w);
        };
        const KvDbObjectId w2 = sameStyle(300), w3 = sameStyle(360);
        const KvDbObjectId door = framedStyle(QelDbDoorStyle::desc(), L"D", 100, false);
        const KvDbObjectId a = anchored(new QelDbWindow, follows, w1), b = anchored(new QelDbDoor, door, w1);
        const KvDbObjectId c = anchored(new QelDbWindow, follows, w2), e = anchored(new QelDbWindow, follows, w3);
        const KvDbObjectId f = anchored(new QelDbDoor, door, w4), g = anchored(new QelDbOpening, KvDbObjectId(), w3);
        s.walls = {w1, w4, w2, w3};
        s.openings = {a, b, c, e, f, g};
        s.groups = {idsOf({a, b}), idsOf({f}), idsOf({c})};
    };
    auto state = [this](const Scene& s) {
        std::vector<std::wstring> out;
        for (const wchar_t* dict : {qelarch::endcapStylesDictionary(), qelarch::openingEndcapStylesDictionary()}) {
            std::vector<std::wstring> names;
            KvDbObjectIdArray ids;
            EXPECT_EQ(QelDict(dict, nullptr, db.get()).getNameList(names, ids), Korv::eOk);
            for (int i = 0; i < ids.length(); ++i)
                out.push_back(names[static_cast<size_t>(i)] + L"=" + ids[i].handle().ascii());
        }
        for (const KvDbObjectId& w : s.walls)
            for (auto kind :
                 {QelDbLayeredWallStyle::kWindow, QelDbLayeredWallStyle::kDoor, QelDbLayeredWallStyle::kOpening})
                out.push_back(L"cap " + styleCap(w, kind).handle().ascii());
        for (const KvDbObjectId& o : s.openings) {
            const Placement p = placement(o);
            out.push_back(std::to_wstring(p.offset) + L" " + std::to_wstring(p.mode) + L" " + std::to_wstring(p.flag));
        }
        return out;
    };
    const struct {
        const char* what;
        JnDbRevealsData data;
    } cases[] = {{"end caps built", quoinWithFinish()},
                 {"reveal off: reset", JnDbRevealsData()},
                 {"a finish: end caps on two layers, a reset on one", reveal(0, 0, 1)}};
    for (const auto& c : cases) {
        std::vector<std::vector<std::wstring>> results;
        for (bool together : {true, false}) {
            db.reset(new KvDbDatabase());
            kvdbHostApplicationServices()->setWorkingDatabase(db.get());
            follows = framedStyle(QelDbWindowStyle::desc(), L"Follows", 80, true);
            Scene s;
            build(s);
            int perStyle = 0;
            if (together) {
                KvDbObjectIdArray all;
                for (const KvDbObjectIdArray& group : s.groups) all.append(group);
                ASSERT_EQ(JnDbWindowManager::instance().applyRevealsData(c.data, all, perStyle), Korv::eOk) << c.what;
            } else {
                for (const KvDbObjectIdArray& group : s.groups)
                    ASSERT_EQ(JnDbWindowManager::instance().applyRevealsData(c.data, group, perStyle), Korv::eOk)
                        << c.what;
            }
            results.push_back(state(s));
        }
        EXPECT_EQ(results[0], results[1]) << c.what;
        EXPECT_GE(results[0].size(), 18u) << c.what;
    }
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
