// The workbook output base: sheet tables, column set-up and letters, selected
// names, decimals of a text, and the transfer into the spreadsheet
// application over its automation interface.
#include "ZevaQuantitiesUi/JnUiQuantitiesOutput.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "kvcom/objbase.h"
#include "kvcom/oleauto.h"
#include "kvdb/KvDbUnitsText.h"
#include "kvwin/locale.h"

namespace {

// The automation members the transfer calls, by dispatch identifier.
constexpr DISPID kDispVisible = 0x22E;
constexpr DISPID kDispWorkbooks = 0x23C;
constexpr DISPID kDispOpen = 0x2AA;
constexpr DISPID kDispSheets = 0x1E5;
constexpr DISPID kDispItem = 0xAA;
constexpr DISPID kDispActivate = 0x130;
constexpr DISPID kDispRange = 0xC5;
constexpr DISPID kDispEntireColumn = 0xF6;
constexpr DISPID kDispDelete = 0x75;
constexpr DISPID kDispDisplayAlerts = 0x157;
constexpr int kOpenOptionalArguments = 14;
// The success answer of the host's distance conversion.
constexpr int kConversionOk = 5100;

// An automation call that failed.
struct AutomationError : std::runtime_error {
    explicit AutomationError(HRESULT h) : std::runtime_error("automation error"), hr(h) {}
    HRESULT hr;
};

// Holds one reference and releases it.
class Ref {
public:
    Ref() = default;
    explicit Ref(IDispatch* d) : mPtr(d) {}
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    ~Ref() {
        if (mPtr != nullptr) mPtr->Release();
    }
    IDispatch* get() const { return mPtr; }
    IDispatch** out() { return &mPtr; }

private:
    IDispatch* mPtr = nullptr;
};

VARIANT missing() {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_ERROR;
    v.scode = DISP_E_PARAMNOTFOUND;
    return v;
}

VARIANT text(const CString& s) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(s.GetString());
    return v;
}

VARIANT boolean(bool b) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BOOL;
    v.boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

// Calls a member; `args` in their natural order (the call takes them reversed).
// Throws AutomationError on failure; the result is the caller's to clear.
VARIANT invoke(IDispatch* target, DISPID id, WORD flags, std::vector<VARIANT> args) {
    if (target == nullptr) throw AutomationError(E_POINTER);
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    if (flags & DISPATCH_PROPERTYPUT) {
        params.rgdispidNamedArgs = &named;
        params.cNamedArgs = 1;
    }
    VARIANT result;
    VariantInit(&result);
    const HRESULT hr = target->Invoke(id, IID_NULL, 0, flags, &params, &result, nullptr, nullptr);
    for (VARIANT& v : reversed) VariantClear(&v);
    if (FAILED(hr)) {
        VariantClear(&result);
        throw AutomationError(hr);
    }
    return result;
}

// A property get or method that answers an object.
IDispatch* object(IDispatch* target, DISPID id, WORD flags, std::vector<VARIANT> args = {}) {
    VARIANT r = invoke(target, id, flags, std::move(args));
    if (r.vt != VT_DISPATCH || r.pdispVal == nullptr) {
        VariantClear(&r);
        throw AutomationError(E_UNEXPECTED);
    }
    return r.pdispVal; // the reference passes to the caller
}

void call(IDispatch* target, DISPID id, WORD flags, std::vector<VARIANT> args = {}) {
    VARIANT r = invoke(target, id, flags, std::move(args));
    VariantClear(&r);
}

bool readBool(IDispatch* target, DISPID id) {
    VARIANT r = invoke(target, id, DISPATCH_PROPERTYGET, {});
    const bool b = r.vt == VT_BOOL ? r.boolVal != VARIANT_FALSE : false;
    VariantClear(&r);
    return b;
}

