// Writing the nested-grid record into host window-assembly styles and reading it back: round
// trips, the renumbering of cell assignments, new edge-assignment ids, ids the host changes on
// adding, division kinds, derived flags, custom shapes and styles of side drawings.
#include <gtest/gtest.h>

#include "WindowTestUtil.h"
#include "ZevaWindowDb/QzDbAssemblyBaseManager.h"
#include "kvge/KvGeLineSeg2d.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelNestedGrid.h"

namespace {

using Data = QzDbAssembliesStyleData;
using Grid = Data::QzDbGridAssemblyDefData;
using Cell = Grid::QzDbNgCellAssData;
using Edge = Grid::QzDbNgEdgeAssData;
using AssemblyBaseManagerTest = WindowTest;
QzDbAssemblyBaseManager& manager() { return QzDbAssemblyBaseManager::instance(); }

// A window-assembly style whose standard grid already holds listed cells (ids 5 and 7) and a
// listed frame assignment (id 9), as a host with its own standard might have.
class BusyStyle : public QelDbWindowAssemblyStyle {
public:
    void resetToStandard(KvDbDatabase* db) override {
        QelDbWindowAssemblyStyle::resetToStandard(db);
        for (uint16_t id : {5, 7}) {
            auto* cell = new QelGeNgCellAssignment;
            cell->setId(id);
            (void)gridDefinition()->cellAssignments().add(cell);
        }
        auto* frame = new QelGeNgEdgeAssignment;
        frame->setId(9);
        (void)gridDefinition()->boundaryEdgeAssignments().add(frame);
    }
};

Data standardRecord(KvDbDatabase* db) {
    Data data;
    data.setToStandard(db);
    return data;
}

Cell nestedCell(KvDbDatabase* db, unsigned short infill, unsigned short division) {
    Cell cell;
    cell.setToStandard(db);
    cell.kind = Cell::kNestedGrid;
    cell.divisionId = division;
    Grid nested;
    nested.setToStandard(db);
    nested.defaultCell.infillId = infill;
    nested.defaultCell.divisionId = division;
    cell.nestedGrids().Add(nested);
    return cell;
}

// A record with two infills, two divisions, a nested column and overrides.
Data richRecord(KvDbDatabase* db) {
    Data data = standardRecord(db);
    data.description = L"two columns";
    auto& c = data.components;
    c.infills[0].id = 11;
    c.infills[0].kind = Data::QzDbCompSetData::QzDbAssInfill::kObject;
    Data::QzDbCompSetData::QzDbAssInfill second = c.infills[0];
    second.id = 12;
    second.name = L"second";
    c.infills.Add(second);
    c.divisions[0].id = 21;
    c.divisions[0].kind = 4;
    c.divisions[0].manualEdges[0].offset = 1000;
    Data::QzDbCompSetData::QzDbAssDivision column = c.divisions[0];
    column.id = 22;
    column.orientation = 1;
    c.divisions.Add(column);
    c.frameEdges[0].id = 31;
    c.mullionEdges[0].id = 32;
    data.grid.defaultCell = nestedCell(db, 11, 22);
    data.grid.defaultCell.divisionId = 21;
    Cell listed;
    listed.setToStandard(db);
    listed.infillId = 12;
    listed.divisionId = 21;
    listed.position.setForIndex(1);
    data.grid.cellAssignments.Add(listed);
    data.grid.frameAssignment.edgeId = 31;
    data.grid.frameAssignment.position.setForMainGrid();
    data.grid.mullionAssignment.edgeId = 32;
    Data::QzDbCellOverrideData cellOver;
    cellOver.cell.append(1);
    cellOver.componentId = 12;
    cellOver.marker = true;
    data.cellOverrides.Add(cellOver);
    Data::QzDbEdgeOverrideData edgeOver;
    edgeOver.edge.append(0);
    edgeOver.componentId = 32;
    data.edgeOverrides.Add(edgeOver);
    Data::QzDbMergeData merge;
    merge.firstCell.append(0);
    merge.lastCell.append(1);
    data.merges.Add(merge);
    return data;
}

void forgetCellIds(Grid& grid) {
    grid.defaultCell.id = 0;
    for (INT_PTR i = 0; i < grid.defaultCell.nestedGrids().GetSize(); ++i)
        forgetCellIds(grid.defaultCell.nestedGrids()[i]);
    for (INT_PTR i = 0; i < grid.cellAssignments.GetSize(); ++i) {
        grid.cellAssignments[i].id = 0;
        for (INT_PTR k = 0; k < grid.cellAssignments[i].nestedGrids().GetSize(); ++k)
            forgetCellIds(grid.cellAssignments[i].nestedGrids()[k]);
    }
}

Data readBack(QelDbGridAssemblyStyle& style, KvDbDatabase* db) {
    Data back = standardRecord(db);
    EXPECT_EQ(manager().getBaseStyleData(&style, back), Korv::eOk);
    return back;
}

} // namespace

