/// \file Construction, opening and field access of area rooms.
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"


#include "ZevaBaseDb/QzDbProfileUtils.h"
#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "ZevaQuantitiesDb/ZevaQntFiling.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbTransactionManager.h"
#include "qelbase/QelResMgr.h"

#define ZQ_ROOM_REF(TYPE, GETTER, SETTER, MEMBER)                                                                      \
    const TYPE& ZevaDbAreaRoom::GETTER() const {                                                                       \
        assertReadEnabled();                                                                                           \
        return MEMBER;                                                                                                 \
    }                                                                                                                  \
    void ZevaDbAreaRoom::SETTER(const TYPE& v) {                                                                       \
        assertWriteEnabled();                                                                                          \
        MEMBER = v;                                                                                                    \
    }
#define ZQ_ROOM_VALUE(TYPE, GETTER, SETTER, MEMBER)                                                                    \
    TYPE ZevaDbAreaRoom::GETTER() const {                                                                              \
        assertReadEnabled();                                                                                           \
        return MEMBER;                                                                                                 \
    }                                                                                                                  \
    void ZevaDbAreaRoom::SETTER(TYPE v) {                                                                              \
        assertWriteEnabled();                                                                                          \
        MEMBER = v;                                                                                                    \
    }

// A list handed out as a copy into the caller's array.
#define ZQ_ROOM_COPY(TYPE, GETTER, SETTER, MEMBER)                                                                     \
    TYPE& ZevaDbAreaRoom::GETTER(TYPE& out) const {                                                                    \
        assertReadEnabled();                                                                                           \
        out = MEMBER;                                                                                                  \
        return out;                                                                                                    \
    }                                                                                                                  \
    void ZevaDbAreaRoom::SETTER(const TYPE& v) {                                                                       \
        assertWriteEnabled();                                                                                          \
        MEMBER = v;                                                                                                    \
    }

int ZevaDbAreaRoom::recalculations = 0;
int ZevaDbAreaRoom::recalculationsInTransaction = 0;
bool ZevaDbAreaRoom::throwOnNextUpdate = false;

ZevaDbAreaRoom::ZevaDbAreaRoom() {
    mF.collectionType = static_cast<CollectionType>(ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType());
}

ZevaDbAreaRoom::~ZevaDbAreaRoom() = default;

Korv::ErrorStatus ZevaDbAreaRoom::open(ZevaDbAreaRoom*& room, const KvDbObjectId& id, KvDb::OpenMode mode,
                                       bool openErased) {
    return zq::openAs(room, id, [&](KvDbObject*& obj) { return kvdbOpenObject(obj, id, mode, openErased); });
}

Korv::ErrorStatus ZevaDbAreaRoom::openTrans(ZevaDbAreaRoom*& room, const KvDbObjectId& id, KvDb::OpenMode mode,
                                            bool openErased) {
    return zq::openTransAs(room, id, mode, openErased);
}

ZQ_ROOM_REF(QelRmCString, roomNumber, setRoomNumber, mF.roomNumber)
ZQ_ROOM_REF(QelRmCString, description, setDescription, mF.description)
ZQ_ROOM_REF(QelRmCString, roomType, setRoomType, mF.roomType)
ZQ_ROOM_REF(QelRmCString, detailedUsage, setDetailedUsage, mF.detailedUsage)
ZQ_ROOM_REF(QelRmCString, floorFinish, setFloorFinish, mF.floorFinish)
ZQ_ROOM_REF(QelRmCString, tluf, setTLUF, mF.tluf)
ZQ_ROOM_REF(QelRmCString, tlff, setTLFF, mF.tlff)
ZQ_ROOM_REF(QzArray<JnDbAreaRoomData::FreeAttr>, freeAttributes, setFreeAttributes, mF.freeAttributes)
ZQ_ROOM_REF(KvGePoint2d, startPoint, setStartPoint, mF.startPoint)
ZQ_ROOM_REF(KvGePoint2d, insertPoint, setInsertPoint, mF.insertPoint)
ZQ_ROOM_REF(KvGeVector2d, positionOffset, setPositionOffset, mF.positionOffset)
ZQ_ROOM_REF(QelRmCString, creationLevel, setCreationLevel, mF.creationLevel)
ZQ_ROOM_REF(KvDbObjectId, creationLevelId, setCreationLevelId, mF.creationLevelId)
ZQ_ROOM_REF(QelRmCString, mainAreaName, setMainAreaName, mF.mainAreaName)
ZQ_ROOM_REF(QelRmCString, surfMaterialStyle, setSurfMaterialStyle, mF.surfMaterialStyle)
ZQ_ROOM_REF(QzArray<KvArray<KvGePoint3d>>, disPosArray, setDisPosArray, mF.disPos)
ZQ_ROOM_REF(QzArray<KvArray<KvGePoint2d>>, disStartArray, setDisStartArray, mF.disStart)
ZQ_ROOM_REF(QzArray<KvArray<KvGePoint2d>>, disEndArray, setDisEndArray, mF.disEnd)
ZQ_ROOM_REF(QzArray<QzArray<KvGeMatrix3d>>, disLabelMatArray, setDisLabelMatArray, mF.disLabelMat)
ZQ_ROOM_REF(QzArray<QzArray<KvGeMatrix3d>>, disLabelRotArray, setDisLabelRotArray, mF.disLabelRot)
ZQ_ROOM_REF(QzArray<KvArray<KvGePoint3d>>, disRPosArray, setDisRPosArray, mF.disRPos)
#undef ZQ_ROOM_REF

