/// \file The building-part quantities sheet: construction, pages, placement and
/// the handling of what the pages forward (load, calculate, output, page switches).
#include "ZevaQuantitiesUi/JnUiQntPropSheet.h"

#include "JnUiBPQControlIds.h"
#include "ZevaAreasUi/JnUiQuaXMLOutput.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfGaebExport.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiCatalogGroup.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "ZevaQuantitiesDb/JnDbPropSetsManager.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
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
#include "mfcx/controls.h"


namespace bpq = zeva::quantities::bpq;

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
    (void)JnDbQntCalculationManager::instance().deactivateBodyCaches();
    if (mTenderPage != nullptr)
        if (ZevaIfGaebExport* tender = queryIfGaebExport()) tender->setAppliedMaterialsPage(nullptr);
}

BOOL JnUiQntPropSheet::OnInitDialog() {
    (void)QzUiPropertySheet::OnInitDialog();
    EnableSaveRestore(L"BP_Quantitities\\Dialog", L"QntPropSheet Position", 0);
    return TRUE;
}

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
    if (!ZevaDbApp::isLoadedGaebExportUi()) return false;
    ZevaIfGaebExport* tender = queryIfGaebExport();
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
        RemovePage(i);
        (void)removeProperty(id);
        return;
    }
}

JnUiBPQMainPage* JnUiQntPropSheet::mainPage() const { return dynamic_cast<JnUiBPQMainPage*>(getProperty(bpq::kMainPage)); }
JnUiBPQSelGraphPage* JnUiQntPropSheet::selGraphPage() const {
    return dynamic_cast<JnUiBPQSelGraphPage*>(getProperty(bpq::kSelGraphPage));
}
JnUiBPQRangePage* JnUiQntPropSheet::rangePage() const {
    return dynamic_cast<JnUiBPQRangePage*>(getProperty(bpq::kRangePage));
}
JnUiBPQuantitiesPage* JnUiQntPropSheet::quantitiesPage() const {
    return dynamic_cast<JnUiBPQuantitiesPage*>(getProperty(bpq::kQuantitiesPage));
}

void JnUiQntPropSheet::rebuildPages() {
    JnUiBPQMainPage* main = mainPage();
    if (main == nullptr) return;
    auto* criteria = dynamic_cast<QzUiButton*>(main->getProperty(bpq::kByCriteria));
    const bool byCriteria = criteria != nullptr && criteria->getVal() == 1;
    const unsigned wanted = byCriteria ? bpq::kSelCritPage : bpq::kSelGraphPage;
    if (getProperty(wanted) != nullptr && getProperty(byCriteria ? bpq::kSelGraphPage : bpq::kSelCritPage) == nullptr) return;
    // Picked parts survive the switch: the graphic page keeps them while it exists.
    KvArray<KvDbObjectId> ids;
    bool manual = false;
    QzArray<KvDbHandle> handles;
    QzArray<QzArray<KvDbHandle>> paths;
    if (JnUiBPQSelGraphPage* picked = selGraphPage()) picked->getPickedParts(ids, manual, handles, paths);
    for (unsigned id : {bpq::kSelCritPage, bpq::kSelGraphPage, bpq::kRangePage, bpq::kQuantitiesPage}) removeBoundPage(id);
    if (mTenderPage != nullptr) {
        const unsigned tenderId = mTenderPage->getId();
        mTenderPage = nullptr;
        removeBoundPage(tenderId);
    }
    (void)(byCriteria ? addSelCritPage() : addSelGraphPage());
    if (JnUiBPQSelGraphPage* picked = selGraphPage()) picked->setPickedParts(ids, manual, handles, paths);
    (void)addRangePage();
    (void)addQuantitiesPage();
    (void)addTenderPage();
}

bool JnUiQntPropSheet::initialize() { return QzUiPropertySheet::initialize(); }

Korv::ErrorStatus JnUiQntPropSheet::calculate() {
    mResults.RemoveAll();
    mResultsValid = false;
    JnUiBPQMainPage* main = mainPage();
    QzUiCatalogGroup* group = main ? main->catalogGroup() : nullptr;
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (group == nullptr || db == nullptr) return Korv::eNoDrawing;
    const KvDbObjectId calculation = ZevaDictQntBpCalculation(db).getAt(group->getSelectedName().GetString());
    if (calculation.isNull()) return Korv::eKeyAbsent;
    const Korv::ErrorStatus es = JnDbQntCalculationManager::instance().collectEntitiesOfCalculation(calculation,
                                                                                                     mResults);
    mResultsValid = es == Korv::eOk;
    if (JnUiBPQuantitiesPage* page = quantitiesPage())
        if (JnUiBPQQuantitiesGrid* grid = page->grid()) {
            grid->setVal(mResults);
            if (page->GetSafeHwnd()) page->UpdateData(FALSE);
        }
    applyResultsValid();
    return es;
}

