#pragma once
/// \file The dormer: an object on a layout grid in the plane of its master roof, whose roof,
/// walls and window the element managers build. It keeps the dormer's parameters and the
/// identifiers of those elements (it neither owns nor erases them) and files them.
#include <memory>
#include <string>
#include <vector>

#include "ZevaRoofDb/JnDbDormerRoofData.h"
#include "ZevaRoofDb/JnDbDormerWindowAssemblyData.h"
#include "ZevaRoofDb/ZevaRoofRx.h"
#include "kvbase/KvArray.h"
#include "qelarch/QelDbLayoutGrid.h"

class QelDbAnchorToRef;
class QelScaleInfo;

struct ZevaDormerAnchorState;

class ZEVA_ROOFDB_API ZevaDbDormer : public QelDbLayoutGrid2d {
public:
    ZR_DECLARE_MEMBERS(ZevaDbDormer);
    static constexpr short kVersion = 5;
    /// The shape of the dormer roof.
    enum DormerShape : int32_t {
        kNoShape = -2,
        kShaded = 0,
        kTrapezoid = 1,
        kTriangle = 2,
        kGable = 3,
        kHip = 4,
        kDoubleHip = 5,
        kRound = 6,
        kCompass = 7
    };
    /// Which dormer operation is under way in the process.
    enum DormerContext : int32_t {
        kContextNone = 0,
        kContextRegenerating = 1,
        kContextEditing = 2,
        kContextNotifying = 3,
        kContextGripMove = 4
    };

    ZevaDbDormer();
    ~ZevaDbDormer() override;

#define ZR_DORMER_FIELD(TYPE, NAME, SETTER, MEMBER)                                                                    \
    const TYPE& NAME() const {                                                                                         \
        assertReadEnabled();                                                                                           \
        return MEMBER;                                                                                                 \
    }                                                                                                                  \
    void SETTER(const TYPE& value) {                                                                                   \
        assertWriteEnabled();                                                                                          \
        MEMBER = value;                                                                                                \
    }
    ZR_DORMER_FIELD(DormerShape, shapeType, setShapeType, mShapeType)
    ZR_DORMER_FIELD(bool, wallsOnTop, setWallsOnTop, mWallsOnTop)
    ZR_DORMER_FIELD(bool, interruptEave, setInterruptEave, mInterruptEave)
    ZR_DORMER_FIELD(bool, createWindow, setCreateWindows, mCreateWindow)
    ZR_DORMER_FIELD(bool, createWalls, setCreateWalls, mCreateWalls)
    ZR_DORMER_FIELD(bool, frontWallIsDifferent, setFrontWallIsDifferent, mFrontWallIsDifferent)
    ZR_DORMER_FIELD(bool, isClockWise, setIsClockWise, mIsClockWise)
    ZR_DORMER_FIELD(KvDbObjectId, roofId, setRoofId, mRoofId)
    ZR_DORMER_FIELD(JnDbDormerRoofData::RoofEaveType, roofEaveType, setRoofEaveType, mRoofEaveType)
    ZR_DORMER_FIELD(KvDbObjectId, roofStyleId, setRoofStyleId, mRoofStyleId)
    ZR_DORMER_FIELD(double, roofThickness, setRoofThickness, mRoofThickness)
    ZR_DORMER_FIELD(double, roofFrontElevation, setRoofFrontElevation, mRoofFrontElevation)
    ZR_DORMER_FIELD(double, roofFront1stAngle, setRoofFront1stAngle, mRoofFront1stAngle)
    ZR_DORMER_FIELD(double, roofFront2ndAngle, setRoofFront2ndAngle, mRoofFront2ndAngle)
    ZR_DORMER_FIELD(double, roofFrontExtention, setRoofFrontExtention, mRoofFrontExtention)
    ZR_DORMER_FIELD(double, roofSideElevation, setRoofSideElevation, mRoofSideElevation)
    ZR_DORMER_FIELD(double, roofSide1stAngle, setRoofSide1stAngle, mRoofSide1stAngle)
    ZR_DORMER_FIELD(double, roofSide2ndAngle, setRoofSide2ndAngle, mRoofSide2ndAngle)
    ZR_DORMER_FIELD(double, roofSideExtention, setRoofSideExtention, mRoofSideExtention)
    ZR_DORMER_FIELD(double, roofCuttingHeigth, setRoofCutHeight, mRoofCuttingHeigth)
    ZR_DORMER_FIELD(double, roofGableExtention, setRoofGableExt, mRoofGableExtention)
    ZR_DORMER_FIELD(unsigned short, roofSegmentsNo, setRoofSegmentsNo, mRoofSegmentsNo)
    ZR_DORMER_FIELD(double, wallSideElevation, setWallSideElevation, mWallSideElevation)
    ZR_DORMER_FIELD(double, wallFrontElevation, setWallFrontElevation, mWallFrontElevation)
    ZR_DORMER_FIELD(bool, wallSideReversed, setWallSideReversed, mWallSideReversed)
    ZR_DORMER_FIELD(bool, wallFrontReversed, setWallFrontReversed, mWallFrontReversed)
    ZR_DORMER_FIELD(JnDbDormerWindowAssemblyData::BuildingType, windowBuildingPart, setWindowBuildingPart,
                    mWindowBuildingPart)
    ZR_DORMER_FIELD(bool, windowCreateStyle, setWindowCreateStyle, mWindowCreateStyle)
    ZR_DORMER_FIELD(bool, windowAdjustSize, setWindowAdjustSize, mWindowAdjustSize)
    ZR_DORMER_FIELD(double, windowDistFromTop, setWindowDistFromTop, mWindowDistFromTop)
    ZR_DORMER_FIELD(double, windowDistFromBottom, setWindowDistFromBotton, mWindowDistFromBottom)
    ZR_DORMER_FIELD(double, windowDistFromSide, setWindowDistFromSide, mWindowDistFromSide)
#undef ZR_DORMER_FIELD

