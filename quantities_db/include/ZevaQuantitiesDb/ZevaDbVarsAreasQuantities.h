#pragma once
/// \file The per-drawing settings of the areas and quantities side, under
/// "ZEVA_VARS_AREASQUANTITIES" in the drawing's "QEL_VARS" dictionary:
/// precisions, area rounding, area-classification edition, minimum sizes of
/// the quantity rules, refurbishment switches, identifier counters,
/// evaluation lists, identifiers given to objects of external references and
/// the export state. Its run-time class carries the areas service.
#include <cstdint>
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/ZevaDbVarsBase.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "mfcx/CString.h"

class QelScaleInfo;

/// Getter and setter of a plain field: the getter asserts read access, the
/// setter write access.
#define ZQ_VARS_FIELD(TYPE, GETTER, SETTER, MEMBER)                                                                    \
    TYPE GETTER() const {                                                                                              \
        assertReadEnabled();                                                                                           \
        return MEMBER;                                                                                                 \
    }                                                                                                                  \
    void SETTER(TYPE value) {                                                                                          \
        assertWriteEnabled();                                                                                          \
        MEMBER = value;                                                                                                \
    }
/// The same with a getter that hands out a reference into the object.
#define ZQ_VARS_REF_FIELD(TYPE, GETTER, SETTER, MEMBER)                                                                \
    TYPE& GETTER() {                                                                                                   \
        assertReadEnabled();                                                                                           \
        return MEMBER;                                                                                                 \
    }                                                                                                                  \
    void SETTER(const TYPE& value) {                                                                                   \
        assertWriteEnabled();                                                                                          \
        MEMBER = value;                                                                                                \
    }

class ZEVA_QNTDB_API ZevaDbVarsAreasQuantities : public ZevaDbVarsOf<ZevaDbVarsAreasQuantities> {
public:
    ZQ_DECLARE_MEMBERS(ZevaDbVarsAreasQuantities);

    enum CollectionType { kDin277_1987 = 0, kDin277_2005 = 1, kDin277_2016 = 2 };
    enum RoundingType { kRoundPlain = 0, kRoundDown = 1, kRoundUp = 2, kRoundNearest = 3 };
    enum CalculationType { kCalculation0 = 0, kCalculation1 = 1 };

    /// An evaluated object of this drawing or of an external reference.
    struct ZEVA_QNTDB_API localAreaEval {
        KvDbObjectId objectId; ///< as resolved in the opened drawing; null while unresolved
        KvDbObjectId xrefId;   ///< block of the external reference; null for own objects
        KvDbHandle handle;     ///< in the object's own drawing
        KvDbHandle xrefHandle; ///< of the reference in the host drawing; 0 for own objects
        QzArray<KvDbHandle> refPath;
        bool operator==(const localAreaEval& o) const;
    };
    /// An evaluation row held by key.
    struct ZEVA_QNTDB_API areaEval {
        CString xrefName;
        KvDbHandle handle;
        bool selected = false;
        CString number, description, level;
        bool operator==(const areaEval& o) const;
    };
    /// Identifiers stored for one labelled object seen through one reference.
    struct ZEVA_QNTDB_API qntId {
        unsigned short kind = 0; ///< 0 quantity number, 1 surface numbers of an area room
        QzArray<unsigned int> ids;
        QzArray<bool> flags;
        bool operator==(const qntId& o) const;
    };
    struct ZEVA_QNTDB_API xrefQntId {
        KvDbObjectId xrefDefId;
        KvDbHandle objectHandle;
        QzArray<KvDbHandle> refPath;
        KvDbHandle xrefHandle;
        QzArray<qntId> ids;
        bool operator==(const xrefQntId& o) const;
    };

    /// The object's own filing version.
    static constexpr short kVersion = 102;
    static const wchar_t* key() { return L"ZEVA_VARS_AREASQUANTITIES"; }

    ZevaDbVarsAreasQuantities();
    ~ZevaDbVarsAreasQuantities() override;

    /// 2 (DIN 277 of 2016) when the working drawing's object cannot be opened.
    static CollectionType getCurrentDwgCollectionType();
    /// Opening by identifier: 16 null id, 46 wrong class, 3 without
    /// transaction manager (openTrans); `out` null on failure.
    [[nodiscard]] static Korv::ErrorStatus open(ZevaDbVarsAreasQuantities*& out, KvDbObjectId id, KvDb::OpenMode mode,
                                                bool openErased = false);
    [[nodiscard]] static Korv::ErrorStatus openTrans(ZevaDbVarsAreasQuantities*& out, KvDbObjectId id,
                                                     KvDb::OpenMode mode, bool openErased = false);

    /// Rounds an area as the drawing's rounding asks (type 0: to `precision`
    /// decimal places; 1 down, 2 up, 3 nearest multiple of `step`).
    static double roundArea(double value, int roundingType, double step, double precision);

