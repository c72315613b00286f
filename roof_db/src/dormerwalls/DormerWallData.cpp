/// \file Moving wall settings between the dormer's walls and the wall records, and the wall
/// defaults of the registry.
#include <cmath>
#include <string>

#include "JnDbDormerWallManagerImp.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/QzDbPutOnLayer.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaRoofDb/JnDbDormerData.h"
#include "ZevaRoofDb/JnDbDormerManager.h"
#include "ZevaRoofDb/ZevaDbAnchorDormer.h"
#include "ZevaRoofDb/ZevaDbDormer.h"
#include "kvcore/KvEdEditorServices.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbCleanupGroup.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbLayerKeyStyle.h"
#include "qelarch/QelDbWall.h"

namespace {
bool isDialogCommand() {
    std::wstring command;
    if (kvcore::runningCommandName(command) != Korv::eOk) return false;
    return command == L"ZEVA_MODIFY" || command == L"ZEVA_DORMER";
}

// A wall belongs to the dormer when its anchor is a wall-to-dormer anchor naming the dormer.
bool belongsTo(const QelDbWall* wall, const KvDbObjectId& dormerId) {
    if (wall->anchorId().isNull()) return false;
    ZevaDbAnchorWallToDormer* anchor = nullptr;
    if (ZevaDbAnchorWallToDormer::open(anchor, wall->anchorId(), KvDb::kForRead, false) != Korv::eOk ||
        anchor == nullptr)
        return false;
    const KvDbObjectId tool = anchor->referenceId();
    anchor->close();
    return tool == dormerId;
}
} // namespace

void JnDbDormerWallManagerImp::markDataDifferences(const JnDbDormerWallData& a, JnDbDormerWallData& b) {
    using D = JnDbDormerWallData;
    auto apart = [](double x, double y) { return std::fabs(x - y) > 1e-6; };
    b.setDataDifference(D::kWallStyleId, a.wallStyleId() != b.wallStyleId());
    b.setDataDifference(D::kBaseWidth, apart(a.baseWidth(), b.baseWidth()));
    b.setDataDifference(D::kJustifyType, a.justifyType() != b.justifyType());
    b.setDataDifference(D::kGraphlinePosition, a.graphlinePosition() != b.graphlinePosition());
    b.setDataDifference(D::kDoCleanup, a.doCleanup() != b.doCleanup());
    b.setDataDifference(D::kCleanupRadius, apart(a.cleanupRadius(), b.cleanupRadius()));
    b.setDataDifference(D::kCleanupGroup, a.cleanupGroup() != b.cleanupGroup());
    b.setDataDifference(D::kEnableBaseWidth, a.enableBaseWidth() != b.enableBaseWidth());
    b.setDataDifference(D::kStyleWidth, apart(a.styleWidth(), b.styleWidth()));
}

bool JnDbDormerWallManagerImp::readWallDefaults(JnDbDormerWallData& data, bool frontWall) {
    QzRegistry_ registry(frontWall ? CString(L"Dormer\\Walls\\FrontWall") : CString(L"Dormer\\Walls"), KvDb::kForRead,
                         CString(L"DORMER_WALL"), true);
    double value = 0.0;
    if (registry.getDouble(L"BaseWidth", value, CString(L"240"))) data.setBaseWidth(value);
    if (registry.getDouble(L"CleanupRadius", value, CString(L"100"))) data.setCleanupRadius(value);
    registry.setMeasurementDep(false);
    // The stand-in drawing keeps no current elevation: it is 0, which the conversion keeps.
    double elevation = 0.0;
    QzDbUtils::transfFromMetersInDWGUnit(elevation);
    data.setWallElevation(elevation);

    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    CString name;
    KvDbObjectId id;
    if (registry.getString(L"Style", name, CString(L"ZI-1-24.0")) &&
        JnDbDormerManager::instance().getStyleIdFromName(QelDbWallStyle::desc(), QelRmCString(name), id) &&
        id.isValid())
        data.setWallStyleId(id);
    else data.setWallStyleId(QelDbWallStyle::standardStyleId(db));
    short number = 0;
    if (registry.getShort(L"Justify", number, CString(L"2")))
        data.setJustifyType(static_cast<QelArch::WallJustifType>(number));
    if (registry.getShort(L"GraphlinePosition", number, CString(L"0")))
        data.setGraphlinePosition(static_cast<JnDbDormerWallData::GraphlinePosition>(number));
    bool flag = false;
    if (registry.getBool(L"Cleanup", flag, CString(L"TRUE"))) data.setDoCleanup(flag);
    id = KvDbObjectId();
    if (registry.getString(L"CleanupGroup", name, CString(L"Standard_Dormer")) &&
        JnDbDormerManager::instance().getStyleIdFromName(QelDbCleanupGroupDef::desc(), QelRmCString(name), id) &&
        id.isValid())
        data.setCleanupGroup(id);
    else data.setCleanupGroup(QelDbCleanupGroupDef::defaultGroupId(db));
    if (registry.getBool(L"ReverseWall", flag, CString(L"FALSE"))) data.setWallIsReverse(flag);
    return true;
}