TEST_F(AssemblyBaseManagerTest, ANullStyleIsRefused) {
    Data data = standardRecord(db.get());
    const Data before(data);
    EXPECT_EQ(manager().applyBaseStyleData(nullptr, data), Korv::eNothingThere);
    EXPECT_EQ(manager().getBaseStyleData(nullptr, data), Korv::eNothingThere);
    EXPECT_TRUE(data == before);
    EXPECT_EQ(&QzDbAssemblyBaseManager::instance(), &manager());
}

TEST_F(AssemblyBaseManagerTest, AStyleReadWrittenAndReadAgainGivesTheSameRecord) {
    QelDbWindowAssemblyStyle first;
    Data rich = richRecord(db.get());
    ASSERT_EQ(manager().applyBaseStyleData(&first, rich), Korv::eOk);
    Data read = readBack(first, db.get());
    EXPECT_EQ(std::wstring(read.description.GetString()), L"two columns");
    ASSERT_EQ(read.components.infills.GetSize(), 2);
    EXPECT_EQ(read.components.infills[1].id, 12);
    EXPECT_EQ(read.components.infills[0].kind, 2u) << "the writer makes object infills";
    EXPECT_EQ(read.grid.defaultCell.kind, Cell::kNestedGrid);
    ASSERT_EQ(read.grid.defaultCell.nestedGrids().GetSize(), 1);
    EXPECT_EQ(read.grid.defaultCell.nestedGrids()[0].defaultCell.infillId, 11);
    ASSERT_EQ(read.grid.cellAssignments.GetSize(), 1);
    EXPECT_FALSE(read.grid.cellAssignments[0].position.useFlags);
    EXPECT_EQ(read.grid.frameAssignment.position.flags, 0x0F);
    ASSERT_EQ(read.cellOverrides.GetSize(), 1);
    EXPECT_TRUE(read.cellOverrides[0].marker);

    QelDbWindowAssemblyStyle second;
    Data written(read);
    ASSERT_EQ(manager().applyBaseStyleData(&second, written), Korv::eOk);
    Data again = readBack(second, db.get());
    forgetCellIds(read.grid);
    forgetCellIds(again.grid);
    EXPECT_TRUE(again == read) << "equal apart from the renumbered cell ids";
}

