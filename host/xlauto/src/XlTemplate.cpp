// Reads workbook files (OOXML, whatever their extension) into the model:
// sheets, shared and inline strings, numbers, booleans, formulas, number
// formats, bold, horizontal alignment, borders with their weights, merges,
// column widths and row heights.
#include <algorithm>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <minizip/unzip.h>

#include <array>
#include <cmath>
#include <cstring>
#include <map>

#include "XlDispatch.h"
#include "kvbase/strings.h"

namespace xlauto {

namespace {

// The members of the package, read on demand.
class Package {
public:
    explicit Package(const std::string& path) : mZip(unzOpen64(path.c_str())) {}
    ~Package() {
        if (mZip) unzClose(mZip);
    }
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;
    bool ok() const { return mZip != nullptr; }
    bool read(const std::string& name, std::string& out) {
        out.clear();
        if (unzLocateFile(mZip, name.c_str(), 0) != UNZ_OK) return false;
        return readCurrent(out);
    }
    // Every member in package order with its name and date; false when one does
    // not read whole.
    bool readAll(std::vector<PackageMember>& members) {
        members.clear();
        if (unzGoToFirstFile(mZip) != UNZ_OK) return false;
        do {
            char name[1024];
            unz_file_info64 info{};
            if (unzGetCurrentFileInfo64(mZip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
            PackageMember m;
            m.name = name;
            m.dosDate = info.dosDate;
            if (!readCurrent(m.bytes)) return false;
            members.push_back(std::move(m));
        } while (unzGoToNextFile(mZip) == UNZ_OK);
        return true;
    }
    // Reads every member and checks that each XML member is well-formed; false
    // at the first one that is not.
    bool allMembersWhole() {
        std::vector<PackageMember> members;
        if (!readAll(members)) return false;
        for (const PackageMember& m : members) {
            const auto endsWith = [&m](const char* e) {
                const size_t k = std::strlen(e);
                return m.name.size() >= k && m.name.compare(m.name.size() - k, k, e) == 0;
            };
            if (!endsWith(".xml") && !endsWith(".rels") && !endsWith(".vml")) continue;
            xmlDocPtr doc = xmlReadMemory(m.bytes.data(), static_cast<int>(m.bytes.size()), nullptr, nullptr,
                                          XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
            if (doc == nullptr) return false;
            xmlFreeDoc(doc);
        }
        return true;
    }

private:
    bool readCurrent(std::string& out) {
        out.clear();
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(mZip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
        if (info.uncompressed_size > 256u * 1024u * 1024u) return false;
        if (unzOpenCurrentFile(mZip) != UNZ_OK) return false;
        out.resize(static_cast<size_t>(info.uncompressed_size));
        int got = out.empty() ? 0 : unzReadCurrentFile(mZip, out.data(), static_cast<unsigned>(out.size()));
        // Closing a member read to its end checks its CRC.
        const bool whole = unzCloseCurrentFile(mZip) == UNZ_OK;
        return got == static_cast<int>(out.size()) && whole;
    }

    unzFile mZip;
};

struct XmlDoc {
    xmlDocPtr doc = nullptr;
    explicit XmlDoc(const std::string& text) {
        doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                            XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
        // A part that names an outside DTD would need it for its entities (which are never
        // fetched): no part of a workbook package has one, so such a part counts as damaged.
        const xmlDtdPtr dtd = doc ? doc->intSubset : nullptr;
        if (dtd && (dtd->SystemID || dtd->ExternalID)) {
            xmlFreeDoc(doc);
            doc = nullptr;
        }
    }
    ~XmlDoc() {
        if (doc) xmlFreeDoc(doc);
    }
    XmlDoc(const XmlDoc&) = delete;
    XmlDoc& operator=(const XmlDoc&) = delete;
    xmlNodePtr root() const { return doc ? xmlDocGetRootElement(doc) : nullptr; }
};

bool named(xmlNodePtr n, const char* name) {
    return n && n->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(n->name), name) == 0;
}

std::vector<xmlNodePtr> children(xmlNodePtr n, const char* name) {
    std::vector<xmlNodePtr> out;
    if (!n) return out;
    for (xmlNodePtr c = n->children; c; c = c->next)
        if (named(c, name)) out.push_back(c);
    return out;
}

xmlNodePtr child(xmlNodePtr n, const char* name) {
    auto all = children(n, name);
    return all.empty() ? nullptr : all.front();
}

std::string attr(xmlNodePtr n, const char* name) {
    if (!n) return std::string();
    xmlChar* v = xmlGetProp(n, reinterpret_cast<const xmlChar*>(name));
    if (!v) {
        // Relationship ids carry a namespace prefix ("r:id").
        for (xmlAttrPtr a = n->properties; a; a = a->next)
            if (std::strcmp(reinterpret_cast<const char*>(a->name), name) == 0) {
                v = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a));
                break;
            }
    }
    if (!v) return std::string();
    std::string s = reinterpret_cast<const char*>(v);
    xmlFree(v);
    return s;
}

std::wstring text(xmlNodePtr n) {
    if (!n) return std::wstring();
    xmlChar* v = xmlNodeGetContent(n);
    std::wstring s = v ? kv::fromUtf8(reinterpret_cast<const char*>(v)) : std::wstring();
    if (v) xmlFree(v);
    return s;
}

// The text of a string item: its <t>, or the <t> of each run (phonetic runs left out).
std::wstring stringItem(xmlNodePtr si) {
    if (xmlNodePtr t = child(si, "t")) return text(t);
    std::wstring s;
    for (xmlNodePtr r : children(si, "r")) s += text(child(r, "t"));
    return s;
}

std::wstring builtInFormat(int id) {
    switch (id) {
    case 1: return L"0";
    case 2: return L"0.00";
    case 3: return L"#,##0";
    case 4: return L"#,##0.00";
    case 9: return L"0%";
    case 10: return L"0.00%";
    case 11: return L"0.00E+00";
    case 14: return L"mm-dd-yy";
    case 49: return L"@";
    default: return std::wstring();
    }
}

Edge edgeOf(xmlNodePtr side) {
    Edge e;
    const std::string style = attr(side, "style");
    if (style.empty() || style == "none") return e;
    e.style = kLineContinuous;
    e.weight = kWeightThin;
    if (style == "hair") e.weight = kWeightHairline;
    else if (style == "medium" || style == "mediumDashed" || style == "mediumDashDot") e.weight = kWeightMedium;
    else if (style == "thick") e.weight = kWeightThick;
    else if (style == "double") e.style = -4119, e.weight = kWeightThick;
    if (style == "dashed" || style == "mediumDashed") e.style = -4115;
    else if (style == "dotted") e.style = -4118;
    return e;
}

struct Style {
    std::wstring format;
    bool bold = false;
    bool wrap = false;
    short align = kAlignGeneral;
    Edge edges[4];
};

std::vector<Style> readStyles(Package& zip) {
    std::vector<Style> styles;
    std::string xml;
    if (!zip.read("xl/styles.xml", xml)) return styles;
    XmlDoc doc(xml);
    xmlNodePtr root = doc.root();
    std::map<int, std::wstring> formats;
    for (xmlNodePtr f : children(child(root, "numFmts"), "numFmt"))
        formats[std::atoi(attr(f, "numFmtId").c_str())] = kv::fromUtf8(attr(f, "formatCode"));
    std::vector<bool> bold;
    for (xmlNodePtr f : children(child(root, "fonts"), "font")) {
        xmlNodePtr b = child(f, "b");
        bold.push_back(b != nullptr && attr(b, "val") != "0" && attr(b, "val") != "false");
    }
    std::vector<std::array<Edge, 4>> borders;
    for (xmlNodePtr b : children(child(root, "borders"), "border")) {
        std::array<Edge, 4> e;
        e[kLeft] = edgeOf(child(b, "left"));
        if (!child(b, "left")) e[kLeft] = edgeOf(child(b, "start"));
        e[kRight] = edgeOf(child(b, "right"));
        if (!child(b, "right")) e[kRight] = edgeOf(child(b, "end"));
        e[kTop] = edgeOf(child(b, "top"));
        e[kBottom] = edgeOf(child(b, "bottom"));
        borders.push_back(e);
    }
    for (xmlNodePtr xf : children(child(root, "cellXfs"), "xf")) {
        Style s;
        const int fmt = std::atoi(attr(xf, "numFmtId").c_str());
        auto custom = formats.find(fmt);
        s.format = custom != formats.end() ? custom->second : builtInFormat(fmt);
        if (sameText(s.format, L"General")) s.format.clear();
        const size_t font = static_cast<size_t>(std::atoi(attr(xf, "fontId").c_str()));
        s.bold = font < bold.size() && bold[font];
        const size_t border = static_cast<size_t>(std::atoi(attr(xf, "borderId").c_str()));
        if (border < borders.size())
            for (int i = 0; i < 4; ++i) s.edges[i] = borders[border][i];
        const std::string h = attr(child(xf, "alignment"), "horizontal");
        if (h == "left") s.align = kAlignLeft;
        else if (h == "right") s.align = kAlignRight;
        else if (h == "center") s.align = kAlignCenter;
        const std::string wrap = attr(child(xf, "alignment"), "wrapText");
        s.wrap = wrap == "1" || wrap == "true";
        styles.push_back(s);
    }
    return styles;
}

std::string resolvePart(const std::string& target) {
    if (target.empty()) return target;
    if (target[0] == '/') return target.substr(1);
    return "xl/" + target;
}

void readSheet(const std::string& xml, Sheet& sheet, const std::vector<std::wstring>& shared,
               const std::vector<Style>& styles, const std::wstring& shown) {
    XmlDoc doc(xml);
    xmlNodePtr root = doc.root();
    if (!named(root, "worksheet")) raise(L"A sheet of the workbook file cannot be read: " + shown);
    for (xmlNodePtr col : children(child(root, "cols"), "col")) {
        const int a = std::atoi(attr(col, "min").c_str()), b = std::atoi(attr(col, "max").c_str());
        const std::string w = attr(col, "width");
        if (a < 1 || b < a || b > kMaxColumns || w.empty()) continue;
        // The file keeps the width with the cell padding (5 pixels of 7 per
        // character); the property counts characters, to the hundredth.
        const double pixels = std::floor(std::strtod(w.c_str(), nullptr) * 7.0 + 0.5);
        const double width = pixels <= 5 ? 0.0 : std::floor((pixels - 5.0) / 7.0 * 100.0 + 0.5) / 100.0;
        const std::string hidden = attr(col, "hidden");
        for (int c = a; c <= b; ++c) sheet.columnWidths[c] = (hidden == "1" || hidden == "true") ? 0.0 : width;
    }
    for (xmlNodePtr row : children(child(root, "sheetData"), "row")) {
        const int r = std::atoi(attr(row, "r").c_str());
        const std::string ht = attr(row, "ht");
        if (r >= 1 && r <= kMaxRows && !ht.empty()) sheet.rowHeights[r] = std::strtod(ht.c_str(), nullptr);
        int nextColumn = 1;
        for (xmlNodePtr c : children(row, "c")) {
            int rr = r, cc = nextColumn;
            const std::string ref = attr(c, "r");
            if (!ref.empty()) {
                try {
                    const Rect at = parseAddress(kv::fromUtf8(ref));
                    rr = at.r1;
                    cc = at.c1;
                } catch (const XlError&) {
                    continue;
                }
            }
            nextColumn = cc + 1;
            if (rr < 1) continue;
            Cell cell;
            const size_t s = static_cast<size_t>(std::atoi(attr(c, "s").c_str()));
            if (s < styles.size()) {
                cell.format = styles[s].format;
                cell.bold = styles[s].bold;
                cell.align = styles[s].align;
                for (int i = 0; i < 4; ++i) cell.edges[i] = styles[s].edges[i];
                if (styles[s].wrap) {
                    CellValue wrap;
                    wrap.kind = CellValue::Bool;
                    wrap.number = 1.0;
                    cell.styles[kWrapTextStyle] = wrap;
                }
            }
            const std::string t = attr(c, "t");
            xmlNodePtr v = child(c, "v");
            if (xmlNodePtr f = child(c, "f")) {
                const std::wstring formula = text(f);
                if (!formula.empty()) cell.formula = L"=" + formula;
            }
            if (t == "s") {
                const size_t index = static_cast<size_t>(std::atol(kv::toUtf8(text(v)).c_str()));
                if (v && index < shared.size()) cell.value = CellValue::str(shared[index]);
            } else if (t == "inlineStr") {
                cell.value = CellValue::str(stringItem(child(c, "is")));
            } else if (t == "str") {
                if (v) cell.value = CellValue::str(text(v));
            } else if (t == "b") {
                CellValue b;
                b.kind = CellValue::Bool;
                b.number = text(v) == L"1" ? 1.0 : 0.0;
                if (v) cell.value = b;
            } else if (t == "e") {
                if (v) cell.value = CellValue::err(text(v));
            } else if (v) {
                cell.value = CellValue::num(std::wcstod(text(v).c_str(), nullptr));
            }
            if (!cell.blank()) sheet.cells[{rr, cc}] = cell;
        }
    }
    if (xmlNodePtr pr = child(child(root, "sheetPr"), "pageSetUpPr")) {
        const std::string fit = attr(pr, "fitToPage");
        sheet.page.fitToPages = fit == "1" || fit == "true";
    }
    if (xmlNodePtr setup = child(root, "pageSetup")) {
        sheet.page.landscape = attr(setup, "orientation") == "landscape";
        const std::string paper = attr(setup, "paperSize");
        sheet.page.paperSize = paper.empty() ? 0 : std::atoi(paper.c_str());
        // Absent counts are one page each.
        const std::string wide = attr(setup, "fitToWidth"), tall = attr(setup, "fitToHeight");
        sheet.page.pagesWide = wide.empty() ? 1 : std::atoi(wide.c_str());
        sheet.page.pagesTall = tall.empty() ? 1 : std::atoi(tall.c_str());
    }
    for (xmlNodePtr m : children(child(root, "mergeCells"), "mergeCell")) {
        try {
            const Rect r = parseAddress(kv::fromUtf8(attr(m, "ref")));
            if (!r.single()) sheet.merges.push_back(r);
        } catch (const XlError&) {}
    }
}

} // namespace

std::shared_ptr<Workbook> readWorkbookFile(const std::string& nativePath) {
    const std::wstring shown = kv::fromUtf8(nativePath);
    Package zip(nativePath);
    if (!zip.ok()) raise(L"The file cannot be opened as a workbook: " + shown);
    std::string xml;
    if (!zip.read("xl/workbook.xml", xml)) raise(L"The file is no workbook: " + shown);
    XmlDoc book(xml);
    if (!named(book.root(), "workbook")) raise(L"The workbook part of the file is damaged: " + shown);
    std::map<std::string, std::string> targets;
    std::string rels;
    if (zip.read("xl/_rels/workbook.xml.rels", rels)) {
        XmlDoc r(rels);
        for (xmlNodePtr rel : children(r.root(), "Relationship")) targets[attr(rel, "Id")] = attr(rel, "Target");
    }
    std::vector<std::wstring> shared;
    std::string strings;
    if (zip.read("xl/sharedStrings.xml", strings)) {
        XmlDoc s(strings);
        // Damaged strings would leave every text cell empty: the template is refused by name.
        if (!named(s.root(), "sst")) raise(L"The shared strings of the workbook file cannot be read: " + shown);
        for (xmlNodePtr si : children(s.root(), "si")) shared.push_back(stringItem(si));
    }
    const std::vector<Style> styles = readStyles(zip);
    auto out = std::make_shared<Workbook>();
    for (xmlNodePtr s : children(child(book.root(), "sheets"), "sheet")) {
        auto sheet = std::make_shared<Sheet>(kv::fromUtf8(attr(s, "name")));
        if (sheet->name.empty() || out->byName(sheet->name))
            raise(L"The workbook file names a sheet twice or not at all: " + shown);
        const std::string state = attr(s, "state");
        sheet->visible = state.empty() || state == "visible";
        const std::string part = resolvePart(targets[attr(s, "id")]);
        std::string sheetXml;
        if (part.empty() || !zip.read(part, sheetXml)) raise(L"A sheet of the workbook file is missing: " + shown);
        readSheet(sheetXml, *sheet, shared, styles, shown);
        out->sheets.push_back(sheet);
    }
    // A sheet's print area is the defined name "_xlnm.Print_Area" of its index:
    // "'Sheet'!$A:$L" or "Sheet!$A$1:$L$30"; one the model cannot hold is left out.
    // Its print titles are "_xlnm.Print_Titles", whole rows: "Sheet!$1:$7".
    for (xmlNodePtr n : children(child(book.root(), "definedNames"), "definedName")) {
        const std::string local = attr(n, "localSheetId");
        const std::string name = attr(n, "name");
        if ((name != "_xlnm.Print_Area" && name != "_xlnm.Print_Titles") || local.empty()) continue;
        const size_t index = static_cast<size_t>(std::atoi(local.c_str()));
        if (index >= out->sheets.size()) continue;
        std::wstring ref = text(n);
        const size_t bang = ref.rfind(L'!');
        if (bang != std::wstring::npos) ref = ref.substr(bang + 1);
        ref.erase(std::remove(ref.begin(), ref.end(), L'$'), ref.end());
        if (name == "_xlnm.Print_Titles") {
            const size_t colon = ref.find(L':');
            const int r1 = std::atoi(kv::toUtf8(ref.substr(0, colon)).c_str());
            const int r2 = colon == std::wstring::npos ? r1 : std::atoi(kv::toUtf8(ref.substr(colon + 1)).c_str());
            if (r1 >= 1 && r2 >= r1 && r2 <= kMaxRows) {
                out->sheets[index]->page.titleRow1 = r1;
                out->sheets[index]->page.titleRow2 = r2;
            }
            continue;
        }
        try {
            out->sheets[index]->page.printArea = parseAddress(ref);
            out->sheets[index]->page.hasPrintArea = true;
        } catch (const XlError&) {}
    }
    if (out->sheets.empty() || out->visibleCount() == 0) raise(L"The workbook file has no visible sheet: " + shown);
    for (size_t i = 0; i < out->sheets.size(); ++i)
        if (out->sheets[i]->visible) {
            out->active = static_cast<int>(i);
            break;
        }
    return out;
}

bool packageIsWhole(const std::string& nativePath) {
    Package zip(nativePath);
    return zip.ok() && zip.allMembersWhole();
}

bool readPackage(const std::string& nativePath, std::vector<PackageMember>& members) {
    Package zip(nativePath);
    return zip.ok() && zip.readAll(members);
}

bool packageDescription(const std::string& nativePath, std::wstring& description) {
    description.clear();
    Package zip(nativePath);
    std::string core;
    if (!zip.ok() || !zip.read("docProps/core.xml", core)) return false;
    XmlDoc doc(core);
    xmlNodePtr root = doc.root();
    if (!named(root, "coreProperties")) return false;
    // The Dublin Core element, whatever prefix the package gives its namespace.
    static const char* const kDublinCore = "http://purl.org/dc/elements/1.1/";
    for (xmlNodePtr c = root->children; c; c = c->next)
        if (named(c, "description") && c->ns && c->ns->href &&
            std::strcmp(reinterpret_cast<const char*>(c->ns->href), kDublinCore) == 0) {
            description = text(c);
            return true;
        }
    return false;
}

} // namespace xlauto
