/// \file The living-area forms: construction, the run, the sheet preparation,
/// the group and rooms writers and the room rows.
#include "ZevaAreasUi/JnUiFormWoflOutput.h"

#include <cmath>
#include <utility>
#include <vector>

#include "ZevaAreasUi/JnOutputTemplate.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupData.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelGeTol.h"

namespace {

using Xl = JnUiExcelAutomation;

// The form's rows below the marker before rows are inserted.
constexpr int kFormRows = 16;

// The room identity's hash key, so flags are found without a scan.
std::size_t formIdentityKey(const SubRoomGroup& identity) { return identity.hash(); }

// Opens an evaluation record the short way: a drawing file by path and handle
// (the record's object id becomes the one found there), then by object id.
bool formOpenRecord(JnOutputDrawings& drawings, AreaEvalData& record, KvDbObject*& object) {
    object = nullptr;
    if (!record.xrefName.IsEmpty()) {
        if (record.xrefMissing) return false;
        KvDbObjectId id = record.objectId;
        if (drawings.openSideDatabase(record.xrefName, record.handle, id) == nullptr) return false;
        record.objectId = id;
    }
    if (kvdbOpenObject(object, record.objectId, KvDb::kForRead) != Korv::eOk) object = nullptr;
    return object != nullptr;
}

// The area precision (or rounding step) and the rounding type of the drawing's number cells.
std::pair<double, short> cellSettings() {
    double length = 2, area = 2, volume = 2;
    short rounding = 0;
    JnUiAreasDialogManager::instance().getPrecisions(length, area, volume, &rounding);
    return {area, rounding};
}

// A value as a number cell of the drawing's area precision and rounding shows it.
double formShown(double value) {
    const auto [area, rounding] = cellSettings();
    return shownCellNumber(value, area, rounding);
}

// The number cell writer with the drawing's area precision and rounding; the value as shown.
double formNumber(IDispatch* sheet, const CString& address, double value) {
    const auto [area, rounding] = cellSettings();
    (void)setExcelCellNumber(sheet, address, value, area, rounding);
    return formShown(value);
}

} // namespace

// ---- construction ---------------------------------------------------------------------

JnUiFormOutput::JnUiFormOutput(const CString& templatePath, const CString& outputPath,
                               const QzArray<AreaEvalData>& rooms, const QzArray<AreaEvalData>& groups)
    : m_groups(groups), m_rooms(rooms), m_templatePath(templatePath), m_outputPath(outputPath) {
    // Every room record keeps its place: one flag and one identity per record,
    // also for a record that cannot be resolved (its identity matches no room).
    for (INT_PTR k = 0; k < m_rooms.GetSize(); ++k) {
        m_written.Add(false);
        SubRoomGroup identity;
        KvDbObject* object = nullptr;
        if (m_drawings.resolveEntry(m_rooms[k], identity, object) && object != nullptr) object->close();
        m_identityIndex.emplace(formIdentityKey(identity), m_roomIdentities.Add(identity));
    }
}

JnUiFormOutput::~JnUiFormOutput() = default;

// ---- run ------------------------------------------------------------------------------

