/// \file The building-part quantities sheet: construction, pages, results-valid
/// state, the handling of what the pages forward, load, run and the hand-over
/// to the tender export.
#include "ZevaQuantitiesUi/JnUiQntPropSheet.h"

#include "JnUiBPQControlIds.h"
#include "ZevaAreasUi/JnUiQuaXMLOutput.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfGaebExport.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiCatalogGroup.h"
#include "ZevaBaseUi/QzUiStatic.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "ZevaQuantitiesDb/JnDbPropSetsManager.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManagerImp.h"
#include "ZevaQuantitiesDb/JnDbRangeManager.h"
#include "ZevaQuantitiesDb/JnDbSelectionManager.h"
#include "ZevaQuantitiesDb/QzAttrNode.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesUi/JnUiBPQMainPage.h"
#include "ZevaQuantitiesUi/JnUiBPQPages.h"
#include "ZevaQuantitiesUi/JnUiBPQQuantitiesGrid.h"
#include "ZevaQuantitiesUi/JnUiBPQRangePage.h"
#include "ZevaQuantitiesUi/JnUiBPQuantitiesPage.h"
#include "ZevaQuantitiesUi/JnUiCmdQuantities.h"
#include "ZevaQuantitiesUi/JnUiQntXsaExport.h"
#include "ZevaQuantitiesUi/JnUiQuantitiesDialogManager.h"
#include "kvcom/objbase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvwin/user.h"
#include "mfcx/controls.h"

#include <cwchar>
#include <string>

namespace bpq = zeva::quantities::bpq;

namespace {

template <class T>
T* childOf(const QzUiCompositeProperty* parent, unsigned id) {
    return parent != nullptr ? dynamic_cast<T*>(parent->getProperty(id)) : nullptr;
}

bool buttonOn(const QzUiCompositeProperty* parent, unsigned id, bool* exists = nullptr) {
    auto* button = childOf<QzUiButton>(parent, id);
    if (exists != nullptr) *exists = button != nullptr;
    return button != nullptr && button->getVal() == 1;
}

void enableWindow(CWnd* window, bool enable) {
    if (window != nullptr && window->GetSafeHwnd()) window->EnableWindow(enable ? TRUE : FALSE);
}

JnDbQntCalculationManagerImp* sheetCalculationManager() {
    return dynamic_cast<JnDbQntCalculationManagerImp*>(&JnDbQntCalculationManager::instance());
}

} // namespace

ZevaIfGaebExport* zeva::quantities::tenderExportInterface() {
    // Looked up at every use: a pointer kept across an unload of the tender
    // module would dangle, and the look-up is cheap.
    if (kvrxClassDictionary()->at(L"ZevaIfGaebExport") == nullptr) return nullptr;
    return queryIfGaebExport();
}

ZevaIfGaebExport* zeva::quantities::loadedTenderExport() {
    ZevaIfGaebExport* tender = tenderExportInterface();
    return tender != nullptr && ZevaDbApp::isLoadedGaebExportUi() ? tender : nullptr;
}

JnUiQntPropSheet::JnUiQntPropSheet(CWnd* parent, UINT selectPage, UINT compositeFlag)
    : QzUiPropertySheet(parent, selectPage, compositeFlag, 3, CString(), 12051) {
    (void)JnDbQntCalculationManager::instance().activateBodyCaches();
    (void)addMainPage();
    (void)addSelCritPage();
    (void)addSelGraphPage();
    (void)addRangePage();
    (void)addQuantitiesPage();
    (void)addTenderPage();
}

JnUiQntPropSheet::~JnUiQntPropSheet() {
    // The tender export must not keep the address of the grid's records once
    // the grid goes with the sheet.
    withdrawTenderRecords();
    (void)JnDbQntCalculationManager::instance().deactivateBodyCaches();
}

BOOL JnUiQntPropSheet::OnInitDialog() {
    (void)QzUiPropertySheet::OnInitDialog();
    EnableSaveRestore(L"BP_Quantitities\\Dialog", L"QntPropSheet Position", 0);
    return TRUE;
}

void JnUiQntPropSheet::withdrawTenderRecords() {
    if (ZevaIfGaebExport* tender = zeva::quantities::loadedTenderExport()) tender->setCalculationData(nullptr);
}

// ---- pages -------------------------------------------------------------------------------

bool JnUiQntPropSheet::addBoundPage(QzUiPropertyPage* page) {
    if (page == nullptr) return false;
    if (!addProperty(page)) {
        delete page;
        return false;
    }
    AddPage(page);
    return true;
}

bool JnUiQntPropSheet::addMainPage() { return addBoundPage(new JnUiBPQMainPage()); }
bool JnUiQntPropSheet::addSelCritPage() { return addBoundPage(new JnUiBPQSelCritPage()); }
bool JnUiQntPropSheet::addSelGraphPage() { return addBoundPage(new JnUiBPQSelGraphPage()); }
bool JnUiQntPropSheet::addRangePage() { return addBoundPage(new JnUiBPQRangePage()); }
bool JnUiQntPropSheet::addQuantitiesPage() { return addBoundPage(new JnUiBPQuantitiesPage()); }

