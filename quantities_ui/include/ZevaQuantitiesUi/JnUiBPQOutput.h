#pragma once
/// \file The building-part workbook output: one report table per worksheet of
/// the building-part template, filled by one sheet writer per element type from
/// the attribute tree and the column switches, grouped by story and style with
/// total rows; the workbook run of the base then writes the filled tables.
/// Every writer also records what it was handed (a prepared sheet: the writer,
/// the record type code and its column list) for an observer.
#include <functional>
#include <map>
#include <vector>

#include "ZevaQuantitiesDb/QzQntEntityType.h"
#include "ZevaQuantitiesUi/JnUiQuantitiesOutput.h"
#include "kvbase/export.h"
#include "mfcx/CString.h"

class CWnd;
class QzAttrLeaf;
class QzAttrNode;

/// One column of a sheet: its key (such as "_Story") and whether it is shown.
struct KV_EXPORT JnUiRangeInfo {
    CString key;
    bool shown = false;
};
using JnUiRangeInfoList = std::vector<JnUiRangeInfo>;

/// The totals of one ply for the writers that list plies: seven sums (what
/// each holds is the writer's) and the ply's work-position totals.
struct KV_EXPORT JnUiQntPlyTotals {
    double sums[7] = {0, 0, 0, 0, 0, 0, 0};
    std::map<CString, double> workPositions;
};

/// The running totals of one grouping level (style, story, sheet).
struct KV_EXPORT JnUiBPQLevelTotals {
    int count = 0;
    std::map<CString, double> sums;          ///< by summed key
    std::map<CString, double> workPositions; ///< by work-position key
};

/// What one sheet's story and style grouping does beyond the common scheme.
struct KV_EXPORT JnUiBPQGrouping {
    /// The three levels an entity's values go into: style, story, sheet.
    using Levels = JnUiBPQLevelTotals* [3];
    CString styleTotalText;
    /// The column of the group labels and the group total rows.
    CString groupKey = L"_Style";
    /// Groups named otherwise than by the entity's value text: the plain name of
    /// an entity and its decoration; an entity whose plain name equals the
    /// current group's label joins the group, which takes its decorated name.
    std::function<CString(QzAttrLeaf& entity)> plainGroupName;
    std::function<CString(QzAttrLeaf& entity, const CString& plain)> decorate;
    /// Keys summed as doubles into every level, written in this order in the totals.
    std::vector<CString> summedKeys;
    /// The summed keys are also read from the entity's own leaves (else only
    /// the writer's sub-rows feed them).
    bool sumEntityLeaves = true;
    bool framedEntityRows = true;
    /// The sheet level is fed once per story total instead of per attribute.
    bool sheetFromStoryTotals = false;
    /// Story totals are complex rows but for the last one, a footnote row.
    bool complexStoryTotals = false;
    bool framedSheetTotal = false;
    /// The writer's own handling of a leaf of an entity, before its value goes
    /// into the row as the cell under its key; `value` is that cell's value.
    /// True when it has handled the leaf (the common keys then are not looked at).
    std::function<bool(QzAttrLeaf& leaf, _variant_t& value, QzUiTComplexRow& row, Levels& levels)> onLeaf;
    /// After the last child of an entity node.
    std::function<void(QzUiTComplexRow& row, Levels& levels)> entityDone;
    /// The writer's own total rows in place of the common ones: a style group
    /// closed under its story row, a story closed under its label (the story
    /// name and the suffix), the sheet closed at the end.
    std::function<void(QzUiTComplexRow& storyRow, JnUiBPQLevelTotals& style)> styleTotals;
    std::function<void(const CString& label, JnUiBPQLevelTotals& story)> storyTotals;
    std::function<void(JnUiBPQLevelTotals& sheet)> sheetTotals;
};

