/// \file The gross-floor-area output: the run, the drawings it gathers, the sheet
/// preparation, and the summary and share blocks after the last drawing.
#include "ZevaAreasUi/JnOutputGFADIN277Template.h"

#include "JnOutputGFASupport.h"
#include "ZevaAreasUi/JnOutputTemplate.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/ZevaUiAppAreas.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/ZevaDbFloorArea.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvwin/msgbox.h"
#include "kvwin/user.h"

namespace gfa {

Numbers numbers() {
    Numbers n;
    JnUiAreasDialogManager::instance().getPrecisions(n.length, n.area, n.volume, &n.rounding);
    (void)QzUiUtils::formatPattern(n.length, n.percentPattern);
    return n;
}

void align(IDispatch* sheet, const CString& address, short alignment) {
    JnXl::put(Xl::rangeOf(sheet, address).get(), JnXl::disp::HorizontalAlignment, JnXl::constant(alignment));
}

void edge(IDispatch* sheet, const CString& address, int border, short style) {
    Xl::borderLine(sheet, address, border, style);
}

void writeArea(IDispatch* sheet, const CString& address, double value, const Numbers& n) {
    setExcelCellNumber(sheet, address, value, n.area, n.rounding);
}

double shownArea(double value, const Numbers& n) { return shownCellNumber(value, n.area, n.rounding); }

} // namespace gfa

namespace {

using gfa::at;
using gfa::span;
using gfa::Xl;
using zeva::areas::text;

constexpr unsigned kTextGfaCaption = 5047;
constexpr unsigned kTextNoFloorArea = 5048;
constexpr unsigned kTextGfaNoApplication = 4013;
constexpr unsigned kTextUnreadableDrawing = 4017;
constexpr unsigned kTextGfaMarker = 8003;
constexpr unsigned kTextTotals = 8011;
constexpr unsigned kTextGrandTotal = 8020;
constexpr unsigned kTextSheet1 = 8022;
constexpr unsigned kTextSheet2 = 8023;
constexpr unsigned kTextUnnamedStory = 8036;
constexpr unsigned kTextGfaAreaUnit = 1859;

void showGfaMessage(const CString& message) {
    (void)MessageBoxW(nullptr, message.GetString(), text(kTextGfaCaption).GetString(), MB_OK | MB_ICONERROR);
}

// Sheet `number` of the workbook, else a new sheet given the name.
JnXl::Ref sheetNumber(IDispatch* sheets, short number, unsigned nameId) {
    try {
        JnXl::Ref sheet = JnXl::object(sheets, JnXl::disp::Item, {JnXl::constant(number)});
        if (sheet) return sheet;
    } catch (const _com_error&) {
        // The template has fewer sheets: one is added below.
    }
    JnXl::Ref added = JnXl::object(sheets, JnXl::disp::Add, {}, DISPATCH_METHOD);
    Xl::rename(added.get(), text(nameId));
    return added;
}

// The plug-in's wait cursor while the drawings are written; gone however the run ends.
class WaitCursor {
public:
    WaitCursor() : mApp(ZevaUiAppAreas::getApp()) {
        if (mApp != nullptr) mApp->BeginWaitCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    ~WaitCursor() { end(); }
    void end() {
        if (mApp != nullptr) mApp->EndWaitCursor();
        mApp = nullptr;
    }

private:
    ZevaUiAppAreas* mApp;
};

CString joined(const QzArray<CString>& items) {
    CString list;
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
        if (items[i].IsEmpty()) continue;
        if (!list.IsEmpty()) list += L", ";
        list += items[i];
    }
    return list;
}

} // namespace

JnOutputGFADIN277Template::JnOutputGFADIN277Template(const CString& templatePath, const CString& outputPath)
    : m_templatePath(templatePath), m_outputPath(outputPath) {
    if (ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead)) {
        m_collectionType = static_cast<int>(vars->collectionType());
        vars->close();
    } else {
        m_collectionType = static_cast<int>(ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType());
    }
}

