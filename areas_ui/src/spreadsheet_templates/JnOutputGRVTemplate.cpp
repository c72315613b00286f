/// \file The gross-volume output: the run, the sheet preparation and header, and
/// the rows of the volume rooms, stories and grand total.
#include "ZevaAreasUi/JnOutputGRVTemplate.h"

#include <cmath>
#include <utility>

#include "../xml/JnGrossVolumes.h"
#include "ZevaAreasUi/JnOutputTemplate.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiExcelAutomation.h"
#include "ZevaAreasUi/ZevaUiAppAreas.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvwin/msgbox.h"
#include "qelbase/QelAppServices.h"
#include "qelbase/QelGeTol.h"

namespace {

using GrvXl = JnUiExcelAutomation;
using zeva::areas::text;

constexpr unsigned kGrvTextNoApplication = 4013;
constexpr unsigned kGrvTextCaption = 5047;
constexpr unsigned kGrvTextMarker = 8003;
constexpr unsigned kGrvTextTotal = 8053;
constexpr unsigned kGrvTextGrandTotal = 8055;
constexpr unsigned kGrvTextSheet = 8057;
constexpr unsigned kGrvTextFixed = 8058;
constexpr unsigned kGrvTextPercent = 8059;
constexpr unsigned kGrvTextNoStory = 8036;
constexpr int grvColA = 0, grvColB = 1, grvColC = 2, grvColD = 3, grvColE = 4, grvColF = 5, grvColG = 6, grvColH = 7,
              grvColI = 8, grvColJ = 9, grvColK = 10;

double grvFinite(double v) { return std::isfinite(v) ? v : 0.0; }

// The value as its column's pattern shows it (`decimals`), which the cell then holds: the totals
// add the written rows, so the spreadsheet's sums of the cells agree with the totals written
// beside them, and a volume under a sloped roof holds no remainder of its arithmetic. Returns
// what was written.
double grvNumber(IDispatch* sheet, int column, int row, double value, double decimals) {
    const int shown = decimals < 0 ? 0 : decimals > 9 ? 9 : static_cast<int>(decimals + 0.5);
    const double written = QzDbUtils::shownValue(grvFinite(value), shown);
    JnXl::put(GrvXl::rangeOf(sheet, JnOutputGRVTemplate::cellName(column, row)).get(), JnXl::disp::Value,
              _variant_t(written));
    return written;
}
void grvText(IDispatch* sheet, int column, int row, const CString& value) {
    GrvXl::putText(sheet, JnOutputGRVTemplate::cellName(column, row), value);
}
void grvBold(IDispatch* sheet, const CString& address) { GrvXl::bold(sheet, address); }
void grvFrameCell(IDispatch* sheet, int column, int row) { JnOutputTemplate::setCellBorders(sheet, column, row); }
void grvFrameRange(IDispatch* sheet, int c1, int r1, int c2, int r2) {
    JnOutputTemplate::frameRange(sheet, c1, r1, c2, r2);
}
void grvFormat(IDispatch* sheet, const CString& address, const CString& pattern, short alignment) {
    GrvXl::putNumberFormat(sheet, address, pattern);
    JnXl::put(GrvXl::rangeOf(sheet, address).get(), JnXl::disp::HorizontalAlignment, JnXl::constant(alignment));
}

} // namespace

JnOutputGRVTemplate::JnOutputGRVTemplate(const CString& templatePath, const CString&,
                                         const QzArray<VolumeEvalData>& own, const QzArray<VolumeEvalData>& others)
    : m_templatePath(templatePath) {
    for (INT_PTR i = 0; i < own.GetSize(); ++i) m_entries.Add(own[i]);
    for (INT_PTR i = 0; i < others.GetSize(); ++i) m_entries.Add(others[i]);
    sortByName(m_entries);
    if (ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead)) {
        m_collectionType = static_cast<int>(vars->collectionType());
        vars->close();
    }
}

JnOutputGRVTemplate::~JnOutputGRVTemplate() = default;

// The gross-volume output names its cells as the template base does.
CString JnOutputGRVTemplate::cellName(int column, int row) { return JnOutputTemplate::cellAddress(column, row); }

