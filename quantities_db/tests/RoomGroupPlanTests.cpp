// The room-group plan: stamp lines and frame, the kept frame, connection lines,
// the note for members of other drawings, the grips and the member hatch.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "QntTestUtil.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupManager.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreasGroupingManager.h"
#include "ZevaQuantitiesDb/ZevaDbDispField.h"
#include "ZevaQuantitiesDb/ZevaDbDispProps.h"
#include "ZevaQuantitiesDb/ZevaDbDispRepAreaRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaAreaRoomStampTexts.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelUnit.h"
#include "kvcore/KvEdGrips.h"
#include "testkit/RecordingStream.h"

namespace {

struct RoomGroupPlanTest : QntTest {
    KvDbObjectId groupId;
    void SetUp() override {
        QntTest::SetUp();
        setUpPlanDrawing();
        ASSERT_EQ(JnDbAreaRoomManager::instance().createGlobalAreasRecord(), Korv::eOk);
        auto* group = new ZevaDbRoomGroup;
        group->setRoomGroupNumber(L"G1");
        group->setDescription(L"Wohnung");
        group->setStartPoint(KvGePoint2d(5, 4));
        groupId = add(group);
        // Fields 0 and 1 shown, 0.2 high, left; the rest hidden; every component visible.
        ZevaDbRoomGroup* g = nullptr;
        ASSERT_EQ(ZevaDbRoomGroup::open(g, groupId, KvDb::kForRead), Korv::eOk);
        const KvDbObjectId rep = QelDispRepManager::getDispRep(db.get(), ZevaDbDispRepAreaRoomGroup::desc());
        ASSERT_FALSE(rep.isNull());
        const KvDbObjectId propsId = QelDispRepManager::dispPropsFor(g, rep);
        g->close();
        ZevaDbDispPropsRoomGroup* props = nullptr;
        ASSERT_EQ(ZevaDbDispPropsRoomGroup::open(props, propsId, KvDb::kForWrite), Korv::eOk);
        for (int i = 0; i < props->fieldCount(); ++i) {
            ZevaDbDispFieldText* f = props->fieldPropsAt(i);
            ASSERT_NE(f, nullptr);
            (void)f->setIsVisible(i < 2);
            ASSERT_EQ(f->setHeight(0.2), Korv::eOk);
            ASSERT_EQ(f->setAlignment(0), Korv::eOk);
            ASSERT_EQ(f->setXScale(1.0), Korv::eOk);
            ASSERT_EQ(f->setType(0), Korv::eOk);
            ASSERT_EQ(f->setOrder(static_cast<unsigned short>(i)), Korv::eOk);
        }
        (void)props->frameProps()->setIsVisible(true);
        (void)props->connectionLineProps()->setIsVisible(true);
        props->close();
        ZevaDbGlobalAreasRecord* record = nullptr;
        ASSERT_EQ(JnDbAreaRoomGroupManager::instance().openGlobalAreasRecord(record, KvDb::kForWrite, db.get()),
                  Korv::eOk);
        record->setRoomGroupInfo(true);
        record->close();
    }
    testkit::RecordingStream drawn() {
        testkit::RecordingStream stream;
        ZevaDbRoomGroup* g = nullptr;
        EXPECT_EQ(ZevaDbRoomGroup::open(g, groupId, KvDb::kForRead), Korv::eOk);
        if (g != nullptr) {
            EXPECT_TRUE(QelDispRepManager::drawThroughDispRep(g, &stream));
            g->close();
        }
        EXPECT_EQ(stream.stackDepth(), 0);
        return stream;
    }
    // The group's kept frame has these corners, from its top-left clockwise.
    void expectKeptFrame(const std::vector<KvGePoint2d>& corners) {
        QelGeRing kept;
        ZevaDbAreasGroupingManager* m = nullptr;
        ASSERT_EQ(JnDbAreaRoomGroupManager::instance().openGroupingManager(m, KvDb::kForRead), Korv::eOk);
        ASSERT_TRUE(m->findGrouping(groupId, KvDbObjectId(), QzArray<KvDbHandle>(), kept));
        m->close();
        ASSERT_EQ(kept.numSegments(), static_cast<int>(corners.size()));
        for (int i = 0; i < kept.numSegments(); ++i)
            EXPECT_TRUE(kept.segmentAt(i)->startPoint().isEqualTo(corners[i], KvGeTol(1e-9, 1e-9)))
                << i << ": " << kept.segmentAt(i)->startPoint().x << " " << kept.segmentAt(i)->startPoint().y;
    }
    void keepFrame(const KvDbObjectId& id, const QelGeRing& ring) {
        ZevaDbAreasGroupingManager* m = nullptr;
        ASSERT_EQ(JnDbAreaRoomGroupManager::instance().openGroupingManager(m, KvDb::kForWrite), Korv::eOk);
        m->setGrouping(id, KvDbObjectId(), QzArray<KvDbHandle>(), ring);
        m->close();
    }
    static QelGeRing box(double x0, double y0, double x1, double y1) {
        KvArray<KvGePoint2d> p;
        for (const KvGePoint2d& q :
             {KvGePoint2d(x0, y1), KvGePoint2d(x1, y1), KvGePoint2d(x1, y0), KvGePoint2d(x0, y0)})
            p.append(q);
        return QelGeRing(p);
    }
    KvDbObjectId memberRoom(const QelGeRing& frame) {
        auto* room = new ZevaDbAreaRoom;
        room->setProfile(qnttest::boxProfile(0, 0, 2, 1));
        const KvDbObjectId id = add(room);
        keepFrame(id, frame);
        return id;
    }
    void addMember(const KvDbObjectId& room) {
        ZevaDbRoomGroup* g = nullptr;
        ASSERT_EQ(ZevaDbRoomGroup::open(g, groupId, KvDb::kForWrite), Korv::eOk);
        QzArray<JnDbAreaRoomGroupData::SubRoom> members = g->subRooms();
        JnDbAreaRoomGroupData::SubRoom m;
        m.roomId = room;
        m.handle = room.handle();
        members.Add(m);
        g->setSubRooms(members);
        g->close();
    }
};

bool near(const KvGePoint3d& p, double x, double y) { return std::abs(p.x - x) < 1e-9 && std::abs(p.y - y) < 1e-9; }

TEST_F(RoomGroupPlanTest, TheStampLinesStandInAFrameThatIsKept) {
    const testkit::RecordingStream s = drawn();
    const auto texts = s.ofKind("text");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, L"G1");
    EXPECT_TRUE(near(texts[0].points[0], 4.5842, 4.07878)) << texts[0].points[0].x << " " << texts[0].points[0].y;
    EXPECT_EQ(texts[1].text, L"Wohnung");
    EXPECT_TRUE(near(texts[1].points[0], 4.5842, 3.78578)) << texts[1].points[0].y;
    expectKeptFrame({{4.538, 4.3542}, {5.462, 4.3542}, {5.462, 3.6458}, {4.538, 3.6458}});
}

