// Building parts and outlines picked for the floor-area sheet: construction
// rows per picked object (members by type, closed polylines, objects inside
// nested references) and gross rows per outer contour with its bounding walls.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "AreasUiTestSupport.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/JnDbAreaFloorData.h"
#include "kvbase/strings.h"
#include "kvcore/KvEdDisplay.h"
#include "kvcore/KvEdInput.h"
#include "kvcore/KvEdSubentHighlight.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbXref.h"
#include "qelarch/QelDbMembers.h"

namespace floorpicktest {

std::wstring txt(unsigned id) { return zeva::areas::text(id).GetString(); }

KvDbPolyline* newRectangle(double x0, double y0, double x1, double y1, bool closed = true) {
    auto* p = new KvDbPolyline;
    const KvGePoint2d c[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(p->addVertexAt(i, c[i]), Korv::eOk);
    p->setClosed(closed);
    return p;
}

class FloorAreaPickTest : public areastest::AreasHostTest {
protected:
    static JnUiAreasDialogManager& manager() { return JnUiAreasDialogManager::instance(); }
    static kvcore::InputQueue& input() { return kvcore::InputQueue::instance(); }
    QzArray<JnDbFloorPlanAreaDwgData> pick(bool window = false) {
        QzArray<JnDbFloorPlanAreaDwgData> records;
        manager().initNameCounters(QzArray<JnDbFloorPlanAreaDwgData>());
        manager().selectFloorAreaObjects(records, window);
        return records;
    }
    QzArray<JnDbFloorPlanAreaDwgData> pickGross() {
        QzArray<JnDbFloorPlanAreaDwgData> records;
        manager().initNameCounters(QzArray<JnDbFloorPlanAreaDwgData>());
        manager().selectGrossFloorContours(records);
        return records;
    }
    KvDbObjectId member(double x, int type) {
        auto* m = new QelsDbMember;
        const bool vertical = type == QelsDbMember::kColumn;
        EXPECT_EQ(m->set(KvGePoint3d(x, 1, 0), vertical ? KvGePoint3d(x, 1, 2.5) : KvGePoint3d(x + 2, 1, 1), type),
                  Korv::eOk);
        EXPECT_EQ(m->setSection(0.3, 0.3), Korv::eOk);
        return testkit::addEntity(db, m);
    }
    std::wstring file(const std::string& name) const { return L"Z:" + kv::fromUtf8(tempDir() + "/" + name); }
    static bool nothingHighlighted() {
        return kvcore::displayRecord().highlighted.empty() && kvcore::highlightedPaths().empty();
    }
};

TEST_F(FloorAreaPickTest, BeamsAreRefusedAndColumnsAndBracesAreNamedByTheirKind) {
    const KvDbObjectId column = member(1, QelsDbMember::kColumn);
    const KvDbObjectId beam = member(3, QelsDbMember::kBeam);
    const KvDbObjectId brace = member(6, QelsDbMember::kBrace);
    input().pick(column, KvGePoint3d(1, 1, 0));
    input().pick(beam, KvGePoint3d(4, 1, 0));
    input().pick(brace, KvGePoint3d(7, 1, 0));
    input().enter();
    const QzArray<JnDbFloorPlanAreaDwgData> records = pick();
    EXPECT_NE(transcript().find(txt(4020)), std::wstring::npos);
    ASSERT_EQ(records.GetSize(), 2) << kv::toUtf8(transcript());
    EXPECT_EQ(records[0].objectId, column);
    // Members without a style: the kind and the number, no empty style after a "_".
    EXPECT_EQ(std::wstring(records[0].name.GetString()), txt(5012) + L"1");
    EXPECT_EQ(records[1].objectId, brace);
    EXPECT_EQ(std::wstring(records[1].name.GetString()), txt(5060) + L"1");
    EXPECT_EQ(records[0].objectHandle, column.handle());
    EXPECT_NEAR(records[0].area, 0.09, 1e-9);
    EXPECT_TRUE(nothingHighlighted());
    EXPECT_EQ(manager().columnCounter, 2);
}

TEST_F(FloorAreaPickTest, ClosedPolylinesKeepTheirAreaAndOpenOnesOrCancelGiveNothing) {
    const KvDbObjectId open = testkit::addEntity(db, newRectangle(0, 0, 1, 1, false));
    const KvDbObjectId closed = testkit::addEntity(db, newRectangle(0, 0, 2, 3));
    input().pick(open, KvGePoint3d(0.5, 0, 0));
    input().pick(closed, KvGePoint3d(1, 0, 0));
    input().enter();
    QzArray<JnDbFloorPlanAreaDwgData> records = pick();
    EXPECT_NE(transcript().find(txt(4002)), std::wstring::npos);
    ASSERT_EQ(records.GetSize(), 1);
    EXPECT_EQ(std::wstring(records[0].name.GetString()), txt(5011) + L"_1");
    EXPECT_NEAR(records[0].area, 6.0, 1e-9) << "the polyline's own outline";
    EXPECT_TRUE(records[0].xrefHandle.isNull());
    input().pick(closed, KvGePoint3d(1, 0, 0));
    input().escape();
    records = pick();
    EXPECT_EQ(records.GetSize(), 0);
    EXPECT_TRUE(nothingHighlighted());
}

TEST_F(FloorAreaPickTest, TheWindowSelectionKeepsOnlyUsableObjects) {
    const KvDbObjectId column = member(1, QelsDbMember::kColumn);
    const KvDbObjectId beam = member(3, QelsDbMember::kBeam);
    const KvDbObjectId open = testkit::addEntity(db, newRectangle(0, 0, 1, 1, false));
    // Nothing usable: message 4009 and the selection again.
    input().select({beam, open});
    input().select({column, beam});
    const QzArray<JnDbFloorPlanAreaDwgData> records = pick(true);
    EXPECT_NE(transcript().find(txt(4009)), std::wstring::npos) << kv::toUtf8(transcript());
    ASSERT_EQ(records.GetSize(), 1);
    EXPECT_EQ(records[0].objectId, column);
}

TEST_F(FloorAreaPickTest, AnOutlineInATwiceNestedReferenceNamesTheInnerInsertAndTheOuterPath) {
    {
        KvDbDatabase inner(true, true);
        testkit::addEntity(&inner, newRectangle(0, 0, 5, 4));
        ASSERT_EQ(inner.saveAs(file("inner.dwg").c_str()), Korv::eOk);
        KvDbDatabase outer(true, true);
        KvDbObjectId block;
        ASSERT_EQ(kvdbAttachXref(&outer, file("inner.dwg").c_str(), L"INNER", block), Korv::eOk);
        testkit::addEntity(&outer, new KvDbBlockReference({10, 0, 0}, block));
        ASSERT_EQ(outer.saveAs(file("outer.dwg").c_str()), Korv::eOk);
    }
    KvDbObjectId block;
    ASSERT_EQ(kvdbAttachXref(db, file("outer.dwg").c_str(), L"OUTER", block), Korv::eOk);
    const KvDbObjectId outerInsert = testkit::addEntity(db, new KvDbBlockReference({100, 0, 0}, block));
    ZevaDbApp::updateXRefsData();
    const QzArray<xref>& map = ZevaDbApp::getXRefsMap();
    const xref* nested = nullptr;
    for (INT_PTR i = 0; i < map.GetSize(); ++i)
        if (map[i].path.GetSize() == 1) nested = &map[i];
    ASSERT_NE(nested, nullptr) << "the inner insert seen through the outer one";
    KvDbObjectId outline;
    for (const auto& entry : *ZevaDbApp::getObjFromXRefsMap())
        if (QzDbUtils::getClass(entry.first) == KvDbPolyline::desc()) outline = entry.first;
    ASSERT_FALSE(outline.isNull());
    input().pickNested(outline, {outerInsert, nested->refId}, 2, KvGePoint3d(110, 0, 0));
    input().enter();
    const QzArray<JnDbFloorPlanAreaDwgData> records = pick();
    ASSERT_EQ(records.GetSize(), 1) << kv::toUtf8(transcript());
    EXPECT_EQ(records[0].objectId, outline);
    EXPECT_EQ(records[0].xrefHandle, nested->refHandle) << "the inner insert";
    EXPECT_EQ(records[0].xrefId, nested->defId);
    ASSERT_EQ(records[0].xrefPath.GetSize(), 1);
    EXPECT_EQ(records[0].xrefPath[0], outerInsert.handle()) << "the outer insert";
    EXPECT_NEAR(records[0].area, 20.0, 1e-9);
    EXPECT_TRUE(nothingHighlighted());
}

TEST_F(FloorAreaPickTest, OneWallOfARingGivesTheOuterContourWithEveryRingWallOnce) {
    wallBox(0, 0, 4, 3);
    input().pick(walls[0], KvGePoint3d(2, -0.1, 0));
    input().enter();
    const QzArray<JnDbFloorPlanAreaDwgData> records = pickGross();
    ASSERT_EQ(records.GetSize(), 1) << kv::toUtf8(transcript());
    const JnDbFloorPlanAreaDwgData& r = records[0];
    EXPECT_EQ(std::wstring(r.name.GetString()), txt(5053) + L"_1");
    EXPECT_EQ(r.objectId, walls[0]);
    EXPECT_NEAR(r.area, 4.4 * 3.4, 1e-6) << "the outside of the ring";
    ASSERT_EQ(r.partIds.length(), 4);
    for (const KvDbObjectId& wall : walls) {
        int seen = 0;
        for (int i = 0; i < r.partIds.length(); ++i) seen += r.partIds[i] == wall ? 1 : 0;
        EXPECT_EQ(seen, 1);
    }
    EXPECT_EQ(r.partHandles.GetSize(), 4);
    EXPECT_EQ(r.partXrefPaths.GetSize(), 4);
    EXPECT_TRUE(nothingHighlighted());
}

// The record names exactly the given walls, each once.
void expectEachNamedOnce(const JnDbFloorPlanAreaDwgData& r, const std::vector<KvDbObjectId>& walls) {
    ASSERT_EQ(r.partIds.length(), static_cast<int>(walls.size()));
    for (const KvDbObjectId& wall : walls) {
        int seen = 0;
        for (int i = 0; i < r.partIds.length(); ++i) seen += r.partIds[i] == wall ? 1 : 0;
        EXPECT_EQ(seen, 1);
    }
}

// Walls 0.3 thick, the south and north walls the whole 11 m, the east and west walls butting in
// between them (7.4 m): each of the outline's east and west sides runs along the end face of the
// south wall (0.3), the side of the east or west wall (7.4) and the end face of the north wall
// (0.3), all in one line. The gross outline picked at the south wall is the 11 x 8 outside,
// area 88, and names all four walls, each once. At the origin and, apart from it, turned 35 degrees
// about (40, 20).
TEST_F(FloorAreaPickTest, AnOutlineSideAlongWallsInOneLineNamesEachOfThem) {
    for (const double turn : {0.0, 35.0}) {
        SCOPED_TRACE(turn);
        const double c = std::cos(turn * M_PI / 180), s = std::sin(turn * M_PI / 180);
        const double ox = turn == 0 ? 0.0 : 40.0, oy = turn == 0 ? 0.0 : 20.0;
        const auto at = [&](double x, double y) { return KvGePoint3d(ox + c * x - s * y, oy + s * x + c * y, 0); };
        std::vector<KvDbObjectId> house;
        for (const auto& w : {std::array<double, 4>{0, 0.15, 11, 0.15}, std::array<double, 4>{10.85, 0.3, 10.85, 7.7},
                              std::array<double, 4>{11, 7.85, 0, 7.85}, std::array<double, 4>{0.15, 7.7, 0.15, 0.3}}) {
            auto* wall = new QelDbWall;
            ASSERT_EQ(wall->set(at(w[0], w[1]), at(w[2], w[3]), 0.3, 2.8), Korv::eOk);
            house.push_back(testkit::addEntity(db, wall));
        }
        input().pick(house[0], at(5.5, 0.15));
        input().enter();
        const QzArray<JnDbFloorPlanAreaDwgData> records = pickGross();
        ASSERT_EQ(records.GetSize(), 1) << kv::toUtf8(transcript());
        const JnDbFloorPlanAreaDwgData& r = records[0];
        EXPECT_NEAR(r.area, 88.0, 1e-6);
        expectEachNamedOnce(r, house);
    }
}

// A house whose north side is half a circle of three curved walls: a straight wall (-5.15, -0.15)
// to (5.15, -0.15), 0.3 thick (faces y -0.3 and 0), and on its north face curved walls of
// centre-line radius 5, 0.3 thick, from 0 to 50, 50 to 110 and 110 to 180 degrees about the
// origin. Their outer faces make one arc r 5.15 of the outline. The gross outline picked at the
// straight wall is the half disc 5.15^2 pi / 2 = 41.661446 and the 10.3 x 0.3 strip under it,
// 44.751446 (the record holds it to two decimals, 44.75), and names all four walls, each once. At the origin and turned
// 35 degrees about (40, 20).
TEST_F(FloorAreaPickTest, AnOutlineArcAlongCurvedWallsOnOneCircleNamesEachOfThem) {
    for (const double turn : {0.0, 35.0}) {
        SCOPED_TRACE(turn);
        const double c = std::cos(turn * M_PI / 180), s = std::sin(turn * M_PI / 180);
        const double ox = turn == 0 ? 0.0 : 40.0, oy = turn == 0 ? 0.0 : 20.0;
        const auto at = [&](double x, double y) { return KvGePoint3d(ox + c * x - s * y, oy + s * x + c * y, 0); };
        std::vector<KvDbObjectId> house;
        auto* straight = new QelDbWall;
        ASSERT_EQ(straight->set(at(-5.15, -0.15), at(5.15, -0.15), 0.3, 2.8), Korv::eOk);
        house.push_back(testkit::addEntity(db, straight));
        const double stops[] = {0, 50, 110, 180};
        for (int k = 0; k < 3; ++k) {
            const double a = stops[k] * M_PI / 180, b = stops[k + 1] * M_PI / 180;
            auto* wall = new QelDbWall;
            ASSERT_EQ(wall->set(at(5 * std::cos(a), 5 * std::sin(a)), at(5 * std::cos(b), 5 * std::sin(b)), 0.3, 2.8,
                                std::tan((b - a) / 4)),
                      Korv::eOk);
            house.push_back(testkit::addEntity(db, wall));
        }
        input().pick(house[0], at(0, -0.15));
        input().enter();
        const QzArray<JnDbFloorPlanAreaDwgData> records = pickGross();
        ASSERT_EQ(records.GetSize(), 1) << kv::toUtf8(transcript());
        const JnDbFloorPlanAreaDwgData& r = records[0];
        EXPECT_NEAR(r.area, 44.75, 1e-9);
        expectEachNamedOnce(r, house);
    }
}

// A round house with one square corner: curved walls of centre-line radius 5 about the origin,
// 0.3 thick (faces r 4.85 and 5.15), from 0 to 270 degrees, as one wall of 270 degrees or as two of
// 200 and 70; the corner they leave closed by (0, -5)-(4.85, -5) from the end face at 270 degrees
// to the inner face of (5, -5.15)-(5, 0), which ends on the end face at 0 degrees, both 0.3 thick.
// The gross outline picked at the first straight wall: three quarters of the disc r 5.15 and the
// square 5.15 x 5.15, 0.75 pi 5.15^2 + 5.15^2 = 89.014668 (the record holds 89.01), naming every
// wall once. At the origin and turned 35 degrees about (3,500,000, 5,800,000).
TEST_F(FloorAreaPickTest, AnOutlineAlongCurvedWallsOfMoreThanHalfATurnNamesEachOfThem) {
    for (const bool far : {false, true})
        for (const auto& stops : {std::vector<double>{0, 270}, std::vector<double>{0, 200, 270}}) {
            SCOPED_TRACE(testing::Message()
                         << (far ? "far out, turned" : "at the origin") << ", " << stops.size() - 1 << " curved walls");
            const double turn = far ? 35.0 : 0.0;
            const double c = std::cos(turn * M_PI / 180), s = std::sin(turn * M_PI / 180);
            const double ox = far ? 3500000.0 : 0.0, oy = far ? 5800000.0 : 0.0;
            const auto at = [&](double x, double y) { return KvGePoint3d(ox + c * x - s * y, oy + s * x + c * y, 0); };
            const std::vector<KvDbObjectId> house = roundHouse(stops, at);
            input().pick(house[0], at(2.425, -5));
            input().enter();
            const QzArray<JnDbFloorPlanAreaDwgData> records = pickGross();
            ASSERT_EQ(records.GetSize(), 1) << kv::toUtf8(transcript());
            const JnDbFloorPlanAreaDwgData& r = records[0];
            EXPECT_NEAR(r.area, 89.01, 1e-9);
            expectEachNamedOnce(r, house);
            eraseAll(house);
        }
}

// Walls that overlap along the outline are each named once, in a line as on an arc: the 11 x 8
// house above with its south wall as two, x 0 to 7 and 4 to 11 (area 88), and the half-circle
// house above with its curved walls as two, 0 to 110 and 50 to 180 degrees (44.751446, held as
// 44.75). Picked at the first south or the straight wall, turned 35 degrees about (40, 20).
TEST_F(FloorAreaPickTest, WallsOverlappingInALineOrOnAnArcAreEachNamedOnce) {
    const double c = std::cos(35 * M_PI / 180), s = std::sin(35 * M_PI / 180);
    const auto at = [&](double x, double y) { return KvGePoint3d(40 + c * x - s * y, 20 + s * x + c * y, 0); };
    for (const bool arc : {false, true}) {
        SCOPED_TRACE(arc ? "on an arc" : "in a line");
        std::vector<KvDbObjectId> house;
        if (arc) {
            house.push_back(wall03(at(-5.15, -0.15), at(5.15, -0.15), 0));
            for (const auto& span : {std::array<double, 2>{0, 110}, std::array<double, 2>{50, 180}}) {
                const double a = span[0] * M_PI / 180, b = span[1] * M_PI / 180;
                house.push_back(wall03(at(5 * std::cos(a), 5 * std::sin(a)), at(5 * std::cos(b), 5 * std::sin(b)),
                                       std::tan((b - a) / 4)));
            }
        } else {
            for (const auto& w :
                 {std::array<double, 4>{0, 0.15, 7, 0.15}, std::array<double, 4>{4, 0.15, 11, 0.15},
                  std::array<double, 4>{10.85, 0.3, 10.85, 7.7}, std::array<double, 4>{11, 7.85, 0, 7.85},
                  std::array<double, 4>{0.15, 7.7, 0.15, 0.3}})
                house.push_back(wall03(at(w[0], w[1]), at(w[2], w[3]), 0));
        }
        input().pick(house[0], arc ? at(0, -0.15) : at(2, 0.15));
        input().enter();
        const QzArray<JnDbFloorPlanAreaDwgData> records = pickGross();
        ASSERT_EQ(records.GetSize(), 1) << kv::toUtf8(transcript());
        const JnDbFloorPlanAreaDwgData& r = records[0];
        EXPECT_NEAR(r.area, arc ? 44.75 : 88.0, 1e-9);
        expectEachNamedOnce(r, house);
        eraseAll(house);
    }
}

TEST_F(FloorAreaPickTest, APartThatEnclosesNothingAndCancelAddNoContour) {
    auto* wall = new QelDbWall;
    ASSERT_EQ(wall->set(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0), 0.2, 2.5), Korv::eOk);
    const KvDbObjectId lone = testkit::addEntity(db, wall);
    const int before = [this] {
        KvDbBlockTableRecord* ms = nullptr;
        if (kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return -1;
        const int n = ms->entityIds().length();
        ms->close();
        return n;
    }();
    input().pick(lone, KvGePoint3d(2, 0, 0));
    input().enter();
    EXPECT_EQ(pickGross().GetSize(), 0);
    EXPECT_NE(transcript().find(txt(4007)), std::wstring::npos);
    wallBox(10, 0, 14, 3);
    input().pick(walls[0], KvGePoint3d(12, -0.1, 0));
    input().escape();
    EXPECT_EQ(pickGross().GetSize(), 0);
    EXPECT_TRUE(nothingHighlighted());
    KvDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead), Korv::eOk);
    int live = 0;
    const KvDbObjectIdArray ids = ms->entityIds();
    for (int i = 0; i < ids.length(); ++i) live += ids[i].isErased() ? 0 : 1;
    ms->close();
    EXPECT_EQ(live, before + 4) << "no temporary object is left";
}

} // namespace floorpicktest