bool JnUiQntPropSheet::addTenderPage() {
    ZevaIfGaebExport* tender = zeva::quantities::loadedTenderExport();
    if (tender == nullptr) return false;
    // The tender plug-in hands over one of the framework's property pages.
    auto* page = static_cast<QzUiPropertyPage*>(tender->createAppliedMaterialsPage(2));
    if (!addBoundPage(page)) return false;
    mTenderPage = page;
    return true;
}

void JnUiQntPropSheet::removeBoundPage(unsigned id) {
    for (int i = GetPageCount() - 1; i >= 0; --i) {
        auto* page = dynamic_cast<QzUiPropertyPage*>(GetPage(i));
        if (page == nullptr || page->getId() != id) continue;
        if (page == mTenderPage) mTenderPage = nullptr;
        RemovePage(i);
        (void)removeProperty(id);
        return;
    }
}

JnUiBPQMainPage* JnUiQntPropSheet::mainPage() const { return childOf<JnUiBPQMainPage>(this, bpq::kMainPage); }
JnUiBPQSelCritPage* JnUiQntPropSheet::selCritPage() const {
    return childOf<JnUiBPQSelCritPage>(this, bpq::kSelCritPage);
}
JnUiBPQSelGraphPage* JnUiQntPropSheet::graphicSelectionPage() const {
    return childOf<JnUiBPQSelGraphPage>(this, bpq::kSelGraphPage);
}
JnUiBPQRangePage* JnUiQntPropSheet::rangePage() const { return childOf<JnUiBPQRangePage>(this, bpq::kRangePage); }
JnUiBPQuantitiesPage* JnUiQntPropSheet::quantitiesPage() const {
    return childOf<JnUiBPQuantitiesPage>(this, bpq::kQuantitiesPage);
}
JnUiBPQQuantitiesGrid* JnUiQntPropSheet::quantitiesGrid() const {
    JnUiBPQuantitiesPage* page = quantitiesPage();
    return page != nullptr ? page->grid() : nullptr;
}

QzArray<QzQntEntityData> JnUiQntPropSheet::results() const {
    if (JnUiBPQQuantitiesGrid* grid = quantitiesGrid()) return grid->getVal();
    return QzArray<QzQntEntityData>();
}

bool JnUiQntPropSheet::initialize() {
    setResultsValid(false);
    mRememberedRange.Empty();
    JnUiBPQMainPage* main = mainPage();
    if (selCritPage() != nullptr && buttonOn(main, bpq::kByPicking)) removeBoundPage(bpq::kSelCritPage);
    if (graphicSelectionPage() != nullptr && buttonOn(main, bpq::kByCriteria)) removeBoundPage(bpq::kSelGraphPage);
    JnUiBPQRangePage* range = rangePage();
    auto* mainRange = childOf<QzUiStyleCombo>(main, bpq::kRange);
    if (range != nullptr && range->catalogGroup() != nullptr && mainRange != nullptr) {
        // A range the list does not hold keeps the page's own choice.
        (void)range->catalogGroup()->selectStyle(mainRange->getVal(), false);
    }
    if (GetSafeHwnd()) SetWindowText(zeva::quantities::text(5065).GetString());
    return true;
}

void JnUiQntPropSheet::rebuildPages() {
    JnUiBPQMainPage* main = mainPage();
    bool criteriaExists = false, graphicExists = false;
    const bool criteria = buttonOn(main, bpq::kByCriteria, &criteriaExists);
    const bool graphic = buttonOn(main, bpq::kByPicking, &graphicExists);
    if (selCritPage() != nullptr && criteriaExists) {
        if (criteria) return;
        removeBoundPage(bpq::kSelCritPage);
    }
    if (graphicSelectionPage() != nullptr && graphicExists) {
        if (graphic) return;
        removeBoundPage(bpq::kSelGraphPage);
    }
    // The grid goes with the quantities page: the tender export must let go of its records first.
    withdrawTenderRecords();
    JnUiBPQRangePage* range = rangePage();
    mRememberedRange =
        range != nullptr && range->catalogGroup() != nullptr ? range->catalogGroup()->getSelectedName() : CString();
    removeBoundPage(bpq::kRangePage);
    removeBoundPage(bpq::kQuantitiesPage);
    if (GetPageCount() == 2) {
        if (auto* tender = dynamic_cast<QzUiPropertyPage*>(GetPage(1))) removeBoundPage(tender->getId());
    }
    auto* selection = childOf<QzUiStyleCombo>(main, bpq::kSelection);
    if (criteriaExists && graphicExists && selection != nullptr) {
        if (criteria) {
            (void)addSelCritPage();
            enableWindow(selection, true);
        }
        if (graphic) {
            (void)addSelGraphPage();
            enableWindow(selection, false);
        }
    }
    (void)addRangePage();
    (void)addQuantitiesPage();
    (void)addTenderPage();
    if (JnUiBPQRangePage* fresh = rangePage())
        if (fresh->catalogGroup() != nullptr) (void)fresh->catalogGroup()->selectStyle(mRememberedRange, false);
}

// ---- results-valid state and catalogue lists -------------------------------------------

void JnUiQntPropSheet::setResultsValid(bool valid) {
    mResultsValid = valid;
    enableResultControls();
}

