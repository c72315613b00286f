#pragma once
/// \file Plan display properties of walls: the components of every plan representation (the
/// cut outline and its hatch); a cut-plane height of their own that the wall plan representation
/// takes instead of the display configuration's once it is set, and a second cut-plane flag (a
/// second plane is not drawn by the stand-in; the flag is kept); and two switches of the wall's
/// plan: whether the hatch is drawn where walls of one cleanup group meet ("Hatch at cleanups",
/// on) and whether the wall's outline is drawn over the hatch of the object that cuts it
/// ("Outline over cuts", off).
#include "qeldisplay/QelDbDispProps.h"

class KV_EXPORT QelDbDispPropsWallPlan : public QelDbDispProps {
public:
    KV_DECLARE_MEMBERS(QelDbDispPropsWallPlan);
    QelDbDispPropsWallPlan();
    ~QelDbDispPropsWallPlan() override;
    /// Whether the properties carry their own height (false until one is set).
    bool hasOwnCutPlane() const { return mOwnCut; }
    double cutPlaneHeight() const { return mCutHeight; }
    /// 3 for a height that is not finite.
    [[nodiscard]] Korv::ErrorStatus setCutPlaneHeight(double height);
    bool secondCutPlane() const { return mSecondCut; }
    [[nodiscard]] Korv::ErrorStatus setSecondCutPlane(bool on);
    bool hatchAtCleanups() const { assertReadEnabled(); return mHatchAtCleanups; }
    [[nodiscard]] Korv::ErrorStatus setHatchAtCleanups(bool on);
    bool outlineOverCuts() const { assertReadEnabled(); return mOutlineOverCuts; }
    [[nodiscard]] Korv::ErrorStatus setOutlineOverCuts(bool on);
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    bool mOwnCut = false, mSecondCut = false;
    double mCutHeight = 0.0;
    bool mHatchAtCleanups = true;
    bool mOutlineOverCuts = false;
};
