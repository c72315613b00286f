// The room-surface branches of the quantity output (kinds 1 to 3: wall, floor and
// slab surfaces), on room take-off records built directly in a millimetre drawing
// (length factor 0.001).
#include <gtest/gtest.h>

#include "OutputTestUtil.h"
#include "ZevaBaseDb/QzRoomQntData.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"

// The shared helpers are used unqualified within this file only.
namespace outputsurfacetest {
using namespace outtest;

namespace {

using Room = JnDbQntRoomCalculationData::QzQntRoomData;

/// A part of a room surface: kind `type`, object code `code`, with its record.
QzQntSubAreaData surfacePart(const wchar_t* name, int type, int code, const QzQuantitiesData& q, bool vob = false) {
    QzQntSubAreaData a;
    a.setName(name);
    a.setType(type);
    a.setSubEntity(code);
    a.setSurface(L"Putz");
    a.setQuantities(&q);
    a.setVobArea(vob, 0);
    return a;
}

QzQntFilingData filling(std::initializer_list<unsigned> ids, double height, double area) {
    QzQntFilingData f;
    for (unsigned id : ids) f.mainIds.Add(id);
    f.width = 1000;
    f.height = height;
    f.area = area;
    return f;
}

struct OutputSurfaceTest : OutputTest {
    KvDbObjectId room;
    void SetUp() override {
        OutputTest::SetUp();
        auto* r = new ZevaDbAreaRoom;
        r->setRoomNumber(L"1.01");
        r->setDescription(L"Wohnen");
        room = add(r);
    }
    /// The take-off of the room with one surface of the kind.
    JnDbQntRoomCalculationData takeOff(const QzQntSubEntityData& surface, double reduction) const {
        Room r;
        r.room = QzDbObjectId(room, KvDbHandle(), QzArray<KvDbHandle>());
        r.reduction = reduction;
        r.faces.Add(surface);
        QzArray<Room> rooms;
        rooms.Add(r);
        JnDbQntRoomCalculationData data;
        data.setRooms(rooms);
        return data;
    }
    /// The surface nodes of the room after writing the kind.
    std::vector<const QzAttrLeaf*> surfaces(const JnDbQntRoomCalculationData& data, int kind, QzAttrNode& node,
                                            const wchar_t* surfaceKey) {
        EXPECT_EQ(out->outputRoomObject(data, kind, &node), Korv::eOk);
        return all(at(at(&node, L"_RoomGroup"), L"_Room"), surfaceKey);
    }
};

QzQntSubEntityData wallSurface(QzQntEntityType type, const QzQntSubAreaData& first) {
    QzQntWallData wall;
    wall.mainIds.Add(11);
    QzQntSubEntityData s;
    s.setType(type);
    s.setRoomObjType(zeva::kRoomWalls);
    s.setDescription(L"Außenwand");
    s.setSurface(L"Raufaser");
    s.setQuantities(&wall);
    s.addSubArea(first);
    return s;
}

TEST_F(OutputSurfaceTest, WallSurfaceHeightIsReducedAndTheAreaAboveItCut) {
    const QzQntFilingData wallFace = filling({31}, 2500, 10000000);
    const struct {
        QzQntEntityType type;
        double reduction, height, area;
    } cases[] = {
        {QzQntEntityType::kWall, 100, 2.4, 9.6},             // the part above 2400 is cut off
        {QzQntEntityType::kVirtualBoundary, 100, 2.5, 10.0}, // a surface the reduction does not apply to
        {QzQntEntityType::kWall, 3000, 0.0, 0.0}, // a reduction above the surface leaves nothing, never a negative area
    };
    for (const auto& c : cases) {
        QzAttrNode node;
        const auto list = surfaces(takeOff(wallSurface(c.type, surfacePart(L"Wand", 1, 1, wallFace)), c.reduction), 1,
                                   node, L"_Style");
        EXPECT_EQ(key(&node), L"_WallSurfaces");
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(keys(list[0]), L"_Number _SubArea _SubArea _SubArea _TotalPriceCumulated");
        const QzAttrLeaf* face = at(list[0], L"_SubArea");
        EXPECT_EQ(keys(face), L"_ID _SurfaceMaterial _Operator _LengthOrWidth _Height _Rise _VOBArea _Area "
                              L"_InnerReveal _OuterReveal");
        EXPECT_EQ(str(at(face, L"_ID")), L"11") << "the wall's numbers";
        EXPECT_EQ(str(at(face, L"_SurfaceMaterial")), L"Raufaser");
        EXPECT_NEAR(real(at(face, L"_Height")), c.height, 1e-12) << c.reduction;
        EXPECT_NEAR(real(at(face, L"_Area")), c.area, 1e-12) << c.reduction;
    }
}

TEST_F(OutputSurfaceTest, WallSurfaceOfAnotherClassListsItsFillingsNumbers) {
    QzQntSubEntityData s =
        wallSurface(QzQntEntityType::kWall, surfacePart(L"Wand", 1, 1, filling({31}, 2500, 10000000)));
    const QzQntSlabData notAWall;
    s.setQuantities(&notAWall);
    QzAttrNode node;
    const auto list = surfaces(takeOff(s, 0), 1, node, L"_Style");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(str(at(at(list[0], L"_SubArea"), L"_ID")), L"31");
    EXPECT_DOUBLE_EQ(real(at(at(list[0], L"_SubArea"), L"_Area")), 10.0);
}

TEST_F(OutputSurfaceTest, WindowsAndAssembliesAreTotalledPerWall) {
    QzQntSubEntityData s =
        wallSurface(QzQntEntityType::kWall, surfacePart(L"Wand", 1, 1, filling({31}, 2500, 10000000)));
    QzQntFilingData window = filling({21, 22}, 1200, 1200000);
    window.roomQntId = 7;
    s.addSubArea(surfacePart(L"Fenster", 2, 3, window));
    s.addSubArea(surfacePart(L"Band", 2, 10, filling({23}, 1000, 3000000)));
    s.addSubArea(surfacePart(L"Tür", 2, 2, filling({24}, 2000, 2000000)));
    s.addSubArea(surfacePart(L"Stütze", 2, 7, QzQntColumnData()));
    QzAttrNode node;
    const auto list = surfaces(takeOff(s, 0), 1, node, L"_Style");
    ASSERT_EQ(list.size(), 1u);
    const auto parts = all(list[0], L"_SubArea");
    ASSERT_EQ(parts.size(), 7u);
    EXPECT_EQ(at(parts[1], L"_RoomID")->value().lVal, 7);
    EXPECT_DOUBLE_EQ(real(at(parts[1], L"_Area")), 2.4) << "two windows";
    EXPECT_EQ(str(at(parts[1], L"_SurfaceMaterial")), L"Putz") << "a part's own material";
    EXPECT_EQ(at(parts[3], L"_RoomID"), nullptr) << "no room number given";
    EXPECT_EQ(keys(parts[4]), L"") << "a column has no cells on a wall";
    EXPECT_EQ(str(parts[5]), L"_WindowSurfaces");
    EXPECT_DOUBLE_EQ(real(at(parts[5], L"_Area")), 2.4);
    EXPECT_EQ(str(parts[6]), L"_WindowAssemblySurfaces");
    EXPECT_DOUBLE_EQ(real(at(parts[6], L"_Area")), 3.0);
}

TEST_F(OutputSurfaceTest, FloorThresholdOnTheFirstPartOnlyAndVobAsSquareUnits) {
    QzQntSlabData slab;
    slab.mainIds.Add(41);
    slab.thresholdArea = 500000;
    QzQntSubEntityData s;
    s.setType(QzQntEntityType::kSlab);
    s.setDescription(L"Boden");
    s.setSurface(L"Parkett");
    s.setQuantities(&slab);
    s.addSubArea(surfacePart(L"Boden", 1, 1, filling({51}, 0, 20000000)));
    s.addSubArea(surfacePart(L"Schwelle", 2, 1, filling({52}, 0, 1000000), true));
    s.addSubArea(surfacePart(L"Öffnung", 2, 2, filling({53}, 0, 1000000)));
    QzQntColumnData column;
    column.mainIds.Add(54);
    column.footingArea = 90000;
    s.addSubArea(surfacePart(L"Stütze", 2, 7, column));
    s.addSubArea(surfacePart(L"Fensterband", 2, 10, filling({55}, 0, 1000000)));
    for (int kind : {2, 3}) {
        s.setRoomObjType(static_cast<short>(kind));
        QzAttrNode node;
        const auto list = surfaces(takeOff(s, 0), kind, node, L"_AreaName");
        EXPECT_EQ(key(&node), kind == 2 ? L"_FloorSurfaces" : L"_SlabSurfaces");
        ASSERT_EQ(list.size(), 1u);
        const wchar_t* finish = kind == 2 ? L"_FloorFinish" : L"_SlabFinish";
        const auto parts = all(list[0], L"_SubArea");
        ASSERT_EQ(parts.size(), 5u);
        EXPECT_EQ(keys(parts[0]),
                  std::wstring(L"_ID _Number ") + finish + L" _ThresholdArea _Operator _Dimension _VOBArea _Area");
        EXPECT_DOUBLE_EQ(real(at(parts[0], L"_ThresholdArea")), 0.5);
        EXPECT_EQ(str(at(parts[0], finish)), L"Parkett") << "a part of kind 1 takes the surface's material";
        EXPECT_EQ(real(at(parts[0], L"_VOBArea")), 0.0);
        EXPECT_EQ(real(at(parts[1], L"_ThresholdArea")), 0.0) << "the threshold belongs to the first part";
        EXPECT_DOUBLE_EQ(real(at(parts[1], L"_VOBArea")), 1e-6);
        EXPECT_EQ(at(parts[2], L"_ThresholdArea"), nullptr) << "no threshold for code 2";
        EXPECT_DOUBLE_EQ(real(at(parts[3], L"_Area")), 0.09) << "a column's footing";
        EXPECT_EQ(keys(parts[4]), L"") << "a window assembly has no cells on a floor";
        EXPECT_EQ(real(at(list[0], L"_TotalPriceCumulated")), 0.0);
    }
}

TEST_F(OutputSurfaceTest, AnOutlinePieceWithoutANumberIsOnePiece) {
    // The floor under a wall inside the room (the room's own sub-area, code 12) carries no number
    // when the room has none: 0.24 x 1.967358 = 0.472166 m2, one piece, as the bill states it.
    // Numbered pieces count their numbers: two equal polyline pieces merged, 2 x 1.5 = 3.0.
    QzQntPLineData wallFloor;
    wallFloor.area = 240.0 * 1967.358;
    QzQntPLineData merged;
    merged.mainIds.Add(61);
    merged.mainIds.Add(62);
    merged.area = 1500000;
    QzQntPLineData numbered;
    numbered.mainIds.Add(63);
    numbered.area = 250000;
    const struct {
        int code;
        const QzQntPLineData* record;
        short pieces;
        double area;
    } cases[] = {{12, &wallFloor, 1, 0.47216592},
                 {4, &wallFloor, 1, 0.47216592},
                 {4, &merged, 2, 3.0},
                 {12, &numbered, 1, 0.25}};
    for (const auto& c : cases) {
        QzQntSlabData slab;
        slab.mainIds.Add(41);
        QzQntSubEntityData s;
        s.setType(QzQntEntityType::kSlab);
        s.setRoomObjType(zeva::kRoomFloorSide);
        s.setDescription(L"Boden");
        s.setQuantities(&slab);
        s.addSubArea(surfacePart(L"Boden", 1, 1, filling({51}, 0, 20000000)));
        QzQntSubAreaData piece = surfacePart(L"Wand", 2, c.code, *c.record);
        piece.setSubtract(true);
        s.addSubArea(piece);
        QzAttrNode node;
        const auto list = surfaces(takeOff(s, 0), 2, node, L"_AreaName");
        ASSERT_EQ(list.size(), 1u);
        const auto parts = all(list[0], L"_SubArea");
        ASSERT_EQ(parts.size(), 2u);
        EXPECT_EQ(integer(at(parts[1], L"_Number")), c.pieces) << "code " << c.code << ", " << c.area;
        EXPECT_NEAR(real(at(parts[1], L"_Area")), c.area, 1e-9) << "code " << c.code;
    }
}

TEST_F(OutputSurfaceTest, AManualPieceOfAWallIsOnePiece) {
    // A piece added by hand on the sub-area page carries no number: 1.5 x 1.0 = 1.5 m2, one piece,
    // as the bills and the room XML state it (the wall sheet stated 0). Two merged equal pieces
    // of 0.5 m2 each: 2 x 0.5 = 1.0; a beam of 0.2 m2 without a number, one piece: 0.2.
    QzQntPLineData manual;
    manual.length = 1500;
    manual.area = 1500000;
    QzQntPLineData merged;
    merged.mainIds.Add(61);
    merged.mainIds.Add(62);
    merged.area = 500000;
    QzQntBeamData beam;
    beam.area = 200000;
    QzQntSubEntityData s =
        wallSurface(QzQntEntityType::kWall, surfacePart(L"Wand", 1, 1, filling({31}, 2500, 10000000)));
    s.addSubArea(surfacePart(L"Nische", 3, 4, manual));
    s.addSubArea(surfacePart(L"Pfeiler", 2, 4, merged));
    s.addSubArea(surfacePart(L"Unterzug", 2, 6, beam));
    QzAttrNode node;
    const auto list = surfaces(takeOff(s, 0), 1, node, L"_Style");
    ASSERT_EQ(list.size(), 1u);
    const auto parts = all(list[0], L"_SubArea");
    ASSERT_GE(parts.size(), 4u);
    const double areas[] = {1.5, 1.0, 0.2};
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(real(at(parts[i + 1], L"_Area")), areas[i], 1e-12) << i;
    EXPECT_NEAR(real(at(parts[1], L"_LengthOrWidth")), 1.5, 1e-12);
}

TEST_F(OutputSurfaceTest, EveryNodeOrCellASurfaceWriterLosesIsTold) {
    // A wall surface with a window, an assembly and a beam; a floor surface with a
    // threshold, an opening and a column, written as floor and as slab surfaces.
    QzQntSubEntityData wall =
        wallSurface(QzQntEntityType::kWall, surfacePart(L"Wand", 1, 1, filling({31}, 2500, 10000000)));
    wall.addSubArea(surfacePart(L"Fenster", 2, 3, filling({21, 22}, 1200, 1200000)));
    wall.addSubArea(surfacePart(L"Band", 2, 10, filling({23}, 1000, 3000000)));
    QzQntBeamData beam;
    beam.mainIds.Add(25);
    beam.width = 300;
    wall.addSubArea(surfacePart(L"Unterzug", 2, 6, beam));
    QzQntSlabData slab;
    slab.mainIds.Add(41);
    slab.thresholdArea = 500000;
    QzQntSubEntityData floor;
    floor.setType(QzQntEntityType::kSlab);
    floor.setDescription(L"Boden");
    floor.setSurface(L"Parkett");
    floor.setQuantities(&slab);
    floor.addSubArea(surfacePart(L"Boden", 1, 1, filling({51}, 0, 20000000)));
    floor.addSubArea(surfacePart(L"Öffnung", 2, 2, filling({53}, 0, 1000000)));
    QzQntColumnData column;
    column.mainIds.Add(54);
    floor.addSubArea(surfacePart(L"Stütze", 2, 7, column));
    const JnDbQntRoomCalculationData walls = takeOff(wall, 100);
    EXPECT_GT(
        expectEveryLostCellTold("wall surfaces", [&](QzAttrNode& n) { return out->outputRoomObject(walls, 1, &n); }),
        30);
    for (int kind : {2, 3}) {
        floor.setRoomObjType(static_cast<short>(kind));
        const JnDbQntRoomCalculationData floors = takeOff(floor, 0);
        EXPECT_GT(expectEveryLostCellTold(kind == 2 ? "floor surfaces" : "slab surfaces",
                                          [&](QzAttrNode& n) { return out->outputRoomObject(floors, kind, &n); }),
                  20)
            << kind;
    }
}

} // namespace
} // namespace outputsurfacetest