void JnUiQntPropSheet::enableResultControls() {
    enableWindow(childOf<CWnd>(mainPage(), bpq::kRunOutput), mResultsValid);
    JnUiBPQuantitiesPage* page = quantitiesPage();
    enableWindow(page, mResultsValid);
    enableWindow(childOf<CWnd>(page, 1037), mResultsValid);
    enableWindow(childOf<CWnd>(page, 1098), mResultsValid);
}

void JnUiQntPropSheet::clearResults() {
    if (JnUiBPQMainPage* main = mainPage()) main->enableRunOutput(false);
    if (JnUiBPQQuantitiesGrid* grid = quantitiesGrid()) grid->setVal(QzArray<QzQntEntityData>());
    withdrawTenderRecords();
    setResultsValid(false);
}

bool JnUiQntPropSheet::onRangeDeleted() {
    JnUiBPQRangePage* range = rangePage();
    QzUiCatalogGroup* group = range != nullptr ? range->catalogGroup() : nullptr;
    auto* mainRange = childOf<QzUiStyleCombo>(mainPage(), bpq::kRange);
    QzUiStyleCombo* rangeCombo = group != nullptr ? group->combo() : nullptr;
    if (group == nullptr || mainRange == nullptr || rangeCombo == nullptr) return false;
    const CString gone = group->getSelectedName();
    (void)mainRange->remove(gone);
    (void)group->remove(gone);
    CString first;
    if (rangeCombo->GetSafeHwnd() && rangeCombo->GetCount() > 0) rangeCombo->GetLBText(0, first);
    rangeCombo->setVal(first);
    mainRange->setVal(first);
    range->loadRange();
    return true;
}

bool JnUiQntPropSheet::onCalculationDeleted() {
    JnUiBPQMainPage* main = mainPage();
    QzUiCatalogGroup* group = main != nullptr ? main->catalogGroup() : nullptr;
    QzUiStyleCombo* combo = group != nullptr ? group->combo() : nullptr;
    if (combo == nullptr) return false;
    // The calculation is gone from the drawing: the list loses it, and the first stays chosen.
    (void)group->remove(group->getSelectedName());
    CString first;
    if (combo->GetSafeHwnd() && combo->GetCount() > 0) combo->GetLBText(0, first);
    combo->setVal(first);
    main->loadCalculation();
    return true;
}

void JnUiQntPropSheet::rescanCalculationCombo() {
    JnUiBPQMainPage* main = mainPage();
    QzUiCatalogGroup* group = main != nullptr ? main->catalogGroup() : nullptr;
    if (group != nullptr && group->combo() != nullptr) (void)group->combo()->initialize();
}

void JnUiQntPropSheet::refreshSelectionCombos() {
    auto* mainSelection = childOf<QzUiStyleCombo>(mainPage(), bpq::kSelection);
    if (mainSelection == nullptr) return;
    (void)mainSelection->initialize();
    JnUiBPQSelCritPage* criteria = selCritPage();
    QzUiCatalogGroup* group = criteria != nullptr ? childOf<QzUiCatalogGroup>(criteria, 1060) : nullptr;
    if (group != nullptr && group->combo() != nullptr) (void)group->combo()->initialize();
}

void JnUiQntPropSheet::refreshRangeCombos() {
    auto* mainRange = childOf<QzUiStyleCombo>(mainPage(), bpq::kRange);
    if (mainRange == nullptr) return;
    (void)mainRange->initialize();
    JnUiBPQRangePage* range = rangePage();
    QzUiCatalogGroup* group = range != nullptr ? range->catalogGroup() : nullptr;
    if (group != nullptr && group->combo() != nullptr) (void)group->combo()->initialize();
}

// ---- events ------------------------------------------------------------------------------

void JnUiQntPropSheet::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    if (child == nullptr) return;
    switch (child->getId()) {
    case bpq::kSelGraphPage:
        if (JnUiBPQMainPage* main = mainPage()) {
            if (code == 1) {
                const int answer = main->askSaveChanges();
                if (answer == 2) {
                    if (JnUiBPQSelGraphPage* page = graphicSelectionPage()) page->setKeepActive(true);
                } else if (answer == 6) {
                    clearResults();
                }
            } else {
                main->setModified(true);
            }
        }
        break;
    case bpq::kShowElement: showCurrentEntity(); break;
    case bpq::kRunOutput: runTakeOff(); break;
    case bpq::kCalculate: loadCalculationEntities(); break;
    case 1060:
        if (code == 2 || code == 4) refreshSelectionCombos();
        setResultsValid(false);
        break;
    case bpq::kSelection:
        if (code != 1) setResultsValid(false);
        break;
    case bpq::kRangeChooser:
        if (code == 2 || code == 4) refreshRangeCombos();
        else if (code == 3) (void)onRangeDeleted();
        setResultsValid(false);
        break;
    case bpq::kByCriteria:
    case bpq::kByPicking:
        rebuildPages();
        setResultsValid(false);
        break;
    case bpq::kRange: {
        if (code != 1) setResultsValid(false);
        JnUiBPQRangePage* range = rangePage();
        QzUiCatalogGroup* group = range != nullptr ? range->catalogGroup() : nullptr;
        auto* chosen = childOf<QzUiStyleCombo>(mainPage(), bpq::kRange);
        if (group != nullptr && group->combo() != nullptr && chosen != nullptr) {
            // A range the list does not hold keeps the page's own choice.
            (void)group->selectStyle(chosen->getVal(), false);
            range->loadRange();
        }
        break;
    }
    case bpq::kChooser:
        if (code == 1) {
            rebuildPages();
        } else if (code == 2) {
            rescanCalculationCombo();
        } else if (code == 3) {
            (void)onCalculationDeleted();
            rebuildPages();
        } else if (code == 4) {
            rescanCalculationCombo();
            rebuildPages();
        }
        setResultsValid(false);
        break;
    default: break;
    }
    if (GetSafeHwnd()) UpdateData(FALSE);
}