TEST_F(RoomGroupPlanTest, ALongNameStandsWholeOnItsLineAndTheFrameGrowsAroundIt) {
    // A name of 90 characters with blanks, commas and umlauts, in fields 0.2 high, plain, x scale
    // 1; every character advances 0.6 heights: the line is 90 x 0.6 x 0.2 = 10.80 long. The frame
    // is a tenth wider than its widest line, 11.88, centred on the stamp point x 5: from -0.94 to
    // 10.94; the lines start a twentieth of its width in, at -0.94 + 0.594 = -0.346, so the name
    // ends at 10.454, 0.486 inside the frame's right side. Its height is the short name's (both
    // have a descender; the umlauts add none): the frame keeps y 3.6458 .. 4.3542 and the name
    // stands on y 3.78578, as "Wohnung" does in the test above.
    const std::wstring name = L"Wohnung S\u00fcd mit K\u00fcche, zwei B\u00e4dern, drei Schlafr\u00e4umen und "
                              L"\u00fcberdachter Loggia zum Gartenhof";
    ASSERT_EQ(name.size(), 90u);
    {
        ZevaDbRoomGroup* g = nullptr;
        ASSERT_EQ(ZevaDbRoomGroup::open(g, groupId, KvDb::kForWrite), Korv::eOk);
        g->setDescription(name.c_str());
        g->close();
    }
    const testkit::RecordingStream s = drawn();
    const auto texts = s.ofKind("text");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].text, name) << "the name is drawn whole, on one line";
    EXPECT_TRUE(near(texts[1].points[0], -0.346, 3.78578)) << texts[1].points[0].x << " " << texts[1].points[0].y;
    EXPECT_TRUE(near(texts[0].points[0], -0.346, 4.07878)) << "the number starts where the name does";
    expectKeptFrame({{-0.94, 4.3542}, {10.94, 4.3542}, {10.94, 3.6458}, {-0.94, 3.6458}});
}

