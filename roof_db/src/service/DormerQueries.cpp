/// \file A dormer's parameters, element ids and walls for modules that do not link the roof
/// module, and the plan outlines of dormer roofs. Everything opened by id is opened for read and
/// closed again.
#include "ZevaRoofDb/JnDbDormerData.h"
#include "ZevaRoofDb/JnDbDormerManager.h"
#include "ZevaRoofDb/ZevaDbAnchorDormer.h"
#include "ZevaRoofDb/ZevaDbDormer.h"
#include "ZevaRoofDb/ZevaIfDormexImp.h"
#include "kvdb/KvDbObject.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbWall.h"
#include "qelprofile/QelGeProfile.h"

namespace zr {
void facesToPlanProfile(const QzArray<Volumod::Face*>& faces, QelGeProfile& profile);
}

Korv::ErrorStatus ZevaIfDormexImp::getDormerData(
    const KvDbObject* object, bool& createWalls, bool& createWindow, bool& frontWallIsDifferent,
    double& insertionHeight, bool& interruptEave, double& roofCuttingHeight, short& roofEaveType,
    double& roofFrontElevation, double& roofFrontExtension, double& roofFront1stAngle, double& roofFront2ndAngle,
    double& roofGableExtension, double& roofSideElevation, double& roofSideExtension, double& roofSide1stAngle,
    double& roofSide2ndAngle, KvDbObjectId& roofStyleId, double& roofThickness, short& shape,
    double& wallFrontElevation, bool& wallFrontReversed, double& wallSideElevation, bool& wallSideReversed,
    bool& wallsOnTop, bool& windowAdjustSize, short& windowBuildingPart, double& windowDistFromBottom,
    double& windowDistFromSide, double& windowDistFromTop, double& length, double& width, bool& frontWallCleanup,
    bool& sideWallsCleanup, double& frontWallCleanupRadius, double& sideWallsCleanupRadius,
    double& windowFrameDistance) {
    if (object == nullptr) return Korv::eNothingThere;
    const ZevaDbDormer* d = ZevaDbDormer::cast(object);
    if (d == nullptr || !d->isReadEnabled()) return Korv::eBadInput;
    createWalls = d->createWalls();
    createWindow = d->createWindow();
    frontWallIsDifferent = d->frontWallIsDifferent();
    insertionHeight = d->insertionHeight();
    interruptEave = d->interruptEave();
    roofCuttingHeight = d->roofCuttingHeigth();
    roofEaveType = static_cast<short>(d->roofEaveType());
    roofFrontElevation = d->roofFrontElevation();
    roofFrontExtension = d->roofFrontExtention();
    roofFront1stAngle = d->roofFront1stAngle();
    roofFront2ndAngle = d->roofFront2ndAngle();
    roofGableExtension = d->roofGableExtention();
    roofSideElevation = d->roofSideElevation();
    roofSideExtension = d->roofSideExtention();
    roofSide1stAngle = d->roofSide1stAngle();
    roofSide2ndAngle = d->roofSide2ndAngle();
    roofStyleId = d->roofStyleId();
    roofThickness = d->roofThickness();
    shape = static_cast<short>(d->shapeType());
    wallFrontElevation = d->wallFrontElevation();
    wallFrontReversed = d->wallFrontReversed();
    wallSideElevation = d->wallSideElevation();
    wallSideReversed = d->wallSideReversed();
    wallsOnTop = d->wallsOnTop();
    windowAdjustSize = d->windowAdjustSize();
    windowBuildingPart = static_cast<short>(d->windowBuildingPart());
    windowDistFromBottom = d->windowDistFromBottom();
    windowDistFromSide = d->windowDistFromSide();
    windowDistFromTop = d->windowDistFromTop();
    length = d->length();
    width = d->width();
    JnDbDormerData data;
    // The element values come from the record; what it could not read stays as it holds it.
    (void)JnDbDormerManager::instance().getEntityData(d, data, nullptr);
    frontWallCleanup = data.frontWall().doCleanup();
    sideWallsCleanup = data.sideWalls().doCleanup();
    frontWallCleanupRadius = data.frontWall().cleanupRadius();
    sideWallsCleanupRadius = data.sideWalls().cleanupRadius();
    windowFrameDistance = data.windowData().frameDistance();
    return Korv::eOk;
}