void JnUiQntPropSheet::showCurrentEntity() {
    displayDialog(false);
    if (JnUiBPQuantitiesPage* page = quantitiesPage())
        JnUiQuantitiesDialogManager::instance().showEntity(
            QzDbObjectId(page->objectId(), page->xrefHandle(), page->refPath()));
    displayDialog(true);
}

KvDbObjectId JnUiQntPropSheet::chosenCalculation() const {
    JnUiBPQMainPage* main = mainPage();
    QzUiCatalogGroup* group = main != nullptr ? main->catalogGroup() : nullptr;
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (group == nullptr || db == nullptr) return KvDbObjectId();
    return ZevaDictQntBpCalculation(db).getAt(group->getSelectedName().GetString());
}

void JnUiQntPropSheet::loadCalculationEntities() {
    QzArray<QzQntEntityData> records;
    (void)JnDbQntCalculationManager::instance().collectEntitiesOfCalculation(chosenCalculation(), records);
    if (JnUiBPQQuantitiesGrid* grid = quantitiesGrid()) {
        grid->setVal(records);
        if (ZevaIfGaebExport* tender = zeva::quantities::loadedTenderExport())
            tender->setCalculationData(&grid->getVal());
        if (JnUiBPQuantitiesPage* page = quantitiesPage())
            if (page->GetSafeHwnd()) page->UpdateData(FALSE);
    }
    setResultsValid(true);
    if (JnUiBPQMainPage* main = mainPage()) (void)main->enableCalculate(true);
}

bool JnUiQntPropSheet::saveDialogSettings() {
    const QzArray<QzQntEntityData> records = results();
    JnDbQntCalculationManagerImp* manager = sheetCalculationManager();
    const Korv::ErrorStatus es =
        manager != nullptr ? manager->updateBpCalculationEntities(chosenCalculation(), records) : Korv::eNotImplemented;
    if (es != Korv::eOk) {
        // The grid's edits are not stored: the user must hear of it.
        ::MessageBoxW(GetSafeHwnd(), zeva::quantities::text(37500).GetString(),
                      zeva::quantities::text(5065).GetString(), MB_OK | MB_ICONWARNING);
        return false;
    }
    if (JnUiBPQQuantitiesGrid* grid = quantitiesGrid())
        grid->saveColumnSizesToReg(1098, CString(L"BP_Quantitities\\Dialog"));
    return true;
}

void JnUiQntPropSheet::runTakeOff() {
    const QzArray<QzQntEntityData> records = results();
    JnDbQntCalculationManagerImp* manager = sheetCalculationManager();
    // The run goes on whatever the write-back gives.
    if (manager != nullptr) (void)manager->updateBpCalculationEntities(chosenCalculation(), records);
    JnUiBPQMainPage* main = mainPage();
    if (main == nullptr) return;
    const CString kind = main->outputPath();
    if (kind == zeva::quantities::text(5204)) {
        (void)JnUiQntXsaExport(*this).run();
    } else if (kind == zeva::quantities::text(5206)) {
        writeXmlOutput();
    } else if (kind == zeva::quantities::text(5227)) {
        handOverToTenderExport();
    } else {
        runWorkbook(kind);
    }
}

void JnUiQntPropSheet::handOverToTenderExport() {
    if (ZevaIfGaebExport* tender = zeva::quantities::loadedTenderExport()) tender->runOutput();
}

CString JnUiQntPropSheet::proposedXmlPath() {
    CString folder;
    {
        QzRegistry_ reg(CString(L"Area_Eval"), KvDb::kForRead, CString(L"AREA_EVAL"), false);
        reg.getString(L"XMLPath", folder, CString(L"\\Projects\\Xml\\"));
    }
    return zeva::quantities::drawingOutputPath(folder, L"_btm.xml");
}

void JnUiQntPropSheet::writeXmlOutput() {
    CFileDialog dialog(FALSE, L"*.xml", proposedXmlPath().GetString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       L"XML Files (*.xml)|*.xml|All Files (*.*)|*.*||", nullptr);
    if (dialog.DoModal() != IDOK) return;
    const CString path = dialog.GetPathName();
    const QzArray<QzQntEntityData> records = results();
    // The writer needs COM on the thread; the host's command thread has none of its own.
    const HRESULT com = CoInitialize(nullptr);
    {
        JnUiQuaXMLOutput writer(zeva::quantities::quantitiesXmlConfig());
        writer.writeBuildPartsFile(records, path);
    }
    if (com == S_OK || com == S_FALSE) CoUninitialize();
}

// ---- workbook run --------------------------------------------------------------------------

