/// \file The roof window: run-time class, construction, filing of its fields and the block of
/// the host windows it wraps.
#include "ZevaRoofDb/ZevaDbRoofWindow.h"

#include <memory>
#include <string>

#include "ZevaRoofDb/ZevaDbVarsRoof.h"
#include "core/ZevaRoofShellFiling.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"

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

namespace {
// A new anonymous block of the drawing ("*U" and the first free number).
Korv::ErrorStatus addAnonymousBlock(KvDbDatabase* db, KvDbObjectId& id) {
    KvDbBlockTable* table = nullptr;
    if (Korv::ErrorStatus es = db->getBlockTable(table, KvDb::kForWrite); es != Korv::eOk) return es;
    std::wstring name;
    for (int n = 0;; ++n) {
        name = L"*U" + std::to_wstring(n);
        if (!table->has(name.c_str())) break;
    }
    auto block = std::make_unique<KvDbBlockTableRecord>();
    Korv::ErrorStatus es = block->setName(name.c_str());
    if (es == Korv::eOk) es = table->add(id, block.get());
    if (es == Korv::eOk) block.release()->close();
    table->close();
    return es;
}
} // namespace

Korv::ErrorStatus ZevaDbRoofWindow::hostWindowBlock(KvDbDatabase* db, KvDbObjectId& blockId) {
    blockId = KvDbObjectId();
    if (db == nullptr && kvdbHostApplicationServices() != nullptr)
        db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return Korv::eBadInput;
    ZevaDbVarsRoof* vars = ZevaDbVarsRoof::get(KvDb::kForRead, db);
    if (vars == nullptr) return Korv::eBadInput;
    const KvDbObjectId kept = vars->rwBlockId();
    vars->close();
    KvDbBlockTableRecord* block = nullptr;
    if (!kept.isNull() && kvdbOpenObject(block, kept, KvDb::kForRead) == Korv::eOk) {
        block->close();
        blockId = kept;
        return Korv::eOk;
    }
    KvDbObjectId made;
    if (Korv::ErrorStatus es = addAnonymousBlock(db, made); es != Korv::eOk) return es;
    if ((vars = ZevaDbVarsRoof::get(KvDb::kForWrite, db)) == nullptr) return Korv::eBadInput;
    vars->setRwBlockId(made);
    vars->close();
    ZevaDbVarsRoof::migrateToOldVars(db);
    blockId = made;
    return Korv::eOk;
}
