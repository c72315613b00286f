// The window and reveal geometry service: the two xrecord formats, reveal
// end-cap profiles, end-cap style names and the band cut.
#include <optional>

#include "WindowTestDrawing.h"
#include "../../src/window/WindowInternal.h"

using namespace windowtest;

TEST_F(WindowDrawing, ServiceIsOneObject) { EXPECT_EQ(&JnDbWindowManager::instance(), &JnDbWindowManager::instance()); }

TEST_F(WindowDrawing, RevealsDataSurvivesSaveAndReopenWithAllItems) {
    const KvDbObjectId cap = endcap(L"cap");
    JnDbRevealsData d = reveal(2, 2, 1);
    d.side = JnDbRevealsData::kSide2;
    double v = 1.5;
    for (double* f : {&d.distance1, &d.distance2, &d.distance3, &d.distance4, &d.distance5, &d.distance6, &d.distance7,
                      &d.distance8, &d.angle})
        *f = (v += 1.0);
    d.useAngle = true;
    KvDbObject* o = nullptr;
    ASSERT_EQ(kvdbOpenObject(o, cap, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(jnwindow::writeRevealsData(o, d), Korv::eOk);
    o->close();
    const wchar_t* name = L"cap";
    saveAndReopen();
    JnDbRevealsData back;
    ASSERT_EQ(readReveals(QelDict(qelarch::endcapStylesDictionary(), nullptr, db.get()).getAt(name), back), Korv::eOk);
    EXPECT_TRUE(back == d);
    resbuf* items = nullptr;
    ASSERT_EQ(QzVoDRecordManager::instance().getXRecord(
                  QelDict(qelarch::endcapStylesDictionary(), nullptr, db.get()).getAt(name), 0, items, L"REVEALS_DATA"),
              Korv::eOk);
    int n = 0;
    for (resbuf* rb = items; rb; rb = rb->rbnext) ++n;
    kvutRelRb(items);
    EXPECT_EQ(n, 15);
}

TEST_F(WindowDrawing, RevealsDataVersionsAndItemsOutOfPlace) {
    const KvDbObjectId cap = endcap(L"cap");
    JnDbRevealsData d;
    EXPECT_NE(readReveals(cap, d), Korv::eOk) << "the xrecord manager's status";
    EXPECT_TRUE(d == JnDbRevealsData()) << "without the record nothing is read";

    storeChain(cap, kvutBuildList(70, 2, 70, 1, 0), L"REVEALS_DATA");
    EXPECT_EQ(readReveals(cap, d), static_cast<Korv::ErrorStatus>(37)) << "a newer version";
    EXPECT_EQ(d.quoin, 0);

    storeChain(cap, kvutBuildList(70, 0, 70, 1, 70, 2, 0), L"REVEALS_DATA");
    EXPECT_EQ(readReveals(cap, d), Korv::eOk) << "version 0 reads as 1";
    EXPECT_EQ(d.quoin, 1);
    EXPECT_EQ(d.bevel, 2);

    d = JnDbRevealsData();
    storeChain(cap, kvutBuildList(70, 1, 70, 2, 70, 1, 70, 1, 40, 9.0, 70, 1, 0), L"REVEALS_DATA");
    EXPECT_EQ(readReveals(cap, d), Korv::eBadInput) << "a code-40 item where a 70 belongs";
    EXPECT_EQ(d.quoin, 2) << "fields read before keep their new values";
    EXPECT_EQ(d.finish, 1);
    EXPECT_EQ(d.distance1, 0.0);
}

TEST_F(WindowDrawing, FreeMuntinsTagKeepsMinusOneAndDropsAnErasedWindow) {
    KvDbObjectId window = wall(300, {0});
    auto* line = new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
    const KvDbObjectId lineId = append(line);
    KvDbObject* o = nullptr;
    ASSERT_EQ(kvdbOpenObject(o, lineId, KvDb::kForWrite), Korv::eOk);
    JnDbFreeMuntinsData tag;
    tag.windowId = window;
    tag.projectionNumber = 7;
    tag.contourIndex = -1;
    EXPECT_TRUE(jnwindow::writeFreeMuntinsData(o, tag));
    JnDbFreeMuntinsData back;
    ASSERT_EQ(JnDbWindowManager::instance().readFreeMuntinsData(o, back), Korv::eOk);
    EXPECT_EQ(back.windowId, window);
    EXPECT_EQ(back.projectionNumber, 7);
    EXPECT_EQ(back.contourIndex, -1);
    o->close();

    KvDbEntity* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, window, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(w->erase(), Korv::eOk);
    w->close();
    saveAndReopen();
    KvDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead), Korv::eOk);
    KvDbBlockTableRecordIterator* it = nullptr;
    ASSERT_EQ(ms->newIterator(it), Korv::eOk);
    KvDbObjectId reopenedLine;
    for (; !it->done(); it->step()) {
        KvDbEntity* e = nullptr;
        if (it->getEntity(e, KvDb::kForRead) != Korv::eOk) continue;
        if (KvDbLine::cast(e)) reopenedLine = e->objectId();
        e->close();
    }
    delete it;
    ms->close();
    ASSERT_FALSE(reopenedLine.isNull());
    ASSERT_EQ(kvdbOpenObject(o, reopenedLine, KvDb::kForRead), Korv::eOk);
    JnDbFreeMuntinsData again;
    EXPECT_EQ(JnDbWindowManager::instance().readFreeMuntinsData(o, again), Korv::eOk);
    EXPECT_TRUE(again.windowId.isNull()) << "an erased window reads back as null";
    EXPECT_EQ(again.contourIndex, -1);
    o->close();

    storeChain(reopenedLine, kvutBuildList(90, static_cast<int32_t>(1), 1, L"x", 0), L"FREEMUNTINS_DATA");
    ASSERT_EQ(kvdbOpenObject(o, reopenedLine, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(JnDbWindowManager::instance().readFreeMuntinsData(o, again), Korv::eBadInput);
    o->close();
}

TEST_F(WindowDrawing, EndcapProfilesFollowTheWallLayers) {
    const KvDbObjectId w = wall(300, {200, 100});
    const KvDbObjectId cap = endcap(L"c");
    JnDbRevealsData d = reveal(1, 0, 1);
    d.distance5 = 20; // F1
    d.distance2 = 30; // Q
    d.distance6 = 10; // F2
    ASSERT_EQ(jnwindow::buildRevealEndcap(w, d, cap), Korv::eOk);
    QelDbEndcapStyle* s = nullptr;
    ASSERT_EQ(kvdbOpenObject(s, cap, KvDb::kForRead), Korv::eOk);
    expectPoints(s->componentProfile(0), {{0, 0}, {20, 0}, {20, 190}, {0, 190}, {0, 200}}, "A");
    expectPoints(s->componentProfile(1), {{0, 0}, {50, 0}, {50, 100}, {0, 100}}, "B");
    EXPECT_DOUBLE_EQ(s->returnValue(), -30.0);
    s->close();
    JnDbRevealsData back;
    ASSERT_EQ(readReveals(cap, back), Korv::eOk);
    EXPECT_TRUE(back == d) << "the record is filed on the end-cap style";

    d.finish = JnDbRevealsData::kFinish2; // D = -10: the quoin layer B takes the recess
    ASSERT_EQ(jnwindow::buildRevealEndcap(w, d, cap), Korv::eOk);
    ASSERT_EQ(kvdbOpenObject(s, cap, KvDb::kForRead), Korv::eOk);
    expectPoints(s->componentProfile(0), {{0, 0}, {0, 200}}, "A, finish 2");
    expectPoints(s->componentProfile(1), {{0, 0}, {10, 0}, {10, 10}, {30, 10}, {30, 100}, {0, 100}}, "B, finish 2");
    s->close();

    // Combinations without a builder, a thin wall, no quoin on one layer.
    const KvDbObjectId cap2 = endcap(L"c2");
    EXPECT_EQ(jnwindow::buildRevealEndcap(w, reveal(1, 2, 0), cap2), Korv::eNotApplicable);
    EXPECT_EQ(jnwindow::buildRevealEndcap(w, reveal(2, 1, 0), cap2), Korv::eNotApplicable);
    const KvDbObjectId thin = wall(1e-6, {0}, L"Thin");
    EXPECT_EQ(jnwindow::buildRevealEndcap(thin, d, cap2), Korv::eBadInput);
    const KvDbObjectId single = wall(300, {0}, L"One");
    EXPECT_EQ(jnwindow::buildRevealEndcap(single, reveal(0, 0, 1), cap2), Korv::eOk);
    ASSERT_EQ(kvdbOpenObject(s, cap2, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(s->numComponents(), 0) << "the end-cap style is left untouched";
    EXPECT_DOUBLE_EQ(s->returnValue(), 0.0);
    s->close();
    EXPECT_EQ(jnwindow::buildRevealEndcap(KvDbObjectId(), d, cap2), Korv::eNothingThere);
}

TEST_F(WindowDrawing, BevelProfileIsCutIntoTheLayers) {
    const KvDbObjectId w = wall(300, {200, 100});
    const KvDbObjectId cap = endcap(L"c");
    JnDbRevealsData d = reveal(0, 2, 0);
    d.distance1 = 50;  // BW
    d.distance4 = 200; // BD: the bevel runs from (50, 100) to (0, 300)
    ASSERT_EQ(jnwindow::buildRevealEndcap(w, d, cap), Korv::eOk);
    QelDbEndcapStyle* s = nullptr;
    ASSERT_EQ(kvdbOpenObject(s, cap, KvDb::kForRead), Korv::eOk);
    expectPoints(s->componentProfile(0), {{0, 0}, {50, 0}, {50, 100}, {25, 200}, {0, 200}}, "first layer");
    expectPoints(s->componentProfile(1), {{0, 0}, {25, 0}, {0, 100}}, "second layer");
    EXPECT_DOUBLE_EQ(s->returnValue(), 0.0);
    s->close();
}

TEST_F(WindowDrawing, EndcapStyleNamesCountOnPerBaseName) {
    // The first name in an empty dictionary gets no number.
    std::wstring name = L"4C1_";
    jnwindow::makeUniqueEndcapStyleName(name);
    EXPECT_EQ(name, L"4C1_");
    endcap(L"other");
    name = L"4C1_";
    jnwindow::makeUniqueEndcapStyleName(name);
    EXPECT_EQ(name, L"4C1_1");
    endcap(L"4C1_2");
    name = L"4C1_";
    jnwindow::makeUniqueEndcapStyleName(name);
    EXPECT_EQ(name, L"4C1_3");

    const KvDbObjectId w = wall(300, {0});
    JnDbRevealsData d = reveal(1, 0, 0);
    d.distance2 = 30;
    d.side = JnDbRevealsData::kSide2;
    KvDbObjectId o1, o2;
    ASSERT_EQ(JnDbWindowManager::instance().createRevealEndcapStyle(w, KvDbObjectId(), QelDbWall::desc(), d, o1),
              Korv::eOk);
    ASSERT_EQ(JnDbWindowManager::instance().createRevealEndcapStyle(w, KvDbObjectId(), QelDbWall::desc(), d, o2),
              Korv::eOk);
    std::wstring base;
    jnwindow::buildRevealStyleName(d, base);
    QelDict openings(qelarch::openingEndcapStylesDictionary(), nullptr, db.get());
    std::wstring n1, n2;
    ASSERT_EQ(openings.nameOf(o1, n1), Korv::eOk);
    ASSERT_EQ(openings.nameOf(o2, n2), Korv::eOk);
    EXPECT_EQ(n1, base) << "first in an empty dictionary";
    EXPECT_EQ(n2, base + L"1");
    QelDbOpeningEndcapStyle* os = nullptr;
    ASSERT_EQ(kvdbOpenObject(os, o2, KvDb::kForRead), Korv::eOk);
    const KvDbObjectId wallCap = os->sideStyle(QelDbOpeningEndcapStyle::kLeftJamb);
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(os->sideStyle(static_cast<QelDbOpeningEndcapStyle::Side>(s)), wallCap) << "side 2 sets all four";
    os->close();
    std::wstring capName;
    ASSERT_EQ(QelDict(qelarch::endcapStylesDictionary(), nullptr, db.get()).nameOf(wallCap, capName), Korv::eOk);
    EXPECT_EQ(capName.rfind(w.handle().ascii() + L"_", 0), 0u) << "named after the wall's handle";
    JnDbRevealsData back;
    ASSERT_EQ(readReveals(wallCap, back), Korv::eOk);
    EXPECT_TRUE(back == d);
}

// Within one apply the number behind a style name is looked up once and counted
// on; an entry filed meanwhile by anything else, or a name handed out and never
// filed, makes it look again. The names are those looked up each time.
TEST_F(WindowDrawing, EndcapStyleNumbersCountedOnWithinOneApplyAsLookedUp) {
    // "n": a name filed; "-": a name handed out, not filed; "+<key>": another entry filed.
    const std::vector<std::wstring> steps = {L"n", L"n", L"+4C1_7", L"n", L"-", L"n", L"+other", L"n", L"n"};
    std::vector<std::vector<std::wstring>> runs;
    for (bool scoped : {false, true}) {
        db.reset(new KvDbDatabase());
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        endcap(L"first");
        std::optional<jnwindow::StyleNumberScope> scope;
        if (scoped) scope.emplace();
        std::vector<std::wstring> names;
        for (const std::wstring& step : steps) {
            if (step[0] == L'+') {
                endcap(step.c_str() + 1);
                continue;
            }
            std::wstring name = L"4C1_";
            jnwindow::makeUniqueEndcapStyleName(name, db.get());
            names.push_back(name);
            if (step == L"n") endcap(name.c_str());
        }
        runs.push_back(names);
    }
    EXPECT_EQ(runs[0],
              (std::vector<std::wstring>{L"4C1_1", L"4C1_2", L"4C1_8", L"4C1_9", L"4C1_9", L"4C1_10", L"4C1_11"}));
    EXPECT_EQ(runs[1], runs[0]) << "counted on within the scope";
}

TEST(RevealBandCut, KeepsTheBandAndClosesToTheFace) {
    QelGePolyline2d line;
    ASSERT_EQ(line.appendSegment(QelGeSegment2d(KvGePoint2d(4, 0), KvGePoint2d(4, 50))), Korv::eOk);
    std::unique_ptr<QelGePolyline2d> cut = jnwindow::clipProfileToBand(10, 20, &line);
    expectPoints(cut.get(), {{0, 0}, {4, 0}, {4, 10}, {0, 10}}, "band 20..30");
    cut = jnwindow::clipProfileToBand(10, 100, &line);
    expectPoints(cut.get(), {{0, 0}, {0, 10}}, "outside the band");
    EXPECT_EQ(jnwindow::clipProfileToBand(10, 0, nullptr), nullptr);
    QelGePolyline2d empty;
    EXPECT_EQ(jnwindow::clipProfileToBand(10, 0, &empty), nullptr);
}