void JnUiQntPropSheet::presentTypes(bool graphic, bool criteria, const CString& selectionName) {
    if (graphic) {
        KvArray<KvDbObjectId> ids;
        bool byKind = false;
        QzArray<KvDbHandle> handles;
        QzArray<QzArray<KvDbHandle>> paths;
        if (JnUiBPQSelGraphPage* page = graphicSelectionPage()) page->pickedEntities(ids, byKind, handles, paths);
        bool found[kNoType + 1] = {};
        for (int i = 0; i < ids.length(); ++i) found[buildPartTypeOfEntity(ids[i])] = true;
        for (int t = 0; t < kTypeCount; ++t) mTypePresent[t] = found[t];
    }
    if (criteria) {
        JnDbSelectionData selection;
        selection.setStrSel(selectionName.GetString());
        // Selection criteria the drawing does not hold name no building-part kind: none is offered.
        (void)JnDbSelectionManager::instance().getSelectionData(selection);
        for (bool& present : mTypePresent) present = false;
        const QzArray<JnBPSelection>& parts = selection.buildPartsArray();
        for (INT_PTR i = 0; i < parts.GetSize(); ++i)
            if (parts[i].bpType >= 0 && parts[i].bpType < kTypeCount) mTypePresent[parts[i].bpType] = true;
    }
}

