// The nested grid of window-assembly styles: id hand-out of the component set, the highest-id
// queries, the edge mask, the standard grid, the standard style entries, filing, and the width
// of window assemblies.
#include <gtest/gtest.h>

#include <memory>

#include "kvdb/KvDbDatabase.h"
#include "kvge/KvGeCircArc2d.h"
#include "kvge/KvGeLineSeg2d.h"
#include "qelarch/QelAssemblyStyleDicts.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWindow.h"
#include "qelarch/QelNestedGrid.h"
#include "testkit/TempDir.h"

namespace {

QelGeNgCellAssignment* cellWithId(uint16_t id) {
    auto* cell = new QelGeNgCellAssignment;
    cell->setId(id);
    return cell;
}

} // namespace

TEST(QelNestedGridTest, AddKeepsAFreeIdElseTheCounterHandsOutTheNext) {
    QelGaComponentSet set;
    EXPECT_EQ(set.nextId(), 1);
    EXPECT_EQ(set.nextId(), 2);
    auto* infill = new QelGeNestedGridInfillDef;
    infill->id = 7;
    ASSERT_EQ(set.addInfill(infill), Korv::eOk);
    EXPECT_EQ(infill->id, 7) << "a free id is kept";
    auto* division = new QelGeManualDivision;
    division->id = 7; // held by the infill: the shared id space gives the next
    ASSERT_EQ(set.addDivision(division), Korv::eOk);
    EXPECT_EQ(division->id, 3);
    auto* edge = new QelGeNestedGridEdgeDef;
    edge->id = 0xFFFF; // "not given"
    ASSERT_EQ(set.addFrameEdgeDef(edge), Korv::eOk);
    EXPECT_EQ(edge->id, 4);
    EXPECT_EQ(set.addMullionEdgeDef(nullptr), Korv::eBadInput);

    EXPECT_EQ(set.findDivision(3), division);
    EXPECT_EQ(set.findDivisionIndex(7), -1);
    ASSERT_EQ(set.divisions().removeAt(0), Korv::eOk);
    EXPECT_EQ(set.findDivision(3), nullptr) << "a removed division is not found";
    EXPECT_EQ(set.divisions().removeAt(0), Korv::eBadInput);
}

TEST(QelNestedGridTest, HighestIdsStartFromTheGivenValueAndCoverNestedGrids) {
    QelGeGridAssemblyDef def;
    def.setToStandard(nullptr);
    def.defaultCellAssignment()->setId(2);
    def.defaultBoundaryEdgeAssignment()->setId(3);
    ASSERT_EQ(def.cellAssignments().add(cellWithId(4)), Korv::eOk);
    auto* nested = new QelGeNestedGridDef;
    nested->setToStandard(nullptr);
    nested->defaultCellAssignment()->setId(9);
    nested->defaultInteriorEdgeAssignment()->setId(11);
    ASSERT_EQ(def.cellAssignments().at(0)->setNestedGridDef(nested), Korv::eOk);
    EXPECT_EQ(def.highestCellAssignmentId(0), 9);
    EXPECT_EQ(def.highestCellAssignmentId(20), 20);
    EXPECT_EQ(def.highestEdgeAssignmentId(0), 11);
    EXPECT_EQ(def.highestEdgeAssignmentId(12), 12);

    // Copies are deep: the copy's nested grid is its own.
    QelGeGridAssemblyDef copy(def);
    copy.cellAssignments().at(0)->nestedGridDef()->defaultCellAssignment()->setId(30);
    EXPECT_EQ(def.highestCellAssignmentId(0), 9);
    QelGeNestedGridDef other;
    EXPECT_EQ(other.copyFrom(&def), Korv::eWrongClass) << "a grid of another class";
}

TEST(QelNestedGridTest, TheEdgeMaskIsFourBits) {
    QelEdgePositionSpecifier specifier;
    specifier.setMask(0x1F);
    EXPECT_EQ(specifier.mask(), 0x0F);
    specifier.setMask(0x05);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(specifier.edge(i), i == 0 || i == 2) << i;
    EXPECT_FALSE(specifier.edge(4));
}