CString JnOutputGRVTemplate::rangeName(int column1, int row1, int column2, int row2) {
    return JnOutputTemplate::rangeAddress(column1, row1, column2, row2);
}

void JnOutputGRVTemplate::sortByName(QzArray<VolumeEvalData>& entries) {
    for (INT_PTR i = 0; i + 1 < entries.GetSize(); ++i)
        for (INT_PTR j = i + 1; j < entries.GetSize(); ++j)
            if (entries[i].description.Compare(entries[j].description) > 0) std::swap(entries[i], entries[j]);
}

QzArray<CString> JnOutputGRVTemplate::storyNames() const {
    QzArray<CString> names;
    for (INT_PTR i = 0; i < m_entries.GetSize(); ++i) {
        const CString story = m_entries[i].story.GetString();
        bool known = false;
        for (INT_PTR k = 0; k < names.GetSize() && !known; ++k) known = names[k] == story;
        if (!known) names.Add(story);
    }
    return names;
}

CString JnOutputGRVTemplate::storyNamesText() const {
    const QzArray<CString> names = storyNames();
    CString joined;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        if (i > 0) joined += L", ";
        joined += names[i];
    }
    return joined;
}

void JnOutputGRVTemplate::run() {
    ZevaUiAppAreas* app = ZevaUiAppAreas::getApp();
    JnXl::Ref excel = JnXl::attachApplication();
    if (!excel) {
        if (app != nullptr) app->EndWaitCursor();
        (void)MessageBoxW(nullptr, text(kGrvTextNoApplication).GetString(), text(kGrvTextCaption).GetString(),
                          MB_OK | MB_ICONERROR);
        return;
    }
    try {
        JnXl::Ref book, sheets;
        GrvXl::showAndOpen(excel.get(), m_templatePath, book, sheets);
        JnXl::Ref sheet;
        try {
            sheet = GrvXl::sheetByText(sheets.get(), kGrvTextSheet);
        } catch (const _com_error&) {
            sheet = JnXl::object(sheets.get(), JnXl::disp::Add, {}, DISPATCH_METHOD);
            GrvXl::rename(sheet.get(), text(kGrvTextSheet));
        }
        GrvXl::activate(sheet.get());
        prepareSheet(sheet.get());
        writeHeader(sheet.get());
        m_stories = storyNames();
        writeSheet(sheet.get());
    } catch (const _com_error& error) {
        // Quiet for the user; the report still reaches the command line.
        JnOutputTemplate::reportComError(error);
    } catch (...) {
        // Any other failure ends the run; what was written stays in the workbook.
    }
}

void JnOutputGRVTemplate::prepareSheet(IDispatch* sheet) {
    JnXl::call(GrvXl::rangeOf(sheet, L"A13:Z100").get(), JnXl::disp::Delete);
    m_nextRow = kFirstRow;
    GrvXl::putNumberFormat(sheet, L"A13:C2000", L"@");
    double length = 0.0, area = 0.0, volume = 0.0;
    JnUiAreasDialogManager::instance().getPrecisions(length, area, volume);
    m_lengthDecimals = length;
    m_areaDecimals = area;
    m_volumeDecimals = volume;
    CString lengthPattern, areaPattern, volumePattern;
    (void)QzUiUtils::formatPattern(length, lengthPattern);
    (void)QzUiUtils::formatPattern(area, areaPattern);
    (void)QzUiUtils::formatPattern(volume, volumePattern);
    grvFormat(sheet, L"D13:D2000", areaPattern, JnXl::kAlignRight);
    grvFormat(sheet, L"E13:E2000", lengthPattern, JnXl::kAlignRight);
    grvFormat(sheet, L"G13:G2000", lengthPattern, JnXl::kAlignRight);
    grvFormat(sheet, abc() ? L"H13:K2000" : L"H13:J2000", volumePattern, JnXl::kAlignRight);
    JnXl::put(GrvXl::rangeOf(sheet, L"F13:F2000").get(), JnXl::disp::HorizontalAlignment,
              JnXl::constant(JnXl::kAlignLeft));
}

