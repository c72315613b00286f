#pragma once
/// \file The extra display data of volume rooms that the generic display-
/// properties tree does not carry: marker size and cut plane.
#include "ZevaBaseDb/QzDbOtherData.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"

class ZEVA_QNTDB_API QzDbDispPropsVolumeRoomOther : public QzDbAbstractOtherData {
public:
    QzDbDispPropsVolumeRoomOther() = default;
    ~QzDbDispPropsVolumeRoomOther() override;
    QzDbAbstractNodeData* clone() const override;
    /// The base part and the three fields back to their defaults.
    void clear() override;
    /// The base part; the three fields only from volume-room data.
    void copyFrom(const QzDbAbstractOtherData* other) override;
    /// From mass-group properties the marker size; from plan mass-group
    /// properties also the cut plane (the configuration's current elevation
    /// while they follow it). Other properties change nothing.
    void getData(QelDbDispProps* props) override;
    /// The reverse of getData; other properties are left alone.
    void applyData(QelDbDispProps*& props) const override;

    const double& markerSize() const { return mMarkerSize; }
    [[nodiscard]] Korv::ErrorStatus setMarkerSize(const double& size);
    const bool& overrideConfigCutPlane() const { return mOverrideCut; }
    [[nodiscard]] Korv::ErrorStatus setOverrideConfigCutPlane(const bool& on);
    const double& cutPlaneElevation() const { return mElevation; }
    [[nodiscard]] Korv::ErrorStatus setCutPlaneElevation(const double& elevation);

private:
    double mMarkerSize = 0;
    bool mOverrideCut = true;
    double mElevation = 0;
};