    void setToDefaults() override;
    [[nodiscard]] Korv::ErrorStatus setToStandard(KvDbDatabase* db) override;
    const wchar_t* displayName(CString& name) const;
    int QelBirthVersion() const { return 20; }
    int QelCurrentVersion() const { return 80; }
    [[nodiscard]] Korv::ErrorStatus scaleBy(const QelScaleInfo& info);
    [[nodiscard]] Korv::ErrorStatus scaleBy(double factor);

    // ---- filing, versions and migration ----
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;
    int getVersion() const;
    /// The product year of every history entry, oldest first (the other modules' settings list
    /// the build texts).
    void getBuildHistory(QzArray<CString>& out) const;
    static void migrateVars(KvDbDatabase* database);
    static void migrateFromOldVars(KvDbDatabase* database);
    static void migrateToOldVars(KvDbDatabase* database);
    /// The serial number of the drawing migrateVars ran for last (0 after a reset).
    static uint64_t lastMigratedSerial();

    // ---- external references ----
    void updateXRefIds();
    void deleteRefToErasedXRef(const QzArray<KvDbObjectId>& erasedBlocks);
    void deleteRefToErasedXRefReference(const KvDbHandle& xrefHandle, const QzArray<KvDbHandle>& path);

    // ---- fields ----
    ZQ_VARS_FIELD(CString, roomNumber, setRoomNumber, mRoomNumber)
    ZQ_VARS_FIELD(CString, groupNumber, setGroupNumber, mGroupNumber)
    unsigned int quantityId() const {
        assertReadEnabled();
        return mQuantityId;
    }
    void setQuantityId(const unsigned int& v) {
        assertWriteEnabled();
        mQuantityId = v;
    }
    unsigned int intQntId() const {
        assertReadEnabled();
        return mIntQntId;
    }
    void setIntQntId(const unsigned int& v) {
        assertWriteEnabled();
        mIntQntId = v;
    }
    ZQ_VARS_FIELD(double, lengthPrecision, setLengthPrecision, mLengthPrecision)
    ZQ_VARS_FIELD(double, areaPrecision, setAreaPrecision, mAreaPrecision)
    ZQ_VARS_FIELD(double, volumePrecision, setVolumePrecision, mVolumePrecision)
    ZQ_VARS_FIELD(bool, useAreaRounding, setUseAreaRounding, mUseAreaRounding)
    ZQ_VARS_FIELD(RoundingType, areaRoundingType, setAreaRoundingType, mAreaRoundingType)
    ZQ_VARS_FIELD(double, areaRoundingValue, setAreaRoundingValue, mAreaRoundingValue)
    ZQ_VARS_FIELD(CalculationType, calculationType, setCalculationType, mCalculationType)
    ZQ_VARS_FIELD(CollectionType, collectionType, setCollectionType, mCollectionType)
    ZQ_VARS_FIELD(bool, neglectBelowFlag, setNeglectBelowFlag, mNeglectBelowFlag)
    ZQ_VARS_FIELD(double, negligibleArea, setNegligibleArea, mNegligibleArea)
    ZQ_VARS_FIELD(bool, wallArea, setWallArea, mWallArea)
    ZQ_VARS_FIELD(double, minWallArea, setMinWallArea, mMinWallArea)
    ZQ_VARS_FIELD(double, minWallWidth, setMinWallWidth, mMinWallWidth)
    ZQ_VARS_FIELD(bool, wallVolume, setWallVolume, mWallVolume)
    ZQ_VARS_FIELD(double, minWallVolume, setMinWallVolume, mMinWallVolume)
    ZQ_VARS_FIELD(bool, floorSlabArea, setFloorSlabArea, mFloorSlabArea)
    ZQ_VARS_FIELD(double, minFloorSlabArea, setMinFloorSlabArea, mMinFloorSlabArea)
    ZQ_VARS_FIELD(bool, floorSlabVolume, setFloorSlabVolume, mFloorSlabVolume)
    ZQ_VARS_FIELD(double, minFloorSlabVolume, setMinFloorSlabVolume, mMinFloorSlabVolume)
    ZQ_VARS_FIELD(bool, wallAreaChanged, setWallAreaChanged, mWallAreaChanged)
    ZQ_VARS_FIELD(bool, slabAreaChanged, setSlabAreaChanged, mSlabAreaChanged)
    ZQ_VARS_REF_FIELD(bool, getQIDLayersStatus, setQIDLayersStatus, mQIDLayersStatus)
    ZQ_VARS_FIELD(bool, includeSketch, setIncludeSketch, mIncludeSketch)
    ZQ_VARS_FIELD(bool, useVmrStory, setUseVmrStory, mUseVmrStory)
    ZQ_VARS_FIELD(bool, getVOB2006, setVOB2006, mVOB2006)
    ZQ_VARS_REF_FIELD(bool, considerRFBToContour, setConsiderRFBToContour, mConsiderRFBToContour)
    ZQ_VARS_REF_FIELD(bool, ignoreDemolishedToContour, setIgnoreDemolishedToContour, mIgnoreDemolishedToContour)
    ZQ_VARS_REF_FIELD(bool, considerRFBToRMM, setConsiderRFBToRMM, mConsiderRFBToRMM)
    ZQ_VARS_REF_FIELD(bool, ignoreDemolishedToRMM, setIgnoreDemolishedToRMM, mIgnoreDemolishedToRMM)
    ZQ_VARS_REF_FIELD(QzArray<xrefQntId>, getXRefQntIds, setXRefQntIds, mXRefQntIds)
    ZQ_VARS_REF_FIELD(unsigned short, exportStatus, setExportStatus, mExportStatus)
    ZQ_VARS_REF_FIELD(unsigned short, getRoomsSpacesVisiblityToggle, setRoomsSpacesVisiblityToggle, mRoomsSpacesToggle)

