// Plan display properties of walls: their own cut plane and the two switches of the wall's plan.
#include "qeldisplay/QelDbDispPropsWallPlan.h"

#include <cmath>
#include <string>

#include "kvdb/KvDbDwgFiler.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbDispPropsWallPlan, QelDbDispProps, 0, 0, 0, nullptr, nullptr)

namespace {
constexpr int kStyleComps = QelDbDispPropsWallPlan::kMaxStyleComponents;
constexpr int kWallLineIndex = 2 * kStyleComps;
constexpr int kWallHatchIndex = kWallLineIndex + 3;
constexpr int kWallPlanCompCount = kWallHatchIndex + 1;
} // namespace

QelDbDispPropsWallPlan::QelDbDispPropsWallPlan() {
    mPlanComps.setOwner(this);
    for (int j = 0; j < kStyleComps; ++j)
        mPlanComps.insertAt(-1, new QelDispCompEnt((L"Component " + std::to_wstring(j)).c_str()));
    for (int j = 0; j < kStyleComps; ++j)
        mPlanComps.insertAt(-1, new QelDispCompHatch((L"Component hatch " + std::to_wstring(j)).c_str()));
    for (const wchar_t* name : {L"Cut outline", L"Outline above", L"Cleanup lines"})
        mPlanComps.insertAt(-1, new QelDispCompEnt(name));
    mPlanComps.insertAt(-1, new QelDispCompHatch(L"Wall hatch"));
}
QelDbDispPropsWallPlan::~QelDbDispPropsWallPlan() = default;

QelDispCompEnt* QelDbDispPropsWallPlan::componentLine(int j) const {
    return j >= 0 && j < kStyleComps ? QelDispCompEnt::cast(mPlanComps.at(j)) : nullptr;
}

QelDispCompHatch* QelDbDispPropsWallPlan::componentHatch(int j) const {
    return j >= 0 && j < kStyleComps ? QelDispCompHatch::cast(mPlanComps.at(kStyleComps + j)) : nullptr;
}

QelDispCompEnt* QelDbDispPropsWallPlan::wallLine(int k) const {
    return k >= 0 && k < 3 ? QelDispCompEnt::cast(mPlanComps.at(kWallLineIndex + k)) : nullptr;
}

QelDispCompHatch* QelDbDispPropsWallPlan::wallHatch() const {
    return QelDispCompHatch::cast(mPlanComps.at(kWallHatchIndex));
}

void QelDbDispPropsWallPlan::appendExtraComponents(std::vector<std::wstring>& names,
                                                   std::vector<QelDispComp*>& comps) const {
    QelDbDispProps::appendExtraComponents(names, comps);
    for (int i = 0; i < mPlanComps.length(); ++i) {
        names.push_back(mPlanComps.at(i)->name());
        comps.push_back(mPlanComps.at(i));
    }
}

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

Korv::ErrorStatus QelDbDispPropsWallPlan::setDrawsCutEdges(bool on) {
    assertWriteEnabled();
    mCutEdges = on;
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
        mCutEdges = o->mCutEdges;
        mPlanComps = o->mPlanComps;
        mPlanComps.setOwner(this);
    }
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispPropsWallPlan::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbDispProps::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(3);
    f->writeBool(mOwnCut);
    f->writeDouble(mCutHeight);
    f->writeBool(mSecondCut);
    f->writeBool(mHatchAtCleanups);
    f->writeBool(mOutlineOverCuts);
    mPlanComps.dwgOut(f);
    f->writeBool(mCutEdges);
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
    if (version < 1 || version > 3 || !std::isfinite(height)) return Korv::eFileCorrupt;
    // Version 1 had no plan components (they read as a new object's), versions 1 and 2 no
    // cut-edge switch (off).
    bool cutEdges = false;
    if (version >= 2) {
        QelDispCompList read;
        if (Korv::ErrorStatus es = read.dwgIn(f); es != Korv::eOk) return es;
        if (read.length() != kWallPlanCompCount) return Korv::eFileCorrupt;
        for (int i = 0; i < kWallPlanCompCount; ++i) {
            const bool hatch = (i >= kStyleComps && i < kWallLineIndex) || i == kWallHatchIndex;
            if (QelDispCompEnt::cast(read.at(i)) == nullptr || (hatch && QelDispCompHatch::cast(read.at(i)) == nullptr))
                return Korv::eFileCorrupt;
        }
        if (version >= 3) {
            f->readBool(&cutEdges);
            if (f->filerStatus() != Korv::eOk) return f->filerStatus();
        }
        mPlanComps = read;
    } else {
        mPlanComps = QelDbDispPropsWallPlan().mPlanComps;
    }
    mPlanComps.setOwner(this);
    mCutEdges = cutEdges;
    mOwnCut = own;
    mCutHeight = height;
    mSecondCut = second;
    mHatchAtCleanups = hatch;
    mOutlineOverCuts = outline;
    return Korv::eOk;
}
