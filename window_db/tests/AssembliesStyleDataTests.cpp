// The nested-grid record of a window-assembly style: standard values, equality with its
// tolerance and the six style values it leaves out, copies, look-ups, the numbering of cell
// assignments and the index-specifier presets.
#include <gtest/gtest.h>

#include "WindowTestUtil.h"
#include "ZevaWindowDb/QzDbAssembliesStyleData.h"
#include "kvge/KvGeLineSeg2d.h"

namespace {

using Data = QzDbAssembliesStyleData;
using Grid = Data::QzDbGridAssemblyDefData;
using Cell = Grid::QzDbNgCellAssData;
using AssembliesStyleDataTest = WindowTest;

Cell cellWithNested(int listed) {
    Cell cell;
    cell.kind = Cell::kNestedGrid;
    Grid nested;
    for (int i = 0; i < listed; ++i) nested.cellAssignments.Add(Cell());
    cell.nestedGrids().Add(nested);
    return cell;
}

} // namespace

TEST_F(AssembliesStyleDataTest, AStandardRecordHoldsOneOfEachAndEmptyLists) {
    Data data;
    data.setToStandard(db.get());
    EXPECT_EQ(data.components.frameEdges.GetSize(), 1);
    EXPECT_EQ(data.components.mullionEdges.GetSize(), 1);
    ASSERT_EQ(data.components.divisions.GetSize(), 1);
    const auto& division = data.components.divisions[0];
    EXPECT_EQ(division.kind, 0u);
    EXPECT_TRUE(division.isValid);
    EXPECT_EQ(division.manualEdges.GetSize(), 1);
    ASSERT_EQ(data.components.infills.GetSize(), 1);
    EXPECT_EQ(data.components.infills[0].kind, 0u);
    EXPECT_EQ(data.grid.defaultCell.kind, Cell::kInfill);
    EXPECT_EQ(data.grid.defaultCell.id, 0xFFFF);
    EXPECT_EQ(data.grid.defaultCell.divisionId, 0xFFFF);
    EXPECT_EQ(data.grid.frameAssignment.id, 0xFFFF);
    EXPECT_TRUE(data.grid.defaultCell.position.useFlags);
    for (INT_PTR n : {data.merges.GetSize(), data.cellOverrides.GetSize(), data.edgeOverrides.GetSize(),
                      data.edgeProfileOverrides.GetSize(), data.grid.cellAssignments.GetSize(),
                      data.grid.frameAssignments.GetSize(), data.grid.mullionAssignments.GetSize()})
        EXPECT_EQ(n, 0);
    EXPECT_FALSE(data.isCustom);
    EXPECT_DOUBLE_EQ(data.components.frameEdges[0].width, 50.0) << "the host's standard edge in millimetres";
    unsigned short maxId = 99;
    Data().components.maxComponentDefinitionId(maxId);
    EXPECT_EQ(maxId, 0) << "an empty set";
}

TEST_F(AssembliesStyleDataTest, EqualityTakesDoublesWithinTheToleranceAndLeavesOutTheStyleValues) {
    Data a;
    a.setToStandard(db.get());
    Data b(a);
    EXPECT_TRUE(a == b);
    b.components.frameEdges[0].value1 = a.components.frameEdges[0].value1 + 1e-5;
    EXPECT_FALSE(a == b) << "a difference of exactly 1e-5";
    b.components.frameEdges[0].value1 = a.components.frameEdges[0].value1 + 0.9e-5;
    EXPECT_TRUE(a == b);
    b.components.frameEdges[0].objectId = db->modelSpaceId();
    b.components.infills[0].objectId = db->modelSpaceId();
    EXPECT_TRUE(a == b) << "object ids of edges and infills do not count";
    b.components.infills[0].code = 7;
    EXPECT_FALSE(a == b);

    // Width, height, shape and profile id are not compared, and assignment keeps the target's.
    Data c(a);
    c.width = 1;
    c.height = 2;
    c.auxLength = 3;
    c.auxCode = 4;
    c.shape = 13;
    c.shapeProfileId = db->modelSpaceId();
    EXPECT_TRUE(a == c);
    Data target;
    target.width = 9;
    target.shape = 5;
    target = c;
    EXPECT_DOUBLE_EQ(target.width, 9);
    EXPECT_DOUBLE_EQ(target.height, 0);
    EXPECT_EQ(target.shape, 5u);
    EXPECT_TRUE(target.shapeProfileId.isNull());
    EXPECT_TRUE(target == c) << "everything else is copied";
    Data copied(c);
    EXPECT_DOUBLE_EQ(copied.width, 1) << "a copy carries them over";
    EXPECT_EQ(copied.shape, 13u);
}

