// The plan drawing of area rooms through the drawing's display system, into a
// recording stream: stamp texts, connection line, sub-area markers, hatches,
// the stamp outline kept for room groups and the dissection labels.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "QntTestUtil.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupManager.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbAreasGroupingManager.h"
#include "ZevaQuantitiesDb/ZevaDbDispRepAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbGlobalAreasRecord.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "qelbase/QelStreamKorv.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDispRepManager.h"
#include "testkit/RecordingStream.h"

namespace {

using Vars = ZevaDbVarsAreasQuantities;
using SubArea = ZevaDbAreaRoom::SubAreaData;

QelGeProfile rectProfile(double x0, double y0, double x1, double y1) {
    QelGeProfile p;
    EXPECT_EQ(p.appendRing(qnttest::rectRing(x0, y0, x1, y1)), Korv::eOk);
    return p;
}

SubArea subArea(const QelGeProfile& outline, char sign, unsigned short accountability) {
    SubArea s;
    s.name = L"Teil";
    s.sign = sign;
    s.accountability = accountability;
    s.profile = outline;
    return s;
}

struct AreaRoomPlanTest : QntTest {
    void SetUp() override {
        QntTest::SetUp();
        ASSERT_EQ(db->setInsunits(6), Korv::eOk);
        qeldisplay::registerDispRepClass(ZevaDbDispRepAreaRoom::desc(), ZevaDbAreaRoom::desc(), qeldisplay::kPlanView);
        ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db.get()), Korv::eOk);
        QelDispRepManager::setCurrentViewDirection(KvGeVector3d(0, 0, 1));
        ASSERT_EQ(ZevaDbGlobalAreasRecord::createIn(db.get()), Korv::eOk);
        Vars* vars = Vars::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        vars->setAreaPrecision(2);
        vars->setLengthPrecision(2);
        vars->setUseAreaRounding(false);
        vars->setCollectionType(Vars::kDin277_2016);
        vars->close();
        setSwitch(&JnDbAreaRoomManager::getRoomHatching, &JnDbAreaRoomManager::toggleRoomHatching, true);
    }
    void TearDown() override {
        setSwitch(&JnDbAreaRoomManager::getAreasDissection, &JnDbAreaRoomManager::toggleAreasDissection, false);
        qeldisplay::unregisterDispRepClass(ZevaDbDispRepAreaRoom::desc());
        QntTest::TearDown();
    }
    template <class Get, class Toggle>
    void setSwitch(Get get, Toggle toggle, bool on) {
        JnDbAreaRoomManager& m = JnDbAreaRoomManager::instance();
        bool now = !on;
        ASSERT_EQ((m.*get)(now), Korv::eOk);
        if (now != on) {
            ASSERT_EQ((m.*toggle)(), Korv::eOk);
        }
    }
    KvDbObjectId makeRoom(const QelGeProfile& outline, const KvGeVector2d& stampOffset,
                          const QzArray<SubArea>& subs = QzArray<SubArea>(),
                          const KvGeMatrix3d& ecs = KvGeMatrix3d()) {
        auto* room = new ZevaDbAreaRoom;
        room->setProfile(outline);
        room->setStartPoint(outline.startPoint());
        room->setPositionOffset(stampOffset);
        room->setRoomNumber(L"0.01");
        room->setDescription(L"Wohnen");
        room->setAccountability(100);
        room->setPropReduction(3.0);
        room->setCollectionType(ZevaDbAreaRoom::kDin277_2016);
        room->setSector(L'R');
        if (subs.GetSize() > 0) room->setSubAreas(subs);
        EXPECT_EQ(room->setEcs(ecs), Korv::eOk);
        return add(room);
    }
    bool draw(KvDbObjectId id, QelStreamKorv& stream) {
        ZevaDbAreaRoom* room = nullptr;
        EXPECT_EQ(ZevaDbAreaRoom::open(room, id, KvDb::kForRead), Korv::eOk);
        if (room == nullptr) return false;
        const bool drawn = QelDispRepManager::drawThroughDispRep(room, &stream);
        room->close();
        EXPECT_EQ(stream.stackDepth(), 0) << "every push is popped";
        return drawn;
    }
    static std::vector<std::wstring> texts(const testkit::RecordingStream& s, long marker) {
        std::vector<std::wstring> out;
        for (const auto& p : s.ofKind("text"))
            if (p.marker == marker) out.push_back(p.text);
        return out;
    }
    static bool has(const std::vector<std::wstring>& list, const std::wstring& text) {
        return std::find(list.begin(), list.end(), text) != list.end();
    }
};

