#pragma once
/// \file The drawing setup of a drawing: its linear unit and measurement (kept in
/// the drawing's header), the name of its layer key style and its layer
/// standards file. Filed as "QEL_VARS_DWG_SETUP" in the "QEL_VARS" dictionary of
/// the named-objects dictionary; every drawing, side drawings included, gets one
/// on first use.
#include <string>

#include "qelbase/QelDbVars.h"

class KV_EXPORT QelDbVarsDwgSetup : public QelDbVars {
public:
    KV_DECLARE_MEMBERS(QelDbVarsDwgSetup);
    QelDbVarsDwgSetup();
    ~QelDbVarsDwgSetup() override;

    /// Opens the setup of `db`, making it (with the standard values) when the
    /// drawing has none and `create` is set. 124 null drawing, 22 none and not
    /// `create`; otherwise the open status. `setup` is null on failure.
    [[nodiscard]] static Korv::ErrorStatus open(KvDbDatabase* db, QelDbVarsDwgSetup*& setup, KvDb::OpenMode mode,
                                                bool create = true);

    /// The drawing's linear unit now (QelUnit::BuiltinUnits; kNoUnit outside a
    /// drawing); the base's linearUnit is the unit when the setup was made.
    int linearUnit() const;
    /// Sets the drawing's insertion units to the unit; 3 for a code that is no
    /// length unit, 124 outside a drawing.
    [[nodiscard]] Korv::ErrorStatus setLinearUnit(int unit);
    /// 1 metric, 0 imperial (the drawing's measurement; 1 outside a drawing).
    int measurement() const;
    [[nodiscard]] Korv::ErrorStatus setMeasurement(int value);
    /// 1 metric, 0 imperial: inches and feet are imperial (1 outside a drawing).
    int unitSystem() const;
    /// The linear unit code (QelUnit::BuiltinUnits), as linearUnit.
    int unitCode() const { return linearUnit(); }
    /// The unit areas are shown in: 0 the square of the linear unit (the
    /// default), else one of the framework's area codes 55, 56, 67, 69, 74, 93,
    /// 178; 3 for any other code.
    int areaUnit() const {
        assertReadEnabled();
        return mAreaUnit;
    }
    [[nodiscard]] Korv::ErrorStatus setAreaUnit(int code);
    /// An area given in square drawing units in the area unit: unchanged for
    /// area unit 0, else through square metres (a drawing without a known
    /// length unit counts as a metre drawing).
    double convertArea(double squareDrawingUnits) const;
    /// Decimals of lengths and areas shown (0 to 8, 2 by default; 3 outside).
    int lengthPrecision() const {
        assertReadEnabled();
        return mLengthPrecision;
    }
    [[nodiscard]] Korv::ErrorStatus setLengthPrecision(int decimals);
    int areaPrecision() const {
        assertReadEnabled();
        return mAreaPrecision;
    }
    [[nodiscard]] Korv::ErrorStatus setAreaPrecision(int decimals);
    /// The text shown after areas ("m2" by default).
    const std::wstring& areaSuffix() const {
        assertReadEnabled();
        return mAreaSuffix;
    }
    [[nodiscard]] Korv::ErrorStatus setAreaSuffix(const wchar_t* suffix);
    /// The unit volumes are shown in: 0 the cube of the linear unit (the
    /// default), else one of 96, 103, 130, 135, 143, 153, 177; 3 for another code.
    int volumeUnit() const {
        assertReadEnabled();
        return mVolumeUnit;
    }
    [[nodiscard]] Korv::ErrorStatus setVolumeUnit(int code);
    /// Decimals of volumes (0 to 8, 2 by default; 3 outside).
    int volumePrecision() const {
        assertReadEnabled();
        return mVolumePrecision;
    }
    [[nodiscard]] Korv::ErrorStatus setVolumePrecision(int decimals);
    /// The text shown after volumes ("m3" by default).
    const std::wstring& volumeSuffix() const {
        assertReadEnabled();
        return mVolumeSuffix;
    }
    [[nodiscard]] Korv::ErrorStatus setVolumeSuffix(const wchar_t* suffix);
    /// The format lengths are shown in: the drawing's linear-unit format (2
    /// decimal, 4 architectural, …; 2 outside a drawing).
    int unitFormat() const;
    [[nodiscard]] Korv::ErrorStatus setUnitFormat(int format);

    /// Name of the layer key style new objects take their layers from ("AIA(256)"
    /// by default).
    const std::wstring& layerKeyStyleName() const { return mLayerKeyStyle; }
    [[nodiscard]] Korv::ErrorStatus setLayerKeyStyleName(const wchar_t* name);
    /// File name of the layer standards drawing ("KorvLayerStandards.dwg" by default).
    const std::wstring& layerStandardsFile() const { return mLayerStandards; }
    [[nodiscard]] Korv::ErrorStatus setLayerStandardsFile(const wchar_t* name);

    /// Whether walls of the drawing are never cleaned up at their joints (off by default).
    bool neverCleanupWalls() const {
        assertReadEnabled();
        return mNeverCleanupWalls;
    }
    /// Hides the roof hatching in plan: the contour and hatch of roofs drawn after German
    /// drawing rules (filed; off by default). It is the drawing-wide switch that turns plan
    /// hatching off: plan representations that follow it draw their hatches invisible.
    bool hideRoofPlanHatching() const {
        assertReadEnabled();
        return mHideRoofPlanHatching;
    }
    void setHideRoofPlanHatching(bool hide) {
        assertWriteEnabled();
        mHideRoofPlanHatching = hide;
    }
    [[nodiscard]] Korv::ErrorStatus setNeverCleanupWalls(bool never);

    /// The standard layer key style and layer standards file.
    [[nodiscard]] Korv::ErrorStatus setToStandard(KvDbDatabase* db) override;

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    std::wstring mLayerKeyStyle = L"AIA(256)";
    std::wstring mLayerStandards = L"KorvLayerStandards.dwg";
    bool mNeverCleanupWalls = false;
    bool mHideRoofPlanHatching = false;
    int mAreaUnit = 0, mLengthPrecision = 2, mAreaPrecision = 2;
    std::wstring mAreaSuffix = L"m2", mVolumeSuffix = L"m3";
    int mVolumeUnit = 0, mVolumePrecision = 2;
};

namespace qelbase {
/// The framework's linetype files, found through the host's file look-up.
KV_EXPORT const wchar_t* metricLinetypeFile();   // "korviso.lin"
KV_EXPORT const wchar_t* imperialLinetypeFile(); // "korv.lin"
/// The linetype file for the drawing's measurement (metric unless the setup or
/// drawing says imperial).
KV_EXPORT const wchar_t* linetypeFileFor(KvDbDatabase* db);
} // namespace qelbase
