// Test-driver module of the main job for the quantities plug-in: QNTUILAYERS
// prints the quantity-identifier layers and the drawing's switch, QNTUIDRIVE
// makes sure the standard building-part calculation exists and answers the
// next building-part sheet through the UI driver: it calculates, prints the
// wall rows of the result grid, stores a range with the walls' property-set
// column and prints its flag words, and writes the exchange file C:\out\House_btm.xsa
// and the XML file C:\out\House-sheet_btm.xml.
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseUi/QzUiCatalogGroup.h"
#include "ZevaBaseUi/QzUiStatic.h"
#include "ZevaBaseUi/QzUiStringEdit.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManagerImp.h"
#include "ZevaQuantitiesDb/JnDbRangeManager.h"
#include "ZevaQuantitiesDb/ZevaDbTakeOffRecords.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesUi/JnUiBPQQuantitiesGrid.h"
#include "ZevaQuantitiesUi/JnUiBPQRangePage.h"
#include "ZevaQuantitiesUi/JnUiBPQuantitiesPage.h"
#include "ZevaQuantitiesUi/JnUiCmdQuantities.h"
#include "ZevaQuantitiesUi/JnUiQntPropSheet.h"
#include "ZevaQuantitiesUi/JnUiQntXsaExport.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvrx/KvRxApp.h"
#include "kvui/UiDriver.h"

namespace {

void printLayer(const wchar_t* key) {
    QzDbLayerName entry(key, true, true);
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    KvDbLayerTable* table = nullptr;
    if (!entry.found() || db == nullptr || db->getLayerTable(table, KvDb::kForRead) != Korv::eOk) {
        kvutPrintf(L"  %s: no layer in the drawing's layer keys\n", key);
        return;
    }
    KvDbLayerTableRecord* layer = nullptr;
    const bool found = table->getAt(entry.layerName().c_str(), layer, KvDb::kForRead) == Korv::eOk;
    table->close();
    if (!found) {
        kvutPrintf(L"  %s: layer %s not made yet\n", key, entry.layerName().c_str());
        return;
    }
    kvutPrintf(L"  %s: layer %s %s\n", key, entry.layerName().c_str(), layer->isOff() ? L"off" : L"on");
    layer->close();
}

void quantityLayers() {
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead);
    if (vars == nullptr) {
        kvutPrintf(L"QNTUILAYERS: no quantities settings.\n");
        return;
    }
    kvutPrintf(L"Quantity identifiers: %s\n", vars->getQIDLayersStatus() ? L"shown" : L"hidden");
    vars->close();
    printLayer(L"QID_BPART");
    printLayer(L"QID_ROOM");
}

void printWallRows(JnUiQntPropSheet& sheet) {
    JnUiBPQuantitiesPage* page = sheet.quantitiesPage();
    JnUiBPQQuantitiesGrid* grid = page != nullptr ? page->grid() : nullptr;
    if (grid == nullptr) return;
    grid->setVal(sheet.results());
    grid->setElementType(zeva::quantities::text(5007));
    grid->fillGrid();
    kvutPrintf(L"Wall rows of the result grid: %d\n", grid->rows() - 1);
    for (int row = 0; row < grid->rows(); ++row) {
        CString line;
        for (int col = 0; col < grid->columns(); ++col) {
            if (col > 0) line += L" | ";
            line += grid->itemText(QzCellID(row, col));
        }
        kvutPrintf(L"  %s\n", line.GetString());
    }
}

void storeWallPropertySetRange(JnUiQntPropSheet& sheet) {
    JnUiBPQRangePage* page = sheet.rangePage();
    if (page == nullptr || page->catalogGroup() == nullptr) return;
    page->buildColumnLists();
    JnDbRangeData data;
    data.setStrRange(L"Standard");
    // A drawing without the standard range shows no columns ticked.
    (void)JnDbRangeManager::instance().getRangeData(data);
    QzArray<QzArray<bool>> lists;
    for (int t = 0; t < JnUiBPQRangePage::kTypeCount; ++t) {
        QzArray<bool> list;
        for (INT_PTR c = 0; c < page->columns(t).GetSize(); ++c)
            list.Add(t == 0 && c == page->columns(t).GetSize() - 1);
        lists.Add(list);
    }
    data.setRangeArray(lists);
    page->showRangeData(data);
    const wchar_t* name = L"Wände mit Eigenschaften";
    page->catalogGroup()->combo()->setVal(name);
    page->catalogGroup()->description()->setVal(L"Wände, nur Eigenschaftssätze");
    (void)page->storeRange();
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    ZevaDbBuildPartsRange* record = nullptr;
    if (db == nullptr || kvdbOpenObject(record, ZevaDictBuildPartsRange(db).getAt(name), KvDb::kForRead) != Korv::eOk) {
        kvutPrintf(L"The range \"%s\" was not stored.\n", name);
        return;
    }
    kvutPrintf(L"Range \"%s\": wall flag words 0x%X 0x%X\n", name, record->rangeArray()[0],
               record->secondRangeArray()[0]);
    record->close();
}