TEST_F(AreaRoomPlanTest, TheStampShowsTheRoomsTextsInDisplayOrder) {
    const KvDbObjectId id = makeRoom(rectProfile(0, 0, 5.8, 7.7), KvGeVector2d(2.9, 3.85));
    testkit::RecordingStream stream;
    ASSERT_TRUE(draw(id, stream));
    const std::vector<std::wstring> stamp = texts(stream, 0);
    ASSERT_GE(stamp.size(), 6u);
    EXPECT_EQ(stamp[0], L"0.01");
    EXPECT_EQ(stamp[1], L"Wohnen");
    // The value columns are drawn as label and value.
    std::wstring all;
    for (const std::wstring& t : stamp) all += t + L"|";
    const size_t living = all.find(L"43.32");
    const size_t unfinished = all.find(L"44.66");
    const size_t perimeter = all.find(L"27.00");
    ASSERT_NE(living, std::wstring::npos) << kv::toUtf8(all);
    ASSERT_NE(unfinished, std::wstring::npos);
    ASSERT_NE(perimeter, std::wstring::npos);
    EXPECT_LT(living, unfinished);
    EXPECT_LT(unfinished, perimeter);
    EXPECT_NE(all.find(L"(R)"), std::wstring::npos) << "the 2016 rules put the sector in parentheses";
}

TEST_F(AreaRoomPlanTest, AStampDraggedOutsideGetsOneConnectionLineToItsFrame) {
    const KvGePoint3d start(0, 0, 0);  // the outline's start point
    struct Case {
        KvGeVector2d offset;
        bool outside;
    };
    for (const Case& c : {Case{KvGeVector2d(8.8, 3.85), true}, Case{KvGeVector2d(2.9, 3.85), false}}) {
        const KvDbObjectId id = makeRoom(rectProfile(0, 0, 5.8, 7.7), c.offset);
        testkit::RecordingStream stream;
        ASSERT_TRUE(draw(id, stream));
        std::vector<testkit::RecordedPrimitive> lines;
        // Lines from the start point that are no outline edge.
        for (const auto& p : stream.ofKind("line"))
            if (p.points[1].isEqualTo(start) && std::fabs(p.points[0].x) > 1e-9 && std::fabs(p.points[0].y) > 1e-9)
                lines.push_back(p);
        ASSERT_EQ(lines.size(), c.outside ? 1u : 0u) << c.offset.x;
        if (!c.outside) continue;
        // From the frame's edge nearest the start point back to the start point.
        const KvGePoint3d end = lines[0].points[0];
        EXPECT_NEAR(end.y / end.x, 3.85 / 8.8, 1e-9);
        EXPECT_GT(end.x, 5.8) << "outside the room";
        EXPECT_LT(end.x, 8.8) << "short of the stamp point";
    }
}

TEST_F(AreaRoomPlanTest, SubAreaStampsCarryTheirMarkersAndAFullDeductionIsNotHatched) {
    QzArray<SubArea> subs;
    subs.Add(subArea(rectProfile(0.5, 0.5, 1.1, 1.1), '-', 100));  // a shaft
    subs.Add(subArea(rectProfile(3, 3, 4, 4), '+', 50));
    const KvDbObjectId id = makeRoom(rectProfile(0, 0, 5.8, 7.7), KvGeVector2d(2.9, 5), subs);
    testkit::RecordingStream stream;
    ASSERT_TRUE(draw(id, stream));
    EXPECT_EQ(texts(stream, 101).front(), L"Teil");
    EXPECT_EQ(texts(stream, 102).front(), L"Teil");
    EXPECT_TRUE(texts(stream, 103).empty());
    // The room hatch with both sub-areas cut out, and the hatch of the "+" sub-area.
    const auto hatches = stream.ofKind("hatch");
    ASSERT_EQ(hatches.size(), 2u);
    EXPECT_EQ(hatches[0].marker, 0);
    EXPECT_EQ(hatches[1].marker, 102);

    // Special streams get no hatch; with the drawing's hatching off, no stream does.
    QelStreamOSnap snap;
    EXPECT_TRUE(ZevaDbDispRepAreaRoom::isSpecialStream(&snap));
    EXPECT_FALSE(ZevaDbDispRepAreaRoom::isSpecialStream(&stream));
    setSwitch(&JnDbAreaRoomManager::getRoomHatching, &JnDbAreaRoomManager::toggleRoomHatching, false);
    testkit::RecordingStream plain;
    ASSERT_TRUE(draw(id, plain));
    EXPECT_TRUE(plain.ofKind("hatch").empty());
    EXPECT_FALSE(plain.ofKind("line").empty()) << "contours and frames still drawn";
}

