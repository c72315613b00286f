// The room result grid: columns per kind, values and totals (records without
// quantities passed over), identifier lists, column widths kept per header,
// and its editing: materials joined and pre-checked, surfaces given to
// sub-areas, deleting only what the user added, indexes outside the list,
// the context menu, the sub-areas dialog's user-changed flags, and the
// material dialog's limit of five and horizontal extent.
#include <vector>

#include "QuantitiesUiTestSupport.h"
#include "ZevaBaseDb/QzRoomQntData.h"
#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaBaseUi/QzUiResources.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaQuantitiesDb/JnDbRangeManager.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiCheckListBox.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesUi/JnUiRoomQntGrid.h"
#include "ZevaQuantitiesUi/JnUiRoomQntMaterialDialog.h"
#include "ZevaQuantitiesUi/JnUiRoomQntPropSheet.h"
#include "ZevaQuantitiesUi/JnUiRoomQntQuantitiesPage.h"
#include "ZevaQuantitiesUi/JnUiRoomQntSubAreas.h"
#include "ZevaQuantitiesUi/JnUiRoomQntSubAreasGrid.h"
#include "kvcore/KvEdInput.h"
#include "kvwin/user.h"
#include "qelarch/QelDbWall.h"
#include "testkit/ModelSpace.h"
#include "mfcx/gdi.h"

namespace {

QzQntSubEntityData gridFace(short kind, QzQntEntityType type) {
    QzQntSubEntityData face;
    face.setRoomObjType(kind);
    face.setType(type);
    face.setSurface(L"Putz");
    face.setDescription(L"Fläche");
    return face;
}

QzQntSubEntityData gridWall(double length, unsigned number, QzQntEntityType type = QzQntEntityType::kWall) {
    QzQntSubEntityData face = gridFace(1, type);
    QzQntWallData wall;
    wall.area = length * 2.5;
    wall.height = 2.5;
    wall.length = length;
    wall.mainIds.Add(number);
    face.setQuantities(&wall);
    return face;
}

// Room "1.01": walls 4, 5, 4, 5 m long and 2.5 m high, a floor slab and a ceiling
// of 20 m², the circumference of 18 m and a furnishing object counted twice.
JnDbQntRoomCalculationData gridOffice() {
    QzQntRoomData room;
    unsigned n = 1;
    for (double length : {4.0, 5.0, 4.0, 5.0}) room.faces.Add(gridWall(length, n++));
    for (short kind : {2, 3}) {
        QzQntSubEntityData face = gridFace(kind, kind == 2 ? QzQntEntityType::kFloorSlab : QzQntEntityType::kSlab);
        QzQntSlabData slab;
        slab.area = 20;
        slab.mainIds.Add(n++);
        face.setQuantities(&slab);
        room.faces.Add(face);
    }
    QzQntSubEntityData ring = gridFace(4, QzQntEntityType::kPolyline);
    QzQntPLineData line;
    line.length = 18;
    line.area = 20;
    line.mainIds.Add(n++);
    ring.setQuantities(&line);
    room.faces.Add(ring);
    QzQntSubEntityData chair = gridFace(5, QzQntEntityType::kBlock);
    QzQntBlockData block;
    block.mainIds.Add(5);
    block.mainIds.Add(6);
    chair.setQuantities(&block);
    room.faces.Add(chair);
    QzArray<QzQntRoomData> rooms;
    rooms.Add(room);
    JnDbQntRoomCalculationData data;
    data.setRooms(rooms);
    return data;
}

QzArray<unsigned int> gridIds(std::initializer_list<unsigned int> values) {
    QzArray<unsigned int> ids;
    for (unsigned v : values) ids.Add(v);
    return ids;
}

QzQntSubAreaData gridSubArea(int type, int subEntity) {
    QzQntSubAreaData s;
    s.setType(type);
    s.setSubEntity(subEntity);
    s.setVobArea(true, 0);
    return s;
}

class RoomGridTest : public qntuitest::QuantitiesHostTest {
protected:
    void SetUp() override {
        QuantitiesHostTest::SetUp();
        ASSERT_EQ(db->setInsunits(6), Korv::eOk); // metres
        // The take-off needs a room object and a range that shows every kind.
        JnDbRangeData range;
        range.setStrRange(QelRmCString(L"Alle"));
        QzArray<bool> flags;
        for (int k = 0; k < 6; ++k) flags.Add(k < 5);
        range.setRoomRange(flags);
        ASSERT_TRUE(JnDbRangeManager::instance().saveRoomRange(range));
        ASSERT_TRUE(QzUiStyleManager::instance().getStyleId(ZevaDictRoomRange::desc(), L"Alle", rangeId, nullptr));
        auto* wall = new QelDbWall;
        ASSERT_EQ(wall->set(KvGePoint3d(0, -5, 0), KvGePoint3d(4, -5, 0), 0.24, 2.5), Korv::eOk);
        roomId = testkit::addEntity(db, wall);
        page.setCalculation(office());
        grid = page.grid();
        ASSERT_NE(grid, nullptr);
    }
    std::wstring cell(int row, int col) const { return grid->itemText(QzCellID(row, col)).GetString(); }
    static std::wstring storedWidths(const wchar_t* value = L"1114") {
        QzRegistry_ reg(L"Room_Quantitities\\Dialog", KvDb::kForRead, CString(), false);
        CString text;
        (void)reg.getString(value, text);
        return text.GetString();
    }

