// Sub-areas defined in the drawing for the room sheet: the name counters from
// existing names, the prompt with its boundary set, sub-areas from selected
// objects and picked curves, drawn outlines and slab holes.
#include <cmath>

#include <gtest/gtest.h>

#include "AreasUiTestSupport.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "kvbase/strings.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdDisplay.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbEntities.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

namespace subareatest {

using SubAreaData = JnDbAreaRoomData::SubAreaData;

std::wstring txt(unsigned id) { return zeva::areas::text(id).GetString(); }

QelGeRing rectangle(double x0, double y0, double x1, double y1, bool clockwise = false) {
    KvArray<KvGePoint2d> corners;
    corners.append(KvGePoint2d(x0, y0));
    corners.append(KvGePoint2d(x1, y0));
    corners.append(KvGePoint2d(x1, y1));
    corners.append(KvGePoint2d(x0, y1));
    QelGeRing ring(corners);
    if (clockwise) ring.reverse();
    return ring;
}

class SubAreaDefinitionTest : public areastest::AreasHostTest {
protected:
    void SetUp() override {
        AreasHostTest::SetUp();
        roomId = roomIn4x3();
        ASSERT_FALSE(roomId.isNull());
        JnUiAreasDialogManager& m = manager();
        m.workingSubAreas.RemoveAll();
        ZevaDbAreaRoom* room = nullptr;
        ASSERT_EQ(ZevaDbAreaRoom::open(room, roomId, KvDb::kForRead), Korv::eOk);
        m.setEditedRoom(room);
        m.initSubAreaCounters(QzArray<SubAreaData>());
        m.saveSubAreaBoundarySet(0);
    }
    void TearDown() override {
        JnUiAreasDialogManager& m = manager();
        if (m.editedRoom() != nullptr) m.editedRoom()->close();
        m.setEditedRoom(nullptr);
        m.workingSubAreas.RemoveAll();
        AreasHostTest::TearDown();
    }
    static JnUiAreasDialogManager& manager() { return JnUiAreasDialogManager::instance(); }
    static kvcore::InputQueue& input() { return kvcore::InputQueue::instance(); }
    // The keyword a user types for text `id`.
    static std::wstring keyword(unsigned id) { return QzUiUtils::formatStr4QelUiPr(zeva::areas::text(id)).GetString(); }

    void define() { manager().defineSubAreas(QzArray<SubAreaData>(), false); }
    const QzArray<SubAreaData>& results() { return manager().workingSubAreas; }

