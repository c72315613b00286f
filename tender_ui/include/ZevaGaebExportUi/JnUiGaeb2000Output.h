#pragma once
/// \file The GAEB DA 2000 writer: the room bill and the building-part bill as text files
/// of tagged lines in code page 1252 with CRLF line ends. A file that receives no
/// position is removed again.
#include <initializer_list>
#include <memory>
#include <utility>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaGaebExportDb/JnDbExtCatalogData.h"
#include "ZevaGaebExportUi/JnDbGAEBxmlItemData.h"
#include "ZevaGaebExportUi/JnUiGaebRoomTotals.h"
#include "ZevaGaebExportUi/JnUiGaebOutputWriter.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"

class KvCFile;
class JnDbMatId;
class QzQntEntityData;
class QzQntSubAreaData;
class QzQntSubEntityData;
struct QzQntRoomData;
class QzQuantitiesData;
class ZevaIfAreas;

class KV_EXPORT JnUiGaeb2000Output : public JnUiGaebOutputWriter {
public:
    JnUiGaeb2000Output();
    ~JnUiGaeb2000Output() override;

    // ---- entry points (the caller reads `success`)
    void writeBuildingParts(QzArray<QzQntEntityData> entities, CString path) override;
    void writeRooms(JnDbQntRoomCalculationData rooms, CString path) override;

    // ---- frame and positions
    void writeHeader();
    void writeBuildingPartBill(QzArray<QzQntEntityData*>& entities);
    void writeRoomBill(JnDbQntRoomCalculationData& rooms);
    /// One position; `write` 0 writes nothing. Lengths, areas and volumes are scaled from
    /// drawing units when `scaleUnits` is set.
    void writePosition(JnDbGAEBxmlItemData item, int write, bool scaleUnits);

    // ---- building-part sections
    void beginSection(CString oz, CString caption, CString extra);
    void writeKindLevel(QzArray<QzQntEntityData*>& entities);
    void writeStoryLevel(QzArray<QzQntEntityData*>& entities, CString caption);
    void writeStyleLevel(QzArray<QzQntEntityData*>& entities, CString caption);
    void writeObjectLevel(QzArray<QzQntSubAreaData>& subAreas, CString caption);
    void writeKindSection(const QzQntSubAreaData& subArea);
    void writeTotalSection(QzQuantitiesData* total, CString caption);
    CString quantityIdText(const QzQuantitiesData* record) const;
    bool findCataloguePositions(const KvDbObjectId& objectId, int ply);
    /// The labelled description of an object under the option words of its kind.
    CString describeGroup(const QzQuantitiesData* record, int kind);

    // ---- room bill sections
    void writeRoomGroups(JnDbQntRoomCalculationData& rooms);
    void writeRoomGroupLevel(JnDbQntRoomCalculationData& rooms, const KvDbObjectId& groupId);
    void writeRoomLevel();
    void writeRoomPartLevel(const QzQntSubEntityData& part);
    void writeRoomSubAreaSection(const QzQntSubAreaData& subArea, int kind);
    CString describeRoomSubArea(const QzQntSubAreaData& subArea, int kind) const;
    void writeRoomTotalSection(JnUiGaebRoomTotals* totals, CString caption);
    bool findRoomCataloguePositions(const KvDbObjectId& objectA, const KvDbObjectId& objectB, int kind, bool automatic,
                                    unsigned int quantityId);

