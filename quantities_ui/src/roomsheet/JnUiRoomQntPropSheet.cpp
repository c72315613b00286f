/// \file The room quantities sheet: construction, pages, placement and the work
/// its pages forward (calculation run, output run, range and chooser changes).
#include "ZevaQuantitiesUi/JnUiRoomQntPropSheet.h"

#include "JnUiRoomQntControlIds.h"
#include "ZevaAreasUi/JnUiQuaXMLOutput.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfGaebExport.h"
#include "ZevaBaseUi/QzUiCatalogGroup.h"
#include "ZevaBaseUi/QzUiStatic.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaQuantitiesDb/JnDbPropSetsManager.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
#include "ZevaQuantitiesDb/JnDbQntRoomCalculationManager.h"
#include "ZevaQuantitiesDb/JnDbRangeManager.h"
#include "ZevaQuantitiesDb/QzAttrNode.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesUi/JnUiBPQMainPage.h"
#include "ZevaQuantitiesUi/JnUiCmdQuantities.h"
#include "ZevaQuantitiesUi/JnUiQuantitiesDialogManager.h"
#include "ZevaQuantitiesUi/JnUiRoomOutput.h"
#include "ZevaQuantitiesUi/JnUiRoomQntMainPage.h"
#include "ZevaQuantitiesUi/JnUiRoomQntQuantitiesPage.h"
#include "ZevaQuantitiesUi/JnUiRoomQntRangePage.h"
#include "ZevaQuantitiesUi/JnUiRoomGroupQntSelectionGrid.h"
#include "ZevaQuantitiesUi/JnUiRoomQntSelectionPage.h"
#include "ZevaQuantitiesUi/JnUiRoomQntXsaExport.h"
#include "kvbase/WriteFailure.h"
#include "kvcom/objbase.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "mfcx/controls.h"
#include "qelbase/QelResMgr.h"
#include "volumod/Body.h"

namespace room = zeva::quantities::room;

namespace {

template <class T>
T* roomChild(const QzUiCompositeProperty* owner, unsigned id) {
    return owner != nullptr ? dynamic_cast<T*>(owner->getProperty(id)) : nullptr;
}

// The line of a room calculation the modeler broke off: the room it could not measure, with its
// storey, or the run as a whole when the error came from elsewhere; the refusal's status and the
// modeler's own words in the language of the texts. Nothing of the run is shown or written, and
// the command counts as failed.
void refuseRoomRun(Volumod::ErrorCode code) {
    CString cause;
    cause.Format(L"Status %d: %s: %s", static_cast<int>(Korv::eModelerFailed),
                 QelResMgr::statusText(Korv::eModelerFailed), Volumod::errorCodeText(code, QelResMgr::germanTexts()));
    CString message;
    auto* rooms = dynamic_cast<JnDbQntRoomCalculationManager*>(&JnDbQntCalculationManager::instance());
    CString name, storey;
    if (rooms != nullptr && rooms->refusedRoomName(name, storey)) {
        if (storey.IsEmpty())
            message.Format(zeva::quantities::text(4048).GetString(), name.GetString(), cause.GetString());
        else
            message.Format(zeva::quantities::text(4049).GetString(), name.GetString(), storey.GetString(),
                           cause.GetString());
    } else {
        message.Format(zeva::quantities::text(4050).GetString(), cause.GetString());
    }
    kv::reportCommandRefused(message.GetString());
    kvedCommandFailed(message.GetString());
}

} // namespace

JnUiRoomQntPropSheet::JnUiRoomQntPropSheet(CWnd* parent, UINT selectPage, UINT compositeId)
    : QzUiPropertySheet(parent, selectPage, compositeId, 3, CString(), 12051) {
    (void)JnDbQntCalculationManager::instance().activateRoomBodyCaches();
    markChangedRoomCalculations();
    (void)addMainPage();
    (void)addSelectionPage();
    (void)addRangePage();
    (void)addQuantitiesPage();
    (void)addGaebMaterialsPage();
}

bool JnUiRoomQntPropSheet::addMainPage() {
    return addBoundPage(new JnUiRoomQntMainPage(L"ZevaQuantitiesUi", room::kMainPage, 0));
}
bool JnUiRoomQntPropSheet::addSelectionPage() {
    return addBoundPage(new JnUiRoomQntSelectionPage(L"ZevaQuantitiesUi", room::kSelectionPage, 0));
}
bool JnUiRoomQntPropSheet::addRangePage() {
    return addBoundPage(new JnUiRoomQntRangePage(L"ZevaQuantitiesUi", room::kRangePage, 0));
}
bool JnUiRoomQntPropSheet::addQuantitiesPage() {
    return addBoundPage(new JnUiRoomQntQuantitiesPage(L"ZevaQuantitiesUi", room::kQuantitiesPage, 0));
}

