/// \file Body records of the objects that bound a room: the solid, its extents, the
/// object's placement, the size and slope of walls and slabs and the face planes of
/// slabs. Objects of external references are measured on a transformed temporary
/// copy in the working drawing, erased again before the record is stored. A curtain
/// wall on a free curve is a thin strip along its curve over the height of its contour.
#include <cmath>
#include <memory>
#include <utility>

#include "ZevaQuantitiesDb/JnDbQntRoomCalculationManager.h"

#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaIfAssembly.h"
#include "ZevaQuantitiesDb/ZevaIfSlab.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelCurveSampling.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelDrawingState.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeProfileExtrude.h"
#include "volumod/Body.h"
#include "adapters/MissingMeasures.h"

namespace {

/// Erases the temporary copies on every path out of the record's construction.
struct TemporaryCopies {
    JnDbTempCopyMap copies;
    ~TemporaryCopies() {
        if (!copies.empty()) JnDbAreaRoomManager::instance().eraseObjects(copies);
    }
};

/// Marks a structural member of the working drawing as modified with undo recording,
/// with the drawing's state object active for the moment (as the framework regenerates
/// members it knows changed). Nothing when the open cannot be upgraded.
void markMemberModified(QelDbGeo* member) {
    QelDrawingState* state = QelDrawingState::of(member->database());
    const bool activated = state != nullptr && !state->isActive();
    if (activated) state->activate();
    if (member->upgradeOpen() == Korv::eOk) {
        if (state != nullptr) (void)state->markModified(member);
        else member->assertWriteEnabled(true, true);
        (void)member->downgradeOpen();
    }
    if (activated) state->deactivate();
}

/// The z axis of the object's coordinate system.
KvGeVector3d zAxisOf(const KvGeMatrix3d& ecs) {
    KvGePoint3d origin;
    KvGeVector3d x, y, z;
    ecs.getCoordSystem(origin, x, y, z);
    return z;
}

// The strip along a free-curve baseline: 0.001 on each side of the curve sampled at 25,
// united under a fine tolerance.
constexpr int kBaselineResolution = 25;
constexpr double kStripHalfWidth = 0.001;
constexpr double kStripPointTol = 1e-10;
constexpr double kStripVectorTol = 1e-11;
constexpr int kStripChordsPerTurn = 128; // the strip has no arcs

/// The points of the curve at the baseline resolution and the curve's plane; false when
/// the curve does not open or does not sample.
bool sampleBaselineCurve(const KvDbObjectId& id, KvArray<KvGePoint3d>& points, KvGeMatrix3d& plane) {
    KvDbCurve* curve = nullptr;
    if (kvdbOpenObject(curve, id, KvDb::kForRead) != Korv::eOk) return false;
    const bool sampled = qelarch::sampleCurve(curve, kBaselineResolution, points) == Korv::eOk &&
                         qelarch::curveCoordinateSystem(curve, plane) == Korv::eOk;
    curve->close();
    return sampled;
}

/// The quadrilateral 0.001 on each side of the segment from a to b (points in the
/// curve's plane; z is dropped). False for a segment shorter than the union's point
/// tolerance, which would give the union a sliver without area to work on.
bool segmentStrip(const KvGePoint3d& a3, const KvGePoint3d& b3, QelGeProfile& piece) {
    const KvGePoint2d a(a3.x, a3.y), b(b3.x, b3.y);
    const KvGeVector2d along = b - a;
    const double length = along.length();
    if (!(length > KvGeContext::gTol.equalPoint())) return false;
    const KvGeVector2d n = KvGeVector2d(-along.y, along.x) * (kStripHalfWidth / length);
    KvArray<KvGePoint2d> corners;
    for (const KvGePoint2d& p : {a + n, b + n, b - n, a - n}) corners.append(p);
    auto ring = std::make_unique<QelGeRing>(corners);
    ring->setOrientation(true);
    return piece.appendRing(ring.release()) == Korv::eOk;
}

} // namespace

