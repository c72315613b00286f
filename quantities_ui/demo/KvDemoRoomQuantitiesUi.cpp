// Test-driver module of the main job for the room quantities sheet: ROOMQNTDRIVE
// makes sure the standard room calculation exists (all rooms, output the
// exchange file) and answers the next room sheet through the UI driver: it
// calculates, prints per room and kind the result grid's rows and total, gives
// the first wall row the material "Putz" through the grid's context menu and the
// material dialog, saves the rooms and calculates again (the same totals), and writes
// the exchange file C:\out\house_rmm.xsa; then it works
// through the other pages (before the run all rooms and a range of walls, floors
// and circumference; after it the rows per room with the reduction, one more wall
// picked, the XML file).
// ROOMQNTPRINT prints the rows of the stored calculation after reopening.
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzRoomQntData.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiCheckListBox.h"
#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaBaseUi/QzUiStatic.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
#include "ZevaQuantitiesDb/JnDbQntRoomCalculationManager.h"
#include "ZevaQuantitiesDb/JnDbRangeManager.h"
#include "ZevaQuantitiesDb/ZevaDbQntCalculation.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesUi/JnUiCmdQuantities.h"
#include "ZevaQuantitiesUi/JnUiRoomQntGrid.h"
#include "ZevaQuantitiesUi/JnUiRoomQntMaterialDialog.h"
#include "ZevaQuantitiesUi/JnUiRoomQntPropSheet.h"
#include "ZevaQuantitiesUi/JnUiRoomQntQuantitiesPage.h"
#include "ZevaQuantitiesUi/JnUiRoomQntRangePage.h"
#include "ZevaQuantitiesUi/JnUiRoomQntSelectionPage.h"
#include "kvcore/KvEdInput.h"
#include "qelarch/QelDbWall.h"
#include "kvbase/Clock.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvrx/KvRxApp.h"
#include "kvui/UiDriver.h"

namespace {

void printGrid(JnUiRoomQntQuantitiesPage& page, int room) {
    JnUiRoomQntGrid* grid = page.grid();
    for (INT_PTR k = 0; k < page.kinds().GetSize(); ++k) {
        const int kind = page.kinds()[k];
        page.show(room, kind);
        const CString name = zeva::quantities::text(static_cast<unsigned>(kind));
        for (int row = 1; row < grid->rows(); ++row) {
            CString line;
            for (int col = 0; col < grid->columns(); ++col) {
                if (col > 0) line += L" | ";
                line += grid->itemText(QzCellID(row, col));
            }
            kvutPrintf(L"  %s row %d: %s\n", name.GetString(), row, line.GetString());
        }
        kvutPrintf(L"  %s total: %.2f\n", name.GetString(), page.total());
    }
}

// One line: per room its total of every kind.
void printTotals(JnUiRoomQntQuantitiesPage& page, const wchar_t* title) {
    CString line(title);
    line += L":";
    const int rooms = static_cast<int>(page.calculation().rooms().GetSize());
    for (int r = 0; r < rooms; ++r) {
        CString room;
        room.Format(L"%s room %d", r == 0 ? L"" : L";", r + 1);
        line += room;
        for (INT_PTR k = 0; k < page.kinds().GetSize(); ++k) {
            const int kind = page.kinds()[k];
            page.show(r, kind);
            CString total;
            total.Format(L"%s %s %.2f", k == 0 ? L"" : L",",
                         zeva::quantities::text(static_cast<unsigned>(kind)).GetString(), page.total());
            line += total;
        }
    }
    kvutPrintf(L"%s\n", line.GetString());
}

// Checks "Putz" in the material dialog and accepts it.
void checkPutz(kvui::DialogDriver& d) {
    auto* dialog = dynamic_cast<JnUiRoomQntMaterialDialog*>(CWnd::FromHandlePermanent(d.window()));
    auto* list = dialog != nullptr ? dynamic_cast<QzUiCheckListBox*>(dialog->getProperty(1028)) : nullptr;
    const int at = list != nullptr ? list->FindStringExact(-1, L"Putz") : -1;
    if (at < 0) {
        kvutPrintf(L"ROOMQNTDRIVE: no material \"Putz\" offered.\n");
        d.cancel();
        return;
    }
    QzArray<bool> checks(list->getVal());
    checks[at] = true;
    list->setVal(checks);
    dialog->childWasChanged(list, 2);
    d.ok();
}

void prepareRoomPages(JnUiRoomQntPropSheet& sheet, kvui::DialogDriver& d);
void finishRoomPages(JnUiRoomQntPropSheet& sheet, kvui::DialogDriver& d);

void driveRoomSheet() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    auto* manager = dynamic_cast<JnDbQntRoomCalculationManager*>(&JnDbQntCalculationManager::instance());
    if (db == nullptr || manager == nullptr) return;
    // The standard room calculation takes every room and room group of the drawing.
    JnDbQntRoomCalculationData standard;
    // A drawing that holds no standard room calculation yet runs it with the defaults.
    (void)manager->getRoomCalculationData(KvDbObjectId(), standard);
    standard.setName(L"Standard");
    standard.setRangeId(ZevaDictRoomRange::getStandardStyle(db));
    // The standard range takes off every kind of room surface and object.
    CString rangeName;
    if (QzUiStyleManager::instance().getStyleName(ZevaDictRoomRange::desc(), standard.rangeId(), rangeName, nullptr)) {
        JnDbRangeData range;
        range.setStrRange(QelRmCString(rangeName));
        QzArray<bool> kinds;
        for (int k = 0; k < 6; ++k) kinds.Add(k < 5);
        range.setRoomRange(kinds);
        (void)JnDbRangeManager::instance().saveRoomRange(range);
    }
    standard.setOutput(zeva::quantities::text(5204));
    standard.setAllSelected(true);
    (void)manager->saveRoomCalculation(standard);

