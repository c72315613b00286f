// The frame of the room workbook: its six sheets, the room records the detail
// sheets fill and the summary reads, the summary sheet itself, and the
// template part of each worksheet.
#include <algorithm>
#include <set>

#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesUi/JnUiRoomOutput.h"

namespace {

CString roomText(unsigned id) { return JnUiQuantitiesOutput::moduleText(L"ZevaQuantitiesUi", id); }

bool unitsLess(const CString& a, const CString& b) { return JnUiQuantitiesOutput::SheetNameLess()(a, b); }

// The six lists of a room, in the order of the summary's column pairs.
struct SummaryList {
    JnUiQntRoomMeasures::Entries JnUiQntRoomMeasures::*entries;
    const wchar_t* labelKey;
    const wchar_t* valueKey;
    bool threshold;
    bool furnishing;
};
const SummaryList kLists[6] = {
    {&JnUiQntRoomMeasures::wallEntries, L"_WallSurfaces", L"_WallSurfacesVal", false, false},
    {&JnUiQntRoomMeasures::floorEntries, L"_FloorSurfaces", L"_FloorSurfacesVal", false, false},
    {&JnUiQntRoomMeasures::thresholdEntries, L"_ThresholdArea", L"_Area", true, false},
    {&JnUiQntRoomMeasures::ceilingEntries, L"_SlabSurfaces", L"_SlabSurfacesVal", false, false},
    {&JnUiQntRoomMeasures::circumferenceEntries, L"_RoomCircumference", L"_RoomCircumferenceVal", false, false},
    {&JnUiQntRoomMeasures::furnishingEntries, L"_FurnishingObjects", L"_FurnishingObjectsVal", false, true},
};

} // namespace

bool JnUiQntRoomRow::operator<(const JnUiQntRoomRow& o) const {
    if (groupNumber != o.groupNumber) return unitsLess(groupNumber, o.groupNumber);
    const int names = QzUiUtils::stringCmp(groupName, o.groupName);
    if (names != 0) return names < 0;
    // Names the comparison takes as equal but that differ stay apart, in a fixed order.
    if (groupName != o.groupName) return unitsLess(groupName, o.groupName);
    if (roomNumber != o.roomNumber) return unitsLess(roomNumber, o.roomNumber);
    return id < o.id;
}

bool JnUiQntRoomRow::operator==(const JnUiQntRoomRow& o) const {
    return groupName == o.groupName && groupNumber == o.groupNumber && roomName == o.roomName &&
           roomNumber == o.roomNumber && id == o.id;
}

const std::vector<unsigned>& JnUiRoomOutput::sheetTextIds() {
    static const std::vector<unsigned> ids = {8223, 8224, 8225, 8226, 8227, 8228};
    return ids;
}

namespace {
// The columns that state a surface's size as drawn rather than a quantity of it: a wall face's
// length or width, its height and an arch's rise are never summed, so they keep a figure's own
// few decimals more than the drawing's. Every other number column (areas, reveals, thresholds,
// perimeters, prices) is rounded to the drawing's decimals, as the room XML and the bills state
// it and as the sums add it.
const std::set<CString>& roomDimensionKeys() {
    static const std::set<CString> keys = {L"_LengthOrWidth", L"_Height", L"_Rise"};
    return keys;
}
} // namespace

void JnUiRoomOutput::registerSheets() {
    for (unsigned id : sheetTextIds())
        sheetTable(roomText(id), JnUiSheetEntry())->setRoundsToPrecision(true, roomDimensionKeys());
}

// Found by its key: the map orders the records as the summary walks them.
JnUiQntRoomMeasures& JnUiRoomOutput::findOrAddRoom(const JnUiQntRoomRow& row) { return mRoomRecords[row]; }

void JnUiRoomOutput::writeTemplateOutput(IDispatch* sheet, QzUiTTable* table) {
    const CString header[4] = {documentText(0), documentText(1), mTitle, documentText(2)};
    if (fillTemplate(sheet, table, header, nullptr)) return;
    for (const auto& [name, entry] : sheets())
        if (&entry.table == table) mFailedSheets.push_back(name);
}

void JnUiRoomOutput::addWindowSurfaceEntries() {
    for (auto& [row, m] : mRoomRecords) {
        (void)row;
        if (m.windowSurfaces != 0.0) m.wallEntries.emplace(roomText(8324), m.windowSurfaces);
        if (m.windowAssemblySurfaces != 0.0) m.wallEntries.emplace(roomText(8326), m.windowAssemblySurfaces);
    }
}

