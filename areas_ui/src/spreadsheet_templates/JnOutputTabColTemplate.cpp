/// \file The table-column output: sheet preparation, group and ungrouped sections,
/// footers and totals.
#include "ZevaAreasUi/JnOutputTabColTemplate.h"

#include <cmath>

#include "JnOutputTabColSupport.h"
#include "ZevaAreasUi/JnUiAreaEvalSort.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupManager.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelGeTol.h"

namespace tabcol {

Precisions precisions() {
    Precisions p;
    JnUiAreasDialogManager::instance().getPrecisions(p.length, p.area, p.volume, &p.rounding);
    return p;
}

} // namespace tabcol

namespace {

using tabcol::columnsOf;
using zeva::areas::text;

JnXl::Ref tabColRange(IDispatch* sheet, const CString& address) { return JnUiExcelAutomation::rangeOf(sheet, address); }

// Number format and horizontal alignment of the rows from `first` to 2000 of columns c1 to c2.
void formatColumns(IDispatch* sheet, int c1, int c2, int first, const CString& pattern, short alignment = 0) {
    JnXl::Ref range = tabColRange(sheet, JnOutputTemplate::rangeAddress(c1, first, c2, 2000));
    JnXl::put(range.get(), JnXl::disp::NumberFormat, _variant_t(pattern.GetString()));
    if (alignment != 0) JnXl::put(range.get(), JnXl::disp::HorizontalAlignment, JnXl::constant(alignment));
}

void alignCell(IDispatch* sheet, int column, int row, short alignment) {
    JnXl::Ref range = tabColRange(sheet, JnOutputTemplate::cellAddress(column, row));
    JnXl::put(range.get(), JnXl::disp::HorizontalAlignment, JnXl::constant(alignment));
}

// A free attribute's value: one that begins with "=" stays text.
CString attributeValue(const CString& value) { return value.Left(1) == L"=" ? L"'" + value : value; }

struct Factor {
    double length = 1.0;
    bool convert = false;
};
Factor unitsOf(KvDbDatabase* db) {
    Factor f;
    f.convert = QelUnit::unitMode(db) == 1;
    if (f.convert) f.length = QelUnit::lengthFactor(db, 2, 0, 0);
    return f;
}

JnOutputTabColTemplate::Totals sumOf(const QzArray<JnOutputTabColTemplate::Totals>& list) {
    JnOutputTabColTemplate::Totals sum;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        sum.perimeter += list[i].perimeter;
        sum.area += list[i].area;
        sum.weightedArea += list[i].weightedArea;
        sum.unreducedArea += list[i].unreducedArea;
    }
    return sum;
}

} // namespace

JnOutputTabColTemplate::JnOutputTabColTemplate(const CString& templatePath, CString* outputPath,
                                               const QzArray<AreaEvalData>& rooms, const QzArray<AreaEvalData>& groups)
    : JnOutputTemplate(templatePath, outputPath, rooms, groups) {}

JnOutputTabColTemplate::~JnOutputTabColTemplate() = default;

bool JnOutputTabColTemplate::isSingleCharacter(const CString& value, wchar_t character) {
    return value.GetLength() == 1 && value[0] == character;
}

void JnOutputTabColTemplate::getSheetNameIds(int& first, int& second) {
    first = tabcol::kTextFirstSheet;
    second = tabcol::kTextSecondSheet;
}

bool JnOutputTabColTemplate::isFirstSheet(IDispatch* sheet) const {
    return JnUiExcelAutomation::sheetName(sheet) == text(tabcol::kTextFirstSheet);
}

bool JnOutputTabColTemplate::isSecondSheet(IDispatch* sheet) const {
    return JnUiExcelAutomation::sheetName(sheet) == text(tabcol::kTextSecondSheet);
}

void JnOutputTabColTemplate::boldRow(IDispatch* sheet, int row) const {
    JnUiExcelAutomation::bold(sheet, rangeAddress(0, row, m_lastColumn, row));
}

void JnOutputTabColTemplate::writeText(IDispatch* sheet, int column, int row, const CString& value) {
    JnUiExcelAutomation::putText(sheet, cellAddress(column, row), value);
}

