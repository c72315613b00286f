// The main job's building-part take-off on the sample house (command
// QNTUITAKEOFF): the sheet in graphic mode picks the walls and the door by
// kind, loads them, the south wall gets a sub-area "Nische" in its sub-areas
// dialog, and three outputs run: the exchange file, the XML file and a
// workbook run whose writer calls are printed.
#include <algorithm>
#include <vector>

#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiStatic.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManagerImp.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/JnDbRangeManager.h"
#include "ZevaQuantitiesUi/JnUiBPQMainPage.h"
#include "ZevaQuantitiesUi/JnUiBPQOutput.h"
#include "ZevaQuantitiesUi/JnUiBPQPages.h"
#include "ZevaQuantitiesUi/JnUiBPQQntSubAreas.h"
#include "ZevaQuantitiesUi/JnUiBPQQuantitiesGrid.h"
#include "ZevaQuantitiesUi/JnUiBPQuantitiesPage.h"
#include "ZevaQuantitiesUi/JnUiCmdQuantities.h"
#include "ZevaQuantitiesUi/JnUiQntPropSheet.h"
#include "ZevaQuantitiesUi/JnUiQntXsaExport.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvui/UiDriver.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"

namespace {

// Prints what the workbook writers are handed.
class PrintedWriters : public JnUiBPQOutput::Observer {
public:
    void sheetPrepared(const JnUiBPQOutput::PreparedSheet& sheet) override {
        CString shown;
        for (const JnUiRangeInfo& c : sheet.columns)
            if (c.shown) shown += (shown.IsEmpty() ? L"" : L" ") + c.key;
        kvutPrintf(L"Workbook writer %s (record type %d): %d columns, shown: %s\n", sheet.writer.GetString(),
                   sheet.recordType, static_cast<int>(sheet.columns.size()), shown.GetString());
    }
    void workbookStarted(const JnUiBPQOutput& output) override {
        kvutPrintf(L"Workbook started with template %s, selection \"%s\"\n", output.templatePath().GetString(),
                   output.selectionName().GetString());
    }
};

// The walls and doors of the drawing's model space, the south wall (lowest y) first among the walls.
void wallsAndDoors(std::vector<KvDbObjectId>& walls, std::vector<KvDbObjectId>& doors, KvDbObjectId& south) {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    KvDbBlockTableRecord* ms = nullptr;
    if (db == nullptr || kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return;
    const KvDbObjectIdArray ids = ms->entityIds();
    ms->close();
    double lowest = 0;
    for (int i = 0; i < ids.length(); ++i) {
        KvDbObject* o = nullptr;
        if (kvdbOpenObject(o, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        if (auto* wall = QelDbWall::cast(o)) {
            const double y = std::min(wall->startPoint().y, wall->endPoint().y);
            if (walls.empty() || y < lowest) {
                lowest = y;
                south = ids[i];
            }
            walls.push_back(ids[i]);
        } else if (QelDbDoor::cast(o) != nullptr) {
            doors.push_back(ids[i]);
        }
        o->close();
    }
}

// The sub-areas dialog of the south wall, as the result grid opens it, with a
// user sub-area "Nische" of 12.5 subtracted.
void addNiche(JnUiQntPropSheet& sheet, const KvDbObjectId& south) {
    JnUiBPQQuantitiesGrid* grid = sheet.quantitiesGrid();
    if (grid == nullptr) return;
    QzArray<QzQntEntityData>& records = grid->getVal();
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        const QzQuantitiesData* q = records[i].quantities();
        if (q == nullptr || q->objectId != south) continue;
        JnUiBPQQntSubAreas dialog(1009, 0, &sheet);
        JnUiBPQSubAreasGrid* subAreas = dialog.subAreasGrid();
        subAreas->setVal(records[i]);
        subAreas->setElementKindFromName(zeva::quantities::text(5007));
        kvui::UiDriver::instance().expectDialog({L"ZevaQuantitiesUi", 1009}, [subAreas](kvui::DialogDriver& d) {
            (void)subAreas->afterInsertRowCol(QzCellID(subAreas->rows(), 0));
            const int row = subAreas->rows() - 1;
            for (auto [col, text] : {std::pair{2, L"Nische"}, {3, L"-"}, {8, L"12.5"}}) {
                subAreas->setCurrentCell(QzCellID(row, col));
                (void)subAreas->setItemText(QzCellID(row, col), text);
                subAreas->updateValueFromGrid(nullptr);
            }
            d.ok();
        });
        if (dialog.DoModal() != IDOK) return;
        QzQntEntityData edited = subAreas->getVal();
        if (auto* manager = dynamic_cast<JnDbQntCalculationManagerImp*>(&JnDbQntCalculationManager::instance()))
            (void)manager->calculateEntityQuantities(edited);
        records[i] = edited;
        const QzArray<QzQntSubAreaData>& list = edited.subAreaArray();
        kvutPrintf(L"South wall: %d sub-areas, the last \"%s\"%s\n", static_cast<int>(list.GetSize()),
                   list.GetSize() > 0 ? list[list.GetSize() - 1].name().GetString() : L"",
                   list.GetSize() > 0 && list[list.GetSize() - 1].subtract() ? L" (subtracted)" : L"");
        return;
    }
}

} // namespace

void quantitiesTakeOffRun() {
    std::vector<KvDbObjectId> walls, doors;
    KvDbObjectId south;
    wallsAndDoors(walls, doors, south);
    kvutPrintf(L"The house: %d walls, %d doors\n", static_cast<int>(walls.size()), static_cast<int>(doors.size()));
    // A stored calculation that takes its building parts from the graphic selection.
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    auto* manager = dynamic_cast<JnDbQntCalculationManagerImp*>(&JnDbQntCalculationManager::instance());
    if (db == nullptr || manager == nullptr) return;
    JnDbQntBpCalculationData standard;
    standard.setName(L"Standard");
    // A drawing that holds no standard calculation yet runs it with the defaults.
    (void)manager->getBpCalculationData(standard);
    if (standard.rangeId().isNull()) standard.setRangeId(ZevaDictBuildPartsRange::getStandardStyle(db));
    standard.setSelectionId(KvDbObjectId());
    standard.setOutput(zeva::quantities::text(5204));
    (void)manager->saveBpCalculation(standard);
    // The handler runs after this command ended: it keeps its own copies.
    kvui::UiDriver::instance().expectDialog({L"ZevaQuantitiesUi", 1015}, [walls, doors, south](kvui::DialogDriver& d) {
        auto* sheet = dynamic_cast<JnUiQntPropSheet*>(CWnd::FromHandlePermanent(d.window()));
        JnUiBPQMainPage* main = sheet != nullptr ? sheet->mainPage() : nullptr;
        if (main == nullptr) {
            kvutPrintf(L"QNTUITAKEOFF: no building-part sheet.\n");
            d.cancel();
            return;
        }
        // Graphic mode, then the walls and the door picked by kind.
        dynamic_cast<QzUiButton*>(main->getProperty(1101))->setVal(0);
        dynamic_cast<QzUiButton*>(main->getProperty(1102))->setVal(1);
        sheet->childWasChanged(main->getProperty(1102), 0);
        JnUiBPQSelGraphPage* page = sheet->graphicSelectionPage();
        if (page == nullptr) {
            d.cancel();
            return;
        }
        std::vector<KvDbObjectId> picked(walls);
        picked.insert(picked.end(), doors.begin(), doors.end());
        kvcore::InputQueue::instance().select(picked);
        page->setMode(true);
        page->pickByKind();
        const auto count = [page](unsigned id) {
            auto* s = dynamic_cast<QzUiDistPrecStatic*>(page->getProperty(id));
            return s != nullptr ? static_cast<int>(s->getVal()) : -1;
        };
        kvutPrintf(L"Picked by kind: %d walls, %d doors, %d in all\n", count(1106), count(1108), count(1105));
        (void)main->storeCalculation();
        sheet->loadCalculationEntities();
        kvutPrintf(L"Loaded: %d building parts, results %s\n", static_cast<int>(sheet->results().GetSize()),
                   sheet->resultsValid() ? L"valid" : L"not valid");
        addNiche(*sheet, south);

        kvui::UiDriver::instance().expectFile(L"C:\\out\\House_btm.xsa");
        if (JnUiQntXsaExport(*sheet).run()) kvutPrintf(L"Exchange file written: C:\\out\\House_btm.xsa\n");
        kvui::UiDriver::instance().expectFile(L"C:\\out\\House_btm.xml");
        sheet->writeXmlOutput();
        kvutPrintf(L"XML output asked for: C:\\out\\House_btm.xml\n");
        PrintedWriters writers;
        JnUiBPQOutput::setObserver(&writers);
        // There is no such template: the run says so.
        kvui::UiDriver::instance().expectMessageBox([](const kvui::MessageBoxRequest& r) {
            kvutPrintf(L"Workbook message: %s\n", r.text.c_str());
            return IDOK;
        });
        sheet->runWorkbook(L"C:\\Templates\\Bauteile.xlt");
        JnUiBPQOutput::setObserver(nullptr);
        d.ok();
    });
}

// The building-part workbook of a drawing (command QNTUIBPWORKBOOK): the sheet in
// graphic mode picks every object of the model space by kind, loads them and
// runs the workbook output with the building-part template of the product; the
// workbook stays open for the host to save (--xl-save).
void quantitiesWorkbookRun() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    auto* manager = dynamic_cast<JnDbQntCalculationManagerImp*>(&JnDbQntCalculationManager::instance());
    KvDbBlockTableRecord* ms = nullptr;
    if (db == nullptr || manager == nullptr || kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk)
        return;
    const KvDbObjectIdArray ids = ms->entityIds();
    ms->close();
    std::vector<KvDbObjectId> all;
    for (int i = 0; i < ids.length(); ++i) all.push_back(ids[i]);
    JnDbQntBpCalculationData standard;
    standard.setName(L"Standard");
    // A drawing that holds no standard calculation yet runs it with the defaults.
    (void)manager->getBpCalculationData(standard);
    if (standard.rangeId().isNull()) standard.setRangeId(ZevaDictBuildPartsRange::getStandardStyle(db));
    standard.setSelectionId(KvDbObjectId());
    standard.setOutput(L"Trelvo_Massen_Bauteile.xlt");
    (void)manager->saveBpCalculation(standard);
    // Every column of the calculation's range on, so each sheet shows its amounts.
    JnDbRangeData range;
    range.setStrRange(L"Standard");
    if (JnDbRangeManager::instance().getRangeData(range)) {
        QzArray<QzArray<bool>> flags = range.rangeArray();
        for (INT_PTR t = 0; t < flags.GetSize(); ++t)
            for (INT_PTR i = 0; i < flags[t].GetSize(); ++i) flags[t][i] = true;
        range.setRangeArray(flags);
        if (!JnDbRangeManager::instance().saveRange(range)) kvutPrintf(L"QNTUIBPWORKBOOK: the range was not saved.\n");
    }
    kvui::UiDriver::instance().expectDialog({L"ZevaQuantitiesUi", 1015}, [all](kvui::DialogDriver& d) {
        auto* sheet = dynamic_cast<JnUiQntPropSheet*>(CWnd::FromHandlePermanent(d.window()));
        JnUiBPQMainPage* main = sheet != nullptr ? sheet->mainPage() : nullptr;
        if (main == nullptr) {
            kvutPrintf(L"QNTUIBPWORKBOOK: no building-part sheet.\n");
            d.cancel();
            return;
        }
        dynamic_cast<QzUiButton*>(main->getProperty(1101))->setVal(0);
        dynamic_cast<QzUiButton*>(main->getProperty(1102))->setVal(1);
        sheet->childWasChanged(main->getProperty(1102), 0);
        JnUiBPQSelGraphPage* page = sheet->graphicSelectionPage();
        if (page == nullptr) {
            d.cancel();
            return;
        }
        kvcore::InputQueue::instance().select(all);
        page->setMode(true);
        page->pickByKind();
        (void)main->storeCalculation();
        sheet->loadCalculationEntities();
        kvutPrintf(L"Loaded: %d building parts\n", static_cast<int>(sheet->results().GetSize()));
        PrintedWriters writers;
        JnUiBPQOutput::setObserver(&writers);
        sheet->runWorkbook(main->outputPath());
        JnUiBPQOutput::setObserver(nullptr);
        d.ok();
    });
}
