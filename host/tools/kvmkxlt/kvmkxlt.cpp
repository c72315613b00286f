// kvmkxlt: builds a template workbook from its JSON description for one
// language, through the host's spreadsheet application (so the template is
// written by the same writer as every saved workbook).
//
//   kvmkxlt TEMPLATE.json LANGUAGE RESOURCES.kvr OUTPUT.xlt
//
// A text is a JSON string, a number, {"de-DE": "...", "en-US": "..."} (the
// wording of the language), or {"text": id, ...}: the resource text of that id
// in RESOURCES.kvr, else the wording given for the language. Sheets: {"name": text, "columns": {"B": 18.2}, "rows":
// {"5": 30}, "merges": ["A1:J1"], "cells": [{"at": "B5" or "A6:J21", "value": text, "formula": "=I24-I25", "format":
// "0.00", "bold": true, "align": "right"|"left"|"center", "border": "thin"|"medium"|"thick"|"hair" (every edge of every
// cell), "frame": weight (the outline of the range)}]}.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <map>

#include "kvbase/strings.h"
#include "kvbase/WinPath.h"
#include "kvcom/dispatch.h"
#include "kvcom/objbase.h"
#include "qelbase/QelResMgr.h"
#include "xlauto/xlauto.h"

namespace {

constexpr LCID kInvariant = 0x0409; // formulas and formats as written in the JSON

struct Failure {
    std::string message;
};

class Maker {
public:
    Maker(std::string language, qel::ResourceModule texts) : mLanguage(std::move(language)), mTexts(std::move(texts)) {}

    std::wstring text(const nlohmann::json& j) const {
        if (j.is_string()) return kv::fromUtf8(j.get<std::string>());
        if (j.is_number()) return kv::fromUtf8(j.dump());
        if (j.is_object() && !j.contains("text") && j.contains(mLanguage))
            return kv::fromUtf8(j.at(mLanguage).get<std::string>());
        if (j.is_object() && j.contains("text")) {
            const unsigned id = j.at("text").get<unsigned>();
            auto it = mTexts.strings.find(id);
            if (it != mTexts.strings.end()) return it->second;
            if (j.contains(mLanguage)) return kv::fromUtf8(j.at(mLanguage).get<std::string>());
            throw Failure{"text " + std::to_string(id) + " has no wording for " + mLanguage};
        }
        throw Failure{"a text must be a string, a number or {\"text\": id}: " + j.dump()};
    }

    _variant_t call(IDispatch* target, const wchar_t* name, WORD flags, std::vector<_variant_t> args = {}) const {
        return kvcom::invokeByName(target, name, flags, args, kInvariant);
    }

    void build(const nlohmann::json& description, const std::string& output) {
        IDispatch* app = xlauto::createApplication();
        _variant_t holdApp(app, false);
        _variant_t books = call(app, L"Workbooks", DISPATCH_PROPERTYGET);
        _variant_t book = call(books.pdispVal, L"Add", DISPATCH_METHOD);
        _variant_t sheets = call(book.pdispVal, L"Sheets", DISPATCH_PROPERTYGET);
        const auto& list = description.at("sheets");
        if (!list.is_array() || list.empty()) throw Failure{"a template needs sheets"};
        for (size_t i = 0; i < list.size(); ++i) {
            _variant_t sheet;
            if (i == 0) {
                sheet = call(sheets.pdispVal, L"Item", DISPATCH_PROPERTYGET, {_variant_t(1L)});
            } else {
                _variant_t last = call(sheets.pdispVal, L"Item", DISPATCH_PROPERTYGET,
                                       {call(sheets.pdispVal, L"Count", DISPATCH_PROPERTYGET)});
                sheet = call(sheets.pdispVal, L"Add", DISPATCH_METHOD, {vtMissing, last});
            }
            fillSheet(sheet.pdispVal, list[i]);
        }
        call(book.pdispVal, L"SaveAs", DISPATCH_METHOD, {_variant_t(kv::WinPath::toWindows(output).c_str())});
        call(app, L"Quit", DISPATCH_METHOD);
    }

private:
    _variant_t range(IDispatch* sheet, const std::string& address) const {
        return call(sheet, L"Range", DISPATCH_PROPERTYGET, {_variant_t(kv::fromUtf8(address).c_str()), vtMissing});
    }

    static long weight(const std::string& name) {
        static const std::map<std::string, long> weights = {{"hair", 1}, {"thin", 2}, {"medium", -4138}, {"thick", 4}};
        auto it = weights.find(name);
        if (it == weights.end()) throw Failure{"unknown border weight " + name};
        return it->second;
    }

    // "print": {"area": "A:L", "landscape": true, "pagesWide": 1, "pagesTall": 0, "paper": "A4", "titleRows": "1:7"};
    // a page count scales the sheet to that many pages (0 tall: as many as its rows need).
    void printSetup(IDispatch* sheet, const nlohmann::json& p) const {
        _variant_t page = call(sheet, L"PageSetup", DISPATCH_PROPERTYGET);
        if (p.contains("area"))
            call(page.pdispVal, L"PrintArea", DISPATCH_PROPERTYPUT,
                 {_variant_t(kv::fromUtf8(p.at("area").get<std::string>()).c_str())});
        if (p.value("landscape", false)) call(page.pdispVal, L"Orientation", DISPATCH_PROPERTYPUT, {_variant_t(2L)});
        // "paper": "A4" (the spreadsheet's paper code 9); no other paper is asked for.
        if (p.contains("paper")) {
            if (p.at("paper").get<std::string>() != "A4")
                throw Failure{"unknown paper " + p.at("paper").get<std::string>()};
            call(page.pdispVal, L"PaperSize", DISPATCH_PROPERTYPUT, {_variant_t(9L)});
        }
        // "titleRows": "1:7", the header printed at the top of every page.
        if (p.contains("titleRows"))
            call(page.pdispVal, L"PrintTitleRows", DISPATCH_PROPERTYPUT,
                 {_variant_t(kv::fromUtf8(p.at("titleRows").get<std::string>()).c_str())});
        if (p.contains("pagesWide") || p.contains("pagesTall")) {
            call(page.pdispVal, L"Zoom", DISPATCH_PROPERTYPUT, {_variant_t(false)});
            call(page.pdispVal, L"FitToPagesWide", DISPATCH_PROPERTYPUT, {_variant_t(p.value("pagesWide", 1L))});
            call(page.pdispVal, L"FitToPagesTall", DISPATCH_PROPERTYPUT, {_variant_t(p.value("pagesTall", 1L))});
        }
    }