void JnOutputTabColTemplate::writeNumber(IDispatch* sheet, int column, int row, double value) {
    JnXl::Ref range = tabColRange(sheet, cellAddress(column, row));
    JnXl::put(range.get(), JnXl::disp::Value, _variant_t(value));
}

void JnOutputTabColTemplate::prepareSheet(IDispatch* sheet) {
    int markerRow = 0;
    if (!JnUiExcelAutomation::find(sheet, L"A1:A100", text(tabcol::kTextHeadMarker), markerRow)) return;
    const int first = markerRow + 1;
    // The template's sample rows below the head go.
    CString samples;
    samples.Format(L"A%d:Z100", first);
    JnXl::call(tabColRange(sheet, samples).get(), JnXl::disp::Delete);
    m_firstRow = first;
    m_lastColumn = 20;

    bool shortLayout = false;
    if (ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead)) {
        shortLayout = static_cast<int>(vars->calculationType()) == 1;
        vars->close();
    }
    if (shortLayout) {
        // Each letter counts after the previous deletion: the template's M, Q and T go.
        for (const wchar_t* cell : {L"M1", L"P1", L"R1"}) {
            JnXl::Ref entire = JnXl::object(tabColRange(sheet, cell).get(), JnXl::disp::EntireColumn);
            JnXl::call(entire.get(), JnXl::disp::Delete);
        }
        m_extraColumns = false;
        m_lastColumn = 17;
    } else {
        m_extraColumns = true;
    }

    const CString textFormat = L"@";
    formatColumns(sheet, 0, 9, first, textFormat);
    formatColumns(sheet, 11, 12, first, textFormat);
    const tabcol::Precisions p = tabcol::precisions();
    CString lengthPattern, areaPattern;
    (void)QzUiUtils::formatPattern(p.length, lengthPattern);
    (void)QzUiUtils::formatPattern(p.area, areaPattern);
    formatColumns(sheet, tabcol::kColPerimeter, tabcol::kColPerimeter, first, lengthPattern, JnXl::kAlignRight);
    if (m_extraColumns) {
        formatColumns(sheet, 13, 13, first, textFormat);
        formatColumns(sheet, 15, 16, first, textFormat);
        formatColumns(sheet, 18, 19, first, textFormat);
        formatColumns(sheet, 20, 20, first, lengthPattern, JnXl::kAlignRight);
    } else {
        formatColumns(sheet, 14, 14, first, textFormat);
        formatColumns(sheet, 16, 16, first, textFormat);
        formatColumns(sheet, 17, 17, first, lengthPattern, JnXl::kAlignRight);
    }
    if (p.rounding == 0) {
        const tabcol::Columns c = columnsOf(m_extraColumns);
        for (int value : {c.floor.value, c.weighted.value, c.unreduced.value})
            formatColumns(sheet, value, value, first, areaPattern, JnXl::kAlignRight);
    }
    formatColumns(sheet, tabcol::kColAttrValue, tabcol::kColAttrValue, first, lengthPattern, JnXl::kAlignLeft);
}

int JnOutputTabColTemplate::fillSheet(IDispatch* sheet, int& row) {
    if (m_firstRow == 0) return 0;
    int i = m_firstRow;
    collectGroups(m_writtenGroups);
    const bool first = isFirstSheet(sheet), second = isSecondSheet(sheet);
    for (INT_PTR g = 0; g < m_writtenGroups.size(); ++g) {
        const SubRoomGroup record = m_writtenGroups[g];
        KvDbObjectId groupId;
        KvDbDatabase* groupDb = databaseOf(record, groupId);
        if (groupDb == nullptr) return kSideDrawingUnreadable;
        ZevaDbRoomGroup* group = nullptr;
        const Korv::ErrorStatus opened = ZevaDbRoomGroup::open(group, groupId, KvDb::kForRead);
        if (opened != Korv::eOk) return static_cast<int>(opened);
        if (!belongsOnSheet(group, first, second)) {
            group->close();
            continue;
        }
        writeGroupHeading(sheet, group, i);
        QzArray<SubRoomGroup> sorted;
        if (!groupRoomsToWrite(group, g, sorted)) {
            group->close();
            continue;
        }
        i += 1;
        QzArray<Totals> totals;
        for (INT_PTR r = 0; r < sorted.GetSize(); ++r) {
            KvDbObjectId roomId;
            KvDbDatabase* roomDb = databaseOf(sorted[r], roomId);
            if (roomDb == nullptr) continue;
            (void)markRoomUsed(asSelected(record, sorted[r]));
            totals.Add(writeRoom(roomDb, sheet, i, roomId, group));
        }
        writeGroupFooter(groupDb, sheet, group, totals, i, false);
        group->close();
    }
    row = i;
    return 0;
}

