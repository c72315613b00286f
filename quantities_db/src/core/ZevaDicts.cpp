/// \file The module's style and record dictionaries.
#include "ZevaQuantitiesDb/ZevaDicts.h"

#include "ZevaQuantitiesDb/ZevaQntClasses.h"

namespace {
template <class Dict>
KvDbObjectId standardEntryOf(KvDbDatabase* db) {
    Dict dict(db);
    if (dict.openDictionary(false, false) != Korv::eOk) return KvDbObjectId();
    return dict.standardEntryId();
}
} // namespace

#define ZQ_DICT_DEFINE(CLASS_NAME, KEY, RECORD_CLASS_DESC, GETTER)                                                     \
    ZQ_DEFINE_NOCTOR(CLASS_NAME, L"QelDict")                                                                           \
    const wchar_t* CLASS_NAME::dictionaryKey() { return KEY; }                                                         \
    CLASS_NAME::CLASS_NAME(KvDbDatabase* db) : QelDict(KEY, RECORD_CLASS_DESC, RECORD_CLASS_DESC, true, db) {}         \
    CLASS_NAME::~CLASS_NAME() = default;                                                                               \
    KvDbObjectId CLASS_NAME::GETTER(KvDbDatabase* db) { return standardEntryOf<CLASS_NAME>(db); }

#define ZQ_DICT_DEFINE_HOOK(CLASS_NAME)                                                                                \
    Korv::ErrorStatus CLASS_NAME::ensureStandardEntries(KvDbDictionary* dict) {                                        \
        return QelDict::ensureStandardEntries(dict);                                                                   \
    }

ZQ_DICT_DEFINE(ZevaDictAreaRoomStyle, L"QZ_AREA_ROOM_STYLES", ZevaDbAreaRoomStyle::desc(), getStandardStyle)
ZQ_DICT_DEFINE_HOOK(ZevaDictAreaRoomStyle)
ZQ_DICT_DEFINE(ZevaDictAreaRoomGroupStyle, L"QZ_AREA_ROOM_GROUP_STYLES", ZevaDbAreaRoomGroupStyle::desc(),
               getStandardStyle)
ZQ_DICT_DEFINE_HOOK(ZevaDictAreaRoomGroupStyle)
ZQ_DICT_DEFINE(ZevaDictAreaFloorStyle, L"QZ_AREA_FLOOR_STYLES", ZevaDbAreaFloorStyle::desc(), getStandardStyle)
ZQ_DICT_DEFINE_HOOK(ZevaDictAreaFloorStyle)
ZQ_DICT_DEFINE(ZevaDictAreaRoom, L"QZ_AREAROOM", QelDbDictRecord::desc(), getStandardRecord)
ZQ_DICT_DEFINE(ZevaDictQntBpCalculation, L"QZ_QUANTITIES_BP_CALCULATION", ZevaDbQntBpCalculation::desc(),
               getStandardStyle)
ZQ_DICT_DEFINE(ZevaDictBuildPartsRange, L"QZ_QUANTITIES_BUILD_PARTS_RANGE", ZevaDbBuildPartsRange::desc(),
               getStandardStyle)
ZQ_DICT_DEFINE(ZevaDictRoomCalculation, L"QZ_QUANTITIES_ROOM_CALCULATION", ZevaDbQntRoomCalculation::desc(),
               getStandardStyle)
ZQ_DICT_DEFINE(ZevaDictRoomRange, L"QZ_QUANTITIES_ROOM_RANGE", ZevaDbRoomRange::desc(), getStandardStyle)
// The standard room range retains every group: a calculation that falls back to it
// measures all the room's surfaces.
Korv::ErrorStatus ZevaDictRoomRange::initStandardEntry(QelDbDictRecord* record) {
    if (ZevaDbRoomRange* range = ZevaDbRoomRange::cast(record)) range->setToStandard(database());
    return Korv::eOk;
}
ZQ_DICT_DEFINE(ZevaDictSelection, L"QZ_QUANTITIES_SELECTION", ZevaDbSelection::desc(), getStandardStyle)
#undef ZQ_DICT_DEFINE
#undef ZQ_DICT_DEFINE_HOOK