bool JnUiQntPropSheet::runOutput() {
    JnUiBPQMainPage* main = mainPage();
    if (main == nullptr) return false;
    if (main->outputPath() == zeva::quantities::text(5204)) return JnUiQntXsaExport(*this).run();
    if (main->outputPath() == zeva::quantities::text(5206)) {
        writeXmlOutput();
        return true;
    }
    return false;
}

CString JnUiQntPropSheet::proposedXmlPath() {
    CString folder;
    {
        QzRegistry_ reg(CString(L"Area_Eval"), KvDb::kForRead, CString(L"AREA_EVAL"), false);
        (void)reg.getString(L"XMLPath", folder, CString(L"\\Projects\\Xml\\"));
    }
    return zeva::quantities::drawingOutputPath(folder, L"_btm.xml");
}

void JnUiQntPropSheet::writeXmlOutput() {
    CFileDialog dialog(FALSE, L"*.xml", proposedXmlPath().GetString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       L"XML Files (*.xml)|*.xml|All Files (*.*)|*.*||", nullptr);
    if (dialog.DoModal() != IDOK) return;
    const CString path = dialog.GetPathName();
    QzArray<QzQntEntityData> records;
    if (JnUiBPQuantitiesPage* page = quantitiesPage())
        if (JnUiBPQQuantitiesGrid* grid = page->grid()) records = grid->getVal();
    // The writer needs COM on the thread; the host's command thread has none of its own.
    const HRESULT com = CoInitialize(nullptr);
    {
        JnUiQuaXMLOutput writer;
        writer.writeBuildPartsFile(records, path);
    }
    if (com == S_OK || com == S_FALSE) CoUninitialize();
}

void JnUiQntPropSheet::applyResultsValid() {
    if (JnUiBPQMainPage* main = mainPage()) main->enableRunOutput(mResultsValid);
    if (JnUiBPQuantitiesPage* page = quantitiesPage()) {
        for (unsigned id : {1037u, 1098u})
            if (auto* window = dynamic_cast<CWnd*>(page->getProperty(id)); window && window->GetSafeHwnd())
                window->EnableWindow(mResultsValid ? TRUE : FALSE);
    }
}

void JnUiQntPropSheet::clearResults() {
    if (JnUiBPQMainPage* main = mainPage()) main->enableRunOutput(false);
    mResults.RemoveAll();
    if (JnUiBPQuantitiesPage* page = quantitiesPage())
        if (JnUiBPQQuantitiesGrid* grid = page->grid()) grid->setVal(mResults);
    mResultsValid = false;
}

void JnUiQntPropSheet::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    if (child == nullptr) return;
    switch (child->getId()) {
    case bpq::kRunOutput:
        (void)runOutput();
        break;
    case bpq::kCalculate:
        (void)calculate();
        if (JnUiBPQMainPage* main = mainPage()) (void)main->enableCalculate(true);
        break;
    case bpq::kByCriteria:
    case bpq::kByPicking:
        mResultsValid = false;
        rebuildPages();
        break;
    case bpq::kChooser:
        if (code == 1 || code == 3 || code == 4) {
            mResultsValid = false;
            rebuildPages();
            if (code == 3)
                if (JnUiBPQMainPage* main = mainPage()) main->loadCalculation();
        }
        break;
    case bpq::kRange: {
        // The main page's range shows on the range page too.
        if (code != 1) mResultsValid = false;
        JnUiBPQRangePage* range = rangePage();
        auto* chosen = dynamic_cast<QzUiStyleCombo*>(child);
        if (range != nullptr && chosen != nullptr && range->catalogGroup() != nullptr) {
            (void)range->catalogGroup()->selectStyle(chosen->getVal(), false);
            range->loadRange();
        }
        break;
    }
    case bpq::kRangeChooser: {
        mResultsValid = false;
        JnUiBPQRangePage* range = rangePage();
        JnUiBPQMainPage* main = mainPage();
        auto* mainRange = main != nullptr ? dynamic_cast<QzUiStyleCombo*>(main->getProperty(bpq::kRange)) : nullptr;
        QzUiCatalogGroup* group = range != nullptr ? range->catalogGroup() : nullptr;
        if (code == 2 || code == 4) {
            // A new or imported range is offered in both lists.
            if (group != nullptr && group->combo() != nullptr) (void)group->combo()->initialize();
            if (mainRange != nullptr) (void)mainRange->initialize();
        } else if (code == 3 && group != nullptr) {
            const CString gone = group->getOldName();
            if (mainRange != nullptr && mainRange->GetSafeHwnd()) {
                (void)mainRange->remove(gone);
                CString first;
                if (mainRange->GetCount() > 0) mainRange->GetLBText(0, first);
                mainRange->setVal(first);
            }
            range->loadRange();
        }
        break;
    }
    case bpq::kShowElement:
        if (JnUiBPQuantitiesPage* page = quantitiesPage()) {
            displayDialog(false);
            JnUiQuantitiesDialogManager::instance().showEntity(
                QzDbObjectId(page->objectId(), page->xrefHandle(), page->refPath()));
            displayDialog(true);
        }
        break;
    default:
        break;
    }
}
