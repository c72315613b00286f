/// \file Reading an area room into a record, the free attributes of rooms and
/// styles, and the drawing's area-room records and global areas entries.
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbAreasGroupingManager.h"
#include "ZevaQuantitiesDb/ZevaDbGlobalAreasRecord.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbHostApplicationServices.h"

namespace {
using FreeAttrs = QzArray<JnDbAreaRoomData::FreeAttr>;

// The style named by `styleId`, open for read: an open failure as it comes,
// 15 when nothing opened.
Korv::ErrorStatus openRoomStyle(const KvDbObjectId& styleId, ZevaDbAreaRoomStyle*& style) {
    style = nullptr;
    KvDbObject* object = nullptr;
    const Korv::ErrorStatus es = kvdbOpenObject(object, styleId, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    style = ZevaDbAreaRoomStyle::cast(object);
    if (style == nullptr) {
        object->close();
        return Korv::eNothingThere;
    }
    return Korv::eOk;
}

Korv::ErrorStatus styleAttributes(JnDbAreaRoomManager& manager, const KvDbObjectId& styleId, FreeAttrs& out) {
    ZevaDbAreaRoomStyle* style = nullptr;
    const Korv::ErrorStatus es = openRoomStyle(styleId, style);
    if (es != Korv::eOk) return es;
    out.RemoveAll();
    JnDbAreaRoomStyleData data;
    if (manager.getStyleData(style, data) == Korv::eOk) out.Append(data.freeAttributes);
    style->close();
    return Korv::eOk;
}
} // namespace

Korv::ErrorStatus JnDbAreaRoomDataManagerImp::getStyleFreeAttributes(const KvDbObject* object, FreeAttrs& attributes) {
    const auto* room = ZevaDbAreaRoom::cast(object);
    if (room == nullptr) return Korv::eBadInput;
    return styleAttributes(*this, room->styleId(), attributes);
}

Korv::ErrorStatus JnDbAreaRoomDataManagerImp::getRoomFreeAttributes(const ZevaDbAreaRoom* room, FreeAttrs& attributes) {
    if (room == nullptr) return Korv::eBadInput;
    attributes.RemoveAll();
    attributes.Append(room->freeAttributes());
    FreeAttrs style;
    const Korv::ErrorStatus es = getStyleFreeAttributes(room, style);
    if (es == Korv::eOk) mergeFreeAttributes(attributes, style);
    return es;
}

Korv::ErrorStatus JnDbAreaRoomDataManagerImp::applyStyleFreeAttributes(JnDbAreaRoomData& data, FreeAttrs& styleList) {
    FreeAttrs style;
    const Korv::ErrorStatus es = styleAttributes(*this, data.styleId(), style);
    if (es != Korv::eOk) return es;
    styleList = style;
    FreeAttrs merged = data.freeAttributes();
    mergeFreeAttributes(merged, style);
    data.setFreeAttributes(merged);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbAreaRoomDataManagerImp::readRoomData(const ZevaDbAreaRoom* room, JnDbAreaRoomData& data) {
    if (room == nullptr) return Korv::eBadInput;
    data.setSkipColumns(room->skipColumns());
    data.setCollectionType(static_cast<JnDbAreaRoomData::CollectionType>(room->collectionType()));
    data.setRoomNo(room->roomNumber().GetString());
    data.setDescription(room->description().GetString());
    data.setRoomType(room->roomType().GetString());
    data.setAccountability(room->accountability());
    data.setSector(room->sector());
    data.setUsageType(room->usageType().GetString());
    data.setDetailedUsage(room->detailedUsage().GetString());
    data.setNFADivision(room->NFADivision().GetString());
    data.setFloorFinish(room->floorFinish().GetString());
    data.setIsFixedReduction(room->isFixedReduction());
    data.setPropReduction(room->propReduction());
    data.setFixedReduction(room->fixedReduction());
    data.setIsGlobalFixedReduction(room->isGlobalFixedReduction());
    data.setFixedReductionByEdgesArray(room->fixedReductionByEdgesArray());
    data.setTLUF(room->tluf().GetString());
    data.setTLFF(room->tlff().GetString());
    data.setMainAreaName(room->mainAreaName().GetString());
    data.setHeight(room->height());
    FreeAttrs attrs;
    const Korv::ErrorStatus result = getRoomFreeAttributes(room, attrs);
    data.setFreeAttributes(attrs);
    data.setArea(room->unfinishedArea());
    data.setLivingArea(room->livingArea());
    QzArray<JnDbAreaRoomData::SubAreaData> subs = room->subAreas();
    for (INT_PTR i = 0; i < subs.GetSize(); ++i) subs[i].isStored = true;
    data.setSubAreas(subs);
    data.setStyleId(room->styleId());
    data.setLayer(room->layer().c_str());
    data.setRotation(room->defRotation());
    data.setMainAreaProfile(room->profile());
    data.setLevel(room->level().c_str());
    data.setSurfMaterialStyle(room->surfMaterialStyle().GetString());
    data.setIsAutomatic(room->getIsAutomatic());
    data.setConsiderBoundSpaces(room->considerBoundSpaces());
    data.resetModifiedFlag();
    calculateRoomData(data);
    const bool din2016 = ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType() == 2;
    const wchar_t sector = data.sector();
    if (din2016 && (sector == L'a' || sector == L'b' || sector == L'c')) data.setSector(L'R');
    else if (!din2016 && (sector == L'R' || sector == L'S')) data.setSector(L'a');
    return result;
}

bool JnDbAreaRoomDataManagerImp::getAreaRoomRecordNames(QzArray<CString>& names) {
    names.RemoveAll();
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return false;
    ZevaDictAreaRoom dict(db);
    if (dict.openDictionary() != Korv::eOk) return false;
    std::vector<std::wstring> list;
    KvDbObjectIdArray ids;
    if (dict.getNameList(list, ids) != Korv::eOk) return false;
    for (const std::wstring& name : list) names.Add(CString(name.c_str()));
    return true;
}

Korv::ErrorStatus JnDbAreaRoomDataManagerImp::addAreaRoomRecord(const CString& name) {
    if (name.IsEmpty()) return Korv::eBadInput;
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return Korv::eNothingThere;
    ZevaDictAreaRoom dict(db);
    if (dict.openDictionary() != Korv::eOk) return Korv::eNotApplicable;
    if (dict.has(name.GetString())) return Korv::eDuplicateKey;
    auto* record = new QelDbDictRecord;
    KvDbObjectId id;
    const Korv::ErrorStatus es = dict.addNewRecord(name.GetString(), record, id);
    if (es != Korv::eOk) delete record;
    return es;
}

Korv::ErrorStatus JnDbAreaRoomDataManagerImp::createGlobalAreasRecord() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return Korv::eNothingThere;
    // The dictionary with its hatching record, then the grouping manager.
    Korv::ErrorStatus es = ZevaDbGlobalAreasRecord::createIn(db);
    if (es != Korv::eOk) return es;
    KvDbDictionary* named = nullptr;
    if ((es = db->getNamedObjectsDictionary(named, KvDb::kForRead)) != Korv::eOk) return es;
    KvDbObjectId areasId;
    es = named->getAt(ZevaDbGlobalAreasRecord::dictionaryKey(), areasId);
    named->close();
    if (es != Korv::eOk) return es;
    KvDbDictionary* areas = nullptr;
    if ((es = kvdbOpenObject(areas, areasId, KvDb::kForWrite)) != Korv::eOk) return es;
    if (!areas->has(L"GROUPING_MANAGER")) {
        auto* grouping = new ZevaDbAreasGroupingManager;
        KvDbObjectId id;
        if ((es = areas->setAt(L"GROUPING_MANAGER", grouping, id)) != Korv::eOk) delete grouping;
        else grouping->close();
    }
    areas->close();
    return es;
}