bool JnUiFormOutput::run() {
    const JnXl::Ref application = JnXl::attachApplication();
    if (!application) return false;
    JnXl::Ref workbook, sheets, form;
    try {
        Xl::showAndOpen(application.get(), m_templatePath, workbook, sheets);
    } catch (const _com_error& error) {
        // A template that cannot be opened is reported; the run counts as done.
        Xl::reportAndShow(error);
        return true;
    }
    try {
        form = Xl::sheetByText(sheets.get(), firstSheetText());
        if (renamesFirstSheet()) Xl::rename(form.get(), zeva::areas::text(8033));
    } catch (const _com_error&) {
        // Not this form's template: handed on to the next output unsaved.
        try {
            Xl::closeWithoutSaving(workbook.get(), m_outputPath);
        } catch (const _com_error&) {
            // The workbook stays open; the next output opens its own.
        }
        return false;
    }
    try {
        Xl::activate(form.get());
        prepareSheet(form.get());
        // Names in use; a group's sheet name never clashes with them.
        std::vector<CString> taken;
        const int count = static_cast<int>(JnXl::get(sheets.get(), JnXl::disp::Count));
        for (int i = 1; i <= count; ++i)
            taken.push_back(Xl::sheetName(JnXl::object(sheets.get(), JnXl::disp::Item, {_variant_t(i)}).get()));
        for (INT_PTR g = 0; g < m_groups.GetSize(); ++g) {
            KvDbObject* object = nullptr;
            if (!formOpenRecord(m_drawings, m_groups[g], object)) continue;
            ZevaDbRoomGroup* group = ZevaDbRoomGroup::cast(object);
            if (group == nullptr) {
                object->close();
                continue;
            }
            JnXl::Ref copy;
            try {
                copy = Xl::copyToEnd(sheets.get(), form.get());
            } catch (const _com_error& error) {
                // Without its own copy the group would overwrite another sheet: skipped.
                Xl::reportAndShow(error);
                group->close();
                continue;
            }
            int same = 0;
            for (INT_PTR e = 0; e < g; ++e)
                if (m_groups[e].description == m_groups[g].description) ++same;
            const CString name = Xl::uniqueSheetName(m_groups[g].description, taken, same > 0 ? same + 1 : 1);
            Xl::rename(copy.get(), name);
            taken.push_back(name);
            Xl::activate(copy.get());
            m_handlePath = m_groups[g].refPath;
            if (!m_groups[g].xrefHandle.isNull()) m_handlePath.Add(m_groups[g].xrefHandle);
            std::vector<KvDbObjectId> chain{group->objectId()};
            writeGroupSheet(group, copy.get(), m_groups[g].xrefName, 0, 0, true, chain);
            group->close();
            m_handlePath.RemoveAll();
        }
        Xl::activate(form.get());
        if (!writeRoomsSheet(form.get())) Xl::deleteQuietly(application.get(), form.get());
    } catch (const _com_error& error) {
        Xl::reportAndShow(error);
    }
    return true;
}

// ---- sheets ---------------------------------------------------------------------------

bool JnUiFormOutput::findMarker(IDispatch* sheet, int& row, int* column) {
    return Xl::find(sheet, L"B1:B100", zeva::areas::text(8035), row, column);
}

void JnUiFormOutput::prepareSheet(IDispatch* sheet) {
    int m = 0;
    if (!findMarker(sheet, m)) return;
    const int r0 = m + 1;
    int e = 0;
    if (!Xl::find(sheet, Xl::cell(L'B', r0) + L":B100", CString(), e)) return;
    Xl::clear(sheet, Xl::range(L'B', r0, L'H', e));
    Xl::putFormula(sheet, Xl::range(L'I', e, L'I', 2000), CString());

    if (ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead)) {
        m_formulas = static_cast<int>(vars->calculationType()) != 1;
        m_neglect = vars->neglectBelowFlag();
        m_negligibleArea = vars->negligibleArea();
        vars->close();
        int mode = 0;
        double f = 1.0;
        (void)QelUnit::conversionToMeters(kvdbHostApplicationServices()->workingDatabase(), mode, f);
        if (mode == 1) m_negligibleArea *= f * f;
    }
    double length = 2, area = 2, volume = 2;
    short rounding = 0;
    JnUiAreasDialogManager::instance().getPrecisions(length, area, volume, &rounding);
    CString pattern;
    if (rounding == 0) (void)QzUiUtils::formatPattern(area, pattern);
    for (wchar_t column : {L'E', L'H', L'I', L'J'}) {
        const CString block = Xl::range(column, r0, column, e);
        if (rounding == 0) Xl::putNumberFormat(sheet, block, pattern);
        Xl::alignRight(sheet, block);
    }
}