void JnOutputTabColTemplate::fillUngroupedRooms(IDispatch* sheet, int& row) {
    QzArray<AreaEvalData> entries;
    for (INT_PTR i = 0; i < m_rooms.GetSize(); ++i) {
        if (m_roomUsed[i]) continue;
        if (!m_rooms[i].xrefName.IsEmpty() && m_rooms[i].xrefMissing) continue;
        entries.Add(m_rooms[i]);
    }
    if (entries.IsEmpty()) return;
    writeText(sheet, tabcol::kColNumber, row, text(tabcol::kTextUngrouped));
    frameRange(sheet, 0, row, m_lastColumn, row);
    boldRow(sheet, row);
    row += 1;
    QzArray<AreaEvalData> sorted;
    sortAreaEvalEntries(entries, sorted);
    KvDbDatabase* working = kvdbHostApplicationServices()->workingDatabase();
    QzArray<Totals> totals;
    for (INT_PTR i = 0; i < sorted.GetSize(); ++i) {
        const AreaEvalData& e = sorted[i];
        KvDbDatabase* db = working;
        KvDbObjectId id = e.objectId;
        if (!e.xrefName.IsEmpty()) {
            db = openSideDatabase(e.xrefName, e.handle, id);
            if (db == nullptr) continue;
        }
        totals.Add(writeRoom(db, sheet, row, id, nullptr));
    }
    writeGroupFooter(working, sheet, nullptr, totals, row, true);
}

void JnOutputTabColTemplate::writeGroupFooter(KvDbDatabase* db, IDispatch* sheet, ZevaDbRoomGroup* group,
                                              const QzArray<Totals>& totals, int& row, bool ungrouped) {
    const tabcol::Precisions p = tabcol::precisions();
    const tabcol::Columns c = columnsOf(m_extraColumns);
    const int start = row;
    boldRow(sheet, row);
    if (ungrouped) {
        writeText(sheet, tabcol::kColNumber, row, text(tabcol::kTextUngrouped));
    } else if (group != nullptr) {
        writeText(sheet, tabcol::kColNumber, row, group->roomGroupNumber().GetString());
        writeText(sheet, tabcol::kColDescription, row, group->description().GetString());
        JnUiExcelAutomation::wrap(sheet, cellAddress(tabcol::kColDescription, row));
    }
    row += 1;
    Totals sum = sumOf(totals);
    if (group != nullptr && isSecondSheet(sheet)) {
        const Factor f = unitsOf(db);
        const double squared = f.convert ? f.length * f.length : 1.0;
        const double groupArea = group->area() * squared, groupLiving = group->livingArea() * squared;
        // The reductions are printed as the rest to the group's areas; the totals add the two
        // printed figures above them.
        const auto shown = [&](double value) { return shownCellNumber(value, p.area, p.rounding); };
        sum.area = shown(sum.area);
        sum.weightedArea = shown(sum.weightedArea);
        const double areaReduction = shown(groupArea - sum.area),
                     livingReduction = shown(groupLiving - sum.weightedArea);
        frameRange(sheet, tabcol::kColEntry, row, c.last, row + 1);
        CString percent;
        (void)QzUiUtils::round(p.length, group->globalReduction(), percent, true);
        // The group's reduction is taken of its rooms' main areas, not of their sub-areas.
        const CString reduction =
            text(tabcol::kTextReduction) + L" " + percent + L"% " + text(tabcol::kTextOfMainAreas);
        writeText(sheet, c.floor.label, row, text(tabcol::kTextSubtotal));
        setExcelCellNumber(sheet, cellAddress(c.floor.value, row), sum.area, p.area, p.rounding);
        writeText(sheet, c.floor.label, row + 1, reduction);
        setExcelCellNumber(sheet, cellAddress(c.floor.value, row + 1), areaReduction, p.area, p.rounding);
        writeText(sheet, c.weighted.label, row, text(tabcol::kTextSubtotal));
        setExcelCellNumber(sheet, cellAddress(c.weighted.value, row), sum.weightedArea, p.area, p.rounding);
        writeText(sheet, c.weighted.label, row + 1, reduction);
        setExcelCellNumber(sheet, cellAddress(c.weighted.value, row + 1), livingReduction, p.area, p.rounding);
        sum.area += areaReduction;
        sum.weightedArea += livingReduction;
        m_secondSheetArea += sum.area;
        m_secondSheetLivingArea += sum.weightedArea;
        row += 2;
    }
    if (group != nullptr) {
        JnDbAreaRoomGroupManager::FreeAttrs attributes;
        // A style that cannot be read adds none of its attributes; the group's own are written all the same.
        (void)JnDbAreaRoomGroupManager::instance().getGroupFreeAttributes(group, attributes);
        for (INT_PTR a = 0; a < attributes.GetSize(); ++a, ++row) {
            writeText(sheet, tabcol::kColAttrName, row, attributes[a].name.GetString());
            writeText(sheet, tabcol::kColAttrValue, row, attributeValue(attributes[a].value.GetString()));
        }
    }
    writeTotalsRow(sheet, row, sum.perimeter, sum.area, sum.weightedArea, sum.unreducedArea);
    frameRange(sheet, 0, start, m_lastColumn, row);
}

