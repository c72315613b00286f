// The pages of the room quantities sheet: the selection grids and page, the
// range page's switches and save question, the quantities page's lists and
// reduction, the sub-areas grid, and the proposed XML file.
#include "QuantitiesUiTestSupport.h"
#include "ZevaBaseDb/QzRoomQntData.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "ZevaQuantitiesDb/ZevaDbQntCalculation.h"
#include "ZevaQuantitiesDb/JnDbQntRoomCalculationManager.h"
#include "XmlTestSupport.h"
#include <set>
#include "ZevaBaseDb/QzRegistry.h"
#include "kvdb/KvDbEntity.h"
#include "kvcore/KvEdInput.h"
#include "ZevaQuantitiesUi/JnUiRoomQntSubAreas.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiCatalogGroup.h"
#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaBaseUi/QzUiStatic.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaQuantitiesDb/JnDbRangeManager.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesUi/JnUiRoomGroupQntSelectionGrid.h"
#include "ZevaQuantitiesUi/JnUiRoomQntGrid.h"
#include "ZevaQuantitiesUi/JnUiRoomQntPropSheet.h"
#include "ZevaQuantitiesUi/JnUiRoomQntQuantitiesPage.h"
#include "ZevaQuantitiesUi/JnUiRoomQntRangePage.h"
#include "ZevaQuantitiesUi/JnUiRoomQntSelectionPage.h"
#include "ZevaQuantitiesUi/JnUiRoomQntSubAreasGrid.h"
#include "qelarch/QelDbWall.h"
#include "testkit/ModelSpace.h"