void JnUiFormOutput::writeRoomRow(const FormRowData& row, int r, int offset, IDispatch* sheet) {
    int m = 0;
    if (!findMarker(sheet, m)) return;
    if (m + kFormRows < r) {
        Xl::insertRow(sheet, Xl::cell(L'A', r));
        Xl::putInt(sheet, Xl::cell(L'A', r), r - m);
        Xl::frame(sheet, Xl::range(L'A', r, L'J', r));
        Xl::borderLine(sheet, Xl::range(L'C', r, L'E', r), JnXl::kInsideVertical, JnXl::kLineNone);
        Xl::borderLine(sheet, Xl::range(L'F', r, L'H', r), JnXl::kInsideVertical, JnXl::kLineNone);
        // The new row's right column takes the form's own line weight.
        const JnXl::Ref templateBorders =
            JnXl::object(Xl::rangeOf(sheet, Xl::cell(L'J', m)).get(), JnXl::disp::Borders);
        const JnXl::Ref leftEdge = JnXl::object(templateBorders.get(), JnXl::disp::Item, {_variant_t(Xl::kEdgeLeft)});
        const _variant_t weight = JnXl::get(leftEdge.get(), JnXl::disp::Weight);
        const JnXl::Ref borders = JnXl::object(Xl::rangeOf(sheet, Xl::cell(L'J', r)).get(), JnXl::disp::Borders);
        for (int edge : {Xl::kEdgeLeft, Xl::kEdgeRight})
            JnXl::put(JnXl::object(borders.get(), JnXl::disp::Item, {_variant_t(edge)}).get(), JnXl::disp::Weight,
                      weight);
    }
    const auto column = [offset](int distance) { return static_cast<wchar_t>(L'A' + offset + distance); };
    Xl::putText(sheet, Xl::cell(column(0), r), row.label);
    if (m_formulas) Xl::putText(sheet, Xl::cell(column(1), r), row.areaFormula);
    const CString areaCell = Xl::cell(column(3), r);
    Xl::bold(sheet, areaCell);
    // The row's result is the room's living area as every other file states it, and the area and
    // the deduction print figures that add up to it (the cent their own rounding misses goes to
    // the one rounding moved furthest the other way); the form's sums add them as printed.
    const bool withDeduction = !row.deductionFormula.IsEmpty();
    std::vector<double> parts{row.area};
    if (withDeduction) parts.push_back(-row.deduction);
    const auto [precision, rounding] = cellSettings();
    const std::vector<double> printed = shownCellParts(parts, row.living, precision, rounding);
    const double area = formNumber(sheet, areaCell, printed[0]);
    double deduction = 0.0;
    if (withDeduction) {
        if (m_formulas) Xl::putText(sheet, Xl::cell(column(4), r), row.deductionFormula);
        const CString deductionCell = Xl::cell(column(6), r);
        Xl::bold(sheet, deductionCell);
        deduction = formNumber(sheet, deductionCell, -printed[1]);
    }
    const double d = formNumber(sheet, Xl::cell(L'I', r), area - deduction);
    addRow(area, deduction, withDeduction, d);
}