TEST_F(AssembliesStyleDataTest, LookUpsGiveTheFirstMatchOrNull) {
    Data data;
    for (unsigned short id : {5, 6, 5}) {
        Data::QzDbCompSetData::QzDbAssDivision d;
        d.id = id;
        d.count = static_cast<unsigned short>(data.components.divisions.GetSize());
        data.components.divisions.Add(d);
        Data::QzDbCompSetData::QzDbAssInfill i;
        i.id = id;
        i.code = static_cast<unsigned>(data.components.infills.GetSize());
        data.components.infills.Add(i);
    }
    ASSERT_NE(data.getDivision(5), nullptr);
    EXPECT_EQ(data.getDivision(5)->count, 0);
    EXPECT_EQ(data.getInfill(5)->code, 0u);
    EXPECT_EQ(data.getInfill(6)->code, 1u);
    EXPECT_EQ(data.getDivision(7), nullptr);
    EXPECT_EQ(data.getInfill(7), nullptr);
    unsigned short maxId = 0;
    data.components.maxComponentDefinitionId(maxId);
    EXPECT_EQ(maxId, 6);
}

TEST(AssembliesStyleDataRecordTest, CellIdsAreNumberedDepthFirst) {
    Grid grid;
    grid.defaultCell = cellWithNested(2);
    grid.cellAssignments.Add(Cell());
    unsigned short counter = 0;
    EXPECT_TRUE(Data::ensureUniqueCellAssId(grid, counter));
    EXPECT_EQ(grid.defaultCell.id, 1);
    const Grid& nested = grid.defaultCell.nestedGrids()[0];
    EXPECT_EQ(nested.defaultCell.id, 2);
    EXPECT_EQ(nested.cellAssignments[0].id, 3);
    EXPECT_EQ(nested.cellAssignments[1].id, 4);
    EXPECT_EQ(grid.cellAssignments[0].id, 5);
    EXPECT_EQ(counter, 5);
}

TEST(AssembliesStyleDataRecordTest, IndexSpecifierPresets) {
    Grid::QzDbIndexSpecifierData specifier;
    specifier.setForIndex(7);
    EXPECT_FALSE(specifier.useFlags);
    EXPECT_EQ(specifier.flags, 0);
    ASSERT_EQ(specifier.indices.length(), 1);
    EXPECT_EQ(specifier.indices[0], 7);
    specifier.setForMainGrid();
    EXPECT_TRUE(specifier.useFlags);
    EXPECT_EQ(specifier.flags, 0x0F);
    EXPECT_EQ(specifier.indices.length(), 0);
    specifier.setForDefaults();
    EXPECT_EQ(specifier.flags, 0x10);
}

TEST(AssembliesStyleDataRecordTest, AssignedBoundaryCurvesBelongToTheTarget) {
    Grid target;
    for (int i = 0; i < 2; ++i) target.boundaryCurves.Add(new KvGeLineSeg2d(KvGePoint2d(0, 0), KvGePoint2d(i + 1, 0)));
    {
        Grid source;
        for (int i = 0; i < 3; ++i) source.boundaryCurves.Add(new KvGeLineSeg2d(KvGePoint2d(0, i), KvGePoint2d(1, i)));
        target = source;
        ASSERT_EQ(target.boundaryCurves.GetSize(), 3);
        for (int i = 0; i < 3; ++i) EXPECT_NE(target.boundaryCurves[i], source.boundaryCurves[i]) << i;
        EXPECT_TRUE(target == source);
        Grid copy(source);
        EXPECT_NE(copy.boundaryCurves[0], source.boundaryCurves[0]);
    }
    // The source is gone; the target's curves are its own and still answer.
    ASSERT_EQ(target.boundaryCurves.GetSize(), 3);
    EXPECT_NEAR(target.boundaryCurves[2]->evalPoint(0).y, 2.0, 1e-12);
    Grid other;
    other.boundaryCurves.Add(new KvGeLineSeg2d(KvGePoint2d(5, 5), KvGePoint2d(6, 6)));
    EXPECT_FALSE(other == target);
}
