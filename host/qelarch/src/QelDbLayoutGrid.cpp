// Two-dimensional layout grids: layout values per axis, their cells and nodes,
// and the grid's placement.
#include "qelarch/QelDbLayoutGrid.h"

#include <cmath>

#include "kvdb/KvDbDwgFiler.h"
#include "qelarch/QelDbAnchorEntToLayoutCell.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbLayoutGrid2d, QelDbGeo, 0, 0, 0, nullptr, nullptr)

namespace {
constexpr Korv::Int16 kGridVersion = 1;
constexpr double kBorderTol = 1e-9;
} // namespace

QelDbLayoutGrid2d::QelDbLayoutGrid2d() { recomputeCells(); }
QelDbLayoutGrid2d::~QelDbLayoutGrid2d() = default;

QelDbLayoutGrid2d::LayoutMode QelDbLayoutGrid2d::layoutMode(Axis axis) const {
    assertReadEnabled();
    const AxisLayout* a = axisOf(axis);
    return a ? static_cast<LayoutMode>(a->mode) : kWholeLength;
}

Korv::ErrorStatus QelDbLayoutGrid2d::setLayoutMode(Axis axis, int mode) {
    if (!axisOf(axis)) return Korv::eInvalidIndex;
    if (mode != kWholeLength && mode != kRepeatCellSize) return Korv::eBadInput;
    assertWriteEnabled();
    mAxes[axis].mode = mode;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbLayoutGrid2d::setLength(Axis axis, double AxisLayout::*field, double value, bool allowNegative) {
    if (!axisOf(axis)) return Korv::eInvalidIndex;
    if (!std::isfinite(value) || (!allowNegative && value < 0.0)) return Korv::eBadInput;
    assertWriteEnabled();
    mAxes[axis].*field = value;
    return Korv::eOk;
}

double QelDbLayoutGrid2d::extent(Axis axis) const {
    assertReadEnabled();
    const AxisLayout* a = axisOf(axis);
    return a ? a->extent : 0.0;
}
double QelDbLayoutGrid2d::cellSize(Axis axis) const {
    assertReadEnabled();
    const AxisLayout* a = axisOf(axis);
    return a ? a->cellSize : 0.0;
}
double QelDbLayoutGrid2d::startOffset(Axis axis) const {
    assertReadEnabled();
    const AxisLayout* a = axisOf(axis);
    return a ? a->start : 0.0;
}
double QelDbLayoutGrid2d::endOffset(Axis axis) const {
    assertReadEnabled();
    const AxisLayout* a = axisOf(axis);
    return a ? a->end : 0.0;
}
Korv::ErrorStatus QelDbLayoutGrid2d::setExtent(Axis axis, double v) {
    return setLength(axis, &AxisLayout::extent, v, false);
}
Korv::ErrorStatus QelDbLayoutGrid2d::setCellSize(Axis axis, double v) {
    return setLength(axis, &AxisLayout::cellSize, v, false);
}
// Offsets may be negative: a grid may reach out beyond its extent.
Korv::ErrorStatus QelDbLayoutGrid2d::setStartOffset(Axis axis, double v) {
    return setLength(axis, &AxisLayout::start, v, true);
}
Korv::ErrorStatus QelDbLayoutGrid2d::setEndOffset(Axis axis, double v) {
    return setLength(axis, &AxisLayout::end, v, true);
}

void QelDbLayoutGrid2d::divide(AxisLayout& a) {
    a.bounds.setLogicalLength(0);
    const double length = std::max(0.0, a.extent - a.start - a.end);
    if (a.mode == kRepeatCellSize && a.cellSize > 0.0) {
        // Whole cells only; a length shorter than one cell still gives that one cell.
        const int n = std::max(1, static_cast<int>(std::floor(length / a.cellSize + kBorderTol)));
        for (int i = 0; i <= n; ++i) a.bounds.append(a.start + i * a.cellSize);
        return;
    }
    a.bounds.append(a.start);
    a.bounds.append(a.start + length);
}

void QelDbLayoutGrid2d::recomputeCells() {
    divide(mAxes[kXAxis]);
    divide(mAxes[kYAxis]);
}

int QelDbLayoutGrid2d::numCells() const {
    assertReadEnabled();
    return (mAxes[kXAxis].bounds.length() - 1) * (mAxes[kYAxis].bounds.length() - 1);
}

int QelDbLayoutGrid2d::numNodes() const {
    assertReadEnabled();
    return mAxes[kXAxis].bounds.length() * mAxes[kYAxis].bounds.length();
}

KvGeMatrix3d QelDbLayoutGrid2d::matrixAt(double x, double y) const {
    return getEcs() * KvGeMatrix3d::translation(KvGeVector3d(x, y, mElevation));
}

Korv::ErrorStatus QelDbLayoutGrid2d::cellExtents(int index, KvGePoint2d& lower, KvGePoint2d& upper) const {
    if (index < 0 || index >= numCells()) return Korv::eInvalidIndex;
    const int columns = mAxes[kXAxis].bounds.length() - 1;
    const int ix = index % columns, iy = index / columns;
    const KvArray<double>& bx = mAxes[kXAxis].bounds;
    const KvArray<double>& by = mAxes[kYAxis].bounds;
    lower = KvGePoint2d(bx[ix], by[iy]);
    upper = KvGePoint2d(bx[ix + 1], by[iy + 1]);
    return Korv::eOk;
}

Korv::ErrorStatus QelDbLayoutGrid2d::cellMatrix(int index, KvGeMatrix3d& m) const {
    KvGePoint2d lower, upper;
    if (Korv::ErrorStatus es = cellExtents(index, lower, upper); es != Korv::eOk) return es;
    m = matrixAt(lower.x, lower.y);
    return Korv::eOk;
}

Korv::ErrorStatus QelDbLayoutGrid2d::nodeMatrix(int index, KvGeMatrix3d& m) const {
    if (index < 0 || index >= numNodes()) return Korv::eInvalidIndex;
    const int columns = mAxes[kXAxis].bounds.length();
    m = matrixAt(mAxes[kXAxis].bounds[index % columns], mAxes[kYAxis].bounds[index / columns]);
    return Korv::eOk;
}

int QelDbLayoutGrid2d::cellAtPoint(const KvGePoint3d& point) const {
    const KvGePoint3d local = getEcs().inverse() * point;
    for (int i = 0; i < numCells(); ++i) {
        KvGePoint2d lower, upper;
        (void)cellExtents(i, lower, upper); // i is in range
        if (local.x >= lower.x - kBorderTol && local.x <= upper.x + kBorderTol && local.y >= lower.y - kBorderTol &&
            local.y <= upper.y + kBorderTol)
            return i;
    }
    return -1;
}

KvGeVector3d QelDbLayoutGrid2d::direction() const {
    KvGePoint3d o;
    KvGeVector3d x, y, z;
    getEcs().getCoordSystem(o, x, y, z);
    return x.normal();
}

KvGeVector3d QelDbLayoutGrid2d::normal() const {
    KvGePoint3d o;
    KvGeVector3d x, y, z;
    getEcs().getCoordSystem(o, x, y, z);
    return z.normal();
}

Korv::ErrorStatus QelDbLayoutGrid2d::setDirection(const KvGeVector3d& direction) {
    const KvGeVector3d n = normal();
    // Only the part in the grid's plane turns the grid.
    const KvGeVector3d inPlane = direction - n * direction.dotProduct(n);
    if (inPlane.length() < 1e-12) return Korv::eBadInput;
    const KvGeVector3d x = inPlane.normal();
    KvGeMatrix3d m;
    m.setCoordSystem(location(), x, n.crossProduct(x), n);
    return setEcs(m);
}

Korv::ErrorStatus QelDbLayoutGrid2d::setNormal(const KvGeVector3d& normal) {
    if (normal.length() < 1e-12) return Korv::eBadInput;
    const KvGeVector3d n = normal.normal();
    KvGeVector3d x = direction() - n * direction().dotProduct(n);
    if (x.length() < 1e-12) x = n.perpVector(); // the old direction stands on the new plane
    x = x.normal();
    KvGeMatrix3d m;
    m.setCoordSystem(location(), x, n.crossProduct(x), n);
    return setEcs(m);
}

double QelDbLayoutGrid2d::rotation() const {
    const KvGeMatrix3d plane = KvGeMatrix3d::planeToWorld(normal());
    KvGePoint3d o;
    KvGeVector3d refX, refY, refZ;
    plane.getCoordSystem(o, refX, refY, refZ);
    const KvGeVector3d d = direction();
    return std::atan2(d.dotProduct(refY), d.dotProduct(refX));
}

Korv::ErrorStatus QelDbLayoutGrid2d::setRotation(double angle) {
    if (!std::isfinite(angle)) return Korv::eBadInput;
    const KvGeMatrix3d plane = KvGeMatrix3d::planeToWorld(normal());
    KvGePoint3d o;
    KvGeVector3d refX, refY, refZ;
    plane.getCoordSystem(o, refX, refY, refZ);
    return setDirection(refX * std::cos(angle) + refY * std::sin(angle));
}

Korv::ErrorStatus QelDbLayoutGrid2d::setElevation(double elevation) {
    if (!std::isfinite(elevation)) return Korv::eBadInput;
    assertWriteEnabled();
    mElevation = elevation;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbLayoutGrid2d::copyLayoutFrom(const QelDbLayoutGrid2d* other) {
    if (!other) return Korv::eBadInput;
    assertWriteEnabled();
    for (int axis = 0; axis < 2; ++axis) mAxes[axis] = other->mAxes[axis];
    recomputeCells();
    return Korv::eOk;
}

Korv::ErrorStatus QelDbLayoutGrid2d::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = QelDbGeo::dwgOutFields(filer); es != Korv::eOk) return es;
    filer->writeInt16(kGridVersion);
    for (const AxisLayout& a : mAxes) {
        filer->writeInt16(static_cast<Korv::Int16>(a.mode));
        filer->writeDouble(a.extent);
        filer->writeDouble(a.cellSize);
        filer->writeDouble(a.start);
        filer->writeDouble(a.end);
    }
    filer->writeDouble(mElevation);
    return filer->filerStatus();
}