TEST_F(AssemblyBaseManagerTest, CellsAreRenumberedAboveTheHostsHighestAndStrayHostCellsGo) {
    BusyStyle style;
    Data data = standardRecord(db.get());
    for (int i = 0; i < 2; ++i) {
        Cell cell;
        cell.setToStandard(db.get());
        cell.position.setForIndex(i + 1);
        data.grid.cellAssignments.Add(cell);
    }
    data.grid.defaultCell = nestedCell(db.get(), 0, 0);
    ASSERT_EQ(manager().applyBaseStyleData(&style, data), Korv::eOk);
    EXPECT_EQ(data.grid.defaultCell.id, 8);
    EXPECT_EQ(data.grid.defaultCell.nestedGrids()[0].defaultCell.id, 9);
    EXPECT_EQ(data.grid.cellAssignments[0].id, 10);
    EXPECT_EQ(data.grid.cellAssignments[1].id, 11);
    const QelGaList<QelGeNgCellAssignment>& cells = style.gridDefinition()->cellAssignments();
    ASSERT_EQ(cells.count(), 2) << "the host's cells 5 and 7 are gone";
    EXPECT_EQ(cells.at(0)->id(), 10);
    EXPECT_EQ(cells.at(1)->id(), 11);
    EXPECT_NE(style.gridDefinition()->defaultCellAssignment()->nestedGridDef(), nullptr);
}

TEST_F(AssemblyBaseManagerTest, NewFrameAssignmentsGetIdsAboveHostAndRecord) {
    struct Case {
        const char* name;
        std::vector<unsigned short> recordIds;
        std::vector<unsigned short> expected; // the host list's ids afterwards
    };
    // The busy style's host frame list holds 9 (gone when the record lacks it); its defaults
    // have 1 and 2.
    for (const Case& c :
         {Case{"a kept one and a new one", {9, 14}, {9, 15}}, Case{"not given: the host's highest + 1", {0xFFFF}, {3}},
          Case{"the default's id is added as new", {1}, {3}}}) {
        SCOPED_TRACE(c.name);
        BusyStyle style;
        Data data = standardRecord(db.get());
        for (unsigned short id : c.recordIds) {
            Edge e;
            e.setToStandard(db.get());
            e.id = id;
            data.grid.frameAssignments.Add(e);
        }
        ASSERT_EQ(manager().applyBaseStyleData(&style, data), Korv::eOk);
        const QelGaList<QelGeNgEdgeAssignment>& frames = style.gridDefinition()->boundaryEdgeAssignments();
        ASSERT_EQ(frames.count(), static_cast<int>(c.expected.size()));
        for (int i = 0; i < frames.count(); ++i) EXPECT_EQ(frames.at(i)->id(), c.expected[static_cast<size_t>(i)]) << i;
    }
}

TEST_F(AssemblyBaseManagerTest, IdsTheHostChangesOnAddingAreFollowed) {
    QelDbWindowAssemblyStyle style;
    Data data = richRecord(db.get());
    // Division 22 and the mullion edge 32 take ids an infill and the frame edge hold: the host
    // gives them new ones on adding.
    data.components.infills[1].id = 22;
    data.grid.cellAssignments[0].infillId = 22;
    data.cellOverrides[0].componentId = 22;
    data.components.mullionEdges[0].id = 31;
    data.grid.mullionAssignment.edgeId = 31;
    data.edgeOverrides[0].componentId = 31;
    ASSERT_EQ(manager().applyBaseStyleData(&style, data), Korv::eOk);
    const QelGaComponentSet* cs = style.componentSet();
    ASSERT_EQ(cs->divisions().count(), 2);
    const uint16_t division = cs->divisions().at(1)->id;
    EXPECT_NE(division, 22) << "taken by the infill";
    const QelGeGridAssemblyDef* grid = style.gridDefinition();
    const QelGeNestedGridDef* nested = grid->defaultCellAssignment()->nestedGridDef();
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->defaultCellAssignment()->divisionRef().divisionId(), division) << "in the nested grid too";
    EXPECT_EQ(grid->cellAssignments().at(0)->infillId(), 22) << "the infill kept its id";
    const uint16_t mullion = cs->mullionEdgeDefs().at(0)->id;
    EXPECT_NE(mullion, 31);
    EXPECT_EQ(grid->defaultInteriorEdgeAssignment()->edgeDefId(), mullion);
    EXPECT_EQ(grid->defaultBoundaryEdgeAssignment()->edgeDefId(), 31) << "the frame edge kept 31";
    EXPECT_EQ(style.edgeOverrides().at(0)->edgeDefId, mullion) << "edge overrides follow either kind";
    EXPECT_EQ(style.cellOverrides().at(0)->infillId, 22);

    QelDbGridAssemblyStyle* asStyle = &style;
    EXPECT_EQ(QzDbAssemblyBaseManager::replaceComponentSetAt(asStyle, 22, 99, QzDbAssemblyBaseManager::kDivisions),
              Korv::eOk);
    EXPECT_EQ(style.cellOverrides().at(0)->infillId, 22) << "divisions change nothing on the style";
    QelGeGridAssemblyDef* none = nullptr;
    EXPECT_EQ(QzDbAssemblyBaseManager::replaceComponentSetAt(none, 1, 2, QzDbAssemblyBaseManager::kInfills),
              Korv::eNothingThere);
}

