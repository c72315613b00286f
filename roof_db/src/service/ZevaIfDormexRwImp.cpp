/// \file The roof service the roof module attaches: the dormer operations and the roof-window ones.
#include "ZevaRoofDb/ZevaIfDormexRwImp.h"

#include <new>

#include "ZevaBaseDb/QzDbMaterialManager.h"
#include "ZevaRoofDb/ZevaDbDispPropsRoofWindow.h"
#include "ZevaRoofDb/ZevaDbRoofWindow.h"
#include "ZevaRoofDb/ZevaDbVarsRoof.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWindow.h"
#include "qelprofile/QelGeProfile.h"

namespace {


// Only the exact class counts as a roof window for the service, as for the listing.
const ZevaDbRoofWindow* exactRoofWindow(const KvRxObject* object) {
    return object != nullptr && object->isA() == ZevaDbRoofWindow::desc() ? static_cast<const ZevaDbRoofWindow*>(object)
                                                                          : nullptr;
}

} // namespace

ZevaIfDormexRwImp::ZevaIfDormexRwImp() = default;
ZevaIfDormexRwImp::~ZevaIfDormexRwImp() = default;

KvDbObject* ZevaIfDormexRwImp::isDormer(KvDbObject* object) {
    if (exactRoofWindow(object) != nullptr) {
        mCurrentRoofWindow = static_cast<ZevaDbRoofWindow*>(object);
        return object;
    }
    if (object == nullptr) mCurrentRoofWindow = nullptr;
    return ZevaIfDormexImp::isDormer(object);
}

Korv::ErrorStatus ZevaIfDormexRwImp::getRoofWindowsOfRoof(const KvDbObject* roof, KvDbObjectIdArray& ids,
                                                          bool byContourSettings, bool byRoomMaterialSettings,
                                                          bool byStates, bool allStates,
                                                          QzArray<unsigned short> states) {
    ids.setLogicalLength(0);
    if (roof == nullptr) return Korv::eNothingThere;
    if (ZevaDbRoofWindow::desc() == nullptr) return Korv::eKeyOrClassMissing;
    collectOnRoof(
        roof, ZevaDbRoofWindow::desc(),
        [](const KvDbObject* object) { return static_cast<const ZevaDbRoofWindow*>(object)->masterRoofId(); }, ids,
        byContourSettings, byRoomMaterialSettings, byStates, allStates, states);
    return Korv::eOk;
}

bool ZevaIfDormexRwImp::getRoofWindowCutBodies(const KvDbObjectIdArray& ids, double thickness,
                                               QzArray<Volumod::Body>& bodies) {
    // What the other modules do with the cuts is take them away from roofs (their areas,
    // volumes, holes and shown bodies): each reaches out of the roof as far as past its
    // underside, so that no face keeps a sheet over the hole.
    return ZevaDbRoofWindow::getRoofWindowCutBodies(ids, thickness, bodies, 0.15 * thickness);
}

Korv::ErrorStatus ZevaIfDormexRwImp::getRoofWindowPlanOutline(const KvDbObject* roofWindow, QelGeProfile& profile) {
    return ZevaDbRoofWindow::getRoofWindowPlanOutline(roofWindow, profile);
}

QelDbWindow* ZevaIfDormexRwImp::getHostWindow(const KvDbObject* roofWindow) {
    const ZevaDbRoofWindow* window = ZevaDbRoofWindow::cast(roofWindow);
    return window != nullptr ? window->getHostWindow() : nullptr;
}

KvDbObjectId ZevaIfDormexRwImp::getRoofWindowBlockId(KvDbDatabase* db) {
    if (db == nullptr && kvdbHostApplicationServices() != nullptr)
        db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return KvDbObjectId();
    ZevaDbVarsRoof* vars = ZevaDbVarsRoof::get(KvDb::kForRead, db);
    if (vars == nullptr) return KvDbObjectId();
    const KvDbObjectId block = vars->rwBlockId();
    vars->close();
    return block;
}

KvDbObjectId ZevaIfDormexRwImp::getRoofWindowStyleId(const KvDbObject* roofWindow) {
    const ZevaDbRoofWindow* window = ZevaDbRoofWindow::cast(roofWindow);
    return window != nullptr ? window->styleId() : KvDbObjectId();
}

Korv::ErrorStatus ZevaIfDormexRwImp::setRoofWindowStyleId(KvDbObject* roofWindow, const KvDbObjectId& styleId) {
    ZevaDbRoofWindow* window = ZevaDbRoofWindow::cast(roofWindow);
    if (window == nullptr || !window->isWriteEnabled()) return Korv::eNotApplicable;
    return window->setStyleId(styleId);
}

