#pragma once
/// \file What the two bill-of-quantities writers share: the walk of the building-part bill
/// (kind, story, style, object or ply, sub-area) and of the room bill (bill, room group,
/// room, room part, sub-area), their totals, the item writers of every kind and the
/// catalogue positions. A writer gives the document: its frame, its sections and its
/// positions (GAEB 2000 text lines or GAEB DA XML elements).
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaGaebExportDb/JnDbExtCatalogData.h"
#include "ZevaGaebExportUi/JnDbGAEBxmlItemData.h"
#include "ZevaGaebExportUi/JnUiGaebOutputManager.h"
#include "ZevaGaebExportUi/JnUiGaebOutputWriter.h"
#include "ZevaGaebExportUi/JnUiGaebRoomTotals.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"

class JnDbMatId;
class QzQntEntityData;
class QzQntSubAreaData;
class QzQntSubEntityData;
struct QzQntRoomData;
class QzQuantitiesData;
class ZevaIfAreas;

class KV_EXPORT JnUiGaebBillOutput : public JnUiGaebOutputWriter {
public:
    ~JnUiGaebBillOutput() override;

    // ---- entry points (the caller reads `success`)
    void writeBuildingParts(QzArray<QzQntEntityData> entities, CString path) override;
    void writeRooms(JnDbQntRoomCalculationData rooms, CString path) override;

    // ---- the document a writer gives
    /// The header of the file, before the first section.
    virtual void writeHeader() = 0;
    /// One position; `write` 0 writes nothing. Lengths, areas and volumes are scaled from
    /// drawing units when `scaleUnits` is set.
    virtual void writePosition(JnDbGAEBxmlItemData item, int write, bool scaleUnits) = 0;
    /// A position of an item writer: held for the pending item section, which writes it when
    /// it closes (`write` 0 writes nothing).
    void putPosition(JnDbGAEBxmlItemData item, int write, bool scaleUnits);

    void writeBuildingPartBill(QzArray<QzQntEntityData*>& entities);
    void writeRoomBill(JnDbQntRoomCalculationData& rooms);

    // ---- building-part sections
    void writeKindLevel(QzArray<QzQntEntityData*>& entities);
    void writeStoryLevel(QzArray<QzQntEntityData*>& entities, CString caption);
    void writeStyleLevel(QzArray<QzQntEntityData*>& entities, CString caption);
    void writeObjectLevel(QzArray<QzQntSubAreaData>& subAreas, CString caption);
    void writeKindSection(const QzQntSubAreaData& subArea);
    void writeTotalSection(QzQuantitiesData* total, CString caption);
    CString quantityIdText(const QzQuantitiesData* record) const;
    bool findCataloguePositions(const KvDbObjectId& objectId, int ply);
    /// Reports each position of the object that lies on none of its `plyCount` plies nor on
    /// the whole object, and so has no place in the bill.
    void reportUnplacedCataloguePositions(const KvDbObjectId& objectId, int plyCount, const CString& objectName);
    /// The labelled description of an object under the option words of its kind.
    CString describeGroup(const QzQuantitiesData* record, QzQntEntityType kind);

    // ---- room bill sections
    void writeRoomGroups(JnDbQntRoomCalculationData& rooms);
    /// A null group writes the rooms of no selected group; with `storey` given, only those
    /// of that storey (in a drawing of several storeys), under the storey's name.
    void writeRoomGroupLevel(JnDbQntRoomCalculationData& rooms, const KvDbObjectId& groupId,
                             const std::wstring* storey = nullptr);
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
    /// Whether a row of short text `shortText` measures a part the object lacks: a reveal, a
    /// threshold, or a gable, ridge, hip or valley line, of a figure the bill would write as
    /// 0 in unit text `unit`. Such a row has nothing to price and is no position.
    static bool measuresAbsentPart(unsigned shortText, double quantity, unsigned unit);
    /// The first or second option word of a kind's row; 0 for a row the run did not fill.
    unsigned int optionWord1(QzQntEntityType kind) const;
    unsigned int optionWord2(QzQntEntityType kind) const;

    // ---- state (the option words are the base's `bpRangeFlags1` and `bpRangeFlags2`, the
    // room parts written are the base's `roomRangeFlags`)
    const QzQntRoomData* currentRoom = nullptr;
    std::unique_ptr<JnUiGaebRoomTotals> roomTotal, roomGroupTotal, currentRoomTotal;
    int subEntityIndex = -1;
    QzQntEntityType kindCode = QzQntEntityType::kNone;
    QzQntEntityData* currentEntity = nullptr;
    QzQuantitiesData* groupTotal = nullptr;
    std::unique_ptr<QzQuantitiesData> kindTotal, storyTotal, styleTotal;
    int plyIndex = 100;
    int kindNumber = 0, storyNumber = 0, styleNumber = 0, objectNumber = 0, subAreaNumber = 0;
    /// The depth (1 to 4) of the section that the sub-area sections being written go in.
    int partDepth = 4;
    int positionNumber = 0;
    QzArray<JnDbExtCatalogData> cataloguePositions;
    /// The widths of the outline numbers of the bill being written, chosen before it is
    /// written so that its largest numbers fit.
    JnUiGaebOutputManager::OutlineBreakdown outline;

protected:
    explicit JnUiGaebBillOutput(const wchar_t* formatName);