    // The evaluation lists neither assert nor record undo.
    QzArray<localAreaEval>& roomsForAreaEval() { return mRoomsForAreaEval; }
    void setRoomsForAreaEval(const QzArray<localAreaEval>& v) { mRoomsForAreaEval = v; }
    QzArray<localAreaEval>& groupsForAreaEval() { return mGroupsForAreaEval; }
    void setGroupsForAreaEval(const QzArray<localAreaEval>& v) { mGroupsForAreaEval = v; }
    QzArray<localAreaEval>& GRVForAreaEval() { return mGRVForAreaEval; }
    void setGRVForAreaEval(const QzArray<localAreaEval>& v) { mGRVForAreaEval = v; }
    QzArray<areaEval>& extRoomsForAreaEval() { return mExtRoomsForAreaEval; }
    void setExtRoomsForAreaEval(const QzArray<areaEval>& v) { mExtRoomsForAreaEval = v; }
    QzArray<areaEval>& extGroupsForAreaEval() { return mExtGroupsForAreaEval; }
    void setExtGroupsForAreaEval(const QzArray<areaEval>& v) { mExtGroupsForAreaEval = v; }
    QzArray<areaEval>& extGRVForAreaEval() { return mExtGRVForAreaEval; }
    void setExtGRVForAreaEval(const QzArray<areaEval>& v) { mExtGRVForAreaEval = v; }

protected:
    void dwgOutOwnFields(KvDbDwgFiler* filer) const override;
    std::function<void()> dwgInOwnFields(KvDbDwgFiler* filer) override;
    /// Notes the object version read: the last two fields exist from the current version on.
    [[nodiscard]] Korv::ErrorStatus readVersionHead(KvDbDwgFiler* filer, short& frameworkVersion,
                                                    short& objectVersion) override;

private:
    void emptyLists();
    /// Takes over the fields of a record read whole (the last two only from the current version).
    void takeReadFields(const ZevaDbVarsAreasQuantities& read, short version);

    short mReadVersion = kVersion;
    CString mRoomNumber, mGroupNumber;
    unsigned int mQuantityId = 1, mIntQntId = 1;
    double mLengthPrecision = 2.0, mAreaPrecision = 2.0, mVolumePrecision = 2.0;
    bool mUseAreaRounding = false;
    RoundingType mAreaRoundingType = kRoundNearest;
    double mAreaRoundingValue = 0.25;
    CalculationType mCalculationType = kCalculation0;
    CollectionType mCollectionType = kDin277_2016;
    bool mNeglectBelowFlag = true;
    double mNegligibleArea = 0.1;
    bool mWallArea = true;
    double mMinWallArea = 2.5, mMinWallWidth = 0.175;
    bool mWallVolume = true;
    double mMinWallVolume = 0.5;
    bool mFloorSlabArea = true;
    double mMinFloorSlabArea = 0.1;
    bool mFloorSlabVolume = false;
    double mMinFloorSlabVolume = 0.5;
    bool mWallAreaChanged = false, mSlabAreaChanged = false;
    bool mQIDLayersStatus = true, mIncludeSketch = true, mUseVmrStory = true, mVOB2006 = true;
    bool mConsiderRFBToContour = true, mIgnoreDemolishedToContour = true;
    bool mConsiderRFBToRMM = true, mIgnoreDemolishedToRMM = true;
    QzArray<localAreaEval> mRoomsForAreaEval, mGroupsForAreaEval, mGRVForAreaEval;
    QzArray<areaEval> mExtRoomsForAreaEval, mExtGroupsForAreaEval, mExtGRVForAreaEval;
    QzArray<xrefQntId> mXRefQntIds;
    unsigned short mExportStatus = 0, mRoomsSpacesToggle = 1;
};