    // The office take-off on the test's room and range.
    JnDbQntRoomCalculationData office(JnDbQntRoomCalculationData data = gridOffice()) const {
        QzArray<QzQntRoomData> rooms = data.rooms();
        for (INT_PTR i = 0; i < rooms.GetSize(); ++i) rooms[i].room = QzDbObjectId(roomId, KvDbHandle(), {});
        data.setRooms(rooms);
        data.setRangeId(rangeId);
        return data;
    }
    // The reduction typed into the page's edit (metres).
    void setHeight(double metres) {
        auto* edit = dynamic_cast<QzUiDistPrecEdit*>(page.getProperty(1025));
        ASSERT_NE(edit, nullptr);
        edit->setVal(metres);
        page.childWasChanged(edit, 0);
    }

    JnUiRoomQntQuantitiesPage page{L"ZevaQuantitiesUi", 1012, 0};
    JnUiRoomQntGrid* grid = nullptr;
    KvDbObjectId rangeId, roomId;
};

TEST_F(RoomGridTest, ColumnsPerKindAndTheKindsTotals) {
    const struct {
        int kind, columns;
        double total;
    } cases[] = {{5066, 8, 45.0}, {5067, 8, 20.0}, {5068, 7, 20.0}, {5069, 7, 18.0}, {5070, 4, 2.0}};
    page.show(0, 5066);
    setHeight(0);
    for (const auto& c : cases) {
        page.show(0, c.kind);
        EXPECT_EQ(grid->columns(), c.columns) << c.kind;
        EXPECT_NEAR(page.total(), c.total, 1e-9) << c.kind;
    }
    grid->setRoomObjKind(4711);
    EXPECT_EQ(grid->columnCountOfKind(), 1) << "no kind of the five";
    page.show(0, 5066);
    setHeight(0.3);
    EXPECT_NEAR(page.total(), 39.6, 1e-9) << "the wall area above 0.30 m";
    EXPECT_EQ(cell(1, 5), L"2.20");
    EXPECT_EQ(cell(1, 6), L"1");
    // A record without quantities adds nothing and does not end the sum.
    QzArray<QzQntSubEntityData>& records = grid->getVal();
    records[1].setQuantities(nullptr);
    EXPECT_NEAR(grid->total(), 39.6 - 12.5 * 2.2 / 2.5, 1e-9);
}

TEST_F(RoomGridTest, ACircumferenceSignTheListDoesNotHoldIsRefusedNamingItAndTheRowKeepsItsSign) {
    // A second circumference: the first row's sign is fixed, the second's is edited.
    JnDbQntRoomCalculationData data = gridOffice();
    QzArray<QzQntRoomData> rooms = data.rooms();
    for (INT_PTR i = 0; i < rooms[0].faces.GetSize(); ++i)
        if (rooms[0].faces[i].roomObjType() == zeva::kRoomOutline) {
            rooms[0].faces.Add(rooms[0].faces[i]);
            break;
        }
    data.setRooms(rooms);
    const struct {
        const wchar_t* typed;
        bool taken, subtract;
    } cases[] = {{L"-", true, true},   {L"x", false, true},   {L"", false, true},
                 {L"+-", false, true}, {L" + ", true, false}, {L"-1", false, false}};
    JnUiRoomQntPropSheet sheet(nullptr, 0, 0);
    sheet.enableMruAndPreview(false);
    std::vector<std::wstring> warnings;
    ui().expectDialog({L"ZevaQuantitiesUi", 1017}, [&](kvui::DialogDriver& d) {
        ASSERT_TRUE(d.page(3));
        JnUiRoomQntQuantitiesPage* quantities = sheet.quantitiesPage();
        quantities->setCalculation(office(data));
        quantities->show(0, 5069);
        JnUiRoomQntGrid* g = quantities->grid();
        ASSERT_EQ(g->getVal().GetSize(), 2);
        for (const auto& c : cases) {
            const size_t before = warnings.size();
            if (!c.taken)
                ui().expectMessageBox([&](const kvui::MessageBoxRequest& box) {
                    warnings.push_back(box.text);
                    return IDOK;
                });
            ASSERT_TRUE(g->setItemText(QzCellID(2, 3), c.typed));
            EXPECT_EQ(g->afterEndInPlaceEdit(QzCellID(2, 3), 0), c.taken) << kv::toUtf8(c.typed);
            EXPECT_EQ(g->getVal()[1].subtract(), c.subtract) << kv::toUtf8(c.typed);
            if (c.taken) {
                EXPECT_EQ(warnings.size(), before) << kv::toUtf8(c.typed);
                continue;
            }
            ASSERT_EQ(warnings.size(), before + 1) << kv::toUtf8(c.typed);
            CString want = zeva::ui::text(10404); // nothing typed: no format at all
            if (*c.typed != 0) want.Format(zeva::ui::text(10408).GetString(), CString(c.typed).Trim().GetString());
            EXPECT_EQ(warnings.back(), std::wstring(want.GetString()));
        }
        d.cancel();
    });
    (void)sheet.DoModal();
}

TEST_F(RoomGridTest, CellsOfWallsOfAVirtualBoundaryAndOfFurnishing) {
    JnDbQntRoomCalculationData data = gridOffice();
    QzArray<QzQntRoomData> rooms = data.rooms();
    rooms[0].faces.Add(gridWall(3.0, 9, QzQntEntityType::kVirtualBoundary));
    data.setRooms(rooms);
    page.setCalculation(office(data));
    page.show(0, 5066);
    setHeight(0.3);
    EXPECT_EQ(cell(5, 5), L"2.50") << "a virtual boundary's height is taken whole";
    EXPECT_EQ(cell(1, 5), L"2.20");
    EXPECT_EQ(cell(1, 7), qntuitest::moduleText(L"ZevaQuantitiesUi", 1877));
    page.show(0, 5070);
    EXPECT_EQ(cell(1, 2), L"2");
    EXPECT_EQ(cell(1, 3), L"5 ,6");
    const struct {
        QzArray<unsigned int> ids;
        const wchar_t* text;
    } lists[] = {{gridIds({3, 7, 12}), L"3 ,7 ,12"}, {gridIds({}), L""}, {gridIds({5}), L"5"}};
    for (const auto& l : lists) EXPECT_EQ(std::wstring(JnUiRoomQntGrid::formatIdList(l.ids).GetString()), l.text);
}

TEST_F(RoomGridTest, ColumnWidthsAreKeptPerHeaderTextAndSavedWhenTheKindRepeats) {
    // A grid of its own, under a value of its own (the page's grid has saved its widths already).
    JnUiRoomQntGrid plain(1115);
    plain.setColumnCount(2, false);
    ASSERT_TRUE(plain.setItemText(QzCellID(0, 0), L"A"));
    ASSERT_TRUE(plain.setItemText(QzCellID(0, 1), L"B"));
    ASSERT_TRUE(plain.setColumnWidth(0, 40));
    ASSERT_TRUE(plain.setColumnWidth(1, 180));
    plain.saveColumnSizesToReg(1115, L"Room_Quantitities\\Dialog");
    EXPECT_EQ(storedWidths(L"1115"), L"A$40$B$180");
    {
        // A "$" in a header leaves the array odd: the last header has no width after it.
        QzRegistry_ reg(L"Room_Quantitities\\Dialog", KvDb::kForWrite, CString(), false);
        ASSERT_TRUE(reg.setString(L"1115", L"A$55$B"));
    }
    plain.restoreColumnSizesFromReg(1115, L"Room_Quantitities\\Dialog");
    EXPECT_EQ(plain.columnWidth(0), 55);

    // The page's own grid: its first filling was the set-up's (walls).
    grid->setColumnWidth(1, 111);
    page.show(0, 5066);
    EXPECT_EQ(storedWidths().find(L"$111"), std::wstring::npos) << "the second filling saves nothing";
    grid->setColumnWidth(0, 150);
    grid->setColumnWidth(1, 222);
    page.show(0, 5066);
    EXPECT_NE(storedWidths().find(L"$222"), std::wstring::npos) << "the third filling of walls saves";
    grid->setColumnWidth(1, 333);
    page.show(0, 5067);
    EXPECT_EQ(storedWidths().find(L"$333"), std::wstring::npos) << "a switch to floors does not save";
    EXPECT_EQ(grid->columnWidth(0), 150) << "the number column's header is shared by both kinds";
}

TEST_F(RoomGridTest, MaterialsAreJoinedByOneCommaAndPreCheckedByExactPieces) {
    QzArray<CString> names;
    for (const wchar_t* n : {L"A", L"B", L"C", L"D"}) names.Add(n);
    QzArray<bool> checks;
    for (bool c : {false, true, false, true}) checks.Add(c);
    EXPECT_EQ(JnUiRoomQntGrid::joinMaterials(names, checks), CString(L"B,D"));
    EXPECT_EQ(JnUiRoomQntGrid::joinMaterials(names, QzArray<bool>()), CString());
    const struct {
        const wchar_t* surface;
        std::vector<bool> checked;
    } cases[] = {{L"A,B,A", {true, true, false, false}},
                 {L"A, B", {true, false, false, false}},
                 {L"", {false, false, false, false}}};
    for (const auto& c : cases) {
        const QzArray<bool> got = JnUiRoomQntGrid::materialChecks(c.surface, names);
        ASSERT_EQ(got.GetSize(), 4);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(got[i], c.checked[i]) << c.surface << " " << i;
    }
}

TEST_F(RoomGridTest, AChosenMaterialReachesTheSubAreasButBeamsOnlyOnWalls) {
    QzArray<QzQntSubAreaData> subs;
    subs.Add(gridSubArea(0, 0));
    subs.Add(gridSubArea(1, 2));
    subs.Add(gridSubArea(1, 6));
    subs.Add(gridSubArea(3, 0));
    for (bool walls : {true, false}) {
        QzQntSubEntityData record = gridWall(4, 1);
        record.setSubAreaArray(subs);
        JnUiRoomQntGrid::propagateSurface(record, L"Fliesen", !walls);
        const QzArray<QzQntSubAreaData>& got = record.subAreaArray();
        EXPECT_EQ(record.surface(), CString(L"Fliesen"));
        EXPECT_EQ(got[0].surface(), CString(L"Fliesen"));
        EXPECT_EQ(got[1].surface(), CString(L"Fliesen"));
        EXPECT_EQ(got[2].surface(), CString(walls ? L"Fliesen" : L"")) << "the beam";
        EXPECT_EQ(got[3].surface(), CString()) << "only sub-areas of type 1 after the first";
    }
}

TEST_F(RoomGridTest, OnlyAddedRowsAreDeletedAndIndexesOutsideTheListAreIgnored) {
    page.show(0, 5066);
    QzArray<QzQntSubEntityData>& records = grid->getVal();
    records[1].setCalculationType(2);
    (void)grid->afterDeleteRowCol(QzCellID(2, 0));
    EXPECT_EQ(records.GetSize(), 3) << "a picked record goes";
    (void)grid->afterDeleteRowCol(QzCellID(1, 0));
    EXPECT_EQ(records.GetSize(), 3) << "a calculated record stays for the next filling";
    for (int row : {0, 99}) {
        (void)grid->afterDeleteRowCol(QzCellID(row, 0));
        EXPECT_FALSE(grid->afterEndInPlaceEdit(QzCellID(row, 1), 0));
    }
    EXPECT_EQ(records.GetSize(), 3);
    ASSERT_TRUE(grid->setItemText(QzCellID(1, 1), L"Nordwand"));
    EXPECT_TRUE(grid->afterEndInPlaceEdit(QzCellID(1, 1), 0));
    EXPECT_EQ(records[0].description(), CString(L"Nordwand"));
    EXPECT_EQ(records[0].descriptionState(), 1);

    grid->setSelectedRange(0, 0, 0, 7); // the header row: no record
    grid->OnLButtonUp(0, CPoint(0, 0));
    EXPECT_FALSE(page.selectedObjectEnabled());
    EXPECT_TRUE(page.selectedObject().isNull());
}

TEST_F(RoomGridTest, AnAddedRowPicksObjectsAndOnlyThoseCanBeDeleted) {
    auto* wall = new QelDbWall;
    ASSERT_EQ(wall->set(KvGePoint3d(0, 0, 0), KvGePoint3d(3, 0, 0), 0.24, 2.5), Korv::eOk);
    const KvDbObjectId picked = testkit::addEntity(db, wall);
    page.show(0, 5066);
    kvcore::InputQueue::instance().select({picked});
    (void)grid->afterInsertRowCol(QzCellID(5, 0));
    QzArray<QzQntSubEntityData>& records = grid->getVal();
    ASSERT_EQ(records.GetSize(), 5);
    EXPECT_EQ(records[4].entityId().getId(), picked);
    EXPECT_EQ(records[4].roomObjType(), zeva::kRoomWalls);
    EXPECT_EQ(records[4].calculationType(), 2);
    EXPECT_EQ(page.calculation().rooms()[0].faces.GetSize(), 9) << "the page holds the new record";
    (void)grid->afterDeleteRowCol(QzCellID(5, 0));
    EXPECT_EQ(grid->getVal().GetSize(), 4);
}

TEST_F(RoomGridTest, TheContextMenuOffersMaterialsOnlyToTheWideKinds) {
    std::vector<UINT> ids;
    auto collect = [&ids](HMENU menu) -> UINT {
        ids.clear();
        for (int i = 0; i < GetMenuItemCount(menu); ++i) ids.push_back(GetMenuItemID(menu, i));
        return 0;
    };
    page.show(0, 5066);
    grid->setSelectedRange(1, 0, 1, 7);
    ui().expectMenu(collect);
    grid->OnContextMenu(nullptr, CPoint(5, 5));
    EXPECT_EQ(ids, (std::vector<UINT>{2, 5, JnUiRoomQntGrid::kAssignMaterials}));
    EXPECT_EQ(grid->firstMenuRow, 0);
    EXPECT_EQ(grid->lastMenuRow, 0);
    page.show(0, 5070);
    grid->setSelectedRange(1, 0, 1, 3);
    ui().expectMenu(collect);
    grid->OnContextMenu(nullptr, CPoint(5, 5));
    EXPECT_EQ(ids, (std::vector<UINT>{2, 5}));
}

TEST_F(RoomGridTest, OkInTheSubAreasDialogSetsTheUserChangedFlagOfTheSwitchedFlag) {
    JnDbQntRoomCalculationData data = gridOffice();
    QzArray<QzQntRoomData> rooms = data.rooms();
    QzArray<QzQntSubAreaData> subs;
    subs.Add(gridSubArea(0, 0));
    subs.Add(gridSubArea(1, 2));
    rooms[0].faces[0].setSubAreaArray(subs);
    data.setRooms(rooms);
    JnUiRoomQntPropSheet sheet(nullptr, 0, 0);
    sheet.enableMruAndPreview(false);
    ui().expectDialog({L"ZevaQuantitiesUi", 1017}, [&](kvui::DialogDriver& d) {
        ASSERT_TRUE(d.page(3));
        JnUiRoomQntQuantitiesPage* quantities = sheet.quantitiesPage();
        quantities->setCalculation(office(data));
        quantities->show(0, 5066);
        ui().expectDialog({L"ZevaQuantitiesUi", 1013}, [](kvui::DialogDriver& sub) {
            auto* dialog = dynamic_cast<JnUiRoomQntSubAreas*>(CWnd::FromHandle(sub.window()));
            ASSERT_NE(dialog, nullptr);
            QzArray<QzQntSubAreaData>& shown = dialog->subAreasGrid()->getVal();
            ASSERT_EQ(shown.GetSize(), 2);
            EXPECT_EQ(shown[1].surface(), CString(L"Putz")) << "the record's surface on its openings";
            shown[1].setVobArea(false, 0);
            sub.ok();
        });
        EXPECT_TRUE(quantities->grid()->afterEndInPlaceEdit(QzCellID(1, 3), 0));
        // The shown kind's rows go back behind the room's other rows.
        const QzArray<QzQntSubEntityData>& faces = quantities->calculation().rooms()[0].faces;
        INT_PTR wall = 0;
        while (wall < faces.GetSize() && faces[wall].roomObjType() != zeva::kRoomWalls) ++wall;
        ASSERT_LT(wall, faces.GetSize());
        const QzArray<QzQntSubAreaData>& after = faces[wall].subAreaArray();
        ASSERT_EQ(after.GetSize(), 2);
        EXPECT_FALSE(after[0].vobAreaUCArray().GetSize() > 0 && after[0].vobAreaUCArray()[0]);
        ASSERT_GT(after[1].vobAreaUCArray().GetSize(), 0);
        EXPECT_TRUE(after[1].vobAreaUCArray()[0]) << "exactly the switched flag is marked as the user's";
        d.cancel();
    });
    (void)sheet.DoModal();
}

TEST_F(RoomGridTest, TheMaterialDialogKeepsFiveChecksAndScrollsToItsWidestName) {
    auto flags = [](std::initializer_list<bool> v) {
        QzArray<bool> a;
        for (bool b : v) a.Add(b);
        return a;
    };
    const struct {
        QzArray<bool> before, now;
        std::vector<bool> kept;
    } cases[] = {
        {flags({1, 1, 1, 0, 0, 0, 0}), flags({1, 1, 1, 1, 1, 0, 0}), {1, 1, 1, 1, 1, 0, 0}},
        {flags({1, 1, 1, 1, 1, 0, 0}), flags({1, 1, 1, 1, 1, 1, 0}), {1, 1, 1, 1, 1, 0, 0}},
        {flags({1, 1, 1, 0, 0, 0, 0}), flags({1, 1, 1, 1, 1, 1, 1}), {1, 1, 1, 1, 1, 0, 0}},
        {flags({1, 1, 1, 1, 1, 0, 0}), flags({1, 1, 1, 1, 0, 1, 1}), {1, 1, 1, 1, 0, 1, 0}},
    };
    for (const auto& c : cases) {
        int count = 0;
        const QzArray<bool> kept = JnUiRoomQntMaterialDialog::limitChecks(c.now, c.before, count);
        for (int i = 0; i < 7; ++i) EXPECT_EQ(kept[i], c.kept[i]) << i;
        EXPECT_EQ(count, 5);
    }
    QzArray<CString> names;
    names.Add(L"Putz");
    names.Add(L"Kalkzementputz mit Silikatanstrich auf Putzträger");
    JnUiRoomQntMaterialDialog dialog(names, flags({true, false}), nullptr);
    ui().expectDialog({L"ZevaQuantitiesUi", 1403}, [&](kvui::DialogDriver& d) {
        HWND list = d.control(1028);
        ASSERT_NE(list, nullptr);
        HDC dc = GetDC(list);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(list, WM_GETFONT, 0, 0)));
        TEXTMETRICW metrics = {};
        GetTextMetricsW(dc, &metrics);
        SIZE wide = {};
        GetTextExtentPoint32W(dc, names[1].GetString(), names[1].GetLength(), &wide);
        SelectObject(dc, old);
        ReleaseDC(list, dc);
        EXPECT_EQ(SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0), wide.cx + 4 * metrics.tmAveCharWidth);
        d.ok();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    QzArray<bool> checks;
    dialog.getSelection(checks);
    ASSERT_EQ(checks.GetSize(), 2);
    EXPECT_TRUE(checks[0]);
}

} // namespace
