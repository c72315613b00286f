/// \file The II. BV template output: sheet preparation, group sections, the rooms
/// without a group, footers, totals per room type, sketches and room area blocks.
#include "ZevaAreasUi/JnOutput2BVTemplate.h"

#include <cmath>
#include <vector>

#include "JnOutputRoomEntries.h"
#include "ZevaAreasUi/JnUiAreaEvalSort.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/JnDbAreaDissection.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "mfcx/CWnd.h"
#include "qelbase/QelGeTol.h"

namespace {

using zeva::areas::text;
using Xl = JnUiExcelAutomation;

constexpr unsigned kText2BVFirstSheet = 8001;
constexpr unsigned kText2BVSecondSheet = 8002;
constexpr unsigned kText2BVHeadMarker = 8005;
constexpr unsigned kText2BVRoomTotal = 8011;
constexpr unsigned kText2BVSubtotal = 8014;
constexpr unsigned kText2BVReduction = 8015;
constexpr unsigned kText2BVTotal = 8016;
constexpr unsigned kText2BVRooms = 8024;
constexpr unsigned kText2BVSheetTotal = 8025;
constexpr unsigned kText2BVUngrouped = 8026;
constexpr unsigned kText2BVAreaUnit = 1859;
constexpr int kSketchColumn = 6;

struct Precisions2BV {
    double length = 2.0, area = 2.0, volume = 2.0;
    short rounding = 0;
};
Precisions2BV precisions2BV() {
    Precisions2BV p;
    JnUiAreasDialogManager::instance().getPrecisions(p.length, p.area, p.volume, &p.rounding);
    return p;
}

// The square of the drawing's length factor when its areas are converted, else 1.
double areaFactorOf(KvDbDatabase* db) {
    if (QelUnit::unitMode(db) != 1) return 1.0;
    const double f = QelUnit::lengthFactor(db, 2, 0, 0);
    return f * f;
}

CString cell2BV(int column, int row) { return JnOutputTemplate::cellAddress(column, row); }

} // namespace

JnOutput2BVTemplate::JnOutput2BVTemplate(const CString& templatePath, CString* outputPath,
                                         const QzArray<AreaEvalData>& rooms, const QzArray<AreaEvalData>& groups,
                                         CWnd* evalSheet)
    : JnOutputTemplate(templatePath, outputPath, rooms, groups), m_evalSheet(evalSheet) {
    // The living-area forms tried before found no application either and said nothing.
    m_reportMissingApplication = false;
}

JnOutput2BVTemplate::~JnOutput2BVTemplate() = default;

void JnOutput2BVTemplate::getSheetNameIds(int& first, int& second) {
    first = kText2BVFirstSheet;
    second = kText2BVSecondSheet;
}

bool JnOutput2BVTemplate::onFirstSheet(IDispatch* sheet) const {
    return Xl::sheetName(sheet) == text(kText2BVFirstSheet);
}

bool JnOutput2BVTemplate::onSecondSheet(IDispatch* sheet) const {
    return Xl::sheetName(sheet) == text(kText2BVSecondSheet);
}

void JnOutput2BVTemplate::addRoomTypeTotal(QzArray<RoomTypeTotal>& list, const RoomTypeTotal& record) {
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        if (list[i].roomType == record.roomType) {
            list[i].count += 1;
            list[i].area += record.area;
            return;
        }
    }
    RoomTypeTotal added = record;
    added.count = 1;
    list.Add(added);
}