namespace {

// One row of the run: the element type, its record type code and its writer.
struct RunRow {
    int types[2];
    QzQntEntityType recordType;
    void (*write)(JnUiBPQOutput&, QzAttrNode*, const JnUiRangeInfoList&, CWnd*);
};

#define BPQ_WRITER(NAME) [](JnUiBPQOutput& o, QzAttrNode* n, const JnUiRangeInfoList& c, CWnd*) { o.NAME(n, c); }
#define BPQ_SKETCH_WRITER(NAME)                                                                                        \
    [](JnUiBPQOutput& o, QzAttrNode* n, const JnUiRangeInfoList& c, CWnd* s) { o.NAME(n, c, s); }
const RunRow kRunRows[] = {
    {{zq::rangeColumnOf(QzRangeBpType::kWall), -1}, QzQntEntityType::kWall, BPQ_WRITER(writeWallSheet)},
    {{zq::rangeColumnOf(QzRangeBpType::kWindow), -1}, QzQntEntityType::kWindow, BPQ_SKETCH_WRITER(writeWindowSheet)},
    {{zq::rangeColumnOf(QzRangeBpType::kDoor), -1}, QzQntEntityType::kDoor, BPQ_SKETCH_WRITER(writeDoorSheet)},
    {{zq::rangeColumnOf(QzRangeBpType::kOpening), -1}, QzQntEntityType::kOpening, BPQ_WRITER(writeOpeningSheet)},
    {{zq::rangeColumnOf(QzRangeBpType::kColumnMember), -1}, QzQntEntityType::kColumn, BPQ_WRITER(writeColumnSheet)},
    {{zq::rangeColumnOf(QzRangeBpType::kOtherMember), -1}, QzQntEntityType::kBeam, BPQ_WRITER(writeBeamSheet)},
    {{zq::rangeColumnOf(QzRangeBpType::kSlab), -1}, QzQntEntityType::kSlab, BPQ_WRITER(writeSlabSheet)},
    {{zq::rangeColumnOf(QzRangeBpType::kStair), -1}, QzQntEntityType::kStair, BPQ_WRITER(writeStairSheet)},
    {{zq::rangeColumnOf(QzRangeBpType::kRailing), -1}, QzQntEntityType::kRailing, BPQ_WRITER(writeRailingSheet)},
    {{zq::rangeColumnOf(QzRangeBpType::kRoof), zq::rangeColumnOf(QzRangeBpType::kCompositeRoof)},
     QzQntEntityType::kRoof,
     BPQ_WRITER(writeRoofSheet)},
    {{zq::rangeColumnOf(QzRangeBpType::kRoofSlab), -1}, QzQntEntityType::kRoofSlab, BPQ_WRITER(writeRoofSlabSheet)},
    {{zq::rangeColumnOf(QzRangeBpType::kMassElement), zq::rangeColumnOf(QzRangeBpType::kMassGroup)},
     QzQntEntityType::kMassElement,
     BPQ_WRITER(writeSolidSheet)},
    {{zq::rangeColumnOf(QzRangeBpType::kMvBlock), -1}, QzQntEntityType::kMvBlock, BPQ_WRITER(writeMultiViewBlockSheet)},
    {{zq::rangeColumnOf(QzRangeBpType::kBlockReference), -1}, QzQntEntityType::kBlock, BPQ_WRITER(writeBlockSheet)},
    {{zq::rangeColumnOf(QzRangeBpType::k2dElement), -1}, QzQntEntityType::k2dElement, BPQ_WRITER(writeElementSheet)},
    {{zq::rangeColumnOf(QzRangeBpType::kWindowAssembly), zq::rangeColumnOf(QzRangeBpType::kCurtainWallUnit)},
     QzQntEntityType::kWindowAssembly,
     BPQ_SKETCH_WRITER(writeWindowAssemblySheet)},
    {{zq::rangeColumnOf(QzRangeBpType::kCurtainWall), -1},
     QzQntEntityType::kCurtainWall,
     BPQ_WRITER(writeCurtainWallSheet)},
    {{zq::rangeColumnOf(QzRangeBpType::kNewBreakThrough), -1},
     QzQntEntityType::kNewBreakThrough,
     BPQ_WRITER(writeNewBreakThroughSheet)},
    {{zq::rangeColumnOf(QzRangeBpType::kClosedBreakThrough), -1},
     QzQntEntityType::kClosedBreakThrough,
     BPQ_WRITER(writeClosedBreakThroughSheet)},
};
#undef BPQ_WRITER
#undef BPQ_SKETCH_WRITER

// The columns of each run row, in sheet order. A condition is "A" (always),
// "$" (a work-position price exists), "n" (flag n of the row's first type),
// "t.n" (type t present and its flag n on), "!t.n" (type t's flag n on, present
// or not: the row itself runs only with one of its types present), "?t" (type t
// present), or two of these joined by "|". A type t is a range column number: the rows that
// name one are the two-type rows, and the numbers they use are those below.
static_assert(JnUiQntPropSheet::kTypeCount == kQzRangeBpTypeCount, "one run flag list per range column");
static_assert(zq::rangeColumnOf(QzRangeBpType::kCurtainWallUnit) == 2 &&
                  zq::rangeColumnOf(QzRangeBpType::kWindowAssembly) == 6 &&
                  zq::rangeColumnOf(QzRangeBpType::kRoof) == 12 &&
                  zq::rangeColumnOf(QzRangeBpType::kCompositeRoof) == 14 &&
                  zq::rangeColumnOf(QzRangeBpType::kMassElement) == 15 &&
                  zq::rangeColumnOf(QzRangeBpType::kMassGroup) == 16,
              "the type numbers of the column conditions");
const wchar_t* const kRunColumns[] = {
    L"_Story:A _Style:A _SubArea:A _Operator:A _Description:0 _Material:1 _Notes:2 _Area:3 _VOBArea:3 _Volume:4 "
    L"_VOBVolume:4 _InnerReveal:5 _OuterReveal:6 _Number:8 _Ply:8 _ID:9 _Width:10 _Height:11 _Length:12 "
    L"_RefurbishState:13 _WPTotalPerPlies:$ _WPTotalPerEnt:$ _TotalPriceCumulated:$",
    L"_Story:A _Style:A _Description:0 _Material:1 _Notes:2 _Width:3 _Height:4 _Rise:5 _Area:6 _Circumference:7 "
    L"_Sketch:8 _ID:9 _Number:10 _RefurbishState:11 _WPTotalPerEnt:$",
    L"_Story:A _Style:A _Description:0 _Material:1 _Notes:2 _Stop:3 _FireRating:4 _Depth:5 _FrameType:6 _Hardware:7 "
    L"_Width:8 _Height:9 _Rise:10 _Area:11 _Circumference:12 _Sketch:13 _ID:14 _Number:15 _RefurbishState:16 "
    L"_WPTotalPerEnt:$",
    L"_Story:A _RecessType:0 _Notes:1 _Width:2 _Height:3 _Rise:4 _Depth:5 _Area:6 _Volume:7 _Circumference:8 "
    L"_Number:9 _Shape:10 _ID:11 _RefurbishState:12 _WPTotalPerEnt:$",
    L"_Story:A _Style:A _SubArea:A _Operator:A _Description:0 _Material:1 _Notes:2 _GirthedArea:3 _Volume:4 "
    L"_FootingArea:5 _Circumference:6 _Number:7 _A:8 _B:9 _C:10 _Height:11 _ID:12 _RefurbishState:13 "
    L"_WPTotalPerEnt:$",
    L"_Story:A _Style:A _SubArea:A _Operator:A _Description:0 _Material:1 _Notes:2 _FreeSurface:3 _Volume:4 "
    L"_GirthedArea:5 _FrontFaces:6 _UpperFace:7 _Circumference:8 _Number:9 _A:10 _B:11 _C:12 _Height:13 _ID:14 "
    L"_RefurbishState:15 _WPTotalPerEnt:$",
    L"_Story:A _Style:A _SubArea:A _Operator:A _Description:0 _Material:1 _Notes:2 _Thickness:3 _Surface:4 "
    L"_VOBSurface:4 _Volume:5 _VOBVolume:5 _SideArea:6 _Circumference:7 _ID:8 _Number:9 _Ply:9 _RefurbishState:10 "
    L"_WPTotalPerPlies:$ _WPTotalPerEnt:$ _TotalPriceCumulated:$",
    L"_Story:A _Style:A _Operator:A _Description:0 _Material:1 _Notes:2 _Width:3 _Height:4 _Length:5 _Steps:6 "
    L"_RiserHeight:7 _TreadDepth:8 _Area:9 _Number:A _ID:A _RefurbishState:12 _WPTotalPerEnt:$",
    L"_Story:A _Style:A _Operator:A _Description:0 _Material:1 _Notes:2 _Width:3 _Height:4 _Length:5 _Area:6 "
    L"_Number:A _ID:A _RefurbishState:9 _WPTotalPerEnt:$",
    L"_Shape:A _SubArea:A _Operator:A _Volume:!14.1 _Material:12.0|14.0 _Notes:12.1|14.1 _Angle:12.2|14.3 "
    L"_Elevation:12.3|14.4 _RidgeHeight:12.4|14.5 _Extension:12.5 _GableExtension:12.6 _Thickness:12.7|14.6 "
    L"_EaveLength:12.8 _GableLength:12.9 _RidgeLength:12.10 _HipRafterLength:12.11 _LengthValley:12.12 "
    L"_ExteriorSurface:12.13|14.7 _InteriorSurface:12.14|14.8 _ID:12.15|14.9 _RefurbishState:12.16|14.10 "
    L"_WPTotalPerEnt:$",
    L"_Story:A _Style:A _Ply:A _SubArea:A _Operator:A _Description:0 _Material:1 _Notes:2 _Thickness:3 _Angle:4 "
    L"_Elevation:5 _RidgeHeight:6 _Extension:7 _Surface:8 _ExteriorSurface:9 _InteriorSurface:10 _Volume:11 "
    L"_SideArea:12 _Circumference:13 _ID:14 _Number:15 _RefurbishState:16 _WPTotalPerPlies:$ _WPTotalPerEnt:$ "
    L"_TotalPriceCumulated:$",
    L"_Story:A _Style:A _Material:15.0 _Notes:15.1|16.0 _Length:15.2 _Width:15.3 _Height:15.4 _Radius:15.5 "
    L"_Rise:15.6 _Surface:15.7|16.1 _Volume:15.8|16.2 _Number:15.9|16.3 _ID:15.10|16.4 _Type:15.11|?16 "
    L"_RefurbishState:15.12|16.5 _WPTotalPerEnt:$",
    L"_Story:A _MVBlock:A _Description:0 _Notes:1 _AttTag:2 _AttPrompt:2 _AttValue:2 _Number:3 _ID:4 "
    L"_RefurbishState:5 _WPTotalPerEnt:$",
    L"_Block:A _Number:A _ID:A _DtlCompName:0 _DtlCompValue:0 _AttTag:1 _AttPrompt:1 _AttValue:1 _RefurbishState:4 "
    L"_WPTotalPerEnt:$",
    L"_Type:A _Number:A _ID:A _Description:A _Length:A _Area:A _DtlCompName:0 _DtlCompValue:0 _RefurbishState:5 "
    L"_WPTotalPerEnt:$",
    L"_Story:A _Style:A _Description:6.0|2.0 _Material:!6.1 _Notes:6.2|2.1 _Width:6.3|2.2 _Height:6.4|2.3 _Rise:6.5 "
    L"_Area:6.6|2.4 _Circumference:6.7|2.5 _Sketch:!6.8 _Number:A _ID:A _RefurbishState:6.11|2.8 _WPTotalPerEnt:$",
    L"_Story:A _Style:A _Description:0 _Material:1 _Notes:2 _Area:3 _Circumference:4 _Number:5 _ID:6 _Length:7 "
    L"_Height:8 _RefurbishState:9 _WPTotalPerEnt:$",
    L"_Story:A _Style:A _Material:0 _Notes:1 _Width:2 _Height:3 _Rise:4 _Thickness:5 _Area:6 _Volume:7 _Number:8 "
    L"_ID:9 _RefurbishState:10 _WPTotalPerEnt:$",
    L"_Story:A _Style:A _Material:0 _Notes:1 _Width:2 _Height:3 _Rise:4 _Thickness:5 _Area:6 _Volume:7 _Number:8 "
    L"_ID:9 _RefurbishState:10 _WPTotalPerEnt:$",
};
static_assert(sizeof(kRunColumns) / sizeof(kRunColumns[0]) == sizeof(kRunRows) / sizeof(kRunRows[0]),
              "one column list per run row");

bool flagOf(const QzArray<bool>& list, long n) { return n >= 0 && n < list.GetSize() && list[n]; }

} // namespace

