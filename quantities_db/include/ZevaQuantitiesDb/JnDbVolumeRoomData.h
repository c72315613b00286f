#pragma once
/// \file The plain records of volume rooms: the record the gross-volume
/// dialogs and the volume-room manager exchange (each setter stores and always
/// marks its bit; a few fields have none), and the values read from a mass
/// group's property record (one changed flag instead of a mask).
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzDbData.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint3d.h"
#include "volumod/Body.h"

class QelDbMassGroup;
class QelGeProfile;
struct resbuf;

class ZEVA_QNTDB_API JnDbVolumeRoomData : public QzDbData {
public:
    enum Bits : uint64_t {
        kFinishing = 0x2,
        kDescription = 0x4,
        kSector = 0x8,
        kStory = 0x10,
        kHeight = 0x20,
        kLocation = 0x40,
        kTopLevel = 0x100,
        kBottomLevel = 0x200,
        kFixedFinishing = 0x400,
        kBody = 0x800,
        kSubVolumes = 0x2000,
        kProjection = 0x4000,
        kMainVolName = 0x8000
    };
    /// Projection flag bits set by the projection setters.
    enum Projection : short { kBuildRoofProjection = 4, kBuildFloorProjection = 8 };

    /// One sub-volume: its name, height, '+' or '-', the outline of a new one
    /// and its edit state. The entry owns its outline (copies copy it), so a
    /// list of entries can outlive the dialog that drew them.
    struct ZEVA_QNTDB_API SubVolumeData {
        /// Edit states.
        enum State : int { kNone = 0, kNew = 1, kUnchanged = 2, kDelete = 4, kChanged = 8 };
        SubVolumeData() = default;
        SubVolumeData(const SubVolumeData& other);
        SubVolumeData& operator=(const SubVolumeData& other);
        ~SubVolumeData();

        QelRmCString name = L"SubVolume";
        double height = 0.0;
        char operation = '-';
        QelGeProfile* profile = nullptr; ///< owned; null for entries read from a drawing
        int state = kNone;
    };

    JnDbVolumeRoomData() = default;

    /// The eleven items of the group's property record (sector as a
    /// one-character text, connected from the base record); the caller writes
    /// and releases the chain.
    void buildNewDataList(resbuf*& out) const;

    QelRmCString description() const { return mDescription; }
    void setDescription(const QelRmCString& v) {
        mDescription = v;
        modifyState(kDescription, true);
    }
    QelRmCString mainVolName() const { return mMainVolName; }
    void setMainVolName(QelRmCString v) {
        mMainVolName = v;
        modifyState(kMainVolName, true);
    }
    wchar_t sector() const { return mSector; }
    void setSector(wchar_t v) {
        mSector = v;
        modifyState(kSector, true);
    }
    double finishing() const { return mFinishing; }
    void setFinishing(double v) {
        mFinishing = v;
        modifyState(kFinishing, true);
    }
    double height() const { return mHeight; }
    void setHeight(double v) {
        mHeight = v;
        modifyState(kHeight, true);
    }
    QelRmCString story() const { return mStory; }
    void setStory(QelRmCString v) {
        mStory = v;
        modifyState(kStory, true);
    }
    double topLevel() const { return mTopLevel; }
    void setTopLevel(double v) {
        mTopLevel = v;
        modifyState(kTopLevel, true);
    }
    double bottomLevel() const { return mBottomLevel; }
    void setBottomLevel(double v) {
        mBottomLevel = v;
        modifyState(kBottomLevel, true);
    }
    bool fixedFinishing() const { return mFixedFinishing; }
    void setFixedFinishing(bool v) {
        mFixedFinishing = v;
        modifyState(kFixedFinishing, true);
    }
    KvDbObjectId currentSelectedId() const { return mCurrentSelectedId; }
    void setCurrentSelectedId(const KvDbObjectId& v) { mCurrentSelectedId = v; }
    /// A deep copy of the solid: callers that only look should fetch it once.
    Volumod::Body body() const { return mBody.copy(); }
    void setBody(Volumod::Body v) {
        mBody = v.copy();
        modifyState(kBody, true);
    }
    const KvGePoint3d& location() const { return mLocation; }
    void setLocation(const KvGePoint3d& v) {
        mLocation = v;
        modifyState(kLocation, true);
    }
    double fixedFinishingVal() const { return mFixedFinishingVal; }
    void setFixedFinishingVal(double v) { mFixedFinishingVal = v; }
    bool is3dSolid() const { return mIs3dSolid; }
    void setIs3dSolid(bool v) { mIs3dSolid = v; }
    const QzArray<SubVolumeData>& subVolumes() const { return mSubVolumes; }
    void setSubVolumes(const QzArray<SubVolumeData>& v) {
        mSubVolumes = v;
        modifyState(kSubVolumes, true);
    }
    short projectionFlag() const { return mProjectionFlag; }
    void setProjectionFlag(short v) {
        mProjectionFlag = v;
        modifyState(kProjection, true);
    }
    Volumod::Body roofProj() const { return mRoofProj.copy(); }
    /// Also asks for a new roof projection (flag bit 4).
    void setRoofProj(Volumod::Body v);
    Volumod::Body floorProj() const { return mFloorProj.copy(); }
    /// Also asks for a new floor projection (flag bit 8).
    void setFloorProj(Volumod::Body v);
    /// The part of the room that lies beyond the roof (under the floor): a roof or floor
    /// lower (higher) than the room takes it away. Written and removed with the projection,
    /// whose bit it sets as well.
    Volumod::Body roofCut() const { return mRoofCut.copy(); }
    void setRoofCut(Volumod::Body v);
    Volumod::Body floorCut() const { return mFloorCut.copy(); }
    void setFloorCut(Volumod::Body v);
    bool isDummyStory() const { return mIsDummyStory; }
    void setIsDummyStory(bool v) { mIsDummyStory = v; }
    bool takeFromStory() const { return mTakeFromStory; }
    void setTakeFromStory(bool v) { mTakeFromStory = v; }
    bool fromModify() const { return mFromModify; }
    void setFromModify(bool v) { mFromModify = v; }

private:
    QelRmCString mDescription = L"Main volume", mMainVolName;
    wchar_t mSector = L'R';
    double mFinishing = 0.0, mHeight = 0.0;
    QelRmCString mStory;
    double mTopLevel = 0.0, mBottomLevel = 0.0;
    bool mFixedFinishing = true;
    KvDbObjectId mCurrentSelectedId;
    Volumod::Body mBody;
    KvGePoint3d mLocation;
    double mFixedFinishingVal = 0.0;
    bool mIs3dSolid = false;
    QzArray<SubVolumeData> mSubVolumes;
    short mProjectionFlag = 0;
    Volumod::Body mRoofProj, mFloorProj, mRoofCut, mFloorCut;
    bool mIsDummyStory = false, mTakeFromStory = false, mFromModify = true;
};