Korv::ErrorStatus ZevaIfDormexRwImp::hasRoofWindowOpeningSides(const KvRxObject* roofWindow, bool& sides) {
    const ZevaDbRoofWindow* window = ZevaDbRoofWindow::cast(roofWindow);
    if (window == nullptr) return Korv::eNothingThere;
    sides = window->opLowSide() != 0 || window->opUppSide() != 0;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfDormexRwImp::getRoofWindowData(const KvDbObject* roofWindow, short& justify,
                                                       double& parapetDistance, double& headDistance, bool& fromParapet,
                                                       bool& free, bool& useDrawnSize, KvDbObjectId& styleId,
                                                       double& width, double& height, double& rise, bool& flipX,
                                                       bool& flipY, short& upperOpeningSide, short& lowerOpeningSide) {
    if (roofWindow == nullptr) return Korv::eNothingThere;
    const ZevaDbRoofWindow* w = ZevaDbRoofWindow::cast(roofWindow);
    if (w == nullptr || !w->isReadEnabled()) return Korv::eBadInput;
    justify = w->justify();
    parapetDistance = w->parapetDist();
    headDistance = w->headDist();
    fromParapet = w->fromParapet();
    free = w->free();
    useDrawnSize = w->useDrawnSize();
    styleId = w->styleId();
    width = w->width();
    height = w->height();
    rise = w->rise();
    flipX = w->flipX();
    flipY = w->flipY();
    upperOpeningSide = w->opUppSide();
    lowerOpeningSide = w->opLowSide();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfDormexRwImp::setRoofWindowData(KvDbObject* roofWindow, const short& justify,
                                                       const double& parapetDistance, const double& headDistance,
                                                       const bool& fromParapet, const bool& free,
                                                       const bool& useDrawnSize, const KvDbObjectId& styleId,
                                                       const double& width, const double& height, const double& rise,
                                                       const bool& flipX, const bool& flipY,
                                                       const short& upperOpeningSide, const short& lowerOpeningSide) {
    if (roofWindow == nullptr) return Korv::eNothingThere;
    ZevaDbRoofWindow* w = ZevaDbRoofWindow::cast(roofWindow);
    if (w == nullptr || !w->isWriteEnabled()) return Korv::eBadInput;
    w->setJustify(justify);
    w->setParapetDist(parapetDistance);
    w->setHeadDist(headDistance);
    w->setFromParapet(fromParapet);
    w->setFree(free);
    w->setUseDrawnSize(useDrawnSize);
    // The setters' own statuses are not the caller's concern: the record is written as given.
    (void)w->setStyleId(styleId);
    (void)w->setWidth(width);
    (void)w->setHeight(height);
    (void)w->setRise(rise);
    w->setFlipX(flipX);
    w->setFlipY(flipY);
    w->setOpUppSide(upperOpeningSide);
    w->setOpLowSide(lowerOpeningSide);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfDormexRwImp::getRoofWindowCutVolume(double& volume) {
    return ZevaDbRoofWindow::getRoofWindowCutVolume(mCurrentRoofWindow, volume);
}

Korv::ErrorStatus ZevaIfDormexRwImp::convertRoofWindowToWindow(KvDbObject* blockRecord, KvDbObject* roofWindow,
                                                               KvDbObjectId& windowId) {
    windowId = KvDbObjectId();
    KvDbBlockTableRecord* block = KvDbBlockTableRecord::cast(blockRecord);
    if (block == nullptr || roofWindow == nullptr) return Korv::eBadInput;
    const ZevaDbRoofWindow* window = ZevaDbRoofWindow::cast(roofWindow);
    if (window == nullptr) return Korv::eWrongClass;
    return window->convertToWindow(block, windowId);
}

Korv::ErrorStatus ZevaIfDormexRwImp::getRoofWindowMaterials(const KvDbObject* roofWindow,
                                                            KvArray<int>& componentIndices,
                                                            KvDbObjectIdArray& materialIds) {
    ZevaDbRoofWindow* window = ZevaDbRoofWindow::cast(const_cast<KvDbObject*>(roofWindow));
    if (window == nullptr) return Korv::eNothingThere;
    QelDbStyle* style = nullptr;
    if (kvdbOpenObject(style, window->styleId(), KvDb::kForRead) != Korv::eOk) return Korv::eNothingThere;
    const Korv::ErrorStatus es =
        QzDbMaterialManager::instance().getStyleMaterialIds(window, style, componentIndices, materialIds);
    style->close();
    return es;
}

KvDbObject* ZevaIfDormexRwImp::createRoofWindowDispProps() { return new (std::nothrow) ZevaDbDispPropsRoofWindow(); }
