/// \file The spreadsheet automation of the area outputs: apartment, alerts,
/// sheets, addresses, cell writes and the failure report.
#include "ZevaAreasUi/JnUiExcelAutomation.h"

#include <cwctype>
#include <string>

#include "ZevaAreasUi/JnOutputTemplate.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaBaseDb/JnDbDwgManager.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "kvcom/objbase.h"
#include "kvwin/msgbox.h"

namespace {
namespace XlD = JnXl::disp;

// Sheet names compare ignoring case, accented capitals included whatever the locale.
std::wstring xlFoldedName(const CString& name) {
    std::wstring folded(name.GetString());
    for (wchar_t& c : folded) {
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
        if (c >= 0xC0 && c <= 0xDE && c != 0xD7) c = static_cast<wchar_t>(c + 0x20);
    }
    return folded;
}
} // namespace

// ---- apartment and alerts -------------------------------------------------------------

JnUiExcelAutomation::Apartment::Apartment() {
    const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    mStarted = hr == S_OK || hr == S_FALSE;
}

JnUiExcelAutomation::Apartment::~Apartment() {
    if (mStarted) CoUninitialize();
}

JnUiExcelAutomation::QuietAlerts::QuietAlerts(IDispatch* application) {
    if (application != nullptr) application->AddRef();
    mApplication = JnXl::Ref(application);
    mWas = static_cast<bool>(JnXl::get(application, XlD::DisplayAlerts));
    mRead = true;
    JnXl::put(application, XlD::DisplayAlerts, _variant_t(false));
}

JnUiExcelAutomation::QuietAlerts::~QuietAlerts() {
    if (!mRead) return;
    try {
        JnXl::put(mApplication.get(), XlD::DisplayAlerts, _variant_t(mWas));
    } catch (const _com_error&) {
        // The scope already ends with its own error or result; nothing more to do.
    }
}

// ---- workbook and sheets --------------------------------------------------------------

void JnUiExcelAutomation::showAndOpen(IDispatch* application, const CString& templatePath, JnXl::Ref& workbook,
                                      JnXl::Ref& sheets) {
    JnXl::put(application, XlD::Visible, _variant_t(true));
    const JnXl::Ref books = JnXl::object(application, XlD::Workbooks);
    workbook = JnXl::object(books.get(), XlD::Open, {_variant_t(templatePath.GetString())}, DISPATCH_METHOD);
    if (!workbook) throw _com_error(E_UNEXPECTED);
    sheets = JnXl::object(workbook.get(), XlD::Sheets);
    if (!sheets) throw _com_error(E_UNEXPECTED);
}

JnXl::Ref JnUiExcelAutomation::sheetByText(IDispatch* sheets, unsigned textId) {
    JnXl::Ref sheet = JnXl::object(sheets, XlD::Item, {_variant_t(zeva::areas::text(textId).GetString())});
    if (!sheet) throw _com_error(DISP_E_BADINDEX);
    return sheet;
}

void JnUiExcelAutomation::closeWithoutSaving(IDispatch* workbook, const CString& outputPath) {
    JnXl::call(workbook, XlD::Close, {_variant_t(false), _variant_t(outputPath.GetString()), JnXl::missing()});
}

CString JnUiExcelAutomation::sheetName(IDispatch* sheet) {
    const _bstr_t name = JnXl::get(sheet, XlD::Name);
    const wchar_t* text = name;
    return CString(text != nullptr ? text : L"");
}

void JnUiExcelAutomation::rename(IDispatch* sheet, const CString& name) {
    JnXl::put(sheet, XlD::Name, _variant_t(name.GetString()));
}

void JnUiExcelAutomation::activate(IDispatch* sheet) { JnXl::call(sheet, XlD::Activate); }

JnXl::Ref JnUiExcelAutomation::copyToEnd(IDispatch* sheets, IDispatch* source) {
    const int before = static_cast<int>(JnXl::get(sheets, XlD::Count));
    const JnXl::Ref last = JnXl::object(sheets, XlD::Item, {_variant_t(before)});
    JnXl::call(source, XlD::Copy, {JnXl::missing(), _variant_t(last.get())});
    const int count = static_cast<int>(JnXl::get(sheets, XlD::Count));
    // A copy that did not arrive must not hand back a sheet that existed before.
    if (count <= before) throw _com_error(E_FAIL);
    JnXl::Ref copy = JnXl::object(sheets, XlD::Item, {_variant_t(count)});
    if (!copy) throw _com_error(E_FAIL);
    return copy;
}