void JnDbQntRoomCalculationManager::createBoundingBodyRecord(const QzDbObjectId& object) {
    JnBodyRecord record;
    TemporaryCopies temporary;
    KvDbDatabase* working = kvdbHostApplicationServices()->workingDatabase();
    KvDbObjectId id = object.getId();
    KvGeMatrix3d referenceMatrix;
    if (object.database() != nullptr && object.database() != working) {
        referenceMatrix = ZevaDbApp::getMatFor(object);
        KvDbObjectId copy;
        JnDbAreaRoomManager::instance().createTemporaryXRefCopy(id, referenceMatrix, copy);
        if (copy.isNull()) return; // nothing to measure the object on
        temporary.copies[copy] = xrefIds{id, ZevaDbApp::getXRefDefIdFor(object), object.getRefPath()};
        id = copy;
    }

    QelDbGeo* geo = nullptr;
    if (kvdbOpenObject(geo, id, KvDb::kForRead) != Korv::eOk) return;
    record.objectClass = geo->isA();
    record.shapeClass = getBoundaryShapeClass(geo);

    if (QelDbGridAssembly::cast(geo) != nullptr) {
        if (record.shapeClass == 3) {
            createCurtainWallBaselineBody(geo, record.body);
            // The copy of a referenced curtain wall still names its curve in the
            // reference's drawing: the strip comes out in that drawing's coordinates.
            const KvDbObjectId curve = static_cast<const QelDbGridAssembly*>(geo)->baselineCurveId();
            if (!temporary.copies.empty() && curve.database() != geo->database())
                record.body.transform(Volumod::Transf3d(referenceMatrix));
        } else if (ZevaIfAssembly* assembly = ZevaIfAssembly::instance()) {
            assembly->setObject(geo);
            if (assembly->getBodyWithoutHoles(record.body) != Korv::eOk) record.body.init();
        }
    } else {
        if (geo->isA() == QelsDbMember::desc() && geo->database() == working) markMemberModified(geo);
        if (!QzDbBodyUtils::getBody(geo, record.body, false)) record.body.init();
    }
    (void)getBodyExtents(record.body, record.lowerCorner, record.upperCorner); // an empty body has empty extents

    record.objectMatrix = geo->getEcs();
    record.secondMatrix = record.objectMatrix.inverse();
    record.location = geo->location();
    record.normal = zAxisOf(record.objectMatrix);
    if (const QelDbWall* wall = QelDbWall::cast(geo)) {
        record.direction = wall->direction();
    } else {
        KvGePoint3d origin;
        KvGeVector3d x, y, z;
        record.objectMatrix.getCoordSystem(origin, x, y, z);
        record.direction = x;
    }
    if (geo->isA() == QelDbWall::desc()) {
        record.size = static_cast<QelDbWall*>(geo)->baseHeight();
    } else if (geo->isA() == QelDbSlab::desc()) {
        if (ZevaIfSlab* slab = ZevaIfSlab::instance())
            qzadapters::MissingMeasures::take(slab->getThickness(record.size, geo), geo,
                                              qzadapters::Measure::kThickness);
        else record.size = static_cast<QelDbSlab*>(geo)->overallThickness(static_cast<QelDbSlab*>(geo)->thickness());
        record.slope = std::acos(std::fmin(1.0, std::fabs(record.normal.normal().z)));
    }

    // Slabs and roof slabs: the faces lie at z = 0 and z = thickness of the object's
    // coordinates, both planes facing along its z axis.
    double thickness = -1.0;
    if (const QelDbSlab* slab = QelDbSlab::cast(geo)) thickness = slab->overallThickness(slab->thickness());
    if (const QelDbRoofSlab* slab = QelDbRoofSlab::cast(geo)) thickness = slab->overallThickness(slab->thickness());
    if (thickness >= 0.0) {
        const KvGeVector3d n = record.normal.normal();
        record.bottomPlane = Volumod::Plane(record.location, n);
        record.topPlane = Volumod::Plane(record.location + n * thickness, n);
    }
    geo->close();
    // The copies go before the record is stored.
    JnDbAreaRoomManager::instance().eraseObjects(temporary.copies);
    temporary.copies.clear();
    mBodyMap[object] = std::move(record);
}

void JnDbQntRoomCalculationManager::createCurtainWallBaselineBody(const QelDbGeo* object, Volumod::Body& body) {
    body.init();
    const QelDbCurtainWallLayout* wall = QelDbCurtainWallLayout::cast(object);
    if (wall == nullptr || wall->baselineType() != 2) return;
    ZevaIfAssembly* adapter = ZevaIfAssembly::instance();
    if (adapter == nullptr) return;
    // The adapter only reads the curtain wall it is pointed at.
    auto* assembly = const_cast<QelDbCurtainWallLayout*>(wall);
    adapter->setObject(assembly);
    QelGeProfile contour;
    adapter->getAssemblyContour(assembly, contour);
    KvGePoint2d low, high;
    contour.getExtents(low, high);

    KvArray<KvGePoint3d> points;
    KvGeMatrix3d plane;
    if (!sampleBaselineCurve(wall->baselineCurveId(), points, plane)) return;
    const KvGeMatrix3d toPlane = plane.inverse();
    QelGeProfile strip;
    {
        QzTolerance fine(kvdbHostApplicationServices()->workingDatabase(), kStripPointTol, kStripVectorTol);
        for (int i = 0; i + 1 < points.length(); ++i) {
            QelGeProfile piece;
            if (!segmentStrip(toPlane * points[i], toPlane * points[i + 1], piece)) continue;
            if (strip.isEmpty()) {
                strip = piece;
                continue;
            }
            // A failed union keeps what the earlier segments gave.
            std::unique_ptr<QelGeProfile> united(strip.unite(piece));
            if (united != nullptr) strip = *united;
        }
    }
    if (strip.isEmpty()) return;
    // The prism stands on the curve's plane; it spans the contour's height along the
    // curtain wall's normal, whichever way the curve's own z axis points.
    if (qelprofile::extrudeProfile(strip, high.y - low.y, kStripChordsPerTurn, body) != Korv::eOk) {
        body.init();
        return;
    }
    const bool upward = (toPlane * zAxisOf(wall->getEcs())).z >= 0.0;
    body.translate(Volumod::Vector3d(0.0, 0.0, upward ? low.y : -high.y));
    body.transform(Volumod::Transf3d(plane));
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::getBodyExtents(const Volumod::Body& body, KvGePoint3d& lower,
                                                                KvGePoint3d& upper) {
    lower = upper = KvGePoint3d();
    bool first = true;
    for (Volumod::Vertex* v = body.vertexList(); v != nullptr; v = v->next()) {
        const KvGePoint3d p = v->point();
        if (first) {
            lower = upper = p;
            first = false;
            continue;
        }
        lower.set(std::fmin(lower.x, p.x), std::fmin(lower.y, p.y), std::fmin(lower.z, p.z));
        upper.set(std::fmax(upper.x, p.x), std::fmax(upper.y, p.y), std::fmax(upper.z, p.z));
    }
    return Korv::eOk;
}
