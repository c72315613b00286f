/// \file The drawing-wide area switches of the global areas record, the
/// alignment of free attributes with a style, and the name ordering.
#include <algorithm>
#include <cwctype>
#include <vector>

#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "ZevaQuantitiesDb/ZevaDbDispField.h"
#include "ZevaQuantitiesDb/ZevaDbGlobalAreasRecord.h"
#include "ZevaQuantitiesDb/ZevaQntSupport.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbHostApplicationServices.h"

Korv::ErrorStatus JnDbAreaRoomDataManagerImp::openGlobalAreasRecord(ZevaDbGlobalAreasRecord*& record,
                                                                    KvDb::OpenMode mode) {
    record = nullptr;
    return zq::openGlobalAreasRecord(record, mode);
}

namespace {
// Opens the record for read and copies one switch; `value` stays as it was on failure.
Korv::ErrorStatus readSwitch(bool& value, bool (ZevaDbGlobalAreasRecord::*get)() const) {
    ZevaDbGlobalAreasRecord* record = nullptr;
    const Korv::ErrorStatus es = JnDbAreaRoomDataManagerImp::openGlobalAreasRecord(record, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    value = (record->*get)();
    record->close();
    return Korv::eOk;
}

Korv::ErrorStatus toggleSwitch(bool (ZevaDbGlobalAreasRecord::*get)() const,
                               void (ZevaDbGlobalAreasRecord::*set)(bool)) {
    ZevaDbGlobalAreasRecord* record = nullptr;
    const Korv::ErrorStatus es = JnDbAreaRoomDataManagerImp::openGlobalAreasRecord(record, KvDb::kForWrite);
    if (es != Korv::eOk) return es;
    (record->*set)(!(record->*get)());
    record->close();
    return Korv::eOk;
}
} // namespace

Korv::ErrorStatus JnDbAreaRoomDataManagerImp::getRoomHatching(bool& value) {
    return readSwitch(value, &ZevaDbGlobalAreasRecord::roomHatching);
}
Korv::ErrorStatus JnDbAreaRoomDataManagerImp::getAreasDissection(bool& value) {
    value = false;
    return readSwitch(value, &ZevaDbGlobalAreasRecord::areasDissection);
}
Korv::ErrorStatus JnDbAreaRoomDataManagerImp::getRoomAutoUpdate(bool& value) {
    return readSwitch(value, &ZevaDbGlobalAreasRecord::roomAutoUpdate);
}
Korv::ErrorStatus JnDbAreaRoomDataManagerImp::getAutomaticStamp(bool& value) {
    return readSwitch(value, &ZevaDbGlobalAreasRecord::automaticStamp);
}
Korv::ErrorStatus JnDbAreaRoomDataManagerImp::toggleRoomHatching() {
    return toggleSwitch(&ZevaDbGlobalAreasRecord::roomHatching, &ZevaDbGlobalAreasRecord::setRoomHatching);
}
Korv::ErrorStatus JnDbAreaRoomDataManagerImp::toggleAreasDissection() {
    return toggleSwitch(&ZevaDbGlobalAreasRecord::areasDissection, &ZevaDbGlobalAreasRecord::setAreasDissection);
}

Korv::ErrorStatus JnDbAreaRoomDataManagerImp::setAutomaticStamp(bool value) {
    ZevaDbGlobalAreasRecord* record = nullptr;
    Korv::ErrorStatus es = openGlobalAreasRecord(record, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    if (record->automaticStamp() != value) {
        es = record->upgradeOpen();
        if (es == Korv::eOk) record->setAutomaticStamp(value);
    }
    record->close();
    return es;
}

Korv::ErrorStatus JnDbAreaRoomDataManagerImp::setRoomAutoUpdate(bool value) {
    ZevaDbGlobalAreasRecord* record = nullptr;
    Korv::ErrorStatus es = openGlobalAreasRecord(record, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    if (record->roomAutoUpdate() == value) {
        record->close();
        return Korv::eOk;
    }
    es = record->upgradeOpen();
    if (es != Korv::eOk) {
        record->close();
        return es;
    }
    record->setRoomAutoUpdate(value);
    record->close();
    ZevaDbAppQuantities::changeRoomRelations(kvdbHostApplicationServices()->workingDatabase(), value);
    return Korv::eOk;
}

void JnDbAreaRoomDataManagerImp::setFieldLayerVisibility(bool value) {
    ZevaDbDispField::setGlobalLayerVisibility(value);
}

void JnDbAreaRoomDataManagerImp::mergeFreeAttributes(QzArray<JnDbAreaRoomData::FreeAttr>& target,
                                                     const QzArray<JnDbAreaRoomData::FreeAttr>& style) {
    std::vector<bool> used(static_cast<size_t>(static_cast<int>(style.GetSize())), false);
    QzArray<JnDbAreaRoomData::FreeAttr> merged;
    for (int i = 0; i < static_cast<int>(target.GetSize()); ++i) {
        JnDbAreaRoomData::FreeAttr t = target[i];
        if (t.kind != JnDbAreaRoomData::FreeAttr::kOwn) {
            int match = -1;
            for (int j = 0; j < static_cast<int>(style.GetSize()) && match < 0; ++j)
                if (!used[static_cast<size_t>(j)] && style[j].index == t.index) match = j;
            if (match < 0) continue;
            used[static_cast<size_t>(match)] = true;
            t.kind = style[match].kind;
            t.name = style[match].name;
            if (t.kind == JnDbAreaRoomData::FreeAttr::kStyleValue) t.value = style[match].value;
        }
        merged.Add(t);
    }
    for (int j = 0; j < static_cast<int>(style.GetSize()); ++j)
        if (!used[static_cast<size_t>(j)]) merged.Add(style[j]);
    target = merged;
}

bool JnDbAreaRoomDataManagerImp::compareNamesNoCase(const CString& a, const CString& b) {
    const std::wstring x = a.GetString(), y = b.GetString();
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](wchar_t l, wchar_t r) {
        return std::towlower(static_cast<wint_t>(l)) < std::towlower(static_cast<wint_t>(r));
    });
}
