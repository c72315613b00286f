/// \file The extra display data of volume rooms.
#include "ZevaQuantitiesDb/QzDbDispPropsVolumeRoomOther.h"

#include "core/ZevaQntDrawing.h"
#include "kvdb/KvDbObject.h"
#include "qelarch/QelDbDispPropsMassGroup.h"
#include "qeldisplay/QelDispRepManager.h"

QzDbDispPropsVolumeRoomOther::~QzDbDispPropsVolumeRoomOther() = default;

QzDbAbstractNodeData* QzDbDispPropsVolumeRoomOther::clone() const {
    auto* copy = new QzDbDispPropsVolumeRoomOther;
    copy->copyFrom(this);
    return copy;
}

void QzDbDispPropsVolumeRoomOther::clear() {
    QzDbAbstractOtherData::clear();
    mMarkerSize = 0;
    mOverrideCut = true;
    mElevation = 0;
}

void QzDbDispPropsVolumeRoomOther::copyFrom(const QzDbAbstractOtherData* other) {
    QzDbAbstractOtherData::copyFrom(other);
    if (const auto* o = dynamic_cast<const QzDbDispPropsVolumeRoomOther*>(other)) {
        mMarkerSize = o->mMarkerSize;
        mOverrideCut = o->mOverrideCut;
        mElevation = o->mElevation;
    }
}

void QzDbDispPropsVolumeRoomOther::getData(QelDbDispProps* props) {
    const auto* mg = QelDbDispPropsMassGroup::cast(props);
    if (mg == nullptr) return;
    mMarkerSize = mg->markerSize();
    if (const auto* plan = QelDbDispPropsMassGroupPlan::cast(props)) {
        mOverrideCut = !plan->useConfigCutPlane();
        mElevation =
            plan->effectiveCutPlaneElevation(plan->database() != nullptr ? plan->database() : zq::workingDrawing());
    }
}

void QzDbDispPropsVolumeRoomOther::applyData(QelDbDispProps*& props) const {
    auto* mg = QelDbDispPropsMassGroup::cast(props);
    if (mg == nullptr) return;
    (void)mg->setMarkerSize(mMarkerSize); // a size below 0 is refused and the old one kept
    if (auto* plan = QelDbDispPropsMassGroupPlan::cast(props)) {
        (void)plan->setUseConfigCutPlane(!mOverrideCut);
        (void)plan->setCutPlaneElevation(mElevation); // NaN is refused
    }
}

Korv::ErrorStatus QzDbDispPropsVolumeRoomOther::setMarkerSize(const double& size) {
    mMarkerSize = size;
    return Korv::eOk;
}

Korv::ErrorStatus QzDbDispPropsVolumeRoomOther::setOverrideConfigCutPlane(const bool& on) {
    mOverrideCut = on;
    return Korv::eOk;
}

Korv::ErrorStatus QzDbDispPropsVolumeRoomOther::setCutPlaneElevation(const double& elevation) {
    mElevation = elevation;
    return Korv::eOk;
}
