/// \file The dormer's display properties: its outline and marker components and their filing.
#include "ZevaRoofDb/ZevaRoofClasses.h"
#include "core/ZevaRoofShellFiling.h"
#include "kvdb/KvDbHostApplicationServices.h"

ZR_DEFINE_DB(ZevaDbDispPropsDormer, L"QelDbDispProps")

namespace {
constexpr unsigned kOutlineText = 8219, kMarkerText = 8220;
} // namespace

ZevaDbDispPropsDormer::ZevaDbDispPropsDormer()
    : mOutline(std::make_unique<QelDispCompEnt>(zr::moduleText(kOutlineText).c_str(), 256)),
      mMarker(std::make_unique<QelDispCompEnt>(zr::moduleText(kMarkerText).c_str(), 256)) {}
ZevaDbDispPropsDormer::~ZevaDbDispPropsDormer() = default;

Korv::ErrorStatus ZevaDbDispPropsDormer::copyFrom(const KvRxObject* other) {
    (void)QelDbDispProps::copyFrom(other);
    const auto* source = ZevaDbDispPropsDormer::cast(other);
    if (source == nullptr) return Korv::eBadInput;
    // Components of the same class: their copy refuses only an object that is none.
    (void)mOutline->copyFrom(source->mOutline.get());
    (void)mMarker->copyFrom(source->mMarker.get());
    return Korv::eOk;
}

void ZevaDbDispPropsDormer::getDisplayComponents(std::vector<std::wstring>& names,
                                                 std::vector<QelDispComp*>& comps) const {
    names.clear();
    comps.clear();
    QelDbDispProps::getDisplayComponents(names, comps);
    names.push_back(zr::moduleText(kOutlineText));
    comps.push_back(mOutline.get());
    names.push_back(zr::moduleText(kMarkerText));
    comps.push_back(mMarker.get());
}

void ZevaDbDispPropsDormer::displayName(QelRmCString& name) const { name = L"Dormer Display Props"; }

Korv::ErrorStatus ZevaDbDispPropsDormer::setToStandard(KvDbDatabase* db) {
    if (Korv::ErrorStatus es = QelDbDispProps::setToStandard(db); es != Korv::eOk) return es;
    (void)mOutline->setToStandard(db);
    (void)mMarker->setToStandard(db);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbDispPropsDormer::subSetDatabaseDefaults(KvDbDatabase* db) {
    if (!isWriteEnabled()) return Korv::eOk;
    if (Korv::ErrorStatus es = QelDbDispProps::subSetDatabaseDefaults(db); es != Korv::eOk) return es;
    (void)mOutline->setToStandard(db);
    (void)mMarker->setToStandard(db);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbDispPropsDormer::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = QelDbDispProps::dwgOutFields(filer); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = zeva::writeVersions(filer, kVersion); es != Korv::eOk) return es;
    mOutline->dwgOut(filer);
    mMarker->dwgOut(filer);
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaDbDispPropsDormer::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = QelDbDispProps::dwgInFields(filer); es != Korv::eOk) return es;
    short framework = 0, version = 0;
    if (Korv::ErrorStatus es = zr::readVersions(filer, this, framework, version, kVersion); es != Korv::eOk) return es;
    if (version < 2) {
        // Filed before the components were: the working drawing's standard settings.
        KvDbDatabase* working =
            kvdbHostApplicationServices() != nullptr ? kvdbHostApplicationServices()->workingDatabase() : nullptr;
        (void)mOutline->setToStandard(working);
        (void)mMarker->setToStandard(working);
        return filer->filerStatus();
    }
    QelDispCompEnt outline, marker;
    outline.dwgIn(filer);
    marker.dwgIn(filer);
    if (Korv::ErrorStatus es = filer->filerStatus(); es != Korv::eOk) return es;
    (void)mOutline->copyFrom(&outline);
    (void)mMarker->copyFrom(&marker);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbDispPropsDormer::dxfInFields(KvDbDxfFiler* filer) {
    return zeva::dxfInThroughBase(filer, [&] { return QelDbDispProps::dxfInFields(filer); });
}

Korv::ErrorStatus ZevaDbDispPropsDormer::dxfOutFields(KvDbDxfFiler* filer) const {
    return zeva::dxfOutThroughBase(filer, [&] { return QelDbDispProps::dxfOutFields(filer); });
}