    const double& height() const {
        assertReadEnabled();
        return mHeight;
    }
    /// 3 for a negative height (nothing changes); else also the side elevation of the roof for
    /// gable, hip, double hip and compass dormers, the front elevation for the others.
    [[nodiscard]] Korv::ErrorStatus setHeight(const double& height);
    const double& insertionHeight() const {
        assertReadEnabled();
        return mInsertionHeight;
    }
    /// 3 for a negative height (nothing changes).
    [[nodiscard]] Korv::ErrorStatus setInsertionHeight(const double& height);
    /// The walls: 0 the front wall, 1 and 2 the side walls.
    const KvArray<KvDbObjectId>& wallIds() const {
        assertReadEnabled();
        return mWallIds;
    }
    /// 3 for more than three walls (nothing changes).
    [[nodiscard]] Korv::ErrorStatus setWallIds(const KvArray<KvDbObjectId>& walls);
    KvArray<KvDbObjectId>& windowIds() {
        assertReadEnabled();
        return mWindowIds;
    }
    const KvArray<KvDbObjectId>& windowIds() const {
        assertReadEnabled();
        return mWindowIds;
    }
    void setWindowIds(const KvArray<KvDbObjectId>& windows) {
        assertWriteEnabled();
        mWindowIds = windows;
    }
    bool isDirty() const { return mIsDirty; }
    void setIsDirty(bool dirty) { mIsDirty = dirty; }
    /// The regeneration after an edit command that marked the dormer: when MOVE or MIRROR took
    /// the dormer alone (not its roof) to a place where its walls cannot be refitted, it goes back
    /// to where it stood before the command and is regenerated there, so that the drawing keeps a
    /// sound dormer; a copy that had no elements (it did not fit there either) goes back without
    /// them and says nothing more. The status of the regeneration at the place the command gave it.
    Korv::ErrorStatus regenerateAfterEdit();

    static DormerContext dormerContext();
    static void setDormerContext(const DormerContext& context);
    static bool isInPreview();
    static void setIsInPreview(const bool& on);

    // Placement and size on the layout grid: its location is the start of the base line, its x
    // axis the base line's direction, its x extent the length and its y extent the width.
    double length() const;
    double width() const;
    /// 3 for a negative value; below 1e-6 taken as 0. The grid becomes one single cell.
    [[nodiscard]] Korv::ErrorStatus setLength(const double& length);
    [[nodiscard]] Korv::ErrorStatus setWidth(const double& width);
    KvGePoint3d startPoint() const;
    [[nodiscard]] Korv::ErrorStatus setStartPoint(const KvGePoint3d& point);
    KvGeVector3d direction() const;
    [[nodiscard]] Korv::ErrorStatus setDirection(const KvGeVector3d& direction);
    /// The start point moved by the length along the direction.
    KvGePoint3d endPoint() const;
    /// The middle of the base line raised by the height.
    KvGePoint3d ridgePoint() const;
    /// The object the dormer's anchor refers to; null without an anchor.
    KvDbObjectId masterRoofId() const;
    /// Keeps the size of a new dormer and applies it through subSetDatabaseDefaults.
    void initializeDormer(const double& length, const double& width, KvDbDatabase* db);
    /// The database defaults; a size kept by initializeDormer is applied once.
    void subSetDatabaseDefaults(KvDbDatabase* db);
    /// Appearance, placement and layout into another layout grid; the status of copying the layout.
    [[nodiscard]] Korv::ErrorStatus copyTo(QelDbLayoutGrid2d*& grid) const;

    /// A new dormer can take its anchor only once it is in a drawing: until then it holds the
    /// anchor (and frees it when it is deleted first). The held anchor is handed back once.
    void holdAnchor(QelDbAnchorToRef* anchor);
    QelDbAnchorToRef* takeHeldAnchor();

    // Regeneration of the roof, walls and window by the element managers. Both end in context 0
    // with the window manager's owner object reset, whatever step fails.
    /// With `noWallRefit` false the walls are refitted first (a failure prints its message).
    [[nodiscard]] Korv::ErrorStatus updateDormerElements(bool noWallRefit);
    [[nodiscard]] Korv::ErrorStatus updateDormerElements2();
    /// Whether an element was erased: the roof, a wall, or (with walls and windows on) a window.
    bool upgradeOpenIsNeeded() const;

