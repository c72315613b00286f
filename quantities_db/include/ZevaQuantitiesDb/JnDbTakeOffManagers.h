#pragma once
/// \file Reading a stored selection or range into its data record and writing
/// a data record back, as the areas service's style copy uses them. The
/// take-off's range and selection managers replace these with their column
/// tables; until then a range's flag words map onto the switches bit by bit
/// (32 switches per word, first word then second word, per building-part
/// type) and a room range's 16 bits onto its room switches, so a copy through
/// the data record loses nothing.
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"

class ZevaDbBuildPartsRange;
class ZevaDbRoomRange;
class ZevaDbSelection;

class ZEVA_QNTDB_API JnDbSelectionManagerImp {
public:
    /// The record open for read, respectively for write; 3 for null.
    [[nodiscard]] static Korv::ErrorStatus getSelectionData(const ZevaDbSelection* record, JnDbSelectionData& data);
    [[nodiscard]] static Korv::ErrorStatus applySelectionData(ZevaDbSelection* record, const JnDbSelectionData& data);
};

class ZEVA_QNTDB_API JnDbRangeManagerImp {
public:
    [[nodiscard]] static Korv::ErrorStatus getRangeData(const ZevaDbBuildPartsRange* record, JnDbRangeData& data);
    [[nodiscard]] static Korv::ErrorStatus applyRangeData(ZevaDbBuildPartsRange* record, const JnDbRangeData& data);
    [[nodiscard]] static Korv::ErrorStatus getRoomRangeData(const ZevaDbRoomRange* record, JnDbRangeData& data);
    [[nodiscard]] static Korv::ErrorStatus applyRoomRangeData(ZevaDbRoomRange* record, const JnDbRangeData& data);
};