bool JnUiRoomQntPropSheet::addGaebMaterialsPage() {
    if (!ZevaDbApp::isLoadedGaebExportUi()) return false;
    ZevaIfGaebExport* tender = queryIfGaebExport();
    if (tender == nullptr) return false;
    // The tender plug-in hands over one of the framework's property pages.
    auto* page = static_cast<QzUiPropertyPage*>(tender->createAppliedMaterialsPage(3));
    if (!addBoundPage(page)) return false;
    mTenderPage = page;
    return true;
}

bool JnUiRoomQntPropSheet::initialize() {
    if (GetSafeHwnd()) SetWindowText(zeva::quantities::text(5001));
    updateSelectionCounts();
    return true;
}

bool JnUiRoomQntPropSheet::saveDialogSettings() {
    if (auto* grid = dynamic_cast<QzUiGridCtrl*>(getProperty(room::kGrid)))
        grid->saveColumnSizesToReg(room::kGrid, L"Room_Quantitities\\Dialog");
    return true;
}

JnUiRoomQntPropSheet::~JnUiRoomQntPropSheet() {
    clearAreaChangedFlags();
    (void)JnDbQntCalculationManager::instance().deactivateRoomBodyCaches();
    // The tender export must not keep the address of the page's record past the sheet.
    if (mRecordHandedOver || mTenderPage != nullptr)
        if (ZevaIfGaebExport* tender = queryIfGaebExport()) tender->setCalculationData(nullptr);
}

bool JnUiRoomQntPropSheet::addBoundPage(QzUiPropertyPage* page) {
    if (page == nullptr) return false;
    if (!addProperty(page)) {
        delete page;
        return false;
    }
    AddPage(page);
    return true;
}

BOOL JnUiRoomQntPropSheet::OnInitDialog() {
    (void)QzUiPropertySheet::OnInitDialog();
    EnableSaveRestore(L"Room_Quantitities\\Dialog", L"RoomQntPropSheet Position", 0);
    return TRUE;
}

JnUiRoomQntMainPage* JnUiRoomQntPropSheet::mainPage() const {
    return roomChild<JnUiRoomQntMainPage>(this, room::kMainPage);
}
JnUiRoomQntSelectionPage* JnUiRoomQntPropSheet::selectionPage() const {
    return roomChild<JnUiRoomQntSelectionPage>(this, room::kSelectionPage);
}
JnUiRoomQntRangePage* JnUiRoomQntPropSheet::rangePage() const {
    return roomChild<JnUiRoomQntRangePage>(this, room::kRangePage);
}
JnUiRoomQntQuantitiesPage* JnUiRoomQntPropSheet::quantitiesPage() const {
    return roomChild<JnUiRoomQntQuantitiesPage>(this, room::kQuantitiesPage);
}

void JnUiRoomQntPropSheet::markChangedRoomCalculations() {
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead);
    if (vars == nullptr) return;
    const bool walls = vars->wallAreaChanged();
    const bool slabs = vars->slabAreaChanged();
    vars->close();
    if (!walls && !slabs) return;
    QzArray<CString> names;
    QzUiStyleManager& styles = QzUiStyleManager::instance();
    // No calculation styles give no names.
    (void)styles.getStyleNames(ZevaDictRoomCalculation::desc(), names, nullptr);
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        KvDbObjectId id;
        if (styles.getStyleId(ZevaDictRoomCalculation::desc(), names[i], id, nullptr))
            (void)JnDbQntCalculationManager::instance().markAreaChangingFlag(id, walls, slabs);
    }
}

void JnUiRoomQntPropSheet::clearAreaChangedFlags() {
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead);
    if (vars == nullptr) return;
    const bool set = vars->wallAreaChanged() || vars->slabAreaChanged();
    vars->close();
    if (!set) return;
    vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
    if (vars == nullptr) return;
    vars->setWallAreaChanged(false);
    vars->setSlabAreaChanged(false);
    vars->close();
    ZevaDbVarsAreasQuantities::migrateToOldVars(kvdbHostApplicationServices()->workingDatabase());
}

