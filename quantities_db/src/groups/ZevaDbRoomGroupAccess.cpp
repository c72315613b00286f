// Field access of room groups: getters need the group open for read, setters
// open for write.
#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "ZevaQuantitiesDb/ZevaQntDataFields.h"

ZQ_OBJECT_FIELD(ZevaDbRoomGroup, double, globalReduction, setGlobalReduction, mGlobalReduction)
ZQ_OBJECT_FIELD(ZevaDbRoomGroup, bool, isGlobalReduction, setIsGlobalReduction, mIsGlobalReduction)
ZQ_OBJECT_FIELD(ZevaDbRoomGroup, const QzArray<JnDbAreaRoomGroupData::SubRoom>&, subRooms, setSubRooms, mSubRooms)
ZQ_OBJECT_FIELD(ZevaDbRoomGroup, const KvGePoint2d&, startPoint, setStartPoint, mStartPoint)
ZQ_OBJECT_FIELD(ZevaDbRoomGroup, double, area, setArea, mArea)
ZQ_OBJECT_FIELD(ZevaDbRoomGroup, double, livingArea, setLivingArea, mLivingArea)
ZQ_OBJECT_FIELD(ZevaDbRoomGroup, double, unfinishedArea, setUnfinishedArea, mUnfinishedArea)
ZQ_OBJECT_FIELD(ZevaDbRoomGroup, double, perimeter, setPerimeter, mPerimeter)
ZQ_OBJECT_FIELD(ZevaDbRoomGroup, const KvDbHandle&, acceptDragFrom, setAcceptDragFrom, mAcceptDragFrom)
ZQ_OBJECT_FIELD(ZevaDbRoomGroup, const KvDbObjectId&, getTempId, setTempId, mTempId)
ZQ_OBJECT_FIELD(ZevaDbRoomGroup, const KvDbObjectId&, getTempXRefId, setTempXRefId, mTempXRefId)
ZQ_OBJECT_FIELD(ZevaDbRoomGroup, const QzArray<KvDbHandle>&, getTempRefPath, setTempRefPath, mTempRefPath)
ZQ_OBJECT_FIELD(ZevaDbRoomGroup, double, defRotation, setDefRotation, mDefRotation)

unsigned short ZevaDbRoomGroup::parents() const {
    assertReadEnabled();
    return mParents;
}

void ZevaDbRoomGroup::incrementParents() {
    assertWriteEnabled(true, true);
    ++mParents;
}

void ZevaDbRoomGroup::decrementParents() {
    assertWriteEnabled(true, true);
    if (mParents > 0) --mParents;
}

Korv::ErrorStatus ZevaDbRoomGroup::setLevel(const wchar_t* level) {
    assertWriteEnabled();
    mLevel.clear(); // the own story is looked up without the old text
    mLevel = JnDbAreaStoryManager::instance().levelOrOwnStory(this, level);
    return Korv::eOk;
}

const wchar_t* ZevaDbRoomGroup::getLayerKey(QelRmCString& key) const {
    key = L"ROOMGROUP";
    return key.GetString();
}
