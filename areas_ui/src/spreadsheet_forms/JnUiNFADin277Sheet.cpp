/// \file The run of the net-floor-area form and its sheets: the edition's sheet
/// pair, the header, the column preparation, the story and room blocks with
/// their reductions, totals and pictures, and the summaries by height class,
/// usage or division and sector.
#include <cmath>

#include "ZevaAreasUi/JnOutputTemplate.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiNFADin277Output.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "mfcx/CWnd.h"

namespace {

using Xl = JnUiExcelAutomation;
namespace NfaD = JnXl::disp;
// Range members only this sheet writer puts.
constexpr DISPID kNfaColumnWidth = 242;
constexpr DISPID kNfaRowHeight = 272;

bool nfaNonZero(double v) { return std::fabs(v) > 1e-6; }

// The height of a row in points (0 when the application gives none).
double nfaRowHeight(IDispatch* sheet, int row) {
    const _variant_t h = JnXl::get(Xl::rangeOf(sheet, Xl::cell(L'A', row)).get(), NfaD::Height);
    return h.vt == VT_NULL || h.vt == VT_EMPTY ? 0.0 : static_cast<double>(h);
}

} // namespace

wchar_t JnUiNFADin277Output::col(wchar_t letter, bool withSketch, bool withEdition) const {
    return static_cast<wchar_t>(letter + (withSketch ? m_sketchOffset : 0) - (withEdition ? m_edition2016 : 0));
}

double JnUiNFADin277Output::number(IDispatch* sheet, const CString& address, double value) const {
    (void)setExcelCellNumber(sheet, address, value, m_areaPrecision, m_rounding);
    return shown(value);
}

double JnUiNFADin277Output::shown(double value) const { return shownCellNumber(value, m_areaPrecision, m_rounding); }

// ---- run ------------------------------------------------------------------------------

void JnUiNFADin277Output::run() {
    const JnXl::Ref application = JnXl::attachApplication();
    if (!application) return;
    try {
        JnXl::Ref workbook, sheets;
        Xl::showAndOpen(application.get(), m_templatePath, workbook, sheets);
        int collectionType = 2;
        if (ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead)) {
            collectionType = static_cast<int>(vars->collectionType());
            vars->close();
        }
        m_edition2016 = collectionType == 2 ? 1 : 0;
        const unsigned pair[2] = {m_edition2016 != 0 ? 8065u : 8017u, m_edition2016 != 0 ? 8066u : 8018u};
        for (unsigned textId : pair) {
            JnXl::Ref sheet;
            try {
                sheet = Xl::sheetByText(sheets.get(), textId);
            } catch (const _com_error&) {
                // The template lacks the sheet: a new one under the expected name.
                sheet = JnXl::object(sheets.get(), NfaD::Add, {}, DISPATCH_METHOD);
                if (!sheet) throw _com_error(E_UNEXPECTED);
                Xl::rename(sheet.get(), zeva::areas::text(textId));
            }
            Xl::activate(sheet.get());
            writeSheetHeader(sheet.get());
            prepareSheet(sheet.get());
            writeSheet(m_rows, sheet.get());
        }
        // The template carries the sheets of both editions: the other edition's would stay
        // header-only, so they go, and the workbook opens on the filled form.
        const unsigned other[2] = {m_edition2016 != 0 ? 8017u : 8065u, m_edition2016 != 0 ? 8018u : 8066u};
        for (unsigned textId : other) {
            JnXl::Ref unused;
            try {
                unused = Xl::sheetByText(sheets.get(), textId);
            } catch (const _com_error&) {
                continue; // not in this template
            }
            Xl::deleteQuietly(application.get(), unused.get());
        }
        Xl::activate(Xl::sheetByText(sheets.get(), pair[0]).get());
    } catch (const _com_error& error) {
        Xl::reportAndShow(error);
    }
}