void JnUiRoomQntPropSheet::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    if (child != nullptr) {
        switch (child->getId()) {
        case room::kSelectionPage: updateSelectionCounts(); break;
        case room::kCalculate: calculate(); break;
        case room::kOutputButton: writeOutput(); break;
        case room::kRangeStyle:
            refreshPages();
            clearResults();
            break;
        case room::kRangeChooser:
            if (code == 2 || code == 4) syncRangeCombos(false);
            else if (code == 3) (void)removeDeletedRange();
            break;
        case room::kChooser: mCalculated = false; break;
        default: break;
        }
    }
    if (GetSafeHwnd()) UpdateData(FALSE);
}

void JnUiRoomQntPropSheet::refreshPages() {
    syncRangeCombos(true);
    if (JnUiRoomQntRangePage* range = rangePage()) range->loadRange();
    JnUiRoomQntMainPage* main = mainPage();
    QzUiCatalogGroup* chooser = main != nullptr ? main->chooser() : nullptr;
    if (chooser == nullptr) return;
    if (JnUiRoomQntSelectionPage* selection = selectionPage()) selection->loadAllRoomsFlag(chooser->getSelectedName());
}

void JnUiRoomQntPropSheet::loadMainPageCalculation() {
    if (JnUiRoomQntMainPage* main = mainPage()) main->loadCalculation();
}

void JnUiRoomQntPropSheet::saveMainPageCalculation() {
    if (JnUiRoomQntMainPage* main = mainPage()) main->saveCalculation();
}

void JnUiRoomQntPropSheet::updateSelectionCounts() {
    JnUiRoomQntSelectionPage* selection = selectionPage();
    JnUiRoomQntMainPage* main = mainPage();
    auto* rooms = roomChild<QzUiDistPrecStatic>(selection, room::kSelectedRooms);
    auto* groups = roomChild<QzUiDistPrecStatic>(selection, room::kSelectedGroups);
    auto* roomCount = roomChild<QzUiDistPrecStatic>(main, room::kRoomCount);
    auto* groupCount = roomChild<QzUiDistPrecStatic>(main, room::kGroupCount);
    if (rooms == nullptr || groups == nullptr || roomCount == nullptr || groupCount == nullptr) return;
    selection->updateCounts();
    roomCount->setVal(rooms->getVal());
    groupCount->setVal(groups->getVal());
}

void JnUiRoomQntPropSheet::handRecordToTender(void* record) {
    if (!ZevaDbApp::isLoadedGaebExportUi()) return;
    ZevaIfGaebExport* tender = queryIfGaebExport();
    if (tender == nullptr) return;
    tender->setCalculationData(record);
    mRecordHandedOver = record != nullptr;
}

void JnUiRoomQntPropSheet::calculate() {
    JnUiRoomQntMainPage* main = mainPage();
    QzUiCatalogGroup* chooser = main != nullptr ? main->chooser() : nullptr;
    if (chooser == nullptr) return;
    KvDbObjectId id;
    const CString name = chooser->getSelectedName();
    if (!QzUiStyleManager::instance().getStyleId(ZevaDictRoomCalculation::desc(), name, id, nullptr)) return;
    JnUiRoomQntQuantitiesPage* page = quantitiesPage();
    if (page == nullptr) return;
    if (mCalculated) {
        JnDbQntRoomCalculationData data;
        try {
            (void)JnDbQntCalculationManager::instance().collectRoomsOfCalculation(id, data);
        } catch (const Volumod::ErrorCode& code) {
            // Rooms that were measured before the modeler gave up are not shown on their own:
            // an output of them would read as the whole calculation.
            clearResults();
            refuseRoomRun(code);
            return;
        }
        data.setName(name);
        page->setCalculation(data);
        handRecordToTender(const_cast<JnDbQntRoomCalculationData*>(&page->calculation()));
        main->enableOutputButton(true);
    }
    (void)main->enableCalculateButton(true);
}

void JnUiRoomQntPropSheet::clearResults() {
    if (JnUiRoomQntMainPage* main = mainPage()) main->enableOutputButton(false);
    if (JnUiRoomQntQuantitiesPage* page = quantitiesPage()) page->setCalculation(JnDbQntRoomCalculationData());
    handRecordToTender(nullptr);
}

