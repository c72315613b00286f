/// \file The building-part workbook output: the prepared sheets of one run and
/// the template part of each filled worksheet (header block, table below it).
#include <algorithm>

#include "ZevaQuantitiesUi/JnUiBPQOutput.h"
#include "ZevaQuantitiesUi/JnUiTXLOutput.h"
#include "kvcom/dispatch.h"
#include "kvcom/oleauto.h"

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

void JnUiBPQOutput::writeTemplateOutput(IDispatch* sheet, QzUiTTable* table) {
    if (fillTemplateSheet(sheet, table)) return;
    // The sheet keeps the template's sample rows: the run must say so.
    for (const auto& [name, entry] : sheets())
        if (&entry.table == table) mFailedSheets.push_back(name);
}

bool JnUiBPQOutput::fillTemplateSheet(IDispatch* sheet, QzUiTTable* table) {
    if (sheet == nullptr || table == nullptr) return false;
    auto call = [](IDispatch* target, const wchar_t* name, WORD flags, std::vector<_variant_t> args = {}) {
        return kvcom::invokeByName(target, name, flags, args);
    };
    auto range = [&](const CString& ref) {
        _variant_t r = call(sheet, L"Range", DISPATCH_PROPERTYGET, {_variant_t(ref.GetString()), vtMissing});
        if (r.vt != VT_DISPATCH || r.pdispVal == nullptr) throw _com_error(DISP_E_TYPEMISMATCH);
        return r;
    };
    auto cellRef = [](wchar_t column, long row) {
        CString ref;
        ref.Format(L"%c%ld", column, row);
        return ref;
    };
    try {
        // The marker as the application finds it: after A1, wrapping, part of a cell, any case.
        const CString marker = moduleText(L"ZevaBaseUi", 10801);
        _variant_t found = call(range(L"A1:A100").pdispVal, L"Find", DISPATCH_METHOD,
                                {_variant_t(marker.GetString()), vtMissing, vtMissing, vtMissing, vtMissing,
                                 _variant_t(1L)});
        if (found.vt != VT_DISPATCH || found.pdispVal == nullptr) return false;
        _variant_t rowValue = call(found.pdispVal, L"Row", DISPATCH_PROPERTYGET);
        _variant_t rowNumber;
        if (FAILED(VariantChangeType(&rowNumber, &rowValue, 0, VT_I4))) return false;
        const long r = rowNumber.lVal;
        const CString header[4] = {documentText(0), documentText(1), mSelectionName, documentText(2)};
        for (long i = 0; i < 4; ++i)
            call(range(cellRef(L'C', r + i)).pdispVal, L"Value", DISPATCH_PROPERTYPUT,
                 {_variant_t(header[i].GetString())});
        // The sample area below the header, never above its first row, so a
        // marker near the end clears no header cell.
        const CString sample = cellRef(L'A', r + 4) + L":" + cellRef(L'Z', std::max(100L, r + 4));
        _variant_t area = range(sample);
        for (const wchar_t* clear : {L"ClearContents", L"ClearComments", L"ClearNotes", L"ClearOutline"})
            call(area.pdispVal, clear, DISPATCH_METHOD);
        QzUiTPosition start;
        start.set(0, r + 4);
        table->setStartPosition(start);
        JnUiTXLOutput sink(sheet);
        sink.setSketchPaths(&mSketchPaths);
        table->flush(sink);
        call(range(L"A1").pdispVal, L"Activate", DISPATCH_METHOD);
        return true;
    } catch (...) {
        return false;  // what was written stays
    }
}

// Each writer stands for one element type and so for one record type code.
