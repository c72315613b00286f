#pragma once
/// \file The base of the spreadsheet outputs that fill a template workbook with
/// an area evaluation (the II. BV and the table-column outputs derive from it),
/// and the cell and range functions all area outputs share.
///
/// One object serves one run: the evaluation sheet builds it with the template
/// path, the output path and its room and group lists, calls `writeToWorkbook`
/// once and destroys it. The run attaches to the spreadsheet application (or
/// starts it), opens the template, finds or adds the two sheets the derived
/// output names and calls the derived steps on them in a fixed order; it never
/// saves. Automation failures end the run with the error dump on standard
/// output and a message to the user.
#include <functional>
#include <vector>

#include "ZevaAreasUi/JnOutputDrawings.h"
#include "ZevaAreasUi/JnUiExcelAutomation.h"
#include "ZevaAreasUi/JnXlDispatch.h"
#include "ZevaBaseDb/QzArray.h"
#include "ZevaQuantitiesDb/AreaEvalData.h"
#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "kvwin/windows.h"
#include "mfcx/CString.h"

class JnDbFloorPlanAreaDwgData;
class KvDbDatabase;
class KvDbObject;
class ZevaDbRoomGroup;

/// Writes a number into a cell or range: the number format first (the pattern
/// of the precision's decimals, or of the decimals of the rounding step), then
/// the value as `shownCellNumber` gives it. Lets automation errors pass; returns 0.
KV_EXPORT long setExcelCellNumber(IDispatch* sheet, const CString& cell, double value, double precision,
                                  short roundingType);
/// The number such a cell holds and shows: the value rounded with the type and step when
/// the type is above 0, then to the decimals its pattern shows, half away from zero. A form
/// adds these, so that each sum it writes is the sum of the figures printed above it.
KV_EXPORT double shownCellNumber(double value, double precision, short roundingType);
/// The figures such cells print for parts that add up to `total`, also as printed: each part as
/// `shownCellNumber` gives it, and where those miss the printed total by whole steps of the last
/// place (or of the rounding step), each step goes to the part that rounding moved furthest the
/// other way, the first such part on a tie. Parts that cannot reach the total (an empty list,
/// a miss of no whole step) are printed as they are.
KV_EXPORT std::vector<double> shownCellParts(const std::vector<double>& parts, double total, double precision,
                                             short roundingType);

/// A room's counted entries and each entry's shapes as every file states them with the area
/// rounded in steps: the entries add up to the room's area rounded once (the figure of its stamp),
/// and each entry's shapes add up to that entry's figure (`shownCellParts` on both levels).
struct ShownRoomParts {
    std::vector<double> entries;
    std::vector<std::vector<double>> shapes; ///< per entry; an entry without shapes has none
};
KV_EXPORT ShownRoomParts shownSteppedRoomParts(const std::vector<double>& entries,
                                               const std::vector<std::vector<double>>& shapes, double step,
                                               short roundingType);
/// What a reduction `cut` of a room of area `whole` takes off with the area rounded in steps: the
/// room's area rounded once less its reduced area rounded once, so that the room's stated figure
/// less the stated reduction is the stamp's reduced figure (4 x 5.10 less 3 %: 20.50 - 19.75).
KV_EXPORT double shownSteppedReduction(double whole, double cut, double step, short roundingType);

/// The printed figures of a story whose net area is computed as gross minus construction area.
struct ShownStoryNet {
    double net = 0.0;                 ///< the story's net area as printed
    std::vector<double> construction; ///< the construction rows as printed
    bool fromRooms = false;           ///< the net area is the sum of the rooms' printed figures
};
/// A story's net area is the sum of its rooms' figures, each printed once (`shownCellNumber`), where
/// those account for gross minus construction to within the rounding of every printed figure; the
/// gross area, measured on its own outline, keeps its printed figure `grossShown`, and the
/// construction rows are printed (`shownCellParts`) to add up to gross minus net. Rooms that cover
/// the story only in part (or none) leave the computed figures: net = gross - the rows as printed.
/// `grossRows` is the number of printed gross rows `grossShown` adds.
KV_EXPORT ShownStoryNet shownStoryNet(const std::vector<double>& rooms, const std::vector<double>& construction,
                                      double grossShown, std::size_t grossRows, double precision, short roundingType);