bool JnUiRoomQntPropSheet::exchangeSelection(int direction,
                                             QzArray<JnDbQntRoomCalculationData::QzQntRoomSelectionData>& entries) {
    JnUiRoomQntSelectionPage* selection = selectionPage();
    if (selection == nullptr) return false;
    if (direction == 0) {
        if (selection->roomsGrid() == nullptr || selection->groupsGrid() == nullptr) return false;
        entries.Append(selection->rooms());
        entries.Append(selection->groups());
    } else if (direction == 1) {
        JnUiRoomQntSelectionGrid* rooms = selection->roomsGrid();
        JnUiRoomQntSelectionGrid* groups = selection->groupsGrid();
        if (rooms == nullptr || groups == nullptr) return false;
        rooms->getVal().RemoveAll();
        groups->getVal().RemoveAll();
        // The entry's number field is its room-group flag.
        for (INT_PTR i = 0; i < entries.GetSize(); ++i)
            (entries[i].number != 0 ? groups : rooms)->getVal().Add(entries[i]);
        rooms->fillGrid();
        groups->fillGrid();
        selection->updateCounts();
    } else {
        return false;
    }
    return true;
}

bool JnUiRoomQntPropSheet::getQuantitiesCalculationData(JnDbQntRoomCalculationData& data) const {
    JnUiRoomQntQuantitiesPage* page = quantitiesPage();
    if (page == nullptr) return false;
    data = page->calculation();
    return true;
}

void JnUiRoomQntPropSheet::syncRangeCombos(bool fromMainPage) {
    auto* mainRange = roomChild<QzUiStyleCombo>(mainPage(), room::kRangeStyle);
    auto* pageRange = roomChild<QzUiStyleCombo>(rangePage(), room::kRangeCombo);
    if (fromMainPage) {
        if (mainRange != nullptr && pageRange != nullptr) pageRange->setVal(mainRange->getVal());
        return;
    }
    if (mainRange != nullptr) (void)mainRange->initialize();
    if (pageRange != nullptr) (void)pageRange->initialize();
}

bool JnUiRoomQntPropSheet::removeDeletedRange() {
    auto* chooser = roomChild<QzUiCatalogGroup>(rangePage(), room::kRangeChooser);
    auto* mainRange = roomChild<QzUiStyleCombo>(mainPage(), room::kRangeStyle);
    auto* pageRange = roomChild<QzUiStyleCombo>(rangePage(), room::kRangeCombo);
    if (chooser == nullptr || mainRange == nullptr || pageRange == nullptr) return false;
    const CString gone = chooser->getSelectedName();
    (void)chooser->remove(gone);
    if (mainRange->GetSafeHwnd()) (void)mainRange->remove(gone);
    CString first;
    if (pageRange->GetSafeHwnd() && pageRange->GetCount() > 0) pageRange->GetLBText(0, first);
    mainRange->setVal(first);
    pageRange->setVal(first);
    if (JnUiRoomQntRangePage* range = rangePage()) range->loadRange();
    return true;
}

bool JnUiRoomQntPropSheet::exportXsaFile() {
    JnUiRoomQntQuantitiesPage* page = quantitiesPage();
    if (page == nullptr) return false;
    return JnUiRoomQntXsaExport::run(page->calculation());
}

void JnUiRoomQntPropSheet::writeXmlOutput() {
    CString folder;
    {
        QzRegistry_ reg(CString(L"Area_Eval"), KvDb::kForRead, CString(L"AREA_EVAL"), false);
        reg.getString(L"XMLPath", folder, CString(L"\\Projects\\Xml\\"));
    }
    CFileDialog dialog(FALSE, L"*.xml", zeva::quantities::drawingOutputPath(folder, L"_rmm.xml").GetString(),
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, L"XML Files (*.xml)|*.xml|All Files (*.*)|*.*||",
                       nullptr);
    if (dialog.DoModal() != IDOK) return;
    JnDbQntRoomCalculationData data;
    if (!getQuantitiesCalculationData(data)) return;
    // The writer needs COM on the thread; the host's command thread has none of its own.
    const HRESULT com = CoInitialize(nullptr);
    {
        JnUiQuaXMLOutput writer(zeva::quantities::quantitiesXmlConfig());
        writer.writeRoomsFile(data, dialog.GetPathName());
    }
    if (com == S_OK || com == S_FALSE) CoUninitialize();
}

