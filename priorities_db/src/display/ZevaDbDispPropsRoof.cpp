/// \file The roof plan's display properties: framework version 80, data level 2, then the two
/// cut-plane elevations, the second height-line component and (level 2) the elevation-from-slab
/// switch.
#include "ZevaBaseDb/QelVoDRecordFiller.h"
#include "ZevaBaseDb/ZevaDbFiling.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "kvdb/KvDbAuditInfo.h"
#include "kvdb/KvDbDwgFiler.h"
#include "qelbase/QelScaleInfo.h"

ZP_DEFINE_DB(ZevaDbDispPropsRoof, L"QelDbDispPropsRoof")

// Made without a drawing's defaults, so that the class factory can make one at any time; the
// component gets them with setToStandard or the database defaults.
ZevaDbDispPropsRoof::ZevaDbDispPropsRoof() : mSecondLine(new QelDispCompEnt) {
    if (const QelDispCompHeightLines* first = heightLineProps()) (void)mSecondLine->copyFrom(first);
}

ZevaDbDispPropsRoof::~ZevaDbDispPropsRoof() = default;

Korv::ErrorStatus ZevaDbDispPropsRoof::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = QelDbDispPropsRoof::dwgOutFields(filer); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = zeva::writeVersions(filer, kVersion); es != Korv::eOk) return es;
    filer->writeDouble(mCut);
    filer->writeDouble(mSecondCut);
    mSecondLine->dwgOut(filer);
    filer->writeBool(mFromSlab);
    return filer->filerStatus();
}

// The host's roof properties hold the first height-line component; the second is the only
// component of the class's own.
Korv::ErrorStatus ZevaDbDispPropsRoof::audit(KvDbAuditInfo* info) {
    if (Korv::ErrorStatus es = kvdbAuditObject(this, info); es != Korv::eOk) return es;
    return mSecondLine->audit(info, this);
}

Korv::ErrorStatus ZevaDbDispPropsRoof::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = QelDbDispPropsRoof::dwgInFields(filer); es != Korv::eOk) return es;
    short framework = 0, level = 0;
    if (Korv::ErrorStatus es = zp::readVersions(filer, this, framework, level, kVersion); es != Korv::eOk) return es;
    setQelVersion(framework);
    double cut = mCut, second = mSecondCut;
    bool fromSlab = mFromSlab;
    filer->readDouble(&cut);
    filer->readDouble(&second);
    QelDispCompEnt line;
    line.dwgIn(filer);
    if (level >= 2) filer->readBool(&fromSlab);
    if (Korv::ErrorStatus es = filer->filerStatus(); es != Korv::eOk) return es;
    // Only a record read whole replaces the values.
    mCut = cut;
    mSecondCut = second;
    mFromSlab = fromSlab;
    (void)mSecondLine->copyFrom(&line);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbDispPropsRoof::readExtendedData() {
    QelVoDRecordFiller filler(L"QEL_TrelvoEXTENSION_EXTENDED_DATA1", false, 1);
    if (Korv::ErrorStatus es = filler.readDataFromObj(this); es != Korv::eOk) return es;
    bool fromSlab = false;
    filler.readBool(fromSlab);
    mFromSlab = fromSlab;
    return filler.filerStatus();
}

Korv::ErrorStatus ZevaDbDispPropsRoof::copyFrom(const KvRxObject* other) {
    const ZevaDbDispPropsRoof* source = ZevaDbDispPropsRoof::cast(other);
    if (source == nullptr) return Korv::eBadInput;
    (void)QelDbDispPropsRoof::copyFrom(other);
    // Components of the same class: the copy refuses only an object that is none.
    (void)mSecondLine->copyFrom(source->mSecondLine.get());
    mCut = source->mCut;
    mSecondCut = source->mSecondCut;
    mFromSlab = source->mFromSlab;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbDispPropsRoof::setToStandard(KvDbDatabase* db) {
    if (Korv::ErrorStatus es = QelDbDispPropsRoof::setToStandard(db); es != Korv::eOk) return es;
    if (const QelDispCompHeightLines* first = heightLineProps()) (void)mSecondLine->copyFrom(first);
    double first = mCut, second = mSecondCut, unusedCut = 0.0;
    if (Korv::ErrorStatus es = zp::heightLineStandard(this, db, 0, first, second, unusedCut); es != Korv::eOk)
        return es;
    mCut = first;
    mSecondCut = second;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbDispPropsRoof::subSetDatabaseDefaults(KvDbDatabase* db) {
    if (!isWriteEnabled()) return Korv::eOk;
    if (Korv::ErrorStatus es = QelDbDispPropsRoof::subSetDatabaseDefaults(db); es != Korv::eOk) return es;
    return mSecondLine->setToStandard(db);
}

Korv::ErrorStatus ZevaDbDispPropsRoof::scaleBy(const QelScaleInfo& scale) {
    if (!isWriteEnabled()) return Korv::eOk;
    (void)QelDbDispPropsRoof::scaleBy(scale);
    mCut *= scale.lengthFactor();
    mSecondCut *= scale.lengthFactor();
    return Korv::eOk;
}

void ZevaDbDispPropsRoof::getDisplayComponents(std::vector<std::wstring>& names,
                                               std::vector<QelDispComp*>& comps) const {
    QelDbDispPropsRoof::getDisplayComponents(names, comps);
    if (QelDispCompHeightLines* first = heightLineProps()) {
        // The host lists its height lines among its own: here they are named as the first line.
        for (size_t i = 0; i < comps.size(); ++i)
            if (comps[i] == first) {
                comps.erase(comps.begin() + static_cast<std::ptrdiff_t>(i));
                names.erase(names.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        names.push_back(zp::moduleText(8109));
        comps.push_back(first);
    }
    names.push_back(zp::moduleText(8110));
    comps.push_back(mSecondLine.get());
}
