/// \file The building-part workbook output: the prepared sheets of one run.
#include "ZevaQuantitiesUi/JnUiBPQOutput.h"

namespace {
JnUiBPQOutput::Observer* gBpqObserver = nullptr;
} // namespace

void JnUiBPQOutput::setObserver(Observer* observer) { gBpqObserver = observer; }

JnUiBPQOutput::JnUiBPQOutput(const CString& templatePath) : JnUiQuantitiesOutput(templatePath) {
    // Every worksheet of the template gets a table, so that the workbook run
    // removes those no writer fills.
    for (int id : sheetTextIds()) {
        (void)sheetTable(moduleText(L"ZevaQuantitiesUi", static_cast<unsigned>(id)), JnUiSheetEntry());
    }
}

JnUiBPQOutput::~JnUiBPQOutput() { removeSketchFiles(); }

void JnUiBPQOutput::setRunNames(const CString& drawing, const CString& calculation, const CString& selection,
                                const CString& range) {
    setHeaderTexts(drawing, calculation, selection, range);
}

void JnUiBPQOutput::prepare(const wchar_t* writer, int recordType, QzAttrNode* node,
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

void JnUiBPQOutput::writeTemplateOutput(IDispatch*, QzUiTTable*) {}

// Each writer stands for one element type and so for one record type code.
void JnUiBPQOutput::writeOpeningSheet(QzAttrNode* n, const JnUiRangeInfoList& c) {
    prepare(L"writeOpeningSheet", 11, n, c);
}
void JnUiBPQOutput::writeRailingSheet(QzAttrNode* n, const JnUiRangeInfoList& c) {
    prepare(L"writeRailingSheet", 22, n, c);
}
void JnUiBPQOutput::writeRoofSheet(QzAttrNode* n, const JnUiRangeInfoList& c) { prepare(L"writeRoofSheet", 6, n, c); }
void JnUiBPQOutput::writeMultiViewBlockSheet(QzAttrNode* n, const JnUiRangeInfoList& c) {
    prepare(L"writeMultiViewBlockSheet", 12, n, c);
}
void JnUiBPQOutput::writeBlockSheet(QzAttrNode* n, const JnUiRangeInfoList& c) {
    prepare(L"writeBlockSheet", 13, n, c);
}
void JnUiBPQOutput::writeElementSheet(QzAttrNode* n, const JnUiRangeInfoList& c) {
    prepare(L"writeElementSheet", 19, n, c);
}
