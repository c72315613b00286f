/// \file The main page of the building-part sheet: the chosen calculation and
/// its selection, range and output, kept in step with the stored calculation.
#include "ZevaQuantitiesUi/JnUiBPQMainPage.h"

#include "ZevaBaseDb/QzRegistry.h"
#include "JnUiBPQControlIds.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiCatalogGroup.h"
#include "ZevaBaseUi/QzUiStatic.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaBaseUi/QzUiStringEdit.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManagerImp.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesUi/JnUiBPQPages.h"
#include "ZevaQuantitiesUi/JnUiCmdQuantities.h"
#include "ZevaQuantitiesUi/JnUiQntPropSheet.h"
#include "ZevaQuantitiesUi/ZevaUiAppQuantities.h"
#include "kvbase/Clock.h"
#include "kvcore/KvApDocManager.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvwin/user.h"
#include "qelbase/QelDict.h"

namespace bpq = zeva::quantities::bpq;

namespace {

const wchar_t* const kMainSection = L"BP_QUANTITIES";
const wchar_t* const kDefaultTemplateFolder = L"\\Projects\\V+U Veredevozuri\\M Bauteilmassen\\";
const wchar_t* const kDefaultTemplate = L"Trelvo_Massen_Bauteile.xlt";


JnDbQntCalculationManagerImp* mainPageCalculations() {
    return dynamic_cast<JnDbQntCalculationManagerImp*>(&JnDbQntCalculationManager::instance());
}

void readCalculation(JnDbQntBpCalculationData& record) {
    // A name that is not stored leaves the record empty; the page goes on with it.
    if (JnDbQntCalculationManagerImp* manager = mainPageCalculations()) (void)manager->getBpCalculationData(record);
}

template <class T>
T* child(const QzUiCompositeProperty* page, unsigned id) {
    return dynamic_cast<T*>(page->getProperty(id));
}

} // namespace

CString zeva::quantities::applicationParentFolder() {
    CString folder;
    if (ZevaUiAppQuantities* app = ZevaUiAppQuantities::getApp()) folder = app->appFolder().c_str();
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] == L'\\') folder = folder.Left(folder.GetLength() - 1);
    const int cut = folder.ReverseFind(L'\\');
    return cut < 0 ? CString() : folder.Left(cut);
}

CString zeva::quantities::drawingOutputPath(const CString& folder, const wchar_t* ending) {
    CString document;
    if (KvApDocManager* docs = kvDocManagerPtr())
        if (KvApDocument* doc = docs->curDocument()) document = doc->fileName();
    // The extension is cut in the file name only: a dot in a folder name is no extension.
    const int slash = document.ReverseFind(L'\\');
    CString name = slash >= 0 ? document.Mid(slash + 1) : document;
    const int dot = name.ReverseFind(L'.');
    if (dot >= 0) name = name.Left(dot);
    return applicationParentFolder() + folder + name + ending;
}

JnUiBPQMainPage::JnUiBPQMainPage() : QzUiPropertyPage(L"ZevaQuantitiesUi", 1015, 0, 1409) {
    addProperty(new QzUiCatalogGroup(bpq::kChooser, bpq::kCombo, bpq::kDescription, bpq::kSaveAs, bpq::kDelete,
                                     bpq::kImportExport, 0, ZevaDictQntBpCalculation::desc(), nullptr, false));
    addProperty(new QzUiButton(bpq::kByCriteria, false));
    addProperty(new QzUiButton(bpq::kByPicking, false));
    addProperty(new QzUiButton(bpq::kCalculate, false));
    addProperty(new QzUiButton(bpq::kRunOutput, false));
    addProperty(new QzUiStyleCombo(bpq::kSelection, ZevaDictSelection::desc(), false, nullptr, false));
    addProperty(new QzUiStyleCombo(bpq::kRange, ZevaDictBuildPartsRange::desc(), false, nullptr, false));
    addProperty(new QzUiStringComboBox(bpq::kOutput));
    addProperty(new QzUiStringStatic(bpq::kOutputText));
}

JnUiBPQMainPage::~JnUiBPQMainPage() = default;

QzUiCatalogGroup* JnUiBPQMainPage::catalogGroup() const { return child<QzUiCatalogGroup>(this, bpq::kChooser); }

bool JnUiBPQMainPage::controlsExist() const {
    return child<QzUiStringStatic>(this, bpq::kDescription) && child<QzUiButton>(this, bpq::kByCriteria) &&
           child<QzUiButton>(this, bpq::kByPicking) && child<QzUiStyleCombo>(this, bpq::kSelection) &&
           child<QzUiStyleCombo>(this, bpq::kRange) && child<QzUiStringComboBox>(this, bpq::kOutput) &&
           child<QzUiStringStatic>(this, bpq::kOutputText);
}