bool JnDbDormerWallManagerImp::getWallData(KvDbEntity* entity, JnDbDormerWallData& data) {
    QelDbWall* wall = QelDbWall::cast(entity);
    if (wall == nullptr || !wall->isReadEnabled()) return false;
    data.setWallStyleId(wall->styleId());
    data.setBaseWidth(wall->baseWidth());
    double width = 0.0;
    if (getStyleWidth(wall->styleId(), wall->baseWidth(), width)) data.setStyleWidth(width);
    bool uses = false;
    data.setEnableBaseWidth(styleUsesBaseWidth(wall->styleId(), uses) && uses);
    data.setJustifyType(static_cast<QelArch::WallJustifType>(wall->justification()));
    data.setGraphlinePosition(wall->isGraphLine() ? JnDbDormerWallData::kGraphline0 : JnDbDormerWallData::kGraphline1);
    data.setDoCleanup(!wall->isCleanupOff());
    data.setCleanupRadius(wall->cleanupRadius());
    data.setCleanupGroup(wall->cleanupGroupId());
    CString layer;
    if (QzDbLayerManager_::instance().getLayerName(wall->layerId(), layer) == Korv::eOk)
        data.setLayer(QelRmCString(layer));
    else data.setLayer(QelRmCString());
    return true;
}

bool JnDbDormerWallManagerImp::applyWallData(const JnDbDormerWallData& data, KvDbObject* object) {
    QelDbWall* wall = QelDbWall::cast(object);
    if (wall == nullptr || !wall->isWriteEnabled()) return false;
    using D = JnDbDormerWallData;
    // The single setters' statuses do not change the answer.
    if (!data.isDataDifferent(D::kWallStyleId)) (void)wall->setStyleId(data.wallStyleId());
    if (!data.isDataDifferent(D::kBaseWidth) && data.enableBaseWidth()) (void)wall->setBaseWidth(data.baseWidth());
    if (!data.isDataDifferent(D::kJustifyType)) (void)wall->setJustification(static_cast<int>(data.justifyType()));
    if (!data.isDataDifferent(D::kGraphlinePosition)) wall->setGraphLine(data.graphlinePosition() == 0);
    if (!data.isDataDifferent(D::kDoCleanup)) wall->setCleanupOff(!data.doCleanup());
    if (!data.isDataDifferent(D::kCleanupRadius)) (void)wall->setCleanupRadius(data.cleanupRadius());
    if (!data.isDataDifferent(D::kCleanupGroup)) wall->setCleanupGroupId(data.cleanupGroup());

    KvDbDatabase* db =
        wall->database() != nullptr ? wall->database() : kvdbHostApplicationServices()->workingDatabase();
    // The refurbishment module's drawing mode decides between the layer standard and the
    // record's own layer; without the module (or before it can be asked) the standard holds.
    ZevaIfRefurbish* refurbish = queryIfRefurbish();
    const Korv::Int64 drawingMode = refurbish != nullptr ? refurbish->getDrawingMode(db) : 0;
    if (drawingMode == 0) {
        KvDbObjectId layer;
        if (qelarch::layerForKey(db, L"WALL", layer) == Korv::eOk) zeva::putOnLayer(wall, layer);
    } else if (!data.layer().IsEmpty()) {
        KvDbObjectId layer;
        QzDbLayerManager_& layers = QzDbLayerManager_::instance();
        if (layers.getLayerKeyStyleId(layer, data.layer().GetString()) != Korv::eOk &&
            layers.createStandardLayer(data.layer().GetString(), wall) == Korv::eOk)
            (void)layers.getLayerKeyStyleId(layer, data.layer().GetString()); // null id: checked below
        if (!layer.isNull()) zeva::putOnLayer(wall, layer, true);
    }
    return true;
}

