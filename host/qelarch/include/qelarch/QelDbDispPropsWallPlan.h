#pragma once
/// \file Plan display properties of walls: the components of every plan representation (the
/// cut outline and its hatch) and two switches of the wall's plan: whether the hatch is drawn
/// where walls of one cleanup group meet ("Hatch at cleanups", on) and whether the wall's
/// outline is drawn over the hatch of the object that cuts it ("Outline over cuts", off).
#include "qeldisplay/QelDbDispProps.h"

class KV_EXPORT QelDbDispPropsWallPlan : public QelDbDispProps {
public:
    KV_DECLARE_MEMBERS(QelDbDispPropsWallPlan);
    QelDbDispPropsWallPlan();
    ~QelDbDispPropsWallPlan() override;
    bool hatchAtCleanups() const { assertReadEnabled(); return mHatchAtCleanups; }
    [[nodiscard]] Korv::ErrorStatus setHatchAtCleanups(bool on);
    bool outlineOverCuts() const { assertReadEnabled(); return mOutlineOverCuts; }
    [[nodiscard]] Korv::ErrorStatus setOutlineOverCuts(bool on);
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    bool mHatchAtCleanups = true;
    bool mOutlineOverCuts = false;
};
