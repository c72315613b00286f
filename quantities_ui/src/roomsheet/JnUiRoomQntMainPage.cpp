/// \file The main page of the room sheet: the chosen room calculation kept in
/// step with the page, its output and range, and the two run buttons.
#include "ZevaQuantitiesUi/JnUiRoomQntMainPage.h"

#include "JnUiRoomQntControlIds.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiCatalogGroup.h"
#include "ZevaBaseUi/QzUiStatic.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
#include "ZevaQuantitiesDb/JnDbQntRoomCalculationManager.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesUi/JnUiCmdQuantities.h"
#include "ZevaQuantitiesUi/JnUiRoomQntPropSheet.h"
#include "ZevaQuantitiesUi/ZevaUiAppQuantities.h"
#include "kvbase/Clock.h"
#include "kvwin/user.h"
#include "qelbase/QelDict.h"

namespace room = zeva::quantities::room;
using room::kDialogSection;
using room::roomCalculations;

namespace {

const wchar_t* const kQuantitiesSection = L"QUANTITIES";
const wchar_t* const kRoomFolderDefault = L"\\Projects\\V+U Veredevozuri\\M Raummassen\\";
const wchar_t* const kRoomTemplateDefault = L"Trelvo_Massen_R\u00e4ume.xlt";

// One guard time for every main page of the process.
int64_t gCalculateEnabledAt = 0;

template <class T>
T* mainChild(const QzUiCompositeProperty* page, unsigned id) {
    return dynamic_cast<T*>(page->getProperty(id));
}


bool roomCalculationId(const CString& name, KvDbObjectId& id) {
    return QzUiStyleManager::instance().getStyleId(ZevaDictRoomCalculation::desc(), name, id, nullptr);
}

} // namespace

CString zeva::quantities::roomTemplateFolder(const CString& applicationFolder, const CString& relative) {
    // The folder's last character is its separator; without one the folder's own
    // last element is dropped all the same.
    CString folder = applicationFolder;
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] == L'\\') folder = folder.Left(folder.GetLength() - 1);
    const int cut = folder.ReverseFind(L'\\');
    folder = cut >= 0 ? folder.Left(cut) : CString();
    return folder + relative;
}

JnUiRoomQntMainPage::JnUiRoomQntMainPage(const CString& moduleName, UINT templateId, UINT captionId)
    : QzUiPropertyPage(moduleName, templateId, captionId, 1417) {
    addProperty(new QzUiCatalogGroup(room::kChooser, room::kNameCombo, room::kDescription, room::kSaveAs, room::kDelete,
                                     room::kImportExport, 0, ZevaDictRoomCalculation::desc(), nullptr, false));
    addProperty(new QzUiStringStatic(room::kOutputInfo));
    for (unsigned id : {unsigned(room::kRoomCount), unsigned(room::kGroupCount)}) {
        auto* count = new QzUiDistPrecStatic(id);
        count->setUnits(2);
        count->setPrecision(0);
        addProperty(count);
    }
    addProperty(new QzUiButton(room::kCalculate, false));
    addProperty(new QzUiButton(room::kOutputButton, false));
    addProperty(new QzUiStringComboBox(room::kOutputKind));
    addProperty(new QzUiStyleCombo(room::kRangeStyle, ZevaDictRoomRange::desc(), false, nullptr, false));
    setModified(false);
}

JnUiRoomQntMainPage::~JnUiRoomQntMainPage() = default;

QzUiCatalogGroup* JnUiRoomQntMainPage::chooser() const { return mainChild<QzUiCatalogGroup>(this, room::kChooser); }
JnUiRoomQntPropSheet* JnUiRoomQntMainPage::sheet() const { return dynamic_cast<JnUiRoomQntPropSheet*>(getContainer()); }