void JnUiNFADin277Output::writeSheetHeader(IDispatch* sheet) {
    int r = 0, c = 0;
    if (!Xl::find(sheet, L"A1:A100", zeva::areas::text(8003), r, &c)) return;
    const wchar_t column = static_cast<wchar_t>(L'A' + c + 1);
    // Paths and story lists of any length are written in full.
    const CString pathCell = Xl::cell(column, r);
    Xl::clear(sheet, pathCell);
    Xl::putText(sheet, pathCell, ZevaDbApp::getCurDwgPathAndName());
    CString stories;
    for (INT_PTR i = 0; i < m_stories.GetSize(); ++i) {
        stories += m_stories[i].name;
        if (i + 1 < m_stories.GetSize() && !m_stories[i + 1].name.IsEmpty()) stories += L", ";
    }
    const CString storyCell = Xl::cell(column, r + 1);
    Xl::clear(sheet, storyCell);
    Xl::putNumberFormat(sheet, storyCell, L"@");
    Xl::putText(sheet, storyCell, stories);
}

void JnUiNFADin277Output::prepareSheet(IDispatch* sheet) {
    int r0 = 0;
    if (!Xl::find(sheet, L"A1:A100", zeva::areas::text(8003), r0)) return;
    const int r = r0 + 5;
    const JnXl::Ref all = Xl::rangeOf(sheet, L"A1:Z2000");
    JnXl::call(all.get(), NfaD::ClearComments);
    JnXl::call(all.get(), NfaD::ClearNotes);
    JnXl::call(Xl::rangeOf(sheet, Xl::range(L'A', r, L'Z', 2000)).get(), NfaD::Delete);
    m_sketchOffset = 0;
    bool sketch = false;
    if (ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead)) {
        sketch = vars->includeSketch();
        vars->close();
    }
    if (sketch) {
        m_sketchColumn = true;
        m_sketchOffset = 1;
    } else {
        const JnXl::Ref column = JnXl::object(Xl::rangeOf(sheet, L"E1").get(), NfaD::EntireColumn);
        JnXl::call(column.get(), NfaD::Delete);
        m_sketchColumn = false;
    }
    Xl::putNumberFormat(sheet, Xl::range(L'A', r, static_cast<wchar_t>(71 + m_sketchOffset), 2000), L"@");
    const CString numbers = Xl::range(static_cast<wchar_t>(72 + m_sketchOffset), r,
                                      static_cast<wchar_t>(75 + m_sketchOffset - m_edition2016), 2000);
    double length = 0.01, area = 0.01, volume = 0.01;
    short rounding = 0;
    JnUiAreasDialogManager::instance().getPrecisions(length, area, volume, &rounding);
    if (rounding == 0) {
        CString pattern;
        (void)QzUiUtils::formatPattern(area, pattern);
        Xl::putNumberFormat(sheet, numbers, pattern);
    }
    Xl::alignRight(sheet, numbers);
}

// ---- the sheet ------------------------------------------------------------------------

void JnUiNFADin277Output::writeSheet(const QzArray<NFADin277Output>& rows, IDispatch* sheet) {
    double volume = 2;
    m_lengthPrecision = m_areaPrecision = 2;
    m_rounding = 0;
    JnUiAreasDialogManager::instance().getPrecisions(m_lengthPrecision, m_areaPrecision, volume, &m_rounding);
    int collectionType = 2, calculationType = 0;
    if (ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead)) {
        collectionType = static_cast<int>(vars->collectionType());
        calculationType = static_cast<int>(vars->calculationType());
        vars->close();
    }
    const bool first = Xl::sheetName(sheet) == zeva::areas::text(m_edition2016 != 0 ? 8065 : 8017);
    int m = 0;
    if (!Xl::find(sheet, L"A1:A100", zeva::areas::text(8003), m)) return;
    int r = m + 5;
    if (m_sketchColumn) JnXl::put(Xl::rangeOf(sheet, Xl::cell(L'E', m + 5)).get(), kNfaColumnWidth, _variant_t(18.2));
    // Every block and summary below adds these printed figures.
    const QzArray<NFADin277Output> printed = printedRows(rows, m_areaPrecision, m_rounding);
    for (INT_PTR i = 0; i < m_stories.GetSize(); ++i)
        writeStoryBlock(m_stories[i], printed, sheet, first, collectionType, calculationType, r);
    Xl::bold(sheet, Xl::cell(L'A', r));
    Xl::putText(sheet, Xl::cell(L'A', r), zeva::areas::text(8013));
    ++r;
    writeSummary(printed, nullptr, sheet, first, collectionType, calculationType, r);
    if (calculationType == 1) {
        const JnXl::Ref columns =
            JnXl::object(Xl::rangeOf(sheet, Xl::range(col(L'F'), 1, col(L'G'), 1)).get(), NfaD::EntireColumn);
        JnXl::call(columns.get(), NfaD::Delete);
    }
    Xl::frame(sheet, Xl::range(col(L'E'), m + 4, col(L'F'), m + 4));
}

