#pragma once
/// \file The plain record of an area room through which dialogs and commands
/// read and change a room without opening it for write, with its sub-areas and
/// free attributes (the elements the room itself stores). Each setter stores
/// and always marks its field's bit in the modified mask (no comparison);
/// area, living area, skip columns, story index, boundary set and the
/// main-area outline have none. Never filed.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzDbData.h"
#include "ZevaQuantitiesDb/ZevaQntDataFields.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint2d.h"
#include "kvge/KvGeVector2d.h"
#include "qelprofile/QelGeProfile.h"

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
    /// A free attribute: name, value, kind and its index.
    struct ZEVA_QNTDB_API FreeAttr {
        /// Where the attribute and its value come from; filed as one byte, so never renumber.
        enum Kind : int {
            /// The room's own attribute.
            kOwn = 0,
            /// The style's attribute with the style's value.
            kStyleValue = 1,
            /// The style's attribute with the room's value.
            kStyleAttribute = 2,
        };
        QelRmCString name, value;
        int kind = kOwn, index = 0;
        bool operator==(const FreeAttr& o) const {
            return name == o.name && value == o.value && kind == o.kind && index == o.index;
        }
    };
    enum CollectionType { kDin277_1987 = 0, kDin277_2005 = 1, kDin277_2016 = 2 };
    enum BoundarySet { kBuildingObjects = 0, k2dObjects = 1, kBothSets = 2 };

    /// One sub-area of a room: an outline that adds to ("+") or takes from ("-")
    /// the room, with its own accountability, bounding objects and dissection.
    struct ZEVA_QNTDB_API SubAreaData {
        enum HeightLimit { kBelow150 = 0, kAbove150 = 1 };
        CString name = L"SubArea";
        char sign = '-';
        unsigned short accountability = 50;
        HeightLimit heightLimit = kBelow150;
        QelGeProfile profile;
        KvGePoint2d insPoint;
        QelGeProfile dissectProfile;
        KvArray<KvDbObjectId> ids;
        QzArray<KvDbHandle> handles;
        KvArray<KvDbObjectId> xRefIds;
        QzArray<KvDbHandle> xRefHandles;
        QzArray<QzArray<KvDbHandle>> refPathArray;
        bool isStored = false;
        KvGeVector2d positionOffset;
        double areaValue = 0.0, livingAreaValue = 0.0;
        int index = -1;
        QzArray<double> fixedReductionByEdgesArray;
        bool isDormerSubArea = false;
        int refurbishClassification = 0;

        void setHandles(const QzArray<KvDbHandle>& h) { handles = h; }
        /// The handle of each id, in order.
        void setHandles();
        /// Area of the outline reduced with the room's settings.
        double area(bool isFixedReduction, bool isGlobalFixedReduction, double fixedReduction,
                    double propReduction) const;
        /// The reduced area times the accountability factor ("-" at 0 counts fully).
        double livingArea(bool isFixedReduction, bool isGlobalFixedReduction, double fixedReduction,
                          double propReduction) const;
        /// The plain area of the outline.
        double unfinishedArea() const;
        /// The accountability percentage the living area uses.
        double accountabilityFactor() const;
        /// A deduction in the lower clear-height class made from a roof (a region under a
        /// roof, roof slab or roof body): the floor is there, so the net floor area keeps it and only
        /// the living area takes it away.
        bool isLowCeilingZone() const;
        /// Whether the net floor area (the room's area) takes this sub-area away: a
        /// deduction in full that is no low-ceiling zone.
        bool lowersFloorArea() const;
    };

    enum Bits : uint64_t {
        kRoomNo = 0x1,
        kDescription = 0x2,
        kRoomType = 0x4,
        kAccountability = 0x8,
        kSector = 0x10,
        kUsageType = 0x20,
        kDetailedUsage = 0x40,
        kNFADivision = 0x80,
        kFloorFinish = 0x100,
        kTLUF = 0x200,
        kTLFF = 0x400,
        kIsFixedReduction = 0x800,
        kPropReduction = 0x1000,
        kFixedReduction = 0x2000,
        kHeight = 0x4000,
        kMainAreaName = 0x8000,
        kFreeAttributes = 0x10000,
        kSubAreas = 0x20000,
        kStyleId = 0x40000,
        kRotation = 0x80000,
        kLevel = 0x100000,
        kSurfMaterialStyle = 0x200000,
        kIsGlobalFixedReduction = 0x400000,
        kFixedReductionByEdges = 0x800000,
        kIsAutomatic = 0x1000000,
        kCollectionType = 0x2000000,
        kConsiderBoundSpaces = 0x8000000
    };

    /// The defaults; the fixed reduction from the user's settings ("AreaRoom",
    /// "FixedReduction": 15, or 15 mm in inches in an imperial drawing) and the
    /// collection type of the working drawing's settings.
    JnDbAreaRoomData();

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
    ZQ_DATA_FIELD(SubAreaData::HeightLimit, height, setHeight, mHeight, kHeight)
    ZQ_DATA_FIELD(CString, mainAreaName, setMainAreaName, mMainAreaName, kMainAreaName)
    ZQ_DATA_FIELD(double, rotation, setRotation, mRotation, kRotation)
    ZQ_DATA_FIELD(CString, surfMaterialStyle, setSurfMaterialStyle, mSurfMaterialStyle, kSurfMaterialStyle)
    ZQ_DATA_FIELD(CollectionType, collectionType, setCollectionType, mCollectionType, kCollectionType)
    ZQ_DATA_FIELD(bool, isAutomatic, setIsAutomatic, mIsAutomatic, kIsAutomatic)
    ZQ_DATA_FIELD(bool, considerBoundSpaces, setConsiderBoundSpaces, mConsiderBoundSpaces, kConsiderBoundSpaces)
    ZQ_DATA_PLAIN(bool, skipColumns, setSkipColumns, mSkipColumns)
    ZQ_DATA_PLAIN(double, area, setArea, mArea)
    ZQ_DATA_PLAIN(double, livingArea, setLivingArea, mLivingArea)
    ZQ_DATA_PLAIN(int, storyIndex, setStoryIndex, mStoryIndex)
    ZQ_DATA_PLAIN(BoundarySet, boundarySet, setBoundarySet, mBoundarySet)

    /// A copy of the per-edge reductions.
    QzArray<double> fixedReductionByEdgesArray() const { return mFixedByEdges; }
    void setFixedReductionByEdgesArray(const QzArray<double>& v) {
        mFixedByEdges = v;
        modifyState(kFixedReductionByEdges, true);
    }
    /// Modifiable in place through a constant record (the dialogs edit elements).
    QzArray<FreeAttr>& freeAttributes() const { return mFreeAttributes; }
    void setFreeAttributes(const QzArray<FreeAttr>& v) {
        mFreeAttributes = v;
        modifyState(kFreeAttributes, true);
    }
    QzArray<SubAreaData>& subAreas() const { return mSubAreas; }
    void setSubAreas(const QzArray<SubAreaData>& v) {
        mSubAreas = v;
        modifyState(kSubAreas, true);
    }
    CString level() const { return mLevel; }
    void setLevel(CString v) {
        mLevel = v;
        modifyState(kLevel, true);
    }
    const QelGeProfile* mainAreaProfile() const { return &mMainAreaProfile; }
    /// Copies the outline; marks nothing.
    void setMainAreaProfile(const QelGeProfile& p) { mMainAreaProfile = p; }

    /// Merging a multiple selection: sets in this record's multiple-selection
    /// state the bit of every compared field in which `other` differs.
    [[nodiscard]] Korv::ErrorStatus multipleSelectionAdd(const JnDbAreaRoomData& other);
    /// Applying an edited multiple selection: takes over, through the setters,
    /// every field that `edited` defines and in which it differs.
    [[nodiscard]] Korv::ErrorStatus multipleSelectionCheck(const JnDbAreaRoomData& edited);

private:
    KvDbObjectId mStyleId;
    CString mRoomNo = L"1", mDescription, mRoomType, mUsageType, mDetailedUsage, mNFADivision, mFloorFinish, mTLUF,
            mTLFF;
    unsigned short mAccountability = 50;
    wchar_t mSector = L'R';
    bool mIsFixedReduction = false, mIsGlobalFixedReduction = true;
    double mPropReduction = 3.0, mFixedReduction = 15.0;
    QzArray<double> mFixedByEdges;
    SubAreaData::HeightLimit mHeight = SubAreaData::kBelow150;
    CString mMainAreaName;
    mutable QzArray<FreeAttr> mFreeAttributes;
    mutable QzArray<SubAreaData> mSubAreas;
    bool mSkipColumns = false;
    double mArea = 0.0, mLivingArea = 0.0;
    int mStoryIndex = -1;
    CString mLevel;
    double mRotation = 0.0;
    QelGeProfile mMainAreaProfile;
    CString mSurfMaterialStyle;
    CollectionType mCollectionType = kDin277_2016;
    bool mIsAutomatic = false;
    BoundarySet mBoundarySet = kBuildingObjects;
    bool mConsiderBoundSpaces = true;
};