class KV_EXPORT JnUiBPQOutput final : public JnUiQuantitiesOutput {
public:
    /// What one writer was handed.
    struct PreparedSheet {
        CString writer; ///< the writer's name, e.g. "writeWallSheet"
        QzQntEntityType recordType = QzQntEntityType::kNone;
        JnUiRangeInfoList columns;
        bool hadNode = false;
    };
    /// Sees every output's prepared sheets and workbook starts (tests and the
    /// main job's driver); null switches it off. Not owned.
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void sheetPrepared(const PreparedSheet& sheet) = 0;
        virtual void workbookStarted(const JnUiBPQOutput& output) = 0;
    };
    static void setObserver(Observer* observer);

    /// Registers an unfilled table for every worksheet of the building-part template.
    explicit JnUiBPQOutput(const CString& templatePath);
    ~JnUiBPQOutput();

    /// Drawing, calculation, selection and range: the first, second and fourth
    /// become the document texts, the third (the selection) the fourth header text.
    void setHeaderTexts(const CString& first, const CString& second, const CString& third, const CString& fourth);
    const CString& fourthHeaderText() const { return mSelectionName; }

    /// Sorts a node's children by the text of their values (UTF-16 code units,
    /// a prefix first); equal ones keep their order.
    static void sortChildrenByText(QzAttrNode* node);
    /// The same by the values as 16-bit integers; a value that is no number
    /// raises the conversion error.
    static void sortChildrenByNumber(QzAttrNode* node);
    /// A key that names a work position: "|" and text 1024 of the quantities
    /// database after at least one character.
    static bool isWorkPositionKey(const CString& key);
    /// A value a writer's own leaf handling sets when the leaf gets no cell.
    static _variant_t noCell() {
        _variant_t v;
        v.vt = VT_ERROR;
        v.scode = DISP_E_PARAMNOTFOUND;
        return v;
    }
    static bool isNoCell(const VARIANT& value) { return value.vt == VT_ERROR && value.scode == DISP_E_PARAMNOTFOUND; }
    /// A key that names a work-position price of a ply: "|" and text 1023 of
    /// the quantities database after at least one character.
    static bool isPlyWorkPositionKey(const CString& key);
    /// The lines of a text split at line feeds: none for an empty text, no
    /// empty last line after a final line feed; carriage returns stay.
    static std::vector<CString> splitLines(const CString& text);
    /// The ids of the 20 worksheets of the building-part template.
    static const std::vector<int>& sheetTextIds();

    /// The common start of a sheet writer: false (and nothing changed) without
    /// switches or without children; else the sheet's table is filled, cleared,
    /// titled, gets the selected columns in list order and marks the others'
    /// letters for deletion, then the property-set columns of the tree.
    /// "_RefurbishState" is left out of the list without the refurbishment service.
    bool beginSheet(int sheetTextId, int titleTextId, QzAttrNode* node, const JnUiRangeInfoList& switches,
                    ColumnList columns, bool storyLevel, QzUiTTable*& table);
    /// The rows of a sheet grouped by story and style with their total rows.
    void writeGroupedRows(QzUiTTable* table, QzAttrNode* typeNode, const JnUiBPQGrouping& grouping);
    /// Renders the sketch of the element whose identifier number `idValue` holds
    /// and answers the bitmap path for the "_Sketch" cell. The name is the number
    /// in base 20; a file of that name this run did not write is never touched:
    /// the sketch then goes into a folder of the run's own under the temp path.
    CString sketchCell(const VARIANT& idValue, CWnd* window);
    /// The sketch files this output rendered (the sink places and deletes only these).
    const std::set<CString>& sketchPaths() const { return mSketchPaths; }
    /// Deletes what is left of this run's sketch files and folder.
    void removeSketchFiles();

    /// Drawing, calculation and range go to the document texts; the selection
    /// name is kept for the sheets.
    void setRunNames(const CString& drawing, const CString& calculation, const CString& selection,
                     const CString& range);
    const CString& selectionName() const { return mSelectionName; }

    void writeWallSheet(QzAttrNode* node, const JnUiRangeInfoList& columns);
    void writeWindowSheet(QzAttrNode* node, const JnUiRangeInfoList& columns, CWnd* sheet);
    void writeDoorSheet(QzAttrNode* node, const JnUiRangeInfoList& columns, CWnd* sheet);
    void writeOpeningSheet(QzAttrNode* node, const JnUiRangeInfoList& columns);
    void writeColumnSheet(QzAttrNode* node, const JnUiRangeInfoList& columns);
    void writeBeamSheet(QzAttrNode* node, const JnUiRangeInfoList& columns);
    void writeSlabSheet(QzAttrNode* node, const JnUiRangeInfoList& columns);
    void writeStairSheet(QzAttrNode* node, const JnUiRangeInfoList& columns);
    void writeRailingSheet(QzAttrNode* node, const JnUiRangeInfoList& columns);
    void writeRoofSheet(QzAttrNode* node, const JnUiRangeInfoList& columns);
    void writeRoofSlabSheet(QzAttrNode* node, const JnUiRangeInfoList& columns);
    void writeSolidSheet(QzAttrNode* node, const JnUiRangeInfoList& columns);
    void writeMultiViewBlockSheet(QzAttrNode* node, const JnUiRangeInfoList& columns);
    void writeBlockSheet(QzAttrNode* node, const JnUiRangeInfoList& columns);
    void writeElementSheet(QzAttrNode* node, const JnUiRangeInfoList& columns);
    void writeWindowAssemblySheet(QzAttrNode* node, const JnUiRangeInfoList& columns, CWnd* sheet);
    void writeCurtainWallSheet(QzAttrNode* node, const JnUiRangeInfoList& columns);
    /// The rows of the curtain-wall sheet; the sheet totals are fed by the story totals.
    void fillCurtainWallRows(QzUiTTable* table, QzAttrNode* node);
    /// The rows of a wall table (the detailed and the standard wall sheet get the same).
    void writeWallPlyRows(QzUiTTable* table, QzAttrNode* node);
    /// The rows of the window-assembly table, with the records' sketches.
    void writeWindowAssemblyRows(QzUiTTable* table, QzAttrNode* node, CWnd* window);
    void writeNewBreakThroughSheet(QzAttrNode* node, const JnUiRangeInfoList& columns);
    void writeClosedBreakThroughSheet(QzAttrNode* node, const JnUiRangeInfoList& columns);

    const std::vector<PreparedSheet>& preparedSheets() const { return mPrepared; }
    /// The index of the entity child whose leaf the grouping hands a writer.
    int entityChildIndex() const { return mEntityChildIndex; }

    /// Tells the observer that the transfer starts.
    void buildTables() override;
    /// The template part of a filled worksheet; a sheet whose part failed is
    /// remembered by name (`failedSheets`).
    void writeTemplateOutput(IDispatch* sheet, QzUiTTable* table) override;
    /// Finds the header marker in A1:A100 (row r), writes drawing, calculation,
    /// selection and range into C(r) to C(r+3), clears the sample area from
    /// row r+4 and writes the table from there. False without a marker or on
    /// an automation error; what was written stays.
    bool fillTemplateSheet(IDispatch* sheet, QzUiTTable* table);
    /// The sheets whose template part failed in the workbook run, in run order.
    const std::vector<CString>& failedSheets() const { return mFailedSheets; }

