// Layout grids: division of the axes, cells and nodes, placement, filing, and
// objects tied to a cell or a node.
#include <cmath>

#include <gtest/gtest.h>

#include "QelArchTestSupport.h"
#include "qelarch/QelDbAnchorEntToLayoutCell.h"
#include "qelarch/QelDbLayoutGrid.h"
#include "qelarch/QelDbMassElem.h"
#include "qelbase/QelScaleInfo.h"
#include "qelbase/QelUnit.h"
#include "testkit/TempDir.h"

namespace {
using qelarchtest::append;
using Axis = QelDbLayoutGrid2d::Axis;

void layout(QelDbLayoutGrid2d& g, Axis axis, int mode, double extent, double cell, double start, double end) {
    ASSERT_EQ(g.setLayoutMode(axis, mode), Korv::eOk);
    ASSERT_EQ(g.setExtent(axis, extent), Korv::eOk);
    ASSERT_EQ(g.setCellSize(axis, cell), Korv::eOk);
    ASSERT_EQ(g.setStartOffset(axis, start), Korv::eOk);
    ASSERT_EQ(g.setEndOffset(axis, end), Korv::eOk);
}
} // namespace

TEST(QelLayoutGrid, AxesAreDividedIntoWholeCellsBetweenTheOffsets) {
    struct Case {
        int mode;
        double extent, cell, start, end;
        int cells;
        double firstLower, lastUpper;
    } cases[] = {
        {1, 5.0, 2.0, 0.0, 0.0, 2, 0.0, 4.0},                                       // whole cells only
        {1, 5.0, 2.0, 0.5, 0.5, 2, 0.5, 4.5}, {1, 1.2, 1.2, 0.0, 0.0, 1, 0.0, 1.2}, // one cell as long as the grid
        {1, 0.0, 0.0, 0.0, 0.0, 1, 0.0, 0.0},                                       // an empty grid still has its cell
        {1, 1.0, 3.0, 0.0, 0.0, 1, 0.0, 3.0},                                       // shorter than a cell
        {0, 5.0, 2.0, 1.0, 0.0, 1, 1.0, 5.0},                                       // the whole length
    };
    for (const Case& c : cases) {
        QelDbLayoutGrid2d g;
        layout(g, QelDbLayoutGrid2d::kXAxis, c.mode, c.extent, c.cell, c.start, c.end);
        layout(g, QelDbLayoutGrid2d::kYAxis, 0, 1.0, 1.0, 0.0, 0.0);
        EXPECT_EQ(g.numCells(), 1) << "cells change only when recomputed";
        g.recomputeCells();
        ASSERT_EQ(g.numCells(), c.cells) << c.extent << " " << c.cell;
        EXPECT_EQ(g.numNodes(), (c.cells + 1) * 2);
        KvGePoint2d lo, hi;
        ASSERT_EQ(g.cellExtents(0, lo, hi), Korv::eOk);
        EXPECT_NEAR(lo.x, c.firstLower, 1e-12);
        ASSERT_EQ(g.cellExtents(c.cells - 1, lo, hi), Korv::eOk);
        EXPECT_NEAR(hi.x, c.lastUpper, 1e-12);
        EXPECT_EQ(g.cellExtents(c.cells, lo, hi), Korv::eInvalidIndex);
    }
    QelDbLayoutGrid2d g;
    EXPECT_EQ(g.setExtent(QelDbLayoutGrid2d::kXAxis, -1.0), Korv::eBadInput);
    EXPECT_EQ(g.setLayoutMode(QelDbLayoutGrid2d::kYAxis, 2), Korv::eBadInput);
    EXPECT_EQ(g.setCellSize(static_cast<Axis>(2), 1.0), Korv::eInvalidIndex);
    EXPECT_EQ(g.setStartOffset(QelDbLayoutGrid2d::kXAxis, -0.5), Korv::eOk) << "offsets may reach out";
}