namespace {

using PagesEntry = JnDbQntRoomCalculationData::QzQntRoomSelectionData;

std::wstring pagesText(unsigned id) { return qntuitest::moduleText(L"ZevaQuantitiesUi", id); }

QzArray<bool> rangeFlags(std::initializer_list<bool> on) {
    QzArray<bool> out;
    for (bool b : on) out.Add(b);
    return out;
}

QzQntSubEntityData pagesWall(double length) {
    QzQntSubEntityData face;
    face.setRoomObjType(zeva::kRoomWalls);
    face.setDescription(L"Wand");
    QzQntWallData wall;
    wall.length = length;
    wall.height = 2.5;
    wall.area = length * 2.5;
    wall.mainIds.Add(1);
    face.setQuantities(&wall);
    return face;
}

QzQntSubEntityData pagesSlab(short kind) {
    QzQntSubEntityData face;
    face.setRoomObjType(kind);
    QzQntSlabData slab;
    slab.area = 20;
    face.setQuantities(&slab);
    return face;
}

class RoomPagesTest : public qntuitest::QuantitiesHostTest {
protected:
    KvDbObjectId saveRange(const wchar_t* name, const QzArray<bool>& on, const wchar_t* description = L"") {
        JnDbRangeData range;
        range.setStrRange(QelRmCString(name));
        range.setDescription(QelRmCString(description));
        range.setRoomRange(on);
        EXPECT_TRUE(JnDbRangeManager::instance().saveRoomRange(range));
        KvDbObjectId id;
        EXPECT_TRUE(QzUiStyleManager::instance().getStyleId(ZevaDictRoomRange::desc(), name, id, nullptr));
        return id;
    }
    QzArray<bool> storedRange(const wchar_t* name, CString* description = nullptr) {
        JnDbRangeData range;
        range.setStrRange(QelRmCString(name));
        EXPECT_TRUE(JnDbRangeManager::instance().getRoomRangeData(range));
        if (description != nullptr) *description = CString(range.description().GetString());
        return range.roomRange();
    }
    KvDbObjectId newObject(double y) {
        auto* wall = new QelDbWall;
        EXPECT_EQ(wall->set(KvGePoint3d(0, y, 0), KvGePoint3d(4, y, 0), 0.24, 2.5), Korv::eOk);
        return testkit::addEntity(db, wall);
    }
    // A calculation of rooms with the descriptions given, walls of 5 and 4 and a floor each.
    JnDbQntRoomCalculationData rooms(const KvDbObjectId& range, std::initializer_list<const wchar_t*> descriptions,
                                     double reduction = 0.0, bool withSelection = true) {
        QzArray<QzQntRoomData> list;
        QzArray<PagesEntry> selection;
        int n = 0;
        for (const wchar_t* description : descriptions) {
            QzQntRoomData room;
            auto* areaRoom = new ZevaDbAreaRoom;
            areaRoom->setRoomNumber(L"R");
            ++n;
            room.room = QzDbObjectId(testkit::addEntity(db, areaRoom), KvDbHandle(), {});
            room.reduction = reduction;
            for (double length : {5.0, 4.0, 5.0, 4.0}) room.faces.Add(pagesWall(length));
            room.faces.Add(pagesSlab(2));
            room.faces.Add(pagesSlab(3));
            list.Add(room);
            PagesEntry entry;
            entry.id = room.room;
            entry.text1.Format(L"1.%02d", n);
            entry.text2 = description;
            entry.selected = true;
            selection.Add(entry);
        }
        JnDbQntRoomCalculationData data;
        data.setRooms(list);
        if (withSelection) data.setSelection(selection);
        data.setRangeId(range);
        return data;
    }
};

TEST_F(RoomPagesTest, SelectionGridsCountTheirTicksAndAnEmptyListShowsOnlyTheHeader) {
    JnUiRoomQntSelectionGrid rooms(1095);
    JnUiRoomGroupQntSelectionGrid groups(1096);
    rooms.fillGrid();
    EXPECT_EQ(rooms.rows(), 1);
    EXPECT_EQ(rooms.selectedCount(), 0);
    EXPECT_EQ(rooms.itemText(QzCellID(0, 2)).GetString(), pagesText(1802));
    EXPECT_EQ(groups.itemText(QzCellID(0, 2)).GetString(), pagesText(1803));
    QzArray<PagesEntry> entries;
    for (bool on : {true, false, true}) {
        PagesEntry e;
        e.text1 = L"1";
        e.selected = on;
        entries.Add(e);
    }
    groups.setVal(entries);
    groups.fillGrid();
    EXPECT_EQ(groups.rows(), 4);
    EXPECT_EQ(groups.selectedCount(), 2);
    EXPECT_EQ(groups.itemEditType(QzCellID(1, 2)), QzUiGridCtrl::editNone) << "the number is not editable";
    EXPECT_EQ(groups.itemEditType(QzCellID(1, 3)), QzUiGridCtrl::editNone) << "nor the description";
    CString text;
    int state = 0;
    groups.getCheckBoxData(text, state);
    EXPECT_EQ(state, 1);
    groups.getCheckBoxData(text, state);
    EXPECT_EQ(state, 0);
    ASSERT_TRUE(groups.setItemImage(QzCellID(2, 1), 1));
    groups.readCell(QzCellID(2, 1));
    EXPECT_TRUE(groups.getVal()[1].selected);
    EXPECT_EQ(groups.lastToggledRow, 1);
    groups.readCell(QzCellID(9, 1)); // outside the list: ignored
    EXPECT_EQ(groups.lastToggledRow, 1);
}

TEST_F(RoomPagesTest, TheSelectionPageCountsClearsAndSelectsAllRooms) {
    JnUiRoomQntPropSheet sheet(nullptr, 0, 0);
    JnUiRoomQntSelectionPage* page = sheet.selectionPage();
    ASSERT_NE(page, nullptr);
    QzArray<PagesEntry> entries;
    for (int i = 0; i < 4; ++i) {
        PagesEntry e;
        e.number = i == 3 ? 1 : 0; // the last is a room group
        e.selected = i != 1;
        entries.Add(e);
    }
    ASSERT_TRUE(sheet.exchangeSelection(1, entries));
    EXPECT_EQ(page->rooms().GetSize(), 3);
    EXPECT_EQ(page->groups().GetSize(), 1);
    auto count = [&](unsigned id) { return dynamic_cast<QzUiDistPrecStatic*>(page->getProperty(id))->getVal(); };
    EXPECT_EQ(count(1116), 2);
    EXPECT_EQ(count(1085), 1);
    auto* all = dynamic_cast<QzUiButton*>(page->getProperty(1141));
    all->setVal(1);
    page->childWasChanged(all, 0);
    EXPECT_EQ(count(1116), 3) << "1141 selects every room";
    EXPECT_EQ(count(1085), 1) << "and leaves the groups alone";
    EXPECT_TRUE(sheet.allRoomsSelected());
    page->clearSelection();
    EXPECT_EQ(count(1116), 0);
    EXPECT_EQ(count(1085), 0);
    EXPECT_EQ(all->getVal(), 0);
    // With all rooms chosen, a room deselected by hand is selected again when the page initializes.
    page->rooms()[0].selected = false;
    sheet.setAllRoomsSelected(true);
    EXPECT_TRUE(page->initialize());
    EXPECT_EQ(count(1116), 3);
    EXPECT_EQ(all->getVal(), 1);
    QzArray<PagesEntry> back;
    ASSERT_TRUE(sheet.exchangeSelection(0, back));
    ASSERT_EQ(back.GetSize(), 4);
    EXPECT_EQ(back[3].number, 1) << "rooms first, then the groups";
    EXPECT_FALSE(sheet.exchangeSelection(2, back));
}

TEST_F(RoomPagesTest, TheLastSurfaceSwitchStaysOnAndAYesSavesTheOldRangeUnderItsOldDescription) {
    (void)saveRange(L"R1", rangeFlags({true, false, false, false, false, false}), L"Erster");
    (void)saveRange(L"R2", rangeFlags({false, true, false, false, false, false}), L"Zweiter");
    JnUiRoomQntPropSheet sheet(nullptr, 0, 0);
    JnUiRoomQntRangePage* page = sheet.rangePage();
    ASSERT_NE(page, nullptr);
    auto* chooser = dynamic_cast<QzUiCatalogGroup*>(page->getProperty(1088));
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(chooser->selectStyle(L"R1", false));
    page->loadRange();
    auto* walls = dynamic_cast<QzUiButton*>(page->getProperty(1049));
    ASSERT_EQ(walls->getVal(), 1);
    walls->setVal(0);
    std::wstring shown;
    ui().expectMessageBox([&](const kvui::MessageBoxRequest& r) {
        shown = r.text;
        return IDOK;
    });
    page->childWasChanged(walls, 0);
    EXPECT_EQ(shown, pagesText(4006));
    EXPECT_EQ(walls->getVal(), 1) << "walls stay on";
    EXPECT_FALSE(page->isModified());

    for (unsigned id : {1051u, 1056u}) {
        auto* on = dynamic_cast<QzUiButton*>(page->getProperty(id));
        on->setVal(1);
        page->childWasChanged(on, 0);
    }
    EXPECT_TRUE(page->isModified());
    // The chooser's exchange keeps what it showed before the switch.
    chooser->combo()->getOldVal() = L"R1";
    chooser->description()->getOldVal() = L"Erster";
    ASSERT_TRUE(chooser->selectStyle(L"R2", false));
    ui().expectMessageBox(IDYES);
    page->childWasChanged(chooser, 1);
    CString description;
    const QzArray<bool> r1 = storedRange(L"R1", &description);
    int word = 0;
    for (INT_PTR i = 0; i < r1.GetSize(); ++i) word |= r1[i] ? 1 << i : 0;
    EXPECT_EQ(word, 35);
    EXPECT_EQ(description, CString(L"Erster"));
    EXPECT_EQ(walls->getVal(), 0) << "R2 is loaded";
    EXPECT_FALSE(page->isModified());
}

TEST_F(RoomPagesTest, CancelOnTheSaveQuestionKeepsThePageModified) {
    (void)saveRange(L"R1", rangeFlags({true, false, false, false, false, false}));
    JnUiRoomQntPropSheet sheet(nullptr, 0, 0);
    JnUiRoomQntRangePage* page = sheet.rangePage();
    auto* chooser = dynamic_cast<QzUiCatalogGroup*>(page->getProperty(1088));
    ASSERT_TRUE(chooser->selectStyle(L"R1", false));
    page->loadRange();
    auto* floors = dynamic_cast<QzUiButton*>(page->getProperty(1051));
    floors->setVal(1);
    page->childWasChanged(floors, 0);
    ui().expectMessageBox(IDCANCEL);
    EXPECT_FALSE(page->askSaveChanges());
    EXPECT_TRUE(page->isModified());
    EXPECT_EQ(storedRange(L"R1")[1], false) << "nothing was written";
}

TEST_F(RoomPagesTest, ARangeThatCannotBeSavedIsReportedAndThePageStaysModified) {
    JnUiRoomQntPropSheet sheet(nullptr, 0, 0);
    JnUiRoomQntRangePage* page = sheet.rangePage();
    auto* chooser = dynamic_cast<QzUiCatalogGroup*>(page->getProperty(1088));
    ASSERT_TRUE(chooser->selectStyle(L"", false)); // no name: nothing to write into
    page->setModified(false);
    std::wstring shown;
    ui().expectMessageBox([&](const kvui::MessageBoxRequest& r) {
        shown = r.text;
        return IDOK;
    });
    EXPECT_TRUE(page->saveRange().IsEmpty());
    EXPECT_EQ(shown, pagesText(4040));
    EXPECT_TRUE(page->isModified()) << "the user's switches are not lost";
    EXPECT_NE(transcript().find(pagesText(4040)), std::wstring::npos);
}

TEST_F(RoomPagesTest, TheQuantitiesPageListsRoomsAndKindsAndShowsTheReductionInDisplayUnits) {
    ASSERT_EQ(db->setInsunits(4), Korv::eOk); // millimetres
    const KvDbObjectId walls = saveRange(L"W", rangeFlags({true, true, false, false, false, false}));
    JnUiRoomQntQuantitiesPage page(L"ZevaQuantitiesUi", 1012, 0);
    page.setCalculation(rooms(walls, {L"Büro", L"Büro", L"Flur"}, 100.0));
    page.show(0, 5066);
    EXPECT_EQ(page.roomNumbers().GetSize(), 3);
    ASSERT_EQ(page.roomDescriptions().GetSize(), 2) << "one entry per description";
    EXPECT_EQ(page.kinds().GetSize(), 2);
    auto* edit = dynamic_cast<QzUiDistPrecEdit*>(page.getProperty(1025));
    ASSERT_NE(edit, nullptr);
    EXPECT_NEAR(static_cast<QzUiLeafProperty<double>*>(edit)->getVal(), 0.1, 1e-12) << "100 mm shown as 0.10";
    EXPECT_NEAR(page.grid()->heightOffset, 100.0, 1e-9);
    edit->setVal(0.25);
    page.childWasChanged(edit, 0);
    page.show(1, 5066); // leaving room 0 stores its reduction
    EXPECT_NEAR(page.calculation().rooms()[0].reduction, 250.0, 1e-9);

    // Walls, floors and back: the wall rows are as they were left.
    page.show(0, 5066);
    page.grid()->getVal().RemoveAt(0);
    page.show(0, 5067);
    EXPECT_EQ(page.grid()->getVal().GetSize(), 1);
    page.show(0, 5066);
    EXPECT_EQ(page.grid()->getVal().GetSize(), 3);
}

TEST_F(RoomPagesTest, AFloorAndSlabRangeOffersTwoKindsAndKeepsEachRoomsOwnReduction) {
    const KvDbObjectId range = saveRange(L"FS", rangeFlags({false, true, true, false, false, false}));
    JnUiRoomQntQuantitiesPage page(L"ZevaQuantitiesUi", 1012, 0);
    page.setCalculation(rooms(range, {L"A", L"B"}, 0.3));
    page.show(0, 5067);
    ASSERT_EQ(page.kinds().GetSize(), 2);
    EXPECT_EQ(page.kinds()[0], 5067);
    EXPECT_EQ(page.kinds()[1], 5068);
    page.show(1, 5068);
    page.show(0, 5067);
    // A range without walls must not overwrite the rooms' reductions.
    for (INT_PTR i = 0; i < 2; ++i) EXPECT_NEAR(page.calculation().rooms()[i].reduction, 0.3, 1e-12) << i;
}

TEST_F(RoomPagesTest, NoKindsOrARoomWithoutSelectionEntryLeaveEveryRoomItsOwnRows) {
    const KvDbObjectId none = saveRange(L"N", rangeFlags({false, false, false, false, false, false}));
    JnUiRoomQntQuantitiesPage page(L"ZevaQuantitiesUi", 1012, 0);
    page.setCalculation(rooms(none, {L"A"}));
    page.show(0, 5066);
    EXPECT_EQ(page.kinds().GetSize(), 0);
    EXPECT_EQ(page.grid()->getVal().GetSize(), 0);
    EXPECT_EQ(page.calculation().rooms()[0].faces.GetSize(), 6) << "nothing stored over the room";

    const KvDbObjectId walls = saveRange(L"W", rangeFlags({true, false, false, false, false, false}));
    JnDbQntRoomCalculationData data = rooms(walls, {L"A", L"B"}, 0.0, false);
    QzArray<QzQntRoomData> list = data.rooms();
    list[1].faces.RemoveAt(0); // the second room has three walls
    data.setRooms(list);
    page.setCalculation(data);
    page.show(1, 5066);
    EXPECT_EQ(page.roomNumbers().GetSize(), 2) << "rooms without a selection entry keep their places";
    EXPECT_EQ(page.grid()->getVal().GetSize(), 3);
    page.show(0, 5066);
    EXPECT_EQ(page.grid()->getVal().GetSize(), 4);
    EXPECT_EQ(page.calculation().rooms()[1].faces.GetSize(), 5);
}

TEST_F(RoomPagesTest, SubAreasGridColumnsSurfaceRowAndManualAreas) {
    ASSERT_EQ(db->setInsunits(6), Korv::eOk); // metres
    JnUiRoomQntSubAreasGrid walls(1137, true, QzQntEntityType::kWall);
    JnUiRoomQntSubAreasGrid slabs(1137, false, QzQntEntityType::kSlab);
    EXPECT_EQ(walls.columns(), 14);
    EXPECT_EQ(slabs.columns(), 12);
    EXPECT_EQ(slabs.itemText(QzCellID(0, 5)), CString(L"A"));
    EXPECT_EQ(slabs.itemText(QzCellID(0, 7)), CString(L"C"));

    QzQntSubAreaData surface;
    surface.setType(1);
    surface.setSubEntity(zeva::kSubAreaDoor);
    QzQntWallData wall;
    wall.length = 5;
    wall.height = 2.5;
    wall.area = 12.5;
    surface.setQuantities(&wall);
    QzArray<QzQntSubAreaData> records;
    records.Add(surface);
    walls.setVal(records);
    walls.heightOffset = 0.1;
    walls.fillGrid();
    EXPECT_EQ(walls.itemText(QzCellID(1, 6)), CString(L"2.40"));
    EXPECT_EQ(walls.itemText(QzCellID(1, 8)), CString(L"12.00"));
    EXPECT_EQ(walls.itemEditType(QzCellID(1, 2)), QzUiGridCtrl::editNone) << "the surface row is not edited";
    JnUiRoomQntSubAreasGrid virtualWall(1137, true, QzQntEntityType::kVirtualBoundary);
    virtualWall.setVal(records);
    virtualWall.heightOffset = 0.1;
    virtualWall.fillGrid();
    EXPECT_EQ(virtualWall.itemText(QzCellID(1, 6)), CString(L"2.50"));

    ASSERT_TRUE(walls.afterInsertRowCol(QzCellID(2, 0)) || walls.getVal().GetSize() == 2);
    ASSERT_EQ(walls.getVal().GetSize(), 2);
    const QzQntSubAreaData& manual = walls.getVal()[1];
    EXPECT_EQ(manual.name().GetString(), pagesText(1889) + L"1");
    EXPECT_EQ(manual.type(), 3);
    EXPECT_TRUE(manual.subtract());
    EXPECT_TRUE(manual.vobArea(0)) << "a manual sub-area counts for VOB";
    EXPECT_EQ(walls.itemText(QzCellID(2, 4)), CString(L"-"));
    EXPECT_EQ(walls.itemText(QzCellID(2, 8)), CString(L"0.00"));
    EXPECT_EQ(walls.newManualSubArea().name().GetString(), pagesText(1889) + L"2") << "numbers on";

    // Deleting: the surface row and calculated rows stay.
    (void)walls.afterDeleteRowCol(QzCellID(1, 0));
    EXPECT_EQ(walls.getVal().GetSize(), 2);
    (void)walls.afterDeleteRowCol(QzCellID(2, 0));
    EXPECT_EQ(walls.getVal().GetSize(), 1);
}

TEST_F(RoomPagesTest, TypedAreasAreStoredInDrawingUnitsAndLengthsScaleOnceInSlabMode) {
    ASSERT_EQ(db->setInsunits(4), Korv::eOk); // millimetres
    JnUiRoomQntSubAreasGrid slabs(1137, false, QzQntEntityType::kSlab);
    QzQntSubAreaData surface;
    surface.setType(1);
    surface.setSubEntity(zeva::kSubAreaPolyline);
    QzQntPLineData line;
    line.length = 5000;
    line.area = 20e6;
    surface.setQuantities(&line);
    QzQntSubAreaData side = surface;
    side.setSubEntity(zeva::kSubAreaDoor);
    QzQntWallData wall;
    wall.length = 5000;
    wall.area = 12.5e6;
    side.setQuantities(&wall);
    QzArray<QzQntSubAreaData> records;
    records.Add(surface);
    records.Add(side);
    slabs.setVal(records);
    (void)slabs.afterInsertRowCol(QzCellID(3, 0));
    ASSERT_EQ(slabs.getVal().GetSize(), 3);
    EXPECT_EQ(slabs.itemText(QzCellID(2, 5)), CString(L"5.00")) << "a side of 5000 mm is 5.00 m, not 0.005";
    const struct {
        const wchar_t* typed;
        double stored;
    } cases[] = {{L"12.5", 12.5e6}, {L"12,5", 12.5e6}, {L"abc", 12.5e6}};
    for (const auto& c : cases) {
        ASSERT_TRUE(slabs.setItemText(QzCellID(3, 8), c.typed));
        slabs.readCell(QzCellID(3, 8));
        const auto* q = dynamic_cast<const QzQntPLineData*>(slabs.getVal()[2].quantities());
        ASSERT_NE(q, nullptr);
        EXPECT_NEAR(q->area, c.stored, 1e-3) << c.typed;
    }
    slabs.fillGrid();
    EXPECT_EQ(slabs.itemText(QzCellID(3, 8)), CString(L"12.50"));
}

KvDbObjectId pagesAreaRoom(KvDbDatabase* db, const wchar_t* number) {
    auto* r = new ZevaDbAreaRoom;
    r->setRoomNumber(number);
    r->setDescription(L"Raum");
    return testkit::addEntity(db, r);
}

KvDbObjectId pagesClosedSquare(KvDbDatabase* db, double x) {
    auto* line = new KvDbPolyline;
    const double corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_EQ(line->addVertexAt(i, KvGePoint2d(x + corners[i][0], corners[i][1])), Korv::eOk);
    line->setClosed(true);
    return testkit::addEntity(db, line);
}

TEST_F(RoomPagesTest, AGroupSelectsExactlyItsRoomsWhenToggledOrPicked) {
    const KvDbObjectId a = pagesAreaRoom(db, L"1"), b = pagesAreaRoom(db, L"2"), c = pagesAreaRoom(db, L"3");
    auto* g = new ZevaDbRoomGroup;
    g->setRoomGroupNumber(L"G");
    QzArray<JnDbAreaRoomGroupData::SubRoom> members;
    for (const KvDbObjectId& id : {a, b}) {
        JnDbAreaRoomGroupData::SubRoom m;
        m.roomId = id;
        m.handle = id.handle();
        members.Add(m);
    }
    g->setSubRooms(members);
    const KvDbObjectId group = testkit::addEntity(db, g);
    QzArray<PagesEntry> entries;
    auto entry = [&entries](const KvDbObjectId& id, int isGroup) {
        PagesEntry e;
        e.id = QzDbObjectId(id, KvDbHandle(), {});
        e.number = isGroup;
        entries.Add(e);
    };
    entry(group, 1);
    for (const KvDbObjectId& id : {a, b, c}) entry(id, 0);
    JnUiRoomQntPropSheet sheet(nullptr, 0, 0);
    JnUiRoomQntSelectionPage* page = sheet.selectionPage();
    ASSERT_TRUE(sheet.exchangeSelection(1, entries));
    JnUiRoomGroupQntSelectionGrid* groups = page->groupsGrid();
    ASSERT_NE(groups, nullptr);
    ASSERT_TRUE(groups->setItemImage(QzCellID(1, 1), 1));
    groups->readCell(QzCellID(1, 1));
    page->childWasChanged(groups, 0);
    auto selected = [&] {
        std::vector<bool> out;
        for (INT_PTR i = 0; i < page->rooms().GetSize(); ++i) out.push_back(page->rooms()[i].selected);
        return out;
    };
    EXPECT_EQ(selected(), (std::vector<bool>{true, true, false}));
    auto count = [&](unsigned id) { return dynamic_cast<QzUiDistPrecStatic*>(page->getProperty(id))->getVal(); };
    EXPECT_EQ(count(1116), 2);
    EXPECT_EQ(count(1085), 1);

    page->rooms()[1].selected = false;
    page->groups()[0].selected = false;
    kvcore::InputQueue::instance().select({group});
    page->childWasChanged(page->getProperty(1060), 0);
    EXPECT_EQ(selected(), (std::vector<bool>{true, true, false})) << "picking the group selects all its rooms";
    EXPECT_TRUE(page->groups()[0].selected);
    EXPECT_TRUE(page->isModified());
}

TEST_F(RoomPagesTest, PickedSubAreasNumberOnAndPickingNothingAddsNothing) {
    JnUiRoomQntSubAreas dialog(1013, QzQntEntityType::kWall, nullptr, true);
    JnUiRoomQntSubAreasGrid* grid = dialog.subAreasGrid();
    ASSERT_NE(grid, nullptr);
    QzQntSubAreaData surface;
    surface.setType(1);
    grid->getVal().Add(surface);
    allowUnexpectedPrompts = true;
    kvcore::InputQueue::instance().enter();
    dialog.pickSubAreas();
    EXPECT_EQ(grid->getVal().GetSize(), 1) << "picking nothing adds no row";
    kvcore::InputQueue::instance().select({pagesClosedSquare(db, 0), pagesClosedSquare(db, 5)});
    dialog.pickSubAreas();
    ASSERT_EQ(grid->getVal().GetSize(), 3);
    const CString first = grid->getVal()[1].name(), second = grid->getVal()[2].name();
    EXPECT_EQ(grid->getVal()[1].type(), 2);
    EXPECT_EQ(grid->getVal()[1].surface(), dialog.defaultSurfaceMaterial());
    ASSERT_FALSE(first.IsEmpty());
    EXPECT_NE(first, second) << "the counters see the row picked before";
    EXPECT_EQ(first.Left(first.GetLength() - 1), second.Left(second.GetLength() - 1));
}

TEST_F(RoomPagesTest, TheSubAreasDialogReturnsToItsPlacement) {
    for (int run = 0; run < 2; ++run) {
        JnUiRoomQntSubAreas dialog(1013, QzQntEntityType::kWall, nullptr, true);
        ui().expectDialog({L"ZevaQuantitiesUi", 1013}, [](kvui::DialogDriver& d) { d.ok(); });
        EXPECT_EQ(dialog.DoModal(), IDOK);
    }
    QzRegistry_ reg(L"Room_Quantitities\\Dialog", KvDb::kForRead, CString(), false);
    CString placement;
    EXPECT_TRUE(reg.getString(L"RoomQntSubAreas Position", placement));
    EXPECT_FALSE(placement.IsEmpty());
}

TEST_F(RoomPagesTest, PickedWallsNumberOnFromTheRowsAndLeavingThePageSavesOnce) {
    auto* r = new ZevaDbAreaRoom;
    r->setProfile(xmltest::box(0, 0, 5, 4));
    r->setRoomNumber(L"1.01");
    const KvDbObjectId roomId = testkit::addEntity(db, r);
    const KvDbObjectId range = saveRange(L"W", rangeFlags({true, false, false, false, false, false}));
    JnDbQntRoomCalculationData data;
    QzArray<QzQntRoomData> list;
    QzQntRoomData room;
    room.room = QzDbObjectId(roomId, KvDbHandle(), {});
    list.Add(room);
    data.setRooms(list);
    data.setRangeId(range);
    JnUiRoomQntQuantitiesPage page(L"ZevaQuantitiesUi", 1012, 0);
    page.setCalculation(data);
    page.show(0, 5066);
    std::vector<KvDbObjectId> walls;
    for (int i = 0; i < 3; ++i) walls.push_back(newObject(-1.0 - i));
    kvcore::InputQueue::instance().select(walls);
    page.childWasChanged(page.getProperty(1019), 0);
    const QzArray<QzQntSubEntityData>& rows = page.grid()->getVal();
    ASSERT_EQ(rows.GetSize(), 3);
    std::set<CString> descriptions;
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
        EXPECT_EQ(rows[i].roomObjType(), zeva::kRoomWalls);
        EXPECT_EQ(rows[i].calculationType(), 2);
        descriptions.insert(rows[i].description());
    }
    EXPECT_EQ(descriptions.size(), 3u) << "each pick numbers on from the rows before it";
    EXPECT_TRUE(page.rowsChanged());
    EXPECT_EQ(page.calculation().rooms()[0].faces.GetSize(), 3);
}

