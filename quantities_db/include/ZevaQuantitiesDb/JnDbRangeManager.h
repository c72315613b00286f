#pragma once
/// \file The take-off range service: the column table of the 22 building-part
/// types, and the conversion between a range's per-type column switches
/// (JnDbRangeData) and the two quantity flag words per type that a stored
/// range (ZevaDbBuildPartsRange) keeps and the building-part adapters test.
#include "ZevaBaseDb/QzAutoPtr.h"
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
    /// Writes the data into the room range of its name, made when new.
    virtual bool saveRoomRange(JnDbRangeData& data) = 0;
    /// The description and six switches (switch i: bit i): 3 null, 44 not open for read.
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
    /// Writes the modified parts (description 0x2, switches 0x8) into a room range
    /// open for write and clears the data's mask: 3 null record or fewer than six
    /// switches under 0x8 (nothing written), 45 not open for write.
    [[nodiscard]] virtual Korv::ErrorStatus applyRoomRangeData(ZevaDbRoomRange* record, JnDbRangeData& data) = 0;
    /// A new room range (in no drawing, owned by the caller) at the standard value with the data applied.
    [[nodiscard]] virtual Korv::ErrorStatus createRoomRange(JnDbRangeData& data, ZevaDbRoomRange*& record) = 0;
    /// Makes sure a room range of the data's name exists and carries the data; `id`
    /// receives a newly made record's id.
    virtual bool createRoomRange(JnDbRangeData& data, KvDbObjectId& id) = 0;

    // Passes over every range of the current drawing (false, or 335, without its dictionary).
    /// Ranges of settings before version 26 whose largest build lies in 81..121 get their
    /// wall columns of the older layout; the last build decides the two newest wall columns.
    virtual bool convertB122RangeData() = 0;
    /// Ranges of the framework's versions 2 and 3 get the current column layout; every
    /// second word becomes 0.
    virtual bool convertRangeData() = 0;
    /// Switches on the columns every range keeps on (first words only).
    virtual bool ensurePermanentRangeDataIsChecked() = 0;
    /// Refreshes every range's property sets; the types whose check is on get the
    /// work-position set's properties selected. 335 when a range does not decode or save.
    [[nodiscard]] virtual Korv::ErrorStatus updateRanges() = 0;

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
    [[nodiscard]] Korv::ErrorStatus createRoomRange(JnDbRangeData& data, ZevaDbRoomRange*& record) override;
    bool createRoomRange(JnDbRangeData& data, KvDbObjectId& id) override;
    bool convertB122RangeData() override;
    /// The same for the given settings version and build history (the drawing's own
    /// settings are not read).
    bool convertB122RangeData(int settingsVersion, const QzArray<CString>& buildHistory);
    bool convertRangeData() override;
    bool ensurePermanentRangeDataIsChecked() override;
    [[nodiscard]] Korv::ErrorStatus updateRanges() override;
};