    /// Multiplies the heights, elevations, overhangs, roof thickness, cut height, gable
    /// extension and window distances by the factor; unless `keepSize`, the length and width too.
    [[nodiscard]] Korv::ErrorStatus scaleBy(const double& factor, const bool& keepSize);
    [[nodiscard]] Korv::ErrorStatus scaleBy(const QelScaleInfo& info) override;
    /// Follows the running command: no change for rotations and grip mirrors and rotations, a
    /// dirty mark for explodes, a mirror that keeps the dormer unmirrored unless its roof is
    /// mirrored with it.
    [[nodiscard]] Korv::ErrorStatus transformBy(const KvGeMatrix3d& xform) override;
    /// A change of the master roof regenerates the elements unless a regeneration or an edit is
    /// under way.
    void message(const KvDbObject* notifier, int kind, int flags, int& result) override;
    /// 3 when the source is no dormer; else every filed field.
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    [[nodiscard]] Korv::ErrorStatus subDeepClone(KvDbObject* owner, KvDbObject*& clone, KvDbIdMapping& mapping,
                                                 bool primary) const override;
    /// An erased dormer (outside edits and previews) asks its master roof to refresh.
    [[nodiscard]] Korv::ErrorStatus subErase(bool erasing) override;
    /// Text 8301 of the module.
    std::wstring displayName() const;

    int QelBirthVersion() const { return 20; }
    int QelCurrentVersion() const { return 80; }
    static const wchar_t* getLayerKey() { return L"DORMER"; }
    /// After the framework's entries: "Description", "Length" and "Height".
    void summaryInfo(SummaryInfo& entries) const override;

    /// LIST's lines of the dormer: its shape, the roof it stands on, the start of its base line,
    /// its width along the base line and its height (ZevaDbDormerEdit.cpp).
    void list(std::vector<std::wstring>& lines) const override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;

private:
    /// The filed fields, copied as a whole when a record has been read completely.
    void takeFiledFields(const ZevaDbDormer& read);
    /// One cell of `length` along x and `width` along y, offsets 0.
    [[nodiscard]] Korv::ErrorStatus writeLayout(double length, double width);
    /// Both regeneration passes; `second` is updateDormerElements2.
    [[nodiscard]] Korv::ErrorStatus regenerate(bool second, bool noWallRefit);

    DormerShape mShapeType = kShaded;
    double mHeight = 0.0;
    double mInsertionHeight = 0.5;
    bool mWallsOnTop = false, mInterruptEave = false, mCreateWindow = false, mCreateWalls = true;
    bool mFrontWallIsDifferent = false, mIsClockWise = true;
    KvDbObjectId mRoofId;
    JnDbDormerRoofData::RoofEaveType mRoofEaveType = JnDbDormerRoofData::kEaveType1;
    KvDbObjectId mRoofStyleId;
    double mRoofThickness = 0.0;
    double mRoofFrontElevation = 0.0, mRoofFront1stAngle, mRoofFront2ndAngle, mRoofFrontExtention = 0.2;
    double mRoofSideElevation = 0.0, mRoofSide1stAngle, mRoofSide2ndAngle, mRoofSideExtention = 0.2;
    double mRoofCuttingHeigth = 0.5, mRoofGableExtention = 0.0;
    unsigned short mRoofSegmentsNo = 30;
    KvArray<KvDbObjectId> mWallIds;
    double mWallSideElevation = 0.0, mWallFrontElevation = 0.0;
    bool mWallSideReversed = false, mWallFrontReversed = false;
    KvArray<KvDbObjectId> mWindowIds;
    JnDbDormerWindowAssemblyData::BuildingType mWindowBuildingPart = JnDbDormerWindowAssemblyData::kWindow;
    bool mWindowCreateStyle = true, mWindowAdjustSize = true;
    double mWindowDistFromTop = 0.3, mWindowDistFromBottom = 0.3, mWindowDistFromSide = 0.3;
    double mInitialLength = -1.0, mInitialWidth = -1.0;
    bool mLayoutPending = false;
    bool mIsDirty = false;
    QelDbAnchorToRef* mHeldAnchor = nullptr;
    // Where and how large the dormer stood before the edit command that marked it (not filed):
    // its start, direction, insertion height, sizes and its anchor's offset on the roof.
    void keepPlaceBeforeEdit();
    // The values a scaling scales, in the order of scaleBy's list.
    std::vector<double*> scaledValues();
    bool mHasPlaceBeforeEdit = false;
    // The edit would have put it where no face of its roof takes it (not filed).
    bool mEditFoundNoFace = false;
    KvGePoint3d mStartBeforeEdit;
    KvGeVector3d mDirectionBeforeEdit;
    std::shared_ptr<ZevaDormerAnchorState> mAnchorBeforeEdit; // its anchor's placement
    double mLengthBeforeEdit = 0.0, mWidthBeforeEdit = 0.0;
    std::vector<double> mValuesBeforeEdit;
};