void JnOutput2BVTemplate::prepareSheet(IDispatch* sheet) {
    int marker = 0;
    if (!Xl::find(sheet, L"A1:A100", text(kText2BVHeadMarker), marker)) return;
    m_firstRow = marker + 1;
    CString samples;
    samples.Format(L"A%d:Z200", m_firstRow);
    JnXl::call(Xl::rangeOf(sheet, samples).get(), JnXl::disp::Delete);
    m_lastColumn = 10;
    m_sketchColumn = false;
    bool sketch = false, shortLayout = false;
    if (ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead)) {
        sketch = vars->includeSketch();
        shortLayout = static_cast<int>(vars->calculationType()) == 1;
        vars->close();
    }
    auto deleteColumns = [sheet](const CString& address) {
        const JnXl::Ref columns = JnXl::object(Xl::rangeOf(sheet, address).get(), JnXl::disp::EntireColumn);
        JnXl::call(columns.get(), JnXl::disp::Delete);
    };
    if (sketch) {
        m_sketchColumn = true;
        JnXl::put(Xl::rangeOf(sheet, L"G1").get(), JnXl::disp::ColumnWidth, _variant_t(18.2));
    } else {
        deleteColumns(L"G1:G1");
        m_lastColumn = 9;
    }
    int x = 0;
    if (shortLayout) {
        deleteColumns(rangeAddress(m_lastColumn - 2, 1, m_lastColumn - 1, 1));
        m_extraColumns = false;
        m_lastColumn -= 2;
    } else {
        m_extraColumns = true;
        x = 1;
    }
    Xl::putNumberFormat(sheet, rangeAddress(0, m_firstRow, 6 + sketchOffset() + x, 2000), L"@");
    const Precisions2BV p = precisions2BV();
    Xl::alignRight(sheet, rangeAddress(m_lastColumn, m_firstRow, m_lastColumn, 2000));
    if (p.rounding == 0) {
        CString pattern;
        (void)QzUiUtils::formatPattern(p.area, pattern);
        Xl::putNumberFormat(sheet, rangeAddress(3, m_firstRow, 3, 2000), pattern);
        Xl::putNumberFormat(sheet, rangeAddress(m_lastColumn, m_firstRow, m_lastColumn, 2000), pattern);
    }
}

double JnOutput2BVTemplate::writeTypeLines(IDispatch* sheet, const QzArray<RoomTypeTotal>& totals, int& row) {
    const Precisions2BV p = precisions2BV();
    double sum = 0.0;
    for (INT_PTR i = 0; i < totals.GetSize(); ++i, ++row) {
        Xl::putText(sheet, cell2BV(2, row), totals[i].roomType);
        Xl::alignRight(sheet, cell2BV(3, row));
        setExcelCellNumber(sheet, cell2BV(3, row), totals[i].area, p.area, p.rounding);
        Xl::putText(sheet, cell2BV(4, row), text(kText2BVAreaUnit));
        CString count;
        count.Format(L"(%d ", static_cast<int>(totals[i].count));
        Xl::putText(sheet, cell2BV(5, row), count + text(kText2BVRooms) + L")");
        // Each sum adds its lines as they are printed.
        sum += shownCellNumber(totals[i].area, p.area, p.rounding);
    }
    return sum;
}

void JnOutput2BVTemplate::writeRoomTypeTotals(IDispatch* sheet, int& row) {
    const Precisions2BV p = precisions2BV();
    const int first = row;
    Xl::bold(sheet, rangeAddress(0, row, m_lastColumn, row));
    Xl::putText(sheet, cell2BV(0, row), text(kText2BVSheetTotal));
    const QzArray<RoomTypeTotal> totals(onFirstSheet(sheet) ? m_firstSheetTotals : m_secondSheetTotals);
    row += 1;
    double sum = writeTypeLines(sheet, totals, row);
    JnXl::put(Xl::rangeOf(sheet, cell2BV(m_lastColumn - 1, row)).get(), JnXl::disp::HorizontalAlignment,
              JnXl::constant(JnXl::kAlignLeft));
    Xl::putText(sheet, cell2BV(m_lastColumn - 1, row), text(kText2BVTotal));
    // The second sheet's total is that of the groups after their reductions.
    if (onSecondSheet(sheet)) sum = m_secondSheetLivingArea;
    setExcelCellNumber(sheet, cell2BV(m_lastColumn, row), sum, p.area, p.rounding);
    Xl::bold(sheet, rangeAddress(0, row, m_lastColumn, row));
    frameRange(sheet, 0, first, m_lastColumn, row);
}