void JnUiFormOutput::writeGroupSheet(ZevaDbRoomGroup* group, IDispatch* sheet, const CString& groupPath, int start,
                                     int offset, bool topLevel, std::vector<KvDbObjectId>& chain) {
    int m = 0, markerColumn = 0;
    const bool marker = findMarker(sheet, m, &markerColumn);
    if (topLevel) {
        if (!marker) return;
        offset = markerColumn - 1;
        // The description stands four rows above the marker, left of it (when the sheet has that cell).
        // A long description wraps over the empty cells beside it, up to the totals column.
        if (m > 4 && markerColumn > 1) {
            const auto column = static_cast<wchar_t>(L'A' + markerColumn - 2);
            Xl::putText(sheet, Xl::cell(column, m - 4), group->description());
            Xl::wrapAcrossEmptyCells(sheet, column, m - 4, L'I');
        }
        m_totalsPending = true;
        resetSums();
        m_currentRow = m;
    } else if (!marker) {
        m = start;
    }

    const int collectionType = static_cast<int>(ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType());
    const QzArray<JnDbAreaRoomGroupData::SubRoom> members = group->subRooms();
    for (INT_PTR i = 0; i < members.GetSize(); ++i) {
        const JnDbAreaRoomGroupData::SubRoom& member = members[i];
        KvDbObject* object = nullptr;
        CString path;
        if (!member.xrefId.isNull()) {
            if (JnOutputDrawings::openXrefDatabase(member.xrefId, member.handle, object) == nullptr) continue;
            path = JnOutputDrawings::xrefPath(member.xrefId);
        } else {
            const CString memberPath = member.xrefName.IsEmpty() ? groupPath : member.xrefName;
            KvDbObjectId id = member.roomId;
            if (!memberPath.IsEmpty()) {
                if (member.xrefMissing) continue;
                KvDbDatabase* side = m_drawings.openSideDatabase(memberPath, member.handle, id);
                if (side == nullptr) continue;
                path = JnOutputDrawings::fileNameOf(side);
            }
            // An erased or stale member is skipped; the others are written.
            if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) continue;
        }

        if (ZevaDbRoomGroup* nested = ZevaDbRoomGroup::cast(object)) {
            // A group that leads back to one being written is not entered again.
            bool cyclic = false;
            for (const KvDbObjectId& id : chain) cyclic = cyclic || id == nested->objectId();
            if (!cyclic) {
                const QzArray<KvDbHandle> savedPath = m_handlePath;
                const bool savedPending = m_totalsPending;
                m_totalsPending = false;
                for (INT_PTR h = 0; h < member.refPath.GetSize(); ++h) m_handlePath.Add(member.refPath[h]);
                if (!member.xrefHandle.isNull()) m_handlePath.Add(member.xrefHandle);
                chain.push_back(nested->objectId());
                writeGroupSheet(nested, sheet, path, m_currentRow, offset, false, chain);
                chain.pop_back();
                m_handlePath = savedPath;
                m_totalsPending = savedPending;
            }
        } else if (ZevaDbAreaRoom* room = ZevaDbAreaRoom::cast(object)) {
            if (static_cast<int>(room->collectionType()) == collectionType) {
                ++m_currentRow;
                FormRowData row;
                fillRowData(room->database(), room, row);
                writeRoomRow(row, m_currentRow, offset, sheet);

                KvDbObjectId xrefId = member.xrefId;
                CString roomPath = path;
                if (xrefId.isNull()) {
                    const QzXRefObjMap* map = ZevaDbApp::getObjFromXRefsMap();
                    const auto it = map != nullptr ? map->find(room->objectId()) : QzXRefObjMap::const_iterator();
                    if (map != nullptr && it != map->end() && !it->second.IsEmpty() && it->second[0] != nullptr) {
                        xrefId = it->second[0]->defId;
                        roomPath = JnOutputDrawings::xrefPath(xrefId);
                    }
                }
                QzArray<KvDbHandle> handlePath = m_handlePath;
                for (INT_PTR h = 0; h < member.refPath.GetSize(); ++h) handlePath.Add(member.refPath[h]);
                const SubRoomGroup identity = SubRoomGroup::make(room->objectId(), room->objectId().handle(), roomPath,
                                                                 xrefId, handlePath, member.xrefHandle);
                const auto range = m_identityIndex.equal_range(formIdentityKey(identity));
                for (auto it = range.first; it != range.second; ++it)
                    if (m_roomIdentities[it->second] == identity) m_written[it->second] = true;
            }
        }
        object->close();
    }

    if (m_totalsPending) {
        int T = m_currentRow + 1;
        if (m + kFormRows >= T) T = m + kFormRows + 1;
        writeClosingBlock(sheet, T);
        m_currentRow = T + 3;
    }
}