    kvui::UiDriver::instance().expectDialog({L"ZevaQuantitiesUi", 1017}, [](kvui::DialogDriver& d) {
        auto* sheet = dynamic_cast<JnUiRoomQntPropSheet*>(CWnd::FromHandlePermanent(d.window()));
        if (sheet == nullptr || sheet->quantitiesPage() == nullptr) {
            kvutPrintf(L"ROOMQNTDRIVE: no room sheet.\n");
            d.cancel();
            return;
        }
        // The sheet ignores a Calculate click that follows the button's enabling too
        // closely (a double click's second half); a user's click comes later.
        prepareRoomPages(*sheet, d);
        kv::Clock::advance(300);
        d.click(1069);
        JnUiRoomQntQuantitiesPage& page = *sheet->quantitiesPage();
        const int rooms = static_cast<int>(page.calculation().rooms().GetSize());
        kvutPrintf(L"Room calculation \"Standard\": %d room(s)\n", rooms);
        if (!d.page(3)) return;
        for (int r = 0; r < rooms; ++r) {
            kvutPrintf(L"Room %d:\n", r + 1);
            printGrid(page, r);
        }
        printTotals(page, L"Calculated");
        if (rooms > 0) {
            page.show(0, 5066);
            JnUiRoomQntGrid* grid = page.grid();
            grid->setSelectedRange(1, 0, 1, grid->columns() - 1);
            kvui::UiDriver::instance().expectMenu(JnUiRoomQntGrid::kAssignMaterials);
            kvui::UiDriver::instance().expectDialog({L"ZevaQuantitiesUi", 1403}, checkPutz);
            RECT cellRect{};
            // A cell of the shown grid: its rectangle.
            (void)grid->getCellRect(QzCellID(1, 1), &cellRect);
            d.rightClickAt(1114, POINT{(cellRect.left + cellRect.right) / 2, (cellRect.top + cellRect.bottom) / 2});
            page.show(0, 5066);
            kvutPrintf(L"First wall row's surface: %s\n", grid->itemText(QzCellID(1, 2)).GetString());
        }
        if (!d.page(0)) return;
        // The rooms saved with the calculation, as leaving the changed rows does, and the
        // calculation calculated again: a run over stored rooms must give the same figures.
        sheet->saveMainPageCalculation();
        kv::Clock::advance(300);
        d.click(1069);
        if (!d.page(3)) return;
        printTotals(page, L"Calculated again after the rooms were saved");
        if (!d.page(0)) return;
        kvui::UiDriver::instance().expectFile(L"C:\\out\\house_rmm.xsa");
        d.click(1071);
        kvutPrintf(L"Exchange file asked for: C:\\out\\house_rmm.xsa\n");
        finishRoomPages(*sheet, d);
        d.ok();
    });
}