// The running spreadsheet application, else a new one; null when neither.
IDispatch* spreadsheetApplication() {
    CLSID clsid{};
    IUnknown* unknown = nullptr;
    IDispatch* app = nullptr;
    if (SUCCEEDED(CLSIDFromProgID(L"Excel.Application", &clsid)) &&
        SUCCEEDED(GetActiveObject(clsid, nullptr, &unknown)) && unknown != nullptr) {
        const HRESULT hr = unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&app));
        unknown->Release();
        if (SUCCEEDED(hr) && app != nullptr) return app;
        app = nullptr;
    }
    unknown = nullptr;
    if (FAILED(CLSIDFromProgID(L"Excel.Application", &clsid))) return nullptr;
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&unknown))) ||
        unknown == nullptr)
        return nullptr;
    // An object of a server context is put into its running state first.
    HRESULT hr = OleRun(unknown);
    if (SUCCEEDED(hr)) hr = unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&app));
    unknown->Release();
    return SUCCEEDED(hr) ? app : nullptr;
}

// Sets the application's alerts back to what they were, however the deletion ends.
class AlertsRestorer {
public:
    AlertsRestorer(IDispatch* app, bool was) : mApp(app), mWas(was) {}
    AlertsRestorer(const AlertsRestorer&) = delete;
    AlertsRestorer& operator=(const AlertsRestorer&) = delete;
    ~AlertsRestorer() {
        try {
            call(mApp, kDispDisplayAlerts, DISPATCH_PROPERTYPUT, {boolean(mWas)});
        } catch (...) {
            // The run already ends with its own error; nothing more can be done here.
        }
    }

private:
    IDispatch* mApp;
    bool mWas;
};

} // namespace

bool JnUiQuantitiesOutput::SheetNameLess::operator()(const CString& a, const CString& b) const {
    // UTF-16 code units: characters past the basic plane compare by their high surrogate.
    auto unit = [](wchar_t c) -> unsigned {
        const unsigned u = static_cast<unsigned>(c);
        return u > 0xFFFF ? 0xD800 + ((u - 0x10000) >> 10) : u;
    };
    const int n = std::min(a.GetLength(), b.GetLength());
    for (int i = 0; i < n; ++i) {
        const unsigned x = unit(a[i]), y = unit(b[i]);
        if (x != y) return x < y;
        if (a[i] != b[i]) return static_cast<unsigned>(a[i]) < static_cast<unsigned>(b[i]);
    }
    return a.GetLength() < b.GetLength();
}

JnUiQuantitiesOutput::JnUiQuantitiesOutput(const CString& templatePath) : mTemplatePath(templatePath) {}

JnUiQuantitiesOutput::~JnUiQuantitiesOutput() = default;

void JnUiQuantitiesOutput::buildTables() {}

void JnUiQuantitiesOutput::setDocumentInfo(const CString& first, const CString& second, const CString& third) {
    mDocumentTexts[0] = first;
    mDocumentTexts[1] = second;
    mDocumentTexts[2] = third;
}

void JnUiQuantitiesOutput::setPrecisions(double length, double area, double volume) {
    mLengthPrecision = length;
    mAreaPrecision = area;
    mVolumePrecision = volume;
}

QzUiTTable* JnUiQuantitiesOutput::sheetTable(const CString& sheetName, const JnUiSheetEntry& entry) {
    auto it = mSheets.find(sheetName);
    if (it == mSheets.end()) it = mSheets.emplace(sheetName, entry).first;
    it->second.filled = entry.filled;
    return &it->second.table;
}

void JnUiQuantitiesOutput::addColumns(QzUiTTable* table, const NameSet& selected, const ColumnList& columns) {
    if (table == nullptr) return;
    for (const auto& column : columns)
        if (selected.count(column.first) != 0) table->addColumn(new QzUiTSimpleColumn(column.first, column.second));
}

