#pragma once
/// \file The plain record of an area room through which dialogs and commands
/// read and change a room without opening it for write. Each setter stores
/// and always marks its field's bit in the modified mask (no comparison);
/// area, living area, skip columns, story index and boundary set have none.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzDbData.h"
#include "ZevaQuantitiesDb/ZevaQntDataFields.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvdb/KvDbObjectId.h"

class KvDbObject;
#include "mfcx/CString.h"

class QelDbGeo;

/// The common base of the records of area rooms, room groups, floor areas and
/// virtual boundaries: the two ways of tying an area object to a story.
class ZEVA_QNTDB_API JnDbAreasData : public QzDbData {
public:
    JnDbAreasData() = default;
    virtual ~JnDbAreasData() = default;
    JnDbAreasData(const JnDbAreasData&) = default;
    JnDbAreasData& operator=(const JnDbAreasData&) = default;
    /// Connects the entity to the reference planes (or disconnects a connected
    /// one) as the record's connected flag says; false without the planes service.
    bool applyStoryConnectionData(QelDbGeo* object, const KvDbObjectId& id);
    /// Writes the story name into an area room or room group (other classes
    /// stay as they are); false for a null object or one that cannot be opened for write.
    virtual bool connectToDummyStory(KvDbObject* object, const CString& story);

private:
    [[nodiscard]] Korv::ErrorStatus setObjStoryString(KvDbObject* object, const CString& story);
};

class ZEVA_QNTDB_API JnDbAreaRoomData : public JnDbAreasData {
public:
    /// A free attribute: name, value and two numbers, the second its free-attribute index.
    struct ZEVA_QNTDB_API FreeAttr {
        CString name, value;
        int number = 0, index = 0;
        bool operator==(const FreeAttr& o) const {
            return name == o.name && value == o.value && number == o.number && index == o.index;
        }
    };
    enum Bits : uint64_t {
        kRoomNo = 0x1, kDescription = 0x2, kRoomType = 0x4, kAccountability = 0x8, kSector = 0x10,
        kUsageType = 0x20, kDetailedUsage = 0x40, kNFADivision = 0x80, kFloorFinish = 0x100, kTLUF = 0x200,
        kTLFF = 0x400, kIsFixedReduction = 0x800, kPropReduction = 0x1000, kFixedReduction = 0x2000,
        kHeight = 0x4000, kMainAreaName = 0x8000, kFreeAttributes = 0x10000, kSubAreas = 0x20000,
        kStyleId = 0x40000, kRotation = 0x80000, kLevel = 0x100000, kSurfMaterialStyle = 0x200000,
        kIsGlobalFixedReduction = 0x400000, kFixedReductionByEdges = 0x800000, kIsAutomatic = 0x1000000,
        kCollectionType = 0x2000000, kConsiderBoundSpaces = 0x8000000
    };