/// The values of a mass group's property record; the setters marked in the
/// field list set the changed flag.
class ZEVA_QNTDB_API JnDbVolumeRoomExtData {
public:
    JnDbVolumeRoomExtData() = default;
    JnDbVolumeRoomExtData(const JnDbVolumeRoomExtData&) = default;
    JnDbVolumeRoomExtData& operator=(const JnDbVolumeRoomExtData&) = default;

    /// Reads the group's property record and its sub-volume members (tagged
    /// n >= 3 at index n - 3, untagged ones appended). `layout` 1 for the older
    /// nine-item record, else 2. 3 null group, missing record or an item of
    /// another type; the status of a member that does not open.
    [[nodiscard]] Korv::ErrorStatus initFrom(const QelDbMassGroup* group, int& layout);

    double finishing() const { return mFinishing; }
    void setFinishing(double v) {
        mFinishing = v;
        mChanged = true;
    }
    wchar_t sector() const { return mSector; }
    void setSector(wchar_t v) {
        mSector = v;
        mChanged = true;
    }
    QelRmCString story() const { return mStory; }
    void setStory(QelRmCString v) {
        mStory = v;
        mChanged = true;
    }
    bool fixedFinishing() const { return mFixedFinishing; }
    void setFixedFinishing(bool v) {
        mFixedFinishing = v;
        mChanged = true;
    }
    bool changed() const { return mChanged; }
    double bottomLevel() const { return mBottomLevel; }
    void setBottomLevel(double v) {
        mBottomLevel = v;
        mChanged = true;
    }
    double topLevel() const { return mTopLevel; }
    void setTopLevel(double v) {
        mTopLevel = v;
        mChanged = true;
    }
    bool connected() const { return mConnected; }
    void setConnected(bool v) {
        mConnected = v;
        mChanged = true;
    }
    double fixedFinishingVal() const { return mFixedFinishingVal; }
    void setFixedFinishingVal(double v) { mFixedFinishingVal = v; }
    bool is3dSolid() const { return mIs3dSolid; }
    void setIs3dSolid(bool v) { mIs3dSolid = v; }
    const QzArray<JnDbVolumeRoomData::SubVolumeData>& subVolumes() const { return mSubVolumes; }
    void setSubVolumes(const QzArray<JnDbVolumeRoomData::SubVolumeData>& v) {
        mSubVolumes = v;
        mChanged = true;
    }
    bool isDummyStory() const { return mIsDummyStory; }
    void setIsDummyStory(bool v) { mIsDummyStory = v; }
    bool takeFromStory() const { return mTakeFromStory; }
    void setTakeFromStory(bool v) { mTakeFromStory = v; }

private:
    double mFinishing = 0.0;
    wchar_t mSector = L'R';
    QelRmCString mStory;
    bool mFixedFinishing = true;
    bool mChanged = false;
    double mBottomLevel = 0.0, mTopLevel = 0.0;
    bool mConnected = false;
    double mFixedFinishingVal = 0.0;
    bool mIs3dSolid = false;
    QzArray<JnDbVolumeRoomData::SubVolumeData> mSubVolumes;
    bool mIsDummyStory = false, mTakeFromStory = false;
};