TEST_F(AreaRoomPlanTest, TheStampFrameIsKeptWhereRoomGroupsPickItAndWrittenOnce) {
    // A room turned by 90 degrees about the origin.
    const KvGeMatrix3d turn = KvGeMatrix3d::rotation(M_PI / 2, KvGeVector3d::kZAxis, KvGePoint3d::kOrigin);
    const KvDbObjectId id = makeRoom(rectProfile(0, 0, 5.8, 7.7), KvGeVector2d(2.9, 3.85), {}, turn);
    testkit::RecordingStream stream;
    ASSERT_TRUE(draw(id, stream));
    ZevaDbAreasGroupingManager* groupings = nullptr;
    ASSERT_EQ(JnDbAreaRoomGroupManager::instance().openGroupingManager(groupings, KvDb::kForRead), Korv::eOk);
    QelGeRing kept;
    EXPECT_TRUE(groupings->findGrouping(id, KvDbObjectId(), QzArray<KvDbHandle>(), kept));
    QzArray<KvDbObjectId> ids, inserts;
    QzArray<QzArray<KvDbHandle>> paths;
    // The stamp point (2.9, 3.85) of the room lies at (-3.85, 2.9) in the drawing.
    EXPECT_TRUE(groupings->getGroupingsOf(KvGePoint2d(-3.85, 2.9), ids, inserts, paths));
    EXPECT_FALSE(groupings->getGroupingsOf(KvGePoint2d(2.9, 3.85), ids, inserts, paths));
    groupings->close();

    db->setModified(false);
    testkit::RecordingStream again;
    ASSERT_TRUE(draw(id, again));
    EXPECT_FALSE(db->isModified()) << "an unchanged stamp writes nothing";
    // Plotting never writes the outline.
    testkit::RecordingStream plot;
    plot.setPlotting(true);
    ASSERT_EQ(JnDbAreaRoomGroupManager::instance().openGroupingManager(groupings, KvDb::kForWrite), Korv::eOk);
    groupings->removeGrouping(id, KvDbObjectId(), QzArray<KvDbHandle>());
    groupings->close();
    ASSERT_TRUE(draw(id, plot));
    ASSERT_EQ(JnDbAreaRoomGroupManager::instance().openGroupingManager(groupings, KvDb::kForRead), Korv::eOk);
    EXPECT_FALSE(groupings->findGrouping(id, KvDbObjectId(), QzArray<KvDbHandle>(), kept));
    groupings->close();
}

TEST_F(AreaRoomPlanTest, DissectedFacesAreNumberedAndTheirEdgesLabelled) {
    KvArray<KvGePoint2d> pts;
    for (const KvGePoint2d& p : {KvGePoint2d(0, 0), KvGePoint2d(5.5, 0), KvGePoint2d(5.5, 2.5), KvGePoint2d(2.5, 2.5),
                                 KvGePoint2d(2.5, 4), KvGePoint2d(0, 4)})
        pts.append(p);
    QelGeProfile lShape;
    ASSERT_EQ(lShape.appendRing(new QelGeRing(pts)), Korv::eOk);
    QzArray<SubArea> subs;
    subs.Add(subArea(rectProfile(0.2, 0.2, 1.0, 1.0), '+', 100));
    subs.Add(subArea(rectProfile(3.0, 0.2, 4.0, 1.0), '+', 100));
    subs.Add(subArea(rectProfile(0.2, 3.0, 1.0, 3.8), '+', 100));
    const KvDbObjectId id = makeRoom(lShape, KvGeVector2d(1, 1), subs);
    {
        // The room and its sub-areas are dissected into their pieces.
        ZevaDbAreaRoom* room = nullptr;
        ASSERT_EQ(ZevaDbAreaRoom::open(room, id, KvDb::kForRead), Korv::eOk);
        ASSERT_EQ(room->dissectProfile().numRings(), 2);
        for (int j = 0; j < 3; ++j) ASSERT_EQ(room->subAreas()[j].dissectProfile.numRings(), 1);
        room->close();
    }
    setSwitch(&JnDbAreaRoomManager::getAreasDissection, &JnDbAreaRoomManager::toggleAreasDissection, true);
    testkit::RecordingStream stream;
    ASSERT_TRUE(draw(id, stream));
    std::vector<std::wstring> all;
    for (const auto& p : stream.ofKind("text")) all.push_back(p.text);
    for (const wchar_t* face : {L"TF1", L"TF2", L"TF3", L"TF4", L"TF5"}) EXPECT_TRUE(has(all, face)) << kv::toUtf8(face);
    EXPECT_FALSE(has(all, L"TF6"));
    bool width = false, depth = false;
    for (const std::wstring& t : all) {
        width = width || t.rfind(L"5.50", 0) == 0;
        depth = depth || t.rfind(L"2.50", 0) == 0;
    }
    EXPECT_TRUE(width);
    EXPECT_TRUE(depth);
    // The placements are stored once.
    ZevaDbAreaRoom* room = nullptr;
    ASSERT_EQ(ZevaDbAreaRoom::open(room, id, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(room->disPosArray().GetSize(), 4);
    EXPECT_EQ(room->disRPosArray().GetSize(), 4);
    room->close();
}

} // namespace