void JnUiNFADin277Output::writeStoryBlock(const Story& story, const QzArray<NFADin277Output>& rows, IDispatch* sheet,
                                          bool first, int collectionType, int calculationType, int& r) {
    const wchar_t last = col(L'L', true, true);
    const int c = r;
    CString caption = story.name.IsEmpty() ? zeva::areas::text(8036) : story.name;
    if (!story.drawingPath.IsEmpty()) caption += L"(" + story.drawingPath + L")";
    Xl::bold(sheet, Xl::cell(L'A', c));
    Xl::putText(sheet, Xl::cell(L'A', c), caption);
    Xl::frame(sheet, Xl::range(L'A', c, last, c));
    Xl::borderLine(sheet, Xl::range(L'B', c, last, c), JnXl::kInsideVertical, JnXl::kLineNone);
    r = c + 1;
    QzArray<NFADin277Output> selected;
    rowsOfStory(story, rows, selected);
    for (INT_PTR i = 0; i < selected.GetSize(); ++i)
        writeRoomBlock(selected[i], sheet, first, collectionType, calculationType, r);
    Xl::borderLine(sheet, Xl::range(col(L'F'), 1, col(L'G'), 2000), JnXl::kInsideVertical, JnXl::kLineNone);
    if (r - 1 > c) Xl::borderLine(sheet, Xl::range(L'A', c, L'A', r - 1), JnXl::kInsideHorizontal, JnXl::kLineNone);
    writeSummary(selected, &story, sheet, first, collectionType, calculationType, r);
}