int JnOutput2BVTemplate::writeGroups(IDispatch* sheet, int& row) {
    if (m_firstRow == 0) return 0;
    collectGroups(m_writtenGroups);
    int r = m_firstRow;
    const bool first = onFirstSheet(sheet), second = onSecondSheet(sheet);
    for (INT_PTR g = 0; g < m_writtenGroups.size(); ++g) {
        const SubRoomGroup record = m_writtenGroups[g];
        KvDbObjectId groupId;
        KvDbDatabase* groupDb = databaseOf(record, groupId);
        if (groupDb == nullptr) continue;
        ZevaDbRoomGroup* group = nullptr;
        // A group that no longer opens is left out like a missing drawing; the
        // sections after it are still written.
        if (ZevaDbRoomGroup::open(group, groupId, KvDb::kForRead) != Korv::eOk) continue;
        if (!belongsOnSheet(group, first, second)) {
            group->close();
            continue;
        }
        writeGroupHeading(sheet, group, r);
        QzArray<SubRoomGroup> sorted;
        if (!groupRoomsToWrite(group, g, sorted)) {
            group->close();
            continue;
        }
        r += 1;
        QzArray<RoomTypeTotal> section;
        for (INT_PTR i = 0; i < sorted.GetSize(); ++i) {
            KvDbObjectId roomId;
            KvDbDatabase* roomDb = databaseOf(sorted[i], roomId);
            if (roomDb == nullptr) continue;
            const SubRoomGroup placed = asSelected(record, sorted[i]);
            (void)writeRoomRows(roomDb, sheet, roomId, r, group, section, &placed);
        }
        writeGroupFooter(groupDb, sheet, group, section, r, false);
        group->close();
    }
    row = r;
    return 0;
}

void JnOutput2BVTemplate::writeUngroupedRooms(IDispatch* sheet, int& row) {
    QzArray<AreaEvalData> entries;
    for (INT_PTR i = 0; i < m_rooms.GetSize(); ++i)
        if (!m_roomUsed[i] && (m_rooms[i].xrefName.IsEmpty() || !m_rooms[i].xrefMissing)) entries.Add(m_rooms[i]);
    if (entries.IsEmpty()) return;
    Xl::putText(sheet, cell2BV(0, row), text(kText2BVUngrouped));
    frameRange(sheet, 0, row, m_lastColumn, row);
    Xl::bold(sheet, rangeAddress(0, row, m_lastColumn, row));
    row += 1;
    QzArray<AreaEvalData> sorted;
    sortAreaEvalEntries(entries, sorted);
    KvDbDatabase* working = kvdbHostApplicationServices()->workingDatabase();
    QzArray<RoomTypeTotal> section;
    for (INT_PTR i = 0; i < sorted.GetSize(); ++i) {
        const AreaEvalData& e = sorted[i];
        KvDbDatabase* db = working;
        KvDbObjectId id = e.objectId;
        if (!e.xrefName.IsEmpty()) {
            db = openSideDatabase(e.xrefName, e.handle, id);
        } else if (!e.xrefId.isNull()) {
            // A room of an attached reference is read from the reference's file.
            KvDbObject* object = nullptr;
            KvDbDatabase* refDb = openXrefDatabase(e.xrefId, e.handle, object);
            if (object != nullptr) object->close();
            db = refDb != nullptr ? openSideDatabase(JnOutputDrawings::attachedPathOf(refDb), e.handle, id) : nullptr;
        }
        if (db == nullptr) continue;
        (void)writeRoomRows(db, sheet, id, row, nullptr, section, nullptr);
    }
    writeGroupFooter(working, sheet, nullptr, section, row, true);
}

