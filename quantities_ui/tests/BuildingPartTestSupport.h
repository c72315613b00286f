#pragma once
// What the building-part output tests share: hand-built attribute trees, a sink
// that records what a table flushes, and a fixture with the host's
// spreadsheet application and one open worksheet.
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "QuantitiesUiTestSupport.h"
#include "ZevaQuantitiesDb/QzAttrNode.h"
#include "ZevaQuantitiesUi/JnUiBPQOutput.h"
#include "ZevaQuantitiesUi/JnUiTXLOutput.h"
#include "kvcom/dispatch.h"
#include "kvcom/objbase.h"
#include "kvwin/files.h"
#include "kvwin/locale.h"
#include "qelbase/QelRmCString.h"
#include "xlauto/xlauto.h"

namespace bpqtest {

inline CString uiText(unsigned id) {
    QelRmCString s;
    s.loadString(L"ZevaQuantitiesUi", id);
    return CString(s.GetString());
}

// Hand-built attribute trees.
inline QzAttrLeaf* leaf(const wchar_t* key, const _variant_t& value) {
    auto* l = new QzAttrLeaf();
    l->set(key, value, QzDbObjectId());
    return l;
}
inline QzAttrNode* node(const wchar_t* key, const _variant_t& value, std::initializer_list<QzAttrLeaf*> children) {
    auto* n = new QzAttrNode();
    n->set(key, value, QzDbObjectId());
    for (QzAttrLeaf* c : children) n->addChild(c);
    return n;
}
inline QzAttrNode* door(const wchar_t* style, long number, double area) {
    return node(L"_Style", _variant_t(style), {leaf(L"_Number", _variant_t(number)), leaf(L"_Area", _variant_t(area))});
}

inline JnUiRangeInfoList switches(std::initializer_list<const wchar_t*> on) {
    JnUiRangeInfoList list;
    for (const wchar_t* key : on) list.push_back({key, true});
    return list;
}

// Records what a table flushes: per written row its texts by column, and frames.
class RecordingSink : public QzUiTOutputImpl {
public:
    struct Written {
        std::map<long long, std::wstring> texts;
        bool bold = false;
        bool framed = false;
    };
    std::map<long long, Written> rows;
    long long bodyFrom = 3; // below the title and one row of heads
    bool writeValue(const QzUiTPosition& from, const QzUiTPosition&, VARIANT value, double, bool, bool bold) override {
        _variant_t owned;
        owned.Attach(value);
        _variant_t text;
        if (owned.vt != VT_EMPTY) VariantChangeType(&text, &owned, 0, VT_BSTR);
        rows[from.gety()].texts[from.getx()] = text.vt == VT_BSTR ? std::wstring(text.bstrVal) : L"";
        rows[from.gety()].bold = rows[from.gety()].bold || bold;
        return true;
    }
    bool writeCell(const QzUiTPosition& from, const QzUiTPosition& to, QzUiTCell& cell) override {
        return writeValue(from, to, cell.getValue().Detach(), cell.getStyle().getPrecision(),
                          cell.getStyle().getBorder(), cell.getStyle().getBold());
    }
    bool writeBorderAround(const QzUiTPosition& from, const QzUiTPosition& to) override {
        // A frame around several lines is recorded on its first.
        (void)to;
        rows[from.gety()].framed = true;
        return true;
    }
    // Rows by their first text, in order, below the title and head rows.
    std::vector<Written> body() const {
        std::vector<Written> out;
        for (const auto& [y, w] : rows)
            if (y >= bodyFrom) out.push_back(w);
        return out;
    }
};

// The flushed rows of one sheet, read by column key.
class Sheet {
public:
    Sheet(JnUiQuantitiesOutput& output, unsigned sheetId, long long bodyFrom = 3) {
        JnUiSheetEntry filled;
        filled.filled = output.sheets().count(uiText(sheetId)) != 0 && output.sheets().at(uiText(sheetId)).filled;
        mTable = output.sheetTable(uiText(sheetId), filled);
        RecordingSink sink;
        sink.bodyFrom = bodyFrom;
        mTable->flush(sink);
        rows = sink.body();
    }
    std::wstring operator()(size_t row, const wchar_t* key) const {
        const long long x = mTable->getColumnPosition(key) + 1;
        const auto& texts = rows.at(row).texts;
        return texts.count(x) ? texts.at(x) : L"";
    }
    bool has(const wchar_t* key) const { return mTable->getColumnPosition(key) >= 0; }
    // The first row whose cell under `key` reads `text`, or rows.size().
    size_t find(const wchar_t* key, const std::wstring& text) const {
        for (size_t i = 0; i < rows.size(); ++i)
            if ((*this)(i, key) == text) return i;
        return rows.size();
    }
    std::vector<RecordingSink::Written> rows;

private:
    QzUiTTable* mTable = nullptr;
};

class BuildingPartOutputTest : public qntuitest::QuantitiesHostTest {
protected:
    void SetUp() override {
        QuantitiesHostTest::SetUp();
        xlauto::setVersion(L"16.0");
        CLSID clsid{};
        ASSERT_EQ(CLSIDFromProgID(L"Excel.Application", &clsid), S_OK);
        IDispatch* d = nullptr;
        ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IDispatch, reinterpret_cast<void**>(&d)), S_OK);
        mApp = _variant_t(d, false);
        _variant_t book = call(app(), L"Workbooks");
        book = call(book.pdispVal, L"Add", DISPATCH_METHOD);
        _variant_t sheets = call(book.pdispVal, L"Sheets");
        mSheet = call(sheets.pdispVal, L"Item", DISPATCH_PROPERTYGET, {_variant_t(1L)});
        wchar_t separator[8] = {};
        GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8);
        decimal = separator[0] != 0 ? separator[0] : L'.';
        std::wstring cwd(GetCurrentDirectoryW(0, nullptr), L'\0');
        cwd.resize(GetCurrentDirectoryW(static_cast<DWORD>(cwd.size()), cwd.data()));
        mDirectory = cwd;
    }
    void TearDown() override {
        SetCurrentDirectoryW(mDirectory.c_str());
        xlauto::setVersion(L"16.0");
        mSheet = _variant_t();
        mApp = _variant_t();
        QuantitiesHostTest::TearDown();
    }
    static _variant_t call(IDispatch* target, const wchar_t* name, WORD flags = DISPATCH_PROPERTYGET,
                           std::vector<_variant_t> args = {}) {
        return kvcom::invokeByName(target, name, flags, args);
    }
    IDispatch* app() const { return mApp.pdispVal; }
    IDispatch* sheet() const { return mSheet.pdispVal; }
    _variant_t range(const wchar_t* ref) const {
        return call(sheet(), L"Range", DISPATCH_PROPERTYGET, {_variant_t(ref), vtMissing});
    }
    _variant_t get(const wchar_t* ref, const wchar_t* member) const { return call(range(ref).pdispVal, member); }
    void put(const wchar_t* ref, const wchar_t* value) const {
        call(range(ref).pdispVal, L"Value", DISPATCH_PROPERTYPUT, {_variant_t(value)});
    }
    static QzUiTPosition at(long long x, long long y) {
        QzUiTPosition p;
        p.set(x, y);
        return p;
    }
    // The numbers the column `key` of `table` holds once the table is written onto the
    // worksheet, by row; a cell without a number is left out.
    std::map<long long, double> writtenNumbers(QzUiTTable& table, const std::wstring& key) const {
        JnUiTXLOutput workbook(sheet());
        table.flush(workbook);
        RecordingSink written;
        table.flush(written);
        const long long x = table.getColumnPosition(key.c_str()) + 1;
        std::map<long long, double> numbers;
        for (const auto& [y, row] : written.rows) {
            const _variant_t v = get(JnUiTXLOutput::reference(at(x, y)).GetString(), L"Value");
            if (v.vt == VT_R8) numbers[y] = double(v);
        }
        return numbers;
    }
    std::wstring dec(const std::wstring& pattern) const {
        std::wstring s = pattern;
        for (wchar_t& c : s)
            if (c == L'.') c = decimal;
        return s;
    }

    _variant_t mApp;
    _variant_t mSheet;
    std::wstring mDirectory;
    wchar_t decimal = L'.';
};


} // namespace bpqtest
