/// \file Field access of the floor-area entity.
#include "ZevaQuantitiesDb/ZevaQntClasses.h"

const JnDbAreaFloorData::FloorArea& ZevaDbFloorArea::getGFA() const {
    assertReadEnabled();
    return mGFA;
}
const JnDbAreaFloorData::FloorArea& ZevaDbFloorArea::getCFA() const {
    assertReadEnabled();
    return mCFA;
}
const JnDbAreaFloorData::FloorAreaNFA& ZevaDbFloorArea::getNFA() const {
    assertReadEnabled();
    return mNFA;
}
const KvGePoint2d& ZevaDbFloorArea::startPoint() const {
    assertReadEnabled();
    return mStartPoint;
}

namespace {
void storeSummed(JnDbAreaFloorData::FloorArea& target, const JnDbAreaFloorData::FloorArea& value) {
    target = value;
    for (int i = 0; i < target.dwgData.GetSize(); ++i) target.dwgData[i].isSummed = true;
}
} // namespace

void ZevaDbFloorArea::setGFA(const JnDbAreaFloorData::FloorArea& v) {
    assertWriteEnabled();
    storeSummed(mGFA, v);
}
void ZevaDbFloorArea::setCFA(const JnDbAreaFloorData::FloorArea& v) {
    assertWriteEnabled();
    storeSummed(mCFA, v);
}
void ZevaDbFloorArea::setStartPoint(const KvGePoint2d& v) {
    assertWriteEnabled();
    mStartPoint = v;
}

const wchar_t* ZevaDbFloorArea::getLayerKey(QelRmCString& key) const {
    key = L"FLOORAREA";
    return key.GetString();
}

bool ZevaDbFloorArea::layerKey(std::wstring& key) const {
    key = L"FLOORAREA";
    return true;
}
