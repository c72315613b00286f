/// \file The dormer: run-time class, construction, its parameters and their filing.
#include "ZevaRoofDb/ZevaDbDormer.h"

#include <cmath>

#include "ZevaRoofDb/JnDbDormerManager.h"
#include "core/ZevaRoofShellFiling.h"
#include "qelbase/QelDbAnchor.h"

ZR_DEFINE_DB(ZevaDbDormer, L"QelDbLayoutGrid2d")

namespace {
ZevaDbDormer::DormerContext gContext = ZevaDbDormer::kContextNone;
bool gInPreview = false;
const double kQuarterTurn = std::atan(1.0);         // 45 degrees
const double kTwelfthTurn = std::atan(1.0) * 2 / 3; // 30 degrees
} // namespace

ZevaDbDormer::ZevaDbDormer()
    : mRoofFront1stAngle(kQuarterTurn), mRoofFront2ndAngle(kTwelfthTurn), mRoofSide1stAngle(kQuarterTurn),
      mRoofSide2ndAngle(kTwelfthTurn) {}
ZevaDbDormer::~ZevaDbDormer() { delete mHeldAnchor; }

void ZevaDbDormer::holdAnchor(QelDbAnchorToRef* anchor) {
    if (anchor == mHeldAnchor) return;
    delete mHeldAnchor;
    mHeldAnchor = anchor;
}

QelDbAnchorToRef* ZevaDbDormer::takeHeldAnchor() {
    QelDbAnchorToRef* anchor = mHeldAnchor;
    mHeldAnchor = nullptr;
    return anchor;
}

ZevaDbDormer::DormerContext ZevaDbDormer::dormerContext() { return gContext; }
void ZevaDbDormer::setDormerContext(const DormerContext& context) { gContext = context; }
bool ZevaDbDormer::isInPreview() { return gInPreview; }
void ZevaDbDormer::setIsInPreview(const bool& on) { gInPreview = on; }

