/// \file The gross-floor-area output's pass over one drawing: its stories with the
/// NFA, CFA and GFA rows, the derived row, and each story's totals and shares.
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "JnOutputGFASupport.h"
#include "ZevaAreasUi/JnOutputDrawings.h"
#include "ZevaAreasUi/JnOutputTemplate.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/JnDbAreaFloorData.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbFloorArea.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelAppServices.h"
#include "kvwin/locale.h"
#include "qelbase/QelGeTol.h"

namespace {

using gfa::at;
using gfa::span;
using gfa::Xl;
using zeva::areas::text;
using Plans = QzArray<JnDbFloorPlanAreaDwgData>;

constexpr unsigned kTextNoStory = 5039; // of the quantities module
constexpr unsigned kTextStoryUnnamed = 8036;
constexpr unsigned kTextGfaPrefix = 8031;
constexpr unsigned kTextCfaPrefix = 8032;
constexpr unsigned kTextFinishingDeduction = 8034;
constexpr unsigned kTextCfaShort = 1831;
constexpr unsigned kTextGfaShort = 1832;
constexpr unsigned kTextNfaShort = 1833;
constexpr unsigned kTextNfaShort2016 = 1894;
constexpr unsigned kTextStoryTotals = 8021;
constexpr unsigned kTextMeasuredApart = 8093;
constexpr unsigned kTextUnit = 1859;

// Stable insertion: an item goes before the first placed one it precedes.
template <class Precedes>
std::vector<INT_PTR> insertionOrder(INT_PTR count, Precedes precedes) {
    std::vector<INT_PTR> order;
    for (INT_PTR i = 0; i < count; ++i) {
        auto at = order.begin();
        while (at != order.end() && !precedes(i, *at)) ++at;
        order.insert(at, i);
    }
    return order;
}

std::vector<INT_PTR> descendingByNumber(const Plans& list) {
    return insertionOrder(list.GetSize(), [&list](INT_PTR l, INT_PTR r) {
        return std::wcscmp(list[l].name.GetString(), list[r].name.GetString()) > 0;
    });
}

// What the finishing deduction takes off the entry's room, in the room's drawing units: the
// room is opened where it lies, in the drawing itself or in the attached drawing it is seen
// through (its area in the list is the reduced one either way). 0 when it cannot be opened.
// An area as the form shows it, for a text: its decimals and the locale's separator.
CString shownText(double value, const gfa::Numbers& n) {
    CString t;
    if (QzDbUtils::shownText(static_cast<int>(n.area), value, t, true) != Korv::eOk) t.Empty();
    return t;
}

// The abbreviation an area's name gives in brackets ("KGF" of "Konstruktions-Grundfläche
// (KGF)"), else the name.
CString abbreviation(const CString& name) {
    const int open = name.ReverseFind(L'(');
    const int close = name.ReverseFind(L')');
    return open >= 0 && close > open + 1 ? name.Mid(open + 1, close - open - 1) : name;
}

double finishingTaken(const JnDbFloorPlanAreaDwgDataNFA& e) {
    KvDbObject* object = nullptr;
    if (e.xrefHandle.isNull()) {
        if (kvdbOpenObject(object, e.roomId, KvDb::kForRead) != Korv::eOk) return 0.0;
    } else if (JnOutputDrawings::openXrefDatabase(e.xrefId, e.roomHandle, object) == nullptr) {
        return 0.0;
    }
    const ZevaDbAreaRoom* room = ZevaDbAreaRoom::cast(object);
    const double taken = room != nullptr ? room->unfinishedArea() - room->area() : 0.0;
    object->close();
    return taken;
}

// The sums of one story: per kind the categories and, last, what has no category column.
struct StorySums {
    double v[3][4] = {};
    double total(int kind) const { return v[kind][0] + v[kind][1] + v[kind][2] + v[kind][3]; }
};

} // namespace

