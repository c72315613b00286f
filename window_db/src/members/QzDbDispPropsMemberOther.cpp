/// \file The member display properties' own settings read from and written into host display
/// properties.
#include "ZevaWindowDb/QzDbDispPropsMemberOther.h"
#include "ZevaWindowDb/ZevaWindowDbStatus.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {
template <class Props>
Props* strReadable(QelDbDispProps* props) {
    auto* p = Props::cast(props);
    return p && (p->isReadEnabled() || p->isWriteEnabled()) ? p : nullptr;
}
template <class Props>
Props* strWritable(QelDbDispProps* props) {
    auto* p = Props::cast(props);
    return p && p->isWriteEnabled() ? p : nullptr;
}
} // namespace

QzDbAbstractNodeData* QzDbDispPropsMemberOther::clone() const {
    auto* c = new QzDbDispPropsMemberOther();
    c->copyFrom(this);
    return c;
}

void QzDbDispPropsMemberOther::getData(QelDbDispProps* props) {
    if (auto* member = strReadable<QelsDbDispPropsMember>(props))
        (void)setDisableCustomBlocks(member->customBlocksDisabled());
}

void QzDbDispPropsMemberOther::applyData(QelDbDispProps*& props) const {
    if (auto* member = strWritable<QelsDbDispPropsMember>(props))
        (void)member->setCustomBlocksDisabled(disableCustomBlocks());
}

QzDbAbstractNodeData* QzDbDispPropsMemberPlanOther::clone() const {
    auto* c = new QzDbDispPropsMemberPlanOther();
    c->copyFrom(this);
    return c;
}

void QzDbDispPropsMemberPlanOther::clear() {
    QzDbDispPropsMemberOther::clear();
    mTrueCutBody = false, mOverride = true, mElevation = 0.0;
}

void QzDbDispPropsMemberPlanOther::copyFrom(const QzDbAbstractOtherData* other) {
    QzDbDispPropsMemberOther::copyFrom(other);
    if (const auto* o = dynamic_cast<const QzDbDispPropsMemberPlanOther*>(other))
        mTrueCutBody = o->mTrueCutBody, mOverride = o->mOverride, mElevation = o->mElevation;
}

void QzDbDispPropsMemberPlanOther::getData(QelDbDispProps* props) {
    QzDbDispPropsMemberOther::getData(props);
    auto* plan = strReadable<QelsDbDispPropsMemberPlan>(props);
    if (!plan) return;
    mOverride = (plan->flags() & QelsDbDispPropsMemberPlan::kConfigCutPlane) == 0;
    mElevation = mOverride ? plan->cutPlaneElevation() : QelDispRepManager::cutPlaneHeight(plan->database());
    mTrueCutBody = (plan->flags() & QelsDbDispPropsMemberPlan::kTrueCutBody) != 0;
}

void QzDbDispPropsMemberPlanOther::applyData(QelDbDispProps*& props) const {
    QzDbDispPropsMemberOther::applyData(props);
    auto* plan = strWritable<QelsDbDispPropsMemberPlan>(props);
    if (!plan) return;
    zw::keepOwnIfRefused(plan->setCutPlaneElevation(mElevation));
    Korv::Int32 flags = plan->flags() & ~QelsDbDispPropsMemberPlan::kConfigCutPlane;
    if (!mOverride) flags |= QelsDbDispPropsMemberPlan::kConfigCutPlane;
    (void)plan->setFlags(flags); // the plan's own bits only: taken
    flags &= ~QelsDbDispPropsMemberPlan::kTrueCutBody;
    if (mTrueCutBody) flags |= QelsDbDispPropsMemberPlan::kTrueCutBody;
    (void)plan->setFlags(flags);
}

void QzDbDispPropsMemberPlanOther::setTrueCutBody(const bool& on) { mTrueCutBody = on; }
void QzDbDispPropsMemberPlanOther::setOverrideConfigCutPlane(const bool& on) { mOverride = on; }
void QzDbDispPropsMemberPlanOther::setCutPlaneElevation(const double& elevation) { mElevation = elevation; }

QzDbAbstractNodeData* QzDbDispPropsMemberPlanSketchOther::clone() const {
    auto* c = new QzDbDispPropsMemberPlanSketchOther();
    c->copyFrom(this);
    return c;
}

void QzDbDispPropsMemberPlanSketchOther::clear() {
    QzDbDispPropsMemberPlanOther::clear();
    mSketchFlag = false;
    for (double& v : mValues) v = 0.0;
}

void QzDbDispPropsMemberPlanSketchOther::copyFrom(const QzDbAbstractOtherData* other) {
    QzDbDispPropsMemberPlanOther::copyFrom(other);
    if (const auto* o = dynamic_cast<const QzDbDispPropsMemberPlanSketchOther*>(other)) {
        mSketchFlag = o->mSketchFlag;
        for (int i = 0; i < 3; ++i) mValues[i] = o->mValues[i];
    }
}

void QzDbDispPropsMemberPlanSketchOther::getData(QelDbDispProps* props) {
    QzDbDispPropsMemberPlanOther::getData(props);
    auto* sketch = strReadable<QelsDbDispPropsMemberPlanSketch>(props);
    if (!sketch) return;
    mSketchFlag = sketch->sketchFlag();
    for (int i = 0; i < 3; ++i) mValues[i] = sketch->sketchValue(i);
}

void QzDbDispPropsMemberPlanSketchOther::applyData(QelDbDispProps*& props) const {
    QzDbDispPropsMemberPlanOther::applyData(props);
    auto* sketch = strWritable<QelsDbDispPropsMemberPlanSketch>(props);
    if (!sketch) return;
    zw::keepOwnIfRefused(sketch->setSketchValue(0, mValues[0]));
    zw::keepOwnIfRefused(sketch->setSketchValue(1, mValues[1]));
    zw::keepOwnIfRefused(sketch->setSketchFlag(mSketchFlag));
    zw::keepOwnIfRefused(sketch->setSketchValue(2, mValues[2]));
}