JnOutputGFADIN277Template::~JnOutputGFADIN277Template() = default;

void JnOutputGFADIN277Template::addDrawing(const CString& path, const KvDbHandle& floorAreaHandle,
                                           const KvDbObjectId& floorAreaId) {
    for (INT_PTR i = 0; i < m_drawings.GetSize(); ++i)
        if (m_drawings[i].dwgName.CompareNoCase(path) == 0) return;
    Drawing d;
    d.dwgName = path;
    d.handle = floorAreaHandle;
    d.id = floorAreaId;
    m_drawings.Add(d);
}

int JnOutputGFADIN277Template::prepareSheet(IDispatch* sheet) {
    int row = 0;
    if (!Xl::find(sheet, L"A1:A100", text(kTextGfaMarker), row)) return -1;
    CString below;
    below.Format(L"A%d:Z2000", row);
    const JnXl::Ref marked = Xl::rangeOf(sheet, below);
    JnXl::call(marked.get(), JnXl::disp::ClearComments);
    JnXl::call(marked.get(), JnXl::disp::ClearNotes);
    below.Format(L"A%d:Z2000", row + 6);
    JnXl::call(Xl::rangeOf(sheet, below).get(), JnXl::disp::Delete);
    return row + 6;
}

bool JnOutputGFADIN277Template::run() {
    KvArray<KvDbObjectId> ids;
    QzDbCacheManager::instance().getObjectsOfType(ZevaDbFloorArea::desc(), true, false, false, false, false, ids);
    KvDbObjectId chosen;
    for (int i = ids.length() - 1; i >= 0 && chosen.isNull(); --i)
        if (!ids[i].isNull() && !ids[i].isErased()) chosen = ids[i];
    if (chosen.isNull()) {
        showGfaMessage(text(kTextNoFloorArea));
        return false;
    }
    WaitCursor wait;
    addDrawing(ZevaDbApp::getCurDwgPathAndName(), chosen.handle(), chosen);
    for (double& t : m_totals) t = 0.0;
    JnXl::Ref app = JnXl::attachApplication();
    if (!app) {
        wait.end();
        showGfaMessage(text(kTextGfaNoApplication));
        return false;
    }
    try {
        JnXl::Ref book, sheets;
        Xl::showAndOpen(app.get(), m_templatePath, book, sheets);
        JnXl::Ref sheet1 = sheetNumber(sheets.get(), 1, kTextSheet1);
        Xl::activate(sheet1.get());
        int row1 = prepareSheet(sheet1.get());
        if (row1 < 0) row1 = 7;
        const int top1 = row1 - 3;
        JnXl::Ref sheet2 = sheetNumber(sheets.get(), 2, kTextSheet2);
        int row2 = prepareSheet(sheet2.get());
        if (row2 < 0) row2 = 7;
        const int top2 = row2 - 3;

        QzArray<int> storyRows;
        // Drawings that a written drawing references join the list while it is walked.
        for (INT_PTR i = 0; i < m_drawings.GetSize(); ++i) {
            if (!writeDrawing(static_cast<int>(i), sheet1.get(), sheet2.get(), storyRows, row1, row2)) {
                CString message;
                message.Format(text(kTextUnreadableDrawing).GetString(), m_drawings[i].dwgName.GetString());
                wait.end();
                showGfaMessage(message);
                return false;
            }
        }
        QzArray<CString> paths;
        for (INT_PTR i = 0; i < m_drawings.GetSize(); ++i) paths.Add(m_drawings[i].dwgName);
        const CString drawingList = joined(paths), storyList = joined(m_storyNames);

        Xl::putNumberFormat(sheet1.get(), at(L'C', top1 - 3), L"@");
        Xl::putText(sheet1.get(), at(L'C', top1 - 3), drawingList);
        Xl::putNumberFormat(sheet1.get(), at(L'C', top1 - 2), L"@");
        Xl::putText(sheet1.get(), at(L'C', top1 - 2), storyList);
        const gfa::Scheme scheme{abc()};
        for (int kind = gfa::kNfa; kind <= gfa::kGfa; ++kind) {
            const wchar_t total = gfa::Scheme::column1(scheme.totalIndex(kind));
            Xl::bold(sheet1.get(), span(total, 10, total, 2000));
        }
        writeSummary(sheet1.get(), row1, top1, storyRows);

        Xl::putText(sheet2.get(), at(L'C', top2 - 3), drawingList);
        Xl::putNumberFormat(sheet2.get(), at(L'C', top2 - 2), L"@");
        Xl::putText(sheet2.get(), at(L'C', top2 - 2), storyList);
        writeShares(sheet2.get(), row2, top2);
    } catch (const _com_error& error) {
        wait.end();
        Xl::reportAndShow(error);
    }
    return true;
}

