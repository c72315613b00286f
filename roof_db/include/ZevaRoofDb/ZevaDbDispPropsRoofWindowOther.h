#pragma once
/// \file The other-data records of opening and roof-window display properties in the display-
/// properties tree: the opening's custom-block switch and cut-plane switch, and the roof window's
/// opening percentage (whole percent, 8 bits) and muntin switch.
#include <cstdint>

#include "ZevaBaseDb/QzDbOtherData.h"
#include "ZevaRoofDb/ZevaRoofRx.h"

class ZEVA_ROOFDB_API ZevaDbDispPropsOpeningBaseOther : public QzDbAbstractOtherData {
public:
    ZevaDbDispPropsOpeningBaseOther() = default;
    QzDbAbstractNodeData* clone() const override;
    void clear() override;
    void copyFrom(const QzDbAbstractOtherData* other) override;
    /// From opening display properties; anything else changes nothing.
    void getData(QelDbDispProps* props) override;
    /// Into opening display properties (open for write); anything else is left alone.
    void applyData(QelDbDispProps*& props) const override;
    bool respectContainerCutPlane() const { return mRespectCutPlane; }
    [[nodiscard]] Korv::ErrorStatus setRespectContainerCutPlane(const bool& on);

private:
    bool mRespectCutPlane = false;
};

class ZEVA_ROOFDB_API ZevaDbDispPropsRoofWindowOther : public ZevaDbDispPropsOpeningBaseOther {
public:
    ZevaDbDispPropsRoofWindowOther() = default;
    QzDbAbstractNodeData* clone() const override;
    void clear() override;
    void copyFrom(const QzDbAbstractOtherData* other) override;
    /// The opening's settings, then from roof-window display properties the percentage switch,
    /// the percentage (truncated to whole percent, its low 8 bits kept: 300 gives 44) and the
    /// muntin switch.
    void getData(QelDbDispProps* props) override;
    void applyData(QelDbDispProps*& props) const override;
    bool overrideOpeningPercent() const { return mOverridePercent; }
    [[nodiscard]] Korv::ErrorStatus setOverrideOpeningPercent(const bool& on);
    uint8_t openingPctOverride() const { return mPercent; }
    [[nodiscard]] Korv::ErrorStatus setOpeningPctOverride(const uint8_t& percent);
    bool disableMuntins() const { return mDisableMuntins; }
    [[nodiscard]] Korv::ErrorStatus setDisableMuntins(const bool& on);

private:
    bool mOverridePercent = false;
    uint8_t mPercent = 0;
    bool mDisableMuntins = false;
};
