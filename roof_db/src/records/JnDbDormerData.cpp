/// \file The value record of one dormer.
#include "ZevaRoofDb/JnDbDormerData.h"

#include <cmath>

namespace {

// The faces of `copy` at the positions that `faces` have in `source` (faces not of `source`
// are left out).
QzArray<Volumod::Face*> remapFaces(const QzArray<Volumod::Face*>& faces, const Volumod::Body& source,
                                   const Volumod::Body& copy) {
    QzArray<Volumod::Face*> mapped;
    for (INT_PTR i = 0; i < faces.GetSize(); ++i) {
        Volumod::Face* s = source.faceList();
        Volumod::Face* c = copy.faceList();
        for (; s != nullptr && c != nullptr && s != faces[i]; s = s->next(), c = c->next()) {}
        if (s != nullptr && c != nullptr) mapped.Add(c);
    }
    return mapped;
}
} // namespace

JnDbDormerData::JnDbDormerData() = default;

JnDbDormerData::JnDbDormerData(const JnDbDormerData& other) : QzDbData() { *this = other; }

JnDbDormerData::~JnDbDormerData() { mMasterRoofBody.init(); }

JnDbDormerData& JnDbDormerData::operator=(const JnDbDormerData& o) {
    if (this == &o) return *this;
    QzDbData::operator=(o);
    cellOrigin = o.cellOrigin;
    recreateOnApply = o.recreateOnApply;
    mMasterRoofId = o.mMasterRoofId;
    mDescription = o.mDescription;
    mShape = o.mShape;
    mLastShape = o.mLastShape;
    mFirstPoint = o.mFirstPoint;
    mSecondPoint = o.mSecondPoint;
    mDirectionX = o.mDirectionX;
    mWallsDirection = o.mWallsDirection;
    mLength = o.mLength;
    mHeight = o.mHeight;
    mInsertionHeight = o.mInsertionHeight;
    mMasterRoofElevation = o.mMasterRoofElevation;
    mRoofEdgeDistance = o.mRoofEdgeDistance;
    mInterruptEave = o.mInterruptEave;
    mWallsOnTop = o.mWallsOnTop;
    mCreateWindows = o.mCreateWindows;
    mCreateWalls = o.mCreateWalls;
    mFrontWallIsDifferent = o.mFrontWallIsDifferent;
    mMustRecreateIfDemaged = o.mMustRecreateIfDemaged;
    mIsClockWise = o.mIsClockWise;
    mMouseHeight = o.mMouseHeight;
    mWasModified = o.mWasModified;
    // The copy's faces are faces of its own body, so they stay valid when the source goes.
    mMasterRoofBody.init();
    mMasterRoofBody = o.mMasterRoofBody.copy();
    mSelectedFaces = remapFaces(o.mSelectedFaces, o.mMasterRoofBody, mMasterRoofBody);
    mFirstPointTransf = o.mFirstPointTransf;
    mSecondPointTransf = o.mSecondPointTransf;
    mSideWalls = o.mSideWalls;
    mFrontWall = o.mFrontWall;
    mRoofData = o.mRoofData;
    mWindowData = o.mWindowData;
    mWallsId = o.mWallsId;
    mWindowsId = o.mWindowsId;
    mDormerId = o.mDormerId;
    mCellId = o.mCellId;
    return *this;
}

void JnDbDormerData::setShape(const ZevaDbDormer::DormerShape& shape) {
    mLastShape = mShape;
    mShape = shape;
    modifyState(kShapeMod, true);
}

void JnDbDormerData::setFirstPoint(const KvGePoint2d& point) {
    mFirstPoint = point;
    modifyState(kPointsMod, true);
    setLength(mFirstPoint.distanceTo(mSecondPoint));
}

void JnDbDormerData::setSecondPoint(const KvGePoint2d& point) {
    mSecondPoint = point;
    modifyState(kPointsMod, true);
    setLength(mFirstPoint.distanceTo(mSecondPoint));
}

void JnDbDormerData::setHeight(const double& height) {
    mHeight = height;
    modifyState(kHeightMod, true);
    switch (mShape) {
    case ZevaDbDormer::kShaded:
    case ZevaDbDormer::kTrapezoid:
    case ZevaDbDormer::kTriangle:
    case ZevaDbDormer::kRound: mRoofData.setFrontElevation(height); break;
    case ZevaDbDormer::kGable:
    case ZevaDbDormer::kHip:
    case ZevaDbDormer::kDoubleHip:
    case ZevaDbDormer::kCompass: mRoofData.setSideElevation(height); break;
    default: break;
    }
}

void JnDbDormerData::setRoofData(const JnDbDormerRoofData& data) {
    mRoofData = data;
    modifyState(kRoofDataMod, true);
}

void JnDbDormerData::setWindowData(const JnDbDormerWindowAssemblyData& data) {
    mWindowData = data;
    modifyState(kWindowDataMod, true);
}

void JnDbDormerData::setMasterRoofBody(const Volumod::Body& body) {
    // The selected faces are faces of the held body: they go with it, so that no calculation
    // walks on from a face of a body that no longer exists.
    mSelectedFaces.RemoveAll();
    mMasterRoofBody.init();
    mMasterRoofBody = body.copy();
}

void JnDbDormerData::compare(const JnDbDormerData& o) {
    QzDbData::compare(o);
    auto differs = [](double a, double b) { return std::fabs(a - b) > kDormerTolerance; };
    uint64_t bits = 0;
    if (!(mDescription == o.mDescription)) bits |= kDescriptionMod;
    if (mShape != o.mShape) bits |= kShapeMod;
    if (differs(mLength, o.mLength)) bits |= kLengthMod;
    if (differs(mHeight, o.mHeight)) bits |= kHeightMod;
    if (differs(mInsertionHeight, o.mInsertionHeight)) bits |= kInsertionHeightMod;
    if (mWallsOnTop != o.mWallsOnTop) bits |= kWallsOnTopMod;
    if (mInterruptEave != o.mInterruptEave) bits |= kInterruptEaveMod;
    if (mCreateWindows != o.mCreateWindows) bits |= kCreateWindowsMod;
    if (mCreateWalls != o.mCreateWalls) bits |= kCreateWallsMod;
    if (mFrontWallIsDifferent != o.mFrontWallIsDifferent) bits |= kFrontWallIsDifferentMod;
    if (!mRoofData.compare(o.mRoofData)) bits |= kRoofDataMod;
    if (!mSideWalls.compare(o.mSideWalls)) bits |= kSideWallsMod;
    if (!mFrontWall.compare(o.mFrontWall)) bits |= kFrontWallMod;
    if (!mWindowData.compare(o.mWindowData)) bits |= kWindowDataMod;
    modifyMultipleSelState(bits, true);
}