TEST_F(AssemblyBaseManagerTest, DivisionKindsReadBackAndAnUnknownOneAsTheFirst) {
    QelDbWindowAssemblyStyle style;
    Data data = standardRecord(db.get());
    const unsigned kinds[] = {3, 2, 8, 16, 32};
    data.components.divisions.RemoveAll();
    for (unsigned kind : kinds) {
        Data::QzDbCompSetData::QzDbAssDivision d;
        d.setToStandard(db.get());
        d.kind = kind;
        d.id = static_cast<unsigned short>(40 + kind);
        d.count = 5;
        data.components.divisions.Add(d);
    }
    ASSERT_EQ(manager().applyBaseStyleData(&style, data), Korv::eOk);
    Data back = readBack(style, db.get());
    ASSERT_EQ(back.components.divisions.GetSize(), 5);
    const unsigned expected[] = {0, 2, 8, 16, 32};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(back.components.divisions[i].kind, expected[i]) << i;
    EXPECT_EQ(back.components.divisions[1].count, 5);
}

TEST_F(AssemblyBaseManagerTest, EdgeOverridesDeriveTheHighIndexFlagAndCellsTheirKind) {
    QelDbWindowAssemblyStyle style;
    style.resetToStandard(db.get());
    struct Case {
        std::vector<int> path;
        bool before, expected;
    };
    const Case cases[] = {{{0, 1000}, false, true},
                          {{0, 999}, true, false},
                          {{0, 0, 1000}, false, true},
                          {{5}, true, true},
                          {{5}, false, false}};
    for (const Case& c : cases) {
        auto* o = new QelGeNgEdgeOverride;
        for (int v : c.path) o->edge.append(v);
        ASSERT_EQ(style.edgeOverrides().add(o), Korv::eOk);
    }
    auto* bare = new QelGeNgCellAssignment; // no specifier
    bare->setInfillId(4);
    ASSERT_EQ(style.gridDefinition()->cellAssignments().add(bare), Korv::eOk);
    auto* holder = new QelGeNgCellAssignment;
    holder->setInfillId(4);
    ASSERT_EQ(holder->setNestedGridDef(new QelGeNestedGridDef), Korv::eOk);
    ASSERT_EQ(style.gridDefinition()->cellAssignments().add(holder), Korv::eOk);

    Data data = standardRecord(db.get());
    for (const Case& c : cases) {
        Data::QzDbEdgeOverrideData o;
        o.isHighIndex = c.before;
        data.edgeOverrides.Add(o);
    }
    // The reader fills a fresh record per entry: a one-element path keeps the standard value (false).
    ASSERT_EQ(manager().getBaseStyleData(&style, data), Korv::eOk);
    ASSERT_EQ(data.edgeOverrides.GetSize(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(data.edgeOverrides[i].isHighIndex, i == 3 ? false : cases[i].expected) << i;
    ASSERT_EQ(data.grid.cellAssignments.GetSize(), 2);
    EXPECT_TRUE(data.grid.cellAssignments[0].position.useFlags);
    EXPECT_EQ(data.grid.cellAssignments[0].position.flags, 16);
    EXPECT_EQ(data.grid.cellAssignments[0].kind, Cell::kInfill);
    EXPECT_EQ(data.grid.cellAssignments[1].kind, Cell::kNestedGrid) << "a nested grid decides, whatever the infill";
}

TEST_F(AssemblyBaseManagerTest, CustomShapesReadOnceAndWriteTheirCurves) {
    QelDbWindowAssemblyStyle style;
    Data data = standardRecord(db.get());
    data.isCustom = true;
    for (int i = 0; i < 3; ++i)
        data.grid.boundaryCurves.Add(new KvGeLineSeg2d(KvGePoint2d(i, 0), KvGePoint2d(i + 1, 0)));
    ASSERT_EQ(manager().applyBaseStyleData(&style, data), Korv::eOk);
    auto* custom = dynamic_cast<QelGeCustomGridDef*>(style.gridDefinition());
    ASSERT_NE(custom, nullptr);
    ASSERT_NE(custom->shape(), nullptr);
    EXPECT_EQ(custom->shape()->segments().count(), 3);
    EXPECT_EQ(custom->defaultCellAssignment()->nestedGridDef(), nullptr);
    EXPECT_EQ(custom->defaultCellAssignment()->infillId(), style.componentSet()->infills().at(0)->id);
    EXPECT_EQ(data.grid.boundaryCurves.GetSize(), 3) << "the record keeps its curves";

    Data back = standardRecord(db.get());
    ASSERT_EQ(manager().getBaseStyleData(&style, back), Korv::eOk);
    ASSERT_EQ(manager().getBaseStyleData(&style, back), Korv::eOk);
    EXPECT_TRUE(back.isCustom);
    EXPECT_EQ(back.grid.boundaryCurves.GetSize(), 3) << "reading twice keeps one copy of each curve";

    custom->setShape(nullptr);
    ASSERT_EQ(manager().getBaseStyleData(&style, back), Korv::eOk);
    EXPECT_TRUE(back.isCustom) << "also without a shape";
    EXPECT_EQ(back.grid.boundaryCurves.GetSize(), 0);
    EXPECT_EQ(QzDbAssemblyBaseManager::applyCustomStyleData(&style, data), Korv::eNothingThere);
}

TEST_F(AssemblyBaseManagerTest, AStyleOfASideDrawingGetsPartsOfItsOwnDrawing) {
    KvDbDatabase side(true, true);
    KvDbObjectId id;
    ASSERT_EQ(QelDbStyle::create(&side, QelDbWindowAssemblyStyle::desc(), L"Side", id), Korv::eOk);
    QelDbWindowAssemblyStyle* style = nullptr;
    ASSERT_EQ(kvdbOpenObject(style, id, KvDb::kForWrite), Korv::eOk);
    Data data = richRecord(db.get());
    ASSERT_EQ(manager().applyBaseStyleData(style, data), Korv::eOk);
    EXPECT_EQ(style->componentSet()->infills().at(0)->database(), &side);
    EXPECT_EQ(style->gridDefinition()->cellAssignments().at(0)->database(), &side);
    EXPECT_EQ(style->edgeOverrides().at(0)->database(), &side);
    style->close();
}

TEST_F(AssemblyBaseManagerTest, IdsNotYetGivenGetRealOnesAndTheirReferencesFollow) {
    // A record whose infill carries 0xFFFF (no id yet): the counter cannot pass it, the write
    // still ends, and the cells that named 0xFFFF name the host's new id.
    QelDbWindowAssemblyStyle style;
    Data data = standardRecord(db.get());
    data.components.infills[0].id = Data::kNoId;
    data.grid.defaultCell.infillId = Data::kNoId;
    ASSERT_EQ(manager().applyBaseStyleData(&style, data), Korv::eOk);
    const uint16_t infill = style.componentSet()->infills().at(0)->id;
    EXPECT_NE(infill, Data::kNoId);
    EXPECT_EQ(style.gridDefinition()->defaultCellAssignment()->infillId(), infill);
}