CString JnUiExcelAutomation::cleanSheetName(const CString& name) {
    CString clean = name;
    for (wchar_t c : {L'*', L':', L'?', L'/', L'\\', L'[', L']'}) clean.Replace(c, L'_');
    return clean.GetLength() > kMaxSheetName ? clean.Left(kMaxSheetName) : clean;
}

CString JnUiExcelAutomation::uniqueSheetName(const CString& base, const std::vector<CString>& taken, int firstSuffix) {
    CString clean = cleanSheetName(base);
    // The application refuses empty names and apostrophes at either end.
    clean.Trim(L'\'');
    if (clean.IsEmpty()) clean = L"_";
    const auto isTaken = [&taken](const CString& name) {
        const std::wstring folded = xlFoldedName(name);
        for (const CString& t : taken)
            if (xlFoldedName(t) == folded) return true;
        return false;
    };
    if (firstSuffix <= 1 && !isTaken(clean)) return clean;
    for (int k = firstSuffix > 1 ? firstSuffix : 2;; ++k) {
        CString suffix;
        suffix.Format(L" (%d)", k);
        CString stem = clean.Left(kMaxSheetName - suffix.GetLength());
        stem.TrimRight(L'\'');
        const CString candidate = stem + suffix;
        if (!isTaken(candidate)) return candidate;
    }
}

void JnUiExcelAutomation::deleteQuietly(IDispatch* application, IDispatch* sheet) {
    QuietAlerts quiet(application);
    JnXl::call(sheet, XlD::Delete);
}

// ---- addresses and writes -------------------------------------------------------------

CString JnUiExcelAutomation::cell(wchar_t column, int row) {
    CString a;
    a.Format(L"%c%d", column, row);
    return a;
}

CString JnUiExcelAutomation::range(wchar_t column1, int row1, wchar_t column2, int row2) {
    return cell(column1, row1) + L":" + cell(column2, row2);
}

JnXl::Ref JnUiExcelAutomation::rangeOf(IDispatch* sheet, const CString& address) {
    JnXl::Ref r = JnXl::object(sheet, XlD::Range, {_variant_t(address.GetString()), JnXl::missing()});
    if (!r) throw _com_error(E_UNEXPECTED);
    return r;
}

bool JnUiExcelAutomation::find(IDispatch* sheet, const CString& address, const CString& what, int& row, int* column) {
    const JnXl::Ref where = rangeOf(sheet, address);
    const JnXl::Ref found = JnXl::object(where.get(), XlD::Find,
                                         {_variant_t(what.GetString()), JnXl::missing(), JnXl::missing(),
                                          JnXl::missing(), JnXl::missing(), _variant_t(static_cast<long>(1))},
                                         DISPATCH_METHOD);
    if (!found) return false;
    row = static_cast<int>(JnXl::get(found.get(), XlD::Row));
    if (column != nullptr) *column = static_cast<int>(JnXl::get(found.get(), XlD::Column));
    return true;
}

void JnUiExcelAutomation::putText(IDispatch* sheet, const CString& address, const CString& text) {
    JnXl::put(rangeOf(sheet, address).get(), XlD::Value, _variant_t(text.GetString()));
}

void JnUiExcelAutomation::putInt(IDispatch* sheet, const CString& address, int value) {
    JnXl::put(rangeOf(sheet, address).get(), XlD::Value, _variant_t(static_cast<long>(value)));
}

void JnUiExcelAutomation::putFormula(IDispatch* sheet, const CString& address, const CString& formula) {
    JnXl::put(rangeOf(sheet, address).get(), XlD::Formula, _variant_t(formula.GetString()));
}

void JnUiExcelAutomation::putNumberFormat(IDispatch* sheet, const CString& address, const CString& pattern) {
    JnXl::put(rangeOf(sheet, address).get(), XlD::NumberFormat, _variant_t(pattern.GetString()));
}

