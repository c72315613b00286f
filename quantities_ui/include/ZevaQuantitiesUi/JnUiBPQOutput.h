#pragma once
/// \file The building-part workbook output: the take-off run hands it the names
/// of the run, the precisions and, per element type, the filled attribute tree
/// with the list of columns to show; the output keeps what each writer was given
/// (the prepared sheets) until the workbook is written. The sheet layouts of the
/// single element types are not filled yet: a prepared sheet is its writer, the
/// record type code of its element type and its column list.
#include <vector>

#include "ZevaQuantitiesUi/JnUiQuantitiesOutput.h"
#include "kvbase/export.h"
#include "mfcx/CString.h"

class CWnd;
class QzAttrNode;

/// One column of a sheet: its key (such as "_Story") and whether it is shown.
struct KV_EXPORT JnUiRangeInfo {
    CString key;
    bool shown = false;
};
using JnUiRangeInfoList = std::vector<JnUiRangeInfo>;

class KV_EXPORT JnUiBPQOutput final : public JnUiQuantitiesOutput {
public:
    /// What one writer was handed.
    struct PreparedSheet {
        CString writer;  ///< the writer's name, e.g. "writeWallSheet"
        int recordType = 0;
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

    explicit JnUiBPQOutput(const CString& templatePath);
    ~JnUiBPQOutput();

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
    void writeNewBreakthroughSheet(QzAttrNode* node, const JnUiRangeInfoList& columns);
    void writeClosedBreakthroughSheet(QzAttrNode* node, const JnUiRangeInfoList& columns);

    const std::vector<PreparedSheet>& preparedSheets() const { return mPrepared; }

    /// Tells the observer that the transfer starts.
    void buildTables() override;
    /// No sheet layout is filled yet; the kept sheets stay as the template has them.
    void writeTemplateOutput(IDispatch* sheet, QzUiTTable* table) override;

private:
    void prepare(const wchar_t* writer, int recordType, QzAttrNode* node, const JnUiRangeInfoList& columns);

    CString mSelectionName;
    std::vector<PreparedSheet> mPrepared;
};