TEST(QelNestedGridTest, TheStandardStyleFilesAndReadsBackItsNestedGrid) {
    testkit::TempDir dir("nestedgrid");
    KvDbObjectId styleId;
    {
        KvDbDatabase db(true, true);
        QelDictWindowAssemblyStyle styles(&db);
        ASSERT_EQ(styles.openDictionary(), Korv::eOk);
        styleId = styles.getAt(L"Standard");
        ASSERT_FALSE(styleId.isNull()) << "the dictionary's standard entry";
        QelDictDoorStyle doors(&db);
        QelDictWindowStyle windows(&db);
        ASSERT_EQ(doors.openDictionary(), Korv::eOk);
        ASSERT_EQ(windows.openDictionary(), Korv::eOk);
        EXPECT_FALSE(doors.getAt(L"Standard").isNull());
        EXPECT_FALSE(windows.getAt(L"Standard").isNull());

        QelDbWindowAssemblyStyle* style = nullptr;
        ASSERT_EQ(kvdbOpenObject(style, styleId, KvDb::kForWrite), Korv::eOk);
        std::wstring name;
        style->getName(name);
        EXPECT_EQ(name, L"Standard");
        QelGaComponentSet* set = style->componentSet();
        ASSERT_NE(set, nullptr);
        ASSERT_EQ(set->frameEdgeDefs().count(), 1);
        EXPECT_EQ(set->frameEdgeDefs().at(0)->id, 1);
        EXPECT_DOUBLE_EQ(set->frameEdgeDefs().at(0)->width, 50.0) << "0.05 m in a millimetre drawing";
        EXPECT_EQ(set->mullionEdgeDefs().at(0)->id, 2);
        EXPECT_EQ(set->divisions().at(0)->divisionKind(), 0);
        EXPECT_EQ(set->infills().at(0)->id, 4);
        QelGeGridAssemblyDef* grid = style->gridDefinition();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->defaultCellAssignment()->infillId(), 4);
        EXPECT_EQ(grid->defaultCellAssignment()->divisionRef().divisionId(), 3);
        auto* outer = dynamic_cast<QelEdgePositionSpecifier*>(grid->defaultBoundaryEdgeAssignment()->indexSpecifier());
        ASSERT_NE(outer, nullptr);
        EXPECT_EQ(outer->mask(), 0x0F);

        // A custom main grid with two curves, an object infill, a manual division, overrides.
        auto* custom = new QelGeCustomGridDef;
        ASSERT_EQ(custom->copyFrom(grid), Korv::eOk);
        auto* shape = new QelGeGridShape;
        ASSERT_EQ(shape->segments().add(new QelGeGridSegment(new KvGeLineSeg2d(KvGePoint2d(0, 0), KvGePoint2d(1, 0)))),
                  Korv::eOk);
        ASSERT_EQ(shape->segments().add(new QelGeGridSegment(new KvGeCircArc2d(KvGePoint2d(1, 1), 1.0, 0, 1.5))),
                  Korv::eOk);
        custom->setShape(shape);
        auto* cell = cellWithId(5);
        cell->makeEmpty();
        auto* list = new QelIndexListSpecifier;
        list->indices().append(2);
        ASSERT_EQ(cell->setIndexSpecifier(list), Korv::eOk);
        ASSERT_EQ(custom->cellAssignments().add(cell), Korv::eOk);
        ASSERT_EQ(style->setGridDefinition(custom), Korv::eOk);
        auto* objectInfill = new QelGeNestedGridObjectInfill;
        objectInfill->styleId = styleId;
        objectInfill->styleValue = 2.5;
        ASSERT_EQ(set->addInfill(objectInfill), Korv::eOk);
        auto* manual = new QelGeManualDivision;
        auto* edge = new QelGeManualDivisionEdge;
        edge->offset = 0.8;
        ASSERT_EQ(manual->edges().add(edge), Korv::eOk);
        ASSERT_EQ(set->addDivision(manual), Korv::eOk);
        auto* over = new QelGeNgEdgeOverride;
        over->edge.append(0);
        over->edge.append(1000);
        over->setMarker();
        ASSERT_EQ(style->edgeOverrides().add(over), Korv::eOk);
        ASSERT_EQ(style->setDefaultWidth(2.2), Korv::eOk);
        ASSERT_EQ(style->setDefaultHeight(-1), Korv::eBadInput);
        style->setAuxCode(3);
        style->close();
        ASSERT_EQ(db.saveAs(dir.file("grid.dwg").c_str()), Korv::eOk);
    }
    KvDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(dir.file("grid.dwg").c_str()), Korv::eOk);
    KvDbObjectId id;
    ASSERT_EQ(back.getKvDbObjectId(id, false, styleId.handle()), Korv::eOk);
    QelDbWindowAssemblyStyle* style = nullptr;
    ASSERT_EQ(kvdbOpenObject(style, id, KvDb::kForRead), Korv::eOk);
    EXPECT_DOUBLE_EQ(style->defaultWidth(), 2.2);
    EXPECT_EQ(style->auxCode(), 3);
    auto* custom = dynamic_cast<QelGeCustomGridDef*>(style->gridDefinition());
    ASSERT_NE(custom, nullptr);
    ASSERT_NE(custom->shape(), nullptr);
    ASSERT_EQ(custom->shape()->segments().count(), 2);
    EXPECT_NE(dynamic_cast<const KvGeCircArc2d*>(custom->shape()->segments().at(1)->curve()), nullptr);
    ASSERT_EQ(custom->cellAssignments().count(), 1);
    const QelGeNgCellAssignment* cell = custom->cellAssignments().at(0);
    EXPECT_TRUE(cell->isEmpty());
    auto* list = dynamic_cast<QelIndexListSpecifier*>(cell->indexSpecifier());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->indices().length(), 1);
    EXPECT_EQ(list->indices()[0], 2);
    const QelGaComponentSet* set = style->componentSet();
    ASSERT_EQ(set->infills().count(), 2);
    auto* objectInfill = dynamic_cast<const QelGeNestedGridObjectInfill*>(set->infills().at(1));
    ASSERT_NE(objectInfill, nullptr);
    EXPECT_EQ(objectInfill->styleId, id);
    EXPECT_DOUBLE_EQ(objectInfill->styleValue, 2.5);
    auto* manual = dynamic_cast<const QelGeManualDivision*>(set->divisions().at(1));
    ASSERT_NE(manual, nullptr);
    ASSERT_EQ(manual->edges().count(), 1);
    EXPECT_DOUBLE_EQ(manual->edges().at(0)->offset, 0.8);
    ASSERT_EQ(style->edgeOverrides().count(), 1);
    EXPECT_TRUE(style->edgeOverrides().at(0)->marker());
    EXPECT_EQ(style->edgeOverrides().at(0)->edge[1], 1000);
    style->close();
}

TEST(QelNestedGridTest, AWindowAssemblyTakesAWidthFromItsStartInItsDirection) {
    QelDbWindowAssembly assembly;
    ASSERT_EQ(assembly.setBaseline(KvGePoint3d(1, 2, 0), KvGePoint3d(1, 5, 0)), Korv::eOk);
    ASSERT_EQ(assembly.setWidth(2.0), Korv::eOk);
    EXPECT_DOUBLE_EQ(assembly.width(), 2.0);
    EXPECT_NEAR(assembly.startPoint().y, 2.0, 1e-12);
    EXPECT_NEAR(assembly.endPoint().x, 1.0, 1e-12);
    EXPECT_NEAR(assembly.endPoint().y, 4.0, 1e-12);
    EXPECT_EQ(assembly.setWidth(0.0), Korv::eBadInput);
    EXPECT_DOUBLE_EQ(assembly.width(), 2.0);
}
