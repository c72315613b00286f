// Plan display properties of walls: their own cut plane and the two switches of the wall's plan.
#include "qeldisplay/QelDbDispPropsWallPlan.h"

#include <cmath>

#include "kvdb/KvDbDwgFiler.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbDispPropsWallPlan, QelDbDispProps, 0, 0, 0, nullptr, nullptr)

QelDbDispPropsWallPlan::QelDbDispPropsWallPlan() = default;
QelDbDispPropsWallPlan::~QelDbDispPropsWallPlan() = default;

Korv::ErrorStatus QelDbDispPropsWallPlan::setCutPlaneHeight(double height) {
    if (!std::isfinite(height)) return Korv::eBadInput;
    assertWriteEnabled();
    mCutHeight = height;
    mOwnCut = true;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispPropsWallPlan::setSecondCutPlane(bool on) {
    assertWriteEnabled();
    mSecondCut = on;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispPropsWallPlan::setHatchAtCleanups(bool on) {
    assertWriteEnabled();
    mHatchAtCleanups = on;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispPropsWallPlan::setOutlineOverCuts(bool on) {
    assertWriteEnabled();
    mOutlineOverCuts = on;
    return Korv::eOk;
}

// Properties of another kind give their list only: the height stays as it was.
Korv::ErrorStatus QelDbDispPropsWallPlan::copyFrom(const KvRxObject* other) {
    if (Korv::ErrorStatus es = QelDbDispProps::copyFrom(other); es != Korv::eOk) return es;
    if (const QelDbDispPropsWallPlan* o = QelDbDispPropsWallPlan::cast(other)) {
        mOwnCut = o->mOwnCut;
        mSecondCut = o->mSecondCut;
        mCutHeight = o->mCutHeight;
        mHatchAtCleanups = o->mHatchAtCleanups;
        mOutlineOverCuts = o->mOutlineOverCuts;
    }
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispPropsWallPlan::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbDispProps::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(1);
    f->writeBool(mOwnCut);
    f->writeDouble(mCutHeight);
    f->writeBool(mSecondCut);
    f->writeBool(mHatchAtCleanups);
    f->writeBool(mOutlineOverCuts);
    return f->filerStatus();
}

Korv::ErrorStatus QelDbDispPropsWallPlan::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbDispProps::dwgInFields(f); es != Korv::eOk) return es;
    Korv::Int16 version = 0;
    bool own = false, second = false, hatch = true, outline = false;
    double height = 0.0;
    f->readInt16(&version);
    f->readBool(&own);
    f->readDouble(&height);
    f->readBool(&second);
    f->readBool(&hatch);
    f->readBool(&outline);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (version != 1 || !std::isfinite(height)) return Korv::eFileCorrupt;
    mOwnCut = own;
    mCutHeight = height;
    mSecondCut = second;
    mHatchAtCleanups = hatch;
    mOutlineOverCuts = outline;
    return Korv::eOk;
}
