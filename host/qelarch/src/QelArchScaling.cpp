// Scaling the building objects for a unit change: every length they keep is
// multiplied by the description's factor, about the world origin.
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbRailing.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelScaleInfo.h"
#include "QelArchInternal.h"

using qelarch::scaled;

Korv::ErrorStatus QelDbWall::scaleBy(const QelScaleInfo& scale) {
    assertWriteEnabled();
    const double f = scale.scaleFactor();
    mStart = scaled(mStart, f);
    mEnd = scaled(mEnd, f);
    mWidth *= f;
    mHeight *= f;
    mCleanupRadius *= f;
    for (QelWallComponent& c : mComps) {
        c.width *= f;
        c.edgeOffset *= f;
    }
    for (QelBodyModifier& m : mModifiers)
        if (!m.body.isNull()) m.body.transform(Volumod::Transf3d(scale.matrix()));
    updateEcs();
    return Korv::eOk;
}

Korv::ErrorStatus QelDbOpeningBase::scaleBy(const QelScaleInfo& scale) {
    if (Korv::ErrorStatus es = QelDbGeo::scaleBy(scale); es != Korv::eOk) return es;
    const double f = scale.scaleFactor();
    mWidth *= f;
    mHeight *= f;
    mOffset *= f;
    mSill *= f;
    mWallWidth *= f;
    mSplay *= f;
    mSplayDepth *= f;
    mRebateWidth *= f;
    mRebateDepth *= f;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbMassElem::scaleBy(const QelScaleInfo& scale) {
    if (Korv::ErrorStatus es = QelDbGeo::scaleBy(scale); es != Korv::eOk) return es;
    const double f = scale.scaleFactor();
    mW *= f;
    mD *= f;
    mH *= f;
    mProfile.scaleBy(f, f);
    if (!mBody.isNull()) mBody.transform(Volumod::Transf3d(scale.matrix()));
    return Korv::eOk;
}

// Styles keep lengths of their own that objects take over; a unit change scales
// them like the objects' lengths. A style's other data (names, materials,
// identifiers, switches) stays.

Korv::ErrorStatus QelDbWallStyle::scaleBy(const QelScaleInfo& scale) {
    assertWriteEnabled();
    const double f = scale.scaleFactor();
    std::vector<QelWallComponent> comps = wallComponents();
    for (QelWallComponent& c : comps) {
        c.width *= f;
        c.edgeOffset *= f;
    }
    return setWallComponents(comps);
}

Korv::ErrorStatus QelDbLayeredWallStyle::scaleBy(const QelScaleInfo& scale) {
    if (Korv::ErrorStatus es = QelDbWallStyle::scaleBy(scale); es != Korv::eOk) return es;
    for (QelWallStyleLayer& layer : mLayers) layer.width *= scale.scaleFactor();
    return Korv::eOk;
}

namespace {
template <class Style>
Korv::ErrorStatus scaleSlabStyle(Style& style, const QelScaleInfo& scale) {
    std::vector<QelSlabComponent> comps = style.slabComponents();
    for (QelSlabComponent& c : comps) c.thickness *= scale.scaleFactor();
    return style.setSlabComponents(comps);
}
} // namespace

Korv::ErrorStatus QelDbSlabStyle::scaleBy(const QelScaleInfo& scale) { return scaleSlabStyle(*this, scale); }
Korv::ErrorStatus QelDbRoofSlabStyle::scaleBy(const QelScaleInfo& scale) { return scaleSlabStyle(*this, scale); }

Korv::ErrorStatus QelDbFramedOpeningStyle::scaleBy(const QelScaleInfo& scale) {
    assertWriteEnabled();
    const double f = scale.scaleFactor();
    mFrame.frameWidth *= f;
    mFrame.frameDepth *= f;
    mFrame.sashWidth *= f;
    if (mSashDepth > 0.0) mSashDepth *= f;
    mGlassThickness *= f;
    mFurtherLength *= f;
    if (mSizes) mSizes->scaleBy(f);
    return Korv::eOk;
}

Korv::ErrorStatus QelDbRailingStyle::scaleBy(const QelScaleInfo& scale) {
    assertWriteEnabled();
    for (PartData& part : mParts) {
        part.width *= scale.scaleFactor();
        part.height *= scale.scaleFactor();
    }
    return Korv::eOk;
}

Korv::ErrorStatus QelDbWindowAssemblyStyle::scaleBy(const QelScaleInfo& scale) {
    assertWriteEnabled();
    const double f = scale.scaleFactor();
    for (QelAssemblyFrameDef& frame : mFrames) frame.depth *= f;
    for (std::vector<KvGePoint2d>& cell : mCells)
        for (KvGePoint2d& p : cell) p = KvGePoint2d(p.x * f, p.y * f);
    return Korv::eOk;
}

Korv::ErrorStatus QelsDbMemberStyle::scaleBy(const QelScaleInfo& scale) {
    assertWriteEnabled();
    for (QelsMemberComponent& c : mMemberComps) {
        c.startOffset *= scale.scaleFactor();
        c.endOffset *= scale.scaleFactor();
        // The end-shapes' two values are an angle and a ratio, no lengths.
        for (QelsMemberEndShape& end : c.ends) end.mOffset *= scale.scaleFactor();
    }
    return Korv::eOk;
}