JnUiRangeInfoList JnUiQntPropSheet::columnList(int row, const QzArray<bool> (&rangeColumns)[kTypeCount],
                                               const bool (&typePresent)[kTypeCount], bool price) {
    JnUiRangeInfoList list;
    if (row < 0 || row >= static_cast<int>(sizeof(kRunRows) / sizeof(kRunRows[0]))) return list;
    const RunRow& r = kRunRows[row];
    const auto present = [&](QzRangeBpType type) {
        const int t = zq::rangeColumnOf(type);
        return t >= 0 && t < kTypeCount && typePresent[t];
    };
    const auto flag = [&](QzRangeBpType type, long n) {
        const int t = zq::rangeColumnOf(type);
        return t >= 0 && t < kTypeCount && flagOf(rangeColumns[t], n);
    };
    // The type a condition names by its range column number.
    const auto typeAt = [](const wchar_t* text) {
        return zq::rangeBpTypeOfColumn(static_cast<int>(std::wcstol(text, nullptr, 10)));
    };
    // One condition term of the column notation above.
    const auto term = [&](const std::wstring& s) {
        if (s == L"A") return true;
        if (s == L"$") return price;
        if (s[0] == L'?') return present(typeAt(s.c_str() + 1));
        const bool anyPresence = s[0] == L'!';
        const std::wstring body = anyPresence ? s.substr(1) : s;
        const size_t dot = body.find(L'.');
        if (dot == std::wstring::npos)
            return flag(zq::rangeBpTypeOfColumn(r.types[0]), std::wcstol(body.c_str(), nullptr, 10));
        const QzRangeBpType type = typeAt(body.c_str());
        const long n = std::wcstol(body.c_str() + dot + 1, nullptr, 10);
        return (anyPresence || present(type)) && flag(type, n);
    };
    const std::wstring columns = kRunColumns[row];
    for (size_t at = 0; at < columns.size();) {
        size_t end = columns.find(L' ', at);
        if (end == std::wstring::npos) end = columns.size();
        const std::wstring item = columns.substr(at, end - at);
        at = end + 1;
        const size_t colon = item.find(L':');
        const std::wstring condition = item.substr(colon + 1);
        const size_t bar = condition.find(L'|');
        JnUiRangeInfo info;
        info.key = item.substr(0, colon).c_str();
        info.shown = bar == std::wstring::npos ? term(condition)
                                               : term(condition.substr(0, bar)) || term(condition.substr(bar + 1));
        list.push_back(info);
    }
    // The property sets come last, and only when a present type's last flag is on.
    bool propertySets = false;
    for (int t : r.types) {
        if (t < 0 || (!present(zq::rangeBpTypeOfColumn(t)) && r.types[1] >= 0)) continue;
        const QzArray<bool>& flags = rangeColumns[t];
        if (flags.GetSize() > 0 && flags[flags.GetSize() - 1]) propertySets = true;
    }
    if (propertySets) list.push_back({CString(L"_PropertySets"), true});
    return list;
}

