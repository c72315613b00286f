/// \file The room blocks of the table-column output: header values, one row per
/// dissection shape (or per entry in the short layout), proportional reduction
/// rows and the room's total row.
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "JnOutputRoomEntries.h"
#include "JnOutputTabColSupport.h"
#include "ZevaAreasUi/JnOutputTabColTemplate.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/JnDbAreaDissection.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "qelbase/QelGeTol.h"
#include "qelprofile/QelGeProfile.h"

namespace {

using zeva::areas::text;

CString positionText(int number) {
    CString s;
    s.Format(L"%d", number);
    return s + L".";
}

CString storyPrefixed(bool add, const std::wstring& level, const CString& value) {
    return add ? CString(level.c_str()) + L"-" + value : value;
}

} // namespace

JnOutputTabColTemplate::Totals JnOutputTabColTemplate::writeRoom(KvDbDatabase* db, IDispatch* sheet, int& row,
                                                                 const KvDbObjectId& roomId, ZevaDbRoomGroup* group) {
    const int collection = static_cast<int>(ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType());
    const bool convert = QelUnit::unitMode(db) == 1;
    const double factor = convert ? QelUnit::lengthFactor(db, 2, 0, 0) : 1.0;
    bool toName = false, toNumber = false;
    // A room whose style cannot be read is written without its story in front, as one whose style adds none.
    (void)JnDbAreaRoomManager::instance().getStoryNamingOfObject(roomId, toName, toNumber);
    Totals result;
    ZevaDbAreaRoom* room = nullptr;
    if (ZevaDbAreaRoom::open(room, roomId, KvDb::kForRead) != Korv::eOk) return result;
    const int first = row;
    using namespace tabcol;
    writeText(sheet, kColNumber, first, storyPrefixed(toNumber, room->level(), room->roomNumber().GetString()));
    CString description = storyPrefixed(toName, room->level(), room->description().GetString());
    description.Replace(L"|", L" ");
    writeText(sheet, kColDescription, first, description);
    // A name longer than its column prints on as many lines as it needs.
    JnUiExcelAutomation::wrap(sheet, cellAddress(kColDescription, first));
    writeText(sheet, kColFloorFinish, first, room->floorFinish().GetString());
    writeText(sheet, kColLevelLabel, first, text(kTextTluf));
    writeText(sheet, kColLevel, first, room->tluf().GetString());
    writeText(sheet, kColLevelLabel, first + 1, text(kTextTlff));
    writeText(sheet, kColLevel, first + 1, room->tlff().GetString());
    QzArray<JnDbAreaRoomData::FreeAttr> attributes;
    // A style that cannot be read adds none of its attributes; the room's own are written all the same.
    (void)JnDbAreaRoomManager::instance().getRoomFreeAttributes(room, attributes);
    for (INT_PTR a = 0; a < attributes.GetSize(); ++a) {
        const int r = first + static_cast<int>(a);
        writeText(sheet, kColAttrName, r, attributes[a].name.GetString());
        const CString value = attributes[a].value.GetString();
        writeText(sheet, kColAttrValue, r, value.Left(1) == L"=" ? L"'" + value : value);
    }
    const int attributeEnd = first + static_cast<int>(attributes.GetSize());
    writeText(sheet, kColRoomType, first, room->roomType().GetString());
    writeText(sheet, kColUsage, first, room->usageType().GetString());
    if (collection == 2) {
        writeText(sheet, kColDivision, first, room->detailedUsage().GetString());
    } else {
        writeText(sheet, kColDivision, first, room->NFADivision().GetString());
        writeText(sheet, kColDivision, first + 1, room->detailedUsage().GetString());
    }
    // The cell holds the perimeter as it prints (the outline's length far from the origin carries
    // the coordinates' noise), and the sums add what is printed, as the area XML states them.
    const double perimeter = shownCellNumber(room->perimeter() * factor, precisions().length, 0);
    writeNumber(sheet, kColPerimeter, first, perimeter);
    try {
        result = writeRoomAreaRows(db, sheet, room, row, group);
    } catch (...) {
        room->close();
        throw;
    }
    result.perimeter = perimeter;
    room->close();
    (isFirstSheet(sheet) ? m_firstSheetTotals : m_secondSheetTotals).Add(result);
    row = std::max(row, attributeEnd);
    const int last = row - 1;
    for (const auto& span : {std::pair<int, int>{kColNumber, kColNumber},
                             {kColDescription, kColDescription},
                             {kColFloorFinish, kColFloorFinish},
                             {kColLevelLabel, kColLevel},
                             {kColAttrName, kColAttrValue},
                             {kColRoomType, kColRoomType},
                             {kColUsage, kColUsage},
                             {kColDivision, kColDivision},
                             {kColPerimeter, kColPerimeter}})
        frameRange(sheet, span.first, first, span.second, last);
    return result;
}