bool JnUiRoomQntMainPage::initialize() {
    QzRegistry_ reg(kQuantitiesSection, KvDb::kForRead, kQuantitiesSection, false);
    CString relative;
    reg.getString(L"Room", relative, CString(kRoomFolderDefault));
    if (auto* outputs = mainChild<QzUiStringComboBox>(this, room::kOutputKind)) {
        CString application;
        if (ZevaUiAppQuantities* app = ZevaUiAppQuantities::getApp()) application = app->appFolder().c_str();
        mTemplateFolder = zeva::quantities::roomTemplateFolder(application, relative);
        QzArray<CString> names;
        QzUiUtils::getFilesFromDir(mTemplateFolder + L"*.*", L"xlt", names);
        names.Add(zeva::quantities::text(5204));
        names.Add(zeva::quantities::text(5206));
        if (ZevaDbApp::isLoadedGaebExportUi()) names.Add(zeva::quantities::text(5227));
        if (outputs->GetSafeHwnd()) outputs->ResetContent();
        (void)outputs->AddStrings(names);
    }
    const CString standard = QelDict::standardEntryName();
    CString last;
    reg.getString(L"Room_Calculation", last, standard);
    QzUiCatalogGroup* group = chooser();
    if (group == nullptr) return true;
    if (group->combo() != nullptr && group->combo()->GetSafeHwnd()) (void)group->combo()->initialize();
    if (last != standard &&
        (group->combo() == nullptr || !group->combo()->GetSafeHwnd() || group->combo()->FindStringExact(-1, last) < 0))
        last = standard;
    (void)group->selectStyle(last, false);
    loadCalculation();
    updateOutputInfo();
    enableOutputButton(false);
    // The shown output goes back into the calculation, so that one without an
    // output keeps the default template from now on.
    JnDbQntRoomCalculationData record;
    record.setName(group->getSelectedName());
    KvDbObjectId id;
    JnDbQntRoomCalculationManager* manager = roomCalculations();
    if (manager != nullptr && roomCalculationId(record.name(), id) &&
        manager->getRoomCalculationData(id, record) == Korv::eOk) {
        if (auto* outputs = mainChild<QzUiStringComboBox>(this, room::kOutputKind)) record.setOutput(outputs->getVal());
        if (!manager->saveRoomCalculation(record))
            zeva::quantities::reportNotStored(4043, record.name(), Korv::eOk, this);
    }
    return true;
}

void JnUiRoomQntMainPage::loadCalculation() {
    JnUiRoomQntPropSheet* owner = sheet();
    QzUiCatalogGroup* group = chooser();
    auto* outputs = mainChild<QzUiStringComboBox>(this, room::kOutputKind);
    auto* range = mainChild<QzUiStyleCombo>(this, room::kRangeStyle);
    if (owner == nullptr || group == nullptr || outputs == nullptr || range == nullptr) return;
    JnDbQntRoomCalculationData record;
    record.setName(group->getSelectedName());
    KvDbObjectId id;
    JnDbQntRoomCalculationManager* manager = roomCalculations();
    if (manager == nullptr || !roomCalculationId(record.name(), id)) return;
    // A record the drawing does not give (held open for writing elsewhere) leaves the page as it
    // was; it is named, and the run that cannot show it counts as failed.
    if (const Korv::ErrorStatus read = manager->getRoomCalculationData(id, record); read != Korv::eOk) {
        zeva::quantities::reportNotStored(4047, record.name(), read, this);
        return;
    }
    if (record.output().IsEmpty()) {
        QzRegistry_ reg(kQuantitiesSection, KvDb::kForRead, kQuantitiesSection, false);
        CString output;
        reg.getString(L"DefaultTemplate", output, CString(kRoomTemplateDefault));
        record.setOutput(output);
    }
    CString rangeName;
    if (!QzUiStyleManager::instance().getStyleName(ZevaDictRoomRange::desc(), record.rangeId(), rangeName, nullptr))
        rangeName = QelDict::standardEntryName();
    QzArray<JnDbQntRoomCalculationData::QzQntRoomSelectionData> selection(record.selection());
    owner->setAllRoomsSelected(record.allSelected());
    (void)owner->exchangeSelection(1, selection);
    range->setVal(rangeName);
    outputs->setVal(record.output());
    owner->refreshPages();
}