Korv::ErrorStatus QelDbLayoutGrid2d::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = QelDbGeo::dwgInFields(filer); es != Korv::eOk) return es;
    Korv::Int16 version = 0;
    filer->readInt16(&version);
    if (filer->filerStatus() != Korv::eOk) return filer->filerStatus();
    if (version > kGridVersion) return Korv::eNewerVersion;
    if (version < 1) return Korv::eFileCorrupt;
    AxisLayout axes[2];
    for (AxisLayout& a : axes) {
        Korv::Int16 mode = 0;
        filer->readInt16(&mode);
        filer->readDouble(&a.extent);
        filer->readDouble(&a.cellSize);
        filer->readDouble(&a.start);
        filer->readDouble(&a.end);
        a.mode = mode;
        if (filer->filerStatus() == Korv::eOk &&
            ((mode != kWholeLength && mode != kRepeatCellSize) || a.extent < 0.0 || a.cellSize < 0.0))
            return Korv::eFileCorrupt; // the grid keeps its layout
    }
    double elevation = 0.0;
    filer->readDouble(&elevation);
    if (filer->filerStatus() != Korv::eOk) return filer->filerStatus();
    mAxes[kXAxis] = axes[0];
    mAxes[kYAxis] = axes[1];
    mElevation = elevation;
    recomputeCells();
    return Korv::eOk;
}

namespace qelarch {
void initLayoutGridClasses() {
    static bool first = true;
    if (first) {
        first = false;
        qelbase::supersedePlaceholders({QelDbLayoutGrid2d::className(), QelDbAnchorEntToLayoutNode::className(),
                                        QelDbAnchorEntToLayoutCell::className()});
    }
    QelDbLayoutGrid2d::rxInit();
    QelDbAnchorEntToLayoutNode::rxInit();
    QelDbAnchorEntToLayoutCell::rxInit();
}
} // namespace qelarch