KvGePoint2d ZevaDbAreaRoom::referencePointOf(const QelGeProfile& outline) {
    KvGePoint2d centre;
    return QzDbProfileUtils::centerPoint(outline, centre) ? centre : outline.startPoint();
}

void ZevaDbAreaRoom::followOutline(const QelGeProfile& before) {
    const KvGePoint2d now = referencePointOf(profile());
    if (before.isEmpty()) {
        setStartPoint(now);
        return;
    }
    const KvGePoint2d was = referencePointOf(before);
    setStartPoint(startPoint().isEqualTo(was) ? now : startPoint() + (now - was));
}
ZQ_ROOM_VALUE(unsigned short, accountability, setAccountability, mF.accountability)
ZQ_ROOM_VALUE(wchar_t, sector, setSector, mF.sector)
ZQ_ROOM_VALUE(bool, isFixedReduction, setIsFixedReduction, mF.isFixedReduction)
ZQ_ROOM_VALUE(double, propReduction, setPropReduction, mF.propReduction)
ZQ_ROOM_VALUE(double, fixedReduction, setFixedReduction, mF.fixedReduction)
ZQ_ROOM_VALUE(bool, isGlobalFixedReduction, setIsGlobalFixedReduction, mF.isGlobalFixedReduction)
ZQ_ROOM_VALUE(bool, skipColumns, setSkipColumns, mF.skipColumns)
ZQ_ROOM_VALUE(bool, getIsAutomatic, setIsAutomatic, mF.isAutomatic)
ZQ_ROOM_VALUE(bool, considerBoundSpaces, setConsiderBoundSpaces, mF.considerBoundSpaces)
ZQ_ROOM_VALUE(double, creationElevation, setCreationElevation, mF.creationElevation)
ZQ_ROOM_VALUE(ZevaDbAreaRoom::HeightLimit, height, setHeight, mF.height)
ZQ_ROOM_VALUE(double, defRotation, setDefRotation, mF.defRotation)
ZQ_ROOM_VALUE(ZevaDbAreaRoom::CollectionType, collectionType, setCollectionType, mF.collectionType)
ZQ_ROOM_VALUE(ZevaDbAreaRoom::RefurbishClassification, refurbishClassification, setRefurbishClassification,
              mF.refurbishClassification)
#undef ZQ_ROOM_VALUE

QzArray<double> ZevaDbAreaRoom::fixedReductionByEdgesArray() const {
    assertReadEnabled();
    return mF.fixedReductionByEdges;
}

void ZevaDbAreaRoom::setFixedReductionByEdgesArray(const QzArray<double>& v) {
    assertWriteEnabled();
    mF.fixedReductionByEdges = v;
}

bool ZevaDbAreaRoom::isDirty() const {
    assertReadEnabled();
    return mF.isDirty;
}

const QelRmCString& ZevaDbAreaRoom::usageType() const {
    assertReadEnabled();
    return mF.usageType;
}

