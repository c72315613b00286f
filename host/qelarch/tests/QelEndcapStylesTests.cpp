// End-cap styles, layered wall styles, the opening-to-wall anchor and the band cut.
#include <gtest/gtest.h>

#include <vector>

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelDict.h"
#include "testkit/TempDir.h"

namespace {

QelGePolyline2d chainOf(const std::vector<KvGePoint2d>& pts) {
    QelGePolyline2d c;
    for (size_t i = 1; i < pts.size(); ++i) EXPECT_EQ(c.appendSegment(QelGeSegment2d(pts[i - 1], pts[i])), Korv::eOk);
    return c;
}

std::vector<KvGePoint2d> pointsOf(const QelGePolyline2d& c) {
    std::vector<KvGePoint2d> pts;
    for (int i = 0; i < c.numSegments(); ++i) {
        if (i == 0) pts.push_back(c.segmentAt(i)->startPoint());
        pts.push_back(c.segmentAt(i)->endPoint());
    }
    return pts;
}

void expectPoints(const QelGePolyline2d& c, const std::vector<KvGePoint2d>& want) {
    const std::vector<KvGePoint2d> got = pointsOf(c);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << "point " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << "point " << i;
    }
}

} // namespace

TEST(QelEndcapStyleTest, ProfilesAndReturnValueSurviveSaveAndReopen) {
    KvDbDatabase db(true, true);
    KvDbObjectId id, dup;
    ASSERT_EQ(QelDbEndcapStyle::create(&db, L"4C1_1", id), Korv::eOk);
    EXPECT_EQ(QelDbEndcapStyle::create(&db, L"4c1_1", dup), Korv::eDuplicateKey);
    EXPECT_EQ(QelDbEndcapStyle::create(nullptr, L"x", dup), Korv::eNoDrawing);
    QelDbEndcapStyle* style = nullptr;
    ASSERT_EQ(kvdbOpenObject(style, id, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(style->numComponents(), 0) << "a new style has the drawing's defaults: no profiles";
    EXPECT_EQ(style->setComponentProfile(1, chainOf({{0, 0}, {20, 0}, {20, 100}})), Korv::eOk);
    EXPECT_EQ(style->setComponentProfile(0, chainOf({{0, 0}, {0, 0}})), Korv::eOk) << "a point profile is kept";
    EXPECT_EQ(style->setComponentProfile(-1, chainOf({{0, 0}, {1, 0}})), Korv::eBadInput);
    EXPECT_EQ(style->setComponentProfile(2, QelGePolyline2d()), Korv::eBadInput);
    style->setReturnValue(-30.0);
    style->close();

    testkit::TempDir dir("qelendcap");
    ASSERT_EQ(db.saveAs(dir.file("e.dwg").c_str()), Korv::eOk);
    KvDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(dir.file("e.dwg").c_str()), Korv::eOk);
    ASSERT_EQ(kvdbOpenObject(style, QelDict(qelarch::endcapStylesDictionary(), nullptr, &back).getAt(L"4C1_1"),
                             KvDb::kForWrite),
              Korv::eOk);
    EXPECT_DOUBLE_EQ(style->returnValue(), -30.0);
    ASSERT_EQ(style->numComponents(), 2);
    ASSERT_TRUE(style->hasEndcap(0));
    expectPoints(*style->componentProfile(0), {{0, 0}, {0, 0}});
    expectPoints(*style->componentProfile(1), {{0, 0}, {20, 0}, {20, 100}});
    style->removeAllProfiles();
    EXPECT_EQ(style->numComponents(), 0);
    EXPECT_EQ(style->componentProfile(1), nullptr);
    style->close();
}

TEST(QelEndcapStyleTest, OpeningEndcapStyleSetsTwoThreeOrFourSides) {
    KvDbDatabase db(true, true);
    KvDbObjectId wallCap, id;
    ASSERT_EQ(QelDbEndcapStyle::create(&db, L"w", wallCap), Korv::eOk);
    ASSERT_EQ(QelDbOpeningEndcapStyle::create(&db, L"o", id), Korv::eOk);
    QelDbOpeningEndcapStyle* style = nullptr;
    ASSERT_EQ(kvdbOpenObject(style, id, KvDb::kForWrite), Korv::eOk);
    const struct {
        int count;
        int setSides;
    } cases[] = {{2, 2}, {3, 3}, {4, 4}};
    for (const auto& c : cases) {
        for (int s = 0; s < 4; ++s) ASSERT_EQ(style->setSideStyle(s, KvDbObjectId()), Korv::eOk);
        ASSERT_EQ(style->setSides(wallCap, c.count), Korv::eOk);
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(style->sideStyle(static_cast<QelDbOpeningEndcapStyle::Side>(s)) == wallCap, s < c.setSides)
                << c.count << " sides, side " << s;
    }
    EXPECT_EQ(style->setSides(wallCap, 1), Korv::eBadInput);
    EXPECT_EQ(style->setSideStyle(4, wallCap), Korv::eBadInput);
    style->close();
}

TEST(QelEndcapStyleTest, LayeredWallStyleGivesWidthsOffsetsAndFaces) {
    KvDbDatabase db(true, true);
    KvDbObjectId id;
    auto* style = new QelDbLayeredWallStyle;
    ASSERT_EQ(style->setLayers({{L"Mauerwerk", 0.0}, {L"Dämmung", 100.0}}), Korv::eOk);
    EXPECT_EQ(style->setLayers({{L"a", 0.0}, {L"b", 0.0}}), Korv::eBadInput);
    EXPECT_EQ(style->setLayers({{L"a", -1.0}}), Korv::eBadInput);
    ASSERT_EQ(QelDict(L"QEL_WALL_STYLES", QelDbWallStyle::desc(), &db).addNewRecord(L"Zwei", style, id), Korv::eOk);
    QelDbLayeredWallStyle* s = nullptr;
    ASSERT_EQ(kvdbOpenObject(s, id, KvDb::kForWrite), Korv::eOk);
    std::vector<double> widths, offsets;
    s->layersAt(300.0, widths, offsets);
    EXPECT_EQ(widths, (std::vector<double>{200.0, 100.0}));
    EXPECT_EQ(offsets, (std::vector<double>{-150.0, 50.0}));
    int a = -1, b = -1;
    ASSERT_EQ(s->outerComponents(0.0, a, b), Korv::eOk);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    KvDbObjectId cap;
    ASSERT_EQ(QelDbOpeningEndcapStyle::create(&db, L"o", cap), Korv::eOk);
    EXPECT_EQ(s->setOpeningEndcapStyle(QelDbLayeredWallStyle::kDoor, cap), Korv::eOk);
    EXPECT_EQ(s->setOpeningEndcapStyle(4, cap), Korv::eBadInput);
    EXPECT_EQ(s->openingEndcapStyle(QelDbLayeredWallStyle::kDoor), cap);
    EXPECT_TRUE(s->openingEndcapStyle(QelDbLayeredWallStyle::kWindow).isNull());
    ASSERT_EQ(s->setLayers({}), Korv::eOk);
    EXPECT_EQ(s->outerComponents(0.0, a, b), Korv::eBadInput);
    s->close();
}

TEST(QelEndcapStyleTest, AnchorKeepsWallOffsetModeFlagAndOverride) {
    QelDbAnchorOpeningToWall anchor;
    EXPECT_EQ(anchor.inWallMode(), 2) << "a new anchor centres its opening";
    EXPECT_EQ(anchor.inWallFlag(), 1);
    EXPECT_FALSE(anchor.isEndcapOverrideValid());
    KvDbDatabase db(true, true);
    KvDbObjectId cap;
    ASSERT_EQ(QelDbOpeningEndcapStyle::create(&db, L"o", cap), Korv::eOk);
    anchor.setEndcapOverride(cap);
    EXPECT_TRUE(anchor.isEndcapOverrideValid());
    anchor.clearEndcapOverride();
    EXPECT_FALSE(anchor.isEndcapOverrideValid());
    EXPECT_TRUE(anchor.endcapOverride().isNull());
}

TEST(QelEndcapStyleTest, CutBetweenParallelsKeepsTheBandPartInChainOrder) {
    QelGePolyline2d out;
    ASSERT_TRUE(qelarch::cutChainBetweenParallels(chainOf({{4, 0}, {4, 50}}), 20, 30, out));
    expectPoints(out, {{4, 20}, {4, 30}});
    EXPECT_FALSE(qelarch::cutChainBetweenParallels(chainOf({{0, 0}, {5, 10}}), 20, 30, out));
    EXPECT_TRUE(out.isEmpty());
    EXPECT_FALSE(qelarch::cutChainBetweenParallels(chainOf({{4, 0}, {4, 50}}), 30, 20, out));
    // Leaves the band and comes back: the pieces are joined at the band edge.
    ASSERT_TRUE(qelarch::cutChainBetweenParallels(chainOf({{0, 0}, {0, 50}, {10, 50}, {10, 0}}), 0, 10, out));
    expectPoints(out, {{0, 0}, {0, 10}, {10, 10}, {10, 0}});
}

TEST(QelEndcapStyleTest, StandardOpeningEndcapStyleAndTyingToAWall) {
    KvDbDatabase db(true, true);
    EXPECT_TRUE(qelarch::standardOpeningEndcapStyle(nullptr).isNull());
    const KvDbObjectId standard = qelarch::standardOpeningEndcapStyle(&db);
    ASSERT_FALSE(standard.isNull());
    EXPECT_EQ(qelarch::standardOpeningEndcapStyle(&db), standard) << "made once";

    KvDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(kvdbOpenObject(ms, db.modelSpaceId(), KvDb::kForWrite), Korv::eOk);
    auto* wall = new QelDbWall;
    ASSERT_EQ(wall->set(KvGePoint3d(0, 0, 0), KvGePoint3d(5, 0, 0), 0.3, 2.5), Korv::eOk);
    auto* opening = new QelDbOpening;
    KvDbObjectId wallId, openingId;
    ASSERT_EQ(ms->appendKvDbEntity(wallId, wall), Korv::eOk);
    ASSERT_EQ(ms->appendKvDbEntity(openingId, opening), Korv::eOk);
    ms->close();
    EXPECT_EQ(qelarch::tieToWall(nullptr, wall), Korv::eBadInput);
    ASSERT_EQ(qelarch::tieToWall(opening, wall), Korv::eOk);
    ASSERT_EQ(qelarch::tieToWall(opening, wall), Korv::eOk) << "tying again replaces the anchor";
    EXPECT_EQ(wall->openings().size(), 1u) << "listed once";
    QelDbAnchor* anchor = nullptr;
    ASSERT_EQ(opening->openAnchor(anchor, KvDb::kForRead), Korv::eOk);
    auto* toWall = QelDbAnchorOpeningToWall::cast(anchor);
    ASSERT_NE(toWall, nullptr);
    EXPECT_EQ(toWall->wallId(), wallId);
    EXPECT_EQ(toWall->inWallMode(), 2);
    opening->closeAnchor(anchor);
    opening->close();
    wall->close();
}