Korv::ErrorStatus ZevaDbDormer::setHeight(const double& height) {
    if (height < 0.0) return Korv::eBadInput;
    assertWriteEnabled();
    mHeight = height;
    switch (mShapeType) {
    case kGable:
    case kHip:
    case kDoubleHip:
    case kCompass: mRoofSideElevation = height; break;
    case kShaded:
    case kTrapezoid:
    case kTriangle:
    case kRound: mRoofFrontElevation = height; break;
    default: break;
    }
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbDormer::setInsertionHeight(const double& height) {
    if (height < 0.0) return Korv::eBadInput;
    assertWriteEnabled();
    mInsertionHeight = height;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbDormer::setWallIds(const KvArray<KvDbObjectId>& walls) {
    if (walls.length() > 3) return Korv::eBadInput;
    assertWriteEnabled();
    mWallIds = walls;
    return Korv::eOk;
}

// ---- filing ----

namespace {
void writeIds(KvDbDwgFiler* filer, const KvArray<KvDbObjectId>& ids) {
    filer->writeInt32(static_cast<Korv::Int32>(ids.length()));
    for (int i = 0; i < ids.length(); ++i) filer->writeSoftPointerId(KvDbSoftPointerId(ids[i]));
}

Korv::ErrorStatus readIds(KvDbDwgFiler* filer, KvArray<KvDbObjectId>& ids) {
    ids.setLogicalLength(0);
    Korv::Int32 n = 0;
    if (Korv::ErrorStatus es = filer->readInt32(&n); es != Korv::eOk) return es;
    if (n < 0) return Korv::eBadInput;
    for (Korv::Int32 i = 0; i < n; ++i) {
        KvDbSoftPointerId id;
        if (Korv::ErrorStatus es = filer->readSoftPointerId(&id); es != Korv::eOk) return es;
        ids.append(id);
    }
    return Korv::eOk;
}
} // namespace

Korv::ErrorStatus ZevaDbDormer::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = QelDbLayoutGrid2d::dwgOutFields(filer); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = zeva::writeVersions(filer, kVersion); es != Korv::eOk) return es;
    filer->writeInt32(mShapeType);
    filer->writeDouble(mHeight);
    for (bool b : {mWallsOnTop, mInterruptEave, mIsClockWise, mCreateWindow, mCreateWalls, mFrontWallIsDifferent})
        filer->writeBool(b);
    filer->writeSoftPointerId(KvDbSoftPointerId(mRoofId));
    filer->writeInt32(mRoofEaveType);
    filer->writeSoftPointerId(KvDbSoftPointerId(mRoofStyleId));
    for (double d : {mRoofThickness, mRoofFrontElevation, mRoofFront1stAngle, mRoofFront2ndAngle, mRoofFrontExtention,
                     mRoofSideElevation, mRoofSide1stAngle, mRoofSide2ndAngle, mRoofSideExtention, mRoofCuttingHeigth,
                     mRoofGableExtention})
        filer->writeDouble(d);
    filer->writeUInt16(mRoofSegmentsNo);
    writeIds(filer, mWallIds);
    writeIds(filer, mWindowIds);
    filer->writeInt32(mWindowBuildingPart);
    filer->writeBool(mWindowAdjustSize);
    filer->writeDouble(mWindowDistFromTop);
    filer->writeDouble(mWindowDistFromBottom);
    filer->writeDouble(mWindowDistFromSide);
    filer->writeBool(mWindowCreateStyle);
    filer->writeDouble(mWallSideElevation);
    filer->writeDouble(mWallFrontElevation);
    filer->writeBool(mWallSideReversed);
    filer->writeBool(mWallFrontReversed);
    filer->writeDouble(mInsertionHeight);
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaDbDormer::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = QelDbLayoutGrid2d::dwgInFields(filer); es != Korv::eOk) return es;
    short framework = 0, version = 0;
    if (Korv::ErrorStatus es = zr::readVersions(filer, this, framework, version, kVersion); es != Korv::eOk) return es;
    // Everything is read into a dormer of defaults first: fields that an older class version
    // does not file keep their defaults, and a damaged record leaves this dormer as it was.
    ZevaDbDormer read;
    Korv::Int32 value = 0;
    filer->readInt32(&value);
    read.mShapeType = static_cast<DormerShape>(value);
    filer->readDouble(&read.mHeight);
    for (bool* b : {&read.mWallsOnTop, &read.mInterruptEave, &read.mIsClockWise, &read.mCreateWindow,
                    &read.mCreateWalls, &read.mFrontWallIsDifferent})
        filer->readBool(b);
    KvDbSoftPointerId id;
    filer->readSoftPointerId(&id);
    read.mRoofId = id;
    filer->readInt32(&value);
    read.mRoofEaveType = static_cast<JnDbDormerRoofData::RoofEaveType>(value);
    filer->readSoftPointerId(&id);
    read.mRoofStyleId = id;
    for (double* d :
         {&read.mRoofThickness, &read.mRoofFrontElevation, &read.mRoofFront1stAngle, &read.mRoofFront2ndAngle,
          &read.mRoofFrontExtention, &read.mRoofSideElevation, &read.mRoofSide1stAngle, &read.mRoofSide2ndAngle,
          &read.mRoofSideExtention, &read.mRoofCuttingHeigth, &read.mRoofGableExtention})
        filer->readDouble(d);
    filer->readUInt16(&read.mRoofSegmentsNo);
    if (Korv::ErrorStatus es = readIds(filer, read.mWallIds); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = readIds(filer, read.mWindowIds); es != Korv::eOk) return es;
    filer->readInt32(&value);
    read.mWindowBuildingPart = static_cast<JnDbDormerWindowAssemblyData::BuildingType>(value);
    filer->readBool(&read.mWindowAdjustSize);
    filer->readDouble(&read.mWindowDistFromTop);
    filer->readDouble(&read.mWindowDistFromBottom);
    filer->readDouble(&read.mWindowDistFromSide);
    if (version >= 2) filer->readBool(&read.mWindowCreateStyle);
    if (version >= 3) {
        filer->readDouble(&read.mWallSideElevation);
        filer->readDouble(&read.mWallFrontElevation);
    }
    if (version >= 4) {
        filer->readBool(&read.mWallSideReversed);
        filer->readBool(&read.mWallFrontReversed);
    }
    if (version >= 5) filer->readDouble(&read.mInsertionHeight);
    if (Korv::ErrorStatus es = filer->filerStatus(); es != Korv::eOk) return es;
    if (read.mWallIds.length() > 3) return Korv::eBadInput; // never more than three walls
    if (version < 5) {
        // Older builds kept no insertion height: the base line's height above the master roof.
        QelDbGeo* roof = nullptr;
        if (kvdbOpenObject(roof, masterRoofId(), KvDb::kForRead) == Korv::eOk && roof != nullptr) {
            double elevation = 0.0;
            if (JnDbDormerManager::instance().getMasterRoofElevation(roof, elevation))
                read.mInsertionHeight = location().z - elevation;
            roof->close();
        }
    }
    takeFiledFields(read);
    return Korv::eOk;
}

