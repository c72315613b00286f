/// \file Copies and projection setters of the floor-area and volume-room records.
#include "ZevaQuantitiesDb/JnDbAreaFloorData.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomData.h"
#include "qelprofile/QelGeProfile.h"

JnDbFloorPlanAreaDwgData::JnDbFloorPlanAreaDwgData() : profile(new QelGeProfile) {}

JnDbFloorPlanAreaDwgData::JnDbFloorPlanAreaDwgData(const JnDbFloorPlanAreaDwgData& other) { *this = other; }

const JnDbFloorPlanAreaDwgData& JnDbFloorPlanAreaDwgData::operator=(const JnDbFloorPlanAreaDwgData& other) {
    if (&other == this) return *this;
    name = other.name;
    remark = other.remark;
    areaClass = other.areaClass;
    sign = other.sign;
    auto* copy = other.profile != nullptr ? new QelGeProfile(*other.profile) : new QelGeProfile;
    delete profile;
    profile = copy;
    objectId = other.objectId;
    xrefId = other.xrefId;
    objectHandle = other.objectHandle;
    xrefHandle = other.xrefHandle;
    xrefPath = other.xrefPath;
    partIds = other.partIds;
    partXrefIds = other.partXrefIds;
    partHandles = other.partHandles;
    partXrefHandles = other.partXrefHandles;
    partXrefPaths = other.partXrefPaths;
    area = other.area;
    story = other.story;
    isSummed = other.isSummed;
    return *this;
}

JnDbFloorPlanAreaDwgData::~JnDbFloorPlanAreaDwgData() { delete profile; }

void JnDbVolumeRoomData::setRoofProj(Volumod::Body v) {
    mRoofProj = v.copy();
    mProjectionFlag = static_cast<short>(mProjectionFlag | kBuildRoofProjection);
    modifyState(kProjection, true);
}

void JnDbVolumeRoomData::setFloorProj(Volumod::Body v) {
    mFloorProj = v.copy();
    mProjectionFlag = static_cast<short>(mProjectionFlag | kBuildFloorProjection);
    modifyState(kProjection, true);
}

void JnDbVolumeRoomData::setRoofCut(Volumod::Body v) {
    mRoofCut = v.copy();
    mProjectionFlag = static_cast<short>(mProjectionFlag | kBuildRoofProjection);
    modifyState(kProjection, true);
}

void JnDbVolumeRoomData::setFloorCut(Volumod::Body v) {
    mFloorCut = v.copy();
    mProjectionFlag = static_cast<short>(mProjectionFlag | kBuildFloorProjection);
    modifyState(kProjection, true);
}
