// Scaling the building objects for a unit change: every length they keep is
// multiplied by the description's factor, about the world origin.
#include "qelarch/QelDbMassElem.h"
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
