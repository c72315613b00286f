// The grids of the area evaluation (rows, check marks read back, deletions
// refused for the current drawing) and the order of entries by number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AreasUiTestSupport.h"
#include "XmlTestSupport.h"
#include "ZevaAreasUi/JnUiAreaEvalGRVGrid.h"
#include "ZevaAreasUi/JnUiAreaEvalRoomsGrid.h"
#include "ZevaAreasUi/JnUiAreaEvalSort.h"
#include "ZevaAreasUi/JnUiAreasText.h"

namespace {

class AreaEvalGridTest : public areastest::AreasHostTest {};

VolumeEvalData volume(const wchar_t* description, bool selected, const wchar_t* path = L"") {
    VolumeEvalData v;
    v.description = description;
    v.selected = selected;
    v.xrefName = path;
    return v;
}

AreaEvalData numbered(const wchar_t* number, const wchar_t* description = L"") {
    AreaEvalData e;
    e.number = number;
    e.description = description;
    return e;
}

TEST_F(AreaEvalGridTest, VolumesShowRowsAndOnlyTheClickedCheckChanges) {
    JnUiAreaEvalGRVGrid grid(1350);
    EXPECT_EQ(grid.columns(), 4);
    EXPECT_EQ(JnUiAreaEvalGRVGrid(1351).columns(), 5) << "other drawings: the path column";
    for (auto* d : {L"A", L"B", L"C"}) grid.getVal().Add(volume(d, false));
    grid.valueToGrid();
    ASSERT_EQ(grid.rows(), 4);
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(std::wstring(grid.itemText(QzCellID(r, 0)).GetString()), std::to_wstring(r));
    EXPECT_EQ(std::wstring(grid.itemText(QzCellID(2, 2)).GetString()), L"B");

    // A click on the check mark of row 2: the grid toggles the image, makes the cell current and saves.
    CString text;
    int image = grid.itemImage(QzCellID(2, 1));
    grid.getCheckBoxData(text, image);
    EXPECT_EQ(image, 1);
    grid.setItemImage(QzCellID(2, 1), image);
    grid.setCurrentCell(QzCellID(2, 1));
    grid.gridToValue();
    EXPECT_FALSE(grid.getVal()[0].selected);
    EXPECT_TRUE(grid.getVal()[1].selected);
    EXPECT_FALSE(grid.getVal()[2].selected);
    int other = 7;
    grid.getCheckBoxData(text, other);
    EXPECT_EQ(other, 7) << "only 0 and 1 toggle";
}

TEST_F(AreaEvalGridTest, DeletingKeepsCurrentDrawingEntriesAndIgnoresRowsWithoutEntry) {
    JnUiAreaEvalGRVGrid grid(1351);
    grid.getVal().Add(volume(L"own", true));
    grid.getVal().Add(volume(L"other", true, L"C:\\Plans\\other.dwg"));
    grid.valueToGrid();
    EXPECT_TRUE(grid.afterDeleteRowCol(QzCellID(1, -1)));
    EXPECT_EQ(grid.getVal().GetSize(), 2) << "an entry of the current drawing stays";
    EXPECT_NE(transcript().find(zeva::areas::text(1043).GetString()), std::wstring::npos);
    EXPECT_TRUE(grid.afterDeleteRowCol(QzCellID(5, -1)));
    EXPECT_EQ(grid.getVal().GetSize(), 2) << "a row without entry changes nothing";
    EXPECT_TRUE(grid.afterDeleteRowCol(QzCellID(2, -1)));
    ASSERT_EQ(grid.getVal().GetSize(), 1);
    EXPECT_EQ(std::wstring(grid.getVal()[0].description.GetString()), L"own");

    JnUiAreaEvalRoomsGrid rooms(1154);
    AreaEvalData read = numbered(L"1");
    read.xrefName = L"C:\\Plans\\other.dwg";
    rooms.getVal().Add(read);
    EXPECT_TRUE(rooms.afterDeleteRowCol(QzCellID(1, -1)));
    EXPECT_EQ(rooms.getVal().GetSize(), 0) << "a room read from another drawing goes";
}

TEST_F(AreaEvalGridTest, SortByNumberAsTextKeepsEqualNumbersInOrder) {
    QzArray<AreaEvalData> source, target;
    const wchar_t* numbers[] = {L"2", L"10", L"b", L"B", L"2"};
    const wchar_t* tags[] = {L"first", L"", L"", L"", L"second"};
    for (int i = 0; i < 5; ++i) source.Add(numbered(numbers[i], tags[i]));
    target.Add(numbered(L"stale"));
    sortAreaEvalEntries(source, target);
    std::vector<std::wstring> got;
    for (int i = 0; i < target.GetSize(); ++i) got.push_back(target[i].number.GetString());
    EXPECT_EQ(got, (std::vector<std::wstring>{L"10", L"2", L"2", L"B", L"b"}));
    EXPECT_EQ(std::wstring(target[1].description.GetString()), L"first");
    EXPECT_EQ(std::wstring(target[2].description.GetString()), L"second");
    sortAreaEvalEntries(QzArray<AreaEvalData>(), target);
    EXPECT_EQ(target.GetSize(), 0);
}

TEST_F(AreaEvalGridTest, RoomsGridSortsItsListByTheChosenColumn) {
    JnUiAreaEvalRoomsGrid groups(1164);
    EXPECT_EQ(groups.columns(), 7);
    JnUiAreaEvalRoomsGrid rooms(1154);
    EXPECT_EQ(rooms.columns(), 6);
    for (auto* n : {L"b2", L"A1", L"a3"}) rooms.getVal().Add(numbered(n));
    rooms.setSortingColumn(2);
    rooms.setSortingDirection(1);
    rooms.valueToGrid();
    EXPECT_EQ(std::wstring(rooms.getVal()[0].number.GetString()), L"A1") << "compared in lower case";
    EXPECT_EQ(std::wstring(rooms.itemText(QzCellID(2, 2)).GetString()), L"a3");
    rooms.setSortingDirection(2);
    rooms.valueToGrid();
    EXPECT_EQ(std::wstring(rooms.getVal()[0].number.GetString()), L"b2");
}

// Every sorting column of both grids, in both directions: the entries carry
// their first position in `area`, which no column sorts by.
TEST_F(AreaEvalGridTest, EachSortingColumnOrdersByItsKeyAndKeepsEqualKeysInPlace) {
    struct Entry {
        const wchar_t *number, *level, *path;
        bool ticked, flag;
    };
    const std::vector<Entry> entries = {
        {L"r-2", L"eg", L"C:\\b.dwg", true, false},
        {L"A1", L"OG", L"", false, true},
        {L"r-10", L"EG", L"C:\\B.dwg", true, true},
        {L"a1", L"OG", L"C:\\a.dwg", false, false},
    };
    const struct {
        unsigned grid;
        int column, direction;
        std::vector<int> order;
        const char* why;
    } cases[] = {
        {1154, 2, 1, {1, 3, 2, 0}, "lower-cased ordinal: r-10 before r-2, A1 and a1 equal and in place"},
        {1154, 2, 2, {0, 2, 1, 3}, "descending keeps equal keys in place too"},
        {1154, 1, 1, {1, 3, 0, 2}, "unticked entries first"},
        {1154, 1, 2, {0, 2, 1, 3}, "ticked entries first"},
        {1154, 4, 1, {2, 1, 3, 0}, "stories case-sensitive: EG, OG, eg"},
        {1154, 5, 1, {1, 2, 3, 0}, "rooms: column 5 is the drawing path, case-sensitive"},
        {1164, 5, 1, {0, 3, 1, 2}, "groups: column 5 is the group flag"},
        {1164, 6, 1, {1, 2, 3, 0}, "groups: column 6 is the drawing path"},
        {1154, 0, 1, {0, 1, 2, 3}, "the row-number column keeps the order"},
    };
    for (const auto& c : cases) {
        JnUiAreaEvalRoomsGrid grid(c.grid);
        for (size_t i = 0; i < entries.size(); ++i) {
            AreaEvalData e = numbered(entries[i].number);
            e.level = entries[i].level;
            e.xrefName = entries[i].path;
            e.selected = entries[i].ticked;
            e.floorFinish = entries[i].flag;
            e.area = static_cast<double>(i);
            grid.getVal().Add(e);
        }
        grid.setSortingColumn(c.column);
        grid.setSortingDirection(c.direction);
        grid.valueToGrid();
        std::vector<int> order;
        for (INT_PTR i = 0; i < grid.getVal().GetSize(); ++i) order.push_back(static_cast<int>(grid.getVal()[i].area));
        EXPECT_EQ(order, c.order) << c.why;
        // The rows show the sorted list.
        EXPECT_EQ(grid.itemText(QzCellID(1, 2)), grid.getVal()[0].number) << c.why;
    }
}

// The number and description columns sort by the texts the rows show: with
// the story in front where the room's style adds it, and the description
// before an unreadable drawing's row replaces it by 5059.
TEST_F(AreaEvalGridTest, NumberAndDescriptionSortByTheShownTexts) {
    auto* r = new ZevaDbAreaRoom;
    r->setProfile(xmltest::box(0, 0, 4, 5));
    r->setRoomNumber(L"1");
    r->setDescription(L"Room");
    ASSERT_EQ(r->setLevel(L"OG"), Korv::eOk);
    const KvDbObjectId roomId = testkit::addEntity(db, r);
    xmltest::setStoryNaming(db, roomId, true);

    AreaEvalData room = numbered(L"1", L"Room");
    room.objectId = roomId;
    room.level = L"OG";
    // Keys between the stored and the shown texts: "b" after "1" but before "og-1",
    // "pantry" before "room" but after "og-room".
    AreaEvalData other = numbered(L"B", L"Pantry");
    other.xrefName = L"C:\\Plans\\gone.dwg";
    other.xrefMissing = true;
    for (int column : {2, 3}) {
        JnUiAreaEvalRoomsGrid grid(1154);
        grid.getVal().Add(room);
        grid.getVal().Add(other);
        grid.setSortingColumn(column);
        grid.setSortingDirection(1);
        grid.valueToGrid();
        ASSERT_EQ(grid.getVal().GetSize(), 2);
        EXPECT_EQ(grid.getVal()[0].objectId.isNull(), column == 2) << "column " << column;
        const int roomRow = column == 2 ? 2 : 1, otherRow = 3 - roomRow;
        EXPECT_EQ(std::wstring(grid.itemText(QzCellID(roomRow, 2)).GetString()), L"OG-1");
        EXPECT_EQ(std::wstring(grid.itemText(QzCellID(roomRow, 3)).GetString()), L"OG-Room");
        EXPECT_EQ(grid.itemText(QzCellID(otherRow, 3)), zeva::areas::text(5059));
        // The unreadable drawing's row is white on dark red from the number on; the other row is not.
        for (int c = 2; c <= 5; ++c) {
            EXPECT_EQ(grid.itemBkColour(QzCellID(otherRow, c)), RGB(150, 0, 0)) << c;
            EXPECT_EQ(grid.itemFgColour(QzCellID(otherRow, c)), RGB(255, 255, 255)) << c;
            EXPECT_NE(grid.itemBkColour(QzCellID(roomRow, c)), RGB(150, 0, 0)) << c;
        }
    }
}

} // namespace
