#pragma once
/// \file The dormer: an object on a layout grid in the plane of its master roof, whose roof,
/// walls and window the element managers build. Here it has its run-time class, its
/// constructor and its filed version head; its fields follow.
#include "ZevaRoofDb/ZevaRoofRx.h"
#include "qelarch/QelDbLayoutGrid.h"

class ZEVA_ROOFDB_API ZevaDbDormer : public QelDbLayoutGrid2d {
public:
    ZR_DECLARE_MEMBERS(ZevaDbDormer);
    static constexpr short kVersion = 5;
    /// The shape of the dormer roof.
    enum DormerShape : int32_t {
        kNoShape = -2,
        kShaded = 0,
        kTrapezoid = 1,
        kTriangle = 2,
        kGable = 3,
        kHip = 4,
        kDoubleHip = 5,
        kRound = 6,
        kCompass = 7
    };
    ZevaDbDormer();
    ~ZevaDbDormer() override;

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;
};