bool JnOutput2BVTemplate::writeRoomRows(KvDbDatabase* db, IDispatch* sheet, const KvDbObjectId& roomId, int& row,
                                        ZevaDbRoomGroup* group, QzArray<RoomTypeTotal>& section,
                                        const SubRoomGroup* placed) {
    bool toName = false, toNumber = false;
    // A room whose style cannot be read is written without its story in front, as one whose style adds none.
    (void)JnDbAreaRoomManager::instance().getStoryNamingOfObject(roomId, toName, toNumber);
    ZevaDbAreaRoom* room = nullptr;
    if (ZevaDbAreaRoom::open(room, roomId, KvDb::kForRead) != Korv::eOk) return false;
    RoomTypeTotal record;
    const int first = row;
    try {
        if (placed != nullptr) (void)markRoomUsed(*placed);
        const CString level = room->level().c_str();
        CString number = room->roomNumber().GetString();
        if (toNumber) number = level + L"-" + number;
        CString description = room->description().GetString();
        if (toName) description = level + L"-" + description;
        description.Replace(L"|", L" ");
        Xl::putText(sheet, cell2BV(0, row), number);
        Xl::putText(sheet, cell2BV(1, row), description);
        // A name longer than its column prints on as many lines as it needs.
        Xl::wrap(sheet, cell2BV(1, row));
        Xl::putText(sheet, cell2BV(2, row), room->roomType().GetString());
        record.roomType = room->roomType().GetString();
        record.area = writeRoomAreas(db, sheet, room, row, group);
        if (m_sketchColumn) {
            const double picture = insertRoomSketch(sheet, roomId, number, L'G', first, group);
            // The rows' own heights summed: one height for rows of different heights is not defined.
            const double block = static_cast<double>(
                JnXl::get(Xl::rangeOf(sheet, rangeAddress(kSketchColumn, first, kSketchColumn, row - 1)).get(),
                          JnXl::disp::Height));
            if (picture > block) {
                const double extra = picture - block + (group != nullptr ? 2.0 : 5.0);
                JnXl::put(Xl::rangeOf(sheet, cell2BV(0, row)).get(), JnXl::disp::RowHeight, _variant_t(extra));
                frameRange(sheet, nameColumn(), row, m_lastColumn, row);
                row += 1;
            }
            frameRange(sheet, kSketchColumn, first, kSketchColumn, row - 1);
        }
    } catch (...) {
        room->close();
        throw;
    }
    room->close();
    addRoomTypeTotal(section, record);
    addRoomTypeTotal(onFirstSheet(sheet) ? m_firstSheetTotals : m_secondSheetTotals, record);
    frameRange(sheet, 0, first, 1, row - 1);
    frameRange(sheet, 1, first, 2, row - 1);
    frameRange(sheet, 2, first, 5, row - 1);
    return true;
}