// One button of a page switched like a click: its value, then the page hears of it.
void switchOn(QzUiPropertyPage& page, unsigned id, bool on) {
    auto* box = dynamic_cast<QzUiButton*>(page.getProperty(id));
    if (box == nullptr) return;
    box->setVal(on ? 1 : 0);
    if (box->GetSafeHwnd()) box->SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
    page.childWasChanged(box, 0);
}

// Per room its number, then per kind the rows (description, surface, area) and the reduction.
void printRoomRows(JnUiRoomQntQuantitiesPage& page) {
    auto* reduction = dynamic_cast<QzUiDistPrecEdit*>(page.getProperty(1025));
    for (INT_PTR r = 0; r < page.roomNumbers().GetSize(); ++r) {
        kvutPrintf(L"Room %s:\n", page.roomNumbers()[r].GetString());
        for (INT_PTR k = 0; k < page.kinds().GetSize(); ++k) {
            page.show(static_cast<int>(r), page.kinds()[k]);
            JnUiRoomQntGrid* grid = page.grid();
            const double shown = reduction != nullptr ? static_cast<QzUiLeafProperty<double>*>(reduction)->getVal() : 0;
            kvutPrintf(L"  %s (reduction %.2f): %d row(s), total %.2f\n",
                       zeva::quantities::text(static_cast<unsigned>(page.kinds()[k])).GetString(), shown,
                       grid->rows() - 1, page.total());
            for (int row = 1; row < grid->rows(); ++row)
                kvutPrintf(L"    %s | %s | %s\n", grid->itemText(QzCellID(row, 1)).GetString(),
                           grid->itemText(QzCellID(row, 2)).GetString(), grid->itemText(QzCellID(row, 4)).GetString());
        }
    }
}

// Before the run: all rooms selected on the selection page, and walls, floors
// and circumference switched on in the range page's range.
void prepareRoomPages(JnUiRoomQntPropSheet& sheet, kvui::DialogDriver& d) {
    JnUiRoomQntSelectionPage* selection = sheet.selectionPage();
    JnUiRoomQntRangePage* range = sheet.rangePage();
    if (selection == nullptr || range == nullptr || !d.page(1)) return;
    switchOn(*selection, 1141, true);
    kvutPrintf(L"Selected rooms: %.0f, room groups: %.0f\n",
               dynamic_cast<QzUiDistPrecStatic*>(selection->getProperty(1116))->getVal(),
               dynamic_cast<QzUiDistPrecStatic*>(selection->getProperty(1085))->getVal());
    kvui::UiDriver::instance().expectMessageBox(IDYES); // leaving the changed selection: save it
    if (!d.page(2)) return;
    for (const auto& [id, on] :
         {std::pair<unsigned, bool>{1049, true}, {1051, true}, {1053, false}, {1055, true}, {1057, false}})
        switchOn(*range, id, on);
    const CString saved = range->saveRange();
    sheet.clearResults();
    kvutPrintf(L"Room range \"%s\" saved: walls, floors, circumference\n", saved.GetString());
    range->setModified(false);
    (void)d.page(0);
}

