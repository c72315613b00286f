// The template part of a worksheet that both workbook outputs share: the header
// block under the template's marker, the sample area below it cleared, the
// table written from there.
#include <algorithm>
#include <vector>

#include "ZevaQuantitiesUi/JnUiQuantitiesOutput.h"
#include "ZevaQuantitiesUi/JnUiTXLOutput.h"
#include "kvcom/dispatch.h"
#include "kvcom/objbase.h"
#include "kvcom/oleauto.h"

bool JnUiQuantitiesOutput::fillTemplate(IDispatch* sheet, QzUiTTable* table, const CString (&header)[4],
                                        const std::set<CString>* sketchPaths) {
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
        _variant_t found =
            call(range(L"A1:A100").pdispVal, L"Find", DISPATCH_METHOD,
                 {_variant_t(marker.GetString()), vtMissing, vtMissing, vtMissing, vtMissing, _variant_t(1L)});
        if (found.vt != VT_DISPATCH || found.pdispVal == nullptr) return false;
        _variant_t rowValue = call(found.pdispVal, L"Row", DISPATCH_PROPERTYGET);
        _variant_t rowNumber;
        if (FAILED(VariantChangeType(&rowNumber, &rowValue, 0, VT_I4))) return false;
        const long r = rowNumber.lVal;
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
        sink.setSketchPaths(sketchPaths);
        table->flush(sink);
        // Every text of the table whole on screen and on paper (the page stays as wide as the
        // sheet's print setup asks: the spreadsheet scales it).
        sink.fitColumnsToTexts();
        call(range(L"A1").pdispVal, L"Activate", DISPATCH_METHOD);
        return true;
    } catch (...) {
        return false; // what was written stays
    }
}
