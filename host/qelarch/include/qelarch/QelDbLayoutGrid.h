#pragma once
/// \file Two-dimensional layout grids: a plane of cells placed by the grid's
/// coordinate system (location, direction along the x axis, normal), divided
/// along each of its two axes between a start and an end offset. Objects are
/// tied to a cell or to a node (a cell corner) by the layout anchors
/// (QelDbAnchorEntToLayoutCell.h, QelDbAnchorEntToLayoutNode.h).
#include "kvge/KvGePoint2d.h"
#include "qelbase/QelDbGeo.h"

class KV_EXPORT QelDbLayoutGrid2d : public QelDbGeo {
public:
    KV_DECLARE_MEMBERS(QelDbLayoutGrid2d);
    QelDbLayoutGrid2d();
    ~QelDbLayoutGrid2d() override;

    enum Axis { kXAxis = 0, kYAxis = 1 };
    /// How an axis is divided between its offsets: one cell over the whole
    /// length (0), or cells of the axis's cell size from the start offset, as
    /// many whole cells as fit and at least one (1).
    enum LayoutMode { kWholeLength = 0, kRepeatCellSize = 1 };

    /// Per axis; 8 for an axis other than 0 and 1, 3 for a negative length or
    /// an unknown mode. Setters keep the cells as they are until recomputeCells.
    LayoutMode layoutMode(Axis axis) const;
    [[nodiscard]] Korv::ErrorStatus setLayoutMode(Axis axis, int mode);
    double extent(Axis axis) const;
    [[nodiscard]] Korv::ErrorStatus setExtent(Axis axis, double length);
    double cellSize(Axis axis) const;
    [[nodiscard]] Korv::ErrorStatus setCellSize(Axis axis, double size);
    double startOffset(Axis axis) const;
    [[nodiscard]] Korv::ErrorStatus setStartOffset(Axis axis, double offset);
    double endOffset(Axis axis) const;
    [[nodiscard]] Korv::ErrorStatus setEndOffset(Axis axis, double offset);
    /// Divides both axes anew after the layout values; reading the grid does it too.
    void recomputeCells();

    /// Cells run along x first (index = row * columns + column); nodes are the
    /// cell corners, (columns + 1) per row of nodes.
    int numCells() const;
    int numNodes() const;
    /// The cell whose plan rectangle holds the point (projected along the
    /// normal, borders included; the first in index order); -1 for none.
    int cellAtPoint(const KvGePoint3d& point) const;
    /// The cell's (node's) coordinate system in the world: the grid's axes at the
    /// cell's lower-left corner (the node). 8 for an index out of range.
    [[nodiscard]] Korv::ErrorStatus cellMatrix(int index, KvGeMatrix3d& m) const;
    [[nodiscard]] Korv::ErrorStatus nodeMatrix(int index, KvGeMatrix3d& m) const;
    /// The cell's corners in grid coordinates (lower left, upper right).
    [[nodiscard]] Korv::ErrorStatus cellExtents(int index, KvGePoint2d& lower, KvGePoint2d& upper) const;

    /// Placement: the x axis of the coordinate system (direction), its z axis
    /// (normal), and the rotation, the angle of the direction about the normal
    /// from the normal's arbitrary x axis (radians). 3 for a zero vector or a
    /// direction along the normal.
    KvGeVector3d direction() const;
    [[nodiscard]] Korv::ErrorStatus setDirection(const KvGeVector3d& direction);
    KvGeVector3d normal() const;
    [[nodiscard]] Korv::ErrorStatus setNormal(const KvGeVector3d& normal);
    double rotation() const;
    [[nodiscard]] Korv::ErrorStatus setRotation(double angle);
    /// The further layout value: the height of the cell plane above the
    /// location, along the normal (0 for a new grid).
    double elevation() const {
        assertReadEnabled();
        return mElevation;
    }
    [[nodiscard]] Korv::ErrorStatus setElevation(double elevation);
    /// Takes the other grid's layout values (not its placement) and recomputes the cells.
    [[nodiscard]] Korv::ErrorStatus copyLayoutFrom(const QelDbLayoutGrid2d* other);

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    struct AxisLayout {
        int mode = kWholeLength;
        double extent = 1.0, cellSize = 1.0, start = 0.0, end = 0.0;
        KvArray<double> bounds; // cell borders after the last recompute
    };
    const AxisLayout* axisOf(Axis axis) const { return axis == kXAxis || axis == kYAxis ? &mAxes[axis] : nullptr; }
    [[nodiscard]] Korv::ErrorStatus setLength(Axis axis, double AxisLayout::*field, double value, bool allowNegative);
    static void divide(AxisLayout& a);
    KvGeMatrix3d matrixAt(double x, double y) const;

    AxisLayout mAxes[2];
    double mElevation = 0.0;
};

namespace qelarch {
/// Registers the layout-grid class and the layout anchors (idempotent; called by initArchClasses).
KV_EXPORT void initLayoutGridClasses();
} // namespace qelarch
