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
    /// Name of the layer key style new objects take their layers from ("AIA(256)"
    /// by default).
    const std::wstring& layerKeyStyleName() const { return mLayerKeyStyle; }
    [[nodiscard]] Korv::ErrorStatus setLayerKeyStyleName(const wchar_t* name);
    /// File name of the layer standards drawing ("KorvLayerStandards.dwg" by default).
    const std::wstring& layerStandardsFile() const { return mLayerStandards; }
    [[nodiscard]] Korv::ErrorStatus setLayerStandardsFile(const wchar_t* name);

    /// Whether walls of the drawing are never cleaned up at their joints (off by default).
    bool neverCleanupWalls() const { assertReadEnabled(); return mNeverCleanupWalls; }
    [[nodiscard]] Korv::ErrorStatus setNeverCleanupWalls(bool never);

    /// The standard layer key style and layer standards file.
    [[nodiscard]] Korv::ErrorStatus setToStandard(KvDbDatabase* db) override;

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    std::wstring mLayerKeyStyle = L"AIA(256)";
    std::wstring mLayerStandards = L"KorvLayerStandards.dwg";
    bool mNeverCleanupWalls = false;
};

namespace qelbase {
/// The framework's linetype files, found through the host's file look-up.
KV_EXPORT const wchar_t* metricLinetypeFile();    // "korviso.lin"
KV_EXPORT const wchar_t* imperialLinetypeFile();  // "korv.lin"
/// The linetype file for the drawing's measurement (metric unless the setup or
/// drawing says imperial).
KV_EXPORT const wchar_t* linetypeFileFor(KvDbDatabase* db);
} // namespace qelbase