void JnUiRoomOutput::buildTables() {
    addWindowSurfaceEntries();
    JnUiSheetEntry filled;
    filled.filled = true;
    QzUiTTable* table = sheetTable(roomText(8228), filled);
    table->clear();
    table->setLabel(roomText(8234));
    const bool prices = mFlag5;
    const std::pair<const wchar_t*, unsigned> columns[] = {
        {L"_RoomGroupNumber", 8236},   {L"_RoomGroup", 8235},
        {L"_WallSurfaces", 8249},      {L"_WallSurfacesVal", prices ? 8299u : 8246u},
        {L"_FloorSurfaces", 8250},     {L"_FloorSurfacesVal", prices ? 8299u : 8246u},
        {L"_ThresholdArea", 8274},     {L"_Area", 8246},
        {L"_SlabSurfaces", 8251},      {L"_SlabSurfacesVal", prices ? 8299u : 8246u},
        {L"_RoomCircumference", 8252}, {L"_RoomCircumferenceVal", prices ? 8329u : 8247u},
        {L"_FurnishingObjects", 8253}, {L"_FurnishingObjectsVal", prices ? 8327u : 8248u}};
    for (const auto& [key, caption] : columns) table->addColumn(new QzUiTSimpleColumn(key, roomText(caption)));
    for (const wchar_t* key : {L"_WallSurfacesVal", L"_FloorSurfacesVal", L"_Area", L"_SlabSurfacesVal"})
        table->setColumnPrecision(key, areaPrecision());
    table->setColumnPrecision(L"_RoomCircumferenceVal", lengthPrecision());
    const CString price = roomText(8298);

    using Totals = JnUiQntRoomMeasures::Entries;
    Totals group[6], sheet[6];
    // The column pairs of the sub-rows under `parent`, from the six lists.
    auto fill = [&](QzUiTComplexRow* parent, const Totals* lists[6], bool footnotes, Totals* groupSums,
                    Totals* sheetSums, int* finalCounters) {
        size_t n = 0;
        for (int l = 0; l < 6; ++l) n = std::max(n, lists[l]->size());
        std::vector<QzUiTGenericRow*> rows;
        for (size_t i = 0; i < n; ++i) {
            QzUiTGenericRow* row = footnotes
                                       ? static_cast<QzUiTGenericRow*>(new QzUiTFootnoteRow(L"", table, L"", parent))
                                       : new QzUiTSimpleRow(L"", table, L"", parent);
            for (const SummaryList& list : kLists) {
                row->addCell(list.labelKey, QzUiTCell(_variant_t(L"")));
                row->addCell(list.valueKey, QzUiTCell(_variant_t(L"")));
            }
            rows.push_back(row);
        }
        for (int l = 0; l < 6; ++l) {
            const SummaryList& list = kLists[l];
            size_t counter = 0;
            for (const auto& [label, value] : *lists[l]) {
                size_t at = counter;
                if (!list.threshold && label == price) at = n - 1;
                else ++counter;
                rows[at]->setCell(list.labelKey, QzUiTCell(_variant_t(label.GetString())));
                QzUiTCell cell{_variant_t(value)};
                if (list.furnishing) cell.getStyle().setPrecision(label == price ? lengthPrecision() : 0.0);
                rows[at]->setCell(list.valueKey, cell);
                if (groupSums != nullptr) groupSums[l][label] += value;
                if (sheetSums != nullptr) sheetSums[l][label] += value;
            }
            if (finalCounters != nullptr) finalCounters[l] = static_cast<int>(counter);
        }
        return rows;
    };
    auto totalBlock = [&](const CString& label, Totals* totals, bool framedHead) {
        auto* head = new QzUiTComplexRow(label, table, L"_RoomGroupNumber", nullptr);
        head->setAllowBorders(false);
        head->setAllWithBold(true);
        if (framedHead) head->setBorderAround(true);
        table->addRow(head);
        const Totals* lists[6] = {&totals[0], &totals[1], &totals[2], &totals[3], &totals[4], &totals[5]};
        (void)fill(head, lists, true, nullptr, nullptr, nullptr);
    };

    CString currentGroup;
    for (auto& [key, m] : mRoomRecords) {
        if (key.groupName != currentGroup) {
            if (!currentGroup.IsEmpty()) {
                totalBlock(currentGroup, group, false);
                for (Totals& t : group) t.clear();
            }
            auto* header = new QzUiTFootnoteRow(key.groupName, table, L"_RoomGroup", nullptr);
            header->addCell(L"_RoomGroupNumber", QzUiTCell(_variant_t(key.groupNumber.GetString())));
            header->setBorderAround(true);
            table->addRow(header);
            currentGroup = key.groupName;
        }
        auto* room = new QzUiTComplexRow(key.roomName, table, L"_RoomGroup", nullptr);
        room->addCell(L"_RoomGroupNumber", QzUiTCell(_variant_t(key.roomNumber.GetString())));
        table->addRow(room);
        const Totals* lists[6];
        for (int l = 0; l < 6; ++l) lists[l] = &(m.*kLists[l].entries);
        int counters[6] = {};
        std::vector<QzUiTGenericRow*> rows = fill(room, lists, false, group, sheet, counters);
        // Furnishing cells below its last entry show a blank down to the other lists' end.
        const int q = *std::max_element(counters, counters + 5);
        for (int i = counters[5]; i < q && i < static_cast<int>(rows.size()); ++i) {
            rows[static_cast<size_t>(i)]->setCell(L"_FurnishingObjects", QzUiTCell(_variant_t(L" ")));
            rows[static_cast<size_t>(i)]->setCell(L"_FurnishingObjectsVal", QzUiTCell(_variant_t(L" ")));
        }
    }
    totalBlock(currentGroup, group, false);
    totalBlock(roomText(8315), sheet, true);
}