void JnOutput2BVTemplate::writeGroupFooter(KvDbDatabase* db, IDispatch* sheet, ZevaDbRoomGroup* group,
                                           const QzArray<RoomTypeTotal>& totals, int& row, bool summary) {
    const Precisions2BV p = precisions2BV();
    const int first = row;
    Xl::bold(sheet, rangeAddress(0, row, m_lastColumn, row));
    if (summary) {
        Xl::putText(sheet, cell2BV(0, row), text(kText2BVUngrouped));
    } else if (group != nullptr) {
        Xl::putText(sheet, cell2BV(0, row), group->roomGroupNumber().GetString());
        Xl::putText(sheet, cell2BV(1, row), group->description().GetString());
        Xl::wrap(sheet, cell2BV(1, row));
    }
    row += 1;
    double sum = writeTypeLines(sheet, totals, row);
    const int label = m_lastColumn - 1;
    if (!summary && group != nullptr && onSecondSheet(sheet)) {
        const double living = group->livingArea() * areaFactorOf(db);
        const double reduction = shownCellNumber(living - sum, p.area, p.rounding);
        frameRange(sheet, label, row, m_lastColumn, row + 1);
        Xl::putText(sheet, cell2BV(label, row), text(kText2BVSubtotal));
        setExcelCellNumber(sheet, cell2BV(m_lastColumn, row), sum, p.area, p.rounding);
        row += 1;
        CString percent;
        (void)QzUiUtils::round(p.length, group->globalReduction(), percent, true);
        Xl::putText(sheet, cell2BV(label, row), text(kText2BVReduction) + L" " + percent + L"%");
        setExcelCellNumber(sheet, cell2BV(m_lastColumn, row), reduction, p.area, p.rounding);
        row += 1;
        sum += reduction;
        m_secondSheetLivingArea += sum;
    }
    JnXl::put(Xl::rangeOf(sheet, cell2BV(label, row)).get(), JnXl::disp::HorizontalAlignment,
              JnXl::constant(JnXl::kAlignLeft));
    Xl::putText(sheet, cell2BV(label, row), text(kText2BVTotal));
    setExcelCellNumber(sheet, cell2BV(m_lastColumn, row), sum, p.area, p.rounding);
    Xl::bold(sheet, rangeAddress(0, row, m_lastColumn, row));
    frameRange(sheet, 0, first, m_lastColumn, row);
    row += 1;
}

double JnOutput2BVTemplate::insertRoomSketch(IDispatch* sheet, const KvDbObjectId& roomId, const CString& number,
                                             wchar_t column, int row, ZevaDbRoomGroup* group) {
    (void)group; // the group's reduction is a percentage of the area, not a distance to shrink the sketch by
    HWND window = m_evalSheet != nullptr ? m_evalSheet->GetSafeHwnd() : nullptr;
    return placeRoomSketch(roomId, number, window, column, row, sheet);
}