void JnUiNFADin277Output::writeRoomBlock(const NFADin277Output& row, IDispatch* sheet, bool first, int collectionType,
                                         int calculationType, int& r) {
    const wchar_t subCol = col(L'E'), totalCol = col(L'K', true, true), classCol = col(L'L', true, true);
    Xl::putText(sheet, Xl::cell(L'B', r), row.roomNumber);
    CString description = row.description;
    description.Replace(L'|', L' ');
    Xl::putText(sheet, Xl::cell(L'C', r), description);
    // Names, usages and formulas can be longer than their columns: they print
    // on as many lines as they need instead of being cut at the next cell.
    Xl::wrap(sheet, Xl::range(L'B', r, L'D', r + 1));
    if (first) {
        Xl::putText(sheet, Xl::cell(L'D', r), row.usageType);
    } else {
        if (collectionType != 2) Xl::putText(sheet, Xl::cell(L'D', r), row.nfaDivision);
        Xl::putText(sheet, Xl::cell(L'D', r + 1), row.detailedUsage);
    }
    const int f = r;
    double s = 0.0, h = 0.0;
    int subtotalRow = 0, t = 0;
    wchar_t sectorCol = col(L'H');
    const bool proportional = nfaNonZero(row.propReduction);
    const auto addHeight = [&](int at) {
        if (m_sketchColumn) h += nfaRowHeight(sheet, at);
    };
    for (INT_PTR i = 0; i < row.subAreas.GetSize(); ++i) {
        const SubArea& entry = row.subAreas[i];
        CString name = entry.name;
        name.TrimRight();
        if (nfaNonZero(row.fixedReduction) || !entry.edgeReductions.IsEmpty()) name += L" " + zeva::areas::text(8064);
        Xl::putText(sheet, Xl::cell(subCol, r), name);
        switch (row.sector) {
        case L'S':
        case L'b': sectorCol = col(L'I'); break;
        case L'c': sectorCol = col(L'J'); break;
        default: sectorCol = col(L'H'); break;
        }
        if (calculationType == 1) {
            // The room's sum adds its rows as they are printed.
            s += number(sheet, Xl::cell(sectorCol, r), entry.area);
            Xl::putText(sheet, Xl::cell(classCol, r), entry.heightClass);
            number(sheet, Xl::cell(totalCol, r), entry.area);
            addHeight(r);
            ++r;
            Xl::frame(sheet, Xl::cell(subCol, r));
        } else {
            const int d = r;
            for (INT_PTR k = 0; k < entry.dissections.GetSize(); ++k) {
                const SubAreaDissection& shape = entry.dissections[k];
                Xl::putText(sheet, Xl::cell(col(L'F'), r), shape.number + L".");
                Xl::putText(sheet, Xl::cell(col(L'G'), r), shape.formula);
                Xl::wrap(sheet, Xl::cell(col(L'G'), r));
                s += number(sheet, Xl::cell(sectorCol, r), shape.area);
                Xl::putText(sheet, Xl::cell(classCol, r), entry.heightClass);
                number(sheet, Xl::cell(totalCol, r), shape.area);
                addHeight(r);
                ++r;
            }
            Xl::outline(sheet, Xl::range(subCol, d, subCol, r), true, false);
        }
    }
    if (proportional || nfaNonZero(row.fixedReduction) || !row.edgeReductions.IsEmpty()) {
        subtotalRow = r;
        Xl::putText(sheet, Xl::cell(subCol, r), zeva::areas::text(8014));
        number(sheet, Xl::cell(sectorCol, r), s);
        number(sheet, Xl::cell(totalCol, r), s);
        addHeight(r);
        ++r;
        if (proportional) {
            CString percent;
            (void)QzUiUtils::round(m_lengthPrecision, row.propReduction, percent, true);
            Xl::putText(sheet, Xl::cell(subCol, r), zeva::areas::text(8015) + L" " + percent + L"%");
            const double a = row.reductionPrinted ? row.printedReduction : shown(-(row.propReduction * s) / 100.0);
            number(sheet, Xl::cell(sectorCol, r), a);
            number(sheet, Xl::cell(totalCol, r), a);
            s += a;
            addHeight(r);
            ++r;
        }
    }
    addHeight(r);
    if (m_sketchColumn) {
        KvDbObjectId roomId = row.roomId;
        if (!row.drawingPath.IsEmpty()) (void)openDrawingOfPath(row.drawingPath, row.roomHandle, roomId);
        const double height = JnOutputTemplate::placeRoomSketch(
            roomId, row.roomNumber, m_evalSheet != nullptr ? m_evalSheet->GetSafeHwnd() : nullptr, L'E', f, sheet);
        if (height > h) {
            ++r;
            JnXl::put(Xl::rangeOf(sheet, Xl::cell(L'F', r)).get(), kNfaRowHeight, _variant_t(height - h + 5));
            if (proportional) t = 1;
            Xl::outline(sheet, Xl::range(L'F', r, static_cast<wchar_t>(L'M' - m_edition2016), r), false, true);
        }
    }
    const int T = r - t;
    Xl::putText(sheet, Xl::cell(subCol, T), zeva::areas::text(8011));
    number(sheet, Xl::cell(sectorCol, T), s);
    number(sheet, Xl::cell(totalCol, T), s);

    Xl::frame(sheet, Xl::range(L'A', f, col(L'D'), r));
    Xl::frame(sheet, Xl::range(col(L'F'), f, classCol, r));
    Xl::borderLine(sheet, Xl::range(L'B', f, col(L'D'), r), JnXl::kInsideHorizontal, JnXl::kLineNone);
    Xl::frame(sheet, Xl::cell(subCol, r));
    if (subtotalRow != 0) Xl::outline(sheet, Xl::range(subCol, subtotalRow, classCol, r - 1), true, false);
    Xl::bold(sheet, Xl::range(subCol, T, classCol, T));
    ++r;
}

