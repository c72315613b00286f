/// \file The roof-window manager's exchange of roof windows and their value records: a new roof
/// window from a record, a record written into a roof window and read back.
#include <cmath>
#include <memory>
#include <string>

#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaRoofDb/JnDbRoofWindowData.h"
#include "ZevaRoofDb/JnDbRoofWindowManager.h"
#include "ZevaRoofDb/JnDormerErrorStatus.h"
#include "ZevaRoofDb/ZevaDbAnchorWindowToRoof.h"
#include "ZevaRoofDb/ZevaDbRoofWindow.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbWindow.h"
#include "qelarch/QelObjectNotes.h"
#include "qelbase/QelEcsData.h"
#include "records/ZevaRecordLayer.h"

Korv::ErrorStatus JnDbRoofWindowManager::createEntity(JnDbRoofWindowData& data, ZevaDbRoofWindow*& out) {
    out = nullptr;
    KvDbDatabase* db =
        kvdbHostApplicationServices() != nullptr ? kvdbHostApplicationServices()->workingDatabase() : nullptr;
    if (db == nullptr) return Korv::eNoDrawing;
    auto* host = new QelDbWindow;
    host->setDatabaseDefaults(db);
    auto window = std::make_unique<ZevaDbRoofWindow>(host); // takes the host window over
    window->setDatabaseDefaults(db);
    if (Korv::ErrorStatus es = createWindowToRoofAnchor(window.get(), data.masterRoofId()); es != Korv::eOk) return es;
    data.markAllModified();
    out = window.release();
    return applyEntityData(out, data);
}

Korv::ErrorStatus JnDbRoofWindowManager::applyEntityData(ZevaDbRoofWindow* window, JnDbRoofWindowData& data) {
    if (window == nullptr) return Korv::eBadInput;
    uint64_t m = data.state();
    data.resetModifiedFlag();
    // Each marked field in turn; done as soon as none is left.
    const auto take = [&m](uint64_t bit) {
        const bool marked = (m & bit) != 0;
        m &= ~bit;
        return marked;
    };
    using D = JnDbRoofWindowData;
    if (take(D::kStyleIdMod)) (void)window->setStyleId(data.styleId());
    if (take(D::kDescriptionMod)) window->setDescription(data.description().GetString());
    if (take(D::kWidthMod)) (void)window->setWidth(data.width());
    if (take(D::kHeightMod)) (void)window->setHeight(data.height());
    if (take(D::kRiseMod)) (void)window->setRise(data.rise());
    if (take(D::kOpUppSideMod)) window->setOpUppSide(data.opUppSide());
    if (take(D::kOpLowSideMod)) window->setOpLowSide(data.opLowSide());
    if (take(D::kJustifyMod)) window->setJustify(data.justify());
    if (take(D::kFromParapetMod)) window->setFromParapet(data.fromParapet());
    if (take(D::kFreeMod)) window->setFree(data.free());
    if (take(D::kParapetDistMod)) window->setParapetDist(data.parapetDist());
    if (take(D::kHeadDistMod)) window->setHeadDist(data.headDist());
    if (take(D::kUseDrawnSizeMod)) window->setUseDrawnSize(data.useDrawnSize());
    (void)take(D::kMasterRoofIdMod); // the anchor holds the roof
    if (take(D::kPositionMod)) {
        const KvGePoint3d at(data.position().x, data.position().y, 0.0);
        if (qel::setAnchoredLocation(window, at) != Korv::eOk)
            return zr::eNoFaceAtPoint; // the roof anchor finds no face there
    }
    if (m == 0) return Korv::eOk;
    if ((m & QzDbData::layerMod()) != 0 && zr::applyRecordLayer(window, data)) m &= ~QzDbData::layerMod();
    if (m == 0) return Korv::eOk;
    if ((m & QzDbData::notesMod()) != 0) (void)qelarch::setNotes(window, data.notes().GetString());
    return Korv::eOk;
}

Korv::ErrorStatus JnDbRoofWindowManager::getEntityData(const ZevaDbRoofWindow* window, JnDbRoofWindowData& data) {
    if (window == nullptr) return Korv::eBadInput;
    QelDbAnchor* anchor = nullptr;
    if (window->openAnchor(anchor, KvDb::kForRead) == Korv::eOk && anchor != nullptr) {
        if (const auto* toRoof = ZevaDbAnchorWindowToRoof::cast(anchor)) data.setMasterRoofId(toRoof->referenceId());
        window->closeAnchor(anchor);
    }
    const KvGePoint3d at = window->location();
    data.setPosition(KvGePoint2d(at.x, at.y));
    data.setStyleId(window->styleId());
    data.setDescription(window->description().c_str());
    data.setHeight(window->height());
    data.setWidth(window->width());
    data.setRise(window->rise());
    // The free switch first: a free window's record keeps the window's own placement switch.
    data.setFree(window->free());
    data.setFromParapet(window->fromParapet());
    data.setHeadDist(window->headDist());
    data.setJustify(window->justify());
    data.setOpLowSide(window->opLowSide());
    data.setOpUppSide(window->opUppSide());
    data.setParapetDist(window->parapetDist());
    data.setUseDrawnSize(window->useDrawnSize());
    CString layer;
    if (QzDbLayerManager_::instance().getLayerName(window->layerId(), layer) == Korv::eOk)
        data.setLayer(QelRmCString(layer.GetString()));
    std::wstring notes;
    if (qelarch::getNotes(window, notes) == Korv::eOk) data.setNotes(QelRmCString(notes.c_str()));
    data.resetModifiedFlag();
    return Korv::eOk;
}

Korv::ErrorStatus JnDbRoofWindowManager::updateHeightFromLocation(ZevaDbRoofWindow* window,
                                                                  const JnDbRoofWindowData& data) {
    if (window == nullptr) return Korv::eInvalidDrawing;
    KvDbObject* roof = nullptr;
    if (kvdbOpenObject(roof, data.masterRoofId(), KvDb::kForRead) != Korv::eOk) return Korv::eBadInput;
    const auto* geo = QelDbGeo::cast(roof);
    const double t = getRoofThickness(roof);
    const double eave = geo != nullptr ? getEaveElevation(geo, 0.0) : 0.0;
    roof->close();
    if (t == 0.0) return Korv::eNotApplicable;
    const double h = window->location().z - eave;
    const bool fromParapet = window->fromParapet();
    const double stored = fromParapet ? window->parapetDist() : window->headDist();
    // Within 1e-6 the stored height stands: rounding must not mark the window modified.
    if (std::fabs(stored - h) > 1e-6) {
        if (fromParapet) window->setParapetDist(h);
        else window->setHeadDist(h);
    }
    return Korv::eOk;
}