    int countOf(KvRxClass* type) {
        KvArray<KvDbObjectId> ids;
        QzDbCacheManager::instance().getObjectsOfType(type, true, false, false, false, false, ids);
        int n = 0;
        for (int i = 0; i < ids.length(); ++i) n += ids[i].isErased() ? 0 : 1;
        return n;
    }
    KvDbObjectId closedPolyline(double x0, double y0, double x1, double y1) {
        auto* p = new KvDbPolyline;
        const KvGePoint2d c[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(p->addVertexAt(i, c[i]), Korv::eOk);
        p->setClosed(true);
        return testkit::addEntity(db, p);
    }
    // A slab 10 x 8 with one hole at x 4..6, y 3..5 stored clockwise.
    KvDbObjectId slabWithHole() {
        QelGeProfile outline;
        EXPECT_EQ(outline.appendRing(rectangle(0, 0, 10, 8)), Korv::eOk);
        EXPECT_EQ(outline.appendRing(rectangle(4, 3, 6, 5, true)), Korv::eOk);
        auto* slab = new QelDbSlab;
        EXPECT_EQ(slab->setOutline(outline), Korv::eOk);
        return testkit::addEntity(db, slab);
    }
    KvDbObjectId member(const KvGePoint3d& from, const KvGePoint3d& to, int type) {
        auto* m = new QelsDbMember;
        EXPECT_EQ(m->set(from, to, type), Korv::eOk);
        EXPECT_EQ(m->setSection(0.3, 0.3), Korv::eOk);
        return testkit::addEntity(db, m);
    }
    // A saddle roof over the 4 x 3 room: eaves at y -0.5 and 3.5 at plate height 0.5,
    // slopes of 45 degrees, gables at both x ends, the ridge 2.5 high at y 1.5. Its
    // 2 m line bounds y 1..2, its 1 m line y 0..3.
    KvDbObjectId saddleRoof() {
        auto* roof = new QelDbRoof;
        QelRoofEdge slope, gable;
        slope.slope = 0.7853981633974483;
        gable.gable = true;
        gable.slope = slope.slope;
        EXPECT_EQ(roof->set({{-0.5, -0.5}, {4.5, -0.5}, {4.5, 3.5}, {-0.5, 3.5}}, {slope, gable, slope, gable}, 0.5),
                  Korv::eOk);
        return testkit::addEntity(db, roof);
    }
    bool roomHeldForRead() {
        ZevaDbAreaRoom* room = manager().editedRoom();
        return room != nullptr && room->objectId() == roomId && room->isReadEnabled();
    }

    KvDbObjectId roomId;
};

TEST_F(SubAreaDefinitionTest, NameCountersContinueTheNumbersOfTheirOwnPrefix) {
    struct Case {
        std::vector<std::wstring> names;
        int polyline, slabHole, drawn;
    };
    const std::wstring poly = txt(5011), hole = txt(5061), drawn = txt(5014);
    const Case cases[] = {
        {{poly + L" 3", poly + L" 12"}, 13, 1, 1},
        {{poly}, 1, 1, 1},
        {{poly + L" 3a"}, 1, 1, 1},
        {{poly + L"  7  ", hole + L" 2", drawn + L" 0"}, 8, 3, 1},
        {{L"SubArea", L"x " + poly + L" 9"}, 1, 1, 1},
    };
    for (const Case& c : cases) {
        QzArray<SubAreaData> list;
        for (const std::wstring& name : c.names) {
            SubAreaData s;
            s.name = name.c_str();
            list.Add(s);
        }
        manager().initSubAreaCounters(list);
        EXPECT_EQ(manager().polylineCounter, c.polyline) << kv::toUtf8(c.names[0]);
        EXPECT_EQ(manager().slabHoleCounter, c.slabHole) << kv::toUtf8(c.names[0]);
        EXPECT_EQ(manager().drawnOutlineCounter, c.drawn) << kv::toUtf8(c.names[0]);
        EXPECT_EQ(manager().roofRegionCounter, 1);
    }
}

TEST_F(SubAreaDefinitionTest, CancellingTheFirstPromptGivesTheRoomBackReopened) {
    input().escape();
    define();
    EXPECT_EQ(results().GetSize(), 0);
    EXPECT_TRUE(roomHeldForRead());
}

TEST_F(SubAreaDefinitionTest, ADrawnTriangleBecomesASubAreaAndItsPolylineStays) {
    input().type(keyword(2019));
    input().type(L"0,0");
    input().type(L"4,0");
    input().type(L"0,3");
    input().enter(); // closes the outline
    input().enter(); // ends the definition
    define();
    ASSERT_EQ(results().GetSize(), 1) << kv::toUtf8(transcript());
    EXPECT_EQ(std::wstring(results()[0].name.GetString()), txt(5014) + L" 1");
    EXPECT_NEAR(results()[0].unfinishedArea(), 6.0, 1e-9);
    EXPECT_EQ(results()[0].ids.length(), 0);
    EXPECT_EQ(countOf(KvDbPolyline::desc()), 1) << "the drawn polyline stays";
    EXPECT_EQ(manager().drawnOutlineCounter, 2);
    EXPECT_TRUE(roomHeldForRead());
}

TEST_F(SubAreaDefinitionTest, CancelAndUndoWhileDrawingLeaveNoPolylineBehind) {
    // Escape after the second point erases the polyline that joined the drawing.
    input().type(keyword(2019));
    input().type(L"0,0");
    input().type(L"4,0");
    input().escape();
    input().enter();
    define();
    EXPECT_EQ(results().GetSize(), 0);
    EXPECT_EQ(countOf(KvDbPolyline::desc()), 0);
    // Undo right after the second point starts again from the first point.
    input().type(keyword(2019));
    input().type(L"0,0");
    input().type(L"4,0");
    input().type(keyword(2005));
    input().type(L"2,0");
    input().type(L"2,2");
    input().enter();
    input().enter();
    define();
    ASSERT_EQ(results().GetSize(), 1) << kv::toUtf8(transcript());
    EXPECT_NEAR(results()[0].unfinishedArea(), 2.0, 1e-9) << "the triangle (0,0), (2,0), (2,2)";
    EXPECT_EQ(countOf(KvDbPolyline::desc()), 1);
}

TEST_F(SubAreaDefinitionTest, APointAtASlabHoleGivesTheHoleCounterClockwise) {
    const KvDbObjectId slab = slabWithHole();
    manager().slabHoleCounter = 1;
    input().type(keyword(2022));
    input().pick(slab, KvGePoint3d(6.04, 4, 0));
    input().pick(slab, KvGePoint3d(6.06, 4, 0));
    input().escape();
    input().enter();
    define();
    const std::wstring said = transcript();
    ASSERT_EQ(results().GetSize(), 1) << kv::toUtf8(said);
    const SubAreaData& hole = results()[0];
    EXPECT_EQ(std::wstring(hole.name.GetString()), txt(5061) + L" 1");
    EXPECT_EQ(hole.index, 1);
    ASSERT_EQ(hole.profile.numRings(), 1);
    EXPECT_GT(hole.profile.ringAt(0)->area(), 0.0) << "counter-clockwise";
    EXPECT_NEAR(hole.unfinishedArea(), 4.0, 1e-9);
    ASSERT_EQ(hole.ids.length(), 1);
    EXPECT_EQ(hole.ids[0], slab);
    EXPECT_NE(said.find(txt(1123)), std::wstring::npos);
    EXPECT_NE(said.find(txt(1124)), std::wstring::npos) << "the second pick misses the hole by 0.06";
    EXPECT_TRUE(kvcore::displayRecord().highlighted.empty()) << "no highlight is left";
}

TEST_F(SubAreaDefinitionTest, TheBoundarySetKeywordChangesWhatTheSelectionAccepts) {
    const KvDbObjectId outline = closedPolyline(1, 1, 2, 2);
    // From building parts to 2D objects, which take the closed polyline.
    input().type(keyword(2021));
    input().type(keyword(5086));
    input().select({outline});
    define();
    EXPECT_EQ(manager().loadSubAreaBoundarySet(), 1);
    const std::wstring said = transcript();
    EXPECT_NE(said.find(txt(5004) + L" " + txt(5086)), std::wstring::npos) << kv::toUtf8(said);
    ASSERT_EQ(results().GetSize(), 1) << kv::toUtf8(said);
    EXPECT_EQ(std::wstring(results()[0].name.GetString()), txt(5011) + L" 1");
    EXPECT_NEAR(results()[0].unfinishedArea(), 1.0, 1e-9);
    EXPECT_EQ(results()[0].ids.length(), 0) << "a closed element stores no objects";
}

TEST_F(SubAreaDefinitionTest, AStoredBoundarySetOfNoKindAcceptsNothing) {
    const KvDbObjectId outline = closedPolyline(1, 1, 2, 2);
    manager().saveSubAreaBoundarySet(7);
    input().select({outline});
    input().escape();
    define();
    EXPECT_EQ(results().GetSize(), 0);
    const std::wstring said = transcript();
    EXPECT_NE(said.find(txt(5004) + L" \n"), std::wstring::npos) << "an empty mode text";
    EXPECT_NE(said.find(txt(4005)), std::wstring::npos) << kv::toUtf8(said);
}

TEST_F(SubAreaDefinitionTest, AColumnGivesItsSectionAndABeamAboveTheRoomIsDropped) {
    const KvDbObjectId column = member(KvGePoint3d(1, 1, 0), KvGePoint3d(1, 1, 2.5), QelsDbMember::kColumn);
    const KvDbObjectId beam = member(KvGePoint3d(0, 2, 5), KvGePoint3d(4, 2, 5), QelsDbMember::kBeam);
    input().select({column, beam});
    define();
    const std::wstring said = transcript();
    EXPECT_NE(said.find(txt(4026)), std::wstring::npos) << kv::toUtf8(said);
    ASSERT_EQ(results().GetSize(), 1) << kv::toUtf8(said);
    const SubAreaData& s = results()[0];
    EXPECT_EQ(std::wstring(s.name.GetString()), txt(5012) + L" 1");
    ASSERT_EQ(s.ids.length(), 1);
    EXPECT_EQ(s.ids[0], column);
    EXPECT_EQ(s.handles.GetSize(), 1);
    EXPECT_NEAR(s.unfinishedArea(), 0.09, 1e-9);
    EXPECT_EQ(manager().memberType0Counter, 1) << "the dropped beam named nothing";
}

TEST_F(SubAreaDefinitionTest, ASelectionOfOnlySlabsPrintsThatNoSubAreaWasFound) {
    const KvDbObjectId slab = slabWithHole();
    input().select({slab});
    input().escape();
    define();
    EXPECT_EQ(results().GetSize(), 0);
    EXPECT_NE(transcript().find(txt(4004)), std::wstring::npos) << kv::toUtf8(transcript());
}

TEST_F(SubAreaDefinitionTest, AShownSlabHoleIsOutlinedUntilTheAnswerAndTheOutlineGoes) {
    const KvDbObjectId slab = slabWithHole();
    input().type(keyword(2022));
    input().pick(slab, KvGePoint3d(5, 4, 0));
    input().escape();
    input().enter();
    define();
    ASSERT_EQ(results().GetSize(), 1);
    // The room keeps the hole as its sub-area.
    {
        manager().editedRoom()->close();
        manager().setEditedRoom(nullptr);
        ZevaDbAreaRoom* room = nullptr;
        ASSERT_EQ(ZevaDbAreaRoom::open(room, roomId, KvDb::kForWrite), Korv::eOk);
        JnDbAreaRoomData data;
        ASSERT_EQ(JnDbAreaRoomManager::instance().readRoomData(room, data), Korv::eOk);
        data.setSubAreas(results());
        ASSERT_EQ(JnDbAreaRoomManager::instance().writeRoomData(room, data), Korv::eOk);
        room->close();
        ASSERT_EQ(ZevaDbAreaRoom::open(room, roomId, KvDb::kForRead), Korv::eOk);
        manager().setEditedRoom(room);
    }
    // While the prompt waits, the hole's outline is in the drawing.
    int outlinesWhileShown = -1;
    input().setFeeder([&] {
        outlinesWhileShown = countOf(KvDbPolyline::desc());
        input().enter();
        return true;
    });
    manager().showSubArea(2);
    input().setFeeder(nullptr);
    EXPECT_EQ(outlinesWhileShown, 1);
    EXPECT_EQ(countOf(KvDbPolyline::desc()), 0) << "the outline is erased afterwards";
    EXPECT_TRUE(kvcore::displayRecord().highlighted.empty());
    // Past the list nothing is shown and nothing asked.
    manager().showSubArea(3);
}

TEST_F(SubAreaDefinitionTest, APointUnderNoRoofIsReportedAndCancelKeepsEarlierRecords) {
    // A drawn triangle first, then a roof point that finds no roof.
    input().type(keyword(2019));
    input().type(L"0,0");
    input().type(L"4,0");
    input().type(L"0,3");
    input().enter();
    input().type(keyword(2023));
    input().type(L"2,1");
    input().escape();
    input().enter();
    define();
    EXPECT_NE(transcript().find(txt(4018)), std::wstring::npos) << kv::toUtf8(transcript());
    ASSERT_EQ(results().GetSize(), 1) << "cancel takes back only the roof regions";
    EXPECT_EQ(std::wstring(results()[0].name.GetString()), txt(5014) + L" 1");
}

// A script's point at no hole of the picked slab, or under no roof, ends the run at its line
// with the message; before, the next line answered the prompt asked again.
TEST_F(SubAreaDefinitionTest, APointAtNoHoleOrUnderNoRoofEndsAScriptAtItsLine) {
    const KvDbObjectId slab = slabWithHole();
    ASSERT_EQ(KvEdCommandStack::instance().addCommand(L"SUBTEST", L"SUBTEST", L"SUBTEST", 0, [this] { define(); }),
              Korv::eOk);
    const struct {
        std::wstring answers;
        unsigned message;
    } cases[] = {
        {keyword(2022) + L"\n@pick h:" + slab.handle().ascii() + L" @ 6.06,4", 1124},
        {keyword(2023) + L"\n2,1", 4018},
    };
    for (const auto& c : cases) {
        std::wstring said;
        EXPECT_TRUE(
            runRefusedAnswer("SUBTEST\n" + kv::toUtf8(c.answers) + "\n\n\n", 3, L"SUBTEST", txt(c.message), &said))
            << c.message << ": " << kv::toUtf8(said);
        EXPECT_EQ(results().GetSize(), 0);
    }
    (void)KvEdCommandStack::instance().removeGroup(L"SUBTEST");
}

// Roof regions: each point takes the zone of the roof's height lines around it,
// clipped to the room; a point on a line gives none.
TEST_F(SubAreaDefinitionTest, RoofRegionsAreTheZonesOfTheHeightLinesClippedToTheRoom) {
    const KvDbObjectId roof = saddleRoof();
    input().type(keyword(2023));
    for (const wchar_t* point : {L"2,0.5", L"2,1.5", L"2,2.5", L"2,1"}) input().type(point);
    input().enter();
    input().enter();
    define();
    ASSERT_EQ(results().GetSize(), 3) << kv::toUtf8(transcript());
    const struct { double y0, y1, insY; } expected[] = {{0, 1, 0.5}, {1, 2, 1.5}, {2, 3, 2.5}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const SubAreaData& record = results()[i];
        EXPECT_EQ(std::wstring(record.name.GetString()), txt(5054) + L" " + std::to_wstring(i + 1));
        EXPECT_NEAR(std::fabs(record.profile.area()), 4.0, 1e-6) << "x 0..4 of the room, one band of 1 m";
        KvGePoint2d low, high;
        record.profile.getExtents(low, high);
        EXPECT_NEAR(low.y, expected[i].y0, 1e-6);
        EXPECT_NEAR(high.y, expected[i].y1, 1e-6);
        EXPECT_NEAR(record.insPoint.y, expected[i].insY, 1e-9);
        ASSERT_EQ(record.ids.length(), 1);
        EXPECT_EQ(record.ids[0], roof);
    }
}

} // namespace subareatest