bool JnOutputGFADIN277Template::writeDrawing(int index, IDispatch* sheet1, IDispatch* sheet2, QzArray<int>& storyRows,
                                             int& row1, int& row2) {
    const Drawing entry = m_drawings[index];
    const bool current = entry.dwgName == ZevaDbApp::getCurDwgPathAndName();
    std::vector<std::wstring> stories;
    // A drawing that cannot be read lists no stories and is refused below, where it is read for its entries.
    (void)JnDbAreaStoryManager::instance().getStories(current ? nullptr : entry.dwgName.GetString(), stories);
    // The story list names only stories that are set; entries without one go under the empty name.
    stories.emplace_back();
    std::unique_ptr<KvDbDatabase> side;
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (!current) {
        KvDbDatabase* read = nullptr;
        bool reject = false;
        if (!QelAppServices::readDrawing(entry.dwgName.GetString(), read, reject, 32) || read == nullptr) {
            delete read;
            return false;
        }
        side.reset(read);
        db = read;
    }
    double areaFactor = 1.0;
    if (QelUnit::unitMode(db) == 1) {
        const double f = QelUnit::lengthFactor(db, 2, 0, 0);
        areaFactor = f * f;
    }
    const int currentType = static_cast<int>(ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType());
    int drawingType = currentType;
    if (!current) {
        if (ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead, db)) {
            drawingType = static_cast<int>(vars->collectionType());
            vars->close();
        }
    }
    const gfa::Numbers n = gfa::numbers();
    KvDbObjectId id = entry.id;
    if (!current && db->getKvDbObjectId(id, false, entry.handle) != Korv::eOk) return false;
    ZevaDbFloorArea* area = nullptr;
    if (ZevaDbFloorArea::open(area, id, KvDb::kForRead) != Korv::eOk) return false;
    // The room entries are refreshed on a copy: the output writes nothing to the drawing.
    std::unique_ptr<ZevaDbFloorArea> copy(ZevaDbFloorArea::cast(area->clone()));
    const ZevaDbFloorArea* source = area;
    if (copy) {
        (void)copy->updateDwgDataNFA();
        source = copy.get();
    }
    JnDbAreaFloorData::FloorArea G = source->getGFA();
    JnDbAreaFloorData::FloorArea C = source->getCFA();
    const JnDbAreaFloorData::FloorAreaNFA N = source->getNFA();
    area->close();
    if (!current && drawingType != currentType) {
        G.dwgData.RemoveAll();
        C.dwgData.RemoveAll();
    }
    const bool derivedG = G.byDifference == 1, derivedC = C.byDifference == 1, derivedN = N.byDifference == 1;
    for (INT_PTR i = 0; i < G.extData.GetSize(); ++i)
        addDrawing(G.extData[i].path, G.extData[i].floorAreaHandle, KvDbObjectId());
    for (INT_PTR i = 0; i < C.extData.GetSize(); ++i)
        addDrawing(C.extData[i].path, C.extData[i].floorAreaHandle, KvDbObjectId());
    for (INT_PTR i = 0; i < N.extData.GetSize(); ++i)
        addDrawing(N.extData[i].path, N.extData[i].floorAreaHandle, KvDbObjectId());

    const CString noStory = zeva::areas::qntDbText(kTextNoStory);
    auto matches = [&noStory](const CString& entryStory, const std::wstring& story) {
        return entryStory == story.c_str() || (story.empty() && entryStory.Find(noStory) >= 0);
    };
    auto anyPlan = [&matches](const Plans& list, const std::wstring& story) {
        for (INT_PTR i = 0; i < list.GetSize(); ++i)
            if (matches(list[i].story, story)) return true;
        return false;
    };
    std::vector<std::wstring> kept;
    for (const std::wstring& story : stories) {
        bool keep = (!derivedG && anyPlan(G.dwgData, story)) || (!derivedC && anyPlan(C.dwgData, story));
        for (INT_PTR i = 0; i < N.dwgData.GetSize() && !keep; ++i)
            keep = !derivedN && N.dwgData[i].level == story.c_str();
        if (keep) kept.push_back(story);
    }
    const std::vector<INT_PTR> nOrder = insertionOrder(N.dwgData.GetSize(), [&N](INT_PTR l, INT_PTR r) {
        return QzUiUtils::stringCmp(N.dwgData[l].roomNumber, N.dwgData[r].roomNumber) < 0;
    });
    const std::vector<INT_PTR> cOrder = descendingByNumber(C.dwgData), gOrder = descendingByNumber(G.dwgData);

    const gfa::Scheme scheme{abc()};
    const wchar_t last = scheme.last1();
    // The derived row's formula names the areas by their abbreviations ("NGF = BGF - KGF"), so
    // that it prints whole in its column beside the figures.
    const CString nfaShort = abbreviation(text(abc() ? kTextNfaShort : kTextNfaShort2016));
    const CString cfaShort = abbreviation(text(kTextCfaShort)), gfaShort = abbreviation(text(kTextGfaShort));
    auto zeros = [&](int r) { gfa::writeArea(sheet1, span(L'D', r, last, r), 0.0, n); };
    // One area into its category column (when the scheme has one) and the kind's total column.
    auto place = [&](int kind, wchar_t letter, double value, int r, StorySums& sums) {
        const int category = scheme.categoryOf(letter);
        if (category >= 0) {
            const CString cell = at(gfa::Scheme::column1(scheme.index(kind, category)), r);
            gfa::writeArea(sheet1, cell, value, n);
            gfa::align(sheet1, cell, JnXl::kAlignRight);
        }
        const CString total = at(gfa::Scheme::column1(scheme.totalIndex(kind)), r);
        gfa::writeArea(sheet1, total, value, n);
        gfa::align(sheet1, total, JnXl::kAlignRight);
        // The story's sums add the rows as they are printed.
        sums.v[kind][category >= 0 ? category : 3] += gfa::shownArea(value, n);
    };

    for (const std::wstring& story : kept) {
        StorySums sums;
        const CString name = story.empty() ? text(kTextStoryUnnamed) : CString(story.c_str());
        const CString head1 = at(L'A', row1);
        Xl::putNumberFormat(sheet1, head1, L"@");
        Xl::putText(sheet1, head1, name);
        Xl::bold(sheet1, head1);
        gfa::edge(sheet1, head1, gfa::kRight, JnXl::kLineContinuous);
        gfa::align(sheet1, head1, JnXl::kAlignLeft);
        m_storyNames.Add(CString(story.c_str()));
        row1 += 1;
        const CString head2 = at(L'A', row2);
        Xl::putNumberFormat(sheet2, head2, L"@");
        Xl::putText(sheet2, head2, name);
        gfa::edge(sheet2, head2, gfa::kTop, JnXl::kLineContinuous);
        gfa::edge(sheet2, head2, gfa::kRight, JnXl::kLineContinuous);
        gfa::align(sheet2, head2, JnXl::kAlignLeft);
        row2 += 1;

        // What the rooms' finishing deductions take off their areas: it lies in the finishing
        // along the walls, so it counts as construction area and NRF + KGF stays the BGF.
        double finishing[4] = {0.0, 0.0, 0.0, 0.0};
        wchar_t finishingSector[4] = {0, 0, 0, 0};
        if (!derivedN) {
            for (INT_PTR i : nOrder) {
                const JnDbFloorPlanAreaDwgDataNFA& e = N.dwgData[i];
                if (!matches(e.level, story)) continue;
                bool toName = false, toNumber = false;
                // A room whose style cannot be read is written without its story in front, as one whose style adds
                // none.
                (void)JnDbAreaRoomManager::instance().getStoryNamingOfObject(e.roomId, toName, toNumber);
                const CString b = at(L'B', row1), c = at(L'C', row1);
                Xl::putNumberFormat(sheet1, b, L"@");
                Xl::putText(sheet1, b, toNumber ? e.level + L"-" + e.roomNumber : e.roomNumber);
                gfa::align(sheet1, b, JnXl::kAlignLeft);
                CString description = toName ? e.level + L"-" + e.description : e.description;
                description.Replace(L"|", L" ");
                Xl::putNumberFormat(sheet1, c, L"@");
                Xl::putText(sheet1, c, description);
                // A name longer than its column prints on as many lines as it needs.
                Xl::wrap(sheet1, c);
                zeros(row1);
                place(gfa::kNfa, e.sector, e.area * areaFactor, row1, sums);
                Xl::frame(sheet1, span(L'B', row1, last, row1));
                row1 += 1;
                const double taken = finishingTaken(e) * areaFactor;
                const int category = scheme.categoryOf(e.sector);
                const int k = category >= 0 ? category : 3;
                if (taken > 1e-9) finishing[k] += taken, finishingSector[k] = e.sector;
            }
        }
        if (!derivedC) {
            for (int k = 0; k < 4; ++k) {
                if (!(finishing[k] > 1e-9)) continue;
                const CString b = at(L'B', row1), c = at(L'C', row1);
                Xl::putText(sheet1, b, text(kTextCfaPrefix) + text(kTextFinishingDeduction));
                gfa::align(sheet1, b, JnXl::kAlignLeft);
                zeros(row1);
                place(gfa::kCfa, finishingSector[k], finishing[k], row1, sums);
                Xl::frame(sheet1, span(L'B', row1, last, row1));
                row1 += 1;
            }
        }
        // A computed net area is the rooms' own printed figures where they account for it, the
        // rooms of the drawing the floor area is read from; the construction rows then print what
        // the gross area leaves (see `shownStoryNet`).
        std::vector<double> printedConstruction;
        if (derivedN && !derivedC && !derivedG) {
            const auto onStory = [&](const JnDbFloorPlanAreaDwgData& e) { return matches(e.story, story); };
            printedConstruction = computedStoryConstruction(
                C.dwgData, cOrder, G.dwgData, gOrder, onStory, [](const JnDbFloorPlanAreaDwgData&) { return true; },
                true, CString(story.c_str()), drawingType, areaFactor, current ? nullptr : db, n.area, n.rounding);
        }
        auto plans = [&](const Plans& list, const std::vector<INT_PTR>& order, int kind, unsigned prefix,
                         bool signedArea, const std::vector<double>* printed) {
            std::size_t next = 0;
            for (INT_PTR i : order) {
                const JnDbFloorPlanAreaDwgData& e = list[i];
                if (!matches(e.story, story)) continue;
                const CString b = at(L'B', row1), c = at(L'C', row1);
                Xl::putText(sheet1, b, text(prefix) + e.name);
                gfa::align(sheet1, b, JnXl::kAlignLeft);
                Xl::putNumberFormat(sheet1, c, L"@");
                Xl::putText(sheet1, c, e.remark);
                Xl::wrap(sheet1, c);
                zeros(row1);
                double value = e.area * areaFactor;
                if (signedArea && e.sign == '-') value = -value;
                if (printed != nullptr && next < printed->size()) value = (*printed)[next];
                ++next;
                place(kind, e.areaClass, value, row1, sums);
                Xl::frame(sheet1, span(L'B', row1, last, row1));
                row1 += 1;
            }
        };
        if (!derivedC)
            plans(C.dwgData, cOrder, gfa::kCfa, kTextCfaPrefix, false,
                  printedConstruction.empty() ? nullptr : &printedConstruction);
        if (!derivedG) plans(G.dwgData, gOrder, gfa::kGfa, kTextGfaPrefix, true, nullptr);

        if (derivedN || derivedC || derivedG) {
            Xl::frame(sheet1, span(L'B', row1, last, row1));
            zeros(row1);
            const CString b = at(L'B', row1), c = at(L'C', row1);
            CString formula;
            auto derived = [&](int kind, double value) {
                sums.v[kind][0] = gfa::shownArea(value, n);
                sums.v[kind][1] = sums.v[kind][2] = sums.v[kind][3] = 0.0;
                gfa::writeArea(sheet1, at(gfa::Scheme::column1(scheme.index(kind, 0)), row1), value, n);
                gfa::writeArea(sheet1, at(gfa::Scheme::column1(scheme.totalIndex(kind)), row1), value, n);
            };
            if (derivedN) {
                derived(gfa::kNfa, sums.total(gfa::kGfa) - sums.total(gfa::kCfa));
                formula.Format(L"%s = %s - %s", nfaShort.GetString(), gfaShort.GetString(), cfaShort.GetString());
                Xl::putText(sheet1, b, formula);
            }
            if (derivedC) {
                derived(gfa::kCfa, sums.total(gfa::kGfa) - sums.total(gfa::kNfa));
                formula.Format(L"%s = %s - %s", cfaShort.GetString(), gfaShort.GetString(), nfaShort.GetString());
                Xl::putText(sheet1, b, formula);
                if (!cOrder.empty()) {
                    Xl::putNumberFormat(sheet1, c, L"@");
                    Xl::putText(sheet1, c, C.dwgData[cOrder.front()].remark);
                }
            }
            if (derivedG) {
                for (int k = 0; k < 4; ++k) sums.v[gfa::kGfa][k] = sums.v[gfa::kNfa][k] + sums.v[gfa::kCfa][k];
                formula.Format(L"%s = %s + %s", gfaShort.GetString(), cfaShort.GetString(), nfaShort.GetString());
                Xl::putText(sheet1, b, formula);
                if (!gOrder.empty()) {
                    Xl::putNumberFormat(sheet1, c, L"@");
                    Xl::putText(sheet1, c, G.dwgData[gOrder.front()].remark);
                }
                for (int k = 0; k < scheme.categories(); ++k)
                    gfa::writeArea(sheet1, at(gfa::Scheme::column1(scheme.index(gfa::kGfa, k)), row1),
                                   sums.v[gfa::kGfa][k], n);
                gfa::writeArea(sheet1, at(gfa::Scheme::column1(scheme.totalIndex(gfa::kGfa)), row1),
                               sums.total(gfa::kGfa), n);
            }
            row1 += 1;
        }
        m_storyDerived = derivedN || derivedC || derivedG;
        writeStoryTotals(sheet1, sheet2, CString(story.c_str()), sums.v, storyRows, row1, row2);
    }
    return true;
}

