/// \file The stored room range: standard contents, copies and filing.
#include <string>

#include "TakeOffByName.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "ZevaQuantitiesDb/ZevaQntFiling.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbDxfFiler.h"
#include "qelbase/QelFilingScope.h"

namespace {
constexpr unsigned short kAllGroups = 0x3F;
// Room ranges of record version 1 kept the sixth group's bit the other way round.
constexpr unsigned short kInvertedInVersion1 = 0x20;
} // namespace

void ZevaDbRoomRange::setToStandard(KvDbDatabase*) {
    assertWriteEnabled();
    // Every group retained; the upper bits stay as they are.
    mRange = static_cast<unsigned short>(mRange | kAllGroups);
}

Korv::ErrorStatus ZevaDbRoomRange::copyFrom(const KvRxObject* other) {
    assertWriteEnabled();
    const auto* record = QelDbDictRecord::cast(other);
    if (record != nullptr && (database() == nullptr || database() == record->database()))
        if (Korv::ErrorStatus es = setDescription(record->description().c_str()); es != Korv::eOk) return es;
    const ZevaDbRoomRange* o = ZevaDbRoomRange::cast(other);
    if (o == nullptr) return Korv::eBadInput;
    mRange = o->mRange;
    return Korv::eOk;
}

void ZevaDbRoomRange::displayName(QelRmCString& name) const { name = L"Quantities Room Range"; }

Korv::ErrorStatus ZevaDbRoomRange::open(ZevaDbRoomRange*& out, KvDbObjectId id, KvDb::OpenMode mode, bool openErased) {
    return zq::openAs(out, id, [&](KvDbObject*& o) { return kvdbOpenObject(o, id, mode, openErased); });
}

Korv::ErrorStatus ZevaDbRoomRange::openTrans(ZevaDbRoomRange*& out, KvDbObjectId id, KvDb::OpenMode mode,
                                             bool openErased) {
    return zq::openTransAs(out, id, mode, openErased);
}

Korv::ErrorStatus ZevaDbRoomRange::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = QelDbDictRecord::dwgOutFields(filer); es != Korv::eOk) return es;
    (void)zq::writeVersions(filer, kVersion);
    filer->writeUInt16(mRange);
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaDbRoomRange::dwgInFields(KvDbDwgFiler* filer) {
    Korv::ErrorStatus es = Korv::eOk;
    QelFilingScope scope(filer, this, desc(), es);
    es = QelDbDictRecord::dwgInFields(filer);
    if (es == Korv::eOk) es = readFields(filer);
    return es;
}

Korv::ErrorStatus ZevaDbRoomRange::readFields(KvDbDwgFiler* filer) {
    short version = 0;
    if (Korv::ErrorStatus es = zq::takeoff::readRangeHead(this, filer, kVersion, version); es != Korv::eOk) return es;
    Korv::UInt16 value = 0;
    if (Korv::ErrorStatus es = filer->readUInt16(&value); es != Korv::eOk) return es;
    if (version == 1) value = static_cast<Korv::UInt16>(value ^ kInvertedInVersion1);
    mRange = value;
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaDbRoomRange::dxfOutFields(KvDbDxfFiler* filer) const { return dxfOutRecordFields(filer); }
Korv::ErrorStatus ZevaDbRoomRange::dxfInFields(KvDbDxfFiler* filer) { return dxfInRecordFields(filer); }
