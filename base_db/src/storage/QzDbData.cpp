// The base record of per-object data.
#include "ZevaBaseDb/QzDbData.h"

#include "ZevaBaseDb/ZevaIfPlanes.h"
#include "qelbase/QelDbGeo.h"

namespace {
ZevaIfPlanes* planesService() { return zevaQueryService<ZevaIfPlanes>(L"ZevaDbVarsPlanes"); }
} // namespace

QzDbData::QzDbData() = default;
QzDbData::QzDbData(const QzDbData& other) { *this = other; }
QzDbData& QzDbData::operator=(const QzDbData& other) {
    if (this == &other) return *this;
    mModified = other.mModified;
    mMultiSel = other.mMultiSel;
    mLayer = other.mLayer;
    mNotes = other.mNotes;
    mConnected = other.mConnected;
    mBottomDesc = other.mBottomDesc;
    mBottomElev = other.mBottomElev;
    mTopDesc = other.mTopDesc;
    mTopElev = other.mTopElev;
    return *this;
}

void QzDbData::setLayer(QelRmCString layer) {
    mLayer = layer;
    mModified |= kLayerMod;
}
QelRmCString QzDbData::layer() const { return mLayer; }
void QzDbData::setNotes(QelRmCString notes) {
    mNotes = notes;
    mModified |= kNotesMod;
}
QelRmCString QzDbData::notes() const { return mNotes; }
void QzDbData::setConnected(bool connected) {
    mConnected = connected;
    mModified |= kConnectedMod;
}

void QzDbData::storyConnectionInfo(double& bottomElev, QelRmCString& bottomDesc, double& topElev,
                                   QelRmCString& topDesc) const {
    bottomElev = mBottomElev;
    bottomDesc = mBottomDesc;
    topElev = mTopElev;
    topDesc = mTopDesc;
}

void QzDbData::setStoryConnectionInfo(const double& bottomElev, const QelRmCString& bottomDesc, const double& topElev,
                                      const QelRmCString& topDesc) {
    mBottomElev = bottomElev;
    mBottomDesc = bottomDesc;
    mTopElev = topElev;
    mTopDesc = topDesc;
}

// The entity's story connection and its elevations (of the default planes when it is
// not connected); without the planes service the record stays as it is.
void QzDbData::setStoryConnectionInfo(const QelDbGeo* entity) {
    ZevaIfPlanes* planes = entity != nullptr ? planesService() : nullptr;
    if (planes == nullptr) return;
    // An entity connected through the object it is anchored to counts as connected.
    bool connected = mConnected;
    double bottom = mBottomElev, top = mTopElev;
    planes->getConnectionElevations(entity, connected, bottom, top, true);
    mConnected = connected;
    mBottomElev = bottom;
    mTopElev = top;
}

bool QzDbData::applyStoryConectionData(QelDbGeo* entity) {
    if (!entity || !planesService()) return false;
    return false;
}

void QzDbData::compare(const QzDbData& other) {
    if (mConnected != other.mConnected) mMultiSel |= kConnectedMod;
    if (mNotes.Compare(other.mNotes) != 0) mMultiSel |= kNotesMod;
    if (mBottomDesc.Compare(other.mBottomDesc) != 0) mMultiSel |= kBottomLevelDescMod;
    if (mTopDesc.Compare(other.mTopDesc) != 0) mMultiSel |= kTopLevelDescMod;
}