/// The areas of the rooms on `story` ("" = on none) of `drawing` (null: the working drawing), times
/// `areaFactor`, in the order the drawing holds them; rooms of another collection type than
/// `collectionType` are left out.
KV_EXPORT std::vector<double> storyRoomAreas(const CString& story, int collectionType, double areaFactor,
                                             KvDbDatabase* drawing = nullptr);
/// The construction rows, as printed, of a story whose net area is computed as gross minus
/// construction area (`shownStoryNet` of the story's rooms in `drawing`, null: the working one).
/// The story's rows are those of `construction` and `gross`, in their orders, that `onStory` takes;
/// of the gross rows, those `grossCounts` takes add to the story's gross area as printed, each
/// with its sign where `signedGross`. Areas are the rows' times `areaFactor`.
KV_EXPORT std::vector<double> computedStoryConstruction(
    const QzArray<JnDbFloorPlanAreaDwgData>& construction, const std::vector<INT_PTR>& constructionOrder,
    const QzArray<JnDbFloorPlanAreaDwgData>& gross, const std::vector<INT_PTR>& grossOrder,
    const std::function<bool(const JnDbFloorPlanAreaDwgData&)>& onStory,
    const std::function<bool(const JnDbFloorPlanAreaDwgData&)>& grossCounts, bool signedGross, const CString& story,
    int collectionType, double areaFactor, KvDbDatabase* drawing, double precision, short roundingType);

class KV_EXPORT JnOutputTemplate {
public:
    /// Status `fillSheet` returns when a group's drawing file cannot be read.
    static constexpr int kSideDrawingUnreadable = 33;

    JnOutputTemplate(const CString& templatePath, CString* outputPath, const QzArray<AreaEvalData>& rooms,
                     const QzArray<AreaEvalData>& groups);
    JnOutputTemplate(const JnOutputTemplate&) = delete;
    JnOutputTemplate& operator=(const JnOutputTemplate&) = delete;
    virtual ~JnOutputTemplate();

    /// Runs the output; reports failures itself.
    virtual void writeToWorkbook();
    void run() { writeToWorkbook(); }

    // ---- cell and range functions ----
    /// "A5" from column index 0 and row 5 (columns A to Z only; not checked).
    static CString cellAddress(int column, int row);
    static CString rangeAddress(int column1, int row1, int column2, int row2);
    /// Every border of one cell continuous.
    static void setCellBorders(IDispatch* sheet, int column, int row);
    /// A continuous frame round the range, no lines inside.
    static void frameRange(IDispatch* sheet, int column1, int row1, int column2, int row2);
    /// The five-line dump of an automation error on standard output.
    static void reportComError(const _com_error& error);
    /// Places a picture 95 × 95 points, 2 points right of and below the top-left
    /// corner of the cell; its height, 0 for a column that is not a letter, -1
    /// when no shape comes back. Errors while measuring are ignored, others pass.
    static double insertRoomPicture(const CString& file, wchar_t column, int row, IDispatch* sheet);
    static double insertPicture(const CString& file, wchar_t column, int row, IDispatch* sheet) {
        return insertRoomPicture(file, column, row, sheet);
    }
    /// Draws the room's outline into a temporary metafile and places it as
    /// insertRoomPicture does; its height. A room that cannot be drawn is
    /// reported on the command line by its number and gets no picture (0).
    static double placeRoomSketch(const KvDbObjectId& roomId, const CString& roomNumber, HWND window, wchar_t column,
                                  int row, IDispatch* sheet);
    /// Next to the drawing-header marker: the current drawing's path and, below
    /// it as text, the level list. Nothing without the marker.
    void writeDrawingHeader(IDispatch* sheet);
    /// The distinct levels of the rooms, then of the groups, joined by ", ".
    CString levelList() const;