    ZQ_DATA_FIELD(KvDbObjectId, styleId, setStyleId, mStyleId, kStyleId)
    ZQ_DATA_FIELD(CString, roomNo, setRoomNo, mRoomNo, kRoomNo)
    ZQ_DATA_FIELD(CString, description, setDescription, mDescription, kDescription)
    ZQ_DATA_FIELD(CString, roomType, setRoomType, mRoomType, kRoomType)
    ZQ_DATA_FIELD(unsigned short, accountability, setAccountability, mAccountability, kAccountability)
    ZQ_DATA_FIELD(wchar_t, sector, setSector, mSector, kSector)
    ZQ_DATA_FIELD(CString, usageType, setUsageType, mUsageType, kUsageType)
    ZQ_DATA_FIELD(CString, detailedUsage, setDetailedUsage, mDetailedUsage, kDetailedUsage)
    ZQ_DATA_FIELD(CString, NFADivision, setNFADivision, mNFADivision, kNFADivision)
    ZQ_DATA_FIELD(CString, floorFinish, setFloorFinish, mFloorFinish, kFloorFinish)
    ZQ_DATA_FIELD(CString, tluf, setTLUF, mTLUF, kTLUF)
    ZQ_DATA_FIELD(CString, tlff, setTLFF, mTLFF, kTLFF)
    ZQ_DATA_FIELD(bool, isFixedReduction, setIsFixedReduction, mIsFixedReduction, kIsFixedReduction)
    ZQ_DATA_FIELD(double, propReduction, setPropReduction, mPropReduction, kPropReduction)
    ZQ_DATA_FIELD(double, fixedReduction, setFixedReduction, mFixedReduction, kFixedReduction)
    ZQ_DATA_FIELD(bool, isGlobalFixedReduction, setIsGlobalFixedReduction, mIsGlobalFixedReduction,
                  kIsGlobalFixedReduction)
    ZQ_DATA_FIELD(int, height, setHeight, mHeight, kHeight)
    ZQ_DATA_FIELD(CString, mainAreaName, setMainAreaName, mMainAreaName, kMainAreaName)
    ZQ_DATA_FIELD(double, rotation, setRotation, mRotation, kRotation)
    ZQ_DATA_FIELD(CString, surfMaterialStyle, setSurfMaterialStyle, mSurfMaterialStyle, kSurfMaterialStyle)
    ZQ_DATA_FIELD(int, collectionType, setCollectionType, mCollectionType, kCollectionType)
    ZQ_DATA_FIELD(bool, isAutomatic, setIsAutomatic, mIsAutomatic, kIsAutomatic)
    ZQ_DATA_FIELD(bool, considerBoundSpaces, setConsiderBoundSpaces, mConsiderBoundSpaces, kConsiderBoundSpaces)
    ZQ_DATA_PLAIN(bool, skipColumns, setSkipColumns, mSkipColumns)
    ZQ_DATA_PLAIN(double, area, setArea, mArea)
    ZQ_DATA_PLAIN(double, livingArea, setLivingArea, mLivingArea)
    ZQ_DATA_PLAIN(int, storyIndex, setStoryIndex, mStoryIndex)
    ZQ_DATA_PLAIN(int, boundarySet, setBoundarySet, mBoundarySet)

    /// A copy of the per-edge reductions.
    QzArray<double> fixedReductionByEdgesArray() const { return mFixedByEdges; }
    void setFixedReductionByEdgesArray(const QzArray<double>& v) {
        mFixedByEdges = v;
        modifyState(kFixedReductionByEdges, true);
    }
    QzArray<FreeAttr>& freeAttributes() { return mFreeAttributes; }
    void setFreeAttributes(const QzArray<FreeAttr>& v) {
        mFreeAttributes = v;
        modifyState(kFreeAttributes, true);
    }
    CString level() const { return mLevel; }
    void setLevel(CString v) {
        mLevel = v;
        modifyState(kLevel, true);
    }

private:
    KvDbObjectId mStyleId;
    CString mRoomNo, mDescription, mRoomType, mUsageType, mDetailedUsage, mNFADivision, mFloorFinish, mTLUF, mTLFF;
    unsigned short mAccountability = 0;
    wchar_t mSector = 0;
    bool mIsFixedReduction = false, mIsGlobalFixedReduction = false;
    double mPropReduction = 0.0, mFixedReduction = 0.0;
    QzArray<double> mFixedByEdges;
    int mHeight = 0;
    CString mMainAreaName;
    QzArray<FreeAttr> mFreeAttributes;
    bool mSkipColumns = false;
    double mArea = 0.0, mLivingArea = 0.0;
    int mStoryIndex = -1;
    CString mLevel;
    double mRotation = 0.0;
    CString mSurfMaterialStyle;
    int mCollectionType = 2;
    bool mIsAutomatic = false;
    int mBoundarySet = 0;
    bool mConsiderBoundSpaces = false;
};