void ZevaDbAreaRoom::setUsageType(const QelRmCString& v) {
    assertWriteEnabled();
    mLastUsageType = mF.usageType;
    mF.usageType = v;
}

QelRmCString ZevaDbAreaRoom::lastUsageType() const {
    assertReadEnabled();
    QelRmCString previous = mLastUsageType;
    mLastUsageType = mF.usageType;
    return previous;
}

const QelRmCString& ZevaDbAreaRoom::NFADivision() const {
    assertReadEnabled();
    return mF.NFADivision;
}

void ZevaDbAreaRoom::setNFADivision(const QelRmCString& v) {
    assertWriteEnabled();
    mLastNFADivision = mF.NFADivision;
    mF.NFADivision = v;
}

QelRmCString ZevaDbAreaRoom::lastNFADivision() const {
    assertReadEnabled();
    QelRmCString previous = mLastNFADivision;
    mLastNFADivision = mF.NFADivision;
    return previous;
}

Korv::ErrorStatus ZevaDbAreaRoom::setLevel(const wchar_t* level) {
    assertWriteEnabled();
    mF.level.clear(); // the own story is looked up without the old text
    mF.level = JnDbAreaStoryManager::instance().levelOrOwnStory(this, level);
    return Korv::eOk;
}

const QelGeProfile& ZevaDbAreaRoom::profile() const {
    assertReadEnabled();
    return mF.profile;
}

void ZevaDbAreaRoom::getProfile(QelGeProfile& out, bool inWorld) const {
    assertReadEnabled();
    out = mF.profile;
    if (inWorld) out.transformBy(getEcs());
}

const QelGeProfile& ZevaDbAreaRoom::dissectProfile() const {
    assertReadEnabled();
    return mF.dissectProfile;
}

const QzArray<JnDbAreaRoomData::SubAreaData>& ZevaDbAreaRoom::subAreas() const {
    assertReadEnabled();
    return mF.subAreas;
}

const QzArray<bool>& ZevaDbAreaRoom::isMirroredArray() const {
    assertReadEnabled();
    return mIsMirrored;
}

const ZevaDbAreaRoom::RoofCuttingLines& ZevaDbAreaRoom::roofCuttingLines() const {
    assertReadEnabled();
    return mRoofCuttingLines;
}

namespace {
bool validIndex(const QzArray<JnDbAreaRoomData::SubAreaData>& subs, int index) {
    return index >= 0 && index < subs.GetSize();
}
} // namespace

void ZevaDbAreaRoom::setSubAreaIdsAt(const KvArray<KvDbObjectId>& ids, int index) {
    if (!validIndex(mF.subAreas, index)) return;
    assertWriteEnabled();
    mF.subAreas[index].ids = ids;
}

void ZevaDbAreaRoom::setSubAreaXRefIdsAt(const KvArray<KvDbObjectId>& ids, int index) {
    if (!validIndex(mF.subAreas, index)) return;
    assertWriteEnabled();
    mF.subAreas[index].xRefIds = ids;
}

void ZevaDbAreaRoom::setSubAreaInsPointAt(const KvGePoint2d& point, int index) {
    if (!validIndex(mF.subAreas, index)) return;
    assertWriteEnabled();
    mF.subAreas[index].insPoint = point;
}

void ZevaDbAreaRoom::setPositionOffsetAt(int index, const KvGeVector2d& offset) {
    if (!validIndex(mF.subAreas, index)) return;
    assertWriteEnabled();
    mF.subAreas[index].positionOffset = offset;
}

KvArray<KvDbObjectId>& ZevaDbAreaRoom::getRoomWalls(KvArray<KvDbObjectId>& out) const {
    assertReadEnabled();
    out = mF.walls;
    return out;
}

QzArray<QzDbObjectId>& ZevaDbAreaRoom::getRoomWalls(QzArray<QzDbObjectId>& out) const {
    assertReadEnabled();
    out.RemoveAll();
    for (int i = 0; i < mF.walls.length(); ++i) {
        const KvDbHandle handle = i < mF.wallXRefHandles.GetSize() ? mF.wallXRefHandles[i] : KvDbHandle();
        const QzArray<KvDbHandle> path = i < mF.wallPaths.GetSize() ? mF.wallPaths[i] : QzArray<KvDbHandle>();
        out.Add(QzDbObjectId(mF.walls[i], handle, path));
    }
    return out;
}