// After the run: the rows per room with the reduction, one more wall picked into
// the first room, and the rooms written as C:\out\room-sheet\house_rmm.xml.
void finishRoomPages(JnUiRoomQntPropSheet& sheet, kvui::DialogDriver& d) {
    if (!d.page(3)) return;
    JnUiRoomQntQuantitiesPage& page = *sheet.quantitiesPage();
    printRoomRows(page);
    // One more wall of the house into the first room.
    QzArray<QzDbObjectId> walls;
    QzDbCacheManager::instance().getObjectsOfType(QelDbWall::desc(), true, false, false, false, false, walls);
    if (!page.roomNumbers().IsEmpty() && !walls.IsEmpty()) {
        page.show(0, 5066);
        const INT_PTR before = page.grid()->getVal().GetSize();
        kvcore::InputQueue::instance().select({walls[0].getId()});
        page.childWasChanged(page.getProperty(1019), 0);
        kvutPrintf(L"Picked one more wall into room %s: %d wall row(s), was %d\n", page.roomNumbers()[0].GetString(),
                   static_cast<int>(page.grid()->getVal().GetSize()), static_cast<int>(before));
    }
    if (!d.page(0)) return;
    kvui::UiDriver::instance().expectFile(L"C:\\out\\room-sheet\\house_rmm.xml");
    sheet.writeXmlOutput();
    kvutPrintf(L"XML file asked for: C:\\out\\room-sheet\\house_rmm.xml\n");
}

// The stored calculation "Standard" of the drawing opened again: per room its rows by kind.
void printStoredRooms() {
    auto* manager = dynamic_cast<JnDbQntRoomCalculationManager*>(&JnDbQntCalculationManager::instance());
    KvDbObjectId id;
    ZevaDbQntRoomCalculation* calculation = nullptr;
    if (manager == nullptr ||
        !QzUiStyleManager::instance().getStyleId(ZevaDictRoomCalculation::desc(), L"Standard", id, nullptr) ||
        kvdbOpenObject(calculation, id, KvDb::kForRead) != Korv::eOk) {
        kvutPrintf(L"ROOMQNTPRINT: no stored room calculation \"Standard\".\n");
        return;
    }
    QzArray<QzQntRoomData> rooms;
    manager->readStoredRooms(calculation, rooms);
    calculation->close();
    kvutPrintf(L"Stored room calculation \"Standard\": %d room(s)\n", static_cast<int>(rooms.GetSize()));
    for (INT_PTR r = 0; r < rooms.GetSize(); ++r) {
        const QzQntRoomData& room = rooms[r];
        int counts[6] = {0, 0, 0, 0, 0, 0};
        for (INT_PTR f = 0; f < room.faces.GetSize(); ++f) {
            const int kind = room.faces[f].roomObjType();
            if (kind >= zeva::kRoomWalls && kind <= zeva::kRoomFurnishing) ++counts[kind];
        }
        kvutPrintf(L"  room %d: reduction %.2f, walls %d, floors %d, ceilings %d, circumference %d, furnishing %d\n",
                   static_cast<int>(r + 1), room.reduction, counts[zeva::kRoomWalls], counts[zeva::kRoomFloorSide],
                   counts[zeva::kRoomCeilingSide], counts[zeva::kRoomOutline], counts[zeva::kRoomFurnishing]);
        for (INT_PTR f = 0; f < room.faces.GetSize(); ++f)
            kvutPrintf(L"    %s | %s\n",
                       zeva::quantities::text(static_cast<unsigned>(5065 + room.faces[f].roomObjType())).GetString(),
                       room.faces[f].description().GetString());
    }
}

} // namespace

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void*) {
    KvEdCommandStack& commands = KvEdCommandStack::instance();
    if (msg == KvRx::kInitAppMsg) {
        if (commands.addCommand(L"KVDEMOROOMQNT", L"ROOMQNTDRIVE", L"ROOMQNTDRIVE", KvEd::kModal, &driveRoomSheet) !=
                Korv::eOk ||
            commands.addCommand(L"KVDEMOROOMQNT", L"ROOMQNTPRINT", L"ROOMQNTPRINT", KvEd::kModal, &printStoredRooms) !=
                Korv::eOk)
            return KvRx::kRetError;
    } else if (msg == KvRx::kUnloadAppMsg) {
        (void)commands.removeGroup(L"KVDEMOROOMQNT");
    }
    return KvRx::kRetOK;
}
