/// \file Making a dormer's walls agree with its record: creating, refitting, re-creating and
/// erasing them, and fitting them to a changed dormer.
#include <cmath>

#include "DormerWallSupport.h"
#include "JnDbDormerWallManagerImp.h"
#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/QzDbEraseOpened.h"
#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaRoofDb/JnDbDormerData.h"
#include "ZevaRoofDb/JnDbDormerRoofManager.h"
#include "ZevaRoofDb/ZevaDbAnchorDormer.h"
#include "ZevaRoofDb/ZevaDbDormer.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbCleanupGroup.h"
#include "qelarch/QelDbWall.h"

using namespace dormerwalls;

namespace {

bool hasSideWalls(int shape) { return shape != ZevaDbDormer::kTriangle && shape != ZevaDbDormer::kRound; }

// What the walls of a dormer are built from: height, corners, direction and side-wall length.
struct WallFrame {
    double height = 0.0;
    double sideLength = 0.0;
    KvGePoint3d p1, p2;
    KvGeVector2d direction;
};

Korv::ErrorStatus wallFrame(JnDbDormerWallManagerImp& walls, QelDbGeo* dormer, JnDbDormerData& data, WallFrame& f) {
    KvGePoint3d top, bottom;
    const Korv::ErrorStatus es = JnDbDormerRoofManager::instance().getDormerTopBottomPoints(data, top, bottom, nullptr);
    if (es != Korv::eOk) return es;
    f.height = top.z - dormer->location().z;
    f.direction = data.wallsDirection();
    const KvGePoint2d F = data.firstPointTransf().convert2d(), S = data.secondPointTransf().convert2d();
    const bool firstIsP1 = QzDbGeometryUtils::isUp(F + f.direction * 2.0, F, S);
    f.p1 = firstIsP1 ? data.firstPointTransf() : data.secondPointTransf();
    f.p2 = firstIsP1 ? data.secondPointTransf() : data.firstPointTransf();
    if (!walls.getSideWallLength(dormer, f.sideLength)) f.sideLength = data.width();
    return Korv::eOk;
}

// The line of a side wall from the corner, reversed for side wall A unless the record is, for
// side wall B when it is; false when it cannot be built on the roof.
bool sideWallLine(JnDbDormerWallManagerImp& walls, JnDbDormerData& data, const JnDbDormerWallData& record,
                  const WallFrame& f, bool isFirst, KvArray<KvGePoint3d>& line) {
    line.setLogicalLength(0);
    const KvGePoint3d& p = isFirst ? f.p1 : f.p2;
    const KvGePoint2d end = p.convert2d() + f.direction * f.sideLength;
    if (data.wallsOnTop()) {
        if (!walls.buildWallPathOnFaces(data.selectedFaces(), p.convert2d(), end, line)) return false;
    } else {
        line.append(KvGePoint3d(p.x, p.y, record.wallElevation()));
        line.append(KvGePoint3d(end.x, end.y, record.wallElevation()));
    }
    if (isFirst != record.wallIsReversed()) line.reverse();
    return true;
}

void frontWallLine(const JnDbDormerData& data, const JnDbDormerWallData& record, const WallFrame& f,
                   KvArray<KvGePoint3d>& line) {
    line.setLogicalLength(0);
    if (data.interruptEave() || !data.wallsOnTop()) {
        line.append(KvGePoint3d(f.p1.x, f.p1.y, record.wallElevation()));
        line.append(KvGePoint3d(f.p2.x, f.p2.y, record.wallElevation()));
    } else {
        line.append(f.p1);
        line.append(f.p2);
    }
    if (record.wallIsReversed()) line.reverse();
}

void eraseWall(const KvDbObjectId& id) {
    KvDbObject* wall = nullptr;
    if (kvdbOpenObject(wall, id, KvDb::kForWrite) != Korv::eOk) return;
    zeva::eraseOpened(wall);
    wall->close();
}

// Base width: a style that does not take it gives the record the width it yields.
void applyBaseWidthRule(JnDbDormerWallManagerImp& walls, JnDbDormerWallData& record) {
    bool uses = false;
    (void)styleUsesBaseWidth(record.wallStyleId(), uses);
    record.setEnableBaseWidth(uses);
    if (uses) return;
    double width = 0.0;
    if (walls.getStyleWidth(record.wallStyleId(), record.baseWidth(), width)) record.setStyleWidth(width);
}

// A wall of the record, the height and the base line, not yet in a drawing; null when refused.
QelDbWall* newWall(const KvGePoint3d& start, const KvGePoint3d& end, const JnDbDormerWallData& record, double height) {
    auto* wall = new QelDbWall;
    const double width = record.enableBaseWidth() ? record.baseWidth() : record.styleWidth();
    if (wall->set(start, end, width > 0.0 ? width : record.baseWidth(), height > 0.0 ? height : 1e-4) != Korv::eOk) {
        delete wall;
        return nullptr;
    }
    return wall;
}

Korv::ErrorStatus addToModelSpace(QelDbWall* wall, KvDbObjectId& id) {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return Korv::eNoDrawing;
    KvDbBlockTableRecord* ms = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite); es != Korv::eOk) return es;
    const Korv::ErrorStatus es = ms->appendKvDbEntity(id, wall);
    ms->close();
    return es;
}

