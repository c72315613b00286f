#pragma once
/// \file The value record of one dormer: shape and sizes, base line on the master roof, the
/// switches for walls and windows, one record per element (side walls, front wall, roof,
/// window), the intermediate results of the dormer calculation and the element identifiers.
/// Every setter that belongs to a field group ORs its bit into the modified mask; `compare`
/// ORs the bits of differing fields into the multiple-selection mask.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzDbData.h"
#include "ZevaRoofDb/JnDbDormerRoofData.h"
#include "ZevaRoofDb/JnDbDormerWallData.h"
#include "ZevaRoofDb/JnDbDormerWindowAssemblyData.h"
#include "ZevaRoofDb/ZevaDbDormer.h"
#include "kvbase/KvArray.h"
#include "kvge/KvGePoint2d.h"
#include "kvge/KvGePoint3d.h"
#include "kvge/KvGeVector2d.h"
#include "kvge/KvGeVector3d.h"
#include "volumod/Body.h"

class ZEVA_ROOFDB_API JnDbDormerData : public QzDbData {
public:
    static constexpr uint64_t kShapeMod = 0x1;
    static constexpr uint64_t kDescriptionMod = 0x4;
    static constexpr uint64_t kLengthMod = 0x8;
    static constexpr uint64_t kHeightMod = 0x10;
    static constexpr uint64_t kPointsMod = 0x20;
    static constexpr uint64_t kWallsOnTopMod = 0x40;
    static constexpr uint64_t kInterruptEaveMod = 0x80;
    static constexpr uint64_t kMasterRoofIdMod = 0x100;
    static constexpr uint64_t kSideWallsMod = 0x200;
    static constexpr uint64_t kFrontWallMod = 0x400;
    static constexpr uint64_t kRoofDataMod = 0x800;
    static constexpr uint64_t kWindowDataMod = 0x1000;
    static constexpr uint64_t kCreateWindowsMod = 0x2000;
    static constexpr uint64_t kCreateWallsMod = 0x4000;
    static constexpr uint64_t kFrontWallIsDifferentMod = 0x8000;
    static constexpr uint64_t kInsertionHeightMod = 0x10000;
    static constexpr uint64_t kDirectionXMod = 0x20000;
    static constexpr uint64_t kWidthMod = 0x40000;

    JnDbDormerData();
    JnDbDormerData(const JnDbDormerData& other);
    /// Copies everything but `width` and the two pick flags, which keep this record's values;
    /// the master roof body is copied deep and the selected faces are remapped onto the copy
    /// by their order in the body.
    JnDbDormerData& operator=(const JnDbDormerData& other);
    ~JnDbDormerData() override;

    /// The base comparison, then the bits of the differing fields into the multiple-selection
    /// mask (never cleared): description (exact), shape, length, height and insertion height
    /// (beyond 1e-5), the five switches and the four element records.
    void compare(const JnDbDormerData& other);

    /// World origin of the dormer's layout-grid cell (the dormer manager writes it).
    KvGePoint3d cellOrigin;
    /// Set by the dialog after the dormer was picked again; the manager clears it.
    bool recreateOnApply = false;

#define ZR_MARKED(TYPE, NAME, SETTER, MEMBER, BITS)                                                                    \
    const TYPE& NAME() const { return MEMBER; }                                                                        \
    void SETTER(const TYPE& value) {                                                                                   \
        MEMBER = value;                                                                                                \
        modifyState(BITS, true);                                                                                       \
    }
#define ZR_PLAIN(TYPE, NAME, SETTER, MEMBER)                                                                           \
    const TYPE& NAME() const { return MEMBER; }                                                                        \
    void SETTER(const TYPE& value) { MEMBER = value; }
    ZR_MARKED(KvDbObjectId, masterRoofId, setMasterRoofId, mMasterRoofId, kMasterRoofIdMod)
    ZR_MARKED(QelRmCString, description, setDescription, mDescription, kDescriptionMod)
    ZR_MARKED(KvGeVector3d, directionX, setDirectionX, mDirectionX, kDirectionXMod)
    ZR_MARKED(double, length, setLength, mLength, kLengthMod)
    ZR_MARKED(bool, interruptEave, setInterruptEave, mInterruptEave, kInterruptEaveMod)
    ZR_MARKED(bool, wallsOnTop, setWallsOnTop, mWallsOnTop, kWallsOnTopMod)
    ZR_MARKED(bool, createWindows, setCreateWindows, mCreateWindows, kCreateWindowsMod)
    ZR_MARKED(bool, createWalls, setCreateWalls, mCreateWalls, kCreateWallsMod)
    ZR_MARKED(bool, frontWallIsDifferent, setFrontWallIsDifferent, mFrontWallIsDifferent, kFrontWallIsDifferentMod)
    ZR_MARKED(double, width, setWidth, mWidth, kWidthMod)
    ZR_MARKED(double, insertionHeight, setInsertionHeight, mInsertionHeight, kPointsMod | kInsertionHeightMod)
    ZR_MARKED(KvGePoint3d, firstPointTransf, setFirstPointTransf, mFirstPointTransf, kPointsMod)
    ZR_MARKED(KvGePoint3d, secondPointTransf, setSecondPointTransf, mSecondPointTransf, kPointsMod)
    ZR_MARKED(JnDbDormerWallData, sideWalls, setSideWalls, mSideWalls, kSideWallsMod)
    ZR_MARKED(JnDbDormerWallData, frontWall, setFrontWall, mFrontWall, kFrontWallMod)
    ZR_PLAIN(KvGeVector2d, wallsDirection, setWallsDirection, mWallsDirection)
    ZR_PLAIN(double, masterRoofElevation, setMasterRoofElevation, mMasterRoofElevation)
    ZR_PLAIN(double, roofEdgeDistance, setRoofEdgeDistance, mRoofEdgeDistance)
    ZR_PLAIN(bool, mustRecreateIfDemaged, setRecreateFlag, mMustRecreateIfDemaged)
    ZR_PLAIN(bool, isClockWise, setIsClockWise, mIsClockWise)
    ZR_PLAIN(bool, mouseHeight, setMouseHeight, mMouseHeight)
    ZR_PLAIN(bool, wasModified, setWasModified, mWasModified)
    ZR_PLAIN(QzArray<Volumod::Face*>, selectedFaces, setSelectedFaces, mSelectedFaces)
    ZR_PLAIN(KvArray<KvDbObjectId>, wallsId, setWallsId, mWallsId)
    ZR_PLAIN(KvArray<KvDbObjectId>, windowsId, setWindowsId, mWindowsId)
    ZR_PLAIN(KvDbObjectId, dormerId, setDormerId, mDormerId)
    ZR_PLAIN(uint32_t, cellId, setDormerCellId, mCellId)
#undef ZR_MARKED
#undef ZR_PLAIN