    void fillSheet(IDispatch* sheet, const nlohmann::json& s) const {
        call(sheet, L"Name", DISPATCH_PROPERTYPUT, {_variant_t(text(s.at("name")).c_str())});
        if (s.contains("columns"))
            for (const auto& [column, width] : s.at("columns").items())
                call(range(sheet, column + "1").pdispVal, L"ColumnWidth", DISPATCH_PROPERTYPUT,
                     {_variant_t(width.get<double>())});
        if (s.contains("rows"))
            for (const auto& [row, height] : s.at("rows").items())
                call(range(sheet, "A" + row).pdispVal, L"RowHeight", DISPATCH_PROPERTYPUT,
                     {_variant_t(height.get<double>())});
        if (s.contains("merges"))
            for (const auto& m : s.at("merges"))
                call(range(sheet, m.get<std::string>()).pdispVal, L"Merge", DISPATCH_METHOD);
        if (s.contains("print")) printSetup(sheet, s.at("print"));
        if (!s.contains("cells")) return;
        for (const auto& c : s.at("cells")) {
            _variant_t r = range(sheet, c.at("at").get<std::string>());
            IDispatch* d = r.pdispVal;
            if (c.contains("format"))
                call(d, L"NumberFormat", DISPATCH_PROPERTYPUT,
                     {_variant_t(kv::fromUtf8(c.at("format").get<std::string>()).c_str())});
            if (c.contains("value")) {
                const auto& v = c.at("value");
                if (v.is_number()) call(d, L"Value", DISPATCH_PROPERTYPUT, {_variant_t(v.get<double>())});
                else call(d, L"Value", DISPATCH_PROPERTYPUT, {_variant_t(text(v).c_str())});
            }
            if (c.contains("formula"))
                call(d, L"Formula", DISPATCH_PROPERTYPUT,
                     {_variant_t(kv::fromUtf8(c.at("formula").get<std::string>()).c_str())});
            if (c.value("bold", false)) {
                _variant_t font = call(d, L"Font", DISPATCH_PROPERTYGET);
                call(font.pdispVal, L"Bold", DISPATCH_PROPERTYPUT, {_variant_t(true)});
            }
            if (c.contains("align")) {
                const std::string a = c.at("align").get<std::string>();
                const short v = a == "right" ? -4152 : a == "left" ? -4131 : a == "center" ? -4108 : 0;
                if (v == 0) throw Failure{"unknown alignment " + a};
                call(d, L"HorizontalAlignment", DISPATCH_PROPERTYPUT, {_variant_t(v, VT_I2)});
            }
            // "wrap": true, a long text of the range wraps within its column.
            if (c.value("wrap", false)) call(d, L"WrapText", DISPATCH_PROPERTYPUT, {_variant_t(true)});
            if (c.contains("border")) {
                const long w = weight(c.at("border").get<std::string>());
                _variant_t borders = call(d, L"Borders", DISPATCH_PROPERTYGET);
                call(borders.pdispVal, L"Weight", DISPATCH_PROPERTYPUT, {_variant_t(w)});
            }
            if (c.contains("frame")) {
                const long w = weight(c.at("frame").get<std::string>());
                _variant_t borders = call(d, L"Borders", DISPATCH_PROPERTYGET);
                for (long item = 7; item <= 10; ++item) {
                    _variant_t edge = call(borders.pdispVal, L"Item", DISPATCH_PROPERTYGET, {_variant_t(item)});
                    call(edge.pdispVal, L"Weight", DISPATCH_PROPERTYPUT, {_variant_t(w)});
                }
            }
        }
    }

    std::string mLanguage;
    qel::ResourceModule mTexts;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: kvmkxlt TEMPLATE.json LANGUAGE RESOURCES.kvr OUTPUT.xlt\n");
        return 2;
    }
    try {
        std::ifstream in(argv[1]);
        if (!in) throw Failure{std::string("cannot read ") + argv[1]};
        const nlohmann::json description = nlohmann::json::parse(in);
        qel::ResourceModule texts;
        std::vector<qel::ResourceIssue> issues;
        // A module without its texts yet builds from the wording in the description.
        (void)qel::loadResourceFile(argv[3], texts, &issues);
        CoInitialize(nullptr);
        Maker(argv[2], texts).build(description, argv[4]);
        CoUninitialize();
    } catch (const Failure& f) {
        std::fprintf(stderr, "kvmkxlt: %s: %s\n", argv[1], f.message.c_str());
        return 1;
    } catch (const _com_error& e) {
        std::fprintf(stderr, "kvmkxlt: %s: %s\n", argv[1],
                     kv::toUtf8(e.Description().empty() ? e.ErrorMessage() : e.Description()).c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kvmkxlt: %s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