KvDbObjectId ZevaIfDormexImp::getDormerRoofId(const KvDbObjectId& dormerId) {
    ZevaDbDormer* dormer = nullptr;
    if (dormerId.isNull() || ZevaDbDormer::open(dormer, dormerId, KvDb::kForRead) != Korv::eOk) return KvDbObjectId();
    const KvDbObjectId roof = dormer->roofId();
    dormer->close();
    return roof;
}

bool ZevaIfDormexImp::getDormerRoofIdOfWallAnchor(const KvDbObjectId& anchorId, KvDbObjectId& roofId) {
    roofId = KvDbObjectId();
    if (anchorId.isNull()) return false;
    ZevaDbAnchorWallToDormer* anchor = nullptr;
    if (ZevaDbAnchorWallToDormer::open(anchor, anchorId, KvDb::kForRead) != Korv::eOk) return false;
    const KvDbObjectId dormerId = anchor->referenceId();
    anchor->close();
    if (dormerId.isNull()) return false;
    ZevaDbDormer* dormer = nullptr;
    if (ZevaDbDormer::open(dormer, dormerId, KvDb::kForRead) != Korv::eOk) return false;
    roofId = dormer->roofId();
    dormer->close();
    return true;
}

Korv::ErrorStatus ZevaIfDormexImp::getDormerElementIds(const KvRxObject* object, KvDbObjectIdArray& ids) {
    ids.setLogicalLength(0);
    const ZevaDbDormer* dormer = ZevaDbDormer::cast(object);
    if (dormer == nullptr) return Korv::eWrongClass;
    ids.append(dormer->roofId());
    const KvDbObjectIdArray& walls = dormer->wallIds();
    for (int i = 0; i < walls.length(); ++i) ids.append(walls[i]);
    if (ids.length() > 1) {
        // The openings of the front wall: the dormer's window or window assembly.
        QelDbWall* front = nullptr;
        if (kvdbOpenObject(front, walls[0], KvDb::kForRead, true) == Korv::eOk) {
            for (const KvDbObjectId& opening : front->openings()) ids.append(opening);
            front->close();
        }
    }
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfDormexImp::getWallIdsOfDormer(const KvRxObject* object, KvDbObjectIdArray& wallIds) {
    if (object == nullptr) return Korv::eInvalidDrawing;
    const ZevaDbDormer* dormer = ZevaDbDormer::cast(object);
    if (dormer == nullptr || !dormer->isReadEnabled()) return Korv::eBadInput;
    wallIds = dormer->wallIds();
    return Korv::eOk;
}

bool ZevaIfDormexImp::getDormerRoofOutlines(const KvDbObjectIdArray& dormerIds, QzArray<QelGeProfile>& outlines) {
    outlines.SetSize(dormerIds.length());
    if (dormerIds.length() == 0) return false;
    for (int i = 0; i < dormerIds.length(); ++i) {
        const KvDbObjectId roofId = getDormerRoofId(dormerIds[i]);
        QelDbMassElem* roof = nullptr;
        if (roofId.isNull() || kvdbOpenObject(roof, roofId, KvDb::kForRead) != Korv::eOk) continue;
        Volumod::Body body;
        const bool read = roof->bodyWorld(body) == Korv::eOk;
        roof->close();
        if (!read || body.isNull()) continue;
        QzArray<Volumod::Face*> top;
        (void)getBodyTopFaces(body, top); // none: the outline stays empty
        zr::facesToPlanProfile(top, outlines[i]);
    }
    return true;
}