void JnUiBPQMainPage::setSelectionMode(bool criteria) {
    child<QzUiButton>(this, bpq::kByCriteria)->setVal(criteria ? 1 : 0);
    child<QzUiButton>(this, bpq::kByPicking)->setVal(criteria ? 0 : 1);
    if (CWnd* combo = child<QzUiStyleCombo>(this, bpq::kSelection); combo && combo->GetSafeHwnd())
        enableProperty(combo, criteria);
}

bool JnUiBPQMainPage::initialize() {
    QzRegistry_ reg(kMainSection, KvDb::kForRead, kMainSection, false);
    mTemplateFolder = kDefaultTemplateFolder;
    reg.getString(L"Bp_Qnt", mTemplateFolder, CString(kDefaultTemplateFolder));

    QzUiCatalogGroup* group = catalogGroup();
    if (group != nullptr && group->combo() != nullptr && group->combo()->GetSafeHwnd()) {
        // A drawing's first take-off finds the standard calculation on the standard range to
        // choose: without them the page named no calculation and no range, stored no picks and
        // offered no output.
        KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
        if (db != nullptr) {
            // Made for their effect, the standard styles in the drawing: their ids are not needed here.
            (void)ZevaDictBuildPartsRange::getStandardStyle(db);
            (void)ZevaDictQntBpCalculation::getStandardStyle(db);
            // The range list was filled before: it lists the standard range now made too.
            if (auto* ranges = child<QzUiStyleCombo>(this, bpq::kRange); ranges != nullptr && ranges->GetSafeHwnd())
                (void)ranges->initialize();
        }
        (void)group->combo()->initialize();
        const CString standard = QelDict::standardEntryName();
        CString last;
        reg.getString(L"Bp_Calculation", last, standard);
        CString chosen = standard;
        if (!last.IsEmpty() && group->combo()->FindString(-1, last.GetString()) >= 0) chosen = last;
        (void)group->selectStyle(chosen, false);

        JnDbQntBpCalculationData record;
        record.setName(group->getSelectedName());
        readCalculation(record);
        // A calculation stored before its drawing had a range takes the standard one.
        if (record.rangeId().isNull() && db != nullptr)
            record.setRangeId(ZevaDictBuildPartsRange::getStandardStyle(db));
        if (record.output().IsEmpty()) {
            CString output;
            reg.getString(L"DefaultTemplate", output, CString(kDefaultTemplate));
            record.setOutput(output);
        }
        if (controlsExist()) {
            if (record.selectionId().isNull()) {
                setSelectionMode(false);
                auto* selection = child<QzUiStyleCombo>(this, bpq::kSelection);
                (void)selection->initialize();
                if (selection->GetCount() > 0) selection->SetCurSel(0);
                enableProperty(selection, false);
                if (auto* sheet = dynamic_cast<JnUiQntPropSheet*>(getContainer()))
                    if (JnUiBPQSelGraphPage* picked = sheet->selGraphPage())
                        picked->setPickedParts(record.bpIdArray(), record.manual(), record.bpXRefHandles(),
                                               record.bpRefPathArray());
            } else {
                setSelectionMode(true);
                CString name;
                if (!QzUiStyleManager::instance().getStyleName(ZevaDictSelection::desc(), record.selectionId(), name,
                                                               nullptr))
                    return false;
                child<QzUiStyleCombo>(this, bpq::kSelection)->setVal(name);
            }
            CString range;
            if (!QzUiStyleManager::instance().getStyleName(ZevaDictBuildPartsRange::desc(), record.rangeId(), range,
                                                           nullptr))
                return false;
            child<QzUiStyleCombo>(this, bpq::kRange)->setVal(range);

            QzArray<CString> outputs;
            QzUiUtils::getFilesFromDir(zeva::quantities::applicationParentFolder() + mTemplateFolder + L"*.*", L"xlt",
                                       outputs);
            outputs.Add(zeva::quantities::text(5204));
            outputs.Add(zeva::quantities::text(5206));
            if (ZevaDbApp::isLoadedGaebExportUi()) outputs.Add(zeva::quantities::text(5227));
            auto* output = child<QzUiStringComboBox>(this, bpq::kOutput);
            (void)output->AddStrings(outputs);
            if (!record.output().IsEmpty()) {
                output->setVal(record.output());
                mOutputName = record.output();
            }
            child<QzUiStringStatic>(this, bpq::kOutputText)->setVal(outputDescription());
        }
        // A default template given above is stored with the calculation.
        if (JnDbQntCalculationManagerImp* manager = mainPageCalculations())
            if (const Korv::ErrorStatus stored = manager->saveBpCalculation(record); stored != Korv::eOk)
                zeva::quantities::reportNotStored(4043, record.name(), stored, this);
    }
    return true;
}