void eraseAndClose(QelDbWall* wall) {
    zeva::eraseOpened(wall);
    wall->close();
}
} // namespace

bool JnDbDormerWallManagerImp::copyCleanupGroup(const KvDbObjectId& groupId, KvDbObjectId& newGroupId) {
    newGroupId = KvDbObjectId();
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return false;
    QelDbCleanupGroupDef* source = nullptr;
    if (kvdbOpenObject(source, groupId, KvDb::kForRead) != Korv::eOk) return false;
    auto* copy = new QelDbCleanupGroupDef;
    const Korv::ErrorStatus copied = copy->copyFrom(source);
    source->close();
    if (copied != Korv::eOk || QelDbCleanupGroupDef::add(db, L"*U", copy, newGroupId) != Korv::eOk) {
        delete copy;
        newGroupId = KvDbObjectId();
        return false;
    }
    return true;
}

bool JnDbDormerWallManagerImp::createSideWall(QelDbGeo* dormer, const JnDbDormerWallData& data,
                                              const KvArray<KvGePoint3d>& line, const double& height,
                                              const bool& isFirst, const bool& wallsOnTop, KvDbObjectId& newWallId) {
    newWallId = KvDbObjectId();
    if (dormer == nullptr || !dormer->isReadEnabled() || line.isEmpty() ||
        kvdbHostApplicationServices()->workingDatabase() == nullptr)
        return false;
    int node = -1;
    if (!nodeCheck(dormer, line.first(), false, node)) return false;
    const double zD = dormer->location().z;
    KvGePoint3d start, end;
    baseLine(line, wallsOnTop, zD, start, end);
    QelDbWall* wall = newWall(start, end, data, height);
    if (wall == nullptr) return false;
    bool built = false;
    try {
        built = wall->setBaseHeight(height) == Korv::eOk && applyWallData(data, wall) &&
                setBaseLine(wall, line, wallsOnTop, zD) == Korv::eOk;
        if (built) {
            // The floor line's answer is ignored.
            if (wallsOnTop) (void)setFloorLineAlongPath(line, wall);
            else (void)setFlatFloorLine(line.first().z, wall);
        }
    } catch (...) {
        built = false;
    }
    if (!built) {
        delete wall;
        return false;
    }
    KvDbObjectId id;
    if (addToModelSpace(wall, id) != Korv::eOk) {
        delete wall;
        return false;
    }
    const DormerWallAnchorValues v = anchorValues(false, isFirst, data.wallIsReversed(),
                                                  static_cast<int>(data.justifyType()), wall->length(), wall->width());
    if (attachNewAnchor(wall, dormer, node, v) != Korv::eOk) {
        eraseAndClose(wall);
        return false;
    }
    newWallId = id;
    if (!ZevaDbDormer::isInPreview()) wall->recordGraphicsModified(true);
    wall->close();
    return true;
}