double JnOutput2BVTemplate::writeRoomAreas(KvDbDatabase* db, IDispatch* sheet, ZevaDbAreaRoom* room, int& row,
                                           ZevaDbRoomGroup* group) {
    const Precisions2BV p = precisions2BV();
    const double areaFactor = areaFactorOf(db);
    const double g = group != nullptr && group->isGlobalReduction() ? group->globalReduction() : 0.0;
    const bool fixedShown = room->isFixedReduction() && g == 0.0;
    QzArray<JnOutputRooms::Entry> entries = JnOutputRooms::entriesOf(*room, fixedShown);
    JnOutputRooms::Filter filter;
    filter.considerRefurbish = m_considerRefurbish;
    filter.ignoreDemolished = m_ignoreDemolished;
    filter.neglectBelow = m_neglectBelow;
    filter.negligibleArea = m_negligibleArea;
    const int c = nameColumn();
    int n = 1;
    double sum = 0.0;
    // The area cells of the rows and their values, written once the room's sum is known.
    std::vector<CString> cells;
    std::vector<double> values;
    for (INT_PTR k = 0; k < entries.GetSize(); ++k) {
        JnOutputRooms::Entry& e = entries[k];
        if (JnOutputRooms::isDropped(e, k, *room, areaFactor, filter)) continue;
        const double share = JnOutputRooms::shareOf(e, k);
        // The entry's own area, its share not yet taken.
        double whole = 0.0;
        const int first = row;
        Xl::putText(sheet, cell2BV(c, row), JnOutputRooms::entryName(e, *room, fixedShown));
        if (m_extraColumns) {
            const int rings = e.dissection.numRings();
            for (int i = 0; i < rings; ++i, ++n, ++row) {
                QelGeRing ring(*e.dissection.ringAt(i));
                if (e.noArea()) JnDbAreaDissection::clearShapeRing(ring);
                CString formula;
                double b = 0.0;
                // False when the ring is no figure or a circle segment of radius 0: the formula stays as the outputs
                // show it.
                (void)JnDbAreaDissection::getShapeFormula(db, ring, formula, b);
                const CString sign = JnOutputRooms::signText(e.sign, b);
                whole += b;
                CString line = sign + formula;
                if (share != 1.0) {
                    CString factor;
                    (void)QzDbUtils::round(p.length, share, factor, true);
                    line = sign + factor + L" * (" + formula + L")";
                    b *= share;
                }
                CString numberText;
                numberText.Format(L"%d.", n);
                Xl::putText(sheet, cell2BV(c + 1, row), numberText);
                Xl::putText(sheet, cell2BV(c + 2, row), line);
                cells.push_back(cell2BV(m_lastColumn, row));
                values.push_back(b);
                frameRange(sheet, c + 1, row, c + 2, row);
                frameRange(sheet, m_lastColumn, row, m_lastColumn, row);
            }
            // The entry's last shape row is the current one (an entry without
            // shapes thus takes no row: the next entry's name replaces its own).
            --n;
            --row;
        } else {
            double b = JnOutputRooms::firstRingArea(e.contour) * areaFactor;
            if (e.sign == '-') b = -b;
            if (e.noArea()) b = 0.0;
            whole = b;
            cells.push_back(cell2BV(m_lastColumn, row));
            values.push_back(b * share);
            frameRange(sheet, m_lastColumn, row, m_lastColumn, row);
        }
        // The room's living area as the area evaluation and the stamp give it: each share taken of
        // the entry's area as shown, the sum shown once; rounded in steps, the shares of the areas
        // themselves, the sum rounded once as the stamp rounds it.
        sum += (p.rounding > 0 ? whole : shownCellNumber(whole, p.area, p.rounding)) * share;
        frameRange(sheet, c, first, c, row);
        ++n;
        ++row;
    }

    sum = shownCellNumber(sum, p.area, p.rounding);
    // The rows print figures that add up to that sum: where each row's own rounding misses it
    // (two zones of 9.87 counted half print -4.94 each, and take 9.87 off), the missing cent goes
    // to the row that rounding moved furthest the other way (-4.93 and -4.94).
    const std::vector<double> printed = shownCellParts(values, sum, p.area, p.rounding);
    for (std::size_t i = 0; i < cells.size(); ++i) setExcelCellNumber(sheet, cells[i], printed[i], p.area, p.rounding);
    double total = sum;
    const double prop = room->propReduction();
    if (!room->isFixedReduction() && std::fabs(prop) > 1e-6) {
        // In steps the reduction is what the reduced living area, rounded once as the stamp rounds
        // it, leaves of the rows.
        const double d = p.rounding > 0 ? shownCellNumber(room->livingArea() * areaFactor, p.area, p.rounding) - sum
                                        : shownCellNumber(room->livingArea() * areaFactor - sum, p.area, p.rounding);
        if (std::fabs(d) > 1e-5 && onFirstSheet(sheet)) {
            frameRange(sheet, c, row, m_lastColumn, row + 1);
            Xl::putText(sheet, cell2BV(c, row), text(kText2BVSubtotal));
            setExcelCellNumber(sheet, cell2BV(m_lastColumn, row), sum, p.area, p.rounding);
            row += 1;
            CString percent;
            (void)QzUiUtils::round(p.length, prop, percent, true);
            Xl::putText(sheet, cell2BV(c, row), text(kText2BVReduction) + L" " + percent + L"%");
            setExcelCellNumber(sheet, cell2BV(m_lastColumn, row), d, p.area, p.rounding);
            row += 1;
            total = sum + d;
        }
    }
    frameRange(sheet, c, row, m_lastColumn, row);
    Xl::bold(sheet, rangeAddress(c, row, m_lastColumn, row));
    Xl::putText(sheet, cell2BV(c, row), text(kText2BVRoomTotal));
    setExcelCellNumber(sheet, cell2BV(m_lastColumn, row), total, p.area, p.rounding);
    row += 1;
    return shownCellNumber(total, p.area, p.rounding);
}
