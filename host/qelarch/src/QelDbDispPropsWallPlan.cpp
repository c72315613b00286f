// Plan display properties of walls and their two switches.
#include "qelarch/QelDbDispPropsWallPlan.h"

#include "kvdb/KvDbDwgFiler.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbDispPropsWallPlan, QelDbDispProps, 0, 0, 0, nullptr, nullptr)

QelDbDispPropsWallPlan::QelDbDispPropsWallPlan() = default;
QelDbDispPropsWallPlan::~QelDbDispPropsWallPlan() = default;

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

Korv::ErrorStatus QelDbDispPropsWallPlan::copyFrom(const KvRxObject* other) {
    if (Korv::ErrorStatus es = QelDbDispProps::copyFrom(other); es != Korv::eOk) return es;
    if (const auto* o = QelDbDispPropsWallPlan::cast(other)) {
        mHatchAtCleanups = o->mHatchAtCleanups;
        mOutlineOverCuts = o->mOutlineOverCuts;
    }
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispPropsWallPlan::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbDispProps::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeBool(mHatchAtCleanups);
    f->writeBool(mOutlineOverCuts);
    return f->filerStatus();
}

Korv::ErrorStatus QelDbDispPropsWallPlan::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbDispProps::dwgInFields(f); es != Korv::eOk) return es;
    bool hatch = true, outline = false;
    f->readBool(&hatch);
    f->readBool(&outline);
    if (Korv::ErrorStatus es = f->filerStatus(); es != Korv::eOk) return es;
    mHatchAtCleanups = hatch;
    mOutlineOverCuts = outline;
    return Korv::eOk;
}