    // ---- identities ----
    /// Sets the used flag of the selected room with this identity; false when
    /// no selected room has it.
    bool markRoomUsed(const SubRoomGroup& identity);
    bool markRoomPlaced(const SubRoomGroup& identity) { return markRoomUsed(identity); }
    const QzArray<bool>& roomUsed() const { return m_roomUsed; }
    const SubRoomGroupList& roomIdentities() const { return m_roomIdentities; }
    const JnOutputDrawings& drawings() const { return m_drawings; }

protected:
    virtual void prepareSheet(IDispatch* sheet) = 0;
    /// Writes from `m_firstRow` on; `row` becomes the next free row (0 when
    /// nothing was written). A non-zero status ends the sheet early.
    virtual int fillSheet(IDispatch* sheet, int& row) = 0;
    virtual void fillUngroupedRooms(IDispatch* sheet, int& row) = 0;
    virtual void writeTotals(IDispatch* sheet, int& row) = 0;
    virtual void getSheetNameIds(int& first, int& second) = 0;

    /// The groups to write: the selected ones and the groups nested in them,
    /// each once, sorted by number.
    void collectGroups(SubRoomGroupList& groups);
    /// Appends the identities of the area rooms of the open group (of the
    /// drawing's collection type); `groupIndex` is its place in `m_writtenGroups`.
    Korv::ErrorStatus collectGroupRooms(ZevaDbRoomGroup* group, INT_PTR groupIndex, QzArray<SubRoomGroup>& rooms);
    /// Sorts by room or group number (text, case-sensitive; equal numbers keep
    /// their order). Elements whose drawing file cannot be read are dropped.
    void sortGroupsByNumber(const QzArray<SubRoomGroup>& input, QzArray<SubRoomGroup>& output);
    KvDbDatabase* openSideDatabase(const CString& path, const KvDbHandle& handle, KvDbObjectId& objectId) {
        return m_drawings.openSideDatabase(path, handle, objectId);
    }
    static KvDbDatabase* openXrefDatabase(const KvDbObjectId& xrefBlockId, const KvDbHandle& handle,
                                          KvDbObject*& entity) {
        return JnOutputDrawings::openXrefDatabase(xrefBlockId, handle, entity);
    }
    /// Whether a group is written on this sheet: on the first sheet the groups without
    /// a global reduction (or one of 0), on the second those with one, on any other all.
    static bool belongsOnSheet(ZevaDbRoomGroup* group, bool firstSheet, bool secondSheet);
    /// The heading row of a group: number in A, description in B, framed and bold across the table.
    void writeGroupHeading(IDispatch* sheet, ZevaDbRoomGroup* group, int row);
    /// The rooms of the open group `index` of `m_writtenGroups`, sorted by number; false
    /// when a group of another drawing file has none (its heading is then written over).
    bool groupRoomsToWrite(ZevaDbRoomGroup* group, INT_PTR index, QzArray<SubRoomGroup>& sorted);
    /// A member room as the selection sees it: the group's handle path in front of its
    /// own, without null handles.
    static SubRoomGroup asSelected(const SubRoomGroup& group, SubRoomGroup room);
    /// The drawing of an identity and the object id in it: the current drawing,
    /// or the side drawing of its path (looked up by handle). Null when that
    /// drawing cannot be read.
    KvDbDatabase* databaseOf(const SubRoomGroup& identity, KvDbObjectId& objectId);

    QzArray<AreaEvalData> m_groups;
    QzArray<AreaEvalData> m_rooms;
    SubRoomGroupList m_roomIdentities;
    CString m_templatePath;
    CString* m_outputPath = nullptr;
    int m_firstRow = 0;
    int m_lastColumn = 0;
    bool m_extraColumns = true;
    bool m_sketchColumn = true;
    QzArray<bool> m_roomUsed;
    double m_secondSheetLivingArea = 0.0;
    SubRoomGroupList m_writtenGroups;
    double m_negligibleArea = 0.0;
    bool m_neglectBelow = false;
    bool m_considerRefurbish = false;
    bool m_ignoreDemolished = false;
    /// Whether a run without spreadsheet application tells the user; the living-area
    /// output, the last of the outputs the living-area evaluation tries, stays silent.
    bool m_reportMissingApplication = true;

private:
    void collectSubGroups(ZevaDbRoomGroup* group, KvDbDatabase* db, const SubRoomGroupList& written,
                          SubRoomGroupList& list, QzArray<KvDbObjectId>& chain);
    CString numberOf(const SubRoomGroup& identity, bool& readable);
    /// Tells the user why the run did not complete.
    void showFailure(unsigned textId);

    JnOutputDrawings m_drawings;
    JnUiExcelAutomation::Apartment m_apartment;
};