JnOutputTabColTemplate::Totals JnOutputTabColTemplate::writeRoomAreaRows(KvDbDatabase* db, IDispatch* sheet,
                                                                         ZevaDbAreaRoom* room, int& row,
                                                                         ZevaDbRoomGroup* group) {
    const tabcol::Precisions p = tabcol::precisions();
    const bool convert = QelUnit::unitMode(db) == 1;
    const double length = convert ? QelUnit::lengthFactor(db, 2, 0, 0) : 1.0;
    const double squared = length * length;
    const tabcol::Columns c = tabcol::columnsOf(m_extraColumns);

    const double groupReduction = group != nullptr && group->isGlobalReduction() ? group->globalReduction() : 0.0;
    const bool fixedMode = room->isFixedReduction() && groupReduction == 0.0;
    QzArray<JnOutputRooms::Entry> entries = JnOutputRooms::entriesOf(*room, fixedMode);
    QzArray<JnOutputRooms::Entry> unreduced;
    if (fixedMode) unreduced = JnOutputRooms::entriesOf(*room);
    JnOutputRooms::Filter filter;
    filter.considerRefurbish = m_considerRefurbish;
    filter.ignoreDemolished = m_ignoreDemolished;
    filter.neglectBelow = m_neglectBelow;
    filter.negligibleArea = m_negligibleArea;

    int position = 1, shapeNumber = 1;
    double floorSum = 0.0, weightedSum = 0.0, unreducedSum = 0.0;
    auto number = [&](double value, int column, int r) {
        setExcelCellNumber(sheet, cellAddress(column, r), value, p.area, p.rounding);
    };
    // Each column's area cells, by entry: rounded in steps they are printed again afterwards
    // so that they add up as every other file states the room (`shownSteppedRoomParts`).
    struct Written {
        int column, row;
        double value;
        INT_PTR entry;
    };
    std::vector<Written> floorCells, weightedCells, unreducedCells;
    auto stated = [&](std::vector<Written>& cells, double value, int column, int r, INT_PTR entry) {
        number(value, column, r);
        cells.push_back({column, r, value, entry});
    };
    // The room's sums add its rows as they are printed.
    auto shown = [&](double value) { return shownCellNumber(value, p.area, p.rounding); };
    for (INT_PTR k = 0; k < entries.GetSize(); ++k) {
        JnOutputRooms::Entry& e = entries[k];
        if (JnOutputRooms::isDropped(e, k, *room, squared, filter)) continue;
        const double factor = JnOutputRooms::shareOf(e, k);
        const int entryFirst = row;
        writeText(sheet, tabcol::kColEntry, entryFirst, JnOutputRooms::entryName(e, *room, fixedMode));
        const bool noArea = e.noArea();

        if (m_extraColumns) {
            for (int r = 0; r < e.dissection.numRings(); ++r, ++row, ++position) {
                QelGeRing ring(*e.dissection.ringAt(r));
                if (noArea) JnDbAreaDissection::clearShapeRing(ring);
                CString formula;
                double v = 0.0;
                // False when the ring is no figure or a circle segment of radius 0: the formula stays as the outputs
                // show it.
                (void)JnDbAreaDissection::getShapeFormula(db, ring, formula, v);
                const CString sign = JnOutputRooms::signText(e.sign, v);
                const CString plain = sign + L" " + formula;
                CString weightedText = plain;
                double weighted = v;
                if (factor != 1.0) {
                    CString factorText;
                    (void)QzDbUtils::round(p.length, factor, factorText, true);
                    weightedText = sign + factorText + L" * (" + formula + L")";
                    weighted = v * factor;
                }
                writeText(sheet, c.weighted.number, row, positionText(position));
                writeText(sheet, c.weighted.label, row, weightedText);
                stated(weightedCells, weighted, c.weighted.value, row, k);
                frameRange(sheet, c.weighted.number, row, c.weighted.label, row);
                frameRange(sheet, c.weighted.value, row, c.weighted.value, row);
                weightedSum += shown(weighted);
                if (e.factor == 100 || isSingleCharacter(sign, L'+') || k == 0) {
                    for (const tabcol::Block* b : {fixedMode ? nullptr : &c.unreduced, &c.floor}) {
                        if (b == nullptr) continue;
                        writeText(sheet, b->number, row, positionText(position));
                        writeText(sheet, b->label, row, plain);
                        stated(b == &c.floor ? floorCells : unreducedCells, v, b->value, row, k);
                        frameRange(sheet, b->number, row, b->label, row);
                        frameRange(sheet, b->value, row, b->value, row);
                    }
                    if (!fixedMode) unreducedSum += shown(v);
                    floorSum += shown(v);
                } else {
                    frameRange(sheet, c.unreduced.number, row, c.unreduced.value, row);
                }
            }
            if (fixedMode) {
                const JnOutputRooms::Entry& u = unreduced[k];
                int r2 = entryFirst;
                for (int r = 0; r < u.dissection.numRings(); ++r, ++r2, ++shapeNumber) {
                    CString formula;
                    double v = 0.0;
                    // False when the ring is no figure or a circle segment of radius 0: the formula stays as the
                    // outputs show it.
                    (void)JnDbAreaDissection::getShapeFormula(db, *u.dissection.ringAt(r), formula, v);
                    const CString sign = JnOutputRooms::signText(e.sign, v);
                    if (e.factor != 100 && !isSingleCharacter(sign, L'+') && k > 0) {
                        frameRange(sheet, c.unreduced.number, r2, c.unreduced.value, r2);
                        continue;
                    }
                    writeText(sheet, c.unreduced.number, r2, positionText(shapeNumber));
                    writeText(sheet, c.unreduced.label, r2, sign + L" " + formula);
                    stated(unreducedCells, v, c.unreduced.value, r2, k);
                    frameRange(sheet, c.unreduced.number, r2, c.unreduced.label, r2);
                    frameRange(sheet, c.unreduced.value, r2, c.unreduced.value, r2);
                    unreducedSum += shown(v);
                }
                row = std::max(row, r2);
            }
        } else {
            double entryArea = JnOutputRooms::firstRingArea(e.contour) * (convert ? squared : 1.0);
            if (e.sign == '-') entryArea = -entryArea;
            double floor = entryArea, weighted = entryArea, unreducedValue = entryArea;
            if (noArea) floor = weighted = entryArea = 0.0;
            const bool counts = e.factor == 100 || e.sign == '+' || k == 0;
            if (counts) {
                stated(floorCells, floor, c.floor.value, row, k);
                setCellBorders(sheet, c.floor.value, row);
                setCellBorders(sheet, c.floor.label, row);
                floorSum += shown(floor);
            }
            const double w = e.factor / 100.0;
            if (w != 0.0) weighted = entryArea * w;
            else if (e.sign == '+') weighted = 0.0;
            stated(weightedCells, weighted, c.weighted.value, row, k);
            setCellBorders(sheet, c.weighted.value, row);
            setCellBorders(sheet, c.weighted.label, row);
            weightedSum += shown(weighted);
            if (!counts) {
                frameRange(sheet, c.unreduced.label, row, c.unreduced.value, row);
            } else {
                if (fixedMode) {
                    unreducedValue = JnOutputRooms::firstRingArea(unreduced[k].contour) * (convert ? squared : 1.0);
                    if (e.sign == '-') unreducedValue = -unreducedValue;
                }
                stated(unreducedCells, unreducedValue, c.unreduced.value, row, k);
                frameRange(sheet, c.unreduced.label, row, c.unreduced.value, row);
                frameRange(sheet, c.unreduced.value, row, c.unreduced.value, row);
                unreducedSum += shown(unreducedValue);
            }
            row += 1;
        }
        frameRange(sheet, tabcol::kColEntry, entryFirst, tabcol::kColEntry, row - 1);
    }

    if (p.rounding > 0) {
        // Rounded in steps: each column's entries add up to the room's figure rounded once, each
        // entry's shapes to the entry's figure, and the sums are those figures.
        const auto restate = [&](const std::vector<Written>& cells, double& sum) {
            std::vector<double> entrySums;
            std::vector<std::vector<double>> shapes;
            std::vector<std::pair<std::size_t, std::size_t>> at;
            for (std::size_t i = 0; i < cells.size(); ++i) {
                if (i == 0 || cells[i].entry != cells[i - 1].entry) {
                    entrySums.push_back(0.0);
                    shapes.emplace_back();
                }
                entrySums.back() += cells[i].value;
                shapes.back().push_back(cells[i].value);
                at.emplace_back(shapes.size() - 1, shapes.back().size() - 1);
            }
            const ShownRoomParts shown = shownSteppedRoomParts(entrySums, shapes, p.area, p.rounding);
            sum = 0.0;
            for (std::size_t i = 0; i < cells.size(); ++i) {
                const double v = shown.shapes[at[i].first][at[i].second];
                number(v, cells[i].column, cells[i].row);
                sum += v;
            }
        };
        restate(floorCells, floorSum);
        restate(weightedCells, weightedSum);
        restate(unreducedCells, unreducedSum);
    }

    // A proportional reduction, shown on the first sheet as a subtotal and the difference.
    double floorTotal = floorSum, weightedTotal = weightedSum;
    if (!room->isFixedReduction() && std::fabs(room->propReduction()) > 1e-6) {
        const double base = entries[0].contour.area() * (convert ? squared : 1.0);
        double livingReduction = base * (entries[0].factor / 100.0) * room->propReduction() / -100.0;
        double areaReduction = base * room->propReduction() / -100.0;
        if (isFirstSheet(sheet) && (std::fabs(livingReduction) > 1e-5 || std::fabs(areaReduction) > 1e-5)) {
            // The room keeps its areas in drawing units, the sums are converted.
            livingReduction = shown(room->livingArea() * squared - weightedSum);
            areaReduction = shown(room->area() * squared - floorSum);
            if (p.rounding > 0) {
                // In steps the reduction is what the room's reduced figure, rounded once as its
                // stamp rounds it, leaves of the rows (a difference below zero rounded on its own
                // would take off 0.50 where the stamp takes 0.75).
                livingReduction = shown(room->livingArea() * squared) - weightedSum;
                areaReduction = shown(room->area() * squared) - floorSum;
            }
            CString percent;
            (void)QzUiUtils::round(p.length, room->propReduction(), percent, true);
            const CString reduction =
                text(tabcol::kTextReduction) + L" " + percent + L"% " + text(tabcol::kTextOfMainArea);
            const bool living = std::fabs(livingReduction) > 1e-5, area = std::fabs(areaReduction) > 1e-5;
            // Standard: weighted P–R, floor L–O, unreduced S–U; short: O–P, L–N, Q–R.
            const int weightedFrom = m_extraColumns ? c.weighted.number : c.weighted.label;
            const int floorTo = c.floor.value;
            if (living) {
                frameRange(sheet, weightedFrom, row, c.weighted.value, row + 1);
                writeText(sheet, c.weighted.label, row, text(tabcol::kTextSubtotal));
                number(weightedSum, c.weighted.value, row);
                writeText(sheet, c.weighted.label, row + 1, reduction);
                number(livingReduction, c.weighted.value, row + 1);
            } else if (!m_extraColumns) {
                frameRange(sheet, weightedFrom, row, c.weighted.value, row + 1);
            }
            if (area || !m_extraColumns) {
                frameRange(sheet, tabcol::kColEntry, row, floorTo, row + 1);
                frameRange(sheet, tabcol::kColEntry, row, tabcol::kColEntry, row + 1);
            }
            if (area) {
                writeText(sheet, c.floor.label, row, text(tabcol::kTextSubtotal));
                number(floorSum, c.floor.value, row);
                writeText(sheet, c.floor.label, row + 1, reduction);
                number(areaReduction, c.floor.value, row + 1);
            }
            frameRange(sheet, m_extraColumns ? c.unreduced.number : c.unreduced.label, row, c.unreduced.value, row + 1);
            if (living || area) row += 2;
            floorTotal = floorSum + areaReduction;
            weightedTotal = weightedSum + livingReduction;
        }
    }

    frameRange(sheet, tabcol::kColEntry, row, m_lastColumn, row);
    JnUiExcelAutomation::bold(sheet, rangeAddress(tabcol::kColEntry, row, m_lastColumn, row));
    const CString label = text(tabcol::kTextRoomTotal);
    const double values[] = {floorTotal, weightedTotal, unreducedSum};
    const tabcol::Block* blocks[] = {&c.floor, &c.weighted, &c.unreduced};
    for (int b = 0; b < 3; ++b) {
        writeText(sheet, blocks[b]->label, row, label);
        number(values[b], blocks[b]->value, row);
    }
    row += 1;
    Totals result;
    result.area = floorTotal;
    result.weightedArea = weightedTotal;
    result.unreducedArea = unreducedSum;
    return result;
}