Korv::ErrorStatus JnUiQuantitiesOutput::assignColumnLetters(const NameSet& selected, const ColumnList& columns,
                                                            const CString& sheetName) {
    auto it = mSheets.find(sheetName);
    if (it == mSheets.end()) return Korv::eOk;
    if (static_cast<int>(columns.size()) > kMaxColumns) return Korv::eBadInput;
    for (size_t i = 0; i < columns.size(); ++i)
        if (selected.count(columns[i].first) == 0)
            it->second.columnsToDelete.insert(CString(static_cast<wchar_t>(L'A' + i)));
    return Korv::eOk;
}

void JnUiQuantitiesOutput::collectSelectedNames(NameSet& names, const SelectionList& selection) {
    for (const auto& record : selection)
        if (record.second) names.insert(record.first);
}

double JnUiQuantitiesOutput::textPrecision(CString& text) const {
    if (text.Find(L'E') >= 0 || (text.Find(L'.') == 6 && text.GetLength() == 22)) return -1.0;
    double value = 0.0;
    if (kvdbDisToF(text.GetString(), -1, &value) != kConversionOk) return -1.0;
    if (value > 1e9) return -1.0;
    wchar_t separator[8] = {};
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) > 0 && separator[0] != 0)
        text.Replace(L'.', separator[0]);
    const bool fractional = value != std::floor(value);
    if (fractional || text.Find(L'.') >= 0 || text.Find(L',') >= 0) return mLengthPrecision;
    return 0.0;
}

std::vector<CString> JnUiQuantitiesOutput::splitAt(const CString& text, wchar_t separator) {
    std::vector<CString> pieces;
    int start = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] != separator) continue;
        pieces.push_back(text.Mid(start, i - start));
        start = i + 1;
    }
    if (start < text.GetLength()) pieces.push_back(text.Mid(start));
    return pieces;
}

bool JnUiQuantitiesOutput::writeToWorkbook() {
    buildTables();
    try {
        Ref app(spreadsheetApplication());
        if (app.get() == nullptr) return false;
        call(app.get(), kDispVisible, DISPATCH_PROPERTYPUT, {boolean(true)});
        if (mTemplatePath.IsEmpty()) return false;
        Ref workbooks(object(app.get(), kDispWorkbooks, DISPATCH_PROPERTYGET));
        std::vector<VARIANT> openArgs{text(mTemplatePath)};
        for (int i = 0; i < kOpenOptionalArguments; ++i) openArgs.push_back(missing());
        Ref workbook(object(workbooks.get(), kDispOpen, DISPATCH_METHOD, std::move(openArgs)));
        Ref sheets(object(workbook.get(), kDispSheets, DISPATCH_PROPERTYGET));
        for (auto& [name, entry] : mSheets) {
            Ref sheet;
            try {
                *sheet.out() = object(sheets.get(), kDispItem, DISPATCH_PROPERTYGET, {text(name)});
            } catch (const AutomationError&) {
                continue; // the template has no sheet of that name
            }
            if (entry.filled) {
                call(sheet.get(), kDispActivate, DISPATCH_METHOD);
                // From the last letter back, so the template columns left of a
                // deleted one keep their letters.
                for (auto letter = entry.columnsToDelete.rbegin(); letter != entry.columnsToDelete.rend(); ++letter) {
                    Ref range(object(sheet.get(), kDispRange, DISPATCH_PROPERTYGET, {text(*letter + L"1"), missing()}));
                    Ref column(object(range.get(), kDispEntireColumn, DISPATCH_PROPERTYGET));
                    call(column.get(), kDispDelete, DISPATCH_METHOD, {missing()});
                }
                writeTemplateOutput(sheet.get(), &entry.table);
            } else {
                const bool alerts = readBool(app.get(), kDispDisplayAlerts);
                AlertsRestorer restore(app.get(), alerts);
                call(app.get(), kDispDisplayAlerts, DISPATCH_PROPERTYPUT, {boolean(false)});
                call(sheet.get(), kDispDelete, DISPATCH_METHOD);
            }
        }
        return true;
    } catch (...) {
        return false;
    }
}
