// Test-driver module of the main job for the room quantities sheet: ROOMQNTDRIVE
// makes sure the standard room calculation exists (all rooms, output the
// exchange file) and answers the next room sheet through the UI driver: it
// calculates, prints per room and kind the result grid's rows and total, gives
// the first wall row the material "Putz" through the grid's context menu and the
// material dialog, and writes the exchange file C:\out\house_rmm.xsa.
#include "ZevaBaseUi/QzUiCheckListBox.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
#include "ZevaQuantitiesDb/JnDbQntRoomCalculationManager.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesUi/JnUiCmdQuantities.h"
#include "ZevaQuantitiesUi/JnUiRoomQntGrid.h"
#include "ZevaQuantitiesUi/JnUiRoomQntMaterialDialog.h"
#include "ZevaQuantitiesUi/JnUiRoomQntPropSheet.h"
#include "ZevaQuantitiesUi/JnUiRoomQntQuantitiesPage.h"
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
    for (int kind = 5066; kind <= 5070; ++kind) {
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

void driveRoomSheet() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    auto* manager = dynamic_cast<JnDbQntRoomCalculationManager*>(&JnDbQntCalculationManager::instance());
    if (db == nullptr || manager == nullptr) return;
    // The standard room calculation takes every room and room group of the drawing.
    JnDbQntRoomCalculationData standard;
    (void)manager->getRoomCalculationData(KvDbObjectId(), standard);
    standard.setName(L"Standard");
    standard.setRangeId(ZevaDictRoomRange::getStandardStyle(db));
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
        if (rooms > 0) {
            page.show(0, 5066);
            JnUiRoomQntGrid* grid = page.grid();
            grid->setSelectedRange(1, 0, 1, grid->columns() - 1);
            kvui::UiDriver::instance().expectMenu(JnUiRoomQntGrid::kAssignMaterials);
            kvui::UiDriver::instance().expectDialog({L"ZevaQuantitiesUi", 1403}, checkPutz);
            RECT cellRect{};
            (void)grid->getCellRect(QzCellID(1, 1), &cellRect);
            d.rightClickAt(1114, POINT{(cellRect.left + cellRect.right) / 2, (cellRect.top + cellRect.bottom) / 2});
            page.show(0, 5066);
            kvutPrintf(L"First wall row's surface: %s\n", grid->itemText(QzCellID(1, 2)).GetString());
        }
        if (!d.page(0)) return;
        kvui::UiDriver::instance().expectFile(L"C:\\out\\house_rmm.xsa");
        d.click(1071);
        kvutPrintf(L"Exchange file asked for: C:\\out\\house_rmm.xsa\n");
        d.ok();
    });
}

} // namespace

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void*) {
    KvEdCommandStack& commands = KvEdCommandStack::instance();
    if (msg == KvRx::kInitAppMsg) {
        if (commands.addCommand(L"KVDEMOROOMQNT", L"ROOMQNTDRIVE", L"ROOMQNTDRIVE", KvEd::kModal, &driveRoomSheet) !=
            Korv::eOk)
            return KvRx::kRetError;
    } else if (msg == KvRx::kUnloadAppMsg) {
        (void)commands.removeGroup(L"KVDEMOROOMQNT");
    }
    return KvRx::kRetOK;
}