    const ZevaDbDormer::DormerShape& shape() const { return mShape; }
    /// Keeps the old shape as `lastShape`.
    void setShape(const ZevaDbDormer::DormerShape& shape);
    const ZevaDbDormer::DormerShape& lastShape() const { return mLastShape; }
    const KvGePoint2d& firstPoint() const { return mFirstPoint; }
    const KvGePoint2d& secondPoint() const { return mSecondPoint; }
    /// Both set the length to the plan distance between the two points.
    void setFirstPoint(const KvGePoint2d& point);
    void setSecondPoint(const KvGePoint2d& point);
    const double& height() const { return mHeight; }
    /// Also the roof record's front elevation (shed, trapezoid, triangle, round) or side
    /// elevation (gable, hip, double hip, compass).
    void setHeight(const double& height);
    JnDbDormerRoofData& roofData() const { return mRoofData; }
    void setRoofData(const JnDbDormerRoofData& data);
    JnDbDormerWindowAssemblyData& windowData() const { return mWindowData; }
    void setWindowData(const JnDbDormerWindowAssemblyData& data);
    Volumod::Body& masterRoofBody() { return mMasterRoofBody; }
    /// Empties the held body and keeps a deep copy of `body`; the selected faces (of the old
    /// body) are emptied.
    void setMasterRoofBody(const Volumod::Body& body);
    bool pickFirstPoint() const { return mPickFirstPoint; }
    void setPickFirstPoint(bool on) { mPickFirstPoint = on; }
    bool pickSecondPoint() const { return mPickSecondPoint; }
    void setPickSecondPoint(bool on) { mPickSecondPoint = on; }

private:
    KvDbObjectId mMasterRoofId;
    QelRmCString mDescription;
    ZevaDbDormer::DormerShape mShape = ZevaDbDormer::kShaded;
    ZevaDbDormer::DormerShape mLastShape = ZevaDbDormer::kNoShape;
    KvGePoint2d mFirstPoint, mSecondPoint;
    KvGeVector3d mDirectionX{0, 0, 0};
    KvGeVector2d mWallsDirection{0, 0};
    double mLength = 0.0, mHeight = 0.0, mInsertionHeight = 0.0, mWidth = 0.0;
    double mMasterRoofElevation = 0.0, mRoofEdgeDistance = 0.0;
    bool mInterruptEave = false, mWallsOnTop = true, mCreateWindows = false, mCreateWalls = true;
    bool mFrontWallIsDifferent = false, mMustRecreateIfDemaged = false, mIsClockWise = true;
    bool mMouseHeight = false, mWasModified = false;
    Volumod::Body mMasterRoofBody;
    QzArray<Volumod::Face*> mSelectedFaces;
    KvGePoint3d mFirstPointTransf, mSecondPointTransf;
    JnDbDormerWallData mSideWalls, mFrontWall;
    mutable JnDbDormerRoofData mRoofData;
    mutable JnDbDormerWindowAssemblyData mWindowData;
    KvArray<KvDbObjectId> mWallsId, mWindowsId;
    KvDbObjectId mDormerId;
    uint32_t mCellId = 0;
    bool mPickFirstPoint = false, mPickSecondPoint = false;
};