bool JnUiRoomQntMainPage::saveCalculation() {
    JnUiRoomQntPropSheet* owner = sheet();
    QzUiCatalogGroup* group = chooser();
    auto* outputs = mainChild<QzUiStringComboBox>(this, room::kOutputKind);
    auto* range = mainChild<QzUiStyleCombo>(this, room::kRangeStyle);
    if (owner == nullptr || group == nullptr || outputs == nullptr || range == nullptr ||
        group->description() == nullptr || group->combo() == nullptr)
        return true; // nothing to store
    JnDbQntRoomCalculationData record;
    QzArray<JnDbQntRoomCalculationData::QzQntRoomSelectionData> selection;
    (void)owner->exchangeSelection(0, selection);
    KvDbObjectId rangeId;
    if (!QzUiStyleManager::instance().getStyleId(ZevaDictRoomRange::desc(), range->getVal(), rangeId, nullptr))
        return true;
    if (mSwitching) {
        record.setName(group->getOldName());
        record.setDescription(group->getOldDescription());
    } else {
        record.setName(group->getSelectedName());
        record.setDescription(group->getSelectedDescription());
    }
    JnDbQntRoomCalculationData taken;
    if (owner->isCalculated() && owner->getQuantitiesCalculationData(taken)) record.setRooms(taken.rooms());
    record.setAllSelected(owner->allRoomsSelected());
    record.setSelection(selection);
    record.setRangeId(rangeId);
    record.setOutput(outputs->getVal());
    if (JnDbQntRoomCalculationManager* manager = roomCalculations();
        manager != nullptr && !manager->saveRoomCalculation(record)) {
        // The page keeps the edits: they can be stored again or under another name.
        setModified(true);
        zeva::quantities::reportNotStored(4043, record.name(), Korv::eOk, this);
        return false;
    }
    if (group->combo()->GetSafeHwnd()) (void)group->combo()->initialize();
    return true;
}

CString JnUiRoomQntMainPage::outputDescription(const CString& output) const {
    const std::pair<unsigned, unsigned> kinds[] = {{5204, 5205}, {5206, 5207}, {5227, 5228}};
    for (const auto& [kind, description] : kinds)
        if (output == zeva::quantities::text(kind)) return zeva::quantities::text(description);
    // The summary is read by its named field: no assumption on the width of a character.
    SUMMARYINFO info = {};
    if (QzUiUtils::Get_SummaryInfo((mTemplateFolder + output).GetString(), &info) != 0) return CString(info.comments);
    return zeva::quantities::text(4005);
}

void JnUiRoomQntMainPage::updateOutputInfo() {
    auto* info = mainChild<QzUiStringStatic>(this, room::kOutputInfo);
    auto* outputs = mainChild<QzUiStringComboBox>(this, room::kOutputKind);
    if (info == nullptr || outputs == nullptr) return;
    info->setVal(outputDescription(outputs->getVal()));
}

bool JnUiRoomQntMainPage::querySaveChanges() {
    if (!isModified()) {
        loadCalculation();
        updateOutputInfo();
        return true;
    }
    setModified(false);
    CWnd* owner = GetParent();
    const int answer =
        ::MessageBoxW(owner ? owner->GetSafeHwnd() : GetSafeHwnd(), zeva::quantities::baseUiText(10429).GetString(),
                      zeva::quantities::text(5001).GetString(), MB_YESNOCANCEL | MB_ICONWARNING);
    if (answer == IDCANCEL) {
        setModified(true);
        return false;
    }
    if (answer == IDYES && !saveCalculation()) return false; // not stored: the edits stay, as on Cancel
    loadCalculation();
    updateOutputInfo();
    if (GetSafeHwnd()) UpdateData(FALSE);
    return true;
}