    // ---- item writers
    void writeWallItems(const QzQntSubAreaData& subArea);
    void writeSlabItems(const QzQntSubAreaData& subArea);
    void writeRoofSlabItems(const QzQntSubAreaData& subArea);
    void writeRoofItems(const QzQntSubAreaData& subArea);
    void writeColumnItems(const QzQntSubAreaData& subArea);
    void writeBeamItems(const QzQntSubAreaData& subArea);
    void writeWindowItems(const QzQntSubAreaData& subArea);
    void writeDoorItems(const QzQntSubAreaData& subArea);
    void writeOpeningItems(const QzQntSubAreaData& subArea);
    void write2dElementItems(const QzQntSubAreaData& subArea);
    void writeSolidItems(const QzQntSubAreaData& subArea);
    void writeMvBlockItems(const QzQntSubAreaData& subArea);
    void writeBlockItems(const QzQntSubAreaData& subArea);
    void writeBreakThroughItems(const QzQntSubAreaData& subArea);
    void writeCurtainWallItems(const QzQntSubAreaData& subArea);
    void writeCurtainWallUnitItems(const QzQntSubAreaData& subArea);
    void writeWindowAssemblyItems(const QzQntSubAreaData& subArea);
    void writeRailingItems(const QzQntSubAreaData& subArea);
    void writeStairItems(const QzQntSubAreaData& subArea);
    void writeRoomWallItems(const QzQntSubAreaData& subArea);
    void writeRoomFloorItems(const QzQntSubAreaData& subArea);
    void writeRoomCeilingItems(const QzQntSubAreaData& subArea);
    void writeRoomPerimeterItems(const QzQntSubAreaData& subArea);
    void writeRoomFurnishingItems(const QzQntSubAreaData& subArea);
    void writeCataloguePositions(int& number, CString caption, const QzQuantitiesData* record, int plyIndex);
    void writeRoomCataloguePositions(int& number, CString caption, const QzQuantitiesData* record,
                                     const QzQntSubEntityData* part);

    /// The VOB and deduction lines of a calculation sub-area's long text (VOB flag `index`,
    /// entry 0 beyond the list, false for an empty list).
    static CString itemNote(const QzArray<bool>& vobFlags, int index, bool subtract);
    /// The first or second option word of a kind's row; 0 for a row the run did not fill.
    unsigned int optionWord1(int kind) const;
    unsigned int optionWord2(int kind) const;

    // ---- state (the option words are the base's `bpRangeFlags1` and `bpRangeFlags2`, the
    // room parts written are the base's `roomRangeFlags`)
    const QzQntRoomData* currentRoom = nullptr;
    std::unique_ptr<JnUiGaebRoomTotals> roomTotal, roomGroupTotal, currentRoomTotal;
    int subEntityIndex = -1;
    int kindCode = 0;
    QzQntEntityData* currentEntity = nullptr;
    QzQuantitiesData* groupTotal = nullptr;
    std::unique_ptr<QzQuantitiesData> kindTotal, storyTotal, styleTotal;
    std::unique_ptr<KvCFile> file;
    int plyIndex = 100;
    int kindNumber = 0, storyNumber = 0, styleNumber = 0, objectNumber = 0, subAreaNumber = 0;
    CString kindOz, storyOz, styleOz, objectOz, subAreaOz;
    int positionNumber = 0;
    QzArray<JnDbExtCatalogData> cataloguePositions;

private:
    /// One position of an item writer: switch bit (0 = always written), short text,
    /// quantity, unit text and long text (null = none).
    struct ItemRow {
        unsigned int bit;
        unsigned shortText;
        double quantity;
        unsigned unit;
        const CString* longText;
    };
    void writeItemRows(std::initializer_list<ItemRow> rows, unsigned int word);
    /// The objects a record stands for, 1.0 in a total section.
    double itemMultiplier(const QzQntSubAreaData& subArea) const;
    /// Adds each `values[i]` × m to `*totals[i]` and appends the identifiers, in a group's total.
    void addToGroupTotal(std::initializer_list<std::pair<double*, double>> sums, const QzQuantitiesData& record);

    void writeMemberItems(const QzQntSubAreaData& subArea, bool beam);
    void writeFillingItems(const QzQntSubAreaData& subArea, int kind);
    void writeAssemblyItems(const QzQntSubAreaData& subArea, int kind);
    void put(const CString& text);
    void writeClosingLines();
    void writeRoom(const QzQntRoomData& room);
    /// Appends the catalogue data of the object (or else of its style) whose key, with the
    /// datum's own code, equals `key` and that `accept` takes.
    template <class Accept> void collectCatalogueData(const KvDbObjectId& id, const JnDbMatId& key, Accept accept);
    /// One catalogue section: caption as given, quantity by `quantityOf`, prices in "D82".
    template <class QuantityOf> void writeCatalogueSection(int& number, const CString& caption, QuantityOf quantityOf);
    /// Steps 4 to 9 of both entry points around `body`; false when nothing could be written.
    template <class Body> void writeFile(const CString& path, Body body);
    ZevaIfAreas* mAreas = nullptr;
};
