// The plan drawing of area rooms through the drawing's display system, into a
// recording stream: stamp texts, connection line, sub-area markers, hatches,
// the stamp outline kept for room groups and the dissection labels.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "QntTestUtil.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaDbGDIStream.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupManager.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaAreaRoomPlan.h"
#include "ZevaQuantitiesDb/ZevaDbAreasGroupingManager.h"
#include "ZevaQuantitiesDb/ZevaDbDispProps.h"
#include "ZevaQuantitiesDb/ZevaDbDispRepAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbGlobalAreasRecord.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvdb/KvDbXref.h"
#include "qelbase/QelStreamKorv.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDispRepManager.h"
#include "testkit/RecordingStream.h"

namespace {

using Vars = ZevaDbVarsAreasQuantities;
using SubArea = ZevaDbAreaRoom::SubAreaData;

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
        ASSERT_NO_FATAL_FAILURE(setUpPlanDrawing());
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
                          const QzArray<SubArea>& subs = QzArray<SubArea>(), const KvGeMatrix3d& ecs = KvGeMatrix3d()) {
        return add(newRoom(outline, stampOffset, subs, ecs));
    }
    static ZevaDbAreaRoom* newRoom(const QelGeProfile& outline, const KvGeVector2d& stampOffset,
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
        return room;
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
    // The display properties the room is drawn with.
    KvDbObjectId propsOf(KvDbObjectId id) { return qnttest::roomDispProps(db.get(), id); }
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
    const KvDbObjectId id = makeRoom(qnttest::rectProfile(0, 0, 5.8, 7.7), KvGeVector2d(2.9, 3.85));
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

TEST_F(AreaRoomPlanTest, ALongNameStandsWholeOnItsLineAndTheFrameGrowsAroundIt) {
    // A name of 90 characters in a room 5.80 wide. The name's field is set to 0.25 high, plain,
    // x scale 1; every character advances 0.6 heights: the line is 90 x 0.6 x 0.25 = 13.50 long,
    // the widest of the stamp (the others are at most 23 characters). The frame is a tenth wider
    // than its widest line, 14.85, centred on the stamp point x 2.90: from -4.525 to 10.325; the
    // lines start a twentieth of its width in, at -4.525 + 0.7425 = -3.7825, so the name ends at
    // 9.7175, 0.6075 inside the frame's right side.
    const std::wstring name =
        L"Wohn- und Esszimmer mit offener K\u00fcche, Speisekammer und Zugang zur Terrasse im Erdgeschoss";
    ASSERT_EQ(name.size(), 90u);
    const KvDbObjectId id = makeRoom(qnttest::rectProfile(0, 0, 5.8, 7.7), KvGeVector2d(2.9, 3.85));
    {
        ZevaDbAreaRoom* room = nullptr;
        ASSERT_EQ(ZevaDbAreaRoom::open(room, id, KvDb::kForWrite), Korv::eOk);
        room->setDescription(name.c_str());
        room->close();
        ZevaDbDispPropsAreaRoom* p = nullptr;
        ASSERT_EQ(ZevaDbDispPropsAreaRoom::open(p, propsOf(id), KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(p->fieldPropsAt(1)->setHeight(0.25), Korv::eOk);
        ASSERT_EQ(p->fieldPropsAt(1)->setType(0), Korv::eOk);
        ASSERT_EQ(p->fieldPropsAt(1)->setXScale(1.0), Korv::eOk);
        p->close();
    }
    testkit::RecordingStream stream;
    ASSERT_TRUE(draw(id, stream));
    const auto drawn = stream.ofKind("text");
    const auto line = std::find_if(drawn.begin(), drawn.end(), [&](const auto& t) { return t.text == name; });
    ASSERT_NE(line, drawn.end()) << "the name is drawn whole, on one line";
    ZevaDbAreasGroupingManager* groupings = nullptr;
    ASSERT_EQ(JnDbAreaRoomGroupManager::instance().openGroupingManager(groupings, KvDb::kForRead), Korv::eOk);
    QelGeRing frame;
    const bool kept = groupings->findGrouping(id, KvDbObjectId(), QzArray<KvDbHandle>(), frame);
    groupings->close();
    ASSERT_TRUE(kept);
    double left = 1e300, right = -1e300;
    for (int i = 0; i < frame.numSegments(); ++i) {
        left = std::min(left, frame.segmentAt(i)->startPoint().x);
        right = std::max(right, frame.segmentAt(i)->startPoint().x);
    }
    EXPECT_NEAR(left, -4.525, 1e-9);
    EXPECT_NEAR(right, 10.325, 1e-9);
    EXPECT_NEAR(line->points[0].x, -3.7825, 1e-9);
}

TEST_F(AreaRoomPlanTest, AStampDraggedOutsideGetsOneConnectionLineToItsFrame) {
    const KvGePoint3d start(0, 0, 0); // the outline's start point
    struct Case {
        KvGeVector2d offset;
        bool outside;
    };
    for (const Case& c : {Case{KvGeVector2d(8.8, 3.85), true}, Case{KvGeVector2d(2.9, 3.85), false}}) {
        const KvDbObjectId id = makeRoom(qnttest::rectProfile(0, 0, 5.8, 7.7), c.offset);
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
    subs.Add(subArea(qnttest::rectProfile(0.5, 0.5, 1.1, 1.1), '-', 100)); // a shaft
    subs.Add(subArea(qnttest::rectProfile(3, 3, 4, 4), '+', 50));
    const KvDbObjectId id = makeRoom(qnttest::rectProfile(0, 0, 5.8, 7.7), KvGeVector2d(2.9, 5), subs);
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

TEST_F(AreaRoomPlanTest, RoomHatchesOnLockedOrUnplottedLayersAreLeftOut) {
    const KvDbObjectId id = makeRoom(qnttest::rectProfile(0, 0, 5.8, 7.7), KvGeVector2d(2.9, 3.85));
    const KvDbObjectId propsId = propsOf(id);
    struct Case {
        const wchar_t* layer;
        bool plotted, locked, plotting;
        bool hatched;
    } cases[] = {
        {L"R-NOPLOT", false, false, true, false},
        {L"R-NOPLOT2", false, false, false, true},
        {L"R-LOCKED", true, true, false, false},
    };
    for (const Case& c : cases) {
        const KvDbObjectId layer = addLayer(db.get(), c.layer, false, c.plotted, c.locked);
        ZevaDbDispPropsAreaRoom* props = nullptr;
        ASSERT_EQ(ZevaDbDispPropsAreaRoom::open(props, propsId, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(props->hatchProps()->setLayerId(layer), Korv::eOk);
        props->close();
        testkit::RecordingStream stream;
        stream.setPlotting(c.plotting);
        ASSERT_TRUE(draw(id, stream));
        EXPECT_EQ(stream.ofKind("hatch").size(), c.hatched ? 1u : 0u) << kv::toUtf8(c.layer);
        EXPECT_EQ(texts(stream, 0).front(), L"0.01") << "the stamp stays";
    }
}

TEST_F(AreaRoomPlanTest, UnknownFontsFallBackToTheRoomTextStyleAndZeroHeightsStillDraw) {
    // The stamp lies outside the room: the connection line meets its frame.
    const KvDbObjectId id = makeRoom(qnttest::rectProfile(0, 0, 5.8, 7.7), KvGeVector2d(8.8, 3.85));
    const KvDbObjectId propsId = propsOf(id);
    auto setFields = [&](const std::function<void(ZevaDbDispFieldText*, int)>& change) {
        ZevaDbDispPropsAreaRoom* props = nullptr;
        ASSERT_EQ(ZevaDbDispPropsAreaRoom::open(props, propsId, KvDb::kForWrite), Korv::eOk);
        for (int i = 0; i < ZevaDbDispPropsAreaRoom::defaultFieldCount(); ++i) change(props->fieldPropsAt(i), i);
        props->close();
    };
    // The number keeps a font the host knows; every other field names one it does not.
    setFields([](ZevaDbDispFieldText* f, int i) {
        ASSERT_EQ(f->setFont(i == 0 ? L"romans.shx" : L"NoSuchFont.shx"), Korv::eOk);
    });
    testkit::RecordingStream stream;
    ASSERT_TRUE(draw(id, stream));
    std::map<std::wstring, std::wstring> fontOf;
    for (const auto& t : stream.ofKind("text"))
        if (t.marker == 0) fontOf[t.text] = t.font;
    ASSERT_EQ(fontOf.count(L"0.01"), 1u);
    EXPECT_EQ(fontOf[L"0.01"], L"romans.shx");
    ASSERT_EQ(fontOf.count(L"Wohnen"), 1u);
    EXPECT_EQ(fontOf[L"Wohnen"], L"Arial.ttf") << "the room stamp text style's font";
    KvDbTextStyleTable* styles = nullptr;
    ASSERT_EQ(db->getTextStyleTable(styles, KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(styles->has(L"TrelvoAR")) << "made for the fallback";
    styles->close();

    // Zero heights: texts of no size in a stamp without extent; hatch, outline
    // and connection line as before.
    setFields([](ZevaDbDispFieldText* f, int) { ASSERT_EQ(f->setHeight(0.0), Korv::eOk); });
    testkit::RecordingStream flat;
    ASSERT_TRUE(draw(id, flat));
    const std::vector<std::wstring> stamp = texts(flat, 0);
    ASSERT_GE(stamp.size(), 2u);
    EXPECT_EQ(stamp[0], L"0.01");
    for (const auto& t : flat.ofKind("text")) {
        if (t.marker == 0) {
            EXPECT_EQ(t.radius, 0.0);
        }
    }
    EXPECT_EQ(flat.ofKind("hatch").size(), 1u);
    int connection = 0;
    for (const auto& l : flat.ofKind("line")) {
        EXPECT_TRUE(std::isfinite(l.points[0].x) && std::isfinite(l.points[0].y));
        if (l.points[1].isEqualTo(KvGePoint3d(0, 0, 0)) && l.points[0].x > 5.8) ++connection;
    }
    EXPECT_EQ(connection, 1);
}

TEST_F(AreaRoomPlanTest, TheStampFrameIsKeptWhereRoomGroupsPickItAndWrittenOnce) {
    // A room turned by 90 degrees about the origin.
    const KvGeMatrix3d turn = KvGeMatrix3d::rotation(M_PI / 2, KvGeVector3d::kZAxis, KvGePoint3d::kOrigin);
    const KvDbObjectId id = makeRoom(qnttest::rectProfile(0, 0, 5.8, 7.7), KvGeVector2d(2.9, 3.85), {}, turn);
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

TEST_F(AreaRoomPlanTest, ARoomOfAnAttachedDrawingIsDrawnAndKeptAtTheReferencesPlacement) {
    // The same room in a drawing of its own, attached turned by 90 degrees at
    // (20, 10), and in the working drawing as it stands.
    const QelGeProfile outline = qnttest::rectProfile(0, 0, 5.8, 7.7);
    QzArray<SubArea> subs;
    subs.Add(subArea(qnttest::rectProfile(3, 3, 4, 4), '+', 50));
    KvDbHandle roomHandle;
    {
        KvDbDatabase part(true, true);
        ASSERT_EQ(part.setInsunits(6), Korv::eOk);
        kvdbHostApplicationServices()->setWorkingDatabase(&part);
        KvDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(kvdbOpenObject(ms, part.modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        KvDbObjectId id;
        ZevaDbAreaRoom* room = newRoom(outline, KvGeVector2d(2.9, 3.85), subs);
        ASSERT_EQ(ms->appendKvDbEntity(id, room), Korv::eOk);
        roomHandle = id.handle();
        room->close();
        ms->close();
        ASSERT_EQ(part.saveAs(file("rooms.dwg").c_str()), Korv::eOk);
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    }
    const KvDbObjectId local = makeRoom(outline, KvGeVector2d(2.9, 3.85), subs);
    KvDbObjectId block, insert;
    KvGeMatrix3d placement;
    attachTurnedRooms(block, placement, insert);

    testkit::RecordingStream direct, referenced;
    ASSERT_TRUE(draw(local, direct));
    KvDbEntity* reference = nullptr;
    ASSERT_EQ(kvdbOpenObject(reference, insert, KvDb::kForRead), Korv::eOk);
    referenced.stream(reference);
    reference->close();
    EXPECT_EQ(referenced.stackDepth(), 0);

    // Stamp texts, hatches and outlines: what the room draws in its own drawing,
    // carried by the reference's placement.
    for (const char* kind : {"text", "hatch", "line"}) {
        const auto mine = direct.ofKind(kind), seen = referenced.ofKind(kind);
        ASSERT_FALSE(mine.empty()) << kind;
        ASSERT_EQ(seen.size(), mine.size()) << kind;
        for (size_t i = 0; i < mine.size(); ++i) {
            EXPECT_EQ(seen[i].text, mine[i].text) << kind << " " << i;
            EXPECT_EQ(seen[i].marker, mine[i].marker) << kind << " " << i;
            ASSERT_EQ(seen[i].points.size(), mine[i].points.size()) << kind << " " << i;
            for (size_t k = 0; k < mine[i].points.size(); ++k)
                EXPECT_TRUE(seen[i].points[k].isEqualTo(placement * mine[i].points[k])) << kind << " " << i;
            if (std::string(kind) == "text") {
                EXPECT_TRUE(seen[i].direction.isEqualTo(placement * mine[i].direction)) << "reads along the reference";
            }
        }
    }

    // Room groups find the stamp outline under the reference, at its place in this drawing.
    KvDbBlockTableRecord* def = nullptr;
    ASSERT_EQ(kvdbOpenObject(def, block, KvDb::kForRead), Korv::eOk);
    KvDbDatabase* attached = def->xrefDatabase();
    def->close();
    ASSERT_NE(attached, nullptr);
    KvDbObjectId attachedRoom;
    ASSERT_EQ(attached->getKvDbObjectId(attachedRoom, false, roomHandle), Korv::eOk);
    ZevaDbAreasGroupingManager* groupings = nullptr;
    ASSERT_EQ(JnDbAreaRoomGroupManager::instance().openGroupingManager(groupings, KvDb::kForRead), Korv::eOk);
    QelGeRing here, there;
    EXPECT_TRUE(groupings->findGrouping(local, KvDbObjectId(), QzArray<KvDbHandle>(), here));
    EXPECT_TRUE(groupings->findGrouping(attachedRoom, insert, QzArray<KvDbHandle>(), there));
    EXPECT_FALSE(groupings->findGrouping(attachedRoom, KvDbObjectId(), QzArray<KvDbHandle>(), there));
    const KvGePoint3d centre = placement * KvGePoint3d(here.centroid().x, here.centroid().y, 0);
    EXPECT_NEAR(there.centroid().x, centre.x, 1e-9);
    EXPECT_NEAR(there.centroid().y, centre.y, 1e-9);
    QzArray<KvDbObjectId> ids, inserts;
    QzArray<QzArray<KvDbHandle>> paths;
    ASSERT_TRUE(groupings->getGroupingsOf(KvGePoint2d(centre.x, centre.y), ids, inserts, paths));
    ASSERT_EQ(ids.GetSize(), 1);
    EXPECT_EQ(ids[0], attachedRoom);
    EXPECT_EQ(inserts[0], insert);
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
    subs.Add(subArea(qnttest::rectProfile(0.2, 0.2, 1.0, 1.0), '+', 100));
    subs.Add(subArea(qnttest::rectProfile(3.0, 0.2, 4.0, 1.0), '+', 100));
    subs.Add(subArea(qnttest::rectProfile(0.2, 3.0, 1.0, 3.8), '+', 100));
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
    for (const wchar_t* face : {L"TF1", L"TF2", L"TF3", L"TF4", L"TF5"})
        EXPECT_TRUE(has(all, face)) << kv::toUtf8(face);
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

// Counts the edge-label passes that draw, and measures every text as 1 x 0.2.
struct CountingText : zq::AreaRoomPlanText {
    int drawnEdgeLabels = 0, edgeLabelPasses = 0;
    bool measure(ZevaAreaRoomStampLayout&, int, const CString&, const ZevaDbDispFieldText*, bool) override {
        return false;
    }
    bool drawLine(KvGePoint3d&, double, const CString&, const ZevaDbDispFieldText*) override { return true; }
    void labelEdges(const QelGeProfile&, const ZevaDbDispFieldText*, const KvGeMatrix3d&, zq::EdgeLabelLists&, bool&,
                    bool draw, bool) override {
        ++edgeLabelPasses;
        if (draw) ++drawnEdgeLabels;
    }
    void subtractRing(QelGeProfile&, const QelGeRing&, const KvGeMatrix3d&) override {}
    bool textExtents(const ZevaDbDispFieldText*, const CString&, double& w, double& h) override {
        w = 1.0;
        h = 0.2;
        return true;
    }
    long baseMarker() const override { return 0; }
};

TEST_F(AreaRoomPlanTest, DialogPreviewsDrawNoEdgeLabels) {
    const KvDbObjectId id = makeRoom(qnttest::rectProfile(0, 0, 5.5, 2.5), KvGeVector2d(1, 1));
    setSwitch(&JnDbAreaRoomManager::getAreasDissection, &JnDbAreaRoomManager::toggleAreasDissection, true);
    ZevaDbAreaRoom* room = nullptr;
    ASSERT_EQ(ZevaDbAreaRoom::open(room, id, KvDb::kForRead), Korv::eOk);
    ZevaDbDispPropsAreaRoom* props = nullptr;
    const KvDbObjectId rep = QelDispRepManager::getDispRep(db.get(), ZevaDbDispRepAreaRoom::desc());
    ASSERT_EQ(ZevaDbDispPropsAreaRoom::open(props, QelDispRepManager::dispPropsFor(room, rep), KvDb::kForRead),
              Korv::eOk);
    ZevaDbGDIStream preview;
    testkit::RecordingStream screen;
    CountingText onPreview, onScreen;
    EXPECT_TRUE(zq::drawAreaRoomPlan({&preview, room, props}, onPreview));
    EXPECT_TRUE(zq::drawAreaRoomPlan({&screen, room, props}, onScreen));
    EXPECT_EQ(onPreview.drawnEdgeLabels, 0);
    EXPECT_EQ(onScreen.drawnEdgeLabels, 1);
    // Without display properties nothing is drawn.
    EXPECT_FALSE(zq::drawAreaRoomPlan({&screen, room, nullptr}, onScreen));
    props->close();
    room->close();
}

// Every figure the texts show ("WF 14.54 m²" shows 14.54), sorted.
std::vector<std::wstring> figuresIn(const testkit::RecordingStream& s) {
    std::vector<std::wstring> out;
    const auto digit = [](wchar_t c) { return c >= L'0' && c <= L'9'; };
    for (const auto& p : s.ofKind("text")) {
        const std::wstring& t = p.text;
        for (size_t k = 0; k < t.size();) {
            size_t e = k;
            while (e < t.size() && digit(t[e])) ++e;
            if (e > k && e + 1 < t.size() && t[e] == L'.' && digit(t[e + 1])) {
                size_t f = e + 1;
                while (f < t.size() && digit(t[f])) ++f;
                out.push_back(t.substr(k, f - k));
                k = f;
            } else {
                k = e > k ? e : k + 1;
            }
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(AreaRoomPlanTest, StampsAndEdgeLabelsShowTheFormsFiguresWhereverTheRoomStands) {
    // The forms and files round a figure half away from zero, a measure within its last digits
    // of a half as the half; the plan shows the same figure, near the origin as far from it,
    // where printf rounds the binary remainder (2.55 is 2.54999..., at (3,500,000, 5,800,000)
    // 5,800,002.55 - 5,800,000 is 2.5499999998).
    // - 5.70 x 2.55 from (x0 + 1, y0 + 1): area 14.535 -> 14.54 (living, area and unfinished
    //   area alike, no reduction), perimeter 2 x 8.25 = 16.50, the edges 5.70, 2.55, 5.70, 2.55;
    //   with lengths to one decimal the perimeter 16.5 and the edges 5.7 and 2.6 (2.55 a half).
    // - From x0 + 1.2 to x0 + 3.545 (2.345, a difference of two coordinates: 3.545 - 1.2 is
    //   2.34499... even at the origin) and from y0 + 0.3 to y0 + 3.3: area 2.345 x 3 = 7.035 ->
    //   7.04, perimeter 10.69, the edges 2.35 and 3.00 twice each.
    // - An 8 x 4 room less a 5.70 x 2.55 shaft (no dissection): the room 32.00 - 14.54 = 17.46
    //   three times, perimeter 24.00; the shaft's own stamp 14.54 three times and 16.50.
    struct Case {
        double left, bottom, right, top;
        int lengthDecimals;
        bool shaft;
        std::vector<std::wstring> figures;
    };
    const Case cases[] = {
        {1.0, 1.0, 6.7, 3.55, 2, false, {L"14.54", L"14.54", L"14.54", L"16.50", L"2.55", L"2.55", L"5.70", L"5.70"}},
        {1.0, 1.0, 6.7, 3.55, 1, false, {L"14.54", L"14.54", L"14.54", L"16.5", L"2.6", L"2.6", L"5.7", L"5.7"}},
        {1.2, 0.3, 3.545, 3.3, 2, false, {L"10.69", L"2.35", L"2.35", L"3.00", L"3.00", L"7.04", L"7.04", L"7.04"}},
        {0.0, 0.0, 8.0, 4.0, 2, true, {L"14.54", L"14.54", L"14.54", L"16.50", L"17.46", L"17.46", L"17.46", L"24.00"}},
    };
    const KvGePoint2d sites[] = {{0, 0}, {40, -25}, {1000000, 5400000}, {3500000, 5800000}};
    for (const Case& c : cases)
        for (const KvGePoint2d& at : sites) {
            Vars* vars = Vars::get(KvDb::kForWrite);
            ASSERT_NE(vars, nullptr);
            vars->setLengthPrecision(c.lengthDecimals);
            vars->close();
            setSwitch(&JnDbAreaRoomManager::getAreasDissection, &JnDbAreaRoomManager::toggleAreasDissection, !c.shaft);
            QzArray<SubArea> subs;
            if (c.shaft)
                subs.Add(subArea(qnttest::rectProfile(at.x + 1.0, at.y + 1.0, at.x + 6.7, at.y + 3.55), '-', 100));
            ZevaDbAreaRoom* room =
                newRoom(qnttest::rectProfile(at.x + c.left, at.y + c.bottom, at.x + c.right, at.y + c.top),
                        KvGeVector2d(0.5, 0.5), subs);
            room->setPropReduction(0.0);
            room->setRoomNumber(L"R1"); // no figure of its own
            const KvDbObjectId id = add(room);
            testkit::RecordingStream stream;
            ASSERT_TRUE(draw(id, stream));
            std::wstring shown;
            for (const std::wstring& f : figuresIn(stream)) shown += f + L" ";
            EXPECT_EQ(figuresIn(stream), c.figures)
                << c.right - c.left << " x " << c.top - c.bottom << " to " << c.lengthDecimals << " at (" << at.x
                << ", " << at.y << "): " << kv::toUtf8(shown);
        }
}

} // namespace
