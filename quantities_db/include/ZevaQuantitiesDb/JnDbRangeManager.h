#pragma once
/// \file The take-off range service: the column table of the 22 building-part
/// types, and the conversion between a range's per-type column switches
/// (JnDbRangeData) and the two quantity flag words per type that a stored
/// range (ZevaDbBuildPartsRange) keeps and the building-part adapters test.
#include "ZevaQuantitiesDb/QzAutoPtr.h"
#include "ZevaQuantitiesDb/ZevaDbTakeOffRecords.h"

class ZevaDbRoomRange;

/// The columns of each building-part type, in the order the range pages show them.
namespace JnDbRangeColumns {
/// Marks the refurbishment column: bit 0x2 of the second flag word.
constexpr unsigned int kSecondWordColumn = 0;
/// The second-word bit of the refurbishment column.
constexpr unsigned int kRefurbishBit = 0x2;
/// The bit of the last column of every type (first word).
constexpr unsigned int kWorkPositionBit = 0x40000;
/// Number of columns of `type` (0 for a type outside 0..21).
ZEVA_QNTDB_API int columnCount(int type);
/// The first-word bit of column `column` of `type`, or kSecondWordColumn.
ZEVA_QNTDB_API unsigned int columnBit(int type, int column);
/// The entity type of the quantity records of `type` (0 outside 0..21).
ZEVA_QNTDB_API int recordType(int type);
} // namespace JnDbRangeColumns

class ZEVA_QNTDB_API JnDbRangeManager {
public:
    virtual ~JnDbRangeManager();
    /// The singleton, made on first use.
    static JnDbRangeManager& instance();

    /// Writes the data into the record of its name in the current drawing, made when new.
    virtual bool saveRange(JnDbRangeData& data) = 0;
    /// Decodes a record open for read: 3 null record, 44 not open for read.
    [[nodiscard]] virtual Korv::ErrorStatus getRangeData(const ZevaDbBuildPartsRange* record, JnDbRangeData& data) = 0;
    /// Decodes the record of the data's name in the current drawing.
    virtual bool getRangeData(JnDbRangeData& data) = 0;
    virtual bool saveRoomRange(JnDbRangeData& data) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus getRoomRangeData(const ZevaDbRoomRange* record, JnDbRangeData& data) = 0;
    virtual bool getRoomRangeData(JnDbRangeData& data) = 0;
    /// Makes sure a record of the data's name exists and carries the data; `id`
    /// receives a newly made record's id.
    virtual bool createRange(JnDbRangeData& data, KvDbObjectId& id) = 0;
    /// A new record (in no drawing, owned by the caller) at the standard values with the data applied.
    [[nodiscard]] virtual Korv::ErrorStatus createRange(JnDbRangeData& data, ZevaDbBuildPartsRange*& record) = 0;
    /// Writes the modified parts of the data into a record open for write and
    /// clears the data's mask: 3 null record or a column list shorter than its
    /// type's columns (nothing written), 45 not open for write.
    [[nodiscard]] virtual Korv::ErrorStatus applyRangeData(ZevaDbBuildPartsRange* record, JnDbRangeData& data) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus applyRoomRangeData(ZevaDbRoomRange* record, JnDbRangeData& data) = 0;

private:
    static QzAutoPtr<JnDbRangeManager> mInstance;
};

class ZEVA_QNTDB_API JnDbRangeManagerImp : public JnDbRangeManager {
public:
    bool saveRange(JnDbRangeData& data) override;
    [[nodiscard]] Korv::ErrorStatus getRangeData(const ZevaDbBuildPartsRange* record, JnDbRangeData& data) override;
    bool getRangeData(JnDbRangeData& data) override;
    bool saveRoomRange(JnDbRangeData& data) override;
    [[nodiscard]] Korv::ErrorStatus getRoomRangeData(const ZevaDbRoomRange* record, JnDbRangeData& data) override;
    bool getRoomRangeData(JnDbRangeData& data) override;
    bool createRange(JnDbRangeData& data, KvDbObjectId& id) override;
    [[nodiscard]] Korv::ErrorStatus createRange(JnDbRangeData& data, ZevaDbBuildPartsRange*& record) override;
    [[nodiscard]] Korv::ErrorStatus applyRangeData(ZevaDbBuildPartsRange* record, JnDbRangeData& data) override;
    [[nodiscard]] Korv::ErrorStatus applyRoomRangeData(ZevaDbRoomRange* record, JnDbRangeData& data) override;
};
