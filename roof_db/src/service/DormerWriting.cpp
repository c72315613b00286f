/// \file What other modules may do to dormers: turn one into a plain layout grid, give a copied
/// dormer its copied elements' ids, mark it dirty and regenerate it when marked.
#include <memory>

#include "../dormerwindow/DormerOpening.h"
#include "ZevaRoofDb/JnDbDormerData.h"
#include "ZevaRoofDb/JnDbDormerManager.h"
#include "ZevaRoofDb/ZevaDbAnchorDormer.h"
#include "ZevaRoofDb/ZevaDbDormer.h"
#include "ZevaRoofDb/ZevaIfDormexImp.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbAnchorEntToLayoutCell.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbLayoutGrid.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"

namespace {
// The id the clone made of `id`; `id` itself when it has none.
KvDbObjectId translated(const std::map<KvDbObjectId, KvDbObjectId>& idMap, const KvDbObjectId& id) {
    const auto found = idMap.find(id);
    return found != idMap.end() ? found->second : id;
}
KvArray<KvDbObjectId> translated(const std::map<KvDbObjectId, KvDbObjectId>& idMap, const KvArray<KvDbObjectId>& ids) {
    KvArray<KvDbObjectId> out;
    for (int i = 0; i < ids.length(); ++i) out.append(translated(idMap, ids[i]));
    return out;
}
} // namespace

namespace {
// The element's dormer anchor (of class Old) replaced by a plain host layout anchor of class New
// with the same settings, referring to the grid.
template <class Element, class Old, class New>
void reanchorElement(const KvDbObjectId& id, const KvDbObjectId& gridId) {
    Element* element = nullptr;
    if (kvdbOpenObject(element, id, KvDb::kForWrite) != Korv::eOk) return;
    QelDbAnchor* anchor = nullptr;
    if (element->openAnchor(anchor, KvDb::kForRead) == Korv::eOk) {
        const Old* old = Old::cast(anchor);
        auto* replacement = old != nullptr ? new New : nullptr;
        if (replacement != nullptr) {
            replacement->copyLayoutSettingsFrom(*old);
            (void)replacement->setReferenceId(gridId);
        }
        element->closeAnchor(anchor);
        if (replacement != nullptr) {
            (void)element->releaseAnchor();
            if (element->setAnchor(replacement) == Korv::eOk) replacement->close();
            else delete replacement;
        }
    }
    element->close();
}
} // namespace