TEST_F(RoomGroupPlanTest, StampTextsTakePrefixesAndSuffixes) {
    ZevaDbRoomGroup* g = nullptr;
    ASSERT_EQ(ZevaDbRoomGroup::open(g, groupId, KvDb::kForWrite), Korv::eOk);
    g->setLivingArea(48.5123);
    ZevaDbAppQuantities* app = ZevaDbAppQuantities::getApp();
    app->setLA(L"LA");
    QzArray<CString> texts = ZevaDbDispRepAreaRoomGroup::stampTexts(g);
    EXPECT_EQ(texts[2], CString(L"LA 48.51 m\u00B2"));
    app->setLA(L"@");
    texts = ZevaDbDispRepAreaRoomGroup::stampTexts(g);
    EXPECT_EQ(texts[2], CString(qnttest::moduleText(8032).c_str()) + L" 48.51 m\u00B2");
    app->setLA(L"");
    texts = ZevaDbDispRepAreaRoomGroup::stampTexts(g);
    EXPECT_EQ(texts[2], CString(L"48.51 m\u00B2"));
    // The same area in a millimetre drawing.
    ASSERT_EQ(db->setInsunits(4), Korv::eOk);
    g->setLivingArea(48512300.0);
    app->setLA(L"LA");
    texts = ZevaDbDispRepAreaRoomGroup::stampTexts(g);
    EXPECT_EQ(texts[2], CString(L"LA 48.51 m\u00B2"));
    g->close();
}

