#pragma once
/// \file Interactive drag. `drag` prints the display prompt, then reads the
/// input queue: for every drag sample (a cursor position) it calls `sampler`
/// and, when that answers kNormal, `update`; the first real answer (a point,
/// a keyword, other text, Enter, Escape) ends the drag: `sampler` reads it and
/// `drag` answers what it returned (kNoChange for a final point counts as
/// kNormal: the click gave a point), calling `update` for kNormal.
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvArray.h"
#include "kvge/KvGePoint3d.h"
#include "kvrx/KvRxObject.h"

class KvDbEntity;
class KvDbDimData;
typedef KvArray<KvDbDimData*> KvDbDimDataPtrArray;

namespace kvcore {
struct InputItem;
}

class KV_EXPORT KvEdJig : public KvRxObject {
public:
    KV_DECLARE_MEMBERS(KvEdJig);

    enum DragStatus {
        kModeless = -17,
        kNoChange = -6,
        kCancel = -4,
        kOther = -3,
        kNull = -1,
        kNormal = 0,
        kKW1 = 1,
        kKW2,
        kKW3,
        kKW4,
        kKW5,
        kKW6,
        kKW7,
        kKW8,
        kKW9
    };
    enum UserInputControls {
        kGovernedByOrthoMode = 0x0001,
        kNullResponseAccepted = 0x0002,
        kDontEchoCancelForCtrlC = 0x0004,
        kDontUpdateLastPoint = 0x0008,
        kNoDwgLimitsChecking = 0x0010,
        kNoZeroResponseAccepted = 0x0020,
        kNoNegativeResponseAccepted = 0x0040,
        kAccept3dCoordinates = 0x0080,
        kAcceptMouseUpAsPoint = 0x0100,
        kAnyBlankTerminatesInput = 0x0200,
        kInitialBlankTerminatesInput = 0x0400,
        kAcceptOtherInputString = 0x0800,
        kGovernedByUCSDetect = 0x1000,
        kNoZDirectionOrtho = 0x2000,
        kImpliedFaceForUCSChange = 0x4000,
        kUseBasePointElevation = 0x8000
    };
    enum CursorType {
        kNoSpecialCursor = -1,
        kCrosshair = 0,
        kRectCursor,
        kRubberBand,
        kNotRotated,
        kTargetBox,
        kRotatedCrosshair,
        kCrosshairNoRotate,
        kInvisible,
        kEntitySelect,
        kParallelogram,
        kEntitySelectNoPersp,
        kPkfirstOrGrips,
        kCrosshairDashed
    };

    KvEdJig();
    ~KvEdJig() override;

    [[nodiscard]] DragStatus drag();
    [[nodiscard]] virtual DragStatus sampler();
    virtual bool update();
    virtual KvDbEntity* entity() const;
    virtual KvDbDimDataPtrArray* dimData(double dimScale);
    [[nodiscard]] virtual Korv::ErrorStatus setDimValue(const KvDbDimData* dimData, double dimValue);
    /// Appends entity() to the current space of the working drawing.
    KvDbObjectId append();

    const wchar_t* dispPrompt() const { return mPrompt.c_str(); }
    void setDispPrompt(const wchar_t* format, ...);
    const wchar_t* keywordList() const { return mKeywords.c_str(); }
    void setKeywordList(const wchar_t* keywords);
    CursorType specialCursorType() const { return mCursor; }
    void setSpecialCursorType(CursorType type) { mCursor = type; }
    UserInputControls userInputControls() const { return mControls; }
    void setUserInputControls(UserInputControls controls) { mControls = controls; }

    /// Read the current input of the drag (inside sampler).
    [[nodiscard]] DragStatus acquirePoint(KvGePoint3d& point);
    [[nodiscard]] DragStatus acquirePoint(KvGePoint3d& point, const KvGePoint3d& basePoint);
    [[nodiscard]] DragStatus acquireDist(double& distance);
    [[nodiscard]] DragStatus acquireDist(double& distance, const KvGePoint3d& basePoint);
    [[nodiscard]] DragStatus acquireAngle(double& angle);
    [[nodiscard]] DragStatus acquireAngle(double& angle, const KvGePoint3d& basePoint);

private:
    enum class Want { kPoint, kDist, kAngle };
    [[nodiscard]] DragStatus acquire(Want want, const KvGePoint3d* base, KvGePoint3d& point, double& value);
    std::wstring mPrompt, mKeywords;
    CursorType mCursor = kNoSpecialCursor;
    UserInputControls mControls = static_cast<UserInputControls>(0);
    bool mDragging = false;
    bool mFinal = false; // the last acquire read a real answer
    bool mEnded = false; // no input left: the drag is cancelled
    bool mHaveLast = false;
    KvGePoint3d mLast;
};