void JnOutputGFADIN277Template::writeStoryTotals(IDispatch* sheet1, IDispatch* sheet2, const CString& story,
                                                 const double sums[3][4], QzArray<int>& storyRows, int& row1,
                                                 int& row2) {
    const gfa::Numbers n = gfa::numbers();
    const gfa::Scheme scheme{abc()};
    const wchar_t last1 = scheme.last1(), last2 = scheme.last2();
    auto total = [sums](int kind) { return sums[kind][0] + sums[kind][1] + sums[kind][2] + sums[kind][3]; };
    gfa::edge(sheet1, span(L'A', row1 - 1, last1, row1 - 1), gfa::kBottom, JnXl::kLineContinuous);
    for (wchar_t column :
         {L'C', gfa::Scheme::column1(scheme.totalIndex(gfa::kNfa)), gfa::Scheme::column1(scheme.totalIndex(gfa::kCfa))})
        gfa::edge(sheet1, span(column, row1, column, row1 + 2), gfa::kRight, JnXl::kLineContinuous);
    // The values of the totals row, by value index (categories, then the kind's total).
    double values[kTotals] = {};
    for (int kind = gfa::kNfa; kind <= gfa::kGfa; ++kind) {
        for (int c = 0; c < scheme.categories(); ++c) values[scheme.index(kind, c)] = sums[kind][c];
        values[scheme.totalIndex(kind)] = total(kind);
    }
    for (int v = 0; v < scheme.values(); ++v) m_totals[v] += values[v];

    const CString label = at(L'A', row1);
    Xl::putNumberFormat(sheet1, label, L"@");
    Xl::putText(sheet1, label, (story.IsEmpty() ? text(kTextStoryUnnamed) : story) + L" " + text(kTextStoryTotals));
    Xl::bold(sheet1, label);
    row1 += 1;

    Xl::frame(sheet2, span(L'B', row2, last2, row2));
    Xl::frame(sheet2, span(L'B', row2 + 1, last2, row2 + 1));
    Xl::putNumberFormat(sheet2, span(L'B', row2 + 1, last2, row2 + 1), n.percentPattern);
    const double gross = total(gfa::kGfa);
    for (int v = 0; v < scheme.values(); ++v) {
        const bool bold = (v + 1) % scheme.group() == 0;
        const CString unit = at(gfa::Scheme::label2(v), row2), percent = at(gfa::Scheme::label2(v), row2 + 1);
        Xl::putText(sheet2, unit, text(kTextUnit));
        Xl::putText(sheet2, percent, L"%");
        gfa::edge(sheet2, unit, gfa::kLeft, JnXl::kLineNone);
        gfa::edge(sheet2, percent, gfa::kLeft, JnXl::kLineNone);
        const CString one = at(gfa::Scheme::column1(v), row1);
        const CString two = at(gfa::Scheme::value2(v), row2), share = at(gfa::Scheme::value2(v), row2 + 1);
        gfa::writeArea(sheet1, one, values[v], n);
        gfa::align(sheet1, one, JnXl::kAlignRight);
        gfa::writeArea(sheet2, two, values[v], n);
        gfa::align(sheet2, two, JnXl::kAlignRight);
        // Shares to the decimals of percentages, as every number the form writes.
        const double part = values[v] != 0.0 && gross != 0.0 ? 100.0 * values[v] / gross : 0.0;
        setExcelCellNumber(sheet2, share, part, n.length, 0);
        gfa::align(sheet2, share, JnXl::kAlignRight);
        if (bold)
            for (const CString& cell : {unit, percent}) Xl::bold(sheet2, cell);
        if (bold) {
            Xl::bold(sheet1, one);
            Xl::bold(sheet2, two);
            Xl::bold(sheet2, share);
        }
    }
    storyRows.Add(row1);
    row1 += 1;
    if (!m_storyDerived) noteMeasuredApart(sheet1, row1, values);
    row2 += 2;
    gfa::edge(sheet1, span(L'A', row1, last1, row1), gfa::kBottom, JnXl::kLineContinuous);
    row1 += 1;
}

