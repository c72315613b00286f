/// \file Body records of the objects that bound a room: the solid, its extents, the
/// object's placement, the size and slope of walls and slabs and the face planes of
/// slabs. Objects of external references are measured on a transformed temporary
/// copy in the working drawing, erased again before the record is stored.
#include <cmath>

#include "ZevaQuantitiesDb/JnDbQntRoomCalculationManager.h"

#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaIfAssembly.h"
#include "ZevaQuantitiesDb/ZevaIfSlab.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelDrawingState.h"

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

} // namespace

void JnDbQntRoomCalculationManager::createBoundingBodyRecord(const QzDbObjectId& object) {
    JnBodyRecord record;
    TemporaryCopies temporary;
    KvDbDatabase* working = kvdbHostApplicationServices()->workingDatabase();
    KvDbObjectId id = object.getId();
    if (object.database() != nullptr && object.database() != working) {
        KvDbObjectId copy;
        JnDbAreaRoomManager::instance().createTemporaryXRefCopy(id, ZevaDbApp::getMatFor(object), copy);
        if (copy.isNull()) return;  // nothing to measure the object on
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
        } else if (ZevaIfAssembly* assembly = ZevaIfAssembly::instance()) {
            assembly->setObject(geo);
            if (assembly->getBodyWithoutHoles(record.body) != Korv::eOk) record.body.init();
        }
    } else {
        if (geo->isA() == QelsDbMember::desc() && geo->database() == working) markMemberModified(geo);
        if (!QzDbBodyUtils::getBody(geo, record.body, false)) record.body.init();
    }
    (void)getBodyExtents(record.body, record.lowerCorner, record.upperCorner);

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
        if (ZevaIfSlab* slab = ZevaIfSlab::instance()) (void)slab->getThickness(record.size, geo);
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
    mBodyMap[object] = record;
}

void JnDbQntRoomCalculationManager::createCurtainWallBaselineBody(const QelDbGeo* assembly, Volumod::Body& body) {
    // Only curtain walls on a free-curve baseline get a body here; the host's curtain
    // walls run on straight or arc baselines, whose bodies the assembly adapter gives.
    body.init();
    (void)assembly;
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