bool JnDbDormerWallManagerImp::getEntityData(KvDbObject* object, JnDbDormerData& data) {
    const bool dialog = isDialogCommand();
    ZevaDbDormer* dormer = ZevaDbDormer::cast(object);
    if (dormer == nullptr || !dormer->isReadEnabled()) return false;
    auto fillFromRegistry = [&] {
        if (!dialog) return;
        JnDbDormerWallData fresh;
        (void)readWallDefaults(fresh, true);
        data.setFrontWall(fresh);
        (void)readWallDefaults(fresh, false);
        data.setSideWalls(fresh);
    };
    if (!dormer->createWalls()) {
        fillFromRegistry();
        return true;
    }
    const KvArray<KvDbObjectId> ids = dormer->wallIds();
    if (ids.length() != 3) {
        fillFromRegistry();
        return false;
    }
    JnDbDormerWallData r[3];
    bool ok[3] = {false, false, false}, own[3] = {false, false, false};
    for (int i = 0; i < 3; ++i) {
        try {
            QelDbWall* wall = nullptr;
            if (kvdbOpenObject(wall, ids[i], KvDb::kForRead) != Korv::eOk) continue;
            // A copy still names its original's walls: their values are the copy's too (it is
            // built with them), though the walls are not its own.
            ok[i] = getWallData(wall, r[i]);
            own[i] = ok[i] && belongsTo(wall, dormer->objectId());
            wall->close();
        } catch (...) {
            ok[i] = own[i] = false;
        }
    }
    const int shape = data.shape();
    const bool damaged = shape < -2 ? !(own[0] && own[1] && own[2])
                         : (shape == ZevaDbDormer::kTriangle || shape == ZevaDbDormer::kRound) ? !own[0]
                         : shape >= 0 ? !(own[0] && own[1] && own[2])
                                      : false;
    if (damaged) data.setWasModified(true);

    if (dormer->frontWallIsDifferent()) {
        r[0].setWallElevation(dormer->wallFrontElevation());
        r[0].setWallIsReverse(dormer->wallFrontReversed());
        for (int i = 1; i < 3; ++i) {
            r[i].setWallElevation(dormer->wallSideElevation());
            r[i].setWallIsReverse(dormer->wallSideReversed());
        }
        data.setFrontWall(r[0]);
        if (ok[1] && ok[2]) {
            markDataDifferences(r[1], r[2]);
            data.setSideWalls(r[2]);
        } else if (ok[1]) {
            data.setSideWalls(r[1]);
        } else if (ok[2]) {
            data.setSideWalls(r[2]);
        } else if (ok[0]) {
            data.setSideWalls(r[0]);
        }
        return true;
    }
    for (JnDbDormerWallData& w : r) {
        w.setWallElevation(dormer->wallSideElevation());
        w.setWallIsReverse(dormer->wallSideReversed());
    }
    if (ok[0] && ok[1] && ok[2]) {
        // A field differs when the front wall or the first side wall differs from the second.
        JnDbDormerWallData fromFront = r[2], fromFirst = r[2];
        markDataDifferences(r[0], fromFront);
        markDataDifferences(r[1], fromFirst);
        for (int k = 0; k <= JnDbDormerWallData::kStyleWidth; ++k) {
            const auto kind = static_cast<JnDbDormerWallData::DataDifference>(k);
            r[2].setDataDifference(kind, fromFront.isDataDifferent(kind) || fromFirst.isDataDifferent(kind));
        }
        data.setSideWalls(r[2]);
    } else if (ok[1] && ok[2]) {
        markDataDifferences(r[1], r[2]);
        data.setSideWalls(r[2]);
    } else if (ok[1] && ok[0]) {
        markDataDifferences(r[0], r[1]);
        data.setSideWalls(r[1]);
    } else if (ok[1]) {
        data.setSideWalls(r[1]);
    } else if (ok[2] && ok[0]) {
        markDataDifferences(r[0], r[2]);
        data.setSideWalls(r[2]);
    } else if (ok[2]) {
        data.setSideWalls(r[2]);
    } else if (ok[0]) {
        data.setSideWalls(r[0]);
    }
    data.setFrontWall(data.sideWalls());
    return true;
}