// The three areas are measured apart, each from its own outlines, and each is rounded for
// itself: the printed net and construction areas can then miss the printed gross area by the
// rounding, which the form says under the totals rather than bend a measured figure. A story
// that derives one area from the other two adds up by its construction.
void JnOutputGFADIN277Template::noteMeasuredApart(IDispatch* sheet, int row, const double* values) const {
    const gfa::Numbers n = gfa::numbers();
    const gfa::Scheme scheme{abc()};
    const double nfa = gfa::shownArea(values[scheme.totalIndex(gfa::kNfa)], n);
    const double cfa = gfa::shownArea(values[scheme.totalIndex(gfa::kCfa)], n);
    const double gfaShown = gfa::shownArea(values[scheme.totalIndex(gfa::kGfa)], n);
    const double parts = gfa::shownArea(nfa + cfa, n);
    if (std::fabs(parts - gfaShown) <= 1e-9 * std::max(1.0, std::fabs(gfaShown))) return;
    const CString note = at(L'B', row);
    CString line;
    line.Format(text(kTextMeasuredApart).GetString(), abc() ? L"NGF" : L"NRF", shownText(nfa, n).GetString(),
                shownText(cfa, n).GetString(), shownText(parts, n).GetString(), shownText(gfaShown, n).GetString());
    Xl::putNumberFormat(sheet, note, L"@");
    Xl::putText(sheet, note, line);
    gfa::align(sheet, note, JnXl::kAlignLeft);
}