void driveSheet() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    auto* manager = dynamic_cast<JnDbQntCalculationManagerImp*>(&JnDbQntCalculationManager::instance());
    if (db == nullptr || manager == nullptr) return;
    // The standard calculation takes every building part of the drawing.
    JnDbQntBpCalculationData standard;
    standard.setName(L"Standard");
    // A drawing that holds no standard calculation yet runs it with the defaults.
    (void)manager->getBpCalculationData(standard);
    if (standard.rangeId().isNull()) standard.setRangeId(ZevaDictBuildPartsRange::getStandardStyle(db));
    if (standard.selectionId().isNull()) {
        // The standard selection with the criteria that take every building part.
        const KvDbObjectId selectionId = ZevaDictSelection::getStandardStyle(db);
        ZevaDbSelection* selection = nullptr;
        if (kvdbOpenObject(selection, selectionId, KvDb::kForWrite) == Korv::eOk) {
            selection->setToStandard(db);
            selection->close();
        }
        standard.setSelectionId(selectionId);
        standard.setManual(true);
    }
    if (standard.output().IsEmpty()) standard.setOutput(zeva::quantities::text(5204));
    (void)manager->saveBpCalculation(standard);

    kvui::UiDriver::instance().expectDialog({L"ZevaQuantitiesUi", 1015}, [](kvui::DialogDriver& d) {
        auto* sheet = dynamic_cast<JnUiQntPropSheet*>(CWnd::FromHandlePermanent(d.window()));
        if (sheet == nullptr) {
            kvutPrintf(L"QNTUIDRIVE: no building-part sheet.\n");
            d.cancel();
            return;
        }
        d.click(1046);
        kvutPrintf(L"Standard calculation: %d building parts, results %s\n",
                   static_cast<int>(sheet->results().GetSize()), sheet->resultsValid() ? L"valid" : L"not valid");
        printWallRows(*sheet);
        storeWallPropertySetRange(*sheet);
        kvui::UiDriver::instance().expectFile(L"C:\\out\\House_btm.xsa");
        if (JnUiQntXsaExport(*sheet).run()) kvutPrintf(L"Exchange file written: C:\\out\\House_btm.xsa\n");
        // The XML output of the same records, beside (not over) the combined XML output's
        // house_btm.xml; the writer reports its own failures.
        kvui::UiDriver::instance().expectFile(L"C:\\out\\House-sheet_btm.xml");
        sheet->writeXmlOutput();
        kvutPrintf(L"XML output asked for: C:\\out\\House-sheet_btm.xml\n");
        d.ok();
    });
}

} // namespace

// The building-part take-off on the sample house (KvDemoQuantitiesTakeOff.cpp).
void quantitiesTakeOffRun();
// The building-part workbook of the open drawing (KvDemoQuantitiesTakeOff.cpp).
void quantitiesWorkbookRun();
// The room workbook of the open drawing (KvDemoRoomWorkbook.cpp).
void roomWorkbookRun();

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void*) {
    KvEdCommandStack& commands = KvEdCommandStack::instance();
    if (msg == KvRx::kInitAppMsg) {
        Korv::ErrorStatus es =
            commands.addCommand(L"KVDEMOQNTUI", L"QNTUILAYERS", L"QNTUILAYERS", KvEd::kModal, &quantityLayers);
        if (es == Korv::eOk)
            es = commands.addCommand(L"KVDEMOQNTUI", L"QNTUIDRIVE", L"QNTUIDRIVE", KvEd::kModal, &driveSheet);
        if (es == Korv::eOk)
            es = commands.addCommand(L"KVDEMOQNTUI", L"QNTUITAKEOFF", L"QNTUITAKEOFF", KvEd::kModal,
                                     &quantitiesTakeOffRun);
        if (es == Korv::eOk)
            es = commands.addCommand(L"KVDEMOQNTUI", L"QNTUIBPWORKBOOK", L"QNTUIBPWORKBOOK", KvEd::kModal,
                                     &quantitiesWorkbookRun);
        if (es == Korv::eOk)
            es = commands.addCommand(L"KVDEMOQNTUI", L"ROOMQNTWORKBOOK", L"ROOMQNTWORKBOOK", KvEd::kModal,
                                     &roomWorkbookRun);
        if (es != Korv::eOk) return KvRx::kRetError;
    } else if (msg == KvRx::kUnloadAppMsg) {
        (void)commands.removeGroup(L"KVDEMOQNTUI");
    }
    return KvRx::kRetOK;
}