    /// Creates the file or the document; false when nothing can be written.
    virtual bool beginDocument(const CString& path) = 0;
    /// Finishes the document: kept only when `completed` and a position was written;
    /// `success` is cleared when it cannot be kept.
    virtual void endDocument(const CString& path, bool completed) = 0;
    /// The last lines of a file, after the bill's sections.
    virtual void writeClosing() = 0;
    /// Opens a section at `depth` (1 the kind or the room bill, 5 a sub-area), numbered by
    /// `number` at its level, with its caption and description lines; `items` when it
    /// holds positions (a sub-area, a totals or a catalogue section).
    virtual void openSection(int depth, int number, const CString& caption, const CString& extra, bool items) = 0;
    /// Closes the section opened last at `depth`; `itemSection` for the sections of
    /// sub-areas and catalogue positions.
    virtual void closeSection(int depth, bool itemSection) = 0;
    /// The indentation step of the name/value and property lines of a description.
    virtual CString descriptionIndent() const = 0;
    /// The name line of a furnishing object's description.
    virtual CString furnishingName(const QzQuantitiesData& record) const = 0;
    /// Whether the edge lengths of a whole roof are written times its object count.
    virtual bool roofEdgesTimesCount() const = 0;

    /// The sections and positions of the walk go through these. In a cost estimate a
    /// position without a price is left out, keeping its number so that every position the
    /// estimate holds has the number it has in the bill of quantities, and is named in the
    /// message listing what was left out; a section is written only with the first position
    /// written in it, so that no category stands without a priced position (nor a section
    /// of quantity sums, which price nothing).
    void enterSection(int depth, int number, const CString& caption, const CString& extra, bool items);
    void leaveSection(int depth, bool itemSection);
    void placePosition(const JnDbGAEBxmlItemData& item, int write, bool scaleUnits);
    /// Whether the bill being written is a cost estimate: phase 82 with a priced position.
    bool writingEstimate() const { return mEstimate; }

    /// The longest outline number the format takes, index character included.
    virtual int maxOutlineLength() const { return JnUiGaebOutputManager::OutlineBreakdown::kMaxLength; }

    // ---- the measuring walk: before a bill is written its walk runs once without
    // writing, to find the largest number of every outline level. The writers' section,
    // position, header and closing operations write nothing while it runs.
    bool measuring() const { return mMeasuring; }
    /// While measuring: notes a section's number and caption and answers true.
    bool measuredSection(int depth, int number, const CString& caption);
    /// While measuring: notes and advances the position number of a position that is
    /// written, counts it when it is `priced`, and answers true.
    bool measuredPosition(int write, bool priced);

    ZevaIfAreas* mAreas = nullptr;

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
    /// A text of the plug-in's resource module, read once per writer (the item writers
    /// ask for the same few texts for every item).
    const CString& itemText(unsigned id);
    std::map<unsigned, CString> mItemTexts;
    /// The objects a record stands for, 1.0 in a total section.
    double itemMultiplier(const QzQntSubAreaData& subArea) const;
    /// One figure of a group's total: `value` in the unit of text `unit` (metres, square or
    /// cubic metres), added to `*total`.
    struct GroupSum {
        double* total;
        double value;
        unsigned unit;
    };
    /// Adds each figure to its total as the bill writes it (three decimals in the bill's unit,
    /// half away from zero), so that a "Summe" section states the sum of the figures printed
    /// under it, and appends the identifiers, in a group's total.
    void addToGroupTotal(std::initializer_list<GroupSum> sums, const QzQuantitiesData& record);
    /// The factor from drawing units to the bill's unit of the unit text `unit`; 1 for a count.
    static double unitFactor(const CString& unit);

    void writeMemberItems(const QzQntSubAreaData& subArea, bool beam);
    void writeFillingItems(const QzQntSubAreaData& subArea, QzQntEntityType kind);
    void writeAssemblyItems(const QzQntSubAreaData& subArea, QzQntEntityType kind);
    void writeRoom(const QzQntRoomData& room);
    /// Appends the catalogue data of the object (or else of its style) whose key, with the
    /// datum's own code, equals `key` and that `accept` takes.
    template <class Accept>
    void collectCatalogueData(const KvDbObjectId& id, const JnDbMatId& key, Accept accept);
    /// One catalogue section: caption as given, quantity by `quantityOf`, prices in "D82".
    template <class QuantityOf>
    void writeCatalogueSection(int& number, const CString& caption, QuantityOf quantityOf);
    /// The document around `body`: folder, `prepare` (the records made ready), the
    /// measuring walk and the outline, document, and the state the walk leaves behind.
    void writeFile(const CString& path, const std::function<void()>& prepare, const std::function<void()>& body);
    /// Runs `body` as the measuring walk and chooses `outline`; false, with the message
    /// naming the group that holds too many entries, when no outline holds the numbers.
    bool chooseOutline(const std::function<void()>& body);
    /// Drops what a walk leaves behind (totals, current objects).
    void resetWalkState();