CString JnUiBPQMainPage::outputDescription() const {
    const std::pair<unsigned, unsigned> kinds[] = {{5204, 5205}, {5206, 5207}, {5227, 5228}};
    for (const auto& [kind, description] : kinds)
        if (mOutputName == zeva::quantities::text(kind)) return zeva::quantities::text(description);
    SUMMARYINFO info = {};
    const CString path = zeva::quantities::applicationParentFolder() + mTemplateFolder + mOutputName;
    if (QzUiUtils::Get_SummaryInfo(path.GetString(), &info) != 0) return CString(info.comments);
    return zeva::quantities::text(4005);
}

CString JnUiBPQMainPage::outputPath() const {
    for (unsigned kind : {5204u, 5206u, 5227u})
        if (mOutputName == zeva::quantities::text(kind)) return mOutputName;
    return zeva::quantities::applicationParentFolder() + mTemplateFolder + mOutputName;
}

bool JnUiBPQMainPage::enableCalculate(bool enable) {
    auto* button = child<QzUiButton>(this, bpq::kCalculate);
    if (enable) {
        mCalculateEnabledAt = kv::processMillis();
        if (button && button->GetSafeHwnd()) button->EnableWindow(TRUE);
        return true;
    }
    // A click that reaches the page right after the sheet enabled the button again is a double click.
    if (kv::processMillis() - mCalculateEnabledAt < 200) return false;
    if (button && button->GetSafeHwnd()) button->EnableWindow(FALSE);
    return true;
}

void JnUiBPQMainPage::enableRunOutput(bool enable) {
    auto* button = child<QzUiButton>(this, bpq::kRunOutput);
    if (button && button->GetSafeHwnd()) button->EnableWindow(enable ? TRUE : FALSE);
}

void JnUiBPQMainPage::childWasChanged(QzUiAbstractProperty* property, unsigned int code) {
    if (property == nullptr) return;
    switch (property->getId()) {
    case bpq::kRunOutput:
        if (isModified() && askSaveChanges() == 2) return;
        break;
    case bpq::kCalculate:
        if (isModified() && askSaveChanges() == 2) return;
        if (!enableCalculate(false)) return;
        break;
    case bpq::kSelection:
    case bpq::kRange:
        if (code != 1) setModified(true);
        break;
    case bpq::kByCriteria:
    case bpq::kByPicking: {
        setModified(true);
        auto* selection = child<QzUiStyleCombo>(this, bpq::kSelection);
        auto* criteria = child<QzUiButton>(this, bpq::kByCriteria);
        if (selection && selection->GetSafeHwnd() && criteria) enableProperty(selection, criteria->getVal() == 1);
        break;
    }
    case bpq::kOutput:
        if (code == 1) break;
        setModified(true);
        mOutputName = child<QzUiStringComboBox>(this, bpq::kOutput)->getVal();
        child<QzUiStringStatic>(this, bpq::kOutputText)->setVal(outputDescription());
        break;
    case bpq::kChooser:
        if (code == 1) {
            mSwitchingCalculation = true;
            (void)askSaveChanges();
        } else if (code == 2) {
            if (!storeCalculation().IsEmpty()) setModified(false);
        }
        break;
    default: break;
    }
    if (GetSafeHwnd()) UpdateData(FALSE);
    if (QzUiCompositeProperty* sheet = getContainer()) sheet->childWasChanged(property, code);
    mSwitchingCalculation = false;
}

int JnUiBPQMainPage::askSaveChanges() {
    if (!isModified()) {
        loadCalculation();
        return -1;
    }
    CWnd* sheet = GetParent();
    const int answer =
        ::MessageBoxW(sheet ? sheet->GetSafeHwnd() : GetSafeHwnd(), zeva::quantities::baseUiText(10429).GetString(),
                      zeva::quantities::text(5065).GetString(), MB_YESNOCANCEL | MB_ICONWARNING);
    if (answer == IDCANCEL) return 2;
    bool notStored = false;
    if (answer == IDYES) (void)storeCalculation(&notStored);
    if (notStored) return 2; // the edits stay, as on Cancel
    loadCalculation();
    setModified(false);
    if (auto* propSheet = dynamic_cast<JnUiQntPropSheet*>(getContainer())) propSheet->rebuildPages();
    return answer == IDYES ? 6 : 7;
}