void JnUiExcelAutomation::alignRight(IDispatch* sheet, const CString& address) {
    JnXl::put(rangeOf(sheet, address).get(), XlD::HorizontalAlignment, JnXl::constant(JnXl::kAlignRight));
}

void JnUiExcelAutomation::clear(IDispatch* sheet, const CString& address) {
    const JnXl::Ref r = rangeOf(sheet, address);
    JnXl::call(r.get(), XlD::ClearContents);
    JnXl::put(r.get(), XlD::Formula, _variant_t(L""));
}

void JnUiExcelAutomation::insertRow(IDispatch* sheet, const CString& address) {
    const JnXl::Ref row = JnXl::object(rangeOf(sheet, address).get(), XlD::EntireRow);
    if (!row) throw _com_error(E_UNEXPECTED);
    JnXl::call(row.get(), XlD::Insert);
}

void JnUiExcelAutomation::frame(IDispatch* sheet, const CString& address) {
    const JnXl::Ref borders = JnXl::object(rangeOf(sheet, address).get(), XlD::Borders);
    if (!borders) throw _com_error(E_UNEXPECTED);
    JnXl::put(borders.get(), XlD::Value, _variant_t(true));
}

void JnUiExcelAutomation::borderLine(IDispatch* sheet, const CString& address, int index, short lineStyle) {
    const JnXl::Ref borders = JnXl::object(rangeOf(sheet, address).get(), XlD::Borders);
    if (!borders) throw _com_error(E_UNEXPECTED);
    const JnXl::Ref border = JnXl::object(borders.get(), XlD::Item, {_variant_t(static_cast<long>(index))});
    if (!border) throw _com_error(E_UNEXPECTED);
    JnXl::put(border.get(), XlD::LineStyle, JnXl::constant(lineStyle));
}

void JnUiExcelAutomation::outline(IDispatch* sheet, const CString& address, bool innerHorizontal, bool innerVertical) {
    frame(sheet, address);
    if (innerHorizontal) borderLine(sheet, address, JnXl::kInsideHorizontal, JnXl::kLineNone);
    if (innerVertical) borderLine(sheet, address, JnXl::kInsideVertical, JnXl::kLineNone);
}

void JnUiExcelAutomation::bold(IDispatch* sheet, const CString& address) {
    const JnXl::Ref font = JnXl::object(rangeOf(sheet, address).get(), XlD::Font);
    if (!font) throw _com_error(E_UNEXPECTED);
    JnXl::put(font.get(), XlD::Bold, _variant_t(true));
}

void JnUiExcelAutomation::wrap(IDispatch* sheet, const CString& address) {
    JnXl::put(rangeOf(sheet, address).get(), XlD::WrapText, _variant_t(true));
}

void JnUiExcelAutomation::wrapAcrossEmptyCells(IDispatch* sheet, wchar_t column, int row, wchar_t lastColumn) {
    wchar_t last = column;
    while (last < lastColumn) {
        const _variant_t value = JnXl::get(rangeOf(sheet, cell(static_cast<wchar_t>(last + 1), row)).get(), XlD::Value);
        const bool empty = value.vt == VT_EMPTY || value.vt == VT_NULL ||
                           (value.vt == VT_BSTR && (value.bstrVal == nullptr || *value.bstrVal == L'\0'));
        if (!empty) break;
        ++last;
    }
    const CString address = range(column, row, last, row);
    if (last > column) JnXl::put(rangeOf(sheet, address).get(), XlD::MergeCells, _variant_t(true));
    wrap(sheet, address);
}

// ---- failures -----------------------------------------------------------------------------

void JnUiExcelAutomation::reportAndShow(const _com_error& error) {
    JnOutputTemplate::reportComError(error);
    JnDbDwgManager* manager = ZevaDbApp::getDwgManager();
    if (manager == nullptr) return;
    std::wstring detail = error.Description();
    if (detail.empty()) detail = error.ErrorMessage();
    while (!detail.empty() && (detail.back() == L'\n' || detail.back() == L'\r')) detail.pop_back();
    // The same message as the template outputs give for a failed run.
    CString text = zeva::areas::text(37201);
    if (!detail.empty()) text += CString(L"\n") + detail.c_str();
    (void)manager->messageBox(text, zeva::areas::text(5040), MB_OK | MB_ICONERROR);
}