Korv::ErrorStatus ZevaIfDormexImp::reanchorToLayoutGrid(const ZevaDbDormer* dormer, QelDbLayoutGrid2d* grid) {
    if (dormer == nullptr || grid == nullptr || dormer->database() == nullptr) return Korv::eBadInput;
    JnDbDormerData data;
    const ZevaDbDormer* reading = dormer;
    // Fails only for a null dormer, checked above.
    (void)JnDbDormerManager::instance().getEntityData(reading, data, nullptr);
    const KvDbObjectId gridId = grid->objectId();
    reanchorElement<QelDbMassElem, ZevaDbAnchorRoofToDormer, QelDbAnchorEntToLayoutCell>(data.roofData().roofId(),
                                                                                         gridId);
    const KvDbObjectIdArray walls = data.wallsId();
    for (int i = 0; i < walls.length(); ++i)
        reanchorElement<QelDbWall, ZevaDbAnchorWallToDormer, QelDbAnchorEntToLayoutNode>(walls[i], gridId);

    // The grid takes the dormer's place on its master roof.
    QelDbAnchor* anchor = nullptr;
    if (dormer->openAnchor(anchor, KvDb::kForRead) != Korv::eOk) return Korv::eOk;
    KvDbObjectId masterId;
    if (ZevaDbAnchorDormerToRoof::cast(anchor) != nullptr || ZevaDbAnchorDormerToComplexRoof::cast(anchor) != nullptr ||
        ZevaDbAnchorDormerToRoofSlab::cast(anchor) != nullptr)
        masterId = static_cast<QelDbAnchorToRef*>(anchor)->referenceId();
    dormer->closeAnchor(anchor);
    QelDbGeo* master = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(master, masterId, KvDb::kForRead); es != Korv::eOk) return es;
    const KvGeMatrix3d ecs = master->getEcs();
    master->close();
    auto* onRoof = new QelDbAnchorToRef;
    (void)onRoof->setReferenceId(masterId);
    (void)onRoof->setRefEcs(ecs);
    if (Korv::ErrorStatus es = grid->setAnchor(onRoof); es != Korv::eOk) {
        delete onRoof;
        return es;
    }
    onRoof->close();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfDormexImp::convertDormerToLayoutGrid(KvDbObject* blockRecord, KvDbObject* object,
                                                             KvDbObjectId& gridId) {
    gridId = KvDbObjectId();
    if (blockRecord == nullptr || object == nullptr) return Korv::eBadInput;
    if (object->database() == nullptr) return Korv::eNoDrawing;
    const ZevaDbDormer* dormer = ZevaDbDormer::cast(object);
    if (dormer == nullptr) return Korv::eWrongClass;
    KvDbBlockTableRecord* block = KvDbBlockTableRecord::cast(blockRecord);
    if (block == nullptr) return Korv::eWrongClass;
    auto grid = std::make_unique<QelDbLayoutGrid2d>();
    grid->setDatabaseDefaults(dormer->database());
    QelDbLayoutGrid2d* target = grid.get();
    if (Korv::ErrorStatus es = dormer->copyTo(target); es != Korv::eOk) return es;
    if (!block->isWriteEnabled())
        if (Korv::ErrorStatus es = block->upgradeOpen(); es != Korv::eOk) return es;
    KvDbObjectId id;
    if (Korv::ErrorStatus es = block->appendKvDbEntity(id, grid.get()); es != Korv::eOk) return es;
    gridId = id;
    // A grid left without its anchors is still the conversion the caller asked for.
    (void)reanchorToLayoutGrid(dormer, grid.get());
    grid.release()->close();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfDormexImp::remapDormerElementIds(KvDbObject* object,
                                                         const std::map<KvDbObjectId, KvDbObjectId>* idMap) {
    if (object == nullptr || idMap == nullptr) return Korv::eNothingThere;
    ZevaDbDormer* dormer = ZevaDbDormer::cast(object);
    if (dormer == nullptr || !dormer->isWriteEnabled()) return Korv::eBadInput;
    const KvArray<KvDbObjectId> walls = translated(*idMap, dormer->wallIds());
    const KvArray<KvDbObjectId> windows = translated(*idMap, dormer->windowIds());
    // A dormer has three walls at most: a list it could not take leaves every id as it was.
    if (Korv::ErrorStatus es = dormer->setWallIds(walls); es != Korv::eOk) return es;
    dormer->setRoofId(translated(*idMap, dormer->roofId()));
    dormer->setWindowIds(windows);
    return dormer->updateDormerElements2();
}

bool ZevaIfDormexImp::updateDormerIfDirty(KvDbObject* object) {
    ZevaDbDormer* dormer = ZevaDbDormer::cast(object);
    if (dormer == nullptr) return false;
    if (dormer->isDirty()) {
        // A failed regeneration has printed its message; a dormer moved or mirrored where it
        // does not fit is back where it stood; it is not asked again.
        (void)dormer->regenerateAfterEdit();
        dormer->setIsDirty(false);
    }
    return true;
}

bool ZevaIfDormexImp::markDormerDirty(KvDbObject* object, bool dirty) {
    ZevaDbDormer* dormer = ZevaDbDormer::cast(object);
    if (dormer == nullptr) return false;
    dormer->setIsDirty(dirty);
    return true;
}

Korv::ErrorStatus ZevaIfDormexImp::setDormerData(
    KvDbObject* object, const bool& createWalls, const bool& createWindow, const bool& frontWallIsDifferent,
    const double& insertionHeight, const bool& interruptEave, const double& roofCuttingHeight,
    const short& roofEaveType, const double& roofFrontElevation, const double& roofFrontExtension,
    const double& roofFront1stAngle, const double& roofFront2ndAngle, const double& roofGableExtension,
    const double& roofSideElevation, const double& roofSideExtension, const double& roofSide1stAngle,
    const double& roofSide2ndAngle, const KvDbObjectId& roofStyleId, const double& roofThickness, const short& shape,
    const double& wallFrontElevation, const bool& wallFrontReversed, const double& wallSideElevation,
    const bool& wallSideReversed, const bool& wallsOnTop, const bool& windowAdjustSize, const short& windowBuildingPart,
    const double& windowDistFromBottom, const double& windowDistFromSide, const double& windowDistFromTop,
    const double& length, const double& width, const bool& frontWallCleanup, const bool& sideWallsCleanup,
    const double& frontWallCleanupRadius, const double& sideWallsCleanupRadius, const double& windowFrameDistance) {
    if (object == nullptr) return Korv::eNothingThere;
    ZevaDbDormer* d = ZevaDbDormer::cast(object);
    if (d == nullptr || !d->isWriteEnabled()) return Korv::eBadInput;
    // The shape first: the other setters of a dormer read it.
    d->setShapeType(static_cast<ZevaDbDormer::DormerShape>(shape));
    d->setCreateWalls(createWalls);
    d->setCreateWindows(createWindow);
    d->setFrontWallIsDifferent(frontWallIsDifferent);
    (void)d->setInsertionHeight(insertionHeight);
    d->setInterruptEave(interruptEave);
    d->setRoofCutHeight(roofCuttingHeight);
    d->setRoofEaveType(static_cast<JnDbDormerRoofData::RoofEaveType>(roofEaveType));
    d->setRoofFrontElevation(roofFrontElevation);
    d->setRoofFrontExtention(roofFrontExtension);
    d->setRoofFront1stAngle(roofFront1stAngle);
    d->setRoofFront2ndAngle(roofFront2ndAngle);
    d->setRoofGableExt(roofGableExtension);
    d->setRoofSideElevation(roofSideElevation);
    d->setRoofSideExtention(roofSideExtension);
    d->setRoofSide1stAngle(roofSide1stAngle);
    d->setRoofSide2ndAngle(roofSide2ndAngle);
    d->setRoofStyleId(roofStyleId);
    d->setRoofThickness(roofThickness);
    d->setWallFrontElevation(wallFrontElevation);
    d->setWallFrontReversed(wallFrontReversed);
    d->setWallSideElevation(wallSideElevation);
    d->setWallSideReversed(wallSideReversed);
    d->setWallsOnTop(wallsOnTop);
    d->setWindowAdjustSize(windowAdjustSize);
    d->setWindowBuildingPart(static_cast<JnDbDormerWindowAssemblyData::BuildingType>(windowBuildingPart));
    d->setWindowDistFromBotton(windowDistFromBottom);
    d->setWindowDistFromSide(windowDistFromSide);
    d->setWindowDistFromTop(windowDistFromTop);
    (void)d->setLength(length);
    (void)d->setWidth(width);

    // The walls: the front wall first, then the side walls. The host switch says whether
    // clean-up is off, the opposite sense of the flag.
    const KvDbObjectIdArray walls = d->wallIds();
    for (int i = 0; i < walls.length(); ++i) {
        QelDbWall* wall = nullptr;
        if (kvdbOpenObject(wall, walls[i], KvDb::kForWrite) != Korv::eOk) continue;
        wall->setCleanupOff(!(i == 0 ? frontWallCleanup : sideWallsCleanup));
        (void)wall->setCleanupRadius(i == 0 ? frontWallCleanupRadius : sideWallsCleanupRadius);
        wall->close();
    }
    // The windows sit at the frame distance in their walls unless the dormer's window has reveals.
    JnDbDormerData data;
    const ZevaDbDormer* reading = d;
    // Fails only for a null dormer: this one is open.
    (void)JnDbDormerManager::instance().getEntityData(reading, data, nullptr);
    const KvDbObjectIdArray windows = d->windowIds();
    for (int i = 0; i < windows.length(); ++i) {
        KvDbObject* opened = nullptr;
        if (kvdbOpenObject(opened, windows[i], KvDb::kForRead) != Korv::eOk) continue;
        const QelDbGeo* opening = QelDbWindow::cast(opened);
        if (opening == nullptr) opening = QelDbWindowAssembly::cast(opened);
        if (opening != nullptr) {
            if (QelDbAnchorOpeningToWall* anchor = zr::openOpeningAnchor(opening, KvDb::kForRead)) {
                if ((anchor->isWriteEnabled() || anchor->upgradeOpen() == Korv::eOk) && !data.windowData().hasReveals())
                    (void)anchor->setPositionSetting(QelDbAnchorOpeningToWall::kInWall, 1, 2, windowFrameDistance);
                opening->closeAnchor(anchor);
            }
        }
        opened->close();
    }
    return Korv::eOk;
}

void ZevaIfDormexImp::setDormerWindowIds(KvDbObject* object, KvDbObjectIdArray windowIds) {
    if (object == nullptr) return;
    object->assertWriteEnabled();
    if (ZevaDbDormer* dormer = ZevaDbDormer::cast(object)) dormer->setWindowIds(windowIds);
}