void JnUiBPQMainPage::loadCalculation() {
    QzUiCatalogGroup* group = catalogGroup();
    if (group == nullptr) return;
    JnDbQntBpCalculationData record;
    record.setName(group->getSelectedName());
    readCalculation(record);
    auto* propSheet = dynamic_cast<JnUiQntPropSheet*>(getContainer());
    if (controlsExist()) {
        child<QzUiStringStatic>(this, bpq::kDescription)->setVal(record.description());
        if (record.selectionId().isNull()) {
            setSelectionMode(false);
        } else {
            CString name;
            if (!QzUiStyleManager::instance().getStyleName(ZevaDictSelection::desc(), record.selectionId(), name,
                                                           nullptr))
                return;
            setSelectionMode(true);
            child<QzUiStyleCombo>(this, bpq::kSelection)->setVal(name);
        }
        CString range;
        if (!QzUiStyleManager::instance().getStyleName(ZevaDictBuildPartsRange::desc(), record.rangeId(), range,
                                                       nullptr))
            return;
        child<QzUiStyleCombo>(this, bpq::kRange)->setVal(range);
        child<QzUiStringComboBox>(this, bpq::kOutput)->setVal(record.output());
        mOutputName = record.output();
        child<QzUiStringStatic>(this, bpq::kOutputText)->setVal(outputDescription());
    }
    if (propSheet != nullptr) {
        propSheet->rebuildPages();
        if (JnUiBPQSelGraphPage* picked = propSheet->selGraphPage())
            picked->setPickedParts(record.bpIdArray(), record.manual(), record.bpXRefHandles(),
                                   record.bpRefPathArray());
    }
    if (GetSafeHwnd()) UpdateData(FALSE);
}

CString JnUiBPQMainPage::storeCalculation(bool* notStored) {
    if (notStored != nullptr) *notStored = false;
    JnDbQntBpCalculationData record;
    QzUiCatalogGroup* group = catalogGroup();
    if (group == nullptr || !controlsExist()) return record.name();
    auto* description = child<QzUiStringStatic>(this, bpq::kDescription);
    if (mSwitchingCalculation) {
        record.setName(group->getOldName());
        record.setDescription(description->getOldVal());
    } else {
        record.setName(group->getSelectedName());
        record.setDescription(description->getVal());
    }
    if (child<QzUiButton>(this, bpq::kByPicking)->getVal() == 1) {
        record.setSelectionId(KvDbObjectId());
        if (auto* propSheet = dynamic_cast<JnUiQntPropSheet*>(getContainer()))
            if (JnUiBPQSelGraphPage* picked = propSheet->selGraphPage()) {
                KvArray<KvDbObjectId> ids;
                bool manual = false;
                QzArray<KvDbHandle> handles;
                QzArray<QzArray<KvDbHandle>> paths;
                picked->getPickedParts(ids, manual, handles, paths);
                record.setBpIdArray(ids);
                record.setManual(manual);
                record.setBpXRefHandles(handles);
                record.setBpRefPathArray(paths);
            }
    } else {
        KvDbObjectId selection;
        if (!QzUiStyleManager::instance().getStyleId(
                ZevaDictSelection::desc(), child<QzUiStyleCombo>(this, bpq::kSelection)->getVal(), selection, nullptr))
            return CString();
        record.setManual(true);
        record.setSelectionId(selection);
    }
    KvDbObjectId range;
    if (!QzUiStyleManager::instance().getStyleId(ZevaDictBuildPartsRange::desc(),
                                                 child<QzUiStyleCombo>(this, bpq::kRange)->getVal(), range, nullptr))
        return CString();
    record.setRangeId(range);
    record.setOutput(child<QzUiStringComboBox>(this, bpq::kOutput)->getVal());
    JnDbQntCalculationManagerImp* manager = mainPageCalculations();
    if (manager == nullptr) return CString();
    if (const Korv::ErrorStatus stored = manager->saveBpCalculation(record); stored != Korv::eOk) {
        // The page keeps the edits: they can be stored again or under another name.
        setModified(true);
        zeva::quantities::reportNotStored(4043, record.name(), stored, this);
        if (notStored != nullptr) *notStored = true;
        return CString();
    }
    return record.name();
}

BOOL JnUiBPQMainPage::OnKillActive() {
    if (isModified() && askSaveChanges() == 2) return FALSE;
    return QzUiPropertyPage::OnKillActive();
}

void JnUiBPQMainPage::OnOK() {
    if (QzUiCatalogGroup* group = catalogGroup()) {
        QzRegistry_ reg(kMainSection, KvDb::kForWrite, kMainSection, false);
        zeva::remembered(reg.setString(L"Bp_Calculation", group->getSelectedName().GetString()));
    }
    QzUiPropertyPage::OnOK();
}