bool JnUiFormOutput::writeRoomsSheet(IDispatch* sheet) {
    int m = 0, markerColumn = 0;
    if (!findMarker(sheet, m, &markerColumn)) return false;
    const int offset = markerColumn - 1;
    int i = m;
    bool wrote = false;
    resetSums();
    for (INT_PTR k = 0; k < m_rooms.GetSize(); ++k) {
        if (m_written[k]) continue;
        KvDbObject* object = nullptr;
        if (!formOpenRecord(m_drawings, m_rooms[k], object)) continue;
        ZevaDbAreaRoom* room = ZevaDbAreaRoom::cast(object);
        if (room == nullptr) {
            object->close();
            continue;
        }
        ++i;
        FormRowData row;
        fillRowData(room->database(), room, row);
        room->close();
        writeRoomRow(row, i, offset, sheet);
        wrote = true;
    }
    if (!m_rooms.IsEmpty()) {
        int T = i + 1;
        if (m + kFormRows >= T) T = m + kFormRows + 1;
        writeClosingBlock(sheet, T);
    }
    return wrote;
}

// ---- the two forms --------------------------------------------------------------------

JnUiFormWoflOutput::JnUiFormWoflOutput(const CString& templatePath, const CString& outputPath,
                                       const QzArray<AreaEvalData>& rooms, const QzArray<AreaEvalData>& groups)
    : JnUiFormOutput(templatePath, outputPath, rooms, groups) {}

void JnUiFormWoflOutput::resetSums() {
    m_sumAreas = 0.0;
    m_sumDeductions = 0.0;
}

void JnUiFormWoflOutput::addRow(double area, double deduction, bool withDeduction, double) {
    m_sumAreas += area;
    if (withDeduction) m_sumDeductions += deduction;
}

void JnUiFormWoflOutput::writeClosingBlock(IDispatch* sheet, int T) {
    const double areas = formNumber(sheet, Xl::cell(L'I', T), m_sumAreas);
    const double deductions = formNumber(sheet, Xl::cell(L'I', T + 1), m_sumDeductions);
    formNumber(sheet, Xl::cell(L'I', T + 2), areas - deductions);
}

JnUiFormLivingOutput::JnUiFormLivingOutput(const CString& templatePath, const CString& outputPath,
                                           const QzArray<AreaEvalData>& rooms, const QzArray<AreaEvalData>& groups)
    : JnUiFormOutput(templatePath, outputPath, rooms, groups) {}

void JnUiFormLivingOutput::addRow(double, double, bool, double result) { m_sumResults += result; }

void JnUiFormLivingOutput::writeClosingBlock(IDispatch* sheet, int T) {
    double length = 2, area = 2, volume = 2;
    short rounding = 0;
    JnUiAreasDialogManager::instance().getPrecisions(length, area, volume, &rounding);
    const double S = formShown(m_sumResults);
    const double deduction = formShown(-0.03 * S);
    (void)setExcelCellNumber(sheet, Xl::cell(L'I', T), S, area, rounding);
    (void)setExcelCellNumber(sheet, Xl::cell(L'I', T + 1), deduction, area, rounding);
    (void)setExcelCellNumber(sheet, Xl::cell(L'I', T + 2), S + deduction, area, rounding);
    // I(T+3) keeps what the template holds; the last cell subtracts it.
    CString formula;
    formula.Format(L"=I%d-I%d", T + 2, T + 3);
    const CString last = Xl::cell(L'I', T + 4);
    Xl::putFormula(sheet, last, formula);
    if (rounding > 0) {
        const double value = static_cast<double>(JnXl::get(Xl::rangeOf(sheet, last).get(), JnXl::disp::Value));
        double rounded = value, decimals = 0;
        JnUiAreasDialogManager::instance().roundArea(rounding, area, value, rounded, &decimals);
        CString pattern;
        (void)QzUiUtils::formatPattern(decimals, pattern);
        Xl::putNumberFormat(sheet, last, pattern);
    }
}