void ZevaDbAreaRoom::setRoomWalls(const KvArray<KvDbObjectId>& walls, const QzArray<KvDbHandle>& xrefHandles,
                                  const QzArray<QzArray<KvDbHandle>>& paths) {
    assertWriteEnabled();
    mF.walls = walls;
    mF.wallXRefHandles = xrefHandles;
    mF.wallPaths = paths;
}

const QzArray<KvDbHandle>& ZevaDbAreaRoom::getRoomWallsHandles() const {
    assertReadEnabled();
    return mF.wallHandles;
}

QzArray<KvDbHandle>& ZevaDbAreaRoom::getRoomWallsHandles(QzArray<KvDbHandle>& out) const {
    out = getRoomWallsHandles();
    return out;
}

void ZevaDbAreaRoom::setRoomWallsHandles() {
    assertWriteEnabled();
    mF.wallHandles.RemoveAll();
    for (int i = 0; i < mF.walls.length(); ++i) mF.wallHandles.Add(mF.walls[i].handle());
}

ZQ_ROOM_COPY(KvArray<KvDbObjectId>, getWallsXRefs, setWallsXRefs, mF.wallXRefs)
ZQ_ROOM_COPY(QzArray<KvDbHandle>, getWallsXRefHandles, setWallsXRefHandles, mF.wallXRefHandles)
ZQ_ROOM_COPY(QzArray<QzArray<KvDbHandle>>, getWallsRefPathArray, setWallsRefPathArray, mF.wallPaths)
#undef ZQ_ROOM_COPY

KvDbObjectId ZevaDbAreaRoom::styleId() const {
    assertReadEnabled();
    if (!mF.styleId.isNull() && mF.styleId.isValid() && !mF.styleId.isErased()) return mF.styleId;
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    return db != nullptr ? ZevaDictAreaRoomStyle::getStandardStyle(db) : KvDbObjectId();
}

Korv::ErrorStatus ZevaDbAreaRoom::setStyleId(const KvDbObjectId& id) {
    if (id.isNull()) return Korv::eNullId;
    if (id == mF.styleId) return Korv::eOk;
    KvDbObject* obj = nullptr;
    if (kvdbOpenObject(obj, id, KvDb::kForRead) != Korv::eOk) return Korv::eNotInDatabase;
    const bool isStyle = ZevaDbAreaRoomStyle::cast(obj) != nullptr;
    obj->close();
    if (!isStyle) return Korv::eNotInDatabase;
    assertWriteEnabled();
    mF.styleId = id;
    return Korv::eOk;
}

const wchar_t* ZevaDbAreaRoom::getLayerKey(QelRmCString& key) const {
    key = L"ROOM";
    return key.GetString();
}

bool ZevaDbAreaRoom::layerKey(std::wstring& key) const {
    QelRmCString text;
    key = getLayerKey(text);
    return true;
}

std::wstring ZevaDbAreaRoom::displayName() {
    std::wstring text;
    if (!QelResMgr::loadString(ZevaDbAppQuantities::moduleNameText(), 8069, text)) text.clear();
    return text;
}

Korv::ErrorStatus ZevaDbAreaRoom::copyFrom(const KvRxObject* other) {
    // The base copy files the whole object across; what the room keeps of its
    // own is saved first and put back after it.
    const bool keepSkipColumns = mF.skipColumns;
    const QzArray<bool> keepMirrored = mIsMirrored;
    const RoofCuttingLines keepRoofLines = mRoofCuttingLines;
    const QelRmCString keepLastUsage = mLastUsageType, keepLastDivision = mLastNFADivision;
    const Korv::ErrorStatus es = QelDbGeo::copyFrom(other);
    const ZevaDbAreaRoom* source = cast(other);
    if (source == nullptr) return Korv::eBadInput;
    if (es != Korv::eOk) return es;
    assertWriteEnabled();
    mF = source->mF;
    mF.skipColumns = keepSkipColumns;
    mIsMirrored = keepMirrored;
    mRoofCuttingLines = keepRoofLines;
    mLastUsageType = keepLastUsage;
    mLastNFADivision = keepLastDivision;
    return Korv::eOk;
}
