// The main job's room workbook (command ROOMQNTWORKBOOK): the standard room
// calculation of every room and room group, its range with every sheet and the
// prices on, calculated in the room quantities sheet and written through the
// room template; the workbook stays open for the host to save (--xl-save).
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
#include "ZevaQuantitiesDb/JnDbQntRoomCalculationManager.h"
#include "ZevaQuantitiesDb/JnDbRangeManager.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesUi/JnUiRoomQntPropSheet.h"
#include "kvbase/Clock.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvui/UiDriver.h"
#include "qelbase/QelDict.h"

void roomWorkbookRun() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    auto* manager = dynamic_cast<JnDbQntRoomCalculationManager*>(&JnDbQntCalculationManager::instance());
    if (db == nullptr || manager == nullptr) return;
    // The standard room range, made when the drawing has none yet.
    const KvDbObjectId rangeId = ZevaDictRoomRange::getStandardStyle(db);
    CString rangeName = QelDict::standardEntryName();
    // A range that has no name leaves it empty.
    (void)QzUiStyleManager::instance().getStyleName(ZevaDictRoomRange::desc(), rangeId, rangeName, nullptr);
    JnDbRangeData range;
    range.setStrRange(QelRmCString(rangeName));
    if (JnDbRangeManager::instance().getRoomRangeData(range)) {
        QzArray<bool> flags = range.roomRange();
        for (INT_PTR i = 0; i < flags.GetSize(); ++i) flags[i] = true;
        range.setRoomRange(flags);
        if (!JnDbRangeManager::instance().saveRoomRange(range))
            kvutPrintf(L"ROOMQNTWORKBOOK: the range was not saved.\n");
        kvutPrintf(L"ROOMQNTWORKBOOK: range \"%s\" with %d switches on\n", range.strRange().GetString(),
                   static_cast<int>(flags.GetSize()));
    } else {
        kvutPrintf(L"ROOMQNTWORKBOOK: no range \"%s\".\n", range.strRange().GetString());
    }
    JnDbQntRoomCalculationData standard;
    // A drawing that holds no standard room calculation yet runs it with the defaults.
    (void)manager->getRoomCalculationData(KvDbObjectId(), standard);
    standard.setName(L"Standard");
    standard.setRangeId(rangeId);
    standard.setOutput(L"Trelvo_Massen_R\u00e4ume.xlt");
    standard.setAllSelected(true);
    (void)manager->saveRoomCalculation(standard);
    kvui::UiDriver::instance().expectDialog({L"ZevaQuantitiesUi", 1017}, [](kvui::DialogDriver& d) {
        auto* sheet = dynamic_cast<JnUiRoomQntPropSheet*>(CWnd::FromHandlePermanent(d.window()));
        if (sheet == nullptr) {
            kvutPrintf(L"ROOMQNTWORKBOOK: no room sheet.\n");
            d.cancel();
            return;
        }
        kv::Clock::advance(300); // past the sheet's double-click guard
        d.click(1069);
        if (!d.page(0)) return;
        // A calculation the sheet could not finish leaves its output button off, as a user sees it:
        // then nothing is written and the run says so instead of naming a workbook.
        const HWND output = d.control(1071);
        if (output == nullptr || !IsWindowEnabled(output)) {
            kvutPrintf(L"ROOMQNTWORKBOOK: the calculation gave nothing to write; no workbook.\n");
        } else {
            d.click(1071);
            kvutPrintf(L"Room workbook written through Trelvo_Massen_R\u00e4ume.xlt\n");
        }
        d.ok();
    });
}