TEST(QelLayoutGrid, PlacementCellLookUpAndFiling) {
    testkit::TempDir dir;
    KvDbHandle handle;
    {
        KvDbDatabase db;
        auto* g = new QelDbLayoutGrid2d;
        layout(*g, QelDbLayoutGrid2d::kXAxis, 1, 4.0, 2.0, 0.0, 0.0);
        layout(*g, QelDbLayoutGrid2d::kYAxis, 1, 3.0, 1.5, 0.0, 0.0);
        g->recomputeCells();
        ASSERT_EQ(g->setLocation(KvGePoint3d(10, 0, 1)), Korv::eOk);
        ASSERT_EQ(g->setRotation(M_PI / 2), Korv::eOk);
        EXPECT_TRUE(g->direction().isEqualTo(KvGeVector3d(0, 1, 0)));
        EXPECT_NEAR(g->rotation(), M_PI / 2, 1e-12);
        EXPECT_TRUE(g->normal().isEqualTo(KvGeVector3d::kZAxis));
        EXPECT_EQ(g->setDirection(KvGeVector3d(0, 0, 2)), Korv::eBadInput) << "along the normal";
        ASSERT_EQ(g->setElevation(0.25), Korv::eOk);
        // Grid x runs along world y, grid y along world -x: cell 3 is column 1, row 1.
        EXPECT_EQ(g->cellAtPoint(KvGePoint3d(8.0, 3.0, 7.0)), 3) << "projected along the normal";
        EXPECT_EQ(g->cellAtPoint(KvGePoint3d(11.0, 1.0, 1.0)), -1);
        KvGeMatrix3d m;
        ASSERT_EQ(g->cellMatrix(3, m), Korv::eOk);
        EXPECT_TRUE((m * KvGePoint3d::kOrigin).isEqualTo(KvGePoint3d(8.5, 2.0, 1.25)));
        ASSERT_EQ(g->nodeMatrix(8, m), Korv::eOk); // the last node, (4, 3)
        EXPECT_TRUE((m * KvGePoint3d::kOrigin).isEqualTo(KvGePoint3d(7.0, 4.0, 1.25)));
        EXPECT_EQ(g->nodeMatrix(9, m), Korv::eInvalidIndex);
        handle = append(db, g).handle();
        ASSERT_EQ(db.saveAs(dir.file("grid.dwg").c_str()), Korv::eOk);
    }
    KvDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(dir.file("grid.dwg").c_str()), Korv::eOk);
    KvDbObjectId id;
    ASSERT_EQ(db.getKvDbObjectId(id, false, handle), Korv::eOk);
    QelDbLayoutGrid2d* g = nullptr;
    ASSERT_EQ(kvdbOpenObject(g, id, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(g->numCells(), 4) << "cells are recomputed when read";
    EXPECT_DOUBLE_EQ(g->cellSize(QelDbLayoutGrid2d::kYAxis), 1.5);
    EXPECT_EQ(g->layoutMode(QelDbLayoutGrid2d::kYAxis), QelDbLayoutGrid2d::kRepeatCellSize);
    EXPECT_DOUBLE_EQ(g->elevation(), 0.25);
    EXPECT_NEAR(g->rotation(), M_PI / 2, 1e-12);
    g->close();
}

TEST(QelLayoutGrid, ObjectsFollowTheirCellOrNodeWithTheOffset) {
    KvDbDatabase db;
    auto* g = new QelDbLayoutGrid2d;
    layout(*g, QelDbLayoutGrid2d::kXAxis, 1, 4.0, 2.0, 0.0, 0.0);
    layout(*g, QelDbLayoutGrid2d::kYAxis, 0, 1.0, 1.0, 0.0, 0.0);
    g->recomputeCells();
    const KvDbObjectId gridId = append(db, g);

    struct Case {
        bool cell;
        int index;
        KvGePoint3d expected; // after the grid moved to (5, 0, 0)
    } cases[] = {{true, 1, KvGePoint3d(7.5, 0.25, 0)}, {false, 2, KvGePoint3d(9.5, 0.25, 0)}};
    for (const Case& c : cases) {
        auto* box = new QelDbMassElem;
        ASSERT_EQ(box->setBox(1, 1, 1), Korv::eOk);
        const KvDbObjectId boxId = qelarchtest::appendOpen(db, box);
        QelDbAnchorEntToLayoutNode* anchor = c.cell ? new QelDbAnchorEntToLayoutCell : new QelDbAnchorEntToLayoutNode;
        ASSERT_EQ(anchor->setReferenceId(gridId), Korv::eOk);
        ASSERT_EQ(anchor->setIndex(c.index), Korv::eOk);
        EXPECT_EQ(anchor->setIndex(-1), Korv::eBadInput);
        ASSERT_EQ(anchor->setOffset(KvGeVector3d(0.5, 0.25, 0)), Korv::eOk);
        ASSERT_EQ(box->setAnchor(anchor), Korv::eOk);
        anchor->close();
        box->close();

        QelDbLayoutGrid2d* open = nullptr;
        ASSERT_EQ(kvdbOpenObject(open, gridId, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(open->setLocation(KvGePoint3d(5, 0, 0)), Korv::eOk);
        open->close();
        ASSERT_EQ(qel::updateAnchoredEcs(boxId), Korv::eOk);
        QelDbMassElem* placed = nullptr;
        ASSERT_EQ(kvdbOpenObject(placed, boxId, KvDb::kForRead), Korv::eOk);
        EXPECT_TRUE(placed->location().isEqualTo(c.expected)) << c.cell;
        QelDbAnchorEntToLayoutNode* a = nullptr;
        ASSERT_EQ(kvdbOpenObject(a, placed->anchorId(), KvDb::kForWrite), Korv::eOk);
        placed->close();
        ASSERT_EQ(a->scaleBy(QelScaleInfo(&db, QelUnit::kMeter, QelUnit::kDecimeter)), Korv::eOk);
        EXPECT_TRUE(a->offset().isEqualTo(KvGeVector3d(5.0, 2.5, 0))) << "a unit change scales the offset";
        a->close();
        ASSERT_EQ(kvdbOpenObject(open, gridId, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(open->setLocation(KvGePoint3d(0, 0, 0)), Korv::eOk);
        open->close();
    }
}