TEST_F(RoomGroupPlanTest, ImperialStampValuesAreWrittenAsTheRoomsStampsWriteThem) {
    QelDbVarsDwgSetup* setup = nullptr;
    ASSERT_EQ(QelDbVarsDwgSetup::open(db.get(), setup, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(setup->setMeasurement(0), Korv::eOk);
    ASSERT_EQ(setup->setLinearUnit(QelUnit::kInch), Korv::eOk);
    setup->close();
    // Two rooms of 10 x 12 ft (120 x 144 inches), the group holding their sums.
    double area = 0.0, perimeter = 0.0;
    for (double x : {0.0, 200.0}) {
        auto* room = new ZevaDbAreaRoom;
        room->setProfile(qnttest::boxProfile(x, 0, 120, 144));
        const KvDbObjectId id = add(room);
        addMember(id);
        ZevaDbAreaRoom* r = nullptr;
        ASSERT_EQ(ZevaDbAreaRoom::open(r, id, KvDb::kForRead), Korv::eOk);
        area += r->area();
        perimeter += r->perimeter();
        r->close();
    }
    ZevaDbRoomGroup* g = nullptr;
    ASSERT_EQ(ZevaDbRoomGroup::open(g, groupId, KvDb::kForWrite), Korv::eOk);
    g->setArea(area);
    g->setLivingArea(area);
    g->setPerimeter(perimeter);
    ZevaDbAppQuantities* app = ZevaDbAppQuantities::getApp();
    const CString la = app->LA(), c = app->C();
    app->setLA(L"LA");
    app->setC(L"U");
    const QzArray<CString> texts = ZevaDbDispRepAreaRoomGroup::stampTexts(g);
    g->close();
    app->setLA(la);
    app->setC(c);
    ASSERT_GE(texts.GetSize(), 6);
    EXPECT_EQ(texts[2].Left(9), CString(L"LA 240.00")) << texts[2].GetString();
    // The perimeter in feet and inches, as a member room's stamp writes it.
    zq::RoomStampSettings settings;
    ASSERT_TRUE(settings.read());
    const zq::RoomStampTexts rooms(settings, zq::StampUnits::ofDrawing());
    EXPECT_EQ(rooms.length(perimeter), CString(L"88'-0\""));
    EXPECT_EQ(texts[5].Left(static_cast<int>(wcslen(L"U 88'-0\""))), CString(L"U 88'-0\"")) << texts[5].GetString();
    EXPECT_EQ(rooms.area(area), CString(L"240.00"));
}

TEST_F(RoomGroupPlanTest, ConnectionLinesRunFromFrameToFrame) {
    addMember(memberRoom(box(7, 3.5, 9, 4.5)));
    testkit::RecordingStream s = drawn();
    bool found = false;
    for (const auto& line : s.ofKind("line"))
        found = found || (near(line.points[0], 5.462, 4) && near(line.points[1], 7, 4));
    EXPECT_TRUE(found) << "(5.462, 4) to (7, 4)";
    // A member whose stamp centre lies inside the group's frame: from the corner.
    addMember(memberRoom(box(5.1, 4.0, 5.3, 4.2)));
    s = drawn();
    found = false;
    for (const auto& line : s.ofKind("line"))
        found = found || (near(line.points[0], 4.538, 3.6458) && std::abs(line.points[1].x - 5.1) < 1e-9);
    EXPECT_TRUE(found);
}

TEST_F(RoomGroupPlanTest, GripsMoveTheStampAndChangeTheMembers) {
    (void)drawn();
    const KvDbObjectId rep = QelDispRepManager::getDispRep(db.get(), ZevaDbDispRepAreaRoomGroup::desc());
    ZevaDbDispRepAreaRoomGroup* r = nullptr;
    ASSERT_EQ(kvdbOpenObject(r, rep, KvDb::kForRead), Korv::eOk);
    ZevaDbRoomGroup* g = nullptr;
    ASSERT_EQ(ZevaDbRoomGroup::open(g, groupId, KvDb::kForWrite), Korv::eOk);
    KvArray<KvGePoint3d> grips;
    KvArray<int> a, b;
    ASSERT_EQ(r->getGripPoints(g, grips, a, b), Korv::eOk);
    ASSERT_EQ(grips.length(), 5);
    EXPECT_TRUE(near(grips[0], 5, 4));
    EXPECT_TRUE(near(grips[1], 4.538, 4.3542));
    g->close();
    // Grip 1 dropped inside a room's frame (0,0)-(2,1): the room joins.
    const KvDbObjectId room = memberRoom(box(0, 0, 2, 1));
    ASSERT_EQ(ZevaDbRoomGroup::open(g, groupId, KvDb::kForWrite), Korv::eOk);
    KvArray<int> one;
    one.append(1);
    {
        ZevaDbAreasGroupingManager* m = nullptr;
        ASSERT_EQ(JnDbAreaRoomGroupManager::instance().openGroupingManager(m, KvDb::kForRead), Korv::eOk);
        QzArray<KvDbObjectId> ids, inserts;
        QzArray<QzArray<KvDbHandle>> paths;
        EXPECT_TRUE(m->getGroupingsOf(KvGePoint2d(1.0, 0.5), ids, inserts, paths));
        EXPECT_EQ(ids.GetSize(), 1);
        m->close();
    }
    ASSERT_EQ(r->moveGripPointsAt(g, one, KvGeVector3d(-3.538, -3.8542, 0)), Korv::eOk);
    ASSERT_EQ(g->subRooms().GetSize(), 1);
    EXPECT_EQ(g->subRooms()[0].roomId, room);
    // Dropped again on the same room, or on empty space: nothing more.
    ASSERT_EQ(r->moveGripPointsAt(g, one, KvGeVector3d(-3.538, -3.8542, 0)), Korv::eOk);
    ASSERT_EQ(r->moveGripPointsAt(g, one, KvGeVector3d(10, 10, 0)), Korv::eOk);
    EXPECT_EQ(g->subRooms().GetSize(), 1);
    // The member's line end: released inside its frame nothing changes, off it the member goes.
    grips.removeAll();
    ASSERT_EQ(r->getGripPoints(g, grips, a, b), Korv::eOk);
    ASSERT_EQ(grips.length(), 7);
    KvArray<int> end;
    end.append(6);
    ASSERT_EQ(r->moveGripPointsAt(g, end, KvGeVector3d(-0.5, -0.3, 0)), Korv::eOk);
    EXPECT_EQ(g->subRooms().GetSize(), 1);
    ASSERT_EQ(r->moveGripPointsAt(g, end, KvGeVector3d(3, 3, 0)), Korv::eOk);
    EXPECT_EQ(g->subRooms().GetSize(), 0);
    // The stamp grip moves the start point.
    KvArray<int> zero;
    zero.append(0);
    ASSERT_EQ(r->moveGripPointsAt(g, zero, KvGeVector3d(1, 2, 0)), Korv::eOk);
    EXPECT_TRUE(g->startPoint().isEqualTo(KvGePoint2d(6, 6)));
    g->close();
    r->close();
}

// A drag of grip 1 as the editor makes it: the temporary copy moves first and only takes the
// room under the corner as its target; then the group itself gains the room, its target
// cleared. A drop on empty space clears the copy's target and adds nothing.
TEST_F(RoomGroupPlanTest, ADraggedCornerTargetsTheRoomOnItsCopyAndAddsItOnTheGroup) {
    (void)drawn();
    const KvDbObjectId room = memberRoom(box(0, 0, 2, 1));
    KvArray<int> one;
    one.append(1);
    std::unique_ptr<KvDbEntity> copy;
    ASSERT_EQ(kvgrips::dragGripPoints(groupId, one, KvGeVector3d(-3.538, -3.8542, 0), &copy), Korv::eOk);
    auto* preview = ZevaDbRoomGroup::cast(copy.get());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->dragSourceId(), groupId);
    EXPECT_EQ(preview->getTempId(), room) << "the copy points at the room under the corner";
    EXPECT_EQ(preview->subRooms().GetSize(), 0) << "the copy's members stay";
    ZevaDbRoomGroup* g = nullptr;
    ASSERT_EQ(ZevaDbRoomGroup::open(g, groupId, KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(g->subRooms().GetSize(), 1);
    EXPECT_EQ(g->subRooms()[0].roomId, room);
    EXPECT_TRUE(g->getTempId().isNull());
    EXPECT_TRUE(g->dragSourceId().isNull());
    g->close();

    ASSERT_EQ(kvgrips::dragGripPoints(groupId, one, KvGeVector3d(10, 10, 0), &copy), Korv::eOk);
    preview = ZevaDbRoomGroup::cast(copy.get());
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->getTempId().isNull());
    ASSERT_EQ(ZevaDbRoomGroup::open(g, groupId, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(g->subRooms().GetSize(), 1);
    g->close();
}

// The area of a recorded hatch: outer loop less the loops inside it.
double hatchArea(const testkit::RecordedPrimitive& hatch) {
    double sum = 0.0;
    const auto& p = hatch.points;
    for (size_t i = 0; i < p.size(); ++i) {
        const KvGePoint3d& a = p[i];
        const KvGePoint3d& b = p[(i + 1) % p.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return std::abs(sum) / 2.0;
}

TEST_F(RoomGroupPlanTest, MemberRoomsAreHatchedWithoutTheirDeductions) {
    auto* room = new ZevaDbAreaRoom;
    room->setProfile(qnttest::boxProfile(0, 0, 4, 3));
    QzArray<JnDbAreaRoomData::SubAreaData> subs;
    JnDbAreaRoomData::SubAreaData sub;
    sub.sign = '-';
    sub.accountability = 100;
    sub.profile = qnttest::boxProfile(1, 1, 1, 1);
    subs.Add(sub);
    room->setSubAreas(subs);
    const KvDbObjectId roomId = add(room);
    addMember(roomId);
    ZevaDbGlobalAreasRecord* record = nullptr;
    ASSERT_EQ(JnDbAreaRoomGroupManager::instance().openGlobalAreasRecord(record, KvDb::kForWrite, db.get()), Korv::eOk);
    record->setGroupHatching(true);
    record->setSelHatchAll(true);
    record->close();
    // No hatch entries: nothing.
    EXPECT_TRUE(drawn().ofKind("hatch").empty());
    QzArray<roomId_XRefHandle> entries;
    roomId_XRefHandle e;
    e.roomId = roomId;
    e.groupId = groupId;
    entries.Add(e);
    JnDbAreaRoomGroupManager::instance().setSelectedRooms(entries);
    auto hatches = drawn().ofKind("hatch");
    ASSERT_EQ(hatches.size(), 1u) << "a full deduction is only cut out";
    EXPECT_EQ(hatches[0].loops, 2) << "the 4 x 3 outline with the 1 x 1 hole: 11";
    ZevaDbAreaRoom* r = nullptr;
    ASSERT_EQ(ZevaDbAreaRoom::open(r, roomId, KvDb::kForWrite), Korv::eOk);
    subs[0].accountability = 50;
    r->setSubAreas(subs);
    r->close();
    hatches = drawn().ofKind("hatch");
    ASSERT_EQ(hatches.size(), 2u);
    EXPECT_NEAR(hatchArea(hatches[1]), 1.0, 1e-9);
}

} // namespace