    /// While measuring: when the quantity just computed for `material` came from a formula
    /// that could not be evaluated, says so naming the position and counts it.
    void noteFormulaFailure(const JnDbExtCatalogData& material, const CString& caption);

    bool mMeasuring = false;
    bool mEstimate = false;
    /// While an estimate is written: the open sections, each written or not yet.
    struct OpenSection {
        int depth = 0, number = 0;
        CString caption, extra;
        bool items = false, written = false;
    };
    std::vector<OpenSection> mOpenSections;
    /// The positions without a price that the estimate left out, one line each.
    std::vector<CString> mLeftOut;
    /// The positions whose formula the measuring walk could not evaluate.
    int mFailedFormulas = 0;
    int mLargest[JnUiGaebOutputManager::OutlineBreakdown::kLevels] = {};
    int mLargestItem = 0;
    /// The positions with prices that the measuring walk found.
    int mPricedPositions = 0;
    /// The caption of the open section at each depth (0 the bill), and of the group that
    /// holds the largest number of each level (5 the positions).
    CString mOpenCaption[6];
    CString mLargestGroup[6];
    int mItemDepth = 0;
    /// An item section that is written only with its first position, so that a category
    /// without items is never written; `closeItemSection` answers whether it was. `depth`
    /// is 5 for a sub-area section, or the depth of a totals section above it, which gets
    /// the levels `openTotalsLevels` adds: its positions stand at depth 5 either way.
    void openItemSection(int depth, int number, const CString& caption, const CString& extra);
    bool closeItemSection(int depth);
    /// The sections from `depth` down to depth 4 that hold a totals section's positions at
    /// the item level: the first numbered `number`, each deeper one 1, all named `caption`.
    void openTotalsLevels(int depth, int number, const CString& caption);
    /// Closes what `openTotalsLevels` opened, from depth 4 up to `depth`.
    void closeTotalsLevels(int depth);
    /// The depth of the sections that hold positions.
    static constexpr int kItemDepth = 5;
    struct PendingRow {
        JnDbGAEBxmlItemData item;
        bool scaleUnits;
        /// The take-off's own figure, where a sum section states the sum of what it printed.
        double own;
    };
    struct PendingSection {
        bool pending = false;
        /// A section of sums: its figures become lines of its category's text, no positions.
        bool totals = false;
        int depth = 0, number = 0;
        CString caption, extra;
        std::vector<PendingRow> rows;
    } mPendingSection;
    /// Set before a sub-area section whose figures only add up positions written elsewhere.
    bool mNextSectionTotals = false;
    /// The item sections with positions written for the object being written.
    int mObjectItemSections = 0;
    /// Set while the whole-object section of an object whose plies were written is written.
    bool mWholeObjectTotals = false;
    /// What positions add up to, by short text: as printed, each signed as its deduction line
    /// states, and from the take-off's unrounded figures.
    struct PrintedParts {
        std::map<CString, double> printed, own;
        void add(const CString& shortText, double printedValue, double ownValue);
    };
    /// The sub-area positions of the object section being written.
    PrintedParts mSectionParts;
    /// The figures of the ply sections of the object being written, as their sums state them.
    PrintedParts mPlyParts;
    /// The rims and side areas the parts of the slab or roof slab ply being written state: a
    /// hole's rim is an edge of the slab, so it adds to the ply's sum whether its area counts.
    PrintedParts mSectionEdges;
    /// A slab or roof slab ply's rim or side area: a part notes it; the ply's sum, where its own
    /// figure leaves out the parts' holes, states what its parts printed added up.
    double plyEdge(unsigned shortText, double value, unsigned unit);
    /// Set while the record that sums up an object's or a ply's sub-areas is written.
    bool mSummaryRecord = false;
    /// A summary figure as the bill states it: the sum of the figures printed above it when
    /// those add up to the take-off's own figure, else that figure.
    double summedFigure(const JnDbGAEBxmlItemData& item) const;
    /// Notes a position on its way into the bill in the sums above it.
    void notePrintedPart(const JnDbGAEBxmlItemData& item, double own, bool scaleUnits);
    /// "Fläche: 25.000 m2": a quantity as a line of a category's text.
    CString quantityLine(const JnDbGAEBxmlItemData& item, bool scaleUnits) const;
};