TEST_F(RoomPagesTest, TheQuantitiesPageIsDisabledBeforeACalculationAndSavesTheRowsWhenLeft) {
    JnDbQntRoomCalculationData record;
    record.setName(L"Standard");
    record.setRangeId(saveRange(L"W", rangeFlags({true, false, false, false, false, false})));
    ASSERT_TRUE(dynamic_cast<JnDbQntRoomCalculationManager&>(JnDbQntCalculationManager::instance())
                    .saveRoomCalculation(record));
    JnUiRoomQntPropSheet sheet(nullptr, 0, 0);
    sheet.enableMruAndPreview(false);
    ui().expectDialog({L"ZevaQuantitiesUi", 1017}, [&](kvui::DialogDriver& d) {
        ASSERT_TRUE(d.page(3));
        JnUiRoomQntQuantitiesPage* page = sheet.quantitiesPage();
        EXPECT_FALSE(page->GetDlgItem(1037)->IsWindowEnabled()) << "not calculated: the page is disabled";
        ASSERT_TRUE(d.page(0));
        sheet.setCalculated(true);
        page->setCalculation(rooms(record.rangeId(), {L"Büro"}));
        ASSERT_TRUE(d.page(3));
        EXPECT_TRUE(page->GetDlgItem(1037)->IsWindowEnabled());
        EXPECT_EQ(page->grid()->getVal().GetSize(), 4);
        EXPECT_TRUE(page->GetDlgItem(1025)->IsWindowEnabled()) << "walls: the reduction can be edited";
        page->grid()->getVal().RemoveAt(0);
        ASSERT_TRUE(d.page(0));
        EXPECT_FALSE(page->rowsChanged());
        d.cancel();
    });
    (void)sheet.DoModal();
    KvDbObjectId id;
    ASSERT_TRUE(QzUiStyleManager::instance().getStyleId(ZevaDictRoomCalculation::desc(), L"Standard", id, nullptr));
    ZevaDbQntRoomCalculation* stored = nullptr;
    ASSERT_EQ(kvdbOpenObject(stored, id, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(stored->roomsArray().GetSize(), 1) << "leaving the page stored the calculation with its room";
    stored->close();
    int walls = 0;
    const QzQntRoomData& kept = sheet.quantitiesPage()->calculation().rooms()[0];
    for (INT_PTR i = 0; i < kept.faces.GetSize(); ++i) walls += kept.faces[i].roomObjType() == zeva::kRoomWalls;
    EXPECT_EQ(walls, 3) << "the edited rows went back into the room";
}

TEST_F(RoomPagesTest, TheReductionEditShowsAndReadsDisplayUnitsWithAPoint) {
    ASSERT_EQ(db->setInsunits(4), Korv::eOk); // millimetres
    JnDbQntRoomCalculationData record;
    record.setName(L"Standard");
    record.setRangeId(saveRange(L"W", rangeFlags({true, false, false, false, false, false})));
    ASSERT_TRUE(dynamic_cast<JnDbQntRoomCalculationManager&>(JnDbQntCalculationManager::instance())
                    .saveRoomCalculation(record));
    JnUiRoomQntPropSheet sheet(nullptr, 0, 0);
    sheet.enableMruAndPreview(false);
    ui().expectDialog({L"ZevaQuantitiesUi", 1017}, [&](kvui::DialogDriver& d) {
        sheet.setCalculated(true);
        JnUiRoomQntQuantitiesPage* page = sheet.quantitiesPage();
        page->setCalculation(rooms(record.rangeId(), {L"Büro"}, 100.0));
        ASSERT_TRUE(d.page(3));
        EXPECT_EQ(d.text(1025), L"0.10");
        auto* edit = dynamic_cast<QzUiDistPrecEdit*>(page->getProperty(1025));
        ASSERT_NE(edit, nullptr);
        d.type(1025, L"0.25");
        ASSERT_TRUE(page->UpdateData(TRUE));
        page->childWasChanged(edit, 0);
        EXPECT_NEAR(page->grid()->heightOffset, 250.0, 1e-9) << "0.25 m typed is 250 drawing units";
        d.type(1025, L"0,25");
        ui().expectMessageBox(IDOK);
        EXPECT_FALSE(page->UpdateData(TRUE)) << "a comma is no distance";
        EXPECT_NEAR(page->grid()->heightOffset, 250.0, 1e-9);
        d.type(1025, L"0.25");
        ASSERT_TRUE(page->UpdateData(TRUE));
        ASSERT_TRUE(d.page(0));
        EXPECT_NEAR(page->calculation().rooms()[0].reduction, 250.0, 1e-9);
        d.cancel();
    });
    (void)sheet.DoModal();
}

} // namespace
