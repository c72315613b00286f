#pragma once
/// \file The room export: area rooms, room groups and virtual boundaries become the
/// host's spaces, zones and lines, with stamps, property sets and room-book
/// materials, each marked so that a later export updates it and a removal erases it.
///
/// The export dialog calls, in this order: unlockLayers (true), prepareExport on
/// every refresh, setProgressMeter, exportAreas or removeExportedObjects,
/// setProgressMeter (null), showMissingMaterials after an export with catalogue
/// materials, setSourceObjectsVisibility, unlockLayers (false).
#include <cstdint>

#include "ZevaQuantitiesDb/JnDbExportOptions.h"
#include "ZevaQuantitiesDb/JnDbExportState.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"

class QzProgressMeter;

class ZEVA_QNTDB_API JnDbExportManager {
public:
    virtual ~JnDbExportManager();
    /// Fills the state record; changes no object (the settings object is made when missing).
    virtual void prepareExport(JnDbExportState* state) = 0;
    /// Runs one export: 0, or 180 when the user declined the overlapping-rooms question
    /// (nothing changed then).
    virtual int32_t exportAreas(JnDbExportOptions* options) = 0;
    /// 0: sources invisible, exported objects visible; 1 the other way; else both visible.
    virtual void setSourceObjectsVisibility(const int32_t* mode) = 0;
    /// Erases every object and style an export made; the export status becomes 2.
    virtual void removeExportedObjects(JnDbExportOptions* options) = 0;
    /// True unlocks every locked layer (remembered); false locks the remembered layers again.
    virtual void unlockLayers(const uint8_t* unlock) = 0;
    /// The meter the next run steps (not owned; null for none).
    virtual void setProgressMeter(QzProgressMeter* meter) = 0;
    virtual QzProgressMeter* progressMeter() const = 0;
    /// Shows the notice of materials the catalogue drawing lacked (parent window, 0: main window).
    virtual void showMissingMaterials(uint64_t parentWindow) = 0;

    /// The module's export manager, made on the first call and deleted when the module unloads.
    static JnDbExportManager* instance();

protected:
    JnDbExportManager() = default;
};