void JnUiQntPropSheet::runWorkbook(const CString& templatePath) {
    const QzArray<QzQntEntityData> records = results();
    JnUiBPQOutput output(templatePath);
    JnUiBPQMainPage* main = mainPage();
    const auto comboText = [&](unsigned id) {
        auto* combo = childOf<QzUiStyleCombo>(main, id);
        return combo != nullptr ? combo->getVal() : CString();
    };
    CString calculation;
    if (main != nullptr && main->catalogGroup() != nullptr && main->catalogGroup()->combo() != nullptr)
        calculation = main->catalogGroup()->combo()->getVal();
    const CString range = comboText(bpq::kRange);
    CString selection = comboText(bpq::kSelection);
    const bool graphic = buttonOn(main, bpq::kByPicking);
    const bool criteria = buttonOn(main, bpq::kByCriteria);
    if (graphic) {
        selection = zeva::quantities::text(5171);
        JnUiBPQSelGraphPage* page = graphicSelectionPage();
        auto* total = childOf<QzUiDistPrecStatic>(page, 1105);
        auto* single = childOf<QzUiDistPrecStatic>(page, 1117);
        bool byKindExists = false;
        const bool byKind = buttonOn(page, 1040, &byKindExists);
        if (total != nullptr && single != nullptr && byKindExists) {
            CString count;
            count.Format(L"%d", static_cast<int>((byKind ? total : single)->getVal()));
            selection += count;
        }
    }
    output.setRunNames(ZevaDbApp::getCurDwgPathAndName(), calculation, selection, range);
    double length = 2, area = 2, volume = 2;
    JnUiQuantitiesDialogManager::instance().getPrecisions(length, area, volume, nullptr);
    output.setPrecisions(length, area, volume);

    JnDbRangeData rangeData;
    rangeData.setStrRange(range.GetString());
    // A range the drawing does not hold gives no columns: the output lists the figures alone.
    (void)JnDbRangeManager::instance().getRangeData(rangeData);
    for (int t = 0; t < kTypeCount; ++t) {
        mRangeColumns[t].RemoveAll();
        if (t < rangeData.rangeArray().GetSize()) mRangeColumns[t].Copy(rangeData.rangeArray()[t]);
    }
    presentTypes(graphic, criteria, selection);

    const auto tell = [&](const CString& message) {
        ::MessageBoxW(GetSafeHwnd(), message.GetString(), zeva::quantities::text(5065).GetString(),
                      MB_OK | MB_ICONWARNING);
    };
    try {
        for (size_t row = 0; row < sizeof(kRunRows) / sizeof(kRunRows[0]); ++row) {
            const RunRow& r = kRunRows[row];
            const bool present = mTypePresent[r.types[0]] || (r.types[1] >= 0 && mTypePresent[r.types[1]]);
            if (!present) continue;
            QzAttrNode node;
            bool price = false;
            // A tree that lacks a cell would bill the type short: no workbook at all.
            if (JnDbQntCalculationManager::instance().outputEntityQuantities(records, &r.recordType, &node, &price) ==
                Korv::eNotCreated) {
                tell(zeva::quantities::text(8383));
                return;
            }
            const JnUiRangeInfoList columns = columnList(static_cast<int>(row), mRangeColumns, mTypePresent, price);
            r.write(output, &node, columns, this);
        }
    } catch (const _com_error&) {
        // A value of the take-off that does not convert: no half-filled workbook.
        tell(zeva::quantities::text(8382));
        return;
    }
    if (!output.writeToWorkbook()) {
        tell(zeva::quantities::text(8381));
        return;
    }
    if (!output.failedSheets().empty()) {
        CString names;
        for (const CString& name : output.failedSheets()) names += (names.IsEmpty() ? L"" : L", ") + name;
        CString message = zeva::quantities::text(8380);
        message.Replace(L"%s", names.GetString());
        tell(message);
    }
}
