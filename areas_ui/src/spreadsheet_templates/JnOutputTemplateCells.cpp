/// \file Cell and range functions of the template outputs: addresses, frames,
/// numbers with the evaluation's precision and rounding, the drawing header,
/// room pictures and the dump of an automation error.
#include <cmath>
#include <cstdint>
#include <cwctype>
#include <limits>
#include <string>

#include "ZevaAreasUi/JnOutputTemplate.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiRoomShape.h"
#include "ZevaBaseDb/QzDbTmpFileManager.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/JnDbAreaFloorData.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "kvbase/transcript.h"
#include "kvcom/dispatch.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvwin/files.h"

namespace {

constexpr unsigned kTextHeaderMarker = 8003;
constexpr double kPictureSize = 95.0;
constexpr double kPictureInset = 2.0;
// Row heights are measured in blocks of this many rows.
constexpr int kRowsPerBlock = 245;

JnXl::Ref rangeOf(IDispatch* sheet, const CString& address) { return JnUiExcelAutomation::rangeOf(sheet, address); }

} // namespace

namespace {

// The places a cell's pattern of `decimals` shows.
int cellPlaces(double decimals) { return decimals < 0 ? 0 : decimals > 9 ? 9 : static_cast<int>(decimals + 0.5); }

// The value a number cell holds and the decimals its pattern shows.
double templateCellValue(double value, double precision, short roundingType, double& decimals) {
    double written = value;
    decimals = precision;
    if (roundingType > 0)
        JnUiAreasDialogManager::instance().roundArea(roundingType, precision, value, written, &decimals);
    // The cell holds what it shows: a spreadsheet's own sum of the cells is then the sum of
    // the printed figures, and so is the sum the form writes (4.375 + 7 + 4.375 shown as
    // 4.38, 7.00 and 4.38 over 15.76).
    return QzDbUtils::shownValue(written, cellPlaces(decimals));
}

} // namespace

double shownCellNumber(double value, double precision, short roundingType) {
    double decimals = precision;
    return templateCellValue(value, precision, roundingType, decimals);
}

std::vector<double> shownCellParts(const std::vector<double>& parts, double total, double precision,
                                   short roundingType) {
    std::vector<double> shown;
    shown.reserve(parts.size());
    double sum = 0.0;
    for (double part : parts) {
        shown.push_back(shownCellNumber(part, precision, roundingType));
        sum += shown.back();
    }
    double decimals = precision;
    const double target = templateCellValue(total, precision, roundingType, decimals);
    const int places = cellPlaces(decimals);
    // A rounding step where one is set, else one unit of the last place shown.
    const double step = roundingType > 0 && precision > 0.0 ? precision : std::pow(10.0, -places);
    const double missing = target - sum;
    const double steps = std::round(missing / step);
    if (shown.empty() || steps == 0.0 || std::fabs(missing - steps * step) > step * 1e-6) return shown;
    const double way = steps > 0.0 ? 1.0 : -1.0;
    for (double k = 0.0; k < std::fabs(steps); k += 1.0) {
        std::size_t taken = 0;
        double furthest = -std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const double rest = (parts[i] - shown[i]) * way;
            // Misses alike but for the noise of far coordinates count as a tie, so that a room
            // prints the same rows wherever it stands.
            if (rest > furthest + step * 1e-6) {
                furthest = rest;
                taken = i;
            }
        }
        shown[taken] = QzDbUtils::shownValue(shown[taken] + way * step, places);
    }
    return shown;
}

ShownRoomParts shownSteppedRoomParts(const std::vector<double>& entries, const std::vector<std::vector<double>>& shapes,
                                     double step, short roundingType) {
    ShownRoomParts out;
    double whole = 0.0;
    for (double e : entries) whole += e;
    out.entries = shownCellParts(entries, whole, step, roundingType);
    out.shapes.resize(entries.size());
    for (std::size_t i = 0; i < entries.size() && i < shapes.size(); ++i)
        if (!shapes[i].empty()) out.shapes[i] = shownCellParts(shapes[i], out.entries[i], step, roundingType);
    return out;
}

double shownSteppedReduction(double whole, double cut, double step, short roundingType) {
    return shownCellNumber(whole, step, roundingType) - shownCellNumber(whole - cut, step, roundingType);
}

