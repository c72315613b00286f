#pragma once
/// \file Display properties of mass groups: the body and the location marker
/// with the marker's size; the plan kind adds where the group is cut.
#include "qeldisplay/QelDbDispProps.h"

class KV_EXPORT QelDbDispPropsMassGroup : public QelDbDispProps {
public:
    KV_DECLARE_MEMBERS(QelDbDispPropsMassGroup);
    /// Component indices: the body ("Body") and the location marker ("Marker").
    enum Component { kBody = 0, kMarker = 1 };
    /// The body may and does take its look from the material; the marker is hidden.
    QelDbDispPropsMassGroup();
    ~QelDbDispPropsMassGroup() override;
    /// Null when the list no longer holds the component.
    QelDispCompEnt* bodyComponent() const;
    QelDispCompEnt* markerComponent() const;
    double markerSize() const { return mMarkerSize; }
    /// 3 for a size below 0.
    [[nodiscard]] Korv::ErrorStatus setMarkerSize(double size);
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    double mMarkerSize = 0;
};

/// Plan display properties of mass groups: the group is cut at the display
/// configuration's cut plane, or at the properties' own elevation.
class KV_EXPORT QelDbDispPropsMassGroupPlan : public QelDbDispPropsMassGroup {
public:
    KV_DECLARE_MEMBERS(QelDbDispPropsMassGroupPlan);
    QelDbDispPropsMassGroupPlan();
    ~QelDbDispPropsMassGroupPlan() override;
    bool useConfigCutPlane() const { return mUseConfig; }
    [[nodiscard]] Korv::ErrorStatus setUseConfigCutPlane(bool on);
    /// The own cut-plane elevation above the group's location.
    double cutPlaneElevation() const { return mElevation; }
    [[nodiscard]] Korv::ErrorStatus setCutPlaneElevation(double elevation);
    /// The elevation the group is cut at: the configuration's current one
    /// (of the drawing) or the own one.
    double effectiveCutPlaneElevation(KvDbDatabase* db) const;
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    bool mUseConfig = true;
    double mElevation = 0;
};