void JnUiNFADin277Output::writeSummary(const QzArray<NFADin277Output>& rows, const Story* story, IDispatch* sheet,
                                       bool first, int collectionType, int calculationType, int& r) {
    const bool edition2016 = m_edition2016 != 0;
    const wchar_t totalCol = col(L'K', true, true), last = col(L'L', true, true);
    const bool areaSource = calculationType != 0;
    const int c = r;
    Xl::bold(sheet, Xl::cell(L'A', c));
    if (story != nullptr) {
        CString caption = story->name.IsEmpty() ? zeva::areas::text(8036) : story->name;
        if (!story->drawingPath.IsEmpty()) caption += L"(" + story->drawingPath + L")";
        Xl::putText(sheet, Xl::cell(L'A', c), caption + L" " + zeva::areas::text(8011));
    } else {
        Xl::putText(sheet, Xl::cell(L'A', c), zeva::areas::text(8013));
    }
    r = c + 1;

    struct Sector {
        wchar_t letter;
        wchar_t column;
    };
    const std::vector<Sector> sectors =
        edition2016 ? std::vector<Sector>{{L'R', col(L'H')}, {L'S', col(L'I')}}
                    : std::vector<Sector>{{L'a', col(L'H')}, {L'b', col(L'I')}, {L'c', col(L'J')}};

    // The summary adds the rooms' rows as they are printed, each line and total its printed parts.
    const Shown shownArea = [this](double value) { return shown(value); };
    const auto sumOf = [&](const CString& group, wchar_t sector, const CString* heightClass) {
        double sum = 0.0;
        if (first) {
            if (heightClass != nullptr)
                sumOfUsageAndHeightClass(rows, *heightClass, group, sector, areaSource, sum, shownArea);
            else sumOfUsage(rows, group, sector, areaSource, sum, shownArea);
        } else {
            if (heightClass != nullptr)
                sumOfDivisionAndHeightClass(rows, *heightClass, group, sector, areaSource, collectionType, sum,
                                            shownArea);
            else sumOfDivision(rows, group, sector, areaSource, collectionType, sum, shownArea);
        }
        return sum;
    };

    for (const wchar_t* heightText : {kHigh, kLow}) {
        const CString heightClass(heightText);
        QzArray<CString> groups;
        if (first) usageTypesOfHeightClass(rows, heightClass, groups);
        else divisionsOfHeightClass(rows, heightClass, collectionType, groups);
        if (groups.IsEmpty()) continue;
        Xl::putText(sheet, Xl::cell(L'C', r), heightClass);
        for (INT_PTR g = 0; g < groups.GetSize(); ++g) {
            Xl::putText(sheet, Xl::cell(L'D', r), groups[g] + L":");
            double line = 0.0;
            for (const Sector& sector : sectors) {
                const double v = sumOf(groups[g], sector.letter, &heightClass);
                line += number(sheet, Xl::cell(sector.column, r), v);
            }
            number(sheet, Xl::cell(totalCol, r), line);
            ++r;
        }
        ++r;
    }

    const int u = r;
    Xl::putText(sheet, Xl::cell(L'C', u), zeva::areas::text(8011));
    QzArray<CString> groups;
    if (first) usageTypesByHeightClass(rows, groups);
    else divisionsByHeightClass(rows, collectionType, groups);
    std::vector<double> running(sectors.size(), 0.0);
    for (INT_PTR g = 0; g < groups.GetSize(); ++g) {
        Xl::putText(sheet, Xl::cell(L'D', r), groups[g] + L":");
        double line = 0.0;
        for (size_t k = 0; k < sectors.size(); ++k) {
            const double v =
                number(sheet, Xl::cell(sectors[k].column, r), sumOf(groups[g], sectors[k].letter, nullptr));
            running[k] += v;
            line += v;
        }
        number(sheet, Xl::cell(totalCol, r), line);
        ++r;
    }
    ++r;
    Xl::putText(sheet, Xl::cell(L'D', r), zeva::areas::text(first ? 8012 : (edition2016 ? 8076 : 8019)));
    double total = 0.0;
    for (size_t k = 0; k < sectors.size(); ++k) {
        total += number(sheet, Xl::cell(sectors[k].column, r), running[k]);
    }
    number(sheet, Xl::cell(totalCol, r), total);
    ++r;
    Xl::bold(sheet, Xl::range(L'A', u, last, r - 1));
    Xl::outline(sheet, Xl::range(L'A', c, last, r - 1), true, true);
}
