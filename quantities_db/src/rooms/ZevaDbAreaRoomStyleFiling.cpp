/// \file The area room style's own fields: the extended description and the
/// free attributes its rooms carry, their copy and their DWG filing.
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "core/ZevaQntFilingSupport.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "ZevaQuantitiesDb/ZevaQntFiling.h"
#include "kvdb/KvDbDwgFiler.h"

namespace {
constexpr short kStyleVersion = 4;
} // namespace

ZevaDbAreaRoomStyle::ZevaDbAreaRoomStyle() = default;
ZevaDbAreaRoomStyle::~ZevaDbAreaRoomStyle() = default;

Korv::ErrorStatus ZevaDbAreaRoomStyle::copyFrom(const KvRxObject* other) {
    assertWriteEnabled();
    const auto* style = ZevaDbAreaRoomStyle::cast(other);
    if (database() == nullptr || (style != nullptr && style->database() == database()))
        (void)QelDbDictRecord::copyFrom(other);
    if (style == nullptr) return Korv::eBadInput;
    mExtDescription = style->mExtDescription;
    mFreeAttributes = style->mFreeAttributes;
    return Korv::eOk;
}

namespace zq {
Korv::ErrorStatus writeAreaStyleFields(KvDbDwgFiler* filer, const QelRmCString& description,
                                       const QzArray<JnDbAreaRoomData::FreeAttr>& attributes) {
    if (Korv::ErrorStatus es = zq::writeVersions(filer, kStyleVersion); es != Korv::eOk) return es;
    filer->writeString(description.GetString());
    if (Korv::ErrorStatus es = zq::writeCount16(filer, static_cast<size_t>(attributes.GetSize())); es != Korv::eOk)
        return es;
    for (INT_PTR i = 0; i < attributes.GetSize(); ++i) {
        const JnDbAreaRoomData::FreeAttr& a = attributes[i];
        filer->writeString(a.name.GetString());
        filer->writeString(a.value.GetString());
        filer->writeUInt16(static_cast<Korv::UInt16>(a.index));
        filer->writeUInt8(static_cast<Korv::UInt8>(a.kind));
    }
    return filer->filerStatus();
}

Korv::ErrorStatus readAreaStyleFields(KvDbDwgFiler* filer, KvDbDatabase* db, QelRmCString& descriptionOut,
                                      QzArray<JnDbAreaRoomData::FreeAttr>& attributesOut) {
    short framework = 0, v = 0;
    if (Korv::ErrorStatus es = zq::readVersions(filer, framework, v, kStyleVersion); es != Korv::eOk) return es;
    ZevaDbVarsAreasQuantities::migrateVars(db);
    // Read into copies: a damaged record changes nothing.
    const QelRmCString description = zq::readRmText(filer);
    QzArray<JnDbAreaRoomData::FreeAttr> attributes = attributesOut;
    if (v >= 2) {
        attributes.RemoveAll();
        unsigned n = 0;
        if (Korv::ErrorStatus es = zq::readCount16(filer, n, 2); es != Korv::eOk) return es;
        for (unsigned i = 0; i < n; ++i) {
            JnDbAreaRoomData::FreeAttr a;
            a.kind = JnDbAreaRoomData::FreeAttr::kStyleValue;
            a.name = zq::readRmText(filer);
            a.value = zq::readRmText(filer);
            if (v >= 3) {
                Korv::UInt16 index = 0;
                filer->readUInt16(&index);
                a.index = index;
            }
            if (v >= 4) {
                Korv::UInt8 kind = 0;
                filer->readUInt8(&kind);
                a.kind = kind;
            }
            if (Korv::ErrorStatus es = filer->filerStatus(); es != Korv::eOk) return es;
            attributes.Add(a);
        }
    }
    if (Korv::ErrorStatus es = filer->filerStatus(); es != Korv::eOk) return es;
    descriptionOut = description;
    attributesOut = attributes;
    return Korv::eOk;
}
} // namespace zq

Korv::ErrorStatus ZevaDbAreaRoomStyle::dwgOutFields(KvDbDwgFiler* filer) const {
    assertReadEnabled();
    if (Korv::ErrorStatus es = QelDbDictRecord::dwgOutFields(filer); es != Korv::eOk) return es;
    return zq::writeAreaStyleFields(filer, mExtDescription, mFreeAttributes);
}

Korv::ErrorStatus ZevaDbAreaRoomStyle::dwgInFields(KvDbDwgFiler* filer) {
    assertWriteEnabled();
    if (Korv::ErrorStatus es = QelDbDictRecord::dwgInFields(filer); es != Korv::eOk) return es;
    return zq::readAreaStyleFields(filer, database(), mExtDescription, mFreeAttributes);
}
