// Other-data records of display properties.
#include "ZevaBaseDb/QzDbOtherData.h"

#include "qeldisplay/QelDbDispProps.h"

QzDbAbstractOtherData::~QzDbAbstractOtherData() = default;

QzDbAbstractNodeData* QzDbAbstractOtherData::clone() const {
    struct Plain : QzDbAbstractOtherData {};
    auto* c = new Plain();
    c->copyFrom(this);
    return c;
}

void QzDbAbstractOtherData::copyFrom(const QzDbAbstractOtherData* other) {
    if (other) mDisableCustomBlocks = other->mDisableCustomBlocks;
}

Korv::ErrorStatus QzDbAbstractOtherData::setDisableCustomBlocks(const bool& on) {
    mDisableCustomBlocks = on;
    return Korv::eOk;
}

QzDbAbstractNodeData* QzDbDispPropsMaterialOther::clone() const {
    auto* c = new QzDbDispPropsMaterialOther();
    c->copyFrom(this);
    return c;
}

void QzDbDispPropsMaterialOther::copyFrom(const QzDbAbstractOtherData* other) {
    auto* o = dynamic_cast<const QzDbDispPropsMaterialOther*>(other);
    if (!o || o == this) return;
    for (int i = 0; i < 6; ++i) mSides[i] = o->mSides[i];
    mMaterial = o->mMaterial;
    mMapping = o->mMapping;
    mCutMaterial = o->mCutMaterial;
    mBodyMaterial = o->mBodyMaterial;
    mExclude2D = o->mExclude2D;
    mDisplayHidden = o->mDisplayHidden;
    mMergeCommon = o->mMergeCommon;
}

int QzDbDispPropsMaterialOther::sideMask() const {
    int mask = 0;
    if (top()) mask |= kTop;
    if (bottom()) mask |= kBottom;
    if (right()) mask |= kRight;
    if (left()) mask |= kLeft;
    if (front()) mask |= kFront;
    if (back()) mask |= kBack;
    return mask;
}

void QzDbDispPropsMaterialOther::setSideMask(int mask) {
    setTop((mask & kTop) != 0);
    setBottom((mask & kBottom) != 0);
    setRight((mask & kRight) != 0);
    setLeft((mask & kLeft) != 0);
    setFront((mask & kFront) != 0);
    setBack((mask & kBack) != 0);
}

void QzDbDispPropsMaterialOther::getData(QelDbDispProps* props) {
    auto* m = QelDbDispPropsMaterial::cast(props);
    if (!m || !(m->isReadEnabled() || m->isWriteEnabled())) return;
    setSideMask(m->sideMask());
    mMaterial = m->materialId();
    mMapping = m->mappingType();
    mCutMaterial = m->cutSurfaceMaterialId();
    mBodyMaterial = m->bodyMaterialId();
    mExclude2D = m->excludeFrom2D();
    mDisplayHidden = m->displayHidden();
    mMergeCommon = m->mergeCommon();
}

void QzDbDispPropsMaterialOther::applyData(QelDbDispProps*& props) const {
    auto* m = QelDbDispPropsMaterial::cast(props);
    if (!m || !m->isWriteEnabled()) return;
    // The host's answers are not reported: each setting is written on its own.
    (void)m->setSideMask(0);
    (void)m->setSideMask(sideMask());
    (void)m->setMaterialId(mMaterial);
    (void)m->setMappingType(static_cast<QelDbDispPropsMaterial::SurfaceMappingType>(mMapping));
    (void)m->setCutSurfaceMaterialId(mCutMaterial);
    (void)m->setBodyMaterialId(mBodyMaterial);
    (void)m->setExcludeFrom2D(mExclude2D);
    (void)m->setDisplayHidden(mDisplayHidden);
    (void)m->setMergeCommon(mMergeCommon);
}