bool JnDbDormerWallManagerImp::createFrontWall(QelDbGeo* dormer, const JnDbDormerWallData& data,
                                               const KvArray<KvGePoint3d>& line, const double& height,
                                               KvDbObjectId& newWallId) {
    newWallId = KvDbObjectId();
    if (line.isEmpty() || kvdbHostApplicationServices()->workingDatabase() == nullptr || dormer == nullptr ||
        !dormer->isReadEnabled())
        return false;
    int node = -1;
    if (!nodeCheck(dormer, line.first(), false, node)) return false;
    const double zD = dormer->location().z;
    KvGePoint3d start, end;
    baseLine(line, false, zD, start, end);
    QelDbWall* wall = newWall(start, end, data, height);
    if (wall == nullptr) return false;
    // A failure in here leaves the wall as far as it got.
    try {
        if (wall->setBaseHeight(height) == Korv::eOk && setBaseLine(wall, line, false, zD) == Korv::eOk) {
            (void)setFlatFloorLine(line.first().z, wall);
            (void)applyWallData(data, wall);
        }
    } catch (...) {
        // The wall stays as far as it got (see above).
    }
    KvDbObjectId id;
    if (addToModelSpace(wall, id) != Korv::eOk) {
        delete wall;
        return false;
    }
    const DormerWallAnchorValues v = anchorValues(true, false, data.wallIsReversed(),
                                                  static_cast<int>(data.justifyType()), wall->length(), wall->width());
    if (attachNewAnchor(wall, dormer, node, v) != Korv::eOk) {
        eraseAndClose(wall);
        return false;
    }
    newWallId = id;
    wall->close();
    return true;
}