ShownStoryNet shownStoryNet(const std::vector<double>& rooms, const std::vector<double>& construction,
                            double grossShown, std::size_t grossRows, double precision, short roundingType) {
    ShownStoryNet out;
    double roomsShown = 0.0, constructionShown = 0.0;
    for (double r : rooms) roomsShown += shownCellNumber(r, precision, roundingType);
    for (double c : construction) {
        out.construction.push_back(shownCellNumber(c, precision, roundingType));
        constructionShown += out.construction.back();
    }
    out.net = grossShown - constructionShown;
    if (rooms.empty()) return out;
    double decimals = precision;
    (void)templateCellValue(grossShown, precision, roundingType, decimals);
    const double step = roundingType > 0 && precision > 0.0 ? precision : std::pow(10.0, -cellPlaces(decimals));
    // Each printed figure is off its measure by at most half a step: a larger miss means rooms
    // that do not cover the story, and the computed net area stands.
    const double bound = 0.5 * step * static_cast<double>(rooms.size() + construction.size() + grossRows);
    if (std::fabs(roomsShown - out.net) > bound + step * 1e-6) return out;
    out.construction = shownCellParts(construction, grossShown - roomsShown, precision, roundingType);
    out.net = roomsShown;
    out.fromRooms = true;
    return out;
}