void JnUiRoomQntMainPage::confirmCalculationRun() {
    const bool run = isModified() ? querySaveChanges() : true;
    if (JnUiRoomQntPropSheet* owner = sheet()) owner->setCalculated(run);
}

bool JnUiRoomQntMainPage::enableCalculateButton(bool enable) {
    auto* button = mainChild<QzUiButton>(this, room::kCalculate);
    if (enable) {
        gCalculateEnabledAt = kv::processMillis();
        if (button != nullptr && button->GetSafeHwnd()) button->EnableWindow(TRUE);
        return true;
    }
    if (static_cast<double>(kv::processMillis() - gCalculateEnabledAt) / 1000.0 < 0.2) return false;
    if (button != nullptr && button->GetSafeHwnd()) button->EnableWindow(FALSE);
    return true;
}

void JnUiRoomQntMainPage::enableOutputButton(bool enable) {
    auto* button = mainChild<QzUiButton>(this, room::kOutputButton);
    if (button != nullptr && button->GetSafeHwnd()) button->EnableWindow(enable ? TRUE : FALSE);
}

void JnUiRoomQntMainPage::getTemplatePath(CString& path) const {
    auto* outputs = mainChild<QzUiStringComboBox>(this, room::kOutputKind);
    path = mTemplateFolder + (outputs != nullptr ? outputs->getVal() : CString());
}

bool JnUiRoomQntMainPage::removeDeletedCalculation() {
    QzUiCatalogGroup* group = chooser();
    if (group == nullptr || group->combo() == nullptr) return false;
    // The calculation is gone from the drawing: the list loses it, and the first stays chosen.
    (void)group->remove(group->getSelectedName());
    CString first;
    if (group->combo()->GetSafeHwnd() && group->combo()->GetCount() > 0) group->combo()->GetLBText(0, first);
    group->combo()->setVal(first);
    (void)group->selectStyle(first, false);
    loadCalculation();
    return true;
}

void JnUiRoomQntMainPage::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    if (child == nullptr) return;
    switch (child->getId()) {
    case room::kCalculate:
        if (!enableCalculateButton(false)) return;
        confirmCalculationRun();
        break;
    case room::kOutputButton:
        if (isModified() && !querySaveChanges()) return;
        enableOutputButton(true);
        break;
    case room::kRangeStyle: setModified(true); break;
    case room::kOutputKind:
        if (code != 1) {
            updateOutputInfo();
            setModified(true);
        }
        break;
    case room::kChooser: {
        QzUiCatalogGroup* group = chooser();
        if (code == 1) {
            mSwitching = true;
            if (!querySaveChanges() && group != nullptr) {
                // The page keeps the old calculation's values: the chooser shows its
                // name again, so that the next save cannot store them under another.
                (void)group->selectStyle(group->getOldName(), false);
            }
        } else if (code == 2) {
            if (saveCalculation()) {
                loadCalculation();
                setModified(false);
            }
        } else if (code == 3) {
            (void)removeDeletedCalculation();
        }
        enableOutputButton(false);
        break;
    }
    default: break;
    }
    if (GetSafeHwnd()) UpdateData(FALSE);
    if (QzUiCompositeProperty* owner = getContainer()) owner->childWasChanged(child, code);
    mSwitching = false;
}

BOOL JnUiRoomQntMainPage::OnKillActive() {
    auto* button = mainChild<QzUiButton>(this, room::kOutputButton);
    if (button != nullptr && button->GetSafeHwnd() && button->IsWindowEnabled()) saveCalculation();
    if (isModified() && !querySaveChanges()) return FALSE;
    return QzUiPropertyPage::OnKillActive();
}

void JnUiRoomQntMainPage::OnOK() {
    {
        QzRegistry_ reg(kQuantitiesSection, KvDb::kForWrite, kQuantitiesSection, false);
        if (QzUiCatalogGroup* group = chooser())
            zeva::remembered(reg.setString(L"Room_Calculation", group->getSelectedName()));
    }
    QzUiPropertyPage::OnOK();
}