private:
    void writeEntityAttributes(QzUiTTable* table, QzAttrNode* entity, QzUiTComplexRow& row, const JnUiBPQGrouping& g,
                               JnUiBPQLevelTotals& style, JnUiBPQLevelTotals& story, JnUiBPQLevelTotals& sheet);
    /// A sub-area row under `parent`: "_Operator" shows "-" or "+"; the
    /// `negated` keys are negated in a subtracted sub-area, they and the
    /// `summed` keys go into the levels' sums.
    void writeSignedSubArea(QzUiTTable* table, QzAttrNode* subArea, QzUiTComplexRow& parent,
                            JnUiBPQGrouping::Levels& levels, const std::vector<CString>& negated,
                            const std::vector<CString>& summed);
    /// Closed and new break-throughs: one sheet that differs in three texts.
    void writeBreakThroughSheet(QzAttrNode* node, const JnUiRangeInfoList& switches, int sheetTextId, int titleTextId,
                                int styleTotalTextId);
    void prepare(const wchar_t* writer, QzQntEntityType recordType, QzAttrNode* node, const JnUiRangeInfoList& columns);

    CString mSelectionName;
    std::vector<CString> mFailedSheets;
    int mEntityChildIndex = 0;
    std::vector<PreparedSheet> mPrepared;
    std::set<CString> mSketchPaths;
    CString mSketchFolder; ///< the run's own folder under the temp path, once made
};