std::vector<double> storyRoomAreas(const CString& story, int collectionType, double areaFactor, KvDbDatabase* drawing) {
    std::vector<double> areas;
    KvArray<KvDbObjectId> ids;
    if (drawing == nullptr) {
        QzDbCacheManager::instance().getObjectsOfType(ZevaDbAreaRoom::desc(), true, false, false, false, false, ids);
    } else {
        // Another drawing, read for its floor area: its model space, in the drawing's order.
        KvDbBlockTableRecord* space = nullptr;
        if (kvdbOpenObject(space, drawing->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return areas;
        for (const KvDbObjectId& id : space->entityIds()) ids.append(id);
        space->close();
    }
    for (int i = 0; i < ids.length(); ++i) {
        ZevaDbAreaRoom* room = nullptr;
        if (ids[i].isNull() || ids[i].isErased() || ZevaDbAreaRoom::open(room, ids[i], KvDb::kForRead) != Korv::eOk)
            continue;
        if (static_cast<int>(room->collectionType()) == collectionType && CString(room->level().c_str()) == story)
            areas.push_back(room->area() * areaFactor);
        room->close();
    }
    return areas;
}

std::vector<double> computedStoryConstruction(
    const QzArray<JnDbFloorPlanAreaDwgData>& construction, const std::vector<INT_PTR>& constructionOrder,
    const QzArray<JnDbFloorPlanAreaDwgData>& gross, const std::vector<INT_PTR>& grossOrder,
    const std::function<bool(const JnDbFloorPlanAreaDwgData&)>& onStory,
    const std::function<bool(const JnDbFloorPlanAreaDwgData&)>& grossCounts, bool signedGross, const CString& story,
    int collectionType, double areaFactor, KvDbDatabase* drawing, double precision, short roundingType) {
    std::vector<double> rows;
    for (INT_PTR i : constructionOrder)
        if (onStory(construction[i])) rows.push_back(construction[i].area * areaFactor);
    double grossShown = 0.0;
    std::size_t grossRows = 0;
    for (INT_PTR i : grossOrder) {
        const JnDbFloorPlanAreaDwgData& e = gross[i];
        if (!onStory(e) || !grossCounts(e)) continue;
        const double area = signedGross && e.sign == '-' ? -e.area * areaFactor : e.area * areaFactor;
        grossShown += shownCellNumber(area, precision, roundingType);
        ++grossRows;
    }
    const std::vector<double> rooms = storyRoomAreas(story, collectionType, areaFactor, drawing);
    return shownStoryNet(rooms, rows, grossShown, grossRows, precision, roundingType).construction;
}

long setExcelCellNumber(IDispatch* sheet, const CString& cell, double value, double precision, short roundingType) {
    double decimals = precision;
    const double written = templateCellValue(value, precision, roundingType, decimals);
    CString pattern;
    (void)QzUiUtils::formatPattern(decimals, pattern);
    JnXl::Ref range = rangeOf(sheet, cell);
    // The format goes first, so the value is never shown in the old one.
    JnXl::put(range.get(), JnXl::disp::NumberFormat, _variant_t(pattern.GetString()));
    JnXl::put(range.get(), JnXl::disp::Value, _variant_t(written));
    return 0;
}

CString JnOutputTemplate::cellAddress(int column, int row) {
    CString address;
    address.Format(L"%c%d", static_cast<wchar_t>(L'A' + column), row);
    return address;
}

CString JnOutputTemplate::rangeAddress(int column1, int row1, int column2, int row2) {
    return cellAddress(column1, row1) + L":" + cellAddress(column2, row2);
}

void JnOutputTemplate::setCellBorders(IDispatch* sheet, int column, int row) {
    JnXl::Ref range = rangeOf(sheet, cellAddress(column, row));
    JnXl::Ref borders = JnXl::object(range.get(), JnXl::disp::Borders);
    JnXl::put(borders.get(), JnXl::disp::LineStyle, JnXl::constant(JnXl::kLineContinuous));
}

void JnOutputTemplate::frameRange(IDispatch* sheet, int column1, int row1, int column2, int row2) {
    JnXl::Ref range = rangeOf(sheet, rangeAddress(column1, row1, column2, row2));
    JnXl::Ref borders = JnXl::object(range.get(), JnXl::disp::Borders);
    JnXl::put(borders.get(), JnXl::disp::LineStyle, JnXl::constant(JnXl::kLineContinuous));
    for (int inside : {JnXl::kInsideHorizontal, JnXl::kInsideVertical}) {
        JnXl::Ref border = JnXl::object(borders.get(), JnXl::disp::Item, {_variant_t(inside)});
        JnXl::put(border.get(), JnXl::disp::LineStyle, JnXl::constant(JnXl::kLineNone));
    }
}

void JnOutputTemplate::reportComError(const _com_error& error) {
    // The code is a 32-bit value whatever the width of `long`.
    const auto code = static_cast<std::uint32_t>(error.Error());
    kvWprintf(L"Oops - hit an error!\n");
    kvWprintf(L"\tCode = %08x\n", code);
    kvWprintf(L"\tCode meaning = %s\n", error.ErrorMessage().c_str());
    kvWprintf(L"\tSource = %s\n", error.Source().c_str());
    kvWprintf(L"\tDescription = %s\n", error.Description().c_str());
}

void JnOutputTemplate::writeDrawingHeader(IDispatch* sheet) {
    int row = 0, col = 0;
    if (!JnUiExcelAutomation::find(sheet, L"A1:A100", zeva::areas::text(kTextHeaderMarker), row, &col)) return;
    // The column number counted from 1 is the index of the column to its right.
    JnXl::Ref right = rangeOf(sheet, cellAddress(col, row));
    JnXl::call(right.get(), JnXl::disp::ClearNotes);
    JnXl::call(right.get(), JnXl::disp::ClearComments);
    // The whole path, however long.
    JnXl::put(right.get(), JnXl::disp::Value, _variant_t(ZevaDbApp::getCurDwgPathAndName().GetString()));
    JnXl::Ref below = rangeOf(sheet, cellAddress(col, row + 1));
    JnXl::call(below.get(), JnXl::disp::ClearNotes);
    JnXl::call(below.get(), JnXl::disp::ClearComments);
    JnXl::put(below.get(), JnXl::disp::NumberFormat, _variant_t(L"@"));
    JnXl::put(below.get(), JnXl::disp::Value, _variant_t(levelList().GetString()));
}

CString JnOutputTemplate::levelList() const {
    QzArray<CString> levels;
    auto collect = [&levels](const QzArray<AreaEvalData>& entries) {
        for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
            bool known = false;
            for (INT_PTR k = 0; k < levels.GetSize() && !known; ++k) known = levels[k] == entries[i].level;
            if (!known) levels.Add(entries[i].level);
        }
    };
    collect(m_rooms);
    collect(m_groups);
    CString list;
    for (INT_PTR k = 0; k < levels.GetSize(); ++k) {
        if (k > 0) list += L", ";
        list += levels[k];
    }
    return list;
}

double JnOutputTemplate::placeRoomSketch(const KvDbObjectId& roomId, const CString& roomNumber, HWND window,
                                         wchar_t column, int row, IDispatch* sheet) {
    QelRmCString extension(L"wmf"), file;
    if (!QzDbTmpFileManager::instance().getNewFileName(extension, file)) return 0.0;
    const int status = writeRoomShapeMetafile(roomId, file.GetString(), window, false, 0.0);
    if (status != 0) {
        // A picture of a file that was not written would be an empty frame.
        (void)DeleteFileW(file.GetString());
        CString message;
        message.Format(zeva::areas::text(8092).GetString(), roomNumber.GetString(), status);
        kvutPrintf(L"\n%s", message.GetString());
        return 0.0;
    }
    const double height = insertRoomPicture(file.GetString(), column, row, sheet);
    // The sheet keeps its own copy of the picture, so the file goes at once: a folder
    // holding a file per room of the output makes every further new name slower to find.
    (void)DeleteFileW(file.GetString());
    return height;
}

double JnOutputTemplate::insertRoomPicture(const CString& file, wchar_t column, int row, IDispatch* sheet) {
    column = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(column)));
    if (column < L'A' || column > L'Z') return 0.0;
    double left = 0.0, top = 0.0;
    try {
        if (column != L'A') {
            CString address;
            address.Format(L"A1:%c%d", static_cast<wchar_t>(column - 1), row);
            JnXl::Ref range = rangeOf(sheet, address);
            left = static_cast<long>(JnXl::get(range.get(), JnXl::disp::Width));
        }
        if (row >= 2) {
            int next = 1;
            CString address;
            while (row - next > kRowsPerBlock) {
                address.Format(L"A%d:A%d", next, next + kRowsPerBlock - 1);
                top += static_cast<double>(JnXl::get(rangeOf(sheet, address).get(), JnXl::disp::Height));
                next += kRowsPerBlock;
            }
            address.Format(L"A%d:A%d", next, row - 1);
            top += static_cast<double>(JnXl::get(rangeOf(sheet, address).get(), JnXl::disp::Height));
        }
    } catch (const _com_error&) {
        // A failed measurement leaves the picture where the values measured so far put it.
    }
    JnXl::Ref app = JnXl::object(sheet, JnXl::disp::Application);
    const _bstr_t versionText(JnXl::get(app.get(), JnXl::disp::Version));
    // The version text always has a point ("16.0"), whatever the user's locale.
    const double version = versionText.length() > 0 ? std::wcstod(versionText, nullptr) : 0.0;
    JnXl::Ref picture;
    if (version >= 14.0) {
        JnXl::Ref shapes = JnXl::object(sheet, JnXl::disp::Shapes);
        // A sheet without a shape collection takes no picture: the caller goes on without it.
        if (!shapes) return -1.0;
        picture = JnXl::object(shapes.get(), JnXl::disp::AddPicture,
                               {_variant_t(file.GetString()), _variant_t(false), _variant_t(true),
                                _variant_t(left + kPictureInset), _variant_t(top + kPictureInset),
                                _variant_t(kPictureSize), _variant_t(kPictureSize)},
                               DISPATCH_METHOD);
    } else {
        JnXl::Ref pictures = JnXl::object(sheet, JnXl::disp::Pictures, {}, DISPATCH_METHOD);
        if (!pictures) return -1.0;
        picture = JnXl::object(pictures.get(), JnXl::disp::Insert, {_variant_t(file.GetString())}, DISPATCH_METHOD);
    }
    if (!picture) return -1.0;
    JnXl::put(picture.get(), JnXl::disp::Width, _variant_t(kPictureSize));
    JnXl::put(picture.get(), JnXl::disp::Height, _variant_t(kPictureSize));
    JnXl::put(picture.get(), JnXl::disp::Left, _variant_t(left + kPictureInset));
    JnXl::put(picture.get(), JnXl::disp::Top, _variant_t(top + kPictureInset));
    return static_cast<double>(JnXl::get(picture.get(), JnXl::disp::Height));
}