void JnUiRoomQntPropSheet::handOverToTenderExport() {
    if (!ZevaDbApp::isLoadedGaebExportUi()) return;
    if (ZevaIfGaebExport* tender = queryIfGaebExport()) tender->runOutput();
}

void JnUiRoomQntPropSheet::writeOutput() {
    JnUiRoomQntMainPage* main = mainPage();
    auto* kind = roomChild<QzUiStringComboBox>(main, room::kOutputKind);
    const CString output = kind != nullptr ? kind->getVal() : CString();
    if (output == zeva::quantities::text(5204)) {
        (void)exportXsaFile();
        return;
    }
    if (output == zeva::quantities::text(5206)) {
        writeXmlOutput();
        return;
    }
    if (output == zeva::quantities::text(5227)) {
        handOverToTenderExport();
        return;
    }
    JnUiRoomQntQuantitiesPage* page = quantitiesPage();
    auto* name = roomChild<QzUiStyleCombo>(main, room::kNameCombo);
    auto* rangeCombo = roomChild<QzUiStyleCombo>(rangePage(), room::kRangeCombo);
    auto* rooms = roomChild<QzUiDistPrecStatic>(selectionPage(), room::kSelectedRooms);
    auto* groups = roomChild<QzUiDistPrecStatic>(selectionPage(), room::kSelectedGroups);
    auto* rangeStyle = roomChild<QzUiStyleCombo>(main, room::kRangeStyle);
    if (page == nullptr || main == nullptr || name == nullptr || rangeCombo == nullptr || rooms == nullptr ||
        groups == nullptr || rangeStyle == nullptr)
        return;
    JnDbRangeData range;
    range.setStrRange(QelRmCString(rangeStyle->getVal()));
    if (!JnDbRangeManager::instance().getRoomRangeData(range)) return;
    CString templatePath;
    main->getTemplatePath(templatePath);
    CString title;
    title.Format(zeva::quantities::text(5170).GetString(), rooms->getVal(), groups->getVal());
    const QzArray<bool>& flags = range.roomRange();
    auto flag = [&flags](int k) { return k < flags.GetSize() && flags[k]; };
    std::unique_ptr<JnUiRoomOutput> out = JnUiRoomOutput::make(templatePath, flag(5));
    out->setDocumentTexts(ZevaDbApp::getCurDwgPathAndName(), name->getVal(), title, rangeStyle->getVal());
    double length = 2, area = 2, volume = 2;
    JnUiQuantitiesDialogManager::instance().getPrecisions(length, area, volume, nullptr);
    out->setPrecisions(length, area, volume);
    const JnDbQntRoomCalculationData& data = page->calculation();
    // Walls, ceilings, floors, circumference, furnishing.
    try {
        for (int k : {0, 2, 1, 3, 4}) {
            if (!flag(k)) continue;
            QzAttrNode node;
            // A tree that lacks a cell would bill the rooms short: no workbook at all.
            if (JnDbQntCalculationManager::instance().outputRoomObject(data, k + 1, &node) == Korv::eNotCreated) {
                ::MessageBoxW(GetSafeHwnd(), zeva::quantities::text(8383).GetString(),
                              zeva::quantities::text(5065).GetString(), MB_OK | MB_ICONWARNING);
                return;
            }
            switch (k) {
            case 0: out->writeWallSurfaces(&node); break;
            case 2: out->writeSlabSurfaces(&node); break;
            case 1: out->writeFloorSurfaces(&node); break;
            case 3: out->writeCircumference(&node); break;
            default: out->writeFurnishingObjects(&node); break;
            }
        }
    } catch (const _com_error&) {
        // A value of the take-off that does not convert: no half-filled workbook.
        ::MessageBoxW(GetSafeHwnd(), zeva::quantities::text(8382).GetString(), zeva::quantities::text(5065).GetString(),
                      MB_OK | MB_ICONWARNING);
        return;
    }
    // A missing template or application and sheets without marker are told.
    CString told;
    if (!out->run()) {
        told = zeva::quantities::text(8381);
    } else if (!out->failedSheets().empty()) {
        CString names;
        for (const CString& sheetName : out->failedSheets()) names += (names.IsEmpty() ? L"" : L", ") + sheetName;
        told = zeva::quantities::text(8380);
        told.Replace(L"%s", names.GetString());
    }
    if (!told.IsEmpty())
        ::MessageBoxW(GetSafeHwnd(), told.GetString(), zeva::quantities::text(5065).GetString(),
                      MB_OK | MB_ICONWARNING);
}
