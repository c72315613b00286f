#pragma once
/// \file The floor-area manager: how the user interface creates floor areas,
/// reads and writes their data, collects the rooms of the drawing, switches
/// hatching and automatic update, and keeps floor-area styles.
#include "ZevaQuantitiesDb/JnDbAreaFloorData.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvdb/KvDbObjectId.h"

class KvDbDatabase;
class ZevaDbAreaFloorStyle;
class ZevaDbFloorArea;

/// The data of a floor-area style: its name in the style dictionary and its extended description.
struct ZEVA_QNTDB_API JnDbAreaFloorStyleData {
    CString name, description;
};

class ZEVA_QNTDB_API JnDbAreaFloorManager {
public:
    static JnDbAreaFloorManager& instance();
    virtual ~JnDbAreaFloorManager();
    JnDbAreaFloorManager(const JnDbAreaFloorManager&) = delete;
    JnDbAreaFloorManager& operator=(const JnDbAreaFloorManager&) = delete;

    /// A new floor area (not in a drawing) on the layer of "FLOORAREA" with every field of `data`; 15 without drawing.
    [[nodiscard]] virtual Korv::ErrorStatus createFloorArea(const JnDbAreaFloorData& data, ZevaDbFloorArea*& out) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus createStyle(const JnDbAreaFloorStyleData& data,
                                                        ZevaDbAreaFloorStyle*& out) = 0;
    /// The record from the floor area (room entries refreshed from their rooms); mask cleared.
    [[nodiscard]] virtual Korv::ErrorStatus getFloorData(ZevaDbFloorArea* area, JnDbAreaFloorData& data) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus getStyleData(ZevaDbAreaFloorStyle* style, JnDbAreaFloorStyleData& data) = 0;
    virtual ZevaDbFloorArea* currentFloorArea() = 0;
    [[nodiscard]] virtual Korv::ErrorStatus getFloorAreaHatching(bool& out) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus getFloorAutoUpdate(bool& out) = 0;
    /// One entry per area room of the drawing's rule set, own rooms first, then those seen through references.
    [[nodiscard]] virtual Korv::ErrorStatus collectRoomData(QzArray<JnDbFloorPlanAreaDwgDataNFA>& out) = 0;
    /// The first floor area of the drawing (null: the working drawing) that opens in `mode`.
    virtual ZevaDbFloorArea* openFloorArea(KvDb::OpenMode mode, KvDbDatabase* db) = 0;
    /// Writes the fields whose bits are set; the record's mask is cleared.
    [[nodiscard]] virtual Korv::ErrorStatus setFloorData(ZevaDbFloorArea* area, JnDbAreaFloorData& data) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus setStyleData(ZevaDbAreaFloorStyle* style,
                                                         const JnDbAreaFloorStyleData& data) = 0;
    virtual void setCurrentFloorArea(ZevaDbFloorArea* area) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus toggleFloorAreaHatching() = 0;
    [[nodiscard]] virtual Korv::ErrorStatus setFloorAutoUpdate(bool value) = 0;

protected:
    JnDbAreaFloorManager() = default;
};