bool JnDbDormerWallManagerImp::applyEntityData(QelDbGeo* dormer, JnDbDormerData& data) {
    if (dormer == nullptr || data.masterRoofBody().isNull() || data.selectedFaces().GetSize() == 0) return false;
    // The services are asked on every call: a pointer kept from an earlier call would outlive
    // the module that provides it.
    ZevaIfPriorities* priorities = queryIfPriorities();

    // Walls without a layer of their own go on the standard wall layer.
    if (data.sideWalls().layer().IsEmpty()) {
        JnDbDormerWallData side = data.sideWalls();
        side.setLayer(QelRmCString(QzDbUtils::getLayerByKey(L"WALL")));
        data.setSideWalls(side);
    }
    if (data.frontWallIsDifferent() && data.frontWall().layer().IsEmpty()) {
        JnDbDormerWallData front = data.frontWall();
        front.setLayer(QelRmCString(QzDbUtils::getLayerByKey(L"WALL")));
        data.setFrontWall(front);
    }
    WallFrame f;
    if (wallFrame(*this, dormer, data, f) != Korv::eOk) return false;
    KvArray<KvDbObjectId> ids = data.wallsId();

    if (!data.createWalls()) {
        for (int i = 0; i < ids.length(); ++i) eraseWall(ids[i]);
        data.setWallsId(KvArray<KvDbObjectId>());
        return true;
    }
    // Only the dormer's own walls are touched.
    for (int i = 0; i < ids.length(); ++i) {
        QelDbWall* wall = nullptr;
        if (kvdbOpenObject(wall, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        const KvDbObjectId anchorId = wall->anchorId();
        wall->close();
        KvDbObjectId tool;
        ZevaDbAnchorWallToDormer* anchor = nullptr;
        if (ZevaDbAnchorWallToDormer::open(anchor, anchorId, KvDb::kForRead) == Korv::eOk && anchor != nullptr) {
            tool = anchor->referenceId();
            anchor->close();
        }
        if (tool != dormer->objectId()) ids[i] = KvDbObjectId();
    }
    int shape = data.shape();
    if (shape == -1) return false;
    if (shape == ZevaDbDormer::kNoShape && ids.isEmpty()) return false;
    const bool sides = shape != ZevaDbDormer::kNoShape && hasSideWalls(shape);
    const bool preview = ZevaDbDormer::isInPreview();
    KvArray<KvGePoint3d> line;

    if (ids.isEmpty()) {
        JnDbDormerWallData record = data.sideWalls();
        KvDbObjectId sideCopy;
        const bool frontOwnGroup =
            data.frontWallIsDifferent() && data.frontWall().cleanupGroup() != data.sideWalls().cleanupGroup() && !sides;
        if (preview && !frontOwnGroup && copyCleanupGroup(record.cleanupGroup(), sideCopy))
            record.setCleanupGroup(sideCopy);
        applyBaseWidthRule(*this, record);
        if (sides) {
            for (const bool isFirst : {true, false}) {
                KvDbObjectId id;
                if (sideWallLine(*this, data, record, f, isFirst, line) &&
                    createSideWall(dormer, record, line, f.height, isFirst, data.wallsOnTop(), id)) {
                    if (preview) (void)setWallCutPlaneForPreview(id, true, data);
                    else (void)setWallCutPlane(id, true, data);
                }
                ids.append(id);
            }
        } else {
            ids.append(KvDbObjectId());
            ids.append(KvDbObjectId());
        }
        if (data.frontWallIsDifferent()) {
            record = data.frontWall();
            if (preview) {
                KvDbObjectId frontCopy;
                if (data.frontWall().cleanupGroup() == data.sideWalls().cleanupGroup()) {
                    if (!sideCopy.isNull()) record.setCleanupGroup(sideCopy);
                } else if (copyCleanupGroup(record.cleanupGroup(), frontCopy)) {
                    record.setCleanupGroup(frontCopy);
                }
            }
            applyBaseWidthRule(*this, record);
        }
        frontWallLine(data, record, f, line);
        KvDbObjectId front;
        if (createFrontWall(dormer, record, line, f.height, front)) {
            if (preview) (void)setWallCutPlaneForPreview(front, true, data);
            else (void)setWallCutPlane(front, true, data);
        }
        if (ids.length() == 3) ids[0] = front;
        else if (!ids.isEmpty()) ids.insertAt(0, front);
        else ids.append(front);
        data.setWallsId(ids);
        if (priorities != nullptr && !preview && !front.isNull()) priorities->processMessages(0);
        return true;
    }

    KvArray<KvDbObjectId> off, locked, frozen;
    QzDbLayerManager_& layers = QzDbLayerManager_::instance();
    if (!layers.getLayerStates(off, locked, frozen)) return false;
    while (ids.length() < 3) ids.append(KvDbObjectId());
    JnDbDormerWallData record = data.sideWalls();
    if (sides) {
        const bool rebuild =
            (data.lastShape() == ZevaDbDormer::kTriangle || data.lastShape() == ZevaDbDormer::kRound) &&
            data.lastShape() != data.shape();
        for (const bool isFirst : {true, false}) {
            const int entry = isFirst ? 1 : 2;
            if (!sideWallLine(*this, data, record, f, isFirst, line)) continue;
            QelDbWall* wall = nullptr;
            if (kvdbOpenObject(wall, ids[entry], KvDb::kForRead) == Korv::eOk) {
                const bool needed =
                    sideWallNeedsUpdate(record, line, f.height, isFirst, data.wallsOnTop(), false, dormer, wall);
                wall->close();
                if (needed && kvdbOpenObject(wall, ids[entry], KvDb::kForWrite) == Korv::eOk) {
                    if (placeSideWall(record, line, f.height, isFirst, data.wallsOnTop(), false, dormer, wall))
                        wall->close();
                    else (void)wall->cancel();
                }
            } else if (data.mustRecreateIfDemaged() || rebuild) {
                KvDbObjectId id;
                if (createSideWall(dormer, record, line, f.height, isFirst, data.wallsOnTop(), id)) {
                    ids[entry] = id;
                    (void)setWallCutPlane(id, true, data);
                }
            }
        }
    } else {
        ZevaIfRefurbish* refurbish = queryIfRefurbish();
        if (refurbish != nullptr) refurbish->pushSuppressNotification(true);
        for (int entry = 1; entry <= 2; ++entry) {
            KvDbObject* wall = nullptr;
            if (kvdbOpenObject(wall, ids[entry], KvDb::kForWrite) != Korv::eOk) continue;
            zeva::eraseOpened(wall);
            wall->close();
            ids[entry] = KvDbObjectId();
        }
        if (refurbish != nullptr) refurbish->popSuppressNotification();
    }
    if (data.frontWallIsDifferent()) record = data.frontWall();
    frontWallLine(data, record, f, line);
    QelDbWall* wall = nullptr;
    if (kvdbOpenObject(wall, ids[0], KvDb::kForRead) == Korv::eOk) {
        const bool needed = frontWallNeedsUpdate(record, line, f.height, data.masterRoofId(), false, dormer, wall);
        wall->close();
        if (needed && kvdbOpenObject(wall, ids[0], KvDb::kForWrite) == Korv::eOk) {
            if (placeFrontWall(record, line, f.height, data.masterRoofId(), false, dormer, wall)) wall->close();
            else (void)wall->cancel();
        }
    } else if (data.mustRecreateIfDemaged()) {
        KvDbObjectId id;
        if (createFrontWall(dormer, record, line, f.height, id)) {
            ids[0] = id;
            (void)setWallCutPlane(id, false, data);
        }
    }
    data.setWallsId(ids);
    (void)layers.restoreLayerStates(off, locked, frozen);
    return true;
}

Korv::ErrorStatus JnDbDormerWallManagerImp::fitWallsToDormer(QelDbGeo* dormer, JnDbDormerData& data) {
    if (dormer == nullptr || dormer->isWriteEnabled()) return Korv::eBadInput;
    if (data.masterRoofBody().isNull() || data.selectedFaces().GetSize() == 0) return Korv::eBadInput;
    const KvArray<KvDbObjectId> ids = data.wallsId();
    if (!data.createWalls()) return Korv::eOk;
    if (ids.length() != 3) return Korv::eBadInput;
    WallFrame f;
    if (Korv::ErrorStatus es = wallFrame(*this, dormer, data, f); es != Korv::eOk) return es;
    if (data.shape() == -1) return Korv::eBadInput;
    JnDbDormerWallData record = data.sideWalls();
    KvArray<KvGePoint3d> line;
    if (hasSideWalls(data.shape())) {
        for (const bool isFirst : {true, false}) {
            const int entry = isFirst ? 1 : 2;
            if (!sideWallLine(*this, data, record, f, isFirst, line)) continue;
            QelDbWall* wall = nullptr;
            if (kvdbOpenObject(wall, ids[entry], KvDb::kForRead) != Korv::eOk) continue;
            const bool needed =
                sideWallNeedsUpdate(record, line, f.height, isFirst, data.wallsOnTop(), true, dormer, wall);
            wall->close();
            if (!needed || kvdbOpenObject(wall, ids[entry], KvDb::kForWrite) != Korv::eOk) continue;
            if (placeSideWall(record, line, f.height, isFirst, data.wallsOnTop(), true, dormer, wall)) wall->close();
            else (void)wall->cancel();
        }
    }
    if (data.frontWallIsDifferent()) record = data.frontWall();
    frontWallLine(data, record, f, line);
    const KvDbObjectId roofId = data.interruptEave() ? KvDbObjectId() : data.masterRoofId();
    QelDbWall* wall = nullptr;
    if (kvdbOpenObject(wall, ids[0], KvDb::kForRead) != Korv::eOk) return Korv::eOk;
    const bool needed = frontWallNeedsUpdate(record, line, f.height, roofId, true, dormer, wall);
    wall->close();
    if (needed && kvdbOpenObject(wall, ids[0], KvDb::kForWrite) == Korv::eOk) {
        if (placeFrontWall(record, line, f.height, roofId, true, dormer, wall)) wall->close();
        else (void)wall->cancel();
    }
    return Korv::eOk;
}
