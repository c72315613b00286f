#pragma once
/// \file Plan display properties of walls: the components of every plan representation (the
/// cut outline and its hatch); a cut-plane height of their own that the wall plan representation
/// takes instead of the display configuration's once it is set, and a second cut-plane flag (a
/// second plane is not drawn by the stand-in; the flag is kept); and two switches of the wall's
/// plan: whether the hatch is drawn where walls of one cleanup group meet ("Hatch at cleanups",
/// on) and whether the wall's outline is drawn over the hatch of the object that cuts it
/// ("Outline over cuts", off); and a third switch, whether the edges along which the objects of
/// the wall's cutting references cut it are drawn with the wall's lines ("Cut edges", off; kept
/// and filed, the stand-in's plan draws the cut outline alike either way).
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
    bool hatchAtCleanups() const {
        assertReadEnabled();
        return mHatchAtCleanups;
    }
    [[nodiscard]] Korv::ErrorStatus setHatchAtCleanups(bool on);
    bool outlineOverCuts() const {
        assertReadEnabled();
        return mOutlineOverCuts;
    }
    [[nodiscard]] Korv::ErrorStatus setOutlineOverCuts(bool on);
    bool drawsCutEdges() const {
        assertReadEnabled();
        return mCutEdges;
    }
    [[nodiscard]] Korv::ErrorStatus setDrawsCutEdges(bool on);
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

    /// The plan components of the wall's style components (line and hatch of component j, j
    /// from 0 to kMaxStyleComponents - 1), the three whole-wall lines (0 the cut outline, 1 the
    /// outline above the cut, 2 the cleanup lines) and the whole-wall hatch. All are made by
    /// the constructor, visible and by layer; null outside the range.
    static constexpr int kMaxStyleComponents = 20;
    QelDispCompEnt* componentLine(int j) const;
    QelDispCompHatch* componentHatch(int j) const;
    QelDispCompEnt* wallLine(int k) const;
    QelDispCompHatch* wallHatch() const;

protected:
    void appendExtraComponents(std::vector<std::wstring>& names, std::vector<QelDispComp*>& comps) const override;

private:
    QelDispCompList mPlanComps;
    bool mOwnCut = false, mSecondCut = false;
    double mCutHeight = 0.0;
    bool mHatchAtCleanups = true;
    bool mOutlineOverCuts = false;
    bool mCutEdges = false;
};