void JnOutputGFADIN277Template::writeSummary(IDispatch* sheet, int& row, int top, const QzArray<int>& storyRows) {
    const gfa::Numbers n = gfa::numbers();
    const gfa::Scheme scheme{abc()};
    const int values = scheme.values();
    const wchar_t last = scheme.last1();
    Xl::putText(sheet, at(L'A', row), text(kTextTotals));
    Xl::bold(sheet, at(L'A', row));
    gfa::edge(sheet, at(L'A', row), gfa::kRight, JnXl::kLineContinuous);
    row += 1;
    for (INT_PTR k = 0; k < storyRows.GetSize(); ++k, ++row) {
        Xl::frame(sheet, span(L'D', row, last, row));
        const CString b = at(L'B', row);
        Xl::putNumberFormat(sheet, b, L"@");
        const CString name = k < m_storyNames.GetSize() ? m_storyNames[k] : CString();
        Xl::putText(sheet, b, name.IsEmpty() ? text(kTextUnnamedStory) : name);
        Xl::frame(sheet, b);
        gfa::edge(sheet, b, gfa::kRight, JnXl::kLineNone);
        gfa::align(sheet, b, JnXl::kAlignLeft);
        const CString c = at(L'C', row);
        gfa::edge(sheet, c, gfa::kTop, JnXl::kLineContinuous);
        gfa::edge(sheet, c, gfa::kBottom, JnXl::kLineContinuous);
        for (int v = 0; v < values; ++v) {
            const wchar_t column = gfa::Scheme::column1(v);
            const JnXl::Ref source = Xl::rangeOf(sheet, at(column, storyRows[k]));
            const _variant_t value = JnXl::get(source.get(), JnXl::disp::Value);
            // An empty cell counts 0; a text that is no number ends the run.
            const double number = value.vt == VT_EMPTY ? 0.0 : static_cast<double>(value);
            const CString target = at(column, row);
            gfa::writeArea(sheet, target, number, n);
            gfa::align(sheet, target, JnXl::kAlignRight);
            const JnXl::Ref sourceFont = JnXl::object(source.get(), JnXl::disp::Font);
            const _variant_t bold = JnXl::get(sourceFont.get(), JnXl::disp::Bold);
            const JnXl::Ref targetFont = JnXl::object(Xl::rangeOf(sheet, target).get(), JnXl::disp::Font);
            JnXl::put(targetFont.get(), JnXl::disp::Bold, bold);
        }
    }
    Xl::putText(sheet, at(L'A', row), text(kTextGrandTotal));
    Xl::bold(sheet, at(L'A', row));
    gfa::edge(sheet, span(L'A', row, last, row), gfa::kTop, JnXl::kLineContinuous);
    const wchar_t beforeCfa = gfa::Scheme::column1(scheme.index(gfa::kCfa, 0) - 1);
    const wchar_t beforeGfa = gfa::Scheme::column1(scheme.index(gfa::kGfa, 0) - 1);
    for (wchar_t column : {L'C', beforeCfa, beforeGfa})
        gfa::edge(sheet, span(column, row, column, row + 2), gfa::kRight, JnXl::kLineContinuous);
    row += 1;
    for (int v = 0; v < values; ++v) {
        const CString target = at(gfa::Scheme::column1(v), row);
        gfa::writeArea(sheet, target, m_totals[v], n);
        gfa::align(sheet, target, JnXl::kAlignRight);
        Xl::bold(sheet, target);
    }
    row += 1;
    // The building's sums add the stories' printed sums; where their net and construction
    // areas miss the gross area by the stories' rounding, the line below says so as well.
    noteMeasuredApart(sheet, row, m_totals);
    gfa::edge(sheet, span(L'A', top, L'A', row), gfa::kLeft, JnXl::kLineContinuous);
    gfa::edge(sheet, span(last, top, last, row), gfa::kRight, JnXl::kLineContinuous);
    gfa::edge(sheet, span(L'A', row, last, row), gfa::kBottom, JnXl::kLineContinuous);
}