void JnOutputTabColTemplate::writeTotalsRow(IDispatch* sheet, int& row, double perimeter, double area,
                                            double weightedArea, double unreducedArea) {
    int collection = 2; // without settings the 2016 labels
    if (ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead)) {
        collection = static_cast<int>(vars->collectionType());
        vars->close();
    }
    const tabcol::Precisions p = tabcol::precisions();
    const tabcol::Columns c = columnsOf(m_extraColumns);
    boldRow(sheet, row);
    writeText(sheet, tabcol::kColDivision, row, text(tabcol::kTextTotal));
    alignCell(sheet, tabcol::kColDivision, row, JnXl::kAlignLeft);
    writeNumber(sheet, tabcol::kColPerimeter, row, perimeter);
    const struct {
        tabcol::Block block;
        unsigned label;
        double value;
    } blocks[] = {
        {c.floor, collection == 2 ? tabcol::kTextFloorArea2016 : tabcol::kTextFloorArea, area},
        {c.weighted, tabcol::kTextWeighted, weightedArea},
        {c.unreduced, tabcol::kTextUnreduced, unreducedArea},
    };
    for (const auto& b : blocks) {
        writeText(sheet, b.block.label, row, text(b.label));
        alignCell(sheet, b.block.label, row, JnXl::kAlignLeft);
        setExcelCellNumber(sheet, cellAddress(b.block.value, row), b.value, p.area, p.rounding);
    }
    row += 1;
}

void JnOutputTabColTemplate::writeTotals(IDispatch* sheet, int& row) {
    const int start = row;
    boldRow(sheet, row);
    writeText(sheet, tabcol::kColNumber, row, text(tabcol::kTextSheetTotal));
    row += 1;
    const bool first = isFirstSheet(sheet);
    Totals sum = sumOf(first ? m_firstSheetTotals : m_secondSheetTotals);
    if (isSecondSheet(sheet)) {
        sum.weightedArea = m_secondSheetLivingArea;
        sum.area = m_secondSheetArea;
    }
    writeTotalsRow(sheet, row, sum.perimeter, sum.area, sum.weightedArea, sum.unreducedArea);
    frameRange(sheet, 0, start, m_lastColumn, row);
}
