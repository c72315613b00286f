#pragma once
/// \file Reading a stored selection or range into its data record and writing
/// a data record back, as the areas service's style copy uses them: through
/// the range and selection managers, whose column table turns a range's flag
/// words into switches; a room range's 16 bits map onto its room switches.
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"

class ZevaDbBuildPartsRange;
class ZevaDbRoomRange;
class ZevaDbSelection;

class ZEVA_QNTDB_API JnDbSelectionCopy {
public:
    /// The record open for read, respectively for write; 3 for null.
    [[nodiscard]] static Korv::ErrorStatus getSelectionData(const ZevaDbSelection* record, JnDbSelectionData& data);
    [[nodiscard]] static Korv::ErrorStatus applySelectionData(ZevaDbSelection* record, const JnDbSelectionData& data);
};

class ZEVA_QNTDB_API JnDbRangeCopy {
public:
    [[nodiscard]] static Korv::ErrorStatus getRangeData(const ZevaDbBuildPartsRange* record, JnDbRangeData& data);
    [[nodiscard]] static Korv::ErrorStatus applyRangeData(ZevaDbBuildPartsRange* record, const JnDbRangeData& data);
    [[nodiscard]] static Korv::ErrorStatus getRoomRangeData(const ZevaDbRoomRange* record, JnDbRangeData& data);
    [[nodiscard]] static Korv::ErrorStatus applyRoomRangeData(ZevaDbRoomRange* record, const JnDbRangeData& data);
};
