/// \file Field access of area rooms.
#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"

#define ZQ_ROOM_REF(TYPE, GETTER, SETTER, MEMBER)                    \
    const TYPE& ZevaDbAreaRoom::GETTER() const {                      \
        assertReadEnabled();                                          \
        return MEMBER;                                                \
    }                                                                 \
    void ZevaDbAreaRoom::SETTER(const TYPE& v) {                      \
        assertWriteEnabled();                                         \
        MEMBER = v;                                                   \
    }
#define ZQ_ROOM_VALUE(TYPE, GETTER, SETTER, MEMBER)                  \
    TYPE ZevaDbAreaRoom::GETTER() const {                             \
        assertReadEnabled();                                          \
        return MEMBER;                                                \
    }                                                                 \
    void ZevaDbAreaRoom::SETTER(TYPE v) {                             \
        assertWriteEnabled();                                         \
        MEMBER = v;                                                   \
    }

ZQ_ROOM_REF(QelRmCString, roomNumber, setRoomNumber, mRoomNumber)
ZQ_ROOM_REF(QelRmCString, description, setDescription, mDescription)
ZQ_ROOM_REF(QelRmCString, roomType, setRoomType, mRoomType)
ZQ_ROOM_REF(QelRmCString, detailedUsage, setDetailedUsage, mDetailedUsage)
ZQ_ROOM_REF(QelRmCString, floorFinish, setFloorFinish, mFloorFinish)
ZQ_ROOM_REF(QelRmCString, tluf, setTLUF, mTLUF)
ZQ_ROOM_REF(QelRmCString, tlff, setTLFF, mTLFF)
ZQ_ROOM_VALUE(unsigned short, accountability, setAccountability, mAccountability)
ZQ_ROOM_VALUE(wchar_t, sector, setSector, mSector)
ZQ_ROOM_VALUE(bool, isFixedReduction, setIsFixedReduction, mIsFixedReduction)
ZQ_ROOM_VALUE(double, propReduction, setPropReduction, mPropReduction)
ZQ_ROOM_VALUE(double, fixedReduction, setFixedReduction, mFixedReduction)
ZQ_ROOM_VALUE(bool, skipColumns, setSkipColumns, mSkipColumns)
ZQ_ROOM_REF(QzArray<JnDbAreaRoomData::FreeAttr>, freeAttributes, setFreeAttributes, mFreeAttributes)

bool ZevaDbAreaRoom::isDirty() const {
    assertReadEnabled();
    return mDirty;
}

const QelRmCString& ZevaDbAreaRoom::usageType() const {
    assertReadEnabled();
    return mUsageType;
}

void ZevaDbAreaRoom::setUsageType(const QelRmCString& v) {
    assertWriteEnabled();
    mLastUsageType = mUsageType;
    mUsageType = v;
}

QelRmCString ZevaDbAreaRoom::lastUsageType() const {
    assertReadEnabled();
    QelRmCString previous = mLastUsageType;
    mLastUsageType = mUsageType;
    return previous;
}

const QelRmCString& ZevaDbAreaRoom::NFADivision() const {
    assertReadEnabled();
    return mNFADivision;
}

void ZevaDbAreaRoom::setNFADivision(const QelRmCString& v) {
    assertWriteEnabled();
    mLastNFADivision = mNFADivision;
    mNFADivision = v;
}

QelRmCString ZevaDbAreaRoom::lastNFADivision() const {
    assertReadEnabled();
    QelRmCString previous = mLastNFADivision;
    mLastNFADivision = mNFADivision;
    return previous;
}

Korv::ErrorStatus ZevaDbAreaRoom::setLevel(const wchar_t* level) {
    assertWriteEnabled();
    mLevel.clear();  // the own story is looked up without the old text
    mLevel = JnDbAreaStoryManager::instance().levelOrOwnStory(this, level);
    return Korv::eOk;
}

KvArray<KvDbObjectId>& ZevaDbAreaRoom::getRoomWalls(KvArray<KvDbObjectId>& out) const {
    assertReadEnabled();
    out = mWalls;
    return out;
}

QzArray<QzDbObjectId>& ZevaDbAreaRoom::getRoomWalls(QzArray<QzDbObjectId>& out) const {
    assertReadEnabled();
    out.RemoveAll();
    for (int i = 0; i < mWalls.length(); ++i) {
        const KvDbHandle handle = i < mWallXRefHandles.GetSize() ? mWallXRefHandles[i] : KvDbHandle();
        const QzArray<KvDbHandle> path = i < mWallPaths.GetSize() ? mWallPaths[i] : QzArray<KvDbHandle>();
        out.Add(QzDbObjectId(mWalls[i], handle, path));
    }
    return out;
}

void ZevaDbAreaRoom::setRoomWalls(const KvArray<KvDbObjectId>& walls, const QzArray<KvDbHandle>& xrefHandles,
                                  const QzArray<QzArray<KvDbHandle>>& paths) {
    assertWriteEnabled();
    mWalls = walls;
    mWallXRefHandles = xrefHandles;
    mWallPaths = paths;
}

const QzArray<KvDbHandle>& ZevaDbAreaRoom::getRoomWallsHandles() const {
    assertReadEnabled();
    return mWallHandles;
}

void ZevaDbAreaRoom::setRoomWallsHandles() {
    assertWriteEnabled();
    mWallHandles.RemoveAll();
    for (int i = 0; i < mWalls.length(); ++i) mWallHandles.Add(mWalls[i].handle());
}

const wchar_t* ZevaDbAreaRoom::getLayerKey(QelRmCString& key) const {
    key = L"ROOM";
    return key.GetString();
}