void ZevaDbDormer::takeFiledFields(const ZevaDbDormer& r) {
    mShapeType = r.mShapeType;
    mHeight = r.mHeight;
    mInsertionHeight = r.mInsertionHeight;
    mWallsOnTop = r.mWallsOnTop;
    mInterruptEave = r.mInterruptEave;
    mCreateWindow = r.mCreateWindow;
    mCreateWalls = r.mCreateWalls;
    mFrontWallIsDifferent = r.mFrontWallIsDifferent;
    mIsClockWise = r.mIsClockWise;
    mRoofId = r.mRoofId;
    mRoofEaveType = r.mRoofEaveType;
    mRoofStyleId = r.mRoofStyleId;
    mRoofThickness = r.mRoofThickness;
    mRoofFrontElevation = r.mRoofFrontElevation;
    mRoofFront1stAngle = r.mRoofFront1stAngle;
    mRoofFront2ndAngle = r.mRoofFront2ndAngle;
    mRoofFrontExtention = r.mRoofFrontExtention;
    mRoofSideElevation = r.mRoofSideElevation;
    mRoofSide1stAngle = r.mRoofSide1stAngle;
    mRoofSide2ndAngle = r.mRoofSide2ndAngle;
    mRoofSideExtention = r.mRoofSideExtention;
    mRoofCuttingHeigth = r.mRoofCuttingHeigth;
    mRoofGableExtention = r.mRoofGableExtention;
    mRoofSegmentsNo = r.mRoofSegmentsNo;
    mWallIds = r.mWallIds;
    mWallSideElevation = r.mWallSideElevation;
    mWallFrontElevation = r.mWallFrontElevation;
    mWallSideReversed = r.mWallSideReversed;
    mWallFrontReversed = r.mWallFrontReversed;
    mWindowIds = r.mWindowIds;
    mWindowBuildingPart = r.mWindowBuildingPart;
    mWindowCreateStyle = r.mWindowCreateStyle;
    mWindowAdjustSize = r.mWindowAdjustSize;
    mWindowDistFromTop = r.mWindowDistFromTop;
    mWindowDistFromBottom = r.mWindowDistFromBottom;
    mWindowDistFromSide = r.mWindowDistFromSide;
}

Korv::ErrorStatus ZevaDbDormer::dxfInFields(KvDbDxfFiler* filer) {
    return zeva::dxfInThroughBase(filer, [&] { return QelDbLayoutGrid2d::dxfInFields(filer); });
}

Korv::ErrorStatus ZevaDbDormer::dxfOutFields(KvDbDxfFiler* filer) const {
    return zeva::dxfOutThroughBase(filer, [&] { return QelDbLayoutGrid2d::dxfOutFields(filer); });
}
