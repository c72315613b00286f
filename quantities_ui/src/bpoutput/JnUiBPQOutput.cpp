/// \file The building-part workbook output: the prepared sheets of one run and
/// the template part of each filled worksheet (header block, table below it).
#include "ZevaQuantitiesUi/JnUiBPQOutput.h"

#include "ZevaQuantitiesDb/QzQntDimensions.h"

namespace {
JnUiBPQOutput::Observer* gBpqObserver = nullptr;
} // namespace

void JnUiBPQOutput::setObserver(Observer* observer) { gBpqObserver = observer; }

JnUiBPQOutput::JnUiBPQOutput(const CString& templatePath) : JnUiQuantitiesOutput(templatePath) {
    // Every worksheet of the template gets a table, so that the workbook run
    // removes those no writer fills. Its quantities are rounded to the drawing's decimals, as the
    // building-part XML and the bills state them, and its sums add them so; its dimensions are
    // shown as drawn.
    for (int id : sheetTextIds()) {
        sheetTable(moduleText(L"ZevaQuantitiesUi", static_cast<unsigned>(id)), JnUiSheetEntry())
            ->setRoundsToPrecision(true, qntDimensionKeys());
    }
}

JnUiBPQOutput::~JnUiBPQOutput() { removeSketchFiles(); }

void JnUiBPQOutput::setRunNames(const CString& drawing, const CString& calculation, const CString& selection,
                                const CString& range) {
    setHeaderTexts(drawing, calculation, selection, range);
}

void JnUiBPQOutput::prepare(const wchar_t* writer, QzQntEntityType recordType, QzAttrNode* node,
                            const JnUiRangeInfoList& columns) {
    PreparedSheet sheet;
    sheet.writer = writer;
    sheet.recordType = recordType;
    sheet.columns = columns;
    sheet.hadNode = node != nullptr;
    mPrepared.push_back(sheet);
    if (gBpqObserver != nullptr) gBpqObserver->sheetPrepared(mPrepared.back());
}

void JnUiBPQOutput::buildTables() {
    if (gBpqObserver != nullptr) gBpqObserver->workbookStarted(*this);
}

void JnUiBPQOutput::writeTemplateOutput(IDispatch* sheet, QzUiTTable* table) {
    if (fillTemplateSheet(sheet, table)) return;
    // The sheet keeps the template's sample rows: the run must say so.
    for (const auto& [name, entry] : sheets())
        if (&entry.table == table) mFailedSheets.push_back(name);
}

bool JnUiBPQOutput::fillTemplateSheet(IDispatch* sheet, QzUiTTable* table) {
    const CString header[4] = {documentText(0), documentText(1), mSelectionName, documentText(2)};
    return fillTemplate(sheet, table, header, &mSketchPaths);
}

// Each writer stands for one element type and so for one record type code.
