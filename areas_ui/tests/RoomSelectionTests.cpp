// Rooms from selected boundary objects (also of external references), the
// refurbishment filter of the room prompt, rooms made automatic at a picked
// interior point, and the picks of group hatching, the group prompt's selection
// and sub-area selections through external references.
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "AreasUiTestSupport.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiRoomModeless.h"
#include "ZevaAreasUi/JnUiRoomPrompt.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupManager.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "kvbase/strings.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbXref.h"
#include "kvui/UiDriver.h"
#include "qelarch/QelDbMembers.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "volumod/Body.h"

namespace {

std::wstring txt(unsigned id) { return zeva::areas::text(id).GetString(); }

std::string hex(const KvDbHandle& handle) {
    wchar_t text[17] = {0};
    EXPECT_TRUE(handle.getIntoAsciiBuffer(text));
    return kv::toUtf8(text);
}
std::string hex(const KvDbObjectId& id) { return hex(id.handle()); }

// Walls 0.2 thick whose inner faces enclose x0..x1, y0..y1, added to `into`.
std::vector<KvDbObjectId> wallsAround(KvDbDatabase* into, double x0, double y0, double x1, double y1) {
    const double t = 0.1;
    const double p[4][4] = {{x0 - t, y0 - t, x1 + t, y0 - t},
                            {x1 + t, y0 - t, x1 + t, y1 + t},
                            {x1 + t, y1 + t, x0 - t, y1 + t},
                            {x0 - t, y1 + t, x0 - t, y0 - t}};
    std::vector<KvDbObjectId> ids;
    for (const auto& w : p) {
        auto* wall = new QelDbWall;
        EXPECT_EQ(wall->set(KvGePoint3d(w[0], w[1], 0), KvGePoint3d(w[2], w[3], 0), 0.2, 2.5), Korv::eOk);
        ids.push_back(testkit::addEntity(into, wall));
    }
    return ids;
}

KvDbObjectId closedPolyline(KvDbDatabase* into, double x0, double y0, double x1, double y1) {
    auto* p = new KvDbPolyline;
    const KvGePoint2d c[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(p->addVertexAt(i, c[i]), Korv::eOk);
    p->setClosed(true);
    return testkit::addEntity(into, p);
}

std::set<KvDbObjectId> wallsOf(const KvDbObjectId& roomId) {
    std::set<KvDbObjectId> out;
    ZevaDbAreaRoom* room = nullptr;
    if (ZevaDbAreaRoom::open(room, roomId, KvDb::kForRead) != Korv::eOk) return out;
    KvArray<KvDbObjectId> walls;
    room->getRoomWalls(walls);
    room->close();
    for (int i = 0; i < walls.length(); ++i) out.insert(walls[i]);
    return out;
}

class RoomSelectionTest : public areastest::AreasHostTest {
protected:
    void SetUp() override {
        AreasHostTest::SetUp();
        setNextRoomNumber(L"R1.01");
    }
    static kvcore::InputQueue& input() { return kvcore::InputQueue::instance(); }

    std::vector<KvDbObjectId> roomIds() {
        KvArray<KvDbObjectId> ids;
        QzDbCacheManager::instance().getObjectsOfType(ZevaDbAreaRoom::desc(), true, false, false, false, false, ids);
        std::vector<KvDbObjectId> out;
        for (int i = 0; i < ids.length(); ++i)
            if (!ids[i].isErased()) out.push_back(ids[i]);
        return out;
    }
    int entityCount() {
        KvDbBlockTableRecord* ms = nullptr;
        if (kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return -1;
        const KvDbObjectIdArray ids = ms->entityIds();
        ms->close();
        int n = 0;
        for (int i = 0; i < ids.length(); ++i) n += ids[i].isErased() ? 0 : 1;
        return n;
    }
    // Whether text `id` was written since the last mark.
    bool saw(unsigned id) { return transcript().find(txt(id), mMark) != std::wstring::npos; }
    void markTranscript() { mMark = transcript().size(); }
    size_t mMark = 0;

    // A drawing "C:\part.dwg" filled by `fill`, attached and inserted at (x, y),
    // turned by `rotation` about its origin.
    template <class Fill>
    void attachPart(Fill fill, double x, double y = 0, double rotation = 0) {
        {
            KvDbDatabase part(true, true);
            ASSERT_EQ(part.setInsunits(6), Korv::eOk);
            fill(&part);
            ASSERT_EQ(part.saveAs(L"C:\\part.dwg"), Korv::eOk);
        }
        ASSERT_EQ(kvdbAttachXref(db, L"C:\\part.dwg", L"PART", partBlock), Korv::eOk);
        auto* reference = new KvDbBlockReference({x, y, 0}, partBlock);
        ASSERT_EQ(reference->setRotation(rotation), Korv::eOk);
        insert = testkit::addEntity(db, reference);
        // The reference lists as a drawing opened with its references has them.
        ZevaDbApp::updateXRefsData();
    }
    // The object of the attached drawing with the handle `handle`.
    KvDbObjectId inPart(const KvDbHandle& handle) {
        KvDbBlockTableRecord* block = nullptr;
        if (kvdbOpenObject(block, partBlock, KvDb::kForRead) != Korv::eOk) return KvDbObjectId();
        KvDbDatabase* part = block->xrefDatabase();
        block->close();
        KvDbObjectId id;
        if (part == nullptr || part->getKvDbObjectId(id, false, handle) != Korv::eOk) return KvDbObjectId();
        return id;
    }
    // Presses the select button of the prompt's palette; outside a command the text it sends
    // waits for the host's next idle: it is handed over as that would.
    void pressPaletteSelect(JnUiRoomPrompt& prompt) {
        JnUiRoomModeless* palette = prompt.palette();
        ASSERT_NE(palette, nullptr);
        kvui::DialogDriver d(palette->GetSafeHwnd(), kvui::UiDriver::instance());
        d.click(1176);
        std::vector<std::wstring> sent;
        KvApDocManager::instance().runPendingCommandText([&](const std::wstring& line, bool) { sent.push_back(line); });
        ASSERT_EQ(sent, std::vector<std::wstring>{txt(2003)});
        input().type(sent[0]);
    }
    void setRefurbishmentFilter(bool ignoreDemolished) {
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        vars->setConsiderRFBToContour(true);
        vars->setIgnoreDemolishedToContour(ignoreDemolished);
        vars->close();
    }

    KvDbObjectId partBlock, insert;
};

TEST_F(RoomSelectionTest, SelectedWallsEncloseOneRoomThatNamesThem) {
    const std::vector<KvDbObjectId> box = wallsAround(db, 0, 0, 4, 3);
    run("ZEVA_AREA_ROOM\nAuswahl\n@select class:QelDbWall\n");
    const auto found = rooms();
    ASSERT_EQ(found.size(), 1u) << kv::toUtf8(transcript());
    EXPECT_NEAR(found[0].unfinishedArea, 12.0, 1e-6);
    EXPECT_EQ(found[0].number, L"R1.01");
    EXPECT_EQ(wallsOf(roomIds()[0]), std::set<KvDbObjectId>(box.begin(), box.end()));
    EXPECT_EQ(nextRoomNumber(), L"R1.02") << "the selection ended the prompt, which saved the stepped number";
}

TEST_F(RoomSelectionTest, TwoEnclosedSpacesGiveTwoRooms) {
    (void)wallsAround(db, 0, 0, 4, 3);
    (void)wallsAround(db, 5, 0, 8, 3);
    run("ZEVA_AREA_ROOM\nAuswahl\n@select class:QelDbWall\n");
    std::vector<double> areas;
    for (const auto& r : rooms()) areas.push_back(r.unfinishedArea);
    std::sort(areas.begin(), areas.end());
    ASSERT_EQ(areas.size(), 2u) << kv::toUtf8(transcript());
    EXPECT_NEAR(areas[0], 9.0, 1e-6);
    EXPECT_NEAR(areas[1], 12.0, 1e-6);
}

TEST_F(RoomSelectionTest, LinesOfThe2dBoundarySetEncloseARoom) {
    const double corners[5][2] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0}};
    for (int i = 0; i < 4; ++i)
        (void)testkit::addEntity(db, new KvDbLine(KvGePoint3d(corners[i][0], corners[i][1], 0),
                                                  KvGePoint3d(corners[i + 1][0], corners[i + 1][1], 0)));
    run("ZEVA_AREA_ROOM\nBegrenzungssatz\n2D-Objekte\nAuswahl\n@select class:KvDbLine\n");
    const auto found = rooms();
    ASSERT_EQ(found.size(), 1u) << kv::toUtf8(transcript());
    EXPECT_NEAR(found[0].unfinishedArea, 12.0, 1e-6);
}

TEST_F(RoomSelectionTest, WallsOfAReferenceGiveARoomWhoseSegmentsNameTheReference) {
    std::vector<KvDbHandle> partWalls;
    attachPart(
        [&](KvDbDatabase* part) {
            for (const KvDbObjectId& id : wallsAround(part, 0, 0, 4, 3)) partWalls.push_back(id.handle());
        },
        100);
    const int before = entityCount();
    run("ZEVA_AREA_ROOM\nAuswahl\n@select class:QelDbWall\n");
    const std::vector<KvDbObjectId> ids = roomIds();
    ASSERT_EQ(ids.size(), 1u) << kv::toUtf8(transcript());
    EXPECT_EQ(entityCount(), before + 1) << "the room only: the copies are erased";
    std::set<KvDbObjectId> expected;
    for (const KvDbHandle& h : partWalls) expected.insert(inPart(h));
    EXPECT_EQ(wallsOf(ids[0]), expected) << "the walls of the attached drawing, not their copies";

    ZevaDbAreaRoom* room = nullptr;
    ASSERT_EQ(ZevaDbAreaRoom::open(room, ids[0], KvDb::kForRead), Korv::eOk);
    KvGePoint2d lo, hi;
    room->profile().getExtents(lo, hi);
    EXPECT_NEAR(lo.x, 100, 1e-6);
    EXPECT_NEAR(hi.x, 104, 1e-6);
    EXPECT_NEAR(room->unfinishedArea(), 12.0, 1e-6);
    QzArray<KvDbHandle> references;
    room->getWallsXRefHandles(references);
    ASSERT_EQ(references.GetSize(), 4);
    for (INT_PTR i = 0; i < references.GetSize(); ++i) EXPECT_EQ(references[i], insert.handle());
    const QelGeRing* ring = room->profile().ringAt(0);
    ASSERT_NE(ring, nullptr);
    int named = 0;
    for (int s = 0; s < ring->numSegments(); ++s) {
        const auto* segment = dynamic_cast<const ZevaGeSegment2d*>(ring->segmentAt(s));
        if (segment == nullptr || segment->crtId().isNull()) continue;
        ++named;
        EXPECT_EQ(expected.count(segment->crtId()), 1u);
        EXPECT_EQ(segment->xRefHandle(), insert.handle());
        EXPECT_EQ(segment->handle(), segment->crtId().handle());
    }
    EXPECT_EQ(named, 4);
    room->close();
}

TEST_F(RoomSelectionTest, SelectionsThatBoundNoRoomAreReportedAndAskedAgain) {
    const std::vector<KvDbObjectId> box = wallsAround(db, 0, 0, 4, 3);
    auto* beam = new QelsDbMember;
    ASSERT_EQ(beam->set(KvGePoint3d(10, 0, 2), KvGePoint3d(14, 0, 2), QelsDbMember::kBeam), Korv::eOk);
    ASSERT_EQ(beam->setSection(0.3, 0.3), Korv::eOk);
    const KvDbObjectId beamId = testkit::addEntity(db, beam);
    const struct {
        const char* what;
        std::string selection;
        unsigned message;
        unsigned refusal; // the selection is refused with it: the script ends at its line
    } cases[] = {{"one wall encloses nothing", "h:" + hex(box[0]), 4004, 4004},
                 {"a beam bounds no room", "h:" + hex(beamId), 4047, 4005},
                 {"nothing usable is left", "h:" + hex(beamId), 4005, 4005}};
    for (const auto& c : cases) {
        markTranscript();
        std::wstring said;
        EXPECT_TRUE(runRefusedAnswer("ZEVA_AREA_ROOM\nAuswahl\n@select " + c.selection + "\n^C\n\n", 3,
                                     L"ZEVA_AREA_ROOM", txt(c.refusal), &said))
            << c.what << ": " << kv::toUtf8(said);
        EXPECT_TRUE(saw(c.message)) << c.what << ": " << kv::toUtf8(transcript());
        EXPECT_TRUE(rooms().empty()) << c.what;
    }
}

TEST_F(RoomSelectionTest, TheRefurbishmentFilterRefusesObjectsAndLeavesTheDrawingAlone) {
    testkit::RefurbishDouble refurbish;
    testkit::AttachedService<ZevaIfRefurbish> attached(L"ZevaDbVarsRenovation", &refurbish);
    const KvDbObjectId outline = closedPolyline(db, 30, 0, 35, 4);
    const std::vector<KvDbObjectId> box = wallsAround(db, 0, 0, 4, 3);
    // State 1 classifies as demolished (0), state 2 as new (2).
    const struct {
        bool ignoreDemolished;
        unsigned short state;
        unsigned message;
    } cases[] = {{true, 1, 4043}, {false, 2, 4044}};
    const int before = entityCount();
    for (const auto& c : cases) {
        setRefurbishmentFilter(c.ignoreDemolished);
        refurbish.states[outline] = c.state;
        for (const KvDbObjectId& w : box) refurbish.states[w] = c.state;
        markTranscript();
        // The outline is refused, and so are the walls, which leave nothing to bound a room:
        // each script ends at its answer's line.
        std::wstring said;
        EXPECT_TRUE(runRefusedAnswer("ZEVA_AREA_ROOM\nObjekt\n@pick h:" + hex(outline) + " @ 30,2,0\n^C\n\n", 3,
                                     L"ZEVA_AREA_ROOM", txt(c.message), &said))
            << kv::toUtf8(said);
        EXPECT_TRUE(runRefusedAnswer("ZEVA_AREA_ROOM\nAuswahl\n@select class:QelDbWall\n^C\n\n", 3, L"ZEVA_AREA_ROOM",
                                     txt(4005), &said))
            << kv::toUtf8(said);
        EXPECT_TRUE(saw(c.message)) << kv::toUtf8(transcript());
        EXPECT_TRUE(saw(4005)) << "the refused walls leave nothing to bound a room";
        EXPECT_TRUE(rooms().empty());
        EXPECT_EQ(entityCount(), before);
    }
}

TEST_F(RoomSelectionTest, ThePalettesSelectButtonReachesTheSelectionKeyword) {
    (void)wallsAround(db, 0, 0, 4, 3);
    JnUiRoomPrompt prompt;
    ASSERT_NO_FATAL_FAILURE(pressPaletteSelect(prompt));
    input().selectClass(L"QelDbWall");
    EXPECT_EQ(prompt.doPrompt(), JnUiRoomPrompt::kDone);
    ASSERT_EQ(rooms().size(), 1u) << kv::toUtf8(transcript());
    EXPECT_NEAR(rooms()[0].unfinishedArea, 12.0, 1e-6);
    EXPECT_EQ(prompt.undoGroups().size(), 1u);
}

// A modeler that refuses every boolean and query while it lives.
struct FailingModeler {
    explicit FailingModeler(bool on) {
        if (!on) return;
        Volumod::testing::failNextBooleans(1 << 24);
        Volumod::testing::failNextQueries(1 << 24);
    }
    ~FailingModeler() {
        Volumod::testing::failNextBooleans(0);
        Volumod::testing::failNextQueries(0);
    }
    FailingModeler(const FailingModeler&) = delete;
    FailingModeler& operator=(const FailingModeler&) = delete;
};

// The renovation service is asked for on every selection: one an earlier selection found and
// that went since (its module unloaded) is not called again. Each row selects with the modeler
// working or refusing every boolean and query; walls bound a room or a sub-area by their faces,
// which need neither, so both rows give the same figures:
// - the palette's select button on walls whose inner faces enclose 4 x 3: a room of 12.00;
// - the room sheet's sub-area button on walls whose inner faces enclose 1 x 1 inside the first
//   room: a sub-area between their outer faces, 0.2 further out, (1 + 2 * 0.2)^2 = 1.96.
TEST_F(RoomSelectionTest, SelectionsAfterTheRenovationServiceWentMakeTheirRoomAndSubArea) {
    setRefurbishmentFilter(false);
    (void)wallsAround(db, 0, 0, 4, 3);
    {
        auto refurbish = std::make_unique<testkit::RefurbishDouble>();
        testkit::AttachedService<ZevaIfRefurbish> attached(L"ZevaDbVarsRenovation", refurbish.get());
        run("ZEVA_AREA_ROOM\nAuswahl\n@select class:QelDbWall\n");
    }
    const std::vector<KvDbObjectId> first = roomIds();
    ASSERT_EQ(first.size(), 1u) << kv::toUtf8(transcript());
    const struct {
        const char* what;
        bool failing;
        double x; // where the row's room and sub-area lie
    } rows[] = {{"modeler working", false, 0}, {"modeler failing", true, 2}};
    for (size_t row = 0; row < std::size(rows); ++row) {
        const auto& r = rows[row];
        SCOPED_TRACE(r.what);
        const double x0 = 10 * (row + 1);
        const std::vector<KvDbObjectId> box = wallsAround(db, x0, 0, x0 + 4, 3);
        const std::vector<KvDbObjectId> inner = wallsAround(db, r.x + 0.5, 0.5, r.x + 1.5, 1.5);
        const FailingModeler modeler(r.failing);

        JnUiRoomPrompt prompt;
        ASSERT_NO_FATAL_FAILURE(pressPaletteSelect(prompt));
        input().select(box);
        EXPECT_EQ(prompt.doPrompt(), JnUiRoomPrompt::kDone);
        const std::vector<KvDbObjectId> ids = roomIds();
        ASSERT_EQ(ids.size(), row + 2) << kv::toUtf8(transcript());
        EXPECT_EQ(wallsOf(ids.back()), std::set<KvDbObjectId>(box.begin(), box.end()));

        std::string walls;
        for (const KvDbObjectId& w : inner) walls += (walls.empty() ? "h:" : ",h:") + hex(w);
        run("@pickfirst h:" + hex(first[0]) + "\n@dialog ZevaAreasUi:11070 { page 2; click 1301; ok }\n" +
            "ZEVA_MODIFY\n@select " + walls + "\n\n");
        ZevaDbAreaRoom* room = nullptr;
        ASSERT_EQ(ZevaDbAreaRoom::open(room, first[0], KvDb::kForRead), Korv::eOk);
        const QzArray<ZevaDbAreaRoom::SubAreaData> subAreas = room->subAreas();
        room->close();
        ASSERT_EQ(subAreas.GetSize(), static_cast<INT_PTR>(row + 1)) << kv::toUtf8(transcript());
        const QelGeProfile& made = subAreas[subAreas.GetSize() - 1].profile;
        EXPECT_NEAR(made.area(), 1.96, 1e-6);
        KvGePoint2d lo, hi;
        made.getExtents(lo, hi);
        EXPECT_NEAR(lo.x, r.x + 0.3, 1e-6);
        EXPECT_NEAR(lo.y, 0.3, 1e-6);
        EXPECT_NEAR(hi.x, r.x + 1.7, 1e-6);
        EXPECT_NEAR(hi.y, 1.7, 1e-6);
    }
    for (const KvDbObjectId& id : roomIds()) {
        ZevaDbAreaRoom* room = nullptr;
        ASSERT_EQ(ZevaDbAreaRoom::open(room, id, KvDb::kForRead), Korv::eOk);
        EXPECT_NEAR(room->unfinishedArea(), 12.0, 1e-6);
        room->close();
    }
}

TEST_F(RoomSelectionTest, AClosedPolylineOfAGoneReferenceMakesNoRoom) {
    KvDbHandle outline;
    attachPart([&](KvDbDatabase* part) { outline = closedPolyline(part, 0, 0, 5, 4).handle(); }, 100);
    const KvDbObjectId picked = inPart(outline);
    ASSERT_FALSE(picked.isNull());
    const struct {
        const char* what;
        bool unload;
    } cases[] = {{"an erased reference", false}, {"an unloaded reference", true}};
    for (const auto& c : cases) {
        if (c.unload) {
            KvDbObjectIdArray blocks;
            blocks.append(partBlock);
            ASSERT_EQ(kvdbUnloadXrefs(db, blocks), Korv::eOk);
        } else {
            KvDbEntity* e = nullptr;
            ASSERT_EQ(kvdbOpenObject(e, insert, KvDb::kForWrite), Korv::eOk);
            ASSERT_EQ(e->erase(), Korv::eOk);
            e->close();
        }
        ZevaDbApp::updateXRefsData();
        const int before = entityCount();
        markTranscript();
        JnUiRoomPrompt prompt;
        input().pickNested(picked, {insert}, 2, KvGePoint3d(100, 0, 0));
        input().escape();
        EXPECT_EQ(prompt.onPickObject(nullptr), JnUiRoomPrompt::kAgain) << c.what;
        EXPECT_TRUE(rooms().empty()) << c.what;
        EXPECT_EQ(entityCount(), before) << c.what;
        if (!c.unload) {
            EXPECT_TRUE(saw(4002)) << c.what << ": " << kv::toUtf8(transcript());
        }
    }
}

// ---- associativity at a picked interior point ----

class InteriorPointTest : public RoomSelectionTest {
protected:
    void SetUp() override {
        RoomSelectionTest::SetUp();
        (void)wallsAround(db, 0, 0, 4, 3);
        // Manual rooms: a drawn square inside the walls, a drawn outline far from any.
        run("ZEVA_AREA_ROOM\nZeichnen\n1,1\n2,1\n2,2\n1,2\nSchlie\xC3\x9F"
            "en\nZeichnen\n20,0\n26,0\n26,4\n20,4\nSchlie\xC3\x9F"
            "en\n\n");
        const std::vector<KvDbObjectId> ids = roomIds();
        ASSERT_EQ(ids.size(), 2u) << kv::toUtf8(transcript());
        for (const KvDbObjectId& id : ids) {
            ZevaDbAreaRoom* room = nullptr;
            ASSERT_EQ(ZevaDbAreaRoom::open(room, id, KvDb::kForRead), Korv::eOk);
            ASSERT_FALSE(room->getIsAutomatic());
            (room->unfinishedArea() < 2 ? inside : outside) = id;
            room->close();
        }
    }
    std::string converting(const KvDbObjectId& room, const std::string& answers) {
        return "ZEVA_AREA_ROOM_ASSOCIATIVITY\nAutomatisch\nInnenpunkt\n@pick h:" + hex(room) + "\n" + answers;
    }
    void convert(const KvDbObjectId& room, const std::string& answers) {
        markTranscript();
        run(converting(room, answers));
    }
    // The run that converts `room` ends at `line` with the message `id`.
    void convertRefused(const KvDbObjectId& room, const std::string& answers, int line, unsigned id) {
        markTranscript();
        std::wstring said;
        EXPECT_TRUE(runRefusedAnswer(converting(room, answers), line, L"ZEVA_AREA_ROOM_ASSOCIATIVITY", txt(id), &said))
            << kv::toUtf8(said);
    }
    struct State {
        bool automatic = false;
        double area = 0;
        KvGePoint2d insertPoint, start;
        KvGeVector2d offset;
    };
    State state(const KvDbObjectId& id) {
        State s;
        ZevaDbAreaRoom* room = nullptr;
        EXPECT_EQ(ZevaDbAreaRoom::open(room, id, KvDb::kForRead), Korv::eOk);
        if (room == nullptr) return s;
        s = {room->getIsAutomatic(), room->unfinishedArea(), room->insertPoint(), room->startPoint(),
             room->positionOffset()};
        room->close();
        return s;
    }
    KvDbObjectId inside, outside;
};

TEST_F(InteriorPointTest, AManualRoomFollowsTheWallsAroundThePickedPoint) {
    convert(inside, "3,2\n^C\n");
    EXPECT_TRUE(saw(1048)) << kv::toUtf8(transcript());
    const State s = state(inside);
    EXPECT_TRUE(s.automatic);
    EXPECT_NEAR(s.area, 12.0, 1e-6);
    EXPECT_TRUE(s.insertPoint.isEqualTo(KvGePoint2d(3, 2)));

    // The room is automatic already: the pick is refused (asked again), a script's ends there.
    convertRefused(inside, "^C\n", 4, 4050);
    EXPECT_TRUE(saw(4050));
}

// No boundary around the point: said, the room left as it was, the next room asked for; a
// script's point ends the run at its line (before, it went on and ended with status 0). Without
// automatic stamps the stamp point is not asked for such a point: the run ends at the point's
// line, not at the line after it that would have answered the stamp prompt.
TEST_F(InteriorPointTest, APointOutsideEveryBoundaryChangesNothing) {
    for (const bool automaticStamp : {true, false}) {
        ASSERT_EQ(JnDbAreaRoomManager::instance().setAutomaticStamp(automaticStamp), Korv::eOk);
        const State before = state(outside);
        convertRefused(outside, "23,2\n24,3\n^C\n", 5, 4001);
        EXPECT_TRUE(saw(4001)) << automaticStamp << ": " << kv::toUtf8(transcript());
        EXPECT_FALSE(saw(1048)) << automaticStamp;
        EXPECT_FALSE(saw(1021)) << automaticStamp << ": the stamp point was asked for";
        const State after = state(outside);
        EXPECT_FALSE(after.automatic) << automaticStamp;
        EXPECT_NEAR(after.area, 24.0, 1e-6) << automaticStamp;
        EXPECT_TRUE(after.insertPoint.isEqualTo(before.insertPoint)) << automaticStamp;
        EXPECT_TRUE(after.offset.isEqualTo(before.offset)) << automaticStamp;
    }
}

TEST_F(InteriorPointTest, WithoutAutomaticStampsTheStampPointGivesTheOffset) {
    ASSERT_EQ(JnDbAreaRoomManager::instance().setAutomaticStamp(false), Korv::eOk);
    const struct {
        const char* what;
        std::string stamp;
        bool given;
    } cases[] = {{"a stamp point", "3.5,2.5\n", true}, {"a cancelled stamp point", "^C\n", false}};
    for (const auto& c : cases) {
        convert(inside, "3,2\n" + c.stamp + "^C\n");
        const State s = state(inside);
        EXPECT_TRUE(s.automatic) << c.what << ": " << kv::toUtf8(transcript());
        EXPECT_TRUE(s.insertPoint.isEqualTo(KvGePoint2d(3, 2))) << c.what;
        const KvGeVector2d expected = c.given ? KvGeVector2d(3.5 - s.start.x, 2.5 - s.start.y) : KvGeVector2d(0, 0);
        EXPECT_NEAR(s.offset.x, expected.x, 1e-9) << c.what;
        EXPECT_NEAR(s.offset.y, expected.y, 1e-9) << c.what;
        // Back to manual for the next case.
        run("ZEVA_AREA_ROOM_ASSOCIATIVITY\nManuell\n@select h:" + hex(inside) + "\n");
    }
}

// ---- picks through external references ----

TEST_F(RoomSelectionTest, AHatchedGroupOfAReferenceIsRecordedWithItsReference) {
    KvDbHandle groupHandle;
    attachPart([&](KvDbDatabase* part) { groupHandle = testkit::addEntity(part, new ZevaDbRoomGroup).handle(); }, 50);
    const KvDbObjectId group = inPart(groupHandle);
    run("ZEVA_ROOM_GROUP_HATCH\n@pick h:" + hex(groupHandle) + " in h:" + hex(insert) + " @ 50,0,0\n");
    JnDbAreaRoomGroupManager& groups = JnDbAreaRoomGroupManager::instance();
    bool hatching = false;
    ASSERT_EQ(groups.getGroupHatching(hatching), Korv::eOk);
    EXPECT_TRUE(hatching) << kv::toUtf8(transcript());
    QzArray<KvDbObjectId> ids;
    ASSERT_EQ(groups.getSelHatchGroups(ids), Korv::eOk);
    ASSERT_EQ(ids.GetSize(), 1);
    EXPECT_EQ(ids[0], group);
    QzArray<KvDbHandle> references;
    QzArray<QzArray<KvDbHandle>> paths;
    ASSERT_EQ(groups.getSelHatchGroupsXRefPath(references, paths), Korv::eOk);
    ASSERT_EQ(references.GetSize(), 1);
    EXPECT_EQ(references[0], insert.handle());
    ASSERT_EQ(paths.GetSize(), 1);
    EXPECT_EQ(paths[0].GetSize(), 0);
}

TEST_F(RoomSelectionTest, TheGroupSelectionTakesARoomOfAReferenceWithItsReference) {
    KvDbHandle roomHandle;
    attachPart([&](KvDbDatabase* part) { roomHandle = testkit::addEntity(part, new ZevaDbAreaRoom).handle(); }, 50);
    const KvDbObjectId room = inPart(roomHandle);
    run("ZEVA_AREA_GROUP\nAuswahl\n@pick h:" + hex(roomHandle) + " in h:" + hex(insert) + " @ 50,0,0\n55,5\n");
    KvArray<KvDbObjectId> ids;
    QzDbCacheManager::instance().getObjectsOfType(ZevaDbRoomGroup::desc(), true, false, false, false, false, ids);
    ASSERT_EQ(ids.length(), 1) << kv::toUtf8(transcript());
    ZevaDbRoomGroup* group = nullptr;
    ASSERT_EQ(ZevaDbRoomGroup::open(group, ids[0], KvDb::kForRead), Korv::eOk);
    const QzArray<JnDbAreaRoomGroupData::SubRoom> members = group->subRooms();
    group->close();
    ASSERT_EQ(members.GetSize(), 1);
    EXPECT_EQ(members[0].roomId, room);
    EXPECT_EQ(members[0].xrefHandle, insert.handle());
    EXPECT_EQ(members[0].xrefId, partBlock);
    EXPECT_EQ(members[0].refPath.GetSize(), 0);
}

TEST_F(RoomSelectionTest, SubAreasFromWallsOfAReferenceNameTheWallsAndTheReference) {
    const KvDbObjectId roomId = roomIn4x3();
    ASSERT_FALSE(roomId.isNull());
    std::vector<KvDbHandle> partWalls;
    // Walls around 1.00 × 1.50 in the attached drawing (outer faces x 0.3..1.7,
    // y 0.3..2.2), which the reference turns by 90° and moves to (3.5, 0.8): their
    // outer faces then lie around x 1.3..3.2, y 1.1..2.5, inside the room.
    attachPart(
        [&](KvDbDatabase* part) {
            for (const KvDbObjectId& id : wallsAround(part, 0.5, 0.5, 1.5, 2.0)) partWalls.push_back(id.handle());
        },
        3.5, 0.8, std::acos(0.0));
    JnUiAreasDialogManager& manager = JnUiAreasDialogManager::instance();
    manager.workingSubAreas.RemoveAll();
    ZevaDbAreaRoom* room = nullptr;
    ASSERT_EQ(ZevaDbAreaRoom::open(room, roomId, KvDb::kForRead), Korv::eOk);
    manager.setEditedRoom(room);
    manager.initSubAreaCounters(QzArray<JnDbAreaRoomData::SubAreaData>());
    manager.saveSubAreaBoundarySet(0);
    const int before = entityCount();
    // One selection of every wall: the room's own and those seen through the reference.
    kvcore::InputItem selection;
    selection.kind = kvcore::InputItem::kSelection;
    selection.classes.push_back(L"QelDbWall");
    input().push(selection);
    manager.defineSubAreas(QzArray<JnDbAreaRoomData::SubAreaData>(), false);
    if (manager.editedRoom() != nullptr) manager.editedRoom()->close();
    manager.setEditedRoom(nullptr);
    const QzArray<JnDbAreaRoomData::SubAreaData> records = manager.workingSubAreas;
    manager.workingSubAreas.RemoveAll();
    EXPECT_EQ(entityCount(), before) << "the copies are gone";
    const JnDbAreaRoomData::SubAreaData* fromPart = nullptr;
    for (INT_PTR i = 0; i < records.GetSize(); ++i)
        if (records[i].xRefHandles.GetSize() > 0 && records[i].xRefHandles[0] == insert.handle())
            fromPart = &records[i];
    ASSERT_NE(fromPart, nullptr) << kv::toUtf8(transcript());
    std::set<KvDbObjectId> expected, named;
    for (const KvDbHandle& h : partWalls) expected.insert(inPart(h));
    for (int i = 0; i < fromPart->ids.length(); ++i) named.insert(fromPart->ids[i]);
    EXPECT_EQ(named, expected);
    for (int i = 0; i < fromPart->xRefIds.length(); ++i) EXPECT_EQ(fromPart->xRefIds[i], partBlock);
    EXPECT_NEAR(fromPart->profile.area(), 1.4 * 1.9, 1e-6) << "the outer faces of the referenced walls";
    KvGePoint2d lo, hi;
    fromPart->profile.getExtents(lo, hi);
    EXPECT_NEAR(lo.x, 1.3, 1e-6);
    EXPECT_NEAR(lo.y, 1.1, 1e-6);
    EXPECT_NEAR(hi.x, 3.2, 1e-6);
    EXPECT_NEAR(hi.y, 2.5, 1e-6) << "where the reference shows the walls";
}

} // namespace