void JnOutputGFADIN277Template::writeShares(IDispatch* sheet, int& row, int top) {
    const gfa::Numbers n = gfa::numbers();
    const gfa::Scheme scheme{abc()};
    const int values = scheme.values();
    const wchar_t last = scheme.last2();
    const CString a = at(L'A', row);
    Xl::putText(sheet, a, text(kTextTotals));
    gfa::edge(sheet, a, gfa::kTop, JnXl::kLineContinuous);
    gfa::edge(sheet, a, gfa::kRight, JnXl::kLineContinuous);
    Xl::bold(sheet, a);
    gfa::edge(sheet, span(L'B', row, last, row), gfa::kBottom, JnXl::kLineContinuous);
    row += 1;
    const wchar_t beforeCfa = static_cast<wchar_t>(gfa::Scheme::value2(scheme.index(gfa::kCfa, 0)) - 1);
    const wchar_t beforeGfa = static_cast<wchar_t>(gfa::Scheme::value2(scheme.index(gfa::kGfa, 0)) - 1);
    for (wchar_t column : {L'A', beforeCfa, beforeGfa})
        gfa::edge(sheet, span(column, row, column, row + 3), gfa::kRight, JnXl::kLineContinuous);
    row += 1;
    const double base = m_totals[scheme.totalIndex(gfa::kGfa)];
    for (int v = 0; v < values; ++v) {
        const bool bold = (v + 1) % scheme.group() == 0;
        const double share = base == 0.0 ? 0.0 : 100.0 * m_totals[v] / base;
        const CString value = at(gfa::Scheme::value2(v), row), label = at(gfa::Scheme::label2(v), row);
        const CString shareCell = at(gfa::Scheme::value2(v), row + 1),
                      percentCell = at(gfa::Scheme::label2(v), row + 1);
        gfa::writeArea(sheet, value, m_totals[v], n);
        gfa::align(sheet, value, JnXl::kAlignRight);
        Xl::putText(sheet, label, text(kTextGfaAreaUnit));
        gfa::edge(sheet, label, gfa::kLeft, JnXl::kLineNone);
        setExcelCellNumber(sheet, shareCell, share, n.length, 0);
        gfa::align(sheet, shareCell, JnXl::kAlignRight);
        Xl::putText(sheet, percentCell, L"%");
        gfa::edge(sheet, percentCell, gfa::kLeft, JnXl::kLineNone);
        if (bold)
            for (const CString& cell : {value, label, shareCell, percentCell}) Xl::bold(sheet, cell);
    }
    row += 2;
    gfa::edge(sheet, span(L'A', top, L'A', row), gfa::kLeft, JnXl::kLineContinuous);
    gfa::edge(sheet, span(last, top, last, row), gfa::kRight, JnXl::kLineContinuous);
    gfa::edge(sheet, span(L'A', row, last, row), gfa::kBottom, JnXl::kLineContinuous);
}
