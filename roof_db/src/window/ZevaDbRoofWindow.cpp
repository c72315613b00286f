/// \file The roof window: run-time class, construction and filing of its fields.
#include "ZevaRoofDb/ZevaDbRoofWindow.h"
#include "core/ZevaRoofShellFiling.h"

ZR_DEFINE_DB(ZevaDbRoofWindow, L"QelDbGeo")
ZevaDbRoofWindow::ZevaDbRoofWindow() = default;
ZevaDbRoofWindow::~ZevaDbRoofWindow() = default;

Korv::ErrorStatus ZevaDbRoofWindow::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = QelDbGeo::dwgOutFields(filer); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = zeva::writeVersions(filer, kVersion); es != Korv::eOk) return es;
    filer->writeBool(mFree);
    filer->writeBool(mFromParapet);
    filer->writeDouble(mHeadDist);
    filer->writeDouble(mParapetDist);
    filer->writeInt16(mJustify);
    filer->writeInt16(mOpLowSide);
    filer->writeInt16(mOpUppSide);
    filer->writeBool(mUseDrawnSize);
    filer->writeDouble(mWidth);
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaDbRoofWindow::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = QelDbGeo::dwgInFields(filer); es != Korv::eOk) return es;
    short framework = 0, version = 0;
    if (Korv::ErrorStatus es = zr::readVersions(filer, this, framework, version, kVersion); es != Korv::eOk)
        return es;
    // Read into a copy first: a damaged record leaves the object as it was.
    ZevaDbRoofWindow read;
    filer->readBool(&read.mFree);
    filer->readBool(&read.mFromParapet);
    filer->readDouble(&read.mHeadDist);
    filer->readDouble(&read.mParapetDist);
    filer->readInt16(&read.mJustify);
    filer->readInt16(&read.mOpLowSide);
    filer->readInt16(&read.mOpUppSide);
    filer->readBool(&read.mUseDrawnSize);
    filer->readDouble(&read.mWidth);
    if (Korv::ErrorStatus es = filer->filerStatus(); es != Korv::eOk) return es;
    mFree = read.mFree;
    mFromParapet = read.mFromParapet;
    mHeadDist = read.mHeadDist;
    mParapetDist = read.mParapetDist;
    mJustify = read.mJustify;
    mOpLowSide = read.mOpLowSide;
    mOpUppSide = read.mOpUppSide;
    mUseDrawnSize = read.mUseDrawnSize;
    mWidth = read.mWidth;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbRoofWindow::dxfInFields(KvDbDxfFiler* filer) {
    return zeva::dxfInThroughBase(filer, [&] { return QelDbGeo::dxfInFields(filer); });
}

Korv::ErrorStatus ZevaDbRoofWindow::dxfOutFields(KvDbDxfFiler* filer) const {
    return zeva::dxfOutThroughBase(filer, [&] { return QelDbGeo::dxfOutFields(filer); });
}