void JnOutputGRVTemplate::writeHeader(IDispatch* sheet) {
    int row = 0, column = 0;
    if (!GrvXl::find(sheet, L"A1:A100", text(kGrvTextMarker), row, &column)) return;
    // The 1-based column of the marker is the 0-based index of the column to its right.
    const CString values[2] = {ZevaDbApp::getCurDwgPathAndName(), storyNamesText()};
    for (int k = 0; k < 2; ++k) {
        const JnXl::Ref cell = GrvXl::rangeOf(sheet, cellName(column, row + k));
        JnXl::call(cell.get(), JnXl::disp::ClearNotes);
        JnXl::call(cell.get(), JnXl::disp::ClearComments);
        JnXl::put(cell.get(), JnXl::disp::Value, _variant_t(values[k].GetString()));
    }
}

void JnOutputGRVTemplate::writeSheet(IDispatch* sheet) {
    const int last = lastColumn();
    double grand[3] = {0.0, 0.0, 0.0};
    bool any = false;
    auto sums = [&](int row, const double s[3]) {
        if (s[0] != 0.0) grvNumber(sheet, grvColH, row, s[0], m_volumeDecimals);
        if (s[1] != 0.0) grvNumber(sheet, grvColI, row, s[1], m_volumeDecimals);
        if (s[2] != 0.0 && abc()) grvNumber(sheet, grvColJ, row, s[2], m_volumeDecimals);
        grvBold(sheet, cellName(last, row));
        grvNumber(sheet, last, row, s[0] + s[1] + s[2], m_volumeDecimals);
    };
    KvDbDatabase* working = kvdbHostApplicationServices()->workingDatabase();
    for (INT_PTR s = 0; s < m_stories.GetSize(); ++s) {
        const CString& story = m_stories[s];
        const int blockStart = m_nextRow;
        double storySums[3] = {0.0, 0.0, 0.0};
        bool found = false;
        for (INT_PTR i = 0; i < m_entries.GetSize(); ++i) {
            const VolumeEvalData& e = m_entries[i];
            if (CString(e.story.GetString()) != story) continue;
            found = any = true;
            if (e.xrefName.IsEmpty()) {
                KvDbObject* object = nullptr;
                if (kvdbOpenObject(object, e.objectId, KvDb::kForRead) != Korv::eOk) continue;
                object->close();
                writeVolumeRoom(working, sheet, e.objectId, storySums[0], storySums[1], storySums[2]);
                continue;
            }
            bool reject = false;
            KvDbDatabase* side = nullptr;
            KvDbObjectId id;
            KvDbObject* object = nullptr;
            const bool read = QelAppServices::readDrawing(e.xrefName.GetString(), side, reject, 32) &&
                              side != nullptr && side->getKvDbObjectId(id, false, e.handle) == Korv::eOk &&
                              kvdbOpenObject(object, id, KvDb::kForRead) == Korv::eOk;
            if (read) {
                object->close();
                writeVolumeRoom(side, sheet, id, storySums[0], storySums[1], storySums[2]);
            }
            delete side;
        }
        if (!found) continue;
        grvFrameRange(sheet, grvColB, blockStart, last, blockStart);
        grvBold(sheet, cellName(grvColA, blockStart));
        // Volume rooms without a story are listed as such, not under an empty title.
        const CString shown = story.IsEmpty() ? text(kGrvTextNoStory) : story;
        grvText(sheet, grvColA, blockStart, shown);
        grvFrameRange(sheet, grvColA, blockStart, grvColA, m_nextRow);
        m_nextRow += 1;
        const int captionRow = m_nextRow;
        grvBold(sheet, cellName(grvColA, captionRow));
        grvText(sheet, grvColA, captionRow, shown + L" " + text(kGrvTextTotal));
        m_nextRow += 1;
        sums(m_nextRow, storySums);
        for (int k = 0; k < 3; ++k) grand[k] += storySums[k];
        m_nextRow += 1;
        grvFrameRange(sheet, grvColA, captionRow, last, m_nextRow);
        m_nextRow += 1;
    }
    if (!any) return;
    const int grandRow = m_nextRow;
    grvBold(sheet, cellName(grvColA, grandRow));
    grvText(sheet, grvColA, grandRow, text(kGrvTextGrandTotal));
    m_nextRow += 1;
    sums(m_nextRow, grand);
    m_nextRow += 1;
    grvFrameRange(sheet, grvColA, grandRow, last, m_nextRow);
}

void JnOutputGRVTemplate::writeVolumeRoom(KvDbDatabase* database, IDispatch* sheet, const KvDbObjectId& id,
                                          double& sumA, double& sumB, double& sumC) {
    const int startRow = m_nextRow;
    const int last = lastColumn();
    double room[3] = {0.0, 0.0, 0.0};
    int mode = 0;
    double f = 1.0;
    (void)QelUnit::conversionToMeters(database, mode, f);
    const bool convert = mode == 1;
    QzArray<SubVolumeInfo> infos;
    double finishing = 0.0;
    bool fixed = false;
    int sector = 0;
    CString description;
    (void)grossvolume::collectSubVolumes(id, infos, finishing, fixed, sector, description,
                                         grossvolume::FixedFinishing::measuredOnCopies);
    if (infos.IsEmpty()) m_nextRow += 1;
    grvText(sheet, grvColB, m_nextRow + 1, description);
    // A fixed finishing is a length: converted once, before any row shows it.
    if (fixed && convert) finishing *= f;
    const int column = (sector == L'a' || sector == L'R')   ? grvColH
                       : (sector == L'b' || sector == L'S') ? grvColI
                                                            : grvColJ;
    const int sumIndex = column - grvColH;
    for (INT_PTR i = 0; i < infos.GetSize(); ++i) {
        const SubVolumeInfo& info = infos[i];
        if (info.kind == 1) continue;
        m_nextRow += 1;
        const int r = m_nextRow;
        grvText(sheet, grvColC, r, info.name);
        grvFrameCell(sheet, grvColC, r);
        grvNumber(sheet, grvColD, r, info.area * (convert ? f * f : 1.0), m_areaDecimals);
        grvFrameCell(sheet, grvColD, r);
        grvText(sheet, grvColF, r, text(fixed ? kGrvTextFixed : kGrvTextPercent));
        grvNumber(sheet, grvColE, r, finishing, m_lengthDecimals);
        grvFrameRange(sheet, grvColE, r, grvColF, r);
        grvNumber(sheet, grvColG, r, std::fabs(info.height) * (convert ? f : 1.0), m_lengthDecimals);
        grvFrameCell(sheet, grvColG, r);
        const double v = grvNumber(sheet, column, r, info.volume * (convert ? f * f * f : 1.0), m_volumeDecimals);
        room[sumIndex] += v;
        grvFrameCell(sheet, grvColH, r);
        grvFrameCell(sheet, grvColI, r);
        if (abc()) grvFrameCell(sheet, grvColJ, r);
        grvNumber(sheet, last, r, v, m_volumeDecimals);
        grvFrameCell(sheet, last, r);
    }
    m_nextRow += 1;
    const int t = m_nextRow;
    grvText(sheet, grvColC, t, text(kGrvTextTotal));
    grvBold(sheet, rangeName(grvColC, t, last, t));
    grvFrameRange(sheet, grvColC, t, grvColG, t);
    if (room[0] != 0.0) grvNumber(sheet, grvColH, t, room[0], m_volumeDecimals);
    if (room[1] != 0.0) grvNumber(sheet, grvColI, t, room[1], m_volumeDecimals);
    if (room[2] != 0.0 && abc()) grvNumber(sheet, grvColJ, t, room[2], m_volumeDecimals);
    grvNumber(sheet, last, t, room[0] + room[1] + room[2], m_volumeDecimals);
    grvFrameCell(sheet, grvColH, t);
    grvFrameCell(sheet, grvColI, t);
    grvFrameCell(sheet, grvColJ, t);
    if (abc()) grvFrameCell(sheet, grvColK, t);
    grvFrameRange(sheet, grvColB, startRow + 1, grvColB, t);
    sumA += room[0];
    sumB += room[1];
    sumC += room[2];
}
